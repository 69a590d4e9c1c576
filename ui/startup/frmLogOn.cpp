#include "startup/frmLogOn.h"
#include "shell/notification/Topics.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QUrl>

#include <string.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/files/IniFile.h"
#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/ClientWindow.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/process.h"
#include "pelk/records/logon.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/SessionRows.h"
#include "startup/Startup.h"
#include "startup/frmChangePassword.h"

using session::Edition;

namespace {

class LogOnOfProgram final : public modules::LogOnCalls {
public:
    void KeepStatusTimer(bool running) override {
        frmLogOn* logon = modules::LoadedWindowOrNull<frmLogOn>();
        if (logon == nullptr || !logon->Visible()) {
            return;
        }
        if (running) {
            logon->tmrStatus()->start();
        } else {
            logon->tmrStatus()->stop();
        }
    }
    void ShowLogOn() override { modules::LoadedWindow<frmLogOn>().ShowAgain(); }
    void ShowChangePassword() override {
        prompt::Prompt().showModal(modules::LoadedWindow<frmChangePassword>());
    }
    void AwaitLogOffAnswer() override { startup::AwaitLogOffAnswer(); }
};

}  // namespace

namespace pelkui_startup {

void RegisterFrmLogOn() {
    modules::InstallAreaCalls<modules::LogOnCalls, LogOnOfProgram>();
    modules::RegisterWindow<frmLogOn>(QStringLiteral("frmLogOn"))
        .row(notification::SessionRows(), &notification::SessionRowRoad::logonAnswered,
             &frmLogOn::CallResponse);
}

}  // namespace pelkui_startup

namespace {

int Px(int twips) {
    return forms::Twips::toPx(twips);
}

using forms::Twips::Place;

// The log-on request carries 12 characters of the user id: the box holds no more than goes out.
constexpr int kMaxUserName = 12;

// The links of the picture: the label, its caption and the main window's command it runs
// (empty: the grievance mail link).
struct Link {
    const char* control;
    const char* caption;
    const char* command;
};
constexpr Link kLinks[] = {
    {"lblNSE", "NSE", menus::mni_nse},
    {"lblBSE", "BSE", menus::mni_bse},
    {"lblSEBI", "SEBI", menus::mni_sebi},
    {"Label4", "FMC", menus::mnifmc},
    {"Label5", "NCDEX", menus::mniNcd},
    {"Label6", "MCX", menus::mniMcxnd},
    {"lblamfi", "AMFI", menus::mni_amfi},
    {"lblBSEInvCompl", "BSE-Investor-Complaints", menus::mni_bseInvComplaints},
    {"lblDisclaimer", "Disclaimer", menus::mni_Disclaimer},
    {"lblTermsAndCond", "Terms and Conditions", menus::mni_TermsandCondition},
    {"lblRixSL", "Rix-SL", menus::mniRixEx},
    {"lblGreivances", "Grievances", ""},
};

}  // namespace

