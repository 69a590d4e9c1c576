// The market watch window's commands: the keys, the double-click and the context menu of its
// grid, the order entry from a row, the windows opened for a row, the computed columns, and
// the commands of the key map and the menus.
#include "watch/frmMW.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextEdit>
#include <QTimer>

#include <cmath>
#include <map>
#include <optional>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbKeys.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/IpoCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/OptionCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WebCalls.h"
#include "watch/WatchCompute.h"
#include "watch/WatchDepth.h"
#include "watch/WatchKeys.h"
#include "watch/WatchServices.h"
#include "watch/frmComputation.h"
#include "watch/frmMWConfig.h"
#include "watch/frmMWPrivate.h"
#include "widgets/grid/DataGrid.h"

namespace watch::mw {

// Order launchers fill the shared order entry context first and then pass the ticket here to take
// its defaults. A null ticket is skipped: the context stays filled, but no window receives it.
void HandOver(mdlMain::OrderTicket* ticket) {
    if (ticket != nullptr) {
        mdlMain::ApplyOrderEntryDefaults(*ticket);
    }
}

}  // namespace watch::mw

namespace {

using session::Edition;
using watch::mw::HandOver;
using watch::mw::kTitle;
using watch::mw::MainWindow;
using watch::mw::R;
using watch::mw::Registry;

// RunCommand falls back to this for a command that has no branch of its own; the procedure is
// found by its name at run time, so a misspelt name is not caught when compiling.
void CallProcedure(const QString& name, const QVariantList& args = {}) {
    mdlMainGenericCode::Procedures::Call(name, args);
}

// Enabled and visible are optional, and an unset one leaves the item as it was. A state list can
// therefore hide an item without touching whether it is enabled. A name the main window has no
// action for is passed over.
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

}  // namespace

// ---- keys, mouse and context menu ---------------------------------------------------------

QString frmMW::SearchWord() {
    // The word is kept in the registry and not in a window, so all watches share one search word
    // and one timer.
    return R().searchWord;
}

// The grid's key map is the watch's own: a key it acts on reaches the grid, not the main
// window's menu key of the same name.
bool frmMW::OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const {
    // The key counts only when the focus is on the grid or on a widget inside it. Without a grid
    // no key is owned.
    const QWidget* grid = grid_ != nullptr ? grid_->widget() : nullptr;
    if (grid == nullptr || (control != grid && !grid->isAncestorOf(control))) {
        return false;
    }
    // The grid's modifier code: the first of Shift, Alt and Ctrl held.
    const int32_t modifier = (shift & forms::vbShiftMask) != 0  ? 0
                             : (shift & forms::vbAltMask) != 0  ? 1
                             : (shift & forms::vbCtrlMask) != 0 ? 2
                                                                : -1;
    // This asks the same lookup, with the same row symbol, as grdMW_KeyDown, so a key is claimed
    // exactly when that handler would find a command for it. With Shift and Ctrl both held the
    // modifier is 0, because Shift is tested first.
    return !watch::KeyDownCommands(keyCode, modifier, session::Session().Edition,
                                   grid_->GetFieldbyName(QStringLiteral("InSymbol")))
                .isEmpty();
}

void frmMW::grdMW_KeyDown(int32_t key, int32_t modifier) {
    // The symbol is read once, before the first command runs, so the list stays the one for the
    // row the key was pressed on. The commands themselves read the grid again and see the row as
    // it is by then.
    const QString symbol = grid_->GetFieldbyName(QStringLiteral("InSymbol"));
    for (const QString& command :
         watch::KeyDownCommands(key, modifier, session::Session().Edition, symbol)) {
        // A failing step is skipped and the next one runs.
        try {
            RunCommand(command);
        } catch (...) {
        }
    }
}

void frmMW::grdMW_KeyPress(int16_t& keyAscii) {
    Registry& r = R();
    // The row count includes the heading row, which is row 0, so fewer than two rows means there
    // is no instrument. A row with an empty UniqueSymbol is treated the same way, and then even
    // Escape does nothing here.
    const bool usable =
        grid_->RowCount() >= 2 && !grid_->GetFieldbyName(QStringLiteral("UniqueSymbol")).isEmpty();
    if (!usable) {
        return;
    }
    // Plus and minus are order keys and return before the search, so neither can become part of a
    // search word.
    if (keyAscii == '+' || keyAscii == '-') {
        MW_OrderEntry(keyAscii == '+' ? QStringLiteral("BUY") : QStringLiteral("SELL"));
        return;
    }
    // 27 is the Escape character. It clears the word but leaves the timer running; the next key
    // stops that timer before it starts a new word.
    if (keyAscii == 27) {
        r.searchWord.clear();
        return;
    }
    // The timer is made at the first search and then reused by every watch. It belongs to the
    // application and its handler goes through the registry, not through this window, so closing
    // the watch that made it leaves nothing dangling.
    if (r.searchTimer == nullptr) {
        r.searchTimer = new QTimer(qApp);
        r.searchTimer->setInterval(1000);
        r.searchTimer->setSingleShot(true);
        QObject::connect(r.searchTimer, &QTimer::timeout, [] { R().searchWord.clear(); });
    }
    // An empty word means this key starts a new one. A timer still running from a word cleared by
    // Escape is stopped, or it would cut the new word short.
    if (r.searchWord.isEmpty()) {
        r.searchTimer->stop();
    }
    r.searchWord += QChar(keyAscii).toUpper();
    // Spaces are kept in the word, but a word of spaces alone is not searched for.
    if (!r.searchWord.trimmed().isEmpty()) {
        grid_->FindFirst(0, r.searchWord);
    }
    // The second counts from the first key, as later keys do not restart it. With "A" at 0 ms and
    // "B" at 400 ms the search is for "AB"; the word is cleared at 1000 ms, and a "C" at 1100 ms
    // starts again as "C".
    if (!r.searchTimer->isActive()) {
        r.searchTimer->start();
    }
}

