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

struct ServerCode {
    std::string_view code;
    bool notice;  // may also come as a record of a notification reply
    uint8_t reply = 0;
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
// Sorted, so that a lookup is a binary search.
constexpr std::array kServerCodes = std::to_array<ServerCode>({
    {"ACCVIEWP", true},
    {"ALTDLDRP", true},
    {"ALTMSGNO", true},
    {"BULKDLRP", true},
    {"CASHQRYP", true},
    {"CASHTRP", true},
    {"CFTPRICP", true},
    {"CHGPWDP", true},
    {"CMOMRJRP", true},
    {"CMORADRP", true, kOrderAnswer | kBulkAnswer},
    {"CMORCARP", true, kOrderAnswer},
    {"CMORMORP", true, kOrderAnswer},
    {"CMORRJRP", true},
    {"CTODACNO", true},
    {"CTODACRP", true},
    {"CTODDWNP", true},
    {"CTODFAIL", true},
    {"CTODQRYP", true},
    {"CUOMRJRP", true},
    {"CUORADRP", true, kOrderAnswer | kBulkAnswer},
    {"CUORCARP", true, kOrderAnswer},
    {"CUORMORP", true, kOrderAnswer},
    {"CUORREJ", true},
    {"CUORRJRP", true},
    {"CUSMRJRP", true},
    {"CUSPADRP", true, kOrderAnswer},
    {"CUSPCARP", true, kOrderAnswer},
    {"CUSPMORP", true, kOrderAnswer},
    {"CUSPRJRP", true},
    {"DRBULKDLRP", true},
    {"DRORADNO", true},
    {"DRORADRP", true, kOrderAnswer | kBulkAnswer},
    {"DRORARNO", true},
    {"DRORCAACPNO", true},
    {"DRORCAREJNO", true},
    {"DRORCAREJRP", true},
    {"DRORCARP", true, kOrderAnswer},
    {"DRORMOACPNO", true},
    {"DRORMOREJNO", true},
    {"DRORMORP", true, kOrderAnswer},
    {"DRORRJRP", true},
    {"DRSPADRP", true, kOrderAnswer},
    {"DRSPCARP", true, kOrderAnswer},
    {"DRSPMORP", true, kOrderAnswer},
    {"DRSPRJRP", true, kOrderAnswer},
    {"DRTRDNOTIF", true},
    {"DTLQRYRP", true},
    {"EQCANREJRESP", true},
    {"EQORADNO", true},
    {"EQORADRP", true, kOrderAnswer | kBulkAnswer},
    {"EQORARNO", true},
    {"EQORCANO", true},
    {"EQORCARP", true, kOrderAnswer},
    {"EQORMONO", true},
    {"EQORMORP", true, kOrderAnswer | kBulkAnswer},
    {"EQORRJNO", true},
    {"EQORRJRP", true},
    {"EQORTGNO", true},
    {"EQPOSIRP", true},
    {"EXCANREJNOTIF", true},
    {"EXMODREJNOTIF", true},
    {"EXRASQRP", true},
    {"EXRQRYRP", true},
    {"EXRTXNRP", true},
    {"FNOINFOP", true},
    {"FRLOGFNO", true},
    {"IDXNEWSP", true, kSilent},
    {"INSINFOP", true},
    {"INSTAPIP", true},
    {"IPOORDNO", true},
    {"IPOORDP", true},
    {"IPOQRYRP", true},
    {"LOGOFFP", true, kSilent},
    {"LOGONP", true, kSilent},
    {"MFCKRSP", true, kOrderAnswer},
    {"MFORADNO", true},
    {"MFORDERP", true},
    {"MFORDP", true, kOrderAnswer},
    {"MRGNDP", true},
    {"MRNGPRP", true},
    {"MSGDLDRP", true},
    {"NOTIFRCP", false},
    {"NOTIFREP", false, kSilent},
    {"ODDRORCARP", true},
    {"ODDRORMORP", true},
    {"ODDTCKP", true, kOrderAnswer},
    {"ORBDLDRP", true, kOrderAnswer | kUnreported},
    {"ORBQRYRP", true},
    {"ORDHISRP", true},
    {"OROWCHNO", true},
    {"PMORADNO", true},
    {"PMORADRP", true, kOrderAnswer},
    {"PMORARNO", true},
    {"PMORCANO", true},
    {"PMORCARP", true, kOrderAnswer},
    {"PMORMONO", true},
    {"PMORMORP", true, kOrderAnswer},
    {"PMORRJNO", true},
    {"PMORRJRP", true, kOrderAnswer},
    {"PRICQRYP", true, kSilent},
    {"PRNEWDRP", true},
    {"PUBNEWNO", true},
    {"RECREP", true, kOrderAnswer | kUnreported},
    {"SPDINFOP", true},
    {"SPORADNO", true},
    {"SPORADRO", true},
    {"SPORADRP", true},
    {"SPORCAAO", true},
    {"SPORCARO", true},
    {"SPORCARP", true},
    {"SPORHSRP", true},
    {"SPORMOAO", true},
    {"SPORMORO", true},
    {"SPORMORP", true},
    {"SPORQYRP", true},
    {"STOCQRYP", true},
    {"SUBSCRIB", false},
    {"SYSINFOP", true, kSilent},
    {"SYSPRMRP", true},
    {"TOPTENRP", true},
    {"TRDDLDRP", true, kOrderAnswer | kUnreported},
    {"TRDEXCNO", true},
    {"TRDLIMRP", true},
    {"TRDQRYRP", true},
    {"USERNAMP", true, kOrderAnswer | kUnreported},
    {"USRSTANO", true},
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
};
constexpr std::array kCutCodes = std::to_array<CutCode>({
    {"DRBULKDL", "DRBULKDLRP", true, true},
    {"DRORCAAC", "DRORCAACPNO", true, true},
    {"DRORCARE", "DRORCAREJRP", true, false},
    {"DRORCARE", "DRORCAREJNO", false, true},
    {"DRORMOAC", "DRORMOACPNO", true, true},
    {"DRORMORE", "DRORMOREJNO", true, true},
    {"DRTRDNOT", "DRTRDNOTIF", true, true},
    {"EQCANREJ", "EQCANREJRESP", true, true},
    {"EXCANREJ", "EXCANREJNOTIF", true, true},
    {"EXMODREJ", "EXMODREJNOTIF", true, true},
    {"ODDRORCA", "ODDRORCARP", true, true},
    {"ODDRORMO", "ODDRORMORP", true, true},
});

const ServerCode* Listed(std::string_view code) {
    const auto* found = std::lower_bound(kServerCodes.begin(), kServerCodes.end(),
                                         ServerCode{code, false}, CodeBefore);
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
    const uint8_t f = listed != nullptr ? listed->reply : 0;
    return ReplyTraits{.silent = (f & kSilent) != 0,
                       .orderAnswer = (f & kOrderAnswer) != 0,
                       .unreported = (f & kUnreported) != 0,
                       .bulkAnswer = (f & kBulkAnswer) != 0};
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
