#pragma once
// A master table of the main program: row records whose columns are references into the bytes
// of the file they were read from, with hashed indexes on the columns the lookups search.
//
// The row model is the one the lookups are specified over: rows 0..RowCount()-1, every column
// of one table as long as the others, rows that no line filled reading as empty text. Only
// filled rows are ever matched; a lookup takes the candidates of its key from an index (rows
// whose key, trimmed and upper-cased, hashes alike, in row order) and tests each with its own
// comparison, so first-match and last-match rules hold as in a scan from row 0.

#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/refdata/RefText.h"
#include "core/vb/VbError.h"

namespace refdata {

struct TextRef {
    uint32_t offset = 0;  // the top bit marks a derived text
    uint32_t size = 0;
};

// The bytes of one file as read, and the texts a reader derives from its lines (unique ids,
// constant columns) kept beside them.
class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(std::string file) : file_(std::move(file)) {}

    std::string_view file() const { return file_; }
    // A view that lies inside file().
    TextRef RefOf(std::string_view inside) const {
        return {static_cast<uint32_t>(inside.data() - file_.data()),
                static_cast<uint32_t>(inside.size())};
    }
    TextRef Add(std::string_view text) {
        const TextRef ref{static_cast<uint32_t>(derived_.size()) | kDerived,
                          static_cast<uint32_t>(text.size())};
        derived_.append(text);
        return ref;
    }
    std::string_view View(TextRef ref) const {
        const std::string& base = (ref.offset & kDerived) != 0 ? derived_ : file_;
        return std::string_view(base).substr(ref.offset & ~kDerived, ref.size);
    }
    size_t bytes() const { return file_.capacity() + derived_.capacity(); }

private:
    static constexpr uint32_t kDerived = 0x80000000u;
    std::string file_;
    std::string derived_;
};

// Row numbers by key hash, open addressing with linear probing. Rows are inserted in ascending
// order and never removed, so the rows of one hash are met in ascending order along the probe.
class HashIndex {
public:
    void Reset(size_t expected) {
        size_t capacity = 16;
        while (capacity < expected + expected / 2 + 1) {
            capacity *= 2;
        }
        slots_.assign(capacity, Slot{});
        mask_ = static_cast<uint32_t>(capacity - 1);
        count_ = 0;
    }
    void Insert(uint32_t hash, uint32_t row) {
        if ((count_ + 1) * 3 > slots_.size() * 2) {
            Grow();
        }
        Place(hash, row);
        ++count_;
    }
    // Calls fn(row) for the rows of the hash in ascending order until fn returns true.
    template <typename Fn>
    void ForEach(uint32_t hash, Fn&& fn) const {
        if (slots_.empty()) {
            return;
        }
        for (uint32_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.row == 0) {
                return;
            }
            if (slot.hash == hash && fn(static_cast<int>(slot.row - 1))) {
                return;
            }
        }
    }
    size_t bytes() const { return slots_.capacity() * sizeof(Slot); }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t row = 0;  // row + 1; 0 marks a free slot
    };
    void Place(uint32_t hash, uint32_t row) {
        uint32_t i = hash & mask_;
        while (slots_[i].row != 0) {
            i = (i + 1) & mask_;
        }
        slots_[i] = Slot{hash, row + 1};
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        mask_ = static_cast<uint32_t>(slots_.size() - 1);
        // Re-placing in slot order could break the ascending order of one hash, so re-place
        // by row.
        std::vector<Slot> live;
        live.reserve(count_);
        for (const Slot& s : old) {
            if (s.row != 0) {
                live.push_back(s);
            }
        }
        std::sort(live.begin(), live.end(),
                  [](const Slot& a, const Slot& b) { return a.row < b.row; });
        for (const Slot& s : live) {
            Place(s.hash, s.row - 1);
        }
    }

    std::vector<Slot> slots_;
    uint32_t mask_ = 0;
    size_t count_ = 0;
};

template <typename Col>
class MasterTable {
public:
    static constexpr size_t kColumns = static_cast<size_t>(Col::Count);
    // An index on a column, or on a key derived from it (a view into the column's text).
    using DeriveKey = std::string_view (*)(std::string_view column);
    struct IndexSpec {
        Col column;
        DeriveKey derive = nullptr;
    };
    struct Row {
        uint32_t buffer = 0;  // 1-based into buffers_; 0: no line filled the row
        std::array<TextRef, kColumns> cols{};
    };

    explicit MasterTable(std::vector<IndexSpec> indexes = {}) : specs_(std::move(indexes)) {
        indexes_.resize(specs_.size());
    }

    // The common row count: rows 0..RowCount()-1.
    int RowCount() const { return rowCount_; }
    bool Filled(int row) const {
        return row >= 0 && row < static_cast<int>(rows_.size()) &&
               rows_[static_cast<size_t>(row)].buffer != 0;
    }
    // Unchecked but safe: a row outside the filled ones reads as empty text.
    std::string_view View(int row, Col col) const {
        if (!Filled(row)) {
            return {};
        }
        const Row& r = rows_[static_cast<size_t>(row)];
        return buffers_[r.buffer - 1]->View(r.cols[static_cast<size_t>(col)]);
    }
    QString Text(int row, Col col) const { return ToQString(View(row, col)); }
    // The column array's element: outside rows 0..RowCount()-1, subscript out of range.
    QString Get(int row, Col col) const {
        if (row < 0 || row >= rowCount_) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        return Text(row, col);
    }

