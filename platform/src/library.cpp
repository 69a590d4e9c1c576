/*
 * Gives native shared libraries numeric ids behind calls named like the Windows ones. LoadLibrary
 * turns a name into a file, opens it and enters it in one table for the process; the other calls
 * find the entry by id, by name or by an address inside the library. Entries are added at the end
 * and never taken out, which keeps ids valid and lets an id be turned into an index. The table's
 * mutex is held only around work on the table, never during dlopen, dlsym or a log line.
 */
#include "pelk/platform/library.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "internal.h"
#include "pelk/platform/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Ids stay below the first window handle (0x00100000).
constexpr uint32_t kLastModuleId = 0x000FFFF0;

// file is the canonical path where one could be made, and tells whether a library is loaded
// already. map is the loader's own record of the library, null when dlinfo failed; symbols and
// addresses are matched against it.
struct Module {
    uint32_t id = 0;
    fs::path file;
    void* handle = nullptr;
    const link_map* map = nullptr;
    uint32_t loads = 0;
};

// mutex guards both containers. A pointer into modules holds only while it is locked, since adding
// an entry may move them all.
struct ModuleTable {
    std::mutex mutex;
    std::vector<Module> modules;
    std::set<std::pair<uint32_t, std::string>> reportedMisses;
};

ModuleTable& Table() {
    static ModuleTable table;
    return table;
}

// Ids are handed out in order and never reused, so an id is an index into the table.
Module* FindById(ModuleTable& table, uint32_t id) {
    // The first test keeps the unsigned subtraction from wrapping round; values between two steps
    // are refused. The third library entered has the id kFirstModuleId + 2 * kModuleIdStep and so
    // the index 2.
    if (id < kFirstModuleId || (id - kFirstModuleId) % kModuleIdStep != 0) {
        return nullptr;
    }
    const size_t index = (id - kFirstModuleId) / kModuleIdStep;
    return index < table.modules.size() ? &table.modules[index] : nullptr;
}

// In order of precedence: the folders of PELK_LIBDIR, the folder of the file that holds this
// function, and the lib folder next to the program's own. A program /opt/x/bin/tool gives
// /opt/x/lib.
std::vector<fs::path> SearchFolders() {
    std::vector<fs::path> folders;
    if (const char* libdir = std::getenv("PELK_LIBDIR")) {
        std::string_view rest = libdir;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            if (!folder.empty()) {
                folders.emplace_back(folder);
            }
            // Without a colon, substr took all that was left and the loop must end: npos + 1 would
            // wrap to 0 and read the same text for ever.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&SearchFolders), &info) != 0 &&
        info.dli_fname != nullptr && info.dli_fname[0] != '\0') {
        folders.push_back(fs::path(info.dli_fname).parent_path());
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        folders.push_back(exe.parent_path().parent_path() / "lib");
    }
    return folders;
}

// lib<X>.so in the folder: the exact name, else the first of the names that match without case.
std::optional<fs::path> FindInFolder(const fs::path& folder, const std::string& fileName) {
    std::error_code ec;
    const fs::path exact = folder / fileName;
    if (fs::is_regular_file(exact, ec)) {
        return exact;
    }
    for (const std::string& match : internal::EntriesMatchingNoCase(folder, fileName)) {
        if (fs::is_regular_file(folder / match, ec)) {
            return folder / match;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> FindLibraryFile(const std::string& baseName) {
    const std::string fileName = "lib" + baseName + ".so";
    for (const fs::path& folder : SearchFolders()) {
        if (auto found = FindInFolder(folder, fileName)) {
            std::error_code ec;
            // Links and different spellings of one file come down to one path, so LoadLibrary
            // finds the entry it already has.
            const fs::path canonical = fs::canonical(*found, ec);
            return ec ? *found : canonical;
        }
    }
    return std::nullopt;
}

const link_map* LinkMapOf(void* handle) {
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0) {
        return nullptr;
    }
    return map;
}

const link_map* LinkMapOfAddress(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0) {
        return nullptr;
    }
    return map;
}

}  // namespace

