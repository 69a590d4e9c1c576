// Accounting through its export and the real bus: the first request of every statement query,
// one query at a time, the failure signal, and the cash statement's records in the window's
// order.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "pelk/common/account_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/records/accounts.h"
#include "pelk/records/queries.h"
#include "pelk/testsupport/log_capture.h"

namespace {

namespace rec = pelk::records;
namespace pc = pelk::common;
namespace ac = pelk::common::accounts;
using namespace pelk::orders::testing;

// Runs the Accounting component in a test host, publishes window queries and server replies on its
// bus, and checks the requests and rows that come out. A test usually opens a query with Cash or
// Statement, feeds it a reply made by one of the builder functions, and compares the recorded
// rows, their order and the query-end codes. Only one query can be open at a time, so a test that
// sends several must let each one end first, unless it checks the refusal itself. The builders set
// the count fields by hand, and these have to agree with the entries added.
class AccountingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two numbers are how many integers and how many texts a row of that topic holds: a
        // cash summary has 2 dates and 11 amounts. They must change together with the record, or
        // the indexes used in the tests point at other fields.
        host_.bus().RecordRows("UICASHSMRY", 2, 11);
        host_.bus().RecordRows("UICASHDETL", 5, 3);
        host_.bus().RecordRows("UINETCASH", 1, 1);
        host_.bus().RecordRows("UIMARVIEWP", 0, 11);
        host_.bus().RecordRows("UIMARLIMITS", 2, 11);
        host_.bus().RecordRows("UIPAYSTMTRP", 5, 2);
        host_.bus().Record("UIPAYSTMEND");
        host_.bus().RecordRows("UIAUCVIEWP", 6, 1);
        host_.bus().RecordRows("STKMFRSP", 3, 7);
        host_.bus().RecordRows("UISTKVIEWP", 21, 4);
        host_.bus().RecordRows("UISTACRP", 6, 1);
        host_.bus().Record("UIQURYEND");
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs against
        // a component that did not start.
        ASSERT_TRUE(host_.Start("Accounting", "InitialiseAccountingReport"));
    }
    // View 1 asks for the summary and 2 for the detail; any other value can be passed to test the
    // refusal. The default group 3 differs from the 4 of Statement, so a mixed-up group shows.
    void Cash(const char* investor, int32_t view = 1, int32_t group = 3) {
        Texts t;
        rec::CashStatementQueryRec q{0, view, group, t(investor)};
        host_.Publish("CASHSTAMQ", &q, sizeof q);
    }
    // Serves the margin, pay-in/pay-out, stock, auction and fund topics, which take the same query
    // record; only the topic tells them apart.
    void Statement(const char* topic, const char* investor, int32_t group = 4) {
        Texts t;
        rec::StatementQueryRec q{7, group, t(investor)};
        host_.Publish(topic, &q, sizeof q);
    }
    // The data topics of the cash statement in the order published, with their section.
    std::vector<std::string> CashOrder() {
        std::vector<std::string> out;
        for (const auto& m : host_.bus().Messages()) {
            if (m.topic == "UICASHSMRY") {
                out.push_back("S");
            } else if (m.topic == "UICASHDETL" || m.topic == "UINETCASH") {
                int32_t section = 0;
                // The section number is the first field of both records. It is copied out bytewise
                // because the message data need not be aligned for an integer. A detail line of
                // section 1 becomes "D1", the net cash of section 2 "N2".
                std::memcpy(&section, m.data.data(), 4);
                out.push_back((m.topic == "UICASHDETL" ? "D" : "N") + std::to_string(section));
            } else if (m.topic == "UIQURYEND") {
                // The query end is kept in the list, so a row published after it would show as a
                // wrong order.
                out.push_back("E");
            }
        }
        return out;
    }

    // The framework builds a new fixture for each test, so no open query or recorded message
    // passes from one test to another.
    OrderHost host_;
};

// Makes a cash section with one line per exchange code. All lines carry the same figures, so they
// differ only by exchange; an empty list gives a section that has a net amount but no lines.
ac::TSectionStatus Section(char status, int64_t net, std::vector<const char*> exchanges) {
    ac::TSectionStatus s;
    s.m_SectionStatus = status;
    s.m_NetCash = net;
    for (const char* x : exchanges) {
        ac::TExchgWiseCashStmt line;
        pc::SetText(line.m_ExchangeID, x);
        line.m_StlTypeForCashStmt = 6;
        line.m_SettlementNo = 2024011;
        line.m_Receivable = 0;
        line.m_Payable = -12345;
        line.m_NetPayRecv = 12345;
        line.m_SettlDate = 20240117;
        s.AddEntry(line);
    }
    // The count is a field of its own and is taken from the same list as the lines, so the two
    // agree.
    s.m_NoOfExchWiseSect = static_cast<int16_t>(exchanges.size());
    return s;
}

