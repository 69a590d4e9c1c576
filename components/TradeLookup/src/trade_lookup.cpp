// TradeLookup: the investor trade books' query. An ExecutionQueryRec on "TRDQRYRQ" becomes a
// TTradeLookupRequest on "PELKRETQ"; every trade of the "TRDQRYRP" pages becomes an
// ExecutionRowRec on "UITRDQRYP"; a page marked 'N' asks for the next one from its last trade's
// stamp, the last page ends the query with 10 on "UIQURYEND".
#include <cstring>
#include <stdexcept>
#include <string>

#include "pelk/common/lookups.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/common/trade_query_messages.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace tradelookup {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

constexpr const char* kTitle = "Trade";
constexpr int32_t kEnd = rec::kQueryEndTrades;

int32_t OnQueryRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnQueryReply(const char16_t* topic, const char16_t* key, void* data, intptr_t length);

// The functions are declared above because the table needs their addresses before their bodies
// appear.
constexpr pc::QueryTopic kTopics[] = {
    {"TRDQRYRQ", &OnQueryRequest},
    {"TRDQRYRP", &OnQueryReply},
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
// The handler's BindLookups binds it.
pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

class TradeLookupHandler final : public pc::QueryHandler {
public:
    TradeLookupHandler() : QueryHandler(kTopics) {}
    static TradeLookupHandler& GetInstance() { return pc::HandlerInstance<TradeLookupHandler>(); }

private:
    void BindLookups() override { Scrip().Bind(); }
};

// The component's state, guarded by the frame's lock.
struct State {
    pc::QueryFrame frame{TradeLookupHandler::GetInstance(), "TradeLookup"};
    pc::TTradeLookupRequest request;  // the saved query of the follow-up requests
    // The investor of the running query: it goes out with each page request, and replies are
    // checked against it.
    std::string client;
    pc::TTradeLookupResponse response;
};
State& S() {
    static State state;
    return state;
}

// The products whose shown symbol is built as a contract name. A trade that is neither one of
// these nor product 2 gets an empty symbol and default factors.
constexpr bool IsDerivative(int32_t product) {
    return product == 0 || product == 1 || product == 5 || product == 8 || product == 9;
}

// The unique symbol of a request's symbol text; empty for an empty text or a product that has
// no lookup.
std::string RequestSymbol(const std::string& text, int32_t product) {
    // Only products 2 and 5 can be looked up here, fewer than IsDerivative accepts: a text with
    // product 8 gives an empty symbol.
    const std::string_view symbol = pc::TrimPad(text, ' ');
    if (symbol.empty()) {
        return {};
    }
    if (product == 2) {
        return Scrip().GetEquityUniqueSymbol(symbol);
    }
    if (product == 5) {
        return Scrip().GetDerivUniqueSymbol(symbol);
    }
    return {};
}

// Sends the saved request, for the first page and for each follow-up. When it cannot be sent the
// query is ended at once, so the window does not wait for a page that will not come.
void SendPage(pc::QueryWork& work, State& s) {
    if (!work.Request("TRDQRYRQ", s.client, &s.request)) {
        work.End(kEnd, kTitle);
    }
}

// Fills one row from one trade. The board is passed in because it belongs to the page and not to
// the trade.
void AddRow(pc::QueryWork& work, const pc::TTradeRec& t, int32_t board) {
    rec::ExecutionRowRec r{};
    r.Exchange = t.m_ExDestination;
    r.Side = t.m_OrderVerb;
    r.ExecutedQty = t.m_TradeQty;
    r.TradePrice = t.m_TradePrice;
    r.Board = board;
    r.Segment = t.m_CashMargin;
    r.Brokerage = t.m_Brokerage;
    r.SystemDate = t.m_LastModifiedDate;
    r.ExchangeDate = t.m_ExchLmDate;
    r.ExchangeTime = t.m_ExchLmTime;
    r.SettlementNo = t.m_settlNo;
    r.BrokerType = t.m_BrokerType;

    std::string shown;
    std::string series;
    std::string productSymbol;
    pc::InstrumentFactors factors;
    const std::string symbol(pc::TrimPad(pc::GetText(t.m_Symbol), ' ', pc::TrimMode::End));
    // The key joins product and symbol without its end padding, so "ABC   " becomes "2-ABC". The
    // lookups use the same trimmed text.
    if (t.m_Product == 2) {
        productSymbol = std::to_string(t.m_Product) + "-" + symbol;
        shown = Scrip().GetEquitySymbol(symbol);
        series = Scrip().GetEquitySeries(symbol);
    } else if (IsDerivative(t.m_Product)) {
        int32_t contractProduct = 0;
        // Each step feeds the next: the contract name finds the unique symbol, and that symbol
        // finds the factors.
        shown =
            pc::BuildDerivContractName(pc::GetText(t.m_Symbol), pc::GetText(t.m_DispSymbol),
                                       pc::InstrumentClassToCode(t.m_CIFCode), &contractProduct);
        series = " ";
        const std::string unique =
            Scrip().GetDerivUniqueSymbolByProdExch(shown, t.m_Product, t.m_ExDestination);
        factors = Scrip().GetNum_demByProdExch(unique, t.m_Product, t.m_ExDestination);
    }

    pc::QueryDelivery& d = work.Row("UITRDQRYP", false);
    // Widened before the multiplication: a quantity of 50,000 at a price of 1,000,000 is
    // 50,000,000,000, far past the 32-bit limit of 2,147,483,647.
    r.TradeValue = d.Number(static_cast<int64_t>(t.m_TradeQty) * t.m_TradePrice);
    r.Timestamp = d.Number(t.m_LastModifiedTime);
    r.InvestorId = d.Text(pc::GetText(t.m_OnbehalfOfUser));
    r.Symbol = d.Text(shown);
    r.TradeRef = d.Text(pc::GetText(t.m_TradeId));
    r.OrderRef = d.Text(pc::GetText(t.m_OrderID));
    r.ExchangeOrderNo = d.Text(pc::GetText(t.m_ExchRefNo));
    r.ExchangeTradeNo = d.Text(pc::GetText(t.m_ExchTradeRefNo));
    r.Series = d.Text(series);
    r.SenderId = d.Text(pc::GetText(t.m_LastModifyUserId));
    r.Number88 = d.Number(factors.values[0]);
    r.Number92 = d.Number(factors.values[1]);
    r.Amount96 = d.Number(factors.values[2]);
    r.Amount100 = d.Number(factors.values[3]);
    r.Number104 = d.Number(factors.values[4]);
    r.SettlorId = d.Text(pc::GetText(t.m_SettlorId));
    r.ContractId = d.Text(pc::GetText(t.m_ContractorId));
    r.InstrumentKey = d.Text(productSymbol);
    r.ReferenceId = d.Text(pc::GetText(t.m_ReferenceId));
    d.SetRecord(r);
}

int32_t OnQueryRequest(const char16_t* topic, const char16_t* /*key*/, void* data,
                       intptr_t length) {
    const auto q = rec::RecordIn<rec::ExecutionQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    // The window's strings are copied now: they are the sender's only during this call.
    const std::string resume = pc::RecordText(q->ResumeTime);
    const std::string symbol = pc::RecordText(q->Symbol);
    State& s = S();
    // Looked up before Run but tested inside it, because ending the query needs the work object
    // that Run supplies.
    const auto client = s.frame.ClientId(q->InvestorId);
    return s.frame.Run("TradeLookup Request Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
        if (!client) {
            work.End(kEnd, kTitle);
            return;
        }
        pc::TTradeLookupRequest& r = s.request;
        // Starts from a fresh request, so neither a filter nor the page stamp of the previous
        // query carries over.
        r = pc::TTradeLookupRequest();
        r.m_CashMargin = q->CashMargin;
        // Exchange 2 is asked for as product 1 whatever the window sent; the symbol lookup below
        // still goes by the window's own product.
        r.m_Product = q->Exchange == 2 ? 1 : q->Product;
        r.m_CIFCode = q->InstrumentClass;
        r.m_StartDate = q->StartDate;
        r.m_EndDate = q->EndDate;
        r.m_ExDestination = q->Exchange;
        pc::SetText(r.m_Symbol, RequestSymbol(symbol, q->Product));
        r.m_BoardID = q->Board;
        // Date and time form the stamp to continue from. The window gives the first one, and
        // OnQueryReply overwrites it for each further page.
        r.m_Date = q->ResumeDate;
        r.m_Time = pc::LeadingNumber64(resume);
        s.client = *client;
        SendPage(work, s);
    });
}

