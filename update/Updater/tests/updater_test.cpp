// The installing run against a loopback web server, over plain HTTP and over verified TLS.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/testsupport/temp_root.h"
#include "pelk/update/testing/web_server.h"
#include "pelk/update/testing/zip_fixture.h"
#include "start_download.h"

namespace pelk::updater {
namespace {

namespace fs = std::filesystem;
using update::testing::ReadFileBytes;
using update::testing::TestWebServer;
using update::testing::WebResponse;
using update::testing::WriteFileBytes;
using update::testing::ZipEntry;

const std::string kRoot = "C:\\Corvane\\";
// The literal is split because "\x7fELF" would take the E as a further hex digit of the escape.
// The explicit length 4 covers the byte 0x7f and the three letters.
const std::string kElf = std::string(
                             "\x7f"
                             "ELF",
                             4) +
                         "binary";

class UpdaterTest : public ::testing::Test {
protected:
    // The module map belongs to the library and keeps the entries of earlier runs, so without the
    // clear a test would also fetch the modules of the one before it.
    void SetUp() override {
        Modules().clear();
        install = platform::MapPath(kRoot);
        scratch = root.path() / "scratch";
        fs::create_directories(scratch);
    }
    // The variable is process-wide; removing it here also covers tests that stop early at a failed
    // assertion.
    void TearDown() override { unsetenv("PELK_CA_FILE"); }

    // Writes the SSL flag in both modes, so a plain run never inherits "Y" from a secure one. In
    // secure mode PELK_CA_FILE names the test authority, against which the server's certificate is
    // checked. A second call replaces the server, and with it the port, the registered replies and
    // the recorded requests.
    void StartServer(bool secure) {
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                    "SSLEnableFlag", secure ? "Y" : "N");
        if (secure) {
            const auto tls = update::testing::MakeTestCertificates(scratch);
            ASSERT_TRUE(tls.has_value());
            setenv("PELK_CA_FILE", tls->authority.c_str(), 1);
            web = std::make_unique<TestWebServer>(tls);
        } else {
            web = std::make_unique<TestWebServer>();
        }
    }

    // The prefix must match the source path that Run passes. A name that is not registered is
    // answered with 404, which the b.csv entry relies on.
    void Serve(const std::string& name, WebResponse response) {
        web->Serve("/kvobin/" + name, std::move(response));
    }

    // Each call writes the same scratch file and returns its bytes, so several archives can be
    // built in turn. EXPECT is used because ASSERT needs a function that returns void.
    std::string ZipBytes(const std::vector<ZipEntry>& entries) {
        const fs::path file = scratch / "module.zip";
        EXPECT_TRUE(update::testing::WriteZip(file, entries));
        return ReadFileBytes(file);
    }

    void Installed(const std::string& relative, const std::string& content) {
        const fs::path file = platform::MapPath(kRoot + relative);
        fs::create_directories(file.parent_path());
        WriteFileBytes(file, content);
    }

    // The marker keeps an absent file apart from an empty one, which gives "".
    std::string Content(const std::string& relative) {
        const fs::path file = platform::MapPath(kRoot + relative);
        return fs::exists(file) ? ReadFileBytes(file) : "<missing>";
    }

    // The list is written through the mapped native path but handed over in its Windows form; both
    // name the same file. The port is read from the current server at each call.
    int32_t Run(const std::string& listLines) {
        WriteFileBytes(install / "DeltaModuleEntries.txt", listLines);
        return RunDownload({kRoot + "DeltaModuleEntries.txt", "127.0.0.1",
                            std::to_string(web->port()), "kvobin/", kRoot});
    }

    // Folds neighbouring requests for one target into one, because a fetch is followed by a
    // closing request for the same path: a, a, b, b becomes a, b.
    std::vector<std::string> FetchOrder() const {
        std::vector<std::string> order;
        for (const auto& request : web->Requests()) {
            if (order.empty() || order.back() != request.target) {
                order.push_back(request.target);
            }
        }
        return order;
    }

