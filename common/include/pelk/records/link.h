#pragma once
// Records of the server link (RequestGate, LinkAdapter, ReplyRouter, NoticeRouter) and the
// variable-length blocks that carry server messages inside the process. Header-only, no Qt.

#include <cstddef>
#include <cstdint>

namespace pelk::records {

// The result of LinkAdapter's ReconnectCPHandler when it did not run because the link was
// already reconnecting on its own (0 reconnected, 1 no host took the context).
inline constexpr int32_t kReconnectBusy = 2;

// "UIORDADDRSP", "UIALERTDWN": one line for the main program's message window.
struct UserMessageRec {
    int32_t Kind;    // LinkAdapter and LoginGate always send 4
    char16_t* Text;  // platform BSTR
};
using OrderMessageRec = UserMessageRec;
using StatusTextRec = UserMessageRec;
using MessageTextRec = UserMessageRec;

// "UIREQUEST", "SUBSCRRP", "STOPNOTIFY": the outcome of a request.
struct RequestStatusRec {
    int32_t ResponseCode;
    char16_t* ErrorText;    // GetErrorCode of the response code
    char16_t* MessageCode;  // m_AppMsgType of the reply
    char16_t* Description;  // GetAppMsgTypeDetail of the message code
};

// "APPLERR", 220 bytes: the error number and the message code of the failed request; every
// other byte 0.
struct AppErrorRec {
    int32_t ErrorCode;
    char Reserved[100];
    char MessageCode[116];  // terminated text
};
static_assert(sizeof(AppErrorRec) == 220);
static_assert(offsetof(AppErrorRec, ErrorCode) == 0);
static_assert(offsetof(AppErrorRec, MessageCode) == 104);

// A notification record, 1028 bytes: the status (0) and the record's body in 1024 bytes, as
// NoticeRouter publishes each notification under its code ("RMSALTMSG", "PRVTNEWS", ...).
struct NotificationRec {
    int32_t Status;
    uint8_t Body[1024];
};
static_assert(sizeof(NotificationRec) == 1028);
static_assert(offsetof(NotificationRec, Body) == 4);
using AlertNoticeRec = NotificationRec;
using PrivateNewsRec = NotificationRec;

// The odd-lot relay block of "MCRECREP": a recovery-response header and the relayed ticks.
inline constexpr int32_t kRelayBlockSize = 1028;

// Variable-length blocks: published with their real length; a receiver drops one shorter than
// its minimum and reads nothing past the published length or the room.
inline constexpr int32_t kReplyRecordMinimum = 4;  // the response code alone
inline constexpr int32_t kReplyRoomLarge = 6144;   // body room of the large groups
inline constexpr int32_t kReplyRoomSmall = 1024;   // small group and LOGONP
inline constexpr int32_t kPriceQueryErrorSize = 6152;
inline constexpr int32_t kTransportBlockMinimum = 24;  // L, then the 20-byte TReqHeader
inline constexpr int32_t kFramedBlockMinimum = 86;     // F, then the 82-byte TAPPHeader
inline constexpr int32_t kAppHeaderSize = 82;
inline constexpr int32_t kBroadcastHeaderSize = 18;
// At most this many bytes of payload leave RequestGate in one transport block.
inline constexpr int32_t kMaxRequestPayload = 7168;

// The reply record's fixed head; the body follows.
struct ReplyRecordHead {
    int32_t ResponseCode;  // host order, 0 = success
};
static_assert(sizeof(ReplyRecordHead) == 4);

// Lengths of the small notices of the link (their bytes are zero).
inline constexpr int32_t kStopLogOffLength = 16;
inline constexpr int32_t kSysInfoNoticeLength = 10;  // "NSYSINFOQ"
inline constexpr int32_t kStopNotifyNoticeLength = 100;
inline constexpr int32_t kStreamConnectLength = 1;  // "STRMCONN"
inline constexpr int32_t kMenuSysInfoLength = 1;    // "MNUSYSINFOQ"

}  // namespace pelk::records
