// OrderTrail: the history of an order ("ORDHISRQ") or a spread order ("SPORDHISRQ"), asked
// with a TOrderTrailRequest on "PELKRETQ"; every event of "ORDHISRP" or "SPORHSRP" becomes a
// HistoryEventRec on "UIORDHIS", pages marked 'N' continue from the last event's stamp and the
// last page ends with 23. The trader limit view's "UITRDLMTREQ" asks "TRDLIMRQ" (the header
// alone); every product of "TRDLIMRP" becomes a TraderLimitRowRec on "UITRDLMIT".
#include <string>

#include "pelk/common/lookups.h"
#include "pelk/common/order_trail_messages.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace ordertrail {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

constexpr const char* kTitle = "Order";
// Order and spread histories share this end number, so the state needs no kind as OrderLookup's
// does.
constexpr int32_t kEnd = rec::kQueryEndOrderHistory;

int32_t OnOrderTrailRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t n);
int32_t OnSpreadTrailRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t n);
int32_t OnTrailReply(const char16_t* topic, const char16_t* key, void* data, intptr_t n);
int32_t OnTraderLimitRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t n);
int32_t OnTraderLimitReply(const char16_t* topic, const char16_t* key, void* data, intptr_t n);

// As in OrderLookup, one handler serves both history replies and reads the topic to choose the
// layout. The two trader limit topics form a separate exchange that shares only the frame.
constexpr pc::QueryTopic kTopics[] = {
    {"ORDHISRQ", &OnOrderTrailRequest},
    {"SPORDHISRQ", &OnSpreadTrailRequest},
    {"ORDHISRP", &OnTrailReply},
    {"SPORHSRP", &OnTrailReply},
    {"UITRDLMTREQ", &OnTraderLimitRequest},
    {"TRDLIMRP", &OnTraderLimitReply},
};

// Built on first use and bound by the handler below. Only plain order histories look a name up
// here; contract names are put together from the page itself.
pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

class OrderTrailHandler final : public pc::QueryHandler {
public:
    OrderTrailHandler() : QueryHandler(kTopics) {}
    static OrderTrailHandler& GetInstance() { return pc::HandlerInstance<OrderTrailHandler>(); }

private:
    void BindLookups() override { Scrip().Bind(); }
};

// Holds one running history. A new order or spread request overwrites request and client, and
// Answers then turns away pages that belong to the one before. The three page objects are refilled
// by successive replies.
struct State {
    pc::QueryFrame frame{OrderTrailHandler::GetInstance(), "OrderTrail"};
    pc::TOrderTrailRequest request;  // the saved query of the follow-ups
    // Sent with every page request and compared with the investor in the head of each page.
    std::string client;
    pc::Tordertrailresponse orders;
    pc::TSpreadOrderTrailRsp spreads;
    pc::TTraderLimitResponse limits;
};
// Apart from frame, the handlers touch these fields only inside frame.Run; new code should do the
// same.
State& S() {
    static State state;
    return state;
}

// Both histories go out on "ORDHISRQ" and are told apart by the class in the request. A request
// that cannot be sent gets no page, so the history is ended at once.
void SendPage(pc::QueryWork& work, State& s) {
    if (!work.Request("ORDHISRQ", s.client, &s.request)) {
        work.End(kEnd, kTitle);
    }
}

// The common start of both histories, which differ only in the class they ask with. A record that
// cannot be read returns 0 without an end record; an investor without a client id is answered with
// one.
int32_t StartHistory(const char16_t* topic, void* data, intptr_t length, bool spread) {
    const auto q = rec::RecordIn<rec::HistoryRequestRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    const std::string orderNo = pc::RecordText(q->OrderNo);
    const std::string exchangeOrderNo = pc::RecordText(q->ExchangeOrderNo);
    State& s = S();
    const auto client = s.frame.ClientId(q->InvestorId);
    return s.frame.Run("Order History Request  Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
        if (!client) {
            work.End(kEnd, kTitle);
            return;
        }
        s.client = *client;
        pc::TOrderTrailRequest& r = s.request;
        // A fresh request also clears the transaction stamp that follow-ups of an earlier history
        // left behind. The stamp is not set here, so the first page is asked with its initial
        // value.
        r = pc::TOrderTrailRequest();
        // Product 8 is asked for as product 1; the others go out as they came, so 5 stays 5.
        r.m_Product = q->Product == 8 ? 1 : q->Product;
        r.m_CIFCode = spread ? pc::kSpreadClass : 0;
        // The trimmed order number is more than a search key: Answers compares the head of every
        // page with it.
        pc::SetText(r.m_OrderID, pc::TrimPad(orderNo, ' '));
        pc::SetText(r.m_ExchRefNo, pc::TrimPad(exchangeOrderNo, ' '));
        SendPage(work, s);
    });
}

