// ExerciseDesk through its exports and the real bus.
#include <gtest/gtest.h>

#include <string>

#include "pelk/common/exercise_messages.h"
#include "pelk/orders/testing/messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/records/orders.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
using pelk::gen::Segment;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;
using pelk::orders::testing::UnpackedAs;

// Each test gets its own host with the component started in it, plus one option to exercise.
class ExerciseDeskTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.Start("ExerciseDesk", "InitialiseExerciseOrder"));
        option_ = &host_.Pick(Segment::NseFo, 0);
    }

    // Product 5 and quantity 50 are fixed, so the cases differ only in action, exchange and type.
    // The contract name comes from option_, which SetUp must have picked.
    rec::ExerciseRequestRec Record(Texts& t, int32_t action, int32_t exchange, int32_t type) {
        rec::ExerciseRequestRec r{};
        r.Action = action;
        r.ProductIndex = 5;
        r.ExchangeIndex = exchange;
        r.ExerciseType = type;
        r.Quantity = 50;
        r.ClientOrderRef = t("");
        r.OrderId = t("");
        r.ClientId = t("INV001");
        r.ContractCode = t(option_->contractName);
        return r;
    }

    OrderHost host_;
    const pelk::gen::Instrument* option_ = nullptr;
};

TEST_F(ExerciseDeskTest, RequestsCarryTheirCodes) {
    struct Case {
        int32_t action;
        int32_t exchange;
        int32_t type;
        char actionCode;
        const char* product;
        char typeCode;
    };
    // The records take their texts from t, so it is declared outside the loop and outlasts each
    // Publish.
    Texts t;
    // Both records ask for product 5. On exchange 0 it is sent as code "13"; on exchange 2 the
    // handler replaces it with product 1, which is sent as "4".
    for (const Case& c : {Case{0, 0, 1, '1', "13", '2'}, Case{2, 2, 2, '3', "4", 'N'}}) {
        const rec::ExerciseRequestRec r = Record(t, c.action, c.exchange, c.type);
        host_.Publish("EXORDERRQ", &r, sizeof r);
        // Read straight after Publish, so the test relies on the handler having run by the time
        // Publish returns.
        const auto q = host_.Requests().back();
        EXPECT_EQ(q.code, "EXRTXNRQ");
        EXPECT_EQ(q.client, "INV001");
        EXPECT_EQ(q.declared, 107u);
        EXPECT_EQ(q.published, 111u);
        // ASSERT rather than EXPECT, because the fixed offsets below need the full 87 bytes.
        ASSERT_EQ(q.body.size(), 87u);
        const std::string body(q.body.begin(), q.body.end());
        EXPECT_EQ(body[0], c.actionCode);
        // The product field is two bytes wide; a one-character code is filled up with a zero byte,
        // so "4" is compared as '4' and 0.
        EXPECT_EQ(body.substr(63, 2), std::string(c.product).size() == 2
                                          ? std::string(c.product)
                                          : std::string(c.product) + '\0');
        EXPECT_EQ(body.substr(65, 2), "NA");
        EXPECT_EQ(body[72], c.typeCode);
        EXPECT_EQ(body.substr(77, 2), "GU");
        // An empty reference travels as two blanks and a zero byte.
        EXPECT_EQ(body.substr(1, 3), std::string("  \0", 3));
        const auto m = UnpackedAs<pc::TExerciseDesk>(q.body);
        // The date comes from the real clock, so only its yyyymmdd magnitude can be checked.
        EXPECT_GT(m.m_TransDate, 20000000);
        EXPECT_EQ(m.m_ExrDontExrQty, 50);
        // option_ was picked from the NseFo segment, so its unique symbol is the expected one only
        // for the exchange 0 case.
        if (c.exchange == 0) {
            EXPECT_EQ(m.GetSymbol(), host_.Unique(*option_));
        }
    }
}

// Three replies go in: result 0, result 16 and one with no data. Only the first may produce a
// line, hence the single entry expected.
TEST_F(ExerciseDeskTest, OnlyASuccessIsTold) {
    pc::TExerciseOrderResponse m;
    pelk::orders::testing::PublishReply(host_, "EXRTXNRP", m, 0);
    pelk::orders::testing::PublishReply(host_, "EXRTXNRP", m, 16);
    host_.Publish("EXRTXNRP", nullptr, 0);
    const auto lines = host_.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, 0);
    EXPECT_EQ(lines[0].text, " Exercise is Sucessfull !!!!!");
}

}  // namespace
