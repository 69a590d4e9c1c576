#pragma once
// The handlers that turn a decoded body into the records FeedReceiver publishes: prices with
// depth, index values and statistics ("STKINF", "MKTINDX", "INDXSTAT"), news ("UINEWS"),
// market status ("UISTATS") and statistics ("UIBOARDWISE", "UIMKTWISE"). Each reads its body
// through the bounded reader; a body that does not hold its message is dropped with one line.

#include <vector>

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
    // Publishes the price record at start of body, whose fragments were found and begin at
    // fragment; returns where the next record's fragments begin.
    const uint32_t* PublishPriceRecord(const uint8_t* body, uint32_t start,
                                       const uint32_t* fragment);
    // Fills the zeroed record s from that price record; the same return.
    const uint32_t* FillPriceRecord(const uint8_t* body, uint32_t start, const uint32_t* fragment,
                                    records::StockInfoRec& s);
    void PublishIndex(const broadcast::PriceRecordHead& rec, const broadcast::TIndexFragment& f);
    void PublishIndexStats(const broadcast::PriceRecordHead& rec,
                           const broadcast::TIndexStatsFragment& f, int32_t indexTime);

    FeedServices& s_;
    // Where the block's records and their fragments begin; kept, so that decoding allocates
    // nothing.
    std::vector<uint32_t> recordStarts_;
    std::vector<uint32_t> fragments_;
    broadcast::TMarketNews news_;
    broadcast::TPUBNEWSQ publicNews_;
    broadcast::TMarketStatus status_;
    broadcast::TMktHeaderResponse statsHeader_;
    broadcast::TMktWiseRec marketWise_;
    broadcast::TBoardWiseRec boardWise_;
};

}  // namespace pelk::feedreceiver
