/*
 * Turns a transport block (length, request header, body) into an application frame and picks the
 * bus topic for a request code. FrameRequest checks the block, fills the header from the block,
 * the caller's identity, the registry and the clock, and then places the body plain or compressed
 * behind it. The path selects the room, the source of the sender location and the way the length
 * is stated. ChooseTopic is independent of the framing and works from the code and two flags
 * alone.
 */
#include "framing.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include "pelk/common/app_header.h"
#include "pelk/common/datetime.h"
#include "pelk/common/strings.h"
#include "pelk/platform/log.h"
#include "pelk/platform/registry.h"

namespace pelk::requestgate {
namespace {

constexpr const char* kKvoKey = "SOFTWARE\\Pelk\\Kvo";
constexpr size_t kHeaderBytes = static_cast<size_t>(common::kAppHeaderBytes);
constexpr size_t kCodeWidth = 8;
constexpr size_t kClientIdWidth = 12;
// A compressed frame states the compressed length plus this, not plus the header size.
constexpr int32_t kCompressedLengthExtra = 85;

constexpr std::array<std::string_view, 29> kTrRequestCodes = {
    "IDXNEWSQ", "ORBDLDRQ", "TRDDLDRQ", "MRGNDQ",     "EQPOSIRQ", "ORDHISRQ",
    "ORBQRYRQ", "TRDQRYRQ", "PRICQRYQ", "EQORADRQ",   "EQORMORQ", "EQORCARQ",
    "BULKDLRQ", "CHGPWDQ",  "ACCVIEWQ", "CASHTRQ",    "CASHQRYQ", "STOCQRYQ",
    "DRORADRQ", "DRORMORQ", "DRORCARQ", "DRBULKDLRQ", "PRNEWDRQ", "ALTDLDRQ",
    "MSGDLDRQ", "DTLQRYRQ", "IPOQRYRQ", "IPOORDQ",    "",
};

// Fields are fixed width and need no terminator: the text ends at the first NUL or at the full
// width. The caller must have checked that offset plus width lies inside the block.
std::string TextAt(common::ConstBytes block, size_t offset, size_t width) {
    const char* p = reinterpret_cast<const char*>(block.data() + offset);
    return std::string(p, strnlen(p, width));
}

// The atomic exchange lets just one caller see false, so concurrent callers still log a single
// line. Each registry reader has its own flag, so one missing value does not hide the other.
void WarnOnce(std::atomic<bool>& warned, const char* text) {
    if (!warned.exchange(true)) {
        platform::LogLine(platform::LogLevel::Warn, text);
    }
}

size_t RoomOf(FramePath path) {
    return path == FramePath::Large ? kLargeFrameRoom : kFrameRoom;
}

}  // namespace

bool CarriesPassword(std::string_view code) {
    return code == "LOGONQ" || code == "CHGPWDQ";
}

bool IsTrRequestCode(std::string_view code) {
    return OneOf(kTrRequestCodes, code);
}

int32_t RegistryMaxBuffSize() {
    static std::atomic<bool> warned{false};
    const auto text =
        platform::ReadRegistryText(platform::Hive::LocalMachine, kKvoKey, "MaxBuffSize");
    if (!text) {
        WarnOnce(warned, "MaxBuffSize is missing from SOFTWARE\\Pelk\\Kvo; frames state 6144");
        return kTrMaxBuffSize;
    }
    return common::LeadingNumber(*text);
}

std::string RegistrySenderLocation() {
    static std::atomic<bool> warned{false};
    auto text =
        platform::ReadRegistryText(platform::Hive::LocalMachine, kKvoKey, "Sender_Location_ID");
    if (!text) {
        WarnOnce(warned, "Sender_Location_ID is missing from SOFTWARE\\Pelk\\Kvo");
        return {};
    }
    return std::move(*text);
}

// The order of the tests is the rule, and it differs by path. A listed "EQORADRQ" goes to TRREQMSG
// on the Large path, where the TR test comes first, but to NPREQMSG on the others, where the list
// comes first.
TopicChoice ChooseTopic(FramePath path, std::string_view code, bool listedNonPersistent,
                        bool instrumented) {
    // These stand in the TR list for their buffer size but never take the TR topic.
    constexpr std::array<std::string_view, 6> kNeverTr = {"ORBDLDRQ", "TRDDLDRQ", "PRNEWDRQ",
                                                          "ALTDLDRQ", "PRICQRYQ", "IDXNEWSQ"};
    const bool tr = IsTrRequestCode(code) && !OneOf(kNeverTr, code);
    TopicChoice choice;
    if (path == FramePath::Large) {
        if (tr) {
            choice.topic = "TRREQMSG";
        } else if (listedNonPersistent) {
            choice = {"NPREQMSG", true};
        } else {
            choice.topic = "REQMSG";
        }
    } else {
        choice.topic = code == "LOGONQ" ? "DOLOGIN" : "REQMSG";
        // This branch keeps SYSINFOQ on REQMSG even when it is listed as non-persistent. LOGONQ
        // has no such branch, so listing it replaces DOLOGIN.
        if (code == "SYSINFOQ") {
            choice.topic = "REQMSG";
        } else if (listedNonPersistent) {
            choice = {"NPREQMSG", true};
        } else if (tr) {
            choice.topic = "TRREQMSG";
        }
    }
    // Overrides only the topic, after all other choices; the flag set together with NPREQMSG stays
    // set.
    if (instrumented) {
        choice.topic = "FILLERFLG";
    }
    return choice;
}

std::string BlockCode(common::ConstBytes block) {
    if (block.size() < kBlockLengthBytes + kCodeWidth) {
        return {};
    }
    return TextAt(block, kBlockLengthBytes, kCodeWidth);
}

// The leading length L counts the request header and the body but not its own four bytes. With the
// 82-byte application header and the 20-byte request header, L = 120 gives a body of 100 bytes and
// a plain frame of 182. The frame must have room for at least the application header.
FrameResult FrameRequest(common::ConstBytes block, FramePath path, const FrameIdentity& identity,
                         common::MutableBytes frame) {
    FrameResult result;
    uint32_t payload = 0;
    if (block.size() >= kBodyOffset) {
        std::memcpy(&payload, block.data(), sizeof payload);
    }
    // The lower bound keeps the unsigned subtraction for the body size from wrapping, and the
    // upper bound keeps the body inside the block. The frame is still untouched on this failure.
    if (block.size() < kBodyOffset || payload < kReqHeaderBytes ||
        payload > block.size() - kBlockLengthBytes) {
        result.failure = FrameFailure::ShortBlock;
        return result;
    }
    const size_t room = std::min(RoomOf(path), frame.size());
    const common::ConstBytes body = block.subspan(kBodyOffset, payload - kReqHeaderBytes);
    // Clearing the whole room leaves zeros behind a short body, which matters where the header
    // states more bytes than the body fills.
    std::fill_n(frame.begin(), room, uint8_t{0});

    const std::string code = TextAt(block, kBlockLengthBytes, kCodeWidth);
    std::string client = TextAt(block, kBlockLengthBytes + kCodeWidth, kClientIdWidth);
    client.assign(common::TrimPad(client, ' '));

    const common::LocalClock now = common::LocalNow();
    common::TAPPHeader header;
    header.SetAppMsgType(code);
    header.SetMaxBuffSize(IsTrRequestCode(code) ? kTrMaxBuffSize : RegistryMaxBuffSize());
    header.SetAPIVersion("1.0");
    header.SetSessionContext(identity.sessionContext);
    header.SetSenderLocationID(path == FramePath::Export ? RegistrySenderLocation()
                                                         : identity.officeId);
    header.SetSenderSubID(identity.uniqueUserId);
    // A request without a client id is sent on behalf of the user.
    header.SetOnBehalfOfSubID(client.empty() ? identity.uniqueUserId : client);
    header.SetPosResend(0);
    header.SetFiller(0);
    header.SetResponseCode(0);
    header.SetSendingDate(common::ClockDateNumber(now));
    header.SetSendingTime(common::ClockTimeStampNumber(now));

    const auto bodyBytes = static_cast<int32_t>(body.size());
    const auto headerBytes = static_cast<int32_t>(kHeaderBytes);
    // Only the Small path compresses, and only for these codes; zlib reports an error if the
    // result does not fit behind the header.
    if (path == FramePath::Small && CarriesPassword(code)) {
        uLongf compressed = static_cast<uLongf>(room - kHeaderBytes);
        if (compress(frame.data() + kHeaderBytes, &compressed, body.data(),
                     static_cast<uLong>(body.size())) != Z_OK) {
            // A failed compress may have left partial output, so the room is cleared again.
            std::fill_n(frame.begin(), room, uint8_t{0});
            result.failure = FrameFailure::Compression;
            return result;
        }
        // The stated length and the returned one differ by three: 40 compressed bytes state 125,
        // while result.length is 122.
        header.SetMsgLength(static_cast<int32_t>(compressed) + kCompressedLengthExtra);
        header.SetFiller('Y');
        // Pack must follow the last setter, since the length and the filler are known only after
        // compression.
        header.Pack(frame.first(kHeaderBytes));
        result.length = headerBytes + static_cast<int32_t>(compressed);
        return result;
    }
    if (body.size() > room - kHeaderBytes) {
        result.failure = FrameFailure::BodyTooLong;
        return result;
    }
    // Small frames state the full kFrameRoom whatever the body size, except for ODDTCKM;
    // result.length carries the real size in either case.
    const bool exactLength = path != FramePath::Small || code == "ODDTCKM";
    header.SetMsgLength(exactLength ? headerBytes + bodyBytes : static_cast<int32_t>(kFrameRoom));
    header.Pack(frame.first(kHeaderBytes));
    std::copy(body.begin(), body.end(), frame.begin() + kHeaderBytes);
    result.length = headerBytes + bodyBytes;
    return result;
}

}  // namespace pelk::requestgate
