// DerivTradeBook through its exports and the real bus.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/datetime.h"
#include "pelk/common/message.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/row_sink.h"
#include "pelk/records/caches.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/downloads.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::RowSink;
using pelk::orders::testing::Texts;

// Holds its own copies of the texts, because the component frees the row's strings as soon as the
// callback and the notification are done.
struct SeenRow {
    int32_t asker;
    std::string tradeNo;
    std::string symbol;
    std::string series;
    std::string settlor;
    std::string shortSell;
    int32_t brokerage;
};

// Global because the row callback is a plain function with no context argument; SetUp empties it
// for each test.
RowSink<SeenRow> gRows;

// Copies the row inside the callback, the only time its string pointers can be relied on.
void OnRow(int32_t asker, void* row) {
    const auto* r = static_cast<const rec::TradeRowRec*>(row);
    gRows.Push({asker, platform::NarrowLowBytes(r->TradeNo), platform::NarrowLowBytes(r->Symbol),
                platform::NarrowLowBytes(r->Series), platform::NarrowLowBytes(r->Settlor),
                platform::NarrowLowBytes(r->ShortSellId), r->Brokerage});
}

// Starts the component on a host for each test and offers one record builder per topic, so that a
// test changes only the fields it is about.
class DerivTradeBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        gRows.Clear();
        // Recording starts before the component does, so no conversion message can be missed.
        host_.bus().Record("CTODTRD");
        ASSERT_TRUE(host_.Start("DerivTradeBook", "InitialiseDerivTradeBook"));
        future_ = &host_.Pick(Segment::NseFo, 0);
        for (const auto& i : host_.universe().instruments) {
            // An option is recognised by its strike above zero; the first one in the universe will
            // do.
            if (i.segment == Segment::NseFo && i.strike1e4 > 0) {
                option_ = &i;
                break;
            }
        }
        // Stops the test here, before a null option could be dereferenced.
        ASSERT_NE(option_, nullptr);
    }

    // The values are chosen to show up in the output: the blanks around FXO-1 must be trimmed,
    // 1234567 is a price of 123.4567, and 101500000 is the time 10:15:00:000. Brokerage 9 and the
    // settlor text are fields a notice does not have.
    rec::TradeCacheRec Downloaded(const char* tradeNo, const pelk::gen::Instrument& i) {
        rec::TradeCacheRec r{};
        pc::SetText(r.m_OrderID, "2000000001");
        pc::SetText(r.m_TradeId, tradeNo);
        pc::SetText(r.m_ExchRefNo, " FXO-1 ");
        pc::SetText(r.m_ExchTradeRefNo, "FXT-1");
        pc::SetText(r.m_OnbehalfOfUser, "INV001");
        pc::SetText(r.m_LastModifyUserId, "DEALER02");
        pc::SetText(r.m_Symbol, std::to_string(i.token));
        r.m_Product = 5;
        r.m_ExDestination = 0;
        r.m_OrderVerb = 0;
        r.m_TradeQty = 50;
        r.m_TradePrice = 1234567;
        r.m_CashMargin = 2;
        r.m_settlNo = 11;
        r.m_Brokerage = 9;
        r.m_ExchLmDate = 20240115;
        r.m_ExchLmTime = 101500000;
        pc::SetText(r.m_ExtraText, "SETT");
        return r;
    }
    // Differs from the download in client, quantity and price and leaves the user and brokerage
    // out, so a row tells which message a value came from.
    rec::DerivTradeCacheRec Notice(const char* tradeNo, const pelk::gen::Instrument& i) {
        rec::DerivTradeCacheRec r{};
        pc::SetText(r.m_PelkOrderID, "2000000001");
        pc::SetText(r.m_TradeID, tradeNo);
        pc::SetText(r.m_ClientID, "INV002");
        pc::SetText(r.m_Symbol, std::to_string(i.token));
        r.m_Product = 5;
        r.m_TradeQuantity = 25;
        r.m_TradePrice = 1000000;
        return r;
    }
    template <typename Rec>
    void Send(const char* topic, const Rec& r) {
        host_.Publish(topic, &r, sizeof r);
    }
    // "ALL" lets every contract through; any other text is the contract's display symbol, not its
    // token.
    void Snapshot(const char* symbol = "ALL") {
        rec::TradeFilterRec f{5, 3, 6, texts_("ALL"), texts_(symbol)};
        host_.Snapshot("FOTRDSNAP", &f, sizeof f, &OnRow);
    }
    // The count is the total since SetUp, not that of the latest snapshot, so a test adds up the
    // rows it expects so far.
    static std::vector<SeenRow> Rows(size_t wait) { return gRows.WaitFor(wait); }

    OrderHost host_;
    Texts texts_;
    const pelk::gen::Instrument* future_ = nullptr;
    const pelk::gen::Instrument* option_ = nullptr;
};

