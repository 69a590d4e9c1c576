// ConversionLookup through its exports and the real bus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/conversion_query_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/queries.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
namespace cq = pelk::common::conversion_query;
using pelk::gen::Segment;
using namespace pelk::orders::testing;

// Drives the component as the window and the server would: Query publishes the window's record,
// Page the server's answer, and the bus keeps the rows and ends that come out.
class ConversionLookupTest : public ::testing::Test {
protected:
    // Recording starts before the component does, so nothing it sends is missed. The 8 and 5 are
    // the row's integer fields and its text fields, which the tests index as ints and texts.
    void SetUp() override {
        host_.bus().RecordRows("UICTDQRYP", 8, 5);
        host_.bus().Record("UIQURYEND");
        ASSERT_TRUE(host_.Start("ConversionLookup", "InitialiseConversionLookup"));
        equity_ = &host_.Pick(Segment::NseEquity, 4);
    }

    // A product 2 query whose transact date and resume text are both zero, so a page with a real
    // stamp counts as progress. The texts live in t until Publish has returned.
    void Query(int32_t exchange, const std::string& symbol) {
        Texts t;
        rec::ConversionQueryRec q{2, 0,      exchange,  20240101,    20240131,
                                  0, t("0"), t(symbol), t("INV0004")};
        host_.Publish("CTODQRYQ", &q, sizeof q);
    }

    // A page of one conversion, always with time 555; only the end mark and the sender vary.
    void Page(char end, const char* sender) {
        cq::Tconverttodeliveryresponse page;
        page.m_EndOfBlock = end;
        page.m_NoofRecords = 1;
        cq::TCTDRecord c;
        // The record carries the unique symbol, so the row shows whether it was turned back into
        // the readable one.
        pc::SetText(c.m_Symbol, host_.Unique(*equity_));
        c.m_ExDestination = 0;
        c.m_BuySell = 1;
        c.m_ConvertQty = 30;
        c.m_Status = 1;
        c.m_TransactDate = 20240112;
        c.m_LastModTime = 555;
        pc::SetText(c.m_SenderUser, sender);
        pc::SetText(c.m_Remarks, "done");
        page.AddEntry(c);
        PublishReply(host_, "CTODQRYP", page);
    }

    OrderHost host_;
    const pelk::gen::Instrument* equity_ = nullptr;
};

TEST_F(ConversionLookupTest, TheTypedSymbolIsAskedAsItsUniqueSymbol) {
    Query(0, OrderHost::WindowSymbol(*equity_));
    // Both queries still say product 2, so the products 1 and 0 expected below come from exchanges
    // 2 and 3 alone.
    Query(2, "");
    Query(3, "");
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 3u);
    const auto first = RequestBody<cq::TConvertToDeliveryQueryQ>(requests[0]);
    EXPECT_EQ(std::string(first.m_Symbol), host_.Unique(*equity_));
    // The explicit length 4 keeps the zero byte in the expected text; a plain literal would end at
    // it.
    EXPECT_EQ(std::string(requests[0].body.begin() + 12, requests[0].body.begin() + 16),
              std::string("5\0ES", 4));
    EXPECT_EQ(RequestBody<cq::TConvertToDeliveryQueryQ>(requests[1]).m_Product, 1);
    EXPECT_EQ(RequestBody<cq::TConvertToDeliveryQueryQ>(requests[2]).m_Product, 0);
    EXPECT_STREQ(RequestBody<cq::TConvertToDeliveryQueryQ>(requests[2]).m_Symbol, "");
}

TEST_F(ConversionLookupTest, PagesContinueFromTheLastConversionAndEndWithThree) {
    Query(0, "");
    // The first request starts from a zero stamp and this page ends at 555, so the 'N' leads to a
    // second request.
    Page('N', "");
    auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto follow = RequestBody<cq::TConvertToDeliveryQueryQ>(requests[1]);
    EXPECT_EQ(follow.m_TransactDate, 20240112);
    EXPECT_EQ(follow.m_LastModTime, 555);
    // The reply names no client; the follow-up takes the one saved by the request.
    EXPECT_EQ(requests[1].client, "INV0004");
    auto rows = host_.bus().Rows("UICTDQRYP");
    ASSERT_EQ(rows.size(), 1u);
    // texts[0] is Text32, the symbol, texts[3] is SenderUser, and ints[1] is Int4, the converted
    // quantity.
    EXPECT_EQ(rows[0].texts[0], equity_->symbol);
    EXPECT_EQ(rows[0].texts[3], " ");  // no sender
    EXPECT_EQ(rows[0].ints[1], 30);
    // A mark other than 'N' closes the query, although the saved request could go on.
    Page(' ', "DEALER01");
    // Exactly one end: the 'N' page before must not have sent one.
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndConversions});
    EXPECT_EQ(host_.bus().Rows("UICTDQRYP")[1].texts[3], "DEALER01");
}

TEST_F(ConversionLookupTest, AnswersDuringTheConversionDownloadAreIgnored) {
    auto* set = host_.Bind<int32_t(int32_t)>("SettingStore", "SetDownloadStatus");
    ASSERT_NE(set, nullptr);
    set(1);
    Query(0, "");
    // Outside a download this page would give one row and one end, so the empty results below come
    // from the status alone.
    Page(' ', "");
    set(0);
    EXPECT_EQ(host_.bus().Count("UICTDQRYP"), 0u);
    EXPECT_TRUE(QueryEnds(host_).empty());
}

}  // namespace
