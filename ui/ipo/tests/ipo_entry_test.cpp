// The IPO application window without a server: the text rules of the application, the bid
// values and the part-payment offer, the checks of Accept in their order with their texts and
// focus, the record an accepted application leaves, the applicant details dialog, and a
// preview Submit that no component takes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <functional>
#include <memory>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "ipo/IpoEntryControls.h"
#include "ipo/IpoEntryState.h"
#include "ipo/IpoEntryValues.h"
#include "ipo/frmIPODetails.h"
#include "ipo/frmIPOOrderEntry.h"
#include "ipo/frmIPOOrderPreview.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/IpoCalls.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"

namespace {

namespace s = ipo::slot;

// Settings for the window without a settings file: each market is enabled, the company is 1, names
// are empty and log lines are dropped. It is installed for as long as the object lives and then
// hands back the source it replaced, so nested instances must be destroyed in reverse order.
class Quiet : public refdata::SettingSource {
public:
    Quiet() { previous_ = refdata::InstallSettings(this); }
    ~Quiet() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString&) override {}

private:
    // The source that was installed before, kept only to be put back; this class does not delete
    // it.
    refdata::SettingSource* previous_ = nullptr;
};

// A book-building issue: band 95-100, lot 10, minimum 10, retail up to 200000.
std::shared_ptr<CIPO> Issue() {
    auto i = std::make_shared<CIPO>();
    // The ampersand is there for the label test: a QLabel can read a single one as a shortcut
    // mark, so the window has to double it.
    i->IssueName = refdata::FixedText(QStringLiteral("Harbour & Rail Infra Ltd"), 50);
    // The statuses that may not apply, separated by colons; the first blank ends the list. This
    // issue excludes NRIN and FIIN.
    i->IpoType = QStringLiteral("NRIN:FIIN        ");
    i->BookBuildingFlag = QStringLiteral("Book Building");
    // Bidding runs from yesterday to the day after tomorrow, counted from the day of the run. A
    // cheque dated today is therefore inside the period and one dated three days ahead is outside
    // it, whenever the tests run.
    i->BidStartDate = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
    i->BidEndDate = QDate::currentDate().addDays(2).toString(Qt::ISODate);
    i->FloorPrice = 95;
    i->CapPrice = 100;
    i->LotSize = 10;
    i->MinOrderQty = 10;
    i->NIInvMinVal = 200000;
    i->ExchangeID = QStringLiteral("nse ");
    i->ExchangeSymbol = QStringLiteral("HARBOUR     ");
    i->ExchangeSeries = QStringLiteral("EQ");
    i->TeskInstrNo = QStringLiteral("900101   ");
    i->CutoffTime = QStringLiteral("17:00");
    // "N" switches off the discounts and part payments. A test that wants one sets "P" or "V" and
    // a value on issue_ before it opens the window.
    i->RetailDisAvil = QStringLiteral("N");
    i->NIDisAvil = QStringLiteral("N");
    i->RetailPartPayAvil = QStringLiteral("N");
    i->NIPartPayAvil = QStringLiteral("N");
    return i;
}

class IpoEntryWindow : public ::testing::Test {
protected:
    // Besides the issue, this resets what outlives a window: the login kind, the message centre's
    // entry flags and the application record. Without that, a pending flag or a filled slot from
    // one test could decide the next.
    void SetUp() override {
        auto& n = refdata::MarketDisplayNames();
        n.NseEquity = n.NseFo = n.NseCurrency = QStringLiteral("NSE");
        n.BseEquity = QStringLiteral("BSE");
        mdlMain::InitEnum();
        session::Session().InvestorLogin = false;
        issue_ = Issue();
        Install();
        messagecentre::State().IPOEntryErrorCode = 0;
        messagecentre::State().IPOEntryPending = false;
        ipo::IpoOrder().Zero();
    }
    void TearDown() override { forms::FormRegistry::DestroyAll(); }
    // Puts the fixture's own issue into a new display list. The list shares the object with
    // issue_, so a later change to issue_ also changes the listed issue.
    void Install() {
        auto list = std::make_shared<CIPOCollection>();
        list->Add(issue_);
        refdata::gIPODisplayList() = list;
    }
    // Opens the registry's single entry window for position 1, the only issue in the list. A
    // second call without DestroyAll reuses the same window with whatever it holds.
    frmIPOOrderEntry& Open() {
        auto& w = forms::FormRegistry::Get<frmIPOOrderEntry>();
        w.OpenForIssue(1, true);
        return w;
    }
    // A complete registered cheque application of one bid of 100 at 100.
    frmIPOOrderEntry& Valid() {
        auto& w = Open();
        w.controls().edtClientId->setText(QStringLiteral("INV0001"));
        w.controls().edtClientId->list().hide();
        w.controls().edtAppNum->setText(QStringLiteral("AB12345"));
        w.controls().edtAppName->setText(QStringLiteral("ASHA MEHTA"));
        // The accepted PAN pattern is five letters, four digits and one letter; the cases of the
        // Accept test each break one part of it.
        w.controls().edtPAN1->setText(QStringLiteral("ABCDE1234F"));
        w.controls().edtContactNo->setText(QStringLiteral("9820012345"));
        // The depository list is normally filled by replies. None come here, so the one entry is
        // added by hand and selected.
        w.controls().cmbDepDet->AddItem(QStringLiteral("NSDL"));
        w.controls().cmbDepDet->setListIndex(0);
        w.controls().edtDepName->setText(QStringLiteral("HARBOUR SECURITIES"));
        w.controls().edtDPID->setText(QStringLiteral("IN300001"));
        w.controls().edtDPAcc->setText(QStringLiteral("10000001"));
        // 100 at 100 gives 10000, which keeps clear of each limit: the price is within 95-100, the
        // quantity is a multiple of 10, and the value is below the PAN limit of 50000 and the
        // retail limit of 200000.
        w.controls().edtPrice[0]->setText(QStringLiteral("100"));
        w.controls().edtBid[0]->setText(QStringLiteral("100"));
        w.controls().edtDrBank->setText(QStringLiteral("STATE BANK"));
        w.controls().edtChNum->setText(QStringLiteral("123456"));
        w.controls().edtBranch->setText(QStringLiteral("FORT"));
        return w;
    }

    std::shared_ptr<CIPO> issue_;
    Quiet settings_;
    uitest::ScriptedPrompt prompt_;
};

TEST(IpoEntryRules, ExcludedStatusesApplicationNumbersAndRoundingUp) {
    // The type is cut at its first blank and split at colons, the status is trimmed, and the two
    // are compared with their case. An empty status counts as excluded, also when the type is
    // empty.
    const struct {
        const char* type;
        const char* status;
        bool excluded;
    } statuses[] = {
        {"NRIN:FIIN", "NRIN", true},
        {"NRIN:FIIN", "nrin", false},         // the case counts
        {"NRIN:FIIN   x:IND", "IND", false},  // a blank ends the list
        {"NRIN:FIIN", "", true},
        {"NRIN:FIIN", "1IND", true},  // always an empty entry
        {"", "IND", false},
        {"", "", true},
        {"NRIN:FIIN", " FIIN  ", true},
    };
    for (const auto& c : statuses) {
        EXPECT_EQ(ipo::IsExcludedStatus(QLatin1String(c.type), QLatin1String(c.status)), c.excluded)
            << c.type << " / " << c.status;
    }
    // A number is valid with at most two leading letters followed by at most nine digits, and
    // either part may be missing. The split works on invalid numbers too: "ABC1" gives "AB" and
    // "C1". Empty text is valid here; Accept refuses it with a check of its own.
    const struct {
        const char* number;
        bool valid;
        const char* prefix;
        const char* rest;
    } numbers[] = {
        {"A12", true, "A", "12"},
        {"AB12", true, "AB", "12"},
        {"AB", true, "AB", ""},
        {"A", true, "A", ""},
        {"123456789", true, "", "123456789"},
        {"A123456789", true, "A", "123456789"},
        {"A1B2", false, "A", "1B2"},
        {"ABC1", false, "AB", "C1"},
        {"12A4", false, "", "12A4"},
        {"1234567890", false, "", "1234567890"},
        {"Ab12", true, "Ab", "12"},
        {"", true, "", ""},
    };
    for (const auto& c : numbers) {
        EXPECT_EQ(ipo::IsValidAppNumber(QLatin1String(c.number)), c.valid) << c.number;
        const ipo::AppNumber split = ipo::SplitAppNumber(QLatin1String(c.number));
        EXPECT_EQ(split.prefix, QLatin1String(c.prefix)) << c.number;
        EXPECT_EQ(split.number, QLatin1String(c.rest)) << c.number;
    }
    EXPECT_EQ(ipo::RoundUp(1234.5), 1235);
    EXPECT_EQ(ipo::RoundUp(0.25), 1);
    // Not the mathematical ceiling, which would be -12: a fraction adds one to the truncated
    // number, so -12.5 gives -12 + 1 = -11. Whole numbers such as 99750 stay as they are.
    EXPECT_EQ(ipo::RoundUp(-12.5), -11);
    EXPECT_EQ(ipo::RoundUp(675.675), 676);
    EXPECT_EQ(ipo::RoundUp(99750), 99750);
}

