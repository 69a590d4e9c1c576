/*
 * Checks event reporting through a replaceable hook, debug output to stderr switched by an
 * environment variable, and the per-thread last error with its message text. The hook and the
 * environment are process-wide, so the tests set them explicitly before relying on them.
 */
#include "pelk/platform/eventlog.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using platform::EventType;

TEST(EventLogTest, HookReceivesEvents) {
    struct Event {
        std::string source;
        EventType type;
        std::string text;
    };
    std::vector<Event> events;
    platform::SetEventLogHook(
        [&events](std::string_view source, EventType type, std::string_view text) {
            events.push_back({std::string(source), type, std::string(text)});
        });
    // The %s must arrive unchanged, which shows that the text is not used as a format string.
    platform::ReportEvent("Pelk", EventType::Warning, "disk %s nearly full");
    platform::ReportEvent("Pelk", EventType::Error, "failed");
    // The hook holds a reference to the local vector, so it has to be removed before the test
    // returns.
    platform::SetEventLogHook({});
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].source, "Pelk");
    EXPECT_EQ(events[0].type, EventType::Warning);
    EXPECT_EQ(events[0].text, "disk %s nearly full");
    EXPECT_EQ(events[1].type, EventType::Error);
}

TEST(EventLogTest, DebugOutputOnlyWhenAskedFor) {
    unsetenv("PELK_DEBUG_OUTPUT");
    ::testing::internal::CaptureStderr();
    platform::OutputDebugString("hidden line");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    // Setting the variable after a silent call must still take effect, so the first answer cannot
    // be cached.
    setenv("PELK_DEBUG_OUTPUT", "1", 1);
    ::testing::internal::CaptureStderr();
    platform::OutputDebugString("shown line");
    platform::OutputDebugString("second\n");
    // A newline is added only where the text lacks one.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "shown line\nsecond\n");
}

TEST(EventLogTest, LastErrorBelongsToTheThread) {
    platform::SetLastError(ENOENT);
    int seen = -1;
    std::thread([&seen] {
        seen = platform::GetLastError();
        platform::SetLastError(EACCES);
    }).join();
    // A new thread starts at 0, and its EACCES leaves this thread's ENOENT alone; the join makes
    // reading seen safe.
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(platform::GetLastError(), ENOENT);
}

TEST(EventLogTest, FormatsSystemErrors) {
    EXPECT_EQ(platform::FormatMessage(ENOENT), "No such file or directory");
    EXPECT_EQ(platform::FormatMessage(99999), "Unknown error 99999");
}

}  // namespace
