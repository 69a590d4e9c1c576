/*
 * Lists the fund holdings of one investor and leads from a holding to an order or to its details.
 * cmdRefresh_Click sends the query, CallResponseHolding appends one row for an answer record and
 * sets the two labels, and QueryWaitEnded gives the buttons back. The hidden Uniq column ties a
 * row to its scheme: cmdTransact_Click looks it up in the scheme master and prepares the order
 * window, and a double click passes it, with folio and client, through HoldDetailContext to the
 * details window. A close first saves the grid's layout and can be refused.
 */
#include "funds/frmMFHoldingBook.h"

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "funds/FundOrderState.h"
#include "funds/frmFundOrders.h"
#include "funds/frmMFHoldDetails.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/ReplyRoutes.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"

namespace rec = pelk::records;
using books::ColumnDef;
using funds::Fixed;
using funds::FixedValue;
using funds::Number;
using funds::Wide;
using grid::FieldKind;

namespace {

const QString kForm = QStringLiteral("frmMFHoldingBook");

// The rows reach the window also after a close unloaded it: the next instance takes them.
}  // namespace

namespace pelkui_funds {

// The constructor subscribes to its topics by name instead of deriving them from these rows, so
// keep the two in step when a row is added.
void RegisterFrmMFHoldingBook() {
    modules::RegisterWindow<frmMFHoldingBook>(kForm)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmMFHoldingBook::QueryWaitEnded)
        .row(notification::FundRows(), &notification::FundRowRoad::holdingBookRow,
             &frmMFHoldingBook::CallResponseHolding, modules::Reach::Create);
}

}  // namespace pelkui_funds

namespace funds {

// One set of values for the whole program, created at the first call. It is handed out by
// reference: the double click writes to it and the details window reads it later, at each query.
HoldDetailValues& HoldDetailContext() {
    static HoldDetailValues values;
    return values;
}

// Builds the grid values of one holding. The current value is worked out here from units and NAV,
// and the profit or loss from that value and the cost; ROI and annualised ROI are passed on as the
// texts received.
books::RowValues HoldingRowValues(const notification::HoldingItem& row, double nav,
                                  const QString& userName) {
    using H = rec::HoldingRowRec;
    const double units = Number(row.text(&H::UnitsHeld));
    const QString cost = Fixed(Number(row.text(&H::Cost)), 2);
    // Uses the units as received, not the two decimals shown in UHeld. With 10.123 units at a NAV
    // of 20 the value is 202.46, although the row shows 10.12 units, which would give 202.40.
    const QString value = Fixed(units * nav, 2);
    // KEY is random and is stored as text with six decimals, because its column is a text column.
    // Uniq is the scheme's symbol and may occur in more than one row, for example for two folios,
    // so it cannot serve as the key.
    books::RowValues v = {
        {QStringLiteral("KEY"), QString::number(RandomKey(12456.345), 'f', 6)},
        {QStringLiteral("SName"), row.text(&H::SchemeName)},
        {QStringLiteral("UserName"), userName},
        {QStringLiteral("NAV"), Fixed(nav, 3)},
        {QStringLiteral("NAVDt"), modStrings::DispDate(row.raw.NavDate)},
        {QStringLiteral("FAcc"), row.text(&H::AccountNo)},
        {QStringLiteral("UHeld"), Fixed(units, 2)},
        {QStringLiteral("Cost"), cost},
        {QStringLiteral("CValue"), value},
        // From the texts shown, so that the columns add up as the dealer reads them.
        {QStringLiteral("NPL"), Fixed(FixedValue(value) - FixedValue(cost), 2)},
        {QStringLiteral("ROI"), row.text(&H::ROI)},
        {QStringLiteral("AROI"), row.text(&H::AnnualisedROI)},
        {QStringLiteral("Uniq"), row.text(&H::UniqueSymbol)},
    };
    // Codes 2 and 3 are shown as Yes and No; 4 and 5 give an empty text. For any other code the
    // Div column is not set at all.
    const QString div = row.text(&H::DivOption).trimmed();
    if (div == QLatin1String("2")) {
        v.emplace_back(QStringLiteral("Div"), QStringLiteral("Yes"));
    } else if (div == QLatin1String("3")) {
        v.emplace_back(QStringLiteral("Div"), QStringLiteral("No"));
    } else if (div == QLatin1String("4") || div == QLatin1String("5")) {
        v.emplace_back(QStringLiteral("Div"), QString());
    }
    return v;
}

}  // namespace funds

