#pragma once
// Fetching one update module into an installation: the file (or the archive, unpacked) is
// fetched into a staging folder below the installation root, checked, and only then moved into
// place, so that a failed, damaged or refused module leaves the installed files as they were.
//
// Trust: a module that can run (CanRun) is installed only when it came over verified TLS;
// over plain HTTP it is refused. Nothing fetched is ever executed here.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pelk::update {

// A .reg or .bat file, a file with an executable bit, or an ELF file.
bool CanRun(const std::filesystem::path& file);

struct ModuleFetch {
    std::string agent;
    std::string server;
    uint16_t port = 0;
    std::string serverPath;  // "kvobin/" + the server's name; an archive when it ends in "zip"
    std::string proxy;
    bool secure = false;                 // HTTPS with the certificate checked
    std::filesystem::path root;          // the installation root: every write stays inside it
    std::filesystem::path localFile;     // where a plain file goes
    std::filesystem::path unpackFolder;  // where an archive's entries go, their paths kept
};

struct FetchOutcome {
    // The HTTP status of the fetch (GetWebFile's), 200 when installed; 0 for a failed transfer
    // or a refused module.
    uint32_t status = 0;
    bool installed = false;
    bool refusedUntrusted = false;             // it could run and did not come over verified TLS
    std::string reason;                        // why it was not installed, for the log
    std::vector<std::filesystem::path> files;  // what was put in place
};

// Fetches, checks and installs one module. beforeInstall runs once the module is complete and
// accepted, right before the first file moves (the backup of the installed module).
FetchOutcome FetchModule(const ModuleFetch& fetch,
                         const std::function<void()>& beforeInstall = nullptr);

}  // namespace pelk::update
