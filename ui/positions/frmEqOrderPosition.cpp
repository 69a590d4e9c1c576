/*
 * Shows one investor's equity positions, open orders and profit and loss in three grids over the
 * same fields, one grid meant to be seen at a time. A refresh clears the grids, sends one query
 * and disables the Refresh button; that disabled button is the mark of a running query which the
 * timer, the Escape keys and the query-end handler read. Each reply row goes through CallResponse
 * to AddReplyRow, which writes it to the grids it has figures for, and fixcontrol then sets the
 * buttons from the row counts. Clicks on grid cells lead to conversion, square-off or cancel
 * requests.
 */
#include "positions/frmEqOrderPosition.h"

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QFile>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "positions/PositionShared.h"
#include "positions/frmConDelivery.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/modules/modCommon.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/PositionRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/Topics.h"
#include "widgets/LookAheadList.h"
#include "widgets/style/Glyphs.h"
#include "widgets/style/ThemeFonts.h"

using session::Edition;

namespace rec = pelk::records;
using grid::FieldKind;

namespace pelkui_positions {

// Binds the window to its messages: reply rows go to CallResponse, the no-positions signal to
// fixcontrol, which then finds the grids empty and switches the buttons off, and the end of the
// wait to QueryWaitEnded. The constructor subscribes to the row topics of this same window type.
void RegisterFrmEqOrderPosition() {
    modules::RegisterWindow<frmEqOrderPosition>(QStringLiteral("frmEqOrderPosition"))
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmEqOrderPosition::QueryWaitEnded)
        .row(notification::rows::UIEQMARPOSQRY(), &frmEqOrderPosition::CallResponse)
        .row(notification::PositionRows(), &notification::PositionRowRoad::noPositions,
             &frmEqOrderPosition::fixcontrol, topics::UINOREC)
        .workspace(menus::mniEqPosition, modules::Placement::Single)
        .segmentItem(modules::Segment::Equity, menus::mniEqPosition);
}

}  // namespace pelkui_positions

