// After the log-on the main window fills the screen it opens on, and the windows docked in it
// (the index strip, the ticker, the first watch, the quick order entry and the message centre)
// lie inside it without covering one another; the message centre ends at the workspace's foot,
// with the status bar and the quick order entry shown or hidden. Run on the offscreen
// platform's screen.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "WorkstationRoad.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "mainwindow/frmMainRix.h"
#include "pelk/controls/quote_grid.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/frmMW.h"
#include "widgets/StatusPanels.h"

namespace {

constexpr int kAnswerMs = 15000;

struct Piece {
    const char* form;
    QRect rect;  // on the screen
    bool inWorkspace = false;
};

QRect OnScreen(const QWidget& w) {
    return w.isWindow() ? w.frameGeometry() : QRect(w.mapToGlobal(QPoint(0, 0)), w.size());
}

std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// The docked pieces as they stand, or fewer when one is not shown.
std::vector<Piece> Pieces() {
    std::vector<Piece> pieces;
    for (const char* name :
         {"frmSensex", "frmTicker", "frmMW", "frmQOrderEntry", "frmMessageWindow"}) {
        const forms::FormBase* f = forms::FormRegistry::FindByName(QString::fromLatin1(name));
        if (f == nullptr || !f->Visible()) {
            continue;
        }
        // The quick order entry's frame may be a window of its own over the workspace's foot.
        const bool held =
            std::string_view(name) != "frmSensex" && std::string_view(name) != "frmQOrderEntry";
        pieces.push_back({name, OnScreen(*f->container()), held});
    }
    return pieces;
}

bool Apart(const std::vector<Piece>& pieces) {
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            if (pieces[i].rect.intersects(pieces[j].rect)) {
                return false;
            }
        }
    }
    return true;
}

QRect Viewport(const frmMainRix& main) {
    return OnScreen(*main.mdiArea()->viewport());
}

// The message centre stands whole at the workspace's foot: no scroll bar is brought up, its
// close box shows and its log box shows four lines.
void ExpectMessageCentreAtTheFoot(const frmMainRix& main, const std::string& when) {
    const auto* messages = dynamic_cast<const frmMessageWindow*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmMessageWindow")));
    ASSERT_NE(messages, nullptr) << when;
    ASSERT_TRUE(messages->Visible()) << when;
    const QMdiArea& area = *main.mdiArea();
    EXPECT_FALSE(area.verticalScrollBar()->isVisible()) << when << ": workspace scroll bar";
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible()) << when << ": workspace scroll bar";
    const QRect viewport = Viewport(main);
    const QRect frame = OnScreen(*messages->container());
    EXPECT_TRUE(viewport.contains(frame))
        << when << ": message centre " << Text(frame) << " outside " << Text(viewport);
    EXPECT_NEAR(frame.bottom(), viewport.bottom(), 1)
        << when << ": message centre " << Text(frame) << " in " << Text(viewport);
    const QRect close = OnScreen(*messages->cmdCloseButton());
    EXPECT_TRUE(viewport.contains(close))
        << when << ": close box " << Text(close) << " in " << Text(viewport);
    const QPlainTextEdit& log = *messages->Log_txt(4);
    const QRect lines = OnScreen(*log.viewport());
    EXPECT_TRUE(viewport.contains(lines))
        << when << ": log box " << Text(lines) << " in " << Text(viewport);
    EXPECT_GE(lines.height(), 4 * log.fontMetrics().lineSpacing()) << when;
}

