#include "funds/frmMFSysOrderBook.h"

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/DatePicker.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "funds/ScreenFit.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace rec = pelk::records;
using books::ColumnDef;
using funds::Number;
using funds::Wide;
using grid::FieldKind;

namespace {

const QString kForm = QStringLiteral("frmMFSysOrderBook");

// Plans that still come after a close go into the window's next load.
}  // namespace

namespace pelkui_funds {

void RegisterFrmMFSysOrderBook() {
    modules::RegisterWindow<frmMFSysOrderBook>(kForm)
        .row(notification::rows::UIMFSYSORBRES(), &frmMFSysOrderBook::CallResponse,
             modules::Reach::Create)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmMFSysOrderBook::QueryWaitEnded, topics::UIQURYEND);
}

}  // namespace pelkui_funds

namespace {

QString FrequencyName(const QString& code) {
    const QString c = code.trimmed();
    if (c == QLatin1String("M")) {
        return QStringLiteral("Monthly");
    }
    if (c == QLatin1String("F")) {
        return QStringLiteral("Fortnightly");
    }
    if (c == QLatin1String("W")) {
        return QStringLiteral("Weekly");
    }
    if (c == QLatin1String("Q")) {
        return QStringLiteral("Quarterly");
    }
    return c == QLatin1String("A") ? QStringLiteral("Yearly") : QString();
}

}  // namespace

namespace funds {

int32_t SysTxnTypeCode(const QString& choice) {
    return choice == QLatin1String("SIP")   ? 13
           : choice == QLatin1String("STP") ? 16
           : choice == QLatin1String("SWP") ? 17
                                            : 3;
}

int32_t SysStatusCode(const QString& choice) {
    return choice == QLatin1String("Active")      ? 1
           : choice == QLatin1String("Cancelled") ? 3
           : choice == QLatin1String("Completed") ? 11
                                                  : 16;
}

books::RowValues SysOrderRowValues(const notification::SystematicItem& row,
                                   const QString& clientBox) {
    using S = rec::SystematicOrderRowRec;
    const auto& r = row.raw;
    const QString client = clientBox.trimmed();
    books::RowValues v = {
        {QStringLiteral("TxnNo"), row.text(&S::TxnNo)},
        {QStringLiteral("SName"), row.text(&S::SName)},
        {QStringLiteral("SDay"), row.text(&S::SDay)},
        {QStringLiteral("Units"), row.text(&S::Units)},
        {QStringLiteral("Bal"), row.text(&S::Bal)},
        {QStringLiteral("Amt"), row.text(&S::Amt)},
        {QStringLiteral("RegDt"), modStrings::DispDate(r.RegDt)},
        {QStringLiteral("StDt"), modStrings::DispDate(r.StDt)},
        {QStringLiteral("EDt"), modStrings::DispDate(r.EDt)},
        {QStringLiteral("LTxnDt"), modStrings::DispDate(r.LTxnDt)},
        {QStringLiteral("NTxnDt"), modStrings::DispDate(r.NTxnDt)},
        {QStringLiteral("Period"), QString::number(r.Period)},
        {QStringLiteral("BalTxn"), QString::number(r.BalTxn)},
        {QStringLiteral("CID"), client == QLatin1String("ALL") ? QStringLiteral(" ") : client},
        {QStringLiteral("Freq"), FrequencyName(row.text(&S::Freq))},
    };
    switch (r.SysStatus) {
        case 0:
            v.emplace_back(QStringLiteral("Status"), QStringLiteral("Active"));
            v.emplace_back(QStringLiteral("Action"), QStringLiteral("C"));
            break;
        case 1:
            v.emplace_back(QStringLiteral("Status"), QStringLiteral("Cancelled"));
            break;
        case 2:
            v.emplace_back(QStringLiteral("Status"), QStringLiteral("Completed"));
            break;
        default:
            break;
    }
    return v;
}

}  // namespace funds

