#include "core/forms/VbForm.h"

#include <QApplication>
#include <QCloseEvent>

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
    QWidget::setVisible(visible);
    if (handsBack) {
        ActivateMainWindow();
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
    if (visible) {
        prepareShow();
    }
    QMainWindow::setVisible(visible);
}

void VbMdiForm::closeEvent(QCloseEvent* event) {
    handleCloseEvent(event);
}

}  // namespace forms
