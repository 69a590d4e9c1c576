/*
 * Carries out what the user does on a watch grid: keys, clicks, the row menu and the commands
 * behind them. KeyDownCommands turns a key into command names, and run sends each one to a method
 * here, to a main window menu command or to a named procedure. Orders pass through one shared
 * order-entry context: FillHandOver writes the row into it, the caller adjusts it, and HandOver
 * lets a ticket take it. Some commands act on the focused watch and others on the watch this
 * object belongs to, so check which grid a method reads before changing it.
 */
#include "watch/WatchCommands.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbKeys.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/InstrumentCalls.h"
#include "shell/modules/IpoCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OptionCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/ThemeCalls.h"
#include "shell/modules/WebCalls.h"
#include "shell/modules/mdlMainRoutines.h"
#include "watch/WatchCompute.h"
#include "watch/WatchDepth.h"
#include "watch/WatchKeys.h"
#include "watch/WatchServices.h"
#include "watch/WatchSidePanel.h"
#include "watch/WatchWindows.h"
#include "watch/frmComputation.h"
#include "watch/frmMW.h"
#include "watch/frmMWConfig.h"
#include "widgets/grid/DataGrid.h"

namespace watch {

namespace {

using session::Edition;

// Hands the ticket to the order-entry defaults; none (the tickets' library not there, which
// has logged it) does nothing.
void HandOver(mdlMain::OrderTicket* ticket) {
    if (ticket != nullptr) {
        mdlMain::ApplyOrderEntryDefaults(*ticket);
    }
}

QWidget* MainWindow() {
    return MainWindowWidget();
}

WatchWindows& Windows() {
    return WatchWindows::Instance();
}

// The type-ahead word all watches share, and the second after which it is forgotten.
struct Search {
    QString word;
    // Made at the first typed letter and owned by the application object, so it outlives the watch
    // in which that letter was typed.
    QTimer* timer = nullptr;
};

Search& TypeAhead() {
    static Search search;
    return search;
}

void CallProcedure(const QString& name, const QVariantList& args = {}) {
    mdlMainGenericCode::Procedures::Call(name, args);
}

// A part of the state that is not set leaves that property of the item as it was, and a name
// without an item is passed over. The callers check first that there is a main window.
void ApplyItemState(const QString& name, const watch::ItemState& state) {
    if (QAction* a = modules::MainWindow().Action(name)) {
        if (state.enabled) {
            a->setEnabled(*state.enabled);
        }
        if (state.visible) {
            a->setVisible(*state.visible);
        }
    }
}

// Whether either side of the row shows ATO or MKT.
bool MarketShown(controls::IQuoteGrid& g) {
    // Such a row has no number to price an order with, so the callers hand over a price of 0 and,
    // in fullOrder, an empty quantity.
    for (const char* column : {"BuyPrice", "SellPrice"}) {
        const QString p = g.GetFieldbyName(QString::fromLatin1(column));
        if (p == QLatin1String("ATO") || p == QLatin1String("MKT")) {
            return true;
        }
    }
    return false;
}

// The decimals an instrument's prices are handed over in.
int PriceDecimals(const QString& symbol) {
    return symbol.startsWith(QLatin1String("FUTCUR")) ||
                   symbol.startsWith(QLatin1String("FUTIRD")) ||
                   symbol.startsWith(QLatin1String("OPTCUR"))
               ? 4
               : 2;
}

// The opposite side's price of the row, in the instrument's decimals; 0 when either side shows
// ATO or MKT.
double OppositePrice(controls::IQuoteGrid& g, const QString& side) {
    if (MarketShown(g)) {
        return 0;
    }
    const QString buy = g.GetFieldbyName(QStringLiteral("BuyPrice"));
    const QString sell = g.GetFieldbyName(QStringLiteral("SellPrice"));
    QString text = side == QLatin1String("BUY") ? sell : buy;
    // An empty or one-character text counts as no price.
    if (text.size() < 2) {
        text = QStringLiteral("0");
    }
    const int decimals = PriceDecimals(g.GetFieldbyName(QStringLiteral("InSymbol")).trimmed());
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Going through text rounds the price: 82.12347 becomes 82.1235 with four decimals and 82.12
    // with two. A text that is no plain number, for instance one with thousands separators, gives
    // 0.
    return ok ? QString::number(value, 'f', decimals).toDouble() : 0;
}

// The hand-over fields both launchers write from a row; false (mode "DEFAULT") for a row
// without an instrument.
bool FillHandOver(controls::IQuoteGrid& g, const QString& side) {
    auto& c = mdlMain::OrderEntryContext();
    const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol"));
    c.Side = side;
    if (symbol.isEmpty()) {
        // Side is already set at this point; symbol, price and the other fields keep what the last
        // hand-over left in them.
        c.Mode = QStringLiteral("DEFAULT");
        return false;
    }
    const QString series = g.GetFieldbyName(QStringLiteral("Series"));
    c.Mode = QStringLiteral("MKTW");
    // "ABC" with series "EQ" becomes "ABC (EQ)"; a blank series leaves the plain symbol. The
    // product below is worked out from this form, before the first Rix market puts the plain
    // symbol back.
    c.Symbol = series.trimmed().isEmpty()
                   ? symbol
                   : symbol + QStringLiteral(" (") + series + QLatin1Char(')');
    c.Series = series;
    // The row's own kind, not what the last modify from a book left: it sets the price's decimals.
    c.Product = mdlMain::GetInstrumentTypeFromSymbol(c.Symbol, series);
    c.Board = g.GetFieldbyName(QStringLiteral("Board"));
    c.Price = OppositePrice(g, side);
    c.Exchange = g.GetFieldbyName(QStringLiteral("Exchange"));
    // The first Rix market knows its instruments by the plain symbol, and the tickets check it so:
    // with its group in brackets no order of the row could be sent.
    if (c.Exchange == refdata::MarketDisplayNames().RixFirst) {
        c.Symbol = symbol;
    }
    return true;
}

// The row of the focused watch goes to the order window, whichever watch is asked.
// Null when that watch has no grid (its library was missing): there is no row to hand over.
controls::IQuoteGrid* FocusedGrid(frmMW& asked) {
    frmMW& w = Windows().focusedOr(asked);
    return w.hasGrid() ? &w.grdMW() : nullptr;
}

// An IPO row goes to the IPO order entry (buy only) instead of an order window: true then.
bool IpoRowToIpoEntry(controls::IQuoteGrid& g, const QString& side) {
    if (!g.GetFieldbyName(QStringLiteral("InSymbol")).contains(QLatin1String("-IPO"))) {
        return false;
    }
    // A SELL on an IPO row opens nothing, yet the row still counts as handled, so that no ordinary
    // ticket comes up for it.
    if (side.trimmed().toUpper() == QLatin1String("BUY")) {
        modules::Ipo().MW_IPOOrderEntry(
            g.GetFieldbyName(QStringLiteral("Unique Symbol")).trimmed());
    }
    return true;
}

// The focused watch's row for an order ticket; null when there is none, or when an IPO row
// went to the IPO order entry instead.
controls::IQuoteGrid* TicketRow(frmMW& asked, const QString& side) {
    controls::IQuoteGrid* g = FocusedGrid(asked);
    // Asking for the row can itself open the IPO order entry, so an order command must call this
    // once and keep the result.
    return g == nullptr || IpoRowToIpoEntry(*g, side) ? nullptr : g;
}

watch::DepthRow RowOf(controls::IQuoteGrid& g) {
    const auto f = [&g](const char* name) { return g.GetFieldbyName(QString::fromLatin1(name)); };
    // The values are matched by position and all are texts, so two of them swapped would still
    // compile.
    return {f("InSymbol"), f("Symbol"), f("UniqueSymbol"), f("Series"), f("Exchange"), f("Board")};
}

}  // namespace

WatchCommands::WatchCommands(frmMW& watch) : watch_(watch) {}

controls::IQuoteGrid& WatchCommands::grid() const {
    // The grid of this object's own watch, focused or not. Commands meant for the focused watch go
    // through FocusedGrid or focusedOr instead.
    return watch_.grdMW();
}

void WatchCommands::ForgetSearch() {
    TypeAhead().word.clear();
}

// ---- keys, mouse and context menu ---------------------------------------------------------

namespace {

// The grid's modifier code cannot tell Ctrl+Shift from Shift: a Ctrl+Shift key the main
// window's menu carries (the board watches) is the menu's, enabled or not.
bool MenuCarries(int32_t keyCode, Qt::KeyboardModifiers modifiers) {
    const QWidget* main = MainWindow();
    if (keyCode < forms::vbKeyF1 || keyCode > forms::vbKeyF12 || main == nullptr) {
        return false;
    }
    // Both key numberings run in sequence from F1, so the distance carries over: F5 is 4 above F1
    // and gives Qt::Key_F5.
    const QKeySequence keys(
        QKeyCombination(modifiers, Qt::Key(Qt::Key_F1 + (keyCode - forms::vbKeyF1))));
    // These are the actions attached to the main window itself; one that sits in a menu alone is
    // not found here.
    const QList<QAction*> items = main->actions();
    return std::any_of(items.begin(), items.end(),
                       [&keys](const QAction* a) { return a->shortcut() == keys; });
}

bool MainMenuKey(int32_t keyCode, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // Alt held as well makes no difference, because the look-up is made with Ctrl+Shift alone.
    return (modifiers & ctrlShift) == ctrlShift && MenuCarries(keyCode, ctrlShift);
}

// The watch saves on F5 whatever is held, but Shift+F5 and Ctrl+F5 are the main menu's keys
// (spread order book, batch upload): those reach the menu while its item takes them.
bool MenuTakesModifiedF5(int32_t keyCode, Qt::KeyboardModifiers modifiers) {
    // Alt is masked out. Ctrl+Shift+F5 equals neither of the two values compared below and is left
    // to MainMenuKey.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::ShiftModifier);
    constexpr int32_t kF5 = forms::vbKeyF1 + 4;
    return keyCode == kF5 && (held == Qt::ShiftModifier || held == Qt::ControlModifier) &&
           MenuCarries(keyCode, held);
}

}  // namespace

// The grid's key map is the watch's own: a key it acts on reaches the grid, not the main
// window's menu key of the same name.
bool WatchCommands::ownsKey(const QWidget* control, int16_t keyCode, int16_t shift) const {
    const QWidget* grid = watch_.hasGrid() ? watch_.grdMW().widget() : nullptr;
    // The focus may sit in a child of the grid, such as one of its views, so descendants count as
    // the grid. A watch without a grid claims no key.
    if (grid == nullptr || (control != grid && !grid->isAncestorOf(control))) {
        return false;
    }
    // Alt is not carried over, since the two menu tests look at Shift and Ctrl alone.
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ShiftModifier, (shift & forms::vbShiftMask) != 0);
    held.setFlag(Qt::ControlModifier, (shift & forms::vbCtrlMask) != 0);
    if (MainMenuKey(keyCode, held) || MenuTakesModifiedF5(keyCode, held)) {
        return false;
    }
    // The grid's modifier code: the first of Shift, Alt and Ctrl held.
    const int32_t modifier = (shift & forms::vbShiftMask) != 0  ? 0
                             : (shift & forms::vbAltMask) != 0  ? 1
                             : (shift & forms::vbCtrlMask) != 0 ? 2
                                                                : -1;
    // A key is the grid's when the key map gives at least one command for it. keyDown asks the
    // same map with the same edition and the current row's symbol, so the answer can change from
    // row to row.
    return !watch::KeyDownCommands(keyCode, modifier, session::Session().Edition,
                                   watch_.grdMW().GetFieldbyName(QStringLiteral("InSymbol")))
                .isEmpty();
}

