/*
 * Holds order actions back until an investor has typed the log-on password again.
 * TransactionAllowed is the way in: it answers true for any other log-on or once the shared flag
 * in startup::State() is set, otherwise it shows the window and answers false. Submitting the
 * right password sets that flag, enables order entry and unloads the window. Both ways of closing
 * it here empty the password box first and then bring the workspace's front window forward.
 */
#include "shell/modules/frmAuthentication.h"

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/WindowTools.h"
#include "core/forms/WorkspaceActivation.h"
#include "core/prompt/Prompt.h"
#include "core/session/SessionState.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WindowRegistration.h"

namespace pelkui_shell_modules {

void RegisterFrmAuthentication() {
    modules::RegisterWindow<frmAuthentication>(QStringLiteral("frmAuthentication"));
}

}  // namespace pelkui_shell_modules

namespace {

using forms::Twips::Place;

}  // namespace

frmAuthentication::frmAuthentication() : forms::VbForm(QStringLiteral("frmAuthentication")) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    forms::NoMinMaxButtons(this);
    setCaption(QStringLiteral("Transaction Authentication"));
    setKeyPreview(true);
    // Asked after the log-on, over the workspace rather than over whichever strip was active.
    setDialogOverWorkspace(true);
    lbltransAuth_ = new QLabel(QStringLiteral("Transaction  Authentication  : :"), this);
    lbltransAuth_->setObjectName(QStringLiteral("lbltransAuth"));
    lblEnterPass_ = new QLabel(QStringLiteral("Enter Password"), this);
    lblEnterPass_->setObjectName(QStringLiteral("lblEnterPass"));
    edtPassword_ = new QLineEdit(this);
    edtPassword_->setObjectName(QStringLiteral("edtPassword"));
    edtPassword_->setEchoMode(QLineEdit::Password);
    edtPassword_->setContextMenuPolicy(Qt::NoContextMenu);
    cmdSubmit_ = new QPushButton(QStringLiteral("Submit"), this);
    cmdSubmit_->setObjectName(QStringLiteral("cmdSubmit"));
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // Positions are in twips, 1440 to the inch. The Cancel button ends at 2800 + 1000 = 3800
    // across and 1050 + 375 = 1425 down, so it fits the fixed 4000 by 1600; a control moved or
    // added has to stay within that.
    Place(lbltransAuth_, 120, 120, 3600, 285);
    Place(lblEnterPass_, 120, 600, 1400, 285);
    Place(edtPassword_, 1600, 570, 2200, 315);
    Place(cmdSubmit_, 1600, 1050, 1000, 375);
    Place(cmdCancel_, 2800, 1050, 1000, 375);
    setFixedSize(forms::Twips::toPx(4000), forms::Twips::toPx(1600));
    connect(cmdSubmit_, &QPushButton::clicked, this, [this] { cmdSubmit_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    onKeyPress(edtPassword_, [this](int16_t& key) {
        if (key == 13) {
            key = 0;
            cmdSubmit_Click();
        }
    });
}

void frmAuthentication::Load() {
    Move(4000, 6050);
    edtPassword_->clear();
    forms::ScaleFormToScreen(*this);
    // Scaled to a small screen, the window keeps room for its whole title; its fields stay in
    // the middle.
    const int wanted = forms::TitleWidth(Caption());
    if (width() < wanted) {
        // Half the missing width goes to the left of the fields: a title needing 300 px over a
        // window of 260 moves each field 20 px right before the width is set to 300. An odd
        // difference is rounded down.
        const int shift = (wanted - width()) / 2;
        for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A child that is a window of its own is positioned on the screen, not inside this
            // form, so it is not shifted.
            if (!control->isWindow()) {
                control->move(control->x() + shift, control->y());
            }
        }
        setFixedWidth(wanted);
    }
}

// Escape cancels whichever field has the keyboard, because the constructor turned key preview on.
void frmAuthentication::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        cmdCancel_Click();
    }
}

void frmAuthentication::cmdSubmit_Click() {
    const QString typed = edtPassword_->text();
    if (typed.isEmpty()) {
        prompt::MsgBox(QStringLiteral("Enter Password"));
        edtPassword_->setFocus();
        return;
    }
    if (session::IsLogonPassword(typed)) {
        edtPassword_->clear();
        prompt::MsgBox(QStringLiteral("Password Authenticated"), prompt::vbInformation);
        // Set before EnableEntryOrder, so a TransactionAllowed call made from there on already
        // answers true.
        startup::State().IsTransactionAuthenticated = true;
        modules::Entry().EnableEntryOrder();
        unloadForm();
        // A window opened while the password was asked comes to the front with the keyboard.
        forms::ActivateWorkspaceFront();
        return;
    }
    prompt::MsgBox(QStringLiteral("Invalid Password"));
    edtPassword_->clear();
    edtPassword_->setFocus();
}

void frmAuthentication::cmdCancel_Click() {
    edtPassword_->clear();
    unloadForm();
    forms::ActivateWorkspaceFront();
}

namespace startup {

bool TransactionAllowed(bool modal) {
    if (!session::Session().InvestorLogin) {
        return true;
    }
    auto& window = forms::FormRegistry::Get<frmAuthentication>();
    if (State().IsTransactionAuthenticated) {
        if (window.Visible()) {
            window.Hide();
        }
        return true;
    }
    if (modal) {
        prompt::Prompt().showModal(window);
    } else {
        window.Show();
    }
    // False even when a modal window has just accepted the password: the flag was read before the
    // window was shown. The caller drops the action, and the next attempt passes.
    return false;
}

}  // namespace startup
