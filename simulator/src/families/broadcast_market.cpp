// The seeded moving market behind the price broadcasts.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "pelk/sim/broadcast_feed.h"

#include "pelk/gen/indices.h"
#include "pelk/gen/session_date.h"

namespace pelk::sim {
namespace {

using broadcast::FragmentKind;
using gen::Segment;

// The cap in bytes that both block builders test a body against. NextPriceBlock also stops once
// fewer than kLargestRecord bytes are left, so with these values it ticks no further record when
// the size is past 5444.
constexpr size_t kBodyCapacity = 6144;
// The largest record the market makes: twenty levels a side and every other fragment.
constexpr size_t kLargestRecord = 700;
constexpr int32_t kOpenTime = 91500;
// The market's draws an IPO issue's book and trade once took: the issues' bids have a stream of
// their own, and the rest of the market keeps the values it has always had for a seed.
constexpr int kIpoBookDraws = 10;
// Equals the six Below calls that Tick makes for any other non-derivative line plus the ten of
// kIpoBookDraws. A draw added to or removed from that path in Tick has to be matched here to keep
// the two in step.
constexpr int kIpoTickDraws = 16;

// Advances the stream and drops the values, so that whatever draws next gets the same numbers as
// if the skipped work had been done.
void Spend(Prng& prng, int draws) {
    for (int i = 0; i < draws; ++i) {
        prng.Next();
    }
}

bool IsDerivative(Segment s) {
    return s == Segment::NseFo || s == Segment::NseCurrency || s == Segment::McxCurrency ||
           s == Segment::NcdCommodity || s == Segment::McdCommodity;
}

template <typename Depth>
void FillDepth(Depth& fragment, const std::vector<DepthLevel>& levels) {
    for (const DepthLevel& l : levels) {
        broadcast::TMktInfoAttr level;
        level.m_Price = l.price;
        level.m_Quantity = l.quantity;
        level.m_NoOfOrders = l.orders;
        fragment.AddLevel(level);
    }
    // The count is read back from the fragment after the adds, so it states what the fragment
    // holds rather than what was offered to it.
    fragment.m_NoOfPosition = fragment.GetLevelCount();
}

// "YYYY-MM-DD" as yyyymmdd; 0 for anything else.
int32_t DateOf(std::string_view iso) {
    if (iso.size() != 10) {
        return 0;
    }
    // Digits are folded in from the left and the dashes passed over: "2025-03-27" gives 20250327.
    int32_t value = 0;
    for (const char c : iso) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        }
    }
    return value;
}

// The change in hundredths of a percent of the base, rounded half away from zero: the figure
// the windows show with two decimals.
int32_t Percent(int32_t change, int32_t base) {
    if (base == 0) {
        return 0;
    }
    // Widened before the multiplication, since a change above about 214,000 times 10000 no longer
    // fits 32 bits. Half the base is then added away from zero because integer division truncates:
    // change 5 on base 300 gives (50000 + 150) / 300 = 167, shown as 1.67, and change -5 gives
    // -167.
    const int64_t scaled = static_cast<int64_t>(change) * 10000;
    const int64_t half = std::llabs(static_cast<int64_t>(base)) / 2;
    return static_cast<int32_t>((scaled + (scaled < 0 ? -half : half)) / base);
}

// Narrows a 64-bit sum to a 32-bit field by saturating: a negative value becomes 0 and one too
// large becomes INT32_MAX, so a long session cannot wrap a total to a negative number.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, INT32_MAX));
}

// A plain future: no spread of two of them.
bool PlainFuture(const gen::Instrument& in) {
    return in.instrumentClass == "FX" && in.spreadBuyToken == 0;
}

// Equities stand at a circuit limit all day by their token: a few lines of each market.
constexpr int32_t kUpperLockEvery = 41;
// A token divisible by both numbers, such as 1763, is locked at the upper limit, because
// LinkMarket tests the upper divisor first.
constexpr int32_t kLowerLockEvery = 43;

}  // namespace

// Ten percent either side, rounded inwards to whole ticks: the lower limit goes up and the upper
// one down. Price 10030 with tick 50 gives 9027 and 11033 before rounding, and 9050 and 11000
// after. A tick below 1 counts as 1, which keeps the division defined.
PriceBand BandAround(int32_t price, int32_t tick) {
    const int32_t step = std::max(tick, int32_t{1});
    return {(price - price / 10 + step - 1) / step * step, (price + price / 10) / step * step};
}