int32_t OnOrderTrailRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return StartHistory(topic, data, length, false);
}

int32_t OnSpreadTrailRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return StartHistory(topic, data, length, true);
}

// Narrower than the list in OrderLookup; StartHistory has already turned 8 into 1 when asking. A
// page of any other product, apart from equity on a plain order, shows no symbol.
constexpr bool IsContractProduct(int32_t product) {
    return product == 5 || product == 1;
}

// The state after an event, as both history rows carry it.
rec::HistoryEventRec EventOf(const pc::TrailStateFields& e, int32_t exchange) {
    // The side is left at zero here, because it is not among the shared fields; AddEvent sets it
    // from its own argument.
    rec::HistoryEventRec r{};
    r.Int0 = exchange;
    r.Int4 = e.m_CashMargin;
    r.OrderType = e.m_OrderType;
    r.Price = e.m_Price;
    r.TriggerPrice = e.m_StopPrice;
    r.PricePercentage = e.m_priceProt;
    r.TotalQty = e.m_OrderQty;
    r.PendingQty = e.m_LeavesQty;
    r.ExecutedQty = e.m_ExecutedQty;
    r.AvgPrice = e.m_AvgPrice;
    r.RejectCode = e.m_RejectCode;
    r.RejectedQty = e.m_RejectQty;
    r.OrderEvent = e.m_OrderEvent;
    r.SystemTime = e.m_PelkLmDate;
    r.ExchangeDate = e.m_ExchgLMTSDate;
    r.ExchangeTime = e.m_ExchgLMTSTime;
    r.Int68 = e.m_settlNo;
    r.ReplenishQty = e.m_DisclosedQty;
    r.MinFillQty = e.m_MinQty;
    r.ValidityDate = e.m_ExpiryDate;
    return r;
}

// The texts of a history head both replies share.
struct HeadTexts {
    // The three views point into the head of the unpacked page, so they hold only until that page
    // object is filled again. The two symbols are built texts and own their characters.
    std::string_view orderId;
    std::string_view investor;
    std::string_view exchangeOrderId;
    std::string symbol;
    std::string sellSymbol;
};

// A template because plain and spread events are different types that share the fields EventOf
// reads. Side and reference come in as arguments, since the two histories take them from different
// places.
template <typename Event>
void AddEvent(pc::QueryWork& work, const Event& e, int32_t exchange, int32_t side,
              const HeadTexts& head, std::string_view referenceId) {
    rec::HistoryEventRec r = EventOf(e, exchange);
    r.Side = side;
    // The row is opened before any text is set, because the record's text fields are filled with
    // what this delivery returns. SetRecord closes the sequence.
    pc::QueryDelivery& d = work.Row("UIORDHIS", true);
    r.Text84 = d.Text(head.orderId);
    r.Symbol1 = d.Text(head.symbol);
    r.Symbol2 = d.Text(head.sellSymbol);
    r.Text96 = d.Text(head.investor);
    r.Text100 = d.Text(head.exchangeOrderId);
    r.LastModifiedBy = d.Text(pc::GetText(e.m_LastModifyUserId));
    r.SystemDate = d.Number(e.m_PelkLmTime);
    r.Settlor = d.Text(pc::GetText(e.m_SettlorId));
    r.ReferenceId = d.Text(referenceId);
    d.SetRecord(r);
}

// After a page: the next one from the last event's stamp, or the end.
template <typename Event>
void FollowOrEnd(pc::QueryWork& work, State& s, char end, const Event* last) {
    // A page continues only if it is marked 'N', has an event and ends at another stamp than the
    // one asked from. Without the last test, a page ending where the request began would be asked
    // for again and again.
    if (end == 'N' && last != nullptr &&
        (last->m_PelkLmDate != s.request.m_TransactionDate ||
         last->m_PelkLmTime != s.request.m_TransactionTime)) {
        // Date and time move together. The order numbers, class and product of the saved request
        // stay as they are, so the follow-up asks about the same order.
        s.request.m_TransactionDate = last->m_PelkLmDate;
        s.request.m_TransactionTime = last->m_PelkLmTime;
        SendPage(work, s);
    } else {
        work.End(kEnd, kTitle);
    }
}

