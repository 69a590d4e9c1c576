#pragma once
// Wire primitives over bounded buffers. Every read and write of a server message goes through a
// WireReader or a WireWriter: a read past the end of the received bytes, or a write past the end
// of the output, fails and leaves the destination as it was. A failure is sticky, so a decoder
// can read a run of fields and test ok() once at the end.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

namespace pelk::common {

using ConstBytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;

inline ConstBytes AsBytes(const void* data, size_t len) {
    return {static_cast<const uint8_t*>(data), data ? len : 0};
}
inline MutableBytes AsWritableBytes(void* data, size_t len) {
    return {static_cast<uint8_t*>(data), data ? len : 0};
}

// The 64-bit value whose eight bytes are those of (high:low) in reverse order.
inline int64_t SwapInt64(int32_t low, int32_t high) {
    const uint64_t v =
        (static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | static_cast<uint32_t>(low);
    return static_cast<int64_t>(__builtin_bswap64(v));
}

class WireReader {
public:
    explicit WireReader(ConstBytes data, size_t offset = 0) : data_(data), offset_(offset) {
        ok_ = offset <= data.size();
    }

    bool ok() const { return ok_; }
    size_t offset() const { return offset_; }
    size_t remaining() const { return ok_ ? data_.size() - offset_ : 0; }
    // Marks the read as failed, for checks a decoder makes itself (a count out of range).
    void Fail() { ok_ = false; }

    bool Skip(size_t n) {
        const uint8_t* p = nullptr;
        return Take(n, p);
    }

    bool UnpackChar(char* v) {
        const uint8_t* p = nullptr;
        if (!Take(1, p)) {
            return false;
        }
        *v = static_cast<char>(*p);
        return true;
    }
    bool UnpackShort(int16_t* v, bool networkOrder = true) {
        uint16_t raw;
        if (!Read(&raw, sizeof raw)) {
            return false;
        }
        *v = static_cast<int16_t>(networkOrder ? __builtin_bswap16(raw) : raw);
        return true;
    }
    bool UnpackLong(int32_t* v, bool networkOrder = true) {
        uint32_t raw;
        if (!Read(&raw, sizeof raw)) {
            return false;
        }
        *v = static_cast<int32_t>(networkOrder ? __builtin_bswap32(raw) : raw);
        return true;
    }
    bool UnpackInt(int32_t* v, bool networkOrder = true) { return UnpackLong(v, networkOrder); }
    bool UnpackInt64(int64_t* v, bool networkOrder = true) {
        uint64_t raw;
        if (!Read(&raw, sizeof raw)) {
            return false;
        }
        *v = static_cast<int64_t>(networkOrder ? __builtin_bswap64(raw) : raw);
        return true;
    }
    // Reads exactly `width` bytes into dst, which holds width + 1 bytes; dst is always
    // terminated, so a text of the full width comes back terminated too.
    bool UnpackText(char* dst, size_t width) {
        const uint8_t* p = nullptr;
        if (!Take(width, p)) {
            return false;
        }
        if (width > 0) {
            std::memcpy(dst, p, width);
        }
        dst[width] = '\0';
        return true;
    }
    bool UnpackRaw4(void* dst) { return Read(dst, 4); }
    bool UnpackRaw8(void* dst) { return Read(dst, 8); }

    // A view of the next n bytes, or empty (and failed) when fewer remain.
    ConstBytes UnpackBytes(size_t n) {
        const uint8_t* p = nullptr;
        return Take(n, p) ? ConstBytes(p, n) : ConstBytes();
    }

private:
    // The next n bytes; false (and failed from then on) when fewer remain.
    bool Take(size_t n, const uint8_t*& p) {
        if (!ok_ || n > data_.size() - offset_) {
            ok_ = false;
            return false;
        }
        p = data_.data() + offset_;
        offset_ += n;
        return true;
    }
    bool Read(void* dst, size_t n) {
        const uint8_t* p = nullptr;
        if (!Take(n, p)) {
            return false;
        }
        std::memcpy(dst, p, n);
        return true;
    }

    ConstBytes data_;
    size_t offset_;
    bool ok_;
};

class WireWriter {
public:
    explicit WireWriter(MutableBytes out, size_t offset = 0) : out_(out), offset_(offset) {
        ok_ = offset <= out.size();
    }

    bool ok() const { return ok_; }
    size_t offset() const { return offset_; }
    size_t remaining() const { return ok_ ? out_.size() - offset_ : 0; }

    bool PackChar(char v) { return Write(&v, 1); }
    bool PackShort(int16_t v, bool networkOrder = true) {
        const uint16_t raw =
            networkOrder ? __builtin_bswap16(static_cast<uint16_t>(v)) : static_cast<uint16_t>(v);
        return Write(&raw, sizeof raw);
    }
    bool PackLong(int32_t v, bool networkOrder = true) {
        const uint32_t raw =
            networkOrder ? __builtin_bswap32(static_cast<uint32_t>(v)) : static_cast<uint32_t>(v);
        return Write(&raw, sizeof raw);
    }
    bool PackInt(int32_t v, bool networkOrder = true) { return PackLong(v, networkOrder); }
    bool PackInt64(int64_t v, bool networkOrder = true) {
        const uint64_t raw =
            networkOrder ? __builtin_bswap64(static_cast<uint64_t>(v)) : static_cast<uint64_t>(v);
        return Write(&raw, sizeof raw);
    }
    // Writes exactly `width` bytes: the text up to its terminator, then zero bytes.
    bool PackText(std::string_view text, size_t width) {
        uint8_t* p = nullptr;
        if (!Take(width, p)) {
            return false;
        }
        const size_t n = text.size() < width ? text.size() : width;
        if (n > 0) {
            std::memcpy(p, text.data(), n);
        }
        if (width > n) {
            std::memset(p + n, 0, width - n);
        }
        return true;
    }
    bool PackRaw4(const void* v) { return Write(v, 4); }
    bool PackRaw8(const void* v) { return Write(v, 8); }
    bool PackBytes(ConstBytes bytes) { return Write(bytes.data(), bytes.size()); }

private:
    bool Take(size_t n, uint8_t*& p) {
        if (!ok_ || n > out_.size() - offset_) {
            ok_ = false;
            return false;
        }
        p = out_.data() + offset_;
        offset_ += n;
        return true;
    }
    bool Write(const void* src, size_t n) {
        uint8_t* p = nullptr;
        if (!Take(n, p)) {
            return false;
        }
        if (n > 0) {
            std::memcpy(p, src, n);
        }
        return true;
    }

    MutableBytes out_;
    size_t offset_;
    bool ok_;
};

}  // namespace pelk::common
