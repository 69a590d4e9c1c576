// What the notification road hands to the session when the server ends it or answers a
// password change, and its smaller session rows: the restart request, the exchange time, the
// option chain's and the admin menu's enabling. The lock and the session's log-off resets are
// registered here too.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <chrono>

#include "books/frmInvestorOrdBook.h"
#include "books/frmInvestorTradeBook.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/LateBinding.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/platform/exchange_clock.h"
#include "pelk/platform/library.h"
#include "pelk/records/broadcast.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MarginCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/OptionCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WorkspaceCalls.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainWindows.h"
#include "shell/notification/LogoffHooks.h"
#include "shell/notification/ProcessEnd.h"
#include "shell/notification/SessionRows.h"
#include "startup/Startup.h"
#include "startup/frmChangePassword.h"
#include "startup/frmLock.h"
#include "startup/frmLogOn.h"
#include "watch/frmMW.h"
#include "widgets/StatusPanels.h"
#include "widgets/button/isButton.h"
#include "widgets/frmClock.h"

namespace startup {
namespace {

namespace M = mdlMainGenericCode;

constexpr int32_t kForcedLogoff = session::kSessionEndedCode;

void Log(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// The session's caches, emptied at every log-off in this order. A library that is not in this
// build is passed over.
void UninitialiseCaches() {
    static const std::pair<const char*, const char*> kCaches[] = {
        {"StockOrderBook.dll", "UnInitialiseOrderCache"},
        {"DerivOrderBook.dll", "UnInitialiseDerivOrderBook"},
        {"StockTradeBook.dll", "UnInitialiseTradeCache"},
        {"DerivTradeBook.dll", "UnInitialiseDerivTradeBook"},
        {"PriceAlerts.dll", "UnInitialiseAlerts"},
        {"OrderLookup.dll", "UnInitialiseOrderLookup"},
        {"ConversionStore.dll", "UnInitialiseConversionStore"},
        {"PriceSnapshot.dll", "UnInitialisePriceSnapshot"},
        // The spread orders too: the next user's spread book would list this user's.
        {"SpreadOrderBook.dll", "UnInitialiseSPDerivOrderBook"},
    };
    for (const auto& [library, entry] : kCaches) {
        const uint32_t handle = platform::LoadLibrary(library);
        auto* fn = handle != 0 ? platform::BindProc<long()>(handle, entry) : nullptr;
        if (fn == nullptr) {
            Log(QStringLiteral("WARN %1 %2 is not in this build")
                    .arg(QLatin1String(library), QLatin1String(entry)));
            continue;
        }
        fn();
    }
}

template <typename W>
void UnloadIfVisible() {
    if (!forms::FormRegistry::Exists<W>()) {
        return;
    }
    W& form = forms::FormRegistry::Get<W>();
    if (form.isLoaded() && form.Visible()) {
        form.unloadForm();
    }
}

pelk::records::BoardRemovalRec& BoardRemoval() {
    static pelk::records::BoardRemovalRec removal{0, 0};
    return removal;
}

void Enable(QWidget* parent, const char* name) {
    if (parent == nullptr) {
        return;
    }
    if (auto* button = forms::FoundControl<QPushButton>(*parent, QLatin1String(name))) {
        button->setEnabled(true);
    }
}

// The number of the last log-off sent: only its own timeout may complete it.
uint64_t& LogOffSerial() {
    static uint64_t serial = 0;
    return serial;
}

void LogOffResult(int32_t code) {
    if (code == kForcedLogoff && session::Flags().Awaited.LogonResult) {
        // The server ends the session an earlier log-on left open: this one is not that.
        Log(
            QStringLiteral("A forced log-off arrived while a new log-on is under way; it was "
                           "meant for an earlier session and is dropped"));
        return;
    }
    M::MainState& main = M::State();
    // The dealer's own log-off refused because the server no longer holds the session: the
    // session is gone all the same, so his log-off completes here and he can log on again.
    const bool ownLogoffRefused = code == kForcedLogoff && main.LoggingOff;
    if (ownLogoffRefused) {
        Log(
            QStringLiteral("The log-off was refused for a session the server had ended; the "
                           "log-off completes here"));
        // An ordinary log-off from here on: the code no longer reads as a forced one.
        session::Session().Logon.ResponseCode = 0;
    } else if (code == kForcedLogoff && main.LoggedOff) {
        // A request still on its way when the server ended the session comes back refused with
        // the same code: the dealer has been told once and the program is ending.
        Log(QStringLiteral("A forced log-off arrived for a session already ended; it is dropped"));
        return;
    }
    StartupState& s = State();
    // The server ended the session before the log-on's chain completed it: the chain stops
    // here, so no later answer completes a log-on of a session that is gone.
    const bool unfinished = !s.LogonCompleted;
    if (unfinished) {
        s.Greeting.GreetingPending = 0;
        s.Greeting.GreetingHeld = false;
        session::Flags().LogonPending = false;
    }
    // No session's server time any more: what is stamped from now on carries the machine's.
    platform::ClearExchangeTime();
    session::WorkSpaceState& workspaces = session::WorkSpace();
    if (workspaces.SessionWindows) {
        modules::Workspace().fnSaveWorkSpace(main.CurrentWorkSpace);
    } else {
        Log(QStringLiteral("Log-off: this session brought back no windows; workspace %1 stays "
                           "as it was saved")
                .arg(main.CurrentWorkSpace));
    }
    workspaces.SessionWindows = false;
    notification::LogoffHooks::RunAll();
    UnloadIfVisible<frmInvestorOrdBook>();
    UnloadIfVisible<frmInvestorOrdBook_Split>();
    UnloadIfVisible<books::frmInvestorTradeBook_Split>();
    UnloadIfVisible<books::frmInvestorTradeBook>();
    // The ticket's own mode too: the next session's first filling of the quick entry would
    // otherwise run the last opener's block (a modify, a depth level) on a window without it.
    mdlMain::SetModifySource(QStringLiteral("DEFAULT"));
    mdlMain::OrderEntryContext().Mode = QStringLiteral("DEFAULT");
    session::Flags().Awaited = {};
    const bool unloaded = M::UnloadAllForms();
    // The windows that stay loaded are reset again, now that the session is nobody's: a window's
    // own way out (the bulk delete's Cancel) puts the session's investor back into its boxes
    // after the first reset, and the next user would find him there.
    mdlMain::ResetInvestorViews();
    frmMainRix* window = frmMainRix::Existing();
    // The price mode as the session had it: the button is emptied below.
    const bool streaming = window != nullptr && window->cmdMode()->text() == QLatin1String("S");
    if (window != nullptr) {
        window->tmrLockTimer().stop();
    }
    M::SetMenuVisibility();
    if (window != nullptr) {
        window->cmdMode()->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
        window->cmdMode()->setText(QString());
        for (int n = 1; n <= 5; ++n) {
            window->cmdWS(n)->setEnabled(false);
        }
        // Nobody is logged on now: the strip no longer names the user and the user's status,
        // nor shows the figures of a market the session no longer follows.
        for (const char* panel :
             {"User", "UserStatus", "Trn", "Vol", "TotalTrades", "Gain", "Lose", "Unchange"}) {
            window->stBarRix().setText(QString::fromLatin1(panel), QString());
        }
    }
    modules::Margins().ForgetStatementRequest();
    main.LoggedOff = true;
    // The quick entry stays, hidden: its order button is off while nobody is logged on, as
    // before the first log-on, and its activation in the next session gives it back.
    modules::Entry().HoldQuickOrder();
    // The windows that asked whether to keep their layout have gone.
    main.LoggingOff = false;
    session::ForgetLogonPassword();
    if (code == kForcedLogoff && !ownLogoffRefused) {
        // The server has ended the session: the link's panel no longer reads "OPEN".
        if (window != nullptr) {
            window->stBarRix().setText(QStringLiteral("Status"), QStringLiteral("CLOSED"));
        }
        UninitialiseCaches();
        messagecentre::RespLogMessages(QStringLiteral("   ") + mdlMain::Get_UserName() +
                                           QStringLiteral(" -> Force Logged Off"),
                                       4);
        prompt::MsgBox(QStringLiteral("The Same user have logged on from other system"),
                       prompt::vbExclamation);
        M::EndProcess();
        return;
    }
    if (!unloaded) {
        Log(
            QStringLiteral("Log-off: not every window could be emptied; the session ends all the "
                           "same"));
    }
    s.LogonCompleted = false;
    UninitialiseCaches();
    main.AllFormsUnloaded = false;
    frmMW::ResetOpenWatchCount();
    // No alert pops up over the log-on window (nor stays there).
    messagecentre::State().AlertPopupVisible = false;
    if (forms::FormRegistry::Exists<frmAlertMsg>()) {
        forms::FormRegistry::Get<frmAlertMsg>().Hide();
    }
    s.IsSessionReady = false;
    // On the way out the program ends anyway: a box here would only hold the quit up. A log-on
    // whose link dropped has told the dealer once already.
    if (!main.QuitRequested && !(unfinished && messagecentre::State().RestartTold)) {
        prompt::MsgBox(QStringLiteral("You have been logged off "), prompt::vbExclamation);
    }
    main.QuitRequested = false;
    pelk::records::BoardRemovalRec& removal = BoardRemoval();
    removal.EntryType = 3;
    M::Send(M::ClientHandle(), "UIODDLOTREM", &removal, sizeof removal);
    M::Send(M::ClientHandle(), "REMOFCHE", &removal, sizeof removal);
    if (streaming) {
        const uint32_t link = platform::LoadLibrary("PriceStream.dll");
        if (auto* disconnect =
                link != 0 ? platform::BindProc<long()>(link, "DisconnectPriceStream") : nullptr) {
            disconnect();
        }
    }
    if (forms::FormBase* logon = forms::FormRegistry::FindByName(QStringLiteral("frmLogOn"))) {
        Enable(logon->widget(), "cmdLogin");
        Enable(logon->widget(), "cmdCancel");
    }
    if (window != nullptr) {
        if (QAction* logOn = window->Action(menus::mniLogOn)) {
            logOn->setEnabled(true);
        }
        // The session's windows have gone: the main window takes the keys, so F8 logs on again.
        // A workspace window that was hidden while it held the activation keeps it otherwise,
        // and with it the keyboard.
        if (QMdiArea* area = forms::FormRegistry::MdiArea();
            area != nullptr && area->activeSubWindow() != nullptr &&
            !area->activeSubWindow()->isVisible()) {
            area->setActiveSubWindow(nullptr);
        }
        window->activateWindow();
    }
}

void ExchangeTime(int32_t time) {
    refdata::Settings().WriteLog(2, 1, QStringLiteral("gTimesinkFlag true "));
    refdata::Settings().WriteLog(2, 1, QString::number(time));
    // The clock is loaded by the first server time, which may come before the after-log-on
    // sequence docks it: it runs on that time from then on, so every line of the session,
    // the log-on's first ones too, is stamped by the one clock.
    QString text = QString::number(time);
    forms::FormRegistry::Get<frmClock>().DisplayTime(text);
}

}  // namespace

void AwaitLogOffAnswer() {
    const uint64_t serial = ++LogOffSerial();
    const int seconds = mdlMain::QueryTimeoutSeconds();
    QTimer::singleShot(std::chrono::seconds(seconds), &notification::SessionRows(),
                       [serial, seconds] {
                           // Answered already, or a later log-off's own wait is running.
                           if (serial != LogOffSerial() || !M::State().LoggingOff) {
                               return;
                           }
                           Log(QStringLiteral("The server did not answer the log-off within %1 "
                                              "s; the log-off completes here")
                                   .arg(seconds));
                           session::Session().Logon.ResponseCode = 0;
                           LogOffResult(0);
                       });
}

void RegisterSessionActions() {
    using notification::SessionRowRoad;
    SessionRowRoad& road = notification::SessionRows();
    QObject::connect(&road, &SessionRowRoad::logOff, &road, &LogOffResult);
    QObject::connect(&road, &SessionRowRoad::passwordAnswered, &road,
                     [] { M::fnPasswordActivation(); });
    QObject::connect(&road, &SessionRowRoad::restartRequest, &road, [] {
        // A log-on still waiting for its answer gets none from a server that has gone: the
        // window stops waiting rather than hold "Please Wait !!!" until its time is up.
        session::NotificationFlags::AwaitedReplies& awaited = session::Flags().Awaited;
        if (awaited.LogonResult && forms::FormRegistry::Exists<frmLogOn>()) {
            frmLogOn& logon = forms::FormRegistry::Get<frmLogOn>();
            if (logon.answerTimer()->isActive()) {
                awaited.LogonResult = false;
                awaited.SystemInfo = false;
                logon.AnswerLost();
            }
        }
        prompt::MsgBox(QStringLiteral("Please Restart the application !!!"));
    });
    QObject::connect(&road, &SessionRowRoad::exchangeTime, &road, &ExchangeTime);
    QObject::connect(&road, &SessionRowRoad::optionChainReady, &road,
                     [] { modules::Options().EnableRefresh(); });
    QObject::connect(&road, &SessionRowRoad::dealerRisk, &road, [] {
        if (frmMainRix* window = frmMainRix::Existing()) {
            if (QAction* admin = window->Action(menus::mniDealerRisk)) {
                admin->setEnabled(true);
            }
        }
    });
    // The investor-bound windows are emptied first of all the session's resets.
    notification::LogoffHooks::Register(QStringLiteral("ResetInvestorViews"), 0,
                                        [] { mdlMain::ResetInvestorViews(); });
    M::Procedures::Register(QString::fromLatin1(modules::kLockWorkstationProcedure),
                            [] { LockWorkstation(); });
}

}  // namespace startup
