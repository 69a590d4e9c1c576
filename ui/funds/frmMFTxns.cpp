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
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/Items.h"
#include "widgets/LookAheadList.h"

namespace {

using funds::txns::Holdings;
using funds::txns::kCollapsedHeight;
using funds::txns::kExpandedHeight;
using funds::txns::kNew;
using funds::txns::kSelectBank;
using funds::txns::Nominee;
using funds::txns::OpenDialog;
using funds::txns::Personal;
using funds::txns::Px;
using funds::txns::SetHeight;

const QString kForm = QStringLiteral("frmMFTxns");

// Drawn alone, the ticket shows a sample scheme in hand and opens as the dealer works in it: on
// its first transaction type, with that type's panels.
}  // namespace

namespace pelkui_funds {

void RegisterFrmMFTxns() {
    modules::RegisterWindow<frmMFTxns>(kForm).row(notification::FundRows(),
                                                  &notification::FundRowRoad::ticketHoldingRow,
                                                  &frmMFTxns::CallResponseHold);
    forms::FormRegistry::RegisterSample(kForm, []() -> forms::FormBase* {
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
        ticket.Move(ticket.Left(), ticket.Top(), ticket.Width(),
                    static_cast<int>(kExpandedHeight * forms::VerticalScale()));
        return &ticket;
    });
}

}  // namespace pelkui_funds

// ---- construction -----------------------------------------------------------------------------

frmMFTxns::frmMFTxns() : forms::VbForm(kForm) {
    setCaption(QStringLiteral("Transaction"));
    setKeyPreview(true);
    controls_ = std::make_unique<funds::TicketControls>(*this);
    checks_ = std::make_unique<funds::TicketChecks>(*controls_);
    order_ = std::make_unique<funds::TicketOrder>(*controls_);
    lookups_ = std::make_unique<funds::TicketLookups>(*controls_, *this);
    choices_ = std::make_unique<funds::TicketChoices>(*controls_, *this);
    Wire();
    resize(Px(15195), Px(6090));
}

frmMFTxns::~frmMFTxns() = default;

// ---- lookups --------------------------------------------------------------------------------

QLineEdit* frmMFTxns::Box(const char* name) const {
    return controls_->Box(name);
}
forms::VbComboBox* frmMFTxns::List(const char* name) const {
    return controls_->List(name);
}
QGroupBox* frmMFTxns::Frame(const char* name) const {
    return controls_->Frame(name);
}
QCheckBox* frmMFTxns::Check(const char* name) const {
    return controls_->Check(name);
}
QDateEdit* frmMFTxns::Picker(const char* name) const {
    return controls_->Picker(name);
}
QLabel* frmMFTxns::Label(const char* name) const {
    return controls_->Label(name);
}
books::InvestorIdBox* frmMFTxns::edtClientId() const {
    return controls_->clientId();
}
QCheckBox* frmMFTxns::chkDivident(int i) const {
    return controls_->dividendChecks()[static_cast<size_t>(i)];
}
forms::VbComboBox* frmMFTxns::cmbDivident(int i) const {
    return controls_->payoutLists()[static_cast<size_t>(i)];
}
QLabel* frmMFTxns::Label8(int i) const {
    return controls_->payoutCaptions()[static_cast<size_t>(i)];
}
QLabel* frmMFTxns::lblHolding(int i) const {
    return controls_->holdingLinks()[static_cast<size_t>(i)];
}
QTabWidget* frmMFTxns::SSTab1() const {
    return controls_->tabs();
}
QPushButton* frmMFTxns::cmdGetDeatils() const {
    return controls_->getDetails();
}
grid::DataGrid* frmMFTxns::grdThis() const {
    return controls_->bankRows();
}
int16_t frmMFTxns::HeldFolioCount() const {
    return lookups_->heldFolioCount();
}

// ---- load and lists -------------------------------------------------------------------------

// The detail windows opened from the ticket go with it: they belong to its applicants.
void frmMFTxns::Unload(bool& /*cancel*/) {
    for (const char* name : {"frmMFDetailsPer", "frmMFDetails", "frmMFJoint"}) {
        if (forms::FormBase* details = forms::FormRegistry::FindByName(QLatin1String(name))) {
            details->Hide();
        }
    }
}