frmLogOn::frmLogOn() : forms::VbForm(QStringLiteral("frmLogOn")) {
    // A new log-on window starts unpressed.
    startup::State().Check1 = false;
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setCaption(QStringLiteral("Pelk Log On"));
    setObjectName(QStringLiteral("frmLogOn"));
    setStyleSheet(
        QStringLiteral("frmLogOn { background: #1f3b63; }"
                       "QLabel#lblLogin, QLabel#lblPassword { color: white; }"));
    setAttribute(Qt::WA_StyledBackground, true);

    // The edition picture: the program's name on the left of the window.
    auto* image = new QLabel(QStringLiteral("Pelk\nWorkstation"), this);
    image->setObjectName(QStringLiteral("Image1"));
    // The name stands in the upper part; the links fill the lower one.
    image->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    image->setStyleSheet(
        QStringLiteral("color: white; background: #16304f; font-size: 20px;"
                       "font-weight: bold; padding-top: 40px;"));
    // The picture reaches the log-on labels, so that the longest link shows whole.
    Place(image, 0, 0, 3300, 3300);
    lblcomp_ = new QLabel(this);
    lblcomp_->setObjectName(QStringLiteral("lblcomp"));
    lblcomp_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    // Two columns of links under the program's name in the picture.
    for (size_t i = 0; i < std::size(kLinks); ++i) {
        auto* link = new QLabel(QString::fromLatin1(kLinks[i].caption), this);
        link->setObjectName(QString::fromLatin1(kLinks[i].control));
        link->setProperty("command", QString::fromLatin1(kLinks[i].command));
        link->setCursor(Qt::PointingHandCursor);
        // The size is the font's, not the style sheet's, so that it follows the screen.
        link->setStyleSheet(QStringLiteral("color: #cfe3ff; text-decoration: underline;"));
        QFont font = link->font();
        font.setPointSizeF(8);
        link->setFont(font);
        link->installEventFilter(this);
        // The longer captions are in the second column, which is the wider; the six rows fill
        // the picture's lower part.
        const int row = static_cast<int>(i / 2);
        if (i % 2 == 0) {
            Place(link, 90, 1950 + row * 220, 960, 220);
        } else {
            Place(link, 1080, 1950 + row * 220, 2190, 220);
        }
        links_.push_back(link);
    }
    lblLogin_ = new QLabel(QStringLiteral("User ID"), this);
    lblLogin_->setObjectName(QStringLiteral("lblLogin"));
    lblPassword_ = new QLabel(QStringLiteral("Password"), this);
    lblPassword_->setObjectName(QStringLiteral("lblPassword"));
    edtUsername_ = new QLineEdit(this);
    edtUsername_->setObjectName(QStringLiteral("edtUsername"));
    edtUsername_->setMaxLength(kMaxUserName);
    edtPassword_ = new QLineEdit(this);
    edtPassword_->setObjectName(QStringLiteral("edtPassword"));
    edtPassword_->setEchoMode(QLineEdit::Password);
    edtPassword_->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // The clipboard would bypass the key filters and could carry the password out.
    edtUsername_->setContextMenuPolicy(Qt::NoContextMenu);
    edtPassword_->setContextMenuPolicy(Qt::NoContextMenu);
    cmdLogin_ = new QPushButton(QStringLiteral("Log In"), this);
    cmdLogin_->setObjectName(QStringLiteral("cmdLogin"));
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    lblStatus_ = new QLabel(QStringLiteral("Reading Configuration Info...."), this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setWordWrap(true);
    lblAttemps_ = new QLabel(this);
    lblAttemps_->setObjectName(QStringLiteral("lblAttemps"));
    lblAttemps_->setStyleSheet(QStringLiteral("color: red; background: #e8eef8;"));
    lblAttemps_->hide();
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->hide();
    tmrStatus_ = new QTimer(this);
    tmrStatus_->setObjectName(QStringLiteral("tmrStatus"));
    statusColour("blue");
    answerTimer_ = new QTimer(this);
    answerTimer_->setSingleShot(true);
    connect(answerTimer_, &QTimer::timeout, this, [this] { AnswerLost(); });

    Place(lblcomp_, 3360, 180, 4600, 300);
    Place(lblLogin_, 3360, 900, 1200, 285);
    Place(edtUsername_, 4700, 870, 2800, 315);
    Place(lblPassword_, 3360, 1350, 1200, 285);
    Place(edtPassword_, 4700, 1320, 2800, 315);
    Place(cmdLogin_, 4700, 1780, 1300, 375);
    Place(cmdCancel_, 6200, 1780, 1300, 375);
    Place(lblStatus_, 5100, 2250, 2685, 285);
    Place(lblAttemps_, 5100, 2580, 2685, 285);
    Place(progress_, 3360, 2900, 4420, 180);
    setFixedSize(Px(8100), Px(3300));
    setTabOrder(edtUsername_, edtPassword_);
    setTabOrder(edtPassword_, cmdLogin_);
    setTabOrder(cmdLogin_, cmdCancel_);

    connect(tmrStatus_, &QTimer::timeout, this, [this] { tick(); });
    connect(cmdLogin_, &QPushButton::clicked, this, [this] { cmdLogin_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [] { platform::ExitProcessNow(0); });
    onKeyPress(edtUsername_, [](int16_t& key) { key = validusername(key); });
    onKeyPress(edtPassword_, [this](int16_t& key) {
        key = keyvalid(key);
        if (key == 0 && cmdLogin_->isEnabled()) {
            QTimer::singleShot(0, this, [this] { cmdLogin_Click(); });
        }
    });
    onKeyDown(edtUsername_, [this](int16_t& key, int16_t) {
        if (key == 13) {
            edtPassword_->setFocus();
        }
    });
    onKeyDown(edtPassword_, [this](int16_t& key, int16_t) {
        if (key == 13 && cmdLogin_->isEnabled()) {
            key = 0;
            cmdLogin_->setFocus();
            cmdLogin_Click();
        }
    });
    onGotFocus(edtUsername_, [this] { edtUsername_->selectAll(); });
    onGotFocus(edtPassword_, [this] { edtPassword_->selectAll(); });
}

QRect frmLogOn::statusPlace() const {
    return statusPlace_.isValid() ? statusPlace_ : lblStatus_->geometry();
}

// The status line keeps its place while its text fits there. A longer text takes the width from
// the captions' column to the line's right end, and wraps there when it needs more; the attempts
// line goes below it and the window grows to hold both.
void frmLogOn::setStatus(const QString& text, const QRect& place) {
    lblStatus_->setText(text);
    QRect at = place.isValid() ? place : statusPlace();
    const int frame =
        lblStatus_->width() - lblStatus_->contentsRect().width() + 2 * lblStatus_->margin();
    const int needed = QFontMetrics(lblStatus_->font()).horizontalAdvance(text) + frame;
    if (needed > at.width()) {
        const int left = std::min(at.left(), lblLogin_->x());
        at.setLeft(left);
        at.setHeight(std::max(at.height(), lblStatus_->heightForWidth(at.width())));
    }
    lblStatus_->setGeometry(at);
    const QRect attempts = attemptsPlace_.isValid() ? attemptsPlace_ : lblAttemps_->geometry();
    const int gap = attempts.top() - statusPlace().bottom();
    lblAttemps_->move(attempts.left(), at.bottom() + gap);
    if (keptHeight_ > 0) {
        const int bottom =
            lblAttemps_->isVisibleTo(this) ? lblAttemps_->geometry().bottom() : at.bottom();
        const int margin = keptHeight_ - 1 - std::max(statusPlace().bottom(), attempts.bottom());
        setFixedSize(width(), std::max(keptHeight_, bottom + 1 + margin));
    }
}

void frmLogOn::statusColour(const char* colour) {
    lblStatus_->setStyleSheet(
        QStringLiteral("color: %1; background: #e8eef8;").arg(QLatin1String(colour)));
}

QString frmLogOn::GrievanceMailLink(const QString& address) {
    // The address is a setting: percent-encoded, it cannot add parameters of its own.
    return QStringLiteral("mailto:") +
           QString::fromLatin1(QUrl::toPercentEncoding(address.trimmed(), "@.-_+")) +
           QStringLiteral("?subject=Clarifications&body=Enter%20Your%20Queries%20%20%20");
}

void frmLogOn::openLink(const QLabel& link) {
    const QString command = link.property("command").toString();
    if (!command.isEmpty()) {
        mdlMainGenericCode::RunCommand(command);
        return;
    }
    const QString address = startup::EditionText(10).trimmed();
    if (address.isEmpty()) {
        return;  // no grievance address in this edition
    }
    platform::OpenUrl(GrievanceMailLink(address).toStdString());
}

bool frmLogOn::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (auto* link = qobject_cast<QLabel*>(watched);
            link != nullptr && std::find(links_.begin(), links_.end(), link) != links_.end()) {
            openLink(*link);
            return true;
        }
    }
    return forms::VbForm::eventFilter(watched, event);
}