// The first watch shows its columns up to the last traded price whole, without scrolling: the
// price is what a dealer opens it for.
void ExpectWatchShowsTheLastPrice() {
    auto* watch = dynamic_cast<frmMW*>(forms::FormRegistry::FindByName(QStringLiteral("frmMW")));
    ASSERT_NE(watch, nullptr);
    controls::IQuoteGrid& grid = watch->grdMW();
    // The header row across the grid: where its LTP caption begins and ends.
    int first = -1;
    int last = -1;
    const int width = grid.widget()->width();
    for (int x = 0; x < width; ++x) {
        if (grid.GetColumnHeader(x, 1) == QLatin1String("LTP")) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    ASSERT_GE(first, 0) << "no LTP column in the watch's " << width << " px";
    // The next column begins inside the grid's view: the price column ends there.
    EXPECT_FALSE(grid.GetColumnHeader(last + 1, 1).isEmpty())
        << "LTP cut at " << last + 1 << " px of the watch's " << width;
}

// Every panel of the status bar lies inside the bar and the window and shows its text whole:
// on a screen of 800 pixels and wider the others give the broker's name the room their texts do
// not need.
void ExpectStatusPanelsFit(frmMainRix& main, const std::string& when) {
    const auto* bar = main.Picture1()->findChild<QStatusBar*>(QStringLiteral("stBarRix"));
    ASSERT_NE(bar, nullptr);
    const QRect window = OnScreen(*main.window());
    widgets::StatusPanels& panels = main.stBarRix();
    for (int n = 1; n <= panels.count(); ++n) {
        QLabel* panel = panels.panel(n);
        if (!panel->isVisible()) {
            continue;
        }
        const std::string name = when + ": panel " + panel->objectName().toStdString();
        const QRect at = OnScreen(*panel);
        EXPECT_TRUE(OnScreen(*bar).contains(at) && window.contains(at))
            << name << " " << Text(at) << " outside the bar " << Text(OnScreen(*bar))
            << " or the window " << Text(window);
        EXPECT_EQ(widgets::StatusPanels::ShownText(*panel), panel->text()) << name;
        const int need = panel->fontMetrics().horizontalAdvance(panel->text());
        EXPECT_LE(need, panel->contentsRect().width())
            << name << " \"" << panel->text().toStdString() << "\" needs " << need << " px, has "
            << panel->contentsRect().width();
    }
}

// Whether every shown panel shows its text whole, as ExpectStatusPanelsFit checks.
bool StatusPanelsFit(frmMainRix& main) {
    widgets::StatusPanels& panels = main.stBarRix();
    for (int n = 1; n <= panels.count(); ++n) {
        const QLabel* panel = panels.panel(n);
        if (panel->isVisible() && (widgets::StatusPanels::ShownText(*panel) != panel->text() ||
                                   panel->fontMetrics().horizontalAdvance(panel->text()) >
                                       panel->contentsRect().width())) {
            return false;
        }
    }
    return true;
}

void WaitForLayout(const frmMainRix& main) {
    // The layouts and the docking follow at the next passes; the answer is the foot reached.
    uitest::WaitFor(
        [&main] {
            const forms::FormBase* m =
                forms::FormRegistry::FindByName(QStringLiteral("frmMessageWindow"));
            return m != nullptr && OnScreen(*m->container()).bottom() == Viewport(main).bottom() &&
                   !main.mdiArea()->verticalScrollBar()->isVisible();
        },
        kAnswerMs);
}

// The form once it shows, or null when it does not within the answer's time.
const forms::FormBase* WaitShown(const char* name) {
    const auto shown = [name]() -> const forms::FormBase* {
        const forms::FormBase* f = forms::FormRegistry::FindByName(QString::fromLatin1(name));
        return f != nullptr && f->Visible() ? f : nullptr;
    };
    uitest::WaitFor([&shown] { return shown() != nullptr; }, kAnswerMs);
    return shown();
}

// What a window opened from the menus may not cover: the docked quick order entry and ticker.
std::vector<Piece> KeptClear() {
    std::vector<Piece> kept;
    for (const Piece& p : Pieces()) {
        if (std::string_view(p.form) == "frmQOrderEntry" ||
            std::string_view(p.form) == "frmTicker") {
            kept.push_back(p);
        }
    }
    return kept;
}

// Windows opened from the menus: the books and statements placed in the workspace's lower half,
// the charts and transfers that ran past its right edge, those opened over the ticker, and the
// dialogs that opened as windows of their own.
constexpr const char* kWindowItems[] = {
    "mniOrderBook",        "mniEQTradeBook",
    "mniTradePos",         "mniInstru",
    "mniFNOMargins",       "mniCashStatement",
    "mniStockStatement",   "mniPriceGraph",
    "mniIndexGraph",       "mniMFOrderBook",
    "mniIPOOrdBook",       "mniStockTransfer",
    "mniCashTransfer",     "mniNAV",
    "mniBoardStatistics",  "mniOrderEntrySettings",
    "mniSectorStatistics", "mniMarketStatistics",
    "miAboutWorkSpace",    "miAbout",
    "mniShortcut",         "mniError",
    "mnuMarket",
};

// A dealer logged on in a main window that fills the screen, the five docked windows shown.
class DockedLayout : public ::testing::Test {
protected:
    void LogOn() {
        forms::SetScreenSizeOverride(std::nullopt);
        road.Start();
        road.Main().OpenFillingScreen();
        std::string why;
        ASSERT_TRUE(road.LogOn(&why)) << why;
        ASSERT_TRUE(uitest::WaitFor([] { return Pieces().size() == 5; }, kAnswerMs))
            << "shown: " << Pieces().size() << " of the five docked windows";
    }
    uitest::ScriptedPrompt prompt;
    uitest::WorkstationRoad road;
};

TEST_F(DockedLayout, AfterLogOnTheDockedWindowsStackInsideTheScreenWithoutCovering) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NO_FATAL_FAILURE(LogOn());
    // The last re-docking after the log-on has run once the pieces no longer overlap.
    const bool apart = uitest::WaitFor([] { return Apart(Pieces()); }, kAnswerMs);

    const QRect available = screen->availableGeometry();
    const QRect main = road.Main().window()->frameGeometry();
    EXPECT_TRUE(available.contains(main))
        << "main window " << Text(main) << " on " << Text(available);
    // The workspace with its scroll bars: the message centre's foot below it can bring them.
    const QRect workspace = OnScreen(*road.Main().mdiArea());
    const std::vector<Piece> pieces = Pieces();
    for (const Piece& p : pieces) {
        const QRect within = p.inWorkspace ? workspace : main;
        EXPECT_TRUE(within.contains(p.rect))
            << p.form << " " << Text(p.rect) << " outside " << Text(within);
    }
    EXPECT_TRUE(apart);
    for (size_t i = 0; i < pieces.size(); ++i) {
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            EXPECT_FALSE(pieces[i].rect.intersects(pieces[j].rect))
                << pieces[i].form << " " << Text(pieces[i].rect) << " covers " << pieces[j].form
                << " " << Text(pieces[j].rect);
        }
    }
    frmMainRix& rix = road.Main();
    ExpectMessageCentreAtTheFoot(rix, "after the log-on");
    ExpectWatchShowsTheLastPrice();

    // The status bar off and on again: its row gives its height to the workspace and takes it
    // back.
    rix.Click(QStringLiteral("miStatus"));
    ASSERT_FALSE(rix.Picture1()->isVisible());
    WaitForLayout(rix);
    ExpectMessageCentreAtTheFoot(rix, "status bar hidden");
    rix.Click(QStringLiteral("miStatus"));
    ASSERT_TRUE(rix.Picture1()->isVisible());
    WaitForLayout(rix);
    ExpectMessageCentreAtTheFoot(rix, "status bar shown again");

    // The order book (Ctrl+B) opens whole above the quick order entry, not under it.
    forms::FormBase* quick = forms::FormRegistry::FindByName(QStringLiteral("frmQOrderEntry"));
    ASSERT_NE(quick, nullptr);
    rix.Click(QStringLiteral("mniOrderBook"));
    const forms::FormBase* book = WaitShown("frmEQOrdBook");
    ASSERT_NE(book, nullptr) << "the order book did not open";
    // It moves there once its opening is done.
    uitest::WaitFor(
        [&] { return !OnScreen(*book->container()).intersects(OnScreen(*quick->container())); },
        kAnswerMs);
    const QRect bookAt = OnScreen(*book->container());
    const QRect quickAt = OnScreen(*quick->container());
    EXPECT_FALSE(bookAt.intersects(quickAt))
        << "order book " << Text(bookAt) << " under the quick order entry " << Text(quickAt);
    EXPECT_TRUE(Viewport(rix).contains(bookAt))
        << "order book " << Text(bookAt) << " outside " << Text(Viewport(rix));

    // A double-click on a watch row opens its depth window above the quick order entry too,
    // where the depth first grows to show the levels' details.
    const auto* watch = forms::FormRegistry::FindByName(QStringLiteral("frmMW"));
    ASSERT_NE(watch, nullptr);
    auto* view = watch->widget()->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    const QPoint row = view->visualRect(view->model()->index(0, 1)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row);
    const forms::FormBase* depth = WaitShown("frmStkQt");
    ASSERT_NE(depth, nullptr) << "the depth window did not open";
    // Where even its least height does not fit above the quick order entry (the smallest
    // screen), it stands at the workspace's top at that height, under the ticker strip.
    const int least = depth->container()->minimumSizeHint().height();
    int top = Viewport(rix).top();
    for (const Piece& p : KeptClear()) {
        if (std::string_view(p.form) == "frmTicker") {
            top = p.rect.bottom() + 1;
        }
    }
    const int room = OnScreen(*quick->container()).top() - top;
    const auto placed = [&] {
        const QRect at = OnScreen(*depth->container());
        return room >= least ? !at.intersects(OnScreen(*quick->container())) : at.top() == top;
    };
    EXPECT_TRUE(uitest::WaitFor(placed, kAnswerMs))
        << "depth " << Text(OnScreen(*depth->container())) << " under the quick order entry "
        << Text(OnScreen(*quick->container()));
    const QRect depthAt = OnScreen(*depth->container());
    if (room < least) {
        EXPECT_NEAR(depthAt.height(), least, 1) << "depth " << Text(depthAt);
    }
    EXPECT_TRUE(Viewport(rix).contains(depthAt))
        << "depth " << Text(depthAt) << " outside " << Text(Viewport(rix));

    // The quick order entry hidden, as its Escape does.
    quick->Hide();
    WaitForLayout(rix);
    ExpectMessageCentreAtTheFoot(rix, "quick order entry hidden");
}

