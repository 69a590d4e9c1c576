// The request intake with its pending-request throttle, the two framing roads, the transport
// topic rules and the timed path.

#include <string.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "gate.h"
#include "pelk/platform/msgbox.h"
#include "pelk/records/link.h"

namespace pelk::requestgate {
namespace {

constexpr std::array<std::string_view, 4> kOrderAddCodes = {"DRORADRQ", "EQORADRQ", "CMORADRQ",
                                                            "CUORADRQ"};
constexpr std::array<std::string_view, 5> kLargeRoadCodes = {"MFCKREQ", "MFORDQ", "DTLQRYRQ",
                                                             "IPOORDQ", "IPOQRYRQ"};
constexpr std::array<std::string_view, 3> kUngatedTimedCodes = {"PRICQRYQ", "NOTIFREQ", "IDXNEWSQ"};

std::string WithNumber(std::string_view prefix, long long value, std::string_view suffix = "]") {
    return std::string(prefix) + std::to_string(value) + std::string(suffix);
}

void PutLength(uint8_t* block, int32_t length) {
    std::memcpy(block, &length, sizeof length);
}

// Clears a frame that held a password once it is sent or refused. explicit_bzero, because the
// compiler may drop a plain fill of a buffer that is never read again.
class WipeOnExit {
public:
    WipeOnExit(common::MutableBytes bytes, bool wanted) : bytes_(wanted ? bytes : bytes.first(0)) {}
    ~WipeOnExit() { explicit_bzero(bytes_.data(), bytes_.size()); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    common::MutableBytes bytes_;
};

}  // namespace

void RequestGateHandler::OnRequest(common::ConstBytes block) {
    if (block.size() < kBodyOffset) {
        LogError("PELKRETQ: short record " + std::to_string(block.size()) + " < 24");
        return;
    }
    const std::string code = BlockCode(block);
    const bool sysInfo = code == "SYSINFOQ";
    const int16_t newThreshold = sysInfo ? store_.IndicatorCount() : int16_t{0};

    bool counted = false;
    bool allowed = false;
    bool duplicatePriceQuery = false;
    int32_t threshold = 0;
    int32_t pending = 0;
    {
        const std::lock_guard lock(mutex_);
        GateState& s = state_;
        if (sysInfo) {
            s.indicatorThreshold = newThreshold;
        }
        threshold = s.indicatorThreshold;
        counted = code != "LOGONQ" && code != "SYSPRMRQ" && !sysInfo &&
                  !s.indicatorExemptCodes.contains(code) && threshold != 0 &&
                  s.instrumentationIniLoaded;
        if (code == "LOGOFFQ") {
            s.pendingCount = 0;
        }
        // A request is counted only once it is let through; a refusal leaves the count alone.
        pending = s.pendingCount + (counted ? 1 : 0);
        allowed = threshold == 0 || pending <= threshold;
        s.sendAllowed = allowed;
        if (allowed && code == "PRICQRYQ") {
            duplicatePriceQuery = s.priceQueryPending;
            s.priceQueryPending = true;
        }
        if (allowed && counted && !duplicatePriceQuery) {
            s.pendingCount = pending;
        }
    }
    if (sysInfo) {
        Log(WithNumber("Threshold Indicator Count -->[", threshold));
    }
    if (counted && !duplicatePriceQuery && Logs(2)) {
        Log(WithNumber("In Request Indicator Count -->[", pending));
    }
    if (!allowed) {
        Log("sendflg-->False");
        platform::MessageBox(0, store_.AppMsgTypeDetail(code) + " Not Sent", "Kvo",
                             platform::MB_OK | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2);
        EnableButtons();
        if (code == "IPOQRYRQ") {
            // FundBooks ends the book that waits for the refused question.
            const int32_t zero = 0;
            Publish("IPORESCON", &zero, sizeof zero);
        }
        NotifyClient(0);
        Log(WithNumber("In Request Transaction Pending Indicator Count -->[", pending));
        return;
    }
    if (code == "PRICQRYQ") {
        if (duplicatePriceQuery) {
            return;
        }
        EnablePriceQueryTimer();
        Log("Dump Find out RequestGate -- in Request");
        Log("Enabling PriceQry Timer in RequestGate -- in Request");
        ProcessRequest(block, code, Road::Large, counted);
        Log("Coming out RequestGate -- in Request");
        return;
    }
    ProcessRequest(block, code, OneOf(kLargeRoadCodes, code) ? Road::Large : Road::Small, counted);
}

void RequestGateHandler::ProcessRequest(common::ConstBytes block, const std::string& code,
                                        Road road, bool counted) {
    const bool large = road == Road::Large;
    if (large) {
        Log("ValidateReq Initially RequestGate 1.. ");
        int64_t logons = 0;
        {
            const std::lock_guard lock(mutex_);
            logons = state_.logonFramed;
        }
        Log(WithNumber("ValidateReq Initially RequestGate 3..", logons, ""));
        Log("ValidateReq Initially RequestGate.. " + code);
    }
    if (code == "SUBSCRIB") {
        Log(large ? "<-- Inside Subscribe ProcessReqest6k -->"
                  : "<-- Inside Subscribe ProcessReqest -->");
    }
    if (!large && OneOf(kOrderAddCodes, code)) {
        const std::lock_guard lock(mutex_);
        state_.lastOrderTag.fill('\0');
        const common::ConstBytes body = block.subspan(kBodyOffset);
        std::copy_n(body.begin(), std::min(body.size(), state_.lastOrderTag.size()),
                    state_.lastOrderTag.begin());
    }
    if (Logs(2)) {
        Log("ValidateReq in RequestGate.. " + code);
    }
    if (!large && code == "LOGONQ") {
        const std::lock_guard lock(mutex_);
        state_.sessionContext.clear();
        ++state_.logonFramed;
    }

    // The outgoing block: F, then the frame (on the small road all 1024 bytes travel behind F
    // in the buffer, the tail zero; the bus copies F + 4 of them).
    std::array<uint8_t, kBlockLengthBytes + kLargeFrameRoom> out;
    const WipeOnExit wipe(out, CarriesPassword(code));
    const size_t room = large ? kLargeFrameRoom : kFrameRoom;
    const FrameResult frame =
        FrameRequest(block, large ? FramePath::Large : FramePath::Small, Identity(),
                     common::MutableBytes(out).subspan(kBlockLengthBytes, room));
    if (!frame.ok()) {
        RefuseUnframed(code, frame.failure, counted);
        return;
    }

    TopicChoice choice;
    {
        const std::lock_guard lock(mutex_);
        GateState& s = state_;
        choice =
            ChooseTopic(large ? FramePath::Large : FramePath::Small, code,
                        s.nonPersistentCodes.contains(code), s.instrumentedCodes.contains(code));
        if (choice.nonPersistent) {
            s.sendAllowed = true;
        }
        if (code == "LOGONQ") {
            s.sessionContext.clear();
        }
        s.lastRequestCode = code;
    }
    if (!large && code == "SYSINFOQ") {
        const std::array<uint8_t, records::kSysInfoNoticeLength> zeros{};
        Publish("NSYSINFOQ", zeros.data(), static_cast<int32_t>(zeros.size()));
    }
    PutLength(out.data(), frame.length);
    Log(code);
    Publish(choice.topic, out.data(), frame.length + static_cast<int32_t>(kBlockLengthBytes));
}

void RequestGateHandler::ReleaseCount(bool counted) {
    if (counted) {
        const std::lock_guard lock(mutex_);
        --state_.pendingCount;
    }
}

void RequestGateHandler::RefuseUnframed(const std::string& code, FrameFailure failure,
                                        bool counted) {
    ReleaseCount(counted);
    if (code == "PRICQRYQ") {
        {
            const std::lock_guard lock(mutex_);
            state_.priceQueryPending = false;
        }
        DisablePriceQueryTimer();
    }
    if (failure == FrameFailure::Compression) {
        Log("Logon compression Error !!");
        if (code == "LOGONQ") {
            // The log-on window would otherwise wait for an answer that never comes.
            records::AppErrorRec error{};
            error.ErrorCode = 202;
            std::memcpy(error.MessageCode, "LOGONQ", 6);
            Publish("APPLERR", &error, sizeof error);
        }
        return;
    }
    LogError(code + ": the request does not fit its frame; not sent");
    EnableButtons();
    NotifyClient(0);
}

void RequestGateHandler::OnTimedRequest(common::ConstBytes block) {
    if (block.size() < kBodyOffset) {
        LogError("PELKTMRETQ: short record " + std::to_string(block.size()) + " < 24");
        return;
    }
    const std::string code = BlockCode(block);
    const bool gated = !OneOf(kUngatedTimedCodes, code);
    if (gated) {
        const std::lock_guard lock(mutex_);
        if (state_.timedRequestOutstanding) {
            return;
        }
        state_.timedRequestOutstanding = true;
    }
    std::array<uint8_t, kBlockLengthBytes + kFrameRoom> out;
    const FrameResult frame = FrameRequest(block, FramePath::Small, Identity(),
                                           common::MutableBytes(out).subspan(kBlockLengthBytes));
    bool sendAllowed = false;
    bool stopped = false;
    {
        const std::lock_guard lock(mutex_);
        if (!frame.ok() && gated) {
            state_.timedRequestOutstanding = false;
        }
        sendAllowed = state_.sendAllowed;
        stopped = state_.notifyStopped;
    }
    if (!frame.ok()) {
        LogError(code + ": the timed request does not fit its frame; not sent");
        return;
    }
    PutLength(out.data(), frame.length);
    if (!sendAllowed) {
        Log("Request not Send .... DisCared in RequestGate.. " + code);
        EnableButtons();
        NotifyClient(7001);
        return;
    }
    if (stopped) {
        return;
    }
    if (code == "NOTIFREQ") {
        Log("Enabling Notification Timer in RequestGate -- in Request ");
    }
    Publish("NPNOTMSG", out.data(), frame.length + static_cast<int32_t>(kBlockLengthBytes));
}

}  // namespace pelk::requestgate
