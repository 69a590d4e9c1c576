#pragma once
// The stock quantities of an investor's coming pay-in and pay-out settlements: one row per
// symbol, one column per settlement and a row total at the right, one grid per exchange (one
// grid in the Rix editions). One instance, hidden instead of closed; GUI thread only.

#include <QLabel>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <vector>

#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/FlexGrid.h"

namespace books {
class InvestorIdBox;
}
namespace accounts {
class QueryWait;
}

namespace notification {
struct QueryEnding;
}

class frmPayinPayout : public forms::VbForm {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmPayinPayout();

    Q_INVOKABLE void InitSubscribes();
    void CallPayinPayout(const notification::PayInOutItem& item);
    void CallPayinPayoutBse(const notification::PayInOutItem& item);
    Q_INVOKABLE void callEndOfPayInOut();
    Q_INVOKABLE void BeforeUnLoad();
    Q_INVOKABLE void cmdrefresh_Click();
    Q_INVOKABLE void OpenFromMenu();
    void InitStockData();
    void InitRixStockData();

    grid::FlexGrid* fgrid2() const { return nse_; }
    grid::FlexGrid* grdBsePayInOut() const { return bse_; }
    books::InvestorIdBox* cmbInvestorID() const { return investor_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PayinPayout();
    void Place(const notification::PayInOutItem& item, grid::FlexGrid& g, bool bse);
    int SettlementColumn(grid::FlexGrid& g, int32_t settlementNo, int32_t date, bool bse);
    void Totals(grid::FlexGrid& g);
    int TotalColumn(const grid::FlexGrid& g) const;
    void Header(grid::FlexGrid& g, const QString& title, bool bse, bool rix);
    void ResetCounters();
    // The outer height: a design height (scaled to the screen) unless `scaled` is false.
    void SetWindowHeight(int twips, bool scaled = true);
    // A column's least width in pixels: a settlement date or the longest symbol, whole.
    int LeastColumnWidth(const grid::FlexGrid& g) const;

    books::InvestorIdBox* investor_;
    QLabel *Label1_, *lblInvestName_, *lbltxtInvName_;
    QPushButton* cmdrefresh_;
    grid::FlexGrid *nse_, *bse_;
    // Each grid's column widths as last laid out or fitted (twips, one spare entry).
    std::vector<int16_t> nseColWidths_, bseColWidths_;
    void RememberWidths(const grid::FlexGrid& g);
    accounts::QueryWait* wait_;
};