std::vector<ColumnDef> frmMFSysOrderBook::Columns() {
    const FieldKind T = FieldKind::Text;
    return {
        {.name = "TxnNo", .kind = T, .size = 25, .width = 90},
        {.name = "SName", .kind = T, .size = 100, .width = 210},
        {.name = "RegDt", .kind = T, .size = 15, .width = 75},
        {.name = "Amt", .kind = T, .size = 30, .width = 75, .right = true},
        {.name = "Units", .kind = T, .size = 10, .width = 50, .right = true},
        {.name = "StDt", .kind = T, .size = 15, .width = 75},
        {.name = "EDt", .kind = T, .size = 15, .width = 75},
        {.name = "SDay", .kind = T, .size = 25, .width = 110},
        {.name = "Period", .kind = T, .size = 5, .width = 45, .right = true},
        {.name = "LTxnDt", .kind = T, .size = 15, .width = 85},
        {.name = "NTxnDt", .kind = T, .size = 15, .width = 85},
        {.name = "BalTxn", .kind = T, .size = 5, .width = 80, .right = true},
        {.name = "Freq", .kind = T, .size = 15, .width = 75},
        {.name = "Bal", .kind = T, .size = 10, .width = 85, .right = true},
        {.name = "Status", .kind = T, .size = 20, .width = 70},
        {.name = "Action", .kind = T, .size = 5, .width = 45},
        {.name = "CID", .kind = T, .size = 15, .width = 60, .visible = false, .customising = false},
    };
}

