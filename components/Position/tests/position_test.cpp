// Position through its exports and the real bus: a host publishes the query and the server's
// pages as ReplyRouter republishes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/position_query_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/queries.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using namespace pelk::orders::testing;

// Topics() compares against this list, so a message recorded on another topic never reaches the
// order checks. A new row topic has to be added both here and in SetUp.
constexpr const char* kRowTopics[] = {"UIEQINTRAP",    "UIEQDELIVP",  "UIFNOINTRAP", "UIFOCARHDDP",
                                      "UIFNOPOSCFWDP", "UIFOCARFGDP", "UIQURYEND"};

class PositionTest : public ::testing::Test {
protected:
    // Recording is set up before the component starts. If Start fails, the fatal assertion in
    // SetUp makes gtest skip the test body.
    void SetUp() override {
        host_.bus().RecordRows("UIEQINTRAP", 8, 11);
        host_.bus().RecordRows("UIEQDELIVP", 9, 9);
        host_.bus().RecordRows("UIFNOINTRAP", 8, 12);
        host_.bus().RecordRows("UIFOCARHDDP", 1, 4);
        host_.bus().RecordRows("UIFNOPOSCFWDP", 6, 15);
        host_.bus().Record("UIFOCARFGDP");
        host_.bus().Record("UIQURYEND");
        ASSERT_TRUE(host_.Start("Position", "InitialisePosition"));
    }

    // Only the query type varies between tests. The Texts object stays alive until the function
    // returns, so its text outlives the Publish call.
    void Query(int32_t type) {
        Texts t;
        rec::PositionLookupQueryRec q{type, 0, 7, t("INV0001")};
        host_.Publish("EQPOSIRQ", &q, sizeof q);
    }

    // Returns one element per matching message, in bus order with duplicates kept, so a test
    // checks the number and the sequence of rows at once.
    std::vector<std::string> Topics() {
        std::vector<std::string> out;
        for (const auto& m : host_.bus().Messages()) {
            for (const char* t : kRowTopics) {
                if (m.topic == t) {
                    out.push_back(m.topic);
                }
            }
        }
        return out;
    }

    // A net quantity of 0 builds the record that is expected to give no row. The value -42 comes
    // back as the text "-42" in the combined test.
    static pc::TIntraDayPosResponse Intraday(int32_t net) {
        pc::TIntraDayPosResponse p;
        p.m_ExDestination = 0;
        p.m_NetPosQty = net;
        p.m_MarketPrice = 100;
        p.m_Value1 = -42;
        return p;
    }

    OrderHost host_;
};

TEST_F(PositionTest, TheRequestIsSixBytesBehindTheInvestorsHeader) {
    Query(4);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].code, "EQPOSIRQ");
    EXPECT_EQ(requests[0].client, "INV0001");
    // Type 4 travels as the character '5', one higher; four zero bytes of key and a '0' follow.
    EXPECT_EQ(requests[0].body, (std::vector<uint8_t>{'5', 0, 0, 0, 0, '0'}));
}

TEST_F(PositionTest, ACombinedReplyPublishesEachSectionsRowsAndEndsWithFive) {
    Query(4);
    pc::TEQPosResponse page;
    page.m_PositionType = 4;
    page.m_EndOfBlock = 'Y';
    page.m_NoOfSections = 2;
    pc::TSectionClass intraday;
    intraday.m_SectionID = 1;
    intraday.m_NoOfRecords = 3;
    intraday.m_PositionRec.Add(Intraday(10));
    intraday.m_PositionRec.Add(Intraday(0));  // nothing watched moves: not shown
    intraday.m_PositionRec.Add(Intraday(-5));
    page.AddEntry(intraday);
    pc::TSectionClass delivery;
    // The section ID selects the record kind, not the position: section 1 comes first in this
    // page, and its rows are expected first.
    delivery.m_SectionID = 0;
    delivery.m_NoOfRecords = 2;
    pc::TDeliveryPosResponse d;
    d.m_NetPosQty = 7;
    delivery.m_PositionRec.Add(d);
    pc::TDeliveryPosResponse holdingsOnly;
    // Only the holdings quantity is set here, and no row is expected for it: two delivery records
    // give one "UIEQDELIVP".
    holdingsOnly.m_OpenPosQtyHoldings = 9;
    delivery.m_PositionRec.Add(holdingsOnly);
    page.AddEntry(delivery);
    PublishReply(host_, "EQPOSIRP", page);
    EXPECT_EQ(Topics(),
              (std::vector<std::string>{"UIEQINTRAP", "UIEQINTRAP", "UIEQDELIVP", "UIQURYEND"}));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndPositions});
    EXPECT_EQ(host_.bus().Rows("UIEQINTRAP")[0].texts[1], "-42");
    EXPECT_TRUE(host_.WaitNotifies(1005, 2));
    EXPECT_TRUE(host_.WaitNotifies(1006, 1));
}

TEST_F(PositionTest, CarryForwardGroupsAreHeadRowsAndMarkAndPagesContinue) {
    Query(3);
    pc::TPositionQueryResponse page;
    page.m_PositionType = 3;
    page.m_MKINumber = 4711;
    page.m_EndOfBlock = 'N';
    for (const char* underlying : {"AAA", "BBB"}) {
        pc::TFNOCarryFwdPosResp g;
        pc::SetText(g.m_UnderlyingSymbol, underlying);
        g.m_NumOfRecords = 1;
        pc::TFNOCarryFwdRec c;
        c.m_ExerciseFlag = 'N';
        g.AddEntry(c);
        page.m_PositionRec.Add(g);
    }
    page.m_NoOfRecords = 2;
    PublishReply(host_, "EQPOSIRP", page);
    EXPECT_EQ(Topics(), (std::vector<std::string>{"UIFOCARHDDP", "UIFNOPOSCFWDP", "UIFOCARFGDP",
                                                  "UIFOCARHDDP", "UIFNOPOSCFWDP", "UIFOCARFGDP"}));
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].client, "INV0001");
    // The page's key is sent back with its high byte first: 4711 is 0x1267, hence 0, 0, 0x12,
    // 0x67. Type 3 becomes '4'.
    EXPECT_EQ(requests[1].body, (std::vector<uint8_t>{'4', 0, 0, 0x12, 0x67, '0'}));
    // The page was marked 'N', so the query is still running and no end may have been published.
    EXPECT_TRUE(QueryEnds(host_).empty());
}

TEST_F(PositionTest, AFailedServerAnswerEndsTheCombinedQueryOfAllKindsWithEight) {
    Query(5);
    // The failure message carries only a zero, so the end code must come from the type remembered
    // from Query(5).
    int32_t zero = 0;
    host_.Publish("POSRESCON", &zero, sizeof zero);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndSystematicPlans});
}

TEST_F(PositionTest, ASectionOfAKindWithoutRecordsCannotBeReadPast) {
    Query(4);
    // A combined page whose first section claims records of kind 2: nothing is published but
    // the end.
    const std::vector<uint8_t> body{'5', 0, 0, 0, 0, '0', 'Y', 0, 2, '3', 0, 1, 'x'};
    // After the section count 0, 2 the bytes '3', 0, 1 announce one record, and a single byte 'x'
    // is all that follows.
    PublishRawReply(host_, "EQPOSIRP", body);
    EXPECT_EQ(Topics(), std::vector<std::string>{"UIQURYEND"});
}

}  // namespace
