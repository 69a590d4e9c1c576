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

void RegisterFrmTraderLmit() {
    modules::RegisterWindow<frmTraderLmit>(QStringLiteral("frmTraderLmit"))
        .row(notification::rows::UITRDLMIT(), &frmTraderLmit::CallResponse)
        .workspace(menus::mniTraderLimit, modules::Placement::Single);
}

}  // namespace pelkui_entry

namespace {

namespace rec = pelk::records;

}  // namespace

frmTraderLmit::frmTraderLmit() : forms::VbForm(QStringLiteral("frmTraderLmit")) {
    setCaption(QStringLiteral("TraderLimit"));
    setMdiChild(true);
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
    new QGridLayout(FrmRixTrdLmt_);
    int r = 0;
    AddRow(FrmRixTrdLmt_, "lblmaxbuytrdvalpd", "Max Buy Trade Value Per Day", "lbldmaxbuytrdvalpd",
           r++);
    AddRow(FrmRixTrdLmt_, "lblselltrdvalpd", "Max Sell Trade Value Per Day", "lbldselltrdvalpd",
           r++);
    AddRow(FrmRixTrdLmt_, "lblmaxgrstrdvalpd", "Max Gross Trade Value Per Day",
           "lbldmaxgrstrdvalpd", r++);
    AddRow(FrmRixTrdLmt_, "lblmaxnettrdvalpd", "Max Net Trade Value Per Day", "lbldmaxnettrdvalpd",
           r++);
    AddRow(FrmRixTrdLmt_, "lblccumordqty", "Curr. Cumm. Order Qty", "lbldccumordqty", r++);
    AddRow(FrmRixTrdLmt_, "lblccumordval", "Curr. Cumm. Order Value", "lbldccumordval", r++);
    AddRow(FrmRixTrdLmt_, "lblccumbtval", "Curr. Cumm. BuyTrade Value", "lbldccumbtval", r++);
    AddRow(FrmRixTrdLmt_, "lblccumselltrdval", "Curr. Cumm. SellTrade Value", "lbldccumselltrdval",
           r++);
    AddRow(FrmRixTrdLmt_, "lblccumnettrdval", "Curr. Cumm. NetTrade Value", "lbldccumnettrdval",
           r++);
    AddRow(FrmRixTrdLmt_, "lblccumgrstrdval", "Curr. Cumm. GrossTrade Value", "lbldccumgrstrdval",
           r++);
    AddRow(FrmRixTrdLmt_, "lblperoddQty", "Max Per Order Qty", "lbldperoddQty", r++);
    AddRow(FrmRixTrdLmt_, "lblperdayoddqty", "Max Per Day Order Qty", "lbldperdayoddqty", r++);
    AddRow(FrmRixTrdLmt_, "lblmaxordvalpo", "Max Order Value Per Order", "lbldmaxordvalpo", r++);
    AddRow(FrmRixTrdLmt_, "lblmaxordvalpd", "Max Order Value Per Day", "lbldmaxordvalpd", r++);
    outer->addWidget(FrmRixTrdLmt_);

    framtrdLmt_ = new QFrame(this);
    framtrdLmt_->setObjectName(QStringLiteral("framtrdLmt"));
    framtrdLmt_->setFrameShape(QFrame::StyledPanel);
    new QGridLayout(framtrdLmt_);
    r = 0;
    AddRow(framtrdLmt_, "lblqtyperOrder", "Max Qty Per Order", "lblMaxQtyOrderData", r++);
    AddRow(framtrdLmt_, "lblQtyDay", "Max Qty Per Day", "LblMaxQtyDayData", r++);
    AddRow(framtrdLmt_, "LblValOrder", "Max Value Per Order", "lblMaxValueOrder", r++);
    AddRow(framtrdLmt_, "LblValDay", "Max Value Per Day", "lblMaxValueDay", r++);
    AddRow(framtrdLmt_, "LblCumQty", "Utilised  Qty", "LblCumulativeQty", r++);
    AddRow(framtrdLmt_, "lblCumValue", "Utilised Value", "lblCumulativeValue", r++);
    outer->addWidget(framtrdLmt_);
    outer->addStretch();

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    setKeyPreview(true);
    InitSubscribes();
}

QLabel* frmTraderLmit::AddRow(QFrame* frame, const char* title, const char* caption,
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
    return v;
}

void frmTraderLmit::InitSubscribes() {
    err::Guard(QStringLiteral("frmTraderLmit.InitSubscribes"), [&] {
        const auto client = static_cast<int32_t>(notification::NotifyWindow());
        if (client != 0) {
            notification::MainSubscriptions::Subscribe(client, QLatin1String(topics::UITRDLMIT));
        }
    });
}

