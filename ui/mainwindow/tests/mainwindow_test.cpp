/*
 * Drives the real main window built by the shared fixture and checks it from outside: names,
 * captions and keys of its menus, the tool bar, the status panels, the menu lock and the Window
 * menu. The tests read controls through the window's accessors or by object name, act by
 * triggering actions or sending key events, and then look at the widgets, the forms registry or
 * the log. Session, registry and log are shared by the code under test, so the order of steps
 * inside a test matters: an edition is set before the window is built, and old log lines are taken
 * before new ones are counted. The second half adds three small MDI child forms to exercise
 * listing, cascading, tiling and restoring of windows.
 */
#include <QAction>
#include <QLabel>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTemporaryDir>
#include <QToolBar>

#include <cstdlib>

#include "MainWindowFixture.h"
#include "mainwindow/MenuTree.h"
#include "pelk/controls/tape_strip.h"
#include "shell/modules/mdlMainWindows.h"
#include "widgets/CBalloonToolTip.h"
#include "widgets/StatusPanels.h"
#include "widgets/button/isButton.h"

namespace {

using mainwindow_testing::MainWindowTest;

// The texts are kept raw, with ampersands and trailing spaces, so a change in either shows up in
// the comparison.
QStringList MenuBarTitles(frmMainRix& main) {
    QStringList titles;
    for (QAction* a : main.menuBar()->actions()) {
        titles << a->text();
    }
    return titles;
}

TEST_F(MainWindowTest, MenusToolBarAndStatusAreaCarryTheirNames) {
    EXPECT_EQ(main_->Caption(), "Pelk  Workstation  [ ]");
    EXPECT_EQ(MenuBarTitles(*main_),
              (QStringList{"&File", "&Markets", "&Trading  ", "&Investing", "Transfer",
                           "&Statements", "&View", "&Window  ", "&Help  "}));
    // These popups exist as menus of the window but must not appear on the menu bar itself.
    for (const char* popup : {"miMWOptions", "mnuTradeTicker", "mnuCustomiseTicker",
                              "miStkQtOptions", "mnuStkQt", "mnuTradeTab"}) {
        QMenu* menu = main_->Menu(QString::fromLatin1(popup));
        ASSERT_NE(menu, nullptr) << popup;
        EXPECT_FALSE(main_->menuBar()->actions().contains(menu->menuAction())) << popup;
    }
    // Names, captions and keys as the tree gives them, every control array item with its index.
    for (const mainwindow::MenuItem& item : mainwindow::MenuTree()) {
        // Depth 0 entries are left out here because the bar titles are compared above; a caption
        // of "-" marks a separator, which has no text or key to compare.
        if (item.depth == 0 || QLatin1String(item.caption) == QLatin1String("-")) {
            continue;
        }
        const QString name = QString::fromLatin1(item.name);
        // A negative index marks a plain item found by name alone; from 0 up the name is shared
        // and the index picks the item.
        QAction* a = item.index >= 0 ? main_->ArrayItem(name, item.index) : main_->Action(name);
        ASSERT_NE(a, nullptr) << item.name;
        EXPECT_EQ(a->text(), QString::fromLatin1(item.caption)) << item.name;
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(item.shortcut))) << item.name;
    }
    EXPECT_EQ(main_->ArrayItem("zzz", 43)->text(), "HighOI");
    EXPECT_FALSE(main_->ArrayItem("zzz", 31)->isEnabled());

    QToolBar* bar = main_->findChild<QToolBar*>("MenuTB");
    ASSERT_EQ(bar, main_->MenuTB());
    QStringList tips;
    int pictures = 0;
    for (QAction* a : bar->actions()) {
        if (!a->isSeparator()) {
            tips << a->toolTip();
            // Pictures are counted apart from the tips, so the button with the empty tip must have
            // an icon as well to reach 12.
            pictures += a->icon().isNull() ? 0 : 1;
        }
    }
    EXPECT_EQ(tips,
              (QStringList{"Market Watch Navigation", "Blotter", "Executions Summary", "Buy Order",
                           "Sell Order", "", "Equity Position", "Trades Graph", "Indices Graph",
                           "Alert Settings", "Order Entry Settings", "Quick Watch"}));
    EXPECT_EQ(pictures, 12);

    widgets::StatusPanels& panels = main_->stBarRix();
    ASSERT_EQ(panels.count(), 10);
    QStringList keys;
    // Panels are numbered from 1, so the loop runs to 10 inclusive.
    for (int n = 1; n <= 10; ++n) {
        keys << panels.panel(n)->objectName();
    }
    EXPECT_EQ(keys, (QStringList{"BrkID", "User", "UserStatus", "Trn", "Vol", "TotalTrades", "Gain",
                                 "Lose", "Unchange", "Status"}));
    EXPECT_EQ(main_->findChild<QLabel*>("UserStatus"), panels.panel(3));
    // Everything fits in the window: the last panel ends inside it.
    const QRect last = panels.panel(10)->geometry();
    // The difference of the two equal points is (0, 0), the panel's own origin; mapped to the
    // window it gives the panel's left edge, and adding the width gives its right edge.
    EXPECT_LE(panels.panel(10)->mapTo(main_, last.topLeft() - last.topLeft()).x() + last.width(),
              main_->width());
    EXPECT_EQ(main_->cmdMode()->text(), "");
    EXPECT_EQ(main_->cmdPlay()->text(), "||");
    EXPECT_NE(main_->findChild<QPushButton*>("cmdReconnect"), nullptr);
    ASSERT_NE(main_->tckStatusbar(), nullptr);
    EXPECT_EQ(main_->tckStatusbar()->XChange(), -30);
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(main_->cmdWS(n)->Caption(), QString::number(n));
        EXPECT_FALSE(main_->cmdWS(n)->Enabled());
    }
    EXPECT_FALSE(main_->tmrLockTimer().isActive());
    EXPECT_TRUE(main_->tmrToolTip().isActive());
    EXPECT_EQ(main_->Balloon().Title(), "Workspace Status");
}

