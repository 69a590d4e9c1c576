// pelksim's order families as a dealer's session meets them over the link: one book per
// instrument shared by the broadcast and the client orders, self trades refused, the option
// band around the option's own price, the square-off's orders, the IPO book of all clients, the
// investors' listed spreads cancelled, and orders for an investor the server does not know
// refused; the stock statement and the fund orders as the same session sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "order_requests.h"
#include "pelk/broadcast/recovery.h"
#include "pelk/common/account_messages.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/conversion_query_messages.h"
#include "pelk/common/convert_delivery.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/exercise_messages.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/common/instrument_info.h"
#include "pelk/common/margin_messages.h"
#include "pelk/common/match_order_messages.h"
#include "pelk/common/order_query_messages.h"
#include "pelk/common/order_trail_messages.h"
#include "pelk/common/strings.h"
#include "pelk/common/top_ten_messages.h"
#include "pelk/common/trade_query_messages.h"
#include "pelk/fundbooks/book_requests.h"
#include "pelk/fundbooks/order_book.h"
#include "pelk/fundbooks/order_detail.h"
#include "pelk/fundbooks/order_history.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/gen/fund_plans.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/investor_books.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/linkcore/link_core.h"
#include "pelk/linkcore/testing/callback_recorder.h"
#include "pelk/sim/accounts.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/book_queries.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/sim/equity_orders.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"
#include "pelk/sim/http_get.h"
#include "pelk/sim/logon.h"
#include "pelk/sim/notifications.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/eventually.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::sim {
namespace {

namespace pc = pelk::common;
using pelk::testing::CallbackRecorder;

CallbackRecorder gAnswers;
constexpr LinkCallback OnAnswer = pelk::testing::Record<gAnswers>;

constexpr int32_t kSelfTrade = 23;

template <typename Message>
std::vector<uint8_t> Packed(const Message& m) {
    std::vector<uint8_t> out(2048);
    out.resize(static_cast<size_t>(std::max(0, m.Pack(out))));
    return out;
}

class OrderMatching : public ::testing::Test {
protected:
    void SetUp() override {
        gAnswers.Clear();
        Options o;
        o.seed = 7;
        o.root = root_;
        o.controlPort = false;
        sim_ = std::make_unique<Simulator>(o);
        std::string error;
        ASSERT_TRUE(sim_->Start(&error)) << error;
        session_ = sim_->CreateSession(gen::kDemoUser);
        ASSERT_TRUE(session_);
        ASSERT_EQ(link_.InitializeAppContext("127.0.0.1", static_cast<short>(sim_->ports().primary),
                                             "", 0, true, &ctx_, "/", OnAnswer, false),
                  0);
        feed_ = BroadcastFeedOf(*sim_);
        orders_ = EquityOrdersOf(*sim_);
        ASSERT_TRUE(feed_ && orders_);
    }
    void TearDown() override {
        link_.ShutdownAppContext(ctx_, 1);
        feed_->StopTicker();
    }

    // Sends a request of the dealer's session and gives its answer.
    std::vector<uint8_t> Ask(std::string_view code, const std::vector<uint8_t>& body,
                             std::string_view client, const std::shared_ptr<Session>& as = nullptr,
                             void* on = nullptr) {
        const Session& session = as ? *as : *session_;
        void* const ctx = on != nullptr ? on : ctx_;
        ReplyFields f;
        f.code = std::string(code);
        f.sessionContext = session.context;
        f.senderSubId = session.user;
        f.onBehalfOfSubId = std::string(client);
        std::vector<uint8_t> m = BuildMessage(f, body);
        const size_t before = gAnswers.All().size();
        EXPECT_EQ(
            link_.SendMessageA(ctx, 'N', 'N', m.data(), static_cast<short>(m.size()), OnAnswer), 0);
        EXPECT_TRUE(gAnswers.WaitCount(before + 1, 10000)) << code;
        const auto all = gAnswers.All();
        return all.size() > before ? all[before].bytes : std::vector<uint8_t>{};
    }
    // An equity order of the client: a limit order, or a market order at price 0.
    std::vector<uint8_t> Equity(const InstrumentState& s, std::string_view client, int32_t side,
                                int32_t quantity, int32_t price, int32_t positionKind = 1) {
        return Ask("EQORADRQ",
                   Packed(testing::EquityOrder(s, client, side, quantity, price, positionKind)),
                   client);
    }
    // The order numbered in an add's answer and what became of it.
    DayOrderRecord OrderOf(const std::vector<uint8_t>& answer) const {
        pc::TEquityOrderAddResponse r;
        int offset = 0;
        r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset);
        const std::string number(pc::TrimPad(r.GetPelkOrderID(), ' '));
        for (const DayOrderRecord& d : orders_->OrdersOfDay()) {
            if (d.orderNo == number) {
                return d;
            }
        }
        return {};
    }
    std::vector<DayTradeRecord> TradesOf(const std::string& orderNo) const {
        std::vector<DayTradeRecord> out;
        for (const DayTradeRecord& t : orders_->TradesOfDay()) {
            if (t.orderNo == orderNo) {
                out.push_back(t);
            }
        }
        return out;
    }
    // The summary of the IPO (7) or fund (9) order book of a client.
    std::vector<uint8_t> BookSummary(int32_t cif, std::string_view client) {
        fundbooks::TOrderLookupRequest q;
        q.SetIPOQueryType(fundbooks::kSummaryKind);
        q.SetUserCode(client);
        q.SetCIFCode(cif);
        q.SetDescriptionFlag('Y');
        std::vector<uint8_t> body(6144);
        body.resize(static_cast<size_t>(std::max(0, q.Pack(body))));
        return Ask("IPOQRYRQ", body, client);
    }
    // The equity position query's rows of the client's instrument, over every page: by kind
    // of position, the bought and the sold quantity of the day.
    std::map<int32_t, std::pair<int32_t, int32_t>> PositionsOf(const InstrumentState& s,
                                                               std::string_view client) {
        std::map<int32_t, std::pair<int32_t, int32_t>> out;
        for (int32_t after = 0;;) {
            pc::margins::TPositionQueryRequest q;
            q.m_ProductType = pc::margins::kFamilyEquity;
            q.m_LastMarketInstrumentNo = after;
            q.m_Segmenttype = 1;
            q.m_BoardID = 6;
            const auto answer = Ask("EQPOSIRQ", Packed(q), client);
            EXPECT_EQ(ReadI32(answer, hdr::kResponseCode), 0);
            pc::margins::TEQPositionQueryResponse r;
            int offset = 0;
            if (answer.size() < hdr::kSize ||
                r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset) < 0) {
                ADD_FAILURE() << "no position page";
                return out;
            }
            for (const auto& e : r.Entries()) {
                if (pc::TrimPad(pc::GetText(e.m_Symbol), ' ') == s.symbol) {
                    EXPECT_FALSE(out.contains(e.m_Segmenttype)) << "kind " << e.m_Segmenttype;
                    out[e.m_Segmenttype] = {e.m_BuyTradedQty, e.m_SellTradedQty};
                }
            }
            if (r.m_EndOfBlock == 'Y') {
                return out;
            }
            after = r.m_LastKeyMKINumber;
        }
    }
    // A conversion to delivery of the client's instrument on a side: the answer's response
    // code.
    int32_t Convert(const InstrumentState& s, std::string_view client, int32_t side,
                    int32_t quantity) {
        pc::TConvertToDelivery c;
        c.SetSymbol(s.symbol);
        c.SetProduct(2);
        c.SetCIFCode(0);
        c.SetExchangeId(s.exchange);
        c.SetOrderVerb(side);
        c.SetConvertQty(quantity);
        const auto answer = Ask("CTODACRQ", Packed(c), client);
        EXPECT_EQ(MessageCode(answer), "CTODACRP");
        return ReadI32(answer, hdr::kResponseCode);
    }

    // An instrument of the market by kind, as the broadcast holds it now.
    InstrumentState Pick(const std::function<bool(const InstrumentState&)>& kind) const {
        const auto found = feed_->States([&](const InstrumentState& s) {
            return !s.isIndex && !s.isIpo && !s.bids.empty() && !s.offers.empty() && kind(s);
        });
        EXPECT_FALSE(found.empty());
        return found.empty() ? InstrumentState{} : found.front();
    }
    // The instrument as the broadcast holds it now, read under the broadcast's lock.
    InstrumentState Now(const InstrumentState& s) const {
        const auto now = feed_->States([&](const InstrumentState& x) {
            return x.symbol == s.symbol && x.exchange == s.exchange;
        });
        return now.empty() ? InstrumentState{} : now.front();
    }
    static int32_t Quantity(const std::vector<DepthLevel>& side, int32_t price) {
        for (const DepthLevel& l : side) {
            if (l.price == price) {
                return l.quantity;
            }
        }
        return 0;
    }

    // An investor with more than two units of his first scheme, and that holding; an empty id
    // when none of the first twelve has one.
    std::pair<std::string, gen::FundUnits> FundHolder() const {
        for (int n = 1; n <= 12; ++n) {
            const std::string id = "INV" + std::to_string(10000 + n).substr(1);
            const auto a = AccountsOf(*sim_)->Account(id);
            if (a && !a->funds.empty() && a->funds[0].Total() > 20000) {
                return {id, a->funds[0]};
            }
        }
        return {};
    }

    std::filesystem::path root_;  // empty: the server keeps nothing
    std::unique_ptr<Simulator> sim_;
    std::shared_ptr<Session> session_;
    LinkCore link_;
    void* ctx_ = nullptr;
    std::shared_ptr<BroadcastFeed> feed_;
    std::shared_ptr<EquityOrders> orders_;
};

bool PlainEquity(const InstrumentState& s) {
    return s.product == 2 && s.exchange == 0 && s.board.empty();
}

// The client orders and the simulated market are one book, the broadcast's: a resting buy shows
// in its depth; a market sell of the same client trades at the broadcast's best bid, not against
// his buy below it; one that would reach his buy is refused whole; another client's sell meets a
// resting buy at the buy's price, and the broadcast's last price is that trade's.
TEST_F(OrderMatching, ClientOrdersAndTheMarketAreOneBookAndNoClientTradesWithItself) {
    const InstrumentState s = Pick(PlainEquity);
    const int32_t bid = s.bids.front().price;
    const int32_t below = bid - 2 * s.tick;
    const int32_t shown = Quantity(s.bids, below);

    const DayOrderRecord buy = OrderOf(Equity(s, "INV0001", 0, 5, below));
    EXPECT_EQ(buy.status, 0) << "it rests";
    EXPECT_EQ(Quantity(Now(s).bids, below), shown + 5) << "the broadcast's depth shows it";

    const DayOrderRecord sell = OrderOf(Equity(s, "INV0001", 1, 5, 0));
    const auto sold = TradesOf(sell.orderNo);
    ASSERT_EQ(sold.size(), 1u);
    EXPECT_EQ(sold[0].price, bid) << "the broadcast's best bid";
    EXPECT_TRUE(TradesOf(buy.orderNo).empty());

    int32_t ahead = 0;
    for (const DepthLevel& l : Now(s).bids) {
        ahead += l.price >= below ? l.quantity : 0;
    }
    const DayOrderRecord refused = OrderOf(Equity(s, "INV0001", 1, ahead - 5 + 1, 0));
    EXPECT_EQ(refused.status, 5) << "refused by the exchange";
    ASSERT_FALSE(refused.events.empty());
    EXPECT_EQ(refused.events.back().rejectCode, kSelfTrade);
    EXPECT_TRUE(TradesOf(refused.orderNo).empty());
    EXPECT_EQ(Quantity(Now(s).bids, below), shown + 5) << "his buy still rests";

    // Another client of the same dealer: a buy between the market's bid and offer is the best
    // bid; a market sell meets it there.
    const int32_t inside = Now(s).offers.front().price - s.tick;
    ASSERT_GT(inside, Now(s).bids.front().price);
    const DayOrderRecord best = OrderOf(Equity(s, "INV0005", 0, 4, inside));
    EXPECT_EQ(Now(s).bids.front().price, inside);
    const DayOrderRecord hit = OrderOf(Equity(s, "INV0001", 1, 3, 0));
    ASSERT_EQ(TradesOf(hit.orderNo).size(), 1u);
    EXPECT_EQ(TradesOf(hit.orderNo)[0].price, inside) << "at the resting buy's price";
    ASSERT_EQ(TradesOf(best.orderNo).size(), 1u);
    EXPECT_EQ(TradesOf(best.orderNo)[0].quantity, 3);
    EXPECT_EQ(orders_->OrderStatus(best.orderNo), 1);
    EXPECT_EQ(Now(s).lastPrice, inside);
    EXPECT_EQ(Quantity(Now(s).bids, inside), 1);
}

// The market's move reaches a resting order: the market's order meets it at its limit.
TEST_F(OrderMatching, AMarketMoveTradesARestingOrderAtItsLimit) {
    const InstrumentState s = Pick(PlainEquity);
    const int32_t limit = s.offers.front().price - s.tick;  // the best bid now
    const DayOrderRecord buy = OrderOf(Equity(s, "INV0003", 0, 5, limit));
    ASSERT_EQ(buy.status, 0);
    // The market trades three ticks lower: its offers come down through the buy.
    ASSERT_EQ(sim_->Command("inject trade " + s.symbol + " " + std::to_string(s.exchange) + " " +
                            std::to_string(limit - 3 * s.tick)),
              "ok");
    const auto fills = TradesOf(buy.orderNo);
    ASSERT_FALSE(fills.empty());
    for (const DayTradeRecord& t : fills) {
        EXPECT_EQ(t.price, limit);
    }
    EXPECT_EQ(orders_->OrderStatus(buy.orderNo), 2);
    EXPECT_EQ(Quantity(Now(s).bids, limit), 0) << "it rests no more";
}

// An option's premium follows its underlying, whatever the opening premium was: its band is
// taken around its premium now, so an order at the quote passes and one far from it asks for
// confirmation (-100). A future keeps the band of its previous close.
TEST_F(OrderMatching, AnOrderAtAnOptionsQuotePassesItsBandAndOneFarFromItIsAsked) {
    for (int k = 0; k < 3000; ++k) {
        feed_->SendPrices(20);  // a few minutes of the demo's market
    }
    const gen::Universe u = gen::BuildUniverse(7, gen::Size::Small, sim_->Date());
    const auto order = [&](const InstrumentState& s, int32_t price, int32_t lot) {
        pc::TFOOrderAddRequest q;
        q.SetClOrdID("Test");
        q.SetClientID("INV0004");
        q.SetSymbol(s.symbol);
        q.SetProduct(5);
        q.SetExDestination(0);
        q.SetCashMargin(1);
        q.SetOrderType(1);
        q.SetOrderVerb(0);
        q.SetPrice(price);
        q.SetOrderQty(lot);
        q.SetTimeInForce(0);
        q.SetPriceProtect('N');
        return ReadI32(Ask("DRORADRQ", Packed(q), "INV0004"), hdr::kResponseCode);
    };
    size_t options = 0;
    for (const gen::Instrument& i : u.instruments) {
        const bool option = i.instrumentClass == "OC" || i.instrumentClass == "OP";
        if (i.segment != gen::Segment::NseFo || (!option && i.instrumentClass != "FX") ||
            i.spreadBuyToken != 0) {
            continue;
        }
        InstrumentState s;
        s.symbol = std::to_string(i.token);
        s = Now(s);
        if (s.bids.empty()) {
            continue;
        }
        const int32_t bid = s.bids.front().price;
        options += option ? 1 : 0;
        EXPECT_EQ(order(s, bid, i.lotSize), 0) << i.contractName << " at its bid " << bid;
        EXPECT_EQ(order(s, bid * 3 + 100 * s.tick, i.lotSize), -100) << i.contractName;
        if (options > 80) {
            break;
        }
    }
    EXPECT_GT(options, 0u);
}

