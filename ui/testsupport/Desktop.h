#pragma once
// A desktop of the test's own: an X server (Xvfb) on a free display with a window manager
// (openbox), and Qt's X11 platform for the test's QApplication. Started before the QApplication
// is made: by a test that needs it (the stacking cases), or for a whole run when the environment
// asks for one (PELK_TEST_DESKTOP=openbox, PELK_TEST_SCREEN=<width>x<height>), as the day suites'
// runs on a desktop do. Both end with the test process.

#include <QSize>
#include <QWidget>

#include <string>
#include <vector>

namespace uitest {

class Desktop {
public:
    // The one desktop of the process.
    static Desktop& Get();
    // Starts the server on a screen of that size and the window manager, and points the
    // QApplication to be made at it. False, with why(), when there is none.
    bool Start(QSize screen);
    // Started for the run when the environment asks for a desktop; nothing otherwise.
    void StartWhenAsked();

    // An X server runs, and a window manager manages it.
    bool running() const { return server_ > 0; }
    bool managed() const { return managed_; }
    const std::string& why() const { return why_; }
    const std::string& display() const { return display_; }

    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

private:
    Desktop() = default;
    ~Desktop();

    int server_ = 0;
    int manager_ = 0;
    bool managed_ = false;
    std::string display_;
    std::string why_ = "no desktop was asked for";
};

// The program's windows run on a desktop with a window manager.
bool UnderWindowManager();

// What an X tool printed, run on the test's display.
std::string XOutput(const std::string& command);
// The client windows of the desktop, bottom first, as the window manager stacks them.
std::vector<unsigned long> Stacking();
// The window's place in that stacking, -1 when the window manager does not know it.
int StackingLevel(const std::vector<unsigned long>& stack, const QWidget& window);
// The window manager keeps the native window maximised both ways.
bool ManagedAsMaximised(WId window);

}  // namespace uitest
