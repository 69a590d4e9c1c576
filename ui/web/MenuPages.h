#pragma once
// The menu's back-office and instrument pages: the address of each page command, and the
// focused market watch's current row that the instrument pages read.

#include <QString>

#include "shell/modules/WebCalls.h"

namespace web {

// A page a workspace saved, opened as its command opens it.
void OpenSavedPage(modules::SavedPage page);

// The address a page command opens (the command's name without its module, "fnmniCashAlerts");
// empty for an unknown name or a page without address.
QString MenuPageAddress(const QString& command);

// The focused market watch's grid: its row count (0 without a watch) and a column of its current
// row, trimmed.
int FocusedWatchRowCount();
QString FocusedWatchField(const QString& column);

// The market movement address of a symbol on an exchange; a doubled "&" of the watch goes out
// as "%26".
QString MarketMovementAddress(const QString& symbol, const QString& exchange);

}  // namespace web
