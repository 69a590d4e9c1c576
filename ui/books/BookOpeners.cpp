// The books' openers: the local books opened filtered (on the open orders or on one instrument)
// or unfiltered, on the plain or the split view as the Split Book setting chooses, and the
// server books with the investor box prepared.

#include "books/BookOpeners.h"

#include <QWidget>

#include <vector>

#include "books/frmEQOrdBook.h"
#include "books/frmEQOrdBook_Split.h"
#include "books/frmEQSpreadEntry.h"
#include "books/frmEQTradeBook.h"
#include "core/forms/FormRegistry.h"
#include "core/vb/VbError.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/LocalBookCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMain.h"
#include "widgets/grid/DataGrid.h"

namespace books {
namespace {

namespace M = mdlMainGenericCode;

void HideControl(forms::FormBase& form, const char* name) {
    if (QWidget* w = form.widget()->findChild<QWidget*>(QLatin1String(name))) {
        w->hide();
    }
}

struct Criterion {
    const char* column;
    grid::FilterOp op;
    QVariant value;
    QString shown;
    bool orWithPrevious;
};

grid::DataGrid* Grid(forms::FormBase& book, const char* name) {
    return book.widget()->findChild<grid::DataGrid*>(QLatin1String(name));
}

std::vector<grid::DataGrid*> Grids(forms::FormBase& book, bool split) {
    std::vector<grid::DataGrid*> grids;
    for (const char* name : {"grdThis", "grdThis1"}) {
        if (name[7] == '1' && !split) {
            break;
        }
        if (grid::DataGrid* g = Grid(book, name)) {
            grids.push_back(g);
        }
    }
    return grids;
}

void AddCriteria(grid::DataGrid& grid, const std::vector<Criterion>& criteria) {
    grid.clearFilter();
    for (const Criterion& c : criteria) {
        int column = grid.columnByName(QLatin1String(c.column));
        if (column < 0) {
            column = grid.columnByCaption(QLatin1String(c.column));
        }
        if (column < 0) {
            err::Raise(9, QStringLiteral("no column ") + QLatin1String(c.column));
        }
        grid.addFilterCondition({column, c.op, c.value, c.shown, c.orWithPrevious});
    }
}

void SetFilterButtons(forms::FormBase& book, bool filtered) {
    if (QWidget* clear = book.widget()->findChild<QWidget*>(QStringLiteral("cmdClearFilter"))) {
        clear->setEnabled(filtered);
    }
    if (filtered) {
        modules::SetText(*book.widget(), QStringLiteral("cmdClearFilter"), QStringLiteral("Þ"));
        modules::SetText(*book.widget(), QStringLiteral("cmdShowFilter"),
                         QStringLiteral("Hide &Filter"));
    }
}

bool SplitBook() {
    return mdlMain::OrderEntryDefaults().SplitBook != 0;
}

// Opens the book filtered: caption, buttons, the criteria on each grid of the view, the order
// books' Initform, and the show.
void OpenFiltered(const QString& form, bool split, const QString& caption,
                  const std::vector<Criterion>& criteria, bool orderBook, bool refreshBefore,
                  bool refreshAfter) {
    forms::FormBase* book = M::Window(form);
    if (book == nullptr) {
        return;
    }
    book->setCaption(caption);
    if (refreshBefore) {
        modules::LocalBooks().RefreshOnActivate();
    }
    SetFilterButtons(*book, true);
    const std::vector<grid::DataGrid*> grids = Grids(*book, split);
    for (grid::DataGrid* g : grids) {
        AddCriteria(*g, criteria);
    }
    if (orderBook) {
        modules::CallMethod(*book->widget(), "Initform");
    }
    for (grid::DataGrid* g : grids) {
        g->setFilterActive(true);
    }
    if (refreshAfter) {
        modules::LocalBooks().RefreshOnActivate();
    }
    M::ShowAndRaise(*book);
}

std::vector<Criterion> Instrument(const char* exchangeColumn, const QString& symbol,
                                  const QString& exchange, bool openOnly) {
    std::vector<Criterion> c = {
        {exchangeColumn, grid::FilterOp::Equal, exchange, exchange, false},
        {"Symbol", grid::FilterOp::Equal, symbol, symbol, false},
    };
    if (openOnly) {
        c.push_back({"PStatus", grid::FilterOp::Equal, QStringLiteral("P"),
                     QStringLiteral("REQUESTED OR PENDING OR PARTIALLY EXECUTED"), false});
    }
    return c;
}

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

QString InstrumentCaption(const char* title, const QString& symbol, const QString& exchange) {
    return QLatin1String(title) + QStringLiteral(" for ( ") + exchange + QStringLiteral(" - ") +
           symbol + QStringLiteral(" )");
}

// ---- Server books ----

void PrefillInvestor(forms::FormBase& book) {
    auto* investor = book.widget()->findChild<QWidget*>(QStringLiteral("edtInvestorID"));
    if (investor == nullptr || !investor->isEnabled()) {
        return;
    }
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    modules::SetText(*book.widget(), QStringLiteral("edtInvestorID"),
                     d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                         ? mdlMain::OrderEntryContext().RetainedAccount
                         : QString());
    HideControl(book, "lstInvID");
}

void ShowServerBook(const char* splitForm, const char* plainForm) {
    if (SplitBook()) {
        forms::FormBase* book = M::Window(QLatin1String(splitForm));
        if (book == nullptr) {
            return;
        }
        PrefillInvestor(*book);
        M::ShowAndRaise(*book);
        return;
    }
    forms::FormBase* book = M::Window(QLatin1String(plainForm));
    if (book == nullptr) {
        return;
    }
    book->Show();
    if (forms::FormRegistry::ActiveFormName() == book->name()) {
        book->Hide();
        PrefillInvestor(*book);
        book->Show();
    }
}

}  // namespace

void ShowLocalOrderBook() {
    const bool split = SplitBook();
    const std::vector<Criterion> splitCriteria = {
        {"Status", grid::FilterOp::Equal, QStringLiteral("PENDING"), QStringLiteral("PENDING"),
         false},
        {"Status", grid::FilterOp::Equal, QStringLiteral("PARTIALLY EXECUTED"),
         QStringLiteral("PARTIALLY EXECUTED"), true},
    };
    OpenFiltered(split ? QStringLiteral("frmEQOrdBook_Split") : QStringLiteral("frmEQOrdBook"),
                 split, UserCaption("Local Order Book"),
                 split ? splitCriteria : PendingWithQuantity(), true, false, true);
}

void ShowPendingOrderBook(const QString& symbol, const QString& exchange) {
    const bool split = SplitBook();
    OpenFiltered(split ? QStringLiteral("frmEQOrdBook_Split") : QStringLiteral("frmEQOrdBook"),
                 split, InstrumentCaption("Pending Order Book", symbol, exchange),
                 Instrument("Exch.", symbol, exchange, true), true, true, false);
}

void ShowLocalTradeBook(const QString& symbol, const QString& exchange) {
    const bool split = SplitBook();
    OpenFiltered(split ? QStringLiteral("frmEQTradeBook_Split") : QStringLiteral("frmEQTradeBook"),
                 split, InstrumentCaption("Local Trade Book", symbol, exchange),
                 Instrument("Exch.", symbol, exchange, false), false, false, false);
}

void ShowLocalSpreadOrderBook() {
    OpenFiltered(QStringLiteral("frmEQOrdSpread"), false, UserCaption("Local Spread Order Book"),
                 PendingWithQuantity(), false, false, true);
}

void ShowPendingSpreadOrderBook(const QString& symbol, const QString& exchange) {
    OpenFiltered(QStringLiteral("frmEQOrdSpread"), false,
                 InstrumentCaption("Pending Spread Order Book", symbol, exchange),
                 Instrument("Exch", symbol, exchange, true), false, true, false);
}

void ShowUnfilteredTradeBook() {
    const bool split = SplitBook();
    forms::FormBase* book = M::Window(split ? QStringLiteral("frmEQTradeBook_Split")
                                            : QStringLiteral("frmEQTradeBook"));
    if (book == nullptr) {
        return;
    }
    book->setCaption(UserCaption("Local Trade Book"));
    SetFilterButtons(*book, false);
    for (grid::DataGrid* g : Grids(*book, split)) {
        g->clearFilter();
        g->setFilterActive(false);
    }
    modules::SetText(*book->widget(), QStringLiteral("cmdClearFilter"), QStringLiteral("Ý"));
    modules::SetText(*book->widget(), QStringLiteral("cmdShowFilter"),
                     QStringLiteral("Show &Filter"));
    M::ShowAndRaise(*book);
}

void ShowServerOrderBook() {
    ShowServerBook("frmInvestorOrdBook_Split", "frmInvestorOrdBook");
}

void ShowServerTradeBook() {
    ShowServerBook("frmInvestorTradeBook_Split", "frmInvestorTradeBook");
}

void BookOpeners::FocusLocalOrderGrid() {
    const bool split = SplitBook();
    forms::FormBase* book = forms::FormRegistry::FindByName(
        split ? QStringLiteral("frmEQOrdBook_Split") : QStringLiteral("frmEQOrdBook"));
    if (book == nullptr) {
        return;
    }
    for (const char* name : {"grdThis", "grdThis1"}) {
        if (name[7] == '1' && !split) {
            break;
        }
        if (grid::DataGrid* g = Grid(*book, name); g != nullptr && g->rowCount() > 0) {
            g->setFocus();
            return;
        }
    }
}

void BookOpeners::FollowSymbol(const QString& symbol, const QString& orderCaption, bool quick) {
    frmEQSpreadEntry::FollowSymbol(symbol, orderCaption, quick);
}
void BookOpeners::ShowActiveWatchBook(modules::LocalBook book) {
    books::ShowActiveWatchBook(book);
}
void BookOpeners::ShowLocalOrderBook() {
    books::ShowLocalOrderBook();
}
void BookOpeners::ShowUnfilteredTradeBook() {
    books::ShowUnfilteredTradeBook();
}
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

void RegisterBookOpeners() {
    M::Procedures::Register(QStringLiteral("mdlMainGenericCode.ShowServerOrderBook"),
                            [] { ShowServerOrderBook(); });
    M::Procedures::Register(QStringLiteral("mdlMainGenericCode.ShowServerTradeBook"),
                            [] { ShowServerTradeBook(); });
}

}  // namespace books
