#include "pelk/update/module_fetch.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "pelk/platform/files.h"
#include "pelk/update/confined_path.h"
#include "pelk/update/web_file.h"

namespace pelk::update {

namespace fs = std::filesystem;

namespace {

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    const std::size_t n = std::strlen(suffix);
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, suffix) == 0;
}

// A private folder below the root, removed with whatever it still holds.
class Staging {
public:
    explicit Staging(const fs::path& root) {
        std::string pattern = (root / ".pelk-update-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
            std::error_code ec;
            fs::create_directory(Archive(), ec);
            fs::create_directory(Files(), ec);
        } else {
            error_ = std::strerror(errno);
        }
    }
    ~Staging() {
        if (!folder_.empty()) {
            std::error_code ec;
            fs::remove_all(folder_, ec);
        }
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    bool ok() const { return !folder_.empty(); }
    const std::string& error() const { return error_; }
    fs::path Archive() const { return folder_ / "archive"; }
    fs::path Files() const { return folder_ / "files"; }

private:
    fs::path folder_;
    std::string error_;
};

FetchOutcome Refuse(uint32_t status, std::string reason) {
    FetchOutcome outcome;
    outcome.status = status;
    outcome.reason = std::move(reason);
    return outcome;
}

bool IsElf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    return in.read(magic, 4) && std::memcmp(magic,
                                            "\x7f"
                                            "ELF",
                                            4) == 0;
}

// The mode a new file takes: the replaced file's owner bits, else a program's or a file's mode
// for the owner alone.
void SetMode(const fs::path& staged, const fs::path& target) {
    struct stat st {};
    mode_t mode =
        static_cast<mode_t>(IsElf(staged) ? platform::kOwnerProgramMode : platform::kOwnerFileMode);
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        mode = st.st_mode & 0700;
    }
    ::chmod(staged.c_str(), mode);
}

}  // namespace

bool CanRun(const fs::path& file) {
    const std::string name = file.filename().string();
    if (EndsWithNoCase(name, ".reg") || EndsWithNoCase(name, ".bat")) {
        return true;
    }
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 0111) != 0) {
        return true;
    }
    return IsElf(file);
}

FetchOutcome FetchModule(const ModuleFetch& fetch, const std::function<void()>& beforeInstall) {
    const bool isArchive = fetch.serverPath.ends_with("zip");
    const fs::path destination = isArchive ? fetch.unpackFolder : fetch.localFile.parent_path();
    if (fetch.localFile.filename().empty() || !IsWithinFolder(fetch.root, destination, true) ||
        !IsWithinFolder(fetch.root, fetch.localFile)) {
        return Refuse(0, "the local path " + fetch.localFile.string() +
                             " lies outside the installation " + fetch.root.string());
    }
    const Staging staging(fetch.root);
    if (!staging.ok()) {
        return Refuse(0, "no staging folder in " + fetch.root.string() + ": " + staging.error());
    }
    const fs::path staged =
        (isArchive ? staging.Archive() : staging.Files()) / fetch.localFile.filename();
    uint32_t status = 0;
    try {
        status =
            GetWebFile(fetch.agent, fetch.server, fetch.port, fetch.serverPath, staged.string(),
                       staging.Files().string(), fetch.proxy, fetch.secure ? 1 : 0, 1);
    } catch (const WebFileError& e) {
        return Refuse(0, e.what());
    }
    if (status != kWebFileOk) {
        return Refuse(status, "the server answered " + std::to_string(status));
    }

    // What the module brings, as paths relative to the staged files.
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(staging.Files(), ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_symlink() || (!it->is_regular_file() && !it->is_directory())) {
            return Refuse(0, "the module holds something that is not a file");
        }
        if (it->is_regular_file()) {
            files.push_back(it->path().lexically_relative(staging.Files()));
        }
    }
    if (ec || files.empty() || (!isArchive && fs::file_size(staged, ec) == 0)) {
        return Refuse(0, "the module " + fetch.serverPath + " came empty");
    }
    if (!fetch.secure) {
        for (const fs::path& file : files) {
            if (CanRun(staging.Files() / file)) {
                FetchOutcome outcome = Refuse(0, fetch.serverPath + " holds " + file.string() +
                                                     ", which can run, and did not come over "
                                                     "verified TLS");
                outcome.refusedUntrusted = true;
                return outcome;
            }
        }
    }
    for (const fs::path& file : files) {
        if (!IsWithinFolder(fetch.root, destination / file)) {
            return Refuse(0, "the entry " + file.string() + " lies outside the installation");
        }
    }

    if (beforeInstall) {
        beforeInstall();
    }
    FetchOutcome outcome;
    outcome.status = status;
    for (const fs::path& file : files) {
        const fs::path from = staging.Files() / file;
        const fs::path to = isArchive ? destination / file : fetch.localFile;
        fs::create_directories(to.parent_path(), ec);
        if (ec || !IsWithinFolder(fetch.root, to.parent_path(), true)) {
            outcome.status = 0;
            outcome.reason = "cannot create the folder of " + to.string();
            return outcome;
        }
        SetMode(from, to);
        fs::rename(from, to, ec);
        if (ec) {
            outcome.status = 0;
            outcome.reason = "cannot put " + to.string() + " in place: " + ec.message();
            return outcome;
        }
        outcome.files.push_back(to);
    }
    outcome.installed = true;
    return outcome;
}

}  // namespace pelk::update
