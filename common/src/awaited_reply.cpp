#include "pelk/common/awaited_reply.h"

#include <string>

#include "pelk/platform/log.h"

namespace pelk::common {

bool TakeAwaitedReply(std::string_view component, std::string_view topic, bool awaited) {
    if (!awaited) {
        platform::LogLine(platform::LogLevel::Warn,
                          std::string(component) + ": " + std::string(topic) +
                              " arrived while no request waits for it; dropped");
    }
    return awaited;
}

}  // namespace pelk::common
