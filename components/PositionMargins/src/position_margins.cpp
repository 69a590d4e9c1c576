// PositionMargins: the position and margin-detail queries of the position and margin windows.
// "EQPOSQRYQ" and "FOPOSQRYQ" become "EQPOSIRQ"; each "EQPOSIRP" page becomes one row per entry
// on "UIEQMARPOSQRY" ("UINOREC" for an equity answer without entries), pages marked 'N'
// continue from the page's key, and the last page (or "POSRESCON") ends the query with 5.
// "EQMARQRYQ" and "FOMRGNDQ" become "MRGNDQ"; one margin-detail query is outstanding at a time
// and a second one is refused with NOTIFY 7001. Each "MRGNDP" page becomes one row per margin or
// short-sell entry on "UIEQMARDETP"; the last page, "MORRESCON", an "APPLERR" for "MRGNDQ", a
// discarded request ("ENBLREFSH") or the log-off end the margin-detail query with 7.
#include <cstring>
#include <string>

#include "pelk/common/client_notify.h"
#include "pelk/common/lookups.h"
#include "pelk/common/margin_messages.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"
#include "pelk/records/link.h"
#include "pelk/records/queries.h"

namespace position_margins {
namespace {

namespace pc = pelk::common;
namespace pm = pelk::common::margins;
namespace rec = pelk::records;

constexpr const char* kTitle = "PositionMargins";
constexpr uintptr_t kNotifyPending = 7001;
constexpr const char* kBeforeSendLine =
    "-----------------Before Position query send "
    "-------------------------------------------------------------   ";
constexpr const char* kAfterSendLine =
    "-----------------After Position query "
    "send--------------------------------------------------------------   ";

// Declared ahead because kTopics needs their addresses, while their bodies use S(), whose State is
// built on the handler that takes kTopics.
int32_t OnEquityPositionQuery(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnDerivPositionQuery(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnPositionReply(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnEquityMarginRequest(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnMarginDetailReply(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnDerivMarginRequest(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnApplicationError(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnMarginDetailFailed(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnPositionFailed(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnMarginReleased(const char16_t*, const char16_t*, void*, intptr_t);

// The topic table handed to the base class. "ENBLREFSH" and "LOGOFFQ" share one handler, as both
// only drop the outstanding margin-detail query.
constexpr pc::QueryTopic kTopics[] = {
    {"EQPOSQRYQ", &OnEquityPositionQuery}, {"FOPOSQRYQ", &OnDerivPositionQuery},
    {"EQPOSIRP", &OnPositionReply},        {"EQMARQRYQ", &OnEquityMarginRequest},
    {"MRGNDP", &OnMarginDetailReply},      {"FOMRGNDQ", &OnDerivMarginRequest},
    {"APPLERR", &OnApplicationError},      {"MORRESCON", &OnMarginDetailFailed},
    {"POSRESCON", &OnPositionFailed},      {"ENBLREFSH", &OnMarginReleased},
    {"LOGOFFQ", &OnMarginReleased},
};

// One lookup object serves every row builder. It is a function-local static, so it is built on
// first use and not in an order that depends on other static objects.
pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

class PositionMarginsHandler final : public pc::QueryHandler {
public:
    PositionMarginsHandler() : QueryHandler(kTopics) {}
    static PositionMarginsHandler& GetInstance() {
        return pc::HandlerInstance<PositionMarginsHandler>();
    }

private:
    // Binds the same object that the row builders reach through Scrip(); a second ScripLookups
    // would stay unbound for them.
    void BindLookups() override { Scrip().Bind(); }
};

// Remembers which request was sent, because the reply topic "MRGNDP" is the same for all kinds.
// OnMarginDetailReply picks the page reader by it, and the derivative reader also takes the
// product family from it. None means that no margin-detail query is running.
enum class DetailKind { None, Equity, EquityDeriv, Currency, Commodity };

// What has to survive between bus messages. A query's pages arrive in separate callbacks, so the
// client, the last request and the grouping are kept here. The position and margin halves are
// independent, and ending one leaves the other as it is.
struct State {
    pc::QueryFrame frame{PositionMarginsHandler::GetInstance(), kTitle};
    // Position queries.
    std::string positionClient;
    // Kept because OnPositionReply writes the page's key into it and sends it again for the same
    // client.
    pm::TPositionQueryRequest positionRequest;
    // Reused for each page, so it is reset before unpacking; otherwise entries of an earlier page
    // could be shown again.
    pm::TEQPositionQueryResponse positionReply;
    // Margin-detail queries.
    bool marginRequested = false;
    // Set together with marginRequested when a query starts and put back to None together with it.
    DetailKind detailKind = DetailKind::None;
    std::string marginClient;
    // One request object per kind. The Fill functions return a reference to one of them, which
    // stays valid because State lives as long as the program.
    pm::TMarginLookupDetailRequest equityMarginRequest;
    pm::TFOMarginDetailRequest derivMarginRequest;
    pm::TMarginLookupDetailResponse equityMarginReply;
    pm::TFNOMarginDetailResponse derivMarginReply;
    // Grouping of the derivative margin rows by underlying, kept across the pages of a query.
    std::string lastUnderlying;
    // Set after the rows of a new underlying, and makes the next section print a header even if
    // its underlying is the same. It needs no reset at the start of a query: the empty
    // lastUnderlying forces a header for the first section, and writing that header clears the
    // flag.
    bool headerPending = false;
};
// Built at the first call, which also creates the handler instance that the frame refers to.
State& S() {
    static State state;
    return state;
}

// ---- Position queries ----

void SendPositionPage(pc::QueryWork& work, State& s) {
    // Serves the first page and every later one. If Request returns false there is no page to wait
    // for, so the query is ended here and the window does not stay waiting.
    if (!work.Request("EQPOSIRQ", s.positionClient, &s.positionRequest)) {
        work.End(rec::kQueryEndPositions, kTitle);
    }
}

// A query of a window: derivative queries always ask board 0, whatever the record holds.
int32_t StartPositionQuery(const char16_t* topic, void* data, intptr_t length, bool deriv) {
    // A record that RecordIn does not accept is dropped without an end record, as no query has
    // been started yet.
    const auto q = rec::RecordIn<rec::PositionQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    State& s = S();
    const auto client = s.frame.ClientId(q->InvestorId);
    return s.frame.Run("PositionMargins Request Fail...", rec::kQueryEndPositions, kTitle,
                       [&](pc::QueryWork& work) {
                           // The client is looked up before Run but tested inside it, because the
                           // end record has to go out through the QueryWork. Without a client
                           // nothing is sent and the stored request stays unchanged.
                           if (!client) {
                               work.End(rec::kQueryEndPositions, kTitle);
                               return;
                           }
                           // Stored and not just passed on, since the follow-up pages are
                           // requested from OnPositionReply, where the query record is no longer
                           // at hand.
                           s.positionClient = *client;
                           s.positionRequest.m_ProductType = q->Product;
                           // The starting key comes from the window's record; for later pages
                           // OnPositionReply replaces it with the page's last key.
                           s.positionRequest.m_LastMarketInstrumentNo = q->LastInstrumentNo;
                           s.positionRequest.m_Segmenttype = q->Segment;
                           s.positionRequest.m_BoardID = deriv ? 0 : q->Board;
                           if (deriv) {
                               work.Log(kBeforeSendLine);
                           }
                           SendPositionPage(work, s);
                           if (deriv) {
                               work.Log(kAfterSendLine);
                           }
                       });
}

int32_t OnEquityPositionQuery(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return StartPositionQuery(topic, data, length, false);
}

int32_t OnDerivPositionQuery(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return StartPositionQuery(topic, data, length, true);
}

// An entry the instrument master does not know is not shown.
void PublishEquityPosition(pc::QueryWork& work, const pm::TEQPositionEntries& e) {
    const std::string symbol(pc::GetText(e.m_Symbol));
    const std::string display = Scrip().GetEquitySymbol(symbol);
    // Tested before work.Row, so that no row is opened for an entry that will not be shown.
    if (display.empty()) {
        return;
    }
    // Zero-initialised, so a member that is not assigned below goes out as zero and not as stray
    // memory.
    rec::EquityPositionRec r{};
    r.Exchange = e.m_ExchangeID;
    r.PositionKind = e.m_Segmenttype;
    r.BuyQty = e.m_BuyTradedQty;
    r.SellQty = e.m_SellTradedQty;
    r.Int16 = e.m_ShortSellOrderQty;
    r.ShortSellQty = e.m_ShortSellTradedQty;
    r.NetQty = e.m_NetTradedQty;
    r.BuyOrderQty = e.m_BuyOrderQty;
    r.SellOrderQty = e.m_SellOrderQty;
    // The record's names do not follow the server's here: CarriedQty takes the closed quantity,
    // OtherPrice the net average price, and the quantity brought forward goes to Int52.
    r.CarriedQty = e.m_ClosedQty;
    r.BuyPrice = e.m_BuyAvgPrice;
    r.OtherPrice = e.m_NetAvgPrice;
    r.SellPrice = e.m_SellAvgPrice;
    r.Int52 = e.m_BhoutFWQty;
    // The text members can be filled only once the row exists, since Text and Number are called on
    // it. SetRecord comes last, when every member has its value.
    pc::QueryDelivery& d = work.Row("UIEQMARPOSQRY", true);
    r.Board = d.Text(symbol);  // the server's key of the row, padding kept
    r.Series = d.Text(Scrip().GetEquitySeries(symbol));
    r.Symbol = d.Text(display);
    r.BuyValue = d.Number(e.m_BuyTradedValue);
    r.SellValue = d.Number(e.m_SellTradedValue);
    r.NetValue = d.Number(e.m_NetTradedValue);
    r.NetProfitLoss = d.Number(e.m_NetPL);
    r.MtmProfitLoss = d.Number(e.m_MTMPL);
    r.BuyOrderValue = d.Number(e.m_BuyOrderValue);
    r.SellOrderValue = d.Number(e.m_SellOrderValue);
    r.CarryBuy = d.Number(e.m_COBuyValue);
    r.CarrySell = d.Number(e.m_COSellValue);
    r.MarginHeld = d.Number(e.m_MarginHeld);
    // A zero byte becomes a single space; passed on as a character it would end the text at once.
    // A type of 'A' gives "A".
    r.Text108 = d.Text(e.m_PositionType != 0 ? std::string(1, e.m_PositionType) : " ");
    d.SetRecord(r);
}

// One derivative position row; rows of a carry-forward record carry its two values and 1 for an
// exercisable contract, plain rows "0" and the flag's character.
void PublishDerivPosition(pc::QueryWork& work, const pm::TFNOPositionRec& p, int32_t family,
                          const pm::TFNOCarryForwardRec* carry) {
    const std::string contract(pc::GetText(p.m_ContractID));
    // The carry argument points into the page being published and is used only during this call;
    // it is null for a plain position.
    rec::DerivPositionRec r{};
    r.Exchange = p.m_ExchangeID;
    r.PositionKind = p.m_Segmenttype;
    r.BuyQty = p.m_BuyTradedQty;
    r.SellQty = p.m_SellTradedQty;
    r.NetQty = p.m_NetTradedQty;
    r.BuyOrderQty = p.m_BuyOrderQty;
    r.SellOrderQty = p.m_SellOrderQty;
    r.CarriedQty = p.m_ClosedQty;
    // With 'Y' a carry-forward row gets 1, while a plain row gets 89, the character's code. The
    // cast through signed char makes bytes from 0x80 up negative on every platform: 0xFF gives -1.
    r.Int32 = carry != nullptr ? (p.m_ExerciseFlag == 'Y' ? 1 : 0)
                               : static_cast<int32_t>(static_cast<signed char>(p.m_ExerciseFlag));
    r.BuyPrice = p.m_BuyAvgPrice;
    r.SellPrice = p.m_SellAvgPrice;
    r.AvgPrice = p.m_NetAvgPrice;
    r.BroughtForwardQty = p.m_BhoutFWQty;
    r.StrikePrice = p.m_SettMentPrice;
    // Segment holds the product family of the page, not the segment type, which went into
    // PositionKind above.
    r.Segment = family;
    pc::QueryDelivery& d = work.Row("UIFOMARPOSQRY", true);
    // The row is published whatever the lookup returns, unlike an equity position. The contract
    // key itself travels in Text124.
    r.Symbol = d.Text(Scrip().GetDerivSymbolByProdExch(contract, family, p.m_ExchangeID));
    r.Text64 = carry != nullptr ? d.Number(carry->m_CarryForwardValue1) : d.Text("0");
    r.Text68 = carry != nullptr ? d.Number(carry->m_CarryForwardValue2) : d.Text("0");
    r.BuyValue = d.Number(p.m_BuyTradedValue);
    r.SellValue = d.Number(p.m_SellTradedValue);
    r.NetValue = d.Number(p.m_NetTradedValue);
    r.PremiumPaid = d.Number(p.m_PremiumPaid);
    r.PremiumReceived = d.Number(p.m_PremiumReceived);
    r.MarginHeld = d.Number(p.m_MarginHeld);
    r.NetProfitLoss = d.Number(p.m_NetPL);
    r.SpotMargin = d.Number(p.m_MSpotValue);
    r.DerivMargin = d.Number(p.m_MDeriValue);
    r.BuyOrderValue = d.Number(p.m_BuyOrderValue);
    r.SellOrderValue = d.Number(p.m_SellOrderValue);
    r.CarryBuyValue = d.Number(p.m_CBValue);
    r.CarrySellValue = d.Number(p.m_CSValue);
    r.Text124 = d.Text(contract);
    d.SetRecord(r);
    work.Log("Data sent to vb from fno position");
}

// Plain positions come first in each section, then the positions nested in its carry-forward
// records. Each nested position is passed with its parent, because the two carry-forward values
// are stored once on the parent and repeated in every row.
void PublishSections(pc::QueryWork& work, const pm::TEQPositionQueryResponse& page) {
    for (const pm::TFNOSection& section : page.Sections()) {
        for (const pm::TFNOPositionRec& p : section.PositionRecs()) {
            PublishDerivPosition(work, p, page.m_Product, nullptr);
        }
        for (const pm::TFNOCarryForwardRec& c : section.CarryForwardRecs()) {
            for (const pm::TFNOPositionRec& p : c.Entries()) {
                PublishDerivPosition(work, p, page.m_Product, &c);
            }
        }
    }
}

int32_t OnPositionReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    State& s = S();
    // Such a reply neither publishes rows nor ends the query here. A failed position query is
    // ended by OnPositionFailed when "POSRESCON" arrives.
    if (!reply || reply->responseCode != 0) {
        return 0;
    }
    return s.frame.Run(
        "PositionMargins Response Fail...", rec::kQueryEndPositions, kTitle,
        [&](pc::QueryWork& work) {
            pm::TEQPositionQueryResponse& page = s.positionReply;
            page.Reset();
            int offset = 0;
            // A negative result means the body could not be unpacked. The page is reset so that no
            // half-read entries remain, and the throw leaves before a row is published or a
            // further page is requested.
            if (page.UnpackReply(reply->body, &offset) < 0) {
                page.Reset();
                throw std::runtime_error("the position page does not unpack; dropped");
            }
            // This return comes before the end-of-block test, so an empty equity page ends the
            // query even if it is marked 'N'. An empty derivative page gets no "UINOREC" and goes
            // on to that test below.
            if (page.m_NoOfEntries == 0 && page.m_Product == pm::kFamilyEquity) {
                work.Row("UINOREC", true).SetRecord(int32_t{0});
                work.Log("<--before EQ Query end -->");
                work.End(rec::kQueryEndPositions, kTitle);
                work.Log("<--After EQ Query end -->");
                page.Reset();
                return;
            }
            // Both the entries and the sections are walked for any product; a list without
            // elements simply gives no rows.
            for (const pm::TEQPositionEntries& e : page.Entries()) {
                PublishEquityPosition(work, e);
            }
            PublishSections(work, page);
            // Only 'N' continues; any other value, a zero byte included, ends the query. If the
            // page's last key is 4711, the next request starts from 4711 with the product, segment
            // and board that the page reports. The rows of this page are published before that
            // request goes out.
            if (page.m_EndOfBlock == 'N') {
                s.positionRequest.m_ProductType = page.m_Product;
                s.positionRequest.m_LastMarketInstrumentNo = page.m_LastKeyMKINumber;
                s.positionRequest.m_Segmenttype = page.m_Segmenttype;
                s.positionRequest.m_BoardID = page.m_BoardID;
                SendPositionPage(work, s);
            } else {
                work.Log("<--Before End of block Query end -->");
                work.End(rec::kQueryEndPositions, kTitle);
                work.Log("<--After End of block Query end -->");
            }
            page.Reset();
        });
}

// No flag tells whether a position query is running, so the end does not depend on any state,
// unlike OnMarginDetailFailed.
int32_t OnPositionFailed(const char16_t*, const char16_t*, void*, intptr_t) {
    return S().frame.Run("PositionMargins Response Fail...", 0, kTitle,
                         [](pc::QueryWork& work) { work.End(rec::kQueryEndPositions, kTitle); });
}

// ---- Margin-detail queries ----

// Ends the margin-detail query: the next one is accepted.
void EndMarginQuery(pc::QueryWork& work, State& s) {
    // Both fields are cleared before the end record goes out, so a window that answers the end
    // with a new query does not find the old one outstanding.
    s.marginRequested = false;
    s.detailKind = DetailKind::None;
    work.End(rec::kQueryEndMarginDetail, kTitle);
}

void SendMarginPage(pc::QueryWork& work, State& s, const pc::TBaseMessage& body) {
    // Called with marginRequested already set. When the request does not go out, the query is
    // ended here; otherwise the flag would stay set and each later query would be refused.
    if (!work.Request("MRGNDQ", s.marginClient, &body)) {
        EndMarginQuery(work, s);
    }
}

// The refusal of a second query: the journal line, the pending-transaction notice and the end
// record that releases the refused window (the running query keeps its state).
void Refuse(State& s, std::string_view line) {
    // The notice is sent between two separate Run calls, which gives the order journal line,
    // notice, end record.
    s.frame.Run("PositionMargins Request Fail...", 0, kTitle,
                [&](pc::QueryWork& work) { work.Log(line); });
    pc::NotifyClientWindow(kNotifyPending);
    // Uses work.End and not EndMarginQuery: that would clear marginRequested, and the remaining
    // pages of the running query would then be ignored by OnMarginDetailReply.
    s.frame.Run("PositionMargins Request Fail...", 0, kTitle,
                [](pc::QueryWork& work) { work.End(rec::kQueryEndMarginDetail, kTitle); });
}

// Starts a margin-detail query unless one is outstanding; fill sets the request and returns it.
template <typename Rec, typename Fill>
int32_t StartMarginQuery(const char16_t* topic, void* data, intptr_t length,
                         std::string_view refusal, Fill fill) {
    const auto q = rec::RecordIn<Rec>(topic, data, length);
    if (!q) {
        return 0;
    }
    State& s = S();
    const auto client = s.frame.ClientId(q->InvestorId);
    // Only noted inside the lambda and acted on after Run has returned, because Refuse calls Run
    // itself and the calls would otherwise be nested.
    bool refused = false;
    s.frame.Run("PositionMargins Request Fail...", rec::kQueryEndMarginDetail, kTitle,
                [&](pc::QueryWork& work) {
                    // Tested before the client, so a second query is refused even when its client
                    // is unknown, and nothing of the running query is overwritten.
                    if (s.marginRequested) {
                        refused = true;
                        return;
                    }
                    if (!client) {
                        work.End(rec::kQueryEndMarginDetail, kTitle);
                        return;
                    }
                    s.marginClient = *client;
                    // Must be set before the send. SendMarginPage clears it when the request
                    // fails, and setting it afterwards would leave a query outstanding that was
                    // never sent.
                    s.marginRequested = true;
                    // Otherwise a query whose first underlying equals the last one of the previous
                    // query could be taken for its continuation and lose its header.
                    s.lastUnderlying.clear();
                    // The fill call is an argument, so the request and detailKind are complete
                    // before SendMarginPage starts.
                    SendMarginPage(work, s, fill(s, *q));
                });
    if (refused) {
        Refuse(s, refusal);
    }
    return 0;
}

// A product index of 8 goes to the server as 1.
int32_t WireProduct(int32_t product) {
    return product == 8 ? 1 : product;
}

// Copies the window's record into the stored request and returns it through the base type, so that
// StartMarginQuery can send either kind of request with the same code.
const pc::TBaseMessage& FillEquity(State& s, const rec::EquityMarginRequestRec& q) {
    s.detailKind = DetailKind::Equity;
    pm::TMarginLookupDetailRequest& r = s.equityMarginRequest;
    r.m_MarginType = q.MarginType;
    r.m_LastMarketInstrumentNo = q.LastInstrumentNo;
    r.m_LastMarginType = q.LastMarginType;
    r.m_TradeType = q.TradeType;
    r.m_Product = WireProduct(q.Product);
    return r;
}

const pc::TBaseMessage& FillDeriv(State& s, const rec::FnoMarginRequestRec& q) {
    // Chosen from the window's own product index, before WireProduct changes it for the server. An
    // index outside the three named families is handled as EquityDeriv.
    switch (q.Product) {
        case pm::kFamilyEquityDeriv:
            s.detailKind = DetailKind::EquityDeriv;
            break;
        case pm::kFamilyCurrency:
            s.detailKind = DetailKind::Currency;
            break;
        case pm::kFamilyCommodity:
            s.detailKind = DetailKind::Commodity;
            break;
        default:
            s.detailKind = DetailKind::EquityDeriv;
            break;
    }
    pm::TFOMarginDetailRequest& r = s.derivMarginRequest;
    r.m_MarginType = q.MarginType;
    r.m_MKINumber = q.InstrumentNo;
    r.m_LastSecRecv = q.LastSection;
    // Fixed for derivatives, here and for the follow-up pages; the equity request takes the trade
    // type from the window.
    r.m_TradeType = 3;
    r.m_Product = WireProduct(q.Product);
    return r;
}

int32_t OnEquityMarginRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return StartMarginQuery<rec::EquityMarginRequestRec>(topic, data, length,
                                                         "Equity Detail Rejected", &FillEquity);
}

int32_t OnDerivMarginRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    return StartMarginQuery<rec::FnoMarginRequestRec>(
        topic, data, length, "FOMarginDetailQueryRequest Rejected", &FillDeriv);
}

void PublishEquityMarginEntry(pc::QueryWork& work, const pm::TEquitiesMarginDetailEntries& e) {
    // The padding stays in the key and in both lookups. The row is shown even if the instrument is
    // unknown, which differs from PublishEquityPosition.
    const std::string symbol(pc::GetText(e.m_Symbol));
    rec::EquityMarginRowRec r{};
    r.Exchange = e.m_ExchangeID;
    r.Segment = e.m_Segment;
    r.BuyQty = e.m_BuyTradedQty;
    r.SellQty = e.m_SellTradedQty;
    r.ShortSellQty = e.m_ShortSellTradedQty;
    r.BuyOrderQty = e.m_BuyOrderQty;
    r.SellOrderQty = e.m_SellOrderQty;
    r.ShortSellOrderQty = e.m_ShortSellOrderQty;
    pc::QueryDelivery& d = work.Row("UIEQMARDETP", true);
    r.UniqueKey = d.Text(symbol);
    r.Series = d.Text(Scrip().GetEquitySeries(symbol));
    r.Symbol = d.Text(Scrip().GetEquitySymbol(symbol));
    r.BuyValue = d.Number(e.m_BuyTradedValue);
    r.SellValue = d.Number(e.m_SellTradedValue);
    r.MarginHeld = d.Number(e.m_MarginHeld);
    r.MarginCredits = d.Number(e.m_MarginCredits);
    r.BuyOrderValue = d.Number(e.m_BuyOrderValue);
    r.SellOrderValue = d.Number(e.m_SellOrderValue);
    // This record and topic are shared with the short-sell rows. The text members that only those
    // rows fill are set to "0", so that none is left without a text; their quantities are already
    // zero from r{}.
    r.UnsettledValue = d.Text("0");
    r.UnsettledMargin = d.Text("0");
    r.AuctionValue = d.Text("0");
    r.AuctionMargin = d.Text("0");
    r.ShortSellMarginHeld = d.Text("0");
    d.SetRecord(r);
}

void PublishShortSellEntry(pc::QueryWork& work, const pm::TShortSellEntries& e) {
    // Trailing spaces are removed here, so the lookups and UniqueKey use the trimmed symbol, while
    // an equity entry keeps its padding.
    const std::string symbol(pc::TrimPad(pc::GetText(e.m_Symbol), ' ', pc::TrimMode::End));
    rec::EquityMarginRowRec r{};
    r.Exchange = e.m_ExchangeID;
    // A fixed value that marks every short-sell row; an equity entry passes on the segment of the
    // server.
    r.Segment = 3;
    r.UnsettledQty = e.m_UnderSettlementQty;
    r.AuctionQty = e.m_UnderAuctionQty;
    pc::QueryDelivery& d = work.Row("UIEQMARDETP", true);
    r.Series = d.Text(Scrip().GetEquitySeries(symbol));
    r.Symbol = d.Text(Scrip().GetEquitySymbol(symbol));
    r.UniqueKey = d.Text(symbol);
    // The counterpart of the equity entry: the traded and order values do not occur in a
    // short-sell entry and are set to "0".
    r.BuyValue = d.Text("0");
    r.SellValue = d.Text("0");
    r.MarginHeld = d.Text("0");
    r.MarginCredits = d.Text("0");
    r.BuyOrderValue = d.Text("0");
    r.SellOrderValue = d.Text("0");
    r.UnsettledValue = d.Number(e.m_UnderSettlementValue);
    r.UnsettledMargin = d.Number(e.m_UnderSettlementMargin);
    r.AuctionValue = d.Number(e.m_UnderAuctionValue);
    r.AuctionMargin = d.Number(e.m_UnderAuctionMargin);
    r.ShortSellMarginHeld = d.Number(e.m_ShortSellMarginHeld);
    d.SetRecord(r);
}

void ReadEquityMarginPage(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    work.Log("In EquityMarginDetailQueryRequest");
    pm::TMarginLookupDetailResponse& page = s.equityMarginReply;
    // The function passed in tells UnpackPage which field holds the number of sections. An
    // exception raised while reading reaches the catch in OnMarginDetailReply, which ends the
    // query.
    pc::UnpackPage<pm::TMarginLookupDetailResponse>(
        page, body, [](const auto& p) -> int32_t { return p.m_CountofSectionContainers; });
    // A section with any other margin type is passed over without a row.
    for (const pm::TEquitiesMarginDetailRec& section : page.Entries()) {
        if (section.m_MarginType == pm::kMarginTypeEquity) {
            for (const auto& e : section.MarginEntries()) {
                PublishEquityMarginEntry(work, e);
            }
        } else if (section.m_MarginType == pm::kMarginTypeShortSell) {
            for (const auto& e : section.ShortSellEntries()) {
                PublishShortSellEntry(work, e);
            }
        }
    }
    if (page.m_EndOfBlock == 'N') {
        pm::TMarginLookupDetailRequest& r = s.equityMarginRequest;
        // The page's last margin type fills both the type and the last-type field, so the next
        // request resumes inside the section where this page stopped.
        r.m_MarginType = page.m_LastMarginType;
        r.m_LastMarketInstrumentNo = page.m_LastMKINumber;
        r.m_LastMarginType = page.m_LastMarginType;
        r.m_TradeType = page.m_TradeType;
        // Set to the equity family whatever product the first request carried; the kind is set as
        // well because the next reply selects its reader by it.
        r.m_Product = pm::kFamilyEquity;
        s.detailKind = DetailKind::Equity;
        SendMarginPage(work, s, r);
    } else {
        EndMarginQuery(work, s);
    }
    // Done last, since the sections and the continuation keys are read from this page until here.
    // The request has its own copies of the keys.
    page.ClearSections();
}

// The product family of a derivative margin row's symbol lookup; -1 when none applies.
int32_t LookupFamily(DetailKind kind, int32_t exchange) {
    switch (kind) {
        case DetailKind::EquityDeriv:
            return pm::kFamilyEquityDeriv;
        case DetailKind::Currency:
            return pm::kFamilyCurrency;
        case DetailKind::Commodity:
            // For commodities the lookup family depends on the exchange: 3 gives 0, 4 gives 9, and
            // any other exchange gives -1, for which PublishConsolidated shows a blank instrument
            // type.
            return exchange == 3 ? 0 : exchange == 4 ? 9 : -1;
        default:
            return -1;
    }
}

// One underlying: its header unless it continues the one before, its contract rows, and the
// flag that closes it when its underlying is new. A new underlying always gets its header, also
// after a section that continued the one before over a page break: its rows and summary would
// otherwise lie under the other underlying's line.
void PublishConsolidated(pc::QueryWork& work, State& s, DetailKind kind,
                         const pm::TConsolidatedFNOResp& c) {
    const std::string underlying(pc::GetText(c.m_UnderlyingSymbol));
    // For equity derivatives with sections A, A, B: the first A gets a header and a closing flag,
    // the second A gets a header because headerPending is set but no flag, and B gets both. A
    // third A in a row would get its contract rows only.
    if (s.lastUnderlying.empty() || s.headerPending || s.lastUnderlying != underlying) {
        rec::ConsolidatedHeaderRec h{};
        h.Int0 = c.m_ExDestination;
        h.Int4 = c.m_SigmaNetQty;
        h.LastPrice = c.m_UlyingPrice;
        h.Int12 = c.m_UlyingDate;
        pc::QueryDelivery& d = work.Row("UIFOCONHDRSP", uintptr_t{1005});
        h.Underlying = d.Text(underlying);
        h.MarginSubtotal = d.Number(c.m_SubTotalMargin);
        h.HedgeMargin = d.Number(c.m_HedgeMargin);
        h.TotalMargin = d.Number(c.m_TotalMargin);
        // Some header names differ from their source: FurtherMargin takes the net value total,
        // MiscMargin the tender margin and Amount56 the ad hoc margin.
        h.FurtherMargin = d.Number(c.m_SigmaNetValue);
        h.GrossExposure = d.Number(c.m_GrossExposure);
        h.Text40 = d.Number(c.m_UlyingTime);
        h.SpecialMargin = d.Number(c.m_SpecialMargin);
        h.AdditionalMargin = d.Number(c.m_AdditionalMargin);
        h.MiscMargin = d.Number(c.m_TenderMargin);
        h.Amount56 = d.Number(c.m_AdhocMargin);
        d.SetRecord(h);
        s.headerPending = false;
    }
    // The exchange is known only on the section, so every contract row below it shares one lookup
    // family.
    const int32_t family = LookupFamily(kind, c.m_ExDestination);
    for (const pm::TConsolidatedRec& r : c.Entries()) {
        rec::ConsolidatedRowRec row{};
        row.PositionKind = r.m_SegmentType;
        row.Int4 = r.m_OpenPosBuyQty;
        row.Int8 = r.m_OpenPosSellQty;
        row.Int12 = r.m_NetPosQty;
        row.Int16 = r.m_OutStandingBuyQty;
        row.Int20 = r.m_OutStandingSellQty;
        pc::QueryDelivery& d = work.Row("UIFOCONSRSP", true);
        const std::string contract(pc::GetText(r.m_ContractID));
        // With a family of -1 no lookup is made and a single space stands in for the symbol.
        row.InstrumentType = d.Text(
            family < 0 ? " "
                       : Scrip().GetDerivSymbolByProdExch(contract, family, c.m_ExDestination));
        row.Amount28 = d.Number(r.m_OpenPosBuyValue);
        row.Amount32 = d.Number(r.m_OpenPosSellValue);
        row.Amount36 = d.Number(r.m_NetPosValue);
        row.Amount40 = d.Number(r.m_OutStandingBuyValue);
        row.Amount44 = d.Number(r.m_OutStandingSellValue);
        row.Amount48 = d.Number(r.m_MarginHeld);
        d.SetRecord(row);
    }
    // Compares with the underlying of the section before, so it has to run before lastUnderlying
    // is updated below.
    if (s.lastUnderlying.empty() || s.lastUnderlying != underlying) {
        s.headerPending = true;
        work.Row("UIFOHDFLGRSP", true).SetRecord(int32_t{1});
    }
    s.lastUnderlying = underlying;
}

// The family sent in follow-up requests. It differs from LookupFamily, which chooses the symbol
// lookup and splits commodities by exchange.
int32_t DerivFamily(DetailKind kind) {
    return kind == DetailKind::Currency    ? pm::kFamilyCurrency
           : kind == DetailKind::Commodity ? pm::kFamilyCommodity
                                           : pm::kFamilyEquityDeriv;
}

void ReadDerivMarginPage(pc::QueryWork& work, State& s, pc::ConstBytes body) {
    const DetailKind kind = s.detailKind;
    work.Log("In FNOMarginDetailQueryRequest");
    pm::TFNOMarginDetailResponse& page = s.derivMarginReply;
    pc::UnpackPage<pm::TFNOMarginDetailResponse>(
        page, body, [](const auto& p) -> int32_t { return p.m_NoOfRecords; });
    for (const pm::TConsolidatedFNOResp& section : page.Entries()) {
        PublishConsolidated(work, s, kind, section);
        // For currency and commodity two sections in a row with the same underlying both get a
        // header and a closing flag, since the next one always finds lastUnderlying empty.
        if (kind != DetailKind::EquityDeriv) {
            s.lastUnderlying.clear();  // each section is a group of its own
        }
    }
    if (page.m_EndOfBlock == 'N') {
        // The next page of the same kind, grouping kept.
        pm::TFOMarginDetailRequest& r = s.derivMarginRequest;
        // The page's instrument number and margin type become the key of the next request. The
        // request's own m_MarginType is not touched and keeps the value from the window.
        r.m_MKINumber = page.m_MKINumber;
        r.m_LastSecRecv = page.m_MarginType;
        r.m_TradeType = 3;
        r.m_Product = DerivFamily(kind);
        s.detailKind = kind;
        SendMarginPage(work, s, r);
    } else {
        EndMarginQuery(work, s);
    }
    page.ClearSections();
}

int32_t OnMarginDetailReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    // Returns with marginRequested unchanged, so the query stays outstanding until "MORRESCON",
    // "APPLERR" or a release clears it.
    if (!reply || reply->responseCode != 0) {
        return 0;
    }
    State& s = S();
    return s.frame.Run("PositionMargins Response Fail...", 0, kTitle, [&](pc::QueryWork& work) {
        if (!s.marginRequested) {
            // Another component's margin lookup shares the reply topic.
            work.Log("MRGNDP without a margin-detail query; ignored");
            return;
        }
        // Caught inside the lambda, where the QueryWork is still available to log the failure and
        // publish the end record.
        try {
            // The three derivative kinds share one page layout; the remaining kind of a running
            // query is Equity.
            if (s.detailKind == DetailKind::EquityDeriv || s.detailKind == DetailKind::Currency ||
                s.detailKind == DetailKind::Commodity) {
                ReadDerivMarginPage(work, s, reply->body);
            } else {
                ReadEquityMarginPage(work, s, reply->body);
            }
        } catch (const std::exception& e) {
            // A page that cannot be read ends the query, so that the next one is accepted.
            s.frame.Fail(work, "PositionMargins Response Fail...", e.what(), 0, kTitle);
            // Without this the flag would stay set after an unreadable page, and every further
            // query would be refused as pending.
            EndMarginQuery(work, s);
        }
    });
}

int32_t OnMarginDetailFailed(const char16_t*, const char16_t*, void*, intptr_t) {
    State& s = S();
    return s.frame.Run("PositionMargins Response Fail...", 0, kTitle, [&](pc::QueryWork& work) {
        if (s.marginRequested) {  // else the failure of another component's margin lookup
            EndMarginQuery(work, s);
        }
    });
}

// A failed "MRGNDQ" ends the margin-detail query; the window is released by ENBLREFSH.
int32_t OnApplicationError(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto e = rec::RecordIn<rec::AppErrorRec>(topic, data, length);
    if (!e) {
        return 0;
    }
    // The length is limited to the array, because a code that fills the whole field has no
    // terminating zero and an unbounded search would run past it.
    const std::string_view code(e->MessageCode, strnlen(e->MessageCode, sizeof e->MessageCode));
    // "APPLERR" also reports errors of other requests; those must not end a running margin-detail
    // query.
    if (code != "MRGNDQ") {
        return 0;
    }
    State& s = S();
    // Only the state is cleared, and no end record goes out from here. A page that still arrives
    // afterwards is logged and ignored, because marginRequested is false.
    return s.frame.Run("PositionMargins Response Fail...", 0, kTitle, [&](pc::QueryWork&) {
        s.marginRequested = false;
        s.detailKind = DetailKind::None;
    });
}

// A request the link discarded, a reconnection or the log-off: no answer will come.
int32_t OnMarginReleased(const char16_t*, const char16_t*, void*, intptr_t) {
    State& s = S();
    // Can be called when no query is running, as it only puts the two fields back to their idle
    // values. The position query is left alone, and no end record is published.
    return s.frame.Run("PositionMargins Response Fail...", 0, kTitle, [&](pc::QueryWork&) {
        s.marginRequested = false;
        s.detailKind = DetailKind::None;
    });
}

}  // namespace
}  // namespace position_margins

// Returns 0 whenever Initialise comes back; the result says nothing about whether the
// subscriptions or lookups succeeded.
PELK_EXPORT int32_t InitialisePositionMargins() {
    position_margins::PositionMarginsHandler::GetInstance().Initialise();
    return 0;
}

// Works on the same instance as InitialisePositionMargins. The contents of State are not cleared
// here, so an outstanding margin-detail flag would still be set after a new start.
PELK_EXPORT int32_t UnInitialisePositionMargins() {
    position_margins::PositionMarginsHandler::GetInstance().UnInitialise();
    return 0;
}
