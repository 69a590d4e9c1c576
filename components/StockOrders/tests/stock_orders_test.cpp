// StockOrders through its exports and the real bus: the test publishes the windows' records and
// the server's replies, and reads the requests, cache records and message-window lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/common/convert_delivery.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/trade_notification.h"
#include "pelk/orders/testing/messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/records/caches.h"
#include "pelk/records/deriv_orders.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;

// Topics the fixture records before the component starts, so that Got can read what was published
// on them. A test that needs another topic records it itself, as the one for UIORDADDRSP does.
constexpr const char* kCacheTopics[] = {"ORDADDCHE",    "DRORDADDCHE", "ORDACPCHE",  "DRMODACPCHE",
                                        "ORDCANCACHE",  "DRCANACPCHE", "ORDREJCHE",  "DRMODREJCHE",
                                        "ORDCHEOW",     "FOCHEOWN",    "ORDTRDNOTF", "DRORDTRDNOTF",
                                        "SPORDTRDNOTF", "CTODCONF",    "UIBULKDLRQ"};

using pelk::orders::testing::RecordAs;
using pelk::orders::testing::UnpackedAs;

// Base of the tests. It starts the component through its export, plays the windows and the server
// by publishing on the bus, and offers a ready-made add record and add answer. The tests change
// single fields of these and look at the requests, records and lines that come out.
class StockOrdersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Recording starts before the component does, so nothing it publishes can be missed.
        for (const char* topic : kCacheTopics) {
            host_.bus().Record(topic);
        }
        ASSERT_TRUE(host_.Start("StockOrders", "InitialiseStockOrders"));
        equity_ = &host_.Pick(Segment::NseEquity, 3);
        unique_ = host_.Unique(*equity_);
        // An empty symbol would let the later comparisons pass even if every lookup failed, so the
        // fixture stops here.
        ASSERT_FALSE(unique_.empty());
    }

    // Plays the server: publishes the response code and the packed message under the given topic.
    // Code 0 is success, which most handlers need in order to run.
    void Reply(const char* code, const pc::TBaseMessage& body, int32_t responseCode = 0) {
        pelk::orders::testing::PublishReply(host_, code, body, responseCode);
    }

    // The record's text fields point at texts held by t, so the caller must keep t alive until the
    // record is published. The quantities 100, 10 and 5 differ so that swapped fields would show
    // up.
    rec::OrderAddRec AddRecord(Texts& t, int32_t exchange = 0) {
        rec::OrderAddRec r{};
        r.Quantity = 100;
        r.SegmentNo = 2;
        r.InstrumentKind = 8;
        r.DisclosedQty = 10;
        r.MinFillQty = 5;
        r.Price = 1234500;
        r.TriggerPrice = 0;
        r.ProtectionPct = 250;
        r.OrderType = 1;
        r.FillType = 0;
        r.Exchange = exchange;
        r.Settlement = 1;
        r.Side = 0;
        r.PriceConfirmed = 1;
        // Differs from the session date, so a test can tell which of the two dates went out.
        r.ValidityDate = 20240130;
        r.InvestorId = t("INV001");
        r.Symbol = t(OrderHost::WindowSymbol(*equity_));
        r.SettlorOrClass = t("CLASS");
        r.ShortSellRef = t("SETTLOR9");
        return r;
    }

    // An add answer for the test's instrument.
    pc::TEquityOrderAddResponse AddAnswer(int32_t product = 2) {
        pc::TEquityOrderAddResponse m;
        m.SetPelkOrderID("1000000001");
        // 30 characters, longer than the derivative layout's slot, so the same answer serves to
        // test both the full copy and the cut one.
        m.SetSecondaryOrderID("EX1234567890123456789012345678");
        m.SetOrderID("Test");
        m.SetClientID("INV001");
        m.SetSymbol(unique_);
        m.SetProduct(product);
        m.SetCIFCode(0);
        m.SetExDestination(0);
        m.SetCashMargin(1);
        m.SetOrderType(1);
        m.SetOrderVerb(0);
        m.SetPrice(1234500);
        m.SetOrderQty(100);
        m.SetLeavesQty(100);
        m.SetCapacity(1);
        m.SetTimeInForce(0);
        m.SetExecInst(0);
        m.SetOrderStatus(0);
        m.SetSubOrderStatus(0);
        m.SetBrokerType(1);
        m.SetClientAppType(1);
        m.SetReferenceid("REF1");
        m.SetSettid("SETTLOR9");
        m.SetTimestamp(93015123456LL);
        return m;
    }

    // Returns raw bytes, so that a test can check a record's size before reading it as a type.
    std::vector<std::vector<uint8_t>> Got(const char* topic) { return host_.bus().Received(topic); }

    OrderHost host_;
    const pelk::gen::Instrument* equity_ = nullptr;
    std::string unique_;
};

// ---- Requests ----

TEST_F(StockOrdersTest, AddTranslatesTheRecordFieldByField) {
    Texts t;
    rec::OrderAddRec r = AddRecord(t);
    host_.Publish("EQORADRQ", &r, sizeof r);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& q = requests[0];
    EXPECT_EQ(q.code, "EQORADRQ");
    EXPECT_EQ(q.client, "INV001");
    // The declared length leaves out the first four bytes: a body of 134 declares 154 and
    // publishes 158.
    EXPECT_EQ(q.published, 4 + 20 + q.body.size());
    EXPECT_EQ(q.declared, 20 + q.body.size());
    EXPECT_EQ(q.body.size(), 134u);
    const auto m = UnpackedAs<pc::TEquityOrderAddRequest>(q.body);
    EXPECT_EQ(m.GetClOrdID(), "Test");
    EXPECT_EQ(m.GetSymbol(), unique_);
    EXPECT_EQ(m.m_Product, 2);
    EXPECT_EQ(m.m_CIFCode, 0);
    EXPECT_EQ(m.m_CashMargin, 1);
    EXPECT_EQ(m.m_Price, 1234500);
    EXPECT_EQ(m.m_MktPercentage, 250);
    EXPECT_EQ(m.m_OrderQty, 100);
    EXPECT_EQ(m.m_MaxFloor, 10);
    EXPECT_EQ(m.m_MinQty, 5);
    EXPECT_EQ(m.m_Capacity, 1);
    EXPECT_EQ(m.m_ClientAppType, 1);
    EXPECT_EQ(m.m_PriceProtect, 'N');
    // NSE carries the session date even though the record has a validity date.
    EXPECT_EQ(m.m_ExpiryDate, pelk::orders::testing::kSessionDate);
    EXPECT_EQ(m.m_Date, pelk::orders::testing::kSessionDate);
    // The two settlement texts must not be swapped: SettlorOrClass goes to the settlement ID and
    // ShortSellRef to the reference ID.
    EXPECT_EQ(m.GetSettid(), "CLASS");
    EXPECT_EQ(m.GetReferenceid(), "SETTLOR9");
    // The time comes from the running clock, so only the range of an hhmmss number can be checked.
    EXPECT_GE(m.m_Time, 0);
    EXPECT_LT(m.m_Time, 240000);
}

