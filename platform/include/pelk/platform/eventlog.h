#pragma once
// The event log (syslog) and debugger output (stderr when PELK_DEBUG_OUTPUT=1), and the
// thread-local last error that the layer's file and socket functions set.

#include <functional>
#include <string>
#include <string_view>

#include "pelk/platform/export.h"

namespace platform {

enum class EventType { Information, Warning, Error };

// RegisterEventSource + ReportEvent with one string: openlog once with the source, then syslog.
PELK_API void ReportEvent(std::string_view source, EventType type, std::string_view text);

// Tests record the events instead (CI machines may have no syslog daemon). Empty restores syslog.
using EventLogHook = std::function<void(std::string_view source, EventType, std::string_view)>;
PELK_API void SetEventLogHook(EventLogHook hook);

// Off unless PELK_DEBUG_OUTPUT=1.
PELK_API void OutputDebugString(std::string_view text);

PELK_API int GetLastError();
PELK_API void SetLastError(int error);
// The system's text for an error number (strerror_r).
PELK_API std::string FormatMessage(int error);

}  // namespace platform
