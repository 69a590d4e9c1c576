/*
 * Shows the market depth of a two-legged spread: five buy and five sell levels side by side, with
 * totals, price differences and the last trade time beneath. GETSYMBOLCODE looks up the legs and
 * OpenSpread builds the window, takes a slot in a shared table and asks for depth. Answers come
 * back through CallResponse, which finds the window by its handle; drain then folds the queued
 * records into the window's view and draw paints that view. One live flag, shared by the whole
 * table, decides whether drained data is drawn at once or held as pending. A window opened with no
 * spread takes no slot and asks for nothing.
 */
#include "depth/frmStkQtSpread.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/PriceRoad.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbFormat.h"
#include "core/vb/modStrings.h"
#include "depth/DepthServices.h"
#include "depth/DepthSlots.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainRoutines.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;

// State shared by all spread windows. It lives in one struct so that ResetForTests can restore
// everything, the live flag included, with a single assignment.
struct Kind {
    depth::DepthSlots<frmStkQtSpread> table{frmStkQtSpread::kMaxWindows};
};

// Built on first use, so no other static object's start-up order matters.
Kind& K() {
    static Kind kind;
    return kind;
}

// Keeps the session flag in step with the table: true exactly when no slot is taken. Call it after
// anything that takes or frees a slot, or the rest of the program reads a stale flag.
void SyncRoad() {
    session::Flags().StkQtSpreadClosed = K().table.Count() == 0;
}

}  // namespace

namespace pelkui_depth {

void RegisterFrmStkQtSpread() {
    modules::RegisterWindow<frmStkQtSpread>(
        QStringLiteral("frmStkQtSpread"),
        []() -> forms::FormBase* {
            // Reuses the window in the lowest taken slot. Only when no slot is taken does it open
            // a window without a spread, which stays out of the table and so is not found by this
            // loop.
            for (int i = 0; i < frmStkQtSpread::kMaxWindows; ++i) {
                if (frmStkQtSpread* w = frmStkQtSpread::Window(i)) {
                    return w;
                }
            }
            return frmStkQtSpread::GETSYMBOLCODE(QString(), QString(), 0, QString(), QString(),
                                                 QString());
        })
        .prices(notification::PriceWindow::SpreadDepth,
                [](intptr_t id) { frmStkQtSpread::CallResponse(id); });
}

}  // namespace pelkui_depth

frmStkQtSpread* frmStkQtSpread::Window(int slot) {
    return K().table.At(slot);
}

int frmStkQtSpread::WindowCount() {
    return K().table.Count();
}

bool frmStkQtSpread::Muted() {
    return !K().table.live;
}

// Unloads in two passes. The first reaches the windows that hold slots; the second goes by form
// name and so also reaches the empty windows, which the table does not know.
void frmStkQtSpread::ResetForTests() {
    for (int i = 0; i < kMaxWindows; ++i) {
        if (frmStkQtSpread* w = Window(i)) {
            w->unloadForm(forms::UnloadMode::Code);
        }
    }
    for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
        if (f->name() == QLatin1String("frmStkQtSpread")) {
            f->unloadForm(forms::UnloadMode::Code);
        }
    }
    K() = Kind{};
    SyncRoad();
}

// Switches drawing for all spread windows at once, not for one. While muted, drain still updates
// each view and marks it pending; going from muted to live draws those windows once, with their
// latest data. Calling it when already live draws nothing.
void frmStkQtSpread::SetMuted(bool muted) {
    const bool was = !K().table.live;
    K().table.live = !muted;
    if (was && !muted) {
        K().table.ForEach([](frmStkQtSpread& w) {
            if (w.pending_) {
                w.draw();
            }
        });
    }
}

// Resolves the symbol in two steps, first to its spread contract and then to the leg symbols. When
// no contract is found the legs stay empty, and OpenSpread shows an empty window instead of
// refusing. The result is null when no slot is free.
frmStkQtSpread* frmStkQtSpread::GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                              int32_t /*count*/, const QString& exch,
                                              const QString& series, const QString& product) {
    frmStkQtSpread* opened = nullptr;
    err::Guard(QStringLiteral("frmStkQtSpread.GETSYMBOLCODE"), [&] {
        const QString legs =
            isymbol.isEmpty() ? QString() : mdlLineReader::GetSpreadContract(isymbol);
        opened = OpenSpread(isymbol, iusymbol, exch, series, product,
                            legs.isEmpty() ? QString() : mdlLineReader::GetSpreadSymbol(legs));
    });
    return opened;
}

