// MatchOrders through its exports and the real bus: the test publishes the windows' records and
// the server's replies, and reads the requests, cache records and message-window lines.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pelk/common/match_order_messages.h"
#include "pelk/common/trade_notification.h"
#include "pelk/orders/testing/messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;

constexpr const char* kTopics[] = {
    "ORDADDCHE", "DRORDODADDCHE", "ORDACPCHE",      "ODDRMODACPCHE", "ORDCANCACHE", "DRCANACPCHE",
    "ORDREJCHE", "ODDRMODREJCHE", "ORDTRDNOTF_ODD", "DRORDTRDNOTF",  "SPORDTRDNOTF"};

using pelk::orders::testing::RecordAs;
using pelk::orders::testing::UnpackedAs;

template <typename Rec>
Rec As(const std::vector<uint8_t>& bytes) {
    return RecordAs<Rec>(bytes);
}
template <typename Message>
Message Unpacked(const std::vector<uint8_t>& body) {
    return UnpackedAs<Message>(body);
}

class MatchOrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* topic : kTopics) {
            host_.bus().Record(topic);
        }
        ASSERT_TRUE(host_.Start("MatchOrders", "InitialiseOddlotStockOrders"));
        oddLot_ = &host_.Pick(Segment::RixEquity, 2);
        normal_ = &host_.Pick(Segment::RixEquity, 0);
        oddUnique_ = host_.scrip().GetUniqSymForNSESymSR(oddLot_->symbol + "-OD");
        ASSERT_FALSE(oddUnique_.empty());
        ASSERT_EQ(host_.scrip().GetBoardType(oddUnique_), "OD");
    }

    void Reply(const char* code, const pc::TBaseMessage& body, int32_t responseCode = 0) {
        pelk::orders::testing::PublishReply(host_, code, body, responseCode);
    }

    rec::OrderAddRec AddRecord(Texts& t, int32_t exchange, const std::string& symbol) {
        rec::OrderAddRec r{};
        r.Quantity = 7;
        r.SegmentNo = 2;
        r.InstrumentKind = 8;
        r.Price = 1234500;
        r.OrderType = 1;
        r.Exchange = exchange;
        r.Settlement = 1;
        r.PriceConfirmed = 2;
        r.ValidityDate = 20240130;
        r.InvestorId = t("INV001");
        r.Symbol = t(symbol);
        r.SettlorOrClass = t("CLASS");
        r.ShortSellRef = t("");
        return r;
    }

    template <typename Message>
    Message Answer(int32_t product = 2) {
        Message m;
        m.SetPelkOrderID("1000000001");
        m.SetSecondaryOrderID("EX1");
        m.SetOrderID("Test");
        m.SetClOrdID("Test");
        m.SetClientID("INV001");
        m.SetSymbol(oddUnique_);
        m.SetProduct(product);
        m.SetCIFCode(0);
        m.SetExDestination(7);
        m.SetCashMargin(1);
        m.SetOrderType(1);
        m.SetOrderVerb(0);
        m.SetPrice(1234500);
        m.SetOrderQty(7);
        m.SetLeavesQty(7);
        m.SetExecInst(0);
        m.SetCapacity(1);
        m.SetTimeInForce(0);
        m.SetOrderStatus(0);
        m.SetSubOrderStatus(0);
        m.SetBrokerType(1);
        m.SetTimestamp(93015123456LL);
        return m;
    }

    std::vector<std::vector<uint8_t>> Got(const char* topic) { return host_.bus().Received(topic); }

    OrderHost host_;
    const pelk::gen::Instrument* oddLot_ = nullptr;
    const pelk::gen::Instrument* normal_ = nullptr;
    std::string oddUnique_;
};

