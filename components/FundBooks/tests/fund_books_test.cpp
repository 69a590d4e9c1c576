// FundBooks through its exports and the real bus: the windows' questions become byte-exact
// requests, and the books end with their own codes when a request is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/fundbooks/book_requests.h"
#include "pelk/fundbooks/holdings.h"
#include "pelk/fundbooks/order_book.h"
#include "pelk/fundbooks/order_detail.h"
#include "pelk/fundbooks/order_history.h"
#include "pelk/fundbooks/plan_book.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/funds.h"

namespace {

namespace rec = pelk::records;
namespace fb = pelk::fundbooks;
using namespace pelk::orders::testing;
using Bytes = std::vector<uint8_t>;

// The defaults form the summary question of the fund order book, so Ask({}) opens that book and a
// test names just the fields in which it differs. Segment 9 goes with rows on UIPOQRYRP and end
// code 4; segment 7 with the same kind gives the IPO book, whose rows come on UIABCRYRP and whose
// end code is 20.
struct Question {
    int32_t kind = fb::kSummaryKind;
    int32_t segment = 9;
    int32_t exchange = 0;
    int32_t delivery = 1;
    const char* symbol = " ";
    const char* scheme = "";
    const char* client = "ALL";
    const char* resumeTime = "0";
};

// Within one test the host's recorded rows, requests and end codes add up and are not cleared
// between steps. A later expectation therefore has to count what earlier steps left behind, which
// is why lists such as {4, 4, 4} appear where a single book has just ended.
class FundBooksTest : public ::testing::Test {
protected:
    // The topics are registered before Start, so the recorder is in place when the component
    // begins to run. The two numbers are the ints and texts of one row: 8 and 26 for UIPOQRYRP
    // give ints[0] to ints[7] and texts[0] to texts[25]. A record that gains a field needs its
    // numbers changed here, or the indexes used in the tests no longer match.
    void SetUp() override {
        host_.bus().Record("UIQURYEND");
        host_.bus().RecordRows("UIPOQRYRP", 8, 26);
        host_.bus().RecordRows("UIABCRYRP", 8, 25);
        host_.bus().RecordRows("UIMFSYSORBRES", 10, 8);
        host_.bus().RecordRows("UIORDADDRSP", 1, 1);
        host_.bus().RecordRows("IPOBIDDET", 2, 5);
        host_.bus().RecordRows("UIMFORDHISP", 3, 7);
        host_.bus().RecordRows("UIORDDETLEG", 2, 5);
        host_.bus().RecordRows("UIPODETQRYRP", 2, 11);
        host_.bus().RecordRows("UIPODETBQRYRP", 2, 4);
        host_.bus().RecordRows("ONLINEBRSP", 1, 7);
        host_.bus().RecordRows("IPONLINEBRSP", 1, 7);
        host_.bus().RecordRows("IPODETLEGP", 5, 2);
        host_.bus().RecordRows("IPODETP", 1, 20);
        host_.bus().RecordRows("UIHOLQRYP", 4, 19);
        host_.bus().RecordRows("UITXNHOLQRYP", 4, 19);
        host_.bus().RecordRows("UIHOLDETQRYP", 2, 18);
        host_.bus().RecordRows("UIHOLRECP", 2, 18);
        ASSERT_TRUE(host_.Start("FundBooks", "InitialiseOBHQuery"));
    }

    // Publishes a question as a window would, on the book topic unless another is given. A result
    // of 0 does not prove that a request went out: a question with an overlong client also returns
    // 0 and ends its book at once. Tests that depend on the request look at Requests() or Last()
    // as well.
    int32_t Ask(const Question& in, const char* topic = "UIIPOQRYRQ") {
        // Declared ahead of the record and alive until Publish has returned, so the texts it hands
        // to the record's fields are still there while the callback reads them.
        Texts t;
        rec::FundQueryRec q{};
        q.QueryKind = in.kind;
        q.Segment = in.segment;
        q.IpoStatus = 16;
        q.PaymentMode = 5;
        q.ClientType = 2;
        q.StartDate = 20261201;
        q.EndDate = 20261227;
        q.Exchange = in.exchange;
        q.DeliveryMode = in.delivery;
        q.Symbol = t(in.symbol);
        q.IssueName = t("");
        q.SchemeName = t(in.scheme);
        q.OrderNo = t(" ");
        q.ClientCode = t(in.client);
        q.ResumeNo = t("0");
        q.ResumeTime = t(in.resumeTime);
        q.ExchangeRefNo = t(" ");
        q.ZeroHoldFlag = t("N");
        return host_.Publish(topic, &q, sizeof q);
    }

    // The check for an empty list is made twice on purpose: EXPECT_FALSE marks the test as failed
    // but lets it run on, and back() on an empty vector would be undefined, so a blank Request is
    // returned instead.
    Request Last() {
        const auto requests = host_.Requests();
        EXPECT_FALSE(requests.empty());
        return requests.empty() ? Request{} : requests.back();
    }

