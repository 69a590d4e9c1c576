// OrderLookup: the investor order books' queries. "ORBQRYRQ" and "SPORBQRYRQ" become a
// TOrderLookupRequest on "PELKRETQ" (class "SP" for spread orders); every order of "ORBQRYRP"
// becomes an OrderLookupRecord on "UIORDQRYP", every spread order of "SPORQYRP" a
// SpreadOrderLookupRecord on "UISPORDQRYP"; pages marked 'N' continue from the last row's stamp,
// the last page ends with 9 or 21. The circuit filter window's "UICIRSYMQ" asks "CFTPRICQ" block
// by block; each instrument becomes a CircuitPriceRec on "UICFTCP", with no end record.
#include <cstring>
#include <string>

#include "pelk/common/lookups.h"
#include "pelk/common/order_query_messages.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace orderlookup {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

// Goes with the end record of both order book kinds; the circuit handlers pass an empty title, as
// their query has no end record.
constexpr const char* kTitle = "Order";
// A date written as year, month and day digits that lies before any real order. Together with time
// 0 it forms the resume stamp of a query that starts afresh.
constexpr int32_t kFirstResumeDate = 19000101;

int32_t OnOrderBookRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t len);
int32_t OnSpreadBookRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t len);
int32_t OnOrderBookReply(const char16_t* topic, const char16_t* key, void* data, intptr_t len);
int32_t OnCircuitRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t len);
int32_t OnCircuitReply(const char16_t* topic, const char16_t* key, void* data, intptr_t len);

// Both book replies go to one handler, which tells them apart by topic. The constructor below
// hands the table to the base class, so the handlers are declared ahead of it and defined after
// State, which they need.
constexpr pc::QueryTopic kTopics[] = {
    {"ORBQRYRQ", &OnOrderBookRequest}, {"SPORBQRYRQ", &OnSpreadBookRequest},
    {"ORBQRYRP", &OnOrderBookReply},   {"SPORQYRP", &OnOrderBookReply},
    {"UICIRSYMQ", &OnCircuitRequest},  {"CFTPRICP", &OnCircuitReply},
};

// Built on first use, so it does not depend on the order in which static objects of different
// source files are set up. AddOrder and AddSpread look names and factors up in the same object
// that BindLookups binds.
pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

class OrderLookupHandler final : public pc::QueryHandler {
public:
    OrderLookupHandler() : QueryHandler(kTopics) {}
    static OrderLookupHandler& GetInstance() { return pc::HandlerInstance<OrderLookupHandler>(); }

private:
    void BindLookups() override { Scrip().Bind(); }
};

// Picks the end number of a query and, in StartQuery, whether the class asked for comes from the
// window or is forced to the spread class.
enum class Kind { Order, Spread };

// What has to survive between a request and its pages. Order and spread queries share request,
// kind and client, so starting one replaces the other. The dates and times in request and the
// instrument number in circuit move on with each follow-up and so always hold the point last asked
// from.
struct State {
    pc::QueryFrame frame{OrderLookupHandler::GetInstance(), "OrderLookup"};
    pc::TOrderLookupRequest request;  // the saved query of the follow-ups
    // Written by StartQuery and read when a page was the last one or a request could not go out.
    // OnOrderBookReply does not use it to choose a layout; the reply's topic does that.
    Kind kind = Kind::Order;
    // Sent with each page request, and the id that the last row of a reply must match before the
    // page is shown.
    std::string client;
    pc::TOrderLookupResponse orders;
    pc::TSpreadOrderResponse spreads;
    pc::TCftPriceReqClass circuit;
    pc::TCftPriceRespClass prices;
};
// One state for the component, built on the first call. Apart from frame, its fields are touched
// only inside frame.Run, and new code should keep to that.
State& S() {
    static State state;
    return state;
}

int32_t EndNo(Kind kind) {
    return kind == Kind::Spread ? rec::kQueryEndSpreadOrders : rec::kQueryEndOrders;
}

// These products get a built contract name and looked-up factors. Product 2 has its own equity
// branch in AddOrder; any other number leaves symbol and series empty but still yields a row.
constexpr bool IsDerivative(int32_t product) {
    return product == 0 || product == 1 || product == 5 || product == 8 || product == 9;
}

// A blank settlor must reach the row as one space, not as an empty text. Two spaces, for example,
// trim to nothing and come back as " ".
std::string Settlor(std::string_view text) {
    const std::string_view trimmed = pc::TrimPad(text, ' ');
    return trimmed.empty() ? std::string(" ") : std::string(trimmed);
}

