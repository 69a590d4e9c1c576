/*
 * Shows the cash balance of one investor and margin group in a grid, and sends withdrawals and
 * transfers between groups from two tabs beneath it. An opener fills the investor and group boxes,
 * and a refresh collapses the window to its top band and sends the balance query. The answer comes
 * back through the registered row handler, which fills the grid, keeps the free cash text and
 * opens the window out to show the tabs. Both submit handlers test that kept text first, so they
 * depend on an answer having come. Escape and the control menu clear the form through one shared
 * routine.
 */
#include "accounts/frmCashTransfer.h"

#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <cmath>

#include <QCoreApplication>
#include <QKeyEvent>

#include "accounts/AccountShared.h"
#include "accounts/InvestorPages.h"
#include "accounts/frmInvstIDBrowser.h"
#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "pelk/records/accounts.h"
#include "positions/PositionShared.h"
#include "shell/modules/AccountCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/StatementRows.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/mHandlers.h"

using session::Edition;

namespace {

namespace rec = pelk::records;
// One name for both the form and its registration, so the two cannot drift apart.
const QString kForm = QStringLiteral("frmCashTransfer");
// The margin kept beside and under what the window shows whole, in twips as laid out.
constexpr int kMarginTwips = 60;
// The height of one grid row in twips before scaling. InitGridData adds it up once per row to find
// where the tabs start.
constexpr int kRowTwips = 255;

// What the statements ask of the cash transfer.
class CashTransferOfProgram final : public modules::AccountCalls {
public:
    // The position is set before OpenFor, because OpenFor shows the window and starts the query at
    // once. LoadedWindow hands over the window whose boxes OpenFor then fills.
    void OpenCashTransfer(const QString& investorId, int groupIndex) override {
        frmCashTransfer& w = modules::LoadedWindow<frmCashTransfer>();
        w.CashTransfer_Position();
        w.OpenFor(investorId, groupIndex);
    }
    void OpenInvestorDetails() override {
        modules::LoadedWindow<FrmInvestorDetail>().Command1_Click();
    }
    void ShowInvestorBrowser() override {
        prompt::Prompt().showModal(forms::FormRegistry::Get<frmInvstIDBrowser>());
    }
    // Opened as every child window is, by the command its registration declares.
    void OpenPayInPayOut() override {
        modules::Web().OpenChildWindow(QString::fromLatin1(modules::kPayInPayOutCommand));
    }
};

}  // namespace

namespace pelkui_accounts {

// Joins the window to the rest of the program. Balance rows go to CallCashTransfer and query
// endings to QueryWaitEnded; InitSubscribes asks for the topics of this window's rows by its type,
// so a handler added to this chain needs no second list there.
void RegisterFrmCashTransfer() {
    modules::InstallAreaCalls<modules::AccountCalls, CashTransferOfProgram>();
    modules::RegisterWindow<frmCashTransfer>(kForm)
        .row(notification::rows::UICASHQRYP(), &frmCashTransfer::CallCashTransfer)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmCashTransfer::QueryWaitEnded, topics::UIQURYEND)
        .workspace(menus::mniCashTransfer, modules::Placement::Single)
        .child(modules::MenuItemCommand(menus::mniCashTransfer), modules::ChildOpen::CashTransfer)
        .menu(menus::mniCashTransfer);
}

}  // namespace pelkui_accounts

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}
// Gives whole twips, dropping any fraction. Sizes measured in pixels go through here before
// SetWindowSize, which takes twips.
int Tw(int px) {
    return static_cast<int>(forms::Twips::fromPx(px));
}
using forms::Twips::Place;

QString ProgramTitle() {
    return QStringLiteral("Pelk");
}

}  // namespace

