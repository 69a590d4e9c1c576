/*
 * Carries out the steps that follow a download: importing the registry file, recording the
 * libraries a batch file registers, and finding the program to start. The batch file is treated as
 * plain text, parsed line by line, and each library found is handed to RegisterServer. Both script
 * steps build their path from the installation root and map it to a local path first, where an
 * empty result counts as failure.
 */
#include "launch_steps.h"

#include <strings.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "pelk/platform/log.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"
#include "pelk/update/confined_path.h"

namespace pelk::launcher {

namespace fs = std::filesystem;

namespace {

// The error_code overload makes a missing or unreadable path give false instead of an exception.
bool IsProgram(const fs::path& file) {
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<std::string> RegistrationsIn(std::string_view batchText) {
    std::vector<std::string> libraries;
    std::istringstream lines{std::string(batchText)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string command;
        // Extraction skips whitespace, including the carriage return of a CRLF line. A blank line
        // leaves the command empty and is passed over.
        words >> command;
        if (strcasecmp(command.c_str(), "REGSVR32") != 0 &&
            strcasecmp(command.c_str(), "REGSVR32.EXE") != 0) {
            continue;
        }
        std::string word;
        // Takes the first word that is not a switch and stops, so "REGSVR32 /s a.dll" yields a.dll
        // and "REGSVR32 /u /s" yields nothing.
        while (words >> word) {
            if (word.starts_with("/") || word.starts_with("-")) {
                continue;  // the switches (/s, /u ...)
            }
            if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
                word = word.substr(1, word.size() - 2);
            }
            libraries.push_back(word);
            break;
        }
    }
    return libraries;
}

bool ImportRegistryFile(const std::string& localPath) {
    const fs::path file = platform::MapPath(update::JoinInstallPath(localPath, kRegistryFile));
    return !file.empty() && platform::ImportRegFile(file);
}

bool RecordRegistrations(const std::string& localPath) {
    const fs::path file = platform::MapPath(update::JoinInstallPath(localPath, kBatchFile));
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in) {
        platform::LogLine(platform::LogLevel::Err,
                          "the batch file " + localPath + std::string(kBatchFile) + " is missing");
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    for (const std::string& library : RegistrationsIn(text)) {
        platform::RegisterServer(library);
    }
    // True means the file could be opened, even if no line in it named a library.
    return true;
}

fs::path MainProgram() {
    const std::string name = platform::InstalledFileName(kMainProgram);
    // Keeps the fixed path up to and including its last backslash, C:\Corvane\Pelk\Main\, and
    // appends the installed file name.
    const fs::path installed =
        platform::MapPath(std::string(kMainProgram.substr(0, kMainProgram.rfind('\\') + 1)) + name);
    if (IsProgram(installed)) {
        return installed;
    }
    std::error_code ec;
    // If the link cannot be read, the path is empty and the result is the bare name, relative to
    // the working directory.
    return fs::read_symlink("/proc/self/exe", ec).parent_path() / name;
}

}  // namespace pelk::launcher