// Makes a complete, final cash statement block around the given sections. With an empty list it is
// the shortest reply that ends an open cash query.
ac::TCashSettled Settled(std::vector<ac::TSectionStatus> sections) {
    ac::TCashSettled c;
    c.m_AcctQueryType = ac::kCashStatement;
    c.m_ViewType = ac::kViewSummary;
    for (int i = 0; i < 13; ++i) {
        // Each amount is different, 10000 for the first up to 130000 for the thirteenth, so a
        // dropped or swapped amount can be seen in the published texts.
        c.m_CashAmount[i] = (i + 1) * 10000;
    }
    c.m_PrevSYPDate = 20240112;
    c.m_CurrSYPDate = 20240115;
    ac::TPayment pay;
    pc::SetText(pay.m_ExchangeID, "NSE");
    ac::TCashSettledTxnTypeValue v;
    v.m_TxnType = 1;
    v.m_TxnValue = 5;
    pay.AddEntry(v);
    pay.m_NoOfRecords = 1;
    c.AddPaymentToInv(pay);
    c.m_CountToInv = 1;
    c.m_CountOfSect = static_cast<int16_t>(sections.size());
    c.m_EndOfBlock = 'Y';
    for (auto& s : sections) {
        // The sections can be moved out because the parameter is this function's own copy; a
        // caller's table of cases stays intact.
        c.AddSectionStatus(std::move(s));
    }
    return c;
}

// All six query topics lead to the same request code, so what tells them apart is checked byte by
// byte in the packed body.
TEST_F(AccountingTest, EachQueryTopicSendsItsFirstRequest) {
    // The fields after the topic are the values expected in the request, not the ones sent. The
    // auction topic shows the difference: Statement sends group 4, yet the request has to carry 1.
    struct Case {
        const char* topic;
        char queryType;
        char view;
        const char* exchange;
        const char* currency;
        char continueType;
        int32_t group;
    };
    const Case cases[] = {
        {"CASHSTAMQ", 'A', 'S', "", "INR", ' ', 3},    {"UIMARVIEWQ", 'B', 'D', "", "INS", 'B', 4},
        {"PAYINOUTQ", 'I', 'S', "ALL", "INR", 'B', 4}, {"STKSMTRQ", 'M', 'D', "", "INS", ' ', 4},
        {"UIACCVIEWQ", 'L', 'D', "", "INS", 'L', 1},   {"STKMFQ", 'O', 'D', "", "INS", ' ', 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        // Drops the messages of the previous case, so the count of one request below is about this
        // topic alone.
        host_.bus().Clear();
        if (std::string(c.topic) == "CASHSTAMQ") {
            Cash("C7");
        } else {
            Statement(c.topic, "C7");
        }
        const auto requests = host_.Requests();
        ASSERT_EQ(requests.size(), 1u);
        const Request& r = requests[0];
        EXPECT_EQ(r.code, "ACCVIEWQ");
        EXPECT_EQ(r.client, "C7");
        // The three sizes are pinned together: the message is 4 bytes longer than the length it
        // declares, and the body is 20 bytes shorter than that length. A change of the packed
        // layout shows here first.
        EXPECT_EQ(r.published, 85u);
        EXPECT_EQ(r.declared, 81u);
        // Fatal on purpose: the checks below index the body directly, up to byte 60, which is the
        // last one of 61.
        ASSERT_EQ(r.body.size(), 61u);
        EXPECT_EQ(r.body[12], c.queryType);
        EXPECT_EQ(r.body[13], c.view);
        // This text is read up to its terminator, so an empty exchange is a zero at byte 14. The
        // currency and "OPEP" are read with fixed lengths of 3 and 4 because other fields follow
        // them directly.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.body[14])), c.exchange);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.body[40]), 3), c.currency);
        EXPECT_EQ(r.body[43], '6');
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r.body[44]), 4), "OPEP");
        EXPECT_EQ(r.body[56], c.continueType);
        EXPECT_EQ(r.body[60], c.group);
        // End the open query, so that the next case is not refused.
        int32_t zero = 0;
        host_.Publish("ACCRESCON", &zero, 4);
    }
}

// A refused query gets its own end code, 17 for stocks and 15 for pay-in/pay-out, so its window is
// released while the open cash query goes on unaffected.
TEST_F(AccountingTest, ASecondQueryIsRefusedAndTheOpenOneStaysGuarded) {
    Cash("C7");
    Statement("STKSMTRQ", "C7");
    Statement("PAYINOUTQ", "C7");
    // Only the cash query has sent a request; the two refused ones stop before that.
    EXPECT_EQ(host_.Requests().size(), 1u);
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{17, 15}));
    // The notification comes once for each refused query, hence two.
    EXPECT_TRUE(host_.WaitNotifies(7001, 2));
    // The cash statement's block ends the open query; the next query is sent.
    PublishReply(host_, "ACCVIEWP", Settled({}));
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{17, 15, 1}));
    Statement("PAYINOUTQ", "C7");
    // Two in all: the first cash request and the pay-in/pay-out request that was refused before
    // and is now accepted.
    EXPECT_EQ(host_.Requests().size(), 2u);
}

