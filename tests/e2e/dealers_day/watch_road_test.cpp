// The dealer's day around the watch: saving it under a new name, putting a futures contract on
// it, and the depth window's keys and symbol strip.
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>

#include "DealersDay.h"
#include "widgets/LookAheadList.h"

namespace dealersday {
namespace {

// The visible depth windows of the tabbed kind.
forms::FormBase* OpenDepth() {
    for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
        if (f->Visible() && f->name() == QLatin1String("frmStkQt")) {
            return f;
        }
    }
    return nullptr;
}

}  // namespace

TEST_F(DealersDay, SaveAsOnTheWatchOpensTheNewListAndTheMarketsMenuStaysUsable) {
    ClickWatchRow(2);
    prompt_.answerInput(QStringLiteral("DAYLIST"));
    auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
    const QRect cell = view->visualRect(view->model()->index(1, 1));
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniSaveAs"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            auto* w = dynamic_cast<frmMW*>(Form("frmMW"));
            return w != nullptr && w->Visible() && w->Caption().contains(QLatin1String("DAYLIST"));
        },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_FALSE(prompt_.messageTexts().contains(QStringLiteral("Select a Watch Name to open.")));
    for (const char* item : {"mniMarketWatch", "mniMarketDepth", "mniMarketMovement"}) {
        QAction* a = road_.Main().Action(QString::fromLatin1(item));
        ASSERT_NE(a, nullptr) << item;
        EXPECT_TRUE(a->isEnabled()) << item;
    }
    // The new list is the watch the next command works on.
    ClickWatchRow(1);
    hands::Key(Qt::Key_F6);
    EXPECT_TRUE(uitest::WaitFor([] { return OpenDepth() != nullptr; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
}

// Ctrl+F6 on the watch opens the depth of its row, as F6 does; also when the keyboard comes
// back to the watch from a ticket opened on the row and closed with Escape.
TEST_F(DealersDay, CtrlF6OnTheWatchOpensTheDepthOfItsRow) {
    const auto closeDepth = [] {
        forms::FormBase* depth = OpenDepth();
        ASSERT_NE(depth, nullptr);
        hands::KeyTo(depth->widget(), Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([] { return OpenDepth() == nullptr; }, kAnswerMs));
    };
    ClickWatchRow(2);
    hands::Key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor([] { return OpenDepth() != nullptr; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(closeDepth());

    ClickWatchRow(2);
    hands::Key(Qt::Key_F2);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    hands::Key(Qt::Key_Escape);
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrderEntry"); }, kAnswerMs));
    hands::Key(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor([] { return OpenDepth() != nullptr; }, kAnswerMs))
        << "the keyboard is with "
        << (hands::Focused() != nullptr ? hands::Focused()->objectName().toStdString() : "none");
}

// A list opened from the watch-list window is the watch the next command works on, not the
// watch that had the keyboard before.
TEST_F(DealersDay, AListOpenedFromTheWatchListWindowIsTheWatchTheCommandsWorkOn) {
    ClickWatchRow(2);
    const int before = Watch().number();
    ASSERT_EQ(frmMW::FocusedWatch(), before);
    hands::Key(Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMwNavigatiion"); }, kAnswerMs));
    hands::TypeInto(Control("frmMwNavigatiion", "Text1"), QStringLiteral("SECOND"));
    hands::Click(Control("frmMwNavigatiion", "cmdAdd"));
    auto* names = Control<QListWidget>("frmMwNavigatiion", "lstWatchName");
    const QList<QListWidgetItem*> added =
        names->findItems(QStringLiteral("SECOND"), Qt::MatchExactly);
    ASSERT_EQ(added.size(), 1);
    QTest::mouseClick(names->viewport(), Qt::LeftButton, Qt::NoModifier,
                      names->visualItemRect(added.front()).center());
    hands::Click(Control("frmMwNavigatiion", "Command4"));
    frmMW* second = nullptr;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
                auto* w = dynamic_cast<frmMW*>(f);
                if (w != nullptr && w->Visible() &&
                    w->Caption().contains(QLatin1String("SECOND"))) {
                    second = w;
                }
            }
            return second != nullptr;
        },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_NE(second->number(), before);
    EXPECT_EQ(frmMW::FocusedWatch(), second->number());
    ExpectMenusUsable();
}

// The Watch menu's entry of a list on the screen says it is open and brings its watch to the
// front.
TEST_F(DealersDay, TheWatchMenuEntryOfAnOpenListSaysSoAndBringsItsWatchToTheFront) {
    QAction* entry = nullptr;
    for (QAction* a : road_.Main().findChildren<QAction*>(QStringLiteral("mniWatch"))) {
        if (a->isVisible() &&
            a->property("ListName").toString() == QLatin1String("MY WATCH(DEFAULT)")) {
            entry = a;
        }
    }
    ASSERT_NE(entry, nullptr);
    AwayFromTheWatch();
    prompt_.answerMessage(prompt::vbOK);
    ASSERT_TRUE(hands::Pick(entry));
    EXPECT_TRUE(Told("This watch list is already open."))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(
        uitest::WaitFor([&] { return forms::FormRegistry::ActiveForm() == &Watch(); }, kAnswerMs))
        << forms::FormRegistry::ActiveFormName().toStdString();
    ExpectMenusUsable();
}

// The second session's watch comes back with the workspace: Save As from it opens the new list,
// and the watch-list menu still offers every list.
TEST_F(DealersDay, SaveAsFromAWatchTheWorkspaceBroughtBackKeepsEveryList) {
    LogOffAndOn();
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() > 2; }, kAnswerMs));
    ClickWatchRow(2);
    prompt_.answerInput(QStringLiteral("AGAIN"));
    auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier,
                      view->visualRect(view->model()->index(1, 1)).center());
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniSaveAs"))));
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            auto* w = dynamic_cast<frmMW*>(Form("frmMW"));
            return w != nullptr && w->Visible() && w->Caption().contains(QLatin1String("AGAIN"));
        },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_FALSE(prompt_.messageTexts().contains(QStringLiteral("Select a Watch Name to open.")));
    QStringList offered;
    for (QAction* a : road_.Main().findChildren<QAction*>(QStringLiteral("mniWatch"))) {
        if (a->isVisible()) {
            offered << a->property("ListName").toString();
        }
    }
    EXPECT_TRUE(offered.contains(QStringLiteral("AGAIN"))) << offered.join('|').toStdString();
    EXPECT_TRUE(offered.contains(QStringLiteral("MY WATCH(DEFAULT)")))
        << offered.join('|').toStdString();
}

