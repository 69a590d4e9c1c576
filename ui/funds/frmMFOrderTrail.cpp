#include "funds/frmMFOrderTrail.h"

#include <QFrame>
#include <QGridLayout>
#include <QVBoxLayout>

#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlEnum.h"
#include "core/vb/modStrings.h"
#include "funds/FundBookFrame.h"
#include "funds/ScreenFit.h"
#include "shell/modules/MainState.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/Topics.h"

namespace rec = pelk::records;
using books::ColumnDef;
using grid::FieldKind;

namespace {

const QString kForm = QStringLiteral("frmMFOrderTrail");

// History rows reach the trail also while it is hidden.
}  // namespace

namespace pelkui_funds {

void RegisterFrmMFOrderTrail() {
    modules::RegisterWindow<frmMFOrderTrail>(kForm).row(
        notification::rows::UIMFORDHISP(), &frmMFOrderTrail::CallResponse, modules::Reach::Create);
    modules::RegisterWindow<frmMFRejectReason>(QStringLiteral("frmMFRejectReason"));
}

}  // namespace pelkui_funds

namespace {

QString Stamp(int32_t date, const QString& time) {
    return modStrings::DispDate(date) + QLatin1Char(' ') + modStrings::DispTime(time.trimmed());
}

}  // namespace

namespace funds {

books::RowValues TrailRowValues(const notification::FundHistoryItem& row) {
    using H = rec::FundHistoryRowRec;
    const auto& r = row.raw;
    if (r.OrderEvent < 0 || r.OrderEvent > 25) {
        throw std::out_of_range("order event " + std::to_string(r.OrderEvent));
    }
    return {
        {QStringLiteral("OrderEvent"), mdlEnum::GetFundHistoryStatusName(r.OrderEvent)},
        {QStringLiteral("Num"), QString::number(std::lround(RandomKey(100)))},
        {QStringLiteral("Pelk TimeStamp"), Stamp(r.Date1, row.text(&H::PelkTimestamp))},
        {QStringLiteral("Units"), row.text(&H::HistUnit).trimmed().toDouble()},
        {QStringLiteral("Amount"), row.text(&H::HistAmt).trimmed().toDouble()},
        {QStringLiteral("Exch TimeStamp"), Stamp(r.Date2, row.text(&H::ExchangeTimestamp))},
        {QStringLiteral("RejectCode"), row.text(&H::Text36)},
        {QStringLiteral("SenderID"), row.text(&H::Text16)},
    };
}

int RejectCodeOf(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) && std::fabs(v) < 2e9 ? static_cast<int>(std::lround(v)) : 0;
}

}  // namespace funds

frmMFOrderTrail::frmMFOrderTrail() : forms::VbForm(kForm) {
    setKeyPreview(true);
    setCaption(QStringLiteral("MF Order History"));
    // A framed window of the workspace: its caption and close box show with or without a
    // window manager.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setClosesOnEscape(true);
    auto* header = new QFrame(this);
    header->setFrameShape(QFrame::StyledPanel);
    auto* top = new QGridLayout(header);
    top->setContentsMargins(8, 6, 8, 6);
    top->setHorizontalSpacing(10);
    const auto pair = [&](const char* caption, const char* name, int row, int col, int span) {
        top->addWidget(new QLabel(QString::fromLatin1(caption), header), row, col);
        auto* v = new QLabel(header);
        v->setObjectName(QString::fromLatin1(name));
        v->setStyleSheet(QStringLiteral("font-weight: bold;"));
        top->addWidget(v, row, col + 1, 1, span);
        return v;
    };
    lblSIName_ = pair("Scheme Name", "lblSIName", 0, 0, 5);
    lblOrdID_ = pair("Order ID", "lblOrdID", 1, 0, 1);
    lblType_ = pair("Transaction Type", "lblType", 1, 2, 1);
    lblSender_ = pair("Exch Ref No", "lblSender", 1, 4, 1);
    top->setColumnStretch(1, 1);
    top->setColumnStretch(3, 1);
    top->setColumnStretch(5, 1);
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdHist"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(header);
    layout->addWidget(grid_, 1);
    grid_->events.OnDblClick = [this] { grdHist_OnDblClick(); };
    grid_->events.OnKeyPress = [this](int16_t& key) {
        err::Guard(QStringLiteral("frmMFOrderTrail.grdHist_OnKeyPress"), [&] {
            if (key == 27) {
                key = 0;
                Hide();
            }
        });
    };
    Move(3800, 4435);
    err::Guard(QStringLiteral("frmMFOrderTrail.Form_Initialize"), [&] {
        funds::SubscribeOnClient(modules::RowTopics<frmMFOrderTrail>());
        PrepareMemoryData();
    });
    resize(780, 300);
}

void frmMFOrderTrail::Load() {
    err::Guard(QStringLiteral("frmMFOrderTrail.Form_Load"), [&] { funds::ScaleToScreen(*this); });
}

