#pragma once
// The books' openers: the local order, trade and spread order books opened filtered on open
// orders or on one instrument (plain or split view as the Split Book setting chooses), and the
// server books. Other areas reach the local ones through modules::Books(); the main window's
// commands table reaches the server books by the names RegisterBookOpeners gives them.

#include <QString>

#include <vector>

#include "shell/modules/BookCalls.h"

namespace books {

void ShowLocalOrderBook();
void ShowPendingOrderBook(const QString& symbol, const QString& exchange);
void ShowUnfilteredTradeBook();
void ShowLocalTradeBook(const QString& symbol, const QString& exchange);
void ShowLocalSpreadOrderBook();
void ShowPendingSpreadOrderBook(const QString& symbol, const QString& exchange);
void ShowServerOrderBook();
void ShowServerTradeBook();

// What other areas ask of the books, and the spread leg panel beside the tickets.
class BookOpeners final : public modules::BookCalls {
public:
    void FollowSymbol(const QString& symbol, const QString& orderCaption, bool quick) override;
    void ShowLocalOrderBook() override;
    void ShowUnfilteredTradeBook() override;
    // The menu's "Local Spread Order Book": the pending spread orders of the local book.
    void ShowUnfilteredSpreadOrderBook() override;
    void ShowPendingOrderBook(const QString& symbol, const QString& exchange) override;
    void ShowPendingSpreadOrderBook(const QString& symbol, const QString& exchange) override;
    void ShowLocalTradeBook(const QString& symbol, const QString& exchange) override;
    void ShowActiveWatchBook(modules::LocalBook book) override;
    std::vector<grid::DataGrid*> DownloadGrids(modules::DownloadedBook book) override;
    void FocusLocalOrderGrid() override;
};

// The books of the active market watch's selected scrip (BookCommands.cpp).
void ShowActiveWatchBook(modules::LocalBook book);

// The server books under the names the commands table holds.
void RegisterBookOpeners();

}  // namespace books
