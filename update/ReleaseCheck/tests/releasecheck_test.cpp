// The version check against a loopback web server, with stand-in programs for the launcher and
// for running copies of the main program.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "handle_lists.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/testsupport/temp_root.h"
#include "pelk/update/testing/web_server.h"
#include "pelk/update/testing/zip_fixture.h"
#include "process_modules.h"
#include "release_check.h"

extern char** environ;

namespace pelk::releasecheck {
namespace {

namespace fs = std::filesystem;
using update::testing::ReadFileBytes;
using update::testing::TestWebServer;
using update::testing::WebResponse;
using update::testing::WriteFileBytes;
using R = TReleaseCheck;

constexpr const char* kLinkKey = "SOFTWARE\\Pelk\\LinkCore";
const std::string kElf = std::string(
                             "\x7f"
                             "ELF",
                             4) +
                         "binary";

// A copy of sleep under another name, run until the object goes.
class StandIn {
public:
    StandIn(const fs::path& folder, const std::string& name) {
        fs::create_directories(folder);
        const fs::path program = folder / name;
        if (!fs::exists(program)) {
            fs::copy_file("/bin/sleep", program);
        }
        const std::string path = program.string();
        char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("30"), nullptr};
        posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~StandIn() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = 0;
};

class ReleaseCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        R::m_ModuleEntriesMap.clear();
        R::m_LocalEntriesMap.clear();
        R::csResults.clear();
        install = platform::MapPath("C:\\Corvane\\");
        fs::create_directories(install / "Pelk" / "Main");
        // The launcher stands in as a script that records its arguments.
        const fs::path launcher = install / "Pelk" / "Main" / "pelk-update-launcher";
        WriteFileBytes(launcher,
                       "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname "
                       "\"$0\")/launched.txt\"\n");
        fs::permissions(launcher, fs::perms(0755));
        Installed("Pelk\\CFG\\Resource.txt", "old");
        Installed("Pelk\\Data\\NSE.dat", "master");
    }
    void TearDown() override {
        unsetenv("PELK_CA_FILE");
        SetModuleListSource({});
    }

    // The programs the check sees running, in place of the machine's: each with its executable
    // and a library.
    static void Running(const std::vector<std::string>& programs) {
        SetModuleListSource([programs](uint32_t processId) {
            std::vector<ProcessModuleRec> list;
            uint32_t id = 4000;
            for (const std::string& program : programs) {
                ++id;
                if (processId == kAllProcesses || processId == id) {
                    list.push_back({id, program, 0x400000});
                    list.push_back({id, "/usr/lib/x86_64-linux-gnu/libc.so.6", 0x7f0000});
                }
            }
            return list;
        });
    }

    void Start(bool secure) {
        SetLink("SSLEnableFlag", secure ? "Y" : "N");
        if (secure) {
            fs::create_directories(root.path() / "tls");
            const auto tls = update::testing::MakeTestCertificates(root.path() / "tls");
            ASSERT_TRUE(tls.has_value());
            setenv("PELK_CA_FILE", tls->authority.c_str(), 1);
            web = std::make_unique<TestWebServer>(tls);
        } else {
            web = std::make_unique<TestWebServer>();
        }
        SetLink("IPADDRESS", "localhost");
        SetLink("ConvPORT", std::to_string(web->port()));
    }

    static void SetLink(const char* name, const std::string& value) {
        platform::WriteRegistryText(platform::Hive::LocalMachine, kLinkKey, name, value);
    }

    void Installed(const std::string& relative, const std::string& content) {
        const fs::path file = platform::MapPath("C:\\Corvane\\" + relative);
        fs::create_directories(file.parent_path());
        WriteFileBytes(file, content);
    }

    std::string Content(const std::string& relative) {
        const fs::path file = platform::MapPath("C:\\Corvane\\" + relative);
        return fs::exists(file) ? ReadFileBytes(file) : "<missing>";
    }

    void ServeList(const std::string& lines, const std::string& name = "ModuleEntries2.txt") {
        web->Serve("/kvobin/" + name, {200, "<ULVAN>\r\n" + lines, {}, {}});
    }

    int Check(Build build = Build::FixedListName) {
        R::IntializeVersionChecker(build);
        return R::CheckVersion();
    }

