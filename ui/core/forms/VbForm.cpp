#include "core/forms/VbForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>

namespace forms {

VbForm::VbForm(const QString& formName, QWidget* parent)
    : QWidget(parent), FormBase(this, formName) {}

void VbForm::setVisible(bool visible) {
    if (visible) {
        prepareShow();
    }
    // A window of its own that had the keyboard gives it back to the main window when it goes,
    // as a window manager would; without one the dealer's next key would go nowhere.
    const bool handsBack = !visible && isWindow() && isVisible() && isActiveWindow();
    const QPointer<QWidget> owner = dialogOwner();
    QWidget::setVisible(visible);
    if (handsBack) {
        // A dialog gives it back to the window it belongs to.
        if (owner != nullptr && owner->isVisible()) {
            owner->activateWindow();
        } else {
            ActivateMainWindow();
        }
    }
}

void ActivateMainWindow() {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (dynamic_cast<VbMdiForm*>(top) != nullptr && top->isVisible()) {
            top->activateWindow();
            return;
        }
    }
}

void VbForm::closeEvent(QCloseEvent* event) {
    handleCloseEvent(event);
}

VbMdiForm::VbMdiForm(const QString& formName, QWidget* parent)
    : QMainWindow(parent), FormBase(this, formName) {}

void VbMdiForm::setVisible(bool visible) {
    if (visible && !isLoaded()) {
        // On the screen before its Load shows the first windows over it: a window manager
        // keeps a window over its owner only when it knew the owner as the window came.
        QMainWindow::setVisible(true);
        prepareShow();
        return;
    }
    if (visible) {
        // The windows its Load shows open inside it.
        setProperty("pelkOpening", true);
        prepareShow();
        setProperty("pelkOpening", QVariant());
    }
    QMainWindow::setVisible(visible);
}

void VbMdiForm::closeEvent(QCloseEvent* event) {
    handleCloseEvent(event);
}

}  // namespace forms