// The cell is found from pointerX_ and pointerY_, which grdMW_MouseUp stored at the last button
// release, so that handler has to run first.
void frmMW::grdMW_DblClick() {
    try {
        if (grid_->RowCount() <= 0) {
            return;
        }
        // Only a cell with text leads to a depth window or an order. The computed column check
        // further down is outside this test, so an empty computed cell still opens its formula.
        if (!grid_->GetCellValue(pointerX_, pointerY_).isEmpty()) {
            const QString header = grid_->GetColumnHeader(pointerX_, pointerY_);
            const QString symbol = grid_->GetFieldbyName(QStringLiteral("InSymbol"));
            if (header == QLatin1String("Symbol")) {
                RunCommand(symbol.endsWith(QLatin1String("IPO"))    ? "OpenIPODepth"
                           : symbol.contains(QLatin1String("-SPD")) ? "OpenMktSpdDepth"
                                                                    : "OpenMktDepth");
            } else if (header == QLatin1String("BuyPrice") || header == QLatin1String("BuyQty")) {
                // A double-click on a buyer's price or quantity trades against that buyer, so the
                // order is a SELL. OppositePrice then takes BuyPrice for it, the price that was
                // clicked. The seller's columns below work the other way round.
                MW_OrderEntry(QStringLiteral("SELL"));
            } else if (header == QLatin1String("SellPrice") || header == QLatin1String("SellQty")) {
                MW_OrderEntry(QStringLiteral("BUY"));
            }
        }
        const QString field = grid_->GetColumnFieldName(pointerX_, pointerY_);
        if (field.startsWith(QLatin1String("AddComputeColumn"))) {
            EditComputeColumn(field);
        }
    } catch (...) {
        // A double-click stops at its first error, without a message.
    }
}

void frmMW::grdMW_MouseUp(int32_t button, int32_t x, int32_t y) {
    // The position is stored before any early return, because grdMW_DblClick depends on it
    // whichever button was released.
    pointerX_ = x;
    pointerY_ = y;
    QWidget* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    // Button 1 is the left button. The flag sits in the shared registry and is cleared here, so
    // the first click in any watch with rows uses it up for all of them until it is set again.
    if (button == 1 && R().menuRefresh && grid_->RowCount() != 0) {
        R().menuRefresh = false;
        for (const auto& [name, state] : watch::FirstClickMenuState(
                 grid_->GetFieldbyName(QStringLiteral("InSymbol")), session::Session().Edition)) {
            ApplyItemState(name, state);
        }
        return;
    }
    // Button 2 is the right button; everything from here on prepares and opens the context menu.
    if (button != 2) {
        return;
    }
    const QString symbol = grid_->GetFieldbyName(QStringLiteral("InSymbol"));
    for (const auto& [name, state] : watch::ContextMenuState(
             symbol, grid_->GetFieldbyName(QStringLiteral("D")), session::Session().Edition,
             refdata::Settings().Enabled(refdata::Market::RixFirst))) {
        ApplyItemState(name, state);
    }
    // This runs after the context menu states, so for an item named in both lists the link state
    // is the one that stays.
    setEnableLinkBtn();
    // Qt reads a single & in a menu text as the mark of a shortcut letter, so it is doubled: a
    // list named "A&B" is written "Save (A&&B)" and shows as "Save (A&B)".
    if (QAction* save = modules::MainWindow().Action(QStringLiteral("mniSaveScrip"))) {
        QString name = listName();
        save->setText(QStringLiteral("Save (") +
                      name.replace(QLatin1Char('&'), QLatin1String("&&")) + QLatin1Char(')'));
    }
    // Items 32 to 34 of the menu array belong to AddComputeColumn1 to 3. Their texts are refreshed
    // before the ticks are set, because the next loop finds items by their text.
    for (int i = 0; i < 3; ++i) {
        const QString column = QStringLiteral("AddComputeColumn%1").arg(i + 1);
        if (QAction* item = modules::MainWindow().ArrayItem(QStringLiteral("zzz"), 32 + i)) {
            item->setText(
                grid_->GetDisplayCaption(column).replace(QLatin1Char('&'), QLatin1String("&&")));
        }
    }
    // Each column from index 2 on is matched to a menu item by comparing its header with the
    // item's text. The first match takes the tick and ends the inner loop; a header without an
    // item is passed over.
    for (int c = 2; c < grid_->ColCount(); ++c) {
        const QString header = grid_->GetColHeader(c);
        for (int i = 2; i <= 43; ++i) {
            QAction* item = modules::MainWindow().ArrayItem(QStringLiteral("zzz"), i);
            if (item != nullptr && item->text() == header) {
                item->setCheckable(true);
                item->setChecked(grid_->IsColumnVisible(header));
                break;
            }
        }
    }
    // The computed columns get their ticks by field name, so the result does not depend on a
    // caption the user chose, or on an & that was doubled in the menu text.
    for (int i = 0; i < 3; ++i) {
        if (QAction* item = modules::MainWindow().ArrayItem(QStringLiteral("zzz"), 32 + i)) {
            item->setCheckable(true);
            item->setChecked(
                grid_->IsColumnVisible(QStringLiteral("AddComputeColumn%1").arg(i + 1)));
        }
    }
    // popup returns at once without waiting for a choice, so all texts, states and ticks have to
    // be in place before it. The pointer position is relative to the grid and is turned into
    // screen coordinates.
    if (QMenu* menu = modules::MainWindow().Menu(QStringLiteral("miMWOptions"))) {
        menu->popup(grid_->widget()->mapToGlobal(QPoint(x, y)));
    }
}