namespace {

// These captions are state as well as text. Outside the Ulvan edition the view handlers and
// printing compare a button's text with them to learn which grid is shown, so a caption set from
// another literal would break the switching. The doubled ampersand is Qt's escape for a plain one;
// text() returns it doubled, so comparisons with the constant hold.
const QString kOrderView = QStringLiteral("Order View");
const QString kTradeView = QStringLiteral("Trade View");
const QString kPLView = QStringLiteral("P&&L View");
// The legend explains the codes AddReplyRow writes into the cells: DL, CN, SQ and the asterisk.
// The second text lacks SQ and replaces the first where the square-off column and button are taken
// away.
const QString kLegend =
    QStringLiteral("DL::Delivery   CN::Cancel   SQ::Square Off  * - Institutional Orders");
const QString kLegend4 = QStringLiteral("DL::Delivery   CN::Cancel   * - Institutional Orders");
// The order matters: entry 6, "All", is selected by index at load and when the window is reset,
// and 6 is also the board sent when the typed text is not in this list. The blank at the end of
// "Foreign " is part of the text that contains() compares.
const QStringList kBoards = {QStringLiteral("Normal"),  QStringLiteral("Spot"),
                             QStringLiteral("Oddlot"),  QStringLiteral("Bulk"),
                             QStringLiteral("Auction"), QStringLiteral("Foreign "),
                             QStringLiteral("All")};

// The data set of the three grids.
using positions::Col;
using positions::FieldDef;
using positions::Look;
// The row key joins symbol, product, exchange and unique symbol: a cut key would merge two
// instruments' rows, so it is kept whole.
constexpr FieldDef kFields[] = {
    {"Exch", FieldKind::Text, 10},      {"Symbol", FieldKind::Text, 20},
    {"ScripGroup", FieldKind::Text, 5}, {"Series", FieldKind::Text, 10},
    {"Segment", FieldKind::Text, 10},   {"BQty", FieldKind::Double, 0},
    {"BValue", FieldKind::Double, 0},   {"BPrice", FieldKind::Double, 0},
    {"SQty", FieldKind::Double, 0},     {"SValue", FieldKind::Double, 0},
    {"SSQty", FieldKind::Double, 0},    {"SPrice", FieldKind::Double, 0},
    {"NQty", FieldKind::Double, 0},     {"NValue", FieldKind::Double, 0},
    {"AVGPrice", FieldKind::Double, 0}, {"COBuy", FieldKind::Double, 0},
    {"COSell", FieldKind::Double, 0},   {"BOQty", FieldKind::Double, 0},
    {"BOValue", FieldKind::Double, 0},  {"SOQty", FieldKind::Double, 0},
    {"SOValue", FieldKind::Double, 0},  {"SOPrice", FieldKind::Double, 0},
    {"NetP/L", FieldKind::Double, 0},   {"MTMP/L", FieldKind::Double, 0},
    {"MHeld", FieldKind::Double, 0},    {"CTOD", FieldKind::Text, 20},
    {"SQOff", FieldKind::Text, 20},     {"Cancel", FieldKind::Text, 20},
    {"CQty", FieldKind::Double, 0},     {"UNIQ", FieldKind::Text, 0},
    {"BFQty", FieldKind::Double, 0},    {"Check", FieldKind::Text, 20},
    {"EQType", FieldKind::Text, 5},     {"Board", FieldKind::Text, 15},
};

// The columns that identify the instrument, put first in all three grids. Each entry gives band,
// caption, field, width and look; the field must be one of kFields.
std::vector<Col> StockColumns() {
    return {{"Stock Information", "Exch", "Exch", 40, Look::Plain},
            {"Stock Information", "Symbol", "Symbol", 90, Look::Plain},
            {"Stock Information", "Series", "Series", 40, Look::Plain},
            {"Stock Information", "Segment", "Segment", 70, Look::Plain},
            {"Stock Information", "Board", "Board", 60, Look::Plain},
            {"Stock Information", "ScripGroup", "ScripGroup", 70, Look::Plain}};
}

// GridClick recognises the action columns by the captions "Convert", "SQ. Off" and "Check", not by
// position, so renaming one here without changing it there leaves its cells dead. The "Closed" and
// "MTM (Open)" columns read fields whose names contain a slash, "NetP/L" and "MTMP/L", which must
// be spelled the same in AddReplyRow.
std::vector<Col> PositionColumns() {
    return positions::Joined(StockColumns(),
                             {{"Brought Forward", "Qty", "BFQty", 100, Look::Quantity},
                              {"Buy Trade Position", "Buy Qty", "BQty", 64, Look::Quantity},
                              {"Buy Trade Position", "Buy Value", "BValue", 78, Look::Value},
                              {"Buy Trade Position", "Buy Avg", "BPrice", 64, Look::Price},
                              {"Sell Trade Position", "Sell Qty", "SQty", 64, Look::Quantity},
                              {"Sell Trade Position", "Sell Value", "SValue", 78, Look::Value},
                              {"Sell Trade Position", "SS Qty", "SSQty", 64, Look::Quantity},
                              {"Sell Trade Position", "Sell Avg", "SPrice", 64, Look::Price},
                              {"Net Position", "Net Qty", "NQty", 64, Look::Quantity},
                              {"Net Position", "Net Value", "NValue", 78, Look::Value},
                              {"Net Position", "Avg. Price", "AVGPrice", 64, Look::Price},
                              {"P/L Details", "Closed", "NetP/L", 78, Look::Value},
                              {"P/L Details", "MTM (Open)", "MTMP/L", 78, Look::Value},
                              {"Options", "Convert", "CTOD", 44, Look::Action},
                              {"Options", "SQ. Off", "SQOff", 44, Look::Action},
                              {"Options", "Check", "Check", 44, Look::CheckBox},
                              {"Options", "Position Type", "EQType", 80, Look::Centred}});
}

// The column captioned "SS Qty" reads the field SOPrice, which AddReplyRow fills from the record's
// Int16. It is a quantity despite the field's name and is therefore drawn as one.
std::vector<Col> OrderColumns() {
    return positions::Joined(StockColumns(),
                             {{"Buy Order Position", "Buy Qty", "BOQty", 64, Look::Quantity},
                              {"Buy Order Position", "Buy Value", "BOValue", 78, Look::Value},
                              {"Sell Order Position", "Sell Qty", "SOQty", 64, Look::Quantity},
                              {"Sell Order Position", "Sell Value", "SOValue", 78, Look::Value},
                              {"Sell Order Position", "SS Qty", "SOPrice", 64, Look::Quantity},
                              {"Margin Information", "Margin Held", "MHeld", 78, Look::Value},
                              {"Options", "Convert", "CTOD", 44, Look::Action, false},
                              {"Options", "SQ. Off", "SQOff", 44, Look::Action, false},
                              {"Options", "Cancel", "Cancel", 44, Look::Action}});
}

// There is no action column here, which is why this grid is wired without a click pointer and its
// cells start nothing.
std::vector<Col> PLColumns() {
    return positions::Joined(StockColumns(),
                             {{"Closed Position", "Buy Value", "COBuy", 78, Look::Value},
                              {"Closed Position", "Sell Value", "COSell", 78, Look::Value},
                              {"Closed Position", "Closed Qty", "CQty", 64, Look::Quantity},
                              {"P/L Details", "Closed", "NetP/L", 78, Look::Value},
                              {"P/L Details", "MTM (Open)", "MTMP/L", 78, Look::Value}});
}

// Gives each band a fixed object name found by its caption. Load looks up "TreeListBand5" to hide
// the brought-forward band, so that name and its caption must stay paired. The returned pointers
// are string literals and live as long as the program.
const char* BandObjectName(const QString& caption, int index) {
    static const std::vector<std::pair<QString, const char*>> names = {
        {QStringLiteral("Stock Information"), "TreeListBand1"},
        {QStringLiteral("Brought Forward"), "TreeListBand5"},
        {QStringLiteral("Buy Trade Position"), "TreeListBand6"},
        {QStringLiteral("Sell Trade Position"), "TreeListBand10"},
        {QStringLiteral("Net Position"), "TreeListBand2"},
        {QStringLiteral("P/L Details"), "TreeListBand3"},
        {QStringLiteral("Options"), "TreeListBand4"}};
    for (const auto& [c, n] : names) {
        if (c == caption) {
            return n;
        }
    }
    // Bands not in the table are named by their index, held between 0 and 6 so the array is never
    // read outside its ends. "Buy Order Position" at index 1 becomes "Band1"; an index of 9 would
    // become "Band6".
    static const char* const others[] = {"Band0", "Band1", "Band2", "Band3",
                                         "Band4", "Band5", "Band6"};
    return others[std::clamp(index, 0, 6)];
}

// Gives a grid the whole field set, whichever columns it shows, so one list of values from
// AddReplyRow fits all three. UNIQ is the key field by which a row is found again. The position
// grid also passes through here when its stored layout is loaded.
void Build(grid::DataGrid& g, const std::vector<Col>& columns) {
    positions::BuildBandedGrid(
        g, kFields, columns, QStringLiteral("UNIQ"),
        [](const QString& caption, int index) {
            return QString::fromLatin1(BandObjectName(caption, index));
        },
        QStringLiteral("#########0.00"));
}

// Reads the numbers the server sends as text. Blanks around the number are dropped, and empty or
// unreadable text counts as 0: " 12.5 " gives 12.5, "abc" gives 0. Thousands separators are not
// understood, so "1,250" also gives 0.
double Number(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// A field without a column in this grid is passed over, so callers can run the same rule over
// several grids.
void HideColumn(grid::DataGrid& g, const char* field) {
    const int c = g.columnByField(QString::fromLatin1(field));
    if (c >= 0) {
        g.setColumnVisible(c, false);
    }
}

}  // namespace

// One layout file serves the position grid alone; the order and profit grids have no stored
// layout. Load reads this path, and AskLayout and EscapeHide save to it.
QString frmEqOrderPosition::LayoutPath() {
    return session::ConfigFilePath(QStringLiteral("EQPosition"));
}

// Counts the columns as defined, not as shown, so columns hidden by the user or by the edition are
// included.
int frmEqOrderPosition::PositionColumnCount() {
    return static_cast<int>(PositionColumns().size());
}

// Builds the window once: first the inputs and buttons, then the grids, which must exist before
// the footer stacks them and before the buttons are wired to them. The subscription comes last,
// when everything CallResponse touches has been created.
frmEqOrderPosition::frmEqOrderPosition()
    : books::BookWindow(QStringLiteral("frmEqOrderPosition"),
                        QStringLiteral("Investor Equity Trade Position")) {
    setCaption(QStringLiteral("Investor Equity Trade Position"));
    // Closing hides the window instead of destroying it, so grids, captions and the chosen board
    // survive a close. QueryUnload therefore has to put them back by hand.
    setHideOnClose(true);
    const positions::InvestorFrame investor =
        positions::MakeInvestorFrame(*this, QStringLiteral("Investor Name"));
    QWidget* frame = investor.frame;
    QHBoxLayout* row = investor.row;
    cmbInvestorID_ = investor.investor;
    lblInvestName_ = investor.nameCaption;
    lbltxtInvName_ = investor.name;
    auto* lblBoard = new QLabel(QStringLiteral("Board"), frame);
    lblBoard->setObjectName(QStringLiteral("lblBoard"));
    cmbBoard_ = new QComboBox(frame);
    cmbBoard_->setObjectName(QStringLiteral("cmbBoard"));
    // The user can type here, so the text need not be a known board. A refresh then asks for board
    // 6, while Cancel All and SquareOffAll stop with an error when the name has no board index.
    cmbBoard_->setEditable(true);
    cmdRefresh_ = Button(QStringLiteral("cmdrefresh"), QStringLiteral("Refresh"));
    cmdOrderPosition_ = Button(QStringLiteral("cmdOrderPosition"), kOrderView);
    cmdShowFilter_ = Button(QStringLiteral("cmdShowFilter"), QStringLiteral("Show Filter"));
    cmdCustomize_ = Button(QStringLiteral("cmdCustomize"), QStringLiteral("Customize"));
    cmdPL_ = Button(QStringLiteral("cmdPL"), kPLView);
    cmdExport_ = Button(QStringLiteral("cmdExport"), QStringLiteral("Export"));
    cmdSquareoff_ = Button(QStringLiteral("cmdSquareoff"), QStringLiteral("SquareOffAll"));
    cmdCancel_ = Button(QStringLiteral("cmdCancel"), QStringLiteral("Cancel All"));
    cmdBulkConvert_ = Button(QStringLiteral("cmdBulkConvert"), QStringLiteral("Bulk Convert"));
    cmdPrint_ = Button(QStringLiteral("cmdPrint"), QString());
    // The inputs on the first line, the view and action buttons on the second.
    row->addWidget(investor.investorCaption);
    row->addWidget(cmbInvestorID_);
    row->addWidget(lblInvestName_);
    row->addWidget(lbltxtInvName_);
    row->addSpacing(12);
    row->addWidget(lblBoard);
    row->addWidget(cmbBoard_);
    row->addWidget(cmdRefresh_);
    row->addStretch(1);
    positions::ButtonLine(investor,
                          {cmdOrderPosition_, cmdPL_, cmdShowFilter_, cmdCustomize_, cmdExport_,
                           cmdPrint_, cmdSquareoff_, cmdCancel_, cmdBulkConvert_},
                          *cmdRefresh_);

    pos_ = new grid::DataGrid(this);
    pos_->setObjectName(QStringLiteral("grdEqPos"));
    order_ = new grid::DataGrid(this);
    order_->setObjectName(QStringLiteral("grdEqOrder"));
    pl_ = new grid::DataGrid(this);
    pl_->setObjectName(QStringLiteral("grdEqPL"));
    BuildGrids();
    const positions::PositionFooter footer =
        positions::StackPositionGrids(*this, frame, *pos_, *order_, *pl_, kLegend);
    Label1_ = footer.legend;
    Check1_ = footer.checkAll;

    // Another investor typed or picked: the rows shown are no longer his.
    cmbInvestorID_->setRowsLeft([this] {
        // The buttons must be set after the rows are gone, because fixcontrol works from the row
        // counts. CallResponse also drops rows still arriving for the investor who was left.
        ClearDataSet();
        fixcontrol();
    });
    positions::WirePositionButtons(
        *this,
        {cmdRefresh_, cmdOrderPosition_, cmdPL_, cmdShowFilter_, cmdCustomize_, cmdExport_,
         cmdPrint_, cmdCancel_, cmdSquareoff_, cmdBulkConvert_, Check1_},
        *pos_, &frmEqOrderPosition::cmdrefresh_Click, &frmEqOrderPosition::cmdPrint_Click);
    // The timer is not stopped when an answer comes; it fires later and finds the Refresh button
    // enabled, which means nothing is waiting. A new refresh restarts it, so an old deadline
    // cannot cut a newer query short.
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (!cmdRefresh_->isEnabled()) {
            notification::ReleaseQueryKind(notification::kPositions);
        }
    });
    // Form_Initialize: the reply topics, once for the program.
    notification::MainSubscriptions::SubscribeAll(mdlMainGenericCode::ClientHandle(),
                                                  modules::RowTopics<frmEqOrderPosition>());
    setMinimumSize(1016, 257);
    resize(1016, 330);
}

