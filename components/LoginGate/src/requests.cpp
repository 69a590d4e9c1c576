// The component's requests: log-on, password change, log-off, the start-of-day requests and the
// user-name query, each framed behind its request header in a transport block on "PELKRETQ".

#include <string.h>

#include <array>

#include "gate.h"
#include "pelk/common/awaited_reply.h"
#include "pelk/common/download_request.h"
#include "pelk/common/req_header.h"
#include "pelk/common/strings.h"
#include "pelk/platform/net.h"
#include "pelk/records/downloads.h"
#include "text_routines.h"

namespace pelk::logingate {
namespace {

// The transport block: the length, then the 1024-byte assembly area.
constexpr size_t kAssemblyArea = 1024;
constexpr size_t kLengthBytes = 4;

// A narrow copy of a main program's string that is wiped when it goes.
class WipedText {
public:
    explicit WipedText(const char16_t* text) : text_(common::WideToChar(text)) {}
    ~WipedText() { explicit_bzero(text_.data(), text_.size()); }
    WipedText(const WipedText&) = delete;
    WipedText& operator=(const WipedText&) = delete;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace

int32_t LoginGateHandler::SendRequest(std::string_view code, std::string_view clientId,
                                      const common::TBaseMessage* body,
                                      common::TLogonRequest* wipe) {
    std::array<uint8_t, kLengthBytes + kAssemblyArea> block{};
    const int used = body != nullptr ? common::PackTransportBlock(block, code, clientId, *body)
                                     : common::PackTransportBlock(block, code, clientId);
    if (wipe != nullptr) {
        wipe->WipePasswords();
    }
    int32_t result = records::kBusRefused;
    if (used > 0) {
        result = SendMsg("PELKRETQ", block.data(), used);
    } else {
        LogError(std::string("LoginGate: ") + std::string(code) + " could not be packed");
    }
    // The block may hold a password.
    explicit_bzero(block.data(), block.size());
    return result;
}

int32_t LoginGateHandler::SendLogonRequest(const records::LogonRequestRec& record) {
    const WipedText user(record.UserName);
    const WipedText password(record.Password);
    {
        const std::lock_guard lock(mutex_);
        localAddress_ = platform::LocalIPv4Last();
    }
    common::TLogonRequest request = UserRequest(common::kRequestLogon, user.text());
    request.SetPassword(password.text());

    store_.Load();
    requestGate_ = platform::LoadLibrary("RequestGate.dll");
    store_.SetText("SetUniqueUserID", user.text());
    // The system information of this log-on is the log-on's own; what the chain of an earlier
    // log-on still waited for is no longer asked for.
    menuDownloadFlag_ = false;
    chainRunning_ = false;
    awaitingSystemParams_ = false;
    awaitingInstrumentList_ = false;
    awaitingSystemInfo_ = false;
    chainSession_ = false;
    SetLoginStatus(1);
    const int32_t result = SendRequest("LOGONQ", "", &request, &request);
    WriteLogObject(2, 2, request);
    return result;
}

common::TLogonRequest LoginGateHandler::UserRequest(int32_t requestType,
                                                    std::string_view userName) const {
    common::TLogonRequest request;
    request.SetUserDeviceType(common::kDeviceWorkstation);
    request.SetUserRequestType(requestType);
    request.SetUserName(userName);
    const std::lock_guard lock(mutex_);
    request.SetLocIPAddress(localAddress_);
    request.SetLocID(localAddress_);
    return request;
}

int32_t LoginGateHandler::SendChangePasswordRequest(const records::ChangePasswordRec& record) {
    const WipedText oldPassword(record.OldPassword);
    const WipedText newPassword(record.NewPassword);
    const common::TLogonResponse last = LastResponse();
    common::TLogonRequest request = UserRequest(common::kRequestChangePassword, last.GetUserName());
    request.SetPassword(oldPassword.text());
    request.SetNewPassword(newPassword.text());
    const int32_t result = SendRequest("CHGPWDQ", last.GetUserNo(), &request, &request);
    WriteLogObject(2, 2, request);
    return result;
}

int32_t LoginGateHandler::SendLogoffRequest() {
    // No password travels with the log-off.
    const common::TLogonResponse last = LastResponse();
    const common::TLogonRequest request = UserRequest(common::kRequestLogoff, last.GetUserName());
    const int32_t result = SendRequest("LOGOFFQ", last.GetUserName(), &request);
    WriteLogObject(2, 2, request);
    return result;
}

int32_t LoginGateHandler::SendHeaderOnlyRequest(std::string_view code) {
    return SendRequest(code, LastResponse().GetUserNo(), nullptr);
}

int32_t LoginGateHandler::SendAwaited(std::string_view code, std::atomic<bool>& awaiting) {
    // Awaited before it leaves: the answer may come on the link's thread before the send returns.
    awaiting = true;
    const int32_t result = SendHeaderOnlyRequest(code);
    if (result != 0) {
        awaiting = false;
    }
    return result;
}

bool LoginGateHandler::TakeAwaited(std::string_view topic, std::atomic<bool>& awaiting) {
    return common::TakeAwaitedReply("LoginGate", topic, awaiting.exchange(false));
}

int32_t LoginGateHandler::SendSystemParamRequest() {
    common::TRegistryInfoReq request;
    request.SetPrimaryHostAddress(platform::LocalIPv4Last());
    awaitingSystemParams_ = true;
    if (SendRequest("SYSPRMRQ", " ", &request) != 0) {
        awaitingSystemParams_ = false;
    }
    return 1;
}

int32_t LoginGateHandler::SendOrderDownloadRequest() {
    common::TDownLoadRequest request;
    request.SetQueryType(0);
    request.SetDate(0);
    request.SetInt64AfterDate(0, 0);
    WriteLogObject(2, 2, request);
    const std::string client(LastResponse().GetUserNo());
    // DownLoads sends it, so that the day's download starts afresh and knows which answers it
    // waits for; without the download component the request goes out as it is.
    records::DownloadTriggerRec trigger{};
    common::CopyText(trigger.ClientId, sizeof trigger.ClientId, client);
    if (SendMsg("ORBDLDRQ", &trigger, sizeof trigger) == 0) {
        return 0;
    }
    return SendRequest("ORBDLDRQ", client, &request);
}

int32_t LoginGateHandler::SendUserNameRequest(const records::NameQueryRec& record) {
    const std::string code = ToUpperCopy(common::WideToChar(record.UserCode));
    const std::string client = ToUpperCopy(common::WideToChar(record.ClientId));
    {
        const std::lock_guard lock(mutex_);
        pendingUserCode_ = code.substr(0, 19);
    }
    common::TUsernameDet request;
    request.SetUserCode(code);
    request.SetProduct(record.Product);
    request.SetExchange(record.Exchange);
    return SendRequest("USERNAMQ", client, &request);
}

}  // namespace pelk::logingate
