/*
 * Lets a dealer modify or cancel a booked IPO order in one window, with the caption deciding which
 * of the two is being done. Reply rows fill the bid, status and applicant boxes, and each later
 * edit runs through a chain of change handlers: quantity or price sets the bid's value, the value
 * sets the order value, and that sets the additional amount and opens or closes the payment frame.
 * Hidden boxes keep the values as loaded, so that edits can be told from the booked state. Submit
 * validates the boxes, fills the shared IPO order record, sends it and hides the window, which
 * stays loaded for the next order. ShowIssue has to run before the calculations, because they look
 * the issue up by the position it stores.
 */
#include "ipo/frmIPOOrderModify.h"

#include <QMdiArea>
#include <QStyle>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"

#include <QDate>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlEnum.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "funds/FundBookFrame.h"
#include "funds/ScreenFit.h"
#include "ipo/IpoEntryState.h"
#include "ipo/IpoLayout.h"
#include "ipo/frmIPOOrderDetail.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/IpoRows.h"
#include "shell/notification/Items.h"
#include "shell/notification/Topics.h"

// The two captions double as the window's mode: Cancelling() compares the current caption with
// kCancelCaption. Changing a caption at run time therefore changes what Submit sends.
const QString frmIPOOrderModify::kModifyCaption = QStringLiteral("IPO Order Modification");
const QString frmIPOOrderModify::kCancelCaption = QStringLiteral("IPO Order Cancellation");

namespace {

using namespace ipo::layout;
namespace s = ipo::slot;
namespace rec = pelk::records;

const QString kForm = QStringLiteral("frmIPOOrderModify");
}  // namespace

namespace pelkui_ipo {

// Ties the window to the two kinds of IPO reply rows it shows: leg rows go to
// ModifyCallResponseLeg, one bid at a time, and the detail row goes to ModifyCallResponseDetail.
void RegisterFrmIPOOrderModify() {
    modules::RegisterWindow<frmIPOOrderModify>(kForm)
        .row(notification::IpoRows(), &notification::IpoRowRoad::modifyLegRow,
             &frmIPOOrderModify::ModifyCallResponseLeg)
        .row(notification::IpoRows(), &notification::IpoRowRoad::modifyDetailRow,
             &frmIPOOrderModify::ModifyCallResponseDetail);
}

}  // namespace pelkui_ipo

namespace {

// Reads box text the lenient way of VB's Val, where blank text counts as 0. Many tests below lean
// on that, such as a blank price on bid 1 being treated like a typed 0.
double Num(const QString& text) {
    return vb::Val(text);
}
QString NumText(double value) {
    return vb::CStr(value);
}
QByteArray Name(const char* stem, int bid) {
    return QByteArray(stem) + QByteArray::number(bid);
}
// The design names of each bid's status and cancel boxes, in bid order.
const char* const kStatusBox[3] = {"Text9", "Text8", "Text7"};
// The names skip Check3 because that one belongs to the outstation cheque box in the payment
// frame.
const char* const kCheckBox[3] = {"Check1", "Check2", "Check4"};

// A part-payment value of an issue, read strictly: anything but a number is an error.
double StrictNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Blank text fails here too, unlike in Num, where it would pass as 0. A part-payment value
    // that cannot be read thus stops Recompute instead of yielding a difference based on zero.
    if (!ok) {
        err::Raise(err::kTypeMismatch, QStringLiteral("Type mismatch"));
    }
    return v;
}

}  // namespace

frmIPOOrderModify::frmIPOOrderModify() : forms::VbForm(kForm) {
    setMdiChild(true);
    // With key preview on, the form's KeyPress sees Escape even while one of the boxes has the
    // focus.
    setKeyPreview(true);
    setCaption(kModifyCaption);
    // Build has to come before WireHandlers, which connects to the controls it creates and would
    // otherwise use pointers that are not set.
    Build();
    WireHandlers();
}

frmIPOOrderModify::~frmIPOOrderModify() = default;