// The built-in columns, which Load hands to LoadLayout. ROI and AROI start hidden but can be
// brought in by customising; Uniq and KEY cannot. Field reads Uniq and FAcc back from the grid by
// name, so renaming either one here also means changing cmdTransact_Click and grdHold_OnDblClick.
// The columns are texts, numbers included, formatted by HoldingRowValues.
std::vector<ColumnDef> frmMFHoldingBook::Columns() {
    const FieldKind T = FieldKind::Text;
    return {
        {.name = "SName", .kind = T, .size = 100, .width = 230},
        {.name = "UserName", .kind = T, .size = 15, .width = 110},
        {.name = "NAV", .kind = T, .size = 15, .width = 70, .right = true},
        {.name = "NAVDt", .kind = T, .size = 10, .width = 75},
        {.name = "FAcc", .kind = T, .size = 20, .width = 90},
        {.name = "UHeld", .kind = T, .size = 15, .width = 80, .right = true},
        {.name = "Cost", .kind = T, .size = 10, .width = 90, .right = true},
        {.name = "CValue", .kind = T, .size = 20, .width = 95, .right = true},
        {.name = "NPL", .kind = T, .size = 10, .width = 115, .right = true},
        {.name = "Div", .kind = T, .size = 30, .width = 125},
        {.name = "ROI", .kind = T, .size = 20, .width = 60, .right = true, .visible = false},
        {.name = "AROI", .kind = T, .size = 20, .width = 90, .right = true, .visible = false},
        {.name = "Uniq",
         .kind = T,
         .size = 10,
         .width = 60,
         .visible = false,
         .customising = false},
        {.name = "KEY", .kind = T, .size = 50, .width = 60, .visible = false, .customising = false},
    };
}

// Creates the controls, wires the buttons and the grid, and subscribes at the end. The columns
// follow in Load, so a handler that needs them calls ensureLoaded first.
frmMFHoldingBook::frmMFHoldingBook()
    : funds::FundBookFrame(kForm, QStringLiteral("MF HOLDING BOOK"),
                           QStringLiteral("MF Holding Book"), QStringLiteral("MFHoldbk")) {
    setCaption(QStringLiteral("MF Holding Book"));
    setHideOnClose(false);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* top = new QGridLayout(frame);
    top->setContentsMargins(6, 4, 6, 4);
    top->setHorizontalSpacing(8);
    top->setVerticalSpacing(2);
    auto* lblClientId = new QLabel(QStringLiteral("Client ID"), frame);
    lblClientId->setObjectName(QStringLiteral("lblClientId"));
    edtClientID_ = new books::InvestorIdBox(frame, {});
    edtClientID_->setObjectName(QStringLiteral("edtClientID"));
    edtClientID_->list().setObjectName(QStringLiteral("lstInvID"));
    edtClientID_->setMinimumWidth(110);
    Check1_ = new QCheckBox(QStringLiteral("Display Zero"), frame);
    Check1_->setObjectName(QStringLiteral("Check1"));
    // The road gives Refresh back by this name.
    cmdRefresh_ = Button(QStringLiteral("cmdrefresh"), QStringLiteral("Refresh"));
    cmdTransact_ = Button(QStringLiteral("cmdTransact"), QStringLiteral("Transaction"));
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show Filter"));
    Command1_ = Button(QStringLiteral("Command1"), QStringLiteral("Customize Book"));
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("Export"));
    top->addWidget(lblClientId, 0, 0);
    top->addWidget(edtClientID_, 0, 1);
    top->addWidget(Check1_, 0, 2);
    int col = 3;
    // The buttons take cells 3 to 7 in the order listed; col then stands at 8, and that empty
    // column takes the spare width.
    for (QPushButton* b : {cmdRefresh_, cmdTransact_, cmdShowFilter_, Command1_, cmdExport_}) {
        top->addWidget(b, 0, col++);
    }
    top->setColumnStretch(col, 1);
    // Places a caption and its value in the second row, two cells each from the given start: 0
    // gives cells 0 to 3, and 4 gives cells 4 to 7. The value is a reference to the member
    // pointer, so the new label ends up in the member itself.
    const auto pair = [&](const char* caption, const char* name, QLabel*& value, int at) {
        auto* l = new QLabel(QString::fromLatin1(caption), frame);
        value = new QLabel(frame);
        value->setObjectName(QString::fromLatin1(name));
        value->setMinimumWidth(120);
        value->setStyleSheet(QStringLiteral("font-weight: bold;"));
        top->addWidget(l, 1, at, 1, 2, Qt::AlignRight);
        top->addWidget(value, 1, at + 2, 1, 2);
    };
    pair("Grand Total   :", "lblGrandTot", lblGrandTot_, 0);
    pair("Product Account Code :", "lblPAC", lblPAC_, 4);
    edtClientID_->setFocusTarget(cmdRefresh_);

    grid_ = NewGridUnder(*frame, QStringLiteral("grdHold"));
    WireFundGrid(*grid_, true);
    grid_->events.OnDblClick = [this] { grdHold_OnDblClick(); };
    grid_->events.OnKeyPress = [this](int16_t& key) { EscCloses(key); };

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdTransact_, &QPushButton::clicked, this, [this] { cmdTransact_Click(); });
    connect(cmdShowFilter_, &QPushButton::clicked, this, [this] { cmdShowFilter_Click(); });
    connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    connect(Command1_, &QPushButton::clicked, this, [this] { Customize(*grid_); });

    // An investor login is bound to the own id. Load tests whether the box is enabled and leaves
    // this text in place when it is not.
    if (session::Session().InvestorLogin) {
        edtClientID_->setText(session::Session().OwnInvestorId);
        edtClientID_->setEnabled(false);
    }
    err::Guard(QStringLiteral("frmMFHoldingBook.InitSubscribes"), [] {
        funds::SubscribeOnClient({topics::UIHOLQRYP, topics::UIQURYEND});
    });
    resize(1150, 400);
}