// Builds the whole opening market in a fixed order: rows, index members, links, then prices. Each
// of the three random streams takes its own label with the common seed, so draws from one never
// shift another. The books pointer is kept as given and may be null, which Rebuild checks.
MarketFeed::MarketFeed(const gen::Universe& universe, uint64_t seed, MarketBooks* books)
    : books_(books),
      prng_(seed, "broadcast-market"),
      benchmarkPrng_(seed, "benchmark-indices"),
      ipoPrng_(seed, "ipo-bids") {
    std::set<std::string> indices;
    // One state is pushed for each instrument, in universe order and before any index row.
    // LinkMarket and PriceOptions rely on this: they use the same number as a position in
    // universe.instruments and in states_.
    for (const gen::Instrument& in : universe.instruments) {
        InstrumentState s;
        s.symbol = std::to_string(in.token);
        s.name = in.symbol;
        s.series = in.series;
        s.exchange = common::ExDestinationFromCode3(in.exchange);
        // Currency contracts of MCX travel as product 1; the receiver files them as 8.
        s.product = in.segment == Segment::McxCurrency ? 1 : gen::ProductIndexOf(in.segment);
        s.isIpo = in.segment == Segment::Ipo;
        s.isDerivative = IsDerivative(in.segment);
        s.board = in.segment == Segment::VeyEquity ? in.board : std::string();
        // The Rix markets' odd-lot and special-board lines are in no ticker's symbol lists.
        s.onTicker = in.instrumentClass == "ES" &&
                     ((in.segment != Segment::RixEquity && in.segment != Segment::VeyEquity) ||
                      in.board == "NR" || in.board == "SP");
        s.tick = std::max(1, in.tickSize1e4);
        // A price below one tick is raised to the tick, so no tradable line starts at zero.
        s.lastPrice = std::max(s.tick, in.basePrice1e4);
        if (s.isIpo) {
            // Must come after the tick and last price are set, because it replaces both with the
            // issue's own tick and floor price. It draws from ipoPrng_, leaving prng_ untouched.
            SeedIpoBook(s, in, universe.sessionDate, ipoPrng_);
        }
        states_.push_back(s);
        // The index rows come from the symbols of the index futures. The set removes repeats over
        // expiries and sorts the names, so the draws below fall to the same index on each run with
        // a given universe.
        if (in.productCode == "IDF") {
            indices.insert(in.symbol);
        }
    }
    for (const std::string& name : indices) {
        InstrumentState s;
        // ComposeIndices and LinkMarket cut names to the same 12 characters before looking them
        // up; a different length here would leave longer names unlinked.
        s.symbol = name.substr(0, 12);
        s.name = s.symbol;
        s.exchange = 0;
        s.product = gen::ProductIndexOf(Segment::NseEquity);
        s.isIndex = true;
        s.tick = 1;
        // Index values travel in hundredths and their net change in ten-thousandths.
        s.lastPrice = static_cast<int32_t>(100000000 + prng_.Below(100000000)) / 100;
        s.changeScale = 100;
        states_.push_back(s);
    }
    // The named indices the index windows, the chart files and the price alerts show. They are
    // kept apart, with a random stream of their own, so that the rest of the market moves and
    // is picked as before.
    for (const gen::BroadcastIndex& index : gen::BroadcastIndices()) {
        InstrumentState s;
        s.symbol = index.name;
        s.name = index.name;
        s.exchange = index.exchange;
        s.product = gen::ProductIndexOf(Segment::NseEquity);
        s.isIndex = true;
        s.tick = 1;
        s.lastPrice = index.level;
        s.changeScale = index.currency ? 1 : 100;  // a currency pair's value is in 1/10000
        s.totalTrades = static_cast<int32_t>(1000 + benchmarkPrng_.Below(90000));
        s.totalQuantity = s.totalTrades * 37;
        // The quantity is widened first: up to 90999 trades times 37 times 1250000 is about 4.2
        // trillion, far beyond 32 bits.
        s.totalValue = static_cast<int64_t>(s.totalQuantity) * 1250000;
        benchmarks_.push_back(s);
    }
    for (InstrumentState& s : benchmarks_) {
        // Benchmarks need their previous close before the Compose calls further down, since
        // IndexValue scales that close by the moves of the members.
        s.prevClosePrice = s.closePrice = s.openPrice = s.highPrice = s.lowPrice = s.lastPrice;
        s.low52 = s.lastPrice - s.lastPrice / 3;
        s.high52 = s.lastPrice + s.lastPrice / 3;
        s.lastTime = kOpenTime;
    }
    for (size_t i = 0; i < states_.size(); ++i) {
        // A symbol can stand for several positions, for example the same one on different
        // exchanges, so a list is kept and IndexOf picks by exchange.
        bySymbol_[states_[i].symbol].push_back(i);
    }
    // Must precede LinkMarket, which divides a future's price by the index level set here to get
    // its carry. It also needs bySymbol_ and benchmarks_ already filled.
    ComposeIndices(universe);
    LinkMarket(universe);
    for (size_t i = 0; i < states_.size(); ++i) {
        InstrumentState& s = states_[i];
        // The closes are taken before a lock moves the last price, so a locked share shows its
        // full change from the previous close instead of zero.
        s.prevClosePrice = s.lastPrice;
        s.closePrice = s.lastPrice;
        s.openPrice = s.lastPrice;
        s.highPrice = s.lastPrice;
        s.lowPrice = s.lastPrice;
        s.vwap = s.lastPrice;
        const PriceBand band = BandAround(s.lastPrice, s.tick);
        s.lowerCircuit = band.lower;
        s.upperCircuit = band.upper;
        s.low52 = s.lastPrice - s.lastPrice / 3;
        s.high52 = s.lastPrice + s.lastPrice / 3;
        s.lastTime = kOpenTime;
        if (s.isDerivative) {
            s.openInterest = static_cast<int32_t>(1000 + prng_.Below(100000));
            s.openInterestHigh = s.openInterest;
            s.openInterestLow = s.openInterest;
        }
        if (lock_[i] != 0) {
            // It opened at its limit and stays there.
            s.lastPrice = lock_[i] > 0 ? s.upperCircuit : s.lowerCircuit;
            // Open, high, low and average all move to the limit together; otherwise the day's
            // range would still include the unlocked price, at which the share never traded.
            s.openPrice = s.highPrice = s.lowPrice = s.vwap = s.lastPrice;
            Settle(s, kOpenTime);
        }
        // Draws depth from prng_ in position order, after the open interest draws of the same row.
        // Reordering this loop changes the market that a seed produces.
        Rebuild(s);
    }
    // The indices open where their members stand.
    for (size_t i = 0; i < states_.size(); ++i) {
        // A second pass, because a member may sit after its index in states_ and a locked member
        // has only now reached its limit price.
        if (!members_[i].empty()) {
            Compose(states_[i], members_[i]);
            Settle(states_[i], kOpenTime);
        }
    }
    for (size_t k = 0; k < benchmarks_.size(); ++k) {
        if (!benchmarkMembers_[k].empty()) {
            Compose(benchmarks_[k], benchmarkMembers_[k]);
            Settle(benchmarks_[k], kOpenTime);
        }
    }
    PriceOptions(universe);
}

