#pragma once
// The session values of the main window module, which the windows of every area read and set.
// GUI thread only.

#include <QRect>
#include <QString>

#include <cstdint>

#include "core/session/SessionState.h"

namespace mdlMainGenericCode {

// The values of the session the main window keeps.
struct MainValues {
    // 0 normal; 111 close without asking; 200, 201 (version check) and -1 (no server): the
    // start-up stopped.
    int32_t StartupResult = 0;
    // Another instance was running when this one started.
    bool SecondInstance = false;
    // On while the program quits: the windows' unloads skip their prompts and saving.
    bool Closing = false;
    bool WatchSaveOnClose = false;
    bool LoggedOff = true;
    bool IndexStripFocused = false;
    bool LockPending = false;
    // The save dialog is available (true on this platform).
    bool OldWindows = true;
    // "Masters Download" asked the system information.
    bool MenuSysInfoRequested = false;
    // What the sizing hands to the window hooks: the main window's screen rectangle and the
    // depth windows' height limits in pixels.
    QRect MainWindowRect;
    int32_t DepthMinHeight = 0;
    int32_t DepthMaxHeight = 0;
    int32_t LastBusResult = 0;
    // The unique symbols of the watch list read last (the watch-list readers leave it).
    int32_t WatchSymbolCount = 0;
    // A session's log-off request was sent (by the close decision or the Quit command) and the
    // process should not end before it left.
    bool LogoffSent = false;
    // The log-off was sent on the way out: its answer tells nobody anything.
    bool QuitRequested = false;
    // A stream loss or an application error is being handled: the price mode may have changed.
    bool IsPriceModeChanged = false;
    // The firm name of the last log-on result (the About box shows it); empty before.
    QString LogonFirmName;
    // Session end: the Logoff menu asked the server to end the session; UnloadAllForms walked
    // every window; the windows were emptied by a log-off (the next log-on starts less).
    bool LoggingOff = false;
    bool AllFormsUnloaded = false;
    bool AfterLogoff = false;
};
// The same with the workspace values, which the session keeps (session::WorkSpace()), under the
// names the main window's code uses. Assigning copies the main window's own values only.
struct MainState : MainValues {
    MainState() = default;
    MainState(const MainState&) = default;
    MainState& operator=(const MainState& other) {
        MainValues::operator=(other);
        return *this;
    }
    bool (&WorkSpaceLoaded)[5] = session::WorkSpace().WorkSpaceLoaded;
    int32_t& CurrentWorkSpace = session::WorkSpace().CurrentWorkSpace;
    bool& WorkSpaceBusy = session::WorkSpace().WorkSpaceSwitching;
};
MainState& State();

// Whether a workspace is loaded; none loaded.
bool IsAnyWorkSpaceLoaded();
void ClearWorkSpaceFlags();

}  // namespace mdlMainGenericCode
