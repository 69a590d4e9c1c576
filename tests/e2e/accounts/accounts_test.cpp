// The accounting components end to end through the real link and pelksim's accounts family:
// the cash statement in its one block, balances and holdings with pages, each transfer followed
// by a query that shows it, and failed or refused answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/accounts.h"
#include "pelk/records/queries.h"
#include "pelk/sim/accounts.h"
#include "pelk/sim/simulator.h"

namespace {

namespace rec = pelk::records;
using namespace pelk::orders::testing;

// Model() and FreeCash() always ask for this investor; a test about another one reads its account
// from accounts_ directly.
constexpr const char* kInvestor = "INV0001";

// Each test publishes a query record on the host's bus, waits for an answer or end topic, and
// compares the recorded rows with the simulator's own account, read in process through accounts_.
// Expected figures come from that account, so a change in the generated data does not by itself
// break a test.
class AccountsEndToEnd : public ::testing::Test {
protected:
    // road_ is built on host_, so host_ has to stay declared before it.
    AccountsEndToEnd() : road_(host_) {}

    void SetUp() override {
        // The two numbers are the integers and the texts in one row of the topic. UISTKVIEWP has
        // 21 integers, so ints[20] is its last, and an index used in a test must stay below the
        // number given here.
        host_.bus().RecordRows("UICASHSMRY", 2, 11);
        host_.bus().RecordRows("UICASHDETL", 5, 3);
        host_.bus().RecordRows("UINETCASH", 1, 1);
        host_.bus().RecordRows("UICASHQRYP", 0, 6);
        host_.bus().RecordRows("UIDPACCP", 1, 3);
        host_.bus().RecordRows("UISKTINFOP", 10, 1);
        host_.bus().RecordRows("UIMARVIEWP", 0, 11);
        host_.bus().RecordRows("UIMARLIMITS", 2, 11);
        host_.bus().RecordRows("UIPAYSTMTRP", 5, 2);
        host_.bus().Record("UIPAYSTMEND");
        host_.bus().RecordRows("STKMFRSP", 3, 7);
        host_.bus().RecordRows("UISTKVIEWP", 21, 4);
        host_.bus().RecordRows("UISTACRP", 6, 1);
        host_.bus().RecordRows("UIAUCVIEWP", 6, 1);
        host_.bus().Record("UISKTQEND");
        host_.bus().Record("UIQURYEND");
        road_.AddComponent("ReportLookup", "InitialiseReportLookup");
        road_.AddComponent("Accounting", "InitialiseAccountingReport");
        road_.AddComponent("TradeReports", "InitialiseTransReport");
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // accounts_ without a null check.
        ASSERT_TRUE(road_.Start(&error)) << error;
        accounts_ = pelk::sim::AccountsOf(road_.sim());
        ASSERT_NE(accounts_, nullptr);
    }
    // A refused command marks the test failed and returns from this helper only, not from the test
    // that called it.
    void Set(const std::string& command) { ASSERT_EQ(road_.sim().Command(command), "ok"); }
    // Returns a copy, so a model taken before a transfer keeps the old figures to compare with.
    // The investor must exist, as the result is dereferenced directly.
    pelk::gen::InvestorAccount Model() { return *accounts_->Account(kInvestor); }

    // The free cash of a group as the cash transfer window receives it.
    std::string FreeCash(int32_t group) {
        // Answers pile up on the recorder during a test. Waiting for one more than before makes a
        // second call wait for its own answer and not accept the first one's.
        const size_t before = host_.bus().Count("UICASHQRYP");
        Texts t;
        rec::CashBalanceQueryRec q{group, t(kInvestor)};
        host_.Publish("UICASHQRYQ", &q, sizeof q);
        // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in a function
        // that returns void.
        EXPECT_TRUE(host_.bus().WaitFor("UICASHQRYP", before + 1));
        const auto rows = host_.bus().Rows("UICASHQRYP");
        // With no answer the caller gets an empty text, which fails its comparison, and back() is
        // not called on an empty vector.
        return rows.empty() ? std::string() : rows.back().texts[5];
    }
    OrderHost host_;
    OrderRoad road_;
    std::shared_ptr<pelk::sim::Accounts> accounts_;
};

TEST_F(AccountsEndToEnd, TheCashStatementComesInOneBlock) {
    Texts t;
    // The third field is the cash group. Groups count from 1 and the model's vector from 0, so
    // group 2 is checked against cash[1] below, and the net cash row carries the 2 back.
    rec::CashStatementQueryRec q{0, 1, 2, t(kInvestor)};
    host_.Publish("CASHSTAMQ", &q, sizeof q);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndCashStatement});
    const auto model = Model();
    EXPECT_EQ(host_.bus().Count("UICASHSMRY"), 1u);
    EXPECT_EQ(host_.bus().Count("UICASHDETL"), model.ledger.size());
    const auto summary = host_.bus().Rows("UICASHSMRY");
    EXPECT_EQ(summary[0].texts[10], std::to_string(model.cash[1].FreeCash()));
    const auto net = host_.bus().Rows("UINETCASH");
    ASSERT_FALSE(net.empty());
    EXPECT_EQ(net.back().ints[0], 2);
}

