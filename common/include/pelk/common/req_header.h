#pragma once
// The request header ahead of every request body, and the transport block that carries both to
// RequestGate on "PELKRETQ": a 32-bit length L in host order, the 20-byte header, the body.

#include <cstdint>
#include <string_view>

#include "pelk/common/message.h"

namespace pelk::common {

struct ReqHeaderFields {
    char m_AppMsgType[9]{};
    char m_ClientID[13]{};

    std::string_view GetAppMsgType() const { return GetText(m_AppMsgType); }
    void SetAppMsgType(std::string_view v) { SetText(m_AppMsgType, v); }
    std::string_view GetClientID() const { return GetText(m_ClientID); }
    void SetClientID(std::string_view v) { SetText(m_ClientID, v); }
};

inline constexpr FieldDesc kReqHeaderFields[] = {
    Text<&ReqHeaderFields::m_AppMsgType>("m_AppMsgType"),
    Text<&ReqHeaderFields::m_ClientID>("m_ClientID"),
};

inline constexpr MessageLayout kReqHeaderLayout{"TReqHeader", kReqHeaderFields};

class TReqHeader final : public MessageOf<ReqHeaderFields, kReqHeaderLayout> {};

inline constexpr size_t kReqHeaderSize = 20;

// Writes L, the header (code, client id) and the packed body into out. Returns the bytes of the
// whole block (L + 4), or 0 when the block does not fit out or the body did not pack.
int PackTransportBlock(MutableBytes out, std::string_view code, std::string_view clientId,
                       const TBaseMessage& body);
// The same for a request of the header alone.
int PackTransportBlock(MutableBytes out, std::string_view code, std::string_view clientId);

}  // namespace pelk::common
