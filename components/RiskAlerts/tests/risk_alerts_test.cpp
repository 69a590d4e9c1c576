// RiskAlerts through its export and the real bus: live alerts on "RMSALTMSG", downloaded ones on
// "ALTDWNLD", the texts on "UIORDADDRSP" and "UIALERTDWN".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/common/risk_alert_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/records/downloads.h"
#include "pelk/records/link.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
namespace risk = pelk::common::risk;
using namespace pelk::orders::testing;

// The two dealers differ only in the role setting, yet the margin loss test expects the second to
// get no text at all, so a dealer case must name its role.
enum class User { Investor, DealerRole1, DealerRole2 };

// Pack writes into 1024 bytes and the vector is then cut to the length it returns. The tests with
// short bodies and appended records depend on that exact length.
template <typename M>
std::vector<uint8_t> Body(const M& m) {
    std::vector<uint8_t> out(1024);
    out.resize(static_cast<size_t>(m.Pack(out)));
    return out;
}

// The loss is held in hundredths of a percent: 1234 appears in the expected texts as 12.34 %.
risk::TMTMAlert Mtm() {
    risk::TMTMAlert m;
    m.m_CLevel = 2;
    m.m_MTMPer = 1234;
    return m;
}

class RiskAlertsTest : public ::testing::Test {
protected:
    // Recording of the display rows begins before the component starts. Lines written during the
    // start are dropped, so that Window() gives a test only the lines it caused.
    void SetUp() override {
        host_.bus().RecordRows("UIALERTDWN", 1, 1);
        ASSERT_TRUE(host_.Start("RiskAlerts", "InitialiseRiskAlerts"));
        host_.ClearLines();
    }

    // The role is written for the investor too, so that no role from an earlier case on the same
    // host stays in force.
    void As(User u) {
        host_.SetSetting("SetUserType", u == User::Investor ? 0 : 1);
        host_.SetSetting("SetUserRole", u == User::DealerRole2 ? 2 : 1);
    }

    // A live alert of the type character with the body, for the client.
    void Live(char type, const std::vector<uint8_t>& body, const char* client = "INV0042",
              int32_t status = 0) {
        risk::TAlertNotification e;
        e.SetClientID(client);
        e.m_AlertType = 0;
        e.SetISerialMessage(body);
        std::vector<uint8_t> wire(1024);
        wire.resize(static_cast<size_t>(e.Pack(wire)));
        // The type is packed as 0 and byte 12 is then overwritten, which lets a test send any
        // character, also 'N' or '9', which are expected to publish nothing.
        wire[12] = static_cast<uint8_t>(type);
        rec::AlertNoticeRec r{};
        r.Status = status;
        std::memcpy(r.Body, wire.data(), wire.size());
        host_.Publish("RMSALTMSG", &r, sizeof r);
    }
    // Unlike in Live, the kind goes as a plain number beside the body, so negative and unknown
    // kinds can be sent directly.
    void Downloaded(int32_t kind, const std::vector<uint8_t>& body) {
        rec::AlertMessageRec r{};
        r.AlertType = kind;
        std::memcpy(r.Message, body.data(), body.size());
        host_.Publish("ALTDWNLD", &r, sizeof r);
    }

    // A line of another kind than 3 fails the test but is still returned, so the later comparison
    // shows its text as well.
    std::vector<std::string> Window() {
        std::vector<std::string> out;
        for (const Line& l : host_.Lines()) {
            EXPECT_EQ(l.kind, 3);
            out.push_back(l.text);
        }
        return out;
    }
    // A row without a number or a text makes at() throw, which fails the test instead of reading
    // past the row.
    std::vector<std::string> Display() {
        std::vector<std::string> out;
        for (const auto& row : host_.bus().Rows("UIALERTDWN")) {
            EXPECT_EQ(row.ints.at(0), 3);
            out.push_back(row.texts.at(0));
        }
        return out;
    }
    // Both outputs are emptied together. Recording goes on, since tests read new rows after a
    // Clear.
    void Clear() {
        host_.ClearLines();
        host_.bus().Clear();
    }

    // Cases within one test share this host, so each has to set its user and clear the outputs
    // first. gtest builds a new fixture for each test.
    OrderHost host_;
};

// For the margin loss the window text has line breaks inside and at its end, while the display
// gets one line. For the investor's margin call it is the other way round.
const std::string kMtmInvestorBroken =
    " This is to bring to your notice that your MTM loss is at 12.34 %. Please square off \r\n"
    " your open positions or increase your margin resources to keep your positions active.\r\n";
