// A stretch of the demo's trading day in simulated time: the feed's rounds as its ticker makes
// them, with the orders and the watches of several desks, and what the broadcast and the queries
// then tell. No client trades with himself; each index moves as its members weighted; the top
// ten lists are ten names, ranked; every watched instrument and every line a ticker can name
// goes out at least every ten seconds; the circuit tracker's rows are instruments and their
// prices the broadcast's; a derivative position's underlying price is the underlying's own.
// Each round moves the simulator's clock by its interval, so nothing waits on the wall clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "order_requests.h"
#include "pelk/broadcast/headers.h"
#include "pelk/broadcast/price.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/margin_messages.h"
#include "pelk/common/order_query_messages.h"
#include "pelk/common/price_query_messages.h"
#include "pelk/common/strings.h"
#include "pelk/common/top_ten_messages.h"
#include "pelk/gen/indices.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/masters.h"
#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {
namespace {

namespace pc = pelk::common;
namespace bc = pelk::broadcast;
using pelk::testing::CallbackRecorder;

constexpr int kRoundMs = 50;
constexpr int kRounds = 2400;  // two minutes of the feed
constexpr int kMaxGapRounds = 10000 / kRoundMs;
constexpr int kOrdersEvery = 300;
constexpr int32_t kSelfTrade = 23;
constexpr char kMark[] = "ROUNDMARK";

CallbackRecorder gAnswers;
constexpr LinkCallback OnAnswer = pelk::testing::Record<gAnswers>;

template <typename Message>
std::vector<uint8_t> Packed(const Message& m) {
    std::vector<uint8_t> out(6144);
    out.resize(static_cast<size_t>(std::max(0, m.Pack(out))));
    return out;
}

// An index record as it came, with its members' weighted change from the broadcast's prices.
struct IndexSeen {
    std::string name;
    double change = 0;   // per cent, as the record says
    double members = 0;  // per cent, from the members' records before it
};

// What the broadcast brings, read as it arrives. The round marks the test sends before each
// round say which round the blocks belong to.
struct Broadcast {
    std::mutex mutex;
    int round = 0;
    bool marked = false;  // the mark after the last round came
    std::map<std::string, std::pair<int64_t, int64_t>, std::less<>> prices;  // last, prev close
    std::map<std::string, std::vector<int>, std::less<>> sent;     // symbol -> rounds it went out
    std::map<std::string, std::vector<int>, std::less<>> tickers;  // ticker: symbol -> rounds
    std::map<std::string, std::vector<gen::IndexMember>, std::less<>> members;  // by index
    std::map<int32_t, std::string> symbolOf;                                    // by token
    std::vector<IndexSeen> indices;

