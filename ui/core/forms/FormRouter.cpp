#include "core/forms/FormRouter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

#include "core/forms/FocusMark.h"
#include "core/forms/VbKeys.h"
#include "core/vb/ErrorHook.h"

namespace forms {

namespace {

// The window's default button, when one shows and takes clicks.
QPushButton* DefaultButton(const QWidget& form) {
    for (QPushButton* button : form.findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isVisible() && button->isEnabled()) {
            return button;
        }
    }
    return nullptr;
}

// The controls that take the keyboard and show it with the frame.
bool TakesTheKeyboard(const QWidget* w) {
    return (qobject_cast<const QLineEdit*>(w) != nullptr ||
            qobject_cast<const QComboBox*>(w) != nullptr ||
            qobject_cast<const QAbstractButton*>(w) != nullptr ||
            qobject_cast<const QAbstractSpinBox*>(w) != nullptr) &&
           w->window()->windowType() != Qt::Popup;
}

// A click that gives a text box the focus puts the caret where it landed after GotFocus ran, so a
// selection GotFocus made (a quantity filled and selected to be typed over) would be gone and the
// first key typed next to the old value. The selection is put back once the click is done.
void KeepSelectionPastTheClick(QWidget* control, Qt::FocusReason reason) {
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (reason != Qt::MouseFocusReason || edit == nullptr || !edit->hasSelectedText()) {
        return;
    }
    const int start = edit->selectionStart();
    const int length = edit->selectionLength();
    const QString text = edit->text();
    QTimer::singleShot(0, edit, [edit = QPointer<QLineEdit>(edit), start, length, text] {
        if (edit && edit->hasFocus() && edit->text() == text && !edit->hasSelectedText()) {
            edit->setSelection(start, length);
        }
    });
}
// A text box here edits with some Ctrl keys (Ctrl+A, Ctrl+E, Ctrl+K, Ctrl+U) that are also the
// main window's menu keys: the enabled menu command of that key wins, as it does from the grids.
bool MenuKeyOverText(const QWidget& w, const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    if (!mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::AltModifier) ||
        (qobject_cast<const QLineEdit*>(&w) == nullptr &&
         qobject_cast<const QAbstractSpinBox*>(&w) == nullptr)) {
        return false;
    }
    const auto* main = qobject_cast<const QMainWindow*>(w.window());
    if (main == nullptr) {
        return false;
    }
    const QKeySequence pressed(key.keyCombination());
    const QList<QAction*> actions = main->findChildren<QAction*>();
    return std::any_of(actions.begin(), actions.end(), [&](const QAction* a) {
        return a->isEnabled() && a->shortcut() == pressed;
    });
}

}  // namespace

QPointer<QWidget>& FormRouter::BoxOwner() {
    static QPointer<QWidget> owner;
    return owner;
}

FormRouter::Handlers& FormRouter::handlersOf(QWidget* control) {
    auto [it, inserted] = handlers_.try_emplace(control);
    if (inserted) {
        connect(control, &QObject::destroyed, this, [this, control] { handlers_.erase(control); });
    }
    return it->second;
}

