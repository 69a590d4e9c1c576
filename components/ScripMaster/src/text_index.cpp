#include "text_index.h"

#include <bit>
#include <cstring>

namespace scripmaster {

uint64_t TextIndex::Hash(std::string_view key) {
    // FNV-1a with a final mix: keys are short (tokens, symbols, contract names).
    uint64_t h = 0xCBF29CE484222325ULL;
    for (const char c : key) {
        h = (h ^ static_cast<uint8_t>(c)) * 0x100000001B3ULL;
    }
    return h ^ (h >> 29);
}

void TextIndex::Reserve(size_t count) {
    if (count > entries_.capacity()) {
        entries_.reserve(count);
    }
    const size_t wanted = std::bit_ceil(count + count / 2 + 16);
    if (wanted > slots_.size()) {
        slots_.assign(wanted, 0);
        const size_t mask = slots_.size() - 1;
        for (size_t i = 0; i < entries_.size(); ++i) {
            size_t s = Hash({entries_[i].key, entries_[i].length}) & mask;
            while (slots_[s] != 0) {
                s = (s + 1) & mask;
            }
            slots_[s] = static_cast<uint32_t>(i + 1);
        }
    }
}

void TextIndex::Grow() {
    Reserve(entries_.size() * 2 + 16);
}

// The slot holding the key, or the free slot where it belongs. At most two thirds of the
// slots are taken: short probes, and a third less memory than half-empty tables.
size_t TextIndex::Probe(std::string_view key) const {
    const size_t mask = slots_.size() - 1;
    size_t s = Hash(key) & mask;
    while (slots_[s] != 0) {
        const Entry& e = entries_[slots_[s] - 1];
        if (e.length == key.size() &&
            (key.empty() || std::memcmp(e.key, key.data(), key.size()) == 0)) {
            return s;
        }
        s = (s + 1) & mask;
    }
    return s;
}

bool TextIndex::Insert(std::string_view key, uint32_t value) {
    if ((entries_.size() + 1) * 3 > slots_.size() * 2) {
        Grow();
    }
    const size_t s = Probe(key);
    if (slots_[s] != 0) {
        return false;
    }
    entries_.push_back({key.data(), static_cast<uint32_t>(key.size()), value});
    slots_[s] = static_cast<uint32_t>(entries_.size());
    return true;
}

const uint32_t* TextIndex::Find(std::string_view key) const {
    if (slots_.empty()) {
        return nullptr;
    }
    const uint32_t slot = slots_[Probe(key)];
    return slot == 0 ? nullptr : &entries_[slot - 1].value;
}

void TextIndex::Clear() {
    entries_.clear();
    slots_.clear();
}

}  // namespace scripmaster
