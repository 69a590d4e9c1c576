// The fund order window's checks, scheme lookup and search and record filling without a
// server: the order of its checks and their texts, a scheme taken from its list by the mouse, the
// slots a purchase writes, an unanswered send, an over-long investor code; the modify dialog's
// checks; the guardian and nominee dialog's checks and what it confirms for the next order only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "books/InvestorIdBox.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbArray.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderRecord.h"
#include "funds/FundOrderState.h"
#include "funds/frmFundOrders.h"
#include "funds/frmMFOrdModify.h"
#include "funds/tests/FundOrderFixture.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/FundCalls.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "shell/notification/Items.h"
#include "shell/notification/ReplyRoutes.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/LookAheadList.h"
#include "widgets/style/Colours.h"

namespace {

namespace s = funds::slot;
using fundstest::FundOrderWindow;

TEST_F(FundOrderWindow, SchemeIndexByEitherSearchMode) {
    auto& w = forms::FormRegistry::Get<frmFundOrders>();
    w.ensureLoaded();
    const struct {
        const char* mode;
        const char* text;
        int16_t expected;
    } cases[] = {
        {"Symbol Search", "Arvan Equity Fund - Growth - Regular", 2},    // split at the last " -"
        {"Symbol Search", "Arvan Equity Fund - Growth -Direct", 9999},   // one more is skipped
        {"Symbol Search", "arvan equity fund - growth - Direct", 9999},  // case counts
        {"Symbol Search", "Arvan Equity Fund - Growth- Direct", 9999},
        {"Symbol Search", "Arvan", 9999},
        {"Symbol Search", "   ", 9999},
        {"Name Search", "ARVEQ2 - INF0000A2", 2},
        {"Name Search", "ARVEQ2- INF0000A2", 9999},  // no blank before the dash
    };
    CMFCollection::GetDisplayList_Rec("All", "All", "All", "BSE");
    for (const auto& c : cases) {
        w.lblSearch()->setText(QLatin1String(c.mode));
        EXPECT_EQ(w.GetSchemeIndex(QLatin1String(c.text)), c.expected) << c.text;
    }
}

// The window grows and shrinks with the screen, its combo boxes with the text boxes beside them.
TEST_F(FundOrderWindow, TheWindowFollowsTheScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1024, 786), QSize(1920, 1080)}) {
        forms::FormRegistry::DestroyAll();
        forms::SetScreenSizeOverride(screen);
        auto& w = forms::FormRegistry::Get<frmFundOrders>();
        w.ensureLoaded();
        const double h = screen.width() / 1024.0;
        EXPECT_NEAR(w.widget()->width(), forms::Twips::toPx(11160) * h, 2) << screen.width();
        const auto* amount = w.widget()->findChild<QLineEdit*>(QStringLiteral("edtAmount"));
        ASSERT_NE(amount, nullptr);
        for (const forms::VbComboBox* combo : {w.cmbTxnType(), w.cmbDPID()}) {
            EXPECT_NEAR(combo->height(), amount->height(), 1)
                << screen.width() << " " << combo->objectName().toStdString();
        }
    }
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

// A dialog the window opens, scaled to the screen at its loading: how much wider it became, and
// whether the scaling left it placed (it then opens at the screen's corner, not where its showing
// puts it).
template <typename Dialog>
std::pair<double, bool> ScaledOnALargeScreen() {
    forms::FormRegistry::DestroyAll();
    forms::SetScreenSizeOverride(QSize(1024, 786));
    const int design = forms::FormRegistry::Get<Dialog>().widget()->width();
    forms::FormRegistry::DestroyAll();
    forms::SetScreenSizeOverride(QSize(1920, 1080));
    auto& dialog = forms::FormRegistry::Get<Dialog>();
    dialog.ensureLoaded();
    const std::pair<double, bool> result{static_cast<double>(dialog.widget()->width()) / design,
                                         dialog.container()->testAttribute(Qt::WA_Moved)};
    forms::SetScreenSizeOverride(QSize(1024, 786));
    return result;
}

TEST_F(FundOrderWindow, ItsDialogsFollowTheScreenAndStayUnplaced) {
    for (const auto& [name, scaled] :
         {std::pair{"frmMFDetailsPer", ScaledOnALargeScreen<frmMFDetailsPer>()},
          std::pair{"frmMFCurrentHold", ScaledOnALargeScreen<frmMFCurrentHold>()},
          std::pair{"frmMFJoint", ScaledOnALargeScreen<frmMFJoint>()}}) {
        EXPECT_NEAR(scaled.first, 1920.0 / 1024, 0.02) << name;
        EXPECT_FALSE(scaled.second) << name;
    }
}

