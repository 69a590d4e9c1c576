// The error topics of the link, channel loss, and the price-query timer: a price query without
// a successful answer in time is taken as a lost channel and a reconnection is asked for.

#include <chrono>
#include <cstring>
#include <thread>

#include "gate.h"
#include "pelk/common/strings.h"
#include "pelk/platform/msgbox.h"
#include "pelk/records/link.h"

namespace pelk::requestgate {
namespace {

constexpr int32_t kApplicationError = 202;
constexpr int32_t kInteractiveLost = -1000;
constexpr int32_t kBroadcastLost = -2000;

// A status record with the response code and description, the other strings null.
struct DescribedStatus {
    DescribedStatus(int32_t code, std::string_view text) : description(common::CharToWide(text)) {
        rec.ResponseCode = code;
        rec.Description = description.get();
    }
    records::RequestStatusRec rec{};
    platform::Bstr description;
};

}  // namespace

void RequestGateHandler::OnErrorTopic(std::string_view topic, common::ConstBytes data) {
    if (topic == "SUBAPPERR") {
        platform::MessageBox(0, "Inialise Application Error !", "Error", platform::MB_OK);
    } else if (topic == "INITTUXERR" || topic == "SUBTUXERR") {
        platform::MessageBox(0, "MiddleWare Error !", "Error", platform::MB_OK);
    } else if (topic == "REQAPPERR") {
        const std::lock_guard lock(mutex_);
        state_.timedRequestOutstanding = false;
    } else if (topic == "REQTUXERR") {
        ReportLinkError(0);
    } else if (topic == "MIDWARERR") {
        int32_t value = 0;
        if (data.size() < sizeof value) {
            LogError("MIDWARERR: short record " + std::to_string(data.size()) + " < 4");
            return;
        }
        std::memcpy(&value, data.data(), sizeof value);
        ReportLinkError(value);
        DisablePriceQueryTimer();
        const std::lock_guard lock(mutex_);
        state_.priceQueryPending = false;
    } else if (topic == "APPLERR") {
        Log("APPLERROR in RequestGate");
        int32_t pending = 0;
        bool priceQuery = false;
        {
            const std::lock_guard lock(mutex_);
            pending = --state_.pendingCount;
            priceQuery = state_.priceQueryPending;
        }
        Log("In ReqAppErrorCallBack Indicator Count -->[" + std::to_string(pending) +
            "] priceqry request flag--> " + std::to_string(priceQuery ? 1 : 0));
        DisablePriceQueryTimer();
        const std::lock_guard lock(mutex_);
        state_.priceQueryPending = false;
    }
    // INITAPPERR, MFILEUPDATE and AFFILEDWLD change nothing.
}

void RequestGateHandler::ReportLinkError(int32_t value) {
    std::string lastCode;
    {
        const std::lock_guard lock(mutex_);
        state_.timedRequestOutstanding = false;
        lastCode = state_.lastRequestCode;
    }
    if (value == 0) {
        const DescribedStatus status(kApplicationError, " Application Error ! ");
        Publish("UIREQUEST", &status.rec, sizeof status.rec);
        records::AppErrorRec error{};
        error.ErrorCode = kApplicationError;
        common::CopyText(error.MessageCode, sizeof error.MessageCode, lastCode);
        Log("In Tux Error");
        Publish("APPLERR", &error, sizeof error);
        EnableButtons();
        return;
    }
    const char priceFlag = store_.PriceQryFlag();
    const char queryType = store_.Querytype();
    std::string_view text = " Channel Disconnected - Please Reconnect";
    if (value == kInteractiveLost) {
        text = " Interactive Channel Disconnected - Please Reconnect";
    } else if (value == kBroadcastLost) {
        if (priceFlag == 'S' && queryType != 'N') {
            return;
        }
        text = " Broadcast Channel Disconnected- Please Reconnect";
    }
    {
        const std::lock_guard lock(mutex_);
        state_.pendingCount = 0;
    }
    Log("Channel Disconnect, reset Threshold Value to 0");
    const DescribedStatus status(value, text);
    Publish("UIREQUEST", &status.rec, sizeof status.rec);
    if (value == kInteractiveLost && priceFlag == 'S') {
        const int32_t zero = 0;
        Publish("IDXTMRSTP", &zero, sizeof zero);
    }
    EnableButtons();
}

void RequestGateHandler::EnablePriceQueryTimer() {
    if (store_.PriceQryFlag() != 'Y') {
        return;
    }
    bool failed = false;
    {
        const std::lock_guard lock(mutex_);
        GateState& s = state_;
        if (s.priceQueryTimer != 0) {
            return;
        }
        const uint64_t epoch = ++s.priceQueryTimerEpoch;
        const auto due = static_cast<uint32_t>(std::max(0, s.priceQueryTimeoutMs));
        // A callback that falls due at once waits for the mutex, so it sees the handle stored.
        s.priceQueryTimer = platform::CreateTimerQueueTimer(
            nullptr, [this, epoch] { OnPriceQueryTimeout(epoch); }, due, 0);
        failed = s.priceQueryTimer == 0;
    }
    if (failed) {
        Log("CreateTimerQueueTimer failed in RequestGate for PriceQry Timer");
    }
    Log("Enable PriceQry Timer in RequestGate");
}

void RequestGateHandler::DisablePriceQueryTimer() {
    {
        const std::lock_guard lock(mutex_);
        if (state_.priceQueryTimer == 0) {
            return;
        }
        // A timeout already running finishes on its own; it finds its epoch gone.
        platform::DeleteTimerQueueTimer(nullptr, state_.priceQueryTimer, platform::Wait::No);
        state_.priceQueryTimer = 0;
        ++state_.priceQueryTimerEpoch;
    }
    Log("Disable PriceQry Timer in RequestGate ");
}

void RequestGateHandler::OnPriceQueryTimeout(uint64_t epoch) {
    {
        const std::lock_guard lock(mutex_);
        GateState& s = state_;
        // The answer came, or the timer was replaced, while this callback was on its way.
        if (s.priceQueryTimer == 0 || s.priceQueryTimerEpoch != epoch) {
            return;
        }
        platform::DeleteTimerQueueTimer(nullptr, s.priceQueryTimer, platform::Wait::No);
        s.priceQueryTimer = 0;
        ++s.priceQueryTimerEpoch;
        s.priceQueryPending = false;
    }
    Log("Disable PriceQry Timer in RequestGate ");
    Log("Channel Disconnected.. Reconnecting Again");
    const int32_t reconnect = 2;
    Publish("RECONN", &reconnect, sizeof reconnect);
    EnableButtons();
    NotifyClient(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
}

}  // namespace pelk::requestgate
