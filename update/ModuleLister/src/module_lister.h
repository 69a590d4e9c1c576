#pragma once
// The module list of an installation: one line per file below the root, written once.

#include <string>
#include <string_view>

namespace pelk::modulelister {

inline constexpr std::string_view kRoot = "C:\\Corvane\\";
inline constexpr std::string_view kOutput = "C:\\Corvane\\ModuleEntries.txt";

// The list text of every file below the root; archive naming puts ".zip" for ".exe" and ".dll".
std::string ListText(bool archiveNaming);

// Writes the list when the output file does not exist yet; false when nothing was written.
bool WriteModuleList(bool archiveNaming);

}  // namespace pelk::modulelister
