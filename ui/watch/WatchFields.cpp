/*
 * Caches the column positions of a fixed name list per grid and looks them up again when the
 * grid's stamp differs.
 */
#include "watch/WatchFields.h"

#include <QString>

#include "pelk/controls/quote_grid.h"

namespace watch {

FieldPositions::FieldPositions(std::span<const char* const> names) : names_(names) {}

const std::vector<int32_t>& FieldPositions::of(controls::IQuoteGrid& grid) {
    const int64_t stamp = grid.FieldsStamp();
    auto it = known_.find(&grid);
    if (it == known_.end()) {
        // Bounds the entries left by closed grids; clearing also ends references returned earlier,
        // so callers should not keep them.
        if (known_.size() >= 64) {
            known_.clear();
        }
        it = known_.emplace(&grid, Known{}).first;
    }
    Known& k = it->second;
    if (k.stamp != stamp) {
        k.at.resize(names_.size());
        for (size_t i = 0; i < names_.size(); ++i) {
            k.at[i] = grid.FieldIndex(QString::fromLatin1(names_[i]));
        }
        k.stamp = stamp;
    }
    return k.at;
}

}  // namespace watch
