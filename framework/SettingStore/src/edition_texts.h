#pragma once

#include <cstdint>

namespace pelk::settings {

struct EditionText {
    int64_t number;
    const char* text;
};

// The text of the string number, or null when the table has none.
const char* EditionString(int64_t number);

}  // namespace pelk::settings
