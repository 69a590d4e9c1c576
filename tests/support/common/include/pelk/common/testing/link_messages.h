#pragma once
// Builders and readers of the server link's blocks for tests: transport blocks as components
// publish them, framed blocks as RequestGate publishes them, and server messages (replies and
// notification replies) as LinkAdapter delivers them. Header-only; link pelk::common.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/common/app_header.h"
#include "pelk/common/notify_messages.h"

namespace pelk::common::testing {

// u32 L in host order, the 20-byte request header (code, client id), the body.
inline std::vector<uint8_t> TransportBlock(std::string_view code, std::string_view client,
                                           std::string_view body = {}) {
    std::vector<uint8_t> block(24 + body.size(), 0);
    const auto payload = static_cast<uint32_t>(20 + body.size());
    std::memcpy(block.data(), &payload, 4);
    std::memcpy(block.data() + 4, code.data(), std::min<size_t>(code.size(), 8));
    std::memcpy(block.data() + 12, client.data(), std::min<size_t>(client.size(), 12));
    if (!body.empty()) {
        std::memcpy(block.data() + 24, body.data(), body.size());
    }
    return block;
}

// A framed block read back: F, the header and the F - 82 bytes after it.
struct FramedBlock {
    int32_t frameLength = 0;
    TAPPHeader header;
    std::vector<uint8_t> body;
};

inline FramedBlock ReadFramedBlock(const std::vector<uint8_t>& block) {
    FramedBlock framed;
    if (block.size() < 86) {
        return framed;
    }
    std::memcpy(&framed.frameLength, block.data(), 4);
    int offset = 0;
    framed.header.Unpack(ConstBytes(block).subspan(4), &offset);
    const size_t end = std::min(block.size(), 4 + static_cast<size_t>(framed.frameLength));
    if (end > 86) {
        framed.body.assign(block.begin() + 86, block.begin() + static_cast<ptrdiff_t>(end));
    }
    return framed;
}

// What a server message carries besides its body.
struct ServerMessage {
    std::string code;
    int32_t responseCode = 0;
    std::string sessionContext;
    std::string senderLocation;
    std::string onBehalfOf;
    int32_t sendingTime = 93015123;
    bool compressed = false;     // m_Filler 'Y': the body given is already compressed
    int32_t msgLengthDelta = 0;  // added to the true m_MsgLength, to state a wrong length
};

inline std::vector<uint8_t> AppMessage(const ServerMessage& m, std::string_view body = {}) {
    TAPPHeader h;
    h.SetAppMsgType(m.code);
    h.SetMsgLength(static_cast<int32_t>(82 + body.size()) + m.msgLengthDelta);
    h.SetMaxBuffSize(6144);
    h.SetAPIVersion("1.0");
    h.SetSessionContext(m.sessionContext);
    h.SetSenderLocationID(m.senderLocation);
    h.SetOnBehalfOfSubID(m.onBehalfOf);
    h.SetFiller(m.compressed ? 'Y' : 0);
    h.SetResponseCode(m.responseCode);
    h.SetSendingDate(20240102);
    h.SetSendingTime(m.sendingTime);
    std::vector<uint8_t> message(82 + body.size(), 0);
    h.Pack(message);
    if (!body.empty()) {
        std::memcpy(message.data() + 82, body.data(), body.size());
    }
    return message;
}

// One record of a notification reply: its code and body.
struct NotificationRecord {
    std::string code;
    std::string body;
    std::optional<int32_t> statedSize = {};  // the size in its head, when not the true one
};

// The body of a notification reply: the 55-byte head, then each record behind its 12-byte head.
inline std::string NotificationBody(std::string_view startKey, std::string_view endKey,
                                    const std::vector<NotificationRecord>& records,
                                    int16_t statedCount = -1) {
    TNotifyResponse head;
    head.SetStartConfKey(startKey);
    head.SetEndConfKey(endKey);
    head.SetNumOfRec(statedCount >= 0 ? statedCount : static_cast<int16_t>(records.size()));
    std::vector<uint8_t> bytes(55);
    head.Pack(bytes);
    for (const NotificationRecord& r : records) {
        TNotifyEntries entry;
        entry.SetAppMsgType(r.code);
        entry.SetRecordSize(r.statedSize.value_or(static_cast<int32_t>(r.body.size())));
        std::vector<uint8_t> h(12);
        entry.Pack(h);
        bytes.insert(bytes.end(), h.begin(), h.end());
        bytes.insert(bytes.end(), r.body.begin(), r.body.end());
    }
    return std::string(bytes.begin(), bytes.end());
}

inline std::string AsText(const std::vector<uint8_t>& bytes, size_t offset = 0,
                          size_t length = std::string::npos) {
    if (offset >= bytes.size()) {
        return {};
    }
    return std::string(
        bytes.begin() + static_cast<ptrdiff_t>(offset),
        bytes.begin() +
            static_cast<ptrdiff_t>(std::min(
                bytes.size(), length == std::string::npos ? bytes.size() : offset + length)));
}

}  // namespace pelk::common::testing
