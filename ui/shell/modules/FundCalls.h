#pragma once
// What other areas ask of the fund windows.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class FundCalls {
public:
    virtual ~FundCalls() = default;
    // The NAV watch of the web menu: the fund view shown with its fund grid filled.
    virtual void ShowNavWatch() { NotAvailable(QStringLiteral("frmMFView.PopulateGridData")); }
};

inline FundCalls& Funds() {
    return AreaCalls<FundCalls>::Get();
}

}  // namespace modules
