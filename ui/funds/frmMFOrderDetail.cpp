/*
 * Shows one mutual-fund order in full: scheme, bank and leg panels, with at most one of two
 * payment grids below them. PrepareForOrder() comes first; it empties the grids and writes the
 * texts the caller already has. The replies then fill the rest, each kind through its own handler:
 * the detail reply picks the payment grid and refits the height, leg replies fill the order panel,
 * and cheque and transfer replies append grid rows. The leg handler reads back the scheme name and
 * transaction type from labels that PrepareForOrder() wrote, so those labels act as shared state
 * and not just as display.
 */
#include "funds/frmMFOrderDetail.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "books/BookShared.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/refdata/mdlEnum.h"
#include "core/vb/modStrings.h"
#include "funds/FundBookFrame.h"
#include "funds/ScreenFit.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/Topics.h"

namespace rec = pelk::records;
using grid::FieldKind;

namespace {

// One string serves both as the name given to the form base and as the registration key, so the
// two cannot drift apart.
const QString kForm = QStringLiteral("frmMFOrderDetail");
// The window's height on the design screen, caption included, without and with a payment grid,
// and the least room a grid's rows get below the panels.
constexpr int kPanelsOnlyTwips = 5010;
constexpr int kWithGridTwips = 6105;
// This one is in pixels while the two heights above are in twips; FitHeight() multiplies it by the
// vertical scale, so a scale of 1.5 asks for 195 pixels.
constexpr int kGridRoomPx = 130;

// A reply that comes after a close loads the window again, hidden, as the road does for all.
using notification::FundRowRoad;
using notification::FundRows;
}  // namespace

namespace pelkui_funds {

// All four routes use Reach::Create, so a handler can run on a window that is not loaded; that is
// why each handler starts with ensureLoaded(). The cheque route differs from the others in going
// through the shared FundRowRoad and naming its topic as well. A new reply kind needs a route here
// and the same first call in its handler.
void RegisterFrmMFOrderDetail() {
    modules::RegisterWindow<frmMFOrderDetail>(kForm)
        .row(notification::rows::UIPODETQRYRP(), &frmMFOrderDetail::CallResponse,
             modules::Reach::Create)
        .row(notification::rows::UIORDDETLEG(), &frmMFOrderDetail::CallResponseForLegRecord,
             modules::Reach::Create)
        .row(notification::rows::ONLINEBRSP(), &frmMFOrderDetail::RandomAddRowsToGrid,
             modules::Reach::Create)
        .row(FundRows(), &FundRowRoad::chequeRow, &frmMFOrderDetail::CallResponseDetailBookBank,
             topics::UIPODETBQRYRP, modules::Reach::Create);
}

}  // namespace pelkui_funds

namespace {

// Turns a status number into text from one of two name tables with different ranges: 0 to 16 when
// fundNames is set, 0 to 11 otherwise. The range is checked before the lookup, so a number outside
// the table still shows: 12 gets a name from the first table but reads UNKNOWN(12) with the
// second.
QString Leg(int32_t status, bool fundNames) {
    if (fundNames) {
        return status >= 0 && status <= 16 ? mdlEnum::GetFundOrderStatusName(status)
                                           : QStringLiteral("UNKNOWN(%1)").arg(status);
    }
    return status >= 0 && status <= 11 ? mdlEnum::GetFundDetailStatusName(status)
                                       : QStringLiteral("UNKNOWN(%1)").arg(status);
}

// The label belongs to the parent widget, so the caller just places it in a layout and never
// deletes it.
QLabel* Strip(const char* text, QWidget* parent) {
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setStyleSheet(
        QStringLiteral("background: #000080; color: white; font-weight: bold; padding: 2px;"));
    // The panels share the window's height; a title strip keeps its own.
    l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return l;
}

}  // namespace

