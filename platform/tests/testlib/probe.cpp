// What the platform tests need of a library bound by name: an export to call, an address inside
// the library, and BSTRs made and measured on this side of the boundary.

#include <cstdint>

#include "pelk/platform/bstr.h"
#include "pelk/platform/export.h"

namespace {

int HiddenHelper() {
    return 7;
}

}  // namespace

PELK_EXPORT int ProbeAnswer() {
    return 42 + HiddenHelper() - 7;
}

PELK_EXPORT const void* ProbeCodeAddress() {
    return reinterpret_cast<const void*>(&HiddenHelper);
}

PELK_EXPORT uint32_t ProbeStringLength(const char16_t* text) {
    return platform::SysStringLen(text);
}

PELK_EXPORT char16_t* ProbeMakeString() {
    return platform::SysAllocString(u"probe");
}
