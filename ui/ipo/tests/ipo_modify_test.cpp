// The IPO modify window without a server: the bid values and their recomputation, loading an
// application from the bid and detail replies, the Submit checks and the record it fills.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>
#include <memory>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "ipo/IpoEntryState.h"
#include "ipo/frmIPOOrderModify.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/ReplyRoutes.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

namespace rec = pelk::records;
namespace s = ipo::slot;

// Book building, band 100-120, lot 50, minimum 50, retail up to 200000.
std::shared_ptr<CIPO> Issue() {
    // The pointer is shared so that a test can change the issue's terms after it has gone into the
    // list. Recomputation does that for each of its cases.
    auto i = std::make_shared<CIPO>();
    i->IssueName = QStringLiteral("Harbour & Rail Infra Ltd");
    i->BookBuildingFlag = QStringLiteral("Book Building");
    // The dates move with the day of the run, so bidding is open whenever the tests run. A cheque
    // dated today lies inside the period, and one dated five days ahead lies after its end.
    i->BidStartDate = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    i->BidEndDate = QDate::currentDate().addDays(2).toString(Qt::ISODate);
    i->FloorPrice = 100;
    i->CapPrice = 120;
    i->LotSize = 50;
    i->MinOrderQty = 50;
    i->NIInvMinVal = 200000;
    // Lower case and trailing blanks are deliberate. ModificationRecord expects the code of "NSE"
    // and the symbol "HARBOUR" from these, while the instrument number is expected with its blanks
    // kept.
    i->ExchangeID = QStringLiteral("nse ");
    i->ExchangeSymbol = QStringLiteral("HARBOUR     ");
    i->ExchangeSeries = QStringLiteral("EQ");
    i->TeskInstrNo = QStringLiteral("900101   ");
    i->RetailDisAvil = i->NIDisAvil = QStringLiteral("N");
    i->RetailPartPayAvil = i->NIPartPayAvil = QStringLiteral("N");
    return i;
}

// Builds one bid as the reply carries it. The numbers go straight into the raw record, and the
// quantity is a text kept beside it. Status 1 is shown as Accepted and 2 as Exchange Rejected, and
// price 0 stands for a cut-off bid. Prices are whole units here: 100 at 110 gives a value of
// 11000.
notification::IpoBidLegItem Leg(int32_t bid, int32_t price, int32_t status, const char* qty) {
    notification::IpoBidLegItem item;
    // The offset of the first text field ties the text list to the record's fields. It has to be
    // set and the list sized before text() is used below.
    item.firstText = offsetof(rec::IpoBidLegRec, BidQty);
    item.texts.resize(2);
    item.raw.LegNo = bid;
    item.raw.BidPrice = price;
    item.raw.BidStatus = status;
    item.text(&rec::IpoBidLegRec::BidQty) = QLatin1String(qty);
    return item;
}

