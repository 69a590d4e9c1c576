/*
 * Shows one IPO application in a window that fills piece by piece, and the history of a single bid
 * in a second window. PrepareFor puts in what is known beforehand and empties the grids; detail,
 * bid, cheque and online payment rows then reach their handlers through the registration below,
 * the detail row setting labels and boxes and the others appending to a grid. A click on a bid's
 * reference number empties and shows the history window and sends the query for it. The appending
 * handlers never clear anything, so the emptying has to come before each new question. The issue
 * position kept in uniq links PrepareFor with the bid rows, which need it to value a bid at the
 * cut-off price.
 */
#include "ipo/frmIPOOrderDetail.h"

#include <QApplication>
#include <QGroupBox>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlEnum.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "funds/FundBookFrame.h"
#include "funds/ScreenFit.h"
#include "ipo/IpoEntryState.h"
#include "ipo/IpoLayout.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/IpoRows.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/Topics.h"

namespace {

using namespace ipo::layout;
namespace rec = pelk::records;
using grid::FieldKind;

using notification::IpoRowRoad;
using notification::IpoRows;
}  // namespace

namespace pelkui_ipo {

// The handler names do not tell their rows apart: CallResponse takes the cheques for the upper
// payment grid, RandomAddRowsToGrid the online bank payments for the lower one. The bid history
// has a CallResponse of its own for its single kind of row.
void RegisterFrmIPOOrderDetail() {
    modules::RegisterWindow<frmIPOOrderDetail>(QStringLiteral("frmIPOOrderDetail"))
        .row(IpoRows(), &IpoRowRoad::detailRow, &frmIPOOrderDetail::CallResponseDetail)
        .row(IpoRows(), &IpoRowRoad::legRow, &frmIPOOrderDetail::CallResponseLeg)
        .row(IpoRows(), &IpoRowRoad::chequeRow, &frmIPOOrderDetail::CallResponse)
        .row(notification::rows::IPONLINEBRSP(), &frmIPOOrderDetail::RandomAddRowsToGrid);
    modules::RegisterWindow<frmIPOBidHistory>(QStringLiteral("frmIPOBidHistory"))
        .row(notification::rows::IPOBIDDET(), &frmIPOBidHistory::CallResponse);
}

}  // namespace pelkui_ipo

