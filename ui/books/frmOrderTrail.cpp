#include "books/frmOrderTrail.h"

#include "shell/messagecentre/frmRejectionCode.h"
#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryRows.h"
#include "shell/notification/Topics.h"

namespace rec = pelk::records;
using books::ColumnDef;
using grid::FieldKind;

using session::Edition;

namespace pelkui_books {

void RegisterFrmOrderTrail() {
    modules::RegisterWindow<frmOrderTrail>(QStringLiteral("frmOrderTrail"))
        .row(notification::rows::UIORDHIS(), &frmOrderTrail::CallResponse)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmOrderTrail::QueryWaitEnded, topics::UIQURYEND);
}

}  // namespace pelkui_books

namespace {

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

}  // namespace

std::vector<ColumnDef> frmOrderTrail::Columns(int edition) {
    const FieldKind T = FieldKind::Text;
    const FieldKind I = FieldKind::Int32;
    std::vector<ColumnDef> c = {
        {.name = "Order Event", .kind = T, .size = 20, .width = 118},
        {.name = "Symbol1", .kind = T, .size = 50, .width = 65, .right = true, .decimals = 2},
        {.name = "Symbol2", .kind = T, .size = 50, .width = 65, .right = true, .decimals = 2},
        {.name = "Pelk TimeStamp", .kind = T, .size = 50, .width = 114},
        {.name = "Pelk TimeStamp1",
         .kind = T,
         .size = 50,
         .width = 114,
         .visible = false,
         .customising = false},
        {.name = "Price", .kind = T, .size = 50, .width = 65, .right = true, .decimals = 2},
        {.name = "B/S", .kind = T, .size = 20, .width = 65, .right = true, .decimals = 2},
        {.name = "Tot.Qty", .kind = I, .size = 0, .width = 65, .right = true},
        {.name = "Pend.Qty", .kind = I, .size = 0, .width = 65, .right = true},
        {.name = "Exec.Qty", .kind = I, .size = 0, .width = 65, .right = true},
    };
    if (edition == Edition::Ulvan) {
        c.push_back(
            {.name = "Repln Qty/MFL Qty", .kind = I, .size = 0, .width = 65, .right = true});
    } else {
        c.push_back({.name = "Disclosed Qty", .kind = I, .size = 0, .width = 65, .right = true});
        c.push_back({.name = "Repln Qty", .kind = I, .size = 0, .width = 65, .right = true});
    }
    c.insert(
        c.end(),
        {{.name = "Avg.Price", .kind = T, .size = 50, .width = 65, .right = true, .decimals = 2},
         {.name = "Reject Code", .kind = T, .size = 50, .width = 65},
         {.name = "Trig.Price", .kind = T, .size = 50, .width = 65, .right = true, .decimals = 2},
         {.name = "Validity Date",
          .kind = T,
          .size = 50,
          .width = 65,
          .right = true,
          .decimals = 2},
         {.name = "Settlor ID", .kind = T, .size = 50, .width = 65, .right = true, .decimals = 2},
         {.name = "Order Type", .kind = T, .size = 50, .width = 65},
         {.name = "Lm.UserID", .kind = T, .size = 50, .width = 80},
         {.name = "Price Percent", .kind = T, .size = 50, .width = 75},
         {.name = "Reject Qty", .kind = I, .size = 0, .width = 60, .right = true},
         {.name = "Exch TimeStamp", .kind = T, .size = 50, .width = 73},
         {.name = "Reference ID", .kind = T, .size = 50, .width = 73}});
    return c;
}