namespace accounts {

// Turns the typed amount into the text a request carries: the amount times 10000. "12.5" becomes
// "125000" and "250.75" becomes "2507500". Reading stops at the first character that is neither a
// digit nor the first point, so "1.5.2" counts as 1.5. Blank text gives "0", which CmdGrpTrn_Click
// relies on to refuse it.
QString TransferAmountText(const QString& typed) {
    // The leading numeric part, as the box's text is read; empty reads as 0.
    QString digits;
    bool point = false;
    for (const QChar c : typed.trimmed()) {
        if (c.isDigit()) {
            digits += c;
        } else if (c == u'.' && !point) {
            point = true;
            digits += c;
        } else {
            break;
        }
    }
    // Fifteen significant digits keep the result free of an exponent for what the keys allow: the
    // largest amount, 9999999, becomes 99999990000, which has eleven digits.
    const double value = digits.toDouble() * 10000.0;
    return QString::number(value, 'g', 15);
}

// Decides whether a key may be added to the end of an amount, and may change the key: the caller
// must insert `typed` as it stands after the call.
bool AmountKeyTaken(const QString& text, QChar& typed) {
    if (typed.isDigit()) {
        // The limit is tested on the text as it would become. "999999" takes another 9 and reaches
        // 9999999 exactly, while "9999999" takes no further digit except zeros after a point.
        const double value = (text + typed).toDouble();
        return value >= 0 && value <= 9999999;
    }
    if (typed == u',' || typed == u'.') {
        // One point at most. A comma counts as a point and is stored as one, so "12" and then a
        // comma gives "12."; a second comma or point is refused.
        if (text.contains(u'.')) {
            return false;
        }
        typed = u'.';
        return true;
    }
    return false;
}

}  // namespace accounts

// Builds the controls at their design positions in twips; Load brings them to the screen's scale
// later. InitGridData comes last of the layout because it places both the grid and the tabs, which
// must exist by then.
frmCashTransfer::frmCashTransfer() : forms::VbForm(kForm) {
    setMdiChild(true);
    setKeyPreview(true);
    setCaption(QStringLiteral("Cash Transfer"));
    Frame2_ = new QWidget(this);
    QWidget* Frame2 = Frame2_;
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Place(Frame2, 0, 0, 5700, 900);
    lblInvestorID_ = new QLabel(QStringLiteral("Investor ID"), Frame2);
    lblInvestorID_->setObjectName(QStringLiteral("lblInvestorID"));
    Place(lblInvestorID_, 60, 0, 1200, 225);
    books::InvestorIdBoxOptions options;
    options.maxLength = 12;
    options.nameCaption = QStringLiteral("Investor Name");
    options.captionClearedOnChange = true;
    options.selectFirstMatch = false;
    options.listOverlapTwips = 50;
    options.leave = books::InvestorIdBoxOptions::Leave::TypedToTarget;
    options.enterTakesSelection = false;
    options.takeBlankEntry = false;
    investor_ = new books::InvestorIdBox(Frame2, options);
    investor_->setObjectName(QStringLiteral("cmbInvestorID"));
    investor_->list().setObjectName(QStringLiteral("lstInvID"));
    Place(investor_, 60, 210, 1300, 315);
    lblGroup_ = new QLabel(QStringLiteral("Group"), Frame2);
    lblGroup_->setObjectName(QStringLiteral("lblGroup"));
    Place(lblGroup_, 1440, 0, 900, 225);
    cmbGroup_ = new forms::VbComboBox(Frame2);
    cmbGroup_->setObjectName(QStringLiteral("cmbGroup"));
    cmbGroup_->setDropDownList(true);
    Place(cmbGroup_, 1440, 210, 1300, 315);
    cmdrefresh_ = new QPushButton(QStringLiteral("Refresh"), Frame2);
    cmdrefresh_->setObjectName(QStringLiteral("cmdrefresh"));
    Place(cmdrefresh_, 2820, 180, 900, 375);
    lblInvestName_ = new QLabel(QStringLiteral("Investor Name"), Frame2);
    lblInvestName_->setObjectName(QStringLiteral("lblInvestName"));
    Place(lblInvestName_, 60, 570, 1300, 255);
    lbltxtInvName_ = new QLabel(Frame2);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    Place(lbltxtInvName_, 1440, 570, 3000, 255);
    // The box is given its name labels and the button that takes the keyboard after it, so both
    // calls wait until those controls have been created.
    investor_->setNameLabels(lblInvestName_, lbltxtInvName_);
    investor_->setFocusTarget(cmdrefresh_);

    grid_ = new grid::FlexGrid(this);
    grid_->setObjectName(QStringLiteral("grdTransfer"));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    // The two pages are made without a parent, since addTab below hands them to the tab widget,
    // which then owns them.
    auto* Picture1 = new QWidget;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    lblAmount_ = new QLabel(QStringLiteral(" Amount"), Picture1);
    lblAmount_->setObjectName(QStringLiteral("lblAmount"));
    Place(lblAmount_, 60, 150, 800, 255);
    edtAmount_ = new QLineEdit(Picture1);
    edtAmount_->setObjectName(QStringLiteral("edtAmount"));
    edtAmount_->setAlignment(Qt::AlignRight);
    Place(edtAmount_, 900, 120, 1800, 315);
    cmdSubmit_ = new QPushButton(QStringLiteral("Submit"), Picture1);
    cmdSubmit_->setObjectName(QStringLiteral("cmdSubmit"));
    Place(cmdSubmit_, 2820, 90, 900, 375);
    auto* Picture2 = new QWidget;
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Label1_ = new QLabel(QStringLiteral("To Group"), Picture2);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Place(Label1_, 60, 150, 800, 255);
    cmbGroupTo_ = new forms::VbComboBox(Picture2);
    cmbGroupTo_->setObjectName(QStringLiteral("cmbGroupTo"));
    cmbGroupTo_->setDropDownList(true);
    Place(cmbGroupTo_, 900, 120, 1300, 315);
    Label2_ = new QLabel(QStringLiteral(" Amount"), Picture2);
    Label2_->setObjectName(QStringLiteral("Label2"));
    Place(Label2_, 2280, 150, 700, 255);
    edtAmt_ = new QLineEdit(Picture2);
    edtAmt_->setObjectName(QStringLiteral("edtAmt"));
    edtAmt_->setAlignment(Qt::AlignRight);
    Place(edtAmt_, 3000, 120, 1400, 315);
    CmdGrpTrn_ = new QPushButton(QStringLiteral("Submit"), Picture2);
    CmdGrpTrn_->setObjectName(QStringLiteral("CmdGrpTrn"));
    Place(CmdGrpTrn_, 4480, 90, 900, 375);
    tabs_->addTab(Picture1, QStringLiteral("Withdrawal"));
    tabs_->addTab(Picture2, QStringLiteral("Group Transfer"));
    // Both amount boxes share eventFilter, which decides on each key before the box sees it.
    for (QLineEdit* box : {edtAmount_, edtAmt_}) {
        box->installEventFilter(this);
    }
    wait_ = new accounts::QueryWait(this, notification::kCashTransfer);

    connect(cmdrefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdSubmit_, &QPushButton::clicked, this, [this] { cmdSubmit_Click(); });
    connect(CmdGrpTrn_, &QPushButton::clicked, this, [this] { CmdGrpTrn_Click(); });
    // Connected after the pages are added, because adding the first page already changes the
    // current tab and would call the handler while the form is half built.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    // Creation.
    InitGridData();
    investor_->ApplyUserType();
    InitSubscribes();
}

