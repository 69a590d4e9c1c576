#pragma once
// What FundBooks reports about one IPO application: the applicant, the payment and the bids
// (frmIPOOrderDetail), and the history of one bid (frmIPOBidHistory). Both only append what the
// replies bring; GUI thread only.

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"
#include "widgets/grid/DataGrid.h"

namespace ipo {
// The keyboard back in that control of the window a pop-up was opened from, with its window in
// front; nothing when the control or its window has gone.
void GiveKeyboardBack(QWidget* control);
}  // namespace ipo

class frmIPOOrderDetail : public forms::VbForm {
    Q_OBJECT
public:
    frmIPOOrderDetail();
    ~frmIPOOrderDetail() override;

    // The application of a book row: its issue's position (0 none) and the header labels;
    // the grids emptied.
    void PrepareFor(int16_t issuePosition, const QString& issueName, const QString& orderId,
                    const QString& bidderType, const QString& appNo, const QString& paymentMode);
    // Closed, the keyboard goes back to that control of the opener (the book's row).
    void ReturnKeyboardTo(QWidget* control) { returnTo_ = control; }
    // In front with the keyboard: the bid grid takes the focus unless a control of the window
    // has it already.
    void TakeKeyboard();
    void CallResponseDetail(const notification::IpoDetailItem& item);
    void CallResponseLeg(const notification::IpoBidLegItem& item);
    void CallResponse(const notification::ChequeItem& item);
    void RandomAddRowsToGrid(const notification::OnlineBankItem& item);
    void grdBid_OnClick();

    int16_t uniq = 0;
    // The application's values and boxes, by design name.
    struct Fields {
        QLabel* lblSName;  // the issue
        QLabel* lblSPlan;  // the bidder type
        QLabel* lblOrderID;
        QLabel* lblPayment;
        QLabel* Label20;     // the application number
        QLabel* Label23;     // the DP id
        QLabel* Label17;     // the DP account
        QLabel* Label14;     // the cut-off flag
        QLabel* lblBBranch;  // the order value
        QLineEdit* Text1;    // the applicant's name
        QLineEdit* Text2;    // the second applicant's name
        QLineEdit* Text3;    // the third applicant's name
        QLineEdit* Text4;    // the address, three lines
        QLineEdit* Text5;
        QLineEdit* Text6;
    };
    const Fields& fields() const { return f_; }
    grid::DataGrid* grdHist() const { return grdHist_; }
    grid::DataGrid* grdBid() const { return grdBid_; }
    grid::DataGrid* grdPayHist() const { return grdPayHist_; }
    void setPointer(const QPoint& p) { pointer_ = p; }
    int32_t lastSendResult() const { return lastSend_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    // Closed, it gives the keyboard back to the window it was opened from.
    void Close();

    grid::DataGrid *grdHist_, *grdBid_, *grdPayHist_;
    QPushButton* cmdClose_;
    Fields f_{};
    QString opener_;
    QPointer<QWidget> returnTo_;
    QPoint pointer_{-1, -1};
    int32_t lastSend_ = 0;
};

class frmIPOBidHistory : public forms::VbForm {
    Q_OBJECT
public:
    frmIPOBidHistory();
    ~frmIPOBidHistory() override;

    void CallResponse(const notification::IpoBidHistoryItem& item);
    void Empty();
    grid::DataGrid* grdHist() const { return grdHist_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;

private:
    grid::DataGrid* grdHist_;
};
