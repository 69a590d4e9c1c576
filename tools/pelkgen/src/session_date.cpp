#include "pelk/gen/session_date.h"

#include <ctime>

namespace pelk::gen {

int32_t SessionDate(const Options& options) {
    if (options.sessionDate > 0) {
        return options.sessionDate;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace pelk::gen