uint32_t LoadLibrary(std::string_view name) {
    const std::string baseName = internal::LibraryBaseName(name);
    if (baseName.empty()) {
        LogLine(LogLevel::Err, "LoadLibrary: no library name in \"" + std::string(name) + "\"");
        return 0;
    }
    const std::optional<fs::path> file = FindLibraryFile(baseName);
    if (!file) {
        LogLine(LogLevel::Err, "LoadLibrary: lib" + baseName +
                                   ".so not found in PELK_LIBDIR, the platform's folder or "
                                   "../lib of the program");
        return 0;
    }
    ModuleTable& table = Table();
    {
        const std::lock_guard lock(table.mutex);
        for (Module& m : table.modules) {
            if (m.file == *file) {
                ++m.loads;
                return m.id;
            }
        }
    }
    // Not under the lock: the library's constructors may load libraries themselves.
    void* handle = dlopen(file->c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        LogLine(LogLevel::Err, "LoadLibrary: cannot load " + file->string() + ": " +
                                   (error != nullptr ? error : "unknown error"));
        return 0;
    }
    {
        const std::lock_guard lock(table.mutex);
        // Looked up again, because another thread or the library's own constructors may have
        // entered it while the lock was off. The handle is compared too: dlopen gives the same one
        // for a file already open under another path.
        for (Module& m : table.modules) {
            if (m.file == *file || m.handle == handle) {
                ++m.loads;
                return m.id;
            }
        }
        const uint32_t id =
            kFirstModuleId + kModuleIdStep * static_cast<uint32_t>(table.modules.size());
        if (id <= kLastModuleId) {
            table.modules.push_back({id, *file, handle, LinkMapOf(handle), 1});
            return id;
        }
    }
    LogLine(LogLevel::Err, "LoadLibrary: no module id left for " + file->string());
    return 0;
}

namespace {

// The export of the library of the id; the first miss of each library and name is written at
// the level given.
void* Lookup(uint32_t moduleId, const char* name, LogLevel missLevel) {
    if (name == nullptr) {
        return nullptr;
    }
    ModuleTable& table = Table();
    void* handle = nullptr;
    const link_map* map = nullptr;
    std::string file;
    {
        const std::lock_guard lock(table.mutex);
        if (const Module* m = FindById(table, moduleId)) {
            // Copied out, since the entry may move once the lock is released.
            handle = m->handle;
            map = m->map;
            file = m->file.string();
        }
    }
    void* symbol = nullptr;
    if (handle != nullptr) {
        symbol = dlsym(handle, name);
        // dlsym also searches the library's dependencies; only the library's own exports count.
        if (symbol != nullptr && map != nullptr && LinkMapOfAddress(symbol) != map) {
            symbol = nullptr;
        }
    }
    // Id 0 is what a failed LoadLibrary returned, and that failure was logged there already.
    if (symbol == nullptr && moduleId != 0) {
        bool first = false;
        {
            const std::lock_guard lock(table.mutex);
            // emplace tells whether the pair is new. Both callers share the set, so a miss that
            // FindProcAddress wrote as Info is not written again as an error by GetProcAddress.
            first = table.reportedMisses.emplace(moduleId, name).second;
        }
        if (first) {
            LogLine(missLevel,
                    "GetProcAddress: " + std::string(name) + " not found in " +
                        (file.empty() ? "unknown module " + std::to_string(moduleId) : file));
        }
    }
    return symbol;
}

}  // namespace

void* GetProcAddress(uint32_t moduleId, const char* name) {
    return Lookup(moduleId, name, LogLevel::Err);
}

void* FindProcAddress(uint32_t moduleId, const char* name) {
    return Lookup(moduleId, name, LogLevel::Info);
}

// Only the count goes down, and not below zero: the library stays open, and its id and symbols
// stay usable.
bool FreeLibrary(uint32_t moduleId) {
    ModuleTable& table = Table();
    const std::lock_guard lock(table.mutex);
    Module* m = FindById(table, moduleId);
    if (m == nullptr) {
        return false;
    }
    if (m->loads > 0) {
        --m->loads;
    }
    return true;
}

// Finds only libraries already in the table and loads none; the first one entered wins.
uint32_t GetModuleHandle(std::string_view name) {
    const std::string fileName = "lib" + internal::LibraryBaseName(name) + ".so";
    ModuleTable& table = Table();
    const std::lock_guard lock(table.mutex);
    for (const Module& m : table.modules) {
        if (internal::EqualsNoCase(m.file.filename().string(), fileName)) {
            return m.id;
        }
    }
    return 0;
}

uint32_t ModuleIdOf(const void* address) {
    const link_map* map = LinkMapOfAddress(address);
    // Without this a null map would match an entry whose own map is null.
    if (map == nullptr) {
        return 0;
    }
    ModuleTable& table = Table();
    const std::lock_guard lock(table.mutex);
    for (const Module& m : table.modules) {
        if (m.map == map) {
            return m.id;
        }
    }
    return 0;
}

std::string ModuleFileName(uint32_t moduleId) {
    ModuleTable& table = Table();
    const std::lock_guard lock(table.mutex);
    const Module* m = FindById(table, moduleId);
    return m == nullptr ? std::string() : m->file.string();
}

bool IsModuleId(uint32_t value) {
    ModuleTable& table = Table();
    const std::lock_guard lock(table.mutex);
    return FindById(table, value) != nullptr;
}

}  // namespace platform
