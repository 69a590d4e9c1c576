// libDerivOrderBook.so: the day's derivative orders for the dealer order books, kept current
// from the order components' messages and the start-of-day download.
#include <cstdint>
#include <string>
#include <string_view>

#include "order_book.h"
#include "pelk/common/business_handler.h"
#include "pelk/common/order_cache.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"

namespace derivorderbook {
namespace {

using pelk::records::RecordIn;

int32_t OnOrderMessage(const char16_t* topic, const char16_t*, void* data, intptr_t length);
int32_t OnSnapshot(const char16_t* topic, const char16_t*, void* data, intptr_t rowCallback);
int32_t OnRemoveAsker(const char16_t* topic, const char16_t*, void* data, intptr_t length);

// The order topics in the order they are subscribed, between FOORDSNAP and REMOFOSNAP.
constexpr std::string_view kOrderTopics[] = {
    "DRORDCACHE",  "DRORDADDCHE", "DRMODACPCHE",  "DRCANACPCHE", "FOCHEOWN",
    "DRMODREJCHE", "DRCANREJCHE", "DRORDTRDNOTF", "DRINVORMORQ",
};

InstrumentLookups& Lookups() {
    static InstrumentLookups* const lookups = new InstrumentLookups();
    return *lookups;
}

// The lookups are bound before any message can arrive.
class DerivOrderBookHandler final : public pelk::common::CacheHandler {
public:
    DerivOrderBookHandler() : CacheHandler(Lookups()) {}
    int32_t Subscribe() override {
        SubscribeTopic("FOORDSNAP", &OnSnapshot);
        for (const std::string_view topic : kOrderTopics) {
            SubscribeTopic(topic, &OnOrderMessage);
        }
        return SubscribeTopic("REMOFOSNAP", &OnRemoveAsker);
    }
};

DerivOrderBookHandler& Handler() {
    return pelk::common::HandlerInstance<DerivOrderBookHandler>();
}

void WriteLine(std::string_view text) {
    Handler().Log(text);
}

// Never destroyed: a detached snapshot thread may still deliver while the process ends.
DerivOrderCollection& Orders() {
    static DerivOrderCollection* const orders = new DerivOrderCollection(Lookups(), &WriteLine);
    return *orders;
}

// Takes the record of the topic and applies it; a record shorter than its layout is dropped.
template <typename Rec, typename Build>
void ApplyRecord(const char16_t* topic, const void* data, intptr_t length, OrderMessage message,
                 Build build) {
    if (const auto rec = RecordIn<Rec>(topic, data, length)) {
        Orders().Apply(message, build(*rec));
    }
}

void HandleOrderMessage(const char16_t* topic, const void* data, intptr_t length) {
    using namespace pelk::records;
    const std::string code = TopicText(topic);
    if (code == "DRORDCACHE") {
        ApplyRecord<OrderCacheRec>(topic, data, length, OrderMessage::Download, &FromDownload);
    } else if (code == "DRORDADDCHE") {
        ApplyRecord<DerivOrderCacheRec>(topic, data, length, OrderMessage::Added, &FromAdded);
    } else if (code == "DRMODACPCHE") {
        ApplyRecord<DerivModifyCacheRec>(topic, data, length, OrderMessage::ModifyAccepted,
                                         &FromModifyAccepted);
    } else if (code == "DRCANACPCHE") {
        ApplyRecord<DerivCancelCacheRec>(topic, data, length, OrderMessage::CancelAccepted,
                                         &FromCancelAccepted);
    } else if (code == "FOCHEOWN") {
        ApplyRecord<DerivCancelCacheRec>(topic, data, length, OrderMessage::OwnershipChanged,
                                         &FromOwnershipChanged);
    } else if (code == "DRMODREJCHE" || code == "DRCANREJCHE") {
        ApplyRecord<DerivRejectCacheRec>(topic, data, length, OrderMessage::Rejected,
                                         &FromRejected);
    } else if (code == "DRORDTRDNOTF") {
        ApplyRecord<DerivTradeCacheRec>(topic, data, length, OrderMessage::Traded, &FromTraded);
    } else if (code == "DRINVORMORQ") {
        ApplyRecord<InvestorOrderRec>(
            topic, data, length, OrderMessage::InvestorModify, [](const InvestorOrderRec& rec) {
                const std::string symbol = pelk::common::WideToChar(rec.rec_Symbol);
                return FromInvestorOrder(
                    rec, Lookups().GetDerivUniqueSymbolByProdExch(symbol, rec.rec_InstrumentType,
                                                                  rec.rec_Exchange));
            });
    }
}

int32_t OnOrderMessage(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    try {
        HandleOrderMessage(topic, data, length);
    } catch (...) {
        // A message that cannot be applied is abandoned; the book keeps what it had.
    }
    WriteLine("Order Notification Received");
    return 0;
}

int32_t OnSnapshot(const char16_t* topic, const char16_t*, void* data, intptr_t rowCallback) {
    const auto ask =
        pelk::common::SnapshotAskOf<pelk::records::SnapshotFilterRec>(data, rowCallback);
    if (!ask) {
        platform::LogLine(platform::LogLevel::Err,
                          pelk::records::TopicText(topic) + ": request without record or callback");
        return 0;
    }
    try {
        Orders().Snapshot(ask->asker, ask->callback, FilterFromRequest(ask->filter, Lookups()));
    } catch (...) {
        // Nothing is registered for a request that could not be read.
    }
    WriteLine("Get Snapshot for Order Cache");
    return 0;
}

int32_t OnRemoveAsker(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return pelk::common::RemoveAsker(Orders(), topic, data, length);
}

}  // namespace
}  // namespace derivorderbook

using derivorderbook::Orders;

PELK_EXPORT int32_t InitialiseDerivOrderBook() {
    return pelk::common::InitialiseHandler<derivorderbook::DerivOrderBookHandler>();
}

// Empties the orders; the subscriptions and the books' registrations stay.
PELK_EXPORT int32_t UnInitialiseDerivOrderBook() {
    Orders().ClearClients();
    return 0;
}

PELK_EXPORT int32_t GetOrderTime(const char* orderRef) {
    return orderRef == nullptr ? 0 : Orders().GetOrderTime(orderRef);
}

PELK_EXPORT int32_t IsOrderCached(const char* orderRef) {
    return orderRef != nullptr && Orders().IsCached(orderRef) ? 1 : 0;
}
