// The exports of ReleaseCheck; the build variant is chosen at compile time.

#include "pelk/platform/export.h"
#include "process_modules.h"
#include "release_check.h"

using pelk::releasecheck::Build;
using pelk::releasecheck::TReleaseCheck;

PELK_EXPORT int32_t IntializeVersionChecker() {
    return TReleaseCheck::IntializeVersionChecker(static_cast<Build>(PELK_RELEASECHECK_BUILD));
}

PELK_EXPORT int32_t CheckVersion() {
    return TReleaseCheck::CheckVersion();
}

PELK_EXPORT int32_t ListModules(int32_t processId, const char* moduleName) {
    return pelk::releasecheck::ListModules(processId, moduleName);
}

PELK_EXPORT int32_t List_PIDModules(int32_t processId, const char* moduleName) {
    return pelk::releasecheck::List_PIDModules(processId, moduleName);
}
