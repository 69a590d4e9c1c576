#pragma once
// The replies that two windows take: the window that sends the query tells the road which of
// them it is for, and the road hands each reply on by the last word it was told (never by a
// lookup of the window). GUI thread only.

namespace notification {

// Investor details ("UIDTLQRYRP"): the IPO application window unless a fund window asked.
enum class InvestorDetailsFor { Ipo, Fund };
// The cheque part of an order's details ("UIPODETBQRYRP"): the fund order detail unless the
// IPO order book asked.
enum class ChequeDetailsFor { Fund, Ipo };
// The fund or IPO book that waits for the end of its query (kind 19), to get its buttons back.
enum class FundBookQuery { None, FundOrders, Systematic, IpoOrders, Holdings };

struct ReplyRoutes {
    InvestorDetailsFor investorDetails = InvestorDetailsFor::Ipo;
    ChequeDetailsFor chequeDetails = ChequeDetailsFor::Fund;
    // An IPO application's details go to the modify window while its modification or its
    // cancellation is asked, else to the detail window.
    bool ipoModifyAsked = false;
    bool ipoCancelAsked = false;
    // The holding rows ("UIHOLQRYP") go to the holding book once it has asked (for the rest of
    // the process), else to the fund transactions window.
    bool holdingBookAsked = false;
    FundBookQuery fundBookWaiting = FundBookQuery::None;
    // The investor order rows ("UIORDQRYP") and trade rows ("UITRDQRYP") go to the split view
    // of their book when it sent the last query, else to the single view; their query ends
    // give that view its buttons back.
    bool investorOrdersSplit = false;
    bool investorTradesSplit = false;
};

// What the road was told last.
const ReplyRoutes& Routes();

void AskInvestorDetailsFor(InvestorDetailsFor asker);
void AskChequeDetailsFor(ChequeDetailsFor asker);
void AskIpoModify(bool asked);
void AskIpoCancel(bool asked);
void AskHoldingRowsForBook();
void AskInvestorOrderRows(bool split);
void AskInvestorTradeRows(bool split);
// None: no fund book waits any more.
void AwaitFundBookQuery(FundBookQuery book);

// Every route as at start (tests).
void ResetReplyRoutes();

}  // namespace notification
