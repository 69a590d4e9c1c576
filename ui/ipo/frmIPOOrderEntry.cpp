#include "ipo/frmIPOOrderEntry.h"

#include <QComboBox>
#include <QDate>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <array>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "funds/ScreenFit.h"
#include "ipo/IpoEntryState.h"
#include "ipo/IpoHandOver.h"
#include "ipo/IpoLayout.h"
#include "ipo/frmIPODetails.h"
#include "ipo/frmIPOOrderPreview.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/funds.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/IpoRows.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace {

using namespace ipo::layout;
namespace s = ipo::slot;
namespace rec = pelk::records;

const QString kForm = QStringLiteral("frmIPOOrderEntry");
const QString kRegistered = QStringLiteral("Registered");
const QString kUnRegistered = QStringLiteral("UnRegistered");
const QString kInvestmentAccount = QStringLiteral("Investment A/C");
const QString kFixedPrice = QStringLiteral("Fixed Price");
const QString kBookBuilding = QStringLiteral("Book Building");
const QString kNSDL = QStringLiteral("NSDL");
const QString kCDSL = QStringLiteral("CDSL");
constexpr int16_t kEnter = 13, kEscape = 27, kUp = 38, kDown = 40;
constexpr double kPanThreshold = 50000;

using notification::IpoRowRoad;
using notification::IpoRows;
}  // namespace

namespace pelkui_ipo {

void RegisterFrmIPOOrderEntry() {
    modules::RegisterWindow<frmIPOOrderEntry>(kForm)
        .row(IpoRows(), &IpoRowRoad::entryStatusRow, &frmIPOOrderEntry::CallResponse)
        .row(IpoRows(), &IpoRowRoad::investorRow, &frmIPOOrderEntry::CallResponseINV)
        .row(notification::rows::UIIPODTLRP(), &frmIPOOrderEntry::CallResponseDP)
        .row(IpoRows(), &IpoRowRoad::applicationRow, &frmIPOOrderEntry::ApplicationResponse)
        .row(IpoRows(), &IpoRowRoad::entryAnswered, &frmIPOOrderEntry::EntryResponse);
}

}  // namespace pelkui_ipo

namespace {

double Num(const QString& text) {
    return vb::Val(text);
}

QString NumText(double value) {
    return vb::CStr(value);
}

frmIPODetails& Details() {
    auto& d = forms::FormRegistry::Get<frmIPODetails>();
    d.ensureLoaded();
    return d;
}

frmIPOOrderPreview& Preview() {
    auto& p = forms::FormRegistry::Get<frmIPOOrderPreview>();
    p.ensureLoaded();
    return p;
}

// The slots the applicant details dialog writes; Accept keeps them and rebuilds the rest.
bool DialogSlot(int offset) {
    return offset == s::ApplicantDOB || offset == s::PinCode ||
           (offset >= s::MiddleName && offset <= s::Occupation && offset != s::PhoneNumber) ||
           (offset >= s::ApplicantName2 && offset <= s::ApplicantSalutation3);
}

}  // namespace

frmIPOOrderEntry::frmIPOOrderEntry() : forms::VbForm(kForm) {
    setMdiChild(true);
    setKeyPreview(true);
    setCaption(QStringLiteral("IPO Order Entry"));
    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("frmDeatils"));
    top->setFrameShape(QFrame::Box);
    Put(top, 0, 0, 15300, 1560);
    (void)top;
    BuildIssueBand();
    BuildInvestorRow(top);
    BuildApplication();
    BuildDepository();
    BuildOrder();
    BuildPayment();
    // A label with a buddy shows a doubled "&" as one; the name is kept doubled for its readers.
    label("lblIssName")->setBuddy(edtClientId_);
    cmdAccept_ = new QPushButton(QStringLiteral("Accept"), this);
    cmdAccept_->setObjectName(QStringLiteral("cmdAccept"));
    Put(cmdAccept_, 12360, 5790, 1300, 375);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    Put(cmdCancel_, 13800, 5790, 1300, 375);
    resize(forms::Twips::toPx(15300), forms::Twips::toPx(kExpanded - 400));
    WireHandlers();
    InitSubscribes();
}

frmIPOOrderEntry::~frmIPOOrderEntry() = default;

void frmIPOOrderEntry::BuildIssueBand() {
    IssueBand(this);
}

void frmIPOOrderEntry::BuildInvestorRow(QFrame* top) {
    QLabel* clientType = CaptionLabel(top, QStringLiteral("Client Type"), 120, 1170, 1000);
    cmbClientType_ = Combo(top, "cmbClientType", 1150, 1140, 1700);
    QLabel* clientId = CaptionLabel(top, QStringLiteral("Client ID"), 3050, 1170, 800);
    books::InvestorIdBoxOptions options;
    options.maxLength = 32767;
    options.listOverlapTwips = 50;
    edtClientId_ = new books::InvestorIdBox(top, options);
    edtClientId_->setObjectName(QStringLiteral("edtClientId"));
    edtClientId_->list().setObjectName(QStringLiteral("lstInvID"));
    Put(edtClientId_, 3900, 1140, 1900, 315);
    QLabel* payment = CaptionLabel(top, QStringLiteral("Payment Mode"), 6000, 1170, 1400);
    cmbInvestment_ = Combo(top, "cmbInvestment", 7450, 1140, 1800, false);
    cmdGetDeatils_ = new QPushButton(QStringLiteral("Get Details"), top);
    cmdGetDeatils_->setObjectName(QStringLiteral("cmdGetDeatils"));
    Put(cmdGetDeatils_, 9500, 1110, 1500, 375);
    captionRows_.push_back({top,
                            {{clientType},
                             {cmbClientType_},
                             {clientId},
                             {edtClientId_},
                             {payment},
                             {cmbInvestment_},
                             {cmdGetDeatils_}}});
    lblClientID_ = new QLabel(top);
    lblClientID_->setObjectName(QStringLiteral("lblClientID"));
    lblClientID_->hide();
    cmbNSDL_ = Combo(top, "cmbNSDL", 0, 0, 100);
    cmbCDSL_ = Combo(top, "cmbCDSL", 0, 0, 100);
    cmbNSDLDPName_ = Combo(top, "cmbNSDLDPName", 0, 0, 100);
    cmbCDSLDPName_ = Combo(top, "cmbCDSLDPName", 0, 0, 100);
    for (QWidget* w : {cmbNSDL_, cmbCDSL_, cmbNSDLDPName_, cmbCDSLDPName_}) {
        w->hide();
    }
    edtClientId_->setFocusTarget(cmbInvestment_);
}

void frmIPOOrderEntry::BuildApplication() {
    QFrame* f = Area(this, "Frame3", QStringLiteral("Application Details"), 0, 1620, 7620, 1530);
    QLabel* number = CaptionLabel(f, QStringLiteral("Application Number"), 120, 400, 1800);
    QLineEdit* numberBox = Edit(f, "edtAppNum", 1950, 370, 1700, 9);
    QLabel* contact = CaptionLabel(f, QStringLiteral("Contact No"), 3800, 400, 1300);
    QLineEdit* contactBox = Edit(f, "edtContactNo", 5250, 370, 2200, 14);
    QLabel* name = CaptionLabel(f, QStringLiteral("Applicant Name"), 120, 780, 1800);
    QLineEdit* nameBox = Edit(f, "edtAppName", 1950, 750, 1700, 25);
    QLabel* tax = CaptionLabel(f, QStringLiteral("Tax Status "), 3800, 780, 1300);
    cmbStatus_ = Combo(f, "cmbStatus", 5250, 750, 2200);
    QLabel* pan = CaptionLabel(f, QStringLiteral("PAN Number"), 120, 1160, 1800);
    QLineEdit* panBox = Edit(f, "edtPAN1", 1950, 1130, 1700, 10);
    Label5_ = new QLabel(QStringLiteral("<a href='#'>Applicant Details</a>"), f);
    Label5_->setObjectName(QStringLiteral("Label5"));
    Put(Label5_, 3800, 1160, 2000, 255);
    captionRows_.push_back({f,
                            {{number, name, pan},
                             {numberBox, nameBox, panBox},
                             {contact, tax, Label5_},
                             {contactBox, cmbStatus_}}});
    chkInvestment_ = new forms::VbCheckBox(f);
    chkInvestment_->setObjectName(QStringLiteral("chkInvestment"));
    chkInvestment_->hide();
}

void frmIPOOrderEntry::BuildDepository() {
    QFrame* f = Area(this, "Frame8", QStringLiteral("Bidders Depository Account Details"), 7680,
                     1620, 7620, 1530);
    QLabel* participant = CaptionLabel(f, QStringLiteral("Participant DP Name"), 120, 400, 2000);
    cmbDepDet_ = Combo(f, "cmbDepDet", 2150, 370, 1050);
    Label9_ = CaptionLabel(f, QStringLiteral("DP ID - Account"), 3300, 400, 1500, "Label9");
    Combo2_ = Combo(f, "Combo2", 4800, 370, 2750, false);
    QLabel* name = CaptionLabel(f, QStringLiteral("DP Name"), 120, 780, 2000);
    Edit(f, "edtDepName", 2150, 750, 5400);
    QLabel* id = CaptionLabel(f, QStringLiteral("DP ID"), 120, 1160, 2000);
    QLineEdit* idBox = Edit(f, "edtDPID", 2150, 1130, 1050, 8);
    QLabel* account = CaptionLabel(f, QStringLiteral("DP A/C No."), 3300, 1160, 1500);
    QLineEdit* accountBox = Edit(f, "edtDPAcc", 4800, 1130, 2750, 16);
    // The DP name box spans the row; it is set from its neighbours once they are fitted.
    captionRows_.push_back({f,
                            {{participant, name, id},
                             {cmbDepDet_, idBox},
                             {Label9_, account},
                             {Combo2_, accountBox}}});
    cmdSearch_ = new QPushButton(QStringLiteral("Search"), f);
    cmdSearch_->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch_->hide();
    Combo1_ = Combo(f, "Combo1", 0, 0, 100);
    Combo1_->hide();
}