// Creates the controls at design positions given in twips; Load later scales them to the screen.
// Several boxes are hidden and act as storage that other methods read back, so removing one breaks
// a calculation or the request rather than the look of the window.
void frmIPOOrderModify::Build() {
    // The captions keep their whole text in the font the window is drawn in.
    c_.issue = NewIssueBand(this);
    FitIssueBand(c_.issue);
    QFrame* address =
        Area(this, "Frame2", QStringLiteral("Address Information"), 0, 1050, 6300, 2550);
    // Each row names the Controls member that receives its box, so one loop can both create the
    // box and store the pointer.
    const struct {
        const char* caption;
        QLineEdit* Controls::*box;
        const char* name;
        int top;
    } people[] = {{"Name", &Controls::Text1, "Text1", 330},
                  {"Joint Name1", &Controls::Text2, "Text2", 690},
                  {"Joint Name2", &Controls::Text3, "Text3", 1050},
                  {"Address", &Controls::Text4, "Text4", 1410}};
    for (const auto& p : people) {
        CaptionLabel(address, QString::fromLatin1(p.caption), 120, p.top + 30, 1200);
        c_.*p.box = Edit(address, p.name, 1400, p.top, 4750);
        (c_.*p.box)->setEnabled(false);
    }
    c_.Text5 = Edit(address, "Text5", 1400, 1770, 4750);
    c_.Text5->setEnabled(false);
    c_.Text6 = Edit(address, "Text6", 1400, 2130, 4750);
    c_.Text6->setEnabled(false);
    // These three carry the applicants' PANs out of sight: ModifyCallResponseDetail fills them and
    // FillRecord copies them into the request.
    c_.Text12 = Edit(address, "Text12", 0, 0, 100);
    c_.Text13 = Edit(address, "Text13", 0, 0, 100);
    c_.Text14 = Edit(address, "Text14", 0, 0, 100);
    for (QLineEdit* hidden : {c_.Text12, c_.Text13, c_.Text14}) {
        hidden->hide();
    }

    QFrame* bids = Area(this, "Frame3", QStringLiteral("Bid Details"), 6360, 1050, 8940, 2550);
    const struct {
        const char* caption;
        int left;
    } heads[] = {{"Bid", 120},    {"Quantity", 1000}, {"Price", 2500},
                 {"Value", 3600}, {"Status", 5400},   {"Cancel", 7900}};
    for (const auto& h : heads) {
        CaptionLabel(bids, QString::fromLatin1(h.caption), h.left, 300, 1200);
    }
    for (int bid = 1; bid <= 3; ++bid) {
        const auto at = static_cast<size_t>(bid - 1);
        // Rows are 360 twips apart, so bids 1, 2 and 3 sit at 600, 960 and 1320, below the column
        // heads at 300.
        const int top = 240 + 360 * bid;
        CaptionLabel(bids, QStringLiteral("Bid %1").arg(bid), 120, top + 30, 800);
        c_.edtBid[at] = Edit(bids, Name("edtBid", bid), 1000, top, 1400, 8);
        c_.edtPrice[at] = Edit(bids, Name("edtPrice", bid), 2500, top, 1000, 5);
        c_.edtVal[at] = Edit(bids, Name("edtVal", bid), 3600, top, 1700, 20);
        c_.edtVal[at]->setEnabled(false);
        c_.status[at] = Edit(bids, kStatusBox[at], 5400, top, 2400);
        c_.status[at]->setEnabled(false);
        auto* c = new QCheckBox(bids);
        c->setObjectName(QString::fromLatin1(kCheckBox[at]));
        Put(c, 8100, top, 300, 315);
        // A cancel box stays hidden until ModifyCallResponseLeg finds, in cancellation mode, that
        // its bid can still be cancelled.
        c->hide();
        c_.cancel[at] = c;
        // Modval holds the bid's value as it was loaded. BidsUnchanged and Checks compare edtVal
        // with it to find out whether the dealer changed the bid.
        c_.Modval[at] = Edit(bids, Name("Modval", bid), 0, 0, 100);
        c_.Modval[at]->hide();
        // edtDis holds the bid's value after discount; Discount writes it and takes the highest of
        // the three as the order value.
        c_.edtDis[at] = Edit(bids, Name("edtDis", bid), 0, 0, 100);
        c_.edtDis[at]->hide();
    }
    CaptionLabel(bids, QStringLiteral("Application Number"), 120, 1770 + 30, 1800);
    c_.Text11 = Edit(bids, "Text11", 2000, 1770, 1700);
    c_.Text11->setEnabled(false);
    CaptionLabel(bids, QStringLiteral("Order Value"), 120, 2130 + 30, 1800);
    c_.Text10 = Edit(bids, "Text10", 2000, 2130, 1700, 20);
    c_.Text10->setEnabled(false);
    CaptionLabel(bids, QStringLiteral("Additional Amount"), 4000, 2130 + 30, 1700);
    c_.edtAmt = Edit(bids, "edtAmt", 5750, 2130, 1700, 20);
    c_.edtAmt->setEnabled(false);
    // Keeps the booked order value, so that Checks can tell whether Text10 has moved away from it.
    c_.txtOrderVal = Edit(bids, "txtOrderVal", 0, 0, 100);
    c_.txtOrderVal->hide();
    // A hidden edit box in spite of its name. The value 1 means that no cheque details are needed:
    // the payment handlers then close the frame, and Checks and FillRecord skip the cheque tests.
    c_.lblPaymentmode = Edit(bids, "lblPaymentmode", 0, 0, 100);
    c_.lblPaymentmode->hide();
    c_.lblDiffAmt = new QLabel(bids);
    c_.lblDiffAmt->setObjectName(QStringLiteral("lblDiffAmt"));
    c_.lblDiffAmt->hide();

    auto* heading = new QLabel(QStringLiteral("<a href=\"#\" style=\"color: white; "
                                              "text-decoration: none;\">Payment Details</a>"),
                               this);
    heading->setObjectName(QStringLiteral("Label39"));
    heading->setStyleSheet(QStringLiteral("background-color: #1f3f6f; font-weight: bold;"));
    Put(heading, 0, 3660, 15300, 240);
    // Clicking the heading closes the payment frame for input. A later change of the order value
    // or additional amount can open it again through the handlers.
    connect(heading, &QLabel::linkActivated, this, [this] { c_.Frame10->setEnabled(false); });
    c_.Frame10 = new QFrame(this);
    c_.Frame10->setObjectName(QStringLiteral("Frame10"));
    c_.Frame10->setFrameShape(QFrame::Box);
    Put(c_.Frame10, 0, 3900, 15300, 1140);
    QLabel* mode = CaptionLabel(c_.Frame10, QStringLiteral("Payment Mode : "), 120, 120, 1500);
    c_.lblPayCaption = CaptionLabel(c_.Frame10, QString(), 1650, 120, 1600, "lblPayCaption");
    QLabel* modeName = c_.lblPayCaption;
    QLabel* kind = CaptionLabel(c_.Frame10, QStringLiteral("Cheque/DD"), 3350, 120, 1000);
    c_.Combo4 = Combo(c_.Frame10, "Combo4", 4400, 90, 1100);
    c_.Combo4->AddItem(QStringLiteral("Cheque"));
    c_.Combo4->AddItem(QStringLiteral("DD"));
    QLabel* number = CaptionLabel(c_.Frame10, QStringLiteral("Cheque/DD No"), 5650, 120, 1400);
    QLineEdit* numberBox = c_.edtChNum = Edit(c_.Frame10, "edtChNum", 7100, 90, 1500, 10);
    QLabel* date = CaptionLabel(c_.Frame10, QStringLiteral("Cheque/DD Date"), 8750, 120, 1500);
    c_.DetDTChqDate = new QDateEdit(QDate::currentDate(), c_.Frame10);
    c_.DetDTChqDate->setObjectName(QStringLiteral("DetDTChqDate"));
    c_.DetDTChqDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    c_.DetDTChqDate->setCalendarPopup(true);
    Put(c_.DetDTChqDate, 10300, 90, 1500, 315);
    auto* outstation = new QCheckBox(QStringLiteral("Outstation cheque"), c_.Frame10);
    outstation->setObjectName(QStringLiteral("Check3"));
    c_.Check3 = outstation;
    Put(outstation, 12000, 90, 2200, 315);
    QLabel* branch = CaptionLabel(c_.Frame10, QStringLiteral("Bank Branch Name"), 120, 600, 1700);
    QLineEdit* branchBox = c_.edtBranch = Edit(c_.Frame10, "edtBranch", 1850, 570, 2300, 21);
    QLabel* amount = CaptionLabel(c_.Frame10, QStringLiteral("Cheque/DD Amt"), 4300, 600, 1500);
    QLineEdit* amountBox = c_.edtChAmt = Edit(c_.Frame10, "edtChAmt", 5850, 570, 1500, 10);
    QLabel* bank = CaptionLabel(c_.Frame10, QStringLiteral("Drawn on Bank"), 7500, 600, 1500);
    QLineEdit* bankBox = c_.edtDrBank = Edit(c_.Frame10, "edtDrBank", 9050, 570, 2800, 21);
    // The right margin is made equal to the left one, taken from the first label, so both rows are
    // fitted into the same width.
    const int right = c_.Frame10->width() - mode->x();
    FitRow({{mode},
            {modeName},
            {kind},
            {c_.Combo4},
            {number},
            {numberBox},
            {date},
            {c_.DetDTChqDate},
            {outstation}},
           right);
    FitRow({{branch}, {branchBox}, {amount}, {amountBox}, {bank}, {bankBox}}, right);
    // The frame starts closed, since nothing is owed until a changed bid produces a difference.
    c_.Frame10->setEnabled(false);

    c_.Command1 = new QPushButton(QStringLiteral("Submit"), this);
    c_.Command1->setObjectName(QStringLiteral("Command1"));
    Put(c_.Command1, 12360, 5130, 1300, 375);
    c_.Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    c_.Command2->setObjectName(QStringLiteral("Command2"));
    Put(c_.Command2, 13800, 5130, 1300, 375);
    resize(forms::Twips::toPx(15300), forms::Twips::toPx(5610));
}

