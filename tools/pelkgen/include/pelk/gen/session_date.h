#pragma once

#include <cstdint>

#include "pelk/gen/options.h"

namespace pelk::gen {

// The session date of the generated day (yyyymmdd): the option's, else today's.
int32_t SessionDate(const Options& options);

}  // namespace pelk::gen
