// MarginLookup: margin lookups by margin type for any client that publishes a
// MarginLookupRequestRec on "MRGNDQ" (no window of the workstation does). Each "MRGNDP" page is
// read by its type and every record becomes one row on the topic of its kind; consolidated
// derivative objects are grouped by underlying as header, rows and flag. Pages marked 'N'
// continue from the page's instrument number; the last page, or "MORRESCON", ends the query with
// the end code of the last request (4 after type 3, 7 after type 8).
#include <string>

#include "pelk/common/lookups.h"
#include "pelk/common/margin_lookup_messages.h"
#include "pelk/common/query_frame.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/records/intake.h"
#include "pelk/records/queries.h"

namespace margin_lookup {
namespace {

namespace pc = pelk::common;
namespace ml = pelk::common::margin_lookup;
namespace rec = pelk::records;

constexpr const char* kTitle = "MarginLookup";
constexpr const char* kRequestFail = "MarginLookup Request Fail...";
constexpr const char* kResponseFail = "MarginLookup Response Fail...";

int32_t OnMarginRequest(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnMarginReply(const char16_t*, const char16_t*, void*, intptr_t);
int32_t OnMarginReplyFailed(const char16_t*, const char16_t*, void*, intptr_t);

// "MRGNDQ" is both the topic a client publishes and the code SendPage sends to the server. The
// other two bring back a page or a failure, and each is acted on only while a lookup is running.
constexpr pc::QueryTopic kTopics[] = {
    {"MRGNDQ", &OnMarginRequest},
    {"MRGNDP", &OnMarginReply},
    {"MORRESCON", &OnMarginReplyFailed},
};

// The handler's BindLookups and the publishing functions below must reach the same object, so it
// is a function static, built on first use.
pc::ScripLookups& Scrip() {
    static pc::ScripLookups lookups;
    return lookups;
}

class MarginLookupHandler final : public pc::QueryHandler {
public:
    MarginLookupHandler() : QueryHandler(kTopics) {}
    static MarginLookupHandler& GetInstance() { return pc::HandlerInstance<MarginLookupHandler>(); }

private:
    void BindLookups() override { Scrip().Bind(); }
};

// Pages arrive in separate callbacks, so whatever a lookup needs between them is kept here. There
// is a single instance: a new request overwrites the client and the paging fields of the one
// before it.
struct State {
    pc::QueryFrame frame{MarginLookupHandler::GetInstance(), kTitle};
    std::string client;
    // SendPage changes this for types 3 and 8 only. A lookup of another type ends with the value
    // already held, which is 0 when nothing has set it.
    int32_t queryEndCode = 0;
    // Whether a lookup of this component is outstanding: the reply topics are shared with
    // PositionMargins' margin-detail query, whose pages and failures are not ours.
    bool running = false;
    // Empty until the first consolidated object of a request has been published. It is kept from
    // page to page, so an underlying that runs over a page boundary stays one group.
    std::string lastUnderlying;
    // Set when the underlying has just changed; the next consolidated object then opens with a
    // header of its own, on this page or a later one.
    bool headerPending = false;
    ml::TMarginLookupRequest request;
    ml::TMarginLookupResponse page;
    ml::TEQMarginResp sections;
};
State& S() {
    static State state;
    return state;
}

// Sends the first request with the client's values and each continuation with the values of the
// page just read. The end code is settled before sending because the failure branch below already
// needs it.
void SendPage(pc::QueryWork& work, State& s, int32_t type, int32_t instrument, int32_t last) {
    s.request.m_MarginType = type;
    s.request.m_MKINumber = instrument;
    s.request.m_LastSecRecv = last;
    if (type == ml::kConsolidated) {
        s.queryEndCode = rec::kQueryEndMarginDetail;
    } else if (type == ml::kEquitySections) {
        s.queryEndCode = rec::kQueryEndFundOrders;  // 4
    }
    // The lookup counts as running only if the request went out. Otherwise no page is expected and
    // the query is ended here, or the client would wait for an end that never comes.
    s.running = work.Request("MRGNDQ", s.client, &s.request);
    if (!s.running) {
        work.End(s.queryEndCode, kTitle);
    }
}

// Clearing the flag along with the end keeps a later "MORRESCON" or stray page from ending the
// same query twice.
void EndLookup(pc::QueryWork& work, State& s) {
    s.running = false;
    work.End(s.queryEndCode, kTitle);
}

int32_t OnMarginRequest(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto q = rec::RecordIn<rec::MarginLookupRequestRec>(topic, data, length);
    if (!q) {
        return 0;
    }
    State& s = S();
    const auto client = s.frame.ClientId(q->InvestorId);
    return s.frame.Run(kRequestFail, 0, kTitle, [&](pc::QueryWork& work) {
        // Without a client id nothing is sent, yet the client still gets its query end. SendPage
        // has not run at this point, so the code is the one held from before.
        if (!client) {
            work.End(s.queryEndCode, kTitle);
            return;
        }
        s.client = *client;
        // Cleared here and not in SendPage: a new request must start with a header, while a
        // continuation page must go on with the group of the page before.
        s.lastUnderlying.clear();
        SendPage(work, s, q->MarginType, q->InstrumentNo, q->LastSection);
    });
}

// N is deduced from the record's array. Surplus values are dropped and unfilled places keep the
// null they were initialised with, so the order of the list alone decides which column a number
// lands in.
template <size_t N>
void Numbers(pc::QueryDelivery& d, char16_t* (&out)[N], std::initializer_list<int64_t> values) {
    size_t i = 0;
    for (const int64_t v : values) {
        if (i < N) {
            out[i++] = d.Number(v);
        }
    }
}

void PublishEquityIntraday(pc::QueryWork& work, const ml::TEQIntraDayMarginRes& r) {
    const std::string symbol(
        pc::TrimPad(Scrip().GetEquitySymbol(pc::GetText(r.m_Symbol)), ' ', pc::TrimMode::Both));
    // An intraday row without a known symbol is left out, whereas delivery and short-sell rows are
    // shown with whatever the lookup returns. The test comes before work.Row so that no row is
    // opened for it.
    if (symbol.empty()) {
        return;
    }
    // Quantities go into the record as numbers, while the symbol and the values are texts obtained
    // from the delivery. They start as null and are filled once the row exists. The initialiser
    // follows the record's field order.
    rec::EquityIntradayMarginRec m{r.m_ExDestination,
                                   {r.m_OpenPosBuyQty, r.m_OpenPosSellQty, r.m_NetPosQty,
                                    r.m_OutStandingBuyQty, r.m_OutStandingSellQty},
                                   nullptr,
                                   {}};
    pc::QueryDelivery& d = work.Row("UIEQMGINTRAP", true);
    m.Symbol = d.Text(symbol);
    Numbers(d, m.Values,
            {r.m_OpenPosBuyValue, r.m_OpenPosSellValue, r.m_NetPosValue, r.m_OutStandingBuyValue,
             r.m_OutStandingSellValue, r.m_FinalValue});
    d.SetRecord(m);
}

// There are eight quantities but seven values, because the holdings quantity has no value. From
// the fourth quantity on, a value sits one place lower: the short quantity is Quantities place 3
// counting from 0, its value place 2.
void PublishEquityDelivery(pc::QueryWork& work, const ml::TEQDeliveryMarginRes& r) {
    rec::EquityDeliveryMarginRec m{
        r.m_ExDestination,
        {r.m_OpenPosBuyTotQty, r.m_OpenPosSellTotQty, r.m_OpenPosQtyHoldings, r.m_OpenPosShortQty,
         r.m_NetPosQty, r.m_OutStandingBuyQty, r.m_OutStandingSellQty, r.m_OutStandingShortQty},
        nullptr,
        {}};
    pc::QueryDelivery& d = work.Row("UIEQMGDELIVP", true);
    m.Symbol = d.Text(Scrip().GetEquitySymbol(pc::GetText(r.m_Symbol)));
    Numbers(
        d, m.Values,
        {r.m_OpenPosBuyTotValue, r.m_OpenPosSellTotValue, r.m_OpenPosShortValue, r.m_NetPosValue,
         r.m_OutStandingBuyValue, r.m_OutStandingSellValue, r.m_OutStandingShortValue});
    d.SetRecord(m);
}

void PublishEquityShortSell(pc::QueryWork& work, const ml::TEQSSellMarginRes& r) {
    rec::EquityShortSellMarginRec m{
        r.m_ExDestination, {r.m_CurrStlQty, r.m_UnderStlQty, r.m_UnderAucQty}, nullptr, {}};
    pc::QueryDelivery& d = work.Row("UIEQMGSSELLP", true);
    m.Symbol = d.Text(Scrip().GetEquitySymbol(pc::GetText(r.m_Symbol)));
    // Each of the three quantities has two values, so quantity i owns places 2i and 2i+1, and the
    // final value comes last at place 6.
    Numbers(d, m.Values,
            {r.m_CurrStlValue, r.m_CurrStlValue2, r.m_UnderStlValue, r.m_UnderStlValue2,
             r.m_UnderAucValue, r.m_UnderAucValue2, r.m_FinalValue});
    d.SetRecord(m);
}

// Underlying and contract are shown as the server sent them, with no lookup, so no record is left
// out for an unknown symbol.
void PublishDerivIntraday(pc::QueryWork& work, const ml::TFNOIntraDayMarginRes& r) {
    rec::DerivIntradayMarginRec m{r.m_ExDestination,
                                  {r.m_OpenPosBuyQty, r.m_OpenPosSellQty, r.m_NetPosQty,
                                   r.m_OutStandingBuyQty, r.m_OutStandingSellQty},
                                  nullptr,
                                  nullptr,
                                  {}};
    pc::QueryDelivery& d = work.Row("UIFNOMGINTRAP", true);
    m.Underlying = d.Text(pc::GetText(r.m_UnderlyingSymbol));
    m.Contract = d.Text(pc::GetText(r.m_ContractID));
    Numbers(d, m.Values,
            {r.m_OpenPosBuyValue, r.m_OpenPosSellValue, r.m_NetPosValue, r.m_OutStandingBuyValue,
             r.m_OutStandingSellValue, r.m_FinalValue});
    d.SetRecord(m);
}

// Gives one row per entry and repeats the destination, the underlying and its three values on
// each. An object without entries therefore publishes nothing.
void PublishDerivCarryForward(pc::QueryWork& work, const ml::TFNOCarryFwdMarginRes& c) {
    for (const ml::TMarginCarryFwdRec& r : c.Entries()) {
        rec::DerivCarryForwardMarginRec m{c.m_ExDestination,
                                          {r.m_OpenPosBuyQty, r.m_OpenPosSellQty, r.m_NetPosQty,
                                           r.m_OutStandingBuyQty, r.m_OutStandingSellQty},
                                          nullptr,
                                          nullptr,
                                          {}};
        pc::QueryDelivery& d = work.Row("UIFNOMGCFWDP", true);
        m.Underlying = d.Text(pc::GetText(c.m_UnderlyingSymbol));
        m.Contract = d.Text(pc::GetText(r.m_ContractID));
        Numbers(d, m.Values,
                {r.m_OpenPosBuyValue, r.m_OpenPosSellValue, r.m_NetPosValue,
                 r.m_OutStandingBuyValue, r.m_OutStandingSellValue, r.m_FinalValue,
                 c.m_UnderlyingValue1, c.m_UnderlyingValue2, c.m_UnderlyingValue3});
        d.SetRecord(m);
    }
}

// Traced for objects A, B, B, B: A gives header, rows, flag; the first B gives header, rows, flag;
// the second B gives header and rows, as the change left a header pending; the third B gives rows
// only.
void PublishConsolidated(pc::QueryWork& work, State& s, const ml::TConsolidatedFNOResp& c) {
    const std::string underlying(pc::GetText(c.m_UnderlyingSymbol));
    if (s.lastUnderlying.empty() || s.headerPending) {
        rec::LookupConsolidatedHeaderRec h{c.m_ExDestination, c.m_SigmaNetQty, c.m_UlyingPrice,
                                           c.m_UlyingDate,    nullptr,         {}};
        pc::QueryDelivery& d = work.Row("UIFOCONHDRP", true);
        h.Underlying = d.Text(underlying);
        Numbers(d, h.Values,
                {c.m_SubTotalMargin, c.m_HedgeMargin, c.m_TotalMargin, c.m_SigmaNetValue,
                 c.m_GrossExposure, c.m_UlyingTime});
        d.SetRecord(h);
        s.headerPending = false;
    }
    for (const ml::TConsolidatedRec& r : c.Entries()) {
        rec::LookupConsolidatedRowRec row{r.m_SegmentType,
                                          {r.m_OpenPosBuyQty, r.m_OpenPosSellQty, r.m_NetPosQty,
                                           r.m_OutStandingBuyQty, r.m_OutStandingSellQty},
                                          nullptr,
                                          {}};
        pc::QueryDelivery& d = work.Row("UIFOCONSRP", true);
        row.Contract = d.Text(Scrip().GetDerivSymbol(pc::GetText(r.m_ContractID)));
        Numbers(d, row.Values,
                {r.m_OpenPosBuyValue, r.m_OpenPosSellValue, r.m_NetPosValue,
                 r.m_OutStandingBuyValue, r.m_OutStandingSellValue, r.m_MarginHeld});
        d.SetRecord(row);
    }
    // The comparison needs the previous object's underlying, so lastUnderlying may only be updated
    // after it.
    if (s.lastUnderlying.empty() || s.lastUnderlying != underlying) {
        s.headerPending = true;
        work.Row("UIFOHDFLGRP", true).SetRecord(int32_t{1});
    }
    s.lastUnderlying = underlying;
}

// Serves both flat pages and the sections of a sectioned page. It reads the three equity kinds
// only, which is why derivative records inside a section are unpacked but not shown.
void PublishEquityRecords(pc::QueryWork& work, const ml::KindRecords& records) {
    for (const auto& r : records.intraday) {
        PublishEquityIntraday(work, r);
    }
    for (const auto& r : records.delivery) {
        PublishEquityDelivery(work, r);
    }
    for (const auto& r : records.shortSell) {
        PublishEquityShortSell(work, r);
    }
}

int32_t OnMarginReply(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    const auto reply = pc::ReplyIn(topic, data, length);
    // A reply with a nonzero response code is left before the state is touched, so a running
    // lookup stays outstanding.
    if (!reply || reply->responseCode != 0) {
        return 0;
    }
    State& s = S();
    // A page that cannot be read ends the query.
    return s.frame.Run(kResponseFail, s.queryEndCode, kTitle, [&](pc::QueryWork& work) {
        if (!s.running) {
            return;  // PositionMargins' page
        }
        // Cleared before anything can throw: a page that fails has then already finished the
        // lookup, and a following "MORRESCON" adds no second end. SendPage sets it again when a
        // continuation goes out.
        s.running = false;
        ml::TMarginTypeResponse kind;
        int at = 0;
        // The type is read on its own first because it decides which of two page layouts applies.
        // The chosen page is then unpacked again from the start of the body.
        if (kind.Unpack(reply->body, &at) < 0) {
            throw std::runtime_error("the margin reply has no type; dropped");
        }
        // Stays 0 for a type without a case below, which leads to EndLookup just as a last page
        // does.
        char end = 0;
        int32_t type = kind.m_MarginType;
        int32_t instrument = 0;
        // The flat pages supply no last section here, so their continuation asks with this fixed
        // value; sectioned pages replace it with their own.
        int32_t last = ml::kConsolidated;
        switch (kind.m_MarginType) {
            case ml::kEquityIntraday:
            case ml::kEquityDelivery:
            case ml::kEquityShortSell:
            case ml::kDerivIntraday:
            case ml::kDerivCarryForward:
            case ml::kConsolidated: {
                ml::TMarginLookupResponse& page = s.page;
                // The page object outlives this call, so its records are cleared before unpacking,
                // on failure and after publishing. Rows of one reply cannot then turn up with the
                // next.
                page.ClearRecords();
                int offset = 0;
                if (page.Unpack(reply->body, &offset) < 0) {
                    page.ClearRecords();
                    throw std::runtime_error("the margin page does not unpack; dropped");
                }
                PublishEquityRecords(work, page.records);
                for (const auto& r : page.records.derivIntraday) {
                    PublishDerivIntraday(work, r);
                }
                for (const auto& c : page.records.carryForward) {
                    PublishDerivCarryForward(work, c);
                }
                for (const auto& c : page.records.consolidated) {
                    PublishConsolidated(work, s, c);
                }
                // The continuation is built from what the page says, not from the original
                // request. These are copied out for the common step after the switch.
                type = page.m_MarginType;
                instrument = page.m_MKINumber;
                end = page.m_EndOfBlock;
                page.ClearRecords();
                break;
            }
            case ml::kEquitySections:
            case ml::kEquitySections7: {
                pc::UnpackPage<ml::TEQMarginResp>(
                    s.sections, reply->body,
                    [](const auto& p) -> int32_t { return p.m_NoOfSections; });
                for (const ml::TSectionClass& section : s.sections.Entries()) {
                    PublishEquityRecords(work, section.records);
                }
                type = s.sections.m_MarginType;
                instrument = s.sections.m_MKINumber;
                last = s.sections.m_LastSecRecv;
                end = s.sections.m_EndOfBlock;
                s.sections.ClearSections();
                break;
            }
            default:
                break;
        }
        // Only 'N' asks for more; any other mark, including the 0 of an unlisted type, ends the
        // lookup.
        if (end == 'N') {
            SendPage(work, s, type, instrument, last);
        } else {
            EndLookup(work, s);
        }
    });
}

// The payload is not looked at: the arrival of the topic is the failure. With no lookup running it
// belongs to the other component and is ignored.
int32_t OnMarginReplyFailed(const char16_t*, const char16_t*, void*, intptr_t) {
    State& s = S();
    return s.frame.Run(kResponseFail, 0, kTitle, [&](pc::QueryWork& work) {
        if (s.running) {
            EndLookup(work, s);
        }
    });
}

}  // namespace
}  // namespace margin_lookup

PELK_EXPORT int32_t InitialiseMarginLookup() {
    margin_lookup::MarginLookupHandler::GetInstance().Initialise();
    return 0;
}

PELK_EXPORT int32_t UnInitialiseMarginLookup() {
    margin_lookup::MarginLookupHandler::GetInstance().UnInitialise();
    return 0;
}
