#pragma once
// The registry store: one REGEDIT4 text file at $PELK_ROOT/registry.reg (override PELK_REGISTRY),
// cached in memory, rewritten atomically on every write. Key and value names compare without
// regard to case and keep the case and order of their first writer.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/platform/export.h"

namespace platform {

enum class Hive { LocalMachine, CurrentUser, ClassesRoot };

enum class RegType : uint32_t {
    None = 0,
    Sz = 1,
    ExpandSz = 2,
    Binary = 3,
    Dword = 4,
    DwordBigEndian = 5,
    MultiSz = 7,
};

// Result codes as the Windows query API gives them.
constexpr long kRegOk = 0;
constexpr long kRegNotFound = 2;
constexpr long kRegMoreData = 234;
constexpr long kRegError = 1;

struct RegValue {
    RegType type = RegType::None;
    std::vector<uint8_t> data;  // texts include their terminating zero
};

// Windows-style query: with a null buffer, *size receives the size needed; text sizes count
// the terminating zero. kRegMoreData when the buffer is too small (size receives the need).
PELK_API long QueryRegistryValue(Hive hive, std::string_view key, std::string_view name,
                                 RegType* type, void* buffer, uint32_t* size);

PELK_API std::optional<RegValue> ReadRegistry(Hive hive, std::string_view key,
                                              std::string_view name);
// A text value (REG_SZ or REG_EXPAND_SZ, unexpanded) without its terminator.
PELK_API std::optional<std::string> ReadRegistryText(Hive hive, std::string_view key,
                                                     std::string_view name);
PELK_API std::optional<uint32_t> ReadRegistryDword(Hive hive, std::string_view key,
                                                   std::string_view name);

// Writes create missing keys. A text containing a "%...%" reference is stored as ExpandSz
// unless a type is given.
PELK_API bool WriteRegistryText(Hive hive, std::string_view key, std::string_view name,
                                std::string_view value, std::optional<RegType> type = {});
PELK_API bool WriteRegistryDword(Hive hive, std::string_view key, std::string_view name,
                                 uint32_t value);
PELK_API bool WriteRegistry(Hive hive, std::string_view key, std::string_view name,
                            const RegValue& value);
PELK_API bool DeleteRegistryValue(Hive hive, std::string_view key, std::string_view name);
// Deletes the key with its subkeys.
PELK_API bool DeleteRegistryKey(Hive hive, std::string_view key);
PELK_API bool RegistryKeyExists(Hive hive, std::string_view key);
PELK_API std::vector<std::string> EnumRegistryValueNames(Hive hive, std::string_view key);
PELK_API std::vector<std::string> EnumRegistrySubKeys(Hive hive, std::string_view key);

// Merges a .reg file (what "regedit /s" did on Windows), synchronously. False when it cannot be
// read or parsed (nothing is merged then).
PELK_API bool ImportRegFile(const std::filesystem::path& file);
// The same for a text in that form (the seed tool); source names it in the log lines.
PELK_API bool ImportRegText(std::string_view text, std::string_view source);

// Records that a library's classes are registered (what regsvr32 did on Windows).
PELK_API bool RegisterServer(std::string_view library);
PELK_API bool IsServerRegistered(std::string_view library);

// The file the store lives in.
PELK_API std::filesystem::path RegistryFilePath();

// Forgets the cache; the next access reads the file again (tests that swap PELK_ROOT).
PELK_API void ReloadRegistry();

// Points the store at another file (the seed tool filling a root that is not the process's own);
// an empty path hands the choice back to PELK_REGISTRY and PELK_ROOT.
PELK_API void SetRegistryFileOverride(const std::filesystem::path& file);

// Expands %NAME% from the process environment; unknown names stay as written.
PELK_API std::string ExpandEnvironmentStrings(std::string_view text);

// The administrator switch: PELK_ADMIN=1 or running as root, unless tests override it.
PELK_API bool IsAdministrator();
PELK_API void SetAdministratorForTests(std::optional<bool> value);

}  // namespace platform
