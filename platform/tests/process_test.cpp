/*
 * Checks the process side of the platform layer against the real system: it starts real programs,
 * takes real file locks and compares answers with getpid, getuid and /proc. Started programs run
 * on their own, so their effects are polled for through one helper with a time limit. Tests that
 * touch files work below a temporary root, and some point environment variables at it, so those
 * settings have to be in place before the platform call that reads them. Process exit is tested in
 * a child process, since the call under test ends whoever makes it.
 */
#include "pelk/platform/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/temp_root.h"

extern char** environ;

namespace {

using platform::LogLevel;
namespace fs = std::filesystem;

// Polls for what a started program does; it runs on its own, so there is nothing to wait on.
bool Eventually(const std::function<bool()>& condition) {
    // The steady clock keeps the five seconds honest even if the system time is set meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // One last look after the deadline, so a condition that came true during the final sleep still
    // counts.
    return condition();
}

TEST(ProcessTest, Ids) {
    EXPECT_EQ(platform::CurrentProcessId(), static_cast<uint32_t>(getpid()));
    // Only the low 16 bits are kept: process 70000 gives 70000 - 65536 = 4464.
    EXPECT_EQ(platform::ProcessId16(), static_cast<uint16_t>(getpid() & 0xFFFF));
    uint32_t other = 0;
    // The join comes before the comparison, so the write to other is finished and visible when it
    // is read.
    std::thread([&other] { other = platform::CurrentThreadNumber(); }).join();
    EXPECT_NE(other, platform::CurrentThreadNumber());
    EXPECT_EQ(platform::CurrentThreadNumber(), static_cast<uint32_t>(gettid()));
    EXPECT_FALSE(platform::ComputerName().empty());
}

TEST(ProcessTest, CountsProcessesByProgramName) {
    const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
    std::string upper = self;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // At least one, not exactly one: this process always counts, and other copies of the test may
    // be running beside it.
    EXPECT_GE(platform::CountProcesses(self), 1);
    // Case, an .exe ending and a Windows directory in front must not matter, so a spelling from a
    // Windows setting still finds the Linux process.
    EXPECT_GE(platform::CountProcesses(upper + ".EXE"), 1);
    EXPECT_GE(platform::CountProcesses("C:\\Corvane\\Pelk\\Main\\" + self + ".exe"), 1);
    EXPECT_EQ(platform::CountProcesses("NoSuchProgramHere.exe"), 0);
    EXPECT_EQ(platform::CountProcesses(""), 0);
}

// The owner and command name are what the count falls back on for a protected copy, whose
// executable link only root may read.
TEST(ProcessTest, OwnerAndCommandNameOfAProcess) {
    const auto self = static_cast<uint32_t>(getpid());
    EXPECT_EQ(platform::ProcessUser(self), std::optional<uint32_t>(getuid()));
    const std::string exe = fs::read_symlink("/proc/self/exe").filename().string();
    // Linux keeps at most 15 characters of a command name, so "platform_process_test" would be
    // reported as "platform_proces". A shorter name passes substr unchanged.
    EXPECT_EQ(platform::ProcessCommand(self), exe.substr(0, 15));
    EXPECT_EQ(platform::ProcessUser(0), std::nullopt);  // no such process
    EXPECT_EQ(platform::ProcessCommand(0), "");
}

TEST(ProcessTest, InstalledFileNames) {
    // A .dll loses its directory and gains "lib" and ".so", whatever the case of its ending. The
    // launcher has a name of its own, other .exe names just lose the ending and keep their case,
    // and a name with neither ending passes through, so mapping a name twice does no harm.
    for (const auto& [spec, installed] : std::vector<std::pair<std::string, std::string>>{
             {"Updater.dll", "libUpdater.so"},
             {"c:\\corvane\\pelk\\support\\Updater.DLL", "libUpdater.so"},
             {"UpdateLauncher.exe", "pelk-update-launcher"},
             {"Pelk.exe", "Pelk"},
             {"PELK.EXE", "PELK"},
             {"Resource.txt", "Resource.txt"},
             {"libUpdater.so", "libUpdater.so"}}) {
        EXPECT_EQ(platform::InstalledFileName(spec), installed) << spec;
    }
}

TEST(ProcessTest, StartedProgramsGetTheirArgumentsVerbatimAndAreCounted) {
    const pelk::testing::TempRoot root;
    // A name a shell would split and run.
    const fs::path odd = root.path() / "a b; touch injected";
    ASSERT_TRUE(platform::StartDetached("touch", {odd.string()}));
    // The file must appear under its whole name, blank and semicolon included, which shows that
    // the argument arrived in one piece.
    EXPECT_TRUE(Eventually([&] { return fs::exists(odd); }));
    EXPECT_FALSE(fs::exists(root.path() / "injected"));

    // The update launcher's Windows name stands for the installed binary.
    const fs::path launcher = root.path() / "pelk-update-launcher";
    // A copy of sleep under the installed name gives a live process whose executable is called
    // what the count looks for. It runs 0.3 seconds, long enough for a poll every 10 ms to meet
    // it.
    fs::copy_file("/bin/sleep", launcher);
    ASSERT_TRUE(platform::StartDetached(launcher.string(), {"0.3"}));
    EXPECT_TRUE(Eventually([] { return platform::CountProcesses("UpdateLauncher.exe") >= 1; }));

    const pelk::testing::LogCapture log;
    EXPECT_FALSE(platform::StartDetached("/no/such/program", {}));
    EXPECT_FALSE(platform::StartDetached("", {}));
    // The failed start is reported to the caller and leaves exactly one error line naming the
    // program.
    EXPECT_EQ(log.count(LogLevel::Err, "/no/such/program"), 1u);
}

TEST(ProcessTest, SingleInstanceLock) {
    const pelk::testing::TempRoot root;
    // The lock file is placed by this variable, so pointing it at the temporary root keeps the
    // test apart from a running program's lock.
    setenv("XDG_RUNTIME_DIR", root.path().c_str(), 1);
    const fs::path lockFile = root.path() / "pelk.lock";
    // A flock belongs to the open file, not to the process, so this second descriptor stands in
    // for another running copy.
    const int other = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_FALSE(platform::AcquireSingleInstanceLock());
    ::close(other);
    // Closing the other descriptor released its lock, so the first call succeeds now. The second
    // shows that asking again while already holding the lock is a success, not a conflict with
    // oneself.
    EXPECT_TRUE(platform::AcquireSingleInstanceLock());
    EXPECT_TRUE(platform::AcquireSingleInstanceLock());
    // Probes with a fresh descriptor: being refused proves that the lock is still held after the
    // calls returned.
    const int again = ::open(lockFile.c_str(), O_RDWR);
    ASSERT_GE(again, 0);
    EXPECT_NE(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);
}

TEST(ProcessTest, SingleInstanceLockFallsBackToTheRoot) {
    const pelk::testing::TempRoot root;
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_TRUE(platform::AcquireSingleInstanceLock());
    EXPECT_TRUE(fs::exists(root.path() / "run" / "Pelk.lock"));
}

// A copy of the main program hides its environment; the lock it holds on its installation's
// mark tells which installation it runs on, to every user's process.
TEST(ProcessTest, TheInstallationMarkTellsWhichInstallationACopyRunsOn) {
    const pelk::testing::TempRoot root;
    const fs::path other = root.path() / "other";
    fs::create_directories(other / "run");
    const fs::path ownMark = root.path() / "run" / "installation.lock";
    const auto holder = [](const fs::path& file) {
        // Kept in a named string because argv points into it until the spawn has returned.
        const std::string path = file.string();
        // Without a fork: the lock stays with the process that runs the sleep.
        char* argv[] = {const_cast<char*>("flock"),
                        const_cast<char*>("-s"),
                        const_cast<char*>("-F"),
                        const_cast<char*>(path.c_str()),
                        const_cast<char*>("sleep"),
                        const_cast<char*>("30"),
                        nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawnp(&pid, "flock", nullptr, nullptr, argv, environ), 0);
        // The caller owns the child and has to kill and reap it.
        return pid;
    };
    const auto self = static_cast<uint32_t>(getpid());
    EXPECT_FALSE(platform::HoldsInstallationMark(self));  // no mark yet
    ASSERT_TRUE(platform::MarkInstallationInUse());
    EXPECT_TRUE(fs::exists(ownMark));
    // Only the owner may read or write the mark, whatever else the process's file mode settings
    // would allow.
    EXPECT_EQ(fs::status(ownMark).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(platform::HoldsInstallationMark(self));

    // This process already holds its mark, so the child's shared lock can only be granted if the
    // two locks are compatible. Several copies can thus mark one installation.
    const pid_t here = holder(ownMark);
    const pid_t elsewhere = holder(other / "run" / "installation.lock");
    EXPECT_TRUE(Eventually([&] { return platform::HoldsInstallationMark(here); }));
    // The file's appearance only shows that flock has opened it. The pause after it lets the lock
    // be taken too, as the check for "elsewhere" would otherwise pass merely because nothing was
    // locked yet.
    EXPECT_TRUE(Eventually([&] { return fs::exists(other / "run" / "installation.lock"); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(platform::HoldsInstallationMark(elsewhere));
    // Far above the highest process number Linux hands out, so no such process exists.
    EXPECT_FALSE(platform::HoldsInstallationMark(0x7FFFFFF0u));
    // Without the kill the children would sleep on for 30 seconds, and without the wait they would
    // stay as zombies. Once reaped, the process is gone and no longer counts as a holder.
    for (const pid_t pid : {here, elsewhere}) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_FALSE(platform::HoldsInstallationMark(here));
}

TEST(ProcessExitDeathTest, FlushesRunInOrderThenTheProcessEnds) {
    // In this style the child runs the test binary afresh instead of going on from a bare fork,
    // which matters when threads are involved.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The throwing flush in the middle must not keep the third from running, hence "first second"
    // in the output. An exit status keeps only eight bits, so 259 arrives as 259 - 256 = 3.
    EXPECT_EXIT(
        {
            platform::AddExitFlush([] { std::fputs("first ", stderr); });
            platform::AddExitFlush([] { throw std::runtime_error("failed flush"); });
            platform::AddExitFlush([] { std::fputs("second\n", stderr); });
            platform::ExitProcessNow(259);
        },
        ::testing::ExitedWithCode(259 & 0xFF), "first second");
}

TEST(ProcessExitDeathTest, AHangingFlushDoesNotHoldTheEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The flush would sleep for an hour, so the test can only finish if the exit stops waiting for
    // it and still delivers its own code.
    EXPECT_EXIT(
        {
            platform::AddExitFlush([] { std::this_thread::sleep_for(std::chrono::hours(1)); });
            platform::ExitProcessNow(3);
        },
        ::testing::ExitedWithCode(3), "");
}

TEST(ProcessTest, OpensOnlyWebAndMailAddresses) {
    const pelk::testing::LogCapture log;
    EXPECT_FALSE(platform::OpenUrl("https://example.test/"));  // nothing installed to open it
    std::vector<std::string> opened;
    // The hook takes the place of the desktop's opener and records what reaches it.
    platform::SetOpenUrlHook([&opened](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    for (const char* url :
         {"http://example.test/a?b=c", "HTTPS://example.test/", "mailto:desk@example.test"}) {
        EXPECT_TRUE(platform::OpenUrl(url)) << url;
    }
    // Refused are other schemes, a bare path, a line break inside an otherwise good address, and
    // "httpx", which merely begins like an accepted scheme.
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/x",
                            "/usr/bin/xterm", "", "http://host/\nsecret", "httpx://host"}) {
        EXPECT_FALSE(platform::OpenUrl(url)) << url;
    }
    // Three accepted addresses and no more: the refused ones never got as far as the hook.
    EXPECT_EQ(opened.size(), 3u);
    // The hook refers to the local vector, so it has to be removed before the test returns.
    platform::SetOpenUrlHook({});
    // A refused address may hold private data, so its text must not turn up in the log.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find("passwd"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
    }
}

}  // namespace
