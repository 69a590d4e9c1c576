#pragma once
// The message base and the one way a message class is described.
//
// A message class keeps its fields in a plain struct (members m_<Field>, with the named
// Get<Field>/Set<Field> accessors) and its wire layout in a table of FieldDesc, one row per field
// in wire order. One generic engine packs, unpacks and dumps every class from its table:
//
//   class TReqHeader final : public MessageOf<ReqHeaderFields, kReqHeaderLayout> {};
//
// Unpack reads through the bounded reader: a body shorter than the layout, a counted text whose
// length lies outside its field, or bytes that run out fail cleanly and change nothing. Pack
// checks the room of its output first and writes nothing when the message does not fit.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "pelk/common/code_table.h"
#include "pelk/common/wire.h"

namespace pelk::common {

class TBaseMessage {
public:
    virtual ~TBaseMessage() = default;
    // Bytes written, or 0 when the message does not fit `out` (nothing is written then).
    virtual int Pack(MutableBytes out) const = 0;
    // Reads at *offset; on success stores and returns the new offset. On failure returns -1 and
    // leaves both *offset and the fields as they were.
    virtual int Unpack(ConstBytes in, int* offset) = 0;
    // Copies the class name into out, terminated and cut to its size. The base does nothing.
    virtual void GetClassName(std::span<char> out) const;
    // The base does nothing and returns the offset unchanged; classes that read in place give it
    // the behaviour of their Unpack.
    virtual int UnpackInPlace(ConstBytes in, int* offset);
    // One header line, then one labelled line per printed field, each ended and flushed.
    virtual void Dump(std::ostream& out) const = 0;

protected:
    TBaseMessage() = default;
    TBaseMessage(const TBaseMessage&) = default;
    TBaseMessage& operator=(const TBaseMessage&) = default;
};

enum class FieldKind : uint8_t {
    Text,         // W bytes, no terminator; held in W + 1 bytes
    Code,         // int32 index, W bytes of its table's code
    CodeChar,     // int32 index, one character of its table
    Char,         // one byte as stored
    Short,        // int16
    Long,         // int32
    Int64,        // int64, all eight bytes reversed on the wire
    CountedText,  // int16 length n, then n bytes; capacity W
};

using MemberAccess = void* (*)(void* fields);

struct FieldDesc {
    FieldKind kind;
    uint16_t width;               // wire width of texts and codes; capacity of a counted text
    MemberAccess member;          // the field (the text of a counted text)
    MemberAccess lengthMember;    // the length of a counted text
    const CodeTable* table;       // for codes
    std::string_view name;        // "m_ClOrdID"
    std::string_view label = {};  // the Dump label when it is not the usual one
    bool dump = true;
    bool masked = false;  // a password or session context: Dump shows asterisks only
};

struct MessageLayout {
    std::string_view className;  // "TReqHeader"
    std::span<const FieldDesc> fields;
    // Field indexes in Dump order; empty means wire order.
    std::span<const uint8_t> dumpOrder = {};
    // The name in the Dump header when it is not the class name without its leading "T".
    std::string_view dumpName = {};
    // A code member holding no row of its table (-1 when unset) packs as a blank code: ' ' for
    // one character, a blank and zero bytes for a wider code. Otherwise it packs as zero bytes.
    bool blankUnsetCodes = false;
};

// The generic engine. `fields` points to the message's field struct.
size_t PackedSize(const MessageLayout& layout, const void* fields);
int PackFields(const MessageLayout& layout, const void* fields, MutableBytes out);
int UnpackFields(const MessageLayout& layout, void* fields, ConstBytes in, int* offset);
void DumpFields(const MessageLayout& layout, const void* fields, std::ostream& out);
void CopyClassName(std::string_view name, std::span<char> out);
// The name a Dump header shows: the layout's dump name, else the class name without its "T".
std::string_view DumpName(const MessageLayout& layout);
// Dump of one field as the engine writes it (label, value, line end), for hand-written Dumps.
void DumpField(const FieldDesc& f, const void* fields, std::ostream& out);

// Copies text into a W + 1 byte field: at most W characters, zero bytes after them.
template <size_t N>
void SetText(char (&field)[N], std::string_view text) {
    const size_t n = text.size() < N - 1 ? text.size() : N - 1;
    if (n > 0) {
        std::memcpy(field, text.data(), n);
    }
    std::memset(field + n, 0, N - n);
}
// An int64 field from its two 32-bit halves.
constexpr int64_t JoinHalves(uint32_t low, int32_t high) {
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32) | low);
}

template <size_t N>
std::string_view GetText(const char (&field)[N]) {
    return {field, strnlen(field, N)};
}

// Field builders. Each takes the member by pointer, so the kind and the member's type are
// checked at compile time: Text<&F::m_ClOrdID>("m_ClOrdID").
namespace field_detail {
template <typename T>
struct MemberOf;
template <typename C, typename T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};
template <auto PM>
void* Access(void* fields) {
    using C = typename MemberOf<decltype(PM)>::Class;
    return &(static_cast<C*>(fields)->*PM);
}
template <auto PM>
using TypeOf = typename MemberOf<decltype(PM)>::Type;
template <auto PM>
constexpr size_t TextCapacity() {
    static_assert(
        std::is_array_v<TypeOf<PM>> && std::is_same_v<std::remove_extent_t<TypeOf<PM>>, char>,
        "a text field is a char array");
    return std::extent_v<TypeOf<PM>> - 1;
}
}  // namespace field_detail