    // The launcher is a process of its own: under load it can take seconds to write its file.
    std::string Launched(int waitMs = 30000) {
        const fs::path file = install / "Pelk" / "Main" / "launched.txt";
        for (int i = 0; i < waitMs / 20 && !fs::exists(file); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return fs::exists(file) ? ReadFileBytes(file) : "<not started>";
    }

    pelk::testing::TempRoot root;
    pelk::testing::RecordingMessageBoxHook boxes;
    fs::path install;
    std::unique_ptr<TestWebServer> web;
};

const std::string kOld =
    "<Resource.txt:Resource.txt;Pelk\\CFG\\Resource.txt=01/01/2020  00:00>\r\n";
const std::string kNew =
    "<Resource.txt:Resource.txt;Pelk\\CFG\\Resource.txt=01/01/2099  00:00>\r\n";

TEST_F(ReleaseCheckTest, EqualListNeedsNothing) {
    Start(false);
    ServeList(kOld);
    EXPECT_EQ(Check(), kNothingToInstall);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(Content("DeltaModuleEntries.txt"), "<missing>");
    EXPECT_EQ(Content("Pelk\\Data\\NSE.dat"), "master");
    EXPECT_EQ(web->CountRequests("/kvobin/VersionModule.txt"), 0u);  // the second build
}

TEST_F(ReleaseCheckTest, ChangedModuleAnsweredYesStartsTheLauncher) {
    Start(false);
    ServeList(kNew + "<New.txt:New.txt;Pelk\\CFG\\New.txt=01/01/2020  00:00>\r\n");
    // The program that checks, and nothing else of its installation.
    Running({"/opt/pelk/bin/Pelk", "/usr/bin/bash"});
    boxes.answer(platform::IDYES);
    EXPECT_EQ(Check(), kLauncherStarted);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "An update  is  available. Proceed with the update?");
    EXPECT_EQ(Content("DeltaModuleEntries.txt"),
              "<New.txt:New.txt;Pelk\\CFG\\New.txt=01/01/2020  00:00>\r\n" + kNew);
    EXPECT_EQ(Content("Pelk\\Data\\NSE.dat"), "<missing>");  // the masters are fetched afresh
    // The address as resolved, each argument whole.
    EXPECT_EQ(Launched(), "C:\\Corvane\\DeltaModuleEntries.txt\n127.0.0.1\n" +
                              std::to_string(web->port()) + "\nkvobin/\nC:\\Corvane\\\n");
}

TEST_F(ReleaseCheckTest, NoAndASecondMainProgramStopTheUpdate) {
    Start(false);
    ServeList(kNew);
    Running({"/opt/pelk/bin/Pelk"});
    boxes.answer(platform::IDNO);
    EXPECT_EQ(Check(), kNothingToInstall);

    Running({"/opt/pelk/bin/Pelk", "/opt/pelk/bin/Pelk"});
    boxes.answer(platform::IDYES);
    R::csResults.clear();
    EXPECT_EQ(Check(), kCheckFailed);
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.boxes()[2].text,
              "Morethan One Pelk is Running please close all the process and get the update !!! ");
    EXPECT_EQ(boxes.boxes()[2].flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
    EXPECT_EQ(Content("DeltaModuleEntries.txt"), "<missing>");
    EXPECT_EQ(Content("Pelk\\Data\\NSE.dat"), "master");
    EXPECT_EQ(Launched(1000), "<not started>");
}

// The machine's own process list: copies of the main program by their executable's name.
TEST_F(ReleaseCheckTest, CopiesOfTheMainProgramAreCountedByName) {
    const int before = ListModules(-1, "Pelk.exe");
    const StandIn first(root.path() / "bin", "Pelk");
    const StandIn second(root.path() / "bin", "Pelk");
    EXPECT_EQ(ListModules(-1, "Pelk.exe"), before + 2);
    EXPECT_EQ(ListModules(-1, "PELK.EXE"), before + 2);
    const int pid = List_PIDModules(-1, "Pelk.exe");
    EXPECT_TRUE(pid == first.pid() || pid == second.pid());
    // A stand-in list, by the same rule.
    Running({"/opt/pelk/bin/Pelk", "/opt/pelk/bin/pelk-update-launcher", "/opt/pelk/bin/PELK"});
    EXPECT_EQ(ListModules(-1, "Pelk.exe"), 2);
    EXPECT_EQ(List_PIDModules(-1, "Pelk.exe"), 4001);
    EXPECT_EQ(ListModules(4002, "UpdateLauncher.exe"), 1);
    EXPECT_EQ(ListModules(-1, ""), 6);
}

