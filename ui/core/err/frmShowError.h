#pragma once
// The error report window: one text box in a fixed font that fills the window. A new report
// replaces the text; a hidden window shows itself (application-modal while a modal window is
// up) and takes the focus. Created on first use and kept.

#include <QPlainTextEdit>

#include "core/forms/VbForm.h"

class frmShowError : public forms::VbForm {
    Q_OBJECT
public:
    frmShowError();

    // The write-only property ErrorReport. Failures to show or focus are ignored.
    void setErrorReport(const QString& text);

    QPlainTextEdit* txtError() const { return txtError_; }

protected:
    void Load() override;

private:
    QPlainTextEdit* txtError_;
};
