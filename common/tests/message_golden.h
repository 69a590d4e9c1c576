/*
 * Turns a hand-written wire table into a filled message and the byte vector it has to pack to,
 * then holds a message class against both. CheckClass builds a Golden from the table; its
 * constructor runs Fill for each row, which puts one value into the message member and the
 * matching bytes into the expected vector. Values are derived from the row index, so equal kinds
 * in neighbouring rows still differ. Packing, unpacking, cut bodies, the dump and the class name
 * are then compared with that one Golden. The table must outlive the Golden, which keeps a
 * reference to it.
 */
#pragma once
// The golden byte vectors of the message classes: a class's wire table (SpecField rows), the
// expected bytes built from it, and CheckClass, which holds Pack, Unpack, the round trip, every
// truncation and the dump against them. One copy in each test file that includes it.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/convert_delivery.h"
#include "pelk/common/download_messages.h"
#include "pelk/common/download_request.h"
#include "pelk/common/equity_orders.h"
#include "pelk/common/exercise_messages.h"
#include "pelk/common/fo_order_messages.h"
#include "pelk/common/instrument_info.h"
#include "pelk/common/match_order_messages.h"
#include "pelk/common/req_header.h"
#include "pelk/common/trade_notification.h"

namespace pelk::common {
namespace {

// One row of a wire table: name, offset, kind, bytes, printed by Dump, offset counted after the
// rejection text. Kinds: t text, c code, h code char, b char, s short, l long, q int64,
// x counted text.
struct SpecField {
    const char* name;
    size_t offset;
    char kind;
    // Compared with the layout for t and c rows, and the upper limit for a code's length in c and
    // h rows. The s, l and q sizes come from the kind instead.
    size_t width;
    bool dump;
    // When true, Fill adds the 40 text bytes to the offset, so the table can state offsets as if
    // the text were empty.
    bool afterText;
};

// Length of the rejection text in each golden message that has one. Table offsets leave it out, so
// it can change without editing them, as long as the text member has room for it and a terminator.
constexpr int16_t kTextLength = 40;

// Linear search by exact, case-sensitive name. The result points into the layout's own fields, and
// is null when no field has the name.
const FieldDesc* FindField(const MessageLayout& layout, std::string_view name) {
    for (const FieldDesc& f : layout.fields) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

// Maps a layout kind to the letter used in the tables, so that Fill can compare the two. A kind
// not listed gives a question mark, which matches no row.
char KindLetter(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            return 't';
        case FieldKind::Code:
            return 'c';
        case FieldKind::CodeChar:
            return 'h';
        case FieldKind::Char:
            return 'b';
        case FieldKind::Short:
            return 's';
        case FieldKind::Long:
            return 'l';
        case FieldKind::Int64:
            return 'q';
        case FieldKind::CountedText:
            return 'x';
    }
    return '?';
}

// A row index of the table whose code fits the width and decodes back to itself.
int32_t PickCode(const CodeTable& table, size_t width, size_t seed) {
    // The search starts at seed and wraps, so different rows tend to get different codes. With 4
    // rows and seed 5 it tries 1, 2, 3, 0. An empty table skips the loop, which also avoids a
    // modulo by zero, and gives -1.
    const size_t rows = table.rows.size();
    for (size_t k = 0; k < rows; ++k) {
        const auto index = static_cast<int32_t>((seed + k) % rows);
        const std::string_view code = table.Encode(index);
        if (!code.empty() && code.size() <= width && table.Decode(code) == index) {
            return index;
        }
    }
    return -1;
}

// Writes the highest byte first: 0x01020309 with width 4 becomes 01 02 03 09. The caller must make
// sure that at + width stays inside the vector.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
    }
}

// What a field holds in the test, and the bytes it must pack to.
struct Expected {
    std::string text;
    int64_t number = 0;
};

// Holds one message, its expected bytes and the expected value of each row. Entry i of expected_
// belongs to row i of spec_, and all comparisons rely on that pairing.
template <typename Msg>
class Golden {
public:
    Golden(const std::vector<SpecField>& spec, size_t baseSize) : spec_(spec) {
        hasText_ = false;
        for (const SpecField& s : spec) {
            hasText_ = hasText_ || s.kind == 'x';
        }
        // baseSize counts the body with an empty text, including the two length bytes. A base of
        // 226 with a text row gives 266.
        size_ = baseSize + (hasText_ ? kTextLength : 0);
        bytes_.assign(size_, 0);
        for (size_t i = 0; i < spec.size(); ++i) {
            Fill(spec[i], i);
        }
    }

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    const Msg& message() const { return msg_; }
    size_t size() const { return size_; }