void frmTraderLmit::Load() {
    const bool four = session::IsEdition(Edition::Ulvan);
    FrmRixTrdLmt_->setVisible(four);
    framtrdLmt_->setVisible(!four);
    if (four) {
        findChild<QLabel*>(QStringLiteral("lblmaxbuytrdvalpd"))
            ->setText(QStringLiteral("Buy Exposure"));
        findChild<QLabel*>(QStringLiteral("lblselltrdvalpd"))
            ->setText(QStringLiteral("Sell Exposure"));
        findChild<QLabel*>(QStringLiteral("lblmaxgrstrdvalpd"))
            ->setText(QStringLiteral("Gross Exposure"));
        findChild<QLabel*>(QStringLiteral("lblmaxnettrdvalpd"))
            ->setText(QStringLiteral("Net Exposure"));
        // The frame of this edition ends above its last four rows: they are filled, not seen.
        for (const char* row :
             {"lblperoddQty", "lbldperoddQty", "lblperdayoddqty", "lbldperdayoddqty",
              "lblmaxordvalpo", "lbldmaxordvalpo", "lblmaxordvalpd", "lbldmaxordvalpd"}) {
            findChild<QLabel*>(QString::fromLatin1(row))->hide();
        }
    }
    forms::ScaleLaidOutForm(*this);
}

void frmTraderLmit::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm(forms::UnloadMode::Code);
    }
}

void frmTraderLmit::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmTraderLmit.cmdRefresh_Click"), [&] { TradeLimit(); });
}

bool frmTraderLmit::TradeLimit() {
    bool taken = false;
    err::Guard(QStringLiteral("frmTraderLmit.TradeLimit()"), [&] {
        static char16_t blank[] = u" ";
        rec::TraderLimitQueryRec request{blank};
        taken = mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "UITRDLMTREQ",
                                         &request, static_cast<int32_t>(sizeof request)) == 0;
    });
    return taken;
}

QString frmTraderLmit::TenThousandths(const QString& text) {
    bool ok = false;
    const qlonglong units = text.trimmed().toLongLong(&ok);
    if (!ok) {
        return text;
    }
    // Exact: the whole part and up to four decimals, trailing zeros dropped.
    const qlonglong whole = units / 10000;
    qlonglong frac = std::llabs(units % 10000);
    QString out =
        (units < 0 && whole == 0 ? QStringLiteral("-") : QString()) + QString::number(whole);
    if (frac != 0) {
        QString digits = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0'))) {
            digits.chop(1);
        }
        out += QLocale().decimalPoint() + digits;
    }
    return out;
}

void frmTraderLmit::CallResponse(const notification::TraderLimitItem& item) {
    using R = rec::TraderLimitRowRec;
    Values v;
    v.product = item.raw.Int0;
    v.maxQtyPerOrder = item.raw.OrderQtyLimit;
    v.maxQtyPerDay = item.raw.DayQtyLimit;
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

void frmTraderLmit::PopulateTraderLmt(const Values& v) {
    ensureLoaded();
    const auto set = [this](const char* name, const QString& text) {
        findChild<QLabel*>(QString::fromLatin1(name))->setText(text);
    };
    set("lbldmaxbuytrdvalpd", TenThousandths(v.maxBuy));
    set("lbldselltrdvalpd", TenThousandths(v.maxSell));
    set("lbldmaxgrstrdvalpd", TenThousandths(v.maxGross));
    set("lbldmaxnettrdvalpd", TenThousandths(v.maxNet));
    set("lbldccumordqty", QString::number(v.cumOrderQty));
    set("lbldccumordval", TenThousandths(v.cumOrderValue));
    set("lbldccumbtval", TenThousandths(v.cumBuy));
    set("lbldccumselltrdval", TenThousandths(v.cumSell));
    set("lbldccumnettrdval", TenThousandths(v.cumNet));
    set("lbldccumgrstrdval", TenThousandths(v.cumGross));
    set("lbldperoddQty", QString::number(v.maxQtyPerOrder));
    set("lbldperdayoddqty", QString::number(v.maxQtyPerDay));
    set("lbldmaxordvalpo", v.maxOrderValue);
    set("lbldmaxordvalpd", v.maxDayValue);
    // Editions 1 to 3: the six labels take the fields their titles name.
    set("lblMaxQtyOrderData", QString::number(v.maxQtyPerOrder));
    set("LblMaxQtyDayData", QString::number(v.maxQtyPerDay));
    set("lblMaxValueOrder", v.maxOrderValue);
    set("lblMaxValueDay", v.maxDayValue);
    set("LblCumulativeQty", QString::number(v.cumOrderQty));
    set("lblCumulativeValue", TenThousandths(v.cumOrderValue));
}

QString frmTraderLmit::Value(const char* label) const {
    const auto* l = findChild<QLabel*>(QString::fromLatin1(label));
    return l != nullptr ? l->text() : QString();
}