// The status bar follows the window's width, not the reverse: with the market's figures in it,
// and again after a log-off and a second log-on, the window keeps the screen's width and the
// panels show their texts (the broker's name giving way where the bar is short).
TEST_F(DockedLayout, TheStatusBarFitsTheWindowAcrossASecondLogOn) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    frmMainRix& rix = road.Main();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const auto figures = [&rix] {
        return !rix.stBarRix().panel(QStringLiteral("Trn"))->text().isEmpty() &&
               !rix.stBarRix().panel(QStringLiteral("Vol"))->text().isEmpty();
    };
    const auto check = [&](const std::string& when) {
        ASSERT_TRUE(uitest::WaitFor(figures, kAnswerMs)) << when << ": no market figures";
        WaitForLayout(rix);
        // The figures' texts change at every round of the market and the bar is fitted after
        // them, so a look may fall between a change and its fitting: the fit is waited for.
        const auto fits = [&] {
            return rix.window()->frameGeometry().width() == available.width() &&
                   StatusPanelsFit(rix);
        };
        if (!uitest::WaitFor(fits, kAnswerMs)) {
            const QRect frame = rix.window()->frameGeometry();
            EXPECT_EQ(frame.width(), available.width()) << when << ": main window " << Text(frame);
            ExpectStatusPanelsFit(rix, when);
        }
    };
    check("after the log-on");

    prompt.answerMessage(prompt::vbYes);
    ASSERT_TRUE(uitest::hands::Pick(rix.Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor([&] { return rix.Action(QStringLiteral("mniLogOn"))->isEnabled(); },
                                kAnswerMs));
    ASSERT_TRUE(uitest::hands::Pick(rix.Action(QStringLiteral("mniLogOn"))));
    std::string why;
    ASSERT_TRUE(road.LogOn(&why)) << why;
    check("after the second log-on");
}

