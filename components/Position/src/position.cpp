// Position: an investor's positions, asked by a host with a PositionLookupQueryRec on
// "EQPOSIRQ" (no window of the workstation does). Each record of the "EQPOSIRP" pages becomes a
// row on the topic of its kind: equity intraday "UIEQINTRAP", equity delivery "UIEQDELIVP",
// derivative intraday "UIFNOINTRAP", and carried-forward groups as head "UIFOCARHDDP", contract
// rows "UIFNOPOSCFWDP" and the group's end "UIFOCARFGDP". Pages marked 'N' continue from the
// reply's instrument number and last section; the last page, or "POSRESCON" when the server
// failed, ends the query (5 for the combined query, 8 for the combined query of all kinds).
#include <string>

#include "pelk/common/lookups.h"
#include "pelk/common/position_query_messages.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace position {
namespace {

namespace pc = pelk::common;
namespace rec = pelk::records;

constexpr const char* kTitle = "Position";
// The notification codes of the rows: equity intraday uses 1005, while equity delivery and
// derivative intraday share 1006. The carried-forward rows pass true in that place instead.
constexpr uintptr_t kNotifyIntraday = 1005;
constexpr uintptr_t kNotifyDelivery = 1006;

// Declared ahead because the topic table needs the addresses of the three callbacks, and the
// handler's constructor needs the table.
int32_t OnQueryRequest(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnQueryReply(const char16_t* topic, const char16_t* key, void* data, intptr_t length);
int32_t OnQueryAbort(const char16_t* topic, const char16_t* key, void* data, intptr_t length);

constexpr pc::QueryTopic kTopics[] = {
    {"EQPOSIRQ", &OnQueryRequest},
    {"EQPOSIRP", &OnQueryReply},
    {"POSRESCON", &OnQueryAbort},
};

// One set of lookups for the whole component, bound by the handler's BindLookups and then used by
// each function that turns a code into a symbol.
pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

// Gives the topic table to the common query code, which routes each topic to its callback. The
// query itself lives in State, not here.
class PositionHandler final : public pc::QueryHandler {
public:
    PositionHandler() : QueryHandler(kTopics) {}
    static PositionHandler& GetInstance() { return pc::HandlerInstance<PositionHandler>(); }

private:
    void BindLookups() override { Scrip().Bind(); }
};

// Everything that must survive from one page to the next. There is a single instance, so the
// component follows one query at a time and a new request overwrites the one before. The request
// doubles as the reading position: each continued page moves it forward before it is sent again.
struct State {
    pc::QueryFrame frame{PositionHandler::GetInstance(), "Position"};
    pc::TPositionQueryRequest request;
    std::string client;
    // The underlying of the latest carried-forward group. Empty means that this query has not
    // published one yet.
    std::string lastUnderlying;
    // Set once a group's end has been published, so that the next group opens with a head of its
    // own.
    bool headPending = false;
    // The two page buffers are reused for every reply, so their records are cleared once they have
    // been published.
    pc::TPositionQueryResponse single;
    pc::TEQPosResponse combined;
};
State& S() {
    static State state;
    return state;
}

// 5 after the combined query, 8 after the combined query of all kinds, 5 for every other.
int32_t EndNo(int32_t kind) {
    return kind == pc::kPositionCombinedAll ? rec::kQueryEndSystematicPlans
                                            : rec::kQueryEndPositions;
}

// Sends the request as it stands in the state, for the first page and for every later one. If it
// cannot be sent, the query is ended at once, as no reply would come to end it.
void SendPage(pc::QueryWork& work, State& s) {
    if (!work.Request("EQPOSIRQ", s.client, &s.request)) {
        work.End(EndNo(s.request.m_PositionType), kTitle);
    }
}

// Starts a query. A record that RecordIn does not accept is ignored without an end.
int32_t OnQueryRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = rec::RecordIn<rec::PositionLookupQueryRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    State& s = S();
    const auto client = s.frame.ClientId(q->InvestorId);
    // The lambda refers to local variables of this function, which relies on Run calling it before
    // it returns.
    return s.frame.Run("Position Request Fail...", EndNo(q->PositionType), kTitle,
                       [&](pc::QueryWork& work) {
                           // Without a client nothing is sent. The asker gets the end of its query
                           // straight away, and the state of the query before stays untouched.
                           if (!client) {
                               work.End(EndNo(q->PositionType), kTitle);
                               return;
                           }
                           s.client = *client;
                           // This alone makes the first group publish its head, whatever an
                           // earlier query left in headPending.
                           s.lastUnderlying.clear();
                           s.request.m_PositionType = q->PositionType;
                           // The starting point comes from the asker, so a query may begin in the
                           // middle of the positions.
                           s.request.m_MKINumber = q->MarketInstrumentNo;
                           s.request.m_LastSecRecv = q->LastSection;
                           SendPage(work, s);
                       });
}

// Fills the row's text array from the front. Values beyond its size are dropped, and places
// without a value stay as the record was initialised, which is null for the rows here. The texts
// come from the delivery, so it must be the same one that later receives the record.
template <size_t N>
void Values(pc::QueryDelivery& d, char16_t* (&out)[N], std::initializer_list<int64_t> values) {
    size_t i = 0;
    for (int64_t v : values) {
        if (i < N) {
            out[i++] = d.Number(v);
        }
    }
}

void PublishEquityIntraday(pc::QueryWork& work, const pc::TIntraDayPosResponse& p) {
    // A record whose six quantities are all zero gives no row, even if it has a price or values.
    // The test comes before work.Row so that no row is opened for it.
    if (p.m_ClosedPosQty == 0 && p.m_OpenPosBuyQty == 0 && p.m_OpenPosSellQty == 0 &&
        p.m_NetPosQty == 0 && p.m_OutstandingBuyQty == 0 && p.m_OutstandingSellQty == 0) {
        return;
    }
    rec::EquityIntradayRowRec r{p.m_ExDestination,
                                p.m_ClosedPosQty,
                                p.m_OpenPosBuyQty,
                                p.m_OpenPosSellQty,
                                p.m_NetPosQty,
                                p.m_OutstandingBuyQty,
                                p.m_MarketPrice,
                                p.m_OutstandingSellQty,
                                nullptr,
                                {},
                                nullptr};
    pc::QueryDelivery& d = work.Row("UIEQINTRAP", kNotifyIntraday);
    // The padding is trimmed because the symbol is the key for both lookups. The view points into
    // the page record, which is cleared only after its rows are published.
    const std::string_view symbol = pc::TrimPad(pc::GetText(p.m_Symbol), ' ');
    r.Symbol = d.Text(Scrip().GetEquitySymbol(symbol));
    Values(d, r.Values,
           {p.m_Value1, p.m_Value2, p.m_Value3, p.m_Value4, p.m_Value5, p.m_Value6, p.m_Value7,
            p.m_Value8, p.m_Value9});
    r.Series = d.Text(Scrip().GetEquitySeries(symbol));
    // Set last, when the text pointers of the row have been filled in.
    d.SetRecord(r);
}

void PublishEquityDelivery(pc::QueryWork& work, const pc::TDeliveryPosResponse& p) {
    // The same rule as for intraday, over seven quantities. The holdings quantity is not among
    // them: a record with holdings of 50 and zero in the seven tested gives no row.
    if (p.m_OpenPosBuyTotQty == 0 && p.m_OpenPosSellTotQty == 0 && p.m_OpenPosShortQty == 0 &&
        p.m_NetPosQty == 0 && p.m_OutStandingBuyQty == 0 && p.m_OutStandingSellQty == 0 &&
        p.m_OutStandingShortQty == 0) {
        return;
    }
    rec::EquityDeliveryRowRec r{p.m_ExDestination,
                                p.m_OpenPosBuyTotQty,
                                p.m_OpenPosSellTotQty,
                                p.m_OpenPosQtyHoldings,
                                p.m_OpenPosShortQty,
                                p.m_NetPosQty,
                                p.m_OutStandingBuyQty,
                                p.m_OutStandingSellQty,
                                p.m_OutStandingShortQty,
                                nullptr,
                                {},
                                nullptr};
    pc::QueryDelivery& d = work.Row("UIEQDELIVP", kNotifyDelivery);
    const std::string_view symbol = pc::TrimPad(pc::GetText(p.m_Symbol), ' ');
    r.Symbol = d.Text(Scrip().GetEquitySymbol(symbol));
    Values(d, r.Values,
           {p.m_Value1, p.m_Value2, p.m_Value3, p.m_Value4, p.m_Value5, p.m_Value6, p.m_Value7});
    r.Series = d.Text(Scrip().GetEquitySeries(symbol));
    d.SetRecord(r);
}

// Unlike the two equity kinds this one has no test for zero, so each record becomes a row. The
// underlying is shown as the server sent it, while the contract is looked up from its code.
void PublishDerivIntraday(pc::QueryWork& work, const pc::TFNOIntraDayPosResp& p) {
    rec::DerivIntradayRowRec r{p.m_ExDestination,
                               p.m_ClosedPosQty,
                               p.m_OpenPosBuyQty,
                               p.m_OpenPosSellQty,
                               p.m_NetPosQty,
                               p.m_MarketPrice,
                               p.m_OutStandingBuyQty,
                               p.m_OutStandingSellQty,
                               nullptr,
                               nullptr,
                               {}};
    pc::QueryDelivery& d = work.Row("UIFNOINTRAP", kNotifyDelivery);
    r.Underlying = d.Text(pc::GetText(p.m_UnderlyingDispSymbol));
    r.Contract = d.Text(Scrip().GetDerivSymbolByProd(pc::GetText(p.m_ContractID), 5));
    Values(d, r.Values,
           {p.m_Value1, p.m_Value2, p.m_Value3, p.m_Value4, p.m_Value5, p.m_Value6, p.m_Value7,
            p.m_Value8, p.m_Value9, p.m_Value10});
    d.SetRecord(r);
}

// A group: its head unless it continues the group before, its rows, and its end unless the next
// page continues it.
void PublishCarryForward(pc::QueryWork& work, State& s, const pc::TFNOCarryFwdPosResp& g) {
    // A copy, because it is kept in the state after the page buffer has been cleared.
    const std::string underlying(pc::GetText(g.m_UnderlyingSymbol));
    if (s.lastUnderlying.empty() || s.headPending) {
        rec::CarryForwardHeadRec h{g.m_ExDestination, nullptr, {}};
        pc::QueryDelivery& d = work.Row("UIFOCARHDDP", true);
        h.Underlying = d.Text(underlying);
        Values(d, h.Values, {g.m_Value1, g.m_Value2, g.m_Value3});
        d.SetRecord(h);
        s.headPending = false;
    }
    for (const pc::TFNOCarryFwdRec& c : g.Entries()) {
        rec::CarryForwardRowRec r{c.m_ClosedQty,
                                  c.m_OpenPosBuyQty,
                                  c.m_OpenPosSellQty,
                                  c.m_NetPosQty,
                                  c.m_OutStandingBuyQty,
                                  c.m_OutStandingSellQty,
                                  nullptr,
                                  {},
                                  nullptr};
        pc::QueryDelivery& d = work.Row("UIFNOPOSCFWDP", true);
        r.Contract = d.Text(Scrip().GetDerivSymbolByProd(pc::GetText(c.m_ContractID), 5));
        Values(d, r.Values,
               {c.m_Value1, c.m_Value2, c.m_Value3, c.m_Value4, c.m_Value5, c.m_Value6, c.m_Value7,
                c.m_Value8, c.m_Value9, c.m_Value10, c.m_Value11, c.m_Value12, c.m_Value13});
        // A zero flag becomes an empty text, as a string built from it would hold one zero
        // character.
        r.ExerciseFlag = d.Text(c.m_ExerciseFlag != 0 ? std::string(1, c.m_ExerciseFlag) : "");
        d.SetRecord(r);
    }
    if (s.lastUnderlying != underlying || s.lastUnderlying.empty()) {
        s.headPending = true;
        work.Row("UIFOCARFGDP", true).SetRecord(rec::CarryForwardMarkRec{1});
    }
    // Stored only now, since the test above still needs the underlying of the group before.
    s.lastUnderlying = underlying;
}

// Sends each record to the publisher of its type, in page order. A record of another type is
// passed over. Only the carried-forward publisher needs the state, because its groups may run on
// from one record or page to the next.
void PublishRecords(pc::QueryWork& work, State& s, const pc::PositionRecords& records) {
    for (const pc::PositionRecord& r : records.records()) {
        if (const auto* p = std::get_if<pc::TIntraDayPosResponse>(&r)) {
            PublishEquityIntraday(work, *p);
        } else if (const auto* d = std::get_if<pc::TDeliveryPosResponse>(&r)) {
            PublishEquityDelivery(work, *d);
        } else if (const auto* f = std::get_if<pc::TFNOIntraDayPosResp>(&r)) {
            PublishDerivIntraday(work, *f);
        } else if (const auto* g = std::get_if<pc::TFNOCarryFwdPosResp>(&r)) {
            PublishCarryForward(work, s, *g);
        }
    }
}

// Handles one page: find its kind, publish its records, then ask for the next page or end the
// query. A reply with a nonzero response code is not used.
int32_t OnQueryReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    if (!reply || reply->responseCode != 0) {
        return 0;
    }
    State& s = S();
    // The end number for a failure comes from the request, as the reply's kind has not been read
    // at this point.
    return s.frame.Run(
        "Position Response Fail...", EndNo(S().request.m_PositionType), kTitle,
        [&](pc::QueryWork& work) {
            pc::TPositionTypeResponse kind;
            int offset = 0;
            // Reads only the kind, to choose the layout in which the whole body is then unpacked.
            if (kind.Unpack(reply->body, &offset) < 0) {
                throw std::runtime_error("the position reply has no kind; dropped");
            }
            // With these defaults a page of an unknown kind publishes nothing and falls through to
            // the end of the query.
            char end = 0;
            int32_t type = kind.m_PositionType;
            int32_t instrument = 0;
            // The single-kind pages do not set a last section, so it keeps the request's value,
            // and the test for progress below then rests on the instrument number alone.
            int32_t lastSection = s.request.m_LastSecRecv;
            switch (kind.m_PositionType) {
                case pc::kPositionCombined:
                case pc::kPositionCombinedAll: {
                    pc::UnpackPage<pc::TEQPosResponse>(
                        s.combined, reply->body,
                        [](const auto& p) -> int32_t { return p.m_NoOfSections; });
                    for (const pc::TSectionClass& section : s.combined.Entries()) {
                        PublishRecords(work, s, section.m_PositionRec);
                    }
                    end = s.combined.m_EndOfBlock;
                    instrument = s.combined.m_MKINumber;
                    lastSection = s.combined.m_LastSecRecv;
                    // The buffer belongs to the shared state, so its sections must not remain for
                    // the next page.
                    s.combined.DeleteAllEntries();
                    break;
                }
                case pc::kPositionDelivery:
                case pc::kPositionIntraday:
                case pc::kPositionDerivIntraday:
                case pc::kPositionCarryForward: {
                    // Starts again at 0, because the single page's layout includes the kind
                    // already read above.
                    int at = 0;
                    // A negative record count is refused like a page that cannot be read, before
                    // any row is published.
                    if (s.single.Unpack(reply->body, &at) < 0 || s.single.m_NoOfRecords < 0) {
                        throw std::runtime_error("the position page does not unpack; dropped");
                    }
                    PublishRecords(work, s, s.single.m_PositionRec);
                    end = s.single.m_EndOfBlock;
                    instrument = s.single.m_MKINumber;
                    s.single.m_PositionRec.Clear();
                    break;
                }
                default:
                    break;
            }
            // Asks on only if the page says so and the position has moved. Say the request stood
            // at instrument 0 and the reply says 'N' with 120: the next request starts from 120.
            // If that reply again says 'N' with 120 and the same section, the query ends, since
            // the same request would be repeated without end.
            if (end == 'N' &&
                (instrument != s.request.m_MKINumber || lastSection != s.request.m_LastSecRecv)) {
                // The position is stored before sending, because SendPage sends the state's
                // request and also takes the end number from it.
                s.request.m_PositionType = type;
                s.request.m_MKINumber = instrument;
                s.request.m_LastSecRecv = lastSection;
                SendPage(work, s);
            } else {
                work.End(EndNo(kind.m_PositionType), kTitle);
            }
        });
}

// Ends the query when the server gives up. The message itself is not read, so the kind comes from
// the request last stored.
int32_t OnQueryAbort(const char16_t*, const char16_t*, void*, intptr_t) {
    State& s = S();
    return s.frame.Run("Position Response Fail...", 0, kTitle, [&](pc::QueryWork& work) {
        work.End(EndNo(s.request.m_PositionType), kTitle);
    });
}

}  // namespace
}  // namespace position

// Returns 0 whatever the handler does, so a caller cannot tell from the result whether the start
// succeeded.
PELK_EXPORT int32_t InitialisePosition() {
    position::PositionHandler::GetInstance().Initialise();
    return 0;
}

// Leaves the query state as it is. The next request sets the fields it needs before anything is
// sent.
PELK_EXPORT int32_t UnInitialisePosition() {
    position::PositionHandler::GetInstance().UnInitialise();
    return 0;
}
