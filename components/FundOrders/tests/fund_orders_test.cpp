// FundOrders on the bus: the windows' records become requests on "PELKRETQ", the replies become
// the windows' records and lines; bad input reads nothing and sends nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/common/lookups.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/client_window.h"
#include "pelk/funds/fund_messages.h"
#include "pelk/funds/testing/ui_sink.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/msgbox.h"
#include "pelk/records/funds.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/testsupport/temp_root.h"

namespace {

namespace pf = pelk::funds;
namespace rec = pelk::records;
using Bytes = std::vector<uint8_t>;
using R = rec::FundOrderEntryRec;

// Records carry raw text pointers, so the buffers behind them are held here. An instance must stay
// alive until the last publish of a record filled from it.
class Texts {
public:
    char16_t* operator()(std::string_view t) {
        held_.emplace_back(t);
        return held_.back().get();
    }

private:
    std::vector<platform::Bstr> held_;
};

// One recorded request taken apart: a 4-byte length, an 8-byte code, a 12-byte client and the body
// from byte 24. The length word does not count itself, so a whole message has published equal to
// declared + 4.
struct Sent {
    std::string code;
    std::string client;
    Bytes body;
    size_t declared = 0;
    size_t published = 0;
};

class FundOrdersTest : public ::testing::Test {
protected:
    // The recorder is set before the module starts, so that a request sent from the first moment
    // on is seen.
    void SetUp() override {
        bus_.Record("PELKRETQ");
        const uint32_t module = platform::LoadLibrary("FundOrders");
        ASSERT_NE(module, 0u);
        auto* start = platform::BindProc<int32_t()>(module, "InitialiseFundOrders");
        ASSERT_NE(start, nullptr);
        start();
        settings_.Bind();
    }
    // Balances SetUp, so that the next test starts from a module that is not initialised. It runs
    // before the fixture's members are destroyed, so the bus and the sinks still exist while the
    // module shuts down.
    void TearDown() override {
        const uint32_t module = platform::LoadLibrary("FundOrders");
        platform::BindProc<int32_t()>(module, "UnInitialiseFundOrders")();
    }

    // Takes apart all messages recorded so far, not just the new ones. Tests therefore compare
    // with an earlier size or use absolute positions, counting from the start of the test. Each
    // message must hold at least the 24 bytes before the body.
    std::vector<Sent> Requests() const {
        std::vector<Sent> out;
        for (const Bytes& b : bus_.Received("PELKRETQ")) {
            Sent s;
            uint32_t length = 0;
            // Copied instead of read through a cast pointer, because the byte buffer promises no
            // alignment or type for a 32-bit read.
            std::memcpy(&length, b.data(), 4);
            s.declared = length;
            s.published = b.size();
            // A code that fills all 8 bytes has no terminator, so the search for its end is
            // bounded by the field; the client below is bounded by 12 in the same way.
            s.code = std::string(reinterpret_cast<const char*>(b.data() + 4),
                                 strnlen(reinterpret_cast<const char*>(b.data() + 4), 8));
            s.client = std::string(reinterpret_cast<const char*>(b.data() + 12),
                                   strnlen(reinterpret_cast<const char*>(b.data() + 12), 12));
            // The body ends where the length word says, but not beyond the bytes that really came.
            // A 51-byte body has a length of 71 in a message of 75 bytes, so the range is 24 to
            // 75.
            s.body.assign(b.begin() + 24, b.begin() + 4 + std::min<size_t>(length, b.size() - 4));
            out.push_back(std::move(s));
        }
        return out;
    }
    // Publishes an answer as the module receives it: a 4-byte result code, then the packed body.
    // With an empty body the message is just those four bytes; a result code other than 0 stands
    // for a refusal.
    void Reply(const char* code, const Bytes& body, int32_t rc = 0) {
        Bytes data(reinterpret_cast<const uint8_t*>(&rc),
                   reinterpret_cast<const uint8_t*>(&rc) + 4);
        data.insert(data.end(), body.begin(), body.end());
        bus_.Publish(code, data.data(), static_cast<int32_t>(data.size()));
    }
    template <typename M>
    static Bytes Packed(const M& m) {
        // Pack writes into a buffer of fixed size and returns the length used, to which the buffer
        // is then cut. A negative return is raised to 0 first, since as a size_t it would ask for
        // an enormous vector.
        Bytes out(8192);
        out.resize(static_cast<size_t>(std::max(m.Pack(out), 0)));
        return out;
    }
    // A purchase of the fund window: the texts it fills, every other one empty.
    R Purchase(Texts& t, const char* client = "INV0001") {
        // Value-initialised, so a number not set below is zero and a text not set below is a null
        // pointer. A test that needs more fields sets them on the returned record.
        R r{};
        r.Exchange = 1;
        r.TxnType = 0;
        r.DividendOrBidType = 4;
        r.PaymentMode = 1;
        r.TransactDate = 20240115;
        r.TransactTime = 101500;
        r.ClientId = t(client);
        r.ClientName = t("Asha Rao");
        r.UniqueSymbol = t("S00001");
        r.SchemeName = t("Orbit Equity Fund 0001");
        // The fraction is there on purpose: it shows whether the amount is cut to whole units
        // before or after it is scaled by 10000.
        r.Amount = t("5000.75");
        r.Folio = t("F0001");
        r.DescriptionFlag = t("Y");
        r.NomineeFlag = t("N");
        r.Category = t("M");
        r.AllUnitsFlag = t("N");
        return r;
    }

