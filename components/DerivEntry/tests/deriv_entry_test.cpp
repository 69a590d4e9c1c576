// DerivEntry through its exports and the real bus: the test publishes the windows' records and
// the server's replies, and reads the requests, cache records and message-window lines.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pelk/common/fo_order_messages.h"
#include "pelk/common/message.h"
#include "pelk/orders/testing/messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/platform/registry.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;

constexpr const char* kCacheTopics[] = {
    "DRORDADDCHE", "DRSPORDADDCHE", "DRMODACPCHE", "DRSPMODACPCHE", "DRCANACPCHE",  "DRSPCANACPCHE",
    "DRMODREJCHE", "DRSPMODREJCHE", "DRCANREJCHE", "DRSPCANREJCHE", "DRORDTRDNOTF", "SPORDTRDNOTF"};

using pelk::orders::testing::RecordAs;
using pelk::orders::testing::UnpackedAs;

class DerivEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* topic : kCacheTopics) {
            host_.bus().Record(topic);
        }
        ASSERT_TRUE(host_.Start("DerivOrderBook", "InitialiseDerivOrderBook"));
        ASSERT_TRUE(host_.Start("DerivEntry", "InitialiseDerivEntry"));
        future_ = &host_.Pick(Segment::NseFo, 0);
        unique_ = host_.Unique(*future_);
        auto* displayExch =
            host_.Bind<const char*(int32_t, int32_t)>("SettingStore", "GetDisplayExch");
        ASSERT_NE(displayExch, nullptr);
        nse_ = displayExch(0, 5);
    }

    void Reply(const char* code, const pc::TBaseMessage& body, int32_t responseCode = 0) {
        pelk::orders::testing::PublishReply(host_, code, body, responseCode);
    }

    rec::OrderAddRec AddRecord(Texts& t, int32_t segment, int32_t exchange,
                               const std::string& symbol) {
        rec::OrderAddRec r{};
        r.Quantity = 50;
        r.SegmentNo = segment;
        r.InstrumentKind = 8;
        r.DisclosedQty = 10;
        r.MinFillQty = 5;
        r.Price = 1234500;
        r.ProtectionPct = 250;
        r.OrderType = 1;
        r.Exchange = exchange;
        r.Settlement = 1;
        r.PriceConfirmed = 1;
        r.ValidityDate = 20240130;
        r.InvestorId = t("INV001");
        r.Symbol = t(symbol);
        r.SettlorOrClass = t("SETT1");
        r.ShortSellRef = t("");
        return r;
    }

    pc::TFOOrderAddResponse AddAnswer(int32_t product = 5) {
        pc::TFOOrderAddResponse m;
        m.SetPelkOrderID("1000000001");
        m.SetSecondaryOrderID("");
        m.SetClOrdID("Test");
        m.SetClientID("INV001");
        m.SetSymbol(unique_);
        m.SetProduct(product);
        m.SetCIFCode(1);
        m.SetExDestination(0);
        m.SetCashMargin(1);
        m.SetOrderType(1);
        m.SetOrderVerb(0);
        m.SetPrice(1234500);
        m.SetOrderQty(50);
        m.SetLeavesQty(50);
        m.SetExecInst(0);
        m.SetCapacity(1);
        m.SetTimeInForce(0);
        m.SetOrderStatus(7);
        m.SetSubOrderStatus(7);
        m.SetSettid("SETT1");
        m.SetTimestamp(93015123456LL);
        return m;
    }

    pc::TFOOrderCancelReject Rejection(int32_t response, const std::string& orderNo) {
        pc::TFOOrderCancelReject m;
        m.SetPelkOrderID(orderNo);
        m.SetSecondaryOrderID("EX1");
        m.SetClientID("INV001");
        m.SetProduct(5);
        m.SetExDestination(0);
        m.SetRejectBy('E');
        m.SetRejectCode(16);
        m.SetRejectResponse(response);
        m.SetOrderStatus(0);
        m.SetExchDate(20240115);
        m.SetExchTime(93000);
        m.SetRejectText("  Order not found  ");
        return m;
    }

    std::vector<std::vector<uint8_t>> Got(const char* topic) { return host_.bus().Received(topic); }

    OrderHost host_;
    const pelk::gen::Instrument* future_ = nullptr;
    std::string unique_;
    std::string nse_;
};

