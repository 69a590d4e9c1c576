/*
 * Holds the fund schemes generated from a seed, keyed by code, and answers for their names, NAVs
 * and an invented cost of a holding. A code it does not know comes back as its own name and has a
 * NAV, and so a cost, of zero.
 */
#include "pelk/sim/fund_schemes.h"

#include "pelk/gen/session_date.h"

namespace pelk::sim {
namespace {

// The number in the code ("42" gives 42); 0 when it has none.
uint32_t Number(std::string_view code) {
    uint32_t n = 0;
    for (const char c : code) {
        if (c >= '0' && c <= '9') {
            n = n * 10 + static_cast<uint32_t>(c - '0');
        }
    }
    return n;
}

// Scatters neighbouring numbers, so that codes 42 and 43 get unrelated percentages, while one code
// gives the same result each time.
uint32_t Mix(uint32_t n) {
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    return n ^ (n >> 16);
}

}  // namespace

gen::Options FundOptions(uint64_t seed) {
    gen::Options o;
    o.seed = seed;
    o.size = gen::Size::Small;
    // The date comes from default options, so the seed has no influence on it.
    o.sessionDate = gen::SessionDate(gen::Options{});
    return o;
}

FundSchemeCatalogue::FundSchemeCatalogue(uint64_t seed) {
    for (gen::FundScheme& s : gen::BuildFundSchemes(FundOptions(seed))) {
        // Copied first, because the scheme itself is moved away in the same call that needs the
        // key.
        std::string code = s.code;
        schemes_.emplace(std::move(code), std::move(s));
    }
}

const gen::FundScheme* FundSchemeCatalogue::Find(std::string_view code) const {
    const auto it = schemes_.find(code);
    return it == schemes_.end() ? nullptr : &it->second;
}

std::string FundSchemeCatalogue::Name(std::string_view code) const {
    const gen::FundScheme* s = Find(code);
    return s != nullptr ? s->name : std::string(code);
}

int32_t FundSchemeCatalogue::Nav1e4(std::string_view code) const {
    const gen::FundScheme* s = Find(code);
    return s != nullptr ? static_cast<int32_t>(s->nav1e4) : 0;
}

int64_t FundSchemeCatalogue::HoldingCost1e4(std::string_view code, int64_t units1e4) const {
    // Bought at 78% to 99% of today's NAV on average.
    const int64_t percent = 78 + static_cast<int64_t>(Mix(Number(code) + 7919) % 22);
    // Dividing early keeps the products small, and the percentage comes last to make up for a
    // missing hundred: 100 units (1000000) at NAV 25.0000 (250000) and 80% give 10000 * 250000 /
    // 10000 * 80 = 20000000, which is Rs 2000.
    return units1e4 / 100 * Nav1e4(code) / 10000 * percent;
}

}  // namespace pelk::sim
