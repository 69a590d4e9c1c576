#pragma once
// The order windows' records copied into the order request messages: the fields that every
// order component fills the same way. What differs by component (product, instrument class,
// expiry, price protection, date and time) each sets afterwards.

#include <string_view>

#include "pelk/common/equity_orders.h"
#include "pelk/records/orders.h"

namespace pelk::common {

void FillOrderAdd(EquityOrderFields& m, const records::OrderAddRec& r, std::string_view investor,
                  std::string_view unique);
// Everything but the price protection, whose codes differ by component.
void FillOrderModify(EquityOrderFields& m, const records::OrderModifyRec& r,
                     std::string_view investor, std::string_view unique);
// The order reference, blank secondary numbers, the client, the legs and the application type.
void FillOrderCancel(EquityOrderFields& m, std::string_view orderRef, std::string_view investor);

}  // namespace pelk::common