// ---- Requests ----

TEST_F(DerivEntryTest, AddLeavesByteExactUnderTheSegmentsCode) {
    Texts t;
    const rec::OrderAddRec r = AddRecord(t, 5, 0, future_->contractName);
    host_.Publish("DRORADRQ", &r, sizeof r);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& q = requests[0];
    EXPECT_EQ(q.code, "DRORADRQ");
    EXPECT_EQ(q.client, "INV001");
    ASSERT_EQ(q.body.size(), 114u);
    EXPECT_EQ(q.published, 4 + 20 + 114u);
    EXPECT_EQ(q.declared, 20 + 114u);

    const auto got = UnpackedAs<pc::TFOOrderAddRequest>(q.body);
    pc::TFOOrderAddRequest want;
    want.SetClOrdID("Test");
    want.SetClientID("INV001");
    want.SetLegNo(0);
    want.SetOrderLegNumber(0);
    want.SetSymbol(unique_);
    want.SetProduct(5);
    want.SetCIFCode(8);
    want.SetExDestination(0);
    want.SetCashMargin(1);
    want.SetOrderType(1);
    want.SetOrderVerb(0);
    want.SetPrice(1234500);
    want.SetStopPx(0);
    want.SetMktPercentage(250);
    want.SetOrderQty(50);
    want.SetMaxFloor(10);
    want.SetMinQty(5);
    want.SetExecInst(0);
    want.SetCapacity(1);
    want.SetTimeInForce(0);
    want.SetExpiryDate(20240130);
    want.SetClientAppType(1);
    want.SetPriceProtect('N');
    want.SetDate(got.m_Date);
    want.SetTime(got.m_Time);
    want.SetSettid("SETT1");
    std::vector<uint8_t> packed(114);
    ASSERT_EQ(want.Pack(packed), 114);
    EXPECT_EQ(q.body, packed);
    EXPECT_GT(got.m_Date, 20000000);
    EXPECT_LT(got.m_Time, 235960);
}

TEST_F(DerivEntryTest, ServerCodesAndProductsBySegmentExchangeAndSpread) {
    struct Case {
        int32_t segment;
        int32_t exchange;
        bool spread;
        int32_t bulk;
        int32_t confirmed;
        const char* code;
        int32_t product;
        const char* clOrdId;
        char protect;
    };
    const Case cases[] = {
        {5, 0, false, 0, 1, "DRORADRQ", 5, "Test", 'N'},
        {5, 0, true, 0, 0, "DRSPADRQ", 5, "Test", 'Y'},
        {8, 2, true, 1, 1, "CUSPADRQ", 1, "BulkOrder", 'N'},
        {8, 2, false, 0, 1, "CUORADRQ", 1, "Test", 'N'},
        {1, 0, false, 0, 1, "CUORADRQ", 1, "Test", 'N'},
        {0, 3, false, 0, 1, "CMORADRQ", 0, "Test", 'N'},
        {9, 4, false, 0, 1, "CMORADRQ", 0, "Test", 'N'},
    };
    Texts t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        rec::OrderAddRec r =
            AddRecord(t, c.segment, c.exchange, c.spread ? "NIFTY-SPD" : future_->contractName);
        r.BulkFlag = c.bulk;
        r.PriceConfirmed = c.confirmed;
        host_.Publish("DRORADRQ", &r, sizeof r);
        const auto q = host_.Requests().back();
        EXPECT_EQ(q.code, c.code);
        const auto m = UnpackedAs<pc::TFOOrderAddRequest>(q.body);
        EXPECT_EQ(m.m_Product, c.product);
        EXPECT_EQ(m.GetClOrdID(), c.clOrdId);
        EXPECT_EQ(m.m_PriceProtect, c.protect);
    }
    EXPECT_EQ(host_.Requests().size(), std::size(cases));

    // A commodity spread, an unknown segment and an investor id longer than the client id are
    // refused: nothing leaves.
    rec::OrderAddRec bad = AddRecord(t, 0, 3, "GOLD-SPD");
    host_.Publish("DRORADRQ", &bad, sizeof bad);
    bad = AddRecord(t, 3, 0, future_->contractName);
    host_.Publish("DRORADRQ", &bad, sizeof bad);
    bad = AddRecord(t, 5, 0, future_->contractName);
    bad.InvestorId = t("INVESTOR00001");
    host_.Publish("DRORADRQ", &bad, sizeof bad);
    EXPECT_EQ(host_.Requests().size(), std::size(cases));
}

