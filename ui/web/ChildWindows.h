#pragma once
// The menu commands that prepare and show a statement, transfer, net-worth, margin or position
// window. Each window declares its commands at its registration (`.child`), which makes each a
// procedure of the main window's module under the same name, unless the window's own library
// registered one first; how a command prepares its window is kept here.

#include <QString>

namespace web {

// Runs the command ("mdlMainGenericCode.fnmniCashTransfer"); false when no window declared it.
// A window nobody registered is skipped with one log line naming it.
bool OpenChildWindow(const QString& command);

// The top of the workspace below the strips without a frame along its top edge (the tickers),
// in twips: a window placed at the workspace's top left corner covers none of them.
int TopBelowStrips();

}  // namespace web

namespace mdlMainGenericCode {

// The instrument window for a saved workspace: the symbol ("&&" as "&") and board, refreshed.
void LoadInstmntStat(const QString& symbol, const QString& board);

}  // namespace mdlMainGenericCode
