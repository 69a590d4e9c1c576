// The answers to the program's requests in the log tab, and the completion of a log-on, which
// waits for the first "Subscribe Request" answer after the log-on.

#include <QWindow>

#include <algorithm>
#include <string_view>
#include <utility>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "pelk/platform/library.h"
#include "pelk/records/instruments.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/Reactions.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmMktPhase.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WatchCalls.h"
#include "shell/modules/WorkspaceCalls.h"
#include "shell/modules/frmAuthentication.h"
#include "shell/modules/mdlMainPrint.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/IpoRows.h"
#include "shell/notification/Items.h"
#include "shell/notification/SessionRows.h"

using session::Edition;

namespace messagecentre {

namespace {

constexpr int kLogTab = 4;

void Line(const QString& text) {
    RespLogMessages(text, kLogTab);
}

bool IsSubscribeAnswer(const QString& name) {
    return name.trimmed().toUpper() == QStringLiteral("SUBSCRIBE REQUEST");
}

void HandOverClientWindow() {
    const uint32_t scrip = platform::LoadLibrary("ScripMaster.dll");
    if (auto* give =
            scrip != 0 ? platform::BindProc<int32_t(int32_t)>(scrip, "GetWindowHandle") : nullptr) {
        give(mdlMainGenericCode::ClientHandle());
    }
}

// The ticker window of the themes file's mode takes every instrument's ticks.
// A log-on again after a log-off: the index panel gets its two indices back (not for the Rix
// markets) and a loaded alert window its size limits.
void RestoreAfterLogoff() {
    refdata::SettingSource& settings = refdata::Settings();
    if (!settings.Enabled(refdata::Market::RixFirst) &&
        !settings.Enabled(refdata::Market::RixSecond)) {
        modules::Market().RestoreIndexPanel();
    }
    startup::State().IsLogonFromMenu = false;
    if (mdlMain::AlertOldWndProc) {
        if (forms::FormRegistry::Exists<frmAlertMsg>()) {
            forms::FormRegistry::Get<frmAlertMsg>().CapSize();
        }
    }
}

// A box of the log-on's greeting lets the server's log-off run while it is up: that log-off
// has left the program logged off, and the rest of the greeting would give the menus and the
// windows of the session back to a session that is gone.
bool SessionEndedMeanwhile() {
    if (!mdlMainGenericCode::State().LoggedOff) {
        return false;
    }
    refdata::Settings().WriteLog(session::Session().LogTrace, 1,
                                 QStringLiteral("The session ended during the log-on's greeting; "
                                                "the log-on is not completed"));
    return true;
}

void SendTickerRecovery() {
    const int32_t rec[4] = {0, 0, 3, 0};
    mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "UIRECREQ", rec, sizeof rec);
}

}  // namespace