    OrderHost host_;
};

TEST_F(FundBooksTest, SummaryQuestionSendsTheByteExactRequest) {
    ASSERT_EQ(Ask({}), 0);
    const Request r = Last();
    EXPECT_EQ(r.code, "IPOQRYRQ");
    EXPECT_EQ(r.client, " ");  // "ALL" goes out as a blank header client
    fb::TOrderLookupRequest expected;
    expected.SetIPOQueryType(fb::kSummaryKind);
    expected.SetDescriptionFlag('Y');
    expected.SetOrderCode(" ");
    expected.SetUserCode("ALL");
    expected.SetCIFCode(9);
    expected.SetPelkUniqueSymbol(" ");
    // Ask sends an empty issue name, yet the request carries two blanks. They are set by hand here
    // because the bytes are compared whole.
    pelk::common::TVarString twoBlanks;
    twoBlanks.Assign("  ");
    expected.SetIssueName(twoBlanks);
    expected.SetStartDate(20261201);
    expected.SetEndDate(20261227);
    expected.SetIPOStatus(16);
    expected.SetExchangeRefNo(" ");
    expected.SetIpoMfModel(5);
    expected.SetClientType(2);
    expected.SetZeroHoldFlag('N');
    expected.SetExDestination(0);
    expected.SetDelMode(1);
    Bytes packed(2048);
    // Pack returns the number of bytes it wrote, so the buffer starts larger than needed and is
    // then cut to that length. Without the cut the zero tail would make the comparison fail.
    packed.resize(static_cast<size_t>(expected.Pack(packed)));
    EXPECT_EQ(r.body, packed);
    // The expected bytes come from the record's own Pack, so the literal pins the length
    // separately: 126 bytes plus the two blanks of the issue name.
    EXPECT_EQ(r.body.size(), 128u);
}

TEST_F(FundBooksTest, IpoQuestionAsksEveryExchangeAndKeepsTheDeliveryMode) {
    // This first question is needed for its delivery mode of 1. The IPO question that follows
    // gives 0, and the request must still carry the 1 that was kept.
    ASSERT_EQ(Ask({}), 0);
    Question ipo;
    ipo.segment = 7;
    ipo.exchange = 1;
    ipo.delivery = 0;
    ipo.scheme = "A scheme name";
    // Twelve digits do not fit in 32 bits, so this value also shows that the resume time is read
    // from its text as a 64-bit number.
    ipo.resumeTime = "123456789012";
    ASSERT_EQ(Ask(ipo), 0);
    const Request r = Last();
    const auto q = RequestBody<fb::TOrderLookupRequest>(r);
    EXPECT_EQ(q.GetCIFCode(), 7);
    EXPECT_EQ(q.GetDelMode(), 1);  // the previous question's
    EXPECT_EQ(q.GetSchemeName().GetLength(), 0);
    EXPECT_EQ(q.GetLastTxnTime(), 123456789012);
    // The four bytes before the final one hold "ALL" and its terminator, although the question
    // named exchange 1. The scheme name given above is likewise left out, so its length is 0.
    EXPECT_EQ(Bytes(r.body.end() - 5, r.body.end() - 1), (Bytes{'A', 'L', 'L', 0}));

    // A refused request ends the IPO book with 20.
    const int32_t zero = 0;
    host_.Publish("IPORESCON", &zero, 4);
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{20}));
}

TEST_F(FundBooksTest, RefusedRequestsEndTheirBooksWithTheirCodes) {
    const int32_t zero = 0;
    const struct {
        int32_t kind;
        const char* topic;
        int32_t end;
    } cases[] = {{fb::kSummaryKind, "UIIPOQRYRQ", 4},
                 {fb::kPurchaseHoldingsKind, "UIIPOQRYRQ", 19},
                 {fb::kHoldingTxnKind, "UIIPOQRYRQ", 19},
                 {fb::kSipBookKind, "MFSYSORDBK", 8}};
    std::vector<int32_t> ends;
    // The expected list grows with the loop, from {4} to {4, 19}, {4, 19, 19} and {4, 19, 19, 8}.
    // Comparing the whole list also catches a second end for an earlier book. Each refusal ends
    // the book just asked for, so the next case starts with nothing waiting.
    for (const auto& c : cases) {
        Question q;
        q.kind = c.kind;
        ASSERT_EQ(Ask(q, c.topic), 0);
        host_.Publish("IPORESCON", &zero, 4);
        ends.push_back(c.end);
        EXPECT_EQ(QueryEnds(host_), ends) << c.kind;
    }
    EXPECT_EQ(RequestBody<fb::TOrderLookupRequest>(Last()).GetIPOQueryType(), fb::kSipBookKind);
}

TEST_F(FundBooksTest, CancellationAndPlanDetailRequests) {
    ASSERT_EQ(Ask({}), 0);  // the cancellation carries the kept question's issue name
    Texts t;
    // The 15 in this record does not reach the request's IPO status. The checks below find 16
    // there and 2 as client type, both of which Ask put into the kept question; the client and the
    // plan number are what the cancellation itself supplies.
    rec::SystematicCancelRec c{15, t("INV0001"), t("SIP42")};
    ASSERT_EQ(host_.Publish("MFSYSORDCANQ", &c, sizeof c), 0);
    Request r = Last();
    EXPECT_EQ(r.client, "INV0001");
    ASSERT_EQ(r.body.size(), 126u + 2u);  // an empty issue name reads as two blanks
    EXPECT_EQ(r.body[0], 'J');
    const auto cancel = RequestBody<fb::TOrderLookupRequest>(r);
    EXPECT_EQ(cancel.GetOrderCode(), "SIP42");
    EXPECT_EQ(cancel.GetIPOStatus(), 16);
    EXPECT_EQ(cancel.GetClientType(), 2);

    rec::SystematicDetailQueryRec d{0, 20260101, 20261231, t("INV0001"), t("SIP42")};
    ASSERT_EQ(host_.Publish("MFSYSORDDETQ", &d, sizeof d), 0);
    r = Last();
    ASSERT_EQ(r.body.size(), 53u);
    const auto detail = RequestBody<fb::TSystmaticDetailRequest>(r);
    EXPECT_EQ(detail.GetPelkOrderID(), "SIP42");
    // The plan detail request names its segment with the text "MF", where the lookup requests
    // carry a number such as 9. It is a different record type, so its body must be unpacked with
    // TSystmaticDetailRequest.
    EXPECT_EQ(detail.GetCIFCode(), "MF");
    EXPECT_EQ(detail.GetEndDate(), 20261231);
}