void frmIPOOrderEntry::BuildOrder() {
    Frame2_ = Area(this, "Frame2", QStringLiteral("Order Details"), 0, 3180, 7620, 2540);
    ChkCuttOff_ = new forms::VbCheckBox(QStringLiteral("Cut-Off Price"), Frame2_);
    ChkCuttOff_->setObjectName(QStringLiteral("ChkCuttOff"));
    Put(ChkCuttOff_, 120, 330, 1800, 285);
    const auto bidRow = [this](QWidget* parent, int bid, int top) {
        const QByteArray n = QByteArray::number(bid);
        QLabel* qty = CaptionLabel(parent, QStringLiteral("Qty %1").arg(bid), 120, top + 30, 700);
        QLineEdit* qtyBox = Edit(parent, ("edtBid" + n).constData(), 850, top, 1500, 8);
        QLabel* price =
            CaptionLabel(parent, QStringLiteral("Price %1").arg(bid), 2550, top + 30, 800);
        QLineEdit* priceBox = Edit(parent, ("edtPrice" + n).constData(), 3350, top, 1300, 5);
        QLabel* caption = CaptionLabel(parent, QStringLiteral("Value"), 4850, top + 30, 600);
        QLineEdit* value = Edit(parent, ("edtVal" + n).constData(), 5500, top, 1900);
        value->setEnabled(false);
        QLineEdit* discounted = Edit(parent, ("edtDis" + n).constData(), 0, 0, 100);
        discounted->hide();
        captionRows_.push_back(
            {parent, {{qty}, {qtyBox}, {price}, {priceBox}, {caption}, {value}}});
    };
    bidRow(Frame2_, 1, 680);
    fraBid_ = new QFrame(Frame2_);
    fraBid_->setObjectName(QStringLiteral("fraBid"));
    Put(fraBid_, 0, 1040, 7580, 760);
    bidRow(fraBid_, 2, 20);
    bidRow(fraBid_, 3, 400);
    cmdClear_ = new QPushButton(QStringLiteral("Clear Bids"), Frame2_);
    cmdClear_->setObjectName(QStringLiteral("cmdClear"));
    Put(cmdClear_, 120, 1950, 1300, 375);
    QLabel* amount = CaptionLabel(Frame2_, QStringLiteral("Order Value"), 4400, 1990, 1050);
    QLineEdit* amountBox = Edit(Frame2_, "edtAmt", 5500, 1950, 1900);
    captionRows_.push_back({Frame2_, {{cmdClear_}, {amount}, {amountBox}}});
    cmdBids_ = new QPushButton(QStringLiteral("Compute Bids"), Frame2_);
    cmdBids_->setObjectName(QStringLiteral("cmdBids"));
    cmdBids_->hide();
}

void frmIPOOrderEntry::BuildPayment() {
    Frame10_ = Area(this, "Frame10", QStringLiteral("Payment Details"), 7680, 3180, 7620, 2540);
    QLabel* kind = CaptionLabel(Frame10_, QStringLiteral("Cheque/DD"), 120, 400, 2450);
    Combo4_ = Combo(Frame10_, "Combo4", 2850, 370, 1300);
    Combo4_->AddItem(QStringLiteral("Cheque"));  // a fixed list of the layout
    Combo4_->AddItem(QStringLiteral("DD"));
    QLabel* number = CaptionLabel(Frame10_, QStringLiteral("Cheque/DD No"), 4250, 400, 1350);
    QLineEdit* numberBox = Edit(Frame10_, "edtChNum", 5700, 370, 1850);
    // The captions end short of the boxes beside them; the row fit widens them to their text.
    QLabel* date =
        CaptionLabel(Frame10_, QStringLiteral("Cheque/DD Date (MM/DD/YYYY)"), 120, 780, 2450);
    DetDTChqDate_ = new QDateEdit(Frame10_);
    DetDTChqDate_->setObjectName(QStringLiteral("DetDTChqDate"));
    DetDTChqDate_->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    DetDTChqDate_->setCalendarPopup(true);
    Put(DetDTChqDate_, 2850, 750, 1300, 315);
    QLabel* bank = CaptionLabel(Frame10_, QStringLiteral("Drawn on Bank"), 4250, 780, 1350);
    QLineEdit* bankBox = Edit(Frame10_, "edtDrBank", 5700, 750, 1850, 20);
    QLabel* branch = CaptionLabel(Frame10_, QStringLiteral("Bank Branch Name"), 120, 1160, 2450);
    QLineEdit* branchBox = Edit(Frame10_, "edtBranch", 2850, 1130, 1300, 20);
    QLabel* amount = CaptionLabel(Frame10_, QStringLiteral("Cheque/DD Amt"), 4250, 1160, 1350);
    QLineEdit* amountBox = Edit(Frame10_, "edtChAmt", 5700, 1130, 1850, 20);
    captionRows_.push_back({Frame10_,
                            {{kind, date, branch},
                             {Combo4_, DetDTChqDate_, branchBox},
                             {number, bank, amount},
                             {numberBox, bankBox, amountBox}}});
    ChkPPayment_ = new forms::VbCheckBox(QStringLiteral("Part Payment"), Frame10_);
    ChkPPayment_->setObjectName(QStringLiteral("ChkPPayment"));
    ChkPPayment_->setEnabled(false);
    Put(ChkPPayment_, 120, 1550, 1600, 285);
    Label11_ =
        CaptionLabel(Frame10_, QStringLiteral("PartPayment Value"), 1850, 1570, 1500, "Label11");
    lblPartPaymentVal_ = Value(Frame10_, "lblPartPaymentVal", 3400, 1540, 1000);
    Label11_->hide();
    lblPartPaymentVal_->hide();
    Check3_ = new forms::VbCheckBox(QStringLiteral("Outstation cheque"), Frame10_);
    Check3_->setObjectName(QStringLiteral("Check3"));
    Put(Check3_, 4950, 1550, 2000, 285);
    captionRows_.push_back(
        {Frame10_, {{ChkPPayment_}, {Label11_}, {lblPartPaymentVal_}, {Check3_}}});
}

QLineEdit* frmIPOOrderEntry::edit(const char* name) const {
    return findChild<QLineEdit*>(QString::fromLatin1(name));
}

QLabel* frmIPOOrderEntry::label(const char* name) const {
    return findChild<QLabel*>(QString::fromLatin1(name));
}

bool frmIPOOrderEntry::Registered() const {
    return cmbClientType_->Text() == kRegistered;
}

bool frmIPOOrderEntry::InvestmentAccount() const {
    return cmbInvestment_->Text() == kInvestmentAccount;
}

// The heights are the layout's, scaled as its controls were, and never less than what shows
// the details panel (collapsed) or Accept and Cancel (expanded) whole under the caption. In a
// workspace lower than that the expanded window takes the room there is and scrolls its panels.
void frmIPOOrderEntry::SetWindowHeight(int twips) {
    QWidget* window = container();
    const int frame = window->height() - height();  // none before the window is framed
    expanded_ = twips >= kExpanded;
    Move(Left(), Top(), Width(), static_cast<int>(std::lround(twips * forms::VerticalScale())));
    // The lowest control the height shows whole; Accept as it stands under the whole panels.
    int bottom = findChild<QFrame*>(QStringLiteral("frmDeatils"))->geometry().bottom();
    if (expanded_) {
        bottom = rows_ == nullptr ? cmdAccept_->geometry().bottom()
                                  : rows_->y() + rows_->widget()->height() + commandsGap_ +
                                        cmdAccept_->height() - 1;
    }
    const int margin = expanded_ ? forms::Twips::toPx(kRightMarginTwips) : 0;
    const int least = frame + bottom + 1 + margin;
    if (window->height() < least) {
        window->resize(window->width(), least);
    }
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    if (expanded_ && rows_ != nullptr && !room.isEmpty()) {
        const bool framed = window != this;
        const int outer =
            window->height() + (framed ? 0 : forms::CaptionAndFrame(*window).height());
        const int over = std::min(outer - room.height(), rows_->widget()->height() - RowsLeastPx());
        if (over > 0) {
            window->resize(window->width(), window->height() - over);
        }
    }
    FitRows();
}

int frmIPOOrderEntry::RowsLeastPx() const {
    return std::min(rows_->widget()->height(), forms::Twips::toPx(900 * forms::VerticalScale()));
}