void WatchCommands::keyDown(int32_t key, int32_t modifier) {
    // A menu key whose item is disabled still reaches the grid, as a Shift key.
    if (MainMenuKey(key, QGuiApplication::keyboardModifiers())) {
        return;
    }
    // Read once, before the first command runs: the list of commands then does not depend on what
    // one of them does to the current row, such as removing it.
    const QString symbol = grid().GetFieldbyName(QStringLiteral("InSymbol"));
    for (const QString& command :
         watch::KeyDownCommands(key, modifier, session::Session().Edition, symbol)) {
        // A failing step is journalled and skipped, and the next one runs.
        err::GuardSilent(QStringLiteral("frmMW.grdMW_KeyDown"), [&] { run(command); });
    }
}

void WatchCommands::keyPress(int16_t& keyAscii) {
    Search& s = TypeAhead();
    // There must be a data row, and the current row must hold an instrument. Otherwise the key is
    // dropped here, and even Escape leaves the search word as it is.
    const bool usable =
        grid().RowCount() >= 2 && !grid().GetFieldbyName(QStringLiteral("UniqueSymbol")).isEmpty();
    if (!usable) {
        return;
    }
    if (keyAscii == '+' || keyAscii == '-') {
        // These two characters order and do not join the search word, so a symbol can be typed
        // only up to its first "-".
        quickOrder(keyAscii == '+' ? QStringLiteral("BUY") : QStringLiteral("SELL"));
        return;
    }
    // 27 is the character code of Escape.
    if (keyAscii == 27) {
        s.word.clear();
        return;
    }
    if (s.timer == nullptr) {
        s.timer = new QTimer(qApp);
        s.timer->setInterval(1000);
        s.timer->setSingleShot(true);
        QObject::connect(s.timer, &QTimer::timeout, [] { TypeAhead().word.clear(); });
    }
    // After Escape the timer of the forgotten word may still be running. Stopping it gives the new
    // word its whole second; otherwise the old timer would clear it early.
    if (s.word.isEmpty()) {
        s.timer->stop();
    }
    s.word += QChar(keyAscii).toUpper();
    // A word of blanks alone is not looked up, though the blanks stay in it and come before the
    // next letter.
    if (!s.word.trimmed().isEmpty()) {
        grid().FindFirst(0, s.word);
    }
    // The second counts from the first letter and later letters do not extend it. Letters at 0,
    // 400 and 800 ms look up "A", "AB" and "ABC"; one at 1100 ms starts a new word.
    if (!s.timer->isActive()) {
        s.timer->start();
    }
}