TEST_F(IpoEntryWindow, OpeningFillsTheIssueBandAndShowsTheWholeWindow) {
    auto& w = Open();
    EXPECT_EQ(w.Caption(), "IPO Order Entry");
    // The doubled ampersand is the label's stored text; on the screen it shows as a single one.
    EXPECT_EQ(w.controls().issue.lblIssName->text(), "Harbour && Rail Infra Ltd");
    EXPECT_EQ(w.controls().issue.lblIssType->text(), "Book Building");
    EXPECT_EQ(w.controls().issue.lblRMax->text(), "200000");
    // Without a discount the band says "NA" and does not leave the field empty.
    EXPECT_EQ(w.controls().issue.lblDiscount->text(), "NA");
    // Laid out whole from the start: Accept and Cancel show before any reply comes.
    EXPECT_EQ(w.Height(), frmIPOOrderEntry::kExpanded);
    const auto* accept = w.widget()->findChild<QPushButton*>(QStringLiteral("cmdAccept"));
    ASSERT_NE(accept, nullptr);
    EXPECT_LT(accept->geometry().bottom(), w.widget()->height()) << w.widget()->height();
    EXPECT_FALSE(w.controls().ChkCuttOff->isHidden());
    EXPECT_EQ(w.controls().cmbStatus->ListCount(), 15);
    // The window remembers the issue's type text with its trailing blanks, which end the list when
    // statuses are checked against it.
    EXPECT_EQ(ipo::Entry().NotAllowedCategories, issue_->IpoType);
}

// Scaled to a screen narrower than its layout and framed in the workspace, the collapsed window
// shows every caption of the issue band and the investor row whole, inside its client area.
TEST_F(IpoEntryWindow, OnANarrowScreenTheCollapsedWindowShowsItsCaptionsWhole) {
    const uitest::NarrowWorkspace workspace;
    auto& w = Open();
    QApplication::processEvents();
    ASSERT_NE(w.subWindow(), nullptr);
    const QWidget* form = w.widget();
    int captions = 0;
    for (const QLabel* l : form->findChildren<QLabel*>()) {
        // The labels sit in different panels, so each place is converted to the form's coordinates
        // before it is compared with the form's size.
        const QRect r(l->mapTo(form, QPoint(0, 0)), l->size());
        // Framed labels are the value boxes and may be narrower than their text; hidden labels,
        // empty ones and those below the window's lower edge are not captions in sight.
        if (!l->isVisibleTo(form) || l->frameShape() != QFrame::NoFrame || l->text().isEmpty() ||
            r.top() >= form->height()) {
            continue;
        }
        ++captions;
        EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
        EXPECT_LT(r.right(), form->width()) << l->text().toStdString();
    }
    // Guards against a pass with nothing checked: if the filter above skipped too much, the loop
    // would find no fault and prove nothing.
    EXPECT_GE(captions, 14);
    for (const char* panel : {"Frame1", "frmDeatils"}) {
        const auto* f = form->findChild<QFrame*>(QString::fromLatin1(panel));
        EXPECT_LE(f->geometry().right(), form->width() - 1) << panel;
        EXPECT_LE(f->geometry().bottom(), form->height() - 1) << panel;
    }
}

// Expanded on the same narrow framed screen, every caption of the four panels shows its whole
// text, every control and the date box's text stay inside their panel, and the panels, Accept
// and Cancel inside the client area, which grows by what the payment rows need.
TEST_F(IpoEntryWindow, OnANarrowScreenTheExpandedWindowShowsItsPanelsWhole) {
    const uitest::NarrowWorkspace workspace;
    auto& w = Open();
    w.SetWindowHeight(frmIPOOrderEntry::kExpanded);
    // Brings up the part-payment row as well, so that the panels are measured with everything they
    // may have to hold.
    w.controls().ChkPPayment->setEnabled(true);
    w.controls().Label11->show();
    w.controls().lblPartPaymentVal->show();
    QApplication::processEvents();
    ASSERT_NE(w.subWindow(), nullptr);
    const QWidget* form = w.widget();
    const QRect client = form->rect();
    for (const char* name : {"Frame3", "Frame8", "Frame2", "Frame10"}) {
        const auto* panel = form->findChild<QFrame*>(QString::fromLatin1(name));
        ASSERT_NE(panel, nullptr) << name;
        EXPECT_TRUE(client.contains(QRect(panel->mapTo(form, QPoint(0, 0)), panel->size())))
            << name;
        for (const QWidget* c : panel->findChildren<QWidget*>()) {
            // findChildren also returns nested widgets, such as the editor inside a date box.
            // Their geometry is relative to another parent, so only the panel's direct children
            // can be compared with its rectangle.
            if (!c->isVisibleTo(panel) || c->parentWidget() != panel) {
                continue;
            }
            const std::string what = name + std::string(" ") + c->objectName().toStdString();
            EXPECT_TRUE(panel->rect().contains(c->geometry())) << what;
            if (const auto* l = qobject_cast<const QLabel*>(c);
                l != nullptr && l->frameShape() == QFrame::NoFrame && !l->text().isEmpty()) {
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            }
            if (const auto* d = qobject_cast<const QDateEdit*>(c)) {
                EXPECT_GE(d->width(), d->sizeHint().width()) << what;
            }
            if (const auto* b = qobject_cast<const QCheckBox*>(c)) {
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
            }
        }
    }
    for (const char* name : {"cmdAccept", "cmdCancel"}) {
        const auto* button = form->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_TRUE(client.contains(button->geometry())) << name;
    }
    // No empty band under the buttons; collapsed again, no panel below the details peeks out.
    EXPECT_LT(form->height() - w.findChild<QPushButton*>("cmdAccept")->geometry().bottom(), 20);
    // The right-hand panels line up and end where the window's client area does.
    const auto* depository = form->findChild<QFrame*>(QStringLiteral("Frame8"));
    const auto* payment = form->findChild<QFrame*>(QStringLiteral("Frame10"));
    EXPECT_EQ(depository->geometry().right(), payment->geometry().right());
    // The right-hand panels may end at most 8 pixels before the client area's edge.
    EXPECT_GE(payment->geometry().right(), client.right() - 8);
    // The pictures go to the working directory for looking at; no check compares them.
    w.container()->grab().save(QDir::current().absoluteFilePath("frmIPOOrderEntry_expanded.png"));
    w.SetWindowHeight(frmIPOOrderEntry::kCollapsed);
    QApplication::processEvents();
    const auto* details = form->findChild<QFrame*>(QStringLiteral("frmDeatils"));
    // bottom() is the panel's last pixel, so the height must be at least one more to show it. The
    // next check sets the upper bound: the window ends no lower than the top of Frame3.
    EXPECT_GE(form->height(), details->geometry().bottom() + 1);
    EXPECT_LE(form->height(),
              form->findChild<QFrame*>(QStringLiteral("Frame3"))->mapTo(form, QPoint(0, 0)).y());
    w.container()->grab().save(QDir::current().absoluteFilePath("frmIPOOrderEntry_collapsed.png"));
}

