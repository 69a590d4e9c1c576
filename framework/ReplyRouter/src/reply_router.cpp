// ReplyRouter: every server reply on "RESMSG" is decoded, inflated where it is compressed, put
// through the session rules and republished under its own message code as a reply record (the
// response code, then the body), so that the component that asked receives its answer.
//
// Deliveries of "RESMSG" are serialised by the bus; every buffer is the call's own, so a
// republication that leads back here on the same thread cannot spoil a reply being routed.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/common/app_header.h"
#include "pelk/common/business_handler.h"
#include "pelk/common/client_notify.h"
#include "pelk/common/hex_dump.h"
#include "pelk/common/inflate.h"
#include "pelk/common/log_binding.h"
#include "pelk/common/order_publish.h"
#include "pelk/common/server_codes.h"
#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/exchange_clock.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/records/link.h"
#include "pelk/records/logon.h"

namespace pelk::replyrouter {
namespace {

using common::ConstBytes;

constexpr size_t kHeaderBytes = static_cast<size_t>(common::kAppHeaderBytes);
constexpr size_t kLargeRoom = static_cast<size_t>(records::kReplyRoomLarge);
constexpr size_t kSmallRoom = static_cast<size_t>(records::kReplyRoomSmall);
constexpr int32_t kForcedLogOff = 1002;
constexpr int32_t kDefaultSinkRatio = 10;

// One reply record: the response code and room for the largest body.
struct ReplyRecord {
    int32_t responseCode = 0;
    uint8_t body[kLargeRoom];
};
static_assert(offsetof(ReplyRecord, body) == 4);

// The response code of an order whose price the server asks to have confirmed.
constexpr int32_t kPriceViolation = -100;

class ReplyRouterHandler final : public common::BusinessHandler {
public:
    static ReplyRouterHandler& GetInstance() {
        return common::HandlerInstance<ReplyRouterHandler>();
    }

    int32_t Subscribe() override;
    int32_t UnSubscribe() override { return UnSubscribeTopic("RESMSG"); }
    int32_t Initialise() override;
    int32_t UnInitialise() override { return UnSubscribe(); }

    void Process(ConstBytes message);
    void CountApplicationError() { applicationErrors_.fetch_add(1); }
    // The link reopened the persistent context: until the server answers on the session again,
    // a 1002 means it no longer holds the session (it was restarted), not another log-on.
    void ContextReopened() { reopened_ = true; }
    void Log(std::string_view text) const { WriteLog(2, common::kLogWarn, text); }
    void LogError(std::string_view text) const { WriteLog(2, common::kLogErr, text); }

private:
    // The reply being routed.
    struct Reply {
        std::string code;
        int32_t responseCode = 0;
        int32_t sendingTime = 0;
        std::string location;  // m_SenderLocationID
        ConstBytes whole;      // the message as delivered
        ConstBytes message;    // as received, up to its m_MsgLength
        ConstBytes received;   // the body after the header, as received
        ConstBytes inflated;   // the inflated body, empty when there is none
        bool compressed = false;
    };

    int32_t Publish(std::string_view topic, const void* data, size_t length) const {
        return SendMsg(topic, topic, data, static_cast<int32_t>(length));
    }
    void PublishInt(std::string_view topic, int32_t value) const {
        Publish(topic, &value, sizeof value);
    }
    // False, with an ERR line, when the body does not fit the room of its group.
    bool Fits(const Reply& reply, ConstBytes body, size_t room) const;
    // The response code and body under the reply's code; false when the body does not fit.
    bool PublishRecord(const Reply& reply, ConstBytes body, size_t room, ReplyRecord& record) const;
    // A publication whose subscribers' faults must not end the routing of other replies.
    void PublishGuarded(const Reply& reply, ConstBytes body, size_t room,
                        ReplyRecord& record) const;
    void HexDump(ConstBytes bytes) const;
    bool Inflate(const Reply& reply, ReplyRecord& record, int* zlibResult, size_t* length) const;
    // "UILOGOFP" with the result code, then "STOPLOGOFF".
    void PublishLogOff(int32_t resultCode) const;
    // The session refused after a reconnection: the dealer is told and the ordinary log-off
    // follows, so that a new log-on (and its downloads) starts afresh.
    void PublishSessionRefused() const;
    void PublishSinkTime(int32_t sendingTime) const;
    // The log-on reply with a body starts a session; false when it has none.
    bool RouteLogOn(const Reply& reply, ReplyRecord& record);
    void RouteSuccess(const Reply& reply, ReplyRecord& record);
    void RouteOther(const Reply& reply, ReplyRecord& record);