// Spread queries also go out on "ORBQRYRQ"; the class inside the request marks them as such. If
// the request cannot be sent, no page will follow, so the query is ended here and the window is
// not left waiting.
void SendPage(pc::QueryWork& work, State& s) {
    if (!work.Request("ORBQRYRQ", s.client, &s.request)) {
        work.End(EndNo(s.kind), kTitle);
    }
}

// The common steps of both window queries; the record's own fields come in as values.
template <typename Record>
int32_t StartQuery(const char16_t* topic, void* data, intptr_t length, Kind kind) {
    const auto q = rec::RecordIn<Record>(topic, data, length);
    if (!q) {
        return 0;
    }
    std::string resume;
    // The order record carries the resume time as text and the spread record as a number. Both are
    // brought to text here so that one parse further down serves both; the choice is made at
    // compile time because the field types differ.
    if constexpr (std::is_same_v<Record, rec::OrderBookQueryRec>) {
        resume = pc::RecordText(q->ResumeTime);
    } else {
        resume = std::to_string(q->ResumeTime);
    }
    State& s = S();
    // Worked out before Run but tested inside it, because a missing client has to be answered with
    // an end record and that needs the work object.
    const auto client = s.frame.ClientId(q->InvestorId);
    // The lambda borrows q, client and resume by reference, so this relies on Run calling it
    // before returning.
    return s.frame.Run(
        "OrderLookup Request Fail...", EndNo(kind), kTitle, [&](pc::QueryWork& work) {
            if (!client) {
                work.End(EndNo(kind), kTitle);
                return;
            }
            // Kind and client must be in place before SendPage, which sends the client and, on
            // failure, ends the query with the number of this kind.
            s.kind = kind;
            s.client = *client;
            pc::TOrderLookupRequest& r = s.request;
            // Starting from a fresh request keeps the stamp of an earlier query's last follow-up
            // out of this one. The window's symbol is not copied, so the query covers the book
            // regardless of it.
            r = pc::TOrderLookupRequest();
            r.m_Product = q->Product;
            // For a spread query the window's own class is dropped: a record with class 8 still
            // asks with the spread class.
            r.m_CIFCode = kind == Kind::Spread ? pc::kSpreadClass : q->InstrumentClass;
            r.m_CashMargin = q->CashMargin;
            r.m_EndDate = q->EndDate;
            r.m_ExDestination = q->Exchange;
            r.m_OrderQryStatus = q->QueryStatus;
            r.m_StartDate = q->StartDate;
            r.m_BoardID = q->Board;
            // Status 0 reads the book from its start.
            r.m_Date = q->QueryStatus == 0 ? kFirstResumeDate : q->ResumeDate;
            // With resume date 20240111 and time "777", status 3 asks from 20240111 and 777, while
            // status 0 asks from 19000101 and 0 and disregards both fields.
            r.m_Time = q->QueryStatus == 0 ? 0 : pc::LeadingNumber64(resume);
            SendPage(work, s);
        });
}

int32_t OnOrderBookRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return StartQuery<rec::OrderBookQueryRec>(topic, data, length, Kind::Order);
}

int32_t OnSpreadBookRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return StartQuery<rec::SpreadQueryRequestRec>(topic, data, length, Kind::Spread);
}

