#pragma once
// The state and the work of TickReplay behind its topic callbacks and its timer: books,
// component flags, the processing of recovery responses with their sequence checks, and the
// requests it sends. Every method runs under the component lock; what it publishes goes to the
// outbox.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "books.h"
#include "context.h"
#include "pelk/broadcast/recovery.h"

namespace pelk::tickreplay {

class Engine {
public:
    // createTimer starts the one-second timer and gives its handle; 0 when it cannot be created.
    Engine(const Settings& settings, const Logger& log, Outbox& outbox,
           std::function<uint64_t()> createTimer);

    // Initialise: the collection with the user id copied once, polling mode as given.
    void CreateCollection(bool pollingMode, std::string userId);
    bool HasCollection() const { return collection_ != nullptr; }
    OtherMarketCollection* collection() { return collection_.get(); }

    void OnRecoveryRequest(int32_t subject);
    // A recovery response as delivered on "RECREP", "MCRECREP" or "ODDTCKP".
    void OnResponse(broadcast::ConstBytes response, int32_t swapDecider, const char* road);
    void OnBookRemove(int32_t subject);
    void OnApplicationError();
    void OnLogoff();
    void OnStopLogoff();
    // A log-on answer: a new session, which no log-off of the last one may hold.
    void OnLogon();
    void OnTimer();

    bool LogoffPending() const { return logoffPending_; }
    bool TickerTimerEnabled() const { return tickerTimerEnabled_; }
    bool TimerExists() const { return timer_ != 0; }

private:
    struct Replay {
        MismatchEntry entry;
        int32_t swapDecider = 0;
    };

    // One response; a queued response to replay next when its completion pops one.
    std::optional<Replay> ProcessRecoveryResponse(broadcast::ConstBytes response,
                                                  int32_t swapDecider);
    void ProcessTickerResponse(const broadcast::TOddLotRecoveryResponse& r);
    std::optional<Replay> ProcessOddLotObjectise(broadcast::ConstBytes response,
                                                 const broadcast::TOddLotRecoveryResponse& r);
    void SendStreamingRequest(int32_t subject);
    void InitStreaming(int32_t subject);
    void ProcessRequest(int32_t subject);
    void EnableTickerTimer();
    void DisableTickerTimer();

    const Settings& settings_;
    const Logger& log_;
    Outbox& outbox_;
    std::function<uint64_t()> createTimer_;
    std::unique_ptr<OtherMarketCollection> collection_;
    int32_t sypDate_ = 0;
    bool tickerTimerEnabled_ = false;
    uint64_t timer_ = 0;
    bool logoffPending_ = false;
    broadcast::TStreamRecoveryRequest streamRequest_;
};

}  // namespace pelk::tickreplay
