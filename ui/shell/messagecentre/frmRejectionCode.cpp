/*
 * Shows a reject reason read-only in a small dialog that closes by button or Escape.
 * ShowRejectionReason fetches the loaded window, fills its box and then runs it modal through the
 * prompt service. The button and the key both end in unloadForm.
 */
#include "shell/messagecentre/frmRejectionCode.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/WindowRegistration.h"

namespace pelkui_shell_messagecentre {

// The name registered here is the same text the constructor hands to VbForm; change both together.
void RegisterFrmRejectionCode() {
    modules::RegisterWindow<frmRejectionCode>(QStringLiteral("frmRejectionCode"));
}

}  // namespace pelkui_shell_messagecentre

frmRejectionCode::frmRejectionCode() : forms::VbForm(QStringLiteral("frmRejectionCode")) {
    setWindowFlags(Qt::Dialog);
    setCaption(QStringLiteral("Reason For Reject"));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    reason_ = new QLineEdit(frame);
    reason_->setObjectName(QStringLiteral("edtRejCode"));
    reason_->setReadOnly(true);
    auto* inner = new QVBoxLayout(frame);
    inner->addWidget(reason_);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("cmdClose"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(close_, 0, Qt::AlignRight);
    connect(close_, &QPushButton::clicked, this, [this] { unloadForm(); });
    setKeyPreview(true);
    resize(380, 110);
}

void frmRejectionCode::Load() {
    forms::ScaleFormToScreen(*this);
}

// Blanks alone count as empty: "  " shows "New Error Code", while " Late " shows "Late".
void frmRejectionCode::SetReason(const QString& text) {
    const QString trimmed = text.trimmed();
    reason_->setText(trimmed.isEmpty() ? QStringLiteral("New Error Code") : trimmed);
}

void ShowRejectionReason(const QString& reason) {
    frmRejectionCode& w = modules::LoadedWindow<frmRejectionCode>();
    // Writes to the box directly instead of through SetReason, so blanks stay and an empty reason
    // gets no substitute text.
    w.edtRejCode()->setText(reason);
    prompt::Prompt().showModal(w);
}

void frmRejectionCode::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm();
    }
}
