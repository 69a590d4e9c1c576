#pragma once
// Calls into the process's SettingStore by name, for tests that prepare the settings a
// component reads: Store().Call<int32_t(const char*)>("SetUniqueUserID", "DEALER01").

#include <cstdint>
#include <stdexcept>
#include <string>

#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"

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

// A simulator's ports on this machine.
struct LinkPorts {
    int32_t primary = 0;
    int32_t backup = 0;
    int32_t nonPersistent = 0;
    int32_t broadcast = 0;
};

// Points the link at a simulator on this machine: every host 127.0.0.1, the broadcast by its
// port alone, one reconnection attempt a second, connected; the start-up address in the
// registry as well.
inline void PointLinkAt(const SettingStoreCalls& store, const LinkPorts& p) {
    using Text = int32_t(const char*);
    using Int = int32_t(int32_t);
    store.Call<Text>("SetPrimaryIPAddress", "127.0.0.1");
    store.Call<Int>("SetPrimaryIPPort", p.primary);
    store.Call<Text>("SetBackUpIPAddress", "127.0.0.1");
    store.Call<Int>("SetBackUpIPPort", p.backup);
    store.Call<Text>("SetPriceQryIPAddress", "127.0.0.1");
    store.Call<Int>("SetPriceQryIPPort", p.nonPersistent);
    store.Call<Text>("SetMulticastIPAddress", "");
    store.Call<Int>("SetMulticastIPPort", p.broadcast);
    store.Call<Int>("SetReconnAttempts", 1);
    store.Call<Int>("SetReconnAttemptsInterval", 1000);
    store.Call<Int>("SetConnStatus", 1);
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                "IPAddress", "127.0.0.1");
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore",
                                "ConvPORT", std::to_string(p.primary));
}

}  // namespace pelk::common::testing
