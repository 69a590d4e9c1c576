// The log library bound by name, with its settings in the registry store of a temporary root.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pelk/common/log_binding.h"
#include "pelk/common/message.h"
#include "pelk/platform/eventlog.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/platform/registry.h"
#include "pelk/records/framework.h"
#include "pelk/testsupport/temp_root.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps "\r\n" visible to the tests. A missing file reads as an empty text, so a check
// that something is absent also holds when the file was never created.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The search resumes one character after each hit, so overlapping hits count: "aa" occurs twice in
// "aaa".
size_t Count(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1)) {
        ++n;
    }
    return n;
}

class JournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A name the library does not export would leave a null pointer, so the bindings are
        // checked before a test calls them.
        ASSERT_TRUE(writeLog != nullptr && writeLogObject != nullptr && setProcessId_ != nullptr &&
                    initialise_ != nullptr);
        platform::SetEventLogHook(
            [this](std::string_view, platform::EventType type, std::string_view text) {
                // The hook runs on whichever thread writes the line, and one test initialises the
                // log from a second thread, hence the lock.
                const std::lock_guard lock(eventMutex_);
                events.push_back({type, std::string(text)});
            });
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "File_Log",
                                    "C:\\Corvane\\Pelk\\Logs\\");
    }
    void TearDown() override {
        // The hook captures this fixture and has to be gone before the fixture is destroyed.
        platform::SetEventLogHook({});
        platform::SetLogSink({});
    }

    // Stores the level before initialising, so that the library finds it. The assertions inside
    // end only this helper, not the test that calls it. Tests call it repeatedly to initialise the
    // log again over the same folder.
    void Start(const char* traceLevel, int32_t processId = 1234) {
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", traceLevel);
        ASSERT_EQ(setProcessId_(processId), 0);
        ASSERT_EQ(initialise_(), 0);
    }
    // Where the registry folder "C:\Corvane\Pelk\Logs\" lies below the temporary root.
    fs::path Logs() const { return root.path() / "Corvane" / "Pelk" / "Logs"; }
    std::string File(const std::string& stem) const { return Read(Logs() / (stem + "_0.log")); }

    // Declared first, so the root exists before the library is loaded and outlives the other
    // members.
    pelk::testing::TempRoot root;
    struct Event {
        platform::EventType type;
        std::string text;
    };
    std::vector<Event> events;
    // Members are initialised in the order of declaration, so the module must stay above the
    // functions bound from it.
    const uint32_t module_ = platform::LoadLibrary("EventJournal");
    pelk::records::WriteLogFn* const writeLog =
        platform::BindProc<pelk::records::WriteLogFn>(module_, "WriteLog");
    pelk::records::WriteLogObjectFn* const writeLogObject =
        platform::BindProc<pelk::records::WriteLogObjectFn>(module_, "WriteLogObject");

private:
    std::mutex eventMutex_;
    int32_t (*const setProcessId_)(int32_t) = platform::BindProc<int32_t(int32_t)>(module_,
                                                                                   "SetProcessID");
    int32_t (*const initialise_)() = platform::BindProc<int32_t()>(module_, "InitialiseLog");
};

TEST_F(JournalTest, RoutingAtTraceLevelThree) {
    Start("3");
    ASSERT_EQ(events.size(), 4u);  // a start line of each tracer
    // The start lines are dropped so that the count below covers only the lines this test writes.
    events.clear();
    EXPECT_EQ(writeLog(1, 2, "type one"), 0);
    EXPECT_EQ(writeLog(2, 2, "type two"), 0);
    EXPECT_EQ(writeLog(3, 3, "leak report"), 0);
    EXPECT_EQ(writeLog(4, 2, "dump line"), 0);
    EXPECT_EQ(writeLog(10, 2, "type ten"), 0);
    EXPECT_EQ(writeLog(0, 2, "type zero"), 0);

    // Of the six lines only the one of type 1 becomes an event; its severity 2 makes it a warning.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, platform::EventType::Warning);
    EXPECT_NE(events[0].text.find("[WARN] >>type one"), std::string::npos);
    const std::string main = File("EventJournal -1234");
    // With 3 in the registry the main tracer itself starts at level 2.
    EXPECT_NE(main.find("[INFO] >>Start Logging (2)\r\n"), std::string::npos);
    EXPECT_NE(main.find("[WARN] >>type one\r\n"), std::string::npos);
    EXPECT_NE(main.find("[WARN] >>type two\r\n"), std::string::npos);
    EXPECT_EQ(main.find("leak report"), std::string::npos);
    EXPECT_EQ(main.find("type ten"), std::string::npos);
    EXPECT_EQ(main.find("type zero"), std::string::npos);
    // Types 3 and 4 each have a file of their own, which is why neither is looked for in the main
    // one.
    EXPECT_NE(File("MemLeakDetector1234").find("[ERR] >>leak report\r\n"), std::string::npos);
    EXPECT_NE(File("DumpTracer -1234").find("[WARN] >>dump line\r\n"), std::string::npos);
}

