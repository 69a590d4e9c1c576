/*
 * Shows one trader's limits and the amounts already used, as rows of a title and a value label in
 * one of two frames. The constructor builds both frames and subscribes to the limit rows, and Load
 * then picks the frame that the session's edition shows. Refresh only sends a query. The figures
 * arrive separately through CallResponse, which turns the record into a Values and hands it to
 * PopulateTraderLmt to write into the labels. Both frames are filled whichever is visible, so the
 * edition matters to Load alone.
 */
#include "entry/frmTraderLmit.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LaidOutForms.h"
#include "core/notification/ClientWindow.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "pelk/records/queries.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/StatementRows.h"
#include "shell/notification/Topics.h"

using session::Edition;

namespace pelkui_entry {

// Ties the limit row topic to CallResponse, which is the way data gets into the window, and the
// Trader Limit menu entry to a workspace window with Single placement.
void RegisterFrmTraderLmit() {
    modules::RegisterWindow<frmTraderLmit>(QStringLiteral("frmTraderLmit"))
        .row(notification::rows::UITRDLMIT(), &frmTraderLmit::CallResponse)
        .workspace(menus::mniTraderLimit, modules::Placement::Single);
}

}  // namespace pelkui_entry

namespace {

namespace rec = pelk::records;

}  // namespace

// Builds every control in code and subscribes last, so the labels held in rows_ exist before a
// limit row can be delivered. The widgets are owned by their Qt parents; the pointers kept in
// members are never deleted here.
frmTraderLmit::frmTraderLmit() : forms::VbForm(QStringLiteral("frmTraderLmit")) {
    setCaption(QStringLiteral("TraderLimit"));
    setMdiChild(true);
    setFixedBorder(true);
    setOpensInsideWorkspace(true);
    auto* outer = new QVBoxLayout(this);
    auto* Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto* strip = new QHBoxLayout(Frame2);
    auto* title = new QLabel(QStringLiteral("Trader Limit"), Frame2);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    cmdRefresh_ = new QPushButton(QStringLiteral("Refresh"), Frame2);
    cmdRefresh_->setObjectName(QStringLiteral("cmdrefresh"));
    strip->addWidget(title);
    strip->addStretch();
    strip->addWidget(cmdRefresh_);
    outer->addWidget(Frame2);

    FrmRixTrdLmt_ = new QFrame(this);
    FrmRixTrdLmt_->setObjectName(QStringLiteral("FrmRixTrdLmt"));
    FrmRixTrdLmt_->setFrameShape(QFrame::StyledPanel);
    // The layout installs itself on the frame, and AddRow fetches it back from there, so it must
    // exist before the first AddRow call for this frame.
    new QGridLayout(FrmRixTrdLmt_);
    int r = 0;
    rows_.maxBuy = AddRow(FrmRixTrdLmt_, "lblmaxbuytrdvalpd", "Max Buy Trade Value Per Day",
                          "lbldmaxbuytrdvalpd", r++);
    rows_.maxSell = AddRow(FrmRixTrdLmt_, "lblselltrdvalpd", "Max Sell Trade Value Per Day",
                           "lbldselltrdvalpd", r++);
    rows_.maxGross = AddRow(FrmRixTrdLmt_, "lblmaxgrstrdvalpd", "Max Gross Trade Value Per Day",
                            "lbldmaxgrstrdvalpd", r++);
    rows_.maxNet = AddRow(FrmRixTrdLmt_, "lblmaxnettrdvalpd", "Max Net Trade Value Per Day",
                          "lbldmaxnettrdvalpd", r++);
    rows_.cumOrderQty =
        AddRow(FrmRixTrdLmt_, "lblccumordqty", "Curr. Cumm. Order Qty", "lbldccumordqty", r++);
    rows_.cumOrderValue =
        AddRow(FrmRixTrdLmt_, "lblccumordval", "Curr. Cumm. Order Value", "lbldccumordval", r++);
    rows_.cumBuy =
        AddRow(FrmRixTrdLmt_, "lblccumbtval", "Curr. Cumm. BuyTrade Value", "lbldccumbtval", r++);
    rows_.cumSell = AddRow(FrmRixTrdLmt_, "lblccumselltrdval", "Curr. Cumm. SellTrade Value",
                           "lbldccumselltrdval", r++);
    rows_.cumNet = AddRow(FrmRixTrdLmt_, "lblccumnettrdval", "Curr. Cumm. NetTrade Value",
                          "lbldccumnettrdval", r++);
    rows_.cumGross = AddRow(FrmRixTrdLmt_, "lblccumgrstrdval", "Curr. Cumm. GrossTrade Value",
                            "lbldccumgrstrdval", r++);
    rows_.maxQtyPerOrder =
        AddRow(FrmRixTrdLmt_, "lblperoddQty", "Max Per Order Qty", "lbldperoddQty", r++);
    rows_.maxQtyPerDay =
        AddRow(FrmRixTrdLmt_, "lblperdayoddqty", "Max Per Day Order Qty", "lbldperdayoddqty", r++);
    rows_.maxOrderValue = AddRow(FrmRixTrdLmt_, "lblmaxordvalpo", "Max Order Value Per Order",
                                 "lbldmaxordvalpo", r++);
    rows_.maxDayValue =
        AddRow(FrmRixTrdLmt_, "lblmaxordvalpd", "Max Order Value Per Day", "lbldmaxordvalpd", r++);
    outer->addWidget(FrmRixTrdLmt_);

    framtrdLmt_ = new QFrame(this);
    framtrdLmt_->setObjectName(QStringLiteral("framtrdLmt"));
    framtrdLmt_->setFrameShape(QFrame::StyledPanel);
    new QGridLayout(framtrdLmt_);
    // The second frame has a grid of its own, so the row index starts again at 0.
    r = 0;
    rows_.qtyPerOrder =
        AddRow(framtrdLmt_, "lblqtyperOrder", "Max Qty Per Order", "lblMaxQtyOrderData", r++);
    rows_.qtyPerDay = AddRow(framtrdLmt_, "lblQtyDay", "Max Qty Per Day", "LblMaxQtyDayData", r++);
    rows_.valuePerOrder =
        AddRow(framtrdLmt_, "LblValOrder", "Max Value Per Order", "lblMaxValueOrder", r++);
    rows_.valuePerDay =
        AddRow(framtrdLmt_, "LblValDay", "Max Value Per Day", "lblMaxValueDay", r++);
    rows_.cumQty = AddRow(framtrdLmt_, "LblCumQty", "Utilised  Qty", "LblCumulativeQty", r++);
    rows_.cumValue =
        AddRow(framtrdLmt_, "lblCumValue", "Utilised Value", "lblCumulativeValue", r++);
    outer->addWidget(framtrdLmt_);
    outer->addStretch();

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    // Lets the form see keys ahead of the focused control, so that Escape reaches KeyPress even
    // while the Refresh button has the focus.
    setKeyPreview(true);
    InitSubscribes();
}