TEST_F(AccountsEndToEnd, TheMarginStatementComesInOneBlock) {
    Texts t;
    rec::MarginViewRequestRec q{1, 1, t(kInvestor)};
    host_.Publish("UIMARVIEWQ", &q, sizeof q);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndMarginStatement});
    EXPECT_EQ(host_.bus().Count("UIMARVIEWP"), 1u);
    const auto limits = host_.bus().Rows("UIMARLIMITS");
    const auto model = Model();
    ASSERT_EQ(limits.size(), model.limits[0].size());
    // The last limit row carries -1 in its second integer. As the row count equals the model's,
    // the mark sits on a real limit and not on an extra row.
    EXPECT_EQ(limits.back().ints[1], -1);
    EXPECT_EQ(limits[0].texts[0], std::to_string(model.limits[0][0].intradayLimit));
}

TEST_F(AccountsEndToEnd, PayInOutComesBlockByBlockToItsEnd) {
    // With one entry a block, each row costs one request, so the same number can be expected of
    // both.
    Set("set accounts.pagesize 1");
    Texts t;
    rec::PayInOutQueryRec q{0, 1, t(kInvestor)};
    host_.Publish("PAYINOUTQ", &q, sizeof q);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndPayInOut});
    EXPECT_EQ(host_.bus().Count("UIPAYSTMEND"), 1u);
    size_t due = 0;
    for (const auto& h : Model().holdings) {
        // A holding with both a buy and a sell under settlement counts once, as it gives one row
        // here; a holding with neither gives none.
        due += h.underSettlementBuy != 0 || h.underSettlementSell != 0 ? 1 : 0;
    }
    // A single entry would come in one block and show nothing about how the blocks follow each
    // other.
    ASSERT_GT(due, 1u);
    const auto rows = host_.bus().Rows("UIPAYSTMTRP");
    ASSERT_EQ(rows.size(), due);
    // The simulator counts a request once its handler has answered it.
    EXPECT_TRUE(road_.sim().WaitRequests("ACCVIEWQ", due, 60000));
    // After the wait, the equality also fails on a request too many, such as one more for an empty
    // last block.
    EXPECT_EQ(road_.sim().RequestCount("ACCVIEWQ"), due);
    EXPECT_FALSE(rows[0].texts[0].empty());  // the instrument master knows the symbol
}

