/*
 * Checks the registry that the platform layer keeps in a text file of REGEDIT4 form: lookups,
 * typed values, import, deletion, damage and changes made by others. Each fixture test gets a
 * fresh temporary root with a seeded store, writes through the platform calls and then reads back
 * through them or from the file itself. Reads are answered from a cache, so tests call
 * ReloadRegistry to prove that a value really reached the file, or move a fake clock to let the
 * cache look at the file again. The last tests cover the expansion of environment names and the
 * administrator switch, which need no store.
 */
#include "pelk/platform/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pelk/platform/timer.h"
#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using platform::Hive;
using platform::LogLevel;
using platform::RegType;
using ::testing::ElementsAre;
namespace fs = std::filesystem;

constexpr const char* kKvo = "SOFTWARE\\Pelk\\Kvo";
constexpr const char* kLink = "SOFTWARE\\Pelk\\LinkCore";

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Truncates and rewrites in place, so an existing file keeps its inode. ReplaceFile is the
// counterpart that changes it.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// Replaces the file with a new one (a new inode), as an editor or another process would.
void ReplaceFile(const fs::path& file, const std::string& text) {
    // The temporary file lies in the same directory, so the rename stays on one file system and
    // swaps the content in a single step; a reader sees the old text or the new one, never a part.
    const fs::path temp = file.string() + ".other";
    WriteFile(temp, text);
    fs::rename(temp, file);
}

// A clock that stands still until the test moves it, so interval checks depend on no real waiting.
class FakeClock : public platform::Clock {
public:
    std::chrono::steady_clock::time_point Now() override { return now_.load(); }
    void Advance(std::chrono::milliseconds by) {
        // The new time is stored before the platform is told, so whoever reacts to the notice
        // already reads it. Load and store are two steps, which suits a single advancing thread.
        now_.store(now_.load() + by);
        platform::ClockAdvanced();
    }

private:
    // Atomic because other threads may ask for the time while the test moves it.
    std::atomic<std::chrono::steady_clock::time_point> now_{std::chrono::steady_clock::now()};
};

// The root is a member, so it is built before each test and torn down after it, and no test sees
// another's values. The path is asked for anew on each use because it follows the environment.
class RegistryTest : public ::testing::Test {
protected:
    pelk::testing::TempRoot root_;
    fs::path file() const { return platform::RegistryFilePath(); }
};

TEST_F(RegistryTest, SeededValuesReadWithoutRegardToCase) {
    EXPECT_EQ(file(), root_.path() / "registry.reg");
    struct Case {
        const char* key;
        const char* name;
        const char* value;
    };
    // The same values are reached through other casing and through a backslash before or after the
    // key.
    for (const Case& c :
         {Case{kLink, "ConvPort", "47100"}, Case{"software\\pelk\\linkcore", "CONVPORT", "47100"},
          Case{"SOFTWARE\\Pelk\\LinkCore\\", "ConvPORT", "47100"},
          Case{"\\Software\\PELK\\kvo", "file_cfg", "C:\\Corvane\\Pelk\\CFG\\"},
          Case{"SOFTWARE\\Pelk\\MASTERDOWNLOAD", "LocalFilePath", "C:\\Corvane\\Pelk\\Data\\"}}) {
        EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, c.key, c.name), c.value)
            << c.key << " " << c.name;
    }
    // The hives are separate: a key seeded under the machine hive is not found under the user's.
    EXPECT_EQ(platform::ReadRegistryText(Hive::CurrentUser, kLink, "ConvPort"), std::nullopt);
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, kLink, "Missing"), std::nullopt);
}

