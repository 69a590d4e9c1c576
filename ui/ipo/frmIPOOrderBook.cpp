#include "ipo/frmIPOOrderBook.h"

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "books/FilterFrame.h"
#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/DatePicker.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "funds/BookFilterCodes.h"
#include "funds/FundOrderRecord.h"
#include "funds/ScreenFit.h"
#include "ipo/IpoEntryState.h"
#include "ipo/frmIPOOrderDetail.h"
#include "ipo/frmIPOOrderModify.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/IpoRows.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace rec = pelk::records;
namespace s = ipo::slot;
using books::ColumnDef;
using grid::FieldKind;

namespace {

const QString kForm = QStringLiteral("frmIPOOrderBook");

using notification::IpoRowRoad;
using notification::IpoRows;
}  // namespace

namespace pelkui_ipo {

void RegisterFrmIPOOrderBook() {
    modules::RegisterWindow<frmIPOOrderBook>(kForm)
        .row(notification::rows::UIABCRYRP(), &frmIPOOrderBook::CallResponse)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmIPOOrderBook::QueryWaitEnded, topics::UIQURYEND)
        .row(IpoRows(), &IpoRowRoad::modifyStatusRow, &frmIPOOrderBook::ModifyCallResponse,
             topics::UIRESPCODE)
        .row(IpoRows(), &IpoRowRoad::queryRefused, &frmIPOOrderBook::QueryRefused);
}

}  // namespace pelkui_ipo

namespace {

int32_t DateOf(const QDate& d) {
    return ipo::DateNumber(d.year(), d.month(), d.day());
}

}  // namespace

namespace ipo {

// The catalogue keeps the instrument number blank-padded and the book row may not: both are
// compared trimmed, or no shorter number would ever find its issue.
QString GetIPOIssueKind(const QString& instrNo) {
    for (const auto& issue : *refdata::gIPODisplayList()) {
        if (issue->TeskInstrNo.trimmed() == instrNo.trimmed()) {
            return issue->BookBuildingFlag.trimmed();
        }
    }
    return {};
}

QString GetIssueNameByInstrNo(const QString& instrNo) {
    QString name;
    for (const auto& issue : *refdata::gIPODisplayList()) {
        if (issue->TeskInstrNo.trimmed() == instrNo.trimmed()) {
            name = refdata::FixedText(issue->IssueName, 50);
        }
    }
    return name;
}

bool IpoBookRowValues(const notification::IpoBookItem& row, books::RowValues& values) {
    using B = rec::IPOBookRowRec;
    const auto& r = row.raw;
    if (r.AppStatus < 0 || r.AppStatus > 16) {
        return false;
    }
    QString status = mdlEnum::GetFundOrderStatusName(r.AppStatus);
    if (status == QLatin1String("Application Processed")) {
        status = QStringLiteral("Accepted");
    } else if (status == QLatin1String("R&T Rejected")) {
        status = QStringLiteral("Exchange Rejected");
    }
    const QString uniq = row.text(&B::AppUniq);
    const bool bookBuilt = GetIPOIssueKind(uniq.trimmed()) == QLatin1String("Book Building");
    const bool accepted = status == QLatin1String("Accepted");
    const bool cancellable = accepted || status == QLatin1String("Requested") ||
                             status == QLatin1String("Modification Requested");
    const QString flag = row.text(&B::AppPartPayFlag).trimmed();
    const QString allotted = row.text(&B::AppAllotQty).trimmed();
    values = {
        {QStringLiteral("AppType"), row.text(&B::AppType).trimmed()},
        {QStringLiteral("OrderID"), row.text(&B::AppOrderID).trimmed()},
        // The catalogue pads the name to 50; the grid shows it without the padding.
        {QStringLiteral("Issue Name"), GetIssueNameByInstrNo(uniq).trimmed()},
        {QStringLiteral("BPrice"), r.AppBidPrice},
        {QStringLiteral("BQty"), row.text(&B::AppBidQty)},
        {QStringLiteral("Status"), status},
        {QStringLiteral("BType"), row.text(&B::AppBidType) == QLatin1String("NIB")
                                      ? QStringLiteral("Non-Institutional")
                                      : QStringLiteral("Retail")},
        {QStringLiteral("DT"),
         modStrings::DispDate(r.AppDate) + u' ' + modStrings::DispTime(row.text(&B::AppTime))},
        {QStringLiteral("UNIQ"), uniq},
        {QStringLiteral("ClientID"), row.text(&B::AppClientID)},
        {QStringLiteral("PPayFlag"), flag == QLatin1String("X")   ? QStringLiteral("Not Applicable")
                                     : flag == QLatin1String("Y") ? QStringLiteral("Part Payment")
                                     : flag == QLatin1String("N") ? QStringLiteral("Full Payment")
                                                                  : QString()},
        {QStringLiteral("OrderVal"), row.text(&B::AppOrderVal).trimmed()},
        {QStringLiteral("PPayAmt"), vb::CLng(vb::Val(row.text(&B::AppPartPayAmt).trimmed()))},
        {QStringLiteral("Tax"), row.text(&B::AppTax).trimmed()},
        {QStringLiteral("AlloQty"),
         vb::Val(allotted) == -1 ? QStringLiteral("Allocation in Progress") : allotted},
        {QStringLiteral("Modify"), bookBuilt && accepted ? QStringLiteral("M") : QString()},
        {QStringLiteral("Cancel"), bookBuilt && cancellable ? QStringLiteral("C") : QString()},
        {QStringLiteral("Order Date"), modStrings::DispDate(r.AppOrderDate)},
        {QStringLiteral("RTGS Code"), row.text(&B::AppRtgsCode)},
        {QStringLiteral("PaymentMode"), QString::number(r.AppPaymentMode)},
    };
    return true;
}

}  // namespace ipo

