#include "pelk/update/file_finder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "pelk/testsupport/temp_root.h"

namespace pelk::update {
namespace {

namespace fs = std::filesystem;

void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

std::ptrdiff_t Position(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) - list.begin();
}

TEST(FileFinder, FoldersPostOrderAndFilesFollowThem) {
    const testing::TempRoot temp;
    const std::string root = (temp.path() / "tree").string();
    Touch(fs::path(root) / "Pelk" / "Cfg" / "a.cfg");
    Touch(fs::path(root) / "Pelk" / "Main" / "Pelk");
    Touch(fs::path(root) / "Pelk" / "Main" / ".hidden");
    Touch(fs::path(root) / "top.txt");
    fs::create_symlink(fs::path(root) / "Pelk", fs::path(root) / "Pelk" / "Main" / "loop");
    fs::create_symlink(fs::path(root) / "top.txt", fs::path(root) / "link.txt");

    TFileFinder finder;
    ASSERT_TRUE(finder.SetRoot(root + "\\  ", true));  // trailing separator and blanks stripped
    ASSERT_TRUE(finder.FindFiles("*.*", true, false));
    const auto& folders = finder.GetFolders();
    ASSERT_EQ(folders.size(), 4u);  // the link to a folder is not followed
    EXPECT_EQ(folders.back(), root);
    EXPECT_LT(Position(folders, root + "/Pelk/Cfg"), Position(folders, root + "/Pelk"));
    EXPECT_LT(Position(folders, root + "/Pelk/Main"), Position(folders, root + "/Pelk"));

    std::vector<std::string> paths;
    for (const FileEntry& e : finder.GetFiles()) {
        paths.push_back(e.path);
        EXPECT_FALSE(e.folder);
    }
    ASSERT_EQ(paths.size(), 4u);  // hidden files count, links do not
    EXPECT_EQ(paths.back(), root + "/top.txt");
    EXPECT_NE(Position(paths, root + "/Pelk/Main/.hidden"), 4);

    // A second SetRoot lists everything twice.
    finder.SetRoot(root, true);
    finder.ClearFiles();
    finder.FindFiles("*.*", true, false);
    EXPECT_EQ(finder.GetFiles().size(), 8u);
    ASSERT_TRUE(finder.Sort(1, false));
    EXPECT_EQ(finder.GetFiles().front().path, root + "/Pelk/Cfg/a.cfg");
}

TEST(FileFinder, MissingRootAndSeparators) {
    TFileFinder finder;
    finder.SetRoot("/no/such/folder", true);
    EXPECT_EQ(finder.GetFolders(), std::vector<std::string>{"/no/such/folder"});
    EXPECT_TRUE(finder.FindFiles("*.*", true, false));
    EXPECT_TRUE(finder.GetFiles().empty());

    for (const auto& [in, out] :
         std::vector<std::pair<std::string, std::string>>{{"C:\\Corvane\\", "C:\\Corvane"},
                                                          {"D:/data//", "D:/data"},
                                                          {"C:\\a/", "C:\\a/"},
                                                          {"/x/ \t", "/x"}}) {
        std::string text = in;
        StripTrailingSeparators(text);
        EXPECT_EQ(text, out) << in;
    }
}

}  // namespace
}  // namespace pelk::update