// Sets up a one-issue list and the application's keys, and gives the tests two ways in. Window()
// opens the form on the issue with empty bids, and Loaded() also feeds it the replies of a booked
// application. The list, the application keys and the order record are reached through global
// accessors, so SetUp writes them afresh for each test.
class IpoModify : public ::testing::Test {
protected:
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        issue_ = Issue();
        // The list holds this one issue, which makes it position 1, the number Window() passes to
        // ShowIssue.
        auto list = std::make_shared<CIPOCollection>();
        list->Add(issue_);
        refdata::gIPODisplayList() = list;
        // The braces fill the members in their declared order. The texts taken from the issue keep
        // their padding.
        ipo::Modify() = {QStringLiteral("INV0001"), QStringLiteral("IP00000007"),
                         issue_->TeskInstrNo,       issue_->ExchangeSymbol,
                         issue_->ExchangeID,        issue_->ExchangeSeries};
        // A record of zeros lets a test tell that Submit filled nothing: the Side slot is then
        // still 0.
        ipo::IpoOrder().Zero();
    }
    void TearDown() override {
        // Both reply switches are turned off and the windows destroyed, because they outlive a
        // single test and would carry its state into the next one.
        notification::AskIpoModify(false);
        notification::AskIpoCancel(false);
        forms::FormRegistry::DestroyAll();
    }
    // Opens the window on the issue. The caption chooses the mode: with kCancelCaption the bids
    // are locked and the accepted ones get a tick box. It is set before Loaded() dispatches the
    // replies, so that they are laid out for that mode. A test that loads more than once calls
    // Clear() in between.
    frmIPOOrderModify& Window(const QString& caption = frmIPOOrderModify::kModifyCaption) {
        auto& w = forms::FormRegistry::Get<frmIPOOrderModify>();
        w.ensureLoaded();
        w.ShowIssue(1);
        w.setCaption(caption);
        return w;
    }
    // Bid 1 at the cut-off for 100 accepted, bid 2 100 at 110 exchange-rejected, bid 3 150 at
    // 105 accepted; booked at 12000 and paid by cheque.
    frmIPOOrderModify& Loaded(const QString& caption = frmIPOOrderModify::kModifyCaption) {
        auto& w = Window(caption);
        // The booked value is put in before the replies arrive. The detail reply carries 999 as
        // its order value, so a window that took the reply's figure would show up in
        // LoadingAnApplication.
        w.OrderVal = QStringLiteral("12000");
        // The blanks around the status are there to be trimmed. ModificationRecord expects "IND".
        w.Tax = QStringLiteral(" IND ");
        w.controls().lblPaymentmode->setText(QStringLiteral("2"));
        w.controls().Text11->setText(QStringLiteral("AB12345"));
        // The replies are asked for before they are queued and dispatched, in the order a real
        // request would have.
        notification::AskIpoModify(true);
        auto& road = notification::Road();
        // The legs are worth 100 x 120 = 12000 at the cut-off, 100 x 110 = 11000 and 150 x 105 =
        // 15750.
        road.IPODETLEGP.push(Leg(1, 0, 1, "100"));
        road.IPODETLEGP.push(Leg(2, 110, 2, "100"));
        road.IPODETLEGP.push(Leg(3, 105, 1, "150"));
        notification::IpoDetailItem d;
        d.firstText = offsetof(rec::IPODetailRec, ClientName);
        // One slot per text pointer from ClientName up to Int84. The division holds as long as
        // nothing but text pointers lies between the two, since a field's slot is its distance
        // from ClientName divided by the size of a pointer.
        d.texts.resize((offsetof(rec::IPODetailRec, Int84) - d.firstText) / sizeof(char16_t*));
        using D = rec::IPODetailRec;
        d.text(&D::ClientName) = QStringLiteral("ASHA MEHTA");
        d.text(&D::ApplicantName2) = QStringLiteral("RAVI MEHTA");
        d.text(&D::ApplicantPan2) = QStringLiteral(" BBBBB2222B ");
        d.text(&D::ApplicantPan) = QStringLiteral("AAAAA1111A");
        d.text(&D::AddressLine1) = QStringLiteral("12 Marine Lines");
        d.text(&D::DPID) = QStringLiteral("IN300001");
        d.text(&D::DPAccountNo) = QStringLiteral("10000001");
        d.text(&D::OrderValue) = QStringLiteral("999");
        road.IPODETP.push(d);
        // One call handles the queued bids and the detail together, so the window is loaded when
        // Loaded() returns.
        notification::DispatchNotify(0, 0);
        return w;
    }
    static QString T(const QLineEdit* box) { return box->text(); }

    std::shared_ptr<CIPO> issue_;
    // Answers the message boxes in place of a user and records each call. As a member it is
    // destroyed after TearDown, so it is still there while the windows are being destroyed.
    uitest::ScriptedPrompt prompt_;
};

