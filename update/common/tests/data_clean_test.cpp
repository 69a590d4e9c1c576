#include "pelk/update/data_clean.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pelk/platform/msgbox.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/testsupport/temp_root.h"
#include "pelk/update/testing/zip_fixture.h"

namespace pelk::update {
namespace {

namespace fs = std::filesystem;
using testing::FilesBelow;
using testing::WriteFileBytes;

constexpr const char* kDataFolder = "C:\\corvane\\pelk\\Data\\";

class DataCleanTest : public ::testing::Test {
protected:
    void SetUp() override {
        data = platform::MapPath(kDataFolder);
        fs::create_directories(data);
    }

    void Make(const std::string& relative, bool readOnly = false) {
        const fs::path file = data / relative;
        fs::create_directories(file.parent_path());
        WriteFileBytes(file, "x");
        if (readOnly) {
            fs::permissions(
                file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                fs::perm_options::remove);
        }
    }

    pelk::testing::TempRoot root;
    fs::path data;
    pelk::testing::RecordingMessageBoxHook boxes;
};

TEST_F(DataCleanTest, PlainFilesAndSubFolderFilesAreDeletedFoldersStay) {
    Make("NSE0312.dat");
    Make("BSE0312.zip");
    Make("NOEXTENSION");
    Make("sub/deep/IPO0312.dat");

    DoDelete(std::string(kDataFolder) + "*.*");

    EXPECT_TRUE(FilesBelow(data).empty());
    EXPECT_TRUE(fs::is_directory(data / "sub" / "deep"));
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(DeleteAborted());
}

TEST_F(DataCleanTest, FileCleanTakesTheConfiguredFolder) {
    const fs::path other = root.path() / "Corvane" / "Other";
    fs::create_directories(other);
    WriteFileBytes(other / "NSE0312.dat", "x");
    Make("BSE0312.dat");
    ASSERT_TRUE(platform::WriteRegistryText(platform::Hive::LocalMachine,
                                            "SOFTWARE\\Pelk\\MASTERDOWNLOAD", "LOCALFILEPATH",
                                            "C:\\Corvane\\Other\\"));
    FileClean();
    EXPECT_TRUE(FilesBelow(other).empty());
    EXPECT_EQ(FilesBelow(data), (std::vector<std::string>{"BSE0312.dat"}));
}

TEST_F(DataCleanTest, ReadOnlyFilesAreAskedAbout) {
    struct Case {
        int answer;
        bool deleted;
        bool aborted;
    };
    for (const Case c : {Case{platform::IDYES, true, false}, Case{platform::IDNO, false, true},
                         Case{platform::IDCANCEL, false, true}}) {
        Make("ROLE0312.dat", true);
        Make("SECT0312.dat");
        boxes.answer(c.answer);
        const std::size_t before = boxes.count();

        DoDelete(std::string(kDataFolder) + "*.*");

        const auto questions = boxes.boxes();
        ASSERT_EQ(questions.size(), before + 1);
        EXPECT_EQ(questions.back().text, "ROLE0312.dat is read olny. Do you want delete it?");
        EXPECT_EQ(questions.back().caption, "Warning");
        EXPECT_EQ(questions.back().owner, 0u);
        EXPECT_EQ(questions.back().flags, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        EXPECT_EQ(fs::exists(data / "ROLE0312.dat"), !c.deleted) << c.answer;
        EXPECT_FALSE(fs::exists(data / "SECT0312.dat"));
        EXPECT_EQ(DeleteAborted(), c.aborted) << c.answer;  // never cleared once set
        std::error_code ec;
        fs::permissions(data / "ROLE0312.dat", fs::perms::owner_write, fs::perm_options::add, ec);
        fs::remove(data / "ROLE0312.dat", ec);
    }
}

TEST_F(DataCleanTest, CancelDoesNotEndTheWalk) {
    Make("A.dat", true);
    Make("B.dat", true);
    boxes.answer(platform::IDCANCEL);
    boxes.answer(platform::IDYES);
    DoDelete(kDataFolder);
    EXPECT_EQ(boxes.count(), 2u);
    EXPECT_EQ(FilesBelow(data), (std::vector<std::string>{"A.dat"}));
}

TEST_F(DataCleanTest, NamePrefixDeletesOnlyThatKind) {
    Make("INV0312.dat");
    Make("inv0311.zip");
    Make("INVX");
    Make("NSE0312.dat");
    Make("XINV.dat");

    DoDelete(std::string(kDataFolder) + "INV");

    EXPECT_EQ(FilesBelow(data), (std::vector<std::string>{"NSE0312.dat", "XINV.dat"}));
}

TEST_F(DataCleanTest, NothingHappensWithoutTheFolderOrOutsideTheRoot) {
    fs::remove_all(data);
    DoDelete(std::string(kDataFolder) + "*.*");
    EXPECT_EQ(boxes.count(), 0u);

    // A native folder outside PELK_ROOT is never a place to delete in.
    const fs::path outside = fs::path(root.path().string() + "-outside");
    fs::create_directories(outside);
    WriteFileBytes(outside / "keep.dat", "x");
    DoDelete(outside.string());
    DoDelete((outside / "keep.dat").string());
    DoDelete((root.path() / ".." / (root.path().filename().string() + "-outside")).string());
    EXPECT_EQ(FilesBelow(outside), (std::vector<std::string>{"keep.dat"}));
    fs::remove_all(outside);
}

TEST_F(DataCleanTest, LinksAreNeitherFollowedNorDeleted) {
    const fs::path outside = root.path() / "outside";
    fs::create_directories(outside);
    WriteFileBytes(outside / "keep.dat", "x");
    fs::create_directory_symlink(outside, data / "linked");
    fs::create_symlink(outside / "keep.dat", data / "keep.dat");

    DoDelete(std::string(kDataFolder) + "*.*");

    EXPECT_EQ(FilesBelow(outside), (std::vector<std::string>{"keep.dat"}));
    EXPECT_TRUE(fs::is_symlink(data / "keep.dat"));
}

TEST_F(DataCleanTest, CheckPathTellsFilesFoldersAndTheRest) {
    Make("NSE0312.dat");
    const std::string folder = kDataFolder;
    EXPECT_EQ(CheckPath(folder + "NSE0312.dat"), 1);
    EXPECT_EQ(CheckPath(folder), 2);
    EXPECT_EQ(CheckPath(folder + "missing.dat"), 0);
    EXPECT_EQ(CheckPath(folder + "nofolder\\missing.dat"), 0);
    EXPECT_EQ(CheckPath(folder + "*.*"), -1);
}

}  // namespace
}  // namespace pelk::update