TEST_F(DerivEntryTest, ModifyAndCancelCodes) {
    Texts t;
    rec::OrderModifyRec m{};
    m.SegmentNo = 5;
    m.ExchangeCode = 0;
    m.Exchange = 0;
    m.Quantity = 75;
    m.PriceConfirmed = 0;
    m.OrderTimestamp = t("93015123456");
    m.OrderRef = t("1000000001");
    m.InvestorId = t("INV001");
    m.Symbol = t(future_->contractName);
    host_.Publish("DRORMORQ", &m, sizeof m);
    auto q = host_.Requests().back();
    EXPECT_EQ(q.code, "DRORMORQ");
    ASSERT_EQ(q.body.size(), 143u);
    const auto mod = UnpackedAs<pc::TFOOrderModRequest>(q.body);
    EXPECT_EQ(mod.m_Timestamp, 93015123456LL);
    EXPECT_EQ(mod.GetSymbol(), unique_);
    EXPECT_EQ(mod.m_PriceProtect, 'Y');
    EXPECT_EQ(mod.m_ExecInst, 0);

    struct Case {
        int32_t segment;
        int32_t spread;
        const char* code;
    };
    for (const Case c : {Case{1, 1, "CUSPCARQ"}, Case{5, 1, "DRSPCARQ"}, Case{1, 0, "CUORCARQ"},
                         Case{0, 0, "CMORCARQ"}, Case{9, 0, "CMORCARQ"}, Case{8, 1, "DRORCARQ"},
                         Case{5, 0, "DRORCARQ"}}) {
        rec::OrderCancelRec r{};
        r.SegmentNo = c.segment;
        r.SpreadFlag = c.spread;
        r.InvestorID = t("INV001");
        r.OrderRefNo = t("1000000001");
        r.LastModTime = t("");
        host_.Publish("DRORCARQ", &r, sizeof r);
        q = host_.Requests().back();
        EXPECT_EQ(q.code, c.code);
        ASSERT_EQ(q.body.size(), 88u);
        EXPECT_EQ(std::string(q.body.begin() + 74, q.body.begin() + 76), "GU");
    }
}

TEST_F(DerivEntryTest, BulkDeleteCarriesTheSenderLocation) {
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                "Sender_Location_ID", "LOC7");
    Texts t;
    rec::DerivBulkDeleteRec r{};
    r.ExchangeIndex = 0;
    r.SideIndex = 1;
    r.PositionKind = 2;
    r.CollectFlag = 0;
    r.Action = 1;
    r.InvestorID = t("INV001");
    r.DealerID = t("DEALER01");
    r.SymbolText = t("NIFTY");
    host_.Publish("DRBULKDLRQ", &r, sizeof r);
    const auto q = host_.Requests().back();
    EXPECT_EQ(q.code, "DRBULKDL");
    ASSERT_EQ(q.body.size(), 55u);
    const std::string body(q.body.begin(), q.body.end());
    EXPECT_EQ(body.substr(24, 4), "LOC7");
    EXPECT_EQ(body.substr(34, 1), "5");
    EXPECT_EQ(body.substr(39, 5), "NIFTY");
    // Side 1 "2", position kind 2 "3", collect flag 0 "Y", action 1 "2".
    EXPECT_EQ(body.substr(51, 4), "23Y2");
}

// ---- Replies ----

