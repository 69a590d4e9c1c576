#pragma once
// The IPO application window: one application for one issue. Get Details asks FundOrders about
// the investor and the issue; the replies fill the applicant and his depository accounts and
// expand the window. The bids keep their values, the order value, the cheque amount and the
// part-payment offer up to date; Accept checks the application, fills the IPO order record and
// shows the preview, whose Submit sends it. One instance, hidden instead of closed; GUI thread
// only.

#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <cstdint>
#include <utility>
#include <vector>

#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "shell/notification/Items.h"

namespace books {
class InvestorIdBox;
}

class frmIPOOrderEntry : public forms::VbForm {
    Q_OBJECT
public:
    static constexpr int kCollapsed = 2025;
    static constexpr int kExpanded = 6735;

    frmIPOOrderEntry();
    ~frmIPOOrderEntry() override;

    // Opening for the issue at a 1-based position of the display list: the issue the application
    // carries (its name, its excluded categories), its labels (the watch writes the discount
    // formatted, the depth window as the issue file has it), the cut-off box for book building;
    // then shown in front with the focus in the id box. Fields typed for another issue stay.
    void OpenForIssue(int position, bool formattedDiscount);

    void PopulateCombos();
    void Clear();
    void ClearData();
    void ClearPaymentDetails();
    void CallResponse(const notification::IpoStatusItem& item);
    void CallResponseINV(const notification::InvestorDetailItem& item);
    void CallResponseDP(const notification::DpItem& item);
    // The answer to a new application: a refusal gives Accept back with its code.
    void ApplicationResponse(const notification::IpoStatusItem& item);
    // The message centre logged an "IPO Order Entry Response" with this code.
    void EntryResponse(int32_t code);

    void cmdGetDeatils_Click();
    void cmdAccept_Click();
    void cmdClear_Click();
    void cmdCancel_Click();
    void Label5_Click();
    // The checks of Accept in their order; false after the first that failed (its message
    // shown, the focus moved).
    bool CheckApplication();
    // Fills the IPO order record; false when a question or message of the fill ended the click.
    bool FillOrder();
    void FillPreview();
    // The value recomputation run by every change of the three value boxes.
    void RecomputeValues();

    void SetWindowHeight(int twips);

    // Figures the window remembers across applications.
    double OrderValue = 0;
    double MaxBidQty = 0;
    QString FullChequeAmt;
    QString mPartPayAmount;
    int16_t BidLotStep = 0;
    bool InvestorPicked = false;
    // The result of the last send of a query.
    int32_t lastSendResult() const { return lastSend_; }

    books::InvestorIdBox* edtClientId() const { return edtClientId_; }
    QLineEdit* edit(const char* name) const;
    QLabel* label(const char* name) const;
    forms::VbComboBox* cmbClientType() const { return cmbClientType_; }
    forms::VbComboBox* cmbInvestment() const { return cmbInvestment_; }
    forms::VbComboBox* cmbStatus() const { return cmbStatus_; }
    forms::VbComboBox* cmbDepDet() const { return cmbDepDet_; }
    forms::VbComboBox* Combo2() const { return Combo2_; }
    forms::VbComboBox* Combo4() const { return Combo4_; }
    forms::VbComboBox* cmbNSDL() const { return cmbNSDL_; }
    forms::VbComboBox* cmbCDSL() const { return cmbCDSL_; }
    forms::VbComboBox* cmbNSDLDPName() const { return cmbNSDLDPName_; }
    forms::VbComboBox* cmbCDSLDPName() const { return cmbCDSLDPName_; }
    forms::VbCheckBox* ChkCuttOff() const { return ChkCuttOff_; }
    forms::VbCheckBox* ChkPPayment() const { return ChkPPayment_; }
    forms::VbCheckBox* Check3() const { return Check3_; }
    QDateEdit* DetDTChqDate() const { return DetDTChqDate_; }
    QFrame* fraBid() const { return fraBid_; }
    QFrame* Frame10() const { return Frame10_; }
    QPushButton* cmdGetDeatils() const { return cmdGetDeatils_; }
    QPushButton* cmdAccept() const { return cmdAccept_; }
    QPushButton* cmdClear() const { return cmdClear_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }

protected:
    void Load() override;
    void resizeEvent(QResizeEvent* event) override;
    void KeyPress(int16_t& keyAscii) override;
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override;

private:
    // Room the right-hand panels get while their rows are fitted, and their margin right of
    // the rows, in twips as laid out.
    static constexpr int kRightRoomTwips = 1500;
    static constexpr int kRightMarginTwips = 70;
    // After the rows are fitted: the right-hand panels as wide as their rows need (at least
    // `halfWidth`), the panels across the window and Accept and Cancel with them.
    void WidenRightPanels(int halfWidth);
    void KeepPanelsInside();
    // The four panels between the investor row and Accept scroll inside `rows_` when the window
    // is lower than they are; Accept and Cancel stay under them, in sight.
    void BuildRowsScroll();
    void FitRows();
    int RowsLeastPx() const;
    // The right-hand panels and the boxes along their right edge give the scroll bar its room
    // (a negative width gives it back).
    void NarrowRightPanels(int width);
    void InitSubscribes();
    void BuildIssueBand();
    void BuildInvestorRow(QFrame* top);
    void BuildApplication();
    void BuildDepository();
    void BuildOrder();
    void BuildPayment();
    void WireHandlers();
    void cmbClientType_Click();
    void cmbInvestment_Click();
    void cmbDepDet_Click();
    void Combo2_Click();
    void ChkCuttOff_Click();
    void ChkPPayment_Click();
    void edtBid1_Change();
    void edtPrice1_Change();
    void BidChange(int bid);
    void edtAmt_Change();
    void QuantityArrow(QLineEdit* box, int16_t& keyCode);
    void SetChequeAmount();
    bool Fail(QWidget* focus, const QString& text, bool onlyIfEnabled = true);
    bool Ask(const QString& question);
    void FillStatus(const QStringList& codes);
    bool Registered() const;
    bool InvestmentAccount() const;

    books::InvestorIdBox* edtClientId_;
    forms::VbComboBox *cmbClientType_, *cmbInvestment_, *cmbStatus_, *cmbDepDet_, *Combo2_,
        *Combo4_, *cmbNSDL_, *cmbCDSL_, *cmbNSDLDPName_, *cmbCDSLDPName_, *Combo1_;
    forms::VbCheckBox *ChkCuttOff_, *ChkPPayment_, *Check3_, *chkInvestment_;
    QDateEdit* DetDTChqDate_;
    QFrame *fraBid_, *Frame10_, *Frame2_;
    QLabel *lblClientID_, *Label5_, *Label9_, *Label11_, *lblPartPaymentVal_;
    // Rows whose captions are widened to their text after the scaling, with their panels.
    std::vector<std::pair<QWidget*, std::vector<std::vector<QWidget*>>>> captionRows_;
    QPushButton *cmdGetDeatils_, *cmdAccept_, *cmdCancel_, *cmdClear_, *cmdBids_, *cmdSearch_;
    QScrollArea* rows_ = nullptr;
    // Accept's distance below the panels and the window's margin below Accept, as laid out.
    int commandsGap_ = 0;
    int bottomMargin_ = 0;
    int barWidth_ = 0;  // what the right-hand panels gave up for the scroll bar
    bool expanded_ = false;
    int32_t lastSend_ = 0;
    bool refusedShown_ = false;
    // The refusal code of the last application's own answer, until the message centre's line
    // of the same answer has been seen.
    int32_t lastRefusal_ = 0;
};