namespace {

// One entry describes both the visible column and the table field behind it. The size matters to
// text fields; the numeric ones here pass 0.
struct Column {
    const char* caption;
    const char* field;
    FieldKind kind;
    int size;
    int width;
};

// Column and field get the same name from one entry, so a value that AddRow stores under a field
// name appears in the column of that name. The fields are all added before the table is opened,
// and the key is set after that; a null key leaves the table without one.
void Columns(grid::DataGrid& g, std::initializer_list<Column> columns, const char* key) {
    grid::MemTable& t = g.table();
    for (const Column& c : columns) {
        grid::GridColumn column;
        column.name = column.fieldName = QString::fromLatin1(c.field);
        column.caption = QString::fromLatin1(c.caption);
        column.width = c.width;
        g.addColumn(column);
        t.addField(column.fieldName, c.kind, c.size);
    }
    t.open();
    if (key != nullptr) {
        t.setKeyField(QString::fromLatin1(key));
    }
}

// One row of values, appended with the display suspended.
void AddRow(grid::DataGrid& g, std::initializer_list<std::pair<const char*, QVariant>> values) {
    grid::MemTable& t = g.table();
    {
        // The inner block ends the suspension before refresh() is called, so the one refresh comes
        // after the whole row is posted and the display is live again.
        const grid::MemTable::UpdateGuard suspended(t);
        t.append();
        for (const auto& [field, value] : values) {
            t.setFieldByName(QString::fromLatin1(field), value);
        }
        t.post();
    }
    t.refresh();
}

// The comparison is exact and minds capitals, so the caller trims the code first: "UP" gives
// "Uploaded", while "up" or an unknown code gives an empty text. Two codes, "AC" and "BA", share
// the name "Accepted".
QString HistoryStatus(const QString& code) {
    static const std::pair<const char*, const char*> names[] = {
        {"EN", "Order Entry"},       {"UP", "Uploaded"},         {"MQ", "Modification Requested"},
        {"EJ", "Exchange Rejected"}, {"RJ", "Rejected"},         {"AC", "Accepted"},
        {"CA", "Cancelled"},         {"CR", "Cancel Requested"}, {"BA", "Accepted"}};
    for (const auto& [c, name] : names) {
        if (code == QLatin1String(c)) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}

}  // namespace

frmIPOOrderDetail::frmIPOOrderDetail() : forms::VbForm(QStringLiteral("frmIPOOrderDetail")) {
    setMdiChild(true);
    setKeyPreview(true);
    setCaption(QStringLiteral("IPO Order Detail"));
    using F = Fields;
    const struct {
        const char* caption;
        QLabel* F::*value;
        const char* name;
        int left, top, width;
    } labels[] = {
        // The first column's values end short of the second column's captions.
        {"Issue Type", &F::lblSName, "lblSName", 120, 120, 5150},
        {"Bidder Type", &F::lblSPlan, "lblSPlan", 6650, 120, 1100},
        {"Order ID", &F::lblOrderID, "lblOrderID", 120, 480, 1780},
        {"Payment Mode", &F::lblPayment, "lblPayment", 3300, 480, 1900},
        {"App. No", &F::Label20, "Label20", 6650, 480, 1100},
        {"DP ID", &F::Label23, "Label23", 120, 840, 1780},
        {"DP Account", &F::Label17, "Label17", 3300, 840, 1900},
        {"Cut Off Flag", &F::Label14, "Label14", 6650, 840, 1100},
        {"Order Value", &F::lblBBranch, "lblBBranch", 120, 1200, 1780},
    };
    // Each value starts 1300 to the right of its caption, which is 1250 wide. "Order ID" at 120
    // thus has its value from 1420 to 3200, just short of the next caption at 3300. A wider value
    // or a moved caption has to keep that gap.
    for (const auto& l : labels) {
        CaptionLabel(this, QString::fromLatin1(l.caption), l.left, l.top + 20, 1250);
        // The table holds pointers to members of Fields, so this assigns the new label to the
        // member that the entry names; a label left out of the table would stay unset and fail in
        // the handlers that write to it.
        f_.*l.value = Value(this, l.name, l.left + 1300, l.top, l.width);
    }
    QFrame* address =
        Area(this, "Frame1", QStringLiteral("Address Information"), 60, 1560, 9000, 1620);
    // The boxes are children of the frame, so their positions count from its corner and not from
    // the window's. The last one ends at 6040 + 2800 = 8840, inside the frame's 9000.
    const struct {
        const char* caption;
        QLineEdit* F::*box;
        const char* name;
        int left, top;
    } boxes[] = {{"Name", &F::Text1, "Text1", 120, 300},
                 {"Joint Name1", &F::Text2, "Text2", 3080, 300},
                 {"Joint Name2", &F::Text3, "Text3", 6040, 300},
                 {"Address", &F::Text4, "Text4", 120, 900},
                 {"", &F::Text5, "Text5", 3080, 900},
                 {"", &F::Text6, "Text6", 6040, 900}};
    for (const auto& b : boxes) {
        CaptionLabel(address, QString::fromLatin1(b.caption), b.left, b.top, 2800);
        // Each box sits 260 below its caption and is disabled, as it only displays; it therefore
        // cannot take the keyboard either.
        f_.*b.box = Edit(address, b.name, b.left, b.top + 260, 2800);
        (f_.*b.box)->setEnabled(false);
    }
    CaptionLabel(this, QStringLiteral("Payment Details"), 120, 3260, 3000);
    grdHist_ = new grid::DataGrid(this);
    grdHist_->setObjectName(QStringLiteral("grdHist"));
    grdHist_->setSpareWidthShared(true);
    Put(grdHist_, 60, 3520, 9000, 1000);
    grdPayHist_ = new grid::DataGrid(this);
    grdPayHist_->setObjectName(QStringLiteral("grdPayHist"));
    grdPayHist_->setSpareWidthShared(true);
    Put(grdPayHist_, 60, 4580, 9000, 1000);
    CaptionLabel(this, QStringLiteral("Bid Details"), 120, 5660, 3000);
    grdBid_ = new grid::DataGrid(this);
    grdBid_->setObjectName(QStringLiteral("grdBid"));
    Put(grdBid_, 60, 5920, 9000, 1520);
    cmdClose_ = new QPushButton(QStringLiteral("Close"), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    Put(cmdClose_, 7860, 7540, 1200, 375);
    resize(forms::Twips::toPx(9120), forms::Twips::toPx(8040));
    // A label with a buddy shows a doubled "&" as one.
    f_.lblSName->setBuddy(cmdClose_);

    Columns(*grdHist_,
            {{"Drawn on Bank", "DrawnBank", FieldKind::Text, 20, 120},
             {"Bank Branch Name", "BrName", FieldKind::Text, 20, 120},
             {"Cheque/DD No", "CDNo", FieldKind::Text, 20, 100},
             {"Cheque/DD Date", "CDDT", FieldKind::Text, 15, 100},
             {"Outstation Cheque", "Out", FieldKind::Text, 15, 110}},
            "CDNo");
    Columns(*grdBid_,
            {{"Bid No", "BidNo", FieldKind::Int32, 0, 60},
             {"Bid Qty", "BQty", FieldKind::Int32, 0, 80},
             {"Price", "Price", FieldKind::Double, 0, 80},
             {"Value", "Value", FieldKind::Double, 0, 100},
             {"Status", "Status", FieldKind::Text, 30, 120},
             {"Ref No", "RefNo", FieldKind::Text, 20, 130}},
            "RefNo");
    Columns(*grdPayHist_,
            {{"Bank ID", "BankID", FieldKind::Text, 20, 90},
             {"Investor Bank Account No.", "InvbkAccno", FieldKind::Text, 20, 160},
             {"Amount", "Amt", FieldKind::Text, 20, 90},
             {"Status", "Status", FieldKind::Text, 15, 80},
             {"Bank Transaction ID", "TranID", FieldKind::Text, 15, 130}},
            "TranID");
    // The click event brings no position, so the last one seen at a button press or release is
    // kept for grdBid_OnClick. Without it the click could not be matched to a cell.
    grdBid_->events.OnMouseUp = [this](int, int, int x, int y) { pointer_ = {x, y}; };
    grdBid_->events.OnMouseDown = grdBid_->events.OnMouseUp;
    grdBid_->events.OnClick = [this] { grdBid_OnClick(); };
    // Keys typed in a grid are handed to the window's own KeyPress, so that Escape closes the
    // window from there as well.
    for (grid::DataGrid* g : {grdHist_, grdBid_, grdPayHist_}) {
        g->events.OnKeyPress = [this](int16_t& key) { KeyPress(key); };
    }
    connect(cmdClose_, &QPushButton::clicked, this, [this] { Close(); });
    setHideOnClose(false);
    // Subscribing comes last, when the labels, grids and columns that an arriving row writes to
    // all exist.
    err::Guard(QStringLiteral("frmIPOOrderDetail.Form_Initialize"), [] {
        funds::SubscribeOnClient(
            QStringList{topics::IPODETBQRYRP, topics::IPODETLEGP, topics::IPODETP} +
            modules::RowTopics<frmIPOOrderDetail>());
    });
}

frmIPOOrderDetail::~frmIPOOrderDetail() = default;

// The window is placed and scaled first, because the room that is missing can only be judged at
// its final position and size.
void frmIPOOrderDetail::Load() {
    Move(2000, 1000);
    funds::ScaleToScreen(*this);
    // A workspace shorter than the window (the quick order entry docked under it) takes the
    // difference from the grids, which scroll, the bid rows first; Close stays in view.
    for (grid::DataGrid* g : {grdBid_, grdPayHist_, grdHist_}) {
        forms::ShrinkToRoom(*this, *g, forms::Twips::toPx(g == grdBid_ ? 600 : 450));
    }
}

namespace ipo {

// Does nothing for a null control, one without a form, a hidden window, or a control that is
// hidden or disabled. The control is used directly, so a pointer passed in must be null or still
// alive.
void GiveKeyboardBack(QWidget* control) {
    forms::FormBase* window = control != nullptr ? forms::FormOf(control) : nullptr;
    if (window == nullptr || !window->Visible() || !control->isVisibleTo(window->widget()) ||
        !control->isEnabled()) {
        return;
    }
    window->raiseStep();
    // Set even while the main window still waits for its own activation, which would give the
    // keyboard to the window's first control.
    control->setFocus(Qt::OtherFocusReason);
}

}  // namespace ipo

// The opener is looked up by name at this moment, so one that is no longer found is simply
// skipped. A return control takes precedence, but only if it belongs to that opener; otherwise the
// opener comes forward and its last focused control gets the keyboard, or the opener itself if it
// had none. Focus that is already inside the opener is left where it is.
void frmIPOOrderDetail::Close() {
    unloadForm();
    forms::FormBase* opener = forms::FormRegistry::FindByName(opener_);
    if (returnTo_ != nullptr && forms::FormOf(returnTo_) == opener) {
        ipo::GiveKeyboardBack(returnTo_);
        return;
    }
    if (opener != nullptr && opener != this && opener->Visible()) {
        opener->raiseStep();
        // The book takes the keyboard back even while the main window still waits for its own
        // activation, which would give it back to this hidden window's control.
        if (QWidget* last = opener->widget()->focusWidget();
            !opener->widget()->isAncestorOf(QApplication::focusWidget())) {
            (last != nullptr ? last : opener->widget())->setFocus(Qt::OtherFocusReason);
        }
    }
}

// Focus that is already inside the window stays where it is. With no focus anywhere, Qt's
// focusWidget() is null and isAncestorOf() answers false, so the bid grid takes the keyboard.
void frmIPOOrderDetail::TakeKeyboard() {
    // Asked again once the double-click is done, the detail may have been closed meanwhile.
    if (!Visible()) {
        return;
    }
    raiseStep();
    // Made active, the window may still leave the focus nowhere (none of its controls had it
    // before), and the keys then go to the main window.
    if (!isAncestorOf(QApplication::focusWidget())) {
        // The bid grid passes its keys on to KeyPress, so Escape works at once.
        grdBid_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

// 27 is Escape. The key is set to zero through the reference, VB's way of marking it as used up;
// other keys go on unchanged.
void frmIPOOrderDetail::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        Close();
    }
}

// Has to run before the rows of a new application arrive, since it clears the grids that the
// handlers append to and sets the issue that bids are valued by.
void frmIPOOrderDetail::PrepareFor(int16_t issuePosition, const QString& issueName,
                                   const QString& orderId, const QString& bidderType,
                                   const QString& appNo, const QString& paymentMode) {
    ensureLoaded();
    // If this window is itself the active one, the opener noted earlier stays, so that Close still
    // returns there and not to the window being closed.
    if (const forms::FormBase* active = forms::FormRegistry::ActiveForm();
        active != nullptr && active != this) {
        opener_ = active->name();
    }
    // A position in the IPO display list, read by CallResponseLeg for the cap price. A wrong
    // position would value cut-off bids with another issue's price.
    uniq = issuePosition;
    for (grid::DataGrid* g : {grdHist_, grdBid_, grdPayHist_}) {
        g->table().clearRows();
    }
    // replace() changes the string in place, so it works on a copy and the tooltip gets the name
    // as it came. "A & B" is set as "A && B" and reads "A & B" on the label.
    QString shown = issueName;
    f_.lblSName->setText(shown.replace(u'&', QStringLiteral("&&")));
    f_.lblSName->setToolTip(issueName);
    f_.lblOrderID->setText(orderId);
    f_.lblSPlan->setText(bidderType);
    f_.Label20->setText(appNo);
    // Until the detail comes, the row's own payment mode.
    const int mode = paymentMode.trimmed().toInt();
    // A text that is not a number converts to 0 and leaves the label blank, as does any mode
    // outside 1 to 3.
    f_.lblPayment->setText(mode == 1   ? QStringLiteral("Investment A/C")
                           : mode == 2 ? QStringLiteral("Cheque")
                           : mode == 3 ? QStringLiteral("DD")
                                       : QString());
}

// Adds one bid to the bid grid; an application with three bids arrives as three calls.
void frmIPOOrderDetail::CallResponseLeg(const notification::IpoBidLegItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmIPOOrderDetail.CallResponseLeg"), [&] {
        using L = rec::IpoBidLegRec;
        // The quantity arrives as text and is kept as a double, so the multiplication below is
        // done in floating point and cannot overflow a 32-bit integer.
        const double quantity = vb::Val(item.text(&L::BidQty));
        const int32_t price = item.raw.BidPrice;
        // A bid at the cut-off price is worth its quantity at the cap price; without the issue
        // no value is shown.
        QVariant value = quantity * price;
        // A price of 0 marks the cut-off bid. With a quantity of 200 and a cap price of 150 the
        // value is 30000, while the price column still shows 0; a bid of 200 at 145 keeps its
        // 29000. If uniq finds no issue, the value cell stays empty rather than showing 0.
        if (price == 0) {
            const auto issue = refdata::gIPODisplayList()->Item(uniq);
            value = issue ? QVariant(quantity * issue->CapPrice) : QVariant();
        }
        // Names are looked up only for 0 to 11; any other status leaves its cell empty, and the
        // row is added all the same.
        const int32_t status = item.raw.BidStatus;
        AddRow(*grdBid_,
               {{"BidNo", item.raw.LegNo},
                {"BQty", vb::CLng(quantity)},
                {"Price", static_cast<double>(price)},
                {"Value", value},
                {"Status",
                 status >= 0 && status <= 11 ? mdlEnum::GetIpoDetailStatusName(status) : QString()},
                {"RefNo", item.text(&L::BidRefNo).trimmed()}});
    });
}

