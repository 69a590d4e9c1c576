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
#include "shell/modules/MainChecks.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/Procedures.h"
#include "watch/xBoarder.h"

namespace forms {
class FormBase;
}
class QAction;
class QListWidget;
class QMdiSubWindow;

namespace mdlMainGenericCode {

// ---- Quit and sizing ----
// The form's Cancel: true keeps the window open.
bool fnMDIFormQryUnload();
void fnMDIFormReSize();

// ---- Session commands ----
// Every activation of the main window: error reports shown from now on, and the
// administrator's menu enabled while the session's role map allows it.
void MainActivate();
// The price-mode button's caption read again, while a stream loss or an application error is
// being handled (IsPriceModeChanged); ShowPriceMode reads it unconditionally.
void SetPriceModeCaption();
void ShowPriceMode();
// The session's first price mode, from the log-on's poll time: the button cyan with "Q" when
// prices are polled, else "B" and the tool bar's market indicator buttons hidden.
void ShowSessionPriceMode();
void mniLogOn();
void mniLogoff();
// The menus before a log-on and after it; the default market watch.
void SetMenuVisibility();
// The entries a session decides for its kind of user as a fresh program has them, then the
// other exchanges' entries and the Rix links by the Rix markets of the session: at every
// log-on, and at a log-off for the session that ended.
void PrepareSessionMenus();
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
QListWidget* WatchListBox();
// "https://" + the web server's address + ":" + its port.
QString GetWebBaseURL();

// ---- Session end, idle lock, docked layout and window launchers (their own sources) ----
// Empties the session's windows at log-off, unloads those that hold its data and hides the
// others; true when every window was treated.
bool UnloadAllForms();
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
// A window of the workspace opened where the strips docked at the workspace's foot (the quick
// order entry, the message centre) would hide its lower part is moved up (or made shorter) to
// end above them, once, after it is first activated; one moved since it stood at `openedAt` is
// left where it was put.
void KeepClearOfFootStrips(QMdiSubWindow& window, QPoint openedAt);
// The part of the workspace's viewport the windows open in: below the docked ticker strips and
// above the docked quick order entry and message centre.
QRect WorkspaceRoom();
void fnmiExcercise();
void fnmiPelk();
void fncmdPlay();
void fnmt_EqBuyOrderEntry();
void fnmt_EqSellOrderEntry();
void ShowEquityPosition();
void fnmniIndexGraph();
void ShowDerivativeTradePosition();
void ShowFundOrderEntry();

// ---- Statistics, ticker and board status ----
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

// ---- Tool bar and openers ----
void fnMenuTBButtonClick(int32_t button);
void fnmiAlertSetting();
void fnmniSectorStatistics();
void fnmniMarketNavigation();
void fnmnuContract();
void fnmnuMarket();
void fnmniTraderLimit();
void fnmniIndex();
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

// ---- Session commands (SessionCommands.cpp) ----
// Quit: asks, saves the workspace, announces the end and ends the process.
void QuitApplication();
// The quit's steps after its question: the workspace saved, the log-off and the end announced
// and given their time, the windows closed and the process ended.
void EndApplication();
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

}  // namespace mdlMainGenericCode
