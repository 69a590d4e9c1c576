// libDerivHoldings.so: the day's positions per symbol, client and cash/margin, kept from order
// and trade messages and served to the clients that register on "FOPOSSNAP".
#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/common/business_handler.h"
#include "pelk/common/position_sources.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"
#include "position_book.h"

namespace derivholdings {
namespace {

using pelk::records::RecordIn;

// Never destroyed: a detached snapshot thread may still deliver while the process ends.
PositionCollection& Positions() {
    // The local static is built once, on the first call, and the handler and the topic callbacks
    // all reach the same book through it. Because the book is no member of the handler, positions
    // and registrations outlast an uninitialise and are there again at the next initialise.
    static PositionCollection* const positions = new PositionCollection();
    return *positions;
}

// Declared ahead so that Subscribe can name them. In OnRegister the last argument carries the row
// callback, where the other three receive a length.
int32_t OnOrder(const char16_t* topic, const char16_t*, void* data, intptr_t length);
int32_t OnTrade(const char16_t* topic, const char16_t*, void* data, intptr_t length);
int32_t OnRegister(const char16_t* topic, const char16_t*, void* data, intptr_t rowCallback);
int32_t OnRemove(const char16_t* topic, const char16_t*, void* data, intptr_t length);

class DerivHoldingsHandler final : public pelk::common::CacheHandler {
public:
    // The base class takes the book's own lookups, so the book exists before any topic is
    // subscribed.
    DerivHoldingsHandler() : CacheHandler(Positions().scrip()) {
        // The name given here opens the journal lines of this book, as in "DerivHoldings: trade of
        // SYM1 for L1 dropped".
        Positions().JournalTo(this, "DerivHoldings");
    }
    int32_t Subscribe() override {
        // Price changes do not go to the book. MarketValue is worked out from the last price that
        // an order or trade message brings.
        SubscribeTopic("PRCHNG", &pelk::common::IgnorePriceChange);
        SubscribeTopic("ORDCACHE", &OnOrder);
        SubscribeTopic("TRDCACHE", &OnTrade);
        SubscribeTopic("DRORDCACHE", &OnOrder);
        SubscribeTopic("DRTRDDWLDCACHE", &OnTrade);
        SubscribeTopic("EQORADNO", &OnOrder);
        SubscribeTopic("EQORMONO", &OnOrder);
        SubscribeTopic("EQORCANO", &OnOrder);
        SubscribeTopic("ORDTRDNOTF", &OnTrade);
        SubscribeTopic("DRORDTRDNOTF", &OnTrade);
        SubscribeTopic("FOPOSSNAP", &OnRegister);
        return SubscribeTopic("REMOPOSSNAP", &OnRemove);
    }
};

int32_t OnOrder(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    using namespace pelk::common;
    const std::string code = pelk::records::TopicText(topic);
    // Stays empty for a record that is not accepted and for an order whose status is not counted;
    // the merge at the end is then skipped.
    std::optional<PositionRec> change;
    if (code == "ORDCACHE" || code == "DRORDCACHE") {
        if (const auto rec = RecordIn<pelk::records::OrderCacheRec>(topic, data, length)) {
            change = BuildFromOrderRecord(*rec);
        }
    } else if (code == "EQORADNO") {
        if (const auto m = AcceptedNotification<TFOOrderAddResponse>(topic, data, length)) {
            change = BuildFromOrderAdd(*m);
        }
    } else if (code == "EQORMONO") {
        if (const auto m = AcceptedNotification<TFOOrderModAccept>(topic, data, length)) {
            change = BuildFromOrderModify(*m);
        }
    } else if (code == "EQORCANO") {
        if (const auto m = AcceptedNotification<TFOOrderCancelAccept>(topic, data, length)) {
            // A cancellation takes its own way and returns early: MergeCancel subtracts and adds
            // no position for an unknown key, whereas MergeOrder would create one.
            PositionRec cancel = BuildFromOrderCancel(*m);
            if (HeldCashMargin(cancel.CashMargin)) {
                Positions().MergeCancel(std::move(cancel));
            }
        }
        return 0;
    }
    if (change && HeldCashMargin(change->CashMargin)) {
        Positions().MergeOrder(std::move(*change));
    }
    return 0;
}

// Callers name Rec explicitly because BuildFromTradeNotice has two overloads; the named type
// settles which of them the function pointer means.
template <typename Rec>
void MergeTradeRecord(const char16_t* topic, const void* data, intptr_t length,
                      PositionRec (*build)(const Rec&)) {
    if (const auto rec = RecordIn<Rec>(topic, data, length)) {
        PositionRec change = build(*rec);
        // A trade of another cash/margin code carries no quantity and changes nothing.
        if (HeldCashMargin(change.CashMargin)) {
            Positions().MergeTrade(std::move(change));
        }
    }
}

int32_t OnTrade(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    using namespace pelk::records;
    const std::string code = TopicText(topic);
    if (code == "ORDTRDNOTF") {
        MergeTradeRecord<TradeNoticeRec>(topic, data, length, &BuildFromTradeNotice);
    } else if (code == "DRORDTRDNOTF") {
        MergeTradeRecord<DerivTradeCacheRec>(topic, data, length, &BuildFromTradeNotice);
    } else {
        // Takes both downloads, "TRDCACHE" and "DRTRDDWLDCACHE", which share one record layout.
        // Any further topic subscribed to OnTrade lands here too, so one with another layout needs
        // its own branch.
        MergeTradeRecord<TradeCacheRec>(topic, data, length, &BuildFromTradeRecord);
    }
    return 0;
}

int32_t OnRegister(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    if (const auto r = pelk::common::PositionRegistrationOf(data, rowCallback)) {
        // The filter is complete before Register is entered, with its symbol already translated. A
        // later change in the lookups does not reach a filter that is registered.
        Positions().Register(r->asker, r->callback,
                             FilterFromRequest(*r->filter, Positions().scrip()));
    }
    return 0;
}

int32_t OnRemove(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (const auto client = RecordIn<int32_t>(topic, data, length)) {
        Positions().RemoveFromFilter(*client);
    }
    return 0;
}

}  // namespace
}  // namespace derivholdings

// Can be called again after UnInitialiseDerivHoldings: the topics are subscribed anew and the kept
// positions continue from where they stood.
PELK_EXPORT int32_t InitialiseDerivHoldings() {
    return pelk::common::InitialiseHandler<derivholdings::DerivHoldingsHandler>();
}

// Unsubscribes every topic; the positions and the clients stay.
PELK_EXPORT int32_t UnInitialiseDerivHoldings() {
    return pelk::common::UnInitialiseHandler<derivholdings::DerivHoldingsHandler>();
}