void frmLogOn::placeFirmName(int32_t edition) {
    // The firm's name sits where each edition's picture leaves room for it, sized to its text.
    const auto place = [this](int left, int top, int height, int points, const char* colour) {
        lblcomp_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: %2pt;")
                                    .arg(QLatin1String(colour))
                                    .arg(points));
        lblcomp_->adjustSize();
        lblcomp_->move(Px(left), Px(top));
        lblcomp_->resize(lblcomp_->sizeHint().width(), std::max(Px(height), lblcomp_->height()));
    };
    if (edition == Edition::Tolmo) {
        place(3360, 180, 225, 10, "#ffffff");
    } else if (edition == Edition::Quillon) {
        place(4320, 730, 210, 8, "#404040");
    }
    const bool shown = edition != Edition::Mbrtl && edition != Edition::Ulvan;
    lblcomp_->setVisible(shown);
    for (QLabel* link : links_) {
        link->setVisible(shown);
    }
}

void frmLogOn::Load() {
    session::Session().Logon.ResponseCode = 1;
    lblcomp_->setText(QStringLiteral("[") + startup::EditionText(5) + QStringLiteral("]"));
    placeFirmName(session::Session().Edition);
    const QString stats = startup::RegistryPaths().Stats;
    if (startup::RegistryPaths().Read && stats.mid(1, 2) != QLatin1String(":\\")) {
        prompt::MsgBox(QStringLiteral("Invalid Path in the Registry"), prompt::vbCritical,
                       QStringLiteral("Kvo Error"));
        mdlMainGenericCode::State().StartupResult = 1;
        QTimer::singleShot(0, [] {
            if (forms::FormBase* main = frmMainRix::Existing()) {
                main->unloadForm();
            }
        });
    }
    statusTexts_ = {QStringLiteral("Reading configuration Info ..."),
                    QStringLiteral("Initilazing the objects ..."),
                    QStringLiteral("Looking for version change ..."),
                    QStringLiteral("Conneting to the remote server ..."),
                    QStringLiteral("Downloading the version ...")};
    statusIndex_ = 0;
    tmrStatus_->setInterval(100);
    tmrStatus_->start();
    setInputs(false);
    const int32_t client = static_cast<int32_t>(notification::NotifyWindow());
    if (client != 0) {
        notification::MainSubscriptions::Subscribe(client, QLatin1String(topics::UILOGONP));
    }
    Move(4000, 3450);
    // Scaled with its controls, then held at the scaled size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    forms::ScaleFormToScreen(*this);
    setFixedSize(size());
    placed_ = pos();
    keptHeight_ = height();
    statusPlace_ = lblStatus_->geometry();
    attemptsPlace_ = lblAttemps_->geometry();
    setStatus(lblStatus_->text());
}