// The panels keep their whole height while the window has it; a lower window takes what it
// lacks from them, down to a few rows, and they scroll.
void frmIPOOrderEntry::FitRows() {
    if (rows_ == nullptr) {
        return;
    }
    const int whole = rows_->widget()->height();
    int shown = whole;
    if (expanded_) {
        const int left =
            height() - rows_->y() - commandsGap_ - cmdAccept_->height() - bottomMargin_;
        shown = std::clamp(left, RowsLeastPx(), whole);
    }
    const int bar =
        shown < whole ? rows_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, rows_) : 0;
    if (bar != barWidth_) {
        NarrowRightPanels(bar - barWidth_);
        barWidth_ = bar;
    }
    rows_->resize(rows_->width(), shown);
    rows_->widget()->resize(rows_->width() - bar, whole);
    for (QPushButton* b : {cmdAccept_, cmdCancel_}) {
        b->move(b->x(), rows_->geometry().bottom() + 1 + commandsGap_);
    }
}

void frmIPOOrderEntry::NarrowRightPanels(int width) {
    const int margin = forms::Twips::toPx(kRightMarginTwips * forms::FormScaleX());
    for (QFrame* panel : {findChild<QFrame*>(QStringLiteral("Frame8")), Frame10_}) {
        const int right = panel->width();
        for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w == panel->children().value(0)) {
                w->resize(w->width() - width, w->height());  // the heading band
            } else if (w->geometry().right() + 1 + margin + 2 < right) {
                continue;  // clear of the edge
            } else if (qobject_cast<QLineEdit*>(w) != nullptr ||
                       qobject_cast<QComboBox*>(w) != nullptr) {
                w->resize(w->width() - width, w->height());
            } else {
                w->move(w->x() - width, w->y());
            }
        }
        panel->resize(right - width, panel->height());
    }
}

void frmIPOOrderEntry::BuildRowsScroll() {
    const std::array<QFrame*, 4> panels = {findChild<QFrame*>(QStringLiteral("Frame3")),
                                           findChild<QFrame*>(QStringLiteral("Frame8")), Frame2_,
                                           Frame10_};
    QRect whole;
    for (const QFrame* p : panels) {
        whole |= p->geometry();
    }
    rows_ = new QScrollArea(this);
    rows_->setObjectName(QStringLiteral("scrRows"));
    rows_->setFrameShape(QFrame::NoFrame);
    rows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("scrRows_page"));
    page->resize(whole.size());
    for (QFrame* p : panels) {
        const QPoint at = p->pos() - whole.topLeft();
        p->setParent(page);
        p->move(at);
        p->show();
    }
    rows_->setWidget(page);
    rows_->setGeometry(whole);
    rows_->show();
    commandsGap_ = cmdAccept_->y() - (whole.bottom() + 1);
    bottomMargin_ = forms::Twips::toPx(kRightMarginTwips);
    // The panels joined the keys' round at its end: Accept and Cancel come after them again.
    setTabOrder(Check3_, cmdAccept_);
    setTabOrder(cmdAccept_, cmdCancel_);
}

void frmIPOOrderEntry::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    FitRows();
}

