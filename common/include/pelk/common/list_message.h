#pragma once
// Message classes whose head counts the entries that follow it on the wire: the head's own
// layout, then as many entries as its 16-bit count says. Unpack reads the head and the entries;
// a body that ends before them fails and leaves the object as it was. Pack writes nothing (and
// returns 0) when the whole message does not fit the output.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "pelk/common/message.h"

namespace pelk::common {

// The wire size of a layout without counted texts.
constexpr size_t FixedWireSize(std::span<const FieldDesc> fields) {
    size_t size = 0;
    for (const FieldDesc& f : fields) {
        size += f.width;
    }
    return size;
}

// ---- List holders ---------------------------------------------------------------------------

// Which entries a list holder packs behind its head.
enum class PackEntries {
    Held,     // every entry held
    Counted,  // entries 0 to count - 1 that exist
};

// A message class whose head counts the entries that follow it on the wire. Head is the head's
// message class, Count the head's 16-bit count field.
// No name for the entries in the Dump.
inline constexpr std::string_view kNoRowLabel{};

// RowLabel, when not empty, names the entries in the Dump: "  Dump of Structure --> <label>
// [ i ] " before each entry's own Dump.
template <typename Head, typename Entry, auto Count, PackEntries Packed, bool DumpEntries,
          size_t Reserved, const std::string_view* RowLabel = &kNoRowLabel>
class ListMessage : public Head {
public:
    ListMessage() { entries_.reserve(Reserved); }

    int Pack(MutableBytes out) const override {
        const size_t size = PackedSize();
        if (size > out.size()) {
            return 0;
        }
        int at = Head::Pack(out);
        for (const Entry* entry : Packable()) {
            at += entry->Pack(out.subspan(static_cast<size_t>(at)));
        }
        return at;
    }
    int Unpack(ConstBytes in, int* offset) override {
        int at = offset != nullptr ? *offset : 0;
        Head head(static_cast<const Head&>(*this));
        if (head.Head::Unpack(in, &at) < 0) {
            return -1;
        }
        std::vector<Entry> entries;
        entries.reserve(Reserved);
        for (int i = 0; i < head.*Count; ++i) {
            Entry entry;
            if (entry.Unpack(in, &at) < 0) {
                return -1;
            }
            entries.push_back(std::move(entry));
        }
        static_cast<Head&>(*this) = head;
        entries_ = std::move(entries);
        if (offset != nullptr) {
            *offset = at;
        }
        return at;
    }
    void Dump(std::ostream& out) const override {
        Head::Dump(out);
        if constexpr (DumpEntries) {
            for (size_t i = 0; i < entries_.size(); ++i) {
                if (!RowLabel->empty()) {
                    out << "  Dump of Structure --> " << *RowLabel << " [ " << i << " ] "
                        << std::endl;
                }
                entries_[i].Dump(out);
            }
        }
    }
    size_t PackedSize() const {
        size_t size = Head::PackedSize();
        for (const Entry* entry : Packable()) {
            size += entry->PackedSize();
        }
        return size;
    }

    // The entry at the index; null when there is none.
    const Entry* GetEntry(int16_t index) const {
        return index >= 0 && static_cast<size_t>(index) < entries_.size() ? &entries_[index]
                                                                          : nullptr;
    }
    Entry* GetEntry(int16_t index) {
        return index >= 0 && static_cast<size_t>(index) < entries_.size() ? &entries_[index]
                                                                          : nullptr;
    }
    const Entry* GetLastEntry() const { return entries_.empty() ? nullptr : &entries_.back(); }
    void AddEntry(Entry entry) { entries_.push_back(std::move(entry)); }
    // The entries as they were read or added.
    const std::vector<Entry>& Entries() const { return entries_; }
    void DeleteAllEntries() { entries_.clear(); }
    size_t EntryCount() const { return entries_.size(); }

private:
    std::vector<const Entry*> Packable() const {
        size_t n = entries_.size();
        if constexpr (Packed == PackEntries::Counted) {
            n = std::min(n, static_cast<size_t>(std::max<int>(0, this->*Count)));
        }
        std::vector<const Entry*> out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            out.push_back(&entries_[i]);
        }
        return out;
    }

    std::vector<Entry> entries_;
};

}  // namespace pelk::common