// The position and order grids each get their own stored click point; the profit grid gets none
// and so no click handling.
void frmEqOrderPosition::BuildGrids() {
    Build(*pos_, PositionColumns());
    Build(*order_, OrderColumns());
    Build(*pl_, PLColumns());
    WirePositionGrid(*pos_, &posPointer_);
    WirePositionGrid(*order_, &orderPointer_);
    WirePositionGrid(*pl_, nullptr);
    // The brought-forward quantity cannot be hidden by the user.
    positions::LockColumn(*pos_, "BFQty", false);
}

// Gives one grid its printing header, layout tracking, drawing, Escape key and, where a pointer is
// passed, click handling. The handlers keep the window and the grid by address, so both must
// outlive them.
void frmEqOrderPosition::WirePositionGrid(grid::DataGrid& g, QPoint* pointer) {
    WireGrid(g);
    grid::DataGrid* grid = &g;
    g.events.OnCreateReportArea = [this](print::ReportArea& area, int kind) {
        mdlMain::SetPrintProperties(area, kind, Caption(),
                                    QStringLiteral("Investor ID :") + InvestorForPrint(),
                                    mdlMain::PrintDateTimeLine());
    };
    // Showing or hiding a column marks the layout as changed, and that flag alone decides whether
    // leaving the window asks to save it.
    g.events.OnColumnHidden = [this](int) { LayoutChanged = true; };
    g.events.OnColumnShown = [this](int) { LayoutChanged = true; };
    g.events.OnFilterChanged = [grid] { grid->table().refresh(); };
    // The index is taken once, when the grid is wired. The order and profit grids have no such
    // column, get a negative index, and so draw every cell in the theme font.
    const int check = g.columnByField(QStringLiteral("Check"));
    g.setCustomDraw([check, grid](int, int column, bool selected, bool, grid::CellStyle& cell) {
        // The check column's codes are drawn as boxes by the symbol font.
        cell.font = column == check ? grid->scaledFont(QFont(QStringLiteral("Wingdings"), 12))
                                    : books::ThemeCellFont(*grid);
        // The light cyan background is left off selected cells, so the grid's own selection colour
        // stays visible.
        if (!selected) {
            cell.background = QColor(205, 254, 254);
        }
    });
    // Escape inside a grid passes that grid to EscapeHide, which then empties this one and is not
    // held back by a running bulk conversion. Escape handled by the window's KeyPress passes null
    // instead.
    g.events.OnKeyPress = [this, grid](int16_t& key) {
        if (key == 27) {
            EscapeHide(grid);
        }
    };
    if (pointer != nullptr) {
        positions::TrackClicks(g, pointer, [this](grid::DataGrid& clicked, int row, int column) {
            GridClick(clicked, row, column);
        });
    }
}

// Brings the window to its first state. The stored layout is loaded before EditionColumns runs, so
// a saved layout cannot bring back a column that the edition takes away.
void frmEqOrderPosition::Load() {
    err::Guard(QStringLiteral("frmEqOrderPosition.Form_Load"), [this] {
        ClearDataSet();
        messagecentre::CentreState& s = messagecentre::State();
        // These two values live in the message centre's shared state, not in this window, so they
        // would otherwise carry over from earlier use.
        s.EqBulkConvertActive = false;
        s.EqConvertPending = 0;
        cmbBoard_->clear();
        cmbBoard_->addItems(kBoards);
        cmbBoard_->setCurrentIndex(6);
        positions::LoadStoredLayout(*pos_, LayoutPath(),
                                    [](grid::DataGrid& g) { Build(g, PositionColumns()); });
        // The box ticks rows for bulk conversion, which this edition keeps switched off, so it is
        // hidden.
        if (session::IsEdition(Edition::Ulvan)) {
            Check1_->hide();
        }
        fixcontrol();
        forms::ScaleFormToScreen(*this);
        EditionColumns();
        // In this edition the captions do not change with the view: the order button leads to the
        // orders and the second button, captioned "Trade View", leads back to the positions.
        // Neither click shows the profit grid. OrderViewActive, not the captions, tells which view
        // is up.
        if (session::IsEdition(Edition::Ulvan)) {
            cmdPL_->setText(kTradeView);
            cmdOrderPosition_->setText(kOrderView);
            cmdSquareoff_->hide();
            positions::LockColumn(*pos_, "SQOff", true);
            Label1_->setText(kLegend4);
            const int bf = pos_->bandByName(QStringLiteral("TreeListBand5"));
            if (bf >= 0) {
                pos_->setBandVisible(bf, false);
            }
        }
    });
}