void frmMFHoldingBook::Load() {
    if (edtClientID_->isEnabled()) {
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        // Either of the two settings is enough to offer the account retained from the order entry;
        // without them the box starts empty.
        const bool retain = d.RetainAccountCode == 1 || d.RetainOfficeId == 1;
        edtClientID_->setText(retain ? mdlMain::OrderEntryContext().RetainedAccount : QString());
        edtClientID_->list().hide();
    }
    // The layout comes before the captions and the key, since both refer to columns that must
    // exist by then.
    books::LoadLayout(*grid_, Columns(), LayoutPath(), {});
    funds::SetCaptions(*grid_, {{"SName", "Scheme Name"},
                                {"UserName", "User Name"},
                                {"NAV", "NAV"},
                                {"NAVDt", "NAV Date"},
                                {"FAcc", "Folio Account"},
                                {"UHeld", "Units Held"},
                                {"Cost", "Cost"},
                                {"CValue", "Current Value"},
                                {"NPL", "Notional Profit/Loss"},
                                {"Div", "Dividend Reinvestment"},
                                {"ROI", "ROI"},
                                {"AROI", "Annualised ROI"}});
    grid_->table().setKeyField(QStringLiteral("KEY"));
}

void frmMFHoldingBook::Activate() {
    err::Guard(QStringLiteral("frmMFHoldingBook.Form_Activate"),
               [&] { funds::ApplyInvestorMode(*edtClientID_); });
}