TEST_F(DealersDay, AddScripPutsAFutureOnTheWatchAndF2OpensItsTicket) {
    const pelk::gen::Instrument& stock = Instrument(QStringLiteral("GALELMGAL"));
    const int rows = Watch().grdMW().RowCount();
    QString picked;
    prompt_.onModal([&](forms::FormBase& search) {
        QWidget* w = search.widget();
        // The product chosen by the arrow keys: EQUITY, FUTIDX, FUTSTK.
        auto* product = w->findChild<forms::VbComboBox*>(QStringLiteral("cmbEq"));
        ASSERT_NE(product, nullptr);
        product->setFocus();
        hands::KeyTo(product, Qt::Key_Down);
        hands::KeyTo(product, Qt::Key_Down);
        ASSERT_EQ(product->Text(), QStringLiteral("FUTSTK"));
        auto* symbol = w->findChild<QLineEdit*>(QStringLiteral("edtsymb"));
        // The box holds the product's prefix; the company is typed after it, in small letters.
        hands::Click(symbol);
        ASSERT_TRUE(uitest::WaitFor([&] { return symbol->hasFocus(); }, kAnswerMs));
        ASSERT_EQ(symbol->text(), QStringLiteral("FUTSTK-"));
        hands::KeyTo(symbol, Qt::Key_End);
        QTest::keyClicks(symbol, QString::fromStdString(stock.symbol).left(3).toLower());
        EXPECT_EQ(symbol->text(),
                  QStringLiteral("FUTSTK-") + QString::fromStdString(stock.symbol).left(3));
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("grdInstrulist"));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(uitest::WaitFor([&] { return grid->rowCount() > 1; }, kAnswerMs))
            << symbol->text().toStdString();
        picked = grid->item(1, 2)->text();
        hands::Key(Qt::Key_Down);
        hands::Key(Qt::Key_Space);
        hands::Key(Qt::Key_Return);
        // Ready for the next contract, with no box left open.
        EXPECT_EQ(symbol->text(), QStringLiteral("FUTSTK-"));
        EXPECT_EQ(QApplication::activeModalWidget(), w) << "a box over the search";
        EXPECT_TRUE(search.Visible());
        hands::Click(w->findChild<QPushButton*>(QStringLiteral("cmdClose")));
    });
    ClickWatchRow(1);
    hands::Key(Qt::Key_F4, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return Watch().grdMW().RowCount() == rows + 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(picked.startsWith(QLatin1String("FUTSTK-"))) << picked.toStdString();
    EXPECT_FALSE(Showing("frmShowError"));
    // The new row is where the dealer clicked; F2 on it opens the ticket with the contract.
    int row = -1;
    for (int r = 1; r < Watch().grdMW().RowCount() && row < 0; ++r) {
        ClickWatchRow(r);
        if (WatchField("Symbol").contains(QString::fromStdString(stock.symbol) + "-")) {
            row = r;
        }
    }
    ASSERT_GT(row, 0);
    OpenTicketFromWatch(row, true);
    EXPECT_EQ(Text("frmEQOrderEntry", "edtSymbol"), picked.trimmed());
    EXPECT_EQ(Control<forms::VbComboBox>("frmEQOrderEntry", "cmbProduct")->Text(),
              QStringLiteral("FUTSTK"));
    CloseTicket();
}

