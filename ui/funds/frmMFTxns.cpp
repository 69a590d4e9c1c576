#include "funds/frmMFTxns.h"

#include <QComboBox>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <memory>
#include <utility>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/RowFit.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderRecord.h"
#include "funds/FundOrderState.h"
#include "funds/ScreenFit.h"
#include "funds/frmMFSearch.h"
#include "funds/frmMFView.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/funds.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/Items.h"
#include "web/BackOffice.h"
#include "widgets/LookAheadList.h"

namespace {

namespace rec = pelk::records;
namespace s = funds::slot;
const QString kForm = QStringLiteral("frmMFTxns");
const QString kNew = QStringLiteral("NEW");
const QString kSelectBank = QStringLiteral("Select a New Bank");
const QString kRegistered = QStringLiteral("Registered");
const QString kUnRegistered = QStringLiteral("UnRegistered");
constexpr int16_t kNoScheme = 9999;
// Order record slots the other fund windows do not write.
constexpr int kFrequency = 68, kChequeCount = 84, kPayoutMechanism = 96, kToSchemeSymbol = 132,
              kToSchemeName = 144, kSalutation1 = 388, kSalutation2 = 392, kSalutation3 = 396,
              kToFolioNumber = 492;
// The seven transaction types, in the order the layout compares them.
const char* const kTypes[] = {"Purchase", "Purchase Additional", "Switch", "Redeem", "SIP", "SWP",
                              "STP"};

[[maybe_unused]] const bool kRegisteredForm = modules::RegisterWindow<frmMFTxns>(kForm).row(
    notification::FundRows(), &notification::FundRowRoad::ticketHoldingRow,
    &frmMFTxns::CallResponseHold);

// The ticket's heights in twips: collapsed to the details panel, and with a transaction's panels.
constexpr double kCollapsedHeight = 1530;
constexpr double kExpandedHeight = 6570;

// Drawn alone, the ticket shows a sample scheme in hand and opens as the dealer works in it: on
// its first transaction type, with that type's panels.
[[maybe_unused]] const bool kSample =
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

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
void Put(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

QLabel* CaptionAt(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    Put(l, left, top, width, 240);
    return l;
}

bool Blank(const QLineEdit* box) {
    return box->text().trimmed().isEmpty();
}

std::shared_ptr<const CMF> SchemeInHand() {
    const int16_t at = frmMFTxns::GetMFNum(funds::SelectedSchemeSymbol());
    return at == kNoScheme ? nullptr : refdata::MFDisplayList()->Item(at);
}

// The dividend test: the scheme's option text holds a capital Y or N.
bool OffersDividend(const CMF& scheme) {
    return scheme.DivReInvest.contains(u'Y') || scheme.DivReInvest.contains(u'N');
}

void AddPayouts(forms::VbComboBox* list, const QString& mechanism) {
    for (const QString& piece : mechanism.split(u'/')) {
        if (piece == QLatin1String("C")) {
            list->AddItem(QStringLiteral("Cheque"));
        } else if (piece == QLatin1String("D")) {
            list->AddItem(QStringLiteral("DD"));
        } else if (piece == QLatin1String("E")) {
            list->AddItem(QStringLiteral("ECS"));
        }
        if (list->ListCount() > 0) {
            list->setListIndex(0);
        }
    }
}

// The frequency code of a list's text; -1 for a text the record has no code for.
int FrequencyCode(const QString& text) {
    const char* const names[] = {"Weekly",      "Monthly", "Quarterly",
                                 "Half Yearly", "Yearly",  "Fortnightly"};
    for (int i = 0; i < 6; ++i) {
        if (text == QLatin1String(names[i])) {
            return i;
        }
    }
    return -1;
}

int32_t HoldingModeCode(const QString& text) {
    return text == QLatin1String("Single") ? 0 : text == QLatin1String("Joint") ? 1 : 2;
}

frmMFCurrentHold& Holdings() {
    return forms::FormRegistry::Get<frmMFCurrentHold>();
}

// The holding row of a folio, by folio number; false when no row holds it.
bool FindFolio(const QString& folio) {
    grid::MemTable& t = Holdings().grdHold()->table();
    for (int row = 0; row < t.recordCount(); ++row) {
        t.setRecNo(row);
        if (t.fieldByName(QStringLiteral("FAcc")).toString().trimmed() == folio.trimmed()) {
            return true;
        }
    }
    return false;
}
QString HeldField(const char* column) {
    return Holdings().grdHold()->table().fieldByName(QString::fromLatin1(column)).toString();
}

frmMFDetailsPer& Personal() {
    auto& p = forms::FormRegistry::Get<frmMFDetailsPer>();
    p.ensureLoaded();
    return p;
}
frmMFDetails& Nominee() {
    auto& d = forms::FormRegistry::Get<frmMFDetails>();
    d.ensureLoaded();
    return d;
}

// Shows a dialog modeless; when it came up as the active window it is shown afresh.
void OpenDialog(forms::FormBase& dialog) {
    dialog.Show();
    if (forms::FormRegistry::ActiveFormName() == dialog.name()) {
        dialog.Hide();
        dialog.Show();
    }
}

platform::Bstr Wide(const QString& text) {
    return platform::Bstr::Adopt(
        platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
}

}  // namespace

// ---- construction -----------------------------------------------------------------------------

QLineEdit* frmMFTxns::NewBox(QWidget* parent, const char* name, int left, int top, int width) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    Put(b, left, top, width, 315);
    boxes_[b->objectName()] = b;
    if (FilterOf(b->objectName()) != nullptr) {
        onKeyPress(b, [b](int16_t& key) { BoxKeyPress(b->objectName(), key, b->text()); });
    }
    return b;
}

forms::VbComboBox* frmMFTxns::NewList(QWidget* parent, const char* name, int left, int top,
                                      int width) {
    auto* c = new forms::VbComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setDropDownList(true);
    Put(c, left, top, width, 315);
    lists_[c->objectName()] = c;
    return c;
}

QGroupBox* frmMFTxns::NewFrame(QWidget* parent, const char* name, const char* heading, int left,
                               int top, int width, int height) {
    auto* f = new QGroupBox(QString::fromLatin1(heading), parent);
    f->setObjectName(QString::fromLatin1(name));
    if (*heading == '\0') {
        f->setFlat(true);
        f->setStyleSheet(QStringLiteral("QGroupBox#%1 { border: 0; }").arg(f->objectName()));
    }
    Put(f, left, top, width, height);
    frames_.emplace(f->objectName(), f);
    return f;
}

QCheckBox* frmMFTxns::NewCheck(QWidget* parent, const char* name, const char* caption, int left,
                               int top, int width) {
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    Put(c, left, top, width, 300);
    checks_[c->objectName()] = c;
    return c;
}

QDateEdit* frmMFTxns::NewPicker(QWidget* parent, const char* name, int left, int top, int width) {
    auto* d = new QDateEdit(QDate(2000, 1, 1), parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Put(d, left, top, width, 315);
    pickers_[d->objectName()] = d;
    return d;
}

QLabel* frmMFTxns::NewLink(QWidget* parent, const char* name, const char* text, int left, int top,
                           int width) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    l->setCursor(Qt::PointingHandCursor);
    Put(l, left, top, width, 255);
    labels_[l->objectName()] = l;
    return l;
}

// A panel's dividend block: the reinvest box, the "Payout Mech" caption and the payout list.
void frmMFTxns::DividendBlock(QWidget* parent, int index, int label, int left, int top) {
    auto* chk = new QCheckBox(QStringLiteral("Dividend Reinvest"), parent);
    chk->setObjectName(QStringLiteral("chkDivident_%1").arg(index));
    Put(chk, left, top + 270, 2000, 300);
    chkDivident_[static_cast<size_t>(index)] = chk;
    auto* caption = new QLabel(QStringLiteral("Payout Mech"), parent);
    caption->setObjectName(QStringLiteral("Label8_%1").arg(label));
    Put(caption, left + 2100, top, 1400, 240);
    Label8_[static_cast<size_t>(label)] = caption;
    auto* list = new forms::VbComboBox(parent);
    list->setObjectName(QStringLiteral("cmbDivident_%1").arg(index));
    list->setDropDownList(true);
    Put(list, left + 2100, top + 240, 1300, 315);
    cmbDivident_[static_cast<size_t>(index)] = list;
    connect(chk, &QCheckBox::toggled, this, [this, index] { chkDivident_Click(index); });
}

frmMFTxns::frmMFTxns() : forms::VbForm(kForm) {
    setCaption(QStringLiteral("Transaction"));
    setKeyPreview(true);
    BuildDetails();
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    Put(tabs_, 0, 1080, 15195, 5040);
    for (const char* type : kTypes) {
        auto* page = new QWidget(tabs_);
        page->setObjectName(QStringLiteral("SSTab1_%1").arg(tabs_->count()));
        tabs_->addTab(page, QString::fromLatin1(type));
    }
    BuildPurchaseTab(tabs_->widget(0));
    BuildAdditionalTab(tabs_->widget(1));
    BuildSwitchTab(tabs_->widget(2));
    BuildRedeemTab(tabs_->widget(3));
    BuildSwpTab(tabs_->widget(5));
    BuildStpTab(tabs_->widget(6));
    BuildDepository();
    cmdAccept_ = new QPushButton(QStringLiteral("Accept"), this);
    cmdAccept_->setObjectName(QStringLiteral("cmdAccept"));
    Put(cmdAccept_, 11900, 5520, 1300, 400);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    Put(cmdCancel_, 13400, 5520, 1300, 400);
    grdThis_ = new grid::DataGrid(this);
    grdThis_->setObjectName(QStringLiteral("grdThis"));
    for (const char* field : {"Bacc", "BaccType", "Addr", "Branch", "BName", "BID"}) {
        grdThis_->table().addField(QString::fromLatin1(field), grid::FieldKind::Text);
    }
    grdThis_->hide();
    // The investor list sits over the panels.
    edtClientId_->list().raise();
    Wire();
    resize(Px(15195), Px(6090));
}

frmMFTxns::~frmMFTxns() = default;

void frmMFTxns::BuildDetails() {
    QGroupBox* details = NewFrame(this, "frmDeatils", "", 0, 0, 15195, 1080);
    // Framed without a title: its top line runs at its top, above the scheme name.
    QGroupBox* scheme = NewFrame(details, "Frame6", "", 60, 0, 7500, 1020);
    scheme->setFlat(false);
    scheme->setStyleSheet(QString());
    auto* name = new QLabel(QStringLiteral("Sample Equity Fund - Growth"), scheme);
    name->setObjectName(QStringLiteral("lblSchemeName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    Put(name, 120, 180, 7260, 285);
    labels_[name->objectName()] = name;
    const std::pair<const char*, const char*> values[] = {
        {"Exch", "lblExch"}, {"NAV", "lblNAV"},           {"Plan", "lblPlan"},
        {"Type", "lblType"}, {"Catagory", "lblCategory"}, {"Ranking", "lblRanking"}};
    const char* const designText[] = {"Exch", "NAV", "Plan", "Type", "Category", "Ranking"};
    for (int i = 0; i < 6; ++i) {
        const int left = 120 + i * 1230;
        CaptionAt(scheme, QString::fromLatin1(values[i].first), left, 540, 1200);
        auto* v = new QLabel(QString::fromLatin1(designText[i]), scheme);
        v->setObjectName(QString::fromLatin1(values[i].second));
        v->setFrameShape(QFrame::StyledPanel);
        // Ends short of the frame's edge, so that rounding on any scale keeps it inside.
        Put(v, left, 760, 1170, 240);
        labels_[v->objectName()] = v;
    }
    CaptionAt(details, QStringLiteral("Client Type"), 7700, 120, 1500);
    NewList(details, "cmbClientType", 7700, 360, 1500);
    CaptionAt(details, QStringLiteral("Client ID"), 9300, 120, 1500)
        ->setObjectName(QStringLiteral("lblClientId"));
    books::InvestorIdBoxOptions options;
    options.maxLength = 15;
    options.listOverlapTwips = 50;
    edtClientId_ = new books::InvestorIdBox(this, options);
    edtClientId_->setObjectName(QStringLiteral("edtClientId"));
    edtClientId_->list().setObjectName(QStringLiteral("lstInvID"));
    Put(edtClientId_, 9300, 360, 1500, 315);
    // The investor box lies on the window so that its list can drop over the tabs; its place in
    // the details panel is held for it, so that the panel's row fitting leaves it its room.
    auto* place = new QFrame(details);
    place->setObjectName(QStringLiteral("edtClientIdPlace"));
    place->setAttribute(Qt::WA_TransparentForMouseEvents);
    Put(place, 9300, 360, 1500, 315);
    CaptionAt(details, QStringLiteral("Transaction Type"), 10900, 120, 1900);
    NewList(details, "cmbTxnType", 10900, 360, 1900);
    cmdGetDeatils_ = new QPushButton(QStringLiteral("Get Details"), details);
    cmdGetDeatils_->setObjectName(QStringLiteral("cmdGetDeatils"));
    Put(cmdGetDeatils_, 12900, 330, 1150, 375);
    QLabel* tax = CaptionAt(details, QStringLiteral("Tax Status "), 14120, 120, 1000);
    tax->setObjectName(QStringLiteral("Label71"));
    labels_[tax->objectName()] = tax;
    NewList(details, "cmbStatus", 14120, 360, 1000);
    edtClientId_->setFocusTarget(List("cmbTxnType"));
}

void frmMFTxns::BuildPurchaseTab(QWidget* tab) {
    auto* picture1 = new QWidget(tab);
    picture1->setObjectName(QStringLiteral("Picture1"));
    Put(picture1, 0, 0, 11340, 4620);
    auto* picture2 = new QWidget(picture1);
    picture2->setObjectName(QStringLiteral("Picture2"));
    Put(picture2, 0, 0, 11340, 4620);
    QGroupBox* f15 = NewFrame(picture2, "Frame15", "", 0, 0, 11340, 4620);

    QGroupBox* f3 = NewFrame(f15, "Frame3", "Applicant Details", 60, 0, 6240, 1440);
    CaptionAt(f3, QStringLiteral("Application Number"), 120, 240, 1800);
    NewBox(f3, "edtAppNum", 120, 480, 1800);
    CaptionAt(f3, QStringLiteral("Folio Account Number"), 2020, 240, 2100);
    NewList(f3, "Combo10", 2020, 480, 2100);
    CaptionAt(f3, QStringLiteral("Mode Of Holding"), 4220, 240, 1700);
    NewList(f3, "cmbMode", 4220, 480, 1700);
    CaptionAt(f3, QStringLiteral("First Applicant Name"), 120, 840, 2600);
    NewList(f3, "Combo1", 120, 1080, 800);
    NewBox(f3, "edtAppName", 960, 1080, 3300);
    CaptionAt(f3, QStringLiteral("PAN "), 4360, 840, 1000);
    NewBox(f3, "edtPAN1", 4360, 1080, 1560);

    QGroupBox* pur = NewFrame(f15, "fraUNPurchase", "", 60, 1480, 6240, 1500);
    CaptionAt(pur, QStringLiteral("Amount"), 120, 240, 1500);
    NewBox(pur, "edtAmount", 120, 480, 1500);
    DividendBlock(pur, 0, 5, 1800, 240);

    QGroupBox* sip =
        NewFrame(f15, "Frame40", "Systematic Investment Plan Details (SIP)", 60, 1480, 6240, 1500);
    CaptionAt(sip, QStringLiteral("No of Cheques"), 120, 240, 1300);
    NewBox(sip, "Text49", 120, 480, 1300);
    CaptionAt(sip, QStringLiteral("Amount"), 1520, 240, 1300);
    NewBox(sip, "Text48", 1520, 480, 1300);
    DividendBlock(sip, 5, 0, 2820, 240);
    CaptionAt(sip, QStringLiteral("Frequency"), 120, 840, 1300);
    NewList(sip, "Combo14", 120, 1080, 1300);
    CaptionAt(sip, QStringLiteral("Date"), 1520, 840, 800);
    NewList(sip, "cmbSIPDate", 1520, 1080, 800);
    CaptionAt(sip, QStringLiteral("Enrollment Period from "), 2420, 840, 2250);
    NewPicker(sip, "DTPicker4", 2420, 1080, 1650);
    CaptionAt(sip, QStringLiteral("To"), 4680, 840, 500);
    NewPicker(sip, "DTPicker7", 4680, 1080, 1500);

    QGroupBox* f42 = NewFrame(f15, "Frame42", "MF ORDER AND PAYMENT", 60, 3020, 6240, 760);
    CaptionAt(f42, QStringLiteral("Bank Account"), 120, 360, 1300);
    NewList(f42, "Combo8", 1600, 320, 4500);

    QGroupBox* f8 = NewFrame(f15, "Frame8", "Joint Applicant Details", 6380, 0, 4920, 1920);
    JointRows(f8, {"Combo2", "Combo3"}, {"edtApplicaant2Name", "edtApplicaant3Name"},
              {"edtPAN2", "edtPAN3"}, "cmdSearch", "PAN",
              [this](int row) { cmdSearch_Click(row); });
    NewCheck(f8, "Check1", "Applicant2", 120, 1500, 1500);
    NewCheck(f8, "Check2", "Applicant3", 1700, 1500, 1500);

    QGroupBox* f12 = NewFrame(f15, "Frame12", "Other Details", 6380, 1960, 4920, 1360);
    NewLink(f12, "Label3", "Applicant Details", 120, 280, 1600);
    NewLink(f12, "Label46", "Guardian Details", 1800, 280, 1600);
    NewLink(f12, "Label47", "Nominee Details", 3400, 280, 1500);
    auto* hint = new QLabel(QStringLiteral("For Applicant, Guardian and Nominee details click the "
                                           "links. Guardian details are Mandatory if applicant "
                                           "is minor"),
                            f12);
    hint->setWordWrap(true);
    Put(hint, 120, 580, 4680, 720);
    lblHolding_[0] = NewLink(f15, "lblHolding_0", "Current Holding Details", 6440, 3400, 2400);
}

// The two joint applicant rows of the purchase and additional purchase tabs.
void frmMFTxns::JointRows(QGroupBox* frame, std::array<const char*, 2> salutations,
                          std::array<const char*, 2> names, std::array<const char*, 2> pans,
                          const char* search, const char* panCaption,
                          const std::function<void(int)>& onSearch) {
    for (int row = 0; row < 2; ++row) {
        const int top = 240 + row * 600;
        const QString n = QString::number(row + 2);
        CaptionAt(frame, QStringLiteral("Applicant") + n + QStringLiteral(" Salutation"), 120, top,
                  2000);
        NewList(frame, salutations[static_cast<size_t>(row)], 120, top + 240, 800);
        auto* button = new QPushButton(QStringLiteral("S"), frame);
        button->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(search)).arg(row));
        Put(button, 960, top + 240, 300, 315);
        connect(button, &QPushButton::clicked, this, [onSearch, row] { onSearch(row); });
        CaptionAt(frame, QStringLiteral("Applicant") + n + QStringLiteral(" Name"), 2160, top,
                  1600);
        NewBox(frame, names[static_cast<size_t>(row)], 2160, top + 240, 1300);
        // Right-aligned, so the longer name caption beside it keeps its room.
        CaptionAt(frame, QLatin1String(panCaption), 3520, top, 1340)->setAlignment(Qt::AlignRight);
        NewBox(frame, pans[static_cast<size_t>(row)], 3520, top + 240, 1340);
    }
}

void frmMFTxns::BuildAdditionalTab(QWidget* tab) {
    QGroupBox* f28 = NewFrame(tab, "Frame28", "", 0, 0, 6320, 4620);
    QGroupBox* f16 = NewFrame(f28, "Frame16_1", "APPLICANT DETAILS", 60, 0, 6240, 1440);
    CaptionAt(f16, QStringLiteral("Salutation"), 120, 240, 1000);
    NewList(f16, "Combo12", 120, 480, 1000);
    CaptionAt(f16, QStringLiteral("Applicant Name"), 1220, 240, 2600);
    NewBox(f16, "Text56", 1220, 480, 3000);
    CaptionAt(f16, QStringLiteral("PAN Number"), 4320, 240, 1600);
    NewBox(f16, "Text1", 4320, 480, 1600);
    CaptionAt(f16, QStringLiteral("Mode Of Holding"), 120, 840, 1600);
    NewList(f16, "Combo15", 120, 1080, 1600);

    QGroupBox* f31 = NewFrame(f28, "Frame31", "MF ORDER AND PAYMENT", 60, 1480, 6240, 960);
    CaptionAt(f31, QStringLiteral("Amount"), 120, 240, 1500);
    NewBox(f31, "Text34", 120, 480, 1500);
    CaptionAt(f31, QStringLiteral("Folio Account Number"), 1720, 240, 2200);
    NewList(f31, "Combo17", 1720, 480, 2200);
    NewCheck(f31, "Check5", "Dividend Reinvest", 4020, 510, 2100);

    QGroupBox* f29 = NewFrame(f28, "Frame29", "PAYMENT DETAILS", 60, 2480, 6240, 1440);
    CaptionAt(f29, QStringLiteral("Cheque/DD"), 120, 240, 1200);
    NewList(f29, "Combo9", 120, 480, 1200);
    CaptionAt(f29, QStringLiteral("Cheque/DD No"), 1420, 240, 1400);
    NewBox(f29, "Text30", 1420, 480, 1400);
    CaptionAt(f29, QStringLiteral("Checque/DD Date"), 2920, 240, 1650);
    NewPicker(f29, "DTPicker3", 2920, 480, 1650);
    CaptionAt(f29, QStringLiteral("Cheque/DD Amt"), 4670, 240, 1500);
    NewBox(f29, "Text33", 4670, 480, 1500);
    CaptionAt(f29, QStringLiteral("Drawn on Bank"), 120, 840, 1900);
    NewBox(f29, "Text31", 120, 1080, 1900);
    CaptionAt(f29, QStringLiteral("Bank Branch Name"), 2120, 840, 1900);
    NewBox(f29, "Text32", 2120, 1080, 1900);
    NewCheck(f29, "Check6", "Outstation cheque", 4120, 1090, 2080);

    QGroupBox* f44 = NewFrame(tab, "Frame44", "JOINT DETAILS", 6380, 0, 4920, 1440);
    JointRows(f44, {"Combo22", "Combo23"}, {"Text24", "Text27"}, {"Text43", "Text38"}, "Command3",
              "PAN Number", [this](int row) { Command3_Click(row); });
    lblHolding_[1] = NewLink(tab, "lblHolding_1", "Current Holding Details", 6440, 1560, 2400);
}

// The applicant panel of the switch, redeem and plan tabs.
void frmMFTxns::ApplicantPanel(QWidget* parent, const char* frame, const char* name,
                               const char* pan, const char* folio) {
    QGroupBox* f = NewFrame(parent, frame, "APPLICANT DETAILS", 60, 0, 6240, 1440);
    CaptionAt(f, QStringLiteral("Applicant Name"), 120, 240, 3000);
    NewBox(f, name, 120, 480, 3900);
    CaptionAt(f, QStringLiteral("PAN Number"), 4120, 240, 1900);
    NewBox(f, pan, 4120, 480, 1800);
    CaptionAt(f, QStringLiteral("Folio Account Number"), 120, 840, 2300);
    NewList(f, folio, 120, 1080, 2300);
}

void frmMFTxns::BuildSwitchTab(QWidget* tab) {
    QGroupBox* f14 = NewFrame(tab, "Frame14", "", 0, 0, 11340, 4620);
    ApplicantPanel(f14, "Frame16_0", "Text17", "Text18", "Combo18");
    QGroupBox* sw = NewFrame(f14, "fraUNSwitch", "MF Switch Details", 60, 1480, 11240, 1560);
    CaptionAt(sw, QStringLiteral("Scheme to Switch"), 120, 240, 2000);
    NewBox(sw, "edtUNShtoSwitch", 120, 480, 4900);
    auto* s1 = new QPushButton(QStringLiteral("S"), sw);
    s1->setObjectName(QStringLiteral("Command1"));
    Put(s1, 5060, 480, 300, 315);
    connect(s1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    CaptionAt(sw, QStringLiteral("To be Switch "), 5600, 240, 1800);
    NewList(sw, "Combo5", 5600, 480, 2100);
    NewBox(sw, "edtUNSwtUnits", 7800, 480, 1600);
    auto* orLabel = CaptionAt(sw, QStringLiteral("or"), 9500, 700, 400);
    orLabel->setAlignment(Qt::AlignCenter);
    CaptionAt(sw, QStringLiteral("Switch Amount"), 5600, 840, 1800);
    NewList(sw, "Combo6", 5600, 1080, 2100);
    NewBox(sw, "edtUNSwtAmt", 7800, 1080, 1600);
    DividendBlock(sw, 1, 1, 120, 840);
    lblHolding_[2] = NewLink(f14, "lblHolding_2", "Current Holding Details", 6440, 240, 2400);
}

void frmMFTxns::BuildRedeemTab(QWidget* tab) {
    QGroupBox* f19 = NewFrame(tab, "Frame19", "", 0, 0, 11340, 4620);
    ApplicantPanel(f19, "Frame20", "Text20", "Text21", "Combo19");
    QGroupBox* rd = NewFrame(f19, "fraUNRedeem", "MF Redeem Details", 60, 1480, 11240, 1560);
    CaptionAt(rd, QStringLiteral("To be Redeem"), 120, 240, 1800);
    NewList(rd, "cmbUNRedemUnits", 120, 480, 2100);
    NewBox(rd, "edtUNRedemUnits", 2320, 480, 1600);
    auto* orLabel = CaptionAt(rd, QStringLiteral("or"), 4020, 520, 400);
    orLabel->setAlignment(Qt::AlignCenter);
    CaptionAt(rd, QStringLiteral("Redeem Amount"), 4520, 240, 1800);
    NewList(rd, "cmbUNRedemAmt", 4520, 480, 2100);
    NewBox(rd, "edtUNRedemAmt", 6720, 480, 1600);
    DividendBlock(rd, 2, 2, 120, 840);
    lblHolding_[3] = NewLink(f19, "lblHolding_3", "Current Holding Details", 6440, 240, 2400);
}

void frmMFTxns::BuildSwpTab(QWidget* tab) {
    QGroupBox* f23 = NewFrame(tab, "Frame23", "", 0, 0, 11340, 4620);
    ApplicantPanel(f23, "Frame24", "Text23", "Text22", "Combo20");
    QGroupBox* p =
        NewFrame(f23, "Frame26", "SYSTEMATIC WITHDRAW PLAN (SWP) DETAILS", 60, 1480, 11240, 1560);
    CaptionAt(p, QStringLiteral("Amount"), 120, 240, 1400);
    NewBox(p, "Text28", 120, 480, 1400);
    CaptionAt(p, QStringLiteral("No of Cheques"), 1620, 240, 1400);
    NewBox(p, "Text51", 1620, 480, 1400);
    CaptionAt(p, QStringLiteral("Frequency"), 3120, 240, 1500);
    NewList(p, "Combo7", 3120, 480, 1500);
    CaptionAt(p, QStringLiteral("Date"), 4720, 240, 1200);
    NewList(p, "cmbSWPDate", 4720, 480, 1200);
    CaptionAt(p, QStringLiteral("Enrollment Period from"), 6020, 240, 2300);
    NewPicker(p, "DTPicker1", 6020, 480, 1700);
    CaptionAt(p, QStringLiteral("To"), 8420, 240, 600);
    NewPicker(p, "DTPicker2", 8420, 480, 1700);
    DividendBlock(p, 3, 3, 120, 840);
    lblHolding_[4] = NewLink(f23, "lblHolding_4", "Current Holding Details", 6440, 240, 2400);
}

void frmMFTxns::BuildStpTab(QWidget* tab) {
    QGroupBox* f35 = NewFrame(tab, "Frame35", "", 0, 0, 11340, 4620);
    ApplicantPanel(f35, "Frame38", "Text46", "Text45", "Combo21");
    QGroupBox* p =
        NewFrame(f35, "Frame36", "SYSTEMATIC TRANSFER PLAN (STP) DETAILS", 60, 1480, 11240, 1560);
    CaptionAt(p, QStringLiteral("Frequency"), 120, 240, 1500);
    NewList(p, "Combo13", 120, 480, 1500);
    CaptionAt(p, QStringLiteral("Date"), 1720, 240, 1200);
    NewList(p, "cmbSTPDate", 1720, 480, 1200);
    CaptionAt(p, QStringLiteral("No. of Cheques"), 3020, 240, 1400);
    NewBox(p, "Text53", 3020, 480, 1400);
    CaptionAt(p, QStringLiteral("Scheme to Transfer"), 4520, 240, 2000);
    NewBox(p, "Text40", 4520, 480, 4600);
    auto* s2 = new QPushButton(QStringLiteral("S"), p);
    s2->setObjectName(QStringLiteral("Command2"));
    Put(s2, 9160, 480, 300, 315);
    connect(s2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    CaptionAt(p, QStringLiteral("Amount"), 120, 840, 1400);
    NewBox(p, "Text41", 120, 1080, 1400);
    CaptionAt(p, QStringLiteral("Enrollment Period From "), 1720, 840, 2300);
    NewPicker(p, "DTPicker5", 1720, 1080, 1700);
    CaptionAt(p, QStringLiteral("To "), 4120, 840, 600);
    NewPicker(p, "DTPicker6", 4120, 1080, 1700);
    DividendBlock(p, 4, 4, 6020, 840);
    lblHolding_[5] = NewLink(f35, "lblHolding_5", "Current Holding Details", 6440, 240, 2400);
}

void frmMFTxns::BuildDepository() {
    CaptionAt(this, QStringLiteral("Delivery Mode"), 11440, 1500, 1400);
    NewList(this, "cmbDelMode", 12840, 1460, 1500);
    QGroupBox* f2 = NewFrame(this, "Frame2", "Depository Account Details", 11400, 1860, 3720, 2960);
    CaptionAt(f2, QStringLiteral("DP ID - Account"), 120, 240, 2000);
    NewList(f2, "cmbDPID", 120, 480, 3480);
    CaptionAt(f2, QStringLiteral("DP Name"), 120, 840, 2000);
    NewBox(f2, "edtDepName", 120, 1080, 3480);
    CaptionAt(f2, QStringLiteral("DP ID"), 120, 1440, 1600);
    NewBox(f2, "edtDPID", 120, 1680, 1640);
    CaptionAt(f2, QStringLiteral("DP A/C No."), 1860, 1440, 1700);
    NewBox(f2, "edtDPAcc", 1860, 1680, 1740);
    CaptionAt(f2, QStringLiteral("Participant DP Name"), 120, 2040, 2000);
    NewList(f2, "cmbDepDet", 120, 2280, 1400);
    NewList(f2, "cmbCombo1", 1600, 2280, 800)->hide();
    auto* search = new QPushButton(QStringLiteral("Search"), f2);
    search->setObjectName(QStringLiteral("cmdSearch_2"));
    Put(search, 2520, 2260, 1080, 360);
    connect(search, &QPushButton::clicked, this, [this] { cmdSearch_Click(2); });
}

void frmMFTxns::Wire() {
    List("cmbClientType")->onClick([this] { cmbClientType_Click(); });
    List("cmbTxnType")->onClick([this] { cmbTxnType_Click(); });
    List("cmbDelMode")->onClick([this] { cmbDelMode_Click(); });
    List("cmbMode")->onClick([this] { cmbMode_Click(); });
    List("Combo10")->onClick([this] { Combo10_Click(); });
    List("Combo15")->onClick([this] { Combo15_Click(); });
    List("Combo17")->onClick([this] { Combo17_Click(); });
    for (const char* f : {"Combo14", "Combo7", "Combo13"}) {
        forms::VbComboBox* list = List(f);
        list->onClick([this, list] { Frequency_Click(list); });
    }
    for (const char* c : {"Combo5", "Combo6", "cmbUNRedemUnits"}) {
        forms::VbComboBox* list = List(c);
        list->onClick([this, list] { Choice_Click(list); });
    }
    List("cmbDPID")->onClick([this] {
        err::Guard(QStringLiteral("frmMFTxns.cmbDPID_Click"), [&] {
            forms::VbComboBox* dp = List("cmbDPID");
            forms::VbComboBox* names = List("cmbCombo1");
            if (dp->Text().trimmed().isEmpty() || dp->ListIndex() >= names->ListCount()) {
                return;
            }
            names->setListIndex(dp->ListIndex());
            const QString name = names->Text();
            const qsizetype dash = name.indexOf(u'-');
            if (dash < 0) {
                return;
            }
            Box("edtDPID")->setText(name.left(dash));
            Box("edtDepName")->setText(name.mid(dash + 1, 50));
            const QString acc = dp->Text();
            Box("edtDPAcc")->setText(acc.mid(acc.indexOf(u'-') + 1, 50));
            for (const char* b : {"edtDepName", "edtDPID", "edtDPAcc"}) {
                Box(b)->setEnabled(false);
            }
        });
    });
    for (QLineEdit* source : {Box("edtUNSwtUnits"), Box("edtUNSwtAmt"), Box("edtUNRedemAmt")}) {
        onLostFocus(source, [this, source] { UnitsAmount_LostFocus(source); });
    }
    connect(cmdGetDeatils_, &QPushButton::clicked, this, [this] { cmdGetDeatils_Click(); });
    connect(cmdAccept_, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { unloadForm(); });
    // A confirmed investor id lays the ticket out for the first type and asks for holdings.
    connect(edtClientId_, &QLineEdit::returnPressed, this, [this] {
        if (List("cmbTxnType")->ListCount() > 0) {
            List("cmbTxnType")->setListIndex(0);
            List("cmbTxnType")->setFocus();
        }
    });
    auto link = [](QLabel* l, std::function<void()> action) {
        QObject::connect(l, &QLabel::linkActivated, l, [action] { action(); });
        l->setText(QStringLiteral("<a href='#'>") + l->text() + QStringLiteral("</a>"));
    };
    for (QLabel* h : lblHolding_) {
        link(h, [] { OpenDialog(Holdings()); });
    }
    link(Label("Label3"), [] { prompt::Prompt().showModal(Personal()); });
    link(Label("Label46"), [] { Nominee().OpenGuardian(); });
    link(Label("Label47"), [] { Nominee().OpenNominee(); });
}

// ---- lookups --------------------------------------------------------------------------------

QLineEdit* frmMFTxns::Box(const char* name) const {
    const auto it = boxes_.find(QString::fromLatin1(name));
    return it == boxes_.end() ? nullptr : it->second;
}
forms::VbComboBox* frmMFTxns::List(const char* name) const {
    const auto it = lists_.find(QString::fromLatin1(name));
    return it == lists_.end() ? nullptr : it->second;
}
QGroupBox* frmMFTxns::Frame(const char* name) const {
    const auto it = frames_.find(QString::fromLatin1(name));
    return it == frames_.end() ? nullptr : it->second;
}
QCheckBox* frmMFTxns::Check(const char* name) const {
    const auto it = checks_.find(QString::fromLatin1(name));
    return it == checks_.end() ? nullptr : it->second;
}
QDateEdit* frmMFTxns::Picker(const char* name) const {
    const auto it = pickers_.find(QString::fromLatin1(name));
    return it == pickers_.end() ? nullptr : it->second;
}
QLabel* frmMFTxns::Label(const char* name) const {
    const auto it = labels_.find(QString::fromLatin1(name));
    return it == labels_.end() ? nullptr : it->second;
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
        PopulateCombos();
        PoulateSchemeData();
        if (edtClientId_->isEnabled()) {
            const auto& d = mdlMain::OrderEntryDefaults();
            if (d.RetainAccountCode == 1 || d.RetainOfficeId == 1) {
                edtClientId_->setText(mdlMain::retainedAccountCode());
                edtClientId_->list().hide();
            } else {
                edtClientId_->clear();
            }
        }
        SetHeight(kCollapsedHeight);
        funds::ScaleToScreen(*this);
        // Scaled to a narrow screen the fonts shrink less than the widths: each row's captions,
        // links and check boxes take back the room their text needs.
        forms::FitRows(
            this, static_cast<int>(Px(450) * forms::VerticalScale()), 4,
            {QStringLiteral("lstInvID"), QStringLiteral("grdThis"), QStringLiteral("cmbCombo1")});
        forms::ClearFrameLines(*this);
        KeepListsInside();
        const auto* place = findChild<QFrame*>(QStringLiteral("edtClientIdPlace"));
        edtClientId_->move(place->mapTo(this, QPoint(0, 0)).x(), edtClientId_->y());
        grdThis_->table().open();
    });
}

// Scaled to a short screen, lists keep their height while the panels shrink: a list at the
// foot of its panel moves up into it, with the caption above it, and the tabs grow by what
// their pages then lack to hold the picture boxes on them.
void frmMFTxns::KeepListsInside() {
    for (QComboBox* list : findChildren<QComboBox*>()) {
        QWidget* panel = list->parentWidget();
        const int over = list->geometry().bottom() + 1 - panel->height();
        if (over <= 0 || !list->isVisibleTo(this) || panel == this) {
            continue;
        }
        for (QLabel* caption : panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            const QRect c = caption->geometry();
            if (c.bottom() < list->y() && c.bottom() >= list->y() - over - 1 &&
                c.left() <= list->geometry().right() && c.right() >= list->x()) {
                caption->move(c.x(), c.y() - over);
            }
        }
        list->move(list->x(), list->y() - over);
    }
    QStyleOptionTabWidgetFrame option;
    option.initFrom(tabs_);
    option.rect = QRect(QPoint(0, 0), tabs_->size());
    option.shape = tabs_->tabBar()->shape();
    option.tabBarSize = tabs_->tabBar()->sizeHint();
    option.lineWidth = tabs_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs_);
    const int page =
        tabs_->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, tabs_).height();
    int lacking = 0;
    for (int i = 0; i < tabs_->count(); ++i) {
        for (QWidget* box : tabs_->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            lacking = std::max(lacking, box->geometry().bottom() + 1 - page);
        }
    }
    if (lacking > 0) {
        tabs_->resize(tabs_->width(), tabs_->height() + lacking);
    }
}

