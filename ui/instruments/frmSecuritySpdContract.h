#pragma once
// The spread contract details window: a picker of NSE and MCX futures spread contracts and,
// from the server's answer, the two legs, the underlying, the reference price, the price range
// and the status. One instance, hidden instead of unloaded until the program closes.

#include <QString>

#include <cstdint>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "instruments/DetailsPicker.h"
#include "pelk/records/info_request.h"
#include "pelk/records/queries.h"
#include "shell/notification/Items.h"

class QLineEdit;
class QPushButton;

namespace widgets {
class LookAheadList;
}

class frmSecuritySpdContract : public instruments::ContractDetailsForm {
    Q_OBJECT
public:
    frmSecuritySpdContract();

    Q_INVOKABLE void cmdrefresh_Click() override;
    void CallResponse(const notification::SpreadContractItem& item);
    void ShowAnswer(const pelk::records::SpreadContractReplyRec& reply, const QStringList& texts);
    void ClearDetails() override;
    pelk::records::SpreadInfoRequestRec BuildRequest(std::u16string& symbol) const;

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void PopulateEnums();
    void cmbExchange_Click();
    void edtSymbol_Change();

    int labelWidthPx_ = 0;
};