// Subscribes this client to the topics of the window's rows. A client handle of 0 means there is
// no client to subscribe, and the call is left out.
void frmCashTransfer::InitSubscribes() {
    err::Guard(QStringLiteral("frmCashTransfer.InitSubscribes"), [&] {
        const int32_t client = mdlMainGenericCode::ClientHandle();
        if (client != 0) {
            notification::MainSubscriptions::SubscribeAll(client,
                                                          modules::RowTopics<frmCashTransfer>());
        }
    });
}

void frmCashTransfer::InitGridData() {
    err::Guard(QStringLiteral("frmCashTransfer.InitGridData"), [&] {
        grid::FlexGrid& g = *grid_;
        g.setCols(2);
        g.setRows(7);
        g.setFixedRows(1);
        g.setFixedCols(0);
        // The column widths on this screen, followed by a spare zero entry. At a scale of 1.25 the
        // columns are 5006 and 1875 twips. Load works them out again and hands them to the column
        // fit.
        transferColWidths_ = {static_cast<int16_t>(std::lround(4005 * forms::FormScaleX())),
                              static_cast<int16_t>(std::lround(1500 * forms::FormScaleX())), 0};
        g.setColWidth(0, transferColWidths_[0]);
        g.setColWidth(1, transferColWidths_[1]);
        // The order is fixed by CallCashTransfer, which writes the record's fields into rows 1 to
        // 6 from top to bottom. Moving a caption here means moving its field there.
        const char* captions[] = {"Details",
                                  "Opening Cleared Cash",
                                  "Inward Transfer",
                                  "Withdrawal",
                                  "Cash Exceptions",
                                  "Net Blocked / Additional Available",
                                  "Free Cash Available"};
        // Starts with 50 twips of allowance and adds each row: 50 + 7 * 255 = 1835. The grid is
        // then 1865 high from 900, and the tabs start at 2765, directly under it.
        int height = 50;
        for (int r = 0; r < 7; ++r) {
            g.setTextMatrix(r, 0, QString::fromLatin1(captions[r]));
            g.setRowHeight(r, kRowTwips);
            height += kRowTwips;
        }
        g.setTextMatrix(0, 1, QStringLiteral("Amount"));
        g.setCellAlignment(0, 0, grid::FlexGrid::CenterCenter);
        g.setCellAlignment(0, 1, grid::FlexGrid::CenterCenter);
        // Row 6, the free cash, is the one shown in bold.
        g.setCellFont(6, 0, g.font().family(), g.font().pointSizeF(), true);
        g.setColAlignment(1, grid::FlexGrid::RightCenter);
        Place(grid_, 0, 900, 4005 + 1500 + 100, height + 30);
        Place(tabs_, 0, 900 + height + 30, 4005 + 1500 + 100, 1000);
    });
}

