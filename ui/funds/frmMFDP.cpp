/*
 * Shows one investor's depository fund holdings in a grid and asks for them again on Refresh.
 * cmdrefresh_Click empties the grid and hands the trimmed investor id to DPStmt, which sends the
 * query. The answer comes back row by row in CallResponse, where DPHoldingValues turns a record
 * into grid values that are appended. The end of the query comes separately through
 * QueryWaitEnded, which gives the buttons back. Rows are appended without looking for earlier
 * ones, so emptying the grid before the query is what keeps two answers apart.
 */
#include "funds/frmMFDP.h"

#include "shell/modules/QueryButtons.h"
#include "shell/modules/WindowFacts.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QGridLayout>
#include <QGroupBox>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "pelk/records/accounts.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace rec = pelk::records;
using books::ColumnDef;
using funds::Fixed;
using funds::Number;
using grid::FieldKind;

namespace {

const QString kForm = QStringLiteral("frmMFDP");

}  // namespace

namespace pelkui_funds {

// Ties the window to its messages and its menu command. Holding rows are registered with
// Reach::Create and the query end is not, so CallResponse has to cope with a window that has not
// been loaded yet, which is why it starts with ensureLoaded.
void RegisterFrmMFDP() {
    modules::RegisterWindow<frmMFDP>(kForm)
        .row(notification::rows::STKMFRSP(), &frmMFDP::CallResponse, modules::Reach::Create)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmMFDP::QueryWaitEnded, topics::UIQURYEND)
        .child(modules::MenuItemCommand(menus::mniDPHold), modules::ChildOpen::ShowWithInvestor)
        .menu(menus::mniDPHold);
}

}  // namespace pelkui_funds

namespace funds {

// The field names of the record do not tell their meaning, so the mapping lives here: Value2 to
// Value5 are the quantities with three decimals, and Value1 is the present value with two. The
// keys on the left must match the column names given to BuildGrid in the constructor.
books::RowValues DPHoldingValues(const notification::FundHoldingItem& row) {
    using H = rec::FundHoldingRec;
    const QString date = modStrings::DispDate(row.raw.NavDate);
    // The raw NAV is a whole number with four implied decimals, so 123456 becomes "12.3456",
    // followed by the date in the same cell. The present value is formatted to two decimals and
    // turned back into a number, so that the footer adds the figures the user sees. Uniq is drawn
    // at random and serves as the table's key; it says nothing about the holding and cannot be
    // used to find the same one after another Refresh.
    return {
        {QStringLiteral("Symbol"), row.text(&H::Symbol)},
        {QStringLiteral("Scheme Name"), row.text(&H::SchemeName)},
        {QStringLiteral("Ben"), Fixed(Number(row.text(&H::Value2)), 3)},
        {QStringLiteral("POA"), Fixed(Number(row.text(&H::Value3)), 3)},
        {QStringLiteral("NPOA"), Fixed(Number(row.text(&H::Value4)), 3)},
        {QStringLiteral("TQty"), Fixed(Number(row.text(&H::Value5)), 3)},
        {QStringLiteral("NAVDate"), Fixed(row.raw.Nav / 10000.0, 4) + QStringLiteral(" / ") + date},
        {QStringLiteral("PVal"), FixedValue(Fixed(Number(row.text(&H::Value1)), 2))},
        {QStringLiteral("Uniq"), static_cast<int>(RandomKey(2001))},
    };
}

}  // namespace funds