TEST_F(MainWindowTest, EditionFourRenamesTwoToolTipsAndHidesSevenColumns) {
    // The lambda reads main_ through this at each call, so it also works on the window that
    // replaces the first one below.
    auto hiddenColumns = [this] {
        QList<int> hidden;
        for (int i = 2; i <= 43; ++i) {
            if (!main_->ArrayItem("zzz", i)->isVisible()) {
                hidden << i;
            }
        }
        return hidden;
    };
    EXPECT_EQ(hiddenColumns(), (QList<int>{2, 31}));
    // The old window has to go before the edition changes, so that Get builds a new one under
    // edition 4. main_ must then be set again, since it still points at the destroyed window.
    forms::FormRegistry::DestroyAll();
    session::Session().Edition = 4;
    main_ = &forms::FormRegistry::Get<frmMainRix>();
    main_->Show();
    // Seven more than before: 36 to 40, 42 and 43. Column 41 stays visible.
    EXPECT_EQ(hiddenColumns(), (QList<int>{2, 31, 36, 37, 38, 39, 40, 42, 43}));
    EXPECT_EQ(main_->findChild<QAction*>("MenuTB_3")->toolTip(), "Local Order Book");
    EXPECT_EQ(main_->findChild<QAction*>("MenuTB_5")->toolTip(), "Local Trade Book");
}

// The key of an item is taken through the shortcut road, as a key press would be.
void PressShortcut(QAction* action) {
    // The event goes straight to the action, without the shortcut map that would normally hold
    // back the key of a disabled or hidden item. Whatever stops the key must therefore act when
    // the action receives the event.
    QShortcutEvent event(action->shortcut(), 0);
    QCoreApplication::sendEvent(action, &event);
}