frmOrderTrail::frmOrderTrail()
    : books::BookWindow(QStringLiteral("frmOrderTrail"), QStringLiteral("ORDER HISTORY")) {
    setMdiChild(false);
    setCaption(QStringLiteral("OrderTrail"));
    setOpensInsideWorkspace(true);
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("Picture2"));
    auto* labels = new QGridLayout(header_);
    labels->setContentsMargins(6, 4, 6, 4);
    labels->setHorizontalSpacing(6);
    lblOrderIDtxt_ = Pair("lblOrderID", "OrderID", "lblOrderIDtxt", 0, 0).value;
    lblSymboltxt_ = Pair("lblSymbol", "Symbol", "lblSymboltxt", 0, 1).value;
    lblExchgtxt_ = Pair("lblExch", "Exchange", "lblExchgtxt", 0, 2).value;
    lblCashMargintxt_ = Pair("lblCashMargin", "Segment", "lblCashMargintxt", 0, 3).value;
    lblInvestorIDtxt_ = Pair("lblInvestorID", "Invst ID", "lblInvestorIDtxt", 1, 0).value;
    const LabelPair verb = Pair("lblVerb", "Buy/Sell", "lblVerbtxt", 1, 1);
    lblVerb_ = verb.caption;
    Label5_ = verb.colon;
    Label5_->setObjectName(QStringLiteral("Label5"));
    lblVerbtxt_ = verb.value;
    lblSettleNotxt_ = Pair("lblSettlementNo", "Settlement No", "lblSettleNotxt", 1, 2).value;
    lblExRefNotxt_ = Pair("lblExRefNo", "ExRef No", "lblExRefNotxt", 1, 3).value;
    cmdPrint_ = Button(QStringLiteral("cmdprint"), QStringLiteral("&Print"));
    cmdcustomize_ = Button(QStringLiteral("cmdcustomize"), QStringLiteral("Customize &Book"));
    cmdOrdHist_ = Button(QStringLiteral("cmdOrdHist"), QStringLiteral("&Cancel"));
    cmdClose_ = Button(QStringLiteral("cmdClose"), QStringLiteral("Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdcustomize_, cmdOrdHist_, cmdPrint_, cmdClose_}) {
        buttons->addWidget(b);
    }
    labels->addLayout(buttons, 2, 0, 1, 4);
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdHist"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(header_);
    layout->addWidget(grid_, 1);

    WireGrid(*grid_);
    grid_->events.OnMouseUp = [this](int, int, int x, int y) { lastMouse_ = {x, y}; };
    grid_->events.OnDblClick = [this] { DoubleClick(); };
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27 && HistoryQueryEnded()) {
            key = 0;
            cmdClose_Click();
        }
    };
    connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { Print(*grid_); });
    connect(cmdcustomize_, &QPushButton::clicked, this, [this] { Customize(*grid_); });
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        QueryEnded(QStringLiteral("no answer within %1 s").arg(mdlMain::QueryTimeoutSeconds()));
    });
    resize(900, 330);
}

frmOrderTrail::LabelPair frmOrderTrail::Pair(const char* name, const char* caption,
                                             const char* valueName, int row, int col) {
    auto* layout = static_cast<QGridLayout*>(header_->layout());
    auto* c = new QLabel(QString::fromLatin1(caption), header_);
    c->setObjectName(QString::fromLatin1(name));
    auto* colon = new QLabel(QStringLiteral(":"), header_);
    colon->setObjectName(QStringLiteral("Label_") + QString::fromLatin1(name));
    auto* v = new QLabel(header_);
    v->setObjectName(QString::fromLatin1(valueName));
    v->setMinimumWidth(110);
    QFont bold = v->font();
    bold.setBold(true);
    v->setFont(bold);
    auto* box = new QHBoxLayout;
    box->addWidget(c);
    box->addWidget(colon);
    box->addWidget(v, 1);
    layout->addLayout(box, row, col);
    return {c, colon, v};
}

void frmOrderTrail::Load() {
    err::Guard(QStringLiteral("frmOrderTrail.Form_Load"), [&] {
        // Its place low on the screen, scaled with its controls, and whole on any screen.
        Move(3800, 7435);
        forms::ScaleFormToScreen(*this);
        forms::KeepOnScreen(*this);
        // The events and the end of the query come to the hidden client window, once a run.
        const int32_t client = mdlMainGenericCode::ClientHandle();
        for (const QString& topic : modules::RowTopics<frmOrderTrail>()) {
            if (client != 0 && !notification::MainSubscriptions::Subscribed(client, topic)) {
                notification::MainSubscriptions::Subscribe(client, topic);
            }
        }
        cmdOrdHist_->setEnabled(false);
        setCloseButtonEnabled(false);
        cmdClose_->setEnabled(false);
        cmdPrint_->setEnabled(false);
        const QString layout = QStringLiteral("dlrordHis");
        books::BuildGrid(*grid_, Columns(session::Session().Edition));
        if (QFile::exists(layout) && grid_->loadLayout(layout) != grid::LayoutResult::Loaded) {
            books::BuildGrid(*grid_, Columns(session::Session().Edition));
        }
        grid_->table().setKeyField(QStringLiteral("Pelk TimeStamp1"));
        const int hidden = grid_->columnByField(QStringLiteral("Pelk TimeStamp1"));
        if (hidden >= 0) {
            grid_->setColumnVisible(hidden, false);
        }
    });
}

bool frmOrderTrail::HistoryQueryEnded() const {
    return session::Flags().HistoryKeysReady;
}

void frmOrderTrail::ClearRows() {
    ensureLoaded();
    grid_->table().close();
    grid_->table().open();
    grid_->table().refresh();
}

