// The tracer on its own, with a fake wall clock: line format, routing by type and level, the
// day files and their numbered history, concurrent writers.

#include "tracer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pelk/platform/eventlog.h"
#include "pelk/testsupport/temp_root.h"

namespace {

namespace fs = std::filesystem;
using pelk::journal::Tracer;
using Clock = std::chrono::system_clock;

// The time stands still until Set or Advance moves it, so a test knows the exact stamp of each
// line. The value is atomic because writer threads may read it through Now while the test thread
// changes it.
class FakeClock final : public pelk::journal::WallClock {
public:
    Clock::time_point Now() const override { return now_.load(); }
    void Set(Clock::time_point t) { now_ = t; }
    void Advance(std::chrono::milliseconds d) { now_ = now_.load() + d; }

private:
    std::atomic<Clock::time_point> now_{Clock::now()};
};

// Local wall-clock time of the real today (files just created carry today's date), shifted by
// whole days.
Clock::time_point TodayAt(int hour, int minute, int second, int ms, int plusDays = 0) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The day may run past the end of the month: mktime normalises it, so 31 January plus one day,
    // entered as the 32nd, becomes 1 February.
    local.tm_mday += plusDays;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime work out whether summer time applies on the shifted day; keeping today's flag
    // could move the hour when the clocks change in between.
    local.tm_isdst = -1;
    // time_t is taken in whole seconds, so the milliseconds are added after the conversion.
    return Clock::from_time_t(std::mktime(&local)) + std::chrono::milliseconds(ms);
}

// Binary mode keeps each "\r\n" as written. A missing file reads as an empty text, so a check that
// some text is absent also passes when there is no file at all.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at "\r\n" only: "a\r\nb\r\n" gives "a" and "b", with no empty element after the last
// terminator, while "a\r\n\r\n" gives "a" and an empty line. A lone "\n" stays inside its line.
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    const std::string text = Read(file);
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));  // an unterminated tail counts as a line
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Captures event log entries instead of letting them go to the platform. The hook holds this
// object's address, so it must stay in place while hooked, and the destructor removes the hook.
// The vector has no lock: tests raise entries from one thread only.
struct Events {
    Events() {
        platform::SetEventLogHook(
            [this](std::string_view source, platform::EventType type, std::string_view text) {
                // The views are copied into strings, as they need not stay valid once the hook
                // returns.
                entries.push_back({std::string(source), type, std::string(text)});
            });
    }
    ~Events() { platform::SetEventLogHook({}); }
    struct Entry {
        std::string source;
        platform::EventType type;
        std::string text;
    };
    std::vector<Entry> entries;
};

// Each test gets a new fixture, and so its own folder, clock and empty entry list. Tracers are
// locals of the test body, so they are gone before the clock they were given.
class TracerTest : public ::testing::Test {
protected:
    fs::path Folder() const { return root.path() / "Logs"; }
    // Number 0 is the current file and higher numbers are older days: File(1) is "EventJournal
    // -1234_1.log". The extension "dat" names the dump file.
    fs::path File(int n, const char* extension = "log") const {
        return Folder() / ("EventJournal -1234_" + std::to_string(n) + "." + extension);
    }
    std::unique_ptr<Tracer> Make(int32_t level) {
        return std::make_unique<Tracer>("EventJournal -1234", Folder().string(), Folder().string(),
                                        "EventJournal -1234", level, clock);
    }

    pelk::testing::TempRoot root;
    FakeClock clock;
    Events events;
};

TEST_F(TracerTest, StartInAnEmptyFolderWritesTheStartLine) {
    // Single digits on purpose: the expected 09:07:03.045 shows that hour, minute, second and
    // milliseconds are all zero-padded.
    clock.Set(TodayAt(9, 7, 3, 45));
    auto tracer = Make(2);
    ASSERT_EQ(tracer->Activate(true), 1);
    const std::vector<std::string> lines = Lines(File(0));
    ASSERT_EQ(lines.size(), 1u);
    const std::regex format(
        R"(\d{4}-\d{2}-\d{2} 09:07:03\.045 TID=[0-9A-F]{4,} \[INFO\] >>Start Logging \(2\))");
    // regex_match must cover the whole line, so anything before or after the expected text fails
    // too.
    EXPECT_TRUE(std::regex_match(lines[0], format)) << lines[0];
    ASSERT_EQ(events.entries.size(), 1u);  // a type-1 line: an information entry too
    EXPECT_EQ(events.entries[0].type, platform::EventType::Information);
    EXPECT_EQ(events.entries[0].source, "EventJournal -1234");
    EXPECT_FALSE(fs::exists(File(0, "dat")));
}

