#pragma once
// The indices of the broadcast market: their broadcast names, exchanges and opening levels,
// shared by the generated sector list (which names every one of them) and pelksim's market.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pelk::gen {

// The index underlyings of the generated futures and options.
inline constexpr std::array<const char*, 4> kIndexUnderlyings = {"PLKFIFTY", "PLKBANK", "PLKFIN",
                                                                 "PLKMID"};

// The sector names of the generated sector list; each has a sector index of its own.
inline constexpr std::array<const char*, 6> kSectorNames = {"Banking", "Energy",  "Pharma",
                                                            "Metals",  "Telecom", "Software"};

struct BroadcastIndex {
    std::string name;      // the broadcast name, also the sector list's id and description
    int32_t exchange = 0;  // exchange index of the code tables
    int32_t level = 0;     // opening value: hundredths, ten-thousandths for a currency pair
    bool currency = false;
};

// True for the four reference rates that carry four decimals.
bool IsCurrencyPair(const std::string& name);

// The sector index of a sector name: "IDX" and the name in capitals ("IDXBANKING").
std::string SectorIndexName(const std::string& sector);

// NIFTY, SENSEX, UVO, ZET, the four currency pairs and one index per sector, in that order.
std::vector<BroadcastIndex> BroadcastIndices();

}  // namespace pelk::gen
