#pragma once
// The window in which a dealer changes the bids of a booked IPO application or cancels some of
// them. The book fills the issue and the application's payment terms and asks FundBooks for the
// application; the bid and detail replies load it. Every bid value change recomputes the order
// value and the additional amount to pay; Submit checks and sends the modification or the
// cancellation. The caption says which. One instance, hidden instead of closed; GUI thread only.

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <array>
#include <cstdint>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "ipo/IpoLayout.h"
#include "shell/notification/Items.h"

class frmIPOOrderModify : public forms::VbForm {
    Q_OBJECT
public:
    static const QString kModifyCaption;
    static const QString kCancelCaption;

    frmIPOOrderModify();
    ~frmIPOOrderModify() override;

    void InitSubscribes();
    void KeepPanelsInside();
    void Clear();
    void ModifyCallResponseLeg(const notification::IpoBidLegItem& item);
    void ModifyCallResponseDetail(const notification::IpoDetailItem& item);
    void Command1_Click();
    void Command2_Click();
    // The issue at a 1-based position of the display list into the issue labels.
    void ShowIssue(int16_t position);
    // Left (sent, Cancel, Esc or its close box), the keyboard goes back to that control of the
    // book, the row the window was opened from.
    void ReturnKeyboardTo(QWidget* control) { returnTo_ = control; }

    // Set by the book before the window is shown.
    int16_t uniq = 0;
    QString OrderVal;
    QString Tax;
    QString NA;
    bool PartPayFlag = false;
    int32_t PartPayVal = 0;
    // The application is a retail one (the book row's bidder type).
    bool lblRtl = false;
    // Kept by the recomputation and the loaders.
    double DiffAmount = 0;
    double MaxBidQty = 0;
    double BookedValueTotal = 0;
    bool FullPaymentDue = false;
    bool Bid1Unchanged = false, Bid2Unchanged = false, Bid3Unchanged = false;
    bool OrderValueUnchanged = false;
    QString DPID;
    QString DPAccountNumber;

    // The window's controls, by design name; a bid's boxes count from 0 (edtBid[0] is the
    // design's edtBid1).
    struct Controls {
        ipo::layout::IssueBand issue;
        QLineEdit* Text1;  // the applicant's name
        QLineEdit* Text2;  // the second applicant's name
        QLineEdit* Text3;  // the third applicant's name
        QLineEdit* Text4;  // the address, three lines
        QLineEdit* Text5;
        QLineEdit* Text6;
        // Hidden: the applicants' PANs.
        QLineEdit* Text12;
        QLineEdit* Text13;
        QLineEdit* Text14;
        std::array<QLineEdit*, 3> edtBid;
        std::array<QLineEdit*, 3> edtPrice;
        std::array<QLineEdit*, 3> edtVal;
        // Each bid's status (the design's Text9, Text8, Text7).
        std::array<QLineEdit*, 3> status;
        // Each bid's cancel box, shown while cancelling (Check1, Check2, Check4).
        std::array<QCheckBox*, 3> cancel;
        // Hidden: each bid's value as booked, and discounted.
        std::array<QLineEdit*, 3> Modval;
        std::array<QLineEdit*, 3> edtDis;
        QLineEdit* Text11;  // the application number
        QLineEdit* Text10;  // the order value
        QLineEdit* edtAmt;  // the additional amount
        // Hidden: the order value as booked, the payment mode's code and the difference.
        QLineEdit* txtOrderVal;
        QLineEdit* lblPaymentmode;
        QLabel* lblDiffAmt;
        QFrame* Frame10;  // the payment
        QLabel* lblPayCaption;
        forms::VbComboBox* Combo4;
        QLineEdit* edtChNum;
        QDateEdit* DetDTChqDate;
        QCheckBox* Check3;  // an outstation cheque
        QLineEdit* edtBranch;
        QLineEdit* edtChAmt;
        QLineEdit* edtDrBank;
        QPushButton* Command1;  // Submit
        QPushButton* Command2;  // Cancel
    };
    const Controls& controls() const { return c_; }
    int32_t lastSendResult() const { return lastSend_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    void Build();
    void WireHandlers();
    void RefreshBidValues();
    void Recompute();
    void ShowHighestBidValue();
    bool BidsUnchanged();
    void ShowDifference(double d);
    void Discount(const QString& kind, double value, const double (&price)[3],
                  const double (&quantity)[3]);
    void edtAmt_Change();
    void Text10_Change();
    void lblDiffAmt_Change();
    bool Cancelling() const;
    bool Checks();
    bool FillRecord();

    // Hidden and emptied, the keyboard back where the window was opened from.
    void Leave();

    Controls c_{};
    int32_t lastSend_ = 0;
    QPointer<QWidget> returnTo_;
};