void frmMFTxns::SetHeight(double twips) {
    Move(Left(), Top(), Width(), static_cast<int>(twips));
}

void frmMFTxns::PopulateCombos() {
    err::Guard(QStringLiteral("frmMFTxns.PopulateCombos"), [&] {
        // The design's fixed items.
        for (const char* sal : {"Combo22", "Combo23", "Combo2", "Combo12", "Combo3", "Combo1"}) {
            forms::VbComboBox* l = List(sal);
            l->Clear();
            for (const char* t : {"Mr.", "Mrs.", "Ms."}) {
                l->AddItem(QString::fromLatin1(t));
            }
        }
        List("Combo6")->Clear();
        List("cmbUNRedemAmt")->Clear();
        List("Combo9")->Clear();
        for (const char* t : {"Enter the Amount", "Entire Amount"}) {
            List("Combo6")->AddItem(QString::fromLatin1(t));
            List("cmbUNRedemAmt")->AddItem(QString::fromLatin1(t));
        }
        for (const char* t : {"Cheque", "DD"}) {
            List("Combo9")->AddItem(QString::fromLatin1(t));
        }

        List("cmbClientType")->Clear();
        List("cmbClientType")->AddItem(kRegistered);
        List("cmbClientType")->setListIndex(0);
        List("cmbDelMode")->Clear();
        List("cmbDelMode")->AddItem(QStringLiteral("Demat"));
        List("cmbDelMode")->AddItem(QStringLiteral("Physical"));
        List("cmbDelMode")->setListIndex(0);
        List("cmbDepDet")->Clear();
        List("cmbDepDet")->AddItem(QStringLiteral("NSDL"));
        List("cmbDepDet")->setListIndex(0);
        List("cmbMode")->Clear();
        List("cmbMode")->AddItem(QStringLiteral("Single"));
        List("cmbMode")->AddItem(QStringLiteral("Joint"));
        List("cmbMode")->setListIndex(0);

        const std::shared_ptr<const CMF> mf = SchemeInHand();
        if (!mf) {
            return;
        }
        forms::VbComboBox* types = List("cmbTxnType");
        types->Clear();
        if (mf->IsPurchaseAvailable) {
            types->AddItem(QStringLiteral("Purchase"));
            FillPayout(0, 5, *mf, true);
        }
        if (mf->IsAddPurchaseAvailable) {
            types->AddItem(QStringLiteral("Purchase Additional"));
        }
        if (mf->IsRedeemAvailable) {
            types->AddItem(QStringLiteral("Redeem"));
            FillPayout(2, 2, *mf, false);
        }
        if (mf->IsSwitchAvailable) {
            types->AddItem(QStringLiteral("Switch"));
            FillPayout(1, 1, *mf, true);
        }
        if (mf->IsSIPAvailable) {
            types->AddItem(QStringLiteral("SIP"));
            FillFrequency(List("Combo14"), mf->SIPFreq);
            FillPayout(5, 0, *mf, true);
        }
        if (mf->IsSWPAvailable) {
            types->AddItem(QStringLiteral("SWP"));
            FillFrequency(List("Combo7"), mf->SWPFreq);
            FillPayout(3, 3, *mf, true);
        }
        if (mf->IsSTPAvailable) {
            types->AddItem(QStringLiteral("STP"));
            FillFrequency(List("Combo13"), mf->STPFreq);
            FillPayout(4, 4, *mf, true);
        }
        if (types->ListCount() > 0) {
            types->setListIndex(0);
        }
        List("Combo15")->Clear();
        List("Combo15")->AddItem(QStringLiteral("Single"));
        List("Combo15")->AddItem(QStringLiteral("Joint"));
        List("Combo15")->setListIndex(0);
        for (const char* l : {"Combo22", "Combo23", "Combo2", "Combo12", "Combo3", "Combo1",
                              "Combo5", "Combo6", "cmbUNRedemUnits", "cmbUNRedemAmt"}) {
            if (List(l)->ListCount() > 0) {
                List(l)->setListIndex(0);
            }
        }
        for (const char* p :
             {"DTPicker4", "DTPicker7", "DTPicker1", "DTPicker2", "DTPicker5", "DTPicker6"}) {
            Picker(p)->setDate(QDate::currentDate());
        }
    });
}

