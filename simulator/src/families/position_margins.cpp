/*
 * Answers position and margin queries from the trades and open orders of one client. Holdings
 * folds trades and orders into one row per instrument, PageAfter cuts out the rows after the key
 * the client sent, and a builder for the asked form packs them. OnPositions and OnMargins are the
 * entries: they read the body, let Allowed settle refusals, pick the builder and reply. Both hold
 * mutex_ while building, because the page size and the forced response code can be changed by
 * controls. The builders rely on that and take no lock themselves.
 */
#include "pelk/sim/position_margins.h"
#include "pelk/sim/position_queries.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "equity_engine.h"
#include "family_slot.h"
#include "margin_rates.h"
#include "pelk/common/margin_lookup_messages.h"
#include "pelk/common/margin_messages.h"
#include "pelk/common/strings.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/prng.h"
#include "query_replies.h"

namespace pelk::sim {
namespace {

namespace pc = pelk::common;
namespace pm = pelk::common::margins;
namespace ml = pelk::common::margin_lookup;

constexpr int32_t kUnreadable = 97;
constexpr size_t kBlock = kQueryBlock;
// Body sizes without the message header. They tell the request forms apart, as the forms arrive
// under shared codes.
constexpr size_t kPositionBody = 9;
constexpr size_t kLookupBody = 6;

// One investor's position in one instrument.
struct Holding {
    // Has to be set before Token, Mark, ProfitLoss or Option is called, since they dereference it.
    // Holdings skips trades and orders without an instrument for that reason.
    const gen::Instrument* instrument = nullptr;
    int32_t product = 2;
    int32_t exchange = 0;
    int32_t positionKind = 1;
    int32_t buyQty = 0;
    int32_t sellQty = 0;
    int64_t buyValue = 0;
    int64_t sellValue = 0;
    int32_t broughtForward = 0;  // net quantity of the earlier days
    // The investor's orders of the instrument still open: quantity left and its value.
    int32_t outstandingBuyQty = 0;
    int32_t outstandingSellQty = 0;
    int64_t outstandingBuyValue = 0;
    int64_t outstandingSellValue = 0;

    int32_t Token() const { return instrument->token; }
    // With 100 brought forward, 50 bought and 30 sold today the net is 120; a negative result is a
    // short position.
    int32_t Net() const { return broughtForward + buyQty - sellQty; }
    // Money taken in less money paid out today, so a net buyer has a negative value. Quantity
    // brought forward has no part in it.
    int64_t NetValue() const { return sellValue - buyValue; }
    // Whole-number division that drops the remainder: 1000 for 3 pieces gives 333. The quantity
    // test avoids dividing by zero when nothing was bought.
    int32_t BuyAvg() const { return buyQty > 0 ? static_cast<int32_t>(buyValue / buyQty) : 0; }
    int32_t SellAvg() const { return sellQty > 0 ? static_cast<int32_t>(sellValue / sellQty) : 0; }
    // Widened before the multiplication, as a quantity times a price in 1/10000 soon exceeds 32
    // bits.
    int64_t Mark() const { return static_cast<int64_t>(Net()) * instrument->basePrice1e4; }
    // The profit of the day's trades marked at the base price.
    int64_t ProfitLoss() const {
        // Buying 10 at 100 and selling 4 at 110 gives a value of -560; the 6 left at a base price
        // of 105 add 630, so the profit is 70. That is 40 earned on the four sold and 30 on the
        // six kept.
        return NetValue() + static_cast<int64_t>(buyQty - sellQty) * instrument->basePrice1e4;
    }
    bool Option() const { return instrument->instrumentClass.starts_with("O"); }
};

// The rows after the one whose key is after (all of them when after is 0 or unknown), at most
// size of them, and whether more follow.
template <typename Row, typename Key>
std::vector<const Row*> PageAfter(const std::vector<Row>& all, int32_t after, size_t size,
                                  bool* more, Key key) {
    size_t start = 0;
    if (after != 0) {
        // Runs to the end instead of stopping at the first match, so it starts after the last row
        // with the key: for keys 5, 5, 7, 9 and after 5, the page begins at 7.
        for (size_t i = 0; i < all.size(); ++i) {
            if (key(all[i]) == after) {
                start = i + 1;
            }
        }
    }
    std::vector<const Row*> page;
    for (size_t i = start; i < all.size() && page.size() < size; ++i) {
        // The page points into the caller's vector, which must outlive it and must not be changed
        // meanwhile.
        page.push_back(&all[i]);
    }
    // Rows that share a key (an instrument's kinds of position) stay on one page: the next page
    // starts after the key.
    const auto nextKey = [&] { return key(all[start + page.size()]); };
    // True when the cut falls between rows of one key. Keys 5, 7, 7 with a size of 2 would split
    // the 7s, and a next page asked after 7 would skip the second. The bounds test must come
    // before nextKey, which reads the row just behind the page.
    if (!page.empty() && start + page.size() < all.size() && key(*page.back()) == nextKey()) {
        size_t keep = page.size();
        while (keep > 0 && key(*page[keep - 1]) == nextKey()) {
            --keep;
        }
        // In the example above the page shrinks to the single row 5, and the next one brings both
        // 7s.
        if (keep > 0) {
            page.resize(keep);
        } else {
            // The page holds one key alone, so shrinking would empty it and the client would never
            // get further. It grows past the size instead: keys 7, 7, 7 with a size of 2 give all
            // three.
            while (start + page.size() < all.size() && key(*page.back()) == nextKey()) {
                page.push_back(&all[start + page.size()]);
            }
        }
    }
    *more = start + page.size() < all.size();
    return page;
}

class PositionMarginFamily {
public:
    explicit PositionMarginFamily(Simulator& simulator) : simulator_(simulator) {
        investors_ = KnownInvestors(simulator);
    }

