#pragma once
// What other areas ask of the market watch.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class WatchCalls {
public:
    virtual ~WatchCalls() = default;
    // The focused watch hands its row to the odd-lot ticket on that side ("BUY"/"SELL").
    virtual void MW_EQOddLotOrderEntry(const QString& side) = 0;
};

template <>
class NotLoaded<WatchCalls> : public WatchCalls {
public:
    void MW_EQOddLotOrderEntry(const QString&) override {
        NotAvailable(QStringLiteral("frmMW.MW_EQOddLotOrderEntry"));
    }
};

inline WatchCalls& Watch() {
    return AreaCalls<WatchCalls>::Get();
}

}  // namespace modules