// Resolves each composition to positions in states_ and files the result under the benchmark and
// the index row that bear its name. Either, both or neither may exist; those without a match keep
// an empty list and are not moved by Compose.
void MarketFeed::ComposeIndices(const gen::Universe& universe) {
    members_.assign(states_.size(), {});
    benchmarkMembers_.assign(benchmarks_.size(), {});
    for (const gen::IndexComposition& c : gen::IndexCompositions(universe)) {
        std::vector<Member> members;
        for (const gen::IndexMember& m : c.members) {
            // Tokens are unique across the universe.
            const auto it = bySymbol_.find(std::to_string(m.token));
            // A member the universe does not hold is left out, and the weights of the others are
            // not rescaled to make up for it.
            if (it != bySymbol_.end() && !it->second.empty()) {
                members.push_back({it->second.front(), m.weight});
            }
        }
        const std::string name = c.name.substr(0, 12);
        for (size_t k = 0; k < benchmarks_.size(); ++k) {
            if (benchmarks_[k].symbol == name) {
                // Copied, not moved, as the index row below may need the same list.
                benchmarkMembers_[k] = members;
            }
        }
        const auto index = IndexOf(name, c.exchange);
        if (index && states_[*index].isIndex) {
            // An index underlying opens at the level its futures and options are priced from.
            states_[*index].lastPrice = c.level;
            members_[*index] = std::move(members);
        }
    }
}

// Works out what each instrument depends on, in two passes: the first finds the NSE shares and
// nearest futures, the second links to them whatever their order in the universe. It fills follow_
// (price leader and ratio), underlying_ (what UnderlyingPrice reports) and lock_ (1 upper limit,
// -1 lower, 0 free).
void MarketFeed::LinkMarket(const gen::Universe& universe) {
    const auto& all = universe.instruments;
    follow_.assign(states_.size(), {});
    underlying_.assign(states_.size(), {});
    lock_.assign(states_.size(), 0);
    std::map<std::string_view, size_t> nseByCode;  // NSE equities (EQ series) by trading code
    // The nearest plain future of each underlying of a segment.
    std::map<std::pair<Segment, std::string_view>, size_t> nearest;
    for (size_t i = 0; i < all.size(); ++i) {
        const gen::Instrument& in = all[i];
        if (in.segment == Segment::NseEquity && in.series == "EQ") {
            nseByCode.emplace(in.tradingCode, i);
        }
        if (IsDerivative(in.segment) && PlainFuture(in)) {
            const auto [it, added] = nearest.try_emplace({in.segment, in.symbol}, i);
            // Expiries are year-first text, so comparing the strings orders them by date. On equal
            // expiries the first one found stays.
            if (!added && in.expiry < all[it->second].expiry) {
                it->second = i;
            }
        }
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const gen::Instrument& in = all[i];
        const InstrumentState& s = states_[i];
        if (in.segment == Segment::BseEquity) {
            const auto nse = nseByCode.find(in.tradingCode);
            if (nse != nseByCode.end()) {
                // The BSE line of a share tracks the NSE line at the same price. Having a leader
                // also keeps it from being locked below, which would pull the two apart.
                follow_[i] = {static_cast<int32_t>(nse->second), 1.0};
            }
        }
        if (s.isDerivative) {
            // A stock's share, an index's value; else the underlying's nearest future.
            std::optional<size_t> spot;
            if (in.underlyingToken != 0) {
                spot = IndexOf(std::to_string(in.underlyingToken), 0);
            } else if (in.productCode == "IDF" || in.productCode == "IDO") {
                spot = IndexOf(in.symbol.substr(0, 12), 0);
            }
            const auto near = nearest.find({in.segment, in.symbol});
            // A spot found in the market wins over the nearest future. Only a plain future then
            // follows the spot; options and spreads get an underlying but no leader.
            if (spot) {
                underlying_[i] = {static_cast<int32_t>(*spot), 1.0};
                if (PlainFuture(in)) {
                    // The carry it opened with over the spot's opening price, in 1/10000.
                    const InstrumentState& u = states_[*spot];
                    const double open =
                        std::max(1.0, static_cast<double>(u.lastPrice) * u.changeScale);
                    // The ratio is fixed once, and Tick multiplies the spot's current price by it.
                    // An index at 2000000 hundredths is 200000000 in 1/10000, so a future at
                    // 201000000 gets 1.005 and stays half a percent above.
                    follow_[i] = {static_cast<int32_t>(*spot), s.lastPrice / open};
                }
            } else if (near != nearest.end()) {
                // Without a spot the link serves UnderlyingPrice alone and sets no leader. The
                // nearest future itself matches here too, so it is its own underlying.
                underlying_[i] = {static_cast<int32_t>(near->second), 1.0};
            }
        }
        const bool plainEquity =
            in.instrumentClass == "ES" && !s.isIpo && s.board.empty() &&
            (in.segment == Segment::NseEquity || in.segment == Segment::BseEquity);
        if (plainEquity && follow_[i].leader < 0) {
            lock_[i] = in.token % kUpperLockEvery == 0   ? 1
                       : in.token % kLowerLockEvery == 0 ? -1
                                                         : 0;
        }
    }
}