namespace funds {

// Picks what a leg was ordered by, together with the caption that goes with it. A positive amount
// wins, then positive units, and if neither is positive the order covers the whole holding. An
// amount of "1500" comes back through Fixed with two decimals as "Order Amount"; an amount of "0"
// with units "12.5" comes back as "12.5" under "Order Value".
LegAmountText LegAmount(const QString& amount, const QString& units) {
    const double a = amount.trimmed().toDouble();
    if (a > 0) {
        return {Fixed(a, 2), QStringLiteral("Order Amount")};
    }
    if (units.trimmed().toDouble() > 0) {
        // The units go back as the text received, not reformatted, so their decimals stay as the
        // reply had them.
        return {units, QStringLiteral("Order Value")};
    }
    return {QStringLiteral("Entire Investment"), QStringLiteral("Order Value")};
}

// The number beside each text tells CallResponse() what to do with the grids: 1 shows the transfer
// grid, 2 the cheque grid, 0 neither, and -1 leaves both grids and the window height as they are.
// Kinds not listed read "NA" and show no grid.
PaymentView PaymentKindView(int32_t kind) {
    switch (kind) {
        case 0:
            return {QStringLiteral("Online Transfer"), 1};
        case 1:
            return {QStringLiteral("Investment Account"), 0};
        case 2:
            return {QStringLiteral("Cheque"), 2};
        case 3:
            return {QStringLiteral("DD"), 2};
        case 4:
            return {QStringLiteral("Third Party Transfer"), -1};
        default:
            return {QStringLiteral("NA"), 0};
    }
}

// Codes are compared as text after trimming, so " 18 " matches but "018" does not. An unlisted
// code gives an empty string, which leaves the bank cell blank while the rest of the transfer row
// still shows.
QString TransferBankName(const QString& code) {
    const QString c = code.trimmed();
    return c == QLatin1String("1")    ? QStringLiteral("HDFC")
           : c == QLatin1String("18") ? QStringLiteral("IDBI")
           : c == QLatin1String("3")  ? QStringLiteral("CITI")
           : c == QLatin1String("30") ? QStringLiteral("UTI")
                                      : QString();
}

}  // namespace funds