// Sends the holdings query for the investor in the box. While one is running the call returns at
// once, so a second answer cannot mix its rows with the first.
void frmMFHoldingBook::cmdRefresh_Click() {
    ensureLoaded();
    if (querying()) {
        return;
    }
    err::Guard(QStringLiteral("frmMFHoldingBook.cmdRefresh"), [&] {
        notification::AskHoldingRowsForBook();
        // Without an investor the method stops before the grid is emptied, so the rows shown so
        // far stay.
        if (edtClientID_->text().isEmpty()) {
            funds::NoInvestorMessage();
            return;
        }
        const QString client = edtClientID_->text().trimmed();
        funds::RetainClient(client);
        funds::EmptyGrid(*grid_);
        // The record below keeps pointers to these strings, so they must live until SendQuery has
        // returned.
        const platform::Bstr code = Wide(client);
        const platform::Bstr blank = Wide(QStringLiteral(" "));
        // The box "Display Zero" travels as "Y" or "N".
        const platform::Bstr zero =
            Wide(Check1_->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        // The same record and message name serve the details window's query; QueryKind tells them
        // apart, 2 here and 3 there. Fields not named below stay zero.
        rec::FundQueryRec q{};
        q.QueryKind = 2;
        q.Segment = 9;
        q.IpoStatus = 11;
        q.PaymentMode = 2;
        q.ClientType = 2;
        q.Symbol = blank.get();
        q.ClientCode = code.get();
        q.ResumeTime = blank.get();
        q.ZeroHoldFlag = zero.get();
        // Cleared because the rows do not always set them: CallResponseHolding skips a total of
        // "0", and an investor without holdings sets neither label. The figures of the investor
        // asked before would otherwise stay.
        lblGrandTot_->clear();
        lblPAC_->clear();
        // Noted before the query goes out, so that its end can be recognised: QueryWaitEnded acts
        // on an end marked as Holdings.
        notification::AwaitFundBookQuery(notification::FundBookQuery::Holdings);
        SendQuery("UIIPOQRYRQ", &q, static_cast<int32_t>(sizeof q), notification::kFundBooks, true,
                  bookName_, hWnd());
    });
}

// Handles one answer record: sets the total and the account code, then appends the row. The total
// and the code come with the rows rather than separately, so the labels are written again for each
// holding.
void frmMFHoldingBook::CallResponseHolding(const notification::HoldingItem& item) {
    ensureLoaded();
    using H = rec::HoldingRowRec;
    Nv = item.Nav;
    if (item.raw.RecordCount == 0) {
        return;  // the one blank row of an investor without holdings
    }
    funds::TraceLog(QStringLiteral("MFHOLD Dividend Payout Code : ") + item.text(&H::DivOption));
    // A total of exactly "0" leaves the label as it is, empty after a Refresh unless an earlier
    // row has set it.
    const QString total = item.text(&H::GrandTotal).trimmed();
    if (total != QLatin1String("0")) {
        lblGrandTot_->setText(Fixed(Number(total), 2));
    }
    lblPAC_->setText(item.text(&H::ProdAccCode));
    // The name is looked up when the investor master has been loaded; until then the column stays
    // empty for the rows that arrive, and they are not filled in later.
    const QString name = startup::State().IsInvestorMasterLoaded
                             ? mdlLineReader::GetInvestorName(item.text(&H::ClientId).trimmed())
                             : QString();
    const books::RowValues values = funds::HoldingRowValues(item, Nv, name);
    funds::AppendRow(*grid_, values);
}

// The text of a cell, addressed by the column's name, so that it does not depend on the order in
// which the user has arranged the columns.
QString frmMFHoldingBook::Field(int row, const char* name) const {
    return grid_->valueAt(row, QString::fromLatin1(name)).toString();
}

// Opens the order window for the scheme of the chosen row. The row gives just the symbol;
// everything else is taken from the scheme master. An empty grid, or a symbol the master does not
// hold, ends the method without a message.
void frmMFHoldingBook::cmdTransact_Click() {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFHoldingBook.cmdTransact"), [&] {
        if (grid_->table().recordCount() <= 0) {
            return;
        }
        // With no row in focus the first one is taken, unlike the double click, which then does
        // nothing.
        const int row = std::max(grid_->focusedRow(), 0);
        const QString symbol = Field(row, "Uniq").trimmed();
        CMFCollection::GetDisplayList_Rec(QStringLiteral("All"), QStringLiteral("All"),
                                          QStringLiteral("All"), QStringLiteral("All"));
        const std::shared_ptr<CMFCollection>& master = refdata::MFMasterList();
        std::shared_ptr<const CMF> scheme;
        // The collection counts from 1. The first entry with the same trimmed symbol wins; a
        // master that is null and null entries are passed over. The shared pointer keeps the found
        // scheme alive until the order window has been filled.
        for (int32_t i = 1; master && i <= master->CCollectionEx_Count(); ++i) {
            const auto m = master->Item(i);
            if (m && m->PelkUniquesymbol.trimmed() == symbol) {
                scheme = m;
                break;
            }
        }
        if (!scheme) {
            return;
        }
        // These values are shared with the order side and are written through the reference. They
        // are set before the check below, so the selection has changed even when the message then
        // stops the transaction.
        funds::SelectedSchemeValues& s = funds::SelectedScheme();
        s.Exchange = scheme->Exchange;
        s.NAV = QString::number(scheme->NAV);
        s.NAVDate = scheme->NAVDate;
        s.Ranking = scheme->SRD_Scheme_CPR_Ranking;
        s.Type = scheme->SchemeType;
        s.Category = scheme->SchemeCategory;
        s.SchemeName = scheme->SchemeName;
        s.Plan = scheme->SchemePlan;
        s.PANReqAmount = QString::number(scheme->PANReqAmount());
        funds::SelectedSchemeSymbol() = scheme->PelkUniquesymbol;
        // Stops when all seven kinds of transaction are closed for the scheme. One open kind is
        // enough to go on; which one it is does not matter here.
        if (!scheme->IsAddPurchaseAvailable && !scheme->IsPurchaseAvailable &&
            !scheme->IsRedeemAvailable && !scheme->IsSIPAvailable && !scheme->IsSTPAvailable &&
            !scheme->IsSwitchAvailable && !scheme->IsSWPAvailable) {
            prompt::MsgBox(QStringLiteral("Sorry.. No Transaction allowed for this Scheme"));
            return;
        }
        auto& orders = forms::FormRegistry::Get<frmFundOrders>();
        orders.Show();
        if (forms::FormRegistry::ActiveFormName() == orders.name()) {
            orders.Hide();
            orders.Show();
        }
        // The investor code, amount and units already in the order window stay.
        // A list without the scheme's exchange or fund house keeps its choice; the scheme's
        // name below still goes in.
        for (const auto& [box, text] : {std::pair{orders.cmbExch(), scheme->Exchange},
                                        std::pair{orders.cmbFundName(), scheme->AmcName}}) {
            // Qt compares the whole text without regard to case here and returns -1 when nothing
            // matches.
            if (const int at = box->findText(text, Qt::MatchFixedString); at >= 0) {
                box->setListIndex(at);
            }
        }
        orders.lblSearch()->setText(QStringLiteral("Symbol Search"));
        orders.txtschename()->setText(scheme->SchemeName + QStringLiteral(" - ") +
                                      scheme->SchemePlan);
        // The series handler is called directly, after the scheme's name has been set. The focus
        // then moves on to the client box if that is enabled; otherwise it stays on the series.
        orders.cmbSeries()->setFocus();
        orders.cmbSeries_GotFocus();
        if (orders.edtClientId()->isEnabled()) {
            orders.edtClientId()->setFocus();
        }
    });
}