// Whether a head answers the running history: the same order of the same investor.
bool Answers(const State& s, std::string_view orderId, std::string_view investor) {
    // Both parts are needed: one investor can open the history of a second order while a page of
    // the first is still on its way, and only the order number tells the two apart.
    return pc::SameClient(investor, s.client) &&
           pc::SameClient(orderId, pc::GetText(s.request.m_OrderID));
}

// Unpacks, checks the owner, builds the names once from the head, then publishes an event row per
// entry. The stamp for the next page is taken before the entries are cleared.
void OrderHistoryPage(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    pc::Tordertrailresponse& page = s.orders;
    pc::UnpackPage<pc::Tordertrailresponse>(
        page, body, [](const auto& p) -> int32_t { return p.m_NoofRecords; });
    // The check reads the head of the page, so it also works on a page without events. It stands
    // before the first row and before FollowOrEnd, so a foreign page neither shows rows nor moves
    // the saved stamp, and no end record goes out for it.
    if (!Answers(s, pc::GetText(page.m_OrderID), pc::GetText(page.m_InvestorID))) {
        work.Log("OrderTrail: a page of another history dropped");
        return;
    }
    // A plain order has no second leg, so the sell symbol is a single space. The first symbol
    // starts empty and is filled below, depending on the product.
    HeadTexts head{pc::GetText(page.m_OrderID),
                   pc::GetText(page.m_InvestorID),
                   pc::GetText(page.m_ExchOrderID),
                   {},
                   " "};
    const std::string_view symbol = pc::TrimPad(pc::GetText(page.m_Symbol), ' ');
    if (page.m_Product == 2) {
        head.symbol = Scrip().GetEquitySymbol(symbol);
    } else if (IsContractProduct(page.m_Product)) {
        // The name builder reports a product number, but a history row has no place for it, so it
        // is dropped.
        int32_t product = 0;
        head.symbol =
            pc::BuildDerivContractName(symbol, pc::GetText(page.m_DisplaySymbol),
                                       pc::InstrumentClassToCode(page.m_CIFCode), &product);
    }
    // The head names the exchange by a code text; it is turned into the number the rows carry once
    // for the whole page.
    const int32_t exchange = pc::ExDestinationFromCode(pc::GetText(page.m_ExchangeID));
    for (const pc::TOrderTrailRec& e : page.Entries()) {
        AddEvent(work, e, exchange, page.m_OrderSide, head, pc::GetText(e.m_ReferenceId));
    }
    // An empty page is passed on as a null last event, which ends the history even if the page is
    // marked 'N'.
    FollowOrEnd(work, s, page.m_EndOfBlock, page.GetLastEntry());
    page.DeleteAllEntries();
}

// The counterpart for two-legged orders, with the same order of steps. There is no equity branch,
// as both symbols are contract names.
void SpreadHistoryPage(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    pc::TSpreadOrderTrailRsp& page = s.spreads;
    pc::UnpackPage<pc::TSpreadOrderTrailRsp>(
        page, body, [](const auto& p) -> int32_t { return p.m_NoofRecords; });
    if (!Answers(s, pc::GetText(page.m_OrderID), pc::GetText(page.m_InvestorID))) {
        work.Log("OrderTrail: a page of another history dropped");
        return;
    }
    // Both symbols start empty and stay so unless the product is a contract.
    HeadTexts head{pc::GetText(page.m_OrderID),
                   pc::GetText(page.m_InvestorID),
                   pc::GetText(page.m_ExchOrderID),
                   {},
                   {}};
    if (IsContractProduct(page.m_Product)) {
        const std::string_view kind = pc::InstrumentClassToCode(page.m_CIFCode);
        int32_t product = 0;
        // Each leg code is cut to its leading letters and digits, so a code such as "PLKF-X" is
        // named by "PLKF". Both legs use the class of the head.
        head.symbol =
            pc::BuildDerivContractName(pc::AlnumPrefix(pc::GetText(page.m_BuySymbol)),
                                       pc::GetText(page.m_BuyDisplaySymbol), kind, &product);
        head.sellSymbol =
            pc::BuildDerivContractName(pc::AlnumPrefix(pc::GetText(page.m_SellSymbol)),
                                       pc::GetText(page.m_SellDisplaySymbol), kind, &product);
    }
    const int32_t exchange = pc::ExDestinationFromCode(pc::GetText(page.m_ExchangeID));
    for (const pc::TSpreadOrderTrailRec& e : page.Entries()) {
        // A spread event carries its own side, while the plain history takes one side from the
        // head for every event. The reference text is left empty here.
        AddEvent(work, e, exchange, e.m_OrderSide, head, {});
    }
    FollowOrEnd(work, s, page.m_EndOfBlock, page.GetLastEntry());
    page.DeleteAllEntries();
}

