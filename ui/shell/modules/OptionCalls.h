#pragma once
// What other areas ask of the option chain window.

#include <QString>

#include "shell/modules/AreaCalls.h"

namespace modules {

// The option chain's order entry from its focused row ("BUY"/"SELL"), by name.
inline constexpr char kOptionChainOrderEntryProcedure[] = "frmOptionChain.OptionChain_OrderEntry";

class OptionCalls {
public:
    virtual ~OptionCalls() = default;
    // The chain of the watch row's instrument (its unique symbol), shown and asked afresh.
    virtual void OpenFromWatch(const QString& inSymbol) = 0;
    // The server's "UIENABLE": the open chain's Refresh usable again.
    virtual void EnableRefresh() = 0;
    // Whether the chain is loaded and shown.
    virtual bool ChainShown() = 0;
    // The shown chain to the front.
    virtual void RaiseChain() = 0;
};

template <>
class NotLoaded<OptionCalls> : public OptionCalls {
public:
    void OpenFromWatch(const QString&) override {
        NotAvailable(QStringLiteral("frmOptionChain.OpenFromWatch"));
    }
    void EnableRefresh() override { NotAvailable(QStringLiteral("frmOptionChain.EnableRefresh")); }
    // Without the options no chain is shown.
    bool ChainShown() override { return false; }
    void RaiseChain() override { NotAvailable(QStringLiteral("frmOptionChain")); }
};

inline OptionCalls& Options() {
    return AreaCalls<OptionCalls>::Get();
}

}  // namespace modules