// The sizes count the caption and frame, as the layout's sizes do, and never drop below what
// shows `lastShown` whole, the top band or the tabs under the grid, with the Refresh button.
void frmCashTransfer::SetWindowSize(int widthTwips, int heightTwips, const QWidget& lastShown) {
    // Works out the smallest client area in pixels, then lets ResizeWindow settle between that and
    // the requested size.
    const int margin = Px(kMarginTwips * forms::VerticalScale());
    const QRect shown = lastShown.geometry();
    int right = 0;
    // Both are children of the band, so their right edges are mapped to the window before they are
    // compared. The wider of the two sets the least width.
    for (const QWidget* w :
         {static_cast<const QWidget*>(cmdrefresh_), static_cast<const QWidget*>(lbltxtInvName_)}) {
        right = std::max(right, w->mapTo(this, QPoint(w->width(), 0)).x() + margin);
    }
    // QRect::bottom is the last row of pixels inside the rectangle, so one more gives the edge
    // below it: top 0 and height 60 have a bottom of 59.
    int bottom = shown.bottom() + 1;
    // The band's own width is left out because the band is stretched to the window further down.
    // Counting it would stop the window from ever becoming narrower again after the tabs were
    // shown.
    if (&lastShown != Frame2_) {
        right = std::max(right, shown.right() + 1);
        bottom += margin;
    }
    const QSize client =
        accounts::ResizeWindow(*this, QSize(Px(widthTwips), Px(heightTwips)), QSize(right, bottom));
    // The band is the window's width, never wider.
    Frame2_->resize(client.width(), Frame2_->height());
}

// Only the top band shows; the tabs come back with the balance.
void frmCashTransfer::Collapse() {
    // The grid is not hidden here: it stays below the band, and the next answer overwrites it.
    // Hiding the tabs also keeps both Submit buttons out of reach while a new balance is on its
    // way.
    tabs_->hide();
    SetWindowSize(static_cast<int>(std::lround(4155 * forms::ScaleRatioX())),
                  static_cast<int>(std::lround(1300 * forms::ScaleRatioY())), *Frame2_);
}

void frmCashTransfer::CashTransfer_Position() {
    Move(10700, 4950);
}

