// The fund and IPO road end to end: FundOrders' requests reach pelksim byte for byte through the
// server link, and its answers and notifications come back as the windows' records and lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/lookups.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/funds/testing/ui_sink.h"
#include "pelk/gen/fund_plans.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/orders/testing/order_road.h"
#include "pelk/orders/testing/query_fixture.h"
#include "pelk/platform/msgbox.h"
#include "pelk/records/funds.h"
#include "pelk/sim/app_message.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/eventually.h"
#include "pelk/testsupport/recording_msgbox.h"

namespace {

namespace pf = pelk::funds;
namespace rec = pelk::records;
using pelk::orders::testing::OrderHost;
using pelk::orders::testing::Texts;
using Bytes = std::vector<uint8_t>;
using R = rec::FundOrderEntryRec;

using pelk::testing::Eventually;

// Fixture that stands in for the windows. A test publishes a record on the host's bus, FundOrders
// turns it into a request, and pelksim answers over the link. The test then compares the bytes
// pelksim received with those published, or reads the rows that ui_ gathered. The work runs beside
// the test, so a test waits for a count of requests or rows before it reads them.
class FundsEndToEnd : public ::testing::Test {
protected:
    // A fatal failure here skips the test body, so no test meets a null sim_. TearDown still runs
    // in that case, and it uses host_ alone.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(road_.Start(&error)) << error;
        ASSERT_TRUE(host_.Start("FundOrders", "InitialiseFundOrders"));
        sim_ = &road_.sim();
        pelk::gen::Options o;
        // The data generated in the tests has to match what pelksim answers from, so the tests
        // build plans, day orders, instruments and scheme names with this same 7. Changing it in
        // one place makes generated names and numbers differ from the answers.
        o.seed = 7;
        profiles_ = pelk::gen::BuildFundProfiles(o);
        settings_.Bind();
    }
    // Runs a scenario of the simulator's folder.
    void Scenario(const char* name) {
        // The assertion leaves just this helper when a scenario fails to load. The calling test is
        // marked failed but runs on.
        std::string error;
        ASSERT_TRUE(sim_->RunScenario(std::filesystem::path(PELK_SCENARIOS) / name, &error))
            << error;
    }
    // The module is stopped here, while road_, ui_ and host_ still exist, because members are
    // destroyed after TearDown returns. The lookup's result is tested first, so a missing export
    // is passed over.
    void TearDown() override {
        if (auto* stop = host_.Bind<int32_t()>("FundOrders", "UnInitialiseFundOrders")) {
            stop();
        }
    }

    // The body of the last request of a code as pelksim received it.
    Bytes Received(const char* code) const {
        // The header is cut off so that the result can be compared with a published body, which
        // has none. A message shorter than a header, such as an empty one, gives an empty body
        // instead of an iterator past the end.
        const Bytes m = sim_->LastRequest(code);
        return m.size() < pelk::sim::hdr::kSize ? Bytes()
                                                : Bytes(m.begin() + pelk::sim::hdr::kSize, m.end());
    }
    // Reads the client from the message header, the part Received drops, so it works on the whole
    // message.
    std::string ClientOf(const char* code) const {
        return pelk::sim::ReadText(sim_->LastRequest(code), pelk::sim::hdr::kOnBehalfOfSubId, 12);
    }
    // The body FundOrders published for the n-th request of a code.
    Bytes Published(const char* code, size_t n = 0) {
        // Here n counts from zero among the requests of this code alone, since seen moves on only
        // when the code matches. For codes A, B, A, asking for A with n = 1 returns the third
        // request. Fewer matches give an empty body.
        size_t seen = 0;
        for (const auto& r : host_.Requests()) {
            if (r.code == code && seen++ == n) {
                return r.body;
            }
        }
        return {};
    }
    // Fills one record that serves for purchases, redemptions and plans alike; side becomes
    // TxnType, and the plan fields are set whatever the side. The profile must have a folio,
    // because scheme and folio number come from folios[0]. The text fields are made through the
    // caller's Texts, which the tests keep in scope until the record is published.
    R Order(Texts& t, const pelk::gen::FundProfile& p, int32_t side, const char* amount,
            const char* units = "0") {
        R r{};
        // 1 is BSE, as in the IPO test, where another exchange gives 0.
        r.Exchange = 1;
        r.TxnType = side;
        r.DividendOrBidType = 4;
        r.PaymentMode = 1;
        // Date and time are constants, so the record does not depend on the clock of the machine.
        r.TransactDate = 20240115;
        r.TransactTime = 101500;
        r.ClientId = t(p.id);
        r.ClientName = t(p.firstName + " " + p.lastName);
        r.UniqueSymbol = t(p.folios[0].scheme);
        r.SchemeName = t("Scheme " + p.folios[0].scheme);
        r.Amount = t(amount);
        r.Units = t(units);
        r.Folio = t(p.folios[0].number);
        r.DescriptionFlag = t("Y");
        r.NomineeFlag = t("Y");
        r.NomineeName = t("Nominee");
        r.NomineeMinorFlag = t("Y");
        r.GuardianName = t("Guardian");
        r.Category = t("M");
        r.AllUnitsFlag = t("N");
        r.PlanFrequency = 1;
        r.PlanInvestmentDate = 5;
        r.PlanStartDate = 20240201;
        r.PlanEndDate = 20250201;
        r.PlanCheques = 12;
        return r;
    }

    // Declared before road_, which is constructed from it. Members are destroyed in reverse order,
    // so the road goes before its host.
    OrderHost host_;
    pelk::orders::testing::OrderRoad road_{host_};
    pelk::funds::testing::UiSink ui_;
    // Borrowed from road_, which owns the simulator; set in SetUp once the road has started.
    pelk::sim::Simulator* sim_ = nullptr;
    std::vector<pelk::gen::FundProfile> profiles_;
    pelk::common::SettingLookups settings_;
};

