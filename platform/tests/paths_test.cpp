/*
 * Checks how Windows paths are mapped to folders below one root, and the rules for what may be
 * created, named or deleted there. MapPath turns a spelling into a native path, matching existing
 * entries without case, and CreateDirs and SaveDialogFolder give results that agree with it. A
 * refused path comes back empty, so callers have to test for that before using it. The root is
 * read from the environment at each call, which lets a test move it with setenv; the file name
 * checks need no root at all.
 */
#include "pelk/platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "pelk/platform/files.h"
#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using platform::LogLevel;
namespace fs = std::filesystem;

class PathsTest : public ::testing::Test {
protected:
    // An empty folder standing for "C:\" (the seeded root already holds the known folders).
    void UseEmptyRoot() {
        // The new root lies inside the temporary one, so a folder made beside it can serve as one
        // outside the installation.
        empty_ = root_.path() / "drive";
        fs::create_directories(empty_);
        setenv("PELK_ROOT", empty_.c_str(), 1);
    }
    void Touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
    }

    pelk::testing::TempRoot root_;
    fs::path empty_;
};

TEST_F(PathsTest, ThreeSpellingsOfTheDataFolderAreOneFolderCreatedInCanonicalCase) {
    UseEmptyRoot();
    const char* spellings[] = {"c:\\corvane\\pelk\\data", "C:\\Corvane\\Pelk\\Data\\",
                               "C:\\corvane\\pelk\\Data\\"};
    const fs::path expected = empty_ / "Corvane" / "Pelk" / "Data";
    for (const char* spelling : spellings) {
        // Nothing exists on disk yet, so the canonical case comes from the mapping itself; the
        // second loop repeats the check against real folders.
        EXPECT_EQ(platform::MapPath(spelling), expected) << spelling;
    }
    ASSERT_TRUE(platform::CreateDirs(spellings[0]));
    for (const char* spelling : spellings) {
        EXPECT_TRUE(platform::CreateDirs(spelling));
        EXPECT_EQ(platform::MapPath(spelling), expected) << spelling;
    }
    // Exactly one folder per level, each in its canonical spelling.
    int entries = 0;
    for (const auto& entry : fs::recursive_directory_iterator(empty_)) {
        (void)entry;
        ++entries;
    }
    // Corvane, Pelk and Data: a second spelling of any level would make a fourth entry.
    EXPECT_EQ(entries, 3);
    EXPECT_TRUE(fs::is_directory(expected));
}

TEST_F(PathsTest, ExistingEntriesMatchWithoutCase) {
    const fs::path cfg = root_.path() / "Corvane" / "Pelk" / "CFG";
    Touch(cfg / "ProxySettings.cfg");
    Touch(root_.path() / "lower" / "file.txt");
    struct Case {
        const char* spec;
        fs::path expected;
    };
    // An entry found on disk gives its own spelling, while an unknown one such as "New
    // Folder\x.TXT" keeps the spelling asked for. Empty parts and "." drop out, ".." is resolved
    // as long as it stays below the root, and a name without a drive starts at the root.
    for (const Case& c : {
             Case{"C:\\Corvane\\Pelk\\CFG\\ProxySettings.CFG", cfg / "ProxySettings.cfg"},
             Case{"c:\\CORVANE\\pelk\\cfg\\proxysettings.cfg", cfg / "ProxySettings.cfg"},
             Case{"C:\\LOWER\\FILE.TXT", root_.path() / "lower" / "file.txt"},
             Case{"C:\\New Folder\\x.TXT", root_.path() / "New Folder" / "x.TXT"},
             Case{"C:\\temp\\Dispatcher.txt", root_.path() / "Temp" / "Dispatcher.txt"},
             Case{"C:\\MapLog.txt", root_.path() / "MapLog.txt"},
             Case{"\\Corvane\\.\\Pelk\\\\CFG", cfg},
             Case{"C:/Corvane/Pelk/Logs/", root_.path() / "Corvane" / "Pelk" / "Logs"},
             Case{"C:\\Corvane\\..\\Temp", root_.path() / "Temp"},
             Case{"C:", root_.path()},
             Case{"C:\\", root_.path()},
             Case{"x.txt", root_.path() / "x.txt"},
         }) {
        EXPECT_EQ(platform::MapPath(c.spec), c.expected) << c.spec;
    }
    EXPECT_EQ(platform::MapPath(""), fs::path());
}

