#include "pelk/sim/fund_schemes.h"

#include <array>

namespace pelk::sim {
namespace {

// The number in the code ("S00042" gives 42); 0 when it has none.
uint32_t Number(std::string_view code) {
    uint32_t n = 0;
    for (const char c : code) {
        if (c >= '0' && c <= '9') {
            n = n * 10 + static_cast<uint32_t>(c - '0');
        }
    }
    return n;
}

uint32_t Mix(uint32_t n) {
    n ^= n >> 16;
    n *= 0x7feb352dU;
    n ^= n >> 15;
    n *= 0x846ca68bU;
    return n ^ (n >> 16);
}

constexpr std::array<const char*, 6> kHouses = {"Arvan", "Bhor", "Chandan",
                                                "Dhruv", "Ekam", "Falak"};
constexpr std::array<const char*, 7> kKinds = {
    "Growth Fund",    "Liquid Fund",          "Tax Saver Fund",         "Nifty Index Fund",
    "Small Cap Fund", "Short Term Debt Fund", "Balanced Advantage Fund"};

}  // namespace

std::string FundSchemeName(std::string_view code) {
    const uint32_t n = Number(code);
    if (n == 0) {
        return std::string(code);
    }
    const uint32_t i = n - 1;
    return std::string(kHouses[i % kHouses.size()]) + ' ' +
           kKinds[(i / kHouses.size()) % kKinds.size()] +
           ((i / (kHouses.size() * kKinds.size())) % 2 ? " - Regular Plan" : " - Direct Plan");
}

int32_t FundSchemeNav1e4(std::string_view code) {
    return static_cast<int32_t>(100000 + Mix(Number(code)) % 2400000);
}

int64_t FundHoldingCost1e4(std::string_view code, int64_t units1e4) {
    // Bought at 78% to 99% of today's NAV on average.
    const int64_t percent = 78 + static_cast<int64_t>(Mix(Number(code) + 7919) % 22);
    return units1e4 / 100 * FundSchemeNav1e4(code) / 10000 * percent;
}

}  // namespace pelk::sim