void frmOrderTrail::PrepareForOrder(const QString& symbol, bool spread, const QString& orderRef) {
    ensureLoaded();
    if (!orderRef.isEmpty()) {
        setCaption(QStringLiteral("History of Order: %1 (%2)").arg(orderRef, symbol));
    }
    HistorySymbol = symbol;
    cmdOrdHist_->setVisible(true);
    for (const char* name : {"Symbol1", "Symbol2", "B/S"}) {
        const int c = grid_->columnByField(QString::fromLatin1(name));
        if (c >= 0) {
            grid_->setColumnVisible(c, spread);
        }
    }
    for (QLabel* label : {lblVerbtxt_, Label5_, lblVerb_}) {
        label->setVisible(!spread);
    }
}

void frmOrderTrail::ShowModalWaiting() {
    ensureLoaded();
    cmdOrdHist_->setEnabled(false);
    if (!HistoryQueryEnded()) {
        setCloseButtonEnabled(false);
        cmdClose_->setEnabled(false);
        cmdPrint_->setEnabled(false);
    }
    timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
    prompt::Prompt().showModal(*this);
}

void frmOrderTrail::QueryEnded(const QString& why) {
    timeout_.stop();
    if (!why.isEmpty()) {
        Log(QStringLiteral("frmOrderTrail: the history query ended: %1").arg(why));
    }
    cmdClose_->setEnabled(true);
    cmdPrint_->setEnabled(true);
    session::Flags().HistoryKeysReady = true;
    setCloseButtonEnabled(true);
}

void frmOrderTrail::CallResponse(const notification::HistoryItem& row) {
    err::Guard(QStringLiteral("frmOrderTrail.CallResponse"), [&] {
        const notification::HistoryItem* item = &row;
        using H = rec::HistoryEventRec;
        const auto& r = item->raw;
        const QStringList lines = {
            QStringLiteral("-------UI ORDER History Response Begin---------"),
            QStringLiteral("Exchange%1").arg(r.Int0),
            QStringLiteral("CashMArgin : %1").arg(r.Int4),
            QStringLiteral("OrderType%1").arg(r.OrderType),
            QStringLiteral("Verb: %1").arg(r.Side),
            QStringLiteral("Price%1").arg(r.Price),
            QStringLiteral("TrigerPrice : %1").arg(r.TriggerPrice),
            QStringLiteral("Percentage%1").arg(r.PricePercentage),
            QStringLiteral("Tot.Qty: %1").arg(r.TotalQty),
            QStringLiteral("Pend.Qty%1").arg(r.PendingQty),
            QStringLiteral("ExecutedQty: %1").arg(r.ExecutedQty),
            QStringLiteral("AvgPrice%1").arg(r.AvgPrice),
            QStringLiteral("RejectCode: %1").arg(r.RejectCode),
            QStringLiteral("ReejctQty%1").arg(r.RejectedQty),
            QStringLiteral("SettleNo: %1").arg(r.Int68),
            QStringLiteral("ExchLmTime%1").arg(r.ExchangeTime),
            QStringLiteral("ExchLmDate%1").arg(r.ExchangeDate),
            QStringLiteral("PelkLmDate%1").arg(r.SystemTime),
            QStringLiteral("OrderID: ") + item->text(&H::Text84),
            QStringLiteral("Symbol") + item->text(&H::Symbol1),
            QStringLiteral("InvestorID: ") + item->text(&H::Text96),
            QStringLiteral("ExRefNo: ") + item->text(&H::Text100),
            QStringLiteral("LMUserID") + item->text(&H::LastModifiedBy),
            QStringLiteral("OrderEvent: %1").arg(r.OrderEvent),
            QStringLiteral("------UI ORDER History Response End----------")};
        for (const QString& line : lines) {
            Log(line);
        }
        PopulateResponseData(row);
    });
}

