#include "pelk/common/message.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "pelk/common/strings.h"
#include "pelk/platform/log.h"

namespace pelk::common {
namespace {

// Code fields are at most this wide on the wire (the widest table row is 10 bytes).
constexpr size_t kMaxCodeWidth = 32;

template <typename T>
T& At(const FieldDesc& f, void* fields) {
    return *static_cast<T*>(f.member(fields));
}
template <typename T>
const T& At(const FieldDesc& f, const void* fields) {
    return *static_cast<const T*>(f.member(const_cast<void*>(fields)));
}
int16_t CountedLength(const FieldDesc& f, const void* fields) {
    return *static_cast<const int16_t*>(f.lengthMember(const_cast<void*>(fields)));
}
std::string_view TextOf(const FieldDesc& f, const void* fields, size_t width) {
    const char* p = &At<char>(f, fields);
    return {p, strnlen(p, width)};
}
bool IsTextKind(FieldKind kind) {
    return kind == FieldKind::Text || kind == FieldKind::CountedText;
}

bool Unset(const FieldDesc& f, const void* fields) {
    const int32_t index = At<int32_t>(f, fields);
    return index < 0 || static_cast<size_t>(index) >= f.table->rows.size();
}

bool PackField(const FieldDesc& f, const void* fields, WireWriter& w, bool blankUnset) {
    switch (f.kind) {
        case FieldKind::Text:
            return w.PackText(TextOf(f, fields, f.width), f.width);
        case FieldKind::Code:
            if (blankUnset && Unset(f, fields)) {
                return w.PackText(" ", f.width);
            }
            return w.PackText(f.table->Encode(At<int32_t>(f, fields)), f.width);
        case FieldKind::CodeChar:
            if (blankUnset && Unset(f, fields)) {
                return w.PackChar(' ');
            }
            return w.PackChar(f.table->EncodeChar(At<int32_t>(f, fields)));
        case FieldKind::Char:
            return w.PackChar(At<char>(f, fields));
        case FieldKind::Short:
            return w.PackShort(At<int16_t>(f, fields));
        case FieldKind::Long:
            return w.PackLong(At<int32_t>(f, fields));
        case FieldKind::Int64:
            return w.PackInt64(At<int64_t>(f, fields));
        case FieldKind::CountedText: {
            const int16_t n = CountedLength(f, fields);
            const char* text = &At<char>(f, fields);
            return w.PackShort(n) && w.PackBytes(AsBytes(text, static_cast<size_t>(n)));
        }
    }
    return false;
}

// First pass of Unpack: checks that every field is there and every counted length is within
// its field, without touching the object.
bool CheckFields(const MessageLayout& layout, WireReader& r) {
    for (const FieldDesc& f : layout.fields) {
        if (f.kind == FieldKind::CountedText) {
            int16_t n = 0;
            if (!r.UnpackShort(&n) || n < 0 || n > f.width || !r.Skip(static_cast<size_t>(n))) {
                return false;
            }
        } else if (!r.Skip(f.width)) {
            return false;
        }
    }
    return r.ok();
}

void UnpackField(const FieldDesc& f, void* fields, WireReader& r) {
    switch (f.kind) {
        case FieldKind::Text:
            r.UnpackText(&At<char>(f, fields), f.width);
            return;
        case FieldKind::Code: {
            char code[kMaxCodeWidth + 1];
            const size_t width = std::min<size_t>(f.width, kMaxCodeWidth);
            r.UnpackText(code, width);
            r.Skip(f.width - width);
            At<int32_t>(f, fields) = f.table->Decode({code, strnlen(code, width)});
            return;
        }
        case FieldKind::CodeChar: {
            char c = 0;
            r.UnpackChar(&c);
            At<int32_t>(f, fields) = f.table->DecodeChar(c);
            return;
        }
        case FieldKind::Char:
            r.UnpackChar(&At<char>(f, fields));
            return;
        case FieldKind::Short:
            r.UnpackShort(&At<int16_t>(f, fields));
            return;
        case FieldKind::Long:
            r.UnpackLong(&At<int32_t>(f, fields));
            return;
        case FieldKind::Int64:
            r.UnpackInt64(&At<int64_t>(f, fields));
            return;
        case FieldKind::CountedText: {
            int16_t n = 0;
            r.UnpackShort(&n);
            char* text = &At<char>(f, fields);
            std::memset(text, 0, f.width + 1u);
            r.UnpackText(text, static_cast<size_t>(n));
            *static_cast<int16_t*>(f.lengthMember(fields)) = n;
            return;
        }
    }
}

void DumpValue(const FieldDesc& f, const void* fields, std::ostream& out) {
    if (f.masked) {
        out << std::string(f.width, '*');
        return;
    }
    switch (f.kind) {
        case FieldKind::Text:
        case FieldKind::CountedText:
            out << TextOf(f, fields, f.width);
            return;
        case FieldKind::Code:
        case FieldKind::CodeChar:
        case FieldKind::Long:
            out << At<int32_t>(f, fields);
            return;
        case FieldKind::Char: {
            // A field never set holds 0; a NUL byte is kept out of the log line.
            const char c = At<char>(f, fields);
            if (c != '\0') {
                out << c;
            }
            return;
        }
        case FieldKind::Short:
            out << At<int16_t>(f, fields);
            return;
        case FieldKind::Int64:
            out << At<int64_t>(f, fields);
            return;
    }
}

void DumpLine(const FieldDesc& f, const void* fields, std::ostream& out) {
    if (f.label.empty()) {
        out << ' ' << f.name << (IsTextKind(f.kind) ? '-' : ' ');
    } else {
        out << f.label;
    }
    DumpValue(f, fields, out);
    out << std::endl;
}

}  // namespace

void TBaseMessage::GetClassName(std::span<char> /*out*/) const {}

int TBaseMessage::UnpackInPlace(ConstBytes /*in*/, int* offset) {
    return offset ? *offset : 0;
}

size_t PackedSize(const MessageLayout& layout, const void* fields) {
    size_t size = 0;
    for (const FieldDesc& f : layout.fields) {
        if (f.kind == FieldKind::CountedText) {
            size += 2 + static_cast<size_t>(std::max<int16_t>(CountedLength(f, fields), 0));
        } else {
            size += f.width;
        }
    }
    return size;
}

int PackFields(const MessageLayout& layout, const void* fields, MutableBytes out) {
    for (const FieldDesc& f : layout.fields) {
        if (f.kind == FieldKind::CountedText) {
            const int16_t n = CountedLength(f, fields);
            if (n < 0 || n > f.width) {
                platform::LogLine(platform::LogLevel::Err,
                                  std::string(layout.className) + "::Pack: " + std::string(f.name) +
                                      " length " + std::to_string(n) + " outside 0.." +
                                      std::to_string(f.width));
                return 0;
            }
        }
    }
    const size_t size = PackedSize(layout, fields);
    if (size > out.size()) {
        platform::LogLine(platform::LogLevel::Err,
                          std::string(layout.className) + "::Pack: " + std::to_string(size) +
                              " bytes do not fit " + std::to_string(out.size()));
        return 0;
    }
    WireWriter w(out);
    for (const FieldDesc& f : layout.fields) {
        PackField(f, fields, w, layout.blankUnsetCodes);
    }
    return static_cast<int>(w.offset());
}

int UnpackFields(const MessageLayout& layout, void* fields, ConstBytes in, int* offset) {
    const int start = offset ? *offset : 0;
    if (start < 0) {
        return -1;
    }
    WireReader check(in, static_cast<size_t>(start));
    if (!CheckFields(layout, check)) {
        return -1;
    }
    WireReader r(in, static_cast<size_t>(start));
    for (const FieldDesc& f : layout.fields) {
        UnpackField(f, fields, r);
    }
    const int end = static_cast<int>(r.offset());
    if (offset) {
        *offset = end;
    }
    return end;
}

void DumpFields(const MessageLayout& layout, const void* fields, std::ostream& out) {
    out << " Dump of " << DumpName(layout) << "--> " << std::endl;
    if (layout.dumpOrder.empty()) {
        for (const FieldDesc& f : layout.fields) {
            if (f.dump) {
                DumpLine(f, fields, out);
            }
        }
        return;
    }
    for (const uint8_t index : layout.dumpOrder) {
        if (index < layout.fields.size()) {
            DumpLine(layout.fields[index], fields, out);
        }
    }
}

void DumpField(const FieldDesc& f, const void* fields, std::ostream& out) {
    DumpLine(f, fields, out);
}

std::string_view DumpName(const MessageLayout& layout) {
    if (!layout.dumpName.empty()) {
        return layout.dumpName;
    }
    std::string_view name = layout.className;
    if (name.starts_with('T')) {
        name.remove_prefix(1);
    }
    return name;
}

void CopyClassName(std::string_view name, std::span<char> out) {
    CopyText(out.data(), out.size(), name);
}

}  // namespace pelk::common