// Sets up the chain from the typed boxes to the totals. QLineEdit::textChanged also fires for
// setText, so loading a leg or clearing the form runs the same calculations as typing. It stays
// silent when the text is the same, which is what brings the chain to rest.
void frmIPOOrderModify::WireHandlers() {
    for (int bid = 1; bid <= 3; ++bid) {
        const auto at = static_cast<size_t>(bid - 1);
        for (QLineEdit* box : {c_.edtBid[at], c_.edtPrice[at]}) {
            const QString label = QStringLiteral("frmIPOOrderModify.") + box->objectName() +
                                  QStringLiteral("_change");
            // The label is captured by value because the handler outlives this loop. Each box
            // reports errors under its own name, although all six share RefreshBidValues.
            connect(box, &QLineEdit::textChanged, this,
                    [this, label] { err::Guard(label, [this] { RefreshBidValues(); }); });
        }
        // The value boxes are disabled for the dealer, so this fires when code writes them. All
        // three report under the label of the first.
        connect(c_.edtVal[static_cast<size_t>(bid - 1)], &QLineEdit::textChanged, this, [this] {
            err::Guard(QStringLiteral("frmIPOOrderModify.edtVal1_change"), [this] { Recompute(); });
        });
        QLineEdit* box = c_.edtBid[static_cast<size_t>(bid - 1)];
        // The lot size is read at each key press rather than once here, because ShowIssue can put
        // another issue into the same window.
        onKeyDown(box, [this, box](int16_t& code, int16_t) {
            ipo::StepByLot(box, code, Num(c_.issue.lblLotSize->text()));
        });
    }
    connect(c_.edtAmt, &QLineEdit::textChanged, this, [this] { edtAmt_Change(); });
    connect(c_.Text10, &QLineEdit::textChanged, this, [this] { Text10_Change(); });
    using funds::frmMFTxns;
    const struct {
        QLineEdit* box;
        bool name;
        int16_t limit;
    } filters[] = {{c_.edtBid[0], false, 10},  {c_.edtBid[1], false, 10},
                   {c_.edtBid[2], false, 10},  {c_.edtPrice[0], false, 6},
                   {c_.edtPrice[1], false, 6}, {c_.edtPrice[2], false, 6},
                   {c_.edtChAmt, false, 10},   {c_.edtChNum, false, 10},
                   {c_.edtBranch, true, 20},   {c_.edtDrBank, true, 20}};
    for (const auto& f : filters) {
        QLineEdit* e = f.box;
        // The row's fields are copied into the handler, as the filters table is gone once this
        // method returns. The key comes by reference, so a change made to it here is what the box
        // goes on to handle.
        onKeyPress(e, [e, name = f.name, limit = f.limit](int16_t& key) {
            if (name) {
                // Lower case is raised before the name check, so ValidateName sees the letter that
                // will really be entered: a typed 'b' is checked as 'B'.
                if (key >= 'a' && key <= 'z') {
                    key = static_cast<int16_t>(key - 'a' + 'A');
                }
                frmMFTxns::ValidateName(key, e->text(), limit);
            } else {
                frmMFTxns::ValidateNumber(key, e->text(), limit);
            }
        });
    }
    connect(c_.Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(c_.Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

// The steps depend on each other: scaling fixes the real pixel sizes, KeepPanelsInside measures
// those sizes, and FitCaption works on the window as finally laid out.
void frmIPOOrderModify::Load() {
    // Starts the instrument list at its first entry, "Cheque", so FillRecord finds a definite
    // choice even if the dealer leaves the list alone.
    c_.Combo4->setListIndex(0);
    InitSubscribes();
    // Laid out for the design screen, as the entry window is.
    funds::ScaleToScreen(*this);
    KeepPanelsInside();
    FitCaption(*this, 105);  // the room the layout leaves below the buttons
}

// The panels span the design window; framed in a workspace of the screen's width, they give up
// the frame's borders: a panel from the left edge narrows, one on the right moves left.
void frmIPOOrderModify::KeepPanelsInside() {
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    // Without a workspace there is no width to fit into, and a window that already has its frame
    // is left as it is, so the panels are not narrowed a second time.
    if (area == nullptr || subWindow() != nullptr) {
        return;
    }
    const int borders = 2 * container()->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    // The frame takes its borders out of the window's width.
    const int room = std::min(area->contentsRect().width(), width()) - borders;
    // Qt's right() is the last pixel inside a rectangle, hence the added 1. With a window and
    // workspace 1280 wide and borders of 8 in all, room is 1272; panels reaching pixel 1279 give a
    // cut of 8.
    const int cut = childrenRect().right() + 1 - room;
    if (cut <= 0) {
        return;
    }
    std::vector<QWidget*> moved;
    const QList<QWidget*> panels = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* panel : panels) {
        // Children that are windows of their own, and panels that already end within the room,
        // keep their geometry.
        if (panel->isWindow() || panel->geometry().right() + 1 <= room) {
            continue;
        }
        // A panel at the left edge has no space to move into, so it loses width; the others keep
        // their width and shift by the same cut.
        if (panel->x() == 0) {
            panel->resize(panel->width() - cut, panel->height());
        } else {
            panel->move(panel->x() - cut, panel->y());
            moved.push_back(panel);
        }
    }
    // A panel moved left keeps the design's gap to the panel from the left edge beside it,
    // which narrows and takes its boxes in with it.
    const int gap = forms::Twips::toPx(60 * forms::FormScaleX());
    for (QWidget* left : panels) {
        if (left->isWindow() || left->x() != 0) {
            continue;
        }
        for (const QWidget* right : moved) {
            // Two panels count as neighbours when their vertical ranges overlap. A panel in
            // another row must not narrow this one.
            const bool beside =
                left->y() <= right->geometry().bottom() && right->y() <= left->geometry().bottom();
            // The number of pixels by which the left panel intrudes on the gap. If it ends at 420,
            // the gap is 4 and the neighbour now starts at 416, it gives up 8.
            const int over = left->geometry().right() + 1 + gap - right->x();
            if (beside && over > 0) {
                left->resize(left->width() - over, left->height());
                for (QWidget* w : left->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                    const int past = w->geometry().right() + 1 + gap - left->width();
                    // A box no wider than the excess keeps its size, since shrinking it would
                    // leave no width at all.
                    if (past > 0 && w->width() > past) {
                        w->resize(w->width() - past, w->height());
                    }
                }
            }
        }
    }
    // The borders are added back because the frame will take them out of this width, leaving
    // exactly the room the panels were fitted to.
    resize(room + borders, height());
}

void frmIPOOrderModify::InitSubscribes() {
    funds::SubscribeOnClient({topics::IPODETP, topics::UIRESPCODE, topics::IPODETLEGP});
}

void frmIPOOrderModify::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        // Zeroing the key uses it up, so the box with the focus does not get the Escape as well.
        keyAscii = 0;
        Command2_Click();
    }
}