    void Block(std::span<const uint8_t> b) {
        if (b.size() == sizeof kMark - 1 + 4 &&
            std::memcmp(b.data(), kMark, sizeof kMark - 1) == 0) {
            std::memcpy(&round, b.data() + sizeof kMark - 1, 4);
            marked = round > kRounds;
            return;
        }
        bc::TBCastRecoveryHeader r;
        int offset = 0;
        if (r.Unpack(b, &offset) > 0 && r.GetMsgCode() == "ODDTCKM" && r.m_SubjectID == 3 &&
            b.size() >= bc::TBCastRecoveryHeader::kSize + 19) {
            // The ticker record without its sequence number: kind, exchange, product, symbol.
            const std::string_view field(
                reinterpret_cast<const char*>(b.data() + bc::TBCastRecoveryHeader::kSize + 7), 12);
            tickers[std::string(field.substr(0, field.find('\0')))].push_back(round);
            return;
        }
        bc::TBCastHeader h;
        offset = 0;
        if (h.Unpack(b, &offset) < 0 || h.GetMsgCode() != "NSTKINF" || h.m_CompBodyLen > 0) {
            return;
        }
        bc::TPriceInfo info;
        offset = 0;
        if (info.Unpack(b.subspan(bc::TBCastHeader::kSize), &offset) < 0) {
            return;
        }
        for (int16_t i = 0; i < info.GetNoOfStocks(); ++i) {
            const bc::TPriceRec* rec = info.GetPriceRec(i);
            if (rec == nullptr) {
                continue;
            }
            const std::string symbol(pc::TrimPad(rec->GetSymbol(), ' '));
            sent[symbol].push_back(round);
            if (rec->IsPresent(bc::FragmentKind::Index)) {
                Index(symbol, rec->m_IndexFragment.m_NetChangePercentage);
            } else {
                prices[symbol] = {rec->m_TradeFragment.m_TradePrice,
                                  rec->m_ClosePriceFragment.m_PreviousClosePrice};
            }
        }
    }
    void Index(const std::string& name, int32_t changeHundredths) {
        const auto m = members.find(name);
        if (m == members.end() || m->second.empty()) {
            return;  // an index the universe lists no member of walks on its own
        }
        double weighted = 0;
        for (const gen::IndexMember& member : m->second) {
            const auto p = prices.find(symbolOf[member.token]);
            if (p != prices.end() && p->second.second > 0) {
                weighted +=
                    member.weight *
                    (static_cast<double>(p->second.first) / static_cast<double>(p->second.second) -
                     1.0) *
                    100.0;
            }
        }
        indices.push_back({name, changeHundredths / 100.0, weighted});
    }
};
// Set and cleared by the test's thread, read by the broadcast reader's.
std::atomic<Broadcast*> gBroadcast = nullptr;

int OnBroadcast(void*, unsigned char* data, short length) {
    Broadcast* seen = gBroadcast.load();
    if (seen != nullptr && data != nullptr && length > 0) {
        const std::lock_guard lock(seen->mutex);
        // Asked again under the lock: once the day has stopped listening nothing more is kept.
        if (gBroadcast.load() == seen) {
            seen->Block({data, static_cast<size_t>(length)});
        }
    }
    return 0;
}

// The longest wait, in rounds, between the rounds a symbol went out in, from the first round
// to the last.
int LongestWait(const std::vector<int>& rounds, int from) {
    int longest = 0;
    int last = from;
    for (const int r : rounds) {
        longest = std::max(longest, r - last);
        last = r;
    }
    return std::max(longest, kRounds - last);
}

// One desk: a user's session on a connection of its own.
struct Desk {
    std::shared_ptr<Session> session;
    void* ctx = nullptr;
};

class MarketDay : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        day_ = std::make_unique<Day>();
        day_->Run();
    }
    static void TearDownTestSuite() { day_.reset(); }

    struct Day {
        std::unique_ptr<Simulator> sim;
        std::shared_ptr<BroadcastFeed> feed;
        std::shared_ptr<EquityOrders> orders;
        gen::Universe universe;
        LinkCore link;
        Desk dealer;
        Desk investor;
        Broadcast seen;
        std::set<std::string> watched;  // record symbols the investor's windows asked for
        std::vector<std::string> refusedSelfTrades;
        size_t clientPairs = 0;

        ~Day() {
            gBroadcast = nullptr;
            link.UNInitBroadcast(nullptr, "", "", 0, OnBroadcast, false);
            for (Desk* d : {&dealer, &investor}) {
                if (d->ctx != nullptr) {
                    link.ShutdownAppContext(d->ctx, 1);
                }
            }
            if (feed) {
                feed->StopTicker();
            }
        }

        Desk Open(std::string_view user) {
            Desk d;
            d.session = sim->CreateSession(user);
            EXPECT_TRUE(d.session);
            EXPECT_EQ(
                link.InitializeAppContext("127.0.0.1", static_cast<short>(sim->ports().primary), "",
                                          0, true, &d.ctx, "/", OnAnswer, false),
                0);
            return d;
        }

        std::vector<uint8_t> Ask(const Desk& desk, std::string_view code,
                                 const std::vector<uint8_t>& body, std::string_view client) {
            ReplyFields f;
            f.code = std::string(code);
            f.sessionContext = desk.session->context;
            f.senderSubId = desk.session->user;
            f.onBehalfOfSubId = std::string(client);
            std::vector<uint8_t> m = BuildMessage(f, body);
            const size_t before = gAnswers.All().size();
            EXPECT_EQ(link.SendMessageA(desk.ctx, 'N', 'N', m.data(), static_cast<short>(m.size()),
                                        OnAnswer),
                      0);
            EXPECT_TRUE(gAnswers.WaitCount(before + 1, 10000)) << code;
            const auto all = gAnswers.All();
            return all.size() > before ? all[before].bytes : std::vector<uint8_t>{};
        }

        std::string Order(const Desk& desk, const InstrumentState& s, std::string_view client,
                          int32_t side, int32_t quantity, int32_t price) {
            const auto answer =
                Ask(desk, "EQORADRQ",
                    Packed(testing::EquityOrder(s, client, side, quantity, price)), client);
            pc::TEquityOrderAddResponse r;
            int offset = 0;
            if (answer.size() <= hdr::kSize ||
                r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset) < 0) {
                return {};
            }
            return std::string(pc::TrimPad(r.GetPelkOrderID(), ' '));
        }

        const DayOrderRecord* OrderRecord(const std::string& number,
                                          const std::vector<DayOrderRecord>& all) const {
            for (const DayOrderRecord& d : all) {
                if (d.orderNo == number) {
                    return &d;
                }
            }
            return nullptr;
        }

        // The investor's windows ask for the prices of what they show: every 40th instrument
        // of the market, of every kind.
        void Watch() {
            pc::price_query::TPriceQryReq q;
            q.m_CIFCode = 0;
            q.m_RequestType = 0;
            std::map<int32_t, pc::price_query::TProductRec> byExchange;
            for (size_t i = 0; i < feed->market().size(); i += 40) {
                const InstrumentState& s = feed->market().State(i);
                pc::price_query::TProductRec& p = byExchange[s.exchange];
                p.m_Product = s.product;
                p.m_ExDestination = s.exchange;
                pc::price_query::TSymbolRec r;
                pc::SetText(r.m_Symbol, s.symbol);
                p.AddEntry(r);
                p.m_NoOfSymbol = static_cast<int16_t>(p.Entries().size());
                watched.insert(s.symbol);
            }
            for (auto& [exchange, p] : byExchange) {
                q.AddProductRec(std::move(p));
            }
            q.m_NoOfPrd = static_cast<int16_t>(q.ProductCount());
            std::vector<uint8_t> body(pc::price_query::kPackInPlaceRoom);
            body.resize(static_cast<size_t>(std::max(0, q.PackInPlace(body))));
            EXPECT_EQ(MessageCode(Ask(investor, "PRICQRYQ", body, "INV0001")), "PRICQRYP");
        }

        // One desk's buy becomes the best bid; the same client's sell would meet it and is
        // refused; another client's sell meets it; a third client buys from the market.
        void Trade(int round) {
            const auto states = feed->States([&](const InstrumentState& s) {
                return s.product == 2 && s.exchange == 0 && s.series == "EQ" && s.onTicker &&
                       !s.bids.empty() && !s.offers.empty() &&
                       s.offers.front().price - s.tick > s.bids.front().price;
            });
            ASSERT_FALSE(states.empty());
            const InstrumentState& s = states[static_cast<size_t>(round) % states.size()];
            const int32_t inside = s.offers.front().price - s.tick;
            Order(investor, s, "INV0001", 0, 4, inside);
            refusedSelfTrades.push_back(Order(investor, s, "INV0001", 1, 2, 0));
            Order(dealer, s, "INV0004", 1, 3, 0);
            Order(dealer, s, "INV0003", 0, 5, 0);
        }

        void Run() {
            Options o;
            o.seed = 7;
            sim = std::make_unique<Simulator>(o);
            std::string error;
            ASSERT_TRUE(sim->Start(&error)) << error;
            feed = BroadcastFeedOf(*sim);
            orders = EquityOrdersOf(*sim);
            ASSERT_TRUE(feed && orders);
            universe = gen::BuildUniverse(o.seed, gen::Size::Small, sim->Date());
            for (const gen::Instrument& i : universe.instruments) {
                seen.symbolOf[i.token] = std::to_string(i.token);
            }
            for (const gen::IndexComposition& c : gen::IndexCompositions(universe)) {
                seen.members[c.name.substr(0, 12)] = c.members;
            }
            // The market as it opens, before anything is broadcast.
            for (const InstrumentState& s :
                 feed->States([](const InstrumentState& s) { return !s.isIndex; })) {
                seen.prices[s.symbol] = {s.lastPrice, s.prevClosePrice};
            }
            gBroadcast = &seen;
            ASSERT_EQ(
                link.InitBroadcast(nullptr, "", "", static_cast<short>(sim->ports().broadcast),
                                   OnBroadcast, false),
                0);
            dealer = Open(gen::kDemoUser);
            investor = Open("INV0001");
            // Deep books: a round's price block holds few instruments, and the market's turn
            // comes round slower than ten seconds.
            ASSERT_EQ(sim->Command("set depth 101"), "ok");
            Watch();
            for (int round = 1; round <= kRounds + 1; ++round) {
                std::vector<uint8_t> mark(kMark, kMark + sizeof kMark - 1);
                mark.resize(mark.size() + 4);
                std::memcpy(mark.data() + sizeof kMark - 1, &round, 4);
                sim->SendBroadcast(mark);
                if (round > kRounds) {
                    break;
                }
                ASSERT_EQ(sim->Command("clock advance " + std::to_string(kRoundMs)), "ok");
                feed->Round(std::chrono::milliseconds(kRoundMs));
                if (round % kOrdersEvery == 0) {
                    Trade(round);
                }
            }
            for (int n = 0; n < 500; ++n) {
                {
                    const std::lock_guard lock(seen.mutex);
                    if (seen.marked) {
                        break;
                    }
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            // The checks read what came while the day ran; the feed goes on, so stop listening
            // first (a block already under way finishes before the lock is had).
            gBroadcast = nullptr;
            const std::lock_guard lock(seen.mutex);
            ASSERT_TRUE(seen.marked) << "the broadcast came to its end";
        }
    };
    static std::unique_ptr<Day> day_;
};
std::unique_ptr<MarketDay::Day> MarketDay::day_;