// Each order makes two trips: FundOrders first sends it as the check MFCKREQ, and after pelksim's
// answer sends the same body again as the order MFORDQ. The kinds run one after another, because
// Received sees just the last request of a code.
TEST_F(FundsEndToEnd, FundOrdersReachTheServerByteExactAndComeBackAsRecords) {
    const auto& p = profiles_[0];
    Texts t;
    // Units are counted in ten-thousandths, so 10000 is one whole unit.
    const char* units = "10000";  // one unit, below every holding
    struct Kind {
        const char* name;
        R record;
    };
    const Kind kinds[] = {
        {"purchase", Order(t, p, 0, "5000")},
        {"additional purchase", Order(t, p, 1, "1000")},
        {"redemption", Order(t, p, 3, "0", units)},
        {"systematic plan", Order(t, p, 11, "6000")},
    };
    size_t n = 0;
    // After the increment n is the number of orders so far, so n - 1 is the zero-based index
    // Published needs for this kind's check.
    for (const Kind& k : kinds) {
        host_.Publish("MFCKREQ", &k.record, sizeof k.record);
        ++n;
        // The order follows the answered check, so once it has arrived the check of this round is
        // the last MFCKREQ and both bodies can be read.
        ASSERT_TRUE(sim_->WaitRequests("MFORDQ", n, 60000)) << k.name;
        const Bytes check = Received("MFCKREQ");
        // Compares what went onto the bus with what arrived, which shows that the link leaves the
        // body unchanged. The next line shows that the order repeats the check byte for byte.
        EXPECT_EQ(check, Published("MFCKREQ", n - 1)) << k.name;
        EXPECT_EQ(Received("MFORDQ"), check) << k.name;
        EXPECT_EQ(ClientOf("MFORDQ"), p.id) << k.name;
        pf::TOrderAddReq m;
        int at = 0;
        // Unpacking must use up the whole body. A smaller result would mean bytes left over, that
        // is, a layout that differs from the message class.
        ASSERT_EQ(m.UnpackInPlace(check, &at), static_cast<int>(check.size())) << k.name;
        EXPECT_EQ(m.m_Side, k.record.TxnType);
        EXPECT_EQ(m.m_AddnlInfoAvalorMFInfoAvail, 'G');
        EXPECT_EQ(m.m_NomineFlag, 'Y');
        // An order gives two rows, the request and the exchange's acceptance, so 2 * n rows exist
        // after n orders. Waiting here keeps the pairs from mixing: rows 0 and 1 belong to the
        // purchase, 2 and 3 to the additional purchase.
        ASSERT_TRUE(ui_.WaitFor("UIMFRESMSG", 2 * n)) << k.name;
    }
    EXPECT_TRUE(sim_->WaitRequests("MFCKREQ", 4, 60000));
    ASSERT_TRUE(ui_.WaitFor("UIRESPCODE", 4));

    // The answer and the notification of the purchase, in the message window's slots.
    const auto fund = ui_.Rows("UIMFRESMSG");
    EXPECT_EQ(fund[0].texts[0], "Requested");
    EXPECT_EQ(fund[0].texts[1], "Purchase");
    // The amount travels in ten-thousandths: 5000 * 10000 = 50000000.
    EXPECT_EQ(fund[0].texts[4], "50000000");
    EXPECT_EQ(fund[0].texts[8], p.id);
    EXPECT_EQ(fund[0].texts[10], "Pelk");
    // pelksim assigns the number, so the test takes it from the first row and expects the same
    // number in the notification, the response code and later in the cancellation.
    const std::string orderNo = fund[0].texts[7];
    // rfind with position 0 looks at the start alone, so this is a test for the prefix MF.
    EXPECT_EQ(orderNo.rfind("MF", 0), 0u);
    EXPECT_EQ(fund[1].texts[0], "Accepted");
    EXPECT_EQ(fund[1].texts[7], orderNo);
    EXPECT_EQ(fund[1].texts[10], "Exch");
    EXPECT_EQ(ui_.Rows("UIRESPCODE")[0].texts[1], orderNo);

    // The book's cancellation of the purchase.
    R cancel{};
    cancel.Exchange = 1;
    cancel.TxnType = 16;
    cancel.ClientId = t(p.id);
    // A cancellation carries the order number in SchemeName, and the unpacked request below shows
    // it in m_SchemeName.
    cancel.SchemeName = t(orderNo);
    cancel.Units = t("0");
    cancel.Amount = t("0");
    host_.Publish("IPMFORMQ", &cancel, sizeof cancel);
    // Four orders have gone before, so the cancellation is the fifth MFORDQ.
    ASSERT_TRUE(sim_->WaitRequests("MFORDQ", 5, 60000));
    pf::TOrderAddReq m;
    int at = 0;
    const Bytes body = Received("MFORDQ");
    ASSERT_GT(m.UnpackInPlace(body, &at), 0);
    EXPECT_EQ(m.m_Side, 16);
    // The record left PaymentMode at 0, so the 5 is put in on the way from the window's record to
    // the request.
    EXPECT_EQ(m.m_PaymentMode, 5);
    EXPECT_EQ(m.m_SchemeName.GetValue(), orderNo);
    // Four orders gave rows 0 to 7. The cancellation adds its own pair, so row 8 is its request.
    ASSERT_TRUE(ui_.WaitFor("UIMFRESMSG", 10));
    EXPECT_EQ(ui_.Rows("UIMFRESMSG")[8].texts[0], "Cancel Requested");
    const auto orders = pelk::sim::FundOrdersOf(*sim_)->FundOrdersOf(p.id);
    // The cancellation changes the purchase and adds no order of its own, so the investor still
    // has four. The purchase comes first and has status 3, cancelled.
    ASSERT_EQ(orders.size(), 4u);
    EXPECT_EQ(orders[0].status, 3);
}

