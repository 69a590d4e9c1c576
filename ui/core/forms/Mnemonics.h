#pragma once
// Access keys (Alt+letter) of a window that lives inside the main window: its own buttons,
// labels and tabs take them before the main window's menu bar, while it holds the keyboard.
// Qt sees both as shortcuts of one window and lets neither act, or the menu; the desktop the
// windows were made for hands the key to the window in front first. An access key the window
// has no enabled control for is the menu bar's, and F10 or Alt alone open the first menu.

namespace forms::Mnemonics {

// Installs the application-wide filter once; every form does on construction.
void Install();

}  // namespace forms::Mnemonics
