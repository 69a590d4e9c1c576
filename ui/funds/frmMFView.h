#pragma once
// The NAV watch: the fund schemes of the master file, narrowed by exchange, category,
// sub-category, fund house and the broker's recommendation, shown scheme-wise (one row per
// scheme name, with the information panel beside it) or plan-wise (one row per plan), and one
// plan handed to the fund order window. One instance, hidden instead of closed unless the
// program is closing; GUI thread only.

#include <QFrame>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <cstdint>
#include <memory>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/vb/VbArray.h"
#include "widgets/grid/DataGrid.h"

struct CMF;
class ctlSplitterEx;
namespace widgets {
class BrowserView;
}

// A grid of the watch: the refill protocol lives on the grid, so the menu command can run it
// by name on either grid.
class MFViewGrid : public grid::DataGrid {
    Q_OBJECT
public:
    explicit MFViewGrid(QWidget* parent = nullptr) : grid::DataGrid(parent) {}
    // Empties the rows, keys them by "InstrNo" and holds the display until AfterGridUpdate.
    Q_INVOKABLE void BeforeGridUpdate();
    Q_INVOKABLE void AfterGridUpdate();
};

class frmMFView : public forms::VbForm {
    Q_OBJECT
public:
    frmMFView();
    ~frmMFView() override;

    // The fund house of the plan last handed to order entry.
    QString FNAME;

    // Rebuilds the display list with the given filters and the chosen exchange and writes it
    // into the scheme grid (flgMFGrid) or the plan grid.
    Q_INVOKABLE void PopulateGridData(const QString& catg, const QString& subCatg,
                                      const QString& fund, bool flgMFGrid);
    static void BeforeGridUpdate(MFViewGrid& thisgrd) { thisgrd.BeforeGridUpdate(); }
    static void AfterGridUpdate(MFViewGrid& thisgrd) { thisgrd.AfterGridUpdate(); }
    // One scheme row: merged with the row of the same scheme name when there is one.
    static void RandomAddRowsToGridDataSet(grid::MemTable& data, const CMF& lMF, int32_t lindex);
    // One plan row.
    static void RandomAddRowsToGridDataSet1(grid::MemTable& data, const CMF& lMF, int32_t lindex);
    // The distinct values in the order met, letter case ignored; the first one met wins.
    static vb::Array<QString> UniqueValues(const vb::Array<QString>& OrigArray);

    // The commands.
    void cmdGo_Click();
    void cmdHome_Click();
    void cmdTransact_Click();
    void cmdAdvs_Click();
    void cmdFilter_Click();
    void cmdcustomize_Click();
    void chkRec_Click();
    // The user's choice of a view (an option button).
    void ChooseView(bool planWise);
    // The hand-off of the focused plan to the fund order window.
    void grdMFPlan_OnDblClick();
    void grdMF_OnClick();
    void grdMF_OnMouseDown(int x, int y);
    // Pointer movements over the grids, in the grids' coordinates.
    void grdMF_OnMouseMove(int x, int y);
    void grdMFPlan_OnMouseMove(int x, int y);
    // Esc, the close box: filters reset and the window hidden.
    void CloseSteps();
    // The news page's timer tick.
    void Timer1_Timer();

    forms::VbComboBox* cmbExch() const { return cmbExch_; }
    forms::VbComboBox* cmbCategory() const { return cmbCategory_; }
    forms::VbComboBox* cmbSubCategory() const { return cmbSubCategory_; }
    forms::VbComboBox* cmbFundName() const { return cmbFundName_; }
    forms::VbCheckBox* chkRec() const { return chkRec_; }
    QRadioButton* optScheme() const { return optScheme_; }
    QRadioButton* optPlan() const { return optPlan_; }
    QPushButton* cmdGo() const { return cmdGo_; }
    QPushButton* cmdHome() const { return cmdHome_; }
    QPushButton* cmdTransact() const { return cmdTransact_; }
    QPushButton* cmdAdvs() const { return cmdAdvs_; }
    QPushButton* cmdFilter() const { return cmdFilter_; }
    QPushButton* cmdCustomize() const { return cmdCustomize_; }
    MFViewGrid* grdMF() const { return grdMF_; }
    MFViewGrid* grdMFPlan() const { return grdMFPlan_; }
    QFrame* Picture1() const { return Picture1_; }
    // The help texts of the panel, top to bottom.
    const std::vector<QLabel*>& panelLabels() const { return panelLabels_; }
    widgets::BrowserView* wbMFAdds() const { return wbMFAdds_; }
    forms::VbTimer* Timer1() const { return Timer1_; }
    QPoint planPointer() const { return planPointer_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPanel();
    void PrepareMemoryData();
    void PrepareMemoryPlanData();
    void FillFilterLists();
    void cmbCategory_Click();
    void cmbExch_Click();
    void ResetFilters();
    void RebuildDisplayList(const QString& c, const QString& s, const QString& f) const;
    void Refill(MFViewGrid& g, bool schemeWise);
    void ShowSchemeView(bool adverts);
    void ShowPlanView();
    void Picture1_Resize();
    void PlaceGrids();
    void GridKeyPress(int16_t& key);

    QFrame* frmSchemeScelect_;
    forms::VbComboBox *cmbExch_, *cmbCategory_, *cmbSubCategory_, *cmbFundName_;
    forms::VbCheckBox* chkRec_;
    QRadioButton *optScheme_, *optPlan_;
    QPushButton *cmdGo_, *cmdHome_, *cmdTransact_, *cmdAdvs_, *cmdFilter_, *cmdCustomize_;
    MFViewGrid *grdMF_, *grdMFPlan_;
    QFrame* Picture1_;
    std::vector<QLabel*> panelLabels_;
    widgets::BrowserView* wbMFAdds_;
    forms::VbTimer* Timer1_;
    ctlSplitterEx* ctlSplitterEx1_;
    bool firstFill_ = false;
    QPoint schemePointer_;
    QPoint planPointer_;
};

namespace funds {
// The news page beside the scheme grid: the installation setting "MFNewsURL" under the Kvo
// key; empty when absent (no page).
QString MFNewsPageURL();
}  // namespace funds
