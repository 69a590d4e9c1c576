/*
 * Asks for the circuit limits of one exchange and gathers the answers in a grid table keyed by
 * symbol. cmdrefresh_Click empties the table and sends the query; the answers come back one at a
 * time through CallResponse, which stores the row and then sees to the print button. A stored row
 * carries an indicator text, "0" for a last price at the high limit and "1" for one at the low,
 * and the drawing code takes its colours from that text. Load fills the exchange list that the
 * query depends on.
 */
#include "market/frmCircuitSym.h"

#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/SessionState.h"
#include "market/frmIndex.h"
#include "pelk/records/queries.h"
#include "positions/PositionShared.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowFacts.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MarketRows.h"
#include "shell/notification/Topics.h"

namespace rec = pelk::records;
using grid::FieldKind;

namespace {

const QString kName = QStringLiteral("frmCircuitSym");

}  // namespace

namespace pelkui_market {

void RegisterFrmCircuitSym() {
    // The row entry leads UICFTCP answers to CallResponse; the subscription for them is made in
    // the form's constructor.
    modules::RegisterWindow<frmCircuitSym>(kName)
        .row(notification::rows::UICFTCP(), &frmCircuitSym::CallResponse)
        .workspace(menus::mniCircuitFilter, modules::Placement::Single)
        .child(modules::MenuItemCommand(menus::mniCircuitFilter))
        .menu(menus::mniCircuitFilter)
        // Edition 4 does not offer the tracker.
        .segmentItem(modules::Segment::Equity, menus::mniCircuitFilter,
                     pelk::common::Edition::Ulvan);
}

}  // namespace pelkui_market

namespace {

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// The index watch's up and down colours; reading them creates the watch, hidden.
std::pair<QColor, QColor> WatchColours() {
    if (auto* watch = dynamic_cast<frmIndex*>(modules::FormNamed(QStringLiteral("frmIndex")))) {
        return {watch->lUp(), watch->lDown()};
    }
    // Without an index watch the symbols fall back to the same blue and red as the arrows.
    return {QColor(Qt::blue), QColor(Qt::red)};
}

}  // namespace