std::vector<ColumnDef> frmIPOOrderBook::Columns() {
    const FieldKind T = FieldKind::Text;
    const FieldKind I = FieldKind::Int32;
    std::vector<ColumnDef> c = {
        {"AppType", T, 20, 90, false, 0, true, true},
        {"OrderID", T, 20, 90, false, 0, true, true},
        {"Issue Name", T, 100, 190, false, 0, true, true},
        {"BPrice", I, 0, 60, true, 0, true, true},
        {"BQty", T, 30, 60, true, 0, true, true},
        {"Status", T, 30, 120, false, 0, true, true},
        {"BType", T, 20, 100, false, 0, true, true},
        {"DT", T, 20, 115, false, 0, true, true},
        {"ClientID", T, 15, 75, false, 0, true, true},
        {"PPayFlag", T, 20, 90, false, 0, true, true},
        {"PPayAmt", I, 0, 80, true, 0, true, true},
        {"RTGS Code", T, 25, 80, false, 0, true, true},
        {"Order Date", T, 25, 75, false, 0, true, true},
        {"OrderVal", T, 30, 80, true, 0, true, true},
        {"AlloQty", T, 25, 120, false, 0, true, true},
        {"Modify", T, 5, 45, false, 0, true, true},
        {"Cancel", T, 5, 45, false, 0, true, true},
    };
    for (const char* hidden : {"UNIQ", "Tax", "PaymentMode"}) {
        c.push_back({hidden, T, 30, 60, false, 0, false, false});
    }
    return c;
}

