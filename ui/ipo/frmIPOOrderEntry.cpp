/*
 * Takes one IPO application from the chosen issue to a filled order shown in the preview. Opening
 * puts the issue into the shared ipo::Entry() context; Get Details sends the enquiries, and the
 * replies come back later through the routes registered here, filling, locking, expanding or
 * collapsing the window. What a reply may do hangs on state outside the window: the depository
 * flags in ipo::Entry() and the message centre's error code and pending flag. Accept raises that
 * pending flag, and the answers to the application lower it again. Checks, figures and the order
 * record are left to the helper objects the window owns.
 */
#include "ipo/frmIPOOrderEntry.h"

#include <QDate>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlEnum.h"
#include "core/vb/modStrings.h"
#include "funds/ScreenFit.h"
#include "ipo/IpoEntryChecks.h"
#include "ipo/IpoEntryControls.h"
#include "ipo/IpoEntryOrder.h"
#include "ipo/IpoEntryState.h"
#include "ipo/IpoEntryValues.h"
#include "ipo/IpoHandOver.h"
#include "ipo/frmIPODetails.h"
#include "ipo/frmIPOOrderPreview.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/funds.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/IpoRows.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace {

namespace entry = ipo::entry;
namespace s = ipo::slot;
namespace rec = pelk::records;

// One name for the registration, the form's constructor and ShowAndRaise; the three have to agree
// for the window to be found.
const QString kForm = QStringLiteral("frmIPOOrderEntry");
constexpr int16_t kEscape = 27;

using notification::IpoRowRoad;
using notification::IpoRows;

// The investor's details pop-up, asked for at each use rather than held as a pointer by this
// window.
frmIPODetails& Details() {
    return frmIPODetails::Loaded();
}

}  // namespace

namespace pelkui_ipo {

// Ties each kind of reply to the method that takes it. The two status rows carry the same item
// type but go to different methods: entryStatusRow answers the Get Details enquiry, applicationRow
// a submitted application.
void RegisterFrmIPOOrderEntry() {
    modules::RegisterWindow<frmIPOOrderEntry>(kForm)
        .row(IpoRows(), &IpoRowRoad::entryStatusRow, &frmIPOOrderEntry::CallResponse)
        .row(IpoRows(), &IpoRowRoad::investorRow, &frmIPOOrderEntry::CallResponseINV)
        .row(notification::rows::UIIPODTLRP(), &frmIPOOrderEntry::CallResponseDP)
        .row(IpoRows(), &IpoRowRoad::applicationRow, &frmIPOOrderEntry::ApplicationResponse)
        .row(IpoRows(), &IpoRowRoad::entryAnswered, &frmIPOOrderEntry::EntryResponse);
}

}  // namespace pelkui_ipo

// Members are built in the order the class declares them, whatever the order written here.
// controls_ has to stay declared ahead of the rest, and values_ ahead of order_, because the later
// ones are handed the earlier objects.
frmIPOOrderEntry::frmIPOOrderEntry()
    : forms::VbForm(kForm),
      controls_(std::make_unique<const ipo::EntryControls>(*this)),
      values_(std::make_unique<ipo::EntryValues>(*controls_)),
      checks_(std::make_unique<const ipo::EntryChecks>(*controls_)),
      order_(std::make_unique<const ipo::EntryOrder>(*controls_, *values_)),
      layout_(*this, *controls_) {
    setMdiChild(true);
    setKeyPreview(true);
    setCaption(QStringLiteral("IPO Order Entry"));
    // A first size, converted from twips to pixels; Load then brings the height down to
    // kCollapsed.
    resize(forms::Twips::toPx(15300), forms::Twips::toPx(kExpanded - 400));
    WireHandlers();
    InitSubscribes();
}

// Defaulted here and not in the header, where the helper classes are merely declared: unique_ptr
// needs their full definitions to delete them.
frmIPOOrderEntry::~frmIPOOrderEntry() = default;

void frmIPOOrderEntry::SetWindowHeight(int twips) {
    layout_.setHeight(twips);
}

void frmIPOOrderEntry::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    layout_.fitRows();
}

// The collapsed height is set before the window is scaled to the screen, and the layout is fitted
// last so that it works from the final size.
void frmIPOOrderEntry::Load() {
    PopulateCombos();
    Move(0, 0, Width(), kCollapsed);
    funds::ScaleToScreen(*this);
    layout_.fit();
}

