/*
 * Reads text settings from the local machine's registry hive, with the named getters all going
 * through Get and the fixed key. Get uses the member buffer value_ as its workspace, so threads
 * must not share one reader without a lock.
 */
#include "pelk/common/registry_reader.h"

#include <cstring>

#include "pelk/platform/registry.h"

namespace pelk::common {
namespace {

constexpr std::string_view kKvoKey = "SOFTWARE\\Pelk\\Kvo";

}  // namespace

int TRegistryReader::ReadValue(std::string_view subKey, std::string_view valueName, char* buffer,
                               size_t size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const auto text = platform::ReadRegistryText(platform::Hive::LocalMachine, subKey, valueName);
    // The terminator needs a byte too: 255 characters fit a buffer of 256, while 256 do not. On a
    // refusal the buffer is left untouched.
    if (!text || text->size() + 1 > size) {
        return 0;
    }
    std::memcpy(buffer, text->c_str(), text->size() + 1);
    // valueSize_ describes value_ alone, terminator included, so reads into a caller's buffer
    // leave it unchanged.
    if (buffer == value_) {
        valueSize_ = text->size() + 1;
    }
    return 1;
}

std::string TRegistryReader::Get(std::string_view valueName) {
    ReadValue(kKvoKey, valueName, value_, sizeof value_);
    return std::string(value_, strnlen(value_, sizeof value_));
}

std::string TRegistryReader::GetApiVersion() {
    return Get("Api_Version");
}
std::string TRegistryReader::GetMaxBuffSize() {
    return Get("MaxBuffSize");
}
std::string TRegistryReader::GetNotifyInterval() {
    return Get("NotifyInterval");
}
std::string TRegistryReader::GetMTMTimeInterval() {
    return Get("MTM_Time_Interval");
}
std::string TRegistryReader::GetSenderSubID() {
    return Get("Sender_SubID");
}
std::string TRegistryReader::GetSenderLocationID() {
    return Get("Sender_Location_ID");
}

}  // namespace pelk::common
