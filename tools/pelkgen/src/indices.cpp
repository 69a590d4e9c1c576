#include "pelk/gen/indices.h"

#include <cctype>

namespace pelk::gen {

bool IsCurrencyPair(const std::string& name) {
    return name == "USDINR" || name == "GBPINR" || name == "JPYINR" || name == "EURINR";
}

std::string SectorIndexName(const std::string& sector) {
    std::string name = "IDX";
    for (const char c : sector) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name.substr(0, 12);  // the broadcast symbol's width
}

std::vector<BroadcastIndex> BroadcastIndices() {
    std::vector<BroadcastIndex> out = {
        {"NIFTY", 0, 2150000},     {"SENSEX", 1, 7120000},      {"UVO", 0, 1854320},
        {"ZET", 1, 962275},        {"USDINR", 0, 831234, true}, {"GBPINR", 0, 1052180, true},
        {"JPYINR", 0, 5612, true}, {"EURINR", 0, 904567, true},
    };
    int32_t level = 3125040;
    for (const char* sector : kSectorNames) {
        out.push_back({SectorIndexName(sector), 0, level, false});
        level += 612370;
    }
    return out;
}

}  // namespace pelk::gen
