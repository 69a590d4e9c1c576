// The registry's text form over arbitrary bytes: an import refuses the text whole or merges it;
// what was merged reads back value by value, and the file the store then wrote imports again.
#include <cstdint>
#include <string>
#include <string_view>

#include "pelk/fuzz/sandbox.h"
#include "pelk/platform/registry.h"

namespace {

constexpr platform::Hive kHives[] = {platform::Hive::LocalMachine, platform::Hive::CurrentUser,
                                     platform::Hive::ClassesRoot};

// Reads every value under the key, its subkeys to a bounded depth.
void ReadAll(platform::Hive hive, const std::string& key, int depth) {
    for (const std::string& name : platform::EnumRegistryValueNames(hive, key)) {
        platform::ReadRegistry(hive, key, name);
        platform::ReadRegistryText(hive, key, name);
        platform::ReadRegistryDword(hive, key, name);
    }
    if (depth == 0) {
        return;
    }
    for (const std::string& sub : platform::EnumRegistrySubKeys(hive, key)) {
        ReadAll(hive, key.empty() ? sub : key + "\\" + sub, depth - 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const pelk::fuzz::Sandbox sandbox;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!platform::ImportRegText(text, "fuzz input")) {
        return 0;
    }
    for (const platform::Hive hive : kHives) {
        ReadAll(hive, "", 8);
    }
    if (!platform::ImportRegFile(platform::RegistryFilePath())) {
        __builtin_trap();
    }
    // The next input starts from an empty store.
    for (const platform::Hive hive : kHives) {
        for (const std::string& sub : platform::EnumRegistrySubKeys(hive, "")) {
            platform::DeleteRegistryKey(hive, sub);
        }
    }
    return 0;
}
