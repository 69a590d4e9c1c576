/*
 * Finds windows by title and class, limits how they move and which states they take, locks menus
 * and judges where the keyboard is. The moving and state helpers work through event filters,
 * mostly children of the widget they watch, so Qt deletes them with it. Menu locking keeps each
 * action's earlier state in a property on the action, and the unlock reads it back.
 */
#include "core/forms/WindowTools.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/vb/VbString.h"

namespace forms {
namespace {

// The widget's children (each before its own parent), then the widget.
void Search(QWidget* w, QStringView text, QStringView cls, std::vector<QWidget*>& out) {
    for (QObject* child : w->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child)) {
            Search(childWidget, text, cls, out);
        }
    }
    // The class name is that of the nearest class with Q_OBJECT, namespace included, so a pattern
    // has to allow for a prefix such as forms::.
    if (vb::Like(w->windowTitle(), text) &&
        vb::Like(QString::fromLatin1(w->metaObject()->className()), cls)) {
        out.push_back(w);
    }
}

// Moves a window while the left button drags the handle. The handle owns the filter, but the
// window is a plain pointer and must live as long as the handle does.
class DragMover : public QObject {
public:
    DragMover(QWidget* handle, QWidget* window) : QObject(handle), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return false;
            }
            QWindow* handle = window_->window()->windowHandle();
            // A top-level window is first offered to the window manager, which then does the whole
            // move while dragging_ stays false. Where that is refused, and for child windows, the
            // filter moves the window itself.
            if (window_->isWindow() && handle != nullptr && handle->startSystemMove()) {
                return true;
            }
            dragging_ = true;
            // The gap between pointer and window corner stays fixed during the drag: pressed at
            // 500 with the window at 420 it is 80, so a pointer at 510 puts the window at 430.
            offset_ = mouse->globalPosition().toPoint() - window_->pos();
            return true;
        }
        if (event->type() == QEvent::MouseMove && dragging_) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            window_->move(mouse->globalPosition().toPoint() - offset_);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && dragging_) {
            dragging_ = false;
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    QPoint offset_;
    bool dragging_ = false;
};

class InsideParent : public QObject {
public:
    explicit InsideParent(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The move() below can send another Move event straight into this filter; the flag keeps
        // that one from clamping again.
        if (event->type() == QEvent::Move && !clamping_ && window_->parentWidget()) {
            const QRect area = window_->parentWidget()->rect();
            QPoint p = window_->pos();
            // In a parent 800 wide, a window 300 wide is kept between 0 and 500. One 900 wide
            // would get -100, which the outer max turns into 0, so its left edge stays in view.
            p.setX(std::max(0, std::min(p.x(), area.width() - window_->width())));
            p.setY(std::max(0, std::min(p.y(), area.height() - window_->height())));
            if (p != window_->pos()) {
                clamping_ = true;
                window_->move(p);
                clamping_ = false;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* window_;
    bool clamping_ = false;
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    // Waits for the server's answer. The 0 lets the server create a new atom, so XCB_ATOM_NONE is
    // left for a failed request.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    if (reply == nullptr) {
        return XCB_ATOM_NONE;
    }
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// Openbox draws minimise and maximise buttons on every normal and dialog window, whatever the
// Motif hints ask; a window typed as a tool bar gets a close box only. The type is read when
// the window is mapped, so it is written before each showing (Qt writes its own when the flags
// change). Nothing on other platforms.
void TypeAsFixedWindow(QWidget* window) {
    // The offscreen platform answers for X11 too, without a connection of its own.
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        window->windowHandle() == nullptr) {
        return;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return;
    }
    // The order is the preference: a window manager takes the first type it knows, so DIALOG
    // serves where TOOLBAR is unknown.
    const std::array<xcb_atom_t, 2> types = {Atom(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                             Atom(connection, "_NET_WM_WINDOW_TYPE_DIALOG")};
    const xcb_atom_t property = Atom(connection, "_NET_WM_WINDOW_TYPE");
    if (property == XCB_ATOM_NONE || types[0] == XCB_ATOM_NONE || types[1] == XCB_ATOM_NONE) {
        return;
    }
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), property, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(types.size()), types.data());
    xcb_flush(connection);
}

// Some window managers keep their own minimise and maximise buttons whatever the hints ask;
// the window then puts itself back.
class StayNormal : public ComeBackNormal {
public:
    explicit StayNormal(QWidget* window)
        : ComeBackNormal(window, Qt::WindowMinimized | Qt::WindowMaximized, window),
          window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The show event comes after the native window is made and before it is mapped.
        if (watched == window_ && event->type() == QEvent::Show && window_->isWindow()) {
            TypeAsFixedWindow(window_);
        }
        return ComeBackNormal::eventFilter(watched, event);
    }

private:
    QWidget* window_;
};

