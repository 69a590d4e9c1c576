/*
 * Keeps one process-wide list per family. Joining prunes dead entries and appends; listing only
 * filters, so a destroyed window's entry may linger until the next join.
 */
#include "shell/notification/FamilyWindows.h"

#include <QPointer>
#include <QWidget>

#include <array>

#include "core/forms/FormBase.h"

namespace notification {
namespace {

// The form and its widget, whose pointer clears when the window is destroyed.
struct Member {
    forms::FormBase* form;
    QPointer<QWidget> alive;
};

// Every family but Positions lands in slot 1, so a third would share the Margins list.
std::vector<Member>& Members(Family family) {
    static std::array<std::vector<Member>, 2> members;
    return members[family == Family::Positions ? 0 : 1];
}

}  // namespace

void JoinFamily(Family family, forms::FormBase& window) {
    auto& members = Members(family);
    std::erase_if(members, [](const Member& m) { return m.alive.isNull(); });
    // The widget must exist by now: a null one counts as destroyed.
    members.push_back({&window, window.widget()});
}

std::vector<forms::FormBase*> FamilyMembers(Family family) {
    std::vector<forms::FormBase*> loaded;
    for (const Member& member : Members(family)) {
        // Test alive first, since form may dangle once the widget is gone.
        if (!member.alive.isNull() && member.form->isLoaded() && !member.form->isUnloaded()) {
            loaded.push_back(member.form);
        }
    }
    return loaded;
}

}  // namespace notification