void frmIPOOrderEntry::WireHandlers() {
    cmbClientType_->onClick([this] { cmbClientType_Click(); });
    cmbInvestment_->onClick([this] { cmbInvestment_Click(); });
    cmbDepDet_->onClick([this] { cmbDepDet_Click(); });
    Combo2_->onClick([this] { Combo2_Click(); });
    ChkCuttOff_->onClick([this] { ChkCuttOff_Click(); });
    ChkPPayment_->onClick([this] { ChkPPayment_Click(); });
    onKeyPress(cmbInvestment_, [this](int16_t& key) {
        key = 0;
        cmdGetDeatils_->setFocus();
    });
    onKeyPress(Combo2_, [this](int16_t& key) {
        if (Registered()) {
            key = 0;
        }
    });
    connect(edit("edtBid1"), &QLineEdit::textChanged, this, [this] { edtBid1_Change(); });
    connect(edit("edtPrice1"), &QLineEdit::textChanged, this, [this] { edtPrice1_Change(); });
    for (int bid : {2, 3}) {
        for (const char* box : {"edtBid", "edtPrice"}) {
            connect(edit((QByteArray(box) + QByteArray::number(bid)).constData()),
                    &QLineEdit::textChanged, this, [this, bid] { BidChange(bid); });
        }
    }
    for (const char* box : {"edtVal1", "edtVal2", "edtVal3"}) {
        connect(edit(box), &QLineEdit::textChanged, this, [this, box] {
            err::Guard(QStringLiteral("frmIPOOrderEntry.") + QLatin1String(box) +
                           QStringLiteral("_Change"),
                       [this] { RecomputeValues(); });
        });
    }
    connect(edit("edtAmt"), &QLineEdit::textChanged, this, [this] { edtAmt_Change(); });
    for (const char* box : {"edtBid1", "edtBid2", "edtBid3"}) {
        QLineEdit* e = edit(box);
        onKeyDown(e, [this, e](int16_t& code, int16_t) { QuantityArrow(e, code); });
    }
    // The key filters: upper-casing, the filter and its length.
    struct Filter {
        const char* box;
        bool upper;
        std::function<void(int16_t&, const QString&)> filter;
    };
    using funds::frmMFTxns;
    const Filter filters[] = {
        {"edtAppNum", true,
         [](int16_t& k, const QString& t) { frmMFTxns::ValidateAlphaNo(k, t, 10); }},
        {"edtContactNo", false,
         [](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, 15); }},
        {"edtAppName", true,
         [](int16_t& k, const QString& t) { frmMFTxns::ValidateName(k, t, 20); }},
        {"edtPAN1", true,
         [](int16_t& k, const QString& t) { frmMFTxns::ValidateAlphaNo(k, t, 11); }},
        {"edtDepName", true,
         [](int16_t& k, const QString& t) { frmMFTxns::ValidateName(k, t, 20); }},
        {"edtDPID", false,
         [this](int16_t& k, const QString& t) {
             if (cmbDepDet_->Text() == kCDSL) {
                 k = 0;
             } else if (cmbDepDet_->Text() == kNSDL) {
                 frmMFTxns::ValidateAlphaNo(k, t, 8);
             }
         }},
        {"edtDPAcc", false,
         [this](int16_t& k, const QString& t) {
             if (cmbDepDet_->Text() == kCDSL) {
                 ipo::ValidateNumber(k, t, 16);
             } else if (cmbDepDet_->Text() == kNSDL) {
                 ipo::ValidateNumber(k, t, 8);
             }
         }},
        {"edtBid1", false, [](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, 10); }},
        {"edtBid2", false, [](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, 10); }},
        {"edtBid3", false, [](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, 10); }},
        {"edtPrice1", false, [](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, 10); }},
        {"edtPrice2", false, [](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, 10); }},
        {"edtPrice3", false, [](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, 10); }},
        {"edtAmt", false, [](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, 10); }},
        {"edtChNum", false, [](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, 10); }},
        {"edtChAmt", false, [](int16_t& k, const QString& t) { ipo::ValidateNumber(k, t, 21); }},
        {"edtDrBank", true,
         [](int16_t& k, const QString& t) { frmMFTxns::ValidateName(k, t, 21); }},
        {"edtBranch", true,
         [](int16_t& k, const QString& t) { ipo::ValidateBranchName(k, t, 21); }},
    };
    for (const Filter& f : filters) {
        QLineEdit* e = edit(f.box);
        onKeyPress(e, [e, upper = f.upper, filter = f.filter](int16_t& key) {
            if (upper && key >= 'a' && key <= 'z') {
                key = static_cast<int16_t>(key - 'a' + 'A');
            }
            filter(key, e->text());
        });
    }
    onGotFocus(edit("edtDPID"), [this] { edit("edtDPID")->end(false); });
    connect(cmdGetDeatils_, &QPushButton::clicked, this, [this] { cmdGetDeatils_Click(); });
    connect(cmdAccept_, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    connect(cmdClear_, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(Label5_, &QLabel::linkActivated, this, [this] { Label5_Click(); });
}

void frmIPOOrderEntry::InitSubscribes() {
    err::Guard(QStringLiteral("frmIPOOrderEntry.InitSubscribes"), [&] {
        const int32_t client = mdlMainGenericCode::ClientHandle();
        if (client == 0) {
            return;
        }
        for (const char* topic : {topics::UIRESPCODE, topics::UIIPODTYRP, topics::UIIPODTLRP}) {
            notification::MainSubscriptions::Subscribe(client, QString::fromLatin1(topic));
        }
    });
}

void frmIPOOrderEntry::Load() {
    PopulateCombos();
    Move(0, 0, Width(), kCollapsed);
    funds::ScaleToScreen(*this);
    // On a screen narrower than the layout the captions keep their whole text where the panel
    // has room, and the frame's borders leave the right edge of the panels in view. The
    // depository and payment rows may need more than half the window: the right-hand panels
    // get room to fit them, then keep what their rows take.
    QFrame* depository = findChild<QFrame*>(QStringLiteral("Frame8"));
    const int halfWidth = Frame10_->width();
    for (QFrame* panel : {depository, Frame10_}) {
        panel->resize(halfWidth + forms::Twips::toPx(kRightRoomTwips), panel->height());
    }
    FitIssueBand(findChild<QFrame*>(QStringLiteral("Frame1")));
    for (const auto& [parent, columns] : captionRows_) {
        FitRow(columns, parent->width() - columns.front().front()->x());
    }
    QLineEdit* dpName = edit("edtDepName");
    const int dpLeft = cmbDepDet_->x();
    dpName->setGeometry(dpLeft, dpName->y(), edit("edtDPAcc")->geometry().right() + 1 - dpLeft,
                        dpName->height());
    WidenRightPanels(halfWidth);
    KeepPanelsInside();
    FitFrameWidth(*this);
    BuildRowsScroll();
    // Collapsed, the details panel shows whole under the frame's caption.
    FitCaption(*this, 0, findChild<QFrame*>(QStringLiteral("frmDeatils")));
}

void frmIPOOrderEntry::WidenRightPanels(int halfWidth) {
    QFrame* depository = findChild<QFrame*>(QStringLiteral("Frame8"));
    const int margin = forms::Twips::toPx(kRightMarginTwips * forms::FormScaleX());
    int width = halfWidth;
    for (const auto& [parent, columns] : captionRows_) {
        if (parent != depository && parent != Frame10_) {
            continue;
        }
        for (const auto& column : columns) {
            for (const QWidget* w : column) {
                width = std::max(width, w->geometry().right() + 1 + margin);
            }
        }
    }
    const int grown = width - halfWidth;
    for (QFrame* panel : {depository, Frame10_}) {
        panel->resize(width, panel->height());
    }
    // The depository's right-hand boxes reach its new right edge, the DP name box with them.
    QLineEdit* account = edit("edtDPAcc");
    const int longer = width - margin - (account->geometry().right() + 1);
    for (QWidget* w : {static_cast<QWidget*>(account), static_cast<QWidget*>(Combo2_),
                       static_cast<QWidget*>(edit("edtDepName"))}) {
        w->resize(w->width() + std::max(0, longer), w->height());
    }
    // The panels across the window and the buttons under the right-hand panels follow.
    for (const char* name : {"Frame1", "frmDeatils"}) {
        auto* panel = findChild<QFrame*>(QString::fromLatin1(name));
        panel->resize(panel->width() + grown, panel->height());
    }
    for (QFrame* panel : {findChild<QFrame*>(QStringLiteral("Frame1")), depository, Frame10_}) {
        // The heading band is the panel's first child and spans it less its border.
        if (auto* band = qobject_cast<QLabel*>(panel->children().value(0))) {
            band->resize(panel->width() - 2 * band->x(), band->height());
        }
    }
    for (QPushButton* b : {cmdAccept_, cmdCancel_}) {
        b->move(b->x() + grown, b->y());
    }
}

// The panels span the design window; framed in a workspace of the screen's width, they give up
// the frame's borders: the panels across the window and the right-hand panels narrow, the
// right-most boxes of these with them, and the buttons under them move left.
void frmIPOOrderEntry::KeepPanelsInside() {
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    if (area == nullptr || subWindow() != nullptr) {
        return;
    }
    const int borders = 2 * container()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int room = area->viewport()->width() - borders;
    const int cut = childrenRect().right() + 1 - room;
    if (cut > 0) {
        const int margin = forms::Twips::toPx(kRightMarginTwips * forms::FormScaleX());
        for (const char* name : {"Frame1", "frmDeatils", "Frame8", "Frame10"}) {
            auto* panel = findChild<QFrame*>(QString::fromLatin1(name));
            panel->resize(panel->width() - cut, panel->height());
            for (QWidget* w : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const int over = w->geometry().right() + 1 + margin - panel->width();
                if (w == panel->children().value(0)) {
                    w->resize(panel->width() - 2 * w->x(), w->height());  // the heading band
                } else if (over > 0 && (qobject_cast<QLineEdit*>(w) != nullptr ||
                                        qobject_cast<QComboBox*>(w) != nullptr)) {
                    w->resize(w->width() - over, w->height());
                } else if (over > 0) {
                    w->move(w->x() - over, w->y());
                }
            }
        }
        for (QPushButton* b : {cmdAccept_, cmdCancel_}) {
            b->move(b->x() - cut, b->y());
        }
    }
    resize(std::min(width(), room + borders), height());
}

void frmIPOOrderEntry::PopulateCombos() {
    cmbClientType_->Clear();
    cmbClientType_->AddItem(kRegistered);
    cmbClientType_->AddItem(kUnRegistered);
    cmbClientType_->setListIndex(0);
    cmbInvestment_->Clear();
    cmbInvestment_->AddItem(QStringLiteral("Cheque/DD"));
    cmbInvestment_->AddItem(kInvestmentAccount);
    cmbInvestment_->setListIndex(0);
    FillStatus(ipo::LoadStatusCodes());
    Combo4_->setListIndex(0);
    DetDTChqDate_->setDate(QDate::currentDate());
}

void frmIPOOrderEntry::FillStatus(const QStringList& codes) {
    cmbStatus_->Clear();
    for (const QString& c : codes) {
        cmbStatus_->AddItem(c);
    }
    if (cmbStatus_->ListCount() > 0) {
        cmbStatus_->setListIndex(0);
    }
}

void frmIPOOrderEntry::OpenForIssue(int position, bool formattedDiscount) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmIPOOrderEntry.OpenForIssue"), [&] {
        ipo::EntryContext& e = ipo::Entry();
        e.UniqIPO = static_cast<int16_t>(position);
        const auto issue = ipo::CurrentIssue();
        e.IssueName = issue->IssueName;
        e.NotAllowedCategories = issue->IpoType;
        const auto put = [this](const char* name, const QString& text) {
            if (auto* l = findChild<QLabel*>(QString::fromLatin1(name))) {
                l->setText(text);
            }
        };
        QString name = issue->IssueName.trimmed();
        put("lblIssName", name.replace(QLatin1Char('&'), QStringLiteral("&&")));
        const QString type = issue->BookBuildingFlag.trimmed();
        put("lblIssType", type);
        ChkCuttOff_->setVisible(type == kBookBuilding);
        put("lblStDt", issue->BidStartDate);
        put("lblEDate", issue->BidEndDate);
        put("lblFloor", ipo::Plain(issue->FloorPrice));
        put("lblCap", ipo::Plain(issue->CapPrice));
        put("lblLotSize", ipo::Plain(issue->LotSize));
        put("lblMinQ", QString::number(issue->MinOrderQty));
        put("lblRMax", ipo::Plain(issue->NIInvMinVal));
        put("lblCut", issue->CutoffTime);
        // An issue of no known discount kind leaves the label as the last issue left it.
        bool known = false;
        const QString discount = ipo::DiscountText(*issue, formattedDiscount, known);
        if (known) {
            put("lblDiscount", discount);
        }
        // The window opens whole, as it is laid out, not as the thin strip it collapses to;
        // a refused investor still collapses it.
        SetWindowHeight(kExpanded);
        Show();
        // Framed now: the caption counts, and the workspace's room.
        SetWindowHeight(kExpanded);
        if (edtClientId_->isEnabled()) {
            edtClientId_->setFocus();
        }
        Hide();
        mdlMainGenericCode::ShowAndRaise(kForm);
    });
}

void frmIPOOrderEntry::KeyPress(int16_t& keyAscii) {
    if (keyAscii == kEscape) {
        keyAscii = 0;
        cmdCancel_Click();
    }
}

void frmIPOOrderEntry::QueryUnload(bool& /*cancel*/, forms::UnloadMode) {
    if (!forms::FormRegistry::Quitting()) {
        Clear();
        SetWindowHeight(kCollapsed);
    }
}

void frmIPOOrderEntry::Clear() {
    for (QLineEdit* e : ipo::TextBoxesOf(*this)) {
        e->clear();
    }
    if (cmbDepDet_->Text() == kNSDL) {
        edit("edtDPID")->setText(QStringLiteral("IN"));
    }
    ChkCuttOff_->setEnabled(true);
    ChkCuttOff_->setChecked(false);
    Check3_->setChecked(false);
}

void frmIPOOrderEntry::ClearData() {
    for (QLineEdit* e : ipo::TextBoxesOf(*this)) {
        e->clear();
        e->setEnabled(true);
    }
    Details().ResetAll();
    cmbStatus_->setEnabled(true);
    if (cmbClientType_->Text() == kUnRegistered) {
        edtClientId_->setEnabled(false);
    }
    for (const char* box : {"edtVal1", "edtVal2", "edtVal3"}) {
        edit(box)->setEnabled(false);
    }
    edit("edtBid1")->clear();
    ChkCuttOff_->setEnabled(true);
    ChkCuttOff_->setChecked(false);
    Check3_->setChecked(false);
    if (cmbDepDet_->Text() == kNSDL) {
        edit("edtDPID")->setText(QStringLiteral("IN"));
    }
}

void frmIPOOrderEntry::ClearPaymentDetails() {
    Combo4_->setListIndex(0);
    for (const char* box : {"edtDrBank", "edtChNum", "edtBranch", "edtChAmt"}) {
        edit(box)->clear();
    }
}

void frmIPOOrderEntry::cmbClientType_Click() {
    if (cmbClientType_->Text() == kRegistered) {
        cmdGetDeatils_->setText(QStringLiteral("Get Details"));
        Combo2_->show();
        Label9_->show();
        edtClientId_->setEnabled(true);
        Label5_->show();
        cmbInvestment_->setEnabled(true);
        SetWindowHeight(kCollapsed);
    } else if (cmbClientType_->Text() == kUnRegistered) {
        Combo2_->hide();
        Label9_->hide();
        cmdGetDeatils_->setText(QStringLiteral("Enter Details"));
        ClearData();
        edit("edtDPID")->setText(QStringLiteral("IN"));
        Label5_->hide();
        edtClientId_->setEnabled(false);
        cmbInvestment_->setEnabled(false);
    }
}

