/*
 * Builds and reads length-prefixed UTF-16 strings whose pointer addresses the first unit, with a
 * 4-byte byte count just before it. SysAllocStringLen lays out the block and the other allocators
 * go through it, so the length and free functions can step back over the prefix. Apart from null,
 * those must therefore get a pointer from these allocators, never one into the middle of a string
 * or to a plain literal.
 */
#include "pelk/platform/bstr.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The byte length must fit the 32-bit prefix.
constexpr uint32_t kMaxUnits = 0x7FFFFFFEu;

uint32_t ByteLengthOf(const char16_t* text) {
    uint32_t bytes = 0;
    std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof bytes, sizeof bytes);
    return bytes;
}

}  // namespace

char16_t* SysAllocStringLen(const char16_t* text, uint32_t units) {
    if (units > kMaxUnits) {
        return nullptr;
    }
    // Three units give bytes = 6 and a block of 4 + 6 + 2 = 12; the terminator is not counted in
    // the prefix.
    const uint32_t bytes = units * 2u;
    auto* block = static_cast<char*>(std::malloc(sizeof(uint32_t) + bytes + sizeof(char16_t)));
    if (block == nullptr) {
        return nullptr;
    }
    std::memcpy(block, &bytes, sizeof bytes);
    auto* first = reinterpret_cast<char16_t*>(block + sizeof(uint32_t));
    if (text != nullptr) {
        std::memcpy(first, text, bytes);
    } else {
        std::memset(first, 0, bytes);
    }
    first[units] = u'\0';
    return first;
}

char16_t* SysAllocString(const char16_t* text) {
    if (text == nullptr) {
        return nullptr;
    }
    return SysAllocStringLen(text, static_cast<uint32_t>(std::char_traits<char16_t>::length(text)));
}

void SysFreeString(char16_t* text) {
    if (text != nullptr) {
        std::free(reinterpret_cast<char*>(text) - sizeof(uint32_t));
    }
}

uint32_t SysStringLen(const char16_t* text) {
    return text == nullptr ? 0 : ByteLengthOf(text) / 2;
}

uint32_t SysStringByteLen(const char16_t* text) {
    return text == nullptr ? 0 : ByteLengthOf(text);
}

char16_t* WidenBytes(std::string_view bytes) {
    if (bytes.size() > kMaxUnits) {
        return nullptr;
    }
    char16_t* out = SysAllocStringLen(nullptr, static_cast<uint32_t>(bytes.size()));
    if (out == nullptr) {
        return nullptr;
    }
    // Byte 0x41 becomes 0x0041 but 0xE9 becomes 0xFFE9; NarrowLowBytes masks with 0xFF and gets
    // 0xE9 back.
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Sign extension, as the byte-to-wide routines of the components have always done.
        out[i] = static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(bytes[i])));
    }
    return out;
}

// Keeps zero units and drops each high byte, so 0x20AC comes out as 0xAC.
std::string NarrowLowBytes(std::u16string_view text) {
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char>(text[i] & 0xFF);
    }
    return out;
}

std::string NarrowLowBytes(const char16_t* text) {
    // Up to the first zero unit, so that a plain terminated string is read safely as well.
    return text == nullptr ? std::string() : NarrowLowBytes(std::u16string_view(text));
}

}  // namespace platform