void frmMFOrderTrail::PrepareMemoryData() {
    err::Guard(QStringLiteral("frmMFOrderTrail.PrepareMemoryData"), [&] {
        const FieldKind T = FieldKind::Text;
        const FieldKind N = FieldKind::Double;
        books::BuildGrid(
            *grid_,
            {
                {.name = "OrderEvent", .kind = T, .size = 50, .width = 118, .sorting = false},
                {.name = "Pelk TimeStamp", .kind = T, .size = 50, .width = 114, .right = true},
                {.name = "Units",
                 .kind = N,
                 .size = 0,
                 .width = 65,
                 .right = true,
                 .decimals = 4,
                 .sorting = false},
                {.name = "Amount",
                 .kind = N,
                 .size = 0,
                 .width = 65,
                 .right = true,
                 .sorting = false},
                {.name = "Exch TimeStamp", .kind = T, .size = 50, .width = 114, .right = true},
                {.name = "SenderID",
                 .kind = T,
                 .size = 50,
                 .width = 65,
                 .decimals = 2,
                 .sorting = false},
                {.name = "RejectCode",
                 .kind = T,
                 .size = 50,
                 .width = 65,
                 .decimals = 2,
                 .sorting = false},
                {.name = "Num",
                 .kind = T,
                 .size = 5,
                 .width = 65,
                 .decimals = 2,
                 .visible = false,
                 .customising = false,
                 .sorting = false},
            });
        for (const char* field : {"Units", "Amount"}) {
            const int c = grid_->columnByField(QLatin1String(field));
            grid::GridColumn column = grid_->column(c);
            column.decimalPlaces = field[0] == 'U' ? 4 : 0;
            column.groupingAllowed = false;
            grid_->setColumn(c, column);
        }
        grid_->table().setKeyField(QStringLiteral("Num"));
    });
}

void frmMFOrderTrail::ClearRows() {
    grid_->table().close();
    grid_->table().open();
    grid_->table().refresh();
}

void frmMFOrderTrail::PrepareForOrder(const QString& schemeName, const QString& orderId,
                                      const QString& transType) {
    ensureLoaded();
    lblSIName_->setText(schemeName);
    lblOrdID_->setText(orderId);
    lblType_->setText(transType);
    lblSender_->clear();
    ClearRows();
}

void frmMFOrderTrail::ShowModalWaiting() {
    prompt::Prompt().showModal(*this);
}

void frmMFOrderTrail::CallResponse(const notification::FundHistoryItem& item) {
    ensureLoaded();
    using H = rec::FundHistoryRowRec;
    err::Guard(QStringLiteral("frmMFOrderTrail.CallResponse"), [&] {
        for (const QString& line :
             {QStringLiteral("-------UI MF ORDER History Response Begin---------"),
              QStringLiteral("Exchange Timestamp") + item.text(&H::ExchangeTimestamp),
              QStringLiteral("OrderEvent") + QString::number(item.raw.OrderEvent),
              QStringLiteral("Unit ") + item.text(&H::HistUnit),
              QStringLiteral("Amt ") + item.text(&H::HistAmt),
              QStringLiteral("Pelk Timestamp ") + item.text(&H::PelkTimestamp),
              QStringLiteral("------UI MF ORDER History Response End----------")}) {
            funds::TraceLog(line);
        }
    });
    err::Guard(QStringLiteral("frmMFOrderTrail.PopulateResponseData"), [&] {
        const books::RowValues values = funds::TrailRowValues(item);
        funds::AppendRow(*grid_, values);
        lblSender_->setText(item.text(&H::HistCaption));
    });
}

void frmMFOrderTrail::grdHist_OnDblClick() {
    err::Guard(QStringLiteral("frmMFOrderTrail.grdHist_OnDblClick"), [&] {
        const int row = grid_->focusedRow();
        if (grid_->table().recordCount() <= 0 || row < 0) {
            return;
        }
        const int code =
            funds::RejectCodeOf(grid_->valueAt(row, QStringLiteral("RejectCode")).toString());
        if (code <= 0) {
            return;
        }
        QString reason = startup::ErrorText(code).trimmed();
        if (reason.isEmpty()) {
            reason = QStringLiteral("New Error Code");
        }
        auto& dialog = forms::FormRegistry::Get<frmMFRejectReason>();
        dialog.ensureLoaded();
        dialog.RTBox()->setPlainText(reason);
        prompt::Prompt().showModal(dialog);
    });
}

void frmMFOrderTrail::QueryUnload(bool& cancel, forms::UnloadMode mode) {
    if (mdlMainGenericCode::State().Closing || forms::FormRegistry::Quitting() ||
        mode == forms::UnloadMode::MdiForm) {
        return;
    }
    err::Guard(QStringLiteral("frmMFOrderTrail.Form_QueryUnload"), [&] {
        ClearRows();
        Hide();
        cancel = true;
    });
}

void frmMFOrderTrail::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        ClearRows();
        Hide();
    }
}

frmMFRejectReason::frmMFRejectReason() : forms::VbForm(QStringLiteral("frmMFRejectReason")) {
    setKeyPreview(true);
    setHideOnClose(false);
    setCaption(QStringLiteral("Reason for Reject"));
    RTBox_ = new QTextEdit(this);
    RTBox_->setObjectName(QStringLiteral("RTBox"));
    RTBox_->setReadOnly(true);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Command2"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RTBox_, 1);
    layout->addWidget(close, 0, Qt::AlignHCenter);
    connect(close, &QPushButton::clicked, this, [this] { unloadForm(); });
}

void frmMFRejectReason::Load() {
    Move(6800, 4435, 3270, 2865);
    funds::ScaleToScreen(*this);
}

void frmMFRejectReason::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm();
    }
}
