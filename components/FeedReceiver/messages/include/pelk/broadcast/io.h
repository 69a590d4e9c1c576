#pragma once
// The reading and writing helpers of the broadcast message classes. The broadcast mixes byte
// orders (most bodies little-endian, statistics records and recovery responses in network
// order), so every read and write names its order. Everything goes through the bounded reader
// and writer of the shared layer: nothing is read past the received bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "pelk/common/code_table.h"
#include "pelk/common/message.h"
#include "pelk/common/wire.h"

namespace pelk::broadcast {

using common::ConstBytes;
using common::MutableBytes;
using common::TBaseMessage;
using common::WireReader;
using common::WireWriter;

// The byte-order flag of the shared unpack primitives: on for network order.
inline constexpr bool kNetwork = true;
inline constexpr bool kLittle = false;

// Message classes pack into a scratch area of this size; a message that needs more is refused.
inline constexpr size_t kScratchSize = 1024;

// A code field: an index held in memory, its table's code on the wire, `width` bytes wide
// (shorter codes padded with zero bytes). Width 1 is a single character.
struct CodeIn {
    int32_t& index;
    const common::CodeTable& table;
    size_t width;
};
struct CodeOut {
    int32_t index;
    const common::CodeTable& table;
    size_t width;
};

inline bool Get(WireReader& r, char& v, bool) {
    return r.UnpackChar(&v);
}
inline bool Get(WireReader& r, int16_t& v, bool net) {
    return r.UnpackShort(&v, net);
}
inline bool Get(WireReader& r, int32_t& v, bool net) {
    return r.UnpackInt(&v, net);
}
inline bool Get(WireReader& r, int64_t& v, bool net) {
    return r.UnpackInt64(&v, net);
}
// A fixed-width text of N - 1 bytes, kept terminated in its N-byte field.
template <size_t N>
bool Get(WireReader& r, char (&text)[N], bool) {
    return r.UnpackText(text, N - 1);
}
inline bool Get(WireReader& r, CodeIn code, bool) {
    char text[16] = {};
    if (code.width >= sizeof text || !r.UnpackText(text, code.width)) {
        return false;
    }
    code.index = code.table.Decode({text, strnlen(text, code.width)});
    return true;
}

inline bool Put(WireWriter& w, char v, bool) {
    return w.PackChar(v);
}
inline bool Put(WireWriter& w, int16_t v, bool net) {
    return w.PackShort(v, net);
}
inline bool Put(WireWriter& w, int32_t v, bool net) {
    return w.PackInt(v, net);
}
inline bool Put(WireWriter& w, int64_t v, bool net) {
    return w.PackInt64(v, net);
}
template <size_t N>
bool Put(WireWriter& w, const char (&text)[N], bool) {
    return w.PackText({text, strnlen(text, N)}, N - 1);
}
inline bool Put(WireWriter& w, CodeOut code, bool) {
    return w.PackText(code.table.Encode(code.index), code.width);
}

// The bytes a field takes on the wire when its type alone says so; 0 for a field whose width
// is known only at run time.
template <typename T>
inline constexpr size_t kWireSize = 0;
template <>
inline constexpr size_t kWireSize<char> = 1;
template <>
inline constexpr size_t kWireSize<int16_t> = 2;
template <>
inline constexpr size_t kWireSize<int32_t> = 4;
template <>
inline constexpr size_t kWireSize<int64_t> = 8;
template <size_t N>
inline constexpr size_t kWireSize<char[N]> = N - 1;

// Loads of a field from bytes already known to be there; p moves past it. As Get reads them.
template <typename T>
inline void Load(const uint8_t*& p, T& v, bool net) {
    std::make_unsigned_t<T> raw;
    std::memcpy(&raw, p, sizeof raw);
    p += sizeof raw;
    if (net) {
        if constexpr (sizeof raw == 2) {
            raw = __builtin_bswap16(raw);
        } else if constexpr (sizeof raw == 4) {
            raw = __builtin_bswap32(raw);
        } else if constexpr (sizeof raw == 8) {
            raw = __builtin_bswap64(raw);
        }
    }
    v = static_cast<T>(raw);
}
inline void Load(const uint8_t*& p, char& v, bool) {
    v = static_cast<char>(*p++);
}
template <size_t N>
inline void Load(const uint8_t*& p, char (&text)[N], bool) {
    std::memcpy(text, p, N - 1);
    text[N - 1] = '\0';
    p += N - 1;
}

// Reads the fields in order; false at the first that does not fit the remaining bytes. Fields
// of a fixed layout are taken with one bounds check for them all, and then nothing of them is
// read when they do not all fit.
template <typename... T>
bool Read(WireReader& r, bool net, T&&... fields) {
    if constexpr (((kWireSize < std::remove_cvref_t < T >>> 0) && ...)) {
        constexpr size_t size = (kWireSize<std::remove_cvref_t<T>> + ...);
        const ConstBytes bytes = r.UnpackBytes(size);
        if (bytes.size() != size) {
            return false;
        }
        const uint8_t* p = bytes.data();
        (Load(p, fields, net), ...);
        return true;
    } else {
        return (Get(r, std::forward<T>(fields), net) && ...);
    }
}
template <typename... T>
bool Write(WireWriter& w, bool net, T&&... fields) {
    return (Put(w, std::forward<T>(fields), net) && ...);
}

// One ERR line for a message that does not fit the room it is packed into.
void LogPackRefused(std::string_view className, size_t size, size_t room);

// Runs read(copy, reader) on a copy of the message from *offset; only when it succeeds are the
// copy and the new offset kept, so a failed unpack changes nothing. Returns the new offset or -1.
template <typename M, typename ReadFn>
int UnpackVia(M& message, ConstBytes in, int* offset, ReadFn read) {
    if (offset == nullptr || *offset < 0) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(*offset));
    M copy = message;
    if (!read(copy, r) || !r.ok()) {
        return -1;
    }
    message = std::move(copy);
    *offset = static_cast<int>(r.offset());
    return *offset;
}

// Writes `size` bytes with write(writer) when they fit both out and the limit; 0 (and one ERR
// line) otherwise, with nothing written.
template <typename WriteFn>
int PackVia(std::string_view className, size_t size, MutableBytes out, WriteFn write,
            size_t limit = kScratchSize) {
    if (size > limit || size > out.size()) {
        LogPackRefused(className, size, std::min(limit, out.size()));
        return 0;
    }
    WireWriter w(out);
    if (!write(w)) {
        return 0;
    }
    return static_cast<int>(w.offset());
}

// One Dump line: the label immediately followed by the value.
template <typename T>
void Line(std::ostream& out, std::string_view label, const T& value) {
    out << label << value << std::endl;
}
inline void Line(std::ostream& out, std::string_view label, char value) {
    out << label;
    if (value != '\0') {
        out << value;
    }
    out << std::endl;
}
inline void Title(std::ostream& out, std::string_view title) {
    out << title << std::endl;
}

// The text of a fixed field, up to its terminator.
template <size_t N>
std::string_view TextOf(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

}  // namespace pelk::broadcast
