// The tabbed depth window's commands: depth requests and captions, Go and Refresh, the tabs,
// the grid's keys, clicks and menu, order entry and the instrument's books.
#include "depth/frmStkQt.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QTabBar>

#include <cmath>
#include <utility>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/RefText.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/vb/modStrings.h"
#include "depth/DepthServices.h"
#include "depth/frmStkQtPrivate.h"
#include "instruments/DetailsPicker.h"
#include "instruments/SearchGlobals.h"
#include "instruments/frmInstrumentSelect.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainRoutines.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

using session::Edition;

namespace {

namespace P = mdlMainGenericCode::Procedures;
using depth::stkqt::K;
using depth::stkqt::RixRow;

// A negative row from RixRow means the Rix master does not hold the instrument. The name is then
// empty, which the caption and the log line accept as it is.
QString RixSecurityName(const QString& uniqueSymbol) {
    const int row = RixRow(uniqueSymbol);
    return row >= 0 ? refdata::Master()
                          .RixVeyEquityMaster.Text(row, refdata::EquityCol::SecurityName)
                          .trimmed()
                    : QString();
}

// Exactly "EQUITY", after trimming, gives "ES"; an empty box or another product gives "FX". The
// comparison is case-sensitive.
QString InstrumentCode(const QString& product) {
    return product.trimmed() == QLatin1String("EQUITY") ? QStringLiteral("ES")
                                                        : QStringLiteral("FX");
}

// The unique symbol of the strip's instrument, looked up in the market the exchange box names:
// the strip lists every enabled market, so each of them is accepted (the Rix market by its
// board as well).
QString StripUniqueSymbol(const QString& symbol, const QString& exchangeText,
                          const QString& product, const QString& series, const QString& board) {
    // The exchange box shows display names while the lookups want codes, so the name is translated
    // first. A name without a code returns an empty string, which the callers reject with their
    // own length test.
    const QString code = mdlGenericCodes::GetExchangeCodeByDisplayName(exchangeText.trimmed());
    if (code == QLatin1String("Rix")) {
        // This lookup takes the series as typed and the board. The one for the other markets takes
        // the series trimmed and upper-cased and passes an empty board, so only here can the board
        // tell two instruments apart.
        return mdlLineReader::GetRixUniqueSymbol(symbol.trimmed(), code, InstrumentCode(product),
                                                 series, board);
    }
    if (code.isEmpty()) {
        return {};
    }
    return mdlLineReader::GetInstrumentUniqueID(symbol.trimmed(), code, InstrumentCode(product),
                                                series.trimmed().toUpper(), {});
}

double Number(const QString& text) {
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? v : QLocale::c().toDouble(text.trimmed());
}

// The quantities of levels 0 to d, a non-number counting 0.
int32_t Cumulative(const QStringList& list, int d) {
    // With the list "100", "250", "x", a d of 1 gives 350, and a d of 2 also gives 350 because "x"
    // counts 0. A d past the end stops at the last entry and a negative d gives 0. The sum is
    // rounded to a whole number after each level.
    int32_t sum = 0;
    for (int i = 0; i <= d && i < list.size(); ++i) {
        sum = static_cast<int32_t>(std::nearbyint(sum + Number(list[i])));
    }
    return sum;
}

// Hands the ticket to the order-entry defaults; none (the tickets' library not there, which
// has logged it) does nothing.
void HandOver(mdlMain::OrderTicket* ticket) {
    if (ticket != nullptr) {
        mdlMain::ApplyOrderEntryDefaults(*ticket);
    }
}

// What both instrument books are opened with, so that the pending orders and the trades shown are
// those of the same instrument.
struct BookFilter {
    QString stockCode;
    QString exchange;
};

// The symbol comes from the selected tab and the exchange from the caption, not from the symbol
// strip, so text the user is still typing there does not change the filter. With no tab selected,
// tabText gives an empty string and the stock code stays empty.
BookFilter FilterOf(const frmStkQt& w) {
    BookFilter f;
    f.stockCode =
        depth::UnescapeAmpersands(w.tabStkQt().tabText(w.tabStkQt().currentIndex())).trimmed();
    // "ABC (EQ)" carries a series suffix too: the books are filtered on "ABC".
    const qsizetype open = f.stockCode.lastIndexOf(QLatin1Char('('));
    // The cut needs a closing bracket at the very end and an opening one after the first
    // character. A text such as "(EQ)" is therefore kept whole instead of being cut to nothing.
    if (f.stockCode.endsWith(QLatin1Char(')')) && open > 0) {
        f.stockCode = f.stockCode.left(open).trimmed();
    }
    f.exchange = depth::ParseCaption(w.Caption()).exchange.trimmed();
    return f;
}

}  // namespace