// Adds a cheque to the upper payment grid. Only an OutStation of 4 reads YES; every other value, 0
// included, reads NO.
void frmIPOOrderDetail::CallResponse(const notification::ChequeItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmIPOOrderDetail.CallResponse"), [&] {
        using C = rec::ChequeRec;
        AddRow(*grdHist_,
               {{"DrawnBank", item.text(&C::DrawnBank)},
                {"BrName", item.text(&C::BranchName)},
                {"CDNo", item.text(&C::ChequeNo)},
                {"CDDT", modStrings::DispDate(item.raw.ChequeDate)},
                {"Out", item.raw.OutStation == 4 ? QStringLiteral("YES") : QStringLiteral("NO")}});
    });
}

// Adds an online payment to the lower payment grid. The amount comes in ten-thousandths, so
// "15000000" is shown as 1500; the order value in CallResponseDetail is not divided, as it is
// already in rupees.
void frmIPOOrderDetail::RandomAddRowsToGrid(const notification::OnlineBankItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmIPOOrderDetail.RandomAddRowsToGrid"), [&] {
        using O = rec::OnlineBankRec;
        AddRow(*grdPayHist_, {{"BankID", item.text(&O::BankID)},
                              {"InvbkAccno", item.text(&O::InvbkAccNo)},
                              {"Amt", vb::CStr(vb::Val(item.text(&O::BankAmt)) / 10000)},
                              {"TranID", item.text(&O::TranID)}});
    });
}

