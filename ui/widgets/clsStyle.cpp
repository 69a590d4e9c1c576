/*
 * Changes a client widget's frame by rewriting its Qt window flags, and watches the client's mouse
 * events for body dragging and the right-button menu. Most frame setters work out a complete set
 * of flags and pass it to applyFlags; sizing works through the size limits and top-most through
 * forms::SetTopMost. A client has to be set first: without one the frame setters do nothing and
 * the queries give false or 0. The client is held in a QPointer, so a destroyed one counts as
 * none.
 */
#include "widgets/clsStyle.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QWindow>

#include "core/forms/FormBase.h"
#include "core/forms/WindowTools.h"

clsStyle::clsStyle(QObject* parent) : QObject(parent) {}

// The event filter moves with the client, so the earlier widget no longer triggers dragging or the
// menu.
void clsStyle::setClient(QWidget* client) {
    if (client_) {
        client_->removeEventFilter(this);
    }
    client_ = client;
    if (client_) {
        client_->installEventFilter(this);
    }
}

// The id belongs to the form FormOf finds for the client; without such a form it is 0.
int32_t clsStyle::hWnd() const {
    if (!client_) {
        return 0;
    }
    const forms::FormBase* form = forms::FormOf(client_);
    return form != nullptr ? form->hWnd() : 0;
}

// True as soon as one of the bits is set, so a combined mask does not test for all of them.
bool clsStyle::has(Qt::WindowFlags bits) const {
    return client_ && (client_->windowFlags() & bits) != 0;
}

void clsStyle::applyFlags(Qt::WindowFlags flags) {
    if (!client_ || flags == client_->windowFlags()) {
        return;
    }
    // The hints count only on a window that customises its frame; a new frame hides the
    // window, which comes back as it was.
    const bool shown = client_->isVisible();
    client_->setWindowFlags(flags | Qt::CustomizeWindowHint);
    if (shown) {
        client_->show();
    }
    pRedraw();
}

void clsStyle::setHint(Qt::WindowFlags bits, bool on) {
    if (client_) {
        applyFlags(on ? client_->windowFlags() | bits : client_->windowFlags() & ~bits);
    }
}

// Judged by the size limits and not by a flag: setFixedSize makes minimum and maximum equal.
bool clsStyle::Sizable() const {
    return client_ && client_->minimumSize() != client_->maximumSize();
}

// Switching on lifts both limits completely; a minimum or maximum the client had earlier is not
// restored.
void clsStyle::setSizable(bool on) {
    if (!client_) {
        return;
    }
    if (on) {
        client_->setMinimumSize(0, 0);
        client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        client_->setFixedSize(client_->size());
    }
}

bool clsStyle::Titlebar() const {
    return client_ && !client_->windowFlags().testFlag(Qt::FramelessWindowHint);
}

// Switching on brings back the title, system menu and close button only. Minimise, maximise and
// context help stay off until their own setters are called.
void clsStyle::setTitlebar(bool on) {
    if (!client_) {
        return;
    }
    // Buttons need a title bar: without one the frame has none of them.
    constexpr Qt::WindowFlags kTitleParts =
        Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
        Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint;
    Qt::WindowFlags flags = client_->windowFlags();
    if (on) {
        flags &= ~Qt::FramelessWindowHint;
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    } else {
        flags &= ~kTitleParts;
        flags |= Qt::FramelessWindowHint;
    }
    applyFlags(flags);
}

bool clsStyle::ToolWindow() const {
    return client_ && client_->windowType() == Qt::Tool;
}

void clsStyle::setToolWindow(bool on) {
    if (client_) {
        // The window type is a value within the mask, not a separate flag, and Qt::Tool shares
        // bits with Qt::Window. The old type has to be cleared before the new one is added.
        applyFlags((client_->windowFlags() & ~Qt::WindowType_Mask) | (on ? Qt::Tool : Qt::Window));
    }
}

void clsStyle::setTopMost(bool on) {
    if (client_) {
        forms::SetTopMost(client_, on);
    }
}

void clsStyle::pRedraw() {
    if (client_) {
        client_->update();
    }
}

void clsStyle::ShowSysMenu(int x, int y) {
    if (!client_) {
        return;
    }
    // exec runs its own event loop, in which the window can be destroyed; the actions then find a
    // null pointer and do nothing.
    QPointer<QWidget> window = client_->window();
    QMenu menu;
    menu.addAction(tr("&Restore"), [window] {
        if (window) {
            window->showNormal();
        }
    });
    menu.addAction(tr("Mi&nimize"), [window] {
        if (window) {
            window->showMinimized();
        }
    });
    menu.addAction(tr("Ma&ximize"), [window] {
        if (window) {
            window->showMaximized();
        }
    });
    menu.addSeparator();
    menu.addAction(tr("&Close"), [window] {
        if (window) {
            window->close();
        }
    });
    // The casts keep the low 16 bits as a signed number, so 65526 becomes -10, a point left of or
    // above the primary screen's origin.
    menu.exec(QPoint(static_cast<int16_t>(x), static_cast<int16_t>(y)));
}

bool clsStyle::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_) {
        if (event->type() == QEvent::MouseButtonPress && autoDrag_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The native handle is null until the window has been created; then no drag starts.
            QWindow* handle = client_->window()->windowHandle();
            if (mouse->button() == Qt::LeftButton && handle != nullptr) {
                handle->startSystemMove();
            }
        } else if (event->type() == QEvent::MouseButtonRelease && autoSysMenu_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                const QPoint at = QCursor::pos();
                ShowSysMenu(at.x(), at.y());
            }
        }
    }
    // The filter consumes nothing itself, so the client still gets its press and release.
    return QObject::eventFilter(watched, event);
}