namespace depth::stkqt {

// Searches by the unique-id index and accepts a row only if its trimmed id equals the trimmed key
// exactly. Callers take a negative result as not found, so test the result before using it as a
// row.
int RixRow(const QString& uniqueSymbol) {
    const auto& t = refdata::Master().RixVeyEquityMaster;
    const refdata::Arg key(uniqueSymbol.trimmed());
    return t.First(refdata::ix::kEqUniqueId, key, [&](int row) {
        return t.Text(row, refdata::EquityCol::UniqueId).trimmed() == uniqueSymbol.trimmed();
    });
}

}  // namespace depth::stkqt

// ---- requests, captions, Go and Refresh ----

void frmStkQt::request(int32_t refresh) {
    // Asks for whatever uniqueId_ holds at this moment, so a change of instrument must set
    // uniqueId_ before it calls this. Refresh passes 1; the instrument switches pass 0.
    depth::AskDepth(hWnd(), "STKQT", uniqueId_, refresh);
}

void frmStkQt::setCaptionFor(const QString& exch, const QString& type, const QString& symbol,
                             const QString& uniqueSymbol) {
    // Edition 4 names the instrument by its security name in the Rix masters; an instrument of
    // another market has none there and its caption ends bare, the tab naming its symbol.
    const QString tail =
        session::IsEdition(Edition::Ulvan) ? RixSecurityName(uniqueSymbol) : symbol;
    // The caption is more than a title: order entry, the books and the instrument search read the
    // exchange and product back out of it. A change to its "title - [exchange/product] - symbol"
    // form has to be matched in that parsing.
    setCaption(depth::DepthCaption(session::CurrentEdition(), exch, type, tail));
}

// Splits the text of the symbol box into symbol and series. A false result means the user has
// already been told why, so callers just return. On failure neither output is written.
bool frmStkQt::resolveSymbol(QString& symbol, QString& series) const {
    const QString text = txtSymbol_->text().trimmed();
    const QString exchange = cmbExchange_->Text().trimmed();
    // The test for an empty box keeps two empty strings, no exchange chosen and no Rix display
    // name, from matching and waiving the series rule.
    const bool rixEquity =
        exchange == refdata::MarketDisplayNames().RixFirst && !exchange.isEmpty();
    // Outside the first Rix market an equity must name its series in brackets, as in "ABC (EQ)",
    // which yields the symbol and the series separately. In other cases the text is passed on
    // whole with an empty series.
    if (cmbProduct_->Text().trimmed() == QLatin1String("EQUITY") && !rixEquity) {
        if (!mdlMain::HasSeriesSuffix(text)) {
            prompt::MsgBox(QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                           prompt::vbInformation, QStringLiteral("Symbol field Validation"));
            return false;
        }
        if (!mdlMain::IsValidSeriesSuffix(text)) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
            txtSymbol_->setFocus();
            return false;
        }
        symbol = mdlMain::StripSeriesSuffix(text);
        series = mdlMain::GetSeriesFromSymbol(text);
        return true;
    }
    symbol = text;
    series.clear();
    return true;
}