void frmIPOOrderEntry::cmbInvestment_Click() {
    const bool account = InvestmentAccount();
    if (account) {
        edit("edtAppNum")->clear();
    }
    edit("edtAppNum")->setEnabled(!account);
    Frame10_->setEnabled(!account);
    ClearPaymentDetails();
}

void frmIPOOrderEntry::cmbDepDet_Click() {
    Combo2_->Clear();
    const QString dep = cmbDepDet_->Text();
    QLineEdit* dpId = edit("edtDPID");
    if (dep == kCDSL && !Registered()) {
        for (const char* box : {"edtDepName", "edtDPID", "edtDPAcc"}) {
            edit(box)->clear();
        }
        Combo2_->setEditText(QString());
        Combo2_->setEnabled(false);
        dpId->setEnabled(false);
    } else if (dep == kNSDL && !Registered()) {
        dpId->setText(QStringLiteral("IN"));
        edit("edtDepName")->clear();
        edit("edtDPAcc")->clear();
        dpId->setEnabled(true);
        Combo2_->setEnabled(false);
    } else if (dep == kCDSL || dep == kNSDL) {
        const bool cdsl = dep == kCDSL;
        if (cdsl) {
            dpId->clear();
        }
        Combo2_->setEnabled(true);
        dpId->setEnabled(!cdsl);
        const forms::VbComboBox* accounts = cdsl ? cmbCDSL_ : cmbNSDL_;
        for (int i = 0; i < accounts->ListCount(); ++i) {
            if (!accounts->List(i).trimmed().isEmpty()) {
                Combo2_->AddItem(accounts->List(i));
            }
        }
        if (Combo2_->ListCount() > 0) {
            Combo2_->setListIndex(0);
        }
    }
}

void frmIPOOrderEntry::Combo2_Click() {
    err::Guard(QStringLiteral("frmIPOOrderEntry.Combo2_Click"), [&] {
        if (Registered()) {
            const int at = Combo2_->ListIndex();
            const forms::VbComboBox* names = cmbDepDet_->Text() == kNSDL   ? cmbNSDLDPName_
                                             : cmbDepDet_->Text() == kCDSL ? cmbCDSLDPName_
                                                                           : nullptr;
            if (names != nullptr && at >= 0 && at < names->ListCount()) {
                edit("edtDepName")->setText(names->List(at));
            }
            QStringList pieces = modStrings::SplitString(Combo2_->Text(), u"-", u"\\", true);
            // The splitter's end mark is no part of the account number.
            for (QString& piece : pieces) {
                piece.remove(modStrings::kTerminator);
            }
            if (!pieces.isEmpty()) {
                edit("edtDPID")->setText(pieces.value(0));
                edit("edtDPAcc")->setText(pieces.value(1));
            }
        }
        for (const char* box : {"edtDepName", "edtDPID", "edtDPAcc"}) {
            edit(box)->setEnabled(false);
        }
    });
}

void frmIPOOrderEntry::ChkCuttOff_Click() {
    QLineEdit* price1 = edit("edtPrice1");
    if (ChkCuttOff_->isChecked()) {
        if (Num(label("lblRMax")->text()) >=
            Num(edit("edtBid1")->text()) * Num(label("lblCap")->text())) {
            price1->setText(QStringLiteral("0"));
            price1->setEnabled(false);
        } else {
            prompt::MsgBox(
                QStringLiteral("Cut Off Price Value should not be Greater than Retail Value"),
                prompt::vbOKOnly);
        }
    } else {
        price1->clear();
        edit("edtVal1")->clear();
        price1->setEnabled(true);
    }
}

void frmIPOOrderEntry::ChkPPayment_Click() {
    if (!ChkPPayment_->isChecked()) {
        edit("edtChAmt")->setText(FullChequeAmt);
        Label11_->hide();
        lblPartPaymentVal_->hide();
        return;
    }
    const double q1 = Num(edit("edtBid1")->text());
    const double q2 = Num(edit("edtBid2")->text());
    const double q3 = Num(edit("edtBid3")->text());
    MaxBidQty = (q2 < q1 && q3 < q1) ? q1 : (q3 >= q2 ? q3 : q2);
    const auto issue = ipo::CurrentIssue();
    const bool retail = Num(label("lblRMax")->text()) >= Num(edit("edtAmt")->text());
    const QString kind = (retail ? issue->RetailPartPayAvil : issue->NIPartPayAvil).trimmed();
    const QString perShare = (retail ? issue->RetailPartPayVal : issue->NIPartPayVal).trimmed();
    if (kind == QLatin1String("V")) {
        edit("edtChAmt")->setText(NumText(MaxBidQty * Num(perShare)));
        mPartPayAmount = edit("edtChAmt")->text();
        lblPartPaymentVal_->setText(perShare);
        Label11_->show();
        lblPartPaymentVal_->show();
    }
}

void frmIPOOrderEntry::edtBid1_Change() {
    if (edit("edtPrice1")->text().isEmpty()) {
        return;
    }
    const double typed = Num(edit("edtPrice1")->text());
    const double price =
        typed != 0 || !ChkCuttOff_->isChecked() ? typed : Num(label("lblCap")->text());
    edit("edtVal1")->setText(NumText(Num(edit("edtBid1")->text()) * price));
}

void frmIPOOrderEntry::edtPrice1_Change() {
    const double typed = Num(edit("edtPrice1")->text());
    const double price = typed != 0 ? typed : Num(label("lblCap")->text());
    edit("edtVal1")->setText(NumText(Num(edit("edtBid1")->text()) * price));
}

void frmIPOOrderEntry::BidChange(int bid) {
    const QByteArray n = QByteArray::number(bid);
    edit(("edtVal" + n).constData())
        ->setText(NumText(Num(edit(("edtBid" + n).constData())->text()) *
                          Num(edit(("edtPrice" + n).constData())->text())));
}

void frmIPOOrderEntry::edtAmt_Change() {
    ChkCuttOff_->setEnabled(Num(label("lblRMax")->text()) >= Num(edit("edtAmt")->text()));
}

void frmIPOOrderEntry::QuantityArrow(QLineEdit* box, int16_t& keyCode) {
    BidLotStep = vb::CInt(Num(label("lblLotSize")->text()));
    ipo::StepByLot(box, keyCode, BidLotStep);
}

void frmIPOOrderEntry::SetChequeAmount() {
    edit("edtChAmt")->setText(InvestmentAccount() ? QString() : edit("edtAmt")->text());
}

void frmIPOOrderEntry::RecomputeValues() {
    const auto value = [this](int i) {
        return Num(edit(("edtVal" + QByteArray::number(i)).constData())->text());
    };
    const auto quantity = [this](int i) {
        return Num(edit(("edtBid" + QByteArray::number(i)).constData())->text());
    };
    const auto price = [this](int i) {
        return Num(edit(("edtPrice" + QByteArray::number(i)).constData())->text());
    };
    // Bid 1 only when above both others; equal values go to the later bid.
    const auto highest = [](double v1, double v2, double v3) {
        return v1 > v2 && v1 > v3 ? 1 : (v3 >= v2 ? 3 : 2);
    };
    QLineEdit* amt = edit("edtAmt");
    if (label("lblIssType")->text() == kFixedPrice) {
        amt->setText(NumText(ipo::RoundUp(value(1))));
        SetChequeAmount();
        return;
    }
    const int top = highest(value(1), value(2), value(3));
    amt->setText(NumText(ipo::RoundUp(value(top))));
    MaxBidQty = quantity(top);
    OrderValue = Num(amt->text());
    SetChequeAmount();
    const double reference[3] = {ChkCuttOff_->isChecked() ? Num(label("lblCap")->text()) : price(1),
                                 price(2), price(3)};
    const bool retail = Num(label("lblRMax")->text()) >= Num(amt->text());
    const auto issue = ipo::CurrentIssue();
    const QString kind = (retail ? issue->RetailDisAvil : issue->NIDisAvil).trimmed();
    const double d = Num((retail ? issue->RetailDisVal : issue->NIDisVal).trimmed());
    QLineEdit* const dis[3] = {edit("edtDis1"), edit("edtDis2"), edit("edtDis3")};
    if (kind == QLatin1String("P") || kind == QLatin1String("V")) {
        for (int i = 0; i < 3; ++i) {
            const double p = reference[i];
            const double each = kind == QLatin1String("P") ? p - p * d / 100 : p - d;
            dis[i]->setText(NumText(each * quantity(i + 1)));
        }
    }
    if (kind != QLatin1String("N")) {
        const double d1 = Num(dis[0]->text()), d2 = Num(dis[1]->text()), d3 = Num(dis[2]->text());
        const int best = highest(d1, d2, d3);
        amt->setText(NumText(ipo::RoundUp(best == 1 ? d1 : best == 2 ? d2 : d3)));
        SetChequeAmount();
    }
    FullChequeAmt = edit("edtChAmt")->text();
    const QString partKind = (retail ? issue->RetailPartPayAvil : issue->NIPartPayAvil).trimmed();
    if (partKind == QLatin1String("P") || partKind == QLatin1String("V")) {
        ChkPPayment_->setEnabled(true);
        if (ChkPPayment_->isChecked()) {
            ChkPPayment_->setValue(0);
        }
    } else {
        ChkPPayment_->setEnabled(false);
    }
}