TEST_F(JournalTest, LevelsOneAndFour) {
    Start("1");
    writeLog(2, 2, "not at level one");
    // Type 3 is written even at level 1, where the main file already leaves out type 2.
    writeLog(3, 3, "leak at level one");
    EXPECT_EQ(File("EventJournal -1234").find("not at level one"), std::string::npos);
    EXPECT_NE(File("MemLeakDetector1234").find("leak at level one"), std::string::npos);

    Start("4");
    // Level 3 sends type 4 to the dump tracer's file; at level 4 the line must appear in no file
    // at all.
    writeLog(4, 2, "dump at level four");  // the main tracer drops it (its own level is 2)
    for (const auto& entry : fs::directory_iterator(Logs())) {
        EXPECT_EQ(Read(entry.path()).find("dump at level four"), std::string::npos) << entry.path();
    }
}

TEST_F(JournalTest, EveryFileKeepsToTheSizeLimitOfTheRegistry) {
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                "Log_MaxFileMB", "1");
    Start("3");
    const std::string text(1000, 'x');
    // 1600 lines of at least 1000 characters pass 1,600,000 bytes, more than the 1,048,576 of the
    // limit, so each of the three files has to turn over. Both parts must then exist and keep to
    // the limit.
    for (int i = 0; i < 1600; ++i) {
        writeLog(2, 2, text.c_str());
        writeLog(3, 3, text.c_str());
        writeLog(4, 2, text.c_str());
    }
    for (const char* stem : {"EventJournal -1234", "MemLeakDetector1234", "DumpTracer -1234"}) {
        SCOPED_TRACE(stem);
        for (const char* part : {"_0.log", "_0.prev.log"}) {
            const fs::path file = Logs() / (std::string(stem) + part);
            ASSERT_TRUE(fs::exists(file)) << file;
            EXPECT_LE(fs::file_size(file), 1024u * 1024u);
        }
    }
}

