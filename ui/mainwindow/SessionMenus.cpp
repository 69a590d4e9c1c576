/*
 * The first change to an entry's visibility or caption stores the value it replaces, in a map
 * shared by the functions here and keyed by entry name, and the restore writes those values back.
 * Names are looked up afresh on each call, so no action pointer is held.
 */
#include "mainwindow/SessionMenus.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <map>
#include <optional>

#include "mainwindow/frmMainRix.h"

namespace mdlMainGenericCode {

namespace {

struct Kept {
    // Empty until a session first sets it; the restore leaves an empty half alone.
    std::optional<bool> visible;
    std::optional<QString> caption;
};

// Kept for the main window they were read from: another main window starts afresh.
std::map<QString, Kept>& KeptEntries() {
    static std::map<QString, Kept> kept;
    // Turns null when that window is destroyed, so a new one at the same address still counts as
    // different.
    static QPointer<frmMainRix> of;
    if (frmMainRix* main = frmMainRix::Existing(); main != of) {
        kept.clear();
        of = main;
    }
    return kept;
}

}  // namespace

QAction* MenuEntry(const QString& name) {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return nullptr;
    }
    if (QAction* action = main->Action(name)) {
        return action;
    }
    QMenu* menu = main->Menu(name);
    return menu != nullptr ? menu->menuAction() : nullptr;
}

void ShowForSession(const QString& name, bool visible) {
    QAction* entry = MenuEntry(name);
    if (entry == nullptr) {
        return;
    }
    Kept& kept = KeptEntries()[name];
    // Only the first call reads the entry: shown, then hidden twice, it still keeps true.
    if (!kept.visible) {
        kept.visible = entry->isVisible();
    }
    entry->setVisible(visible);
}

void CaptionForSession(const QString& name, const QString& caption) {
    QAction* entry = MenuEntry(name);
    if (entry == nullptr) {
        return;
    }
    Kept& kept = KeptEntries()[name];
    if (!kept.caption) {
        kept.caption = entry->text();
    }
    entry->setText(caption);
}

void RestoreSessionMenus() {
    // The records stay after the restore, so later sessions don't read the state again.
    for (const auto& [name, kept] : KeptEntries()) {
        QAction* entry = MenuEntry(name);
        if (entry == nullptr) {
            continue;
        }
        if (kept.visible) {
            entry->setVisible(*kept.visible);
        }
        if (kept.caption) {
            entry->setText(*kept.caption);
        }
    }
}

}  // namespace mdlMainGenericCode