TEST_F(IpoModify, BidValuesAndArrowKeys) {
    auto& w = Window();
    // Setting the text is enough to recompute the value: 100 at the cap of 120 is 12000.
    w.controls().edtBid[0]->setText(QStringLiteral("100"));
    EXPECT_EQ(T(w.controls().edtVal[0]), "12000");  // an empty price is the cap price
    w.controls().edtPrice[0]->setText(QStringLiteral("0"));
    EXPECT_EQ(T(w.controls().edtVal[0]), "12000");
    w.controls().edtBid[1]->setText(QStringLiteral("100"));
    w.controls().edtPrice[1]->setText(QStringLiteral("0"));
    EXPECT_EQ(T(w.controls().edtVal[1]), "0");  // only bid 1 is a cut-off bid
    // Key 40 steps down a lot and key 38 steps up. A step that would pass zero stops there: 30
    // less 50 gives 0.
    const struct {
        const char* before;
        int16_t key;
        const char* after;
    } arrows[] = {{"30", 40, "0"}, {"0", 40, "0"}, {"0", 38, "50"}, {"100", 40, "50"}};
    for (const auto& a : arrows) {
        w.controls().edtBid[2]->setText(QLatin1String(a.before));
        ipo::StepByLot(w.controls().edtBid[2], a.key, 50);
        EXPECT_EQ(T(w.controls().edtBid[2]), QLatin1String(a.after)) << a.before << " " << a.key;
    }
    EXPECT_EQ(ipo::RoundUp(2000), 2000);
    EXPECT_EQ(ipo::RoundUp(2000.01), 2001);
    // A whole number stays as it is and a fraction goes past its whole part by one. Below zero
    // this differs from std::ceil: -2.5 is cut to -2 and ends at -1, where std::ceil gives -2.
    EXPECT_EQ(ipo::RoundUp(-2.5), -1);
}

TEST_F(IpoModify, Recomputation) {
    // Each case gives the issue's terms, the payment state and three bids, then the figures the
    // window must show. The booked value is 12000 throughout. With 100 shares at the cut-off the
    // bid is worth 12000: 5 percent off leaves 11400, which is 600 below the booked value, and 7.5
    // off each share leaves 11250.
    const struct {
        const char* name;
        bool partPaid;
        int32_t paid;
        // Kind P takes a percentage, V an amount per share and N nothing. A blank kind is not the
        // same as N: it brings the order value to 0, as "blank kind" shows.
        const char *retailDis, *retailVal, *niDis, *niVal, *niPart, *niPartVal;
        // The highest value that still counts as retail. A bid of 12000 against 12000 gets the
        // retail 5 percent. Against 11999 it gets the other category's 10 per share, so 1000 comes
        // off instead of 600.
        double limit;
        const char* bids[3][2];  // quantity, price
        // The highest of the three bids, not their sum: 10000, 20000 and 15000 give 20000. It is
        // rounded up after the discount, so 3 at 99.5 less 5 percent is 283.575 and shows as 284.
        const char* text10;
        // The discounted value of bid 1 before rounding. It stays empty when no discount applies.
        const char* dis1;
        // What is still to be paid. It shows 0 when the new value is below the booked one, while
        // the difference below keeps its sign.
        const char* amt;
        // Fully paid, this is the new order value less the booked one: 18000 - 12000 = 6000. Part
        // paid, it is what the new bid asks for now less what was paid: 200 shares x 30 - 3000 =
        // 3000.
        double diff;
        // Set when a part-paid application moves to terms without part payment. The whole 20000
        // less the 3000 paid is then due.
        bool fullDue;
    } cases[] = {
        {"percent",
         false,
         0,
         "P",
         "5",
         "N",
         "",
         "N",
         "",
         200000,
         {{"100", "0"}, {"", ""}, {"", ""}},
         "11400",
         "11400",
         "0",
         -600,
         false},
        {"amount off",
         false,
         0,
         "V",
         "7.5",
         "N",
         "",
         "N",
         "",
         200000,
         {{"100", "0"}, {"", ""}, {"", ""}},
         "11250",
         "11250",
         "0",
         -750,
         false},
        {"rounded up",
         false,
         0,
         "P",
         "5",
         "N",
         "",
         "N",
         "",
         200000,
         {{"3", "99.5"}, {"", ""}, {"", ""}},
         "284",
         "283.575",
         "0",
         -11716,
         false},
        {"no discount",
         false,
         0,
         "N",
         "",
         "N",
         "",
         "N",
         "",
         200000,
         {{"150", "0"}, {"", ""}, {"", ""}},
         "18000",
         "",
         "6000",
         6000,
         false},
        {"blank kind",
         false,
         0,
         " ",
         "",
         "N",
         "",
         "N",
         "",
         200000,
         {{"100", "0"}, {"", ""}, {"", ""}},
         "0",
         "",
         "0",
         -12000,
         false},
        {"at the limit is retail",
         false,
         0,
         "P",
         "5",
         "V",
         "10",
         "N",
         "",
         12000,
         {{"100", "0"}, {"", ""}, {"", ""}},
         "11400",
         "11400",
         "0",
         -600,
         false},
        {"above the limit",
         false,
         0,
         "P",
         "5",
         "V",
         "10",
         "N",
         "",
         11999,
         {{"100", "0"}, {"", ""}, {"", ""}},
         "11000",
         "11000",
         "0",
         -1000,
         false},
        {"part paid per share",
         true,
         3000,
         "N",
         "",
         "N",
         "",
         "V",
         "30",
         1000,
         {{"100", "100"}, {"200", "100"}, {"150", "100"}},
         "20000",
         "",
         "3000",
         3000,
         false},
        {"part paid, full due",
         true,
         3000,
         "N",
         "",
         "N",
         "",
         "N",
         "",
         1000,
         {{"100", "100"}, {"200", "100"}, {"", ""}},
         "20000",
         "",
         "17000",
         17000,
         true},
    };
    for (const auto& c : cases) {
        // The terms go into the issue before Window() shows it, so that the window works from this
        // case's terms.
        issue_->RetailDisAvil = QLatin1String(c.retailDis);
        issue_->RetailDisVal = QLatin1String(c.retailVal);
        issue_->NIDisAvil = QLatin1String(c.niDis);
        issue_->NIDisVal = QLatin1String(c.niVal);
        issue_->NIPartPayAvil = QLatin1String(c.niPart);
        issue_->NIPartPayVal = QLatin1String(c.niPartVal);
        auto& w = Window();
        // The window serves more than one case, so the boxes and the flag are put back by hand
        // before the next bids are typed.
        w.Clear();
        w.FullPaymentDue = false;
        // Written after the issue is shown, so that the case's limit replaces the issue's own
        // 200000.
        w.controls().issue.lblRMax->setText(QString::number(c.limit));
        w.OrderVal = QStringLiteral("12000");
        w.PartPayFlag = c.partPaid;
        w.PartPayVal = c.paid;
        for (size_t bid = 0; bid < 3; ++bid) {
            // The price goes in before the quantity. The last edit of a bid then recomputes with
            // both figures in place; the other way round, it would end on the price.
            w.controls().edtPrice[bid]->setText(QLatin1String(c.bids[bid][1]));
            w.controls().edtBid[bid]->setText(QLatin1String(c.bids[bid][0]));
        }
        EXPECT_EQ(T(w.controls().Text10), QLatin1String(c.text10)) << c.name;
        EXPECT_EQ(T(w.controls().edtDis[0]), QLatin1String(c.dis1)) << c.name;
        EXPECT_EQ(T(w.controls().edtAmt), QLatin1String(c.amt)) << c.name;
        EXPECT_DOUBLE_EQ(w.DiffAmount, c.diff) << c.name;
        // The label must hold the same signed number as the member, so it is read back as a number
        // and not compared as text.
        EXPECT_EQ(w.controls().lblDiffAmt->text().toDouble(), c.diff) << c.name;
        EXPECT_EQ(w.FullPaymentDue, c.fullDue) << c.name;
    }
}

