#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "module_lister.h"
#include "pelk/platform/paths.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::modulelister {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ModuleListerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A tree of its own: only the files below are listed.
        for (const auto& entry : fs::directory_iterator(platform::MapPath(kRoot))) {
            fs::remove_all(entry.path());
        }
    }
    void Put(const std::string& relative) {
        const fs::path file = platform::MapPath(std::string(kRoot) + relative);
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "x";
        std::tm t{};
        t.tm_year = 2011 - 1900;
        t.tm_mon = 6;
        t.tm_mday = 15;
        t.tm_hour = 10;
        t.tm_isdst = -1;
        const std::time_t when = std::mktime(&t);
        const timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, file.c_str(), times, 0);
    }
    testing::TempRoot root;
};

TEST_F(ModuleListerTest, LinesWithAndWithoutArchiveNaming) {
    Put("Pelk\\Main\\Pelk.exe");
    EXPECT_EQ(ListText(false), "<Pelk.exe:Pelk.exe;Pelk\\Main\\Pelk.exe=07/15/2011  10:00>\r\n");
    EXPECT_EQ(ListText(true), "<Pelk.zip:Pelk.exe;Pelk\\Main\\Pelk.zip=07/15/2011  10:00>\r\n");

    fs::remove_all(platform::MapPath("C:\\Corvane\\Pelk"));
    for (const char* name : {"Make.bat", "Tool.EXE", "a.dll.bak", "top.txt"}) {
        Put(name);
    }
    const std::string text = ListText(true);
    for (const char* line : {"<Make.bat:Make.bat;Make.bat=", "<Tool.EXE:Tool.EXE;Tool.EXE=",
                             "<a.zip.bak:a.dll.bak;a.zip.bak=", "<top.txt:top.txt;top.txt="}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

TEST_F(ModuleListerTest, WrittenOnlyWhenAbsent) {
    EXPECT_TRUE(WriteModuleList(false));  // an empty tree gives an empty file
    const fs::path output = platform::MapPath(kOutput);
    EXPECT_EQ(ReadAll(output), "");
    Put("Pelk\\CFG\\x.cfg");
    EXPECT_FALSE(WriteModuleList(false));
    EXPECT_EQ(ReadAll(output), "");
    fs::remove(output);
    EXPECT_TRUE(WriteModuleList(false));
    EXPECT_EQ(ReadAll(output), "<x.cfg:x.cfg;Pelk\\CFG\\x.cfg=07/15/2011  10:00>\r\n");
}

}  // namespace
}  // namespace pelk::modulelister
