/*
 * Shows one holding of one investor: summary figures in labels on top and the transactions of a
 * date range in a grid below. Which holding it is comes from the shared HoldDetailContext, which
 * the holding book fills before it calls AskDetail; cmdQuery_Click asks again for the same context
 * with the dates of the two pickers. The answer arrives by two ways: CallResponse fills the
 * labels, and CallResponseDet appends a transaction row built by HoldingTxnValues. Neither of them
 * clears the grid, so ClearRows has to run before a query is sent.
 */
#include "funds/frmMFHoldDetails.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/err/Guard.h"
#include "core/forms/DatePicker.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/vb/modStrings.h"
#include "funds/FundBookFrame.h"
#include "funds/ScreenFit.h"
#include "funds/frmMFHoldingBook.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/FundRows.h"
#include "shell/notification/Topics.h"

namespace rec = pelk::records;
using books::ColumnDef;
using funds::Fixed;
using funds::FixedValue;
using funds::Number;
using grid::FieldKind;

namespace {

const QString kForm = QStringLiteral("frmMFHoldDetails");

using notification::FundRowRoad;
using notification::FundRows;
}  // namespace

namespace pelkui_funds {

// Both kinds of answer are registered with Reach::Create, and both handlers therefore load the
// window themselves before they touch the grid or the labels.
void RegisterFrmMFHoldDetails() {
    modules::RegisterWindow<frmMFHoldDetails>(kForm)
        .row(notification::rows::UIHOLDETQRYP(), &frmMFHoldDetails::CallResponse,
             modules::Reach::Create)
        .row(notification::rows::UIHOLRECP(), &frmMFHoldDetails::CallResponseDet,
             modules::Reach::Create);
}

}  // namespace pelkui_funds

namespace {

// A number shown with that many decimals and kept as the value shown.
double Shown(double value, int decimals) {
    // Going through the text makes the footer agree with the rows above it. Five amounts of 0.104
    // are shown as 0.10 and add up to 0.50, where the unrounded values would give 0.52.
    return FixedValue(Fixed(value, decimals));
}

// The five unit and amount columns are Doubles because Load gives them a footer sum; the others
// are texts. The names carry meaning: HoldingTxnValues fills the columns by name, and Load reads
// the second letter of a name to choose the decimals. Pair is hidden but may be brought in by
// customising, while Key may not.
std::vector<ColumnDef> Columns() {
    const FieldKind T = FieldKind::Text;
    const FieldKind F = FieldKind::Double;
    return {
        {.name = "Dt", .kind = T, .size = 20, .width = 80},
        {.name = "Desp", .kind = T, .size = 20, .width = 120},
        {.name = "NAV", .kind = T, .size = 20, .width = 70, .right = true},
        {.name = "SUnit", .kind = F, .size = 0, .width = 85, .right = true, .decimals = 3},
        {.name = "SAmt", .kind = F, .size = 0, .width = 90, .right = true, .decimals = 2},
        {.name = "RUnit", .kind = F, .size = 0, .width = 85, .right = true, .decimals = 3},
        {.name = "RAmt", .kind = F, .size = 0, .width = 90, .right = true, .decimals = 2},
        {.name = "DivAmt", .kind = F, .size = 0, .width = 85, .right = true, .decimals = 2},
        {.name = "BalUnits", .kind = T, .size = 20, .width = 80, .right = true},
        {.name = "Pair", .kind = T, .size = 20, .width = 60, .visible = false},
        {.name = "Key",
         .kind = FieldKind::Int32,
         .size = 0,
         .width = 40,
         .visible = false,
         .customising = false},
    };
}

}  // namespace

