#pragma once
// Single-value registry readers and the host-name lookup of the update chain.
//
// Mind the opposite senses of the results: GetKeyData and GetKeyProxySettingsData give 1 for
// success, the typed readers 0 (or false). Every size argument is an output: the value's size in
// bytes, terminator included.

#include <cstdint>
#include <string>
#include <string_view>

namespace pelk::update {

// Raw read of a value under HKEY_LOCAL_MACHINE into data (text values keep their terminator).
// 1 when read; 0 when the key or the value is missing.
unsigned GetKeyData(std::string_view key, std::string_view value, std::string& data,
                    uint32_t& size);

// Typed readers: fail on a missing value, an empty text or a text that begins with a negative
// number; the target is left as it was then.
// 0 when the leading decimal number of the text was stored, 1 otherwise.
unsigned GetUIntKeyData(std::string_view key, std::string_view value, unsigned& target,
                        uint32_t& size);
// false when the low 16 bits of the leading decimal number were stored, true otherwise.
bool GetUShortKeyData(std::string_view key, std::string_view value, unsigned short& target,
                      uint32_t& size);
// 0 when the whole text (not its number) was copied into the target, 1 otherwise.
unsigned GetUCharKeyData(std::string_view key, std::string_view value, std::string& target,
                         uint32_t& size);

// A value under HKEY_CURRENT_USER: a text is read into the buffer without its terminator, a
// 32-bit value as its 4 bytes; a value of another type is not read. 1 unless the key does not
// open or the value is missing (then 0 and the buffer is untouched).
unsigned GetKeyProxySettingsData(std::string_view key, std::string_view value, std::string& buffer,
                                 uint32_t& size);

// The dotted IPv4 address of the host with status 0, or the host text itself with status 200
// (and one WARN line) when it does not resolve.
std::string GetIpFromRegistry(std::string_view host, int& status);

// Registry keys and values the update chain and the master-file download read.
inline constexpr std::string_view kLinkCoreKey = "SOFTWARE\\Pelk\\LinkCore";
inline constexpr std::string_view kMasterDownloadKey = "SOFTWARE\\Pelk\\MASTERDOWNLOAD";
inline constexpr std::string_view kInternetSettingsKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

}  // namespace pelk::update
