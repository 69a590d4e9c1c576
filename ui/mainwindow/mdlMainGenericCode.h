#pragma once
// The main window's module: the session values of the main window, the procedures other areas
// give it by name, and the commands of its menus, tool bar, status area and workspace buttons.
// The start-up, session-end and menu-command sources add their own sources to this module.
// GUI thread only.

#include <QRect>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "core/session/SessionState.h"

namespace forms {
class FormBase;
}
class QAction;
class QMdiSubWindow;

namespace mdlMainGenericCode {

// The values of the session the main window keeps.
struct MainValues {
    // 0 normal; 111 close without asking; 200, 201 (version check) and -1 (no server): the
    // start-up stopped.
    int32_t StartupResult = 0;
    // Another instance was running when this one started.
    bool SecondInstance = false;
    // On while the program quits: the windows' unloads skip their prompts and saving.
    bool Closing = false;
    bool WatchSaveOnClose = false;
    bool LoggedOff = true;
    bool IndexStripFocused = false;
    bool LockPending = false;
    // The save dialog is available (true on this platform).
    bool OldWindows = true;
    // "Masters Download" asked the system information.
    bool MenuSysInfoRequested = false;
    // Where the open order entry came from ("ORDBOOK" ...: a modification from a book).
    QString OrderEntrySource = QStringLiteral("DEFAULT");
    int32_t OpenWatchCount = 0;
    // What the sizing hands to the window hooks: the main window's screen rectangle and the
    // depth windows' height limits in pixels.
    QRect MainWindowRect;
    int32_t DepthMinHeight = 0;
    int32_t DepthMaxHeight = 0;
    int32_t LastBusResult = 0;
    // The unique symbols of the watch list read last (the watch-list readers leave it).
    int32_t WatchSymbolCount = 0;
    // The depth window last activated (its number among the open depth windows).
    int16_t CurrentDepthWindow = 0;
    // The margin windows subscribe when they are created and one of their two flags is set:
    // the first by the window's menu command, the second by the log-on (not again after a
    // log-on from the menu, whose windows keep the first session's subscriptions).
    bool MarginStatementSubscribe = false;
    bool EquityMarginsSubscribe = false;
    bool MarginStatementSubscribeAtLogon = false;
    bool EquityMarginsSubscribeAtLogon = false;
    // A session's log-off request was sent (by the close decision or the Quit command) and the
    // process should not end before it left.
    bool LogoffSent = false;
    // The log-off was sent on the way out: its answer tells nobody anything.
    bool QuitRequested = false;
    // A stream loss or an application error is being handled: the price mode may have changed.
    bool IsPriceModeChanged = false;
    // The firm name of the last log-on result (the About box shows it); empty before.
    QString LogonFirmName;
    // Session end: the Logoff menu asked the server to end the session; UnloadAllForms walked
    // every window; the windows were emptied by a log-off (the next log-on starts less).
    bool LoggingOff = false;
    bool AllFormsUnloaded = false;
    bool AfterLogoff = false;
    // The local order books bring their first grid up to date when they next become active.
    bool RefreshBookOnActivate = false;
};
// The same with the workspace values, which the session keeps (session::WorkSpace()), under the
// names the main window's code uses. Assigning copies the main window's own values only.
struct MainState : MainValues {
    MainState() = default;
    MainState(const MainState&) = default;
    MainState& operator=(const MainState& other) {
        MainValues::operator=(other);
        return *this;
    }
    bool (&WorkSpaceLoaded)[5] = session::WorkSpace().WorkSpaceLoaded;
    int32_t& CurrentWorkSpace = session::WorkSpace().CurrentWorkSpace;
    bool& WorkSpaceBusy = session::WorkSpace().WorkSpaceSwitching;
};
MainState& State();

// The procedures of other areas the main window reaches by name ("QuitApplication",
// "mdlMainGenericCode.fnmniReconnect", "LockWorkstation" ...). A missing one writes one log line
// naming it and does nothing.
namespace Procedures {
using Procedure = std::function<QVariant(const QVariantList& args)>;
void Register(const QString& name, Procedure procedure);
void Register(const QString& name, std::function<void()> procedure);
void Unregister(const QString& name);
bool Has(const QString& name);
// The whole table and putting it back (tests, which put recorders in its place).
std::map<QString, Procedure> SaveForTests();
void RestoreForTests(std::map<QString, Procedure> saved);
// The procedure's result; nothing when it is not there.
std::optional<QVariant> Call(const QString& name, const QVariantList& args = {});
}  // namespace Procedures

// One line to the program's log (its log type, level 1).
void Log(const QString& text);
// The window of that name, loaded; null (and one log line) when no such window is built.
forms::FormBase* Window(const QString& name);
// Show and raise: shown modeless; when it then is the active window, hidden and shown again.
forms::FormBase* ShowAndRaise(const QString& name);
// The bus with the main window's or the Client window's handle as the sender; the result is
// kept as the last bus result. A request record with a text longer than its server field is not
// sent: the user is told which field and the result is kTextTooLong.
constexpr int32_t kTextTooLong = 102;
int32_t Send(int32_t sender, const char* topic, const void* data, int32_t length);
int32_t MainHandle();
int32_t ClientHandle();

// ---- Quit and sizing ----
// The form's Cancel: true keeps the window open.
bool fnMDIFormQryUnload();
void fnMDIFormReSize();
// The end of the process: the trade caches' writers flushed, the log-off given at most 2 s to
// leave, then exit code 0.
void EndProcess();
// Tests replace the end of the process and the check that the log-off has left.
void SetEndProcessHook(std::function<void()> hook);
void SetLogoffLeftCheck(std::function<bool()> check);
// Waits with the event loop running until the log-off has left or the time is up.
void WaitForLogoffToLeave(int maxMs = 2000);

// ---- Session commands ----
// Every activation of the main window: error reports shown from now on, and the
// administrator's menu enabled while the session's role map allows it.
void MainActivate();
// The price-mode button's caption read again, while a stream loss or an application error is
// being handled (IsPriceModeChanged); ShowPriceMode reads it unconditionally (the session's first).
void SetPriceModeCaption();
void ShowPriceMode();
void mniLogOn();
void mniLogoff();
// The menus before a log-on and after it; the default market watch.
void SetMenuVisibility();
void EnableMenusAfterLogon();
void OpenDefaultMW(const QString& theme = {});
// The unique symbols of a watch list: [empty, symbols..., empty]; WatchSymbolCount gets n.
QStringList GetMyWatchUSymbols(const QString& section, bool symbolKeys);
void CallPrepareGetsnapshot();
// The Watch menu's items from the watch-list names: item 0 takes the first, one item more for
// each further name.
void FillWatchMenu(const QStringList& names);
// The watch-list names as the navigation window's list holds them; without that window, the
// lists of MW.INI. The list box itself, or null.
QStringList WatchListNames();
class QListWidget* WatchListBox();
// "https://" + the web server's address + ":" + its port.
QString GetWebBaseURL();

// ---- Session end, idle lock, docked layout and window launchers (their own sources) ----
// Empties the session's windows at log-off, unloads those that hold its data and hides the
// others; true when every window was treated.
bool UnloadAllForms();
// The answer to a password change: on success the program ends (close code 111).
void fnPasswordActivation();
void LogOff();
void UnloadMainForm();
void fntmrLockTimer();
void fnmiMsgCenter();
void fnmiStatus();
void fnmiToolBar();
// The quick order entry just above the message window: its top the ticker strip's height plus
// the main window's inner height less both windows' heights, in the main window's inner area
// also when it is a window of its own; with fullWidth, as wide as the main window.
void PlaceQuickOrderEntry(bool fullWidth);
// Runs `change` (a strip above or below the workspace shown or hidden) and has the workspace take
// its new height at once, so that the windows docked at its foot have followed it on return.
void KeepWorkspaceFoot(const std::function<void()>& change);
// The workspace's height went from `before` to `after` pixels: the message centre, when docked
// at the old foot, and the quick order entry above it move by as much.
void FollowWorkspaceFoot(int before, int after);
// A window of the workspace opened where the quick order entry, a window of its own over the
// workspace's foot, would hide its lower part is moved up (or made shorter) to end above it,
// once, after it is first activated; one moved since it stood at `openedAt` is left where it
// was put.
void KeepClearOfQuickEntry(QMdiSubWindow& window, QPoint openedAt);
void fnmiExcercise();
void fnmiPelk();
void fncmdPlay();
void fnmt_EqBuyOrderEntry();
void fnmt_EqSellOrderEntry();
void ShowLocalOrderBook();
void ShowPendingOrderBook(const QString& symbol, const QString& exchange);
void ShowUnfilteredTradeBook();
void ShowLocalTradeBook(const QString& symbol, const QString& exchange);
void ShowLocalSpreadOrderBook();
void ShowPendingSpreadOrderBook(const QString& symbol, const QString& exchange);
void ShowServerOrderBook();
void ShowServerTradeBook();
void ShowEquityPosition();
void fnmniIndexGraph();
void ShowDerivativeTradePosition();
void ShowFundOrderEntry();

// ---- Workspaces ----
bool IsAnyWorkSpaceLoaded();
void ClearWorkSpaceFlags();

// ---- Statistics, ticker and board status ----
void UpdateMarketStatistics();
void UpdateBoardStatistics();
void fnmniBoardStatistics();
void fnmnuBoardStatus();
void fnmniMarketTicker();
void fnmniCustomiseTicker();
// The texts of the statistics strip (turnover, volume, trades, gainers, losers, unchanged).
struct StatsTexts {
    QString turnover, volume, trades, gainers, losers, unchanged;
};
StatsTexts MarketStatisticsTexts(int32_t trades, int32_t volume, int32_t gainers, int32_t losers,
                                 int32_t unchanged, const QString& turnover);

// ---- Trade backup, message and log files ----
void fnmiAlert();
void fnmiBackupTrades();
// Numbers the live log file (folder + name) after the highest number present; count gets it.
void RenameFiles(const QString& folder, const QString& fileName, const QString& numberFormat,
                 const QString& pattern, int16_t& count);
bool FitsInType(int32_t& target, const QVariant& value);
bool HasInvalidChars(const QString& text, bool fullStopAllowed, bool spaceAllowed);
// The theme editor's name of the same check.
inline bool ContainsInvalidChar(const QString& text, bool fullStopAllowed, bool spaceAllowed) {
    return HasInvalidChars(text, fullStopAllowed, spaceAllowed);
}
bool SpecialCharValidation(const QString& text);

// ---- Depth tabs ----
void fnmnuAddSymbol();
void fnmnuRemoveTab();
void fnmnuRemoveAllTab();
void RemoveAllTabs();
// The tab to select after removing tab `removed` (from 1) when `left` tabs remain.
int32_t TabAfterRemoval(int32_t removed, int32_t left);

// ---- Tool bar and openers ----
void fnMenuTBButtonClick(int32_t button);
void fnmiAlertSetting();
void fnmniSectorStatistics();
void fnmniMarketNavigation();
void fnmnuContract();
void fnmnuMarket();
void fnmniTraderLimit();
void fnmniIndex();
void ShowLogOnWindow();
void fnmniMFOrderBook();
void fnStockPayInPayOutPage();
// The two pages' addresses.
QString MFOrderBookAddress();
QString StockPayInPayOutAddress();

// ---- The command table ----
// Runs the command of a menu item or tool control by its name (as its click does). False when
// the name has no command.
bool RunCommand(const QString& control, int index = -1);
// The names of every item that has a command.
QStringList CommandNames();
// External links: the page of the command, from the settings; empty when not set.
QString ExternalPage(const QString& command);
// Opens an http or https page in the user's browser; anything else opens nothing and logs.
bool OpenExternal(const QString& address, const QString& command);
// The site of a registry value of the program's key, with a path of its own; empty when unset.
QString SiteAddress(const char* value, const char* path = "");

// ---- Menu pages, windows and session commands (ui/web) ----
// Quit: asks, saves the workspace, announces the end and ends the process.
void QuitApplication();
// Reopens the server link and reports the result in the message centre.
void fnmniReconnect();
// Asks for the master files and waits in the wait window.
void fnmniDownload();
// Shows or hides the clock window by the caption of its menu entry.
void fnmniServerTime();
void fnmniShortcut();
void fnmniError();
// Saves the current market watch as a new watch list and opens it.
void fnmniSaveAs();
// The instrument window for a saved workspace: the symbol ("&&" as "&") and board, refreshed.
void LoadInstmntStat(const QString& symbol, const QString& board);

}  // namespace mdlMainGenericCode

namespace xBoarder {
void ShowBoardWatch(int16_t board);
bool IsFormOpenByCaption(const QString& caption);
void ClearTextBoxes(forms::FormBase& window, const QString& prefix);
// The caption and board label of each board (0 auction, 1 bulk, 2 foreign, 3 odd lot).
QString BoardCaption(int16_t board);
// The board watch window of a board, null when its slot holds none.
forms::FormBase* BoardWindow(int16_t board);
// The board of a board watch caption (exactly as written), -1 for any other.
int16_t BoardOfCaption(const QString& caption);
}  // namespace xBoarder
