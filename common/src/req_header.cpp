/*
 * Packs one transport block: a 4-byte length, the request header, then an optional body. Both
 * public overloads share PackBlock.
 */
#include "pelk/common/req_header.h"

#include <cstring>

#include "pelk/platform/log.h"

namespace pelk::common {
namespace {

int PackBlock(MutableBytes out, std::string_view code, std::string_view clientId,
              const TBaseMessage* body) {
    constexpr size_t kLengthBytes = 4;
    if (out.size() < kLengthBytes + kReqHeaderSize) {
        platform::LogLine(platform::LogLevel::Err, "transport block: no room for the header");
        return 0;
    }
    TReqHeader header;
    header.SetAppMsgType(code);
    header.SetClientID(clientId);
    const int headerBytes = header.Pack(out.subspan(kLengthBytes));
    // The body starts at a fixed position after kReqHeaderSize bytes, so the header must pack to
    // exactly that size.
    const int bodyBytes =
        body != nullptr ? body->Pack(out.subspan(kLengthBytes + kReqHeaderSize)) : 0;
    if (headerBytes <= 0 || (body != nullptr && bodyBytes <= 0)) {
        return 0;
    }
    // The length leaves out its own 4 bytes, but the return value includes them: 60 header and 40
    // body bytes store 100 and return 104.
    const int32_t payload = headerBytes + bodyBytes;
    std::memcpy(out.data(), &payload, sizeof payload);
    return payload + static_cast<int>(kLengthBytes);
}

}  // namespace

int PackTransportBlock(MutableBytes out, std::string_view code, std::string_view clientId,
                       const TBaseMessage& body) {
    return PackBlock(out, code, clientId, &body);
}

int PackTransportBlock(MutableBytes out, std::string_view code, std::string_view clientId) {
    return PackBlock(out, code, clientId, nullptr);
}

}  // namespace pelk::common