void frmMFTxns::Load() {
    err::Guard(QStringLiteral("Form_Load"), [&] {
        Move(0, 0);
        choices_->fillLists();
        PoulateSchemeData();
        if (edtClientId()->isEnabled()) {
            const auto& d = mdlMain::OrderEntryDefaults();
            if (d.RetainAccountCode == 1 || d.RetainOfficeId == 1) {
                edtClientId()->setText(mdlMain::retainedAccountCode());
                edtClientId()->list().hide();
            } else {
                edtClientId()->clear();
            }
        }
        SetHeight(*this, kCollapsedHeight);
        funds::ScaleToScreen(*this);
        // Scaled to a narrow screen the fonts shrink less than the widths: each row's captions,
        // links and check boxes take back the room their text needs.
        forms::FitRows(
            this, static_cast<int>(Px(450) * forms::VerticalScale()), 4,
            {QStringLiteral("lstInvID"), QStringLiteral("grdThis"), QStringLiteral("cmbCombo1")});
        forms::ClearFrameLines(*this);
        controls_->keepListsInside(*this);
        const auto* place = findChild<QFrame*>(QStringLiteral("edtClientIdPlace"));
        edtClientId()->move(place->mapTo(this, QPoint(0, 0)).x(), edtClientId()->y());
        grdThis()->table().open();
    });
}

void frmMFTxns::PoulateSchemeData() {
    err::Guard(QStringLiteral("PoulateSchemeData"), [&] {
        const funds::SelectedSchemeValues& v = funds::SelectedScheme();
        Label("lblExch")->setText(v.Exchange);
        Label("lblNAV")->setText(v.NAV);
        Label("lblSchemeName")->setText(v.SchemeName);
        Label("lblRanking")->setText(v.Ranking);
        Label("lblType")->setText(v.Type);
        Label("lblCategory")->setText(v.Category);
        Label("lblPlan")->setText(v.Plan);
    });
}

void frmMFTxns::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        unloadForm();
    }
}

// ---- reset ----------------------------------------------------------------------------------

void frmMFTxns::ClearData() {
    err::Guard(QStringLiteral("ClearData"), [&] {
        for (const auto& [name, box] : controls_->boxes()) {
            if (name != QLatin1String("edtAppNum")) {
                box->clear();
                box->setEnabled(true);
                box->setReadOnly(false);
            }
        }
        frmMFDetails& nominee = Nominee();
        nominee.ClearBoxes();
        Check("Check1")->setChecked(false);
        Check("Check2")->setChecked(false);
        for (const char* p :
             {"DTPicker4", "DTPicker7", "DTPicker1", "DTPicker2", "DTPicker5", "DTPicker6"}) {
            Picker(p)->setDate(QDate::currentDate());
        }
        for (const char* b : {"edtUNSwtUnits", "edtUNSwtAmt", "edtUNRedemUnits", "edtUNRedemAmt"}) {
            funds::PaintField(Box(b), true);
        }
        Label("Label46")->setEnabled(true);
        for (const char* l : {"Combo1", "Combo2", "Combo3", "Combo22", "Combo23"}) {
            List(l)->setEnabled(true);
        }
        List("Combo10")->Clear();
        List("Combo10")->AddItem(kNew);
        List("Combo10")->setListIndex(-1);
        for (const char* l : {"Combo17", "Combo18", "Combo19", "Combo20", "Combo21", "cmbDPID"}) {
            List(l)->Clear();
        }
        List("Combo8")->Clear();
        List("Combo8")->AddItem(kSelectBank);
        List("Combo8")->setListIndex(0);
        nominee.Hide();
        funds::OrderRecord().Reset();
        // An untick runs the box's click, which opens its payout list again.
        for (QCheckBox* c : controls_->dividendChecks()) {
            c->setChecked(false);
        }
    });
}

// ---- accept ---------------------------------------------------------------------------------

void frmMFTxns::cmdAccept_Click() {
    err::Guard(QStringLiteral("cmdAccept_Click"), [&] { Accept(); });
}

bool frmMFTxns::Accept() {
    auto& retained = mdlMain::retainedAccountCode();
    retained = mdlMain::OrderEntryDefaults().RetainAccountCode == 1
                   ? edtClientId()->text().trimmed()
                   : mdlMain::OrderEntryDefaults().OfficeId.trimmed();
    const QString type = List("cmbTxnType")->Text();
    if (!checks_->pass(type)) {
        return false;
    }
    lastSend_ = order_->send(type);
    return lastSend_ == 0;
}

// ---- the choices that reset the ticket, and the look-ups ------------------------------------

void frmMFTxns::cmbClientType_Click() {
    err::Guard(QStringLiteral("cmdClientType_Click"), [&] {
        ClearData();
        choices_->clientTypeChosen();
    });
}

// Asks for the investor's holdings before the type's panels are shown.
void frmMFTxns::cmbTxnType_Click() {
    err::Guard(QStringLiteral("cmdTxnType_Click"), [&] {
        ClearData();
        if (const std::optional<int32_t> sent = lookups_->askHoldings()) {
            lastSend_ = *sent;
        }
        choices_->typeChosen();
    });
}

