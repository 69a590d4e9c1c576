/*
 * Points PELK_ROOT at a fresh seeded folder and puts the environment back at the end, reloading
 * the registry after each switch. The environment belongs to the whole process, so nested roots
 * must end in the reverse order of their creation.
 */
#include "pelk/testsupport/temp_root.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pelk/platform/registry.h"
#include "pelk/seed/seed.h"

namespace pelk::testing {
namespace {

// Keeps an unset variable apart from one set to empty text, so that Restore can bring back either
// state.
std::optional<std::string> Env(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

}  // namespace

TempRoot::TempRoot() : previousRoot_(Env("PELK_ROOT")), previousRegistry_(Env("PELK_REGISTRY")) {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelk-root-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary root in " << pattern;
        // path_ stays empty and the environment is untouched, so the destructor has no folder to
        // remove.
        return;
    }
    path_ = pattern;
    setenv("PELK_ROOT", pattern.c_str(), 1);
    unsetenv("PELK_REGISTRY");
    seed::Options options;
    options.root = path_;
    options.kind = seed::Kind::Test;
    if (!seed::SeedInstallation(options)) {
        ADD_FAILURE() << "cannot seed the temporary root " << pattern;
    }
    // Comes after the seeding, so the platform picks up the registry of the new root.
    platform::ReloadRegistry();
}

TempRoot::~TempRoot() {
    // A component thread may still be writing a file under the root; a second pass takes it.
    for (int pass = 0; pass < 3 && !path_.empty(); ++pass) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        if (!ec) {
            // A path that is already gone is no error for remove_all, so the first pass without an
            // error ends the loop.
            break;
        }
    }
    Restore("PELK_ROOT", previousRoot_);
    Restore("PELK_REGISTRY", previousRegistry_);
    // The variables must be back first, or the reload would still follow the temporary root.
    platform::ReloadRegistry();
}

}  // namespace pelk::testing