frmMFOrderDetail::frmMFOrderDetail() : forms::VbForm(kForm) {
    setMdiChild(true);
    setKeyPreview(true);
    // Closing unloads this window rather than hiding it; a later PrepareForOrder() or reply loads
    // it again through ensureLoaded().
    setHideOnClose(false);
    setCaption(QStringLiteral("MF Order Detail"));
    using L = Labels;
    // Creates a value label and stores it in labels_ through the member pointer, so creating the
    // widget and filling its field are one step. A labels_ field that is neither passed here nor
    // assigned by hand, as lblSP and Label25 are, would not be set when a handler writes to it.
    const auto value = [this](QLabel* L::*member, const char* name, QWidget* parent) {
        auto* v = new QLabel(parent);
        v->setObjectName(QString::fromLatin1(name));
        labels_.*member = v;
        v->setStyleSheet(QStringLiteral("font-weight: bold;"));
        v->setMinimumWidth(90);
        return v;
    };
    const auto caption = [](const char* text, QWidget* parent) {
        return new QLabel(QString::fromLatin1(text) + QStringLiteral(" :"), parent);
    };
    // Header panel.
    auto* header = new QFrame(this);
    header->setFrameShape(QFrame::StyledPanel);
    auto* h = new QGridLayout(header);
    h->setContentsMargins(8, 4, 8, 4);
    h->setHorizontalSpacing(10);
    h->setVerticalSpacing(3);
    capSO_ = caption("Transfer Out Scheme Name", header);
    QLabel* so = value(&L::lblSOName, "lblSOName", header);
    h->addWidget(capSO_, 0, 0);
    h->addWidget(so, 0, 1, 1, 5);
    // The caption and value of the top row are kept together so that CollapseSchemeRow() can hide
    // both; hiding just one would leave half a row.
    schemeOutRow_[0] = capSO_;
    schemeOutRow_[1] = so;
    capSI_ = caption("Transfer In Scheme Name", header);
    h->addWidget(capSI_, 1, 0);
    h->addWidget(value(&L::lblSIName, "lblSIName", header), 1, 1, 1, 3);
    h->addWidget(caption("Payment", header), 1, 4);
    h->addWidget(value(&L::lblPayment, "lblPayment", header), 1, 5);
    // Each entry gives the grid row and the column of the caption; the value goes one column to
    // the right. The entry at 3, 2 puts its caption in column 2 and its value in column 3, so
    // caption columns must stay even to avoid overlaps.
    const std::tuple<int, int, const char*, QLabel * L::*, const char*> cells[] = {
        {2, 0, "Order ID", &L::Label33, "Label33"},
        {2, 2, "Transaction Type", &L::lblType, "lblType"},
        {2, 4, "Order Placed By", &L::lblSender, "lblSender"},
        {3, 0, "Transaction Date", &L::lblTrDt, "lblTrDt"},
        {3, 2, "Transaction Number", &L::lblTrnsNum, "lblTrnsNum"},
        {3, 4, "Dividend Reinvestment", &L::Label31, "Label31"},
        {4, 0, "Applicant Name", &L::lblAppName, "lblAppName"},
        {4, 2, "Folio Number", &L::lblFolioNo, "lblFolioNo"},
    };
    for (const auto& [row, col, text, member, name] : cells) {
        h->addWidget(caption(text, header), row, col);
        h->addWidget(value(member, name, header), row, col + 1);
    }
    // Bank panel.
    auto* bank = new QFrame(this);
    bank->setFrameShape(QFrame::StyledPanel);
    auto* b = new QGridLayout(bank);
    b->setContentsMargins(8, 4, 8, 4);
    b->setVerticalSpacing(3);
    int row = 0;
    const std::tuple<const char*, QLabel * L::*, const char*> bankRows[] = {
        {"Bank Name", &L::lblBName, "lblBName"},
        {"Bank Acc No", &L::lblBAcc, "lblBAcc"},
        {"Bank Branch", &L::lblBBranch, "lblBBranch"}};
    for (const auto& [text, member, name] : bankRows) {
        b->addWidget(caption(text, bank), row, 0);
        // The row number advances here, after the caption above has used it, so caption and value
        // share a row.
        b->addWidget(value(member, name, bank), row++, 1);
    }
    b->setColumnStretch(1, 1);
    // Order panel with its two leg rows.
    auto* order = new QFrame(this);
    order->setFrameShape(QFrame::StyledPanel);
    auto* o = new QGridLayout(order);
    o->setContentsMargins(8, 4, 8, 4);
    o->setVerticalSpacing(3);
    o->addWidget(caption("Exch Order Ref No", order), 0, 1);
    o->addWidget(value(&L::lblExchRef, "lblExchRef", order), 0, 2);
    auto* sp = new QLabel(QStringLiteral("SO"), order);
    sp->setObjectName(QStringLiteral("lblSP"));
    labels_.lblSP = sp;
    capValue_ = caption("Order Amount", order);
    o->addWidget(sp, 1, 0);
    o->addWidget(capValue_, 1, 1);
    o->addWidget(value(&L::lblValue, "lblValue", order), 1, 2);
    o->addWidget(caption("Order Status", order), 1, 3);
    o->addWidget(value(&L::lblStatus, "lblStatus", order), 1, 4);
    o->addWidget(caption("Product Code", order), 1, 5);
    o->addWidget(value(&L::lblPrCode, "lblPrCode", order), 1, 6);
    auto* marker2 = new QLabel(QStringLiteral("SI "), order);
    marker2->setObjectName(QStringLiteral("Label25"));
    labels_.Label25 = marker2;
    capUnits_ = caption("Order Amount", order);
    // The second leg's widgets in column order: the index is also the column, and it lines up with
    // the first leg's row above. Going by how the leg handler fills them, lblUnits shows this
    // leg's amount or units and lblOrderID its product code.
    QWidget* second[] = {marker2,
                         capUnits_,
                         value(&L::lblUnits, "lblUnits", order),
                         caption("Order Status", order),
                         value(&L::lblStatus1, "lblStatus1", order),
                         caption("Product Code", order),
                         value(&L::lblOrderID, "lblOrderID", order)};
    for (int i = 0; i < 7; ++i) {
        // Kept so the whole row can be shown or hidden at once. The first leg's marker, lblSP, is
        // not in this array and has to be switched separately.
        secondLeg_[i] = second[i];
        o->addWidget(second[i], 2, i);
    }
    o->setColumnStretch(6, 1);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, [this] { unloadForm(); });

    grdPayHist_ = new grid::DataGrid(this);
    grdPayHist_->setObjectName(QStringLiteral("grdPayHist"));
    grdHist_ = new grid::DataGrid(this);
    grdHist_->setObjectName(QStringLiteral("grdHist"));
    // Handles Escape pressed inside the cheque grid the same way as the form's own KeyPress(): the
    // key is set to 0 as consumed before the window unloads.
    grdHist_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            key = 0;
            unloadForm();
        }
    };
    // The further panel below the grids, out of view at the window's heights.
    auto* further = new QFrame(this);
    further->setObjectName(QStringLiteral("FramePanel"));
    auto* f = new QHBoxLayout(further);
    f->addWidget(caption("Switch In Scheme Name", further));
    f->addWidget(value(&L::lblSName, "lblSName", further), 1);
    auto* cmdClose = new QPushButton(QStringLiteral("Close"), further);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    f->addWidget(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, [this] { unloadForm(); });
    further->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    layout->addWidget(header);
    layout->addWidget(Strip("Investor Bank Address Details ", this));
    layout->addWidget(bank);
    layout->addWidget(Strip("Details", this));
    layout->addWidget(order);
    // FitHeight() sets stretch factors by this order, header first, so the order of the three must
    // match the shares given there.
    panels_[0] = header;
    panels_[1] = bank;
    panels_[2] = order;
    layout->addWidget(close, 0, Qt::AlignRight);
    layout->addWidget(grdPayHist_, 1);
    layout->addWidget(grdHist_, 1);
    layout->addWidget(further);
    // Both grids start hidden; it is the detail reply, once it has told the payment kind, that
    // shows one.
    grdPayHist_->hide();
    grdHist_->hide();
    // Subscribing comes last because the reply handlers write straight into the labels and grids
    // built above.
    err::Guard(QStringLiteral("frmMFOrderDetail.Form_Initialize"),
               [] { funds::SubscribeOnClient(modules::RowTopics<frmMFOrderDetail>()); });
    resize(860, 430);
}

