// PriceAlerts through its exports and the real bus: alerts on "ALERTQ" and "ALCANCEL", checked
// against "PRCHNGA" and "INCHNG"; private news from "PRVTNEWS" to "UINEWS".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pelk/orders/testing/order_host.h"
#include "pelk/records/broadcast.h"
#include "pelk/records/instruments.h"
#include "pelk/records/link.h"

namespace {

namespace rec = pelk::records;
using namespace pelk::orders::testing;
using pelk::gen::Segment;

struct Alert {
    int32_t exchange;
    int32_t factor;
    int32_t type;
    int32_t condition;
    int32_t price;
    int32_t segment;
    std::string symbol;
};

// Drives the component through the host's bus. The alert list belongs to the component, not to the
// fixture, so it is emptied before and after each test.
class PriceAlertsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.bus().RecordRows("UIALERTDWN", 1, 1);
        host_.bus().RecordRows("UINEWS", 3, 4);
        ASSERT_TRUE(host_.Start("PriceAlerts", "InitialiseAlerts"));
        uninitialise_ = host_.Bind<int32_t()>("PriceAlerts", "UnInitialiseAlerts");
        ASSERT_NE(uninitialise_, nullptr);
        // Alerts left by an earlier test in the same process would add lines here. The export
        // empties the list yet leaves the topics subscribed, so Send works afterwards.
        uninitialise_();
        equity_ = host_.Pick(Segment::NseEquity);
        unique_ = host_.Unique(equity_);
        Clear();
    }
    void TearDown() override { uninitialise_(); }

    void Send(const char* topic, const Alert& a) {
        // Holds the symbol text the record points to, so it must live until Publish returns.
        Texts texts;
        rec::AlertRequestRec r{a.exchange, a.factor,  a.type,         a.condition,
                               a.price,    a.segment, texts(a.symbol)};
        host_.Publish(topic, &r, sizeof r);
    }
    void Price(int32_t kind, int32_t price, const std::string& unique) {
        rec::PriceChangeRec r{};
        r.Kind = kind;
        r.Price = price;
        // The record starts zeroed and the copy stops one byte short, so the name stays terminated
        // even when it fills the field.
        std::strncpy(r.Instrument, unique.c_str(), sizeof r.Instrument - 1);
        host_.Publish("PRCHNGA", &r, sizeof r);
    }
    void Index(int32_t value, const char* name) {
        rec::IndexChangeRec r{};
        r.IndexValue = value;
        r.One = 1;
        std::strncpy(r.IndexName, name, sizeof r.IndexName - 1);
        host_.Publish("INCHNG", &r, sizeof r);
    }
    // The texts of both topics, which must agree.
    std::vector<std::string> Fired() {
        std::vector<std::string> window;
        for (const Line& l : host_.Lines()) {
            EXPECT_EQ(l.kind, 3);
            window.push_back(l.text);
        }
        std::vector<std::string> display;
        for (const auto& row : host_.bus().Rows("UIALERTDWN")) {
            display.push_back(row.texts.at(0));
        }
        EXPECT_EQ(window, display);
        // Clearing here makes each call report only what fired since the previous one, which lets
        // a test check one step at a time.
        Clear();
        return window;
    }
    void Clear() {
        host_.ClearLines();
        host_.bus().Clear();
    }
    // A last-price alert on the picked NSE instrument, priced in ten-thousandths: Ltp(1, 1000000)
    // is met above 100.00.
    Alert Ltp(int32_t condition, int32_t price) const {
        return {0, 0, 1, condition, price, 2, OrderHost::WindowSymbol(equity_)};
    }

    OrderHost host_;
    int32_t (*uninitialise_)() = nullptr;
    pelk::gen::Instrument equity_;
    std::string unique_;
};