void frmLogOn::showEvent(QShowEvent* event) {
    VbForm::showEvent(event);
    // Where the load placed it, whole inside the workspace's room: a small screen's room ends
    // above its foot, and a window manager places a window shown again as it pleases.
    forms::KeepPlaceInRoom(*this, placed_);
    // A window of its own over the main window: it comes to the front each time it shows, or a
    // new user sees only the main window's grey frame with its menus off.
    raise();
    activateWindow();
    if (edtUsername_->isEnabled()) {
        edtUsername_->setFocus(Qt::ActiveWindowFocusReason);
        // The box's GotFocus, which the window's activation does not run: the user shown
        // again is typed over, not added to.
        edtUsername_->selectAll();
    }
}

void frmLogOn::hideEvent(QHideEvent* event) {
    VbForm::hideEvent(event);
    // The main window takes the keys again, as a window manager gives it back the activation:
    // otherwise its shortcuts (F8 after a log-off among them) go nowhere.
    forms::ActivateMainWindow();
}

void frmLogOn::StartStatusTexts() {
    tmrStatus_->start();
}

// The last session's log-on emptied the status line: the window reads as at its first opening
// once the start-up texts are done.
void frmLogOn::ShowAgain() {
    if (!tmrStatus_->isActive()) {
        statusColour("blue");
        setStatus(QStringLiteral("Ready..."));
    }
    Show();
}

void frmLogOn::setInputs(bool enabled) {
    cmdLogin_->setEnabled(enabled);
    cmdCancel_->setEnabled(enabled);
    edtUsername_->setEnabled(enabled);
    edtPassword_->setEnabled(enabled);
}

void frmLogOn::setButtons(bool enabled) {
    cmdLogin_->setEnabled(enabled);
    cmdCancel_->setEnabled(enabled);
}

void frmLogOn::resetProgress() {
    progress_->setValue(0);
    progress_->hide();
}

void frmLogOn::tick() {
    if (statusIndex_ <= 4) {
        setStatus(statusTexts_.value(statusIndex_));
        ++statusIndex_;
        setInputs(false);
        return;
    }
    setStatus(QStringLiteral("Ready..."));
    setInputs(true);
    edtUsername_->setFocus();
    // Already focused, the box has no GotFocus to select the last user's id: typed over, not
    // added to.
    edtUsername_->selectAll();
    tmrStatus_->stop();
}