TEST_F(FundsEndToEnd, ALateOrderIsSentOnlyAfterYesAndOnce) {
    // Takes the place of the real message box, so the question can be read and answered from the
    // test. It has to be in place before the first record is published.
    pelk::testing::RecordingMessageBoxHook boxes;
    Scenario("fund_late_submission.pks");
    Texts t;
    const R r = Order(t, profiles_[1], 0, "5000");
    // The same record goes out twice and is answered Yes, then No. Only the Yes leads to an order,
    // which is why one MFORDQ is expected after both rounds.
    for (const int answer : {platform::IDYES, platform::IDNO}) {
        host_.Publish("MFCKREQ", &r, sizeof r);
        ASSERT_TRUE(boxes.waitForQuestions(1));
        EXPECT_EQ(boxes.boxes().back().text, "TOO LATE FOR TODAY'S SUBMISSION!! CONTINUE ANYWAY?");
        boxes.answer(answer);
    }
    ASSERT_TRUE(sim_->WaitRequests("MFORDQ", 1, 60000));
    // That something does not happen cannot be waited for. The pause gives a second order time to
    // arrive before the count is read; without it the check could pass too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(sim_->RequestCount("MFORDQ"), 1u);
    EXPECT_EQ(ui_.Count("UIORDADDRSP"), 0u);

    // A check answered twice still becomes one order.
    ASSERT_EQ(sim_->Command("set fund.late off"), "ok");
    Scenario("fund_check_twice.pks");
    host_.Publish("MFCKREQ", &r, sizeof r);
    // The total includes the order sent after Yes: 1 + 1 = 2. A second answer to the check that
    // led to another order would make it 3.
    ASSERT_TRUE(sim_->WaitRequests("MFORDQ", 2, 60000));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(sim_->RequestCount("MFORDQ"), 2u);
}

TEST_F(FundsEndToEnd, RefusedChecksBecomeLinesWithTheirParameters) {
    Texts t;
    const auto& p = profiles_[2];
    // Differs from an accepted purchase in its amount alone, so the refusal can be put down to the
    // 10. The stranger below differs in its client alone.
    R small = Order(t, p, 0, "10");
    R stranger = Order(t, p, 0, "5000");
    stranger.ClientId = t("NOSUCH01");
    for (const R* r : {&small, &stranger}) {
        // r is a pointer, so the size is that of the record, sizeof *r, not that of the pointer.
        host_.Publish("MFCKREQ", r, sizeof *r);
    }
    ASSERT_TRUE(ui_.WaitFor("UIORDADDRSP", 2));
    const auto lines = ui_.Rows("UIORDADDRSP");
    // A line is the sender, the text found for the error code, and then the parameters with a
    // blank before each. For 701 these are the scheme and 5000, for 9 the unknown client. The text
    // comes from the lookup, so the test does not repeat its wording.
    EXPECT_EQ(lines[0].texts[0],
              "    Pelk : " + settings_.GetErrorCode(701) + " " + p.folios[0].scheme + " 5000");
    EXPECT_EQ(lines[1].texts[0], "    Pelk : " + settings_.GetErrorCode(9) + " NOSUCH01");
    // Both requests were refused at the check, so the second trip, the order itself, was never
    // made.
    EXPECT_EQ(sim_->RequestCount("MFORDQ"), 0u);

    // An order held for payment: its text as a line, a blank error slot, no notice.
    Scenario("fund_payment_pending.pks");
    const R held = Order(t, p, 0, "5000");
    host_.Publish("MFCKREQ", &held, sizeof held);
    ASSERT_TRUE(ui_.WaitFor("UIORDADDRSP", 3));
    // Rows add up over the test: the refusals took 0 and 1, and the held order is row 2.
    EXPECT_EQ(ui_.Rows("UIORDADDRSP")[2].texts[0], "    Pelk : " + settings_.GetErrorCode(680));
    ASSERT_TRUE(ui_.WaitFor("UIMFRESMSG", 1));
    // Index 0 belongs to the held order because the two refused checks put no row on this topic.
    // The slot holds one blank, not an empty text.
    EXPECT_EQ(ui_.Rows("UIMFRESMSG")[0].texts[9], " ");
    ASSERT_TRUE(ui_.WaitFor("UIRESPCODE", 1));
    EXPECT_EQ(ui_.Rows("UIRESPCODE")[0].ints[0], 680);
}

TEST_F(FundsEndToEnd, IpoKindsGiveTheirAnswersLinesAndNotices) {
    const auto universe = pelk::gen::BuildUniverse(7, pelk::gen::Size::Small,
                                                   pelk::gen::SessionDate(pelk::gen::Options{}));
    const pelk::gen::Instrument* issue = nullptr;
    // Looks for an issue that can be bid for on the session date, both ends of the period
    // included. The loop has no break, so the last match is used.
    for (const auto& i : universe.instruments) {
        if (i.segment == pelk::gen::Segment::Ipo && i.ipoBidStart <= universe.sessionDate &&
            universe.sessionDate <= i.ipoBidEnd) {
            issue = &i;
        }
    }
    ASSERT_NE(issue, nullptr);
    // Whole currency units: the division drops any fraction, so a base price of 1055000 gives the
    // text 105.
    const std::string price = std::to_string(issue->basePrice1e4 / 10000);
    Texts t;
    R r{};
    r.Exchange = issue->exchange == "BSE" ? 1 : 0;
    r.PaymentMode = 1;
    r.DividendOrBidType = 1;
    r.ClientId = t(profiles_[3].id);
    r.ClientName = t(profiles_[3].firstName);
    r.UniqueSymbol = t(std::to_string(issue->token));
    r.SwitchToSymbol = t(issue->symbol);
    r.Series = t("EQ");
    r.SchemeName = t(issue->securityName);
    // The bids are lists with a bar between entries and a semicolon at the end. Quantities, prices
    // and BidCount belong together: two entries in each list and a count of 2.
    r.BidQuantities = t("100|200;");
    r.BidPrices = t(price + "|" + price + ";");
    r.BidCount = 2;
    r.Amount = t("5000");
    r.PaymentAmount = t("5000");
    r.AppNoPrefix = t("AB");
    r.AppNo = t("12345");
    r.Category = t("I");
    r.DpId = t("IN300001");
    r.TaxStatus = t("IND");
    // One record is reused for the whole series, so a change made for one side stays for those
    // after it. BidCount becomes 0 at side 7 and is still 0 for the cancellation, side 16, which
    // is why its request has no legs below.
    for (const int32_t side : {0, 4, 7, 8, 16}) {
        r.TxnType = side;
        if (side == 7 || side == 8) {
            r.BidCount = 0;
        }
        host_.Publish("IPOORDENQ", &r, sizeof r);
    }
    ASSERT_TRUE(ui_.WaitFor("UIRESPCODE", 5));
    // Five requests give five response codes but three notices, marked A, M and C. Both topics are
    // awaited because they fill independently.
    ASSERT_TRUE(ui_.WaitFor("UIIPORESMSG", 3));
    const auto codes = ui_.Rows("UIRESPCODE");
    std::vector<int32_t> sides;
    for (const auto& c : codes) {
        // Slot 2 of a response code is the side it answers and slot 0 the result, with 0 for
        // success. Collecting the sides shows that the answers came back in the order of the
        // requests.
        sides.push_back(c.ints[2]);
        EXPECT_EQ(c.ints[0], 0) << c.ints[2];
    }
    EXPECT_EQ(sides, (std::vector<int32_t>{0, 4, 7, 8, 16}));
    const std::string orderNo = codes[0].texts[1];
    const auto lines = ui_.Rows("UIORDADDRSP");
    // Of the five requests just the subscription writes a line to the message window.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].texts[0], "    Pelk : IPO Subscription for " + issue->securityName +
                                     " Requested;Pelk Order No -" + orderNo + " " +
                                     (r.Exchange == 1 ? "BSE" : "NSE") +
                                     " for Client ID : " + profiles_[3].id);
    const auto notices = ui_.Rows("UIIPORESMSG");
    EXPECT_EQ(notices[0].texts[0], "A");
    EXPECT_EQ(notices[1].texts[0], "M");
    EXPECT_EQ(notices[2].texts[0], "C");
    EXPECT_EQ(notices[0].texts[6], orderNo);
    EXPECT_EQ(notices[0].texts[7], profiles_[3].id);
    pf::TIPOOrderAddReq first;
    int at = 0;
    // pelksim counts a request after answering it, so the count can trail the rows already seen.
    // Waiting for five makes sure that the request read next is the cancellation.
    ASSERT_TRUE(sim_->WaitRequests("IPOORDQ", 5, 60000));
    const Bytes last = Received("IPOORDQ");
    ASSERT_EQ(first.Unpack(last, &at), static_cast<int>(last.size()));
    EXPECT_EQ(first.m_Side, 16);
    EXPECT_EQ(first.m_NoOfOrderLegs, 0);
    EXPECT_EQ(pelk::sim::FundOrdersOf(*sim_)->ApplicationsOf(profiles_[3].id)[0].status, 3);

    // Body codes: a bid off the band.
    r.TxnType = 0;
    // The record still has a count of 0 from the loop, so it is set again. The price of 1 is the
    // part that gets refused.
    r.BidCount = 1;
    r.BidPrices = t("1;");
    host_.Publish("IPOORDENQ", &r, sizeof r);
    ASSERT_TRUE(ui_.WaitFor("UIRESPCODE", 6));
    // The sixth row, after the five successes, carries the refusal's code where those had 0.
    EXPECT_EQ(ui_.Rows("UIRESPCODE")[5].ints[0], 704);
}