// An order that meets a resting order of its own client is refused whole; orders of two clients
// meet, each side a trade of its own client.
TEST_F(MarketDay, NoClientTradesWithHimself) {
    const Day& d = *day_;
    const auto all = d.orders->OrdersOfDay();
    ASSERT_FALSE(d.refusedSelfTrades.empty());
    for (const std::string& number : d.refusedSelfTrades) {
        const DayOrderRecord* o = d.OrderRecord(number, all);
        ASSERT_NE(o, nullptr) << number;
        ASSERT_FALSE(o->events.empty());
        EXPECT_EQ(o->events.back().rejectCode, kSelfTrade) << number;
    }
    // A trade between two client orders comes as two records in a row: the same instrument,
    // price and quantity, one buying and one selling.
    const auto trades = d.orders->TradesOfDay();
    size_t pairs = 0;
    for (size_t i = 1; i < trades.size(); ++i) {
        const DayTradeRecord& a = trades[i - 1];
        const DayTradeRecord& b = trades[i];
        if (a.unique == b.unique && a.price == b.price && a.quantity == b.quantity &&
            a.side != b.side) {
            ++pairs;
            EXPECT_NE(a.client, b.client) << a.tradeNo << " and " << b.tradeNo;
        }
    }
    EXPECT_GE(pairs, static_cast<size_t>(kRounds / kOrdersEvery)) << "the desks met";
}

