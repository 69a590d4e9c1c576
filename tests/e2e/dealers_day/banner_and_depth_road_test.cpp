// The foot of the main window and the depth roads of the dealer's day: the session banner after
// a new log-on, the saved watch lists in the Markets menu, the depth window's place and the
// ticket a quick-depth level opens, and the tabs a Rix dealer adds to a depth window.

#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>

#include "DealersDay.h"
#include "core/refdata/MarketDisplayNames.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/controls/tape_strip.h"
#include "shell/modules/OrderEntry.h"
#include "widgets/grid/FlexGrid.h"

namespace {

using namespace dealersday;

QRect OnScreen(const QWidget* w) {
    return w->isWindow() ? w->frameGeometry() : QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// After a log-off and a new log-on the banner stands at the foot again with its text, across
// the strip beside the play button.
TEST_F(DealersDay, TheSessionBannerComesBackWithTheNextLogOn) {
    controls::ITapeStrip* strip = road_.Main().tckStatusbar();
    ASSERT_NE(strip, nullptr);
    const QString first = strip->Caption();
    ASSERT_TRUE(first.contains(QLatin1String("Logged in as -> DEALER01"))) << first.toStdString();
    // The price mode box beside it: the log-off empties it, every log-on gives it its letter.
    QPushButton* mode = road_.Main().cmdMode();
    const auto modeShown = [mode] {
        mode->ensurePolished();
        EXPECT_EQ(mode->text(), "B");
        EXPECT_EQ(mode->palette().color(QPalette::Button), QColor(Qt::cyan));
    };
    modeShown();
    LogOffAndOn();
    modeShown();
    EXPECT_TRUE(strip->widget()->isVisible());
    EXPECT_TRUE(road_.Main().cmdPlay()->isVisible());
    EXPECT_EQ(strip->Caption(), first);
    EXPECT_GT(strip->widget()->width(), road_.Main().width() / 2);
}

// A new watch list joins the lists of the Market Watch menu, before its separator and the
// board watches; after the next log-on it stands there again.
TEST_F(DealersDay, SavedWatchListsStandBeforeTheBoardWatches) {
    prompt_.answerInput(QStringLiteral("NIGHT"));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("new"))));
    ASSERT_TRUE(uitest::WaitFor(
        [] {
            for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
                if (f->Visible() && f->Caption().contains(QLatin1String("NIGHT"))) {
                    return true;
                }
            }
            return false;
        },
        kAnswerMs));
    const auto order = [this] {
        QStringList texts;
        QAction* lists = road_.Main().Action(QStringLiteral("mniMarketWatch"));
        for (QAction* a : lists->menu()->actions()) {
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        return texts;
    };
    for (int logOn = 0; logOn < 2; ++logOn) {
        const QStringList texts = order();
        const qsizetype night = texts.indexOf(QLatin1String("NIGHT"));
        ASSERT_GE(night, 0) << texts.join('|').toStdString();
        EXPECT_LT(night, texts.indexOf(QLatin1String("-"))) << texts.join('|').toStdString();
        EXPECT_GT(night, texts.indexOf(QLatin1String("MY WATCH(DEFAULT)")));
        if (logOn == 0) {
            LogOffAndOn();
        }
    }
}

// A depth window opened from the watch stands whole at the bottom right of the workspace, above
// the quick entry, with its symbol box and tabs in sight; on a workspace too short for that,
// as low as it fits.
TEST_F(DealersDay, ADepthWindowOpensWholeAtTheWorkspacesBottomRight) {
    ClickWatchRow(2);
    auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       view->visualRect(view->model()->index(1, 1)).center());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    uitest::ProcessEventsFor(300);
    const QRect depth = OnScreen(Form("frmStkQt")->container());
    const QRect workspace = OnScreen(road_.Main().mdiArea()->viewport());
    const QRect quick = OnScreen(Form("frmQOrderEntry")->container());
    EXPECT_TRUE(workspace.contains(depth)) << depth.y() << "+" << depth.height();
    EXPECT_EQ(depth.right(), workspace.right());
    if (depth.height() <= quick.top() - workspace.top()) {
        EXPECT_EQ(depth.bottom() + 1, quick.top());
    } else {
        EXPECT_EQ(depth.top(), workspace.top());  // as low as it fits
    }
}

