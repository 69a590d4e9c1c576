/*
 * Works out which instruments make up each index and with what weight. IndexCompositions sorts the
 * universe into NSE shares, BSE shares and the nearest currency futures, ranks the shares by a
 * seeded market value and passes stretches of the ranked lists to Weighted. BroadcastIndices
 * supplies names and opening levels, and the name decides the membership, so renaming an index
 * there means changing its branch too. A company's share count and sector come from hashing its
 * trading code, so they need no stored table.
 */
#include "pelk/gen/indices.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

#include "pelk/gen/masters.h"

namespace pelk::gen {
namespace {

constexpr size_t kLargeMembers = 50;
constexpr size_t kSensexMembers = 30;
constexpr size_t kBroadMembers = 100;
constexpr size_t kSectorMembers = 30;

// Spreads small differences in the input over all 64 bits, so that the remainders taken from it
// look unrelated for similar codes.
uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The cast to unsigned char gives the same hash whether the platform's char is signed or not.
uint64_t Hash(std::string_view text) {
    uint64_t h = 1469598103934665603ULL;
    for (const char c : text) {
        h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    return h;
}

// A company's opening market value: a seeded share count (ten million to a billion) times its
// price, the same on every exchange it is listed on.
double MarketValue(uint64_t seed, const Instrument& i) {
    const uint64_t shares = 10'000'000 + Mix(seed ^ Hash(i.tradingCode)) % 990'000'000;
    // A price of at least 1 keeps every value above zero, and so the totals that Weighted divides
    // by. The share count is common to all listings, but each uses its own price.
    return static_cast<double>(shares) * static_cast<double>(std::max(1, i.basePrice1e4));
}

struct Sized {
    const Instrument* instrument = nullptr;
    double value = 0;
};

// Largest first; the token breaks ties, so the order is the same on every platform.
void Rank(std::vector<Sized>& list) {
    std::sort(list.begin(), list.end(), [](const Sized& a, const Sized& b) {
        return a.value != b.value ? a.value > b.value : a.instrument->token < b.instrument->token;
    });
}

// Weights are shares of the chosen stretch, not of the whole list, so they add up to 1 apart from
// rounding. Values 60, 30 and 10 with a count of 2 give 60/90 and 30/90. A start past the end
// gives an empty list, and nothing is divided.
std::vector<IndexMember> Weighted(const std::vector<Sized>& list, size_t from, size_t count) {
    std::vector<IndexMember> out;
    double total = 0;
    for (size_t k = from; k < list.size() && k < from + count; ++k) {
        total += list[k].value;
    }
    for (size_t k = from; k < list.size() && k < from + count; ++k) {
        out.push_back({list[k].instrument->token, list[k].value / total});
    }
    return out;
}

}  // namespace

bool IsCurrencyPair(const std::string& name) {
    return name == "USDINR" || name == "GBPINR" || name == "JPYINR" || name == "EURINR";
}

std::string SectorIndexName(const std::string& sector) {
    std::string name = "IDX";
    for (const char c : sector) {
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // IDX leaves nine letters for the sector: "Technology" becomes IDXTECHNOLOG. Sectors must
    // therefore differ within their first nine letters.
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
        // Gives each sector index a level of its own: 3125040, 3737410, 4349780 and so on.
        level += 612370;
    }
    return out;
}

// The seed plays no part, so a company stays in its sector from one universe to the next. Changing
// the number of sectors moves companies about.
size_t SectorOf(const std::string& tradingCode) {
    return static_cast<size_t>(Mix(Hash(tradingCode)) % kSectorNames.size());
}

std::vector<IndexComposition> IndexCompositions(const Universe& universe) {
    std::vector<Sized> nse;
    std::vector<Sized> bse;
    std::map<std::string, const Instrument*> bseByCode;
    std::map<std::string, const Instrument*> nearFuture;  // currency pair -> nearest NSE future
    for (const Instrument& i : universe.instruments) {
        if (i.segment == Segment::NseEquity && i.series == "EQ") {
            nse.push_back({&i, MarketValue(universe.seed, i)});
        } else if (i.segment == Segment::BseEquity) {
            bse.push_back({&i, MarketValue(universe.seed, i)});
            // If a code is listed twice on BSE, the first listing is kept.
            bseByCode.emplace(i.tradingCode, &i);
        } else if (i.segment == Segment::NseCurrency && i.productCode == "CUF" &&
                   i.spreadBuyToken == 0) {
            // The lookup adds an empty entry for a new pair, and the reference lets the assignment
            // below change the map itself. On equal expiries the first future found stays.
            const Instrument*& near = nearFuture[i.symbol];
            if (near == nullptr || i.expiry < near->expiry) {
                near = &i;
            }
        }
    }
    // Ranking must come before everything below: the leaders, sectors and finance lists are filled
    // in this order and not sorted again.
    Rank(nse);
    Rank(bse);
    // SENSEX: the largest of the NSE leaders, as BSE lists them.
    std::vector<Sized> leadersOnBse;
    for (size_t k = 0; k < nse.size() && k < kLargeMembers; ++k) {
        const auto it = bseByCode.find(nse[k].instrument->tradingCode);
        if (it != bseByCode.end()) {
            // Takes the BSE listing's token but the value from NSE, so the list keeps the NSE
            // ranking.
            leadersOnBse.push_back({it->second, nse[k].value});
        }
    }
    std::vector<std::vector<Sized>> sectors(kSectorNames.size());
    std::vector<Sized> finance;
    for (const Sized& s : nse) {
        const size_t sector = SectorOf(s.instrument->tradingCode);
        sectors[sector].push_back(s);
        // A share can count here and in its own sector, as the name test also lets in companies
        // from outside sector 0.
        if (sector == 0 || s.instrument->securityName.ends_with(" FINANCE LTD")) {
            finance.push_back(s);
        }
    }

    std::vector<IndexComposition> out;
    const auto add = [&](const std::string& name, int32_t exchange, int32_t level, bool currency,
                         std::vector<IndexMember> members) {
        out.push_back({name, exchange, level, currency, std::move(members)});
    };
    const std::vector<IndexMember> large = Weighted(nse, 0, kLargeMembers);
    // The 51st to 100th largest; a universe with 50 shares or fewer leaves this empty.
    const std::vector<IndexMember> mid = Weighted(nse, kLargeMembers, kLargeMembers);
    add(kIndexUnderlyings[0], 0, kIndexUnderlyingLevels[0] * 100, false, large);
    add(kIndexUnderlyings[1], 0, kIndexUnderlyingLevels[1] * 100, false,
        Weighted(sectors[0], 0, kSectorMembers));
    add(kIndexUnderlyings[2], 0, kIndexUnderlyingLevels[2] * 100, false,
        Weighted(finance, 0, kSectorMembers));
    add(kIndexUnderlyings[3], 0, kIndexUnderlyingLevels[3] * 100, false, mid);
    for (const BroadcastIndex& index : BroadcastIndices()) {
        std::vector<IndexMember> members;
        if (index.name == "NIFTY") {
            members = large;
        } else if (index.name == "SENSEX") {
            members = Weighted(leadersOnBse, 0, kSensexMembers);
        } else if (index.name == "UVO") {
            members = mid;
        } else if (index.name == "ZET") {
            members = Weighted(bse, 0, kBroadMembers);
        } else if (index.currency) {
            const auto near = nearFuture.find(index.name);
            // A pair without a future is still added, with no members.
            if (near != nearFuture.end()) {
                members.push_back({near->second->token, 1.0});
            }
        } else {
            for (size_t k = 0; k < kSectorNames.size(); ++k) {
                // Sector indices are recognised by building each sector's name again, the same way
                // BroadcastIndices did, shortening included.
                if (index.name == SectorIndexName(kSectorNames[k])) {
                    members = Weighted(sectors[k], 0, kSectorMembers);
                }
            }
        }
        add(index.name, index.exchange, index.level, index.currency, std::move(members));
    }
    return out;
}

}  // namespace pelk::gen