    // Members are destroyed in reverse order and after TearDown, so the root folder, declared
    // first, outlives the window, the bus, the sink and the lookups.
    pelk::testing::TempRoot root_;
    pelk::common::testing::ClientWindow window_;
    pelk::common::testing::BusRecorder bus_;
    pf::testing::UiSink ui_;
    pelk::common::SettingLookups settings_;
};

// Follows an order through both steps: the window's record leaves as a check (MFCKREQ), and the
// accepted answer to that check releases the order itself (MFORDQ) with the same body and client.
TEST_F(FundOrdersTest, ACheckBecomesOneOrderWithItsBodyAndClient) {
    Texts t;
    const R r = Purchase(t);
    bus_.Publish("MFCKREQ", &r, sizeof r);
    auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "MFCKREQ");
    EXPECT_EQ(sent[0].client, "INV0001");
    // The 20 is the 8-byte code plus the 12-byte client; the length word's own 4 bytes are added
    // in the next expectation.
    EXPECT_EQ(sent[0].declared, 20 + sent[0].body.size());
    EXPECT_EQ(sent[0].published, sent[0].declared + 4);
    pf::TOrderAddReq m;
    int at = 0;
    // Unpacking must use up the body exactly, so a field too many or too few in the packed message
    // fails here before the single values are compared.
    ASSERT_EQ(m.UnpackInPlace(sent[0].body, &at), static_cast<int>(sent[0].body.size()));
    EXPECT_EQ(m.m_AddnlInfoAvalorMFInfoAvail, 'G');  // whatever the record's category
    EXPECT_EQ(m.GetCurrency(), "INR");
    EXPECT_EQ(m.GetCIFCode(), "MF");
    // 5000.75 becomes 5000 and then 5000 * 10000 = 50000000; scaling first would have given
    // 50007500.
    EXPECT_EQ(m.m_Amount, 50000000);  // the fraction is dropped before the scaling
    EXPECT_EQ(m.m_SchemeName.GetValue(), "Orbit Equity Fund 0001");
    EXPECT_EQ(m.m_ExtraText.GetValue(), "  ");
    EXPECT_EQ(m.m_MFAddInfo.GetMFBankName(), "  ");
    EXPECT_EQ(m.m_NomineFlag, 'N');

    // An investor query of another client in between does not change the order's client.
    Texts q;
    rec::InvestorDetailQueryRec query{q("INV0002"), q("INV0002"), q(" "), q(" "), q("MF")};
    bus_.Publish("DTLQRYRQ", &query, sizeof query);
    // Of the three answers just the middle one sends an order. The refusal leaves the kept check
    // in place, the first acceptance uses it up, and the last finds none.
    Reply("MFCKRSP", {}, 5);  // refused: nothing
    Reply("MFCKRSP", {});
    Reply("MFCKRSP", {});  // a second answer sends nothing more
    sent = Requests();
    // The three are the check, the investor query and the order, which is why the order is at
    // position 2.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].code, "MFORDQ");
    EXPECT_EQ(sent[2].client, "INV0001");
    EXPECT_EQ(sent[2].body, sent[0].body);
}

