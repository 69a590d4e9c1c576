#pragma once
// Which processes run and which modules each has loaded, read from /proc: processes of the same
// user on the same installation root (PELK_ROOT) only; a process's modules are its executable, then
// its file-backed mappings in address order, each file once.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pelk::releasecheck {

inline constexpr uint32_t kAllProcesses = 0xFFFFFFFFu;

struct ProcessModuleRec {
    uint32_t processId = 0;
    std::string path;
    uint32_t moduleHandle = 0;  // the low 32 bits of the module's first mapped address
};

// The running processes, walked in a fixed order: 17 buckets by (id >> 4) % 17, a new id at the
// head of its bucket.
class CProcessSnapshot {
public:
    explicit CProcessSnapshot(bool refresh);
    // False when the process table could not be read (the snapshot is then empty).
    bool Refresh();
    std::vector<uint32_t> Processes() const;
    bool HasOwnEntry() const { return own_; }

private:
    std::array<std::vector<uint32_t>, 17> buckets_;  // each chain from its head
    bool own_ = false;
};

class CProcessModules {
public:
    // kAllProcesses lists every process.
    CProcessModules(uint32_t processId, bool refresh);
    // True when the list was read (a single process that cannot be read adds nothing); false
    // when all processes were asked for and none could be listed.
    bool Refresh();
    const std::vector<ProcessModuleRec>& Records() const { return records_; }

private:
    void ListProcess(uint32_t processId);

    uint32_t filter_;
    std::vector<ProcessModuleRec> records_;
};

// Where the module lists come from: the processes of this user on this installation, from
// /proc, unless a stand-in list is given (a test's running programs). The source is called with
// the process asked for (kAllProcesses for all); an empty source restores /proc.
using ModuleListSource = std::function<std::vector<ProcessModuleRec>(uint32_t processId)>;
void SetModuleListSource(ModuleListSource source);

// The number of modules whose file name is the name (the installed file a Windows program name
// stands for, case ignored), or of all modules when the name is empty; the process id of the first
// such module (0 when none). "No module information" is printed when nothing could be listed.
int ListModules(int32_t processId, const char* moduleName);
int List_PIDModules(int32_t processId, const char* moduleName);

}  // namespace pelk::releasecheck
