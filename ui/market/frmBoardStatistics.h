#pragma once
// Board statistics: the day's trades, volume and turnover of each market board, written into the
// grid by the notification road from every "UIBOARDWISE" record. Sends nothing itself.

#include "core/forms/VbForm.h"

class QLabel;
namespace grid {
class FlexGrid;
}

class frmBoardStatistics : public forms::VbForm {
    Q_OBJECT
public:
    frmBoardStatistics();
    void SetupGrid();
    grid::FlexGrid& grdBoardStatistics() const { return *grid_; }

protected:
    void Load() override;
    void Activate() override;

private:
    grid::FlexGrid* grid_;
    QLabel* lblWSIndex_;
};
