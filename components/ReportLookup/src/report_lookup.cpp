// ReportLookup: the cash transfer window's balance query ("CASHQRYQ") and the stock transfer
// window's holding query ("STOCQRYQ"). Holding pages marked 'Y' continue from the last
// instrument of the page, with the investor and group of the query; the last page ends the
// answer with "UISKTQEND".
//
// A query whose investor id is empty or over 12 characters, or whose starting instrument does
// not fit its 12 characters, is not sent: the window gets the end record the server link gives
// for a refused query (2 or 18), so that it is not left waiting. A holding page that does not
// unpack ends the answer the same way.
#include <optional>
#include <string>

#include "pelk/common/account_messages.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/records/accounts.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace report_lookup {
namespace {

namespace pc = pelk::common;
namespace ac = pelk::common::accounts;
namespace rec = pelk::records;

// Turns a window's query into a server request and the server's reply into rows for that window,
// for holdings and for cash balances. The four handlers are bound to their topics in one table and
// share one State, whose frame runs the work of each of them. A holding query may take several
// pages, so its investor and group are kept there between calls; a cash balance is a single reply
// and keeps nothing. Records that do not fit their topic and replies with a response code other
// than 0 are dropped without a row.
constexpr const char* kTitle = "ReportLookup";
constexpr uintptr_t kNotifyAccount = 1010;
// Also the number used for the cash balance row, so a receiver cannot tell the two apart by this
// number alone.
constexpr uintptr_t kNotifyHolding = 1011;

// Declared ahead because the definitions form a circle: the table names the handlers, the handler
// class takes the table, State takes the class, and the handlers use State.
int32_t OnHoldingQuery(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnHoldingReply(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnCashBalanceQuery(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnCashBalanceReply(const char16_t*, const char16_t*, void*, intptr_t);

constexpr pc::QueryTopic kTopics[] = {
    {"STOCQRYUIQ", &OnHoldingQuery},
    {"STOCQRYP", &OnHoldingReply},
    {"UICASHQRYQ", &OnCashBalanceQuery},
    {"CASHQRYP", &OnCashBalanceReply},
};

class ReportLookupHandler final : public pc::QueryHandler {
public:
    ReportLookupHandler() : QueryHandler(kTopics) {}
    static ReportLookupHandler& GetInstance() { return pc::HandlerInstance<ReportLookupHandler>(); }
};

// One set for the whole library. A new holding query replaces investor and group, and the next
// continuation uses the latest values.
struct State {
    pc::QueryFrame frame{ReportLookupHandler::GetInstance(), kTitle};
    std::string investor;  // of the holding query, for its continuations
    int32_t group = 0;
    ac::TStockQueryResponse page;
};
// Built at the first call and not at load time, so it does not depend on the order in which
// globals are set up.
State& S() {
    static State state;
    return state;
}

// Serves the first request and each continuation alike. If the request cannot be sent, the window
// gets the failure end record here, so callers need not check.
void SendHoldingRequest(pc::QueryWork& work, State& s, const std::string& startCode) {
    ac::TStockQueryRequest q;
    pc::SetText(q.m_INSCode, startCode);
    // The wire field has 16 bits, so only the low half of the group is kept: 65537 would go out as
    // 1.
    q.m_Grouptype = static_cast<int16_t>(s.group & 0xFFFF);
    if (!work.Request("STOCQRYQ", s.investor, &q)) {
        work.End(rec::kQueryEndHoldingsFailed, kTitle);
    }
}

// The regular end of the answer. Failures go through work.End with their own code instead.
void EndHoldings(pc::QueryWork& work) {
    work.Row("UISKTQEND", true).SetRecord(rec::HoldingQueryEndRec{0});
}

int32_t OnHoldingQuery(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    const auto q = rec::RecordIn<rec::StockHoldingQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    State& s = S();
    const auto investor = s.frame.ClientId(q->InvestorId);
    std::string start = pc::RecordText(q->StartCode);
    if (start.empty()) {
        // Two blanks also pass the length check below, which turns down only more than 12
        // characters.
        start = "  ";  // as the wire has always carried an empty code
    }
    // The work refers to this function's locals, so it must have finished by the time the call
    // returns.
    return s.frame.Run("ReportLookup Request Fail...", 0, kTitle, [&](pc::QueryWork& work) {
        // Checked inside the work and not before it, because the refusal has to reach the window
        // as an end record, and only the work can send one.
        if (!investor || start.size() > 12) {
            if (start.size() > 12) {
                ::platform::LogLine(::platform::LogLevel::Err,
                                    "ReportLookup: a starting instrument over 12 characters is "
                                    "refused; no request sent");
            }
            work.End(rec::kQueryEndHoldingsFailed, kTitle);
            return;
        }
        // Stored only once the query is accepted, so a refused one leaves the values of the
        // running query alone. They must be in place before the request, which reads the group and
        // investor from the state.
        s.investor = *investor;
        s.group = q->GroupType;
        SendHoldingRequest(work, s, start);
    });
}

int32_t OnHoldingReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply || reply->responseCode != 0) {
        return 0;
    }
    State& s = S();
    return s.frame.Run(
        "ReportLookup Response Fail...", rec::kQueryEndHoldingsFailed, kTitle,
        [&](pc::QueryWork& work) {
            // Empties what an earlier page may have left: the clearing at the end is skipped when
            // the work throws.
            s.page.DeleteAllEntries();
            int at = 0;
            if (s.page.Unpack(reply->body, &at) < 0) {
                // Leaves the work at once, before any row of this page is made; the frame then
                // ends the answer with the failure code it was given above.
                throw std::runtime_error("the holding page does not unpack");
            }
            for (const ac::TDPAccResp& a : s.page.DPAccountRec()) {
                pc::QueryDelivery& d = work.Row("UIDPACCP", kNotifyAccount);
                d.SetRecord(rec::DepositoryAccountRec{
                    a.m_DPAccountType, d.Text(pc::GetText(a.m_DPNumber)),
                    d.Text(pc::GetText(a.m_InvDPAccNO)), d.Text(pc::GetText(a.m_BenDPAccNO))});
            }
            for (const ac::TStockInfoResp& h : s.page.StocksInfoRec()) {
                pc::QueryDelivery& d = work.Row("UISKTINFOP", kNotifyHolding);
                d.SetRecord(rec::StockHoldingRec{
                    h.m_POAOPeningQty, h.m_InwardTransfer, h.m_OutwardTrnsORWithDrawals,
                    h.m_AvlWithDrawPOA, h.m_BlockForSalePOA, h.m_PoolOpeningQty,
                    h.m_PoolInwardTrans, h.m_PoolOutwardTrnsORWithDrawals, h.m_AvlWithDrawBEN,
                    h.m_BlockForSaleBEN, d.Text(pc::GetText(h.m_INSCode))});
            }
            // A page asking for more without a holding has no key to go on.
            if (s.page.m_RecordsMoreAvl == 'Y' && !s.page.StocksInfoRec().empty()) {
                // The key is the last holding of this page: if a page ends with instruments A and
                // B, the next request starts at B. It is read before the page is emptied below.
                SendHoldingRequest(
                    work, s, std::string(pc::GetText(s.page.StocksInfoRec().back().m_INSCode)));
            } else {
                // Also reached by a page marked 'Y' that has no holdings, so the window is closed
                // instead of the same request being repeated.
                EndHoldings(work);
            }
            s.page.DeleteAllEntries();
        });
}

int32_t OnCashBalanceQuery(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    const auto q = rec::RecordIn<rec::CashBalanceQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    State& s = S();
    const auto investor = s.frame.ClientId(q->InvestorId);
    return s.frame.Run("ReportLookup Request Fail...", 0, kTitle, [&](pc::QueryWork& work) {
        if (!investor) {
            work.End(rec::kQueryEndCashBalanceFailed, kTitle);
            return;
        }
        // The exchange and the continuation keys are sent as a single blank: this is always a
        // first request, as the reply handler never asks for more.
        ac::TInvAccountviewReq r;
        pc::SetText(r.m_InvestorID, *investor);
        r.m_AcctQueryType = ac::kNoQueryType;
        r.m_ViewType = 2;
        pc::SetText(r.m_ExchangeID, " ");
        pc::SetText(r.m_LastINSTrdCodeKey, " ");
        pc::SetText(r.m_CurrencyCode, "INS");
        r.m_StlType = ac::kAllSettlements;
        r.m_LastAcctHead = ac::kAcctHeadOpep;
        pc::SetText(r.m_ContinueExchangeID, " ");
        r.m_ContinueQueryType = ac::kNoQueryType;
        r.m_Grouptype = q->GroupType;
        // The investor is given twice, in the message body and to the request itself. A request
        // that cannot be sent ends the query at once.
        if (!work.Request("CASHQRYQ", *investor, &r)) {
            work.End(rec::kQueryEndCashBalanceFailed, kTitle);
        }
    });
}

int32_t OnCashBalanceReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply || reply->responseCode != 0) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("ReportLookup Response Fail...", rec::kQueryEndCashBalanceFailed, kTitle,
                       [&](pc::QueryWork& work) {
                           // Local to the call, unlike the holding page, as nothing of it is
                           // needed afterwards.
                           ac::TCashQueryResponse c;
                           int at = 0;
                           if (c.Unpack(reply->body, &at) < 0) {
                               throw std::runtime_error("the cash balance does not unpack");
                           }
                           // The one row is the whole answer; no end record follows it on success.
                           pc::QueryDelivery& d = work.Row("UICASHQRYP", kNotifyHolding);
                           d.SetRecord(rec::CashBalanceRec{
                               d.Number(c.m_OpeningClearedCash), d.Number(c.m_InwardCash),
                               d.Number(c.m_WithdrawnCash), d.Number(c.m_CashExceptions),
                               d.Number(c.m_NetBlockedCash), d.Number(c.m_FreeCashAvailable)});
                       });
}

}  // namespace
}  // namespace report_lookup

PELK_EXPORT int32_t InitialiseReportLookup() {
    report_lookup::ReportLookupHandler::GetInstance().Initialise();
    return 0;
}

// Leaves State as it is: investor and group keep their last values until the next accepted holding
// query.
PELK_EXPORT int32_t UnInitialiseReportLookup() {
    report_lookup::ReportLookupHandler::GetInstance().UnInitialise();
    return 0;
}
