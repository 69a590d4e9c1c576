#pragma once
// The program-wide values of the session that the shared routines and many windows read: what
// the log-on produced (the log-on response's fields and the typed user name), the edition, the
// investor log-in, the configuration folder and trace level read at start-up, and the handle
// tables of the open market-watch and depth windows. GUI thread only: bus callbacks hand their
// values to the GUI thread, which writes them here.

#include <QString>

#include <cstdint>

#include "core/vb/VbArray.h"

namespace session {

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
    // The logged-on user is an investor; then OwnInvestorId is that investor.
    bool InvestorLogin = false;
    QString OwnInvestorId;
    // An investor file is in use (its name is longer than one character).
    bool InvestorFileInUse = false;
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

// A file of the configuration folder (the folder and the name joined as they stand), as the
// file system knows it.
QString ConfigFilePath(const QString& name);

// The log-on password is never kept in clear: only a salted hash of it, against which
// re-authentication, the workstation lock and the password change check what the user types.
// The caller's text is its own to clear; the copies made here are wiped.
void KeepLogonPassword(const QString& typed);
bool IsLogonPassword(const QString& typed);
void ForgetLogonPassword();

}  // namespace session