TEST_F(MainWindowTest, TheMenuLockTakesTheToolBarAndMenusAndTheirKeys) {
    // Whether the buy ticket came up since the last look; it is hidden again for the next.
    const auto ticketOpened = [] {
        // The lookup does not create the form, so null simply means that no ticket has been opened
        // yet.
        forms::FormBase* ticket =
            forms::FormRegistry::FindByName(QStringLiteral("frmEQOrderEntry"));
        const bool shown = ticket != nullptr && ticket->Visible();
        if (shown) {
            ticket->Hide();
        }
        return shown;
    };
    QAction* buy = main_->Action("mniEQBuyOrder");
    // This first press proves that the key opens the ticket while nothing is locked; without it
    // the negative checks below would prove nothing.
    PressShortcut(buy);
    EXPECT_TRUE(ticketOpened());

    mdlMain::DisableMainMenus();
    EXPECT_TRUE(mdlMain::MenusLocked());
    EXPECT_FALSE(main_->MenuTB()->isEnabled());
    EXPECT_FALSE(main_->Menu("mnuTrading")->isEnabled());
    EXPECT_TRUE(main_->Menu("mnuFile")->isEnabled());
    PressShortcut(buy);
    // The tool bar button is triggered directly too, so one check covers both ways in while the
    // lock holds.
    main_->findChild<QAction*>("MenuTB_7")->trigger();
    EXPECT_FALSE(ticketOpened());
    mdlMain::EnableMainMenus();
    EXPECT_TRUE(main_->MenuTB()->isEnabled());
    PressShortcut(buy);
    EXPECT_TRUE(ticketOpened());

    // An item under a hidden menu does not act on its key either.
    main_->Menu("mnuTrading")->menuAction()->setVisible(false);
    PressShortcut(buy);
    EXPECT_FALSE(ticketOpened());
}

TEST_F(MainWindowTest, TheMenuUnlockBringsBackEverySubmenuAndItsKeys) {
    auto states = [this] {
        QMap<QString, bool> enabled;
        // Actions without a name are skipped, as they could not be told apart by key. Where
        // several share a name, the map keeps the state of the last one found.
        for (QAction* a : main_->findChildren<QAction*>()) {
            if (!a->objectName().isEmpty()) {
                enabled[a->objectName()] = a->isEnabled();
            }
        }
        return enabled;
    };
    // One item is disabled before the lock, so an unlock that simply enabled everything would
    // fail: the earlier state has to come back, including what was off.
    main_->Action("mniSpdOrderBook")->setEnabled(false);
    const QMap<QString, bool> before = states();
    mdlMain::DisableMainMenus();
    EXPECT_FALSE(main_->Action("mniOrderBookMenu")->isEnabled());
    mdlMain::EnableMainMenus();
    EXPECT_EQ(states(), before);
    // Equal maps alone would also pass if these submenus had been disabled from the start, so they
    // are checked by name.
    for (const char* submenu :
         {"mniOrderBookMenu", "mniMarginDeatils", "mniOrderBook", "mniEQTradeBook", "mniEqPosition",
          "mniEquityMargins", "mniMFOrderBook", "mniIPOWatch"}) {
        EXPECT_TRUE(main_->Action(QString::fromLatin1(submenu))->isEnabled()) << submenu;
    }
    EXPECT_FALSE(main_->Action("mniSpdOrderBook")->isEnabled());
}

TEST_F(MainWindowTest, AProcedureNotBuiltYetLogsItsNameAndDoesNothing) {
    // Both procedures are taken out of the registry first, so that the clicks below meet missing
    // ones.
    mdlMainGenericCode::Procedures::Unregister("LockWorkstation");
    mdlMainGenericCode::Procedures::Unregister("frmMwBoardTemplate.New");
    // Taking the log also empties it; lines from building the window would otherwise upset the
    // counts of 1.
    TakeLog();
    // One line each, naming the procedure and the code that asked for it.
    main_->Click("miLockWS");
    QStringList log = TakeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("LockWorkstation is not available (")) << log[0].toStdString();
    main_->Click("mniAuctionWatch");
    log = TakeLog();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("frmMwBoardTemplate.New is not available (xBoarder.cpp:"))
        << log[0].toStdString();
    EXPECT_FALSE(board::BoardWindowOpen(0));
}