void frmMFTxns::FillPayout(int index, int label, const CMF& scheme, bool dividendTest) {
    forms::VbComboBox* list = cmbDivident(index);
    if (!dividendTest) {
        chkDivident(index)->setEnabled(true);
        list->setEnabled(true);
        AddPayouts(list, scheme.PayoutMechanism);
        return;
    }
    const bool offered = OffersDividend(scheme);
    chkDivident(index)->setEnabled(offered);
    Label8(label)->setEnabled(offered);
    if (!offered) {
        list->Clear();
    }
    list->setEnabled(offered);
    if (offered) {
        AddPayouts(list, scheme.PayoutMechanism);
    }
}

void frmMFTxns::FillFrequency(forms::VbComboBox* list, const QString& letters) {
    const std::pair<const char*, const char*> names[] = {{"F", "Fortnightly"}, {"W", "Weekly"},
                                                         {"M", "Monthly"},     {"Q", "Quarterly"},
                                                         {"H", "Half Yearly"}, {"A", "Yearly"}};
    for (const QString& piece : letters.split(u'/')) {
        for (const auto& [code, name] : names) {
            if (piece == QLatin1String(code)) {
                list->AddItem(QString::fromLatin1(name));
            }
        }
        if (list->ListCount() > 0) {
            list->setListIndex(0);
        }
    }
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

// ---- layout ---------------------------------------------------------------------------------

void frmMFTxns::ShowTab(int index) {
    for (int t = 0; t < tabs_->count(); ++t) {
        tabs_->setTabVisible(t, t == index);
        if (t == index) {
            tabs_->setCurrentIndex(t);
        }
    }
}

void frmMFTxns::cmbClientType_Click() {
    err::Guard(QStringLiteral("cmdClientType_Click"), [&] {
        ClearData();
        const bool registered = List("cmbClientType")->Text() == kRegistered;
        const QString type = List("cmbTxnType")->Text();
        const bool purchaseLike = type == QLatin1String("Purchase") || type == QLatin1String("SIP");
        for (QLabel* h : lblHolding_) {
            h->setVisible(registered);
        }
        Label("Label71")->setEnabled(!registered);
        if (registered) {
            edtClientId_->setEnabled(true);
        } else {
            edtClientId_->clear();
            edtClientId_->setEnabled(false);
        }
        if (purchaseLike) {
            Frame("Frame42")->setVisible(registered);
        }
        cmdGetDeatils_->setText(registered ? QStringLiteral("Get Details")
                                           : QStringLiteral("Enter Details"));
        if (registered) {
            SetHeight(kCollapsedHeight * forms::VerticalScale());
        }
        for (forms::VbComboBox* payout : cmbDivident_) {
            const int found = payout->findText(QStringLiteral("ECS"));
            if (registered && payout->ListCount() > 0 && found < 0) {
                payout->AddItem(QStringLiteral("ECS"));
            } else if (!registered && found >= 0) {
                payout->RemoveItem(found);
            }
        }
        for (const char* l : {"Combo5", "cmbUNRedemUnits"}) {
            forms::VbComboBox* list = List(l);
            list->Clear();
            list->AddItem(QStringLiteral("No.of Units"));
            list->AddItem(QStringLiteral("Enter The Amount"));
            if (registered) {
                list->AddItem(QStringLiteral("Entire Investment"));
            }
            list->setListIndex(0);
        }
    });
}

void frmMFTxns::cmbTxnType_Click() {
    err::Guard(QStringLiteral("cmdTxnType_Click"), [&] {
        ClearData();
        const QString type = List("cmbTxnType")->Text();
        const QString client = List("cmbClientType")->Text();
        const QString id = edtClientId_->text().trimmed();
        if (client == kRegistered && !id.isEmpty()) {
            heldFolioCount_ = 0;
            const platform::Bstr clientId = Wide(id);
            const platform::Bstr symbol = Wide(funds::SelectedSchemeSymbol());
            const platform::Bstr blank(" ");
            rec::FundQueryRec q{};
            q.QueryKind = type == QLatin1String("Purchase") || type == QLatin1String("SIP") ? 5 : 6;
            q.ClientCode = clientId.get();
            q.ResumeDate = 0;
            q.ResumeTime = blank.get();
            q.Symbol = symbol.get();
            q.PaymentMode = 2;
            q.ClientType = 2;
            q.Segment = 9;
            q.IpoStatus = 11;
            Holdings().Hide();
            Holdings().grdHold()->table().clearRows();
            auto& joint = forms::FormRegistry::Get<frmMFJoint>();
            joint.Hide();
            joint.grdThis1()->table().clearRows();
            lastSend_ = mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "UIIPOQRYRQ",
                                                 &q, static_cast<int32_t>(sizeof q));
        }
        int which = -1;
        for (int i = 0; i < 7; ++i) {
            if (type == QLatin1String(kTypes[i])) {
                which = i;
                break;
            }
        }
        if (which < 0) {
            return;
        }
        // Fixed heights of the unregistered layout, by type.
        const int unregistered[] = {9210, 7035, 5445, 5445, 9210, 5115, 5880};
        if (which == 0) {
            SetHeight(kCollapsedHeight * forms::VerticalScale());
        }
        if (client == kUnRegistered) {
            SetHeight(unregistered[which]);
        }
        const char* const panels[] = {"Frame15", "Frame28", "Frame14", "Frame19",
                                      "Frame15", "Frame23", "Frame35"};
        const int tabOf[] = {0, 1, 2, 3, 0, 5, 6};
        if (which == 0 || which == 4) {
            tabs_->setTabText(0, QString::fromLatin1(kTypes[which]));
            Frame("fraUNPurchase")->setVisible(which == 0);
            Frame("Frame40")->setVisible(which == 4);
        }
        Frame(panels[which])->setVisible(true);
        if (which == 1) {
            Frame("Frame44")->setVisible(true);
        }
        ShowTab(tabOf[which]);
        const char* const folios[] = {"Combo10", "Combo17", "Combo18", "Combo19",
                                      "Combo10", "Combo20", "Combo21"};
        forms::VbComboBox* folio = List(folios[which]);
        folio->Clear();
        if (which == 0 || which == 4) {
            folio->AddItem(kNew);
            folio->setListIndex(0);
        }
        if (which != 4) {
            for (const char* f :
                 {"Frame15", "Frame28", "Frame44", "Frame14", "Frame19", "Frame23", "Frame35"}) {
                if (QLatin1String(f) != QLatin1String(panels[which]) &&
                    !(which == 1 && QLatin1String(f) == QLatin1String("Frame44"))) {
                    Frame(f)->setVisible(false);
                }
            }
        }
    });
}

