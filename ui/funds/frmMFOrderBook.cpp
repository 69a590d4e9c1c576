#include "funds/frmMFOrderBook.h"

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

#include "books/FilterFrame.h"
#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/DatePicker.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/forms/WindowCalls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "funds/BookFilterCodes.h"
#include "funds/FundOrderRecord.h"
#include "funds/FundOrderState.h"
#include "funds/ScreenFit.h"
#include "funds/frmMFOrdModify.h"
#include "funds/frmMFOrderDetail.h"
#include "funds/frmMFOrderTrail.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/registry.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace rec = pelk::records;
using books::ColumnDef;
using grid::FieldKind;

namespace {

const QString kForm = QStringLiteral("frmMFOrderBook");

}  // namespace

namespace pelkui_funds {

void RegisterFrmMFOrderBook() {
    modules::RegisterWindow<frmMFOrderBook>(kForm)
        .row(notification::rows::UIPOQRYRP(), &frmMFOrderBook::CallResponse)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmMFOrderBook::QueryWaitEnded, topics::UIQURYEND);
}

}  // namespace pelkui_funds

namespace {

using funds::DateNumber;
using funds::Wide;

bool Actionable(const QString& status, const QString& exchange) {
    return status == QLatin1String("Requested") ||
           (status == QLatin1String("Exchange Accepted") && exchange != QLatin1String("RTA"));
}

}  // namespace

namespace funds {

int32_t OrderBookExchangeCode(const QString& choice) {
    return choice == QLatin1String("NSE") ? 0 : choice == QLatin1String("BSE") ? 1 : 5;
}

int32_t OrderBookDeliveryCode(const QString& choice) {
    return choice == QLatin1String("Physical") ? 0 : choice == QLatin1String("Demat") ? 1 : 2;
}

books::RowValues FundOrderRowValues(const notification::FundOrderItem& row) {
    using F = rec::FundOrderRowRec;
    const auto& r = row.raw;
    const QString exchange = row.text(&F::Exch).trimmed();
    QString status = mdlEnum::GetFundOrderStatusName(r.OrderStatus);
    if (exchange == QLatin1String("NSE") && status == QLatin1String("R&T Rejected")) {
        status = QStringLiteral("Exchange Rejected");
    }
    const bool actionable = (status.trimmed() == QLatin1String("Requested") ||
                             status.trimmed() == QLatin1String("Exchange Accepted")) &&
                            exchange != QLatin1String("RTA");
    const QString app = row.text(&F::AppType);
    const QString div = row.text(&F::DivOpt).toUpper();
    const QString delivery = row.text(&F::DeliveryMode);
    const QString mode = r.OrderMode == 0   ? QStringLiteral("OnLine")
                         : r.OrderMode == 1 ? QStringLiteral("OffLine")
                         : r.OrderMode == 2 ? QStringLiteral("ALL")
                                            : QString();
    return {
        {QStringLiteral("AppType"), app.trimmed() == QLatin1String("0") ? QString() : app},
        {QStringLiteral("OrderID"), row.text(&F::OrderID)},
        {QStringLiteral("TransType"), mdlEnum::GetFundTransactionTypeName(r.TransType)},
        {QStringLiteral("SName"), row.text(&F::SName)},
        {QStringLiteral("Exch"), exchange},
        {QStringLiteral("DivOpt"), div == QLatin1String("Y")   ? QStringLiteral("Yes")
                                   : div == QLatin1String("N") ? QStringLiteral("No")
                                   : div == QLatin1String("Z") ? QStringLiteral("NA")
                                                               : QString()},
        {QStringLiteral("ClientID"), row.text(&F::ClientID)},
        {QStringLiteral("Status"), status},
        {QStringLiteral("Modify"), actionable ? QStringLiteral("M") : QString()},
        {QStringLiteral("Cancel"), actionable ? QStringLiteral("C") : QString()},
        {QStringLiteral("DT"), modStrings::DispDate(r.OrderDt) + QLatin1Char(' ') +
                                   modStrings::DispTime(row.text(&F::OrderTime))},
        {QStringLiteral("Uniq"), row.text(&F::Uniq)},
        {QStringLiteral("Payment Mode"), QString::number(r.PaymentMode)},
        {QStringLiteral("Mode"), mode},
        {QStringLiteral("SenderUser"), row.text(&F::SenderUser)},
        {QStringLiteral("Reject Reason"), row.text(&F::RejectReason)},
        {QStringLiteral("FAcc"), row.text(&F::FAcc)},
        {QStringLiteral("SSName"), row.text(&F::SSName)},
        {QStringLiteral("Amt"), row.text(&F::Amt)},
        {QStringLiteral("Unit"), row.text(&F::Unit)},
        {QStringLiteral("Delivery Mode"), delivery == QLatin1String("D") ? QStringLiteral("Demat")
                                          : delivery == QLatin1String("P")
                                              ? QStringLiteral("Physical")
                                              : QString()},
        {QStringLiteral("Order Date"), modStrings::DispDate(r.OrderDate)},
        {QStringLiteral("ExchRefNo."), row.text(&F::ExchRefNo)},
    };
}

}  // namespace funds