void WatchCommands::mouseDown(int32_t button, int32_t x, int32_t y) {
    // doubleClick is given no position and reads the cell from these two. A press with another
    // button stores 1, 1 here, and mouseUp then stores the point of release for whichever button
    // it was.
    pointerX_ = button == 1 ? x : 1;
    pointerY_ = button == 1 ? y : 1;
    // A "+" under "D" marks an instrument with options: its chain opens.
    if (grid().GetColumnHeader(x, y).trimmed() == QLatin1String("D") &&
        grid().GetCellValue(x, y).trimmed() == QLatin1String("+")) {
        optionChainFromMark();
    }
}

void WatchCommands::doubleClick() {
    err::GuardSilent(QStringLiteral("frmMW.grdMW_DblClick"), [&] {
        controls::IQuoteGrid& g = grid();
        if (g.RowCount() <= 0) {
            return;
        }
        if (!g.GetCellValue(pointerX_, pointerY_).isEmpty()) {
            const QString header = g.GetColumnHeader(pointerX_, pointerY_);
            const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol"));
            if (header == QLatin1String("Symbol")) {
                run(symbol.endsWith(QLatin1String("IPO"))    ? "OpenIPODepth"
                    : symbol.contains(QLatin1String("-SPD")) ? "OpenMktSpdDepth"
                                                             : "OpenMktDepth");
            } else if (header == QLatin1String("BuyPrice") || header == QLatin1String("BuyQty")) {
                // The order takes the other side of the clicked column: a double-click on a bid
                // sells, and one on an offer buys.
                quickOrder(QStringLiteral("SELL"));
            } else if (header == QLatin1String("SellPrice") || header == QLatin1String("SellQty")) {
                quickOrder(QStringLiteral("BUY"));
            }
        }
        // Outside the test for an empty cell, so that a computed column whose cells are still
        // empty opens its editor too. The field name is used because the caption of these columns
        // can be the user's own.
        const QString field = g.GetColumnFieldName(pointerX_, pointerY_);
        if (field.startsWith(QLatin1String("AddComputeColumn"))) {
            editComputeColumn(field);
        }
    });
}

