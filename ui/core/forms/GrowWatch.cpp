/*
 * Filters a widget's resize and move events and, when it grew or was moved with no mouse button
 * down, runs the callback once control is back in the event loop.
 */
#include "core/forms/GrowWatch.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QTimer>
#include <QWidget>

namespace forms {

GrowWatch::GrowWatch(QWidget* frame, std::function<void()> keepInside, bool moves)
    : QObject(frame), keepInside_(std::move(keepInside)), moves_(moves) {
    frame->installEventFilter(this);
}

bool GrowWatch::eventFilter(QObject* watched, QEvent* event) {
    auto* frame = static_cast<QWidget*>(watched);
    // Events that arrive while a check is queued are covered by it, so a burst of resizes ends in
    // one callback.
    if (!frame->isVisible() || pending_) {
        return false;
    }
    bool check = false;
    if (event->type() == QEvent::Resize) {
        const auto* resize = static_cast<const QResizeEvent*>(event);
        check = resize->size().width() > resize->oldSize().width() ||
                resize->size().height() > resize->oldSize().height();
    } else if (event->type() == QEvent::Move && moves_) {
        // Moved by the program, not dragged by the dealer.
        check = QGuiApplication::mouseButtons() == Qt::NoButton;
    }
    if (check) {
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared first, so that a move or growth the callback itself causes can queue another
            // check.
            pending_ = false;
            keepInside_();
        });
    }
    return false;
}

}  // namespace forms