void frmEqOrderPosition::Activate() {
    err::Guard(QStringLiteral("frmEqOrderPosition.Form_Activate"), [this] {
        cmbInvestorID_->ApplyUserType();
        EditionColumns();
    });
}

// The edition's column rules; also applied at load, so that a window never activated (a
// workspace restored behind another) shows no column its edition hides.
void frmEqOrderPosition::EditionColumns() {
    // SOPrice in the order grid and SSQty in the position grid are the two columns captioned "SS
    // Qty"; the profit grid has no counterpart. Series is part of all three grids, hence the loop.
    if (session::IsEdition(Edition::Mbrtl)) {
        for (grid::DataGrid* g : {pos_, order_, pl_}) {
            HideColumn(*g, "Series");
        }
        positions::LockColumn(*order_, "SOPrice", true);
        positions::LockColumn(*pos_, "SSQty", true);
    } else if (session::IsEdition(Edition::Ulvan)) {
        cmdBulkConvert_->setEnabled(false);
        for (grid::DataGrid* g : {pos_, order_, pl_}) {
            positions::LockColumn(*g, "Series", true);
        }
        positions::LockColumn(*pos_, "CTOD", true);
    }
}

// One reply row can stand in all three grids, so they are emptied together. AddReplyRow writes
// rows and never removes one, so without this call before a query, instruments missing from the
// new answer would stay on screen.
void frmEqOrderPosition::ClearDataSet() {
    positions::EmptyGrids({pos_, order_, pl_});
}

// Starts a query. The Refresh button is disabled before the record is sent, because that is how
// the window shows it is waiting; an ending that arrived while the button was still enabled would
// be ignored by QueryWaitEnded.
void frmEqOrderPosition::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmEqOrderPosition.cmdrefresh_Click"), [this] {
        ClearDataSet();
        const QString investor = cmbInvestorID_->text();
        // Without an investor nothing is sent and the grids stay empty. The box gets the focus
        // only when it is enabled, since a disabled widget cannot take it.
        if (positions::InvestorMissing(investor)) {
            if (cmbInvestorID_->isEnabled()) {
                cmbInvestorID_->setFocus();
            }
            return;
        }
        cmbInvestorID_->RowsAskedFor(investor);
        // The query record takes the buffer of this string, so the string must stay alive until
        // SendRecord has returned.
        const platform::Bstr id = positions::WideText(investor);
        rec::PositionQueryRec query{};
        query.InvestorId = id.get();
        query.LastInstrumentNo = 0;
        query.Product = mdlGenericCodes::GetMarketSegmentNo(mdlEnum::GetInstrumentTypeName(0));
        query.Segment = 1;
        const int32_t board = positions::BoardIndexOfName(cmbBoard_->currentText());
        // The chosen board counts only when its text is exactly one of kBoards and also has an
        // index. Anything else asks for 6, "All": "normal" in small letters is not in the list, so
        // it gives 6.
        query.Board = board >= 0 && kBoards.contains(cmbBoard_->currentText()) ? board : 6;
        // The grids are empty here, so this switches the view and action buttons off while the
        // query runs. It leaves the Refresh button alone.
        fixcontrol();
        cmdRefresh_->setEnabled(false);
        setCloseButtonEnabled(false);
        notification::MarkQueryPending(notification::kPositions);
        // The result decides how the wait ends. When nobody answers, the query is ended at once,
        // for otherwise the Refresh button would stay disabled with no reply to come. When it was
        // sent, the timer limits the wait; it takes milliseconds, so 30 seconds become 30000.
        const int32_t sent = positions::SendRecord("EQPOSQRYQ", &query, sizeof query);
        positions::Log(QStringLiteral("EQOrderPosition  After SendMsg"));
        if (positions::NobodyAnswers(sent)) {
            // Nothing will end this query: the window is given back at once.
            messagecentre::RespLogMessages(
                QStringLiteral("   Pelk :  Equity Position Query Not Sent - the position "
                               "service is not available"),
                4);
            notification::QueryEnd(notification::kPositions);
        } else {
            timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
        }
        // Chooses the account kept for order entry. The investor just asked for comes first, when
        // its setting is 1; then the office's id, when that setting is 1; otherwise the kept
        // account is cleared.
        const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
        QString& retained = mdlMain::OrderEntryContext().RetainedAccount;
        retained = d.RetainAccountCode == 1 ? investor.trimmed()
                   : d.RetainOfficeId == 1  ? d.OfficeId.trimmed()
                                            : QString();
    });
}

void frmEqOrderPosition::cmdrefresh_GotFocus() {
    cmbInvestorID_->ShowName();
}

// Runs once for each reply row. Rows are dropped when the investor box has moved on, so one
// investor's rows do not appear under another's name. The view-dependent settings must follow
// fixcontrol, which switches Cancel and Customize by row count without regard to the view.
void frmEqOrderPosition::CallResponse(const notification::EquityPositionItem& item) {
    if (cmbInvestorID_->RowsLeft()) {
        return;
    }
    AddReplyRow(item);
    fixcontrol();
    const bool plView = cmdPL_->text() == kPLView;
    // A caption other than "Order View" means the order grid is shown outside Ulvan: Cancel stays
    // on and Customize, which belongs to the position grid, goes off. The last branch is reached
    // in Ulvan with its order view up, where Cancel keeps the state fixcontrol gave it.
    if (cmdOrderPosition_->text() != kOrderView) {
        cmdCancel_->setEnabled(plView);
        cmdCustomize_->setEnabled(!plView);
    } else if (plView || !OrderViewActive) {
        cmdCancel_->setEnabled(false);
        cmdCustomize_->setEnabled(true);
    } else {
        cmdCustomize_->setEnabled(false);
    }
}

