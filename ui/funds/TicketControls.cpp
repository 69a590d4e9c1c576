#include "funds/TicketControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>

#include "books/InvestorIdBox.h"
#include "core/forms/VbControls.h"
#include "funds/TicketShared.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

namespace funds {

namespace {

using txns::kTypes;
using txns::Put;

QLabel* CaptionAt(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    Put(l, left, top, width, 240);
    return l;
}

}  // namespace

// ---- construction -----------------------------------------------------------------------------

TicketControls::TicketControls(QWidget& window) {
    BuildDetails(window);
    tabs_ = new QTabWidget(&window);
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
    BuildDepository(window);
    accept_ = NewButton(&window, QStringLiteral("cmdAccept"), "Accept", 11900, 5520, 1300, 400);
    cancel_ = NewButton(&window, QStringLiteral("cmdCancel"), "Cancel", 13400, 5520, 1300, 400);
    bankRows_ = new grid::DataGrid(&window);
    bankRows_->setObjectName(QStringLiteral("grdThis"));
    for (const char* field : {"Bacc", "BaccType", "Addr", "Branch", "BName", "BID"}) {
        bankRows_->table().addField(QString::fromLatin1(field), grid::FieldKind::Text);
    }
    bankRows_->hide();
    // The investor list sits over the panels.
    clientId_->list().raise();
}

// ---- lookups --------------------------------------------------------------------------------

namespace {

template <typename Control>
Control* Find(const std::map<QString, Control*>& controls, const char* name) {
    const auto it = controls.find(QString::fromLatin1(name));
    return it == controls.end() ? nullptr : it->second;
}

}  // namespace

QLineEdit* TicketControls::Box(const char* name) const {
    return Find(boxes_, name);
}
forms::VbComboBox* TicketControls::List(const char* name) const {
    return Find(lists_, name);
}
QGroupBox* TicketControls::Frame(const char* name) const {
    return Find(frames_, name);
}
QCheckBox* TicketControls::Check(const char* name) const {
    return Find(checks_, name);
}
QDateEdit* TicketControls::Picker(const char* name) const {
    return Find(pickers_, name);
}
QLabel* TicketControls::Label(const char* name) const {
    return Find(labels_, name);
}
QPushButton* TicketControls::Button(const char* name) const {
    return Find(buttons_, name);
}

// ---- layout ---------------------------------------------------------------------------------

void TicketControls::showTab(int index) {
    for (int t = 0; t < tabs_->count(); ++t) {
        tabs_->setTabVisible(t, t == index);
        if (t == index) {
            tabs_->setCurrentIndex(t);
        }
    }
}

void TicketControls::keepListsInside(QWidget& window) {
    for (QComboBox* list : window.findChildren<QComboBox*>()) {
        QWidget* panel = list->parentWidget();
        const int over = list->geometry().bottom() + 1 - panel->height();
        if (over <= 0 || !list->isVisibleTo(&window) || panel == &window) {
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

// ---- the controls ---------------------------------------------------------------------------

QPushButton* TicketControls::NewButton(QWidget* parent, const QString& name, const char* caption,
                                       int left, int top, int width, int height) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    Put(b, left, top, width, height);
    buttons_[name] = b;
    return b;
}

QLineEdit* TicketControls::NewBox(QWidget* parent, const char* name, int left, int top, int width) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    Put(b, left, top, width, 315);
    boxes_[b->objectName()] = b;
    return b;
}

forms::VbComboBox* TicketControls::NewList(QWidget* parent, const char* name, int left, int top,
                                           int width) {
    auto* c = new forms::VbComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setDropDownList(true);
    Put(c, left, top, width, 315);
    lists_[c->objectName()] = c;
    return c;
}

QGroupBox* TicketControls::NewFrame(QWidget* parent, const char* name, const char* heading,
                                    int left, int top, int width, int height) {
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

QCheckBox* TicketControls::NewCheck(QWidget* parent, const char* name, const char* caption,
                                    int left, int top, int width) {
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    Put(c, left, top, width, 300);
    checks_[c->objectName()] = c;
    return c;
}

QDateEdit* TicketControls::NewPicker(QWidget* parent, const char* name, int left, int top,
                                     int width) {
    auto* d = new QDateEdit(QDate(2000, 1, 1), parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Put(d, left, top, width, 315);
    pickers_[d->objectName()] = d;
    return d;
}

QLabel* TicketControls::NewLink(QWidget* parent, const char* name, const char* text, int left,
                                int top, int width) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    l->setCursor(Qt::PointingHandCursor);
    Put(l, left, top, width, 255);
    labels_[l->objectName()] = l;
    return l;
}

// A panel's dividend block: the reinvest box, the "Payout Mech" caption and the payout list.
void TicketControls::DividendBlock(QWidget* parent, int index, int label, int left, int top) {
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
}

void TicketControls::BuildDetails(QWidget& window) {
    QGroupBox* details = NewFrame(&window, "frmDeatils", "", 0, 0, 15195, 1080);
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
    clientId_ = new books::InvestorIdBox(&window, options);
    clientId_->setObjectName(QStringLiteral("edtClientId"));
    clientId_->list().setObjectName(QStringLiteral("lstInvID"));
    Put(clientId_, 9300, 360, 1500, 315);
    // The investor box lies on the window so that its list can drop over the tabs; its place in
    // the details panel is held for it, so that the panel's row fitting leaves it its room.
    auto* place = new QFrame(details);
    place->setObjectName(QStringLiteral("edtClientIdPlace"));
    place->setAttribute(Qt::WA_TransparentForMouseEvents);
    Put(place, 9300, 360, 1500, 315);
    CaptionAt(details, QStringLiteral("Transaction Type"), 10900, 120, 1900);
    NewList(details, "cmbTxnType", 10900, 360, 1900);
    getDetails_ =
        NewButton(details, QStringLiteral("cmdGetDeatils"), "Get Details", 12900, 330, 1150, 375);
    QLabel* tax = CaptionAt(details, QStringLiteral("Tax Status "), 14120, 120, 1000);
    tax->setObjectName(QStringLiteral("Label71"));
    labels_[tax->objectName()] = tax;
    NewList(details, "cmbStatus", 14120, 360, 1000);
    clientId_->setFocusTarget(List("cmbTxnType"));
}

void TicketControls::BuildPurchaseTab(QWidget* tab) {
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
              {"edtPAN2", "edtPAN3"}, "cmdSearch", "PAN");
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
void TicketControls::JointRows(QGroupBox* frame, std::array<const char*, 2> salutations,
                               std::array<const char*, 2> names, std::array<const char*, 2> pans,
                               const char* search, const char* panCaption) {
    for (int row = 0; row < 2; ++row) {
        const int top = 240 + row * 600;
        const QString n = QString::number(row + 2);
        CaptionAt(frame, QStringLiteral("Applicant") + n + QStringLiteral(" Salutation"), 120, top,
                  2000);
        NewList(frame, salutations[static_cast<size_t>(row)], 120, top + 240, 800);
        NewButton(frame, QStringLiteral("%1_%2").arg(QLatin1String(search)).arg(row), "S", 960,
                  top + 240, 300, 315);
        CaptionAt(frame, QStringLiteral("Applicant") + n + QStringLiteral(" Name"), 2160, top,
                  1600);
        NewBox(frame, names[static_cast<size_t>(row)], 2160, top + 240, 1300);
        // Right-aligned, so the longer name caption beside it keeps its room.
        CaptionAt(frame, QLatin1String(panCaption), 3520, top, 1340)->setAlignment(Qt::AlignRight);
        NewBox(frame, pans[static_cast<size_t>(row)], 3520, top + 240, 1340);
    }
}

void TicketControls::BuildAdditionalTab(QWidget* tab) {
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
              "PAN Number");
    lblHolding_[1] = NewLink(tab, "lblHolding_1", "Current Holding Details", 6440, 1560, 2400);
}

// The applicant panel of the switch, redeem and plan tabs.
void TicketControls::ApplicantPanel(QWidget* parent, const char* frame, const char* name,
                                    const char* pan, const char* folio) {
    QGroupBox* f = NewFrame(parent, frame, "APPLICANT DETAILS", 60, 0, 6240, 1440);
    CaptionAt(f, QStringLiteral("Applicant Name"), 120, 240, 3000);
    NewBox(f, name, 120, 480, 3900);
    CaptionAt(f, QStringLiteral("PAN Number"), 4120, 240, 1900);
    NewBox(f, pan, 4120, 480, 1800);
    CaptionAt(f, QStringLiteral("Folio Account Number"), 120, 840, 2300);
    NewList(f, folio, 120, 1080, 2300);
}

void TicketControls::BuildSwitchTab(QWidget* tab) {
    QGroupBox* f14 = NewFrame(tab, "Frame14", "", 0, 0, 11340, 4620);
    ApplicantPanel(f14, "Frame16_0", "Text17", "Text18", "Combo18");
    QGroupBox* sw = NewFrame(f14, "fraUNSwitch", "MF Switch Details", 60, 1480, 11240, 1560);
    CaptionAt(sw, QStringLiteral("Scheme to Switch"), 120, 240, 2000);
    NewBox(sw, "edtUNShtoSwitch", 120, 480, 4900);
    NewButton(sw, QStringLiteral("Command1"), "S", 5060, 480, 300, 315);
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

void TicketControls::BuildRedeemTab(QWidget* tab) {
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

void TicketControls::BuildSwpTab(QWidget* tab) {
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

void TicketControls::BuildStpTab(QWidget* tab) {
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
    NewButton(p, QStringLiteral("Command2"), "S", 9160, 480, 300, 315);
    CaptionAt(p, QStringLiteral("Amount"), 120, 840, 1400);
    NewBox(p, "Text41", 120, 1080, 1400);
    CaptionAt(p, QStringLiteral("Enrollment Period From "), 1720, 840, 2300);
    NewPicker(p, "DTPicker5", 1720, 1080, 1700);
    CaptionAt(p, QStringLiteral("To "), 4120, 840, 600);
    NewPicker(p, "DTPicker6", 4120, 1080, 1700);
    DividendBlock(p, 4, 4, 6020, 840);
    lblHolding_[5] = NewLink(f35, "lblHolding_5", "Current Holding Details", 6440, 240, 2400);
}

void TicketControls::BuildDepository(QWidget& window) {
    CaptionAt(&window, QStringLiteral("Delivery Mode"), 11440, 1500, 1400);
    NewList(&window, "cmbDelMode", 12840, 1460, 1500);
    QGroupBox* f2 =
        NewFrame(&window, "Frame2", "Depository Account Details", 11400, 1860, 3720, 2960);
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
    NewButton(f2, QStringLiteral("cmdSearch_2"), "Search", 2520, 2260, 1080, 360);
}

}  // namespace funds
