// The depth windows of each kind, as the other areas open and reach them.
#include <QTabBar>

#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "depth/frmMWStkQt.h"
#include "depth/frmNBStkQt.h"
#include "depth/frmQuickWatch.h"
#include "depth/frmStkQt.h"
#include "depth/frmStkQtSpread.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/DepthCalls.h"

namespace {

// The market depth window last activated; null when it is gone.
frmStkQt* CurrentDepthWindow() {
    // The number may lie outside the handle table, so it is checked against both bounds before it
    // is used as an index.
    const int16_t number = frmStkQt::CurrentWindow();
    const auto& handles = session::Session().DepthWindowHandles;
    if (number < handles.LBound() || number > handles.UBound()) {
        return nullptr;
    }
    // The registry turns the handle into a form. The cast then yields null when that form's widget
    // is not a frmStkQt, so callers have one null check for every way of having no window.
    forms::FormBase* window = forms::FormRegistry::FromWindowId(handles(number));
    return window != nullptr ? qobject_cast<frmStkQt*>(window->widget()) : nullptr;
}

// The depth windows of each kind opened for another area; the count argument is one the
// openers ignore.
class DepthOpeners final : public modules::DepthCalls {
public:
    bool OpenMarketDepth(const modules::DepthOpening& o) override {
        // The opening is const and belongs to the caller. The opener gets a local copy of the
        // board, and whatever it does with that copy ends with this call.
        QString board = o.board;
        frmStkQt::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, 0, o.exchange, o.series, o.product,
                                board);
        // True says that the opener was called, not that a window appeared: nothing is read back
        // from it.
        return true;
    }
    bool OpenSplitDepth(const modules::DepthOpening& o) override {
        QString board = o.board;
        frmMWStkQt::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, o.exchange, o.series, o.product, board);
        return true;
    }
    // The board is not passed on for a spread, unlike in the market and split openings.
    bool OpenSpreadDepth(const modules::DepthOpening& o) override {
        frmStkQtSpread::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, 0, o.exchange, o.series, o.product);
        return true;
    }
    // The two-exchange window takes the series where the others take the product.
    bool OpenTwoExchangeDepth(const modules::DepthOpening& o) override {
        frmNBStkQt::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, 0, o.exchange, o.series);
        return true;
    }
    // The market depth windows only: a split-layout window answers to a name of its own.
    QTabBar* CurrentDepthTabs() override {
        // The caller gets the window's own tab bar, so the pointer is good only while that window
        // lives. Ask again rather than keep it.
        frmStkQt* depth = CurrentDepthWindow();
        return depth != nullptr ? &depth->tabStkQt() : nullptr;
    }
    void ShowSelectedDepthTab() override {
        if (frmStkQt* depth = CurrentDepthWindow()) {
            depth->ShowSelectedTab();
        }
    }
    // A window whose widget is not a frmStkQt gives an empty string, so a caller may pass any
    // form.
    QString DepthSymbol(const forms::FormBase& window) override {
        const auto* depth = qobject_cast<const frmStkQt*>(window.widget());
        return depth != nullptr ? depth->DepthName() : QString();
    }
    void ApplyDepthTheme(forms::FormBase& window, const QString& theme) override {
        if (auto* depth = qobject_cast<frmStkQt*>(window.widget())) {
            depth->setCurrThemeName(theme);
        }
    }
    // The symbol is written through the reference a static call returns, so no window has to be
    // named. Outer blanks are dropped first.
    void SetTwoExchangeSymbol(const QString& symbol) override {
        frmNBStkQt::CaptionSymbol() = symbol.trimmed();
    }
    forms::FormBase* LoadedQuickWatch() override {
        // Get returns a reference and cannot report absence, so existence is asked first. A form
        // that exists but is not loaded also counts as absent.
        if (!forms::FormRegistry::Exists<frmQuickWatch>()) {
            return nullptr;
        }
        frmQuickWatch& quick = forms::FormRegistry::Get<frmQuickWatch>();
        return quick.isLoaded() ? &quick : nullptr;
    }
    bool MarketDepthShown() override {
        for (int i = 0; i < frmStkQt::kMaxWindows; ++i) {
            const frmStkQt* w = frmStkQt::Window(i);
            // The name test passes over windows in these slots that carry another name, even
            // visible ones.
            if (w != nullptr && w->name() == QLatin1String("frmStkQt") && w->Visible()) {
                return true;
            }
        }
        return false;
    }
    forms::FormBase* BuiltDepthWindow(modules::DepthWindowKind kind) override {
        switch (kind) {
            case modules::DepthWindowKind::Market:
                return forms::FormRegistry::FindByName(QStringLiteral("frmStkQt"));
            case modules::DepthWindowKind::Spread:
                return forms::FormRegistry::FindByName(QStringLiteral("frmStkQtSpread"));
            // Leaves the switch for the last return, which also serves a value matching no case.
            case modules::DepthWindowKind::TwoExchange:
                break;
        }
        return forms::FormRegistry::FindByName(QStringLiteral("frmNBStkQt"));
    }
};

}  // namespace

namespace pelkui_depth {

// DepthOpeners is local to this file, so this call is what binds it to the DepthCalls interface.
// It has to run before another area asks for a depth window.
void InstallDepthOpeners() {
    modules::InstallAreaCalls<modules::DepthCalls, DepthOpeners>();
}

}  // namespace pelkui_depth
