#pragma once
// The local trade position window: the dealer's positions built on this machine from the
// local trade rows and conversion adjustments of the conversion cache, without asking the
// server. The same positions are kept four times (by instrument, by instrument and product,
// by investor and instrument, by investor, instrument and product), one grid shown at a time;
// price changes keep a mark-to-market value. GUI thread only.

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "books/BookShared.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}

class frmEQTradePos : public books::BookWindow {
    Q_OBJECT
public:
    frmEQTradePos();

    grid::DataGrid& grdTradeStk() { return *stk_; }
    grid::DataGrid& grdTradeStk1() { return *stk1_; }
    grid::DataGrid& grdTradeInvestor() { return *inv_; }
    grid::DataGrid& grdTradeInvestor1() { return *inv1_; }

    Q_INVOKABLE void TrdInit();
    Q_INVOKABLE void ClearDataSet();
    void CallResponseCTOD(const notification::CtodItem& row);
    void CallResponseMTM(const notification::MtmItem& price);
    // One local trade row into the four grids; one price change into their MTM.
    void AddTradeRow(const notification::CtodItem& row);
    void AddPrice(const notification::MtmItem& price);

    void ChkSegment_Click();
    void cmdInvestorWise_Click();
    void cmdShowFilter_Click();
    void cmdrefresh_Click();
    void cmdExport_Click();
    void cmdPrint_Click();
    void SetPrintEnabled();
    // The grid of the current view.
    grid::DataGrid& ViewGrid();

    QCheckBox* ChkSegment;
    QPushButton *cmdInvestorWise, *cmdShowFilter, *cmdRefresh, *cmdExport, *cmdPrint;
    books::InvestorIdBox* edtInvestorID;

protected:
    void Load() override;
    void Activate() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void ShowView();
    void Net(grid::DataGrid& g, const QString& key, const notification::CtodItem& row,
             bool segmentWise, bool investor);
    void Mark(grid::DataGrid& g, const QString& field, const QString& key,
              const notification::MtmItem& price);
    bool AskLayout();
    void HideWindow();

    grid::DataGrid *stk_, *stk1_, *inv_, *inv1_;
    QLabel *Label1_, *Label2_;
};