// Turns one record into a single list of values, then decides for each grid whether the record has
// anything to show there. The same key and values go to every chosen grid, so a row found in two
// of them agrees.
void frmEqOrderPosition::AddReplyRow(const notification::EquityPositionItem& item) {
    err::Guard(QStringLiteral("frmEqOrderPosition.RandomAddRowsToGridDataSet"), [&] {
        using P = rec::EquityPositionRec;
        const P& r = item.raw;
        // Both helpers take a pointer to a text member of the record. num turns empty or
        // unreadable text into 0, so the zero tests further down treat a blank amount as nothing
        // to show.
        const auto text = [&](char16_t* P::*field) { return item.text(field); };
        const auto num = [&](char16_t* P::*field) { return Number(item.text(field)); };
        // The three averages come from the item's own texts, not from the raw record. The one
        // called OtherPriceText is the net average shown as "Avg. Price".
        const double buyPrice = Number(item.BuyPriceText);
        const double netPrice = Number(item.OtherPriceText);
        const double sellPrice = Number(item.SellPriceText);
        const QString symbol = text(&P::Symbol);
        const QString unique = text(&P::Board);
        const QString exchange = mdlEnum::GetExchangeName(r.Exchange);
        const QString product = mdlEnum::GetProductName(r.PositionKind);
        // Symbol and unique symbol are trimmed and put in capitals, so differences in case or
        // padding do not make a second row. Symbol "abc ", kind 2, exchange 1 and unique symbol
        // "x1" give "ABC21X1". The unique symbol is read from the record's Board member.
        const QString key = symbol.trimmed().toUpper() + QString::number(r.PositionKind) +
                            QString::number(r.Exchange) + unique.trimmed().toUpper();
        // Some sources are not clear from their names: BFQty, the brought-forward quantity, comes
        // from Int52, and SOPrice, shown as the orders' "SS Qty", comes from Int16. The field
        // names must match kFields.
        books::RowValues values = {
            {QStringLiteral("UNIQ"), key},
            {QStringLiteral("Exch"), exchange},
            {QStringLiteral("Symbol"), symbol},
            {QStringLiteral("Series"), text(&P::Series)},
            {QStringLiteral("ScripGroup"), text(&P::Series)},
            {QStringLiteral("Segment"), product},
            {QStringLiteral("BQty"), r.BuyQty},
            {QStringLiteral("BValue"), num(&P::BuyValue)},
            {QStringLiteral("BPrice"), buyPrice},
            {QStringLiteral("SQty"), r.SellQty},
            {QStringLiteral("SValue"), num(&P::SellValue)},
            {QStringLiteral("SSQty"), r.ShortSellQty},
            {QStringLiteral("SPrice"), sellPrice},
            {QStringLiteral("NQty"), r.NetQty},
            {QStringLiteral("NValue"), num(&P::NetValue)},
            {QStringLiteral("AVGPrice"), netPrice},
            {QStringLiteral("MHeld"), num(&P::MarginHeld)},
            {QStringLiteral("NetP/L"), num(&P::NetProfitLoss)},
            {QStringLiteral("MTMP/L"), num(&P::MtmProfitLoss)},
            {QStringLiteral("COBuy"), num(&P::CarryBuy)},
            {QStringLiteral("COSell"), num(&P::CarrySell)},
            {QStringLiteral("BOQty"), r.BuyOrderQty},
            {QStringLiteral("BFQty"), r.Int52},
            {QStringLiteral("Board"), positions::BoardNameOfInstrument(unique, exchange)},
            {QStringLiteral("BOValue"), num(&P::BuyOrderValue)},
            {QStringLiteral("SOQty"), r.SellOrderQty},
            {QStringLiteral("SOValue"), num(&P::SellOrderValue)},
            {QStringLiteral("SOPrice"), r.Int16},
            {QStringLiteral("CQty"), r.CarriedQty},
        };
        // Only an intraday row with an open net quantity offers conversion and gets a tick box.
        // GridClick ignores an empty Check cell, so a row without a box cannot be ticked by a
        // click.
        if (product == QLatin1String("INTRADAY") && r.NetQty != 0) {
            values.emplace_back(QStringLiteral("CTOD"), QStringLiteral("DL"));
            values.emplace_back(QStringLiteral("Check"), positions::UntickedBox());
        } else {
            values.emplace_back(QStringLiteral("CTOD"), QString());
        }
        // The sign does not matter: a net quantity of -50 offers square-off just as 50 does.
        values.emplace_back(QStringLiteral("SQOff"),
                            r.NetQty != 0 ? QStringLiteral("SQ") : QString());
        values.emplace_back(QStringLiteral("Cancel"),
                            r.BuyOrderQty == r.SellOrderQty ? QString() : QStringLiteral("CN"));
        // The asterisk is the mark the legend explains as institutional orders; it is shown in the
        // "Position Type" column.
        if (text(&P::Text108).trimmed() == QLatin1String("I")) {
            values.emplace_back(QStringLiteral("EQType"), QStringLiteral("*"));
        }
        // A record belongs in a grid when at least one of that grid's figures is not zero. One
        // with just a net profit or loss of 250 goes to the position and profit grids but not to
        // the orders; one with zeros in all the tested figures is not shown.
        const bool toPositions =
            buyPrice != 0 || r.BuyQty != 0 || r.SellQty != 0 || r.ShortSellQty != 0 ||
            sellPrice != 0 || r.NetQty != 0 || netPrice != 0 || num(&P::BuyValue) != 0 ||
            num(&P::SellValue) != 0 || num(&P::NetValue) != 0 || num(&P::NetProfitLoss) != 0;
        const bool toOrders = r.BuyOrderQty != 0 || num(&P::BuyOrderValue) != 0 ||
                              r.SellOrderQty != 0 || num(&P::SellOrderValue) != 0 || r.Int16 != 0 ||
                              num(&P::MarginHeld) != 0;
        const bool toPL = num(&P::CarryBuy) != 0 || num(&P::CarrySell) != 0 || r.CarriedQty != 0 ||
                          num(&P::NetProfitLoss) != 0 || num(&P::MtmProfitLoss) != 0;
        for (auto [g, wanted] :
             {std::pair{pos_, toPositions}, std::pair{order_, toOrders}, std::pair{pl_, toPL}}) {
            if (wanted) {
                books::WriteRow(g->table(), QStringLiteral("UNIQ"), key, values);
            }
        }
    });
}

// Sets the buttons from the row counts. AllButtons must run first, because it also sets Print and
// Export, which are then corrected for the grid in view. With 3 order rows and an empty position
// grid in view, the view buttons go on while Print and Export go off.
void frmEqOrderPosition::fixcontrol() {
    const int rows =
        pos_->table().recordCount() + order_->table().recordCount() + pl_->table().recordCount();
    AllButtons(rows > 0);
    cmdExport_->setEnabled(false);
    // isHidden() tells whether the grid itself was hidden, not whether it can be seen now, so the
    // answer is right even while the whole window is hidden. Export is switched on for the
    // position grid alone, the one cmdExport_Click writes.
    if (!pos_->isHidden()) {
        cmdPrint_->setEnabled(pos_->table().recordCount() > 0);
        cmdExport_->setEnabled(pos_->table().recordCount() > 0);
    } else if (!order_->isHidden()) {
        cmdPrint_->setEnabled(order_->table().recordCount() > 0);
    } else if (!pl_->isHidden()) {
        cmdPrint_->setEnabled(pl_->table().recordCount() > 0);
    }
}

// The Refresh button is left out on purpose of its meaning: its state tells whether a query is
// running and must not follow the row counts. Bulk Convert stays off in the Ulvan edition whatever
// is asked.
void frmEqOrderPosition::AllButtons(bool enabled) {
    for (QPushButton* b : {cmdShowFilter_, cmdCustomize_, cmdExport_, cmdOrderPosition_, cmdPL_,
                           cmdSquareoff_, cmdCancel_, cmdPrint_}) {
        b->setEnabled(enabled);
    }
    cmdBulkConvert_->setEnabled(enabled && !session::IsEdition(Edition::Ulvan));
}