void frmMW::zzz_Click(int16_t index) {
    QWidget* main = MainWindow();
    QAction* item =
        main != nullptr ? modules::MainWindow().ArrayItem(QStringLiteral("zzz"), index) : nullptr;
    // Without a main window, or with an index that has no item, there is nothing to toggle.
    if (item == nullptr) {
        return;
    }
    // A tick has effect only on a checkable item, so the item is made checkable before its tick is
    // read and turned over.
    item->setCheckable(true);
    const bool checked = !item->isChecked();
    item->setChecked(checked);
    // For a computed column the index gives the field name: 33 becomes AddComputeColumn2 (33 -
    // 31). For the others the item's text is the column name, once a doubled & is made single
    // again.
    const bool computed = index >= 32 && index <= 34;
    const QString column =
        computed ? QStringLiteral("AddComputeColumn%1").arg(index - 31)
                 : QString(item->text()).replace(QLatin1String("&&"), QLatin1String("&"));
    if (!checked) {
        grid_->HideColumn(column);
        return;
    }
    // A column that is already shown keeps its caption, and no name is asked for.
    if (grid_->IsColumnVisible(column)) {
        return;
    }
    grid_->ShowColumn(column);
    // A text other than the field name means the column was given a name before, and that name is
    // used again. While the text still equals the field name, SetColAttr asks for a name and opens
    // the formula editor.
    if (computed && item->text() != column) {
        grid_->SetDisplayCaption(column, item->text());
    } else if (computed) {
        grid_->SetDisplayCaption(column, SetColAttr(column, index));
    }
}

namespace {

// The opposite side's price of the row, in the instrument's decimals; 0 when either side shows
// ATO or MKT.
bool MarketShown(controls::IQuoteGrid& g) {
    for (const char* column : {"BuyPrice", "SellPrice"}) {
        const QString p = g.GetFieldbyName(QString::fromLatin1(column));
        if (p == QLatin1String("ATO") || p == QLatin1String("MKT")) {
            return true;
        }
    }
    return false;
}

// BUY takes SellPrice, and any other side takes BuyPrice. The comparison is exact, so the side has
// to come in capitals.
double OppositePrice(controls::IQuoteGrid& g, const QString& side) {
    if (MarketShown(g)) {
        return 0;
    }
    const QString buy = g.GetFieldbyName(QStringLiteral("BuyPrice"));
    const QString sell = g.GetFieldbyName(QStringLiteral("SellPrice"));
    QString text = side == QLatin1String("BUY") ? sell : buy;
    // An empty text, or a single character such as a lone dash, counts as 0.
    if (text.size() < 2) {
        text = QStringLiteral("0");
    }
    const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol")).trimmed();
    // Currency and interest rate symbols keep four decimals, the rest two: a price of 83.12756
    // becomes 83.1276 for a symbol starting with FUTCUR and 83.13 for any other kind.
    const int decimals = symbol.startsWith(QLatin1String("FUTCUR")) ||
                                 symbol.startsWith(QLatin1String("FUTIRD")) ||
                                 symbol.startsWith(QLatin1String("OPTCUR"))
                             ? 4
                             : 2;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The price goes through text to be rounded to those decimals. A text that is not a number
    // gives 0, the same value as for no price.
    return ok ? QString::number(value, 'f', decimals).toDouble() : 0;
}

}  // namespace

