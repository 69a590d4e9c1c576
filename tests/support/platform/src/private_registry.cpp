/*
 * Copies the registry file to a path named after the process id and points the platform at the
 * copy until the object ends. Two such objects alive in one process would use the same file.
 */
#include "pelk/testsupport/private_registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <system_error>

#include "pelk/platform/registry.h"

namespace pelk::testing {

PrivateRegistry::PrivateRegistry() {
    const std::filesystem::path shared = platform::RegistryFilePath();
    file_ = std::filesystem::temp_directory_path() /
            ("pelk-registry-" + std::to_string(::getpid()) + ".reg");
    std::error_code ec;
    // With no shared file there is nothing to copy, and that is not a failure.
    if (std::filesystem::exists(shared, ec)) {
        std::filesystem::copy_file(shared, file_, std::filesystem::copy_options::overwrite_existing,
                                   ec);
        if (ec) {
            ADD_FAILURE() << "cannot copy the registry " << shared << ": " << ec.message();
        }
    }
    // Set even after a failed copy: the test is marked failed, but its writes still stay out of
    // the shared file.
    platform::SetRegistryFileOverride(file_);
}

PrivateRegistry::~PrivateRegistry() {
    // The override is lifted before the file goes, so the platform is not left pointing at a
    // removed file.
    platform::SetRegistryFileOverride({});
    std::error_code ec;
    std::filesystem::remove(file_, ec);
}

}  // namespace pelk::testing