// Three independent rules share one table: the bulk flag picks the client order ID, the exchange
// picks the expiry date, and the confirmation flag picks the protection letter.
TEST_F(StockOrdersTest, AddRulesForBulkFlagValidityAndPriceConfirmation) {
    struct Case {
        int32_t exchange, bulk, confirmed;
        std::string clOrdId;
        int32_t expiry;
        char protect;
    };
    // Bulk flag 1 gives "BulkOrder", and 2 shows that not every non-zero flag does. Exchanges 7
    // and 8 keep the record's date and exchange 0 takes the session's. Flags 0, 2 and 1 give 'Y',
    // 'S' and 'N'.
    const Case cases[] = {
        {7, 1, 0, "BulkOrder", 20240130, 'Y'},
        {8, 2, 2, "Test", 20240130, 'S'},
        {0, 1, 1, "BulkOrder", pelk::orders::testing::kSessionDate, 'N'},
    };
    for (const Case& c : cases) {
        Texts t;
        rec::OrderAddRec r = AddRecord(t, c.exchange);
        r.BulkFlag = c.bulk;
        r.PriceConfirmed = c.confirmed;
        // Without this, the requests of earlier rounds would still be counted and the size check
        // of 1 would fail.
        host_.bus().Clear();
        host_.Publish("EQORADRQ", &r, sizeof r);
        const auto requests = host_.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const auto m = UnpackedAs<pc::TEquityOrderAddRequest>(requests[0].body);
        EXPECT_EQ(m.GetClOrdID(), c.clOrdId) << c.exchange;
        EXPECT_EQ(m.m_ExpiryDate, c.expiry) << c.exchange;
        EXPECT_EQ(m.m_PriceProtect, c.protect) << c.exchange;
    }
}

TEST_F(StockOrdersTest, ShortRecordsAreDroppedAndNothingIsSent) {
    Texts t;
    rec::OrderAddRec r = AddRecord(t);
    // One byte short is enough to be dropped, because a request record is accepted only whole. The
    // second call covers the empty message.
    host_.Publish("EQORADRQ", &r, sizeof r - 1);
    host_.Publish("EQORADRQ", nullptr, 0);
    EXPECT_TRUE(host_.Requests().empty());
}

TEST_F(StockOrdersTest, ModifyUsesTheExchangesTableAndReadsTheOrderNumberText) {
    // A BSE instrument, because the symbol has to come from the table of the exchange named in the
    // record. The fixture's own instrument is an NSE one.
    const auto& bse = host_.Pick(Segment::BseEquity, 2);
    Texts t;
    rec::OrderModifyRec r{};
    r.Settlement = 2;
    r.OrderType = 1;
    r.Side = 1;
    r.Price = 500000;
    r.Quantity = 50;
    // Pending and executed quantities differ, so the checks on what is left (30) and what is
    // filled (20) would catch a swap.
    r.PendingQty = 30;
    r.ExecutedQty = 20;
    r.Exchange = 1;
    r.FillType = 0;
    r.LastModDate = 20240115;
    r.PriceConfirmed = 0;
    r.ValidityDate = 20240116;
    // Too large for 32 bits, so a conversion through a plain int would be noticed.
    r.OrderTimestamp = t("93015123456789");
    r.ReferenceId = t("REF7");
    r.OrderRef = t("1000000007");
    r.InvestorId = t("INV002");
    r.Symbol = t(OrderHost::WindowSymbol(bse));
    host_.Publish("EQORMORQ", &r, sizeof r);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, "EQORMORQ");
    const auto m = UnpackedAs<pc::TEquityOrderModRequest>(requests[0].body);
    EXPECT_EQ(m.GetPelkOrderID(), "1000000007");
    EXPECT_EQ(m.GetOrigClOrdID(), "OrigClOrdId");
    EXPECT_EQ(m.GetClOrdID(), "ClOrdId");
    EXPECT_EQ(m.GetSymbol(), host_.Unique(bse));
    // Two failed lookups would also compare equal, so the symbol must be shown to exist.
    EXPECT_FALSE(m.GetSymbol().empty());
    EXPECT_EQ(m.m_LeavesQty, 30);
    EXPECT_EQ(m.m_CumQty, 20);
    EXPECT_EQ(m.m_ExpiryDate, 20240116);
    EXPECT_EQ(m.m_PriceProtect, 'Y');
    EXPECT_EQ(m.m_LastTransDate, 20240115);
    EXPECT_EQ(m.m_Timestamp, 93015123456789LL);
    EXPECT_EQ(m.GetReferenceid(), "REF7");
}

TEST_F(StockOrdersTest, CancelCarriesTheTimeTextAsANumber) {
    Texts t;
    rec::OrderCancelRec r{};
    r.OrderDate = 20240115;
    r.InvestorID = t("INV003");
    r.OrderRefNo = t("1000000009");
    // The leading zero matters: the text must be read in base 10 and arrive as 93015250.
    r.LastModTime = t("093015250");
    host_.Publish("EQORCARQ", &r, sizeof r);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The packed size is fixed, so a field added to or dropped from the message shows here.
    EXPECT_EQ(requests[0].body.size(), 88u);
    const auto m = UnpackedAs<pc::TEquityOrderCancelRequest>(requests[0].body);
    EXPECT_EQ(m.GetPelkOrderID(), "1000000009");
    // The exchange's order number is not part of the cancel record; the request carries a single
    // blank in its place.
    EXPECT_EQ(m.GetSecondaryOrderID(), " ");
    EXPECT_EQ(m.m_Date, 20240115);
    EXPECT_EQ(m.m_Timestamp, 93015250);
}

// ---- Bulk delete chain ----