void WatchCommands::mouseUp(int32_t button, int32_t x, int32_t y) {
    pointerX_ = x;
    pointerY_ = y;
    QWidget* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    controls::IQuoteGrid& g = grid();
    // The flag belongs to all the watches together. The first left click on a watch that has rows
    // clears it and sets the menu items from that row; later left clicks skip this until the flag
    // is set again.
    if (button == 1 && Windows().menuRefresh() && g.RowCount() != 0) {
        Windows().setMenuRefresh(false);
        for (const auto& [name, state] : watch::FirstClickMenuState(
                 g.GetFieldbyName(QStringLiteral("InSymbol")), session::Session().Edition)) {
            ApplyItemState(name, state);
        }
        return;
    }
    // What follows is for the right button: the row menu is brought up to date for this row and
    // grid, and then shown.
    if (button != 2) {
        return;
    }
    const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol"));
    for (const auto& [name, state] : watch::ContextMenuState(
             symbol, g.GetFieldbyName(QStringLiteral("D")), session::Session().Edition,
             refdata::Settings().Enabled(refdata::Market::RixFirst))) {
        ApplyItemState(name, state);
    }
    // Runs after the states above, so where both name the same item the one set here holds.
    linkItems();
    if (QAction* save = modules::MainWindow().Action(menus::mniSaveScrip)) {
        // A single "&" in a menu text marks a shortcut letter and would not show, so it is
        // doubled: "A&B" becomes "A&&B". The change is made on a copy, and the list name stays as
        // it is.
        QString name = watch_.listName();
        save->setText(QStringLiteral("Save (") +
                      name.replace(QLatin1Char('&'), QLatin1String("&&")) + QLatin1Char(')'));
    }
    // The computed columns are the menu array's items 32 to 34, with AddComputeColumn1 at 32.
    // Their texts follow the captions the user gave them.
    for (int i = 0; i < 3; ++i) {
        const QString column = QStringLiteral("AddComputeColumn%1").arg(i + 1);
        if (QAction* item = modules::MainWindow().ArrayItem(menus::zzz, 32 + i)) {
            item->setText(
                g.GetDisplayCaption(column).replace(QLatin1Char('&'), QLatin1String("&&")));
        }
    }
    // Starts behind ">" and "Symbol", the first two columns of each set, so neither gets a check
    // mark here. The remaining columns are matched to an item by text, and one without such an
    // item is passed over.
    for (int c = 2; c < g.ColCount(); ++c) {
        const QString header = g.GetColHeader(c);
        for (int i = 2; i <= 43; ++i) {
            QAction* item = modules::MainWindow().ArrayItem(menus::zzz, i);
            if (item != nullptr && item->text() == header) {
                item->setCheckable(true);
                item->setChecked(g.IsColumnVisible(header));
                break;
            }
        }
    }
    // Set by index, not by text: a caption with "&" stands doubled in the item, so the comparison
    // above would not find it.
    for (int i = 0; i < 3; ++i) {
        if (QAction* item = modules::MainWindow().ArrayItem(menus::zzz, 32 + i)) {
            item->setCheckable(true);
            item->setChecked(g.IsColumnVisible(QStringLiteral("AddComputeColumn%1").arg(i + 1)));
        }
    }
    if (QMenu* menu = modules::MainWindow().Menu(menus::miMWOptions)) {
        // The point is relative to the grid's widget and the menu wants screen coordinates. popup
        // returns at once, so the chosen item runs after this method has ended.
        menu->popup(g.widget()->mapToGlobal(QPoint(x, y)));
    }
}

void WatchCommands::columnItem(int16_t index) {
    QWidget* main = MainWindow();
    QAction* item = main != nullptr ? modules::MainWindow().ArrayItem(menus::zzz, index) : nullptr;
    if (item == nullptr) {
        return;
    }
    item->setCheckable(true);
    // The new check mark decides the rest: set, the column is shown; cleared, it is hidden.
    const bool checked = !item->isChecked();
    item->setChecked(checked);
    // Items 32 to 34 give AddComputeColumn1 to 3 by index - 31, as their text may be the user's
    // caption. For the other items the text, with "&&" turned back into "&", is the column's name.
    const bool computed = index >= 32 && index <= 34;
    const QString column =
        computed ? QStringLiteral("AddComputeColumn%1").arg(index - 31)
                 : QString(item->text()).replace(QLatin1String("&&"), QLatin1String("&"));
    controls::IQuoteGrid& g = grid();
    if (!checked) {
        g.HideColumn(column);
        return;
    }
    // A column already in sight keeps its caption, and the user is not asked for a name again.
    if (g.IsColumnVisible(column)) {
        return;
    }
    g.ShowColumn(column);
    // A text other than the field name means the column was named before, and that caption is put
    // back. Otherwise nameComputeColumn asks for one and opens the formula editor.
    if (computed && item->text() != column) {
        g.SetDisplayCaption(column, item->text());
    } else if (computed) {
        g.SetDisplayCaption(column, nameComputeColumn(column, index));
    }
}

// ---- order entry --------------------------------------------------------------------------

void WatchCommands::quickOrder(const QString& side) {
    controls::IQuoteGrid* focused = FocusedGrid(watch_);
    if (focused == nullptr) {
        return;
    }
    controls::IQuoteGrid& g = *focused;
    const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol"));
    if (symbol.contains(QLatin1String("-IPO"))) {
        return;  // IPO issues are ordered from the IPO watch
    }
    mdlMain::OrderTicket* quick = modules::Entry().QuickTicket();
    // A row's order starts afresh: the quantity box takes the default again at its next focus.
    if (FillHandOver(g, side) && quick != nullptr) {
        quick->SetEditQtyFlag(false);
    }
    // Reached for a row without an instrument too; the ticket then works from the DEFAULT mode
    // that FillHandOver left in the context.
    HandOver(quick);
}