// "SquareOff All": the investor's open positions go back to zero by market orders of his placed
// by the server, whose trades the position query then counts; with nothing left open the next
// one is refused, and so is an investor the server does not know.
TEST_F(OrderMatching, SquareOffPlacesTheOffsettingOrdersAndTheyFlattenThePositions) {
    const auto books = BookQueriesOf(*sim_);
    ASSERT_TRUE(books);
    // Net over every day, as the position windows count them.
    const auto open = [&](const std::string& client) {
        std::map<std::pair<int32_t, int32_t>, int32_t> net;
        for (const gen::BookTrade& t : books->AllTrades()) {
            if (t.client == client && t.product == 2 && t.instrument != nullptr) {
                net[{t.instrument->token, t.positionKind}] +=
                    t.side == 0 ? t.quantity : -t.quantity;
            }
        }
        std::erase_if(net, [](const auto& p) { return p.second == 0; });
        return net;
    };
    const auto squareOff = [&](const std::string& client) {
        pc::TEquityOrderBulkDeleteRequest q;
        q.SetInvestorID(client);
        q.SetExDestination(5);
        q.SetProduct(2);
        q.SetCashMargin(3);
        q.SetOrderVerb(5);
        q.SetBulkDeleteAction(2);
        const auto answer = Ask("BULKDLRQ", Packed(q), client);
        EXPECT_EQ(MessageCode(answer), "BULKDLRP");
        return ReadI32(answer, hdr::kResponseCode);
    };
    const size_t positions = open("INV0001").size();
    ASSERT_GT(positions, 0u);
    EXPECT_EQ(squareOff("INV0001"), 0);
    size_t placed = 0;
    for (const DayOrderRecord& d : orders_->OrdersOfDay()) {
        if (d.clOrdId == "SquareOff") {
            EXPECT_EQ(d.client, "INV0001");
            EXPECT_EQ(d.orderType, 0) << "a market order";
            EXPECT_EQ(d.status, 2) << d.orderNo << " traded in full";
            ++placed;
        }
    }
    EXPECT_EQ(placed, positions);
    EXPECT_TRUE(open("INV0001").empty()) << "every position is flat";
    EXPECT_EQ(squareOff("INV0001"), 100) << "nothing left to square off";
    EXPECT_EQ(squareOff("ZZZ999"), 9);
}

// An instrument bought for delivery twice and for the day once is two rows of the equity
// position query, each with the quantity of its own kind of position.
TEST_F(OrderMatching, TheEquityPositionQueryHasARowPerInstrumentAndKindOfPosition) {
    const InstrumentState s = Pick(PlainEquity);
    const auto bought = [&] {
        std::map<int32_t, int32_t> out;
        for (const auto& [kind, p] : PositionsOf(s, "INV0001")) {
            out[kind] = p.first;
        }
        return out;
    };
    std::map<int32_t, int32_t> expected = bought();
    for (const auto& [quantity, kind] : {std::pair{5, 0}, {2, 0}, {2, 1}}) {
        const DayOrderRecord order = OrderOf(Equity(s, "INV0001", 0, quantity, 0, kind));
        ASSERT_EQ(order.status, 2) << "traded in full";
        expected[kind] += quantity;
    }
    EXPECT_EQ(bought(), expected);
}

// The derivative margin detail names each contract row's kind of position: a future bought
// intraday today is "ID" (1); one bought as carry-forward, and any held from earlier days, "CF"
// (0).
TEST_F(OrderMatching, DerivativeMarginRowsNameIntradayAndCarriedPositions) {
    namespace pm = pc::margins;
    const std::string client = "INV0004";
    const auto kinds = [&] {
        std::map<std::string, pm::TConsolidatedRec> out;  // by contract
        pm::TFOMarginDetailRequest q;
        q.m_Product = pm::kFamilyEquityDeriv;
        for (int page = 0; page < 100; ++page) {
            const auto answer = Ask("MRGNDQ", Packed(q), client);
            pm::TFNOMarginDetailResponse r;
            int offset = 0;
            if (ReadI32(answer, hdr::kResponseCode) != 0 ||
                r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset) < 0) {
                ADD_FAILURE() << "no margin detail";
                break;
            }
            for (const auto& section : r.Entries()) {
                for (const auto& row : section.Entries()) {
                    out[std::string(pc::GetText(row.m_ContractID))] = row;
                }
            }
            if (r.m_EndOfBlock != 'N') {
                break;
            }
            q.m_MKINumber = r.m_MKINumber;
        }
        return out;
    };
    const auto held = kinds();
    // Two futures the investor holds nothing of, bought at their offer.
    const gen::Universe u = gen::BuildUniverse(7, gen::Size::Small, sim_->Date());
    std::vector<std::pair<InstrumentState, int32_t>> bought;  // the future and its lot
    for (const gen::Instrument& i : u.instruments) {
        InstrumentState s;
        s.symbol = std::to_string(i.token);
        if (i.segment != gen::Segment::NseFo || i.instrumentClass != "FX" ||
            i.spreadBuyToken != 0 || held.contains(s.symbol)) {
            continue;
        }
        s = Now(s);
        if (!s.offers.empty() && bought.size() < 2) {
            bought.emplace_back(s, i.lotSize);
        }
    }
    ASSERT_EQ(bought.size(), 2u);
    const auto order = [&](const InstrumentState& s, int32_t side, int32_t lot, int32_t price,
                           int32_t positionKind) {
        pc::TFOOrderAddRequest q;
        q.SetClOrdID("Kind");
        q.SetClientID(client);
        q.SetSymbol(s.symbol);
        q.SetProduct(5);
        q.SetExDestination(0);
        q.SetCashMargin(positionKind);
        q.SetOrderType(1);
        q.SetOrderVerb(side);
        q.SetPrice(price);
        q.SetOrderQty(lot);
        q.SetTimeInForce(0);
        q.SetPriceProtect('N');
        return ReadI32(Ask("DRORADRQ", Packed(q), client), hdr::kResponseCode);
    };
    const InstrumentState& intraday = bought[0].first;
    const InstrumentState& carried = bought[1].first;
    ASSERT_EQ(order(intraday, 0, bought[0].second, intraday.offers.front().price, 1), 0);
    ASSERT_EQ(order(carried, 0, bought[1].second, carried.offers.front().price, 2), 0);
    // Open orders of the carried contract, away from the market: they count as outstanding.
    const int32_t bid = Now(carried).bids.front().price - 4 * carried.tick;
    const int32_t offer = Now(carried).offers.front().price + 4 * carried.tick;
    ASSERT_EQ(order(carried, 0, 2 * bought[1].second, bid, 2), 0);
    ASSERT_EQ(order(carried, 1, bought[1].second, offer, 2), 0);

    const auto now = kinds();
    ASSERT_TRUE(now.contains(intraday.symbol)) << "the intraday buy did not trade";
    ASSERT_TRUE(now.contains(carried.symbol)) << "the carry-forward buy did not trade";
    EXPECT_EQ(now.at(intraday.symbol).m_SegmentType, 1);
    EXPECT_EQ(now.at(carried.symbol).m_SegmentType, 0);
    for (const auto& [contract, row] : held) {
        EXPECT_EQ(now.at(contract).m_SegmentType, 0) << contract << " is held from earlier days";
    }
    const pm::TConsolidatedRec& open = now.at(carried.symbol);
    EXPECT_EQ(open.m_OutStandingBuyQty, 2 * bought[1].second);
    EXPECT_EQ(open.m_OutStandingBuyValue, static_cast<int64_t>(2 * bought[1].second) * bid);
    EXPECT_EQ(open.m_OutStandingSellQty, bought[1].second);
    EXPECT_EQ(open.m_OutStandingSellValue, static_cast<int64_t>(bought[1].second) * offer);
    EXPECT_EQ(now.at(intraday.symbol).m_OutStandingBuyQty, 0);
    EXPECT_EQ(now.at(intraday.symbol).m_OutStandingSellQty, 0);
}

// The equity margin detail counts the investor's open orders: a buy and a sell resting on an
// instrument he holds nothing of give it a row with its pending columns, the sell beyond what he
// holds pending as short-selling; a buy resting on one he holds adds to that row's.
TEST_F(OrderMatching, TheEquityMarginDetailCountsTheInvestorsOpenOrders) {
    namespace pm = pc::margins;
    const std::string client = "INV0004";
    const auto equityRows = [&] {
        std::map<std::string, pm::TEquitiesMarginDetailEntries> out;  // by instrument
        pm::TMarginLookupDetailRequest q;
        q.m_MarginType = pm::kMarginTypeEquity;
        q.m_LastMarginType = pm::kMarginTypeEquity;
        q.m_TradeType = 0;
        q.m_Product = pm::kFamilyEquity;
        for (int page = 0; page < 100; ++page) {
            const auto answer = Ask("MRGNDQ", Packed(q), client);
            pm::TMarginLookupDetailResponse r;
            int offset = 0;
            if (ReadI32(answer, hdr::kResponseCode) != 0 ||
                r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset) < 0) {
                ADD_FAILURE() << "no equity margin detail";
                break;
            }
            for (const auto& section : r.Entries()) {
                for (const auto& row : section.MarginEntries()) {
                    out[std::string(pc::TrimPad(pc::GetText(row.m_Symbol), ' '))] = row;
                }
            }
            if (r.m_EndOfBlock != 'N') {
                break;
            }
            q.m_LastMarketInstrumentNo = r.m_LastMKINumber;
            q.m_LastMarginType = r.m_LastMarginType;
        }
        return out;
    };
    const auto heldEquity = equityRows();
    const InstrumentState share = Pick([&](const InstrumentState& s) {
        return PlainEquity(s) && !heldEquity.contains(s.symbol) && s.bids.size() > 0 &&
               s.offers.size() > 0;
    });
    const int32_t below = share.bids.front().price - 4 * share.tick;
    const int32_t above = share.offers.front().price + 4 * share.tick;
    ASSERT_EQ(OrderOf(Equity(share, client, 0, 12, below)).status, gen::kStatusPending);
    ASSERT_EQ(OrderOf(Equity(share, client, 1, 7, above)).status, gen::kStatusPending);
    // And one on an instrument he holds.
    ASSERT_FALSE(heldEquity.empty());
    const std::string heldSymbol = heldEquity.begin()->first;
    const InstrumentState held =
        Pick([&](const InstrumentState& s) { return s.symbol == heldSymbol && !s.bids.empty(); });
    const int32_t heldBelow = held.bids.front().price - 4 * held.tick;
    ASSERT_EQ(OrderOf(Equity(held, client, 0, 3, heldBelow)).status, gen::kStatusPending);

    const auto equity = equityRows();
    ASSERT_TRUE(equity.contains(share.symbol)) << "the instrument of the open orders is missing";
    const pm::TEquitiesMarginDetailEntries& e = equity.at(share.symbol);
    EXPECT_EQ(e.m_BuyTradedQty, 0);
    EXPECT_EQ(e.m_BuyOrderQty, 12);
    EXPECT_EQ(e.m_BuyOrderValue, int64_t{12} * below);
    EXPECT_EQ(e.m_SellOrderQty, 7);
    EXPECT_EQ(e.m_SellOrderValue, int64_t{7} * above);
    EXPECT_EQ(e.m_ShortSellOrderQty, 7) << "he holds none of it";
    EXPECT_EQ(equity.at(heldSymbol).m_BuyOrderQty, heldEquity.at(heldSymbol).m_BuyOrderQty + 3);
}

// A bulk delete with a blank investor cancels the open orders of every investor of the dealer,
// of the product asked only.
TEST_F(OrderMatching, ABulkDeleteOfABlankInvestorCancelsEveryInvestorsOrders) {
    const InstrumentState s = Pick(PlainEquity);
    const int32_t below = s.bids.back().price - 10 * s.tick;
    std::vector<std::string> resting;
    for (const char* client : {"INV0001", "INV0003", "INV0004"}) {
        const DayOrderRecord d = OrderOf(Equity(s, client, 0, 5, below));
        ASSERT_EQ(d.status, gen::kStatusPending) << client;
        resting.push_back(d.orderNo);
    }
    pc::TEquityOrderBulkDeleteRequest q;
    q.SetInvestorID(" ");
    q.SetExDestination(5);
    q.SetProduct(2);
    q.SetCashMargin(3);
    q.SetOrderVerb(5);
    const auto answer = Ask("BULKDLRQ", Packed(q), " ");
    EXPECT_EQ(MessageCode(answer), "BULKDLRP");
    EXPECT_EQ(ReadI32(answer, hdr::kResponseCode), 0);
    for (const std::string& number : resting) {
        EXPECT_EQ(orders_->OrderStatus(number), gen::kStatusCanceled) << number;
    }
}

// The notices each session was sent so far, by session number.
std::map<int, int> NoticesBySession(const Simulator& sim) {
    std::map<int, int> out;
    std::istringstream lines(NotificationsOf(sim)->StateDump());
    std::string word;
    int session = 0;
    int replies = 0;
    while (lines >> word) {
        if (word == "session" && lines >> session >> word >> replies && word == "replies") {
            out[session] = replies;
        }
    }
    return out;
}