TEST_F(FundsEndToEnd, ATwoPageInvestorQueryOnBothTopicSets) {
    const pelk::gen::FundProfile* paged = nullptr;
    for (const auto& p : profiles_) {
        // Picks an investor whose accounts fill exactly two pages. A page takes one account of
        // each sort, so one sort must have two and the other no more than two; three would need a
        // third page.
        if ((p.dpAccounts.size() == 2 && p.bankAccounts.size() <= 2) ||
            (p.bankAccounts.size() == 2 && p.dpAccounts.size() <= 2)) {
            paged = &p;
            break;
        }
    }
    ASSERT_NE(paged, nullptr);
    Scenario("fund_detail_pages.pks");
    for (const char* kind : {"MF", "IPO"}) {
        // Drops the rows of the previous kind, because the whole sequence of topics is compared
        // below.
        ui_.Clear();
        Texts t;
        rec::InvestorDetailQueryRec q{t(paged->id), t(paged->id), t(" "), t(" "), t(kind)};
        host_.Publish("DTLQRYRQ", &q, sizeof q);
        // The end record is the last row expected, so once it is there the others can be read.
        ASSERT_TRUE(ui_.WaitFor("UIQURYEND", 1)) << kind;
        const bool mf = std::string(kind) == "MF";
        std::vector<std::string> expected;
        // Nominee and joint holders come once, ahead of the pages; a page is its account records
        // followed by the investor record. For MF with a nominee, one joint holder, two dpAccounts
        // and one bank account the order is UINONMINIP, UIMFINVDTLRP, UIDTLQRYDPRP, UIDTLQRYBNRP,
        // UIDTLQRYRP, UIDTLQRYDPRP, UIDTLQRYRP, UIQURYEND.
        if (paged->hasNominee) {
            expected.push_back("UINONMINIP");
        }
        for (size_t i = 0; i < paged->jointHolders.size(); ++i) {
            expected.push_back(mf ? "UIMFINVDTLRP" : "IPOINVDTLRP");
        }
        for (size_t page = 0; page < 2; ++page) {
            if (page < paged->dpAccounts.size()) {
                expected.push_back(mf ? "UIDTLQRYDPRP" : "UIIPODTLRP");
            }
            if (page < paged->bankAccounts.size()) {
                expected.push_back(mf ? "UIDTLQRYBNRP" : "IPODTLQRYBNRP");
            }
            expected.push_back(mf ? "UIDTLQRYRP" : "UIIPODTYRP");
        }
        expected.push_back("UIQURYEND");
        std::vector<std::string> topics;
        // Without a topic, Rows gives the rows of all topics in order of arrival, so the order is
        // tested as well as the content.
        for (const auto& row : ui_.Rows()) {
            topics.push_back(row.topic);
        }
        EXPECT_EQ(topics, expected) << kind;
        const auto investor = ui_.Rows(mf ? "UIDTLQRYRP" : "UIIPODTYRP");
        EXPECT_EQ(investor[0].texts[0], paged->id);
        EXPECT_EQ(investor[0].ints[0], paged->dateOfBirth);
    }
    // A refused client gets no records.
    ui_.Clear();
    Texts t;
    rec::InvestorDetailQueryRec q{t("NOSUCH01"), t("NOSUCH01"), t(" "), t(" "), t("MF")};
    host_.Publish("DTLQRYRQ", &q, sizeof q);
    // Two kinds of two pages made four requests, so the refused one is the fifth.
    ASSERT_TRUE(sim_->WaitRequests("DTLQRYRQ", 5, 60000));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Not even an end record is expected for a refused client.
    EXPECT_TRUE(ui_.Rows().empty());
}