TEST_F(IpoModify, PaymentFrameFollowsTheAmounts) {
    auto& w = Loaded();
    // 200 at the cap of 120 is 24000, which passes bid 3's 15750 and becomes the order value. Less
    // the booked 12000, another 12000 is due.
    w.controls().edtBid[0]->setText(QStringLiteral("200"));
    EXPECT_EQ(T(w.controls().Text10), "24000");
    EXPECT_EQ(T(w.controls().edtAmt), "12000");
    EXPECT_EQ(T(w.controls().edtChAmt), "24000");  // the order value, not the additional amount
    EXPECT_TRUE(w.controls().Frame10->isEnabled());
    // Back to the booked values: the focus goes to Submit and the frame closes.
    w.controls().edtBid[0]->setText(QStringLiteral("100"));
    // With bid 1 back at 12000, bid 3 is the highest at 150 x 105 = 15750. That is above the
    // booked 12000, yet the frame closes, since every bid again has its booked value.
    EXPECT_EQ(T(w.controls().Text10), "15750");
    EXPECT_FALSE(w.controls().Frame10->isEnabled());
    // An investment account never opens the frame.
    w.controls().lblPaymentmode->setText(QStringLiteral("1"));
    w.controls().edtBid[0]->setText(QStringLiteral("200"));
    EXPECT_EQ(T(w.controls().edtChAmt), "");
    EXPECT_FALSE(w.controls().Frame10->isEnabled());
}