// Scales the previous close by the weighted sum of each member's last price over its previous
// close. With close 1000000 and two members of weight 0.5, one up 10 percent and one unchanged,
// the sum is 1.05 and the value 1050000. An index without members returns its stored price.
int64_t MarketFeed::IndexValue(const InstrumentState& index,
                               const std::vector<Member>& members) const {
    if (members.empty()) {
        return index.lastPrice;
    }
    double sum = 0;
    for (const Member& m : members) {
        const InstrumentState& s = states_[m.position];
        // The floor of 1 keeps a member with a zero previous close from dividing by zero.
        sum += m.weight * static_cast<double>(s.lastPrice) /
               static_cast<double>(std::max(1, s.prevClosePrice));
    }
    return std::max<int64_t>(1, std::llround(static_cast<double>(index.prevClosePrice) * sum));
}

// Gives a price in 1/10000 for shares and indices alike; changeScale lifts an index's hundredths.
// An index is computed from its members on the spot, so a follower does not wait for the index's
// own turn in Tick.
int64_t MarketFeed::PriceNow(size_t position) const {
    const InstrumentState& s = states_[position];
    if (!s.isIndex) {
        return s.lastPrice;
    }
    return IndexValue(s, members_[position]) * s.changeScale;
}

void MarketFeed::Compose(InstrumentState& index, const std::vector<Member>& members) const {
    if (members.empty()) {
        return;  // nothing in the universe moves it
    }
    // Only the last price and day totals are set here. Callers run Settle afterwards to bring
    // high, low and net change into line.
    index.lastPrice = Clamp32(IndexValue(index, members));
    int32_t ups = 0;
    int32_t downs = 0;
    int64_t trades = 0;
    int64_t volume = 0;
    int64_t value = 0;
    for (const Member& m : members) {
        const InstrumentState& s = states_[m.position];
        // A member standing at its previous close counts neither as up nor as down.
        ups += s.lastPrice > s.prevClosePrice ? 1 : 0;
        downs += s.lastPrice < s.prevClosePrice ? 1 : 0;
        // Summed in 64 bits and clamped at the end, as the total over many members can pass what
        // the 32-bit fields hold.
        trades += s.totalTrades;
        volume += s.totalQuantity;
        value += s.totalValue;
    }
    index.ups = ups;
    index.downs = downs;
    index.totalTrades = Clamp32(trades);
    index.totalQuantity = Clamp32(volume);
    index.totalValue = value;
}

// Returns nothing for a position out of range or without a link, so a caller can tell "no
// underlying" from a price.
std::optional<int64_t> MarketFeed::UnderlyingPrice(size_t i) const {
    if (i >= underlying_.size() || underlying_[i].leader < 0) {
        return std::nullopt;
    }
    return PriceNow(static_cast<size_t>(underlying_[i].leader));
}

std::vector<std::string> MarketFeed::MembersOf(std::string_view index) const {
    const std::vector<Member>* members = nullptr;
    for (size_t k = 0; k < benchmarks_.size(); ++k) {
        if (benchmarks_[k].symbol == index) {
            members = &benchmarkMembers_[k];
        }
    }
    // The index rows are searched only when no benchmark has the name. A benchmark with no members
    // therefore answers with an empty list, as an unknown name does.
    if (members == nullptr) {
        const auto it = bySymbol_.find(index);
        if (it != bySymbol_.end()) {
            for (const size_t i : it->second) {
                if (states_[i].isIndex) {
                    members = &members_[i];
                }
            }
        }
    }
    std::vector<std::string> out;
    if (members != nullptr) {
        for (const Member& m : *members) {
            out.push_back(states_[m.position].symbol);
        }
    }
    return out;
}