TEST_F(FundBooksTest, BadClientsAndStrayRepliesSendNothing) {
    Question longClient;
    // Thirteen characters are too long for a client code. The question is answered locally with
    // end code 4, so the window does not wait for a reply that cannot come.
    longClient.client = "ABCDEFGHIJKLM";
    ASSERT_EQ(Ask(longClient), 0);
    EXPECT_TRUE(host_.Requests().empty());
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{4}));

    // A reply with nothing pending, and one with a refused response code, publish nothing.
    PublishRawReply(host_, "IPOQRYRP", Bytes{'S'});
    ASSERT_EQ(Ask({}), 0);
    // The refused response code leaves the book waiting: the count of ends stays at 1 here, and
    // the empty body that follows can still end the same book with a second 4.
    PublishRawReply(host_, "IPOQRYRP", Bytes{'S'}, 5);
    EXPECT_EQ(QueryEnds(host_).size(), 1u);
    // An empty body ends the waiting book.
    PublishRawReply(host_, "IPOQRYRP", Bytes{});
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{4, 4}));
}

// Makes the order row number n, with n worked into its symbol, order number, application number,
// last transaction date and time, so rows can be told apart and a resume position traced to its
// row. Order(2) gives ORD2, 20261203 and 93000002. The date is formed by plain addition, so n must
// stay at 30 or below to remain within December.
fb::TOrderRecord Order(int n) {
    fb::TOrderRecord o;
    o.SetPelkUniqueSymbol("MF" + std::to_string(n));
    o.SetPelkOrderNo("ORD" + std::to_string(n));
    o.SetExchange("NSE");
    o.SetAppNoPrefix("AP");
    o.SetAppNo(n);
    o.SetTxnType(n % 2 == 0 ? 0 : 11);
    o.SetOrderMode(0);
    o.SetStatus(11);
    o.SetPaymentMode(0);
    o.SetDeliveryMode(1);
    o.SetOrderDate(20261201);
    o.SetLastTxnDate(20261201 + n);
    o.SetLastTxnTime(93000000 + n);
    o.SetSenderUser("DEALER01");
    return o;
}

// Sends the rows as one reply block. An end mark of 'Y' closes the book, while 'N' promises more.
// The record count is set separately from the entries and has to agree with them, since a block
// that counts more than it carries is rejected as a whole. Pass 7 as cif for the IPO book.
void PublishBook(OrderHost& host, std::vector<fb::TOrderRecord> rows, char end, int32_t cif = 9) {
    fb::TOrderLookupSummaryResponse page;
    page.SetQueryType(fb::kSummaryKind);
    page.SetCIFCode(cif);
    page.SetEndOfBlock(end);
    page.SetNoOfRecords(static_cast<int16_t>(rows.size()));
    for (auto& r : rows) {
        page.AddEntry(r);
    }
    PublishReply(host, "IPOQRYRP", page);
}

// Texts of UIPOQRYRP by their offset.
size_t At(size_t offset) {
    // The record starts with 8 ints of four bytes, so its texts begin at offset 32 and take four
    // bytes each. Offset 56 gives (56 - 32) / 4 = 6, that is texts[6]. An offset below 32 would
    // wrap around, because size_t is unsigned.
    return (offset - 32) / 4;
}

TEST_F(FundBooksTest, TwoBlockFundOrderBookGivesEveryRowThenFour) {
    ASSERT_EQ(Ask({}), 0);
    PublishBook(host_, {Order(1), Order(2)}, 'N');
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto next = RequestBody<fb::TOrderLookupRequest>(requests[1]);
    // The follow-up resumes from the last row of the block, Order(2): 20261201 + 2 and 93000000 +
    // 2. The kind is carried over from the kept question, and no end code goes out until a block
    // marked 'Y' arrives.
    EXPECT_EQ(next.GetLastTransactionDate(), 20261203);
    EXPECT_EQ(next.GetLastTxnTime(), 93000002);
    EXPECT_EQ(next.GetIPOQueryType(), fb::kSummaryKind);
    EXPECT_TRUE(QueryEnds(host_).empty());

    PublishBook(host_, {Order(3)}, 'Y');
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{4}));
    const auto rows = host_.bus().Rows("UIPOQRYRP");
    ASSERT_EQ(rows.size(), 3u);
    const auto& r = rows[0];
    EXPECT_EQ(r.ints[0], 11);
    // This is the last transaction date, 20261201 + 1, and not the order date, which Order leaves
    // at 20261201 for each row.
    EXPECT_EQ(r.ints[4], 20261202);
    EXPECT_EQ(r.texts[At(52)], "AP1");
    EXPECT_EQ(r.texts[At(56)], "ORD1");
    EXPECT_EQ(r.texts[At(60)], " ");  // an empty scheme name goes out as a blank
    EXPECT_EQ(r.texts[At(68)], "");   // an empty bidder category stays empty
    EXPECT_EQ(r.texts[At(76)], "93000001");
    EXPECT_EQ(r.texts[At(92)], " ");
    EXPECT_EQ(r.texts[At(124)], "D");
    EXPECT_EQ(rows[2].texts[At(56)], "ORD3");

    // A second reply to the ended book is dropped.
    PublishBook(host_, {Order(4)}, 'Y');
    EXPECT_EQ(host_.bus().Rows("UIPOQRYRP").size(), 3u);
}