TEST_F(JournalTest, TheFolderKeepsToItsBoundByRemovingTheOldestRuns) {
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                "Log_MaxFolderMB", "1");
    fs::create_directories(Logs());
    const auto make = [&](const std::string& name, size_t bytes, int ageHours) {
        // The temporary stream closes at the end of this statement, so the time set next is not
        // overwritten by a late write.
        std::ofstream(Logs() / name, std::ios::binary) << std::string(bytes, 'x');
        fs::last_write_time(Logs() / name,
                            fs::file_time_type::clock::now() - std::chrono::hours(ageHours));
    };
    // Four earlier runs, the oldest first, and files that are no run's.
    for (const char* stem : {"EventJournal -11_0.log", "DumpTracer -11_0.log"}) {
        make(stem, 200 * 1024, 30);
    }
    make("EventJournal -22_0.log", 300 * 1024, 20);
    make("-3MessageLog.log", 300 * 1024, 25);
    make("EventJournal -33_1.log", 500 * 1024, 10);
    make("notes.txt", 900 * 1024, 40);
    make("EventJournal -x_0.log", 10, 40);
    // The earlier runs hold 400 + 300 + 300 + 500 = 1500 KB against a bound of 1024 KB. Removing
    // run 11 leaves 1100 KB, still too much; removing the message log of 25 hours ago leaves 800
    // KB, so runs 22 and 33 stay.
    Start("2", 44);
    EXPECT_FALSE(fs::exists(Logs() / "EventJournal -11_0.log"));
    EXPECT_FALSE(fs::exists(Logs() / "DumpTracer -11_0.log"));
    EXPECT_FALSE(fs::exists(Logs() / "-3MessageLog.log"));
    EXPECT_TRUE(fs::exists(Logs() / "EventJournal -22_0.log"));
    EXPECT_TRUE(fs::exists(Logs() / "EventJournal -33_1.log"));
    // Neither file has the name of a run, so both stay although they are the oldest. If the 900 KB
    // of the notes counted, 800 KB of runs would still be over the bound and more would go.
    EXPECT_TRUE(fs::exists(Logs() / "notes.txt"));
    EXPECT_TRUE(fs::exists(Logs() / "EventJournal -x_0.log"));
    const std::string main = File("EventJournal -44");
    // Run 11 is removed as a whole, its two files of 204800 bytes added up to 409600.
    EXPECT_NE(main.find("removed the logs of runs 11 (409600 bytes), m-3 (307200 bytes)"),
              std::string::npos)
        << main;
    // The run itself is never removed, however large.
    make("EventJournal -44_1.log", 2 * 1024 * 1024, 50);
    // The added 2 MB file is the oldest at 50 hours and exceeds the bound alone. It belongs to the
    // running process, so the two remaining earlier runs go in its place.
    Start("2", 44);
    EXPECT_TRUE(fs::exists(Logs() / "EventJournal -44_1.log"));
    EXPECT_FALSE(fs::exists(Logs() / "EventJournal -22_0.log"));
    EXPECT_FALSE(fs::exists(Logs() / "EventJournal -33_1.log"));
}

TEST_F(JournalTest, PerRecordLinesAreWrittenOnlyAtTheTraceLevel) {
    // Level 4 is the highest at which a type 5 line must still vanish; the files of all three
    // starts are searched together.
    for (const char* level : {"1", "3", "4"}) {
        Start(level);
        writeLog(5, 2, "per record");
    }
    for (const auto& entry : fs::directory_iterator(Logs())) {
        EXPECT_EQ(Read(entry.path()).find("per record"), std::string::npos) << entry.path();
    }
    Start("5");
    writeLog(5, 2, "per record at five");
    // From level 5 on the line goes to the dump tracer's file and still not to the main one.
    EXPECT_NE(File("DumpTracer -1234").find("[WARN] >>per record at five\r\n"), std::string::npos);
    EXPECT_EQ(File("EventJournal -1234").find("per record"), std::string::npos);
}

// The day's order, reply, error and session lines outlast any feed: a flood of other lines
// turns the main file over, while the day file still holds every one of them.
TEST_F(JournalTest, TheDaysOrderAndErrorLinesOutlastAFloodOfOtherLines) {
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                "Log_MaxFileMB", "1");
    Start("3");
    const std::string flood(1000, 'x');
    // 3000 flood lines make over 3 MB, while the main file and its previous part hold at most 1 MB
    // each, so the earliest lines must be lost there. Every 30th round adds an order line and an
    // error line, 100 of each.
    for (int i = 0; i < 3000; ++i) {
        if (i % 30 == 0) {
            writeLog(pelk::common::kLogDay, 1, ("order line " + std::to_string(i)).c_str());
            writeLog(2, 3, ("error line " + std::to_string(i)).c_str());
        }
        writeLog(2, 2, flood.c_str());
        writeLog(pelk::common::kLogRecord, 2, "per record");
    }
    const std::string main =
        File("EventJournal -1234") + Read(Logs() / "EventJournal -1234_0.prev.log");
    EXPECT_EQ(main.find("order line 0\r\n"), std::string::npos) << "the flood kept the first line";
    // Only 30 flood lines, about 30 KB, follow the last order line, so it must still be in one of
    // the two parts.
    EXPECT_NE(main.find("order line 2970\r\n"), std::string::npos);
    const std::string day = File("DayJournal -1234");
    for (int i = 0; i < 3000; i += 30) {
        EXPECT_NE(day.find("[INFO] >>order line " + std::to_string(i) + "\r\n"), std::string::npos)
            << i;
        EXPECT_NE(day.find("[ERR] >>error line " + std::to_string(i) + "\r\n"), std::string::npos)
            << i;
    }
    // The day file stays small because ordinary type 2 lines are kept out; the error lines are of
    // type 2 as well and get in by their severity.
    EXPECT_EQ(day.find(flood), std::string::npos);
    for (const auto& entry : fs::directory_iterator(Logs())) {
        EXPECT_EQ(Read(entry.path()).find("per record"), std::string::npos) << entry.path();
    }
}