void frmStkQt::cmdDepth_Click() {
    if (txtSymbol_->text().trimmed().isEmpty()) {
        prompt::MsgBox(QStringLiteral("Enter a valid Symbol"), prompt::vbOKOnly);
        return;
    }
    QString symbol, series;
    if (!resolveSymbol(symbol, series)) {
        return;
    }
    const QString unique =
        StripUniqueSymbol(symbol, cmbExchange_->Text(), cmbProduct_->Text(), series, lbltxtBoard());
    // An id of one character or none counts as not found. fnStkQtTabClick applies the same limit,
    // so a symbol refused here would not be shown from a tab either.
    if (unique.trimmed().size() > 1) {
        // GenerateTab adds to the window that menuWindow names, which may be another one whose
        // strip or menu was used last. Setting it here keeps the new tab in this window.
        K().menuWindow = static_cast<int16_t>(slot_);
        // The tab gets the box's full text, series suffix included, because selecting the tab
        // later copies its text back into the box and resolves it again.
        GenerateTab(txtSymbol_->text(), lbltxtBoard());
    } else {
        prompt::MsgBox(QStringLiteral("Invalid Symbol. Try again."), prompt::vbCritical,
                       QStringLiteral("Enter valid symbol"));
    }
    txtSymbol_->setFocus();
}

void frmStkQt::cmdGetSymbol_Click() {
    auto& search = forms::FormRegistry::Get<frmInstrumentSelect>();
    search.ensureLoaded();
    instruments::SearchModes& m = instruments::Modes();
    instruments::SearchGlobals& g = instruments::Globals();
    // The search form is shared, and these two modes tell it which opener it works for. One is set
    // and the other cleared, so that a mode left on by an earlier opener does not compete.
    m.GetSymbolToDepth = true;
    m.GetSymbolToNBDepth = false;
    search.setCaption(QStringLiteral("Select a Symbol to view its Depth"));
    // The caption reads "title - [exchange/product] - symbol".
    const QString c = Caption();
    const qsizetype open = c.indexOf(QLatin1Char('['));
    const qsizetype slash = c.indexOf(QLatin1Char('/'), open + 1);
    // A caption "Market Depth - [Rix/EQUITY] - ABC" gives the exchange "Rix" and the product
    // "EQUITY". Without the bracket, or without a slash after it, the exchange is empty.
    g.DepthExchange =
        open >= 0 && slash > open ? c.mid(open + 1, slash - open - 1).trimmed() : QString();
    g.DepthProduct = slash >= 0 ? c.mid(slash + 1, 6).trimmed() : QString();
    // A pick left from an earlier search is not taken for this one.
    g.DUNQID.clear();
    prompt::Prompt().showModal(search);
    // The search is modal, so the id is filled by now if something was picked. An empty id means
    // no pick, and the window keeps its present instrument.
    if (g.DUNQID.isEmpty()) {
        return;
    }
    m.GetSymbolToDepth = false;
    const QString exch = g.DExch, series = g.DSeries, symbol = g.DSymbol;
    // The strip is filled from the pick first because cmdDepth_Click at the end reads the
    // exchange, product and symbol from these controls, not from the search globals.
    instruments::SelectIfListed(*cmbExchange_, exch);
    instruments::SelectIfListed(*cmbProduct_, series);
    txtSymbol_->setText(symbol);
    list_->hide();
    grid_->table().clearRows();
    modStrings::RemoveWindowName(QString::number(hWnd()));
    // Futures and options are remembered with an empty series; other products keep theirs. In
    // editions other than Mbrtl the remembered symbol is the two texts joined, so "ABC" and
    // "EQUITY" are kept as "ABCEQUITY".
    const bool derivative =
        series.startsWith(QLatin1String("FUT")) || series.startsWith(QLatin1String("OPT"));
    K().lastSymbol = session::IsEdition(Edition::Mbrtl) ? symbol : symbol + series;
    K().lastExchange = exch;
    K().lastSeries = derivative ? QString() : series;
    depth::RemoveFilter(hWnd());
    setCaption(session::IsEdition(Edition::Mbrtl)
                   ? QStringLiteral("Normal Order Book - [") + exch + QLatin1Char('/') +
                         (series == QLatin1String("EQUITY") ? series : QString()) +
                         QStringLiteral("] - ") + symbol
                   : QStringLiteral("Market Depth - [") + exch + QLatin1Char('/') + series +
                         QStringLiteral("] - ") + symbol);
    // The view and the pending levels start empty, so that levels of the former instrument are not
    // mixed with those of the new one. This has to come before the request.
    view_ = depth::DepthView{};
    levels_ = depth::PendingLevels{};
    modStrings::AddWindowName(QString::number(hWnd()));
    uniqueId_ = g.DUNQID;
    depthName_ = g.DUNQID;
    lblBoard_->setText(g.DBoard);
    request(0);
    // The strip and the board now hold the pick, so the Go command can find or add its tab just as
    // for a typed symbol.
    cmdDepth_Click();
}

