#pragma once
// The Qt classes that carry a form: VbForm for ordinary and MDI child windows, VbMdiForm for
// the main window that holds the MDI area.

#include <QMainWindow>
#include <QWidget>

#include "core/forms/FormBase.h"

namespace forms {

class VbForm : public QWidget, public FormBase {
    Q_OBJECT
public:
    explicit VbForm(const QString& formName, QWidget* parent = nullptr);
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void dropNativeWindow() override { destroy(true, true); }
};

class VbMdiForm : public QMainWindow, public FormBase {
    Q_OBJECT
public:
    explicit VbMdiForm(const QString& formName, QWidget* parent = nullptr);
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The shown main window takes the keyboard, as a window manager gives it back the activation.
void ActivateMainWindow();

}  // namespace forms
