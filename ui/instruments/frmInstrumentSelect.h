#pragma once
// The instrument search window: exchange, product and sector lists, three incremental search
// boxes (symbol, company name, exchange symbol) over the master tables, a result grid with a
// tick box per row, and the hand-over of the ticked instruments to the window that opened it
// (a market watch, the watch-list navigation window, a price graph, the bulk delete window or
// a depth window). One instance for the program, shown modally by its callers and hidden
// between shows; Insert All destroys it. The caller-mode members live in SearchGlobals.h, so
// they outlive both. GUI thread only.

#include <QString>

#include <cstdint>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "instruments/InstrumentSearch.h"

class QLabel;
class QLineEdit;
class QPushButton;
class frmMW;

namespace grid {
class FlexGrid;
}

class frmInstrumentSelect : public forms::VbForm {
    Q_OBJECT
    Q_PROPERTY(bool DirectToList READ directToList WRITE setDirectToList)
    Q_PROPERTY(bool GetSymbolToPriceGraph READ toPriceGraph WRITE setToPriceGraph)
    Q_PROPERTY(bool GetSymbolToBulk READ toBulk WRITE setToBulk)
    Q_PROPERTY(bool GetSymbolToDepth READ toDepth WRITE setToDepth)
    Q_PROPERTY(bool GetSymbolToNBDepth READ toNBDepth WRITE setToNBDepth)
public:
    frmInstrumentSelect();

    // The caller-mode routines.
    Q_INVOKABLE void PrepareCall(const QString& callerFormName);
    Q_INVOKABLE void ClearCounter();
    void SetGridHeader();
    void ToggleCheck(int16_t row, int16_t col);
    void SetCheck(int16_t row, int16_t col, bool tick);
    // The key filter of the symbol box: the code that passes, 0 for a dropped key.
    static int16_t keyvalid(int16_t key);

    // Buttons and grid events.
    void cmdInsert_Click();
    void cmdClose_Click();
    void cmdApply_Click();
    // The hand-over of the ticked rows; false when nothing was handed over.
    bool grdInstrulist_DblClickEvent();
    void addtoMw();

    // The controls, for the callers and tests.
    forms::VbComboBox& cmbExch() const { return *cmbExch_; }
    forms::VbComboBox& cmbEq() const { return *cmbEq_; }
    forms::VbComboBox& cmbSec() const { return *cmbSec_; }
    forms::VbComboBox& SearchType() const { return *searchType_; }
    QLineEdit& edtsymb() const { return *edtsymb_; }
    QLineEdit& edtCompany() const { return *edtCompany_; }
    QLineEdit& edtExchangeSymbol() const { return *edtExchangeSymbol_; }
    grid::FlexGrid& grdInstrulist() const { return *grid_; }
    QPushButton& cmdInsert() const { return *cmdInsert_; }
    QPushButton& cmdClose() const { return *cmdClose_; }
    QPushButton& cmdApply() const { return *cmdApply_; }

    // Grid handlers as the control raises them (tests drive them with the cell set).
    void grdInstrulist_MouseDown(int button);
    void grdInstrulist_Click();
    void grdInstrulist_DblClick();
    void grdInstrulist_KeyDown(int16_t& key);
    void grdInstrulist_KeyPress(int16_t& key);
    // Focus handlers of the boxes and leaving the lists.
    void edtsymb_GotFocus();
    void edtCompany_GotFocus();
    void edtExchangeSymbol_GotFocus();
    void cmbEq_LostFocus();
    void SearchType_LostFocus();

protected:
    void Load() override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool directToList() const;
    void setDirectToList(bool on);
    bool toPriceGraph() const;
    void setToPriceGraph(bool on);
    bool toBulk() const;
    void setToBulk(bool on);
    bool toDepth() const;
    void setToDepth(bool on);
    bool toNBDepth() const;
    void setToNBDepth(bool on);

    void Initform();
    void cmbExch_Click();
    void cmbEq_Click();
    void cmbSec_Click();
    void Form_Activate();
    void Form_Deactivate();
    void Prod();
    void Prod1();
    void edtsymb_Change();
    void edtCompany_Change();
    void edtExchangeSymbol_Change();
    void edtsymb_KeyDown(int16_t& key);
    void edtsymb_KeyPress(int16_t& key);
    void showResults(const instruments::SearchOutcome& outcome, bool symbolSearch,
                     const QString& label);
    void resetGrid();
    void selectFirstResult();
    void writeTick(int row, const QString& mark);
    void placeSearchBoxes();
    instruments::SearchInput input(const QString& text) const;
    frmMW* currentWatch() const;
    void fitResultColumns();

    forms::VbComboBox *cmbExch_, *cmbEq_, *cmbSec_, *searchType_;
    QLineEdit *edtsymb_, *edtCompany_, *edtExchangeSymbol_;
    grid::FlexGrid* grid_;
    QPushButton *cmdInsert_, *cmdClose_, *cmdApply_;
    QLabel* label1_;
    QLabel* label2_[6];
    QStringList columnHeadings_;
    bool activated_ = false;
};