TEST_F(IpoModify, LoadingAnApplication) {
    auto& w = Loaded();
    // A cut-off bid keeps the price 0 it was booked with, and its value is worked out at the cap
    // price.
    EXPECT_EQ(T(w.controls().edtPrice[0]), "0");
    EXPECT_EQ(T(w.controls().edtVal[0]), "12000");
    // The booked value stays beside the editable one, as something to compare a change with.
    EXPECT_EQ(T(w.controls().Modval[0]), "12000");
    EXPECT_EQ(T(w.controls().status[0]), "Accepted");
    EXPECT_EQ(T(w.controls().status[1]), "Exchange Rejected");
    EXPECT_TRUE(w.controls().edtBid[0]->isEnabled());
    // The exchange-rejected bid is locked in both its boxes, while the accepted bids on either
    // side stay open.
    EXPECT_FALSE(w.controls().edtBid[1]->isEnabled());
    EXPECT_FALSE(w.controls().edtPrice[1]->isEnabled());
    EXPECT_TRUE(w.controls().edtBid[2]->isEnabled());
    EXPECT_EQ(T(w.controls().edtVal[1]), "11000");
    // The total is 38750 and takes in the rejected bid's 11000, unlike the order value checked
    // below.
    EXPECT_EQ(w.BookedValueTotal, 12000 + 11000 + 15750);
    EXPECT_EQ(T(w.controls().edtAmt), "0");
    // A rejected bid does not count in the order value; the booked value, not the reply's.
    EXPECT_EQ(T(w.controls().Text10), "12000");
    EXPECT_EQ(T(w.controls().txtOrderVal), "12000");
    EXPECT_EQ(T(w.controls().Text1), "ASHA MEHTA");
    EXPECT_EQ(T(w.controls().Text2), "RAVI MEHTA");
    EXPECT_EQ(T(w.controls().Text12), "AAAAA1111A");
    EXPECT_EQ(T(w.controls().Text4), "12 Marine Lines");
    EXPECT_EQ(w.DPID, "IN300001");
    for (const QCheckBox* c : w.controls().cancel) {
        EXPECT_TRUE(c->isHidden()) << c->objectName().toStdString();
    }
    // The ampersand is doubled in the label's text and single in the tooltip, so a check of the
    // name has to know which of the two it reads.
    EXPECT_EQ(w.controls().issue.lblIssName->text(), "Harbour && Rail Infra Ltd");
    EXPECT_EQ(w.controls().issue.lblIssName->toolTip(), "Harbour & Rail Infra Ltd");

    // Clears the first application before a second is loaded, so that what follows comes from the
    // cancel caption alone.
    w.Clear();
    auto& c = Loaded(frmIPOOrderModify::kCancelCaption);
    // In cancel mode a bid can be ticked but not edited. The rejected bid 2 gets no tick box,
    // since it is no longer live.
    EXPECT_FALSE(c.controls().cancel[0]->isHidden());
    EXPECT_FALSE(c.controls().edtBid[0]->isEnabled());
    EXPECT_TRUE(c.controls().cancel[1]->isHidden());
    EXPECT_FALSE(c.controls().cancel[2]->isHidden());
}

