#pragma once
// What other areas ask of the books area's windows.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class BookCalls {
public:
    virtual ~BookCalls() = default;
    // The spread chooser beside a ticket follows the ticket's symbol: a spread contract shows
    // its legs, anything else hides it. `quick` is the quick ticket.
    virtual void FollowSymbol(const QString& symbol, const QString& orderCaption, bool quick) {
        (void)symbol, (void)orderCaption, (void)quick;
        NotAvailable(QStringLiteral("frmEQSpreadEntry.FollowSymbol"));
    }
    // The local books: the plain order book, the unfiltered trade and spread order books, and
    // the pending order, pending spread order and trade books of one scrip.
    virtual void ShowLocalOrderBook() {
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowLocalOrderBook"));
    }
    virtual void ShowUnfilteredTradeBook() {
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowUnfilteredTradeBook"));
    }
    virtual void ShowUnfilteredSpreadOrderBook() {
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowUnfilteredSpreadOrderBook"));
    }
    virtual void ShowPendingOrderBook(const QString& symbol, const QString& exchange) {
        (void)symbol, (void)exchange;
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowPendingOrderBook"));
    }
    virtual void ShowPendingSpreadOrderBook(const QString& symbol, const QString& exchange) {
        (void)symbol, (void)exchange;
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowPendingSpreadOrderBook"));
    }
    virtual void ShowLocalTradeBook(const QString& symbol, const QString& exchange) {
        (void)symbol, (void)exchange;
        NotAvailable(QStringLiteral("mdlMainGenericCode.ShowLocalTradeBook"));
    }
};

inline BookCalls& Books() {
    return AreaCalls<BookCalls>::Get();
}

}  // namespace modules
