#pragma once
// The block decoder of FeedReceiver: frames one broadcast block (header, length checks,
// inflation), drops recovery-header messages whose sequence number it has seen, relays odd-lot
// ticks to TickReplay on "MCRECREP" and hands every other body to its handler. It runs on the
// broadcast thread alone; nothing in it is locked.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string_view>
#include <vector>

#include "feed_services.h"
#include "pelk/broadcast/headers.h"
#include "pelk/broadcast/heartbeat.h"
#include "pelk/broadcast/recovery.h"
#include "publishers.h"

namespace pelk::feedreceiver {

inline constexpr size_t kBodyCapacity = 6144;
inline constexpr size_t kInflateCapacity = 40000;
inline constexpr size_t kRelayBlockSize = 1028;
// The relay holds a 10-byte response header, the 4-byte sequence number and the body in 1024.
inline constexpr size_t kRelayBodyCapacity =
    1024 - broadcast::TOddLotRecoveryResponse::kHeaderSize - 4;

// Sequence numbers of the recovery-header messages seen, with their subjects. At most the last
// kPerSubject numbers of each subject are kept, so that the record does not grow for ever.
class SequenceRecord {
public:
    static constexpr size_t kPerSubject = 65536;

    bool Contains(int32_t seq) const { return subjects_.contains(seq); }
    void Add(int32_t seq, int32_t subject);
    void Clear();
    size_t size() const { return subjects_.size(); }

private:
    std::map<int32_t, int32_t> subjects_;           // sequence number -> subject
    std::map<int32_t, std::deque<int32_t>> order_;  // subject -> its numbers, oldest first
};

class BlockDecoder {
public:
    explicit BlockDecoder(FeedServices& services);
    BlockDecoder(const BlockDecoder&) = delete;
    BlockDecoder& operator=(const BlockDecoder&) = delete;

    // 1 when the block was handled or dropped after logging, 0 when framing rejected it.
    int Decode(broadcast::ConstBytes block);

    // Empties the sequence record before the next block; callable from any thread.
    void RequestClear() { clearRequested_.store(true); }
    size_t SequenceRecordSize() const { return sequences_.size(); }

private:
    enum class Road { Price, Plain, Recovery, Relay };

    int DecodeFramed(broadcast::ConstBytes block, std::string_view code);
    // Header, length checks and body; false (after one line) when the block is rejected.
    bool Frame(broadcast::ConstBytes block, Road road, broadcast::TBCastHeader& header,
               size_t headerSize);
    void Relay(broadcast::ConstBytes block);
    void Dispatch(std::string_view code, int32_t messageLength);
    void CheckStockHeartbeat();
    void CheckSubjectHeartbeat();
    broadcast::ConstBytes Body() const { return {bodyData_, bodyLength_}; }

    FeedServices& s_;
    Publishers publishers_;
    std::atomic<bool> clearRequested_{false};
    SequenceRecord sequences_;

    broadcast::TBCastHeader header_;
    broadcast::TBCastRecoveryHeader recoveryHeader_;
    std::array<uint8_t, kBodyCapacity> body_{};
    size_t bodyLength_ = 0;
    // body_, or for a plain block the bytes after its header, which outlive the decoding.
    const uint8_t* bodyData_ = body_.data();
    // Room for a body that inflates past kBodyCapacity, made when one first comes.
    std::vector<uint8_t> inflation_;

    broadcast::TOddLotRecoveryResponse relayResponse_;
    broadcast::TBcastOtherMktRequest relaySequence_;
    std::array<uint8_t, kRelayBlockSize> relayBlock_{};

    broadcast::THrtBeatStkBased stockHeartbeat_;
    broadcast::THrtBeatSubjectBased subjectHeartbeat_;
};

}  // namespace pelk::feedreceiver