// Holds an action's enabled state from before its menu was locked; no valid value means nothing is
// noted.
constexpr const char* kEnabledBefore = "pelkEnabledBefore";

}  // namespace

std::vector<QWidget*> FindWindowLike(QStringView textPattern, QStringView classPattern) {
    std::vector<QWidget*> out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        // A window with a parent is reached through that parent's children, so searching it here
        // as well would list it twice.
        if (top->parentWidget() != nullptr) {
            continue;
        }
        Search(top, textPattern, classPattern, out);
    }
    return out;
}

ComeBackNormal::ComeBackNormal(QWidget* window, Qt::WindowStates undone, QObject* owner)
    : QObject(owner), window_(window), undone_(undone) {
    window->installEventFilter(this);
}

bool ComeBackNormal::eventFilter(QObject* watched, QEvent* event) {
    if (window_ && watched == window_ && event->type() == QEvent::WindowStateChange &&
        (window_->windowState() & undone_)) {
        // Put off to the event loop, so the state change under way ends first. With the window as
        // context, Qt drops the call if the window dies before. showNormal changes the state too,
        // but then no undone state is left and the cycle ends.
        QTimer::singleShot(0, window_, [w = window_.data()] {
            w->showNormal();
            w->raise();
            w->activateWindow();
        });
    }
    return QObject::eventFilter(watched, event);
}

int TitleWidth(const QString& title) {
    // The icon and the frame's buttons beside the title.
    constexpr int kFrameButtons = 100;
    QFont bold = QApplication::font();
    bold.setBold(true);
    int width = QFontMetrics(bold).horizontalAdvance(title) + kFrameButtons;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // At most nine tenths of the screen: with 1920 available pixels the width stops at 1728.
        width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    }
    return width;
}

// CustomizeWindowHint switches off Qt's default title-bar hints, so the wanted ones are named one
// by one. Changing the flags hides a visible window; the caller has to show it afterwards.
void NoMinMaxButtons(QWidget* window) {
    Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    window->setWindowFlags(flags);
    // The base constructor has installed this filter already; Qt does not run a repeated one
    // twice.
    window->installEventFilter(new StayNormal(window));
}

void SetTopMost(QWidget* window, bool topMost) {
    // Read before the flag changes, because that hides the window. Making a window topmost also
    // shows one that was hidden; taking the flag away leaves a hidden one hidden.
    const bool visible = window->isVisible() || topMost;
    window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
    if (visible) {
        window->show();
        window->raise();
    }
}

// Override cursors stack in Qt, so each object needs its own restore, and an outer wait cursor
// outlasts a nested one.
WaitCursor::WaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
WaitCursor::~WaitCursor() {
    QApplication::restoreOverrideCursor();
}

void EnableDragMove(QWidget* handle, QWidget* window) {
    handle->installEventFilter(new DragMover(handle, window));
}

void KeepInsideParent(QWidget* window) {
    window->installEventFilter(new InsideParent(window));
}