// Minimised from its frame's menu, a depth window is its bar alone at the foot of the
// workspace's room: nothing of it is left over the watch or the docked strips. Restored, it
// comes back as it was. Of one width, it offers no maximise.
TEST_F(DealersDay, AMinimisedDepthWindowLeavesOnlyItsBar) {
    ClickWatchRow(2);
    auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       view->visualRect(view->model()->index(1, 1)).center());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs));
    uitest::ProcessEventsFor(300);
    QMdiSubWindow* frame = Form("frmStkQt")->subWindow();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    const QRect before = frame->geometry();
    const auto pickFromFrameMenu = [frame](const char* word) {
        for (QAction* action : frame->systemMenu()->actions()) {
            if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String(word))) {
                return hands::Pick(action);
            }
        }
        return false;
    };
    ASSERT_TRUE(pickFromFrameMenu("Min"));
    ASSERT_TRUE(uitest::WaitFor([&] { return frame->isMinimized(); }, kAnswerMs));
    uitest::ProcessEventsFor(300);
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    const QRect bar = frame->geometry();
    EXPECT_LE(bar.height(), frame->minimumSizeHint().height() + 2)
        << bar.width() << "x" << bar.height() << " of the workspace stays covered";
    EXPECT_TRUE(room.contains(bar)) << bar.y() << "+" << bar.height() << " outside the room";
    EXPECT_EQ(bar.bottom(), room.bottom());
    // Another workspace and back: the bar comes back with the others.
    hands::Key(Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return mdlMainGenericCode::State().CurrentWorkSpace == 2; },
                                kAnswerMs));
    hands::Key(Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor(
        [] { return mdlMainGenericCode::State().CurrentWorkSpace == 1 && Showing("frmMW"); },
        kAnswerMs));
    uitest::ProcessEventsFor(300);
    EXPECT_TRUE(frame->isVisible() && frame->isMinimized()) << "the minimised window went";
    EXPECT_EQ(frame->geometry(), bar);
    ASSERT_TRUE(pickFromFrameMenu("Restore"));
    ASSERT_TRUE(uitest::WaitFor([&] { return !frame->isMinimized(); }, kAnswerMs));
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(frame->geometry(), before);
    EXPECT_TRUE(Form("frmStkQt")->widget()->isVisible());
}

// A double-click on a quick-depth level's buy price opens a sell ticket at that price for the
// buy quantity down to the level, whatever a "+" before left in the hand-over.
TEST_F(DealersDay, AQuickDepthLevelsDoubleClickSizesTheTicketWithItsCumulativeQuantity) {
    ClickWatchRow(1);
    grid::DataGrid& depth = Watch().grdThis();
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            return !depth.table()
                        .value(2, depth.table().fieldIndex("BuyQty"))
                        .toString()
                        .trimmed()
                        .isEmpty();
        },
        kAnswerMs));
    // What a "+" on the quick depth leaves for the next ticket.
    mdlMain::OrderEntryContext().DepthQuantity = 1;
    mdlMain::OrderEntryContext().DepthQuantityPending = true;
    QTableView* grid = depth.view();
    const int priceColumn = depth.columnByField(QStringLiteral("BuyPrice"));
    const QRect cell = grid->visualRect(grid->model()->index(2, priceColumn));
    ASSERT_TRUE(grid->isVisible());
    ASSERT_TRUE(grid->viewport()->rect().contains(cell.center()))
        << cell.x() << "," << cell.y() << " " << grid->viewport()->width() << "x"
        << grid->viewport()->height();
    // The grid tells the release after the view has taken it, as the window system's events
    // come apart.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    uitest::ProcessEventsFor(100);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrderEntry"); }, kAnswerMs));
    int64_t cumulative = 0;
    const auto& t = depth.table();
    for (int row = 0; row <= 2; ++row) {
        cumulative += t.value(row, t.fieldIndex("BuyQty")).toString().trimmed().toLongLong();
    }
    ASSERT_TRUE(uitest::WaitFor(
        [] { return !Text("frmEQOrderEntry", "edtQty").trimmed().isEmpty(); }, kAnswerMs));
    EXPECT_EQ(Text("frmEQOrderEntry", "edtQty").trimmed(), QString::number(cumulative));
    CloseTicket();
}

}  // namespace