class BulkDeleteChain : public StockOrdersTest {
protected:
    // Publishes a bulk delete as a window would. Segment 6 starts the chain, another number asks
    // for one segment. A null symbol covers every instrument.
    void StartBulk(int32_t segment, const char* symbol) {
        Texts t;
        rec::BulkDeleteRec r{};
        r.ExchangeIndex = 0;
        r.Action = 1;
        r.PositionKind = 3;
        r.ProductIndex = segment;
        r.BoardIndex = 0;
        r.SideIndex = 5;
        r.InvestorID = t("INV004");
        r.SymbolKey = symbol == nullptr ? nullptr : t(symbol);
        host_.Publish("BULKDLRQ", &r, sizeof r);
    }
    // The answer is the response code alone, with no body behind it. That is enough, because the
    // handler reads neither its code nor its body.
    void Answer(int32_t responseCode) {
        const int32_t block = responseCode;
        host_.Publish("BULKDLRP", &block, sizeof block);
    }
    // Unpacks each request as a bulk delete without looking at its code, so these tests must not
    // send requests of another kind.
    std::vector<pc::TEquityOrderBulkDeleteRequest> Sent() const {
        std::vector<pc::TEquityOrderBulkDeleteRequest> out;
        for (const auto& q : host_.Requests()) {
            out.push_back(UnpackedAs<pc::TEquityOrderBulkDeleteRequest>(q.body));
        }
        return out;
    }
};

TEST_F(BulkDeleteChain, AllSegmentsGoOneAfterAnotherEachAfterTheLastAnswer) {
    // The chain may not run ahead: before the first answer exactly one request is out.
    StartBulk(6, nullptr);
    ASSERT_EQ(Sent().size(), 1u);
    Answer(7);  // a failed segment still advances the chain
    Answer(0);
    Answer(0);
    Answer(0);  // the chain is idle now: nothing more
    // Four answers release three more requests, which makes four with the first. The last answer
    // finds the chain idle and adds none.
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 4u);
    // Equity, derivatives, currency, commodity, in the order the chain visits them.
    const int32_t products[] = {2, 5, 1, 0};
    // The first request goes as equity, but with the class of the all-segments request.
    const int32_t cifs[] = {8, 8, 8, 8};
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].m_Product, products[i]) << i;
        EXPECT_EQ(sent[i].m_CIFCode, cifs[i]) << i;
        // No symbol was given, so the empty one must be passed on through every step.
        EXPECT_EQ(sent[i].GetSymbol(), "") << i;
        EXPECT_EQ(sent[i].GetInvestorID(), "INV004");
        EXPECT_EQ(sent[i].GetDealerID(), std::string(pelk::orders::testing::kDealer));
        EXPECT_EQ(sent[i].GetSenderLocationID(), " ");
    }
    // Counts answers, not requests: the fourth answer sends no request but still tells the window.
    EXPECT_EQ(Got("UIBULKDLRQ").size(), 4u);
    EXPECT_EQ(host_.CountNotifies(0), 4u);
}

TEST_F(BulkDeleteChain, ADisabledSegmentStopsTheChainWhereItStands) {
    // Switched off before the chain starts. The first answer then finds the derivative segment
    // disabled and sends nothing, and the second does not skip ahead to currency.
    host_.SetSetting("SetNseFnoEnabled", 0);
    StartBulk(6, nullptr);
    Answer(0);
    Answer(0);
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(BulkDeleteChain, OneSegmentLooksItsSymbolUp) {
    // Segment 2 does not arm the chain, so the answer leads to no further request. The symbol goes
    // in as the window shows it and must come out as the unique one.
    StartBulk(2, OrderHost::WindowSymbol(*equity_).c_str());
    Answer(0);
    const auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GetSymbol(), unique_);
    EXPECT_EQ(sent[0].m_Product, 2);
}

// ---- Replies ----

TEST_F(StockOrdersTest, AddResponseOfAnEquityOrder) {
    Reply("EQORADRP", AddAnswer());
    const auto got = Got("ORDADDCHE");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 272u);
    const auto r = RecordAs<rec::OrderAddCacheRec>(got[0]);
    EXPECT_STREQ(r.m_PelkOrderID, "1000000001");
    // The equity record keeps all 30 characters; the derivative one cuts them to 20.
    EXPECT_STREQ(r.m_SecondaryOrderID, "EX1234567890123456789012345678");
    EXPECT_STREQ(r.m_ProductKey, ("2-" + unique_).c_str());
    EXPECT_STREQ(r.m_Settid, "SETTLOR9");
    EXPECT_EQ(r.m_Timestamp, 93015123456LL);
    // Taken from the answer, while a rejected add derives its own value.
    EXPECT_EQ(r.m_BrokerType, 1);
    const auto lines = host_.Lines();
    // A reply to the request is the system's own line, so it goes to list 4 alone.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, 4);
    // rfind from position 0 is a prefix test: it gives 0 only if the line starts with this text.
    EXPECT_EQ(
        lines[0].text.rfind(
            "    Pelk :  EQUITY LIMIT Order Requested - PELKOrderNo- 1000000001 INTRADAY ", 0),
        0u)
        << lines[0].text;
    // Product 2 must not leak into the derivative topic.
    EXPECT_TRUE(Got("DRORDADDCHE").empty());
}

TEST_F(StockOrdersTest, AnAnswerWithAResponseCodePublishesNothing) {
    // Code 5 stops the answer before its handler runs, so neither record nor line appears. The
    // bulk delete and trade topics behave differently: their rows let a failure code through.
    Reply("EQORADRP", AddAnswer(), 5);
    EXPECT_TRUE(Got("ORDADDCHE").empty());
    EXPECT_TRUE(host_.Lines().empty());
}

TEST_F(StockOrdersTest, AddNotificationOfADerivativeOrderTakesTheDerivativeLayout) {
    const auto& future = host_.Pick(Segment::NseFo, 0);
    // Product 5 alone decides the route; the rest of the answer is the equity one, with the
    // future's token as its symbol.
    pc::TEquityOrderAddResponse m = AddAnswer(5);
    m.SetSymbol(std::to_string(future.token));
    Reply("EQORADNO", m);
    EXPECT_TRUE(Got("ORDADDCHE").empty());
    const auto got = Got("DRORDADDCHE");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), sizeof(rec::DerivOrderCacheRec));
    const auto r = RecordAs<rec::DerivOrderCacheRec>(got[0]);
    EXPECT_STREQ(r.m_PelkOrderID, "1000000001");
    // The derivative layout's slot holds 20 characters of the exchange's number.
    EXPECT_STREQ(r.m_SecondaryOrderID, "EX123456789012345678");
    EXPECT_STREQ(r.m_ClOrdID, "Test");
    EXPECT_EQ(r.m_Product, 5);
    EXPECT_EQ(r.m_OrderQty, 100);
    EXPECT_EQ(r.m_TimeStamp, 93015123456LL);
    EXPECT_STREQ(r.m_Text12, "SETTLOR9");
    const auto lines = host_.Lines();
    // EQORADNO is an exchange notice, so the line is written twice, first to list 4 and then to
    // list 0.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, 4);
    EXPECT_EQ(lines[1].kind, 0);
    EXPECT_EQ(lines[0].text.rfind("    Exch :  Time [", 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find("Order Confirmed"), std::string::npos) << lines[0].text;
}