// The dealer logs off and on while his orders rest: a fill of one and the cancellations of a
// blank investor's bulk delete reach the session he holds now, not the one that placed them
// (nor another user's). With no session of his, nobody is told: his next log-on's download is.
TEST_F(OrderMatching, AnOrdersNewsReachesTheSessionItsUserHoldsNow) {
    feed_->StopTicker();  // the market moves only as the test says, so nothing else trades
    const InstrumentState s = Pick(PlainEquity);
    const int32_t limit = s.offers.front().price - s.tick;  // the best bid now
    const int32_t below = s.bids.back().price - 10 * s.tick;
    const DayOrderRecord filled = OrderOf(Equity(s, "INV0003", 0, 5, limit));
    ASSERT_EQ(filled.status, gen::kStatusPending);
    std::vector<std::string> resting;
    for (const char* client : {"INV0001", "INV0004"}) {
        resting.push_back(OrderOf(Equity(s, client, 0, 5, below)).orderNo);
        ASSERT_EQ(orders_->OrderStatus(resting.back()), gen::kStatusPending) << client;
    }
    const int placedIn = session_->number;
    sim_->EndSession(session_);
    const auto later = sim_->CreateSession(session_->user);
    const auto other = sim_->CreateSession("RIXDLR01");
    ASSERT_TRUE(later && other);
    const std::map<int, int> before = NoticesBySession(*sim_);

    ASSERT_EQ(sim_->Command("inject trade " + s.symbol + " " + std::to_string(s.exchange) + " " +
                            std::to_string(limit - 3 * s.tick)),
              "ok");
    ASSERT_EQ(orders_->OrderStatus(filled.orderNo), gen::kStatusFullyExecuted);
    // Each of its fills is told to the dealer's new session.
    const int fills = static_cast<int>(TradesOf(filled.orderNo).size());
    std::map<int, int> now;
    EXPECT_TRUE(pelk::testing::Eventually([&] {
        now = NoticesBySession(*sim_);
        return now[later->number] == fills;
    })) << now[later->number]
        << " notices of " << fills << " fills";
    EXPECT_EQ(now[other->number], 0) << "another user was told";
    EXPECT_EQ(now[placedIn], before.at(placedIn)) << "the ended session was told";

    pc::TEquityOrderBulkDeleteRequest q;
    q.SetInvestorID(" ");
    q.SetExDestination(5);
    q.SetProduct(2);
    q.SetCashMargin(3);
    q.SetOrderVerb(5);
    // Every notice of the fills has come before the cancellations' are counted: one that came
    // late (a slow machine) would be counted as a cancellation's.
    int toldBefore = now[later->number];
    for (int quiet = 0; quiet < 10;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const int told = NoticesBySession(*sim_)[later->number];
        quiet = told == toldBefore ? quiet + 1 : 0;
        toldBefore = told;
    }
    const auto answer = Ask("BULKDLRQ", Packed(q), " ", later);
    EXPECT_EQ(ReadI32(answer, hdr::kResponseCode), 0);
    for (const std::string& number : resting) {
        EXPECT_EQ(orders_->OrderStatus(number), gen::kStatusCanceled) << number;
    }
    // The notices follow the answer.
    EXPECT_TRUE(pelk::testing::Eventually([&] {
        now = NoticesBySession(*sim_);
        return now[later->number] - toldBefore == static_cast<int>(resting.size());
    })) << "each cancellation is told: "
        << now[later->number] - toldBefore;
    EXPECT_EQ(now[other->number], 0);

    // Logged off: a fill is told to nobody.
    const DayOrderRecord unseen = OrderOf(
        Ask("EQORADRQ", Packed(testing::EquityOrder(s, "INV0003", 0, 5, below)), "INV0003", later));
    ASSERT_EQ(unseen.status, gen::kStatusPending);
    const int confirmed = now[later->number] + 1;  // the exchange's confirmation follows
    EXPECT_TRUE(pelk::testing::Eventually([&] {
        now = NoticesBySession(*sim_);
        return now[later->number] == confirmed;
    }));
    sim_->EndSession(later);
    ASSERT_EQ(sim_->Command("inject trade " + s.symbol + " " + std::to_string(s.exchange) + " " +
                            std::to_string(below - 3 * s.tick)),
              "ok");
    EXPECT_EQ(orders_->OrderStatus(unseen.orderNo), gen::kStatusFullyExecuted);
    EXPECT_EQ(NoticesBySession(*sim_), now);
}

// An investor logged on as the account of a dealer's order is told of it as the dealer is, in
// every family on the engine: its confirmation, its cancellation and its fill, and a spread's
// cancellation. His book holds it from his log-on's download and would keep it pending otherwise.
TEST_F(OrderMatching, TheAccountsInvestorHearsOfADealersOrderForHimInEveryFamily) {
    feed_->StopTicker();
    const auto is = [](int32_t product, int32_t exchange) {
        return [=](const InstrumentState& s) {
            return s.product == product && s.exchange == exchange && s.board.empty();
        };
    };
    const auto derivative = [](std::string_view client, const std::string& symbol, int32_t product,
                               int32_t exchange, int32_t price, int32_t quantity) {
        pc::TFOOrderAddRequest d;
        d.SetClOrdID("Acct");
        d.SetClientID(client);
        d.SetSymbol(symbol);
        d.SetProduct(product);
        d.SetExDestination(exchange);
        d.SetOrderType(1);
        d.SetOrderVerb(0);
        d.SetPrice(price);
        d.SetOrderQty(quantity);
        return Packed(d);
    };
    struct Case {
        const char* client;
        const char* code;  // the add's request; empty: an equity order
        std::function<bool(const InstrumentState&)> kind;
    };
    const std::vector<Case> cases = {
        {"INV0001", "", PlainEquity},
        {"INV0001", "DRORADRQ", is(5, 0)},
        {"INV0011", "CUORADRQ", is(1, 0)},
        {"INV0013", "CMORADRQ", is(9, 4)},
    };
    const auto newOrder = [&](const std::set<std::string>& before) {
        for (const DayOrderRecord& d : orders_->OrdersOfDay()) {
            if (!before.contains(d.orderNo)) {
                return d;
            }
        }
        return DayOrderRecord{};
    };
    // Whether the session is sent more notices than told, which then holds its count.
    const auto toldSince = [&](const Session& session, int& told) {
        int now = told;
        const bool more = pelk::testing::Eventually([&] {
            now = NoticesBySession(*sim_)[session.number];
            return now > told;
        });
        told = now;
        return more;
    };
    const auto numbers = [&] {
        std::set<std::string> out;
        for (const DayOrderRecord& d : orders_->OrdersOfDay()) {
            out.insert(d.orderNo);
        }
        return out;
    };
    for (const Case& c : cases) {
        const auto investor = sim_->CreateSession(c.client);
        ASSERT_TRUE(investor) << c.client;
        const InstrumentState s = Pick(c.kind);
        const int32_t below = s.bids.back().price - 10 * s.tick;
        const auto place = [&] {
            const std::set<std::string> before = numbers();
            if (std::string_view(c.code).empty()) {
                Equity(s, c.client, 0, 1, below);
            } else {
                Ask(c.code, derivative(c.client, s.symbol, s.product, s.exchange, below, 1),
                    c.client);
            }
            return newOrder(before);
        };
        int told = NoticesBySession(*sim_)[investor->number];
        const auto toldMore = [&](const char* what) {
            EXPECT_TRUE(toldSince(*investor, told))
                << c.client << " " << c.code << ": " << what << " was not told to the investor";
        };

        const DayOrderRecord cancelled = place();
        ASSERT_EQ(cancelled.status, gen::kStatusPending) << c.client << " " << c.code;
        toldMore("the confirmation");
        const bool equity = std::string_view(c.code).empty();
        const std::string cancelCode =
            equity ? "EQORCARQ" : std::string(c.code).replace(4, 2, "CA");
        std::vector<uint8_t> cancel;
        if (equity) {
            pc::TEquityOrderCancelRequest q;
            q.SetPelkOrderID(cancelled.orderNo);
            q.SetClientID(c.client);
            cancel = Packed(q);
        } else {
            pc::TFOOrderCancelRequest q;
            q.SetPelkOrderID(cancelled.orderNo);
            q.SetClientID(c.client);
            q.SetSymbol(s.symbol);
            q.SetProduct(s.product);
            cancel = Packed(q);
        }
        Ask(cancelCode, cancel, c.client);
        ASSERT_EQ(orders_->OrderStatus(cancelled.orderNo), gen::kStatusCanceled)
            << c.client << " " << c.code;
        toldMore("the cancellation");

        const DayOrderRecord traded = place();
        ASSERT_EQ(traded.status, gen::kStatusPending) << c.client << " " << c.code;
        toldMore("the confirmation");
        ASSERT_EQ(sim_->Command("inject trade " + s.symbol + " " + std::to_string(s.exchange) +
                                " " + std::to_string(below - 3 * s.tick)),
                  "ok");
        ASSERT_EQ(orders_->OrderStatus(traded.orderNo), gen::kStatusFullyExecuted);
        toldMore("the fill");
        sim_->EndSession(investor);
    }

    // A spread of his on a contract of the day's spreads, and its cancellation.
    const std::vector<DayOrderRecord> day = orders_->OrdersOfDay();
    const auto onContract = std::find_if(day.begin(), day.end(), [](const DayOrderRecord& d) {
        return d.spread && d.product == 5 && d.instrument != nullptr;
    });
    ASSERT_NE(onContract, day.end());
    const auto investor = sim_->CreateSession("INV0001");
    ASSERT_TRUE(investor);
    int told = NoticesBySession(*sim_)[investor->number];
    const auto toldMore = [&](const char* what) {
        EXPECT_TRUE(toldSince(*investor, told))
            << "the spread's " << what << " was not told to the investor";
    };
    const std::set<std::string> before = numbers();
    const std::vector<uint8_t> add =
        derivative("INV0001", onContract->unique, 5, 0, onContract->price, onContract->quantity);
    ASSERT_EQ(MessageCode(Ask("DRSPADRQ", add, "INV0001")), "DRSPADRP");
    const DayOrderRecord spread = newOrder(before);
    ASSERT_EQ(spread.status, gen::kStatusPending);
    toldMore("confirmation");
    pc::TFOOrderCancelRequest q;
    q.SetPelkOrderID(spread.orderNo);
    q.SetClientID("INV0001");
    q.SetSymbol(onContract->unique);
    q.SetProduct(5);
    ASSERT_EQ(MessageCode(Ask("DRSPCARQ", Packed(q), "INV0001")), "DRSPCARP");
    toldMore("cancellation");
}

// The exchange hands an open order back: it leaves the book with nothing left, the order query
// of returned orders lists it with status 13, and neither a traded nor an unknown order can be
// returned.
TEST_F(OrderMatching, AReturnedOrderLeavesTheBookAndIsListedAsReturned) {
    feed_->StopTicker();
    const InstrumentState s = Pick(PlainEquity);
    const int32_t limit = s.offers.front().price - s.tick;
    const DayOrderRecord buy = OrderOf(Equity(s, "INV0003", 0, 5, limit));
    ASSERT_EQ(buy.status, gen::kStatusPending);
    const int32_t restingBefore = Quantity(Now(s).bids, limit);
    ASSERT_EQ(sim_->Command("inject returned " + buy.orderNo), "ok");
    EXPECT_EQ(orders_->OrderStatus(buy.orderNo), gen::kStatusReturned);
    EXPECT_EQ(Quantity(Now(s).bids, limit), restingBefore - 5) << "it rests no more";
    EXPECT_EQ(sim_->Command("inject returned " + buy.orderNo).rfind("error: ", 0), 0u);
    EXPECT_EQ(sim_->Command("inject returned 999").rfind("error: ", 0), 0u);
    EXPECT_EQ(sim_->Command("inject returned").rfind("error: usage", 0), 0u);

    pc::TOrderLookupRequest q;
    q.m_Product = 2;
    q.m_OrderQryStatus = 5;  // the returned orders
    q.m_ExDestination = s.exchange;
    q.m_CashMargin = 3;
    q.m_BoardID = pc::BoardIdFromCode("AL");  // every board
    q.m_CIFCode = 0;
    q.m_Date = 0;
    q.m_Time = 0;
    const auto answer = Ask("ORBQRYRQ", Packed(q), "INV0003");
    ASSERT_EQ(ReadI32(answer, hdr::kResponseCode), 0);
    pc::TOrderLookupResponse r;
    int offset = 0;
    ASSERT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
    std::vector<std::string> listed;
    for (const pc::TOrderRec& row : r.Entries()) {
        listed.emplace_back(pc::TrimPad(row.m_OrderID, ' '));
        EXPECT_EQ(row.m_OrderQryStatus, gen::kStatusReturned);
        EXPECT_EQ(row.m_RemainQty, 0);
    }
    EXPECT_NE(std::find(listed.begin(), listed.end(), buy.orderNo), listed.end());
}

// The IPO order book asked with a blank client id: all of the dealer's clients.
TEST_F(OrderMatching, TheIpoBookOfABlankClientIsEveryClientsBook) {
    const auto ask = [&](std::string_view client) {
        return ReadI32(BookSummary(7, client), hdr::kResponseCode);
    };
    EXPECT_EQ(ask(""), 0);
    EXPECT_EQ(ask("ZZZ999"), 9);
}

// A spread order an investor's spread book lists as pending cancels like any order: the cancel's
// answer, and the book lists it cancelled.
TEST_F(OrderMatching, AListedPendingSpreadCancels) {
    const auto books = BookQueriesOf(*sim_);
    const std::vector<gen::BookSpreadOrder> spreads = books->Books().spreads;
    const auto pending = std::find_if(spreads.begin(), spreads.end(), [](const auto& s) {
        return s.status == gen::kStatusPending;
    });
    ASSERT_NE(pending, spreads.end());
    pc::TFOOrderCancelRequest q;
    q.SetPelkOrderID(pending->orderNo);
    q.SetClientID(pending->client);
    q.SetSymbol(pending->nearLeg->symbol + "-SPD");
    q.SetProduct(5);
    const auto answer = Ask("DRSPCARQ", Packed(q), pending->client);
    EXPECT_EQ(MessageCode(answer), "DRSPCARP");
    EXPECT_EQ(orders_->OrderStatus(pending->orderNo), 3);
    EXPECT_EQ(MessageCode(Ask("DRSPCARQ", Packed(q), pending->client)), "DRSPRJRP")
        << "cancelled once";
}