int16_t frmLogOn::validusername(int16_t key) {
    const bool keep = (key >= 48 && key <= 57) || (key >= 65 && key <= 122) || key == 8 ||
                      key == 13 || key == 20 || key == 37 || key == 39 || key == 46;
    return keep ? key : 0;
}

int16_t frmLogOn::keyvalid(int16_t key) {
    return key == 32 ? 0 : key;
}

QString frmLogOn::ValidationMessage(const QString& user, const QString& password) {
    if (user.trimmed().isEmpty() && password.isEmpty()) {
        return QStringLiteral("Enter valid User ID and Password.");
    }
    if (user.trimmed().isEmpty()) {
        return QStringLiteral("Enter valid User ID");
    }
    if (password.isEmpty()) {
        return QStringLiteral("Enter valid Password");
    }
    return {};
}

void frmLogOn::cmdLogin_Click() {
    startup::State().Check1 = true;
    // A drop or a pop-up of an earlier session is none of this log-on.
    messagecentre::State().DisconnectCount = 0;
    messagecentre::State().RestartTold = false;
    messagecentre::State().AlertPopupVisible = false;
    startup::LogonCleanup();
    setStatus(QStringLiteral("     "));
    statusColour("black");
    const QString message = ValidationMessage(edtUsername_->text(), edtPassword_->text());
    startup::State().KeptLogonStatus = 0;
    if (!message.isEmpty()) {
        prompt::MsgBox(message, prompt::vbCritical, QStringLiteral("Logon Failed"));
        (edtUsername_->text().trimmed().isEmpty() ? edtUsername_ : edtPassword_)->setFocus();
        return;
    }
    const QString user = edtUsername_->text().trimmed();
    QString typed = edtPassword_->text().trimmed();
    session::Session().Logon.UserName = user;
    session::KeepLogonPassword(typed);

    tmrStatus_->stop();
    progress_->setValue(0);
    progress_->show();
    statusColour("red");
    setStatus(QStringLiteral("Please Wait !!!"));
    progress_->setValue(10);
    setButtons(false);
    lblAttemps_->hide();

    QByteArray password = typed.toUtf8();
    typed.fill(QLatin1Char('\0'));
    const platform::Bstr u(user.toStdString());
    platform::Bstr p(std::string_view(password.constData(), static_cast<size_t>(password.size())));
    explicit_bzero(password.data(), static_cast<size_t>(password.size()));
    const pelk::records::LogonRequestRec rec{1, u.get(), p.get()};
    // From here the road waits for its system information and its result.
    session::NotificationFlags::AwaitedReplies& awaited = session::Flags().Awaited;
    awaited.LogonResult = true;
    awaited.SystemInfo = true;
    awaited.EndAfterScan = false;
    // The markets' names are this log-on's system information's: a market the last user had
    // and this one lacks names nothing.
    refdata::MarketDisplayNames() = {};
    const int32_t result =
        mdlMainGenericCode::Send(static_cast<int32_t>(hWnd()), "LOGONQ", &rec, sizeof rec);
    // The request is in the link's hands now; the typed password is wiped at once, the box's
    // too: a log-on that ends without an answer (a lost link, an application error) leaves no
    // password in the window for whoever comes to it next.
    if (char16_t* clear = p.get()) {
        explicit_bzero(clear, std::char_traits<char16_t>::length(clear) * sizeof(char16_t));
    }
    edtPassword_->clear();
    bool ok = false;
    const int seconds = mdlMain::SettingsIni()
                            .read(QStringLiteral("SETTINGS"), QStringLiteral("LogonTimeoutSec"))
                            .toInt(&ok);
    answerTimer_->start((ok && seconds > 0 ? seconds : 60) * 1000);
    if (result == 100) {
        answerTimer_->stop();
        // Nobody takes log-on requests: the window would wait for good.
        resetProgress();
        setStatus(QStringLiteral("Log-on service not available"));
        setButtons(true);
    }
}

void frmLogOn::AnswerLost() {
    answerTimer_->stop();
    resetProgress();
    setStatus(QStringLiteral("Log-on service not available"));
    setButtons(true);
}

