#pragma once
// The only road from a Windows path of the settings and programs to the file system. PELK_ROOT
// stands for the drive "C:\"; backslashes become slashes; components resolve without regard to
// case; the known folders (Corvane, Pelk, CFG, Data, Logs, Stats, Support, Main, Temp, backup) are
// created in their canonical case.

#include <filesystem>
#include <string>
#include <string_view>

#include "pelk/platform/export.h"

namespace platform {

// PELK_ROOT, else $XDG_DATA_HOME/pelk, else ~/.local/share/pelk. Read from the environment on
// every call, so a test may point it at its own folder.
PELK_API std::filesystem::path Root();

// Maps a Windows-style path ("C:\Corvane\Pelk\CFG\x.csv", "c:\corvane\pelk\data", a relative
// name, taken below the root, or a native absolute path). Empty result (and one WARN line) when
// refused: another drive letter, a network path, or ".." leaving the root.
PELK_API std::filesystem::path MapPath(std::string_view specPath);

// The folder a save dialog starts in: "c:\pelk" (any case, with or without the closing
// separator) is the user's home folder; any other folder is mapped as MapPath does.
PELK_API std::filesystem::path SaveDialogFolder(std::string_view specFolder);

// Maps and creates a folder with its parents, each for its owner alone (0700). A folder of the
// installation (below the root) that already exists open to others is closed to them.
PELK_API bool CreateDirs(std::string_view specFolder);

// An existing folder of the installation, and each installation folder above it, that is open
// to others is closed to them; nothing is created. For the folders a program opens at start.
PELK_API void CloseFolderToOthers(std::string_view specFolder);

// Non-empty, no "/" or "\", not "." or "..", no ":", no control character, at most 255 bytes.
PELK_API bool IsPlainFileName(std::string_view name);

// Replaces every character outside [A-Za-z0-9_@.-], and a leading ".", by "_".
PELK_API std::string SafeFileNamePart(std::string_view text);

// The file name part of an index or chart name: letters, digits, blank, "-" and "_" stay, every
// other character becomes "_". Writers and readers of the index files both name them by it.
PELK_API std::string IndexFileNamePart(std::string_view text);

// folder / name when the name is plain, else empty (one WARN line).
PELK_API std::filesystem::path JoinPlainName(const std::filesystem::path& folder,
                                             std::string_view name);

// A folder that a delete may act on: configured, absolute after mapping, an existing folder, not
// "/", not $HOME, not the root itself, and (links resolved) inside the root, so that a native
// path taken as given never qualifies.
PELK_API bool IsDeletableFolder(const std::filesystem::path& folder);

}  // namespace platform