// On an 800 x 600 screen the workspace between the main window's bars and the message centre
// is lower than the expanded window: the window stays inside it with Accept, Cancel, Clear Bids
// and the order value in sight, whether it was opened by the watch or expanded by a reply.
TEST_F(IpoEntryWindow, OnASmallScreenTheExpandedWindowKeepsItsCommandsInSight) {
    const uitest::NarrowWorkspace workspace(QSize(800, 600), QRect(0, 103, 800, 357));
    QMdiArea* area = forms::FormRegistry::MdiArea();
    // Two heights are tried: 357, the workspace's own, and a tighter 300, which forces more of the
    // window to scroll.
    for (const int room : {357, 300}) {
        area->setGeometry(0, 103, 800, room);
        auto& w = Open();
        QApplication::processEvents();
        ASSERT_NE(w.subWindow(), nullptr);
        for (int step = 0; step < 2; ++step) {
            // Collapsed and expanded again, as Get Details and its replies do.
            if (step == 1) {
                w.SetWindowHeight(frmIPOOrderEntry::kCollapsed);
                QApplication::processEvents();
                w.SetWindowHeight(frmIPOOrderEntry::kExpanded);
                QApplication::processEvents();
            }
            const QRect inside = area->viewport()->rect();
            EXPECT_TRUE(inside.contains(w.subWindow()->geometry()))
                << room << " " << step << " " << w.subWindow()->height();
            // The flag tells which controls must be visible without scrolling: Accept and Cancel.
            // Clear Bids and the order value may lie in a scrolled part.
            const std::pair<const char*, bool> shown[] = {
                {"cmdAccept", true}, {"cmdCancel", true}, {"cmdClear", false}, {"edtAmt", false}};
            for (const auto& [name, command] : shown) {
                auto* c = w.widget()->findChild<QWidget*>(QString::fromLatin1(name));
                ASSERT_NE(c, nullptr) << name;
                // The commands are in sight as they stand; a row the window scrolls comes into
                // sight when it is scrolled to.
                for (QWidget* p = c->parentWidget(); p != nullptr; p = p->parentWidget()) {
                    if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                        // A command found inside a scroll area fails here, even if it happens to
                        // be in sight at the moment.
                        EXPECT_FALSE(command) << name << " scrolls";
                        scroll->ensureWidgetVisible(c, 0, 0);
                    }
                }
                // Whole in sight: no part of it is cut by the window or a panel around it.
                EXPECT_EQ(c->visibleRegion().boundingRect(), c->rect())
                    << name << " " << room << " " << step;
                const QRect at(c->mapTo(area->viewport(), QPoint(0, 0)), c->size());
                EXPECT_TRUE(inside.contains(at)) << name << " " << room << " " << step;
            }
        }
        // The keys still go round in the window's order: the panels, then Accept and Cancel.
        QStringList round;
        // Qt's focus chain is a ring, so the walk starts after Get Details and ends when it comes
        // back to it. Only four landmarks are noted; moving panels into a scroll area must not
        // change their order.
        for (QWidget* f = w.controls().cmdGetDeatils->nextInFocusChain();
             f != w.controls().cmdGetDeatils; f = f->nextInFocusChain()) {
            for (const char* name : {"edtAppNum", "edtChAmt", "cmdAccept", "cmdCancel"}) {
                if (f->objectName() == QLatin1String(name)) {
                    round << f->objectName();
                }
            }
        }
        EXPECT_EQ(round.join(u' '), "edtAppNum edtChAmt cmdAccept cmdCancel");
        w.container()->grab().save(
            QDir::current().absoluteFilePath(QStringLiteral("frmIPOOrderEntry_%1.png").arg(room)));
        // The next round must build a new window for the lower workspace; w is not used after
        // this.
        forms::FormRegistry::DestroyAll();
    }
}

// The value recomputation: discounts, the order value and what the window remembers.
TEST_F(IpoEntryWindow, BidValuesFollowTheDiscountKinds) {
    // For "P" the discount is a percentage: 7 x 99 = 693, less 2.5 per cent is 675.675, rounded up
    // to 676. For "V" it is an amount off each share: 10 x (100 - 5) = 950. "N" ignores the value
    // and leaves the discounted box empty.
    const struct {
        const char* kind;
        const char* discount;
        const char* qty;
        const char* price;
        const char* discounted;
        const char* amount;
        double orderValue;
    } cases[] = {
        {"P", "2.5", "7", "99", "675.675", "676", 693},
        {"V", "5", "10", "100", "950", "950", 1000},
        {"N", "5", "10", "100", "", "1000", 1000},
    };
    for (const auto& c : cases) {
        issue_->RetailDisAvil = QLatin1String(c.kind);
        issue_->RetailDisVal = QLatin1String(c.discount);
        // The discount is set on the issue first and the window is then opened anew, because
        // opening is what reads the issue.
        forms::FormRegistry::DestroyAll();
        auto& w = Open();
        w.controls().edtPrice[0]->setText(QLatin1String(c.price));
        w.controls().edtBid[0]->setText(QLatin1String(c.qty));
        EXPECT_EQ(w.controls().edtDis[0]->text(), QLatin1String(c.discounted)) << c.kind;
        EXPECT_EQ(w.controls().edtAmt->text(), QLatin1String(c.amount)) << c.kind;
        EXPECT_EQ(w.controls().edtChAmt->text(), QLatin1String(c.amount)) << c.kind;
        // The remembered order value is the one before the discount, 693 and not 676, although the
        // amount boxes show the reduced figure.
        EXPECT_EQ(w.values().OrderValue, c.orderValue) << c.kind;
    }
}

TEST_F(IpoEntryWindow, HighestBidTiesGoToTheLaterBidAndClearingLeavesZero) {
    auto& w = Open();
    for (const auto& [bid, qty, price] :
         {std::tuple{0, "10", "100"}, std::tuple{1, "20", "50"}, std::tuple{2, "10", "50"}}) {
        w.controls().edtPrice[bid]->setText(QLatin1String(price));
        w.controls().edtBid[bid]->setText(QLatin1String(qty));
    }
    // Bids 1 and 2 are both worth 1000, and the quantity kept is 20, from the later one. The
    // amount is the highest bid, not the sum of 2500.
    EXPECT_EQ(w.values().MaxBidQty, 20);  // values 1000, 1000, 500
    EXPECT_EQ(w.controls().edtAmt->text(), "1000");
    w.controls().cmbInvestment->setListIndex(1);
    // This change makes the window compute again after the account was chosen; the third bid is
    // now worth 1000 too. The cheque amount must stay empty through it.
    w.controls().edtBid[2]->setText(QStringLiteral("20"));
    EXPECT_EQ(w.controls().edtChAmt->text(), "");  // no cheque for the investment account
    w.values().clearBids();
    // Emptying the value boxes makes the amount be worked out with no bid left; it then reads "0"
    // and is not blank.
    for (QLineEdit* box : w.controls().edtVal) {
        box->setText(QString());
    }
    EXPECT_EQ(w.controls().edtAmt->text(), "0");
}

