/*
 * Turns frames into bytes and bytes back into frames. On the sending side EncodeFrame reserves the
 * exact size and lets AppendFrame write head and payload into one buffer. On the receiving side
 * FrameReader gathers bytes through Feed, and the caller repeats Next until it stops returning
 * Frame before feeding more. The Hello and Status helpers deal with the payload alone, without the
 * head. Nothing here locks, so a reader must be used by one thread at a time.
 */
#include "pelk/linkcore/frame.h"

#include <algorithm>
#include <cstring>

namespace pelk::wire {
namespace {

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

uint32_t GetU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

void AppendFrame(std::vector<uint8_t>& out, FrameKind kind, std::span<const uint8_t> payload,
                 char mode1, char mode2, uint8_t flags) {
    const size_t at = out.size();
    // May reallocate, so payload must not be a view into out.
    out.resize(at + kFrameHeadSize + payload.size());
    uint8_t* p = out.data() + at;
    // The length leaves out its own four bytes: a 10-byte payload is announced as 14 and takes 18
    // bytes in all.
    PutU32(p, static_cast<uint32_t>(payload.size() + 4));
    p[4] = static_cast<uint8_t>(kind);
    p[5] = static_cast<uint8_t>(mode1);
    p[6] = static_cast<uint8_t>(mode2);
    p[7] = flags;
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!payload.empty()) {
        std::memcpy(p + kFrameHeadSize, payload.data(), payload.size());
    }
}

std::vector<uint8_t> EncodeFrame(FrameKind kind, std::span<const uint8_t> payload, char mode1,
                                 char mode2, uint8_t flags) {
    std::vector<uint8_t> out;
    out.reserve(kFrameHeadSize + payload.size());
    AppendFrame(out, kind, payload, mode1, mode2, flags);
    return out;
}

std::vector<uint8_t> HelloPayload(char contextKind, std::string_view url) {
    // The length field has 16 bits, so a longer URL is cut to 65535 bytes to keep count and
    // content in step.
    const size_t n = std::min<size_t>(url.size(), 0xFFFF);
    std::vector<uint8_t> out(3 + n);
    out[0] = static_cast<uint8_t>(contextKind);
    out[1] = static_cast<uint8_t>(n >> 8);
    out[2] = static_cast<uint8_t>(n);
    std::memcpy(out.data() + 3, url.data(), n);
    return out;
}

bool ParseHello(std::span<const uint8_t> payload, Hello& out) {
    if (payload.size() < 3) {
        return false;
    }
    const size_t n = (size_t{payload[1]} << 8) | payload[2];
    // Exact match: length bytes 0x01 0x2C mean 300, so only a 303-byte payload passes.
    if (payload.size() != 3 + n) {
        return false;
    }
    // Filled before the kind is checked, so out has changed even when an unknown kind returns
    // false.
    out.contextKind = static_cast<char>(payload[0]);
    out.url.assign(reinterpret_cast<const char*>(payload.data()) + 3, n);
    return out.contextKind == kPersistent || out.contextKind == kNonPersistent ||
           out.contextKind == kBroadcast;
}

std::vector<uint8_t> StatusPayload(int16_t code) {
    // Shifted as unsigned: -1000 becomes 0xFC18 and goes out as FC 18.
    const auto u = static_cast<uint16_t>(code);
    return {static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u)};
}

bool ParseStatus(std::span<const uint8_t> payload, int16_t& code) {
    if (payload.size() != 2) {
        return false;
    }
    code = static_cast<int16_t>((uint16_t{payload[0]} << 8) | payload[1]);
    return true;
}

void FrameReader::Feed(std::span<const uint8_t> bytes) {
    if (failed_ || bytes.empty()) {
        return;
    }
    // Drop what was consumed before growing, so the buffer stays about one frame long.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = 0;
    } else if (start_ > 65536) {
        // Moves the unread tail to the front; the threshold keeps this copy from running on every
        // Feed.
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}

FrameReader::Result FrameReader::Next(Frame& out) {
    if (failed_) {
        return Result::Error;
    }
    const size_t avail = buffer_.size() - start_;
    if (avail < 4) {
        return Result::NeedMore;
    }
    const uint8_t* p = buffer_.data() + start_;
    const uint32_t len = GetU32(p);
    if (len < kMinFrameLength || len > kMaxFrameLength) {
        failed_ = true;
        buffer_.clear();
        start_ = 0;
        return Result::Error;
    }
    // With length 14, 17 buffered bytes are not enough; start_ stays put, so the next call reads
    // the same length again.
    if (avail < 4 + size_t{len}) {
        return Result::NeedMore;
    }
    // The kind is not checked, so a value without an enumerator reaches the caller.
    out.kind = static_cast<FrameKind>(p[4]);
    out.mode1 = static_cast<char>(p[5]);
    out.mode2 = static_cast<char>(p[6]);
    out.flags = p[7];
    // A copy, so the frame stays valid when a later Feed moves the buffer; length 4 gives an empty
    // payload.
    out.payload.assign(p + kFrameHeadSize, p + 4 + len);
    start_ += 4 + size_t{len};
    return Result::Frame;
}

const char* FrameKindName(FrameKind kind) {
    switch (kind) {
        case FrameKind::Hello:
            return "HELLO";
        case FrameKind::Request:
            return "REQUEST";
        case FrameKind::Logon:
            return "LOGON";
        case FrameKind::NotifyOn:
            return "NOTIFY_ON";
        case FrameKind::Bye:
            return "BYE";
        case FrameKind::Welcome:
            return "WELCOME";
        case FrameKind::Reply:
            return "REPLY";
        case FrameKind::Notification:
            return "NOTIFICATION";
        case FrameKind::Ack:
            return "ACK";
        case FrameKind::Status:
            return "STATUS";
        case FrameKind::Bcast:
            return "BCAST";
    }
    return "UNKNOWN";
}

}  // namespace pelk::wire
