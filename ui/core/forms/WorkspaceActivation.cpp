#include "core/forms/WorkspaceActivation.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"

namespace forms {

// A framed window first, else a docked strip (the quick entry).
void ActivateBelow(QMdiArea& area, const QMdiSubWindow* hidden) {
    const QList<QMdiSubWindow*> order = area.subWindowList(QMdiArea::StackingOrder);
    for (const bool framed : {true, false}) {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            QMdiSubWindow* below = *it;
            if (below != hidden && below->isVisible() && !below->isMinimized() &&
                below->windowFlags().testFlag(Qt::FramelessWindowHint) != framed) {
                area.setActiveSubWindow(below);
                // Already the workspace's active window (the hidden one held the keyboard before
                // it was made active), it takes the keyboard back itself.
                if (hidden != nullptr && (hidden->isAncestorOf(QApplication::focusWidget()) ||
                                          hidden->isAncestorOf(hidden->window()->focusWidget()))) {
                    QWidget* last = below->focusWidget();
                    (last != nullptr ? last : below)->setFocus(Qt::ActiveWindowFocusReason);
                }
                if (hidden != nullptr) {
                    if (FormBase* form = FormOf(below->widget())) {
                        form->keyboardBack();
                    }
                }
                return;
            }
        }
    }
}

void ActivateWorkspaceFront() {
    QMdiArea* area = FormRegistry::MdiArea();
    if (area == nullptr || !area->isVisible()) {
        return;
    }
    ActivateBelow(*area, nullptr);
    QMdiSubWindow* front = area->activeSubWindow();
    if (front == nullptr || front->widget() == nullptr) {
        return;
    }
    // A window shown while another held the keyboard has had none yet: its first control that
    // takes the keyboard, as its own showing would have given it.
    QWidget* target = front->focusWidget();
    for (QWidget* w = front->widget()->nextInFocusChain();
         target == nullptr && w != front->widget(); w = w->nextInFocusChain()) {
        if (front->widget()->isAncestorOf(w) && w->isVisibleTo(front) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) != 0) {
            target = w;
        }
    }
    (target != nullptr ? target : front->widget())->setFocus(Qt::ActiveWindowFocusReason);
}

namespace {

// The window in front takes the activation a hidden window holds, else none does.
void ActivationOffHidden(QMdiArea& area, QMdiSubWindow* window) {
    if (window == nullptr || !window->isHidden() || area.activeSubWindow() != window) {
        return;
    }
    ActivateBelow(area, window);
    if (area.activeSubWindow() == window) {
        area.setActiveSubWindow(nullptr);
    }
}

// A window hidden while it is the active one (the log-off hides the windows left open) keeps
// the area's activation. It is handed on once the hiding is over, so that a run of windows
// hidden together does not activate each in turn.
class HiddenWhileActive final : public QObject {
public:
    explicit HiddenWhileActive(QMdiArea& area) : QObject(&area) {
        area.viewport()->installEventFilter(this);
        for (QMdiSubWindow* window : area.subWindowList()) {
            window->installEventFilter(this);
        }
    }

    // The area is reached through the window, never held: while the area is destroyed its
    // windows still hide, and the cast then finds no area.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* window =
                    qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child())) {
                window->installEventFilter(this);
            }
        } else if (event->type() == QEvent::Hide && !event->spontaneous()) {
            auto* window = qobject_cast<QMdiSubWindow*>(watched);
            const QMdiArea* area = window != nullptr ? window->mdiArea() : nullptr;
            if (area != nullptr && area->activeSubWindow() == window) {
                QTimer::singleShot(0, this, [window = QPointer<QMdiSubWindow>(window)] {
                    if (window == nullptr) {
                        return;
                    }
                    if (QMdiArea* now = window->mdiArea()) {
                        ActivationOffHidden(*now, window);
                    }
                });
            }
        }
        return false;
    }
};

}  // namespace

void KeepActivationOffHidden(QMdiArea& area) {
    // The area gives the activation back to the window it had active last when the main window
    // is activated again (a box over it closed), hidden or not; a window hidden meanwhile would
    // hold the keyboard unseen.
    QObject::connect(&area, &QMdiArea::subWindowActivated, &area,
                     [area = QPointer<QMdiArea>(&area)](QMdiSubWindow* window) {
                         if (area != nullptr) {
                             ActivationOffHidden(*area, window);
                         }
                     });
    new HiddenWhileActive(area);
}

namespace {

// The minimised windows' bars in front of the windows shown normal, under those kept on top.
void RaiseMinimisedBars(QMdiArea& area) {
    const QMdiSubWindow* active = area.activeSubWindow();
    if (active == nullptr || active->isMaximized()) {
        return;
    }
    const QList<QMdiSubWindow*> order = area.subWindowList(QMdiArea::StackingOrder);
    for (const bool bars : {true, false}) {
        for (QMdiSubWindow* frame : order) {
            const bool bar =
                frame->isMinimized() && !frame->windowFlags().testFlag(Qt::FramelessWindowHint);
            const bool onTop =
                !frame->isMinimized() && frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            if (frame->isVisible() && (bars ? bar : onTop)) {
                frame->raise();
            }
        }
    }
}

}  // namespace

void KeepMinimisedBarsInSight(QMdiArea& area) {
    // A minimised window is its bar along the room's foot, where a window reaching down to the
    // foot would cover it once activated (a maximised one takes the whole room). Again once the
    // activation is done: the frame's own handling of the click raises it once more.
    QObject::connect(&area, &QMdiArea::subWindowActivated, &area,
                     [area = QPointer<QMdiArea>(&area)](const QMdiSubWindow* window) {
                         if (area == nullptr || window == nullptr) {
                             return;
                         }
                         RaiseMinimisedBars(*area);
                         QTimer::singleShot(0, area, [area] {
                             if (area != nullptr) {
                                 RaiseMinimisedBars(*area);
                             }
                         });
                     });
}

}  // namespace forms
