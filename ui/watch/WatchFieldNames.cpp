/*
 * Keeps one program-wide list of field names and fills it for the session's edition. The list is
 * empty until FillWatchFieldNames runs, so that call must come before the first reading, and again
 * after a change of edition.
 */
#include "watch/WatchFieldNames.h"

#include "core/session/Edition.h"
#include "core/session/SessionState.h"

using session::Edition;

namespace mdlMainGenericCode {

// The returned reference stays valid for the whole run and shows the new names after a refill.
const QStringList& WatchFieldNames() {
    static QStringList names;
    return names;
}

void FillWatchFieldNames() {
    // The cast is allowed because the list itself is not const; only the reference handed to
    // readers is.
    auto& names = const_cast<QStringList&>(WatchFieldNames());
    const bool four = session::IsEdition(Edition::Ulvan);
    // Assigning replaces the old names, so repeated calls do not pile them up: 3 names, or 33 in
    // the Ulvan edition.
    names = {"Symbol", "Exchange", four ? "ScripGroup" : "Series"};
    if (four) {
        names << QStringList{"BuyPrice",
                             "BuyQty",
                             "SellPrice",
                             "SellQty",
                             "LTP",
                             "LTQ",
                             "NetChange*",
                             "Volume",
                             "LastUpdatedTime",
                             "Open",
                             "High",
                             "Low",
                             "PCP",
                             "%Change",
                             "WAP",
                             "TotalBuyQty",
                             "TotalSellQty",
                             "NoOfTrades",
                             "TradedValue",
                             "TotalTradeValue",
                             "LastTradedTime",
                             "Unique Symbol",
                             "Expiry Date",
                             "Close",
                             "Sector",
                             "Board",
                             "Symbol Status",
                             "MarketPE",
                             "BuyVWAP",
                             "SellVWAP"};
    }
}

}  // namespace mdlMainGenericCode
