/*
 * Keeps the entries in one vector and finds them through placeOf, which turns a position or key
 * into a 0-based place. Add, Remove and Item differ in how they treat a missing entry: Add raises
 * for a missing anchor, Remove does nothing and Item returns null.
 */
#include "core/vb/CCollectionEx.h"

#include "core/vb/VbError.h"

namespace vb {
namespace {

constexpr int32_t kDuplicateKey = 457;

}  // namespace

CCollectionEx::~CCollectionEx() {
    Clear();
}

// A text index is only ever compared with keys, so "2" does not mean position 2. Entries without a
// key can be found by position alone.
std::optional<size_t> CCollectionEx::placeOf(const CollectionIndex& index) const {
    if (const auto* position = std::get_if<int32_t>(&index)) {
        if (*position >= 1 && *position <= Count()) {
            return static_cast<size_t>(*position - 1);
        }
        return std::nullopt;
    }
    const QString& key = std::get<QString>(index);
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key && entries_[i].key->compare(key, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return std::nullopt;
}

void CCollectionEx::Add(Object newObj, const std::optional<QString>& Key,
                        const std::optional<CollectionIndex>& Before,
                        const std::optional<CollectionIndex>& After) {
    // Both checks come before the insert, so a raise leaves the list unchanged.
    if (Key && placeOf(*Key)) {
        err::Raise(kDuplicateKey,
                   QStringLiteral("This key is already associated with an element of this "
                                  "collection"));
    }
    size_t place = entries_.size();
    const std::optional<CollectionIndex>& anchor = After ? After : Before;
    if (anchor) {
        const std::optional<size_t> found = placeOf(*anchor);
        if (!found) {
            err::Raise(err::kInvalidCall);
        }
        // Before position 2 gives place 1; After position 2 gives place 2.
        place = After ? *found + 1 : *found;
    }
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(place),
                    Entry{std::move(newObj), Key});
}

void CCollectionEx::Remove(const CollectionIndex& Index) {
    if (const std::optional<size_t> place = placeOf(Index)) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*place));
    }
}

void CCollectionEx::Clear() {
    // Popping one by one fixes the release order, which vector::clear does not promise.
    while (!entries_.empty()) {
        entries_.pop_back();
    }
}

CCollectionEx::Object CCollectionEx::Item(const CollectionIndex& Index) const {
    const std::optional<size_t> place = placeOf(Index);
    return place ? entries_[*place].object : nullptr;
}

}  // namespace vb