// In Ulvan the button always leads to the orders; elsewhere it switches between orders and
// positions. The customize window is closed first because it belongs to the position grid, which
// may be about to disappear.
void frmEqOrderPosition::cmdOrderPosition_Click() {
    pos_->closeCustomizeWindow();
    if (session::IsEdition(Edition::Ulvan)) {
        cmdCancel_->setEnabled(true);
        cmdSquareoff_->setEnabled(false);
        cmdBulkConvert_->setEnabled(false);
        cmdCustomize_->setEnabled(false);
        cmdPL_->setEnabled(true);
        order_->show();
        pl_->hide();
        pos_->hide();
        OrderViewActive = true;
        cmdExport_->setEnabled(false);
        cmdPrint_->setEnabled(order_->table().recordCount() > 0);
        return;
    }
    // The two captions change together so that at most one reads "Trade View", the one that leads
    // back. From the positions, a click here gives "Trade View" and "P&L View"; a click on the
    // other button then gives "Order View" and "Trade View".
    if (cmdOrderPosition_->text() == kOrderView) {
        cmdOrderPosition_->setText(kTradeView);
        if (cmdPL_->text() == kTradeView) {
            cmdPL_->setText(kPLView);
        }
        cmdCancel_->setEnabled(true);
        cmdSquareoff_->setEnabled(false);
        cmdBulkConvert_->setEnabled(false);
        cmdCustomize_->setEnabled(false);
        cmdPL_->setEnabled(true);
        order_->show();
        pl_->hide();
        pos_->hide();
    } else {
        cmdOrderPosition_->setText(kOrderView);
        cmdCustomize_->setEnabled(true);
        cmdCancel_->setEnabled(false);
        cmdSquareoff_->setEnabled(true);
        cmdBulkConvert_->setEnabled(true);
        cmdPL_->setEnabled(true);
        order_->hide();
        pl_->hide();
        pos_->show();
    }
}

// Counterpart of cmdOrderPosition_Click. In Ulvan it leads back to the positions, clearing
// OrderViewActive, and sets Print and Export from the position rows; elsewhere it switches between
// the profit grid and the positions.
void frmEqOrderPosition::cmdPL_Click() {
    if (session::IsEdition(Edition::Ulvan)) {
        cmdCustomize_->setEnabled(true);
        cmdCancel_->setEnabled(false);
        cmdSquareoff_->setEnabled(true);
        cmdBulkConvert_->setEnabled(false);
        cmdOrderPosition_->setEnabled(true);
        order_->hide();
        pl_->hide();
        pos_->show();
        OrderViewActive = false;
        cmdPrint_->setEnabled(pos_->table().recordCount() > 0);
        cmdExport_->setEnabled(pos_->table().recordCount() > 0);
        return;
    }
    if (cmdPL_->text() != kPLView) {
        cmdPL_->setText(kPLView);
        cmdCustomize_->setEnabled(true);
        cmdCancel_->setEnabled(false);
        cmdSquareoff_->setEnabled(true);
        cmdBulkConvert_->setEnabled(true);
        cmdOrderPosition_->setEnabled(true);
        order_->hide();
        pl_->hide();
        pos_->show();
    } else {
        cmdPL_->setText(kTradeView);
        // Coming straight from the orders, the other button still reads "Trade View". It must be
        // put back, or printing, which tests that caption first, would choose the order grid while
        // profit and loss is shown.
        if (cmdOrderPosition_->text() == kTradeView) {
            cmdOrderPosition_->setText(kOrderView);
        }
        pos_->closeCustomizeWindow();
        for (QPushButton* b : {cmdCustomize_, cmdCancel_, cmdSquareoff_, cmdBulkConvert_}) {
            b->setEnabled(false);
        }
        order_->hide();
        pos_->hide();
        pl_->show();
    }
}

// Works on the position grid alone, the one with a Check column and the one BulkConvert reads.
void frmEqOrderPosition::Check1_Click() {
    positions::SetAllTicks(pos_->table(), Check1_->isChecked());
}

void frmEqOrderPosition::cmdShowFilter_Click() {
    positions::ToggleFilters(*cmdShowFilter_, {pos_, order_, pl_});
}

void frmEqOrderPosition::cmdExport_Click() {
    Export(*pos_);
}

// Outside Ulvan the captions decide which grid is printed, so they must agree with the grid in
// view. In Ulvan the captions are fixed and visibility decides; with neither grid shown, nothing
// is printed.
void frmEqOrderPosition::cmdPrint_Click() {
    grid::DataGrid* chosen = nullptr;
    if (session::IsEdition(Edition::Ulvan)) {
        chosen = !order_->isHidden() ? order_ : !pos_->isHidden() ? pos_ : nullptr;
    } else if (cmdOrderPosition_->text() == kTradeView) {
        chosen = order_;
    } else if (cmdPL_->text() == kTradeView) {
        chosen = pl_;
    } else {
        chosen = pos_;
    }
    if (chosen != nullptr) {
        Print(*chosen);
    }
}

// A disabled box means the user cannot choose an investor, so the printed header takes the id of
// the session's own investor.
QString frmEqOrderPosition::InvestorForPrint() const {
    return cmbInvestorID_->isEnabled() ? cmbInvestorID_->text().trimmed()
                                       : session::Session().OwnInvestorId;
}

// One record type serves both requests: action 1 cancels orders and action 2 squares off. The two
// whole-window buttons and the clicks on single rows all send through here, so a change to the
// fixed members affects each of them.
void frmEqOrderPosition::SendBulkDelete(int32_t exchange, int32_t action, int32_t kind,
                                        int32_t board, const QString& symbolKey) {
    rec::BulkDeleteRec r{};
    r.ExchangeIndex = exchange;
    r.Action = action;
    r.PositionKind = kind;
    r.ProductIndex = 2;
    r.BoardIndex = board;
    r.SideIndex = 5;
    positions::SendBulkDelete(r, cmbInvestorID_->text(), symbolKey);
}

// The board is checked before the user is asked. Unlike a refresh, an unknown board does not fall
// back to "All": the type mismatch ends the action, so a mistyped name does not cancel orders on
// every board.
void frmEqOrderPosition::cmdCancel_Click() {
    err::Guard(QStringLiteral("frmEqOrderPosition.cmdCancelPending_Click"), [this] {
        const int32_t board = positions::BoardIndexOfName(cmbBoard_->currentText());
        if (board < 0) {
            err::Raise(13, QStringLiteral("Type mismatch"));
        }
        if (!positions::ConfirmedFor(
                cmbInvestorID_->text(),
                QStringLiteral("Do you want to perform Cancel All Pending ?"))) {
            return;
        }
        SendBulkDelete(5, 1, 3, board, QString());
    });
}

void frmEqOrderPosition::cmdSquareoff_Click() {
    err::Guard(QStringLiteral("frmEqOrderPosition.cmdSquareOff_Click"), [this] {
        const int32_t board = positions::BoardIndexOfName(cmbBoard_->currentText());
        if (board < 0) {
            err::Raise(13, QStringLiteral("Type mismatch"));
        }
        if (!positions::ConfirmedFor(
                cmbInvestorID_->text(),
                QStringLiteral("Do you want to perform Square-Off Net Open ?"))) {
            return;
        }
        // Switched off once confirmed, so a second click does not send the request again. It comes
        // back with a view change that enables it or when fixcontrol next finds rows.
        cmdSquareoff_->setEnabled(false);
        SendBulkDelete(5, 2, 3, board, QString());
        positions::Log(QStringLiteral("3"));
    });
}