TEST_F(DerivEntryTest, AddAcceptedGoesToTheCacheWithOneLineAndBulkOrdersToTheFile) {
    Reply("DRORADRP", AddAnswer());
    auto records = Got("DRORDADDCHE");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].size(), 224u);
    const auto r = RecordAs<rec::DerivOrderCacheRec>(records[0]);
    EXPECT_STREQ(r.m_PelkOrderID, "1000000001");
    EXPECT_EQ(r.m_Product, 5);
    EXPECT_EQ(r.m_TimeStamp, 93015123456LL);
    EXPECT_STREQ(r.m_Text12, "SETT1");
    auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, 4);
    EXPECT_EQ(lines[0].text,
              "    Pelk :  Equity Derivative LIMIT Order Requested - PELKOrderNo- "
              "1000000001 INTRADAY " +
                  future_->contractName + " " + nse_ + " BUY 50 @ 123.45  (DAY) for Client INV001");

    const std::filesystem::path file =
        host_.root() / "Corvane" / "Pelk" / "Stats" / "BulkOrderFile.csv";
    std::filesystem::remove(file);
    pc::TFOOrderAddResponse bulk = AddAnswer();
    bulk.SetClOrdID("BulkOrder");
    Reply("DRORADRP", bulk);
    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_NE(line.find(" Bulk Order Requested - PELKOrderNo- 1000000001"), std::string::npos);
    EXPECT_FALSE(std::getline(in, line));

    // Equity, a non-zero response code and a short body change nothing.
    host_.ClearLines();
    Reply("DRORADRP", AddAnswer(2));
    Reply("DRORADRP", AddAnswer(), 1002);
    const int32_t shortBody[3] = {0, 1, 2};
    host_.Publish("DRORADRP", shortBody, sizeof shortBody);
    host_.Publish("DRORADRP", nullptr, 0);
    EXPECT_EQ(Got("DRORDADDCHE").size(), 2u);
    EXPECT_TRUE(host_.Lines().empty());
    // The exchange's notice with its order number confirms the order, on the log and the
    // exchange tab; a notice without the number is one more request line.
    host_.ClearLines();
    pc::TFOOrderAddResponse confirmed = AddAnswer();
    confirmed.SetSecondaryOrderID("1100000000000042");
    Reply("DRORADNO", confirmed);
    lines = host_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, 4);
    EXPECT_EQ(lines[1].kind, 0);
    for (const auto& l : lines) {
        EXPECT_EQ(l.text.rfind("    Exch :  Time [", 0), 0u) << l.text;
        EXPECT_NE(l.text.find(" Equity Derivative LIMIT Order Confirmed - " + nse_ +
                              " ExchOrderNo-1100000000000042 & PELKOrderNo- 1000000001"),
                  std::string::npos)
            << l.text;
    }
    host_.ClearLines();
    Reply("DRORADNO", AddAnswer());
    ASSERT_EQ(host_.Lines().size(), 1u);
    EXPECT_NE(host_.Lines()[0].text.find("Order Requested"), std::string::npos);
}

// Currency and commodity orders have no notice code of their own: the exchange's confirmation
// comes under the response's code, the order pending; the response itself, still requested,
// is the one "Requested" line even when it carries the exchange's number.
TEST_F(DerivEntryTest, CurrencyAndCommodityConfirmationsComeUnderTheResponsesCode) {
    for (const auto& [code, product] : {std::pair{"CUORADRP", 1}, {"CMORADRP", 9}}) {
        SCOPED_TRACE(code);
        host_.ClearLines();
        pc::TFOOrderAddResponse m = AddAnswer(product);
        m.SetSecondaryOrderID("1100000000000043");
        Reply(code, m);
        auto lines = host_.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].text.find("Order Requested"), std::string::npos) << lines[0].text;
        host_.ClearLines();
        m.SetOrderStatus(0);
        m.SetSubOrderStatus(11);
        Reply(code, m);
        lines = host_.Lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].kind, 4);
        EXPECT_EQ(lines[1].kind, 0);
        EXPECT_NE(lines[1].text.find("Order Confirmed"), std::string::npos) << lines[1].text;
        EXPECT_NE(lines[1].text.find("ExchOrderNo-1100000000000043"), std::string::npos)
            << lines[1].text;
    }
}