// Closing the window hides it instead of unloading it, so it can be shown again for another order.
// The unload goes through when the application itself is closing or quitting; cancelling it then
// would hold up the shutdown.
void frmIPOOrderModify::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        return;
    }
    cancel = true;
    Leave();
}

void frmIPOOrderModify::Command2_Click() {
    Leave();
}

// Shared exit for Escape, the Cancel button, the close box and a successful submit: the input is
// dropped, the window hidden and the keyboard handed back by way of returnTo_.
void frmIPOOrderModify::Leave() {
    Clear();
    Hide();
    ipo::GiveKeyboardBack(returnTo_);
}

// Shows the labels of the issue at this position and remembers the position in uniq, which
// Recompute uses to fetch the payment and discount terms. If the list or the entry is missing, the
// labels and uniq stay as they were.
void frmIPOOrderModify::ShowIssue(int16_t position) {
    const auto& list = refdata::gIPODisplayList();
    const auto issue = list ? list->Item(position) : nullptr;
    if (!issue) {
        return;
    }
    uniq = position;
    ipo::ShowIssueLabels(c_.issue, *issue);
    QString tip = issue->IssueName.trimmed();
    // The name carries a doubled ampersand so that a label shows one instead of taking it as a
    // shortcut mark. A tooltip has no such marks, so the pair is turned back into a single one.
    c_.issue.lblIssName->setToolTip(tip.replace(QStringLiteral("&&"), QStringLiteral("&")));
}

// Empties the inputs for the next order. Clearing a bid or price box fires its change handler, so
// the calculations run meanwhile and a value box may be written again with a computed zero.
void frmIPOOrderModify::Clear() {
    for (QCheckBox* c : c_.cancel) {
        c->setChecked(false);
        c->hide();
    }
    c_.Check3->setChecked(false);
    for (QLineEdit* e : ipo::TextBoxesOf(*this)) {
        e->clear();
    }
}

// ----- values -------------------------------------------------------------------------------

void frmIPOOrderModify::RefreshBidValues() {
    const double typed = Num(c_.edtPrice[0]->text());
    // Bid 1 may go without a price, and is then valued at the cap price: quantity 50 with a cap of
    // 120 gives 6000. ModifyCallResponseLeg and Recompute apply the same rule, and the three have
    // to agree or an untouched bid would look changed.
    const double p1 = typed == 0 ? Num(c_.issue.lblCap->text()) : typed;
    c_.edtVal[0]->setText(NumText(p1 * Num(c_.edtBid[0]->text())));
    // Bids 2 and 3 have no such fallback; a blank price makes their value 0. Each value that
    // really changes fires Recompute through its edtVal box.
    for (int bid : {2, 3}) {
        c_.edtVal[static_cast<size_t>(bid - 1)]->setText(
            NumText(Num(c_.edtBid[static_cast<size_t>(bid - 1)]->text()) *
                    Num(c_.edtPrice[static_cast<size_t>(bid - 1)]->text())));
    }
}

// The order value is the highest single bid, not the sum of the bids. Values of 6000 and 5500
// beside a cancelled bid of 7000 give 6000.
void frmIPOOrderModify::ShowHighestBidValue() {
    double best = 0;
    bool any = false;
    for (int bid = 1; bid <= 3; ++bid) {
        const QString status = c_.status[static_cast<size_t>(bid - 1)]->text();
        // A bid that was rejected or cancelled no longer needs money, so it counts as 0 whatever
        // its value box still shows.
        const bool dropped =
            status == QLatin1String("Exchange Rejected") || status == QLatin1String("Cancelled");
        const double v = dropped ? 0 : Num(c_.edtVal[static_cast<size_t>(bid - 1)]->text());
        best = any ? std::max(best, v) : v;
        any = true;
    }
    c_.Text10->setText(NumText(best));
}

// Compares each bid's value with the value loaded for it and keeps the answers in the three flags.
// It does more than answer: when nothing differs it also moves the focus to Submit.
bool frmIPOOrderModify::BidsUnchanged() {
    bool* const flags[3] = {&Bid1Unchanged, &Bid2Unchanged, &Bid3Unchanged};
    for (int bid = 1; bid <= 3; ++bid) {
        *flags[bid - 1] = Num(c_.edtVal[static_cast<size_t>(bid - 1)]->text()) ==
                          Num(c_.Modval[static_cast<size_t>(bid - 1)]->text());
    }
    if (Bid1Unchanged && Bid2Unchanged && Bid3Unchanged) {
        c_.Command1->setFocus();
        return true;
    }
    return false;
}

// Publishes the difference between what the order now needs and what was booked. The signed amount
// goes to DiffAmount and the hidden label, while edtAmt shows no less than zero: 1000 appears as
// 1000, but -1000 leaves edtAmt at 0.
void frmIPOOrderModify::ShowDifference(double d) {
    DiffAmount = d;
    QLabel* diff = c_.lblDiffAmt;
    const QString text = NumText(d);
    // QLabel has no signal for changed text, so the change handler is called by hand, and just for
    // a real change, as the edit boxes do it. It runs before edtAmt is written, so if edtAmt
    // changes too, edtAmt_Change has the last word on the payment frame.
    if (diff->text() != text) {
        diff->setText(text);
        lblDiffAmt_Change();
    }
    c_.edtAmt->setText(d >= 0 ? text : QStringLiteral("0"));
}

// Applies the issue's discount to each bid and makes the highest discounted value the order value.
// Kind "P" takes value as a percentage, "V" as an amount off each unit price. At price 200,
// quantity 50 and value 5, "P" gives (200 - 10) * 50 = 9500 and "V" gives 195 * 50 = 9750.
void frmIPOOrderModify::Discount(const QString& kind, double value, const double (&price)[3],
                                 const double (&quantity)[3]) {
    for (int i = 0; i < 3; ++i) {
        const double p = price[i];
        if (kind == QLatin1String("P")) {
            c_.edtDis[static_cast<size_t>(i)]->setText(
                NumText((p - value / 100 * p) * quantity[i]));
        } else if (kind == QLatin1String("V")) {
            c_.edtDis[static_cast<size_t>(i)]->setText(NumText((p - value) * quantity[i]));
        }
    }
    // "N" means no discount: the order value and difference that Recompute has already put in
    // place stand.
    if (kind != QLatin1String("N")) {
        double best = Num(c_.edtDis[0]->text());
        for (int bid : {2, 3}) {
            best = std::max(best, Num(c_.edtDis[static_cast<size_t>(bid - 1)]->text()));
        }
        c_.Text10->setText(NumText(ipo::RoundUp(best)));
        // Text10 has just been replaced by the discounted value, so the difference worked out from
        // the full value is stale and must be taken again.
        ShowDifference(Num(c_.Text10->text()) - Num(OrderVal));
    }
}

