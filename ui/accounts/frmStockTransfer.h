#pragma once
// An investor's holdings in one margin group, split into the demat and the collateral
// account, with a move of shares between the two or a withdrawal to another depository
// account. The window sends the requests and shows no answer to them. One instance, hidden
// instead of closed; GUI thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <cstdint>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace books {
class InvestorIdBox;
}

namespace accounts {
// The transfer kind of a From and To choice: 1 demat to collateral, 0 collateral to demat,
// 3 demat to another account, 2 collateral to another account; -1 for any other pair.
int32_t StockTransferKind(const QString& from, const QString& to);
}  // namespace accounts

namespace notification {
struct QueryEnding;
}

class frmStockTransfer : public forms::VbForm {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmStockTransfer();

    Q_INVOKABLE void InitSubscribes();
    void CallStockTrans(const notification::StockHoldingItem& item);
    void CallStockDPA(const notification::DepositoryItem& item);
    Q_INVOKABLE void BeforeUnLoad();
    Q_INVOKABLE void form_pos();
    Q_INVOKABLE void cmdRefresh_Click();
    // The menu command "Stock Transfer".
    Q_INVOKABLE void OpenFromMenu();
    void cmdSubmit_Click();
    void cmbFrom_Click();
    void cmbTo_Click();
    // The focused holding into the Symbol list and its free stock into the quantity box.
    void TakeFocusedRow();

    grid::DataGrid* grdTransfer() const { return grid_; }
    books::InvestorIdBox* cmbInvestorID() const { return investor_; }
    forms::VbComboBox* cmbFrom() const { return cmbFrom_; }
    forms::VbComboBox* cmbTo() const { return cmbTo_; }
    forms::VbComboBox* cmbSymbol() const { return cmbSymbol_; }
    forms::VbComboBox* edtDpid() const { return edtDpid_; }
    forms::VbComboBox* edtDpAccount() const { return edtDpAccount_; }
    QLineEdit* edtQty() const { return edtQty_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Prefill();
    void SetFromTo();
    bool Refuse(const QString& text, QWidget* focus);

    books::InvestorIdBox* investor_;
    QLabel *lblInvestName_, *lbltxtInvName_, *lblGroup_;
    forms::VbComboBox *cmbGroup_, *cmbSymbol_, *cmbFrom_, *cmbTo_, *edtDpid_, *edtDpAccount_;
    QPushButton *cmdRefresh_, *cmdSubmit_;
    QLineEdit* edtQty_;
    QWidget* Frame1_;
    grid::DataGrid* grid_;
};
