// The fund transaction ticket's life: its registration and sample, the window with its controls
// by name, its load and reset, and the wiring of its parts: the controls and their layout
// (TicketControls), the choices (TicketChoices), the look-ups (TicketLookups), Accept's checks
// (TicketChecks) and the order record (TicketOrder).
#include "funds/frmMFTxns.h"

#include <QComboBox>
#include <QDate>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <memory>
#include <optional>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/RowFit.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/session/SessionState.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderRecord.h"
#include "funds/FundOrderState.h"
#include "funds/ScreenFit.h"
#include "funds/TicketChecks.h"
#include "funds/TicketChoices.h"
#include "funds/TicketControls.h"
#include "funds/TicketLookups.h"
#include "funds/TicketOrder.h"
#include "funds/TicketShared.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/Items.h"
#include "widgets/LookAheadList.h"

namespace {

using funds::Nominee;
using funds::Personal;
using funds::txns::Holdings;
using funds::txns::kCollapsedHeight;
using funds::txns::kExpandedHeight;
using funds::txns::kNew;
using funds::txns::kSelectBank;
using funds::txns::OpenDialog;
using funds::txns::Px;
using funds::txns::SetHeight;

// The one key for the ticket: the window registration, the sample registration and the form's own
// constructor share it, so all three must keep the same string.
const QString kForm = QStringLiteral("frmMFTxns");

// Drawn alone, the ticket shows a sample scheme in hand and opens as the dealer works in it: on
// its first transaction type, with that type's panels.
}  // namespace

namespace pelkui_funds {

// Ties the ticket to its two registries. Of the reply handlers only CallResponseHold is routed
// here, from ticketHoldingRow; the others are called directly by whoever delivers the item.
void RegisterFrmMFTxns() {
    modules::RegisterWindow<frmMFTxns>(kForm).row(notification::FundRows(),
                                                  &notification::FundRowRoad::ticketHoldingRow,
                                                  &frmMFTxns::CallResponseHold);
    // The pointer handed back is to the registry's own ticket, not to a new window, so a second
    // call shows the same one again.
    forms::FormRegistry::RegisterSample(kForm, []() -> forms::FormBase* {
        // The sample is added only to an empty display list. With a scheme already there, neither
        // the list nor the scheme in hand is touched, and the ticket shows what was selected
        // before.
        if (refdata::MFDisplayList()->Count() == 0) {
            auto scheme = std::make_shared<CMF>();
            scheme->FundName = QStringLiteral("Sample Mutual Fund");
            scheme->SchemeName = QStringLiteral("Sample Equity Fund - Growth");
            scheme->SchemeType = QStringLiteral("Open Ended");
            scheme->SchemeCategory = QStringLiteral("Equity");
            scheme->SchemePlan = QStringLiteral("Growth");
            scheme->Exchange = QStringLiteral("BSE");
            scheme->PelkUniquesymbol = QStringLiteral("MF000001");
            scheme->IsPurchaseAvailable = scheme->IsAddPurchaseAvailable = true;
            scheme->IsRedeemAvailable = scheme->IsSwitchAvailable = true;
            scheme->DivReInvest = QStringLiteral("Y");
            scheme->PayoutMechanism = QStringLiteral("C/E");
            refdata::MFDisplayList()->Add(scheme);
            funds::SelectedSchemeSymbol() = scheme->PelkUniquesymbol;
            // The labels are filled from this shared record while the ticket loads, so it has to
            // be set before the window is shown.
            funds::SelectedSchemeValues& v = funds::SelectedScheme();
            v.Exchange = scheme->Exchange;
            v.NAV = QStringLiteral("42.1375");
            v.SchemeName = scheme->SchemeName;
            v.Ranking = QStringLiteral("4");
            v.Type = scheme->SchemeType;
            v.Category = scheme->SchemeCategory;
            v.Plan = scheme->SchemePlan;
        }
        auto& ticket = forms::FormRegistry::Get<frmMFTxns>();
        ticket.Show();
        // Load leaves the window at kCollapsedHeight, so the expanded height can only be given
        // after Show. Position and width stay as Load and its scaling left them.
        ticket.Move(ticket.Left(), ticket.Top(), ticket.Width(),
                    static_cast<int>(kExpandedHeight * forms::VerticalScale()));
        return &ticket;
    });
}

}  // namespace pelkui_funds

// ---- construction -----------------------------------------------------------------------------