TEST_F(FundOrderWindow, AcceptChecksInOrderAndSendsNothingOnAFailure) {
    const struct {
        const char* type;
        const char* amount;
        const char* units;
        const char* scheme;  // null: the scheme as opened
        const char* expected;
    } cases[] = {
        {"Purchase", "", "", "   ", "Symbol Cannot be Empty"},
        {"Purchase", "", "", "Arvan - Other", "Invalid Symbol"},
        {"Purchase", " ", "", nullptr, "Amount cannot be empty"},
        {"Purchase", "0", "", nullptr, "Amount cannot be Zero"},
        {"Purchase Additional", "", "", nullptr, "Amount cannot be empty"},
        {"Redeem", "", "", nullptr, "Redeem Units or Amount cannot be empty"},
        {"Redeem", "100", "2", nullptr, "Enter either Units or Amount"},
        {"Redeem", "", "0", nullptr, "Units cannot be Zero"},
        {"Redeem", "0", "", nullptr, "Amount cannot be Zero"},
    };
    for (const auto& c : cases) {
        auto& w = Ready(c.type);
        w.cmbDelMode()->setListIndex(0);  // demat: no folio or bank to choose
        // Units first: a one-character amount empties the units box.
        if (*c.units != '\0') {
            w.edtUNRedemUnits()->setText(QLatin1String(c.units));
        }
        w.edtAmount()->setText(QLatin1String(c.amount));
        if (c.scheme != nullptr) {
            w.txtschename()->setText(QLatin1String(c.scheme));
            w.schemelist()->hide();
        }
        const size_t before = prompt_.calls().size();
        w.ACCEPT_Click();
        ASSERT_EQ(prompt_.calls().size(), before + 1) << c.expected;
        EXPECT_EQ(prompt_.calls().back().text, QLatin1String(c.expected));
        EXPECT_FALSE(Pane4().contains("Order Sent")) << c.expected;
        EXPECT_EQ(w.edtClientId()->text(), "INV0001");  // nothing cleared
    }
    // A new folio without a chosen bank.
    auto& w = Ready("Purchase");
    w.cmbDelMode()->setListIndex(1);
    w.edtAmount()->setText(QStringLiteral("5000"));
    w.ACCEPT_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Please Choose a Bank");
    // No DP account chosen: nothing at all.
    w.cmbDPID()->Clear();
    const size_t before = prompt_.calls().size();
    w.ACCEPT_Click();
    EXPECT_EQ(prompt_.calls().size(), before);
}

TEST_F(FundOrderWindow, AnUnansweredSendIsNoSentOrderAndKeepsTheFields) {
    auto& w = Ready("Purchase");
    w.cmbDelMode()->setListIndex(0);
    w.edtAmount()->setText(QStringLiteral("5000"));
    w.ACCEPT_Click();
    EXPECT_EQ(w.lastSendResult(), 100);  // no fund order component in this test
    EXPECT_FALSE(Pane4().contains("Order Sent"));
    EXPECT_TRUE(Pane4().contains("Not Sent"));
    EXPECT_EQ(w.edtClientId()->text(), "INV0001");
    EXPECT_EQ(w.edtAmount()->text(), "5000");
    // The record as the purchase filled it.
    const funds::FundOrderRecord& r = funds::OrderRecord();
    EXPECT_EQ(r.Int(s::Side), 0);
    EXPECT_EQ(r.Int(s::Exchange), 1);
    EXPECT_EQ(r.Int(s::DeliveryMode), 1);
    EXPECT_EQ(r.Int(s::DividendOption), 3);  // "DP", the first series of "Y"
    EXPECT_EQ(r.Int(s::PaymentMode), 1);
    EXPECT_EQ(r.TextOrEmpty(s::UniqueSymbol), "S1");
    EXPECT_EQ(r.TextOrEmpty(s::DPID), "IN300001");
    EXPECT_EQ(r.TextOrEmpty(s::DPAccNo), "1000000000000001");
    EXPECT_EQ(r.TextOrEmpty(s::PartDepName), "ASHA MEHTA");
    EXPECT_EQ(r.TextOrEmpty(s::NomineeFlag), "N");
    EXPECT_EQ(r.TextOrEmpty(s::MapInId), "MAPIN ID");
    EXPECT_EQ(r.TextOrEmpty(s::Nationality), "");  // the personal details are empty
    EXPECT_EQ(r.TextOrEmpty(s::AllUnitsFlag), "N");
}