// Fills the record in three steps: plain numbers are copied, then names and factors are worked
// out, then the texts are added through the row's delivery. SetRecord comes last because it hands
// over the finished record.
void AddOrder(pc::QueryWork& work, const pc::TOrderRec& o, int32_t board) {
    rec::OrderLookupRecord r{};
    r.Exchange = o.m_ExDestination;
    r.Side = o.m_OrderVerb;
    r.TotalQty = o.m_TotalQty;
    r.PendingQty = o.m_RemainQty;
    r.Price = o.m_Price;
    r.ExecutedQty = o.m_ExecutedQty;
    r.AvgPrice = o.m_AvgPrice;
    r.Segment = o.m_CashMargin;
    r.Status = o.m_OrderQryStatus;
    r.SubStatus = o.m_SubOrderStatus;
    r.OrderType = o.m_OrderType;
    r.TriggerPrice = o.m_StopPx;
    r.DisclosedQty = o.m_DispQty;
    r.FillType = o.m_TimeInForce;
    r.Int60 = o.m_CIFCode;
    r.BrokerType = o.m_BrokerType;
    // The board stands in the head of the page and not in the order, so the rows of one page share
    // it.
    r.Int68 = board;
    r.Int72 = o.m_MinQty;
    r.PriceProtection = o.m_MktPercentage;
    r.ExchangeTime = o.m_ExchLmDate;
    r.ExchangeDate = o.m_ExchLmTime;
    r.SystemDateTime = o.m_LastModifiedDate;
    r.ValidityDate = o.m_ExpiryDate;

    std::string shown;
    std::string series;
    std::string productSymbol;
    pc::InstrumentFactors factors;
    // Symbols can arrive padded with blanks, which would otherwise end up in the lookup key and in
    // the product text below.
    const std::string_view symbol = pc::TrimPad(pc::GetText(o.m_Symbol), ' ');
    if (o.m_Product == 2) {
        // Product 2 with symbol "ABC" gives "2-ABC". For other products this text stays empty.
        productSymbol = std::to_string(o.m_Product) + "-" + std::string(symbol);
        shown = Scrip().GetEquitySymbol(symbol);
        series = Scrip().GetEquitySeries(symbol);
    } else if (IsDerivative(o.m_Product)) {
        // The call also sets r.Product, which is therefore not the order's own product number: an
        // index future of product 5 and class 1 gets 2. Equity rows keep the 0 from the empty
        // record.
        shown = pc::BuildDerivContractName(symbol, pc::GetText(o.m_DispSymbol),
                                           pc::InstrumentClassToCode(o.m_CIFCode), &r.Product);
        series = " ";
        // Factors are found in two steps: the displayed contract name leads to the unique symbol,
        // and that leads to the factors. Product and exchange go into both lookups.
        const std::string unique =
            Scrip().GetDerivUniqueSymbolByProdExch(shown, o.m_Product, o.m_ExDestination);
        factors = Scrip().GetNum_demByProdExch(unique, o.m_Product, o.m_ExDestination);
    }
    // This runs for equities too, with the factors as constructed. A contract that the master does
    // not hold gives the texts 0, 1, 0, 1, 0, so the row is still complete.
    const auto values = pc::ContractValues(factors.values, true);

    pc::QueryDelivery& d = work.Row("UIORDQRYP", true);
    r.OrderRef = d.Text(pc::GetText(o.m_OrderID));
    r.ExchangeOrderNo = d.Text(pc::GetText(o.m_ExchRefNo));
    r.InvestorId = d.Text(pc::GetText(o.m_OnbehalfOfUser));
    r.Symbol = d.Text(shown);
    // A time such as 91500000002 does not fit into 32 bits, so it travels among the texts and not
    // among the record's integers.
    r.Timestamp = d.Number(o.m_LastModifiedTime);
    r.Series = d.Text(series);
    r.Text120 = d.Text(values.texts[0]);
    r.Text124 = d.Text(values.texts[1]);
    r.Amount1 = d.Text(values.texts[2]);
    r.Amount2 = d.Text(values.texts[3]);
    r.NumberText136 = d.Text(values.texts[4]);
    r.Settlor = d.Text(Settlor(pc::GetText(o.m_SettlorId)));
    r.Text144 = d.Text(productSymbol);
    r.Text148 = d.Text(pc::GetText(o.m_Referenceid));
    d.SetRecord(r);
}