// The investor's spread query lists every spread of his that the dealer's books hold: those of
// his spread book, the day's on their spread contracts and one his session placed; his order
// query lists none of them, and one of the day's changes as the spread it is.
TEST_F(OrderMatching, AnInvestorsSpreadsAreListedAsSpreadsAndChangedAsSpreads) {
    const std::string client = "INV0001";
    const auto query = [&](bool spreads) {
        std::vector<std::string> numbers;
        pc::TOrderLookupRequest q;
        q.m_Product = 5;
        q.m_CIFCode = spreads ? 10 : 1;  // "SP": the spread orders
        q.m_OrderQryStatus = 3;          // every status
        q.m_ExDestination = 0;
        q.m_CashMargin = 0;
        q.m_BoardID = 0;
        for (bool more = true; more;) {
            const auto answer = Ask("ORBQRYRQ", Packed(q), client);
            EXPECT_EQ(ReadI32(answer, hdr::kResponseCode), 0);
            const auto body = pc::ConstBytes(answer).subspan(hdr::kSize);
            int offset = 0;
            more = false;
            if (spreads) {
                pc::TSpreadOrderResponse r;
                EXPECT_EQ(MessageCode(answer), "SPORQYRP");
                r.Unpack(body, &offset);
                for (const pc::TSpreadorderrec& row : r.Entries()) {
                    numbers.emplace_back(pc::TrimPad(row.m_OrderID, ' '));
                    EXPECT_NE(std::string_view(row.m_ContractId).find("-SPD"), std::string::npos);
                    q.m_Date = row.m_PelkLmDate;
                    q.m_Time = row.m_PelkLmTime;
                }
                more = r.m_EndOfDld == 'N';
            } else {
                pc::TOrderLookupResponse r;
                r.Unpack(body, &offset);
                for (const pc::TOrderRec& row : r.Entries()) {
                    numbers.emplace_back(pc::TrimPad(row.m_OrderID, ' '));
                    q.m_Date = row.m_LastModifiedDate;
                    q.m_Time = row.m_LastModifiedTime;
                }
                more = r.m_EndOfDld == 'N';
            }
        }
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };

    // A spread of his session, on a contract of the day's spreads.
    std::vector<DayOrderRecord> day = orders_->OrdersOfDay();
    const auto onContract = std::find_if(day.begin(), day.end(), [](const DayOrderRecord& d) {
        return d.spread && d.product == 5 && d.instrument != nullptr;
    });
    ASSERT_NE(onContract, day.end());
    pc::TFOOrderAddRequest add;
    add.SetClientID(client);
    add.SetSymbol(onContract->unique);
    add.SetProduct(5);
    add.SetOrderType(1);
    add.SetOrderVerb(0);
    add.SetPrice(onContract->price);
    add.SetOrderQty(onContract->quantity);
    ASSERT_EQ(MessageCode(Ask("DRSPADRQ", Packed(add), client)), "DRSPADRP");

    std::vector<std::string> expected;
    std::string pendingDay;
    day = orders_->OrdersOfDay();
    for (const DayOrderRecord& d : day) {
        if (d.spread && d.client == client) {
            expected.push_back(d.orderNo);
            if (pendingDay.empty() && d.status == gen::kStatusPending && d.product == 5 &&
                d.clOrdId.rfind("SP", 0) != 0) {
                pendingDay = d.orderNo;
            }
        }
    }
    for (const gen::BookSpreadOrder& s : BookQueriesOf(*sim_)->Books().spreads) {
        if (s.client == client &&
            std::find(expected.begin(), expected.end(), s.orderNo) == expected.end()) {
            expected.push_back(s.orderNo);
        }
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_GE(expected.size(), 2u);
    EXPECT_EQ(query(true), expected);
    for (const std::string& number : query(false)) {
        EXPECT_EQ(std::find(expected.begin(), expected.end(), number), expected.end())
            << number << " is a spread";
    }

    // The day's pending spread of his, changed as a spread.
    ASSERT_FALSE(pendingDay.empty());
    const auto pending = std::find_if(
        day.begin(), day.end(), [&](const DayOrderRecord& d) { return d.orderNo == pendingDay; });
    pc::TFOOrderModRequest modify;
    modify.SetPelkOrderID(pending->orderNo);
    modify.SetClientID(client);
    modify.SetSymbol(pending->unique);
    modify.SetProduct(5);
    modify.SetOrderType(1);
    modify.SetOrderVerb(pending->side);
    modify.SetPrice(pending->price);
    modify.SetOrderQty(pending->quantity * 2);
    EXPECT_EQ(MessageCode(Ask("DRSPMORQ", Packed(modify), client)), "DRSPMORP");
}

// The order and trade queries name one board per reply, the board of its rows' instruments: an
// odd-lot order and its trade come in a reply of the odd-lot board, the normal board's rows in
// replies of their own.
TEST_F(OrderMatching, TheOrderAndTradeQueriesNameTheBoardOfTheirRows) {
    const std::string client = "INV0012";
    const InstrumentState oddLot = Pick([](const InstrumentState& x) { return x.board == "OD"; });
    pc::match::TEquityOrderAddRequest buy;
    buy.SetClOrdID("Test");
    buy.SetClientID(client);
    buy.SetSymbol(oddLot.symbol);
    buy.SetProduct(2);
    buy.SetExDestination(oddLot.exchange);
    buy.SetCashMargin(1);
    buy.SetOrderType(1);
    buy.SetOrderVerb(0);
    buy.SetPrice(oddLot.offers.front().price);
    buy.SetOrderQty(1);
    buy.SetTimeInForce(0);
    ASSERT_EQ(MessageCode(Ask("PMORADRQ", Packed(buy), client)), "PMORADRP");
    const InstrumentState normal = Pick(PlainEquity);
    ASSERT_EQ(MessageCode(Equity(normal, client, 0, 1, normal.offers.front().price)), "EQORADRP");
    std::map<std::string, std::string> boardOf;  // order number -> its instrument's board
    ASSERT_TRUE(pelk::testing::Eventually([&] {
        boardOf.clear();
        for (const DayOrderRecord& d : orders_->OrdersOfDay()) {
            if (d.client == client && d.instrument != nullptr) {
                boardOf[d.orderNo] = d.instrument->board;
            }
        }
        size_t traded = 0;
        for (const DayTradeRecord& t : orders_->TradesOfDay()) {
            traded += t.client == client && boardOf.count(t.orderNo) > 0 ? 1 : 0;
        }
        return traded >= 2;
    })) << "both orders trade";
    for (const gen::BookOrder& o : BookQueriesOf(*sim_)->Books().orders) {
        if (o.client == client && o.instrument != nullptr) {
            boardOf.emplace(o.orderNo, o.instrument->board);
        }
    }
    // Every reply of a query over both exchanges: each names its rows' board.
    const auto boardsOf = [&](std::string_view code, auto request, auto response,
                              int32_t asked = 6) {
        std::set<int32_t> boards;
        for (const int32_t exchange : {normal.exchange, oddLot.exchange}) {
            request.m_Product = 2;
            request.m_CIFCode = 0;
            request.m_ExDestination = exchange;
            request.m_CashMargin = 3;
            request.m_BoardID = asked;
            request.m_Date = 0;
            request.m_Time = 0;
            for (bool more = true; more;) {
                const auto answer = Ask(code, Packed(request), client);
                typename decltype(response)::type r;
                int offset = 0;
                EXPECT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
                boards.insert(r.m_BoardID);
                for (const auto& row : r.Entries()) {
                    const std::string n(pc::TrimPad(row.m_OrderID, ' '));
                    const std::string board = boardOf.count(n) > 0 ? boardOf[n] : "?";
                    EXPECT_EQ(r.m_BoardID, pc::BoardIdFromCode(board.empty() ? "NR" : board))
                        << code << ": order " << n << " of board " << board;
                    request.m_Date = row.m_LastModifiedDate;
                    request.m_Time = row.m_LastModifiedTime;
                }
                more = r.m_EndOfDld == 'N';
            }
        }
        return boards;
    };
    pc::TOrderLookupRequest orders;
    orders.m_OrderQryStatus = 3;  // every status
    const int32_t odd = pc::BoardIdFromCode("OD");
    const std::set<int32_t> orderBoards =
        boardsOf("ORBQRYRQ", orders, std::type_identity<pc::TOrderLookupResponse>());
    EXPECT_TRUE(orderBoards.count(odd) == 1 && orderBoards.count(0) == 1);
    const std::set<int32_t> tradeBoards = boardsOf("TRDQRYRQ", pc::TTradeLookupRequest(),
                                                   std::type_identity<pc::TTradeLookupResponse>());
    EXPECT_TRUE(tradeBoards.count(odd) == 1 && tradeBoards.count(0) == 1);

    // A query of one board lists that board's rows alone.
    for (const int32_t board : {odd, 0}) {
        SCOPED_TRACE(board);
        EXPECT_EQ(
            boardsOf("ORBQRYRQ", orders, std::type_identity<pc::TOrderLookupResponse>(), board),
            std::set<int32_t>{board});
        EXPECT_EQ(boardsOf("TRDQRYRQ", pc::TTradeLookupRequest(),
                           std::type_identity<pc::TTradeLookupResponse>(), board),
                  std::set<int32_t>{board});
    }
}

// Orders of every family for an investor the server does not know are refused as such.
TEST_F(OrderMatching, OrdersForAnUnknownInvestorAreRefused) {
    const InstrumentState s = Pick(PlainEquity);
    const auto answer = Equity(s, "ZZZ999", 0, 5, s.bids.front().price);
    EXPECT_EQ(MessageCode(answer), "EQORARNO");
    pc::TEquityOrderAddRejectResponse r;
    int offset = 0;
    r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset);
    EXPECT_EQ(r.m_RejectCode, 9);
    EXPECT_EQ(r.m_RejectBy, 'I');

    const InstrumentState future = Pick([](const InstrumentState& f) { return f.product == 5; });
    pc::TFOOrderAddRequest d;
    d.SetClientID("ZZZ999");
    d.SetSymbol(future.symbol);
    d.SetProduct(5);
    d.SetOrderType(1);
    d.SetOrderVerb(0);
    d.SetPrice(future.bids.front().price);
    d.SetOrderQty(1);
    const auto refused = Ask("DRORADRQ", Packed(d), "ZZZ999");
    EXPECT_EQ(MessageCode(refused), "DRORARNO");
    pc::TFOBulkDeleteRequest bulk;
    bulk.SetInvestorID("ZZZ999");
    EXPECT_EQ(ReadI32(Ask("DRBULKDL", Packed(bulk), "ZZZ999"), hdr::kResponseCode), 9);
    EXPECT_TRUE(orders_->StateDump().find("ZZZ999") == std::string::npos) << "nothing filed";
}

// A client trades only in the segments he holds: an investor with a log-on of his own holds
// those of his log-on, a client of the investor file without one holds every segment. An order
// for another segment is refused by the server (code 20) and filed nowhere.
TEST_F(OrderMatching, AnOrderOutsideTheClientsSegmentsIsRefused) {
    const auto is = [](int32_t product, int32_t exchange) {
        return [=](const InstrumentState& s) {
            return s.product == product && s.exchange == exchange && s.board.empty();
        };
    };
    struct Case {
        const char* client;
        const char* code;  // the add's request
        std::function<bool(const InstrumentState&)> kind;
        const char* answer;
        int32_t refusal;  // 0: taken
    };
    const std::vector<Case> cases = {
        {"INV0001", "CUORADRQ", is(1, 0), "CUORREJ", 20},
        {"INV0001", "CMORADRQ", is(9, 4), "DRORARNO", 20},
        {"INV0011", "CUORADRQ", is(1, 0), "CUORADRP", 0},
        {"INV0011", "CMORADRQ", is(9, 4), "DRORARNO", 20},
        {"INV0011", "DRORADRQ", is(5, 0), "DRORARNO", 20},
        {"INV0013", "CMORADRQ", is(9, 4), "CMORADRP", 0},
        {"INV0013", "CUORADRQ", is(1, 0), "CUORREJ", 20},
        {"INV0003", "CUORADRQ", is(1, 0), "CUORADRP", 0},
    };
    for (const Case& c : cases) {
        const InstrumentState s = Pick(c.kind);
        pc::TFOOrderAddRequest d;
        d.SetClOrdID("Seg");
        d.SetClientID(c.client);
        d.SetSymbol(s.symbol);
        d.SetProduct(s.product);
        d.SetExDestination(s.exchange);
        d.SetOrderType(1);
        d.SetOrderVerb(0);
        d.SetPrice(s.bids.front().price);
        d.SetOrderQty(1);
        const size_t filed = orders_->OrdersOfDay().size();
        const auto answer = Ask(c.code, Packed(d), c.client);
        EXPECT_EQ(MessageCode(answer), c.answer) << c.client << " " << c.code;
        if (c.refusal != 0) {
            pc::TFOOrderAddRejectResponse r;
            int offset = 0;
            r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset);
            EXPECT_EQ(r.m_RejectCode, c.refusal) << c.client << " " << c.code;
            EXPECT_EQ(orders_->OrdersOfDay().size(), filed) << c.client << " " << c.code;
        } else {
            EXPECT_EQ(orders_->OrdersOfDay().size(), filed + 1) << c.client << " " << c.code;
        }
    }
}

// The day the server starts with holds no order the server would refuse its client: each seeded
// order, spreads included, is of a segment its client holds (an investor of currencies only has
// no stock future), on its own instrument's exchange; each trade is of such an order.
TEST_F(OrderMatching, EverySeededOrderIsOfASegmentItsClientHoldsOnItsOwnExchange) {
    const auto holds = [](const std::string& client, const gen::Instrument& i) {
        return (gen::ClientProductMap(client) & gen::ProductBitOf(i.segment)) != 0;
    };
    std::map<std::string, const gen::Instrument*> seeded;
    std::set<std::string> clients;
    for (const DayOrderRecord& d : orders_->OrdersOfDay()) {
        ASSERT_NE(d.instrument, nullptr) << d.orderNo;
        EXPECT_TRUE(holds(d.client, *d.instrument))
            << d.orderNo << " of " << d.client << " on " << d.instrument->symbol;
        EXPECT_EQ(d.exchange, pc::ExDestinationFromCode3(d.instrument->exchange)) << d.orderNo;
        seeded.emplace(d.orderNo, d.instrument);
        clients.insert(d.client);
    }
    EXPECT_TRUE(clients.contains("INV0001")) << "the investor of stocks keeps a seeded day";
    for (const DayTradeRecord& t : orders_->TradesOfDay()) {
        const auto order = seeded.find(t.orderNo);
        ASSERT_NE(order, seeded.end()) << t.tradeNo;
        EXPECT_TRUE(holds(t.client, *order->second)) << t.tradeNo << " of " << t.client;
    }
}

// The stock statement: each holding by its unique symbol, valued at the broadcast's last price,
// with the sale offered where the holding has units free; the settlement dates come from the
// calendar.
TEST_F(OrderMatching, TheStockStatementNamesTheInstrumentValuesItAtTheLastPriceAndOffersTheSale) {
    namespace ac = pc::accounts;
    const gen::InvestorAccount model = *AccountsOf(*sim_)->Account("INV0003");
    const auto ask = [&](int32_t type) {
        ac::TInvAccountviewReq q;
        pc::SetText(q.m_InvestorID, "INV0003");
        q.m_AcctQueryType = type;
        q.m_ViewType = ac::kViewDetail;
        q.m_Grouptype = 1;
        std::vector<uint8_t> body(2048);
        body.resize(static_cast<size_t>(std::max(0, q.Pack(body))));
        const auto answer = Ask("ACCVIEWQ", body, "INV0003");
        EXPECT_EQ(ReadI32(answer, hdr::kResponseCode), 0);
        return answer;
    };
    ASSERT_EQ(sim_->Command("set accounts.pagesize 100"), "ok");
    ac::TStockAndAuctionDetResp r;
    int offset = 0;
    const auto answer = ask(ac::kStockWithAuctions);
    ASSERT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
    size_t seen = 0;
    bool offered = false;
    std::set<std::string> markets;
    for (const ac::TSectionRcvd& section : r.Entries()) {
        for (const ac::TStockStmt& st : section.StockStmtRecord()) {
            const gen::Holding& h = model.holdings.at(seen++);
            EXPECT_EQ(pc::GetText(st.m_Symbol), "2-" + std::to_string(h.token));
            // Each holding on its own market: a dealer of that market sells it from there.
            ASSERT_EQ(st.Entries().size(), 1u);
            const std::string market(pc::GetText(st.Entries()[0].m_ExchangeID));
            markets.insert(market);
            const auto quote =
                feed_->QuoteOf(std::to_string(h.token), pc::ExDestinationFromCode3(market));
            ASSERT_TRUE(quote) << h.symbol << " on " << market;
            EXPECT_EQ(st.m_MktValue, static_cast<int64_t>(st.m_BalNetQty) * quote->last)
                << h.symbol;
            EXPECT_EQ(st.m_shortsellflag, h.PoaAvailable() > 0 ? 0 : 1) << h.symbol;
            offered = offered || st.m_shortsellflag == 0;
        }
    }
    EXPECT_EQ(seen, model.holdings.size());
    EXPECT_TRUE(offered);
    EXPECT_EQ(markets, (std::set<std::string>{"NSE", "Vey"}));

    ac::TPayInOutStkSummaryResponse due;
    offset = 0;
    const auto dueAnswer = ask(ac::kPayInOut);
    ASSERT_GE(due.Unpack(pc::ConstBytes(dueAnswer).subspan(hdr::kSize), &offset), 0);
    ASSERT_FALSE(due.Entries().empty());
    ASSERT_FALSE(due.Entries()[0].Entries().empty());
    EXPECT_EQ(due.Entries()[0].Entries()[0].m_SettlEndDate, gen::AddTradingDays(sim_->Date(), 2));
}

