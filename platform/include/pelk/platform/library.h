#pragma once
// Loading libraries by name and binding their exports (the LoadLibrary/GetProcAddress road).

#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/platform/export.h"

namespace platform {

// Module ids are 32-bit, non-zero and positive: 0x00001000 + 0x10 * n, never reused, and never
// inside the window-handle range.
constexpr uint32_t kFirstModuleId = 0x00001000;
constexpr uint32_t kModuleIdStep = 0x10;

// "Dispatcher.dll", "Dispatcher", "dispatcher.DLL" and a full Windows path ending in one of them
// all find lib<Name>.so in PELK_LIBDIR, the folder of libplatform.so or $ORIGIN/../lib.
// Returns 0 (and writes one ERR line) when the library cannot be found or loaded.
PELK_API uint32_t LoadLibrary(std::string_view name);

// dlsym on the library of the id; null for an unknown id or a missing name (the first miss of
// each library and name writes one ERR line).
PELK_API void* GetProcAddress(uint32_t moduleId, const char* name);

// The same for an entry point the library may lack: its absence is expected, and the first
// miss writes one INFO line.
PELK_API void* FindProcAddress(uint32_t moduleId, const char* name);

// Counts down; libraries are never unloaded (their threads and timers may still run).
PELK_API bool FreeLibrary(uint32_t moduleId);

// The id of an already loaded library, else 0.
PELK_API uint32_t GetModuleHandle(std::string_view name);

// The id of the loaded library that contains the address, else 0. Loads nothing.
PELK_API uint32_t ModuleIdOf(const void* address);

// The resolved file of a loaded library; empty for an unknown id.
PELK_API std::string ModuleFileName(uint32_t moduleId);

// Whether the value is a module id (as opposed to a window handle or nothing).
PELK_API bool IsModuleId(uint32_t value);

// Typed binding: BindProc<int(int)>(id, "Name") gives a function pointer or null.
template <typename Fn>
Fn* BindProc(uint32_t moduleId, const char* name) {
    return reinterpret_cast<Fn*>(GetProcAddress(moduleId, name));
}

template <typename Fn>
Fn* BindOptionalProc(uint32_t moduleId, const char* name) {
    return reinterpret_cast<Fn*>(FindProcAddress(moduleId, name));
}

}  // namespace platform
