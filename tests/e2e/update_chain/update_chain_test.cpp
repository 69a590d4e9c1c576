// The update chain end to end, headless: a seeded installation in a PELK_ROOT whose path holds a
// blank, pelksim over TLS with the test CA serving its web folder on the start-up port,
// ReleaseCheck loaded by name, the real launcher (boxes answered with their default button) and
// Updater, and a stand-in main program that the launcher starts again.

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

#include "pelk/gen/cfg_files.h"
#include "pelk/gen/update_files.h"
#include "pelk/linkcore/testing/test_ca.h"
#include "pelk/platform/library.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/seed/seed.h"
#include "pelk/sim/logon.h"
#include "pelk/sim/simulator.h"
#include "pelk/testsupport/recording_msgbox.h"
#include "pelk/update/testing/zip_fixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using pelk::update::testing::ReadFileBytes;
using pelk::update::testing::WriteFileBytes;

constexpr const char* kLinkKey = "SOFTWARE\\Pelk\\LinkCore";

// A copy of sleep named Pelk: one more running main program.
class RunningPelk {
public:
    // Starts the copy at once; the object's lifetime is the process's lifetime, so a test keeps it
    // in a local variable for as long as the program has to be seen running.
    explicit RunningPelk(const fs::path& folder) {
        fs::create_directories(folder);
        const fs::path program = folder / "Pelk";
        // Two objects may share one folder. The second then reuses the program, because copy_file
        // without options throws when the target already exists.
        if (!fs::exists(program)) {
            fs::copy_file("/bin/sleep", program);
        }
        const std::string path = program.string();
        // The first entry is the program's own path, the second the seconds to sleep. The 30
        // seconds also bound how long the process can outlive a test run that dies before the
        // destructor.
        char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("30"), nullptr};
        posix_spawn(&pid_, path.c_str(), nullptr, nullptr, argv, environ);
        // Gives the new process a moment to come up before the test has the running programs
        // looked at.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Kills first and then waits, which reaps the child. Without the wait it would stay a zombie
    // in the process list while later tests run.
    ~RunningPelk() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = 0;
};

// Every test gets a new root and a new fixture object. SetUp depends on its order: the environment
// names the root before seeding, the certificates exist before the simulator that uses them, and
// the port is written to the registry once the simulator has started.
class UpdateChain : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the string has to be writable and
        // root is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "pelk update XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        setenv("PELK_ROOT", root.c_str(), 1);
        unsetenv("PELK_REGISTRY");
        setenv("PELK_UNATTENDED", "1", 1);
        ASSERT_TRUE(pelk::seed::SeedInstallation({root, pelk::seed::Kind::Test, 0}));
        // Seeding has just written below the new root, while this process may still hold registry
        // values of an earlier test.
        platform::ReloadRegistry();
        install = root / "Corvane";

        std::string error;
        fs::create_directories(root / "tls");
        ASSERT_TRUE(pelk::testing::MakeTestCertificates(root / "tls", certs, &error)) << error;
        // The CA file reaches the client side through the environment, while the matching
        // certificate and key go to the simulator through its options.
        setenv("PELK_CA_FILE", certs.caFile.c_str(), 1);

        // A fresh demo root: the settings files and the demo module list.
        pelk::sim::LogonDataOptions data;
        data.root = root;
        data.workstationFiles = true;
        ASSERT_TRUE(pelk::sim::PrepareLogonData(data, &error)) << error;

        pelk::sim::Options options;
        options.root = root;
        options.tlsCertFile = certs.certFile.string();
        options.tlsKeyFile = certs.keyFile.string();
        options.controlPort = false;
        sim = std::make_unique<pelk::sim::Simulator>(options);
        ASSERT_TRUE(sim->Start(&error)) << error;

        // The installation below a folder whose path holds a blank, over TLS, from the
        // start-up port.
        Set("SSLEnableFlag", "Y");
        // The port can only be written now, since it is asked from the started simulator.
        Set("ConvPORT", std::to_string(sim->ports().primary));
        // A path built with the / operator ends without a separator, so one is added: the value
        // reads like ".../Corvane/".
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "FilePath",
                                    install.string() + "/");
        // A recognisable content for the data file: an accepted update is expected to remove it,
        // and the other outcomes must leave exactly "master" in place.
        WriteFileBytes(install / "Pelk" / "Data" / "NSE.dat", "master");
    }

    // The simulator goes first because its web folder and TLS files lie below the root. The
    // error_code form of remove_all reports trouble without throwing. PELK_ROOT stays set, and the
    // next SetUp overwrites it.
    void TearDown() override {
        sim.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
        unsetenv("PELK_CA_FILE");
        unsetenv("PELK_UNATTENDED");
    }

    static void Set(const char* name, const std::string& value) {
        platform::WriteRegistryText(platform::Hive::LocalMachine, kLinkKey, name, value);
    }

    // IntializeVersionChecker and CheckVersion of a build, bound by name as the main program
    // binds them.
    static int Check(const char* library) {
        // The tests expect 1 when the start-up can simply go on, 200 when an update was accepted
        // and 201 when more than one main program is running. The -1 for a failed binding matches
        // none of these.
        const uint32_t id = platform::LoadLibrary(library);
        auto* initialise = platform::BindProc<int32_t()>(id, "IntializeVersionChecker");
        auto* check = platform::BindProc<int32_t()>(id, "CheckVersion");
        if (initialise == nullptr || check == nullptr) {
            ADD_FAILURE() << library << " cannot be bound";
            return -1;
        }
        EXPECT_EQ(initialise(), 1);
        return check();
    }

    fs::path web() const { return root / "sim" / "web"; }

    fs::path root;
    fs::path install;
    pelk::testing::TestCertificates certs;
    std::unique_ptr<pelk::sim::Simulator> sim;
    // A member, so its records belong to one test, and the counts and indexes in a test cover that
    // test's boxes alone.
    pelk::testing::RecordingMessageBoxHook boxes;
};