TEST_F(RegistryTest, QuerySizesCountTheTerminator) {
    ASSERT_TRUE(platform::WriteRegistryText(Hive::LocalMachine, kKvo, "Empty", ""));
    ASSERT_TRUE(platform::WriteRegistryDword(Hive::LocalMachine, kKvo, "Number", 0x01020304));

    RegType type = RegType::None;
    uint32_t size = 0;
    // Without a buffer the call only reports type and size, which is how a caller learns how much
    // room to provide.
    EXPECT_EQ(platform::QueryRegistryValue(Hive::LocalMachine, kKvo, "MaxBuffSize", &type, nullptr,
                                           &size),
              platform::kRegOk);
    EXPECT_EQ(type, RegType::Sz);
    EXPECT_EQ(size, 5u);  // "6144" and its zero

    // Four bytes hold the digits of "6144" but not the closing zero. The call then reports that
    // there is more and sets the size to the 5 bytes needed, so the caller can try again.
    char small[4];
    size = sizeof small;
    EXPECT_EQ(platform::QueryRegistryValue(Hive::LocalMachine, kKvo, "MaxBuffSize", nullptr, small,
                                           &size),
              platform::kRegMoreData);
    EXPECT_EQ(size, 5u);

    char exact[5];
    size = sizeof exact;
    EXPECT_EQ(platform::QueryRegistryValue(Hive::LocalMachine, kKvo, "MaxBuffSize", nullptr, exact,
                                           &size),
              platform::kRegOk);
    EXPECT_STREQ(exact, "6144");

    size = 0;
    EXPECT_EQ(
        platform::QueryRegistryValue(Hive::LocalMachine, kKvo, "Empty", nullptr, nullptr, &size),
        platform::kRegOk);
    // Even an empty text takes one byte, its terminator.
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(
        platform::QueryRegistryValue(Hive::LocalMachine, kKvo, "Number", &type, nullptr, &size),
        platform::kRegOk);
    EXPECT_EQ(type, RegType::Dword);
    // A number has no terminator, so its size is just its four bytes.
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(platform::ReadRegistryDword(Hive::LocalMachine, kKvo, "Number"), 0x01020304u);

    EXPECT_EQ(
        platform::QueryRegistryValue(Hive::LocalMachine, kKvo, "Missing", nullptr, nullptr, &size),
        platform::kRegNotFound);
    // A buffer without a size cannot be filled, since its capacity is unknown, so this is an error
    // and not a size query.
    EXPECT_EQ(platform::QueryRegistryValue(Hive::LocalMachine, kKvo, "MaxBuffSize", nullptr, exact,
                                           nullptr),
              platform::kRegError);
}

TEST_F(RegistryTest, ImportedFileRoundTripsThroughTheStoreFile) {
    const fs::path reg = root_.path() / "import.reg";
    // One import with the forms a .reg file may take: a byte order mark, CRLF line ends, a
    // comment, escaped quotes and backslashes, typed hex data, a list continued on the next line,
    // and the removal of a value and of a key.
    WriteFile(reg,
              "\xEF\xBB\xBFREGEDIT4\r\n"
              "; a comment\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\Import]\r\n"
              "@=\"default\"\r\n"
              "\"Quoted\"=\"say \\\"hi\\\" C:\\\\x\\\\\"\r\n"
              "\"Expand\"=hex(2):25,48,4f,4d,45,25,00\r\n"
              "\"Count\"=dword:0000002a\r\n"
              "\"Blob\"=hex:00,01,02,\\\r\n"
              "  fe,ff\r\n"
              "\"Multi\"=hex(7):61,00,62,00,00\r\n"
              "\"Big\"=hex(5):00,00,01,00\r\n"
              "\"Gone\"=\"x\"\r\n"
              "\"Gone\"=-\r\n"
              "\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\Import\\Empty]\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\Import\\Removed]\r\n"
              "\"v\"=\"1\"\r\n"
              "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\Import\\Removed]\r\n"
              "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet "
              "Settings]\r\n"
              "\"ProxyEnable\"=dword:00000001\r\n"
              "\"ProxyServer\"=\"proxy:8080\"\r\n");
    ASSERT_TRUE(platform::ImportRegFile(reg));

    // Runs twice, first on the merged store and then on what was reloaded, so a type or byte lost
    // in writing the file shows up in the second run.
    const auto check = [] {
        const char* key = "SOFTWARE\\Pelk\\Import";
        EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, key, ""), "default");
        EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, key, "Quoted"),
                  "say \"hi\" C:\\x\\");
        const auto expand = platform::ReadRegistry(Hive::LocalMachine, key, "Expand");
        ASSERT_TRUE(expand);
        EXPECT_EQ(expand->type, RegType::ExpandSz);
        // The bytes 25,48,4f,4d,45,25,00 spell "%HOME%" with its zero. Reading returns the text as
        // stored; the variable is not expanded here.
        EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, key, "Expand"), "%HOME%");
        EXPECT_EQ(platform::ReadRegistryDword(Hive::LocalMachine, key, "Count"), 42u);
        const auto blob = platform::ReadRegistry(Hive::LocalMachine, key, "Blob");
        ASSERT_TRUE(blob);
        EXPECT_EQ(blob->type, RegType::Binary);
        // The backslash at the end of the first line joins it to the next, so three bytes and two
        // make one value of five.
        EXPECT_THAT(blob->data, ElementsAre(0x00, 0x01, 0x02, 0xFE, 0xFF));
        const auto multi = platform::ReadRegistry(Hive::LocalMachine, key, "Multi");
        ASSERT_TRUE(multi);
        EXPECT_EQ(multi->type, RegType::MultiSz);
        EXPECT_THAT(multi->data, ElementsAre('a', 0, 'b', 0, 0));
        // Type 5 stores the high byte first: 00,00,01,00 is 0x100, or 256. Read low byte first it
        // would be 0x10000.
        EXPECT_EQ(platform::ReadRegistryDword(Hive::LocalMachine, key, "Big"), 0x100u);
        // Names come in the order of the file. "Gone" was set and then removed by its "-" line, so
        // it is not listed.
        EXPECT_THAT(platform::EnumRegistryValueNames(Hive::LocalMachine, key),
                    ElementsAre("", "Quoted", "Expand", "Count", "Blob", "Multi", "Big"));
        // A key without values still exists, while the bracket that starts with a minus took
        // "Removed" away together with its value.
        EXPECT_THAT(platform::EnumRegistrySubKeys(Hive::LocalMachine, key), ElementsAre("Empty"));
        EXPECT_EQ(
            platform::ReadRegistryDword(
                Hive::CurrentUser,
                "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", "ProxyEnable"),
            1u);
        // Seeded values are kept by the merge.
        EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, kKvo, "MaxBuffSize"), "6144");
    };
    check();
    platform::ReloadRegistry();  // everything again from the store file
    check();

    struct stat st {};
    ASSERT_EQ(stat(file().c_str(), &st), 0);
    // Only the owner may read or write the store file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix. The
    // store is written with plain line feeds, whatever line ends the import had.
    EXPECT_EQ(ReadFile(file()).rfind("REGEDIT4\n", 0), 0u);
}