// Only copies on this installation root count: copies run elsewhere on the machine (another
// root, or tests beside this one) neither stop nor hold up the update.
TEST_F(ReleaseCheckTest, ACopyOnAnotherRootIsNotCounted) {
    const std::string own = root.path().string();
    setenv("PELK_ROOT", (root.path() / "other").c_str(), 1);
    const StandIn elsewhere(root.path() / "bin", "Pelk");
    setenv("PELK_ROOT", own.c_str(), 1);
    EXPECT_EQ(ListModules(-1, "Pelk.exe"), 0);
    const StandIn here(root.path() / "bin", "Pelk");
    EXPECT_EQ(ListModules(-1, "Pelk.exe"), 1);
    EXPECT_EQ(List_PIDModules(-1, "Pelk.exe"), here.pid());
}

TEST_F(ReleaseCheckTest, UpdaterAloneIsFetchedOnlyOverVerifiedTls) {
    const std::string updater =
        "<libUpdater.so:libUpdater.so;Pelk\\Support\\libUpdater.so=01/01/2099  00:00>\r\n";
    Installed("Pelk\\Support\\libUpdater.so", "old updater");
    Start(false);
    ServeList(kOld + updater);
    web->Serve("/kvobin/libUpdater.so", {200, kElf, {}, {}});
    EXPECT_EQ(Check(), kNothingToInstall);
    EXPECT_EQ(Content("Pelk\\Support\\libUpdater.so"), "old updater");

    Start(true);
    ServeList(kOld + updater);
    web->Serve("/kvobin/libUpdater.so", {200, kElf, {}, {}});
    R::m_ModuleEntriesMap.clear();
    EXPECT_EQ(Check(), kNothingToInstall);
    EXPECT_EQ(Content("Pelk\\Support\\libUpdater.so"), kElf);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(Content("DeltaModuleEntries.txt"), "<missing>");
}

