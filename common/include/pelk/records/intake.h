#pragma once
// How a receiver takes a record off the bus: a record shorter than its struct is dropped with
// one ERR line ("<topic>: short record <len> < <sizeof>") and nothing of it is read; a longer one
// is accepted (the bus's zero tail). A variable-length block is checked against its minimum and
// read no further than the published length or its room. Header-only, no Qt.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "pelk/platform/log.h"

namespace pelk::records {

inline std::string TopicText(const char16_t* topic) {
    std::string text;
    for (; topic && *topic; ++topic) {
        text.push_back(static_cast<char>(*topic & 0xFF));
    }
    return text;
}

inline void LogShortRecord(const char16_t* topic, intptr_t length, size_t needed) {
    platform::LogLine(platform::LogLevel::Err, TopicText(topic) + ": short record " +
                                                   std::to_string(length) + " < " +
                                                   std::to_string(needed));
}

// A copy of the record, or nothing (and one ERR line) when fewer than sizeof(Rec) bytes came.
// The string references in the copy still belong to the sender: copy the texts during the call.
template <typename Rec>
std::optional<Rec> RecordIn(const char16_t* topic, const void* data, intptr_t length) {
    static_assert(std::is_trivially_copyable_v<Rec>);
    if (!data || length < static_cast<intptr_t>(sizeof(Rec))) {
        LogShortRecord(topic, length, sizeof(Rec));
        return std::nullopt;
    }
    Rec rec;
    std::memcpy(&rec, data, sizeof rec);
    return rec;
}

// The bytes of a variable-length block: empty (and one ERR line) below the minimum, else the
// published length cut to the block's room.
inline std::span<const uint8_t> BlockIn(const char16_t* topic, const void* data, intptr_t length,
                                        size_t minimum, size_t room) {
    if (!data || length < 0 || static_cast<size_t>(length) < minimum) {
        LogShortRecord(topic, length, minimum);
        return {};
    }
    const size_t n = static_cast<size_t>(length) < room ? static_cast<size_t>(length) : room;
    return {static_cast<const uint8_t*>(data), n};
}

}  // namespace pelk::records