TEST_F(RegistryTest, NamesKeepTheCaseAndOrderOfTheirFirstWriter) {
    ASSERT_TRUE(
        platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\pelk\\NewKey", "MyValue", "a"));
    // Differs from the first write only in case, so it must change that value and not add a second
    // one.
    ASSERT_TRUE(
        platform::WriteRegistryText(Hive::LocalMachine, "software\\PELK\\newkey", "MYVALUE", "b"));
    ASSERT_TRUE(
        platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\NewKey", "Second", "c"));
    EXPECT_THAT(platform::EnumRegistryValueNames(Hive::LocalMachine, "SOFTWARE\\Pelk\\NewKey"),
                ElementsAre("MyValue", "Second"));
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\NewKey", "myvalue"),
              "b");
    // Seeded keys come first and the new key last, in the order they were made rather than sorted.
    EXPECT_THAT(platform::EnumRegistrySubKeys(Hive::LocalMachine, "SOFTWARE\\Pelk"),
                ElementsAre("LinkCore", "Kvo", "MASTERDOWNLOAD", "LOG", "SIMULATOR", "NewKey"));
    // The file shows the first spelling with the latest value: "MyValue" was written first, "b"
    // came with the second write. "Pelk" keeps its seeded case, although the first write said
    // "pelk".
    EXPECT_NE(ReadFile(file()).find("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\NewKey]\n\"MyValue\"="
                                    "\"b\"\n\"Second\"=\"c\"\n"),
              std::string::npos);
}

TEST_F(RegistryTest, TextTypesAndOddValuesSurviveTheFile) {
    // Without a given type the text decides: "%SUPPORT%\bin" holds a name between two percent
    // signs and becomes expandable, while "100%" has a lone sign and stays plain.
    ASSERT_TRUE(platform::WriteRegistryText(Hive::LocalMachine, kKvo, "Path", "%SUPPORT%\\bin"));
    ASSERT_TRUE(platform::WriteRegistryText(Hive::LocalMachine, kKvo, "Percent", "100%"));
    // Line breaks inside a value have to survive a file that is itself read line by line.
    ASSERT_TRUE(platform::WriteRegistryText(Hive::LocalMachine, kKvo, "Lines", "one\ntwo\r\n"));
    // An explicit type wins over the guess, so "%X%" stays plain text.
    ASSERT_TRUE(
        platform::WriteRegistryText(Hive::LocalMachine, kKvo, "Forced", "%X%", RegType::Sz));
    // Plain text stored without its closing zero. All six letters must be read back, and the size
    // stays 6, so no terminator is added on the way through the file.
    ASSERT_TRUE(platform::WriteRegistry(Hive::LocalMachine, kKvo, "Raw",
                                        {RegType::Sz, {'n', 'o', 'z', 'e', 'r', 'o'}}));
    // Drops the cached values, so the checks below see what the file preserved.
    platform::ReloadRegistry();
    EXPECT_EQ(platform::ReadRegistry(Hive::LocalMachine, kKvo, "Path")->type, RegType::ExpandSz);
    EXPECT_EQ(platform::ReadRegistry(Hive::LocalMachine, kKvo, "Percent")->type, RegType::Sz);
    EXPECT_EQ(platform::ReadRegistry(Hive::LocalMachine, kKvo, "Forced")->type, RegType::Sz);
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, kKvo, "Lines"), "one\ntwo\r\n");
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, kKvo, "Raw"), "nozero");
    uint32_t size = 0;
    platform::QueryRegistryValue(Hive::LocalMachine, kKvo, "Raw", nullptr, nullptr, &size);
    EXPECT_EQ(size, 6u);

    // A name the text file cannot hold is refused, not half stored.
    EXPECT_FALSE(platform::WriteRegistryText(Hive::LocalMachine, kKvo, "bad\nname", "x"));
    EXPECT_FALSE(platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\bad\rkey", "x", "x"));
}