// The module must be able to stop and start again within one process. The record published while
// it is stopped is lost, not queued, so the count after the restart is 1 and not 2.
TEST_F(FundOrdersTest, AfterUnInitialiseNothingReachesItUntilInitialisedAgain) {
    const uint32_t module = platform::LoadLibrary("FundOrders");
    platform::BindProc<int32_t()>(module, "UnInitialiseFundOrders")();
    Texts t;
    const R r = Purchase(t);
    bus_.Publish("MFCKREQ", &r, sizeof r);
    EXPECT_TRUE(Requests().empty());
    platform::BindProc<int32_t()>(module, "InitialiseFundOrders")();
    bus_.Publish("MFCKREQ", &r, sizeof r);
    EXPECT_EQ(Requests().size(), 1u);
}

// Error 628 is the one answer that asks the user instead of writing a line. Yes sends the kept
// check as an order, No sends nothing.
TEST_F(FundOrdersTest, ALateSubmissionIsAskedOnceAndOnlyYesSends) {
    pelk::testing::RecordingMessageBoxHook boxes;
    Texts t;
    const R r = Purchase(t);
    pf::TMFErrorCode late;
    late.SetErrorCode(628);
    // Each pass sends a check of its own, so the loop leaves five requests: check, then check and
    // order, then check and order. The Yes after a No also shows that a declined check does not
    // block the next one.
    for (const int answer : {platform::IDNO, platform::IDYES, platform::IDYES}) {
        bus_.Publish("MFCKREQ", &r, sizeof r);
        const size_t before = Requests().size();
        Reply("MFORDERP", Packed(late));
        // The question is pending and not yet answered here, so the reply handler has returned
        // without waiting for the user.
        ASSERT_EQ(boxes.pendingQuestions(), 1u);
        EXPECT_EQ(Requests().size(), before);  // nothing leaves before the answer
        boxes.answer(answer);
        EXPECT_EQ(Requests().size(), before + (answer == platform::IDYES ? 1 : 0));
    }
    // Yes twice for one check: the second finds no check kept.
    Reply("MFORDERP", Packed(late));
    boxes.answer(platform::IDYES);
    const auto sent = Requests();
    // Still five after the extra Yes: the order at position 4 had already used up the check at
    // position 3.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[3].code, "MFCKREQ");
    EXPECT_EQ(sent[4].code, "MFORDQ");
    const auto shown = boxes.boxes();
    // Three questions from the loop and one from the repeated reply; the question is asked even
    // when no check is left to send.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "TOO LATE FOR TODAY'S SUBMISSION!! CONTINUE ANYWAY?");
    EXPECT_EQ(shown[0].caption, "Pelk WorkStation");
    EXPECT_EQ(shown[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
    // A late answer goes to the message box alone and must not show up as an error line too.
    EXPECT_EQ(ui_.Count("UIORDADDRSP"), 0u);
}

// With no hook installed nobody can answer the question, and that must count as a No: the single
// request is the check.
TEST_F(FundOrdersTest, WithoutAHookALateOrderIsNotSent) {
    Texts t;
    const R r = Purchase(t);
    bus_.Publish("MFCKREQ", &r, sizeof r);
    pf::TMFErrorCode late;
    late.SetErrorCode(628);
    Reply("MFORDERP", Packed(late));
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(FundOrdersTest, ErrorAnswersBecomeLinesWithTheirParameters) {
    pf::TMFErrorCode e;
    e.SetErrorCode(701);
    // The remarks mix both separators, an empty part and a part that is too long, so that one line
    // covers all the splitting rules.
    e.SetRejectRemarks("S00001,5000:F0001,,TOOLONGPARAMETER");
    Reply("MFORDERP", Packed(e));
    // The remarks stay set in the message, yet with code 0 the line below is expected to carry
    // neither an error text nor parameters.
    e.SetErrorCode(0);
    Reply("MFORDERP", Packed(e));
    const auto lines = ui_.Rows("UIORDADDRSP");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].ints[0], 4);
    // Comma and colon both separate, the empty part between the two commas leaves no gap, and
    // TOOLONGPARAMETER is cut to its first nine characters.
    EXPECT_EQ(lines[0].texts[0],
              "    Pelk : " + settings_.GetErrorCode(701) + " S00001 5000 F0001 TOOLONGPA");
    EXPECT_EQ(lines[1].texts[0], "    Pelk :  ");
}

// Both roads carry the payment record the mode names, with the order's payment amount: the
// online transfer's bank and ids, or the cheque's bank, branch, number and date.
TEST_F(FundOrdersTest, BothRoadsCarryThePaymentRecordOfTheMode) {
    for (const bool ipo : {false, true}) {
        for (const int32_t mode : {0, 2}) {
            // Names the road and the mode in a failure, since four combinations run through the
            // same expectations.
            SCOPED_TRACE(std::string(ipo ? "ipo " : "fund ") + std::to_string(mode));
            // Earlier passes have left their requests in the recorder, so a pass is measured by
            // growth and reads the last message.
            const size_t before = Requests().size();
            Texts t;
            R r = Purchase(t);
            r.PaymentMode = mode;
            // Both amounts and the details of both ways of paying are filled in each pass, so the
            // mode alone decides which payment record is used.
            r.PaymentAmount = t("4000");
            r.ChequeAmount = t("4000");
            r.TransferBankId = t("BANK1");
            r.BankTransactionId = t("TXN1");
            r.PayeeId = t("PAYEE1");
            r.DraweeBank = t("Drawee Bank");
            // Leading zeros must survive, so the number has to travel as text.
            r.ChequeNo = t("000123");
            r.InstrumentDate = 20240110;
            if (ipo) {
                r.SwitchToSymbol = t("IPOCO");
                r.DividendOrBidType = 1;
                r.BidQuantities = t("100;");
                r.BidPrices = t("95;");
                r.BidCount = 1;
            }
            bus_.Publish(ipo ? "IPOORDENQ" : "MFCKREQ", &r, sizeof r);
            const auto sent = Requests();
            ASSERT_EQ(sent.size(), before + 1);
            const Bytes& body = sent.back().body;
            // Generic, because the fund and the IPO message are different types that share the
            // names of their payment records. The amount of the record not chosen must stay 0; the
            // chosen one holds 4000 * 10000 = 40000000.
            const auto check = [&](const auto& m) {
                if (mode == 0) {
                    EXPECT_EQ(m.m_OnlineBankTransfer.GetBankID(), "BANK1");
                    EXPECT_EQ(m.m_OnlineBankTransfer.GetPayeeID(), "PAYEE1");
                    EXPECT_EQ(m.m_OnlineBankTransfer.m_Amount, 40000000);
                    EXPECT_EQ(m.m_BankInstrumentTransfer.m_Amount, 0);
                } else {
                    EXPECT_EQ(m.m_BankInstrumentTransfer.GetBankName(), "Drawee Bank");
                    EXPECT_EQ(m.m_BankInstrumentTransfer.GetChequeorDDNo(), "000123");
                    EXPECT_EQ(m.m_BankInstrumentTransfer.m_CheckOrDDdate, 20240110);
                    EXPECT_EQ(m.m_BankInstrumentTransfer.m_Amount, 40000000);
                    EXPECT_EQ(m.m_OnlineBankTransfer.m_Amount, 0);
                }
            };
            int at = 0;
            if (ipo) {
                pf::TIPOOrderAddReq m;
                ASSERT_EQ(m.Unpack(body, &at), static_cast<int>(body.size()));
                check(m);
            } else {
                pf::TOrderAddReq m;
                ASSERT_EQ(m.UnpackInPlace(body, &at), static_cast<int>(body.size()));
                check(m);
            }
        }
    }
}

// Three records are published and one request is expected: the first is valid, the second has a
// price that is too large, and the third has a client id that is too long.
TEST_F(FundOrdersTest, IpoBidsFollowBothListsAndTheCount) {
    Texts t;
    R r{};
    r.TxnType = 0;
    r.PaymentMode = 1;
    r.DividendOrBidType = 1;
    // The blanks on both sides must be gone in the request header as well as in the message.
    r.ClientId = t("  INV0003 ");
    r.SwitchToSymbol = t("IPOCO");
    // Three quantities and a count of 3 meet just two prices, so two bids are formed: a bid needs
    // an entry in both lists.
    r.BidQuantities = t("100|200|300;");
    r.BidPrices = t("95.50|96;");
    r.BidCount = 3;
    r.Amount = t("5000");
    r.PaymentAmount = t("4000");
    r.Category = t("D");
    r.DpId = t("IN300003");
    r.AppNoPrefix = t("AB");
    r.AppNo = t("12345");
    bus_.Publish("IPOORDENQ", &r, sizeof r);
    // The largest signed 32-bit value is 2147483647, so 214748 would still fit once scaled. One
    // bad price refuses the whole order, including its valid first bid.
    r.BidPrices = t("95|214749;");  // 2147490000 does not fit 32 bits
    bus_.Publish("IPOORDENQ", &r, sizeof r);
    r.BidPrices = t("95;");
    // Thirteen characters, one more than the 12-byte client field holds; the order is refused, not
    // sent with a shortened id.
    r.ClientId = t("INV000000003X");
    bus_.Publish("IPOORDENQ", &r, sizeof r);
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].code, "IPOORDQ");
    EXPECT_EQ(sent[0].client, "INV0003");
    pf::TIPOOrderAddReq m;
    int at = 0;
    ASSERT_EQ(m.Unpack(sent[0].body, &at), static_cast<int>(sent[0].body.size()));
    ASSERT_EQ(m.m_NoOfOrderLegs, 2);
    EXPECT_EQ(m.GetLeg(0)->m_BidQuantity, 100);
    // 95.50 becomes 95 and then 950000, the same cut before scaling as for a fund amount.
    EXPECT_EQ(m.GetLeg(0)->m_BidPrice, 950000);
    EXPECT_EQ(m.GetLeg(1)->m_BidPrice, 960000);
    // 4000 * 10000, so the value comes from PaymentAmount and not from the 5000 in Amount.
    EXPECT_EQ(m.m_Amount, 40000000);  // paid from the investment account
    EXPECT_EQ(m.GetClientID(), "INV0003");
    EXPECT_EQ(m.m_DepInfo.GetDPID(), "IN300003");
    EXPECT_EQ(m.GetAppNoPrefix(), "AB");
    EXPECT_EQ(m.m_AppNo, 12345);
    EXPECT_EQ(m.GetCIFCode(), "IPO");
}