// Works out the order value and the amount still owed after a bid's value changed. The plain
// result is written first, and the part-payment or discount branch then replaces it where the
// issue's terms call for that. Nothing called from here may write a bid, price or value box, as
// their handlers would lead back into this method.
void frmIPOOrderModify::Recompute() {
    ShowHighestBidValue();
    ShowDifference(Num(c_.Text10->text()) - Num(OrderVal));
    double price[3], quantity[3];
    for (int bid = 1; bid <= 3; ++bid) {
        price[bid - 1] = Num(c_.edtPrice[static_cast<size_t>(bid - 1)]->text());
        quantity[bid - 1] = Num(c_.edtBid[static_cast<size_t>(bid - 1)]->text());
    }
    // The zero-price rule for bid 1 again, needed because the discount is worked out from the unit
    // price and not from the value box.
    if (price[0] == 0) {
        price[0] = Num(c_.issue.lblCap->text());
    }
    const auto& list = refdata::gIPODisplayList();
    const auto issue = list ? list->Item(uniq) : nullptr;
    if (!issue) {
        err::Raise(err::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    }
    // An order up to and including the retail maximum counts as retail. The answer is fixed here,
    // before Discount can lower Text10, so the class follows the undiscounted value: with a
    // maximum of 200000, an order of 201000 stays non-retail even if its discount brings it to
    // 199000.
    const bool retail = Num(c_.issue.lblRMax->text()) >= Num(c_.Text10->text());
    const auto trimmed = [](const QString& t) { return t.trimmed(); };
    if (PartPayFlag) {
        // Part payment is charged on the largest quantity among the bids, not on the sum. With
        // quantities of 100, 50 and 50, a part payment of 25 each and 1500 in PartPayVal, the
        // difference is 100 * 25 - 1500 = 1000.
        MaxBidQty = std::max({quantity[0], quantity[1], quantity[2]});
        if (retail) {
            if (trimmed(issue->RetailPartPayAvil) == QLatin1String("V")) {
                ShowDifference(MaxBidQty * StrictNumber(issue->RetailPartPayVal) - PartPayVal);
            }
        } else if (trimmed(issue->NIPartPayAvil) == QLatin1String("V")) {
            ShowDifference(MaxBidQty * StrictNumber(issue->NIPartPayVal) - PartPayVal);
        } else if (trimmed(issue->NIDisAvil) == QLatin1String("N")) {
            // Neither part payment nor discount applies to this non-retail order, so its whole
            // value falls due, less PartPayVal. The flag makes FillRecord send "N" for part
            // payment although PartPayFlag is set.
            FullPaymentDue = true;
            ShowDifference(Num(c_.Text10->text()) - PartPayVal);
        } else {
            Discount(trimmed(issue->NIDisAvil), Num(issue->NIDisVal.trimmed()), price, quantity);
        }
    } else if (retail) {
        Discount(trimmed(issue->RetailDisAvil), Num(issue->RetailDisVal.trimmed()), price,
                 quantity);
    } else {
        Discount(trimmed(issue->NIDisAvil), Num(issue->NIDisVal.trimmed()), price, quantity);
    }
    // This must stay last: the writes above may have opened the payment frame through their
    // handlers, and with no changed bid there is nothing to pay.
    if (BidsUnchanged()) {
        c_.Frame10->setEnabled(false);
    }
}

// ----- payment frame ------------------------------------------------------------------------

void frmIPOOrderModify::edtAmt_Change() {
    QLineEdit* amount = c_.edtChAmt;
    amount->setEnabled(true);
    if (Num(c_.lblPaymentmode->text()) == 1) {
        amount->clear();
        c_.Frame10->setEnabled(false);
    } else {
        amount->setText(c_.Text10->text());
        c_.Frame10->setEnabled(true);
    }
}

// The same choice as edtAmt_Change, made when the order value moves. Both are needed, since the
// order value can change while the additional amount stays at 0.
void frmIPOOrderModify::Text10_Change() {
    if (Num(c_.lblPaymentmode->text()) != 1) {
        c_.edtChAmt->setText(c_.Text10->text());
        c_.Frame10->setEnabled(true);
    } else {
        c_.edtChAmt->clear();
        c_.Frame10->setEnabled(false);
    }
}

void frmIPOOrderModify::lblDiffAmt_Change() {
    c_.Frame10->setEnabled(Num(c_.lblDiffAmt->text()) != 0);
}

// ----- loading ------------------------------------------------------------------------------

void frmIPOOrderModify::ModifyCallResponseLeg(const notification::IpoBidLegItem& item) {
    // The reply can come in before the window has been shown, so loading is made sure of before
    // any box is written.
    ensureLoaded();
    funds::TraceLog(QStringLiteral("ModifyCallResponseLeg Callresponse Begin"));
    const bool done = err::Guard(QStringLiteral("frmIpoOrderModify.ModifyCallResponseLeg()"), [&] {
        using L = rec::IpoBidLegRec;
        const int bid = item.raw.LegNo;
        const double price = item.raw.BidPrice;
        const QString quantity = item.text(&L::BidQty);
        if (bid >= 1 && bid <= 3) {
            // Opens this leg's boxes and closes those of later bids, leaving earlier ones alone.
            // If legs 1 and 2 come in and no third, bid 3 stays closed for input.
            for (int other = 1; other <= 3; ++other) {
                const bool on = other == bid;
                if (other >= bid) {
                    c_.edtBid[static_cast<size_t>(other - 1)]->setEnabled(on);
                    c_.edtPrice[static_cast<size_t>(other - 1)]->setEnabled(on);
                }
            }
            // Writing these two boxes already runs the change handlers, which work out values and
            // totals from a half-loaded row. The explicit writes below settle the row.
            c_.edtBid[static_cast<size_t>(bid - 1)]->setText(quantity);
            c_.edtPrice[static_cast<size_t>(bid - 1)]->setText(NumText(price));
            const double unit = bid == 1 && price == 0 ? Num(c_.issue.lblCap->text()) : price;
            const QString value = NumText(unit * Num(quantity));
            c_.edtVal[static_cast<size_t>(bid - 1)]->setText(value);
            // The same text goes into the value box and its stored copy, so a freshly loaded bid
            // counts as unchanged until the dealer edits it.
            c_.Modval[static_cast<size_t>(bid - 1)]->setText(value);
            const int32_t status = item.raw.BidStatus;
            // Status codes from 0 to 11 have a name here. Any other raises an error, which ends
            // this leg inside the guard, after its quantity and price are already in the boxes.
            if (status < 0 || status > 11) {
                err::Raise(err::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
            }
            QLineEdit* statusBox = c_.status[static_cast<size_t>(bid - 1)];
            statusBox->setText(mdlEnum::GetIpoDetailStatusName(status));
            // The dealer may edit just the bids with this status; the assignment overrides the
            // opening of the row above.
            const bool accepted = statusBox->text().trimmed() == QLatin1String("Accepted");
            c_.edtBid[static_cast<size_t>(bid - 1)]->setEnabled(accepted);
            c_.edtPrice[static_cast<size_t>(bid - 1)]->setEnabled(accepted);
        }
        const bool cancelling = Cancelling();
        for (int b = 1; b <= 3; ++b) {
            QCheckBox* c = c_.cancel[static_cast<size_t>(b - 1)];
            const QString status = c_.status[static_cast<size_t>(b - 1)]->text().trimmed();
            if (!cancelling) {
                c->setChecked(false);
                c->hide();
            } else if ((status == QLatin1String("Requested") ||
                        status == QLatin1String("Accepted")) &&
                       c_.edtBid[static_cast<size_t>(b - 1)]->isEnabled()) {
                c_.edtBid[static_cast<size_t>(b - 1)]->setEnabled(false);
                c_.edtPrice[static_cast<size_t>(b - 1)]->setEnabled(false);
                c->show();
            }
        }
        BookedValueTotal =
            Num(c_.edtVal[0]->text()) + Num(c_.edtVal[1]->text()) + Num(c_.edtVal[2]->text());
        // The handlers may have shown a difference while the legs were still incomplete, so the
        // additional amount is put back to zero.
        c_.edtAmt->setText(QStringLiteral("0"));
    });
    if (done) {
        funds::TraceLog(QStringLiteral("ModifyCallResponseLeg Callresponse End"));
    }
}

// Fills the applicant and address boxes and keeps the depository details that FillRecord sends
// back with the request. The closing trace line is written just when the guarded part ran through.
void frmIPOOrderModify::ModifyCallResponseDetail(const notification::IpoDetailItem& item) {
    ensureLoaded();
    funds::TraceLog(QStringLiteral("ModifyCallResponseDetail Callresponse Begin"));
    const bool done =
        err::Guard(QStringLiteral("frmIpoOrderModify.ModifyCallResponseDetail()"), [&] {
            using D = rec::IPODetailRec;
            const std::pair<QLineEdit*, char16_t * D::*> boxes[] = {
                {c_.Text2, &D::ApplicantName2}, {c_.Text3, &D::ApplicantName3},
                {c_.Text4, &D::AddressLine1},   {c_.Text5, &D::AddressLine2},
                {c_.Text6, &D::AddressLine3},   {c_.Text1, &D::ClientName},
                {c_.Text12, &D::ApplicantPan},  {c_.Text13, &D::ApplicantPan2},
                {c_.Text14, &D::ApplicantPan3}};
            for (const auto& [box, field] : boxes) {
                box->setText(item.text(field));
            }
            // The book row's order value, not the reply's: the reply's is in other units.
            c_.Text10->setText(NumText(Num(OrderVal)));
            // Both boxes get the same text, so Checks sees the order value as unchanged until a
            // bid is edited.
            c_.txtOrderVal->setText(NumText(Num(OrderVal)));
            DPID = item.text(&D::DPID);
            DPAccountNumber = item.text(&D::DPAccountNo);
        });
    if (done) {
        funds::TraceLog(QStringLiteral("ModifyCallResponseDetail Callresponse End"));
    }
}

// ----- the request --------------------------------------------------------------------------

bool frmIPOOrderModify::Cancelling() const {
    // There is no separate mode flag, so the caption has to be set before the leg replies come in:
    // ModifyCallResponseLeg already asks here whether to show tick boxes.
    return Caption() == kCancelCaption;
}

// Tests the input before anything is put into the request, and stops at the first failure with a
// message and, where possible, the focus on the box concerned. Equal bids are a question rather
// than an error; choosing Cancel there also returns false.
bool frmIPOOrderModify::Checks() {
    const auto fail = [](QWidget* focus, const QString& text) {
        prompt::MsgBox(text);
        // A disabled box cannot take the focus, so in that case the message alone has to do.
        if (focus != nullptr && focus->isEnabled()) {
            focus->setFocus();
        }
        return false;
    };
    const auto t = [](const QLineEdit* box) { return box->text(); };
    const bool cancelling = Cancelling();
    if (cancelling && !c_.cancel[0]->isChecked() && !c_.cancel[1]->isChecked() &&
        !c_.cancel[2]->isChecked()) {
        return fail(nullptr, QStringLiteral("Please Select atleast one bid to cancel"));
    }
    if (t(c_.Text11).trimmed().isEmpty()) {
        return fail(nullptr, QStringLiteral("Application Number cannot be empty"));
    }
    const bool investmentAccount = Num(t(c_.lblPaymentmode)) == 1;
    if (!cancelling) {
        // The same comparison as in BidsUnchanged, made afresh but without moving the focus.
        Bid1Unchanged = Num(t(c_.edtVal[0])) == Num(t(c_.Modval[0]));
        Bid2Unchanged = Num(t(c_.edtVal[1])) == Num(t(c_.Modval[1]));
        Bid3Unchanged = Num(t(c_.edtVal[2])) == Num(t(c_.Modval[2]));
        OrderValueUnchanged = Num(t(c_.Text10)) == Num(t(c_.txtOrderVal));
        if (Bid1Unchanged && Bid2Unchanged && Bid3Unchanged) {
            return fail(c_.Command1, QStringLiteral("Atleast one Bid should be changed"));
        }
        // Cheque details are asked for when the order value moved away from the booked one and the
        // payment mode is not 1. Changing a lower bid without touching the highest one leaves the
        // order value alone and needs no cheque.
        if (!OrderValueUnchanged && !investmentAccount) {
            if (!(Num(t(c_.edtChAmt)) > 0)) {
                return fail(c_.edtChAmt, QStringLiteral("Cheque Amount cannot be empty or Zero"));
            }
            const std::pair<QLineEdit*, const char*> required[] = {
                {c_.edtDrBank, "Bank Name cannot be empty"},
                {c_.edtChNum, "Cheque Number cannot be empty"},
                {c_.edtBranch, "Branch Name cannot be empty"}};
            for (const auto& [box, text] : required) {
                if (t(box).trimmed().isEmpty()) {
                    return fail(box, QString::fromLatin1(text));
                }
            }
            const QDate start = refdata::IssueDate(c_.issue.lblStDt->text());
            const QDate end = refdata::IssueDate(c_.issue.lblEDate->text());
            const QDate cheque = c_.DetDTChqDate->date();
            // An issue date that cannot be read is no range a cheque date can fall in.
            if (!start.isValid() || !end.isValid() || cheque < start || cheque > end) {
                return fail(c_.DetDTChqDate, QStringLiteral("Cheque Date should be between Ipo "
                                                            "Stare date and End date"));
            }
        }
    }
    const int64_t lot = vb::CLng(Num(c_.issue.lblLotSize->text()));
    // A lot size of 0 skips the test, as the remainder of a division by zero is undefined. With a
    // lot of 50, a quantity of 75 leaves 25 and fails, while 100 passes; a blank quantity counts
    // as 0 and passes here.
    for (int bid = 1; bid <= 3 && lot != 0; ++bid) {
        QLineEdit* q = c_.edtBid[static_cast<size_t>(bid - 1)];
        if (vb::CLng(Num(q->text())) % lot != 0) {
            return fail(q, QStringLiteral("Bid%1 is not Multiple of Lot size").arg(bid));
        }
    }
    const double minimum = Num(c_.issue.lblMinQ->text());
    for (int bid = 1; bid <= 3; ++bid) {
        QLineEdit* q = c_.edtBid[static_cast<size_t>(bid - 1)];
        // Bid 1 must meet the minimum even when its box is closed; bids 2 and 3 are tested while
        // they are open for editing.
        if ((bid == 1 || q->isEnabled()) && Num(q->text()) < minimum) {
            return fail(q, QStringLiteral("Bid%1 cannot be less than Minimum Qty").arg(bid));
        }
    }
    const double floor = Num(c_.issue.lblFloor->text()), cap = Num(c_.issue.lblCap->text());
    for (int bid = 1; bid <= 3; ++bid) {
        QLineEdit* p = c_.edtPrice[static_cast<size_t>(bid - 1)];
        if (!p->isEnabled()) {
            continue;
        }
        const double price = Num(p->text());
        // Bid 1 may have a price of 0, which stands for the cap price elsewhere in this form. With
        // a floor of 100 and a cap of 120, a 0 passes for bid 1 but fails for bids 2 and 3 as
        // below the floor, and 121 fails for each of them.
        const bool outside = bid == 1 ? price != 0 && (price < floor || price > cap)
                                      : price < floor || (price > cap && price != 0);
        if (outside) {
            return fail(p, QStringLiteral("Price%1 cannot be more than Cap price and less than "
                                          "Floor price")
                               .arg(bid));
        }
    }
    const auto same = [this](int a, int b) {
        // Compares the typed text rather than the numbers, so "100" and "100.0" count as
        // different.
        return c_.edtBid[static_cast<size_t>(a - 1)]->text().trimmed() ==
                   c_.edtBid[static_cast<size_t>(b - 1)]->text().trimmed() &&
               c_.edtPrice[static_cast<size_t>(a - 1)]->text().trimmed() ==
                   c_.edtPrice[static_cast<size_t>(b - 1)]->text().trimmed();
    };
    const auto priced = [this](int bid) {
        const QString text = c_.edtPrice[static_cast<size_t>(bid - 1)]->text();
        return !text.isEmpty() && Num(text) > 0;
    };
    const auto ask = [](const char* text) {
        return prompt::MsgBox(QString::fromLatin1(text), prompt::vbOKCancel) == prompt::vbOK;
    };
    // The question on all three bids comes first. An OK leads on to the pair questions below, and
    // Cancel at any of them ends the submit.
    if (priced(2) && priced(3) && same(1, 2) && same(2, 3) &&
        !ask("Bid 1 value ,Bid 2 value and Bid3 value are Equal. Do u want to continue?")) {
        return false;
    }
    if (priced(2) && same(1, 2) &&
        !ask("Bid 1 value and Bid 2 value are Equal. Do u want to continue?")) {
        return false;
    }
    if (priced(3) && same(2, 3) &&
        !ask("Bid 2 value and Bid 3 value are Equal. Do u want to continue?")) {
        return false;
    }
    if (priced(3) && same(1, 3) &&
        !ask("Bid 1 value and Bid 3 value are Equal. Do u want to continue?")) {
        return false;
    }
    const double r = Num(c_.issue.lblRMax->text());
    const double v1 = Num(t(c_.edtVal[0]));
    // Bids 2 and 3 must lie on the same side of the retail maximum as bid 1. With a maximum of
    // 200000, bid 1 at 250000 rules out 150000, and bid 1 at 150000 rules out 250000. A value
    // exactly at the maximum goes with either side, and an unused bid of 0 is accepted.
    for (const double v : {Num(t(c_.edtVal[1])), Num(t(c_.edtVal[2]))}) {
        if ((v1 > 0 && v1 > r && v > 0 && v < r) || (v1 > 0 && v1 < r && v > r)) {
            return fail(nullptr, QStringLiteral("Bid Value should fall in a specified range"));
        }
    }
    return true;
}

// Copies the boxes into the shared IPO order record that Command1_Click sends. It returns false
// when the cheque amount does not suit the order value; the record is then partly filled and must
// not be sent.
bool frmIPOOrderModify::FillRecord() {
    funds::FundOrderRecord& r = ipo::IpoOrder();
    const ipo::ModifyContext& m = ipo::Modify();
    const auto t = [](const QLineEdit* box) { return box->text(); };
    r.SetText(s::ClientID, m.IPOClientId);
    r.SetText(s::AppNo, t(c_.Text11));
    r.SetInt(s::NoOfOrderLegs, 0);
    QString quantities, prices;
    int bids = 0;
    if (!Cancelling()) {
        // Side tells the two requests apart: 4 for a modification, 16 further down for a
        // cancellation.
        r.SetInt(s::Side, 4);
        // Only the leading filled boxes make a list: 1, 1-2 or 1-3.
        const auto leading = [&](const std::array<QLineEdit*, 3>& boxes) {
            const bool f1 = !t(boxes[0]).isEmpty(), f2 = !t(boxes[1]).isEmpty(),
                       f3 = !t(boxes[2]).isEmpty();
            // A gap ends the list altogether: boxes 1 and 3 filled with 2 blank give a count of 0
            // and an empty text.
            const int n = f1 && f2 && f3 ? 3 : f1 && f2 && !f3 ? 2 : f1 && !f2 && !f3 ? 1 : 0;
            QStringList parts;
            for (int bid = 0; bid < n; ++bid) {
                parts << t(boxes[static_cast<size_t>(bid)]);
            }
            return std::pair{n, parts.join(u'|')};
        };
        // The number of legs is taken from the quantities; the count that comes with the prices is
        // not used.
        std::tie(bids, quantities) = leading(c_.edtBid);
        prices = leading(c_.edtPrice).second;
    } else {
        r.SetInt(s::Side, 16);
        QStringList q, p;
        for (int bid = 1; bid <= 3; ++bid) {
            const auto at = static_cast<size_t>(bid - 1);
            // A cancellation lists the ticked bids alone, so its leg count is the number of ticks
            // and not the number of bids booked.
            if (c_.cancel[at]->isChecked()) {
                q << t(c_.edtBid[at]);
                p << t(c_.edtPrice[at]);
            }
        }
        bids = static_cast<int>(q.size());
        quantities = q.join(u'|');
        prices = p.join(u'|');
    }
    r.SetInt(s::NoOfOrderLegs, bids);
    // Entries are parted by bars and the list is closed by a semicolon: quantities 100 and 50
    // become "100|50;".
    r.SetText(s::BidQtyList, quantities + u';');
    r.SetText(s::BidPriceList, prices + u';');
    const QDate d = c_.DetDTChqDate->date();
    r.SetInt(s::ChequeDate, ipo::DateNumber(d.year(), d.month(), d.day()));
    r.SetText(s::ChequeorDDNo, t(c_.edtChNum));
    r.SetText(s::BankName, t(c_.edtDrBank));
    r.SetText(s::BranchName, t(c_.edtBranch));
    const bool investmentAccount = Num(t(c_.lblPaymentmode)) == 1;
    // The cheque is weighed against the order value when something more is owed and the mode is
    // not 1. A larger cheque needs the dealer's consent, a smaller one is refused, and an equal
    // one passes without a message.
    if (Num(t(c_.edtAmt)) > 0 && !investmentAccount) {
        const double cheque = Num(t(c_.edtChAmt)), order = Num(t(c_.Text10));
        if (cheque > order &&
            prompt::MsgBox(QStringLiteral("Cheque Amount is Greater Than Order Value Amount. Do "
                                          "you want to continue?"),
                           prompt::vbYesNo | prompt::vbQuestion,
                           QStringLiteral("Pelk Workstation")) != prompt::vbYes) {
            return false;
        }
        if (cheque < order) {
            prompt::MsgBox(QStringLiteral(
                "Cheque Amount is Less Than the Order Value Amount. . Can't Proceed"));
            return false;
        }
    }
    r.SetText(s::ChequeAmount, t(c_.edtChAmt));
    r.SetText(s::Amount, t(c_.edtAmt));
    // Mode 1 sends the full order value; otherwise the additional amount goes out in this field.
    r.SetText(s::OrderValue, investmentAccount ? NumText(Num(t(c_.Text10))) : t(c_.edtAmt));
    // "Y" goes out with the additional amount when part payment applies. Without it the amount is
    // blank and the flag is "N", or "X" when PartPayFlag is off and NA holds "NA".
    if (PartPayFlag && !FullPaymentDue) {
        r.SetText(s::PartPayFlag, QStringLiteral("Y"));
        r.SetText(s::PartPayAmount, NumText(Num(t(c_.edtAmt))));
    } else {
        r.SetText(s::PartPayFlag, !PartPayFlag && NA == QLatin1String("NA") ? QStringLiteral("X")
                                                                            : QStringLiteral("N"));
        r.SetText(s::PartPayAmount, QString());
    }
    r.SetText(s::AddressHomeFlag, QStringLiteral("Y"));
    r.SetText(s::IpoMfUniqueSymbol, m.IPOIssueInstrNo);
    r.SetText(s::Series, m.IPOIssueExchangeSeries);
    r.SetInt(s::ExDestination, ipo::ExchangeCodeOf(m.IPOIssueExchangeID));
    r.SetText(s::Symbol, m.IPOIssueExchangeSymbol.trimmed());
    r.SetInt(s::BidType, c_.issue.lblIssType->text() == QLatin1String("Fixed Price") ? 0 : 1);
    r.SetText(s::BidderType, Num(t(c_.edtAmt)) > Num(c_.issue.lblRMax->text())
                                 ? QStringLiteral("NIB")
                                 : QStringLiteral("RTL"));
    r.SetText(s::InvestorTaxStatus, Tax.trimmed());
    if (c_.Combo4->Text() == QLatin1String("Cheque")) {
        r.SetInt(s::PaymentMode, 2);
        // An outstation cheque is sent as 4 and any other cheque as 0; a demand draft gets 1 in
        // the last branch.
        r.SetInt(s::CashInstrType, c_.Check3->isChecked() ? 4 : 0);
    } else if (Num(t(c_.lblPaymentmode).trimmed()) == 1) {
        r.SetInt(s::PaymentMode, 1);
    } else {
        r.SetInt(s::PaymentMode, 3);
        r.SetInt(s::CashInstrType, 1);
    }
    r.SetText(s::NomineFlag, QStringLiteral("D"));
    const std::pair<int, const QLineEdit*> people[] = {{s::PANNumber, c_.Text12},
                                                       {s::ApplicantName2, c_.Text2},
                                                       {s::ApplicantPAN2, c_.Text13},
                                                       {s::ApplicantName3, c_.Text3},
                                                       {s::ApplicantPAN3, c_.Text14}};
    for (const auto& [slot, box] : people) {
        r.SetText(slot, t(box).trimmed());
    }
    r.SetText(s::DPID, DPID);
    r.SetText(s::DPAccNo, DPAccountNumber);
    QString issue = c_.issue.lblIssName->text();
    // Takes back the doubling meant for the label, so the request carries the name with single
    // ampersands.
    issue.replace(QStringLiteral("&&"), QStringLiteral("&"));
    r.SetText(s::IssueName, issue);
    r.SetText(s::IssueName2, issue);
    const ipo::AppNumber number = ipo::SplitAppNumber(t(c_.Text11).trimmed());
    if (!number.prefix.isEmpty()) {
        r.SetText(s::AppNoPrefix, number.prefix);
    }
    // Replaces the whole application number written to this slot at the start with the part that
    // follows the prefix.
    r.SetText(s::AppNo, number.number);
    return true;
}

// Runs the submit in a fixed order: check, fill, convert, send, report. The window is left just
// after a successful send, and an error on the way ends in the guard with the form still open.
void frmIPOOrderModify::Command1_Click() {
    err::Guard(QStringLiteral("frmIPOOrderModify.Command1_Click"), [&] {
        // FillRecord runs only once Checks has passed, so input that fails there does not touch
        // the shared record.
        if (!Checks() || !FillRecord()) {
            return;
        }
        funds::FundOrderRecord& r = ipo::IpoOrder();
        // The converted record is held in a local, so the data handed to Send stays valid
        // throughout the call.
        const auto wire = r.ToWire();
        lastSend_ = mdlMainGenericCode::Send(hWnd(), "IPOORDENQ", wire->data(), wire->length());
        const ipo::ModifyContext& m = ipo::Modify();
        const QString exchange = mdlEnum::GetExchangeName(r.Int(s::ExDestination));
        const QString client = r.TextOrEmpty(s::ClientID);
        const bool cancelling = Cancelling();
        if (lastSend_ != 0) {
            // Not sent: say why and keep the dealer's input for another try.
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  IPO Order ") +
                    (cancelling ? QStringLiteral("Cancellation") : QStringLiteral("Modification")) +
                    QStringLiteral(" not sent for Pelk Order No ") + m.IPOOrderId +
                    QStringLiteral(" (") + mdlMainGenericCode::SendRefusal(lastSend_) + u')',
                4);
            return;
        }
        const QString line =
            cancelling
                ? QStringLiteral("   Pelk :  IPO Order Cancellation request Sent to  ") + exchange +
                      QStringLiteral(" for Pelk Order No ") + m.IPOOrderId +
                      QStringLiteral(" and Client ID :") + client
                : QStringLiteral("   Pelk :  IPO ") +
                      QStringLiteral(" Order Modification Requested -  ") +
                      QStringLiteral(" Pelk Order No. ") + m.IPOOrderId + QStringLiteral("  ") +
                      exchange + QStringLiteral("  for Client ID : ") + client;
        // Put down once the request is out, so a later order does not inherit the full-payment
        // case from this one.
        FullPaymentDue = false;
        messagecentre::RespLogMessages(line, 4);
        Leave();
    });
}
