#include "core/modules/System.h"

#include <cstring>
#include <string>

#include "pelk/platform/log.h"
#include "pelk/platform/registry.h"

namespace modules {
namespace {

constexpr char kEnvironmentKey[] =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

QString ReadValue(const std::string& name) {
    const std::optional<platform::RegValue> value =
        platform::ReadRegistry(platform::Hive::LocalMachine, kEnvironmentKey, name);
    if (!value) {
        return {};
    }
    switch (value->type) {
        case platform::RegType::Sz:
        case platform::RegType::ExpandSz: {
            std::string text(value->data.begin(), value->data.end());
            text.resize(std::strlen(text.c_str()));
            if (value->type == platform::RegType::ExpandSz) {
                text = platform::ExpandEnvironmentStrings(text);
            }
            return QString::fromLatin1(text);
        }
        case platform::RegType::Dword: {
            uint32_t number = 0;
            std::memcpy(&number, value->data.data(), std::min(sizeof number, value->data.size()));
            return QString::number(number);
        }
        default:
            return {};
    }
}

}  // namespace

QString System::Environment(const QString& name) const {
    return ReadValue(name.toStdString());
}

void System::setEnvironment(const QString& name, const QString& value) {
    platform::WriteRegistryText(platform::Hive::LocalMachine, kEnvironmentKey,
                                name.toLatin1().toStdString(), value.toLatin1().toStdString(),
                                platform::RegType::Sz);
    // The running programs read the store again; the announcement is a log line.
    platform::LogLine(platform::LogLevel::Info,
                      "Environment changed: " + name.toLatin1().toStdString());
}

const std::vector<cValuePair>& System::List() {
    if (!list_) {
        list_.emplace();
        for (const std::string& name :
             platform::EnumRegistryValueNames(platform::Hive::LocalMachine, kEnvironmentKey)) {
            list_->push_back({QString::fromLatin1(name), ReadValue(name)});
        }
    }
    return *list_;
}

}  // namespace modules