TEST_F(MatchOrdersTest, AddLeavesIn114BytesWithTheSessionDate) {
    Texts t;
    rec::OrderAddRec r = AddRecord(t, 7, oddLot_->symbol + "-OD");
    host_.Publish("PMORADRQ", &r, sizeof r);
    r.Exchange = 0;
    host_.Publish("PMORADRQ", &r, sizeof r);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& q = requests[0];
    EXPECT_EQ(q.code, "PMORADRQ");
    ASSERT_EQ(q.body.size(), 114u);
    EXPECT_EQ(q.published, 4 + 20 + 114u);
    const auto m = Unpacked<pc::match::TEquityOrderAddRequest>(q.body);
    EXPECT_EQ(m.GetSymbol(), oddUnique_);
    EXPECT_EQ(m.m_Date, pelk::orders::testing::kSessionDate);
    EXPECT_EQ(m.m_ExpiryDate, 20240130);
    EXPECT_EQ(m.m_PriceProtect, 'S');
    EXPECT_EQ(m.GetSettid(), "CLASS");
    EXPECT_EQ(q.body[84], ' ');  // the execution instruction is never set
    EXPECT_EQ(Unpacked<pc::match::TEquityOrderAddRequest>(requests[1].body).m_ExpiryDate,
              pelk::orders::testing::kSessionDate);

    rec::OrderCancelRec c{};
    c.OrderDate = 20240115;
    c.InvestorID = t("INV001");
    c.OrderRefNo = t("1000000001");
    c.LastModTime = t("12345678901234567");
    host_.Publish("PMORCARQ", &c, sizeof c);
    const auto cancel = host_.Requests().back();
    EXPECT_EQ(cancel.code, "PMORCARQ");
    ASSERT_EQ(cancel.body.size(), 88u);
    EXPECT_EQ(Unpacked<pc::TEquityOrderCancelRequest>(cancel.body).m_Timestamp,
              12345678901234567LL);

    rec::OrderModifyRec mod{};
    mod.Exchange = 7;
    mod.OrderRef = t("1000000001");
    mod.InvestorId = t("INV001");
    mod.Symbol = t(oddLot_->symbol + "-OD");
    mod.OrderTimestamp = t("x");
    host_.Publish("PMORMORQ", &mod, sizeof mod);
    const auto modify = host_.Requests().back();
    ASSERT_EQ(modify.body.size(), 143u);
    EXPECT_EQ(Unpacked<pc::match::TEquityOrderModRequest>(modify.body).GetSymbol(), oddUnique_);
}

TEST_F(MatchOrdersTest, AddAnswersByProductAndRejecter) {
    Reply("PMORADRP", Answer<pc::match::TEquityOrderAddResponse>());
    ASSERT_EQ(Got("ORDADDCHE").size(), 1u);
    EXPECT_EQ(Got("ORDADDCHE")[0].size(), 272u);
    const auto r = As<rec::OrderAddCacheRec>(Got("ORDADDCHE")[0]);
    EXPECT_EQ(std::string(r.m_ProductKey), "2-" + oddUnique_);
    EXPECT_STREQ(r.m_Referenceid, " ");
    auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, 4);
    EXPECT_EQ(lines[0].text.rfind("    Pelk : ", 0), 0u);
    EXPECT_NE(lines[0].text.find("ODDLOT"), std::string::npos) << lines[0].text;

    Reply("PMORADNO", Answer<pc::match::TEquityOrderAddResponse>(5));
    EXPECT_EQ(Got("DRORDODADDCHE").size(), 1u);
    lines = host_.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].kind, 4);
    EXPECT_EQ(lines[2].kind, 0);
    EXPECT_EQ(lines[2].text.rfind("    Exch : ", 0), 0u);

    host_.ClearLines();
    for (const char by : {'I', 'E', 'X'}) {
        auto m = Answer<pc::match::TEquityOrderAddRejectResponse>();
        m.SetRejectBy(by);
        m.SetRejectCode(27);
        m.SetRejectText("");
        Reply("PMORARNO", m);
    }
    EXPECT_EQ(Got("ORDADDCHE").size(), 4u);
    EXPECT_EQ(As<rec::OrderAddCacheRec>(Got("ORDADDCHE")[1]).m_BrokerType, 3);
    lines = host_.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text.rfind("    Pelk : ", 0), 0u);
    EXPECT_EQ(lines[1].text.rfind("    Exch : ", 0), 0u);

    host_.ClearLines();
    Reply("PMORADRP", Answer<pc::match::TEquityOrderAddResponse>(), 1002);
    EXPECT_EQ(Got("ORDADDCHE").size(), 4u);
    EXPECT_TRUE(host_.Lines().empty());
}

TEST_F(MatchOrdersTest, BulkOrdersAppendOneLine) {
    const std::filesystem::path file =
        host_.root() / "Corvane" / "Pelk" / "Stats" / "BulkOrderFile.csv";
    std::filesystem::remove(file);
    auto m = Answer<pc::match::TEquityOrderAddResponse>();
    m.SetOrderID("BulkOrder");
    Reply("PMORADRP", m);
    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ("    Pelk : " + line, host_.Lines().back().text);
    EXPECT_FALSE(std::getline(in, line));
}

