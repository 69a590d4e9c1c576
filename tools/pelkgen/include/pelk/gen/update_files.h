#pragma once
// The web server's update folder "kvobin/" of the update chain.
//
// The demo set: VersionModule.txt names the module list (no line end) and ModuleEntries2.txt
// lists, under the company tag of edition 4, the settings files a demo installation holds before
// its first start-up check, with stamps no later than theirs, so a demo start finds no update.
// The update set, for tests: a newer list of a plain file, an archive and the two update
// scripts, with the files themselves.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "pelk/gen/cfg_files.h"
#include "pelk/gen/options.h"

namespace pelk::gen {

inline constexpr std::string_view kUpdateFolder = "kvobin";
inline constexpr std::string_view kModuleListName = "ModuleEntries2.txt";
inline constexpr std::string_view kDemoCompanyTag = "<ULVAN>";
// The stamp of every demo line: older than any file the demo writes.
inline constexpr std::string_view kDemoStamp = "01/01/2024  00:00";
// The stamp of the update set's lines: newer than any installed file.
inline constexpr std::string_view kUpdateStamp = "01/01/2099  00:00";

// The demo set as rows of files, for WriteMissingFiles.
std::span<const CfgFile> DemoUpdateFiles();

// The "kvobin" family: the demo set into <dataFolder>/kvobin, replacing what is there.
bool WriteKvobin(const Options& options);

// The update set into <webFolder>/kvobin: "TuxErrorCode.csv" with one more line, the archive
// "Resource.zip" holding "Resource.txt", "pelkupdate.reg" and "Make.BAT", and the list naming
// them. False when a file cannot be written.
bool WriteUpdateSet(const std::filesystem::path& webFolder);

// The lines of the update set's list, without the tag, in the order the list gives them.
std::string UpdateSetLines();

}  // namespace pelk::gen
