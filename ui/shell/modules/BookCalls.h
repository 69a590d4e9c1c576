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
};

inline BookCalls& Books() {
    return AreaCalls<BookCalls>::Get();
}

}  // namespace modules
