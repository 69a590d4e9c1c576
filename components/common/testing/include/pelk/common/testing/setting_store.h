#pragma once
// Calls into the process's SettingStore by name, for tests that prepare the settings a
// component reads: Store().Call<int32_t(const char*)>("SetUniqueUserID", "DEALER01").

#include <cstdint>
#include <stdexcept>
#include <string>

#include "pelk/platform/library.h"

namespace pelk::common::testing {

class SettingStoreCalls {
public:
    SettingStoreCalls() : module_(platform::LoadLibrary("SettingStore.dll")) {}

    bool bound() const { return module_ != 0; }

    template <typename Fn, typename... Args>
    auto Call(const char* name, Args&&... args) const {
        Fn* entry = platform::BindProc<Fn>(module_, name);
        if (entry == nullptr) {
            throw std::runtime_error(std::string("SettingStore has no ") + name);
        }
        return entry(std::forward<Args>(args)...);
    }

    // A copy getter's text, released afterwards.
    std::string Copy(const char* name) const {
        char* text = Call<char*()>(name);
        std::string copy = text == nullptr ? std::string() : std::string(text);
        Call<void(char*)>("FreeSettingText", text);
        return copy;
    }

private:
    uint32_t module_;
};

}  // namespace pelk::common::testing