namespace {

using namespace dealersday;

// A depth window with a second tab added by Go shows that tab's instrument at once; saved with
// that tab selected and brought back by the next log-on, it shows its first tab and that tab's
// instrument, whatever instrument its caption or its saved key named.
TEST_F(DealersDay, ADepthWindowsTabsShowTheirOwnInstrumentsAlsoWhenRestored) {
    ClickWatchRow(3);
    const QString second = WatchField("Symbol");
    const QString secondUnique = WatchField("UniqueSymbol");
    ClickWatchRow(2);
    const QString firstUnique = WatchField("UniqueSymbol");
    ASSERT_NE(firstUnique, secondUnique);
    auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       view->visualRect(view->model()->index(1, 1)).center());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs));
    auto* depth = dynamic_cast<frmStkQt*>(Form("frmStkQt"));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->DepthName(), firstUnique);
    hands::TypeInto(Control("frmStkQt", "txtSymbol"), second + QStringLiteral(" (EQ)"));
    hands::KeyTo(Control("frmStkQt", "txtSymbol"), Qt::Key_Return);
    ASSERT_TRUE(uitest::WaitFor([&] { return depth->tabStkQt().count() == 2; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(depth->tabStkQt().currentIndex(), 1);
    EXPECT_EQ(depth->DepthName(), secondUnique);

    LogOffAndOn();
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs));
    depth = dynamic_cast<frmStkQt*>(Form("frmStkQt"));
    ASSERT_NE(depth, nullptr);
    ASSERT_EQ(depth->tabStkQt().count(), 2);
    EXPECT_EQ(depth->tabStkQt().currentIndex(), 0);
    EXPECT_EQ(depth->DepthName(), firstUnique);
}

}  // namespace

