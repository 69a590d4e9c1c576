// The watch window with the main window and the areas above the watch: the main window's depth
// and movement items, the option chain, the quick depth's theme and the watch's keys and menu
// items on the main window's road.

#include <QAction>
#include <QHeaderView>
#include <QMdiArea>
#include <QTableView>

#include <utility>

#include <QLineEdit>

#include "core/files/IniFile.h"
#include "core/forms/Geometry.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OptionCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/ProcessEnd.h"
#include "watch/WatchListStore.h"
#include "watch/tests/WatchFixture.h"
#include "watch/tests/WatchListsFixture.h"
#include "widgets/grid/DataGrid.h"

namespace {

using watchtest::Record;
using watchtest::WatchLists;
using watchtest::WatchWindow;

// The watch's list reader answers each line's instrument id, blank for one it does not know.
TEST_F(WatchLists, TheListReaderAnswersEachLinesId) {
    const watchtest::Instrument& nse = First(watchtest::Segment::NseEquity);
    write("[L1]\r\nS0=" + watchtest::Q(nse.symbol) + "/NSE\r\nUSymbol0=" + Id(nse) +
          "\r\nS1=NOSUCH/NSE\r\nUSymbol1=9-999999\r\n");
    EXPECT_EQ(watch::lists::GetMyWatchUSymbols("L1"), QStringList({"", Id(nse), ""}));
}

TEST_F(WatchWindow, TheOptionMarkOpensTheChainUnlessARequestIsUnanswered) {
    frmMW& w = open("LIST1", {"1-22"});
    w.grdMW().SetRow(1);
    // The requests recorded; whether the chain is shown, and its raise, the program's own.
    struct Chain final : modules::OptionCalls {
        explicit Chain(modules::OptionCalls& program) : program(program) {}
        void OpenFromWatch(const QString& inSymbol) override { asked << inSymbol; }
        void EnableRefresh() override {}
        bool ChainShown() override { return program.ChainShown(); }
        void RaiseChain() override {
            ++raised;
            program.RaiseChain();
        }
        modules::OptionCalls& program;
        QStringList asked;
        int raised = 0;
    } recorder{modules::Options()};
    const modules::ScopedAreaCalls<modules::OptionCalls> installed(recorder);
    const QStringList& asked = recorder.asked;
    forms::FormBase* chain = forms::FormRegistry::GetByName(QStringLiteral("frmOptionChain"));
    ASSERT_NE(chain, nullptr);
    chain->Hide();
    w.OptionChainFromMark();  // not shown: asked
    chain->Show();
    session::Flags().OptionChainReady = false;
    w.OptionChainFromMark();  // shown and waiting: only the focus
    session::Flags().OptionChainReady = true;
    w.OptionChainFromMark();  // shown and answered: asked again, the flag lowered
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(recorder.raised, 1);
    EXPECT_FALSE(session::Flags().OptionChainReady);
    forms::FormRegistry::DestroyAll();
}

TEST_F(WatchWindow, DepthAndMovementItemsFollowTheLoadedWatches) {
    modules::MainWindowCalls& main = ShowMainWindow();
    QAction* depth = main.Action("mniMarketDepth");
    ASSERT_NE(depth, nullptr);
    frmMW& a = open("LISTA", {"1-22"});
    frmMW& b = open("LISTB", {"2-500"});
    EXPECT_TRUE(depth->isEnabled());
    a.unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_TRUE(depth->isEnabled());
    b.unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_FALSE(depth->isEnabled());
    EXPECT_FALSE(main.Action("mniMarketMovement")->isEnabled());
}

// The quick depth takes the watch's theme with 12-point cells and an 8-point header, and that
// text follows the screen as the watch grids' does: by the smaller ratio, with its columns.
TEST_F(WatchWindow, TheQuickDepthsTextFollowsTheScreen) {
    for (const QSize screen : {QSize(1024, 786), QSize(800, 600), QSize(1920, 1080)}) {
        forms::SetScreenSizeOverride(screen);
        frmMW& w = open("LIST1", {"1-22"});
        const QTableView* view = w.grdThis().view();
        const double f = std::min(screen.width() / 1024.0, screen.height() / 786.0);
        EXPECT_NEAR(view->font().pointSizeF(), 12 * f, 0.01) << screen.width();
        EXPECT_NEAR(view->horizontalHeader()->font().pointSizeF(), 8 * f, 0.01) << screen.width();
        // Each column at least its design width of 62, scaled.
        EXPECT_GE(view->columnWidth(1), 62 * screen.width() / 1024.0 - 1) << screen.width();
        frmMW::ResetForTests();
        forms::FormRegistry::DestroyAll();
    }
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

// The watch on the main window's road: its keys and menu items reach the real windows.
class WatchRoad : public WatchWindow {
protected:
    void SetUp() override {
        WatchWindow::SetUp();
        main_ = &ShowMainWindow();
        mdlMainGenericCode::SetEndProcessHook([this] { ++ended_; });
        mdlMainGenericCode::SetLogoffLeftCheck([] { return true; });
    }
    void TearDown() override {
        mdlMainGenericCode::SetEndProcessHook({});
        mdlMainGenericCode::SetLogoffLeftCheck({});
        // The depth windows a test opened close as the dealer closes them, freeing their slots.
        for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            if (f->name() == QLatin1String("frmStkQt")) {
                f->unloadForm(forms::UnloadMode::Code);
            }
        }
        WatchWindow::TearDown();
    }
    // A watch of two priced rows, the active window with its first row selected.
    frmMW& filledWatch() {
        frmMW& w = open("ROAD", {"1-22", "2-500"});
        for (const auto& [unique, name] : {std::pair{"1-22", "ACC"}, std::pair{"2-500", "INFY"}}) {
            Record r(unique, name);
            r.r.OfferUpdated = 1;
            r.r.BestOfferQty = 7;
            r.r.BestOfferPrice = 1015000;
            feed.queues[w.hWnd()].push_back(r);
        }
        frmMW::CallResponse(w.hWnd());
        activate(w);
        w.grdMW().SetRow(1);
        return w;
    }
    void activate(forms::FormBase& window) {
        window.Show();
        main_->MdiArea()->setActiveSubWindow(window.subWindow());
        ASSERT_EQ(forms::FormRegistry::ActiveForm(), &window);
    }
    void trigger(const char* item) {
        QAction* action = main_->Action(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    QStringList messages() const {
        QStringList texts;
        for (const auto& call : prompt.calls()) {
            texts << call.text;
        }
        return texts;
    }
    std::vector<forms::FormBase*> depthWindows() const {
        std::vector<forms::FormBase*> out;
        for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            if (f->name() == QLatin1String("frmStkQt") && f->Visible()) {
                out.push_back(f);
            }
        }
        return out;
    }
    modules::MainWindowCalls* main_ = nullptr;
    int ended_ = 0;
};

TEST_F(WatchRoad, BuyAndSellKeysHandTheSelectedRowToTheTicket) {
    filledWatch();
    struct Case {
        const char* item;
        const char* side;
    };
    for (const Case& c : {Case{"mniEQBuyOrder", "BUY"}, Case{"mniEQSellOrder", "SELL"}}) {
        SCOPED_TRACE(c.item);
        auto& context = mdlMain::OrderEntryContext();
        context = {};
        activate(*frmMW::Window(frmMW::CurrentWatch()));
        trigger(c.item);
        EXPECT_EQ(context.Mode, "MKTW");
        EXPECT_EQ(context.Side, c.side);
        EXPECT_EQ(context.Symbol, "ACC");
        forms::FormBase* ticket = forms::FormRegistry::FindByName("frmEQOrderEntry");
        ASSERT_NE(ticket, nullptr);
        auto* symbol = ticket->widget()->findChild<QLineEdit*>("edtSymbol");
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->text(), "ACC");
        ticket->Hide();
    }
    EXPECT_FALSE(messages().contains("Object doesn't support this property or method"));
}

TEST_F(WatchRoad, TheDepthWindowsSellKeyHandsItsInstrumentToTheTicket) {
    // Edition 4, an instrument without a security-name row: the caption's symbol is taken.
    session::Session().Edition = 4;
    frmMW& w = filledWatch();
    w.RunCommand("OpenMktDepth");
    ASSERT_EQ(depthWindows().size(), 1u);
    forms::FormBase& depth = *depthWindows().front();
    activate(depth);
    auto& context = mdlMain::OrderEntryContext();
    context = {};
    trigger("mniEQSellOrder");
    EXPECT_EQ(context.Mode, "MARKETDEPTH_ORDERENTRY");
    EXPECT_EQ(context.Side, "SELL");
    EXPECT_TRUE(context.Symbol.startsWith("ACC")) << context.Symbol.toStdString();
}

TEST_F(WatchRoad, ASymbolOpensOneDepthWindowAndTheSecondTimeRaisesIt) {
    // Edition 4 captions the window with the instrument's Rix security name; the test's
    // instrument has no master row, so the caption ends bare and the tab names it.
    session::Session().Edition = 4;
    frmMW& w = filledWatch();
    w.RunCommand("OpenMktDepth");
    ASSERT_EQ(depthWindows().size(), 1u);
    forms::FormBase& depth = *depthWindows().front();
    EXPECT_TRUE(depth.Caption().endsWith("] - ")) << depth.Caption().toStdString();
    auto* tabs = depth.widget()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), "ACC");
    activate(w);
    w.RunCommand("OpenMktDepth");
    EXPECT_EQ(depthWindows().size(), 1u);
}