TEST_F(ReleaseCheckTest, FailuresGive201) {
    Start(false);
    web->Serve("/kvobin/ModuleEntries2.txt", {404, "", {}, {}});
    EXPECT_EQ(Check(), kCheckFailed);
    ASSERT_EQ(boxes.count(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Unable to get module entries file.please check the network settings");

    SetLink("IPADDRESS", "no-such-host.invalid");
    R::IntializeVersionChecker(Build::FixedListName);
    EXPECT_EQ(R::CheckVersion(), kCheckFailed);
    EXPECT_EQ(boxes.boxes().back().text, "Error in the IPaddress");

    // The browser's proxy switched off.
    Start(false);
    ServeList(kOld);
    R::IntializeVersionChecker(Build::FixedListName);
    R::m_GETPROXYSETTINGS = [] { return "ie"; };
    platform::WriteRegistryDword(platform::Hive::CurrentUser,
                                 "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
                                 "ProxyEnable", 0);
    EXPECT_EQ(R::CheckVersion(), kCheckFailed);
    EXPECT_EQ(boxes.boxes().back().text, "Unable to connect through Proxy");
    EXPECT_EQ(web->CountRequests("/kvobin/ModuleEntries2.txt"), 0u);

    // A manual proxy in any letter case: its address, a colon and its port.
    R::m_GETPROXYSETTINGS = [] { return "mAnUaL"; };
    R::m_GETMANUALPROXYIPADD = [] { return "127.0.0.1"; };
    R::m_GETMANUALPROXYPORT = [] { return 8080; };
    R::CheckVersion();
    EXPECT_EQ(R::m_ProxyIpAddr, "127.0.0.1:8080");
    R::m_GETPROXYSETTINGS = nullptr;
    R::m_GETMANUALPROXYIPADD = nullptr;
    R::m_GETMANUALPROXYPORT = nullptr;
}

TEST_F(ReleaseCheckTest, FirstBuildLearnsTheListName) {
    Start(false);
    web->Serve("/kvobin/VersionModule.txt", {200, "Other.txt\r\n", {}, {}});
    ServeList(kOld, "Other.txt");
    EXPECT_EQ(Check(Build::LearnsListName), kNothingToInstall);
    EXPECT_EQ(R::FileName, "Other.txt");
    EXPECT_EQ(web->CountRequests("/kvobin/Other.txt"), 2u);  // the fetch and its closing request

    // A name that is not a plain file name falls back to the default list.
    web->Serve("/kvobin/VersionModule.txt", {200, "../../etc/passwd", {}, {}});
    ServeList(kOld);
    EXPECT_EQ(Check(Build::LearnsListName), kNothingToInstall);
    EXPECT_EQ(R::FileName, "ModuleEntries2.txt");
}

TEST_F(ReleaseCheckTest, CompareEntriesTable) {
    using update::FileInfo;
    const auto server = [](const std::string& stamp, bool program) {
        return FileInfo{"s", "p", stamp, program};
    };
    struct Case {
        const char* name;
        update::ModuleMap serverMap;
        update::ModuleMap localMap;
        int count;
    };
    const Case cases[] = {
        {"program by inequality, an older one too",
         {{"Pelk.exe", server("1.0.55.0", true)}},
         {{"Pelk.exe", {"Pelk.exe", "/x", "1.0.56.0", true}}},
         1},
        {"data file one minute later",
         {{"Resource.txt", server("07/15/2011  10:00", false)}},
         {{"Resource.txt", {"Resource.txt", "/x", "07/15/2011  09:59", false}}},
         1},
        {"data file older than the local one",
         {{"Resource.txt", server("07/15/2011  10:00", false)}},
         {{"Resource.txt", {"Resource.txt", "/x", "07/16/2011  08:00", false}}},
         0},
        {"names differing in case do not pair",
         {{"resource.txt", server("01/01/2000  00:00", false)}},
         {{"Resource.txt", {"Resource.txt", "/x", "07/16/2011  08:00", false}}},
         1},
        {"the updater is not counted",
         {{"a.txt", server("1", false)},
          {"Updater.dll", server("2", true)},
          {"b.txt", server("1", false)}},
         {},
         2},
    };
    for (const Case& c : cases) {
        R::csResults.clear();
        EXPECT_EQ(R::CompareEntries(c.serverMap, c.localMap), c.count) << c.name;
    }
    EXPECT_EQ(R::csResults, "<s:a.txt;p=1>\r\n<s:b.txt;p=1>\r\n");
}

TEST(ProcessModules, OwnProcessAndOrder) {
    const CProcessModules own(static_cast<uint32_t>(getpid()), true);
    ASSERT_FALSE(own.Records().empty());
    std::error_code ec;
    EXPECT_EQ(own.Records().front().path, fs::read_symlink("/proc/self/exe", ec).string());
    EXPECT_EQ(CProcessModules(0x7FFFFFF0u, true).Records().size(), 0u);
    EXPECT_EQ(ListModules(0x7FFFFFF0, "Pelk.exe"), 0);
    EXPECT_GT(ListModules(-1, ""), 1);

    const CProcessSnapshot snapshot(true);
    EXPECT_TRUE(snapshot.HasOwnEntry());
    const std::vector<uint32_t> order = snapshot.Processes();
    for (size_t i = 1; i < order.size(); ++i) {
        EXPECT_LE((order[i - 1] >> 4) % 17, (order[i] >> 4) % 17);
    }
}

TEST(HandleLists, OwnDescriptorsThreadsAndNames) {
    const pelk::testing::TempRoot root;
    const fs::path file = root.path() / "open.txt";
    WriteFileBytes(file, "x");
    const int fd = ::open(file.c_str(), O_RDONLY);
    const auto self = static_cast<uint32_t>(getpid());
    uint16_t type = 0;
    ASSERT_TRUE(GetHandleType(static_cast<uint32_t>(fd), type, self));
    EXPECT_EQ(HandleTypeNames()[type], "File");
    std::string name;
    EXPECT_TRUE(GetHandleName(static_cast<uint32_t>(fd), name, self));
    EXPECT_EQ(name, file.string());
    const CHandleSnapshot files(self, true, "File");
    EXPECT_FALSE(files.Records().empty());
    for (const HandleRec& rec : files.Records()) {
        EXPECT_EQ(rec.processId, self);
        EXPECT_EQ(rec.flags, 0);
    }
    ::close(fd);
    EXPECT_FALSE(GetHandleType(static_cast<uint32_t>(fd), type, self));
    EXPECT_EQ(type, 0);

    EXPECT_FALSE(CThreadHandles(self, true).Records().empty());
    std::string text;
    ASSERT_TRUE(GetHandleNameByType(0, 5, text, 0x7FFFFFF0u));
    EXPECT_EQ(text, "PID: 0x0");

    std::string drive;
    ASSERT_TRUE(DevicePathToDrivePath((root.path() / "Corvane" / "Pelk").string(), drive));
    EXPECT_EQ(drive, "C:\\Corvane\\Pelk");
    std::string device;
    ASSERT_TRUE(DrivePathToDevicePath(drive, device));
    EXPECT_EQ(device, (root.path() / "Corvane" / "Pelk").string());
    EXPECT_FALSE(DevicePathToDrivePath("/elsewhere", drive));

    WideToNarrow(u"ab\u0141c", text);
    EXPECT_EQ(text, "abAc");
    NumberToText(text, 0xFFFFFFFFu);
    EXPECT_EQ(text, "-1");
}

}  // namespace
}  // namespace pelk::releasecheck