    // Calls fn(row) for every filled row in ascending order.
    template <typename Fn>
    void ForEachFilled(Fn&& fn) const {
        for (size_t i = 0; i < rows_.size(); ++i) {
            if (rows_[i].buffer != 0) {
                fn(static_cast<int>(i));
            }
        }
    }

    // The first (last) filled row whose key matches the argument under the index's
    // normalisation and passes pred; -1 when none does.
    template <typename Pred>
    int First(size_t index, const Arg& key, Pred&& pred) const {
        int found = -1;
        Candidates(index, key, [&](int row) {
            if (pred(row)) {
                found = row;
                return true;
            }
            return false;
        });
        return found;
    }
    template <typename Pred>
    int Last(size_t index, const Arg& key, Pred&& pred) const {
        int found = -1;
        Candidates(index, key, [&](int row) {
            if (pred(row)) {
                found = row;
            }
            return false;
        });
        return found;
    }

    // Counts the writes: a value looked up in the table stays good while this stays the same.
    uint64_t Generation() const { return generation_; }

    // Writing, for the readers.
    void Clear() {
        ++generation_;
        rows_.clear();
        buffers_.clear();
        rowCount_ = 0;
        dirty_ = true;
        Reindex();
    }
    // Sets the common row count; filled rows beyond it are dropped.
    void Resize(int rowCount) {
        ++generation_;
        rowCount_ = std::max(rowCount, 0);
        if (rows_.size() > static_cast<size_t>(rowCount_)) {
            rows_.resize(static_cast<size_t>(rowCount_));
            dirty_ = true;
        }
    }
    // Empties the rows from `row` on, keeping the row count.
    void EmptyFrom(int row) {
        ++generation_;
        if (row >= 0 && rows_.size() > static_cast<size_t>(row)) {
            rows_.resize(static_cast<size_t>(row));
            dirty_ = true;
        }
    }
    uint32_t Attach(std::shared_ptr<TextBuffer> buffer) {
        buffers_.push_back(std::move(buffer));
        return static_cast<uint32_t>(buffers_.size());
    }
    // The row to fill, emptied; rows before it that nothing filled stay empty.
    Row& Fill(int row, uint32_t buffer) {
        ++generation_;
        if (rows_.size() <= static_cast<size_t>(row)) {
            rows_.resize(static_cast<size_t>(row) + 1);
        }
        Row& r = rows_[static_cast<size_t>(row)];
        r = Row{};
        r.buffer = buffer;
        dirty_ = true;
        return r;
    }
    // Rebuilds the indexes after rows were written (nothing to do otherwise).
    void Reindex() {
        if (!dirty_) {
            return;
        }
        dirty_ = false;
        ++generation_;
        rows_.shrink_to_fit();
        for (size_t i = 0; i < specs_.size(); ++i) {
            Index& index = indexes_[i];
            index.emptyKeys.clear();
            size_t keys = 0;
            for (size_t row = 0; row < rows_.size(); ++row) {
                keys +=
                    rows_[row].buffer != 0 && !TrimSpaces(KeyOf(i, static_cast<int>(row))).empty();
            }
            index.hashes.Reset(keys);
            for (size_t row = 0; row < rows_.size(); ++row) {
                if (rows_[row].buffer == 0) {
                    continue;
                }
                const std::string_view key = KeyOf(i, static_cast<int>(row));
                if (TrimSpaces(key).empty()) {
                    index.emptyKeys.push_back(static_cast<int>(row));
                } else {
                    index.hashes.Insert(KeyHash(key), static_cast<uint32_t>(row));
                }
            }
            index.emptyKeys.shrink_to_fit();
        }
    }

    size_t bytes() const {
        size_t total = rows_.capacity() * sizeof(Row);
        for (const auto& b : buffers_) {
            total += b->bytes();
        }
        for (const Index& index : indexes_) {
            total += index.hashes.bytes() + index.emptyKeys.capacity() * sizeof(int);
        }
        return total;
    }

private:
    struct Index {
        HashIndex hashes;
        std::vector<int> emptyKeys;  // filled rows whose key is blank, kept out of the hash
    };

    std::string_view KeyOf(size_t index, int row) const {
        const std::string_view column = View(row, specs_[index].column);
        return specs_[index].derive != nullptr ? specs_[index].derive(column) : column;
    }

    template <typename Fn>
    void Candidates(size_t index, const Arg& key, Fn&& fn) const {
        if (!key.valid()) {
            return;
        }
        const Index& ix = indexes_[index];
        if (TrimSpaces(key.view()).empty()) {
            for (const int row : ix.emptyKeys) {
                if (fn(row)) {
                    return;
                }
            }
            return;
        }
        ix.hashes.ForEach(KeyHash(key.view()), fn);
    }

    std::vector<IndexSpec> specs_;
    std::vector<Index> indexes_;
    std::vector<Row> rows_;
    std::vector<std::shared_ptr<TextBuffer>> buffers_;
    int rowCount_ = 0;
    bool dirty_ = false;
    uint64_t generation_ = 0;
};

}  // namespace refdata
