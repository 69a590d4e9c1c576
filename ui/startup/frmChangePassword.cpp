/*
 * Replaces the log-on password and handles both outcomes of the request. cmdok_Click runs
 * Validations, sends the entries as wide strings and unloads the window, so the answer is dealt
 * with outside it. PasswordChangePending joins the two halves: it is set before the send, then
 * cleared by TakePasswordChangeRefusal for a log-on result with a nonzero code, or by
 * fnPasswordActivation, which reports the change and ends the program. Load must have subscribed
 * to the answer's topic before a request goes out.
 */
#include "startup/frmChangePassword.h"

#include <QGridLayout>
#include <QHBoxLayout>

#include <string.h>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlStructure.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/platform/bstr.h"
#include "pelk/records/logon.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ProcessEnd.h"

namespace {

// Plain range tests keep the rules to ASCII; QChar::isDigit and isLetter would also accept the
// digits and letters of other scripts.
bool IsAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool IsAsciiLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

QLineEdit* MaskedBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));  // "*"
    box->setContextMenuPolicy(Qt::NoContextMenu);
    // Well above the 12 characters Validations allows, so a password of 13 is refused with a
    // message and not silently cut to 12 by the box.
    box->setMaxLength(64);
    return box;
}

// Overwrites the text's characters before the string lets them go.
void Wipe(QString& text) {
    text.fill(QLatin1Char('\0'));
    text.clear();
}

// Clears the characters up to the terminator in place: 8 characters of char16_t are 16 bytes. A
// null pointer is skipped.
void WipeBstr(platform::Bstr& text) {
    if (char16_t* clear = text.get()) {
        explicit_bzero(clear, std::char_traits<char16_t>::length(clear) * sizeof(char16_t));
    }
}

platform::Bstr Wide(const QString& text) {
    QByteArray bytes = text.toUtf8();
    platform::Bstr wide(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    // The UTF-8 copy holds the password too. explicit_bzero is used because the compiler may drop
    // a plain memset on memory that is about to be released.
    explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
    return wide;
}

}  // namespace