// Sets the form up once, in an order that matters: font, design size, scaling, and then the
// corrections that read the scaled positions. The grid stays hidden until the first answer.
void frmCashTransfer::Load() {
    err::Guard(QStringLiteral("frmCashTransfer.Form_Load"), [&] {
        grid_->hide();
        // Set before the scaling, which sizes the grid's font with its columns.
        QFont f = grid_->font();
        f.setPointSizeF(10);
        grid_->setFont(f);
        CashTransfer_Position();
        // The design size: the scaling below brings it to this screen.
        container()->resize(Px(4155), Px(1300));
        // Everything below reads positions this call has changed, so nothing that measures a
        // control may move above it.
        forms::ScaleFormToScreen(*this);
        // Combo boxes keep their height on a small screen: the name row goes under them.
        const int below = std::max(cmbGroup_->geometry().bottom(), investor_->geometry().bottom());
        for (QLabel* name : {lblInvestName_, lbltxtInvName_}) {
            name->move(name->x(), std::max(name->y(), below + 1));
        }
        // The band grows with the name row that was just pushed down; otherwise the row would be
        // cut off at the band's lower edge.
        Frame2_->resize(Frame2_->width(),
                        std::max(Frame2_->height(), lbltxtInvName_->geometry().bottom() + 1));
        tabs_->hide();
        // The design widths on this screen, as the fit remembers them.
        transferColWidths_ = {static_cast<int16_t>(std::lround(4005 * forms::FormScaleX())),
                              static_cast<int16_t>(std::lround(1500 * forms::FormScaleX())), 0};
        grid_->setColWidth(0, transferColWidths_[0]);
        grid_->setColWidth(1, transferColWidths_[1]);
        mHandlers::InstallStatementFit(*grid_, transferColWidths_, mHandlers::kTransferGridFit);
        // The bold total at the grid's scaled size, as the other rows.
        grid_->setCellFont(6, 0, grid_->font().family(), grid_->font().pointSizeF(), true);
        Prefill();
    });
}

// Shared by Load and OpenFromMenu, so each opening from the menu writes the investor afresh, also
// when the window was loaded long before.
void frmCashTransfer::Prefill() {
    accounts::PrefillInvestor(*investor_);
}

void frmCashTransfer::Activate() {
    // In this edition the name label is cut to 1500 twips, half its design width. SetWindowSize
    // counts the label's right edge, so the window may be narrower too.
    if (session::IsEdition(Edition::Mbrtl)) {
        lbltxtInvName_->resize(Px(1500), lbltxtInvName_->height());
    }
    investor_->ApplyUserType();
    investor_->GiveKeysPastLock(*widget(), *cmdrefresh_, OpenedAnew());
    // Rebuilding the tabs puts the target group back to the first entry, so a target chosen
    // earlier does not outlast a new activation.
    if (!cmbGroup_->isHidden()) {
        PrepareTabs();
    }
    // The captions keep their whole text at our font; framed now, the window shows the top
    // band whole under its caption.
    for (QLabel* caption :
         {lblInvestorID_, lblGroup_, lblInvestName_, lblAmount_, Label1_, Label2_}) {
        accounts::WidenToCaption(*caption);
    }
    // Asks for the present size, which changes nothing unless the widened captions and the band
    // now need more room.
    SetWindowSize(Width(), Height(), *Frame2_);
}

// The group-transfer tab offers every group when there are two or more.
void frmCashTransfer::PrepareTabs() {
    // The group box's visibility tells whether there are groups to choose from. Without them the
    // transfer tab disappears, and the target list is left as it was.
    const bool groups = !cmbGroup_->isHidden();
    tabs_->setTabVisible(1, groups);
    if (!groups) {
        return;
    }
    const int selected = cmbGroup_->ListIndex();
    cmbGroupTo_->Clear();
    // Copied entry by entry in the same order, so an index in the target list means the same group
    // as in the source list. CmdGrpTrn_Click looks up the target's number by that index.
    for (int i = 0; i < cmbGroup_->ListCount(); ++i) {
        cmbGroupTo_->AddItem(cmbGroup_->List(i));
    }
    // An empty list is given no selection, because index 0 would not exist.
    if (cmbGroupTo_->ListCount() > 0) {
        cmbGroupTo_->setListIndex(0);
    }
    cmbGroup_->setListIndex(selected);
}

// Opens the window for a given investor and group and asks for the balance straight away. The
// group and investor must both be written before the refresh at the end, which reads them back
// from the boxes.
void frmCashTransfer::OpenFor(const QString& investorId, int groupIndex) {
    err::Guard(QStringLiteral("frmCashTransfer.OpenFor"), [&] {
        ensureLoaded();
        accounts::FillGroups({*cmbGroup_, *lblGroup_});
        // An index outside the list, such as -1 for no choice, leaves the selection FillGroups
        // made.
        if (groupIndex >= 0 && groupIndex < cmbGroup_->ListCount()) {
            cmbGroup_->setListIndex(groupIndex);
        }
        PrepareTabs();
        Show();
        if (forms::FormRegistry::ActiveForm() == this) {
            Hide();
            Show();
        }
        investor_->setWrittenText(investorId);
        investor_->list().hide();
        // Written by the opener, not typed: the name row shows the investor the balances are
        // asked for.
        investor_->ShowName();
        cmdrefresh_Click();
    });
}