void frmIPOOrderEntry::cmdClear_Click() {
    for (const char* box : {"edtBid1", "edtBid2", "edtBid3", "edtPrice1", "edtPrice2", "edtPrice3",
                            "edtAmt", "edtVal1", "edtVal2", "edtVal3"}) {
        edit(box)->clear();
    }
    ChkCuttOff_->setEnabled(true);
    ChkCuttOff_->setChecked(false);
}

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
    err::Guard(QStringLiteral("frmIPOOrderEntry.cmdGetDeatils_Click"), [&] {
        ipo::Entry().CdslOffered = false;
        ipo::Entry().NsdlOffered = false;
        for (forms::VbComboBox* c :
             {cmbDepDet_, cmbCDSL_, cmbNSDL_, cmbCDSLDPName_, cmbNSDLDPName_, Combo2_}) {
            c->Clear();
        }
        lblClientID_->setText(edtClientId_->text());
        edtClientId_->list().hide();
        refusedShown_ = false;
        const auto issue = ipo::CurrentIssue();
        funds::FundOrderRecord query;
        query.SetText(s::IpoMfUniqueSymbol, issue->TeskInstrNo);
        query.SetText(s::IssueName, issue->IssueName);
        query.SetText(s::Symbol, issue->ExchangeSymbol.trimmed());
        if (cmbClientType_->Text() != kUnRegistered) {
            SetWindowHeight(kCollapsed);
            if (edtClientId_->text().isEmpty()) {
                prompt::MsgBox(QStringLiteral("Enter Investor ID."), prompt::vbInformation,
                               QStringLiteral("Investor ID field is required"));
                return;
            }
            edit("edtAppNum")->setEnabled(!InvestmentAccount());
            Frame10_->setEnabled(!InvestmentAccount());
            FillStatus(ipo::DetailStatusCodes());
            Combo2_->setEnabled(true);
            for (const char* box : {"edtDepName", "edtDPID", "edtDPAcc"}) {
                edit(box)->setEnabled(false);
            }
            query.SetText(s::ClientID, edtClientId_->text().trimmed());
        } else {
            Combo2_->setEnabled(false);
            for (const char* box : {"edtDepName", "edtDPID", "edtDPAcc"}) {
                edit(box)->setEnabled(true);
            }
            QStringList codes = ipo::DetailStatusCodes();
            const QStringList excluded =
                (ipo::LeadingCodes(ipo::Entry().NotAllowedCategories) + u':').split(u':');
            codes.removeIf([&](const QString& c) { return excluded.contains(c); });
            FillStatus(codes);
            cmbDepDet_->AddItem(kCDSL);
            cmbDepDet_->AddItem(kNSDL);
            cmbDepDet_->setListIndex(0);
        }
        // A new query is a new applicant: nothing of the last one's particulars stays.
        ipo::ResetInvestorSections(ipo::IpoOrder());
        const int32_t index =
            mdlEnum::GetExchangeIndexByName(issue->ExchangeID.trimmed().toUpper());
        query.SetInt(s::ExDestination, index <= 5 ? mdlEnum::GetExchangeCode(index).toInt() : 0);
        query.SetInt(s::Side, 7);
        query.SetText(s::Series, issue->ExchangeSeries);
        query.SetInt(s::PaymentMode, 5);
        for (const char* box : {"edtDepName", "edtDPID", "edtDPAcc"}) {
            edit(box)->clear();
        }
        const auto wire = query.ToWire();
        lastSend_ = mdlMainGenericCode::Send(hWnd(), "IPOORDENQ", wire->data(), wire->length());
        if (cmdGetDeatils_->text() == QLatin1String("Get Details")) {
            const QString id = edtClientId_->text();
            const platform::Bstr client = ipo::Wide(id), user = ipo::Wide(id), dp(" "), bank(" "),
                                 kind("IPO");
            rec::InvestorDetailQueryRec q{client.get(), user.get(), dp.get(), bank.get(),
                                          kind.get()};
            notification::AskInvestorDetailsFor(notification::InvestorDetailsFor::Ipo);
            mdlMainGenericCode::Send(hWnd(), "DTLQRYRQ", &q, static_cast<int32_t>(sizeof q));
        }
        edtClientId_->setText(lblClientID_->text());
    });
}

