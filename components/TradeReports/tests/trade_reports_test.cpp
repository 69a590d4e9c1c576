// TradeReports through its export and the real bus: each window record becomes one request with
// the fields the server reads; records that do not fit their fields send nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelk/common/account_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/accounts.h"

namespace {

namespace rec = pelk::records;
namespace ac = pelk::common::accounts;
namespace pc = pelk::common;
using namespace pelk::orders::testing;

// The helpers publish the records a transfer window would, with valid defaults, so that a test
// spells out only the values it is about.
class TradeReportsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host_.Start("TradeReports", "InitialiseTransReport")); }
    void Cash(const char* investor, const char* amount, int32_t kind = 2) {
        Texts t;
        // The record is filled by position: kind, group, investor, currency, amount. Reordering
        // the struct's fields would silently change the meaning of these values where the types
        // agree.
        rec::CashTransferRec r{kind, 2, t(investor), t("INR"), t(amount)};
        host_.Publish("UICASHTREQ", &r, sizeof r);
    }
    void Stock(int32_t kind, const char* account, const char* investor = "C7") {
        Texts t;
        rec::StockTransferRec r{
            kind, 150, 1, t(investor), t("IN300126"), t(account), t("INE002A01018"), t("")};
        host_.Publish("UISTOCKTRQ", &r, sizeof r);
    }
    OrderHost host_;
};

TEST_F(TradeReportsTest, ACashWithdrawalCarriesItsFixedFieldsAndTheAmount) {
    struct Case {
        const char* text;
        int64_t amount;
    };
    // The fraction is cut, not rounded, so 12.75 becomes 12. A negative text keeps its sign, and
    // an empty one still produces a request with amount 0.
    const Case cases[] = {{"250000", 250000}, {"12.75", 12}, {"-40000", -40000}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without clearing, the second case would find two requests and fail the size check.
        host_.bus().Clear();
        Cash("C7", c.text);
        const auto requests = host_.Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].code, "CASHTRQ");
        EXPECT_EQ(requests[0].published, 526u);
        const auto q = RequestBody<ac::TCashTransferReq>(requests[0]);
        EXPECT_EQ(q.m_Amount, c.amount);
        EXPECT_EQ(pc::GetText(q.m_ClientID), "C7");
        EXPECT_EQ(q.m_TransactionType, 2);
        EXPECT_EQ(q.m_CashInstType, 0);
        EXPECT_EQ(q.m_ClearFlag, 'Y');
        EXPECT_EQ(pc::GetText(q.m_BankID), " ");
        EXPECT_EQ(pc::GetText(q.m_RspMessage), "Cash Withraw Request");
        EXPECT_EQ(q.m_Grouptype, 2);
    }
}

TEST_F(TradeReportsTest, StockAndMarginGroupTransfers) {
    // The account has exactly 16 characters, the longest that is accepted; the refusal test below
    // uses 17.
    Stock(4, "1203320000012345");
    Texts t;
    rec::MarginGroupTransferRec m{1, 3, t("C7"), t("55000000")};
    host_.Publish("UIMRGTFRRQ", &m, sizeof m);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].published, 308u);
    const auto s = RequestBody<ac::TstockTransferReq>(requests[0]);
    // Kind 4 leaves as text. The explicit length of 9 makes the comparison include the terminating
    // zero, which a plain string literal would drop.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&requests[0].body[12]), 9),
              std::string("INCRMBEN\0", 9));
    EXPECT_EQ(pc::GetText(s.m_InvDPAccNo), "1203320000012345");
    EXPECT_EQ(pc::GetText(s.m_DPID), "IN300126");
    EXPECT_EQ(s.m_Quantity, 150);
    EXPECT_EQ(s.m_GroupNo, 1);
    EXPECT_EQ(requests[1].code, "MRGTFRRQ");
    EXPECT_EQ(requests[1].published, 40u);
    // The amount is eight bytes, most significant first: 55000000 is hexadecimal 03473BC0, hence
    // 3, 71, 59, 192 after four zeros. The from group 1 and the to group 3 follow in four bytes
    // each.
    EXPECT_EQ(requests[1].body, (std::vector<uint8_t>{0, 0, 0, 0, 3, 71, 59, 192,  // 55000000
                                                      0, 0, 0, 1, 0, 0, 0, 3}));
}

TEST_F(TradeReportsTest, RecordsThatDoNotFitSendNothing) {
    // The bus is not cleared between the records, so the single check at the end covers all five.
    Cash("ABCDEFGHIJKLM", "1");     // id over 12
    Cash("", "1");                  // no investor
    Cash("C7", "1", 5);             // no such kind
    Stock(6, "1");                  // no such kind
    Stock(0, "12033200000123456");  // account over 16
    EXPECT_TRUE(host_.Requests().empty());
}

}  // namespace
