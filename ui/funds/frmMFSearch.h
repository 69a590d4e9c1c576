#pragma once
// The scheme picker of the fund transaction ticket: the opener fills its grid with the
// candidate schemes and shows it modally; whatever closes it (Esc, the close box, a double
// click) reports the current row's scheme name and unique symbol, or nothing for an empty grid.
// Closing unloads it; the results outlive the window until the next close. GUI thread only.

#include <QString>

#include <cstdint>

#include "core/forms/VbForm.h"
#include "widgets/grid/DataGrid.h"

struct CMF;

class frmMFSearch : public forms::VbForm {
    Q_OBJECT
public:
    frmMFSearch();

    // The results of the last close.
    static QString& sName();
    static QString& uniq();

    // One row for a scheme; lindex is not used. An error shows "2 " and its description and
    // keeps what was set before it.
    static void RandomAddRowsToGridDataSet1(grid::MemTable& data, const CMF& lMF, int32_t lindex);

    grid::DataGrid* grdSearch();
    void grdSearch_DblClick();

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void TakeCurrent();

    grid::DataGrid* grdSearch_;
};
