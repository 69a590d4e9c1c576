/*
 * Checks a position snapshot request and owns the wide strings that position rows point to. A
 * registration needs a request, its filter data and a row callback; it keeps a pointer to the
 * filter, not a copy.
 */
#include "pelk/common/position_cache.h"

#include "pelk/common/strings.h"
#include "pelk/platform/bstr.h"

namespace pelk::common {

std::optional<PositionRegistration> PositionRegistrationOf(const void* data, intptr_t rowCallback) {
    const auto* request = static_cast<const records::SnapshotRequest*>(data);
    const auto callback = reinterpret_cast<records::SnapshotRowCallback>(rowCallback);
    if (request == nullptr || request->data == nullptr || callback == nullptr) {
        return std::nullopt;
    }
    return PositionRegistration{request->askerId, callback,
                                static_cast<const records::PositionFilterRec*>(request->data)};
}

PositionRowTexts::~PositionRowTexts() {
    for (char16_t* text : texts_) {
        platform::SysFreeString(text);
    }
}

char16_t* PositionRowTexts::Text(std::string_view text) {
    // Room is made before release() gives up ownership, so a failed allocation cannot leak the
    // string.
    texts_.reserve(texts_.size() + 1);
    return texts_.emplace_back(CharToWide(text).release());
}

char16_t* PositionRowTexts::Number(int64_t value) {
    return Text(std::to_string(value));
}

}  // namespace pelk::common
