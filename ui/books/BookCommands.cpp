// The main window's commands that show the dealer books: the plain order book with its pending
// filter, the order book of one scrip, the unfiltered and the one-scrip trade book, each on the
// single or the three-grid window as the Split Book setting chooses; the market watch's book
// commands for its selected row; and the books' start after log-on and reset at log-off.

#include <QPushButton>
#include <QVariant>

#include "books/BookOpeners.h"
#include "books/BookViews.h"
#include "books/frmEQOrdBook.h"
#include "books/frmEQTradeBook.h"
#include "books/frmTotal.h"
#include "core/forms/FormRegistry.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/LogoffHooks.h"
#include "watch/frmMW.h"

namespace {

namespace P = mdlMainGenericCode::Procedures;

bool SplitBook() {
    return mdlMain::OrderEntryDefaults().SplitBook == 1;
}

void SetButton(QPushButton& button, const QString& text, bool enabled) {
    button.setText(text);
    button.setEnabled(enabled);
}

void Condition(grid::DataGrid& g, const char* field, const QVariant& value, const QString& shown,
               bool orWithPrevious = false) {
    const int column = g.columnByField(QString::fromLatin1(field));
    if (column < 0) {
        return;
    }
    g.addFilterCondition({column, grid::FilterOp::Equal, value, shown, orWithPrevious});
}

// Shows the book and, when it was already the active window, hides and shows it again.
void ShowBook(forms::FormBase& book) {
    book.Show();
    if (forms::FormRegistry::ActiveForm() == &book) {
        book.Hide();
        book.Show();
    }
    book.raiseStep();
}

// The order books' filter: the plain book shows open orders, a scrip's book its open orders.
void OrderBook(const QString& symbol, const QString& exchange) {
    const bool split = SplitBook();
    const books::LocalBookWindow book = books::LoadedOrderBook();
    const bool plain = symbol.isNull();
    book.form.setCaption(
        plain ? QStringLiteral("Local Order Book ( %1 )").arg(mdlMain::Get_UserName())
              : QStringLiteral("Pending Order Book for ( %1 - %2 )").arg(exchange, symbol));
    SetButton(book.view.ClearFilterButton(), QStringLiteral("\u00DE"), true);
    SetButton(book.view.ShowFilterButton(), QStringLiteral("Hide &Filter"), true);
    if (auto* single = dynamic_cast<frmEQOrdBook*>(&book.form)) {
        single->OrderBookRefreshPending = true;
    }
    books::StartAfresh(book.view);
    const std::vector<grid::DataGrid*> grids = book.view.FilteredGrids();
    for (grid::DataGrid* g : grids) {
        g->clearFilter();
        if (!plain) {
            Condition(*g, "Exch.", exchange, exchange);
            Condition(*g, "Symbol", symbol, symbol);
            Condition(*g, "PStatus", QStringLiteral("P"),
                      QStringLiteral("REQUESTED OR PENDING OR PARTIALLY EXECUTED"));
        } else if (split) {
            Condition(*g, "Status", QStringLiteral("PENDING"), QStringLiteral("PENDING"));
            Condition(*g, "Status", QStringLiteral("PARTIALLY EXECUTED"),
                      QStringLiteral("PARTIALLY EXECUTED"), true);
        } else {
            Condition(*g, "Status", QStringLiteral("PENDING"), QStringLiteral("PENDING"));
            const int pending = g->columnByField(QStringLiteral("Pend.Qty"));
            if (pending >= 0) {
                g->addFilterCondition(
                    {pending, grid::FilterOp::Greater, 0, QStringLiteral("0"), false});
            }
        }
    }
    book.view.Initform();
    for (grid::DataGrid* g : grids) {
        g->setFilterActive(true);
    }
    ShowBook(book.form);
    book.view.JudgePrint();
    books::FocusFirstRows(book.view);
}

// The trade books: the whole book, or one scrip's trades.
void TradeBook(const QString& symbol, const QString& exchange) {
    const books::LocalBookWindow book = books::LoadedTradeBook();
    const bool plain = symbol.isNull();
    const QString user = mdlMain::Get_UserName();
    book.form.setCaption(
        plain ? QStringLiteral("Local Trade Book ( %1 )").arg(user)
              : QStringLiteral("Local Trade Book for ( %1 - %2 )").arg(exchange, symbol));
    SetButton(book.view.ClearFilterButton(),
              plain ? QStringLiteral("\u00DD") : QStringLiteral("\u00DE"), !plain);
    SetButton(book.view.ShowFilterButton(),
              plain ? QStringLiteral("Show &Filter") : QStringLiteral("Hide &Filter"), true);
    for (grid::DataGrid* g : book.view.FilteredGrids()) {
        g->clearFilter();
        if (!plain) {
            Condition(*g, "Exch.", exchange, exchange);
            Condition(*g, "Symbol", symbol, symbol);
        }
        g->setFilterActive(!plain);
    }
    ShowBook(book.form);
    book.view.JudgePrint();
}

// The selected row of the active market watch: its symbol and exchange.
std::optional<std::pair<QString, QString>> WatchRow() {
    auto* watch = dynamic_cast<frmMW*>(forms::FormRegistry::ActiveForm());
    if (watch == nullptr) {
        return std::nullopt;
    }
    controls::IQuoteGrid& g = watch->grdMW();
    const QString symbol = g.GetFieldbyName(QStringLiteral("InSymbol")).trimmed();
    if (symbol.isEmpty()) {
        return std::nullopt;
    }
    return std::make_pair(symbol, g.GetFieldbyName(QStringLiteral("Exchange")).trimmed());
}

}  // namespace

namespace books {

void ShowActiveWatchBook(modules::LocalBook book) {
    const auto row = WatchRow();
    const QString symbol = row ? row->first : QString();
    const QString exchange = row ? row->second : QString();
    switch (book) {
        case modules::LocalBook::Orders:
            OrderBook(symbol, exchange);
            break;
        case modules::LocalBook::Trades:
            TradeBook(symbol, exchange);
            break;
        case modules::LocalBook::Spreads:
            if (auto* watch = dynamic_cast<frmMW*>(forms::FormRegistry::ActiveForm())) {
                watch->mniSpdOrderBook_Click();
            }
            break;
    }
}

}  // namespace books

namespace pelkui_books {

void RegisterBookCommands() {
    // The plain trade book's other name, then the openers and the calls other areas make.
    P::Register(QString::fromLatin1(modules::kLocalTradeBookProcedure),
                [] { TradeBook(QString(), QString()); });
    books::RegisterBookOpeners();
    modules::InstallAreaCalls<modules::BookCalls, books::BookOpeners>();
}

}  // namespace pelkui_books