// Each case breaks one rule and names the one message expected, so the table also fixes which
// check speaks first. 175 is three and a half lots of 50. A quantity of 0 passes the lot check and
// is stopped by the minimum. The prices 99 and 121 lie just outside the band of 100 to 120.
TEST_F(IpoModify, ChecksInOrder) {
    const std::function<void(frmIPOOrderModify&)> unchanged = [](frmIPOOrderModify&) {};
    const struct {
        bool cancelling;
        std::function<void(frmIPOOrderModify&)> change;
        const char* message;
    } cases[] = {
        {true, unchanged, "Please Select atleast one bid to cancel"},
        {false, [](auto& w) { w.controls().Text11->setText(QStringLiteral("  ")); },
         "Application Number cannot be empty"},
        {false, unchanged, "Atleast one Bid should be changed"},
        // Same value, other quantity and price: still no change.
        {false,
         [](auto& w) {
             // 112.5 x 140 is 15750, the same as 105 x 150. The quantity is no multiple of 50
             // either, so this also shows that the check for a change comes before the lot check.
             w.controls().edtPrice[2]->setText(QStringLiteral("112.5"));
             w.controls().edtBid[2]->setText(QStringLiteral("140"));
         },
         "Atleast one Bid should be changed"},
        {false,
         [](auto& w) {
             // The larger bid opens the payment frame and fills in the cheque amount, so the
             // amount is emptied after the bid is changed and not before.
             w.controls().edtBid[0]->setText(QStringLiteral("200"));
             w.controls().edtChAmt->setText(QString());
         },
         "Cheque Amount cannot be empty or Zero"},
        {false,
         [](auto& w) {
             // The cheque checks need an amount to pay, which the raised bid brings. A bank name
             // of blanks counts as empty.
             w.controls().edtBid[0]->setText(QStringLiteral("200"));
             w.controls().edtDrBank->setText(QStringLiteral("  "));
         },
         "Bank Name cannot be empty"},
        {false,
         [](auto& w) {
             w.controls().edtBid[0]->setText(QStringLiteral("200"));
             w.controls().DetDTChqDate->setDate(QDate::currentDate().addDays(5));
         },
         "Cheque Date should be between Ipo Stare date and End date"},
        {false, [](auto& w) { w.controls().edtBid[2]->setText(QStringLiteral("175")); },
         "Bid3 is not Multiple of Lot size"},
        {false, [](auto& w) { w.controls().edtBid[2]->setText(QStringLiteral("0")); },
         "Bid3 cannot be less than Minimum Qty"},
        {false, [](auto& w) { w.controls().edtPrice[2]->setText(QStringLiteral("99")); },
         "Price3 cannot be more than Cap price and less than Floor price"},
        {false, [](auto& w) { w.controls().edtPrice[0]->setText(QStringLiteral("121")); },
         "Price1 cannot be more than Cap price and less than Floor price"},
        {false,
         [](auto& w) {
             // With the limit at 13000, 150 x 120 = 18000 lies above it and 50 x 105 = 5250 below.
             // The two bids fall on different sides, which is refused.
             w.controls().issue.lblRMax->setText(QStringLiteral("13000"));
             w.controls().edtBid[2]->setText(QStringLiteral("50"));
             w.controls().edtBid[0]->setText(QStringLiteral("150"));
         },
         "Bid Value should fall in a specified range"},
    };
    for (const auto& c : cases) {
        auto& w = Loaded(c.cancelling ? frmIPOOrderModify::kCancelCaption
                                      : frmIPOOrderModify::kModifyCaption);
        // Complete cheque details go in first, and then the case spoils one thing. Without them,
        // the cases on lots and prices could stop at a cheque message.
        w.controls().edtDrBank->setText(QStringLiteral("STATE BANK"));
        w.controls().edtChNum->setText(QStringLiteral("123456"));
        w.controls().edtBranch->setText(QStringLiteral("FORT"));
        w.controls().DetDTChqDate->setDate(QDate::currentDate());
        c.change(w);
        // Counted after the change, so that a message raised by the edits themselves is not taken
        // for one from Submit.
        const size_t before = prompt_.calls().size();
        ipo::IpoOrder().Zero();
        w.Command1_Click();
        // Exactly one message: the first rule broken ends the checks. The assertion also makes
        // sure there is a last call to read below.
        ASSERT_EQ(prompt_.calls().size(), before + 1) << c.message;
        EXPECT_EQ(prompt_.calls().back().text, QLatin1String(c.message));
        EXPECT_EQ(ipo::IpoOrder().Int(s::Side), 0) << c.message;  // nothing filled, nothing sent
        w.Clear();
    }
}

