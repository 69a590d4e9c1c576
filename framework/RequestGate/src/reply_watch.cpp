// The reply watch: every reply's application header brings the gate's state up to date (session
// context, pending count, flags, system information, log-off) and turns outcomes into request
// status records for the main program.

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "gate.h"
#include "pelk/common/app_header.h"
#include "pelk/common/server_codes.h"
#include "pelk/common/strings.h"
#include "pelk/records/link.h"

namespace pelk::requestgate {
namespace {

constexpr std::array<std::string_view, 4> kNoStopNotifyCodes = {"ORBDLDRQ", "TRDDLDRQ", "PRNEWDRQ",
                                                                "ALTDLDRQ"};

// Ten seconds per reconnection attempt the server names, held to what the 32-bit timeout holds
// (the count is the server's, and any count past 214,748 would overflow).
int32_t PriceQueryTimeoutMs(int32_t attempts) {
    constexpr int64_t kPerAttemptMs = 10000;
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{attempts} * kPerAttemptMs,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A request status record and the strings it refers to, released together.
struct StatusRecord {
    records::RequestStatusRec rec{};
    platform::Bstr errorText;
    platform::Bstr messageCode;
    platform::Bstr description;
};

}  // namespace

void RequestGateHandler::OnSysInfo() {
    const std::string instrType = store_.InstrType();
    const int32_t attempts = store_.ReconnAttempts();
    const int32_t enabled = store_.IsInstrumentationEnable();
    const std::lock_guard lock(mutex_);
    GateState& s = state_;
    LoadNonPersistentCodes();
    s.instrumentType = instrType;
    s.priceQueryTimeoutMs = PriceQueryTimeoutMs(attempts);
    Log("PriceQueryDisconnectMilliseconds value [" + std::to_string(s.priceQueryTimeoutMs) + "]");
    if (enabled == 1) {
        s.instrumentationFlag = 'Y';
    } else if (enabled == 0) {
        s.instrumentationFlag = 'N';
    }
    Log(std::string("Instrumentation Flag--->[") + s.instrumentationFlag + "]");
    Log("Instrument Type[" + s.instrumentType + "]");
    if (s.instrumentationFlag == 'Y') {
        LoadCodeList("Instrumentation");
    }
    LoadCodeList("Indicator");
}

void RequestGateHandler::ProcessResponse(common::ConstBytes message) {
    if (message.size() < static_cast<size_t>(common::kAppHeaderBytes)) {
        LogError("RESMSG: short record " + std::to_string(message.size()) + " < 82");
        return;
    }
    common::TAPPHeader header;
    int offset = 0;
    header.Unpack(message, &offset);
    const std::string code(header.GetAppMsgType());
    // A code the servers never answer with is dropped by the reply router, which logs it; it
    // must not reach the user as a status line, nor move this gate's state.
    if (!common::IsServerCode(code, common::ServerRoad::Reply)) {
        return;
    }
    if (code == "SUBSCRIB") {
        Log("<-- ProcessResponse Subscribe  -->");
    }
    if (code == "SYSINFOP") {
        OnSysInfo();
    }
    const int32_t responseCode = header.GetResponseCode();
    if (code == "PRICQRYP" && responseCode == 0) {
        DisablePriceQueryTimer();
        Log(" Disabling PriceQry Timer in RequestGate..-- in Response ");
        const std::lock_guard lock(mutex_);
        state_.priceQueryPending = false;
    }

    const bool loggedOff = code == "LOGOFFP" && responseCode == 0;
    bool captured = false;
    bool counted = false;
    int32_t pending = 0;
    int32_t subscribes = 0;
    std::string context;
    std::array<char, 21> orderTag{};
    {
        const std::lock_guard lock(mutex_);
        GateState& s = state_;
        s.subscribeCount = code == "SUBSCRIB" ? s.subscribeCount + 1 : 0;
        subscribes = s.subscribeCount;
        s.timedRequestOutstanding = false;
        if (s.sessionContext.empty()) {
            s.sessionContext = header.GetSessionContext();
            context = s.sessionContext;
            captured = true;
        }
        counted = code != "LOGONP" && code != "SYSPRMRP" && code != "SYSINFOP" &&
                  !s.indicatorExemptCodes.contains(code) && s.indicatorThreshold != 0 &&
                  s.instrumentationIniLoaded;
        if (counted) {
            pending = --s.pendingCount;
        }
        if (loggedOff) {
            s.notifyStopped = true;
            s.sessionContext.clear();
        }
        orderTag = s.lastOrderTag;
    }
    if (captured) {
        store_.SetSessionContext(context);
    }
    if (code == "NOTIFREP") {
        Log("<--- Notification Received ---->");
    }
    if (counted && Logs(2)) {
        Log("In Response Indicator Count -->[" + std::to_string(pending) + "]");
    }
    if (loggedOff) {
        EnableButtons();
        NotifyClient(0);
        store_.SetSessionContext("");
        const std::array<uint8_t, records::kStopLogOffLength> zeros{};
        Publish("STOPLOGOFF", zeros.data(), static_cast<int32_t>(zeros.size()));
    }
    const common::ReplyTraits traits = common::ReplyTraitsOf(code);
    if (traits.silent) {
        return;
    }

    StatusRecord status;
    if (!traits.orderAnswer || responseCode != 0) {
        status.rec.ResponseCode = responseCode;
        status.errorText = common::CharToWide(store_.ErrorCode(responseCode));
        status.messageCode = common::CharToWide(code);
        status.description = common::CharToWide(store_.AppMsgTypeDetail(code));
        status.rec.ErrorText = status.errorText.get();
        status.rec.MessageCode = status.messageCode.get();
        status.rec.Description = status.description.get();
        Log(" <--  response code --- >[" + code + "] [" + std::to_string(responseCode) +
            "] subscribe count [" + std::to_string(subscribes) + "]");
        if (!traits.unreported) {
            // A status with code 0 (a download block, a query's answer) is no error.
            const bool refused = responseCode != 0;
            if (refused) {
                Log(" <-- Order Request Error response Before Send To UI--- >");
            }
            Publish("UIREQUEST", &status.rec, sizeof status.rec);
            if (refused) {
                Log(" <-- Order Request Error response After Send To UI---- >");
            }
        }
    }
    const std::string_view tag(orderTag.data(), strnlen(orderTag.data(), orderTag.size()));
    if (tag == "BulkOrder" && traits.bulkAnswer && responseCode != 0) {
        Log(" <-- Order Request Error response --- >");
        const int32_t zero = 0;
        Publish("ORDERRES", &zero, sizeof zero);
        NotifyClient(0);
    }
    if (code == "SUBSCRIB" && responseCode == 0) {
        {
            const std::lock_guard lock(mutex_);
            state_.notifyStopped = false;
        }
        Publish("SUBSCRRP", &status.rec, sizeof status.rec);
        Log("SUBSCRRP <-- SUBSCRIBE SENT FROM RequestGate response Appmsg type--- > " + code);
    }
    if (IsTrRequestCode(code) && !OneOf(kNoStopNotifyCodes, code)) {
        Publish("STOPNOTIFY", &status.rec, sizeof status.rec);
    }
}

}  // namespace pelk::requestgate
