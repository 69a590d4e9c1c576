#pragma once
// The application header that begins every message exchanged with the trading servers: 82
// bytes naming the message, its length, the session context and the sender, and the server's
// response code on replies. RequestGate writes it in front of every request; the reply and
// notification routers read it.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

#include "pelk/common/message.h"

namespace pelk::common {

struct AppHeaderFields {
    char m_AppMsgType[9]{};
    int32_t m_MsgLength = 0;
    int32_t m_MaxBuffSize = 0;
    char m_APIVersion[5]{};
    char m_SessionContext[19]{};
    char m_SenderLocationID[7]{};
    char m_SenderSubID[13]{};
    char m_OnBehalfOfSubID[13]{};
    char m_PosResend = 0;
    char m_Filler = 0;
    int32_t m_ResponseCode = 0;
    int32_t m_SendingDate = 0;
    int32_t m_SendingTime = 0;

    std::string_view GetAppMsgType() const { return GetText(m_AppMsgType); }
    void SetAppMsgType(std::string_view v) { SetText(m_AppMsgType, v); }
    int32_t GetMsgLength() const { return m_MsgLength; }
    void SetMsgLength(int32_t v) { m_MsgLength = v; }
    int32_t GetMaxBuffSize() const { return m_MaxBuffSize; }
    void SetMaxBuffSize(int32_t v) { m_MaxBuffSize = v; }
    std::string_view GetAPIVersion() const { return GetText(m_APIVersion); }
    void SetAPIVersion(std::string_view v) { SetText(m_APIVersion, v); }
    std::string_view GetSessionContext() const { return GetText(m_SessionContext); }
    void SetSessionContext(std::string_view v) { SetText(m_SessionContext, v); }
    std::string_view GetSenderLocationID() const { return GetText(m_SenderLocationID); }
    void SetSenderLocationID(std::string_view v) { SetText(m_SenderLocationID, v); }
    std::string_view GetSenderSubID() const { return GetText(m_SenderSubID); }
    void SetSenderSubID(std::string_view v) { SetText(m_SenderSubID, v); }
    std::string_view GetOnBehalfOfSubID() const { return GetText(m_OnBehalfOfSubID); }
    void SetOnBehalfOfSubID(std::string_view v) { SetText(m_OnBehalfOfSubID, v); }
    char GetPosResend() const { return m_PosResend; }
    void SetPosResend(char v) { m_PosResend = v; }
    char GetFiller() const { return m_Filler; }
    void SetFiller(char v) { m_Filler = v; }
    int32_t GetResponseCode() const { return m_ResponseCode; }
    void SetResponseCode(int32_t v) { m_ResponseCode = v; }
    int32_t GetSendingDate() const { return m_SendingDate; }
    void SetSendingDate(int32_t v) { m_SendingDate = v; }
    int32_t GetSendingTime() const { return m_SendingTime; }
    void SetSendingTime(int32_t v) { m_SendingTime = v; }
};

// The session context is masked in every dump.
inline constexpr FieldDesc kAppHeaderFields[] = {
    Text<&AppHeaderFields::m_AppMsgType>("m_AppMsgType"),
    Long<&AppHeaderFields::m_MsgLength>("m_MsgLength"),
    Long<&AppHeaderFields::m_MaxBuffSize>("m_MaxBuffSize"),
    Text<&AppHeaderFields::m_APIVersion>("m_APIVersion"),
    Masked(Text<&AppHeaderFields::m_SessionContext>("m_SessionContext")),
    Text<&AppHeaderFields::m_SenderLocationID>("m_SenderLocationID"),
    Text<&AppHeaderFields::m_SenderSubID>("m_SenderSubID"),
    Text<&AppHeaderFields::m_OnBehalfOfSubID>("m_OnBehalfOfSubID"),
    Char<&AppHeaderFields::m_PosResend>("m_PosResend"),
    Char<&AppHeaderFields::m_Filler>("m_Filler"),
    Long<&AppHeaderFields::m_ResponseCode>("m_ResponseCode"),
    Long<&AppHeaderFields::m_SendingDate>("m_SendingDate"),
    Long<&AppHeaderFields::m_SendingTime>("m_SendingTime"),
};

inline constexpr MessageLayout kAppHeaderLayout{"TAPPHeader", kAppHeaderFields};

inline constexpr int32_t kAppHeaderBytes = 82;
// Where the session context lies in a packed header.
inline constexpr size_t kSessionContextOffset = 20;
inline constexpr size_t kSessionContextWidth = 18;

class TAPPHeader final : public MessageOf<AppHeaderFields, kAppHeaderLayout> {
public:
    // The heading line stands after the m_MaxBuffSize line, not first.
    void Dump(std::ostream& out) const override;
    void GetHeaderSize(int32_t* size) const { *size = kAppHeaderBytes; }
};

// The server's sending time (hhmmssmmm) as HHMMSS: a text of 8 digits gets a leading "0", a text
// of 9 or 10 digits is then cut to its first 6, any other length stays whole. 93015123 gives
// "093015" and 93015. The text goes to *text when given.
int32_t SinkTimeOf(int32_t sendingTime, std::string* text = nullptr);

}  // namespace pelk::common
