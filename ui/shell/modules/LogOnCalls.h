#pragma once
// What the main window's modules ask of the log-on window of the start-up.

#include "shell/modules/AreaCalls.h"

namespace modules {

// The start-up's procedures the main window runs by name: the start-up lies above it.
inline constexpr char kMainLoadProcedure[] = "MainLoad";
inline constexpr char kMainInitializeProcedure[] = "MainInitialize";
inline constexpr char kAfterLogonProcedure[] = "AfterLogon";
inline constexpr char kLockWorkstationProcedure[] = "LockWorkstation";
inline constexpr char kSafeExitProcedure[] = "mdlPelkwProtector.PelkwExitThread";
// The password activation, under both of its names.
inline constexpr char kPasswordActivationProcedure[] = "mdlMainGenericCode.fnPasswordActivation";
inline constexpr char kCheckPasswordActivationProcedure[] =
    "mdlMainGenericCode.CheckPasswordActivation";

class LogOnCalls {
public:
    virtual ~LogOnCalls() = default;
    // The log-on window's status timer stopped or started again, only while the window is
    // loaded and shown (a log-off asked and cancelled while it counts).
    virtual void KeepStatusTimer(bool running) = 0;
    // The log-on window shown (the File menu's Log On).
    virtual void ShowLogOn() = 0;
    // The change-password window shown modally (the File menu's Change Password).
    virtual void ShowChangePassword() = 0;
    // The log-off about to be sent: without an answer within the query timeout it completes
    // here, so that the user can log on again.
    virtual void AwaitLogOffAnswer() = 0;
};

template <>
class NotLoaded<LogOnCalls> : public LogOnCalls {
public:
    void KeepStatusTimer(bool) override { NotAvailable(QStringLiteral("frmLogOn.tmrStatus")); }
    void ShowLogOn() override { NotAvailable(QStringLiteral("frmLogOn")); }
    void ShowChangePassword() override { NotAvailable(QStringLiteral("frmChangePassword")); }
    void AwaitLogOffAnswer() override { NotAvailable(QStringLiteral("LogOffResult")); }
};

inline LogOnCalls& LogOn() {
    return AreaCalls<LogOnCalls>::Get();
}

}  // namespace modules
