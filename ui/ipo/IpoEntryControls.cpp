/*
 * Creates the widgets of the IPO application window and places them at their design positions,
 * leaving signals and most list contents to others. The constructor makes the details panel and
 * issue band, then has one builder per panel fill in the members. Along the way the builders
 * record in captionRows_ which captions and boxes share a row, and EntryLayout later uses that to
 * fit them to their text. EntryChecks reads the same members when the application is accepted.
 */
#include "ipo/IpoEntryControls.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "books/InvestorIdBox.h"
#include "core/forms/VbControls.h"
#include "widgets/LookAheadList.h"

namespace ipo {

using namespace layout;

// The widgets are children of the window or of its panels, so Qt deletes them with the window; the
// members are plain pointers that must not be used after it. The details panel has to exist before
// BuildInvestorRow, which puts its controls on it, and that call must come before the buddy is set
// because it creates edtClientId.
EntryControls::EntryControls(QWidget& window) {
    frmDeatils = new QFrame(&window);
    frmDeatils->setObjectName(QStringLiteral("frmDeatils"));
    frmDeatils->setFrameShape(QFrame::Box);
    Put(frmDeatils, 0, 0, 15300, 1560);
    issue = NewIssueBand(&window);
    BuildInvestorRow();
    BuildApplication(window);
    BuildDepository(window);
    BuildOrder(window);
    BuildPayment(window);
    // A label with a buddy shows a doubled "&" as one; the name is kept doubled for its readers.
    issue.lblIssName->setBuddy(edtClientId);
    // Accept and Cancel are created last, so they follow the panels in Qt's default tab order.
    // They start just below the lower panels, which end at 3180 + 2540 = 5720; EntryLayout moves
    // them when the panels change size.
    cmdAccept = new QPushButton(QStringLiteral("Accept"), &window);
    cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    Put(cmdAccept, 12360, 5790, 1300, 375);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), &window);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    Put(cmdCancel, 13800, 5790, 1300, 375);
}

// An exact match with the list's text. False does not mean unregistered, since an empty choice
// also gives false; code that needs that case compares with kUnRegistered itself.
bool EntryControls::registered() const {
    return cmbClientType->Text() == entry::kRegistered;
}

// When this is true, EntryChecks::payment skips every cheque field.
bool EntryControls::investmentAccount() const {
    return cmbInvestment->Text() == entry::kInvestmentAccount;
}

void EntryControls::BuildInvestorRow() {
    QFrame* top = frmDeatils;
    QLabel* clientType = CaptionLabel(top, QStringLiteral("Client Type"), 120, 1170, 1000);
    cmbClientType = Combo(top, "cmbClientType", 1150, 1140, 1700);
    QLabel* clientId = CaptionLabel(top, QStringLiteral("Client ID"), 3050, 1170, 800);
    books::InvestorIdBoxOptions options;
    options.maxLength = 32767;
    options.listOverlapTwips = 50;
    edtClientId = new books::InvestorIdBox(top, options);
    edtClientId->setObjectName(QStringLiteral("edtClientId"));
    edtClientId->list().setObjectName(QStringLiteral("lstInvID"));
    Put(edtClientId, 3900, 1140, 1900, 315);
    QLabel* payment = CaptionLabel(top, QStringLiteral("Payment Mode"), 6000, 1170, 1400);
    cmbInvestment = Combo(top, "cmbInvestment", 7450, 1140, 1800, false);
    cmdGetDeatils = new QPushButton(QStringLiteral("Get Details"), top);
    cmdGetDeatils->setObjectName(QStringLiteral("cmdGetDeatils"));
    Put(cmdGetDeatils, 9500, 1110, 1500, 375);
    // Columns run from left to right, each listing its widgets from top to bottom; this row is one
    // widget high. EntryLayout::fit measures the room from the first widget of the first column,
    // so no row may be empty and its leftmost widget must come first.
    captionRows_.push_back({top,
                            {{clientType},
                             {cmbClientType},
                             {clientId},
                             {edtClientId},
                             {payment},
                             {cmbInvestment},
                             {cmdGetDeatils}}});
    lblClientID = new QLabel(top);
    lblClientID->setObjectName(QStringLiteral("lblClientID"));
    lblClientID->hide();
    // These four only hold data: they are never shown, so their position is arbitrary and they
    // stay out of captionRows_.
    cmbNSDL = Combo(top, "cmbNSDL", 0, 0, 100);
    cmbCDSL = Combo(top, "cmbCDSL", 0, 0, 100);
    cmbNSDLDPName = Combo(top, "cmbNSDLDPName", 0, 0, 100);
    cmbCDSLDPName = Combo(top, "cmbCDSLDPName", 0, 0, 100);
    for (QWidget* w : {cmbNSDL, cmbCDSL, cmbNSDLDPName, cmbCDSLDPName}) {
        w->hide();
    }
    // Set at the end because the pointer is handed over as it stands now; before cmbInvestment was
    // created it would be null.
    edtClientId->setFocusTarget(cmbInvestment);
}