// Fund orders: a demat redemption names no folio and draws on the investor's demat units; the
// book gives each order's exchange and the status its trail has reached; the trail starts when
// the order was placed and a rejected payment carries a code the error table knows.
TEST_F(OrderMatching, DematRedemptionsBookExchangesAndTrailsFollowTheOrder) {
    namespace pf = pelk::funds;
    namespace fb = pelk::fundbooks;
    const auto holder = FundHolder();
    const std::string& client = holder.first;
    const gen::FundUnits& held = holder.second;
    ASSERT_FALSE(client.empty());
    const auto order = [&](std::string_view code, int64_t units, int32_t exchange) {
        pf::TOrderAddReq m;
        m.SetClientID(client);
        m.SetSide(3);  // redemption
        m.SetDeliveryMode(1);
        m.SetIpoMfUniqueSymbol(held.symbol);
        m.SetUnits(units);
        m.SetExDestination(exchange);
        std::vector<uint8_t> body(6144);
        body.resize(static_cast<size_t>(std::max(0, m.PackInPlace(body))));
        return MessageCode(Ask(code, body, client));
    };
    EXPECT_EQ(order("MFCKREQ", held.Total(), 1), "MFCKRSP") << "within the demat units";
    EXPECT_EQ(order("MFCKREQ", held.Total() + 10000, 1), "MFORDERP") << "more than held";
    EXPECT_EQ(order("MFORDQ", held.Total(), 1), "MFORDP");
    EXPECT_EQ(order("MFCKREQ", 10000, 1), "MFORDERP") << "the units are gone";

    const auto placed = FundOrdersOf(*sim_)->FundOrdersOf(client);
    const auto mine = std::find_if(placed.begin(), placed.end(), [](const FundOrderRecord& o) {
        return o.hhmmss != 0 && o.exchange == 1;
    });
    ASSERT_NE(mine, placed.end());
    const auto answer = BookSummary(9, client);
    fb::TOrderLookupSummaryResponse book;
    int offset = 0;
    ASSERT_GE(book.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
    bool found = false;
    for (const fb::TOrderRecord& r : book.Entries()) {
        if (pc::TrimPad(r.GetPelkOrderNo(), ' ') != mine->orderId) {
            continue;
        }
        found = true;
        EXPECT_EQ(pc::TrimPad(r.GetExchange(), ' '), "BSE");
        // Just placed: its request and the exchange's acceptance, which its notice told, have
        // happened; the book says so and names the exchange's reference.
        ASSERT_EQ(mine->trail.size(), 2u);
        EXPECT_EQ(mine->trail[0].event, 0);
        EXPECT_EQ(mine->trail[0].time / 1000, mine->hhmmss) << "stamped when placed";
        EXPECT_EQ(mine->trail[1].event, 15);
        EXPECT_GT(mine->trail[1].time, mine->trail[0].time);
        EXPECT_EQ(r.GetStatus(), gen::FundBookStatusOf(mine->trail.back().event));
        EXPECT_EQ(r.GetStatus(), 13);
        EXPECT_EQ(pc::TrimPad(r.GetExchangeRefNo(), ' '), "X" + mine->orderId);
    }
    EXPECT_TRUE(found);

    // Some order's trail ends in a rejected payment: its remarks are the error table's code.
    bool rejected = false;
    for (int n = 0; n < 60 && !rejected; ++n) {
        for (const auto& e : gen::BuildFundOrderHistory(
                 {"MF" + std::to_string(n), client, 1, 1, 20240115, 101500, false}, 7)) {
            if (e.event == 21) {
                rejected = true;
                EXPECT_EQ(e.remarks, std::to_string(gen::kPaymentNotReceived));
            }
        }
    }
    EXPECT_TRUE(rejected);
}

// A fund order's history gives each event the amount it was taken with: an order of the day's
// data went in with its own amount, and its modification here with the new one.
TEST_F(OrderMatching, AModifiedFundOrdersHistoryKeepsTheAmountItWasEnteredWith) {
    namespace pf = pelk::funds;
    namespace fb = pelk::fundbooks;
    // An order of the day's data placed by amount, not cancelled.
    const auto earlier = [&] {
        for (int n = 1; n <= 50; ++n) {
            const std::string id = "INV" + std::to_string(10000 + n).substr(1);
            for (const FundOrderRecord& f : FundOrdersOf(*sim_)->FundOrdersOf(id)) {
                if (!f.live && f.amount1e4 > 0 && f.status != 3) {
                    return f;
                }
            }
        }
        return FundOrderRecord{};
    }();
    ASSERT_FALSE(earlier.orderId.empty());
    const std::string& client = earlier.client;
    const int64_t modified = earlier.amount1e4 + 1000 * 10000;
    pf::TOrderAddReq m;
    m.SetClientID(client);
    m.SetSide(4);  // modification
    m.SetIpoMfUniqueSymbol(earlier.scheme);
    m.m_SchemeName.Assign(earlier.orderId);
    m.SetAmount(modified);
    std::vector<uint8_t> body(6144);
    body.resize(static_cast<size_t>(std::max(0, m.PackInPlace(body))));
    ASSERT_EQ(MessageCode(Ask("MFORDQ", body, client)), "MFORDP");

    std::vector<std::pair<int32_t, int64_t>> events;  // event, amount
    fb::TOrderLookupRequest q;
    q.SetIPOQueryType(fb::kOrderHistoryKind);
    q.SetCIFCode(9);
    q.SetUserCode(client);
    q.SetOrderCode(earlier.orderId);
    for (bool more = true; more;) {
        std::vector<uint8_t> ask(6144);
        ask.resize(static_cast<size_t>(std::max(0, q.Pack(ask))));
        const auto answer = Ask("IPOQRYRQ", ask, client);
        ASSERT_EQ(ReadI32(answer, hdr::kResponseCode), 0);
        fb::TMfOrderHisRsp r;
        int offset = 0;
        ASSERT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
        for (const fb::TMfOrderHisRec& e : r.Entries()) {
            events.emplace_back(e.GetOrderEvent(), e.GetAmount());
            q.SetLastTxnTime(e.GetPelkTime());
        }
        more = r.GetEndOfBlock() == 'N' && !r.Entries().empty();
    }
    const auto asked = std::find_if(events.begin(), events.end(),
                                    [](const auto& e) { return e.first == 1; });  // "MQ"
    ASSERT_NE(asked, events.end());
    ASSERT_NE(asked, events.begin());
    for (auto e = events.begin(); e != events.end(); ++e) {
        EXPECT_EQ(e->second, e < asked ? earlier.amount1e4 : modified)
            << "event " << e->first << " at " << (e - events.begin());
    }
}

// The investor's IPO pages name an application's issue, count the bids it still holds and date
// it as the windows do; the issues they list are those still open for bids.
TEST_F(OrderMatching, TheIpoPagesNameTheIssueCountLiveBidsAndListOnlyOpenIssues) {
    namespace pf = pelk::funds;
    const std::string client = FundHolder().first;
    ASSERT_FALSE(client.empty());
    const gen::Options o = FundOptions(7);
    const gen::Universe universe = gen::BuildUniverse(o.seed, o.size, o.sessionDate);
    const gen::Instrument* open = nullptr;
    const gen::Instrument* closed = nullptr;
    for (const gen::Instrument& i : universe.instruments) {
        if (i.segment != gen::Segment::Ipo) {
            continue;
        }
        if (open == nullptr && i.ipoBidStart <= sim_->Date() && i.ipoBidEnd >= sim_->Date()) {
            open = &i;
        }
        if (closed == nullptr && i.ipoBidEnd < sim_->Date()) {
            closed = &i;
        }
    }
    ASSERT_NE(open, nullptr);
    ASSERT_NE(closed, nullptr) << "the day's data holds no issue whose bidding ended";
    // Three bids of one, two and three lots, the third made four, then the second cancelled
    // alone.
    const auto apply = [&](int32_t side, const std::vector<int64_t>& lots) {
        pf::TIPOOrderAddReq m;
        m.SetClientID(client);
        m.SetSide(side);
        m.SetCIFCode("IPO");
        m.SetIpoMfUniqueSymbol(std::to_string(open->token));
        m.SetSymbol(open->symbol);
        m.SetAppNoPrefix("KP");
        m.SetAppNo(4713);
        m.SetInvestorTaxStatus("IND");
        for (const int64_t n : lots) {
            pc::TReqLegRecord leg;
            leg.SetBidQuantity(static_cast<int32_t>(open->lotSize * n));
            leg.SetBidPrice(static_cast<int32_t>(open->basePrice1e4));
            m.AddLeg(leg);
        }
        m.SetNoOfOrderLegs(static_cast<int16_t>(lots.size()));
        std::vector<uint8_t> body(6144);
        body.resize(static_cast<size_t>(std::max(0, m.Pack(body))));
        return MessageCode(Ask("IPOORDQ", body, client));
    };
    ASSERT_EQ(apply(0, {1, 2, 3}), "IPOORDP");
    ASSERT_EQ(apply(4, {1, 2, 4}), "IPOORDP");
    ASSERT_EQ(apply(16, {2}), "IPOORDP");

    // One value of the application wherever it shows: the detail's order value is the book
    // row's, its largest live bid's; the cancelled bid counts for nothing.
    namespace fb = pelk::fundbooks;
    const std::string placed = FundOrdersOf(*sim_)->ApplicationsOf(client).back().orderId;
    const int64_t value = open->lotSize * 4 * open->basePrice1e4;
    fb::TOrderLookupSummaryResponse book;
    int offset = 0;
    const auto summary0 = BookSummary(7, client);
    ASSERT_GE(book.Unpack(pc::ConstBytes(summary0).subspan(hdr::kSize), &offset), 0);
    const auto bookRow = std::find_if(
        book.Entries().begin(), book.Entries().end(),
        [&](const fb::TOrderRecord& r) { return pc::TrimPad(r.GetPelkOrderNo(), ' ') == placed; });
    ASSERT_NE(bookRow, book.Entries().end());
    EXPECT_EQ(bookRow->m_Amount, value);
    fb::TOrderLookupRequest q;
    q.SetIPOQueryType(fb::kDetailKind);
    q.SetUserCode(client);
    q.SetCIFCode(7);
    q.SetOrderCode(placed);
    std::vector<uint8_t> asked(6144);
    asked.resize(static_cast<size_t>(std::max(0, q.Pack(asked))));
    const auto detailAnswer = Ask("IPOQRYRQ", asked, client);
    fb::TIPOOrderLookupRespo detail;
    offset = 0;
    ASSERT_GE(detail.Unpack(pc::ConstBytes(detailAnswer).subspan(hdr::kSize), &offset), 0);
    EXPECT_EQ(detail.m_OrderValue, value);

    // The bid history holds each event of each bid, the bid as it stood after it, with its time.
    q.SetIPOQueryType(fb::kBidHistoryKind);
    asked.assign(6144, 0);
    asked.resize(static_cast<size_t>(std::max(0, q.Pack(asked))));
    const auto historyAnswer = Ask("IPOQRYRQ", asked, client);
    fb::TBidHistoryRes history;
    offset = 0;
    ASSERT_GE(history.Unpack(pc::ConstBytes(historyAnswer).subspan(hdr::kSize), &offset), 0);
    std::vector<std::pair<std::string, int64_t>> events;
    int64_t last = 0;
    for (const fb::TBidDetRec& e : history.Entries()) {
        events.emplace_back(std::string(pc::TrimPad(e.GetBidStatus(), ' ')),
                            e.m_BidQty / 10000 / open->lotSize);
        EXPECT_GE(e.m_Time, last) << "times rising";
        EXPECT_GT(e.m_Time, 0);
        EXPECT_EQ(e.m_Date, sim_->Date());
        last = e.m_Time;
    }
    EXPECT_EQ(events, (std::vector<std::pair<std::string, int64_t>>{
                          {"EN", 1}, {"EN", 2}, {"EN", 3}, {"MQ", 4}, {"CA", 2}}));

    const auto page = [&](const std::string& path) {
        const HttpReply r =
            HttpGet(sim_->ports().web,
                    path + "?sessioncontext=" + session_->context + "&clientid=" + client);
        EXPECT_EQ(r.status, 200) << path;
        return r.body;
    };
    const auto row = [](const std::string& body, const std::string& first) {
        const size_t at = body.find("<tr><td>" + first + "</td>");
        return at == std::string::npos ? std::string()
                                       : body.substr(at, body.find("</tr>", at) - at);
    };
    const std::string orderId = FundOrdersOf(*sim_)->ApplicationsOf(client).back().orderId;
    const auto date = [](int32_t d) {
        char text[16];
        std::snprintf(text, sizeof text, "%02d/%02d/%04d", d % 100, d / 100 % 100, d / 10000);
        return std::string(text);
    };
    const std::string applications = row(page("/ipoorderbook.do"), orderId);
    EXPECT_EQ(applications, "<tr><td>" + orderId + "</td><td>" + open->securityName +
                                "</td><td>KP4713</td><td>2</td><td>" + date(sim_->Date()) +
                                "</td>");
    const std::string summary = page("/iposummary.do");
    EXPECT_NE(summary.find("<td>" + open->securityName + "</td><td>" + date(open->ipoBidStart) +
                           "</td><td>" + date(open->ipoBidEnd) + "</td>"),
              std::string::npos)
        << summary;
    EXPECT_EQ(summary.find(closed->securityName), std::string::npos) << "its bidding ended";
}

// The fund order book answers only the orders its filters let through: each filter the window
// sends (exchange, status, payment mode, delivery mode, order dates) narrows the dealer's whole
// book to exactly its matching rows; "all" of a filter narrows nothing.
TEST_F(OrderMatching, TheFundBookAnswersOnlyTheOrdersItsFiltersLetThrough) {
    namespace fb = pelk::fundbooks;
    using Filter = std::function<void(fb::TOrderLookupRequest&)>;
    const auto book = [&](const Filter& filter) {
        std::vector<fb::TOrderRecord> rows;
        int32_t date = 0;
        int64_t time = 0;
        for (int page = 0; page < 100; ++page) {
            fb::TOrderLookupRequest q;
            q.SetIPOQueryType(fb::kSummaryKind);
            q.SetUserCode(" ");
            q.SetCIFCode(9);
            q.SetDescriptionFlag('Y');
            q.SetLastTransactionDate(date);
            q.SetLastTxnTime(time);
            filter(q);
            std::vector<uint8_t> body(6144);
            body.resize(static_cast<size_t>(std::max(0, q.Pack(body))));
            const auto answer = Ask("IPOQRYRQ", body, " ");
            fb::TOrderLookupSummaryResponse r;
            int offset = 0;
            EXPECT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
            rows.insert(rows.end(), r.Entries().begin(), r.Entries().end());
            if (r.GetEndOfBlock() != 'N' || r.Entries().empty()) {
                break;
            }
            date = r.Entries().back().GetLastTxnDate();
            time = r.Entries().back().GetLastTxnTime();
        }
        std::set<std::string> numbers;
        for (const auto& row : rows) {
            numbers.insert(std::string(pc::TrimPad(row.GetPelkOrderNo(), ' ')));
        }
        return std::pair{rows, numbers};
    };
    const auto [all, allNumbers] = book([](fb::TOrderLookupRequest&) {});
    ASSERT_GT(all.size(), 10u);
    const int32_t today = sim_->Date();
    struct Case {
        const char* name;
        Filter filter;
        std::function<bool(const fb::TOrderRecord&)> keeps;
        bool narrows;  // the day's book has rows on both sides of it
    };
    const auto exchange = [](const fb::TOrderRecord& r) {
        return std::string(pc::TrimPad(r.GetExchange(), ' '));
    };
    const Case cases[] = {
        {"exchange BSE", [](auto& q) { q.SetExDestination(1); },
         [&](const auto& r) { return exchange(r) == "BSE"; }, true},
        {"exchange NSE", [](auto& q) { q.SetExDestination(0); },
         [&](const auto& r) { return exchange(r) == "NSE"; }, true},
        {"every exchange", [](auto& q) { q.SetExDestination(fb::kAllExchanges); },
         [](const auto&) { return true; }, false},
        {"status Requested", [](auto& q) { q.SetIPOStatus(0); },
         [](const auto& r) { return r.GetStatus() == 0; }, false},
        {"status Rejected", [](auto& q) { q.SetIPOStatus(2); },
         [](const auto& r) { return r.GetStatus() == 2; }, false},
        {"every status", [](auto& q) { q.SetIPOStatus(16); }, [](const auto&) { return true; },
         false},
        {"paid by cheque", [](auto& q) { q.SetIpoMfModel(4); },
         [](const auto& r) { return r.GetPaymentMode() == 4; }, true},
        {"paid online", [](auto& q) { q.SetIpoMfModel(0); },
         [](const auto& r) { return r.GetPaymentMode() == 0; }, true},
        {"demat", [](auto& q) { q.SetDelMode(1); },
         [](const auto& r) { return r.GetDeliveryMode() == 1; }, false},
        {"today",
         [&](auto& q) {
             q.SetStartDate(today);
             q.SetEndDate(today);
         },
         [](const auto&) { return true; }, false},
        {"from tomorrow", [&](auto& q) { q.SetStartDate(today + 1); },
         [](const auto&) { return false; }, false},
        {"up to yesterday", [&](auto& q) { q.SetEndDate(today - 1); },
         [](const auto&) { return false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<std::string> expected;
        for (const auto& row : all) {
            if (c.keeps(row)) {
                expected.insert(std::string(pc::TrimPad(row.GetPelkOrderNo(), ' ')));
            }
        }
        const auto [rows, numbers] = book(c.filter);
        EXPECT_EQ(numbers, expected);
        if (c.narrows) {
            EXPECT_FALSE(numbers.empty());
            EXPECT_LT(numbers.size(), allNumbers.size());
        }
    }
}

// An application for an applicant who is no registered client names no client id: a dealer's
// is taken and can be cancelled.
TEST_F(OrderMatching, ADealersApplicationForAnUnregisteredApplicantIsTaken) {
    namespace pf = pelk::funds;
    const gen::Options o = FundOptions(7);
    const gen::Universe universe = gen::BuildUniverse(o.seed, o.size, o.sessionDate);
    const gen::Instrument* open = nullptr;
    for (const gen::Instrument& i : universe.instruments) {
        if (open == nullptr && i.segment == gen::Segment::Ipo && i.ipoBidStart <= sim_->Date() &&
            i.ipoBidEnd >= sim_->Date()) {
            open = &i;
        }
    }
    ASSERT_NE(open, nullptr);
    const auto apply = [&](int32_t side, int32_t appNo) {
        pf::TIPOOrderAddReq m;
        m.SetClientID("");
        m.SetSide(side);
        m.SetCIFCode("IPO");
        m.SetIpoMfUniqueSymbol(std::to_string(open->token));
        m.SetSymbol(open->symbol);
        m.SetAppNoPrefix("UR");
        m.SetAppNo(appNo);
        m.SetInvestorTaxStatus("IND");
        m.SetAmount(open->basePrice1e4 * open->lotSize);
        pc::TReqLegRecord leg;
        leg.SetBidQuantity(open->lotSize);
        leg.SetBidPrice(static_cast<int32_t>(open->basePrice1e4));
        m.AddLeg(leg);
        m.SetNoOfOrderLegs(1);
        std::vector<uint8_t> body(6144);
        body.resize(static_cast<size_t>(std::max(0, m.Pack(body))));
        const auto answer = Ask("IPOORDQ", body, "");
        pf::TOrderAddResp r;
        int offset = 0;
        EXPECT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
        return r.GetResponseCode();
    };
    EXPECT_EQ(apply(0, 4711), 0) << "a dealer's application";
    EXPECT_EQ(apply(16, 4711), 0) << "and its cancellation";
}

// The demo's investors hold demat units of every scheme of the day: a redemption of any of them
// within the units is taken, and only one beyond them is refused.
TEST_F(OrderMatching, ADematRedemptionOfAnySchemeDrawsOnTheInvestorsUnits) {
    namespace pf = pelk::funds;
    const auto schemes = gen::BuildFundSchemes(FundOptions(7));
    ASSERT_FALSE(schemes.empty());
    for (const char* client : {"INV0001", "INV0002"}) {
        const auto account = AccountsOf(*sim_)->Account(client);
        ASSERT_TRUE(account.has_value());
        for (const gen::FundScheme& scheme : schemes) {
            SCOPED_TRACE(std::string(client) + " " + scheme.code);
            const auto held =
                std::find_if(account->funds.begin(), account->funds.end(),
                             [&](const gen::FundUnits& f) { return f.symbol == scheme.code; });
            ASSERT_NE(held, account->funds.end());
            const auto check = [&](int64_t units) {
                pf::TOrderAddReq m;
                m.SetClientID(client);
                m.SetSide(3);
                m.SetDeliveryMode(1);
                m.SetIpoMfUniqueSymbol(scheme.code);
                m.SetUnits(units);
                m.SetExDestination(0);
                std::vector<uint8_t> body(6144);
                body.resize(static_cast<size_t>(std::max(0, m.PackInPlace(body))));
                return MessageCode(Ask("MFCKREQ", body, client));
            };
            EXPECT_EQ(check(held->Total()), "MFCKRSP");
            EXPECT_EQ(check(held->Total() + 10000), "MFORDERP");
        }
    }
}

// The top gainers come in two blocks of one ranking: the second continues the first however the
// market moved between them, so the ten fall in NetChange% order with no name twice.
TEST_F(OrderMatching, TopGainersAreOneRankingOverBothBlocks) {
    namespace tt = pc::top_ten;
    const auto ask = [&](int32_t date, int64_t time) {
        tt::TTopTenRequest q;
        q.m_Product = 2;
        q.m_ExDestination = 0;
        q.m_RequestType = 1;
        q.m_AllStocks = 'Y';
        q.m_RequestDate = date;
        q.m_RequestTime = time;
        q.m_MktWatchGroup = 'A';
        tt::TTopTenResponse r;
        int offset = 0;
        const auto answer = Ask("TOPTENRQ", Packed(q), "");
        EXPECT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
        return r;
    };
    for (int n = 0; n < 200; ++n) {
        feed_->SendPrices(20);
    }
    const tt::TTopTenResponse first = ask(0, 0);
    ASSERT_EQ(first.m_EndOfBlock, 'N');
    for (int n = 0; n < 200; ++n) {
        feed_->SendPrices(20);  // the market moves between the two blocks
    }
    const tt::TTopTenResponse second = ask(first.m_RequestDate, first.m_RequestTime);
    std::vector<tt::TGainersLossersResponse> ten = first.GainersLosers();
    ten.insert(ten.end(), second.GainersLosers().begin(), second.GainersLosers().end());
    ASSERT_EQ(ten.size(), 10u);
    std::map<std::string, std::string> nameOf;  // a company's lines rank under its one name
    for (const InstrumentState& s : feed_->States([](const InstrumentState&) { return true; })) {
        nameOf[s.symbol] = s.name;
    }
    std::set<std::string> names;
    for (size_t i = 0; i < ten.size(); ++i) {
        names.insert(nameOf[std::string(pc::GetText(ten[i].m_Symbol))]);
        if (i > 0) {
            EXPECT_LE(ten[i].m_ChangePercent, ten[i - 1].m_ChangePercent) << i;
        }
    }
    EXPECT_EQ(names.size(), 10u);
}

// The server stopped and started again on the same root in the middle of the day: every order and
// trade of the day is there again as it stood, an order still resting rests in the book and can
// be cancelled, numbering goes on, and the exchange's clock goes on from where it was.
// With the users file a log-on reads, for the families that check the session's user.
class OrderMatchingWithUsers : public OrderMatching {
protected:
    void SetUp() override {
        root_ = keep_.path();
        LogonDataOptions o;
        o.root = root_;
        o.seed = 7;
        std::string error;
        ASSERT_TRUE(PrepareLogonData(o, &error)) << error;
        OrderMatching::SetUp();
    }
    pelk::testing::TempRoot keep_;
};

// One figure has one value wherever it is shown: an equity's price band in its details is the
// broadcast's (which the circuit filter query gives); a net change in percent is rounded to the
// hundredth, not cut; a fund holding's NAV is dated as the NAV file and the holding book date it;
// an odd-lot order's trade is the odd-lot board's last trade.
TEST_F(OrderMatchingWithUsers, OneFigureHasOneValueWhereverItIsShown) {
    const InstrumentState s = Pick(PlainEquity);
    pc::TSecurityInfoRequest info;
    info.SetProductType(2);
    info.SetSymbol(s.symbol);
    info.SetExchangeID("NSE");
    info.SetReportType(0);
    const auto details = Ask("INSINFOQ", Packed(info), "");
    ASSERT_EQ(MessageCode(details), "INSINFOP");
    ASSERT_EQ(ReadI32(details, hdr::kResponseCode), 0);
    pc::TSecurityInfoResp head;
    pc::TInstrInfoStructResp band;
    int offset = 0;
    ASSERT_GE(head.Unpack(pc::ConstBytes(details).subspan(hdr::kSize), &offset), 0);
    ASSERT_GE(band.Unpack(pc::ConstBytes(details).subspan(hdr::kSize), &offset), 0);
    const InstrumentState now = Now(s);
    EXPECT_EQ(band.m_PriceFilterHigh, now.upperCircuit);
    EXPECT_EQ(band.m_PriceFilterLow, now.lowerCircuit);

    // A trade at a price whose change is 0.5 of a hundredth of a percent or more above a whole
    // hundredth: the figure goes up to the next one.
    int32_t price = now.prevClosePrice;
    int64_t scaled = 0;
    do {
        price += now.tick;
        scaled = static_cast<int64_t>(price - now.prevClosePrice) * 10000;
    } while (2 * (scaled % now.prevClosePrice) < now.prevClosePrice);
    ASSERT_TRUE(feed_->SendTrade(s.symbol, s.exchange, price));
    EXPECT_EQ(Now(s).netChangePct, scaled / now.prevClosePrice + 1);

    namespace ac = pc::accounts;
    ac::TInvAccountviewReq q;
    pc::SetText(q.m_InvestorID, "INV0003");
    q.m_AcctQueryType = ac::kFundDpHoldings;
    q.m_ViewType = ac::kViewDetail;
    q.m_Grouptype = 1;
    std::vector<uint8_t> body(2048);
    body.resize(static_cast<size_t>(std::max(0, q.Pack(body))));
    ac::TMfDpHoldingResp funds;
    offset = 0;
    ASSERT_GE(
        funds.Unpack(pc::ConstBytes(Ask("ACCVIEWQ", body, "INV0003")).subspan(hdr::kSize), &offset),
        0);
    ASSERT_FALSE(funds.Entries().empty());
    for (const ac::TMfDpRec& m : funds.Entries()) {
        EXPECT_EQ(m.m_NavDate, sim_->Date());
    }

    const InstrumentState oddLot = Pick([](const InstrumentState& x) { return x.board == "OD"; });
    const int32_t seen = feed_->BoardLastSeq(2);
    pc::match::TEquityOrderAddRequest buy;
    buy.SetClOrdID("Test");
    buy.SetClientID("INV0003");
    buy.SetSymbol(oddLot.symbol);
    buy.SetProduct(2);
    buy.SetExDestination(oddLot.exchange);
    buy.SetCashMargin(1);
    buy.SetOrderType(1);
    buy.SetOrderVerb(0);
    buy.SetPrice(oddLot.offers.front().price);
    buy.SetOrderQty(1);
    buy.SetTimeInForce(0);
    ASSERT_EQ(MessageCode(Ask("PMORADRQ", Packed(buy), "INV0003")), "PMORADRP");
    // The answer goes before the order is worked.
    ASSERT_TRUE(pelk::testing::Eventually([&] { return feed_->BoardLastSeq(2) > seen; }))
        << "the trade is the board's";
    broadcast::TBookRecoveryRequest after;
    after.m_BookType = 2;
    after.m_Mode = 'R';
    after.m_FromSeqNo = seen;
    const auto changes = feed_->boards().Answer(after, true, 100);
    // The 10-byte head, then 63-byte records: the side at 53, quantity at 54, price at 58.
    ASSERT_GE(changes.size(), 10u + 63u);
    const uint8_t* record = changes.data() + 10;
    EXPECT_EQ(record[53], '2') << "a trade";
    EXPECT_EQ(ReadI32(std::vector<uint8_t>(record, record + 63), 54), 1);
    EXPECT_EQ(ReadI32(std::vector<uint8_t>(record, record + 63), 58), oddLot.offers.front().price);
}

class OrderMatchingRestart : public OrderMatching {
protected:
    OrderMatchingRestart() { root_ = keep_.path(); }
    void Restart() {
        TearDown();
        sim_.reset();
        SetUp();
    }
    pelk::testing::TempRoot keep_;
};

// Two bought for the day, one converted, then two more asked for: the conversion moves what it
// converts from the intraday row to the delivery row, and one asking for more than is open on
// its side is refused with its code and moves nothing, also after a restart.
TEST_F(OrderMatchingRestart, AConversionMovesTheOpenIntradayQuantityToDeliveryAndNoMore) {
    constexpr int32_t kIntraday = 1;
    constexpr int32_t kDelivery = 0;
    constexpr int32_t kInvalidQuantity = 11;
    const InstrumentState s = Pick(PlainEquity);
    const std::string client = "INV0001";
    // What the day's generated trades left open for the day is squared first.
    const auto [dayBought, daySold] = PositionsOf(s, client)[kIntraday];
    if (dayBought != daySold) {
        const int32_t side = dayBought > daySold ? 1 : 0;
        ASSERT_EQ(
            OrderOf(Equity(s, client, side, std::abs(dayBought - daySold), 0, kIntraday)).status,
            2);
    }
    ASSERT_EQ(OrderOf(Equity(s, client, 0, 2, 0, kIntraday)).status, 2) << "traded in full";
    const auto start = PositionsOf(s, client);
    const auto [bought, sold] = start.at(kIntraday);
    ASSERT_EQ(bought - sold, 2);
    const auto delivery = start.contains(kDelivery) ? start.at(kDelivery) : std::pair{0, 0};

    EXPECT_EQ(Convert(s, client, 0, 1), 0);
    const auto one = PositionsOf(s, client);
    const decltype(one) moved{{kIntraday, {bought - 1, sold}},
                              {kDelivery, {delivery.first + 1, delivery.second}}};
    EXPECT_EQ(one, moved);

    EXPECT_EQ(Convert(s, client, 0, 2), kInvalidQuantity) << "one is open";
    EXPECT_EQ(Convert(s, client, 1, 1), kInvalidQuantity) << "nothing sold is open";
    EXPECT_EQ(PositionsOf(s, client), moved);

    EXPECT_EQ(Convert(s, client, 0, 1), 0);
    std::map<int32_t, std::pair<int32_t, int32_t>> all{
        {kDelivery, {delivery.first + 2, delivery.second}}};
    if (bought - 2 + sold > 0) {  // else no intraday trade is left
        all[kIntraday] = {bought - 2, sold};
    }
    EXPECT_EQ(PositionsOf(s, client), all);
    EXPECT_EQ(Convert(s, client, 0, 1), kInvalidQuantity);

    Restart();
    EXPECT_EQ(PositionsOf(s, client), all) << "the day file keeps the conversions";
}

// A conversion the server confirmed is a row of the investor's conversion query, kept for the
// day.
TEST_F(OrderMatchingRestart, AConfirmedConversionIsARowOfTheConversionQuery) {
    namespace cq = pc::conversion_query;
    const std::string client = "INV0003";
    const auto rows = [&] {
        cq::TConvertToDeliveryQueryQ q;
        q.m_Product = 2;
        q.m_CIFCode = 0;
        q.m_ExDestination = 0;
        const auto answer = Ask("CTODQRYQ", Packed(q), client);
        cq::Tconverttodeliveryresponse r;
        int offset = 0;
        r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset);
        return r.Entries();
    };
    const size_t before = rows().size();
    const InstrumentState s = Pick(PlainEquity);
    ASSERT_EQ(OrderOf(Equity(s, client, 0, 7, 0, 1)).status, 2) << "bought for the day";
    pc::TConvertToDelivery c;
    c.SetSymbol(s.symbol);
    c.SetProduct(2);
    c.SetCIFCode(0);
    c.SetExchangeId(s.exchange);
    c.SetOrderVerb(0);
    c.SetConvertQty(7);
    EXPECT_EQ(MessageCode(Ask("CTODACRQ", Packed(c), client)), "CTODACRP");
    const auto after = rows();
    ASSERT_EQ(after.size(), before + 1);
    const auto row = std::find_if(after.begin(), after.end(), [&](const cq::TCTDRecord& r) {
        return pc::TrimPad(r.m_Symbol, ' ') == s.symbol && r.m_ConvertQty == 7;
    });
    ASSERT_NE(row, after.end());
    EXPECT_EQ(row->m_Status, 1) << "done";
    EXPECT_EQ(row->m_TransactDate, sim_->Date());
    EXPECT_EQ(pc::TrimPad(row->m_UserCode, ' '), client);
    EXPECT_EQ(pc::TrimPad(row->m_SenderUser, ' '), gen::kDemoUser);
    // Another investor's session may not convert his positions.
    const auto investor = sim_->CreateSession("INV0001");
    ReplyFields f;
    f.code = "CTODACRQ";
    f.sessionContext = investor->context;
    f.senderSubId = "INV0001";
    f.onBehalfOfSubId = client;
    std::vector<uint8_t> m = BuildMessage(f, Packed(c));
    void* own = nullptr;  // a connection of the investor's own
    ASSERT_EQ(link_.InitializeAppContext("127.0.0.1", static_cast<short>(sim_->ports().primary), "",
                                         0, true, &own, "/", OnAnswer, false),
              0);
    const size_t answers = gAnswers.All().size();
    link_.SendMessageA(own, 'N', 'N', m.data(), static_cast<short>(m.size()), OnAnswer);
    ASSERT_TRUE(gAnswers.WaitCount(answers + 1, 10000));
    EXPECT_EQ(ReadI32(gAnswers.All()[answers].bytes, hdr::kResponseCode), 9);
    link_.ShutdownAppContext(own, 1);
    EXPECT_EQ(rows().size(), before + 1);

    Restart();
    EXPECT_EQ(rows().size(), before + 1) << "kept for the day";
}

TEST_F(OrderMatchingRestart, ARestartKeepsEveryOrderAndTradeOfTheDay) {
    const InstrumentState s = Pick(PlainEquity);
    const int32_t below = s.bids.front().price - 2 * s.tick;
    const DayOrderRecord resting = OrderOf(Equity(s, "INV0001", 0, 5, below));
    ASSERT_EQ(resting.status, 0);
    const DayOrderRecord sold = OrderOf(Equity(s, "INV0005", 1, 3, 0));
    ASSERT_EQ(TradesOf(sold.orderNo).size(), 1u);
    // A generated order of the day, worked by the session: a cancel.
    std::string dayOrder;
    for (const DayOrderRecord& d : orders_->OrdersOfDay()) {
        if (dayOrder.empty() && (d.status == 0 || d.status == 1) && !d.spread && d.product == 2 &&
            d.client == "INV0003") {
            dayOrder = d.orderNo;
        }
    }
    ASSERT_FALSE(dayOrder.empty());
    pc::TEquityOrderCancelRequest cancel;
    cancel.SetPelkOrderID(dayOrder);
    cancel.SetClientID("INV0003");
    Ask("EQORCARQ", Packed(cancel), "INV0003");
    ASSERT_EQ(orders_->OrderStatus(dayOrder), 3);

    const auto before = orders_->OrdersOfDay();
    const auto trades = orders_->TradesOfDay();
    const int32_t clock = sim_->Time();
    Restart();

    const auto after = orders_->OrdersOfDay();
    ASSERT_EQ(after.size(), before.size());
    std::map<std::string, DayOrderRecord> kept;
    for (const DayOrderRecord& d : after) {
        kept[d.orderNo] = d;
    }
    for (const DayOrderRecord& d : before) {
        SCOPED_TRACE(d.orderNo);
        ASSERT_TRUE(kept.contains(d.orderNo));
        const DayOrderRecord& k = kept[d.orderNo];
        EXPECT_EQ(k.status, d.status);
        EXPECT_EQ(k.executed, d.executed);
        EXPECT_EQ(k.quantity, d.quantity);
        EXPECT_EQ(k.price, d.price);
        EXPECT_EQ(k.stamp, d.stamp);
        EXPECT_EQ(k.events.size(), d.events.size());
    }
    const auto tradesAfter = orders_->TradesOfDay();
    ASSERT_EQ(tradesAfter.size(), trades.size());
    for (size_t i = 0; i < trades.size(); ++i) {
        EXPECT_EQ(tradesAfter[i].tradeNo, trades[i].tradeNo);
        EXPECT_EQ(tradesAfter[i].quantity, trades[i].quantity);
    }
    EXPECT_GE(sim_->Time(), clock) << "the exchange's clock went back";

    // The resting buy is in the book again, and the new session cancels it.
    EXPECT_GE(Quantity(Now(s).bids, below), 5);
    pc::TEquityOrderCancelRequest again;
    again.SetPelkOrderID(resting.orderNo);
    again.SetClientID("INV0001");
    Ask("EQORCARQ", Packed(again), "INV0001");
    EXPECT_EQ(orders_->OrderStatus(resting.orderNo), 3);
    const DayOrderRecord next = OrderOf(Equity(s, "INV0001", 0, 1, below));
    EXPECT_EQ(std::count_if(after.begin(), after.end(),
                            [&](const DayOrderRecord& d) { return d.orderNo == next.orderNo; }),
              0)
        << "a new order took a kept order's number";
}

// The market's day goes on after a restart the same day: every instrument's and index's day
// figures (volume, value, trades, open, high, low, last, the IPO bids) and the whole market's
// statistics are where the day left them, so they still agree with the day's trades, and the
// next trade adds to them.
TEST_F(OrderMatchingRestart, ARestartGoesOnWithTheMarketsDay) {
    const InstrumentState s = Pick(PlainEquity);
    for (int n = 0; n < 100; ++n) {
        feed_->SendPrices(20);
    }
    const DayOrderRecord bought = OrderOf(Equity(s, "INV0001", 0, 400, 0));
    ASSERT_GT(bought.executed, 0);
    const auto all = [](const InstrumentState&) { return true; };
    const std::vector<InstrumentState> before = feed_->States(all);
    const MarketCounts counts = feed_->Counts();
    ASSERT_GT(Now(s).totalQuantity, 0);
    Restart();

    const std::vector<InstrumentState> after = feed_->States(all);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        const InstrumentState& b = before[i];
        const InstrumentState& a = after[i];
        SCOPED_TRACE(b.symbol + " on " + std::to_string(b.exchange));
        ASSERT_EQ(a.symbol, b.symbol);
        EXPECT_EQ(a.totalQuantity, b.totalQuantity);
        EXPECT_EQ(a.totalValue, b.totalValue);
        EXPECT_EQ(a.totalTrades, b.totalTrades);
        EXPECT_EQ(a.lastPrice, b.lastPrice);
        EXPECT_EQ(a.openPrice, b.openPrice);
        EXPECT_EQ(a.highPrice, b.highPrice);
        EXPECT_EQ(a.lowPrice, b.lowPrice);
        EXPECT_EQ(a.vwap, b.vwap);
        EXPECT_EQ(a.netChange, b.netChange);
        EXPECT_EQ(a.openInterest, b.openInterest);
        EXPECT_EQ(a.totalBuyQuantity, b.totalBuyQuantity);
        EXPECT_EQ(a.ipoBook.size(), b.ipoBook.size());
    }
    const MarketCounts again = feed_->Counts();
    EXPECT_EQ(again.trades, counts.trades);
    EXPECT_EQ(again.volume, counts.volume);
    EXPECT_EQ(again.turnover, counts.turnover);
    EXPECT_EQ(again.gainers, counts.gainers);

    const int32_t volume = Now(s).totalQuantity;
    ASSERT_TRUE(feed_->SendTrade(s.symbol, s.exchange, Now(s).lastPrice));
    EXPECT_EQ(Now(s).totalQuantity, volume + 1) << "the next trade adds to the day's volume";
}

// The fund orders, IPO applications and exercises of the day outlive the server as the equity
// orders do: each is there again as it stood, what a redemption took stays taken, and numbering
// goes on after them.
TEST_F(OrderMatchingRestart, ARestartKeepsTheFundOrdersApplicationsAndExercisesOfTheDay) {
    namespace pf = pelk::funds;
    // A demat redemption of all of an investor's units of a scheme.
    const auto holder = FundHolder();
    const std::string& client = holder.first;
    const gen::FundUnits& held = holder.second;
    ASSERT_FALSE(client.empty());
    const auto redeem = [&](std::string_view code, int64_t units, const std::string& order = {}) {
        pf::TOrderAddReq m;
        m.SetClientID(client);
        m.SetSide(order.empty() ? 3 : 4);
        m.SetDeliveryMode(1);
        m.SetIpoMfUniqueSymbol(held.symbol);
        m.m_SchemeName.Assign(order);
        m.SetUnits(units);
        m.SetExDestination(1);
        std::vector<uint8_t> body(6144);
        body.resize(static_cast<size_t>(std::max(0, m.PackInPlace(body))));
        return MessageCode(Ask(code, body, client));
    };
    ASSERT_EQ(redeem("MFORDQ", held.Total()), "MFORDP");
    // Its units changed: the exchange accepts the modification, and the book offers it again.
    const auto placed = [&] {
        for (const FundOrderRecord& f : FundOrdersOf(*sim_)->FundOrdersOf(client)) {
            if (f.live) {
                return f;
            }
        }
        return FundOrderRecord{};
    };
    ASSERT_EQ(redeem("MFORDQ", held.Total() / 2, placed().orderId), "MFORDP");
    ASSERT_EQ(placed().trail.size(), 4u);
    EXPECT_EQ(placed().status, 13);

    // An application of the client, then its bids changed.
    const gen::Options o = FundOptions(7);
    const gen::Universe universe = gen::BuildUniverse(o.seed, o.size, o.sessionDate);
    const gen::Instrument* open = nullptr;
    const gen::Instrument* option = nullptr;
    for (const gen::Instrument& i : universe.instruments) {
        if (open == nullptr && i.segment == gen::Segment::Ipo && i.ipoBidStart <= sim_->Date() &&
            i.ipoBidEnd >= sim_->Date()) {
            open = &i;
        }
        if (option == nullptr && !i.strikeText.empty() && !i.expiry.empty()) {
            option = &i;
        }
    }
    ASSERT_NE(open, nullptr);
    ASSERT_NE(option, nullptr);
    const auto apply = [&](int32_t side, int64_t lots, int32_t appNo = 4712) {
        pf::TIPOOrderAddReq m;
        m.SetClientID(client);
        m.SetSide(side);
        // A new application carries its address; a modification, as the client sends it, none.
        m.SetAddnlInfoAvalorMFInfoAvail(side == 0 ? 'A' : 'D');
        m.m_AdditionInfo.SetAddressLine1(side == 0 ? "2 Station Road" : "");
        m.SetCIFCode("IPO");
        m.SetIpoMfUniqueSymbol(std::to_string(open->token));
        m.SetSymbol(open->symbol);
        m.SetAppNoPrefix("KP");
        m.SetAppNo(appNo);
        m.SetInvestorTaxStatus("IND");
        m.SetAmount(open->basePrice1e4 * open->lotSize * lots);
        pc::TReqLegRecord leg;
        leg.SetBidQuantity(static_cast<int32_t>(open->lotSize * lots));
        leg.SetBidPrice(static_cast<int32_t>(open->basePrice1e4));
        m.AddLeg(leg);
        m.SetNoOfOrderLegs(1);
        std::vector<uint8_t> body(6144);
        body.resize(static_cast<size_t>(std::max(0, m.Pack(body))));
        pf::TOrderAddResp r;
        int offset = 0;
        EXPECT_GE(
            r.Unpack(pc::ConstBytes(Ask("IPOORDQ", body, client)).subspan(hdr::kSize), &offset), 0);
        return r.GetResponseCode();
    };
    ASSERT_EQ(apply(0, 1), 0);
    ASSERT_EQ(apply(4, 2), 0) << "the modification";
    // Confirmed at once, the modification leaves the application accepted, to be changed again,
    // at the address it was booked with.
    ASSERT_FALSE(FundOrdersOf(*sim_)->ApplicationsOf(client).empty());
    EXPECT_EQ(FundOrdersOf(*sim_)->ApplicationsOf(client).back().status, 1);
    EXPECT_EQ(FundOrdersOf(*sim_)->ApplicationsOf(client).back().address1, "2 Station Road");

    // An exercise of an option.
    const auto exercise = [&] {
        pc::TExerciseDesk q;
        q.SetExrAction(0);
        q.SetClientID(client);
        q.SetSymbol(std::to_string(option->token));
        q.SetExrType(0);
        q.SetExrDontExrQty(option->lotSize);
        std::vector<uint8_t> body(256);
        body.resize(static_cast<size_t>(std::max(0, q.Pack(body))));
        pc::TExerciseOrderResponse r;
        int offset = 0;
        const auto answer = Ask("EXRTXNRQ", body, client);
        EXPECT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
        return std::string(pc::TrimPad(r.GetOrderID(), ' '));
    };
    const std::string exercised = exercise();
    ASSERT_FALSE(exercised.empty());

    const auto funds = FundOrdersOf(*sim_)->FundOrdersOf(client);
    const auto applications = FundOrdersOf(*sim_)->ApplicationsOf(client);
    const auto exercises = BookQueriesOf(*sim_)->Books().exercises;
    Restart();

    const auto fundsAfter = FundOrdersOf(*sim_)->FundOrdersOf(client);
    ASSERT_EQ(fundsAfter.size(), funds.size());
    for (size_t i = 0; i < funds.size(); ++i) {
        EXPECT_EQ(fundsAfter[i].orderId, funds[i].orderId);
        EXPECT_EQ(fundsAfter[i].status, funds[i].status);
        EXPECT_EQ(fundsAfter[i].units1e4, funds[i].units1e4);
        EXPECT_EQ(fundsAfter[i].hhmmss, funds[i].hhmmss);
        EXPECT_EQ(fundsAfter[i].live, funds[i].live);
        EXPECT_EQ(fundsAfter[i].sender, funds[i].sender);
        ASSERT_EQ(fundsAfter[i].trail.size(), funds[i].trail.size());
        for (size_t e = 0; e < funds[i].trail.size(); ++e) {
            EXPECT_EQ(fundsAfter[i].trail[e].event, funds[i].trail[e].event);
            EXPECT_EQ(fundsAfter[i].trail[e].time, funds[i].trail[e].time);
            EXPECT_EQ(fundsAfter[i].trail[e].user, funds[i].trail[e].user);
        }
    }
    EXPECT_EQ(redeem("MFCKREQ", 10000), "MFORDERP") << "the redeemed units came back";

    const auto applicationsAfter = FundOrdersOf(*sim_)->ApplicationsOf(client);
    ASSERT_EQ(applicationsAfter.size(), applications.size());
    for (size_t i = 0; i < applications.size(); ++i) {
        EXPECT_EQ(applicationsAfter[i].orderId, applications[i].orderId);
        EXPECT_EQ(applicationsAfter[i].status, applications[i].status);
        EXPECT_EQ(applicationsAfter[i].bids, applications[i].bids);
        EXPECT_EQ(applicationsAfter[i].bidCancelled, applications[i].bidCancelled);
        EXPECT_EQ(applicationsAfter[i].address1, applications[i].address1);
        // Its bids' history too, each event with its time and who asked.
        ASSERT_EQ(applicationsAfter[i].history.size(), applications[i].history.size());
        ASSERT_FALSE(applications[i].history.empty());
        for (size_t e = 0; e < applications[i].history.size(); ++e) {
            const auto& was = applications[i].history[e];
            const auto& is = applicationsAfter[i].history[e];
            EXPECT_EQ(
                std::tie(is.bid, is.code, is.quantity, is.price, is.date, is.time, is.user),
                std::tie(was.bid, was.code, was.quantity, was.price, was.date, was.time, was.user));
        }
    }
    // The kept application can be cancelled, and a new one is numbered after it.
    EXPECT_EQ(apply(16, 2), 0) << "the cancellation after the restart";

    const auto exercisesAfter = BookQueriesOf(*sim_)->Books().exercises;
    ASSERT_EQ(exercisesAfter.size(), exercises.size());
    EXPECT_TRUE(std::any_of(exercisesAfter.begin(), exercisesAfter.end(),
                            [&](const gen::BookExercise& e) { return e.orderNo == exercised; }));
    EXPECT_NE(exercise(), exercised) << "a new exercise took the kept one's number";

    // Numbering of applications goes on too.
    ASSERT_EQ(apply(0, 1, 4713), 0);
    const auto last = FundOrdersOf(*sim_)->ApplicationsOf(client);
    std::set<std::string> numbers;
    for (const IpoApplicationRecord& a : last) {
        numbers.insert(a.orderId);
    }
    EXPECT_EQ(numbers.size(), last.size()) << "a new application took a kept one's number";
}

// Each step of an order's history names who took it: the investor for what he did himself, the
// dealer for what he did for him, after a restart as before; the investor's orders of the books
// are his own.
TEST_F(OrderMatchingRestart, AnOrdersHistoryNamesWhoTookEachStep) {
    const std::string client = "INV0001";
    // The investor's own session, on a connection of its own.
    std::shared_ptr<Session> investor;
    void* own = nullptr;
    const auto logOn = [&] {
        investor = sim_->CreateSession(client);
        ASSERT_TRUE(investor);
        ASSERT_EQ(link_.InitializeAppContext("127.0.0.1", static_cast<short>(sim_->ports().primary),
                                             "", 0, true, &own, "/", OnAnswer, false),
                  0);
    };
    logOn();
    const InstrumentState s = Pick(PlainEquity);
    const auto placed =
        OrderOf(Ask("EQORADRQ", Packed(testing::EquityOrder(s, client, 0, 1, s.bids.back().price)),
                    client, investor, own));
    ASSERT_FALSE(placed.orderNo.empty());
    pc::TEquityOrderCancelRequest cancel;
    cancel.SetPelkOrderID(placed.orderNo);
    cancel.SetClientID(client);
    ASSERT_EQ(MessageCode(Ask("EQORCARQ", Packed(cancel), client)), "EQORCARP");

    // The rows of an order's history: each event and its user.
    const auto history = [&](const std::string& orderNo) {
        pc::TOrderTrailRequest q;
        q.m_Product = 2;
        q.m_CIFCode = 0;
        pc::SetText(q.m_OrderID, orderNo);
        const auto answer = Ask("ORDHISRQ", Packed(q), client, investor, own);
        pc::Tordertrailresponse r;
        int offset = 0;
        EXPECT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
        std::vector<std::pair<int32_t, std::string>> rows;
        for (const pc::TOrderTrailRec& row : r.Entries()) {
            rows.emplace_back(row.m_OrderEvent,
                              std::string(pc::TrimPad(row.m_LastModifyUserId, ' ')));
        }
        return rows;
    };
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {pc::OrderEventFromCode("EN"), client}, {pc::OrderEventFromCode("CA"), "DEALER01"}};
    EXPECT_EQ(history(placed.orderNo), expected);

    const auto books = BookQueriesOf(*sim_)->Books().orders;
    const auto his = std::find_if(books.begin(), books.end(), [&](const gen::BookOrder& o) {
        return o.client == client && !o.events.empty();
    });
    ASSERT_NE(his, books.end());
    const auto rows = history(his->orderNo);
    ASSERT_EQ(rows.size(), his->events.size());
    for (const auto& row : rows) {
        EXPECT_EQ(row.second, client);
    }

    link_.ShutdownAppContext(own, 1);
    Restart();
    logOn();
    EXPECT_EQ(history(placed.orderNo), expected);
    link_.ShutdownAppContext(own, 1);
}

