#pragma once
// The exchange's clock: this machine's clock moved by one offset for the whole process, the
// exchange's time minus the machine's, taken from every server time of the session. What the
// workstation shows as an exchange event (confirmations, message stamps, news times) reads it;
// the journal keeps the machine's own clock. 0 before the first server time and after log-off.

#include <chrono>
#include <cstdint>

#include "pelk/platform/export.h"

namespace platform {

// A server time of day, hhmmss (whole seconds, as the session's server sends it). A value that
// is no time of day leaves the offset as it was. The server's day is the machine's, unless the
// two clocks stand within an hour of each other across midnight.
// The clock starts at the beginning of the second told; an offset that already puts the
// exchange within that second is kept, so that the clock does not run back between two server
// times.
PELK_API void SetExchangeTimeOfDay(int32_t hhmmss);
// The same for a server time that was taken at `receivedAt` on this machine's clock.
PELK_API void SetExchangeTimeOfDay(int32_t hhmmss,
                                   std::chrono::system_clock::time_point receivedAt);
// The session ended: the machine's clock again.
PELK_API void ClearExchangeTime();
PELK_API std::chrono::milliseconds ExchangeOffset();
// The machine's clock moved by the offset. A server time that moved the clock back by a second
// or two holds the readings where they were until the clock has caught up, so that a reading
// is not earlier than the one before it; moved back further, the clock follows the server.
PELK_API std::chrono::system_clock::time_point ExchangeNow();

}  // namespace platform