void frmStkQt::cmdrefresh_Click() {
    // The window's present filter is dropped before the same instrument is asked for again. The
    // rows, caption and tab stay as they are, unlike in a switch of instrument.
    depth::RemoveFilter(hWnd());
    request(1);
}

// ---- tabs ----

void frmStkQt::GenerateTab(const QString& symbol, const QString& board) {
    // Finds or adds the tab in the window that menuWindow names, or in this one when that slot
    // holds none. From here on work through target, not this. A return inside the block leaves
    // only the guarded block.
    err::Guard(QStringLiteral("frmStkQt.GenerateTab"), [&] {
        frmStkQt* target = Window(K().menuWindow);
        if (target == nullptr) {
            target = this;
        }
        QTabBar& tabs = *target->tabs_;
        // The switch count before the selection. Comparing it afterwards shows whether selecting
        // the tab has already run a switch.
        const int switches = target->tabSwitches_;
        // QTabBar reads a single ampersand as a shortcut mark, so symbols are stored escaped. The
        // search below must compare the escaped form, and whoever reads a tab's text back has to
        // unescape it.
        const QString escaped = depth::EscapeAmpersands(symbol);
        int found = -1;
        for (int i = 0; i < tabs.count(); ++i) {
            // A tab is identified by its text together with its board, so one symbol on two boards
            // gets two tabs.
            if (tabs.tabText(i) == escaped && tabs.tabData(i).toString() == board) {
                found = i;
                break;
            }
        }
        // An existing tab is looked for before the limit is tested, so a full strip can still
        // select an instrument it already holds.
        if (found >= 0) {
            tabs.setCurrentIndex(found);
        } else if (tabs.count() >= kMaxTabs) {
            prompt::MsgBox(QStringLiteral("Maximum of %1 Symbols can be Added.").arg(kMaxTabs),
                           prompt::vbExclamation);
            return;
        } else {
            // While tabs are added in bulk the strip's signals are held back, so that not every
            // added tab starts a depth request. Outside bulk adding the blocker gets a null
            // pointer and blocks nothing.
            const QSignalBlocker block(K().bulkTabAdd ? &tabs : nullptr);
            const int added = tabs.addTab(escaped);
            tabs.setTabData(added, board);
            tabs.setCurrentIndex(added);
            found = added;
        }
        if (K().bulkTabAdd) {
            return;
        }
        // Only the second tab, index 1, needs this. An unchanged count means that the selection
        // did not run a switch; if it did, a second call here would ask for the same depth twice.
        if (found == 1 && target->tabSwitches_ == switches) {
            // The strip's first Click is swallowed by the guard; the switch happens here.
            target->fnStkQtTabClick();
        }
    });
}

void frmStkQt::tabStkQt_MouseDown(int button) {
    K().menuWindow = static_cast<int16_t>(slot_);
    // Button 2 is the right button. It disarms the next Click, so that opening the menu over a tab
    // does not switch the instrument; tabStkQt_Click arms itself again after swallowing that one.
    tabClickArmed_ = button != 2;
}