bool FormRouter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ChildAdded:
            watch(static_cast<QChildEvent*>(event)->child());
            break;
        case QEvent::MouseButtonPress:
            // The first click into a box the keyboard reached by a key, its text selected whole
            // for typing over, is no edit of it: the selection stays.
            if (watched == selectedOnEntry_) {
                QLineEdit* edit = selectedOnEntry_;
                selectedOnEntry_ = nullptr;
                if (edit->hasFocus() && edit->selectedText() == edit->text()) {
                    KeepSelectionPastTheClick(edit, Qt::MouseFocusReason);
                }
            }
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (event->type() == QEvent::KeyPress && watched == selectedOnEntry_) {
                selectedOnEntry_ = nullptr;
            }
            if (auto* w = qobject_cast<QWidget*>(watched)) {
                return routeKey(w, static_cast<QKeyEvent*>(event));
            }
            break;
        case QEvent::ShortcutOverride:
            lastEvent_ = nullptr;
            // A key the window gives a meaning of its own reaches it as a key, not as the
            // main window's menu key of the same name.
            if (auto* w = qobject_cast<QWidget*>(watched); w != nullptr && !inOwnDialog(w)) {
                auto* key = static_cast<QKeyEvent*>(event);
                const int16_t code = VbKeyCode(*key);
                if (code != 0 && form_.OwnsKey(w, code, VbShiftState(key->modifiers()))) {
                    key->accept();
                    return true;
                }
                if (MenuKeyOverText(*w, *key)) {
                    key->ignore();  // not the box's: the menu's shortcut runs
                    return true;
                }
            }
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (event->type() == QEvent::FocusOut) {
                noteKeyboardLeft(watched);
                if (watched == selectedOnEntry_ &&
                    static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
                    selectedOnEntry_ = nullptr;
                }
            }
            markFocus(watched, event->type() == QEvent::FocusIn);
            routeFocus(watched, static_cast<QFocusEvent*>(event));
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (watched == form_.widget()) {
                form_.dialogFramed();
            }
            break;
        case QEvent::Show:
            // Shown again, the form is a new opening: its focused control gets the focus anew.
            if (watched == form_.widget()) {
                leftWith_ = nullptr;
                keyboardLeft_ = nullptr;
                form_.openedAnew_ = true;
                if (BoxOwner() == form_.widget()) {
                    BoxOwner() = nullptr;
                }
            }
            break;
        case QEvent::WindowActivate:
            // A workspace window is activated with its frame (FormBase::frameActivated).
            if (watched == form_.widget() && form_.widget()->isWindow()) {
                const bool back = BoxOwner() == form_.widget();
                if (back) {
                    BoxOwner() = nullptr;
                } else {
                    form_.runActivate();
                }
            }
            break;
        case QEvent::WindowDeactivate:
            // The window that took the activation is the active one already.
            if (watched == form_.widget() && form_.widget()->isWindow()) {
                form_.runDeactivate();
            }
            break;
        default:
            break;
    }
    return false;
}

void FormRouter::watch(QObject* object) {
    // Another form inside this one (a workspace window, a dialog it owns) routes its own.
    if (object != form_.widget() && object->isWidgetType() &&
        dynamic_cast<FormBase*>(static_cast<QWidget*>(object)) != nullptr) {
        return;
    }
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        watch(child);
    }
}

QString FormRouter::label(const char* event) const {
    return form_.name() + QLatin1Char('.') + QLatin1String(event);
}

bool FormRouter::inOwnDialog(const QWidget* w) const {
    const QWidget* top = w->window();
    return FormOf(w) != &form_ ||
           (top != form_.widget()->window() &&
            (qobject_cast<const QDialog*>(top) != nullptr || top->windowType() == Qt::Dialog));
}

const FormRouter::Handlers* FormRouter::find(QWidget* w) const {
    const auto it = handlers_.find(w);
    return it == handlers_.end() ? nullptr : &it->second;
}

bool FormRouter::isPropagation(QWidget* w, const QKeyEvent* event) const {
    return event == lastEvent_ && lastReceiver_ && lastReceiver_ != w &&
           w->isAncestorOf(lastReceiver_);
}

bool FormRouter::routeKey(QWidget* w, QKeyEvent* event) {
    if (reinjecting_ || isPropagation(w, event) || inOwnDialog(w)) {
        return false;
    }
    lastEvent_ = event;
    lastReceiver_ = w;
    // Escape in an open drop-down list closes the list only, not the form.
    if (event->key() == Qt::Key_Escape && w->window() != form_.widget()->window() &&
        w->window()->windowType() == Qt::Popup) {
        return false;
    }
    const bool onForm = w == form_.widget();
    const bool preview = form_.keyPreview() || onForm;
    const Handlers* own = onForm ? nullptr : find(w);
    int16_t code = VbKeyCode(*event);
    const int16_t shift = VbShiftState(event->modifiers());

    if (event->type() == QEvent::KeyRelease) {
        if (code != 0 && preview) {
            err::CatchAndReport(label("Form_KeyUp"), [&] { form_.KeyUp(code, shift); });
        }
        if (code != 0 && own && own->keyUp) {
            err::CatchAndReport(label("KeyUp"), [&] { own->keyUp(code, shift); });
        }
        return code == 0 && VbKeyCode(*event) != 0;
    }

    if (code != 0) {
        if (preview) {
            err::CatchAndReport(label("Form_KeyDown"), [&] { form_.KeyDown(code, shift); });
            if (code == 0) {
                return true;
            }
        }
        if (own && own->keyDown) {
            err::CatchAndReport(label("KeyDown"), [&] { own->keyDown(code, shift); });
            if (code == 0) {
                return true;
            }
        }
        if (code == vbKeyEscape && form_.closesOnEscape_ && form_.Visible()) {
            form_.container()->close();
            return true;
        }
    }
    int16_t ascii = VbKeyAscii(*event);
    if (ascii == 0) {
        return false;
    }
    const int16_t original = ascii;
    if (preview) {
        err::CatchAndReport(label("Form_KeyPress"), [&] { form_.KeyPress(ascii); });
        if (ascii == 0) {
            return true;
        }
    }
    if (own && own->keyPress) {
        err::CatchAndReport(label("KeyPress"), [&] { own->keyPress(ascii); });
        if (ascii == 0) {
            return true;
        }
    }
    if (ascii == vbKeyReturn && original == vbKeyReturn) {
        // A command button that has the focus acts on Enter, as on Space.
        auto* button = qobject_cast<QPushButton*>(w);
        if (button != nullptr && button->isEnabled() && button->hasFocus() &&
            !button->isCheckable() && event->type() == QEvent::KeyPress) {
            button->click();
            return true;
        }
        // Enter in a text box or an option presses the window's default button, as in a
        // dialog.
        if (event->type() == QEvent::KeyPress && (qobject_cast<QLineEdit*>(w) != nullptr ||
                                                  qobject_cast<QAbstractButton*>(w) != nullptr)) {
            if (QPushButton* fallback = DefaultButton(*form_.widget());
                fallback != nullptr && fallback != w) {
                fallback->click();
                return true;
            }
        }
    }
    if (ascii != original) {
        // The control receives the replaced character instead of the typed one.
        QKeyEvent replaced(QEvent::KeyPress, QtKeyForAscii(ascii),
                           event->modifiers() & ~Qt::KeypadModifier, QString(QChar(ascii)));
        reinjecting_ = true;
        QCoreApplication::sendEvent(w, &replaced);
        reinjecting_ = false;
        return true;
    }
    return false;
}