// Handlers capture plain pointers to objects the window owns. That holds because controls_ and
// values_ are const unique_ptrs: they keep pointing at the same objects for the window's whole
// life.
void frmIPOOrderEntry::WireHandlers() {
    const ipo::EntryControls& c = *controls_;
    ipo::EntryValues* values = values_.get();
    c.cmbClientType->onClick([this] { cmbClientType_Click(); });
    c.cmbInvestment->onClick([this] { cmbInvestment_Click(); });
    c.cmbDepDet->onClick([this] { cmbDepDet_Click(); });
    c.Combo2->onClick([this] { Combo2_Click(); });
    c.ChkCuttOff->onClick([values] { values->cutOffTicked(); });
    c.ChkPPayment->onClick([values] { values->partPaymentTicked(); });
    // A typed character never reaches this list: it is dropped and the focus moves on to the Get
    // Details button.
    onKeyPress(c.cmbInvestment, [details = c.cmdGetDeatils](int16_t& key) {
        key = 0;
        details->setFocus();
    });
    // For a registered client the account has to come from the list, so typed characters are
    // dropped; for others the key passes through. The client type is read at each key, not when
    // the handler is wired.
    onKeyPress(c.Combo2, [controls = controls_.get()](int16_t& key) {
        if (controls->registered()) {
            key = 0;
        }
    });
    connect(c.edtBid[0], &QLineEdit::textChanged, this,
            [values] { values->firstQuantityChanged(); });
    connect(c.edtPrice[0], &QLineEdit::textChanged, this,
            [values] { values->firstPriceChanged(); });
    // Bids count from 1 and the arrays from 0, so bid 2 is edtBid[1] and edtPrice[1]. Quantity and
    // price of these two share one handler, while the first bid has a separate one for each.
    for (int bid : {2, 3}) {
        const auto at = static_cast<size_t>(bid - 1);
        for (QLineEdit* box : {c.edtBid[at], c.edtPrice[at]}) {
            connect(box, &QLineEdit::textChanged, this, [values, bid] { values->bidChanged(bid); });
        }
    }
    for (QLineEdit* box : c.edtVal) {
        // The guard's name is built from the box that changed, so that one handler can serve all
        // the value boxes and an error still tells which one it came from.
        connect(box, &QLineEdit::textChanged, this, [values, box] {
            err::Guard(
                QStringLiteral("frmIPOOrderEntry.") + box->objectName() + QStringLiteral("_Change"),
                [values] { values->recompute(); });
        });
    }
    connect(c.edtAmt, &QLineEdit::textChanged, this, [values] { values->amountChanged(); });
    for (QLineEdit* e : c.edtBid) {
        onKeyDown(e, [values, e](int16_t& code, int16_t) { values->quantityArrow(e, code); });
    }
    WireKeyFilters();
    // Puts the cursor after the text without selecting it, so that typing continues behind the
    // "IN" prefix instead of replacing it.
    onGotFocus(c.edtDPID, [box = c.edtDPID] { box->end(false); });
    connect(c.cmdGetDeatils, &QPushButton::clicked, this, [this] { cmdGetDeatils_Click(); });
    connect(c.cmdAccept, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    connect(c.cmdClear, &QPushButton::clicked, this, [values] { values->clearBids(); });
    connect(c.cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(c.Label5, &QLabel::linkActivated, this, [this] { Label5_Click(); });
}

// The key filters: upper-casing, the filter and its length.
void frmIPOOrderEntry::WireKeyFilters() {
    const ipo::EntryControls& c = *controls_;
    // One row per box. A filter gets the key by reference and refuses it by setting it to 0; the
    // text it is given is what the box holds before the key is added.
    struct Filter {
        QLineEdit* box;
        bool upper;
        std::function<void(int16_t&, const QString&)> filter;
    };
    using funds::frmMFTxns;
    const auto number = [](int length) {
        return [length](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, length); };
    };
    // The list is captured, not its present text, because the rule for the DP ID and the account
    // depends on the depository chosen at the moment of typing.
    const forms::VbComboBox* depository = c.cmbDepDet;
    const Filter filters[] = {
        {c.edtAppNum, true,
         [](int16_t& k, const QString& t) { frmMFTxns::ValidateAlphaNo(k, t, 10); }},
        {c.edtContactNo, false, number(15)},
        {c.edtAppName, true,
         [](int16_t& k, const QString& t) { frmMFTxns::ValidateName(k, t, 20); }},
        {c.edtPAN1, true,
         [](int16_t& k, const QString& t) { frmMFTxns::ValidateAlphaNo(k, t, 11); }},
        {c.edtDepName, true,
         [](int16_t& k, const QString& t) { frmMFTxns::ValidateName(k, t, 20); }},
        {c.edtDPID, false,
         [depository](int16_t& k, const QString& t) {
             // With CDSL the DP ID box takes no typing at all, since the whole 16-digit number
             // goes into the account box. With NSDL the same particulars are split into an
             // eight-character DP ID and an eight-digit account. With neither chosen the key is
             // left alone.
             if (depository->Text() == entry::kCDSL) {
                 k = 0;
             } else if (depository->Text() == entry::kNSDL) {
                 frmMFTxns::ValidateAlphaNo(k, t, 8);
             }
         }},
        {c.edtDPAcc, false,
         [depository](int16_t& k, const QString& t) {
             if (depository->Text() == entry::kCDSL) {
                 ipo::ValidateNumber(k, t, 16);
             } else if (depository->Text() == entry::kNSDL) {
                 ipo::ValidateNumber(k, t, 8);
             }
         }},
        {c.edtBid[0], false, number(10)},
        {c.edtBid[1], false, number(10)},
        {c.edtBid[2], false, number(10)},
        {c.edtPrice[0], false, number(10)},
        {c.edtPrice[1], false, number(10)},
        {c.edtPrice[2], false, number(10)},
        {c.edtAmt, false, number(10)},
        {c.edtChNum, false, number(10)},
        {c.edtChAmt, false, number(21)},
        {c.edtDrBank, true,
         [](int16_t& k, const QString& t) { frmMFTxns::ValidateName(k, t, 21); }},
        {c.edtBranch, true,
         [](int16_t& k, const QString& t) { ipo::ValidateBranchName(k, t, 21); }},
    };
    for (const Filter& f : filters) {
        QLineEdit* e = f.box;
        // The box, the flag and the filter are copied into the handler: the table is a local array
        // and is gone when this method returns.
        onKeyPress(e, [e, upper = f.upper, filter = f.filter](int16_t& key) {
            // Upper-casing comes before the filter, so the filter judges the letter that will be
            // entered: 'b' is 98, and 98 - 97 + 65 gives 66, 'B'. Letters outside a to z are
            // passed on as typed.
            if (upper && key >= 'a' && key <= 'z') {
                key = static_cast<int16_t>(key - 'a' + 'A');
            }
            filter(key, e->text());
        });
    }
}

// Runs from the constructor, so the topics are asked for before the window is first loaded or
// shown. With a client handle of 0 nothing is subscribed.
void frmIPOOrderEntry::InitSubscribes() {
    err::Guard(QStringLiteral("frmIPOOrderEntry.InitSubscribes"), [&] {
        const int32_t client = mdlMainGenericCode::ClientHandle();
        if (client == 0) {
            return;
        }
        notification::MainSubscriptions::SubscribeAll(
            client, QStringList{topics::UIRESPCODE, topics::UIIPODTYRP} +
                        modules::RowTopics<frmIPOOrderEntry>());
    });
}

// Sets the starting choices: a registered client paying by cheque or draft, dated today. Combo4 is
// merely put on its first entry; its entries are not added here.
void frmIPOOrderEntry::PopulateCombos() {
    const ipo::EntryControls& c = *controls_;
    c.cmbClientType->Clear();
    c.cmbClientType->AddItem(entry::kRegistered);
    c.cmbClientType->AddItem(entry::kUnRegistered);
    c.cmbClientType->setListIndex(0);
    c.cmbInvestment->Clear();
    c.cmbInvestment->AddItem(QStringLiteral("Cheque/DD"));
    c.cmbInvestment->AddItem(entry::kInvestmentAccount);
    c.cmbInvestment->setListIndex(0);
    FillStatus(ipo::LoadStatusCodes());
    c.Combo4->setListIndex(0);
    c.DetDTChqDate->setDate(QDate::currentDate());
}

// Replaces the whole list and selects the first code. An empty list is left without a selection,
// as there is no index 0 to choose.
void frmIPOOrderEntry::FillStatus(const QStringList& codes) {
    forms::VbComboBox* status = controls_->cmbStatus;
    status->Clear();
    for (const QString& c : codes) {
        status->AddItem(c);
    }
    if (status->ListCount() > 0) {
        status->setListIndex(0);
    }
}

void frmIPOOrderEntry::OpenForIssue(int position, bool formattedDiscount) {
    const ipo::EntryControls& c = *controls_;
    // Loading comes first because Load collapses the window; run later, it would undo the expanded
    // height set below.
    ensureLoaded();
    err::Guard(QStringLiteral("frmIPOOrderEntry.OpenForIssue"), [&] {
        ipo::EntryContext& e = ipo::Entry();
        // Stored before CurrentIssue is called, which takes no position of its own.
        e.UniqIPO = static_cast<int16_t>(position);
        const auto issue = ipo::CurrentIssue();
        e.IssueName = issue->IssueName;
        // Kept for the investor steps: Get Details takes these codes out of the status list of an
        // unregistered client, and CallResponseINV refuses an investor whose status is among them.
        e.NotAllowedCategories = issue->IpoType;
        const ipo::layout::IssueBand& band = c.issue;
        QString name = issue->IssueName.trimmed();
        // A label can read a single ampersand as a shortcut mark, so "A & B" is set as "A && B".
        // Just this local copy is changed; the name in the context keeps its single ampersand.
        band.lblIssName->setText(name.replace(QLatin1Char('&'), QStringLiteral("&&")));
        const QString type = issue->BookBuildingFlag.trimmed();
        band.lblIssType->setText(type);
        // The box is shown or hidden here, but its tick is not touched.
        c.ChkCuttOff->setVisible(type == entry::kBookBuilding);
        band.lblStDt->setText(issue->BidStartDate);
        band.lblEDate->setText(issue->BidEndDate);
        band.lblFloor->setText(ipo::Plain(issue->FloorPrice));
        band.lblCap->setText(ipo::Plain(issue->CapPrice));
        band.lblLotSize->setText(ipo::Plain(issue->LotSize));
        band.lblMinQ->setText(QString::number(issue->MinOrderQty));
        band.lblRMax->setText(ipo::Plain(issue->NIInvMinVal));
        band.lblCut->setText(issue->CutoffTime);
        // An issue of no known discount kind leaves the label as the last issue left it.
        bool known = false;
        const QString discount = ipo::DiscountText(*issue, formattedDiscount, known);
        if (known) {
            band.lblDiscount->setText(discount);
        }
        // The window opens whole, as it is laid out, not as the thin strip it collapses to;
        // a refused investor still collapses it.
        SetWindowHeight(kExpanded);
        Show();
        // Framed now: the caption counts, and the workspace's room.
        SetWindowHeight(kExpanded);
        Hide();
        mdlMainGenericCode::ShowAndRaise(kForm);
        // After the raise, which gives a window shown again its first control.
        if (c.edtClientId->isEnabled()) {
            // The box is disabled while the client type is unregistered, and a disabled control
            // cannot take the focus.
            c.edtClientId->setFocus();
        }
    });
}

// With key preview on, the form sees Escape before the focused control does, so it cancels from
// any box. The key is set to 0 so that the control does not act on it as well.
void frmIPOOrderEntry::KeyPress(int16_t& keyAscii) {
    if (keyAscii == kEscape) {
        keyAscii = 0;
        cmdCancel_Click();
    }
}

// Leaves an empty, collapsed window for the next opening. While the application is quitting this
// is skipped, and the cancel flag is left as it came in either case.
void frmIPOOrderEntry::QueryUnload(bool& /*cancel*/, forms::UnloadMode) {
    if (!forms::FormRegistry::Quitting()) {
        Clear();
        SetWindowHeight(kCollapsed);
    }
}

// Empties texts and ticks but does not change which text boxes are enabled, nor the details
// pop-up; ClearData does both.
void frmIPOOrderEntry::Clear() {
    const ipo::EntryControls& c = *controls_;
    for (QLineEdit* e : ipo::TextBoxesOf(*this)) {
        e->clear();
    }
    // The loop has just emptied the DP ID, so the NSDL prefix has to be put back after it.
    if (c.cmbDepDet->Text() == entry::kNSDL) {
        c.edtDPID->setText(QStringLiteral("IN"));
    }
    c.ChkCuttOff->setEnabled(true);
    c.ChkCuttOff->setChecked(false);
    c.Check3->setChecked(false);
}

// Makes the window ready for a new applicant: the boxes that replies had locked are opened again
// and the details pop-up is reset. The loop enables everything first, and the exceptions are
// disabled afterwards, so their order matters.
void frmIPOOrderEntry::ClearData() {
    const ipo::EntryControls& c = *controls_;
    for (QLineEdit* e : ipo::TextBoxesOf(*this)) {
        e->clear();
        e->setEnabled(true);
    }
    Details().ResetAll();
    c.cmbStatus->setEnabled(true);
    // An unregistered client has no investor ID to type, so the box that the loop enabled is
    // closed again.
    if (c.cmbClientType->Text() == entry::kUnRegistered) {
        c.edtClientId->setEnabled(false);
    }
    // The bids' values are not typed by the user; they too were enabled by the loop and are locked
    // again.
    for (QLineEdit* box : {c.edtVal[0], c.edtVal[1], c.edtVal[2]}) {
        box->setEnabled(false);
    }
    c.edtBid[0]->clear();
    c.ChkCuttOff->setEnabled(true);
    c.ChkCuttOff->setChecked(false);
    c.Check3->setChecked(false);
    if (c.cmbDepDet->Text() == entry::kNSDL) {
        c.edtDPID->setText(QStringLiteral("IN"));
    }
}

// Empties the bank, cheque number, branch and cheque amount. The cheque date stays as it is.
void frmIPOOrderEntry::ClearPaymentDetails() {
    const ipo::EntryControls& c = *controls_;
    c.Combo4->setListIndex(0);
    for (QLineEdit* box : {c.edtDrBank, c.edtChNum, c.edtBranch, c.edtChAmt}) {
        box->clear();
    }
}

void frmIPOOrderEntry::cmbClientType_Click() {
    const ipo::EntryControls& c = *controls_;
    if (c.cmbClientType->Text() == entry::kRegistered) {
        // More than a label: cmdGetDeatils_Click compares this caption with "Get Details" to
        // decide whether to send the investor enquiry, so both places have to change together.
        c.cmdGetDeatils->setText(QStringLiteral("Get Details"));
        c.Combo2->show();
        c.Label9->show();
        c.edtClientId->setEnabled(true);
        c.Label5->show();
        c.cmbInvestment->setEnabled(true);
        // A registered client's window stays a strip until CallResponseINV accepts the investor
        // and expands it.
        SetWindowHeight(kCollapsed);
    } else if (c.cmbClientType->Text() == entry::kUnRegistered) {
        c.Combo2->hide();
        c.Label9->hide();
        c.cmdGetDeatils->setText(QStringLiteral("Enter Details"));
        ClearData();
        // Has to follow ClearData, which empties this box and restores the prefix only if NSDL is
        // the chosen depository.
        c.edtDPID->setText(QStringLiteral("IN"));
        c.Label5->hide();
        c.edtClientId->setEnabled(false);
        c.cmbInvestment->setEnabled(false);
    }
}

// Paying from the investment account needs neither an application number nor cheque particulars,
// so both are closed. The payment boxes are emptied on a switch in either direction, so nothing
// typed for one way of paying is carried to the other.
void frmIPOOrderEntry::cmbInvestment_Click() {
    const ipo::EntryControls& c = *controls_;
    const bool account = c.investmentAccount();
    if (account) {
        c.edtAppNum->clear();
    }
    c.edtAppNum->setEnabled(!account);
    c.Frame10->setEnabled(!account);
    ClearPaymentDetails();
}

// An unregistered client types the particulars himself, so the account list is disabled. A
// registered client picks from the accounts the replies brought. If neither depository is chosen,
// the account list is emptied and nothing else changes.
void frmIPOOrderEntry::cmbDepDet_Click() {
    const ipo::EntryControls& c = *controls_;
    c.Combo2->Clear();
    const QString dep = c.cmbDepDet->Text();
    QLineEdit* dpId = c.edtDPID;
    if (dep == entry::kCDSL && !c.registered()) {
        for (QLineEdit* box : {c.edtDepName, c.edtDPID, c.edtDPAcc}) {
            box->clear();
        }
        c.Combo2->setEditText(QString());
        c.Combo2->setEnabled(false);
        // Closed for CDSL, matching the key filter, which drops typing here; the NSDL branch opens
        // it with its prefix in place.
        dpId->setEnabled(false);
    } else if (dep == entry::kNSDL && !c.registered()) {
        dpId->setText(QStringLiteral("IN"));
        c.edtDepName->clear();
        c.edtDPAcc->clear();
        dpId->setEnabled(true);
        c.Combo2->setEnabled(false);
    } else if (dep == entry::kCDSL || dep == entry::kNSDL) {
        const bool cdsl = dep == entry::kCDSL;
        if (cdsl) {
            dpId->clear();
        }
        c.Combo2->setEnabled(true);
        dpId->setEnabled(!cdsl);
        // The accounts of both depositories are held in their own lists; Combo2 shows the ones of
        // the depository now chosen.
        const forms::VbComboBox* accounts = cdsl ? c.cmbCDSL : c.cmbNSDL;
        for (int i = 0; i < accounts->ListCount(); ++i) {
            if (!accounts->List(i).trimmed().isEmpty()) {
                c.Combo2->AddItem(accounts->List(i));
            }
        }
        if (c.Combo2->ListCount() > 0) {
            c.Combo2->setListIndex(0);
        }
    }
}

void frmIPOOrderEntry::Combo2_Click() {
    const ipo::EntryControls& c = *controls_;
    err::Guard(QStringLiteral("frmIPOOrderEntry.Combo2_Click"), [&] {
        if (c.registered()) {
            const int at = c.Combo2->ListIndex();
            const forms::VbComboBox* names = c.cmbDepDet->Text() == entry::kNSDL   ? c.cmbNSDLDPName
                                             : c.cmbDepDet->Text() == entry::kCDSL ? c.cmbCDSLDPName
                                                                                   : nullptr;
            if (names != nullptr && at >= 0 && at < names->ListCount()) {
                c.edtDepName->setText(names->List(at));
            }
            // An entry holds the DP ID and the account joined by a hyphen: "IN123456-87654321"
            // gives "IN123456" and "87654321".
            QStringList pieces = modStrings::SplitString(c.Combo2->Text(), u"-", u"\\", true);
            // The splitter's end mark is no part of the account number.
            for (QString& piece : pieces) {
                piece.remove(modStrings::kTerminator);
            }
            if (!pieces.isEmpty()) {
                c.edtDPID->setText(pieces.value(0));
                // Asking with value() gives an empty account when the entry has no second piece,
                // where indexing would run past the end.
                c.edtDPAcc->setText(pieces.value(1));
            }
        }
        // Stands outside the test for a registered client, so choosing an account locks these
        // three boxes in either case.
        for (QLineEdit* box : {c.edtDepName, c.edtDPID, c.edtDPAcc}) {
            box->setEnabled(false);
        }
    });
}

// Escape and the Cancel button both end here. The window is hidden, not destroyed, so it is
// emptied and collapsed first for its next opening.
void frmIPOOrderEntry::cmdCancel_Click() {
    Clear();
    SetWindowHeight(kCollapsed);
    Hide();
}

void frmIPOOrderEntry::Label5_Click() {
    prompt::Prompt().showModal(Details());
}

// ---- Get Details and the replies ------------------------------------------------------------

void frmIPOOrderEntry::cmdGetDeatils_Click() {
    const ipo::EntryControls& c = *controls_;
    err::Guard(QStringLiteral("frmIPOOrderEntry.cmdGetDeatils_Click"), [&] {
        // The flags say which depositories are already in the list. They are lowered together with
        // emptying the lists, or CallResponseDP would not offer a depository again for the next
        // investor.
        ipo::Entry().CdslOffered = false;
        ipo::Entry().NsdlOffered = false;
        // Inside the braces c still means the window's controls; the loop variable of the same
        // name exists only in the body.
        for (forms::VbComboBox* c :
             {c.cmbDepDet, c.cmbCDSL, c.cmbNSDL, c.cmbCDSLDPName, c.cmbNSDLDPName, c.Combo2}) {
            c->Clear();
        }
        // The ID as it was at the click. It is written back to the box at the end of this method
        // and again when the investor's reply arrives.
        c.lblClientID->setText(c.edtClientId->text());
        c.edtClientId->list().hide();
        // Each enquiry may show the refusal message once.
        refusedShown_ = false;
        const auto issue = ipo::CurrentIssue();
        funds::FundOrderRecord query;
        query.SetText(s::IpoMfUniqueSymbol, issue->TeskInstrNo);
        query.SetText(s::IssueName, issue->IssueName);
        query.SetText(s::Symbol, issue->ExchangeSymbol.trimmed());
        if (c.cmbClientType->Text() != entry::kUnRegistered) {
            SetWindowHeight(kCollapsed);
            if (c.edtClientId->text().isEmpty()) {
                prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                               QStringLiteral("Investor ID field is required"));
                // Nothing has been sent at this point, but the lists above have already been
                // emptied.
                return;
            }
            c.edtAppNum->setEnabled(!c.investmentAccount());
            c.Frame10->setEnabled(!c.investmentAccount());
            FillStatus(ipo::DetailStatusCodes());
            c.Combo2->setEnabled(true);
            for (QLineEdit* box : {c.edtDepName, c.edtDPID, c.edtDPAcc}) {
                box->setEnabled(false);
            }
            query.SetText(s::ClientID, c.edtClientId->text().trimmed());
        } else {
            c.Combo2->setEnabled(false);
            for (QLineEdit* box : {c.edtDepName, c.edtDPID, c.edtDPAcc}) {
                box->setEnabled(true);
            }
            QStringList codes = ipo::DetailStatusCodes();
            // The added colon makes the split end in an empty piece, so blank codes are removed
            // too: were the leading codes "A:B", the pieces would be "A", "B" and "".
            const QStringList excluded =
                (ipo::LeadingCodes(ipo::Entry().NotAllowedCategories) + u':').split(u':');
            codes.removeIf([&](const QString& c) { return excluded.contains(c); });
            FillStatus(codes);
            // No account reply will tell which depositories apply to an unregistered client, so
            // both are offered at once; for a registered one they are added in CallResponseDP.
            c.cmbDepDet->AddItem(entry::kCDSL);
            c.cmbDepDet->AddItem(entry::kNSDL);
            c.cmbDepDet->setListIndex(0);
        }
        // A new query is a new applicant: nothing of the last one's particulars stays.
        ipo::ResetInvestorSections(ipo::IpoOrder());
        // The exchange's name is trimmed and upper-cased for the lookup. An index above 5 is not
        // turned into a code; the enquiry then carries 0.
        const int32_t index =
            mdlEnum::GetExchangeIndexByName(issue->ExchangeID.trimmed().toUpper());
        query.SetInt(s::ExDestination, index <= 5 ? mdlEnum::GetExchangeCode(index).toInt() : 0);
        query.SetInt(s::Side, 7);
        query.SetText(s::Series, issue->ExchangeSeries);
        query.SetInt(s::PaymentMode, 5);
        for (QLineEdit* box : {c.edtDepName, c.edtDPID, c.edtDPAcc}) {
            box->clear();
        }
        // Held in a local so that the bytes stay alive while Send reads them.
        const auto wire = query.ToWire();
        lastSend_ = mdlMainGenericCode::Send(hWnd(), "IPOORDENQ", wire->data(), wire->length());
        // True for a registered client, whose stored particulars are asked for with a second
        // message. An unregistered client's button reads "Enter Details", so only the first
        // enquiry goes out.
        if (c.cmdGetDeatils->text() == QLatin1String("Get Details")) {
            const QString id = c.edtClientId->text();
            // These own the strings whose bare pointers go into the record below, so they have to
            // outlive the Send. The investor ID serves as both client and user.
            const platform::Bstr client = ipo::Wide(id), user = ipo::Wide(id), dp(" "), bank(" "),
                                 kind("IPO");
            rec::InvestorDetailQueryRec q{client.get(), user.get(), dp.get(), bank.get(),
                                          kind.get()};
            // Marks the enquiry as the IPO window's before it leaves, so that the mark is already
            // in place when the reply comes.
            notification::AskInvestorDetailsFor(notification::InvestorDetailsFor::Ipo);
            mdlMainGenericCode::Send(hWnd(), "DTLQRYRQ", &q, static_cast<int32_t>(sizeof q));
        }
        c.edtClientId->setText(c.lblClientID->text());
    });
}

