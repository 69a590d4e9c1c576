#pragma once
// Handle, thread and window lists beside the process lists. Nothing in the system calls them;
// they are kept small: a process's handles are its open descriptors (/proc/<pid>/fd), its
// threads its tasks, and it has no top-level windows another process could list.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::releasecheck {

struct HandleRec {
    uint32_t processId = 0;  // the owner
    uint8_t type = 0;        // the row of HandleTypeNames
    uint8_t flags = 0;
    uint16_t handle = 0;  // the descriptor number
    uint32_t object = 0;
    uint32_t access = 0;
};

struct ThreadHandleRec {
    uint32_t processId = 0;
    uint32_t threadId = 0;
    uint32_t handle = 0;
};

struct WindowRec {
    uint32_t processId = 0;
    std::string caption;
    uint32_t window = 0;
};

// The type names by row: 0 and 1 empty, 2 "Directory" ... 26 "File".
const std::array<std::string_view, 27>& HandleTypeNames();

// The supported branch: every entry may be examined.
bool IsSupported(const HandleRec& rec);

bool GetHandleTypeName(uint32_t handle, std::string& text, uint32_t owner);
bool GetHandleType(uint32_t handle, uint16_t& type, uint32_t owner);
bool GetHandleNameByType(uint32_t handle, uint16_t type, std::string& text, uint32_t owner);
bool GetHandleName(uint32_t handle, std::string& text, uint32_t owner);
bool GetProcessIdOfHandle(uint32_t handle, uint32_t& processId, uint32_t owner);
bool GetThreadIdOfHandle(uint32_t handle, uint32_t& threadId, uint32_t owner);
bool GetFileNameOfHandle(uint32_t handle, std::string& text, uint32_t owner);

class CHandleSnapshot {
public:
    // owner kAllProcesses (-1) lists every process of the user.
    CHandleSnapshot(uint32_t owner, bool refresh, std::string_view typeFilter = {});
    bool SetFilter(std::string_view typeFilter, bool refresh);
    const std::string& Filter() const { return filter_; }
    bool Refresh();
    const std::vector<HandleRec>& Records() const { return records_; }

private:
    uint32_t owner_;
    std::string filter_;
    std::vector<HandleRec> records_;
};

class CThreadHandles {
public:
    CThreadHandles(uint32_t owner, bool refresh);
    bool Refresh();
    const std::vector<ThreadHandleRec>& Records() const { return records_; }

private:
    uint32_t owner_;
    std::vector<ThreadHandleRec> records_;
};

class CProcessWindows {
public:
    CProcessWindows(uint32_t owner, bool refresh);
    bool Refresh();
    const std::vector<WindowRec>& Records() const { return records_; }

private:
    uint32_t owner_;
    std::vector<WindowRec> records_;
};

// A native path below the root as its drive path ("C:\..."), and back.
bool DevicePathToDrivePath(std::string_view devicePath, std::string& drivePath);
bool DrivePathToDevicePath(std::string_view drivePath, std::string& devicePath);

// Each 16-bit character to its low byte, up to the terminating zero.
void WideToNarrow(const char16_t* wide, std::string& text);
// The counted form: the characters the length covers.
void CountedWideToNarrow(std::u16string_view wide, std::string& text);
bool NumberToText(std::string& text, uint32_t number);

}  // namespace pelk::releasecheck