void SetMenuTreeEnabled(QMenu* menu, bool enabled) {
    for (QAction* action : menu->actions()) {
        // A submenu's own item is noted before the submenu greys it, or the unlock would
        // bring it back greyed.
        if (!enabled && !action->property(kEnabledBefore).isValid()) {
            // Noted once per lock: a second lock would otherwise write down the greyed state, and
            // the unlock would restore that.
            action->setProperty(kEnabledBefore, action->isEnabled());
        }
        if (QMenu* sub = action->menu()) {
            SetMenuTreeEnabled(sub, enabled);
        }
        if (!enabled) {
            action->setEnabled(false);
        } else {
            const QVariant before = action->property(kEnabledBefore);
            // The recursion has just enabled the submenu's own item, so the noted state must be
            // set after it. An action without a note, such as one added during the lock, comes out
            // enabled.
            action->setEnabled(before.isValid() ? before.toBool() : true);
            action->setProperty(kEnabledBefore, QVariant());
        }
    }
    menu->setEnabled(enabled);
    if (QAction* own = menu->menuAction()) {
        own->setEnabled(enabled);
    }
}

void ForgetMenuTreeState(QWidget& root) {
    for (QAction* action : root.findChildren<QAction*>()) {
        // The next lock then notes the states as it finds them, instead of keeping notes from an
        // earlier one.
        action->setProperty(kEnabledBefore, QVariant());
    }
}

bool KeyboardInAMenu() {
    const QWidget* now = QApplication::focusWidget();
    // An open menu need not hold the focus, so the active popup is asked too. A combo box's list
    // is a popup but no QMenu and does not count.
    return qobject_cast<const QMenuBar*>(now) != nullptr ||
           qobject_cast<const QMenu*>(now) != nullptr ||
           qobject_cast<const QMenu*>(QApplication::activePopupWidget()) != nullptr;
}

// Each test rules out a way the form can lack the keyboard without the user having gone to another
// window; true is left when none applies.
bool LeftByTheDealer(const FormBase& form, std::initializer_list<const char*> companions) {
    const QWidget* window = form.container();
    if (!form.Visible() || QApplication::activeModalWidget() != nullptr) {
        return false;
    }
    const QWidget* now = QApplication::activeWindow();
    // No window of this application is active, for instance because another program has the
    // keyboard.
    if (now == nullptr) {
        return false;
    }
    // Inside the main window the window that has the keyboard is the active workspace window.
    const QWidget* taker = now;
    if (const QMdiArea* area = FormRegistry::MdiArea(); area != nullptr && now == area->window()) {
        const QMdiSubWindow* active = area->activeSubWindow();
        if (active == nullptr || active == window || active->widget() == nullptr) {
            return false;
        }
        // The later tests look at the widget inside the sub-window frame, not at the frame.
        taker = active->widget();
    } else if (now == window || window->isActiveWindow()) {
        return false;
    }
    if (taker->isModal() || taker->testAttribute(Qt::WA_ShowWithoutActivating)) {
        return false;
    }
    const Qt::WindowType type = now->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) {
        return false;
    }
    for (const char* name : companions) {
        // The name may be on the window itself or on a direct child, so a companion is also
        // recognised by a window wrapped around it.
        if (taker->objectName() == QLatin1String(name) ||
            taker->findChild<QWidget*>(QLatin1String(name), Qt::FindDirectChildrenOnly) !=
                nullptr) {
            return false;
        }
    }
    return true;
}

bool FocusFirstEnabled(std::initializer_list<QWidget*> candidates) {
    return FocusFirstEnabled(std::span<QWidget* const>(candidates.begin(), candidates.size()));
}

bool FocusFirstEnabled(std::span<QWidget* const> candidates) {
    for (QWidget* w : candidates) {
        // The first usable entry in the given order wins. isEnabled is false under a disabled
        // parent too.
        if (w != nullptr && w->isEnabled()) {
            w->setFocus();
            return true;
        }
    }
    return false;
}

}  // namespace forms