frmIPOOrderBook::frmIPOOrderBook()
    : funds::OrderBookFrame(kForm, QStringLiteral("IPO ORDER BOOK"),
                            QStringLiteral("IPO Order Book"), QStringLiteral("IPOOrdbk")) {
    setCaption(QStringLiteral("IPO Order Book"));
    books::FilterFrame filters(*this, 8);
    Frame1_ = filters.box();
    cmbMode_ = filters.combo("cmbMode", true);
    cmbClientType_ = filters.combo("cmbClientType", true);
    cmbStatus_ = filters.combo("cmbStatus", true);
    cmbMode_->setMinimumWidth(170);
    cmbStatus_->setMinimumWidth(170);
    for (const char* s :
         {"ALL", "Online Bank ", "Third Party Bank Transfer", "Cheque/DD", "Investment A/C"}) {
        cmbMode_->AddItem(QString::fromLatin1(s));
    }
    dtPickStartDt_ = forms::NewDatePicker(Frame1_, "dtPickStartDt");
    dtPickEndDt_ = forms::NewDatePicker(Frame1_, "dtPickEndDt");
    edtClientID_ = new books::InvestorIdBox(Frame1_, books::InvestorIdBoxOptions{});
    edtClientID_->setObjectName(QStringLiteral("edtClientId"));
    edtClientID_->list().setObjectName(QStringLiteral("lstInvID"));
    edtClientID_->setMinimumWidth(110);
    filters.add("Label1", "Mode", cmbMode_);
    filters.add("Label2", "Client Type", cmbClientType_);
    filters.add("Label3", "From Date", dtPickStartDt_);
    filters.add("Label4", "To Date", dtPickEndDt_);
    filters.add("Label5", "Status", cmbStatus_);
    filters.add("Label6", "Client ID", edtClientID_);
    cmdRefresh_ = Button(QStringLiteral("cmdrefresh"), QStringLiteral("Refresh"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("Export"));
    Command1_ = Button(QStringLiteral("Command1"), QStringLiteral("Customize &Book"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show Filter"));
    filters.buttons({cmdRefresh_, cmdExport_, Command1_, cmdShowFilter_});
    edtClientID_->setFocusTarget(cmdRefresh_);

    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("dxDBGrid1"));
    filters.stackOver(*grid_);

    WireFundGrid(*grid_, true);
    grid_->events.OnClick = [this] { dxDBGrid1_OnClick(); };
    grid_->events.OnDblClick = [this] { dxDBGrid1_OnDblClick(); };
    grid_->events.OnKeyPress = [this](int16_t& key) { KeyPress(key); };

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Customize(*grid_); });
    err::Guard(QStringLiteral("frmIPOOrderBook.InitSubscribes"), [&] {
        if (const int32_t client = mdlMainGenericCode::ClientHandle(); client != 0) {
            notification::MainSubscriptions::SubscribeAll(client,
                                                          modules::RowTopics<frmIPOOrderBook>());
        }
    });
    resize(1180, 420);
    setHideOnClose(false);
}

frmIPOOrderBook::~frmIPOOrderBook() = default;

void frmIPOOrderBook::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting()) {
        return;
    }
    cancel = !SaveLayoutOnClose(*grid_);
}

void frmIPOOrderBook::Load() {
    Move(2000, 2000, -1, 4845);
    cmbStatus_->Clear();
    for (const char* s : {"ALL", "Requested", "Accepted", "Cancel Requested", "Cancelled",
                          "Modification Requested", "Exchange Rejected"}) {
        cmbStatus_->AddItem(QString::fromLatin1(s));
    }
    cmbClientType_->Clear();
    for (const char* s : {"ALL", "Registered", "UnRegistered"}) {
        cmbClientType_->AddItem(QString::fromLatin1(s));
    }
    for (forms::VbComboBox* c : {cmbStatus_, cmbClientType_, cmbMode_}) {
        c->setListIndex(0);
    }
    books::LoadLayout(*grid_, Columns(), LayoutPath(), {});
    const std::pair<const char*, const char*> captions[] = {{"AppType", "Application No"},
                                                            {"OrderID", "Order ID"},
                                                            {"Issue Name", "Issue Name"},
                                                            {"BPrice", "Bid Price"},
                                                            {"BQty", "Bid Qty"},
                                                            {"Status", "Status"},
                                                            {"BType", "Bidder Type"},
                                                            {"DT", "Date/Time"},
                                                            {"ClientID", "Client ID"},
                                                            {"PPayFlag", "Part Pay Flag"},
                                                            {"PPayAmt", "Part Paid Amount"},
                                                            {"RTGS Code", "RTGS Code"},
                                                            {"Order Date", "Order Date"},
                                                            {"OrderVal", "Order Value"},
                                                            {"AlloQty", "Allocated Qty"},
                                                            {"Modify", "Modify"},
                                                            {"Cancel", "Cancel"}};
    for (const auto& [field, caption] : captions) {
        if (const int c = grid_->columnByField(QLatin1String(field)); c >= 0) {
            grid_->setColumnCaption(c, QLatin1String(caption));
        }
    }
    for (const char* field : {"Modify", "Cancel"}) {
        if (const int c = grid_->columnByField(QLatin1String(field)); c >= 0) {
            grid::GridColumn column = grid_->column(c);
            column.alignment = column.headerAlignment = Qt::AlignCenter;
            column.textColour = QColor(0, 0, 255);
            grid_->setColumn(c, column);
        }
    }
    grid::GridAppearance look = grid_->appearance();
    look.background = QColor(216, 245, 254);
    grid_->setAppearance(look);
    grid_->table().setKeyField(QStringLiteral("OrderID"));
    dtPickStartDt_->setDate(QDate::currentDate());
    dtPickEndDt_->setDate(QDate::currentDate());
    if (edtClientID_->isEnabled()) {
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        const QString retained = mdlMain::OrderEntryContext().RetainedAccount.trimmed();
        if ((d.RetainAccountCode == 1 || d.RetainOfficeId == 1) && !retained.isEmpty()) {
            edtClientID_->setText(retained);
            edtClientID_->list().hide();
        }
    }
    funds::ScaleToScreen(*this);
}

