#pragma once
// What other areas tell the local order books, whose pending state the books keep themselves.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class LocalBookCalls {
public:
    virtual ~LocalBookCalls() = default;
    // The split and the spread order book bring their first grid up to date when they next
    // become active (a launcher changed their filter).
    virtual void RefreshOnActivate() = 0;
};

template <>
class NotLoaded<LocalBookCalls> : public LocalBookCalls {
public:
    void RefreshOnActivate() override {
        NotAvailable(QStringLiteral("frmEQOrdBook_Split.RefreshOnActivate"));
    }
};

inline LocalBookCalls& LocalBooks() {
    return AreaCalls<LocalBookCalls>::Get();
}

}  // namespace modules
