// The main of every test program. CTest gives each run an installation root (PELK_ROOT); a run
// by hand, in a debugger say, has none, and would write into the user's own root and registry.
// Such a run takes a temporary root of its own, removed when the program ends.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

bool Listing(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) {
            return true;
        }
    }
    return false;
}

class OwnRoot {
public:
    explicit OwnRoot(bool quiet) {
        const char* root = std::getenv("PELK_ROOT");
        if (root != nullptr && root[0] != '\0') {
            return;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelk-test-root-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "no PELK_ROOT, and no temporary root in %s: not started\n",
                         pattern.c_str());
            std::exit(2);
        }
        path_ = pattern;
        setenv("PELK_ROOT", pattern.c_str(), 1);
        // The registry file then lives in the root too, not where the user's points.
        unsetenv("PELK_REGISTRY");
        if (!quiet) {
            std::fprintf(stderr, "no PELK_ROOT: this run's root is %s, removed at its end\n",
                         pattern.c_str());
        }
    }
    ~OwnRoot() {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }
    OwnRoot(const OwnRoot&) = delete;
    OwnRoot& operator=(const OwnRoot&) = delete;

private:
    std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    // Static, so that it goes after every object a test made on the way: one may still write.
    static const OwnRoot root(Listing(argc, argv));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
