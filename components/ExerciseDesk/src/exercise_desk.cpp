// The exercise requests: the window's record becomes the server's exercise request on
// "PELKRETQ"; a successful answer is told to the user once.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "pelk/common/business_handler.h"
#include "pelk/common/datetime.h"
#include "pelk/common/exercise_messages.h"
#include "pelk/common/lookups.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/records/intake.h"
#include "pelk/records/orders.h"

namespace exercisedesk {
namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;

// In characters of the client id after WideToChar. Send compares with ">", so an id of exactly 12
// still goes out and one of 13 is refused.
constexpr size_t kClientIdWidth = 12;

// Declared ahead of the class because Subscribe takes their addresses, while their bodies need the
// finished class.
int32_t OnRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnResponse(const char16_t* topic, const char16_t* key, void* data, intptr_t length);

class ExerciseOrderHandler final : public pc::BusinessHandler {
public:
    static ExerciseOrderHandler& GetInstance() {
        return pc::HandlerInstance<ExerciseOrderHandler>();
    }

    int32_t Subscribe() override {
        SubscribeTopic("EXORDERRQ", &OnRequest);
        SubscribeTopic("EXRTXNRP", &OnResponse);
        return 0;
    }
    int32_t UnSubscribe() override { return UnSubscribeAll(); }
    // Subscribing comes last: once the topics are live a request can arrive at any moment, and
    // Send needs the lookups that Bind prepares.
    int32_t Initialise() override {
        AttachDispatcher();
        scrip_.Bind();
        return Subscribe();
    }
    // The topics are dropped first, so the tail does not run while requests can still be
    // delivered.
    int32_t UnInitialise() override {
        UnSubscribe();
        return UnInitialiseTail();
    }

    const pc::ScripLookups& scrip() const { return scrip_; }

private:
    pc::ScripLookups scrip_;
};

// The date as yyyymmdd and the time as hour, minute, second and milliseconds run together
// (hhmmssmmm, no leading zero).
int32_t Number(const char* format, int a, int b, int c, int d = -1) {
    // The format must take as many integers as are passed. Only a negative d means "no fourth
    // value", so a millisecond of 0 is still printed, as 000.
    char text[32];
    if (d < 0) {
        std::snprintf(text, sizeof text, format, a, b, c);
    } else {
        std::snprintf(text, sizeof text, format, a, b, c, d);
    }
    // Base 10 is explicit because the text may start with a zero: 09:05:03.007 gives "090503007"
    // and so 90503007. The largest time, 235959999, fits in 32 bits.
    return static_cast<int32_t>(std::strtol(text, nullptr, 10));
}

// Checks first and builds afterwards: a client id that is too long or an unbound master is logged
// and nothing is sent. The caller gets no result, so the log is the only sign of a refusal.
void Send(const rec::ExerciseRequestRec& r) {
    ExerciseOrderHandler& handler = ExerciseOrderHandler::GetInstance();
    const std::string client = pc::WideToChar(r.ClientId);
    if (client.size() > kClientIdWidth) {
        platform::LogLine(platform::LogLevel::Err, "EXRTXNRQ: the client id \"" + client +
                                                       "\" is longer than 12 characters; not sent");
        return;
    }
    if (!handler.scrip().Bound(pc::ScripLookups::kGetDerivUniqueSymbolByProdExch)) {
        platform::LogLine(platform::LogLevel::Err,
                          "EXRTXNRQ: the instrument master is not bound; not sent");
        return;
    }
    // The lookup uses the product as the window gave it; the replacement for exchange 2 below
    // touches only the message field.
    const std::string symbol = handler.scrip().GetDerivUniqueSymbolByProdExch(
        pc::WideToChar(r.ContractCode), r.ProductIndex, r.ExchangeIndex);
    const pc::LocalClock now = pc::LocalNow();
    pc::TExerciseDesk m;
    m.SetExrAction(r.Action);
    m.SetCIFCode(8);
    m.SetClientAppType(1);
    m.SetClientID(client);
    m.SetClOrdID(pc::WideToChar(r.ClientOrderRef));
    m.SetExDestination(r.ExchangeIndex);
    m.SetExrDontExrQty(r.Quantity);
    m.SetExrType(r.ExerciseType);
    m.SetOrderID(pc::WideToChar(r.OrderId));
    // Exchange 2 goes out as product 1 whatever the window chose: product 5 on exchange 2 becomes
    // 1, on exchange 0 it stays 5.
    m.SetProduct(r.ExchangeIndex == 2 ? 1 : r.ProductIndex);
    m.SetSymbol(symbol);
    // Date and time come from the one clock reading above, so they cannot fall on either side of
    // midnight.
    m.SetTransDate(Number("%d%02d%02d", now.year, now.month, now.day));
    m.SetTransTime(Number("%02d%02d%02d%03d", now.hour, now.minute, now.second, now.millisecond));
    pc::SendOrderRequest(handler, "EXRTXNRQ", client, m);
}

// Returns 0 on every path. Standard exceptions end here as a log line instead of passing into the
// bus that made the call.
int32_t OnRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    try {
        // An empty result means the data did not yield a record, and the request is dropped
        // without a log line from here.
        if (const auto r = rec::RecordIn<rec::ExerciseRequestRec>(topic, data, length)) {
            Send(*r);
        }
    } catch (const std::exception& e) {
        platform::LogLine(platform::LogLevel::Err, std::string("EXORDERRQ: ") + e.what());
    }
    return 0;
}

int32_t OnResponse(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return pc::TakeReply(topic, data, length, false, "Exercise Response  Fail...",
                         [](std::string_view, pc::ConstBytes) {
                             // The lambda ignores the reply's contents, so the user sees the same
                             // fixed text for each success.
                             pc::PublishOrderMessage(ExerciseOrderHandler::GetInstance(),
                                                     " Exercise is Sucessfull !!!!!", 0, 0);
                         });
}

}  // namespace
}  // namespace exercisedesk

PELK_EXPORT int32_t InitialiseExerciseOrder() {
    return pelk::common::InitialiseHandler<exercisedesk::ExerciseOrderHandler>();
}

PELK_EXPORT int32_t UnInitialiseExerciseOrder() {
    return pelk::common::UnInitialiseHandler<exercisedesk::ExerciseOrderHandler>();
}
