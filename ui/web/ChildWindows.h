#pragma once
// The menu commands that prepare and show a statement, transfer, net-worth, margin or position
// window. Each is also a procedure of the main window's module under the same name, unless the
// window's own library registered one first.

#include <QString>

namespace web {

// Runs the command ("mdlMainGenericCode.fnmniCashTransfer"); false when it is none of these.
// A window nobody registered is skipped with one log line naming it.
bool OpenChildWindow(const QString& command);

}  // namespace web