// Every index record's change is its members' weighted change, as their own records had it just
// before, within a tenth of a percentage point; NIFTY and SENSEX, of the same large companies,
// stand close together.
TEST_F(MarketDay, EachIndexMovesAsItsMembersWeighted) {
    const Day& d = *day_;
    std::map<std::string, size_t> checked;
    std::map<std::string, double> last;
    for (const IndexSeen& i : d.seen.indices) {
        EXPECT_NEAR(i.change, i.members, 0.1) << i.name;
        ++checked[i.name];
        last[i.name] = i.change;
    }
    // The named indices go out one a round; the index underlyings with the market's turn.
    for (const char* name :
         {"NIFTY", "SENSEX", "UVO", "ZET", "IDXBANKING", "IDXMETALS", "USDINR"}) {
        EXPECT_GT(checked[name], 10u) << name << " went out as its members weighted";
    }
    for (const char* name : {"PLKFIFTY", "PLKBANK"}) {
        EXPECT_GT(checked[name], 0u) << name << " went out as its members weighted";
    }
    EXPECT_NEAR(last["NIFTY"], last["SENSEX"], 0.5);
}

// Each top-ten list of each market and index group is ten rows of ten names, best first by the
// list's own measure; NSE's lists are of its shares.
TEST_F(MarketDay, TopTenListsAreTenNamesRanked) {
    namespace tt = pc::top_ten;
    Day& d = *day_;
    std::map<std::string, std::string> nameOf;
    std::map<std::string, std::string> seriesOf;
    for (const gen::Instrument& i : d.universe.instruments) {
        nameOf[std::to_string(i.token)] = i.symbol;
        seriesOf[std::to_string(i.token)] = i.series;
    }
    struct List {
        int32_t exchange;
        char group;
    };
    for (const List l : {List{0, ' '}, List{0, 'N'}, List{1, ' '}, List{1, 'S'}}) {
        for (int32_t kind = 1; kind <= 5; ++kind) {
            SCOPED_TRACE("exchange " + std::to_string(l.exchange) + " group '" +
                         std::string(1, l.group) + "' kind " + std::to_string(kind));
            std::vector<std::pair<std::string, int64_t>> rows;  // name, measure
            std::set<std::string> series;
            int32_t date = 0;
            int64_t time = 0;
            for (int block = 0; block < 5; ++block) {
                tt::TTopTenRequest q;
                q.m_Product = 2;
                q.m_ExDestination = l.exchange;
                q.m_RequestType = kind;
                q.m_AllStocks = '1';
                q.m_RequestDate = date;
                q.m_RequestTime = time;
                q.m_MktWatchGroup = l.group;
                const auto answer = d.Ask(d.dealer, "TOPTENRQ", Packed(q), " ");
                tt::TTopTenResponse r;
                int offset = 0;
                ASSERT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
                for (const auto& g : r.GainersLosers()) {
                    series.insert(seriesOf[std::string(pc::TrimPad(pc::GetText(g.m_Symbol), ' '))]);
                    rows.emplace_back(
                        nameOf[std::string(pc::TrimPad(pc::GetText(g.m_Symbol), ' '))],
                        kind == 1 ? g.m_ChangePercent : -int64_t{g.m_ChangePercent});
                }
                for (const auto& v : r.QuantityValues()) {
                    const int64_t measure = kind == 3   ? v.m_LastTradeQty
                                            : kind == 4 ? v.m_TotalTradeValue
                                                        : v.m_TotalNoofTrades;
                    series.insert(seriesOf[std::string(pc::TrimPad(pc::GetText(v.m_Symbol), ' '))]);
                    rows.emplace_back(
                        nameOf[std::string(pc::TrimPad(pc::GetText(v.m_Symbol), ' '))], measure);
                }
                if (r.m_EndOfBlock != 'N') {
                    break;
                }
                date = r.m_RequestDate;
                time = r.m_RequestTime;
            }
            ASSERT_EQ(rows.size(), 10u);
            std::set<std::string> names;
            for (size_t i = 0; i < rows.size(); ++i) {
                EXPECT_FALSE(rows[i].first.empty());
                names.insert(rows[i].first);
                if (i > 0) {
                    EXPECT_LE(rows[i].second, rows[i - 1].second) << "row " << i;
                }
            }
            EXPECT_EQ(names.size(), 10u);
            if (l.exchange == 0) {
                series.erase("EQ");
                series.erase("BE");
                EXPECT_TRUE(series.empty()) << "NSE's shares, not its debt";
            }
        }
    }
}

