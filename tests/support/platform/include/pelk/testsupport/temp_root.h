#pragma once
// A temporary PELK_ROOT for one test: created and seeded as a test installation on construction,
// removed afterwards (PELK_ROOT and PELK_REGISTRY are put back as they were).

#include <filesystem>
#include <optional>
#include <string>

namespace pelk::testing {

class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    TempRoot(const TempRoot&) = delete;
    TempRoot& operator=(const TempRoot&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::optional<std::string> previousRoot_;
    std::optional<std::string> previousRegistry_;
};

}  // namespace pelk::testing
