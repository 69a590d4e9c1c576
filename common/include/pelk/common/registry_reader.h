#pragma once
// The installation's settings that go into the application header and a few timing values,
// read from the string values of SOFTWARE\Pelk\Kvo under HKEY_LOCAL_MACHINE. Every read opens the
// key anew. A getter returns the value just read, or the last value this reader read when the
// key or value is missing, or an empty text when it has read none.

#include <cstddef>
#include <string>
#include <string_view>

namespace pelk::common {

class TRegistryReader {
public:
    static constexpr size_t kValueBuffer = 512;

    TRegistryReader() = default;
    virtual ~TRegistryReader() = default;

    // Reads a string value of subKey into buffer (size bytes, terminated). 1 when read; 0 when
    // the key cannot be opened, the value is missing or not a string, or it does not fit the
    // buffer (which then stays as it was).
    int ReadValue(std::string_view subKey, std::string_view valueName, char* buffer, size_t size);

    std::string GetApiVersion();
    std::string GetMaxBuffSize();
    std::string GetNotifyInterval();
    std::string GetMTMTimeInterval();
    std::string GetSenderSubID();
    std::string GetSenderLocationID();

private:
    std::string Get(std::string_view valueName);

    char value_[kValueBuffer]{};
    size_t valueSize_ = 0;
};

}  // namespace pelk::common