// Declares the table's fields, key and columns but does not open the table. That is left to Load,
// to a refresh or to the first answer, whichever comes first.
frmCircuitSym::frmCircuitSym() : forms::VbForm(kName) {
    setCaption(QStringLiteral("Circuit Filter Tracker"));
    setMdiChild(true);
    setKeyPreview(true);
    setHideOnClose(true);
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* row = new QGridLayout(frame);
    row->setContentsMargins(4, 2, 4, 2);
    row->setHorizontalSpacing(6);
    auto* label = new QLabel(QStringLiteral("Exchange"), frame);
    label->setObjectName(QStringLiteral("lblExchange"));
    cmbExchange = new forms::VbComboBox(frame);
    cmbExchange->setObjectName(QStringLiteral("cmbExchange"));
    cmbExchange->setDropDownList(true);
    cmbExchange->setMinimumWidth(80);
    cmdrefresh = new QPushButton(QStringLiteral("Refresh"), frame);
    cmdrefresh->setObjectName(QStringLiteral("cmdrefresh"));
    cmdprint = new QPushButton(frame);
    cmdprint->setObjectName(QStringLiteral("cmdprint"));
    cmdprint->setIcon(cmdprint->style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdprint->setToolTip(QStringLiteral("Print"));
    cmdprint->setFixedSize(24, 24);
    // Stays disabled until SetPrintEnabled finds a row in the table.
    cmdprint->setEnabled(false);
    for (QPushButton* b : {cmdrefresh, cmdprint}) {
        // In a Qt dialog Enter presses an auto-default button; with this off, Enter does not start
        // a refresh or a print by accident.
        b->setAutoDefault(false);
    }
    row->addWidget(label, 0, 0);
    row->addWidget(cmbExchange, 0, 1);
    row->addWidget(cmdrefresh, 0, 2);
    row->addWidget(cmdprint, 0, 3);
    row->setColumnStretch(4, 1);

    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("CricuGrid1"));
    // One entry describes both a table field and the grid column showing it. The size counts for
    // text fields and is 0 for the prices.
    struct Column {
        const char* field;
        const char* caption;
        FieldKind kind;
        int size;
        int width;
        Qt::Alignment align;
        bool visible;
    };
    const Column columns[] = {
        {"Symbol", "Symbol", FieldKind::Text, 15, 110, Qt::AlignLeft, true},
        {"High", "Circuit High", FieldKind::Double, 0, 85, Qt::AlignRight, true},
        {"Low", "Circuit Low", FieldKind::Double, 0, 85, Qt::AlignRight, true},
        {"LTP", "LTP", FieldKind::Double, 0, 75, Qt::AlignRight, true},
        {"Image", "Indicator", FieldKind::Text, 50, 60, Qt::AlignHCenter, true},
        {"IntVal", "IntVal", FieldKind::Text, 10, 64, Qt::AlignLeft, false}};
    grid::MemTable& t = grid_->table();
    // Field and column share a name, but the column may show another field: the column Image shows
    // ImageGlyph, while High shows High.
    for (const Column& c : columns) {
        const QString field = QString::fromLatin1(c.field);
        t.addField(field, c.kind, c.size);
        grid::GridColumn column;
        column.name = field;
        column.caption = QString::fromLatin1(c.caption);
        // The indicator column draws the arrow of the stored picture number.
        column.fieldName = field == QLatin1String("Image") ? QStringLiteral("ImageGlyph") : field;
        // Pixels wide enough for the captions and a price in the thousands; the stored
        // widths of 40, 30, 30, 20 and 20 cut the captions at the window's width.
        column.width = c.width;
        column.alignment = c.align | Qt::AlignVCenter;
        column.visible = c.visible;
        if (c.kind == FieldKind::Double) {
            column.decimalPlaces = 2;
        }
        grid_->addColumn(column);
    }
    // This field gets no column of its own, so it is added outside the loop. It holds the single
    // arrow character that the Image column displays.
    t.addField(QStringLiteral("ImageGlyph"), FieldKind::Text, 1);
    // The same field that RandomAddRowsToGridDataSet searches by, which keeps one row per symbol.
    t.setKeyField(QStringLiteral("Symbol"));
    grid::GridAppearance look = grid_->appearance();
    look.background = QColor(240, 250, 255);
    look.rowHeight = 18;
    grid_->setAppearance(look);
    grid_->setColumnsFont(QFont(QStringLiteral("Arial")));
    grid_->setCustomDraw([this](int tableRow, int column, bool selected, bool, grid::CellStyle& s) {
        // A cell without a table row or a column has no value to look up, so it is left as it is.
        if (tableRow < 0 || column < 0 || !grid_->column(column).visible) {
            return;
        }
        s.background = QColor(216, 245, 254);
        const QString field = grid_->column(column).fieldName;
        // IntVal is an invisible column, yet its value can be read by field name. Arrow and symbol
        // both take their colour from it, so they cannot disagree about the limit.
        const QString value = grid_->valueAt(tableRow, QStringLiteral("IntVal")).toString();
        if (field == QLatin1String("ImageGlyph")) {
            // Picture 0 a blue upward arrow, picture 1 a red downward one.
            s.textColour = value == QLatin1String("0")   ? QColor(Qt::blue)
                           : value == QLatin1String("1") ? QColor(Qt::red)
                                                         : s.textColour;
        } else if (field == QLatin1String("Symbol")) {
            // An invalid colour means the row stands at no limit, and the cell keeps the colour it
            // came with.
            if (const QColor c = SymbolColour(tableRow, selected); c.isValid()) {
                s.textColour = c;
            }
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(frame);
    // The window's size sets the grid's height: a grid's own row-count hint would hold the
    // window taller than its scaled size on a small screen.
    grid_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    layout->addWidget(grid_, 1);

    connect(cmdrefresh, &QPushButton::clicked, this, [this] { cmdrefresh_Click(); });
    connect(cmdprint, &QPushButton::clicked, this,
            [this] { mdlMain::ShowGridPrintPreview(*grid_); });
    // Keys typed in the grid arrive here, those of the form in KeyPress; both lead to Escape so
    // that the window closes the same way.
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == 27) {
            Escape();
        }
    };
    grid_->events.OnCreateReportArea = [](print::ReportArea& area, int kind) {
        mdlMain::SetUserPrintProperties(area, kind, QStringLiteral("CIRCUIT FILTER TRACKER"));
    };
    // InitSubscribes: the answer rows, once for the program.
    err::Guard(QStringLiteral("frmCircuitSym.InitSubscribes"), [] {
        notification::MainSubscriptions::SubscribeAll(mdlMainGenericCode::ClientHandle(),
                                                      modules::RowTopics<frmCircuitSym>());
    });
    resize(440, 263);  // 3945 twips high; wider than 4755 twips so no column is cut
}

// The order of the tests matters. A row without a symbol or an indicator gets an invalid colour
// even when selected, so white is kept for selected rows at a limit. The index watch is asked
// last, and is therefore not created just to draw a row that needs none of its colours.
QColor frmCircuitSym::SymbolColour(int tableRow, bool selected) const {
    if (grid_->valueAt(tableRow, QStringLiteral("Symbol")).toString().isEmpty()) {
        return {};
    }
    const QString value = grid_->valueAt(tableRow, QStringLiteral("IntVal")).toString();
    if (value != QLatin1String("0") && value != QLatin1String("1")) {
        return {};
    }
    if (selected) {
        return Qt::white;
    }
    const auto [up, down] = WatchColours();
    return value == QLatin1String("0") ? up : down;
}

void frmCircuitSym::Load() {
    err::Guard(QStringLiteral("frmCircuitSym.Form_Load"), [this] {
        using refdata::Market;
        // The texts are exchange codes. Load turns a code into an index and then into the name
        // shown in the list; cmdrefresh_Click goes the same way back from the name.
        const std::pair<Market, const char*> markets[] = {{Market::NseEquity, "0"},
                                                          {Market::Bse, "1"},
                                                          {Market::RixFirst, "7"},
                                                          {Market::RixSecond, "8"}};
        // Emptied first so that another load does not list the exchanges twice.
        cmbExchange->Clear();
        for (const auto& [market, code] : markets) {
            if (refdata::Settings().Enabled(market)) {
                cmbExchange->AddItem(mdlEnum::GetExchangeName(
                    mdlEnum::GetExchangeIndexByCode(QString::fromLatin1(code))));
            }
        }
        // With no market enabled the list is empty and there is no entry 0 to select.
        if (cmbExchange->ListCount() > 0) {
            cmbExchange->setListIndex(0);
        }
        grid_->table().open();
        // The fixed position applies to workspace 0 alone; the scaling below runs in all cases.
        if (mdlMainGenericCode::State().CurrentWorkSpace == 0) {
            Move(2650, 5500);
        }
        forms::ScaleFormToScreen(*this);
        // Comes after the table is opened, since a closed table does not enable printing.
        SetPrintEnabled();
    });
}

void frmCircuitSym::cmdrefresh_Click() {
    err::Guard(QStringLiteral("frmCircuitSym.cmdrefresh_Click"), [this] {
        // Closing and reopening drops the old rows, so those of the exchange asked for before do
        // not mix with the new answers.
        grid_->table().close();
        grid_->table().open();
        // The braces zero the whole record, so a field not set below goes out as zero.
        rec::CircuitQueryRec q{};
        q.Product = 2;
        q.StartAfter = 0;  // from the start
        // The name in the list goes to an index, the index to a code text and that to the number
        // sent: code "7" becomes 7.
        q.Exchange =
            mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(cmbExchange->Text())).toInt();
        // Sends the query and does not wait; the rows arrive later through CallResponse.
        positions::SendRecord("UICIRSYMQ", &q, sizeof q);
    });
}