// The counterpart of AddOrder for a two-legged order. There is no equity branch, so a product
// outside IsDerivative gives a row with empty leg names and an empty series.
void AddSpread(pc::QueryWork& work, const pc::TSpreadorderrec& o) {
    rec::SpreadOrderLookupRecord r{};
    r.Exchange = o.m_ExchangeID;
    r.Side = o.m_OrderSide;
    r.TotalQty = o.m_OrderQty;
    r.PendingQty = o.m_LeavesQty;
    r.Price = o.m_Price;
    r.ExecutedQty = o.m_ExecutedQty;
    r.Int24 = o.m_AvgPrice;
    r.Segment = o.m_CashMargin;
    r.Status = o.m_Status;
    r.SubStatus = o.m_OrderSubstatus;
    r.OrderType = o.m_OrderType;
    r.Int44 = o.m_StopPrice;
    r.DisclosedQty = o.m_DisclosedQty;
    r.FillType = o.m_TimeInForce;
    r.Int60 = o.m_CIFCode;
    r.PriceProtection = o.m_priceProt;
    r.Int68 = o.m_ExchgLMTSDate;
    r.Int72 = o.m_ExchgLMTSTime;
    r.Int76 = o.m_PelkLmDate;
    r.ValidityDate = o.m_ExpDate;

    std::string buy;
    std::string sell;
    std::string series;
    pc::InstrumentFactors factors;
    if (IsDerivative(o.m_Product)) {
        const std::string_view kind = pc::InstrumentClassToCode(o.m_CIFCode);
        // The record has room for one product. The buy leg's value goes into this local and is
        // dropped; the sell leg's call below fills r.Product. Both legs are built from the same
        // class.
        int32_t buyProduct = 0;
        // A leg code is cut at its first character that is not a letter or digit: "PLKF-X" becomes
        // "PLKF", and the name then starts with "FUTIDX-PLKF-".
        buy = pc::BuildDerivContractName(pc::AlnumPrefix(pc::GetText(o.m_BuySymbol)),
                                         pc::GetText(o.m_BuyDisplaySymbol), kind, &buyProduct);
        sell = pc::BuildDerivContractName(pc::AlnumPrefix(pc::GetText(o.m_SellSymbol)),
                                          pc::GetText(o.m_SellDisplaySymbol), kind, &r.Product);
        series = " ";
        // The buy leg alone supplies the factors, and they stand for the whole spread row.
        const std::string unique =
            Scrip().GetDerivUniqueSymbolByProdExch(buy, o.m_Product, o.m_ExchangeID);
        factors = Scrip().GetNum_demByProdExch(unique, o.m_Product, o.m_ExchangeID);
    }
    const auto values = pc::ContractValues(factors.values, true);

    pc::QueryDelivery& d = work.Row("UISPORDQRYP", true);
    r.OrderRef = d.Text(pc::GetText(o.m_OrderID));
    r.ExchangeOrderNo = d.Text(pc::GetText(o.m_ExchOrderID));
    r.InvestorId = d.Text(pc::GetText(o.m_InvestorID));
    r.Symbol1 = d.Text(buy);
    r.Symbol2 = d.Text(sell);
    r.Text104 = d.Number(o.m_PelkLmTime);
    r.Series = d.Text(series);
    r.Text112 = d.Text(values.texts[0]);
    r.Text116 = d.Text(values.texts[1]);
    r.Amount1 = d.Text(values.texts[2]);
    r.Amount2 = d.Text(values.texts[3]);
    r.NumberText128 = d.Text(values.texts[4]);
    r.Settlor = d.Text(Settlor(pc::GetText(o.m_SettlorId)));
    r.ContractId = d.Text(pc::GetText(o.m_ContractId));
    d.SetRecord(r);
}

// After a page: the next one from the last row's stamp, or the end. A page marked 'N' that has
// no row, or whose stamp does not move on, has nothing to continue from and ends the query.
void FollowOrEnd(pc::QueryWork& work, State& s, char end, bool any, int32_t date, int64_t time) {
    // Asked from 19000101 and 0, a page ending at 20240112 and 91500000002 has moved on. If the
    // next page ended at that same stamp, asking again would repeat the same request without end.
    const bool moved = date != s.request.m_Date || time != s.request.m_Time;
    if (end == 'N' && any && moved) {
        // Only the stamp changes; the dates, status, class and exchange of the saved request go
        // out again unchanged, so each page belongs to the same selection.
        s.request.m_Date = date;
        s.request.m_Time = time;
        SendPage(work, s);
    } else {
        work.End(EndNo(s.kind), kTitle);
    }
}