namespace funds {

// CallResponse takes an empty result as a sign to leave its label alone. Code 3 is different: it
// gives the word "None", which is shown.
QString ModeOfHoldingText(int32_t code) {
    switch (code) {
        case 0:
            return QStringLiteral("Single");
        case 1:
            return QStringLiteral("Joint");
        case 2:
            return QStringLiteral("EitherorSurvivors");
        case 3:
            return QStringLiteral("None");
        default:
            return {};
    }
}

// Fills the columns common to every transaction first and then adds units and amount under the
// band that fits the type. The key is random and serves the grid's table, not the transaction.
books::RowValues HoldingTxnValues(const notification::HoldingTxnItem& row, double nav) {
    using H = rec::HoldingTxnRec;
    books::RowValues v = {
        {QStringLiteral("Key"), static_cast<int>(RandomKey(2000))},
        {QStringLiteral("Dt"), modStrings::DispDate(row.raw.Date)},
        {QStringLiteral("Desp"), row.text(&H::Description)},
        {QStringLiteral("NAV"), Fixed(nav, 3)},
        {QStringLiteral("BalUnits"), Fixed(Number(row.text(&H::BalanceUnits)), 3)},
        {QStringLiteral("Pair"), row.text(&H::Pair)},
    };
    // Spaces and case do not matter, so " b" counts as "B". The type letters do not match the
    // column prefixes: type S goes to the redemption columns RUnit and RAmt, while SUnit and SAmt
    // belong to type B.
    const QString kind = row.text(&H::TxnType).trimmed().toUpper();
    const double units = Shown(Number(row.text(&H::Units)), 3);
    const double amount = Shown(Number(row.text(&H::Amount)), 2);
    const auto set = [&](const char* field, double value) {
        v.emplace_back(QString::fromLatin1(field), value);
    };
    // The columns of the other bands get an explicit zero. A row of type B with 10.5 units and an
    // amount of 1050 gives SUnit 10.5, SAmt 1050 and zero in RUnit, RAmt and DivAmt. For type D
    // the amount is used and the units are not shown. With any other type none of these five
    // columns is set.
    if (kind == QLatin1String("B")) {
        set("SAmt", amount), set("SUnit", units);
        set("RAmt", 0), set("RUnit", 0), set("DivAmt", 0);
    } else if (kind == QLatin1String("S")) {
        set("RAmt", amount), set("RUnit", units);
        set("SAmt", 0), set("SUnit", 0), set("DivAmt", 0);
    } else if (kind == QLatin1String("D")) {
        set("DivAmt", amount);
        set("SAmt", 0), set("SUnit", 0), set("RAmt", 0), set("RUnit", 0);
    }
    return v;
}

}  // namespace funds

