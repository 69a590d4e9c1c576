/*
 * Locks the program behind a modal dialog until the log-on password is entered. LockWorkstation
 * shows frmLock in a loop, cmdOK_Click leaves the text in LockEntry and unloads the form, and the
 * loop then checks that entry. The dialog itself never judges the password. Three wrong entries
 * end the program, and a log-off during the lock releases it.
 */
#include "startup/frmLock.h"

#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"

namespace {

// The lock's message: the blanks or the line break in its text part two sentences, and each
// stands on a line of its own, centred on the same axis; the blanks themselves draw nothing.
class SentenceLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's painting altogether, so the label's word wrap has no effect on what is
    // drawn. The rows are centred as a block: two rows of 16 pixels in a height of 40 start at (40
    // - 32) / 2 = 4, the second at 20.
    void paintEvent(QPaintEvent* /*event*/) override {
        // A single blank does not split, so the words of a sentence stay together.
        static const QRegularExpression kBreak(QStringLiteral("\\s{2,}|\\r?\\n"));
        const QStringList lines = text().trimmed().split(kBreak, Qt::SkipEmptyParts);
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect room = contentsRect();
        const int line = fontMetrics().lineSpacing();
        const int top = room.top() + (room.height() - line * static_cast<int>(lines.size())) / 2;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRect row(room.left(), top + static_cast<int>(i) * line, room.width(), line);
            painter.drawText(row, Qt::AlignHCenter | Qt::AlignVCenter, lines[i].trimmed());
        }
    }
};

}  // namespace

namespace pelkui_startup {

void RegisterFrmLock() {
    modules::RegisterWindow<frmLock>(QStringLiteral("frmLock"));
}

}  // namespace pelkui_startup

namespace {

// True from the start of LockWorkstation until one of its exits. Each exit must clear it, or later
// locks would be ignored.
bool& Active() {
    static bool active = false;
    return active;
}

// Lives outside the dialog, so the count survives the form being unloaded between tries.
int& WrongEntries() {
    static int count = 0;
    return count;
}

}  // namespace

frmLock::frmLock() : forms::VbForm(QStringLiteral("frmLock")) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Pelk Kvo Locked. "));
    setOpensInsideWorkspace(true);
    setDialogOverWorkspace(true);
    label1_ = new SentenceLabel(startup::kLockedText, this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    label1_->setAlignment(Qt::AlignCenter);
    txtPassword_ = new QLineEdit(this);
    txtPassword_->setObjectName(QStringLiteral("txtPassword"));
    txtPassword_->setEchoMode(QLineEdit::Password);
    txtPassword_->setStyleSheet(QStringLiteral("lineedit-password-character: 36"));  // "$"
    txtPassword_->setContextMenuPolicy(Qt::NoContextMenu);
    txtPassword_->setMaxLength(64);
    cmdOK_ = new QPushButton(QStringLiteral("&Unlock"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    // Enabled by txtPassword_Change once the box holds more than blanks.
    cmdOK_->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(label1_);
    layout->addWidget(txtPassword_);
    layout->addWidget(cmdOK_, 0, Qt::AlignHCenter);
    label1_->setMinimumHeight(forms::Twips::toPx(600));
    setFixedSize(forms::Twips::toPx(5400), forms::Twips::toPx(2100));

    connect(txtPassword_, &QLineEdit::textChanged, this, [this] { txtPassword_Change(); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
}

void frmLock::Load() {
    txtPassword_->clear();
    cmdOK_->setEnabled(false);
    forms::ScaleFormToScreen(*this);
}

void frmLock::Activate() {
    cmdOK_->setEnabled(false);
}

void frmLock::txtPassword_Change() {
    cmdOK_->setEnabled(!txtPassword_->text().trimmed().isEmpty());
}

void frmLock::cmdOK_Click() {
    // Stored before the box is cleared and the form unloaded, because LockWorkstation reads it as
    // soon as the modal call returns.
    startup::LockEntry() = txtPassword_->text().trimmed();
    txtPassword_->clear();
    unloadForm();
}

namespace startup {

QString& LockEntry() {
    static QString entry;
    return entry;
}

bool LockActive() {
    return Active();
}

void LockWorkstation() {
    // The modal dialog still lets events through, so a second request can arrive while the lock is
    // up; it must not open another loop or reset the count.
    if (Active()) {
        return;
    }
    Active() = true;
    WrongEntries() = 0;
    // A log-off while the lock is up ends the session it guards: the lock goes with it (the
    // password it would ask for is forgotten, so three tries would end the program).
    const bool inSession = !mdlMainGenericCode::State().LoggedOff;
    QString label = kLockedText;
    for (;;) {
        // Emptied for each round. Closing the window without Unlock leaves it empty, which counts
        // as a wrong entry, so three closings end the program as three wrong passwords do.
        LockEntry().clear();
        frmLock& dialog = forms::FormRegistry::Get<frmLock>();
        // Loading comes first, since Load clears the box and scales the form; the label is then
        // set for this round.
        dialog.ensureLoaded();
        dialog.Label1()->setText(label);
        dialog.txtPassword()->clear();
        prompt::Prompt().showModal(dialog);
        // The form may already be gone after cmdOK_Click unloaded it, so it is looked up again and
        // the earlier reference is not used.
        if (forms::FormRegistry::Exists<frmLock>()) {
            forms::FormRegistry::Get<frmLock>().unloadForm();
        }
        if (inSession && mdlMainGenericCode::State().LoggedOff) {
            LockEntry().clear();
            Active() = false;
            return;
        }
        QString entry = LockEntry();
        LockEntry().fill(QLatin1Char('\0'));
        LockEntry().clear();
        const bool right = !entry.isEmpty() && session::IsLogonPassword(entry);
        entry.fill(QLatin1Char('\0'));
        if (right) {
            WrongEntries() = 0;
            Active() = false;
            return;
        }
        // The first and second wrong entries give 1 and 2 and ask again with the retry text; the
        // third gives 3 and falls through to the shutdown.
        if (++WrongEntries() < 3) {
            label = kRetryText;
            continue;
        }
        Active() = false;
        prompt::MsgBox(
            QStringLiteral("Pelk Suspects your intention and the application will shutdown now."),
            prompt::vbCritical, QStringLiteral("Unlock Failed"));
        // The program ends as a quit ends it: the server is told the session is over first.
        mdlMainGenericCode::EndApplication();
        return;
    }
}

}  // namespace startup
