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
    virtual bool OpenMarketDepth(const DepthOpening& opening) {
        (void)opening;
        return Missing("frmStkQt");
    }
    // The market depth in its split layout.
    virtual bool OpenSplitDepth(const DepthOpening& opening) {
        (void)opening;
        return Missing("frmMWStkQt");
    }
    virtual bool OpenSpreadDepth(const DepthOpening& opening) {
        (void)opening;
        return Missing("frmStkQtSpread");
    }
    virtual bool OpenTwoExchangeDepth(const DepthOpening& opening) {
        (void)opening;
        return Missing("frmNBStkQt");
    }

protected:
    static bool Missing(const char* form) {
        NotAvailable(QLatin1String(form) + QStringLiteral(".GETSYMBOLCODE"));
        return false;
    }
};

inline DepthCalls& Depth() {
    return AreaCalls<DepthCalls>::Get();
}

}  // namespace modules
