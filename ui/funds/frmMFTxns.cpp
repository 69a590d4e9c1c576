// The fund transaction ticket's life: its registration and sample, the window with its controls
// by name, its load and the lists it fills, and its reset. The controls are built in
// frmMFTxnsControls.cpp and laid out by the dealer's choices in frmMFTxnsLayout.cpp; the
// searches and the investor's replies are in frmMFTxnsLookups.cpp, Accept's checks in
// frmMFTxnsChecks.cpp and the order record in frmMFTxnsSend.cpp.
#include "funds/frmMFTxns.h"

#include <QComboBox>
#include <QDate>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <memory>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/RowFit.h"
#include "core/refdata/FundIpoRecords.h"
#include "funds/FundDialogs.h"
#include "funds/FundOrderRecord.h"
#include "funds/FundOrderState.h"
#include "funds/ScreenFit.h"
#include "funds/frmMFTxnsPrivate.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/Items.h"
#include "widgets/LookAheadList.h"

namespace {

using funds::txns::AddPayouts;
using funds::txns::kCollapsedHeight;
using funds::txns::kExpandedHeight;
using funds::txns::kNew;
using funds::txns::kRegistered;
using funds::txns::kSelectBank;
using funds::txns::kTypes;
using funds::txns::Nominee;
using funds::txns::OffersDividend;
using funds::txns::Put;
using funds::txns::Px;
using funds::txns::SchemeInHand;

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

namespace funds::txns {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
void Put(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(Px(left), Px(top), Px(width), Px(height));
}

bool Blank(const QLineEdit* box) {
    return box->text().trimmed().isEmpty();
}

std::shared_ptr<const CMF> SchemeInHand() {
    const int16_t at = frmMFTxns::GetMFNum(funds::SelectedSchemeSymbol());
    return at == kNoScheme ? nullptr : refdata::MFDisplayList()->Item(at);
}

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

frmMFCurrentHold& Holdings() {
    return forms::FormRegistry::Get<frmMFCurrentHold>();
}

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

}  // namespace funds::txns

// ---- construction -----------------------------------------------------------------------------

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