void frmIPOOrderBook::Activate() {
    err::Guard(QStringLiteral("frmIPOOrderBook.Form_Activate"), [&] {
        const session::SessionValues& s = session::Session();
        if (s.InvestorLogin) {
            edtClientID_->setText(s.OwnInvestorId);
        }
        edtClientID_->setEnabled(!s.InvestorLogin);
    });
}

void frmIPOOrderBook::QueryRefused() {
    if (!querying()) {
        return;
    }
    // The server said why it gives no book (an investor code it refuses, say): the dealer reads
    // it here, not only in the log, and may refresh again at once.
    notification::ReleaseQueryKind(notification::kFundBooks);
    EndWait();
    const QString why = messagecentre::State().IPOQueryRefusal;
    prompt::MsgBox(QStringLiteral("IPO Order Book: ") +
                       (why.isEmpty() ? QStringLiteral("the server refused the query") : why),
                   prompt::vbInformation);
}

void frmIPOOrderBook::cmdrefresh_Click() {
    ensureLoaded();
    if (querying()) {
        return;
    }
    err::Guard(QStringLiteral("frmIPOOrderBook.cmdrefresh_Click"), [&] {
        if (dtPickStartDt_->date() > dtPickEndDt_->date()) {
            prompt::MsgBox(QStringLiteral("From Date Should be Less than To Date"));
            return;
        }
        const QString client = edtClientID_->text().trimmed();
        if (client == QLatin1String("ALL")) {
            prompt::MsgBox(QStringLiteral("Investor ID cannot be ALL"));
            return;
        }
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        mdlMain::OrderEntryContext().RetainedAccount =
            d.RetainAccountCode == 1 ? client : d.OfficeId.trimmed();
        grid_->table().close();
        grid_->table().open();
        grid_->table().refresh();
        const platform::Bstr code = ipo::Wide(client);
        const platform::Bstr blank(" "), zero("0"), no("N");
        rec::FundQueryRec q{};
        q.QueryKind = 1;
        q.Unused = 1;
        q.Segment = 7;
        q.IpoStatus = funds::BookStatusCode(cmbStatus_->Text());
        q.PaymentMode = funds::BookModeCode(cmbMode_->Text());
        q.ClientType = funds::BookClientTypeCode(cmbClientType_->Text());
        q.StartDate = DateOf(dtPickStartDt_->date());
        q.EndDate = DateOf(dtPickEndDt_->date());
        q.Symbol = q.IssueName = q.SchemeName = q.OrderNo = q.ResumeNo = q.ExchangeRefNo =
            blank.get();
        q.ClientCode = client.isEmpty() ? nullptr : code.get();
        q.ResumeTime = zero.get();
        q.ZeroHoldFlag = no.get();
        // The wait starts before the send: an answer may come back before Send returns.
        notification::AwaitFundBookQuery(notification::FundBookQuery::IpoOrders);
        SendBookQuery(&q, static_cast<int32_t>(sizeof q), hWnd());
    });
}