// Creates the controls and subscribes to the answers. The grid has no columns yet; they are built
// in Load, which is why the methods that work on rows call ensureLoaded first.
frmMFHoldDetails::frmMFHoldDetails() : forms::VbForm(kForm) {
    setMdiChild(true);
    setKeyPreview(true);
    setHideOnClose(false);
    setCaption(QStringLiteral("Holding Details"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame9"));
    auto* top = new QGridLayout(frame);
    top->setContentsMargins(8, 6, 8, 6);
    top->setHorizontalSpacing(10);
    top->setVerticalSpacing(4);
    auto* scheme = new QLabel(frame);
    scheme->setObjectName(QStringLiteral("lblSName"));
    labels_.lblSName = scheme;
    scheme->setStyleSheet(QStringLiteral("font-weight: bold; color: #000080;"));
    // Four figures a row; two on a screen narrower than the design's, where four do not fit.
    const int perRow = forms::ScreenSize().width() < 1024 ? 2 : 4;
    // A figure takes two cells, caption and value, so the scheme's name spans 2 * perRow of them
    // to fill the whole first row.
    top->addWidget(scheme, 0, 0, 1, 2 * perRow);
    using L = Labels;
    // One entry gives the caption, the object name and the member of Labels that keeps the
    // pointer. The order here is the order on the screen. CallResponse writes to these labels
    // without testing the pointers, so a new member of Labels needs an entry here.
    const std::tuple<const char*, const char*, QLabel * L::*> pairs[] = {
        {"Folio Number", "lblFNum", &L::lblFNum},
        {"First App Name", "lblAppName", &L::lblAppName},
        {"Mode of Holding", "lblMHold", &L::lblMHold},
        {"PAN", "lblPAN", &L::lblPAN},
        {"Units Held", "lblUHeld", &L::lblUHeld},
        {"Current NAV", "lblCNAV", &L::lblCNAV},
        {"Value for Holdings", "lblVHold", &L::lblVHold},
        {"ROI", "lblROI", &L::lblROI},
        {"Annualised ROI", "lblAnnROI", &L::lblAnnROI},
        {"Units Subscribed", "lblUSub", &L::lblUSub},
        {"Units Redeemed", "lblUReed", &L::lblUReed},
        {"Dividend Received", "lblDivRec", &L::lblDivRec},
    };
    int i = 0;
    for (const auto& [caption, name, member] : pairs) {
        auto* l = new QLabel(QString::fromLatin1(caption) + QStringLiteral(" :"), frame);
        auto* v = new QLabel(frame);
        v->setObjectName(QString::fromLatin1(name));
        labels_.*member = v;
        v->setMinimumWidth(110);
        v->setStyleSheet(QStringLiteral("font-weight: bold;"));
        // Row 0 holds the scheme's name, hence the 1. With four figures a row, entry 5 lands in
        // row 2, cells 2 and 3; with two a row it lands in row 3, cells 2 and 3.
        top->addWidget(l, 1 + i / perRow, (i % perRow) * 2, Qt::AlignRight);
        top->addWidget(v, 1 + i / perRow, (i % perRow) * 2 + 1);
        ++i;
    }
    DTPicker1_ = forms::NewDatePicker(this, "DTPicker1");
    DTPicker2_ = forms::NewDatePicker(this, "DTPicker2");
    cmdQuery_ = new QPushButton(QStringLiteral("Query"), this);
    cmdQuery_->setObjectName(QStringLiteral("cmdQuery"));
    cmdQuery_->setAutoDefault(false);
    auto* dates = new QHBoxLayout;
    dates->setContentsMargins(8, 4, 8, 4);
    // A caption keeps apart from the date box it names.
    dates->setSpacing(6);
    dates->addWidget(new QLabel(QStringLiteral("From Date"), this));
    dates->addWidget(DTPicker1_);
    dates->addSpacing(12);
    dates->addWidget(new QLabel(QStringLiteral("To Date"), this));
    dates->addWidget(DTPicker2_);
    dates->addSpacing(12);
    dates->addWidget(cmdQuery_);
    dates->addStretch(1);

    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    grid_->setSpareWidthShared(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
    layout->addLayout(dates);
    layout->addWidget(grid_, 1);
    // The grid handles Esc for itself, with the same effect as the form's KeyPress. The key is
    // cleared before unloadForm, so that nothing is written after the window has been told to go.
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            key = 0;
            unloadForm();
        }
    };
    connect(cmdQuery_, &QPushButton::clicked, this, [this] { cmdQuery_Click(); });
    err::Guard(QStringLiteral("frmMFHoldDetails.InitSubscribes"),
               [] { funds::SubscribeOnClient(modules::RowTopics<frmMFHoldDetails>()); });
    resize(1080, 430);
}

// The columns must be built first, because captions, bands and footers look them up by name. The
// date range is set here too, so a newly loaded window starts with the last ten years.
void frmMFHoldDetails::Load() {
    books::BuildGrid(*grid_, Columns());
    funds::SetCaptions(*grid_, {{"Dt", "Date"},
                                {"Desp", "Description"},
                                {"SUnit", "Units"},
                                {"SAmt", "Amount"},
                                {"RUnit", "Units"},
                                {"RAmt", "Amount"},
                                {"DivAmt", "Amount"},
                                {"BalUnits", "Balance Units"},
                                {"Pair", "Paired Flag"}});
    const char* bands[] = {"", "Subscription", "Redemption", "Dividend", ""};
    // The count must match the list of captions. Two bands have no caption, so the names are
    // numbered, Band0 to Band4, to keep them distinct.
    for (int b = 0; b < 5; ++b) {
        grid::GridBand band;
        band.name = QStringLiteral("Band%1").arg(b);
        band.caption = QString::fromLatin1(bands[b]);
        grid_->addBand(band);
    }
    // The numbers refer to the bands in the order added above. Key is left out, being hidden and
    // not open to customising.
    const std::pair<const char*, int> inBand[] = {
        {"Dt", 0},    {"Desp", 0}, {"NAV", 0},    {"SUnit", 1},    {"SAmt", 1},
        {"RUnit", 2}, {"RAmt", 2}, {"DivAmt", 3}, {"BalUnits", 4}, {"Pair", 4}};
    for (const auto& [field, band] : inBand) {
        const int c = grid_->columnByField(QLatin1String(field));
        grid_->setColumnBand(c, band);
        // Bands 1 to 3 hold the numeric columns; the outer two hold texts and get no sum.
        if (band >= 1 && band <= 3) {
            grid::GridColumn column = grid_->column(c);
            // The second letter tells units from amounts: "SUnit" and "RUnit" have a U there and
            // get three decimals, "SAmt", "RAmt" and "DivAmt" do not and get two. A new column in
            // these bands has to follow this pattern.
            column.decimalPlaces = field[1] == 'U' ? 3 : 2;
            column.summaryFooterType = 1;
            // A zero before the point, so that a sum below one and a nil sum read as numbers.
            column.summaryFooterFormat = column.decimalPlaces == 3
                                             ? QStringLiteral("#########0.000")
                                             : QStringLiteral("#########0.00");
            grid_->setColumn(c, column);
        }
    }
    grid_->setFooterVisible(true);
    grid_->table().setKeyField(QStringLiteral("Key"));
    const QDate today = QDate::currentDate();
    // Qt moves a day that does not exist to the last one of the month: from 29 February 2024 this
    // gives 28 February 2014.
    DTPicker1_->setDate(today.addYears(-10));
    DTPicker2_->setDate(today);
    funds::ScaleToScreen(*this);
}

void frmMFHoldDetails::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm();
    }
}

// Closing and reopening the table drops its rows; the refresh then brings the grid in line with
// it. The labels keep their texts until the next summary overwrites them.
void frmMFHoldDetails::ClearRows() {
    ensureLoaded();
    grid_->table().close();
    grid_->table().open();
    grid_->table().refresh();
}