void frmMFTxns::cmbDelMode_Click() {
    const bool demat = List("cmbDelMode")->Text() == QLatin1String("Demat");
    Frame("Frame2")->setEnabled(demat);
    funds::PaintField(List("cmbDPID"), demat);
    for (const char* b : {"edtDepName", "edtDPID", "edtDPAcc"}) {
        funds::PaintField(Box(b), demat, false);
    }
}

void frmMFTxns::cmbMode_Click() {
    err::Guard(QStringLiteral("cmdMode_Click"), [&] {
        const QString mode = List("cmbMode")->Text();
        const bool joint = mode == QLatin1String("Joint");
        if (mode != QLatin1String("Single") && !joint) {
            return;
        }
        Frame("Frame8")->setEnabled(joint);
        if (!joint) {
            Check("Check1")->setChecked(false);
        }
        funds::PaintField(List("Combo2"), joint, false);
        funds::PaintField(List("Combo3"), joint, false);
        if (!joint) {
            List("Combo3")->setEnabled(true);
        }
        for (const char* b : {"edtApplicaant2Name", "edtApplicaant3Name", "edtPAN2", "edtPAN3"}) {
            QLineEdit* box = Box(b);
            funds::PaintField(box, joint, false);
            if (!joint) {
                box->clear();
            }
            if (joint || QLatin1String(b) == QLatin1String("edtApplicaant3Name") ||
                QLatin1String(b) == QLatin1String("edtPAN3")) {
                box->setEnabled(true);
            }
        }
    });
}

