#pragma once
// The program-wide values of the session that the shared routines and many windows read: what
// the log-on produced (the log-on response's fields and the typed user name), the edition, the
// investor log-in, the configuration folder and trace level read at start-up, and the handle
// tables of the open market-watch and depth windows. GUI thread only: bus callbacks hand their
// values to the GUI thread, which writes them here.

#include <QDateTime>
#include <QString>

#include <cstdint>

#include "core/vb/VbArray.h"

namespace session {

// The server's code for a session it has ended: a forced log-off, or the answer to a request of
// a session it no longer holds.
inline constexpr int32_t kSessionEndedCode = 1002;

// The log-on response ("UILOGONP") and what the user typed at log-on.
struct LogonValues {
    int32_t ResponseCode = 0;      // also the code of the log-off response ("UILOGOFP")
    int16_t LogonStatus = 0;       // 0 logged in ... 5 password expired
    int32_t KeptExpiryStatus = 0;  // 5 after a log-on whose password has expired, else 0
    int32_t PasswordExpiryDays = 0;
    int32_t LastLogonDate = 0;
    int32_t LastLogonTime = 0;
    QString ParticipantId;
    QString UserName;  // trimmed, as typed
};

struct SessionValues {
    LogonValues Logon;
    // 1 to 4, from the company tag at start-up.
    int32_t Edition = 0;
    // One more at every log-on: a window kept loaded from an earlier session tells by it that
    // its lists of exchanges and products are another user's.
    int32_t LogonSerial = 0;
    // The logged-on user is an investor; then OwnInvestorId is that investor.
    bool InvestorLogin = false;
    QString OwnInvestorId;
    // The client code the fund windows' client boxes offer when they open.
    QString RetainedClientCode;
    // File_CFG of SOFTWARE\Pelk\Kvo, in the Windows form, ending with "\"; until it is read,
    // the installation's fixed folder.
    QString ConfigFolder = QStringLiteral("C:\\Corvane\\Pelk\\CFG\\");
    // Log_Trace at start-up (3 when empty): the main program's log type.
    int32_t LogTrace = 3;
    // Window handles of the open market watches by slot, and the slot being worked on.
    vb::Array<int32_t> MarketWatchHandles;
    int16_t CurrentWatchSlot = 0;
    // Window handles of the open depth windows by depth window number.
    vb::Array<int32_t> DepthWindowHandles;
};

SessionValues& Session();

// What the notification road reads and writes beside the windows (GUI thread): the windows' own
// open and closed marks and the values the session topics bring.
struct NotificationFlags {
    // Market windows, raised and lowered by the windows' load, activation and query-unload.
    bool MWClosed = false;
    bool StkQtOpen = false;
    bool QuickWatchOpen = false;
    bool OptionChainClosed = false;
    bool NBStkQtClosed = false;
    bool IPOStkQtClosed = false;
    bool StkQtSpreadClosed = false;
    bool TickerClosed = false;
    bool CustomiseTickerClosed = true;  // raised before the main window loads
    int32_t TickerMode = 0;             // non-zero: the rolling ticker
    bool BulkSending = false;
    int32_t BulkOrderRows = 0;  // the rows of the bulk order grid
    // The text being logged is an order message (not an alert text).
    bool IsOrderMessage = false;
    QString OrderEntryMode;  // "MainOrdEntry" or "QuickOrdEntry"
    bool OptionChainReady = false;
    // Raised by the market watch's load and by an option chain record naming its underlying.
    bool DepthMenuFlag = false;
    bool HistoryKeysReady = false;
    // Session topics.
    bool LogonResponseReceived = false;
    bool LogonPending = false;
    // The replies of the log-on road (and of a masters download) that someone waits for: set
    // when the request leaves, cleared when its road ends. A reply nobody waits for is dropped,
    // so that a stray or garbled one cannot run the after-log-on work again.
    struct AwaitedReplies {
        bool LogonResult = false;
        bool SystemInfo = false;    // the log-on road's system information and parameters
        bool MenuDownload = false;  // the same, asked by the masters download
        bool EndAfterScan = false;  // the log-on result was taken: the road ends after this pass
    } Awaited;
    int32_t LogonAttemptsLeft = 0;
    QString LogonInfoText;
    int32_t PasswordStatus = 0;  // 4: changed and activated
    bool MasterDataDownloadFailed = false;
    int32_t SinkTimeValue = 0;
    int32_t OrderViolationCode = 0;
    // The supervisor's quantity limit and order value limit (currency units, as text) of the
    // last system-information record; 0 and empty until one arrives.
    int32_t SupervisorQtyLimit = 0;
    QString SupervisorValueLimit;
    bool DealerRiskAllowed = false;
    // The minimum disclosed quantity (percent) per segment and exchange pair, 1 to 9 at 0 to 8.
    int32_t MinDisclosedPercent[9] = {};
};

NotificationFlags& Flags();

// The exchange's date and time (the machine's, moved by the session's server time): the stamp
// of what the windows show as an exchange event. Journals keep the machine's clock.
QDateTime ExchangeNow();

// The workspaces of the session: the current one (1 to 5; the main window's load makes it 1),
// which of the five have had their windows created since the log-on, and whether a switch
// between them runs.
struct WorkSpaceState {
    int32_t CurrentWorkSpace = 1;
    bool WorkSpaceLoaded[5] = {};
    bool WorkSpaceSwitching = false;
    // This session brought its windows back or opened a workspace's: only then does its
    // log-off save the workspace, so a session refused or forced off on its way in leaves the
    // saved one as it was.
    bool SessionWindows = false;
};
WorkSpaceState& WorkSpace();

// A window place in twips that a workspace hands to a window about to open; 0 = not given.
struct WindowPlacement {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};
// The place of the next market watch to open, set from a workspace line just before it opens.
WindowPlacement& PendingWatchPlacement();
// Other names of the same values.
inline bool& IsInvestorSession() {
    return Session().InvestorLogin;
}

// A file of the configuration folder (the folder and the name joined as they stand), as the
// file system knows it.
// A file of the configuration folder. The workspace files (TworkSpace1-5.txt, WS.txt) are the
// logged-on user's own: an investor always has his own, a dealer once he has one.
QString ConfigFilePath(const QString& name);
// name prefixed with the user id, made safe for a file name.
QString UserFileName(const QString& user, const QString& name);

// The log-on password is never kept in clear: only a salted hash of it, against which
// re-authentication, the workstation lock and the password change check what the user types.
// The caller's text is its own to clear; the copies made here are wiped.
void KeepLogonPassword(const QString& typed);
bool IsLogonPassword(const QString& typed);
void ForgetLogonPassword();

}  // namespace session