// "+" on a watch row fills the quick entry for a new order: each time, the quantity box its
// keyboard lands in holds the default quantity, not what the last order left.
TEST_F(DealersDay, EveryPlusOnAWatchRowPutsTheDefaultQuantityInTheQuickEntry) {
    QString first;
    for (const int row : {1, 2, 1}) {
        SCOPED_TRACE(row);
        ClickWatchRow(row);
        hands::Key(Qt::Key_Plus);
        QWidget* qty = Control("frmQOrderEntry", "edtQty");
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return Showing("frmQOrderEntry") && QApplication::focusWidget() == qty; },
            kAnswerMs));
        const QString shown = Text("frmQOrderEntry", "edtQty");
        if (first.isEmpty()) {
            first = shown;
            ASSERT_FALSE(first.isEmpty());
        }
        EXPECT_EQ(shown, first);
        hands::TypeInto(qty, QStringLiteral("7"));
        hands::Key(Qt::Key_Escape);
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmQOrderEntry"); }, kAnswerMs));
    }
}

TEST_F(DealersDay, PlusAndMinusOnTheDepthGiveTheQuickEntryTheLevel) {
    ClickWatchRow(2);
    const QString symbol = WatchField("Symbol");
    hands::Key(Qt::Key_F6);
    ASSERT_TRUE(uitest::WaitFor([] { return OpenDepth() != nullptr; }, kAnswerMs));
    forms::FormBase* depth = OpenDepth();
    auto* grid = depth->widget()->findChild<grid::DataGrid*>(QStringLiteral("grdThis"));
    ASSERT_NE(grid, nullptr);
    QTableView* view = grid->view();
    const auto levelText = [&](int row, const char* field) {
        return grid->displayText(grid->tableRow(row), grid->columnByField(field)).trimmed();
    };
    // The second level of both sides, once the depth has come.
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return grid->rowCount() > 1 && levelText(1, "SellQty").toInt() > 0 &&
                   levelText(1, "BuyQty").toInt() > 0;
        },
        kAnswerMs));
    // The market held still, so that the level the dealer sees is the one the ticket takes.
    pelk::sim::BroadcastFeedOf(road_.sim())->StopTicker();
    uitest::ProcessEventsFor(300);
    for (const bool buy : {true, false}) {
        SCOPED_TRACE(buy ? "+" : "-");
        const QRect cell = view->visualRect(view->model()->index(1, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        // The window manager's part of the click: the depth window active again after the
        // ticket took the keyboard, its grid focused.
        view->window()->activateWindow();
        QApplication::setActiveWindow(view->window());
        view->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(
            uitest::WaitFor([&] { return QGuiApplication::focusObject() == view; }, kAnswerMs));
        const QString levelQty = levelText(1, buy ? "SellQty" : "BuyQty").remove(',');
        const QString side = buy ? QStringLiteral("Buy Order") : QStringLiteral("Sell Order");
        hands::Key(buy ? Qt::Key_Plus : Qt::Key_Minus);
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return Text("frmQOrderEntry", "edtSymbol").startsWith(symbol) &&
                       Text("frmQOrderEntry", "cmd_Order").remove('&') == side;
            },
            kAnswerMs))
            << Text("frmQOrderEntry", "edtSymbol").toStdString() << "; "
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_GT(Text("frmQOrderEntry", "edtprice").toDouble(), 0);
        // The window manager's part: the ticket's window active, its quantity box focused.
        QWidget* quantity = Control("frmQOrderEntry", "edtQty");
        quantity->window()->activateWindow();
        QApplication::setActiveWindow(quantity->window());
        quantity->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(
            uitest::WaitFor([&] { return QGuiApplication::focusObject() == quantity; }, kAnswerMs));
        // The level's own quantity, the first opening of the session as every later one.
        EXPECT_EQ(Text("frmQOrderEntry", "edtQty"), levelQty);
    }
}