void EntryControls::BuildApplication(QWidget& window) {
    // The left-hand panels run from 0 to 7620 and the right-hand ones from 7680 to 15300, the
    // right edge of the details panel. A change to one width has to be matched in the others.
    Frame3 = Area(&window, "Frame3", QStringLiteral("Application Details"), 0, 1620, 7620, 1530);
    QFrame* f = Frame3;
    QLabel* number = CaptionLabel(f, QStringLiteral("Application Number"), 120, 400, 1800);
    edtAppNum = Edit(f, "edtAppNum", 1950, 370, 1700, 9);
    QLabel* contact = CaptionLabel(f, QStringLiteral("Contact No"), 3800, 400, 1300);
    edtContactNo = Edit(f, "edtContactNo", 5250, 370, 2200, 14);
    QLabel* name = CaptionLabel(f, QStringLiteral("Applicant Name"), 120, 780, 1800);
    edtAppName = Edit(f, "edtAppName", 1950, 750, 1700, 25);
    QLabel* tax = CaptionLabel(f, QStringLiteral("Tax Status "), 3800, 780, 1300);
    cmbStatus = Combo(f, "cmbStatus", 5250, 750, 2200);
    QLabel* pan = CaptionLabel(f, QStringLiteral("PAN Number"), 120, 1160, 1800);
    edtPAN1 = Edit(f, "edtPAN1", 1950, 1130, 1700, 10);
    // The anchor makes the label clickable: QLabel emits linkActivated for it, and the handler is
    // connected elsewhere.
    Label5 = new QLabel(QStringLiteral("<a href='#'>Applicant Details</a>"), f);
    Label5->setObjectName(QStringLiteral("Label5"));
    Put(Label5, 3800, 1160, 2000, 255);
    // Three lines are fitted together, so captions and boxes stay aligned down the panel. The link
    // stands in the third column under the captions, as it has no box of its own.
    captionRows_.push_back({f,
                            {{number, name, pan},
                             {edtAppNum, edtAppName, edtPAN1},
                             {contact, tax, Label5},
                             {edtContactNo, cmbStatus}}});
    // Never placed or listed in a row, as it stays hidden here.
    chkInvestment = new forms::VbCheckBox(f);
    chkInvestment->setObjectName(QStringLiteral("chkInvestment"));
    chkInvestment->hide();
}