template <auto PM>
constexpr FieldDesc Text(std::string_view name, size_t width = field_detail::TextCapacity<PM>()) {
    if (width > field_detail::TextCapacity<PM>()) {
        throw std::logic_error("wire width above the member's capacity");
    }
    return {FieldKind::Text,
            static_cast<uint16_t>(width),
            &field_detail::Access<PM>,
            nullptr,
            nullptr,
            name};
}
template <auto PM>
constexpr FieldDesc Code(const CodeTable& table, size_t width, std::string_view name) {
    static_assert(std::is_same_v<field_detail::TypeOf<PM>, int32_t>, "a code is an int32 index");
    return {FieldKind::Code,
            static_cast<uint16_t>(width),
            &field_detail::Access<PM>,
            nullptr,
            &table,
            name};
}
template <auto PM>
constexpr FieldDesc CodeChar(const CodeTable& table, std::string_view name) {
    static_assert(std::is_same_v<field_detail::TypeOf<PM>, int32_t>, "a code is an int32 index");
    return {FieldKind::CodeChar, 1, &field_detail::Access<PM>, nullptr, &table, name};
}
namespace field_detail {
// A fixed-width field whose member must be of type T.
template <auto PM, typename T>
constexpr FieldDesc Scalar(FieldKind kind, std::string_view name) {
    static_assert(std::is_same_v<TypeOf<PM>, T>, "the member's type does not fit the kind");
    return {kind, static_cast<uint16_t>(sizeof(T)), &Access<PM>, nullptr, nullptr, name};
}
}  // namespace field_detail

template <auto PM>
constexpr FieldDesc Char(std::string_view name) {
    return field_detail::Scalar<PM, char>(FieldKind::Char, name);
}
template <auto PM>
constexpr FieldDesc Short(std::string_view name) {
    return field_detail::Scalar<PM, int16_t>(FieldKind::Short, name);
}
template <auto PM>
constexpr FieldDesc Long(std::string_view name) {
    return field_detail::Scalar<PM, int32_t>(FieldKind::Long, name);
}
template <auto PM>
constexpr FieldDesc Int64(std::string_view name) {
    return field_detail::Scalar<PM, int64_t>(FieldKind::Int64, name);
}
// A 16-bit length followed by that many characters of a text of the given capacity.
template <auto LengthPM, auto TextPM>
constexpr FieldDesc CountedText(std::string_view name) {
    static_assert(std::is_same_v<field_detail::TypeOf<LengthPM>, int16_t>);
    return {FieldKind::CountedText,
            static_cast<uint16_t>(field_detail::TextCapacity<TextPM>()),
            &field_detail::Access<TextPM>,
            &field_detail::Access<LengthPM>,
            nullptr,
            name};
}

// Modifiers for a row of a layout table.
constexpr FieldDesc NoDump(FieldDesc f) {
    f.dump = false;
    return f;
}
constexpr FieldDesc Labelled(FieldDesc f, std::string_view label) {
    f.label = label;
    return f;
}
constexpr FieldDesc Masked(FieldDesc f) {
    f.masked = true;
    return f;
}

// One layout table from several: the rows that classes share are written once.
template <size_t... N>
constexpr std::array<FieldDesc, (N + ...)> JoinFields(const std::array<FieldDesc, N>&... parts) {
    std::array<FieldDesc, (N + ...)> all{};
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + at), at += N), ...);
    return all;
}

// A message class over a field struct and its layout.
template <typename Fields, const MessageLayout& Layout>
class MessageOf : public TBaseMessage, public Fields {
    static_assert(std::is_standard_layout_v<Fields>);

public:
    using FieldsType = Fields;

    int Pack(MutableBytes out) const override { return PackFields(Layout, fields(), out); }
    int Unpack(ConstBytes in, int* offset) override {
        return UnpackFields(Layout, fields(), in, offset);
    }
    void GetClassName(std::span<char> out) const override { CopyClassName(Layout.className, out); }
    void Dump(std::ostream& out) const override { DumpFields(Layout, fields(), out); }
    // The number of bytes Pack writes for the current field values.
    size_t PackedSize() const { return common::PackedSize(Layout, fields()); }

    static constexpr const MessageLayout& layout() { return Layout; }

private:
    const Fields* fields() const { return this; }
    Fields* fields() { return this; }
};

// A message class whose answers are also read and written in place.
template <typename Fields, const MessageLayout& Layout>
class InPlaceMessageOf : public MessageOf<Fields, Layout> {
public:
    int UnpackInPlace(ConstBytes in, int* offset) override { return this->Unpack(in, offset); }
    int PackInPlace(MutableBytes out) const { return this->Pack(out); }
};

}  // namespace pelk::common