const std::string kMtmInvestorLine =
    " This is to bring to your notice that your MTM loss is at 12.34 %. Please square off your "
    "open positions or increase your margin resources to keep your positions active.";

TEST_F(RiskAlertsTest, MtmWordingByUserLiveAndDownloaded) {
    struct Case {
        User user;
        bool live;
        std::vector<std::string> window;
        std::vector<std::string> display;
    };
    const std::string dealer = "Investor INV0042 has reached level 2 and MTM loss is at 12.34 %";
    const Case cases[] = {
        {User::Investor, true, {kMtmInvestorBroken}, {kMtmInvestorLine}},
        {User::Investor, false, {kMtmInvestorBroken}, {}},
        {User::DealerRole1, true, {dealer + "\r\n"}, {dealer}},
        // A downloaded alert carries no client: the last live one's is not named for it, and
        // the text says so instead of a blank name.
        {User::DealerRole1,
         false,
         {"An investor has reached level 2 and MTM loss is at 12.34 %\r\n"},
         {}},
        {User::DealerRole2, true, {}, {}},
        {User::DealerRole2, false, {}, {}},
    };
    for (const Case& c : cases) {
        As(c.user);
        Live('1', {}, "INV0042", 1);  // a nonzero status only names no client
        Live('0', {}, "INV0042");     // kind 0 stores the client and says nothing
        // Whatever the two alerts above gave is dropped, so that only the alert under test is
        // compared.
        Clear();
        if (c.live) {
            Live('1', Body(Mtm()));
        } else {
            Downloaded(1, Body(Mtm()));
        }
        EXPECT_EQ(Window(), c.window) << static_cast<int>(c.user) << c.live;
        EXPECT_EQ(Display(), c.display) << static_cast<int>(c.user) << c.live;
    }
}

TEST_F(RiskAlertsTest, CashStockAndMarginTexts) {
    // Money fields count ten-thousandths: 56789 is shown as 5.68 and 15000 as 1.50, padded with
    // blanks to six characters. The settlement amount is expected in whole units, so 1234567 gives
    // 123.00.
    risk::TCashAlert cash;
    cash.m_SettlAmount = 1234567;
    cash.m_ShortAmount = 56789;
    cash.m_SettlDate = 20240115;
    risk::TDeliveryAlert stock;
    pc::SetText(stock.m_Symbol, "RELIANCE");
    stock.m_NoofRecord = 3;
    // The body is the header followed directly by its records, and m_NoofRecord must equal the
    // number appended. Record 1 has quantity 100, shortfall 10 and date 20240117.
    std::vector<uint8_t> stockBody = Body(stock);
    for (int i = 1; i <= 3; ++i) {
        risk::TDeliveryAlert_rec r;
        r.m_PayableQty = 100 * i;
        r.m_Shortby = 10 * i;
        r.m_sttlenddate = 20240116 + i;
        const auto b = Body(r);
        stockBody.insert(stockBody.end(), b.begin(), b.end());
    }
    risk::TFNOMarginAlert margin;
    margin.m_CreditGiven = 1000000;
    margin.m_TotalMargin = 2500000;
    margin.m_MarginOutOfCredit = 15000;

    As(User::Investor);
    Live('2', Body(cash));
    const std::string cashText =
        "For cash settlement on 20240115 worth Rs.123.00  you are falling short by Rs.   5.68. "
        "Please arrange to deliver the funds immediately";
    EXPECT_EQ(Window(), std::vector<std::string>{cashText});
    EXPECT_EQ(Display(), std::vector<std::string>{cashText});

    Clear();
    Live('3', stockBody);
    const auto stockWindow = Window();
    // Each record gives a line of its own. ASSERT ends the test on another count, since the checks
    // below index the vector.
    ASSERT_EQ(stockWindow.size(), 3u);
    EXPECT_EQ(stockWindow[0],
              "For stock settlement on 20240117 on scrip RELIANCE for 100 you are falling short "
              "by 10.  Please arrange to deliver the stock immediately");
    // The 56 characters end at the first digit of 300, enough to tell the third record by its date
    // and quantity.
    EXPECT_EQ(stockWindow[2].substr(0, 56),
              "For stock settlement on 20240119 on scrip RELIANCE for 3");
    EXPECT_EQ(Display(), stockWindow);

    Clear();
    Live('7', Body(margin));
    EXPECT_EQ(Window(), std::vector<std::string>{
                            " You are on Margin Call in the F&O segment. Credits given to you are "
                            "100.00 Total F&O Margins are 250.00 Margins held out of credit are "
                            "  1.50"});
    EXPECT_EQ(Display(), std::vector<std::string>{
                             " You are on Margin Call in the F&O segment. Credits given to you "
                             "are 100.00 Total F&O Margins \r\nare 250.00 Margins held out of "
                             "credit are   1.50\r\n "});

    Clear();
    As(User::DealerRole1);
    Live('2', Body(cash), "CLIENT9");
    EXPECT_EQ(Window(), std::vector<std::string>{
                            "For cash settlement on 20240115 worth Rs. 123.00, Investor CLIENT9 "
                            "is falling short by Rs.   5.68"});
    Clear();
    Downloaded(7, Body(margin));  // not the last live client's
    EXPECT_EQ(Window(), std::vector<std::string>{
                            "An investor is on Margin Call in the F&O segment. Credits given "
                            "are 100.00. Total F&O Margins are 250.00 Margins held out of credit "
                            "are   1.50"});
    EXPECT_TRUE(Display().empty());
}