// The row's widgets are shown and hidden together, so the first one answers for all seven.
// isHidden() looks at the widget's own state, whereas isVisible() would also be false whenever the
// window itself is not on screen.
bool frmMFOrderDetail::secondLegShown() const {
    return !secondLeg_[0]->isHidden();
}

// Builds both grids and sets the starting size. The column names are the keys the reply handlers
// use when they append rows, so a renamed column must be renamed there too; the captions set
// afterwards change just the heading.
void frmMFOrderDetail::Load() {
    const FieldKind T = FieldKind::Text;
    books::BuildGrid(*grdHist_,
                     {{.name = "Draw On Bank", .kind = T, .size = 20, .width = 130},
                      {.name = "Bank Branch Name", .kind = T, .size = 20, .width = 140},
                      {.name = "Cheque/DD No", .kind = T, .size = 20, .width = 100},
                      {.name = "Cheque/DD Date", .kind = T, .size = 20, .width = 100},
                      {.name = "Out Station Cheque", .kind = T, .size = 20, .width = 120}});
    funds::SetCaptions(*grdHist_, {{"Draw On Bank", "Drawn On Bank"}});
    books::BuildGrid(*grdPayHist_,
                     {{.name = "BankID", .kind = T, .size = 20, .width = 100},
                      {.name = "InvbkAccno", .kind = T, .size = 20, .width = 190},
                      {.name = "Amt", .kind = T, .size = 20, .width = 90, .right = true},
                      {.name = "Status", .kind = T, .size = 40, .width = 130},
                      {.name = "TranID", .kind = T, .size = 20, .width = 130}});
    funds::SetCaptions(*grdPayHist_, {{"BankID", "Bank Name"},
                                      {"InvbkAccno", "Investor Bank Account Number"},
                                      {"Amt", "Amount"},
                                      {"TranID", "Bank Transaction ID"}});
    funds::ScaleToScreen(*this);
    // No grid shows before the order's reply: the window is as high as its panels.
    FitHeight(false);
}

// Escape closes the window. The key is zeroed first so that it counts as handled.
void frmMFOrderDetail::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm();
    }
}

// Replies only ever append rows, so without this the next order's payments would be listed below
// those of the previous one.
void frmMFOrderDetail::ClearGrids() {
    for (grid::DataGrid* g : {grdHist_, grdPayHist_}) {
        g->table().close();
        g->table().open();
        g->table().refresh();
    }
}

// Call this before the order's replies are handled. It writes what the caller knows from its own
// row; labels that the replies fill keep their text until those replies arrive.
void frmMFOrderDetail::PrepareForOrder(const QString& schemeName, const QString& folio,
                                       const QString& sender, const QString& transType,
                                       const QString& divOption, const QString& secondScheme) {
    // Has to come first: Load() builds the grids that ClearGrids() then closes and reopens.
    ensureLoaded();
    ClearGrids();
    labels_.lblSName->setText(schemeName);
    // CallResponseForLegRecord() copies this text into lblSIName for an order with one scheme, so
    // it must be set even though that row is then hidden.
    labels_.lblSOName->setText(schemeName);
    labels_.lblFolioNo->setText(folio);
    labels_.lblSender->setText(sender);
    // The leg handler compares this text with "STP" exactly to choose between transfer and switch
    // captions, so the caller's spelling matters.
    labels_.lblType->setText(transType);
    labels_.Label31->setText(divOption);
    labels_.lblSIName->setText(secondScheme);
}

