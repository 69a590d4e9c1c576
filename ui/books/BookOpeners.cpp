// The books' openers: the local books opened filtered (on the open orders or on one instrument)
// or unfiltered, on the plain or the split view as the Split Book setting chooses, and the
// server books with the investor box prepared.

#include "books/BookOpeners.h"

#include <QPushButton>
#include <QWidget>

#include <vector>

#include "books/BookViews.h"
#include "books/InvestorIdBox.h"
#include "books/frmEQOrdBook.h"
#include "books/frmEQOrdBook_Split.h"
#include "books/frmEQOrdSpread.h"
#include "books/frmEQSpreadEntry.h"
#include "books/frmEQTradeBook.h"
#include "books/frmInvestorOrdBook.h"
#include "books/frmInvestorTradeBook.h"
#include "core/forms/FormRegistry.h"
#include "core/vb/VbError.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/LocalBookCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMain.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

namespace books {
namespace {

namespace M = mdlMainGenericCode;

// One filter condition. The value is what the column is compared with, and shown is the text that
// describes it to the user: "P" in PStatus is shown as three order states. orWithPrevious joins it
// to the condition before it by OR instead of AND, so the order in a list matters.
struct Criterion {
    const char* column;
    grid::FilterOp op;
    QVariant value;
    QString shown;
    bool orWithPrevious;
};

// The same window fills both members, once as a form and once as a book view, so W has to be both.
template <typename W>
LocalBookWindow Loaded() {
    W& w = modules::LoadedWindow<W>();
    return {w, w};
}

bool SplitBook() {
    return mdlMain::OrderEntryDefaults().SplitBook != 0;
}

// Replaces the grid's conditions but does not switch the filter on; the caller does that once all
// grids are prepared.
void AddCriteria(grid::DataGrid& grid, const std::vector<Criterion>& criteria) {
    grid.clearFilter();
    for (const Criterion& c : criteria) {
        // A criterion may give the column's internal name or its caption, and the name is tried
        // first.
        int column = grid.columnByName(QLatin1String(c.column));
        if (column < 0) {
            column = grid.columnByCaption(QLatin1String(c.column));
        }
        if (column < 0) {
            // A missing column stops the opening with an error. Skipping the condition would show
            // more rows than the caption promises. Raise must not return, as the column is still
            // -1 here.
            err::Raise(9, QStringLiteral("no column ") + QLatin1String(c.column));
        }
        grid.addFilterCondition({column, c.op, c.value, c.shown, c.orWithPrevious});
    }
}

// For an unfiltered book this only disables the clear button; the caller sets both texts itself.
void SetFilterButtons(const LocalBookView& book, bool filtered) {
    book.ClearFilterButton().setEnabled(filtered);
    if (filtered) {
        book.ClearFilterButton().setText(QStringLiteral("Þ"));
        book.ShowFilterButton().setText(QStringLiteral("Hide &Filter"));
    }
}

// Opens the book filtered: caption, buttons, the criteria on each grid of the view, the order
// books' Initform, and the show.
void OpenFiltered(LocalBookWindow book, const QString& caption,
                  const std::vector<Criterion>& criteria, bool orderBook, bool refreshBefore,
                  bool refreshAfter) {
    book.form.setCaption(caption);
    // Both refresh flags act before the window is shown, because the request is meant for the
    // activation that the show brings. They differ only in whether it is made before or after the
    // filter is set up.
    if (refreshBefore) {
        modules::LocalBooks().RefreshOnActivate();
    }
    SetFilterButtons(book.view, true);
    const std::vector<grid::DataGrid*> grids = book.view.FilteredGrids();
    StartAfresh(book.view);
    for (grid::DataGrid* g : grids) {
        AddCriteria(*g, criteria);
    }
    // The order books' set-up runs when the conditions are in place but not yet switched on.
    if (orderBook) {
        book.view.Initform();
    }
    for (grid::DataGrid* g : grids) {
        g->setFilterActive(true);
    }
    if (refreshAfter) {
        modules::LocalBooks().RefreshOnActivate();
    }
    M::ShowAndRaise(book.form);
    // The book reacts to the command's filter as to the user's, now that it is shown (its Print
    // follows the rows left in view).
    for (grid::DataGrid* g : grids) {
        g->announceFilterChanged();
    }
    // Comes last, because the choice of grid depends on which grids have rows once the filter is
    // on.
    if (orderBook) {
        FocusFirstRows(book.view);
    }
}

// Conditions for one instrument, all joined by AND. The caller names the exchange column because
// the spread book calls it "Exch" and the other books "Exch.".
std::vector<Criterion> Instrument(const char* exchangeColumn, const QString& symbol,
                                  const QString& exchange, bool openOnly) {
    std::vector<Criterion> c = {
        {exchangeColumn, grid::FilterOp::Equal, exchange, exchange, false},
        {"Symbol", grid::FilterOp::Equal, symbol, symbol, false},
    };
    // Trades have no open state, so the trade book leaves this condition out.
    if (openOnly) {
        c.push_back({"PStatus", grid::FilterOp::Equal, QStringLiteral("P"),
                     QStringLiteral("REQUESTED OR PENDING OR PARTIALLY EXECUTED"), false});
    }
    return c;
}

// Built on the first call and then shared, so callers get a reference that stays valid. Both
// conditions must hold: a PENDING order with quantity 5 left is shown, one with 0 is not.
const std::vector<Criterion>& PendingWithQuantity() {
    static const std::vector<Criterion> c = {
        {"Status", grid::FilterOp::Equal, QStringLiteral("PENDING"), QStringLiteral("PENDING"),
         false},
        {"Pend.Qty", grid::FilterOp::Greater, 0, QStringLiteral("0"), false},
    };
    return c;
}

QString UserCaption(const char* title) {
    return QLatin1String(title) + QStringLiteral(" ( ") + mdlMain::Get_UserName() +
           QStringLiteral(" )");
}

// The exchange comes first in the caption although the symbol comes first in the parameters:
// symbol ABC on exchange XYZ gives "Pending Order Book for ( XYZ - ABC )".
QString InstrumentCaption(const char* title, const QString& symbol, const QString& exchange) {
    return QLatin1String(title) + QStringLiteral(" for ( ") + exchange + QStringLiteral(" - ") +
           symbol + QStringLiteral(" )");
}

// ---- Server books ----

void PrefillInvestor(InvestorIdBox& investor) {
    // A locked box keeps the id it has; only a box the user may edit is filled or emptied.
    if (!investor.isEnabled()) {
        return;
    }
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    // Either of the two retain settings brings back the retained account. With neither, the box is
    // emptied, so an id from an earlier opening does not stay behind.
    investor.setText(d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                         ? mdlMain::OrderEntryContext().RetainedAccount
                         : QString());
    // Setting the text must not leave the look-ahead list standing open over the book.
    investor.list().hide();
}

// The server books' investor box, as each kind names it.
InvestorIdBox& InvestorBoxOf(InvestorOrdBookBase& book) {
    return book.investorBox();
}
// The overload lets ShowServerBook work with both kinds of book, although each calls its investor
// box by another name.
InvestorIdBox& InvestorBoxOf(InvestorTradeBookBase& book) {
    return book.edtInvestorID();
}

// A book minimised, or closed while minimised, comes back whole: shown again over its minimised
// frame, the workspace would keep it hidden for good.
void Restore(forms::FormBase& book) {
    if (QWidget* frame = book.container(); frame->isMinimized()) {
        frame->showNormal();
    }
}

// The two views are prepared in a different order. The split book is filled first and then shown.
// The plain one is shown first, and its box is filled only if that made it the active window.
template <typename Split, typename Plain>
void ShowServerBook() {
    if (SplitBook()) {
        Split& book = modules::LoadedWindow<Split>();
        Restore(book);
        // The box is as this user's session has it before the prefill: left locked by an
        // investor's session, it would keep his id for the dealer who logs on next.
        InvestorBoxOf(book).ApplyUserType();
        PrefillInvestor(InvestorBoxOf(book));
        M::ShowAndRaise(book);
        return;
    }
    Plain& book = modules::LoadedWindow<Plain>();
    Restore(book);
    book.Show();
    // The box is filled while the book is hidden, and the second Show brings it back with the new
    // content.
    if (forms::FormRegistry::ActiveFormName() == book.name()) {
        book.Hide();
        PrefillInvestor(InvestorBoxOf(book));
        book.Show();
    }
}

}  // namespace

void StartAfresh(const LocalBookView& view) {
    for (grid::DataGrid* g : view.FilteredGrids()) {
        g->startAfresh();
    }
}

// The first grid with rows takes the focus: with 0, 3 and 5 rows it is the second. If all are
// empty, no grid is focused and the view arranges its controls itself.
void FocusFirstRows(LocalBookView& view) {
    for (grid::DataGrid* g : view.FilteredGrids()) {
        if (g->rowCount() > 0) {
            g->takeFocus();
            return;
        }
    }
    view.FixControls();
}

// The setting is read at each call, so a change takes effect the next time the book is opened.
LocalBookWindow LoadedOrderBook() {
    return SplitBook() ? Loaded<frmEQOrdBook_Split>() : Loaded<frmEQOrdBook>();
}

LocalBookWindow LoadedTradeBook() {
    return SplitBook() ? Loaded<frmEQTradeBook_Split>() : Loaded<frmEQTradeBook>();
}

void ShowLocalOrderBook() {
    const bool split = SplitBook();
    // The second condition is joined by OR, so an order in either state is shown. Joined by AND,
    // the two would match nothing, since a status cannot equal both texts.
    const std::vector<Criterion> splitCriteria = {
        {"Status", grid::FilterOp::Equal, QStringLiteral("PENDING"), QStringLiteral("PENDING"),
         false},
        {"Status", grid::FilterOp::Equal, QStringLiteral("PARTIALLY EXECUTED"),
         QStringLiteral("PARTIALLY EXECUTED"), true},
    };
    OpenFiltered(LoadedOrderBook(), UserCaption("Local Order Book"),
                 split ? splitCriteria : PendingWithQuantity(), true, false, true);
}

// The refresh is requested before the filter is set up here, whereas the two books of all open
// orders request it afterwards.
void ShowPendingOrderBook(const QString& symbol, const QString& exchange) {
    OpenFiltered(LoadedOrderBook(), InstrumentCaption("Pending Order Book", symbol, exchange),
                 Instrument("Exch.", symbol, exchange, true), true, true, false);
}

void ShowLocalTradeBook(const QString& symbol, const QString& exchange) {
    OpenFiltered(LoadedTradeBook(), InstrumentCaption("Local Trade Book", symbol, exchange),
                 Instrument("Exch.", symbol, exchange, false), false, false, false);
}

// There is one spread window whatever the Split Book setting says. It is not opened as an order
// book, so neither Initform nor the choice of a focused grid runs.
void ShowLocalSpreadOrderBook() {
    OpenFiltered(Loaded<frmEQOrdSpread>(), UserCaption("Local Spread Order Book"),
                 PendingWithQuantity(), false, false, true);
}

void ShowPendingSpreadOrderBook(const QString& symbol, const QString& exchange) {
    OpenFiltered(Loaded<frmEQOrdSpread>(),
                 InstrumentCaption("Pending Spread Order Book", symbol, exchange),
                 Instrument("Exch", symbol, exchange, true), false, true, false);
}

// Clears the conditions as well as switching the filter off, so switching it on again later does
// not bring back an instrument from an earlier opening.
void ShowUnfilteredTradeBook() {
    const LocalBookWindow book = LoadedTradeBook();
    book.form.setCaption(UserCaption("Local Trade Book"));
    SetFilterButtons(book.view, false);
    for (grid::DataGrid* g : book.view.FilteredGrids()) {
        g->clearFilter();
        g->setFilterActive(false);
    }
    book.view.ClearFilterButton().setText(QStringLiteral("Ý"));
    book.view.ShowFilterButton().setText(QStringLiteral("Show &Filter"));
    M::ShowAndRaise(book.form);
    // No filter change is announced on this path, so the state of Print has to be worked out
    // directly, after the show.
    book.view.JudgePrint();
}

void ShowServerOrderBook() {
    ShowServerBook<frmInvestorOrdBook_Split, frmInvestorOrdBook>();
}

void ShowServerTradeBook() {
    ShowServerBook<frmInvestorTradeBook_Split, frmInvestorTradeBook>();
}

// Does not create the book: if the window for the current setting has not been built, nothing
// happens. The cast gives both branches one pointer type, which the conditional needs.
void BookOpeners::FocusLocalOrderGrid() {
    LocalBookView* book =
        SplitBook() ? static_cast<LocalBookView*>(modules::BuiltWindowOrNull<frmEQOrdBook_Split>())
                    : modules::BuiltWindowOrNull<frmEQOrdBook>();
    if (book != nullptr) {
        FocusFirstRows(*book);
    }
}

void BookOpeners::FollowSymbol(const QString& symbol, const QString& orderCaption, bool quick) {
    frmEQSpreadEntry::FollowSymbol(symbol, orderCaption, quick);
}
// The books:: prefix is essential in this and the following members. Without it the name would
// find the member itself, and the call would recurse without end.
void BookOpeners::ShowActiveWatchBook(modules::LocalBook book) {
    books::ShowActiveWatchBook(book);
}
void BookOpeners::ShowLocalOrderBook() {
    books::ShowLocalOrderBook();
}
void BookOpeners::ShowUnfilteredTradeBook() {
    books::ShowUnfilteredTradeBook();
}
// Leads to the spread book with its pending-order conditions on, the same opening as
// ShowLocalSpreadOrderBook.
void BookOpeners::ShowUnfilteredSpreadOrderBook() {
    books::ShowLocalSpreadOrderBook();
}
void BookOpeners::ShowPendingOrderBook(const QString& symbol, const QString& exchange) {
    books::ShowPendingOrderBook(symbol, exchange);
}
void BookOpeners::ShowPendingSpreadOrderBook(const QString& symbol, const QString& exchange) {
    books::ShowPendingSpreadOrderBook(symbol, exchange);
}
void BookOpeners::ShowLocalTradeBook(const QString& symbol, const QString& exchange) {
    books::ShowLocalTradeBook(symbol, exchange);
}

namespace {

// Collects the grids of both views, whichever one the setting selects, and loads both windows to
// do so. The result is four pointers, the single grid first; the grids still belong to their
// windows.
template <typename Single, typename Split>
std::vector<grid::DataGrid*> GridsOf() {
    const Single& single = modules::LoadedWindow<Single>();
    const Split& split = modules::LoadedWindow<Split>();
    return {single.grdThis(), split.grdThis(), split.grdThis1(), split.grdThis2()};
}

}  // namespace

std::vector<grid::DataGrid*> BookOpeners::DownloadGrids(modules::DownloadedBook book) {
    return book == modules::DownloadedBook::Orders
               ? GridsOf<frmEQOrdBook, frmEQOrdBook_Split>()
               : GridsOf<frmEQTradeBook, frmEQTradeBook_Split>();
}

// The server books are reached by procedure name. The handlers capture nothing, so the view is
// chosen and the window loaded when the procedure runs, not at registration.
void RegisterBookOpeners() {
    M::Procedures::Register(QString::fromLatin1(modules::kServerOrderBookProcedure),
                            [] { ShowServerOrderBook(); });
    M::Procedures::Register(QString::fromLatin1(modules::kServerTradeBookProcedure),
                            [] { ShowServerTradeBook(); });
}

}  // namespace books