TEST_F(PriceAlertsTest, PriceConditionsAndTextsPerFactor) {
    const std::string sym = OrderHost::WindowSymbol(equity_);
    struct Case {
        int32_t factor, condition, trigger, kind, price;
        std::string text;  // empty: not met
    };
    const Case cases[] = {
        {0, 1, 1000000, 2, 1000100,
         "  Alert Details :  " + sym +
             "   Price Greater Than LTP Price @ 100.01 [SetPrice @ 100.00] for NSE"},
        {0, 1, 1000000, 2, 1000000, ""},
        {0, 2, 1000000, 2, 999900,
         "  Alert Details :  " + sym +
             "   Price Lesser Than LTP Price @ 99.99 [SetPrice @ 100.00] for NSE"},
        {0, 0, 1000000, 2, 1000000,
         "  Alert Details :  " + sym +
             "   Price Equal To LTP Condition @ 100.00 [SetPrice @ 100.00] for NSE"},
        {1, 1, 1000000, 1, 1000100,
         "  Alert Details :  " + sym +
             "   Price Greater Than Sell Price @ 100.01 [SetPrice @ 100.00] for NSE"},
        {1, 1, 1000000, 0, 1000100, ""},  // a bid change checks buy alerts only
        {2, 2, 1000000, 0, 999900,
         "  Alert Details :  " + sym +
             "    Price Lesser Than Buy Price @ 99.99 [SetPrice @ 100.00] for NSE"},
        {2, 0, 1000000, 0, 1000000,
         "  Alert Details :  " + sym +
             "   Price Equal To Buy Price @ 100.00 [SetPrice @ 100.00] for NSE"},
        {2, 2, 1000000, 2, 999900, ""},   // a trade checks last-price alerts only
        {0, 1, 1000000, 7, 1000100, ""},  // an unknown price kind
    };
    for (const Case& c : cases) {
        // The blanks around the symbol check that it is trimmed before lookup and display; the
        // expected texts hold the bare symbol.
        Send("ALERTQ", {0, c.factor, 1, c.condition, c.trigger, 2, "  " + sym + " "});
        Price(c.kind, c.price, unique_);
        const auto fired = Fired();
        if (c.text.empty()) {
            EXPECT_TRUE(fired.empty()) << c.factor << c.condition << c.kind;
        } else {
            EXPECT_EQ(fired, std::vector<std::string>{c.text});
        }
        // Empties the list, as the alert of one case could otherwise fire in the next or refuse
        // its alert.
        uninitialise_();
    }
}

TEST_F(PriceAlertsTest, AMetAlertFiresAtEveryChangeUntilCancelled) {
    Send("ALERTQ", Ltp(1, 1000000));
    Price(2, 1000100, unique_);
    Price(2, 1000200, unique_);
    Price(2, 1000200, "OTHER");
    // Met alerts are not used up: both changes above 100.00 fire the same alert, and the third,
    // for another instrument, does not.
    EXPECT_EQ(Fired().size(), 2u);
    Alert other = Ltp(1, 1000001);
    Send("ALCANCEL", other);  // another trigger: nothing removed
    Price(2, 1000100, unique_);
    EXPECT_EQ(Fired().size(), 1u);
    Send("ALCANCEL", Ltp(1, 1000000));
    Price(2, 1000100, unique_);
    EXPECT_TRUE(Fired().empty());
}

TEST_F(PriceAlertsTest, CurrencyContractsShowFourDecimals) {
    const auto& cur = host_.Pick(Segment::NseCurrency);
    ASSERT_EQ(cur.contractName.rfind("FUTCUR", 0), 0u) << cur.contractName;
    // The change below is 25 ten-thousandths above this trigger of 82.5000, a difference that two
    // decimals would hide. Price changes for this contract are keyed by its token, not by its
    // name.
    Send("ALERTQ", {0, 0, 1, 1, 825000, 1, cur.contractName});
    Price(2, 825025, std::to_string(cur.token));
    EXPECT_EQ(Fired(), std::vector<std::string>{
                           "  Alert Details :  " + cur.contractName +
                           "   Price Greater Than LTP Price @ 82.5025 [SetPrice @ 82.5000] "
                           "for NSECDS"});
}

TEST_F(PriceAlertsTest, IndexAlertsOnTheIndexName) {
    // Index values are hundredths: 499999 is 4999.99 and meets less-than 5000.00, while exactly
    // 500000 does not. Factor 3 belongs to no price kind, which shows that these alerts do not
    // depend on it.
    Send("ALERTQ", {0, 3, 2, 2, 500000, 2, "NIFTY"});
    Send("ALERTQ", {1, 3, 2, 1, 6000000, 2, "SENSEX"});
    Index(499999, "NIFTY");
    Index(500000, "NIFTY");
    Index(6000001, "SENSEX");
    Index(6000001, "NIFTYX");
    EXPECT_EQ(Fired(),
              (std::vector<std::string>{
                  "  Alert Details :  NIFTY  Lesser Than Trigger Price @ 4999.99 [SetPrice @ "
                  "5000.00] for NSE",
                  "  Alert Details :  SENSEX  Greater Than Trigger Price @ 60000.01 [SetPrice @ "
                  "60000.00] for BSE"}));
    Price(2, 499999, "NIFTY");  // a price change never meets an index alert
    EXPECT_TRUE(Fired().empty());
}