TEST_F(TracerTest, PrefixFollowsTheTwoFlags) {
    clock.Set(TodayAt(9, 7, 3, 45));
    auto tracer = Make(2);
    ASSERT_EQ(tracer->Activate(true), 1);
    struct Case {
        bool time;
        bool thread;
        const char* pattern;
    };
    const Case cases[] = {
        {true, true, R"(\d{4}-\d{2}-\d{2} 09:07:03\.045 TID=[0-9A-F]{4,} \[WARN\] >>Order sent)"},
        {true, false, R"(\d{4}-\d{2}-\d{2} 09:07:03\.045 \[WARN\] >>Order sent)"},
        {false, true, R"(TID=\d{4,} \[WARN\] >>Order sent)"},
        {false, false, R"(\[WARN\] >>Order sent)"},
    };
    // The flags change on a running tracer and must show in the very next line. Reading the file
    // right after Write also shows that the line has reached it by the time Write returns.
    for (const Case& c : cases) {
        tracer->SetShowTime(c.time);
        tracer->SetShowThreadId(c.thread);
        ASSERT_EQ(tracer->Write(2, 2, "Order sent"), 1);
        const std::string last = Lines(File(0)).back();
        EXPECT_TRUE(std::regex_match(last, std::regex(c.pattern))) << last;
    }
}

TEST_F(TracerTest, TypesAboveTheLevelAndUnknownSeveritiesAreHandledAsSpecified) {
    auto tracer = Make(2);
    ASSERT_EQ(tracer->Activate(true), 1);
    // The start itself makes an information entry; it is cleared so that the checks below see only
    // what these writes add.
    events.entries.clear();
    // The first argument is the type, the second the severity. Types 3 and 4 lie above level 2, so
    // Write returns 0 and leaves no line.
    EXPECT_EQ(tracer->Write(3, 3, "dropped"), 0);
    EXPECT_EQ(tracer->Write(4, 1, "dropped"), 0);
    EXPECT_EQ(tracer->Write(2, 1, "100%d %s"), 1);  // written as it stands
    EXPECT_EQ(tracer->Write(1, 7, "odd severity"), 1);
    EXPECT_TRUE(events.entries.empty());  // severity 7 makes no entry
    EXPECT_EQ(tracer->Write(1, 3, "an error"), 1);
    ASSERT_EQ(events.entries.size(), 1u);
    EXPECT_EQ(events.entries[0].type, platform::EventType::Error);

    const std::vector<std::string> lines = Lines(File(0));
    // The start line plus the three accepted writes; the two dropped ones leave no trace.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_TRUE(lines[1].ends_with("[INFO] >>100%d %s"));
    EXPECT_TRUE(lines[2].ends_with("[] >>odd severity"));
    EXPECT_TRUE(lines[3].ends_with("[ERR] >>an error"));
}

TEST_F(TracerTest, FirstFileWriteAfterMidnightShiftsTheHistory) {
    fs::create_directories(Folder());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // tracer looks at the folder.
    std::ofstream(File(1)) << "day before yesterday\r\n";
    std::ofstream(File(2)) << "three days ago\r\n";
    clock.Set(TodayAt(23, 59, 59, 500));
    auto tracer = Make(2);
    ASSERT_EQ(tracer->SetHistoryCount(2), 1);
    ASSERT_EQ(tracer->Activate(true), 1);
    ASSERT_EQ(tracer->Write(2, 1, "before midnight"), 1);

    clock.Advance(std::chrono::seconds(2));  // 00:00:01.5 the next day
    ASSERT_EQ(tracer->Write(1, 1, "type 1 after midnight"), 1);
    // A type 1 line goes into the old day's file even after midnight; it is the type 2 write below
    // that moves the files.
    EXPECT_NE(Read(File(0)).find("before midnight"), std::string::npos);  // no rotation yet
    EXPECT_NE(Read(File(0)).find("type 1 after midnight"), std::string::npos);

    ASSERT_EQ(tracer->Write(2, 1, "type 2 after midnight"), 1);
    // With a history of 2, file 0 becomes 1 and 1 becomes 2, while the old file 2, "three days
    // ago", drops out instead of becoming 3.
    const std::vector<std::string> today = Lines(File(0));
    ASSERT_EQ(today.size(), 1u);
    EXPECT_TRUE(today[0].ends_with(">>type 2 after midnight"));
    const std::string yesterday = Read(File(1));
    EXPECT_NE(yesterday.find("Start Logging (2)"), std::string::npos);
    EXPECT_NE(yesterday.find("type 1 after midnight"), std::string::npos);
    EXPECT_EQ(Read(File(2)), "day before yesterday\r\n");
    EXPECT_FALSE(fs::exists(File(3)));
}