TEST_F(FundOrderWindow, AnInvestorCodeOverTwelveCharactersIsRefused) {
    auto& w = Ready("Purchase");
    w.edtClientId()->setText(QStringLiteral("INV0000000013"));
    w.cmdget_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Investor ID cannot be longer than 12 characters.");
    EXPECT_EQ(w.lastSendResult(), 0);  // nothing sent
}

TEST_F(FundOrderWindow, TheMenusOpeningEmptiesInvestorAmountAndUnitsOnly) {
    auto& w = Ready("Purchase");
    w.edtAmount()->setText(QStringLiteral("5000"));
    w.edtUNRedemUnits()->setText(QStringLiteral("12"));
    ASSERT_TRUE(modules::Funds().ClearFundOrder());
    EXPECT_TRUE(w.edtClientId()->text().isEmpty());
    EXPECT_TRUE(w.edtAmount()->text().isEmpty());
    EXPECT_TRUE(w.edtUNRedemUnits()->text().isEmpty());
    EXPECT_EQ(w.cmbTxnType()->currentText(), QStringLiteral("Purchase"));
}

// On a large screen the nominee look is its frames, with no empty band above or below them.
TEST_F(FundOrderWindow, OnALargeScreenTheNomineeLookHasNoEmptyBands) {
    const uitest::NarrowWorkspace workspace(QSize(1920, 1080));
    auto& d = forms::FormRegistry::Get<frmMFDetails>();
    d.ensureLoaded();
    d.OpenNominee();
    QApplication::processEvents();
    ASSERT_NE(d.subWindow(), nullptr);
    const auto* nominee = d.widget()->findChild<QWidget*>(QStringLiteral("fraNom"));
    const auto* guardian = d.widget()->findChild<QWidget*>(QStringLiteral("fraGuard"));
    ASSERT_TRUE(nominee != nullptr && guardian != nullptr);
    QMdiSubWindow* window = d.subWindow();
    const QRect inside = window->contentsRect();
    const int top = nominee->mapTo(window, QPoint(0, 0)).y() - inside.top();
    const int bottom =
        inside.bottom() + 1 - guardian->mapTo(window, QPoint(0, guardian->height())).y();
    const int band = forms::Twips::toPx(120);
    EXPECT_LE(top, band) << "above";
    EXPECT_LE(bottom, band) << "below";
    EXPECT_GE(bottom, 0) << "the last frame is cut";
}

// The nominee, guardian and personal details dialogs keep their size: no minimise or maximise
// button, and a double click on the caption maximises nothing.
TEST_F(FundOrderWindow, TheDetailDialogsHaveNoMinimiseOrMaximise) {
    const uitest::NarrowWorkspace workspace(QSize(1920, 1080));
    auto& d = forms::FormRegistry::Get<frmMFDetails>();
    auto& p = forms::FormRegistry::Get<frmMFDetailsPer>();
    const std::pair<const char*, std::function<void()>> opens[] = {
        {"nominee",
         [&] {
             d.ensureLoaded();
             d.OpenNominee();
         }},
        {"guardian",
         [&] {
             d.ensureLoaded();
             d.OpenGuardian();
         }},
        {"personal", [&] { p.Show(); }},
    };
    for (const auto& [look, open] : opens) {
        SCOPED_TRACE(look);
        open();
        QApplication::processEvents();
        forms::FormBase& form = look == std::string("personal") ? static_cast<forms::FormBase&>(p)
                                                                : static_cast<forms::FormBase&>(d);
        QMdiSubWindow* window = form.subWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(window->width() / 2, 8));
        QApplication::processEvents();
        EXPECT_FALSE(window->isMaximized());
        form.Hide();
    }
}

