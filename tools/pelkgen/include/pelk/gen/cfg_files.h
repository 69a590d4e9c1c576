#pragma once
// The sample configuration files of a demo or test installation, written into the cfg folder:
// AppMsgType.csv (message code and description, LF), TuxErrorCode.csv (response code and text,
// CR LF, no header) and ProxySettings.CFG (the "no proxy" line of the proxy setup program).
// pelksim answers with the same response codes, so the tables are an API as well.

#include <cstdint>
#include <span>
#include <string_view>

#include "pelk/gen/options.h"

namespace pelk::gen {

struct MessageTypeEntry {
    std::string_view code;
    std::string_view description;
};

struct ErrorCodeEntry {
    int32_t code;
    std::string_view text;
};

std::span<const MessageTypeEntry> SampleMessageTypes();
std::span<const ErrorCodeEntry> SampleErrorCodes();

// Writes the three files; false when the folder or a file cannot be written.
bool WriteCfgFiles(const Options& options);

}  // namespace pelk::gen
