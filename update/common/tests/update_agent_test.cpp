#include "pelk/update/update_agent.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <fstream>

#include "pelk/testsupport/temp_root.h"
#include "pelk/update/testing/web_server.h"
#include "pelk/update/testing/zip_fixture.h"

namespace pelk::update {
namespace {

namespace fs = std::filesystem;

TEST(UpdateAgent, CompareVersions) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    for (const Case& c : {Case{"1.2", "1.2.0.0", 0}, Case{"1.10", "1.9", 1}, Case{"1.2", "1.3", -1},
                          Case{"1..2", "1.2", 0}, Case{"", "1", -21}, Case{"1.a", "1", -21},
                          Case{"1.2.3.4.5", "1", -21}, Case{"1", "x", -22}, Case{"x", "y", -21},
                          Case{"2.0.0.1", "2", 1}}) {
        EXPECT_EQ(TUpdateAgent::CompareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
    }
}

TEST(UpdateAgent, VersionTextIsTheLocalLastWriteTime) {
    const pelk::testing::TempRoot root;
    const fs::path file = root.path() / "Resource.txt";
    std::ofstream(file) << "x";
    std::tm t{};
    t.tm_year = 2007 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    t.tm_min = 7;
    t.tm_isdst = -1;
    const std::time_t when = std::mktime(&t);
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    const TUpdateAgent agent;
    EXPECT_EQ(agent.GetFileVersionText(file), "03/05/2007  14:07");
    EXPECT_EQ(agent.GetFileVersionText(root.path() / "missing"), " ");
}

TEST(UpdateAgent, DownloadFile) {
    const pelk::testing::TempRoot root;
    update::testing::TestWebServer web;
    web.Serve("/a.txt", {200, "content", {}, {}});
    web.Serve("/empty.txt", {200, "", {}, {}});
    web.Serve("/gone.txt", {200, "<h1>404 Not Found</h1>", {}, {}});
    const TUpdateAgent agent;
    ASSERT_TRUE(agent.IsConnected());
    const std::string base = "http://127.0.0.1:" + std::to_string(web.port());
    struct Case {
        std::string path;
        int result;
        const char* content;  // null: no file
    };
    for (const Case& c :
         {Case{"/a.txt", 0, "content"}, Case{"/empty.txt", 0, ""}, Case{"/gone.txt", 4, nullptr}}) {
        std::string url = base + c.path;
        const fs::path local = root.path() / ("got" + std::to_string(c.result) + c.path.substr(1));
        EXPECT_EQ(agent.DownloadFile(url, local), c.result) << c.path;
        EXPECT_EQ(fs::exists(local), c.content != nullptr) << c.path;
        if (c.content != nullptr) {
            EXPECT_EQ(update::testing::ReadFileBytes(local), c.content);
        }
    }
    std::string bad = "not a url";
    EXPECT_EQ(agent.DownloadFile(bad, root.path() / "x"), 2);
}

}  // namespace
}  // namespace pelk::update