// A trade row names the user who entered its order: the investor's own order his log-on, the
// dealer's order for him the dealer.
TEST_F(OrderMatchingRestart, ATradeNamesTheUserWhoEnteredItsOrder) {
    const std::string client = "INV0001";
    const std::shared_ptr<Session> investor = sim_->CreateSession(client);
    ASSERT_TRUE(investor);
    void* own = nullptr;
    ASSERT_EQ(link_.InitializeAppContext("127.0.0.1", static_cast<short>(sim_->ports().primary), "",
                                         0, true, &own, "/", OnAnswer, false),
              0);
    const InstrumentState s = Pick(PlainEquity);
    const auto buy = [&](const std::shared_ptr<Session>& as, void* on) {
        return OrderOf(Ask("EQORADRQ",
                           Packed(testing::EquityOrder(s, client, 0, 1, s.offers.front().price)),
                           client, as, on))
            .orderNo;
    };
    const std::string his = buy(investor, own);
    const std::string dealers = buy(nullptr, nullptr);
    ASSERT_FALSE(his.empty());
    ASSERT_FALSE(dealers.empty());

    std::map<std::string, std::string> userOf;  // order number -> the user its trade names
    ASSERT_TRUE(pelk::testing::Eventually([&] {
        pc::TTradeLookupRequest q;
        q.m_Product = 2;
        q.m_ExDestination = s.exchange;
        q.m_CashMargin = 3;
        for (bool more = true; more;) {
            const auto answer = Ask("TRDQRYRQ", Packed(q), client);
            pc::TTradeLookupResponse r;
            int offset = 0;
            EXPECT_GE(r.Unpack(pc::ConstBytes(answer).subspan(hdr::kSize), &offset), 0);
            for (const auto& row : r.Entries()) {
                userOf[std::string(pc::TrimPad(row.m_OrderID, ' '))] =
                    std::string(pc::TrimPad(row.m_LastModifyUserId, ' '));
                q.m_Date = row.m_LastModifiedDate;
                q.m_Time = row.m_LastModifiedTime;
            }
            more = r.m_EndOfDld == 'N' && r.EntryCount() > 0;
        }
        return userOf.count(his) == 1 && userOf.count(dealers) == 1;
    })) << "both orders trade";
    EXPECT_EQ(userOf[his], client);
    EXPECT_EQ(userOf[dealers], "DEALER01");
    link_.ShutdownAppContext(own, 1);
}