// Collects the fixed terms from which Tick reprices each option off its future. optionOf_ holds a
// position in options_, or -1 for everything that is not such an option.
void MarketFeed::PriceOptions(const gen::Universe& universe) {
    optionOf_.assign(states_.size(), -1);
    std::map<std::tuple<Segment, std::string_view, std::string_view>, size_t> futures;
    std::map<int32_t, int64_t> spots;  // NSE equities by token: the stock options' underlyings
    const auto& all = universe.instruments;
    for (size_t i = 0; i < all.size(); ++i) {
        const gen::Instrument& in = all[i];
        const bool future =
            in.productCode == "IDF" || in.productCode == "STF" || in.productCode == "CUF";
        if (future && in.spreadBuyToken == 0) {
            futures.emplace(
                std::tuple{in.segment, std::string_view(in.symbol), std::string_view(in.expiry)},
                i);
        } else if (in.segment == Segment::NseEquity) {
            spots.emplace(in.token, in.basePrice1e4);
        }
    }
    for (size_t i = 0; i < all.size(); ++i) {
        const gen::Instrument& in = all[i];
        const bool option =
            in.productCode == "IDO" || in.productCode == "STO" || in.productCode == "CUO";
        const auto f = futures.find(
            std::tuple{in.segment, std::string_view(in.symbol), std::string_view(in.expiry)});
        // An option needs a future with the same segment, symbol and expiry. Without one it gets
        // no terms, and Tick lets its price walk by itself.
        if (!option || f == futures.end()) {
            continue;
        }
        OptionTerms t;
        t.future = f->second;
        t.strike = in.strike1e4;
        t.call = in.instrumentClass.starts_with("OC");
        const int64_t future0 = all[t.future].basePrice1e4;
        // The masters price a stock option from its share, an index option from the level its
        // future stands half a percent above, a currency option from the rate over 30 days.
        const auto spot = spots.find(in.underlyingToken);
        if (in.productCode == "CUO") {
            t.days = 30;
        } else {
            // The carry is the gap between future and spot at the base prices; Tick subtracts it
            // from the future's current price to recover the spot. With no share found, a future
            // at 201000000 gives 200000000 for the level and 1000000 for the carry.
            t.carry = future0 - (spot != spots.end() ? spot->second : future0 * 200 / 201);
            t.days = gen::DaysBetween(universe.sessionDate, DateOf(in.expiry));
        }
        optionOf_[i] = static_cast<int32_t>(options_.size());
        options_.push_back(t);
    }
}

// Returns the first position with both the symbol and the exchange; the same symbol on another
// exchange alone is no match.
std::optional<size_t> MarketFeed::IndexOf(std::string_view symbol, int32_t exchange) const {
    const auto it = bySymbol_.find(symbol);
    if (it == bySymbol_.end()) {
        return std::nullopt;
    }
    for (const size_t i : it->second) {
        if (states_[i].exchange == exchange) {
            return i;
        }
    }
    return std::nullopt;
}

// The pointer leads into states_, so it shows later ticks as they happen and must not be used
// after the feed is gone. It is null when nothing matches.
const InstrumentState* MarketFeed::Find(std::string_view symbol, int32_t exchange) const {
    const auto i = IndexOf(symbol, exchange);
    return i ? &states_[*i] : nullptr;
}

// The book around the last price: five to twenty levels a side unless a number is set (IPO
// issues: five bids).
void MarketFeed::Rebuild(InstrumentState& s) {
    if (s.isIpo) {
        Spend(prng_, kIpoBookDraws);
        return;  // the bid book is its own
    }
    s.bids.clear();
    s.offers.clear();
    // An index has no orders, so it is left with empty sides and takes no draws.
    if (s.isIndex) {
        return;
    }
    const size_t fixed = depthLevels_;
    // Gives 5, 10, 15 or 20 levels. With a set depth the draw for the number is not made at all,
    // so a seed yields different values with and without it.
    const size_t levels =
        s.isIpo ? 5 : (fixed > 0 ? fixed : 5 + static_cast<size_t>(prng_.Below(4)) * 5);
    // An equity's book stays inside its band: the orders beyond a limit wait at the limit.
    const bool banded = !s.isDerivative;
    // Clamping can put several levels on one price. They are joined to the last level, so every
    // price appears once per side; comparing with the last one suffices because prices move only
    // one way.
    const auto add = [](std::vector<DepthLevel>& side, DepthLevel level) {
        if (!side.empty() && side.back().price == level.price) {
            side.back().quantity += level.quantity;
            side.back().orders = static_cast<int16_t>(side.back().orders + level.orders);
        } else {
            side.push_back(level);
        }
    };
    for (size_t k = 0; k < levels; ++k) {
        const auto step = static_cast<int32_t>(k + 1) * s.tick;
        // The draws sit in braces, which C++ evaluates left to right, so quantity comes before
        // orders and the bid before the offer. As plain function arguments their order would be up
        // to the compiler.
        DepthLevel bid{std::max(0, s.lastPrice - step),
                       static_cast<int32_t>(1 + prng_.Below(500)) * 10,
                       static_cast<int16_t>(1 + prng_.Below(20))};
        DepthLevel offer{s.lastPrice + step, static_cast<int32_t>(1 + prng_.Below(500)) * 10,
                         static_cast<int16_t>(1 + prng_.Below(20))};
        if (banded) {
            // For a share locked at its upper limit, every offer lands on that limit and merges
            // into one large level, while the bids still spread out below it.
            bid.price = std::max(bid.price, s.lowerCircuit);
            offer.price = std::min(offer.price, s.upperCircuit);
        }
        add(s.bids, bid);
        add(s.offers, offer);
    }
    // The market's own orders join the client orders of the book, which then gives the depth.
    if (books_ != nullptr) {
        books_->Requote(s.symbol, s.lastPrice, s.bids, s.offers);
    }
}

