#pragma once
// What other areas ask of the books area's windows.

#include <QString>

#include <vector>

#include "shell/modules/AreaCalls.h"

namespace grid {
class DataGrid;
}

namespace modules {

// The server books opened by the main window's menu, by name.
inline constexpr char kServerOrderBookProcedure[] = "mdlMainGenericCode.ShowServerOrderBook";
inline constexpr char kServerTradeBookProcedure[] = "mdlMainGenericCode.ShowServerTradeBook";
// The plain trade book's other name.
inline constexpr char kLocalTradeBookProcedure[] = "mdlMainGenericCode.OpenLocalTradeBook";

// The three local books of the main window's book commands.
enum class LocalBook { Orders, Spreads, Trades };
// The dealer books a download from the server fills.
enum class DownloadedBook { Orders, Trades };

class BookCalls {
public:
    virtual ~BookCalls() = default;
    // The spread leg panel beside a ticket follows the ticket's symbol: a spread contract shows
    // its legs, anything else hides it. `quick` is the quick ticket.
    virtual void FollowSymbol(const QString& symbol, const QString& orderCaption, bool quick) = 0;
    // The local books: the plain order book, the unfiltered trade book, the local spread order
    // book, and the pending order, pending spread order and trade books of one scrip.
    virtual void ShowLocalOrderBook() = 0;
    virtual void ShowUnfilteredTradeBook() = 0;
    virtual void ShowUnfilteredSpreadOrderBook() = 0;
    virtual void ShowPendingOrderBook(const QString& symbol, const QString& exchange) = 0;
    virtual void ShowPendingSpreadOrderBook(const QString& symbol, const QString& exchange) = 0;
    virtual void ShowLocalTradeBook(const QString& symbol, const QString& exchange) = 0;
    // The book command with a market watch active: the book of the watch's selected scrip.
    virtual void ShowActiveWatchBook(LocalBook book) = 0;
    // The grids a download fills, both books loaded (created hidden when not open): the single
    // book's grid, then the three of its split twin.
    virtual std::vector<grid::DataGrid*> DownloadGrids(DownloadedBook book) = 0;
    // The local order book, when loaded, focuses its first grid with rows (the split view's
    // second when the first has none).
    virtual void FocusLocalOrderGrid() = 0;
};

template <>
class NotLoaded<BookCalls> : public BookCalls {
public:
    void FollowSymbol(const QString&, const QString&, bool) override {
        NotAvailable(QStringLiteral("frmEQSpreadEntry.FollowSymbol"));
    }
    void ShowLocalOrderBook() override {
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowLocalOrderBook"));
    }
    void ShowUnfilteredTradeBook() override {
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowUnfilteredTradeBook"));
    }
    void ShowUnfilteredSpreadOrderBook() override {
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowUnfilteredSpreadOrderBook"));
    }
    void ShowPendingOrderBook(const QString&, const QString&) override {
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowPendingOrderBook"));
    }
    void ShowPendingSpreadOrderBook(const QString&, const QString&) override {
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowPendingSpreadOrderBook"));
    }
    void ShowLocalTradeBook(const QString&, const QString&) override {
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowLocalTradeBook"));
    }
    void ShowActiveWatchBook(LocalBook) override {
        NotAvailable(QStringLiteral("frmMW.mniOrderBook_Click"));
    }
    std::vector<grid::DataGrid*> DownloadGrids(DownloadedBook book) override {
        NotAvailable(book == DownloadedBook::Orders ? QStringLiteral("frmEQOrdBook")
                                                    : QStringLiteral("frmEQTradeBook"));
        return {};
    }
    void FocusLocalOrderGrid() override { NotAvailable(QStringLiteral("frmEQOrdBook")); }
};

inline BookCalls& Books() {
    return AreaCalls<BookCalls>::Get();
}

}  // namespace modules