void frmIPOOrderBook::CallResponse(const notification::IpoBookItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmIPOOrderBook.RandomAddRowsToGridDataSetMFORD"), [&] {
        books::RowValues values;
        if (!ipo::IpoBookRowValues(item, values)) {
            err::Raise(err::kSubscriptOutOfRange,
                       QStringLiteral("Status code out of range: %1").arg(item.raw.AppStatus));
        }
        grid::MemTable& table = grid_->table();
        const grid::MemTable::UpdateGuard suspended(table);
        table.append();
        for (const auto& [field, value] : values) {
            table.setFieldByName(field, value);
        }
        table.post();
    });
    grid_->table().refresh();
}

int32_t frmIPOOrderBook::DetailStatusCode() const {
    return funds::FundOrderStatusCodeOf(cmbStatus_->Text());
}

ipo::AppNumber ipo::SplitCheckAppNumber(const QString& text) {
    const auto capital = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    if (text.isEmpty() || !capital(text[0])) {
        return {QString(), text};
    }
    const int n = text.size() >= 2 && capital(text[1]) ? 2 : 1;
    return {text.left(n), text.mid(n)};
}

void frmIPOOrderBook::GetIPOModifyDatas(const QString& instrNo) {
    err::Guard(QStringLiteral("frmIPOOrderBook.GetIPOModifyDatas"), [&] {
        const auto& list = *refdata::gIPODisplayList();
        for (int32_t i = 1; i <= list.Count(); ++i) {
            const auto issue = list.Item(i);
            // The list keeps the numbers blank-padded, the book's rows trimmed.
            if (issue->TeskInstrNo.trimmed() != instrNo.trimmed()) {
                continue;
            }
            ipo::ModifyContext& m = ipo::Modify();
            m.IPOIssueInstrNo = issue->TeskInstrNo;
            forms::FormRegistry::Get<frmIPOOrderModify>().ShowIssue(static_cast<int16_t>(i));
            m.IPOIssueExchangeSymbol = issue->ExchangeSymbol;
            m.IPOIssueExchangeID = issue->ExchangeID;
            m.IPOIssueExchangeSeries = issue->ExchangeSeries;
            return;
        }
    });
}

void frmIPOOrderBook::PrepareModifyWindow(int row, const QString& caption) {
    auto& w = forms::FormRegistry::Get<frmIPOOrderModify>();
    QLineEdit* appNo = w.controls().Text11;
    if (!appNo->isEnabled()) {
        appNo->setEnabled(true);
        appNo->setText(Field(row, "AppType"));
        appNo->setEnabled(false);
    }
    w.lblRtl = Field(row, "BType") == QLatin1String("Retail");
    w.controls().DetDTChqDate->setDate(QDate::currentDate());
    w.setCaption(caption);
    w.ReturnKeyboardTo(grid_->view());
}

void frmIPOOrderBook::SendDetailQuery(const QString& client, const QString& orderId) {
    notification::AskChequeDetailsFor(notification::ChequeDetailsFor::Ipo);
    const platform::Bstr code = ipo::Wide(client);
    const platform::Bstr order = ipo::Wide(orderId);
    rec::FundQueryRec q{};
    q.QueryKind = 0;
    q.Segment = 7;
    q.IpoStatus = DetailStatusCode();
    q.OrderNo = order.get();
    q.ClientCode = code.get();
    lastSend_ = mdlMainGenericCode::Send(hWnd(), "UIIPOQRYRQ", &q, static_cast<int32_t>(sizeof q));
    if (lastSend_ != 0) {
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  IPO ") + orderId +
                QStringLiteral(" Order Detail query not sent (%1)").arg(lastSend_),
            4);
    }
}

