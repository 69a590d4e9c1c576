#pragma once
// The exchange numbers of the records and messages: the row of the exchange code table that
// ExDestinationFromCode gives and ExchangeToCode sends. Rows 5 and 6 hold no exchange.

#include <cstdint>

#include "pelk/common/code_tables.h"

namespace pelk::common {

namespace exchanges {
// Unscoped inside a namespace of its own, so that Exchange::Bse compares with the 32-bit
// exchange fields of the records as they are.
enum Exchange : int32_t {
    Nse = 0,
    Bse = 1,
    Mcx = 2,
    Ncd = 3,
    Mcd = 4,
    Rix = 7,  // the first and the second Rix market
    Vey = 8,
};
}  // namespace exchanges
using exchanges::Exchange;

static_assert(kExchangeRows[Exchange::Nse] == "NSE" && kExchangeRows[Exchange::Bse] == "BSE" &&
              kExchangeRows[Exchange::Mcx] == "MCX" && kExchangeRows[Exchange::Ncd] == "NCD" &&
              kExchangeRows[Exchange::Mcd] == "MCD" && kExchangeRows[Exchange::Rix] == "Rix" &&
              kExchangeRows[Exchange::Vey] == "Vey");

}  // namespace pelk::common