void EntryControls::BuildDepository(QWidget& window) {
    Frame8 = Area(&window, "Frame8", QStringLiteral("Bidders Depository Account Details"), 7680,
                  1620, 7620, 1530);
    // EntryLayout recognises this panel's rows by comparing the recorded parent with Frame8, so
    // the row below must name this frame as its parent.
    QFrame* f = Frame8;
    QLabel* participant = CaptionLabel(f, QStringLiteral("Participant DP Name"), 120, 400, 2000);
    cmbDepDet = Combo(f, "cmbDepDet", 2150, 370, 1050);
    Label9 = CaptionLabel(f, QStringLiteral("DP ID - Account"), 3300, 400, 1500, "Label9");
    Combo2 = Combo(f, "Combo2", 4800, 370, 2750, false);
    QLabel* name = CaptionLabel(f, QStringLiteral("DP Name"), 120, 780, 2000);
    edtDepName = Edit(f, "edtDepName", 2150, 750, 5400);
    QLabel* id = CaptionLabel(f, QStringLiteral("DP ID"), 120, 1160, 2000);
    edtDPID = Edit(f, "edtDPID", 2150, 1130, 1050, 8);
    QLabel* account = CaptionLabel(f, QStringLiteral("DP A/C No."), 3300, 1160, 1500);
    edtDPAcc = Edit(f, "edtDPAcc", 4800, 1130, 2750, 16);
    // The DP name box spans the row; it is set from its neighbours once they are fitted.
    captionRows_.push_back(
        {f,
         {{participant, name, id}, {cmbDepDet, edtDPID}, {Label9, account}, {Combo2, edtDPAcc}}});
    // The search button and Combo1 are created hidden and take no part in the row fitting.
    cmdSearch = new QPushButton(QStringLiteral("Search"), f);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->hide();
    Combo1 = Combo(f, "Combo1", 0, 0, 100);
    Combo1->hide();
}

// The index counts from 0 but names and captions count from 1: bid 0 gives edtBid1, edtPrice1 and
// the caption "Qty 1". Each call fills one element of the four arrays, so it must run once for
// each of 0, 1 and 2, or a null pointer is left for EntryChecks to use.
void EntryControls::BuildBidRow(QWidget* parent, size_t bid, int top) {
    const QByteArray n = QByteArray::number(static_cast<int>(bid + 1));
    QLabel* qty = CaptionLabel(parent, QStringLiteral("Qty %1").arg(bid + 1), 120, top + 30, 700);
    edtBid[bid] = Edit(parent, ("edtBid" + n).constData(), 850, top, 1500, 8);
    QLabel* price =
        CaptionLabel(parent, QStringLiteral("Price %1").arg(bid + 1), 2550, top + 30, 800);
    edtPrice[bid] = Edit(parent, ("edtPrice" + n).constData(), 3350, top, 1300, 5);
    QLabel* caption = CaptionLabel(parent, QStringLiteral("Value"), 4850, top + 30, 600);
    edtVal[bid] = Edit(parent, ("edtVal" + n).constData(), 5500, top, 1900);
    // The value is shown but cannot be typed or focused.
    edtVal[bid]->setEnabled(false);
    edtDis[bid] = Edit(parent, ("edtDis" + n).constData(), 0, 0, 100);
    edtDis[bid]->hide();
    // Each bid is a row of its own, because bid 1 and the other two have different parents and a
    // row is fitted to the width of its parent.
    captionRows_.push_back(
        {parent, {{qty}, {edtBid[bid]}, {price}, {edtPrice[bid]}, {caption}, {edtVal[bid]}}});
}

void EntryControls::BuildOrder(QWidget& window) {
    Frame2 = Area(&window, "Frame2", QStringLiteral("Order Details"), 0, 3180, 7620, 2540);
    ChkCuttOff = new forms::VbCheckBox(QStringLiteral("Cut-Off Price"), Frame2);
    ChkCuttOff->setObjectName(QStringLiteral("ChkCuttOff"));
    Put(ChkCuttOff, 120, 330, 1800, 285);
    BuildBidRow(Frame2, 0, 680);
    // Bids 2 and 3 share a frame, so hiding or disabling fraBid takes both along. It starts at
    // 1040 and its rows at 20 and 400, which puts them at 1060 and 1440 on the panel, in step with
    // bid 1 at 680. Its left edge is 0, so the columns line up as well.
    fraBid = new QFrame(Frame2);
    fraBid->setObjectName(QStringLiteral("fraBid"));
    Put(fraBid, 0, 1040, 7580, 760);
    BuildBidRow(fraBid, 1, 20);
    BuildBidRow(fraBid, 2, 400);
    cmdClear = new QPushButton(QStringLiteral("Clear Bids"), Frame2);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    Put(cmdClear, 120, 1950, 1300, 375);
    QLabel* amount = CaptionLabel(Frame2, QStringLiteral("Order Value"), 4400, 1990, 1050);
    // Lines up with the value column of the bids above. EntryChecks reads this box for both the
    // zero-amount test and the PAN threshold.
    edtAmt = Edit(Frame2, "edtAmt", 5500, 1950, 1900);
    captionRows_.push_back({Frame2, {{cmdClear}, {amount}, {edtAmt}}});
    cmdBids = new QPushButton(QStringLiteral("Compute Bids"), Frame2);
    cmdBids->setObjectName(QStringLiteral("cmdBids"));
    cmdBids->hide();
}

