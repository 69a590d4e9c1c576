#pragma once
// The market alerts window: one row of entry controls over the grid of the alerts set since the
// last log-on. The set button publishes an AlertRequestRec on "ALERTQ"; a row's Cancel cell
// sends that row's own request on "ALCANCEL", and Modify holds it until Save cancels it and sets
// the changed alert. Lives for the whole run: closing only hides it. GUI thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>
#include <string>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "pelk/records/instruments.h"

namespace grid {
class DataGrid;
}
namespace widgets {
class LookAheadList;
}  // namespace widgets

class frmAlerts : public forms::VbForm {
    Q_OBJECT
public:
    frmAlerts();

    // After every log-on: the combos back to their starting state.
    Q_INVOKABLE void ReadFromFile();
    Q_INVOKABLE void Initform();
    Q_INVOKABLE void PopulateEnums();
    // At log-off: every row goes, and a modify under way with them.
    Q_INVOKABLE void ClearDataSet();

    void cmdSetalerts_Click();
    // The Cancel or Modify cell of a grid row, as a left click on it does (answers asked first).
    void CancelRow(int row);
    void ModifyRow(int row);
    // The value box's key filter and step keys.
    void edtPresetVal_KeyPress(int16_t& key);
    void edtPresetVal_KeyDown(int16_t& key);

    // The symbol box and its look-ahead list, as their events run them.
    void edtSymbol_GotFocus();
    void edtSymbol_KeyPress(int16_t& key);
    void edtSymbol_KeyDown(int16_t& key);
    void cmbData_GotFocus();
    void lstDisp_DblClick();
    void lstDisp_KeyPress(int16_t& key);
    void lstDisp_LostFocus();

    // Escape and the close box: the boxes emptied where enabled, the window hidden.
    void HideWindow();
    // The index list the Alert Setting command puts back on its first index.
    forms::VbComboBox& cmbIndex() const { return *cmbIndex_; }

    static bool IsBelowLongLimit(double value) { return value < 2147483647.0; }
    // Whether the value, in integer 1/10000, is a whole multiple of the tick; a tick of 0 throws.
    static bool ValidateTickSize(double value, double tick);

    grid::DataGrid& grid() const { return *grdThis_; }
    // The request a row was set with, as it went out.
    const pelk::records::AlertRequestRec* RowRequest(int row) const;

protected:
    void Load() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;
    void KeyDown(int16_t& keyCode, int16_t shift) override;

private:
    struct Request {
        pelk::records::AlertRequestRec rec{};
        std::u16string symbol;
    };

    void cmbExchange_Click();
    void cmbAlert_Click();
    void edtSymbol_Change();
    // The list's selected entry (its first when none is selected) into the symbol box and its
    // board code into lbltxtBoard; the text only when asked. The list is hidden after.
    void TakeEntry(bool takeText = true);
    // Taking the entry from the list, then on to the Factor combo.
    void TakeAndGoOn();
    void PlaceList();
    bool PriceMode() const;
    bool CheckValidation();
    // The request of the entry boxes; false when the value does not fit.
    Request BuildRequest() const;
    QString TriggerText(double value) const;
    double SymbolTick() const;
    void WriteRow(int row, const Request& r);
    void Publish(const char* code, Request& r);
    void LeaveModifyMode();

    forms::VbComboBox *cmbExchange_, *cmbProduct_, *cmbAlert_, *cmbIndex_, *cmbData_, *cmbType_;
    QLabel *lblStockes_, *LBLFACTOR_, *lbltxtBoard_, *lblWSIndex_, *Label1_;
    QLineEdit *edtSymbol_, *edtPresetVal_;
    QPushButton* cmdSetalerts_;
    widgets::LookAheadList* lstDisp_;
    grid::DataGrid* grdThis_;
    std::map<int, Request> requests_;  // by RowNum
    int nextRowNum_ = 1;
    int modifyingRowNum_ = -1;
    bool quiet_ = false;
    bool taking_ = false;
};