void frmMFTxns::cmdGetDeatils_Click() {
    err::Guard(QStringLiteral("frmMFTxns.cmdGetDeatils_Click"), [&] {
        if (!lookups_->mayAskInvestorDetails()) {
            return;
        }
        ClearData();
        lastSend_ = lookups_->askInvestorDetails(hWnd());
        cmbTxnType_Click();
    });
}

void frmMFTxns::cmdSearch_Click(int index) {
    if (index == 0 || index == 1) {
        flg = index;
    }
    OpenDialog(forms::FormRegistry::Get<frmMFJoint>());
}

void frmMFTxns::Command3_Click(int index) {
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
    forms::FormRegistry::Get<frmMFJoint>().TakeDeliveredHolder(item, session::Session().LogTrace);
    choices_->folioChosen();
}

// ---- wiring ---------------------------------------------------------------------------------

void frmMFTxns::Wire() {
    // The filtered boxes take their keys through their filter.
    for (const auto& [name, box] : controls_->boxes()) {
        if (FilterOf(name) != nullptr) {
            QLineEdit* b = box;
            onKeyPress(b, [b](int16_t& key) { BoxKeyPress(b->objectName(), key, b->text()); });
        }
    }
    for (int i = 0; i < 6; ++i) {
        connect(chkDivident(i), &QCheckBox::toggled, this,
                [choices = choices_.get(), i] { choices->dividendTicked(i); });
    }
    for (int row = 0; row < 2; ++row) {
        const QString n = QString::number(row);
        connect(controls_->Button(qPrintable(QStringLiteral("cmdSearch_") + n)),
                &QPushButton::clicked, this, [this, row] { cmdSearch_Click(row); });
        connect(controls_->Button(qPrintable(QStringLiteral("Command3_") + n)),
                &QPushButton::clicked, this, [this, row] { Command3_Click(row); });
    }
    connect(controls_->Button("Command1"), &QPushButton::clicked, this,
            [this] { Command1_Click(); });
    connect(controls_->Button("Command2"), &QPushButton::clicked, this,
            [this] { Command2_Click(); });
    connect(controls_->Button("cmdSearch_2"), &QPushButton::clicked, this,
            [this] { cmdSearch_Click(2); });
    List("cmbClientType")->onClick([this] { cmbClientType_Click(); });
    List("cmbTxnType")->onClick([this] { cmbTxnType_Click(); });
    funds::TicketChoices* choices = choices_.get();
    List("cmbDelMode")->onClick([choices] { choices->deliveryChosen(); });
    List("cmbMode")->onClick([choices] { choices->modeChosen(); });
    List("Combo10")->onClick([choices] { choices->folioChosen(); });
    List("Combo15")->onClick([choices] { choices->additionalModeChosen(); });
    List("Combo17")->onClick([choices] { choices->additionalFolioChosen(); });
    List("cmbDPID")->onClick([choices] { choices->depositoryChosen(); });
    for (const char* f : {"Combo14", "Combo7", "Combo13"}) {
        forms::VbComboBox* list = List(f);
        list->onClick([choices, list] { choices->frequencyChosen(list); });
    }
    for (const char* c : {"Combo5", "Combo6", "cmbUNRedemUnits"}) {
        forms::VbComboBox* list = List(c);
        list->onClick([choices, list] { choices->quantityChosen(list); });
    }
    for (QLineEdit* source : {Box("edtUNSwtUnits"), Box("edtUNSwtAmt"), Box("edtUNRedemAmt")}) {
        onLostFocus(source, [choices, source] { choices->quantityLeft(source); });
    }
    connect(controls_->getDetails(), &QPushButton::clicked, this,
            [this] { cmdGetDeatils_Click(); });
    connect(controls_->accept(), &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    connect(controls_->cancel(), &QPushButton::clicked, this, [this] { unloadForm(); });
    // A confirmed investor id lays the ticket out for the first type and asks for holdings.
    connect(edtClientId(), &QLineEdit::returnPressed, this, [this] {
        if (List("cmbTxnType")->ListCount() > 0) {
            List("cmbTxnType")->setListIndex(0);
            List("cmbTxnType")->setFocus();
        }
    });
    auto link = [](QLabel* l, std::function<void()> action) {
        QObject::connect(l, &QLabel::linkActivated, l, [action] { action(); });
        l->setText(QStringLiteral("<a href='#'>") + l->text() + QStringLiteral("</a>"));
    };
    for (QLabel* h : controls_->holdingLinks()) {
        link(h, [] { OpenDialog(Holdings()); });
    }
    link(Label("Label3"), [] { prompt::Prompt().showModal(Personal()); });
    link(Label("Label46"), [] { Nominee().OpenGuardian(); });
    link(Label("Label47"), [] { Nominee().OpenNominee(); });
}
