#pragma once
// The positions of a fixed list of field names in a watch's grid, looked up again only when the
// grid's column set changes: a price writes and reads dozens of cells, and a lookup by name costs
// as much as the write.

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace controls {
class IQuoteGrid;
}

namespace watch {

class FieldPositions {
public:
    // The names are kept by address: string literals or a list that outlives this.
    explicit FieldPositions(std::span<const char* const> names);

    // The grid's position of each name (-1 for none), in the order of the names.
    const std::vector<int32_t>& of(controls::IQuoteGrid& grid);

private:
    struct Known {
        int64_t stamp = -1;
        std::vector<int32_t> at;
    };
    std::span<const char* const> names_;
    // Keyed by the grid; a stamp is never reused, so an entry left by a closed grid whose
    // address comes back is refreshed. A few watches are open at once.
    std::unordered_map<const controls::IQuoteGrid*, Known> known_;
};

}  // namespace watch
