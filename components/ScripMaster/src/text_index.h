#pragma once
// A text-keyed index: open addressing over a dense entry list. The first insert of a key wins.
// Keys are views: the index does not own their characters, which must outlive it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace scripmaster {

class TextIndex {
public:
    void Reserve(size_t count);
    // False (and nothing changed) when the key is present.
    bool Insert(std::string_view key, uint32_t value);
    const uint32_t* Find(std::string_view key) const;
    size_t size() const { return entries_.size(); }
    void Clear();

    // Entries in insertion order.
    template <typename Fn>
    void ForEach(Fn&& fn) const {
        for (const Entry& e : entries_) {
            fn(std::string_view(e.key, e.length), e.value);
        }
    }

private:
    struct Entry {
        const char* key;
        uint32_t length;
        uint32_t value;
    };
    static uint64_t Hash(std::string_view key);
    void Grow();
    size_t Probe(std::string_view key) const;

    std::vector<Entry> entries_;
    std::vector<uint32_t> slots_;  // entry index + 1; 0 is free
};

}  // namespace scripmaster