void frmStkQt::tabStkQt_Click() {
    err::Guard(QStringLiteral("frmStkQt.tabStkQt_Click"), [&] {
        // This flag is shared by all the depth windows and good for one use: the first Click to
        // arrive clears it and does nothing else.
        if (K().skipTabClick) {
            K().skipTabClick = false;
            return;
        }
        if (!tabClickArmed_) {
            tabClickArmed_ = true;
            return;
        }
        // The former instrument's figures are zeroed at once, so they do not stand under the new
        // symbol until its first record arrives. A layout may lack one of these labels, hence the
        // null test.
        for (const char* name : {"ltp", "tsq", "tbq"}) {
            if (QLabel* l = statLabel(name)) {
                l->setText(QStringLiteral("0"));
            }
        }
        txtSymbol_->setText(depth::UnescapeAmpersands(tabs_->tabText(tabs_->currentIndex())));
        // The text came from the tab, not from typing: no look-ahead over the statistics.
        list_->hide();
        fnStkQtTabClick();
    });
}

void frmStkQt::SelectTab(int index, bool always) {
    if (index < 0 || index >= tabs_->count()) {
        return;
    }
    {
        // The strip's signals are blocked so that moving the index does not start a switch of its
        // own; the direct call below makes the only one.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(index);
    }
    // shownTab_ holds the tab's text, a bar and its board, for instance "ABC (EQ)|B1". It is set
    // only after the instrument has been resolved, so a tab that failed to resolve is tried again
    // on the next selection.
    if (!always &&
        tabs_->tabText(index) + QLatin1Char('|') + tabs_->tabData(index).toString() == shownTab_) {
        return;
    }
    txtSymbol_->setText(depth::UnescapeAmpersands(tabs_->tabText(index)));
    list_->hide();
    fnStkQtTabClick();
}

// Switches the window to the selected tab's instrument. The caller must already have put the tab's
// text into the symbol box, since the symbol is read from there and only the board comes from the
// tab. The symbol is resolved before the grid or the filter is touched, so one that does not
// resolve leaves the former depth running.
void frmStkQt::fnStkQtTabClick() {
    err::Guard(QStringLiteral("frmStkQt.fnStkQtTabClick  "), [&] {
        if (txtSymbol_->text().trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter a valid Symbol"), prompt::vbOKOnly);
            return;
        }
        QString symbol, series;
        if (!resolveSymbol(symbol, series)) {
            return;
        }
        const QString board = tabs_->tabData(tabs_->currentIndex()).toString();
        lblBoard_->setText(board);
        const QString unique =
            StripUniqueSymbol(symbol, cmbExchange_->Text(), cmbProduct_->Text(), series, board);
        // Used only in the log line below; it is empty for an instrument outside the Rix master.
        const QString name = RixSecurityName(unique);
        if (unique.trimmed().size() <= 1) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol. Try again."), prompt::vbCritical,
                           QStringLiteral("Enter valid symbol"));
            return;
        }
        grid_->table().clearRows();
        modStrings::RemoveWindowName(QString::number(hWnd()));
        mdlMainGenericCode::Log(QStringLiteral("<--Remove Filter---> For : UID : ") + unique +
                                QLatin1Char(',') + symbol + QLatin1Char(',') + series +
                                QLatin1Char(',') + name);
        // The old filter goes before the ids change and the new depth is requested. The request
        // comes last, once the view is empty and uniqueId_ and the caption name the new
        // instrument.
        depth::RemoveFilter(hWnd());
        K().lastSymbol = txtSymbol_->text();
        K().lastExchange = cmbExchange_->Text();
        K().lastSeries = cmbProduct_->Text();
        curVal_ = cmbProduct_->Text().trimmed().toUpper();
        view_ = depth::DepthView{};
        levels_ = depth::PendingLevels{};
        modStrings::AddWindowName(QString::number(hWnd()));
        uniqueId_ = unique;
        depthName_ = unique;
        shownTab_ = tabs_->tabText(tabs_->currentIndex()) + QLatin1Char('|') + board;
        // Tells GenerateTab that the switch has run.
        ++tabSwitches_;
        setCaptionFor(cmbExchange_->Text(), cmbProduct_->Text(), txtSymbol_->text(), unique);
        request(0);
    });
}

// ---- grid interaction ----