TEST_F(DerivEntryTest, AddRejectionsOfEverySegmentReachTheCacheAndTheUser) {
    for (const int32_t product : {5, 1, 8, 0, 9}) {
        pc::TFOOrderAddRejectResponse m;
        static_cast<pc::EquityOrderFields&>(m) = AddAnswer(product);
        m.SetRejectCode(5);
        m.SetShortByQty(10);
        m.SetShortByValue(250000);
        m.SetRejectText("Limits not available");
        Reply(product == 5 ? "DRORARNO" : "CUORREJ", m);
    }
    EXPECT_EQ(Got("DRORDADDCHE").size(), 5u);
    const auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[0].kind, 4);
    EXPECT_EQ(lines[1].kind, 0);
    EXPECT_EQ(lines[0].text, lines[1].text);
    EXPECT_EQ(lines[0].text.rfind("    Exch :   Time [", 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find("Order Rejected [ Rejected Reason: Limits not available ] "
                                 "ShortByQty ( 10 ) ShortByValue ( 25.00 )PELKOrderNo- 1000000001"),
              std::string::npos)
        << lines[0].text;
}

TEST_F(DerivEntryTest, RejectionsGoToTheCacheThatHoldsTheOrder) {
    // The order becomes known to the derivative cache through the add answer.
    Reply("DRORADRP", AddAnswer());
    host_.ClearLines();
    pc::TFOOrderModReject known;
    static_cast<pc::EquityOrderFields&>(known) = Rejection(1, "1000000001");
    Reply("DRORMOREJNO", known);
    ASSERT_EQ(Got("DRMODREJCHE").size(), 1u);
    EXPECT_EQ(Got("DRMODREJCHE")[0].size(), 112u);
    auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, 0);
    EXPECT_EQ(lines[0].text,
              "    Exch :  Order Modification Rejected [ Rejected Reason: Order not "
              "found ]  ExchOrderNo- EX1 & PELKOrderNo- 1000000001");

    // An order neither cache knows: no record, the text all the same. A currency modify
    // rejection: the record, no text.
    pc::TFOOrderModReject unknown;
    static_cast<pc::EquityOrderFields&>(unknown) = Rejection(1, "999");
    Reply("DRORMOREJNO", unknown);
    Reply("CUOMRJRP", known);
    EXPECT_EQ(Got("DRMODREJCHE").size(), 2u);
    EXPECT_EQ(host_.Lines().size(), 2u);

    // Cancel rejections: the response once on list 4, the notice once on list 0, the spread
    // notice twice; the spread cancel rejection "DRSPRJRP" reads as a cancel rejection.
    host_.ClearLines();
    const pc::TFOOrderCancelReject cancel = Rejection(2, "  1000000001 ");
    Reply("DRORCAREJRP", cancel);
    Reply("DRORCAREJNO", cancel);
    Reply("SPORCARO", cancel);
    Reply("DRSPRJRP", cancel);
    const auto records = Got("DRCANREJCHE");
    ASSERT_EQ(records.size(), 4u);
    EXPECT_STREQ(RecordAs<rec::DerivRejectCacheRec>(records[0]).m_PelkOrderID, "1000000001");
    lines = host_.Lines();
    ASSERT_EQ(lines.size(), 5u);
    const std::string text =
        " Order Cancel Rejected [ Rejected Reason: Order not found ]  "
        "ExchOrderNo- EX1 & PELKOrderNo- 1000000001";
    EXPECT_EQ(lines[0].text, "    Pelk : " + text);
    EXPECT_EQ(lines[0].kind, 4);
    EXPECT_EQ(lines[1].text, "    Exch : " + text);
    EXPECT_EQ(lines[1].kind, 0);
    EXPECT_EQ(lines[2].kind, 0);
    EXPECT_EQ(lines[3].kind, 4);
    EXPECT_EQ(lines[3].text, "    Exch : " + text);
    EXPECT_EQ(lines[4].kind, 4);
}

