/*
 * Runs the platform file helpers on real files below a temporary root: wildcard matching, folder
 * search, lock detection, attributes and whole-file replacement. The fixture writes the files a
 * test needs, and gtest builds a new fixture for each FilesTest test. Missing paths are tried
 * beside good ones, since the helpers answer them with false, an empty list or an empty optional
 * rather than by throwing.
 */
#include "pelk/platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "pelk/platform/eventlog.h"
#include "pelk/testsupport/temp_root.h"

namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
protected:
    // Makes the parent folders first, so "find/sub/d.dat" needs no setup of its own. The stream is
    // a temporary, closed at the end of its statement, so the text is on file before the path is
    // returned.
    fs::path Make(const fs::path& relative, const std::string& text = "x") {
        const fs::path file = root_.path() / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }
    pelk::testing::TempRoot root_;
};

TEST(WildcardTest, MatchesWithoutCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // "*.*" also takes a name without a dot, and "name.*" takes bare "name" but not "names". A
    // pattern must cover the whole name: "*.dat" fails on "NSE_EQ.dat.bak".
    for (const Case& c :
         {Case{"*.dat", "NSE_EQ.DAT", true}, Case{"*.dat", "NSE_EQ.dat.bak", false},
          Case{"*.*", "README", true}, Case{"*.*", "a.b", true}, Case{"name.*", "name", true},
          Case{"name.*", "Name.txt", true}, Case{"name.*", "names", false},
          Case{"?bc", "abc", true}, Case{"?bc", "bc", false}, Case{"a*b*c", "aXXbYYc", true},
          Case{"a*b*c", "aXXbYY", false}, Case{"*", "", true}, Case{"", "", true},
          Case{"", "a", false}, Case{"MW*.INI", "mw_default.ini", true}}) {
        EXPECT_EQ(platform::WildcardMatch(c.pattern, c.name), c.match)
            << c.pattern << " " << c.name;
    }
}

TEST_F(FilesTest, FindFilesSkipsHiddenAndSorts) {
    const fs::path folder = root_.path() / "find";
    Make("find/b.dat");
    Make("find/A.DAT");
    Make("find/c.txt");
    Make("find/.hidden.dat");
    Make("find/sub/d.dat");
    Make("find/.git/e.dat");
    // A folder whose name fits the pattern: it is in neither result below, so only files count.
    fs::create_directories(folder / "dir.dat");
    EXPECT_EQ(platform::FindFiles(folder, "*.dat", false),
              (std::vector<fs::path>{folder / "A.DAT", folder / "b.dat"}));
    // The recursive search enters sub but not .git, so e.dat stays out although its own name is
    // not hidden.
    EXPECT_EQ(platform::FindFiles(folder, "*.dat", true),
              (std::vector<fs::path>{folder / "A.DAT", folder / "b.dat", folder / "sub/d.dat"}));
    EXPECT_TRUE(platform::FindFiles(root_.path() / "missing", "*", true).empty());
}

TEST_F(FilesTest, HeldElsewhereSeesAnExclusiveLock) {
    const fs::path file = Make("held.txt");
    EXPECT_FALSE(platform::FileHeldElsewhere(file));
    const int fd = ::open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    // An flock belongs to the open file description, so it conflicts with another open of the file
    // even within this process; closing fd drops it.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(platform::FileHeldElsewhere(file));
    ::close(fd);
    EXPECT_FALSE(platform::FileHeldElsewhere(file));
    EXPECT_FALSE(platform::FileHeldElsewhere(root_.path() / "missing.txt"));
    platform::ForceFileHeldForTests(true);
    EXPECT_TRUE(platform::FileHeldElsewhere(file));
    // The forced answer lasts until it is reset, so nullopt must bring back the real check.
    platform::ForceFileHeldForTests(std::nullopt);
    EXPECT_FALSE(platform::FileHeldElsewhere(file));
}

TEST_F(FilesTest, AttributesAndCreationTime) {
    const fs::path file = Make("attr.txt");
    EXPECT_FALSE(platform::IsReadOnlyFile(file));
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(platform::IsReadOnlyFile(file));
    EXPECT_FALSE(platform::IsReadOnlyFile(root_.path() / "missing"));
    EXPECT_TRUE(platform::IsHiddenName(".x"));
    EXPECT_FALSE(platform::IsHiddenName("x."));
    EXPECT_FALSE(platform::IsHiddenName(""));

    const auto created = platform::FileCreationTime(file);
    ASSERT_TRUE(created);
    EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - *created),
              std::chrono::minutes(5));
    EXPECT_FALSE(platform::FileCreationTime(root_.path() / "missing"));
}

TEST_F(FilesTest, AtomicWriteReplacesWholeFilesOnly) {
    const fs::path file = root_.path() / "atomic.txt";
    ASSERT_TRUE(platform::WriteFileAtomic(file, "first"));
    ASSERT_TRUE(
        platform::WriteFileAtomic(file, "second", fs::perms::owner_read | fs::perms::owner_write));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "second");
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(root_.path())) {
        // Counts by prefix, so a leftover named "atomic.txt" plus a suffix would make it 2.
        files += entry.path().filename().string().rfind("atomic.txt", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(files, 1);  // no temporary left behind

    // The parent folder is not created on demand: the write fails and leaves ENOENT for
    // GetLastError.
    EXPECT_FALSE(platform::WriteFileAtomic(root_.path() / "no" / "such" / "folder.txt", "x"));
    EXPECT_EQ(platform::GetLastError(), ENOENT);
}

}  // namespace
