#pragma once
// Lets an owner hear chosen messages of a widget of this program, before or after the widget's
// own handling, through an event filter on that widget. Messages are numbered as the window
// system numbers them (mouse move 0x200, mouse leave 0x2A3, ...); each event the widget gets is
// mapped to such a number. One engine per owner; errors go to the application's event log under
// the owner's type name and the operation does nothing.

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QEvent;
class QWidget;

namespace widgets {

namespace msg {
constexpr int32_t kAllMessages = -1;
constexpr int32_t kMove = 0x03;
constexpr int32_t kSize = 0x05;
constexpr int32_t kSetFocus = 0x07;
constexpr int32_t kKillFocus = 0x08;
constexpr int32_t kEnable = 0x0A;
constexpr int32_t kPaint = 0x0F;
constexpr int32_t kClose = 0x10;
constexpr int32_t kSysColorChange = 0x15;
constexpr int32_t kShowWindow = 0x18;
constexpr int32_t kKeyDown = 0x100;
constexpr int32_t kKeyUp = 0x101;
constexpr int32_t kMouseMove = 0x200;
constexpr int32_t kLButtonDown = 0x201;
constexpr int32_t kLButtonUp = 0x202;
constexpr int32_t kLButtonDblClk = 0x203;
constexpr int32_t kMouseWheel = 0x20A;
constexpr int32_t kMouseLeave = 0x2A3;
constexpr int32_t kThemeChanged = 0x31A;
// Events without a window-system number get 0x10000 plus their Qt type.
int32_t FromEvent(const QEvent& event);
}  // namespace msg

// The one handler an owner offers (the engine binds ordinal 1, the owner's last method, to it).
class SubclassOwner {
public:
    virtual ~SubclassOwner() = default;
    virtual void OnSubclassedMessage(bool before, bool& handled, int32_t& result, int32_t hWnd,
                                     int32_t message, uintptr_t wParam, intptr_t lParam,
                                     int32_t& userValue) = 0;
};

class Subclasser {
public:
    // ownerType names the owner in the log ("isButton").
    explicit Subclasser(QString ownerType);
    ~Subclasser();
    Subclasser(const Subclasser&) = delete;
    Subclasser& operator=(const Subclasser&) = delete;

    enum When { Before = 1, After = 2, Both = 3 };
    static constexpr int kMessageSlots = 32;

    // hWnd is a window id of the platform window table (forms::WindowIdentity). A null owner
    // means the engine itself, which has no handler. hostGuard asks the development host's run
    // state; this program never runs inside one, so it changes nothing.
    bool sc_Subclass(int32_t hWnd, int32_t userValue, int32_t ordinal, SubclassOwner* owner,
                     bool hostGuard);
    void WatchMessage(int32_t hWnd, int32_t message, int when);
    void UnwatchMessage(int32_t hWnd, int32_t message, int when);
    // Runs the widget's own handling of a synthetic event for the message; 0 without a record.
    int32_t CallPriorProcedure(int32_t hWnd, int32_t message, uintptr_t wParam, intptr_t lParam);
    int32_t GetWindowUserValue(int32_t hWnd);
    void SetWindowUserValue(int32_t hWnd, int32_t value);
    // The widget is given back at its next event. A window that is not in the list raises
    // (error 5), after the log entry.
    void sc_UnSubclass(int32_t hWnd);
    void UnsubclassAll();

    bool isSubclassed(int32_t hWnd) const;
    // For tests: the table of a window (count, then the entries), empty without a record.
    struct Table {
        int32_t count = 0;
        std::array<int32_t, kMessageSlots> entries{};
    };
    std::optional<Table> table(int32_t hWnd, When which) const;

private:
    class Record;
    Record* zMap_hWnd(int32_t hWnd);
    void zAddMsg(Record& record, int32_t message, bool before);
    void zDelMsg(Record& record, int32_t message, bool before);
    void LogSubclassError(const char* routine, const QString& text) const;

    QString ownerType_;
    // Absent until the first successful sc_Subclass; UnsubclassAll drops it. In insertion
    // order, so that UnsubclassAll can go from the last to the first.
    std::unique_ptr<std::vector<std::pair<int32_t, QPointer<Record>>>> windows_;
};

}  // namespace widgets