void frmMFTxns::Combo10_Click() {
    err::Guard(QStringLiteral("frmMFTxns.Combo10_Click"), [&] {
        if (List("Combo10")->ListIndex() < 0) {
            return;  // the reset's list, nothing chosen
        }
        forms::VbComboBox* mode = List("cmbMode");
        auto searches = [this](bool on) {
            for (int i = 0; i < 2; ++i) {
                findChild<QPushButton*>(QStringLiteral("cmdSearch_%1").arg(i))->setEnabled(on);
            }
        };
        if (List("Combo10")->Text() != kNew) {
            if (FindFolio(List("Combo10")->Text())) {
                const int hold = HeldField("Hold").toInt();
                if (hold == 0 || hold == 1) {
                    mode->setText(hold == 0 ? QStringLiteral("Single") : QStringLiteral("Joint"));
                }
                mode->setEnabled(false);
                const bool joint = mode->Text() == QLatin1String("Joint");
                Box("edtApplicaant2Name")->setText(HeldField("Joint1"));
                Box("edtApplicaant3Name")->setText(HeldField("Joint2"));
                Box("edtPAN2")->setText(HeldField("AppPan2"));
                Box("edtPAN3")->setText(HeldField("AppPan3"));
                if (joint && !HeldField("Joint1").trimmed().isEmpty()) {
                    Check("Check1")->setChecked(true);
                }
                if (joint && !HeldField("Joint2").trimmed().isEmpty()) {
                    Check("Check2")->setChecked(true);
                }
                for (QWidget* w : std::initializer_list<QWidget*>{
                         Box("edtApplicaant2Name"), Box("edtApplicaant3Name"), Box("edtPAN2"),
                         Box("edtPAN3"), List("Combo2"), List("Combo3"), Check("Check1"),
                         Check("Check2")}) {
                    w->setEnabled(false);
                }
                searches(false);
            }
            List("Combo8")->setEnabled(false);
            return;
        }
        List("Combo8")->setEnabled(true);
        grid::MemTable& joint = forms::FormRegistry::Get<frmMFJoint>().grdThis1()->table();
        if (joint.recordCount() == 0) {
            mode->setText(QStringLiteral("Single"));
            mode->setEnabled(false);
            return;
        }
        joint.setRecNo(0);
        mode->setText(QStringLiteral("Joint"));
        mode->setEnabled(false);
        Check("Check1")->setChecked(true);
        Box("edtApplicaant2Name")
            ->setText(joint.fieldByName(QStringLiteral("JointName")).toString());
        Box("edtPAN2")->setText(joint.fieldByName(QStringLiteral("AppPan")).toString());
        Box("edtApplicaant2Name")->setEnabled(false);
        Box("edtPAN2")->setEnabled(false);
        if (joint.recordCount() > 1) {
            joint.setRecNo(1);
            Check("Check2")->setChecked(true);
            Box("edtApplicaant3Name")
                ->setText(joint.fieldByName(QStringLiteral("JointName")).toString());
            Box("edtPAN3")->setText(joint.fieldByName(QStringLiteral("AppPan")).toString());
            Box("edtApplicaant3Name")->setEnabled(false);
            Box("edtPAN3")->setEnabled(false);
        }
        searches(false);
    });
}

void frmMFTxns::Combo17_Click() {
    auto buttons = [this](bool on) {
        for (int i = 0; i < 2; ++i) {
            findChild<QPushButton*>(QStringLiteral("Command3_%1").arg(i))->setEnabled(on);
        }
    };
    if (List("Combo17")->Text() == kNew) {
        List("Combo15")->setEnabled(true);
        buttons(true);
        return;
    }
    if (!FindFolio(List("Combo17")->Text())) {
        return;
    }
    const int hold = HeldField("Hold").toInt();
    if (hold == 0 || hold == 1) {
        List("Combo15")->setText(hold == 0 ? QStringLiteral("Single") : QStringLiteral("Joint"));
    }
    List("Combo15")->setEnabled(false);
    const std::pair<const char*, const char*> boxes[] = {
        {"Text24", "Joint1"}, {"Text27", "Joint2"}, {"Text43", "AppPan2"}, {"Text38", "AppPan3"}};
    for (const auto& [box, column] : boxes) {
        Box(box)->setText(HeldField(column));
        Box(box)->setEnabled(false);
    }
    List("Combo22")->setEnabled(false);
    List("Combo23")->setEnabled(false);
    buttons(false);
}

void frmMFTxns::Combo15_Click() {
    const QString mode = List("Combo15")->Text();
    const bool joint = mode == QLatin1String("Joint");
    if (mode != QLatin1String("Single") && !joint) {
        return;
    }
    Frame("Frame44")->setEnabled(joint);
    for (const char* l : {"Combo22", "Combo23"}) {
        funds::PaintField(List(l), joint, false);
    }
    for (const char* b : {"Text24", "Text27", "Text43", "Text38"}) {
        funds::PaintField(Box(b), joint, false);
    }
    if (joint) {
        for (const char* b : {"Text24", "Text27", "Text43", "Text38"}) {
            Box(b)->setEnabled(true);
        }
    } else {
        List("Combo23")->setEnabled(true);
        Box("Text27")->setEnabled(true);
        Box("Text38")->setEnabled(true);
    }
}

void frmMFTxns::Frequency_Click(forms::VbComboBox* frequency) {
    const std::shared_ptr<const CMF> mf = SchemeInHand();
    if (!mf) {
        return;
    }
    forms::VbComboBox* dates = nullptr;
    QString text;
    if (frequency == List("Combo14")) {
        dates = List("cmbSIPDate");
        text = mf->SIPDates;
    } else if (frequency == List("Combo13")) {
        dates = List("cmbSTPDate");
        text = mf->STPDates;
    } else {
        dates = List("cmbSWPDate");
        text = mf->SWPDates;
    }
    dates->Clear();
    const QString chosen = frequency->Text();
    if (chosen.isEmpty()) {
        return;
    }
    const QChar letter = chosen[0];
    // Weekly and fortnightly plans run on any day of the month when no list of days is given.
    const bool anyDay = letter == u'W' || letter == u'F';
    for (const QString& entry : text.isEmpty() ? QStringList() : text.split(u'#')) {
        if (entry.isEmpty()) {
            continue;
        }
        const bool match = entry[0] == letter || (letter == u'Y' && entry[0] == u'A');
        if (!match) {
            continue;
        }
        const QStringList pieces = entry.mid(2).split(u'/');
        if (pieces.size() <= 1 && anyDay) {
            for (int day = 1; day <= 31; ++day) {
                dates->AddItem(QString::number(day));
            }
            continue;
        }
        for (const QString& p : pieces) {
            dates->AddItem(p);
        }
    }
    if (dates->ListCount() > 0) {
        dates->setListIndex(0);
    }
}

