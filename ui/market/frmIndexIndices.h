#pragma once
// The indices window: one row per index of the index-statistics broadcast, kept current;
// printable. Closing it only hides it.

#include <QPushButton>

#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

class frmIndexIndices : public forms::VbForm {
    Q_OBJECT
public:
    frmIndexIndices();

    Q_INVOKABLE void PrepareMemoryData();
    void CallResponse(notification::IndexItem& row);
    void RandomAddRowsToGridDataSet(const notification::IndexItem* item);
    void SetPrintEnabled();
    void formpostion();
    void cmdPrint_Click();
    // Empties the rows (the unload-all routine).
    Q_INVOKABLE void ClearRows();

    grid::DataGrid& grdIndexBoard() const { return *grid_; }
    QPushButton& cmdprint() const { return *print_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& key) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Prepare();

    grid::DataGrid* grid_;
    QPushButton* print_;
    bool prepared_ = false;
};