TEST_F(DerivEntryTest, ModifyAndCancelAcceptances) {
    pc::TFOOrderModAccept mod;
    static_cast<pc::EquityOrderFields&>(mod) = AddAnswer();
    mod.SetSecondaryOrderID("EX1");
    mod.SetExchSubmitDate(20240115);
    Reply("DRORMORP", mod);
    ASSERT_EQ(Got("DRMODACPCHE").size(), 1u);
    EXPECT_EQ(Got("DRMODACPCHE")[0].size(), 208u);
    EXPECT_EQ(RecordAs<rec::DerivModifyCacheRec>(Got("DRMODACPCHE")[0]).m_ExchSubmitDate, 20240115);

    pc::TFOOrderCancelAccept cancel;
    static_cast<pc::EquityOrderFields&>(cancel) = AddAnswer();
    Reply("DRORCAACPNO", cancel);
    pc::TFOOrderCancelResponse response;
    static_cast<pc::EquityOrderFields&>(response) = AddAnswer();
    Reply("CMORCARP", response);
    EXPECT_EQ(Got("DRCANACPCHE").size(), 2u);
    const auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The server's answer with code 0 confirms the modify, an exchange's line on the log and
    // the exchange tab as every confirmation is; its exchange notice is a request.
    for (int i : {0, 1}) {
        EXPECT_NE(lines[i].text.find(" Equity Derivative LIMIT Order Modification Confirmed - "),
                  std::string::npos)
            << lines[i].text;
        EXPECT_EQ(lines[i].text.rfind("    Exch : ", 0), 0u) << lines[i].text;
        EXPECT_EQ(lines[i].kind, i == 0 ? 4 : 0);
    }
    Reply("DRORMOACPNO", mod);
    ASSERT_EQ(host_.Lines().size(), 5u);
    EXPECT_NE(
        host_.Lines()[4].text.find(" Equity Derivative LIMIT Order Modification Requested - "),
        std::string::npos)
        << host_.Lines()[4].text;
    // The exchange's cancellation notice confirms the cancel; the server's answer to a cancel
    // request that does not find the order cancelled is a request.
    EXPECT_NE(lines[2].text.find(" Equity Derivative LIMIT Order Cancellation Confirmed - "),
              std::string::npos)
        << lines[2].text;
    EXPECT_NE(lines[3].text.find(" Cancellation Requested - INTRADAY "), std::string::npos)
        << lines[3].text;
    for (const auto& line : {lines[2], lines[3], host_.Lines()[4]}) {
        EXPECT_EQ(line.kind, 4);
        EXPECT_EQ(line.text.rfind("    Pelk : ", 0), 0u);
    }
}

// Currency and commodity answer a cancellation and confirm it under one code: the answer
// that finds the order cancelled is the exchange's confirmation, told once on each tab.
TEST_F(DerivEntryTest, ACurrencyOrCommodityCancelIsConfirmedByTheAnswerThatFindsItCancelled) {
    for (const auto& [code, product] : {std::pair{"CUORCARP", 1}, {"CMORCARP", 9}}) {
        SCOPED_TRACE(code);
        host_.ClearLines();
        pc::TFOOrderCancelResponse cancel;
        static_cast<pc::EquityOrderFields&>(cancel) = AddAnswer(product);
        cancel.SetSecondaryOrderID("EX1");
        cancel.m_OrderStatus = 4;
        Reply(code, cancel);
        cancel.m_OrderStatus = 3;
        Reply(code, cancel);
        const auto lines = host_.Lines();
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NE(lines[0].text.find(" Cancellation Requested - "), std::string::npos)
            << lines[0].text;
        EXPECT_EQ(lines[0].text.rfind("    Pelk : ", 0), 0u) << lines[0].text;
        for (int i : {1, 2}) {
            EXPECT_NE(lines[i].text.find(" Order Cancellation Confirmed - "), std::string::npos)
                << lines[i].text;
            EXPECT_EQ(lines[i].text.rfind("    Exch : ", 0), 0u) << lines[i].text;
            EXPECT_EQ(lines[i].kind, i == 1 ? 4 : 0);
        }
    }
}