    // Members are destroyed in reverse order, so the server goes before the temporary root that
    // holds its certificates.
    pelk::testing::TempRoot root;
    pelk::testing::RecordingMessageBoxHook boxes;
    fs::path install;
    fs::path scratch;
    std::unique_ptr<TestWebServer> web;
};

// Line("c.zip", "c.csv", "Pelk\\CFG\\c.zip") gives "<c.zip:c.csv;Pelk\\CFG\\c.zip=01/01/2099
// 00:00>" and CR LF, with single backslashes in the text itself.
std::string Line(const std::string& source, const std::string& module, const std::string& path) {
    return "<" + source + ":" + module + ";" + path + "=01/01/2099  00:00>\r\n";
}

TEST_F(UpdaterTest, ResultsTellTheScriptsListedAndTheMapOrderIsTheFetchOrder) {
    StartServer(true);
    Serve("pelkupdate.reg", {200, "REGEDIT4\r\n", {}, {}});
    Serve("Make.bat", {200, "REGSVR32 /s x.dll\r\n", {}, {}});
    Serve("Make.BAT", {200, "REGSVR32 /s x.dll\r\n", {}, {}});
    Serve("SETUP.REG", {200, "REGEDIT4\r\n", {}, {}});
    Serve("Zeta.txt", {200, "z", {}, {}});
    Serve("alpha.txt", {200, "a", {}, {}});
    struct Case {
        std::string list;
        int32_t result;
    };
    // A registry file sets bit 1 and a batch file bit 2, so the first list gives 1 + 2 = 3. Upper
    // case is treated differently: Make.BAT still gives 2, while SETUP.REG gives 0.
    const Case cases[] = {
        {Line("pelkupdate.reg", "pelkupdate.reg", "Pelk\\Support\\pelkupdate.reg") +
             Line("Make.bat", "Make.bat", "Pelk\\Support\\Make.bat"),
         3},
        {Line("Make.BAT", "Make.BAT", "Pelk\\Support\\Make.BAT"), 2},
        {Line("pelkupdate.reg", "pelkupdate.reg", "Pelk\\Support\\pelkupdate.reg"), 1},
        {Line("SETUP.REG", "SETUP.REG", "Pelk\\Support\\SETUP.REG"), 0},
        {Line("alpha.txt", "alpha.txt", "alpha.txt") + Line("Zeta.txt", "Zeta.txt", "Zeta.txt"), 0},
    };
    for (const Case& c : cases) {
        Modules().clear();
        EXPECT_EQ(Run(c.list), c.result) << c.list;
    }
    // The map compares names byte by byte, and "Z" (0x5A) sorts before "a" (0x61), so alpha.txt is
    // fetched last although its list line comes first.
    EXPECT_EQ(FetchOrder().back(), "/kvobin/alpha.txt");  // Zeta before alpha
    EXPECT_EQ(Content("Pelk\\Support\\Make.BAT"), "REGSVR32 /s x.dll\r\n");
    EXPECT_EQ(Content("alpha.txt"), "a");
    EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(UpdaterTest, FailedEntryCostsOneBoxAndTheOthersAreInstalledWithBackups) {
    StartServer(false);
    Installed("Pelk\\CFG\\a.csv", "old a");
    Installed("Pelk\\CFG\\c.csv", "old c");
    Serve("a.csv", {200, "new a", {}, {}});
    Serve("c.zip", {200, ZipBytes({{"c.csv", "new c", {}}, {"sub/d.csv", "new d", {}}}), {}, {}});
    // b.csv has no reply and fails in the middle of the map order, which shows that the run goes
    // on to c.csv. The second a.csv line replaces the first in the map instead of adding an entry.
    const int32_t result = Run(
        Line("a.csv", "a.csv", "Pelk\\CFG\\a.csv") + Line("b.csv", "b.csv", "Pelk\\CFG\\b.csv") +
        Line("c.zip", "c.csv", "Pelk\\CFG\\c.zip") + Line("a.csv", "a.csv", "Pelk\\CFG\\a.csv"));
    // The result reports listed scripts, not failures, so it stays 0 despite the missing file.
    EXPECT_EQ(result, 0);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "File Not available [File Name = kvobin/b.csv] Error Code [404]");
    EXPECT_EQ(boxes.boxes()[0].caption, "Pelk WorkStation");
    EXPECT_EQ(Content("Pelk\\CFG\\a.csv"), "new a");
    EXPECT_EQ(Content("Pelk\\CFG\\backup\\a.csv"), "old a");
    EXPECT_EQ(Content("Pelk\\CFG\\c.csv"), "new c");
    EXPECT_EQ(Content("Pelk\\CFG\\sub\\d.csv"), "new d");
    EXPECT_EQ(Content("Pelk\\CFG\\backup\\c.csv"), "old c");
    EXPECT_EQ(Content("Pelk\\CFG\\b.csv"), "<missing>");
    // Fetching both a.csv lines would have made four requests.
    EXPECT_EQ(web->CountRequests("/kvobin/a.csv"), 2u);  // one fetch and its closing request
    // No staging folder may remain in the installation root, not even after the failed entry.
    for (const auto& entry : fs::directory_iterator(install)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".pelk-update")) << entry.path();
    }
}

