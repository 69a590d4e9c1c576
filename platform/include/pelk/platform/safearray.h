#pragma once
// Arrays of row records handed across libraries (book downloads). Allocated here; string fields
// of the rows are BSTRs that the filler allocates and the caller owns.

#include <cstdint>

#include "pelk/platform/export.h"

namespace platform {

struct SafeArray {
    void* data = nullptr;
    uint32_t elementSize = 0;
    uint32_t count = 0;
    int32_t lowerBound = 0;
};

// Zero-filled elements. Null when the size overflows or memory runs out.
PELK_API SafeArray* SafeArrayCreate(uint32_t elementSize, uint32_t count);
PELK_API void SafeArrayDestroy(SafeArray* array);

}  // namespace platform