TEST_F(IpoEntryWindow, FixedPriceLeavesTheRememberedFiguresAndDiscounts) {
    issue_->BookBuildingFlag = QStringLiteral("Fixed Price");
    issue_->RetailDisAvil = QStringLiteral("V");
    issue_->RetailDisVal = QStringLiteral("5");
    auto& w = Open();
    // 12345 and 7 cannot result from the bid of 10 at 100 below, so finding them unchanged shows
    // that a fixed price issue does not write these two figures.
    w.values().OrderValue = 12345;
    w.values().MaxBidQty = 7;
    w.controls().edtPrice[0]->setText(QStringLiteral("100"));
    w.controls().edtBid[0]->setText(QStringLiteral("10"));
    EXPECT_EQ(w.controls().edtAmt->text(), "1000");
    // The issue offers 5 off each share, yet a fixed price bid takes no discount: 10 x 100 stays
    // 1000.
    EXPECT_EQ(w.controls().edtDis[0]->text(), "");
    EXPECT_EQ(w.values().OrderValue, 12345);
    EXPECT_EQ(w.values().MaxBidQty, 7);
    EXPECT_FALSE(w.controls().ChkPPayment->isEnabled());
}

TEST_F(IpoEntryWindow, PartPaymentTakesTheLargestBidAndGivesTheFullAmountBack) {
    issue_->RetailPartPayAvil = QStringLiteral("V");
    issue_->RetailPartPayVal = QStringLiteral("12.5");
    auto& w = Open();
    // The bids are worth 10000, 30000 and 30000. The full cheque amount is the largest one, 30000,
    // and not their sum.
    for (const auto& [bid, qty] : {std::pair{0, "100"}, std::pair{1, "300"}, std::pair{2, "300"}}) {
        w.controls().edtPrice[bid]->setText(QStringLiteral("100"));
        w.controls().edtBid[bid]->setText(QLatin1String(qty));
    }
    ASSERT_TRUE(w.controls().ChkPPayment->isEnabled());
    EXPECT_EQ(w.controls().edtChAmt->text(), "30000");
    w.controls().ChkPPayment->setValue(1);
    // The part payment is charged per share on the largest bid: 300 x 12.5 = 3750.
    EXPECT_EQ(w.controls().edtChAmt->text(), "3750");
    EXPECT_EQ(w.controls().lblPartPaymentVal->text(), "12.5");
    EXPECT_FALSE(w.controls().lblPartPaymentVal->isHidden());
    // A bid change unticks it and the full amount comes back.
    w.controls().edtBid[0]->setText(QStringLiteral("200"));
    EXPECT_FALSE(w.controls().ChkPPayment->isChecked());
    EXPECT_EQ(w.controls().edtChAmt->text(), "30000");
    EXPECT_TRUE(w.controls().lblPartPaymentVal->isHidden());
}

TEST_F(IpoEntryWindow, CutOffPriceArrowKeysAndClientTypes) {
    // With the cap at 500 and the retail limit at 50000, exactly 100 shares reach the limit at the
    // cut-off price.
    issue_->CapPrice = 500;
    issue_->NIInvMinVal = 50000;
    auto& w = Open();
    // 101 x 500 = 50500 is over the limit. The message appears and the tick stays, but the cut-off
    // price is not taken: the price box remains open for typing.
    w.controls().edtBid[0]->setText(QStringLiteral("101"));
    w.controls().ChkCuttOff->setValue(1);
    EXPECT_EQ(prompt_.messageTexts().back(),
              "Cut Off Price Value should not be Greater than Retail Value");
    EXPECT_TRUE(w.controls().ChkCuttOff->isChecked());
    EXPECT_TRUE(w.controls().edtPrice[0]->isEnabled());
    w.controls().ChkCuttOff->setValue(0);
    // 100 x 500 = 50000 equals the limit and is accepted, so only a value above it is refused. The
    // price then reads "0" and is locked, while the bid is valued at the cap.
    w.controls().edtBid[0]->setText(QStringLiteral("100"));
    w.controls().ChkCuttOff->setValue(1);
    EXPECT_EQ(w.controls().edtPrice[0]->text(), "0");
    EXPECT_FALSE(w.controls().edtPrice[0]->isEnabled());
    EXPECT_EQ(w.controls().edtVal[0]->text(), "50000");  // at the cap price
    // 110 x 500 = 55000 passes the limit after the tick was accepted. The box is disabled but
    // keeps its tick until the bids are cleared.
    w.controls().edtBid[0]->setText(QStringLiteral("110"));
    EXPECT_FALSE(w.controls().ChkCuttOff->isEnabled());  // above the retail limit, still ticked
    EXPECT_TRUE(w.controls().ChkCuttOff->isChecked());
    w.values().clearBids();
    EXPECT_TRUE(w.controls().ChkCuttOff->isEnabled());
    EXPECT_FALSE(w.controls().ChkCuttOff->isChecked());

    // Arrow keys step by the lot size and never go below 0.
    QLineEdit* q = w.controls().edtBid[1];
    q->setText(QStringLiteral("5"));
    // 5 less the lot of 10 would be -5; the step stops at 0.
    QTest::keyClick(q, Qt::Key_Down);
    EXPECT_EQ(q->text(), "0");
    q->clear();
    // An empty box counts as 0, so one step up gives a whole lot.
    QTest::keyClick(q, Qt::Key_Up);
    EXPECT_EQ(q->text(), "10");

    // Index 1 is the unregistered client: the details are typed and not fetched, so the investor
    // box is locked and the DP ID starts with "IN". Going back to index 0 must undo the button
    // text and the lock.
    w.controls().cmbClientType->setListIndex(1);
    EXPECT_EQ(w.controls().cmdGetDeatils->text(), "Enter Details");
    EXPECT_EQ(w.controls().edtDPID->text(), "IN");
    EXPECT_FALSE(w.controls().edtClientId->isEnabled());
    EXPECT_FALSE(w.controls().cmbInvestment->isEnabled());
    EXPECT_TRUE(w.controls().Combo2->isHidden());
    w.controls().cmbClientType->setListIndex(0);
    EXPECT_EQ(w.controls().cmdGetDeatils->text(), "Get Details");
    EXPECT_TRUE(w.controls().edtClientId->isEnabled());
}

// A buy key over the ticket hands the keyboard to its investor box, enabled again; over any
// other window it does nothing.
TEST_F(IpoEntryWindow, ABuyKeyOverTheTicketGivesItsInvestorBoxTheKeyboard) {
    auto& w = Open();
    // The box is disabled first, so that the call has to enable it before it can take the focus.
    w.controls().edtClientId->setEnabled(false);
    w.controls().cmbClientType->setFocus();
    forms::VbForm other(QStringLiteral("frmOther"));
    // The call receives the window the key was pressed over and must change nothing unless that is
    // the ticket.
    modules::Ipo().TakeInvestorOnIpoTicket(other);
    EXPECT_FALSE(w.controls().edtClientId->isEnabled());
    modules::Ipo().TakeInvestorOnIpoTicket(w);
    EXPECT_TRUE(w.controls().edtClientId->isEnabled());
    // focusWidget() of the form names the child that has, or would get, the focus, so the check
    // does not need the window to be active on the desktop.
    EXPECT_EQ(w.widget()->focusWidget(), w.controls().edtClientId);
}

TEST_F(IpoEntryWindow, KeyFiltersBoundWhatCanBeTyped) {
    auto& w = Open();
    const ipo::EntryControls& c = w.controls();
    // Types real key presses, because the filters act on keys. setText, which the other tests use,
    // goes round them and can put in text that a user could not type.
    const auto type = [&](QLineEdit* e, const QString& keys) {
        e->setFocus();
        QTest::keyClicks(e, keys);
        return e->text();
    };
    // Small letters become capitals. A letter after the digits is let through while typing; Accept
    // is what refuses such a number.
    EXPECT_EQ(type(c.edtAppNum, "ab12x"), "AB12X");
    EXPECT_EQ(type(c.edtBid[0], "1a2.3"), "123");
    // 24 letters are typed and 21 are kept.
    EXPECT_EQ(type(c.edtAppName, QString(24, u'a')), QString(21, u'A'));
    // The branch box keeps letters, points and blanks and drops the digit.
    EXPECT_EQ(type(c.edtBranch, "m.g. road1"), "M.G. ROAD");
    EXPECT_EQ(type(c.edtPrice[0], "123456"), "12345");  // the box's own five
}