frmLogOn::Outcome frmLogOn::Decide(int16_t status, int32_t code, int32_t attemptsLeft,
                                   const QString& previous) {
    Outcome o;
    o.status = previous;
    switch (status) {
        case 0:
            o.status = QStringLiteral("Logged In");
            break;
        case 1:
            o.status = QStringLiteral("Not Logged In");
            break;
        case 2:
            o.status = QStringLiteral("User Not Recognised");
            o.enableButtons = true;
            break;
        case 3:
            o.status = QStringLiteral("Password Incorrect");
            o.enableButtons = true;
            break;
        case 4:
            o.status = QStringLiteral("Password Changed");
            break;
        case 5:
            o.status = QStringLiteral("Password expired");
            o.enableButtons = true;
            o.hide = true;
            break;
        default:
            break;
    }
    if (status == 0) {
        switch (code) {
            case 99:
                o.status = QStringLiteral("USER NAME EMPTY");
                break;
            case 102:
                o.status = QStringLiteral("No Role Defined for This User");
                break;
            case 98:
                o.status = QStringLiteral("Investor FileName Empty");
                break;
            case 100:
                o.status = QStringLiteral("MASTER FILE NOT FOUND");
                break;
            case 200:
                o.status = QStringLiteral("FTP FAILURE");
                break;
            case 103:
                o.status = QStringLiteral(" NOT ALLOW TO USE THIS SYSTEM");
                break;
            default:
                break;
        }
    }
    if (code == 101) {
        o.status = QStringLiteral("MASTER FILENAME EMPTY");
    } else if (code == 124) {
        o.status = QStringLiteral("USER NOT REGISTERED TO ANY PRODUCT");
    } else if (code == 1532) {
        o.status = QStringLiteral("To logon using Executable/GUI Please call helpdesk");
        o.enableButtons = true;
    } else if (code == 6000) {
        o.status = QString::number(code) + QStringLiteral(" : ") + startup::ErrorText(code);
        o.enableButtons = true;
    } else if (code >= 1500 && code <= 1510) {
        if (code == 1503 && attemptsLeft != 0) {
            o.status = startup::ErrorText(code).trimmed();
            o.showAttempts = true;
            o.attempts = QStringLiteral("Attemps Available : ") + QString::number(attemptsLeft);
        } else {
            o.status = startup::ErrorText(code);
        }
        o.enableButtons = true;
    } else if (code >= 1520 && code <= 1528) {
        o.status = startup::ErrorText(code) + QString::number(code);
        o.enableButtons = true;
    }
    if (code > 0) {
        o.enableButtons = true;
    }
    o.startAfterLogon = code == 0 && (status == 0 || status == 5);
    // Status 1 or 4 with code 0 would leave no way to try again.
    if (!o.startAfterLogon && code == 0) {
        o.enableButtons = true;
    }
    return o;
}

void frmLogOn::CallResponse() {
    session::NotificationFlags& f = session::Flags();
    if (!f.LogonResponseReceived || startup::TakePasswordChangeRefusal()) {
        return;
    }
    tmrStatus_->stop();
    answerTimer_->stop();
    const session::LogonValues& logon = session::Session().Logon;
    const int32_t code = logon.ResponseCode;
    const Outcome o = Decide(logon.LogonStatus, code, f.LogonAttemptsLeft, lblStatus_->text());
    statusColour("red");
    resetProgress();
    lblAttemps_->setText(o.attempts);
    lblAttemps_->setVisible(o.showAttempts);
    if (code == 1532) {
        // This text has a wider place of its own, further left.
        const QRect design = statusPlace();
        const auto scaled = [](int twips) {
            return static_cast<int>(std::lround(Px(twips) * forms::ScaleRatioX()));
        };
        setStatus(o.status, QRect(scaled(4170), design.y(), scaled(3735), design.height()));
    } else {
        setStatus(o.status);
    }
    if (o.enableButtons) {
        setButtons(true);
        edtUsername_->setEnabled(true);
        edtPassword_->setEnabled(true);
    }
    if (logon.LogonStatus == 5) {
        startup::State().KeptLogonStatus = 5;
    }
    if (o.hide) {
        Hide();
    }
    if (code > 0) {
        edtPassword_->clear();
    }
    if (o.startAfterLogon) {
        edtPassword_->clear();
        lblAttemps_->hide();
        refdata::Settings().WriteLog(2, 1, QStringLiteral("Logon Resonse vb--->"));
        f.LogonResponseReceived = false;
        startup::AfterLogon();
    }
}
