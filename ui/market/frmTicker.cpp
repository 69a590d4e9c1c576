/*
 * Connects the label ticker and its sibling market windows to the rest of the program.
 * TickerOfProgram answers calls from other areas by finding the window concerned and passing the
 * request on, and RegisterFrmTicker installs it together with the ticker's price handler. Price
 * notices reach the static CallResponse, which makes sure the form is loaded, drains the waiting
 * ticks and hands them to ShowTick. Load, Activate and the unload handlers keep the docking, the
 * TickerClosed flag, the menu check and the log in line with the window's life.
 */
#include "market/frmTicker.h"

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "market/frmCustomiseTicker.h"
#include "market/frmIndex.h"
#include "market/frmIndexConfig.h"
#include "market/frmPriceGraph.h"
#include "market/frmRollingTicker.h"
#include "market/frmSensex.h"
#include "market/frmTickerSettings.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowRegistration.h"

namespace {

// What other areas ask of the market windows: the ticker's ticks, the index panel's indices
// back, the price graph's instrument.
class TickerOfProgram final : public modules::MarketCalls {
public:
    void RequestMarketTicks() override { market::RequestMarketTicks(); }
    // Takes the two names from the panel's frame titles, puts them into the configuration window's
    // boxes and applies them as a click would. The boxes must be set first, since the click
    // handler takes no arguments.
    void RestoreIndexPanel() override {
        frmIndexConfig& config = modules::LoadedWindow<frmIndexConfig>();
        const frmSensex& panel = modules::LoadedWindow<frmSensex>();
        modules::SetWidgetText(config.cmbInd1(), panel.Frame(0).title());
        modules::SetWidgetText(config.cmbInd2(), panel.Frame(1).title());
        config.cmdApply_Click();
    }
    void SetIndexPanelEnabled(bool enabled) override {
        modules::LoadedWindow<frmSensex>().widget()->setEnabled(enabled);
    }
    std::optional<modules::PriceGraphChoice> PriceGraphShows() override {
        const frmPriceGraph& graph = modules::LoadedWindow<frmPriceGraph>();
        return modules::PriceGraphChoice{graph.cmbExch().Text(), graph.cmbProduct().Text(),
                                         graph.searchSymbol()};
    }
    bool PutInPriceGraph(const QString& product, const QString& symbol, const QString& uniqueId,
                         const QString& board) override {
        modules::LoadedWindow<frmPriceGraph>().TakeSearchPick(product, symbol, uniqueId, board);
        return true;
    }
    void OpenIndexConfig() override {
        frmIndexConfig& config = forms::FormRegistry::Get<frmIndexConfig>();
        config.InitData();
        config.Show();
        // The window is hidden and shown a second time only if it is the active form after the
        // first Show.
        if (forms::FormRegistry::ActiveForm() == &config) {
            config.Hide();
            config.Show();
        }
    }
    void SetTickerChooserForDepthTabs() override {
        // Tells only a chooser that is already loaded; otherwise nothing happens and none is
        // created. ChooseDepthTabSymbols is the call that brings one up.
        if (frmTickerSettings* chooser = modules::LoadedWindowOrNull<frmTickerSettings>()) {
            chooser->CallFromDepthTabs();
        }
    }
    void ChooseDepthTabSymbols() override {
        // The chooser lays itself out for its caller when it loads: the caller goes first.
        auto& chooser = forms::FormRegistry::Get<frmTickerSettings>();
        chooser.CallFromDepthTabs();
        chooser.ensureLoaded();
        // The symbols are listed before the modal show, so the chooser opens with its list already
        // requested.
        chooser.fnListAllSymbols();
        prompt::Prompt().showModal(chooser);
    }
    // Looks only at windows that are already built, so asking for the layout creates none. For a
    // window not built, its fields keep the defaults of TickerStrips.
    modules::TickerStrips DockedTickers() override {
        modules::TickerStrips strips;
        if (const frmTicker* t = modules::BuiltWindowOrNull<frmTicker>()) {
            strips.tickerVisible = t->Visible();
            strips.tickerHeight = t->Height();
        }
        if (const frmRollingTicker* t = modules::BuiltWindowOrNull<frmRollingTicker>()) {
            strips.rollingVisible = t->Visible();
            strips.rollingHeight = t->Height();
        }
        strips.customiseOpen =
            forms::FormRegistry::FindByCaption(QStringLiteral("Customise Ticker")) != nullptr;
        if (const frmCustomiseTicker* t = modules::BuiltWindowOrNull<frmCustomiseTicker>()) {
            strips.customiseVisible = t->Visible();
            strips.customiseHeight = t->Height();
        }
        return strips;
    }
    std::optional<modules::IndexGridFonts> IndexWatchFonts() override {
        const grid::DataGrid& g = modules::LoadedWindow<frmIndex>().grdThis();
        modules::IndexGridFonts fonts;
        // The first column's own font wins if it has one, otherwise the grid's font is used. The
        // column count is tested first because column(0) is meaningless in a grid without columns;
        // the header falls back to the grid's font in the same way.
        fonts.firstColumn = g.columnCount() > 0 && g.column(0).font ? *g.column(0).font : g.font();
        fonts.header = g.appearance().headerFont.value_or(g.font());
        return fonts;
    }
};

}  // namespace