frmMFTxns::frmMFTxns() : forms::VbForm(kForm) {
    setCaption(QStringLiteral("Transaction"));
    // With key preview the form sees a key before the focused control does, which lets KeyPress
    // catch Escape from within a box.
    setKeyPreview(true);
    // The controls come first, because each helper below is built on a reference to them. The
    // members are declared in the same order, so on destruction the helpers go before the controls
    // they refer to.
    controls_ = std::make_unique<funds::TicketControls>(*this);
    checks_ = std::make_unique<funds::TicketChecks>(*controls_);
    order_ = std::make_unique<funds::TicketOrder>(*controls_);
    lookups_ = std::make_unique<funds::TicketLookups>(*controls_, *this);
    choices_ = std::make_unique<funds::TicketChoices>(*controls_, *this);
    // Wire copies the raw pointer out of choices_ into its handlers, so it must run after choices_
    // is built.
    Wire();
    resize(Px(15195), Px(6090));
}

// Defined here and not in the header, where the helper classes are only forward declared:
// unique_ptr needs their full types to delete them.
frmMFTxns::~frmMFTxns() = default;

// ---- the controls ----------------------------------------------------------------------------

bool frmMFTxns::UnregisteredClient() const {
    // Compares the text shown in the list, so the list entry and kUnRegistered must stay
    // identical. With no type chosen the answer is false.
    return controls_->cmbClientType->Text() == funds::txns::kUnRegistered;
}

// Writes one holder to the purchase tab's row chosen by flg and, when PADDFlg names a row, to the
// additional purchase tab as well. With flg 1 and PADDFlg -1, the name goes to edtApplicaant3Name
// and the PAN to edtPAN3, and the additional purchase boxes stay as they are.
void frmMFTxns::TakeJointHolder(const QString& name, const QString& pan) {
    // Load first, so that its own filling of the controls cannot run after the holder has been
    // entered.
    ensureLoaded();
    const funds::TicketControls& c = *controls_;
    const bool third = flg == 1;
    (third ? c.edtApplicaant3Name : c.edtApplicaant2Name)->setText(name);
    (third ? c.edtPAN3 : c.edtPAN2)->setText(pan);
    // The initial -1 fails both tests, so until Command3_Click has named a row the additional
    // purchase boxes are not written.
    if (PADDFlg == 0 || PADDFlg == 1) {
        (PADDFlg == 0 ? c.Text24 : c.Text27)->setText(name);
        (PADDFlg == 0 ? c.Text43 : c.Text38)->setText(pan);
    }
}

int16_t frmMFTxns::HeldFolioCount() const {
    return lookups_->heldFolioCount();
}

// ---- load and lists -------------------------------------------------------------------------

// The detail windows opened from the ticket go with it: they belong to its applicants.
void frmMFTxns::Unload(bool& /*cancel*/) {
    // BuiltWindowOrNull gives null for a window that was never built, so closing the ticket does
    // not create one just to hide it. The casts give the three types one common pointer type for
    // the list. The windows are hidden, not destroyed, and cancel is left untouched, so the close
    // is never refused here.
    for (forms::FormBase* details :
         {static_cast<forms::FormBase*>(modules::BuiltWindowOrNull<frmMFDetailsPer>()),
          static_cast<forms::FormBase*>(modules::BuiltWindowOrNull<frmMFDetails>()),
          static_cast<forms::FormBase*>(modules::BuiltWindowOrNull<frmMFJoint>())}) {
        if (details != nullptr) {
            details->Hide();
        }
    }
}

// The order matters: lists and texts are filled first, then the collapsed height is set, the
// window scaled, and the rows fitted to the scaled sizes.
void frmMFTxns::Load() {
    err::Guard(QStringLiteral("Form_Load"), [&] {
        const funds::TicketControls& c = *controls_;
        Move(0, 0);
        choices_->fillLists();
        PoulateSchemeData();
        // A disabled client box keeps its text. Otherwise either retain setting, equal to 1,
        // brings back the code that Accept stored last; with neither set the box starts empty.
        if (c.edtClientId->isEnabled()) {
            const auto& d = mdlMain::OrderEntryDefaults();
            if (d.RetainAccountCode == 1 || d.RetainOfficeId == 1) {
                c.edtClientId->setText(mdlMain::retainedAccountCode());
                // Hidden after the text is set, so that filling in the code does not leave the
                // look-ahead list open over the ticket.
                c.edtClientId->list().hide();
            } else {
                c.edtClientId->clear();
            }
        }
        SetHeight(*this, kCollapsedHeight);
        funds::ScaleToScreen(*this);
        // Scaled to a narrow screen the fonts shrink less than the widths: each row's captions,
        // links and check boxes take back the room their text needs.
        forms::FitRows(this, static_cast<int>(Px(450) * forms::VerticalScale()), 4,
                       {c.edtClientId->list().objectName(), c.grdThis->objectName(),
                        c.cmbCombo1->objectName()});
        forms::ClearFrameLines(*this);
        c.keepListsInside(*this);
        // Takes its x from the placeholder, translated into window coordinates, and keeps its own
        // y. This has to follow the scaling and row fitting, which may move the placeholder.
        c.edtClientId->move(c.edtClientIdPlace->mapTo(this, QPoint(0, 0)).x(), c.edtClientId->y());
        c.grdThis->table().open();
    });
}