TEST_F(JournalTest, TraceLevelValuesThatSwitchTheLogOff) {
    // A positive number can switch the log off too, as 65536 does here. Off means that not even a
    // start line reaches the event log.
    for (const char* value : {"0", "", "-3", "65536", "abc"}) {
        Start(value);
        writeLog(1, 1, "nothing");
    }
    EXPECT_FALSE(fs::exists(Logs() / "EventJournal -1234_0.log"));
    EXPECT_TRUE(events.empty());

    Start("3 trailing text");  // read as atoi reads it
    EXPECT_TRUE(fs::exists(Logs() / "EventJournal -1234_0.log"));
}

TEST_F(JournalTest, SecondInitialiseOnOneDayAppendsAnotherStart) {
    Start("3");
    writeLog(2, 2, "between");
    Start("3");
    writeLog(2, 2, "after");
    EXPECT_EQ(events.size(), 8u);  // the start of each of the four files, twice
    const std::string main = File("EventJournal -1234");
    EXPECT_EQ(Count(main, "Start Logging (2)"), 2u);
    // Start Logging occurs twice, so rfind gives the second one. Text on both sides of it shows
    // that the second start appended to the file instead of emptying it.
    EXPECT_LT(main.find("between"), main.rfind("Start Logging"));
    EXPECT_GT(main.find("after"), main.rfind("Start Logging"));
    EXPECT_EQ(Count(File("MemLeakDetector1234"), "Start Logging (2)"), 2u);
}

TEST_F(JournalTest, WithoutSetProcessIdTheNamesCarryZero) {
    // Start would set a process id, so this test writes the level and calls InitialiseLog itself.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace",
                                "3");
    const uint32_t module = platform::LoadLibrary("EventJournal");
    ASSERT_EQ(platform::BindProc<int32_t()>(module, "InitialiseLog")(), 0);
    for (const char* name :
         {"EventJournal -0_0.log", "DumpTracer -0_0.log", "MemLeakDetector0_0.log"}) {
        EXPECT_TRUE(fs::exists(Logs() / name)) << name;
    }
}

TEST_F(JournalTest, TextsAreCutAndSessionContextsMasked) {
    Start("3");
    // The text is cut after 1023 characters, so the line end must follow the last x directly and
    // nothing of the tail may remain.
    const std::string longText = std::string(1023, 'x') + "TAIL";
    writeLog(2, 2, longText.c_str());
    writeLog(2, 2, "GET /bo/report?user=U1&SessionContext=AB12CD34EF56&page=2 sent");
    writeLog(2, 2, nullptr);
    const std::string main = File("EventJournal -1234");
    EXPECT_NE(main.find(">>" + std::string(1023, 'x') + "\r\n"), std::string::npos);
    EXPECT_EQ(main.find("TAIL"), std::string::npos);
    // The value ends at "&", so the parameters before and after it must come through unchanged.
    EXPECT_NE(main.find("?user=U1&SessionContext=***&page=2 sent"), std::string::npos);
    EXPECT_EQ(main.find("AB12CD34EF56"), std::string::npos);
    // A null text is written as an empty line with its usual prefix.
    EXPECT_NE(main.find("[WARN] >>\r\n"), std::string::npos);
}

TEST_F(JournalTest, PlatformLinesReachTheMainFile) {
    Start("3");
    // A line that the platform layer logs by itself, not through writeLog, must arrive with its
    // level shown as ERR.
    platform::LogLine(platform::LogLevel::Err, "a platform error");
    EXPECT_NE(File("EventJournal -1234").find("[ERR] >>a platform error\r\n"), std::string::npos);
}