// In the room an 800 x 600 screen leaves under the bars, the nominee look keeps its last
// guardian row and its OK within reach: the window fits the room and scrolls. The guardian
// look, lower than the room, stays as it is.
TEST_F(FundOrderWindow, TheNomineeLookFitsASmallWorkspaceAndScrollsToItsOK) {
    const uitest::NarrowWorkspace workspace(QSize(800, 600), QRect(0, 103, 800, 287));
    auto& d = forms::FormRegistry::Get<frmMFDetails>();
    d.ensureLoaded();
    d.OpenNominee();
    QApplication::processEvents();
    ASSERT_NE(d.subWindow(), nullptr);
    EXPECT_LE(d.subWindow()->height(), 287);
    auto* ok = d.widget()->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(uitest::ShowsWholeOrScrolledTo(*ok));
    EXPECT_TRUE(uitest::ShowsWholeOrScrolledTo(*d.boxes().Text23));
    d.Hide();
    d.OpenGuardian();
    QApplication::processEvents();
    auto* guardianOK = d.widget()->findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(guardianOK, nullptr);
    // Scaled to the screen, the nominee look may fit the room and need no scroll area at all.
    const auto* scroll = d.widget()->findChild<QScrollArea*>();
    EXPECT_TRUE(scroll == nullptr || scroll->verticalScrollBar()->maximum() == 0 ||
                !scroll->verticalScrollBar()->isVisible());
    EXPECT_TRUE(uitest::ShowsWholeOrScrolledTo(*guardianOK));
}

// On a small screen the dialog scales like the other fund dialogs: narrower and lower than on
// the design screen, each look as high as its scaled frames, the country row and both OKs whole.
TEST_F(FundOrderWindow, TheNomineeDialogScalesToASmallScreen) {
    const int designWidth = forms::Twips::toPx(8220);
    const int designNominee = forms::Twips::toPx(4800);
    const uitest::NarrowWorkspace workspace(QSize(800, 600), QRect(0, 103, 800, 357));
    auto& d = forms::FormRegistry::Get<frmMFDetails>();
    d.OpenNominee();
    QApplication::processEvents();
    ASSERT_NE(d.subWindow(), nullptr);
    EXPECT_NEAR(d.widget()->width(), designWidth * 800 / 1024, 2);
    EXPECT_NEAR(d.widget()->height(), designNominee * 600 / 786, 3);
    const auto* guardian = d.widget()->findChild<QWidget*>(QStringLiteral("fraGuard"));
    ASSERT_NE(guardian, nullptr);
    EXPECT_GE(d.widget()->height(), guardian->geometry().bottom() + 1);
    for (const char* name : {"Command1", "Command2"}) {
        auto* button = d.widget()->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(uitest::ShowsWholeOrScrolledTo(*button)) << name;
    }
    EXPECT_TRUE(uitest::ShowsWholeOrScrolledTo(*d.boxes().Text1));
    // Opened again, and in the other look, the heights stay scaled, and the window's frame
    // takes each look's own height: no band of the other look's is left around it.
    const auto frameFits = [&d] {
        return std::abs(d.subWindow()->contentsRect().height() - d.widget()->height()) <= 1;
    };
    EXPECT_TRUE(frameFits()) << d.subWindow()->contentsRect().height();
    d.Hide();
    d.OpenGuardian();
    QApplication::processEvents();
    EXPECT_NEAR(d.widget()->height(), forms::Twips::toPx(2340) * 600 / 786, 3);
    EXPECT_TRUE(frameFits()) << d.subWindow()->contentsRect().height() << " around "
                             << d.widget()->height();
    EXPECT_EQ(d.widget()->findChild<QWidget*>(QStringLiteral("frmGuardianOnly"))->y(), 0);
    d.Hide();
    d.OpenNominee();
    QApplication::processEvents();
    EXPECT_NEAR(d.widget()->height(), designNominee * 600 / 786, 3);
    EXPECT_TRUE(frameFits()) << d.subWindow()->contentsRect().height();
}

// In a room lower than even the scaled nominee look the window scrolls, and its scroll bar
// lies inside the window's frame, where the dealer sees it.
TEST_F(FundOrderWindow, TheNomineeLookScrollsWithItsBarInSight) {
    const uitest::NarrowWorkspace workspace(QSize(800, 600), QRect(0, 103, 800, 200));
    auto& d = forms::FormRegistry::Get<frmMFDetails>();
    d.OpenNominee();
    QApplication::processEvents();
    QMdiSubWindow* window = d.subWindow();
    ASSERT_NE(window, nullptr);
    const auto* scroll = d.widget()->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    const QScrollBar* bar = scroll->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    const QRect shown(bar->mapTo(window, QPoint(0, 0)), bar->size());
    EXPECT_TRUE(window->contentsRect().contains(shown))
        << shown.x() << "+" << shown.width() << " in " << window->contentsRect().width();
    // The page reaches down to the last row: the bar scrolls to it.
    const QWidget* last = d.boxes().Text23;
    EXPECT_GE(scroll->widget()->height(),
              last->mapTo(scroll->widget(), QPoint(0, last->height())).y());
}