// The windows shown now, the docked ones left out.
std::set<const forms::FormBase*> ShownWindows() {
    std::set<const forms::FormBase*> shown;
    for (const forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
        const bool open = f->subWindow() != nullptr ? f->subWindow()->isVisible()
                                                    : f->Visible() && f->widget()->isWindow();
        if (open) {
            shown.insert(f);
        }
    }
    return shown;
}

// Waits until the window has stood in one place at one size for a few rounds.
void WaitSteady(const forms::FormBase& form) {
    QRect last;
    QElapsedTimer since;
    since.start();
    for (int steady = 0; steady < 4 && since.elapsed() < kAnswerMs;) {
        uitest::ProcessEventsFor(40);
        const QRect at = OnScreen(*form.container());
        steady = at == last ? steady + 1 : 0;
        last = at;
    }
}

// The rows of a window's grids are as tall as their text and a little room around it, not the
// toolkit's own row grown with the screen.
void ExpectRowsFollowText(const forms::FormBase& form, const std::string& what) {
    for (const QTableView* view : form.widget()->findChildren<QTableView*>()) {
        // A cell grid whose window sets its rows itself, from its design, keeps them.
        if (view->inherits("grid::FlexGrid")) {
            continue;
        }
        if (!view->isVisible() || view->model() == nullptr || view->model()->rowCount() == 0) {
            continue;
        }
        // The tallest text of the first row, in the font each cell is drawn with.
        int text = view->fontMetrics().height();
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            const QVariant font = view->model()->index(0, c).data(Qt::FontRole);
            if (font.isValid()) {
                text = std::max(text, QFontMetrics(font.value<QFont>()).height());
            }
        }
        const int row = view->rowHeight(0);
        EXPECT_LE(row, text + std::max(12, text / 2))
            << what << ": grid " << view->parentWidget()->objectName().toStdString() << " rows "
            << row << " px for text " << text << " px";
    }
}

