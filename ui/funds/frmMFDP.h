#pragma once
// The fund units one client holds in a depository account: per scheme the beneficiary, pledged,
// free and total quantities, the NAV with its date and the present value, asked of Accounting
// with one query per Refresh. Esc hides the window (its rows stay); the menu command shows it
// again. GUI thread only.

#include <QLabel>
#include <QPushButton>

#include "books/BookShared.h"
#include "funds/FundBookFrame.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}

namespace funds {

// The grid values of one depository holding.
books::RowValues DPHoldingValues(const notification::FundHoldingItem& row);

}  // namespace funds

namespace notification {
struct QueryEnding;
}

class frmMFDP : public funds::FundBookFrame {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmMFDP();

    void CallResponse(const notification::FundHoldingItem& item);
    void cmdrefresh_Click();

    grid::DataGrid* grdThis() const { return grid_; }
    books::InvestorIdBox* cmbInvestorID() const { return cmbInvestorID_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void DPStmt(const QString& client);

    grid::DataGrid* grid_;
    books::InvestorIdBox* cmbInvestorID_;
    QLabel *lblInvestName_, *lbltxtInvName_;
};