TEST_F(TracerTest, RestartAppendsOnTheSameDayAndRotatesOnALaterOne) {
    clock.Set(TodayAt(10, 0, 0, 0));
    {
        auto first = Make(2);
        ASSERT_EQ(first->Activate(true), 1);
    }
    {
        auto again = Make(2);
        ASSERT_EQ(again->Activate(true), 1);
    }
    // One start line per run: the second run appended, and destroying an active tracer added no
    // line of its own.
    EXPECT_EQ(Lines(File(0)).size(), 2u);
    EXPECT_FALSE(fs::exists(File(1)));

    // The file on disk carries the real date of today, so moving the clock one day ahead makes it
    // yesterday's file.
    clock.Set(TodayAt(10, 0, 0, 0, 1));
    auto tomorrow = Make(2);
    ASSERT_EQ(tomorrow->Activate(true), 1);
    EXPECT_EQ(Lines(File(0)).size(), 1u);
    EXPECT_EQ(Lines(File(1)).size(), 2u);
}

TEST_F(TracerTest, HistoryCountZeroReplacesTheFileWithoutACopy) {
    fs::create_directories(Folder());
    std::ofstream(File(0)) << "old\r\n";
    // The file just created is dated today, so for a clock set to tomorrow it belongs to an
    // earlier day and has to be replaced.
    clock.Set(TodayAt(10, 0, 0, 0, 1));
    auto tracer = Make(2);
    // Counts of 10 and -1 are refused with 0, while 0 is a valid count that keeps no older file.
    EXPECT_EQ(tracer->SetHistoryCount(10), 0);
    EXPECT_EQ(tracer->SetHistoryCount(-1), 0);
    ASSERT_EQ(tracer->SetHistoryCount(0), 1);
    ASSERT_EQ(tracer->Activate(true), 1);
    EXPECT_EQ(Read(File(0)).find("old"), std::string::npos);
    EXPECT_FALSE(fs::exists(File(1)));
}

TEST_F(TracerTest, AFullFileMovesAsideSoThatADayStaysBounded) {
    clock.Set(TodayAt(10, 0, 0, 0));
    auto tracer = Make(2);
    tracer->SetSizeLimit(400);
    ASSERT_EQ(tracer->Activate(true), 1);
    const fs::path previous = Folder() / "EventJournal -1234_0.prev.log";
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(tracer->Write(2, 1, "line " + std::to_string(i)), 1);
    }
    // Each file stays within the limit, whole lines only, the newest lines in the current one.
    EXPECT_LE(fs::file_size(File(0)), 400u);
    EXPECT_LE(fs::file_size(previous), 400u);
    const auto current = Lines(File(0));
    ASSERT_FALSE(current.empty());
    EXPECT_TRUE(current.back().ends_with(">>line 99"));
    const auto before = Lines(previous);
    ASSERT_FALSE(before.empty());
    // The first line is an ordinary one, not the start line: the part set aside was replaced by
    // later ones.
    EXPECT_TRUE(before.front().find(">>line ") != std::string::npos);
    const int lastBefore = std::stoi(before.back().substr(before.back().rfind(' ') + 1));
    EXPECT_TRUE(current.front().ends_with(">>line " + std::to_string(lastBefore + 1)));

    // A restart on the same day goes on within the limit; the next day leaves no part behind.
    tracer.reset();
    auto again = Make(2);
    again->SetSizeLimit(400);
    ASSERT_EQ(again->Activate(true), 1);
    ASSERT_EQ(again->Write(2, 1, "after the restart"), 1);
    EXPECT_LE(fs::file_size(File(0)), 400u);
    again.reset();
    clock.Set(TodayAt(10, 0, 0, 0, 1));
    auto tomorrow = Make(2);
    ASSERT_EQ(tomorrow->Activate(true), 1);
    EXPECT_FALSE(fs::exists(previous));
    EXPECT_LE(fs::file_size(File(1)), 400u);
}

