/*
 * Seeds installations into temporary folders and reads back the folders, file modes, registry
 * values and settings files that SeedInstallation leaves there. The fixture keeps two roots apart:
 * the process's own and another below it, which is the one mostly seeded. Registry reads go to the
 * process's own file unless an override is set, so each override has to be cleared again before a
 * later check of the own store.
 */
#include "pelk/seed/seed.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "pelk/gen/cfg_files.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using platform::Hive;
namespace fs = std::filesystem;

// Reads a value of another root's registry file.
std::optional<std::string> ReadFrom(const fs::path& root, const char* key, const char* name) {
    // The override holds for the whole process. It is set just for this read and cleared before
    // the value is returned, so that the caller is back on its own root's registry.
    platform::SetRegistryFileOverride(root / "registry.reg");
    auto value = platform::ReadRegistryText(Hive::LocalMachine, key, name);
    platform::SetRegistryFileOverride({});
    return value;
}

class SeedTest : public ::testing::Test {
protected:
    pelk::testing::TempRoot own_;
    // Members are initialised in the order of declaration, so own_ has to stay above other_, which
    // is built from its path.
    fs::path other_ = own_.path() / "other";
};

TEST_F(SeedTest, DemoSeedFillsAnotherRootAndLeavesTheOwnAlone) {
    pelk::seed::Options options;
    options.root = other_;
    options.kind = pelk::seed::Kind::Demo;
    ASSERT_TRUE(pelk::seed::SeedInstallation(options));

    for (const char* folder :
         {"Corvane/Pelk/CFG", "Corvane/Pelk/Data", "Corvane/Pelk/Logs", "Corvane/Pelk/Stats",
          "Corvane/Pelk/Support", "Corvane/Pelk/Main", "Temp"}) {
        EXPECT_TRUE(fs::is_directory(other_ / folder)) << folder;
    }
    struct stat st {};
    ASSERT_EQ(stat((other_ / "Corvane/Pelk/Logs").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries. What remains must give the
    // owner full access and everyone else none.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((other_ / "registry.reg").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    struct Case {
        const char* key;
        const char* name;
        const char* value;
    };
    // The port is the default, since serverPort was left at 0. IPAddress, File_CFG and File_Log
    // are not in the seed's own registry text, so they show that the setup defaults were written
    // as well.
    for (const Case& c : {Case{"SOFTWARE\\Pelk\\LinkCore", "ConvPORT", "47100"},
                          Case{"SOFTWARE\\Pelk\\LinkCore", "IPAddress", "127.0.0.1"},
                          Case{"SOFTWARE\\Pelk\\Kvo", "Make", "001"},
                          Case{"SOFTWARE\\Pelk\\Kvo", "PrintToPdf", "1"},
                          Case{"SOFTWARE\\Pelk\\Kvo", "File_CFG", "C:\\Corvane\\Pelk\\CFG\\"},
                          Case{"SOFTWARE\\Pelk\\LOG", "File_Log", "C:\\Corvane\\Pelk\\Logs\\"},
                          Case{"SOFTWARE\\Pelk\\LOG", "Log_Trace", "3"}}) {
        EXPECT_EQ(ReadFrom(other_, c.key, c.name), c.value) << c.name;
    }
    EXPECT_TRUE(fs::exists(other_ / "Corvane/Pelk/Support/pelkreg.reg"));
    // Read without an override, so this asks the own root, where a demo value must not have
    // landed.
    EXPECT_FALSE(
        platform::ReadRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "PrintToPdf"));
    // The process's own store is still its own root's.
    EXPECT_EQ(platform::RegistryFilePath(), own_.path() / "registry.reg");
    // The demo seed writes "001" for Make, so "002" here shows that the own value was not
    // overwritten.
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "Make"), "002");
}

// A demo installation seeded alone has the settings files a demo server writes, the same
// texts; a file the user changed is kept; a test installation gets none.
TEST_F(SeedTest, DemoSeedWritesTheWorkstationsSettingsFiles) {
    const fs::path cfg = other_ / "Corvane/Pelk/CFG";
    // The changed file has to be there before the seed runs. The braces around the stream below
    // close it, so its text is on disk by then.
    fs::create_directories(cfg);
    { std::ofstream(cfg / "Issue.csv") << "mine\n"; }
    pelk::seed::Options options;
    options.root = other_;
    options.kind = pelk::seed::Kind::Demo;
    ASSERT_TRUE(pelk::seed::SeedInstallation(options));
    // Reads the whole file in binary mode, so that line ends count in the comparison.
    const auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto files : {pelk::gen::CfgFiles(), pelk::gen::UserCfgFiles()}) {
        for (const pelk::gen::CfgFile& file : files) {
            ASSERT_TRUE(fs::exists(cfg / file.name)) << file.name;
            if (file.name != "Issue.csv") {
                EXPECT_EQ(read(cfg / file.name), file.text()) << file.name;
            }
        }
    }
    EXPECT_EQ(read(cfg / "Issue.csv"), "mine\n");
    for (const char* name : {"ShortCut.csv", "TuxErrorCode.csv"}) {
        EXPECT_TRUE(fs::exists(cfg / name)) << name;
    }

    const fs::path test = own_.path() / "test";
    options.root = test;
    options.kind = pelk::seed::Kind::Test;
    ASSERT_TRUE(pelk::seed::SeedInstallation(options));
    EXPECT_FALSE(fs::exists(test / "Corvane/Pelk/CFG/ShortCut.csv"));
}

TEST_F(SeedTest, TestSeedTakesThePortAndKeepsOtherValues) {
    pelk::seed::Options options;
    options.root = other_;
    ASSERT_TRUE(pelk::seed::SeedInstallation(options));
    // The extra value must go into the other root's file, so the override stays on until it is
    // written.
    platform::SetRegistryFileOverride(other_ / "registry.reg");
    ASSERT_TRUE(
        platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "Extra", "kept"));
    platform::SetRegistryFileOverride({});

    // The second run meets an existing registry file: it has to replace the port and leave Extra
    // alone. The kind is still the default, Test, which is why Make is "002" and PrintToPdf is
    // absent below.
    options.serverPort = 5555;
    ASSERT_TRUE(pelk::seed::SeedInstallation(options));
    EXPECT_EQ(ReadFrom(other_, "SOFTWARE\\Pelk\\LinkCore", "ConvPort"), "5555");
    EXPECT_EQ(ReadFrom(other_, "SOFTWARE\\Pelk\\Kvo", "Make"), "002");
    EXPECT_EQ(ReadFrom(other_, "SOFTWARE\\Pelk\\Kvo", "PrintToPdf"), std::nullopt);
    EXPECT_EQ(ReadFrom(other_, "SOFTWARE\\Pelk\\Kvo", "Extra"), "kept");
}

TEST_F(SeedTest, RefusesWhatItCannotCreate) {
    EXPECT_FALSE(pelk::seed::SeedInstallation({}));
    pelk::seed::Options options;
    // A plain file stands where the root folder should be, so the folder cannot be made. The
    // temporary stream closes at the end of its statement, before the seed is called.
    options.root = own_.path() / "file";
    std::ofstream(options.root) << "x";
    EXPECT_FALSE(pelk::seed::SeedInstallation(options));
}

}  // namespace