void frmIPOOrderBook::TakePaymentTerms(int row, bool modifying) {
    auto& w = forms::FormRegistry::Get<frmIPOOrderModify>();
    w.OrderVal = Field(row, "OrderVal").trimmed();
    w.Tax = Field(row, "Tax").trimmed();
    ipo::Modify().IPOOrderId = Field(row, "OrderID").trimmed();
    const QString mode = Field(row, "PaymentMode").trimmed();
    w.controls().lblPaymentmode->setText(mode);
    const QString flag = Field(row, "PPayFlag").trimmed();
    if (modifying) {
        const int32_t code = vb::CLng(vb::Val(mode));
        QLabel* caption = w.controls().lblPayCaption;
        if (code == 1) {
            caption->setText(QStringLiteral("Investment A/C"));
        } else if (code == 2) {
            caption->setText(QStringLiteral("Cheque"));
        } else if (code == 3) {
            caption->setText(QStringLiteral("DD"));
        }
    }
    if (flag == QLatin1String("Part Payment")) {
        w.PartPayFlag = true;
        w.PartPayVal = vb::CLng(vb::Val(Field(row, "PPayAmt").trimmed()));
        if (modifying) {
            w.NA.clear();
        }
    } else if (flag == QLatin1String("Full Payment") || !modifying) {
        w.PartPayFlag = false;
        w.PartPayVal = 0;
        if (modifying) {
            w.NA.clear();
        }
    } else {
        // Neither part nor full payment: the earlier part-paid amount stays as it was.
        w.PartPayFlag = false;
        w.NA = QStringLiteral("NA");
    }
}

void frmIPOOrderBook::dxDBGrid1_OnClick() {
    err::Guard(QStringLiteral("frmIPOOrderBook.dxDBGrid1_OnClick"), [&] {
        const int row = grid_->rowAt(pointer_);
        const int column = grid_->columnAt(pointer_);
        if (row < 0 || column < 0) {
            return;
        }
        const QString field = grid_->column(column).fieldName;
        if (field == QLatin1String("Modify")) {
            StartModification(row);
        } else if (field == QLatin1String("Cancel")) {
            auto& w = forms::FormRegistry::Get<frmIPOOrderModify>();
            if (Field(row, "Cancel") == QLatin1String("C")) {
                notification::AskIpoCancel(true);
                GetIPOModifyDatas(Field(row, "UNIQ").trimmed());
                if (grid_->table().recordCount() >= 1) {
                    TakePaymentTerms(row, false);
                    ipo::Modify().IPOClientId = Field(row, "ClientID").trimmed();
                    PrepareModifyWindow(row, frmIPOOrderModify::kCancelCaption);
                    w.Show();
                    SendDetailQuery(ipo::Modify().IPOClientId, Field(row, "OrderID"));
                }
            }
            if (w.isActiveWindow()) {
                w.Hide();
                w.Show();
            }
        }
    });
}

void frmIPOOrderBook::StartModification(int row) {
    if (Field(row, "Modify") != QLatin1String("M")) {
        return;
    }
    const QString instr = Field(row, "UNIQ").trimmed();
    if (instr.isEmpty()) {
        prompt::MsgBox(QStringLiteral("IssueName Empty. Cannot Modify"));
        return;
    }
    // The modify window's subscription carries the check's answer: it loads before the send.
    GetIPOModifyDatas(instr);
    auto& w = forms::FormRegistry::Get<frmIPOOrderModify>();
    w.ensureLoaded();
    notification::AskIpoModify(true);
    TakePaymentTerms(row, true);
    ipo::ModifyContext& m = ipo::Modify();
    m.IPOClientId = Field(row, "ClientID").trimmed();
    funds::FundOrderRecord check;
    check.SetInt(s::ExDestination, ipo::ExchangeCodeOf(m.IPOIssueExchangeID));
    check.SetInt(s::Side, 8);
    check.SetInt(s::PaymentMode, 5);
    check.SetText(s::Series, m.IPOIssueExchangeSeries);
    check.SetText(s::ClientID, m.IPOClientId);
    check.SetText(s::IpoMfUniqueSymbol, instr);
    const ipo::AppNumber number = ipo::SplitCheckAppNumber(Field(row, "AppType").trimmed());
    check.SetText(s::AppNoPrefix, number.prefix);
    check.SetText(s::AppNo, number.number);
    check.SetText(s::Symbol, m.IPOIssueExchangeSymbol.trimmed());
    QString issue = w.controls().issue.lblIssName->text();
    check.SetText(s::IssueName, issue.replace(QStringLiteral("&&"), QStringLiteral("&")));
    const auto wire = check.ToWire();
    lastSend_ = mdlMainGenericCode::Send(hWnd(), "IPOORDENQ", wire->data(), wire->length());
    if (lastSend_ != 0) {
        // Nobody will answer the check: the modification cannot go on.
        notification::AskIpoModify(false);
        messagecentre::RespLogMessages(
            QStringLiteral("   Pelk :  IPO Order Modification check not sent for Pelk Order No ") +
                m.IPOOrderId + QStringLiteral(" (%1)").arg(lastSend_),
            4);
    }
}