std::vector<ColumnDef> frmMFOrderBook::Columns() {
    const FieldKind T = FieldKind::Text;
    // Widths in the grid's pixels (the design's units times about two).
    std::vector<ColumnDef> c = {
        {"AppType", T, 30, 90, false, 0, true, true},
        {"OrderID", T, 30, 90, false, 0, true, true},
        {"ClientID", T, 20, 75, false, 0, true, true},
        {"Exch", T, 10, 50, false, 0, true, true},
        {"TransType", T, 30, 100, false, 0, true, true},
        {"SName", T, 120, 200, false, 0, true, true},
        {"Status", T, 30, 110, false, 0, true, true},
        {"Delivery Mode", T, 10, 70, false, 0, true, true},
        {"DT", T, 30, 115, false, 0, true, true},
        {"ExchRefNo.", T, 30, 80, false, 0, true, true},
        {"Order Date", T, 12, 75, false, 0, true, true},
        {"Modify", T, 2, 40, false, 0, true, true},
        {"Cancel", T, 2, 40, false, 0, true, true},
    };
    for (const char* hidden : {"Uniq", "Payment Mode", "Mode", "SenderUser", "Reject Reason",
                               "FAcc", "DivOpt", "SSName", "Amt", "Unit"}) {
        c.push_back({hidden, T, 120, 60, false, 0, false, false});
    }
    return c;
}