void frmCircuitSym::CallResponse(const notification::CircuitItem& item) {
    err::Guard(QStringLiteral("frmCircuitSym.CallResponse"), [&] {
        // The row is stored before the print button is looked at, so the first answer already
        // enables printing. The method guards its own field writes, and a row that fails there
        // does not stop the two steps after it.
        RandomAddRowsToGridDataSet(item);
        SetPrintEnabled();
        Log(QStringLiteral("UICircuitQueryResponse After DataSet  .........."));
    });
}

// Updates the symbol's row or adds one, so a repeated answer replaces figures in place of adding a
// second line.
void frmCircuitSym::RandomAddRowsToGridDataSet(const notification::CircuitItem& item) {
    grid::MemTable& t = grid_->table();
    // The constructor subscribes before Load has opened the table, so an answer may find it still
    // closed.
    if (!t.isOpen()) {
        t.open();
    }
    const QString symbol = item.text(&rec::CircuitPriceRec::Symbol);
    {
        // The guard lasts until the end of this block and so spans the cancel below as well as the
        // writes: the grid is not refreshed from a half-written row.
        const grid::MemTable::UpdateGuard suspended(t);
        err::Guard(QStringLiteral("frmCircuitSym.RandomAddRowsToGridDataSet"), [&] {
            if (t.locate(QStringLiteral("Symbol"), symbol)) {
                t.edit();
            } else {
                t.append();
            }
            t.setFieldByName(QStringLiteral("High"), item.CircuitHighText);
            t.setFieldByName(QStringLiteral("Low"), item.CircuitLowText);
            t.setFieldByName(QStringLiteral("LTP"), item.CircuitLTPText);
            // The integers compare exactly where their texts might not.
            QString indicator;
            // High is tested first. With High 10500, Low 9500 and LastPrice 10500 the indicator is
            // "0"; with LastPrice 9500 it is "1"; with 10000 it stays empty. If both limits equal
            // the last price, the high one wins.
            if (item.raw.High == item.raw.LastPrice) {
                indicator = QStringLiteral("0");
            } else if (item.raw.Low == item.raw.LastPrice) {
                indicator = QStringLiteral("1");
            }
            if (!indicator.isEmpty()) {
                // The three fields belong together: IntVal picks the colours and ImageGlyph is the
                // character drawn. Set them in one go, or arrow and colour may contradict each
                // other.
                t.setFieldByName(QStringLiteral("Image"), indicator);
                t.setFieldByName(QStringLiteral("IntVal"), indicator);
                t.setFieldByName(QStringLiteral("ImageGlyph"), indicator == QLatin1String("0")
                                                                   ? QStringLiteral("\u25B2")
                                                                   : QStringLiteral("\u25BC"));
            }
            // Needed for an appended row, which has no key yet; for a located row it writes the
            // same symbol again.
            t.setFieldByName(QStringLiteral("Symbol"), symbol);
            // Ends the edit. The state check after the guard relies on this: a table not back in
            // Browse means that the post was not reached or did not succeed.
            t.post();
        });
        if (t.state() != grid::MemTable::State::Browse) {
            t.cancel();  // a row that failed half-way is not kept
        }
    }
    Log(QStringLiteral("UICircuitQueryResponse .........."));
}

