#pragma once
// The investor equity position window: one investor's positions, pending orders and closed
// profit and loss as the server computes them, in three grids of which one shows at a time;
// from its rows the dealer cancels pending orders, squares off open positions and converts
// intraday positions to delivery, one row or every ticked row at once. GUI thread only.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "books/BookShared.h"
#include "core/forms/WindowCalls.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}

namespace notification {
struct QueryEnding;
}

class frmEqOrderPosition : public books::BookWindow, public forms::BulkConversion {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmEqOrderPosition();

    // The layout file of the position grid in the configuration folder.
    static QString LayoutPath();
    // The position grid's column count (a stored layout with another count is not used).
    static int PositionColumnCount();

    grid::DataGrid& grdEqPos() { return *pos_; }
    QPushButton* cmdSquareoff() const { return cmdSquareoff_; }
    QPushButton* cmdBulkConvert() const { return cmdBulkConvert_; }
    books::InvestorIdBox& cmbInvestorID() const { return *cmbInvestorID_; }
    QPushButton& cmdrefresh() const { return *cmdRefresh_; }
    grid::DataGrid& grdEqOrder() { return *order_; }
    grid::DataGrid& grdEqPL() { return *pl_; }

    void cmdrefresh_Click();
    void cmdrefresh_GotFocus();
    void CallResponse(const notification::EquityPositionItem& item);
    Q_INVOKABLE void fixcontrol();
    Q_INVOKABLE void BulkConvert() override;
    // One reply row into the grids that its values belong to.
    void AddReplyRow(const notification::EquityPositionItem& item);

    void cmdOrderPosition_Click();
    void cmdPL_Click();
    void Check1_Click();
    void cmdShowFilter_Click();
    void cmdExport_Click();
    void cmdPrint_Click();
    void cmdCancel_Click();
    void cmdSquareoff_Click();
    void cmdBulkConvert_Click();
    // A click on a cell of the position or the order grid (row -1: not on a row).
    void GridClick(grid::DataGrid& grid, int tableRow, int column);
    // Empties the three grids.
    Q_INVOKABLE void ClearDataSet();

    bool OrderViewActive = false;
    bool BulkConvertRunning = false;

    // Esc: the window hidden and emptied, unless a query or a bulk pass runs.
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void KeyPress(int16_t& keyAscii) override;

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void LeftEmpty();
    void PositionViewAtLoad();
    void BuildGrids();
    void EditionColumns();
    void WirePositionGrid(grid::DataGrid& g, QPoint* pointer);
    void ConvertRow(grid::DataGrid& grid, bool fromOrderGrid);
    void FillConversionWindow(grid::DataGrid& grid);
    void SquareOffOrCancelRow(grid::DataGrid& grid, const QString& caption, const QString& cell);
    void SendBulkDelete(int32_t exchange, int32_t action, int32_t kind, int32_t board,
                        const QString& symbolKey);
    void AllButtons(bool enabled);
    void EscapeHide(grid::DataGrid* own);
    bool AskLayout(const QString& title);
    QString InvestorForPrint() const;

    grid::DataGrid *pos_, *order_, *pl_;
    books::InvestorIdBox* cmbInvestorID_;
    QComboBox* cmbBoard_;
    QLabel *lblInvestName_, *lbltxtInvName_, *Label1_;
    QPushButton *cmdPrint_, *cmdBulkConvert_, *cmdCancel_, *cmdSquareoff_, *cmdExport_, *cmdPL_,
        *cmdCustomize_, *cmdShowFilter_, *cmdOrderPosition_, *cmdRefresh_;
    QCheckBox* Check1_;
    QPoint posPointer_{-1, -1}, orderPointer_{-1, -1};
    QTimer timeout_;
};