// Takes over the investor's name, contact number and status and locks them, then decides whether
// he may apply. A refused investor leaves the method before the details pop-up is updated or the
// focus is moved.
void frmIPOOrderEntry::CallResponseINV(const notification::InvestorDetailItem& item) {
    const ipo::EntryControls& c = *controls_;
    err::Guard(QStringLiteral("frmIPOOrderEntry.CallResponseINV"), [&] {
        using R = rec::InvestorDetailRec;
        const QString status = item.text(&R::Text96);
        c.edtContactNo->setText(item.text(&R::Text40));
        c.edtAppName->setText(item.text(&R::Text8));
        // A status that is not in the list leaves the selection unchanged, as findText then gives
        // -1.
        if (c.cmbStatus->findText(status.trimmed()) >= 0) {
            c.cmbStatus->setListIndex(c.cmbStatus->findText(status.trimmed()));
        }
        // The casts give the three different control types one common type, which the braced list
        // needs.
        for (QWidget* w :
             {static_cast<QWidget*>(c.edtContactNo), static_cast<QWidget*>(c.edtAppName),
              static_cast<QWidget*>(c.cmbStatus)}) {
            w->setEnabled(false);
        }
        if (ipo::IsExcludedStatus(ipo::Entry().NotAllowedCategories, status)) {
            // A reply in two pages refuses once.
            if (!refusedShown_) {
                prompt::MsgBox(QStringLiteral("Not a Valid Investor to Place this IPO"),
                               prompt::vbOKOnly);
            }
            refusedShown_ = true;
            SetWindowHeight(kCollapsed);
            return;
        }
        // An enquiry already refused keeps the window collapsed, even though the investor's own
        // details arrived.
        if (c.registered() && messagecentre::State().IPOEntryErrorCode == 0) {
            SetWindowHeight(kExpanded);
        }
        Details().FormUpdate(item);
        c.edtClientId->setText(c.lblClientID->text());
        c.edtClientId->list().hide();
        // The focus goes to the first thing left to fill in. With the investment account the
        // application number is disabled, so that is the depository.
        if (c.investmentAccount()) {
            c.cmbDepDet->setFocus();
        } else {
            c.edtAppNum->setFocus();
        }
    });
}

