// TradeReports: the transfer windows' records become one request each on "PELKRETQ": a cash
// withdrawal ("CASHTRQ"), a stock transfer ("STOCKTRQ") or a cash transfer between two margin
// groups ("MRGTFRRQ"). Nothing comes back through this component.
//
// A text that does not fit its field, an investor id that is empty or over 12 characters, or a
// kind outside its table is refused with an ERR line and nothing is sent: a cut id or account
// number could name another investor's account.
#include <optional>
#include <string>

#include "pelk/common/account_messages.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/platform/log.h"
#include "pelk/records/accounts.h"
#include "pelk/records/intake.h"

namespace trade_reports {
namespace {

namespace pc = pelk::common;
namespace ac = pelk::common::accounts;
namespace rec = pelk::records;

// Declared ahead of its definition because the topic table below needs its address.
int32_t OnTransferRequest(const char16_t*, const char16_t*, void*, intptr_t);

// All three topics share one callback, which tells them apart by name. A new topic needs a row
// here and a branch in OnTransferRequest; without the branch its records are ignored and 0 is
// returned.
constexpr pc::QueryTopic kTopics[] = {
    {"UICASHTREQ", &OnTransferRequest},
    {"UISTOCKTRQ", &OnTransferRequest},
    {"UIMRGTFRRQ", &OnTransferRequest},
};

class TradeReportsHandler final : public pc::QueryHandler {
public:
    TradeReportsHandler() : QueryHandler(kTopics) {}
    static TradeReportsHandler& GetInstance() { return pc::HandlerInstance<TradeReportsHandler>(); }
};

// Built on the first call and then shared by the three send functions, which use it to check the
// investor id and to run the request.
pc::QueryFrame& Frame() {
    static pc::QueryFrame frame(TradeReportsHandler::GetInstance(), "TradeReports");
    return frame;
}

void Refuse(const std::string& why) {
    ::platform::LogLine(::platform::LogLevel::Err,
                        "TradeReports: " + why + "; the request is not sent");
}

// The text of a record's string when it fits width characters.
std::optional<std::string> Fitting(const char16_t* text, size_t width, const char* what) {
    // The length is measured after conversion, and a text of exactly width characters passes. An
    // empty text also passes, as an optional holding an empty string, so callers testing the
    // optional refuse only what is too long. A currency "EURO" against width 3 logs "a currency of
    // 4 characters is too long".
    std::string t = pc::RecordText(text);
    if (t.size() > width) {
        Refuse(std::string(what) + " of " + std::to_string(t.size()) + " characters is too long");
        return std::nullopt;
    }
    return t;
}

void SendCashTransfer(const rec::CashTransferRec& r) {
    const auto investor = Frame().ClientId(r.InvestorId);
    const auto currency = Fitting(r.Currency, 3, "a currency");
    // Both checks have run by now, so a record with two bad texts gets a log line for each before
    // it is dropped.
    if (!investor || !currency) {
        return;
    }
    // The kind is an index into the code table, so it must lie from 0 up to but not including
    // compared. The field is signed, hence the separate test for negatives.
    if (r.TransactionType < 0 || r.TransactionType >= pc::kCashTransferType.compared) {
        Refuse("cash transaction kind " + std::to_string(r.TransactionType));
        return;
    }
    ac::TCashTransferReq q;
    pc::SetText(q.m_ClientID, *investor);
    pc::SetText(q.m_CurrencyCode, *currency);
    q.m_TransactionType = r.TransactionType;
    // Fields the window does not supply are sent as a single blank, not as empty text; the test
    // reads the blank back from m_BankID.
    pc::SetText(q.m_InvBankAccNo, " ");
    pc::SetText(q.m_BrokerBankAccNo, " ");
    pc::SetText(q.m_BankID, " ");
    pc::SetText(q.m_favourof, " ");
    q.m_ClearFlag = 'Y';
    q.m_Date = 0;
    // Only the leading whole number of the text counts: "12.75" gives 12 and an empty text gives
    // 0, which is still sent.
    q.m_Amount = pc::LeadingNumber64(pc::RecordText(r.Amount));
    q.m_CashInstType = 0;  // "DD"
    q.m_RspCode = 0;
    // The test compares this text letter for letter, so a change here needs the same change there.
    pc::SetText(q.m_RspMessage, "Cash Withraw Request");
    q.m_Grouptype = r.GroupType;
    // The lambda holds q and investor by reference, so it must run before this function returns.
    Frame().Run("TradeReports Request Fail...", 0, {},
                [&](pc::QueryWork& work) { work.Request("CASHTRQ", *investor, &q); });
}

void SendStockTransfer(const rec::StockTransferRec& r) {
    // The widths are the longest accepted lengths: "IN300126" fills its 8 characters and
    // "1203320000012345" its 16, while an account of 17 is refused.
    const auto investor = Frame().ClientId(r.InvestorId);
    const auto dpId = Fitting(r.DepositoryId, 8, "a depository participant id");
    const auto account = Fitting(r.DepositoryAccount, 16, "a depository account");
    const auto code = Fitting(r.TradingCode, 12, "an instrument code");
    if (!investor || !dpId || !account || !code) {
        return;
    }
    if (r.TransactionType < 0 || r.TransactionType >= pc::kStockTransferType.compared) {
        Refuse("stock transfer kind " + std::to_string(r.TransactionType));
        return;
    }
    ac::TstockTransferReq q;
    pc::SetText(q.m_ClientID, *investor);
    // The index is stored as it is; the message layout turns it into the server's text code, kind
    // 4 being sent as INCRMBEN.
    q.m_TransactionType = r.TransactionType;
    pc::SetText(q.m_InvDPAccNo, *account);
    pc::SetText(q.m_BrokerDPAccNo, " ");
    pc::SetText(q.m_DPID, *dpId);
    pc::SetText(q.m_TradingCode, *code);
    q.m_Quantity = r.Quantity;
    q.m_RspCode = 0;
    q.m_GroupNo = r.GroupType;
    Frame().Run("TradeReports Request Fail...", 0, {},
                [&](pc::QueryWork& work) { work.Request("STOCKTRQ", *investor, &q); });
}

void SendMarginGroupTransfer(const rec::MarginGroupTransferRec& r) {
    const auto investor = Frame().ClientId(r.InvestorId);
    if (!investor) {
        return;
    }
    // This body has room for the amount and the two group numbers only, 16 bytes in all, so the
    // investor travels solely as the client argument of Request.
    ac::TMrgGrpTfrReq q;
    q.m_Amount = pc::LeadingNumber64(pc::RecordText(r.Amount));
    q.m_FromGroupNo = r.FromGroup;
    q.m_ToGroupNo = r.ToGroup;
    Frame().Run("TradeReports Request Fail...", 0, {}, [&](pc::QueryWork& work) {
        // The line is logged only when Request reports success.
        if (work.Request("MRGTFRRQ", *investor, &q)) {
            work.Log("< MrgGroupTransferRequest Sent >");
        }
    });
}

// Every path returns 0, so the publisher cannot tell a refused record from a sent one; the log is
// the only sign.
int32_t OnTransferRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    if (data == nullptr) {
        return 0;
    }
    const std::string name = pc::RecordText(topic);
    if (name == "UICASHTREQ") {
        // RecordIn checks the raw data against the record type and yields nothing if it does not
        // accept them, so no field is read before that.
        if (const auto r = rec::RecordIn<rec::CashTransferRec>(topic, data, length)) {
            SendCashTransfer(*r);
        }
    } else if (name == "UISTOCKTRQ") {
        if (const auto r = rec::RecordIn<rec::StockTransferRec>(topic, data, length)) {
            SendStockTransfer(*r);
        }
    } else if (name == "UIMRGTFRRQ") {
        if (const auto r = rec::RecordIn<rec::MarginGroupTransferRec>(topic, data, length)) {
            SendMarginGroupTransfer(*r);
        }
    }
    return 0;
}

}  // namespace
}  // namespace trade_reports

// The exported name is looked up as a string, as the test does when it starts the component, so
// renaming it breaks its callers even though everything still compiles.
PELK_EXPORT int32_t InitialiseTransReport() {
    trade_reports::TradeReportsHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseTransReport() {
    trade_reports::TradeReportsHandler::GetInstance().UnInitialise();
    return 0;
}