// D1 comes twice and D2 once, so two conversion messages and two rows are expected. The repeated
// notice updates the stored D1 instead of adding an entry.
TEST_F(DerivTradeBookTest, ATradeDownloadedAndNotifiedIsKeptOnceWithTheDownloadsUser) {
    Send("DRTRDDWLDCACHE", Downloaded("D1", *future_));
    Send("DRORDTRDNOTF", Notice("D1", *future_));
    Send("DRORDTRDNOTF", Notice("D2", *future_));
    // A message without data must be turned away before it is read, and so must add neither a
    // trade nor a conversion message.
    host_.Publish("DRORDTRDNOTF", nullptr, 0);
    EXPECT_EQ(host_.bus().Received("CTODTRD").size(), 2u);
    Snapshot();
    const auto rows = Rows(2);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].tradeNo, "D1");
    EXPECT_EQ(rows[0].brokerage, 9) << "the notice keeps the downloaded brokerage";
    EXPECT_EQ(rows[0].settlor, "") << "the notice carries no settlor";
    EXPECT_EQ(rows[0].series, "  ");
    EXPECT_EQ(rows[0].shortSell, " ");
    EXPECT_EQ(rows[0].symbol,
              host_.scrip().GetDerivSymbolByProdExch(std::to_string(future_->token), 5, 0));
    EXPECT_EQ(rows[1].tradeNo, "D2");
    // One notification is sent per delivered row, hence two.
    ASSERT_TRUE(host_.WaitNotifies(1002, 2));
}

// The filtered snapshot gives one row (D2), the one for all contracts two more, which makes three,
// and the later notice D3 is the fourth.
TEST_F(DerivTradeBookTest, ASecondSnapshotOfTheAskerReplacesItsFilter) {
    Send("DRORDTRDNOTF", Notice("D1", *future_));
    Send("DRORDTRDNOTF", Notice("D2", *option_));
    const std::string contract =
        host_.scrip().GetDerivSymbolByProdExch(std::to_string(option_->token), 5, 0);
    Snapshot(contract.c_str());
    auto rows = Rows(1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].tradeNo, "D2");
    Snapshot();
    rows = Rows(3);
    EXPECT_EQ(rows.size(), 3u);
    ASSERT_TRUE(host_.Start("DerivTradeBook", "UnInitialiseDerivTradeBook"));
    // The component still listens after its uninitialise export, and the asker gets the new trade
    // without a further snapshot.
    Send("DRORDTRDNOTF", Notice("D3", *future_));
    rows = Rows(4);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[3].tradeNo, "D3");
}

TEST_F(DerivTradeBookTest, TheBackupAlwaysSeparatesWithCommas) {
    rec::TradeCacheRec mcx = Downloaded("D1", *option_);
    // Exchange 2 makes the price print with four places, which the expected text below relies on.
    mcx.m_ExDestination = 2;
    Send("DRTRDDWLDCACHE", mcx);
    const auto file = host_.root() / "fo.csv";
    // Asks for "|" on purpose; the file must still come out with commas.
    rec::TradeBackupRec r{texts_(file.string()), texts_("|")};
    host_.Publish("BACKUPTRD", &r, sizeof r);
    // The file is read straight after Publish, so the save has to be finished by the time that
    // call returns.
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    const std::string line = s.str();
    EXPECT_EQ(line.rfind("2000000001,FXO-1,", 0), 0u) << line;
    // Settlement 11, the price padded to nine characters, quantity, side 0 as "Buy", client,
    // exchange trade number and user follow one another. No order was sent, so the order time is
    // zero.
    EXPECT_NE(line.find(",11, 123.4567,50,Buy,INV001,FXT-1,DEALER02," + pc::GetDateTextDMY() +
                        ",10:15:00:000,00:00:00:000"),
              std::string::npos)
        << line;
    EXPECT_EQ(line.find('|'), std::string::npos);
    EXPECT_EQ(line.back(), '\n');
}

