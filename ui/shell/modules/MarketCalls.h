#pragma once
// What other areas ask of the market windows.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

class MarketCalls {
public:
    virtual ~MarketCalls() = default;
    // Every instrument's trades asked for the market ticker, in its current form.
    virtual void RequestMarketTicks() = 0;
};

template <>
class NotLoaded<MarketCalls> : public MarketCalls {
public:
    void RequestMarketTicks() override {
        NotAvailable(QStringLiteral("market.RequestMarketTicks"));
    }
};

inline MarketCalls& Market() {
    return AreaCalls<MarketCalls>::Get();
}

}  // namespace modules
