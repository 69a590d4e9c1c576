#pragma once
// Link settings read by more than one library: the link itself, the price stream and the
// master-file downloads must agree on them.

#include <string_view>

namespace pelk::common {

// The reading of "SSLEnableFlag": "Y" or "y" turns TLS on; anything else turns it off.
bool SslFlagOn(std::string_view text);

// "SSLEnableFlag" under SOFTWARE\Pelk\LinkCore, read now; off when the value is missing.
bool SslEnabled();

}  // namespace pelk::common