// A window as the dealer finds it with no window manager: framed by the workspace with its
// caption and close box, whole inside the workspace and clear of the docked strips.
void ExpectFramedInside(const frmMainRix& main, const forms::FormBase& form, const char* item) {
    const std::string what = std::string(item) + " (" + form.name().toStdString() + ")";
    const QMdiSubWindow* frame = form.subWindow();
    ASSERT_NE(frame, nullptr) << what << ": a window of its own, without a frame or close box";
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::FramelessWindowHint)) << what;
    EXPECT_GT(frame->contentsRect().top(), 0) << what << ": no caption bar";
    EXPECT_FALSE(frame->windowTitle().trimmed().isEmpty()) << what << ": no caption";
    if (frame->windowFlags().testFlag(Qt::CustomizeWindowHint)) {
        EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowCloseButtonHint))
            << what << ": no close box";
    }
    if (frame->isMaximized()) {
        return;
    }
    const QRect at = OnScreen(*frame);
    EXPECT_TRUE(Viewport(main).contains(at))
        << what << " " << Text(at) << " outside the workspace " << Text(Viewport(main));
    // The window fits the room between the ticker and the quick order entry: what its
    // controls need beyond that, it scrolls or gives up from its gaps, never hides under them.
    int top = Viewport(main).top();
    int foot = Viewport(main).bottom() + 1;
    for (const Piece& p : KeptClear()) {
        if (std::string_view(p.form) == "frmTicker") {
            top = p.rect.bottom() + 1;
        } else {
            foot = p.rect.top();
        }
    }
    EXPECT_TRUE(at.top() >= top && at.bottom() < foot)
        << what << " " << Text(at) << " outside the room from " << top << " to " << foot;
    for (const Piece& p : KeptClear()) {
        EXPECT_FALSE(at.intersects(p.rect))
            << what << " " << Text(at) << " over " << p.form << " " << Text(p.rect);
    }
    ExpectRowsFollowText(form, what);
}

