#pragma once
// File helpers that stand in for the Windows file calls.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "pelk/platform/export.h"

namespace platform {

// open + flock(LOCK_EX|LOCK_NB): held when another holder has it locked. The project's own
// writers hold LOCK_EX while writing.
PELK_API bool FileHeldElsewhere(const std::filesystem::path& file);
PELK_API void ForceFileHeldForTests(std::optional<bool> answer);

// No write permission for the owner.
PELK_API bool IsReadOnlyFile(const std::filesystem::path& file);
// A name beginning with ".".
PELK_API bool IsHiddenName(std::string_view name);

// Windows wildcard match without case: "*" and "?"; "name.*" also matches "name".
PELK_API bool WildcardMatch(std::string_view pattern, std::string_view name);
// Regular files in the folder (and its subfolders when recursive) whose name matches; names
// beginning with "." are skipped. Sorted by path.
PELK_API std::vector<std::filesystem::path> FindFiles(const std::filesystem::path& folder,
                                                      std::string_view pattern, bool recursive);

// Birth time where the file system has one, else the modification time.
PELK_API std::optional<std::chrono::system_clock::time_point> FileCreationTime(
    const std::filesystem::path& file);

// What the installation writes holds client data (investors, orders, statistics), so it is for
// its owner alone: the library sets the process's file creation mask to 077 when it is loaded,
// which every file and folder a program of the installation creates obeys, however it is made.
// Writers that set a mode themselves take these.
inline constexpr std::filesystem::perms kOwnerFileMode =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
inline constexpr std::filesystem::perms kOwnerProgramMode = std::filesystem::perms::owner_all;
inline constexpr std::filesystem::perms kOwnerFolderMode = std::filesystem::perms::owner_all;

// Writes a temporary file beside the target, fsyncs it and renames it over the target.
PELK_API bool WriteFileAtomic(const std::filesystem::path& file, std::string_view data,
                              std::filesystem::perms mode = kOwnerFileMode);

}  // namespace platform
