#include "pelk/update/confined_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pelk/testsupport/temp_root.h"

namespace pelk::update {
namespace {

namespace fs = std::filesystem;

TEST(RelativeEntryPathTest, AcceptsOnlyPlainComponents) {
    struct Case {
        std::string name;
        std::optional<std::string> relative;
        bool folder;
    };
    const std::vector<Case> cases = {
        {"NSE0312.dat", "NSE0312.dat", false},
        {"sub/deep/x.dat", "sub/deep/x.dat", false},
        {"sub\\x.dat", "sub/x.dat", false},
        {"sub/", "sub", true},
        {"", std::nullopt, false},
        {"/abs.dat", std::nullopt, false},
        {"\\abs.dat", std::nullopt, false},
        {"C:\\x.dat", std::nullopt, false},
        {"c:x.dat", std::nullopt, false},
        {"../x.dat", std::nullopt, false},
        {"a/../x.dat", std::nullopt, false},
        {"a/./x.dat", std::nullopt, false},
        {"a//x.dat", std::nullopt, false},
        {"a/x\n.dat", std::nullopt, false},
        {"/", std::nullopt, false},
    };
    for (const Case& c : cases) {
        bool folder = false;
        const auto relative = RelativeEntryPath(c.name, folder);
        ASSERT_EQ(relative.has_value(), c.relative.has_value()) << c.name;
        if (relative) {
            EXPECT_EQ(relative->string(), *c.relative) << c.name;
            EXPECT_EQ(folder, c.folder) << c.name;
        }
    }
}

TEST(IsWithinFolderTest, ResolvesLinksAndDotDot) {
    const pelk::testing::TempRoot root;
    const fs::path folder = root.path() / "Data";
    fs::create_directories(folder / "sub");
    fs::create_directory_symlink(root.path(), folder / "up");

    EXPECT_TRUE(IsWithinFolder(folder, folder / "sub" / "x.dat"));
    EXPECT_TRUE(IsWithinFolder(folder / "", folder / "new" / "x.dat"));
    EXPECT_FALSE(IsWithinFolder(folder, folder));
    EXPECT_TRUE(IsWithinFolder(folder, folder, true));
    EXPECT_FALSE(IsWithinFolder(folder, folder / ".." / "x.dat"));
    EXPECT_FALSE(IsWithinFolder(folder, folder / "up" / "x.dat"));
    EXPECT_FALSE(IsWithinFolder(folder, root.path() / "Database" / "x.dat"));
}

TEST(ConfinedPath, InstallPathsJoinAsText) {
    EXPECT_EQ(JoinInstallPath("C:\\Corvane\\", "Pelk\\Support\\Make.BAT"),
              "C:\\Corvane\\Pelk\\Support\\Make.BAT");
    EXPECT_EQ(JoinInstallPath("C:\\Corvane", "Pelk\\Make.BAT"), "C:\\CorvanePelk\\Make.BAT");
    EXPECT_EQ(JoinInstallPath("/tmp/a b/", "Pelk\\Make.BAT"), "/tmp/a b/Pelk/Make.BAT");
}

}  // namespace
}  // namespace pelk::update