// Overwrites labels and boxes instead of appending, so a second detail row replaces the first.
void frmIPOOrderDetail::CallResponseDetail(const notification::IpoDetailItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmIPOOrderDetail.CallResponseDetail"), [&] {
        using D = rec::IPODetailRec;
        const int32_t mode = item.raw.IpoPayKind;
        // Any other kind leaves the label as PrepareFor set it from the row.
        if (mode == 1 || mode == 2 || mode == 3) {
            f_.lblPayment->setText(mode == 1   ? QStringLiteral("Investment A/C")
                                   : mode == 2 ? QStringLiteral("Cheque")
                                               : QStringLiteral("DD"));
        }
        f_.Label14->setText(item.text(&D::CutoffFlag));
        f_.Label17->setText(item.text(&D::DPAccountNo));
        f_.Label23->setText(item.text(&D::DPID));
        // Text1 takes the client's name and stands before the second and third applicants; Text4
        // to Text6 are three lines of one address, which is why the last two have no caption.
        const std::pair<QLineEdit*, char16_t * D::*> boxes[] = {
            {f_.Text2, &D::ApplicantName2}, {f_.Text3, &D::ApplicantName3},
            {f_.Text4, &D::AddressLine1},   {f_.Text5, &D::AddressLine2},
            {f_.Text6, &D::AddressLine3},   {f_.Text1, &D::ClientName}};
        for (const auto& [box, field] : boxes) {
            box->setText(item.text(field));
        }
        // The callback wrote the amount in rupees already.
        f_.lblBBranch->setText(vb::CStr(vb::Val(item.text(&D::OrderValue))));
        // The bid history query reads its order number back from this label, so the text has to
        // remain the bare number.
        f_.lblOrderID->setText(item.text(&D::PelkOrderNo));
    });
}