// The day's fund books through FundBooks: the order placed comes back in the order book and
// its detail, the investor's folios as holdings, and an investor the data does not know ends
// the book with nothing in it.
TEST_F(FundsEndToEnd, TheDaysBooksComeBackThroughFundBooks) {
    ASSERT_TRUE(host_.Start("FundBooks", "InitialiseOBHQuery"));
    auto& bus = host_.bus();
    bus.Record("UIQURYEND");
    // The numbers are the ints and the texts in one row. Eight ints of four bytes put the first
    // text at offset 32, so the text at offset 56 has index (56 - 32) / 4 = 6. Topics are recorded
    // before the first question, or their rows would be missed.
    bus.RecordRows("UIPOQRYRP", 8, 26);
    bus.RecordRows("UIPODETQRYRP", 2, 11);
    bus.RecordRows("UIORDDETLEG", 2, 5);
    bus.RecordRows("UIHOLQRYP", 4, 19);
    const auto& p = profiles_[0];
    Texts t;
    const R purchase = Order(t, p, 0, "5000");
    host_.Publish("MFCKREQ", &purchase, sizeof purchase);
    ASSERT_TRUE(sim_->WaitRequests("MFORDQ", 1, 60000));
    // Waits for the acceptance as well as the request, so the order is complete when the book is
    // asked for.
    ASSERT_TRUE(ui_.WaitFor("UIMFRESMSG", 2));

    // Sends one question to FundBooks. Kind 1 is the order book, 0 an order's detail, 2 the
    // holdings and 3 one folio. The last argument goes into OrderNo, which holds the folio's
    // number for kind 3.
    const auto ask = [&](int32_t kind, const std::string& client, const std::string& order) {
        rec::FundQueryRec q{};
        q.QueryKind = kind;
        q.Segment = 9;
        q.IpoStatus = 16;
        q.PaymentMode = 5;
        q.ClientType = 2;
        q.Exchange = 5;
        q.DeliveryMode = 2;
        q.Symbol = t(" ");
        q.IssueName = t("");
        q.SchemeName = t("");
        q.OrderNo = t(order);
        q.ClientCode = t(client);
        q.ResumeNo = t("0");
        q.ResumeTime = t("0");
        q.ExchangeRefNo = t(" ");
        q.ZeroHoldFlag = t("N");
        host_.Publish("UIIPOQRYRQ", &q, sizeof q);
    };
    // Waits for a running total, since this test never clears the bus. Kinds 0 and 3 send no end
    // record, so n goes up with the questions of kinds 1 and 2 alone.
    const auto ends = [&](size_t n) {
        return Eventually([&] { return pelk::orders::testing::QueryEnds(host_).size() >= n; });
    };
    ask(1, p.id, " ");
    ASSERT_TRUE(ends(1));
    const auto book = bus.Rows("UIPOQRYRP");
    ASSERT_EQ(book.size(), 1u);
    const std::string orderNo = book[0].texts[(56 - 32) / 4];
    EXPECT_FALSE(orderNo.empty());
    EXPECT_EQ(book[0].texts[(44 - 32) / 4], "5000");  // the amount in currency units
    // The code in the end record differs by book: 4 here, 19 for the holdings below.
    EXPECT_EQ(pelk::orders::testing::QueryEnds(host_).back(), 4);

    ask(0, p.id, orderNo);
    // A detail has no end record to wait for, so the row itself is awaited.
    ASSERT_TRUE(Eventually([&] { return !bus.Rows("UIPODETQRYRP").empty(); }));
    EXPECT_EQ(bus.Rows("UIPODETQRYRP")[0].texts[0], orderNo);
    ASSERT_EQ(bus.Rows("UIORDDETLEG").size(), 1u);
    // The detail keeps the amount in ten-thousandths, while the book's row above shows the same
    // amount as 5000.
    EXPECT_EQ(bus.Rows("UIORDDETLEG")[0].texts[2], "50000000");

    ask(2, p.id, " ");
    ASSERT_TRUE(ends(2));
    EXPECT_EQ(pelk::orders::testing::QueryEnds(host_).back(), 19);
    const auto holdings = bus.Rows("UIHOLQRYP");
    ASSERT_EQ(holdings.size(), p.folios.size());
    EXPECT_EQ(holdings[0].texts[2], p.id);
    EXPECT_EQ(holdings[0].texts[5], p.folios[0].number);

    ask(1, "NOBODY", " ");
    ASSERT_TRUE(ends(3));
    // The one row is still that of the first question; the unknown client added an end record but
    // no row.
    EXPECT_EQ(bus.Rows("UIPOQRYRP").size(), 1u);

    // One folio in detail: its holders and the purchase as a transaction.
    bus.RecordRows("UIHOLDETQRYP", 2, 18);
    bus.RecordRows("UIHOLRECP", 2, 18);
    ask(3, p.id, p.folios[0].number);
    ASSERT_TRUE(Eventually([&] { return !bus.Rows("UIHOLDETQRYP").empty(); }));
    EXPECT_EQ(bus.Rows("UIHOLDETQRYP")[0].texts[0], p.folios[0].scheme);
    ASSERT_EQ(bus.Rows("UIHOLRECP").size(), 1u);
    EXPECT_EQ(bus.Rows("UIHOLRECP")[0].texts[0], "B");

    // The dealer's whole book holds the orders placed earlier in the day as well.
    const auto earlier = pelk::gen::BuildDayFundOrders([] {
        pelk::gen::Options o;
        o.seed = 7;
        return o;
    }());
    ASSERT_FALSE(earlier.empty());
    ask(1, "ALL", " ");
    ASSERT_TRUE(ends(4));
    // The rows of earlier questions are still there. One is from the investor's own book, one is
    // the same order again in the whole book, and the rest are the day's earlier orders.
    EXPECT_EQ(bus.Rows("UIPOQRYRP").size(), 1u + 1u + earlier.size());
    // And every investor's folios, over several blocks.
    size_t folios = 0;
    for (const auto& profile : profiles_) {
        folios += profile.folios.size();
    }
    ask(2, "ALL", " ");
    ASSERT_TRUE(ends(5));
    EXPECT_EQ(pelk::orders::testing::QueryEnds(host_).back(), 19);
    // The investor's folios count twice: once from the question for that client and once within
    // the total over all profiles.
    EXPECT_EQ(bus.Rows("UIHOLQRYP").size(), p.folios.size() + folios);
}

