#include "pelk/configure/defaults.h"

#include <array>
#include <string_view>

#include "pelk/platform/registry.h"

namespace pelk::configure {
namespace {

struct DefaultValue {
    std::string_view key;
    std::string_view name;
    std::string_view value;
};

// The simulator key's password has no reader anywhere, so it is not written: a password is kept
// only where a program needs it.
constexpr std::array<DefaultValue, 17> kDefaults = {{
    {"SOFTWARE\\Pelk\\LinkCore", "IPAddress", "127.0.0.1"},
    {"SOFTWARE\\Pelk\\LinkCore", "ConvPort", "0000"},
    {"SOFTWARE\\Pelk\\LinkCore", "URL", "/"},
    {"SOFTWARE\\Pelk\\LinkCore", "SSLEnableFlag", "N"},
    {"SOFTWARE\\Pelk\\Kvo", "Make", "No"},
    {"SOFTWARE\\Pelk\\Kvo", "FilePath", "C:\\Corvane\\"},
    {"SOFTWARE\\Pelk\\Kvo", "File_CFG", "C:\\Corvane\\Pelk\\CFG\\"},
    {"SOFTWARE\\Pelk\\Kvo", "File_Stats", "C:\\Corvane\\Pelk\\Stats\\"},
    {"SOFTWARE\\Pelk\\Kvo", "File_Support", "C:\\Corvane\\Pelk\\Support\\"},
    {"SOFTWARE\\Pelk\\MASTERDOWNLOAD", "SERVERNAME", "127.0.0.1"},
    {"SOFTWARE\\Pelk\\MASTERDOWNLOAD", "LOCALFILEPATH", "C:\\Corvane\\Pelk\\Data\\"},
    {"SOFTWARE\\Pelk\\LOG", "File_Log", "C:\\Corvane\\Pelk\\Logs\\"},
    {"SOFTWARE\\Pelk\\LOG", "Log_Trace", "3"},
    {"SOFTWARE\\Pelk\\SIMULATOR", "UserName", "rixpelk"},
    {"SOFTWARE\\Pelk\\SIMULATOR", "DataSourceName", "TARQ_DB"},
    {"SOFTWARE\\Pelk\\SIMULATOR", "MultiCastIP", "127.0.0.1"},
    {"SOFTWARE\\Pelk\\SIMULATOR", "MultiCastPort", "8120"},
}};

}  // namespace

bool SaveDefaultValues(std::string* failed) {
    for (const DefaultValue& v : kDefaults) {
        if (!platform::WriteRegistryText(platform::Hive::LocalMachine, v.key, v.name,
                                         std::string(v.value), platform::RegType::Sz)) {
            if (failed != nullptr) {
                *failed = std::string(v.key) + "\\" + std::string(v.name);
            }
            return false;
        }
    }
    // A password an earlier setup left there goes too.
    platform::DeleteRegistryValue(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\SIMULATOR",
                                  "Password");
    return true;
}

}  // namespace pelk::configure