// The cell comes from the pointer position noted by the mouse events. The column is recognised by
// its caption, so renaming "Ref No" in the constructor without changing it here would make the
// click do nothing.
void frmIPOOrderDetail::grdBid_OnClick() {
    err::Guard(QStringLiteral("frmIPOOrderDetail.grdBid_OnClick"), [&] {
        const int column = grdBid_->columnAt(pointer_);
        const int row = grdBid_->rowAt(pointer_);
        if (column < 0 || row < 0 || grdBid_->column(column).caption != QLatin1String("Ref No")) {
            return;
        }
        // A bid without a reference number has nothing to ask by, so the click ends before the
        // history window is touched.
        const QString refNo = grdBid_->valueAt(row, QStringLiteral("RefNo")).toString();
        if (refNo.trimmed().isEmpty()) {
            return;
        }
        // The query record holds only bare pointers into these three strings, so they have to live
        // at least until Send has returned.
        const platform::Bstr all(" ");
        const platform::Bstr ref = ipo::Wide(refNo);
        const platform::Bstr order = ipo::Wide(f_.lblOrderID->text().trimmed());
        // The empty braces zero the record, so that fields not set below go out as zero or null
        // and not with leftover memory.
        rec::FundQueryRec q{};
        q.QueryKind = 4;
        q.Unused = 1;
        q.Segment = 7;
        q.OrderNo = order.get();
        q.ClientCode = all.get();
        q.ExchangeRefNo = ref.get();
        // Emptied before the query is sent, because the answers only append; the rows of an
        // earlier bid would otherwise stand above the new ones.
        auto& history = forms::FormRegistry::Get<frmIPOBidHistory>();
        history.Empty();
        history.Show();
        if (forms::FormRegistry::ActiveFormName() == history.name()) {
            history.Hide();
            history.Show();
        }
        lastSend_ =
            mdlMainGenericCode::Send(hWnd(), "UIIPOQRYRQ", &q, static_cast<int32_t>(sizeof q));
        // Zero means the query was sent. Any other result stays in lastSend_ and is reported with
        // its number, and the history window stays open without rows.
        if (lastSend_ != 0) {
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  IPO bid history query not sent (%1)").arg(lastSend_), 4);
        }
    });
}

