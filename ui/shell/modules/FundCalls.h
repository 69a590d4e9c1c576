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
    // The fund order window loaded with its investor, amount and units emptied, before the
    // menu shows it; false when it is not there.
    virtual bool ClearFundOrder() = 0;
    // The dealer's fund order book shown and raised, its investor box given the keyboard when
    // it is usable.
    virtual void ShowFundOrderBook() = 0;
    // The fund order window shown and raised (after ClearFundOrder).
    virtual void ShowFundOrders() = 0;
    // The dealer's fund holding book and systematic order book, shown and raised.
    virtual void ShowHoldingBook() = 0;
    virtual void ShowSystematicOrderBook() = 0;
    // A fund order was taken: the fund order window, while it is shown, empties its boxes and
    // its scheme name.
    virtual void ClearShownFundOrder() = 0;
};

template <>
class NotLoaded<FundCalls> : public FundCalls {
public:
    void ShowNavWatch() override { NotAvailable(QStringLiteral("frmMFView.PopulateGridData")); }
    bool ClearFundOrder() override {
        NotAvailable(QStringLiteral("frmFundOrders"));
        return false;
    }
    void ShowFundOrderBook() override { NotAvailable(QStringLiteral("frmMFOrderBook")); }
    void ShowFundOrders() override { NotAvailable(QStringLiteral("frmFundOrders")); }
    void ShowHoldingBook() override { NotAvailable(QStringLiteral("frmMFHoldingBook")); }
    void ShowSystematicOrderBook() override { NotAvailable(QStringLiteral("frmMFSysOrderBook")); }
    // Without the funds' library no fund order window is shown.
    void ClearShownFundOrder() override {}
};

inline FundCalls& Funds() {
    return AreaCalls<FundCalls>::Get();
}

}  // namespace modules
