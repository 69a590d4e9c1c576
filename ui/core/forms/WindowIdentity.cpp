/*
 * Ties a widget to a platform window id for the life of one object: the constructor gets the id
 * and records it in a shared table, lookups read that table, and the destructor removes both
 * entries.
 */
#include "core/forms/WindowIdentity.h"

#include <QHash>

#include "pelk/platform/window.h"

namespace forms {
namespace {

// GUI thread only, as every widget.
QHash<int32_t, QPointer<QWidget>>& Widgets() {
    static QHash<int32_t, QPointer<QWidget>> widgets;
    return widgets;
}

}  // namespace

WindowIdentity::WindowIdentity(QWidget* widget, const QString& title, const QString& className) {
    // The weak pointer turns null when the widget dies first, so a late WM_CLOSE does nothing.
    QPointer<QWidget> target(widget);
    const auto handler = [target](uint32_t, uint32_t msg, uintptr_t, intptr_t) -> intptr_t {
        if (msg == platform::WM_CLOSE && target) {
            target->close();
        }
        return 0;
    };
    id_ = static_cast<int32_t>(
        platform::CreateWindow(title.toStdString(), className.toStdString(), handler));
    if (id_ != 0) {
        Widgets().insert(id_, target);
    }
}

WindowIdentity::~WindowIdentity() {
    if (id_ != 0) {
        Widgets().remove(id_);
        platform::DestroyWindow(static_cast<uint32_t>(id_));
    }
}

QWidget* WidgetFromWindowId(int32_t id) {
    return Widgets().value(id).data();
}

}  // namespace forms
