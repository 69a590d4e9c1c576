#pragma once
// What other areas ask of the depth windows: a window of each kind opened for an instrument
// (its GETSYMBOLCODE).

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

// The instrument a depth window opens for.
struct DepthOpening {
    QString symbol;
    QString uniqueSymbol;
    QString exchange;
    QString series;
    QString product;
    QString board;
};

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
