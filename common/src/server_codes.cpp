#include "pelk/common/server_codes.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace pelk::common {
namespace {

// The width of the message code in the application header.
constexpr size_t kCodeWidth = 8;

// What the request gate does with a reply of the code, beyond routing it.
constexpr uint8_t kSilent = 1;       // no request status: session, price and news answers
constexpr uint8_t kOrderAnswer = 2;  // only a refusal gives a request status
constexpr uint8_t kUnreported = 4;   // its status is logged, never shown to the dealer
constexpr uint8_t kBulkAnswer = 8;   // a refusal ends the wait of a bulk upload

// How ReplyRouter passes a reply of the code on, beyond its room.
constexpr uint8_t kDownloadBlock = 1;      // a refused start-of-day block still ends its stage
constexpr uint8_t kLogOnRefusal = 2;       // a refusal reaches the log-on road
constexpr uint8_t kPriceChecked = 4;       // an order whose price the server may ask confirmed
constexpr uint8_t kAnswerWithoutBody = 8;  // a refusal or an empty answer reaches the asker

using Room = ReplyRoom;

struct ServerCode {
    std::string_view code = {};
    std::string_view caption = {};  // the message-type table's description
    bool notice = true;             // may also come as a record of a notification reply
    uint8_t gate = 0;
    uint8_t route = 0;
    Room room = Room::Small;
    int8_t queryKind = -1;  // the query wait a refusal or an empty answer ends
    std::string_view refusalTopic = {};
};

// Every code the servers send: the answers to the requests the components send ("...P",
// "...RP", "...RSP" and the few answers named otherwise, such as "SUBSCRIB", "CTODFAIL" and
// "CUORREJ") and the notices they push ("...NO", "...NOTIF", the spread notices "...AO" and
// "...RO"), whether or not a component subscribes to them yet. Never listed: the topics the
// system publishes itself, even where the name looks like an answer: everything beginning with
// "UI", the requests, the caches and snapshots, the error and connection topics, and the
// records components hand each other ("SUBSCRRP", "SUBSNOTP", "NTFRSP", "MCRECREP", "USRSTANP",
// "MRGGRP", "IDXTMRSTP", "STKMFRSP", the fund book rows), and two names no server is said to
// send: "BEST5RP" of the main program's own table of topic pairs, and "PRCQRYRESP", a price body
// without the response code a reply record starts with. The envelopes of the notification
// replies and the subscription reply never travel as records.
// Each line holds what the programs need of its code: its caption in the message-type table,
// the request gate's and ReplyRouter's handling, the room its body is republished in, the query
// kind whose wait a refusal or an empty answer ends and the topic a refusal is told on.
// Sorted, so that a lookup is a binary search.
constexpr std::array kServerCodes = std::to_array<ServerCode>({
    {.code = "ACCVIEWP",
     .caption = "Account View Response",
     .room = Room::Large,
     .queryKind = 1,
     .refusalTopic = "ACCRESCON"},
    {.code = "ALTDLDRP",
     .caption = "Alert Download Response",
     .route = kDownloadBlock,
     .room = Room::Large},
    {.code = "ALTMSGNO", .caption = "Alert Message Notification"},
    {.code = "BULKDLRP", .caption = "Bulk Order Delete Response", .room = Room::Large},
    {.code = "CASHQRYP", .caption = "Cash Query Response", .room = Room::Large, .queryKind = 2},
    {.code = "CASHTRP", .caption = "Cash Transfer Response", .room = Room::Large},
    {.code = "CFTPRICP", .caption = "Commodity Futures Price Limits Response"},
    {.code = "CHGPWDP",
     .caption = "Change Password Response",
     .route = kLogOnRefusal,
     .room = Room::Large},
    {.code = "CMOMRJRP", .caption = "Commodity Order Modify Reject Response"},
    {.code = "CMORADRP",
     .caption = "Commodity Order Add Response",
     .gate = kOrderAnswer | kBulkAnswer,
     .route = kPriceChecked},
    {.code = "CMORCARP", .caption = "Commodity Order Cancel Response", .gate = kOrderAnswer},
    {.code = "CMORMORP",
     .caption = "Commodity Order Modify Response",
     .gate = kOrderAnswer,
     .route = kPriceChecked},
    {.code = "CMORRJRP", .caption = "Commodity Order Reject Response"},
    {.code = "CTODACNO", .caption = "Convert to Delivery Notification"},
    {.code = "CTODACRP", .caption = "Convert to Delivery / Carryfwd Response"},
    {.code = "CTODDWNP",
     .caption = "Conversion Download Response",
     .route = kDownloadBlock,
     .refusalTopic = "CTODFAIL"},
    {.code = "CTODFAIL", .caption = "Cover Order Download Failure"},
    {.code = "CTODQRYP", .caption = "Conversion Query Response", .queryKind = 3},
    {.code = "CUOMRJRP", .caption = "Currency Order Modify Reject Response"},
    {.code = "CUORADRP",
     .caption = "Currency Order Add Response",
     .gate = kOrderAnswer | kBulkAnswer,
     .route = kPriceChecked},
    {.code = "CUORCARP", .caption = "Currency Order Cancel Response", .gate = kOrderAnswer},
    {.code = "CUORMORP",
     .caption = "Currency Order Modify Response",
     .gate = kOrderAnswer,
     .route = kPriceChecked},
    {.code = "CUORREJ", .caption = "Currency Order Reject Response"},
    {.code = "CUORRJRP", .caption = "Currency Order Reject Response"},
    {.code = "CUSMRJRP", .caption = "Currency Spread Order Modify Reject Response"},
    {.code = "CUSPADRP", .caption = "Currency Spread Order Add Response", .gate = kOrderAnswer},
    {.code = "CUSPCARP", .caption = "Currency Spread Order Cancel Response", .gate = kOrderAnswer},
    {.code = "CUSPMORP", .caption = "Currency Spread Order Modify Response", .gate = kOrderAnswer},
    {.code = "CUSPRJRP", .caption = "Currency Spread Order Reject Response"},
    {.code = "DRBULKDLRP", .caption = "Derivative Bulk Order Delete Response"},
    {.code = "DRORADNO", .caption = "Derivative Order Add Notification"},
    {.code = "DRORADRP",
     .caption = "Derivative Order Add Response",
     .gate = kOrderAnswer | kBulkAnswer,
     .route = kPriceChecked},
    {.code = "DRORARNO", .caption = "Derivative Order Add Reject Notification"},
    {.code = "DRORCAACPNO", .caption = "Derivative Order Cancel Accept Notification"},
    {.code = "DRORCAREJNO", .caption = "Derivative Order Cancel Reject Notification"},
    {.code = "DRORCAREJRP", .caption = "Derivative Order Cancel Reject Response"},
    {.code = "DRORCARP", .caption = "Derivative Order Cancel Response", .gate = kOrderAnswer},
    {.code = "DRORMOACPNO", .caption = "Derivative Order Modify Accept Notification"},
    {.code = "DRORMOREJNO", .caption = "Derivative Order Modify Reject Notification"},
    {.code = "DRORMORP",
     .caption = "Derivative Order Modify Response",
     .gate = kOrderAnswer,
     .route = kPriceChecked},
    {.code = "DRORRJRP", .caption = "Derivative Order Reject Response"},
    {.code = "DRSPADRP", .caption = "Derivative Spread Order Add Response", .gate = kOrderAnswer},
    {.code = "DRSPCARP",
     .caption = "Derivative Spread Order Cancel Response",
     .gate = kOrderAnswer},
    {.code = "DRSPMORP",
     .caption = "Derivative Spread Order Modify Response",
     .gate = kOrderAnswer},
    {.code = "DRSPRJRP",
     .caption = "Derivative Spread Order Reject Response",
     .gate = kOrderAnswer},
    {.code = "DRTRDNOTIF", .caption = "Derivative Trade Notification"},
    {.code = "DTLQRYRP", .caption = "Detail Query Response", .room = Room::Large},
    {.code = "EQCANREJRESP", .caption = "Equity Order Cancel Reject Response"},
    {.code = "EQORADNO", .caption = "Equity Order Add Notification"},
    {.code = "EQORADRP",
     .caption = "Equity Order Add Response",
     .gate = kOrderAnswer | kBulkAnswer,
     .route = kPriceChecked,
     .room = Room::Large},
    {.code = "EQORARNO", .caption = "Equity Order Add Reject Notification"},
    {.code = "EQORCANO", .caption = "Equity Order Cancel Notification"},
    {.code = "EQORCARP",
     .caption = "Equity Order Cancel Response",
     .gate = kOrderAnswer,
     .room = Room::Large},
    {.code = "EQORMONO", .caption = "Equity Order Modify Notification"},
    {.code = "EQORMORP",
     .caption = "Equity Order Modify Response",
     .gate = kOrderAnswer | kBulkAnswer,
     .route = kPriceChecked,
     .room = Room::Large},
    {.code = "EQORRJNO", .caption = "Equity Order Reject Notification"},
    {.code = "EQORRJRP", .caption = "Equity Order Reject Response"},
    {.code = "EQORTGNO", .caption = "Equity Order Trigger Notification"},
    {.code = "EQPOSIRP",
     .caption = "Equity Position Response",
     .room = Room::Large,
     .queryKind = 5,
     .refusalTopic = "POSRESCON"},
    {.code = "EXCANREJNOTIF", .caption = "Exchange Cancel Reject Notification"},
    {.code = "EXMODREJNOTIF", .caption = "Exchange Modify Reject Notification"},
    {.code = "EXRASQRP", .caption = "Exercise Assignment Query Response", .queryKind = 6},
    {.code = "EXRQRYRP", .caption = "Exercise Query Response", .queryKind = 6},
    {.code = "EXRTXNRP", .caption = "Exercise Transaction Response"},
    {.code = "FNOINFOP", .caption = "Contract Information Response"},
    {.code = "FRLOGFNO", .caption = "Forced Logoff Notification"},
    {.code = "IDXNEWSP",
     .caption = "Index and News Response",
     .gate = kSilent,
     .route = kAnswerWithoutBody,
     .room = Room::Large},
    {.code = "INSINFOP", .caption = "Instrument Information Response"},
    {.code = "INSTAPIP",
     .caption = "Instrumentation System Information Response",
     .route = kLogOnRefusal},
    {.code = "IPOORDNO", .caption = "IPO Order Notification"},
    {.code = "IPOORDP", .caption = "IPO Order Entry Response", .room = Room::Large},
    {.code = "IPOQRYRP", .caption = "IPO Query Response", .room = Room::Large, .queryKind = 19},
    {.code = "LOGOFFP", .caption = "Logoff Response", .gate = kSilent},
    {.code = "LOGONP", .caption = "Logon Response", .gate = kSilent},
    {.code = "MFCKRSP", .caption = "Mutual Fund Check Response", .gate = kOrderAnswer},
    {.code = "MFORADNO", .caption = "Mutual Fund Order Notification"},
    {.code = "MFORDERP", .caption = "Mutual Fund Order Entry Response"},
    {.code = "MFORDP",
     .caption = "Mutual Fund Order Response",
     .gate = kOrderAnswer,
     .room = Room::Large},
    {.code = "MRGNDP",
     .caption = "Margin Details Response",
     .room = Room::Large,
     .queryKind = 4,
     .refusalTopic = "MORRESCON"},
    {.code = "MRNGPRP", .caption = "Margin Group Response", .route = kLogOnRefusal},
    {.code = "MSGDLDRP",
     .caption = "Message Download Response",
     .room = Room::Large,
     .queryKind = 12},
    {.code = "NOTIFRCP", .caption = "Notification Recovery Response", .notice = false},
    {.code = "NOTIFREP", .caption = "Notification Response", .notice = false, .gate = kSilent},
    {.code = "ODDRORCARP", .caption = "Odd Lot Order Cancel Response"},
    {.code = "ODDRORMORP", .caption = "Odd Lot Order Modify Response"},
    {.code = "ODDTCKP", .caption = "Streaming Board Recovery Response", .gate = kOrderAnswer},
    {.code = "ORBDLDRP",
     .caption = "Order Book Download Response",
     .gate = kOrderAnswer | kUnreported,
     .route = kDownloadBlock,
     .room = Room::Large},
    {.code = "ORBQRYRP",
     .caption = "Order Book Query Response",
     .room = Room::Large,
     .queryKind = 9},
    {.code = "ORDHISRP", .caption = "Order History Response", .room = Room::Large},
    {.code = "OROWCHNO", .caption = "Order Ownership Change Notification"},
    {.code = "PMORADNO", .caption = "Match Order Add Notification"},
    {.code = "PMORADRP", .caption = "Match Order Add Response", .gate = kOrderAnswer},
    {.code = "PMORARNO", .caption = "Match Order Add Reject Notification"},
    {.code = "PMORCANO", .caption = "Match Order Cancel Notification"},
    {.code = "PMORCARP", .caption = "Match Order Cancel Response", .gate = kOrderAnswer},
    {.code = "PMORMONO", .caption = "Match Order Modify Notification"},
    {.code = "PMORMORP", .caption = "Match Order Modify Response", .gate = kOrderAnswer},
    {.code = "PMORRJNO", .caption = "Match Order Reject Notification"},
    {.code = "PMORRJRP", .caption = "Match Order Reject Response", .gate = kOrderAnswer},
    {.code = "PRICQRYP",
     .caption = "Price Query Response",
     .gate = kSilent,
     .route = kAnswerWithoutBody,
     .room = Room::Large},
    {.code = "PRNEWDRP",
     .caption = "Private News Download Response",
     .route = kDownloadBlock,
     .room = Room::Large},
    {.code = "PUBNEWNO", .caption = "Public News Notification"},
    {.code = "RECREP",
     .caption = "Board Recovery Response",
     .gate = kOrderAnswer | kUnreported,
     .room = Room::LargeAsReceived},
    {.code = "SPDINFOP", .caption = "Spread Contract Information Response"},
    {.code = "SPORADNO", .caption = "Spread Order Add Notification"},
    {.code = "SPORADRO", .caption = "Spread Order Add Response Notification"},
    {.code = "SPORADRP", .caption = "Spread Order Add Response"},
    {.code = "SPORCAAO", .caption = "Spread Order Cancel Accept Notification"},
    {.code = "SPORCARO", .caption = "Spread Order Cancel Response Notification"},
    {.code = "SPORCARP", .caption = "Spread Order Cancel Response"},
    {.code = "SPORHSRP", .caption = "Spread Order History Response", .room = Room::LargeAsReceived},
    {.code = "SPORMOAO", .caption = "Spread Order Modify Accept Notification"},
    {.code = "SPORMORO", .caption = "Spread Order Modify Response Notification"},
    {.code = "SPORMORP", .caption = "Spread Order Modify Response"},
    {.code = "SPORQYRP",
     .caption = "Spread Order Query Response",
     .room = Room::Large,
     .queryKind = 9},
    {.code = "STOCQRYP", .caption = "Stock Query Response", .room = Room::Large, .queryKind = 18},
    {.code = "SUBSCRIB", .caption = "Subscribe Request", .notice = false},
    {.code = "SYSINFOP",
     .caption = "System Information Response",
     .gate = kSilent,
     .route = kLogOnRefusal,
     .room = Room::LargeAsReceived},
    {.code = "SYSPRMRP", .caption = "System Parameter Response", .route = kLogOnRefusal},
    {.code = "TOPTENRP", .caption = "Top Ten Response", .queryKind = 13},
    {.code = "TRDDLDRP",
     .caption = "Trade Book Download Response",
     .gate = kOrderAnswer | kUnreported,
     .route = kDownloadBlock,
     .room = Room::Large},
    {.code = "TRDEXCNO", .caption = "Trade Execution Notification"},
    {.code = "TRDLIMRP", .caption = "Trading Limit Response"},
    {.code = "TRDQRYRP",
     .caption = "Trade Book Query Response",
     .room = Room::Large,
     .queryKind = 10},
    {.code = "USERNAMP", .caption = "User Name Response", .gate = kOrderAnswer | kUnreported},
    {.code = "USRSTANO", .caption = "User Status Notification"},
});

constexpr bool CodeBefore(const ServerCode& a, const ServerCode& b) {
    return a.code < b.code;
}
static_assert(std::is_sorted(kServerCodes.begin(), kServerCodes.end(), CodeBefore));
static_assert(std::adjacent_find(kServerCodes.begin(), kServerCodes.end(),
                                 [](const ServerCode& a, const ServerCode& b) {
                                     return a.code == b.code;
                                 }) == kServerCodes.end());

// The message header holds eight characters of a code, so the codes above that are longer
// arrive cut to their first eight. Each cut names one code on its road; the one cut that two
// codes share is told apart by the road (the cancel rejection answers a request, the notice
// comes inside a notification reply).
struct CutCode {
    std::string_view cut;
    std::string_view code;
    bool reply;
    bool notice;
    std::string_view caption;
};
constexpr std::array kCutCodes = std::to_array<CutCode>({
    {"DRBULKDL", "DRBULKDLRP", true, true, "Derivative Bulk Order Delete Response"},
    {"DRORCAAC", "DRORCAACPNO", true, true, "Derivative Order Cancel Accept Notification"},
    {"DRORCARE", "DRORCAREJRP", true, false, "Derivative Order Cancel Reject"},
    {"DRORCARE", "DRORCAREJNO", false, true, "Derivative Order Cancel Reject"},
    {"DRORMOAC", "DRORMOACPNO", true, true, "Derivative Order Modify Accept Notification"},
    {"DRORMORE", "DRORMOREJNO", true, true, "Derivative Order Modify Reject Notification"},
    {"DRTRDNOT", "DRTRDNOTIF", true, true, "Derivative Trade Notification"},
    {"EQCANREJ", "EQCANREJRESP", true, true, "Equity Order Cancel Reject Response"},
    {"EXCANREJ", "EXCANREJNOTIF", true, true, "Exchange Cancel Reject Notification"},
    {"EXMODREJ", "EXMODREJNOTIF", true, true, "Exchange Modify Reject Notification"},
    {"ODDRORCA", "ODDRORCARP", true, true, "Odd Lot Order Cancel Response"},
    {"ODDRORMO", "ODDRORMORP", true, true, "Odd Lot Order Modify Response"},
});

const ServerCode* Listed(std::string_view code) {
    const auto* found = std::lower_bound(kServerCodes.begin(), kServerCodes.end(),
                                         ServerCode{.code = code}, CodeBefore);
    return found == kServerCodes.end() || found->code != code ? nullptr : found;
}

}  // namespace