TEST_F(UpdateChain, AFreshDemoRootFindsNoUpdateAtEveryStart) {
    EXPECT_EQ(Check("ReleaseCheck.dll"), 1);
    EXPECT_EQ(Check("ReleaseCheck2.dll"), 1);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_FALSE(fs::exists(install / "DeltaModuleEntries.txt"));
    EXPECT_EQ(ReadFileBytes(install / "Pelk" / "Data" / "NSE.dat"), "master");
    // The list's company tag chose the demo's edition.
    const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    auto* edition = platform::BindProc<int32_t()>(store, "GetCompany");
    ASSERT_NE(edition, nullptr);
    EXPECT_EQ(edition(), 4);
}

TEST_F(UpdateChain, AnUpdateAnsweredYesIsInstalledAndTheProgramStartsAgain) {
    ASSERT_TRUE(pelk::gen::WriteUpdateSet(web()));
    const fs::path cfg = install / "Pelk" / "CFG";
    // Read before the check, because the update replaces this file; the old content is compared
    // with the backup copy at the end.
    const std::string oldCodes = ReadFileBytes(cfg / "TuxErrorCode.csv");
    const fs::path main = install / "Pelk" / "Main" / "Pelk";
    const fs::path restarted = root / "restarted.txt";
    WriteFileBytes(main, "#!/bin/sh\necho started > \"" + restarted.string() + "\"\n");
    // The launcher can start the script only with the execute bits set.
    fs::permissions(main, fs::perms(0755));

    boxes.answer(platform::IDYES);
    // The module list and the removed data file are checked straight after the call. The replaced
    // files are the work of separate processes and are checked only after the marker has appeared.
    ASSERT_EQ(Check("ReleaseCheck.dll"), 200);
    EXPECT_EQ(ReadFileBytes(install / "DeltaModuleEntries.txt"), pelk::gen::UpdateSetLines());
    EXPECT_FALSE(fs::exists(install / "Pelk" / "Data" / "NSE.dat"));

    // Waits at most 1200 times 50 ms, which is 60 seconds, and ends as soon as the marker exists.
    for (int i = 0; i < 1200 && !fs::exists(restarted); ++i) {  // a loaded machine is slow
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(fs::exists(restarted)) << "the launcher did not start the main program again";
    EXPECT_EQ(ReadFileBytes(cfg / "TuxErrorCode.csv"),
              ReadFileBytes(web() / "kvobin" / "TuxErrorCode.csv"));
    EXPECT_EQ(ReadFileBytes(cfg / "backup" / "TuxErrorCode.csv"), oldCodes);
    EXPECT_TRUE(fs::exists(cfg / "Resource.txt"));
    // The launcher and Updater run as processes of their own, so what they wrote to the registry
    // shows here only after a reload.
    platform::ReloadRegistry();
    EXPECT_EQ(platform::ReadRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                         "LastUpdate"),
              "2099-01-01");
    EXPECT_TRUE(platform::IsServerRegistered("C:\\Corvane\\Pelk\\Main\\QuoteGridControl.dll"));
}

TEST_F(UpdateChain, NoOrASecondMainProgramLeavesTheInstallationAlone) {
    ASSERT_TRUE(pelk::gen::WriteUpdateSet(web()));
    boxes.answer(platform::IDNO);
    EXPECT_EQ(Check("ReleaseCheck.dll"), 1);

    const RunningPelk first(root / "bin");
    // Uses the same folder as the first, so both processes run the very same program file.
    const RunningPelk second(root / "bin");
    boxes.answer(platform::IDYES);
    EXPECT_EQ(Check("ReleaseCheck2.dll"), 201);
    // The three boxes are the question answered No, the question answered Yes and the notice about
    // the second program. The recorder counts from 0, so the last two are boxes 1 and 2.
    ASSERT_EQ(boxes.count(), 3u);
    EXPECT_EQ(boxes.boxes()[1].text, "An update  is  available. Proceed with the update?");
    EXPECT_EQ(boxes.boxes()[2].text,
              "Morethan One Pelk is Running please close all the process and get the update !!! ");
    EXPECT_FALSE(fs::exists(install / "DeltaModuleEntries.txt"));
    EXPECT_EQ(ReadFileBytes(install / "Pelk" / "Data" / "NSE.dat"), "master");
}

TEST_F(UpdateChain, AChangedUpdaterAloneIsFetchedAndNothingIsAsked) {
    // The literal is split after \x7f because E is a hexadecimal digit and would otherwise be read
    // as part of the escape. The length 4 covers 0x7f, E, L and F.
    const std::string updater = std::string(
                                    "\x7f"
                                    "ELF",
                                    4) +
                                "new updater";
    WriteFileBytes(web() / "kvobin" / "libUpdater.so", updater);
    // The list replaces the simulator's own and names one module: the file to fetch, its place
    // below the installation and its stamp.
    WriteFileBytes(web() / "kvobin" / "ModuleEntries2.txt",
                   "<ULVAN>\r\n<libUpdater.so:libUpdater.so;Pelk\\Support\\libUpdater.so=" +
                       std::string(pelk::gen::kUpdateStamp) + ">\r\n");
    // The result is the same 1 as without an update, so only the replaced file shows that
    // something was fetched.
    EXPECT_EQ(Check("ReleaseCheck2.dll"), 1);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(ReadFileBytes(install / "Pelk" / "Support" / "libUpdater.so"), updater);
}

}  // namespace