namespace {

using namespace dealersday;

// The prices a depth window shows in its first row, buy and sell.
QStringList FirstRowPrices(frmStkQt& depth) {
    const grid::MemTable& t = depth.grdThis().table();
    if (t.recordCount() == 0) {
        return {};
    }
    return {t.value(0, t.fieldIndex(QStringLiteral("BuyPrice"))).toString().trimmed(),
            t.value(0, t.fieldIndex(QStringLiteral("SellPrice"))).toString().trimmed()};
}

// A Rix dealer's depth window takes two instruments from Add Symbol; a click on one of the new
// tabs shows its instrument with its prices, the caption naming the market as the opening did.
TEST_F(DealersDay, DepthTabsAddedByARixDealerShowTheirPricesWhenClicked) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const QString rix = refdata::MarketDisplayNames().RixFirst;
    int row = 0;
    for (int r = 1; r < Watch().grdMW().RowCount() && row == 0; ++r) {
        ClickWatchRow(r);
        row = WatchField("Exchange") == rix ? r : 0;
    }
    ASSERT_GT(row, 0) << "no " << rix.toStdString() << " row in his watch";
    hands::Key(Qt::Key_F6);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    auto* depth = dynamic_cast<frmStkQt*>(Form("frmStkQt"));
    ASSERT_NE(depth, nullptr);
    const auto priced = [&] {
        const QStringList p = FirstRowPrices(*depth);
        return p.size() == 2 && !p[0].isEmpty() && !p[1].isEmpty();
    };
    ASSERT_TRUE(uitest::WaitFor(priced, kAnswerMs)) << depth->Caption().toStdString();
    const QString opened = depth->Caption();
    const QString market = opened.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0);
    ASSERT_FALSE(market.isEmpty()) << opened.toStdString();

    QTabBar& tabs = depth->tabStkQt();
    ASSERT_EQ(tabs.count(), 1);
    QMenu* menu = road_.Main().Menu(QStringLiteral("miStkQtOptions"));
    ASSERT_NE(menu, nullptr);
    QTest::mouseClick(&tabs, Qt::RightButton, Qt::NoModifier, tabs.tabRect(0).center());
    ASSERT_TRUE(
        uitest::WaitFor([&] { return QApplication::activePopupWidget() == menu; }, kAnswerMs));
    // Two instruments of the shown one's market besides it are ticked (the chooser lists both Rix
    // markets, by their unique ids' segment); OK adds them without a question.
    const QString segment = depth->DepthName().section(QLatin1Char('-'), 0, 0);
    QStringList ticked;
    prompt_.onModal([&](forms::FormBase& form) {
        auto* list =
            forms::FindControl<grid::FlexGrid>(*form.widget(), QStringLiteral("fxgSymbols"));
        ASSERT_NE(list, nullptr);
        for (int r = 0; r < list->Rows() && ticked.size() < 2; ++r) {
            if (list->TextMatrix(r, 0) != QString(QChar(0xFE)) &&
                list->TextMatrix(r, 2).section(QLatin1Char('-'), 0, 0) == segment) {
                ASSERT_TRUE(hands::ClickItem(list, list->model()->index(r, 1)));
                ticked << list->TextMatrix(r, 1);
            }
        }
        hands::Click(
            forms::FindControl<QPushButton>(*form.widget(), QStringLiteral("cmdUpdateSymbols")));
    });
    const qsizetype told = prompt_.messageTexts().size();
    QAction* add = road_.Main().Action(QStringLiteral("mnuAddSymbol"));
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(add).center());
    ASSERT_TRUE(
        uitest::WaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kAnswerMs));
    ASSERT_EQ(ticked.size(), 2);
    ASSERT_EQ(tabs.count(), 3);
    EXPECT_EQ(prompt_.messageTexts().size(), told)
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(tabs.currentIndex(), 0);

    // Each new tab in turn, then back to the first: its instrument, priced, under the caption.
    QStringList shown(3);
    for (const int tab : {1, 2, 0}) {
        SCOPED_TRACE(tab);
        const QString before = depth->DepthName();
        QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(tab).center());
        ASSERT_EQ(tabs.currentIndex(), tab) << prompt_.messageTexts().join('|').toStdString();
        ASSERT_TRUE(uitest::WaitFor([&] { return depth->DepthName() != before; }, kAnswerMs));
        EXPECT_TRUE(uitest::WaitFor(priced, kAnswerMs))
            << FirstRowPrices(*depth).join('|').toStdString() << " "
            << depth->Caption().toStdString();
        EXPECT_TRUE(depth->Caption().contains(QLatin1Char('[') + market + QLatin1Char(']')))
            << depth->Caption().toStdString() << " against " << opened.toStdString();
        shown[tab] = depth->DepthName();
    }
    EXPECT_EQ(depth->Caption(), opened);

    // Removing the shown tab selects the one before it and shows that one's instrument; removing
    // all leaves the first, shown again.
    const auto removeBy = [&](const char* item) {
        QTest::mouseClick(&tabs, Qt::RightButton, Qt::NoModifier,
                          tabs.tabRect(tabs.currentIndex()).center());
        ASSERT_TRUE(
            uitest::WaitFor([&] { return QApplication::activePopupWidget() == menu; }, kAnswerMs));
        QAction* action = road_.Main().Action(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(action).center());
        ASSERT_TRUE(uitest::WaitFor([] { return QApplication::activePopupWidget() == nullptr; },
                                    kAnswerMs));
    };
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(2).center());
    ASSERT_TRUE(uitest::WaitFor([&] { return depth->DepthName() == shown[2]; }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(removeBy("mnuRemove"));
    ASSERT_EQ(tabs.count(), 2);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_TRUE(uitest::WaitFor([&] { return depth->DepthName() == shown[1]; }, kAnswerMs))
        << depth->DepthName().toStdString() << " " << depth->Caption().toStdString();
    prompt_.answerMessage(prompt::vbYes);
    ASSERT_NO_FATAL_FAILURE(removeBy("mnuRemoveAll"));
    ASSERT_EQ(tabs.count(), 1);
    EXPECT_TRUE(uitest::WaitFor([&] { return depth->DepthName() == shown[0]; }, kAnswerMs))
        << depth->DepthName().toStdString() << " " << depth->Caption().toStdString();
    EXPECT_TRUE(uitest::WaitFor(priced, kAnswerMs));
    EXPECT_EQ(depth->Caption(), opened);
}

}  // namespace