TEST_F(FundsEndToEnd, PlanBooksACancellationAndOrderHistoriesComeBackThroughFundBooks) {
    ASSERT_TRUE(host_.Start("FundBooks", "InitialiseOBHQuery"));
    auto& bus = host_.bus();
    bus.Record("UIQURYEND");
    bus.RecordRows("UIMFSYSORBRES", 10, 8);
    bus.RecordRows("UIMFORDHISP", 3, 7);
    pelk::gen::Options o;
    o.seed = 7;
    const auto plans = pelk::gen::BuildFundPlans(o);
    const auto& p = profiles_[0];
    Texts t;
    // Builds the record without sending it, because the tests below publish it on two topics:
    // MFSYSORDBK for plan books and UIIPOQRYRQ for an order's history.
    const auto question = [&](int32_t kind, const std::string& client, const std::string& order) {
        rec::FundQueryRec q{};
        q.QueryKind = kind;
        q.Segment = 9;
        q.IpoStatus = 16;
        q.PaymentMode = 5;
        q.ClientType = 2;
        q.Symbol = t(" ");
        q.IssueName = t("");
        q.SchemeName = t("");
        q.OrderNo = t(order);
        q.ClientCode = t(client);
        q.ResumeNo = t("0");
        q.ResumeTime = t("0");
        q.ExchangeRefNo = t(" ");
        q.ZeroHoldFlag = t("N");
        return q;
    };
    const auto ends = [&](size_t n) {
        return Eventually([&] { return pelk::orders::testing::QueryEnds(host_).size() >= n; });
    };
    const auto planNumbers = [&] {
        std::vector<std::string> out;
        for (const auto& row : bus.Rows("UIMFSYSORBRES")) {
            out.push_back(row.texts[5]);
        }
        return out;
    };

    // The dealer's investment plans over two blocks, in the book's order, then the end 8.
    std::vector<std::string> sip;
    for (const auto& plan : plans) {
        if (plan.kind == pelk::gen::kInvestmentPlan) {
            sip.push_back(plan.planNo);
        }
    }
    // The bounds make sure that the book needs exactly two blocks of up to five plans. With seven
    // plans the blocks hold five and two; five or fewer would leave the second request untested.
    ASSERT_GT(sip.size(), 5u);
    ASSERT_LE(sip.size(), 10u);
    auto q = question(13, "ALL", " ");
    host_.Publish("MFSYSORDBK", &q, sizeof q);
    ASSERT_TRUE(ends(1));
    EXPECT_EQ(pelk::orders::testing::QueryEnds(host_).back(), 8);
    // The second block is asked for with a request of its own, so one question from the window
    // becomes two on the link.
    EXPECT_TRUE(sim_->WaitRequests("IPOQRYRQ", 2, 5000));
    EXPECT_EQ(planNumbers(), sip);

    // One investor's book of each kind: the plan's figures and names as they were generated.
    for (const int32_t kind : {13, 16, 17}) {
        // Clearing also drops the end records, so a count of 1 below means that this question's
        // book has ended.
        bus.Clear();
        q = question(kind, p.id, " ");
        host_.Publish("MFSYSORDBK", &q, sizeof q);
        ASSERT_TRUE(Eventually([&] { return bus.Count("UIQURYEND") == 1; })) << kind;
        const auto rows = bus.Rows("UIMFSYSORBRES");
        // The kind of the question is also the kind of the plan, so one number serves to ask and
        // to find the generated plan.
        const auto plan = std::find_if(plans.begin(), plans.end(), [&](const auto& x) {
            return x.client == p.id && x.kind == kind;
        });
        ASSERT_NE(plan, plans.end());
        ASSERT_EQ(rows.size(), 1u) << kind;
        EXPECT_EQ(rows[0].texts[5], plan->planNo);
        EXPECT_EQ(rows[0].ints[1], plan->side);
        EXPECT_EQ(rows[0].ints[3], plan->instalments);
        // Slot 0 is what is still to be paid: with 12 instalments and 5 made it is 7.
        EXPECT_EQ(rows[0].ints[0], plan->instalments - plan->made);
        EXPECT_EQ(rows[0].texts[2], pelk::sim::FundSchemeCatalogue(7).Name(plan->fromScheme));
        // A plan without a target scheme shows one blank in this slot, not an empty text.
        EXPECT_EQ(rows[0].texts[3], plan->toScheme.empty()
                                        ? " "
                                        : pelk::sim::FundSchemeCatalogue(7).Name(plan->toScheme));
        EXPECT_EQ(rows[0].texts[0], plan->schedule);
    }

    // The server sends the answer twice: the book shows its plan once and ends once.
    ASSERT_EQ(sim_->Command("inject fundbook twice"), "ok");
    bus.Clear();
    q = question(13, p.id, " ");
    host_.Publish("MFSYSORDBK", &q, sizeof q);
    ASSERT_TRUE(Eventually([&] { return bus.Count("UIQURYEND") == 1; }));
    // The first end record satisfies the wait, so the pause gives the repeated answer time to show
    // up before the counts are checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(bus.Count("UIQURYEND"), 1u);
    EXPECT_EQ(bus.Rows("UIMFSYSORBRES").size(), 1u);

    // One plan's detail: the plan alone, then the end of the book.
    const auto transfer = std::find_if(plans.begin(), plans.end(), [&](const auto& x) {
        return x.client == p.id && x.kind == pelk::gen::kTransferPlan;
    });
    bus.Clear();
    rec::SystematicDetailQueryRec detail{2, 0, 0, t(p.id), t(transfer->planNo)};  // "K"
    host_.Publish("MFSYSORDDETQ", &detail, sizeof detail);
    ASSERT_TRUE(Eventually([&] { return bus.Count("UIQURYEND") == 1; }));
    EXPECT_EQ(planNumbers(), std::vector<std::string>{transfer->planNo});
    EXPECT_EQ(pelk::orders::testing::QueryEnds(host_).back(), 8);

    // A cancellation: the line of the message window, then the plan is shown cancelled with
    // nothing left to pay; a second cancellation is refused and gives no line.
    const auto mine = std::find_if(plans.begin(), plans.end(), [&](const auto& x) {
        return x.client == p.id && x.kind == pelk::gen::kInvestmentPlan;
    });
    // The cancellation can succeed just for an active plan, so the generated state is checked
    // first.
    ASSERT_EQ(mine->status, pelk::gen::kPlanActive);
    rec::SystematicCancelRec cancel{15, t(p.id), t(mine->planNo)};
    host_.Publish("MFSYSORDCANQ", &cancel, sizeof cancel);
    ASSERT_TRUE(ui_.WaitFor("UIORDADDRSP", 1));
    // The line is compared character by character, trailing blank included.
    EXPECT_EQ(ui_.Rows("UIORDADDRSP")[0].texts[0],
              "    Pelk : Sysmatic Order Cancellation Executed ");
    bus.Clear();
    q = question(13, p.id, " ");
    host_.Publish("MFSYSORDBK", &q, sizeof q);
    ASSERT_TRUE(Eventually([&] { return bus.Count("UIQURYEND") == 1; }));
    ASSERT_EQ(bus.Rows("UIMFSYSORBRES").size(), 1u);
    // The plan stays in the book after its cancellation: slot 9 shows the new state and slot 0
    // drops to nothing left.
    EXPECT_EQ(bus.Rows("UIMFSYSORBRES")[0].ints[9], pelk::gen::kPlanCancelled);
    EXPECT_EQ(bus.Rows("UIMFSYSORBRES")[0].ints[0], 0);
    // pelksim counts a request once it has answered it, so an answer can come before its count:
    // every request so far is waited for by number (the dealer's book in two blocks, three
    // investor books, the book answered twice, the plan's detail, the cancellation and the book
    // after it).
    const size_t asked = 9;
    ASSERT_TRUE(sim_->WaitRequests("IPOQRYRQ", asked, 60000));
    host_.Publish("MFSYSORDCANQ", &cancel, sizeof cancel);
    ASSERT_TRUE(sim_->WaitRequests("IPOQRYRQ", asked + 1, 60000));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Still the line of the first cancellation; the refused repeat added none.
    EXPECT_EQ(ui_.Count("UIORDADDRSP"), 1u);

    // A block that counts more plans than it holds shows nothing and ends the book.
    ASSERT_EQ(sim_->Command("inject fundbook badcount"), "ok");
    bus.Clear();
    q = question(17, p.id, " ");
    host_.Publish("MFSYSORDBK", &q, sizeof q);
    ASSERT_TRUE(Eventually([&] { return bus.Count("UIQURYEND") == 1; }));
    // Compares the whole list of end codes, so a second end record would fail too. The 8 is the
    // usual end of a plan book, although its block was rejected.
    EXPECT_EQ(pelk::orders::testing::QueryEnds(host_), std::vector<int32_t>{8});
    EXPECT_EQ(bus.Count("UIMFSYSORBRES"), 0u);

    // A plan book of an investor the dealer does not have is refused; the link's end record
    // releases the waiting book.
    bus.Clear();
    q = question(16, "NOBODY", " ");
    host_.Publish("MFSYSORDBK", &q, sizeof q);
    ASSERT_TRUE(Eventually([&] { return bus.Count("UIQURYEND") == 1; }));
    // Here the code is 19 and not 8, which tells the link's end record from the end of a plan
    // book.
    EXPECT_EQ(pelk::orders::testing::QueryEnds(host_), std::vector<int32_t>{19});
    EXPECT_EQ(bus.Count("UIMFSYSORBRES"), 0u);

    // The history of an order placed earlier in the day, long enough for two blocks: every
    // event in order, with the amount and who caused it, and no end record.
    const auto earlier = pelk::gen::BuildDayFundOrders(o);
    const int32_t today = pelk::gen::SessionDate(pelk::gen::Options{});
    std::vector<pelk::gen::FundOrderEvent> events;
    std::string orderNo;
    // Takes the first order with more than four events and stops there. If there is none, events
    // holds the last order's history and the assertion after the loop stops the test.
    for (const auto& d : earlier) {
        events = pelk::gen::BuildFundOrderHistory(
            {d.orderId, d.client, d.amount1e4, d.units1e4, today, d.time, false}, o.seed);
        orderNo = d.orderId;
        if (events.size() > 4) {
            break;
        }
    }
    ASSERT_GT(events.size(), 4u);
    bus.Clear();
    // pelksim counts a request once its handler has answered it: the cancellation and the two
    // plan books above are all counted before the history's two blocks are.
    const size_t before = asked + 3;
    ASSERT_TRUE(sim_->WaitRequests("IPOQRYRQ", before, 60000));
    q = question(18, "ALL", orderNo);
    host_.Publish("UIIPOQRYRQ", &q, sizeof q);
    // A history has no end record, so the wait is for the exact number of events worked out above.
    ASSERT_TRUE(Eventually([&] { return bus.Count("UIMFORDHISP") == events.size(); }));
    // Two more requests for two blocks. The count is awaited and not read at once, because it
    // rises after the answer has gone out.
    EXPECT_TRUE(Eventually([&] { return sim_->RequestCount("IPOQRYRQ") == before + 2; }))
        << sim_->RequestCount("IPOQRYRQ");
    const auto rows = bus.Rows("UIMFORDHISP");
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(rows[i].ints[0], events[i].event) << i;
        // The exchange's reference is the order number with an X in front.
        EXPECT_EQ(rows[i].texts[0], "X" + orderNo) << i;
        EXPECT_EQ(rows[i].texts[1], events[i].user) << i;
        EXPECT_EQ(rows[i].texts[2], std::to_string(events[i].time)) << i;
        EXPECT_EQ(rows[i].texts[4], std::to_string(events[i].amount1e4)) << i;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(bus.Count("UIQURYEND"), 0u);
}