TEST_F(FundBooksTest, OrderRowTextsFollowTheirFields) {
    // Amounts and bid prices are divided by 10000 and cut towards zero, while units go out
    // unscaled. So 9999 shows as 0, -25000 as -2 rather than -3, and a price of -9999 as 0. The
    // dividend codes 2, 3 and 4 become Y, N and Z; 7, which has no letter, becomes a blank.
    const struct {
        int64_t amount;
        int64_t units;
        int32_t bidPrice;
        int32_t dividend;
        const char* amountText;
        int32_t priceInt;
        const char* letter;
    } cases[] = {{9999, 10000, -10000, 2, "0", -1, "Y"},
                 {10000, 0, -9999, 3, "1", 0, "N"},
                 {-25000, -1, 25000, 4, "-2", 2, "Z"},
                 {0, 7, 0, 7, "0", 0, " "}};
    size_t n = 0;
    for (const auto& c : cases) {
        // The block of the previous case was marked 'Y' and ended the book, so the question has to
        // be asked again or the next reply would be dropped.
        ASSERT_EQ(Ask({}), 0);
        fb::TOrderRecord o = Order(1);
        o.SetAmount(c.amount);
        o.SetUnits(c.units);
        o.SetBidPrice(c.bidPrice);
        o.SetBidTypeorDividentReinvestFlag(c.dividend);
        PublishBook(host_, {o}, 'Y');
        const auto rows = host_.bus().Rows("UIPOQRYRP");
        ASSERT_EQ(rows.size(), ++n);
        EXPECT_EQ(rows.back().texts[At(44)], c.amountText);
        EXPECT_EQ(rows.back().texts[At(48)], std::to_string(c.units));
        EXPECT_EQ(rows.back().ints[5], c.priceInt);
        EXPECT_EQ(rows.back().texts[At(80)], c.letter);
    }
}

TEST_F(FundBooksTest, IpoBookRowsAreNudgedWith8888AndEndWithTwenty) {
    Question ipo;
    ipo.segment = 7;
    ASSERT_EQ(Ask(ipo), 0);
    fb::TOrderRecord o = Order(1);
    o.SetRTGSCode("RTGS1");
    PublishBook(host_, {o}, 'Y', 7);
    const auto rows = host_.bus().Rows("UIABCRYRP");
    ASSERT_EQ(rows.size(), 1u);
    // Offset 128 is texts[24], the last of the 25 texts that a UIABCRYRP row has.
    EXPECT_EQ(rows[0].texts[At(128)], "RTGS1");
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{20}));
    EXPECT_TRUE(host_.WaitNotifies(8888, 1));
}

TEST_F(FundBooksTest, BadBlocksEndTheBookWithNothingRead) {
    ASSERT_EQ(Ask({}), 0);
    // Head of a block that counts two records and carries none.
    PublishRawReply(host_, "IPOQRYRP", Bytes{'S', 'M', 'F', 0, 'Y', 'Y', 0, 2});
    EXPECT_TRUE(host_.bus().Rows("UIPOQRYRP").empty());
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{4}));
    // An empty book ends at once.
    ASSERT_EQ(Ask({}), 0);
    PublishBook(host_, {}, 'Y');
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{4, 4}));
    // A block marked 'N' that does not move on does not ask again.
    ASSERT_EQ(Ask({}), 0);
    // Taken after the question, so its own request is already counted and any increase could only
    // be a follow-up. With no rows there is no new position to resume from, and asking again would
    // repeat the same question without end; the book is closed with 4 although the block is marked
    // 'N'.
    const size_t sent = host_.Requests().size();
    PublishBook(host_, {}, 'N');
    EXPECT_EQ(host_.Requests().size(), sent);
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{4, 4, 4}));
}

// Makes the plan number n of twelve instalments, n of them used: Plan(1) has 11 left, the same
// number as its verb, which is why two ints of its row are 11. Only the from-scheme is set, so
// that a missing target scheme can be seen to go out as a blank.
fb::TSysTxnRec Plan(int n) {
    fb::TSysTxnRec p;
    p.SetSystmaticTxnNo("SIP" + std::to_string(n));
    p.SetIPOOrderVerb(11);
    p.SetRegDate(20260101);
    pelk::common::TVarString from;
    from.Assign("Growth Fund");
    p.SetFromSchemeName(from);
    p.SetAmount(50000000);
    p.SetUnits(0);
    p.SetSystmaticFreq("5th of month");
    p.SetNoOfTxns(12);
    p.SetBalanceTxns(12 - n);
    p.SetIPOSysTxnSts(0);
    p.SetInvestmentFreq('M');
    p.SetBalance(-5);
    return p;
}