// Copies the shared selected scheme into the labels. It is a snapshot: a later change to the
// record does not reach the labels until this runs again.
void frmMFTxns::PoulateSchemeData() {
    err::Guard(QStringLiteral("PoulateSchemeData"), [&] {
        const funds::TicketControls& c = *controls_;
        const funds::SelectedSchemeValues& v = funds::SelectedScheme();
        c.lblExch->setText(v.Exchange);
        c.lblNAV->setText(v.NAV);
        c.lblSchemeName->setText(v.SchemeName);
        c.lblRanking->setText(v.Ranking);
        c.lblType->setText(v.Type);
        c.lblCategory->setText(v.Category);
        c.lblPlan->setText(v.Plan);
    });
}

void frmMFTxns::KeyPress(int16_t& keyAscii) {
    // 27 is the ASCII code of Escape, which closes the ticket the same way as cmdCancel.
    if (keyAscii == 27) {
        unloadForm();
    }
}

// ---- reset ----------------------------------------------------------------------------------

void frmMFTxns::ClearData() {
    // Returns the ticket to a blank state before a new client type, transaction type or investor
    // is laid out. It enables and empties controls broadly, so callers run it before the step that
    // disables or fills any of them; run afterwards, it would undo that step.
    err::Guard(QStringLiteral("ClearData"), [&] {
        const funds::TicketControls& c = *controls_;
        for (QLineEdit* box : c.boxes()) {
            // The application number survives a reset, with its text and its enabled and read-only
            // states.
            if (box != c.edtAppNum) {
                box->clear();
                box->setEnabled(true);
                box->setReadOnly(false);
            }
        }
        frmMFDetails& nominee = Nominee();
        nominee.ClearBoxes();
        c.Check1->setChecked(false);
        c.Check2->setChecked(false);
        for (QDateEdit* p :
             {c.DTPicker4, c.DTPicker7, c.DTPicker1, c.DTPicker2, c.DTPicker5, c.DTPicker6}) {
            p->setDate(QDate::currentDate());
        }
        for (QLineEdit* b : {c.edtUNSwtUnits, c.edtUNSwtAmt, c.edtUNRedemUnits, c.edtUNRedemAmt}) {
            funds::PaintField(b, true);
        }
        c.Label46->setEnabled(true);
        for (forms::VbComboBox* l : {c.Combo1, c.Combo2, c.Combo3, c.Combo22, c.Combo23}) {
            l->setEnabled(true);
        }
        c.Combo10->Clear();
        c.Combo10->AddItem(kNew);
        // The list holds kNew but nothing is selected, so a folio has to be picked; the bank list
        // below instead starts on its prompt entry at index 0.
        c.Combo10->setListIndex(-1);
        for (forms::VbComboBox* l :
             {c.Combo17, c.Combo18, c.Combo19, c.Combo20, c.Combo21, c.cmbDPID}) {
            l->Clear();
        }
        c.Combo8->Clear();
        c.Combo8->AddItem(kSelectBank);
        c.Combo8->setListIndex(0);
        nominee.Hide();
        // The order record is shared state outside the window, so clearing the controls alone
        // would leave the previous order's values in it.
        funds::OrderRecord().Reset();
        // An untick runs the box's click, which opens its payout list again.
        for (QCheckBox* check : c.chkDivident) {
            // Qt emits toggled only on a real change, so dividendTicked runs just for the boxes
            // that were ticked.
            check->setChecked(false);
        }
    });
}

// ---- accept ---------------------------------------------------------------------------------

void frmMFTxns::cmdAccept_Click() {
    // Accept's result is dropped here; the outcome of a send stays readable through
    // lastSendResult().
    err::Guard(QStringLiteral("cmdAccept_Click"), [&] { Accept(); });
}

