#pragma once
// The Window menu's list of open windows: after the menu's own items, one numbered item per
// visible window, the active one ticked; picking one brings that window to the front.

class QMdiArea;
class QMenu;

namespace mainwindow {

// Rebuilds the list at the end of the menu (run as the menu opens).
void FillWindowList(QMenu& menu, QMdiArea& area);

}  // namespace mainwindow