TEST_F(PathsTest, EntriesDifferingOnlyInCaseWarnOncePerFolder) {
    const pelk::testing::LogCapture log;
    fs::create_directories(root_.path() / "Ab");
    fs::create_directories(root_.path() / "aB");
    EXPECT_EQ(platform::MapPath("C:\\Ab"), root_.path() / "Ab");
    EXPECT_EQ(platform::MapPath("C:\\aB"), root_.path() / "aB");
    EXPECT_EQ(log.count(LogLevel::Warn), 0u);  // an exact match is no question
    // Neither folder fits "AB" exactly, so the choice falls on "Ab" with a warning. The next
    // lookup is just as ambiguous but in the same folder, so the count stays at 1.
    EXPECT_EQ(platform::MapPath("C:\\AB"), root_.path() / "Ab");
    EXPECT_EQ(platform::MapPath("C:\\ab\\x"), root_.path() / "Ab" / "x");
    EXPECT_EQ(log.count(LogLevel::Warn), 1u);
}

TEST_F(PathsTest, PathsLeavingTheRootOrOnOtherDrivesAreRefused) {
    const pelk::testing::LogCapture log;
    // Depth is what counts: "C:\a\..\..\b" goes to 1, 0 and then above the root, and is refused
    // although it descends again afterwards. Other drives and server shares have no place below
    // the root.
    const char* refused[] = {"D:\\x",
                             "d:",
                             "..\\x",
                             "C:\\..\\x",
                             "C:\\Corvane\\..\\..\\etc",
                             "C:\\a\\..\\..\\b",
                             "../../etc/passwd",
                             "\\\\server\\share\\x"};
    for (const char* spec : refused) {
        EXPECT_EQ(platform::MapPath(spec), fs::path()) << spec;
        EXPECT_FALSE(platform::CreateDirs(spec)) << spec;
    }
    // Each spelling is refused twice, once by MapPath and once through CreateDirs: 8 spellings
    // give 16 lines.
    EXPECT_EQ(log.count(LogLevel::Warn, "refused"), 2 * std::size(refused));
}

TEST_F(PathsTest, NativePathsAreUsedAsGivenAndMatchedWithoutCaseBelowTheRoot) {
    // A leading slash marks a native path, which is not moved below the root; a leading backslash,
    // as in "\Corvane", means the root of the drive.
    EXPECT_EQ(platform::MapPath("/tmp/Some/Thing"), fs::path("/tmp/Some/Thing"));
    EXPECT_EQ(platform::MapPath("/tmp/a/../b"), fs::path("/tmp/b"));
    EXPECT_EQ(platform::MapPath(root_.path().string() + "/corvane/pelk/cfg"),
              root_.path() / "Corvane" / "Pelk" / "CFG");
}