// Builds one page of an investor's details. An end flag of 'N' announces a further page and 'Y'
// closes the query; without lists the page carries just the investor's own fields.
pf::TInvestorDetailResp Page(char end, bool withLists) {
    pf::TInvestorDetailResp p;
    p.SetUserCode("INV0004");
    p.SetInvFirstName("Ravi");
    p.SetInvDateOfBirth(19800101);
    p.SetEndOfFlag(end);
    // The depository and bank ids last used are what the request for the following page must
    // repeat.
    p.SetLastUsedDpNo("IN300009");
    p.SetLastUsedBankId("BANK9");
    if (withLists) {
        pf::TInvJointDetail j;
        j.SetJointApplicantName("Meena Rao");
        p.AddInvJointDetail(j);
        // The count is a field of its own and must be set to match the number of entries added,
        // here and for the two lists below.
        p.SetInvJointDetailCount(1);
        pf::TDPInformation dp;
        dp.SetDpNo("IN300009");
        // Trailing blanks here and an all-blank second holder below: the rows are expected to show
        // the trimmed name and a single blank.
        dp.SetInvPrimAccHoldName("Ravi Rao   ");
        dp.SetInvSecAccHoldName("    ");
        p.AddDPInformation(dp);
        p.SetInvDpInfoCount(1);
        pf::TInvBankDetails bank;
        bank.SetInvBankID("BANK9");
        p.AddInvBankDetails(bank);
        p.SetInvBankDetailsCount(1);
        pf::TInvNomineDtls n;
        n.SetNomineName("Kavya");
        p.SetNomineeDetails(n);
        p.SetNomiAvilFlag('Y');
    }
    return p;
}