// Every control has the form as its parent, directly or through the layouts, so Qt deletes them
// with it and the class needs no destructor.
frmChangePassword::frmChangePassword() : forms::VbForm(QStringLiteral("frmChangePassword")) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Change Password"));
    setOpensInsideWorkspace(true);
    // Escape leaves as Cancel does, as the other dialogs do.
    setClosesOnEscape(true);
    lbloldpass_ = new QLabel(QStringLiteral("Old Password"), this);
    lbloldpass_->setObjectName(QStringLiteral("lbloldpass"));
    lblnewpass_ = new QLabel(QStringLiteral("New Password"), this);
    lblnewpass_->setObjectName(QStringLiteral("lblnewpass"));
    lblconfirmpass_ = new QLabel(QStringLiteral("Confirm Password"), this);
    lblconfirmpass_->setObjectName(QStringLiteral("lblconfirmpass"));
    edtoldpassword_ = MaskedBox(this, "edtoldpassword");
    edtnewpassword_ = MaskedBox(this, "edtnewpassword");
    edtconfirmpassword_ = MaskedBox(this, "edtconfirmpassword");
    cmdok_ = new QPushButton(QStringLiteral("OK"), this);
    cmdok_->setObjectName(QStringLiteral("cmdok"));
    // Enter in one of the boxes presses OK.
    cmdok_->setDefault(true);
    cmdcancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdcancel_->setObjectName(QStringLiteral("cmdcancel"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    grid->addWidget(lbloldpass_, 0, 0);
    grid->addWidget(edtoldpassword_, 0, 1);
    grid->addWidget(lblnewpass_, 1, 0);
    grid->addWidget(edtnewpassword_, 1, 1);
    grid->addWidget(lblconfirmpass_, 2, 0);
    grid->addWidget(edtconfirmpassword_, 2, 1);
    auto* buttons = new QHBoxLayout;
    // Two buttons that touch read as one.
    buttons->setSpacing(forms::Twips::toPx(180));
    buttons->addStretch(1);
    buttons->addWidget(cmdok_);
    buttons->addWidget(cmdcancel_);
    grid->addLayout(buttons, 3, 0, 1, 2);
    edtoldpassword_->setMinimumWidth(forms::Twips::toPx(2400));
    // The layout's own height is kept, since expanding to 0 changes nothing, while the width is at
    // least 4800 twips, which at 1440 to the inch is three and a third inches.
    setFixedSize(sizeHint().expandedTo(QSize(forms::Twips::toPx(4800), 0)));

    connect(cmdok_, &QPushButton::clicked, this, [this] { cmdok_Click(); });
    connect(cmdcancel_, &QPushButton::clicked, this, [this] { cmdcancel_Click(); });
    for (QLineEdit* box : {edtoldpassword_, edtnewpassword_, edtconfirmpassword_}) {
        // The key arrives by reference, so writing back the 0 that keyvalid gives for a space is
        // what discards it.
        onKeyPress(box, [](int16_t& key) { key = keyvalid(key); });
    }
}

void frmChangePassword::Load() {
    // First: a set-up step that fails is reported and ends the load, and the window still
    // opens laid out for the screen.
    forms::ScaleFormToScreen(*this);
    // The message codes are initialised before ResponseCode is read for the subscription below;
    // cmdok_Click takes its RequestCode from the same set.
    mdlMain::InitIniFiles();
    mdlStructure::InitMessageCodes();
    // The answer's topic, once per process, however often the window is opened.
    notification::MainSubscriptions::Subscribe(mdlMainGenericCode::ClientHandle(),
                                               mdlStructure::ChangePasswordCodes().ResponseCode);
    refdata::Settings().WriteLog(2, 1, QStringLiteral("UIChangePassword Subscribed..."));
}

int16_t frmChangePassword::keyvalid(int16_t keyAscii) {
    return keyAscii == 32 ? int16_t{0} : keyAscii;
}

// Both kinds must occur: "abc123" passes, "abcdef" and "123456" do not. An accented letter counts
// as neither.
bool frmChangePassword::checkAlphaNumeric(const QString& text) {
    bool digit = false;
    bool letter = false;
    for (const QChar c : text) {
        digit = digit || IsAsciiDigit(c);
        letter = letter || IsAsciiLetter(c);
    }
    return digit && letter;
}

// Whatever the two ASCII tests reject counts as special, so "#" does and so does an accented
// letter. Together with checkAlphaNumeric a password needs a digit, a letter and one other
// character.
bool frmChangePassword::specialCheck(const QString& text) {
    for (const QChar c : text) {
        if (!IsAsciiDigit(c) && !IsAsciiLetter(c)) {
            return true;
        }
    }
    return false;
}

// The conditions are all worked out while the table is built, but only the first failing rule is
// reported, so the order of the rows decides which message the user sees. "abc12" fails both the
// special character and the length rule and gets the message of the former; "abc#12" passes every
// rule on the new text alone.
bool frmChangePassword::Validations() {
    const QString oldText = edtoldpassword_->text();
    const QString newText = edtnewpassword_->text();
    struct Rule {
        bool passes;
        const char* message;
        int icon;
        QString title;
        QLineEdit* focus;
    };
    const QString password = QStringLiteral("Password");
    const QString invalid = QStringLiteral("Invalid Password");
    const Rule rules[] = {
        {session::IsLogonPassword(oldText.trimmed()), "Old password incorrect. Retry.",
         prompt::vbCritical, QString(), edtoldpassword_},
        {checkAlphaNumeric(newText), "New Password must contain atleast one Alphanumeric Character",
         prompt::vbInformation, password, edtnewpassword_},
        {specialCheck(newText), "Enter atleast one Special Character", 0,
         QStringLiteral("Change Password "), edtnewpassword_},
        {newText.size() >= 6, "Password must be atleast 6 characters", prompt::vbInformation,
         invalid, edtnewpassword_},
        {newText.size() <= 12, "Password can be atmost 12 characters", prompt::vbInformation,
         invalid, edtnewpassword_},
        {newText != oldText, "Please enter a different password", prompt::vbExclamation, password,
         edtnewpassword_},
        {edtconfirmpassword_->text() == newText, "Passwords mismatch. Retype new password",
         prompt::vbInformation, password, edtconfirmpassword_},
    };
    for (const Rule& rule : rules) {
        if (!rule.passes) {
            prompt::MsgBox(QLatin1String(rule.message), rule.icon, rule.title);
            // The focus goes to the box the rule names, with its text selected, so that typing
            // replaces the rejected entry.
            rule.focus->setFocus();
            rule.focus->selectAll();
            return false;
        }
    }
    return true;
}

void frmChangePassword::cmdok_Click() {
    // Tested before the rules, so an empty old password gets this message and not the one for an
    // incorrect password.
    if (edtoldpassword_->text().isEmpty() || edtnewpassword_->text().isEmpty() ||
        edtconfirmpassword_->text().isEmpty()) {
        prompt::MsgBox(QStringLiteral("Please Enter All Fields"), prompt::vbExclamation,
                       QStringLiteral("Password"));
        edtoldpassword_->setFocus();
        return;
    }
    if (!Validations()) {
        return;
    }
    const platform::Bstr user(mdlMain::Get_UserName().trimmed().toStdString());
    QString oldText = edtoldpassword_->text();
    QString newText = edtnewpassword_->text();
    platform::Bstr oldWide = Wide(oldText);
    platform::Bstr newWide = Wide(newText);
    Wipe(oldText);
    Wipe(newText);
    // The boxes are emptied before the send, and the wide copies are all that the request needs
    // from here on.
    for (QLineEdit* box : {edtoldpassword_, edtnewpassword_, edtconfirmpassword_}) {
        box->clear();
    }
    // The record holds three pointers and no characters, in the order user, old, new. The strings
    // behind them must therefore outlive the Send call and may be wiped only after it.
    const pelk::records::ChangePasswordRec rec{user.get(), oldWide.get(), newWide.get()};
    // Set before the send, so that an answer cannot arrive while the change still counts as not
    // pending.
    startup::PasswordChangePending() = true;
    // A refused change comes back as a log-on result.
    session::Flags().Awaited.LogonResult = true;
    mdlMainGenericCode::Send(static_cast<int32_t>(hWnd()),
                             mdlStructure::ChangePasswordCodes().RequestCode.toLatin1().constData(),
                             &rec, sizeof rec);
    WipeBstr(oldWide);
    WipeBstr(newWide);
    refdata::Settings().WriteLog(2, 1,
                                 QStringLiteral("UIChangePassword Request Send the Message..."));
    unloadForm();
}

void frmChangePassword::cmdcancel_Click() {
    unloadForm();
}

namespace startup {

// Separates a refused change from an ordinary log-on result, as both arrive through the same flag
// and response code. Each early return leaves the flags as they were, so the result stays
// available to other code.
bool TakePasswordChangeRefusal() {
    session::NotificationFlags& f = session::Flags();
    if (!PasswordChangePending() || !f.LogonResponseReceived) {
        return false;
    }
    const forms::FormBase* logon = forms::FormRegistry::FindByName(QStringLiteral("frmLogOn"));
    // With the log-on window on screen the result belongs to the log-on being made there.
    if (logon != nullptr && logon->isLoaded() && logon->Visible()) {
        return false;
    }
    const int32_t code = session::Session().Logon.ResponseCode;
    // Zero is no refusal; the change stays pending until fnPasswordActivation clears it.
    if (code == 0) {
        return false;
    }
    // Both flags are cleared before the box is shown, so a further call made while it is open ends
    // at the first test and the refusal is reported once.
    f.LogonResponseReceived = false;
    PasswordChangePending() = false;
    // The refusal came as a log-on result, which marks a log-on under way; within a session
    // already set up it is none, and a later link drop must not ask for a restart.
    if (State().LogonCompleted) {
        f.LogonPending = false;
    }
    QString text = ErrorText(code).trimmed();
    // A code without a text still tells the user something: 57 would give "The password was not
    // changed (code 57)".
    if (text.isEmpty()) {
        text = QStringLiteral("The password was not changed (code %1)").arg(code);
    }
    messagecentre::RespLogMessages(QStringLiteral("   ") + text, 4);
    prompt::MsgBox(text, prompt::vbExclamation, QStringLiteral("Password"));
    return true;
}

}  // namespace startup

namespace mdlMainGenericCode {

void fnPasswordActivation() {
    const session::NotificationFlags& f = session::Flags();
    // Returns only when both tests fail. Status 4 goes on whatever the response code is, and
    // another status goes on only with code 0; status 2 with code 5 stops here and leaves the
    // change pending.
    if (f.PasswordStatus != 4 && session::Session().Logon.ResponseCode != 0) {
        return;
    }
    startup::PasswordChangePending() = false;
    // The window may have been opened again since the request. The cast gives null when no such
    // form is found or it is of another type, and there is then nothing to clear.
    if (auto* window = dynamic_cast<frmChangePassword*>(
            forms::FormRegistry::FindByName(QStringLiteral("frmChangePassword")))) {
        window->edtoldpassword()->clear();
        window->edtnewpassword()->clear();
        window->edtconfirmpassword()->clear();
    }
    prompt::MsgBox(QStringLiteral("Your password has been changed and activated. Please restart "
                                  "the application."),
                   prompt::vbInformation, QStringLiteral("Kvo - Password Activation"));
    // The program ends as a quit ends it: the dealer's windows are kept for the next start and
    // the server is told the session is over.
    mdlMainGenericCode::EndApplication();
}

void RegisterFrmChangePassword() {
    auto registration =
        modules::RegisterWindow<frmChangePassword>(QStringLiteral("frmChangePassword"));
    // Both procedure names lead to the same function, so a caller may use either one.
    for (const char* name :
         {modules::kPasswordActivationProcedure, modules::kCheckPasswordActivationProcedure}) {
        registration.procedure(QString::fromLatin1(name),
                               std::function<void()>(fnPasswordActivation));
    }
}

}  // namespace mdlMainGenericCode
