/*
 * Checks how CZipUnpacker turns archives into files, using small archives built in a temporary
 * folder. The order of calls is constructor with the prompt flag and optional limits, then Open,
 * then ExtractAll. ExtractAll returns one result for the whole walk and reports on standard
 * output, which the tests capture. Failures come in two kinds: a bad entry makes the result false
 * while the other entries are still written, but an archive past its bounds is refused as a whole
 * and writes nothing. Files already in the folder must survive both.
 */
#include "pelk/update/zip_unpacker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "pelk/testsupport/temp_root.h"
#include "pelk/update/testing/zip_fixture.h"

namespace pelk::update {
namespace {

namespace fs = std::filesystem;
using testing::FilesBelow;
using testing::ReadFileBytes;
using testing::WriteFileBytes;
using testing::WriteZip;
using testing::ZipEntry;

// The archive lies beside the target folder, not in it, so listings of the folder hold only
// unpacked files and those a test put there.
class ZipUnpackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        archive = root.path() / "archive.zip";
        folder = root.path() / "Data";
        fs::create_directories(folder);
    }

    // Unpacks the archive with entry paths kept and returns ExtractAll's result; out gets what
    // was printed.
    bool Unpack(bool overwrite = false, bool prompt = true, std::string* out = nullptr) {
        CZipUnpacker unpacker(prompt);
        // An EXPECT, because the ASSERT macros return without a value and so cannot be used in a
        // function that returns bool.
        EXPECT_TRUE(unpacker.Open(archive));
        ::testing::internal::CaptureStdout();
        const bool result = unpacker.ExtractAll(true, overwrite, folder);
        // Fetched even when the caller does not want the text, since this call also ends the
        // capture. The next capture could not start otherwise.
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (out != nullptr) {
            *out = printed;
        }
        unpacker.Close();
        return result;
    }

    pelk::testing::TempRoot root;
    fs::path archive;
    fs::path folder;
};

TEST_F(ZipUnpackerTest, FolderEntryAndFileAreWrittenWithTheEntryTime) {
    std::tm stamp{};
    // tm_year counts from 1900 and tm_mon from 0, so the 10 below is November. The even number of
    // seconds matters as well: the classic zip time field has steps of two seconds.
    stamp.tm_year = 2023 - 1900;
    stamp.tm_mon = 10;
    stamp.tm_mday = 5;
    stamp.tm_hour = 14;
    stamp.tm_min = 20;
    stamp.tm_sec = 30;
    // A name that ends in a slash denotes a folder and has no content.
    ASSERT_TRUE(WriteZip(archive, {{"sub/", "", {}}, {"sub/NSE0312.dat", "H|2\nA\nB\n", stamp}}));

    std::string printed;
    EXPECT_TRUE(Unpack(false, true, &printed));

    EXPECT_EQ(ReadFileBytes(folder / "sub" / "NSE0312.dat"), "H|2\nA\nB\n");
    EXPECT_NE(printed.find("creating directory: sub/\n"), std::string::npos) << printed;
    EXPECT_NE(
        printed.find("Extracting " + (folder / "sub" / "NSE0312.dat").string() + " ... ok\r\n"),
        std::string::npos)
        << printed;
    struct stat info {};
    ASSERT_EQ(stat((folder / "sub" / "NSE0312.dat").c_str(), &info), 0);
    std::tm local = stamp;
    // Zip times are local times without a zone. With -1, mktime works out itself whether summer
    // time applied, which gives the number to compare with the file's time.
    local.tm_isdst = -1;
    EXPECT_EQ(info.st_mtime, std::mktime(&local));
}

TEST_F(ZipUnpackerTest, FileInASubFolderWithoutFolderEntry) {
    // No entry announces a/ or a/b/, so the unpacker has to create both levels for the file's
    // sake.
    ASSERT_TRUE(WriteZip(archive, {{"a/b/INV0312.dat", "x", {}}}));
    EXPECT_TRUE(Unpack());
    EXPECT_EQ(ReadFileBytes(folder / "a" / "b" / "INV0312.dat"), "x");
}

TEST_F(ZipUnpackerTest, ExistingTargetFollowsTheOverwritePolicy) {
    struct Case {
        bool overwrite;
        bool prompt;
        std::string expected;
        std::string status;
    };
    // The console question is answered by the policy: replace inside the target folder.
    const std::vector<Case> cases = {
        {true, false, "new", " ok\r\n"},
        {false, true, "new", " ok\r\n"},
        {false, false, "old", " skipped\r\n"},
    };
    ASSERT_TRUE(WriteZip(archive, {{"ROLE0312.dat", "new", {}}}));
    for (const Case& c : cases) {
        // Puts the old content back, because an earlier case may have replaced it.
        WriteFileBytes(folder / "ROLE0312.dat", "old");
        std::string printed;
        // True in all three cases: a skipped file does not count as a failure. A file is skipped
        // only when both overwrite and prompt are off.
        EXPECT_TRUE(Unpack(c.overwrite, c.prompt, &printed));
        EXPECT_EQ(ReadFileBytes(folder / "ROLE0312.dat"), c.expected)
            << "overwrite " << c.overwrite << " prompt " << c.prompt;
        EXPECT_NE(printed.find(c.status), std::string::npos) << printed;
    }
}