// The checks of Accept in their order: each row spoils one field of a valid application.
TEST_F(IpoEntryWindow, AcceptChecksInOrderWithTheirTextsAndFocus) {
    const struct {
        // Each entry damages a window freshly filled by Valid, so the expected message can only
        // come from that change. A null focus means that the place of the focus is not checked.
        std::function<void(frmIPOOrderEntry&)> spoil;
        const char* message;
        const char* focus;
    } cases[] = {
        {[](auto& w) { w.controls().edtAppNum->clear(); }, "Application Number cannot be empty",
         "edtAppNum"},
        {[](auto& w) { w.controls().edtAppNum->setText("A1B2"); }, "Invalid Application Number",
         "edtAppNum"},
        {[](auto& w) { w.controls().edtAppNum->setText("12A4"); }, "Invalid Application Number",
         "edtAppNum"},
        {[](auto& w) { w.controls().edtAppName->setText("  "); }, "Applicant Name cannot be empty",
         "edtAppName"},
        {[](auto& w) {
             // The PAN may be missing only up to 50000: 510 x 100 = 51000 makes it compulsory.
             w.controls().edtPAN1->clear();
             w.controls().edtBid[0]->setText("510");
         },
         "Applicant PAN cannot be empty if Amount is greater than 50000", "edtPAN1"},
        {[](auto& w) { w.controls().edtPAN1->setText("ABCDE123F"); }, "Not a Valid PAN.",
         "edtPAN1"},
        {[](auto& w) { w.controls().edtPAN1->setText("AB1DE1234F"); }, "Not a Valid PAN.",
         "edtPAN1"},
        {[](auto& w) { w.controls().edtPAN1->setText("ABCDE12A4F"); }, "Not a Valid PAN.",
         "edtPAN1"},
        {[](auto& w) { w.controls().edtAmt->setText(" "); }, "Amount cannot be empty", "edtAmt"},
        {[](auto& w) { w.controls().edtAmt->setText("x5"); }, "Amount cannot be Zero", "edtAmt"},
        {[](auto& w) {
             w.controls().Combo2->setEditText("Others");
             w.controls().edtDepName->clear();
         },
         "Depository Name cannot be empty", "edtDepName"},
        {[](auto& w) { w.controls().edtDrBank->clear(); }, "Bank Drawn cannot be empty",
         "edtDrBank"},
        {[](auto& w) { w.controls().edtChNum->clear(); }, "Cheque/DD Number cannot be empty",
         "edtChNum"},
        {[](auto& w) { w.controls().edtBranch->clear(); }, "Branch Name cannot be empty",
         "edtBranch"},
        {[](auto& w) { w.controls().edtChAmt->setText("0"); },
         "Cheque Amount cannot be empty or Zero", "edtChAmt"},
        {[](auto& w) { w.controls().DetDTChqDate->setDate(QDate::currentDate().addDays(3)); },
         "Cheque Date should be between IPO Start date and End date", "DetDTChqDate"},
        {[](auto& w) {
             // 95 x 3000 = 285000 lies above the retail limit of 200000, while the first bid of
             // 10000 lies below it.
             w.controls().edtPrice[1]->setText("95");
             w.controls().edtBid[1]->setText("3000");
         },
         "Bid Value should fall in a specified range", nullptr},
        {[](auto& w) { w.controls().edtBid[0]->setText("105"); },
         "Bid1 is not Multiple of Lot size", "edtBid1"},
        {[](auto& w) {
             // 15 reaches the minimum of 10 but is not a multiple of the lot of 10.
             w.controls().edtPrice[1]->setText("96");
             w.controls().edtBid[1]->setText("15");
         },
         "Bid2 is not Multiple of Lot size", "edtBid2"},
        {[](auto& w) {
             // 5 breaks both the lot rule and the minimum; the lot rule is checked first, so its
             // text is the one expected.
             w.controls().edtPrice[2]->setText("97");
             w.controls().edtBid[2]->setText("5");
         },
         "Bid3 is not Multiple of Lot size", "edtBid3"},
        {[](auto& w) {
             // 0 is a multiple of any lot, so it passes the lot check and is stopped by the
             // minimum.
             w.controls().edtPrice[1]->setText("96");
             w.controls().edtBid[1]->setText("0");
         },
         "Bid2 cannot be less than Minimum Qty", "edtBid2"},  // before the zero check
        {[](auto& w) { w.controls().edtPrice[0]->setText("94"); },
         "Price1 cannot be more than Cap price and less than Floor price", "edtPrice1"},
        {[](auto& w) { w.controls().edtBid[2]->setText("20"); }, "Price3 cannot be empty",
         "edtPrice3"},
        {[](auto& w) { w.controls().edtPrice[2]->setText("96"); },
         "edtBid3 cannot be Zero or empty", "edtBid3"},
    };
    for (const auto& c : cases) {
        forms::FormRegistry::DestroyAll();
        auto& w = Valid();
        w.show();
        c.spoil(w);
        const size_t before = prompt_.calls().size();
        w.cmdAccept_Click();
        // Exactly one prompt: Accept stops at the first failed check and does not list the later
        // ones.
        ASSERT_EQ(prompt_.calls().size(), before + 1) << c.message;
        EXPECT_EQ(prompt_.calls().back().text, QLatin1String(c.message));
        if (c.focus != nullptr) {
            const QWidget* focus = w.focusWidget();
            while (focus != nullptr && focus->objectName() != QLatin1String(c.focus)) {
                // The focus may be on an inner editor, so the walk goes up through the parents
                // until it meets the expected name; reaching null means that the focus is
                // elsewhere.
                focus = focus->parentWidget();  // the date picker's own editor
            }
            EXPECT_NE(focus, nullptr) << c.message;
        }
        if (QLatin1String(c.message) == QLatin1String("Not a Valid PAN.")) {
            EXPECT_EQ(prompt_.calls().back().title, "Valid PAN is required");
            EXPECT_EQ(prompt_.calls().back().icon, prompt::Icon::Information);
        }
        // A refused application must leave Accept usable, or the user could not correct the field
        // and try again.
        EXPECT_TRUE(w.controls().cmdAccept->isEnabled()) << c.message;
        // Refused here: no answer is awaited that could empty the window later.
        EXPECT_FALSE(messagecentre::State().IPOEntryPending) << c.message;
    }
}

TEST_F(IpoEntryWindow, UnregisteredDepositoryChecks) {
    // NSDL wants a DP ID of eight characters and an account of eight; CDSL wants no DP ID and an
    // account of sixteen. The refused cases are one character short, or carry a DP ID where none
    // belongs.
    const struct {
        const char* dep;
        const char* dpId;
        const char* account;
        const char* message;  // null: passes to the preview
    } cases[] = {
        {"NSDL", "IN300001", "10000001", nullptr},
        {"NSDL", "IN30001", "10000001", "Invalid DP ID (Check the length)"},
        {"NSDL", "IN300001", "1000001", "Invalid DP Account Number"},
        {"CDSL", "X", "1234567890123456", "DP ID should be blank"},
        {"CDSL", "", "123456789012345", "Invalid DP Account Number"},
    };
    for (const auto& c : cases) {
        forms::FormRegistry::DestroyAll();
        auto& w = Valid();
        // The client type is changed before the boxes are filled, because the change rewrites some
        // of them, such as the DP ID. The texts Valid had entered are therefore set again below.
        w.controls().cmbClientType->setListIndex(1);
        w.controls().cmbDepDet->Clear();
        w.controls().cmbDepDet->AddItem(QLatin1String(c.dep));
        w.controls().cmbDepDet->setListIndex(0);
        const ipo::EntryControls& t = w.controls();
        for (const auto& [box, text] :
             {std::pair{t.edtAppNum, "AB12345"}, std::pair{t.edtAppName, "ASHA MEHTA"},
              std::pair{t.edtPrice[0], "100"}, std::pair{t.edtBid[0], "100"},
              std::pair{t.edtDrBank, "STATE BANK"}, std::pair{t.edtChNum, "1"},
              std::pair{t.edtBranch, "FORT"}, std::pair{t.edtDepName, "HARBOUR SEC"}}) {
            box->setText(QLatin1String(text));
        }
        w.controls().edtDPID->setText(QLatin1String(c.dpId));
        w.controls().edtDPAcc->setText(QLatin1String(c.account));
        if (c.message == nullptr) {
            // A passing application opens the preview as a modal window; hiding it ends the modal
            // state and lets cmdAccept_Click return.
            prompt_.onModal([](forms::FormBase& f) { f.Hide(); });
        }
        const size_t before = prompt_.calls().size();
        w.cmdAccept_Click();
        if (c.message == nullptr) {
            EXPECT_EQ(prompt_.calls().back().kind, uitest::ScriptedPrompt::Kind::Modal);
        } else {
            ASSERT_EQ(prompt_.calls().size(), before + 1);
            EXPECT_EQ(prompt_.calls().back().text, QLatin1String(c.message));
        }
    }
}