TEST_F(TracerTest, LevelFourKeepsADumpFile) {
    auto tracer = Make(4);
    ASSERT_EQ(tracer->Activate(true), 1);
    EXPECT_EQ(tracer->Write(4, 2, "dump line"), 1);
    const std::vector<std::string> dump = Lines(File(0, "dat"));
    // The dump file opens with its own start line, and the type 4 line goes there and not into the
    // log.
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_TRUE(dump[0].ends_with("[INFO] >>Start Dump"));
    EXPECT_TRUE(dump[1].ends_with("[WARN] >>dump line"));
    EXPECT_EQ(Read(File(0)).find("dump line"), std::string::npos);

    tracer->SetTraceLevel(2);
    EXPECT_EQ(tracer->Write(4, 2, "no longer"), 0);
    // Lowering the level while running is itself recorded in the log, as its last line.
    EXPECT_TRUE(Lines(File(0)).back().ends_with(">>Change trace level from 4 to 2"));
}

TEST_F(TracerTest, SettingsAreFixedWhileActiveAndAStartFailureLeavesItInactive) {
    auto tracer = Make(2);
    ASSERT_EQ(tracer->Activate(true), 1);
    EXPECT_EQ(tracer->SetName("other"), 0);
    EXPECT_EQ(tracer->SetLogFolder("/elsewhere"), 0);
    EXPECT_EQ(tracer->Activate(false), 1);
    // The stop line is followed by an empty line, which sets the runs in one file apart.
    EXPECT_TRUE(Read(File(0)).ends_with(">>Stop Logging\r\n\r\n"));
    EXPECT_EQ(tracer->SetName(nullptr), 1);  // an empty name: the start must fail
    EXPECT_EQ(tracer->Activate(true), 0);
    EXPECT_FALSE(tracer->active());
    EXPECT_EQ(tracer->Write(1, 1, "nothing"), 0);

    auto off = Make(0);
    EXPECT_EQ(off->Activate(true), 0);
    auto eventsOnly = Make(1);
    EXPECT_EQ(eventsOnly->Activate(true), 1);  // level 1: no files
    // Write returns 0 although the entry is made, as the next check shows: at level 1 no file
    // takes the line.
    EXPECT_EQ(eventsOnly->Write(1, 2, "to the event log"), 0);
    EXPECT_EQ(events.entries.back().text.find("to the event log") != std::string::npos, true);
}

TEST_F(TracerTest, ConcurrentWritersNeverMixALine) {
    auto tracer = Make(2);
    ASSERT_EQ(tracer->Activate(true), 1);
    constexpr int kThreads = 8;
    constexpr int kLines = 10000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread repeats its own letter, 'a' for 0 up to 'h' for 7, so a piece of another
            // thread's line would break the run of 40.
            const std::string body = "thread " + std::to_string(t) + " " + std::string(40, 'a' + t);
            for (int i = 0; i < kLines; ++i) {
                tracer->Write(2, 1, body + " #" + std::to_string(i));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const std::vector<std::string> lines = Lines(File(0));
    // 8 threads times 10000 lines plus the start line: 80001. A lost or split line changes the
    // count.
    ASSERT_EQ(lines.size(), 1u + kThreads * kLines);
    std::vector<int> next(kThreads, 0);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const size_t at = l.find("[INFO] >>thread ");
        ASSERT_NE(at, std::string::npos) << l;
        // 16 is the length of "[INFO] >>thread ".
        const std::string body = l.substr(at + 16);  // "<t> <40 letters> #<i>"
        // One digit, a blank, 40 letters, a blank and "#" make 44; the check keeps the substr
        // calls below in range.
        ASSERT_GE(body.size(), 44u) << l;
        // Reads a single digit, so kThreads must not exceed 10.
        const int t = body[0] - '0';
        ASSERT_TRUE(t >= 0 && t < kThreads) << l;
        ASSERT_EQ(body.substr(1, 42), " " + std::string(40, 'a' + t) + " ") << l;
        // Lines of different threads may alternate freely, but the numbers of one thread must run
        // 0, 1, 2 without a gap.
        ASSERT_EQ(body.substr(43), "#" + std::to_string(next[t]++)) << l;  // in its own order
    }
}

}  // namespace
