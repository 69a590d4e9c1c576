#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "pelk/platform/log.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using platform::LogLevel;
namespace fs = std::filesystem;

TEST(TempRootTest, SeedsAFreshRootAndPutsTheEnvironmentBack) {
    setenv("PELK_ROOT", "/before", 1);
    fs::path path;
    {
        const pelk::testing::TempRoot root;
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
        EXPECT_EQ(log.count(LogLevel::Warn, "warn"), 1u);
        EXPECT_EQ(log.count(LogLevel::Warn, "error"), 0u);
        ASSERT_EQ(log.lines().size(), 2u);
        EXPECT_EQ(log.lines()[0].text, "one error");
    }
    ::testing::internal::CaptureStderr();
    platform::LogLine(LogLevel::Info, "after");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[INFO] after\n");
}

}  // namespace