void frmOrderTrail::PopulateResponseData(const notification::HistoryItem& row) {
    err::Guard(QStringLiteral("frmOrderTrail.PopulateResponseData"), [&] {
        const notification::HistoryItem* item = &row;
        ensureLoaded();
        using H = rec::HistoryEventRec;
        const auto& r = item->raw;
        const auto& t = mdlEnum::Tables();
        const int decimals = books::PriceDecimals(HistorySymbol);
        const QString stamp = modStrings::DispDate(r.SystemTime) + QLatin1Char(' ') +
                              books::SysTimeText(item->text(&H::SystemDate));
        const QString orderType = books::NameAt(t.OrderType, r.OrderType);
        const bool market =
            orderType == QLatin1String("MKT") || orderType == QLatin1String("STPMKT");
        books::RowValues values = {
            {QStringLiteral("Order Event"), books::NameAt(t.OrderEvent, r.OrderEvent)},
            {QStringLiteral("Pelk TimeStamp1"), stamp},
            {QStringLiteral("Pelk TimeStamp"), stamp},
            {QStringLiteral("Price"), books::PriceWithDecimals(item->HistPriceText, decimals)},
            {QStringLiteral("Symbol1"), item->text(&H::Symbol1)},
            {QStringLiteral("Symbol2"), item->text(&H::Symbol2)},
            {QStringLiteral("B/S"), books::NameAt(t.BuySell, r.Side)},
            {QStringLiteral("Tot.Qty"), r.TotalQty},
            {QStringLiteral("Pend.Qty"), r.PendingQty},
            {QStringLiteral("Exec.Qty"), r.ExecutedQty},
            {QStringLiteral("Avg.Price"),
             books::PriceWithDecimals(item->HistAvgPriceText, decimals)},
            {QStringLiteral("Reject Code"), QString::number(r.RejectCode)},
            {QStringLiteral("Trig.Price"),
             books::PriceWithDecimals(item->HistTriggerPriceText, decimals)},
            {QStringLiteral("Order Type"), orderType},
            {QStringLiteral("Lm.UserID"), item->text(&H::LastModifiedBy)},
            {QStringLiteral("Price Percent"), QString::number(r.PricePercentage)},
            {QStringLiteral("Reject Qty"), r.RejectedQty},
            {QStringLiteral("Validity Date"), modStrings::DispDate(r.ValidityDate)},
            {QStringLiteral("Settlor ID"), item->text(&H::Settlor)},
            {QStringLiteral("Reference ID"), item->text(&H::ReferenceId)},
            {QStringLiteral("Exch TimeStamp"),
             modStrings::DispDate(r.ExchangeDate) + QLatin1Char(' ') +
                 modStrings::DispTime(QString::number(r.ExchangeTime))},
        };
        if (session::IsEdition(Edition::Ulvan)) {
            values.emplace_back(QStringLiteral("Repln Qty/MFL Qty"),
                                market ? r.MinFillQty : r.ReplenishQty);
        } else {
            values.emplace_back(QStringLiteral("Disclosed Qty"), r.ReplenishQty);
            values.emplace_back(QStringLiteral("Repln Qty"), r.ReplenishQty);
        }
        grid::MemTable& table = grid_->table();
        {
            // Every event is a row of its own, also one with a time stamp already shown.
            const grid::MemTable::UpdateGuard suspended(table);
            table.append();
            for (const auto& [field, value] : values) {
                table.setFieldByName(field, value);
            }
            table.post();
        }
        lastExchange_ = r.Int0;
        lblOrderIDtxt_->setText(item->text(&H::Text84));
        const int32_t productIndex = mdlEnum::GetProductIndexByCode(QString::number(r.Int4));
        lblCashMargintxt_->setText(mdlEnum::GetProductName(productIndex));
        lblExchgtxt_->setText(books::NameAt(t.Exchange, r.Int0));
        lblExRefNotxt_->setText(item->text(&H::Text100));
        lblInvestorIDtxt_->setText(item->text(&H::Text96));
        lblSymboltxt_->setText(item->text(&H::Symbol1));
        lblVerbtxt_->setText(books::NameAt(t.BuySell, r.Side));
        lblSettleNotxt_->setText(QString::number(r.Int68));
    });
}

void frmOrderTrail::DoubleClick() {
    err::GuardSilent(QStringLiteral("frmOrderTrail.DoubleClick"), [&] {
        if (grid_->rowAt(lastMouse_) < 0) {
            return;
        }
        const int column = grid_->columnAt(lastMouse_);
        if (column < 0 || grid_->column(column).caption != QLatin1String("Reject Code")) {
            return;
        }
        const grid::MemTable& t = grid_->table();
        if (t.recordCount() == 0 || t.recNo() < 0) {
            return;
        }
        const int32_t code = static_cast<int32_t>(
            std::lround(vb::Val(t.fieldByName(QStringLiteral("Reject Code")).toString())));
        if (code <= 0 || lastExchange_ == 2 || lastExchange_ == 4) {
            return;
        }
        QString reason = startup::ErrorText(code);
        if (reason.trimmed().isEmpty()) {
            reason = QStringLiteral("New Error Code");
        }
        ShowRejectionReason(reason);
    });
}

void frmOrderTrail::cmdClose_Click() {
    unloadForm(forms::UnloadMode::ControlMenu);
}

void frmOrderTrail::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        return;
    }
    if (!HistoryQueryEnded() && timeout_.isActive()) {
        cancel = true;  // the close box is greyed; nothing closes a waiting history
        return;
    }
    ClearRows();
    Hide();
    cancel = true;
}

void frmOrderTrail::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        if (HistoryQueryEnded()) {
            ClearRows();
            Hide();
        }
    }
}

void frmOrderTrail::QueryWaitEnded(notification::QueryEnding& end) {
    if (end.kind == notification::kOrderHistory) {
        modules::EnableButtons({cmdClose_, cmdPrint_});
        setCloseButtonEnabled(true);
    }
}