// The exchange's confirmation is stamped with the time the exchange took the order, not the
// time the notice came: held for the next interval, it comes after the order's own trade, whose
// line carries the trade's time.
TEST_F(StockOrdersTest, AnExchangeConfirmationCarriesTheTimeTheExchangeTookTheOrder) {
    pc::TEquityOrderAddResponse m = AddAnswer();
    // The number reads as 9:30:15 and 123 milliseconds. The line shows whole seconds with a
    // leading zero, [09:30:15].
    m.SetExchgLMTime(93015123);
    Reply("EQORADNO", m);
    const auto lines = host_.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].text.rfind("    Exch :  Time [09:30:15] ", 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find("Order Confirmed"), std::string::npos) << lines[0].text;
}

TEST_F(StockOrdersTest, AddRejectionLinesFollowTheRejecter) {
    // One rejecter with the lists its lines go to, in order, and the prefix they carry.
    struct Case {
        char rejectBy;
        std::vector<int32_t> kinds;
        std::string prefix;
    };
    // The exchange writes to both lists under its own prefix, the system to list 4 only. An
    // unknown letter writes nothing, yet its record is still expected below.
    const Case cases[] = {{'E', {4, 0}, "    Exch : "}, {'I', {4}, "    Pelk : "}, {'X', {}, ""}};
    for (const Case& c : cases) {
        // Lines and bus messages are kept separately, so both are emptied for each case.
        host_.ClearLines();
        host_.bus().Clear();
        pc::TEquityOrderAddRejectResponse m;
        m.SetPelkOrderID("1000000002");
        // The blanks on both sides must be trimmed, otherwise the order would not be recognised as
        // a bulk order and the line would read differently.
        m.SetOrderID(" BulkOrder ");
        m.SetClientID("INV001");
        m.SetSymbol(unique_);
        m.SetProduct(2);
        m.SetExDestination(0);
        m.SetOrderQty(10);
        m.SetRejectCode(13);
        m.SetRejectBy(c.rejectBy);
        m.SetSettid("SETT2");
        Reply("EQORARNO", m);
        const auto got = Got("ORDADDCHE");
        ASSERT_EQ(got.size(), 1u) << c.rejectBy;
        const auto r = RecordAs<rec::OrderAddCacheRec>(got[0]);
        EXPECT_EQ(r.m_BrokerType, 3) << "no derivative cache holds the order";
        // The product key is filled for accepted orders only.
        EXPECT_STREQ(r.m_ProductKey, "");
        EXPECT_STREQ(r.m_Settid, "SETT2");
        const auto lines = host_.Lines();
        // For 'X' the expected count is 0, so the loop below does not run and its empty prefix is
        // not used.
        ASSERT_EQ(lines.size(), c.kinds.size()) << c.rejectBy;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].kind, c.kinds[i]);
            EXPECT_EQ(lines[i].text.rfind(c.prefix, 0), 0u);
            // The bulk order's text, with the reason of its code from the error table.
            EXPECT_NE(lines[i].text.find("Bulk Order Rejected [ Rejected Reason: Price outside "
                                         "the price band ]"),
                      std::string::npos)
                << lines[i].text;
        }
    }
}

TEST_F(StockOrdersTest, AddRejectionPrefersItsOwnTextOverTheCodesText) {
    pc::TEquityOrderAddRejectResponse m;
    m.SetPelkOrderID("1000000003");
    m.SetSymbol(unique_);
    m.SetProduct(2);
    // A code without an entry in the error table, so the second line shows the fallback and the
    // two sources cannot be confused.
    m.SetRejectCode(5555);
    m.SetRejectBy('I');
    m.SetRejectText("Limits not available");
    Reply("EQORARNO", m);
    // The same message goes out again with only its text removed, so the difference between the
    // two lines comes from the text alone.
    m.SetRejectText("");
    Reply("EQORARNO", m);
    const auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("Limits not available"), std::string::npos);
    EXPECT_NE(lines[0].text.find("ShortByQty"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[1].text.find("Unkown Error"), std::string::npos) << lines[1].text;
}

// Forges a length inside a valid packed message to show that unpacking fails as a whole: neither a
// record nor a line may come from a partly read body.
TEST_F(StockOrdersTest, ARejectionWithAnOverlongTextIsDropped) {
    pc::TEquityOrderAddRejectResponse m;
    m.SetProduct(2);
    m.SetRejectBy('I');
    m.SetRejectText("reason");
    // The first four bytes stay 0 and act as a successful response code, so the block gets as far
    // as the unpacking. The packed body starts behind them.
    std::vector<uint8_t> block(4 + 1024, 0);
    const int n = m.Pack(pc::AsWritableBytes(block.data() + 4, 1024));
    // The patch position is computed from n, so a failed pack must stop the test here.
    ASSERT_GT(n, 0);
    // The counted length claims 600 characters, more than the field holds.
    const size_t at = 4 + static_cast<size_t>(n) - 1 - 6 - 2;
    // The two length bytes are stored high byte first: 0x0258 is 600. They stand before the six
    // characters of "reason", which are followed by one more byte at the end of the body.
    block[at] = 0x02;
    block[at + 1] = 0x58;
    host_.Publish("EQORARNO", block.data(), 4 + n);
    EXPECT_TRUE(Got("ORDADDCHE").empty());
    EXPECT_TRUE(host_.Lines().empty());
}