// The signal carries no query code of its own, so the component has to report the one that is
// open: 0 when idle, 11 for the margin statement. The cash query at the end shows that the signal
// also released the guard.
TEST_F(AccountingTest, TheFailureSignalEndsTheOpenQueryOrZeroWhenIdle) {
    int32_t zero = 0;
    host_.Publish("ACCRESCON", &zero, 4);
    Statement("UIMARVIEWQ", "C7");
    host_.Publish("ACCRESCON", &zero, 4);
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{0, 11}));
    Cash("C7");
    // The margin request and the cash request; had the margin query stayed open, there would be
    // only one.
    EXPECT_EQ(host_.Requests().size(), 2u);
}

// Invalid input is answered locally: no request goes out, but the window still gets the end code
// of its query, as it would otherwise keep waiting.
TEST_F(AccountingTest, BadQueriesSendNothingAndReleaseTheWindow) {
    Cash("C7", 3);                 // no such view
    Cash("ABCDEFGHIJKLM");         // 13 characters
    Cash("");                      // no investor
    Statement("STKSMTRQ", "   ");  // blanks only
    EXPECT_TRUE(host_.Requests().empty());
    // One end for each bad query, in the order sent: three cash codes, then the stock code.
    EXPECT_EQ(QueryEnds(host_), (std::vector<int32_t>{1, 1, 1, 17}));
    // Nothing stays open.
    Cash("C7", 2);
    // Fatal, because the next line reads the first request.
    ASSERT_EQ(host_.Requests().size(), 1u);
    EXPECT_EQ(host_.Requests()[0].body[13], 'D');
}