TEST_F(UpdaterTest, FailuresLeaveTheInstalledFileAsItWas) {
    struct Case {
        const char* name;
        bool secure;
        WebResponse response;
        std::string server = "m.csv";
        std::string path = "Pelk\\CFG\\m.csv";
    };
    // Cases with three values take the default server name and path. "Pelk\\..\\..\\m.csv" would
    // end one level above the installation root.
    std::vector<Case> cases = {
        {"404", false, {404, "", {}, {}}},
        {"401", false, {401, "", {}, {}}},
        {"302 in secure mode", true, {302, "", {{"Location", "https://127.0.0.1:1/x"}}, {}}},
        {"empty", false, {200, "", {}, {}}},
        {"truncated", false, {200, "0123456789", {}, 4}},
        {"library over plain HTTP", false, {200, kElf, {}, {}}},
        {"script over plain HTTP",
         false,
         {200, "REGEDIT4\r\n", {}, {}},
         "m.reg",
         "Pelk\\CFG\\m.reg"},
        {"dotdot in the list path", false, {200, "new", {}, {}}, "m.csv", "Pelk\\..\\..\\m.csv"},
        {"absolute list path", false, {200, "new", {}, {}}, "m.csv", "\\etc\\m.csv"},
        {"drive in the list path", false, {200, "new", {}, {}}, "m.csv", "D:\\m.csv"},
    };
    {
        const std::string good = ZipBytes({{"m.csv", "new", {}}});
        cases.push_back({"damaged archive",
                         false,
                         {200, update::testing::DamageFirstEntry(good), {}, {}},
                         "m.zip",
                         "Pelk\\CFG\\m.zip"});
        // The first entry is good and the second climbs out of the folder; m.csv must still keep
        // its old content, so an archive is installed whole or not at all.
        cases.push_back(
            {"dotdot in a zip entry",
             false,
             {200, ZipBytes({{"m.csv", "new", {}}, {"../../m.csv", "evil", {}}}), {}, {}},
             "m.zip",
             "Pelk\\CFG\\m.zip"});
        // The ELF content makes libx.so a module that can run, and over plain HTTP that refuses
        // the harmless m.csv beside it too.
        cases.push_back({"library in a zip over plain HTTP",
                         false,
                         {200, ZipBytes({{"m.csv", "new", {}}, {"libx.so", kElf, {}}}), {}, {}},
                         "m.zip",
                         "Pelk\\CFG\\m.zip"});
    }
    for (const Case& c : cases) {
        StartServer(c.secure);
        Modules().clear();
        Installed("Pelk\\CFG\\m.csv", "old");
        Installed("Pelk\\CFG\\m.reg", "old");
        Serve(c.server, c.response);
        // The hook counts boxes across all cases, so each case is measured by its increase, which
        // must be exactly one.
        const size_t before = boxes.count();
        Run(Line(c.server, "m.csv", c.path));
        EXPECT_EQ(Content("Pelk\\CFG\\m.csv"), "old") << c.name;
        EXPECT_EQ(Content("Pelk\\CFG\\m.reg"), "old") << c.name;
        EXPECT_EQ(Content("m.csv"), "<missing>") << c.name;
        EXPECT_EQ(boxes.count(), before + 1) << c.name;
        EXPECT_FALSE(fs::exists(root.path() / "m.csv")) << c.name;
        unsetenv("PELK_CA_FILE");
    }
}

TEST_F(UpdaterTest, ProgramsAreInstalledOverVerifiedTls) {
    StartServer(true);
    Installed("Pelk\\Main\\Pelk", "old program");
    // Starting from 0755 shows that the 0700 expected below is set by the installation and not
    // taken over from the replaced file.
    fs::permissions(install / "Pelk" / "Main" / "Pelk", fs::perms(0755));
    Serve("Pelk.zip", {200, ZipBytes({{"Pelk", kElf, {}}, {"libnew.so", kElf, {}}}), {}, {}});
    // The archive holds programs but is neither a registry nor a batch file, so no result bit is
    // set.
    EXPECT_EQ(Run(Line("Pelk.zip", "Pelk", "Pelk\\Main\\Pelk.zip")), 0);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(Content("Pelk\\Main\\Pelk"), kElf);
    EXPECT_EQ(Content("Pelk\\Main\\backup\\Pelk"), "old program");
    // The programs run for their owner alone, a replaced one as well as a new one.
    EXPECT_EQ(fs::status(install / "Pelk" / "Main" / "Pelk").permissions() & fs::perms(0777),
              fs::perms(0700));
    // This file had no predecessor, so its mode cannot come from an older copy.
    EXPECT_EQ(fs::status(install / "Pelk" / "Main" / "libnew.so").permissions() & fs::perms(0777),
              fs::perms(0700));
}

}  // namespace
}  // namespace pelk::updater