// Runs a modify notice, a cancel notice and a cancel reply in sequence, then checks the lines of
// all three together.
TEST_F(StockOrdersTest, ModifyAcceptanceAndCancellations) {
    pc::TEquityOrderModAccept modified;
    modified.SetPelkOrderID("1000000004");
    modified.SetClOrdID("ClOrdId");
    modified.SetSymbol(unique_);
    modified.SetProduct(2);
    modified.SetExDestination(0);
    modified.SetOrderQty(100);
    // Differs from the order quantity of 100, so the record is shown to carry the open quantity.
    modified.SetLeavesQty(60);
    modified.SetReferenceid("REF4");
    modified.SetDate(20240115);
    modified.SetTimestamp(123);
    Reply("EQORMONO", modified);
    const auto acp = Got("ORDACPCHE");
    ASSERT_EQ(acp.size(), 1u);
    const auto a = RecordAs<rec::OrderModifyCacheRec>(acp[0]);
    EXPECT_EQ(a.m_LeavesQty, 60);
    EXPECT_STREQ(a.m_Referenceid, "REF4");
    EXPECT_EQ(a.m_Timestamp, 123);

    pc::TEquityOrderCancelAccept cancelled;
    cancelled.SetPelkOrderID("1000000004");
    cancelled.SetSymbol(unique_);
    cancelled.SetProduct(2);
    cancelled.SetCancelQty(60);
    cancelled.SetExchgLMTime(93500000);
    // The notice and the reply below use different message types but meet on the same cache topic,
    // in the order they are sent.
    Reply("EQORCANO", cancelled);
    pc::TEquityOrderCancelResponse response;
    response.SetPelkOrderID("1000000005");
    response.SetSymbol(unique_);
    response.SetProduct(2);
    Reply("EQORCARP", response);
    const auto can = Got("ORDCANCACHE");
    ASSERT_EQ(can.size(), 2u);
    const auto c0 = RecordAs<rec::OrderCancelCacheRec>(can[0]);
    const auto c1 = RecordAs<rec::OrderCancelCacheRec>(can[1]);
    // The broker type tells the two apart in the cache: 3 for the exchange's notice, 0 for the
    // system's reply.
    EXPECT_EQ(c0.m_BrokerType, 3);
    EXPECT_EQ(c0.m_ExchgLMTime, 93500000);
    EXPECT_STREQ(c0.Blank224, " ");
    EXPECT_EQ(c1.m_BrokerType, 0);

    const auto lines = host_.Lines();
    // Two lines for the modify notice, two for the cancel notice and one for the cancel reply.
    // Index 0 therefore belongs to the modification, 2 to the cancellation and 4 to the reply.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[0].text.find("Order Modification Confirmed"), std::string::npos);
    EXPECT_NE(lines[2].text.find("Order Cancellation Confirmed"), std::string::npos);
    // The quantity is the cancelled one, set to 60 above.
    EXPECT_NE(lines[2].text.find(" 60 @ "), std::string::npos) << lines[2].text;
    EXPECT_EQ(lines[4].kind, 4);
    EXPECT_NE(lines[4].text.find("Cancellation Requested"), std::string::npos) << lines[4].text;
}

TEST_F(StockOrdersTest, OwnershipChangeForcesItsStatusAndWritesItsOwnLine) {
    pc::TEquityOrderCancelResp m;
    m.SetPelkOrderID("1000000006");
    m.SetClientID("INV009");
    m.SetSymbol(unique_);
    m.SetProduct(2);
    m.SetExDestination(0);
    // Type 0 takes the market branch: no price in the line, and both lists are written.
    m.SetOrderType(0);
    m.SetOrderQty(75);
    // Any status other than 12 would do; it shows that the handler overwrites what the server
    // sent.
    m.SetOrderStatus(3);
    m.SetBrokerType(2);
    Reply("OROWCHNO", m);
    const auto got = Got("ORDCHEOW");
    ASSERT_EQ(got.size(), 1u);
    const auto r = RecordAs<rec::OrderCancelCacheRec>(got[0]);
    EXPECT_EQ(r.m_OrderStatus, 12);
    EXPECT_EQ(r.m_BrokerType, 2);
    const auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    // This handler writes list 0 before list 4, the reverse of the order used for other exchange
    // events.
    EXPECT_EQ(lines[0].kind, 0);
    EXPECT_EQ(lines[1].kind, 4);
    const std::string symbol = host_.scrip().GetAllExchSymbol(unique_);
    // The exchange prefix comes from the line publisher; the handler's own text starts with the
    // blanks before "Investor".
    EXPECT_EQ(lines[0].text,
              "    Exch :    Investor : INV009  Ownership changed  Order Ref. "
              "1000000006  Details: " +
                  symbol + "  75 @ Mkt");
}

TEST_F(StockOrdersTest, OwnershipChangeOfACurrencyOrderOnVeyShowsTakaAndFourDecimals) {
    const auto& currency = host_.Pick(Segment::NseCurrency, 0);
    pc::TEquityOrderCancelResp m;
    m.SetPelkOrderID("1000000008");
    m.SetClientID("INV009");
    m.SetSymbol(std::to_string(currency.token));
    m.SetProduct(1);
    // Exchange 8 switches the currency sign and product 1 the number of decimals. Setting both
    // shows that the two edits of the template work together.
    m.SetExDestination(8);
    m.SetOrderType(1);
    m.SetOrderQty(3);
    m.SetPrice(823456);
    Reply("OROWCHNO", m);
    ASSERT_EQ(Got("FOCHEOWN").size(), 1u);
    const auto d = RecordAs<rec::DerivCancelCacheRec>(Got("FOCHEOWN")[0]);
    EXPECT_EQ(d.m_OrderStatus, 12);
    const auto lines = host_.Lines();
    // A priced order writes to list 4 only, unlike the market order above.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, 4);
    // 823456 divided by 10000 is 82.3456. That is seven characters in a field of eight, hence the
    // second blank after "Tk".
    EXPECT_NE(lines[0].text.find("  3 @ Tk  82.3456 /-"), std::string::npos) << lines[0].text;
}