TEST_F(FundOrderWindow, NomineeConfirmedForOneOrderOnly) {
    auto& d = forms::FormRegistry::Get<frmMFDetails>();
    d.ensureLoaded();
    d.OpenNominee();
    const frmMFDetails::Boxes& b = d.boxes();
    const std::pair<QLineEdit*, const char*> boxes[] = {
        {b.Text32, "RAVI MEHTA"}, {b.Text30, "ABCDE1234F"},  {b.Text29, "12 PARK STREET"},
        {b.Text27, "PUNE"},       {b.Text25, "MAHARASHTRA"}, {b.Text26, "411001"}};
    for (const auto& [box, text] : boxes) {
        box->setText(QLatin1String(text));
    }
    d.Picker(1)->setDate(QDate(1980, 5, 1));
    d.Command1_Click();
    ASSERT_TRUE(d.isHidden());
    const funds::FundOrderRecord& c = funds::ConfirmedDetails();
    EXPECT_EQ(c.TextOrEmpty(s::NomineeCity), "PUNE");  // the "City" box to the city
    EXPECT_EQ(c.TextOrEmpty(s::NomineeAddressLine3), "MAHARASHTRA");
    EXPECT_EQ(c.Int(s::NomineePinCode), 411001);
    EXPECT_EQ(c.Int(s::NomineeDOB), 19800501);

    auto& w = Ready("Purchase");
    w.cmbDelMode()->setListIndex(0);
    w.edtAmount()->setText(QStringLiteral("5000"));
    // A new investor typed in: what was confirmed for the last one is gone.
    w.edtClientId()->setText(QStringLiteral("INV0002"));
    w.edtClientId()->list().hide();
    w.cmbDPID()->AddItem(funds::DPAccounts()[0].Display());
    w.cmbDPID()->setListIndex(0);
    w.ACCEPT_Click();
    EXPECT_EQ(funds::OrderRecord().TextOrEmpty(s::NomineeFlag), "N");
    EXPECT_EQ(funds::OrderRecord().TextOrEmpty(s::NomineeName), "");
}

TEST_F(FundOrderWindow, GuardianAndNomineeChecksInOrder) {
    auto& d = forms::FormRegistry::Get<frmMFDetails>();
    d.ensureLoaded();
    d.OpenNominee();
    d.Picker(1)->setDate(QDate::currentDate());  // today: a minor nominee
    d.Picker(2)->setDate(QDate(QDate::currentDate().year() - 17, 1, 1));
    const struct {
        QLineEdit* frmMFDetails::Boxes::*box;
        const char* text;
        const char* expected;  // after this box is filled, the next check's text
    } steps[] = {
        {nullptr, nullptr, "AddressLine1 cannot be empty"},
        {&frmMFDetails::Boxes::Text29, "12 PARK STREET", "Nominee Name cannot be empty"},
        {&frmMFDetails::Boxes::Text32, "RIYA MEHTA", "Nominee PAN cannot be empty"},
        {&frmMFDetails::Boxes::Text30, "ABCDE123", "Nominee PAN is Not a Valid PAN."},
        {&frmMFDetails::Boxes::Text30, "ABCDE1234F", "City cannot be empty"},
        {&frmMFDetails::Boxes::Text27, "PUNE", "Pin Code cannot be empty"},
        {&frmMFDetails::Boxes::Text26, "411001",
         "Guardian Name cannot be empty as Nominee is minor"},
        {&frmMFDetails::Boxes::Text17, "ASHA MEHTA",
         "Guardian PAN cannot be empty as Nominee is minor"},
        {&frmMFDetails::Boxes::Text19, "ABCD51234F", "Guardian PAN is Not a Valid PAN."},
        {&frmMFDetails::Boxes::Text19, "ABCDE1234F",
         "Guardian Address1 cannot be empty as Nominee is minor"},
        {&frmMFDetails::Boxes::Text20, "12 PARK STREET",
         "Guardian City cannot be empty as Nominee is minor"},
        {&frmMFDetails::Boxes::Text22, "PUNE",
         "Guardian Pin Code cannot be empty as Nominee is minor"},
        {&frmMFDetails::Boxes::Text23, "411001", "Nominee Guardian Cannot be Minor"},
    };
    for (const auto& step : steps) {
        if (step.box != nullptr) {
            (d.boxes().*step.box)->setText(QLatin1String(step.text));
        }
        d.Command1_Click();
        EXPECT_EQ(prompt_.calls().back().text, QLatin1String(step.expected));
        EXPECT_FALSE(d.isHidden());
    }
    // Eighteen years by the calendar is of age, whatever the day.
    d.Picker(2)->setDate(QDate(QDate::currentDate().year() - 18, 12, 31));
    d.Command1_Click();
    EXPECT_TRUE(d.isHidden());
    EXPECT_EQ(funds::ConfirmedDetails().TextOrEmpty(s::NomineeMinorFlag), "Y");
    EXPECT_EQ(funds::ConfirmedDetails().TextOrEmpty(s::GuardianName), "ASHA MEHTA");
}