TEST_F(AccountsEndToEnd, StockStatementAndAuctionsComeBlockByBlock) {
    Set("set accounts.pagesize 4");
    // The first investor with auctions.
    std::string investor;
    pelk::gen::InvestorAccount model;
    for (int n = 1; n <= 50 && investor.empty(); ++n) {
        char id[16];
        std::snprintf(id, sizeof id, "INV%04d", n);
        const auto a = accounts_->Account(id);
        // Account may give null for an id. Two auctions are the least that make the later query,
        // at one a block, run over more than one block.
        if (a && a->auctions.size() > 1) {
            investor = id;
            model = *a;
        }
    }
    ASSERT_FALSE(investor.empty());
    Texts t;
    rec::StockStatementQueryRec q{0, 1, t(investor)};
    host_.Publish("STKSMTRQ", &q, sizeof q);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    EXPECT_EQ(host_.bus().Count("UISTKVIEWP"), model.holdings.size());
    EXPECT_EQ(host_.bus().Count("UISTACRP"), model.auctions.size());
    // Each holding by its unique symbol, the sale offered where demat units are free, valued
    // at the quantity times a last price.
    const auto holdings = host_.bus().Rows("UISTKVIEWP");
    // Both sizes bound the loop because a wrong row count above does not stop the test.
    for (size_t i = 0; i < holdings.size() && i < model.holdings.size(); ++i) {
        const auto& h = model.holdings[i];
        EXPECT_EQ(holdings[i].texts[1], "2-" + std::to_string(h.token)) << i;
        EXPECT_EQ(holdings[i].ints[20], h.PoaAvailable() > 0 ? 0 : 1) << i;
        const int64_t net = holdings[i].ints[11];
        if (net != 0) {
            // The test does not know the last price, so it checks that the value is a whole
            // multiple of the quantity. A net of 50 valued 12500 leaves no remainder and gives
            // 250; a net of 0 is skipped, as it cannot divide.
            const int64_t value = std::stoll(holdings[i].texts[0]);
            EXPECT_EQ(value % net, 0) << i;
            EXPECT_GT(value / net, 0) << i;
        }
    }
    // Rounds up to whole blocks: 9 holdings give 12 / 4 = 3, and 8 give 11 / 4 = 2. Only holdings
    // are counted, so the auctions must cost no request of their own.
    const size_t blocks = (model.holdings.size() + 3) / 4;
    EXPECT_TRUE(road_.sim().WaitRequests("ACCVIEWQ", blocks, 60000));
    EXPECT_EQ(road_.sim().RequestCount("ACCVIEWQ"), blocks);
    // The auction query alone, in blocks of one.
    Set("set accounts.pagesize 1");
    rec::StatementQueryRec a{0, 0, t(investor)};
    host_.Publish("UIACCVIEWQ", &a, sizeof a);
    // The statement's end is still counted, so this query's own end is the second.
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 2));
    const auto rows = host_.bus().Rows("UIAUCVIEWP");
    ASSERT_EQ(rows.size(), model.auctions.size());
    EXPECT_EQ(rows.back().ints[5], model.auctions.back().date);
    // Both queries end with the same kind, so only the number of ends tells that the second one
    // finished.
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{17, 17}));
}

TEST_F(AccountsEndToEnd, FundHoldingsComeBlockByBlock) {
    Set("set accounts.pagesize 2");
    Texts t;
    const char* investor = "INV0006";
    const auto model = *accounts_->Account(investor);
    // Five funds at two a block need three requests (2 + 2 + 1), the number waited for at the end.
    ASSERT_GE(model.funds.size(), 5u);
    rec::DPHoldingQueryRec q{12, 0, t(investor)};
    host_.Publish("STKMFQ", &q, sizeof q);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndFundDpHoldings});
    const auto rows = host_.bus().Rows("STKMFRSP");
    ASSERT_EQ(rows.size(), model.funds.size());
    // Checking the last row shows that the final, possibly short, block arrived and kept the
    // model's order.
    EXPECT_EQ(rows.back().texts[5], model.funds.back().symbol);
    EXPECT_EQ(rows.back().texts[4], std::to_string(model.funds.back().Total()));
    EXPECT_TRUE(road_.sim().WaitRequests("ACCVIEWQ", 3, 60000));
}

TEST_F(AccountsEndToEnd, FailedRefusedAndUnansweredQueries) {
    // A failed account view: ACCRESCON ends the open query.
    Set("set accounts.rc 5");
    Texts t;
    rec::StatementQueryRec q{0, 1, t(kInvestor)};
    host_.Publish("STKSMTRQ", &q, sizeof q);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 1));
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{rec::kQueryEndStockStatement});
    Set("set accounts.rc 0");
    // An unknown investor is refused by the server.
    rec::CashStatementQueryRec c{0, 1, 1, t("NOSUCH01")};
    host_.Publish("CASHSTAMQ", &c, sizeof c);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 2));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndCashStatement);
    // The failed stock statement gave no cash summary either, so the count can be zero for the
    // whole test.
    EXPECT_EQ(host_.bus().Count("UICASHSMRY"), 0u);
    // Every answer failing: the balance query ends through the server link.
    Set("set accounts.rc 6");
    rec::CashBalanceQueryRec b{1, t(kInvestor)};
    host_.Publish("UICASHQRYQ", &b, sizeof b);
    ASSERT_TRUE(host_.bus().WaitFor("UIQURYEND", 3));
    EXPECT_EQ(QueryEnds(host_).back(), rec::kQueryEndCashBalanceFailed);
    Set("set accounts.rc 0");
    // No answer at all: nothing ends; the window's own timeout releases it.
    Set("set drop CASHQRYQ on");
    host_.Publish("UICASHQRYQ", &b, sizeof b);
    // The failed balance query was the first CASHQRYQ and this is the second. Waiting for it
    // proves that the request reached the simulator, so the silence is not just a query that was
    // never sent.
    EXPECT_TRUE(road_.sim().WaitRequests("CASHQRYQ", 2, 60000));
    EXPECT_EQ(host_.bus().Count("UICASHQRYP"), 0u);
}