namespace pelkui_market {

void RegisterFrmTicker() {
    modules::InstallAreaCalls<modules::MarketCalls, TickerOfProgram>();
    modules::RegisterWindow<frmTicker>(QStringLiteral("frmTicker"))
        .prices(notification::PriceWindow::Ticker,
                [](intptr_t id) { frmTicker::CallResponse(static_cast<int32_t>(id)); });
}

}  // namespace pelkui_market

namespace {

modules::MainWindowCalls* MainWindow() {
    // Null while no main window has been built, so callers test the result.
    return modules::BuiltMainWindow();
}

}  // namespace

frmTicker::frmTicker()
    : LabelTicker({QStringLiteral("frmTicker"), QStringLiteral("Ticker"), market::kTradeTicker,
                   menus::mnuTradeTicker, menus::mnuTickerSettings, menus::mnuCloseTicker}) {}

void frmTicker::Load() {
    err::Guard(QStringLiteral("frmTicker.Form_Load"), [this] {
        DockAtTop();
        InitialiseTickerMap();
        // Logged last, so the line stands for a ticker that is docked and has its map set up.
        market::Feed().Log(QStringLiteral("Normal Ticker Loaded : ") + QString::number(hWnd()));
    });
}

void frmTicker::Activate() {
    // Activate and QueryUnload are a pair: the flag is cleared when the window becomes active and
    // set when it is asked to unload. The menu item is looked up each time and skipped if the main
    // window or the action is absent.
    session::Flags().TickerClosed = false;
    if (modules::MainWindowCalls* main = MainWindow()) {
        if (QAction* item = main->Action(menus::mniMarketTicker)) {
            item->setChecked(true);
        }
    }
}

void frmTicker::QueryUnload(bool&, forms::UnloadMode) {
    // Set at the question, before Unload runs; the cancel argument is left as it came, so this
    // handler never holds up the closing.
    session::Flags().TickerClosed = true;
}

void frmTicker::Unload(bool&) {
    market::Feed().Log(QStringLiteral("Normal Ticker Un-Loaded : ") + QString::number(hWnd()));
}

void frmTicker::CallResponse(int32_t serviceId) {
    // A notice can come while the form is not loaded. Loading it first runs Load, which docks the
    // strip and sets up the map before the first tick is shown.
    if (!forms::FormRegistry::IsFormLoaded(QStringLiteral("frmTicker"))) {
        forms::FormRegistry::Get<frmTicker>().ensureLoaded();
    }
    auto& w = forms::FormRegistry::Get<frmTicker>();
    err::Guard(QStringLiteral("frmticker.CallResponse "), [&] {
        // Ticks come from the shared market buffer for this window's handle and service id. The
        // three texts are the labels of the log lines; the last argument receives each pulled tick
        // with its id and draws it on this form.
        market::DrainTicks(
            w.hWnd(), serviceId, market::MarketTickBuffer(),
            {QStringLiteral("Me.Hwnd in CallResponse TT-------->"),
             QStringLiteral("Service Id in CallResponse TT-------->"),
             QStringLiteral("Normal Ticker Empty Symbol : ")},
            [&w](const market::PulledTick& tick, const QString& id) { w.ShowTick(tick, id); });
    });
}

QString frmTicker::CellStringBuilder(int16_t option, const QString& time, const QString& symbol,
                                     const QString& quantity, const QString& price,
                                     const QString& netChange) {
    // Forwards to the market namespace's builder, so this form keeps no cell format of its own.
    return market::CellStringBuilder(option, time, symbol, quantity, price, netChange);
}