TEST_F(PriceAlertsTest, DuplicateScanAndCancelMatching) {
    Send("ALERTQ", Ltp(1, 1000000));
    Send("ALERTQ", Ltp(1, 1500000));  // refused by the first
    Send("ALERTQ", Ltp(1, 900000));   // kept
    Send("ALERTQ", {0, 1, 1, 1, 2000000, 2, OrderHost::WindowSymbol(equity_)});  // other factor
    // At 160.00 the alerts above 100.00 and 90.00 fire once each. The one above 150.00 would make
    // three had it been kept, and the sell alert is not checked by a last-price change.
    Price(2, 1600000, unique_);
    EXPECT_EQ(Fired().size(), 2u);  // 100.00 and 90.00, not 150.00
    Price(1, 2000100, unique_);
    EXPECT_EQ(Fired().size(), 1u);

    const auto& bse = host_.Pick(Segment::BseEquity);
    const std::string bseUnique = host_.Unique(bse);
    const Alert stored{1, 0, 1, 1, 500000, 2, OrderHost::WindowSymbol(bse)};
    Send("ALERTQ", stored);
    Alert otherSegment = stored;
    // For this exchange the unique symbol is found without the segment, and the cancel does not
    // compare segments, so a different one still removes the alert; 60.00 would otherwise exceed
    // its 50.00 trigger.
    otherSegment.segment = 5;
    Send("ALCANCEL", otherSegment);
    Price(2, 600000, bseUnique);
    EXPECT_TRUE(Fired().empty()) << bseUnique;

    // An unknown symbol is stored under an empty unique symbol and still cancels.
    Send("ALERTQ", {0, 0, 1, 1, 100, 2, "NOSUCH"});
    // Both symbols are empty here and 200 exceeds 100, so only the explicit check for an empty key
    // keeps this alert quiet.
    Price(2, 200, "");
    EXPECT_TRUE(Fired().empty());
    Send("ALCANCEL", {0, 0, 1, 1, 100, 2, "NOSUCH"});
    host_.Publish("ALERTQ", nullptr, 0);
    EXPECT_EQ(uninitialise_(), 0);
    // 160.00 would meet the alerts at 100.00 and 90.00, so silence shows that the export emptied
    // the list.
    Price(2, 1600000, unique_);
    EXPECT_TRUE(Fired().empty());
}

// A second alert is refused only when the first, with the same condition as the window sends
// it (0 equals, 1 greater, 2 lesser), already covers it; the lines at one value tell which.
TEST_F(PriceAlertsTest, DuplicateRuleByCondition) {
    struct Case {
        const char* what;
        Alert first, second;
        bool index;
        // Chosen so that the line count reveals whether the second alert was kept. Greater than
        // 100.00 then 90.00 is tried at 95.00, which meets the second alone; 100.00 then 150.00 is
        // tried at 160.00, which would give two lines if both were kept.
        int32_t value;
        size_t lines;
    };
    const Alert nifty{0, 3, 2, 0, 500000, 2, "NIFTY"};
    Alert niftyAbove = nifty;
    niftyAbove.condition = 1;
    Alert niftyHigher = niftyAbove;
    niftyHigher.price = 510000;
    const Case cases[] = {
        {"greater, higher trigger", Ltp(1, 1000000), Ltp(1, 1500000), false, 1600000, 1},
        {"greater, lower trigger", Ltp(1, 1000000), Ltp(1, 900000), false, 950000, 1},
        {"lesser, lower trigger", Ltp(2, 1000000), Ltp(2, 900000), false, 800000, 1},
        {"lesser, higher trigger", Ltp(2, 1000000), Ltp(2, 1100000), false, 1050000, 1},
        {"equals, same trigger", Ltp(0, 1000000), Ltp(0, 1000000), false, 1000000, 1},
        {"equals, other trigger", Ltp(0, 1000000), Ltp(0, 1010000), false, 1010000, 1},
        {"above 100 then below 150", Ltp(1, 1000000), Ltp(2, 1500000), false, 1200000, 2},
        {"equals 100 then above 90", Ltp(0, 1000000), Ltp(1, 900000), false, 1000000, 2},
        {"index equals, same value", nifty, nifty, true, 500000, 1},
        {"index above, higher value", niftyAbove, niftyHigher, true, 520000, 2},
    };
    for (const Case& c : cases) {
        uninitialise_();
        Send("ALERTQ", c.first);
        Send("ALERTQ", c.second);
        if (c.index) {
            Index(c.value, "NIFTY");
        } else {
            Price(2, c.value, unique_);
        }
        EXPECT_EQ(Fired().size(), c.lines) << c.what;
    }
}

