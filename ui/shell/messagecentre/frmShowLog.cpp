/*
 * Shows a text file in an unwrapped plain-text box and saves the box's text to another file.
 * LoadFile makes sure the form is loaded before it fills the box, and Command1_Click writes out
 * whatever the box then holds. Failures on either path end in the same message box. The two
 * controls have no layout object: resizeEvent places them, so a new control has to be placed there
 * as well.
 */
#include "shell/messagecentre/frmShowLog.h"

#include <QFile>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/WindowRegistration.h"

namespace pelkui_shell_messagecentre {

void RegisterFrmShowLog() {
    modules::RegisterWindow<frmShowLog>(QStringLiteral("frmShowLog"))
        .workspace(menus::miPelk, modules::Placement::Single);
}

}  // namespace pelkui_shell_messagecentre

namespace {

constexpr int kMinTwips = 2000;

int Px(double twips) {
    return forms::Twips::toPx(twips);
}

void Tell(const QString& text) {
    prompt::Prompt().message(text, QStringLiteral("Pelk"), prompt::Icon::Exclamation,
                             prompt::Buttons::OK, 1);
}

}  // namespace

frmShowLog::frmShowLog() : forms::VbForm(QStringLiteral("frmShowLog")) {
    setMdiChild(true);
    setCaption(QStringLiteral("Log Message"));
    log_ = new QTextEdit(this);
    log_->setObjectName(QStringLiteral("txtLog"));
    log_->setAcceptRichText(false);
    log_->setLineWrapMode(QTextEdit::NoWrap);
    save_ = new QPushButton(QStringLiteral("Save Messages"), this);
    save_->setObjectName(QStringLiteral("Command1"));
    save_->resize(Px(1500), Px(315));
    connect(save_, &QPushButton::clicked, this, [this] { Command1_Click(); });
    setKeyPreview(true);
    resize(Px(9915), Px(4769));
}

// Goes back to the base size in twips, keeping the position, before scaling, so that the scaling
// starts from the same size whatever the window had before.
void frmShowLog::Load() {
    Move(Left(), Top(), 9915, 4769);
    forms::ScaleFormToScreen(*this);
}

bool frmShowLog::LoadFile(const QString& path) {
    ensureLoaded();
    QFile file(path);
    // On failure the text shown earlier stays in the box and the caller gets false.
    if (!file.open(QIODevice::ReadOnly)) {
        Tell(QStringLiteral("Cannot read the file %1").arg(path));
        return false;
    }
    log_->setPlainText(QString::fromUtf8(file.readAll()));
    return true;
}

// A cancelled or blank choice ends quietly. Otherwise ".txt" is added, so "day1" is written as
// "day1.txt", and an existing file of that name is replaced.
void frmShowLog::Command1_Click() {
    prompt::FileRequest request;
    request.filter = QStringLiteral("*.txt");
    const std::optional<QString> chosen = prompt::Prompt().saveFile(request);
    if (!chosen || chosen->trimmed().isEmpty()) {
        return;
    }
    const QString path = *chosen + QStringLiteral(".txt");
    QFile out(path);
    const QByteArray text = log_->toPlainText().toUtf8();
    // The write is tried only after a successful open; a count short of the full UTF-8 size is
    // reported like a failed open.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text) != text.size()) {
        Tell(QStringLiteral("Cannot write the file %1").arg(path));
    }
}

void frmShowLog::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        unloadForm();
    }
}

void frmShowLog::resizeEvent(QResizeEvent* event) {
    forms::VbForm::resizeEvent(event);
    // Whole pixels of at least 2000 twips.
    const int minPx = static_cast<int>(std::ceil(kMinTwips / forms::Twips::perPixel()));
    // Resizing here brings a further resize event with both sides large enough, and that one lays
    // out the controls; hence the return. At 15.0 twips to the pixel the minimum is 133.33,
    // rounded up to 134.
    if (width() < minPx || height() < minPx) {
        resize(std::max(width(), minPx), std::max(height(), minPx));
        return;
    }
    // Never narrower than its caption, whatever scaling the window had; the bar below the log
    // is as tall as the scaled button.
    save_->resize(std::max(save_->width(), save_->sizeHint().width()), save_->height());
    // The log gives up this height at the bottom. With a button 40 pixels tall and Px(320) below
    // that, a window 500 high leaves 460 for the log, and the button sits in the right corner
    // underneath.
    const int bar = std::max(Px(320), save_->height());
    log_->setGeometry(0, 0, width(), height() - bar);
    save_->move(width() - save_->width(), height() - bar);
}