void frmIPOOrderEntry::CallResponseINV(const notification::InvestorDetailItem& item) {
    err::Guard(QStringLiteral("frmIPOOrderEntry.CallResponseINV"), [&] {
        using R = rec::InvestorDetailRec;
        const QString status = item.text(&R::Text96);
        edit("edtContactNo")->setText(item.text(&R::Text40));
        edit("edtAppName")->setText(item.text(&R::Text8));
        if (cmbStatus_->findText(status.trimmed()) >= 0) {
            cmbStatus_->setListIndex(cmbStatus_->findText(status.trimmed()));
        }
        for (QWidget* w :
             {static_cast<QWidget*>(edit("edtContactNo")),
              static_cast<QWidget*>(edit("edtAppName")), static_cast<QWidget*>(cmbStatus_)}) {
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
        if (Registered() && messagecentre::State().IPOEntryErrorCode == 0) {
            SetWindowHeight(kExpanded);
        }
        Details().FormUpdate(item);
        edtClientId_->setText(lblClientID_->text());
        edtClientId_->list().hide();
        if (InvestmentAccount()) {
            cmbDepDet_->setFocus();
        } else {
            edit("edtAppNum")->setFocus();
        }
    });
}

void frmIPOOrderEntry::CallResponseDP(const notification::DpItem& item) {
    err::Guard(QStringLiteral("frmIPOOrderEntry.CallResponseDP"), [&] {
        Details().Hide();
        QLineEdit* pan = edit("edtPAN1");
        pan->setText(item.text(&rec::InvestorDpRec::Text28));
        pan->setEnabled(false);
        Details().FormUpdateDP(item);
        ipo::EntryContext& e = ipo::Entry();
        if (cmbCDSL_->ListCount() > 0 && !e.CdslOffered) {
            cmbDepDet_->AddItem(kCDSL);
            e.CdslOffered = true;
        }
        if (cmbNSDL_->ListCount() > 0 && !e.NsdlOffered) {
            cmbDepDet_->AddItem(kNSDL);
            e.NsdlOffered = true;
        }
        if (cmbDepDet_->ListCount() == 2) {
            cmbDepDet_->setListIndex(cmbDepDet_->findText(kNSDL));
        } else if (cmbDepDet_->ListCount() > 0) {
            cmbDepDet_->setListIndex(0);
        }
    });
}

void frmIPOOrderEntry::CallResponse(const notification::IpoStatusItem& item) {
    err::Guard(QStringLiteral("frmIPOOrderEntry.CallResponse"), [&] {
        // A refused query says so in its own record as well as in the message centre.
        if (item.raw.Int0 != 0) {
            messagecentre::State().IPOEntryErrorCode = item.raw.Int0;
        }
        if (messagecentre::State().IPOEntryErrorCode != 0) {
            return;
        }
        if (cmbClientType_->Text() == kUnRegistered) {
            SetWindowHeight(kExpanded);
            ClearData();
        }
        fraBid_->setVisible(label("lblIssType")->text() != kFixedPrice);
    });
}

void frmIPOOrderEntry::ApplicationResponse(const notification::IpoStatusItem& item) {
    if (item.raw.Int0 == 0) {
        return;  // a success is the message centre's to handle
    }
    messagecentre::State().IPOEntryErrorCode = item.raw.Int0;
    lastRefusal_ = item.raw.Int0;
    messagecentre::RespLogMessages(
        QStringLiteral("   Pelk :  IPO Application not accepted  for Client ID : ") +
            item.text(&rec::IpoOrderStatusRec::Text60) + QStringLiteral(" Response Code : ") +
            QString::number(item.raw.Int0),
        4);
    cmdAccept_->setEnabled(true);
}

void frmIPOOrderEntry::EntryResponse(int32_t code) {
    cmdAccept_->setEnabled(true);
    messagecentre::CentreState& c = messagecentre::State();
    if (lastRefusal_ != 0) {
        // The answer's own record refused the application: its line here says 0 only because
        // the request reached the server.
        c.IPOEntryErrorCode = lastRefusal_;
        lastRefusal_ = 0;
        return;
    }
    if (code == 0 && c.IPOEntryPending) {
        ClearData();
        c.IPOEntryPending = false;
    }
}

// ---- Accept ---------------------------------------------------------------------------------

bool frmIPOOrderEntry::Fail(QWidget* focus, const QString& text, bool onlyIfEnabled) {
    prompt::MsgBox(text, prompt::vbOKOnly);
    if (focus != nullptr && (focus->isEnabled() || !onlyIfEnabled)) {
        focus->setFocus();
    }
    return false;
}

bool frmIPOOrderEntry::Ask(const QString& question) {
    return prompt::MsgBox(question, prompt::vbOKCancel) == prompt::vbOK;
}

bool frmIPOOrderEntry::CheckApplication() {
    const auto t = [this](const char* box) { return edit(box)->text(); };
    const auto empty = [&](const char* box) { return t(box).trimmed().isEmpty(); };
    const auto n = [&](const char* box) { return Num(t(box)); };
    QLineEdit* appNum = edit("edtAppNum");
    if (cmbInvestment_->Text() == QLatin1String("Cheque/DD") && empty("edtAppNum")) {
        return Fail(appNum, QStringLiteral("Application Number cannot be empty"), false);
    }
    if (!ipo::IsValidAppNumber(t("edtAppNum").trimmed())) {
        return Fail(appNum, QStringLiteral("Invalid Application Number"), false);
    }
    if (empty("edtAppName")) {
        return Fail(edit("edtAppName"), QStringLiteral("Applicant Name cannot be empty"));
    }
    if (n("edtAmt") > kPanThreshold && empty("edtPAN1")) {
        return Fail(
            edit("edtPAN1"),
            QStringLiteral("Applicant PAN cannot be empty if Amount is greater than 50000"));
    }
    if (!empty("edtPAN1")) {
        funds::PanErrorFlag() = 0;
        if (t("edtPAN1").size() == 10) {
            funds::frmMFTxns::ValidatePanNumber(t("edtPAN1"));
        }
        if (t("edtPAN1").size() != 10 || funds::PanErrorFlag() == 1) {
            prompt::MsgBox(QStringLiteral("Not a Valid PAN."), prompt::vbInformation,
                           QStringLiteral("Valid PAN is required"));
            if (edit("edtPAN1")->isEnabled()) {
                edit("edtPAN1")->setFocus();
            }
            return false;
        }
    }
    if (empty("edtAmt")) {
        return Fail(edit("edtAmt"), QStringLiteral("Amount cannot be empty"));
    }
    if (n("edtAmt") == 0) {
        return Fail(edit("edtAmt"), QStringLiteral("Amount cannot be Zero"));
    }
    const QString dep = cmbDepDet_->Text();
    if (cmbClientType_->Text() == kUnRegistered) {
        if (empty("edtDepName")) {
            return Fail(edit("edtDepName"), QStringLiteral("Depository Name cannot be empty"),
                        false);
        }
        if (dep == kNSDL) {
            if (t("edtDPID").trimmed().size() != 8) {
                return Fail(edit("edtDPID"), QStringLiteral("Invalid DP ID (Check the length)"),
                            false);
            }
            if (t("edtDPAcc").trimmed().size() != 8) {
                return Fail(edit("edtDPAcc"), QStringLiteral("Invalid DP Account Number"), false);
            }
        } else if (dep == kCDSL) {
            if (!empty("edtDPID")) {
                return Fail(edit("edtDPID"), QStringLiteral("DP ID should be blank"), false);
            }
            if (t("edtDPAcc").trimmed().size() != 16) {
                return Fail(edit("edtDPAcc"), QStringLiteral("Invalid DP Account Number"), false);
            }
        }
    } else if (Registered() && (Combo2_->Text() == QLatin1String("Others") || dep == kCDSL)) {
        if (empty("edtDepName")) {
            return Fail(edit("edtDepName"), QStringLiteral("Depository Name cannot be empty"));
        }
        if (empty("edtDPID")) {
            return Fail(edit("edtDPID"), QStringLiteral("DP ID cannot be empty"));
        }
        if (empty("edtDPAcc")) {
            return Fail(edit("edtDPAcc"), QStringLiteral("DP Account cannot be empty"));
        }
    }
    if (!InvestmentAccount()) {
        if (empty("edtDrBank")) {
            return Fail(edit("edtDrBank"), QStringLiteral("Bank Drawn cannot be empty"));
        }
        if (empty("edtChNum")) {
            return Fail(edit("edtChNum"), QStringLiteral("Cheque/DD Number cannot be empty"));
        }
        if (empty("edtBranch")) {
            return Fail(edit("edtBranch"), QStringLiteral("Branch Name cannot be empty"));
        }
        if (!(Num(t("edtChAmt").trimmed()) > 0)) {
            return Fail(edit("edtChAmt"), QStringLiteral("Cheque Amount cannot be empty or Zero"),
                        false);
        }
        const QDate start = refdata::IssueDate(label("lblStDt")->text());
        const QDate end = refdata::IssueDate(label("lblEDate")->text());
        if (!start.isValid() || !end.isValid()) {
            err::Raise(err::kTypeMismatch, QStringLiteral("Type mismatch"));
        }
        const QDate cheque = DetDTChqDate_->date();
        if (cheque < start || cheque > end) {
            return Fail(DetDTChqDate_,
                        QStringLiteral("Cheque Date should be between IPO Start date and End date"),
                        false);
        }
    }
    // Equal bids: the same quantity and price texts.
    const auto bid = [&](int i, const char* kind) {
        return t((QByteArray(kind) + QByteArray::number(i)).constData()).trimmed();
    };
    const auto same = [&](int a, int b) {
        return bid(a, "edtBid") == bid(b, "edtBid") && bid(a, "edtPrice") == bid(b, "edtPrice");
    };
    const auto priced = [&](int i) {
        return !bid(i, "edtPrice").isEmpty() && Num(bid(i, "edtPrice")) > 0;
    };
    bool allThree = false;
    if (priced(2) && priced(3) && same(1, 2) && same(2, 3)) {
        if (!Ask(QStringLiteral(
                "Bid 1 value ,Bid 2 value and Bid3 value are Equal. Do u want to continue?"))) {
            return false;
        }
        allThree = true;
    }
    if (!allThree) {
        if (priced(2) && same(1, 2) &&
            !Ask(QStringLiteral("Bid 1 value and Bid 2 value are Equal. Do u want to continue?"))) {
            return false;
        }
        if (priced(3) && same(2, 3) &&
            !Ask(QStringLiteral("Bid 2 value and Bid 3 value are Equal. Do u want to continue?"))) {
            return false;
        }
        if (priced(3) && same(1, 3) &&
            !Ask(QStringLiteral("Bid 1 value and Bid 3 value are Equal. Do u want to continue?"))) {
            return false;
        }
    }
    const double limit = Num(label("lblRMax")->text());
    const double v1 = n("edtVal1");
    for (const char* other : {"edtVal2", "edtVal3"}) {
        const double v = n(other);
        if (v != 0 && ((v1 > limit && v < limit) || (v1 < limit && v > limit))) {
            return Fail(nullptr, QStringLiteral("Bid Value should fall in a specified range"));
        }
    }
    const double lotNumber = Num(label("lblLotSize")->text());
    const int32_t lot = vb::CLng(lotNumber);
    const auto notMultiple = [&](const char* box) {
        if (lot == 0) {
            err::Raise(err::kDivisionByZero, QStringLiteral("Division by zero"));
        }
        return vb::CLng(n(box)) % lot != 0;
    };
    if (!empty("edtBid1") && notMultiple("edtBid1")) {
        return Fail(edit("edtBid1"), QStringLiteral("Bid1 is not Multiple of Lot size"));
    }
    if (notMultiple("edtBid2")) {
        return Fail(edit("edtBid2"), QStringLiteral("Bid2 is not Multiple of Lot size"));
    }
    if (notMultiple("edtBid3")) {
        return Fail(edit("edtBid3"), QStringLiteral("Bid3 is not Multiple of Lot size"));
    }
    const double minQty = Num(label("lblMinQ")->text());
    if (n("edtBid1") < minQty) {
        return Fail(edit("edtBid1"), QStringLiteral("Bid1 cannot be less than Minimum Qty"));
    }
    for (int i : {2, 3}) {
        const QByteArray box = "edtBid" + QByteArray::number(i);
        if (!empty(box.constData()) && n(box.constData()) < minQty) {
            return Fail(edit(box.constData()),
                        QStringLiteral("Bid%1 cannot be less than Minimum Qty").arg(i));
        }
    }
    const double floor = Num(label("lblFloor")->text());
    const double cap = Num(label("lblCap")->text());
    for (int i : {1, 2, 3}) {
        const QByteArray box = "edtPrice" + QByteArray::number(i);
        if (i == 1 && ChkCuttOff_->isChecked()) {
            continue;
        }
        const QString text = t(box.constData());
        if (!text.isEmpty() && (Num(text) > cap || Num(text) < floor)) {
            return Fail(
                edit(box.constData()),
                QStringLiteral("Price%1 cannot be more than Cap price and less than Floor price")
                    .arg(i));
        }
    }
    for (int i : {1, 2, 3}) {
        const QByteArray q = "edtBid" + QByteArray::number(i);
        const QByteArray p = "edtPrice" + QByteArray::number(i);
        if (!empty(q.constData()) && empty(p.constData())) {
            return Fail(edit(p.constData()), QStringLiteral("Price%1 cannot be empty").arg(i));
        }
    }
    for (int i : {1, 2, 3}) {
        const QByteArray q = "edtBid" + QByteArray::number(i);
        const QByteArray p = "edtPrice" + QByteArray::number(i);
        if (!empty(p.constData()) && (empty(q.constData()) || n(q.constData()) == 0)) {
            return Fail(edit(q.constData()),
                        QStringLiteral("edtBid%1 cannot be Zero or empty").arg(i));
        }
    }
    return true;
}

bool frmIPOOrderEntry::FillOrder() {
    funds::FundOrderRecord& r = ipo::IpoOrder();
    // Every slot but the applicant details dialog's is written afresh for each application.
    const funds::FundOrderRecord kept = r;
    r.Zero();
    for (int offset = 0; offset <= s::PartPayAmount + 4; offset += 4) {
        if (!DialogSlot(offset)) {
            continue;
        }
        if (offset < funds::FundOrderRecord::kFirstText) {
            r.SetInt(offset, kept.Int(offset));
        } else if (const auto text = kept.Text(offset)) {
            r.SetText(offset, *text);
        }
    }
    // The applicant's details and joint holders the preview shows go with the application also
    // when the dialog was not confirmed.
    Details().CarryShown(r);
    const auto t = [this](const char* box) { return edit(box)->text(); };
    const bool cheque = cmbInvestment_->Text() == QLatin1String("Cheque/DD");
    r.SetText(s::ClientID, edtClientId_->text().trimmed());
    const ipo::AppNumber app = ipo::SplitAppNumber(t("edtAppNum").trimmed());
    r.SetText(s::AppNoPrefix, app.prefix);
    r.SetText(s::AppNo, app.number);
    r.SetText(s::ClientName, t("edtAppName"));
    r.SetText(s::PhoneNumber, t("edtContactNo"));
    r.SetInt(s::Side, 0);
    r.SetText(s::InvestorTaxStatus, cmbStatus_->Text());
    r.SetText(s::PANNumber, t("edtPAN1"));
    r.SetText(s::DepName, t("edtDepName"));
    r.SetText(s::DPID, t("edtDPID"));
    r.SetText(s::DPAccNo, t("edtDPAcc"));
    QStringList quantities, prices;
    for (int i : {1, 2, 3}) {
        const QString q = t(("edtBid" + QByteArray::number(i)).constData());
        const QString p = t(("edtPrice" + QByteArray::number(i)).constData());
        if (!q.isEmpty()) {
            quantities << q;
        }
        if (!p.isEmpty()) {
            prices << p;
        }
    }
    r.SetInt(s::NoOfOrderLegs, static_cast<int32_t>(quantities.size()));
    r.SetText(s::BidQtyList, quantities.join(u'|') + u';');
    r.SetText(s::BidPriceList, prices.join(u'|') + u';');
    r.SetText(s::PartDepName, cmbDepDet_->Text());
    const QDate date = DetDTChqDate_->date();
    r.SetInt(s::ChequeDate, ipo::DateNumber(date.year(), date.month(), date.day()));
    r.SetText(s::ChequeorDDNo, t("edtChNum"));
    r.SetText(s::BankName, t("edtDrBank"));
    r.SetText(s::BranchName, t("edtBranch"));
    const QString paid = cheque ? t("edtChAmt") : t("edtAmt");
    r.SetText(s::ChequeAmount, paid);
    r.SetText(s::Amount, paid);
    r.SetText(s::PartPayFlag, QStringLiteral("X"));
    r.SetText(s::PartPayAmount, QString());
    const double chequeAmount = Num(t("edtChAmt"));
    const QString moreQuestion = QStringLiteral(
        "Cheque Amount is Greater Than Order Value Amount. Do you want to continue?");
    const auto askMore = [&] {
        return prompt::Prompt().message(moreQuestion, QStringLiteral("Pelk Workstation"),
                                        prompt::Icon::Question, prompt::Buttons::YesNo,
                                        1) == prompt::vbYes;
    };
    if (ChkPPayment_->isEnabled() && ChkPPayment_->isChecked()) {
        r.SetText(s::PartPayFlag, QStringLiteral("Y"));
        r.SetText(s::PartPayAmount, paid);
        r.SetText(s::ChequeAmount, paid);
        r.SetText(s::Amount, t("edtAmt"));
        if (cheque && chequeAmount > Num(mPartPayAmount) && !askMore()) {
            return false;
        }
        if (cheque && chequeAmount < Num(mPartPayAmount)) {
            return Fail(
                edit("edtChAmt"),
                QStringLiteral("Cheque Amount is Less Than the Order Value Amount. Can't Proceed"),
                false);
        }
    } else if (ChkPPayment_->isEnabled()) {
        r.SetText(s::PartPayFlag, QStringLiteral("N"));
        r.SetText(s::PartPayAmount, QString());
    }
    r.SetText(s::OrderValue, t("edtAmt"));
    if (!ChkPPayment_->isChecked()) {
        if (Num(t("edtAmt")) < chequeAmount && !askMore()) {
            return false;
        }
        if (cheque && Num(t("edtAmt")) > chequeAmount) {
            return Fail(nullptr,
                        QStringLiteral(
                            "Cheque Amount is Less Than the Order Value Amount. . Can't Proceed"));
        }
    }
    r.SetText(s::AddressHomeFlag, QStringLiteral("Y"));
    const auto issue = ipo::CurrentIssue();
    r.SetText(s::IpoMfUniqueSymbol, issue->TeskInstrNo);
    r.SetText(s::Series, issue->ExchangeSeries);
    r.SetInt(s::ExDestination, mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(
                                                            issue->ExchangeID.trimmed().toUpper()))
                                   .toInt());
    r.SetText(s::Symbol, issue->ExchangeSymbol.trimmed());
    const bool fixed = label("lblIssType")->text() == kFixedPrice;
    r.SetInt(s::BidType, fixed ? 0 : 1);
    // A fixed-price application is classed by its own amount: the recomputation keeps no order
    // value for such issues, and the last book-building application's must not decide.
    const double classed = fixed ? Num(t("edtAmt")) : OrderValue;
    r.SetText(s::BidderType, Num(label("lblRMax")->text()) < classed ? QStringLiteral("NIB")
                                                                     : QStringLiteral("RTL"));
    r.SetInt(s::PaymentMode, InvestmentAccount()                          ? 1
                             : Combo4_->Text() == QLatin1String("Cheque") ? 2
                                                                          : 3);
    const bool joint = !r.TextOrEmpty(s::ApplicantName2).isEmpty();
    const bool personal = !r.TextOrEmpty(s::FatherOrHusbandsName).isEmpty();
    r.SetText(s::NomineFlag, joint && personal ? QStringLiteral("A")
                             : joint           ? QStringLiteral("D")
                             : personal        ? QStringLiteral("N")
                                               : QStringLiteral("I"));
    r.SetText(s::IssueName, ipo::Entry().IssueName);
    r.SetText(s::IssueName2, ipo::Entry().IssueName);
    return true;
}

