#pragma once
// The contract details window: a picker of NSE, MCX, NCD and MCD derivative contracts and, from
// the server's answer, the contract's exchange details, margin percentages, trading units,
// tender dates and spread-benefit flag. One instance, hidden instead of unloaded until the
// program closes.

#include <QString>

#include <string>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "instruments/DetailsPicker.h"
#include "pelk/records/info_request.h"
#include "shell/notification/Items.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class LookAheadList;
}

class frmSecurityContractInfo : public instruments::ContractDetailsForm {
    Q_OBJECT
public:
    frmSecurityContractInfo();

    Q_INVOKABLE void cmdrefresh_Click() override;
    void CallResponse(const notification::ContractItem& item);
    void ShowAnswer(const notification::ContractItem& answer);
    // Empties the 34 detail boxes; the picker keeps its choice.
    void ClearDetails() override;
    pelk::records::InstrumentInfoRequestRec BuildRequest(std::u16string& symbol) const;

protected:
    void Load() override;
    void showEvent(QShowEvent* event) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void PopulateEnums();
    void cmbExchange_Click();
    QString lookAheadKey() const;
    void edtSymbol_Change();

    QLabel* Label2_;
    QGroupBox* frame2_;
};