// Stores the code to retain, checks the chosen type's panel, then sends. True means the send
// returned 0; false means either a failed check or a non-zero send result.
bool frmMFTxns::Accept() {
    auto& retained = mdlMain::retainedAccountCode();
    // Stored before the checks, so the code is kept even when they refuse the order. With
    // RetainAccountCode 1 it is the typed client id, otherwise the configured office id; Load puts
    // it back into the client box.
    retained = mdlMain::OrderEntryDefaults().RetainAccountCode == 1
                   ? controls_->edtClientId->text().trimmed()
                   : mdlMain::OrderEntryDefaults().OfficeId.trimmed();
    const QString type = controls_->cmbTxnType->Text();
    // A refusal returns before lastSend_ is set, so lastSendResult() still gives the result of an
    // earlier request.
    if (!checks_->pass(type)) {
        return false;
    }
    lastSend_ = order_->send(type);
    return lastSend_ == 0;
}

// ---- the choices that reset the ticket, and the look-ups ------------------------------------

void frmMFTxns::cmbClientType_Click() {
    err::Guard(QStringLiteral("cmdClientType_Click"), [&] {
        // Clearing re-enables the boxes, so it must precede clientTypeChosen, whose layout would
        // otherwise be undone.
        ClearData();
        choices_->clientTypeChosen();
    });
}

// Asks for the investor's holdings before the type's panels are shown.
void frmMFTxns::cmbTxnType_Click() {
    err::Guard(QStringLiteral("cmdTxnType_Click"), [&] {
        ClearData();
        // An empty optional means no request went out, and lastSend_ then keeps its earlier value.
        // The type's panels are laid out either way.
        if (const std::optional<int32_t> sent = lookups_->askHoldings()) {
            lastSend_ = *sent;
        }
        choices_->typeChosen();
    });
}

// Asks for the investor's details, then goes through the transaction type's click to ask for the
// holdings and lay out the panels.
void frmMFTxns::cmdGetDeatils_Click() {
    err::Guard(QStringLiteral("frmMFTxns.cmdGetDeatils_Click"), [&] {
        // Tested before ClearData, so a refused request leaves the dealer's entries in place.
        if (!lookups_->mayAskInvestorDetails()) {
            return;
        }
        ClearData();
        lastSend_ = lookups_->askInvestorDetails(hWnd());
        // This clears the ticket a second time and, if holdings are asked for, replaces lastSend_:
        // the details request's result is then no longer readable.
        cmbTxnType_Click();
    });
}

void frmMFTxns::cmdSearch_Click(int index) {
    // Only 0 and 1 name an applicant row. The third search button passes 2, which opens the same
    // window and leaves flg at its last value.
    if (index == 0 || index == 1) {
        flg = index;
    }
    OpenDialog(forms::FormRegistry::Get<frmMFJoint>());
}

void frmMFTxns::Command3_Click(int index) {
    // Set before the dialog opens, because TakeJointHolder reads it when a holder is chosen there.
    PADDFlg = static_cast<int16_t>(index);
    OpenDialog(forms::FormRegistry::Get<frmMFJoint>());
}

void frmMFTxns::Command1_Click() {
    lookups_->chooseSwitchTarget();
}
void frmMFTxns::Command2_Click() {
    lookups_->chooseTransferTarget();
}
void frmMFTxns::OpenBankSearchPage() {
    funds::TicketLookups::openBankSearchPage();
}
QString frmMFTxns::BankSearchAddress() {
    return funds::TicketLookups::bankSearchAddress();
}
QString frmMFTxns::GetLeadingWord(const QString& text) {
    return funds::TicketLookups::leadingWord(text);
}

void frmMFTxns::CallResponse(const notification::InvestorDetailItem& item) {
    // A reply may arrive before the window has loaded. Loading first keeps Load from refilling the
    // lists and the client box over the delivered values; the other reply handlers do the same.
    ensureLoaded();
    lookups_->takeInvestorDetail(item);
}
void frmMFTxns::CallResponseHold(const notification::HoldingItem& item) {
    ensureLoaded();
    lookups_->takeHolding(item);
}
void frmMFTxns::FormUpdateBank(const notification::BankItem& item) {
    ensureLoaded();
    lookups_->takeBank(item);
}
void frmMFTxns::FormUpdateDPDet(const notification::DpItem& item) {
    ensureLoaded();
    lookups_->takeDepository(item);
}
void frmMFTxns::CallResponseDet(const notification::JointItem& item) {
    ensureLoaded();
    // The joint holders window gets the holder first; folioChosen then repeats what a click on
    // Combo10 does, so the folio's applicants follow the delivery.
    forms::FormRegistry::Get<frmMFJoint>().TakeDeliveredHolder(item, session::Session().LogTrace);
    choices_->folioChosen();
}

// ---- wiring ---------------------------------------------------------------------------------

