#pragma once
// Request framing: a transport block (u32 L in host order, the 20-byte request header, the
// body) becomes a frame, the 82-byte application header followed by the body (compressed for
// log-on and password change on the 1024-byte path). Every call frames into the caller's own
// buffer, so framing runs on any number of threads at once.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/common/wire.h"

namespace pelk::requestgate {

inline constexpr size_t kBlockLengthBytes = 4;
inline constexpr size_t kReqHeaderBytes = 20;
inline constexpr size_t kBodyOffset = kBlockLengthBytes + kReqHeaderBytes;
inline constexpr size_t kFrameRoom = 1024;       // FrameRequest and CreateBufferforNT
inline constexpr size_t kLargeFrameRoom = 7168;  // FrameRequest6k
inline constexpr int32_t kTrMaxBuffSize = 6144;

enum class FramePath {
    Small,   // FrameRequest: at most 1024 bytes; log-on and password change compressed
    Large,   // FrameRequest6k: at most 7168 bytes
    Export,  // CreateBufferforNT: at most 1024 bytes, the registry's sender location
};

enum class FrameFailure {
    None,
    ShortBlock,   // fewer bytes than the block's header, or L beyond what was delivered
    BodyTooLong,  // the body does not fit the path's frame
    Compression,  // zlib failed, or the compressed body does not fit
};

// What every frame carries about its sender.
struct FrameIdentity {
    std::string sessionContext;
    std::string officeId;      // m_SenderLocationID on the Small and Large paths
    std::string uniqueUserId;  // m_SenderSubID, and m_OnBehalfOfSubID for a blank client id
};

struct FrameResult {
    FrameFailure failure = FrameFailure::None;
    int32_t length = 0;  // F
    bool ok() const { return failure == FrameFailure::None; }
};

// Log-on and password change: their bodies carry passwords, and on the Small path they go out
// compressed.
bool CarriesPassword(std::string_view code);

// The message code of a block (bytes 4 to 11, terminated); empty when it is too short.
std::string BlockCode(common::ConstBytes block);

// Frames the block into frame (at least the path's room). The block is bounded by what the bus
// delivered.
FrameResult FrameRequest(common::ConstBytes block, FramePath path, const FrameIdentity& identity,
                         common::MutableBytes frame);

// The transport topic of a framed request; nonPersistent when the rules chose "NPREQMSG" (even
// if "FILLERFLG" then replaced it).
struct TopicChoice {
    std::string_view topic;
    bool nonPersistent = false;
};
TopicChoice ChooseTopic(FramePath path, std::string_view code, bool listedNonPersistent,
                        bool instrumented);

// A message code in one of the fixed code lists.
template <size_t N>
bool OneOf(const std::array<std::string_view, N>& list, std::string_view code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// The fixed list of codes framed with the TR buffer size (29 entries, the last empty).
bool IsTrRequestCode(std::string_view code);
// "MaxBuffSize" of SOFTWARE\Pelk\Kvo read as a decimal number; 6144 (and one WARN line) when
// missing.
int32_t RegistryMaxBuffSize();
// "Sender_Location_ID" of SOFTWARE\Pelk\Kvo; empty (and one WARN line) when missing.
std::string RegistrySenderLocation();

}  // namespace pelk::requestgate