// An 'N' page makes the module ask for the next page by itself, and the end record comes once,
// after the last page.
TEST_F(FundOrdersTest, ATwoPageQueryGivesTheRecordsInOrderThenOneEnd) {
    Texts q;
    rec::InvestorDetailQueryRec query{q("INV0004"), q("INV0004"), q(" "), q(" "), q("MF")};
    bus_.Publish("DTLQRYRQ", &query, sizeof query);
    Reply("DTLQRYRP", Packed(Page('N', true)));
    Reply("DTLQRYRP", Packed(Page('Y', false)));
    const auto sent = Requests();
    ASSERT_EQ(sent.size(), 2u);
    pf::TInvestorDetailReq first;
    pf::TInvestorDetailReq next;
    int at = 0;
    // Both requests unpack to a fixed 51 bytes, whether or not they carry the ids that continue
    // the query.
    ASSERT_EQ(first.Unpack(sent[0].body, &at), 51);
    at = 0;
    ASSERT_EQ(next.Unpack(sent[1].body, &at), 51);
    EXPECT_EQ(first.m_MFIPOFlag, 'M');
    EXPECT_EQ(next.GetUserCode(), "INV0004");
    EXPECT_EQ(next.GetDpNo(), "IN300009");
    EXPECT_EQ(next.GetBankId(), "BANK9");
    EXPECT_EQ(next.m_MFIPOFlag, 'M');

    std::vector<std::string> topics;
    for (const auto& row : ui_.Rows()) {
        topics.push_back(row.topic);
    }
    // The first five rows come from the page with lists, the investor's own row being the last of
    // them; the second page adds one more investor row and the end.
    EXPECT_EQ(topics,
              (std::vector<std::string>{"UINONMINIP", "UIMFINVDTLRP", "UIDTLQRYDPRP",
                                        "UIDTLQRYBNRP", "UIDTLQRYRP", "UIDTLQRYRP", "UIQURYEND"}));
    const auto nominee = ui_.Rows("UINONMINIP")[0];
    EXPECT_EQ(nominee.ints[1], 0);
    EXPECT_EQ(nominee.texts[0], "Kavya");
    EXPECT_EQ(nominee.texts[11], " ");  // a nominee without guardian: blank guardian texts
    const auto dp = ui_.Rows("UIDTLQRYDPRP")[0];
    EXPECT_EQ(dp.texts[4], "Ravi Rao");
    EXPECT_EQ(dp.texts[5], " ");
    const auto investor = ui_.Rows("UIDTLQRYRP")[0];
    EXPECT_EQ(investor.ints[0], 19800101);
    EXPECT_EQ(investor.texts[0], "INV0004");
    EXPECT_EQ(investor.texts[1], "Ravi");
    // The end record is the seventh row, hence the seven notifications awaited below.
    EXPECT_EQ(ui_.Rows("UIQURYEND")[0].ints[0], 99);
    // Every record was followed by NOTIFY.
    EXPECT_TRUE(window_.WaitFor(7));
}

