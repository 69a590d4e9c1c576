#pragma once
// The issue codes: the investor category codes an issue may exclude, with their descriptions,
// read from the configuration folder's Issue.csv at each creation of the window.

#include "core/forms/VbForm.h"
#include "widgets/grid/DataGrid.h"

class frmIPOIssueCode : public forms::VbForm {
    Q_OBJECT
public:
    frmIPOIssueCode();

    // The two columns and their row set.
    void PrepareMemoryData();
    // Reads the file into the grid; a missing file says so and leaves the grid empty.
    void LoadData();

    grid::DataGrid* dxDBGrid11() const { return grid_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    grid::DataGrid* grid_;
};
