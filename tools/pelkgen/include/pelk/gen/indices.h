#pragma once
// The indices of the broadcast market: their broadcast names, exchanges and opening levels,
// shared by the generated sector list (which names every one of them) and pelksim's market.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pelk::gen {

struct Universe;

// The index underlyings of the generated futures and options, and their opening levels in
// whole points, which the masters price the index futures and options from.
inline constexpr std::array<const char*, 4> kIndexUnderlyings = {"PLKFIFTY", "PLKBANK", "PLKFIN",
                                                                 "PLKMID"};
inline constexpr std::array<int32_t, 4> kIndexUnderlyingLevels = {21500, 46000, 20500, 10300};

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

// The sector of a company, by its trading code: an index into kSectorNames.
size_t SectorOf(const std::string& tradingCode);

// One member of an index: an instrument of the universe and its share of the index's opening
// value. An index then stands at level x sum(weight x price / opening price), so its change is
// its members' changes weighted.
struct IndexMember {
    int32_t token = 0;
    double weight = 0;  // the weights of one index add up to 1
};

struct IndexComposition {
    std::string name;      // the broadcast name
    int32_t exchange = 0;  // exchange index of the code tables
    int32_t level = 0;     // opening value: hundredths, ten-thousandths for a currency pair
    bool currency = false;
    std::vector<IndexMember> members;  // empty when the universe lists none of them
};

// The members of the index underlyings and of every broadcast index, from the universe's
// instruments. Companies are sized by a seeded share count times their opening price:
//   NIFTY and PLKFIFTY: the 50 largest NSE equities (EQ series);
//   SENSEX: the 30 largest of those, as listed on BSE; ZET: the 100 largest BSE equities;
//   UVO and PLKMID: the next 50 NSE equities after the 50 largest;
//   PLKBANK and IDXBANKING: the NSE equities of the Banking sector, and so for every sector;
//   PLKFIN: the Banking sector and the companies named as finance companies;
//   a currency pair: its nearest NSE future, alone.
// The weights are the members' shares of their index's opening market value.
std::vector<IndexComposition> IndexCompositions(const Universe& universe);

}  // namespace pelk::gen