// Set the grids' visibility before calling this, because the layout's minimum size counts just the
// widgets that are not hidden.
void frmMFOrderDetail::FitHeight(bool withGrid) {
    // The window is as high as on the design screen times the screen's height ratio, the rows of
    // its panels spread over it as there, but never lower than their text and a grid's rows need.
    // Without a grid the panels share the height by their rows, five, three and three; with one
    // the grid's rows take what is left.
    auto* column = static_cast<QBoxLayout*>(layout());
    // With a grid the panels get no stretch, so the spare height goes to the grid, which has
    // stretch 1.
    for (int i = 0; i < 3; ++i) {
        column->setStretchFactor(panels_[i], withGrid ? 0 : (i == 0 ? 5 : 3));
    }
    // Brings the layout up to date with the new stretch and visibility at once; otherwise the
    // minimum size read below could still be that of the earlier arrangement.
    layout()->activate();
    const double v = forms::VerticalScale();
    const int frame = forms::CaptionAndFrame(*container()).height();
    const int designTwips = withGrid ? kWithGridTwips : kPanelsOnlyTwips;
    const int least = layout()->minimumSize().height() +
                      (withGrid ? static_cast<int>(std::lround(kGridRoomPx * v)) : 0);
    // The design height includes caption and frame, so the frame is taken off to get the client
    // height. At 15 twips to the pixel and a scale of 1, 5010 twips are 334 pixels; with a 30
    // pixel frame that leaves 304, unless the content needs more.
    const int client = std::max(forms::Twips::toPx(designTwips * v) - frame, least);
    // Before it is framed in the workspace, a window's height counts its caption and frame.
    const bool framedLater =
        subWindow() == nullptr && isMdiChild() && forms::FormRegistry::MdiArea() != nullptr;
    QWidget* outer = container();
    // Turns the client height back into an outer one. Before framing, the whole frame height is
    // added; afterwards the container's present surplus over this widget is used, which is 0 when
    // the container is the widget itself. A client height of 304 in a container 30 pixels taller
    // than its content gives 334.
    outer->resize(outer->width(), client + (framedLater ? frame : outer->height() - height()));
}

void frmMFOrderDetail::CallResponse(const notification::FundOrderDetailItem& item) {
    ensureLoaded();
    using D = rec::FundOrderDetailRec;
    const funds::PaymentView view = funds::PaymentKindView(item.raw.ChequeIndicator);
    labels_.lblPayment->setText(view.text);
    // A negative value skips the block, so neither the grids nor the height change. Otherwise both
    // grids are set each time, which hides the one left from an earlier order, and only then is
    // the height fitted.
    if (view.grid >= 0) {
        grdPayHist_->setVisible(view.grid == 1);
        grdHist_->setVisible(view.grid == 2);
        FitHeight(view.grid != 0);
    }
    // The record's field names say nothing about their content; the label each one is written to
    // is the guide to what it holds.
    labels_.lblBName->setText(item.text(&D::Text16));
    labels_.lblBBranch->setText(item.text(&D::Text20));
    labels_.lblBAcc->setText(item.text(&D::Text36));
    labels_.Label33->setText(item.text(&D::Text8));
    labels_.lblAppName->setText(item.text(&D::Text12));
    labels_.lblTrDt->setText(modStrings::DispDate(item.raw.Int4));
    labels_.lblTrnsNum->setText(item.text(&D::Text44));
    labels_.lblExchRef->setText(item.text(&D::Text48));
}

void frmMFOrderDetail::CollapseSchemeRow(bool collapse) {
    // Done once for the window: a second one-scheme order shown in it keeps the same layout.
    collapsed_ = collapse;
    // Hidden widgets take no room in a grid layout, so the rows below move up, and showing them
    // again restores the row.
    for (QWidget* w : schemeOutRow_) {
        if (w != nullptr) {
            w->setVisible(!collapse);
        }
    }
}