// The hand-over fields both launchers write from a row; false (mode "DEFAULT") for a row
// without an instrument.
static bool FillHandOver(controls::IQuoteGrid& g, const QString& side) {
    // This is the one shared context, held by reference, so each launch writes over the one
    // before. Without an instrument only Side and Mode are written, and the other fields keep
    // their earlier values; the mode and the false result tell the caller not to rely on them.
    auto& c = mdlMain::OrderEntryContext();
    const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol"));
    c.Side = side;
    if (symbol.isEmpty()) {
        c.Mode = QStringLiteral("DEFAULT");
        return false;
    }
    const QString series = g.GetFieldbyName(QStringLiteral("Series"));
    c.Mode = QStringLiteral("MKTW");
    // The series is added in brackets: symbol "ABC" with series "EQ" becomes "ABC (EQ)". A blank
    // series leaves the symbol bare.
    c.Symbol = series.trimmed().isEmpty()
                   ? symbol
                   : symbol + QStringLiteral(" (") + series + QLatin1Char(')');
    c.Series = series;
    c.Board = g.GetFieldbyName(QStringLiteral("Board"));
    c.Price = OppositePrice(g, side);
    c.Exchange = g.GetFieldbyName(QStringLiteral("Exchange"));
    return true;
}

// The row of the focused watch goes to the order window, whichever watch is asked.
// Null when that watch has no grid (its library was missing): there is no row to hand over.
static controls::IQuoteGrid* FocusedGrid(frmMW& asked) {
    // The window is looked up on every call, so a change of focus between two orders is followed.
    frmMW* focused = frmMW::Window(frmMW::FocusedWatch());
    frmMW& w = focused != nullptr ? *focused : asked;
    return w.hasGrid() ? &w.grdMW() : nullptr;
}

// An IPO row goes to the IPO order entry (buy only) instead of an order window: true then.
static bool IpoRowToIpoEntry(controls::IQuoteGrid& g, const QString& side) {
    if (!g.GetFieldbyName(QStringLiteral("InSymbol")).contains(QLatin1String("-IPO"))) {
        return false;
    }
    // A SELL on an IPO row opens nothing, yet the function still returns true, so the caller stops
    // and no ordinary order window appears.
    if (side.trimmed().toUpper() == QLatin1String("BUY")) {
        modules::Ipo().MW_IPOOrderEntry(
            g.GetFieldbyName(QStringLiteral("Unique Symbol")).trimmed());
    }
    return true;
}

void frmMW::MW_OrderEntry(const QString& side) {
    // The quick ticket is used here; MW_EOrderEntry opens the full one. Null means the watch has
    // no grid, and the command ends quietly.
    controls::IQuoteGrid* grid = FocusedGrid(*this);
    if (grid == nullptr) {
        return;
    }
    controls::IQuoteGrid& g = *grid;
    const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol"));
    if (symbol.contains(QLatin1String("-IPO"))) {
        return;  // IPO issues are ordered from the IPO watch
    }
    // The result is not needed: a row without an instrument still opens the ticket, with the mode
    // DEFAULT. The context has to be filled before HandOver applies it.
    FillHandOver(g, side);
    HandOver(modules::Entry().QuickTicket());
}

void frmMW::HandOverOrder(bool buy, int16_t) {
    MW_EOrderEntry(buy ? QStringLiteral("BUY") : QStringLiteral("SELL"));
}

int32_t frmMW::InstrumentRowCount() const {
    return grdMW().RowCount();
}

// This reads the watch's own grid, unlike the order launchers, which go to the focused watch.
QString frmMW::SelectedField(const QString& field) const {
    return grdMW().GetFieldbyName(field);
}

