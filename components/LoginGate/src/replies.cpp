// The log-on response and the session values, the password-change and user-status replies,
// the log-off results and connection notices, the user-name answer and the margin groups: what
// reaches the main program, and how.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "gate.h"
#include "pelk/common/awaited_reply.h"
#include "pelk/common/client_notify.h"
#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/paths.h"
#include "pelk/records/link.h"

namespace pelk::logingate {
namespace {

// The main program's buffers for the six strings of a log-on result.
constexpr std::array<size_t, 6> kBlankWidths = {101, 3, 3, 16, 71, 19};
constexpr size_t kUserMessageLimit = 596;

std::string_view RawText(const char (&field)[3]) {
    return {field, strnlen(field, 2)};
}

}  // namespace

int32_t LoginGateHandler::PublishInt(std::string_view topic, int32_t value) const {
    return SendMsg(topic, &value, sizeof value);
}

void LoginGateHandler::PublishMenuDownloadEnd(const std::vector<std::string>& failed) const {
    std::string names;
    for (const std::string& name : failed) {
        names += (names.empty() ? "" : ", ") + name;
    }
    if (!failed.empty()) {
        Log("Masters download: not downloaded " + names);
    }
    const platform::Bstr text(names);
    records::MasterDownloadEndRec rec{};
    rec.Failed = static_cast<int32_t>(std::min<size_t>(failed.size(), INT32_MAX));
    rec.Names = text.get();
    SendMsg("UIMNUSYSEND", &rec, sizeof rec);
    common::NotifyClientWindow(0);
}

int32_t LoginGateHandler::PublishResult(std::string_view topic, int32_t code,
                                        const common::TLogonResponse& from, ResultNumbers numbers,
                                        ResultStrings strings) const {
    records::LogonResultRec rec{};
    rec.ResultCode = code;
    if (numbers != ResultNumbers::None) {
        rec.LogUserStatus = from.GetLogUserStatus();
    }
    if (numbers != ResultNumbers::None && numbers != ResultNumbers::Status) {
        rec.ValidAttemptsLeft = from.GetAvaiValidAttempts();
    }
    if (numbers == ResultNumbers::All || numbers == ResultNumbers::AllButTime) {
        rec.PasswordExpiry = from.GetpasswdExpry();
        rec.LastLogonDate = from.GetLastLogonDate();
        rec.LastLogonTime = numbers == ResultNumbers::All ? from.GetLastLogonTime() : 0;
    }
    std::array<platform::Bstr, 6> texts;
    switch (strings) {
        case ResultStrings::Blanks:
            for (size_t i = 0; i < texts.size(); ++i) {
                texts[i] = platform::Bstr(std::string(kBlankWidths[i], ' '));
            }
            break;
        case ResultStrings::Values:
        case ResultStrings::Success: {
            const bool success = strings == ResultStrings::Success;
            texts[0] = platform::Bstr(success ? "FF" : from.GetFacilityMap());
            texts[1] = platform::Bstr(success ? "FF" : RawText(from.m_ProductMap));
            texts[2] = platform::Bstr(success ? "FF" : RawText(from.m_RoleMap));
            texts[3] = platform::Bstr(from.GetCtclId());
            texts[4] = platform::Bstr(from.GetParticipantName());
            texts[5] = platform::Bstr(from.GetParticipentId());
            break;
        }
        case ResultStrings::Space:
        case ResultStrings::Empty:
            for (platform::Bstr& text : texts) {
                text = platform::Bstr(strings == ResultStrings::Space ? " " : "");
            }
            break;
        case ResultStrings::Null:
            break;
    }
    rec.FacilityMap = texts[0].get();
    rec.ProductMap = texts[1].get();
    rec.RoleMap = texts[2].get();
    rec.CtclId = texts[3].get();
    rec.ParticipantName = texts[4].get();
    rec.ParticipantId = texts[5].get();
    return SendMsg(topic, &rec, sizeof rec);
}

void LoginGateHandler::EndRefusedSession() {
    Log("the log-on was refused after the server opened its session: that session is logged off");
    endingRefusedSession_ = true;
    if (SendLogoffRequest() != 0) {
        endingRefusedSession_ = false;
        LogError("the refused log-on's session could not be logged off");
    }
}

int32_t LoginGateHandler::PublishLogonFailure(int32_t code, const common::TLogonResponse& from,
                                              ResultNumbers numbers, ResultStrings strings) {
    // A session the server opened for this log-on ends before the window is told, so that a
    // new log-on finds none of it.
    if (chainSession_.exchange(false)) {
        EndRefusedSession();
    }
    // A refused log-on is no longer under way: a later loss of the link is no log-on failure.
    SetLoginStatus(0);
    chainRunning_ = false;
    return PublishResult("UILOGONP", code, from, numbers, strings);
}

int32_t LoginGateHandler::PublishChainRefusal(int32_t code) {
    // Status 0 would read as "Logged In" beside the refusal.
    common::TLogonResponse refused;
    refused.SetLogUserStatus(kUserNotLoggedIn);
    return PublishLogonFailure(code, refused, ResultNumbers::Status);
}

void LoginGateHandler::ReportInvalidReply(std::string_view topic) {
    LogError(std::string(topic) + ": the reply does not unpack; dropped");
    if (LoggingOn() || topic == "LOGONP" || topic == "CHGPWDP") {
        PublishChainRefusal(kInvalidResponse);
    }
}

int32_t LoginGateHandler::SendUserMessage(std::string_view text, int32_t kind) const {
    const platform::Bstr wide = common::CharToWide(text.substr(0, kUserMessageLimit));
    records::UserMessageRec rec{};
    rec.Kind = kind;
    rec.Text = wide.get();
    SendMsg("UIORDADDRSP", &rec, sizeof rec);
    return 0;
}

int32_t LoginGateHandler::HandleLogonResponse(common::ConstBytes body) {
    common::TLogonResponse response;
    if (!UnpackBody(body, response)) {
        ReportInvalidReply("LOGONP");
        return 0;
    }
    {
        const std::lock_guard lock(mutex_);
        lastResponse_ = response;
        roleMap_ = static_cast<uint16_t>((static_cast<uint8_t>(response.m_RoleMap[0]) << 8) |
                                         static_cast<uint8_t>(response.m_RoleMap[1]));
    }
    // Accepted: the server holds a session for this log-on from now on.
    chainSession_ = response.GetLogUserStatus() == common::kUserLoggedIn;
    if (response.GetUserName().empty()) {
        WriteLogObject(2, 2, response);
        return PublishLogonFailure(kUserNameEmpty, response, ResultNumbers::All);
    }
    store_.Load();
    store_.SetText("SetUniqueUserID", response.GetUserNo());
    store_.SetText("SetParticipantID", response.GetParticipentId());
    // The maps go over as their held bytes (101, 3 and 3), zero bytes included.
    using SetMapFn = int32_t(const char*);
    store_.Call<SetMapFn>("SetFaclityMap", static_cast<const char*>(response.m_FacilityMap));
    store_.Call<SetMapFn>("SetRoleMap", static_cast<const char*>(response.m_RoleMap));
    store_.Call<SetMapFn>("SetProductMap", static_cast<const char*>(response.m_ProductMap));
    store_.SetText("SetUserName", response.GetUserName());
    store_.SetInt("SetUserType", response.GetUserType());
    store_.SetInt("SetUserStatus", response.GetInvStatus());

    if (response.GetLogUserStatus() != common::kUserLoggedIn) {
        WriteLogObject(2, 2, response);
        Log("LoginGate -- logon response Error ");
        return PublishLogonFailure(0, response, ResultNumbers::All);
    }
    ApplyProductMap(response.GetProductMap());
    const SegmentSwitches switches = Switches();
    if (!switches.Any()) {
        WriteLogObject(2, 2, response);
        return PublishLogonFailure(kNoProduct, response, ResultNumbers::All);
    }
    store_.SetInt("SetFNOProductEnable", 0);
    if (switches.AnyDerivative()) {
        store_.SetInt("SetFNOProductEnable", 1);
    }
    return SendSystemParamRequest();
}

void LoginGateHandler::ApplyProductMap(uint16_t productMap) {
    const ProductMapOutcome outcome = DecodeProductMap(productMap);
    {
        const std::lock_guard lock(mutex_);
        switches_ = outcome.switches;
    }
    for (const SegmentSetting& setting : outcome.settings) {
        store_.SetInt(std::string(setting.setter).c_str(), setting.value);
    }
}

void LoginGateHandler::ApplyRoleFile(const std::string& localFile) {
    uint16_t roleMap = 0;
    {
        const std::lock_guard lock(mutex_);
        roleMap = roleMap_;
    }
    const RoleFileOutcome outcome = ReadRoleFile(platform::MapPath(localFile), roleMap);
    if (outcome.userRole) {
        store_.SetInt("SetUserRole", 1);
        PublishInt("UIROLEMAP", 0);
    }
    if (outcome.alertDownload) {
        PublishInt("ALERTDLD", 0);
    }
}

int32_t LoginGateHandler::HandleChangePasswordResponse(common::ConstBytes body) {
    common::TLogonResponse response;
    if (!UnpackBody(body, response)) {
        ReportInvalidReply("CHGPWDP");
        return 0;
    }
    {
        const std::lock_guard lock(mutex_);
        lastResponse_ = response;
    }
    WriteLogObject(2, 2, response);
    return PublishResult("UICHPWDP", 0, response, ResultNumbers::Status, ResultStrings::Null);
}

int32_t LoginGateHandler::HandleUserStatus(common::ConstBytes body) {
    common::TUserStatNotification notice;
    if (!UnpackBody(body, notice)) {
        LogError("USRSTANO: the notice does not unpack; dropped");
        return 0;
    }
    const std::string code(notice.GetUserCode());
    Logf("Usercode %s, lCurUserStat %d, lOldUserStat %d ", code.c_str(), notice.GetCurrUserStat(),
         notice.GetOldUserStat());
    WriteLogObject(2, 2, notice);
    const platform::Bstr wide = common::CharToWide(code);
    records::UserStatusRec rec{};
    rec.CurrUserStat = notice.GetCurrUserStat();
    rec.OldUserStat = notice.GetOldUserStat();
    rec.UserCode = wide.get();
    const int32_t result = SendMsg("USRSTANP", &rec, sizeof rec);
    common::NotifyClientWindow(0);
    return result;
}

int32_t LoginGateHandler::HandleLogoffResponse(common::ConstBytes body, int32_t responseCode,
                                               std::string_view reason) {
    common::TLogonResponse response;
    if (!UnpackBody(body, response)) {
        // The session has ended all the same.
        LogError(std::string(reason == "FLogoff" ? "FRLOGFNO" : "LOGOFFP") +
                 ": the reply does not unpack");
        response = common::TLogonResponse();
        response.SetLogUserStatus(0);
    }
    const int32_t code = reason == "FLogoff" ? kForcedLogoff : responseCode;
    return PublishResult("UILOGOFP", code, response, ResultNumbers::Status, ResultStrings::Space);
}

int32_t LoginGateHandler::ReportApplicationError() {
    // Raised off the GUI thread: the platform queues an OK-only box and returns at once.
    platform::MessageBox(0, " Application Error 202 ", "Error", platform::MB_OK);
    SetLoginStatus(0);
    chainRunning_ = false;
    common::TLogonResponse none;
    none.SetLogUserStatus(2);
    WriteLog(2, 1, "Application Error Sent to UI");
    PublishResult("UILOGOFP", 0, none, ResultNumbers::Status, ResultStrings::Empty);
    return 0;
}

int32_t LoginGateHandler::ReportConnectionLost() {
    if (!LoggingOn()) {
        return 0;
    }
    SetLoginStatus(0);
    chainRunning_ = false;
    SendUserMessage(" Please Restart the application !!!", 4);
    Log("------------ Connection Disconnected while logon ---------------------------   ");
    PublishInt("UIDISCON", 0);
    common::NotifyClientWindow(0);
    return 0;
}

int32_t LoginGateHandler::DeliverUserName(const Reply& reply) {
    common::TUsernameDetRes answer;
    const bool refused = reply.responseCode != 0;
    const bool unpacked = !refused && UnpackBody(reply.body, answer);
    bool awaited = false;
    {
        // Only the answer to the query that waits is taken, and once; a refusal ends the wait
        // too, a reply that does not unpack does not.
        const std::lock_guard lock(mutex_);
        awaited = pendingUserCode_.has_value() &&
                  (!unpacked || *pendingUserCode_ == answer.GetUserCode());
        if (awaited && (refused || unpacked)) {
            pendingUserCode_.reset();
        }
    }
    if (!common::TakeAwaitedReply("LoginGate", "USERNAMP", awaited) || refused) {
        return 0;
    }
    if (!unpacked) {
        LogError("USERNAMP: the reply does not unpack; dropped");
        return 0;
    }
    const platform::Bstr code = common::CharToWide(answer.GetUserCode());
    const platform::Bstr account = common::CharToWide(answer.GetAccountcode());
    const platform::Bstr name = common::CharToWide(answer.GetUserName());
    const records::NameResultRec rec{code.get(), account.get(), name.get()};
    const int32_t result = SendMsg("UIUSRRESP", &rec, sizeof rec);
    common::NotifyClientWindow(0);
    return result;
}

int32_t LoginGateHandler::DeliverMarginGroups(common::ConstBytes body) {
    common::TMarginGrpContainer groups;
    if (!UnpackBody(body, groups)) {
        LogError("MRNGPRP: the margin groups do not unpack");
        return -1;
    }
    Logf("Number of Margin Group--> %d", groups.GetNoMrgnGrpRec());
    for (size_t g = 0; g < groups.EntryCount(); ++g) {
        const common::TMrgnGrpsRec& group = *groups.GetEntry(static_cast<int16_t>(g));
        const std::string name(group.GetMrgnGroupName());
        const platform::Bstr wideName = common::CharToWide(name);
        for (size_t p = 0; p < group.EntryCount(); ++p) {
            const common::TExchngPrdContainer& pair = *group.GetEntry(static_cast<int16_t>(p));
            const std::string exchange(pair.GetExchangeID());
            records::MarginGroupRec rec{};
            rec.MarginGroupNo = group.GetMrgnGrpNo();
            rec.ProductId = pair.GetProductID();
            rec.Exchange = common::ExDestinationFromCode3(exchange);
            rec.MarginGroupName = wideName.get();
            Logf("Margin Group No %ld, Margin Group -->%s  product %ld  Exchange %s",
                 static_cast<long>(rec.MarginGroupNo), name.c_str(),
                 static_cast<long>(rec.ProductId), exchange.c_str());
            SendMsg("MRGGRP", &rec, sizeof rec);
            common::NotifyClientWindow(0);
            // Equity and F&O groups are announced for their pair too.
            const int32_t product = rec.ProductId;
            if (product == 2 || product == 5 || product == 1 || product == 0) {
                rec.ProductId = product == 2 ? 5 : product == 5 ? 2 : product;
                Logf("Margin Group__No %ld, Margin Group -->%s  product %ld  Exchange %s",
                     static_cast<long>(rec.MarginGroupNo), name.c_str(),
                     static_cast<long>(rec.ProductId), exchange.c_str());
                SendMsg("MRGGRP", &rec, sizeof rec);
                common::NotifyClientWindow(0);
            }
        }
    }
    return 0;
}

}  // namespace pelk::logingate