void frmMFTxns::Choice_Click(forms::VbComboBox* choice) {
    QLineEdit* target = nullptr;
    QString whole;
    QString folio;
    if (choice == List("Combo5")) {
        target = Box("edtUNSwtUnits");
        whole = QStringLiteral("Entire Investment");
        folio = List("Combo18")->Text();
        if (!target->isEnabled()) {
            return;
        }
    } else if (choice == List("Combo6")) {
        target = Box("edtUNSwtAmt");
        whole = QStringLiteral("Entire Amount");
        folio = List("Combo18")->Text();
        if (!target->isEnabled()) {
            return;
        }
    } else {
        target = Box("edtUNRedemUnits");
        whole = QStringLiteral("Entire Investment");
        folio = List("Combo19")->Text();
        if (!choice->isEnabled()) {
            return;
        }
    }
    if (choice->Text() != whole) {
        target->setReadOnly(false);
        target->clear();
        return;
    }
    target->setReadOnly(true);
    if (!FindFolio(folio)) {
        return;
    }
    const QString held = HeldField("UHeld");
    if (choice == List("Combo6")) {
        const double value =
            funds::NumericValue(held) * funds::NumericValue(Label("lblNAV")->text());
        target->setText(QString::number(value, 'g', 15));
    } else {
        target->setText(held);
    }
}

void frmMFTxns::chkDivident_Click(int index) {
    cmbDivident(index)->setEnabled(!chkDivident(index)->isChecked());
}

void frmMFTxns::UnitsAmount_LostFocus(QLineEdit* source) {
    QLineEdit* other = source == Box("edtUNSwtUnits") ? Box("edtUNSwtAmt")
                       : source == Box("edtUNSwtAmt") ? Box("edtUNSwtUnits")
                                                      : Box("edtUNRedemUnits");
    if (!source->text().isEmpty()) {
        other->clear();
        funds::PaintField(other, false);
    } else {
        funds::PaintField(other, true);
    }
}

// ---- searches and dialogs -------------------------------------------------------------------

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

void frmMFTxns::FillSearchCandidates(bool forSwitch) {
    auto& search = forms::FormRegistry::Get<frmMFSearch>();
    grid::MemTable& t = search.grdSearch()->table();
    t.beginUpdate();
    t.clearRows();
    const QString house = forms::FormRegistry::Get<frmMFView>().FNAME.trimmed();
    for (const auto& mf : *refdata::MFMasterList()) {
        const bool allowed = forSwitch ? mf->IsSwitchAvailable : mf->IsSTPAvailable;
        if (allowed && mf->AmcName.trimmed() == house) {
            frmMFSearch::RandomAddRowsToGridDataSet1(t, *mf, 0);
        }
    }
    t.endUpdate();
    t.first();
}

void frmMFTxns::Command1_Click() {
    FillSearchCandidates(true);
    prompt::Prompt().showModal(forms::FormRegistry::Get<frmMFSearch>());
    Box("edtUNShtoSwitch")->setEnabled(true);
    Box("edtUNShtoSwitch")->setText(frmMFSearch::sName());
    if (frmMFSearch::uniq().trimmed().isEmpty()) {
        return;
    }
    const int16_t at = GetMFNum(frmMFSearch::uniq());
    const std::shared_ptr<const CMF> target =
        at == kNoScheme ? nullptr : refdata::MFDisplayList()->Item(at);
    forms::VbComboBox* payout = cmbDivident(1);
    const bool offered = target && OffersDividend(*target);
    chkDivident(1)->setEnabled(offered);
    Label8(1)->setEnabled(offered);
    payout->Clear();
    payout->setEnabled(offered);
    if (offered) {
        AddPayouts(payout, target->PayoutMechanism);
    }
}

void frmMFTxns::Command2_Click() {
    FillSearchCandidates(false);
    prompt::Prompt().showModal(forms::FormRegistry::Get<frmMFSearch>());
    Box("Text40")->setEnabled(true);
    Box("Text40")->setText(frmMFSearch::sName());
}

QString frmMFTxns::BankSearchAddress() {
    const QString user = web::Store().UniqueUserId();
    return web::PageAddress(web::WebBaseURL())
        .text(u"/switchMod.do?prefix=/Sysadmin&page=/searchbank.jsp?Kvorequest=YES&sessioncontext=")
        .value(web::Store().SessionContext())
        .key(u"onbehalfid", user)
        .key(u"sendersubid", user)
        .key(u"kvoofficeid", refdata::Settings().OfficeID())
        .text(u"&form=form&bankid=bankid&dontDisable=dontDisable&dest=dest")
        .str();
}

void frmMFTxns::OpenBankSearchPage() {
    web::OpenPage(QStringLiteral("Bank List"), BankSearchAddress(), QStringLiteral("Bank List  "));
}

// ---- investor details and holdings ----------------------------------------------------------

void frmMFTxns::cmdGetDeatils_Click() {
    err::Guard(QStringLiteral("frmMFTxns.cmdGetDeatils_Click"), [&] {
        if (cmdGetDeatils_->text() != QLatin1String("Get Details")) {
            return;
        }
        const QString id = edtClientId_->text().trimmed();
        if (id.isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            edtClientId_->setFocus();
            return;
        }
        if (List("cmbClientType")->Text() != kRegistered) {
            return;
        }
        Frame("Frame42")->setVisible(true);
        const platform::Bstr client = Wide(id);
        const platform::Bstr user = Wide(id);
        const platform::Bstr blank1(" ");
        const platform::Bstr blank2(" ");
        const platform::Bstr kind("MF");
        rec::InvestorDetailQueryRec q{client.get(), user.get(), blank1.get(), blank2.get(),
                                      kind.get()};
        session::Flags().InvDetailRequester = QStringLiteral("MF");
        forms::FormRegistry::Get<frmMFJoint>().Hide();
        List("cmbDPID")->Clear();
        List("cmbCombo1")->Clear();
        List("Combo8")->Clear();
        List("Combo8")->AddItem(kSelectBank);
        List("Combo8")->setListIndex(0);
        grdThis_->table().close();
        grdThis_->table().open();
        grdThis_->table().clearRows();
        ClearData();
        // A new investor: the last one's particulars, guardian and nominee go.
        Personal().Clear();
        funds::ClearConfirmedDetails();
        lastSend_ =
            mdlMainGenericCode::Send(hWnd(), "DTLQRYRQ", &q, static_cast<int32_t>(sizeof q));
        cmbTxnType_Click();
    });
}

void frmMFTxns::CallResponseHold(const notification::HoldingItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFTxns.CallResponseHold"), [&] {
        const int32_t count = item.raw.RecordCount;
        const QString folio = item.text(&rec::HoldingRowRec::AccountNo);
        heldFolios_.ReDimPreserve(heldFolioCount_);
        const QString type = List("cmbTxnType")->Text();
        if (count != 0) {
            Holdings().Hide();
            Holdings().grdHold()->table().open();
            Holdings().RandomAddRowsToGrid(item);
            heldFolios_.ReDimPreserve(heldFolioCount_);
            heldFolios_(heldFolioCount_) = folio;
            ++heldFolioCount_;
            const vb::Array<QString> distinct = frmMFView::UniqueValues(heldFolios_);
            List("Combo10")->Clear();
            List("Combo10")->AddItem(kNew);
            const char* const others[] = {"Combo17", "Combo18", "Combo19", "Combo20", "Combo21"};
            for (const char* l : others) {
                List(l)->Clear();
            }
            for (int i = distinct.LBound(); i <= distinct.UBound(); ++i) {
                const QString f = distinct(i).trimmed();
                List("Combo10")->AddItem(f);
                for (const char* l : others) {
                    List(l)->AddItem(f);
                }
            }
            List("Combo10")->setListIndex(0);
            for (const char* l : others) {
                if (List(l)->ListCount() > 0) {
                    List(l)->setListIndex(0);
                }
            }
        }
        const bool purchaseLike = type == QLatin1String("Purchase") || type == QLatin1String("SIP");
        bool known = false;
        for (const char* t : kTypes) {
            known = known || type == QLatin1String(t);
        }
        if (purchaseLike || (known && count != 0)) {
            SetHeight(kExpandedHeight * forms::VerticalScale());
        } else if (count == 0) {
            SetHeight(kCollapsedHeight * forms::VerticalScale());
            prompt::MsgBox(QStringLiteral("Holding Not Available"), prompt::vbOKOnly);
        }
    });
}

// One bank account of the investor of a bank reply: a row of the bank table and
// an entry of the bank list, which keeps "Select a New Bank" chosen.
void frmMFTxns::FormUpdateBank(const notification::BankItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("FormUpdateBank"), [&] {
        using B = rec::InvestorBankRec;
        grid::MemTable& t = grdThis_->table();
        t.append();
        const std::pair<const char*, char16_t * B::*> fields[] = {
            {"Bacc", &B::Bacc},     {"BaccType", &B::BaccType}, {"Addr", &B::Addr},
            {"Branch", &B::Branch}, {"BName", &B::BName},       {"BID", &B::BID}};
        for (const auto& [column, field] : fields) {
            t.setFieldByName(QString::fromLatin1(column), item.text(field));
        }
        t.post();
        List("Combo8")->AddItem(item.text(&B::BName) + u'-' + item.text(&B::Bacc));
        List("Combo8")->setListIndex(0);
    });
}

QString frmMFTxns::GetLeadingWord(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && ((text[n] >= u'A' && text[n] <= u'Z') ||
                               (text[n] >= u'a' && text[n] <= u'z') || text[n] == u':')) {
        ++n;
    }
    return text.left(n);
}

vb::Array<QString> frmMFTxns::UniqueValues(const vb::Array<QString>& OrigArray) {
    return frmMFView::UniqueValues(OrigArray);
}

void frmMFTxns::CallResponse(const notification::InvestorDetailItem& item) {
    ensureLoaded();
    FormUpdate(item);
}

void frmMFTxns::FormUpdate(const notification::InvestorDetailItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFTxns.FormUpdate"), [&] {
        using D = rec::InvestorDetailRec;
        auto& personal = forms::FormRegistry::Get<frmMFDetailsPer>();
        const QDate birth = personal.FillFromReply(item);
        Label("Label46")->setEnabled(birth.isValid() && funds::AgeInYears(birth) <= 18);
        // The first applicant's name and PAN on every panel of the ticket.
        for (const char* name : {"edtAppName", "Text56", "Text17", "Text20", "Text23", "Text46"}) {
            Box(name)->setText(item.text(&D::Text8));
            Box(name)->setEnabled(false);
        }
        for (const char* pan : {"edtPAN1", "Text1", "Text45", "Text22", "Text21", "Text18"}) {
            Box(pan)->setText(item.text(&D::Text68));
            Box(pan)->setEnabled(false);
        }
        List("Combo1")->setEnabled(false);
    });
}

void frmMFTxns::CallResponseDet(const notification::JointItem& item) {
    ensureLoaded();
    FormUpdateDP(item);
}

void frmMFTxns::FormUpdateDP(const notification::JointItem& item) {
    forms::FormRegistry::Get<frmMFJoint>().TakeDeliveredHolder(item, session::Session().LogTrace);
    Combo10_Click();
}

// One depository account of a depository reply.
void frmMFTxns::FormUpdateDPDet(const notification::DpItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFTxns.FormUpdateDPDet"), [&] {
        using P = rec::InvestorDpRec;
        const QString id = item.text(&P::DepId);
        const QString account = item.text(&P::DepAccNo);
        const QString holder = item.text(&P::DepName);
        List("cmbCombo1")->AddItem(id + u'-' + GetLeadingWord(holder));
        List("cmbDPID")->AddItem(id + u'-' + account);
        Box("edtDPAcc")->setText(account);
        Box("edtDPID")->setText(id);
        Box("edtDepName")->setText(holder);
        for (const char* b : {"edtDepName", "edtDPID", "edtDPAcc"}) {
            Box(b)->setEnabled(false);
        }
        List("cmbCombo1")->setListIndex(0);
        List("cmbDPID")->setListIndex(0);
    });
}

