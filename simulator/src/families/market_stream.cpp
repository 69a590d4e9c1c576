/*
 * Sends the prices of watched instruments over the stream, repeating only those that changed. Add
 * and Remove edit the watch list, and a worker thread calls Push once per period. Push copies the
 * list under mutex_, reads the market without it, then takes it again to drop records whose
 * version equals the one last pushed. Blocks splits what is left into bodies, each sent as one
 * message. The worker itself takes mutex_, so the thread must be joined without holding it.
 */
#include "market_stream.h"

#include <condition_variable>

#include "pelk/sim/broadcast_feed.h"

namespace pelk::sim {
namespace {

namespace bc = pelk::broadcast;

constexpr size_t kBlock = 6144;
constexpr size_t kBlockHead = 3;  // the count and the end mark

// What changes when an instrument trades or an index moves.
int64_t VersionOf(const InstrumentState& s) {
    // A fingerprint that is only compared for equality. Two trades, time 1 and price 5 give (2 <<
    // 32) ^ 256 ^ 5 = 8589934853; a change of price alone to 6 already gives another number.
    return (static_cast<int64_t>(s.totalTrades) << 32) ^ (static_cast<int64_t>(s.lastTime) << 8) ^
           s.lastPrice;
}

// The records in blocks that fit a reply body, each block complete in itself.
std::vector<std::vector<uint8_t>> Blocks(const std::vector<bc::TPriceRec>& records) {
    std::vector<std::vector<uint8_t>> out;
    bc::TPriceInfo info;
    info.SetForm(bc::kStreamReplyForm);
    size_t size = kBlockHead;
    const auto flush = [&] {
        // Makes the final flush harmless when there is nothing to send: no records give no blocks.
        if (info.RecordCount() == 0) {
            return;
        }
        info.SetNoOfStocks(static_cast<int16_t>(info.RecordCount()));
        info.SetEndOfBlock('Y');
        std::vector<uint8_t> body(kBlock);
        const int n = info.PackInPlace(body);
        body.resize(static_cast<size_t>(std::max(n, 0)));
        out.push_back(std::move(body));
        info.ClearPriceRecs();
        size = kBlockHead;
    };
    for (const bc::TPriceRec& r : records) {
        // The form is set before PackedSize is asked, so the size counted is that of the form
        // actually packed.
        bc::TPriceRec copy = r;
        copy.form = bc::kStreamReplyForm;
        // The open block is closed before the record that would overflow it is added. With
        // 100-byte records, 61 bring the size to 6103; the 62nd would make 6203, so it starts the
        // next block.
        if (size + copy.PackedSize() > kBlock) {
            flush();
        }
        size += copy.PackedSize();
        info.AddPriceRec(copy);
    }
    flush();
    return out;
}

}  // namespace

PriceStreamPush::PriceStreamPush(Simulator& simulator) : simulator_(simulator) {}

PriceStreamPush::~PriceStreamPush() {
    Stop();
}

std::vector<bc::TPriceRec> PriceStreamPush::Records(Simulator& simulator,
                                                    const std::set<StreamKey>& keys,
                                                    std::map<StreamKey, int64_t>* versions) {
    const auto feed = BroadcastFeedOf(simulator);
    if (!feed || keys.empty()) {
        return {};
    }
    std::map<StreamKey, int32_t> ticks;
    // The filter does two jobs: it selects the watched instruments and notes their trade counts
    // and versions on the way, as the records that come back are completed from those notes. A
    // caller that needs no versions passes null.
    auto records = feed->Snapshot([&](const InstrumentState& s) {
        const StreamKey key{s.symbol, s.exchange};
        if (keys.count(key) == 0) {
            return false;
        }
        ticks[key] = s.totalTrades;
        if (versions != nullptr) {
            (*versions)[key] = VersionOf(s);
        }
        return true;
    });
    const int32_t today = simulator.Date();
    for (bc::TPriceRec& r : records) {
        r.form = bc::kStreamReplyForm;
        r.TickCount = ticks[StreamKey{std::string(r.GetSymbol()), r.m_ExchangeID}];
        r.SetLastModifiedDate(today);
    }
    return records;
}

// The newest request's reply fields replace the earlier ones for all later pushes, not just for
// its own instruments. Repeated keys are watched once.
void PriceStreamPush::Add(const std::vector<StreamKey>& keys, std::span<const uint8_t> request) {
    const std::lock_guard lock(mutex_);
    fields_ = ReplyTo(request, "PRICQRYP");
    fields_.sessionContext = SessionContextOf(request);
    for (const StreamKey& k : keys) {
        watched_.insert(k);
    }
    if (!watched_.empty()) {
        StartLocked();
    }
}

// Forgetting the pushed version as well means that an instrument added again is sent in the next
// round, even if its price has not moved. The thread keeps running on an empty list, and its
// rounds then send nothing.
void PriceStreamPush::Remove(const std::vector<StreamKey>& keys) {
    const std::lock_guard lock(mutex_);
    for (const StreamKey& k : keys) {
        watched_.erase(k);
        pushed_.erase(k);
    }
}

std::set<StreamKey> PriceStreamPush::Watched() const {
    const std::lock_guard lock(mutex_);
    return watched_;
}

size_t PriceStreamPush::Push(bool all) {
    std::set<StreamKey> keys;
    ReplyFields fields;
    {
        const std::lock_guard lock(mutex_);
        keys = watched_;
        fields = fields_;
    }
    std::map<StreamKey, int64_t> versions;
    std::vector<bc::TPriceRec> records = Records(simulator_, keys, &versions);
    {
        const std::lock_guard lock(mutex_);
        std::erase_if(records, [&](const bc::TPriceRec& r) {
            const StreamKey key{std::string(r.GetSymbol()), r.m_ExchangeID};
            const auto last = pushed_.find(key);
            const bool unchanged = last != pushed_.end() && last->second == versions[key];
            return !all && unchanged;
        });
        for (const bc::TPriceRec& r : records) {
            const StreamKey key{std::string(r.GetSymbol()), r.m_ExchangeID};
            // An instrument may be removed while the snapshot is taken without the lock. Its
            // record still goes out, but no version is kept, or adding it again would find it
            // unchanged.
            if (watched_.count(key) != 0) {
                pushed_[key] = versions[key];
            }
        }
    }
    if (records.empty()) {
        return 0;
    }
    fields.date = simulator_.Date();
    fields.time = simulator_.Time();
    std::vector<std::vector<uint8_t>> messages;
    for (const auto& body : Blocks(records)) {
        messages.push_back(BuildMessage(fields, body));
    }
    simulator_.StreamSend(messages, false);
    return records.size();
}

void PriceStreamPush::SendCorrupt() {
    // A zlib head followed by bytes that are no deflate data.
    static constexpr uint8_t kBody[] = {0x78, 0x9C, 0xFF, 0xFF, 0x00, 0x13, 0x37, 0x42, 0x42};
    simulator_.StreamSendBody(kBody, true);
}

void PriceStreamPush::SetPeriod(std::chrono::milliseconds period) {
    {
        const std::lock_guard lock(mutex_);
        period_ = period;
        // A running thread is left alone and picks up the new period after its current wait. With
        // nothing watched the period is just stored, and the next Add starts the thread.
        if (period.count() > 0 && !watched_.empty()) {
            StartLocked();
            return;
        }
    }
    // Outside the block above because Stop locks mutex_ itself, and a std::mutex can't be locked
    // twice by one thread.
    if (period.count() <= 0) {
        Stop();
    }
}

void PriceStreamPush::Stop() {
    std::jthread thread;
    {
        const std::lock_guard lock(mutex_);
        // The handle is taken out under the lock and joined after it is released, since the worker
        // may be waiting for mutex_ to finish its round. A second call finds an empty handle and
        // does nothing.
        thread = std::move(thread_);
    }
    if (thread.joinable()) {
        thread.request_stop();
        thread.join();
    }
}

// The caller holds mutex_. The new thread's first step is to lock it, so it waits until the caller
// is done.
void PriceStreamPush::StartLocked() {
    if (thread_.joinable() || period_.count() <= 0) {
        return;
    }
    thread_ = std::jthread([this](std::stop_token stop) {
        std::mutex waitMutex;
        std::condition_variable_any wake;
        while (!stop.stop_requested()) {
            std::chrono::milliseconds period;
            {
                const std::lock_guard lock(mutex_);
                period = period_;
            }
            std::unique_lock wait(waitMutex);
            // The predicate is always false, so a spurious wake goes back to waiting; just a stop
            // request or the end of the period gets past this line.
            wake.wait_for(wait, stop, period, [] { return false; });
            if (stop.stop_requested()) {
                return;
            }
            wait.unlock();
            Push(false);
        }
    });
}

}  // namespace pelk::sim