// DealerRole2, silent for the margin loss, still gets this kind. The live alert appears only on
// the display and the downloaded one only in the window.
TEST_F(RiskAlertsTest, MarketInterestGoesToEveryUserOnce) {
    const auto& inst = host_.Pick(pelk::gen::Segment::NseEquity);
    const std::string unique = host_.Unique(inst);
    const std::string name = host_.scrip().GetAllExchSymbol(unique);
    // With an empty name the known and the unknown symbol would give the same text, and the test
    // would prove nothing.
    ASSERT_FALSE(name.empty());
    risk::TOpenInterestAlert known;
    pc::SetText(known.m_ExchangeID, "NSE");
    pc::SetText(known.m_Symbol, unique);
    known.m_LevelCrossed = 4;
    // Only the symbol differs from the known alert. No name is found for it, which leaves three
    // blanks between "for" and NSE.
    risk::TOpenInterestAlert unknown = known;
    pc::SetText(unknown.m_Symbol, "NOSUCH");

    As(User::DealerRole2);
    Live('5', Body(known));
    EXPECT_TRUE(Window().empty());
    EXPECT_EQ(Display(),
              std::vector<std::string>{"MarketInterestAlert- AlertLevel 4  for " + name + "  NSE"});
    Clear();
    Downloaded(5, Body(unknown));
    EXPECT_EQ(Window(), std::vector<std::string>{"MarketInterestAlert- AlertLevel 4  for   NSE"});
    EXPECT_TRUE(Display().empty());
}

// All the alerts go out before one check at the end, so a failure tells that something was
// published but not by which alert.
TEST_F(RiskAlertsTest, SilentKindsBadTypesAndBadBodiesPublishNothing) {
    As(User::Investor);
    risk::TDeliveryAlert stock;
    stock.m_NoofRecord = 2;
    // The header promises two records and one follows. Although that one is whole, no line is
    // expected for it: a short body gives nothing, not a part.
    std::vector<uint8_t> oneRecordShort = Body(stock);
    const auto rec1 = Body(risk::TDeliveryAlert_rec());
    oneRecordShort.insert(oneRecordShort.end(), rec1.begin(), rec1.end());
    stock.m_NoofRecord = -1;
    const auto negative = Body(stock);
    stock.m_NoofRecord = 0;
    const auto none = Body(stock);
    auto shortMtm = Body(Mtm());
    shortMtm.pop_back();

    Live('4', Body(risk::TOpenInterestAlert()));
    Live('6', Body(risk::TPriceAlert()));
    Live('N', Body(Mtm()));
    Live('9', Body(Mtm()));
    Live('1', Body(Mtm()), "INV0042", 7);  // nonzero status
    Live('3', oneRecordShort);             // the second record is past the body
    Live('3', negative);
    Live('3', none);
    Live('1', shortMtm);
    Downloaded(8, Body(Mtm()));
    Downloaded(-3, Body(Mtm()));
    host_.Publish("RMSALTMSG", nullptr, 0);
    // Two of the int's four bytes are sent, fewer than the record's kind alone takes.
    const int32_t tiny = 0;
    host_.Publish("ALTDWNLD", &tiny, 2);
    EXPECT_TRUE(Window().empty());
    EXPECT_TRUE(Display().empty());
}

}  // namespace