// Plan pages arrive under the same reply code as the order book, IPOQRYRP, but use a page type of
// their own with "MF" as its segment text. The count must match the plans added.
void PublishPlans(OrderHost& host, std::vector<fb::TSysTxnRec> plans, char end) {
    fb::TSystmaticTxnsResp page;
    page.SetSysQueryType(0);
    page.SetCIFCode("MF");
    page.SetEndOfBlock(end);
    page.SetNoOfRecords(static_cast<int16_t>(plans.size()));
    for (auto& p : plans) {
        page.AddRecord(p);
    }
    PublishReply(host, "IPOQRYRP", page);
}

TEST_F(FundBooksTest, TwoBlockSipBookGivesItsPlansThenEight) {
    Question sip;
    sip.kind = fb::kSipBookKind;
    ASSERT_EQ(Ask(sip, "MFSYSORDBK"), 0);
    PublishPlans(host_, {Plan(1), Plan(2)}, 'N');
    ASSERT_EQ(host_.Requests().size(), 2u);  // the kept question asked again
    // Unlike the fund order book, the plan book does not move a resume position forward between
    // blocks: the second request is byte for byte the first.
    EXPECT_EQ(host_.Requests()[1].body, host_.Requests()[0].body);
    PublishPlans(host_, {Plan(3)}, 'Y');
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{8}));
    const auto rows = host_.bus().Rows("UIMFSYSORBRES");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ints[0], 11);
    EXPECT_EQ(rows[0].ints[1], 11);
    EXPECT_EQ(rows[0].ints[3], 12);
    EXPECT_EQ(rows[0].texts[0], "5th of month");
    // Plan amounts go out unscaled, where the order book would divide the same value by 10000 and
    // show 5000.
    EXPECT_EQ(rows[0].texts[1], "50000000");
    EXPECT_EQ(rows[0].texts[2], "Growth Fund");
    EXPECT_EQ(rows[0].texts[3], " ");  // no target scheme
    EXPECT_EQ(rows[0].texts[4], "M");
    EXPECT_EQ(rows[2].texts[5], "SIP3");
    EXPECT_EQ(rows[0].texts[7], "-5");
}

TEST_F(FundBooksTest, PlanCancellationIsConfirmedOnTheMessageWindow) {
    Texts t;
    rec::SystematicCancelRec c{15, t("INV0001"), t("SIP42")};
    ASSERT_EQ(host_.Publish("MFSYSORDCANQ", &c, sizeof c), 0);
    // One byte is enough, because the confirmation has no fields to read. It yields a message line
    // instead of an end code, and it must also clear the pending cancellation, or the plan page
    // further down would be taken for another confirmation.
    PublishRawReply(host_, "IPOQRYRP", Bytes{'J'});
    const auto lines = host_.bus().Rows("UIORDADDRSP");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].ints[0], 4);
    EXPECT_EQ(lines[0].texts[0], "    Pelk : Sysmatic Order Cancellation Executed ");
    EXPECT_TRUE(QueryEnds(host_).empty());

    // The next plan book question is answered as a book again.
    Question sip;
    sip.kind = fb::kSipBookKind;
    ASSERT_EQ(Ask(sip, "MFSYSORDBK"), 0);
    PublishPlans(host_, {}, 'Y');
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{8}));
    EXPECT_EQ(host_.bus().Rows("UIORDADDRSP").size(), 1u);
}

TEST_F(FundBooksTest, BidHistoryGivesOneRecordPerBidAndNoEnd) {
    Question bids;
    bids.kind = fb::kBidHistoryKind;
    bids.segment = 7;
    ASSERT_EQ(Ask(bids), 0);
    fb::TBidHistoryRes page;
    page.SetQueryType(fb::kBidHistoryKind);
    page.SetCIFCode("IPO");
    page.SetOrderId("APP1");
    page.SetCount(2);
    for (int i = 1; i <= 2; ++i) {
        fb::TBidDetRec b;
        // Prices and quantities are scaled by 10000 here, so the second bid's -20000 becomes -2
        // and 150000 becomes "15". The time is passed on as it is.
        b.SetPrice(-10000 * i);
        b.SetBidQty(150000);
        b.SetBidStatus(i == 1 ? "EN" : "RJ");
        b.SetUserCode("DEALER01");
        b.SetDate(20261220 + i);
        b.SetTime(101500123);
        page.AddEntry(b);
    }
    PublishReply(host_, "IPOQRYRP", page);
    const auto rows = host_.bus().Rows("IPOBIDDET");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].ints, (std::vector<int32_t>{-2, 20261222}));
    EXPECT_EQ(rows[1].texts, (std::vector<std::string>{"RJ", "15", "", "DEALER01", "101500123"}));
    EXPECT_TRUE(QueryEnds(host_).empty());
    // An empty history publishes nothing.
    ASSERT_EQ(Ask(bids), 0);
    // A page without entries leaves the recorded rows at the two from before, and no blank row
    // stands in for an empty history, as happens with holdings.
    PublishReply(host_, "IPOQRYRP", fb::TBidHistoryRes());
    EXPECT_EQ(host_.bus().Rows("IPOBIDDET").size(), 2u);
}

