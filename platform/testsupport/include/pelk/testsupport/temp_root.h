#pragma once
// A temporary PELK_ROOT for one test: created and seeded on construction, removed afterwards.

#include <filesystem>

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
};

}  // namespace pelk::testing