frmMFOrderBook::frmMFOrderBook()
    : funds::OrderBookFrame(kForm, QStringLiteral("MF ORDER BOOK"), QStringLiteral("MF Order Book"),
                            QStringLiteral("MFOrdbk")) {
    setCaption(QStringLiteral("MF Order Book"));
    books::FilterFrame filters(*this, 5);
    Frame1_ = filters.box();
    cmbExchange_ = filters.combo("cmbExchange", false);
    cmbDelMode_ = filters.combo("cmbDelMode", false);
    cmbMode_ = filters.combo("cmbMode", false);
    cmbClientType_ = filters.combo("cmbClientType", false);
    cmbStatus_ = filters.combo("cmbStatus", false);
    // The longest payment modes and statuses show whole in the open list; closed, the two lists
    // keep to a few characters more than "ALL" so that the filter row fits an 800-pixel screen.
    for (forms::VbComboBox* c : {cmbMode_, cmbStatus_}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(7);
    }
    dtPickStartDt_ = forms::NewDatePicker(Frame1_, "dtPickStartDt");
    dtPickEndDt_ = forms::NewDatePicker(Frame1_, "dtPickEndDt");
    books::InvestorIdBoxOptions options;
    options.kind = books::InvestorIdBoxOptions::Kind::FullList;
    edtClientID_ = new books::InvestorIdBox(Frame1_, options);
    edtClientID_->setObjectName(QStringLiteral("edtClientID"));
    edtClientID_->setMinimumWidth(100);
    filters.add("Label1", " Exchange", cmbExchange_);
    filters.add("Label2", "Delivery Mode", cmbDelMode_);
    filters.add("Label3", "Mode", cmbMode_);
    filters.add("Label4", "Client Type", cmbClientType_);
    filters.add("Label5", "Status", cmbStatus_);
    filters.add("Label6", "From Date", dtPickStartDt_);
    filters.add("Label7", "To Date", dtPickEndDt_);
    filters.add("Label8", "Client ID", edtClientID_);
    cmdRefresh_ = Button(QStringLiteral("cmdrefresh"), QStringLiteral("Refresh"));
    cmdHistory_ = Button(QStringLiteral("cmdHistory"), QStringLiteral("Order History"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show Filter"));
    Command1_ = Button(QStringLiteral("Command1"), QStringLiteral("Customize &Book"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("Export"));
    filters.buttons({cmdRefresh_, cmdHistory_, cmdShowFilter_, Command1_, cmdExport_});
    edtClientID_->setFocusTarget(cmdRefresh_);

    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    filters.stackOver(*grid_);

    WireFundGrid(*grid_, true);
    grid_->events.OnClick = [this] { grdThis_OnClick(); };
    grid_->events.OnDblClick = [this] { grdThis_OnDblClick(); };

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdHistory_, &QPushButton::clicked, this, [this] { cmdHistory_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Customize(*grid_); });
    if (session::Session().InvestorLogin) {
        edtClientID_->setText(session::Session().OwnInvestorId);
        edtClientID_->setEnabled(false);
    }
    err::Guard(QStringLiteral("frmMFOrderBook.InitSubscribes"),
               [] { funds::SubscribeOnClient(modules::RowTopics<frmMFOrderBook>()); });
    resize(1000, 420);
}

frmMFOrderBook::~frmMFOrderBook() = default;

void frmMFOrderBook::Load() {
    Move(2000, 2000, -1, 4845);
    cmbStatus_->Clear();
    for (const char* s : {"ALL", "Requested", "Application Processed", "Rejected", "Bank Requested",
                          "Cancelled", "R&T Rejected", "Sent to Registrar", "Exchange Requested",
                          "Exchange Accepted", "Exchange Rejected", "Exchange Cancelled"}) {
        cmbStatus_->AddItem(QString::fromLatin1(s));
    }
    cmbClientType_->Clear();
    for (const char* s : {"ALL", "Registered", "UnRegistered"}) {
        cmbClientType_->AddItem(QString::fromLatin1(s));
    }
    cmbMode_->Clear();
    for (const char* s :
         {"ALL", "Online Bank", "Third Party Bank Transfer", "Cheque/DD", "Investment A/C"}) {
        cmbMode_->AddItem(QString::fromLatin1(s));
    }
    for (forms::VbComboBox* c : {cmbStatus_, cmbClientType_, cmbMode_}) {
        c->setListIndex(0);
    }
    books::LoadLayout(*grid_, Columns(), LayoutPath(), {});
    // The column table names the fields; the dealer reads these captions.
    funds::SetCaptions(*grid_, {{"AppType", "Application No"},
                                {"OrderID", "Order ID"},
                                {"ClientID", "Client ID"},
                                {"Exch", "Exchange"},
                                {"TransType", "Transaction Type"},
                                {"SName", "Scheme Name"},
                                {"DT", "Date/Time"}});
    for (const char* field : {"Modify", "Cancel"}) {
        if (const int c = grid_->columnByField(QLatin1String(field)); c >= 0) {
            grid::GridColumn column = grid_->column(c);
            column.alignment = column.headerAlignment = Qt::AlignCenter;
            grid_->setColumn(c, column);
        }
    }
    grid_->table().setKeyField(QStringLiteral("OrderID"));
    if (edtClientID_->isEnabled()) {
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        const QString retained = mdlMain::OrderEntryContext().RetainedAccount.trimmed();
        const bool retain = d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
        edtClientID_->setText(retain && !retained.isEmpty() ? retained : QStringLiteral("ALL"));
        if (!retain || !retained.isEmpty()) {
            edtClientID_->list().hide();
        }
    }
    cmbDelMode_->Clear();
    for (const char* s : {"ALL", "Demat", "Physical"}) {
        cmbDelMode_->AddItem(QString::fromLatin1(s));
    }
    cmbExchange_->Clear();
    cmbExchange_->AddItem(QStringLiteral("ALL"));
    const vb::Array<QString>& exchanges = mdlLineReader::MFExchangeList();
    for (int i = exchanges.LBound() + 1; i <= exchanges.UBound(); ++i) {
        cmbExchange_->AddItem(exchanges(i));
    }
    cmbDelMode_->setListIndex(0);
    cmbExchange_->setListIndex(0);
    dtPickStartDt_->setDate(QDate::currentDate());
    dtPickEndDt_->setDate(QDate::currentDate());
    funds::ScaleToScreen(*this);
    // Scaled to a narrow screen the fonts shrink less than the widths: the window keeps the width
    // its filter row needs, so that no list runs into the next.
    setMinimumWidth(layout()->minimumSize().width());
}

void frmMFOrderBook::Activate() {
    err::Guard(QStringLiteral("frmMFOrderBook.Form_Activate"),
               [&] { funds::ApplyInvestorMode(*edtClientID_); });
}

void frmMFOrderBook::cmdrefresh_Click() {
    ensureLoaded();
    if (querying()) {
        return;
    }
    err::Guard(QStringLiteral("frmMFOrderBook.cmdrefresh_Click"), [&] {
        if (dtPickStartDt_->date() > dtPickEndDt_->date()) {
            prompt::MsgBox(QStringLiteral("From Date Should be Less than To Date"));
            return;
        }
        if (edtClientID_->text().isEmpty()) {
            funds::NoInvestorMessage();
            return;
        }
        QString client = edtClientID_->text().trimmed();
        if (client != QLatin1String("ALL")) {
            funds::RetainClient(client);
        }
        funds::EmptyGrid(*grid_);
        if (client.isEmpty()) {
            client = QStringLiteral("ALL");
            edtClientID_->setText(client);
        }
        const platform::Bstr code = Wide(client);
        const platform::Bstr blank = Wide(QStringLiteral(" "));
        const platform::Bstr zero = Wide(QStringLiteral("0"));
        const platform::Bstr no = Wide(QStringLiteral("N"));
        rec::FundQueryRec q{};
        q.QueryKind = 1;
        q.Unused = 1;
        q.Segment = 9;
        q.IpoStatus = funds::BookStatusCode(cmbStatus_->Text());
        q.PaymentMode = funds::BookModeCode(cmbMode_->Text());
        q.ClientType = funds::BookClientTypeCode(cmbClientType_->Text());
        q.StartDate = DateNumber(dtPickStartDt_->date());
        q.EndDate = DateNumber(dtPickEndDt_->date());
        q.ResumeDate = 0;
        q.Exchange = funds::OrderBookExchangeCode(cmbExchange_->Text());
        q.DeliveryMode = funds::OrderBookDeliveryCode(cmbDelMode_->Text());
        q.Symbol = q.IssueName = q.SchemeName = q.OrderNo = q.ResumeNo = q.ExchangeRefNo =
            blank.get();
        q.ClientCode = code.get();
        q.ResumeTime = zero.get();
        q.ZeroHoldFlag = no.get();
        // The wait starts before the send: an answer may come back before Send returns.
        notification::AwaitFundBookQuery(notification::FundBookQuery::FundOrders);
        SendBookQuery(&q, static_cast<int32_t>(sizeof q), mdlMainGenericCode::ClientHandle());
    });
}

void frmMFOrderBook::CallResponse(const notification::FundOrderItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFOrderBook.RandomAddRowsToGridDataSetMFORD"),
               [&] { funds::AppendRow(*grid_, funds::FundOrderRowValues(item)); });
}

QString frmMFOrderBook::FocusedExchange() const {
    const int row = grid_->focusedRow();
    return row < 0 ? QString() : Field(row, "Exch");
}

void frmMFOrderBook::grdThis_OnClick() {
    err::Guard(QStringLiteral("frmMFOrderBook.grdThis_OnClick"), [&] {
        const int row = grid_->focusedRow();
        if (row < 0) {
            return;
        }
        if (!Actionable(Field(row, "Status").trimmed(), Field(row, "Exch"))) {
            return;
        }
        const int hitRow = grid_->rowAt(pointer_);
        const int column = grid_->columnAt(pointer_);
        if (hitRow < 0 || column < 0) {
            return;
        }
        const QString value = Field(row, grid_->column(column).fieldName.toLatin1().constData());
        if (value == QLatin1String("C")) {
            Cancel(row);
        } else if (value == QLatin1String("M")) {
            Modify(row);
        }
    });
}

void frmMFOrderBook::Cancel(int row) {
    funds::FundOrderRecord r;  // fresh for every cancel: nothing of an earlier order goes along
    namespace s = funds::slot;
    r.SetInt(s::Exchange,
             mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(Field(row, "Exch"))).toInt());
    r.SetInt(s::Side, 16);
    r.SetText(s::ClientID, Field(row, "ClientID"));
    const QString orderId = Field(row, "OrderID");
    r.SetText(s::Description1, orderId);
    r.SetText(s::Units, funds::UnitsText(Field(row, "Unit")));
    r.SetText(s::Amount, Field(row, "Amt"));
    if (prompt::MsgBox(QStringLiteral("Are u sure to Cancel this Order?"),
                       prompt::vbOKCancel | prompt::vbQuestion) != prompt::vbOK) {
        return;
    }
    const auto wire = r.ToWire();
    lastSend_ = mdlMainGenericCode::Send(hWnd(), "IPMFORMQ", wire->data(), wire->length());
    const QString order = QStringLiteral("   Pelk :  MF ") + orderId;
    if (lastSend_ != 0) {
        messagecentre::RespLogMessages(
            order + QStringLiteral(" Order Cancel Request Not Sent - the fund order service is "
                                   "not available (%1)")
                        .arg(lastSend_),
            4);
        return;
    }
    messagecentre::RespLogMessages(order + QStringLiteral(" Order Cancel Request Sent for ") +
                                       Field(row, "SName") + QLatin1Char(' ') +
                                       Field(row, "TransType") + QStringLiteral(" for Client ID ") +
                                       Field(row, "ClientID"),
                                   4);
}