// The instruments the investor's windows asked for, and every line a ticker can name, went out
// at least every ten seconds, however deep the books that slow the market's turn.
TEST_F(MarketDay, WatchedInstrumentsAndTickerLinesGoOutEveryTenSeconds) {
    const Day& d = *day_;
    ASSERT_GT(d.watched.size(), 40u);

    for (const std::string& symbol : d.watched) {
        const auto it = d.seen.sent.find(symbol);
        ASSERT_NE(it, d.seen.sent.end()) << symbol;
        EXPECT_LE(LongestWait(it->second, 1), kMaxGapRounds) << symbol;
    }
    size_t lines = 0;
    for (const InstrumentState& s : d.feed->States([](const InstrumentState& s) {
             return s.onTicker && !s.isIndex && !s.isIpo && !s.isDerivative;
         })) {
        ++lines;
        const auto it = d.seen.tickers.find(s.symbol);
        ASSERT_NE(it, d.seen.tickers.end()) << s.symbol;
        EXPECT_LE(LongestWait(it->second, 1), kMaxGapRounds) << s.symbol;
    }
    EXPECT_GT(lines, 500u);
    // The market's own turn is slower than that: the watch is what keeps them coming.
    size_t slow = 0;
    for (const auto& [symbol, rounds] : d.seen.sent) {
        slow += !d.watched.contains(symbol) && LongestWait(rounds, 1) > kMaxGapRounds ? 1 : 0;
    }
    EXPECT_GT(slow, 0u);
}