void frmStkQt::grdThis_KeyPress(int16_t& key) {
    switch (key) {
        case 27:
            // The key is passed by reference; setting it to 0 marks it as used, so Escape is not
            // handled a second time.
            key = 0;
            closeWithEscape();
            break;
        // 43 is "+" and 45 is "-": buy and sell through the quick ticket. quickEntry_ is set just
        // before the call because MarketDepth_OrderEntry reads it and clears it again.
        case 43:
            mdlMain::OrderEntryContext().DepthQuantityPending = true;
            quickEntry_ = true;
            MarketDepth_OrderEntry(QStringLiteral("BUY"), static_cast<int16_t>(slot_), true);
            break;
        case 45:
            quickEntry_ = true;
            MarketDepth_OrderEntry(QStringLiteral("SELL"), static_cast<int16_t>(slot_), true);
            break;
        default:
            break;
    }
}

void frmStkQt::grdThis_DblClickAt(const QPoint& point) {
    err::Guard(QStringLiteral("frmstkQt Ondblclick"), [&] {
        mdlMain::OrderEntryContext().DepthQuantityPending = true;
        const int row = grid_->rowAt(point);
        const int column = grid_->columnAt(point);
        if (row < 0 || column < 0) {
            return;
        }
        grid_->setFocusedRow(row);
        const QString caption = grid_->column(column).caption;
        // The side is told by the column's caption, so renaming a caption in the layout changes
        // what a double-click does unless it is renamed here too.
        const bool buyColumn = caption == QLatin1String("#Buy") ||
                               caption == QLatin1String("Buy Price") ||
                               caption == QLatin1String("Buy Qty");
        // The order takes the opposite side of what was clicked: buyers are met with a SELL, and
        // every other column gives a BUY. The false argument asks for the quantity added up to the
        // clicked level instead of that level alone.
        const QString verb = buyColumn ? QStringLiteral("SELL") : QStringLiteral("BUY");
        MarketDepth_OrderEntry(verb, static_cast<int16_t>(slot_), false);
    });
}

// Shows the quantity accumulated up to the row for the side under the pointer, from a field of the
// same row. The order count columns have no tip, and neither does a value that is zero, negative
// or unreadable.
QString frmStkQt::CellTip(int tableRow, int column) const {
    QString tip;
    err::Guard(QStringLiteral("frmStkQt.grdThis_OnShowCellTip"), [&] {
        if (column < 0 || tableRow < 0) {
            return;
        }
        const QString caption = grid_->column(column).caption;
        QString field;
        if (caption == QLatin1String("Buy Price") || caption == QLatin1String("Buy Qty")) {
            field = QStringLiteral("BuyCumQty");
        } else if (caption == QLatin1String("Sell Price") || caption == QLatin1String("Sell Qty")) {
            field = QStringLiteral("SellCumQty");
        } else {
            return;
        }
        const double value = Number(grid_->valueAt(tableRow, field).toString());
        if (value > 0) {
            tip = depth::PlainNumber(value);
        }
    });
    return tip;
}

void frmStkQt::popupMenu(const QPoint& global) {
    modules::MainWindowCalls* main = modules::BuiltMainWindow();
    modules::Market().SetTickerChooserForDepthTabs();
    // The menu belongs to the main window and serves every depth window, so its commands learn
    // their target from these two settings. They have to be made before the menu is shown.
    K().menuWindow = static_cast<int16_t>(slot_);
    // The tab commands act on the window whose menu was popped.
    frmStkQt::MakeCurrent(slot_);
    if (main == nullptr) {
        return;
    }
    const bool single = tabs_->count() == 1 && tabs_->currentIndex() == 0;
    for (const char* item : {"mnuTabRemove", "mnuTabRemoveAll"}) {
        if (QAction* a = main->Action(QString::fromLatin1(item))) {
            a->setVisible(!single);
        }
    }
    const bool loggedOff = mdlMainGenericCode::State().LoggedOff;
    for (const char* item : {"mnuAddSymbol", "mnuRemove", "mnuRemoveAll", "mnuStkQtBuy",
                             "mnuStkQtSell", "mnuTabAdd"}) {
        if (QAction* a = main->Action(QString::fromLatin1(item))) {
            a->setEnabled(!loggedOff);
        }
    }
    // Buy and Sell of the depth menu start an order from this window's row.
    for (const auto& [item, verb] : {std::pair{"frmMainRix.mnuStkQtBuy_Click", "BUY"},
                                     std::pair{"frmMainRix.mnuStkQtSell_Click", "SELL"}}) {
        const QString name = QString::fromLatin1(item);
        // The names are registered once for the whole program. The handler therefore holds only
        // the verb and looks the current window up when it is clicked, so it serves whichever
        // window popped the menu and does nothing if that one is gone.
        if (!P::Has(name)) {
            P::Register(name, std::function<void()>([v = QString::fromLatin1(verb)] {
                            if (frmStkQt* w = Window(frmStkQt::CurrentWindow())) {
                                w->MarketDepth_OrderEntry(v, static_cast<int16_t>(w->slot()), true);
                            }
                        }));
        }
    }
    if (QMenu* menu = main->Menu(QStringLiteral("mnuStkQt"))) {
        menu->popup(global);
    }
}