void frmMFOrderBook::Modify(int row) {
    auto& dialog = forms::FormRegistry::Get<frmMFOrdModify>();
    dialog.selectedExchange = [this] { return FocusedExchange(); };
    frmMFOrdModify::OrderRow o;
    o.SenderUser = Field(row, "SenderUser");
    o.PaymentMode = Field(row, "Payment Mode");
    o.SName = Field(row, "SName");
    o.TransType = Field(row, "TransType");
    o.OrderID = Field(row, "OrderID");
    o.Amt = Field(row, "Amt");
    o.Unit = Field(row, "Unit");
    o.ClientId = Field(row, "ClientID");
    o.Status = Field(row, "Status");
    dialog.Fill(o);
    if (o.TransType == QLatin1String("Redeem")) {
        dialog.cmbUNRedemUnits_Click();
    }
    dialog.Show();
    if (forms::FormRegistry::ActiveFormName() == dialog.name()) {
        dialog.Hide();
        dialog.Show();
    }
}

void frmMFOrderBook::grdThis_OnDblClick() {
    err::Guard(QStringLiteral("frmMFOrderBook.grdThis_OnDblClick"), [&] {
        if (querying() || grid_->rowAt(pointer_) < 0 || grid_->table().recordCount() < 1) {
            return;
        }
        const int row = grid_->focusedRow();
        if (row >= 0) {
            Detail(row);
        }
    });
}

