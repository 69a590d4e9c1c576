/*
 * Holds the caller in a modal wait until the window is hidden, with a single-shot timer as the
 * fallback. The timer's handler sets timedOut_ before hiding, which is how ShowModalFor tells a
 * time-out from an answer.
 */
#include "web/frmLoading.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"

namespace pelkui_web {

void RegisterFrmLoading() {
    modules::RegisterWindow<frmLoading>(QStringLiteral("frmLoading"));
}

}  // namespace pelkui_web

frmLoading::frmLoading() : VbForm(QStringLiteral("frmLoading")) {
    setCaption(QStringLiteral("                                    Master Download"));
    // The close button must not end the wait, as the caller would take that for an answer.
    setCloseButtonEnabled(false);
    auto* label = new QLabel(
        QStringLiteral("Please wait while the master files are being downloaded..."), this);
    label->setObjectName(QStringLiteral("lblWait"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    resize(forms::Twips::toPx(4200), forms::Twips::toPx(1100));
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        mdlMainGenericCode::Log(
            QStringLiteral("Master Download: no answer in time; wait window released"));
        timedOut_ = true;
        Hide();
    });
}

void frmLoading::Load() {
    forms::ScaleFormToScreen(*this);
}

bool frmLoading::ShowModalFor(int timeoutSec) {
    // Events still run during the modal wait, so a second call can arrive; it returns at once and
    // leaves the running timer alone.
    if (waiting_) {
        return false;
    }
    waiting_ = true;
    timedOut_ = false;
    // Started before showModal, which blocks until the hide; 30 seconds become 30000 ms.
    timeout_.start(timeoutSec * 1000);
    prompt::Prompt().showModal(*this);
    // Stopped so that it cannot fire after an answered wait.
    timeout_.stop();
    waiting_ = false;
    return timedOut_;
}
