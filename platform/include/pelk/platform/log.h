#pragma once
// The platform layer's own diagnostic lines. They reach EventJournal once a sink is installed,
// stderr otherwise. Nothing passed here may hold a password, PIN, session context or message body.

#include <functional>
#include <string_view>

#include "pelk/platform/export.h"

namespace platform {

enum class LogLevel { Info = 1, Warn = 2, Err = 3, Debug = 4 };

PELK_API void LogLine(LogLevel level, std::string_view text);

// Installs the sink that receives every LogLine; an empty function restores stderr.
using LogSink = std::function<void(LogLevel, std::string_view)>;
PELK_API void SetLogSink(LogSink sink);

}  // namespace platform
