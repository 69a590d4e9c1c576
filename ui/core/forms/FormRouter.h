#pragma once
// Sees the key and focus events of the form and of every widget inside it, ahead of the
// widgets themselves, and runs the form's and the controls' toolkit events in toolkit order.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <unordered_map>

#include "core/forms/FormBase.h"

class QFocusEvent;
class QKeyEvent;
class QLineEdit;

namespace forms {

class FocusMark;

class FormRouter : public QObject {
public:
    // The control that last lost the keyboard: the one that had it when the form stopped being
    // in front.
    QWidget* keyboardLeft() const { return keyboardLeft_; }
    // The window a message box belonged to, from the box's answer until the window's activation
    // that follows: that return is no new activation.
    static QPointer<QWidget>& BoxOwner();

    explicit FormRouter(FormBase& form) : form_(form) { watch(form.widget()); }

    struct Handlers {
        KeyCodeHandler keyDown;
        KeyCodeHandler keyUp;
        KeyAsciiHandler keyPress;
        FocusHandler gotFocus;
        FocusHandler lostFocus;
    };

    Handlers& handlersOf(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* object);

    QString label(const char* event) const;

    // A message box or dialog opened over the form is its child but a window of its own: its
    // keys are its own. Enter on a box's OK would otherwise run the form's Enter again and
    // open the next box over it.
    bool inOwnDialog(const QWidget* w) const;

    const Handlers* find(QWidget* w) const;

    // A key a child left unaccepted travels on to its parents as the same event object; it is
    // routed once, at the first widget that saw it. A new key (which may be made where the last
    // one lay) is announced by its shortcut check first, which forgets the last one.
    bool isPropagation(QWidget* w, const QKeyEvent* event) const;

    bool routeKey(QWidget* w, QKeyEvent* event);

    void noteKeyboardLeft(QObject* watched);

    void markFocus(QObject* watched, bool in);

    void routeFocus(QObject* watched, QFocusEvent* event);

    FormBase& form_;
    std::unordered_map<QObject*, Handlers> handlers_;
    const QEvent* lastEvent_ = nullptr;
    QPointer<QWidget> lastReceiver_;
    // The control that had the focus when the form last stopped being the active window.
    QPointer<QWidget> leftWith_;
    // The control the keyboard is being given back to after a click its frame took.
    QPointer<QWidget> givenBack_;
    // A box its GotFocus selected whole, the keyboard having come by a key: its first click.
    QPointer<QLineEdit> selectedOnEntry_;
    QPointer<QWidget> keyboardLeft_;
    QPointer<FocusMark> mark_;
    bool reinjecting_ = false;
};

}  // namespace forms
