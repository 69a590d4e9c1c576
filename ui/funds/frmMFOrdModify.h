#pragma once
// The modification of a placed fund order: a new amount, or for a redemption new units or a
// new amount; sent on "MFCKREQ" as kind 4 from the program-wide modification record. The fund
// order book fills it for its selected row. One instance; GUI thread only.

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"

class frmMFOrdModify : public forms::VbForm {
    Q_OBJECT
public:
    frmMFOrdModify();

    // The order book's selected row, as it fills the dialog.
    struct OrderRow {
        QString SenderUser, PaymentMode, SName, TransType, OrderID, Amt, Unit, ClientId, Status;
    };
    void Fill(const OrderRow& row);
    // The exchange display name of the order book's selected row when Modify is pressed.
    std::function<QString()> selectedExchange;

    void cmdModify_Click();
    void cmbUNRedemUnits_Click();

    QLineEdit* edtAmt() const { return edtAmt_; }
    QLineEdit* edtUNRedemUnits() const { return edtUNRedemUnits_; }
    forms::VbComboBox* cmbUNRedemUnits() const { return cmbUNRedemUnits_; }
    QGroupBox* Frame1() const { return Frame1_; }
    int32_t lastSendResult() const { return lastSend_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    QLabel *lblOrdID_, *lblType_, *lblSender_, *lblPayment_, *lblSIName_, *lblStatus_, *lblCli_,
        *lblAmt_, *lblUnits_;
    QLineEdit *edtAmt_, *edtUNRedemUnits_;
    QGroupBox* Frame1_;
    forms::VbComboBox* cmbUNRedemUnits_;
    int32_t lastSend_ = 0;
};