frmMFSysOrderBook::frmMFSysOrderBook()
    : funds::FundBookFrame(kForm, QStringLiteral("SYSTEMATIC ORDER BOOK"),
                           QStringLiteral("Systematic Order Book"), QStringLiteral("MFSysOrdbk")) {
    setCaption(QStringLiteral("Systematic Transactions"));
    setHideOnClose(false);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* top = new QGridLayout(frame);
    top->setContentsMargins(6, 4, 6, 4);
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(2);
    const auto labelled = [&](const char* caption, QWidget* control, int col) {
        top->addWidget(new QLabel(QString::fromLatin1(caption), frame), 0, col);
        top->addWidget(control, 1, col);
    };
    edtClientID_ = new books::InvestorIdBox(frame, {});
    edtClientID_->setObjectName(QStringLiteral("edtClientID"));
    edtClientID_->list().setObjectName(QStringLiteral("lstInvID"));
    edtClientID_->setMinimumWidth(100);
    cmbStatus_ = new forms::VbComboBox(frame);
    cmbStatus_->setObjectName(QStringLiteral("cmbStatus"));
    cmbTxnType_ = new forms::VbComboBox(frame);
    cmbTxnType_->setObjectName(QStringLiteral("cmbTxnType"));
    dtPickStartDt_ = forms::NewDatePicker(frame, "dtPickStartDt");
    dtPickEndDt_ = forms::NewDatePicker(frame, "dtPickEndDt");
    labelled("Client ID", edtClientID_, 0);
    labelled("Status", cmbStatus_, 1);
    labelled("Txn Type", cmbTxnType_, 2);
    labelled("From Date", dtPickStartDt_, 3);
    labelled("To Date", dtPickEndDt_, 4);
    cmdRefresh_ = Button(QStringLiteral("cmdrefresh"), QStringLiteral("Refresh"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("Export"));
    Command1_ = Button(QStringLiteral("Command1"), QStringLiteral("Customize &Book"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show Filter"));
    int col = 5;
    for (QPushButton* b : {cmdRefresh_, cmdExport_, Command1_, cmdShowFilter_}) {
        top->addWidget(b, 1, col++);
    }
    top->setColumnStretch(col, 1);
    edtClientID_->setFocusTarget(cmdRefresh_);

    grid_ = NewGridUnder(*frame, QStringLiteral("grdThis"));
    WireFundGrid(*grid_, false);
    grid_->events.OnClick = [this] { grdThis_OnClick(); };
    grid_->events.OnKeyPress = [this](int16_t& key) { EscCloses(key); };

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Customize(*grid_); });

    err::Guard(QStringLiteral("frmMFSysOrderBook.Form_Initialize"), [&] {
        if (session::Session().InvestorLogin) {
            edtClientID_->setText(session::Session().OwnInvestorId);
            edtClientID_->setEnabled(false);
        }
        funds::SubscribeOnClient(modules::RowTopics<frmMFSysOrderBook>());
    });
    resize(1250, 400);
}

void frmMFSysOrderBook::FillFilterCombos() {
    cmbStatus_->Clear();
    for (const char* s : {"All", "Active", "Cancelled", "Completed"}) {
        cmbStatus_->AddItem(QString::fromLatin1(s));
    }
    cmbTxnType_->Clear();
    for (const char* s : {"SIP", "STP", "SWP"}) {
        cmbTxnType_->AddItem(QString::fromLatin1(s));
    }
    cmbStatus_->setListIndex(0);
    cmbTxnType_->setListIndex(0);
}

void frmMFSysOrderBook::Load() {
    Move(3000, 3000);
    FillFilterCombos();
    books::LoadLayout(*grid_, Columns(), LayoutPath(), {});
    funds::SetCaptions(*grid_, {{"TxnNo", "Syst Txn No"},
                                {"SName", "Scheme Name"},
                                {"RegDt", "Reg Date"},
                                {"Amt", "Amount"},
                                {"StDt", "Start Date"},
                                {"EDt", "End Date"},
                                {"SDay", "Systematic Day"},
                                {"LTxnDt", "Last Txn Date"},
                                {"NTxnDt", "Next Txn Date"},
                                {"BalTxn", "Balance Txns"},
                                {"Freq", "Frequency"},
                                {"Bal", "Balance Units"},
                                {"Action", "Option"}});
    if (const int c = grid_->columnByField(QStringLiteral("Action")); c >= 0) {
        grid::GridColumn column = grid_->column(c);
        QFont bold(QStringLiteral("Arial"), 8);
        bold.setBold(true);
        column.font = bold;
        column.textColour = QColor(Qt::blue);
        column.alignment = column.headerAlignment = Qt::AlignCenter;
        grid_->setColumn(c, column);
    }
    grid_->table().setKeyField(QStringLiteral("TxnNo"));
    dtPickStartDt_->setDate(QDate::currentDate());
    dtPickEndDt_->setDate(QDate::currentDate());
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    const QString retained = mdlMain::OrderEntryContext().RetainedAccount;
    if (edtClientID_->isEnabled() && (d.RetainAccountCode == 1 || d.RetainOfficeId == 1) &&
        !retained.trimmed().isEmpty()) {
        edtClientID_->setText(retained);
        edtClientID_->list().hide();
    }
    funds::ScaleToScreen(*this);
}

void frmMFSysOrderBook::Activate() {
    err::Guard(QStringLiteral("frmMFSysOrderBook.Form_Activate"),
               [&] { funds::ApplyInvestorMode(*edtClientID_); });
}

void frmMFSysOrderBook::cmdrefresh_Click() {
    ensureLoaded();
    if (querying()) {
        return;
    }
    err::Guard(QStringLiteral("frmMFSysOrderBook.cmdrefresh_Click"), [&] {
        if (dtPickStartDt_->date() > dtPickEndDt_->date()) {
            prompt::MsgBox(QStringLiteral("From Date Should be Less than To Date"));
            return;
        }
        const auto noInvestor = [] { funds::NoInvestorMessage(); };
        if (edtClientID_->text().isEmpty()) {
            noInvestor();
            return;
        }
        const QString client = edtClientID_->text().trimmed();
        if (client != QLatin1String("ALL")) {
            funds::RetainClient(client);
        }
        funds::EmptyGrid(*grid_);
        if (client.isEmpty()) {
            noInvestor();
            return;
        }
        const platform::Bstr code = Wide(client);
        const platform::Bstr blank = Wide(QStringLiteral(" "));
        const platform::Bstr zero = Wide(QStringLiteral("0"));
        const platform::Bstr no = Wide(QStringLiteral("N"));
        rec::FundQueryRec q{};
        q.QueryKind = funds::SysTxnTypeCode(cmbTxnType_->Text());
        q.Unused = 1;
        q.Segment = 9;
        q.IpoStatus = funds::SysStatusCode(cmbStatus_->Text());
        q.PaymentMode = 5;
        q.ClientType = 2;
        q.StartDate = funds::DateNumber(dtPickStartDt_->date());
        q.EndDate = funds::DateNumber(dtPickEndDt_->date());
        q.Symbol = q.IssueName = q.SchemeName = q.OrderNo = q.ResumeNo = q.ExchangeRefNo =
            blank.get();
        q.ClientCode = code.get();
        q.ResumeTime = zero.get();
        q.ZeroHoldFlag = no.get();
        notification::AwaitFundBookQuery(notification::FundBookQuery::Systematic);
        if (!SendQuery("MFSYSORDBK", &q, static_cast<int32_t>(sizeof q), notification::kFundBooks,
                       false, bookName_, hWnd())) {
            notification::AwaitFundBookQuery(notification::FundBookQuery::None);
        }
    });
}

void frmMFSysOrderBook::CallResponse(const notification::SystematicItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFSysOrderBook.RandomAddRowsToGridDataSetMFSYS"), [&] {
        const books::RowValues values = funds::SysOrderRowValues(item, edtClientID_->text());
        funds::AppendRow(*grid_, values);
    });
}

