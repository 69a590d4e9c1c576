/*
 * Drives the main window's session features through its menu items, buttons and timers: workspace
 * switching, log-off, log-on, the price mode caption, watch snapshots and the delayed workstation
 * lock. Each test sets the flags in State() or the values in store_, triggers one action, then
 * reads back captions, colours, flags and recorded calls. Workspace operations land as text in
 * workspace_.calls, so both their order and their arguments are compared. State() is reached
 * through a free function and not owned by a test, so tests set the flags they depend on before
 * they act.
 */
#include <QAction>
#include <QPushButton>

#include <utility>

#include "MainWindowFixture.h"
#include "core/forms/VbForm.h"
#include "market/frmTicker.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/SessionRows.h"
#include "watch/frmMW.h"
#include "widgets/CBalloonToolTip.h"
#include "widgets/button/isButton.h"
#include "widgets/style/Colours.h"

namespace {

using mainwindow_testing::MainWindowTest;
using mainwindow_testing::OpenWatch;
using mdlMainGenericCode::State;
namespace Procedures = mdlMainGenericCode::Procedures;

// kGreen marks the button of the current workspace, kBlue the other four.
constexpr uint32_t kBlue = style::RGB(49, 106, 197);
constexpr uint32_t kGreen = style::RGB(128, 255, 128);

class SessionTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The switch test relies on this number: its open watch count starts at 5 and must end at
        // 3.
        workspace_.watches = 2;
        Bus().Record("LOGOFFQ");
        Bus().Clear();
    }
    // Hands over the recorded calls and leaves the list empty, so each comparison sees only the
    // calls made since the previous take.
    QStringList TakeCalls() { return std::exchange(workspace_.calls, {}); }
    mainwindow_testing::RecordedWorkspace workspace_;
};

TEST_F(SessionTest, WorkspaceButtonsSwitchLoadOnceAndHighlight) {
    State().LoggedOff = false;
    frmMW::ResetOpenWatchCount();
    frmMW::AdjustOpenWatchCount(5);
    main_->cmdWS_Click(3);
    // The save carries 1, the workspace being left, while load and position carry 3, the target.
    // Saving has to come before hiding and loading, or the old layout would be gone when it is
    // stored.
    EXPECT_EQ(
        TakeCalls(),
        (QStringList{"mdlGenericCodes.fnSaveWorkSpace 1", "mdlGenericCodes.fnHideWSForms",
                     "mdlGenericCodes.fnLoadWorkSpace 3", "mdlGenericCodes.fnSetFormPosition 3",
                     "mdlGenericCodes.RepositionForms"}));
    EXPECT_EQ(State().CurrentWorkSpace, 3);
    EXPECT_EQ(frmMW::OpenWatchCount(), 3);
    EXPECT_FALSE(State().WorkSpaceBusy);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(main_->cmdWS(n)->BackColor(), n == 3 ? kGreen : kBlue) << n;
    }
    // A loaded workspace is only shown again; the current one only re-arranges.
    State().WorkSpaceLoaded[0] = true;
    // WorkSpaceLoaded counts from 0 while buttons and fnIsWorkSpaceLoaded count from 1, so the
    // entry [0] set above belongs to workspace 1. That is why this click shows the forms and does
    // not load them.
    main_->cmdWS_Click(1);
    EXPECT_EQ(TakeCalls(),
              (QStringList{"mdlGenericCodes.fnSaveWorkSpace 3", "mdlGenericCodes.fnHideWSForms",
                           "mdlGenericCodes.fnShowWSForms 1", "mdlGenericCodes.RepositionForms"}));
    main_->cmdWS_Click(1);
    EXPECT_EQ(TakeCalls(), QStringList{"mdlGenericCodes.RepositionForms"});
    EXPECT_EQ(main_->cmdWS(1)->BackColor(), kGreen);
    // Workspaces run from 1 to 5; the numbers just outside, 0 and 6, must answer false.
    EXPECT_FALSE(main_->fnIsWorkSpaceLoaded(0));
    EXPECT_FALSE(main_->fnIsWorkSpaceLoaded(6));
    EXPECT_TRUE(main_->fnIsWorkSpaceLoaded(1));
}

TEST_F(SessionTest, AModificationFromABookStopsEverySwitch) {
    for (const char* source : {"ORDBOOK", "INVORDBOOK", "ODD_ORDBOOK", "ODD_INVORDBOOK"}) {
        mdlMain::SetModifySource(QString::fromLatin1(source));
        main_->cmdWS_Click(2);
        // A fatal check, because calling back() on an empty list is undefined.
        ASSERT_FALSE(prompt_.calls().empty());
        EXPECT_EQ(prompt_.calls().back().text,
                  "Modification in progress, We can't switch to another!");
        EXPECT_EQ(prompt_.calls().back().icon, prompt::Icon::Information);
    }
    mdlMain::SetModifySource(QStringLiteral("DEFAULT"));
    // The prompts add up over the loop, so four sources give exactly four: one for each refused
    // click and none extra.
    EXPECT_EQ(prompt_.calls().size(), 4u);
    EXPECT_TRUE(TakeCalls().isEmpty());
    EXPECT_EQ(State().CurrentWorkSpace, 1);
}