// The order code and exchange reference sit once on the page and not on the events, so each
// published row has to take the reference from the page. Event i carries its own times, 100000 + i
// and 100500 + i, which lets a test see which of the two clocks a follow-up resumes from.
void PublishHistory(OrderHost& host, int events, char end) {
    fb::TMfOrderHisRsp page;
    page.SetQueryType(fb::kOrderHistoryKind);
    page.SetCIFCode(9);
    page.SetOrderCode("ORD7");
    page.SetExchangeRefNo("EX7");
    page.SetEndOfBlock(end);
    page.SetNoOfRecords(static_cast<int16_t>(events));
    for (int i = 1; i <= events; ++i) {
        fb::TMfOrderHisRec e;
        e.SetAmount(10000 * i);
        e.SetUnits(0);
        e.SetUserCode("DEALER01");
        e.SetOrderEvent(i == 1 ? 0 : 2);
        e.SetPelkDate(20261227);
        e.SetPelkTime(100000 + i);
        e.SetExchDate(20261227);
        e.SetExchTime(100500 + i);
        page.AddEntry(e);
    }
    PublishReply(host, "IPOQRYRP", page);
}

TEST_F(FundBooksTest, OrderHistoryLeavesAWaitingBookWaiting) {
    ASSERT_EQ(Ask({}), 0);
    // The history arrives while the summary question is still pending, so it has to be recognised
    // by the query type on the page and not by what was last asked. If it were taken as the book's
    // reply, the book would be ended or lose its wait.
    PublishHistory(host_, 2, 'N');
    const auto rows = host_.bus().Rows("UIMFORDHISP");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].ints, (std::vector<int32_t>{2, 20261227, 20261227}));
    EXPECT_EQ(rows[1].texts,
              (std::vector<std::string>{"EX7", "DEALER01", "100002", "100502", "20000", "0", ""}));
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto next = RequestBody<fb::TOrderLookupRequest>(requests[1]);
    EXPECT_EQ(next.GetIPOQueryType(), fb::kOrderHistoryKind);
    EXPECT_EQ(next.GetOrderCode(), "ORD7");
    // The follow-up is built from the history page: its order code, and the Pelk time of the last
    // event, 100002, not the exchange time 100502.
    EXPECT_EQ(next.GetLastTxnTime(), 100002);
    PublishHistory(host_, 1, 'Y');
    EXPECT_EQ(host_.bus().Rows("UIMFORDHISP").size(), 3u);
    EXPECT_TRUE(QueryEnds(host_).empty());

    // The fund order book still waits for its own reply.
    PublishBook(host_, {Order(1)}, 'Y');
    EXPECT_EQ(host_.bus().Rows("UIPOQRYRP").size(), 1u);
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{4}));
}

}  // namespace

TEST_F(FundBooksTest, FundOrderDetailGivesLegsPaymentsThenTheOrder) {
    Question q;
    q.kind = fb::kDetailKind;
    ASSERT_EQ(Ask(q), 0);
    fb::TOrderLookupMFDetailResponse r;
    r.SetQueryType(fb::kDetailKind);
    r.SetOrderCode("MF0001");
    r.SetTxnDate(20261224);
    // The leg and payment counts are set by hand and must equal the number of entries pushed into
    // the vectors below. The payment mode tells which payment list the reply carries: 2 goes with
    // bank instruments, and 4 in the IPO detail with online transfers.
    r.SetNoOfLegs(2);
    r.SetPaymentMode(2);  // a cheque
    r.SetNoOfPaymentRecs(1);
    r.SetTrailerValue(-7);
    for (int16_t i = 1; i <= 2; ++i) {
        fb::TMFLegRecord leg;
        leg.SetOrdLegNo(i);
        leg.SetUnits(125000);
        leg.SetAmount(i == 1 ? 50000000 : 0);
        leg.SetMFLegStatus(i == 1 ? 3 : 11);
        leg.SetRegProdCode("RP0" + std::to_string(i));
        r.legs.push_back(leg);
    }
    fb::TBankInstrumentTransferRec cheque;
    cheque.SetBankName("SBI");
    cheque.SetChequeorDDNo("000123");
    cheque.SetCheckOrDDdate(20261220);
    cheque.SetAmount(50000000);
    cheque.SetCashInstrumentType(1);
    r.bankInstruments.push_back(cheque);
    r.m_MFAddInfo.SetMFBankName("SBI");
    r.m_MFAddInfo.SetBankCity("MUMBAI");
    PublishReply(host_, "IPOQRYRP", r);

    const auto legs = host_.bus().Rows("UIORDDETLEG");
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].ints, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(legs[0].texts, (std::vector<std::string>{"", "125000", "50000000", " ", "RP01"}));
    EXPECT_EQ(legs[1].texts[2], "0");
    const auto cheques = host_.bus().Rows("UIPODETBQRYRP");
    ASSERT_EQ(cheques.size(), 1u);
    EXPECT_EQ(cheques[0].ints, (std::vector<int32_t>{20261220, 1}));
    EXPECT_EQ(cheques[0].texts, (std::vector<std::string>{"SBI", "", "000123", "50000000"}));
    EXPECT_TRUE(host_.bus().Rows("ONLINEBRSP").empty());
    const auto order = host_.bus().Rows("UIPODETQRYRP");
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0].ints, (std::vector<int32_t>{2, 20261224}));
    EXPECT_EQ(order[0].texts, (std::vector<std::string>{"MF0001", " ", "SBI", " ", "MUMBAI", "", "",
                                                        " ", "-7", " ", " "}));
    // A complete detail sends no end code, as the order record itself closes the answer. An end
    // code is sent only when the reply cannot be read, as the next step shows.
    EXPECT_TRUE(QueryEnds(host_).empty());

    // A detail that does not fit its body ends the waiting window with one line.
    ASSERT_EQ(Ask(q), 0);
    PublishRawReply(host_, "IPOQRYRP", Bytes{'A', 'M', 'F', 0});
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{4}));
    EXPECT_EQ(host_.bus().Rows("UIPODETQRYRP").size(), 1u);
}