void frmMFSysOrderBook::grdThis_OnClick() {
    err::Guard(QStringLiteral("frmMFSysOrderBook.grdThis_OnClick"), [&] {
        const int hit = grid_->rowAt(pointer_);
        const int column = grid_->columnAt(pointer_);
        if (hit < 0 || column < 0 || grid_->column(column).caption != QLatin1String("Option")) {
            return;
        }
        const int row = grid_->focusedRow();
        if (row < 0 ||
            grid_->valueAt(row, QStringLiteral("Action")).toString() != QLatin1String("C")) {
            return;
        }
        if (prompt::MsgBox(QStringLiteral("Are you sure you want to Cancel"),
                           prompt::vbYesNo | prompt::vbQuestion,
                           QStringLiteral("Confirm Cancel")) != prompt::vbYes) {
            return;
        }
        // Built afresh for every cancel.
        const QString planNo = grid_->valueAt(row, QStringLiteral("TxnNo")).toString();
        const platform::Bstr client = Wide(grid_->valueAt(row, QStringLiteral("CID")).toString());
        const platform::Bstr plan = Wide(planNo);
        rec::SystematicCancelRec c{};
        c.QueryKind = 15;
        c.ClientCode = client.get();
        c.PlanNo = plan.get();
        lastSend_ =
            mdlMainGenericCode::Send(hWnd(), "MFSYSORDCANQ", &c, static_cast<int32_t>(sizeof c));
        if (lastSend_ != 0) {
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  Systematic order ") + planNo.trimmed() +
                    QStringLiteral(" cancel not sent - the fund book service is not available "
                                   "(%1)")
                        .arg(lastSend_),
                4);
        }
    });
}

void frmMFSysOrderBook::cmdExport_Click() {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFSysOrderBook.cmdExport_Click"), [&] { ExportRows(*grid_); });
}

void frmMFSysOrderBook::cmdShowFilter_Click() {
    ToggleFilter(*grid_, false);
}

void frmMFSysOrderBook::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    if (!SaveLayoutOnClose(*grid_)) {
        cancel = true;
    }
}

void frmMFSysOrderBook::KeyPress(int16_t& keyAscii) {
    EscCloses(keyAscii);
}

void frmMFSysOrderBook::QueryWaitEnded(notification::QueryEnding& end) {
    if ((end.kind == notification::kSystematicBook && !end.refreshAll) ||
        (end.kind == notification::kFundBooks &&
         end.fundBook == notification::FundBookQuery::Systematic)) {
        modules::GiveBackButtons(*this, *cmdRefresh_);
    }
}
