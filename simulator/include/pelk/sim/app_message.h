#pragma once
// The 82-byte application header every server message begins with, as the server reads it in
// requests and writes it in replies: big-endian integers, NUL-padded texts without terminator.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::sim {

namespace hdr {
constexpr size_t kSize = 82;
constexpr size_t kAppMsgType = 0;         // text 8
constexpr size_t kMsgLength = 8;          // i32
constexpr size_t kMaxBuffSize = 12;       // i32
constexpr size_t kApiVersion = 16;        // text 4
constexpr size_t kSessionContext = 20;    // text 18
constexpr size_t kSenderLocationId = 38;  // text 6
constexpr size_t kSenderSubId = 44;       // text 12
constexpr size_t kOnBehalfOfSubId = 56;   // text 12
constexpr size_t kPosResend = 68;         // char
constexpr size_t kFiller = 69;            // char, 'Y' compressed
constexpr size_t kResponseCode = 70;      // i32
constexpr size_t kSendingDate = 74;       // i32 yyyymmdd
constexpr size_t kSendingTime = 78;       // i32 hhmmssmmm
constexpr size_t kSessionContextSize = 18;
}  // namespace hdr

// A fixed-width text field up to its first NUL.
std::string ReadText(std::span<const uint8_t> message, size_t offset, size_t width);
int32_t ReadI32(std::span<const uint8_t> message, size_t offset);
void WriteText(std::span<uint8_t> message, size_t offset, size_t width, std::string_view text);
void WriteI32(std::span<uint8_t> message, size_t offset, int32_t value);

// The request code of a message; empty when it is shorter than the header.
std::string MessageCode(std::span<const uint8_t> message);
std::string SessionContextOf(std::span<const uint8_t> message);

struct ReplyFields {
    std::string code;
    int32_t responseCode = 0;
    std::string sessionContext;
    std::string senderLocationId;
    std::string senderSubId;
    std::string onBehalfOfSubId;
    int32_t maxBuffSize = 6144;
    bool compressed = false;
    int32_t date = 0;  // yyyymmdd
    int32_t time = 0;  // hhmmssmmm
};

// Header and body; m_MsgLength is the whole length, header included.
std::vector<uint8_t> BuildMessage(const ReplyFields& fields, std::span<const uint8_t> body);

// The reply's identity fields taken from a request (user, location, client id).
ReplyFields ReplyTo(std::span<const uint8_t> request, std::string_view replyCode);

}  // namespace pelk::sim
