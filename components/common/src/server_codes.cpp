#include "pelk/common/server_codes.h"

#include <algorithm>
#include <array>

namespace pelk::common {
namespace {

// The width of the message code in the application header.
constexpr size_t kCodeWidth = 8;

struct ServerCode {
    std::string_view code;
    bool notice;  // may also come as a record of a notification reply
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
    {"ACCVIEWP", true},      {"ALTDLDRP", true},    {"ALTMSGNO", true},    {"BULKDLRP", true},
    {"CASHQRYP", true},      {"CASHTRP", true},     {"CFTPRICP", true},    {"CHGPWDP", true},
    {"CMOMRJRP", true},      {"CMORADRP", true},    {"CMORCARP", true},    {"CMORMORP", true},
    {"CMORRJRP", true},      {"CTODACNO", true},    {"CTODACRP", true},    {"CTODDWNP", true},
    {"CTODFAIL", true},      {"CTODQRYP", true},    {"CUOMRJRP", true},    {"CUORADRP", true},
    {"CUORCARP", true},      {"CUORMORP", true},    {"CUORREJ", true},     {"CUORRJRP", true},
    {"CUSMRJRP", true},      {"CUSPADRP", true},    {"CUSPCARP", true},    {"CUSPMORP", true},
    {"CUSPRJRP", true},      {"DRBULKDLRP", true},  {"DRORADNO", true},    {"DRORADRP", true},
    {"DRORARNO", true},      {"DRORCAACPNO", true}, {"DRORCAREJNO", true}, {"DRORCAREJRP", true},
    {"DRORCARP", true},      {"DRORMOACPNO", true}, {"DRORMOREJNO", true}, {"DRORMORP", true},
    {"DRORRJRP", true},      {"DRSPADRP", true},    {"DRSPCARP", true},    {"DRSPMORP", true},
    {"DRSPRJRP", true},      {"DRTRDNOTIF", true},  {"DTLQRYRP", true},    {"EQCANREJRESP", true},
    {"EQORADNO", true},      {"EQORADRP", true},    {"EQORARNO", true},    {"EQORCANO", true},
    {"EQORCARP", true},      {"EQORMONO", true},    {"EQORMORP", true},    {"EQORRJNO", true},
    {"EQORRJRP", true},      {"EQORTGNO", true},    {"EQPOSIRP", true},    {"EXCANREJNOTIF", true},
    {"EXMODREJNOTIF", true}, {"EXRASQRP", true},    {"EXRQRYRP", true},    {"EXRTXNRP", true},
    {"FNOINFOP", true},      {"FRLOGFNO", true},    {"IDXNEWSP", true},    {"INSINFOP", true},
    {"INSTAPIP", true},      {"IPOORDNO", true},    {"IPOORDP", true},     {"IPOQRYRP", true},
    {"LOGOFFP", true},       {"LOGONP", true},      {"MFCKRSP", true},     {"MFORADNO", true},
    {"MFORDERP", true},      {"MFORDP", true},      {"MRGNDP", true},      {"MRNGPRP", true},
    {"MSGDLDRP", true},      {"NOTIFRCP", false},   {"NOTIFREP", false},   {"ODDRORCARP", true},
    {"ODDRORMORP", true},    {"ODDTCKP", true},     {"ORBDLDRP", true},    {"ORBQRYRP", true},
    {"ORDHISRP", true},      {"OROWCHNO", true},    {"PMORADNO", true},    {"PMORADRP", true},
    {"PMORARNO", true},      {"PMORCANO", true},    {"PMORCARP", true},    {"PMORMONO", true},
    {"PMORMORP", true},      {"PMORRJNO", true},    {"PMORRJRP", true},    {"PRICQRYP", true},
    {"PRNEWDRP", true},      {"PUBNEWNO", true},    {"RECREP", true},      {"SPDINFOP", true},
    {"SPORADNO", true},      {"SPORADRO", true},    {"SPORADRP", true},    {"SPORCAAO", true},
    {"SPORCARO", true},      {"SPORCARP", true},    {"SPORHSRP", true},    {"SPORMOAO", true},
    {"SPORMORO", true},      {"SPORMORP", true},    {"SPORQYRP", true},    {"STOCQRYP", true},
    {"SUBSCRIB", false},     {"SYSINFOP", true},    {"SYSPRMRP", true},    {"TOPTENRP", true},
    {"TRDDLDRP", true},      {"TRDEXCNO", true},    {"TRDLIMRP", true},    {"TRDQRYRP", true},
    {"USERNAMP", true},      {"USRSTANO", true},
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
