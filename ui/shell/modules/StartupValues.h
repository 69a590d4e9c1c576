#pragma once
// The start-up's values the whole program reads: the registry paths, the trace level, the
// edition and error texts, and the state of the log-on. GUI thread only.

#include <QString>

#include <cstdint>
#include <optional>

namespace startup {

// The registry values the whole program reads, filled by ReadRegistryPaths.
struct Paths {
    QString Support;
    QString Config;
    QString Stats;
    QString Masters;
    QString Logs;
    // The Log_Trace text when it is no number (the level is then the default); else empty.
    QString RejectedTrace;
    // Set once the start-up has read them (a window drawn alone has none to check).
    bool Read = false;
};
Paths& RegistryPaths();

// One value under HKEY_LOCAL_MACHINE; empty when the key or value is missing.
QString GetRegistryString(const QString& key, const QString& name);
void ReadRegistryPaths();

// The trace level of an empty Log_Trace, and of one that is no number.
inline constexpr int32_t kDefaultTraceLevel = 3;
// A Log_Trace text as the trace level: the default when empty, nothing when it is no number.
std::optional<int32_t> TraceLevel(const QString& text);

// The edition texts and the error texts of the settings store, whole.
QString EditionText(int32_t n);
QString ErrorText(int32_t code);

// The session values of the log-on and its completion.
struct LogonGreeting {
    int32_t PwdExpiryDays = 0;
    int32_t GreetingPending = 0;
    // The restricted log-on question is up: the greeting waits for its answer.
    bool QuestionOpen = false;
    bool GreetingHeld = false;
    int32_t LastLogonDate = 0;
    int32_t LastLogonTime = 0;
};
struct StartupState {
    // The log-on window's log-in button was pressed (its Check1), from the first press on.
    bool Check1 = false;
    bool IsFirstLogon = true;
    bool IsLogonFromMenu = false;
    bool IsTransactionAuthenticated = false;
    bool IsSessionReady = false;
    bool LogonCompleted = false;
    int32_t KeptLogonStatus = 0;
    // A trading segment is enabled for the session; the investor master was read.
    bool IsTradingSegmentEnabled = false;
    bool IsInvestorMasterLoaded = false;
    LogonGreeting Greeting;
};
StartupState& State();

// A change request was sent and its answer has not come yet.
bool& PasswordChangePending();

}  // namespace startup