// Checks only the sequence of records. Every case starts with the summary and finishes with the
// net cash of section 2 and the query end, even when the block has no section at all.
TEST_F(AccountingTest, CashStatementRecordsFollowTheSectionOrder) {
    struct Case {
        const char* name;
        std::vector<ac::TSectionStatus> sections;
        std::vector<std::string> order;
    };
    // S is the summary, D a detail line, N a net cash record and E the query end, with the section
    // number after D and N. Lines of status 'P' and of the unknown status 'X' both come out as
    // section 2. When 'P' stands first its line also comes first, with a net record of section 1
    // before it.
    const Case cases[] = {
        {"no section", {}, {"S", "N2", "E"}},
        {"settled then under way",
         {Section('D', 100, {"NSE", "BSE"}), Section('P', 200, {"NSE"})},
         {"S", "D1", "D1", "N1", "D2", "N2", "E"}},
        {"under way first",
         {Section('P', 200, {"NSE"}), Section('D', 100, {"NSE"})},
         {"S", "N1", "D2", "D1", "N1", "N2", "E"}},
        {"settled without lines, then other status",
         {Section('D', 100, {}), Section('X', 200, {"NSE"})},
         {"S", "N1", "N1", "D2", "N2", "E"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order is read from everything recorded, so the previous case has to go. Its final
        // block has already ended its query, which lets the next cash query through.
        host_.bus().Clear();
        Cash("C7");
        PublishReply(host_, "ACCVIEWP", Settled(c.sections));
        EXPECT_EQ(CashOrder(), c.order);
    }
}

// Amounts leave as decimal text with their sign and dates as integers. The sections use an unknown
// exchange, a negative net amount and a section without lines.
TEST_F(AccountingTest, CashRecordsCarryTheAmountsAsText) {
    Cash("C7");
    PublishReply(host_, "ACCVIEWP",
                 Settled({Section('D', -7, {"BSE", "XYZ"}), Section('P', 42, {})}));
    const auto summary = host_.bus().Rows("UICASHSMRY");
    ASSERT_EQ(summary.size(), 1u);
    // The previous date comes before the current one.
    EXPECT_EQ(summary[0].ints, (std::vector<int32_t>{20240112, 20240115}));
    // Amounts 2 and 12 are not published.
    EXPECT_EQ(summary[0].texts,
              (std::vector<std::string>{"10000", "30000", "40000", "50000", "60000", "70000",
                                        "80000", "90000", "100000", "110000", "130000"}));
    const auto details = host_.bus().Rows("UICASHDETL");
    ASSERT_EQ(details.size(), 2u);
    // Section, exchange, settlement type, settlement number and date; BSE is exchange 1.
    EXPECT_EQ(details[0].ints, (std::vector<int32_t>{1, 1, 6, 2024011, 20240117}));
    EXPECT_EQ(details[1].ints[1], 8);  // unknown exchange
    // Receivable, payable and net, as set by Section; the minus sign of the payable is kept.
    EXPECT_EQ(details[0].texts, (std::vector<std::string>{"0", "-12345", "12345"}));
    const auto net = host_.bus().Rows("UINETCASH");
    // The second section has no lines but still publishes its net amount of 42.
    ASSERT_EQ(net.size(), 2u);
    EXPECT_EQ(net[0].texts[0], "-7");
    EXPECT_EQ(net[1].texts[0], "42");
}

// Three replies that must show nothing, with different effects on the open query: an unknown
// family leaves it open, a truncated block ends it, and a block with a response code is dropped.
TEST_F(AccountingTest, AShortOrUnknownBlockPublishesNoRows) {
    Cash("C7");
    PublishRawReply(host_, "ACCVIEWP", {'Z', 1, 2, 3});
    EXPECT_TRUE(QueryEnds(host_).empty());  // an unknown family leaves the query open
    std::vector<uint8_t> packed(1024);
    auto full = Settled({Section('D', 1, {"NSE", "NSE"})});
    // Pack returns the number of bytes it used, so the buffer is first cut to the real message.
    // Only then does taking off ten more bytes reach into the last line and not just into unused
    // space.
    packed.resize(static_cast<size_t>(full.Pack(packed)));
    packed.resize(packed.size() - 10);  // the last line runs past the body
    PublishRawReply(host_, "ACCVIEWP", packed);
    // The summary's own fields are still whole in the cut block, yet it is not published: nothing
    // goes out until everything has unpacked.
    EXPECT_EQ(host_.bus().Count("UICASHSMRY"), 0u);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{1});
    // A block with a response code is dropped.
    Cash("C7");
    PublishReply(host_, "ACCVIEWP", full, 5);
    EXPECT_EQ(host_.bus().Count("UICASHSMRY"), 0u);
}

// Makes one trading segment. The gains, losses and margin held are the figures the totals are
// built from; the limit and the flag are the same in each segment and appear unchanged in the
// rows.
ac::TTrdSegmentMargin Segment(const char* product, int64_t gains, int64_t losses, int64_t held) {
    ac::TTrdSegmentMargin g;
    g.m_product = pc::ProductFromCode(product);
    g.m_IntraDayFlag = 'N';
    g.m_IntraDayLimit = 5000000;
    g.m_Gains = gains;
    g.m_Losses = losses;
    g.m_MarginHeld = held;
    return g;
}

// The figures are small and mostly distinct, so each total can be traced to the amounts that went
// into it. Each entry gives a view row, but only the segments of the last one give limit rows.
TEST_F(AccountingTest, MarginLimitsAccumulateOverTheLastEntrysSegments) {
    ac::TMarginStatementResponse m;
    m.m_AcctQueryType = ac::kMarginStatement;
    m.m_ViewType = ac::kViewDetail;
    ac::TMarginStmt first;
    first.m_ClosingBalance = -5;
    first.AddEntry(Segment("4", 1, 1, 1));  // read, not published
    first.m_NoofRecs = 1;
    ac::TMarginStmt last;
    last.m_ClosingBalance = 1000;
    last.m_EquitySalesProceeds = 100;
    last.m_OptionPremiumReceived = 10;
    last.m_StockSale = 7;
    last.m_Credits = 3;
    last.m_EquityPurchase = 50;
    last.m_OptionPremiumsPaid = 5;
    last.m_MTMNotationalLosses = 2;
    last.AddEntry(Segment("2", 20, 4, 30));
    last.AddEntry(Segment("5", 40, 8, 60));
    last.AddEntry(Segment("7", 80, 16, 90));
    last.m_NoofRecs = 3;
    m.AddEntry(first);
    m.AddEntry(last);
    m.m_Count = 2;
    // The query has to be open before the reply is published, as the reply belongs to it.
    Statement("UIMARVIEWQ", "C7", 2);
    PublishReply(host_, "ACCVIEWP", m);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{11});
    const auto views = host_.bus().Rows("UIMARVIEWP");
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0].texts[0], "-5");
    const auto limits = host_.bus().Rows("UIMARLIMITS");
    // One row for each segment of the last entry; the single segment of the first entry adds none.
    ASSERT_EQ(limits.size(), 3u);
    // product, last; then limits, flags, sources, gains, losses, held, receivables, payables,
    // usage.
    EXPECT_EQ(limits[0].ints, (std::vector<int32_t>{0, 0}));
    // Sources are 100 + 10 + 7 + 3 + 20 = 140 and receivables 100 + 10 + 20 = 130. Payables are 50
    // + 5 + 4 = 59, and usage is 59 + 30 held + 2 notional losses = 91.
    EXPECT_EQ(limits[0].texts, (std::vector<std::string>{"5000000", "0", "N", "", "140", "20", "4",
                                                         "30", "130", "59", "91"}));
    // Code "5" becomes product 2. The second integer is 0 on rows that others follow and -1 on the
    // last row.
    EXPECT_EQ(limits[1].ints, (std::vector<int32_t>{2, 0}));
    // "7" keeps the product number of the segment before it and adds no losses.
    EXPECT_EQ(limits[2].ints, (std::vector<int32_t>{2, -1}));
    EXPECT_EQ(limits[2].texts[8], "250");   // 110 + 20 + 40 + 80
    EXPECT_EQ(limits[2].texts[9], "67");    // 55 + 4 + 8
    // Receivables and payables run on from segment to segment, but usage takes only the margin
    // held by its own segment: 90, without the 30 and 60 of the earlier ones.
    EXPECT_EQ(limits[2].texts[10], "159");  // 67 + 90 + 2
    // The guard is released: another query goes out.
    Cash("C7");
    EXPECT_EQ(host_.Requests().size(), 2u);
}