TEST_F(StockOrdersTest, ModifyRejectionShowsItsLinesBeforeItsRecord) {
    pc::TEquityOrderRejectionRes m;
    // The blanks around the number must be gone in the record, since the cache finds its order by
    // this text.
    m.SetPelkOrderID("  1000000010 ");
    m.SetSecondaryOrderID("EX1234567890123456789012345678");
    m.SetClientID("INV001");
    m.SetProduct(2);
    m.SetExDestination(0);
    m.SetRejectBy('E');
    m.SetRejectCode(16);
    m.SetRejectResponse(1);
    // Must not be negative, or the rejection by the exchange would be dropped.
    m.SetExchTime(93000000);
    Reply("EQORRJNO", m);
    const auto got = Got("ORDREJCHE");
    ASSERT_EQ(got.size(), 1u);
    const auto r = RecordAs<rec::OrderRejectCacheRec>(got[0]);
    EXPECT_STREQ(r.m_PelkOrderID, "1000000010");
    EXPECT_STREQ(r.m_SecondaryOrderID, "EX123456789012345678");  // cut to its slot
    EXPECT_EQ(r.m_RejectResponse, 1);
    const auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("Order Modification Rejected [ Rejected Reason: Order not found"),
              std::string::npos)
        << lines[0].text;

    // A negative exchange time from the exchange: dropped without trace.
    host_.ClearLines();
    m.SetExchTime(-1);
    Reply("EQORRJNO", m);
    // The bus is not cleared between the two messages, so the one record still there is the first
    // one's.
    EXPECT_EQ(Got("ORDREJCHE").size(), 1u);
    EXPECT_TRUE(host_.Lines().empty());
}

TEST_F(StockOrdersTest, DerivativeRejectionsReachTheDerivativeCacheOnlyForOrdersItHolds) {
    pc::TEquityOrderRejectionRes m;
    m.SetPelkOrderID("2000000001");
    m.SetProduct(1);
    // A rejection by the system writes a single line, which is the one counted at the end.
    m.SetRejectBy('I');
    m.SetRejectResponse(0);
    Reply("EQORRJRP", m);
    // No derivative cache is started in this test, so no order is held and the record is withheld.
    // The line still appears, so the user learns of the rejection.
    EXPECT_TRUE(Got("DRMODREJCHE").empty());
    EXPECT_EQ(host_.Lines().size(), 1u);
}

TEST_F(StockOrdersTest, OrdersTheDerivativeCacheHoldsAreToldApart) {
    ASSERT_TRUE(host_.Start("DerivOrderBook", "InitialiseDerivOrderBook"));
    // StockOrders bound the derivative cache when it started: start it again to bind it.
    ASSERT_TRUE(host_.Start("StockOrders", "InitialiseStockOrders"));
    // Puts one order into the derivative cache by publishing it as a cache record, the same way an
    // accepted order gets there.
    rec::DerivOrderCacheRec held{};
    pc::SetText(held.m_PelkOrderID, "2000000009");
    held.m_Product = 1;
    host_.Publish("DRORDADDCHE", &held, sizeof held);
    host_.bus().Clear();
    // The message-window lines travel on this topic. It is recorded so that their place relative
    // to the record can be checked.
    host_.bus().Record("UIORDADDRSP");

    // A modify rejection of a derivative order the cache holds: shown first, then published
    // for the cache (an order it does not hold is only shown, as tested above).
    pc::TEquityOrderRejectionRes m;
    // The blanks show that the lookup uses the trimmed number; the cache holds it without them.
    m.SetPelkOrderID(" 2000000009 ");
    m.SetProduct(1);
    m.SetRejectBy('E');
    m.SetRejectResponse(1);
    // The smallest positive time is enough to pass the check on exchange rejections.
    m.SetExchTime(1);
    host_.bus().Clear();
    Reply("EQORRJNO", m);
    std::vector<std::string> topics;
    // The messages of all recorded topics come in the order they were published, which reading
    // them topic by topic would lose.
    for (const auto& message : host_.bus().Messages()) {
        topics.push_back(message.topic);
    }
    // An exchange rejection writes two lines, and the record for the cache has to follow both.
    EXPECT_EQ(topics, (std::vector<std::string>{"UIORDADDRSP", "UIORDADDRSP", "DRMODREJCHE"}));
}

// ---- Trade notification ----

pc::TTradeNotification Trade(const std::string& unique, int32_t product) {
    // A trade that fills 40 of 100. Tests pass the unique symbol and product, and may change the
    // exchange afterwards.
    pc::TTradeNotification m;
    // Padded with blanks on purpose, as is the exchange's order number below, so the tests cover
    // both the lookup and the display of such numbers.
    m.SetPelkOrderCode("1000000011  ");
    m.SetExchangeOrderNo("EXO11   ");
    m.SetPelkTradeNo("T000000001");
    m.SetExchangeTradeNo("EXT1");
    m.SetOnBehalfOfUser("INV001");
    m.SetSymbol(unique);
    m.SetProduct(product);
    m.SetCIFCode(0);
    m.SetExchange(0);
    m.SetCashMargin(1);
    m.SetTradePrice(1234500);
    m.SetTradeQuantity(40);
    // Together with the traded 40 this makes the order quantity of 100 shown in the line.
    m.SetLeavesQty(60);
    m.SetCumQty(40);
    m.SetOrderVerb(0);
    m.SetSettlementNo(2024011);
    m.SetTransDate(20240115);
    m.SetTimestamp(77);
    m.SetExchgLMDate(20240115);
    m.SetExchgLMTime(93015250);
    m.SetSettid("SETT3");
    m.SetContractorId("CONTR");
    m.SetBrokerType(1);
    return m;
}

TEST_F(StockOrdersTest, EquityTradeOnTheNormalBoard) {
    const auto& rix = host_.Pick(Segment::RixEquity, 0);
    const std::string unique = host_.Unique(rix);
    // The line is written only for boards "NR" and "SP" here, so the instrument must really be on
    // one of them.
    ASSERT_EQ(host_.scrip().GetBoardType(unique), "NR");
    pc::TTradeNotification m = Trade(unique, 2);
    // The helper sets exchange 0; the name "/RIX" in the expected line depends on 7.
    m.SetExchange(7);
    Reply("TRDEXCNO", m, 9);  // handled whatever its response code
    const auto got = Got("ORDTRDNOTF");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 272u);
    const auto r = RecordAs<rec::TradeNoticeRec>(got[0]);
    EXPECT_STREQ(r.m_PelkTradeNo, "T000000001");
    EXPECT_EQ(r.m_SettlementNo, 2024011);
    EXPECT_EQ(r.m_Timestamp, 77);
    EXPECT_STREQ(r.m_Settid, "SETT3");
    EXPECT_STREQ(r.m_ContractorId, "CONTR");
    const auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, 4);
    EXPECT_EQ(lines[1].kind, 0);
    // Price 1234500 appears as 123.45 and time 93015250 as 9:30:15:250, without a leading zero.
    // The order number has lost its trailing blanks, and 40 OUT OF 100 is the trade against trade
    // plus remainder.
    EXPECT_EQ(lines[0].text,
              "    Exch : Exchange Time [9:30:15:250]  EQUITY TRADE :  BOUGHT  against  "
              "ExchOrderNo- EXO11 " +
                  host_.scrip().GetAllExchSymbol(unique) +
                  "/RIX 40 OUT OF 100 at Rs.123.45 For Client INV001, Exchange Trade No :EXT1");
}

