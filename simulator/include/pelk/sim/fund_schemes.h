#pragma once
// What pelksim tells of a fund scheme beyond its code: the name its books show, the day's NAV
// and what a holding of it cost, all worked out from the code alone so that every answer of a
// run (and of any run) gives the same figures.

#include <cstdint>
#include <string>
#include <string_view>

namespace pelk::sim {

// "Arvan Growth Fund - Direct Plan" and the like; the code itself for a code without digits.
std::string FundSchemeName(std::string_view code);
// The day's NAV in 1/10000, between 10 and 250.
int32_t FundSchemeNav1e4(std::string_view code);
// What units held (1/10000) cost at the average price they were bought at, in 1/10000.
int64_t FundHoldingCost1e4(std::string_view code, int64_t units1e4);

}  // namespace pelk::sim