void CompleteLogon() {
    startup::StartupState& s = startup::State();
    s.Greeting.GreetingPending = 0;
    session::Flags().LogonPending = false;
    // The log-on's answers came over the link: a loss seen before it is over.
    reactions::LinkUpAtLogon();
    modules::MainWindow().SetPriceModeCaption();
    const QString expiry = QStringLiteral("Password Expires in ") +
                           QString::number(s.Greeting.PwdExpiryDays) + QStringLiteral(" day(s)");
    const bool answered =
        prompt::MsgBox(expiry, prompt::vbInformation, QStringLiteral("Pelk")) == prompt::vbOK;
    if (SessionEndedMeanwhile()) {
        return;
    }
    if (answered) {
        if (session::Session().InvestorLogin) {
            frmAuthentication& again = modules::LoadedWindow<frmAuthentication>();
            const QWidget* main = modules::MainWindow().Widget();
            if (s.IsTransactionAuthenticated) {
                again.Hide();
            } else if (main != nullptr && main->window()->isMaximized()) {
                // Over a maximised main window nothing else may be worked on before it.
                prompt::Prompt().showModal(again);
                if (SessionEndedMeanwhile()) {
                    return;
                }
            } else {
                again.Show();
            }
        }
        s.IsSessionReady = true;
        mdlMainGenericCode::State().WorkSpaceBusy = false;
        mdlMainGenericCode::ClearWorkSpaceFlags();
        modules::Workspace().fngetLastWorkSpace();
        if (!mdlGenericCodes::AnyWorkSpaceSaved()) {
            modules::MainWindow().OpenDefaultMW();
        }
        const int workspace = mdlMainGenericCode::State().CurrentWorkSpace;
        modules::MainWindow().MarkWorkSpaceButton(workspace);
        modules::Workspace().fnLoadWorkSpace(workspace);
        modules::Workspace().fnSetFormPosition(workspace);
        HandOverClientWindow();
        // Every instrument's trades for the market ticker in its current form. The request's
        // texts live with the ticker module: the bus reads them later on its own thread.
        modules::Market().RequestMarketTicks();
        if (s.IsLogonFromMenu) {
            RestoreAfterLogoff();
        }
        // Lays out and shows the market phase panel when the index panel offers it.
        if (auto* phase = dynamic_cast<frmMktPhase*>(
                forms::FormRegistry::FindByName(QStringLiteral("frmMktPhase")))) {
            phase->ArrangePanels();
        }
        SendTickerRecovery();
    }
    modules::MainWindow().EnableMenusAfterLogon();
    mdlMain::EnableMainMenus();
    // The watches saved in the other workspaces count against the maximum before they open.
    modules::Workspace().CheckWorkSpaceWatchState();
    modules::Watch().AdjustOpenWatchCount(
        -modules::Workspace().CheckWSMWCount(mdlMainGenericCode::State().CurrentWorkSpace));
    Line(QStringLiteral("   ") + expiry);
    // The time is hhmmss as a number: one before 1 a.m. (a first log-on's 0) has fewer digits.
    Line(QStringLiteral("   Last Logon Time ") + modStrings::DispDate(s.Greeting.LastLogonDate) +
         QStringLiteral(": ") +
         modStrings::DispTime(
             QStringLiteral("%1").arg(s.Greeting.LastLogonTime, 6, 10, QLatin1Char('0'))));
    Line(QStringLiteral("   Logged in as -> ") + session::Session().Logon.UserName);
    Line(QStringLiteral("   Participant ID -> ") +
         session::Session().Logon.ParticipantId.trimmed());
    if (!session::IsEdition(Edition::Ulvan)) {
        Line(QStringLiteral("   ") + startup::EditionText(3));
        const QString second = QStringLiteral("   ") + startup::EditionText(4);
        if (!second.trimmed().isEmpty()) {
            Line(second);
        }
    }
    s.LogonCompleted = true;
}

void PelkLog(const QString& code, const QString& name, int32_t response, const QString& error) {
    auto& log = refdata::Settings();
    const int32_t type = session::Session().LogTrace;
    log.WriteLog(type, 1, QStringLiteral("--------pelk Log UI Response Start Dump------"));
    log.WriteLog(type, 1, code);
    log.WriteLog(type, 1, name);
    log.WriteLog(type, 1, QString::number(response));
    log.WriteLog(type, 1, error);
    log.WriteLog(type, 1, QStringLiteral("--------pelk Log UI Response End Dump------"));
    if (IsSubscribeAnswer(name) && startup::State().Greeting.GreetingPending == 1) {
        startup::LogonGreeting& g = startup::State().Greeting;
        if (response == session::kSessionEndedCode) {
            // The server no longer holds the session this log-on opened: the log-off that comes
            // with the answer ends the log-on, which is never completed.
            g.GreetingPending = 0;
            g.GreetingHeld = false;
            session::Flags().LogonPending = false;
        } else if (g.QuestionOpen) {
            g.GreetingHeld = true;
        } else {
            CompleteLogon();
        }
    }
    if (response != 0) {
        Line(QStringLiteral("   ") + name + QStringLiteral(" Error: ") + error +
             QStringLiteral(" Response Code : ") + QString::number(response));
    } else {
        Line(QStringLiteral("   ") + name);
    }
    if (name.trimmed() == QLatin1String("IPO Order Entry Response")) {
        // The IPO entry window gives Accept back and, after a success, starts afresh.
        State().IPOEntryErrorCode = response;
        emit notification::IpoRows().entryAnswered(response);
    }
    if (name.trimmed() == QLatin1String("IPO Query Response") && response != 0) {
        // A refused book question ends no book: the IPO book waiting for it is told.
        State().IPOQueryRefusal = error.trimmed();
        emit notification::IpoRows().queryRefused();
    }
    if (startup::State().LogonCompleted) {
        modules::MainWindow().EnableWorkSpaceButtons();
    }
}

void RegisterPelkLog() {
    auto& road = notification::rows::UIREQUEST();
    road.connect(&road, [](const notification::RequestItem& item) {
        using R = pelk::records::RequestStatusRec;
        err::Guard(QStringLiteral("frmmessagewindow.PelkLog"), [&item] {
            PelkLog(item.text(&R::MessageCode), item.text(&R::Description), item.raw.ResponseCode,
                    item.text(&R::ErrorText));
        });
    });
}

}  // namespace messagecentre