// Unlike OpenFor it sends no query: the window opens with the investor prefilled and waits for
// Refresh.
void frmCashTransfer::OpenFromMenu() {
    err::Guard(QStringLiteral("mdlMainGenericCode.fnmniCashWithDrawal"), [&] {
        ensureLoaded();
        Prefill();
        accounts::FillGroups({*cmbGroup_, *lblGroup_});
        PrepareTabs();
        Show();
        if (forms::FormRegistry::ActiveForm() == this) {
            Hide();
            Show();
        }
    });
}

// Checks the input, marks the query as pending and sends it. Both early returns come before the
// mark and the greyed button, so a refused refresh leaves nothing waiting.
void frmCashTransfer::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmCashTransfer.cmdRefresh_Click"), [&] {
        Collapse();
        const QString id = investor_->text();
        if (id.trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                           QStringLiteral("Investor ID field is required"));
            if (investor_->isEnabled()) {
                investor_->setFocus();
            }
            return;
        }
        const std::optional<int32_t> group = accounts::SelectedGroup(*cmbGroup_, Caption());
        if (!group) {
            return;
        }
        // Mark and button are set before sending, so that an answer or an ending finds the query
        // already pending and cannot be overtaken by them.
        notification::MarkQueryPending(notification::kCashTransfer);
        cmdrefresh_->setEnabled(false);
        // The record holds only the pointer to this text, so the string must live until
        // SendRequest has returned. Passing a temporary into the record would leave the pointer
        // dangling.
        const platform::Bstr text = positions::WideText(id);
        rec::CashBalanceQueryRec q{*group, text.get()};
        if (!accounts::SendRequest("UICASHQRYQ", &q, static_cast<int32_t>(sizeof q),
                                   QStringLiteral("Cash Balance Query"))) {
            // A request that could not be sent gets no answer, so the query is ended here and the
            // wait is not started.
            notification::QueryEnd(notification::kCashTransfer);
        } else {
            wait_->Start();
        }
        // The investor is retained whether or not the request went out, but not when the checks
        // above refused it.
        accounts::RetainInvestor(id);
    });
}

// Takes the balance record: stops the wait, fills the grid and leaves the layout to
// PopulatePosCashTrans. The form is loaded first, since the code below writes to its controls.
void frmCashTransfer::CallCashTransfer(const notification::CashBalanceItem& item) {
    err::Guard(QStringLiteral("frmCashTransfer.CallCashTransfer"), [&] {
        ensureLoaded();
        wait_->Stop();
        using R = rec::CashBalanceRec;
        if (!cmbGroup_->isHidden()) {
            setCaption(QStringLiteral("Cash Transfer for (") + investor_->text() +
                       QStringLiteral(") - ") + cmbGroup_->Text().trimmed());
        }
        accounts::Log(QStringLiteral("--------Cash Transfer UI Response Start Dump------"));
        for (char16_t* R::*f :
             {&R::Text12, &R::Text4, &R::Text20, &R::Text16, &R::Text0, &R::Text8}) {
            accounts::Log(item.text(f));
        }
        accounts::Log(QStringLiteral("--------Cash Transfer Response End------"));
        grid_->show();
        // Row 0 is the heading. The fields go to rows 1 to 6 in the order of the captions, which
        // differs from the order of the log above.
        int row = 1;
        for (char16_t* R::*f :
             {&R::Text0, &R::Text4, &R::Text8, &R::Text12, &R::Text16, &R::Text20}) {
            grid_->setTextMatrix(row++, 1, accounts::Amount(item.text(f)));
        }
        // Kept as the record's own text, not the formatted one in the grid; CashAvailable reads
        // its value from here.
        freeCash_ = item.text(&R::Text20);
        PopulatePosCashTrans();
    });
}

