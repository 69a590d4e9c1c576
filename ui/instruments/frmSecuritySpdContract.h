#pragma once
// The spread contract details window: a picker of NSE and MCX futures spread contracts and,
// from the server's answer, the two legs, the underlying, the reference price, the price range
// and the status. One instance, hidden instead of unloaded until the program closes.

#include <QString>

#include <cstdint>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "pelk/records/info_request.h"
#include "pelk/records/queries.h"
#include "shell/notification/Items.h"

class QLineEdit;
class QPushButton;

namespace widgets {
class LookAheadList;
}

class frmSecuritySpdContract : public forms::VbForm {
    Q_OBJECT
public:
    frmSecuritySpdContract();

    Q_INVOKABLE void cmdrefresh_Click();
    void CallResponse(const notification::SpreadContractItem& item);
    void ShowAnswer(const pelk::records::SpreadContractReplyRec& reply, const QStringList& texts);
    void CheckValidation();
    bool SymbolInvalid = false;
    void ClearDetails();
    pelk::records::SpreadInfoRequestRec BuildRequest(std::u16string& symbol) const;

    forms::VbComboBox& cmbExchange() const { return *cmbExchange_; }
    forms::VbComboBox& cmbProduct() const { return *cmbProduct_; }
    QLineEdit& edtSymbol() const { return *edtSymbol_; }
    QPushButton& cmdrefresh() const { return *cmdRefresh_; }
    widgets::LookAheadList& lstDisp() const { return *lstDisp_; }
    QLineEdit* Box(const char* name) const;
    // Taking the selected look-ahead row into the symbol box.
    void TakeRow();

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void PopulateEnums();
    void cmbExchange_Click();
    void edtSymbol_Change();

    forms::VbComboBox *cmbExchange_, *cmbProduct_;
    QLineEdit* edtSymbol_;
    widgets::LookAheadList* lstDisp_;
    QPushButton* cmdRefresh_;
    int labelWidthPx_ = 0;
};