broadcast::TPriceRec MarketFeed::Tick(size_t i, int32_t time) {
    InstrumentState& s = states_.at(i);
    if (s.isIpo) {
        // Spent even when the issue is closed or not yet open, so the bidding phase has no effect
        // on the rest of the market. The issue returns before Settle and Rebuild: its last price
        // stays and only its bid book changes.
        Spend(prng_, kIpoTickDraws);
        MoveIpoBook(s, ipoPrng_, time);
        return Record(i);
    }
    // Gives -2 to 2 ticks. It is drawn before the kind of instrument is looked at, so indices and
    // options consume it as well although they do not use it.
    const auto steps = static_cast<int32_t>(prng_.Below(5)) - 2;
    if (s.isIndex) {
        Spend(prng_, 2);  // what a walk of its own drew: the rest of the market keeps its values
        Compose(s, members_[i]);
    } else {
        // An option's premium follows its underlying, so the chain stays in strike order.
        const int32_t option = i < optionOf_.size() ? optionOf_[i] : -1;
        const Follow& f = follow_[i];
        if (option >= 0) {
            const OptionTerms& t = options_[static_cast<size_t>(option)];
            // Reads the future's latest price, whichever of the two ticked last. All strikes on
            // one future share this underlying within a pass unless the future moves between them.
            const int64_t underlying = states_[t.future].lastPrice - t.carry;
            s.lastPrice = std::max(s.tick, gen::OptionPrice(underlying, t.strike, t.call, t.days));
        } else if (f.leader >= 0) {
            // Within a tick or two of where its leader puts it.
            const double at = static_cast<double>(PriceNow(static_cast<size_t>(f.leader))) *
                              f.ratio / static_cast<double>(s.tick);
            // Halving truncates toward zero, so a share strays by at most one tick from its
            // leader, and for steps of -1, 0 and 1 it does not stray.
            const int64_t noise = s.isDerivative ? steps : steps / 2;
            s.lastPrice = std::max(s.tick, Clamp32((std::llround(at) + noise) * s.tick));
        } else {
            s.lastPrice = std::max(s.tick, s.lastPrice + steps * s.tick);
        }
        if (!s.isDerivative) {
            // A lock overrides whatever was computed above; other non-derivatives are held inside
            // the band. Derivatives carry limits in their record but are not held to them here.
            s.lastPrice = lock_[i] > 0   ? s.upperCircuit
                          : lock_[i] < 0 ? s.lowerCircuit
                                         : std::clamp(s.lastPrice, s.lowerCircuit, s.upperCircuit);
        }
        s.lastQuantity = static_cast<int32_t>(1 + prng_.Below(10)) * 10;
        s.totalQuantity += s.lastQuantity;
        s.totalTrades += 1;
        s.totalValue += static_cast<int64_t>(s.lastQuantity) * s.lastPrice;
        // Comes after the quantity and value of this trade are added, so the average includes it.
        s.vwap = static_cast<int32_t>(s.totalValue / std::max(1, s.totalQuantity));
        // The side totals are drawn anew on each tick and are not the sum of the depth levels, so
        // the two need not agree.
        s.totalBuyQuantity = static_cast<int32_t>(prng_.Below(100000));
        s.totalSellQuantity = static_cast<int32_t>(prng_.Below(100000));
        s.buyVwap = s.vwap - s.tick;
        s.sellVwap = s.vwap + s.tick;
        s.foreignBuy = static_cast<int32_t>(prng_.Below(1000));
        s.foreignSell = static_cast<int32_t>(prng_.Below(1000));
        if (s.isDerivative) {
            s.openInterest =
                std::max(0, s.openInterest + static_cast<int32_t>(prng_.Below(201)) - 100);
            s.openInterestHigh = std::max(s.openInterestHigh, s.openInterest);
            s.openInterestLow = std::min(s.openInterestLow, s.openInterest);
        }
    }
    // Settle must run before Record, which copies the change and range, and Rebuild needs the
    // final last price to centre the book on.
    Settle(s, time);
    Rebuild(s);
    return Record(i);
}

// Derives the day's range and change from the last price, so it has to follow each change of that
// price. The percentage uses the unscaled change, since the previous close is in the same unit;
// only the net change is converted by changeScale.
void MarketFeed::Settle(InstrumentState& s, int32_t time) {
    s.highPrice = std::max(s.highPrice, s.lastPrice);
    s.lowPrice = std::min(s.lowPrice, s.lastPrice);
    const int32_t change = s.lastPrice - s.prevClosePrice;
    s.netChange = change * s.changeScale;
    s.netChangePct = Percent(change, s.prevClosePrice);
    s.lastTime = time;
}

void MarketFeed::MoveBenchmark(size_t k, int32_t time) {
    InstrumentState& s = benchmarks_[k];
    // Does nothing for a benchmark without members, which then keeps its value and only gets a new
    // time.
    Compose(s, benchmarkMembers_[k]);
    Settle(s, time);
}

void MarketFeed::MoveBenchmarks(int32_t time) {
    for (size_t k = 0; k < benchmarks_.size(); ++k) {
        MoveBenchmark(k, time);
    }
}

broadcast::TPriceRec MarketFeed::Record(size_t i) const {
    return RecordOf(states_.at(i));
}

broadcast::TPriceRec MarketFeed::BenchmarkRecord(size_t i) const {
    return RecordOf(benchmarks_.at(i));
}

