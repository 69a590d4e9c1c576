/*
 * Makes a uniquely named folder under the system's temporary folder, points PELK_ROOT at it, and
 * deletes the whole tree on destruction.
 */
#include "pelk/testsupport/temp_root.h"

#include <cstdlib>
#include <string>

namespace pelk::testing {

TempRoot::TempRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pelk-root-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern;
        setenv("PELK_ROOT", pattern.c_str(), 1);
    }
}

TempRoot::~TempRoot() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace pelk::testing
