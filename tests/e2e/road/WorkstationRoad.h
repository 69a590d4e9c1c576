#pragma once
// The workstation as a dealer starts it, for end-to-end tests that drive it by its keys, menus
// and buttons: a demo installation in a temporary root, pelksim in the process on loopback with
// the demo's day, and the main program started as its main() starts it (the start-up loads every
// component library by name). The log-on goes through the log-on window's own fields.

#include <QAbstractItemView>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "pelk/testsupport/temp_root.h"

class frmLogOn;
class frmMainRix;
class QAction;
class QWidget;

namespace pelk::sim {
class Simulator;
}

namespace uitest {

class WorkstationRoad {
public:
    WorkstationRoad();
    ~WorkstationRoad();
    WorkstationRoad(const WorkstationRoad&) = delete;
    WorkstationRoad& operator=(const WorkstationRoad&) = delete;

    // What main() installs, then the main window shown (on a desktop, maximised as main() opens
    // it): the start-up runs to the log-on window.
    void Start();
    // What the log-on's hands do with the investor's password box when the log-on itself asks
    // it modally (over a maximised main window): give the password, as he would, or leave the
    // box to the test's own scripted prompt.
    enum class PasswordBox { Give, Leave };
    // Types the user and password into the log-on window and clicks its button; true once the
    // log-on completed and the window closed, else false with what the window says.
    bool LogOn(const QString& user, const QString& password, std::string* why,
               PasswordBox box = PasswordBox::Give);
    bool LogOn(std::string* why) {
        return LogOn(QStringLiteral("DEALER01"), QString::fromStdString(password_), why);
    }
    // The last log-on asked the password box modally and its hands gave the password.
    bool passwordGivenAtLogOn() const { return passwordGiven_; }

    frmMainRix& Main();
    frmLogOn* LogonWindow();
    pelk::sim::Simulator& sim() { return *sim_; }
    // pelksim stopped and started again on the same root and ports, as a restart the same day:
    // the new server reads the day the old one kept. Whatever held a part of the old server
    // (its order engine, its feed) takes the new one's.
    void RestartServer();
    const std::string& password() const { return password_; }
    const std::filesystem::path& root() const { return root_.path(); }
    std::filesystem::path Config() const { return root() / "Corvane" / "Pelk" / "CFG"; }
    // The program's end (the quit's last step) was reached this many times.
    int ended() const { return ended_; }
    std::string SimLog();

private:
    const pelk::testing::TempRoot root_;
    std::unique_ptr<pelk::sim::Simulator> sim_;
    std::string password_;
    int ended_ = 0;
    bool started_ = false;
    bool passwordGiven_ = false;
    std::mutex logMutex_;
    std::string log_;
};

// What every step of the dealer's day leaves, checked after each action of the hands below while
// a road runs: a modal window, if any, is shown, in front and has the keyboard; the active
// window is not covered by another workspace window; no look-ahead list is open away from the
// box that has the keyboard; the journal names no lost call. On a desktop with a window manager
// also: the main window keeps its native window and its maximised state, the workspace shows no
// scroll bar, and no docked strip is moved or covered by a workspace window. Empty when all hold.
QStringList StepFaults();

// The dealer's hands: keys to the widget that has the focus, typing, mouse clicks, menu items.
// After each, the checks of StepFaults run; a fault fails the test, named with the step.
namespace hands {

// The shown widget with the keyboard focus, else the active window; null when there is neither.
QWidget* Focused();
// A key (with modifiers) to the focused widget, as the keyboard sends it (shortcuts included).
void Key(int key, int modifiers = 0);
void KeyTo(QWidget* widget, int key, int modifiers = 0);
// Clicks into the field, selects what it holds and types the text over it.
void TypeInto(QWidget* field, const QString& text);
// A left click in the middle of the widget (a button, a field).
void Click(QWidget* widget);
void DoubleClick(QWidget* widget);
// A left click in the middle of a list's or grid's cell, scrolled into sight first. False when
// the cell does not exist or does not come into sight.
bool ClickItem(QAbstractItemView* view, const QModelIndex& index);
// A menu item or toolbar button as the mouse picks it: only when it is enabled and visible in
// its menu. False when it cannot be picked.
bool Pick(QAction* action);

}  // namespace hands

}  // namespace uitest