// The exchange column names the market as the trade book does: the store files MCX currency
// and MCD commodities under products of their own, which a plain look-up of the trade's misses.
TEST_F(DerivTradeBookTest, TheBackupNamesEachTradesMarket) {
    struct Case {
        Segment segment;
        int32_t exchange;
        int32_t product;
        const char* market;
    };
    const Case cases[] = {
        {Segment::NseFo, 0, 5, "NSEFO"},        {Segment::NseCurrency, 0, 1, "NSECDS"},
        {Segment::McxCurrency, 2, 1, "MCXCDS"}, {Segment::NcdCommodity, 3, 0, "NCDEX"},
        {Segment::McdCommodity, 4, 0, "MCDEX"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The trade numbers M1 to M5 differ because the book keeps one entry per number; a
        // repeated one would overwrite the case before it.
        rec::TradeCacheRec r =
            Downloaded(("M" + std::to_string(++n)).c_str(), host_.Pick(c.segment, 0));
        // The shared start of the order numbers lets the loop below pick out this test's lines.
        pc::SetText(r.m_OrderID, "300000000" + std::to_string(n));
        r.m_ExDestination = c.exchange;
        r.m_Product = c.product;
        Send("DRTRDDWLDCACHE", r);
    }
    const auto file = host_.root() / "markets.csv";
    rec::TradeBackupRec r{texts_(file.string()), texts_(",")};
    host_.Publish("BACKUPTRD", &r, sizeof r);
    std::ifstream in(file);
    std::vector<std::string> markets;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("300000000")) {
            continue;  // a trade of another case
        }
        std::stringstream fields(line);
        std::string field;
        // After three reads the field holds the third column, the market.
        for (int column = 0; column < 3; ++column) {
            std::getline(fields, field, ',');
        }
        markets.push_back(field);
    }
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        expected.emplace_back(c.market);
    }
    // Compares in order as well, so the lines must come out in the order the trades were sent.
    EXPECT_EQ(markets, expected);
}

// A currency price keeps its four places in the backup line on both currency markets; other
// contracts print two.
TEST_F(DerivTradeBookTest, TheBackupKeepsACurrencyPriceToFourPlaces) {
    struct Case {
        Segment segment;
        int32_t exchange;
        int32_t product;
        int32_t price1e4;
        const char* printed;
    };
    // The first case gets four places by its product alone, the second by product and exchange,
    // and the last two get two places. 832825 is 83.2825, padded with two blanks to nine
    // characters; 1234567 is rounded to 123.46.
    const Case cases[] = {
        {Segment::NseCurrency, 0, 1, 832825, "  83.2825"},
        {Segment::McxCurrency, 2, 1, 831100, "  83.1100"},
        {Segment::NseFo, 0, 5, 1234567, "   123.46"},
        {Segment::McdCommodity, 4, 0, 1234567, "   123.46"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Numbers P1 to P4 keep these trades apart from each other and from those of the other
        // tests.
        rec::TradeCacheRec r =
            Downloaded(("P" + std::to_string(++n)).c_str(), host_.Pick(c.segment, 0));
        // A different start from the market test's, so neither test picks up the other's lines.
        pc::SetText(r.m_OrderID, "400000000" + std::to_string(n));
        r.m_ExDestination = c.exchange;
        r.m_Product = c.product;
        r.m_TradePrice = c.price1e4;
        Send("DRTRDDWLDCACHE", r);
    }
    const auto file = host_.root() / "prices.csv";
    rec::TradeBackupRec r{texts_(file.string()), texts_(",")};
    host_.Publish("BACKUPTRD", &r, sizeof r);
    std::ifstream in(file);
    std::vector<std::string> prices;
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with("400000000")) {
            continue;  // a trade of another case
        }
        std::stringstream fields(line);
        std::string field;
        // The price is the ninth column. The blank fifth one counts too, as getline returns an
        // empty field between two commas.
        for (int column = 0; column < 9; ++column) {
            std::getline(fields, field, ',');
        }
        prices.push_back(field);
    }
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        expected.emplace_back(c.printed);
    }
    // The padding is compared too, so a change of width fails here even when the digits are right.
    EXPECT_EQ(prices, expected);
}

}  // namespace
