#pragma once
// Market statistics: one of the exchange's top-ten lists (gainers, losers, volume, trades,
// value) asked of PriceSnapshot and shown one row per delivered symbol. The query ends on the
// top-ten end of query, on the refresh signal or after the query timeout. One instance; closing
// hides it and empties its grids. GUI thread only.

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "pelk/records/queries.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace notification {
struct QueryEnding;
}

class frmMostActive : public forms::VbForm {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmMostActive();

    // The four request numbers from the boxes as they stand.
    pelk::records::TopTenRequestRec FillTopTenRequest() const;
    void cmdrefresh_Click();
    void CallGainLossResponse(const notification::TopGainLossItem& item);
    void CallQtyValueResponse(const notification::TopQtyValueItem& item);
    void RandomAddRowsToGridDataSet(const notification::TopGainLossItem& item);
    void RandomAddRowsToQtyValGridDataSet(const notification::TopQtyValueItem& item);
    void SetPrintEnabled();
    void cmdPrint_Click();

    grid::DataGrid& gridGainLoss() const { return *gainLoss_; }
    grid::DataGrid& gridQtyValue() const { return *qtyValue_; }
    forms::VbComboBox *cmbExchange, *cmbProduct, *cmbType, *cmbTopTen;
    QPushButton *cmdRefresh, *cmdPrint;

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void showEvent(QShowEvent* event) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void PopulateEnums();
    void cmbExchange_Click();
    void checkIndextpe();
    void cmbProduct_Click();
    void cmbTopTen_Click();
    void ShowGrid(bool gainLoss);
    void WidenToColumns();
    void Escape();
    void PrepareMemoryData(grid::DataGrid& grid, bool gainLoss);
    grid::DataGrid* ChosenGrid() const;
    bool GainersOrLosersChosen() const;

    grid::DataGrid* gainLoss_;
    grid::DataGrid* qtyValue_;
    QLabel* lblWSIndex_;
    QTimer timeout_;
    int32_t listsSerial_ = 0;
};