// Handles clicks in the position and order grids. The captions of the clicked column choose the
// action, so moving columns does no harm, and the cell's code must also fit: a blank Convert or
// Check cell does nothing.
void frmEqOrderPosition::GridClick(grid::DataGrid& g, int tableRow, int column) {
    const bool orders = &g == order_;
    err::Guard(
        orders ? QStringLiteral("frmEqOrderPosition.grdEqorder_Click")
               : QStringLiteral("frmEqOrderPosition.grdEqPos_Click"),
        [&] {
            if (tableRow < 0 || column < 0 || tableRow >= g.table().recordCount()) {
                return;
            }
            grid::MemTable& t = g.table();
            // Makes the clicked row the current record. ConvertRow, FillConversionWindow and
            // SquareOffOrCancelRow take no row number and read the current record, so without this
            // they would act on another instrument.
            t.setRecNo(tableRow);
            const QString caption = g.column(column).caption;
            const QString cell = t.fieldByName(g.column(column).fieldName).toString();
            if (caption == QLatin1String("Convert") && cell == QLatin1String("DL")) {
                ConvertRow(g, orders);
            } else if (caption == QLatin1String("SQ. Off") || caption == QLatin1String("Cancel")) {
                SquareOffOrCancelRow(g, caption, cell);
            } else if (!orders && caption == QLatin1String("Check") && !cell.isEmpty()) {
                positions::ToggleTick(t, cell);
            }
        });
}

// Sends the request for one row. Exchange, product and board are turned back from the names shown
// in the grid into the indexes the record needs, so those cells must hold the names that
// AddReplyRow wrote.
void frmEqOrderPosition::SquareOffOrCancelRow(grid::DataGrid& g, const QString& caption,
                                              const QString& cell) {
    grid::MemTable& t = g.table();
    const auto field = [&](const char* name) {
        return t.fieldByName(QString::fromLatin1(name)).toString();
    };
    const QString exch = field("Exch");
    const int32_t exchange = positions::ExchangeIndexOfRow(exch);
    const int32_t kind = mdlEnum::GetProductIndexByName(field("Segment"));
    const QString boardName = field("Board").trimmed();
    const QString boardCode = mdlGenericCodes::GetBoardCode(boardName);
    const int32_t board = positions::BoardIndexOfName(boardName);
    if (board < 0) {
        err::Raise(13, QStringLiteral("Type mismatch"));
    }
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    const QString symbol = field("Symbol");
    const QString bracketed = symbol + QStringLiteral(" (") + field("Series") + QLatin1Char(')');
    QString key;
    // The symbol's form depends on the exchange. For symbol ABC and series EQ, the first named
    // exchange gives "ABC-NR"; the second gives "ABC-" and the board code from the positions, or
    // "ABC (EQ)-" and the code from the orders; others give "ABC (EQ)". The isEmpty tests keep an
    // unset display name from matching a row with a blank exchange.
    if (!n.RixFirst.isEmpty() && exch == n.RixFirst) {
        key = symbol + QStringLiteral("-NR");
    } else if (!n.RixSecond.isEmpty() && exch == n.RixSecond) {
        key = (&g == order_ ? bracketed : symbol) + QLatin1Char('-') + boardCode;
    } else {
        key = bracketed;
    }
    // Caption and code must both match, so a click on a blank cell in these columns ends here
    // without a question or a request.
    int32_t action = 0;
    QString question;
    if (caption == QLatin1String("SQ. Off") && cell == QLatin1String("SQ")) {
        action = 2;
        question = QStringLiteral("Do you want to perform Square Off Operation ?");
    } else if (caption == QLatin1String("Cancel") && cell == QLatin1String("CN")) {
        action = 1;
        question = QStringLiteral("Do you want to perform Cancel Operation ?");
    } else {
        return;
    }
    if (!positions::ConfirmedFor(cmbInvestorID_->text(), question)) {
        return;
    }
    SendBulkDelete(exchange, action, kind, board, key);
}

// Copies the current record into the shared conversion window; callers must have placed the table
// on the right row first. The net quantity is passed unsigned and without decimals, while
// converted keeps its sign: bought 100, sold 150 and net -50 give "50" and -50.
void frmEqOrderPosition::FillConversionWindow(grid::DataGrid& g) {
    frmConDelivery& w = positions::ConversionWindow();
    grid::MemTable& t = g.table();
    const auto field = [&](const char* name) {
        return t.fieldByName(QString::fromLatin1(name)).toString();
    };
    const auto number = [&](const char* name) {
        return t.fieldByName(QString::fromLatin1(name)).toDouble();
    };
    const QString& rix = refdata::MarketDisplayNames().RixFirst;
    positions::FillConversion(
        w, t, cmbInvestorID_->text(),
        {.caption = QStringLiteral("Convert to Delivery"),
         .button = QStringLiteral("Convert to Delivery"),
         .symbol = !rix.isEmpty() && field("Exch") == rix ? field("Symbol")
                                                          : field("Symbol") + QStringLiteral(" (") +
                                                                field("Series") + QLatin1Char(')'),
         .netOpenQty = QString::number(std::abs(number("NQty")), 'f', 0),
         .converted = std::abs(number("BQty")) - std::abs(number("SQty"))});
}

// The test compares bought with sold quantity, not the net quantity that put DL in the cell.
// Bought 100 and sold 100 is refused even if NQty is not zero. The window is filled before it is
// prepared and shown, so it does not open with an earlier row's figures.
void frmEqOrderPosition::ConvertRow(grid::DataGrid& g, bool fromOrderGrid) {
    grid::MemTable& t = g.table();
    const double d = std::abs(t.fieldByName(QStringLiteral("BQty")).toDouble()) -
                     std::abs(t.fieldByName(QStringLiteral("SQty")).toDouble());
    if (d == 0) {
        prompt::MsgBox(
            fromOrderGrid
                ? QStringLiteral("Your Net Open Qty is Zero.Can't Convert to Delivery .")
                : QStringLiteral("Your Net Open Qty is Zero.Can't Converty to Delivery ."),
            prompt::vbOKOnly);
        return;
    }
    FillConversionWindow(g);
    frmConDelivery& w = positions::ConversionWindow();
    w.ConDelivery_Position();
    w.Show();
    w.raiseStep();
}

// Escape through the window's KeyPress and the close button are both blocked before the conversion
// starts, since clearing the grids midway would take away the rows being walked. BulkConvert lifts
// both blocks itself; the ticks box is cleared afterwards.
void frmEqOrderPosition::cmdBulkConvert_Click() {
    err::Guard(QStringLiteral("frmEqOrderPosition.cmdBulkConvert_Click"), [this] {
        messagecentre::State().EqBulkConvertActive = true;
        pos_->table().first();
        setCloseButtonEnabled(false);
        BulkConvertRunning = true;
        BulkConvert();
        Check1_->setChecked(false);
    });
}