    void SetPageSize(int rows) {
        const std::lock_guard lock(mutex_);
        // At least one row, or a page could stay empty while more rows follow.
        pageSize_ = std::max(1, rows);
    }
    void SetResponseCode(int32_t rc) {
        const std::lock_guard lock(mutex_);
        rc_ = rc;
    }

    void OnPositions(Request& request);
    void OnMargins(Request& request);

private:
    bool Allowed(Request& request, std::string_view replyCode, std::string* client);
    // byKind: one holding per instrument and kind of position (the equity position query's
    // rows), else one per instrument.
    // withOrders: an instrument with only open orders of the client has a row too (the margin
    // details show what those orders are pending).
    std::vector<Holding> Holdings(const std::string& client, int32_t family, bool byKind = false,
                                  bool withOrders = false) const;
    // The rate depends on the simulator's seed and the token alone, so an instrument shows the
    // same rate in every query of a run. The absolute value makes a short position cost margin
    // too: a mark of -200000 at 15 percent gives 30000.
    int64_t Margin(const Holding& h) const {
        Prng prng(simulator_.options().seed ^ static_cast<uint64_t>(h.Token()), "margin rate");
        const auto rate = static_cast<int64_t>(
            kLeastPositionMarginPercent +
            prng.Below(kMostPositionMarginPercent - kLeastPositionMarginPercent + 1));
        return std::llabs(h.Mark()) * rate / 100;
    }
    // The last price of a contract's underlying as the broadcast has it: the share, the index
    // or the nearest future; 0 when the market holds none.
    int32_t UnderlyingPrice(const Holding& h) const {
        const auto feed = BroadcastFeedOf(simulator_);
        const auto price =
            feed ? feed->UnderlyingPrice(std::to_string(h.Token()),
                                         pc::ExDestinationFromCode3(h.instrument->exchange))
                 : std::nullopt;
        // No feed and no price both become 0. The clamp comes before the cast, so a price beyond
        // 32 bits stops at the largest value instead of wrapping.
        return static_cast<int32_t>(std::clamp<int64_t>(price.value_or(0), 0, INT32_MAX));
    }
    // The smaller of the set page size and what fits the block after the head. With a block of
    // 1000, a head of 12 and rows of 160, 988 / 160 leaves 6 rows, so a page size of 25 would be
    // cut to 6. At least one row is allowed, which keeps paging moving.
    size_t PageRows(size_t head, size_t row) const {
        return std::max<size_t>(1, std::min(static_cast<size_t>(pageSize_), (kBlock - head) / row));
    }
    std::vector<uint8_t> EquityPositions(const std::string& client,
                                         const pm::TPositionQueryRequest& q) const;
    std::vector<uint8_t> DerivPositions(const std::string& client,
                                        const pm::TPositionQueryRequest& q) const;
    std::vector<uint8_t> EquityMargins(const std::string& client,
                                       const pm::TMarginLookupDetailRequest& q) const;
    std::vector<uint8_t> DerivMargins(const std::string& client,
                                      const pm::TFOMarginDetailRequest& q) const;
    std::vector<uint8_t> Lookup(const std::string& client, const ml::TMarginLookupRequest& q) const;

