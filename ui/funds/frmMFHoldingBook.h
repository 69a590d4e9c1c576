#pragma once
// The fund holding book: one investor's schemes with their NAV, units, cost, value and
// notional profit or loss, asked of FundBooks with one holdings query; the investor's grand
// total and product account code beside. From a row a new transaction for the scheme starts in
// the fund order window, and a double click opens the holding's details. A close unloads the
// window (its rows are lost); its notification handlers stay registered. GUI thread only.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <vector>

#include "books/BookShared.h"
#include "funds/FundBookFrame.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}

namespace funds {

// The grid values of one holding row: nav is the exact NAV in currency units, userName the
// investor's name (empty when the investor master is not loaded).
books::RowValues HoldingRowValues(const notification::HoldingItem& row, double nav,
                                  const QString& userName);

// What the holding book's double click keeps for the holding details window.
struct HoldDetailValues {
    QString ClientCode, UniqueSymbol, Folio;
};
HoldDetailValues& HoldDetailContext();

}  // namespace funds

namespace notification {
struct QueryEnding;
}

class frmMFHoldingBook : public funds::FundBookFrame {
    Q_OBJECT
    Q_PROPERTY(double Nv MEMBER Nv)
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmMFHoldingBook();

    static std::vector<books::ColumnDef> Columns();

    double Nv = 0;

    void CallResponseHolding(const notification::HoldingItem& item);
    void cmdRefresh_Click();
    void cmdTransact_Click();
    void grdHold_OnDblClick();
    void cmdExport_Click();
    void cmdShowFilter_Click();

    grid::DataGrid* grdHold() const { return grid_; }
    books::InvestorIdBox* edtClientID() const { return edtClientID_; }
    QCheckBox* Check1() const { return Check1_; }
    QLabel* lblGrandTot() const { return lblGrandTot_; }
    QLabel* lblPAC() const { return lblPAC_; }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    QString Field(int row, const char* name) const;

    grid::DataGrid* grid_;
    books::InvestorIdBox* edtClientID_;
    QCheckBox* Check1_;
    QPushButton *cmdTransact_, *Command1_, *cmdExport_;
    QLabel *lblGrandTot_, *lblPAC_;
};