void WatchCommands::fullOrder(const QString& side) {
    controls::IQuoteGrid* row = TicketRow(watch_, side);
    if (row == nullptr) {
        return;
    }
    controls::IQuoteGrid& g = *row;
    const WatchSidePanel::Level& level = Windows().focusedOr(watch_).sidePanel().chosen();
    // The order is a depth order in two cases: depthLevelOrder has set the flag, or this watch is
    // the active form and the focus lies inside its depth grid.
    const bool depth = fromDepth_ || (forms::FormRegistry::ActiveFormName() == watch_.name() &&
                                      watch_.grdThis().isAncestorOf(QApplication::focusWidget()));
    if (FillHandOver(g, side)) {
        auto& c = mdlMain::OrderEntryContext();
        if (depth) {
            // Priced at the level and sized with its quantity (cumulative after a double-click).
            const bool buy = side == QLatin1String("BUY");
            // Replaces the MKTW that FillHandOver has just written, so it must come after that
            // call.
            c.Mode = QStringLiteral("MARKETDEPTH_ORDERENTRY");
            // A BUY takes the level's sell side: a sell price of 101.5 with a quantity of 300
            // gives a price of 101.5 and an entry quantity of "300". When the row shows ATO or
            // MKT, the price is 0 and the quantity empty, and no depth quantity is left pending.
            const double price = buy ? level.sellPrice : level.buyPrice;
            c.Price = MarketShown(g) || price <= 0 ? 0 : price;
            c.EntryQuantity = MarketShown(g) ? QString()
                                             : QString::number(static_cast<qint64>(std::llround(
                                                   buy ? level.sellQty : level.buyQty)));
            // The ticket of a depth level takes its quantity from here, not from a "+"
            // pressed before.
            c.DepthQuantityPending = !c.EntryQuantity.isEmpty();
            c.DepthQuantity = c.DepthQuantityPending ? c.EntryQuantity.toInt() : 0;
        } else {
            // An order from the row itself takes the opposite side's quantity as the text the grid
            // shows, without turning it into a number.
            c.EntryQuantity = MarketShown(g) ? QString()
                                             : g.GetFieldbyName(side == QLatin1String("BUY")
                                                                    ? QStringLiteral("SellQty")
                                                                    : QStringLiteral("BuyQty"));
        }
    }
    // false asks for the ordinary ticket; oddLotOrder passes true for its own.
    mdlMain::OrderTicket* ticket = modules::Entry().Ticket(false);
    // The ticket's quantity box takes the row's too: a ticket already open keeps no quantity of
    // the instrument it showed before.
    if (ticket != nullptr && !g.GetFieldbyName(QStringLiteral("InSymbol")).isEmpty()) {
        if (QWidget* quantity = ticket->Box(mdlMain::TicketBox::Quantity)) {
            modules::SetWidgetText(*quantity, mdlMain::OrderEntryContext().EntryQuantity);
        }
    }
    HandOver(ticket);
}

void WatchCommands::depthLevelOrder(const QString& side) {
    // Set for this one call: fullOrder then prices from the chosen level wherever the focus is.
    fromDepth_ = true;
    fullOrder(side);
    fromDepth_ = false;
}

void WatchCommands::oddLotOrder(const QString& side) {
    err::Guard(QStringLiteral("frmMW.MW_EQOddLotOrderEntry"), [&] {
        controls::IQuoteGrid* ticketRow = TicketRow(watch_, side);
        if (ticketRow == nullptr) {
            return;
        }
        const bool filled = FillHandOver(*ticketRow, side);
        if (filled) {
            mdlMain::OrderEntryMode() = QStringLiteral("ODDLOT");
        }
        // The odd-lot ticket is asked for even when the row has no instrument; in that case
        // neither the ODDLOT mode nor the caption is set.
        HandOver(modules::Entry().Ticket(true));
        if (filled && session::IsEdition(Edition::Ulvan)) {
            modules::Entry().SetOddLotCaption(mdlMain::OrderEntryContext().Symbol);
        }
    });
}

void WatchCommands::quickDepthOrder(const QString& side) {
    err::Guard(QStringLiteral("frmMW.QuickDepth_OrderEntry"), [this, &side] {
        // This reads the object's own watch and its depth grid, not the focused watch, and fills
        // the context itself instead of going through FillHandOver.
        controls::IQuoteGrid& g = grid();
        auto& c = mdlMain::OrderEntryContext();
        const QString inSymbol = g.GetFieldbyName(QStringLiteral("InSymbol"));
        const QString series = g.GetFieldbyName(QStringLiteral("Series"));
        const QString symbol = series.trimmed().isEmpty()
                                   ? inSymbol
                                   : inSymbol + QStringLiteral(" (") + series + QLatin1Char(')');
        c.Symbol = symbol;
        c.Series = series;
        c.Product = mdlMain::GetInstrumentTypeFromSymbol(symbol, series);
        c.Side = side;
        c.Exchange = g.GetFieldbyName(QStringLiteral("Exchange"));
        // The board goes over as a code here, looked up by the upper-case name, while FillHandOver
        // passes the text of the grid.
        c.Board =
            mdlGenericCodes::GetBoardCode(g.GetFieldbyName(QStringLiteral("Board")).toUpper());
        const grid::DataGrid& depth = watch_.grdThis();
        const auto& t = depth.table();
        // With no focused row the index is below zero, and the first level is taken.
        const int row = std::max(depth.focusedRow(), 0);
        const auto text = [&](const char* f) {
            const int i = t.fieldIndex(QString::fromLatin1(f));
            // A column the depth table does not have, or a table without rows, gives an empty
            // text; the price then becomes 0 below.
            return i < 0 || row >= t.recordCount() ? QString() : t.value(row, i).toString();
        };
        QString price = text(side == QLatin1String("BUY") ? "SellPrice" : "BuyPrice");
        if (price.size() <= 1) {
            price = QStringLiteral("0");
        }
        const int decimals = PriceDecimals(symbol.trimmed());
        c.Price = QString::number(price.toDouble(), 'f', decimals).toDouble();
        // In these two editions the ticket takes its quantity from the depth level. Elsewhere the
        // flag is cleared, so that a quantity left by an earlier depth order is not taken as
        // pending.
        if (session::EditionIn({Edition::Mbrtl, Edition::Ulvan})) {
            c.DepthQuantity = static_cast<int32_t>(
                std::lround(text(side == QLatin1String("BUY") ? "SellQty" : "BuyQty").toDouble()));
            c.DepthQuantityPending = true;
        } else {
            c.DepthQuantityPending = false;
        }
        c.Mode = QStringLiteral("MARKETDEPTH_QUICKENTRY");
        HandOver(modules::Entry().QuickTicket());
    });
}