// A message whose dump shows what the log must not keep.
class SecretMessage final : public pelk::common::TBaseMessage {
public:
    int Pack(pelk::common::MutableBytes) const override { return 0; }
    int Unpack(pelk::common::ConstBytes, int*) override { return -1; }
    // Only the dump matters here; Pack and Unpack are stubs. The two secret lines differ in their
    // separators, "------>" and "-", and both must be recognised, while the client line has to
    // stay readable.
    void Dump(std::ostream& out) const override {
        out << " Dump of Secret--> " << std::endl;
        out << " m_ClientID-CLIENT01" << std::endl;
        out << " m_SessionContext------>S3SS10NC0NT3XT" << std::endl;
        out << " m_Password-hunter2" << std::endl;
    }
};

TEST_F(JournalTest, WriteLogObjectDumpsIntoTheMainFileWithoutSecrets) {
    Start("3");
    const SecretMessage message;
    EXPECT_EQ(writeLogObject(2, 2, &message), 0);
    const std::string main = File("EventJournal -1234");
    // The dump keeps its own "\n" line ends and gets no prefix, unlike the lines of writeLog.
    EXPECT_NE(main.find(" Dump of Secret--> \n m_ClientID-CLIENT01\n"), std::string::npos);
    // The mask is as long as the value: 14 asterisks here and 7 for the password.
    EXPECT_NE(main.find(" m_SessionContext------>**************\n"), std::string::npos);
    EXPECT_NE(main.find(" m_Password-*******\n"), std::string::npos);
    EXPECT_EQ(main.find("S3SS10NC0NT3XT"), std::string::npos);
    EXPECT_EQ(main.find("hunter2"), std::string::npos);

    // The level is read again at every call: a type above it writes nothing.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace",
                                "1");
    // The call still returns 0, so only the unchanged count of one dump shows that nothing was
    // written.
    EXPECT_EQ(writeLogObject(2, 2, &message), 0);
    EXPECT_EQ(Count(File("EventJournal -1234"), "Dump of Secret"), 1u);
}

TEST_F(JournalTest, EightThreadsNeverMixALineWhileTheLogIsReinitialised) {
    Start("3");
    constexpr int kThreads = 8;
    constexpr int kLines = 10000;
    std::atomic<bool> done{false};
    std::thread reinitialiser([&] {
        // Swapping the tracers under the writers loses no line.
        for (int i = 0; i < 5 && !done; ++i) {
            Start("3");
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            // Each thread repeats a letter of its own, 'a' to 'h', after its number, so a line
            // mixed from two threads would betray itself.
            const std::string body = "writer " + std::to_string(t) + " " + std::string(60, 'a' + t);
            for (int i = 0; i < kLines; ++i) {
                writeLog(2, 1, body.c_str());
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    // Set only after the writers have finished, to spare the remaining restarts. The file is read
    // after both joins, when no thread writes any more.
    done = true;
    reinitialiser.join();

    // Only the current file is read, so it must not turn over during the test: 80000 lines of a
    // little over 110 bytes make about 9 million bytes.
    const std::string main = File("EventJournal -1234");
    size_t lines = 0;
    for (size_t start = 0; start < main.size();) {
        const size_t end = main.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        const std::string line = main.substr(start, end - start);
        start = end + 2;
        if (line.find("Start Logging") != std::string::npos) {
            continue;
        }
        const size_t at = line.find("[INFO] >>writer ");
        ASSERT_NE(at, std::string::npos) << line;
        // "[INFO] >>writer " has 16 characters. What follows is one digit, a blank and 60 letters,
        // 62 in all.
        const std::string body = line.substr(at + 16);
        ASSERT_EQ(body.size(), 62u) << line;
        const int t = body[0] - '0';
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        ASSERT_EQ(body.substr(1), " " + std::string(60, 'a' + t)) << line;
        ++lines;
    }
    // 8 threads with 10000 lines each must give exactly 80000; fewer would mean that a line was
    // lost while the tracers were swapped.
    EXPECT_EQ(lines, static_cast<size_t>(kThreads * kLines));
}

}  // namespace
