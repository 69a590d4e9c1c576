/*
 * Builds the ticket's controls at fixed design positions and keeps pointers to them in members
 * that the ticket's other classes work on. The constructor creates the details strip, then a tab
 * page for each transaction type, then the depository panel and buttons that lie over the tabs;
 * this order sets what covers what. Small helpers create, name and place a control, and the tab
 * builders combine them into panels. Once the layout is scaled, keepListsInside corrects lists and
 * pages that no longer fit, and showTab leaves one tab in view.
 */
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

// Returns the label so that a caller can name or align it. The label is a direct child of the
// panel, which is how keepListsInside finds the caption belonging to a list.
QLabel* CaptionAt(QWidget* parent, const QString& text, int left, int top, int width) {
    auto* l = new QLabel(text, parent);
    Put(l, left, top, width, 240);
    return l;
}

}  // namespace

// ---- construction -----------------------------------------------------------------------------

TicketControls::TicketControls(QWidget& window) {
    // Comes first because the constructor's last step raises the investor list, which is created
    // here.
    BuildDetails(window);
    SSTab1 = new QTabWidget(&window);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    Put(SSTab1, 0, 1080, 15195, 5040);
    // One page per entry of kTypes, in that order, so a page's index equals the type's position.
    // Reordering kTypes means changing the builder calls below and the arrays in
    // TicketChoices::typeChosen.
    for (const char* type : kTypes) {
        auto* page = new QWidget(SSTab1);
        // The count is read before the page is added, so the names start at SSTab1_0.
        page->setObjectName(QStringLiteral("SSTab1_%1").arg(SSTab1->count()));
        SSTab1->addTab(page, QString::fromLatin1(type));
    }
    BuildPurchaseTab(SSTab1->widget(0));
    BuildAdditionalTab(SSTab1->widget(1));
    BuildSwitchTab(SSTab1->widget(2));
    BuildRedeemTab(SSTab1->widget(3));
    // Page 4, the one for SIP, is left without controls: SIP is entered on page 0 together with
    // Purchase.
    BuildSwpTab(SSTab1->widget(5));
    BuildStpTab(SSTab1->widget(6));
    // The depository panel and the two buttons lie on the window within the tab widget's
    // rectangle. In Qt a later sibling is stacked above an earlier one, so they have to be created
    // after SSTab1 or its pages would cover them.
    BuildDepository(window);
    cmdAccept = NewButton(&window, QStringLiteral("cmdAccept"), "Accept", 11900, 5520, 1300, 400);
    cmdCancel = NewButton(&window, QStringLiteral("cmdCancel"), "Cancel", 13400, 5520, 1300, 400);
    grdThis = new grid::DataGrid(&window);
    grdThis->setObjectName(QStringLiteral("grdThis"));
    // The grid is never laid out for the user: it is hidden below and serves as a table of bank
    // accounts with text columns. Code that reads it finds the columns by these names.
    for (const char* field : {"Bacc", "BaccType", "Addr", "Branch", "BName", "BID"}) {
        grdThis->table().addField(QString::fromLatin1(field), grid::FieldKind::Text);
    }
    grdThis->hide();
    // The investor list sits over the panels.
    edtClientId->list().raise();
}

// ---- layout ---------------------------------------------------------------------------------

void TicketControls::showTab(int index) const {
    // Tabs are hidden, not removed, so their indexes stay equal to the type positions whatever is
    // shown. An index outside the range hides them all.
    for (int t = 0; t < SSTab1->count(); ++t) {
        SSTab1->setTabVisible(t, t == index);
        if (t == index) {
            SSTab1->setCurrentIndex(t);
        }
    }
}

// Corrects the layout after scaling, when rounding or a control's minimum size can push things
// over an edge. Lists that reach below their panel move up, together with the captions they would
// run into; then the tab widget grows until its pages hold their direct children.
void TicketControls::keepListsInside(QWidget& window) const {
    for (QComboBox* list : window.findChildren<QComboBox*>()) {
        QWidget* panel = list->parentWidget();
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. A list at y 90 and
        // 25 high ends at 115; in a panel 110 high it is 5 over and moves to 85.
        const int over = list->geometry().bottom() + 1 - panel->height();
        // Lists that fit, lists on hidden panels and lists placed directly on the window are left
        // alone. isVisibleTo answers as if the window were shown, so the pass also works before it
        // opens.
        if (over <= 0 || !list->isVisibleTo(&window) || panel == &window) {
            continue;
        }
        for (QLabel* caption : panel->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
            const QRect c = caption->geometry();
            // Picks captions above the list that the move would reach and that share some of its
            // width. For a list at y 90 that is 5 over, these are captions whose bottom lies from
            // 84 to 89; higher ones have room enough and stay.
            if (c.bottom() < list->y() && c.bottom() >= list->y() - over - 1 &&
                c.left() <= list->geometry().right() && c.right() >= list->x()) {
                caption->move(c.x(), c.y() - over);
            }
        }
        // The list moves last, because the caption test compares against its old position.
        list->move(list->x(), list->y() - over);
    }
    // Asks the style how high the page area is for the widget's present size. Pages that are not
    // current may not have been laid out yet, so their own heights cannot be relied on.
    QStyleOptionTabWidgetFrame option;
    option.initFrom(SSTab1);
    option.rect = QRect(QPoint(0, 0), SSTab1->size());
    option.shape = SSTab1->tabBar()->shape();
    option.tabBarSize = SSTab1->tabBar()->sizeHint();
    option.lineWidth = SSTab1->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, SSTab1);
    const int page =
        SSTab1->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, SSTab1).height();
    // Starts at 0, so the widget can grow but not shrink. The pages of every type are measured,
    // hidden ones too, which keeps the height from depending on the type shown. A box ending at
    // 312 in a page 300 high asks for 12 more.
    int lacking = 0;
    for (int i = 0; i < SSTab1->count(); ++i) {
        for (QWidget* box : SSTab1->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            lacking = std::max(lacking, box->geometry().bottom() + 1 - page);
        }
    }
    if (lacking > 0) {
        SSTab1->resize(SSTab1->width(), SSTab1->height() + lacking);
    }
}