TEST_F(ZipUnpackerTest, DamagedEntryLeavesNoFileAndFailsTheWalk) {
    // The entry to be damaged comes first, so finding the second one unpacked proves that the walk
    // goes on after a failure.
    ASSERT_TRUE(WriteZip(archive, {{"NSE0312.dat", std::string(5000, 'q') + "tail", {}},
                                   {"BSE0312.dat", "good", {}}}));
    WriteFileBytes(archive, testing::DamageFirstEntry(ReadFileBytes(archive)));
    WriteFileBytes(folder / "NSE0312.dat", "previous");

    std::string printed;
    EXPECT_FALSE(Unpack(true, true, &printed));

    EXPECT_NE(printed.find(" failed\r\n"), std::string::npos) << printed;
    // Overwriting was allowed, yet the old file is intact, so a target is replaced only once its
    // entry has been unpacked completely.
    EXPECT_EQ(ReadFileBytes(folder / "NSE0312.dat"), "previous");
    EXPECT_EQ(ReadFileBytes(folder / "BSE0312.dat"), "good");
    // No temporary file is left behind.
    EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"BSE0312.dat", "NSE0312.dat"}));
}

TEST_F(ZipUnpackerTest, HostileEntriesWriteNothingOutsideTheFolder) {
    const fs::path outside = root.path() / "outside";
    fs::create_directories(outside);
    // A link inside the folder that leads out of it. The entry link/through.dat has a
    // harmless-looking name but would land in the outside folder.
    fs::create_directory_symlink(outside, folder / "link");
    const fs::path absolute = root.path() / "absolute.dat";
    // Covers parent steps, absolute paths, drive letters, backslashes, a path through a link and a
    // control character. It also holds a//b.dat and ./dot.dat, which would stay inside the folder
    // but are refused all the same.
    const std::vector<std::string> hostile = {
        "../escaped.dat",      absolute.string(), "\\rooted.dat", "C:\\drive.dat",
        "a/../../escaped.dat", "a//b.dat",        "./dot.dat",    "link/through.dat",
        "sub\\..\\..\\x.dat",  "c:drive.dat",     "name\x01.dat",
    };
    std::vector<ZipEntry> entries;
    for (const std::string& name : hostile) {
        entries.push_back({name, "evil", {}});
    }
    // Comes last, so it is only written if none of the refused names ended the walk.
    entries.push_back({"fine.dat", "good", {}});
    ASSERT_TRUE(WriteZip(archive, entries));

    EXPECT_FALSE(Unpack(true));

    EXPECT_TRUE(FilesBelow(outside).empty());
    // One check serves two entries: ../escaped.dat and a/../../escaped.dat both lead to this path.
    EXPECT_FALSE(fs::exists(root.path() / "escaped.dat"));
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_EQ(FilesBelow(folder), (std::vector<std::string>{"fine.dat"}));
}

TEST_F(ZipUnpackerTest, WhatIsNoArchiveDoesNotOpen) {
    for (const std::string& bytes : {std::string(), std::string("plain text, not a zip")}) {
        WriteFileBytes(archive, bytes);
        CZipUnpacker unpacker(true);
        EXPECT_FALSE(unpacker.Open(archive));
        EXPECT_FALSE(unpacker.IsOpen());
        // Calling ExtractAll after a failed Open is allowed and returns false.
        EXPECT_FALSE(unpacker.ExtractAll(true, true, folder));
    }
    ASSERT_TRUE(WriteZip(archive, {{"x.dat", std::string(3000, 'x'), {}}}));
    const std::string whole = ReadFileBytes(archive);
    WriteFileBytes(archive, whole.substr(0, whole.size() / 2));  // the end record is gone
    CZipUnpacker unpacker(true);
    EXPECT_FALSE(unpacker.Open(archive));
}

// Text that deflate cannot shrink, so that an archive of it is about its own size.
std::string Incompressible(std::size_t size) {
    std::string text(size, '\0');
    // A fixed start value gives the same text on every run, so archive sizes do not vary either.
    uint32_t state = 12345;
    for (char& c : text) {
        state = state * 1103515245u + 12345u;
        // The step above wraps at 32 bits, which is well defined for unsigned values. The upper
        // bits modulo 90 give 0 to 89, so characters run from '!' to 'z'. The first state is
        // 3554416254; shifted right by 16 that is 54236, modulo 90 it is 56, and '!' plus 56 is
        // 'Y'.
        c = static_cast<char>('!' + (state >> 16) % 90);
    }
    return text;
}