TEST_F(RegistryTest, DeletesValuesAndKeysButNeverAHive) {
    ASSERT_TRUE(
        platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\Tmp\\Sub", "v", "1"));
    // Deleting ignores case as reading does, so "V" removes "v". The second attempt finds nothing
    // and says so.
    EXPECT_TRUE(platform::DeleteRegistryValue(Hive::LocalMachine, "SOFTWARE\\Pelk\\Tmp\\Sub", "V"));
    EXPECT_FALSE(
        platform::DeleteRegistryValue(Hive::LocalMachine, "SOFTWARE\\Pelk\\Tmp\\Sub", "v"));
    // Removing the last value leaves its key in place.
    EXPECT_TRUE(platform::RegistryKeyExists(Hive::LocalMachine, "software\\pelk\\tmp\\sub"));
    // Tmp still contains Sub, so deleting a key takes its subkeys with it.
    EXPECT_TRUE(platform::DeleteRegistryKey(Hive::LocalMachine, "SOFTWARE\\PELK\\TMP"));
    EXPECT_FALSE(platform::RegistryKeyExists(Hive::LocalMachine, "SOFTWARE\\Pelk\\Tmp"));
    EXPECT_FALSE(platform::DeleteRegistryKey(Hive::LocalMachine, "SOFTWARE\\Pelk\\Tmp"));
    // Without a key the call would mean the whole hive, so it is refused and the seeded keys stay.
    EXPECT_FALSE(platform::DeleteRegistryKey(Hive::LocalMachine, ""));
    EXPECT_TRUE(platform::RegistryKeyExists(Hive::LocalMachine, kKvo));
}

TEST_F(RegistryTest, BadImportMergesNothing) {
    const pelk::testing::LogCapture log;
    const fs::path reg = root_.path() / "bad.reg";
    WriteFile(reg,
              "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\Kvo]\n\"Early\"=\"1\"\n"
              "\"Late\"=hex:0g\n");
    EXPECT_FALSE(platform::ImportRegFile(reg));
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, kKvo, "Early"), std::nullopt);
    EXPECT_EQ(log.count(LogLevel::Err, "line 4"), 1u);
    EXPECT_FALSE(platform::ImportRegFile(root_.path() / "missing.reg"));
}