// Adds a title and value pair at the given grid row and returns both labels. The title is kept as
// well as the value because Load rewords some titles and hides some pairs. The frame must already
// have a QGridLayout: the cast is not checked.
frmTraderLmit::Row frmTraderLmit::AddRow(QFrame* frame, const char* title, const char* caption,
                                         const char* value, int row) {
    auto* grid = static_cast<QGridLayout*>(frame->layout());
    auto* t = new QLabel(QString::fromLatin1(caption), frame);
    t->setObjectName(QString::fromLatin1(title));
    t->setMinimumWidth(150);
    auto* v = new QLabel(frame);
    v->setObjectName(QString::fromLatin1(value));
    // Room for the widest value a limit takes, a 64-bit amount in ten-thousandths.
    v->setMinimumWidth(v->fontMetrics().horizontalAdvance(QStringLiteral("-922337203685477.5807")) +
                       2 * v->frameWidth() + 6);
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v->setFrameShape(QFrame::Panel);
    v->setFrameShadow(QFrame::Sunken);
    grid->addWidget(t, row, 0);
    grid->addWidget(v, row, 1);
    return {t, v};
}

// Subscribes the notification client window to this form's row topics. With a zero handle there is
// no window to deliver to, and nothing is subscribed.
void frmTraderLmit::InitSubscribes() {
    err::Guard(QStringLiteral("frmTraderLmit.InitSubscribes"), [&] {
        const auto client = static_cast<int32_t>(notification::NotifyWindow());
        if (client != 0) {
            notification::MainSubscriptions::SubscribeAll(client,
                                                          modules::RowTopics<frmTraderLmit>());
        }
    });
}

// Chooses the visible frame by edition: Ulvan gets the fourteen-row frame with its first four
// titles reworded, the others get the six-row one. Scaling comes last, when the titles and the
// visible rows are settled.
void frmTraderLmit::Load() {
    const bool four = session::IsEdition(Edition::Ulvan);
    FrmRixTrdLmt_->setVisible(four);
    framtrdLmt_->setVisible(!four);
    if (four) {
        rows_.maxBuy.title->setText(QStringLiteral("Buy Exposure"));
        rows_.maxSell.title->setText(QStringLiteral("Sell Exposure"));
        rows_.maxGross.title->setText(QStringLiteral("Gross Exposure"));
        rows_.maxNet.title->setText(QStringLiteral("Net Exposure"));
        // The frame of this edition ends above its last four rows: they are filled, not seen.
        for (const Row& row :
             {rows_.maxQtyPerOrder, rows_.maxQtyPerDay, rows_.maxOrderValue, rows_.maxDayValue}) {
            row.title->hide();
            row.value->hide();
        }
    }
    forms::ScaleLaidOutForm(*this);
}

// Escape (27) closes the window. The key is zeroed through the reference first, so that it counts
// as handled and is not passed on.
void frmTraderLmit::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm(forms::UnloadMode::Code);
    }
}

void frmTraderLmit::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmTraderLmit.cmdRefresh_Click"), [&] { TradeLimit(); });
}