TEST_F(AccountsEndToEnd, HoldingsComePageByPageToTheirEnd) {
    Set("set accounts.pagesize 3");
    Texts t;
    // With a blank in the second field the answer lists all the investor's holdings, not those of
    // one symbol.
    rec::StockHoldingQueryRec q{1, t(" "), t(kInvestor)};
    host_.Publish("STOCQRYUIQ", &q, sizeof q);
    ASSERT_TRUE(host_.bus().WaitFor("UISKTQEND", 1));
    const auto model = Model();
    const auto rows = host_.bus().Rows("UISKTINFOP");
    ASSERT_EQ(rows.size(), model.holdings.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].texts[0], model.holdings[i].code);
    }
    // Rounds up: 7 holdings give 9 / 3 = 3 pages, and 6 give 8 / 3 = 2.
    const size_t pages = (model.holdings.size() + 2) / 3;
    EXPECT_TRUE(road_.sim().WaitRequests("STOCQRYQ", pages, 60000));
    EXPECT_EQ(road_.sim().RequestCount("STOCQRYQ"), pages);
    EXPECT_EQ(host_.bus().Count("UIDPACCP"), 3 * pages);  // the accounts come with every page
}

TEST_F(AccountsEndToEnd, EachTransferShowsInTheNextQuery) {
    const auto before = Model();
    const int64_t free1 = before.cash[0].FreeCash();
    ASSERT_EQ(FreeCash(1), std::to_string(free1));
    Texts t;
    // A withdrawal within the free cash, and one past it that the server refuses.
    rec::CashTransferRec w{2, 1, t(kInvestor), t("INR"), t("250000")};
    host_.Publish("UICASHTREQ", &w, sizeof w);
    rec::CashTransferRec big{2, 1, t(kInvestor), t("INR"), t(std::to_string(free1 * 2).c_str())};
    host_.Publish("UICASHTREQ", &big, sizeof big);
    // Both transfers must have been handled before the balance is asked for, or the query could
    // overtake them. Only the first may show in it: the refused one leaves the free cash alone.
    ASSERT_TRUE(road_.sim().WaitRequests("CASHTRQ", 2, 60000));
    EXPECT_EQ(FreeCash(1), std::to_string(free1 - 250000));
    // Cash moved from group 1 to group 3.
    rec::MarginGroupTransferRec m{1, 3, t(kInvestor), t("100000")};
    host_.Publish("UIMRGTFRRQ", &m, sizeof m);
    ASSERT_TRUE(road_.sim().WaitRequests("MRGTFRRQ", 1, 60000));
    // The withdrawal and the move add up: 250000 + 100000 = 350000 less than at the start.
    EXPECT_EQ(FreeCash(1), std::to_string(free1 - 350000));
    EXPECT_EQ(FreeCash(3), std::to_string(before.cash[2].FreeCash() + 100000));
    // Shares from demat to collateral, of the first holding that has them.
    size_t at = 0;
    // Finds the first holding with at least the 10 shares to be moved. If there is none, at ends
    // equal to the size, which the assertion below catches before it is used as an index.
    while (at < before.holdings.size() && before.holdings[at].PoaAvailable() < 10) {
        ++at;
    }
    ASSERT_LT(at, before.holdings.size());
    const auto& h = before.holdings[at];
    const auto& dp = before.depository.front();
    rec::StockTransferRec s{
        1,    10, 1, t(kInvestor), t(dp.dpId.c_str()), t(dp.account.c_str()), t(h.code.c_str()),
        t("")};
    host_.Publish("UISTOCKTRQ", &s, sizeof s);
    ASSERT_TRUE(road_.sim().WaitRequests("STOCKTRQ", 1, 60000));
    rec::StockHoldingQueryRec q{1, t(" "), t(kInvestor)};
    host_.Publish("STOCQRYUIQ", &q, sizeof q);
    ASSERT_TRUE(host_.bus().WaitFor("UISKTQEND", 1));
    const auto rows = host_.bus().Rows("UISKTINFOP");
    ASSERT_GT(rows.size(), at);
    EXPECT_EQ(rows[at].texts[0], h.code);
    // The move is booked as 10 more outward on the demat side and 10 more inward on the pool side.
    // The same index serves rows and model because the code has just been compared.
    EXPECT_EQ(rows[at].ints[2], h.poaOutward + 10);
    EXPECT_EQ(rows[at].ints[6], h.poolInward + 10);
}

}  // namespace