TEST_F(RegistryTest, DamagedFileGivesAnEmptyStoreAndIsLeftAlone) {
    // Each text breaks one rule: a missing header, an unknown hive, a value before any key, an
    // open quote, a dword with nine digits, none or a bad one, a hex type that is empty, not hex
    // or too long, a byte of three digits, a continuation with nothing after it, and an unclosed
    // bracket.
    const std::string damaged[] = {
        "not a registry file\n",
        "REGEDIT4\n[HKEY_NOWHERE\\x]\n",
        "REGEDIT4\n\"before\"=\"any key\"\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=\"unterminated\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=dword:123456789\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=dword:\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=dword:0000002g\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=hex():00\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=hex(2g):00\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=hex(123456789):00\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=hex:00,123\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a]\n\"x\"=hex:00,\\\n",
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\a\n",
    };
    for (const std::string& text : damaged) {
        WriteFile(file(), text);
        // Forgets the former content, so the next read has to parse the damaged text. Capturing
        // starts only after this, so the error line must come from the accesses below.
        platform::ReloadRegistry();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, kKvo, "MaxBuffSize"),
                  std::nullopt);
        EXPECT_TRUE(platform::EnumRegistrySubKeys(Hive::LocalMachine, "").empty());
        // Writes and deletes are refused while the file is damaged. Saving the empty store would
        // wipe out entries that could still be repaired by hand, which is why the text is compared
        // byte for byte at the end.
        EXPECT_FALSE(platform::WriteRegistryText(Hive::LocalMachine, kKvo, "New", "x"));
        EXPECT_FALSE(platform::DeleteRegistryKey(Hive::LocalMachine, "a"));
        const std::string stderrText = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(stderrText.find("[ERR] registry file"), std::string::npos) << text;
        EXPECT_NE(stderrText.find("damaged"), std::string::npos) << text;
        EXPECT_EQ(ReadFile(file()), text);
    }
    // Once the file is repaired it is read again and written again.
    ReplaceFile(file(), "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\Kvo]\n\"A\"=\"1\"\n");
    // No reload in between: the write itself must notice the new file and take in its content, or
    // "A" would be lost when "B" is saved.
    EXPECT_TRUE(platform::WriteRegistryText(Hive::LocalMachine, kKvo, "B", "2"));
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, kKvo, "A"), "1");
}

TEST_F(RegistryTest, ExternalRewriteIsSeenAfterTheCheckInterval) {
    FakeClock clock;
    platform::SetClock(&clock);
    // Sets the entry that the rewrites below search for and replace.
    ASSERT_TRUE(
        platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace", "3"));
    const std::string before = ReadFile(file());
    const auto rewrite = [&](const std::string& value, bool newInode) {
        std::string text = before;
        // The 15 characters are the whole entry: 11 for the quoted name, one for the equals sign
        // and 3 for the quoted digit. Each rewrite starts from the first text, so the entry is
        // found every time.
        text.replace(text.find("\"Log_Trace\"=\"3\""), 15, "\"Log_Trace\"=\"" + value + "\"");
        if (newInode) {
            ReplaceFile(file(), text);
        } else {
            WriteFile(file(), text);
        }
    };
    struct Step {
        const char* value;
        bool newInode;
    };
    // The first step keeps the file's length but gives it a new inode; the second keeps the inode
    // but makes the file four characters longer. A check of length alone would miss the first, and
    // a check of the inode alone the second.
    for (const Step step : {Step{"4", true}, Step{"12345", false}}) {
        // Fills the cache before the file changes; otherwise the next read could pick up the new
        // text straight away.
        EXPECT_TRUE(
            platform::ReadRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace"));
        rewrite(step.value, step.newInode);
        // Within the interval the cache answers without looking at the file.
        clock.Advance(std::chrono::milliseconds(50));
        EXPECT_NE(
            platform::ReadRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace"),
            step.value);
        // Now 150 ms have passed since the rewrite, so the test holds for a check interval above
        // 50 ms and up to about this long.
        clock.Advance(std::chrono::milliseconds(100));
        EXPECT_EQ(
            platform::ReadRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace"),
            step.value);
    }
    // The clock is a local object, so the platform must let go of it before the test returns.
    platform::SetClock(nullptr);
}

TEST_F(RegistryTest, TwoThreadsWritingLoseNothing) {
    constexpr int kWrites = 25;
    const auto writer = [](char tag) {
        for (int i = 0; i < kWrites; ++i) {
            // The tags keep the names apart, a0 to a24 and b0 to b24, so a missing name can only
            // mean that one thread's save dropped the other's value.
            const std::string name = std::string(1, tag) + std::to_string(i);
            EXPECT_TRUE(platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\Race",
                                                    name, name));
            // A thread must see its own write at once, even while the other one is saving.
            EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\Race", name),
                      name);
        }
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    // Counts what reached the file, not what the cache remembers: 2 * 25 = 50 values.
    platform::ReloadRegistry();
    EXPECT_EQ(platform::EnumRegistryValueNames(Hive::LocalMachine, "SOFTWARE\\Pelk\\Race").size(),
              2u * kWrites);
    for (int i = 0; i < kWrites; ++i) {
        for (const char* tag : {"a", "b"}) {
            const std::string name = tag + std::to_string(i);
            EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\Race", name),
                      name);
        }
    }
}