// The plans registered and cancelled today are kept with the rest of the day.
TEST_F(OrderMatchingRestart, TheDaysPlansOutliveARestart) {
    namespace pf = pelk::funds;
    namespace fb = pelk::fundbooks;
    const auto running = [&](const gen::FundPlan& p) {
        return p.status == gen::kPlanActive || p.status == gen::kPlanPending;
    };
    // An investor with a running plan of the day's data.
    std::string client;
    std::vector<gen::FundPlan> before;
    for (int n = 1; n <= 50 && client.empty(); ++n) {
        const std::string id = "INV" + std::to_string(10000 + n).substr(1);
        before = FundOrdersOf(*sim_)->PlansOf(id);
        if (std::any_of(before.begin(), before.end(), running)) {
            client = id;
        }
    }
    ASSERT_FALSE(client.empty());
    const auto data = std::find_if(before.begin(), before.end(), running);
    const std::string cancelled = data->planNo;
    fb::TOrderLookupRequest q;
    q.SetIPOQueryType(fb::kSystematicCancelKind);
    q.SetCIFCode(9);
    q.SetUserCode(client);
    q.SetOrderCode(cancelled);
    std::vector<uint8_t> ask(6144);
    ask.resize(static_cast<size_t>(std::max(0, q.Pack(ask))));
    ASSERT_EQ(ReadI32(Ask("IPOQRYRQ", ask, client), hdr::kResponseCode), 0);

    const auto schemes = gen::BuildFundSchemes(FundOptions(7));
    pf::TOrderAddReq m;
    m.SetClientID(client);
    m.SetSide(11);  // a plan's registration
    m.SetIpoMfUniqueSymbol(schemes.front().code);
    m.SetAmount(schemes.front().minPurchase1e4);
    pf::TSystmaticInfo plan;
    plan.SetPaymentFrequency(2);  // quarterly
    plan.SetInvestmentDate(7);
    plan.SetNoOfCheques(8);
    plan.SetTxnType(11);
    m.m_SystmaticInfo = plan;
    std::vector<uint8_t> body(6144);
    body.resize(static_cast<size_t>(std::max(0, m.PackInPlace(body))));
    ASSERT_EQ(MessageCode(Ask("MFORDQ", body, client)), "MFORDP");

    const auto plans = FundOrdersOf(*sim_)->PlansOf(client);
    ASSERT_EQ(plans.size(), before.size() + 1);
    Restart();
    const auto after = FundOrdersOf(*sim_)->PlansOf(client);
    ASSERT_EQ(after.size(), plans.size());
    for (size_t i = 0; i < plans.size(); ++i) {
        const gen::FundPlan& a = after[i];
        const gen::FundPlan& b = plans[i];
        EXPECT_EQ(
            std::tie(a.planNo, a.kind, a.fromScheme, a.amount1e4, a.regDate, a.startDate, a.endDate,
                     a.schedule, a.frequency, a.instalments, a.nextTxnDate, a.status, a.balance1e4),
            std::tie(b.planNo, b.kind, b.fromScheme, b.amount1e4, b.regDate, b.startDate, b.endDate,
                     b.schedule, b.frequency, b.instalments, b.nextTxnDate, b.status, b.balance1e4))
            << b.planNo;
    }
    EXPECT_EQ(after.back().regDate, sim_->Date());
    EXPECT_EQ(after.back().frequency, 'Q');
    const auto gone = std::find_if(after.begin(), after.end(),
                                   [&](const gen::FundPlan& p) { return p.planNo == cancelled; });
    ASSERT_NE(gone, after.end());
    EXPECT_EQ(gone->status, gen::kPlanCancelled);
}

