#include "core/err/frmShowError.h"

#include <QApplication>
#include <QFont>
#include <QVBoxLayout>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"

namespace pelkcore {

void RegisterFrmShowError() {
    forms::FormRegistry::Register<frmShowError>(QStringLiteral("frmShowError"));
}

}  // namespace pelkcore

namespace {}

frmShowError::frmShowError() : forms::VbForm(QStringLiteral("frmShowError")) {
    setCaption(QStringLiteral("Error Report"));
    setOpensInsideWorkspace(true);
    txtError_ = new QPlainTextEdit(this);
    txtError_->setObjectName(QStringLiteral("txtError"));
    txtError_->setReadOnly(true);
    txtError_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    txtError_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtError_);
    resize(720, 360);
}

void frmShowError::Load() {
    forms::ScaleFormToScreen(*this);
}

void frmShowError::setErrorReport(const QString& text) {
    ensureLoaded();
    txtError_->setPlainText(text);
    if (!Visible()) {
        // A modeless window would be unreachable under an open modal one; otherwise it is a
        // framed window of the workspace, with a close box whatever the desktop draws.
        const bool modal = QApplication::activeModalWidget() != nullptr;
        if (subWindow() == nullptr) {
            setMdiChild(!modal);
        }
        setWindowModality(modal && subWindow() == nullptr ? Qt::ApplicationModal : Qt::NonModal);
        Show();
    }
    activateWindow();
    txtError_->setFocus();
}
