#pragma once
// The investor derivative position window, one instance per family (equity derivatives,
// currency, commodity) told apart by its caption: one investor's futures and options positions,
// pending orders and closed profit and loss in three grids of which one shows at a time; from
// its rows the dealer cancels pending orders, squares off open positions, converts intraday
// positions to carry-forward and starts an option exercise. GUI thread only.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <map>
#include <vector>

#include "books/BookShared.h"
#include "core/forms/WindowCalls.h"
#include "shell/notification/FamilyWindows.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}

namespace notification {
struct QueryEnding;
}

class frmFNOTradePosition : public books::BookWindow,
                            public forms::BulkConversion,
                            public notification::AwaitsAnswer {
    Q_OBJECT
public:
    // Waiting while its refresh is greyed.
    bool WaitingForAnswer() override;
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmFNOTradePosition();

    // The product type of the family named by a caption: 5 equity derivatives, 1 currency,
    // 0 commodity (and any other caption).
    static int32_t QueryProduct(const QString& caption);
    // The layout file of the position grid, shared by the three instances.
    static QString LayoutPath();
    static int PositionColumnCount();

    grid::DataGrid& grdFnoPos() { return *pos_; }
    QPushButton* cmdSquareoff() const { return cmdSquareoff_; }
    QPushButton* cmdBulkConvert() const { return cmdBulkConvert_; }
    grid::DataGrid& grdFnoOrder() { return *order_; }
    grid::DataGrid& grdFnoPL() { return *pl_; }
    books::InvestorIdBox& cmbInvestorID() { return *cmbInvestorID_; }

    void cmdRefresh_Click();
    void CallResponse(const notification::DerivPositionItem& item);
    // The road hands a row to every instance; it is this one's when it names its window id.
    void FamilyRow(intptr_t window, const notification::DerivPositionItem& item);
    Q_INVOKABLE void fixcontrol();
    Q_INVOKABLE void BulkConvert() override;
    // One reply row into the grids its figures belong to.
    void AddReplyRow(const notification::DerivPositionItem& item);

    void cmdOrderPosition_Click();
    void cmdPL_Click();
    void cmdShowFilter_Click();
    void cmdExport_Click();
    void cmdCancel_Click();
    void cmdSquareoff_Click();
    void cmdBulkConvert_Click();
    void Check1_Click();
    // A click on a cell of the position or the order grid (row -1: not on a row).
    void GridClick(grid::DataGrid& grid, int tableRow, int column);
    Q_INVOKABLE void ClearDataSet();

    bool BulkConverting = false;

    void KeyPress(int16_t& keyAscii) override;

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void showEvent(QShowEvent* event) override;

private:
    void showActionColumns(bool widen);
    int Decimals() const;
    QString ValueFormat() const;
    void SetValueFormats();
    void WirePositionGrid(grid::DataGrid& g, QPoint* pointer);
    void SendBulkDelete(int32_t exchange, int32_t action, int32_t kind, const QString& symbol);
    void RowRequest(grid::DataGrid& g, int32_t action, const QString& question);
    void FillConversionWindow(int32_t d);
    void ConvertRow();
    void ExerciseRow();
    void EscapeHide();
    void LeftEmpty();
    void KeepLoadedWidths(const grid::DataGrid& g);
    void GridsAsLoaded(bool layoutSaved);
    bool AskLayout(bool mayCancel, bool* saved = nullptr);
    void GiveBack();

    grid::DataGrid *pos_, *order_, *pl_;
    books::InvestorIdBox* cmbInvestorID_;
    QLabel *lblInvestName_, *lbltxtInvName_, *Label1_;
    QPushButton *cmdRefresh_, *cmdOrderPosition_, *cmdPL_, *cmdShowFilter_, *cmdCustomize_,
        *cmdExport_, *cmdSquareoff_, *cmdCancel_, *cmdBulkConvert_;
    QCheckBox* Check1_;
    QPoint posPointer_{-1, -1}, orderPointer_{-1, -1};
    QTimer timeout_;
    QTimer fit_;                 // the action columns brought into view once the window settles
    QTimer give_;                // a fit's columns give up what the widened window still lacks
    std::vector<int> squeezed_;  // the columns the fit narrowed past their values' widths
    std::map<const grid::DataGrid*, std::vector<int>> loadedWidths_;  // the columns' widths at load
    struct {
        int from = 0, to = 0;  // the window's width before the fits widened it, and after
    } grown_;
};
