#pragma once
// The main window's menu tree as data: the menu bar's nine menus, the six hidden top-level
// menus that other windows pop up, and the tool bar's buttons.

#include <QString>

#include <vector>

namespace mainwindow {

struct MenuItem {
    int depth;             // 0 a top-level menu, 1 its item, 2 an item of a sub-menu ...
    const char* name;      // the control name (a separator's too)
    const char* caption;   // "-" for a separator
    const char* shortcut;  // as QKeySequence reads it, or empty
    int index = -1;        // the item's index in a control array (mniWatch, zzz)
};

// Top-level menus in order; the hidden ones last.
const std::vector<MenuItem>& MenuTree();
// The top-level menus that serve as pop-up menus of other windows.
bool IsPopupMenu(const QString& name);

struct ToolButton {
    int position;      // 1 to 23, odd
    const char* tip;   // empty: no tool-tip
    const char* icon;  // the picture's name
};
const std::vector<ToolButton>& ToolButtons();

// The market-watch column items zzz 2 to 43.
const std::vector<QString>& ColumnItems();

}  // namespace mainwindow