// ---- order entry and books ----

void frmStkQt::HandOverOrder(bool buy, int16_t index) {
    // The index is the slot of the window whose depth fills the order, which need not be this
    // window.
    MarketDepth_OrderEntry(buy ? QStringLiteral("BUY") : QStringLiteral("SELL"), index, true);
}

// Fills the shared order-entry context from the window in slot tag, then hands a ticket over.
// Rows, caption and tabs are read from that window, but the quick-entry mark is this window's own.
void frmStkQt::MarketDepth_OrderEntry(const QString& verb, int16_t tag, bool normalOrder) {
    frmStkQt* w = Window(tag);
    if (w == nullptr) {
        return;
    }
    // A depth of an exchange the user's segments lack (a window left from another user's or an
    // earlier session) cannot fill a ticket whose exchange list does not hold it.
    if (const QString exchange = depth::ParseCaption(w->Caption()).exchange.trimmed();
        !exchange.isEmpty() && !mdlGenericCodes::ExchangeOffered(exchange)) {
        // This exit skips the reset at the end, so the mark is cleared here; otherwise the next
        // ordinary order would open the quick ticket.
        quickEntry_ = false;
        prompt::MsgBox(mdlGenericCodes::NotInSegmentsText(exchange), prompt::vbInformation,
                       w->Caption());
        return;
    }
    try {
        auto& c = mdlMain::OrderEntryContext();
        grid::MemTable& t = w->grid_->table();
        // The focused row decides, and the table's current record stands in when none is focused.
        // With no row at all each cell reads as empty and the numbers become 0.
        const int row = w->grid_->focusedRow() >= 0 ? w->grid_->focusedRow() : t.recNo();
        const auto cell = [&](const char* field) {
            return row >= 0 ? w->grid_->valueAt(row, QString::fromLatin1(field)).toString()
                            : QString();
        };
        const int edition = session::CurrentEdition();
        if (edition == Edition::Mbrtl || edition == Edition::Ulvan) {
            c.DepthQuantityPending = true;
            if (!normalOrder) {
                // With sell quantities 100, 200 and 300 and a Depth of 1, a BUY gets 300, entries
                // 0 and 1 together. A blank quantity cell or an empty list gives 0 for that side,
                // so a level without orders does not pick up the sum above it.
                const int d = static_cast<int16_t>(std::nearbyint(Number(cell("Depth"))));
                const int32_t sellCum = cell("SellQty").trimmed().isEmpty() || w->lstSell_.isEmpty()
                                            ? 0
                                            : Cumulative(w->lstSell_, d);
                const int32_t buyCum = cell("BuyQty").trimmed().isEmpty() || w->lstBuy_.isEmpty()
                                           ? 0
                                           : Cumulative(w->lstBuy_, d);
                c.DepthQuantity = verb == QLatin1String("BUY") ? sellCum : buyCum;
            } else {
                // A normal order takes the quantity of the row alone, again from the opposite
                // side: a BUY reads SellQty.
                c.DepthQuantity = static_cast<int32_t>(std::nearbyint(
                    Number(verb == QLatin1String("BUY") ? cell("SellQty") : cell("BuyQty"))));
            }
        } else {
            // The other editions do not offer a quantity from the depth, so a pending mark set by
            // the "+" key or the double-click is withdrawn.
            c.DepthQuantityPending = false;
        }
        const bool quick = quickEntry_;
        const QString caption = w->Caption();
        QString bareSymbol;
        // Edition 4 takes the instrument from its master row; an instrument of another master
        // has none there and is the selected tab's, whose caption the window's own caption
        // leaves bare in that edition.
        const int r = edition == Edition::Ulvan ? RixRow(w->uniqueId_) : -1;
        if (r >= 0) {
            const auto& m = refdata::Master().RixVeyEquityMaster;
            bareSymbol = m.Text(r, refdata::EquityCol::Symbol).trimmed();
            c.Symbol = bareSymbol + QStringLiteral(" (") +
                       m.Text(r, refdata::EquityCol::Series).trimmed() + QLatin1Char(')');
        } else if (edition == Edition::Ulvan) {
            c.Symbol = depth::UnescapeAmpersands(w->tabs_->tabText(w->tabs_->currentIndex()))
                           .trimmed()
                           .left(50);
        } else {
            // Skips the four characters "] - " and takes up to 50 after them, so "[Rix/EQUITY] -
            // ABC (EQ)" gives "ABC (EQ)". The last such mark is used, and a caption without one
            // gives an empty symbol.
            const qsizetype at = caption.lastIndexOf(QLatin1String("] -"));
            c.Symbol = at >= 0 ? caption.mid(at + 4, 50).trimmed() : QString();
        }
        c.Side = verb;
        const qsizetype slash = caption.indexOf(QLatin1Char('/'));
        c.Product = slash >= 0 ? caption.mid(slash + 1, 6).trimmed() : QString();
        c.Exchange = depth::ParseCaption(caption).exchange.trimmed();
        const QString buyPrice = cell("BuyPrice"), sellPrice = cell("SellPrice");
        const auto market = [](const QString& p) {
            return p == QLatin1String("ATO") || p == QLatin1String("MKT");
        };
        // A market word on either side of the row makes the price 0, even if the side being traded
        // shows a number.
        if (market(buyPrice) || market(sellPrice)) {
            c.Price = 0;
        } else {
            // The price comes from the other side of the book: a SELL is priced at the buy price,
            // a BUY at the sell price.
            QString text = verb == QLatin1String("SELL") ? buyPrice : sellPrice;
            if (text.size() <= 1) {
                text = QStringLiteral("0");
            }
            // The decimals depend on the instrument, so c.Symbol has to be set before this. With 2
            // places, 101.256 becomes 10125.6, rounds to 10126 and ends as 101.26.
            const int d = mdlGenericCodes::GetDecimalPlaces(c.Symbol);
            const double scale = std::pow(10.0, d);
            c.Price = std::round(Number(text) * scale) / scale;
        }
        // Both paths take the selected tab's board, so no other window's board leaks in.
        c.Board = w->tabs_->tabData(w->tabs_->currentIndex()).toString();
        // The context is complete by now, and must be, because HandOver passes nothing but the
        // ticket. Mode tells the two kinds of order apart.
        if (quick) {
            c.Mode = QStringLiteral("MARKETDEPTH_QUICKENTRY");
            HandOver(modules::Entry().QuickTicket());
        } else {
            c.Mode = QStringLiteral("MARKETDEPTH_ORDERENTRY");
            HandOver(modules::Entry().Ticket(false));
        }
    } catch (const std::exception&) {
        // A failure ends the operation without a message.
    }
    // Runs after a caught failure too, so one "+" or "-" key marks one order only.
    quickEntry_ = false;
}

void frmStkQt::OrderBook() {
    const BookFilter f = FilterOf(*this);
    modules::Books().ShowPendingOrderBook(f.stockCode, f.exchange);
}

void frmStkQt::TradeBook() {
    const BookFilter f = FilterOf(*this);
    modules::Books().ShowLocalTradeBook(f.stockCode, f.exchange);
}