TEST_F(IpoModify, ModificationRecord) {
    auto& w = Loaded();
    w.controls().edtBid[0]->setText(QStringLiteral("200"));
    // The trailing blank is there on purpose: the bank name is expected in the record just as
    // typed.
    w.controls().edtDrBank->setText(QStringLiteral("STATE BANK "));
    w.controls().edtChNum->setText(QStringLiteral("123456"));
    w.controls().edtBranch->setText(QStringLiteral("FORT"));
    w.controls().Check3->setChecked(true);
    // Read once, so the date typed in and the number expected further down agree even if midnight
    // passes between them.
    const QDate today = QDate::currentDate();
    w.controls().DetDTChqDate->setDate(today);
    w.Command1_Click();
    const funds::FundOrderRecord& r = ipo::IpoOrder();
    // The application number AB12345 is split into its letters and its digits. The bid lists take
    // in all three bids, the rejected one too, with a bar between entries and a semicolon at the
    // end. The cut-off bid goes out at price 0. ChequeAmount is the new order value of 24000,
    // while Amount is the additional 12000.
    const struct {
        int slot;
        const char* text;
    } texts[] = {{s::ClientID, "INV0001"},
                 {s::AppNoPrefix, "AB"},
                 {s::AppNo, "12345"},
                 {s::BidQtyList, "200|100|150;"},
                 {s::BidPriceList, "0|110|105;"},
                 {s::BankName, "STATE BANK "},
                 {s::ChequeorDDNo, "123456"},
                 {s::BranchName, "FORT"},
                 {s::ChequeAmount, "24000"},
                 {s::Amount, "12000"},
                 {s::OrderValue, "12000"},
                 {s::PartPayFlag, "N"},
                 {s::PartPayAmount, ""},
                 {s::AddressHomeFlag, "Y"},
                 {s::IpoMfUniqueSymbol, "900101   "},
                 {s::Series, "EQ"},
                 {s::Symbol, "HARBOUR"},
                 {s::BidderType, "RTL"},
                 {s::InvestorTaxStatus, "IND"},
                 {s::NomineFlag, "D"},
                 {s::PANNumber, "AAAAA1111A"},
                 {s::ApplicantPAN2, "BBBBB2222B"},
                 {s::DPID, "IN300001"},
                 {s::DPAccNo, "10000001"},
                 {s::IssueName, "Harbour & Rail Infra Ltd"}};
    for (const auto& t : texts) {
        EXPECT_EQ(r.TextOrEmpty(t.slot), QLatin1String(t.text)) << t.slot;
    }
    // Side 4 marks a modification. The cancellation test expects 16 in the same slot.
    EXPECT_EQ(r.Int(s::Side), 4);
    EXPECT_EQ(r.Int(s::NoOfOrderLegs), 3);
    EXPECT_EQ(r.Int(s::PaymentMode), 2);
    EXPECT_EQ(r.Int(s::CashInstrType), 4);
    EXPECT_EQ(r.Int(s::BidType), 1);
    EXPECT_EQ(r.Int(s::ChequeDate), ipo::DateNumber(today.year(), today.month(), today.day()));
    EXPECT_EQ(r.Int(s::ExDestination), ipo::ExchangeCodeOf(QStringLiteral("NSE")));
}

TEST_F(IpoModify, CancellationRecordAndQuestions) {
    const struct {
        bool b1, b2, b3;
        int bids;
        const char *quantities, *prices;
    } cases[] = {{false, false, true, 1, "150;", "105;"},
                 {true, false, true, 2, "100|150;", "0|105;"}};
    // Only the ticked bids go into the lists: with 1 and 3 ticked the quantities are 100 and 150
    // and the leg count is 2. The second case follows the first without zeroing the record, so its
    // values must replace the earlier ones.
    for (const auto& c : cases) {
        auto& w = Loaded(frmIPOOrderModify::kCancelCaption);
        w.controls().cancel[0]->setChecked(c.b1);
        w.controls().cancel[1]->setChecked(c.b2);
        w.controls().cancel[2]->setChecked(c.b3);
        w.Command1_Click();
        const funds::FundOrderRecord& r = ipo::IpoOrder();
        EXPECT_EQ(r.Int(s::Side), 16);
        EXPECT_EQ(r.Int(s::NoOfOrderLegs), c.bids);
        EXPECT_EQ(r.TextOrEmpty(s::BidQtyList), QLatin1String(c.quantities));
        EXPECT_EQ(r.TextOrEmpty(s::BidPriceList), QLatin1String(c.prices));
        w.Clear();
    }
    // Two equal bids ask before anything is filled; Cancel sends nothing.
    auto& w = Loaded();
    // The cancellations above left 16 in the Side slot. Without this, the last check could not
    // tell whether anything had been filled.
    ipo::IpoOrder().Zero();
    w.controls().Text11->setText(QStringLiteral("12345"));
    w.controls().edtBid[2]->setText(QStringLiteral("100"));
    w.controls().edtPrice[2]->setText(QStringLiteral("110"));
    // Bid 2 was loaded as rejected and so is locked. With its boxes opened, bids 2 and 3 are two
    // open bids of 100 at 110.
    w.controls().edtBid[1]->setEnabled(true);
    w.controls().edtPrice[1]->setEnabled(true);
    // The answer is laid ready before the click, since the question is asked and answered inside
    // Command1_Click.
    prompt_.answerMessage(prompt::vbCancel);
    w.Command1_Click();
    EXPECT_EQ(prompt_.calls().back().text,
              "Bid 2 value and Bid 3 value are Equal. Do u want to continue?");
    EXPECT_EQ(ipo::IpoOrder().Int(s::Side), 0);
}