TEST_F(FundBooksTest, IpoDetailGivesBidsOnlineTransfersThenTheApplication) {
    Question q;
    q.kind = fb::kDetailKind;
    // Segment 7 is the one difference from the fund detail question. The answer then uses the IPO
    // topics: IPODETLEGP for bids, IPONLINEBRSP for transfers and IPODETP for the application.
    q.segment = 7;
    ASSERT_EQ(Ask(q), 0);
    fb::TIPOOrderLookupRespo r;
    r.SetQueryType(fb::kDetailKind);
    r.SetPelkOrderNo("IPO0009");
    r.SetClientName("RAVI");
    r.SetNoOfOrdLegs(1);
    r.SetOrderValue(15000000);
    r.SetPaymentMode(4);  // from another's account: online transfers
    r.SetNoOfPaymentRecs(1);
    fb::TOrderLeg bid;
    bid.SetOrdLegNo(1);
    bid.SetBidPrice(95);
    bid.SetBidQty(150);
    bid.SetIpoOrdStatus(2);
    bid.SetIpoOrdSubStatus(0);
    bid.SetExchangeRefNo("EX1");
    r.legs.push_back(bid);
    fb::TOnlineBankTransferRec transfer;
    transfer.SetBankID("HDFC");
    transfer.SetAmount(15000000);
    transfer.SetIPOOrderStatus(15);
    r.onlineTransfers.push_back(transfer);
    fb::TIpoDPDetails dp;
    dp.SetApplicantName2("SITA");
    dp.SetCutoffFlag("Y");
    r.SetDPDetails(dp);
    PublishReply(host_, "IPOQRYRP", r);

    const auto bids = host_.bus().Rows("IPODETLEGP");
    ASSERT_EQ(bids.size(), 1u);
    // A bid in the detail keeps its price of 95 and quantity of 150 as they are, whereas the bid
    // history divides both by 10000.
    EXPECT_EQ(bids[0].ints, (std::vector<int32_t>{1, 95, 0, 2, 0}));
    EXPECT_EQ(bids[0].texts, (std::vector<std::string>{"150", "EX1"}));
    const auto transfers = host_.bus().Rows("IPONLINEBRSP");
    ASSERT_EQ(transfers.size(), 1u);
    EXPECT_EQ(transfers[0].ints, (std::vector<int32_t>{15}));
    EXPECT_EQ(transfers[0].texts[0], "HDFC");
    EXPECT_EQ(transfers[0].texts[3], "15000000");
    const auto application = host_.bus().Rows("IPODETP");
    ASSERT_EQ(application.size(), 1u);
    EXPECT_EQ(application[0].ints, (std::vector<int32_t>{4}));
    EXPECT_EQ(application[0].texts[0], "RAVI");
    EXPECT_EQ(application[0].texts[2], "15000000");
    EXPECT_EQ(application[0].texts[5], "SITA");
    EXPECT_EQ(application[0].texts[19], "Y");
    EXPECT_TRUE(host_.bus().Rows("ONLINEBRSP").empty());
}

// Builds one holding whose holder details depend on the kind. They are added just for kinds that
// CarriesHolders accepts, so the record agrees with the query type it is sent under.
fb::THoldingsRec Holding(const char* scheme, int32_t kind, char dividend) {
    fb::THoldingsRec h;
    h.SetClientID("C1");
    // The name is written straight into the record, so its length must be set along with it and
    // does not count the terminator. strcpy does not check the size, so a scheme passed here has
    // to fit the array with its terminator.
    h.m_SchemeNameLength = static_cast<int16_t>(std::strlen(scheme));
    std::strcpy(h.m_SchemeName, scheme);
    h.SetPelkUniqueSymbol("U1");
    h.SetUnitsHeld(12345000);
    h.SetNAV(102500);
    h.SetQueryType(kind);
    h.SetDivPType(dividend);
    h.SetCost(-5);
    if (fb::CarriesHolders(kind)) {
        fb::THoldingDet det;
        det.SetHoldingType(3);
        det.SetAppPan1("PAN1");
        det.SetFirstName("ASHA");
        h.m_HoldingDetails.push_back(det);
    }
    return h;
}

