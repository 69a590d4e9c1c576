#pragma once
// The systematic order book: the SIP, STP and SWP plans of one client or of all, for a period
// and a status, asked of FundBooks with one plan book query; an active plan carries "C" under
// "Option", which asks for its cancellation. A close unloads the window; its notification
// handlers stay registered. GUI thread only.

#include <QDateEdit>
#include <QPushButton>

#include <cstdint>
#include <vector>

#include "books/BookShared.h"
#include "funds/FundBookFrame.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}
namespace forms {
class VbComboBox;
}

namespace funds {

// The query codes of the book's choices.
int32_t SysTxnTypeCode(const QString& choice);
int32_t SysStatusCode(const QString& choice);
// The grid values of one plan; clientBox is the client box's text at that moment.
books::RowValues SysOrderRowValues(const notification::SystematicItem& row,
                                   const QString& clientBox);

}  // namespace funds

namespace notification {
struct QueryEnding;
}

class frmMFSysOrderBook : public funds::FundBookFrame {
    Q_OBJECT
public:
    // A query's wait ends: the buttons it greyed come back.
    void QueryWaitEnded(notification::QueryEnding& end);
    frmMFSysOrderBook();

    static std::vector<books::ColumnDef> Columns();

    void CallResponse(const notification::SystematicItem& item);
    void cmdrefresh_Click();
    void grdThis_OnClick();
    void cmdExport_Click();
    void cmdShowFilter_Click();

    grid::DataGrid* grdThis() const { return grid_; }
    books::InvestorIdBox* edtClientID() const { return edtClientID_; }
    forms::VbComboBox* cmbStatus() const { return cmbStatus_; }
    forms::VbComboBox* cmbTxnType() const { return cmbTxnType_; }
    QDateEdit* dtPickStartDt() const { return dtPickStartDt_; }
    QDateEdit* dtPickEndDt() const { return dtPickEndDt_; }

protected:
    void Load() override;
    void Activate() override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void FillFilterCombos();

    grid::DataGrid* grid_;
    books::InvestorIdBox* edtClientID_;
    forms::VbComboBox *cmbStatus_, *cmbTxnType_;
    QDateEdit *dtPickStartDt_, *dtPickEndDt_;
    QPushButton *Command1_, *cmdExport_;
};