void frmMFTxns::Wire() {
    // Connects every control to its handler. It is meant to run once, from the constructor: a
    // second run would double the connections and wrap the link texts again.
    const funds::TicketControls& c = *controls_;
    // The filtered boxes take their keys through their filter.
    for (QLineEdit* b : c.boxes()) {
        // A box whose name has no filter gets no key handler and accepts keys as an ordinary line
        // edit.
        if (FilterOf(b->objectName()) != nullptr) {
            onKeyPress(b, [b](int16_t& key) { BoxKeyPress(b->objectName(), key, b->text()); });
        }
    }
    // The handlers capture this raw pointer by value, so choices_ must not be replaced after
    // wiring.
    funds::TicketChoices* choices = choices_.get();
    for (int i = 0; i < 6; ++i) {
        connect(c.chkDivident[static_cast<size_t>(i)], &QCheckBox::toggled, this,
                [choices, i] { choices->dividendTicked(i); });
    }
    // The first two search buttons pair with the two additional purchase buttons, row 0 for the
    // second applicant and row 1 for the third; cmdSearch[2] has no such partner and is connected
    // separately.
    for (int row = 0; row < 2; ++row) {
        const auto at = static_cast<size_t>(row);
        connect(c.cmdSearch[at], &QPushButton::clicked, this,
                [this, row] { cmdSearch_Click(row); });
        connect(c.Command3[at], &QPushButton::clicked, this, [this, row] { Command3_Click(row); });
    }
    connect(c.Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(c.Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(c.cmdSearch[2], &QPushButton::clicked, this, [this] { cmdSearch_Click(2); });
    c.cmbClientType->onClick([this] { cmbClientType_Click(); });
    c.cmbTxnType->onClick([this] { cmbTxnType_Click(); });
    c.cmbDelMode->onClick([choices] { choices->deliveryChosen(); });
    c.cmbMode->onClick([choices] { choices->modeChosen(); });
    c.Combo10->onClick([choices] { choices->folioChosen(); });
    c.Combo15->onClick([choices] { choices->additionalModeChosen(); });
    c.Combo17->onClick([choices] { choices->additionalFolioChosen(); });
    c.cmbDPID->onClick([choices] { choices->depositoryChosen(); });
    // One handler serves several lists, and the captured pointer tells it which one was clicked;
    // the quantity lists and boxes below work the same way.
    for (forms::VbComboBox* list : {c.Combo14, c.Combo7, c.Combo13}) {
        list->onClick([choices, list] { choices->frequencyChosen(list); });
    }
    for (forms::VbComboBox* list : {c.Combo5, c.Combo6, c.cmbUNRedemUnits}) {
        list->onClick([choices, list] { choices->quantityChosen(list); });
    }
    for (QLineEdit* source : {c.edtUNSwtUnits, c.edtUNSwtAmt, c.edtUNRedemAmt}) {
        // Runs when the box loses focus, not on each key, so a half-typed quantity is not acted
        // on.
        onLostFocus(source, [choices, source] { choices->quantityLeft(source); });
    }
    connect(c.cmdGetDeatils, &QPushButton::clicked, this, [this] { cmdGetDeatils_Click(); });
    connect(c.cmdAccept, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    connect(c.cmdCancel, &QPushButton::clicked, this, [this] { unloadForm(); });
    // A confirmed investor id lays the ticket out for the first type and asks for holdings.
    connect(c.edtClientId, &QLineEdit::returnPressed, this, [types = c.cmbTxnType] {
        // An empty type list has no index 0 to choose, so the confirmed id then changes nothing.
        if (types->ListCount() > 0) {
            types->setListIndex(0);
            types->setFocus();
        }
    });
    // Makes a label clickable by wrapping its text in an anchor, since Qt emits linkActivated only
    // for a link in the text. The href is a mere placeholder, as the action ignores it. The label
    // is also the connection's context, so the connection ends with it. The label's text must be
    // set before this call; setting it later would drop the link.
    auto link = [](QLabel* l, std::function<void()> action) {
        QObject::connect(l, &QLabel::linkActivated, l, [action] { action(); });
        l->setText(QStringLiteral("<a href='#'>") + l->text() + QStringLiteral("</a>"));
    };
    for (QLabel* h : c.lblHolding) {
        link(h, [] { OpenDialog(Holdings()); });
    }
    // The personal details are shown modally through the prompt service, while the holdings open
    // through OpenDialog and the nominee window opens itself.
    link(c.Label3, [] { prompt::Prompt().showModal(Personal()); });
    link(c.Label46, [] { Nominee().OpenGuardian(); });
    link(c.Label47, [] { Nominee().OpenNominee(); });
}