TEST_F(FundBooksTest, HoldingsComeInBlocksAndEndWithNineteen) {
    Question q;
    q.kind = fb::kHoldingsKind;
    ASSERT_EQ(Ask(q), 0);
    fb::TMFHoldingsResponse page;
    page.SetQueryType(fb::kHoldingsKind);
    page.SetEndOfBlock('N');
    page.SetGrandTotal(999);
    page.SetNoOfRecords(2);
    page.SetLastTransactionDate(20261224);
    page.SetLastTxnTime(101500);
    page.AddRecord(Holding("ABC", fb::kHoldingsKind, 'Z'));
    page.AddRecord(Holding("XYZ", fb::kHoldingsKind, 'Q'));
    PublishReply(host_, "IPOQRYRP", page);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    const auto next = RequestBody<fb::TOrderLookupRequest>(requests[1]);
    // For holdings the resume position comes from the page's own date and time, since the holding
    // rows have none. The order book takes it from its last row instead.
    EXPECT_EQ(next.GetLastTransactionDate(), 20261224);
    EXPECT_EQ(next.GetLastTxnTime(), 101500);
    EXPECT_TRUE(QueryEnds(host_).empty());

    // The same page is sent again with the last-block mark and a later time, so rows[2] and
    // rows[3] repeat the first two holdings. Any difference between the two pairs is due to the
    // mark alone.
    page.SetEndOfBlock('Y');
    page.SetLastTxnTime(101600);
    PublishReply(host_, "IPOQRYRP", page);
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{19}));
    const auto rows = host_.bus().Rows("UIHOLQRYP");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ints, (std::vector<int32_t>{102500, 0, 2, 0}));
    EXPECT_EQ(rows[0].texts[0], "ABC");
    EXPECT_EQ(rows[0].texts[3], "12345000");
    EXPECT_EQ(rows[0].texts[7], " ");   // no holders asked for
    EXPECT_EQ(rows[0].texts[15], "0");  // the grand total only on a last block's first row
    EXPECT_EQ(rows[2].texts[15], "999");
    EXPECT_EQ(rows[3].texts[15], "0");
    EXPECT_EQ(rows[2].texts[17], "-5");
    EXPECT_EQ(rows[2].texts[18], "4");  // 'Z'
    EXPECT_EQ(rows[3].texts[18], "5");  // outside the table

    // An empty block gives one row of blanks; the fund ticket's kinds carry the holders.
    q.kind = fb::kPurchaseHoldingsKind;
    ASSERT_EQ(Ask(q), 0);
    fb::TMFHoldingsResponse holders;
    holders.SetQueryType(fb::kPurchaseHoldingsKind);
    holders.SetEndOfBlock('Y');
    holders.SetNoOfRecords(1);
    holders.AddRecord(Holding("ABC", fb::kPurchaseHoldingsKind, 'F'));
    PublishReply(host_, "IPOQRYRP", holders);
    const auto txn = host_.bus().Rows("UITXNHOLQRYP");
    ASSERT_EQ(txn.size(), 1u);
    EXPECT_EQ(txn[0].ints[3], 2);  // "none" shows as either-or-survivor's index
    EXPECT_EQ(txn[0].texts[7], "PAN1");
    EXPECT_EQ(txn[0].texts[8], " ");
    EXPECT_EQ(txn[0].texts[10], "ASHA");
    // The holders page was marked 'Y' and ended the book, so a new question is needed before the
    // empty page can be accepted.
    ASSERT_EQ(Ask(q), 0);
    fb::TMFHoldingsResponse empty;
    empty.SetQueryType(fb::kPurchaseHoldingsKind);
    empty.SetEndOfBlock('Y');
    PublishReply(host_, "IPOQRYRP", empty);
    const auto blank = host_.bus().Rows("UITXNHOLQRYP").back();
    EXPECT_EQ(blank.ints, (std::vector<int32_t>{0, 0, 0, 3}));
    EXPECT_EQ(blank.texts[0], " ");
    EXPECT_EQ(blank.texts[3], "0");
    EXPECT_EQ(blank.texts[15], "");
    EXPECT_EQ(blank.texts[18], "5");
}

TEST_F(FundBooksTest, HoldingDetailGivesEachTransactionThenTheHolding) {
    Question q;
    q.kind = fb::kHoldingTxnKind;
    ASSERT_EQ(Ask(q), 0);
    fb::TMFAccountingResponse page;
    page.SetQueryType(fb::kHoldingTxnKind);
    page.SetEndOfBlock('Y');
    // This counts the holdings on the page, while SetCount further down counts the transactions
    // inside one holding. The two are independent, and each must match what is added.
    page.SetNoOfRecords(1);
    fb::TAccountingResponse a;
    a.SetPelkUniqueSymbol("U1");
    a.SetCurrentNAV(102500);
    a.SetHoldingValue(126536250);
    a.SetDate(20261224);
    a.SetTime(93000);
    fb::THoldingDet det;
    det.SetHoldingType(1);
    det.SetJointName1("RAVI");
    a.m_HoldingDetails.push_back(det);
    for (int i = 0; i < 2; ++i) {
        fb::TSubscriptionRec t;
        t.SetDate(20261201 + i);
        t.SetNAV(100000);
        t.SetUnits(500);
        t.SetTxnType(i == 0 ? 'B' : 'D');
        t.SetPair('1');
        a.m_Subscriptions.push_back(t);
    }
    a.SetCount(2);
    page.AddRecord(a);
    PublishReply(host_, "IPOQRYRP", page);
    const auto txns = host_.bus().Rows("UIHOLRECP");
    ASSERT_EQ(txns.size(), 2u);
    EXPECT_EQ(txns[1].ints, (std::vector<int32_t>{100000, 20261202}));
    EXPECT_EQ(txns[1].texts[0], "D");
    EXPECT_EQ(txns[1].texts[1], "500");
    EXPECT_EQ(txns[1].texts[3], " ");  // no description
    EXPECT_EQ(txns[1].texts[5], "1");
    const auto holding = host_.bus().Rows("UIHOLDETQRYP");
    ASSERT_EQ(holding.size(), 1u);
    EXPECT_EQ(holding[0].ints, (std::vector<int32_t>{102500, 1}));
    EXPECT_EQ(holding[0].texts[0], "U1");
    EXPECT_EQ(holding[0].texts[4], "126536250");
    EXPECT_EQ(holding[0].texts[11], "RAVI");
    // The answer closes with the holding's own row and no end code, although a refused request of
    // this same kind does end with 19.
    EXPECT_TRUE(QueryEnds(host_).empty());
}
