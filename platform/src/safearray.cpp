#include "pelk/platform/safearray.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace platform {

SafeArray* SafeArrayCreate(uint32_t elementSize, uint32_t count) {
    // Beyond what any allocation can give; refused before the allocator sees it.
    const uint64_t bytes = static_cast<uint64_t>(elementSize) * count;
    if (elementSize == 0 || bytes > static_cast<uint64_t>(PTRDIFF_MAX)) {
        return nullptr;
    }
    auto array = std::make_unique<SafeArray>();
    if (count > 0) {
        array->data = std::calloc(count, elementSize);
        if (array->data == nullptr) {
            return nullptr;
        }
    }
    array->elementSize = elementSize;
    array->count = count;
    return array.release();
}

void SafeArrayDestroy(SafeArray* array) {
    const std::unique_ptr<SafeArray> owned(array);
    if (owned) {
        std::free(owned->data);
    }
}

}  // namespace platform