void EntryControls::BuildPayment(QWidget& window) {
    Frame10 = Area(&window, "Frame10", QStringLiteral("Payment Details"), 7680, 3180, 7620, 2540);
    QLabel* kind = CaptionLabel(Frame10, QStringLiteral("Cheque/DD"), 120, 400, 2450);
    Combo4 = Combo(Frame10, "Combo4", 2850, 370, 1300);
    Combo4->AddItem(QStringLiteral("Cheque"));  // a fixed list of the layout
    Combo4->AddItem(QStringLiteral("DD"));
    QLabel* number = CaptionLabel(Frame10, QStringLiteral("Cheque/DD No"), 4250, 400, 1350);
    edtChNum = Edit(Frame10, "edtChNum", 5700, 370, 1850);
    // The captions end short of the boxes beside them; the row fit widens them to their text.
    QLabel* date =
        CaptionLabel(Frame10, QStringLiteral("Cheque/DD Date (MM/DD/YYYY)"), 120, 780, 2450);
    // A date edit always holds a valid date, which is why EntryChecks::payment tests only its
    // range and never whether it is empty.
    DetDTChqDate = new QDateEdit(Frame10);
    DetDTChqDate->setObjectName(QStringLiteral("DetDTChqDate"));
    // Upper-case MM is the month in Qt formats; lower-case mm would be minutes.
    DetDTChqDate->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    DetDTChqDate->setCalendarPopup(true);
    Put(DetDTChqDate, 2850, 750, 1300, 315);
    QLabel* bank = CaptionLabel(Frame10, QStringLiteral("Drawn on Bank"), 4250, 780, 1350);
    edtDrBank = Edit(Frame10, "edtDrBank", 5700, 750, 1850, 20);
    QLabel* branch = CaptionLabel(Frame10, QStringLiteral("Bank Branch Name"), 120, 1160, 2450);
    edtBranch = Edit(Frame10, "edtBranch", 2850, 1130, 1300, 20);
    QLabel* amount = CaptionLabel(Frame10, QStringLiteral("Cheque/DD Amt"), 4250, 1160, 1350);
    edtChAmt = Edit(Frame10, "edtChAmt", 5700, 1130, 1850, 20);
    captionRows_.push_back({Frame10,
                            {{kind, date, branch},
                             {Combo4, DetDTChqDate, edtBranch},
                             {number, bank, amount},
                             {edtChNum, edtDrBank, edtChAmt}}});
    ChkPPayment = new forms::VbCheckBox(QStringLiteral("Part Payment"), Frame10);
    ChkPPayment->setObjectName(QStringLiteral("ChkPPayment"));
    // Starts disabled; nothing in this class enables it.
    ChkPPayment->setEnabled(false);
    Put(ChkPPayment, 120, 1550, 1600, 285);
    Label11 =
        CaptionLabel(Frame10, QStringLiteral("PartPayment Value"), 1850, 1570, 1500, "Label11");
    lblPartPaymentVal = Value(Frame10, "lblPartPaymentVal", 3400, 1540, 1000);
    // Hidden from the start but still listed in the row below, so the caption and its value belong
    // to the fitted row if they are shown later.
    Label11->hide();
    lblPartPaymentVal->hide();
    // The last control built on the payment panel. EntryLayout::BuildRowsScroll chains the tab
    // order from Check3 to Accept, so a control added after it needs that chain changed too.
    Check3 = new forms::VbCheckBox(QStringLiteral("Outstation cheque"), Frame10);
    Check3->setObjectName(QStringLiteral("Check3"));
    Put(Check3, 4950, 1550, 2000, 285);
    captionRows_.push_back({Frame10, {{ChkPPayment}, {Label11}, {lblPartPaymentVal}, {Check3}}});
}

}  // namespace ipo
