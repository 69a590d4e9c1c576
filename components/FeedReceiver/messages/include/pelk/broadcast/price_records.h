#pragma once
// The records of a price record read from a query reply, as the price query components publish
// them: "STKINF" from its price fragments, "MKTINDX" from its index fragment, "INDXSTAT" from
// its index statistics.

#include "pelk/broadcast/price.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"

namespace pelk::broadcast {

// How a component fills the stock record; the defaults are the market watch's polling.
struct StockInfoFill {
    // Exchange 2's products 1 and 0 become 8 and 9, the codes the windows know them by.
    bool mapProducts = true;
    // The depth from the fragment's ten slots, rather than from every level read (up to the
    // record's 100).
    bool depthFromSlots = false;
    // Besides prices, volume and depth: the tick count, the IPO bids, the open-interest range,
    // the 52-week range, the circuit limits, the ever open interest, the day's trades, the
    // foreign trade and the buy and sell VWAP.
    bool everyFragment = true;
};

// Zeroed, then the symbol, exchange, product and time and each fragment present.
void FillStockInfo(const TPriceRec& r, records::StockInfoRec& s, const StockInfoFill& how = {});

// Zeroed, then the name (the symbol without trailing blanks), the exchange and the fragment's
// values.
void FillIndexValue(const TPriceRec& r, records::IndexValueRec& v);
// The same from the index statistics; the index time is the index fragment's, 0 without one.
void FillIndexStats(const TPriceRec& r, records::IndexStatsRec& v);

}  // namespace pelk::broadcast