// An order's book row, history and detail follow the exchange's notices through a modification
// and a cancellation; each notice names what it answers and carries that event's own time.
TEST_F(FundsEndToEnd, TheBookFollowsAnOrdersNoticesThroughAModificationAndACancellation) {
    ASSERT_TRUE(host_.Start("FundBooks", "InitialiseOBHQuery"));
    auto& bus = host_.bus();
    bus.Record("UIQURYEND");
    bus.RecordRows("UIPOQRYRP", 8, 26);
    bus.RecordRows("UIMFORDHISP", 3, 7);
    bus.RecordRows("UIORDDETLEG", 2, 5);
    const auto& p = profiles_[0];
    Texts t;
    // Asks one question and waits for its answer. The bus is cleared first; otherwise rows of the
    // question before would satisfy the wait for a history or a detail.
    const auto ask = [&](int32_t kind, const std::string& order) {
        bus.Clear();
        const size_t ends = pelk::orders::testing::QueryEnds(host_).size();
        rec::FundQueryRec q{};
        q.QueryKind = kind;
        q.Segment = 9;
        q.IpoStatus = 16;
        q.PaymentMode = 5;
        q.ClientType = 2;
        q.Exchange = 5;
        q.DeliveryMode = 2;
        q.OrderNo = t(order);
        q.ClientCode = t(p.id);
        q.ResumeNo = t("0");
        q.ResumeTime = t("0");
        host_.Publish("UIIPOQRYRQ", &q, sizeof q);
        // A book ends with its end record; a history or a detail comes without one.
        const char* last = kind == 1 ? "" : kind == 18 ? "UIMFORDHISP" : "UIORDDETLEG";
        // For kind 1 the wait is for a new end record, so the whole book is there. For the others
        // it ends at the first row, and more rows may still be on their way.
        return Eventually([&] {
            return kind == 1 ? pelk::orders::testing::QueryEnds(host_).size() > ends
                             : bus.Count(last) > 0;
        });
    };
    // The order's book row: status word, amount in currency units, exchange reference.
    struct Row {
        // Stays at -1 when the book has no row for the order, so a missing order fails the status
        // check.
        int32_t status = -1;
        std::string amount, exchangeRef;
    };
    // Picks the order's row by its number at index 6, then takes the amount from index 3 and the
    // exchange reference from index (128 - 32) / 4 = 24.
    const auto row = [&](const std::string& order) {
        Row r;
        for (const auto& b : bus.Rows("UIPOQRYRP")) {
            if (b.texts[(56 - 32) / 4] == order) {
                r = {b.ints[2], b.texts[(44 - 32) / 4], b.texts[(128 - 32) / 4]};
            }
        }
        return r;
    };
    const auto events = [&] {
        // ask returns at the first row of a history, so the remaining events get time to arrive
        // before they are collected.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<int32_t> out;
        for (const auto& h : bus.Rows("UIMFORDHISP")) {
            out.push_back(h.ints[0]);
        }
        return out;
    };
    constexpr int32_t kExchangeAccepted = 13;

    const R purchase = Order(t, p, 0, "5000");
    host_.Publish("MFCKREQ", &purchase, sizeof purchase);
    ASSERT_TRUE(ui_.WaitFor("UIMFRESMSG", 2));
    const auto placed = ui_.Rows("UIMFRESMSG");
    const std::string orderNo = placed[0].texts[7];
    EXPECT_EQ(placed[1].texts[0], "Accepted");
    EXPECT_EQ(placed[1].texts[6], "X" + orderNo);
    ASSERT_TRUE(ask(1, " "));
    EXPECT_EQ(row(orderNo).status, kExchangeAccepted);
    EXPECT_EQ(row(orderNo).exchangeRef, "X" + orderNo);

    // A new amount: accepted again, and offered for a further change.
    R modify{};
    modify.Exchange = 1;
    // Side 4 changes an existing order. As with a cancellation, SchemeName holds the order number,
    // but the record takes the MFCKREQ path of a new order.
    modify.TxnType = 4;
    modify.PaymentMode = 1;
    modify.ClientId = t(p.id);
    modify.SchemeName = t(orderNo);
    modify.Amount = t("6000");
    modify.Units = t("0");
    host_.Publish("MFCKREQ", &modify, sizeof modify);
    // Two rows from the purchase and two from the modification, so indexes 2 and 3 belong to the
    // latter.
    ASSERT_TRUE(ui_.WaitFor("UIMFRESMSG", 4));
    const auto modified = ui_.Rows("UIMFRESMSG");
    EXPECT_EQ(modified[2].texts[0], "Modification Requested");
    EXPECT_EQ(modified[3].texts[0], "Modification Accepted");
    // The times are compared as numbers, because as texts 9 would come after 10. The new time must
    // be strictly later, so a notice repeating the order's time fails.
    EXPECT_GT(std::stoll(modified[3].texts[2]), std::stoll(placed[1].texts[2]))
        << "the modification's notice carries the time of the order's";
    ASSERT_TRUE(ask(1, " "));
    EXPECT_EQ(row(orderNo).status, kExchangeAccepted);
    EXPECT_EQ(row(orderNo).amount, "6000");
    ASSERT_TRUE(ask(18, orderNo));
    // Request and acceptance take turns: 0 for the order, 1 for the modification, and 15 after
    // each for the exchange's acceptance. The cancellation later adds 5 and 6 at the end and
    // leaves the earlier events as they were.
    EXPECT_EQ(events(), (std::vector<int32_t>{0, 15, 1, 15}));
    ASSERT_TRUE(ask(0, orderNo));
    // The detail has its own numbering of states: 6 here is the state the book's row gives as 13.
    EXPECT_EQ(bus.Rows("UIORDDETLEG")[0].ints[0], 6);  // "Exchange Accepted"

    // The cancellation: its own text and time.
    R cancel{};
    cancel.Exchange = 1;
    cancel.TxnType = 16;
    cancel.ClientId = t(p.id);
    cancel.SchemeName = t(orderNo);
    cancel.Units = t("0");
    cancel.Amount = t("6000");
    host_.Publish("IPMFORMQ", &cancel, sizeof cancel);
    ASSERT_TRUE(ui_.WaitFor("UIMFRESMSG", 6));
    const auto cancelled = ui_.Rows("UIMFRESMSG");
    EXPECT_EQ(cancelled[4].texts[0], "Cancel Requested");
    EXPECT_EQ(cancelled[5].texts[0], "Cancel Accepted");
    // Compared with the modification's notice, so the three notices have rising times.
    EXPECT_GT(std::stoll(cancelled[5].texts[2]), std::stoll(modified[3].texts[2]));
    ASSERT_TRUE(ask(1, " "));
    // 3 is the cancelled state; the order stays in the book as a row.
    EXPECT_EQ(row(orderNo).status, 3);
    ASSERT_TRUE(ask(18, orderNo));
    EXPECT_EQ(events(), (std::vector<int32_t>{0, 15, 1, 15, 5, 6}));
}

}  // namespace