// ---- the controls ---------------------------------------------------------------------------

QPushButton* TicketControls::NewButton(QWidget* parent, const QString& name, const char* caption,
                                       int left, int top, int width, int height) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    Put(b, left, top, width, height);
    return b;
}

// Text boxes made here are also collected in boxes_. The client ID box is created directly in
// BuildDetails and is therefore not among them.
QLineEdit* TicketControls::NewBox(QWidget* parent, const char* name, int left, int top, int width) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    Put(b, left, top, width, 315);
    boxes_.push_back(b);
    return b;
}

// Lists made here share one height and the drop-down style. DividendBlock makes its own, because
// it composes the name from an index.
forms::VbComboBox* TicketControls::NewList(QWidget* parent, const char* name, int left, int top,
                                           int width) {
    auto* c = new forms::VbComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setDropDownList(true);
    Put(c, left, top, width, 315);
    return c;
}

QGroupBox* TicketControls::NewFrame(QWidget* parent, const char* name, const char* heading,
                                    int left, int top, int width, int height) {
    auto* f = new QGroupBox(QString::fromLatin1(heading), parent);
    f->setObjectName(QString::fromLatin1(name));
    // A frame without a heading serves as a plain container and is drawn without a border. The
    // style rule names the object so that it does not pass down to the group boxes nested inside,
    // which is why the name has to be set first.
    if (*heading == '\0') {
        f->setFlat(true);
        f->setStyleSheet(QStringLiteral("QGroupBox#%1 { border: 0; }").arg(f->objectName()));
    }
    Put(f, left, top, width, height);
    return f;
}

QCheckBox* TicketControls::NewCheck(QWidget* parent, const char* name, const char* caption,
                                    int left, int top, int width) {
    auto* c = new QCheckBox(QString::fromLatin1(caption), parent);
    c->setObjectName(QString::fromLatin1(name));
    Put(c, left, top, width, 300);
    return c;
}