namespace {

using namespace dealersday;

// A Rix dealer's depth windows of both his markets: each shows its levels' prices, and its
// symbol box offers the market's symbols from the first letter and takes a bare Rix symbol.
TEST_F(DealersDay, ARixDealersDepthOfEachMarketIsPricedAndTakesItsSymbols) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const auto& names = refdata::MarketDisplayNames();
    for (const QString& market : {names.RixSecond, names.RixFirst}) {
        SCOPED_TRACE(market.toStdString());
        int row = 0;
        QString symbol;
        for (int r = 1; r < Watch().grdMW().RowCount() && row == 0; ++r) {
            ClickWatchRow(r);
            row = WatchField("Exchange") == market ? r : 0;
            symbol = WatchField("Symbol");
        }
        ASSERT_GT(row, 0) << "no row of the market in his watch";
        hands::Key(Qt::Key_F6);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        auto* depth = dynamic_cast<frmStkQt*>(forms::FormRegistry::ActiveForm());
        ASSERT_NE(depth, nullptr);
        EXPECT_TRUE(uitest::WaitFor(
            [&] {
                const QStringList p = FirstRowPrices(*depth);
                return p.size() == 2 && !p[0].isEmpty() && !p[1].isEmpty();
            },
            kAnswerMs))
            << depth->Caption().toStdString() << " "
            << FirstRowPrices(*depth).join('|').toStdString();
        auto* box = forms::FindControl<QLineEdit>(*depth->widget(), QStringLiteral("txtSymbol"));
        auto* list = forms::FindControl<QWidget>(*depth->widget(), QStringLiteral("lstDisp"));
        ASSERT_TRUE(box != nullptr && list != nullptr);
        hands::TypeInto(box, QString());
        hands::TypeInto(box, symbol.left(1));
        EXPECT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs))
            << "no symbols offered";
        if (market == names.RixFirst) {
            const qsizetype told = prompt_.messageTexts().size();
            const int tabs = depth->tabStkQt().count();
            hands::TypeInto(box, QString());
            hands::TypeInto(box, symbol.section(QLatin1Char(' '), 0, 0));
            hands::Click(
                forms::FindControl<QPushButton>(*depth->widget(), QStringLiteral("cmdDepth")));
            EXPECT_TRUE(uitest::WaitFor(
                [&] {
                    return depth->tabStkQt().count() > tabs || depth->tabStkQt().count() == tabs;
                },
                kAnswerMs));
            EXPECT_EQ(prompt_.messageTexts().mid(told), QStringList())
                << "a bare symbol of the first Rix market was refused";
        }
        hands::Key(Qt::Key_Escape);
        uitest::ProcessEventsFor(100);
        if (Showing("frmStkQt")) {
            depth->unloadForm();
        }
    }
    ExpectMenusUsable();
}

}  // namespace