TEST_F(PriceAlertsTest, AlertsSetWhilePricesArriveOnAnotherThread) {
    // Changes run from 1000100 to 1002099 while this thread adds and cancels equal-to alerts from
    // 1000000 to 1000199. How many meet depends on timing, so their texts are not counted.
    std::thread feed([&] {
        for (int i = 0; i < 2000; ++i) {
            Price(2, 1000100 + i, unique_);
        }
    });
    for (int i = 0; i < 200; ++i) {
        Send("ALERTQ", Ltp(0, 1000000 + i));
        Send("ALCANCEL", Ltp(0, 1000000 + i));
    }
    // The feed must be finished before the texts are cleared, or late ones would mix with the
    // final check, which shows that the list still works after the concurrent use.
    feed.join();
    Clear();
    Send("ALERTQ", Ltp(1, 1000000));
    Price(2, 1000100, unique_);
    EXPECT_EQ(Fired().size(), 1u);
}

// A private news message in its network-order form behind the router's status word.
std::vector<uint8_t> News(int16_t count, char priority, const std::string& text,
                          const std::string& headline = "Results today", int32_t delivered = -1) {
    std::vector<uint8_t> w;
    // Writes a fixed-width field: a short text is padded with zero bytes and a longer one is cut
    // at the width.
    auto text_ = [&](const std::string& s, size_t width) {
        for (size_t i = 0; i < width; ++i) {
            w.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
        }
    };
    // Highest byte first: 93015 is 0x00016B57 and goes out as 00 01 6B 57.
    auto int_ = [&](uint32_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) {
            w.push_back(static_cast<uint8_t>(v >> (8 * i)));
        }
    };
    int_(0, 4);  // the router's status
    w.push_back('2');
    text_("PART01", 18);
    text_("USER7", 12);
    text_("user@example.org", 30);
    text_(headline, 128);
    w.push_back(static_cast<uint8_t>(priority));
    int_(93015, 4);
    int_(0, 4);
    int_(static_cast<uint16_t>(count), 2);
    text_(text, text.size());
    int_(0, 4);
    // A length of 0 or more sets the finished message to that many bytes; the default of -1 leaves
    // it whole.
    if (delivered >= 0) {
        w.resize(static_cast<size_t>(delivered));
    }
    return w;
}

TEST_F(PriceAlertsTest, PrivateNewsIsForwarded) {
    const std::string text = "Board meeting at 10";  // 19 bytes
    auto m = News(19, '2', text);
    host_.Publish("PRVTNEWS", m.data(), static_cast<int32_t>(m.size()));
    m = News(0, '1', "");
    host_.Publish("PRVTNEWS", m.data(), static_cast<int32_t>(m.size()));
    // Fills the whole 128-byte headline field, so no zero byte ends it and the reader has to stop
    // at the field's width.
    const std::string headline(128, 'H');
    m = News(3, 'x', "abc", headline);
    host_.Publish("PRVTNEWS", m.data(), static_cast<int32_t>(m.size()));
    const std::string big(815, 'b');  // the most a 1024-byte notification holds
    m = News(815, '0', big);
    host_.Publish("PRVTNEWS", m.data(), static_cast<int32_t>(m.size()));
    // The status and the fields before the text take 204 bytes, so a message cut to 228 holds 24
    // of the 50 announced text bytes. Unpacking then fails and nothing is forwarded.
    m = News(50, '0', std::string(50, 'c'), "x", 204 + 4 + 20);  // the text runs past the bytes
    host_.Publish("PRVTNEWS", m.data(), static_cast<int32_t>(m.size()));
    host_.Publish("PRVTNEWS", nullptr, 0);

    const auto rows = host_.bus().Rows("UINEWS");
    // Three of the six messages go through: the one with count 0, the one cut short and the one
    // without data publish nothing.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ints, (std::vector<int32_t>{5, 93015, 2}));
    EXPECT_EQ(rows[0].texts[0], "Results today");
    EXPECT_EQ(rows[0].texts[1], text);
    EXPECT_EQ(rows[0].texts[2], "USER7");
    EXPECT_EQ(rows[0].texts[3], "PART01");
    EXPECT_EQ(rows[1].ints[2], 3);
    EXPECT_EQ(rows[1].texts[0], headline);
    EXPECT_EQ(rows[2].texts[1], std::string(800, 'b'));
}

}  // namespace