void FormRouter::noteKeyboardLeft(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w != nullptr && w != form_.widget() && w->focusPolicy() != Qt::NoFocus && !inOwnDialog(w)) {
        keyboardLeft_ = w;
    }
}

void FormRouter::markFocus(QObject* watched, bool in) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || w == form_.widget() || !TakesTheKeyboard(w)) {
        return;
    }
    if (in) {
        if (mark_ == nullptr) {
            mark_ = new FocusMark(w->parentWidget());  // owned by the form's widgets
        }
        mark_->Follow(w);
    } else if (mark_ != nullptr) {
        mark_->Leave();
    }
}

void FormRouter::routeFocus(QObject* watched, QFocusEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || w == form_.widget()) {
        return;
    }
    // Opening a pop-up or switching to another window is no focus change of the form. But a
    // control given the focus while the form was away (an opener filling a hidden or
    // inactive form) gets it when the form comes to the front, as a click would give it.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::PopupFocusReason) {
        return;
    }
    if (reason == Qt::ActiveWindowFocusReason) {
        if (event->type() == QEvent::FocusOut) {
            leftWith_ = w;
            return;
        }
        if (w == leftWith_) {
            return;
        }
    }
    // A click on a part of the window that takes no keyboard (a caption, a disabled box)
    // makes the workspace frame around it take the keyboard, and then no key reaches the
    // window. The keyboard goes back to the control, as though the click had missed.
    if (QMdiSubWindow* frame = form_.subWindow();
        frame != nullptr && event->type() == QEvent::FocusOut && reason == Qt::MouseFocusReason &&
        QApplication::focusWidget() == frame) {
        givenBack_ = w;
        QTimer::singleShot(0, this, [this, frame = QPointer<QMdiSubWindow>(frame)] {
            if (givenBack_ && frame && QApplication::focusWidget() == frame &&
                givenBack_->isVisible() && givenBack_->isEnabled()) {
                givenBack_->setFocus(Qt::MouseFocusReason);
            } else {
                givenBack_ = nullptr;
            }
        });
        return;
    }
    if (event->type() == QEvent::FocusIn && w == givenBack_) {
        givenBack_ = nullptr;
        return;
    }
    givenBack_ = nullptr;
    const Handlers* own = find(w);
    if (own == nullptr) {
        return;
    }
    if (event->type() == QEvent::FocusIn && own->gotFocus) {
        err::CatchAndReport(label("GotFocus"), own->gotFocus);
        KeepSelectionPastTheClick(w, reason);
        auto* edit = qobject_cast<QLineEdit*>(w);
        selectedOnEntry_ = edit != nullptr && reason != Qt::MouseFocusReason &&
                                   !edit->text().isEmpty() && edit->selectedText() == edit->text()
                               ? edit
                               : nullptr;
    } else if (event->type() == QEvent::FocusOut && own->lostFocus) {
        err::CatchAndReport(label("LostFocus"), own->lostFocus);
    }
}

}  // namespace forms
