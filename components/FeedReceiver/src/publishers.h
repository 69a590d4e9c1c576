#pragma once
// The handlers that turn a decoded body into the records FeedReceiver publishes: prices with
// depth, index values and statistics ("STKINF", "MKTINDX", "INDXSTAT"), news ("UINEWS"),
// market status ("UISTATS") and statistics ("UIBOARDWISE", "UIMKTWISE"). Each reads its body
// through the bounded reader; a body that does not hold its message is dropped with one line.

#include "feed_services.h"
#include "pelk/broadcast/market.h"
#include "pelk/broadcast/price.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"

namespace pelk::feedreceiver {

class Publishers {
public:
    explicit Publishers(FeedServices& services) : s_(services) {}

    void StockInformation(broadcast::ConstBytes body);
    void MarketNews(broadcast::ConstBytes body);
    void PublicNews(broadcast::ConstBytes body);
    void MarketStatus(broadcast::ConstBytes body);
    void MarketStatistics(broadcast::ConstBytes body);

private:
    void PublishPriceRecord(const broadcast::TPriceRec& rec);
    // Zeroes the record the last one left: everything but the depth slots, and of those the
    // ones it filled; the others are still zero.
    void ClearStock();
    void PublishIndex(const broadcast::TPriceRec& rec);
    void PublishIndexStats(const broadcast::TPriceRec& rec);

    FeedServices& s_;
    // Reused for every block, so that steady decoding allocates nothing.
    broadcast::TPriceInfo priceInfo_;
    records::StockInfoRec stock_{};
    size_t bidFilled_ = 0;  // depth slots of stock_ written since it was last cleared
    size_t offerFilled_ = 0;
    broadcast::TMarketNews news_;
    broadcast::TPUBNEWSQ publicNews_;
    broadcast::TMarketStatus status_;
    broadcast::TMktHeaderResponse statsHeader_;
    broadcast::TMktWiseRec marketWise_;
    broadcast::TBoardWiseRec boardWise_;
};

}  // namespace pelk::feedreceiver
