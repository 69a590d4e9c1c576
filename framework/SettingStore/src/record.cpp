#include "record.h"

namespace pelk::settings {

SettingsRecord& Record() {
    // Never destroyed: components may read it from their own threads while the process ends.
    static SettingsRecord* const record = new SettingsRecord();
    return *record;
}

std::mutex& StoreMutex() {
    static std::mutex* const mutex = new std::mutex();
    return *mutex;
}

void CopyBounded(char* field, size_t capacity, const char* text) {
    const size_t length = text == nullptr ? 0 : strnlen(text, capacity - 1);
    if (length > 0) {
        std::memcpy(field, text, length);
    }
    // Zero the rest, so that a reader running beside the copy always finds a terminator.
    std::memset(field + length, 0, capacity - length);
}

char* MallocCopy(const char* text, size_t length) {
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy != nullptr) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}

}  // namespace pelk::settings
