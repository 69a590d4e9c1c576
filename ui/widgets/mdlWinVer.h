#pragma once
// Whether the program runs on a system version it accepts: always, here; window code that
// chose between two sets of sizes by this answer takes the supported branch.

#include "pelk/platform/process.h"

namespace mdlWinVer {

inline bool IsValidWindowsVersion() {
    return platform::IsValidWindowsVersion();
}

}  // namespace mdlWinVer