// ---- the windows of a row -----------------------------------------------------------------

void WatchCommands::spreadOrderBook() {
    modules::Books().ShowPendingSpreadOrderBook(grid().GetFieldbyName(QStringLiteral("InSymbol")),
                                                grid().GetFieldbyName(QStringLiteral("Exchange")));
}

QString WatchCommands::CompanyPage(const QString& symbol) {
    const QString s = symbol.trimmed();
    // " A&&B " gives "A&B.html", and a blank symbol gives the index page.
    return s.isEmpty() ? QStringLiteral("index.html")
                       : (QString(s).replace(QLatin1String("&&"), QLatin1String("&")) +
                          QStringLiteral(".html"))
                             .trimmed();
}

void WatchCommands::companyDetails() {
    err::Guard(QStringLiteral("frmMW.ShowCompanyDetails"), [this] {
        // Does nothing unless this watch is the active form; the row itself is then read from the
        // focused watch.
        if (forms::FormRegistry::ActiveFormName() != watch_.name()) {
            return;
        }
        const QString symbol =
            Windows().focusedOr(watch_).grdMW().GetFieldbyName(QStringLiteral("Symbol"));
        // The page name as it stands: the window encodes what it puts in the address.
        modules::Web().ShowCompanyDetails(symbol, CompanyPage(symbol));
    });
}

void WatchCommands::linkItems() {
    QWidget* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    for (const auto& [item, state] :
         watch::LinkItemsState(grid().GetFieldbyName(QStringLiteral("Symbol")),
                               grid().GetFieldbyName(QStringLiteral("Exchange")))) {
        ApplyItemState(item, state);
    }
}

void WatchCommands::customise() {
    auto& config = forms::FormRegistry::Get<frmMWConfig>();
    // The dialog takes over the focused watch's columns before it is shown.
    config.UpdateGrid(Windows().focusedOr(watch_));
    prompt::Prompt().showModal(config);
}

// ---- computed columns ---------------------------------------------------------------------

void WatchCommands::editComputeColumn(const QString& field) {
    auto& editor = forms::FormRegistry::Get<frmComputation>();
    // Both ways into the editor record the column here before the editor is shown, since the form
    // itself is not told which column it works on.
    watch::EditedComputeColumn() = field;
    editor.ensureLoaded();
    editor.txtFormula()->setPlainText(grid().GetComputeColumn(field));
    editor.Show();
}

QString WatchCommands::nameComputeColumn(const QString& field, int16_t index) {
    // Set before the prompt, so that each early return below gives the plain field name back as
    // the caption.
    QString chosen = field;
    err::Guard(QStringLiteral("frmMW.SetColAttr"), [&] {
        // The field and the menu index must belong together: index 33 goes with AddComputeColumn2
        // and no other.
        if (field != QStringLiteral("AddComputeColumn%1").arg(index - 31)) {
            return;
        }
        for (;;) {
            const std::optional<QString> typed =
                prompt::Prompt().input(QStringLiteral("Enter the Column Name for Computation"),
                                       QStringLiteral("Column Name"), QString());
            if (!typed || typed->trimmed().isEmpty()) {
                return;  // cancelled: the field name, no editor
            }
            bool taken = false;
            // Compared without outer blanks and without case, so "Spread" clashes with " SPREAD".
            // The present caption of the column being named counts as taken too. A clash is
            // reported and the question comes again.
            for (int i = 1; i <= 3; ++i) {
                taken =
                    taken || grid().GetDisplayCaption(QStringLiteral("AddComputeColumn%1").arg(i))
                                     .trimmed()
                                     .toUpper() == typed->trimmed().toUpper();
            }
            if (taken) {
                prompt::MsgBox(QStringLiteral("Column Name Already Exist..Please choose a "
                                              "different Name"),
                               prompt::vbOKOnly);
                continue;
            }
            // Kept as typed; the trimming above was for the comparison alone.
            chosen = *typed;
            break;
        }
        auto& editor = forms::FormRegistry::Get<frmComputation>();
        editor.ensureLoaded();
        watch::EditedComputeColumn() = field;
        // A newly named column starts with an empty formula, while editComputeColumn loads the one
        // the column has.
        editor.txtFormula()->clear();
        editor.ColumnName = chosen;
        editor.Show();
        if (forms::FormRegistry::ActiveFormName() == editor.name()) {
            editor.Hide();
            editor.Show();
        }
    });
    return chosen;
}