TEST_F(DealersDay, TheDepthStripOpensAnNseSymbolAndShiftF6ShowsTheRowOnBothExchanges) {
    const QString other = WatchRowSymbol(3) + QStringLiteral(" (") + WatchField("ScripGroup") + ")";
    ClickWatchRow(2);
    const QString symbol = WatchField("Symbol");
    hands::Key(Qt::Key_F6);
    ASSERT_TRUE(uitest::WaitFor([] { return OpenDepth() != nullptr; }, kAnswerMs));
    QWidget* depth = OpenDepth()->widget();
    auto* box = depth->findChild<QLineEdit*>(QStringLiteral("txtSymbol"));
    auto* tabs = depth->findChild<QTabBar*>();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(tabs, nullptr);
    // Another NSE equity typed into the strip and Go: a tab of its own, no refusal.
    hands::TypeInto(box, other);
    hands::Click(depth->findChild<QPushButton*>(QStringLiteral("cmdDepth")));
    EXPECT_FALSE(prompt_.messageTexts().contains(QStringLiteral("Invalid Symbol. Try again.")));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return tabs->count() == 2 && tabs->tabText(tabs->currentIndex()) == other; },
        kAnswerMs))
        << tabs->count() << " " << tabs->tabText(tabs->currentIndex()).toStdString();

    // Shift+F6 on a watch row: the row's instrument on both exchanges, named in the window.
    ClickWatchRow(2);
    hands::Key(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmNBStkQt"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(Form("frmNBStkQt")->Caption().contains(symbol))
        << Form("frmNBStkQt")->Caption().toStdString();
    EXPECT_TRUE(Text("frmNBStkQt", "txtSymbol").startsWith(symbol))
        << Text("frmNBStkQt", "txtSymbol").toStdString();
}

// A right click on the depth window's tabs pops the main window's "TAB" menu: with the one tab
// nothing can be removed; with a second tab "Remove Symbol" takes the selected one away. Escape
// leaves the keyboard where it was.
TEST_F(DealersDay, ARightClickOnTheDepthTabsPopsTheTabMenu) {
    const QString other = WatchRowSymbol(3) + QStringLiteral(" (") + WatchField("ScripGroup") + ")";
    ClickWatchRow(2);
    hands::Key(Qt::Key_F6);
    ASSERT_TRUE(uitest::WaitFor([] { return OpenDepth() != nullptr; }, kAnswerMs));
    QWidget* depth = OpenDepth()->widget();
    auto* tabs = depth->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QMenu* menu = road_.Main().Menu(QStringLiteral("miStkQtOptions"));
    ASSERT_NE(menu, nullptr);
    const auto item = [&](const char* name) {
        return road_.Main().Action(QString::fromLatin1(name));
    };
    const auto popOn = [&](int tab) {
        QTest::mouseClick(tabs, Qt::RightButton, Qt::NoModifier, tabs->tabRect(tab).center());
        return uitest::WaitFor([&] { return QApplication::activePopupWidget() == menu; },
                               kAnswerMs);
    };
    QWidget* keys = QApplication::focusWidget();
    ASSERT_TRUE(popOn(0));
    EXPECT_TRUE(item("mnuAddSymbol")->isVisible());
    EXPECT_TRUE(item("mnuAddSymbol")->isEnabled());
    EXPECT_FALSE(item("mnuRemove")->isVisible());
    EXPECT_FALSE(item("mnuRemoveAll")->isVisible());
    hands::KeyTo(menu, Qt::Key_Escape);
    ASSERT_TRUE(
        uitest::WaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kAnswerMs));
    EXPECT_EQ(QApplication::focusWidget(), keys);

    hands::TypeInto(depth->findChild<QLineEdit*>(QStringLiteral("txtSymbol")), other);
    hands::Click(depth->findChild<QPushButton*>(QStringLiteral("cmdDepth")));
    ASSERT_TRUE(uitest::WaitFor([&] { return tabs->count() == 2; }, kAnswerMs));
    // The keyboard left the symbol box for Go: its look-ahead list is closed.
    for (const auto* list : depth->findChildren<widgets::LookAheadList*>()) {
        EXPECT_FALSE(list->isVisible()) << "the symbol's look-ahead list stayed open";
    }
    ASSERT_TRUE(popOn(1));
    EXPECT_TRUE(item("mnuRemove")->isVisible());
    EXPECT_TRUE(item("mnuRemoveAll")->isVisible());
    ASSERT_TRUE(hands::Pick(item("mnuRemove")));
    menu->hide();
    EXPECT_EQ(tabs->count(), 1);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

}  // namespace dealersday