TEST_F(StockOrdersTest, ATradeOnAnotherBoardIsPublishedButNotShown) {
    const std::string oddLot = host_.Unique(host_.Pick(Segment::RixEquity, 2));
    // An equity on a board that is neither "NR" nor "SP".
    ASSERT_EQ(host_.scrip().GetBoardType(oddLot), "OD");
    Reply("TRDEXCNO", Trade(oddLot, 2));
    // The record goes out before the board is looked at, so the caches know the trade although the
    // window stays silent.
    EXPECT_EQ(Got("ORDTRDNOTF").size(), 1u);
    EXPECT_TRUE(host_.Lines().empty());
}

TEST_F(StockOrdersTest, ADerivativeTradeReachesTheDerivativeCachesEvenWhenNoOrderCacheHoldsIt) {
    const auto& future = host_.Pick(Segment::NseFo, 0);
    // Neither a derivative nor a spread cache is started, so no order is held anywhere. The trade
    // must still go out in the derivative layout.
    Reply("TRDEXCNO", Trade(std::to_string(future.token), 5));
    EXPECT_TRUE(Got("ORDTRDNOTF").empty());
    // The spread topic needs an order in the spread book; without one the trade takes the
    // derivative topic alone.
    EXPECT_TRUE(Got("SPORDTRDNOTF").empty());
    const auto got = Got("DRORDTRDNOTF");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), sizeof(rec::DerivTradeCacheRec));
    const auto d = RecordAs<rec::DerivTradeCacheRec>(got[0]);
    EXPECT_STREQ(d.m_TradeID, "T000000001");
    EXPECT_EQ(d.m_TradeQuantity, 40);
    // The quantity left after the trade, under the derivative record's own name.
    EXPECT_EQ(d.m_RemainingQty, 60);
    EXPECT_EQ(d.m_TimeStamp, 77);
    EXPECT_EQ(d.m_ExchLMTime, 93015250);
}

// Currency and commodity contracts have no board; their trades are told as trades of their
// market. A futures trade is told by its own notice, not here.
TEST_F(StockOrdersTest, ACurrencyOrCommodityTradeIsToldAndAFuturesTradeIsNot) {
    // The last member is the expected number of lines: 2 for both lists, 0 for a trade that is not
    // told here.
    const struct {
        Segment segment;
        int32_t product;
        size_t lines;
    } kCases[] = {
        {Segment::NseCurrency, 1, 2}, {Segment::McdCommodity, 0, 2}, {Segment::NseFo, 5, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.product);
        host_.ClearLines();
        // A contract of the case's own segment, so the board lookup runs on a real token.
        const auto& future = host_.Pick(c.segment, 0);
        Reply("TRDEXCNO", Trade(std::to_string(future.token), c.product));
        const auto lines = host_.Lines();
        ASSERT_EQ(lines.size(), c.lines);
        // With no lines expected there is no first element to look at.
        if (c.lines != 0) {
            EXPECT_EQ(lines[0].kind, 4);
            EXPECT_NE(lines[0].text.find("TRADE :  BOUGHT  against  ExchOrderNo- EXO11 "),
                      std::string::npos)
                << lines[0].text;
            EXPECT_NE(lines[0].text.find("For Client INV001, Exchange Trade No :EXT1"),
                      std::string::npos)
                << lines[0].text;
        }
    }
}

TEST_F(StockOrdersTest, ATradeOfASpreadLegGoesToTheSpreadBookFirst) {
    ASSERT_TRUE(host_.Start("SpreadOrderBook", "InitialiseSPDerivOrderBook"));
    // StockOrders bound the spread book when it started: start it again to bind the new one.
    ASSERT_TRUE(host_.Start("StockOrders", "InitialiseStockOrders"));
    // An order in the spread book under the number of the trade below, but without the trailing
    // blanks the trade carries.
    rec::DerivOrderCacheRec order{};
    pc::SetText(order.m_PelkOrderID, "1000000011");
    order.m_Product = 5;
    host_.Publish("DRSPORDADDCHE", &order, sizeof order);
    const auto& future = host_.Pick(Segment::NseFo, 0);
    Reply("TRDEXCNO", Trade(std::to_string(future.token), 5));  // its number has blanks
    std::vector<std::string> order_of_topics;
    for (const auto& m : host_.bus().Messages()) {
        // Other topics, such as those for the lines, are left out; only the order of these two
        // matters.
        if (m.topic == "SPORDTRDNOTF" || m.topic == "DRORDTRDNOTF") {
            order_of_topics.push_back(m.topic);
        }
    }
    // The leg goes to both topics, not to one instead of the other, and the spread book comes
    // first.
    EXPECT_EQ(order_of_topics, (std::vector<std::string>{"SPORDTRDNOTF", "DRORDTRDNOTF"}));
}

// ---- Convert to delivery ----

class ConvertToDelivery : public StockOrdersTest {
protected:
    // Publishes a conversion request as a window would. The symbol is the fixture's equity
    // whatever the product, since these tests look at other fields.
    void Request(int32_t product, int32_t exchange, const char* client, int32_t forced = 0) {
        Texts t;
        rec::ConvertRequestRec r{};
        r.SegmentNo = product;
        r.KindNo = product == 2 ? 0 : 8;
        r.ExchangeNo = exchange;
        r.VerbNo = 0;
        r.ConvertQty = 150;
        r.ForcedFlag = forced;
        r.SymbolText = t(OrderHost::WindowSymbol(*equity_));
        r.ClientCode = t(client);
        host_.Publish("CONVDELV", &r, sizeof r);
    }
    // EXPECT_GT reports a missing request but does not end the function, so at() is used: it
    // throws where an index operator would read past the end.
    pc::TConvertToDelivery Sent(size_t i) const {
        const auto requests = host_.Requests();
        EXPECT_GT(requests.size(), i);
        return UnpackedAs<pc::TConvertToDelivery>(requests.at(i).body);
    }
    // Plays the server's final word on a conversion. The stamp ties it to its request, and the
    // status text gives the result.
    void Outcome(const char* status, int64_t stamp, int32_t product = 2) {
        pc::TConvertToDlvyConf m;
        // A client no request uses, so a record shows whether the name came from the matching
        // request or from the outcome itself.
        m.SetUserCode("NOBODY");
        m.SetExchgUniqueSymbolID(unique_);
        m.SetExchangeID("NSE");
        m.SetOrderSide(0);
        m.SetConvertedQty(150);
        m.SetStatus(status);
        m.SetTimestamp(stamp);
        m.SetProduct(product);
        Reply("CTODACNO", m);
    }
};