// Shown in the workspace, the window's frame takes its caption from outside the layout's height:
// Submit and Cancel show whole, with the layout's margin below them; every caption shows its
// whole text.
// In the room an 800 x 600 screen leaves under the bars, Submit and Cancel are within reach:
// the window fits the room and scrolls.
TEST_F(IpoModify, InASmallWorkspaceSubmitAndCancelAreWithinReach) {
    // Stands in for the screen and the workspace until the end of the test. It comes before
    // Window(), so that the form is laid out for this size from the start.
    const uitest::NarrowWorkspace workspace(QSize(800, 600), QRect(0, 103, 800, 287));
    auto& w = Window();
    w.Show();
    QApplication::processEvents();
    ASSERT_NE(w.subWindow(), nullptr);
    EXPECT_LE(w.subWindow()->height(), 287);
    for (const char* name : {"Command1", "Command2"}) {
        auto* button = w.widget()->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // A button passes if it is in sight whole or if scrolling brings it whole into view, as
        // the room is lower than the form.
        EXPECT_TRUE(uitest::ShowsWholeOrScrolledTo(*button)) << name;
    }
}

// Scrolled down to Submit and left, the window opens again at its top, its issue captions in
// view as at its first opening.
TEST_F(IpoModify, OpenedAgainItStartsAtItsTop) {
    const uitest::NarrowWorkspace workspace(QSize(800, 600), QRect(0, 103, 800, 287));
    auto& w = Window();
    w.Show();
    QApplication::processEvents();
    auto* scroll = w.widget()->findChild<QScrollArea*>(QStringLiteral("frmIPOOrderModify_scroll"));
    ASSERT_NE(scroll, nullptr) << "the window fits the room without scrolling";
    QScrollBar* bar = scroll->verticalScrollBar();
    // With no range to scroll, the bar would stay at 0 and the last check would pass without
    // proving anything.
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // Leaves the window by its own Cancel button while it is scrolled to the end. The same bar is
    // then read after the second Show().
    w.Command2_Click();
    QApplication::processEvents();
    w.Show();
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(IpoModify, InTheWorkspaceButtonsAndCaptionsShowWhole) {
    QMdiArea area;
    area.resize(1280, 900);
    area.show();
    forms::FormRegistry::SetMdiArea(&area);
    auto& w = Window();
    w.Show();
    QApplication::processEvents();
    ASSERT_NE(w.subWindow(), nullptr);
    const QWidget* form = w.widget();
    EXPECT_EQ(form->parentWidget(), w.subWindow());
    for (const char* name : {"Command1", "Command2"}) {
        const auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        // The gap below the button must be more than 60 twips, which is converted to pixels at the
        // current scale.
        EXPECT_LT(button->geometry().bottom() + forms::Twips::toPx(60), form->height()) << name;
    }
    for (const QLabel* l : form->findChildren<QLabel*>()) {
        // Framed labels are left out, and so are hidden and empty ones. What remains are the plain
        // captions, whose size hint is the width their text needs.
        if (l->isVisibleTo(form) && l->frameShape() == QFrame::NoFrame && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        }
    }
    // The area is a local object and the window's frame sits in it. The forms are destroyed first
    // and the area unset next, so that the registry holds neither when the area goes out of scope.
    forms::FormRegistry::DestroyAll();
    forms::FormRegistry::SetMdiArea(nullptr);
}

}  // namespace