// Turns a state into a wire record without changing it. Each fragment is filled and then marked by
// SetPresent. Indices leave early with their two fragments; all others share the trade, volume and
// price fragments, and derivatives add open interest.
broadcast::TPriceRec MarketFeed::RecordOf(const InstrumentState& s) {
    broadcast::TPriceRec rec;
    rec.SetSymbol(s.symbol);
    rec.m_CurrentTS = s.lastTime;
    rec.m_LastModifiedTS = s.lastTime;
    rec.m_ExchangeID = s.exchange;
    rec.m_ProductID = s.product;
    if (s.isIndex) {
        auto& index = rec.m_IndexFragment;
        index.m_IndexValue = s.lastPrice;
        index.m_NetChangeValue = s.netChange;
        index.m_NetChangePercentage = s.netChangePct;
        index.m_IndexTime = s.lastTime;
        rec.SetPresent(FragmentKind::Index);
        auto& stats = rec.m_IndexStatsFragment;
        stats.m_IndexValue = s.lastPrice;
        stats.m_NetChangeValue = s.netChange;
        stats.m_NetChangePercentage = s.netChangePct;
        stats.m_HighIndexValue = s.highPrice;
        stats.m_LowIndexValue = s.lowPrice;
        stats.m_OpenIndex = s.openPrice;
        stats.m_CloseIndex = s.closePrice;
        stats.m_PrevCloseIndex = s.prevClosePrice;
        stats.m_PercentageChange = s.netChangePct;
        stats.m_YearlyHigh = s.high52;
        stats.m_YearlyLow = s.low52;
        stats.m_NoOfUps = s.ups;
        stats.m_NoOfLows = s.downs;
        stats.m_NetchangeIndicator = s.netChange > 0 ? '+' : s.netChange < 0 ? '-' : ' ';
        stats.m_TotalTrades = s.totalTrades;
        stats.m_TotalVolume = s.totalQuantity;
        stats.m_LastEightByteValue = s.totalValue;
        rec.SetPresent(FragmentKind::IndexStats);
        return rec;
    }
    if (s.isIpo) {
        // An issue whose bidding has not begun carries no bid fragment: it shows no bids.
        if (s.ipoPhase != IpoPhase::Future) {
            auto& ipo = rec.m_IPOBidFragment;
            ipo.m_NoOfPosition = static_cast<int16_t>(s.bids.size());
            // ShowIpoBids keeps at most five bids; the second bound guards the fixed arrays should
            // that number grow past their slots.
            for (size_t k = 0; k < s.bids.size() && k < broadcast::kFragmentSlots; ++k) {
                ipo.m_Price[k] = s.bids[k].price;
                ipo.m_EightByteValue[k] = s.bids[k].quantity;
                ipo.m_FourByteValue[k] = s.bids[k].orders;
            }
            rec.SetPresent(FragmentKind::IpoBid);
        }
    } else {
        FillDepth(rec.m_BidFragment, s.bids);
        rec.SetPresent(FragmentKind::Bid);
        FillDepth(rec.m_OfferFragment, s.offers);
        rec.SetPresent(FragmentKind::Offer);
    }
    auto& trade = rec.m_TradeFragment;
    trade.m_TradeQuantity = s.lastQuantity;
    trade.m_TradePrice = s.lastPrice;
    trade.m_TradeTime = s.lastTime;
    trade.m_NetChangeValue = s.netChange;
    trade.m_NetChangePercentage = s.netChangePct;
    rec.SetPresent(FragmentKind::Trade);
    rec.m_VolumeFragment.m_TotalTradeQuantity = s.totalQuantity;
    rec.m_VolumeFragment.m_TotalBuyQuantity = s.totalBuyQuantity;
    rec.m_VolumeFragment.m_TotalSellQuantity = s.totalSellQuantity;
    rec.SetPresent(FragmentKind::Volume);
    rec.m_OpenPriceFragment.m_OpenPrice = s.openPrice;
    rec.SetPresent(FragmentKind::OpenPrice);
    rec.m_ClosePriceFragment.m_ClosePrice = s.closePrice;
    rec.m_ClosePriceFragment.m_PreviousClosePrice = s.prevClosePrice;
    rec.SetPresent(FragmentKind::ClosePrice);
    rec.m_HighPriceFragment.m_HighPrice = s.highPrice;
    rec.SetPresent(FragmentKind::HighPrice);
    rec.m_LowPriceFragment.m_LowPrice = s.lowPrice;
    rec.SetPresent(FragmentKind::LowPrice);
    rec.m_VWAPFragment.m_VWAP = s.vwap;
    rec.SetPresent(FragmentKind::Vwap);
    rec.m_52WeeksHighLowFragment.m_52WeeksHigh = s.high52;
    rec.m_52WeeksHighLowFragment.m_52WeeksLow = s.low52;
    rec.SetPresent(FragmentKind::WeeksHighLow52);
    rec.m_CircuitFilterFragment.m_LowerCktLimit = s.lowerCircuit;
    rec.m_CircuitFilterFragment.m_UpperCktLimit = s.upperCircuit;
    rec.SetPresent(FragmentKind::CircuitFilter);
    rec.m_DayTradeDetailsFragment.m_TotalTrades = s.totalTrades;
    rec.m_DayTradeDetailsFragment.m_EightByteValue = s.totalValue;
    rec.SetPresent(FragmentKind::DayTradeDetails);
    rec.m_VWAPSellFragment.m_Sell = s.sellVwap;
    rec.SetPresent(FragmentKind::VwapSell);
    rec.m_VWAPBuyFragment.m_Buy = s.buyVwap;
    rec.SetPresent(FragmentKind::VwapBuy);
    rec.m_ForeignTradeFragment.m_ForeignBuy = s.foreignBuy;
    rec.m_ForeignTradeFragment.m_ForeignSell = s.foreignSell;
    rec.SetPresent(FragmentKind::ForeignTrade);
    if (s.isDerivative) {
        rec.m_OpenInterestFragment.m_OpenInterest = s.openInterest;
        rec.m_OpenInterestFragment.m_OpenInterestSecond = s.openInterestHigh;
        rec.m_OpenInterestFragment.m_OpenInterestThird = s.openInterestLow;
        rec.SetPresent(FragmentKind::OpenInterest);
        rec.m_EverOpenInterestFragment.m_EverOpenHighInterest = s.openInterestHigh;
        rec.m_EverOpenInterestFragment.m_EverOpenLowInterest = s.openInterestLow;
        rec.SetPresent(FragmentKind::EverOpenInterest);
    }
    return rec;
}

