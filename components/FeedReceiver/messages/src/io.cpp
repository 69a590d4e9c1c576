/*
 * Logs one error line for a refused Pack, giving the class name, the bytes it needed and the room
 * there was for them.
 */
#include "pelk/broadcast/io.h"

#include <string>

#include "pelk/platform/log.h"

namespace pelk::broadcast {

void LogPackRefused(std::string_view className, size_t size, size_t room) {
    platform::LogLine(platform::LogLevel::Err, std::string(className) +
                                                   "::Pack: " + std::to_string(size) +
                                                   " bytes do not fit " + std::to_string(room));
}

}  // namespace pelk::broadcast