// Builds the controls first, then the grid with its bands and footer, and subscribes last, when
// everything CallResponse writes to exists.
frmMFDP::frmMFDP() : funds::FundBookFrame(kForm, QStringLiteral("MF DP HOLDINGS")) {
    setCaption(QStringLiteral("MF DP Holdings"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* top = new QGridLayout(frame);
    top->setContentsMargins(6, 4, 6, 4);
    top->setHorizontalSpacing(8);
    auto* label1 = new QLabel(QStringLiteral("Investor ID"), frame);
    label1->setObjectName(QStringLiteral("Label1"));
    cmbInvestorID_ = new books::InvestorIdBox(frame, {});
    cmbInvestorID_->setObjectName(QStringLiteral("cmbInvestorID"));
    cmbInvestorID_->list().setObjectName(QStringLiteral("lstInvID"));
    cmbInvestorID_->setMinimumWidth(110);
    cmdRefresh_ = Button(QStringLiteral("cmdrefresh"), QStringLiteral("Refresh"));
    // This caption lasts until the investor box first changes; the handler below then sets the
    // longer one. For an investor login that already happens further down, when the own id is put
    // in.
    lblInvestName_ = new QLabel(QStringLiteral("Invst Name"), frame);
    lblInvestName_->setObjectName(QStringLiteral("lblInvestName"));
    lbltxtInvName_ = new QLabel(frame);
    lbltxtInvName_->setObjectName(QStringLiteral("lbltxtInvName"));
    top->addWidget(label1, 0, 0);
    top->addWidget(cmbInvestorID_, 0, 1);
    top->addWidget(cmdRefresh_, 0, 2);
    top->addWidget(lblInvestName_, 0, 3);
    top->addWidget(lbltxtInvName_, 0, 4);
    top->setColumnStretch(5, 1);
    cmbInvestorID_->setFocusTarget(cmdRefresh_);
    // Any change of the box gives Refresh back, also while a query is outstanding.
    connect(cmbInvestorID_, &QLineEdit::textChanged, this, [this] {
        lblInvestName_->setText(QStringLiteral("Investor Name"));
        lbltxtInvName_->clear();
        cmdRefresh_->setEnabled(true);
    });

    grid_ = NewGridUnder(*frame, QStringLiteral("grdThis"));
    // Esc is taken here while the grid has the focus. The key is set to zero even when a query is
    // outstanding, so it is used up in both cases, but the window closes only when no query is
    // running.
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            key = 0;
            if (!querying()) {
                unloadForm();
            }
        }
    };
    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });

    const FieldKind T = FieldKind::Text;
    // PVal is a Double because the footer sums it; the quantities are texts that DPHoldingValues
    // has already formatted. Uniq is hidden and kept out of customising, since it exists just as a
    // row key.
    books::BuildGrid(*grid_,
                     {{.name = "Symbol", .kind = T, .size = 50, .width = 110},
                      {.name = "Scheme Name", .kind = T, .size = 100, .width = 230},
                      {.name = "Ben", .kind = T, .size = 10, .width = 80, .right = true},
                      {.name = "POA", .kind = T, .size = 10, .width = 80, .right = true},
                      {.name = "NPOA", .kind = T, .size = 10, .width = 80, .right = true},
                      {.name = "TQty", .kind = T, .size = 10, .width = 95, .right = true},
                      {.name = "NAVDate", .kind = T, .size = 50, .width = 140, .right = true},
                      {.name = "PVal",
                       .kind = FieldKind::Double,
                       .size = 0,
                       .width = 100,
                       .right = true,
                       .decimals = 2},
                      {.name = "Uniq",
                       .kind = FieldKind::Int32,
                       .size = 0,
                       .width = 40,
                       .visible = false,
                       .customising = false}});
    funds::SetCaptions(*grid_, {{"Scheme Name", "Scheme Long Name"},
                                {"NPOA", "Non-POA"},
                                {"TQty", "Total Stock Qty"},
                                {"NAVDate", "NAV / NAV Date"},
                                {"PVal", "Present Value"}});
    const char* bands[] = {"Scheme Information", "Stock Held", "Valuation Details"};
    for (const char* caption : bands) {
        grid::GridBand band;
        band.name = band.caption = QString::fromLatin1(caption);
        grid_->addBand(band);
    }
    // The numbers are the positions in which the bands were added above: 0 for the scheme, 1 for
    // the stock, 2 for the valuation. Inserting a band earlier in that list means renumbering
    // here. Uniq is hidden and gets no band.
    const std::pair<const char*, int> inBand[] = {{"Symbol", 0},  {"Scheme Name", 0}, {"Ben", 1},
                                                  {"POA", 1},     {"NPOA", 1},        {"TQty", 1},
                                                  {"NAVDate", 2}, {"PVal", 2}};
    for (const auto& [field, band] : inBand) {
        grid_->setColumnBand(grid_->columnByField(QLatin1String(field)), band);
    }
    const int pv = grid_->columnByField(QStringLiteral("PVal"));
    // This is a copy of the column's settings; the changes take effect when setColumn writes it
    // back.
    grid::GridColumn column = grid_->column(pv);
    column.decimalPlaces = 2;
    column.summaryFooterType = 1;
    // An empty book sums to nothing: "0.00", not a lone point.
    column.summaryFooterFormat = QStringLiteral("#######0.00");
    grid_->setColumn(pv, column);
    grid_->setFooterVisible(true);
    grid_->table().setKeyField(QStringLiteral("Uniq"));

    // An investor who logs in is tied to the own id. The disabled box is also the sign by which
    // Load leaves the text alone, so the text and the disabling belong together.
    err::Guard(QStringLiteral("frmMFDP.InitSubscribes"), [&] {
        if (session::Session().InvestorLogin) {
            cmbInvestorID_->setText(session::Session().OwnInvestorId);
            cmbInvestorID_->setEnabled(false);
        }
        // The topics are derived from the window's registration, not listed again here.
        funds::SubscribeOnClient(modules::RowTopics<frmMFDP>());
    });
    resize(1150, 380);
}

