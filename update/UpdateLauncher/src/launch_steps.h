#pragma once
// What the update launcher does after Updater ran: the registry file imported into the store,
// the batch file's registrations recorded (nothing of it is executed), the main program started.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::launcher {

inline constexpr std::string_view kRegistryFile = "Pelk\\Support\\pelkupdate.reg";
inline constexpr std::string_view kBatchFile = "Pelk\\Support\\Make.BAT";
inline constexpr std::string_view kMainProgram = "C:\\Corvane\\Pelk\\Main\\Pelk.exe";

// The libraries a batch file's REGSVR32 lines name, in order; its other lines are ignored.
std::vector<std::string> RegistrationsIn(std::string_view batchText);

// Imports LocalPath + the registry file; false when it is missing or cannot be read.
bool ImportRegistryFile(const std::string& localPath);
// Records each registration of LocalPath + the batch file; false when the file is missing.
bool RecordRegistrations(const std::string& localPath);

// The main program to start again: the installed one at the fixed path when it is there, else
// the one beside this program.
std::filesystem::path MainProgram();

}  // namespace pelk::launcher