TEST_F(FundOrderWindow, ModifyChecks) {
    auto& m = forms::FormRegistry::Get<frmMFOrdModify>();
    m.Fill({"DEALER01", "1", "Arvan Equity Fund", "Redeem", "MF00000007", "0", "12.5", "INV0001",
            "Requested"});
    EXPECT_EQ(m.cmbUNRedemUnits()->Text(), "No.of Units");
    EXPECT_EQ(m.edtUNRedemUnits()->text(), "12.5");
    m.cmdModify_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Order Details Not Modified");
    m.edtUNRedemUnits()->setText(QStringLiteral("0"));
    m.cmdModify_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Amount or Units cannot be Zero or Empty");
    m.edtUNRedemUnits()->setText(QStringLiteral("12.50"));  // the same value
    m.cmdModify_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Order Details Not Modified");
    m.edtUNRedemUnits()->setText(QStringLiteral("10.25"));
    m.cmdModify_Click();
    const funds::FundOrderRecord& r = funds::ModificationRecord();
    EXPECT_EQ(r.TextOrEmpty(s::Units), "102500");
    EXPECT_EQ(r.TextOrEmpty(s::Amount), "0");
    EXPECT_EQ(r.Int(s::Side), 4);
    EXPECT_EQ(r.Int(s::PaymentMode), 5);
    EXPECT_EQ(r.TextOrEmpty(s::Description1), "MF00000007");
    EXPECT_FALSE(Pane4().contains("Order Modification Sent"));  // nobody took it

    auto& p = forms::FormRegistry::Get<frmMFOrdModify>();
    p.Fill({"DEALER01", "1", "Arvan Equity Fund", "Purchase", "MF00000008", "5000", "0", "INV0001",
            "Requested"});
    EXPECT_TRUE(p.Frame1()->isHidden());
    p.edtAmt()->setText(QString());
    p.cmdModify_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Amount cannot be Zero or Empty");
    p.edtAmt()->setText(QStringLiteral("5000.0"));
    p.cmdModify_Click();
    EXPECT_EQ(prompt_.calls().back().text, "Order Details Not Modified");
}

TEST_F(FundOrderWindow, ResetValuesOfTheRecord) {
    funds::FundOrderRecord r;
    r.SetText(s::ClientID, QStringLiteral("X"));
    r.SetText(s::AddressLine3, QStringLiteral("kept"));
    r.SetInt(s::Exchange, 1);
    r.Reset();
    EXPECT_EQ(r.Int(s::PaymentMode), 6);
    EXPECT_EQ(r.Int(s::HoldingMode), 3);
    EXPECT_EQ(r.Int(s::Exchange), 1);
    EXPECT_EQ(r.TextOrEmpty(s::ClientID), "");
    EXPECT_TRUE(r.Text(s::ClientID).has_value());
    EXPECT_EQ(r.TextOrEmpty(s::AddressLine3), "kept");
    EXPECT_EQ(r.TextOrEmpty(s::Nationality), "INDIAN");
    EXPECT_EQ(r.TextOrEmpty(s::TransferAmount), "0");
    EXPECT_EQ(r.TextOrEmpty(s::AllUnitsFlag), "N");
    EXPECT_FALSE(r.Text(160).has_value());  // a slot the reset leaves alone
    const auto wire = r.ToWire();
    EXPECT_EQ(wire->rec.PaymentMode, 6);
    EXPECT_EQ(QString::fromUtf16(wire->rec.Nationality), "INDIAN");
    EXPECT_EQ(wire->rec.BidderType, nullptr);
    EXPECT_EQ(funds::UnitsText(QStringLiteral("12.5")), "125000");
    EXPECT_EQ(funds::UnitsText(QStringLiteral("12.34567")), "123456.7");
}

}  // namespace

