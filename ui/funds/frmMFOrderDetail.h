#pragma once
// Everything known about one fund order: who placed it and when, its scheme or the two schemes
// of a switch or transfer, how it was paid, the investor's bank, each leg's amount, status and
// product code, and the cheques and drafts or the online transfers that paid for it. Opened by
// a double click in the fund order book and filled by FundBooks' four kinds of detail reply.
// Modeless; a close unloads it. GUI thread only.

#include <QLabel>
#include <QPushButton>

#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace funds {

// The amount rule of a leg: the value text and the caption beside it.
struct LegAmountText {
    QString value, caption;
};
LegAmountText LegAmount(const QString& amount, const QString& units);
// The payment kind's text; which grid shows (0 none, 1 transfers, 2 cheques, -1 unchanged).
struct PaymentView {
    QString text;
    int grid = 0;
};
PaymentView PaymentKindView(int32_t kind);
// The bank's name of an online transfer's bank code; empty for a code not known.
QString TransferBankName(const QString& code);

}  // namespace funds

class frmMFOrderDetail : public forms::VbForm {
    Q_OBJECT
public:
    frmMFOrderDetail();

    Q_INVOKABLE void PrepareForOrder(const QString& schemeName, const QString& folio,
                                     const QString& sender, const QString& transType,
                                     const QString& divOption, const QString& secondScheme);
    void CallResponse(const notification::FundOrderDetailItem& item);
    void CallResponseForLegRecord(const notification::FundOrderLegItem& item);
    void CallResponseDetailBookBank(const notification::ChequeItem& item);
    void RandomAddRowsToGrid(const notification::OnlineBankItem& item);

    // The order's values, by design name.
    struct Labels {
        QLabel* lblSOName;  // the first scheme (the scheme switched or transferred out)
        QLabel* lblSIName;  // the second scheme
        QLabel* lblPayment;
        QLabel* Label33;  // the order id
        QLabel* lblType;
        QLabel* lblSender;
        QLabel* lblTrDt;
        QLabel* lblTrnsNum;
        QLabel* Label31;  // the dividend option
        QLabel* lblAppName;
        QLabel* lblFolioNo;
        QLabel* lblBName;
        QLabel* lblBAcc;
        QLabel* lblBBranch;
        QLabel* lblExchRef;
        QLabel* lblSP;  // the first leg's marker
        QLabel* lblValue;
        QLabel* lblStatus;
        QLabel* lblPrCode;
        QLabel* Label25;   // the second leg's marker
        QLabel* lblUnits;  // the second leg's amount
        QLabel* lblStatus1;
        QLabel* lblOrderID;  // the second leg's product code
        QLabel* lblSName;
    };
    const Labels& labels() const { return labels_; }
    grid::DataGrid* grdHist() const { return grdHist_; }
    grid::DataGrid* grdPayHist() const { return grdPayHist_; }
    // True while the header's first scheme row is collapsed away (an order with one scheme).
    bool schemeRowCollapsed() const { return collapsed_; }
    bool secondLegShown() const;

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    void ClearGrids();
    void CollapseSchemeRow(bool collapse);
    void FitHeight(bool withGrid);

    grid::DataGrid *grdHist_, *grdPayHist_;
    QWidget* schemeOutRow_[3] = {};
    QWidget* secondLeg_[7] = {};
    // The header, bank and order panels.
    QWidget* panels_[3] = {};
    QLabel *capSO_, *capSI_, *capValue_, *capUnits_;
    Labels labels_{};
    bool collapsed_ = false;
};