void frmMW::MW_EOrderEntry(const QString& side) {
    controls::IQuoteGrid* grid = FocusedGrid(*this);
    if (grid == nullptr) {
        return;
    }
    controls::IQuoteGrid& g = *grid;
    // The IPO check comes before FillHandOver, so an IPO row leaves the order context untouched.
    if (IpoRowToIpoEntry(g, side)) {
        return;
    }
    // The level prices and quantities used below have to come from the same watch as the row, so
    // the focused one is looked up again, with the same fallback as FocusedGrid.
    frmMW* focused = Window(FocusedWatch());
    frmMW& w = focused != nullptr ? *focused : *this;
    // An order counts as coming from the depth when the flag says so, or when this window is
    // active and the keyboard focus lies within its depth grid.
    const bool depth = fromDepth_ || (forms::FormRegistry::ActiveFormName() == name() &&
                                      depthGrid_->isAncestorOf(QApplication::focusWidget()));
    if (FillHandOver(g, side)) {
        auto& c = mdlMain::OrderEntryContext();
        if (depth) {
            // Priced at the level and sized with its quantity (cumulative after a double-click).
            const bool buy = side == QLatin1String("BUY");
            c.Mode = QStringLiteral("MARKETDEPTH_ORDERENTRY");
            // A buyer trades at the seller's level and a seller at the buyer's. A price of zero or
            // less is handed over as 0, as is any price while the row shows ATO or MKT.
            const double price = buy ? w.mlSellPrice : w.mlBuyPrice;
            c.Price = MarketShown(g) || price <= 0 ? 0 : price;
            c.EntryQuantity = MarketShown(g) ? QString()
                                             : QString::number(static_cast<qint64>(std::llround(
                                                   buy ? w.mlSellCumQty : w.mlBuyCumQty)));
            // The ticket of a depth level takes its quantity from here, not from a "+"
            // pressed before.
            c.DepthQuantityPending = !c.EntryQuantity.isEmpty();
            // The quantity was rounded to a whole number as text above, so 1500.0 arrives as
            // "1500" and becomes 1500 here. With ATO or MKT the text is empty: nothing is pending
            // and the quantity is 0.
            c.DepthQuantity = c.DepthQuantityPending ? c.EntryQuantity.toInt() : 0;
        } else {
            // Away from the depth the quantity is the opposite side's from the row: SellQty for a
            // BUY, BuyQty for a SELL. It stays empty while the row shows ATO or MKT.
            c.EntryQuantity = MarketShown(g) ? QString()
                                             : g.GetFieldbyName(side == QLatin1String("BUY")
                                                                    ? QStringLiteral("SellQty")
                                                                    : QStringLiteral("BuyQty"));
        }
    }
    // The ticket is opened even when the row had no instrument, then with the mode DEFAULT. The
    // argument false asks for the normal ticket; the odd lot launcher passes true.
    HandOver(modules::Entry().Ticket(false));
}

void frmMW::MW_EQOddLotOrderEntry(const QString& side) {
    err::Guard(QStringLiteral("frmMW.MW_EQOddLotOrderEntry"), [&] {
        controls::IQuoteGrid* grid = FocusedGrid(*this);
        if (grid == nullptr) {
            return;
        }
        controls::IQuoteGrid& g = *grid;
        if (IpoRowToIpoEntry(g, side)) {
            return;
        }
        const bool row = FillHandOver(g, side);
        if (row) {
            // The odd lot mode is set only for a row with an instrument, and before the ticket is
            // asked for.
            mdlMain::OrderEntryMode() = QStringLiteral("ODDLOT");
        }
        HandOver(modules::Entry().Ticket(true));
        // The caption gets the symbol as FillHandOver built it, series included, and only in this
        // one edition.
        if (row && session::IsEdition(Edition::Ulvan)) {
            modules::Entry().SetOddLotCaption(mdlMain::OrderEntryContext().Symbol);
        }
    });
}

void frmMW::DeleteScrip() {
    // The key is read before the question is asked, so the answer applies to the row that was
    // selected then, wherever the selection is afterwards.
    const QString unique = grid_->GetFieldbyName(QStringLiteral("UniqueSymbol"));
    if (grid_->RowCount() <= 1 || unique.isEmpty()) {
        return;
    }
    if (prompt::MsgBox(QStringLiteral("Are you sure you want to Delete the Script?"),
                       prompt::vbYesNo | prompt::vbQuestion, kTitle) != prompt::vbYes) {
        grid_->widget()->setFocus();
        return;
    }
    // The grid can change while the message box is open, so the row is found again by its key. If
    // it is gone, nothing is deleted and no request is sent.
    if (!grid_->Locate(unique)) {
        return;
    }
    grid_->Delete();
    // The instrument's updates stop for this watch.
    AskWatchRecords("GETMWDELT", unique);
    refreshCaptionCount();
}

namespace {

// The values are matched to DepthRow by position, so their order here has to follow the order of
// its fields.
watch::DepthRow RowOf(controls::IQuoteGrid& g) {
    const auto f = [&g](const char* name) { return g.GetFieldbyName(QString::fromLatin1(name)); };
    return {f("InSymbol"), f("Symbol"), f("UniqueSymbol"), f("Series"), f("Exchange"), f("Board")};
}

}  // namespace

void frmMW::mniSpdOrderBook_Click() {
    modules::Books().ShowPendingSpreadOrderBook(grid_->GetFieldbyName(QStringLiteral("InSymbol")),
                                                grid_->GetFieldbyName(QStringLiteral("Exchange")));
}

// The doubled & of a menu text is made single again: "M&&M" gives "M&M.html". A blank symbol leads
// to "index.html".
QString frmMW::CompanyPage(const QString& symbol) {
    const QString s = symbol.trimmed();
    return s.isEmpty() ? QStringLiteral("index.html")
                       : (QString(s).replace(QLatin1String("&&"), QLatin1String("&")) +
                          QStringLiteral(".html"))
                             .trimmed();
}

