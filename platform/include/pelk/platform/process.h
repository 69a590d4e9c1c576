#pragma once
// Processes and the system: ids, the single-instance check, the end of the process, programs
// started without a shell, and the web pages the main program opens.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/platform/export.h"

namespace platform {

PELK_API uint32_t CurrentProcessId();
// getpid() & 0xFFFF.
PELK_API uint16_t ProcessId16();
// gettid(), as the "TID=%04X" of log lines.
PELK_API uint32_t CurrentThreadNumber();

// Whether a process runs on this installation root: its PELK_ROOT, or where the root is without
// one, read from its environment. A copy on another root is not a copy of this installation: an
// update here neither replaces its files nor waits for it. A protected process, whose
// environment only root may read, runs here when it holds this installation's mark.
PELK_API bool OnThisInstallation(uint32_t processId);
// The mark of a copy of the main program on this installation: a shared lock on
// $PELK_ROOT/run/installation.lock, held until the process ends, which the kernel's lock table
// shows to every user. False (with a log line) when the lock cannot be taken.
PELK_API bool MarkInstallationInUse();
// Whether the process holds this installation's mark.
PELK_API bool HoldsInstallationMark(uint32_t processId);

// The real user of a process, from its status; read also for a protected (undumpable) process,
// whose /proc entries belong to root. Empty when the process is gone.
PELK_API std::optional<uint32_t> ProcessUser(uint32_t processId);
// A process's command name (at most 15 characters), readable also for a protected process whose
// executable link is hidden.
PELK_API std::string ProcessCommand(uint32_t processId);

// Processes of the same user on this installation root whose executable's base name matches
// (".exe" dropped, case ignored; "Pelk.exe" matches Pelk, "UpdateLauncher.exe" matches
// pelk-update-launcher). The own process counts.
PELK_API int CountProcesses(std::string_view exeName);

// The installed file that a Windows program or library name stands for: "Updater.dll" is
// libUpdater.so, "UpdateLauncher.exe" pelk-update-launcher, "Pelk.exe" Pelk; a folder part is
// dropped and any other name is kept as it is.
PELK_API std::string InstalledFileName(std::string_view specName);

// Takes the program-wide lock file ($XDG_RUNTIME_DIR/pelk.lock, else $PELK_ROOT/run/Pelk.lock).
// False when another process holds it.
PELK_API bool AcquireSingleInstanceLock();

// Work to do before the process ends (flush the journal, the persister queues); run by
// ExitProcessNow in the order registered, with a bounded wait.
PELK_API void AddExitFlush(std::function<void()> flush);
// Stops timers, runs the exit flushes (2 s at most), then _exit(code).
[[noreturn]] PELK_API void ExitProcessNow(int code);

// Starts a program with an argument vector (posix_spawn, never a shell). False on failure.
PELK_API bool StartDetached(const std::string& program, const std::vector<std::string>& args);

// Opens http, https and mailto addresses through the installed hook (the main program installs
// the desktop's browser); anything else is refused with a log line. Without a hook, nothing
// opens and false is returned.
using OpenUrlHook = std::function<bool(std::string_view url)>;
PELK_API void SetOpenUrlHook(OpenUrlHook hook);
PELK_API bool OpenUrl(std::string_view url);

PELK_API std::string ComputerName();
// The supported-version branch of the Windows version checks.
constexpr bool IsValidWindowsVersion() {
    return true;
}

}  // namespace platform