QDateEdit* TicketControls::NewPicker(QWidget* parent, const char* name, int left, int top,
                                     int width) {
    // The start date is a fixed one; TicketChoices::fillLists moves the enrolment pickers to the
    // current day.
    auto* d = new QDateEdit(QDate(2000, 1, 1), parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Put(d, left, top, width, 315);
    return d;
}

QLabel* TicketControls::NewLink(QWidget* parent, const char* name, const char* text, int left,
                                int top, int width) {
    // Looks like a link but is a plain label. QLabel has no clicked signal, so whoever uses it has
    // to catch the mouse events on it.
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    l->setCursor(Qt::PointingHandCursor);
    Put(l, left, top, width, 255);
    return l;
}

// A panel's dividend block: the reinvest box, the "Payout Mech" caption and the payout list.
void TicketControls::DividendBlock(QWidget* parent, int index, int label, int left, int top) {
    // index names the reinvest box and the payout list, label names the caption; the two differ
    // for Purchase and SIP. The same numbers are used by FillPayout and dividendTicked in
    // TicketChoices, so they have to stay in step. The block takes up about 3500 by 570 from the
    // given corner.
    auto* chk = new QCheckBox(QStringLiteral("Dividend Reinvest"), parent);
    chk->setObjectName(QStringLiteral("chkDivident_%1").arg(index));
    Put(chk, left, top + 270, 2000, 300);
    chkDivident[static_cast<size_t>(index)] = chk;
    auto* caption = new QLabel(QStringLiteral("Payout Mech"), parent);
    caption->setObjectName(QStringLiteral("Label8_%1").arg(label));
    Put(caption, left + 2100, top, 1400, 240);
    Label8[static_cast<size_t>(label)] = caption;
    auto* list = new forms::VbComboBox(parent);
    list->setObjectName(QStringLiteral("cmbDivident_%1").arg(index));
    list->setDropDownList(true);
    Put(list, left + 2100, top + 240, 1300, 315);
    cmbDivident[static_cast<size_t>(index)] = list;
}

void TicketControls::BuildDetails(QWidget& window) {
    frmDeatils = NewFrame(&window, "frmDeatils", "", 0, 0, 15195, 1080);
    // Framed without a title: its top line runs at its top, above the scheme name.
    QGroupBox* scheme = NewFrame(frmDeatils, "Frame6", "", 60, 0, 7500, 1020);
    scheme->setFlat(false);
    // NewFrame removed the border because the heading is empty; clearing the style sheet and the
    // flat flag brings it back.
    scheme->setStyleSheet(QString());
    lblSchemeName = new QLabel(QStringLiteral("Sample Equity Fund - Growth"), scheme);
    lblSchemeName->setObjectName(QStringLiteral("lblSchemeName"));
    QFont bold = lblSchemeName->font();
    bold.setBold(true);
    lblSchemeName->setFont(bold);
    Put(lblSchemeName, 120, 180, 7260, 285);
    // One row per value shown under the scheme name: its caption, object name, first text, and the
    // member that receives the label. A new value needs a row here, a higher loop bound and room
    // in the frame.
    struct Value {
        const char* caption;
        const char* name;
        const char* designText;
        QLabel* TicketControls::*member;
    };
    const Value values[] = {{"Exch", "lblExch", "Exch", &TicketControls::lblExch},
                            {"NAV", "lblNAV", "NAV", &TicketControls::lblNAV},
                            {"Plan", "lblPlan", "Plan", &TicketControls::lblPlan},
                            {"Type", "lblType", "Type", &TicketControls::lblType},
                            {"Catagory", "lblCategory", "Category", &TicketControls::lblCategory},
                            {"Ranking", "lblRanking", "Ranking", &TicketControls::lblRanking}};
    for (int i = 0; i < 6; ++i) {
        const Value& value = values[i];
        // Columns are 1230 apart. The sixth starts at 6270 and its label ends at 7440, still
        // inside the frame's width of 7500.
        const int left = 120 + i * 1230;
        CaptionAt(scheme, QString::fromLatin1(value.caption), left, 540, 1200);
        auto* v = new QLabel(QString::fromLatin1(value.designText), scheme);
        v->setObjectName(QString::fromLatin1(value.name));
        v->setFrameShape(QFrame::StyledPanel);
        // Ends short of the frame's edge, so that rounding on any scale keeps it inside.
        Put(v, left, 760, 1170, 240);
        // Stores the label in the member named by the row, so that lblNAV, for one, can be read
        // later by quantityChosen.
        this->*value.member = v;
    }
    CaptionAt(frmDeatils, QStringLiteral("Client Type"), 7700, 120, 1500);
    cmbClientType = NewList(frmDeatils, "cmbClientType", 7700, 360, 1500);
    // This caption gets an object name, unlike most others, so that it can be found from outside.
    CaptionAt(frmDeatils, QStringLiteral("Client ID"), 9300, 120, 1500)
        ->setObjectName(QStringLiteral("lblClientId"));
    books::InvestorIdBoxOptions options;
    options.maxLength = 15;
    options.listOverlapTwips = 50;
    edtClientId = new books::InvestorIdBox(&window, options);
    edtClientId->setObjectName(QStringLiteral("edtClientId"));
    edtClientId->list().setObjectName(QStringLiteral("lstInvID"));
    // The box is placed in window coordinates with the numbers of the panel below. That works
    // because frmDeatils starts at 0, 0 on the window; if the panel moved, the box would have to
    // be moved along with it.
    Put(edtClientId, 9300, 360, 1500, 315);
    // The investor box lies on the window so that its list can drop over the tabs; its place in
    // the details panel is held for it, so that the panel's row fitting leaves it its room.
    edtClientIdPlace = new QFrame(frmDeatils);
    edtClientIdPlace->setObjectName(QStringLiteral("edtClientIdPlace"));
    // The frame merely reserves space, so mouse events are let through it.
    edtClientIdPlace->setAttribute(Qt::WA_TransparentForMouseEvents);
    Put(edtClientIdPlace, 9300, 360, 1500, 315);
    CaptionAt(frmDeatils, QStringLiteral("Transaction Type"), 10900, 120, 1900);
    cmbTxnType = NewList(frmDeatils, "cmbTxnType", 10900, 360, 1900);
    cmdGetDeatils = NewButton(frmDeatils, QStringLiteral("cmdGetDeatils"), "Get Details", 12900,
                              330, 1150, 375);
    // Kept as a member because clientTypeChosen enables this caption for unregistered clients and
    // disables it for registered ones.
    Label71 = CaptionAt(frmDeatils, QStringLiteral("Tax Status "), 14120, 120, 1000);
    Label71->setObjectName(QStringLiteral("Label71"));
    cmbStatus = NewList(frmDeatils, "cmbStatus", 14120, 360, 1000);
    // Needs cmbTxnType, so it has to come after that list has been created.
    edtClientId->setFocusTarget(cmbTxnType);
}

// Builds the page shared by Purchase and SIP. Applicant, bank, joint and other details serve both;
// the order frame in the middle exists twice, and typeChosen shows the one that fits.
void TicketControls::BuildPurchaseTab(QWidget* tab) {
    auto* picture1 = new QWidget(tab);
    picture1->setObjectName(QStringLiteral("Picture1"));
    Put(picture1, 0, 0, 11340, 4620);
    auto* picture2 = new QWidget(picture1);
    picture2->setObjectName(QStringLiteral("Picture2"));
    Put(picture2, 0, 0, 11340, 4620);
    Frame15 = NewTabPage(picture2, "Frame15");

    Frame3 = NewFrame(Frame15, "Frame3", "Applicant Details", 60, 0, 6240, 1440);
    CaptionAt(Frame3, QStringLiteral("Application Number"), 120, 240, 1800);
    edtAppNum = NewBox(Frame3, "edtAppNum", 120, 480, 1800);
    CaptionAt(Frame3, QStringLiteral("Folio Account Number"), 2020, 240, 2100);
    Combo10 = NewList(Frame3, "Combo10", 2020, 480, 2100);
    CaptionAt(Frame3, QStringLiteral("Mode Of Holding"), 4220, 240, 1700);
    cmbMode = NewList(Frame3, "cmbMode", 4220, 480, 1700);
    CaptionAt(Frame3, QStringLiteral("First Applicant Name"), 120, 840, 2600);
    Combo1 = NewList(Frame3, "Combo1", 120, 1080, 800);
    edtAppName = NewBox(Frame3, "edtAppName", 960, 1080, 3300);
    CaptionAt(Frame3, QStringLiteral("PAN "), 4360, 840, 1000);
    edtPAN1 = NewBox(Frame3, "edtPAN1", 4360, 1080, 1560);

    // Occupies the same rectangle as Frame40 below. Both are built, and typeChosen makes
    // fraUNPurchase visible for Purchase and Frame40 for SIP.
    fraUNPurchase = NewFrame(Frame15, "fraUNPurchase", "", 60, 1480, 6240, 1500);
    CaptionAt(fraUNPurchase, QStringLiteral("Amount"), 120, 240, 1500);
    edtAmount = NewBox(fraUNPurchase, "edtAmount", 120, 480, 1500);
    DividendBlock(fraUNPurchase, 0, 5, 1800, 240);

    Frame40 = NewFrame(Frame15, "Frame40", "Systematic Investment Plan Details (SIP)", 60, 1480,
                       6240, 1500);
    CaptionAt(Frame40, QStringLiteral("No of Cheques"), 120, 240, 1300);
    Text49 = NewBox(Frame40, "Text49", 120, 480, 1300);
    CaptionAt(Frame40, QStringLiteral("Amount"), 1520, 240, 1300);
    Text48 = NewBox(Frame40, "Text48", 1520, 480, 1300);
    // Block 5 with caption 0, the reverse of the purchase block above. FillPayout is called with
    // the same pair for SIP.
    DividendBlock(Frame40, 5, 0, 2820, 240);
    CaptionAt(Frame40, QStringLiteral("Frequency"), 120, 840, 1300);
    Combo14 = NewList(Frame40, "Combo14", 120, 1080, 1300);
    CaptionAt(Frame40, QStringLiteral("Date"), 1520, 840, 800);
    cmbSIPDate = NewList(Frame40, "cmbSIPDate", 1520, 1080, 800);
    CaptionAt(Frame40, QStringLiteral("Enrollment Period from "), 2420, 840, 2250);
    DTPicker4 = NewPicker(Frame40, "DTPicker4", 2420, 1080, 1650);
    CaptionAt(Frame40, QStringLiteral("To"), 4680, 840, 500);
    DTPicker7 = NewPicker(Frame40, "DTPicker7", 4680, 1080, 1500);

    // Shown for registered clients and hidden for others by clientTypeChosen. Its list Combo8 is
    // closed when an existing folio is chosen.
    Frame42 = NewFrame(Frame15, "Frame42", "MF ORDER AND PAYMENT", 60, 3020, 6240, 760);
    CaptionAt(Frame42, QStringLiteral("Bank Account"), 120, 360, 1300);
    Combo8 = NewList(Frame42, "Combo8", 1600, 320, 4500);

    Frame8 = NewFrame(Frame15, "Frame8", "Joint Applicant Details", 6380, 0, 4920, 1920);
    const JointRows joint =
        NewJointRows(Frame8, {"Combo2", "Combo3"}, {"edtApplicaant2Name", "edtApplicaant3Name"},
                     {"edtPAN2", "edtPAN3"}, "cmdSearch", "PAN");
    Combo2 = joint.salutations[0];
    Combo3 = joint.salutations[1];
    // The first two places of cmdSearch are the joint applicants' buttons; the third is the
    // depository's and is set in BuildDepository.
    cmdSearch[0] = joint.searches[0];
    cmdSearch[1] = joint.searches[1];
    edtApplicaant2Name = joint.names[0];
    edtApplicaant3Name = joint.names[1];
    edtPAN2 = joint.pans[0];
    edtPAN3 = joint.pans[1];
    Check1 = NewCheck(Frame8, "Check1", "Applicant2", 120, 1500, 1500);
    Check2 = NewCheck(Frame8, "Check2", "Applicant3", 1700, 1500, 1500);

    Frame12 = NewFrame(Frame15, "Frame12", "Other Details", 6380, 1960, 4920, 1360);
    Label3 = NewLink(Frame12, "Label3", "Applicant Details", 120, 280, 1600);
    Label46 = NewLink(Frame12, "Label46", "Guardian Details", 1800, 280, 1600);
    Label47 = NewLink(Frame12, "Label47", "Nominee Details", 3400, 280, 1500);
    auto* hint = new QLabel(QStringLiteral("For Applicant, Guardian and Nominee details click the "
                                           "links. Guardian details are Mandatory if applicant "
                                           "is minor"),
                            Frame12);
    hint->setWordWrap(true);
    Put(hint, 120, 580, 4680, 720);
    // One link serves both Purchase and SIP, since they share this panel.
    NewHoldingLink(Frame15, 0, 6440, 3400);
}

TicketControls::JointRows TicketControls::NewJointRows(QGroupBox* frame,
                                                       std::array<const char*, 2> salutations,
                                                       std::array<const char*, 2> names,
                                                       std::array<const char*, 2> pans,
                                                       const char* search, const char* panCaption) {
    // Lays out the second and third applicants as two rows and returns their controls by row, so
    // the same layout serves Frame8 and Frame44 under different names.
    JointRows rows{};
    for (size_t row = 0; row < 2; ++row) {
        const int top = 240 + static_cast<int>(row) * 600;
        // The first applicant has boxes elsewhere, so row 0 is captioned "Applicant2" and row 1
        // "Applicant3". The rows start at 240 and 840.
        const QString n = QString::number(row + 2);
        CaptionAt(frame, QStringLiteral("Applicant") + n + QStringLiteral(" Salutation"), 120, top,
                  2000);
        rows.salutations[row] = NewList(frame, salutations[row], 120, top + 240, 800);
        // The row number completes the button's name, giving "cmdSearch_0" and "cmdSearch_1", or
        // "Command3_0" and "Command3_1" on the additional tab.
        rows.searches[row] =
            NewButton(frame, QStringLiteral("%1_%2").arg(QLatin1String(search)).arg(row), "S", 960,
                      top + 240, 300, 315);
        CaptionAt(frame, QStringLiteral("Applicant") + n + QStringLiteral(" Name"), 2160, top,
                  1600);
        rows.names[row] = NewBox(frame, names[row], 2160, top + 240, 1300);
        // Right-aligned, so the longer name caption beside it keeps its room.
        CaptionAt(frame, QLatin1String(panCaption), 3520, top, 1340)->setAlignment(Qt::AlignRight);
        rows.pans[row] = NewBox(frame, pans[row], 3520, top + 240, 1340);
    }
    return rows;
}

void TicketControls::BuildAdditionalTab(QWidget* tab) {
    // Narrower than the panels from NewTabPage: it ends at 6320 to leave room for Frame44, which
    // starts at 6380 on the same tab. Showing or hiding this type therefore takes both frames.
    Frame28 = NewFrame(tab, "Frame28", "", 0, 0, 6320, 4620);
    Frame16_1 = NewFrame(Frame28, "Frame16_1", "APPLICANT DETAILS", 60, 0, 6240, 1440);
    CaptionAt(Frame16_1, QStringLiteral("Salutation"), 120, 240, 1000);
    Combo12 = NewList(Frame16_1, "Combo12", 120, 480, 1000);
    CaptionAt(Frame16_1, QStringLiteral("Applicant Name"), 1220, 240, 2600);
    Text56 = NewBox(Frame16_1, "Text56", 1220, 480, 3000);
    CaptionAt(Frame16_1, QStringLiteral("PAN Number"), 4320, 240, 1600);
    Text1 = NewBox(Frame16_1, "Text1", 4320, 480, 1600);
    CaptionAt(Frame16_1, QStringLiteral("Mode Of Holding"), 120, 840, 1600);
    Combo15 = NewList(Frame16_1, "Combo15", 120, 1080, 1600);

    Frame31 = NewFrame(Frame28, "Frame31", "MF ORDER AND PAYMENT", 60, 1480, 6240, 960);
    CaptionAt(Frame31, QStringLiteral("Amount"), 120, 240, 1500);
    Text34 = NewBox(Frame31, "Text34", 120, 480, 1500);
    CaptionAt(Frame31, QStringLiteral("Folio Account Number"), 1720, 240, 2200);
    Combo17 = NewList(Frame31, "Combo17", 1720, 480, 2200);
    // A lone reinvest box. This type has no payout list, so DividendBlock is not used and
    // dividendTicked does not apply to it.
    Check5 = NewCheck(Frame31, "Check5", "Dividend Reinvest", 4020, 510, 2100);

    Frame29 = NewFrame(Frame28, "Frame29", "PAYMENT DETAILS", 60, 2480, 6240, 1440);
    CaptionAt(Frame29, QStringLiteral("Cheque/DD"), 120, 240, 1200);
    Combo9 = NewList(Frame29, "Combo9", 120, 480, 1200);
    CaptionAt(Frame29, QStringLiteral("Cheque/DD No"), 1420, 240, 1400);
    Text30 = NewBox(Frame29, "Text30", 1420, 480, 1400);
    CaptionAt(Frame29, QStringLiteral("Checque/DD Date"), 2920, 240, 1650);
    DTPicker3 = NewPicker(Frame29, "DTPicker3", 2920, 480, 1650);
    CaptionAt(Frame29, QStringLiteral("Cheque/DD Amt"), 4670, 240, 1500);
    Text33 = NewBox(Frame29, "Text33", 4670, 480, 1500);
    CaptionAt(Frame29, QStringLiteral("Drawn on Bank"), 120, 840, 1900);
    Text31 = NewBox(Frame29, "Text31", 120, 1080, 1900);
    CaptionAt(Frame29, QStringLiteral("Bank Branch Name"), 2120, 840, 1900);
    Text32 = NewBox(Frame29, "Text32", 2120, 1080, 1900);
    Check6 = NewCheck(Frame29, "Check6", "Outstation cheque", 4120, 1090, 2080);

    Frame44 = NewFrame(tab, "Frame44", "JOINT DETAILS", 6380, 0, 4920, 1440);
    const JointRows joint = NewJointRows(Frame44, {"Combo22", "Combo23"}, {"Text24", "Text27"},
                                         {"Text43", "Text38"}, "Command3", "PAN Number");
    Combo22 = joint.salutations[0];
    Combo23 = joint.salutations[1];
    // The pair of buttons is taken over whole, row 0 first; additionalFolioChosen opens and closes
    // both together.
    Command3 = joint.searches;
    Text24 = joint.names[0];
    Text27 = joint.names[1];
    Text43 = joint.pans[0];
    Text38 = joint.pans[1];
    // Placed on the tab itself, below Frame44, so it does not depend on the visibility of either
    // frame.
    NewHoldingLink(tab, 1, 6440, 1560);
}

QGroupBox* TicketControls::NewTabPage(QWidget* tab, const char* name) {
    // The width of 11340 ends just before the depository panel, which starts at 11400 on the
    // window above the tabs. A wider page would run beneath it.
    return NewFrame(tab, name, "", 0, 0, 11340, 4620);
}

void TicketControls::NewHoldingLink(QWidget* parent, size_t index, int left, int top) {
    // The index numbers the links, not the tabs: with no link for SIP, the SWP tab 5 holds link 4
    // and the STP tab 6 holds link 5.
    const QByteArray name = "lblHolding_" + QByteArray::number(static_cast<qulonglong>(index));
    lblHolding.at(index) =
        NewLink(parent, name.constData(), "Current Holding Details", left, top, 2400);
}

// The applicant panel of the switch, redeem and plan tabs.
std::tuple<QGroupBox*, QLineEdit*, QLineEdit*, forms::VbComboBox*> TicketControls::NewApplicant(
    QWidget* parent, const char* frame, const char* name, const char* pan, const char* folio) {
    // The result is taken apart with std::tie as frame, name box, PAN box, folio list. The two
    // boxes have the same type, so swapping them in a caller would compile and silently exchange
    // name and PAN.
    QGroupBox* f = NewFrame(parent, frame, "APPLICANT DETAILS", 60, 0, 6240, 1440);
    CaptionAt(f, QStringLiteral("Applicant Name"), 120, 240, 3000);
    QLineEdit* nameBox = NewBox(f, name, 120, 480, 3900);
    CaptionAt(f, QStringLiteral("PAN Number"), 4120, 240, 1900);
    QLineEdit* panBox = NewBox(f, pan, 4120, 480, 1800);
    CaptionAt(f, QStringLiteral("Folio Account Number"), 120, 840, 2300);
    return {f, nameBox, panBox, NewList(f, folio, 120, 1080, 2300)};
}

std::tuple<forms::VbComboBox*, QLineEdit*, forms::VbComboBox*, QLineEdit*>
TicketControls::NewUnitsOrAmount(QWidget* parent, const UnitsOrAmount& names, QPoint units,
                                 QPoint orAt, QPoint amount) {
    // The list stands under its caption, the box beside the list.
    constexpr int kBelow = 240;
    constexpr int kBeside = 2200;
    // The points given are those of the captions, and the rest follows from them. For units at
    // 5600, 240 the list stands at 5600, 480 and the box at 7800, 480, ending at 9400. The result
    // alternates list and box, units before amount.
    CaptionAt(parent, QString::fromLatin1(names.unitsCaption), units.x(), units.y(), 1800);
    auto* unitsList = NewList(parent, names.unitsList, units.x(), units.y() + kBelow, 2100);
    auto* unitsBox = NewBox(parent, names.unitsBox, units.x() + kBeside, units.y() + kBelow, 1600);
    auto* orLabel = CaptionAt(parent, QStringLiteral("or"), orAt.x(), orAt.y(), 400);
    orLabel->setAlignment(Qt::AlignCenter);
    CaptionAt(parent, QString::fromLatin1(names.amountCaption), amount.x(), amount.y(), 1800);
    auto* amountList = NewList(parent, names.amountList, amount.x(), amount.y() + kBelow, 2100);
    auto* amountBox =
        NewBox(parent, names.amountBox, amount.x() + kBeside, amount.y() + kBelow, 1600);
    return {unitsList, unitsBox, amountList, amountBox};
}

void TicketControls::BuildSwitchTab(QWidget* tab) {
    Frame14 = NewTabPage(tab, "Frame14");
    std::tie(Frame16_0, Text17, Text18, Combo18) =
        NewApplicant(Frame14, "Frame16_0", "Text17", "Text18", "Combo18");
    fraUNSwitch = NewFrame(Frame14, "fraUNSwitch", "MF Switch Details", 60, 1480, 11240, 1560);
    CaptionAt(fraUNSwitch, QStringLiteral("Scheme to Switch"), 120, 240, 2000);
    edtUNShtoSwitch = NewBox(fraUNSwitch, "edtUNShtoSwitch", 120, 480, 4900);
    Command1 = NewButton(fraUNSwitch, QStringLiteral("Command1"), "S", 5060, 480, 300, 315);
    // Here the amount stands below the units, at 840 under 240, with the "or" to the right of
    // both. The left side stays free for the target scheme and the dividend block.
    std::tie(Combo5, edtUNSwtUnits, Combo6, edtUNSwtAmt) = NewUnitsOrAmount(
        fraUNSwitch,
        {"To be Switch ", "Combo5", "edtUNSwtUnits", "Switch Amount", "Combo6", "edtUNSwtAmt"},
        {5600, 240}, {9500, 700}, {5600, 840});
    DividendBlock(fraUNSwitch, 1, 1, 120, 840);
    NewHoldingLink(Frame14, 2, 6440, 240);
}

void TicketControls::BuildRedeemTab(QWidget* tab) {
    Frame19 = NewTabPage(tab, "Frame19");
    std::tie(Frame20, Text20, Text21, Combo19) =
        NewApplicant(Frame19, "Frame20", "Text20", "Text21", "Combo19");
    fraUNRedeem = NewFrame(Frame19, "fraUNRedeem", "MF Redeem Details", 60, 1480, 11240, 1560);
    // Here units and amount stand side by side: the units box ends at 3920, the "or" fills 4020 to
    // 4420, and the amount starts at 4520. That leaves the lower row to the dividend block.
    std::tie(cmbUNRedemUnits, edtUNRedemUnits, cmbUNRedemAmt, edtUNRedemAmt) =
        NewUnitsOrAmount(fraUNRedeem,
                         {"To be Redeem", "cmbUNRedemUnits", "edtUNRedemUnits", "Redeem Amount",
                          "cmbUNRedemAmt", "edtUNRedemAmt"},
                         {120, 240}, {4020, 520}, {4520, 240});
    DividendBlock(fraUNRedeem, 2, 2, 120, 840);
    NewHoldingLink(Frame19, 3, 6440, 240);
}

// Builds the withdrawal plan on tab 5. Its frequency list Combo7 fills cmbSWPDate through
// frequencyChosen, and its dividend block is number 3.
void TicketControls::BuildSwpTab(QWidget* tab) {
    Frame23 = NewTabPage(tab, "Frame23");
    std::tie(Frame24, Text23, Text22, Combo20) =
        NewApplicant(Frame23, "Frame24", "Text23", "Text22", "Combo20");
    Frame26 = NewFrame(Frame23, "Frame26", "SYSTEMATIC WITHDRAW PLAN (SWP) DETAILS", 60, 1480,
                       11240, 1560);
    CaptionAt(Frame26, QStringLiteral("Amount"), 120, 240, 1400);
    Text28 = NewBox(Frame26, "Text28", 120, 480, 1400);
    CaptionAt(Frame26, QStringLiteral("No of Cheques"), 1620, 240, 1400);
    Text51 = NewBox(Frame26, "Text51", 1620, 480, 1400);
    CaptionAt(Frame26, QStringLiteral("Frequency"), 3120, 240, 1500);
    // frequencyChosen reaches this list in its final else branch, which stands for any list other
    // than Combo14 and Combo13.
    Combo7 = NewList(Frame26, "Combo7", 3120, 480, 1500);
    CaptionAt(Frame26, QStringLiteral("Date"), 4720, 240, 1200);
    cmbSWPDate = NewList(Frame26, "cmbSWPDate", 4720, 480, 1200);
    CaptionAt(Frame26, QStringLiteral("Enrollment Period from"), 6020, 240, 2300);
    DTPicker1 = NewPicker(Frame26, "DTPicker1", 6020, 480, 1700);
    CaptionAt(Frame26, QStringLiteral("To"), 8420, 240, 600);
    DTPicker2 = NewPicker(Frame26, "DTPicker2", 8420, 480, 1700);
    DividendBlock(Frame26, 3, 3, 120, 840);
    NewHoldingLink(Frame23, 4, 6440, 240);
}

// Builds the transfer plan on tab 6. Like a switch it needs a target scheme, with a search button
// beside the box, and like the other plans it has a frequency, a day and an enrolment period.
void TicketControls::BuildStpTab(QWidget* tab) {
    Frame35 = NewTabPage(tab, "Frame35");
    std::tie(Frame38, Text46, Text45, Combo21) =
        NewApplicant(Frame35, "Frame38", "Text46", "Text45", "Combo21");
    Frame36 = NewFrame(Frame35, "Frame36", "SYSTEMATIC TRANSFER PLAN (STP) DETAILS", 60, 1480,
                       11240, 1560);
    CaptionAt(Frame36, QStringLiteral("Frequency"), 120, 240, 1500);
    Combo13 = NewList(Frame36, "Combo13", 120, 480, 1500);
    CaptionAt(Frame36, QStringLiteral("Date"), 1720, 240, 1200);
    cmbSTPDate = NewList(Frame36, "cmbSTPDate", 1720, 480, 1200);
    CaptionAt(Frame36, QStringLiteral("No. of Cheques"), 3020, 240, 1400);
    Text53 = NewBox(Frame36, "Text53", 3020, 480, 1400);
    CaptionAt(Frame36, QStringLiteral("Scheme to Transfer"), 4520, 240, 2000);
    Text40 = NewBox(Frame36, "Text40", 4520, 480, 4600);
    Command2 = NewButton(Frame36, QStringLiteral("Command2"), "S", 9160, 480, 300, 315);
    CaptionAt(Frame36, QStringLiteral("Amount"), 120, 840, 1400);
    Text41 = NewBox(Frame36, "Text41", 120, 1080, 1400);
    CaptionAt(Frame36, QStringLiteral("Enrollment Period From "), 1720, 840, 2300);
    DTPicker5 = NewPicker(Frame36, "DTPicker5", 1720, 1080, 1700);
    CaptionAt(Frame36, QStringLiteral("To "), 4120, 840, 600);
    DTPicker6 = NewPicker(Frame36, "DTPicker6", 4120, 1080, 1700);
    // Placed to the right, unlike on the withdrawal tab, because the amount and the two pickers
    // take up this row as far as 5820.
    DividendBlock(Frame36, 4, 4, 6020, 840);
    NewHoldingLink(Frame35, 5, 6440, 240);
}

// The delivery mode and the depository account lie on the window, not on a tab, so they stay in
// view whichever type is chosen. Their positions are window coordinates to the right of the tab
// panels.
void TicketControls::BuildDepository(QWidget& window) {
    CaptionAt(&window, QStringLiteral("Delivery Mode"), 11440, 1500, 1400);
    cmbDelMode = NewList(&window, "cmbDelMode", 12840, 1460, 1500);
    Frame2 = NewFrame(&window, "Frame2", "Depository Account Details", 11400, 1860, 3720, 2960);
    CaptionAt(Frame2, QStringLiteral("DP ID - Account"), 120, 240, 2000);
    cmbDPID = NewList(Frame2, "cmbDPID", 120, 480, 3480);
    CaptionAt(Frame2, QStringLiteral("DP Name"), 120, 840, 2000);
    edtDepName = NewBox(Frame2, "edtDepName", 120, 1080, 3480);
    CaptionAt(Frame2, QStringLiteral("DP ID"), 120, 1440, 1600);
    edtDPID = NewBox(Frame2, "edtDPID", 120, 1680, 1640);
    CaptionAt(Frame2, QStringLiteral("DP A/C No."), 1860, 1440, 1700);
    edtDPAcc = NewBox(Frame2, "edtDPAcc", 1860, 1680, 1740);
    CaptionAt(Frame2, QStringLiteral("Participant DP Name"), 120, 2040, 2000);
    cmbDepDet = NewList(Frame2, "cmbDepDet", 120, 2280, 1400);
    // Never shown to the user: it holds the id and name texts that depositoryChosen looks up by
    // the row chosen in cmbDPID, so it needs one row for each account there, in the same order.
    cmbCombo1 = NewList(Frame2, "cmbCombo1", 1600, 2280, 800);
    cmbCombo1->hide();
    // Shares the array with the joint applicants' buttons but lies on Frame2, so it follows the
    // delivery mode. folioChosen disables places 0 and 1 and leaves this one alone.
    cmdSearch[2] =
        NewButton(Frame2, QStringLiteral("cmdSearch_2"), "Search", 2520, 2260, 1080, 360);
}

}  // namespace funds
