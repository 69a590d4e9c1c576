#pragma once
// What pelksim tells of a fund scheme beyond its code: the name its books show, the day's NAV
// and what a holding of it cost. The schemes are the generator's, as it writes them into the
// fund master the workstation reads, so that a book names a scheme as the master does.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "pelk/gen/fund_profiles.h"

namespace pelk::sim {

class FundSchemeCatalogue {
public:
    // The schemes of the demo's fund files for that seed.
    explicit FundSchemeCatalogue(uint64_t seed);

    // The scheme of that code; null for a code the master lacks.
    const gen::FundScheme* Find(std::string_view code) const;
    // The master's scheme name; the code itself for a code the master lacks.
    std::string Name(std::string_view code) const;
    // The day's NAV in 1/10000; 0 for a code the master lacks.
    int32_t Nav1e4(std::string_view code) const;
    // What units held (1/10000) cost at the average price they were bought at, in 1/10000.
    int64_t HoldingCost1e4(std::string_view code, int64_t units1e4) const;

private:
    std::map<std::string, gen::FundScheme, std::less<>> schemes_;
};

// The generator's options of the fund files pelksim serves for a seed.
gen::Options FundOptions(uint64_t seed);

}  // namespace pelk::sim