// The main window's watch items run their command on the focused watch: its row goes to the
// option chain, and its removal takes the row off.
TEST_F(WatchRoad, TheMainWindowsWatchItemsRunOnTheFocusedWatch) {
    frmMW& w = filledWatch();
    struct Chain final : modules::OptionCalls {
        void OpenFromWatch(const QString& inSymbol) override { asked << inSymbol; }
        void EnableRefresh() override {}
        bool ChainShown() override { return false; }
        void RaiseChain() override {}
        QStringList asked;
    } recorder;
    const modules::ScopedAreaCalls<modules::OptionCalls> installed(recorder);
    const QString symbol = w.grdMW().GetFieldbyName(QStringLiteral("InSymbol"));
    ASSERT_FALSE(symbol.isEmpty());
    trigger(menus::miOptionChain);
    EXPECT_EQ(recorder.asked, QStringList{symbol});
    const int rows = w.grdMW().RowCount();
    prompt.answerMessage(prompt::vbYes);  // "Are you sure you want to Delete the Script?"
    trigger(menus::miRemoveScrip);
    EXPECT_EQ(w.grdMW().RowCount(), rows - 1);
}

TEST_F(WatchRoad, InstrumentDetailsOfAFilledWatchOpenForItsRow) {
    session::Session().Edition = 4;
    filledWatch();
    trigger("mniInstru");
    EXPECT_FALSE(messages().contains("No valid Records to show Instrument Details"));
    forms::FormBase* details = forms::FormRegistry::FindByName("frmSecurityInfo");
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->Visible());
    // The row's instrument reached the window: its look-up ran on a symbol (this test has no
    // instrument master, so the look-up refuses it).
    EXPECT_FALSE(messages().contains("Symbol field should not be Blank."));
    EXPECT_TRUE(messages().contains("Invalid Symbol.")) << messages().join("|").toStdString();
}

TEST_F(WatchRoad, TheWatchsRowsSurviveLogOffAndQuitWhateverRowIsSelected) {
    struct Case {
        const char* road;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"log-off", [] { mdlMainGenericCode::UnloadAllForms(); }},
        {"quit",
         [this] {
             prompt.answerMessage(prompt::vbYes);
             main_->Widget()->close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        QFile::remove(session::ConfigFilePath("MW.INI"));
        forms::FormRegistry::SetQuitting(false);
        mdlMainGenericCode::State().Closing = false;
        main_ = &ShowMainWindow();
        frmMW& w = filledWatch();
        // The empty row the grid keeps at the end is the selected one.
        w.grdMW().SetRow(w.grdMW().RowCount() - 1);
        c.close();
        files::IniFile ini(session::ConfigFilePath("MW.INI"));
        EXPECT_EQ(ini.read("ROAD", "USymbol1"), "1-22");
        EXPECT_EQ(ini.read("ROAD", "USymbol2"), "2-500");
        EXPECT_EQ(ini.read("ROAD", "S1"), "ACC/");
        frmMW::ResetForTests();
        forms::FormRegistry::DestroyAll();
    }
    forms::FormRegistry::SetQuitting(false);
}

}  // namespace
