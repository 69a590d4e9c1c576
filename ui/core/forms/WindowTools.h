#pragma once
// Window routines the windows once reached through the Windows API: the window search by text and
// class pattern, always-on-top, the wait cursor, moving a window by its body, keeping a window
// inside its parent, and menus whose shortcuts stop firing while the menu is disabled.

#include <QObject>
#include <QPointer>
#include <QStringView>

#include <initializer_list>
#include <span>
#include <vector>

class QMenu;
class QWidget;

namespace forms {

// Every window and child widget, children before their parents, whose title matches the text
// pattern and whose class name matches the class pattern (Like patterns, case-sensitive).
std::vector<QWidget*> FindWindowLike(QStringView textPattern, QStringView classPattern);

// Keeps the window above the others (or releases it) and shows it.
void SetTopMost(QWidget* window, bool topMost);

// The width a window manager's frame needs to show this title whole beside its buttons, no
// wider than nine tenths of the screen.
int TitleWidth(const QString& title);

// A fixed-size window with a title and a close box only: no minimise or maximise button (a
// window of its own also gets the X window type that openbox draws no such button on), and a
// minimise or maximise done by the window manager anyway is undone at once.
void NoMinMaxButtons(QWidget* window);

// While it lives, a minimise of the window (and a maximise, where `undone` names it too) done by
// the window manager is undone at once: the window shows normal, raised and with the keyboard,
// never left iconic out of reach. `owner`, when given, owns the watch.
class ComeBackNormal : public QObject {
public:
    ComeBackNormal(QWidget* window, Qt::WindowStates undone, QObject* owner = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    Qt::WindowStates undone_;
};

// The hourglass while the guard lives (Screen.MousePointer 11 ... 0).
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Dragging `handle` with the left button moves `window` (the system move where the platform
// has one).
void EnableDragMove(QWidget* handle, QWidget* window);

// Moves of the window are clamped to its parent's area.
void KeepInsideParent(QWidget* window);

// Disables or enables a menu with every action and sub-menu below it; enabling restores the
// states the actions had before they were disabled this way.
void SetMenuTreeEnabled(QMenu* menu, bool enabled);
// Drops what SetMenuTreeEnabled noted under root, for a new state set item by item.
void ForgetMenuTreeState(QWidget& root);

class FormBase;

// The window has just stopped being the active one: true when the dealer went to another window
// himself (another window of the workspace or a window of its own), false when a drop-down, a
// question or another modal dialog, a window that shows without taking the keyboard or one of
// the named companion windows (which the window opens for its own work) took it.
bool LeftByTheDealer(const FormBase& window, std::initializer_list<const char*> companions);

// The keyboard has gone to a menu bar or an open menu (a menu's key pressed in a box, a context
// menu): no leaving of the control that had it, which gets it back when the menu closes.
bool KeyboardInAMenu();

// Enter's focus chains: the first enabled control of the list takes the focus; false, and the
// focus stays, when none is enabled.
bool FocusFirstEnabled(std::initializer_list<QWidget*> candidates);
bool FocusFirstEnabled(std::span<QWidget* const> candidates);

}  // namespace forms