// Opens the window out for the balance. The grid's height must be final before the tabs are moved
// under it, and the tabs must be in place before the window is measured by them.
void frmCashTransfer::PopulatePosCashTrans() {
    err::Guard(QStringLiteral("frmCashTransfer.PopulatePosCashTrans"), [&] {
        grid_->show();
        // Tall enough for every row at this screen's scale, with no scroll bar.
        int rows = 2 * grid_->frameWidth();
        for (int r = 0; r < grid_->Rows(); ++r) {
            rows += grid_->rowHeight(r);
        }
        // The grid may grow here but never shrinks, so repeated answers leave its height
        // unchanged.
        grid_->resize(grid_->width(), std::max(grid_->height(), rows));
        tabs_->move(0, grid_->geometry().bottom() + 1);
        tabs_->show();
        const int gridBottom = Tw(grid_->geometry().bottom() + 1);
        // The request leaves half a tab height to spare for the caption and frame that the size
        // includes: tabs of 1000 twips ask for 1500 below the grid.
        SetWindowSize(Tw(grid_->width()) + 100, gridBottom + Tw(tabs_->height()) * 3 / 2, *tabs_);
        cmdrefresh_->setEnabled(true);
        notification::QueryEnd(notification::kCashTransfer);
        SSTab1_Click();
    });
}

void frmCashTransfer::SSTab1_Click() {
    err::Guard(QStringLiteral("CashTransfer.SSTab1_Click"), [&] {
        // The tab widget shows the controls of the current tab itself.
        (tabs_->currentIndex() == 0 ? edtAmount_ : edtAmt_)->setEnabled(true);
    });
}

// Takes over the keyboard of the two amount boxes; other widgets' events go on to the base class.
// For a widget that is not a line edit the cast gives null, which matches neither box.
bool frmCashTransfer::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    // A click in an amount box keeps the keyboard there, even when leaving a typed investor
    // has just sent it to Refresh.
    if ((box == edtAmount_ || box == edtAmt_) && event->type() == QEvent::MouseButtonRelease &&
        box->isEnabled()) {
        box->setFocus(Qt::MouseFocusReason);
        return false;
    }
    if ((box == edtAmount_ || box == edtAmt_) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // These keys go on to the box or the form untouched. Escape must be among them, because
        // KeyPress closes the window on it.
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
            key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
            key->key() == Qt::Key_Tab || key->key() == Qt::Key_Escape) {
            return false;
        }
        // Enter only moves the keyboard to the Submit button of the same tab; it sends nothing by
        // itself.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            (box == edtAmount_ ? cmdSubmit_ : CmdGrpTrn_)->setFocus();
            return true;
        }
        const QString text = key->text();
        if (text.size() == 1) {
            QChar typed = text.at(0);
            // An accepted character goes to the end of the text wherever the caret stands, because
            // that is where AmountKeyTaken tested it. Every other key ends here and has no effect.
            if (accounts::AmountKeyTaken(box->text(), typed)) {
                box->setText(box->text() + typed);
            }
        }
        return true;
    }
    return forms::VbForm::eventFilter(watched, event);
}

// Both submit handlers call this first, so with no free cash the user gets this message before any
// about the amount or group.
bool frmCashTransfer::CashAvailable() {
    if (accounts::AmountValue(freeCash_) == 0) {
        prompt::MsgBox(QStringLiteral("Cash not available to Transfer"), prompt::vbOKOnly,
                       ProgramTitle());
        return false;
    }
    return true;
}

bool frmCashTransfer::Confirm() {
    return prompt::MsgBox(QStringLiteral("Are you sure you want to Transfer"),
                          prompt::vbYesNo | prompt::vbQuestion,
                          QStringLiteral("Cash Transfer")) == prompt::vbYes;
}

// Sends a withdrawal for the chosen group. The record is built before the question is asked, so
// what is sent is what the boxes held when the button was pressed.
void frmCashTransfer::cmdSubmit_Click() {
    err::Guard(QStringLiteral("frmCashTransfer.cmdSubmit_Click"), [&] {
        if (!CashAvailable()) {
            return;
        }
        if (edtAmount_->text().trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter Amount "), prompt::vbInformation,
                           QStringLiteral("Amount field is required"));
            edtAmount_->setFocus();
            edtAmount_->clear();
            return;
        }
        const std::optional<int32_t> group = accounts::SelectedGroup(*cmbGroup_, Caption());
        if (!group) {
            return;
        }
        // The three strings own the text the record points to, so they must stay in scope until
        // the request has been sent.
        const platform::Bstr id = positions::WideText(investor_->text());
        const platform::Bstr currency = positions::WideText(QStringLiteral("INR"));
        const platform::Bstr amount =
            positions::WideText(accounts::TransferAmountText(edtAmount_->text()));
        rec::CashTransferRec r{2, *group, id.get(), currency.get(), amount.get()};
        if (Confirm()) {
            accounts::SendRequest("UICASHTREQ", &r, static_cast<int32_t>(sizeof r),
                                  QStringLiteral("Cash Withdrawal"));
        } else {
            show();
            edtAmount_->setEnabled(true);
            edtAmount_->setFocus();
        }
        // Cleared after Yes and No alike, so a second press cannot repeat the amount without its
        // being typed again.
        edtAmount_->clear();
    });
}

