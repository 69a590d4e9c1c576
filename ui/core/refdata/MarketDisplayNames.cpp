#include "core/refdata/MarketDisplayNames.h"

namespace refdata {

DisplayNameSet& MarketDisplayNames() {
    static DisplayNameSet names;
    return names;
}

bool IsNseName(const QString& text) {
    const DisplayNameSet& n = MarketDisplayNames();
    return !text.isEmpty() && (text == n.NseEquity || text == n.NseFo || text == n.NseCurrency);
}

bool NamesMarket(const QString& shown, const QString& displayName) {
    if (displayName.isEmpty()) {
        return false;
    }
    return shown == displayName || (IsNseName(shown) && IsNseName(displayName));
}

}  // namespace refdata