// Opens a window from its menu item and checks it once it has stopped moving, also when it is
// shown modally; then hides it again.
// A dialog (a window shown modally): a window of its own, owned by the window it was opened from,
// whole over the workspace's room where it fits there, so clear of the menus, the tool bar and the
// docked strips. Its frame is the window manager's, which a desktop without one does not draw.
void ExpectDialogOver(const frmMainRix& main, const forms::FormBase& form, const char* item) {
    const std::string what = std::string(item) + " (" + form.name().toStdString() + ")";
    EXPECT_TRUE(form.widget()->isWindow()) << what << ": not a window of its own";
    EXPECT_NE(form.dialogOwner(), nullptr) << what << ": owned by no window";
    const QRect inner = forms::FormRegistry::WorkspaceRoom();
    const QRect room(main.mdiArea()->viewport()->mapToGlobal(inner.topLeft()), inner.size());
    const QRect at = OnScreen(*form.widget());
    if (at.width() <= room.width() && at.height() <= room.height()) {
        EXPECT_TRUE(room.contains(at)) << what << " " << Text(at) << " outside " << Text(room);
    }
}

void CheckOpensFramedInside(frmMainRix& main, uitest::ScriptedPrompt& prompt, const char* item) {
    const std::set<const forms::FormBase*> before = ShownWindows();
    prompt.onModal([](forms::FormBase&) {});
    bool done = false;
    QRect last;
    int steady = 0;
    QElapsedTimer since;
    since.start();
    QTimer poll;
    poll.setInterval(40);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done) {
            return;
        }
        const forms::FormBase* opened = nullptr;
        for (const forms::FormBase* f : ShownWindows()) {
            if (before.count(f) == 0) {
                opened = f;
            }
        }
        if (opened == nullptr) {
            if (since.elapsed() > kAnswerMs) {
                ADD_FAILURE() << item << ": no window opened";
                done = true;
            }
            return;
        }
        // Its opening is done once it stands still for a few rounds.
        const QRect at = OnScreen(*opened->container());
        steady = at == last ? steady + 1 : 0;
        last = at;
        if (steady < 4) {
            return;
        }
        if (opened->isDialog()) {
            ExpectDialogOver(main, *opened, item);
        } else {
            ExpectFramedInside(main, *opened, item);
        }
        done = true;
        const_cast<forms::FormBase*>(opened)->Hide();
    });
    poll.start();
    main.Click(QString::fromLatin1(item));
    uitest::WaitFor([&done] { return done; }, kAnswerMs + 5000);
    EXPECT_TRUE(done) << item;
    // Hidden again, it leaves the workspace without scroll bars.
    const QMdiArea& area = *main.mdiArea();
    const auto bars = [&area] {
        return area.horizontalScrollBar()->isVisible() || area.verticalScrollBar()->isVisible();
    };
    uitest::WaitFor([&] { return !bars(); }, 2000);
    EXPECT_FALSE(bars()) << item << ": the workspace keeps its scroll bars after it is hidden";
}

// The window a menu item opened, once it stands still.
forms::FormBase* OpenSteady(frmMainRix& main, const char* item, const char* form) {
    main.Click(QString::fromLatin1(item));
    forms::FormBase* f = const_cast<forms::FormBase*>(WaitShown(form));
    if (f == nullptr) {
        return nullptr;
    }
    WaitSteady(*f);
    return f;
}