// A spread order is confirmed once, by the exchange's notice: the server's response, which
// carries the exchange's number already, is its request line.
TEST_F(DerivEntryTest, ASpreadOrderIsConfirmedOnceByItsNotice) {
    for (const char* code : {"CUSPADRP", "DRSPADRP"}) {
        SCOPED_TRACE(code);
        host_.ClearLines();
        pc::TFOOrderAddResponse m = AddAnswer(std::string_view(code) == "CUSPADRP" ? 1 : 5);
        m.SetSecondaryOrderID("1100000000000044");
        Reply(code, m);
        m.SetOrderStatus(0);
        Reply("SPORADNO", m);
        const auto lines = host_.Lines();
        size_t confirmed = 0;
        for (const auto& l : lines) {
            confirmed += l.text.find(" Order Confirmed - ") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(confirmed, 2u);  // the notice's line, on the log and the exchange tab
        ASSERT_FALSE(lines.empty());
        EXPECT_NE(lines[0].text.find(" Order Requested - "), std::string::npos) << lines[0].text;
    }
}

// Currency and commodity answer a modify and confirm it under one code: the answer that has
// moved the order past "Modify Requested" is the confirmation.
TEST_F(DerivEntryTest, ACurrencyOrCommodityModifyIsConfirmedByTheAnswerThatLeavesItPending) {
    for (const char* code : {"CUORMORP", "CMORMORP"}) {
        host_.ClearLines();
        pc::TFOOrderModAccept mod;
        static_cast<pc::EquityOrderFields&>(mod) = AddAnswer();
        mod.SetSecondaryOrderID("EX1");
        mod.m_OrderStatus = 9;
        Reply(code, mod);
        mod.m_OrderStatus = 1;
        Reply(code, mod);
        const auto lines = host_.Lines();
        ASSERT_EQ(lines.size(), 3u) << code;
        EXPECT_NE(lines[0].text.find(" Order Modification Requested - "), std::string::npos)
            << code << ": " << lines[0].text;
        EXPECT_EQ(lines[0].text.rfind("    Pelk : ", 0), 0u) << lines[0].text;
        // The confirmation is the exchange's line, on the log and the exchange tab.
        for (int i : {1, 2}) {
            EXPECT_NE(lines[i].text.find(" Order Modification Confirmed - "), std::string::npos)
                << code << ": " << lines[i].text;
            EXPECT_EQ(lines[i].text.rfind("    Exch : ", 0), 0u) << lines[i].text;
            EXPECT_EQ(lines[i].kind, i == 1 ? 4 : 0);
        }
    }
}

TEST_F(DerivEntryTest, TradesByOrderType) {
    pc::TFOTradeNotification m;
    m.SetPelkOrderID("1000000001");
    m.SetTradeID("T42");
    m.SetClientID("INV001");
    m.SetSymbol(unique_);
    m.SetProduct(5);
    m.SetExDestination(0);
    m.SetOrderType(0);
    m.SetTradeQuantity(25);
    m.SetRemainingQty(25);
    m.SetTradePrice(123400);
    Reply("DRTRDNOTIF", m);
    m.SetOrderType(1);
    Reply("DRTRDNOTIF", m);
    m.SetProduct(1);
    Reply("DRTRDNOTIF", m);
    Reply("DRTRDNOTIF", m, 7);
    ASSERT_EQ(Got("DRORDTRDNOTF").size(), 2u);
    EXPECT_EQ(Got("DRORDTRDNOTF")[0].size(), 248u);
    const auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 4u);
    const std::string head =
        "    Exch :    Investor : INV001  Trade Notification   Trade Ref. T42  "
        "Details: " +
        future_->contractName + "  25[ 25 ] @ ";
    EXPECT_EQ(lines[0].text, head + "Mkt");
    EXPECT_EQ(lines[0].kind, 0);
    EXPECT_EQ(lines[1].kind, 4);
    EXPECT_EQ(lines[2].text, head + "Rs 12.34 /-");
}

TEST_F(DerivEntryTest, InitialiseTwiceSubscribesOnceAndUnInitialiseRemovesAll) {
    ASSERT_TRUE(host_.Start("DerivEntry", "InitialiseDerivEntry"));
    Reply("DRORADRP", AddAnswer());
    EXPECT_EQ(Got("DRORDADDCHE").size(), 1u);
    ASSERT_TRUE(host_.Start("DerivEntry", "UnInitialiseDerivEntry"));
    Reply("SPORADNO", AddAnswer());
    Reply("CUORADRP", AddAnswer());
    EXPECT_EQ(Got("DRORDADDCHE").size(), 1u);
    ASSERT_TRUE(host_.Start("DerivEntry", "InitialiseDerivEntry"));
}

}  // namespace
