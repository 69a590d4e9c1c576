#pragma once
// What the quick order entry's parts share: the placeholders its empty boxes show, its order
// button's captions, its error location, the tickets' shared state and defaults, its log line
// and the mark that it sent the order.

#include <QString>

#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "shell/modules/OrderEntry.h"

namespace entry::quick {

inline const QString kSymbolHolder = QStringLiteral("SYMBOL");
inline const QString kInvestorHolder = QStringLiteral("INVESTOR ID");
inline const QString kBuyCaption = QStringLiteral("Buy &Order");
inline const QString kSellCaption = QStringLiteral("Sell &Order");

inline QString Label(const char* procedure) {
    return QStringLiteral("frmQOrderEntry.") + QLatin1String(procedure);
}

inline mdlMain::EntrySharedState& Shared() {
    return mdlMain::EntryShared();
}

inline mdlMain::OrderEntryDefaultsRecord& Defaults() {
    return mdlMain::OrderEntryDefaults();
}

inline void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// The order about to go out is the quick entry's.
inline void MarkSender() {
    Shared().LastEntryWindow = QStringLiteral("QuickOrdEntry");
    session::Flags().OrderEntryMode = QStringLiteral("QuickOrdEntry");
}

}  // namespace entry::quick
