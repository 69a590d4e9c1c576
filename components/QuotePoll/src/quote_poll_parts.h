#pragma once
// The pure rules of QuotePoll, apart from its state: the mode decision, the unique symbol of a
// price record, the market phase cells and the records a price record fills.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/broadcast/price.h"
#include "pelk/broadcast/price_records.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"

namespace quotepoll {

// The boards of the last seven phase cells (exchange 8, product 2).
inline constexpr std::array<std::string_view, 7> kBoards = {"M",  "AU", "FR", "OD",
                                                            "BK", "NR", "SP"};

struct ModeDecision {
    int mode;      // 0 broadcast, 1 price-query polling, 2 streaming
    int pollTime;  // what SetPollTime is told
    const char* log;
};
// The price-query flag (compared upper-cased) and the query type (as stored).
ModeDecision DecideMode(char flag, char queryType);
// "<exchange>-<product prefix><symbol without trailing blanks>".
std::string MakeUniqueSymbol(int32_t exchange, int32_t product, std::string_view symbol);
// The phase cell of an exchange, product and board; -1 when none.
int PhaseCell(int32_t exchange, int32_t product, std::string_view board);
using pelk::broadcast::FillIndexStats;
using pelk::broadcast::FillIndexValue;
using pelk::broadcast::FillStockInfo;

}  // namespace quotepoll
