#pragma once
// The IPO application's preview: the application as the dealer confirms it. Submit sends the
// IPO order record; Cancel or Escape gives Accept back. Modal; GUI thread only.

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include <array>

#include "core/forms/VbForm.h"

class frmIPOOrderPreview : public forms::VbForm {
    Q_OBJECT
public:
    frmIPOOrderPreview();
    // The one instance, loaded.
    static frmIPOOrderPreview& Loaded();

    // Placement and the cheque amount line for the entry window's payment mode.
    void Prepare(bool investmentAccount);
    void Command1_Click();  // Submit
    void cmdCancel_Click();
    // The bid 2 and 3 rows: captions, ":" labels and values.
    void ShowBidRows(bool visible);

    // The application's values, by design name.
    struct Bid {
        QLabel *quantity, *price, *value;
    };
    struct Values {
        QLabel* Label1;   // the applicant's name and PAN
        QLabel* Label2;   // the second applicant
        QLabel* Label3;   // the third applicant
        QLabel* Label4;   // the address
        QLabel* Label5;   // the payment mode
        QLabel* Label6;   // the bank drawn on
        QLabel* Label7;   // the branch
        QLabel* Label8;   // the cheque or draft number
        QLabel* Label9;   // its date
        QLabel* Label10;  // the amount
        // Label44, Label45, Label46; lblBid2, lblprice2, lblvalue2; lblbid3, lblprice3,
        // lblvalue3.
        std::array<Bid, 3> bids;
        QLabel* Label47;  // the order value
        QLabel* Label49;  // the cheque amount
    };
    const Values& values() const { return values_; }
    QPushButton* Command1() const { return Command1_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    int32_t lastSendResult() const { return lastSend_; }

protected:
    void Load() override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    // Hidden, Accept given back; `sent` when the application went to the server and its answer
    // is awaited.
    void Close(bool sent = false);
    // The rows between the heading and the buttons move onto a page that scrolls, so that on a
    // workspace too low for all of them they share its room and the buttons stay in sight.
    void BuildRowsScroll();
    // The rows at their whole height, or at what the workspace's room leaves them.
    void FitToRoom();

    QPushButton *Command1_, *cmdCancel_;
    QLabel* heading_ = nullptr;
    QList<QLabel*> bidRows_;
    bool bidRowsShown_ = true;
    QLabel *chequeCaption_, *chequeColon_;
    Values values_{};
    QScrollArea* rows_ = nullptr;
    int rowsWidth_ = 0;
    int buttonsGap_ = 0;
    int bottomMargin_ = 0;
    int32_t lastSend_ = 0;
};