    // Each field of the unpacked message as the golden value.
    void ExpectFields(const Msg& got) const {
        for (size_t i = 0; i < spec_.size(); ++i) {
            const SpecField& s = spec_[i];
            // The length has no layout field of its own; it is reached through the text field's
            // lengthMember.
            if (std::string_view(s.name) == "m_RejectTextLength") {
                continue;
            }
            SCOPED_TRACE(s.name);
            const FieldDesc* f = FindField(Msg::layout(), s.name);
            // The cast to FieldsType comes before the one to void, because member works from the
            // address of that base and not from the address of the whole message.
            const void* p = f->member(const_cast<void*>(
                static_cast<const void*>(static_cast<const typename Msg::FieldsType*>(&got))));
            const Expected& e = expected_[i];
            switch (s.kind) {
                case 't':
                case 'x':
                    EXPECT_EQ(std::string(static_cast<const char*>(p)), e.text);
                    break;
                case 'c':
                case 'h':
                case 'l':
                    EXPECT_EQ(*static_cast<const int32_t*>(p), e.number);
                    break;
                case 'b':
                    EXPECT_EQ(*static_cast<const char*>(p), static_cast<char>(e.number));
                    break;
                case 's':
                    EXPECT_EQ(*static_cast<const int16_t*>(p), e.number);
                    break;
                case 'q':
                    EXPECT_EQ(*static_cast<const int64_t*>(p), e.number);
                    break;
            }
        }
    }

    // The Dump the wire table marks: the class's header, then the printed fields in order.
    std::string ExpectedDump() const {
        std::ostringstream out;
        out << " Dump of " << Msg::layout().className.substr(1) << "--> \n";
        for (size_t i = 0; i < spec_.size(); ++i) {
            const SpecField& s = spec_[i];
            if (!s.dump) {
                continue;
            }
            const std::string name = s.name;
            const bool text = s.kind == 't';
            // Text gets a dash after the name and other kinds get a space. m_Referenceid is the
            // exception: it is text but is printed with a space.
            out << (name == "m_Referenceid" ? " m_Referenceid " : " " + name + (text ? "-" : " "));
            if (text) {
                out << expected_[i].text;
            } else if (s.kind == 'b') {
                out << static_cast<char>(expected_[i].number);
            } else {
                out << expected_[i].number;
            }
            out << "\n";
        }
        return out.str();
    }

private:
    void Fill(const SpecField& s, size_t i) {
        // The entry is added before any check can return, so expected_ keeps one entry per row
        // even when a row fails.
        expected_.emplace_back();
        Expected& e = expected_.back();
        if (std::string_view(s.name) == "m_RejectTextLength") {
            PutBigEndian(bytes_, s.offset, kTextLength, 2);
            return;
        }
        const FieldDesc* f = FindField(Msg::layout(), s.name);
        ASSERT_NE(f, nullptr) << s.name << " is not in the layout of " << Msg::layout().className;
        ASSERT_EQ(KindLetter(f->kind), s.kind) << s.name;
        if (s.kind == 't' || s.kind == 'c') {
            ASSERT_EQ(f->width, s.width) << s.name;
        }
        const size_t at = s.offset + (s.afterText ? kTextLength : 0);
        void* member = f->member(static_cast<typename Msg::FieldsType*>(&msg_));
        switch (s.kind) {
            case 't': {
                // Every third text fills its field to the last byte.
                e.text = i % 3 == 0 ? std::string(s.width, static_cast<char>('a' + i % 26))
                                    : "T" + std::to_string(i);
                // Cuts the short form to narrow fields: "T17" in a field of 2 bytes becomes "T1".
                e.text.resize(std::min(e.text.size(), s.width));
                std::memcpy(member, e.text.data(), e.text.size());
                std::memcpy(&bytes_[at], e.text.data(), e.text.size());
                break;
            }
            case 'x': {
                e.text = std::string(kTextLength, 'r');
                std::memcpy(member, e.text.data(), e.text.size());
                *static_cast<int16_t*>(
                    f->lengthMember(static_cast<typename Msg::FieldsType*>(&msg_))) = kTextLength;
                std::memcpy(&bytes_[s.offset], e.text.data(), e.text.size());
                break;
            }
            case 'c':
            case 'h': {
                // The row index doubles as the seed. A code shorter than the field leaves zero
                // bytes behind it, from the initial fill of bytes_.
                const int32_t index = PickCode(*f->table, s.width, i);
                ASSERT_GE(index, 0) << s.name;
                e.number = index;
                *static_cast<int32_t*>(member) = index;
                const std::string_view code = f->table->Encode(index);
                std::memcpy(&bytes_[at], code.data(), code.size());
                break;
            }
            case 'b':
                e.number = 'A' + static_cast<int>(i % 26);
                *static_cast<char*>(member) = static_cast<char>(e.number);
                bytes_[at] = static_cast<uint8_t>(e.number);
                break;
            case 's':
                e.number = 0x0100 + static_cast<int>(i);
                *static_cast<int16_t*>(member) = static_cast<int16_t>(e.number);
                PutBigEndian(bytes_, at, static_cast<uint64_t>(e.number), 2);
                break;
            case 'l':
                e.number = 0x01020300 + static_cast<int32_t>(i);
                *static_cast<int32_t*>(member) = static_cast<int32_t>(e.number);
                PutBigEndian(bytes_, at, static_cast<uint64_t>(e.number), 4);
                break;
            case 'q':
                // The eight bytes all differ for small row indexes above 7, so a swapped or
                // dropped byte shows up.
                e.number = 0x0102030405060700LL + static_cast<int64_t>(i);
                *static_cast<int64_t*>(member) = e.number;
                PutBigEndian(bytes_, at, static_cast<uint64_t>(e.number), 8);
                break;
        }
    }