TEST_F(SessionTest, AWorkspaceItemWhileLoggedOffOrBusyShowsTheBalloon) {
    struct ItemCase {
        bool loggedOff, busy;
        int item;
        bool balloon, switched;
    };
    // Logged off or busy each suffice for the balloon. Item 1 is already the current workspace, so
    // it gives neither balloon nor switch; item 5 switches.
    for (const ItemCase& c : std::vector<ItemCase>{{true, false, 2, true, false},
                                                   {false, true, 4, true, false},
                                                   {false, false, 1, false, false},
                                                   {false, false, 5, false, true}}) {
        SCOPED_TRACE(c.item);
        // Set again for each row, so that a switch made by one row can't alter what the next one
        // starts from.
        State().CurrentWorkSpace = 1;
        State().LoggedOff = c.loggedOff;
        State().WorkSpaceBusy = c.busy;
        TakeCalls();
        main_->Click(QStringLiteral("mnuWorkSpace%1").arg(c.item));
        QWidget* tip = main_->Balloon().ToolTipWindow();
        EXPECT_EQ(tip != nullptr && tip->isVisible(), c.balloon);
        if (c.balloon) {
            EXPECT_EQ(main_->Balloon().TipText(), "Loading Workspace please wait..");
            // The click came from the menu, yet the balloon belongs to the workspace button with
            // the same number.
            EXPECT_EQ(tip->parentWidget(), main_->cmdWS(c.item));
        }
        EXPECT_EQ(State().CurrentWorkSpace, c.switched ? c.item : 1);
        main_->Balloon().Destroy();
    }
    // The timer removes a showing balloon on its tick.
    State().LoggedOff = true;
    main_->Click("mnuWorkSpace3");
    ASSERT_NE(main_->Balloon().ToolTipWindow(), nullptr);
    // Restarting with 10 ms keeps the wait for the tick short.
    main_->tmrToolTip().start(10);
    EXPECT_TRUE(uitest::WaitFor([&] { return main_->Balloon().ToolTipWindow() == nullptr; }));
}

TEST_F(SessionTest, LogOffDisablesTheButtonsLogsOffThenSavesUnlessASwitchRuns) {
    State().LoggedOff = false;
    // Enabled by hand, so that finding them disabled at the end can only come from the log-off.
    for (int n = 1; n <= 5; ++n) {
        main_->cmdWS(n)->setEnabled(true);
    }
    State().WorkSpaceBusy = true;
    // While a switch runs the click has no effect: nothing is saved, no button is disabled and no
    // LOGOFFQ goes out.
    main_->Click("mniLogoff");
    EXPECT_TRUE(TakeCalls().isEmpty());
    EXPECT_TRUE(main_->cmdWS(1)->Enabled());
    EXPECT_EQ(Bus().Count("LOGOFFQ"), 0u);
    State().WorkSpaceBusy = false;
    // The server is asked to end the session before the workspace is saved as the last one.
    size_t askedBeforeSave = 0;
    // Copies the LOGOFFQ count at the moment of the save. It would stay 0 if the save ran first,
    // which the final counts alone could not show.
    workspace_.onCall = [&](const QString& call) {
        if (call == QLatin1String("mdlGenericCodes.fnSetLastWorkSpace")) {
            askedBeforeSave = Bus().Count("LOGOFFQ");
        }
    };
    main_->Click("mniLogoff");
    // The callback refers to a local variable, while workspace_ outlives this test body, so it is
    // removed once the click is done.
    workspace_.onCall = {};
    EXPECT_EQ(TakeCalls(), QStringList{"mdlGenericCodes.fnSetLastWorkSpace"});
    ASSERT_EQ(Bus().Count("LOGOFFQ"), 1u);
    EXPECT_EQ(askedBeforeSave, 1u);
    EXPECT_TRUE(State().LoggingOff);
    EXPECT_TRUE(mdlMain::MenusLocked());
    EXPECT_TRUE(State().LoggedOff);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_FALSE(main_->cmdWS(n)->Enabled());
    }
}

