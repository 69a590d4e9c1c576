#pragma once
// The sample configuration files of a demo or test installation, written into the cfg folder:
// AppMsgType.csv (message code and description, LF), TuxErrorCode.csv (response code and text,
// CR LF, no header), ProxySettings.CFG (the "no proxy" line of the proxy setup program) and
// the message window's blink pictures Ok.ico and Error.bmp.
// pelksim answers with the same response codes, so the tables are an API as well.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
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

// One settings file: its name in the cfg folder and its content.
struct CfgFile {
    std::string_view name;
    std::string (*text)();
};

std::span<const CfgFile> CfgFiles();

// The settings a new installation starts with and the user then changes (the order-entry
// defaults OEDflts.cfg): not among the files above, which the update server ships.
std::span<const CfgFile> UserCfgFiles();

// Writes every file, replacing what is there; false when the folder or a file cannot be written.
bool WriteCfgFiles(const Options& options);
// Writes each file of both tables that is missing and leaves every file that exists as it is,
// so an older installation gets the files added since; false (with the file's name) when one cannot
// be written.
bool WriteMissingCfgFiles(const Options& options, std::string* failed = nullptr);

// The same for any table of files in any folder.
bool WriteMissingFiles(const std::filesystem::path& folder, std::span<const CfgFile> files,
                       std::string* failed = nullptr);

}  // namespace pelk::gen