// An order an older server kept names no user in its history: after the start its fill still
// reaches the investor logged on as its account.
TEST_F(OrderMatchingRestart, AnOrderKeptWithoutItsUserIsToldToItsAccount) {
    feed_->StopTicker();
    const InstrumentState s = Pick(PlainEquity);
    const int32_t below = s.bids.back().price - 10 * s.tick;
    const DayOrderRecord resting = OrderOf(Equity(s, "INV0001", 0, 1, below));
    ASSERT_EQ(resting.status, gen::kStatusPending);
    TearDown();
    sim_.reset();
    std::filesystem::path file;
    for (const auto& e : std::filesystem::directory_iterator(root_ / "sim")) {
        if (e.path().filename().string().starts_with("day-")) {
            file = e.path();
        }
    }
    ASSERT_FALSE(file.empty());
    std::string text;
    {
        std::ifstream in(file);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The user closes each event of the history; an older server wrote none.
    const std::string user = ",=" + std::string(gen::kDemoUser);
    for (size_t at = text.find(user); at != std::string::npos; at = text.find(user, at)) {
        text.erase(at, user.size());
    }
    std::ofstream(file, std::ios::trunc) << text;
    SetUp();
    feed_->StopTicker();
    const auto investor = sim_->CreateSession("INV0001");
    ASSERT_TRUE(investor);
    const int told = NoticesBySession(*sim_)[investor->number];
    ASSERT_EQ(sim_->Command("inject trade " + s.symbol + " " + std::to_string(s.exchange) + " " +
                            std::to_string(below - 3 * s.tick)),
              "ok");
    ASSERT_EQ(orders_->OrderStatus(resting.orderNo), gen::kStatusFullyExecuted);
    EXPECT_TRUE(pelk::testing::Eventually([&] {
        return NoticesBySession(*sim_)[investor->number] > told;
    })) << "the fill was not told to the investor";
}

}  // namespace
}  // namespace pelk::sim
