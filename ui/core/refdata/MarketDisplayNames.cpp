/*
 * Keeps one shared set of market names and compares box texts with whatever the set holds at the
 * time of the call.
 */
#include "core/refdata/MarketDisplayNames.h"

namespace refdata {

DisplayNameSet& MarketDisplayNames() {
    static DisplayNameSet names;
    return names;
}

bool IsNseName(const QString& text) {
    const DisplayNameSet& n = MarketDisplayNames();
    // A name that has not been filled in is empty too, so without the first test an empty text
    // would count as NSE.
    return !text.isEmpty() && (text == n.NseEquity || text == n.NseFo || text == n.NseCurrency);
}

bool NamesMarket(const QString& shown, const QString& displayName) {
    if (displayName.isEmpty()) {
        return false;
    }
    return shown == displayName || (IsNseName(shown) && IsNseName(displayName));
}

QString ListedDisplayName(const QString& text) {
    const QString shown = text.trimmed();
    const DisplayNameSet& n = MarketDisplayNames();
    for (const QString* name : {&n.NseEquity, &n.NseFo, &n.NseCurrency, &n.BseEquity, &n.Mcx,
                                &n.Ncd, &n.Mcd, &n.RixFirst, &n.RixSecond}) {
        // Unfilled names are skipped, so a blank text falls through and comes back untrimmed.
        if (!name->isEmpty() && shown.compare(*name, Qt::CaseInsensitive) == 0) {
            return *name;
        }
    }
    return text;
}

}  // namespace refdata