// The grid fills the whole window, and the subscription again waits until its columns exist.
frmIPOBidHistory::frmIPOBidHistory() : forms::VbForm(QStringLiteral("frmIPOBidHistory")) {
    setMdiChild(true);
    setKeyPreview(true);
    setCaption(QStringLiteral("Bid History"));
    grdHist_ = new grid::DataGrid(this);
    grdHist_->setObjectName(QStringLiteral("grdHist"));
    Put(grdHist_, 0, 0, 8400, 2600);
    resize(forms::Twips::toPx(8400), forms::Twips::toPx(2600));
    // No key is given: none of these columns is a reference or running number that would tell one
    // entry from the next.
    Columns(*grdHist_,
            {{"Bid Qty", "BQty", FieldKind::Int32, 0, 70},
             {"Bid Price", "BPrice", FieldKind::Text, 10, 70},
             {"Remarks", "Remarks", FieldKind::Text, 100, 170},
             {"Sender ID", "SID", FieldKind::Text, 15, 80},
             {"Status", "Status", FieldKind::Text, 25, 130},
             {"Date / Time", "DT", FieldKind::Text, 20, 130}},
            nullptr);
    grdHist_->events.OnKeyPress = [this](int16_t& key) { KeyPress(key); };
    setHideOnClose(false);
    err::Guard(QStringLiteral("frmIPOBidHistory.Form_Initialize"),
               [] { funds::SubscribeOnClient(modules::RowTopics<frmIPOBidHistory>()); });
}

frmIPOBidHistory::~frmIPOBidHistory() = default;

void frmIPOBidHistory::Load() {
    Move(4000, 5000);
    funds::ScaleToScreen(*this);
}

// Escape only unloads the window here; unlike the detail's Close, it hands the keyboard to no
// particular window.
void frmIPOBidHistory::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm();
    }
}

// Loads the window if need be, so it can be called before the first Show.
void frmIPOBidHistory::Empty() {
    ensureLoaded();
    grdHist_->table().clearRows();
}

// Entries appear in the order in which they arrive. The status code is trimmed before the lookup,
// since a padded code would match no name; an unknown one leaves the cell empty.
void frmIPOBidHistory::CallResponse(const notification::IpoBidHistoryItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmIPOBidHistory.CallResponse"), [&] {
        using H = rec::IpoBidHistoryRec;
        AddRow(*grdHist_, {{"BQty", vb::CLng(vb::Val(item.text(&H::BidQty)))},
                           {"BPrice", QString::number(item.raw.Price)},
                           {"Remarks", item.text(&H::Remarks)},
                           {"SID", item.text(&H::UserCode)},
                           {"Status", HistoryStatus(item.text(&H::StatusCode).trimmed())},
                           {"DT", modStrings::DispDate(item.raw.Date) + u' ' +
                                      modStrings::DispTime(item.text(&H::Time))}});
    });
}