// ---- reset ----------------------------------------------------------------------------------

void frmMFTxns::ClearData() {
    err::Guard(QStringLiteral("ClearData"), [&] {
        for (auto& [name, box] : boxes_) {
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
        for (QCheckBox* c : chkDivident_) {
            c->setChecked(false);
        }
    });
}

// ---- accept ---------------------------------------------------------------------------------

namespace {

// A failed check: the message, then the focus (only to an enabled box when asked).
bool Fail(QWidget* focus, const QString& text, bool onlyIfEnabled = false) {
    prompt::MsgBox(text, prompt::vbOKOnly);
    if (focus != nullptr && (!onlyIfEnabled || focus->isEnabled())) {
        focus->setFocus();
    }
    return false;
}

// The PAN check of a box: a blank box passes; a short or malformed one fails.
bool PanPasses(QLineEdit* box, const QString& text, bool onlyIfEnabled = false) {
    if (Blank(box)) {
        return true;
    }
    bool bad = box->text().size() < 10;
    if (!bad) {
        funds::PanErrorFlag() = 0;
        frmMFTxns::ValidatePanNumber(box->text());
        bad = funds::PanErrorFlag() == 1;
    }
    if (!bad) {
        return true;
    }
    prompt::MsgBox(text, prompt::vbInformation, QStringLiteral("Valid PAN is required"));
    if (!onlyIfEnabled || box->isEnabled()) {
        box->setFocus();
    }
    return false;
}

// One or two leading letters, then digits; without a letter, digits but not ten of them.
bool ApplicationNumberPasses(const QString& s) {
    auto isLetter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    auto digitsFrom = [&](qsizetype from) {
        for (qsizetype i = from; i < s.size(); ++i) {
            if (s[i] < u'0' || s[i] > u'9') {
                return false;
            }
        }
        return true;
    };
    if (!s.isEmpty() && isLetter(s[0])) {
        return s.size() > 1 && isLetter(s[1]) ? digitsFrom(2) : digitsFrom(1);
    }
    return s.size() != 10 && digitsFrom(0);
}

void PutDividend(funds::FundOrderRecord& r, QCheckBox* check, forms::VbComboBox* payout) {
    if (payout->isEnabled()) {
        const QString t = payout->Text();
        if (t == QLatin1String("Cheque")) {
            r.SetInt(kPayoutMechanism, 0);
        } else if (t == QLatin1String("DD")) {
            r.SetInt(kPayoutMechanism, 1);
        } else if (t == QLatin1String("ECS")) {
            r.SetInt(kPayoutMechanism, 2);
        }
        r.SetInt(s::DividendOption, 3);
    } else {
        r.SetInt(kPayoutMechanism, 3);
        r.SetInt(s::DividendOption, 2);
    }
    if (!payout->isEnabled() && !check->isEnabled()) {
        r.SetInt(s::DividendOption, 4);
    }
}

}  // namespace

void frmMFTxns::cmdAccept_Click() {
    err::Guard(QStringLiteral("cmdAccept_Click"), [&] { Accept(); });
}

bool frmMFTxns::Accept() {
    auto& retained = mdlMain::retainedAccountCode();
    retained = mdlMain::OrderEntryDefaults().RetainAccountCode == 1
                   ? edtClientId_->text().trimmed()
                   : mdlMain::OrderEntryDefaults().OfficeId.trimmed();
    const QString type = List("cmbTxnType")->Text();
    const bool registered = List("cmbClientType")->Text() == kRegistered;
    const double panAmount = funds::NumericValue(funds::SelectedScheme().PANReqAmount);
    const QString pan1Text = QStringLiteral("Applicant PAN is Not a Valid PAN.");
    auto amountChecks = [](QLineEdit* amount, bool onlyIfEnabled) {
        if (Blank(amount)) {
            return Fail(amount, QStringLiteral("Amount cannot be empty"), onlyIfEnabled);
        }
        if (funds::NumericValue(amount->text()) == 0) {
            return Fail(amount, QStringLiteral("Amount cannot be Zero"), onlyIfEnabled);
        }
        return true;
    };
    auto applicantChecks = [&](const char* name, const char* pan, const char* folio,
                               bool panFocusIfEnabled) {
        if (Blank(Box(name))) {
            return Fail(Box(name), QStringLiteral("Applicant Name cannot be empty"));
        }
        if (!PanPasses(Box(pan), pan1Text, panFocusIfEnabled)) {
            return false;
        }
        if (List(folio)->Text().trimmed().isEmpty()) {
            return Fail(List(folio), QStringLiteral("Applicant Folio Acc. No. cannot be empty"));
        }
        return true;
    };
    auto jointChecks = [&](const QString& pan2Text, const QString& pan3Text) {
        const QString mode = List("cmbMode")->Text();
        if (mode == QLatin1String("Joint")) {
            const bool c1 = Check("Check1")->isChecked();
            const bool c2 = Check("Check2")->isChecked();
            if (c1 && !PanPasses(Box("edtPAN2"), pan2Text, true)) {
                return false;
            }
            if (c2 && !PanPasses(Box("edtPAN3"), pan3Text, true)) {
                return false;
            }
            if (!c1 && !c2) {
                return Fail(nullptr, QStringLiteral("Please Choose any one Joint Applicant"));
            }
        } else if (mode == QLatin1String("Survivor")) {
            return PanPasses(Box("edtPAN2"), pan2Text, true);
        }
        return true;
    };

    const bool purchase = type == QLatin1String("Purchase");
    const bool sip = type == QLatin1String("SIP");
    if (purchase || sip) {
        const QString pan2 = QStringLiteral("Applicant2 PAN is Not a Valid PAN.");
        const QString pan3 = QStringLiteral("Applicant3 PAN is Not a Valid PAN.");
        QLineEdit* amountBox = sip ? Box("Text48") : Box("edtAmount");
        if (registered) {
            if (!PanPasses(Box("edtPAN1"), QStringLiteral("Not a Valid PAN."), true) ||
                !jointChecks(pan2, pan3)) {
                return false;
            }
        } else if (List("cmbClientType")->Text() == kUnRegistered) {
            if (Blank(Box("edtAppName"))) {
                return Fail(Box("edtAppName"), QStringLiteral("Applicant Name cannot be empty"));
            }
            if (purchase) {
                const QString num = Box("edtAppNum")->text().trimmed();
                if (num.isEmpty()) {
                    return Fail(Box("edtAppNum"),
                                QStringLiteral("Application Number cannot be empty"));
                }
                if (!ApplicationNumberPasses(num)) {
                    return Fail(Box("edtAppNum"), QStringLiteral("Invalid Application Number"));
                }
            }
            if (Blank(Box("edtPAN1")) && List("Combo10")->Text() == kNew &&
                funds::NumericValue(amountBox->text()) > panAmount) {
                return Fail(Box("edtPAN1"), QStringLiteral("Applicant1 PAN cannot be empty"));
            }
            if (!PanPasses(Box("edtPAN1"), QStringLiteral("Applicant1 PAN is Not a Valid PAN.")) ||
                !jointChecks(pan2, pan3)) {
                return false;
            }
        }
        if (sip) {
            if (Blank(Box("Text49"))) {
                return Fail(Box("Text49"), QStringLiteral("No. of Cheques cannot be empty"));
            }
            if (Blank(Box("Text48"))) {
                return Fail(Box("Text48"), QStringLiteral("Amount cannot be empty"));
            }
            if (funds::NumericValue(Box("Text48")->text()) == 0) {
                return Fail(Box("Text48"), QStringLiteral("Amount cannot be Zero"));
            }
            if (funds::NumericValue(Box("Text49")->text()) == 0) {
                return Fail(Box("Text49"), QStringLiteral("No Of Cheque cannot be zero "));
            }
        } else if (!amountChecks(Box("edtAmount"), true)) {
            return false;
        }
        if (Blank(Box("edtPAN1")) && List("Combo10")->Text().isEmpty()) {
            return Fail(List("Combo10"), QStringLiteral("Folio Account No cannot be empty"));
        }
        if (registered && List("Combo10")->Text() == kNew &&
            (List("Combo8")->Text() == kSelectBank || List("Combo8")->ListIndex() < 1)) {
            return Fail(List("Combo8"), QStringLiteral("Please Choose a Bank"), true);
        }
    } else if (type == QLatin1String("Purchase Additional")) {
        if (!applicantChecks("Text56", "Text1", "Combo17", false) ||
            !amountChecks(Box("Text34"), false)) {
            return false;
        }
    } else if (type == QLatin1String("Switch")) {
        if (!applicantChecks("Text17", "Text18", "Combo18", false)) {
            return false;
        }
        if (Blank(Box("edtUNShtoSwitch"))) {
            return Fail(nullptr, QStringLiteral("Scheme to Switch cannot be empty"));
        }
        QLineEdit* units = Box("edtUNSwtUnits");
        QLineEdit* amount = Box("edtUNSwtAmt");
        if (Blank(units) && Blank(amount)) {
            return Fail(units, QStringLiteral("Switch Units or Amount cannot be empty"));
        }
        if (!Blank(amount) && funds::NumericValue(amount->text()) == 0) {
            return Fail(amount, QStringLiteral("Amount cannot be Zero"));
        }
        if (!Blank(units) && !Blank(amount)) {
            return Fail(units, QStringLiteral("Enter either Units or Amount"), true);
        }
    } else if (type == QLatin1String("Redeem")) {
        if (!applicantChecks("Text20", "Text21", "Combo19", true)) {
            return false;
        }
        QLineEdit* units = Box("edtUNRedemUnits");
        QLineEdit* amount = Box("edtUNRedemAmt");
        if (!Blank(amount) && funds::NumericValue(amount->text()) == 0) {
            return Fail(amount, QStringLiteral("Amount cannot be Zero"));
        }
        if (Blank(units) && Blank(amount)) {
            return Fail(units, QStringLiteral("Redeem Units or Amount cannot be empty"));
        }
        if (!Blank(units) && !Blank(amount)) {
            return Fail(units, QStringLiteral("Enter either Units or Amount"), true);
        }
    } else if (type == QLatin1String("SWP")) {
        if (!applicantChecks("Text23", "Text22", "Combo20", true) ||
            !amountChecks(Box("Text28"), false)) {
            return false;
        }
        if (Blank(Box("Text51"))) {
            return Fail(Box("Text51"), QStringLiteral("No. of Cheques cannot be empty"));
        }
    } else if (type == QLatin1String("STP")) {
        if (!applicantChecks("Text46", "Text45", "Combo21", true)) {
            return false;
        }
        QLineEdit* amount = Box("Text41");
        if (!amount->text().isEmpty() && funds::NumericValue(amount->text()) == 0) {
            return Fail(amount, QStringLiteral("Amount cannot be Zero"));
        }
        if (Blank(amount)) {
            return Fail(amount, QStringLiteral("Amount cannot be empty"));
        }
        if (Blank(Box("Text40"))) {
            return Fail(nullptr, QStringLiteral("Scheme to Transfer cannot be empty"));
        }
        if (Blank(Box("Text53"))) {
            return Fail(Box("Text53"), QStringLiteral("No. of Cheques cannot be empty"));
        }
    } else {
        return false;  // no type of the list: nothing is sent
    }
    return SendOrder(type);
}

bool frmMFTxns::SendOrder(const QString& type) {
    const bool registered = List("cmbClientType")->Text() == kRegistered;
    funds::FundOrderRecord& r = funds::OrderRecord();
    r.Zero();
    r.Reset();
    auto text = [&](int offset, const QString& value) { r.SetText(offset, value); };
    auto box = [&](const char* name) { return Box(name)->text(); };
    // The slots every type writes.
    r.SetInt(s::Exchange, 0);
    r.SetInt(s::Spare92, 0);
    r.SetInt(s::ClientAppType, 1);
    text(s::DescriptionFlag, QStringLiteral("Y"));
    text(s::ClientID, edtClientId_->text());
    text(s::UniqueSymbol, funds::SelectedSchemeSymbol());
    text(s::Description1, Label("lblSchemeName")->text().trimmed());
    auto holdingBank = [&](const QString& folio) {
        if (registered && FindFolio(folio)) {
            text(s::BankAccountNo, HeldField("BAcc"));
            text(s::BankName, HeldField("BName"));
        }
    };
    auto systematic = [&](const char* cheques, const char* frequency, const char* date) {
        r.SetInt(s::EnrolStartDate, 0);
        r.SetInt(s::EnrolEndDate, 0);
        r.SetInt(kChequeCount, static_cast<int32_t>(funds::NumericValue(box(cheques).trimmed())));
        const int code = FrequencyCode(List(frequency)->Text());
        if (code >= 0) {
            r.SetInt(kFrequency, code);
        }
        forms::VbComboBox* dates = List(date);
        r.SetInt(s::InvestmentDay,
                 dates->isEnabled() ? static_cast<int32_t>(funds::NumericValue(dates->Text())) : 0);
    };
    QString units, amount;
    bool byAmount = true;
    if (type == QLatin1String("Purchase") || type == QLatin1String("SIP")) {
        const bool sip = type == QLatin1String("SIP");
        amount = sip ? box("Text48") : box("edtAmount");
        text(s::ClientName, box("edtAppName"));
        text(s::ApplicantName, box("edtAppName"));
        r.SetInt(s::HoldingMode, HoldingModeCode(List("cmbMode")->Text()));
        text(s::InfoKind, QStringLiteral("G"));
        text(s::AddressHomeFlag, QStringLiteral("Y"));
        r.SetInt(s::Side, sip ? 11 : 0);
        if (sip) {
            systematic("Text49", "Combo14", "cmbSIPDate");
        }
        text(s::Amount, amount);
        text(s::TransferAmount, amount);
        PutDividend(r, chkDivident(sip ? 5 : 0), cmbDivident(sip ? 5 : 0));
        const QString folio = List("Combo10")->Text();
        text(s::FolioNo, folio == kNew ? QString() : folio);
        text(kSalutation1, List("Combo1")->Text());
        text(kSalutation2, List("Combo2")->Text());
        text(kSalutation3, List("Combo3")->Text());
        text(s::ApplicantName2, box("edtApplicaant2Name"));
        text(s::ApplicantName3, box("edtApplicaant3Name"));
        text(s::ApplicantPAN2, box("edtPAN2"));
        text(s::ApplicantPAN3, box("edtPAN3"));
        text(s::PANNumber, box("edtPAN1"));
        frmMFDetailsPer& p = Personal();
        for (const auto& [offset, name] : frmMFDetailsPer::ApplicantBoxes()) {
            text(offset, p.Box(name)->text());
        }
        text(s::Occupation, p.cmbOccupation()->Text());
        int birthYear = 0;
        if (p.DetDTDOB()->isEnabled()) {
            r.SetInt(s::ApplicantDOB, funds::DateNumber(p.DetDTDOB()->date()));
            birthYear = p.DetDTDOB()->date().year();
        }
        if (!p.Box("Text9")->text().trimmed().isEmpty()) {
            r.SetInt(s::ApplicantPinCode,
                     static_cast<int32_t>(funds::NumericValue(p.Box("Text9")->text())));
        }
        r.SetInt(s::CashInstrType, 1);
        r.SetInt(s::PaymentMode, 1);
        text(s::MapInId, QStringLiteral("MAPIN ID"));
        if (registered && folio != kNew) {
            holdingBank(folio);
        } else if (registered) {
            grid::MemTable& banks = grdThis_->table();
            const int row = List("Combo8")->ListIndex() - 1;
            if (row >= 0 && row < banks.recordCount()) {
                banks.setRecNo(row);
                const auto f = [&](const char* name) {
                    return banks.fieldByName(QString::fromLatin1(name)).toString();
                };
                text(s::BankAccountNo, f("Bacc"));
                text(s::BankAccountType, f("BaccType"));
                text(s::BankAddress, f("Addr"));
                text(s::BranchName, f("Branch"));
                text(s::BankName, f("BName"));
                text(s::ClientBankID, f("BID"));
            }
        }
        // An unregistered client's bank fields stay empty: the ticket has no boxes for them.
        text(s::BankCodeKind, QStringLiteral("IFSC"));
        text(s::MinorFlag, QDate::currentDate().year() - birthYear > 17 ? QStringLiteral("N")
                                                                        : QStringLiteral("Y"));
    } else if (type == QLatin1String("Purchase Additional")) {
        amount = box("Text34");
        r.SetInt(s::HoldingMode, HoldingModeCode(List("Combo15")->Text()));
        text(kSalutation1, List("Combo12")->Text());
        text(kSalutation2, List("Combo22")->Text());
        text(kSalutation3, List("Combo23")->Text());
        text(s::ApplicantName2, box("Text24"));
        text(s::ApplicantName3, box("Text27"));
        text(s::ApplicantPAN2, box("Text43"));
        text(s::ApplicantPAN3, box("Text38"));
        text(s::InfoKind, QStringLiteral("M"));
        r.SetInt(s::Side, 1);
        text(s::Nationality, QStringLiteral("INDIAN"));
        r.SetInt(s::PaymentMode, 1);
        r.SetInt(s::CashInstrType, 1);
        text(s::ClientName, box("Text56"));
        text(s::ApplicantName, box("Text56"));
        text(s::PANNumber, box("Text1"));
        text(s::FolioNo, List("Combo17")->Text());
        text(s::Amount, amount);
        text(s::TransferAmount, amount);
        holdingBank(List("Combo17")->Text());
    } else if (type == QLatin1String("Switch") || type == QLatin1String("Redeem")) {
        const bool sw = type == QLatin1String("Switch");
        QLineEdit* unitsBox = Box(sw ? "edtUNSwtUnits" : "edtUNRedemUnits");
        QLineEdit* amountBox = Box(sw ? "edtUNSwtAmt" : "edtUNRedemAmt");
        forms::VbComboBox* unitsChoice = List(sw ? "Combo5" : "cmbUNRedemUnits");
        forms::VbComboBox* amountChoice = List(sw ? "Combo6" : "cmbUNRedemAmt");
        if (!Blank(unitsBox)) {
            // The redeem units box holds an amount while "Enter The Amount" is chosen.
            byAmount = !sw && unitsChoice->Text() != QLatin1String("No.of Units");
            if (byAmount) {
                amount = unitsBox->text();
                text(s::Amount, amount);
            } else {
                units = unitsBox->text();
                text(s::Units, units);
            }
        } else {
            amount = amountBox->text();
            text(s::Amount, amount);
            text(s::TransferAmount, amount);
        }
        text(s::AllUnitsFlag, QStringLiteral("N"));
        if (unitsChoice->Text() == QLatin1String("Entire Investment") ||
            amountChoice->Text() == QLatin1String("Entire Amount")) {
            for (int offset : {s::TransferAmount, s::Amount, s::Units}) {
                text(offset, QStringLiteral("0"));
            }
            text(s::AllUnitsFlag, QStringLiteral("Y"));
        }
        text(s::InfoKind, QStringLiteral("M"));
        r.SetInt(s::Side, sw ? 2 : 3);
        r.SetInt(s::PaymentMode, sw ? 1 : 5);
        const char* name = sw ? "Text17" : "Text20";
        text(s::ClientName, box(name));
        text(s::ApplicantName, box(name));
        text(s::PANNumber, box(sw ? "Text18" : "Text21"));
        const QString folio = List(sw ? "Combo18" : "Combo19")->Text();
        text(s::FolioNo, folio);
        if (sw) {
            text(s::Nationality, QStringLiteral("INDIAN"));
            text(kToSchemeSymbol, frmMFSearch::uniq());
            text(kToSchemeName, box("edtUNShtoSwitch"));
        }
        holdingBank(folio);
        PutDividend(r, chkDivident(sw ? 1 : 2), cmbDivident(sw ? 1 : 2));
    } else {
        const bool swp = type == QLatin1String("SWP");
        amount = box(swp ? "Text28" : "Text41");
        text(s::InfoKind, QStringLiteral("M"));
        r.SetInt(s::Side, swp ? 12 : 13);
        r.SetInt(s::PaymentMode, 1);
        // The plans have no nationality box: the ticket's own default goes out.
        text(s::Nationality, QStringLiteral("INDIAN"));
        const char* name = swp ? "Text23" : "Text46";
        text(s::ClientName, box(name));
        text(s::ApplicantName, box(name));
        text(s::PANNumber, box(swp ? "Text22" : "Text45"));
        const QString folio = List(swp ? "Combo20" : "Combo21")->Text();
        if (swp) {
            text(kToFolioNumber, folio);
        } else {
            text(s::FolioNo, folio);
            text(kToSchemeSymbol, frmMFSearch::uniq());
            text(kToSchemeName, box("Text40"));
        }
        text(s::Amount, amount);
        text(s::TransferAmount, amount);
        systematic(swp ? "Text51" : "Text53", swp ? "Combo7" : "Combo13",
                   swp ? "cmbSWPDate" : "cmbSTPDate");
        PutDividend(r, chkDivident(swp ? 3 : 4), cmbDivident(swp ? 3 : 4));
        holdingBank(folio);
    }
    funds::ApplyConfirmedDetails(r);
    if (r.TextOrEmpty(s::NomineeFlag).trimmed().isEmpty()) {
        text(s::NomineeFlag, QStringLiteral("N"));
    }
    if (List("cmbDelMode")->Text() != QLatin1String("Physical")) {
        r.SetInt(s::DeliveryMode, 1);
        text(s::InfoKind, QStringLiteral("G"));
        text(s::DepName, box("edtDepName"));
        text(s::DPID, box("edtDPID"));
        text(s::DPAccNo, box("edtDPAcc"));
        text(s::PartDepName, List("cmbDepDet")->Text());
    } else {
        r.SetInt(s::DeliveryMode, 0);
        for (int offset : {s::DepName, s::DPID, s::DPAccNo, s::PartDepName}) {
            text(offset, QString());
        }
    }
    const auto wire = r.ToWire();
    lastSend_ = mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "MFCKREQ",
                                         wire->data(), wire->length());
    if (lastSend_ != 0) {
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  MF Order Not Sent - the fund order service is not "
                           "available (") +
                QString::number(lastSend_) + QStringLiteral(")"),
            4);
        return false;
    }
    messagecentre::RespLogMessages(
        QStringLiteral("   Pelk :  MF ") + QStringLiteral(" Order Sent ") +
            r.TextOrEmpty(s::Description1) + QStringLiteral(" ") + Label("lblPlan")->text() +
            QStringLiteral(" - ") + Label("lblExch")->text() + QStringLiteral(" - ") +
            List("cmbDelMode")->Text() + QStringLiteral(" - ") + type + QStringLiteral(" for ") +
            (byAmount ? QStringLiteral(" Amount ") + amount : QStringLiteral(" Units ") + units) +
            QStringLiteral(" for Client ") + edtClientId_->text(),
        4);
    // The investor's particulars, guardian and nominee stay for his next order; a new
    // investor's details replace them.
    return true;
}