// Walks the position grid and converts each ticked row through the same window that single
// conversions use. The current record moves along the way, so the starting place is kept and
// restored at the end.
void frmEqOrderPosition::BulkConvert() {
    grid::MemTable& t = pos_->table();
    const int rows = t.recordCount();
    const grid::MemTable::Bookmark kept = t.bookmark();
    err::Guard(QStringLiteral("frmEqOrderPosition.BulkConvert"), [&] {
        if (rows == 0) {
            return;
        }
        t.first();
        for (int i = 0; i < rows; ++i) {
            t.setRecNo(i);
            if (t.fieldByName(QStringLiteral("Check")).toString() == positions::TickedBox()) {
                const double d = std::abs(t.fieldByName(QStringLiteral("BQty")).toDouble()) -
                                 std::abs(t.fieldByName(QStringLiteral("SQty")).toDouble());
                // A ticked row whose bought and sold quantities are equal gets a message and is
                // skipped; the loop goes on with the next row.
                if (d == 0) {
                    prompt::MsgBox(
                        QStringLiteral("Your Net Open Qty is Zero.Can't Converty to Delivery ."),
                        prompt::vbOKOnly);
                }
                cmdBulkConvert_->setEnabled(false);
                if (d != 0) {
                    FillConversionWindow(*pos_);
                    frmConDelivery& w = positions::ConversionWindow();
                    // The window is hidden because here it only carries the figures:
                    // BulkConverttoDelivery is called on it directly, without the user seeing each
                    // row.
                    w.Hide();
                    w.BulkConverttoDelivery();
                }
            }
        }
    });
    // These steps stand after the guarded block, not inside it, so leaving the block early, as
    // happens with no rows, still enables the close button and clears the running flag. With no
    // rows there is no record to go back to.
    if (rows > 0) {
        t.gotoBookmark(kept);
    }
    setCloseButtonEnabled(true);
    BulkConvertRunning = false;
}

// Callers treat false as a wish to stay in the window and stop leaving, unless the user is logged
// off. Only the position grid's layout is offered for saving.
bool frmEqOrderPosition::AskLayout(const QString& title) {
    return AskSaveLayout(QStringLiteral("Do you want to save the current layout of the Book?"),
                         title, {pos_}, LayoutPath());
}

// The first Escape closes an open look-ahead list and is used up by setting the key to 0; a later
// one leaves the window. While a query runs, Escape does nothing, because the rows still to come
// need the window.
void frmEqOrderPosition::KeyDown(int16_t& keyCode, int16_t) {
    if (keyCode == 27 && widgets::LookAheadList::DismissOpen(*this)) {
        keyCode = 0;
        return;
    }
    if (keyCode != 27 || !cmdRefresh_->isEnabled()) {
        return;
    }
    if (LayoutChanged) {
        const QString title =
            session::IsEdition(Edition::Ulvan)
                ? QStringLiteral("Save ") + Caption() + QStringLiteral(" Layout ?")
                : QStringLiteral("Save Investor Order Book Layout?");
        // A refused question keeps the window open with its rows. After a log-off the answer no
        // longer holds the window back.
        if (!AskLayout(title) && !mdlMainGenericCode::State().LoggedOff) {
            return;
        }
    }
    cmdPrint_->setEnabled(false);
    Hide();
    ClearDataSet();
    LeftEmpty();
}

// Same order as KeyDown, the open list first, with the running bulk conversion as a further reason
// to ignore the key. Passing null makes EscapeHide empty all three grids.
void frmEqOrderPosition::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27 && widgets::LookAheadList::DismissOpen(*this)) {
        keyAscii = 0;
        return;
    }
    if (keyAscii != 27 || BulkConvertRunning || !cmdRefresh_->isEnabled()) {
        return;
    }
    EscapeHide(nullptr);
}

// Hides the window first and asks about the layout afterwards, so no answer keeps it open, not
// even Cancel. A non-null grid means the key was pressed inside that grid, and it alone is emptied
// here.
void frmEqOrderPosition::EscapeHide(grid::DataGrid* own) {
    if (!cmdRefresh_->isEnabled() || (own == nullptr && BulkConvertRunning)) {
        return;
    }
    cmbInvestorID_->clear();
    cmdPrint_->setEnabled(false);
    Hide();
    if (own != nullptr) {
        positions::EmptyGrids({own});
    } else {
        ClearDataSet();
    }
    cmbInvestorID_->clear();
    if (LayoutChanged) {
        const QString title =
            session::IsEdition(Edition::Ulvan)
                ? QStringLiteral("Save ") + Caption() + QStringLiteral(" Layout ?")
                : QStringLiteral("Save Investor Order Book Layout?");
        const int answer =
            prompt::MsgBox(QStringLiteral("Do you want to save the current layout of the Book?"),
                           prompt::vbYesNoCancel | prompt::vbQuestion, title);
        // Cleared whatever the answer, so the same change is not asked about again the next time
        // the window is left.
        LayoutChanged = false;
        if (answer == prompt::vbYes) {
            pos_->saveLayout(LayoutPath());
        } else if (answer == prompt::vbNo) {
            positions::EmptyGrids({pos_});
        }
    }
    LeftEmpty();
}

// Hidden and emptied, the window is as at its first opening when shown again: the buttons of
// empty grids off, no investor's name.
void frmEqOrderPosition::LeftEmpty() {
    // Works from the row counts and the grid in view, so callers empty the grids and choose the
    // view before coming here.
    fixcontrol();
    lblInvestName_->hide();
    lbltxtInvName_->clear();
}

// Runs when the window is closed. While the program is quitting nothing is asked or reset.
// Otherwise a refused layout question cancels the close, except after a log-off, and leaves rows
// and view untouched.
void frmEqOrderPosition::QueryUnload(bool& cancel, forms::UnloadMode) {
    if (forms::FormRegistry::Quitting()) {
        return;
    }
    if (LayoutChanged &&
        !AskLayout(QStringLiteral("Save ") + Caption() + QStringLiteral(" Layout?")) &&
        !mdlMainGenericCode::State().LoggedOff) {
        cancel = true;
        return;
    }
    messagecentre::State().EqBulkConvertActive = false;
    ClearDataSet();
    // The close box only hides the window: shown again it must be as at its first opening, in
    // the position view of every board, its commands off.
    PositionViewAtLoad();
    LeftEmpty();
}

// Captions, visible grid and OrderViewActive are reset together, because the view handlers and
// printing rely on their agreement. It must run before LeftEmpty, whose fixcontrol looks at which
// grid is shown. Board index 6 is "All".
void frmEqOrderPosition::PositionViewAtLoad() {
    pos_->closeCustomizeWindow();
    cmdOrderPosition_->setText(kOrderView);
    cmdPL_->setText(session::IsEdition(Edition::Ulvan) ? kTradeView : kPLView);
    order_->hide();
    pl_->hide();
    pos_->show();
    OrderViewActive = false;
    cmbBoard_->setCurrentIndex(6);
}

// Takes the end of a query only when it concerns positions, is at step 0 and this window is
// waiting, as its disabled Refresh button shows. Other endings are left untaken for the next
// handler. The focus moves to Refresh only when the ending asks for all windows to be refreshed.
void frmEqOrderPosition::QueryWaitEnded(notification::QueryEnding& end) {
    // First in turn: while it waits the derivative windows keep waiting.
    if (end.kind == notification::kPositions && end.step == 0 && !cmdRefresh_->isEnabled()) {
        end.taken = true;
        modules::GiveBackButtons(*this, *cmdRefresh_);
        if (end.refreshAll) {
            cmdRefresh_->setFocus(Qt::OtherFocusReason);
        }
    }
}