TEST_F(MatchOrdersTest, CancelsAndRejections) {
    // The exchange's confirmation names the quantity cancelled; nothing is left pending.
    auto accepted = Answer<pc::match::TEquityOrderCancelAccept>();
    accepted.SetOrderQty(7);
    accepted.SetCancelQty(7);
    accepted.SetLeavesQty(0);
    Reply("PMORCANO", accepted);
    const auto confirmed = host_.Lines();
    ASSERT_EQ(confirmed.size(), 2u);
    EXPECT_NE(confirmed[0].text.find("Order Cancellation Confirmed"), std::string::npos)
        << confirmed[0].text;
    EXPECT_NE(confirmed[0].text.find(" 7 @ "), std::string::npos) << confirmed[0].text;
    Reply("PMORCARP", Answer<pc::match::TEquityOrderCancelResponse>());
    const auto records = Got("ORDCANCACHE");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(As<rec::OrderCancelCacheRec>(records[0]).m_BrokerType, 3);
    EXPECT_EQ(As<rec::OrderCancelCacheRec>(records[1]).m_BrokerType, 0);
    // A derivative product's cancellation goes out in the derivative topic's layout.
    Reply("PMORCARP", Answer<pc::match::TEquityOrderCancelResponse>(5));
    ASSERT_EQ(Got("DRCANACPCHE").size(), 1u);
    EXPECT_EQ(Got("DRCANACPCHE")[0].size(), sizeof(rec::DerivCancelCacheRec));

    host_.ClearLines();
    pc::match::TEquityOrderRejectionRes rej;
    rej.SetPelkOrderID(" 1000000001 ");
    rej.SetClientID("INV001");
    rej.SetProduct(2);
    rej.SetExDestination(7);
    rej.SetRejectBy('E');
    rej.SetRejectCode(18);
    rej.SetRejectResponse(1);
    rej.SetExchTime(0);
    Reply("PMORRJNO", rej);
    EXPECT_TRUE(Got("ORDREJCHE").empty());
    EXPECT_TRUE(host_.Lines().empty());
    rej.SetExchTime(93000);
    Reply("PMORRJNO", rej);
    ASSERT_EQ(Got("ORDREJCHE").size(), 1u);
    EXPECT_STREQ(As<rec::OrderRejectCacheRec>(Got("ORDREJCHE")[0]).m_PelkOrderID, "1000000001");
    EXPECT_EQ(host_.Lines().size(), 2u);
}

TEST_F(MatchOrdersTest, TradesOnSpecialBoardsOnlyAndNoDerivativeCopies) {
    pc::TTradeNotification m;
    m.SetPelkOrderCode("1000000001");
    m.SetExchangeOrderNo("EX1   ");
    m.SetPelkTradeNo("T1");
    m.SetExchangeTradeNo("XT1");
    m.SetOnBehalfOfUser("INV001");
    m.SetSymbol(oddUnique_);
    m.SetProduct(2);
    m.SetExchange(7);
    m.SetOrderVerb(0);
    m.SetTradeQuantity(7);
    m.SetTradePrice(1234500);
    // Taken whatever the response code.
    Reply("TRDEXCNO", m, 5);
    ASSERT_EQ(Got("ORDTRDNOTF_ODD").size(), 1u);
    auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, 4);
    EXPECT_EQ(lines[1].kind, 0);

    m.SetSymbol(host_.Unique(*normal_));
    Reply("TRDEXCNO", m);
    EXPECT_EQ(Got("ORDTRDNOTF_ODD").size(), 2u);
    EXPECT_EQ(host_.Lines().size(), 2u);

    m.SetProduct(5);
    Reply("TRDEXCNO", m);
    EXPECT_TRUE(Got("DRORDTRDNOTF").empty());
    EXPECT_TRUE(Got("SPORDTRDNOTF").empty());
}

TEST_F(MatchOrdersTest, ConversionsAreNotItsToSend) {
    Texts t;
    rec::ConvertDeliveryRec r{};
    r.SegmentNo = 2;
    r.ConvertQty = 5;
    r.SymbolText = t(oddLot_->symbol);
    r.ClientCode = t("INV001");
    host_.Publish("CONVDELV", &r, sizeof r);
    EXPECT_TRUE(host_.Requests().empty());
}

}  // namespace