TEST_F(RegistryTest, FileFollowsTheEnvironment) {
    const fs::path other = root_.path() / "elsewhere.reg";
    setenv("PELK_REGISTRY", other.c_str(), 1);
    // Drops the values cached from the former file, so the next access goes to the new path.
    platform::ReloadRegistry();
    EXPECT_EQ(platform::RegistryFilePath(), other);
    // The file does not exist yet. That gives an empty store but, unlike a damaged file, one that
    // accepts writes, and the first write creates it.
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, kKvo, "MaxBuffSize"), std::nullopt);
    ASSERT_TRUE(platform::WriteRegistryText(Hive::LocalMachine, kKvo, "Here", "1"));
    EXPECT_TRUE(fs::exists(other));
    unsetenv("PELK_REGISTRY");
    // Back on the first file: its seeded values are untouched, and "Here" stayed in the other one.
    platform::ReloadRegistry();
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, kKvo, "Here"), std::nullopt);
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, kKvo, "MaxBuffSize"), "6144");
}

TEST_F(RegistryTest, ServerRegistrationsAreRecorded) {
    EXPECT_FALSE(platform::IsServerRegistered("CaptionBook.dll"));
    EXPECT_TRUE(platform::RegisterServer("c:\\Corvane\\Pelk\\Support\\CaptionBook.DLL"));
    // A registration is known by its bare name, so directory, case and the .dll ending make no
    // difference when asking.
    for (const char* name : {"CaptionBook", "captionbook.dll", "C:\\other\\CAPTIONBOOK.DLL"}) {
        EXPECT_TRUE(platform::IsServerRegistered(name)) << name;
    }
    EXPECT_FALSE(platform::IsServerRegistered("LineReader.DLL"));
    EXPECT_FALSE(platform::RegisterServer(""));
}

TEST(RegistryEnvironmentTest, ExpandsKnownNamesAndKeepsTheRest) {
    setenv("PELK_TEST_VAR", "value", 1);
    struct Case {
        const char* in;
        const char* out;
    };
    // An unknown name keeps its percent signs, and so does a sign without a partner. In "100%
    // %PELK_TEST_VAR%" the first two signs enclose just a blank, which is no known name, so the
    // first is kept as text and the second must still be able to open the real name, giving "100%
    // value".
    for (const Case& c : {Case{"%PELK_TEST_VAR%\\x", "value\\x"}, Case{"%pelk_test_var%", "value"},
                          Case{"a%PELK_NO_SUCH_VAR%b", "a%PELK_NO_SUCH_VAR%b"},
                          Case{"100% %PELK_TEST_VAR%", "100% value"}, Case{"%%", "%%"},
                          Case{"50%", "50%"}, Case{"", ""}}) {
        EXPECT_EQ(platform::ExpandEnvironmentStrings(c.in), c.out) << c.in;
    }
}

TEST(RegistryEnvironmentTest, AdministratorSwitch) {
    // The switch decides the answer both ways, whoever runs the test.
    platform::SetAdministratorForTests(true);
    EXPECT_TRUE(platform::IsAdministrator());
    platform::SetAdministratorForTests(false);
    EXPECT_FALSE(platform::IsAdministrator());
    // Clears the switch, so the environment variable and the real user count again.
    platform::SetAdministratorForTests(std::nullopt);
    setenv("PELK_ADMIN", "1", 1);
    EXPECT_TRUE(platform::IsAdministrator());
    setenv("PELK_ADMIN", "0", 1);
    // "0" does not deny the rights, it only stops granting them: the answer falls back to the
    // effective user, so root is still an administrator.
    EXPECT_EQ(platform::IsAdministrator(), geteuid() == 0);
}

}  // namespace