// May run more than once for one investor, as each reply can add accounts. The reply is given to
// the pop-up first, and the account lists are looked at after that.
void frmIPOOrderEntry::CallResponseDP(const notification::DpItem& item) {
    const ipo::EntryControls& c = *controls_;
    err::Guard(QStringLiteral("frmIPOOrderEntry.CallResponseDP"), [&] {
        Details().Hide();
        QLineEdit* pan = c.edtPAN1;
        pan->setText(item.text(&rec::InvestorDpRec::Text28));
        pan->setEnabled(false);
        Details().FormUpdateDP(item);
        ipo::EntryContext& e = ipo::Entry();
        // A depository is offered once it has an account, and the flag keeps a further reply from
        // adding it twice.
        if (c.cmbCDSL->ListCount() > 0 && !e.CdslOffered) {
            c.cmbDepDet->AddItem(entry::kCDSL);
            e.CdslOffered = true;
        }
        if (c.cmbNSDL->ListCount() > 0 && !e.NsdlOffered) {
            c.cmbDepDet->AddItem(entry::kNSDL);
            e.NsdlOffered = true;
        }
        // With both on offer NSDL is preferred. If a CDSL reply comes first, the list holds one
        // entry and CDSL is chosen; when NSDL joins it the count is 2 and the choice moves to
        // NSDL. It is looked up by text because the order of the entries follows the replies.
        if (c.cmbDepDet->ListCount() == 2) {
            c.cmbDepDet->setListIndex(c.cmbDepDet->findText(entry::kNSDL));
        } else if (c.cmbDepDet->ListCount() > 0) {
            c.cmbDepDet->setListIndex(0);
        }
    });
}