// Sums past the 64-bit ends stay there, and the journal says so.
TEST_F(AccountingTest, MarginSumsPastTheirEndsAreHeldAndJournalled) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    ac::TMarginStatementResponse m;
    m.m_AcctQueryType = ac::kMarginStatement;
    m.m_ViewType = ac::kViewDetail;
    ac::TMarginStmt last;
    // Each total starts at or next to its end, so the following addition would overflow:
    // receivables are the maximum + 1 + the maximum and must stay at the maximum. Payables and
    // usage do the same at the minimum.
    last.m_EquitySalesProceeds = kMax;
    last.m_OptionPremiumReceived = 1;
    last.m_Credits = kMax;
    last.m_EquityPurchase = kMin;
    last.m_MTMNotationalLosses = kMin;
    last.AddEntry(Segment("2", kMax, kMin, kMin));
    last.m_NoofRecs = 1;
    m.AddEntry(last);
    m.m_Count = 1;
    // Created before the query and the reply, so it is already listening when the warning is
    // written.
    const pelk::testing::LogCapture log;
    Statement("UIMARVIEWQ", "C7", 2);
    PublishReply(host_, "ACCVIEWP", m);
    const auto limits = host_.bus().Rows("UIMARLIMITS");
    ASSERT_EQ(limits.size(), 1u);
    // sources, then receivables, payables and usage.
    EXPECT_EQ(limits[0].texts[4], std::to_string(kMax));
    EXPECT_EQ(limits[0].texts[8], std::to_string(kMax));
    EXPECT_EQ(limits[0].texts[9], std::to_string(kMin));
    EXPECT_EQ(limits[0].texts[10], std::to_string(kMin));
    // Four totals reach an end, but the warning is written once for the entry, not once for each
    // total.
    EXPECT_EQ(log.count(platform::LogLevel::Warn,
                        "Accounting: the margin statement's last entry applied; a total reached "
                        "its limit"),
              1u);
}

// Makes one exchange record with a date entry for each settlement number, each holding one stock.
// The quantity is the negated settlement number, so a row shows which entry it came from:
// settlement 7 gives -7.
ac::TExchgWiseCashOrStockPayInOut Exchange(const char* code, std::vector<int32_t> settlements,
                                           const std::string& symbol) {
    ac::TExchgWiseCashOrStockPayInOut x;
    pc::SetText(x.m_ExchangeID, code);
    for (const int32_t no : settlements) {
        ac::TDateWisePayInOutStockSumm d;
        d.m_SettlEndDate = 20240117;
        d.m_SettlNo = no;
        ac::TPayInOutStockSummary stock;
        pc::SetText(stock.m_ExchgSymbol, symbol);
        stock.m_Quantity = -no;
        d.AddEntry(stock);
        d.m_NoOfStocks = 1;
        x.AddEntry(d);
    }
    x.m_NoOfDates = static_cast<int16_t>(settlements.size());
    return x;
}