namespace {

// The replies as the road hands them over: the items pushed, then one dispatch.
class FundReplies : public FundOrderWindow {
protected:
    void SetUp() override {
        FundOrderWindow::SetUp();
        notification::NotifyPump::Install();
        notification::AskInvestorDetailsFor(notification::InvestorDetailsFor::Fund);
    }
    void TearDown() override {
        FundOrderWindow::TearDown();
        notification::NotifyPump::Uninstall();
    }
    static void Detail(int32_t birth) {
        notification::InvestorDetailItem item;
        item.raw.Int0 = birth;
        item.firstText = offsetof(pelk::records::InvestorDetailRec, Text4);
        item.texts.assign(24, QString());
        item.text(&pelk::records::InvestorDetailRec::Text8) = QStringLiteral("ASHA MEHTA");
        item.text(&pelk::records::InvestorDetailRec::Text68) = QStringLiteral("ABCDE1234F");
        item.text(&pelk::records::InvestorDetailRec::Text64) = QStringLiteral("asha@mail.example");
        item.text(&pelk::records::InvestorDetailRec::Text28) = QStringLiteral("MAHARASHTRA");
        notification::Road().UIDTLQRYRP.push(std::move(item));
    }
    static void Bank(const char* address) {
        notification::BankItem item;
        item.texts.assign(11, QString());
        using B = pelk::records::InvestorBankRec;
        item.text(&B::Bacc) = QStringLiteral("50100012345");
        item.text(&B::BaccType) = QStringLiteral("SB");
        item.text(&B::Addr) = QLatin1String(address);
        item.text(&B::Branch) = QStringLiteral("FORT");
        item.text(&B::BName) = QStringLiteral("UNION TRUST BANK");
        item.text(&B::BID) = QStringLiteral("UTB0000123");
        notification::Road().UIDTLQRYBNRP.push(std::move(item));
    }
};

TEST_F(FundReplies, NoBirthDateLeavesThePickerEmptyAndAppliesTheRest) {
    auto& w = Ready("Purchase");
    Detail(0);
    notification::DispatchNotify(0, 0);
    auto& p = forms::FormRegistry::Get<frmMFDetailsPer>();
    EXPECT_FALSE(p.DetDTDOB()->isEnabled());
    EXPECT_EQ(w.LblPrimayname()->text(), "ASHA MEHTA");
    EXPECT_EQ(w.lblprimPAN()->text(), "ABCDE1234F");
    EXPECT_EQ(p.boxes().edtEmailid->text(), "asha@mail.example");
    EXPECT_EQ(p.boxes().Text13->text(), "MAHARASHTRA");  // not cut to the typing limit
    // The guardian's link is off, and drawn so: not in the colour of a live link.
    EXPECT_FALSE(w.Label46()->isEnabled());
    EXPECT_EQ(w.Label46()->text(), "Guardian Details");
    // A minor's details turn it on again as a link.
    Detail((QDate::currentDate().year() - 10) * 10000 + 101);
    notification::DispatchNotify(0, 0);
    EXPECT_TRUE(w.Label46()->isEnabled());
    EXPECT_TRUE(w.Label46()->text().startsWith(QLatin1String("<a ")))
        << w.Label46()->text().toStdString();
}

TEST_F(FundReplies, ABankAddressWithADashStaysOneAddress) {
    auto& w = Ready("Purchase");
    Bank("12-B, MG ROAD");
    notification::DispatchNotify(0, 0);
    w.cmbDelMode()->setListIndex(1);
    w.cmbBankAcc()->setListIndex(1);
    w.edtAmount()->setText(QStringLiteral("5000"));
    // The applicant's city and pin code go with the purchase from his details window.
    const frmMFDetailsPer::Boxes& applicant = forms::FormRegistry::Get<frmMFDetailsPer>().boxes();
    applicant.Text6->setText(QStringLiteral("PUNE"));
    applicant.Text9->setText(QStringLiteral(" 411001 "));
    w.ACCEPT_Click();
    const funds::FundOrderRecord& r = funds::OrderRecord();
    EXPECT_EQ(r.TextOrEmpty(s::CityName), "PUNE");
    EXPECT_EQ(r.Int(s::ApplicantPinCode), 411001);
    EXPECT_EQ(r.TextOrEmpty(s::BankAddress), "12-B, MG ROAD");
    EXPECT_EQ(r.TextOrEmpty(s::BranchName), "FORT");
    EXPECT_EQ(r.TextOrEmpty(s::BankName), "UNION TRUST BANK");
    EXPECT_EQ(r.TextOrEmpty(s::ClientBankID), "UTB0000123");
    EXPECT_EQ(r.TextOrEmpty(s::BankAccountNo), "50100012345");
    EXPECT_EQ(r.TextOrEmpty(s::FolioNo), "");
}

}  // namespace