TEST_F(IpoEntryWindow, EqualBidsAreAskedAboutOnceOrInTurn) {
    const struct {
        const char* q2;
        const char* p2;
        const char* q3;
        const char* p3;
        // Equality is judged on the bids' values. With 200 at 99 the second bid is worth 19800 and
        // only bids 1 and 3 match at 10000. In the second case the third bid has no price and so
        // no value to compare.
        std::vector<const char*> questions;
    } cases[] = {
        {"100",
         "100",
         "100",
         "100",
         {"Bid 1 value ,Bid 2 value and Bid3 value are Equal. Do u want to continue?"}},
        {"100",
         "100",
         "100",
         "",
         {"Bid 1 value and Bid 2 value are Equal. Do u want to continue?"}},
        {"200",
         "99",
         "100",
         "100",
         {"Bid 1 value and Bid 3 value are Equal. Do u want to continue?"}},
    };
    for (const auto& c : cases) {
        forms::FormRegistry::DestroyAll();
        auto& w = Valid();
        w.controls().edtPrice[1]->setText(QLatin1String(c.p2));
        w.controls().edtBid[1]->setText(QLatin1String(c.q2));
        w.controls().edtPrice[2]->setText(QLatin1String(c.p3));
        w.controls().edtBid[2]->setText(QLatin1String(c.q3));
        for (size_t i = 0; i < c.questions.size(); ++i) {
            // The answers are queued before Accept runs, since the question is asked and answered
            // inside the click.
            prompt_.answerMessage(prompt::vbCancel);
        }
        const size_t before = prompt_.calls().size();
        w.cmdAccept_Click();
        // Cancel ends Accept at once: neither a further question nor the preview follows.
        ASSERT_EQ(prompt_.calls().size(), before + 1);
        EXPECT_EQ(prompt_.calls().back().text, QLatin1String(c.questions[0]));
        EXPECT_EQ(prompt_.calls().back().buttons, prompt::Buttons::OKCancel);
    }
}

