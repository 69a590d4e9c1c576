#pragma once
// The circuit filter tracker: the circuit limits of one exchange's instruments, asked of
// OrderLookup, one row per instrument with an arrow and the index watch's colours when the last
// price stands at a limit. Closing hides it; rows stay until the next Refresh. GUI thread only.

#include <QPushButton>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

class frmCircuitSym : public forms::VbForm {
    Q_OBJECT
public:
    frmCircuitSym();

    void cmdrefresh_Click();
    void CallResponse(const notification::CircuitItem& item);
    void RandomAddRowsToGridDataSet(const notification::CircuitItem& item);
    void SetPrintEnabled();
    Q_INVOKABLE void BeforeUnLoad();

    grid::DataGrid& CricuGrid1() const { return *grid_; }
    // The symbol's text colour as drawn: invalid for the grid's default.
    QColor SymbolColour(int tableRow, bool selected) const;
    forms::VbComboBox* cmbExchange;
    QPushButton *cmdrefresh, *cmdprint;

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Escape();

    grid::DataGrid* grid_;
};
