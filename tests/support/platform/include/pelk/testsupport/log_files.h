#pragma once
// What the logs of a test's root hold, for tests that a secret never reaches them.

#include <filesystem>
#include <string>
#include <string_view>

namespace pelk::testing {

// The text of every log file below root: the journal's *.log files and NoticeRouter.txt.
std::string ReadLogFiles(const std::filesystem::path& root);

// The bytes as a hex dump line of the log shows them: "50 41 4E".
std::string HexDumpBytes(std::string_view bytes);

}  // namespace pelk::testing