// Sends the limit query and returns true only if Send gave 0; taken stays false otherwise. True
// means the request was accepted, not that the labels are up to date.
bool frmTraderLmit::TradeLimit() {
    bool taken = false;
    err::Guard(QStringLiteral("frmTraderLmit.TradeLimit()"), [&] {
        // Static, so the text the request refers to outlives this call. The size passed to Send is
        // that of the record, not of this text.
        static char16_t blank[] = u" ";
        rec::TraderLimitQueryRec request{blank};
        taken = mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "UITRDLMTREQ",
                                         &request, static_cast<int32_t>(sizeof request)) == 0;
    });
    return taken;
}

// Turns a whole number of ten-thousandths into a decimal amount using integers only, so large
// amounts lose no digits: "12345600" gives 1234 and 5600, shown as 1234.56 where the locale's
// decimal sign is a point. Text that is not a 64-bit integer, empty text included, comes back
// unchanged.
QString frmTraderLmit::TenThousandths(const QString& text) {
    bool ok = false;
    const qlonglong units = text.trimmed().toLongLong(&ok);
    if (!ok) {
        return text;
    }
    // Exact: the whole part and up to four decimals, trailing zeros dropped.
    const qlonglong whole = units / 10000;
    // The absolute value is taken of the remainder, not of units, so the lowest 64-bit number
    // cannot overflow it.
    qlonglong frac = std::llabs(units % 10000);
    // Integer division drops the sign when the whole part is 0, so it is put back by hand: -500
    // gives whole 0 and fraction 500, shown as -0.05.
    QString out =
        (units < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (frac != 0) {
        // Padded to four digits before the zeros are trimmed, since leading zeros carry the place
        // value: 500 becomes "0500", then "05". The loop ends because frac is not 0 here.
        QString digits = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0'))) {
            digits.chop(1);
        }
        out += QLocale().decimalPoint() + digits;
    }
    return out;
}

// Copies one limit row into a Values. Amounts stay as text, so their scaling is left to
// PopulateTraderLmt.
void frmTraderLmit::CallResponse(const notification::TraderLimitItem& item) {
    using R = rec::TraderLimitRowRec;
    Values v;
    v.product = item.raw.Int0;
    v.maxQtyPerOrder = item.raw.OrderQtyLimit;
    v.maxQtyPerDay = item.raw.DayQtyLimit;
    // The used quantity comes in ten-thousandths, unlike the two quantity limits above, and is
    // rounded to a whole number: 1250000 becomes 125.
    v.cumOrderQty = static_cast<int64_t>(std::nearbyint(item.raw.CumOrderQty / 10000.0));
    v.maxOrderValue = item.text(&R::MaxOrderValue);
    v.maxDayValue = item.text(&R::MaxDayValue);
    v.maxBuy = item.text(&R::MaxBuyValue);
    v.maxSell = item.text(&R::MaxSellValue);
    v.maxNet = item.text(&R::NetValue);
    v.maxGross = item.text(&R::GrossValue);
    v.cumOrderValue = item.text(&R::CumOrderValue);
    v.cumBuy = item.text(&R::CumBuyValue);
    v.cumSell = item.text(&R::CumSellValue);
    v.cumNet = item.text(&R::CumNetValue);
    v.cumGross = item.text(&R::CumGrossValue);
    PopulateTraderLmt(v);
}

// Writes one set of values into the labels of both frames. The form is loaded first because a row
// can arrive before the window has been shown. The maximum order and day values are written as
// received, while the other amounts go through TenThousandths.
void frmTraderLmit::PopulateTraderLmt(const Values& v) {
    ensureLoaded();
    const Rows& r = rows_;
    const auto set = [](const Row& row, const QString& text) { row.value->setText(text); };
    set(r.maxBuy, TenThousandths(v.maxBuy));
    set(r.maxSell, TenThousandths(v.maxSell));
    set(r.maxGross, TenThousandths(v.maxGross));
    set(r.maxNet, TenThousandths(v.maxNet));
    set(r.cumOrderQty, QString::number(v.cumOrderQty));
    set(r.cumOrderValue, TenThousandths(v.cumOrderValue));
    set(r.cumBuy, TenThousandths(v.cumBuy));
    set(r.cumSell, TenThousandths(v.cumSell));
    set(r.cumNet, TenThousandths(v.cumNet));
    set(r.cumGross, TenThousandths(v.cumGross));
    set(r.maxQtyPerOrder, QString::number(v.maxQtyPerOrder));
    set(r.maxQtyPerDay, QString::number(v.maxQtyPerDay));
    set(r.maxOrderValue, v.maxOrderValue);
    set(r.maxDayValue, v.maxDayValue);
    // Editions 1 to 3: the six labels take the fields their titles name.
    set(r.qtyPerOrder, QString::number(v.maxQtyPerOrder));
    set(r.qtyPerDay, QString::number(v.maxQtyPerDay));
    set(r.valuePerOrder, v.maxOrderValue);
    set(r.valuePerDay, v.maxDayValue);
    set(r.cumQty, QString::number(v.cumOrderQty));
    set(r.cumValue, TenThousandths(v.cumOrderValue));
}