TEST_F(DockedLayout, WindowsOpenFramedInsideTheWorkspaceClearOfTheDockedStrips) {
    ASSERT_NO_FATAL_FAILURE(LogOn());
    ASSERT_TRUE(uitest::WaitFor([] { return Apart(Pieces()); }, kAnswerMs));
    frmMainRix& rix = road.Main();
    for (const char* item : kWindowItems) {
        CheckOpensFramedInside(rix, prompt, item);
    }

    // The index watch is borderless, and as clear of the ticker and the quick order entry.
    forms::FormBase* index = OpenSteady(rix, "mniIndex", "frmIndex");
    ASSERT_NE(index, nullptr);
    ASSERT_NE(index->subWindow(), nullptr) << "the index watch is a window of its own";
    const QRect indexAt = OnScreen(*index->subWindow());
    EXPECT_TRUE(Viewport(rix).contains(indexAt))
        << "index watch " << Text(indexAt) << " outside the workspace " << Text(Viewport(rix));
    for (const Piece& p : KeptClear()) {
        EXPECT_FALSE(indexAt.intersects(p.rect))
            << "index watch " << Text(indexAt) << " over " << p.form << " " << Text(p.rect);
    }
    index->Hide();

    // The stock transfer is as wide as its design, 11505 twips on the design screen, scaled.
    forms::FormBase* stock = OpenSteady(rix, "mniStockTransfer", "frmStockTransfer");
    ASSERT_NE(stock, nullptr);
    const double across = QGuiApplication::primaryScreen()->size().width() / 1024.0;
    EXPECT_NEAR(stock->container()->frameGeometry().width(), forms::Twips::toPx(11505 * across),
                0.05 * forms::Twips::toPx(11505 * across))
        << "stock transfer " << Text(OnScreen(*stock->container()));
    stock->Hide();

    // The cash transfer grows with its balances after Refresh, and stays inside the workspace,
    // clear of the quick order entry.
    forms::FormBase* cash = OpenSteady(rix, "mniCashTransfer", "frmCashTransfer");
    ASSERT_NE(cash, nullptr);
    auto* investor = cash->widget()->findChild<QLineEdit*>(QStringLiteral("cmbInvestorID"));
    auto* refresh = cash->widget()->findChild<QPushButton*>(QStringLiteral("cmdrefresh"));
    auto* tabs = cash->widget()->findChild<QWidget*>(QStringLiteral("SSTab1"));
    ASSERT_TRUE(investor != nullptr && refresh != nullptr && tabs != nullptr);
    investor->setText(QStringLiteral("INV0001"));
    refresh->click();
    ASSERT_TRUE(uitest::WaitFor([tabs] { return tabs->isVisible(); }, kAnswerMs))
        << "no balances after Refresh";
    WaitSteady(*cash);
    ExpectFramedInside(rix, *cash, "mniCashTransfer after Refresh");
    const QRect tabsAt = OnScreen(*tabs);
    EXPECT_TRUE(Viewport(rix).contains(tabsAt)) << "tabs " << Text(tabsAt);
    for (const Piece& p : KeptClear()) {
        EXPECT_FALSE(tabsAt.intersects(p.rect)) << "tabs " << Text(tabsAt) << " under " << p.form;
    }
    cash->Hide();

    // The cash statement grows with its summary after Refresh and stays inside too; its grids
    // scroll where the room is short.
    forms::FormBase* statement = OpenSteady(rix, "mniCashStatement", "frmCashStatement");
    ASSERT_NE(statement, nullptr);
    auto* client = statement->widget()->findChild<QLineEdit*>(QStringLiteral("cmbInvestorID"));
    auto* again = statement->widget()->findChild<QPushButton*>(QStringLiteral("cmdrefresh"));
    auto* details = statement->widget()->findChild<QPushButton*>(QStringLiteral("cmdDetails"));
    ASSERT_TRUE(client != nullptr && again != nullptr && details != nullptr);
    client->setText(QStringLiteral("INV0001"));
    again->click();
    ASSERT_TRUE(uitest::WaitFor([details] { return details->isEnabled(); }, kAnswerMs))
        << "no summary after Refresh";
    WaitSteady(*statement);
    ExpectFramedInside(rix, *statement, "mniCashStatement after Refresh");
    details->click();
    WaitSteady(*statement);
    ExpectFramedInside(rix, *statement, "mniCashStatement's details");
    const QMdiArea& area = *rix.mdiArea();
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible() || area.verticalScrollBar()->isVisible())
        << "the workspace scrolls with the cash statement's details";
}

}  // namespace