void frmCashTransfer::CmdGrpTrn_Click() {
    err::Guard(QStringLiteral("frmCashTransfer.CmdGrpTrn_Click"), [&] {
        if (!CashAvailable()) {
            return;
        }
        // Compared by the names shown, before any group number is looked up.
        if (cmbGroup_->Text() == cmbGroupTo_->Text()) {
            prompt::MsgBox(QStringLiteral("Transfer not allowed with same Margin Group"),
                           prompt::vbOKOnly, QStringLiteral("Cash Transfer"));
            return;
        }
        // Testing the converted text catches all forms of nothing at once: a blank box, "0" and
        // "0.00" each convert to "0".
        if (accounts::TransferAmountText(edtAmt_->text()) == QLatin1String("0")) {
            prompt::MsgBox(QStringLiteral("Zero Amount Cannot be transfered"),
                           prompt::vbInformation, QStringLiteral("Amount cannot be zero"));
            edtAmt_->setFocus();
            return;
        }
        // The source number comes from the selected entry and the target number from its position
        // in the copied list. Both must be found before a record is built.
        const std::optional<int32_t> from = accounts::SelectedGroup(*cmbGroup_, Caption());
        const std::optional<int32_t> to = accounts::GroupNumberAt(cmbGroupTo_->ListIndex());
        if (!from || !to) {
            return;
        }
        const platform::Bstr id = positions::WideText(investor_->text());
        const platform::Bstr amount =
            positions::WideText(accounts::TransferAmountText(edtAmt_->text()));
        rec::MarginGroupTransferRec r{*from, *to, id.get(), amount.get()};
        if (Confirm()) {
            accounts::SendRequest("UIMRGTFRRQ", &r, static_cast<int32_t>(sizeof r),
                                  QStringLiteral("Margin Group Transfer"));
        } else {
            show();
            edtAmt_->setEnabled(true);
            edtAmt_->setFocus();
        }
        edtAmt_->clear();
    });
}

// Returns the form to its empty state for the next opening. It only clears and collapses; hiding
// the window is left to the caller.
void frmCashTransfer::BeforeUnLoad() {
    for (int r = 1; r <= 6; ++r) {
        grid_->setTextMatrix(r, 1, QString());
    }
    setCaption(QStringLiteral("Cash Transfer"));
    // An amount left from the last opening would be sent for the next investor.
    edtAmount_->clear();
    edtAmt_->clear();
    // A disabled box keeps its investor, since the user could not type it in again.
    if (investor_->isEnabled()) {
        investor_->clear();
    }
    Collapse();
}

// Acts on Escape (27) alone and sets it to 0 so that it is not handled further. The window is
// hidden, not unloaded, so it must be cleared first.
void frmCashTransfer::KeyPress(int16_t& keyAscii) {
    if (keyAscii != 27) {
        return;
    }
    keyAscii = 0;
    BeforeUnLoad();
    Hide();
}

void frmCashTransfer::QueryUnload(bool& cancel, forms::UnloadMode mode) {
    (void)cancel;
    // Clears the form when the user closes it from the window itself. Other ways of unloading, and
    // the end of the program, skip this, and `cancel` is left as it came.
    if (mode == forms::UnloadMode::ControlMenu && !forms::FormRegistry::Quitting()) {
        BeforeUnLoad();
    }
}

void frmCashTransfer::QueryWaitEnded(notification::QueryEnding& end) {
    // Endings of other windows' queries arrive here as well, so the kind is compared before
    // Refresh is enabled again.
    if (end.kind == notification::kCashTransfer) {
        modules::EnableButtons({cmdrefresh_});
    }
}
