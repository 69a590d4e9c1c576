#pragma once
// What other areas ask of the fund windows.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class FundCalls {
public:
    virtual ~FundCalls() = default;
    // The NAV watch of the web menu: the fund view shown with its fund grid filled.
    virtual void ShowNavWatch() = 0;
};

template <>
class NotLoaded<FundCalls> : public FundCalls {
public:
    void ShowNavWatch() override { NotAvailable(QStringLiteral("frmMFView.PopulateGridData")); }
};

inline FundCalls& Funds() {
    return AreaCalls<FundCalls>::Get();
}

}  // namespace modules
