#include "core/forms/VbForm.h"

#include <QCloseEvent>

namespace forms {

VbForm::VbForm(const QString& formName, QWidget* parent)
    : QWidget(parent), FormBase(this, formName) {}

void VbForm::setVisible(bool visible) {
    if (visible) {
        prepareShow();
    }
    QWidget::setVisible(visible);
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
