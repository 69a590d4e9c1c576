// The seeded moving market behind the price broadcasts.
#include <algorithm>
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

constexpr size_t kBodyCapacity = 6144;
// The largest record the market makes: twenty levels a side and every other fragment.
constexpr size_t kLargestRecord = 700;
constexpr int32_t kOpenTime = 91500;
// The market's draws an IPO issue's book and trade once took: the issues' bids have a stream of
// their own, and the rest of the market keeps the values it has always had for a seed.
constexpr int kIpoBookDraws = 10;
constexpr int kIpoTickDraws = 16;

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
    fragment.m_NoOfPosition = fragment.GetLevelCount();
}

// "YYYY-MM-DD" as yyyymmdd; 0 for anything else.
int32_t DateOf(std::string_view iso) {
    if (iso.size() != 10) {
        return 0;
    }
    int32_t value = 0;
    for (const char c : iso) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
        }
    }
    return value;
}

int32_t Percent(int32_t change, int32_t base) {
    return base == 0 ? 0 : static_cast<int32_t>(static_cast<int64_t>(change) * 10000 / base);
}

}  // namespace

MarketFeed::MarketFeed(const gen::Universe& universe, uint64_t seed, MarketBooks* books)
    : books_(books),
      prng_(seed, "broadcast-market"),
      benchmarkPrng_(seed, "benchmark-indices"),
      ipoPrng_(seed, "ipo-bids") {
    std::set<std::string> indices;
    for (const gen::Instrument& in : universe.instruments) {
        InstrumentState s;
        s.symbol = std::to_string(in.token);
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
        s.lastPrice = std::max(s.tick, in.basePrice1e4);
        if (s.isIpo) {
            SeedIpoBook(s, in, universe.sessionDate, ipoPrng_);
        }
        states_.push_back(s);
        if (in.productCode == "IDF") {
            indices.insert(in.symbol);
        }
    }
    for (const std::string& name : indices) {
        InstrumentState s;
        s.symbol = name.substr(0, 12);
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
        s.exchange = index.exchange;
        s.product = gen::ProductIndexOf(Segment::NseEquity);
        s.isIndex = true;
        s.tick = 1;
        s.lastPrice = index.level;
        s.changeScale = index.currency ? 1 : 100;  // a currency pair's value is in 1/10000
        s.totalTrades = static_cast<int32_t>(1000 + benchmarkPrng_.Below(90000));
        s.totalQuantity = s.totalTrades * 37;
        s.totalValue = static_cast<int64_t>(s.totalQuantity) * 1250000;
        benchmarks_.push_back(s);
    }
    for (InstrumentState& s : benchmarks_) {
        s.prevClosePrice = s.closePrice = s.openPrice = s.highPrice = s.lowPrice = s.lastPrice;
        s.low52 = s.lastPrice - s.lastPrice / 3;
        s.high52 = s.lastPrice + s.lastPrice / 3;
        s.lastTime = kOpenTime;
    }
    for (InstrumentState& s : states_) {
        s.prevClosePrice = s.lastPrice;
        s.closePrice = s.lastPrice;
        s.openPrice = s.lastPrice;
        s.highPrice = s.lastPrice;
        s.lowPrice = s.lastPrice;
        s.vwap = s.lastPrice;
        s.lowerCircuit = s.lastPrice - s.lastPrice / 10;
        s.upperCircuit = s.lastPrice + s.lastPrice / 10;
        s.low52 = s.lastPrice - s.lastPrice / 3;
        s.high52 = s.lastPrice + s.lastPrice / 3;
        s.lastTime = kOpenTime;
        if (s.isDerivative) {
            s.openInterest = static_cast<int32_t>(1000 + prng_.Below(100000));
            s.openInterestHigh = s.openInterest;
            s.openInterestLow = s.openInterest;
        }
        Rebuild(s);
    }
    for (size_t i = 0; i < states_.size(); ++i) {
        bySymbol_[states_[i].symbol].push_back(i);
    }
    PriceOptions(universe);
}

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
            t.carry = future0 - (spot != spots.end() ? spot->second : future0 * 200 / 201);
            t.days = gen::DaysBetween(universe.sessionDate, DateOf(in.expiry));
        }
        optionOf_[i] = static_cast<int32_t>(options_.size());
        options_.push_back(t);
    }
}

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
    if (s.isIndex) {
        return;
    }
    const size_t fixed = depthLevels_;
    const size_t levels =
        s.isIpo ? 5 : (fixed > 0 ? fixed : 5 + static_cast<size_t>(prng_.Below(4)) * 5);
    for (size_t k = 0; k < levels; ++k) {
        const auto step = static_cast<int32_t>(k + 1) * s.tick;
        s.bids.push_back({std::max(0, s.lastPrice - step),
                          static_cast<int32_t>(1 + prng_.Below(500)) * 10,
                          static_cast<int16_t>(1 + prng_.Below(20))});
        if (!s.isIpo) {
            s.offers.push_back({s.lastPrice + step, static_cast<int32_t>(1 + prng_.Below(500)) * 10,
                                static_cast<int16_t>(1 + prng_.Below(20))});
        }
    }
    // The market's own orders join the client orders of the book, which then gives the depth.
    if (books_ != nullptr) {
        books_->Requote(s.symbol, s.lastPrice, s.bids, s.offers);
    }
}

