#pragma once
// The fund order window: one purchase, additional purchase or redemption for one investor and
// one scheme. Get Details asks FundOrders for the investor's details and FundBooks for his
// holdings in the scheme; the replies fill the holders, folios, depository and bank accounts
// and the two detail dialogs; Accept checks the entries, fills the order record afresh and
// sends it on "MFCKREQ". One instance, hidden instead of closed; GUI thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <cstdint>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/forms/WindowCalls.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace books {
class InvestorIdBox;
}
namespace funds {
class FundOrderRecord;
}
namespace widgets {
class LookAheadList;
}

class frmFundOrders : public forms::VbForm, public forms::EntryReset {
    Q_OBJECT
public:
    frmFundOrders();
    ~frmFundOrders() override;

    Q_INVOKABLE void ClearData() override;
    void CallResponse(const notification::InvestorDetailItem& item);
    void CallResponseJoint(const notification::JointItem& item);
    // A joint holder of the investor: the second holder's labels, then the third's.
    void ShowJointHolder(const QString& name, const QString& pan);
    void CallResponseBank(const notification::BankItem& item);
    void CallResponseDP(const notification::DpItem& item);
    void CallResponseNom(const notification::NomineeItem& item);
    void CallResponseHold(const notification::HoldingItem& item);
    void ACCEPT_Click();
    void cmdget_Click();
    void Command1_Click();
    void RequestCurrentHoldings();
    // The 1-based position in the display list of the scheme a text names; 9999 for none.
    int16_t GetSchemeIndex(const QString& text) const;
    void cmbSeries_GotFocus();
    void lblSearch_Click();
    // Opening for one scheme (the NAV watch, the holding book).
    void OpenForScheme(const QString& amcName, const QString& schemeName, const QString& plan);
    // The links.
    void Label17_Click();
    void Label46_Click();
    void Label47_Click();
    void lblHolding_Click();

    books::InvestorIdBox* edtClientId() const { return edtClientId_; }
    QLineEdit* txtschename() const { return txtschename_; }
    widgets::LookAheadList* schemelist() const { return schemelist_; }
    QLineEdit* edtAmount() const { return edtAmount_; }
    QLineEdit* edtUNRedemUnits() const { return edtUNRedemUnits_; }
    QLineEdit* txtMOH() const { return txtMOH_; }
    forms::VbComboBox* cmbExch() const { return cmbExch_; }
    forms::VbComboBox* cmbFundName() const { return cmbFundName_; }
    forms::VbComboBox* cmbSeries() const { return cmbSeries_; }
    forms::VbComboBox* cmbTxnType() const { return cmbTxnType_; }
    forms::VbComboBox* cmbDelMode() const { return cmbDelMode_; }
    forms::VbComboBox* cmbFolio() const { return cmbFolio_; }
    forms::VbComboBox* cmbDPID() const { return cmbDPID_; }
    forms::VbComboBox* cmbBankAcc() const { return cmbBankAcc_; }
    grid::DataGrid* grdThis() const { return grdThis_; }
    QLabel* lblSearch() const { return lblSearch_; }
    QLabel* LblPrimayname() const { return LblPrimayname_; }
    QLabel* lblprimPAN() const { return lblprimPAN_; }
    QLabel* lblSecName() const { return lblSecName_; }
    QLabel* lblSecPAN() const { return lblSecPAN_; }
    QLabel* lblThirdName() const { return lblThirdName_; }
    QLabel* lblThirdPAN() const { return lblThirdPAN_; }
    QLabel* Label46() const { return Label46_; }
    QPushButton* cmdget() const { return cmdget_; }
    QPushButton* ACCEPT() const { return ACCEPT_; }
    // The result of the last send, 0 when a component took it.
    int32_t lastSendResult() const { return lastSend_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    // A click on the search label switches between name and symbol search.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitSubscribes();
    void PopulateCombo();
    void cmbExch_Click();
    void cmbFundName_Click();
    void cmbTxnType_Click();
    void cmbDelMode_Click();
    void cmbFolio_Click();
    void cmbDPID_Click();
    void txtschename_Change();
    void TakeScheme();
    void txtschename_LostFocus();
    void LeaveList();
    void MoveToSeries();
    void InvestorChanged();
    void FormUpdate(const notification::InvestorDetailItem& item);
    void FormUpdateBank(const notification::BankItem& item);
    void FormUpdateDPDet(const notification::DpItem& item);
    void FormUpdateNom(const notification::NomineeItem& item);
    void SetEnabledColoured(QWidget* w, bool enabled);
    void CloseSteps();
    bool FailAt(QWidget* focus, const QString& message);
    void Pane4(const QString& text);
    // Accept's order record, after its checks passed.
    void PutOrderSlots(funds::FundOrderRecord& r, const QString& scheme, const QString& unique,
                       const QString& type, const QString& amount, const QString& units);
    void PutOrderBank(funds::FundOrderRecord& r, bool existingFolio, bool newFolio);
    void PutOrderDelivery(funds::FundOrderRecord& r);

    books::InvestorIdBox* edtClientId_;
    QLineEdit *txtschename_, *edtAmount_, *edtUNRedemUnits_, *edtUNRedemUnits1_, *txtMOH_;
    widgets::LookAheadList* schemelist_;
    forms::VbComboBox *cmbExch_, *cmbFundName_, *cmbSeries_, *cmbTxnType_, *cmbDelMode_, *cmbFolio_,
        *cmbDPID_, *cmbDPID1_, *cmbBankAcc_;
    grid::DataGrid* grdThis_;
    QLabel *lblSearch_, *LblPrimayname_, *lblprimPAN_, *lblSecName_, *lblSecPAN_, *lblThirdName_,
        *lblThirdPAN_, *Label17_, *Label46_, *Label47_, *lblHolding_;
    QPushButton *cmdget_, *ACCEPT_, *Command1_;
    QStringList folioList_;
    int32_t lastSend_ = 0;
    bool symSelect_ = false;
    bool ltestFlag_ = false;  // a press on the scheme list is under way
};
