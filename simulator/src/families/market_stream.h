#pragma once
// The streaming side of the market-data family: the instruments a streaming client asked for
// (price requests of type 7 on the stream, removed by type 8) and the pushes of their prices as
// "PRICQRYP" business messages on the stream, each record with its tick count after the symbol.
//
// A push round sends the watched instruments whose price changed since the last round (every
// one when asked), in blocks of at most 6144 bytes. A thread makes a round every period once an
// instrument is watched; a period of 0 stops it.

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pelk/broadcast/price.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

// An instrument as a price request names it: the symbol and the exchange index.
using StreamKey = std::pair<std::string, int32_t>;

class PriceStreamPush {
public:
    explicit PriceStreamPush(Simulator& simulator);
    ~PriceStreamPush();
    PriceStreamPush(const PriceStreamPush&) = delete;
    PriceStreamPush& operator=(const PriceStreamPush&) = delete;

    // A stream request's instruments; the reply fields of later pushes come from the request.
    void Add(const std::vector<StreamKey>& keys, std::span<const uint8_t> request);
    void Remove(const std::vector<StreamKey>& keys);
    std::set<StreamKey> Watched() const;

    // One round; the number of records sent.
    size_t Push(bool all);
    // A body marked compressed that does not inflate.
    void SendCorrupt();
    void SetPeriod(std::chrono::milliseconds period);
    void Stop();

    // The price records of the instruments, in the stream's form, each with its tick count (the
    // instrument's trades so far) and today's date as its last change.
    static std::vector<broadcast::TPriceRec> Records(Simulator& simulator,
                                                     const std::set<StreamKey>& keys,
                                                     std::map<StreamKey, int64_t>* versions);

private:
    void StartLocked();

    Simulator& simulator_;
    mutable std::mutex mutex_;
    std::set<StreamKey> watched_;
    std::map<StreamKey, int64_t> pushed_;  // the version of each instrument last pushed
    ReplyFields fields_;
    std::chrono::milliseconds period_{1000};
    std::jthread thread_;  // last: stopped before the rest goes
};

}  // namespace pelk::sim
