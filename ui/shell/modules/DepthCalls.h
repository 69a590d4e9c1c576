#pragma once
// What other areas ask of the depth windows: a window of each kind opened for an instrument
// (its GETSYMBOLCODE).

#include <QString>

#include "shell/modules/AreaCalls.h"

class QTabBar;

namespace modules {

// The depth window's order entry (the verb, the window's slot, whether a normal order), and the
// quick watch shown, by name.
inline constexpr char kDepthOrderEntryProcedure[] = "frmStkQt.MarketDepth_OrderEntry";
inline constexpr char kQuickWatchProcedure[] = "mdlMainGenericCode.fnQuickWatch";

// The instrument a depth window opens for.
struct DepthOpening {
    QString symbol;
    QString uniqueSymbol;
    QString exchange;
    QString series;
    QString product;
    QString board;
};

// The kinds of depth window the watch's registry reaches (the IPO depth is the IPO's).
enum class DepthWindowKind { Market, Spread, TwoExchange };

// Each opener answers whether it reached its window kind; the window shows its own messages.
class DepthCalls {
public:
    virtual ~DepthCalls() = default;
    virtual bool OpenMarketDepth(const DepthOpening& opening) = 0;
    // The market depth in its split layout.
    virtual bool OpenSplitDepth(const DepthOpening& opening) = 0;
    virtual bool OpenSpreadDepth(const DepthOpening& opening) = 0;
    virtual bool OpenTwoExchangeDepth(const DepthOpening& opening) = 0;
    // A market depth window is on screen (in any workspace).
    virtual bool MarketDepthShown() = 0;
    // The tab strip of the depth window last activated; null when that window is gone.
    virtual QTabBar* CurrentDepthTabs() = 0;
    // That window shows its selected tab's instrument when it shows another one: a tab removed
    // from its menu leaves a selection the strip announced to nobody.
    virtual void ShowSelectedDepthTab() = 0;
    // The instrument a depth window shows (its unique symbol); empty for a window kind that
    // names none.
    virtual QString DepthSymbol(const forms::FormBase& window) = 0;
    // The watch's theme into a depth window; a window kind without one keeps its own.
    virtual void ApplyDepthTheme(forms::FormBase& window, const QString& theme) = 0;
    // The symbol the two-exchange windows name in their caption.
    virtual void SetTwoExchangeSymbol(const QString& symbol) = 0;
    // The quick watch while it is loaded (the hidden window's "Always on Top" takes it along);
    // null otherwise.
    virtual forms::FormBase* LoadedQuickWatch() = 0;
    // The first window of the kind that is built and not unloaded, the one the kind's opener
    // makes windows from; none when there is none. Never creates one.
    virtual forms::FormBase* BuiltDepthWindow(DepthWindowKind kind) = 0;
};

template <>
class NotLoaded<DepthCalls> : public DepthCalls {
public:
    bool OpenMarketDepth(const DepthOpening&) override { return Missing("frmStkQt"); }
    bool OpenSplitDepth(const DepthOpening&) override { return Missing("frmMWStkQt"); }
    bool OpenSpreadDepth(const DepthOpening&) override { return Missing("frmStkQtSpread"); }
    bool OpenTwoExchangeDepth(const DepthOpening&) override { return Missing("frmNBStkQt"); }
    // Without the depth library no depth window exists.
    bool MarketDepthShown() override { return false; }
    QTabBar* CurrentDepthTabs() override { return nullptr; }
    void ShowSelectedDepthTab() override {}
    QString DepthSymbol(const forms::FormBase&) override { return {}; }
    void ApplyDepthTheme(forms::FormBase&, const QString&) override {}
    void SetTwoExchangeSymbol(const QString&) override {}
    forms::FormBase* LoadedQuickWatch() override { return nullptr; }
    forms::FormBase* BuiltDepthWindow(DepthWindowKind) override {
        NotAvailable(QStringLiteral("frmStkQt"));
        return nullptr;
    }

private:
    static bool Missing(const char* form) {
        NotAvailable(QLatin1String(form) + QStringLiteral(".GETSYMBOLCODE"));
        return false;
    }
};

inline DepthCalls& Depth() {
    return AreaCalls<DepthCalls>::Get();
}

}  // namespace modules