namespace {

using namespace dealersday;

// A first Rix market equity named bare in the depth window's symbol box shows the lot, tick
// and board it shows when named with its group, and keeps them when its tab is left and shown
// again.
TEST_F(DealersDay, ABareRixSymbolInTheDepthBoxShowsItsLotTickAndBoard) {
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    const QString market = refdata::MarketDisplayNames().RixFirst;
    // The market's equities in his watch, with their groups; the depth opens on the last.
    QStringList symbols, groups;
    int row = 0;
    for (int r = 1; r < Watch().grdMW().RowCount(); ++r) {
        ClickWatchRow(r);
        if (WatchField("Exchange") == market) {
            symbols << WatchField("Symbol").section(QLatin1Char(' '), 0, 0);
            groups << WatchField("ScripGroup");
            row = r;
        }
    }
    ASSERT_GE(symbols.size(), 2) << "his watch holds two equities of the first Rix market";
    ClickWatchRow(row);
    hands::Key(Qt::Key_F6);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    auto* depth = dynamic_cast<frmStkQt*>(forms::FormRegistry::ActiveForm());
    ASSERT_NE(depth, nullptr);
    auto* box = forms::FindControl<QLineEdit>(*depth->widget(), QStringLiteral("txtSymbol"));
    const auto label = [&](const char* name) {
        auto* l = forms::FindControl<QLabel>(*depth->widget(), QString::fromLatin1(name));
        return l != nullptr ? l->text().trimmed() : QStringLiteral("?");
    };
    const auto figures = [&] {
        return QStringList{label("lblMarketLot"), label("lblTickPrice"), label("lbltxtBoard")};
    };
    QTabBar& tabs = depth->tabStkQt();
    const qsizetype told = prompt_.messageTexts().size();
    // A tab switch empties the levels; the figures are those drawn with the next levels.
    const auto drawn = [&](const QStringList& want) {
        return uitest::WaitFor(
            [&] {
                const QStringList p = FirstRowPrices(*depth);
                return p.size() == 2 && !p[0].isEmpty() && figures() == want;
            },
            kAnswerMs);
    };
    const auto open = [&](const QString& text) {
        hands::TypeInto(box, text);
        hands::KeyTo(box, Qt::Key_Return);
        return uitest::WaitFor([&] { return tabs.tabText(tabs.currentIndex()) == text; },
                               kAnswerMs);
    };
    // Named with its group first: the figures its bare name must show too.
    const QString symbol = symbols.first();
    ASSERT_TRUE(open(symbol + QStringLiteral(" (") + groups.first() + QLatin1Char(')')))
        << prompt_.messageTexts().join('|').toStdString();
    const QString unique = depth->DepthName();
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            const QStringList f = figures();
            return !f[0].isEmpty() && f[0] != QLatin1String("0") && !f[1].isEmpty() &&
                   f[1] != QLatin1String("0") && !f[2].isEmpty();
        },
        kAnswerMs))
        << figures().join('|').toStdString();
    const QStringList want = figures();
    const int groupedTab = tabs.currentIndex();

    ASSERT_TRUE(open(symbol)) << prompt_.messageTexts().join('|').toStdString();
    const int bareTab = tabs.currentIndex();
    EXPECT_NE(bareTab, groupedTab);
    EXPECT_EQ(depth->DepthName(), unique);
    EXPECT_TRUE(drawn(want)) << figures().join('|').toStdString() << " against "
                             << want.join('|').toStdString();
    // Away to the grouped tab and back: each shows its figures again.
    for (const int tab : {groupedTab, bareTab}) {
        SCOPED_TRACE(tab);
        QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(tab).center());
        ASSERT_EQ(tabs.currentIndex(), tab);
        EXPECT_TRUE(drawn(want)) << figures().join('|').toStdString();
    }
    EXPECT_EQ(prompt_.messageTexts().mid(told), QStringList());
    depth->unloadForm();
    ExpectMenusUsable();
}

}  // namespace