TEST_F(MainWindowTest, TheFrameDrawsForReview) {
    QTemporaryDir dir;
    const QString file = dir.filePath("main.png");
    // The grab is in device pixels, so the size comparison below holds at a device pixel ratio of
    // 1.
    ASSERT_TRUE(main_->grab().save(file, "PNG"));
    EXPECT_EQ(QImage(file).size(), main_->size());
}

}  // namespace

namespace {

// Base of the test's own MDI children. The child flag is set in the constructor, before a form can
// be shown and given its sub-window.
class ListedWindow : public forms::VbForm {
public:
    explicit ListedWindow(const char* name) : VbForm(QLatin1String(name)) { setMdiChild(true); }
};
// The registry is asked by type alone, so three windows open at once need three separate types.
class frmListedA : public ListedWindow {
public:
    frmListedA() : ListedWindow("frmListedA") {}
};
class frmListedB : public ListedWindow {
public:
    frmListedB() : ListedWindow("frmListedB") {}
};
class frmListedC : public ListedWindow {
public:
    frmListedC() : ListedWindow("frmListedC") {}
};

QStringList ListedItems(QMenu& menu) {
    // Opening the popup makes the menu rebuild its window list; it is hidden again at once, since
    // only the resulting actions are read. A ticked entry gets " *" appended, which lets one
    // string comparison cover both text and tick.
    menu.popup(QPoint(0, 0));
    menu.hide();
    QStringList items;
    for (QAction* a : menu.actions()) {
        if (a->objectName() == QLatin1String("mniWindowListItem") && !a->isSeparator()) {
            items << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
        }
    }
    return items;
}

TEST_F(MainWindowTest, TheWindowMenuListsTheOpenWindowsAndBringsOneBack) {
    QMenu& menu = *main_->Menu(QStringLiteral("mniWindow"));
    EXPECT_TRUE(ListedItems(menu).isEmpty());
    auto& a = forms::FormRegistry::Get<frmListedA>();
    auto& b = forms::FormRegistry::Get<frmListedB>();
    auto& c = forms::FormRegistry::Get<frmListedC>();
    // The ampersand in the caption must come out doubled in the menu, or Qt would take it for a
    // mnemonic marker.
    a.setCaption(QStringLiteral("Trades & Orders"));
    b.setCaption(QStringLiteral("Market Watch"));
    c.setCaption(QStringLiteral("Hidden Book"));
    a.Show();
    b.Show();
    c.Show();
    c.Hide();
    main_->mdiArea()->setActiveSubWindow(b.subWindow());
    // Built anew at each opening: the hidden window is left out, the active one is ticked.
    ListedItems(menu);
    EXPECT_EQ(ListedItems(menu), (QStringList{"&1 Trades && Orders", "&2 Market Watch *"}));
    EXPECT_EQ(menu.actions().first()->objectName(), QStringLiteral("miTileHori"));
    // Picking the window behind brings it to the front, also from minimised.
    a.subWindow()->showMinimized();
    // The entries used here are those of the last opening, made before the window was minimised.
    for (QAction* item : menu.actions()) {
        if (item->text() == QLatin1String("&1 Trades && Orders")) {
            item->trigger();
        }
    }
    EXPECT_EQ(forms::FormRegistry::ActiveForm(), &a);
    EXPECT_FALSE(a.subWindow()->isMinimized());
    EXPECT_EQ(ListedItems(menu), (QStringList{"&1 Trades && Orders *", "&2 Market Watch"}));
}

// Cascade arranges the framed windows and keeps their sizes; a strip drawn as part of the
// workspace stays where it was docked, and Tile leaves it there too.
TEST_F(MainWindowTest, CascadeAndTileLeaveTheDockedStripsInPlace) {
    QMenu& menu = *main_->Menu(QStringLiteral("mniWindow"));
    auto& a = forms::FormRegistry::Get<frmListedA>();
    auto& b = forms::FormRegistry::Get<frmListedB>();
    auto& strip = forms::FormRegistry::Get<frmListedC>();
    // The strip is made frameless before it is shown; this is what sets it apart from the two
    // framed windows when they are arranged.
    strip.setMdiFrameless(true);
    for (forms::VbForm* form : {static_cast<forms::VbForm*>(&a), static_cast<forms::VbForm*>(&b),
                                static_cast<forms::VbForm*>(&strip)}) {
        form->Show();
    }
    // Two different sizes, so that a cascade giving both windows one common size would be noticed.
    a.subWindow()->resize(300, 200);
    b.subWindow()->resize(260, 180);
    strip.subWindow()->setGeometry(10, 20, 400, 40);
    const auto pick = [&menu](const char* name) {
        // The menu is opened first, as a user would do, so its items are up to date when one is
        // triggered.
        ListedItems(menu);
        for (QAction* item : menu.actions()) {
            if (item->objectName() == QLatin1String(name)) {
                item->trigger();
            }
        }
        // Pending layout and resize events are handled here, before the geometry is read.
        QApplication::processEvents();
    };
    pick("miCascade");
    EXPECT_EQ(strip.subWindow()->geometry(), QRect(10, 20, 400, 40));
    EXPECT_EQ(a.subWindow()->size(), QSize(300, 200));
    EXPECT_EQ(b.subWindow()->size(), QSize(260, 180));
    const QPoint apart = b.subWindow()->pos() - a.subWindow()->pos();
    // Cascaded windows are offset by the same non-zero amount across and down. Absolute values
    // leave open which of the two comes first.
    EXPECT_GT(std::abs(apart.x()), 0);
    EXPECT_EQ(std::abs(apart.x()), std::abs(apart.y()));
    pick("miTileHori");
    EXPECT_EQ(strip.subWindow()->geometry(), QRect(10, 20, 400, 40));
    // Tiling one above the other gives a window the full width of the viewport.
    EXPECT_EQ(a.subWindow()->width(), main_->mdiArea()->viewport()->width());
}

// A command that shows a window and brings it to the front brings a minimised one back, from
// behind another window, also twice over.
TEST_F(MainWindowTest, ShowingAMinimisedWindowBringsItBack) {
    QMenu& menu = *main_->Menu(QStringLiteral("mniWindow"));
    auto& a = forms::FormRegistry::Get<frmListedA>();
    auto& b = forms::FormRegistry::Get<frmListedB>();
    a.setCaption(QStringLiteral("Local Spread Order Book"));
    b.setCaption(QStringLiteral("Messages"));
    a.Show();
    b.Show();
    for (int round = 0; round < 2; ++round) {
        // Minimising first and then activating the other window leaves this one both minimised and
        // in the background, the harder case for the call below.
        a.subWindow()->showMinimized();
        main_->mdiArea()->setActiveSubWindow(b.subWindow());
        mdlMainGenericCode::ShowAndRaise(a);
        EXPECT_TRUE(a.subWindow()->isVisible()) << round;
        EXPECT_FALSE(a.subWindow()->isMinimized()) << round;
        EXPECT_EQ(forms::FormRegistry::ActiveForm(), &a) << round;
        // The order of the list does not change when a window is raised; only the tick moves.
        EXPECT_EQ(ListedItems(menu), (QStringList{"&1 Local Spread Order Book *", "&2 Messages"}))
            << round;
    }
}

}  // namespace
