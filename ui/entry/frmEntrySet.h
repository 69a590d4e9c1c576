#pragma once
// The order-entry defaults: the dialog in which the user edits them and the store that keeps
// them. Loaded on first use and kept, hidden, for the whole run: some readers take their values
// straight from its boxes (alert price and quantity, depth flag, news priority, delimiter).

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <functional>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"

class frmEntrySet : public forms::VbForm {
    Q_OBJECT
public:
    frmEntrySet();

    Q_INVOKABLE void Initform();
    // Who runs the next Initform, for the error report's location.
    void setCaller(const QString& caller) { caller_ = caller; }
    void PopulateEnum();
    void AddTimeInforce();
    // Reads OEDflts.cfg into the boxes; a missing or short file changes nothing it lacks.
    Q_INVOKABLE void OEDefaults();
    // The last line of OEDflts.cfg into the shortcut text of the defaults.
    Q_INVOKABLE void MapKeyDefaults();
    // Writes the file from the values Save took; false (reported) when it could not.
    bool save_settings();
    void SelectDefaultTimeInForce();
    void LoadBuySellColors();
    void cmbExchange_Click();
    void cmbOrderType_Click();
    Q_INVOKABLE void cmdSave_Click();
    Q_INVOKABLE void cmdClose_Click();
    void cmdQuantityShortcut_Click();

    // The 28 values of line 1 from the boxes, as a save writes them.
    QStringList FileValues() const;

    // Whether workspace `number`'s saved file lists the window (whole names); none until the
    // workspace layer installs one.
    using WorkspaceLists = std::function<bool(int number, const QString& window)>;
    static void SetWorkspaceLists(WorkspaceLists lists);

    // The boxes that other windows read.
    QString AlertQty() const { return edtAlertqty_->text(); }
    QString AlertPrice() const { return edtalertprice_->text(); }
    QString TradeDelimiter() const { return edtDelimeter_->text(); }
    QString DepthUpDownFlag() const { return CmbUpdowndepthFlag_->Text(); }
    QString DefaultExchange() const { return cmbExchange_->Text(); }
    QString DefaultSegment() const { return cmbCashMargin_->Text(); }
    QString DefaultValidity() const { return cmbTimeInforce_->Text(); }
    QString NewsPriority() const { return CmbNewsPriority_->Text(); }
    QString ReferenceData() const { return cmbReferenceData_->Text(); }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    QString caller_;
    void BuildControls();
    // An investor's account and office ID retention: ticked and locked.
    void ApplyInvestorRule();
    void Select(forms::VbComboBox& combo, const QString& text);
    void Normalise(QLineEdit& box, int floor, const QString& below);
    bool BooksAllowSave();

    forms::VbComboBox *cmbExchange_, *cmbOrderType_, *cmbTimeInforce_, *cmbCashMargin_,
        *cmbMessFont_, *cmbReferenceData_, *CmbUpdowndepthFlag_, *CmbNewsPriority_;
    QLineEdit *edtIncQty_, *edtEqOrdQty_, *edtFnoOrdLot_, *edtTime_, *edtDelimeter_,
        *edtalertprice_, *edtAlertqty_, *txtOffId_;
    QSpinBox* UpDown1_;
    QLabel* Label5_;
    forms::VbCheckBox *chkOrderPreview_, *chkRetainAcCode_, *ChkRetainOffID_, *ChkSplitBk_,
        *ChkBSColor_, *ChkRetainSymb_, *ChkAlertPopup_, *chkMrgView_, *ChkF6Split_, *chkIndex_,
        *ChkRetainQty_, *ChkSettlor_;
    QPushButton *Command1_, *Command2_, *cmdQuantityShortcut_, *cmdSave_, *cmdClose_;
};
