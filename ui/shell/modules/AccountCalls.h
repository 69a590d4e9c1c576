#pragma once
// What other areas ask of the account windows.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {
// The stock statement's focused holding handed to the ticket (the verb), by name.
inline constexpr char kStockStatementOrderEntryProcedure[] =
    "frmStockStatement.StockStt_OrderEntry";

// The pay-in/pay-out window's child-window command, which its registration declares.
inline constexpr char kPayInPayOutCommand[] = "fnmniPayinPayOut";

class AccountCalls {
public:
    virtual ~AccountCalls() = default;
    // The cash transfer opened from a statement: placed, with the statement's investor and
    // group, his name and his balances.
    virtual void OpenCashTransfer(const QString& investorId, int groupIndex) = 0;
    // The investor details page, opened as its window's Command1 does (a workspace's saved
    // browser page).
    virtual void OpenInvestorDetails() = 0;
    // The investor ID browser shown modal; it fills the asking ticket's investor box itself.
    virtual void ShowInvestorBrowser() = 0;
    // The pay-in/pay-out window shown with the retained investor, as its menu item opens it.
    virtual void OpenPayInPayOut() = 0;
};

template <>
class NotLoaded<AccountCalls> : public AccountCalls {
public:
    void OpenCashTransfer(const QString&, int) override {
        NotAvailable(QStringLiteral("frmCashTransfer.OpenFor"));
    }
    void OpenInvestorDetails() override {
        NotAvailable(QStringLiteral("FrmInvestorDetail.Command1_Click"));
    }
    void ShowInvestorBrowser() override { NotAvailable(QStringLiteral("frmInvstIDBrowser")); }
    void OpenPayInPayOut() override { NotAvailable(QStringLiteral("frmPayinPayout")); }
};

inline AccountCalls& Accounts() {
    return AreaCalls<AccountCalls>::Get();
}

}  // namespace modules
