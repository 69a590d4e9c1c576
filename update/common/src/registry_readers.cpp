#include "pelk/update/registry_readers.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "pelk/platform/net.h"
#include "pelk/platform/registry.h"
#include "pelk/update/update_log.h"

namespace pelk::update {

namespace {

// The value as a text with its leading decimal number, or nothing when a typed reader must
// fail: missing, empty, or beginning with a negative number.
struct NumberedText {
    std::string text;
    long long number = 0;
};

std::optional<NumberedText> ReadNumberedText(std::string_view key, std::string_view value,
                                             uint32_t& size) {
    std::string data;
    if (GetKeyData(key, value, data, size) == 0 || size <= 1) {
        return std::nullopt;
    }
    NumberedText result;
    result.text = data.substr(0, data.find('\0'));
    result.number = std::strtoll(result.text.c_str(), nullptr, 10);
    if (result.number < 0) {
        return std::nullopt;
    }
    return result;
}

std::string Bytes(const std::vector<uint8_t>& data) {
    return std::string(data.begin(), data.end());
}

}  // namespace

unsigned GetKeyData(std::string_view key, std::string_view value, std::string& data,
                    uint32_t& size) {
    const auto read = platform::ReadRegistry(platform::Hive::LocalMachine, key, value);
    if (!read) {
        return 0;
    }
    data = Bytes(read->data);
    size = static_cast<uint32_t>(data.size());
    return 1;
}

unsigned GetUIntKeyData(std::string_view key, std::string_view value, unsigned& target,
                        uint32_t& size) {
    const auto read = ReadNumberedText(key, value, size);
    if (!read) {
        return 1;
    }
    target = static_cast<unsigned>(read->number);
    return 0;
}

bool GetUShortKeyData(std::string_view key, std::string_view value, unsigned short& target,
                      uint32_t& size) {
    const auto read = ReadNumberedText(key, value, size);
    if (!read) {
        return true;
    }
    target = static_cast<unsigned short>(read->number & 0xFFFF);
    return false;
}

unsigned GetUCharKeyData(std::string_view key, std::string_view value, std::string& target,
                         uint32_t& size) {
    const auto read = ReadNumberedText(key, value, size);
    if (!read) {
        return 1;
    }
    target = read->text;
    return 0;
}

unsigned GetKeyProxySettingsData(std::string_view key, std::string_view value, std::string& buffer,
                                 uint32_t& size) {
    const auto read = platform::ReadRegistry(platform::Hive::CurrentUser, key, value);
    if (!read) {
        return 0;
    }
    size = static_cast<uint32_t>(read->data.size());
    if (read->type == platform::RegType::Sz) {
        const std::string text = Bytes(read->data);
        buffer = text.substr(0, text.find('\0'));
    } else if (read->type == platform::RegType::Dword) {
        buffer = Bytes(read->data);
    }
    return 1;
}

std::string GetIpFromRegistry(std::string_view host, int& status) {
    const std::string address = platform::ResolveIPv4(host);
    if (platform::IsDottedQuad(address)) {
        status = 0;
        return address;
    }
    WriteUpdateLog("Not able to find the IP for the URL " + std::string(host));
    status = 200;
    return std::string(host);
}

}  // namespace pelk::update
