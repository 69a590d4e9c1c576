#include "core/forms/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/forms/FormBase.h"

namespace forms::Mnemonics {
namespace {

bool IsAccessKey(const QKeyEvent& key) {
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    const int k = key.key();
    return mods == Qt::AltModifier &&
           ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9));
}

bool Answers(const QString& caption, int key) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
    return !mnemonic.isEmpty() && mnemonic[0] == QKeyCombination(Qt::AltModifier, Qt::Key(key));
}

// The outermost form around the focus that is not a window of its own (an MDI child or a
// docked panel); null for a focus in a window of its own, whose keys Qt already keeps apart.
QWidget* WindowInFront(QWidget* focus) {
    // The frame of an MDI child holds the keyboard for the window inside it.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(focus); frame != nullptr && frame->widget()) {
        focus = frame->widget();
    }
    QWidget* scope = nullptr;
    for (QWidget* w = focus; w != nullptr; w = w->parentWidget()) {
        if (w->isWindow() || w->windowType() == Qt::SubWindow) {
            break;
        }
        if (dynamic_cast<FormBase*>(w) != nullptr) {
            scope = w;
        }
    }
    return scope;
}

struct Target {
    QWidget* widget = nullptr;
    int tab = -1;  // a tab of a tab bar
};

// The window's controls that answer the key. `greyed` tells that a disabled one does: Qt
// still counts its key against the menu bar's, so that neither would act.
std::vector<Target> TargetsOf(QWidget* scope, int key, bool& greyed) {
    std::vector<Target> targets;
    greyed = false;
    const auto usable = [scope](const QWidget* w) {
        return w->isVisible() && w->isEnabled() && w->window() == scope->window();
    };
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (!usable(w)) {
            if (auto* button = qobject_cast<QAbstractButton*>(w);
                button != nullptr && button->isVisible() && Answers(button->text(), key)) {
                greyed = true;
            }
            continue;
        }
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (Answers(button->text(), key)) {
                targets.push_back({w});
            }
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy() != nullptr && usable(label->buddy()) &&
                Answers(label->text(), key)) {
                targets.push_back({w});
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                if (tabs->isTabEnabled(i) && tabs->isTabVisible(i) &&
                    Answers(tabs->tabText(i), key)) {
                    targets.push_back({w, i});
                }
            }
        }
    }
    return targets;
}

void Activate(const Target& target) {
    if (auto* tabs = qobject_cast<QTabBar*>(target.widget)) {
        tabs->setCurrentIndex(target.tab);
    } else if (auto* label = qobject_cast<QLabel*>(target.widget)) {
        label->buddy()->setFocus(Qt::ShortcutFocusReason);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target.widget)) {
        // A check box or option takes the focus with its change; a command button leaves
        // the focus where the dealer was (the grid's row stays current).
        if (button->isCheckable() && button->focusPolicy() != Qt::NoFocus) {
            button->setFocus(Qt::ShortcutFocusReason);
        }
        button->click();
    }
}

// Several controls of one window with the same key: each press moves the focus to the next,
// as on the desktop, and clicks nothing.
void FocusNext(const std::vector<Target>& targets) {
    const QWidget* focus = QApplication::focusWidget();
    auto at = std::find_if(targets.begin(), targets.end(),
                           [focus](const Target& t) { return t.widget == focus; });
    at = at == targets.end() || std::next(at) == targets.end() ? targets.begin() : std::next(at);
    QWidget* next = at->widget;
    if (auto* label = qobject_cast<QLabel*>(next)) {
        next = label->buddy();
    }
    next->setFocus(Qt::ShortcutFocusReason);
}

// The main window's menu bar when the keys can reach it.
QMenuBar* MenuBarOf(const QWidget* widget) {
    const auto* main = qobject_cast<const QMainWindow*>(widget->window());
    auto* bar = main != nullptr ? qobject_cast<QMenuBar*>(main->menuWidget()) : nullptr;
    return bar != nullptr && bar->isVisible() && bar->isEnabled() ? bar : nullptr;
}

// The first top menu of the bar that answers the key (any menu for key 0), null when none.
QAction* MenuOf(const QMenuBar* bar, int key) {
    if (bar == nullptr) {
        return nullptr;
    }
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator() &&
            (key == 0 || Answers(action->text(), key))) {
            return action;
        }
    }
    return nullptr;
}

class KeyboardFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress) {
            altAlone_ = false;
        }
        if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress &&
             type != QEvent::KeyRelease) ||
            !watched->isWidgetType()) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        if (menuBarKey(widget, *key)) {
            return true;
        }
        return type != QEvent::KeyRelease && IsAccessKey(*key) && accessKey(widget, *key);
    }

private:
    // F10, or Alt pressed and let go with no key between, opens the main window's first menu;
    // the arrows go on from there.
    bool menuBarKey(QWidget* widget, const QKeyEvent& key) {
        const bool alt = key.key() == Qt::Key_Alt;
        if (key.type() == QEvent::KeyRelease) {
            if (alt && std::exchange(altAlone_, false)) {
                OpenMenu(widget);
            }
            return false;
        }
        if (key.type() == QEvent::KeyPress && alt) {
            altAlone_ = altAlone_ || !key.isAutoRepeat();
            return false;
        }
        if (!alt) {
            altAlone_ = false;
        }
        if (key.type() == QEvent::KeyPress && key.key() == Qt::Key_F10 &&
            (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            return OpenMenu(widget);
        }
        return false;
    }

    static bool OpenMenu(QWidget* widget) {
        if (QApplication::activePopupWidget() != nullptr) {
            return false;
        }
        QMenuBar* bar = MenuBarOf(widget);
        QAction* first = MenuOf(bar, 0);
        if (first == nullptr) {
            return false;
        }
        bar->setActiveAction(first);
        return true;
    }

    static bool accessKey(QWidget* widget, QKeyEvent& key) {
        QWidget* scope = WindowInFront(widget);
        if (scope == nullptr) {
            return false;
        }
        bool greyed = false;
        const std::vector<Target> targets = TargetsOf(scope, key.key(), greyed);
        QMenuBar* bar = targets.empty() && greyed ? MenuBarOf(scope) : nullptr;
        QAction* menu = MenuOf(bar, key.key());
        if (targets.empty() && menu == nullptr) {
            return false;
        }
        if (key.type() == QEvent::ShortcutOverride) {
            // The key comes to the window as a key press instead of a menu shortcut.
            key.accept();
            return true;
        }
        if (menu != nullptr) {
            // A greyed control's key opens the menu, as it would without the control.
            bar->setActiveAction(menu);
        } else if (targets.size() == 1) {
            Activate(targets.front());
        } else {
            FocusNext(targets);
        }
        return true;
    }

    bool altAlone_ = false;
};

}  // namespace

void Install() {
    // A test may run several applications one after another.
    static QPointer<KeyboardFilter> filter;
    if (filter.isNull() && qApp != nullptr) {
        filter = new KeyboardFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

}  // namespace forms::Mnemonics