// Called at the end of Load, as rows may be there already, and again after an answer has been
// stored.
void frmCircuitSym::SetPrintEnabled() {
    if (grid_->table().isOpen() && grid_->table().recordCount() > 0) {
        cmdprint->setEnabled(true);
    }
}

// Puts the exchange choice back to the first entry, and leaves an empty list alone. The rows are
// not touched. Q_INVOKABLE lets it be called by name through Qt's meta-object system.
void frmCircuitSym::BeforeUnLoad() {
    if (cmbExchange->ListCount() > 0) {
        cmbExchange->setListIndex(0);
    }
}

void frmCircuitSym::Escape() {
    err::Guard(QStringLiteral("frmCircuitSym.Form_KeyPress"), [this] {
        // Esc does nothing while Refresh is disabled.
        if (!cmdrefresh->isEnabled()) {
            return;
        }
        // The choice is reset before hiding, so the window comes back showing the first exchange.
        BeforeUnLoad();
        Hide();
    });
}

void frmCircuitSym::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        Escape();
    }
}

void frmCircuitSym::resizeEvent(QResizeEvent* event) {
    // The base class handles the event first, with the size as delivered.
    forms::VbForm::resizeEvent(event);
    // The window keeps room for at least a few rows.
    if (event->size().height() < 133) {  // 2000 twips
        // Raises another resize event, but with height 133, which fails the test above, so the
        // calls end there. 2000 twips at 15 to the pixel are 133.
        resize(width(), 133);
    }
}
