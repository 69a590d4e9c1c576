/*
 * Answers position queries by netting a client's book trades into one position per instrument and
 * sending them back a page at a time. Each query rebuilds its positions from the trades, turns
 * them into wire records of the requested kind and packs as many as the page allows. Nothing is
 * kept between queries: the instrument number, and for combined replies the section, travel in the
 * reply and come back in the next request as the resume point. Instrument order therefore has to
 * stay the same from one page to the next, which the ordered map ensures.
 */
#include "pelk/sim/position_queries.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pelk/common/position_query_messages.h"
#include "pelk/common/strings.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

namespace pc = pelk::common;

constexpr size_t kBlock = 6144;
constexpr size_t kRequestSize = 6;  // the position request's wire length
constexpr int32_t kDelivery = 0;    // the trades' position kinds
constexpr int32_t kIntraday = 1;

// One instrument's trades of one kind of position.
struct Position {
    // Borrowed from the trade, never owned. Record dereferences it without a check, so it must be
    // set before a position is passed on.
    const gen::Instrument* instrument = nullptr;
    int32_t buyQty = 0;
    int32_t sellQty = 0;
    int64_t buyValue = 0;  // 1/10000
    int64_t sellValue = 0;
    int32_t lastPrice = 0;
};

// The positions of a kind, by instrument number.
using Positions = std::map<int32_t, Position>;

// Delivery counts equity trades of all dates, while the two intraday kinds count only those of the
// session date. An instrument gets an entry only once a trade matches, so a position bought and
// fully sold still appears, with a net of zero.
Positions Build(const std::vector<gen::BookTrade>& trades, const std::string& client, int32_t kind,
                int32_t sessionDate) {
    Positions out;
    for (const gen::BookTrade& t : trades) {
        if (t.client != client || t.instrument == nullptr) {
            continue;
        }
        const bool equity = t.product == 2;
        // The last branch takes any kind that is not delivery or equity intraday, so callers must
        // keep other kinds away from here.
        const bool wanted = kind == pc::kPositionDelivery ? equity && t.positionKind == kDelivery
                            : kind == pc::kPositionIntraday
                                ? equity && t.positionKind == kIntraday && t.date == sessionDate
                                : !equity && t.date == sessionDate;  // derivative intraday
        if (!wanted) {
            continue;
        }
        Position& p = out[t.instrument->token];
        p.instrument = t.instrument;
        // Widened before multiplying, since quantity times price can exceed 32 bits.
        const int64_t value = static_cast<int64_t>(t.quantity) * t.price;
        if (t.side == 0) {
            p.buyQty += t.quantity;
            p.buyValue += value;
        } else {
            p.sellQty += t.quantity;
            p.sellValue += value;
        }
        // Overwritten by each matching trade, so the result depends on list order: the last match
        // in the list sets the price used for valuation.
        p.lastPrice = t.price;
    }
    return out;
}

int32_t ExchangeOf(const gen::Instrument& i) {
    return i.exchange == "BSE" ? 1 : 0;
}

