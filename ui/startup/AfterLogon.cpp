// The work after an accepted log-on: the log-on window's progress, the session components,
// the once-per-process subscriptions, the caption and banner, and the values the log-on
// completion reads when the "Subscribe Request" answer arrives.

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "mainwindow/SessionMenus.h"
#include "mainwindow/Statistics.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/controls/tape_strip.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/library.h"
#include "pelk/platform/process.h"
#include "pelk/records/logon.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/messagecentre/frmMktPhase.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MarginCalls.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/Topics.h"
#include "startup/Startup.h"
#include "startup/frmLogOn.h"
#include "widgets/StatusPanels.h"
#include "widgets/frmClock.h"

namespace startup {

namespace {

void Trace(int32_t type, const QString& text) {
    refdata::Settings().WriteLog(type, 1, text);
}

// An export of a session component; a library the build lacks is skipped with one line.
int32_t Start(const char* library, const char* entry) {
    const uint32_t handle = platform::LoadLibrary(library);
    auto* fn = handle != 0 ? platform::BindProc<int32_t()>(handle, entry) : nullptr;
    if (fn == nullptr) {
        Trace(session::Session().LogTrace, QStringLiteral("WARN %1 %2 is not in this build")
                                               .arg(QLatin1String(library), QLatin1String(entry)));
        return -1;
    }
    return fn();
}

int32_t SettingNumber(const char* entry) {
    static const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    auto* fn = store != 0 ? platform::BindProc<int32_t()>(store, entry) : nullptr;
    return fn != nullptr ? fn() : 0;
}

frmLogOn* LogonWindow() {
    return dynamic_cast<frmLogOn*>(forms::FormRegistry::FindByName(QStringLiteral("frmLogOn")));
}

void Progress(int value) {
    if (frmLogOn* logon = LogonWindow()) {
        logon->ProgressBar()->show();
        logon->ProgressBar()->setValue(value);
    }
}

void SendFileUpdated() {
    const platform::Bstr text(std::string_view("FileUpdated"));
    const platform::Bstr text2(std::string_view("FileUpdated"));
    const pelk::records::FileUpdatedRec rec{text.get(), text2.get()};
    mdlMainGenericCode::Send(mdlMainGenericCode::MainHandle(), "FILEUPADTED", &rec, sizeof rec);
}

// The clock, then the market phase panel, become children of the main window: the clock in
// the tool bar row, the panel under the bar above the inner windows. A later log-on finds them
// there already.
void DockSessionPanels() {
    auto* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    const int32_t handle = main->hWnd();
    frmClock& clock = modules::LoadedWindow<frmClock>();
    clock.GetHandle(handle);
    if (clock.parentWidget() != main->MenuTB()) {
        clock.DockIntoToolBar(main->MenuTB());
    }
    frmMktPhase& phase = modules::LoadedWindow<frmMktPhase>();
    phase.GetHandle(handle);
    if (phase.parentWidget() != main->widget()) {
        phase.DockInto(main->widget());
    }
}

void RunAfterLogon() {
    StartupState& s = State();
    mdlMainGenericCode::MainState& main = mdlMainGenericCode::State();
    session::NotificationFlags& f = session::Flags();
    // A log-on from the menu keeps the margin windows' subscriptions of the first session.
    modules::Margins().SubscribeAfterLogon(!s.IsLogonFromMenu);
    // The names first: the code and name tables take the exchanges' names from them.
    LogDisplayNames();
    mdlMain::InitEnum();
    // The role map of this session enables the administrator's menu again.
    if (auto* window = frmMainRix::Existing()) {
        if (QAction* admin = window->Action(menus::mniDealerRisk)) {
            admin->setEnabled(false);
        }
    }
    f.LogonResponseReceived = false;
    Progress(15);
    const int32_t code = mdlMain::Get_Response();
    if (code == 99) {
        if (forms::FormBase* m = frmMainRix::Existing()) {
            m->unloadForm();
        }
    }
    Progress(25);
    if (s.KeptLogonStatus == 5) {
        prompt::MsgBox(
            QStringLiteral("Password Expired. Change your password to activate your login."),
            prompt::vbInformation, QStringLiteral("Kvo Password Expired"));
        // Modal: the session goes on only through the change, which ends the program.
        if (forms::FormBase* change = modules::FormNamed(QStringLiteral("frmChangePassword"))) {
            prompt::Prompt().showModal(*change);
        }
        return;
    }
    if (code != 0) {
        return;
    }
    session::Session().Edition = refdata::Settings().Company();
    ++session::Session().LogonSerial;
    mdlMainGenericCode::ForgetKeptMarketStatistics();
    // The menus start from a fresh program's, whoever was logged on before.
    mdlMainGenericCode::PrepareSessionMenus();
    {
        frmMessageWindow& messages = modules::LoadedWindow<frmMessageWindow>();
        messages.Show();
        PlaceMessageWindow();
    }
    DockSessionPanels();
    const bool investor = SettingNumber("IsInvestor") != 0;
    session::Session().InvestorLogin = investor;
    // A failed file check ends the program: nothing more runs for this log-on.
    if (!ReadSessionFiles()) {
        return;
    }
    {
        const QAction* ipo = mdlMainGenericCode::MenuEntry(menus::mniipoorderentry);
        const QAction* funds = mdlMainGenericCode::MenuEntry(menus::mniFundOrders);
        mdlMainGenericCode::ShowForSession(
            menus::mniMfipo,
            (ipo != nullptr && ipo->isVisible()) || (funds != nullptr && funds->isEnabled()));
    }
    // Before the components start: the poll's first answer, the only one with the market's
    // turnover, comes back at once and would find nobody subscribed.
    notification::MainSubscriptions::SubscribeAll(mdlMainGenericCode::ClientHandle(),
                                                  notification::MainSubscriptions::kSessionTopics);
    Start("PriceSnapshot.dll", "InitialisePriceSnapshot");
    Start("QuotePoll.dll", "InitialiseQuotePoll");
    Start("OrderLookup.dll", "InitialiseOrderLookup");
    SessionUserStatus() = SettingNumber("GetUserStatus") == 6 ? QStringLiteral("SUSPENDED")
                                                              : QStringLiteral("ACTIVE");
    Progress(50);
    SessionBooks();
    Start("ScripMaster.dll", "ResetScripMaster");
    Start("ScripMaster.dll", "InitialiseScripMaster");
    const int32_t client = mdlMainGenericCode::ClientHandle();
    if (!s.IsFirstLogon) {
        SendFileUpdated();
    } else {
        if (auto* set = platform::BindProc<int32_t(int32_t)>(
                platform::LoadLibrary("ScripMaster.dll"), "SetProcessIDScripMaster")) {
            set(platform::ProcessId16());
        }
        Trace(session::Session().LogTrace, QStringLiteral("After Logon"));
        SendFileUpdated();
        notification::MainSubscriptions::Subscribe(client, QLatin1String(topics::UILOGOFP));
        Start("IndexBoard.dll", "InitialiseIndexBoard");
        Start("PriceAlerts.dll", "InitialiseAlerts");
        Start("LinkAdapter.dll", "InitialiseNotify");
        Start("NoticeRouter.dll", "InitialiseNoticeRouter");
        Start("FeedReceiver.dll", "InitialiseFeedReceiver");
        mdlMainGenericCode::FillWatchMenu(mdlMainGenericCode::WatchListNames());
    }
    WriteSessionBanner(investor);
    Progress(75);
    Trace(session::Session().LogTrace, QStringLiteral("Initialised Market Information......."));
    SessionWindows();
    if (!ReadReferenceFiles()) {
        return;
    }
    SessionMenusAndEntry(investor);
    const session::LogonValues& logon = session::Session().Logon;
    s.Greeting.PwdExpiryDays = logon.PasswordExpiryDays;
    s.Greeting.LastLogonDate = logon.LastLogonDate;
    s.Greeting.LastLogonTime = logon.LastLogonTime;
    s.Greeting.GreetingPending = 1;
    main.LoggedOff = false;
    // The market's figures that came while this log-on was under way.
    mdlMainGenericCode::ShowKeptMarketStatistics();
    modules::Entry().ReleaseQuickOrder();
    s.IsFirstLogon = false;
}

}  // namespace

void LogDisplayNames() {
    refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    for (QString* name : {&n.NseEquity, &n.NseFo, &n.BseEquity, &n.Mcx, &n.NseCurrency, &n.Ncd,
                          &n.Mcd, &n.RixFirst, &n.RixSecond}) {
        *name = name->trimmed();
    }
    if (n.NseEquity.isEmpty()) {
        n.NseEquity = n.NseFo.isEmpty() ? n.NseCurrency : n.NseFo;
    }
    const std::pair<const char*, const QString*> lines[] = {
        {"MCX Display Name--->", &n.Mcx},
        {"NSE EQ Display Name--->", &n.NseEquity},
        {"NSE Curr Display Name--->", &n.NseCurrency},
        {"NSE FNO Display Name--->", &n.NseFo},
        {"BSE EQ Display Name--->", &n.BseEquity},
        {"Rix EQ Display Name--->", &n.RixFirst},
        {"RixDhaka EQ Display Name--->", &n.RixSecond},
        {"NSE Comm Display Name--->", &n.Ncd},
        {"MCX Comm Display Name--->", &n.Mcd},
    };
    for (const auto& [prefix, name] : lines) {
        refdata::Settings().WriteLog(2, 1, QLatin1String(prefix) + *name);
    }
}

void AfterLogon() {
    err::Guard(QStringLiteral("frmLogOn.AfterLogon"), [] { RunAfterLogon(); });
}

}  // namespace startup
