#pragma once
// The hidden window that keeps the exchange table (system-information records) and the margin
// group table with the group lists derived from it, and owns the "Always" and "Config" menus
// other windows pop up. Never shown; closing it while the program runs only hides it.

#include <QAction>
#include <QMenu>

#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

class frmDummy : public forms::VbForm {
    Q_OBJECT
public:
    frmDummy();

    // Opens both tables, empty.
    void InitDummy();
    // A margin group record (MRGGRP) and a system-information record (UISYSINFO).
    void CallResponse(const notification::MarginGroupItem& item);
    void CallResponse1(const notification::SysInfoItem& item);
    void RandomAdd(int32_t segment, int32_t exchange, const QString& displayName);
    void RandomAddRowsToGrid(int32_t groupNo, const QString& groupName, int32_t product,
                             int32_t exchange);
    void UniqueGrp();
    // Log-off: the group table and both lists start again; the exchange table stays.
    void ResetGroups();

    // "Always on Top": the quick watch and market phase windows topmost or not.
    void mniTop_Click();
    // "Configure": the index configuration window.
    void mniConfig_Click();

    grid::DataGrid* grdEx() const { return exchanges_; }
    grid::DataGrid* grdThis() const { return groups_; }
    QMenu* mniAlwys() const { return always_; }
    QMenu* mConfig() const { return config_; }
    QAction* mniTop() const { return top_; }
    QAction* mniConfig() const { return configure_; }

protected:
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    grid::DataGrid* exchanges_;
    grid::DataGrid* groups_;
    QMenu* always_;
    QMenu* config_;
    QAction* top_;
    QAction* configure_;
};