int32_t OnQueryReply(const char16_t* topic, const char16_t* /*key*/, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("TradeLookup Response Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
        // A failed reply ends the query without reading its body.
        if (reply->responseCode != 0) {
            work.End(kEnd, kTitle);
            return;
        }
        pc::TTradeLookupResponse& page = s.response;
        pc::UnpackPage<pc::TTradeLookupResponse>(
            page, reply->body, [](const auto& p) -> int32_t { return p.m_NoOfRecords; });
        // Null for a page without trades. It refers to an entry of the page, so the entries may be
        // deleted only after its last use below.
        const pc::TTradeRec* last = page.GetLastEntry();
        // The query is not ended here, since the current investor's own page may still come. A
        // page without trades has no investor to compare and goes on to the end check.
        if (last != nullptr && !pc::SameClient(pc::GetText(last->m_OnbehalfOfUser), s.client)) {
            work.Log("TradeLookup: a page of another investor's query dropped");
            page.DeleteAllEntries();
            return;
        }
        for (const pc::TTradeRec& t : page.Entries()) {
            AddRow(work, t, page.m_BoardID);
        }
        // A page marked 'N' continues from its last trade; without a trade, or when the stamp
        // does not move on, there is nothing to continue from.
        if (page.m_EndOfDld == 'N' && last != nullptr &&
            (last->m_LastModifiedDate != s.request.m_Date ||
             last->m_LastModifiedTime != s.request.m_Time)) {
            // The stamp must be moved before SendPage, which sends the saved request as it stands;
            // the filters stay the same. If the request had date 20240115 and time 500 and the
            // last trade has the same pair, the same page would come back without end, so the
            // query ends instead.
            s.request.m_Date = last->m_LastModifiedDate;
            s.request.m_Time = last->m_LastModifiedTime;
            SendPage(work, s);
        } else {
            work.End(kEnd, kTitle);
        }
        // The response object lives on in the state, so its entries are cleared once the rows are
        // out.
        page.DeleteAllEntries();
    });
}

}  // namespace
}  // namespace tradelookup

PELK_EXPORT int32_t InitialiseTradeLookup() {
    tradelookup::TradeLookupHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseTradeLookup() {
    tradelookup::TradeLookupHandler::GetInstance().UnInitialise();
    return 0;
}
