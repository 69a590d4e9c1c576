// The one way the program stops after an Abort of an unexpected error: the logs flushed and
// the whole process ended with the still-running code, so that no link or timer thread keeps
// a program without windows alive.

#include "pelk/platform/process.h"
#include "shell/modules/LogOnCalls.h"
#include "shell/modules/Procedures.h"

namespace mdlPelkwProtector {

// The code the system gives a thread that is still running.
constexpr int kStillActive = 259;

bool PelkwIsInIDE() {
    // A rebuilt program never runs hosted in a development environment.
    return false;
}

void PelkwExitThread() {
    platform::ExitProcessNow(kStillActive);
}

void RegisterSafeExit() {
    mdlMainGenericCode::Procedures::Register(QString::fromLatin1(modules::kSafeExitProcedure),
                                             [] { PelkwExitThread(); });
}

}  // namespace mdlPelkwProtector
