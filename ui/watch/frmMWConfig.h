#pragma once
// Column customisation of one watch: the edition's offered columns with a tick each; "Apply Now"
// shows the ticked and hides the others on the focused watch. Modal; it stores nothing itself.

#include <QPoint>
#include <QPointer>
#include <QStringList>

#include "core/forms/VbForm.h"

namespace grid {
class DataGrid;
}
class QPushButton;
class frmMW;

class frmMWConfig : public forms::VbForm {
    Q_OBJECT
public:
    frmMWConfig();

    // The columns offered in the edition, in list order.
    static QStringList OfferedColumns(int32_t edition);

    // Ticks each listed column the watch shows.
    void UpdateGrid(frmMW& watch);
    void cmdApply_Click();
    // Toggles the row's tick.
    void toggle(int row);
    bool ticked(int row) const;
    int rowCount() const;
    QString rowName(int row) const;
    grid::DataGrid& grdthis() const { return *grid_; }

protected:
    void Load() override;

private:
    void PrepareData();
    void setTick(int row, bool on);

    grid::DataGrid* grid_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPoint pointer_;
    QPointer<frmMW> target_;
};
