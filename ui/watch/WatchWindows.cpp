/*
 * Registers the watch windows by number, which is the index of a window, its handle and its open
 * name in parallel lists. built must run before shown for a number, because shown stores the
 * handle without growing that list. shown and reset copy the handles into the session through
 * syncSession.
 */
#include "watch/WatchWindows.h"

#include <algorithm>

#include "core/session/SessionState.h"
#include "shell/modules/MainWindowCalls.h"
#include "watch/frmMW.h"

namespace watch {

WatchWindows& WatchWindows::Instance() {
    static WatchWindows windows;
    return windows;
}

frmMW* WatchWindows::window(int number) const {
    if (number < 0 || number >= static_cast<int>(windows_.size())) {
        return nullptr;
    }
    return windows_[static_cast<size_t>(number)].data();
}

frmMW* WatchWindows::byHandle(int32_t hwnd) const {
    // Looks from the current number downwards: windows above it are not found, and of two equal
    // handles the higher number wins.
    for (int i = std::min<int>(current_, static_cast<int>(handles_.size()) - 1); i >= 0; --i) {
        if (handles_[static_cast<size_t>(i)] == hwnd) {
            return windows_[static_cast<size_t>(i)].data();
        }
    }
    return nullptr;
}

int16_t WatchWindows::numberOf(int32_t hwnd) const {
    for (int i = std::min<int>(current_, static_cast<int>(handles_.size()) - 1); i >= 0; --i) {
        if (handles_[static_cast<size_t>(i)] == hwnd) {
            return static_cast<int16_t>(i);
        }
    }
    // Also the number of the first window, so a caller that must recognise a miss needs byHandle's
    // null.
    return 0;
}

frmMW& WatchWindows::focusedOr(frmMW& asked) const {
    frmMW* focused = window(focused_);
    return focused != nullptr ? *focused : asked;
}

void WatchWindows::built(int number, frmMW& window) {
    // Both lists grow together so that one index fits both: number 3 on an empty register makes
    // four slots, with handle 0 until shown. The number must not be negative.
    const size_t size = static_cast<size_t>(number) + 1;
    if (windows_.size() < size) {
        windows_.resize(size);
        handles_.resize(size, 0);
    }
    windows_[static_cast<size_t>(number)] = &window;
}

void WatchWindows::shown(int number, int32_t handle, const QString& name) {
    const size_t n = static_cast<size_t>(number);
    handles_[n] = handle;
    syncSession();
    if (openNames_.size() < n + 1) {
        openNames_.resize(n + 1);
    }
    openNames_[n] = name;
}

void WatchWindows::closed(int number) {
    if (number >= 0 && number < static_cast<int>(openNames_.size())) {
        // Only the name goes; the slot stays, so the other windows keep their numbers.
        openNames_[static_cast<size_t>(number)].clear();
    }
}

QStringList WatchWindows::openNames() const {
    QStringList names;
    for (const QString& n : openNames_) {
        if (!n.isEmpty()) {
            names << n;
        }
    }
    return names;
}

int32_t WatchWindows::unloaded() {
    loadedCount_ = std::max(0, loadedCount_ - 1);
    return loadedCount_;
}

void WatchWindows::reset() {
    *this = WatchWindows{};
    syncSession();
}

void WatchWindows::syncSession() const {
    auto& handles = session::Session().MarketWatchHandles;
    const int n = static_cast<int>(handles_.size());
    // ReDim takes the last index: three handles give 2, and none gives 0 rather than -1.
    handles.ReDim(std::max(n - 1, 0));
    for (int i = 0; i < n; ++i) {
        handles(i) = handles_[static_cast<size_t>(i)];
    }
    session::Session().CurrentWatchSlot = std::max<int16_t>(current_, 0);
}

QWidget* MainWindowWidget() {
    const modules::MainWindowCalls* main = modules::BuiltMainWindow();
    return main != nullptr ? main->Widget() : nullptr;
}

}  // namespace watch