// What an accepted application leaves in the record, slot by slot, and in the preview.
TEST_F(IpoEntryWindow, AcceptFillsTheRecordAndThePreview) {
    auto& w = Valid();
    // Bid 2 is left empty on purpose, to show how a gap between two bids is stored and displayed.
    w.controls().edtPrice[2]->setText(QStringLiteral("98"));
    w.controls().edtBid[2]->setText(QStringLiteral("50"));
    w.controls().edtChAmt->setText(QStringLiteral("10000"));
    auto& d = forms::FormRegistry::Get<frmIPODetails>();
    d.ensureLoaded();
    d.edtApplicaant2Name()->setText(QStringLiteral("RAVI MEHTA"));
    d.edtPAN2()->setText(QStringLiteral("BCDEF2345G"));
    d.edtApplicaant3Name()->setText(QStringLiteral("MIRA MEHTA"));
    d.edtPAN3()->setText(QStringLiteral("CDEFG3456H"));
    // The dialog's own button writes the joint applicants to the record; Accept later must keep
    // what it finds there.
    d.Command1_Click();
    frmIPOOrderPreview* shown = nullptr;
    // Runs while the preview is up, inside cmdAccept_Click. Accept must be disabled during that
    // time, so that the same application cannot be started twice.
    prompt_.onModal([&](forms::FormBase& f) {
        shown = dynamic_cast<frmIPOOrderPreview*>(&f);
        EXPECT_FALSE(w.controls().cmdAccept->isEnabled());
        f.Hide();
    });
    w.cmdAccept_Click();
    ASSERT_NE(shown, nullptr);
    const funds::FundOrderRecord& r = ipo::IpoOrder();
    // Offsets name slots of the record. The lists hold only the bids that were made, joined by a
    // bar and closed by a semicolon, so "100|50;" has no place for the empty bid 2. The unique
    // symbol keeps its trailing blanks, while the exchange symbol loses them.
    const struct {
        int offset;
        const char* text;
    } texts[] = {
        {s::Series, "EQ"},
        {s::ClientID, "INV0001"},
        {s::ClientName, "ASHA MEHTA"},
        {s::IpoMfUniqueSymbol, "900101   "},
        {s::AppNoPrefix, "AB"},
        {s::AppNo, "12345"},
        {s::Symbol, "HARBOUR"},
        {s::OrderValue, "10000"},
        {s::BidderType, "RTL"},
        {s::BidQtyList, "100|50;"},
        {s::BidPriceList, "100|98;"},
        {s::InvestorTaxStatus, "ORES"},
        {s::PANNumber, "ABCDE1234F"},
        {s::NomineFlag, "D"},
        {s::Amount, "10000"},
        {s::BankName, "STATE BANK"},
        {s::BranchName, "FORT"},
        {s::ChequeorDDNo, "123456"},
        {s::ChequeAmount, "10000"},
        {s::PhoneNumber, "9820012345"},
        {s::AddressHomeFlag, "Y"},
        {s::DPID, "IN300001"},
        {s::DPAccNo, "10000001"},
        {s::DepName, "HARBOUR SECURITIES"},
        {s::PartDepName, "NSDL"},
        {s::ApplicantName2, "RAVI MEHTA"},
        {s::ApplicantPAN2, "BCDEF2345G"},
        {s::ApplicantSalutation3, "Mr."},
        {s::PartPayFlag, "X"},
        {s::PartPayAmount, ""},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(r.TextOrEmpty(t.offset), QLatin1String(t.text)) << t.offset;
    }
    EXPECT_EQ(r.TextOrEmpty(s::IssueName), issue_->IssueName);
    EXPECT_EQ(r.TextOrEmpty(s::IssueName2), issue_->IssueName);
    EXPECT_EQ(r.Int(s::ExDestination), 0);
    EXPECT_EQ(r.Int(s::Side), 0);
    EXPECT_EQ(r.Int(s::BidType), 1);
    EXPECT_EQ(r.Int(s::PaymentMode), 2);
    // Two legs, matching the two entries in the quantity and price lists.
    EXPECT_EQ(r.Int(s::NoOfOrderLegs), 2);
    const QDate today = QDate::currentDate();
    // The cheque date is stored as the number yyyymmdd; 5 January 2026 would be 20260105. The date
    // box was not touched, so it holds today.
    EXPECT_EQ(r.Int(s::ChequeDate), today.year() * 10000 + today.month() * 100 + today.day());
    // The heading sits above the first row, clear of it.
    const auto* heading = shown->findChild<QLabel*>(QStringLiteral("lblHeading"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "IPO Order Preview");
    // The two labels may have different parents, so the first row's top is converted to the
    // preview's coordinates.
    EXPECT_LE(heading->geometry().bottom(), shown->values().Label1->mapTo(shown, QPoint(0, 0)).y());
    EXPECT_EQ(shown->values().Label1->text(), "ASHA MEHTA / ABCDE1234F");
    EXPECT_EQ(shown->values().Label2->text(), "RAVI MEHTA");
    EXPECT_EQ(shown->values().Label5->text(), "Cheque");
    EXPECT_EQ(shown->values().Label47->text(), "10000");
    // Unlike the record's lists, the preview keeps each bid in its own row: bid 3 stays in the
    // third and the empty second row remains visible.
    EXPECT_EQ(shown->values().bids[1].quantity->text(), "");  // bid 2 is empty, its row shown
    EXPECT_FALSE(shown->values().bids[1].quantity->isHidden());
    EXPECT_EQ(shown->values().bids[2].quantity->text(), "50");
}

TEST_F(IpoEntryWindow, ChequeAmountAgainstTheOrderValue) {
    auto& w = Valid();
    // The order value is 10000. A cheque of 9000 is refused outright, whereas one of 12000 is only
    // questioned and may go on if the user agrees.
    w.controls().edtChAmt->setText(QStringLiteral("9000"));
    w.cmdAccept_Click();
    EXPECT_EQ(prompt_.calls().back().text,
              "Cheque Amount is Less Than the Order Value Amount. . Can't Proceed");
    w.controls().edtChAmt->setText(QStringLiteral("12000"));
    prompt_.answerMessage(prompt::vbNo);
    w.cmdAccept_Click();
    EXPECT_EQ(prompt_.calls().back().text,
              "Cheque Amount is Greater Than Order Value Amount. Do you want to continue?");
    EXPECT_EQ(prompt_.calls().back().title, "Pelk Workstation");
    EXPECT_EQ(prompt_.calls().back().buttons, prompt::Buttons::YesNo);
}

TEST_F(IpoEntryWindow, FixedPriceApplicationIsClassedByItsOwnAmount) {
    issue_->BookBuildingFlag = QStringLiteral("Fixed Price");
    // The limit of 5000 lies below the application's 10000, so the bidder has to be classed as
    // "NIB".
    issue_->NIInvMinVal = 5000;
    auto& w = Valid();
    // A fixed price issue does not update OrderValue. Classing by this 0 would give a retail
    // bidder, so "NIB" shows that the application's own amount was used.
    w.values().OrderValue = 0;  // what an earlier application would have left
    w.controls().edtChAmt->setText(QStringLiteral("10000"));
    prompt_.onModal([](forms::FormBase& f) { f.Hide(); });
    w.cmdAccept_Click();
    EXPECT_EQ(ipo::IpoOrder().TextOrEmpty(s::BidderType), "NIB");
    // Bid type 0 marks fixed price; the book-building application above leaves 1.
    EXPECT_EQ(ipo::IpoOrder().Int(s::BidType), 0);
}

TEST_F(IpoEntryWindow, ApplicantDetailsChecks) {
    auto& d = forms::FormRegistry::Get<frmIPODetails>();
    d.ensureLoaded();
    const struct {
        // Pairs of a getter of the dialog and the text for its box, so that each case names only
        // the boxes it fills.
        std::vector<std::pair<QLineEdit* (frmIPODetails::*)() const, const char*>> typed;
        const char* message;
    } cases[] = {
        {{{&frmIPODetails::Text4, "RAJ"}}, "Applicant Address1 cannot be empty"},
        {{{&frmIPODetails::Text4, "RAJ"}, {&frmIPODetails::edtAddress1, "1 MAIN ST"}},
         "City cannot be empty"},
        {{{&frmIPODetails::edtAddress1, "1"},
          {&frmIPODetails::Text6, "PUNE"},
          {&frmIPODetails::Text7, "INDIA"},
          {&frmIPODetails::Text9, "41100"}},
         "Pincode should be minimum 6 Digits long"},
        {{{&frmIPODetails::edtPAN3, "CDEFG3456H"}}, "Applicant Name2 cannot be empty"},
        {{{&frmIPODetails::edtApplicaant2Name, "A"},
          {&frmIPODetails::edtApplicaant3Name, "B"},
          {&frmIPODetails::edtPAN2, "BCDE12345G"}},
         "Applicant2 PAN is Not a Valid PAN."},
    };
    for (const auto& c : cases) {
        // The dialog is kept for all cases, so it has to be emptied before each one.
        d.ResetAll();
        for (const auto& [box, text] : c.typed) {
            (d.*box)()->setText(QLatin1String(text));
        }
        d.Command1_Click();
        EXPECT_EQ(prompt_.calls().back().text, QLatin1String(c.message));
    }
    // Only the date of birth changed: nothing written.
    d.ResetAll();
    ipo::IpoOrder().Zero();
    d.Command1_Click();
    // The test is for a slot that was never written, not for an empty text: has_value() is false
    // only if the dialog left the zeroed record alone.
    EXPECT_FALSE(ipo::IpoOrder().Text(s::AddressLine1).has_value());
}

TEST_F(IpoEntryWindow, GetDetailsWithoutAnIdAndForAnUnregisteredClient) {
    auto& w = Open();
    // Without an investor ID nothing is requested and the status list keeps the 15 entries it had
    // on opening.
    w.cmdGetDeatils_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Enter Investor ID.");
    EXPECT_EQ(prompt_.calls().back().title, "Investor ID field is required");
    EXPECT_EQ(w.controls().cmbStatus->ListCount(), 15);  // nothing rebuilt
    w.controls().cmbClientType->setListIndex(1);
    w.cmdGetDeatils_Click();
    // For an unregistered client there is no reply to wait for: the click itself rebuilds the
    // lists and leaves out the statuses the issue excludes.
    EXPECT_EQ(w.controls().cmbStatus->ListCount(), 14);  // 16 less NRIN and FIIN
    EXPECT_EQ(w.controls().cmbStatus->findText("NRIN"), -1);
    EXPECT_EQ(w.controls().cmbDepDet->ListCount(), 2);
    EXPECT_EQ(w.controls().cmbDepDet->Text(), "CDSL");
    // CDSL is selected first and its applications must have a blank DP ID, so the box is locked.
    EXPECT_FALSE(w.controls().edtDPID->isEnabled());
}

TEST_F(IpoEntryWindow, AnInvestmentAccountApplicationHasNoChequeAndNoApplicationNumber) {
    auto& w = Valid();
    // Index 1 pays from the investment account. No paper form or cheque is involved, so the
    // application number is cleared and locked and the cheque panel disabled.
    w.controls().cmbInvestment->setListIndex(1);
    EXPECT_TRUE(w.controls().edtAppNum->text().isEmpty());
    EXPECT_FALSE(w.controls().edtAppNum->isEnabled());
    EXPECT_FALSE(w.controls().Frame10->isEnabled());
    // A new bid of 110 x 100 = 11000 makes the window compute again; the amount follows, but the
    // cheque box must stay empty.
    w.controls().edtBid[0]->setText(QStringLiteral("110"));
    EXPECT_EQ(w.controls().edtChAmt->text(), "");
    frmIPOOrderPreview* shown = nullptr;
    prompt_.onModal([&](forms::FormBase& f) {
        shown = dynamic_cast<frmIPOOrderPreview*>(&f);
        // Cancel is pressed while the preview is still modal, so control comes back through
        // cmdAccept_Click with the record already filled.
        shown->cmdCancel_Click();
    });
    w.cmdAccept_Click();
    // If no preview came, a check refused the application; the collected messages then say which
    // one.
    ASSERT_NE(shown, nullptr) << prompt_.messageTexts().join(" | ").toStdString();
    const funds::FundOrderRecord& r = ipo::IpoOrder();
    // Payment mode 1 is the investment account; the cheque application above leaves 2.
    EXPECT_EQ(r.Int(s::PaymentMode), 1);
    EXPECT_EQ(r.TextOrEmpty(s::Amount), "11000");
    EXPECT_EQ(r.TextOrEmpty(s::AppNoPrefix), "");
    EXPECT_EQ(r.TextOrEmpty(s::AppNo), "");
    EXPECT_EQ(shown->values().Label5->text(), "Investment A/C");
    EXPECT_EQ(shown->values().Label9->text(), "");
    EXPECT_TRUE(shown->values().Label49->isHidden());
    EXPECT_TRUE(w.controls().cmdAccept->isEnabled());  // the preview's Cancel gives it back
}

// The replies as the road hands them over: two depositories, and an investor reply repeated on
// a second page.
TEST_F(IpoEntryWindow, RepliesFillTheDepositoriesAndRefuseAnExcludedInvestorOnce) {
    namespace rec = pelk::records;
    auto& w = Open();
    w.controls().edtClientId->setText(QStringLiteral("INV0001"));
    w.controls().edtClientId->list().hide();
    w.cmdGetDeatils_Click();
    // Makes a depository reply. The text slots cover the whole record, since its strings are
    // addressed from the start; the PAN and the second holder's name are the same in both replies.
    const auto dp = [](const char* id, const char* account, const char* name) {
        notification::DpItem item;
        item.texts.resize(sizeof(rec::InvestorDpRec) / sizeof(char16_t*));
        item.text(&rec::InvestorDpRec::DepId) = QLatin1String(id);
        item.text(&rec::InvestorDpRec::DepAccNo) = QLatin1String(account);
        item.text(&rec::InvestorDpRec::DepName) = QLatin1String(name);
        item.text(&rec::InvestorDpRec::Text28) = QStringLiteral("ABCDE1234F");
        item.text(&rec::InvestorDpRec::Text20) = QStringLiteral("RAVI MEHTA");
        return item;
    };
    const auto investor = [](const char* status) {
        notification::InvestorDetailItem item;
        item.firstText = offsetof(rec::InvestorDetailRec, Text4);
        // This record begins with figures, so its text slots are counted from Text4 and not from
        // the start, and firstText must say so.
        item.texts.resize((sizeof(rec::InvestorDetailRec) - item.firstText) / sizeof(char16_t*));
        // The date of birth as yyyymmdd; the details dialog has to show 15 January 1980.
        item.raw.Int0 = 19800115;
        item.text(&rec::InvestorDetailRec::Text8) = QStringLiteral("ASHA");
        item.text(&rec::InvestorDetailRec::Text40) = QStringLiteral("9820012345");
        item.text(&rec::InvestorDetailRec::Text96) = QLatin1String(status);
        item.text(&rec::InvestorDetailRec::Text44) = QStringLiteral("O");
        return item;
    };
    notification::Road().UIIPODTLRP.push(dp("12010600", "1201060000012345", "CDSL DP"));
    notification::Road().UIIPODTLRP.push(dp("IN300001", "10000001", "NSDL DP"));
    notification::Road().UIDTLQRYRP.push(investor("IND"));
    // One dispatch empties both queues, the depositories and the investor, as when several replies
    // have gathered before the window is notified.
    notification::DispatchNotify(0, 0);
    EXPECT_EQ(w.controls().cmbDepDet->ListCount(), 2);
    EXPECT_EQ(w.controls().cmbDepDet->List(0), "CDSL");
    // The list has CDSL first, but the NSDL depository is the one selected, and its ID, account
    // and name fill the boxes.
    EXPECT_EQ(w.controls().cmbDepDet->Text(), "NSDL");
    EXPECT_EQ(w.controls().edtDPID->text(), "IN300001");
    EXPECT_EQ(w.controls().edtDPAcc->text(), "10000001");
    EXPECT_EQ(w.controls().edtDepName->text(), "NSDL DP");
    EXPECT_FALSE(w.controls().edtDPID->isEnabled());
    EXPECT_EQ(w.Height(), frmIPOOrderEntry::kExpanded);
    EXPECT_EQ(w.controls().edtAppName->text(), "ASHA");
    EXPECT_EQ(w.controls().cmbStatus->Text(), "IND");
    auto& d = forms::FormRegistry::Get<frmIPODetails>();
    EXPECT_EQ(d.cmbOccupation()->Text(), "Others");
    EXPECT_EQ(d.DetDTDOB()->date(), QDate(1980, 1, 15));
    EXPECT_EQ(d.edtApplicaant2Name()->text(), "RAVI MEHTA");
    // Choosing the other depository lists its accounts with their names.
    w.controls().cmbDepDet->setListIndex(0);
    EXPECT_EQ(w.controls().edtDPAcc->text(), "1201060000012345");
    EXPECT_EQ(w.controls().edtDepName->text(), "CDSL DP");

    // The issue excludes NRIN: a reply in two pages refuses once and leaves the window small.
    w.cmdGetDeatils_Click();
    // The trailing blanks must not hide the match: "NRIN  " is trimmed before it is compared with
    // the excluded statuses.
    notification::Road().UIDTLQRYRP.push(investor("NRIN  "));
    notification::Road().UIDTLQRYRP.push(investor("NRIN  "));
    notification::DispatchNotify(0, 0);
    // Both pages carry the excluded status, but the user is told only once, and the window stays
    // collapsed so that no application can be filled in.
    EXPECT_EQ(prompt_.messageTexts().count("Not a Valid Investor to Place this IPO"), 1);
    EXPECT_EQ(w.Height(), frmIPOOrderEntry::kCollapsed);
}

// A Submit nobody takes writes an error line and keeps the application.
TEST_F(IpoEntryWindow, SubmitWithoutAComponentKeepsEverything) {
    auto& w = Valid();
    w.controls().edtChAmt->setText(QStringLiteral("10000"));
    // Presses Submit while the preview is modal. The cast needs no check, because the valid
    // application above opens no other modal form.
    prompt_.onModal(
        [](forms::FormBase& f) { static_cast<frmIPOOrderPreview&>(f).Command1_Click(); });
    w.cmdAccept_Click();
    // The registry still holds the preview after it has closed, so the result of its last send can
    // be read here.
    auto& preview = forms::FormRegistry::Get<frmIPOOrderPreview>();
    EXPECT_NE(preview.lastSendResult(), 0);
    const QString log = forms::FormRegistry::Get<frmMessageWindow>().Log_txt(4)->toPlainText();
    EXPECT_TRUE(log.contains("not sent to Exchange")) << log.toStdString();
    EXPECT_TRUE(log.contains("(no component took the request)")) << log.toStdString();
    // The entry window is cleared only by a successful order. After a failed send the typed
    // application must remain and Accept must work, so that it can be submitted again.
    EXPECT_EQ(w.controls().edtAppName->text(), "ASHA MEHTA");
    EXPECT_TRUE(w.controls().cmdAccept->isEnabled());
}

// A Submit refused for a text longer than its field names the field in its error line.
TEST_F(IpoEntryWindow, ASubmitRefusedForALongFieldNamesIt) {
    auto& w = Valid();
    w.controls().edtChAmt->setText(QStringLiteral("10000"));
    prompt_.onModal([](forms::FormBase& f) {
        if (auto* preview = dynamic_cast<frmIPOOrderPreview*>(&f)) {
            // The long text is written straight into the record once the preview is open, after
            // the checks of Accept, so that only Submit can refuse it. It has 24 characters and
            // the field holds 20.
            ipo::IpoOrder().SetText(ipo::slot::AddressLine1,
                                    QStringLiteral("91 Station Road, Chennai"));
            preview->Command1_Click();
        }
    });
    w.cmdAccept_Click();
    const QString log = forms::FormRegistry::Get<frmMessageWindow>().Log_txt(4)->toPlainText();
    EXPECT_TRUE(log.contains("(Address 1 holds 20 characters; 91 Station Road, Chennai has 24.)"))
        << log.toStdString();
    // The line must explain the refusal in words, with the field's name and both lengths, and must
    // not show the bare code.
    EXPECT_FALSE(log.contains("code 102")) << log.toStdString();
}

}  // namespace