int32_t OnOrderBookReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply) {
        return 0;
    }
    // The topic, not the saved kind, decides which layout the body is unpacked as and which end
    // number a failure gets.
    const bool spread = rec::TopicText(topic) == "SPORQYRP";
    State& s = S();
    const int32_t endNo = spread ? rec::kQueryEndSpreadOrders : rec::kQueryEndOrders;
    return s.frame.Run("OrderLookup Response Fail...", endNo, kTitle, [&](pc::QueryWork& work) {
        // A failed reply ends the query before the body is touched. There is no investor check on
        // this path, as no row has been unpacked to compare.
        if (reply->responseCode != 0) {
            work.End(endNo, kTitle);
            return;
        }
        if (spread) {
            pc::TSpreadOrderResponse& page = s.spreads;
            // The lambda tells UnpackPage which head field holds the number of rows, as the page
            // types name it differently.
            pc::UnpackPage<pc::TSpreadOrderResponse>(
                page, reply->body, [](const auto& p) -> int32_t { return p.m_NoOfRecords; });
            const pc::TSpreadorderrec* last = page.GetLastEntry();
            // The last row speaks for the whole page, and the check must come before the first row
            // is published. A foreign page is dropped without an end record, so the running query
            // keeps waiting for its own. An empty page has no owner to compare and goes on to
            // FollowOrEnd, which ends the query.
            if (last != nullptr && !pc::SameClient(pc::GetText(last->m_InvestorID), s.client)) {
                work.Log("OrderLookup: a page of another investor's query dropped");
                return;
            }
            for (const pc::TSpreadorderrec& o : page.Entries()) {
                AddSpread(work, o);
            }
            // The zeros given for an empty page are never asked from, because the missing last row
            // already makes FollowOrEnd end the query.
            FollowOrEnd(work, s, page.m_EndOfDld, last != nullptr, last ? last->m_PelkLmDate : 0,
                        last ? last->m_PelkLmTime : 0);
            // The entries are cleared after FollowOrEnd, since the resume stamp is read from the
            // last of them.
            page.DeleteAllEntries();
            return;
        }
        pc::TOrderLookupResponse& page = s.orders;
        pc::UnpackPage<pc::TOrderLookupResponse>(
            page, reply->body, [](const auto& p) -> int32_t { return p.m_NoOfRecords; });
        const pc::TOrderRec* last = page.GetLastEntry();
        // The same check as for spreads, but an order row names its investor in another field.
        if (last != nullptr && !pc::SameClient(pc::GetText(last->m_OnbehalfOfUser), s.client)) {
            work.Log("OrderLookup: a page of another investor's query dropped");
            return;
        }
        for (const pc::TOrderRec& o : page.Entries()) {
            AddOrder(work, o, page.m_BoardID);
        }
        FollowOrEnd(work, s, page.m_EndOfDld, last != nullptr, last ? last->m_LastModifiedDate : 0,
                    last ? last->m_LastModifiedTime : 0);
        page.DeleteAllEntries();
    });
}

// ---- Circuit filter prices ----

void SendCircuitQuery(pc::QueryWork& work, State& s) {
    // The client is a blank because filter prices belong to no investor. The result is not looked
    // at: this query has no end record to send when the request fails.
    work.Request("CFTPRICQ", " ", &s.circuit);
}

int32_t OnCircuitRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = rec::RecordIn<rec::CircuitQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("CircuitQuery Request Fail...", 0, "", [&](pc::QueryWork& work) {
        s.circuit.m_ExchangeID = q->Exchange;
        // The product is fixed to the number that AddOrder treats as equity; the window chooses
        // only the exchange and the starting point.
        s.circuit.m_ProductType = 2;
        // Kept in the state as well as sent, because OnCircuitReply compares the next block's last
        // instrument with it.
        s.circuit.m_MktInstrNo = q->StartAfter;
        SendCircuitQuery(work, s);
    });
}

// A reply with an error code is passed over without a word to the window, and the chain of blocks
// stops there. Unlike the order pages, there is no owner to check.
int32_t OnCircuitReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply || reply->responseCode != 0) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("CircuitQuery Response Fail...", 0, "", [&](pc::QueryWork& work) {
        pc::TCftPriceRespClass& page = s.prices;
        pc::UnpackPage<pc::TCftPriceRespClass>(
            page, reply->body, [](const auto& p) -> int32_t { return p.m_CountOfRsp; });
        for (const pc::TFilterPriceInfo& p : page.Entries()) {
            rec::CircuitPriceRec r{};
            r.High = p.m_PriceFilterHigh;
            r.Low = p.m_PriceFilterLow;
            r.LastPrice = p.m_LTP;
            pc::QueryDelivery& d = work.Row("UICFTCP", true);
            r.Symbol = d.Text(pc::GetText(p.m_Symbol));
            d.SetRecord(r);
            work.Log("-----------------CircuitQueryResponse   ----------   ");
        }
        // The next block starts after the last instrument; a block that does not move on ends.
        if (page.m_EndOfBlock == 'N' && page.m_LastMkiNo > s.circuit.m_MktInstrNo) {
            // Asked from 0, a block marked 'N' that ends at instrument 4711 leads to a request
            // from 4711. If the answer ended at 4711 again, it would not be greater and the chain
            // would stop.
            s.circuit.m_MktInstrNo = page.m_LastMkiNo;
            SendCircuitQuery(work, s);
        }
        page.DeleteAllEntries();
    });
}

}  // namespace
}  // namespace orderlookup

// Can be called twice in a row: a query published afterwards still leads to one request, not two.
PELK_EXPORT int32_t InitialiseOrderLookup() {
    orderlookup::OrderLookupHandler::GetInstance().Initialise();
    return 0;
}

// After this the six topics go unanswered until InitialiseOrderLookup is called again.
PELK_EXPORT int32_t UnInitialiseOrderLookup() {
    orderlookup::OrderLookupHandler::GetInstance().UnInitialise();
    return 0;
}
