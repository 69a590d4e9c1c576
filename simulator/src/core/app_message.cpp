/*
 * Reads and writes fields of an application message at fixed offsets: text padded with zero bytes
 * and 32-bit integers, high byte first. All offsets are checked against the message's size, so a
 * short message gives empty text or zero and a write that does not fit changes nothing. A reply
 * starts with ReplyTo, which takes the sender fields and buffer size from the request; the caller
 * adds its own fields, and BuildMessage lays out header and body.
 */
#include "pelk/sim/app_message.h"

#include <algorithm>
#include <cstring>

namespace pelk::sim {

// A field cut off by the end of the message gives the bytes that are there. The text ends at the
// first zero byte; trailing spaces stay.
std::string ReadText(std::span<const uint8_t> message, size_t offset, size_t width) {
    if (offset >= message.size()) {
        return {};
    }
    const size_t n = std::min(width, message.size() - offset);
    const auto* p = reinterpret_cast<const char*>(message.data() + offset);
    return std::string(p, strnlen(p, n));
}

int32_t ReadI32(std::span<const uint8_t> message, size_t offset) {
    if (offset + 4 > message.size()) {
        return 0;
    }
    const uint8_t* p = message.data() + offset;
    return static_cast<int32_t>((uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) |
                                (uint32_t{p[2]} << 8) | p[3]);
}

// Text longer than the field is cut to its width and then has no terminating zero; shorter text is
// followed by the zeros set first.
void WriteText(std::span<uint8_t> message, size_t offset, size_t width, std::string_view text) {
    if (offset + width > message.size()) {
        return;
    }
    std::memset(message.data() + offset, 0, width);
    std::memcpy(message.data() + offset, text.data(), std::min(width, text.size()));
}

void WriteI32(std::span<uint8_t> message, size_t offset, int32_t value) {
    if (offset + 4 > message.size()) {
        return;
    }
    const auto u = static_cast<uint32_t>(value);
    uint8_t* p = message.data() + offset;
    p[0] = static_cast<uint8_t>(u >> 24);
    p[1] = static_cast<uint8_t>(u >> 16);
    p[2] = static_cast<uint8_t>(u >> 8);
    p[3] = static_cast<uint8_t>(u);
}

std::string MessageCode(std::span<const uint8_t> message) {
    if (message.size() < hdr::kSize) {
        return {};
    }
    // Codes padded with spaces and codes padded with zeros come out the same.
    std::string code = ReadText(message, hdr::kAppMsgType, 8);
    while (!code.empty() && code.back() == ' ') {
        code.pop_back();
    }
    return code;
}

std::string SessionContextOf(std::span<const uint8_t> message) {
    return ReadText(message, hdr::kSessionContext, hdr::kSessionContextSize);
}

std::vector<uint8_t> BuildMessage(const ReplyFields& f, std::span<const uint8_t> body) {
    std::vector<uint8_t> m(hdr::kSize + body.size());
    const std::span<uint8_t> s(m);
    WriteText(s, hdr::kAppMsgType, 8, f.code);
    // The length counts the header as well as the body.
    WriteI32(s, hdr::kMsgLength, static_cast<int32_t>(m.size()));
    WriteI32(s, hdr::kMaxBuffSize, f.maxBuffSize);
    WriteText(s, hdr::kApiVersion, 4, "1.0");
    WriteText(s, hdr::kSessionContext, hdr::kSessionContextSize, f.sessionContext);
    WriteText(s, hdr::kSenderLocationId, 6, f.senderLocationId);
    WriteText(s, hdr::kSenderSubId, 12, f.senderSubId);
    WriteText(s, hdr::kOnBehalfOfSubId, 12, f.onBehalfOfSubId);
    m[hdr::kPosResend] = 0;
    m[hdr::kFiller] = f.compressed ? 'Y' : 0;
    WriteI32(s, hdr::kResponseCode, f.responseCode);
    WriteI32(s, hdr::kSendingDate, f.date);
    WriteI32(s, hdr::kSendingTime, f.time);
    if (!body.empty()) {
        std::memcpy(m.data() + hdr::kSize, body.data(), body.size());
    }
    return m;
}

ReplyFields ReplyTo(std::span<const uint8_t> request, std::string_view replyCode) {
    ReplyFields f;
    f.code = std::string(replyCode);
    f.senderLocationId = ReadText(request, hdr::kSenderLocationId, 6);
    f.senderSubId = ReadText(request, hdr::kSenderSubId, 12);
    f.onBehalfOfSubId = ReadText(request, hdr::kOnBehalfOfSubId, 12);
    const int32_t max = ReadI32(request, hdr::kMaxBuffSize);
    // A request with no usable size, zero or negative, gets this default.
    f.maxBuffSize = max > 0 ? max : 6144;
    return f;
}

}  // namespace pelk::sim