TEST_F(ZipUnpackerTest, ArchivePastItsBoundsWritesNothing) {
    // In order: bytes per entry, bytes in total, the inflation ratio, and the size below which the
    // ratio is ignored.
    const ArchiveLimits limits{1000, 1500, 5, 500};
    struct Case {
        std::string what;
        std::vector<ZipEntry> entries;
        bool unpacks;
    };
    // Each refused case breaks one bound. Two entries of 800 fit singly but make 1600, more than
    // 1500. 900 zeros shrink far beyond five to one and exceed the floor of 500, while 400 zeros
    // shrink strongly too but stay below it.
    const std::vector<Case> cases = {
        {"entry at its bound", {{"NSE0312.dat", Incompressible(1000), {}}}, true},
        {"entry past its bound", {{"NSE0312.dat", Incompressible(1001), {}}}, false},
        {"entries past the total",
         {{"BSE0312.dat", Incompressible(800), {}}, {"NSE0312.dat", Incompressible(800), {}}},
         false},
        {"ratio past its bound", {{"NSE0312.dat", std::string(900, '\0'), {}}}, false},
        {"ratio below the floor", {{"NSE0312.dat", std::string(400, '\0'), {}}}, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(folder);
        fs::create_directories(folder);
        WriteFileBytes(folder / "NSE0312.dat", "previous");
        fs::remove(archive);
        ASSERT_TRUE(WriteZip(archive, c.entries)) << c.what;
        CZipUnpacker unpacker(true, limits);
        // Opening succeeds even for an archive past its bounds; the refusal comes from ExtractAll.
        ASSERT_TRUE(unpacker.Open(archive)) << c.what;
        ::testing::internal::CaptureStdout();
        const bool unpacked = unpacker.ExtractAll(true, true, folder);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(unpacked, c.unpacks) << c.what;
        if (c.unpacks) {
            EXPECT_EQ(ReadFileBytes(folder / "NSE0312.dat"), c.entries[0].content) << c.what;
        } else {
            EXPECT_NE(printed.find("archive refused: "), std::string::npos) << printed;
            // In the case of two entries, the first would have fitted the total by itself. Its
            // absence shows that the refusal covers the whole archive.
            EXPECT_EQ(FilesBelow(folder), std::vector<std::string>{"NSE0312.dat"}) << c.what;
            EXPECT_EQ(ReadFileBytes(folder / "NSE0312.dat"), "previous") << c.what;
        }
    }
}

TEST_F(ZipUnpackerTest, InflatingArchiveUnpacksWhileBelowTheRatioFloor) {
    // 4 MiB from about 4 KB: a thousand to one, but too small to matter.
    ASSERT_TRUE(testing::WriteInflatingZip(archive, "INSF0312.dat", 4));
    // 4 MiB from less than 8192 bytes is a ratio above 512 to one. Unpack passes no limits, so the
    // default ones apply here.
    EXPECT_LT(fs::file_size(archive), 8192u);
    EXPECT_TRUE(Unpack(true));
    EXPECT_EQ(ReadFileBytes(folder / "INSF0312.dat"), std::string(4 << 20, '\0'));
}

// The archive understates the entry: 100 bytes declared, 100,000 inside. It passes the declared
// check, but what is written never passes the bound (minizip stops at the declared size, the
// count of written bytes would stop the rest) and the entry fails.
TEST_F(ZipUnpackerTest, EntryThatUnderstatesItsSizeNeverWritesPastTheBound) {
    ASSERT_TRUE(WriteZip(archive, {{"NSE0312.dat", std::string(100000, 'x'), {}}}));
    std::string bytes = ReadFileBytes(archive);
    const auto put32 = [&](std::size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            // Stores the lowest byte first, as zip headers require: 100 becomes 64 00 00 00 in
            // hex.
            bytes[at + i] = static_cast<char>(v >> (8 * i));
        }
    };
    // The archive starts with the entry's local header, which holds the uncompressed size at
    // offset 22.
    put32(22, 100);  // local header
    const std::size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    // The central directory repeats the size, at offset 24 of its record. Both copies are changed
    // so that they agree.
    put32(central + 24, 100);
    WriteFileBytes(archive, bytes);
    WriteFileBytes(folder / "NSE0312.dat", "previous");

    // The declared 100 bytes pass the bound of 1000, so the archive is not refused up front and
    // the fault only appears while the entry is being unpacked. That is why the output has to say
    // failed.
    CZipUnpacker unpacker(true, ArchiveLimits{1000, 1000, 1000, 1000});
    ASSERT_TRUE(unpacker.Open(archive));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(unpacker.ExtractAll(true, true, folder));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(" failed\r\n"), std::string::npos) << printed;
    EXPECT_EQ(ReadFileBytes(folder / "NSE0312.dat"), "previous");
    EXPECT_EQ(FilesBelow(folder), std::vector<std::string>{"NSE0312.dat"});
}

}  // namespace
}  // namespace pelk::update