// Builds the wire record for one position; a kind other than delivery or equity intraday gets the
// derivative layout. Example: 10 bought at 100 and 4 sold at 103, last price 103, give net 6,
// closed 4, realised (103 - 100) * 4 = 12, mark to market 6 * (103 - 100) = 18, and a total of 30.
pc::PositionRecord Record(int32_t kind, const Position& p) {
    const gen::Instrument& i = *p.instrument;
    const int32_t net = p.buyQty - p.sellQty;
    const int32_t closed = std::min(p.buyQty, p.sellQty);
    if (kind == pc::kPositionDelivery) {
        pc::TDeliveryPosResponse r;
        pc::SetText(r.m_Symbol, std::to_string(i.token));
        pc::SetText(r.m_DispSymbol, i.symbol);
        r.m_ExDestination = ExchangeOf(i);
        r.m_OpenPosBuyTotQty = p.buyQty;
        r.m_Value1 = p.buyValue;
        r.m_OpenPosSellTotQty = p.sellQty;
        r.m_Value2 = p.sellValue;
        // The net is split by sign into two non-negative fields, so at most one of them is
        // non-zero: a net of -5 gives holdings 0 and short 5.
        r.m_OpenPosQtyHoldings = std::max(0, net);
        r.m_OpenPosShortQty = std::max(0, -net);
        r.m_NetPosQty = net;
        r.m_Value4 = p.buyValue - p.sellValue;
        return r;
    }
    // Integer division drops the fraction, so realised and mtm, built on these averages, can
    // differ slightly from the exact values. A side without trades averages 0 instead of dividing
    // by zero.
    const auto average = [](int64_t value, int32_t qty) { return qty > 0 ? value / qty : 0; };
    const int64_t buyAvg = average(p.buyValue, p.buyQty);
    const int64_t sellAvg = average(p.sellValue, p.sellQty);
    const int64_t realised = (sellAvg - buyAvg) * closed;
    // A long position is valued against its buy average, a short one against its sell average.
    // With a net of zero the product is 0 whichever average is picked.
    const int64_t mtm = static_cast<int64_t>(net) * (p.lastPrice - (net > 0 ? buyAvg : sellAvg));
    if (kind == pc::kPositionIntraday) {
        pc::TIntraDayPosResponse r;
        pc::SetText(r.m_Symbol, std::to_string(i.token));
        pc::SetText(r.m_DispSymbol, i.symbol);
        r.m_ExDestination = ExchangeOf(i);
        r.m_Value1 = p.buyValue;
        r.m_Value2 = p.sellValue;
        r.m_ClosedPosQty = closed;
        r.m_Value3 = realised;
        r.m_OpenPosBuyQty = std::max(0, net);
        r.m_Value4 = buyAvg;
        r.m_OpenPosSellQty = std::max(0, -net);
        r.m_Value5 = sellAvg;
        r.m_NetPosQty = net;
        r.m_Value6 = p.buyValue - p.sellValue;
        r.m_MarketPrice = p.lastPrice;
        r.m_Value7 = mtm;
        r.m_Value10 = realised + mtm;
        return r;
    }
    pc::TFNOIntraDayPosResp r;
    pc::SetText(r.m_UnderlyingSymbol, i.symbol);
    pc::SetText(r.m_UnderlyingDispSymbol, i.symbol);
    pc::SetText(r.m_ContractID, std::to_string(i.token));
    r.m_ExDestination = ExchangeOf(i);
    r.m_Value1 = p.buyValue;
    r.m_Value2 = p.sellValue;
    r.m_ClosedPosQty = closed;
    r.m_Value3 = realised;
    r.m_OpenPosBuyQty = std::max(0, net);
    r.m_Value4 = buyAvg;
    r.m_OpenPosSellQty = std::max(0, -net);
    r.m_Value5 = sellAvg;
    r.m_NetPosQty = net;
    r.m_Value6 = p.buyValue - p.sellValue;
    r.m_MarketPrice = p.lastPrice;
    r.m_Value7 = mtm;
    r.m_Value10 = realised + mtm;
    return r;
}

// Measures a record by packing a sample one, so page limits follow the message layout. The sample
// needs a real instrument because Record dereferences it, and the floor of 1 keeps the size
// positive if packing fails.
size_t RecordSize(int32_t kind) {
    std::vector<uint8_t> out(kBlock);
    static const gen::Instrument none;
    Position empty;
    empty.instrument = &none;
    pc::PositionRecords one;
    one.Add(Record(kind, empty));
    return static_cast<size_t>(std::max(1, one.Pack(out)));
}

