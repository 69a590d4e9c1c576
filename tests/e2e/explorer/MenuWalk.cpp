/*
 * Lists the object names of the menu actions a user could pick, by a depth-first walk that both
 * overloads start and that fills one shared list, so names come out in menu order.
 */
#include "MenuWalk.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace explorer {

namespace {

bool Open(const QAction& action) {
    return action.isVisible() && action.isEnabled() && !action.isSeparator();
}

void Walk(const QList<QAction*>& actions, std::vector<std::string>& items) {
    for (const QAction* a : actions) {
        if (!Open(*a)) {
            continue;
        }
        if (const QMenu* sub = a->menu()) {
            // A submenu has an enabled state beside its action's, so both are asked.
            if (sub->isEnabled()) {
                Walk(sub->actions(), items);
            }
        } else if (!a->objectName().isEmpty()) {
            items.push_back(a->objectName().toStdString());
        }
    }
}

}  // namespace

std::vector<std::string> PickableItems(const QMenuBar& bar) {
    std::vector<std::string> items;
    Walk(bar.actions(), items);
    return items;
}

std::vector<std::string> PickableItems(const QMenu& menu) {
    std::vector<std::string> items;
    // Visibility is not asked here: a pop-up may not be open yet.
    if (menu.isEnabled()) {
        Walk(menu.actions(), items);
    }
    return items;
}

}  // namespace explorer