broadcast::TPriceRec MarketFeed::Tick(size_t i, int32_t time) {
    InstrumentState& s = states_.at(i);
    if (s.isIpo) {
        Spend(prng_, kIpoTickDraws);
        MoveIpoBook(s, ipoPrng_, time);
        return Record(i);
    }
    const auto steps = static_cast<int32_t>(prng_.Below(5)) - 2;
    if (s.isIndex) {
        MoveIndex(s, steps, prng_);
    } else {
        // An option's premium follows its underlying, so the chain stays in strike order.
        const int32_t option = i < optionOf_.size() ? optionOf_[i] : -1;
        if (option >= 0) {
            const OptionTerms& t = options_[static_cast<size_t>(option)];
            const int64_t underlying = states_[t.future].lastPrice - t.carry;
            s.lastPrice = std::max(s.tick, gen::OptionPrice(underlying, t.strike, t.call, t.days));
        } else {
            s.lastPrice = std::max(s.tick, s.lastPrice + steps * s.tick);
        }
        s.lastQuantity = static_cast<int32_t>(1 + prng_.Below(10)) * 10;
        s.totalQuantity += s.lastQuantity;
        s.totalTrades += 1;
        s.totalValue += static_cast<int64_t>(s.lastQuantity) * s.lastPrice;
        s.vwap = static_cast<int32_t>(s.totalValue / std::max(1, s.totalQuantity));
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
    Settle(s, time);
    Rebuild(s);
    return Record(i);
}

void MarketFeed::MoveIndex(InstrumentState& s, int32_t steps, Prng& prng) {
    s.lastPrice = std::max(s.tick, s.lastPrice + steps * std::max(1, s.lastPrice / 2000));
    s.ups = static_cast<int32_t>(prng.Below(50));
    s.downs = static_cast<int32_t>(prng.Below(50));
}

void MarketFeed::Settle(InstrumentState& s, int32_t time) {
    s.highPrice = std::max(s.highPrice, s.lastPrice);
    s.lowPrice = std::min(s.lowPrice, s.lastPrice);
    const int32_t change = s.lastPrice - s.prevClosePrice;
    s.netChange = change * s.changeScale;
    s.netChangePct = Percent(change, s.prevClosePrice);
    s.lastTime = time;
}

void MarketFeed::MoveBenchmark(InstrumentState& s, int32_t time) {
    MoveIndex(s, static_cast<int32_t>(benchmarkPrng_.Below(5)) - 2, benchmarkPrng_);
    const auto trades = static_cast<int32_t>(benchmarkPrng_.Below(40));
    s.totalTrades += trades;
    s.totalQuantity += trades * 37;
    s.totalValue += static_cast<int64_t>(trades) * 37 * 1250000;
    Settle(s, time);
}

void MarketFeed::MoveBenchmarks(int32_t time) {
    for (InstrumentState& s : benchmarks_) {
        MoveBenchmark(s, time);
    }
}

broadcast::TPriceRec MarketFeed::Record(size_t i) const {
    return RecordOf(states_.at(i));
}

broadcast::TPriceRec MarketFeed::BenchmarkRecord(size_t i) const {
    return RecordOf(benchmarks_.at(i));
}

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
            s.lastPrice = std::max(s.tick, value);
            Settle(s, time);
            const std::vector<broadcast::TPriceRec> records{RecordOf(s)};
            return BroadcastBlock("NSTKINF", PriceBody(records), compress);
        }
    }
    return {};
}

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
            break;
        }
        if (moved != nullptr) {
            moved->push_back(i);
        }
        next_ = (next_ + 1) % states_.size();
        size += record.PackedSize();
        records.push_back(std::move(record));
    }
    return BroadcastBlock("NSTKINF", PriceBody(records), compress);
}

std::vector<uint8_t> MarketFeed::NextBenchmarkBlock(bool compress, int32_t time) {
    if (benchmarks_.empty()) {
        return {};
    }
    InstrumentState& index = benchmarks_[nextBenchmark_];
    nextBenchmark_ = (nextBenchmark_ + 1) % benchmarks_.size();
    MoveBenchmark(index, time);
    const std::vector<broadcast::TPriceRec> records = {RecordOf(index)};
    return BroadcastBlock("NSTKINF", PriceBody(records), compress);
}

}  // namespace pelk::sim
