// The broadcast blocks as the exchange sends them, the board and ticker records of the recovery
// road, and the broadcast's sequence numbers.
#include <zlib.h>

#include <cstring>
#include <fstream>

#include "pelk/broadcast/headers.h"
#include "pelk/sim/broadcast_feed.h"

namespace pelk::sim {
namespace {

using broadcast::WireWriter;

// Builds the byte blocks of the simulated broadcast and hands out their sequence numbers. A body
// is packed first, for instance from price records, then Assemble puts either a plain or a
// recovery header in front of it. Board and ticker records are encoded separately, and their bytes
// are appended to a recovery response. The block builders keep no state; BroadcastSequence holds a
// counter under a mutex and can carry it across restarts through a file.
constexpr size_t kBodyCapacity = 6144;

std::vector<uint8_t> Deflate(std::span<const uint8_t> body) {
    // compressBound gives the worst-case size, so the buffer is large enough for incompressible
    // input. compress then overwrites size with the real length, which the resize below relies on.
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::vector<uint8_t> out(size);
    if (compress(out.data(), &size, body.data(), static_cast<uLong>(body.size())) != Z_OK) {
        // An empty result means failure, and Assemble then sends the body uncompressed.
        return {};
    }
    out.resize(size);
    return out;
}

// Header then body; the body compressed when asked and when that gives a 16-bit length.
std::vector<uint8_t> Assemble(broadcast::TBCastHeader& header, size_t headerSize,
                              std::span<const uint8_t> body, bool compress) {
    std::vector<uint8_t> wire(body.begin(), body.end());
    header.SetBcastVersionNo("1.0");
    // This is the length before compression, even when the packed form is sent. A 500-byte body
    // packed to 200 gives m_MsgLength 500 and m_CompBodyLen 200; zero in the latter marks a plain
    // body.
    header.m_MsgLength = static_cast<int32_t>(body.size());
    header.m_CompBodyLen = 0;
    if (compress) {
        std::vector<uint8_t> packed = Deflate(body);
        if (!packed.empty() && packed.size() <= 32767) {
            header.m_CompBodyLen = static_cast<int16_t>(packed.size());
            wire = std::move(packed);
        }
    }
    // headerSize must be the kSize of the header class the caller built, because the parameter
    // here is only the base type.
    std::vector<uint8_t> block(headerSize + wire.size());
    header.Pack(block);
    std::copy(wire.begin(), wire.end(), block.begin() + static_cast<ptrdiff_t>(headerSize));
    return block;
}

void PutText(WireWriter& w, std::string_view text, size_t width) {
    w.PackText(text, width);
}

}  // namespace

std::vector<uint8_t> BroadcastBlock(std::string_view code, std::span<const uint8_t> body,
                                    bool compress) {
    broadcast::TBCastHeader header;
    header.SetMsgCode(code);
    return Assemble(header, broadcast::TBCastHeader::kSize, body, compress);
}

std::vector<uint8_t> RecoveryBroadcastBlock(std::string_view code, int16_t subject, int32_t seq,
                                            std::span<const uint8_t> body, bool compress) {
    broadcast::TBCastRecoveryHeader header;
    header.SetMsgCode(code);
    header.m_SubjectID = subject;
    header.m_MsgSeqNum = seq;
    return Assemble(header, broadcast::TBCastRecoveryHeader::kSize, body, compress);
}

std::vector<uint8_t> PriceBody(std::span<const broadcast::TPriceRec> records) {
    broadcast::TPriceInfo info;
    info.m_NoOfStocks = static_cast<int16_t>(records.size());
    for (const broadcast::TPriceRec& rec : records) {
        info.AddPriceRec(rec);
    }
    std::vector<uint8_t> body(kBodyCapacity);
    const int n = info.PackInPlace(body);
    // A pack result of zero or less becomes an empty body, so callers never see the unused scratch
    // bytes.
    body.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return body;
}

std::vector<uint8_t> Packed(const broadcast::TBaseMessage& message, size_t room) {
    std::vector<uint8_t> bytes(room);
    const int n = message.Pack(bytes);
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
}

// ---- board and ticker records ----

std::vector<uint8_t> EncodeBoardChange(const BoardChange& c, bool network) {
    // The record has a fixed size and the writes below run in wire order, so moving one shifts the
    // fields after it. The network flag reaches only the integers.
    std::vector<uint8_t> bytes(broadcast::TOddLotRecResponse::kSize);
    WireWriter w(bytes);
    w.PackInt(c.seq, network);
    w.PackChar(c.entryType);
    PutText(w, common::ExchangeToCode(c.exchange), 4);
    PutText(w, common::ProductToCode(c.product), 2);
    PutText(w, c.symbol, 12);
    PutText(w, c.reference, 30);
    w.PackChar(c.side);
    w.PackInt(c.quantity, network);
    w.PackInt(c.price, network);
    w.PackChar(c.action);
    return bytes;
}

std::vector<uint8_t> EncodeTickerChange(const TickerChange& c, bool network) {
    std::vector<uint8_t> bytes(broadcast::TTickerRecResponse::kSize);
    WireWriter w(bytes);
    w.PackInt(c.seq, network);
    w.PackChar('3');
    PutText(w, common::ExchangeToCode(c.exchange), 4);
    PutText(w, common::ProductToCode(c.product), 2);
    PutText(w, c.symbol, 12);
    w.PackInt(c.quantity, network);
    w.PackInt(c.price, network);
    w.PackInt(c.netChange, network);
    w.PackInt(c.tradeTime, network);
    return bytes;
}

// The caller must keep records in step with recordBytes, since the count goes into the header
// without being derived from the bytes.
std::vector<uint8_t> RecoveryResponse(int16_t subject, char mode, char completed, int32_t lastSeq,
                                      int16_t records, std::span<const uint8_t> recordBytes) {
    broadcast::TOddLotRecoveryResponse header;
    header.m_SubjectID = subject;
    header.m_Mode = mode;
    header.m_Completed = completed;
    header.m_LastSeqNo_Out = lastSeq;
    header.m_NoOfRecs = records;
    std::vector<uint8_t> bytes = Packed(header);
    bytes.insert(bytes.end(), recordBytes.begin(), recordBytes.end());
    return bytes;
}

// ---- sequence numbers ----

namespace {
constexpr int32_t kReserve = 1000;
}  // namespace

BroadcastSequence::BroadcastSequence(std::filesystem::path stateFile)
    : file_(std::move(stateFile)) {
    if (file_.empty()) {
        return;
    }
    std::ifstream in(file_);
    int64_t stored = 0;
    // The upper bound keeps the next reservation within int32_t: the largest accepted value,
    // 2147482646, leads to a reservation up to 2147483646. A missing or unreadable number leaves
    // next_ at its initial value.
    if (in >> stored && stored > 0 && stored < INT32_MAX - kReserve) {
        next_ = static_cast<int32_t>(stored) + 1;
    }
}

int32_t BroadcastSequence::Next() {
    const std::lock_guard lock(mutex_);
    // Numbers are reserved in runs, so that a restart never reuses one that went out.
    if (!file_.empty() && next_ > reservedUpTo_) {
        // With next_ at 1001 this reserves up to 2000. A restart then resumes at 2001, skipping
        // whatever was left of the run.
        reservedUpTo_ = next_ + kReserve - 1;
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        // The temporary stream closes at the end of this statement, so the write is attempted
        // before any number of the new run is returned.
        std::ofstream(file_, std::ios::trunc) << reservedUpTo_ << "\n";
    }
    return next_++;
}

int32_t BroadcastSequence::Last() const {
    const std::lock_guard lock(mutex_);
    // After a restart this is the stored end of the reserved run, which may be higher than the
    // last number handed out.
    return next_ - 1;
}

}  // namespace pelk::sim