// The same query with "IPO" as its last text sends 'I' instead of 'M' and moves the rows to other
// topics.
TEST_F(FundOrdersTest, IpoKindUsesItsTopicsAndABadPageEndsTheQuery) {
    Texts q;
    rec::InvestorDetailQueryRec query{q("INV0004"), q("INV0004"), q(" "), q(" "), q("IPO")};
    bus_.Publish("DTLQRYRQ", &query, sizeof query);
    Reply("DTLQRYRP", Packed(Page('Y', true)));
    Bytes bad = Packed(Page('Y', true));
    // The changed length no longer fits the content, so the page cannot be unpacked.
    bad.resize(1100);
    Reply("DTLQRYRP", bad);
    std::vector<std::string> topics;
    for (const auto& row : ui_.Rows()) {
        topics.push_back(row.topic);
    }
    // The first UIQURYEND belongs to the complete page and the second to the bad one, which adds
    // no other row: a window waiting for the query is released either way.
    EXPECT_EQ(topics,
              (std::vector<std::string>{"UINONMINIP", "IPOINVDTLRP", "UIIPODTLRP", "IPODTLQRYBNRP",
                                        "UIIPODTYRP", "UIQURYEND", "UIQURYEND"}));
    pf::TInvestorDetailReq first;
    int at = 0;
    ASSERT_EQ(first.Unpack(Requests()[0].body, &at), 51);
    EXPECT_EQ(first.m_MFIPOFlag, 'I');
}

