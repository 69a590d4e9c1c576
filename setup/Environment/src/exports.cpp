// The library's bound-by-name surface: one factory per creatable class.

#include "levels.h"
#include "pelk/platform/export.h"

// No exception may leave the library, so a failed construction gives null, here and in the two
// factories below. The caller owns the object and ends it with delete.
PELK_EXPORT environment::IEnvironment* CreateSystem() {
    try {
        return new environment::RegistryLevel(false);
    } catch (...) {
        return nullptr;
    }
}

PELK_EXPORT environment::IEnvironment* CreateUser() {
    try {
        return new environment::RegistryLevel(true);
    } catch (...) {
        return nullptr;
    }
}

PELK_EXPORT environment::IEnvironment* CreateProcess() {
    try {
        return new environment::ProcessLevel();
    } catch (...) {
        return nullptr;
    }
}