void frmMW::ShowCompanyDetails() {
    err::Guard(QStringLiteral("frmMW.ShowCompanyDetails"), [this] {
        // The command does nothing unless this window is the active form, even though the row it
        // shows is then taken from the focused watch.
        if (forms::FormRegistry::ActiveFormName() != name()) {
            return;
        }
        frmMW* focused = Window(FocusedWatch());
        const QString symbol =
            (focused != nullptr ? *focused : *this).grid_->GetFieldbyName(QStringLiteral("Symbol"));
        // The page name as it stands: the window encodes what it puts in the address.
        modules::Web().ShowCompanyDetails(symbol, CompanyPage(symbol));
    });
}

void frmMW::setEnableLinkBtn() {
    QWidget* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    for (const auto& [item, state] :
         watch::LinkItemsState(grid_->GetFieldbyName(QStringLiteral("Symbol")),
                               grid_->GetFieldbyName(QStringLiteral("Exchange")))) {
        ApplyItemState(item, state);
    }
}

void frmMW::SizeMe() {
    QWidget* main = MainWindow();
    if (main == nullptr) {
        return;
    }
    // The space available is that of the widget the watch's container sits in. When there is none,
    // the width and height count as 0.
    QWidget* client = container() != nullptr ? container()->parentWidget() : nullptr;
    // The guard's name carries the heights of the client area and the main window in twips, so a
    // reported error also tells the sizes it happened at.
    err::Guard(QStringLiteral("frmMW.SizeMe-%1-%2")
                   .arg(client != nullptr ? client->height() * forms::Twips::perPixel() : 0)
                   .arg(main->height() * forms::Twips::perPixel()),
               [&] {
                   // Qt measures in pixels and the layout calculation in twips, so each size is
                   // multiplied: at 15 twips to the pixel, 800 pixels become 12000.
                   const double tw = forms::Twips::perPixel();
                   watch::MainArea a;
                   a.minimised = main->isMinimized();
                   // The client area already excludes the menu, tool and status bars.
                   a.scaleWidth = client != nullptr ? client->width() * tw : 0;
                   a.scaleHeight = client != nullptr ? client->height() * tw : 0;
                   a.width = main->width() * tw;
                   a.height = main->height() * tw;
                   a.toolBar = true;
                   a.statusBar = false;
                   // Tickers are found by their window caption, so the three captions below have
                   // to match those of the forms exactly. One that is not open counts as hidden
                   // with height 0 and takes no space.
                   const auto ticker = [](const char* caption) {
                       watch::MainArea::Ticker t;
                       forms::FormBase* f =
                           forms::FormRegistry::FindByCaption(QString::fromLatin1(caption));
                       t.open = f != nullptr;
                       t.visible = f != nullptr && f->Visible();
                       t.height = f != nullptr ? f->Height() : 0;
                       return t;
                   };
                   a.ticker = ticker("Ticker");
                   a.rolling = ticker("Rolling Ticker");
                   a.custom = ticker("Customise Ticker");
                   const watch::WatchRect r = watch::SizeMe(
                       a, {static_cast<double>(Left()), static_cast<double>(Top()),
                           static_cast<double>(Width()), static_cast<double>(Height())});
                   // The fractions are cut off and not rounded: 1200.9 becomes 1200.
                   Move(static_cast<int>(r.left), static_cast<int>(r.top),
                        static_cast<int>(r.width), static_cast<int>(r.height));
               });
}

// The result is left in lexchange2 for the caller to read. Without a focused watch it is emptied,
// and this window's own row is not used in its place.
void frmMW::getexchgforQAddIns() {
    frmMW* focused = Window(FocusedWatch());
    lexchange2 =
        focused != nullptr ? focused->grid_->GetFieldbyName(QStringLiteral("Exchange")) : QString();
}

void frmMW::getproductforQAddIns() {
    frmMW* focused = Window(FocusedWatch());
    lproduct2 =
        focused != nullptr ? focused->grid_->GetFieldbyName(QStringLiteral("InSymbol")) : QString();
}

void frmMW::mniCustomize_Click() {
    frmMW* focused = Window(FocusedWatch());
    auto& config = forms::FormRegistry::Get<frmMWConfig>();
    // The dialog is pointed at the focused watch before it opens, because showModal returns only
    // once the dialog is closed.
    config.UpdateGrid(focused != nullptr ? *focused : *this);
    prompt::Prompt().showModal(config);
}

// ---- computed columns ------------------------------------------------------------------------

void frmMW::EditComputeColumn(const QString& field) {
    auto& editor = forms::FormRegistry::Get<frmComputation>();
    // This shared value tells the editor which column a formula belongs to, so it has to be set
    // before the editor is shown.
    watch::EditedComputeColumn() = field;
    editor.ensureLoaded();
    editor.txtFormula()->setPlainText(grid_->GetComputeColumn(field));
    editor.Show();
}

