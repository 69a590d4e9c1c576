#pragma once
// One holding of one investor in detail: the summary of the scheme in one folio and its
// subscriptions, redemptions and dividends over a date range, asked of FundBooks by the
// holding book's double click and again by Query. The answers come as transaction rows and one
// summary per block; no query end comes, so the window has no busy state. Esc or a close
// unloads it. GUI thread only.

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include <cstdint>

#include "books/BookShared.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace funds {

// The grid values of one transaction row (nav in currency units).
books::RowValues HoldingTxnValues(const notification::HoldingTxnItem& row, double nav);
// The text of a mode-of-holding code; empty for a code outside 0 to 3.
QString ModeOfHoldingText(int32_t code);

}  // namespace funds

class frmMFHoldDetails : public forms::VbForm {
    Q_OBJECT
    Q_PROPERTY(double CNV MEMBER CNV)
    Q_PROPERTY(double NAV MEMBER NAV)
public:
    frmMFHoldDetails();

    double CNV = 0;
    double NAV = 0;

    void CallResponse(const notification::HoldingDetailItem& item);
    void CallResponseDet(const notification::HoldingTxnItem& item);
    void cmdQuery_Click();
    // The detail query for the holding of the holding book's context, sent as `sender`.
    void AskDetail(int32_t fromDate, int32_t toDate, int32_t sender);
    void ClearRows();

    grid::DataGrid* grdThis() const { return grid_; }
    QDateEdit* DTPicker1() const { return DTPicker1_; }
    QDateEdit* DTPicker2() const { return DTPicker2_; }
    QPushButton* cmdQuery() const { return cmdQuery_; }
    // The holding's figures, by design name.
    struct Labels {
        QLabel* lblSName;
        QLabel* lblFNum;
        QLabel* lblAppName;
        QLabel* lblMHold;
        QLabel* lblPAN;
        QLabel* lblUHeld;
        QLabel* lblCNAV;
        QLabel* lblVHold;
        QLabel* lblROI;
        QLabel* lblAnnROI;
        QLabel* lblUSub;
        QLabel* lblUReed;
        QLabel* lblDivRec;
    };
    const Labels& labels() const { return labels_; }
    int32_t lastSendResult() const { return lastSend_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    grid::DataGrid* grid_;
    QDateEdit *DTPicker1_, *DTPicker2_;
    QPushButton* cmdQuery_;
    Labels labels_{};
    int32_t lastSend_ = 0;
};
