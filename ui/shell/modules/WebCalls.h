#pragma once
// What other areas ask of the web pages.

#include <QString>

#include "shell/modules/AreaCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowFacts.h"

namespace modules {

// The instrument statistics of a symbol and board, by name (a workspace line reaches it).
inline constexpr char kInstrumentStatisticsProcedure[] = "mdlMainGenericCode.LoadInstmntStat";

// The pages a workspace brings back by the caption it saved them under.
enum class SavedPage {
    MarketMovement,
    StockPayInPayOut,
    Reports,
    AccountStatement,
    MarketTracker,
    CashAlerts,
    InvestorSearch,
    StockGrouping,
    IndicativeMargin,
    TransactionTracker,
    DeliveryAlerts,
    MtmAlerts,
    CreditTracking,
    InvestorDealerTracking,
};

class WebCalls {
public:
    virtual ~WebCalls() = default;
    // The company details page at that address, shown; an open one is closed first when a
    // symbol is given.
    virtual void ShowCompanyDetails(const QString& symbol, const QString& address) = 0;
    // A child-window command a window declared ("fnmniCashStatement"): its window prepared and
    // shown.
    virtual void OpenChildWindow(const QString& command) = 0;
    // The main window's local book command (the whole book again after a clear filter).
    virtual void ShowLocalBook(LocalBook book) = 0;
    // A saved page opened again as its command opens it.
    virtual void OpenSavedPage(SavedPage page) = 0;
    // The loading window hidden when it is the active window (the link went down under it);
    // false when it is not the active one.
    virtual bool HideActiveLoading() = 0;
};

template <>
class NotLoaded<WebCalls> : public WebCalls {
public:
    void ShowCompanyDetails(const QString&, const QString&) override {
        NotAvailable(QStringLiteral("frmCompanyDetailsWeb.NavigateURL"));
    }
    void OpenChildWindow(const QString& command) override {
        NotAvailable(QStringLiteral("mdlMainGenericCode.") + command);
    }
    void ShowLocalBook(LocalBook) override {
        NotAvailable(modules::MenuItemProcedure(menus::mniOrderBook));
    }
    void OpenSavedPage(SavedPage) override { NotAvailable(QStringLiteral("frmInvestorBrowser")); }
    // Without the web pages' library there is no loading window.
    bool HideActiveLoading() override { return false; }
};

inline WebCalls& Web() {
    return AreaCalls<WebCalls>::Get();
}

}  // namespace modules