void frmMFHoldDetails::cmdQuery_Click() {
    ensureLoaded();
    err::Guard(QStringLiteral("frmMFHoldDetails.cmdQuery_Click"), [&] {
        // Checked before anything is cleared, so a refused range leaves the rows on the screen.
        // Equal dates pass and ask for a single day.
        if (DTPicker1_->date() > DTPicker2_->date()) {
            prompt::MsgBox(QStringLiteral("From Date Should be Less than To Date"));
            return;
        }
        ClearRows();
        AskDetail(funds::DateNumber(DTPicker1_->date()), funds::DateNumber(DTPicker2_->date()),
                  hWnd());
    });
}

// Reads the holding from the shared context at the moment of the call. After a double click on
// another row of the holding book, Query therefore asks for that other holding. The dates are
// numbers of the form year, month, day, such as 20240305.
void frmMFHoldDetails::AskDetail(int32_t fromDate, int32_t toDate, int32_t sender) {
    const funds::HoldDetailValues& c = funds::HoldDetailContext();
    // Text fields without a value are sent as one space. These strings must outlive the Send
    // below, since the record keeps just their pointers.
    const platform::Bstr blank = funds::Wide(QStringLiteral(" "));
    const platform::Bstr folio = funds::Wide(c.Folio.trimmed());
    const platform::Bstr client = funds::Wide(c.ClientCode.trimmed());
    const platform::Bstr symbol = funds::Wide(c.UniqueSymbol.trimmed());
    rec::FundQueryRec q{};
    q.QueryKind = 3;
    q.Unused = 1;
    q.Segment = 9;
    q.IpoStatus = 11;
    q.StartDate = fromDate;
    q.EndDate = toDate;
    q.Symbol = blank.get();
    // Some values travel in fields with other names: the folio goes in IssueName and the unique
    // symbol in ResumeNo, while Symbol itself is blank.
    q.IssueName = folio.get();
    q.SchemeName = blank.get();
    q.OrderNo = blank.get();
    q.ClientCode = client.get();
    q.ResumeNo = symbol.get();
    q.ExchangeRefNo = blank.get();
    // A result other than zero means the query was not taken. That is logged and kept for
    // lastSendResult; no message is shown, and the grid stays as ClearRows left it.
    lastSend_ = mdlMainGenericCode::Send(sender, "UIIPOQRYRQ", &q, static_cast<int32_t>(sizeof q));
    if (lastSend_ != 0) {
        funds::TraceLog(
            QStringLiteral("frmMFHoldDetails: the holding detail query was not taken (%1)")
                .arg(lastSend_));
    }
}

// Overwrites the labels with the summary of the holding. It does not touch the grid, so it may
// come before, between or after the transaction rows.
void frmMFHoldDetails::CallResponse(const notification::HoldingDetailItem& item) {
    ensureLoaded();
    using H = rec::HoldingDetailRec;
    CNV = item.Nav;
    const Labels& l = labels_;
    const auto number = [&](char16_t* H::*field) { return Number(item.text(field)); };
    l.lblROI->setText(item.text(&H::ROI));
    l.lblAnnROI->setText(item.text(&H::AnnualisedROI));
    // Written in Qt's general format with up to six significant digits, not with fixed decimals
    // like the figures below: 12.5 stays "12.5".
    l.lblCNAV->setText(QString::number(CNV));
    l.lblUHeld->setText(Fixed(number(&H::UnitsHeld), 3));
    l.lblUSub->setText(Fixed(number(&H::UnitsSubscribed), 3));
    l.lblUReed->setText(Fixed(number(&H::UnitsRedeemed), 3));
    l.lblVHold->setText(Fixed(number(&H::HoldingValue), 2));
    l.lblDivRec->setText(Fixed(number(&H::DividendReceived), 2));
    l.lblSName->setText(item.text(&H::SchemeName));
    l.lblAppName->setText(item.text(&H::FirstName));
    l.lblPAN->setText(item.text(&H::AppPan1));
    // The folio comes from the context that the query was built from, not from the answer.
    l.lblFNum->setText(funds::HoldDetailContext().Folio);
    const QString mode = funds::ModeOfHoldingText(item.raw.HoldingType);
    // A code without a text leaves the label as it was.
    if (!mode.isEmpty()) {
        l.lblMHold->setText(mode);
    }
}

void frmMFHoldDetails::CallResponseDet(const notification::HoldingTxnItem& item) {
    ensureLoaded();
    // Kept in the member, which is readable as a property, and passed on from there to the row's
    // NAV column.
    NAV = item.Nav;
    err::Guard(QStringLiteral("frmMFHoldDetails.RandomAddRowsToGridDataSet"), [&] {
        const books::RowValues values = funds::HoldingTxnValues(item, NAV);
        funds::AppendRow(*grid_, values);
    });
}