TEST_F(PathsTest, WhatTheInstallationWritesIsForItsOwnerAlone) {
    UseEmptyRoot();
    // Gives only the permission bits. If stat fails, the expectation reports it and the zeroed
    // struct yields 0.
    const auto mode = [](const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
        return st.st_mode & 0777;
    };
    // A file made by any means, as the message centre's day file or a statistics file is.
    Touch(empty_ / "Corvane" / "PelkMessdealer01012026.txt");
    // An ofstream asks for 0666, so 0600 means the process already runs with a mask that shuts out
    // group and others.
    EXPECT_EQ(mode(empty_ / "Corvane" / "PelkMessdealer01012026.txt"), 0600u);
    ASSERT_TRUE(platform::WriteFileAtomic(empty_ / "atomic.txt", "x"));
    EXPECT_EQ(mode(empty_ / "atomic.txt"), 0600u);
    // Folders are the owner's even under a looser mask.
    const mode_t mask = ::umask(022);
    const bool made = platform::CreateDirs("C:\\Corvane\\Pelk\\Logs\\") &&
                      platform::CreateDirs("C:\\Corvane\\Pelk\\Stats\\Deep\\er");
    ::umask(mask);
    ASSERT_TRUE(made);
    EXPECT_EQ(mode(empty_ / "Corvane/Pelk/Logs"), 0700u);
    EXPECT_EQ(mode(empty_ / "Corvane/Pelk/Stats/Deep/er"), 0700u);
    // A folder of the installation made open to others earlier is closed; one outside is not.
    fs::create_directories(empty_ / "Corvane/Pelk/Data");
    ::chmod((empty_ / "Corvane/Pelk/Data").c_str(), 0755);
    const fs::path outside = root_.path() / "outside";
    fs::create_directories(outside);
    ::chmod(outside.c_str(), 0755);
    // Both folders exist already with 0755. Success is reported for both, but only the one below
    // the root has its mode changed.
    ASSERT_TRUE(platform::CreateDirs("C:\\Corvane\\Pelk\\Data\\"));
    ASSERT_TRUE(platform::CreateDirs(outside.string()));
    EXPECT_EQ(mode(empty_ / "Corvane/Pelk/Data"), 0700u);
    EXPECT_EQ(mode(outside), 0755u);
    // At start the folders in use are closed as they are, and nothing missing is made.
    fs::create_directories(empty_ / "Corvane/Pelk/CFG");
    ::chmod((empty_ / "Corvane/Pelk").c_str(), 0755);
    ::chmod((empty_ / "Corvane/Pelk/CFG").c_str(), 0777);
    platform::CloseFolderToOthers("C:\\Corvane\\Pelk\\CFG\\");
    platform::CloseFolderToOthers("C:\\Corvane\\Pelk\\Missing\\");
    platform::CloseFolderToOthers(outside.string());
    // Only CFG was named, yet its parent Pelk went from 0755 to 0700 as well: the folders above it
    // within the installation are closed too.
    EXPECT_EQ(mode(empty_ / "Corvane/Pelk"), 0700u);
    EXPECT_EQ(mode(empty_ / "Corvane/Pelk/CFG"), 0700u);
    EXPECT_FALSE(fs::exists(empty_ / "Corvane/Pelk/Missing"));
    EXPECT_EQ(mode(outside), 0755u);
    // A file where a folder should be is a failure, not a success.
    Touch(empty_ / "Corvane" / "Pelk" / "Blocked");
    EXPECT_FALSE(platform::CreateDirs("C:\\Corvane\\Pelk\\Blocked\\Inner"));
}

TEST_F(PathsTest, RootFollowsTheEnvironment) {
    // The order is PELK_ROOT, then XDG_DATA_HOME with "pelk" added, then .local/share/pelk under
    // HOME. Each is unset before the next is tried, because an earlier one would win. The trailing
    // slash is dropped.
    setenv("PELK_ROOT", "/srv/pelk/", 1);
    EXPECT_EQ(platform::Root(), fs::path("/srv/pelk"));
    unsetenv("PELK_ROOT");
    setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(platform::Root(), fs::path("/xdg/data/pelk"));
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(platform::Root(), fs::path("/home/someone/.local/share/pelk"));
}

TEST_F(PathsTest, SaveDialogsNamedForThePelkFolderStartAtHome) {
    const char* const saved = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string home = saved != nullptr ? saved : "";
    setenv("HOME", "/home/someone", 1);
    for (const char* spelling : {"c:\\pelk", "C:\\Pelk", "c:\\PELK\\"}) {
        EXPECT_EQ(platform::SaveDialogFolder(spelling), fs::path("/home/someone")) << spelling;
    }
    // Other folders keep their mapping below the root.
    EXPECT_EQ(platform::SaveDialogFolder("C:\\Corvane\\Pelk\\Data"),
              platform::MapPath("C:\\Corvane\\Pelk\\Data"));
    setenv("HOME", home.c_str(), 1);
}