TEST_F(ConvertToDelivery, RequestFields) {
    // Product 5 with exchange 2 must go out as product 1. The forced flag is 5 here and must
    // become 'Y'.
    Request(5, 2, "INV005", 5);
    const auto m = Sent(0);
    EXPECT_EQ(host_.Requests()[0].code, "CTODACRQ");
    EXPECT_EQ(host_.Requests()[0].client, "INV005");
    EXPECT_EQ(m.m_Product, 1) << "exchange 2 always carries product 1";
    EXPECT_EQ(m.m_ForcedFlag, 'Y');
    EXPECT_EQ(m.m_ConvertQty, 150);
    // Date and time come from the running clock, so only lower bounds can be checked.
    EXPECT_GT(m.m_Timestamp, 0);
    EXPECT_GT(m.m_Date, 20240000);
}

TEST_F(ConvertToDelivery, AcknowledgementAndOutcomeOfAnEquityConversion) {
    Request(2, 0, "INV005");
    // The request carries a stamp made by the component. The test reads it back, because the
    // outcome is matched to its request by this number.
    const int64_t stamp = Sent(0).m_Timestamp;
    pc::TConvertToDlvyRsp ack;
    ack.SetExchgUniqueSymbolID(unique_);
    ack.SetExchangeID("NSE");
    // The acknowledgement says sell and the outcome buy, so the lines show that each takes its
    // side from its own message.
    ack.SetOrderSide(1);
    ack.SetConvertQty(150);
    ack.SetTimestamp(stamp);
    ack.SetProduct(2);
    Reply("CTODACRP", ack);
    // Status "3" is a rejection.
    Outcome("3", stamp);
    const std::string symbol = host_.scrip().GetAllExchSymbol(unique_);
    const auto lines = host_.Lines();
    // The acknowledgement writes one line and the outcome two, to list 4 and then list 0.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text,
              "    Pelk :  Convert to Delivery Requested - " + symbol + " NSE SELL 150");
    EXPECT_EQ(lines[1].text,
              "    Pelk :  Convert to Delivery Rejected  - " + symbol + " NSE BUY 150");
    EXPECT_EQ(lines[1].kind, 4);
    EXPECT_EQ(lines[2].kind, 0);
    const auto got = Got("CTODCONF");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].size(), 104u);
    const auto r = RecordAs<rec::ConversionTradeRec>(got[0]);
    // A rejected conversion is recorded with kind 1; a confirmed one, status "2", has 0.
    EXPECT_EQ(r.PositionKind, 1);
    EXPECT_EQ(r.Quantity, 150);
    EXPECT_EQ(r.Exchange, 0);
    EXPECT_STREQ(r.UniqueSymbol, unique_.c_str());
    // The client of the request, not the "NOBODY" of the outcome.
    EXPECT_STREQ(r.ClientId, "INV005");
}

TEST_F(ConvertToDelivery, AnUnlistedProductPublishesKindZeroAndBareLines) {
    // Product 9 has no wording of its own, so the lines consist of the prefix alone. The record is
    // still published.
    Request(9, 0, "INV006");
    Outcome("2", Sent(0).m_Timestamp, 9);
    // at() throws if no record came, so the test fails cleanly instead of reading an empty list.
    const auto r = RecordAs<rec::ConversionTradeRec>(Got("CTODCONF").at(0));
    EXPECT_EQ(r.PositionKind, 0);
    const auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "    Pelk : ");
    EXPECT_EQ(lines[1].text, "    Pelk : ");
}

TEST_F(ConvertToDelivery, EachOutcomeIsReadWithItsOwnRequest) {
    // Two open requests with different clients, so a mix-up of the outcomes would show in the
    // names.
    Request(2, 0, "FIRST");
    Request(5, 0, "SECOND");
    const int64_t first = Sent(0).m_Timestamp;
    const int64_t second = Sent(1).m_Timestamp;
    // The stamp has millisecond resolution. Two equal stamps could not be told apart, so the test
    // has nothing to check in that case.
    if (first == second) {
        GTEST_SKIP() << "both requests fell in one millisecond";
    }
    Outcome("2", first);
    Outcome("9", second);  // neither confirmed nor rejected: no record
    Outcome("2", 1);       // no request of that stamp: its own client
    const auto got = Got("CTODCONF");
    // Three outcomes but two records: status "9" leaves none, so the second record belongs to the
    // unmatched stamp 1.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_STREQ(RecordAs<rec::ConversionTradeRec>(got[0]).ClientId, "FIRST");
    EXPECT_EQ(RecordAs<rec::ConversionTradeRec>(got[0]).PositionKind, 0);
    EXPECT_STREQ(RecordAs<rec::ConversionTradeRec>(got[1]).ClientId, "NOBODY");
}

// ---- Lifecycle ----

TEST_F(StockOrdersTest, RestartLeavesOneSubscriptionPerCode) {
    // The stop export is looked up by name and checked before it is called, since a null pointer
    // would crash the test.
    auto* stop = host_.Bind<int32_t()>("StockOrders", "UnInitialiseStockOrders");
    ASSERT_NE(stop, nullptr);
    stop();
    Texts t;
    rec::OrderAddRec r = AddRecord(t);
    // After the stop, the same record that normally produces a request must find no subscriber.
    host_.Publish("EQORADRQ", &r, sizeof r);
    EXPECT_TRUE(host_.Requests().empty());
    // Started twice in a row on purpose: the second start must not add a second set of
    // subscriptions.
    ASSERT_TRUE(host_.Start("StockOrders", "InitialiseStockOrders"));
    ASSERT_TRUE(host_.Start("StockOrders", "InitialiseStockOrders"));
    host_.Publish("EQORADRQ", &r, sizeof r);
    // A doubled subscription would send the order twice, giving 2 here.
    EXPECT_EQ(host_.Requests().size(), 1u);
}

}  // namespace
