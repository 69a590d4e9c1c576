// The price query replies in their three reply forms and the index and news replies unpack
// arbitrary bytes: the first byte picks the reader, the rest is the body. A reading either
// fails or stops inside the bytes, keeps no more records than its count, and every record it
// kept fills the price record without reaching past its depth slots.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <vector>

#include "pelk/broadcast/price.h"
#include "pelk/broadcast/price_records.h"
#include "pelk/quotepoll/index_news_messages.h"
#include "quote_poll_parts.h"

namespace {

namespace bc = pelk::broadcast;

void Prices(bc::ConstBytes body, const bc::PriceForm& form) {
    static bc::TPriceInfo info;
    static pelk::records::StockInfoRec stock;
    info.ClearPriceRecs();
    info.SetForm(form);
    pelk::common::WireReader r(body);
    const auto outcome = info.ReadRecords(r, !form.narrow);
    if (r.offset() > body.size()) {
        __builtin_trap();
    }
    if (info.RecordCount() > static_cast<size_t>(std::max<int16_t>(info.GetNoOfStocks(), 0))) {
        __builtin_trap();
    }
    for (size_t i = 0; i < info.RecordCount(); ++i) {
        const bc::TPriceRec& rec = *info.GetPriceRec(static_cast<int16_t>(i));
        quotepoll::FillStockInfo(rec, stock);
        pelk::records::IndexStatsRec stats;
        bc::FillIndexStats(rec, stats);
    }
    (void)outcome;
}

void IndexNews(bc::ConstBytes body) {
    pelk::index_news::TTransactionTypeResponse reply;
    int offset = 0;
    if (reply.Unpack(body, &offset) < 0) {
        return;
    }
    if (static_cast<size_t>(offset) > body.size()) {
        __builtin_trap();
    }
    std::ostringstream dump;
    reply.Dump(dump);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const bc::ConstBytes body(data + 1, size - 1);
    switch (data[0] % 4) {
        case 0:
            Prices(body, bc::kReplyForm);
            break;
        case 1:
            Prices(body, bc::kStreamReplyForm);
            break;
        case 2:
            Prices(body, bc::kSnapshotReplyForm);
            break;
        default:
            IndexNews(body);
            break;
    }
    return 0;
}