// One answer object is changed step by step and sent again, so a value set earlier stays in force
// until it is set anew. The same holds for the notices further down.
TEST_F(FundOrdersTest, FundAndIpoAnswersBecomeRecordsAndLines) {
    pf::TOrderAddResp m;
    m.SetResponseCode(0);
    m.SetCIFCode("MF");
    m.SetSide(16);
    m.SetOrderID("MF000001");
    m.SetIpoMfUniqueSymbol("1234");
    m.SetClientID("INV0001");
    m.SetAmount(50000000);
    m.SetUnits(120000);
    m.SetExDestination(1);
    m.SetStatus(0);
    m.SetLastTransactDate(20240115);
    m.SetLastTransactTime(101500);
    Reply("MFORDP", Packed(m));
    // A response code other than 0 adds an error line to the usual fund row and code row; the
    // accepted answer before it adds none.
    m.SetResponseCode(680);
    m.SetSide(0);
    Reply("MFORDP", Packed(m));
    auto fund = ui_.Rows("UIMFRESMSG");
    ASSERT_EQ(fund.size(), 2u);
    // The symbol travels as text in the answer and arrives in the window's record as a number.
    EXPECT_EQ(fund[0].ints[0], 1234);
    EXPECT_EQ(fund[0].texts,
              (std::vector<std::string>{"Cancel Requested", " ", "101500", " ", "50000000",
                                        "120000", " ", "MF000001", "INV0001", " ", "Pelk"}));
    EXPECT_EQ(fund[1].texts[1], "Purchase");
    EXPECT_EQ(fund[1].texts[9], " ");
    const auto lines = ui_.Rows("UIORDADDRSP");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].texts[0], "    Pelk : " + settings_.GetErrorCode(680));
    const auto codes = ui_.Rows("UIRESPCODE");
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(codes[0].ints, (std::vector<int32_t>{0, 20240115, 16, 0, 0}));
    EXPECT_EQ(codes[0].texts[0], "MF");
    EXPECT_EQ(codes[0].texts[3], "0");
    EXPECT_EQ(codes[0].texts[4], "<null>");

    // IPO answers: a line for side 0 only.
    ui_.Clear();
    m.SetResponseCode(0);
    m.SetCIFCode("IPO");
    // With no application number and no order id the line falls back to its short form, which
    // names nothing but the status.
    m.SetAppNo(0);
    m.SetOrderID("");
    m.SetSide(0);
    Reply("IPOORDP", Packed(m));
    m.SetAppNoPrefix("AB");
    m.SetAppNo(12345);
    m.SetStatus(6);
    m.SetAmount(1234567);
    pf::TRespLegRecord leg;
    // The exchange's number is taken from the order leg and appears in the long line as EX77.
    leg.SetExchangeRefNo("EX77");
    m.AddLeg(leg);
    m.SetNoOfOrderLegs(1);
    m.SetOrderID("IP000001");
    Reply("IPOORDP", Packed(m));
    m.SetSide(8);
    Reply("IPOORDP", Packed(m));
    const auto ipoLines = ui_.Rows("UIORDADDRSP");
    ASSERT_EQ(ipoLines.size(), 2u);
    EXPECT_EQ(ipoLines[0].texts[0], "    Pelk : Order  Status : Requested");
    EXPECT_EQ(ipoLines[1].texts[0],
              "    Pelk : IPO Order MOdification for 1234.00,Requested - BSE,ExchOrderNo - "
              "EX77,& PELKOrderNo - IP000001, for Client ID : INV0001");
    // Three answers give three code rows but two lines, because the answer with side 8 has none.
    EXPECT_EQ(ui_.Count("UIRESPCODE"), 3u);
    EXPECT_EQ(ui_.Rows("UIRESPCODE")[2].ints[2], 8);

    pf::TMfNotifyResp note;
    note.SetStatus(1);
    note.SetSide(1);
    note.SetOrderID("MF000001");
    note.SetExchangeOrderNo("EXMF1");
    note.SetValue1(77);
    Reply("MFORADNO", Packed(note));
    // The sink was cleared before the IPO answers and those write no fund row, so the notice's row
    // is the single one here.
    fund = ui_.Rows("UIMFRESMSG");
    ASSERT_EQ(fund.size(), 1u);
    EXPECT_EQ(fund[0].texts[0], "Accepted");
    EXPECT_EQ(fund[0].texts[1], "Purchase Addition");
    EXPECT_EQ(fund[0].texts[3], "77");
    EXPECT_EQ(fund[0].texts[6], "EXMF1");
    // The last text tells the two sources apart: "Pelk" for an answer to an order, "Exch" for a
    // notice.
    EXPECT_EQ(fund[0].texts[10], "Exch");
    // The status word answers the side the notice names: a modification's or a cancellation's
    // acceptance or refusal reads as such, not as the order's.
    const struct {
        // The expected word depends on the pair: status 2 reads "ADD Rejected" for side 3 but
        // "Cancel Rejected" for side 16, and a cancellation with status 0 gives a blank.
        int32_t side;
        int32_t status;
        const char* text;
    } notices[] = {
        {0, 1, "Accepted"},
        {3, 2, "ADD Rejected"},
        {4, 1, "Modification Accepted"},
        {4, 2, "Modification Rejected"},
        {16, 1, "Cancel Accepted"},
        {16, 2, "Cancel Rejected"},
        {16, 0, " "},
    };
    for (const auto& n : notices) {
        note.SetSide(n.side);
        note.SetStatus(n.status);
        Reply("MFORADNO", Packed(note));
        // Rows pile up over the loop, so the newest is the one to check; the pair is printed
        // because the table's entries have no names.
        EXPECT_EQ(ui_.Rows("UIMFRESMSG").back().texts[0], n.text) << n.side << " " << n.status;
    }

    pf::TIpoNotifyReq ipoNote;
    ipoNote.SetInstrumentNo(5);
    ipoNote.SetAction('M');
    ipoNote.SetQuantity(100);
    // Error code 0 has no text, so the row's last checked field is expected to be a blank.
    ipoNote.SetErrorCode(0);
    Reply("IPOORDNO", Packed(ipoNote));
    const auto ipo = ui_.Rows("UIIPORESMSG");
    ASSERT_EQ(ipo.size(), 1u);
    EXPECT_EQ(ipo[0].ints[0], 5);
    EXPECT_EQ(ipo[0].texts[0], "M");
    EXPECT_EQ(ipo[0].texts[4], "100");
    EXPECT_EQ(ipo[0].texts[8], " ");
}