// Handles one leg per call. A blank TxnSubType means a single-scheme order: the second row goes
// and the first row holds everything. Otherwise LegNo chooses the row to fill, and the two-scheme
// layout is set on each call, so the two legs can arrive in either order.
void frmMFOrderDetail::CallResponseForLegRecord(const notification::FundOrderLegItem& item) {
    ensureLoaded();
    using L = rec::FundOrderLegRec;
    funds::TraceLog(QStringLiteral("MF-->") + QString::number(item.raw.LegStatus));
    const QString units = item.text(&L::Units);
    const QString amount = item.text(&L::Amount);
    const funds::LegAmountText a = funds::LegAmount(amount, units);
    if (item.text(&L::TxnSubType).trimmed().isEmpty()) {
        labels_.lblSP->hide();
        for (QWidget* w : secondLeg_) {
            w->hide();
        }
        capSO_->setText(QStringLiteral("Scheme Name :"));
        capSI_->setText(QStringLiteral("Scheme Name :"));
        // The top scheme row is about to be hidden, so the name moves to the row that stays.
        labels_.lblSIName->setText(labels_.lblSOName->text());
        labels_.lblStatus->setText(Leg(item.raw.LegStatus, false));
        labels_.lblPrCode->setText(item.text(&L::RegProdCode));
        labels_.lblValue->setText(a.value);
        capValue_->setText(a.caption + QStringLiteral(" :"));
        CollapseSchemeRow(true);
        return;
    }
    // Only the row of the leg received is written, so the other leg's values survive. A LegNo
    // other than 1 or 2 fills neither row but still gets the layout set below.
    if (item.raw.LegNo == 1) {
        labels_.lblValue->setText(a.value);
        capValue_->setText(a.caption + QStringLiteral(" :"));
        labels_.lblPrCode->setText(item.text(&L::RegProdCode));
        labels_.lblStatus->setText(Leg(item.raw.LegStatus, true));
    } else if (item.raw.LegNo == 2) {
        labels_.lblUnits->setText(a.value);
        capUnits_->setText(a.caption + QStringLiteral(" :"));
        labels_.lblOrderID->setText(item.text(&L::RegProdCode));
        labels_.lblStatus1->setText(Leg(item.raw.LegStatus, false));
    }
    CollapseSchemeRow(false);
    // Undoes what a single-scheme order shown earlier in this window may have hidden.
    labels_.lblSP->show();
    for (QWidget* w : secondLeg_) {
        w->show();
    }
    const bool transfer = labels_.lblType->text() == QLatin1String("STP");
    capSO_->setText(transfer ? QStringLiteral("Transfer Out Scheme Name :")
                             : QStringLiteral("Switch Out Scheme Name :"));
    capSI_->setText(transfer ? QStringLiteral("Transfer In Scheme Name :")
                             : QStringLiteral("Switch In Scheme Name :"));
    labels_.lblSP->setText(transfer ? QStringLiteral("TO") : QStringLiteral("SO"));
    labels_.Label25->setText(transfer ? QStringLiteral("TI") : QStringLiteral("SI"));
    capSI_->show();
    labels_.lblSIName->show();
}

// Adds one cheque or DD row. It works while the grid is hidden, so rows that come before the
// detail reply are there once that reply shows the grid.
void frmMFOrderDetail::CallResponseDetailBookBank(const notification::ChequeItem& item) {
    ensureLoaded();
    using C = rec::ChequeRec;
    funds::AppendRow(*grdHist_,
                     {{QStringLiteral("Draw On Bank"), item.text(&C::DrawnBank)},
                      {QStringLiteral("Bank Branch Name"), item.text(&C::BranchName)},
                      {QStringLiteral("Cheque/DD No"), item.text(&C::ChequeNo)},
                      {QStringLiteral("Cheque/DD Date"), modStrings::DispDate(item.raw.ChequeDate)},
                      {QStringLiteral("Out Station Cheque"),
                       item.raw.OutStation == 4 ? QStringLiteral("YES") : QStringLiteral("NO")}});
}

// Adds one online transfer to the payment grid. A blank or unreadable amount counts as 0 and is
// formatted like any other, and the status is looked up in the 0 to 16 table.
void frmMFOrderDetail::RandomAddRowsToGrid(const notification::OnlineBankItem& item) {
    ensureLoaded();
    using O = rec::OnlineBankRec;
    // Every transfer is a row of its own, also when two share a bank.
    funds::AppendRow(
        *grdPayHist_,
        {{QStringLiteral("BankID"), funds::TransferBankName(item.text(&O::BankID))},
         {QStringLiteral("InvbkAccno"), item.text(&O::InvbkAccNo)},
         {QStringLiteral("Amt"), funds::Fixed(item.text(&O::BankAmt).trimmed().toDouble(), 2)},
         {QStringLiteral("Status"), Leg(item.raw.BankTxnStatus, true)},
         {QStringLiteral("TranID"), item.text(&O::TranID)}});
}