// Makes one trade of quantity 1 at a chosen price and returns its block. The price is raised to a
// tick if lower but not held to the circuit band. Rebuild draws from prng_, so a call changes the
// random values that later ticks receive.
std::vector<uint8_t> MarketFeed::TradeBlock(size_t i, int32_t price, bool compress, int32_t time) {
    InstrumentState& s = states_.at(i);
    s.lastPrice = std::max(s.tick, price);
    s.lastQuantity = 1;
    s.totalQuantity += 1;
    s.totalTrades += 1;
    s.totalValue += s.lastPrice;
    s.vwap = static_cast<int32_t>(s.totalValue / std::max(1, s.totalQuantity));
    Settle(s, time);
    Rebuild(s);
    const std::vector<broadcast::TPriceRec> records{Record(i)};
    return BroadcastBlock("NSTKINF", PriceBody(records), compress);
}

std::vector<uint8_t> MarketFeed::BenchmarkBlock(std::string_view name, int32_t value, bool compress,
                                                int32_t time) {
    for (InstrumentState& s : benchmarks_) {
        if (s.symbol == name) {
            // The set value lasts until the benchmark next moves: with members, Compose then
            // recalculates it from them; without, it stays. An unknown name returns an empty
            // vector and changes nothing.
            s.lastPrice = std::max(s.tick, value);
            Settle(s, time);
            const std::vector<broadcast::TPriceRec> records{RecordOf(s)};
            return BroadcastBlock("NSTKINF", PriceBody(records), compress);
        }
    }
    return {};
}

// Ticks the instruments in turn from next_, wrapping at the end, until count is reached or the
// body is nearly full. The positions that made it into the block are appended to moved, if given,
// without clearing it.
std::vector<uint8_t> MarketFeed::NextPriceBlock(size_t count, bool compress, int32_t time,
                                                std::vector<size_t>* moved) {
    std::vector<broadcast::TPriceRec> records;
    size_t size = 2;
    for (size_t n = 0; n < count && !states_.empty() && size + kLargestRecord <= kBodyCapacity;
         ++n) {
        const size_t i = next_;
        broadcast::TPriceRec record = Tick(i, time);
        // A record that would overflow the body waits for the next block: an overfull body
        // would be no block at all.
        if (!records.empty() && size + record.PackedSize() > kBodyCapacity) {
            // next_ has not advanced yet, so the instrument left out is the first to be ticked in
            // the next block.
            break;
        }
        if (moved != nullptr) {
            moved->push_back(i);
        }
        next_ = (next_ + 1) % states_.size();
        // The size is taken before the record is moved into the vector, as a moved-from record
        // could no longer be relied on for it.
        size += record.PackedSize();
        records.push_back(std::move(record));
    }
    return BroadcastBlock("NSTKINF", PriceBody(records), compress);
}

std::vector<uint8_t> MarketFeed::NextBenchmarkBlock(bool compress, int32_t time) {
    if (benchmarks_.empty()) {
        return {};
    }
    const size_t k = nextBenchmark_;
    // Advances before the block is built, so successive calls go round the benchmarks one at a
    // time.
    nextBenchmark_ = (nextBenchmark_ + 1) % benchmarks_.size();
    MoveBenchmark(k, time);
    const std::vector<broadcast::TPriceRec> records = {RecordOf(benchmarks_[k])};
    return BroadcastBlock("NSTKINF", PriceBody(records), compress);
}

// Ticks exactly the positions asked for, in their order, and leaves next_ alone so the round of
// NextPriceBlock is not disturbed. A position given twice is ticked twice, and one out of range is
// skipped.
std::vector<std::vector<uint8_t>> MarketFeed::PriceBlocksOf(const std::vector<size_t>& positions,
                                                            bool compress, int32_t time) {
    std::vector<std::vector<uint8_t>> out;
    std::vector<broadcast::TPriceRec> records;
    size_t size = 2;
    for (const size_t i : positions) {
        if (i >= states_.size()) {
            continue;
        }
        broadcast::TPriceRec record = Tick(i, time);
        // The current record has already been ticked, so it is kept and opens the next body
        // instead of being dropped. The test for earlier records avoids sending an empty block
        // first.
        if (!records.empty() && size + record.PackedSize() > kBodyCapacity) {
            out.push_back(BroadcastBlock("NSTKINF", PriceBody(records), compress));
            records.clear();
            size = 2;
        }
        size += record.PackedSize();
        records.push_back(std::move(record));
    }
    // Sends the last, partly filled body; with no valid positions the result is an empty list.
    if (!records.empty()) {
        out.push_back(BroadcastBlock("NSTKINF", PriceBody(records), compress));
    }
    return out;
}

}  // namespace pelk::sim
