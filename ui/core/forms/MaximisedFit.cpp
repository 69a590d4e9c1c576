/*
 * Watches a workspace window's frame and, when its place or state changes, asks for one fitting of
 * the windows to the room, run from the event loop.
 */
#include "core/forms/MaximisedFit.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QTimer>

#include "core/forms/FormRegistry.h"

namespace forms {

MaximisedFit::MaximisedFit(QMdiSubWindow* frame, bool strip) : QObject(frame), strip_(strip) {
    frame->installEventFilter(this);
}

bool MaximisedFit::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool placed = type == QEvent::Resize || type == QEvent::Move;
    const bool state =
        type == QEvent::WindowStateChange || type == QEvent::Show || type == QEvent::Hide;
    // The fitting moves windows itself; answering those events would schedule another fitting
    // without end.
    if ((!placed && !state) || FormRegistry::FittingWindowsToRoom()) {
        return false;
    }
    auto* frame = static_cast<QMdiSubWindow*>(watched);
    if (strip_ || state || frame->isMaximized()) {
        FitLater();
    }
    return false;
}

void MaximisedFit::FitLater() {
    if (pending_) {
        return;
    }
    pending_ = true;
    // Cleared before the fitting, so later events can schedule again; the timer is dropped if this
    // object dies first.
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        FormRegistry::FitWindowsToRoom();
    });
}

}  // namespace forms