void WatchCommands::marketDepth() {
    err::GuardSilent(QStringLiteral("frmMW.marketDepth"), [&] {
        frmMW& w = Windows().focusedOr(watch_);
        const QString symbol = w.grdMW().GetFieldbyName(QStringLiteral("InSymbol"));
        if (w.grdMW().RowCount() < 2 || symbol.isEmpty()) {
            prompt::MsgBox(QStringLiteral("No valid Records to show Depth"),
                           prompt::vbInformation | prompt::vbOKOnly, QStringLiteral("Pelk"));
            return;
        }
        // Each open method reads the grid of its own object, so the focused watch's commands are
        // used; calling them on this object would open the depth of this watch's row.
        WatchCommands& commands = w.commands();
        if (symbol.contains(QLatin1String("-IPO"))) {
            commands.openIPODepth();
        } else if (symbol.contains(QLatin1String("-SPD"))) {
            commands.openMktSpdDepth();
        } else {
            commands.openMktDepth();
        }
    });
}

void WatchCommands::openMktDepth() {
    err::Guard(QStringLiteral("frmMW.OpenMktDepth"), [this] {
        // The ordinary depth also gets the edition and the theme looked up by this watch's
        // caption; the other depth windows are given the row alone.
        watch::OpenMktDepth(RowOf(grid()), frmMW::ThemeOf(watch_.caption()),
                            session::Session().Edition);
    });
}

void WatchCommands::openMktSpdDepth() {
    err::Guard(QStringLiteral("frmMW.OpenMktSpdDepth"),
               [this] { watch::OpenMktSpdDepth(RowOf(grid())); });
}

void WatchCommands::openIPODepth() {
    err::Guard(QStringLiteral("frmMW.OpenIPODepth"),
               [this] { watch::OpenIPODepth(RowOf(grid())); });
}

void WatchCommands::openNBDepth() {
    err::Guard(QStringLiteral("frmMW.OpenNBDepth"), [this] { watch::OpenNBDepth(RowOf(grid())); });
}

void WatchCommands::twoExchangeDepth() {
    // Without a data row nothing opens and nothing is said, unlike marketDepth, which shows a
    // message.
    if (grid().RowCount() > 1) {
        openNBDepth();
    }
}

void WatchCommands::optionChain() {
    err::GuardSilent(QStringLiteral("frmMW.optionChain"), [&] {
        modules::Options().OpenFromWatch(grid().GetFieldbyName(QStringLiteral("InSymbol")));
    });
}

void WatchCommands::optionChainFromMark() {
    // Three cases: no chain on screen opens one; a chain marked ready is asked again for the
    // current row; otherwise the chain is just raised.
    if (!modules::Options().ChainShown()) {
        optionChain();
    } else if (session::Flags().OptionChainReady) {
        // Cleared before the new request, so that another click on a mark before the answer comes
        // falls into the last case and sends no second request.
        session::Flags().OptionChainReady = false;
        optionChain();
    } else {
        // A request is still unanswered: the chain only takes the focus.
        modules::Options().RaiseChain();
    }
}

void WatchCommands::tradeBook() {
    err::GuardSilent(QStringLiteral("frmMW.tradeBook"), [&] {
        modules::Books().ShowLocalTradeBook(grid().GetFieldbyName(QStringLiteral("InSymbol")),
                                            grid().GetFieldbyName(QStringLiteral("Exchange")));
    });
}

void WatchCommands::orderBook() {
    err::GuardSilent(QStringLiteral("frmMW.orderBook"), [&] {
        if (MainWindow() != nullptr) {
            modules::MainWindow().mt_MW_EqOrderBook(
                grid().GetFieldbyName(QStringLiteral("InSymbol")),
                grid().GetFieldbyName(QStringLiteral("Exchange")));
        }
    });
}

void WatchCommands::exportRows() {
    err::GuardSilent(QStringLiteral("frmMW.exportRows"), [&] {
        const std::optional<QString> chosen = prompt::Prompt().saveFile(
            {QString(), QStringLiteral("CSV Files(*.CSV)|*.CSV"), {}, {}});
        if (!chosen || chosen->trimmed().isEmpty()) {
            return;
        }
        grid().ExportData(*chosen + QStringLiteral(".csv"));
        prompt::MsgBox(QStringLiteral("Market Data Exported to ") + *chosen + QLatin1Char('.'),
                       prompt::vbInformation, QStringLiteral("Export to Excel"));
    });
}

void WatchCommands::removeScrip() {
    // The deletion comes first, so that the two calls after it work on the rows that are left.
    watch_.DeleteScrip();
    watch_.fnAddStkQt();
    watch_.FillUpSubGrid();
}

void WatchCommands::runPopup(PopupCommand command) {
    // The other areas' procedures on this watch.
    const auto onWatch = [this](const char* procedure) {
        // The window handle is the procedure's one argument and tells it which watch asked.
        CallProcedure(QString::fromLatin1(procedure), {watch_.hWnd()});
    };
    // MarketDepth and Customize still go to the focused watch, because their methods look it up.
    // RemoveScrip, SaveScrip, Export, NBDepth and OptionChain work on this one.
    switch (command) {
        case PopupCommand::AddScrip:
            onWatch(modules::kAddScripProcedure);
            break;
        case PopupCommand::RemoveScrip:
            removeScrip();
            break;
        case PopupCommand::SaveScrip:
            watch_.mniSaveScrip_Click();
            break;
        case PopupCommand::Customize:
            customise();
            break;
        case PopupCommand::Export:
            exportRows();
            break;
        case PopupCommand::ThemeEditor:
            onWatch(modules::kThemeEditorProcedure);
            break;
        case PopupCommand::MarketDepth:
            marketDepth();
            break;
        case PopupCommand::NBDepth:
            twoExchangeDepth();
            break;
        case PopupCommand::OptionChain:
            optionChain();
            break;
        case PopupCommand::Instrument:
            // The main window's Instrument Details, which reads the focused row.
            modules::MainWindow().RunCommand(menus::mniInstru);
            break;
        case PopupCommand::ContractDetails:
            onWatch(modules::kContractDetailsProcedure);
            break;
        case PopupCommand::QuickAdd:
            onWatch(modules::kQuickAddProcedure);
            break;
    }
}