// The circuit tracker's rows: one per instrument, a company's series each under its own name,
// with the band and last price the broadcast has; some stand at a limit.
TEST_F(MarketDay, CircuitRowsAreInstrumentsAtTheBroadcastsPrices) {
    Day& d = *day_;
    std::set<std::string> names;
    size_t atLimit = 0;
    int32_t after = 0;
    for (int block = 0; block < 100; ++block) {
        pc::TCftPriceReqClass q;
        q.m_ExchangeID = 0;
        q.m_ProductType = 2;
        q.m_MktInstrNo = after;
        const auto answer = d.Ask(d.dealer, "CFTPRICQ", Packed(q), " ");
        pc::TCftPriceRespClass r;
        int offset = 0;
        ASSERT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
        for (int16_t i = 0; i < r.m_CountOfRsp; ++i) {
            const pc::TFilterPriceInfo* row = r.GetEntry(i);
            ASSERT_NE(row, nullptr);
            const std::string name(pc::TrimPad(pc::GetText(row->m_Symbol), ' '));
            EXPECT_TRUE(names.insert(name).second) << name << " twice";
            EXPECT_LE(row->m_PriceFilterLow, row->m_LTP) << name;
            EXPECT_LE(row->m_LTP, row->m_PriceFilterHigh) << name;
            atLimit += row->m_LTP == row->m_PriceFilterLow || row->m_LTP == row->m_PriceFilterHigh;
        }
        // The rows' last prices are the broadcast's of the same instruments now.
        for (const InstrumentState& s : d.feed->States([&](const InstrumentState& s) {
                 return s.exchange == 0 && !s.isIndex && !s.isDerivative && !s.isIpo &&
                        std::stoi(s.symbol) > after && std::stoi(s.symbol) <= r.m_LastMkiNo;
             })) {
            bool found = false;
            for (int16_t i = 0; i < r.m_CountOfRsp; ++i) {
                const pc::TFilterPriceInfo* row = r.GetEntry(i);
                const std::string name(pc::TrimPad(pc::GetText(row->m_Symbol), ' '));
                if (name == s.name || name == s.name + "-" + s.series) {
                    found = found || (row->m_LTP == s.lastPrice &&
                                      row->m_PriceFilterHigh == s.upperCircuit &&
                                      row->m_PriceFilterLow == s.lowerCircuit);
                }
            }
            EXPECT_TRUE(found) << s.name << " " << s.series;
        }
        after = r.m_LastMkiNo;
        if (r.m_EndOfBlock != 'N') {
            break;
        }
    }
    EXPECT_EQ(names.size(), d.universe.Count(gen::Segment::NseEquity));
    EXPECT_TRUE(names.contains(d.universe.instruments.front().symbol + "-EQ"));
    EXPECT_GT(atLimit, 0u);
}

// A derivative position's underlying price is the share's or the index's, not a contract's.
// hh:mm:ss as seconds of the day.
int SecondOfDay(int64_t hhmmss) {
    return static_cast<int>(hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100);
}

// The underlying's line of a derivative margin detail gives its price with the time of that
// price.
TEST_F(MarketDay, DerivativePositionsCarryTheUnderlyingsOwnPrice) {
    namespace pm = pc::margins;
    Day& d = *day_;
    std::map<std::string, int64_t> share;  // NSE equity (EQ) price by company
    for (const InstrumentState& s : d.feed->States([](const InstrumentState& s) {
             return s.exchange == 0 && s.product == 2 && s.series == "EQ" && !s.isIndex;
         })) {
        share[s.name] = s.lastPrice;
    }
    size_t checked = 0;
    for (int n = 1; n <= 50 && checked < 3; ++n) {
        const std::string client = "INV" + std::to_string(10000 + n).substr(1);
        pm::TFOMarginDetailRequest q;
        q.m_MarginType = 0;
        q.m_LastSecRecv = 0;
        q.m_TradeType = 0;
        q.m_Product = pm::kFamilyEquityDeriv;
        const auto answer = d.Ask(d.dealer, "MRGNDQ", Packed(q), client);
        pm::TFNOMarginDetailResponse r;
        int offset = 0;
        if (ReadI32(answer, hdr::kResponseCode) != 0 ||
            r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset) < 0) {
            continue;
        }
        for (const auto& section : r.Entries()) {
            const std::string underlying(pc::GetText(section.m_UnderlyingSymbol));
            const auto it = share.find(underlying);
            if (it == share.end()) {
                continue;  // an index's value moves with its members each time it is asked
            }
            EXPECT_EQ(section.m_UlyingPrice, it->second) << client << " " << underlying;
            // The price's time of day, hhmmss, as the underlying's line shows it.
            EXPECT_NEAR(SecondOfDay(section.m_UlyingTime), SecondOfDay(d.sim->Time() / 1000), 5)
                << section.m_UlyingTime;
            ++checked;
        }
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace
}  // namespace pelk::sim