template <typename Message>
std::vector<uint8_t> Packed(const Message& m) {
    std::vector<uint8_t> out(kBlock);
    const int n = m.Pack(out);
    // A failed or empty pack becomes an empty body, which the callers still send as a reply.
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// The records of a kind after the instrument `after` (0: from the first), at most `rows`.
// Sets the last instrument sent and whether more follow.
pc::PositionRecords Page(int32_t kind, const Positions& all, int32_t after, size_t rows,
                         int32_t* last, bool* more) {
    pc::PositionRecords out;
    size_t n = 0;
    // upper_bound starts strictly past the cursor, so paging goes on correctly even if that
    // instrument is no longer in the map. With instruments 5, 9 and 12, after 5 and one row, it
    // sends 9, sets last to 9 and reports more because 12 remains.
    for (auto it = all.upper_bound(after); it != all.end(); ++it) {
        // Checked before adding, so more is set only when a further record really exists. Neither
        // output is written otherwise, so callers must initialise both.
        if (n == rows) {
            *more = true;
            break;
        }
        out.Add(Record(kind, it->second));
        *last = it->first;
        ++n;
    }
    return out;
}

class PositionFamily {
public:
    explicit PositionFamily(Simulator& simulator) : simulator_(simulator) {}

    void OnQuery(Request& request) {
        const auto books = BookQueriesOf(simulator_);
        const auto message = request.message();
        if (books == nullptr || message.size() != hdr::kSize + kRequestSize) {
            return;  // another form of the request: not this family's
        }
        pc::TPositionQueryRequest q;
        int offset = 0;
        if (q.Unpack(message.subspan(hdr::kSize), &offset) < 0) {
            request.Reply(request.BuildReply("EQPOSIRP", {}, 97));
            return;
        }
        const auto client = books->AllowedClient(request, "EQPOSIRP");
        if (!client) {
            return;
        }
        // Read afresh for each page, so trades made between two pages can change later ones.
        const std::vector<gen::BookTrade> trades = books->PositionTrades();
        const int32_t today = books->SessionDate();
        const auto positions = [&](int32_t kind) { return Build(trades, *client, kind, today); };
        switch (q.m_PositionType) {
            case pc::kPositionDelivery:
            case pc::kPositionIntraday:
            case pc::kPositionDerivIntraday:
            case pc::kPositionCarryForward: {
                pc::TPositionQueryResponse r;
                r.m_PositionType = q.m_PositionType;
                // Starts as the request's own cursor, so a page without records echoes it back.
                int32_t last = q.m_MKINumber;
                bool more = false;
                // Carry-forward gets an empty, final page. It must not reach Build or Record,
                // which would treat it as derivative intraday.
                if (q.m_PositionType != pc::kPositionCarryForward) {
                    const size_t rows = books->PageRowsFor(8, RecordSize(q.m_PositionType));
                    r.m_PositionRec = Page(q.m_PositionType, positions(q.m_PositionType),
                                           q.m_MKINumber, rows, &last, &more);
                }
                r.m_MKINumber = last;
                r.m_EndOfBlock = more ? 'N' : 'Y';
                r.m_NoOfRecords = static_cast<int16_t>(r.m_PositionRec.records().size());
                request.Reply(request.BuildReply("EQPOSIRP", Packed(r)));
                return;
            }
            case pc::kPositionCombined:
            case pc::kPositionCombinedAll: {
                request.Reply(request.BuildReply("EQPOSIRP", Combined(*books, q, positions)));
                return;
            }
            default: {
                pc::TPositionQueryResponse r;
                r.m_PositionType = q.m_PositionType;
                r.m_EndOfBlock = 'Y';
                request.Reply(request.BuildReply("EQPOSIRP", Packed(r)));
                return;
            }
        }
    }

private:
    // Delivery then intraday sections, resumed inside the section the request names.
    template <typename Build>
    std::vector<uint8_t> Combined(BookQueries& books, const pc::TPositionQueryRequest& q,
                                  const Build& positions) {
        pc::TEQPosResponse r;
        r.m_PositionType = q.m_PositionType;
        const int32_t kinds[] = {pc::kPositionDelivery, pc::kPositionIntraday};
        const bool resumeIntraday = q.m_LastSecRecv == pc::kPositionIntraday;
        // One row budget shared by both sections, sized by the intraday record for either kind.
        size_t room = books.PageRowsFor(9, RecordSize(pc::kPositionIntraday) + 3);
        int32_t last = 0;
        int32_t lastSection = q.m_LastSecRecv;
        bool more = false;
        for (const int32_t kind : kinds) {
            if (resumeIntraday && kind == pc::kPositionDelivery) {
                continue;
            }
            const bool resumed = kind == q.m_LastSecRecv;
            // The cursor belongs only to the section named in the request; the other starts from
            // its first instrument. A request naming neither section starts both from the
            // beginning.
            int32_t after = resumed ? q.m_MKINumber : 0;
            bool kindMore = false;
            pc::TSectionClass section;
            section.m_SectionID = kind;
            // The cursor goes in by value and is also the output, so afterwards it holds the last
            // instrument sent.
            section.m_PositionRec = Page(kind, positions(kind), after, room, &after, &kindMore);
            section.m_NoOfRecords = static_cast<int16_t>(section.m_PositionRec.records().size());
            room -= std::min(room, section.m_PositionRec.records().size());
            if (section.m_NoOfRecords > 0) {
                last = after;
                lastSection = kind;
                r.AddEntry(section);
            }
            // Delivery can fill the page exactly and report nothing more while intraday is still
            // unsent. With room for 3, three delivery rows and one intraday row, the reply says
            // 'N' with the delivery cursor; the next request finds no further delivery rows and
            // goes on to intraday.
            if (kindMore || (room == 0 && kind == pc::kPositionDelivery &&
                             !positions(pc::kPositionIntraday).empty())) {
                more = true;
                break;
            }
        }
        r.m_MKINumber = last;
        r.m_LastSecRecv = lastSection;
        r.m_EndOfBlock = more ? 'N' : 'Y';
        r.m_NoOfSections = static_cast<int16_t>(r.Entries().size());
        return Packed(r);
    }

    // Held by reference, so the simulator must outlive the handler.
    Simulator& simulator_;
};

}  // namespace

RequestHandler PositionQueryHandler(Simulator& simulator) {
    // Shared ownership keeps the family alive for as long as any copy of the returned handler
    // exists.
    auto family = std::make_shared<PositionFamily>(simulator);
    return [family](Request& r) { family->OnQuery(r); };
}

}  // namespace pelk::sim