TEST_F(SessionTest, PriceModeLettersWhileLoggedOn) {
    struct Mode {
        int flag, type;
        const char* letter;
    };
    State().LoggedOff = false;
    main_->cmdMode()->setText("Q");
    // With type 1, flag 0 gives B and flags 1 and 2 give Q; type 2 gives S for flags 0 to 2. The
    // caption isn't reset between rows, so the last pair, 3 and 1, expects the same S that the row
    // before it left.
    for (const Mode& m : std::vector<Mode>{{0, 1, "B"},
                                           {1, 1, "Q"},
                                           {2, 1, "Q"},
                                           {2, 2, "S"},
                                           {0, 2, "S"},
                                           {1, 2, "S"},
                                           {3, 1, "S"}}) {
        store_.priceFlag = m.flag;
        store_.queryType = m.type;
        mdlMainGenericCode::ShowPriceMode();
        EXPECT_EQ(main_->cmdMode()->text(), m.letter) << m.flag << "," << m.type;
    }
    // Within the session the mode is read again only while a stream loss is being handled: a
    // reconnect without one keeps the caption.
    store_.priceFlag = 0;
    store_.queryType = 1;
    // Flag 0 with type 1 would read B, so the S that remains shows that the values were not read
    // again; the signal below then brings the B.
    mdlMainGenericCode::SetPriceModeCaption();
    EXPECT_EQ(main_->cmdMode()->text(), "S");
    emit notification::SessionRows().priceModeLost();
    EXPECT_EQ(main_->cmdMode()->text(), "B");
    EXPECT_FALSE(State().IsPriceModeChanged);
    State().LoggedOff = true;
    // Flag 1 with type 1 would give Q while logged on; logged off, the caption stays B.
    store_.priceFlag = 1;
    mdlMainGenericCode::ShowPriceMode();
    EXPECT_EQ(main_->cmdMode()->text(), "B");
}

// The log-on's first mode follows the poll time alone, whatever the query flag and type say.
TEST_F(SessionTest, TheSessionsFirstPriceModeFollowsThePollTime) {
    store_.priceFlag = 7;  // a pair of no row: the caption would stay empty
    store_.queryType = 7;
    const QList<QAction*> buttons = main_->MenuTB()->actions();
    struct Mode {
        int32_t pollTime;
        const char* letter;
    };
    // Poll time 0 comes back after 5, so the change is checked in both directions.
    for (const Mode& m : {Mode{0, "B"}, Mode{5, "Q"}, Mode{0, "B"}}) {
        SCOPED_TRACE(m.pollTime);
        main_->cmdMode()->setText(QString());
        store_.pollTime = m.pollTime;
        mdlMainGenericCode::ShowSessionPriceMode();
        EXPECT_EQ(main_->cmdMode()->text(), m.letter);
        // Qt can put off styling a widget until it is first shown, so polishing is forced before
        // the palette is read.
        main_->cmdMode()->ensurePolished();
        EXPECT_EQ(main_->cmdMode()->palette().color(QPalette::Button), QColor(Qt::cyan));
        // Only the market indicator buttons go; the command buttons all stay.
        for (QAction* button : buttons) {
            EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        }
    }
}

TEST_F(SessionTest, LogOnMarksTheRepeatAndRebuildsAnOpenTicker) {
    auto& ticker = forms::FormRegistry::Get<frmTicker>();
    ticker.Show();
    ticker.PlaceCell(QStringLiteral("ABC 10.00"), 1);
    // The cell must be filled first, or the zero expected after log-on would prove nothing.
    ASSERT_NE(ticker.TickerMap(1, 1), 0);
    State().IndexStripFocused = true;
    TakeLog();
    main_->Click("mniLogOn");
    // This flag lives in startup::State(), a different object from the State() used in the next
    // check.
    EXPECT_TRUE(startup::State().IsLogonFromMenu);
    EXPECT_FALSE(State().IndexStripFocused);
    EXPECT_EQ(ticker.TickerMap(1, 1), 0);  // its map built anew
    forms::FormBase* logon = forms::FormRegistry::FindByName(QStringLiteral("frmLogOn"));
    ASSERT_NE(logon, nullptr);
    EXPECT_TRUE(logon->Visible());
    EXPECT_TRUE(xBoarder::IsFormOpenByCaption("tICKER"));
    EXPECT_FALSE(xBoarder::IsFormOpenByCaption("Rolling Ticker"));
}

TEST_F(SessionTest, AnEmptyWatchListAsksNoPrices) {
    const OpenWatch watch;
    ASSERT_NE(watch.window, nullptr);
    main_->MktWatch_PrepareGetsnapshot();
    EXPECT_EQ(watch.snapshots, 0);
    // Three symbols still lead to one snapshot request: the count only decides whether to ask.
    State().WatchSymbolCount = 3;
    main_->MktWatch_PrepareGetsnapshot();
    EXPECT_EQ(watch.snapshots, 1);
}

TEST_F(SessionTest, ALockDueWhileMinimisedWaitsForTheMaximisedWindow) {
    State().LockPending = true;
    main_->showNormal();
    mdlMainGenericCode::fnMDIFormReSize();
    EXPECT_TRUE(State().LockPending);
    main_->showMaximized();
    mdlMainGenericCode::fnMDIFormReSize();
    EXPECT_FALSE(State().LockPending);
    EXPECT_TRUE(main_->Timer1().isActive());
    EXPECT_EQ(main_->Timer1().interval(), 500);
    int locks = 0;
    // Registering after the timer has started is in time, since a Qt timer fires only from the
    // event loop.
    Procedures::Register("LockWorkstation", [&] { ++locks; });
    EXPECT_TRUE(uitest::WaitFor([&] { return locks == 1; }));
    EXPECT_FALSE(main_->Timer1().isActive());
    // The handler holds a reference to the local counter, so it must not stay registered after the
    // test ends.
    Procedures::Unregister("LockWorkstation");
}

}  // namespace