    std::atomic<bool> forcedLogOff_{false};
    std::atomic<bool> loggedOff_{false};
    std::atomic<bool> reopened_{false};
    std::atomic<int32_t> applicationErrors_{0};
    std::atomic<int16_t> sinkCounter_{0};
    // A server time has been published since start-up.
    mutable std::atomic<bool> sinkTimeSent_{false};
    std::atomic<int32_t> sinkRatio_{kDefaultSinkRatio};
    // Reply bodies hold the dealer's clients' details: dumped at the highest trace level only.
    std::atomic<bool> dumpBodies_{false};
};

int32_t OnReply(const char16_t*, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    ReplyRouterHandler& router = ReplyRouterHandler::GetInstance();
    try {
        router.Process(common::AsBytes(data, static_cast<size_t>(length)));
    } catch (const std::exception&) {
        router.Log("ReplyRouter Process Error..");
    }
    return 0;
}

int32_t OnApplicationError(const char16_t*, const char16_t*, void* data, intptr_t length) {
    ReplyRouterHandler& router = ReplyRouterHandler::GetInstance();
    router.CountApplicationError();
    // LinkAdapter's "notification requests resume" after it reopened the persistent context.
    if (data != nullptr && static_cast<size_t>(length) >= sizeof(records::AppErrorRec)) {
        records::AppErrorRec error;
        std::memcpy(&error, data, sizeof error);
        if (strnlen(error.MessageCode, sizeof error.MessageCode) == 8 &&
            std::memcmp(error.MessageCode, "NOTIFREQ", 8) == 0) {
            router.ContextReopened();
        }
    }
    return 0;
}

// "TimeSinkRatio" read as atoi reads it; 10 when it cannot be read, is empty or is negative.
int32_t ReadSinkRatio() {
    const auto text = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                 "SOFTWARE\\Pelk\\Kvo", "TimeSinkRatio");
    if (!text || text->empty()) {
        return kDefaultSinkRatio;
    }
    const int32_t ratio = common::LeadingNumber(*text);
    return ratio < 0 ? kDefaultSinkRatio : ratio;
}

int32_t ReplyRouterHandler::Subscribe() {
    const int32_t result = SubscribeTopic("RESMSG", OnReply);
    SubscribeTopic("APPLERR", OnApplicationError);
    return result;
}

int32_t ReplyRouterHandler::Initialise() {
    AttachDispatcher();
    const int32_t result = Subscribe();
    sinkRatio_ = ReadSinkRatio();
    dumpBodies_ = common::JournalTraceLevel() >= common::kDumpTraceLevel;
    return result;
}

void ReplyRouterHandler::HexDump(ConstBytes bytes) const {
    if (!dumpBodies_) {
        return;
    }
    Log("Hex Dump Called");
    WriteLog(4, common::kLogWarn, std::to_string(bytes.size()));
    common::ForEachHexDumpLine(bytes, [this](std::string_view line) { Log(line); });
}

bool ReplyRouterHandler::Inflate(const Reply& reply, ReplyRecord& record, int* zlibResult,
                                 size_t* length) const {
    const common::Inflated inflated = common::InflateWhole(reply.received, record.body);
    *zlibResult = inflated.code;
    *length = inflated.code == Z_OK ? inflated.length : 0;
    return inflated.code == Z_OK;
}

bool ReplyRouterHandler::Fits(const Reply& reply, ConstBytes body, size_t room) const {
    if (body.size() > room) {
        LogError(reply.code + ": a body of " + std::to_string(body.size()) +
                 " bytes exceeds the room of " + std::to_string(room) + "; the reply is dropped");
        return false;
    }
    return true;
}

bool ReplyRouterHandler::PublishRecord(const Reply& reply, ConstBytes body, size_t room,
                                       ReplyRecord& record) const {
    if (!Fits(reply, body, room)) {
        return false;
    }
    record.responseCode = reply.responseCode;
    // An inflated body is already in place.
    if (!body.empty() && body.data() != record.body) {
        std::memcpy(record.body, body.data(), body.size());
    }
    Publish(reply.code, &record, sizeof record.responseCode + body.size());
    return true;
}

void ReplyRouterHandler::PublishGuarded(const Reply& reply, ConstBytes body, size_t room,
                                        ReplyRecord& record) const {
    try {
        PublishRecord(reply, body, room, record);
    } catch (const std::exception&) {
        Log("Response send to Dispatcher Error..");
    }
}

void ReplyRouterHandler::PublishLogOff(int32_t resultCode) const {
    records::LogonResultRec rec{};
    rec.ResultCode = resultCode;
    rec.LogUserStatus = 2;
    const platform::Bstr ff1("FF"), ff2("FF"), ff3("FF"), dummy("dummy"), empty1(""), empty2("");
    rec.FacilityMap = ff1.get();
    rec.ProductMap = ff2.get();
    rec.RoleMap = ff3.get();
    rec.CtclId = dummy.get();
    rec.ParticipantName = empty1.get();
    rec.ParticipantId = empty2.get();
    Publish("UILOGOFP", &rec, sizeof rec);
    const std::array<uint8_t, 10> zeros{};
    Publish("STOPLOGOFF", zeros.data(), zeros.size());
}

void ReplyRouterHandler::PublishSessionRefused() const {
    Log("the server refused the session after the reconnection; logged off");
    common::PublishOrderMessage(
        *this, "The server no longer holds this session - Please LogOn again", 4, 1);
    PublishLogOff(0);
}

void ReplyRouterHandler::PublishSinkTime(int32_t sendingTime) const {
    std::string text;
    const int32_t time = common::SinkTimeOf(sendingTime, &text);
    platform::SetExchangeTimeOfDay(time);
    sinkTimeSent_ = true;
    PublishInt("SINKTIME", time);
    common::NotifyClientWindow(0);
    if (Logs(2)) {
        Log("time received " + text);
    }
}

void ReplyRouterHandler::Process(ConstBytes data) {
    if (data.size() < kHeaderBytes) {
        LogError("RESMSG: short record " + std::to_string(data.size()) + " < 82");
        return;
    }
    common::TAPPHeader header;
    int offset = 0;
    header.Unpack(data, &offset);
    Reply reply;
    reply.code = header.GetAppMsgType();
    reply.responseCode = header.GetResponseCode();
    reply.sendingTime = header.GetSendingTime();
    reply.location = header.GetSenderLocationID();
    reply.whole = data;
    const int32_t msgLength = header.GetMsgLength();
    reply.compressed = header.GetFiller() == 'Y' || header.GetFiller() == 'y';
    if (Logs(2)) {
        Log("ReplyRouter response code [" + std::to_string(reply.responseCode) + "] length [" +
            std::to_string(msgLength) + "] code [" + reply.code + "] compressed [" +
            (reply.compressed ? "Y" : "N") + "]");
    }
    // The stated length counts only as far as the delivered bytes reach.
    if (msgLength < common::kAppHeaderBytes || static_cast<size_t>(msgLength) > data.size()) {
        LogError("RESMSG " + reply.code + ": message length " + std::to_string(msgLength) +
                 " outside 82.." + std::to_string(data.size()) + "; the reply is dropped");
        return;
    }
    reply.message = data.first(static_cast<size_t>(msgLength));
    reply.received = reply.message.subspan(kHeaderBytes);
    // The session's one clock runs on the server's time from its first answer: the answers that
    // come before the first timed notification (the log-on's) would otherwise be shown with the
    // machine's time. Each log-on's answer sets it again, as the log-off before it put the
    // machine's clock back.
    const bool logOn = reply.code == "LOGONP" && reply.responseCode == 0 &&
                       !reply.received.empty() && reply.received.size() <= kSmallRoom;
    if ((!sinkTimeSent_ || logOn) && reply.sendingTime > 0) {
        PublishSinkTime(reply.sendingTime);
    }

    ReplyRecord record;
    if (reply.compressed && reply.responseCode == 0 && msgLength > common::kAppHeaderBytes) {
        int result = Z_OK;
        size_t length = 0;
        if (!Inflate(reply, record, &result, &length)) {
            if (reply.code == "PRICQRYP") {
                Log("RespError in UnCompression App header Response code " +
                    std::to_string(reply.responseCode) + " " + std::to_string(result) +
                    " MsgLen -> " + std::to_string(msgLength));
                std::array<uint8_t, records::kPriceQueryErrorSize> error{};
                std::memcpy(error.data(), &reply.responseCode, sizeof reply.responseCode);
                error[sizeof reply.responseCode + 2] = 'Y';
                Publish("PRICQRYP", error.data(), error.size());
            }
            return;
        }
        reply.inflated = ConstBytes(record.body, length);
        Log("Inflated length [" + std::to_string(length) + "]");
        HexDump(reply.inflated);
    }
    if (reply.compressed && reply.responseCode != 0 && reply.code == "LOGONP") {
        int result = Z_OK;
        size_t length = 0;
        if (Inflate(reply, record, &result, &length)) {
            reply.inflated = ConstBytes(record.body, length);
        } else {
            // Nothing was inflated: the reply counts as one without a body.
            Log("Inflate of LOGONP failed [" + std::to_string(result) + "]");
            HexDump(ConstBytes(record.body, 0));
        }
    }
    if (reply.responseCode == kForcedLogOff && !forcedLogOff_.exchange(true)) {
        if (reopened_.exchange(false)) {
            PublishSessionRefused();
        } else {
            PublishLogOff(kForcedLogOff);
        }
    } else if (reply.responseCode == 0) {
        reopened_ = false;
    }
    // Only a server's own codes go on: what follows republishes the reply, mostly under the
    // code it names.
    const std::string_view topic = common::ServerTopic(reply.code, common::ServerRoad::Reply);
    if (topic.empty()) {
        LogError("RESMSG: [" + common::PrintableCode(reply.code) +
                 "] is no server reply code; the reply is dropped");
        return;
    }
    // A code longer than the header's eight characters goes on under its full name.
    reply.code = topic;
    if (reply.code == "LOGONP") {
        // A log-on reply always gets through; one without a body (refused, or one whose
        // compressed body did not inflate) starts no session, and the log-on component tells
        // the window.
        if (!RouteLogOn(reply, record)) {
            PublishRecord(reply, ConstBytes(), kSmallRoom, record);
        }
        return;
    }
    if (loggedOff_) {
        return;
    }
    if (reply.code == "LOGOFFP") {
        loggedOff_ = true;
    }
    if (reply.code == "NOTIFRCP") {
        // The recovery reply reaches NoticeRouter whole, header included, as NOTIFREP does.
        Publish("NOTIFRCP", reply.whole.data(), reply.whole.size());
        return;
    }
    const bool hasBody = !reply.received.empty();
    if (reply.responseCode == 0 && reply.code != "NOTIFREP" &&
        (hasBody || reply.code == "SUBSCRIB")) {
        RouteSuccess(reply, record);
    } else {
        RouteOther(reply, record);
    }
}

bool ReplyRouterHandler::RouteLogOn(const Reply& reply, ReplyRecord& record) {
    const ConstBytes body = reply.compressed ? reply.inflated : reply.received;
    if (body.empty()) {
        return false;
    }
    forcedLogOff_ = false;
    loggedOff_ = false;
    applicationErrors_ = 0;
    if (const uint32_t store = platform::LoadLibrary("SettingStore.dll")) {
        if (auto* set = platform::BindProc<int32_t(const char*)>(store, "SetOfficeIDVC")) {
            set(reply.location.c_str());
        }
    }
    if (!reply.compressed) {
        Log("befor dump logon data");
        HexDump(body);
    }
    PublishRecord(reply, body, kSmallRoom, record);
    return true;
}

void ReplyRouterHandler::RouteSuccess(const Reply& reply, ReplyRecord& record) {
    const common::ReplyRoute route = common::ReplyRouteOf(reply.code);
    if (route.room == common::ReplyRoom::Large) {
        const ConstBytes body = reply.compressed ? reply.inflated : reply.received;
        if (!Fits(reply, body, kLargeRoom)) {
            return;
        }
        if (route.priceChecked) {
            PublishInt("UIORDVOIL", 0);
        }
        if (Logs(2)) {
            Log("Topic --> " + reply.code + ", SubTopic --> " + reply.code);
        }
        PublishGuarded(reply, body, kLargeRoom, record);
        return;
    }
    if (route.room == common::ReplyRoom::LargeAsReceived) {
        if (reply.code == "RECREP") {
            Log("6k Data received for other board");
        }
        PublishRecord(reply, reply.received, kLargeRoom, record);
        return;
    }
    if (reply.code == "SUBSCRIB") {
        if (applicationErrors_ > 0) {
            std::vector<uint8_t> notice(sizeof reply.responseCode + reply.whole.size());
            std::memcpy(notice.data(), &reply.responseCode, sizeof reply.responseCode);
            std::copy(reply.whole.begin(), reply.whole.end(),
                      notice.begin() + sizeof reply.responseCode);
            Publish("SUBSNOTP", notice.data(), notice.size());
        }
        return;
    }
    if (!Fits(reply, reply.received, kSmallRoom)) {
        return;
    }
    if (route.priceChecked) {
        PublishInt("UIORDVOIL", 0);
    }
    PublishGuarded(reply, reply.received, kSmallRoom, record);
}

void ReplyRouterHandler::RouteOther(const Reply& reply, ReplyRecord& record) {
    const common::ReplyRoute route = common::ReplyRouteOf(reply.code);
    // A price outside the band: the entry window that sent the order asks the user to confirm.
    if (reply.responseCode == kPriceViolation && route.priceChecked) {
        PublishInt("UIORDVOIL", kPriceViolation);
        return;
    }
    // A refused download block still ends its stage, so the start-of-day chain goes on: the
    // conversion download learns it from "CTODFAIL", the other four from their own topic, where
    // the record carries the response code alone.
    if (route.downloadBlock && !route.refusalTopic.empty()) {
        Log(reply.code + " refused [" + std::to_string(reply.responseCode) +
            "]: " + std::string(route.refusalTopic));
        PublishInt(route.refusalTopic, 0);
        return;
    }
    if (route.downloadBlock) {
        Log(reply.code + (reply.responseCode != 0
                              ? " refused [" + std::to_string(reply.responseCode) + "]"
                              : std::string(" without a body")));
        PublishRecord(reply, ConstBytes(), kSmallRoom, record);
        return;
    }
    // Dropped here, a refusal would leave the log-on window waiting for good, or let the user
    // take a refused password change for done. A log-off answered without a body has ended the
    // session all the same.
    if ((reply.responseCode != 0 && route.logOnRefusal) || reply.code == "LOGOFFP") {
        PublishRecord(reply, reply.received, kLargeRoom, record);
        return;
    }
    if (reply.code == "NOTIFREP") {
        const int32_t ratio = sinkRatio_;
        if (sinkCounter_ == ratio) {
            sinkCounter_ = 0;
            PublishSinkTime(reply.sendingTime);
        }
        sinkCounter_ = static_cast<int16_t>(sinkCounter_ + 1);
        Publish("NTFRSP", reply.whole.data(), reply.whole.size());
        return;
    }
    if (route.answerWithoutBody) {
        Log(" " + reply.code + " Response code  ----->  " + std::to_string(reply.responseCode));
        PublishRecord(reply, reply.received, kLargeRoom, record);
    }
    if (!route.refusalTopic.empty()) {
        PublishInt(route.refusalTopic, 0);
    } else if (reply.code == "BULKDLRP") {
        const std::array<uint8_t, records::kRelayBlockSize> zeros{};
        Publish("BULKDLRP", zeros.data(), zeros.size());
    } else if (route.queryKind != -1) {
        PublishInt("UIQURYEND", route.queryKind);
        Log("Query end " + reply.code + " kind [" + std::to_string(route.queryKind) + "]");
        common::NotifyClientWindow(0);
    }
}

}  // namespace
}  // namespace pelk::replyrouter

using pelk::replyrouter::ReplyRouterHandler;

PELK_EXPORT int32_t InitialiseReplyRouter() {
    ReplyRouterHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseReplyRouter() {
    ReplyRouterHandler::GetInstance().UnInitialise();
    return 0;
}