    // A reference, not a copy: the table passed in has to live as long as this object.
    const std::vector<SpecField>& spec_;
    Msg msg_;
    std::vector<uint8_t> bytes_;
    std::vector<Expected> expected_;
    size_t size_ = 0;
    bool hasText_ = false;
};

std::string DumpOf(const TBaseMessage& m) {
    std::ostringstream out;
    m.Dump(out);
    return out.str();
}

template <typename Msg>
void CheckClass(const std::vector<SpecField>& spec, size_t baseSize, bool checkDump = true) {
    SCOPED_TRACE(std::string(Msg::layout().className));
    const Golden<Msg> golden(spec, baseSize);
    // A table with a text has one row more than the layout has fields, because the text length
    // gets a row but no field.
    ASSERT_EQ(Msg::layout().fields.size() + (golden.size() > baseSize ? 1 : 0), spec.size())
        << "the layout and the wire table differ in their fields";

    // Pack gives exactly the golden bytes, and needs exactly that much room.
    std::vector<uint8_t> out(golden.size() + 16, 0xEE);
    // The buffer starts as 0xEE, so padding that Pack does not write as zero makes the next
    // comparison fail.
    ASSERT_EQ(golden.message().Pack(out), static_cast<int>(golden.size()));
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + golden.size()), golden.bytes());
    // One byte too little room must give 0, not a partial count.
    EXPECT_EQ(golden.message().Pack(MutableBytes(out.data(), golden.size() - 1)), 0);

    // Unpack of the golden bytes, with trailing bytes after them, gives every field back.
    std::vector<uint8_t> longer = golden.bytes();
    longer.insert(longer.end(), {1, 2, 3});
    Msg got;
    int offset = 0;
    ASSERT_EQ(got.Unpack(longer, &offset), static_cast<int>(golden.size()));
    EXPECT_EQ(offset, static_cast<int>(golden.size()));
    golden.ExpectFields(got);
    std::vector<uint8_t> again(golden.size());
    ASSERT_EQ(got.Pack(again), static_cast<int>(golden.size()));
    EXPECT_EQ(again, golden.bytes());

    // Every short body fails, leaving the offset and the object as they were.
    for (size_t n = 0; n < golden.size(); ++n) {
        Msg kept = golden.message();
        int at = 0;
        // Unpack reports a short body with -1, where Pack reports short room with 0.
        ASSERT_EQ(kept.Unpack(ConstBytes(golden.bytes().data(), n), &at), -1) << n << " bytes";
        ASSERT_EQ(at, 0);
        std::vector<uint8_t> check(golden.size());
        kept.Pack(check);
        ASSERT_EQ(check, golden.bytes()) << "changed by a failed unpack of " << n << " bytes";
    }

    if (checkDump) {
        EXPECT_EQ(DumpOf(golden.message()), golden.ExpectedDump());
    }
    // The name is read back up to its terminator, so it may have at most 63 characters.
    char name[64] = {};
    golden.message().GetClassName(name);
    EXPECT_EQ(std::string_view(name), Msg::layout().className);
}
}  // namespace
}  // namespace pelk::common