void frmIPOOrderEntry::CallResponse(const notification::IpoStatusItem& item) {
    const ipo::EntryControls& c = *controls_;
    err::Guard(QStringLiteral("frmIPOOrderEntry.CallResponse"), [&] {
        // A refused query says so in its own record as well as in the message centre.
        if (item.raw.Int0 != 0) {
            messagecentre::State().IPOEntryErrorCode = item.raw.Int0;
        }
        // Tests the shared code and not just this reply's, so a refusal noted elsewhere also stops
        // the window from opening.
        if (messagecentre::State().IPOEntryErrorCode != 0) {
            return;
        }
        // No investor reply is awaited for an unregistered client, so this answer is what expands
        // the window, with its boxes emptied and enabled for typing.
        if (c.cmbClientType->Text() == entry::kUnRegistered) {
            SetWindowHeight(kExpanded);
            ClearData();
        }
        // A fixed-price issue takes no price bids, so the bid frame is hidden for it.
        c.fraBid->setVisible(c.issue.lblIssType->text() != entry::kFixedPrice);
    });
}

void frmIPOOrderEntry::ApplicationResponse(const notification::IpoStatusItem& item) {
    const ipo::EntryControls& c = *controls_;
    if (item.raw.Int0 == 0) {
        return;  // a success is the message centre's to handle
    }
    // Noted twice on purpose: the shared code can be overwritten by the message centre's line for
    // the same answer, while lastRefusal_ keeps it until EntryResponse puts it back.
    messagecentre::State().IPOEntryErrorCode = item.raw.Int0;
    lastRefusal_ = item.raw.Int0;
    messagecentre::RespLogMessages(
        QStringLiteral("   Pelk :  IPO Application not accepted  for Client ID : ") +
            item.text(&rec::IpoOrderStatusRec::Text60) + QStringLiteral(" Response Code : ") +
            QString::number(item.raw.Int0),
        4);
    c.cmdAccept->setEnabled(true);
}

