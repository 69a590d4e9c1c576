// libCarryOverStore.so: the derivative positions carried forward, per symbol and client, kept
// from derivative order and trade messages and served to the clients of "CARRYFWDSNAP".
#include <cstdint>
#include <string>

#include "carry_book.h"
#include "pelk/common/business_handler.h"
#include "pelk/common/position_sources.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"

namespace carryoverstore {
namespace {

using pelk::records::RecordIn;

// Never destroyed: a detached snapshot thread may still deliver while the process ends.
CarryPositionCollection& Positions() {
    // Created on the first call and shared by the handler and all the callbacks below, so they
    // work on one book.
    static CarryPositionCollection* const positions = new CarryPositionCollection();
    return *positions;
}

// Declared ahead because Subscribe takes their addresses.
int32_t OnOrder(const char16_t* topic, const char16_t*, void* data, intptr_t length);
int32_t OnTrade(const char16_t* topic, const char16_t*, void* data, intptr_t length);
int32_t OnRegister(const char16_t* topic, const char16_t*, void* data, intptr_t rowCallback);

// Connects the bus to the book. The constructor hands the book's own lookups to the base class, so
// the book is created before the handler is complete, and then names the handler as the target of
// the book's journal. The handler itself holds no positions.
class CarryOverStoreHandler final : public pelk::common::CacheHandler {
public:
    CarryOverStoreHandler() : CacheHandler(Positions().scrip()) {
        Positions().JournalTo(this, "CarryOverStore");
    }
    int32_t Subscribe() override {
        SubscribeTopic("PRCHNG", &pelk::common::IgnorePriceChange);
        SubscribeTopic("DRORDCACHE", &OnOrder);
        SubscribeTopic("DRTRDDWLDCACHE", &OnTrade);
        SubscribeTopic("EQORADNO", &OnOrder);
        SubscribeTopic("EQORMONO", &OnOrder);
        SubscribeTopic("EQORCANO", &OnOrder);
        SubscribeTopic("DRORDTRDNOTF", &OnTrade);
        // Clients' requests are subscribed last, after the topics that fill the book.
        return SubscribeTopic("CARRYFWDSNAP", &OnRegister);
    }
};

// Unbound, the lookups answer 0, as the instrument master does for a symbol it does not know.
ContractTerms LookUpContract(std::string_view unique) {
    // Passed by address to the builders. The braces fill ContractTerms by position, so strike must
    // stay ahead of expiry.
    const pelk::common::ScripLookups& scrip = Positions().scrip();
    return {scrip.GetStrikePrice(unique), scrip.GetExpiryDate(unique)};
}

int32_t OnOrder(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    using namespace pelk::common;
    // One callback serves four topics, and the topic alone decides how the bytes are read. Data
    // that yields no record or no accepted notification is skipped, as is a topic without a branch
    // here.
    const std::string code = pelk::records::TopicText(topic);
    if (code == "DRORDCACHE") {
        if (const auto rec = RecordIn<pelk::records::OrderCacheRec>(topic, data, length)) {
            Positions().MergeOrder(BuildFromOrderRecord(*rec, &LookUpContract));
        }
    } else if (code == "EQORADNO") {
        if (const auto m = AcceptedNotification<TFOOrderAddResponse>(topic, data, length)) {
            Positions().MergeOrder(BuildFromOrderAdd(*m, &LookUpContract));
        }
    } else if (code == "EQORMONO") {
        if (const auto m = AcceptedNotification<TFOOrderModAccept>(topic, data, length)) {
            Positions().MergeOrder(BuildFromOrderModify(*m, &LookUpContract));
        }
    } else if (code == "EQORCANO") {
        // A cancellation adds its quantity like an order.
        if (const auto m = AcceptedNotification<TFOOrderCancelAccept>(topic, data, length)) {
            Positions().MergeOrder(BuildFromOrderCancel(*m, &LookUpContract));
        }
    }
    // The answer is 0 whatever became of the message; the outcome of the merge is not passed back
    // to the bus.
    return 0;
}

int32_t OnTrade(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    using namespace pelk::records;
    // Every topic other than this one is read as a downloaded trade. That fits the two topics
    // subscribed with OnTrade; a third with another layout would need its own branch.
    if (TopicText(topic) == "DRORDTRDNOTF") {
        if (const auto rec = RecordIn<DerivTradeCacheRec>(topic, data, length)) {
            Positions().MergeTrade(BuildFromTradeNotice(*rec, &LookUpContract));
        }
    } else if (const auto rec = RecordIn<TradeCacheRec>(topic, data, length)) {
        Positions().MergeTrade(BuildFromTradeRecord(*rec, &LookUpContract));
    }
    return 0;
}

int32_t OnRegister(const char16_t*, const char16_t*, void* data, intptr_t rowCallback) {
    // Two gates stand before a registration: the data must form a request with a callback, and the
    // filter must not be null. Ownership of the filter then passes to the book. A request stopped
    // at either gate is also answered with 0.
    if (const auto r = pelk::common::PositionRegistrationOf(data, rowCallback)) {
        if (auto filter = FilterFromRequest(*r->filter)) {
            Positions().AddToFilter(r->asker, r->callback, std::move(filter));
        }
    }
    return 0;
}

}  // namespace
}  // namespace carryoverstore

// Both exports must name the same handler type, so that the second undoes what the first set up.
PELK_EXPORT int32_t InitialiseCarryOverStore() {
    return pelk::common::InitialiseHandler<carryoverstore::CarryOverStoreHandler>();
}

// Unsubscribes every topic; the positions and the clients stay.
PELK_EXPORT int32_t UnInitialiseCarryOverStore() {
    return pelk::common::UnInitialiseHandler<carryoverstore::CarryOverStoreHandler>();
}