// A name is tried in this order: the main window's commands, the methods here, the forms with
// "enable:", "disable:" or "if:" in front, a name with a dot as a full procedure name without
// arguments, and last the name with "frmMW." put before it and the watch's handle as argument. An
// unknown name is therefore not refused here; it ends as a procedure call.
void WatchCommands::run(const QString& command) {
    // Commands of the key map that are the main window's own menu commands.
    static const std::map<QString, QString> kMainCommands = {
        {"Reconnect", menus::mniReconnect},
        {"ShowPriceGraph", menus::mPriceGraph},
        // The row menu's Instrument Details is the main window's, which reads the focused row.
        {"mniInstrument_Click", menus::mniInstru},
        {"ShowIndexGraph", menus::mniIndexGraph},
        {"ShowMarketStatistics", menus::mniMarketStatistics},
        {"ShowIndexStatistics", menus::mniSectorStatistics},
        {"ShowTraderLimit", menus::mniTraderLimit},
        {"ShowWatchNavigator", menus::mniMarketNavigation},
        {"ToggleBoardStatus", menus::mnuBoardStatus},
    };
    if (const auto it = kMainCommands.find(command); it != kMainCommands.end()) {
        // For an investor login the trader limit does nothing. The return below still ends the
        // command, so it does not go on to the procedure calls.
        if (command != QLatin1String("ShowTraderLimit") || !session::Session().InvestorLogin) {
            modules::MainWindow().RunCommand(it->second);
        }
        return;
    }
    if (command == QLatin1String("mniCustomize_Click")) {
        customise();
    } else if (command == QLatin1String("mniSpdOrderBook_Click")) {
        spreadOrderBook();
    } else if (command == QLatin1String("ShowCompanyDetails")) {
        companyDetails();
    } else if (command == QLatin1String("miMarketDepth_Click")) {
        marketDepth();
    } else if (command == QLatin1String("miNBDepth_Click")) {
        twoExchangeDepth();
    } else if (command == QLatin1String("miOptionChain_Click")) {
        optionChain();
    } else if (command == QLatin1String("OpenMktDepth")) {
        openMktDepth();
    } else if (command == QLatin1String("OpenMktSpdDepth")) {
        openMktSpdDepth();
    } else if (command == QLatin1String("OpenIPODepth")) {
        openIPODepth();
    } else if (command == QLatin1String("mniEQTradeBook_Click")) {
        tradeBook();
    } else if (command == QLatin1String("mniOrderBook_Click")) {
        orderBook();
    } else if (command == QLatin1String("Home")) {
        grid().SetRow(1);
    } else if (command == QLatin1String("End")) {
        grid().SetRow(grid().RowCount() - 1);
    } else if (command == QLatin1String("Escape")) {
        // This clears the word whatever the current row holds, whereas keyPress does so only on a
        // row with an instrument.
        TypeAhead().word.clear();
    } else if (command == QLatin1String("DeleteScrip")) {
        removeScrip();
    } else if (command == QLatin1String("mniSaveScrip_Click")) {
        watch_.mniSaveScrip_Click();
    } else if (command == QLatin1String("miExport_Click")) {
        exportRows();
    } else if (command == QLatin1String("mBuy_Click")) {
        quickOrder(QStringLiteral("BUY"));
    } else if (command == QLatin1String("mSell_Click")) {
        quickOrder(QStringLiteral("SELL"));
    } else if (command == QLatin1String("RowMenuRefresh")) {
        if (MainWindow() != nullptr) {
            for (const auto& [name, state] :
                 watch::RowMenuState(grid().GetFieldbyName(QStringLiteral("InSymbol")),
                                     session::Session().Edition)) {
                ApplyItemState(name, state);
            }
        }
    } else if (command.startsWith(QLatin1String("enable:")) ||
               command.startsWith(QLatin1String("disable:"))) {
        if (MainWindow() != nullptr) {
            // Everything after the first colon is the item's name; the word before it gives the
            // state to set.
            if (QAction* a = modules::MainWindow().Action(command.section(QLatin1Char(':'), 1))) {
                a->setEnabled(command.startsWith(QLatin1String("enable:")));
            }
        }
    } else if (command.startsWith(QLatin1String("if:"))) {
        // Runs the command only while the main window's item allows it.
        QWidget* main = MainWindow();
        QAction* a = main != nullptr
                         ? modules::MainWindow().Action(command.section(QLatin1Char(':'), 1, 1))
                         : nullptr;
        if (a != nullptr && a->isEnabled()) {
            // "if:item:mBuy_Click" runs mBuy_Click when the item is enabled and does nothing
            // otherwise. The rest is taken up to its end, colons included, so the guarded command
            // may itself be an "enable:" or "disable:" form.
            run(command.section(QLatin1Char(':'), 2));
        }
    } else if (command.contains(QLatin1Char('.'))) {
        CallProcedure(command);
    } else {
        CallProcedure(QStringLiteral("frmMW.") + command, {watch_.hWnd()});
    }
}

}  // namespace watch
