#pragma once
// Which items of the main window's menus a user can pick as the menus stand: the explorer's
// menu steps choose among them.

#include <string>
#include <vector>

class QMenu;
class QMenuBar;

namespace explorer {

// The named items of the menu bar's menus, however deep, that are shown and enabled in menus
// that are shown and enabled themselves; a submenu and a separator are no items.
std::vector<std::string> PickableItems(const QMenuBar& bar);
// The same of one menu, which may be a pop-up that no bar shows.
std::vector<std::string> PickableItems(const QMenu& menu);

}  // namespace explorer
