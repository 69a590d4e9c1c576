// How the moving market trades: the ticker takes every market's equities the tickers can name in
// turn, and an option's premium follows its underlying, so the chain stays in strike order.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "pelk/gen/masters.h"
#include "pelk/sim/broadcast_feed.h"

namespace {

using namespace pelk::sim;
using pelk::gen::Segment;

constexpr int32_t kSession = 20240115;

// The ticker takes every line the tickers can name in turn, the markets interleaved: in one
// cycle each line once and no other (no index, contract, issue, odd-lot or special-board line),
// the first four from four markets, no company twice in a row, each with its line's price and
// day's change.
TEST(MarketMoves, TheTickerTakesEveryLineTheTickersNameOnceACycle) {
    const auto universe = pelk::gen::BuildUniverse(7, pelk::gen::Size::Small, kSession);
    MarketFeed market(universe, 7);
    for (int n = 0; n < 200; ++n) {
        market.NextPriceBlock(20, false, 100000 + n);
    }
    BoardBooks boards(market, 7);
    std::map<std::string, const pelk::gen::Instrument*> byToken;
    for (const auto& in : universe.instruments) {
        byToken[std::to_string(in.token)] = &in;
    }
    const size_t cycle = boards.TickableCount();
    ASSERT_GT(cycle, 600u);
    std::map<std::string, int> perSymbol;
    std::set<std::string> firstMarkets;
    std::string previous;
    for (size_t n = 0; n < cycle; ++n) {
        const TickerChange t = boards.NextTick();
        const auto it = byToken.find(t.symbol);
        ASSERT_NE(it, byToken.end()) << t.symbol;
        const pelk::gen::Instrument& in = *it->second;
        ASSERT_EQ(in.instrumentClass, "ES") << t.symbol;
        if (in.exchange == "Rix" || in.exchange == "Vey") {
            EXPECT_TRUE(in.board == "NR" || in.board == "SP") << in.exchange << " " << in.board;
        }
        if (n < 4) {
            firstMarkets.insert(in.exchange);
        }
        const InstrumentState* s = market.Find(t.symbol, t.exchange);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(t.price, s->lastPrice);
        EXPECT_EQ(t.netChange, s->netChange);
        EXPECT_NE(s->name, previous) << "one company's two lines in a row";
        previous = s->name;
        ++perSymbol[t.symbol];
    }
    EXPECT_EQ(firstMarkets.size(), 4u);
    EXPECT_EQ(perSymbol.size(), cycle);
    EXPECT_EQ(boards.NextTick().symbol, market.State(0).symbol) << "the next cycle begins";
}

// The chain of one underlying and expiry, by strike: its calls and its puts.
struct Chain {
    std::map<int32_t, size_t> calls;
    std::map<int32_t, size_t> puts;
    size_t future = 0;
};

std::map<std::tuple<Segment, std::string, std::string>, Chain> Chains(
    const pelk::gen::Universe& u) {
    std::map<std::tuple<Segment, std::string, std::string>, Chain> out;
    for (size_t i = 0; i < u.instruments.size(); ++i) {
        const auto& in = u.instruments[i];
        auto& chain = out[{in.segment, in.symbol, in.expiry}];
        const std::string& p = in.productCode;
        if (p == "IDO" || p == "STO" || p == "CUO") {
            (in.instrumentClass.starts_with("OC") ? chain.calls : chain.puts)[in.strike1e4] = i;
        } else if ((p == "IDF" || p == "STF" || p == "CUF") && in.spreadBuyToken == 0) {
            chain.future = i;
        }
    }
    std::erase_if(out, [](const auto& c) { return c.second.calls.size() < 2; });
    return out;
}

// Calls' premiums never rise with the strike and puts' never fall, at the open and after a
// long run of the market; some of them do change on the way.
TEST(MarketMoves, OptionPremiumsStayInStrikeOrderAsTheMarketMoves) {
    const auto universe = pelk::gen::BuildUniverse(7, pelk::gen::Size::Small, kSession);
    MarketFeed market(universe, 7);
    const auto chains = Chains(universe);
    ASSERT_GT(chains.size(), 10u);
    const auto inOrder = [&](const char* when) {
        for (const auto& [key, chain] : chains) {
            const std::string name = std::get<1>(key) + " " + std::get<2>(key) + " " + when;
            int32_t last = 0;
            bool first = true;
            for (const auto& [strike, i] : chain.calls) {
                const int32_t p = market.State(i).lastPrice;
                EXPECT_TRUE(first || p <= last) << name << " call " << strike << ": " << p;
                last = p;
                first = false;
            }
            first = true;
            for (const auto& [strike, i] : chain.puts) {
                const int32_t p = market.State(i).lastPrice;
                EXPECT_TRUE(first || p >= last) << name << " put " << strike << ": " << p;
                last = p;
                first = false;
            }
        }
    };
    inOrder("at the open");
    std::map<size_t, int32_t> opening;
    for (size_t i = 0; i < market.size(); ++i) {
        opening[i] = market.State(i).lastPrice;
    }
    for (int round = 0; round < 40; ++round) {
        for (size_t n = 0; n < market.size(); n += 20) {
            market.NextPriceBlock(20, false, 100000 + round);
        }
    }
    inOrder("after the market moved");
    size_t moved = 0;
    for (const auto& [key, chain] : chains) {
        for (const auto& [strike, i] : chain.calls) {
            moved += market.State(i).lastPrice != opening[i] ? 1 : 0;
        }
    }
    EXPECT_GT(moved, 0u);
}

// The premium follows the underlying's future: when it rises a call gains and a put loses, and
// a deep call gains most of the rise.
TEST(MarketMoves, AnOptionsPremiumFollowsItsUnderlying) {
    const auto universe = pelk::gen::BuildUniverse(7, pelk::gen::Size::Small, kSession);
    MarketFeed market(universe, 7);
    const auto chains = Chains(universe);
    const Chain& chain = chains.begin()->second;
    const auto [lowStrike, deepCall] = *chain.calls.begin();
    const auto [middle, call] = *std::next(chain.calls.begin(), chain.calls.size() / 2);
    const size_t put = chain.puts.at(middle);
    const auto tick = [&](size_t i) {
        market.Tick(i, 100000);
        return market.State(i).lastPrice;
    };
    const int32_t call0 = tick(call);
    const int32_t put0 = tick(put);
    const int32_t deep0 = tick(deepCall);
    InstrumentState& future = market.Mutable(chain.future);
    const int32_t rise = future.lastPrice / 20;
    future.lastPrice += rise;
    EXPECT_GT(tick(call), call0);
    EXPECT_LT(tick(put), put0);
    EXPECT_GE(tick(deepCall) - deep0, rise / 2) << "strike " << lowStrike;
}

}  // namespace
