#pragma once
// What the trade books (equity and derivative) and the conversion store share around their
// collections: the lookups they bind at Initialise, the trade of a downloaded or notified record,
// the snapshot request with its row callback, and the request to save the book to a file.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "pelk/common/lookups.h"
#include "pelk/common/trade_book.h"
#include "pelk/common/trade_filter.h"
#include "pelk/platform/log.h"
#include "pelk/records/downloads.h"
#include "pelk/records/framework.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"

namespace pelk::common {

// GetOrderTime of an order book: the entry time (hhmmssmmm) of an order number.
using GetOrderTimeFn = int32_t(const char*);

// The instrument master, the settings store and, for a trade book, its order book's
// GetOrderTime, all bound by name at Initialise.
struct TradeCacheLookups {
    ScripLookups scrip;
    SettingLookups settings;
    std::atomic<GetOrderTimeFn*> orderTime{nullptr};

    // Binds the lookups and the getters, then GetOrderTime of the order book named (none when
    // the name is empty). Returns the order book's id, 0 when it did not load or was not named.
    uint32_t Bind(std::string_view orderBook = {});
    // The entry time of the order; 0 while GetOrderTime is not bound.
    int32_t OrderTime(const std::string& orderNo) const;
};

// The topics a trade book takes its trades on.
struct TradeTopics {
    std::string_view download;  // a records::TradeCacheRec
    std::string_view notice;    // the book's own notice record
};

struct IncomingTrade {
    TradeEntry trade;
    bool notice = false;
};

// The trade of a record on one of the book's topics: a downloaded one kept to the book's widths,
// a notice turned into a trade by fromNotice. Nothing for another topic or a record that does
// not read; the symbol is left to the book's own lookup.
template <typename Notice, typename FromNotice>
std::optional<IncomingTrade> ReadTrade(const char16_t* topic, const void* data, intptr_t length,
                                       const TradeTopics& topics, const TradeTextWidths& widths,
                                       FromNotice&& fromNotice) {
    const std::string code = records::TopicText(topic);
    if (code == topics.download) {
        const auto r = records::RecordIn<records::TradeCacheRec>(topic, data, length);
        if (!r) {
            return std::nullopt;
        }
        return IncomingTrade{TradeFromDownload(*r, widths), false};
    }
    if (code == topics.notice) {
        const auto r = records::RecordIn<Notice>(topic, data, length);
        if (!r) {
            return std::nullopt;
        }
        return IncomingTrade{fromNotice(*r), true};
    }
    return std::nullopt;
}

// A snapshot request ("TRDSNAP", "FOTRDSNAP", "CTODSNAP") with the row callback it came with.
struct TradeSnapshotRequest {
    TradeSnapshotAsk ask;
    records::SnapshotRowCallback callback = nullptr;
};
// None when the request, its record or the callback is missing.
std::optional<TradeSnapshotRequest> TradeSnapshotRequestOf(const void* data, intptr_t rowCallback);

// Serves a snapshot request: a symbol other than "ALL" becomes lookUp(fields), then the asker is
// registered under its own identifier with the filter of the request and handed the rows it
// matches; beforeRegister(asker) runs first under the collection's lock. False when the request
// is missing anything.
template <typename Row, typename Collection, typename LookUp, typename BeforeRegister>
bool ServeTradeSnapshot(Collection& rows, const void* data, intptr_t rowCallback, LookUp&& lookUp,
                        BeforeRegister&& beforeRegister) {
    auto request = TradeSnapshotRequestOf(data, rowCallback);
    if (!request) {
        return false;
    }
    TradeFilterFields& fields = request->ask.fields;
    if (fields.uniqueSymbol != "ALL") {
        fields.uniqueSymbol = lookUp(fields);
    }
    const int32_t asker = request->ask.asker;
    rows.Locked([&](typename Collection::Book& book) {
        beforeRegister(asker);
        rows.AddToFilter(book, asker, asker, request->callback,
                         std::make_unique<TradeFilter<Row>>(std::move(fields)));
    });
    return true;
}
template <typename Row, typename Collection, typename LookUp>
bool ServeTradeSnapshot(Collection& rows, const void* data, intptr_t rowCallback, LookUp&& lookUp) {
    return ServeTradeSnapshot<Row>(rows, data, rowCallback, std::forward<LookUp>(lookUp),
                                   [](int32_t) {});
}

// A request to save the book to a file ("BACKUPTRD"): runs save(record) for a record that reads.
// False for another topic or no data, and for a save that threw (its ERR line is written).
template <typename Save>
bool SaveTradeBook(const char16_t* topic, const void* data, intptr_t length, Save&& save) {
    if (data == nullptr || records::TopicText(topic) != "BACKUPTRD") {
        return false;
    }
    try {
        if (const auto r = records::RecordIn<records::TradeBackupRec>(topic, data, length)) {
            save(*r);
        }
    } catch (const std::exception& e) {
        platform::LogLine(platform::LogLevel::Err, std::string("BACKUPTRD: ") + e.what());
        return false;
    }
    return true;
}

}  // namespace pelk::common