std::string_view ServerTopic(std::string_view code, ServerRoad road) {
    const bool reply = road == ServerRoad::Reply;
    if (code.size() == kCodeWidth) {
        for (const CutCode& c : kCutCodes) {
            if (c.cut == code && (reply ? c.reply : c.notice)) {
                return c.code;
            }
        }
    }
    const ServerCode* listed = Listed(code);
    if (listed == nullptr || !(reply || listed->notice)) {
        return {};
    }
    return listed->code;
}

ReplyTraits ReplyTraitsOf(std::string_view code) {
    const ServerCode* listed = Listed(code);
    const uint8_t f = listed != nullptr ? listed->gate : 0;
    return ReplyTraits{.silent = (f & kSilent) != 0,
                       .orderAnswer = (f & kOrderAnswer) != 0,
                       .unreported = (f & kUnreported) != 0,
                       .bulkAnswer = (f & kBulkAnswer) != 0};
}

ReplyRoute ReplyRouteOf(std::string_view code) {
    const ServerCode* listed = Listed(code);
    if (listed == nullptr) {
        return {};
    }
    const uint8_t f = listed->route;
    return ReplyRoute{.room = listed->room,
                      .downloadBlock = (f & kDownloadBlock) != 0,
                      .logOnRefusal = (f & kLogOnRefusal) != 0,
                      .priceChecked = (f & kPriceChecked) != 0,
                      .answerWithoutBody = (f & kAnswerWithoutBody) != 0,
                      .queryKind = listed->queryKind,
                      .refusalTopic = listed->refusalTopic};
}

std::string_view ServerCodeCaption(std::string_view code) {
    if (const ServerCode* listed = Listed(code)) {
        return listed->caption;
    }
    for (const CutCode& c : kCutCodes) {
        if (c.cut == code) {
            return c.caption;
        }
    }
    return {};
}

std::vector<std::string_view> ServerCodeNames() {
    std::vector<std::string_view> out;
    for (const ServerCode& c : kServerCodes) {
        out.push_back(c.code);
    }
    for (const CutCode& c : kCutCodes) {
        if (std::find(out.begin(), out.end(), c.cut) == out.end()) {
            out.push_back(c.cut);
        }
    }
    return out;
}

bool IsServerCode(std::string_view code, ServerRoad road) {
    return !ServerTopic(code, road).empty();
}

std::string PrintableCode(std::string_view code) {
    std::string out(code);
    for (char& c : out) {
        if (c < 0x20 || c > 0x7E) {
            c = '?';
        }
    }
    return out;
}

}  // namespace pelk::common
