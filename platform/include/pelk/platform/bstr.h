#pragma once
// Length-prefixed UTF-16 strings that cross library boundaries. They are allocated and freed only
// here, so that any library can free what another allocated. wchar_t is not used (32-bit here).

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "pelk/platform/export.h"

namespace platform {

// A block with a 4-byte byte length before the first unit and a terminating 0 unit.
PELK_API char16_t* SysAllocString(const char16_t* text);
PELK_API char16_t* SysAllocStringLen(const char16_t* text, uint32_t units);
PELK_API void SysFreeString(char16_t* text);
PELK_API uint32_t SysStringLen(const char16_t* text);
PELK_API uint32_t SysStringByteLen(const char16_t* text);

// One unit per byte with sign extension (bytes above 127 become 0xFF80..0xFFFF).
PELK_API char16_t* WidenBytes(std::string_view bytes);
// The low byte of each unit; empty for null.
PELK_API std::string NarrowLowBytes(const char16_t* text);
PELK_API std::string NarrowLowBytes(std::u16string_view text);

// Owns one string; frees it on destruction.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(std::string_view bytes) : p_(WidenBytes(bytes)) {}
    static Bstr Adopt(char16_t* p) {
        Bstr b;
        b.p_ = p;
        return b;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Bstr& operator=(Bstr&& o) noexcept {
        if (this != &o) {
            SysFreeString(p_);
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ~Bstr() { SysFreeString(p_); }

    char16_t* get() const { return p_; }
    char16_t* release() { return std::exchange(p_, nullptr); }
    std::string narrow() const { return NarrowLowBytes(p_); }
    uint32_t size() const { return SysStringLen(p_); }

private:
    char16_t* p_ = nullptr;
};

}  // namespace platform