void frmIPOOrderBook::ModifyCallResponse(const notification::IpoStatusItem& item) {
    if (item.raw.Int0 != 0) {
        notification::AskIpoModify(false);
        return;
    }
    err::Guard(QStringLiteral("frmIPOOrderBook.ModifyCallResponse"), [&] {
        const int row = grid_->rowAt(pointer_);
        auto& w = forms::FormRegistry::Get<frmIPOOrderModify>();
        if (row >= 0 && grid_->table().recordCount() >= 1) {
            PrepareModifyWindow(row, frmIPOOrderModify::kModifyCaption);
            w.Show();
            SendDetailQuery(edtClientID_->text().trimmed(), Field(row, "OrderID"));
        }
        if (w.isActiveWindow()) {
            w.Hide();
            w.Show();
        }
    });
}

void frmIPOOrderBook::dxDBGrid1_OnDblClick() {
    err::Guard(QStringLiteral("frmIPOOrderBook.dxDBGrid1_OnDblClick"), [&] {
        notification::AskIpoModify(false);
        notification::AskIpoCancel(false);
        const int row = grid_->rowAt(pointer_);
        if (row < 0 || grid_->table().recordCount() < 1) {
            return;
        }
        int16_t position = 0;
        const auto& list = *refdata::gIPODisplayList();
        for (int32_t i = 1; i <= list.Count() && position == 0; ++i) {
            if (list.Item(i)->TeskInstrNo.trimmed() == Field(row, "UNIQ").trimmed()) {
                position = static_cast<int16_t>(i);
            }
        }
        auto& detail = forms::FormRegistry::Get<frmIPOOrderDetail>();
        detail.PrepareFor(position, Field(row, "Issue Name").trimmed(), Field(row, "OrderID"),
                          Field(row, "BType"), Field(row, "AppType"), Field(row, "PaymentMode"));
        detail.ReturnKeyboardTo(grid_->view());
        detail.Show();
        // The detail takes the keyboard at once, and again once the double-click is done with
        // the book, so its Escape closes it rather than reaching the book.
        detail.TakeKeyboard();
        QTimer::singleShot(0, detail.widget(), [&detail] { detail.TakeKeyboard(); });
        SendDetailQuery(edtClientID_->text().trimmed(), Field(row, "OrderID"));
    });
}

void frmIPOOrderBook::cmdExport_Click() {
    ensureLoaded();
    if (grid_->table().recordCount() <= 0) {
        prompt::MsgBox(QStringLiteral("No Records available to Export"));
        return;
    }
    err::Guard(QStringLiteral("frmIPOOrderBook.cmdExport_Click"), [&] { Export(*grid_); });
}

void frmIPOOrderBook::QueryWaitEnded(notification::QueryEnding& end) {
    if (end.kind == notification::kIpoOrderBook) {
        modules::GiveBackButtons(*this, *cmdRefresh_);
        if (!end.refreshAll) {
            cmdRefresh_->setFocus(Qt::OtherFocusReason);
        }
    } else if (end.kind == notification::kFundBooks &&
               end.fundBook == notification::FundBookQuery::IpoOrders && Visible()) {
        modules::GiveBackButtons(*this, *cmdRefresh_);
    }
}