// Follows a query over two blocks: the first publishes its rows and asks for more, the second has
// no entries and only ends the query.
TEST_F(AccountingTest, PayInOutBlocksContinueForTheQuerysInvestorToTheirEnd) {
    const std::string unique = host_.Unique(host_.Pick(pelk::gen::Segment::NseEquity, 1));
    Statement("PAYINOUTQ", "CLIENT9", 3);
    ac::TPayInOutStkSummaryResponse block;
    block.m_AcctQueryType = ac::kPayInOut;
    block.m_ViewType = ac::kViewSummary;
    // The repeated 5 must keep its ordinal and the 7 must raise it, while BSE starts counting
    // again and opens with settlement 0.
    block.AddEntry(Exchange("NSE", {5, 5, 7}, unique));
    block.AddEntry(Exchange("BSE", {0, 9}, unique));
    block.m_Count = 2;
    block.m_EndOfBlock = 'N';
    // Deliberately not the exchange of the last record, so the check of the next request shows
    // which of the two is used.
    pc::SetText(block.m_LastExchangeID, "XXX");
    block.m_LastDate = 20240118;
    block.m_LastKey = 4242;
    PublishReply(host_, "ACCVIEWP", block);
    const auto requests = host_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].client, "CLIENT9");  // not the session's user
    const auto next = RequestBody<ac::TInvAccountviewReq>(requests[1]);
    EXPECT_EQ(pc::GetText(next.m_InvestorID), "CLIENT9");
    // The block's last key and last date go into different fields of the request; unlike values
    // make a swap visible.
    EXPECT_EQ(next.m_LastKeyForStk, 4242);
    EXPECT_EQ(next.m_ContinueKey, 20240118);
    EXPECT_EQ(pc::GetText(next.m_ContinueExchangeID), "BSE");  // the last exchange record's
    EXPECT_EQ(next.m_ContinueQueryType, ac::kPayInOut);
    EXPECT_EQ(next.m_Grouptype, 3);
    // While more blocks are to come no end may be published, or the window would stop before the
    // rest arrives.
    EXPECT_TRUE(QueryEnds(host_).empty());
    const auto rows = host_.bus().Rows("UIPAYSTMTRP");
    ASSERT_EQ(rows.size(), 5u);
    // Ordinals count settlement changes within each exchange; a first settlement 0 counts none.
    std::vector<std::vector<int32_t>> ints;
    for (const auto& r : rows) {
        // Ordinal, exchange, settlement number and quantity; integer 2 is left out of the
        // comparison.
        ints.push_back({r.ints[0], r.ints[1], r.ints[3], r.ints[4]});
    }
    EXPECT_EQ(ints, (std::vector<std::vector<int32_t>>{
                        {1, 0, 5, -5}, {1, 0, 5, -5}, {2, 0, 7, -7}, {0, 1, 0, 0}, {1, 1, 9, -9}}));
    EXPECT_FALSE(rows[0].texts[0].empty());
    // The last block: only the end records.
    ac::TPayInOutStkSummaryResponse last;
    last.m_AcctQueryType = ac::kPayInOut;
    last.m_EndOfBlock = 'Y';
    PublishReply(host_, "ACCVIEWP", last);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{15});
    EXPECT_EQ(host_.bus().Count("UIPAYSTMEND"), 1u);
    // Still the five rows of the first block: the empty last block adds none.
    EXPECT_EQ(host_.bus().Count("UIPAYSTMTRP"), 5u);
}

// Checks the rows of an auction block, the keys of the request that follows, and that a block
// without details cannot make the query go round for ever.
TEST_F(AccountingTest, AuctionBlocksContinueAfterTheLastDetail) {
    Statement("UIACCVIEWQ", "CLIENT9", 5);
    // The window asked for group 5, but this query is always sent with group 1.
    EXPECT_EQ(RequestBody<ac::TInvAccountviewReq>(host_.Requests()[0]).m_Grouptype, 1);
    ac::TAuctionDetResp block;
    block.m_AcctQueryType = ac::kAuctions;
    block.m_ViewType = ac::kViewDetail;
    block.m_EndOfBlock = 'N';
    int32_t date = 20240110;
    // The dates rise by one, from 20240110 to 20240112, so the key of the next request shows which
    // detail it was taken from.
    for (const char* x : {"NSE", "BSE", "BSE"}) {
        ac::TAuctionDetails d;
        pc::SetText(d.m_AucSymbol, "ACME");
        pc::SetText(d.m_AucExchangeID, x);
        d.m_AucSettlementNo = 2024011;
        d.m_AucBS = 10;
        d.m_AucSS = -3;
        d.m_AucDate = date++;
        block.AddEntry(d);
    }
    block.m_CountOfAuctionDet = 3;
    std::vector<uint8_t> wire(1024);
    wire.resize(static_cast<size_t>(block.Pack(wire)));
    // The packed block is a 9-byte head and 52 bytes for each detail, 165 in all. A field added or
    // resized in either part breaks this sum.
    EXPECT_EQ(wire.size(), 9u + 3 * 52);
    PublishReply(host_, "ACCVIEWP", block);
    const auto rows = host_.bus().Rows("UIAUCVIEWP");
    ASSERT_EQ(rows.size(), 3u);
    // The second detail: BSE, its settlement number, a settlement date of 0 because none was set,
    // the two quantities with their signs, and the auction date.
    EXPECT_EQ(rows[1].ints, (std::vector<int32_t>{1, 2024011, 0, 10, -3, 20240111}));
    EXPECT_EQ(rows[2].texts[0], "ACME");
    ASSERT_EQ(host_.Requests().size(), 2u);
    const auto next = RequestBody<ac::TInvAccountviewReq>(host_.Requests()[1]);
    EXPECT_EQ(pc::GetText(next.m_InvestorID), "CLIENT9");
    // The date of the third and last detail, with its exchange in the next check.
    EXPECT_EQ(next.m_ContinueKey, 20240112);
    EXPECT_EQ(pc::GetText(next.m_ContinueExchangeID), "BSE");
    EXPECT_EQ(next.m_ContinueQueryType, ac::kAuctions);
    EXPECT_TRUE(QueryEnds(host_).empty());
    // A block asking for more without a detail ends the query instead of repeating it.
    ac::TAuctionDetResp empty;
    empty.m_AcctQueryType = ac::kAuctions;
    empty.m_EndOfBlock = 'N';
    PublishReply(host_, "ACCVIEWP", empty);
    // No third request was sent, although the empty block is marked 'N'.
    EXPECT_EQ(host_.Requests().size(), 2u);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{17});
}