    Simulator& simulator_;
    std::vector<std::string> investors_;
    mutable std::mutex mutex_;
    int pageSize_ = 25;
    int32_t rc_ = 0;
};

// On false the refusal has already been sent, so the caller just returns; a second reply would
// answer the request twice. Reads rc_, so the caller must hold mutex_.
bool PositionMarginFamily::Allowed(Request& request, std::string_view replyCode,
                                   std::string* client) {
    *client = QueryClient(request);
    const int32_t refusal = QueryRefusal(request, *client, rc_, investors_);
    if (refusal != 0) {
        request.Reply(request.BuildReply(replyCode, {}, refusal));
        return false;
    }
    return true;
}

// The client's holdings of a product family, equities by instrument (and kind, asked for),
// derivatives by underlying and contract. Earlier days count as brought forward.
std::vector<Holding> PositionMarginFamily::Holdings(const std::string& client, int32_t family,
                                                    bool byKind, bool withOrders) const {
    const auto queries = BookQueriesOf(simulator_);
    if (!queries) {
        return {};
    }
    const gen::InvestorBooks books = queries->Books();
    // Today is the last day in the books, not the simulator's date. With no days it is 0, and
    // trades of any other date count as brought forward.
    const int32_t today = books.days.empty() ? 0 : books.days.back();
    // The map's order is part of the result: equity rows come out by token, with the kinds of one
    // token side by side, which is what PageAfter needs to keep them together.
    std::map<std::pair<int32_t, int32_t>, Holding> byToken;  // token, kind (0 unless byKind)
    // Every trade the trade query reads: the generated days, and the session day's from the
    // order family (futures and options fills too) with the square-offs recorded.
    for (const gen::BookTrade& t : queries->PositionTrades()) {
        if (t.client != client || t.instrument == nullptr || t.product != family) {
            continue;
        }
        Holding& h = byToken[{t.instrument->token, byKind ? t.positionKind : 0}];
        h.instrument = t.instrument;
        h.product = t.product;
        h.exchange = t.exchange;
        // Without byKind, trades of several kinds merge into one holding, and the kind it shows is
        // that of the last trade read.
        h.positionKind = t.positionKind;
        // Side 0 is a buy. The sign matters for earlier days alone, which are kept as one net
        // quantity; today's buys and sells are summed apart.
        const int32_t signedQty = t.side == 0 ? t.quantity : -t.quantity;
        if (t.date != today) {
            h.broughtForward += signedQty;
        } else if (t.side == 0) {
            h.buyQty += t.quantity;
            h.buyValue += static_cast<int64_t>(t.quantity) * t.price;
        } else {
            h.sellQty += t.quantity;
            h.sellValue += static_cast<int64_t>(t.quantity) * t.price;
        }
    }
    std::vector<Holding> out;
    for (auto& [token, h] : byToken) {
        out.push_back(h);
    }
    if (const auto orders = EquityOrdersOf(simulator_)) {
        // Keeps indexes, not pointers, because out may grow and move below. emplace keeps the
        // first entry, so with byKind the open orders of an instrument land on the first of its
        // rows.
        std::map<int32_t, size_t> byInstrument;  // token, place in out
        for (size_t n = 0; n < out.size(); ++n) {
            byInstrument.emplace(out[n].Token(), n);
        }
        for (const DayOrderRecord& o : orders->OrdersOfDay()) {
            if (o.client != client || o.product != family || o.instrument == nullptr ||
                !equity::OpenStatus(o.status)) {
                continue;
            }
            auto it = byInstrument.find(o.instrument->token);
            if (it == byInstrument.end()) {
                // The instrument has open orders but no trades. Callers that show positions leave
                // it out; the margin details get a row with zero traded quantities.
                if (!withOrders) {
                    continue;
                }
                Holding h;
                h.instrument = o.instrument;
                h.product = o.product;
                h.exchange = o.exchange;
                h.positionKind = o.positionKind;
                out.push_back(h);
                it = byInstrument.emplace(o.instrument->token, out.size() - 1).first;
            }
            // An order for 100 with 30 executed at a price of 50 adds 70 to the quantity and 3500
            // to the value. The max keeps an overfilled order from lowering the sums.
            const int32_t left = std::max(0, o.quantity - o.executed);
            const int64_t value = static_cast<int64_t>(left) * o.price;
            Holding& h = out[it->second];
            if (o.side == 0) {
                h.outstandingBuyQty += left;
                h.outstandingBuyValue += value;
            } else {
                h.outstandingSellQty += left;
                h.outstandingSellValue += value;
            }
        }
    }
    // Family 2 is equity and keeps its token order. The others are sorted by symbol because the
    // grouping by underlying looks at neighbours only; the stable sort leaves the contracts of one
    // symbol in their earlier order.
    if (family != 2) {
        std::stable_sort(out.begin(), out.end(), [](const Holding& a, const Holding& b) {
            return a.instrument->symbol < b.instrument->symbol;
        });
    }
    return out;
}

std::vector<uint8_t> PositionMarginFamily::EquityPositions(
    const std::string& client, const pm::TPositionQueryRequest& q) const {
    // One row per kind of position, so several rows can carry the same token. The token still
    // works as the resume key because PageAfter doesn't split such rows.
    const auto all = Holdings(client, pm::kFamilyEquity, true);
    bool more = false;
    const auto page = PageAfter(all, q.m_LastMarketInstrumentNo, PageRows(12, 160), &more,
                                [](const Holding& h) { return h.Token(); });
    pm::TEQPositionQueryResponse r;
    r.m_Product = pm::kFamilyEquity;
    r.m_Segmenttype = q.m_Segmenttype;
    r.m_BoardID = q.m_BoardID;
    r.m_EndOfBlock = more ? 'N' : 'Y';
    // The client sends this back to get the next page. An empty page gives 0, which PageAfter
    // reads as a start from the first row.
    r.m_LastKeyMKINumber = page.empty() ? 0 : page.back()->Token();
    for (const Holding* h : page) {
        pm::TEQPositionEntries e;
        e.m_ExchangeID = h->exchange;
        pc::SetText(e.m_Symbol, std::to_string(h->Token()));
        pc::SetText(e.m_DisplaySymbol, h->instrument->symbol);
        pc::SetText(e.m_Series, h->instrument->series);
        e.m_Segmenttype = h->positionKind;
        e.m_BuyTradedQty = h->buyQty;
        e.m_BuyTradedValue = h->buyValue;
        e.m_BuyAvgPrice = h->BuyAvg();
        e.m_SellTradedQty = h->sellQty;
        e.m_SellTradedValue = h->sellValue;
        e.m_SellAvgPrice = h->SellAvg();
        // What was sold beyond the shares bought and brought forward: 100 sold, 40 bought and 20
        // brought forward make 40. A position that is not short gives 0.
        e.m_ShortSellTradedQty = std::max(0, h->sellQty - h->buyQty - h->broughtForward);
        e.m_NetTradedQty = h->Net();
        e.m_NetTradedValue = h->NetValue();
        e.m_NetAvgPrice = h->instrument->basePrice1e4;
        e.m_MarginHeld = Margin(*h);
        e.m_NetPL = h->ProfitLoss();
        e.m_MTMPL = h->ProfitLoss();
        // The part of the day's trading that cancels out: 10 bought and 4 sold close 4.
        e.m_ClosedQty = std::min(h->buyQty, h->sellQty);
        e.m_BhoutFWQty = h->broughtForward;
        e.m_PositionType = h->broughtForward != 0 ? 'C' : 'N';
        r.AddEntry(e);
    }
    r.m_NoOfEntries = static_cast<int16_t>(page.size());
    return PackedQueryBody(r);
}

// Takes the margin from the caller, who also adds it to the group total, so record and total
// agree. carried says whether the record goes to the carry-forward section.
pm::TFNOPositionRec DerivRec(const Holding& h, int64_t margin, bool carried) {
    pm::TFNOPositionRec p;
    p.m_ExchangeID = h.exchange;
    pc::SetText(p.m_ContractID, std::to_string(h.Token()));
    p.m_Segmenttype = h.positionKind;
    p.m_BuyTradedQty = h.buyQty;
    p.m_BuyTradedValue = h.buyValue;
    p.m_BuyAvgPrice = h.BuyAvg();
    p.m_SellTradedQty = h.sellQty;
    p.m_SellTradedValue = h.sellValue;
    p.m_SellAvgPrice = h.SellAvg();
    p.m_NetTradedQty = h.Net();
    p.m_NetTradedValue = h.NetValue();
    p.m_NetAvgPrice = h.instrument->basePrice1e4;
    if (h.Option()) {
        p.m_PremiumPaid = h.buyValue;
        p.m_PremiumReceived = h.sellValue;
    }
    p.m_MarginHeld = margin;
    p.m_NetPL = h.ProfitLoss();
    // The second part is the remainder and not another half, so the two add up to the margin: 101
    // splits into 50 and 51.
    p.m_MSpotValue = margin / 2;
    p.m_MDeriValue = margin - margin / 2;
    p.m_ExerciseFlag = carried && h.Option() ? 'Y' : 'N';
    p.m_ClosedQty = std::min(h.buyQty, h.sellQty);
    p.m_BhoutFWQty = h.broughtForward;
    p.m_SettMentPrice = h.instrument->basePrice1e4;
    return p;
}

// Contracts traded only today go to the plain section; those brought forward to one
// carry-forward record per underlying.
std::vector<uint8_t> PositionMarginFamily::DerivPositions(
    const std::string& client, const pm::TPositionQueryRequest& q) const {
    const auto all = Holdings(client, q.m_ProductType);
    // Plain contracts first, then the carried ones, in one list, so that a single resume key pages
    // through both sections. Two passes keep the symbol order within each part.
    std::vector<Holding> rows;
    for (const Holding& h : all) {
        if (h.broughtForward == 0) {
            rows.push_back(h);
        }
    }
    const size_t plainCount = rows.size();
    for (const Holding& h : all) {
        if (h.broughtForward != 0) {
            rows.push_back(h);
        }
    }
    bool more = false;
    const auto page = PageAfter(rows, q.m_LastMarketInstrumentNo, PageRows(12 + 2 * 3, 199 + 30),
                                &more, [](const Holding& h) { return h.Token(); });
    pm::TEQPositionQueryResponse r;
    r.m_Product = q.m_ProductType;
    r.m_Segmenttype = q.m_Segmenttype;
    r.m_BoardID = q.m_BoardID;
    r.m_EndOfBlock = more ? 'N' : 'Y';
    r.m_LastKeyMKINumber = page.empty() ? 0 : page.back()->Token();
    pm::TFNOSection plain;
    plain.m_Segment = pm::kSectionPlain;
    pm::TFNOSection carry;
    carry.m_Segment = pm::kSectionCarryForward;
    std::vector<pm::TFNOCarryForwardRec> groups;
    for (const Holding* h : page) {
        const int64_t margin = Margin(*h);
        // The pointer's distance from the start of rows is its index: with plainCount 3, index 2
        // is plain and index 3 is carried. This holds as long as rows isn't changed after the page
        // was cut.
        if (static_cast<size_t>(h - rows.data()) < plainCount) {
            plain.AddPositionRec(DerivRec(*h, margin, false));
            continue;
        }
        // A new group begins when the symbol changes; the rows are sorted by it, so the contracts
        // of one underlying stand together. An underlying that runs over a page's end gets a group
        // on both pages, with totals for that page's contracts.
        if (groups.empty() || pc::GetText(groups.back().m_Symbol) != h->instrument->symbol) {
            groups.emplace_back();
            pc::SetText(groups.back().m_Symbol, h->instrument->symbol);
        }
        pm::TFNOCarryForwardRec& g = groups.back();
        g.m_CarryForwardValue1 += h->Mark();
        g.m_CarryForwardValue2 += margin;
        g.AddEntry(DerivRec(*h, margin, true));
        g.m_CountofUnderlying = static_cast<int16_t>(g.Entries().size());
    }
    plain.m_NoOfRecs = static_cast<int16_t>(plain.PositionRecs().size());
    for (auto& g : groups) {
        carry.AddCarryForwardRec(std::move(g));
    }
    carry.m_NoOfRecs = static_cast<int16_t>(carry.CarryForwardRecs().size());
    // Empty sections are left out, and m_NoOfEntries below counts sections, not contracts. With
    // just carried rows the reply has one entry.
    if (plain.m_NoOfRecs > 0) {
        r.AddSection(std::move(plain));
    }
    if (carry.m_NoOfRecs > 0) {
        r.AddSection(std::move(carry));
    }
    r.m_NoOfEntries = static_cast<int16_t>(r.Sections().size());
    return PackedQueryBody(r);
}

// Margin rows of the equity reading: every holding in the margin section, the short ones again
// in the short-sell section; the resume key is the last row's type and instrument.
struct MarginRow {
    // Points into the holdings, so the rows are good only while that vector lives unchanged.
    const Holding* holding = nullptr;
    int32_t type = pm::kMarginTypeEquity;
};

std::vector<uint8_t> PositionMarginFamily::EquityMargins(
    const std::string& client, const pm::TMarginLookupDetailRequest& q) const {
    const auto all = Holdings(client, pm::kFamilyEquity, false, true);
    std::vector<MarginRow> rows;
    for (const Holding& h : all) {
        rows.push_back({&h, pm::kMarginTypeEquity});
    }
    // A second pass, so that all short-sell rows follow all margin rows. A page can then end in
    // either section and resume from there.
    for (const Holding& h : all) {
        if (h.Net() < 0) {
            rows.push_back({&h, pm::kMarginTypeShortSell});
        }
    }
    // The key folds the section in, so that an instrument in both sections resumes right.
    const auto key = [](const MarginRow& m) {
        return m.type == pm::kMarginTypeShortSell ? -m.holding->Token() : m.holding->Token();
    };
    // Rebuilds the signed key from the two fields of the request: token 25 with the short-sell
    // type becomes -25 and resumes after that short row, while 25 with another type resumes after
    // the margin row. 0 starts from the top.
    const int32_t after = q.m_LastMarketInstrumentNo == 0 ? 0
                          : q.m_LastMarginType == pm::kMarginTypeShortSell
                              ? -q.m_LastMarketInstrumentNo
                              : q.m_LastMarketInstrumentNo;
    bool more = false;
    const auto page = PageAfter(rows, after, PageRows(9 + 2 * 3, 103), &more, key);
    pm::TMarginLookupDetailResponse r;
    r.m_TradeType = q.m_TradeType;
    r.m_EndOfBlock = more ? 'N' : 'Y';
    // An empty page has no last row, so the asked type is returned with instrument 0.
    r.m_LastMarginType = page.empty() ? q.m_MarginType : page.back()->type;
    r.m_LastMKINumber = page.empty() ? 0 : page.back()->holding->Token();
    pm::TEquitiesMarginDetailRec margins;
    margins.m_MarginType = pm::kMarginTypeEquity;
    pm::TEquitiesMarginDetailRec shorts;
    shorts.m_MarginType = pm::kMarginTypeShortSell;
    for (const MarginRow* m : page) {
        const Holding& h = *m->holding;
        const std::string unique = std::to_string(h.Token());
        if (m->type == pm::kMarginTypeEquity) {
            pm::TEquitiesMarginDetailEntries e;
            e.m_ExchangeID = h.exchange;
            pc::SetText(e.m_Symbol, unique);
            pc::SetText(e.m_DisplaySymbol, h.instrument->symbol);
            pc::SetText(e.m_Series, h.instrument->series);
            e.m_Segment = h.positionKind;
            e.m_BuyTradedQty = h.buyQty;
            e.m_BuyTradedValue = h.buyValue;
            e.m_SellTradedQty = h.sellQty;
            e.m_SellTradedValue = h.sellValue;
            e.m_ShortSellTradedQty = std::max(0, -h.Net());
            e.m_MarginHeld = Margin(h);
            e.m_BuyOrderQty = h.outstandingBuyQty;
            e.m_BuyOrderValue = h.outstandingBuyValue;
            e.m_SellOrderQty = h.outstandingSellQty;
            e.m_SellOrderValue = h.outstandingSellValue;
            // What the open sells would sell beyond the shares held.
            e.m_ShortSellOrderQty = std::max(0, h.outstandingSellQty - std::max(0, h.Net()));
            margins.AddEntry(e);
        } else {
            pm::TShortSellEntries e;
            e.m_ExchangeID = h.exchange;
            pc::SetText(e.m_Symbol, unique);
            pc::SetText(e.m_DisplaySymbol, h.instrument->symbol);
            pc::SetText(e.m_Series, h.instrument->series);
            // Rows of this type were added for a negative net alone, so the negated quantity is
            // positive.
            e.m_UnderSettlementQty = -h.Net();
            e.m_UnderSettlementValue = -h.Mark();
            e.m_UnderSettlementMargin = Margin(h);
            e.m_ShortSellMarginHeld = Margin(h);
            shorts.AddShortSellEntry(e);
        }
    }
    margins.m_CountofRecords = static_cast<int16_t>(margins.MarginEntries().size());
    shorts.m_CountofRecords = static_cast<int16_t>(shorts.ShortSellEntries().size());
    if (margins.m_CountofRecords > 0) {
        r.AddSection(std::move(margins));
    }
    if (shorts.m_CountofRecords > 0) {
        r.AddSection(std::move(shorts));
    }
    // The number of sections, 0 to 2; the number of rows stands in each section's own count.
    r.m_CountofSectionContainers = static_cast<int16_t>(r.Entries().size());
    return PackedQueryBody(r);
}

// Contracts of a page grouped by underlying, one object per run of the same underlying.
template <typename Object, typename Fill>
std::vector<Object> ByUnderlying(const std::vector<const Holding*>& page, Fill fill) {
    std::vector<Object> out;
    for (const Holding* h : page) {
        // Compares with the last object only, so the page must be ordered by symbol or an
        // underlying would appear twice. The exchange is taken from the first contract of the run.
        if (out.empty() || pc::GetText(out.back().m_UnderlyingSymbol) != h->instrument->symbol) {
            out.emplace_back();
            pc::SetText(out.back().m_UnderlyingSymbol, h->instrument->symbol);
            pc::SetText(out.back().m_UnderlyingDispSymbol, h->instrument->symbol);
            out.back().m_ExDestination = h->exchange;
        }
        fill(out.back(), *h);
    }
    return out;
}

// The margin row's segment type: "CF" (0) for a position carried forward, from earlier days or
// taken as one today, "ID" (1) for an intraday one, blank (2) for any other kind.
int32_t SegmentTypeOf(const Holding& h) {
    constexpr int32_t kIntradayKind = 1;
    constexpr int32_t kCarryForwardKind = 2;
    // Tested before the intraday kind, so a position from earlier days is reported as 0 even when
    // its kind says intraday.
    if (h.broughtForward != 0 || h.positionKind == kCarryForwardKind) {
        return 0;
    }
    return h.positionKind == kIntradayKind ? 1 : 2;
}

pm::TConsolidatedRec ConsolidatedRow(const Holding& h, int64_t margin) {
    pm::TConsolidatedRec c;
    pc::SetText(c.m_ContractID, std::to_string(h.Token()));
    c.m_SegmentType = SegmentTypeOf(h);
    // The open-position fields hold today's trades, while the net quantity below includes what was
    // brought forward, so buys less sells need not equal the net.
    c.m_OpenPosBuyQty = h.buyQty;
    c.m_OpenPosBuyValue = h.buyValue;
    c.m_OpenPosSellQty = h.sellQty;
    c.m_OpenPosSellValue = h.sellValue;
    c.m_NetPosQty = h.Net();
    c.m_NetPosValue = h.NetValue();
    c.m_OutStandingBuyQty = h.outstandingBuyQty;
    c.m_OutStandingBuyValue = h.outstandingBuyValue;
    c.m_OutStandingSellQty = h.outstandingSellQty;
    c.m_OutStandingSellValue = h.outstandingSellValue;
    c.m_MarginHeld = margin;
    return c;
}

// The underlying's price is its last one now: dated and timed (hhmmss) as the simulator's clock.
template <typename Object>
void AddToObject(Object& o, const Holding& h, int64_t margin, int32_t date, int32_t time,
                 int32_t underlyingPrice) {
    o.AddEntry(ConsolidatedRow(h, margin));
    o.m_NoOfRecords = static_cast<int16_t>(o.Entries().size());
    o.m_SubTotalMargin += margin;
    // A tenth goes to the hedge margin and the remainder to the total: 105 gives 10 and 95. Taking
    // the remainder keeps the two sums equal to the subtotal whatever is lost in the division.
    o.m_HedgeMargin += margin / 10;
    o.m_TotalMargin += margin - margin / 10;
    o.m_SigmaNetQty += h.Net();
    o.m_SigmaNetValue += h.NetValue();
    o.m_GrossExposure += std::llabs(h.Mark());
    o.m_UlyingPrice = underlyingPrice;
    o.m_UlyingDate = date;
    // Drops the last three digits, the milliseconds: 93015250 becomes 93015.
    o.m_UlyingTime = time / 1000;
}

std::vector<uint8_t> PositionMarginFamily::DerivMargins(const std::string& client,
                                                        const pm::TFOMarginDetailRequest& q) const {
    // Includes instruments that have open orders but no trades, so the outstanding columns can
    // show what is pending on them.
    const auto all = Holdings(client, q.m_Product, false, true);
    bool more = false;
    const auto page = PageAfter(all, q.m_MKINumber, PageRows(8, 115 + 122), &more,
                                [](const Holding& h) { return h.Token(); });
    pm::TFNOMarginDetailResponse r;
    r.m_MarginType = q.m_MarginType;
    r.m_MKINumber = page.empty() ? 0 : page.back()->Token();
    r.m_EndOfBlock = more ? 'N' : 'Y';
    // Read once, so all objects of the reply carry the same date and time.
    const int32_t date = simulator_.Date();
    const int32_t time = simulator_.Time();
    for (auto& o : ByUnderlying<pm::TConsolidatedFNOResp>(page, [&](auto&o, const Holding&h) {
             AddToObject(o, h, Margin(h), date, time, UnderlyingPrice(h));
         })) {
        r.AddSection(std::move(o));
    }
    r.m_NoOfRecords = static_cast<int16_t>(r.Entries().size());
    return PackedQueryBody(r);
}

template <typename Rec>
void FillIntraday(Rec& m, const Holding& h) {
    m.m_ExDestination = h.exchange;
    m.m_OpenPosBuyQty = h.buyQty;
    m.m_OpenPosBuyValue = h.buyValue;
    m.m_OpenPosSellQty = h.sellQty;
    m.m_OpenPosSellValue = h.sellValue;
    m.m_NetPosQty = h.Net();
    m.m_NetPosValue = h.NetValue();
    m.m_FinalValue = h.ProfitLoss();
}

// The margin lookup: the records of the asked type after the asked instrument.
std::vector<uint8_t> PositionMarginFamily::Lookup(const std::string& client,
                                                  const ml::TMarginLookupRequest& q) const {
    const int32_t type = q.m_MarginType;
    // A type that is neither equity nor derivative gets an empty list and ends as a reply with no
    // records, not as an error.
    const bool equity =
        type == ml::kEquityIntraday || type == ml::kEquitySections || type == ml::kEquitySections7;
    const bool deriv = type == ml::kDerivIntraday || type == ml::kConsolidated;
    const auto all = equity  ? Holdings(client, pm::kFamilyEquity)
                     : deriv ? Holdings(client, pm::kFamilyEquityDeriv)
                             : std::vector<Holding>{};
    const size_t row = equity ? 96 : type == ml::kDerivIntraday ? 141 : 115 + 90;
    bool more = false;
    const auto page = PageAfter(all, q.m_MKINumber, PageRows(17 + 3, row), &more,
                                [](const Holding& h) { return h.Token(); });
    const int32_t last = page.empty() ? 0 : page.back()->Token();
    ml::KindRecords records;
    // Consolidated contracts match neither branch, since they are grouped by underlying instead of
    // listed one by one; they are filled in after the loop.
    for (const Holding* h : page) {
        if (equity) {
            ml::TEQIntraDayMarginRes m;
            pc::SetText(m.m_Symbol, std::to_string(h->Token()));
            pc::SetText(m.m_DispSymbol, h->instrument->symbol);
            FillIntraday(m, *h);
            records.intraday.push_back(m);
        } else if (type == ml::kDerivIntraday) {
            ml::TFNOIntraDayMarginRes m;
            pc::SetText(m.m_UnderlyingSymbol, h->instrument->symbol);
            pc::SetText(m.m_ContractID, std::to_string(h->Token()));
            FillIntraday(m, *h);
            records.derivIntraday.push_back(m);
        }
    }
    if (type == ml::kConsolidated) {
        const int32_t date = simulator_.Date();
        const int32_t time = simulator_.Time();
        records.consolidated =
            ByUnderlying<ml::TConsolidatedFNOResp>(page, [&](auto& o, const Holding& h) {
                AddToObject(o, h, Margin(h), date, time, UnderlyingPrice(h));
            });
    }
    if (type == ml::kEquitySections || type == ml::kEquitySections7) {
        ml::TEQMarginResp r;
        r.m_MarginType = type;
        r.m_MKINumber = last;
        r.m_LastSecRecv = ml::kEquityIntraday;
        r.m_EndOfBlock = more ? 'N' : 'Y';
        ml::TSectionClass section;
        section.m_SectionID = ml::kEquityIntraday;
        // Counted before the records are moved into the section, as the move empties the vector.
        section.m_NoOfRecords = static_cast<int16_t>(records.intraday.size());
        section.records = std::move(records);
        if (section.m_NoOfRecords > 0) {
            r.AddEntry(std::move(section));
        }
        r.m_NoOfSections = static_cast<int16_t>(r.Entries().size());
        return PackedQueryBody(r);
    }
    ml::TMarginLookupResponse r;
    r.m_MarginType = type;
    r.m_MKINumber = last;
    r.m_EndOfBlock = more ? 'N' : 'Y';
    // One of the three lists is filled at most, so the sum is that list's size. For the
    // consolidated type it counts underlyings, not contracts. It too has to be taken before the
    // move below.
    r.m_NoOfRecords = static_cast<int16_t>(records.intraday.size() + records.derivIntraday.size() +
                                           records.consolidated.size());
    r.records = std::move(records);
    return PackedQueryBody(r);
}

size_t BodySize(const Request& request) {
    const size_t n = request.message().size();
    // The size is unsigned, so a message shorter than the header would wrap to a huge number; it
    // counts as an empty body.
    return n > hdr::kSize ? n - hdr::kSize : 0;
}

template <typename Message>
bool Unpacked(const Request& request, Message& m) {
    return UnpackQueryBody(request, m);
}

// Refusals are sent from inside the lock, the normal answer after it is released. The product in
// the request decides between the equity layout and the derivative one.
void PositionMarginFamily::OnPositions(Request& request) {
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        pm::TPositionQueryRequest q;
        // The length is checked first, so a body that is too short is refused before anything is
        // read from it.
        if (BodySize(request) < kPositionBody || !Unpacked(request, q)) {
            request.Reply(request.BuildReply("EQPOSIRP", {}, kUnreadable));
            return;
        }
        std::string client;
        if (!Allowed(request, "EQPOSIRP", &client)) {
            return;
        }
        body = q.m_ProductType == pm::kFamilyEquity ? EquityPositions(client, q)
                                                    : DerivPositions(client, q);
    }
    request.Reply(request.BuildReply("EQPOSIRP", body));
}

void PositionMarginFamily::OnMargins(Request& request) {
    std::vector<uint8_t> body;
    {
        const std::lock_guard lock(mutex_);
        const size_t size = BodySize(request);
        std::string client;
        // A body of exactly 6 bytes is a lookup, one of 9 or more asks for margin details. Lengths
        // below 6, and 7 or 8, fall to the other branch and are answered as unreadable.
        if (size == kLookupBody) {
            ml::TMarginLookupRequest q;
            if (!Unpacked(request, q)) {
                request.Reply(request.BuildReply("MRGNDP", {}, kUnreadable));
                return;
            }
            if (!Allowed(request, "MRGNDP", &client)) {
                return;
            }
            body = Lookup(client, q);
        } else {
            // The two 9-byte bodies share their layout up to the product, which tells them apart.
            pm::TMarginLookupDetailRequest q;
            if (size < kPositionBody || !Unpacked(request, q)) {
                request.Reply(request.BuildReply("MRGNDP", {}, kUnreadable));
                return;
            }
            if (!Allowed(request, "MRGNDP", &client)) {
                return;
            }
            // Equity details come back in margin and short-sell sections, other products as
            // contracts grouped by underlying.
            if (q.m_Product == pm::kFamilyEquity) {
                body = EquityMargins(client, q);
            } else {
                pm::TFOMarginDetailRequest d;
                Unpacked(request, d);
                body = DerivMargins(client, d);
            }
        }
    }
    request.Reply(request.BuildReply("MRGNDP", body));
}

FamilySlots<PositionMarginFamily>& Slots() {
    // Made on first use, which C++ guarantees to happen once even when several threads arrive
    // together.
    static FamilySlots<PositionMarginFamily> slots;
    return slots;
}

}  // namespace

void RegisterPositionMarginFamily(Simulator& simulator) {
    auto slot = Slots().Add(simulator,
                            [](Simulator& s) { return std::make_shared<PositionMarginFamily>(s); });
    // One code, two forms: the six-byte query of the position component, the nine-byte one of
    // the position and margin component.
    simulator.Handle("EQPOSIRQ", [slot, six = PositionQueryHandler(simulator)](Request& r) {
        // Any body under 9 bytes goes to the other component's handler, which was made once at
        // registration and is kept in this closure.
        if (BodySize(r) < kPositionBody) {
            six(r);
        } else {
            slot->Get()->OnPositions(r);
        }
    });
    simulator.Handle("MRGNDQ", [slot](Request& r) { slot->Get()->OnMargins(r); });
    // The switches act on the object that also serves MRGNDQ, so a page size or response code set
    // for "positions" changes the margin replies too.
    AddQuerySwitches(
        simulator, "positions", [slot](int rows) { slot->Get()->SetPageSize(rows); },
        [slot](int32_t rc) { slot->Get()->SetResponseCode(rc); });
}

}  // namespace pelk::sim
