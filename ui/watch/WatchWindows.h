#pragma once
// The registry of market watch windows: numbers never reused, closed entries kept, the current
// (last opened) and the focused watch, the open count against the maximum and the list the next
// snapshot asks for. The class-level operations of the watch run on it and address a window
// through it. GUI thread only.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;
class frmMW;

namespace watch {

// The message boxes' title of the watch.
inline const QString kWatchTitle = QStringLiteral("Pelk Kvo");

class WatchWindows {
public:
    static WatchWindows& Instance();

    frmMW* window(int number) const;
    // The watch of a handle, searched from the current watch down; null when none holds it.
    frmMW* byHandle(int32_t hwnd) const;
    // The number of the watch of a handle; 0 when none holds it.
    int16_t numberOf(int32_t hwnd) const;
    // The watch that the main window's commands and the row hand-over act on: the focused one,
    // else the one asked.
    frmMW& focusedOr(frmMW& asked) const;
    const std::vector<QPointer<frmMW>>& windows() const { return windows_; }

    int16_t next() const { return next_; }
    int16_t current() const { return current_; }
    int16_t focused() const { return focused_; }
    void setFocused(int16_t number) { focused_ = number; }

    // A watch built under its number, before it loads.
    void built(int number, frmMW& window);
    // The loaded watch is the current one from now on.
    void makeCurrent(int number) { current_ = static_cast<int16_t>(number); }
    // The built watch shown: its handle and its caption up to the first "]".
    void shown(int number, int32_t handle, const QString& name);
    void closed(int number);
    void advance() { ++next_; }
    // The open watches' captions up to their first "]", closed ones left out, and as kept.
    QStringList openNames() const;
    const std::vector<QString>& openEntries() const { return openNames_; }

    // The watches counted against the maximum (see frmMW::OpenWatchCount).
    int32_t openCount() const { return openCount_; }
    void adjustOpenCount(int32_t by) { openCount_ += by; }
    void setOpenCount(int32_t count) { openCount_ = count; }

    // The loaded watches, for the main window's watch items; the count after the change.
    int32_t loaded() { return ++loadedCount_; }
    int32_t unloaded();

    // Whether the next left click of a watch refreshes the main window's items.
    bool menuRefresh() const { return menuRefresh_; }
    void setMenuRefresh(bool refresh) { menuRefresh_ = refresh; }

    void setSymbols(const QStringList& symbols) { symbols_ = symbols; }
    const QStringList& symbols() const { return symbols_; }

    // Forgets every watch and mirrors that into the session (tests).
    void reset();

private:
    // The session's copy of the handles and the current slot, for the code that reads them.
    void syncSession() const;

    std::vector<QPointer<frmMW>> windows_;
    std::vector<int32_t> handles_;
    std::vector<QString> openNames_;
    int16_t next_ = 0;
    int16_t current_ = -1;
    int16_t focused_ = -1;
    int32_t loadedCount_ = 0;
    int32_t openCount_ = 0;
    bool menuRefresh_ = false;
    QStringList symbols_;
};

// The main window, for its size and state; its menus are reached through its calls.
QWidget* MainWindowWidget();

}  // namespace watch
