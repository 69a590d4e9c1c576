#include "record.h"

#include <string>
#include <unordered_set>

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

const char* KeptText(const char* text, size_t capacity) {
    // Never destroyed, like the record: the addresses handed out stay valid to the end.
    static std::mutex* const mutex = new std::mutex();
    static auto* const kept = new std::unordered_set<std::string>();
    const size_t length = text == nullptr ? 0 : strnlen(text, capacity - 1);
    const std::lock_guard lock(*mutex);
    // Set nodes never move, so neither does the text of one.
    return kept->emplace(text == nullptr ? "" : text, length).first->c_str();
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
