#pragma once
// The simulator's seeded random numbers: one stream per listener or family, all drawn from one
// seed, so that a run is repeatable.

#include <cstdint>
#include <string>
#include <string_view>

namespace pelk::sim {

class Prng {
public:
    // The stream name separates the streams of one seed.
    Prng(uint64_t seed, std::string_view stream);
    uint64_t Next();
    // Uniform in [0, bound); 0 for bound 0.
    uint64_t Below(uint64_t bound);
    // Printable characters without blank: [A-Za-z0-9].
    std::string Printable(size_t length);

private:
    uint64_t s_[4];
};

// Printable characters as above from the system's secure random source, for what an outsider
// must not guess (session contexts); empty when the source fails.
std::string SecurePrintable(size_t length);

}  // namespace pelk::sim