// Makes one fund holding. The name is copied as raw bytes with its length kept beside it, so
// blanks at either end survive; it has to fit the field, as nothing here shortens it.
ac::TMfDpRec Scheme(const char* symbol, std::string_view name, int64_t total) {
    ac::TMfDpRec m;
    pc::SetText(m.m_ExchUniqSymbol, symbol);
    std::memcpy(m.m_SchemeName, name.data(), name.size());
    m.m_SchemeNameLength = static_cast<int16_t>(name.size());
    m.m_MfTotalQty = total;
    m.m_Nav = 123456;
    m.m_NavDate = 20240112;
    return m;
}

// Checks how scheme names are shown and that the next request resumes from the symbol of the last
// scheme in the block.
TEST_F(AccountingTest, FundHoldingBlocksContinueFromTheLastScheme) {
    Statement("STKMFQ", "CLIENT9", 0);
    ac::TMfDpHoldingResp block;
    block.m_AcctQueryType = ac::kFundDpHoldings;
    block.m_EndOfBlock = 'N';
    block.AddEntry(Scheme("MF0001", "  Growth Fund  ", -15000));
    block.AddEntry(Scheme("MF0002", "   ", 20000));
    block.m_Count = 2;
    PublishReply(host_, "ACCVIEWP", block);
    const auto rows = host_.bus().Rows("STKMFRSP");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].texts[4], "-15000");
    // The blanks around the name are removed, while the one between its words stays.
    EXPECT_EQ(rows[0].texts[6], "Growth Fund");
    // A name of blanks only is published as a single blank, not as an empty text.
    EXPECT_EQ(rows[1].texts[6], " ");
    ASSERT_EQ(host_.Requests().size(), 2u);
    const auto next = RequestBody<ac::TInvAccountviewReq>(host_.Requests()[1]);
    EXPECT_EQ(pc::GetText(next.m_LastINSTrdCodeKey), "MF0002");
    EXPECT_EQ(host_.Requests()[1].client, "CLIENT9");
    ac::TMfDpHoldingResp last;
    last.m_AcctQueryType = ac::kFundDpHoldings;
    last.m_EndOfBlock = 'Y';
    PublishReply(host_, "ACCVIEWP", last);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{22});
}

// Makes one stock with an entry for each pair of exchange code and bought quantity. The quantity
// available for sale is twice the bought one, so the two columns cannot be mistaken for each
// other: 7 bought gives 14.
ac::TStockStmt Stock(const char* symbol, std::vector<std::pair<const char*, int32_t>> exchanges) {
    ac::TStockStmt st;
    pc::SetText(st.m_Symbol, symbol);
    pc::SetText(st.m_Group, "A");
    pc::SetText(st.m_UsrDPAcctNo, "1203320000012345");
    st.m_BalPOA = 100;
    st.m_MktValue = -250000;
    st.m_shortsellflag = pc::OrderCollectFlagFromChar('Y');
    for (const auto& [code, bought] : exchanges) {
        ac::TStkStmtExchgWise x;
        pc::SetText(x.m_ExchangeID, code);
        x.m_BalCurrStlBought = bought;
        x.m_LmtMaxAvailForSale = bought * 2;
        st.AddEntry(x);
    }
    st.m_NoOfRecords = static_cast<int16_t>(exchanges.size());
    return st;
}