namespace {

// A field switched by a choice carries its state in its background too.
TEST_F(FundOrderWindow, SwitchedFieldsChangeTheirBackground) {
    auto& w = Ready("Purchase");
    const auto back = [](const QWidget* field) {
        return field->palette().color(QPalette::Disabled, QPalette::Base);
    };
    w.cmbTxnType()->setListIndex(w.cmbTxnType()->findText(QStringLiteral("Redeem")));
    EXPECT_TRUE(w.edtUNRedemUnits()->isEnabled());
    EXPECT_EQ(back(w.edtUNRedemUnits()), style::SystemColour(9));
    w.cmbTxnType()->setListIndex(w.cmbTxnType()->findText(QStringLiteral("Purchase")));
    EXPECT_FALSE(w.edtUNRedemUnits()->isEnabled());
    EXPECT_EQ(back(w.edtUNRedemUnits()), style::SystemColour(11));
    EXPECT_NE(style::SystemColour(9), style::SystemColour(11));
}

// A row of the scheme list taken by the mouse, in the workspace (whose window frame takes the
// keyboard at a click): the press lets the box go without taking the selected row, and leaving
// the list takes the row pressed, whatever control comes next (the series then, filled for the
// scheme). Typing and leaving the box takes the selected row.
TEST_F(FundOrderWindow, ASchemeRowPressedIsTakenWhenTheListIsLeft) {
    const uitest::NarrowWorkspace workspace(QSize(1024, 786));
    const QString regular = QStringLiteral("Arvan Equity Fund - Growth - Regular");
    const QString direct = QStringLiteral("Arvan Equity Fund - Growth - Direct");
    const struct {
        const char* how;
        int row;  // 0-based; -1 no press
        bool returnInList;
        QString taken;
    } cases[] = {
        {"a press, then a click on the investor box", 1, false, regular},
        {"a press, then Return", 1, true, regular},
        {"typing, then a click on the investor box", -1, false, direct},
    };
    for (const auto& c : cases) {
        forms::FormRegistry::DestroyAll();
        auto& w = forms::FormRegistry::Get<frmFundOrders>();
        w.ensureLoaded();
        w.Show();
        ASSERT_NE(w.subWindow(), nullptr);
        QApplication::setActiveWindow(w.widget()->window());
        w.lblSearch()->setText(QStringLiteral("Symbol Search"));
        w.txtschename()->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(w.txtschename(), Qt::Key_A);
        widgets::LookAheadList* list = w.schemelist();
        ASSERT_TRUE(list->isVisible()) << c.how;
        ASSERT_EQ(list->ListCount(), 2) << c.how;
        if (c.row >= 0) {
            // Through the window, as the window system delivers a press.
            QWidget* top = w.widget()->window();
            const QPoint row = list->viewport()->mapTo(
                top, list->visualRect(list->model()->index(c.row, 0)).center());
            QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, row);
            EXPECT_EQ(w.txtschename()->text().toStdString(), "A")
                << c.how << ": taken at the press";
            EXPECT_TRUE(list->isVisible()) << c.how;
        }
        if (c.returnInList) {
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            QTest::mouseClick(w.edtClientId(), Qt::LeftButton);
        }
        EXPECT_EQ(w.txtschename()->text().toStdString(), c.taken.toStdString()) << c.how;
        EXPECT_FALSE(list->isVisible()) << c.how;
        EXPECT_TRUE(w.cmbSeries()->hasFocus()) << c.how;
        EXPECT_EQ(w.cmbSeries()->ListCount(), 2) << c.how;
        EXPECT_EQ(w.cmbTxnType()->Text(), "Purchase") << c.how;
    }
}

}  // namespace