// Runs its body for a box that can be edited, that is, not for an investor login. The retained
// account is offered when either of the two retain settings is 1; otherwise the box is emptied.
void frmMFDP::Load() {
    err::Guard(QStringLiteral("frmMFDP.Form_Load"), [&] {
        if (cmbInvestorID_->isEnabled()) {
            const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
            cmbInvestorID_->setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                        ? mdlMain::OrderEntryContext().RetainedAccount
                                        : QString());
            // Hidden after the text is set, so that a suggestion list opened by that change does
            // not stay on the screen.
            cmbInvestorID_->list().hide();
        }
    });
}

void frmMFDP::Activate() {
    err::Guard(QStringLiteral("frmMFDP.Form_Activate"),
               [&] { funds::ApplyInvestorMode(*cmbInvestorID_); });
}

// Hides the window instead of unloading it, so the rows are still there when it is shown again.
// During a query the key is used up without effect.
void frmMFDP::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        if (!querying()) {
            Hide();
        }
    }
}

void frmMFDP::cmdrefresh_Click() {
    // Load puts the retained account into the box, so it must have run before the text is read
    // below.
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFDP.cmdrefresh_Click"), [&] {
        // Emptied before the investor is checked: a Refresh with an empty box, or one holding just
        // spaces, ends with the message and an empty grid.
        funds::EmptyGrid(*grid_);
        const QString client = cmbInvestorID_->text().trimmed();
        if (client.isEmpty()) {
            funds::NoInvestorMessage();
            return;
        }
        DPStmt(client);
    });
}

void frmMFDP::DPStmt(const QString& client) {
    err::Guard(QStringLiteral("frmMFDP.DPStmt"), [&] {
        // The query record holds a bare pointer into this string, so it has to stay alive until
        // SendQuery has returned.
        const platform::Bstr code = funds::Wide(client);
        rec::DPHoldingQueryRec q{};
        q.Int0 = 12;
        q.GroupType = 0;
        q.InvestorId = code.get();
        // The kind passed here is the one QueryWaitEnded compares with; the two must stay the
        // same, or Refresh would not come back at the end of the query.
        SendQuery("STKMFQ", &q, static_cast<int32_t>(sizeof q), notification::kFundDpHoldings, true,
                  QStringLiteral("MF DP Holdings"), mdlMainGenericCode::ClientHandle());
        funds::RetainClient(client);
    });
}

// Called once for a holding row. It neither clears the grid nor looks for duplicates.
void frmMFDP::CallResponse(const notification::FundHoldingItem& item) {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFDP.RandomAddRowsToGridDataSet"), [&] {
        // The log gets the raw number, before scaling: 123456 here is 12.3456 in the grid.
        funds::TraceLog(QStringLiteral("NAV-->") + QString::number(item.raw.Nav));
        funds::TraceLog(QStringLiteral("NAV DT-->") + QString::number(item.raw.NavDate));
        const books::RowValues values = funds::DPHoldingValues(item);
        funds::AppendRow(*grid_, values);
    });
}

// Ends of other kinds of query are passed over, so that they do not free the buttons while this
// window still waits for its own.
void frmMFDP::QueryWaitEnded(notification::QueryEnding& end) {
    if (end.kind == notification::kFundDpHoldings) {
        modules::GiveBackButtons(*this, *cmdRefresh_);
    }
}