// All cases share the two expectations at the end: no request on the bus and no row in a window. A
// new kind of bad input can be added anywhere before them.
TEST_F(FundOrdersTest, BadInputReadsAndSendsNothing) {
    // Null data, short records and bodies, refused replies, long ids.
    bus_.Publish("MFCKREQ", nullptr, 0);
    R small{};
    // One byte short of a full record, the closest length that must still be refused.
    bus_.Publish("MFCKREQ", &small, sizeof small - 1);
    bus_.Publish("IPOORDENQ", &small, 100);
    rec::InvestorDetailQueryRec q{};
    // The query record is five text pointers, 40 bytes with 8-byte pointers, so 39 cuts into the
    // last one.
    bus_.Publish("DTLQRYRQ", &q, 39);
    for (const char* code : {"MFORDP", "IPOORDP", "MFORADNO", "IPOORDNO", "MFORDERP"}) {
        // In turn: a body that is too short, no body at all, and a longer body whose result code
        // refuses it.
        Reply(code, Bytes(10, 0x31));
        Reply(code, {});
        Reply(code, Bytes(300, 0), 7);
        // Two bytes do not even hold the 4-byte result code that starts a reply.
        bus_.Publish(code, "\0\0", 2);
    }
    Texts t;
    // Thirteen characters against a 12-byte client field, once for an order and once for a query.
    const R longId = Purchase(t, "INV0000000001");
    bus_.Publish("MFCKREQ", &longId, sizeof longId);
    Texts qt;
    rec::InvestorDetailQueryRec longQuery{qt("INV0000000001"), qt("INV0000000001"), qt(" "),
                                          qt(" "), qt("MF")};
    bus_.Publish("DTLQRYRQ", &longQuery, sizeof longQuery);
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(ui_.Rows().empty());
}

}  // namespace
