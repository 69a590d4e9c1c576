// LoginGate's handler: its subscriptions, the two routers of the main program's requests and the
// servers' replies, and the exports.

#include <cstring>
#include <exception>

#include "gate.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/records/link.h"

namespace pelk::logingate {
namespace {

using Callback = int32_t (LoginGateHandler::*)(std::string_view, const void*, size_t);

// The bus callback of one handler operation: the topic narrowed, failures caught and dropped.
template <Callback Fn>
int32_t OnTopic(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    LoginGateHandler& gate = LoginGateHandler::GetInstance();
    try {
        const std::string name = common::WideToChar(topic);
        return (gate.*Fn)(name, data, length > 0 ? static_cast<size_t>(length) : 0);
    } catch (const std::exception& e) {
        gate.LogError(std::string("LoginGate: handling failed: ") + e.what());
    } catch (...) {
        gate.LogError("LoginGate: handling failed");
    }
    return 0;
}

struct TopicSubscription {
    const char* topic;
    records::TopicCallback callback;
};

using H = LoginGateHandler;
constexpr TopicSubscription kSubscriptions[] = {
    {"LOGONQ", OnTopic<&H::OnGuiRequest>},          {"LOGOFFQ", OnTopic<&H::OnGuiRequest>},
    {"CHGPWDQ", OnTopic<&H::OnGuiRequest>},         {"LOGONP", OnTopic<&H::OnServerReply>},
    {"USRSTANO", OnTopic<&H::OnServerReply>},       {"LOGOFFP", OnTopic<&H::OnServerReply>},
    {"CHGPWDP", OnTopic<&H::OnServerReply>},        {"SYSINFOP", OnTopic<&H::OnSystemInfoReply>},
    {"FILEUPADTED", OnTopic<&H::OnFilesUpdated>},   {"FRLOGFNO", OnTopic<&H::OnServerReply>},
    {"APPLERR", OnTopic<&H::OnApplicationError>},   {"SYSPRMRP", OnTopic<&H::OnSystemParamReply>},
    {"MNUSYSINFOQ", OnTopic<&H::OnMenuSystemInfo>}, {"APPRECS", OnTopic<&H::OnConnectionLost>},
    {"RECONNSUC", OnTopic<&H::OnReconnected>},      {"INSTAPIP", OnTopic<&H::OnInstrumentList>},
    {"MRNGPRP", OnTopic<&H::OnMarginGroupReply>},   {"UINAMERQ", OnTopic<&H::OnUserNameQuery>},
    {"USERNAMP", OnTopic<&H::OnUserNameReply>},
};

// The record at data, or null (with one ERR line) when fewer bytes came than it needs.
template <typename Record>
const Record* RecordOf(const LoginGateHandler& gate, std::string_view topic, const void* data,
                       size_t length) {
    if (length < sizeof(Record)) {
        gate.LogError(std::string(topic) + ": short record " + std::to_string(length) + " < " +
                      std::to_string(sizeof(Record)));
        return nullptr;
    }
    return static_cast<const Record*>(data);
}

}  // namespace

LoginGateHandler& LoginGateHandler::GetInstance() {
    return common::HandlerInstance<LoginGateHandler>();
}

int32_t LoginGateHandler::Subscribe() {
    int32_t result = 0;
    for (const TopicSubscription& s : kSubscriptions) {
        const int32_t r = SubscribeTopic(s.topic, s.callback);
        result = result != 0 ? result : r;
    }
    return result;
}

int32_t LoginGateHandler::UnSubscribe() {
    // The other subscriptions stay until the process ends.
    for (const char* topic : {"LOGONQ", "LOGONP", "CHGPWDP"}) {
        UnSubscribeTopic(topic);
    }
    return 0;
}

int32_t LoginGateHandler::Initialise() {
    AttachDispatcher();
    Subscribe();
    return 0;
}

int32_t LoginGateHandler::UnInitialise() {
    UnSubscribe();
    return UnInitialiseTail();
}

bool LoginGateHandler::ReadReply(std::string_view topic, const void* data, size_t length,
                                 Reply& reply) const {
    if (RecordOf<int32_t>(*this, topic, data, length) == nullptr) {
        return false;
    }
    std::memcpy(&reply.responseCode, data, sizeof reply.responseCode);
    reply.body = common::AsBytes(static_cast<const uint8_t*>(data) + sizeof reply.responseCode,
                                 length - sizeof reply.responseCode);
    return true;
}

common::TLogonResponse LoginGateHandler::LastResponse() const {
    const std::lock_guard lock(mutex_);
    return lastResponse_;
}

SegmentSwitches LoginGateHandler::Switches() const {
    const std::lock_guard lock(mutex_);
    return switches_;
}

int32_t LoginGateHandler::OnGuiRequest(std::string_view topic, const void* data, size_t length) {
    // The bus hands an empty publication on as its own zeroed buffer.
    if (data == nullptr || length == 0) {
        return 0;
    }
    if (topic == "LOGONQ") {
        if (const auto* record = RecordOf<records::LogonRequestRec>(*this, topic, data, length)) {
            SendLogonRequest(*record);
        }
    } else if (topic == "LOGOFFQ") {
        SendLogoffRequest();
    } else if (topic == "CHGPWDQ") {
        if (const auto* record = RecordOf<records::ChangePasswordRec>(*this, topic, data, length)) {
            SendChangePasswordRequest(*record);
        }
    }
    return 0;
}

int32_t LoginGateHandler::OnServerReply(std::string_view topic, const void* data, size_t length) {
    Logf("Topic recived ---> %.*s", static_cast<int>(topic.size()), topic.data());
    Reply reply;
    if (data == nullptr || !ReadReply(topic, data, length, reply)) {
        return 0;
    }
    if (topic == "LOGOFFP" && endingRefusedSession_.exchange(false)) {
        Logf("LOGOFFP (code %d) of the refused log-on's session: the user was not logged on",
             reply.responseCode);
        return 0;
    }
    if (reply.responseCode != 0) {
        // Whatever the topic: the log-on window shows the code.
        common::TLogonResponse response;
        if (!UnpackBody(reply.body, response)) {
            response = common::TLogonResponse();
        }
        // A refusing code refuses the log-on whatever the status beside it says.
        if (topic == "LOGONP" && response.GetLogUserStatus() == common::kUserLoggedIn) {
            response.SetLogUserStatus(kUserNotLoggedIn);
        }
        WriteLogObject(2, 2, response);
        return PublishLogonFailure(reply.responseCode, response, ResultNumbers::StatusAttempts);
    }
    if (topic == "LOGONP") {
        return HandleLogonResponse(reply.body);
    }
    if (topic == "USRSTANO") {
        return HandleUserStatus(reply.body);
    }
    if (topic == "CHGPWDP") {
        return HandleChangePasswordResponse(reply.body);
    }
    if (topic == "LOGOFFP") {
        return HandleLogoffResponse(reply.body, reply.responseCode, " ");
    }
    if (topic == "FRLOGFNO") {
        return HandleLogoffResponse(reply.body, reply.responseCode, "FLogoff");
    }
    return 0;
}

int32_t LoginGateHandler::OnFilesUpdated(std::string_view, const void*, size_t) {
    SendHeaderOnlyRequest("MRNGRPQ");
    return 0;
}

int32_t LoginGateHandler::OnApplicationError(std::string_view topic, const void* data,
                                             size_t length) {
    if (data == nullptr) {
        return 0;
    }
    const auto* record = RecordOf<records::AppErrorRec>(*this, topic, data, length);
    if (record == nullptr) {
        return 0;
    }
    const std::string_view code(record->MessageCode,
                                strnlen(record->MessageCode, sizeof record->MessageCode));
    if (code == "LOGONQ") {
        ReportApplicationError();
    }
    return 0;
}

int32_t LoginGateHandler::OnConnectionLost(std::string_view, const void*, size_t) {
    return ReportConnectionLost();
}

int32_t LoginGateHandler::OnUserNameQuery(std::string_view topic, const void* data, size_t length) {
    if (data == nullptr) {
        return 0;
    }
    if (const auto* record = RecordOf<records::NameQueryRec>(*this, topic, data, length)) {
        SendUserNameRequest(*record);
    }
    return 0;
}

int32_t LoginGateHandler::OnUserNameReply(std::string_view topic, const void* data, size_t length) {
    Reply reply;
    if (data == nullptr || !ReadReply(topic, data, length, reply)) {
        return 0;
    }
    return DeliverUserName(reply);
}

}  // namespace pelk::logingate

using pelk::logingate::LoginGateHandler;

PELK_EXPORT int32_t InitialiseLoginGate() {
    return pelk::common::InitialiseHandler<LoginGateHandler>();
}

PELK_EXPORT int32_t UnInitialiseLoginGate() {
    return pelk::common::UnInitialiseHandler<LoginGateHandler>();
}