void frmMFOrderBook::Detail(int row) {
    frmMFOrderDetail& detail = modules::LoadedWindow<frmMFOrderDetail>();
    const platform::Bstr order = Wide(Field(row, "OrderID"));
    const platform::Bstr client = Wide(edtClientID_->text().trimmed());
    rec::FundQueryRec q{};
    q.QueryKind = 0;
    q.Segment = 9;
    q.OrderNo = order.get();
    q.ClientCode = client.get();
    notification::AskChequeDetailsFor(
        notification::ChequeDetailsFor::Fund);  // the cheque part goes to the fund detail
    detail.PrepareForOrder(Field(row, "SName"), Field(row, "FAcc"), Field(row, "SenderUser"),
                           Field(row, "TransType"), Field(row, "DivOpt"), Field(row, "SSName"));
    detail.Show();
    lastSend_ = mdlMainGenericCode::Send(hWnd(), "UIIPOQRYRQ", &q, static_cast<int32_t>(sizeof q));
    if (lastSend_ != 0) {
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  MF ") + Field(row, "OrderID") +
                QStringLiteral(" Order Detail query not sent (%1)").arg(lastSend_),
            4);
    }
}

void frmMFOrderBook::cmdHistory_Click() {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFOrderBook.cmdHistory_Click"), [&] {
        if (grid_->table().recordCount() <= 0) {
            prompt::MsgBox(QStringLiteral("No Records available"));
            return;
        }
        const int row = std::max(grid_->focusedRow(), 0);
        frmMFOrderTrail& history = modules::LoadedWindow<frmMFOrderTrail>();
        const platform::Bstr order = Wide(Field(row, "OrderID"));
        rec::FundQueryRec q{};
        q.QueryKind = 18;
        q.Segment = 9;
        q.OrderNo = order.get();
        history.setCaption(QStringLiteral("MF Order History"));
        history.PrepareForOrder(Field(row, "SName"), Field(row, "OrderID"),
                                Field(row, "TransType"));
        lastSend_ = mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "UIIPOQRYRQ", &q,
                                             static_cast<int32_t>(sizeof q));
        if (lastSend_ != 0) {
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  MF ") + Field(row, "OrderID") +
                    QStringLiteral(" Order History query not sent (%1)").arg(lastSend_),
                4);
            return;
        }
        history.ShowModalWaiting();
    });
}

void frmMFOrderBook::cmdExport_Click() {
    ensureLoaded();
    ExportRows(*grid_);
}

void frmMFOrderBook::QueryWaitEnded(notification::QueryEnding& end) {
    const bool ends = (end.kind == notification::kFundOrderBook && !end.refreshAll) ||
                      (end.kind == notification::kFundBooks &&
                       end.fundBook == notification::FundBookQuery::FundOrders);
    if (ends && Visible()) {
        modules::GiveBackButtons(*this, *cmdRefresh_);
    }
}
