#pragma once
// The index watch configuration: every index delivered so far with a tick box, the two
// indices of the index panel, and Apply, which rebuilds the index watch, sets the panel's
// lines and saves the choice in [GINDEXWATCH] of themes.ini.

#include <QComboBox>
#include <QPoint>
#include <QPushButton>

#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

class frmIndexConfig : public forms::VbForm, public forms::SettingsWindow {
    Q_OBJECT
public:
    frmIndexConfig();

    void CallResponse(notification::IndexItem& row);
    void RandomAddRows(notification::IndexItem& row);
    Q_INVOKABLE void InitData() override;
    // "Apply Now". Run on a list that holds no choice of the user's (emptied at log-off and not
    // marked since, as the log-on work runs it), it brings back the panel's lines it can show
    // and saves nothing.
    Q_INVOKABLE void cmdApply_Click();
    Q_INVOKABLE void Command4_Click() { cmdApply_Click(); }
    // Empties the list (the unload-all routine).
    Q_INVOKABLE void ClearList();
    // Toggles the tick of a list row.
    void Toggle(int row);

    grid::DataGrid& grdThis() const { return *grid_; }
    QComboBox& cmbInd1() const { return *ind1_; }
    QComboBox& cmbInd2() const { return *ind2_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& key) override;

private:
    void SetPanelLine(int line, const QComboBox& box);
    // The saved index-watch rows that the list has no row for: not delivered since the list was
    // emptied, so the user could not have unticked them.
    QStringList SavedRowsNotListed() const;

    grid::DataGrid* grid_;
    QComboBox* ind1_;
    QComboBox* ind2_;
    QPushButton* apply_;
    QPushButton* close_;
    QPoint pointer_;
    // The ticks show the user's choice: marked from the index watch (Configure) or ticked by
    // hand since the list was last emptied.
    bool choiceShown_ = false;
};