int32_t OnTrailReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply) {
        return 0;
    }
    // The layouts of the two pages differ, so the topic must be read before the body is unpacked.
    const bool spread = rec::TopicText(topic) == "SPORHSRP";
    State& s = S();
    return s.frame.Run("Order History Response  Fail...", kEnd, kTitle, [&](pc::QueryWork& work) {
        // A reply with an error code ends the history without looking at the body, and so without
        // the owner check that the pages go through.
        if (reply->responseCode != 0) {
            work.End(kEnd, kTitle);
        } else if (spread) {
            SpreadHistoryPage(work, s, reply->body);
        } else {
            OrderHistoryPage(work, s, reply->body);
        }
    });
}

// ---- Trader limits ----

int32_t OnTraderLimitRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    // The record is read only to be checked; none of its fields goes into the request.
    if (!rec::RecordIn<rec::TraderLimitQueryRec>(topic, data, length)) {
        return 0;
    }
    // Number 0 and the empty title stand for a query without an end record, and for the same
    // reason the result of Request is not looked at. The client is a blank, as no investor is
    // named.
    return S().frame.Run("Trader Limit Request  Fail...", 0, "",
                         [](pc::QueryWork& work) { work.Request("TRDLIMRQ", " ", nullptr); });
}

// Limits arrive in one reply, with no continuation and no saved request to compare. An error reply
// is passed over and the view gets no row.
int32_t OnTraderLimitReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply || reply->responseCode != 0) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("Trader Limit Request  Fail...", 0, "", [&](pc::QueryWork& work) {
        pc::TTraderLimitResponse& page = s.limits;
        pc::UnpackPage<pc::TTraderLimitResponse>(
            page, reply->body, [](const auto& p) -> int32_t { return p.m_NoOfProducts; });
        for (const pc::TTraderLimitResponseRec& l : page.Entries()) {
            rec::TraderLimitRowRec r{};
            r.Int0 = l.m_Product;
            r.OrderQtyLimit = l.m_MaxQtyPerOrder;
            r.DayQtyLimit = l.m_MaxQtyPerDay;
            r.CumOrderQty = l.m_CumOrderQty;
            // The quantities above are plain integers of the record, while the money values below
            // go out as texts, so the delivery has to be opened between the two.
            pc::QueryDelivery& d = work.Row("UITRDLMIT", true);
            r.MaxOrderValue = d.Number(l.m_MaxOrderValuePerOrder);
            r.MaxDayValue = d.Number(l.m_MaxOrderValuePerDay);
            r.MaxBuyValue = d.Number(l.m_MaxBuyTradeValuePerDay);
            r.MaxSellValue = d.Number(l.m_MaxSellTradeValuePerDay);
            r.NetValue = d.Number(l.m_MaxNetTradeValuePerDay);
            r.GrossValue = d.Number(l.m_MaxGrossTradeValuePerDay);
            r.CumOrderValue = d.Number(l.m_CumOrderValue);
            r.CumBuyValue = d.Number(l.m_CumBuyTradeValue);
            r.CumSellValue = d.Number(l.m_CumSellTradeValue);
            r.CumNetValue = d.Number(l.m_CumNetTradeValue);
            r.CumGrossValue = d.Number(l.m_CumGrossTradeValue);
            d.SetRecord(r);
        }
        page.DeleteAllEntries();
    });
}

}  // namespace
}  // namespace ordertrail

// Returns 0 in every case, so the value does not tell a caller whether the topics were registered.
PELK_EXPORT int32_t InitialiseOrderTrail() {
    ordertrail::OrderTrailHandler::GetInstance().Initialise();
    return 0;
}

// Hands the stop to the shared handler object. The saved history in State is not cleared by this
// code; the next history request overwrites it.
PELK_EXPORT int32_t UnInitialiseOrderTrail() {
    ordertrail::OrderTrailHandler::GetInstance().UnInitialise();
    return 0;
}