// Everything before the spread test applies to both sorts of window; everything after it only to a
// window with legs. The order of the later steps matters: the slot is taken before depth is asked
// for, because CallResponse can find only windows in the table, and the layout is loaded before
// the header font is set.
frmStkQtSpread* frmStkQtSpread::OpenSpread(const QString& isymbol, const QString& iusymbol,
                                           const QString& exch, const QString& series,
                                           const QString& product, const QString& legSymbols) {
    const int slot = K().table.FreeSlot();
    if (slot < 0) {
        return nullptr;
    }
    // An empty window (no spread) takes an instance number past the slots.
    const bool spread = !legSymbols.isEmpty();
    // Slot 0 gives instance 1 for a spread but kMaxWindows + 1 for an empty window, so the two
    // number ranges never meet.
    frmStkQtSpread& w =
        forms::FormRegistry::Instance<frmStkQtSpread>(spread ? slot + 1 : kMaxWindows + 1 + slot);
    w.setTag(QString::number(slot));
    w.ensureLoaded();
    w.Show();
    // The sub-window would take the grids' wider wishes: the window keeps its scaled size.
    w.setClientSize(w.scaledSize_);
    modStrings::AddWindowName(QString::number(w.hWnd()));
    if (!spread) {
        return &w;
    }
    w.slot_ = slot;
    // Stored with the handle, since price messages carry a handle and not a slot.
    K().table.Take(slot, &w, w.hWnd());
    SyncRoad();
    SetMuted(false);  // opening a window opens the route again, as activating one does
    w.loadLayout();
    w.SetSPDSymbol(legSymbols);
    w.takeIndexWatchHeader();
    // Trimmed and upper-cased because draw compares it exactly with "FUTCUR".
    w.product_ = product.trimmed().toUpper();
    // With no series, the first six characters of the symbol stand as the type, so a symbol
    // starting "FUTSTK" gives "FUTSTK"; any series gives "EQUITY".
    const QString type = series.trimmed().isEmpty() ? isymbol.left(6) : QStringLiteral("EQUITY");
    // The caption is also data: SPDOrderBook reads the symbol and the exchange back out of it.
    // Keep the brackets, the slash and the "] - " if the wording changes.
    w.setCaption(QStringLiteral("Market Depth- [") + exch + QLatin1Char('/') + type +
                 QStringLiteral("] - ") + isymbol);
    w.uniqueId_ = iusymbol;
    depth::AskDepth(w.hWnd(), "SPSTKQT", iusymbol, 0);
    return &w;
}

// A handle that matches no slot is ignored, as for a message that arrives after its window has
// closed.
void frmStkQtSpread::CallResponse(intptr_t id) {
    err::Guard(QStringLiteral("frmStkQtSpread.CallResponse"), [&] {
        if (frmStkQtSpread* w = K().table.ByHandle(static_cast<int32_t>(id))) {
            w->drain();
        }
    });
}