void frmIPOOrderEntry::FillPreview() {
    frmIPOOrderPreview& p = Preview();
    frmIPODetails& d = Details();
    const auto t = [this](const char* box) { return edit(box)->text().trimmed(); };
    p.value("Label1")->setText(t("edtAppName") + QStringLiteral(" / ") + t("edtPAN1"));
    p.value("Label2")->setText(d.edtApplicaant2Name()->text());
    p.value("Label3")->setText(d.edtApplicaant3Name()->text());
    QString address = d.edtAddress1()->text();
    for (const QLineEdit* e : {d.edtAddress2(), d.edtAddress3(), d.Text6()}) {
        if (!e->text().isEmpty()) {
            address += QStringLiteral(" , ") + e->text();
        }
    }
    p.value("Label4")->setText(address);
    p.value("Label10")->setText(t("edtChAmt"));
    p.value("Label6")->setText(t("edtDrBank"));
    const char* const values[3][3] = {{"Label44", "Label45", "Label46"},
                                      {"lblBid2", "lblprice2", "lblvalue2"},
                                      {"lblbid3", "lblprice3", "lblvalue3"}};
    for (int i = 0; i < 3; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        p.value(values[i][0])->setText(t(("edtBid" + n).constData()));
        p.value(values[i][1])->setText(t(("edtPrice" + n).constData()));
        p.value(values[i][2])->setText(t(("edtVal" + n).constData()));
    }
    p.value("Label47")->setText(t("edtAmt"));
    const bool onlyBid1 = edit("edtBid2")->text().isEmpty() && edit("edtBid3")->text().isEmpty();
    p.value("Label49")->setText(onlyBid1 && InvestmentAccount() ? QString() : t("edtChAmt"));
    p.value("Label5")->setText(InvestmentAccount() ? kInvestmentAccount
                               : Combo4_->Text() == QLatin1String("Cheque")
                                   ? QStringLiteral("Cheque")
                                   : QStringLiteral("DD"));
    p.value("Label7")->setText(t("edtBranch"));
    p.value("Label8")->setText(t("edtChNum"));
    p.value("Label9")->setText(
        InvestmentAccount() ? QString()
                            : QLocale().toString(DetDTChqDate_->date(), QLocale::ShortFormat));
    p.ShowBidRows(!onlyBid1);
}

void frmIPOOrderEntry::cmdAccept_Click() {
    err::Guard(QStringLiteral("cmdAccept_Click"), [&] {
        messagecentre::State().IPOEntryPending = true;
        lastRefusal_ = 0;
        if (!CheckApplication() || !FillOrder()) {
            return;
        }
        frmIPOOrderPreview& preview = Preview();
        preview.Prepare(InvestmentAccount());
        FillPreview();
        cmdAccept_->setEnabled(false);
        prompt::Prompt().showModal(preview);
    });
}
