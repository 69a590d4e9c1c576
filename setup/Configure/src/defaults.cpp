/*
 * Writes the installation's default registry values from a fixed table, filling in the one value
 * that comes from a settings file. SettingsFile finds that file relative to the running program,
 * SimulatorPassword reads the password from it, and SaveDefaultValues takes the path and does the
 * writing. A missing file or password does not stop the writing: it is logged and an empty value
 * is stored.
 */
#include "pelk/configure/defaults.h"

#include <unistd.h>

#include <array>
#include <fstream>

#include "pelk/platform/log.h"
#include "pelk/platform/registry.h"

namespace pelk::configure {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSettingsName = "pelk-configure.ini";

struct DefaultValue {
    std::string_view key;
    std::string_view name;
    std::string_view value;  // empty for the password, which comes from the settings
};

// Written from top to bottom. The size is part of the type, so change it along with the rows: too
// many rows do not compile, while too few leave entries with an empty key and name. Folder values
// end in a backslash because readers such as CaptionFile append the file name directly.
constexpr std::array<DefaultValue, 18> kDefaults = {{
    {"SOFTWARE\\Pelk\\LinkCore", "IPAddress", "127.0.0.1"},
    {"SOFTWARE\\Pelk\\LinkCore", "ConvPort", "0000"},
    {"SOFTWARE\\Pelk\\LinkCore", "URL", "/"},
    {"SOFTWARE\\Pelk\\LinkCore", "SSLEnableFlag", "N"},
    {"SOFTWARE\\Pelk\\Kvo", "Make", "No"},
    {"SOFTWARE\\Pelk\\Kvo", "FilePath", "C:\\Corvane\\"},
    {"SOFTWARE\\Pelk\\Kvo", "File_CFG", "C:\\Corvane\\Pelk\\CFG\\"},
    {"SOFTWARE\\Pelk\\Kvo", "File_Stats", "C:\\Corvane\\Pelk\\Stats\\"},
    {"SOFTWARE\\Pelk\\Kvo", "File_Support", "C:\\Corvane\\Pelk\\Support\\"},
    {"SOFTWARE\\Pelk\\MASTERDOWNLOAD", "SERVERNAME", "127.0.0.1"},
    {"SOFTWARE\\Pelk\\MASTERDOWNLOAD", "LOCALFILEPATH", "C:\\Corvane\\Pelk\\Data\\"},
    {"SOFTWARE\\Pelk\\LOG", "File_Log", "C:\\Corvane\\Pelk\\Logs\\"},
    {"SOFTWARE\\Pelk\\LOG", "Log_Trace", "3"},
    {"SOFTWARE\\Pelk\\SIMULATOR", "UserName", "rixpelk"},
    {"SOFTWARE\\Pelk\\SIMULATOR", "Password", ""},
    {"SOFTWARE\\Pelk\\SIMULATOR", "DataSourceName", "TARQ_DB"},
    {"SOFTWARE\\Pelk\\SIMULATOR", "MultiCastIP", "127.0.0.1"},
    {"SOFTWARE\\Pelk\\SIMULATOR", "MultiCastPort", "8120"},
}};

fs::path ProgramFolder() {
    std::error_code ec;
    // The link names the running executable itself, so the result does not depend on the working
    // directory.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// Carriage returns are stripped too, so a settings file with Windows line ends reads the same.
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

fs::path SettingsFile() {
    const fs::path folder = ProgramFolder();
    for (const fs::path& candidate :
         {folder / kSettingsName, folder.parent_path() / "bin" / kSettingsName}) {
        std::error_code ec;
        // The program's own folder wins over the bin folder beside it: from /opt/x/sbin the second
        // candidate lies in /opt/x/bin. With an unknown program folder the candidates would be
        // relative to the working directory, so neither is accepted.
        if (!folder.empty() && fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

std::string SimulatorPassword(const fs::path& settingsFile) {
    // A file that cannot be opened yields no lines, and so an empty password.
    std::ifstream in(settingsFile);
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        if (!line.empty() && line.front() == '[') {
            // Each section line decides anew, and the name must match exactly, including case.
            inSection = line == "[SIMULATOR]";
            continue;
        }
        const auto eq = line.find('=');
        // The line is cut at its first equals sign, so the value may hold further ones. The first
        // matching key decides, even when its value is empty.
        if (inSection && eq != std::string::npos && Trimmed(line.substr(0, eq)) == "Password") {
            return Trimmed(line.substr(eq + 1));
        }
    }
    return {};
}

bool SaveDefaultValues(const fs::path& settingsFile, std::string* failed) {
    const std::string password =
        settingsFile.empty() ? std::string() : SimulatorPassword(settingsFile);
    if (password.empty()) {
        platform::LogLine(platform::LogLevel::Warn,
                          "Configure: no simulator password in the settings file");
    }
    for (const DefaultValue& v : kDefaults) {
        // Both name and key are compared, so a value called Password under another key would keep
        // its text from the table.
        const std::string value =
            v.name == "Password" && v.key.ends_with("SIMULATOR") ? password : std::string(v.value);
        if (!platform::WriteRegistryText(platform::Hive::LocalMachine, v.key, v.name, value,
                                         platform::RegType::Sz)) {
            if (failed != nullptr) {
                *failed = std::string(v.key) + "\\" + std::string(v.name);
            }
            return false;
        }
    }
    return true;
}

}  // namespace pelk::configure