QString frmMW::SetColAttr(const QString& field, int16_t index) {
    // The field name is what the caller gets if the user cancels, so the column then keeps its
    // default caption.
    QString chosen = field;
    err::Guard(QStringLiteral("frmMW.SetColAttr"), [&] {
        // Field and index must name the same column, such as AddComputeColumn2 with 33; otherwise
        // no name is asked for.
        if (field != QStringLiteral("AddComputeColumn%1").arg(index - 31)) {
            return;
        }
        // The question is repeated until the name is free or the user cancels; a blank name counts
        // as cancelling.
        for (;;) {
            const std::optional<QString> typed =
                prompt::Prompt().input(QStringLiteral("Enter the Column Name for Computation"),
                                       QStringLiteral("Column Name"), QString());
            if (!typed || typed->trimmed().isEmpty()) {
                return;  // cancelled: the field name, no editor
            }
            bool taken = false;
            for (int i = 1; i <= 3; ++i) {
                // The name is compared with the captions of all three computed columns, ignoring
                // case and outer spaces, so "spread " clashes with "Spread".
                taken =
                    taken || grid_->GetDisplayCaption(QStringLiteral("AddComputeColumn%1").arg(i))
                                     .trimmed()
                                     .toUpper() == typed->trimmed().toUpper();
            }
            if (taken) {
                prompt::MsgBox(QStringLiteral("Column Name Already Exist..Please choose a "
                                              "different Name"),
                               prompt::vbOKOnly);
                continue;
            }
            chosen = *typed;
            break;
        }
        auto& editor = forms::FormRegistry::Get<frmComputation>();
        editor.ensureLoaded();
        watch::EditedComputeColumn() = field;
        // A newly named column starts with an empty formula, whereas EditComputeColumn loads the
        // existing one.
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

void frmMW::miMarketDepth_Click() {
    try {
        frmMW* focused = Window(FocusedWatch());
        frmMW& w = focused != nullptr ? *focused : *this;
        const QString symbol = w.grid_->GetFieldbyName(QStringLiteral("InSymbol"));
        // One row is only the heading, so a depth needs at least two rows and a symbol in the
        // selected one.
        if (w.grid_->RowCount() < 2 || symbol.isEmpty()) {
            prompt::MsgBox(QStringLiteral("No valid Records to show Depth"),
                           prompt::vbInformation | prompt::vbOKOnly, QStringLiteral("Pelk"));
            return;
        }
        if (symbol.contains(QLatin1String("-IPO"))) {
            w.OpenIPODepth();
        } else if (symbol.contains(QLatin1String("-SPD"))) {
            w.OpenMktSpdDepth();
        } else {
            w.OpenMktDepth();
        }
    } catch (...) {
    }
}

void frmMW::OpenMktDepth() {
    err::Guard(QStringLiteral("frmMW.OpenMktDepth"), [this] {
        // The row's values are copied out by RowOf for the call, and the theme is worked out from
        // this window's caption.
        watch::OpenMktDepth(RowOf(*grid_), ThemeOf(caption()), session::Session().Edition);
    });
}

void frmMW::OpenMktSpdDepth() {
    err::Guard(QStringLiteral("frmMW.OpenMktSpdDepth"),
               [this] { watch::OpenMktSpdDepth(RowOf(*grid_)); });
}

void frmMW::OpenIPODepth() {
    err::Guard(QStringLiteral("frmMW.OpenIPODepth"),
               [this] { watch::OpenIPODepth(RowOf(*grid_)); });
}

void frmMW::OpenNBDepth() {
    err::Guard(QStringLiteral("frmMW.OpenNBDepth"), [this] { watch::OpenNBDepth(RowOf(*grid_)); });
}

void frmMW::miNBDepth_Click() {
    if (grid_->RowCount() > 1) {
        OpenNBDepth();
    }
}

void frmMW::miOptionChain_Click() {
    try {
        modules::Options().OpenFromWatch(grid_->GetFieldbyName(QStringLiteral("InSymbol")));
    } catch (...) {
    }
}

void frmMW::OptionChainFromMark() {
    if (!modules::Options().ChainShown()) {
        // With no chain on screen the request is made at once, whatever the ready flag says.
        miOptionChain_Click();
    } else if (session::Flags().OptionChainReady) {
        // The flag is cleared before the request goes out, so a second call made before the flag
        // is set again only raises the chain and does not ask twice.
        session::Flags().OptionChainReady = false;
        miOptionChain_Click();
    } else {
        // A request is still unanswered: the chain only takes the focus.
        modules::Options().RaiseChain();
    }
}

void frmMW::mniEQTradeBook_Click() {
    try {
        modules::Books().ShowLocalTradeBook(grid_->GetFieldbyName(QStringLiteral("InSymbol")),
                                            grid_->GetFieldbyName(QStringLiteral("Exchange")));
    } catch (...) {
    }
}

void frmMW::mniOrderBook_Click() {
    try {
        if (MainWindow() != nullptr) {
            modules::MainWindow().mt_MW_EqOrderBook(
                grid_->GetFieldbyName(QStringLiteral("InSymbol")),
                grid_->GetFieldbyName(QStringLiteral("Exchange")));
        }
    } catch (...) {
    }
}

// Names are matched exactly: first the main window's commands, then this window's own, then the
// prefixed forms, and last the procedures called by name. Errors are not caught here;
// grdMW_KeyDown and grdMW_DblClick catch them.
void frmMW::RunCommand(const QString& command) {
    // Commands of the key map that are the main window's own menu commands.
    static const std::map<QString, QString> kMainCommands = {
        {"Reconnect", "mniReconnect"},
        {"ShowPriceGraph", "mPriceGraph"},
        // The row menu's Instrument Details is the main window's, which reads the focused row.
        {"mniInstrument_Click", "mniInstru"},
        {"ShowIndexGraph", "mniIndexGraph"},
        {"ShowMarketStatistics", "mniMarketStatistics"},
        {"ShowIndexStatistics", "mniSectorStatistics"},
        {"ShowTraderLimit", "mniTraderLimit"},
        {"ShowWatchNavigator", "mniMarketNavigation"},
        {"ToggleBoardStatus", "mnuBoardStatus"},
    };
    if (const auto it = kMainCommands.find(command); it != kMainCommands.end()) {
        // For an investor login the trader limit is dropped silently. The return below still
        // applies, so the name does not fall through to the procedures.
        if (command != QLatin1String("ShowTraderLimit") || !session::Session().InvestorLogin) {
            modules::MainWindow().RunCommand(it->second);
        }
        return;
    }
    if (command == QLatin1String("mniCustomize_Click")) {
        mniCustomize_Click();
    } else if (command == QLatin1String("mniSpdOrderBook_Click")) {
        mniSpdOrderBook_Click();
    } else if (command == QLatin1String("ShowCompanyDetails")) {
        ShowCompanyDetails();
    } else if (command == QLatin1String("miMarketDepth_Click")) {
        miMarketDepth_Click();
    } else if (command == QLatin1String("miNBDepth_Click")) {
        miNBDepth_Click();
    } else if (command == QLatin1String("miOptionChain_Click")) {
        miOptionChain_Click();
    } else if (command == QLatin1String("OpenMktDepth")) {
        OpenMktDepth();
    } else if (command == QLatin1String("OpenMktSpdDepth")) {
        OpenMktSpdDepth();
    } else if (command == QLatin1String("OpenIPODepth")) {
        OpenIPODepth();
    } else if (command == QLatin1String("mniEQTradeBook_Click")) {
        mniEQTradeBook_Click();
    } else if (command == QLatin1String("mniOrderBook_Click")) {
        mniOrderBook_Click();
    } else if (command == QLatin1String("Home")) {
        grid_->SetRow(1);
    } else if (command == QLatin1String("End")) {
        // Row 0 is the heading, so Home goes to row 1 and End to the last index: with 5 rows that
        // is row 4.
        grid_->SetRow(grid_->RowCount() - 1);
    } else if (command == QLatin1String("Escape")) {
        R().searchWord.clear();
    } else if (command == QLatin1String("DeleteScrip")) {
        // The two calls that follow run even when the user declined the deletion or the row was
        // not found.
        DeleteScrip();
        fnAddStkQt();
        FillUpSubGrid();
    } else if (command == QLatin1String("mniSaveScrip_Click")) {
        mniSaveScrip_Click();
    } else if (command == QLatin1String("miExport_Click")) {
        miExport_Click();
    } else if (command == QLatin1String("mBuy_Click")) {
        MW_OrderEntry(QStringLiteral("BUY"));
    } else if (command == QLatin1String("mSell_Click")) {
        MW_OrderEntry(QStringLiteral("SELL"));
    } else if (command == QLatin1String("RowMenuRefresh")) {
        if (MainWindow() != nullptr) {
            for (const auto& [name, state] :
                 watch::RowMenuState(grid_->GetFieldbyName(QStringLiteral("InSymbol")),
                                     session::Session().Edition)) {
                ApplyItemState(name, state);
            }
        }
    } else if (command.startsWith(QLatin1String("enable:")) ||
               command.startsWith(QLatin1String("disable:"))) {
        if (MainWindow() != nullptr) {
            // The item's name is all that follows the first colon: "disable:mniOrderBook" switches
            // off mniOrderBook.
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
            // Everything after the second colon is run as a command of its own, so prefixes can be
            // nested: "if:mniA:enable:mniB" tests mniA and then runs "enable:mniB".
            RunCommand(command.section(QLatin1Char(':'), 2));
        }
    } else if (command.contains(QLatin1Char('.'))) {
        // A name with a dot is already complete and is called without arguments. This test has to
        // follow the prefix tests, since the command inside an "if:" may contain a dot too.
        CallProcedure(command);
    } else {
        // Any other name is taken as a procedure of this form and gets the window handle: "Foo" is
        // called as "frmMW.Foo".
        CallProcedure(QStringLiteral("frmMW.") + command, {hWnd()});
    }
}
