#include "handle_lists.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "pelk/platform/paths.h"
#include "process_modules.h"

namespace pelk::releasecheck {

namespace fs = std::filesystem;

namespace {

constexpr std::array<std::string_view, 27> kTypeNames = {"",
                                                         "",
                                                         "Directory",
                                                         "SymbolicLink",
                                                         "Token",
                                                         "Process",
                                                         "Thread",
                                                         "Unknown7",
                                                         "Event",
                                                         "EventPair",
                                                         "Mutant",
                                                         "Unknown11",
                                                         "Semaphore",
                                                         "Timer",
                                                         "Profile",
                                                         "WindowStation",
                                                         "Desktop",
                                                         "Section",
                                                         "Key",
                                                         "Port",
                                                         "WaitablePort",
                                                         "Unknown21",
                                                         "Unknown22",
                                                         "Unknown23",
                                                         "Unknown24",
                                                         "IoCompletion",
                                                         "File"};

std::string FdFolder(uint32_t owner) {
    return "/proc/" + std::to_string(owner) + "/fd";
}

bool Target(uint32_t handle, uint32_t owner, std::string& target) {
    std::error_code ec;
    target = fs::read_symlink(FdFolder(owner) + "/" + std::to_string(handle), ec).string();
    return !ec;
}

bool SameUser(uint32_t processId) {
    struct stat st {};
    const std::string folder = "/proc/" + std::to_string(processId);
    return ::stat(folder.c_str(), &st) == 0 && st.st_uid == ::getuid();
}

std::vector<uint32_t> Owners(uint32_t owner) {
    if (owner != kAllProcesses) {
        return {owner};
    }
    return CProcessSnapshot(true).Processes();
}

}  // namespace

const std::array<std::string_view, 27>& HandleTypeNames() {
    return kTypeNames;
}

bool IsSupported(const HandleRec&) {
    return true;
}

bool GetHandleTypeName(uint32_t handle, std::string& text, uint32_t owner) {
    std::string target;
    if (!Target(handle, owner, target)) {
        return false;
    }
    if (target.starts_with("socket:")) {
        text = "Port";
    } else if (target == "anon_inode:[eventfd]") {
        text = "Event";
    } else if (target == "anon_inode:[timerfd]") {
        text = "Timer";
    } else if (target == "anon_inode:[eventpoll]") {
        text = "IoCompletion";
    } else if (target == "anon_inode:[pidfd]") {
        text = "Process";
    } else if (target.starts_with("/") && fs::is_directory(target)) {
        text = "Directory";
    } else {
        text = "File";  // files, pipes and devices
    }
    return true;
}

bool GetHandleType(uint32_t handle, uint16_t& type, uint32_t owner) {
    type = 0;
    std::string name;
    if (!GetHandleTypeName(handle, name, owner)) {
        return false;
    }
    for (uint16_t row = 1; row < kTypeNames.size(); ++row) {
        if (kTypeNames[row] == name) {
            type = row;
            return true;
        }
    }
    return false;
}

bool GetProcessIdOfHandle(uint32_t handle, uint32_t& processId, uint32_t owner) {
    processId = 0;
    std::ifstream info("/proc/" + std::to_string(owner) + "/fdinfo/" + std::to_string(handle));
    std::string line;
    while (std::getline(info, line)) {
        if (line.starts_with("Pid:")) {
            processId = static_cast<uint32_t>(std::strtoul(line.c_str() + 4, nullptr, 10));
            return true;
        }
    }
    return false;
}

bool GetThreadIdOfHandle(uint32_t, uint32_t& threadId, uint32_t) {
    threadId = 0;
    return false;  // descriptors never name a thread here
}

bool GetFileNameOfHandle(uint32_t handle, std::string& text, uint32_t owner) {
    return Target(handle, owner, text);
}

bool GetHandleNameByType(uint32_t handle, uint16_t type, std::string& text, uint32_t owner) {
    char buffer[32];
    if (type == 5 || type == 6) {
        uint32_t id = 0;
        type == 5 ? GetProcessIdOfHandle(handle, id, owner)
                  : GetThreadIdOfHandle(handle, id, owner);
        std::snprintf(buffer, sizeof buffer, type == 5 ? "PID: 0x%X" : "TID: 0x%X", id);
        text = buffer;
        return true;
    }
    return Target(handle, owner, text);
}

bool GetHandleName(uint32_t handle, std::string& text, uint32_t owner) {
    uint16_t type = 0;
    return GetHandleType(handle, type, owner) && GetHandleNameByType(handle, type, text, owner);
}

CHandleSnapshot::CHandleSnapshot(uint32_t owner, bool refresh, std::string_view typeFilter)
    : owner_(owner) {
    SetFilter(typeFilter, refresh);
}

bool CHandleSnapshot::SetFilter(std::string_view typeFilter, bool refresh) {
    filter_ = std::string(typeFilter);
    return refresh ? Refresh() : true;
}

bool CHandleSnapshot::Refresh() {
    records_.clear();
    for (const uint32_t owner : Owners(owner_)) {
        if (!SameUser(owner)) {
            continue;
        }
        std::error_code ec;
        for (fs::directory_iterator it(FdFolder(owner), ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            HandleRec rec;
            rec.processId = owner;
            rec.handle =
                static_cast<uint16_t>(std::strtoul(it->path().filename().c_str(), nullptr, 10));
            std::string name;
            if (!filter_.empty() &&
                (!GetHandleTypeName(rec.handle, name, owner) || name != filter_)) {
                continue;
            }
            uint16_t type = 0;
            GetHandleType(rec.handle, type, owner);
            rec.type = static_cast<uint8_t>(type);
            records_.push_back(rec);
        }
    }
    return true;
}

CThreadHandles::CThreadHandles(uint32_t owner, bool refresh) : owner_(owner) {
    if (refresh) {
        Refresh();
    }
}

bool CThreadHandles::Refresh() {
    records_.clear();
    for (const uint32_t owner : Owners(owner_)) {
        if (!SameUser(owner)) {
            continue;
        }
        std::error_code ec;
        for (fs::directory_iterator it("/proc/" + std::to_string(owner) + "/task", ec);
             !ec && it != fs::directory_iterator(); it.increment(ec)) {
            const auto id =
                static_cast<uint32_t>(std::strtoul(it->path().filename().c_str(), nullptr, 10));
            records_.push_back({owner, id, id});
        }
    }
    return true;
}

CProcessWindows::CProcessWindows(uint32_t owner, bool refresh) : owner_(owner) {
    if (refresh) {
        Refresh();
    }
}

bool CProcessWindows::Refresh() {
    records_.clear();  // no process shows another process its windows
    return true;
}

bool DevicePathToDrivePath(std::string_view devicePath, std::string& drivePath) {
    const std::string root = platform::Root().string();
    if (!devicePath.starts_with(root) ||
        (devicePath.size() > root.size() && devicePath[root.size()] != '/')) {
        return false;
    }
    drivePath = "C:";
    std::string rest(devicePath.substr(root.size()));
    for (char& c : rest) {
        if (c == '/') {
            c = '\\';
        }
    }
    drivePath += rest.empty() ? "\\" : rest;
    return true;
}

bool DrivePathToDevicePath(std::string_view drivePath, std::string& devicePath) {
    const fs::path mapped = platform::MapPath(drivePath);
    if (mapped.empty()) {
        return false;
    }
    devicePath = mapped.string();
    return true;
}

void WideToNarrow(const char16_t* wide, std::string& text) {
    text.clear();
    for (; wide != nullptr && *wide != u'\0'; ++wide) {
        text.push_back(static_cast<char>(*wide & 0xFF));
    }
}

void CountedWideToNarrow(std::u16string_view wide, std::string& text) {
    text.clear();
    for (const char16_t c : wide) {
        text.push_back(static_cast<char>(c & 0xFF));
    }
}

bool NumberToText(std::string& text, uint32_t number) {
    text = std::to_string(static_cast<int32_t>(number));
    return true;
}

}  // namespace pelk::releasecheck