// Ends the wait for an answer. Code 0 while an application is pending empties the window; any
// other code leaves the fields as typed. For a refusal with code 12, ApplicationResponse stores
// 12, then this is called with 0, restores 12 as the error code and keeps the fields.
void frmIPOOrderEntry::EntryResponse(int32_t code) {
    controls_->cmdAccept->setEnabled(true);
    messagecentre::CentreState& c = messagecentre::State();
    if (lastRefusal_ != 0) {
        // The answer's own record refused the application: its line here says 0 only because
        // the request reached the server.
        c.IPOEntryErrorCode = lastRefusal_;
        // Used up here, so that the next answer is judged by its own code.
        lastRefusal_ = 0;
        c.IPOEntryPending = false;
        return;
    }
    // Answered, the application waits no more: a later answer with code 0 (the details' query
    // asks the same way) must not empty the window.
    if (code == 0 && c.IPOEntryPending) {
        ClearData();
    }
    c.IPOEntryPending = false;
}

void frmIPOOrderEntry::cmdAccept_Click() {
    const ipo::EntryControls& c = *controls_;
    err::Guard(QStringLiteral("cmdAccept_Click"), [&] {
        messagecentre::State().IPOEntryPending = true;
        // A refusal left from an earlier application must not be taken for the answer to this one.
        lastRefusal_ = 0;
        // The order is filled only after the checks pass, because the second call is skipped when
        // the first fails.
        if (!checks_->pass() || !order_->fill()) {
            // Refused here, nothing was asked of the server.
            messagecentre::State().IPOEntryPending = false;
            return;
        }
        frmIPOOrderPreview& preview = frmIPOOrderPreview::Loaded();
        preview.Prepare(c.investmentAccount());
        order_->fillPreview();
        // Turned off before the preview opens, so that the same application cannot be accepted
        // twice while its answer is awaited. ApplicationResponse, on a refusal, and EntryResponse
        // turn it on again.
        c.cmdAccept->setEnabled(false);
        prompt::Prompt().showModal(preview);
    });
}
