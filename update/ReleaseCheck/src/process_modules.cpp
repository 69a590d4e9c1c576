#include "process_modules.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <system_error>

#include "pelk/platform/process.h"

namespace pelk::releasecheck {

namespace fs = std::filesystem;

namespace {

bool SameUser(uint32_t processId) {
    const std::optional<uint32_t> user = platform::ProcessUser(processId);
    return user && *user == ::getuid();
}

std::string WithoutDeleted(std::string path) {
    constexpr std::string_view kDeleted = " (deleted)";
    if (path.ends_with(kDeleted)) {
        path.resize(path.size() - kDeleted.size());
    }
    return path;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CProcessSnapshot::CProcessSnapshot(bool refresh) {
    if (refresh) {
        Refresh();
    }
}

bool CProcessSnapshot::Refresh() {
    for (auto& bucket : buckets_) {
        bucket.clear();
    }
    own_ = false;
    const uint32_t self = static_cast<uint32_t>(::getpid());
    std::error_code ec;
    fs::directory_iterator it("/proc", ec);
    if (ec) {
        return false;
    }
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto id = static_cast<uint32_t>(std::strtoul(name.c_str(), nullptr, 10));
        auto& bucket = buckets_[(id >> 4) % 17];
        bucket.insert(bucket.begin(), id);
        own_ = own_ || id == self;
    }
    return true;
}

std::vector<uint32_t> CProcessSnapshot::Processes() const {
    std::vector<uint32_t> all;
    for (const auto& bucket : buckets_) {
        all.insert(all.end(), bucket.begin(), bucket.end());
    }
    return all;
}

CProcessModules::CProcessModules(uint32_t processId, bool refresh) : filter_(processId) {
    if (refresh) {
        Refresh();
    }
}

namespace {

std::mutex gSourceMutex;
ModuleListSource gSource;

}  // namespace

void SetModuleListSource(ModuleListSource source) {
    const std::lock_guard lock(gSourceMutex);
    gSource = std::move(source);
}

bool CProcessModules::Refresh() {
    records_.clear();
    {
        const std::lock_guard lock(gSourceMutex);
        if (gSource) {
            records_ = gSource(filter_);
            return filter_ != kAllProcesses || !records_.empty();
        }
    }
    if (filter_ != kAllProcesses) {
        ListProcess(filter_);
        return true;
    }
    const CProcessSnapshot snapshot(true);
    const std::vector<uint32_t> processes = snapshot.Processes();
    if (processes.empty()) {
        return false;
    }
    for (const uint32_t id : processes) {
        ListProcess(id);
    }
    return true;
}

void CProcessModules::ListProcess(uint32_t processId) {
    if (!SameUser(processId) || !platform::OnThisInstallation(processId)) {
        return;
    }
    const std::string folder = "/proc/" + std::to_string(processId);
    std::error_code ec;
    const std::string exe = WithoutDeleted(fs::read_symlink(folder + "/exe", ec).string());
    if (ec || exe.empty()) {
        // A protected copy of the main program hides its executable and modules: it is listed
        // by its command name alone, so that it still counts as running.
        const std::string command = platform::ProcessCommand(processId);
        if (!command.empty()) {
            records_.push_back({processId, command, 0});
        }
        return;
    }
    std::ifstream maps(folder + "/maps");
    if (!maps) {
        return;
    }
    struct Module {
        std::string path;
        uint32_t handle;
    };
    std::vector<Module> modules;
    std::set<std::string> seen;
    std::string line;
    while (std::getline(maps, line)) {
        // start-end perms offset dev inode path
        const std::size_t slashAt = line.find('/');
        if (slashAt == std::string::npos) {
            continue;
        }
        const std::string path = WithoutDeleted(line.substr(slashAt));
        if (seen.insert(path).second) {
            const auto start = std::strtoull(line.c_str(), nullptr, 16);
            modules.push_back({path, static_cast<uint32_t>(start)});
        }
    }
    uint32_t exeHandle = 0;
    for (const Module& m : modules) {
        if (m.path == exe) {
            exeHandle = m.handle;
        }
    }
    records_.push_back({processId, exe, exeHandle});
    for (const Module& m : modules) {
        if (m.path != exe) {
            records_.push_back({processId, m.path, m.handle});
        }
    }
}

namespace {

// The entries whose file name matches, in list order.
template <typename Visit>
bool Walk(int32_t processId, const char* moduleName, Visit visit) {
    const CProcessModules list(static_cast<uint32_t>(processId), true);
    if (list.Records().empty()) {
        std::fputs("No module information\n", stdout);
        return false;
    }
    const std::string wanted = moduleName != nullptr && *moduleName != '\0'
                                   ? platform::InstalledFileName(moduleName)
                                   : std::string();
    for (const ProcessModuleRec& rec : list.Records()) {
        if (wanted.empty() || strcasecmp(FileNameOf(rec.path).c_str(), wanted.c_str()) == 0) {
            if (!visit(rec)) {
                break;
            }
        }
    }
    return true;
}

}  // namespace

int ListModules(int32_t processId, const char* moduleName) {
    int count = 0;
    Walk(processId, moduleName, [&count](const ProcessModuleRec&) {
        ++count;
        return true;
    });
    return count;
}

int List_PIDModules(int32_t processId, const char* moduleName) {
    int found = 0;
    Walk(processId, moduleName, [&found](const ProcessModuleRec& rec) {
        found = static_cast<int>(rec.processId);
        return false;
    });
    return found;
}

}  // namespace pelk::releasecheck
