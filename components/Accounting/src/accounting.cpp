// Accounting: a statement window's query becomes one account-view request ("ACCVIEWQ"); each
// "ACCVIEWP" block goes to the processor of its family by its first byte. One statement query is
// open at a time: a query that arrives meanwhile is refused with NOTIFY 7001 and its own end
// record, and the open one stays guarded until its own end or "ACCRESCON".
#include "accounting.h"

#include <cstdio>
#include <optional>

#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/records/accounts.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace accounting {
namespace {

namespace pc = pelk::common;
namespace ac = pelk::common::accounts;
namespace rec = pelk::records;

constexpr const char* kRequestFail = "Accounting Request Fail...";
constexpr const char* kResponseFail = "Accounting Response Fail...";
constexpr uintptr_t kNotifyPending = 7001;

// Declared ahead because the topic table below needs their addresses, while their bodies need the
// helpers further down.
int32_t OnReply(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnMarginQuery(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnAuctionQuery(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnStockQuery(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnPayInOutQuery(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnCashQuery(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnReplyFailed(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnHoldingsQuery(const char16_t*, const char16_t*, void*, intptr_t);

// The handler's base receives this table at construction. A new topic needs a row here and a
// function with this signature.
constexpr pc::QueryTopic kTopics[] = {
    {"ACCVIEWP", &OnReply},        {"UIMARVIEWQ", &OnMarginQuery},  {"UIACCVIEWQ", &OnAuctionQuery},
    {"STKSMTRQ", &OnStockQuery},   {"PAYINOUTQ", &OnPayInOutQuery}, {"CASHSTAMQ", &OnCashQuery},
    {"ACCRESCON", &OnReplyFailed}, {"STKMFQ", &OnHoldingsQuery},
};

// Built on first use and shared by the whole component. The handler binds it, and other code gets
// it read-only through Scrip().
pc::ScripLookups& Lookups() {
    static pc::ScripLookups lookups;
    return lookups;
}

class AccountingHandler final : public pc::QueryHandler {
public:
    AccountingHandler() : QueryHandler(kTopics) {}
    static AccountingHandler& GetInstance() { return pc::HandlerInstance<AccountingHandler>(); }

private:
    void BindLookups() override { Lookups().Bind(); }
};

// One state for queries and replies alike, created on first use together with the handler it
// refers to. Its ctnResp is the guard: 0 when no statement is open, otherwise the end code of the
// open one.
State& S() {
    static State state(AccountingHandler::GetInstance());
    return state;
}

std::string Dashes(size_t n) {
    return std::string(n, '-');
}
// Pads the text to the width of a statement line: for "ContentLength End " that is 17 + 18 + 62 +
// 3 = 100 characters.
std::string EndLine(std::string_view text) {
    return Dashes(17) + std::string(text) + Dashes(62) + "   ";
}

// What differs between the first requests of the query topics.
struct FirstRequest {
    // Also serves as the guard's value while the query is open, so it must not be 0.
    int32_t endCode;
    // Used as a format with a single int behind it, so it must contain exactly one %d.
    const char* logFormat;
    int32_t queryType;
    // The handlers pass this on as the view, except for cash statements, where the query record
    // chooses.
    int32_t viewType;
    const char* exchange;
    const char* currency;
    int32_t continueType;
};

constexpr FirstRequest kCash{rec::kQueryEndCashStatement,
                             "ProcessCashReq  m_CtnResp --- >%d",
                             ac::kCashStatement,
                             ac::kViewSummary,
                             "",
                             "INR",
                             ac::kNoQueryType};
constexpr FirstRequest kMargin{rec::kQueryEndMarginStatement,
                               "processMrgReq  m_CtnResp --- >%d",
                               ac::kMarginStatement,
                               ac::kViewDetail,
                               "",
                               "INS",
                               ac::kMarginStatement};
// The only first request that names an exchange; the others leave that field empty.
constexpr FirstRequest kPayInOut{rec::kQueryEndPayInOut,
                                 "processPayinoutReq  m_CtnResp --- >%d",
                                 ac::kPayInOut,
                                 ac::kViewSummary,
                                 "ALL",
                                 "INR",
                                 ac::kMarginStatement};
constexpr FirstRequest kStock{rec::kQueryEndStockStatement,
                              "processAucStkReq  m_CtnResp --- >%d",
                              ac::kStockWithAuctions,
                              ac::kViewDetail,
                              "",
                              "INS",
                              ac::kNoQueryType};
// Ends with the same code as the stock statement, so the end code and the guard alone do not tell
// these two queries apart.
constexpr FirstRequest kAuction{rec::kQueryEndStockStatement,
                                "processAucReq  m_CtnResp --- >%d",
                                ac::kAuctions,
                                ac::kViewDetail,
                                "",
                                "INS",
                                ac::kAuctions};
constexpr FirstRequest kHoldings{rec::kQueryEndFundDpHoldings,
                                 "processAucStkReq  m_CtnResp --- >%d",
                                 ac::kFundDpHoldings,
                                 ac::kViewDetail,
                                 "",
                                 "INS",
                                 ac::kNoQueryType};

// Builds the opening request of a statement. The request object is reused, so it is reset as a
// whole first; otherwise keys and counts of the previous statement could travel with the new one.
// Group and view come from the caller, the rest from the topic's constants.
void FillFirst(ac::TInvAccountviewReq& r, const FirstRequest& f, const std::string& investor,
               int32_t group, int32_t view) {
    r = ac::TInvAccountviewReq{};
    pc::SetText(r.m_InvestorID, investor);
    r.m_AcctQueryType = f.queryType;
    r.m_ViewType = view;
    pc::SetText(r.m_ExchangeID, f.exchange);
    r.m_LastKeyForStk = 0;
    r.m_CountForStk = 0;
    r.m_QueryDate = 0;
    pc::SetText(r.m_CurrencyCode, f.currency);
    r.m_StlType = ac::kAllSettlements;
    r.m_LastAcctHead = ac::kAcctHeadOpep;
    r.m_ContinueKey = 0;
    r.m_ContinueQueryType = f.continueType;
    r.m_Grouptype = group;
}

// The common road of every query topic. `view` is the view type index, or nothing when the
// record asks for none the component knows.
int32_t Query(const FirstRequest& f, const char16_t* investorText, int32_t group,
              std::optional<int32_t> view, std::string* remember = nullptr,
              int32_t* rememberGroup = nullptr) {
    State& s = S();
    // May come back empty. That is judged only inside Run, where an end record can still be sent
    // to the waiting window.
    const auto investor = s.frame.ClientId(investorText);
    return s.frame.Run(kRequestFail, 0, {}, [&](pc::QueryWork& work) {
        char line[96];
        std::snprintf(line, sizeof line, f.logFormat, s.ctnResp);
        work.Log(line);
        // This test comes before the checks of the investor and view, so while a statement is open
        // every further query gets the same refusal, whatever it contains.
        if (s.ctnResp != 0) {
            // Another statement is on its way: this one is refused and the open one keeps its
            // guard, so that no third query interleaves with it.
            work.Notify(kNotifyPending);
            // Deliberately not EndFamily: with a stock statement open, a refused auction query
            // carries the same end code, and EndFamily would then release the guard of the open
            // one.
            work.EndWithLine(f.endCode, EndLine("ContentLength End "));
            return;
        }
        // Nothing has been sent yet and the guard is still 0, so the end record is all that is
        // needed for the window to stop waiting and the next query to be taken. Only the unknown
        // view is logged.
        if (!investor || !view) {
            if (!view) {
                ::platform::LogLine(::platform::LogLevel::Err,
                                    "Accounting: a cash statement view other than 1 or 2 "
                                    "is refused; no request sent");
            }
            work.EndWithLine(f.endCode, EndLine("ContentLength End "));
            return;
        }
        // Stored only after the checks, so a refused query cannot replace the investor of the
        // statement in progress. Whoever passes remember must pass rememberGroup as well, since it
        // is written without a test of its own.
        if (remember != nullptr) {
            *remember = *investor;
            *rememberGroup = group;
        }
        FillFirst(s.request, f, *investor, group, *view);
        // When sending fails the guard stays 0, so the user can simply ask again.
        if (!work.Request("ACCVIEWQ", *investor, &s.request)) {
            work.EndWithLine(f.endCode, EndLine("ContentLength End "));
            return;
        }
        // Set only after the request went out. EndFamily compares against this value to open the
        // way for the next query, so both sides must use the same end code.
        s.ctnResp = f.endCode;
    });
}

// Handles a null pointer before the record is read. An empty result makes the handlers return 0
// without an end record, because there is no query to answer.
template <typename Rec>
std::optional<Rec> In(const char16_t* topic, const void* data, intptr_t length) {
    if (data == nullptr) {
        return std::nullopt;
    }
    return rec::RecordIn<Rec>(topic, data, length);
}

int32_t OnCashQuery(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = In<rec::CashStatementQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    // Stays empty for any value other than 1 or 2, and Query then refuses with a log line instead
    // of guessing a view.
    std::optional<int32_t> view;
    if (q->View == 1) {
        view = ac::kViewSummary;
    } else if (q->View == 2) {
        view = ac::kViewDetail;
    }
    return Query(kCash, q->InvestorId, q->GroupType, view);
}

int32_t OnMarginQuery(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = In<rec::MarginViewRequestRec>(topic, data, length);
    return q ? Query(kMargin, q->InvestorId, q->GroupType, kMargin.viewType) : 0;
}

int32_t OnPayInOutQuery(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = In<rec::PayInOutQueryRec>(topic, data, length);
    return q ? Query(kPayInOut, q->InvestorId, q->GroupType, kPayInOut.viewType,
                     &S().payInOutInvestor, &S().payInOutGroup)
             : 0;
}

int32_t OnStockQuery(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = In<rec::StockStatementQueryRec>(topic, data, length);
    // The group goes into savedGroup, which the holdings query uses too, while the investors are
    // kept apart. That works because only one statement is open at a time.
    return q ? Query(kStock, q->InvestorId, q->GroupType, kStock.viewType, &S().stockInvestor,
                     &S().savedGroup)
             : 0;
}

int32_t OnAuctionQuery(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = In<rec::StatementQueryRec>(topic, data, length);
    // The group is fixed at 1 here instead of being taken from the record, so auctionGroup is 1
    // after any accepted auction query.
    return q ? Query(kAuction, q->InvestorId, 1, kAuction.viewType, &S().auctionInvestor,
                     &S().auctionGroup)
             : 0;
}

int32_t OnHoldingsQuery(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = In<rec::DPHoldingQueryRec>(topic, data, length);
    return q ? Query(kHoldings, q->InvestorId, q->GroupType, kHoldings.viewType,
                     &S().holdingsInvestor, &S().savedGroup)
             : 0;
}

// The families of the account-view replies by their first byte, with their end codes.
struct Family {
    char first;
    int32_t endCode;
};
// Three letters, 'C', 'L' and 'M', share the stock statement's end code, so the letter and not the
// code selects the processor. A letter added here needs its own case in OnReply as well; without
// one the block would reach the default and be ignored.
constexpr Family kFamilies[] = {
    {'A', rec::kQueryEndCashStatement},  {'B', rec::kQueryEndMarginStatement},
    {'C', rec::kQueryEndStockStatement}, {'I', rec::kQueryEndPayInOut},
    {'L', rec::kQueryEndStockStatement}, {'M', rec::kQueryEndStockStatement},
    {'O', rec::kQueryEndFundDpHoldings},
};

int32_t OnReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    // An empty body must be ruled out before the first byte is read below. A reply with an error
    // code is left alone too, and the guard does not change.
    if (!reply || reply->responseCode != 0 || reply->body.empty()) {
        return 0;
    }
    State& s = S();
    const char first = static_cast<char>(reply->body[0]);
    const Family* family = nullptr;
    for (const Family& f : kFamilies) {
        if (f.first == first) {
            family = &f;
        }
    }
    if (family == nullptr) {
        return 0;  // a block of no family this component reads: dropped, the query stays open
    }
    // The family is looked up before Run so that its end code can be handed over together with the
    // work. A block starting with 'L', for example, runs ProcessAuctions under the stock
    // statement's end code.
    return s.frame.Run(kResponseFail, family->endCode, {}, [&](pc::QueryWork& work) {
        switch (first) {
            case 'A':
                ProcessCashStatement(work, s, reply->body);
                return;
            case 'B':
                ProcessMarginStatement(work, s, reply->body);
                return;
            case 'C':
                ProcessStockStatement(work, s, reply->body);
                return;
            case 'I':
                ProcessPayInOut(work, s, reply->body);
                return;
            case 'L':
                ProcessAuctions(work, s, reply->body);
                return;
            case 'M':
                ProcessStockAndAuctions(work, s, reply->body);
                return;
            case 'O':
                ProcessFundHoldings(work, s, reply->body);
                return;
            default:
                break;
        }
    });
}

// The topic's data is not read: the open query is known from the guard alone.
int32_t OnReplyFailed(const char16_t*, const char16_t*, void*, intptr_t) {
    State& s = S();
    return s.frame.Run(kResponseFail, 0, {}, [&](pc::QueryWork& work) {
        // The end record goes out before the guard is cleared, because the guard holds the code
        // that tells the window which query has ended.
        work.EndWithLine(s.ctnResp, EndLine("ContentLength End "));
        s.ctnResp = 0;
    });
}

}  // namespace

const pc::ScripLookups& Scrip() {
    return Lookups();
}

// Sends the family's end record and releases the guard only if it belongs to this family. If a
// margin statement is open and a cash block ends, the codes differ and the margin statement stays
// guarded.
void EndFamily(pc::QueryWork& work, State& s, int32_t code, std::string line) {
    work.EndWithLine(code, std::move(line));
    if (s.ctnResp == code) {
        s.ctnResp = 0;
    }
}

}  // namespace accounting

// Exported entry point that sets up the single handler; it returns 0 in every case, so the result
// says nothing about success.
PELK_EXPORT int32_t InitialiseAccountingReport() {
    accounting::AccountingHandler::GetInstance().Initialise();
    return 0;
}

// Counterpart of the call above. The handler and the state are function-local statics and remain
// in existence afterwards.
PELK_EXPORT int32_t UnInitialiseAccountingReport() {
    accounting::AccountingHandler::GetInstance().UnInitialise();
    return 0;
}
