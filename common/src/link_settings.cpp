/*
 * Reads the SSL switch from the registry; a lone Y or y means on, and an absent value means off.
 */
#include "pelk/common/link_settings.h"

#include "pelk/platform/registry.h"

namespace pelk::common {

bool SslFlagOn(std::string_view text) {
    return text == "Y" || text == "y";
}

bool SslEnabled() {
    const auto text = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                 "SOFTWARE\\Pelk\\LinkCore", "SSLEnableFlag");
    return text && SslFlagOn(*text);
}

}  // namespace pelk::common
