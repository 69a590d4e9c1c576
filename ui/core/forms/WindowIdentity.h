#pragma once
// A widget's entry in the platform window table: the 32-bit id that the bus, the caches and
// NOTIFY parameters store for a window (never a pointer, never winId()). WM_CLOSE sent to the
// id closes the widget.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

namespace forms {

class WindowIdentity {
public:
    // Registers the widget on the calling (GUI) thread under the title and class name.
    WindowIdentity(QWidget* widget, const QString& title, const QString& className);
    ~WindowIdentity();
    WindowIdentity(const WindowIdentity&) = delete;
    WindowIdentity& operator=(const WindowIdentity&) = delete;

    int32_t id() const { return id_; }

private:
    int32_t id_ = 0;
};

// The widget registered under the id, else null.
QWidget* WidgetFromWindowId(int32_t id);

}  // namespace forms
