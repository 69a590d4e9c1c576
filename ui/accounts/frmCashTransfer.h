#pragma once
// An investor's cash balances in one margin group, with a cash withdrawal and a transfer of
// cash to another margin group. The window sends the requests and shows no answer to them.
// One instance, hidden instead of closed; GUI thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabWidget>

#include <cstdint>
#include <vector>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/FlexGrid.h"

namespace books {
class InvestorIdBox;
}
namespace accounts {
class QueryWait;

// The amount box's text in 1/10000 of the currency unit, as the transfer requests carry it:
// 12.5 gives "125000", 0.00015 gives "1.5"; an empty text gives "0".
QString TransferAmountText(const QString& typed);
// Whether a typed character is taken by an amount box holding `text`; "," comes back as ".".
bool AmountKeyTaken(const QString& text, QChar& typed);
}  // namespace accounts

namespace notification {
struct QueryEnding;
}

class frmCashTransfer : public forms::VbForm {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmCashTransfer();

    Q_INVOKABLE void InitSubscribes();
    Q_INVOKABLE void cmdrefresh_Click();
    void CallCashTransfer(const notification::CashBalanceItem& item);
    Q_INVOKABLE void BeforeUnLoad();
    Q_INVOKABLE void CashTransfer_Position();
    Q_INVOKABLE void SSTab1_Click();
    // Opened from a statement window: its investor and group, and the balances asked at once.
    Q_INVOKABLE void OpenFor(const QString& investorId, int groupIndex);
    // The menu command "Cash WithDrawal": the investor box prefilled, nothing asked.
    Q_INVOKABLE void OpenFromMenu();
    void cmdSubmit_Click();
    void CmdGrpTrn_Click();

    grid::FlexGrid* grdTransfer() const { return grid_; }
    books::InvestorIdBox* cmbInvestorID() const { return investor_; }
    forms::VbComboBox* cmbGroup() const { return cmbGroup_; }
    forms::VbComboBox* cmbGroupTo() const { return cmbGroupTo_; }
    QTabWidget* SSTab1() const { return tabs_; }
    QLineEdit* edtAmount() const { return edtAmount_; }
    QLineEdit* edtAmt() const { return edtAmt_; }

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitGridData();
    void PopulatePosCashTrans();
    void PrepareTabs();
    void SetWindowSize(int widthTwips, int heightTwips, const QWidget& lastShown);
    void Collapse();
    void Prefill();
    bool CashAvailable();
    bool Confirm();

    QLabel *lblInvestorID_, *lblInvestName_, *lbltxtInvName_, *lblGroup_, *lblAmount_, *Label1_,
        *Label2_;
    QWidget* Frame2_;
    books::InvestorIdBox* investor_;
    forms::VbComboBox *cmbGroup_, *cmbGroupTo_;
    QPushButton *cmdrefresh_, *cmdSubmit_, *CmdGrpTrn_;
    grid::FlexGrid* grid_;
    // The grid's column widths as last fitted (twips, one spare entry).
    std::vector<int16_t> transferColWidths_;
    QTabWidget* tabs_;
    QLineEdit *edtAmount_, *edtAmt_;
    accounts::QueryWait* wait_;
    QString freeCash_;
};
