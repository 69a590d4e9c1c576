// The plan book's blocks per session, its cancellation rules and the history's continuation.
#include "../src/families/fund_plan_book.h"

#include <gtest/gtest.h>

#include "pelk/fundbooks/order_history.h"
#include "pelk/fundbooks/plan_book.h"

namespace {

namespace fb = pelk::fundbooks;
namespace gen = pelk::gen;
using pelk::sim::FundPlanBook;

// Seven investment plans, SIP0 to SIP6, then a transfer plan copied from SIP0. The tests lean on
// two odd ones: SIP5 has ceased, and SIP6 belongs to INV0002. Seven is more than one block of five
// holds, so the book must continue, and no withdrawal plan is here, so that book is empty.
std::vector<gen::FundPlan> Plans() {
    std::vector<gen::FundPlan> plans;
    for (int i = 0; i < 7; ++i) {
        gen::FundPlan p;
        p.planNo = "SIP" + std::to_string(i);
        p.client = i < 6 ? "INV0001" : "INV0002";
        p.kind = gen::kInvestmentPlan;
        p.status = i == 5 ? gen::kPlanCeased : gen::kPlanActive;
        p.fromScheme = "S00001";
        p.regDate = 20240101 + i;
        p.instalments = 12;
        plans.push_back(p);
    }
    gen::FundPlan stp = plans[0];
    stp.planNo = "STP1";
    stp.kind = gen::kTransferPlan;
    plans.push_back(stp);
    return plans;
}

// The kind picks the question: 13, 16 and 17 read the investment, transfer and withdrawal books,
// 15 cancels. The client may be "ALL"; the order code names the plan to cancel and stays a blank
// for the books.
fb::TOrderLookupRequest Question(int32_t kind, const std::string& client,
                                 const std::string& order = " ") {
    fb::TOrderLookupRequest q;
    q.SetIPOQueryType(kind);
    q.SetUserCode(client);
    q.SetOrderCode(order);
    return q;
}

struct Block {
    int rc = 0;
    char end = 0;
    std::vector<std::string> plans;
};

// Turns an answer into what the tests compare. A refusal counts by its code alone, so its body is
// left unread; a good body must unpack and be used up to its last byte, so stray bytes after the
// response fail too.
Block Read(const FundPlanBook::Answer& a) {
    Block b{a.rc, 0, {}};
    if (a.rc != 0) {
        return b;
    }
    fb::TSystmaticTxnsResp r;
    int offset = 0;
    EXPECT_GE(r.Unpack(a.body, &offset), 0);
    EXPECT_EQ(static_cast<size_t>(offset), a.body.size());
    b.end = r.GetEndOfBlock();
    for (const auto& p : r.Records()) {
        b.plans.emplace_back(p.GetSystmaticTxnNo());
    }
    return b;
}

const FundPlanBook::Visible kEveryone = [](const std::string&) { return true; };

TEST(FundPlanBookTest, EachSessionsBookContinuesWithTheSameRequestAndStartsAgainAfterIt) {
    FundPlanBook book(Plans(), pelk::sim::FundSchemeCatalogue(1));
    const auto all = Question(13, "ALL");
    const auto first = Read(book.Book(1, all, kEveryone));
    EXPECT_EQ(first.end, 'N');
    EXPECT_EQ(first.plans, (std::vector<std::string>{"SIP0", "SIP1", "SIP2", "SIP3", "SIP4"}));
    // Another session has a book of its own.
    EXPECT_EQ(Read(book.Book(2, all, kEveryone)).plans.size(), 5u);
    // Seven plans in blocks of five: the second block has the two left over and carries the 'Y'.
    // Session 2's question in between must not have moved session 1's place.
    const auto second = Read(book.Book(1, all, kEveryone));
    EXPECT_EQ(second.end, 'Y');
    EXPECT_EQ(second.plans, (std::vector<std::string>{"SIP5", "SIP6"}));
    EXPECT_EQ(Read(book.Book(1, all, kEveryone)).plans.size(), 5u);  // from the start again
    // A different question starts from the beginning; only what the session may see is listed.
    const auto one = Read(
        book.Book(1, Question(13, "INV0002"), [](const std::string& c) { return c == "INV0002"; }));
    EXPECT_EQ(one.end, 'Y');
    EXPECT_EQ(one.plans, std::vector<std::string>{"SIP6"});
    EXPECT_EQ(Read(book.Book(3, Question(16, "ALL"), kEveryone)).plans,
              std::vector<std::string>{"STP1"});
    // An empty book is one empty block.
    const auto none = Read(book.Book(3, Question(17, "ALL"), kEveryone));
    EXPECT_EQ(none.end, 'Y');
    EXPECT_TRUE(none.plans.empty());
}

// The book shows a plan's units and balance as they come and divides only the amount: eight
// units a withdrawal must read 8, not 80000.
TEST(FundPlanBookTest, UnitsAndBalanceGoOutWholeTheAmountInTenThousandths) {
    std::vector<gen::FundPlan> plans = Plans();
    plans[0].amount1e4 = 50000000;  // 5000.00 a month, two still to come
    plans[0].balance1e4 = 100000000;
    plans[1].kind = gen::kWithdrawalPlan;
    plans[1].units1e4 = 80000;  // 8 units, three still to come
    plans[1].balance1e4 = 240000;
    plans[2].kind = gen::kWithdrawalPlan;
    plans[2].units1e4 = 25000;  // 2.5 units round to 3
    FundPlanBook book(plans, pelk::sim::FundSchemeCatalogue(1));
    // Session 1 asks both kinds in turn; each kind is a new question, so each read gets the first
    // block of its own book.
    const auto read = [&](int32_t kind) {
        fb::TSystmaticTxnsResp r;
        int offset = 0;
        EXPECT_GE(r.Unpack(book.Book(1, Question(kind, "ALL"), kEveryone).body, &offset), 0);
        return r;
    };
    const auto sip = read(13);
    ASSERT_FALSE(sip.Records().empty());
    EXPECT_EQ(sip.Records()[0].GetAmount(), 50000000);
    // 100000000 ten-thousandths are 10000 whole, while the amount above keeps its four implied
    // decimals on the wire.
    EXPECT_EQ(sip.Records()[0].GetBalance(), 10000);
    const auto swp = read(17);
    ASSERT_EQ(swp.Records().size(), 2u);
    EXPECT_EQ(swp.Records()[0].GetUnits(), 8);
    EXPECT_EQ(swp.Records()[0].GetBalance(), 24);
    EXPECT_EQ(swp.Records()[1].GetUnits(), 3);
    // The trailer agrees with the one balance this test sets among the withdrawal plans, 240000 /
    // 10000 = 24.
    EXPECT_EQ(swp.GetTrailerValue(), 24);
}

TEST(FundPlanBookTest, OnlyARunningPlanTheSessionMaySeeIsCancelled) {
    FundPlanBook book(Plans(), pelk::sim::FundSchemeCatalogue(1));
    const auto onlyFirst = [](const std::string& c) { return c == "INV0001"; };
    struct Case {
        const char* plan;
        int rc;
    };
    // The order counts: SIP1 is cancelled by the fourth case, so the same request in the fifth
    // finds a plan no longer active and gets 16. The refusals here share one code, whether the
    // plan is unknown, ceased or another's.
    for (const Case c : {Case{"SIP6", 16},  // another investor's
                         Case{"SIP5", 16},  // ceased
                         Case{"NOSUCH", 16}, Case{"SIP1", 0}, Case{"SIP1", 16}}) {
        const auto answer = Read(book.Cancel(Question(15, "INV0001", c.plan), onlyFirst));
        EXPECT_EQ(answer.rc, c.rc) << c.plan;
        if (c.rc == 0) {
            EXPECT_EQ(answer.plans, std::vector<std::string>{c.plan});
        }
    }
    // plans()[1] is SIP1: the cancellation stays in the book itself and takes the balance to 0,
    // with the plan still in its place.
    EXPECT_EQ(book.plans()[1].status, gen::kPlanCancelled);
    EXPECT_EQ(book.plans()[1].balance1e4, 0);
}

TEST(FundPlanBookTest, AHistoryContinuesAfterTheLastTimeSent) {
    // A cancelled order's history: requested, bank requested, cancellation asked and done.
    const gen::FundOrderFacts order{"MFD1", "INV0001", 10000, 0, 20240115, 100000, true};
    fb::TMfOrderHisRsp r;
    int offset = 0;
    const auto whole = FundPlanBook::History(order, 0, 7);
    ASSERT_EQ(whole.rc, 0);
    ASSERT_GE(r.Unpack(whole.body, &offset), 0);
    ASSERT_EQ(r.Entries().size(), 4u);
    EXPECT_EQ(r.GetEndOfBlock(), 'Y');
    EXPECT_EQ(r.GetOrderCode(), "MFD1");
    const int64_t second = r.Entries()[1].GetPelkTime();
    const int64_t last = r.Entries()[3].GetPelkTime();
    // The same response object is read twice, so the old entries go first and the offset returns
    // to 0; left at the end of the first body it would start the second read in the wrong place.
    r.DeleteAllEntries();
    offset = 0;
    ASSERT_GE(r.Unpack(FundPlanBook::History(order, second, 7).body, &offset), 0);
    // Asking after the second of four events leaves the third and fourth; the time given is itself
    // excluded.
    ASSERT_EQ(r.Entries().size(), 2u);
    EXPECT_GT(r.Entries()[0].GetPelkTime(), second);
    // Nothing after the last event: refused, not an endless empty block.
    EXPECT_EQ(FundPlanBook::History(order, last, 7).rc, 100);
}

TEST(FundPlanBookTest, TheDetailRequestIsToldFromABookQuery) {
    fb::TSystmaticDetailRequest d;
    d.SetSysQueryType(0);
    std::vector<uint8_t> body(1024);
    // Pack returns the length it wrote, and the buffer is cut to it; otherwise the request would
    // be judged with a tail of unused zeros.
    body.resize(static_cast<size_t>(d.Pack(body)));
    EXPECT_TRUE(FundPlanBook::IsDetailRequest(body));
    std::vector<uint8_t> query(1024);
    query.resize(static_cast<size_t>(Question(13, "ALL").Pack(query)));
    EXPECT_FALSE(FundPlanBook::IsDetailRequest(query));
    EXPECT_FALSE(FundPlanBook::IsDetailRequest({}));
}

}  // namespace
