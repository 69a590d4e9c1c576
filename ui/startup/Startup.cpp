/*
 * Takes the program from its first registered procedures to the log-on window. InstallStartup
 * hangs the steps on named procedures; MainLoad runs the long chain in RunMainLoad, which reads
 * the registry, sets the search path, prepares the libraries, subscribes to the notifications and
 * opens the first windows. The order matters, as later steps use what earlier ones stored, such as
 * the registry paths and the session's edition. A step that returns false ends the program through
 * CloseMainWindow, while a raised error goes to MainLoad's catch. The outcome stays behind in the
 * shared MainState and StartupState, which the log-off code in SessionActions.cpp also reads and
 * resets.
 */
#include "startup/Startup.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/modules/StartupValues.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTimer>

#include <cstdlib>
#include <string>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/ClientWindow.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "entry/frmQOrderEntry.h"
#include "mainwindow/frmMainRix.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/platform/library.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainChecks.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/MainSubscriptions.h"

using session::Edition;

namespace startup {

// Run from top to bottom by RunMainLoad. A null third field means that no trace line is written
// after the call. The bound and the rows must change together: with fewer than 31 rows the rest
// would be filled with null names, and the loop would build a string view on a null pointer. Some
// of these libraries, StockOrderBook.dll for one, have an UnInitialise counterpart that is called
// at log-off in SessionActions.cpp.
const ComponentInit kStartupComponents[31] = {
    {"LoginGate.dll", "InitialiseLoginGate", "Initialised LoginGate......."},
    {"RequestGate.dll", "InitialiseRequestGate", "Initialised RequestGate......."},
    {"ReplyRouter.dll", "InitialiseReplyRouter", "Initialised ReplyRouter......."},
    {"DownLoads.dll", "InitialiseDownLoads", "Initialised Order and Trade Downloads......."},
    {"StockOrders.dll", "InitialiseStockOrders", "Initialised StockOrders..........."},
    {"MatchOrders.dll", "InitialiseOddlotStockOrders", nullptr},
    {"DerivEntry.dll", "InitialiseDerivEntry", nullptr},
    {"ExerciseDesk.dll", "InitialiseExerciseOrder", nullptr},
    {"ScripFiles.dll", "InitialiseScripFiles", nullptr},
    {"TradeLookup.dll", "InitialiseTradeLookup", nullptr},
    {"ExerciseTrades.dll", "InitialiseExerciseTrades", nullptr},
    {"ExerciseOrders.dll", "InitialiseExerciseOrders", nullptr},
    {"StockOrderBook.dll", "InitialiseOrderCache", "Initialised OrderCache..........."},
    {"DerivOrderBook.dll", "InitialiseDerivOrderBook", nullptr},
    {"SpreadOrderBook.dll", "InitialiseSPDerivOrderBook", nullptr},
    {"OrderTrail.dll", "InitialiseOrderTrail", nullptr},
    {"StockTradeBook.dll", "InitialiseTradeCache", nullptr},
    {"DerivTradeBook.dll", "InitialiseDerivTradeBook", nullptr},
    {"ReportLookup.dll", "InitialiseReportLookup", nullptr},
    {"Accounting.dll", "InitialiseAccountingReport", nullptr},
    {"FundBooks.dll", "InitialiseOBHQuery", "Initialised OBHQuery..........."},
    {"TradeReports.dll", "InitialiseTransReport", nullptr},
    {"NewsLookup.dll", "InitialiseNewsLookup", nullptr},
    {"ConversionLookup.dll", "InitialiseConversionLookup", nullptr},
    {"FundOrders.dll", "InitialiseFundOrders", nullptr},
    {"Instrumentation.dll", "InitialiseInstrumentation", nullptr},
    {"ConversionStore.dll", "InitialiseConversionStore", nullptr},
    {"RiskAlerts.dll", "InitialiseRiskAlerts", nullptr},
    {"PositionMargins.dll", "InitialisePositionMargins", nullptr},
    {"TickReplay.dll", "InitialiseTickReplay", "Initialised TickReplay..........."},
    {"OtherMarketOrders.dll", "InitialiseOtherMktOrderCache",
     "Initialised OtherMarketOrders..........."},
};

namespace {

using mdlMainGenericCode::Log;

void Trace(const QString& text) {
    refdata::Settings().WriteLog(session::Session().LogTrace, 1, text);
}

// Calls an export of a library by name. Nothing when the build has no such library (one WARN
// line); a library that is there but lacks the export is a run-time error of the start-up.
std::optional<int32_t> CallExport(const char* library, const char* entry, bool required = false) {
    // An empty optional means that the library is absent; any number, 0 included, is the export's
    // own answer. Callers use value_or to choose what absence counts as.
    const uint32_t handle = platform::LoadLibrary(library);
    if (handle == 0) {
        // For a library the program can't run without: the raised error leaves RunMainLoad and is
        // shown by MainLoad, so later steps are not reached.
        if (required) {
            err::Raise(48, QStringLiteral("File not found: %1").arg(QLatin1String(library)));
        }
        Trace(QStringLiteral("WARN %1 is not in this build; %2 skipped")
                  .arg(QLatin1String(library), QLatin1String(entry)));
        return std::nullopt;
    }
    auto* fn = platform::BindProc<int32_t()>(handle, entry);
    if (fn == nullptr) {
        err::Raise(453, QStringLiteral("Can't find DLL entry point %1 in %2")
                            .arg(QLatin1String(entry), QLatin1String(library)));
    }
    return fn();
}

// Ends the program by unloading the main window once its Load has returned.
void CloseMainWindow() {
    // A zero delay runs the lambda only when control is back in the event loop, so the window is
    // not unloaded beneath its own Load. The window is looked up again at that time because it may
    // have gone meanwhile.
    QTimer::singleShot(0, [] {
        if (forms::FormBase* main = frmMainRix::Existing()) {
            main->unloadForm();
        }
    });
}

}  // namespace

// Adds the support folder to a colon-separated search path once. With "/usr/bin:/bin" and a folder
// mapped to "/opt/support/" the result is "/usr/bin:/bin:/opt/support"; passing that result in
// again returns it unchanged. An empty path gives the folder alone, since a leading colon would
// make an empty entry, which means the current directory.
QByteArray SearchPathWithSupport(const QByteArray& path, const QString& supportFolder) {
    if (supportFolder.isEmpty()) {
        return path;
    }
    const QByteArray support = QFile::encodeName(QString::fromStdString(
        platform::MapPath(supportFolder.toStdString()).lexically_normal().string()));
    if (support.isEmpty()) {
        return path;
    }
    QByteArray folder = support;
    // Normalising a path keeps its trailing slash, so it is cut here to let both spellings compare
    // equal below. The size test keeps the root "/" from becoming empty.
    while (folder.size() > 1 && folder.endsWith('/')) {
        folder.chop(1);
    }
    for (const QByteArray& part : path.split(':')) {
        if (part == folder || part == folder + '/') {
            return path;
        }
    }
    // Last, so that a program of the installation's folder never stands in for a system one.
    return path.isEmpty() ? folder : path + ':' + folder;
}

void RotateLogFiles() {
    const QString kvo = QStringLiteral("SOFTWARE\\Pelk\\Kvo");
    // One-time work: the value moves from "001" to "002" after the support files are registered,
    // so the next start passes over it.
    if (GetRegistryString(kvo, QStringLiteral("Make")) == QLatin1String("001")) {
        mdlMain::RegisterSupportFiles();
        platform::WriteRegistryText(platform::Hive::LocalMachine, kvo.toStdString(), "Make", "002");
    }
    const QString own = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const struct {
        QString folder;
        const char* file;
    } logs[] = {{QStringLiteral("C:\\Corvane\\Pelk\\Logs\\"), "StructData.log"},
                {own, "DebugData.log"},
                {own, "CallBackMsg.log"},
                {own, "DEBUG.LOG"}};
    for (const auto& log : logs) {
        // Declared inside the loop so that each log starts its renaming with a count of 0 rather
        // than with the previous log's.
        int16_t count = 0;
        const QString name = QLatin1String(log.file);
        mdlMainGenericCode::RenameFiles(log.folder, name, QStringLiteral("000"),
                                        name + QStringLiteral(".*"), count);
    }
    // Nobody is logged on yet. LogOffResult reads this flag too, and drops a forced log-off that
    // arrives while it is set and no log-off of the dealer's own is under way.
    mdlMainGenericCode::State().LoggedOff = true;
    State().IsSessionReady = false;
    session::Flags().CustomiseTickerClosed = true;
}

void PlaceMessageWindow() {
    auto* main = frmMainRix::Existing();
    // Exists is asked first because Get would create the window; placing it must not bring it into
    // being.
    frmMessageWindow* messages = forms::FormRegistry::Exists<frmMessageWindow>()
                                     ? &forms::FormRegistry::Get<frmMessageWindow>()
                                     : nullptr;
    if (main == nullptr || messages == nullptr || !messages->isLoaded()) {
        return;
    }
    // At the bottom of the main window's inner area, over its full width.
    const int inner = static_cast<int>(forms::Twips::fromPx(main->mdiArea()->height()));
    const int width = static_cast<int>(forms::Twips::fromPx(main->mdiArea()->width()));
    // Positions are in twips, hence the conversion from pixels above. With an inner height of 9000
    // and a window of 2400 the top is 6600; with an inner height of 2000 it would be -400 and is
    // held at 0, so the top edge stays in view.
    messages->Move(0, std::max(0, inner - messages->Height()), width);
}

namespace {

// The three names used here are also declared under "startup.ApplyEditionMenus" in the by-name
// tables, so a name added or changed here has to follow there.
void ApplyEditionMenus(int32_t edition) {
    frmMainRix* main = frmMainRix::Existing();
    if (main == nullptr) {
        return;
    }
    const auto show = [main](const char* name, bool visible) {
        const QString item = QLatin1String(name);
        // A name may belong to a submenu or to a single item. A submenu is hidden through its
        // menuAction, because the visibility of a QMenu itself is only that of its popup. A name
        // that is neither is passed over.
        if (QMenu* menu = main->Menu(item)) {
            menu->menuAction()->setVisible(visible);
        } else if (QAction* action = main->Action(item)) {
            action->setVisible(visible);
        }
    };
    // Hidden first for every edition. Inside the range below only Tolmo gets it back; an edition
    // outside the range leaves it hidden and the other two items as they were.
    show(menus::mniOnlineTradingSupport, false);
    if (edition >= Edition::Tolmo && edition <= Edition::Ulvan) {
        show(menus::mniBackOffice, edition == Edition::Tolmo);
        show(menus::mniResearch, edition == Edition::Tolmo);
        show(menus::mniOnlineTradingSupport, edition == Edition::Tolmo);
    }
    main->setCaption(StartupCaption());
}

void Subscribe(int32_t id, const QStringList& topics) {
    notification::MainSubscriptions::SubscribeAll(id, topics);
}

// The steps up to the log-on window; false when the program is to end.
bool RunMainLoad() {
    // On the way out StartupResult keeps the reason where there is one: 99, 111 or the code a
    // library returned.
    mdlMainGenericCode::MainState& main = mdlMainGenericCode::State();
    StartupState& s = State();
    main.WatchSaveOnClose = true;
    main.CurrentWorkSpace = 1;
    s.IsFirstLogon = true;
    s.IsTransactionAuthenticated = false;
    ReadRegistryPaths();
    if (const QString& trace = RegistryPaths().RejectedTrace; !trace.isEmpty()) {
        prompt::MsgBox(QStringLiteral("The trace level \"%1\" in the registry (Log_Trace) is not a "
                                      "number; trace level %2 is used.")
                           .arg(trace)
                           .arg(kDefaultTraceLevel),
                       prompt::vbExclamation);
    }
    main.StartupResult = 0;
    s.IsLogonFromMenu = false;

    // Needs the registry paths read above. The change holds for this process and is inherited by
    // the programs it starts from here on.
    qputenv("PATH", SearchPathWithSupport(qgetenv("PATH"), RegistryPaths().Support));
    // The installation's folders hold client data: closed to others however they were made.
    for (const QString* folder :
         {&RegistryPaths().Config, &RegistryPaths().Stats, &RegistryPaths().Logs,
          &RegistryPaths().Masters, &RegistryPaths().Support}) {
        if (!folder->isEmpty()) {
            platform::CloseFolderToOthers(folder->toStdString());
        }
    }

    // StartupResult is still 0 on this way out; the SecondInstance flag is what tells this case
    // apart.
    if (RefuseSecondInstance()) {
        return false;
    }
    // The program hides its environment from other processes: the mark tells the update check
    // and the start-up count which installation this copy runs on.
    platform::MarkInstallationInUse();
    if (auto* set = platform::BindProc<int32_t(int32_t)>(platform::LoadLibrary("EventJournal.dll"),
                                                         "SetProcessID")) {
        set(platform::ProcessId16());
    }
    if (!QFile::exists(session::ConfigFilePath(QStringLiteral("Resource.txt")))) {
        prompt::MsgBox(QStringLiteral("Resource.txt file does not exist."), prompt::vbCritical,
                       QStringLiteral("Pelk Kvo Charter Failed"));
        main.StartupResult = 99;
        return false;
    }
    mdlMain::InitIniFiles();
    // The library is required, so its absence raises an error and the 0 is never used: the value
    // stored is the export's own, and anything but 0 ends the start-up.
    main.StartupResult = CallExport("SettingStore.dll", "InitialiseSettingStore", true).value_or(0);
    if (main.StartupResult != 0) {
        return false;
    }
    CallExport("EventJournal.dll", "InitialiseLog", true);
    CallExport("SettingStore.dll", "SetProxyParameter");
    // Without the update chain in the build the version counts as accepted.
    CallExport("ReleaseCheck.dll", "IntializeVersionChecker");
    // An absent library gives 0, which passes the tests below. The codes 200 and 201 end the
    // program with trace lines only, -1 with a box as well; any other code lets the start-up go
    // on, and StartupResult is then overwritten by the link's result.
    const int32_t version = CallExport("ReleaseCheck.dll", "CheckVersion").value_or(0);
    main.StartupResult = version;
    Trace(QStringLiteral("After versioncheck"));
    Trace(QString::number(version));
    if (version == 200 || version == 201) {
        Trace(QStringLiteral("Version check returns error %1......").arg(version));
        return false;
    }
    if (version == -1) {
        prompt::MsgBox(QStringLiteral("Unable to connect server"), prompt::vbExclamation,
                       QStringLiteral("Kvo"));
        Trace(QStringLiteral("VC returns -1......"));
        return false;
    }
    const int32_t link = CallExport("LinkAdapter.dll", "InitialiseCPHandler", true).value_or(-1);
    main.StartupResult = link;
    Trace(QStringLiteral("Initialised LinkCore Handler......."));
    if (link != 0) {
        // Replaces the link's own code, so every failed link leaves the same 111 behind.
        main.StartupResult = 111;
        return false;
    }
    // Stored in the session before the menus are set, since the next call takes the edition from
    // there.
    session::Session().Edition = refdata::Settings().Company();
    ApplyEditionMenus(session::Session().Edition);

    for (const ComponentInit& c : kStartupComponents) {
        // The returned number is not looked at. An absent library costs one WARN line and the loop
        // goes on, but a library without the named export raises error 453 and stops the whole
        // start-up.
        CallExport(c.library, c.entry);
        if (c.logLine != nullptr) {
            Trace(QString::fromLatin1(c.logLine));
        }
        // This one component gets a second trace line. The string view compares the text;
        // comparing the two pointers would not be reliable.
        if (std::string_view(c.entry) == "InitialiseDownLoads") {
            Trace(QStringLiteral("Initialised Price Downloads......."));
        }
    }
    {
        frmDummy& dummy = modules::LoadedWindow<frmDummy>();
        dummy.InitDummy();
    }
    session::Flags().SinkTimeValue = 0;
    Subscribe(mdlMainGenericCode::MainHandle(), notification::MainSubscriptions::kMainWindowTopics);
    Trace(QStringLiteral("UIALERTS SUBSCRIBED......."));
    // A handle of 0 stands for no notification window yet, so an existing one is kept.
    if (notification::NotifyWindow() == 0) {
        notification::CreateNotifyWindow();
    }
    Subscribe(mdlMainGenericCode::ClientHandle(), notification::MainSubscriptions::kStartupTopics);
    s.IsSessionReady = false;
    mdlMainGenericCode::SetMenuVisibility();
    if (forms::FormBase* logon = modules::FormNamed(QStringLiteral("frmLogOn"))) {
        logon->Show();
    }
    frmMessageWindow& messages = modules::LoadedWindow<frmMessageWindow>();
    messages.Show();
    // Created here, shown only once a session with trading segments starts.
    forms::FormRegistry::Get<frmQOrderEntry>().ensureLoaded();
    // Both placed once the main window has its size.
    QTimer::singleShot(0, [] {
        // Run from the event loop, after this function has returned; PlaceMessageWindow checks for
        // itself that both windows are still there.
        PlaceMessageWindow();
        mdlMainGenericCode::PlaceQuickOrderEntry(true);
    });
    return true;
}

}  // namespace

// True means that this copy must stop. The test also takes the lock, so a false answer leaves this
// process as the one that acquired it.
bool RefuseSecondInstance() {
    if (platform::AcquireSingleInstanceLock()) {
        return false;
    }
    mdlMainGenericCode::State().SecondInstance = true;
    prompt::MsgBox(QStringLiteral("Pelk is Already Running."), prompt::vbCritical,
                   QStringLiteral("Pelk Workstation"));
    return true;
}

bool MainLoad() {
    try {
        if (!RunMainLoad()) {
            CloseMainWindow();
            return false;
        }
        return true;
    } catch (...) {
        // The exception can be read only while its handler is running, so the details are copied
        // out before the box opens.
        const err::ErrorInfo e = err::FromCurrentException();
        prompt::MsgBox(QStringLiteral("Main Load : ") + e.description, prompt::vbCritical);
        return false;
    }
}

// Has to run before any of these procedures is called by name. A caption provider registered
// earlier stays in force, as InstallResourceCaptions puts it back. The lambda drops MainLoad's
// result, so a caller by name can learn the outcome only from the shared state.
void InstallStartup() {
    InstallResourceCaptions();
    mdlMainGenericCode::Procedures::Register(QString::fromLatin1(modules::kMainLoadProcedure),
                                             [] { MainLoad(); });
    mdlMainGenericCode::Procedures::Register(QString::fromLatin1(modules::kMainInitializeProcedure),
                                             [] { RotateLogFiles(); });
    mdlMainGenericCode::Procedures::Register(QString::fromLatin1(modules::kAfterLogonProcedure),
                                             [] { AfterLogon(); });
}

QString StartupCaption() {
    // Trimmed so that blanks around the edition's text don't widen the gap inside the brackets: "
    // ABC  " shows as "[ ABC ]".
    return QStringLiteral("Pelk Workstation  [ %1 ]").arg(EditionText(5).trimmed());
}

}  // namespace startup
