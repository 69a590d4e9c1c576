#pragma once
// The frame protocol between LinkCore and the servers (pelksim): a 4-byte big-endian length of
// what follows, then kind, two mode characters, flags and the payload. The application messages
// inside are carried unchanged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::wire {

enum class FrameKind : uint8_t {
    Hello = 0x01,         // c->s: u8 context kind ('P', 'N', 'B'), u16 URL length, URL
    Request = 0x02,       // c->s: one application message
    Logon = 0x03,         // c->s: one application message
    NotifyOn = 0x04,      // c->s: empty, answered by Ack
    Bye = 0x05,           // c->s: empty
    Welcome = 0x81,       // s->c: empty, the open is accepted
    Reply = 0x82,         // s->c: one application message for the reply callback
    Notification = 0x83,  // s->c: one application message for the notify callback
    Ack = 0x84,           // s->c: empty
    Status = 0x85,        // s->c: i16 code; flags bit 0 selects the notify callback
    Bcast = 0x86,         // s->c: one broadcast block
};

// Context kinds named in Hello.
constexpr char kPersistent = 'P';
constexpr char kNonPersistent = 'N';
constexpr char kBroadcast = 'B';

constexpr uint8_t kStatusToNotify = 0x01;

// The length field counts kind, modes and flags (4 bytes) and the payload.
constexpr size_t kFrameHeadSize = 8;
constexpr uint32_t kMinFrameLength = 4;
constexpr uint32_t kMaxFrameLength = 1024 * 1024;
// The callback length is a short: longer application messages are never delivered.
constexpr size_t kMaxDeliverable = 32767;

struct Frame {
    FrameKind kind = FrameKind::Request;
    char mode1 = 'N';
    char mode2 = 'N';
    uint8_t flags = 0;
    std::vector<uint8_t> payload;
};

// One encoded frame, ready to write.
std::vector<uint8_t> EncodeFrame(FrameKind kind, std::span<const uint8_t> payload, char mode1 = 'N',
                                 char mode2 = 'N', uint8_t flags = 0);
// Appends the encoded frame to out (no allocation when out has the room).
void AppendFrame(std::vector<uint8_t>& out, FrameKind kind, std::span<const uint8_t> payload,
                 char mode1 = 'N', char mode2 = 'N', uint8_t flags = 0);

std::vector<uint8_t> HelloPayload(char contextKind, std::string_view url);
struct Hello {
    char contextKind = 0;
    std::string url;
};
// False for a payload that is not a well-formed Hello.
bool ParseHello(std::span<const uint8_t> payload, Hello& out);

std::vector<uint8_t> StatusPayload(int16_t code);
// False unless the payload is exactly two bytes.
bool ParseStatus(std::span<const uint8_t> payload, int16_t& code);

// Splits a byte stream into frames. Bytes may arrive in any pieces; a length below 4 or above
// 1 MiB puts the reader into its error state for good (the connection must be closed).
class FrameReader {
public:
    enum class Result { Frame, NeedMore, Error };

    void Feed(std::span<const uint8_t> bytes);
    // Takes the next complete frame out of the buffered bytes.
    Result Next(Frame& out);
    bool failed() const { return failed_; }
    size_t buffered() const { return buffer_.size() - start_; }

private:
    std::vector<uint8_t> buffer_;
    size_t start_ = 0;
    bool failed_ = false;
};

const char* FrameKindName(FrameKind kind);

}  // namespace pelk::wire
