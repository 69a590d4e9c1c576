#pragma once
// The holdings of one investor: per instrument the demat and collateral balances, the
// quantities bought, sold and short-sold under settlement and in each market's current
// settlement, what may be sold, the total and the market value; under them the auction and
// shortage entries. A holding opens a sell order; both grids export to one CSV file and the
// holdings grid prints. One instance, hidden instead of closed; GUI thread only.

#include <QLabel>
#include <QPushButton>
#include <QString>

#include <cstdint>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace books {
class InvestorIdBox;
}
namespace accounts {
class QueryWait;
}

namespace notification {
struct QueryEnding;
}

class frmStockStatement : public forms::VbForm, public forms::OrderHandOver {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmStockStatement();

    void CallStockStmt(const notification::StockViewItem& item);
    void CallStockAuction(const notification::StockAuctionItem& item);
    Q_INVOKABLE void BeforeUnLoad();
    Q_INVOKABLE void InitSubscribes() {}
    Q_INVOKABLE void StockStt_OrderEntry(const QString& side);
    // Holdings are only sold from here; a buy opens a blank ticket.
    bool HandsOverSide(bool buy) const override { return !buy; }
    void HandOverOrder(bool, int16_t) override { StockStt_OrderEntry(QStringLiteral("SELL")); }
    Q_INVOKABLE void cmdrefresh_Click();
    // The menu command "Holdings".
    Q_INVOKABLE void OpenFromMenu();
    void cmdExport_Click();
    void cmdPrint_Click();
    // A click on the holdings grid at a point of its own.
    void HandleGridClick(const QPoint& point);
    void HideGridColumns();

    grid::DataGrid* grdStock() const { return grdStock_; }
    grid::DataGrid* grdAuction() const { return grdAuction_; }
    books::InvestorIdBox* cmbInvestorID() const { return investor_; }
    bool QuickSellRequested = false;
    QString LastEntrySymbol;
    // Where the holdings grid last saw the pointer, in its own coordinates.
    int LastPointerX = 0;
    int LastPointerY = 0;

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildGrids();
    void SetBandCaptions();
    void Layout();
    void SetPrintEnabled();
    void Prefill();
    QString DefaultCaption() const;

    QLabel *lblInvestorID_, *lblInvestName_, *lbltxtInvName_, *lblGroup_, *Label1_, *Label2_,
        *Label3_, *Label4_;
    QWidget* Shape1_;
    books::InvestorIdBox* investor_;
    forms::VbComboBox* cmbGroup_;
    QPushButton *cmdrefresh_, *cmdExport_, *cmdPrint_;
    grid::DataGrid *grdStock_, *grdAuction_;
    accounts::QueryWait* wait_;
};
