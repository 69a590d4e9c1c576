/*
 * Checks the test helpers against the real environment, registry and log. The first two cases use
 * a helper inside a block and look again after the block, when its destructor has run. The last
 * two work as a pair: one starts this same test program as a child without a root, and the other
 * is the disabled case that the child runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using platform::LogLevel;
namespace fs = std::filesystem;

TEST(TempRootTest, SeedsAFreshRootAndPutsTheEnvironmentBack) {
    // A value set beforehand shows that the old one is restored, not just that the variable is
    // cleared.
    setenv("PELK_ROOT", "/before", 1);
    fs::path path;
    {
        const pelk::testing::TempRoot root;
        // Copied out so that the directory can still be looked up after the root object is gone.
        path = root.path();
        EXPECT_EQ(std::getenv("PELK_ROOT"), path.string());
        EXPECT_TRUE(fs::is_directory(path / "Corvane" / "Pelk" / "Data"));
        EXPECT_EQ(platform::ReadRegistryText(platform::Hive::LocalMachine,
                                             "SOFTWARE\\Pelk\\LinkCore", "ConvPort"),
                  "47100");
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_STREQ(std::getenv("PELK_ROOT"), "/before");
}

TEST(LogCaptureTest, RecordsLinesFromEveryThreadUntilItEnds) {
    {
        const pelk::testing::LogCapture log;
        platform::LogLine(LogLevel::Err, "one error");
        std::thread([] { platform::LogLine(LogLevel::Warn, "a warning"); }).join();
        EXPECT_EQ(log.count(LogLevel::Err), 1u);
        // The second argument narrows the count by text: "warn" is part of "a warning", while
        // "error" occurs only in the line logged at Err.
        EXPECT_EQ(log.count(LogLevel::Warn, "warn"), 1u);
        EXPECT_EQ(log.count(LogLevel::Warn, "error"), 0u);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].text, "one error");
    }
    ::testing::internal::CaptureStderr();
    platform::LogLine(LogLevel::Info, "after");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[INFO] after\n");
}

// Run by the case below only, as a program started by hand: writes into the root it was given.
TEST(TestMainTest, DISABLED_WritesIntoItsRoot) {
    fs::create_directories(platform::Root());
    ASSERT_TRUE(platform::WriteRegistryText(platform::Hive::CurrentUser, "SOFTWARE\\Pelk\\Probe",
                                            "Run", "1"));
    std::ofstream(platform::Root() / "written.txt") << "1";
    std::printf("root=%s\n", platform::Root().c_str());
}

TEST(TestMainTest, ARunWithNoRootKeepsToARootOfItsOwn) {
    // mkdtemp overwrites the X characters in place, so the name has to live in a writable string.
    std::string home = (fs::temp_directory_path() / "pelk-home-XXXXXX").string();
    ASSERT_NE(mkdtemp(home.data()), nullptr);
    // The user's root would be XDG_DATA_HOME/pelk, else ~/.local/share/pelk.
    const std::string command = "env -u PELK_ROOT -u PELK_REGISTRY HOME=" + home +
                                " XDG_DATA_HOME=" + home + "/data " +
                                fs::read_symlink("/proc/self/exe").string() +
                                " --gtest_also_run_disabled_tests"
                                " --gtest_filter=TestMainTest.DISABLED_WritesIntoItsRoot 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string out;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, child) != nullptr) {
        out += buffer;
    }
    // A failed check in the child makes its exit status non-zero, which shows up here along with
    // its output.
    EXPECT_EQ(pclose(child), 0) << out;
    const size_t at = out.find("root=");
    ASSERT_NE(at, std::string::npos) << out;
    // The 5 is the length of "root=". For "root=/tmp/x" the line end is 11 past the start, so 11 -
    // 5 = 6 characters are taken.
    const fs::path root = out.substr(at + 5, out.find('\n', at) - at - 5);
    EXPECT_FALSE(fs::exists(root)) << out;
    // An empty home shows that the child did not fall back to the user's root.
    EXPECT_TRUE(fs::is_empty(home)) << out;
    fs::remove_all(home);
}

}  // namespace