// Covers a block with auctions, a section of unknown kind and stocks, then the request for the
// next block and the end of the query.
TEST_F(AccountingTest, StockAndAuctionSectionsPublishInBlockOrder) {
    Statement("STKSMTRQ", "CLIENT9", 2);
    ac::TStockAndAuctionDetResp block;
    block.m_AcctQueryType = ac::kStockWithAuctions;
    block.m_ViewType = ac::kViewDetail;
    block.m_EndOfBlock = 'N';
    // These closing keys come back in the next request: the section as the continuation type, the
    // number as the stock key and the code as the trade code key.
    block.m_LastSectionRcvd = ac::kStockStatement;
    block.m_LastMktInstrNo = 77;
    pc::SetText(block.m_LastINSCode, "INE040A01034");
    ac::TSectionRcvd auctions;
    auctions.m_SectionID = ac::kAuctions;
    for (int i = 0; i < 2; ++i) {
        ac::TAuctionDetails d;
        pc::SetText(d.m_AucSymbol, "ACME");
        pc::SetText(d.m_AucExchangeID, "BSE");
        d.m_AucDate = 20240110 + i;
        auctions.AddAuctionDetails(d);
    }
    auctions.m_NoOfSectCol = 2;
    ac::TSectionRcvd other;  // a section of no known kind: identifier and count only
    other.m_SectionID = 3;
    // The count announces four entries that are not there. The reader must not look for them, or
    // the stock section behind would be misread.
    other.m_NoOfSectCol = 4;
    ac::TSectionRcvd stocks;
    stocks.m_SectionID = ac::kStockStatement;
    // Four stocks for four cases: one entry for each column set, two entries for the same set, a
    // code outside the table, and no entry at all.
    stocks.AddStockStmtRecord(Stock("S1", {{"NSE", 5}, {"BSE", 7}}));
    stocks.AddStockStmtRecord(Stock("S2", {{"NSE", 5}, {"NSE", 9}}));
    stocks.AddStockStmtRecord(Stock("S3", {{"XYZ", 4}}));
    stocks.AddStockStmtRecord(Stock("S4", {}));
    stocks.m_NoOfSectCol = 4;
    block.AddEntry(auctions);
    block.AddEntry(other);
    block.AddEntry(stocks);
    block.m_NoOfSections = 3;
    PublishReply(host_, "ACCVIEWP", block);
    std::vector<std::string> order;
    for (const auto& m : host_.bus().Messages()) {
        if (m.topic == "UISTACRP" || m.topic == "UISTKVIEWP") {
            order.push_back(m.topic);
        }
    }
    // Two auctions and then all four stocks, including the one without exchange entries.
    EXPECT_EQ(order, (std::vector<std::string>{"UISTACRP", "UISTACRP", "UISTKVIEWP", "UISTKVIEWP",
                                               "UISTKVIEWP", "UISTKVIEWP"}));
    EXPECT_TRUE(host_.WaitNotifies(2005, 2));
    const auto rows = host_.bus().Rows("UISTKVIEWP");
    // Bought in the first and second column sets, the short-sell flag, the value.
    EXPECT_EQ(rows[0].ints[5], 5);
    EXPECT_EQ(rows[0].ints[8], 7);
    // The quantity available for sale on BSE, 2 * 7.
    EXPECT_EQ(rows[0].ints[17], 14);
    EXPECT_EQ(rows[1].ints[5], 9);  // the second NSE entry wins
    EXPECT_EQ(rows[2].ints[5], 4);  // a code outside the table lands in the first set
    EXPECT_EQ(rows[3].ints[5], 0);
    EXPECT_EQ(rows[0].ints[20], 0);
    EXPECT_EQ(rows[0].texts, (std::vector<std::string>{"-250000", "S1", "A", "1203320000012345"}));
    // The continuation after a stock section: key 0 and the last entry's exchange.
    ASSERT_EQ(host_.Requests().size(), 2u);
    const auto next = RequestBody<ac::TInvAccountviewReq>(host_.Requests()[1]);
    EXPECT_EQ(pc::GetText(next.m_InvestorID), "CLIENT9");
    EXPECT_EQ(next.m_AcctQueryType, ac::kStockWithAuctions);
    EXPECT_EQ(next.m_LastKeyForStk, 77);
    EXPECT_EQ(pc::GetText(next.m_LastINSTrdCodeKey), "INE040A01034");
    EXPECT_EQ(next.m_ContinueKey, 0);
    // Taken from the third stock: the fourth has no entry that could replace it.
    EXPECT_EQ(pc::GetText(next.m_ContinueExchangeID), "XYZ");
    EXPECT_EQ(next.m_ContinueQueryType, ac::kStockStatement);
    EXPECT_EQ(next.m_Grouptype, 2);
    ac::TStockAndAuctionDetResp last;
    last.m_AcctQueryType = ac::kStockWithAuctions;
    last.m_EndOfBlock = 'Y';
    PublishReply(host_, "ACCVIEWP", last);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{17});
}

// Sends the other stock reply with the same kinds of stock, to pin down where its rows differ from
// those of the reply with auctions.
TEST_F(AccountingTest, TheStockOnlyReplyPublishesAStockPerExchangeEntry) {
    Statement("STKSMTRQ", "C7");
    ac::TStockStmtResponse r;
    r.m_AcctQueryType = ac::kStockStatement;
    r.m_EndOfBlock = 'Y';
    r.AddEntry(Stock("S1", {{"NSE", 5}, {"BSE", 7}}));
    r.AddEntry(Stock("S2", {}));
    r.AddEntry(Stock("S3", {{"XYZ", 4}}));
    r.m_Count = 3;
    PublishReply(host_, "ACCVIEWP", r);
    const auto rows = host_.bus().Rows("UISTKVIEWP");
    ASSERT_EQ(rows.size(), 3u);  // S1 twice, S2 never, S3 once with nothing placed
    // The first row of S1 goes out before its BSE entry is read, so the second column set is still
    // 0; the next row has the 7.
    EXPECT_EQ(rows[0].ints[8], 0);
    EXPECT_EQ(rows[1].ints[8], 7);
    EXPECT_EQ(rows[2].ints[5], 0);
    EXPECT_EQ(QueryEnds(host_), std::vector<int32_t>{17});
}

}  // namespace
