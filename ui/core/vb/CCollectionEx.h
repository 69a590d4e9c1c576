#pragma once
// The program's one ordered list of shared objects, each entry with an optional text key:
// positions count from 1, keys are unique within a list and match without regard to case, as
// the runtime's collections do. Typed lists (the fund scheme and IPO issue lists) are thin
// faces over it (refdata::RecordList).

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace vb {

// An entry named by its position (from 1) or by its key.
using CollectionIndex = std::variant<int32_t, QString>;

class CCollectionEx {
public:
    using Object = std::shared_ptr<const void>;

    CCollectionEx() = default;
    ~CCollectionEx();
    CCollectionEx(const CCollectionEx&) = default;
    CCollectionEx& operator=(const CCollectionEx&) = default;
    CCollectionEx(CCollectionEx&&) noexcept = default;
    CCollectionEx& operator=(CCollectionEx&&) noexcept = default;

    // Appends, or inserts ahead of Before, or behind After (After wins when both are given).
    // A key already present (error 457) or a place that names no entry (error 5) raises
    // err::VbError and leaves the list as it was.
    void Add(Object newObj, const std::optional<QString>& Key = std::nullopt,
             const std::optional<CollectionIndex>& Before = std::nullopt,
             const std::optional<CollectionIndex>& After = std::nullopt);
    // Nothing happens when no entry has that position or key.
    void Remove(const CollectionIndex& Index);
    // Removes every entry, the last first.
    void Clear();
    // Null when no entry has that position or key.
    Object Item(const CollectionIndex& Index) const;
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }

    // The object at a 0-based place, for the typed faces' iteration.
    const Object& at(size_t place) const { return entries_[place].object; }

private:
    struct Entry {
        Object object;
        std::optional<QString> key;
    };
    std::optional<size_t> placeOf(const CollectionIndex& index) const;

    std::vector<Entry> entries_;
};

}  // namespace vb