TEST(FileNameTest, PlainNames) {
    // Refused are separators, colons, control characters, "." and "..", the empty name and
    // anything over 255 bytes. The literal "a\x01" is split because the escape would otherwise
    // swallow the "b" as a hex digit, and the last string is given its length of 5 to keep the
    // zero byte inside.
    for (const std::string& name :
         std::initializer_list<std::string>{"../x", "/abs", "a\\b", "",
                                            "a\x01"
                                            "b",
                                            ".", "..", "c:x", "a/b", "tab\tname", "del\x7f",
                                            std::string(256, 'a'), std::string("nul\0x", 5)}) {
        EXPECT_FALSE(platform::IsPlainFileName(name)) << name;
    }
    // Two dots are fine as the start of a longer name, 255 bytes is the longest accepted, and
    // bytes above 0x7F pass, so UTF-8 names work.
    for (const std::string& name : std::initializer_list<std::string>{
             "x.csv", "..x", "a b", "NSE_EQ.dat", "ProxySettings.CFG", std::string(255, 'a'),
             "\xC3\xA9t\xC3\xA9.txt"}) {
        EXPECT_TRUE(platform::IsPlainFileName(name)) << name;
    }
}

TEST(FileNameTest, SafeFileNameParts) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Only a leading dot is replaced, later ones stay: "..\..\x" becomes "_._.._x", where both
    // backslashes also turned into underscores. Replacement goes byte by byte, so one accented
    // letter of two bytes gives "__".
    for (const Case& c :
         {Case{"john.doe", "john.doe"}, Case{".hidden", "_hidden"}, Case{"a/b\\c", "a_b_c"},
          Case{"..\\..\\x", "_._.._x"}, Case{"a@b-c_D9", "a@b-c_D9"}, Case{"\xC3\xA9", "__"},
          Case{"a b:c*?", "a_b_c__"}, Case{"", ""}}) {
        EXPECT_EQ(platform::SafeFileNamePart(c.in), c.out) << c.in;
    }
}

TEST(FileNameTest, IndexFileNameParts) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Stricter on dots and "@" than SafeFileNamePart, but blanks stay: "../x" becomes "___x" while
    // "CNX IT" is unchanged.
    for (const Case& c : {Case{"NIFTY", "NIFTY"}, Case{"CNX IT", "CNX IT"}, Case{"../x", "___x"},
                          Case{"a.b@c", "a_b_c"}, Case{"BSE-100_X", "BSE-100_X"}, Case{"", ""}}) {
        EXPECT_EQ(platform::IndexFileNamePart(c.in), c.out) << c.in;
    }
}

TEST(FileNameTest, JoinPlainName) {
    EXPECT_EQ(platform::JoinPlainName("/data", "NSE.dat"), fs::path("/data/NSE.dat"));
    const pelk::testing::LogCapture log;
    // A name that is not plain gives an empty path and one warning, not a cleaned-up name.
    EXPECT_EQ(platform::JoinPlainName("/data", "../etc/passwd"), fs::path());
    EXPECT_EQ(log.count(LogLevel::Warn), 1u);
}

TEST_F(PathsTest, OnlyFoldersInsideTheRootMayBeDeletedFrom) {
    const fs::path data = root_.path() / "Corvane" / "Pelk" / "Data";
    const fs::path home = root_.path() / "home";
    fs::create_directories(home);
    // HOME is put below the root so that its refusal comes from being the home folder, not from
    // lying outside.
    setenv("HOME", home.c_str(), 1);
    fs::create_symlink(home, root_.path() / "Corvane" / "ToHome");
    struct Case {
        fs::path folder;
        bool deletable;
    };
    // The folder is judged by where it really leads: "Corvane/.." is the root itself and ToHome is
    // a link to the home folder, so both are refused. It must also exist and be an absolute native
    // path; the Windows spelling of the Data folder fails here until MapPath has turned it into
    // one.
    for (const Case& c :
         {Case{data, true}, Case{root_.path() / "Corvane" / "Pelk" / "Data" / "", true},
          Case{"/", false}, Case{"", false}, Case{"Corvane/Pelk/Data", false},
          Case{root_.path(), false}, Case{root_.path() / "Corvane" / "..", false},
          Case{home, false}, Case{root_.path() / "Corvane" / "ToHome", false},
          Case{root_.path() / "Corvane" / "Missing", false}, Case{"/tmp", false},
          Case{"C:\\Corvane\\Pelk\\Data\\", false}}) {
        EXPECT_EQ(platform::IsDeletableFolder(c.folder), c.deletable) << c.folder;
    }
}

}  // namespace