frmStkQtSpread::frmStkQtSpread() : VbForm(QStringLiteral("frmStkQtSpread")) {
    setMdiChild(true);
    setHideOnClose(false);
    setCaption(QStringLiteral("Market Depth -"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    legs_ = new QLabel(this);
    legs_->setObjectName(QStringLiteral("lblSpread1"));
    legs_->setAlignment(Qt::AlignCenter);
    QFont legFont(QStringLiteral("Arial"), 9);
    legFont.setBold(true);
    legs_->setFont(legFont);
    column->addWidget(legs_);
    auto* halves = new QHBoxLayout();
    // A clear gap between the buy side's values and the sell side's captions.
    halves->setSpacing(10);
    QFont font(QStringLiteral("Arial"), 8);
    QFont bold = font;
    bold.setBold(true);
    // Makes one caption and value pair and files the value label in stats_ under its enum value.
    // draw writes to these labels without a null check, so each Stat it uses needs a call here.
    const auto stat = [&](QGridLayout* g, int row, const char* title, Stat which, const char* name,
                          const char* initial) {
        auto* caption = new QLabel(QString::fromLatin1(title), this);
        caption->setFont(font);
        auto* value = new QLabel(QString::fromLatin1(initial), this);
        value->setObjectName(QString::fromLatin1(name));
        value->setFont(bold);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(64);
        // The figures keep off the edge of their white box.
        value->setContentsMargins(0, 0, 3, 0);
        value->setStyleSheet(QStringLiteral("background: white; color: black;"));
        stats_[static_cast<size_t>(which)] = value;
        g->addWidget(caption, row, 0);
        g->addWidget(value, row, 1);
    };
    for (const bool buy : {true, false}) {
        auto* side = new QVBoxLayout();
        auto* g = new grid::DataGrid(this);
        g->setObjectName(buy ? QStringLiteral("grdThis") : QStringLiteral("grdThis1"));
        // 111 pixels on the design screen: five rows of 17, the row height buildGrid sets, and 26
        // more. Load scales it later with the rest.
        g->setFixedHeight(5 * 17 + 26);
        (buy ? buy_ : sell_) = g;
        side->addWidget(g);
        auto* stats = new QGridLayout();
        if (buy) {
            stat(stats, 0, "Total Buy Qty", Stat::tbq, "tbq", "0");
            stat(stats, 1, "Open Price Diff.", Stat::op, "op", "0.00");
            stat(stats, 2, "High Price Diff.", Stat::hp, "hp", "0.00");
            stat(stats, 3, "Last Trd.Time", Stat::ltt, "ltt", "00:00:00");
        } else {
            stat(stats, 0, "Total Sell Qty", Stat::tsq, "tsq", "0");
            stat(stats, 1, "Last Trd.Price Diff.", Stat::ltp, "ltp", "0.00");
            stat(stats, 2, "Low Price Diff.", Stat::lp, "lp", "0.00");
            // The sell side has three figures against the buy side's four, so its fourth row holds
            // the button and the direction marks.
            auto* row = new QHBoxLayout();
            cmdRefresh_ = new QPushButton(QStringLiteral("Refresh"), this);
            cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
            up_ = new QLabel(QStringLiteral("\u25B2"), this);
            up_->setStyleSheet(QStringLiteral("color: #0040ff;"));
            down_ = new QLabel(QStringLiteral("\u25BC"), this);
            down_->setStyleSheet(QStringLiteral("color: #d00000;"));
            // In points, so that the marks scale with the window's other text.
            QFont marks(QStringLiteral("Arial"));
            marks.setPointSizeF(10.5);
            up_->setFont(marks);
            down_->setFont(marks);
            down_->hide();
            row->addWidget(cmdRefresh_);
            row->addStretch();
            row->addWidget(up_);
            row->addWidget(down_);
            stats->addLayout(row, 3, 0, 1, 2);
        }
        side->addLayout(stats);
        halves->addLayout(side);
    }
    column->addLayout(halves);
    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    for (grid::DataGrid* g : {buy_, sell_}) {
        // Esc pressed in a grid is handled here as well as in KeyPress. Setting the key to 0 uses
        // it up, and that is done before the window is unloaded.
        g->events.OnKeyPress = [this](int16_t& key) {
            if (key == 27) {
                key = 0;
                escape();
            }
        };
    }
}

frmStkQtSpread::~frmStkQtSpread() {
    // Unload has normally freed the slot by now, and another window may have taken it since. The
    // check that the slot still holds this window keeps that one from being dropped.
    if (slot_ >= 0 && K().table.At(slot_) == this) {
        K().table.Free(slot_);
        SyncRoad();
    }
}

// Builds at design size first and scales once at the end, so the controls, the grids and the form
// change together.
void frmStkQtSpread::Load() {
    buildGrid(*buy_, true);
    buildGrid(*sell_, false);
    // Laid out for the design screen, then scaled with its controls, their text and the grids'
    // columns and rows.
    resize(447, 236);
    forms::ScaleFormToScreen(*this);
    // Kept for grids built again later. loadLayout may call buildGrid after the form has been
    // scaled, and nothing scales those columns afterwards, so buildGrid has to apply the ratios
    // itself.
    scaleX_ = forms::ScaleRatioX();
    scaleY_ = forms::ScaleRatioY();
    // No smaller than its controls need: on a small screen a button's text is not cut.
    scaledSize_ = size().expandedTo(minimumSizeHint());
    // Below and beside the windows a dealer opens it from; the workspace keeps it inside its
    // room.
    Move(4780, 4300);
}

// The spread window's own layout file: the buy grid's columns, whose widths the sell grid takes
// by position (the tabbed window's "MktDepth" holds other columns).
QString frmStkQtSpread::LayoutFile() {
    return session::ConfigFilePath(QStringLiteral("MktDepthSpread"));
}

// Runs after Load, so the grids already have their default columns, and a missing file simply
// leaves those in place.
void frmStkQtSpread::loadLayout() {
    if (!QFileInfo::exists(LayoutFile())) {
        return;
    }
    // A file can load and still describe other columns; the BuyPrice field is the test that it
    // belongs to this grid.
    if (buy_->loadLayout(LayoutFile()) != grid::LayoutResult::Loaded ||
        buy_->table().fieldIndex(QStringLiteral("BuyPrice")) < 0) {
        // Not a layout of this grid: the grid is built again.
        buy_->clearColumns();
        // The old columns and fields are cleared before the rebuild, since buildGrid only adds and
        // would otherwise double them.
        buy_->table().close();
        buy_->table().clearFields();
        buildGrid(*buy_, true);
        return;
    }
    grid::MemTable& t = buy_->table();
    if (!t.isOpen()) {
        t.open();
    }
    t.setKeyField(QStringLiteral("Depth"));
    // Bounded by the shorter grid, so differing column counts do no harm.
    for (int i = 0; i < buy_->columnCount() && i < sell_->columnCount(); ++i) {
        sell_->setColumnWidth(i, buy_->column(i).width);
    }
}

// Asks at most once for a set of changes. The flags are cleared whether the answer is yes or no,
// and during a program exit the question is skipped and nothing is saved.
void frmStkQtSpread::saveLayoutAsked() {
    if (!(buy_->LayoutChanged || sell_->LayoutChanged || LayoutChanged)) {
        return;
    }
    if (!forms::FormRegistry::Quitting() && depth::AskSaveLayout()) {
        // Only the buy grid is written to the file, so widths changed on the sell side are copied
        // across first. If both grids were changed, the sell widths win.
        if (sell_->LayoutChanged) {
            for (int i = 0; i < buy_->columnCount() && i < sell_->columnCount(); ++i) {
                buy_->setColumnWidth(i, sell_->column(i).width);
            }
        }
        buy_->saveLayout(LayoutFile());
    }
    buy_->LayoutChanged = sell_->LayoutChanged = LayoutChanged = false;
}

// Adds four fields and columns, named from the side, such as "Sell", "SellPrice" and "SellQty",
// plus a hidden Depth that serves as the row key. draw and loadLayout look fields up by these
// names, so a rename must be made there too.
void frmStkQtSpread::buildGrid(grid::DataGrid& g, bool buy) {
    const QString side = buy ? QStringLiteral("Buy") : QStringLiteral("Sell");
    grid::MemTable& t = g.table();
    const QStringList fields = {side, side + QStringLiteral("Price"), side + QStringLiteral("Qty"),
                                QStringLiteral("Depth")};
    const QStringList captions = {side, side + QStringLiteral(" Price"),
                                  side + QStringLiteral(" Qty"), QStringLiteral("Depth")};
    for (int i = 0; i < 4; ++i) {
        grid::GridColumn c;
        c.name = c.fieldName = fields[i];
        c.caption = captions[i];
        // Rounded to whole pixels: at a ratio of 1.5 a price column goes from 78 to 117.
        c.width = static_cast<int>(std::nearbyint((i == 0 ? 50 : 78) * scaleX_));
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        c.headerAlignment = Qt::AlignCenter;
        c.disableSorting = true;
        c.visible = i < 3;
        c.textColour = buy ? QColor(0, 0, 192) : QColor(255, 0, 0);
        g.addColumn(c);
        t.addField(fields[i], grid::FieldKind::Text, i == 0 ? 20 : 50);
    }
    t.open();
    t.setKeyField(QStringLiteral("Depth"));
    // Five rows exist from the start, so the empty book already shows its full height.
    for (int j = 0; j < 5; ++j) {
        t.append();
        t.setFieldByName(QStringLiteral("Depth"), QString::number(j));
        t.post();
    }
    t.first();
    grid::GridAppearance a = g.appearance();
    a.background = Qt::white;
    a.gridLineColour = Qt::white;
    a.rowHeight = static_cast<int>(std::nearbyint(17 * scaleY_));
    a.scrollBars = 0;
    QFont header(QStringLiteral("Arial"));
    header.setPointSizeF(8.25);
    header.setBold(true);
    a.headerFont = header;
    g.setAppearance(a);
}

// Takes only the family and size from the index watch, so the bold set in buildGrid stays. Without
// index watch fonts the headers are left as they are. It must follow loadLayout, because a rebuilt
// grid gets its header font set afresh.
void frmStkQtSpread::takeIndexWatchHeader() {
    const std::optional<modules::IndexGridFonts> index = modules::Market().IndexWatchFonts();
    if (!index) {
        return;
    }
    for (grid::DataGrid* g : {buy_, sell_}) {
        grid::GridAppearance a = g->appearance();
        QFont header = a.headerFont.value_or(g->font());
        header.setFamily(index->header.family());
        header.setPointSizeF(index->header.pointSizeF());
        a.headerFont = header;
        g->setAppearance(a);
    }
}

// Turns "AAA|BBB" into "AAA - BBB". A missing part reads as empty text, so a single leg gives "AAA
// - ".
void frmStkQtSpread::SetSPDSymbol(const QString& legs) {
    const QStringList parts = legs.split(QLatin1Char('|'));
    legs_->setText(parts.value(0) + QStringLiteral(" - ") + parts.value(1));
}

// Empties the whole queue into view_ before drawing, so a burst of records costs one repaint. When
// muted, the window stays pending until SetMuted draws it.
void frmStkQtSpread::drain() {
    if (!depth::DrainQueue(hWnd(), [this](const rec::DepthUpdateRec& r) {
            depth::InterpretDepthRecord(r, view_);
        })) {
        return;
    }
    pending_ = true;
    if (K().table.live) {
        draw();
    }
}

// Paints everything from view_ and takes no other input, so it can be run late, after any number
// of updates. Clearing pending_ here covers both callers, drain and SetMuted.
void frmStkQtSpread::draw() {
    pending_ = false;
    const int d = depth::DecimalsOf(product_);
    // A negative spread price keeps its sign.
    const auto price = [&](double value) {
        QString text = depth::RegionalNumber(value, d);
        // This product is given four decimals whatever DecimalsOf answers.
        if (product_ == QLatin1String("FUTCUR")) {
            text = vb::Format(value, u"#######0.0000");
        }
        return text;
    };
    for (const bool buy : {true, false}) {
        grid::MemTable& t = (buy ? buy_ : sell_)->table();
        const QString side = buy ? QStringLiteral("Buy") : QStringLiteral("Sell");
        const int orders = t.fieldIndex(side);
        const int prices = t.fieldIndex(side + QStringLiteral("Price"));
        const int qtys = t.fieldIndex(side + QStringLiteral("Qty"));
        const int depthField = t.fieldIndex(QStringLiteral("Depth"));
        const grid::MemTable::UpdateGuard guard(t);
        // A table opened from a saved layout may hold fewer than five rows; topping it up gives
        // the writes to rows 0 to 4 below somewhere to land.
        while (t.recordCount() < 5) {
            t.append();
            t.post();
        }
        for (int k = 0; k < 5; ++k) {
            const depth::Level& l = (buy ? view_.buy5 : view_.sell5)[static_cast<size_t>(k)];
            t.setValue(k, orders, depth::OrdersCell(l.orders));
            // A price of zero marks an unfilled level and shows as blank, while a negative one is
            // a real spread price and is shown.
            t.setValue(k, prices, l.price == 0 ? QStringLiteral(" ") : price(l.price));
            t.setValue(k, qtys, depth::QtyCell(l.qty));
            t.setValue(k, depthField, QString::number(k + 1));
        }
    }
    // The price figures here are held as ten-thousandths, so 12500 is shown as 1.25, whereas the
    // level prices above are used undivided.
    const depth::DepthStats& s = view_.stats;
    const auto set = [this](Stat which, const QString& text) { stat(which).setText(text); };
    set(Stat::tbq, QString::number(s.totBuyQty));
    set(Stat::tsq, QString::number(s.totSellQty));
    set(Stat::ltp, depth::RegionalNumber(s.ltp / 10000.0, d));
    set(Stat::op, depth::RegionalNumber(s.open / 10000.0, d));
    set(Stat::hp, depth::RegionalNumber(s.high / 10000.0, d));
    set(Stat::lp, depth::RegionalNumber(s.low / 10000.0, d));
    set(Stat::ltt, modStrings::DispTime(QString::number(s.ltt)));
    // With no net change both marks are hidden.
    up_->setVisible(s.netChange > 0);
    down_->setVisible(s.netChange < 0);
    // Ends the wait begun by cmdRefresh_Click, which leaves the button disabled until fresh data
    // is drawn.
    cmdRefresh_->setEnabled(true);
}

QLabel& frmStkQtSpread::stat(Stat which) const {
    return *stats_[static_cast<size_t>(which)];
}

QString frmStkQtSpread::LabelText(Stat which) const {
    return stat(which).text();
}

QString frmStkQtSpread::LegsText() const {
    return legs_->text();
}

bool frmStkQtSpread::UpShown() const {
    // isHidden reports the label's own setting, whereas isVisible would also be false whenever the
    // window itself is not on screen.
    return !up_->isHidden();
}

bool frmStkQtSpread::DownShown() const {
    return !down_->isHidden();
}

bool frmStkQtSpread::RefreshEnabled() const {
    return cmdRefresh_->isEnabled();
}

// Drops the present filter before asking again for the same instrument. The button stays disabled
// until the next draw, which keeps repeated clicks from piling up requests.
void frmStkQtSpread::cmdRefresh_Click() {
    err::Guard(QStringLiteral("frmStkQtSpread.cmdRefresh_Click"), [&] {
        cmdRefresh_->setEnabled(false);
        depth::RemoveFilter(hWnd());
        depth::AskDepth(hWnd(), "SPSTKQT", uniqueId_, 1);
    });
}

// Opens the pending spread orders for what the caption names. In "Market Depth- [NFO/FUTSTK] -
// ABC" the last "] -" is found at the closing bracket, and stepping four characters on lands on
// "ABC". A caption without that mark gives an empty symbol, and the order book is still asked for.
void frmStkQtSpread::SPDOrderBook() {
    const QString caption = Caption();
    const qsizetype at = caption.lastIndexOf(QLatin1String("] -"));
    QString symbol = at >= 0 ? caption.mid(at + 4, 50).trimmed() : QString();
    if (mdlMain::HasSeriesSuffix(symbol)) {
        symbol = mdlMain::StripSeriesSuffix(symbol);
    }
    modules::Books().ShowPendingSpreadOrderBook(symbol,
                                                depth::ParseCaption(caption).exchange.trimmed());
}

// Removes the filter itself before unloading, because Unload does so only for a window that holds
// a slot.
void frmStkQtSpread::escape() {
    depth::RemoveFilter(hWnd());
    unloadForm(forms::UnloadMode::Code);
}

void frmStkQtSpread::Activate() {
    SetMuted(false);
}

void frmStkQtSpread::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm(forms::UnloadMode::Code);
    }
}

// Comes before Unload and never cancels the close. Muting here holds drawing back on the other
// spread windows too, until one of them is activated or another is opened.
void frmStkQtSpread::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    err::Guard(QStringLiteral("Form_QueryUnload"), [&] {
        SetMuted(true);
        modStrings::RemoveWindowName(QString::number(hWnd()));
    });
}

void frmStkQtSpread::Unload(bool& /*cancel*/) {
    err::Guard(QStringLiteral("Form_Unload"), [&] {
        // Empty windows have no layout of their own to save and have asked for no depth, so both
        // steps are skipped for them.
        if (slot_ >= 0) {
            saveLayoutAsked();
        }
        // When the whole program is closing, the filter is not removed window by window.
        if (slot_ >= 0 && !mdlMainGenericCode::State().Closing &&
            !forms::FormRegistry::Quitting()) {
            depth::RemoveFilterLogged(hWnd(), Caption());
        }
    });
    // Freed last, once the layout and filter work is done, and followed by SyncRoad so that
    // closing the last spread window sets the session flag.
    K().table.Free(slot_);
    SyncRoad();
}