// Asks for the details of the row that was double-clicked and shows the details window without
// waiting for the answer.
void frmMFHoldingBook::grdHold_OnDblClick() {
    err::Guard(QStringLiteral("frmMFHoldingBook.grdHold_OnDblClick"), [&] {
        // A double click outside the rows, or on an empty grid, is ignored.
        if (grid_->rowAt(pointer_) < 0 || grid_->table().recordCount() < 1) {
            return;
        }
        const int row = grid_->focusedRow();
        if (row < 0) {
            return;
        }
        // Must be filled before AskDetail below, which reads the client, the symbol and the folio
        // from here.
        funds::HoldDetailValues& c = funds::HoldDetailContext();
        c.ClientCode = edtClientID_->text();
        c.UniqueSymbol = Field(row, "Uniq").trimmed();
        c.Folio = Field(row, "FAcc").trimmed();
        const QDate today = QDate::currentDate();
        // The year ten back with today's month and day; on 29 February that day may not exist
        // and is sent as it stands.
        const int32_t to = funds::DateNumber(today);
        // The dates are numbers of the form year, month, day, so taking off 100000 moves the year
        // back by ten: 20240305 becomes 20140305.
        const int32_t from = to - 10 * 10000;
        // Created first, so that its handlers are in place when the answer comes.
        auto& details = forms::FormRegistry::Get<frmMFHoldDetails>();
        details.ensureLoaded();
        // The rows of the holding shown before go first, since the answer is appended to whatever
        // the grid holds.
        details.ClearRows();
        // Sent under the handle of this window; the Query button of the details window uses its
        // own.
        details.AskDetail(from, to, hWnd());
        details.Show();
    });
}

void frmMFHoldingBook::cmdExport_Click() {
    ensureLoaded();
    ExportRows(*grid_);
}

void frmMFHoldingBook::cmdShowFilter_Click() {
    ToggleFilter(*grid_, false);
}

// When SaveLayoutOnClose returns false the close is called off and the window stays open with its
// rows.
void frmMFHoldingBook::QueryUnload(bool& cancel, forms::UnloadMode /*mode*/) {
    if (!SaveLayoutOnClose(*grid_)) {
        cancel = true;
    }
}

void frmMFHoldingBook::KeyPress(int16_t& keyAscii) {
    EscCloses(keyAscii);
}

// Several fund queries can share the kind kFundBooks, so the kind alone is not enough: the end
// must also be marked as Holdings, the value given to AwaitFundBookQuery before the send. Other
// ends leave the buttons as they are.
void frmMFHoldingBook::QueryWaitEnded(notification::QueryEnding& end) {
    if (end.kind == notification::kFundBooks &&
        end.fundBook == notification::FundBookQuery::Holdings) {
        modules::GiveBackButtons(*this, *cmdRefresh_);
    }
}
