#pragma once
// The menu entries a session shows, hides or renames for its kind of user and its segments.
// Each such entry keeps the state it had before the first session decided it, so that every
// session starts from the menus of a fresh program, whoever was logged on before. GUI thread.

#include <QString>

class QAction;

namespace mdlMainGenericCode {

// A menu entry of the main window by name: an item, or a sub-menu's own entry; null when the
// main window or the name is not there.
QAction* MenuEntry(const QString& name);
// Shows or hides the entry for this session.
void ShowForSession(const QString& name, bool visible);
inline void ShowForSession(const char* name, bool visible) {
    ShowForSession(QString::fromLatin1(name), visible);
}
// Gives the entry another caption for this session.
void CaptionForSession(const QString& name, const QString& caption);
// Every entry a session has shown, hidden or renamed gets its state from before the first
// session back.
void RestoreSessionMenus();

}  // namespace mdlMainGenericCode
