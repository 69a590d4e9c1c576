/*
 * Makes two kinds of printable text. Prng derives a repeatable sequence from a seed and a stream
 * name, with Printable drawing through Below and Next; SecurePrintable takes bytes from the system
 * instead and cannot be repeated.
 */
#include "pelk/sim/prng.h"

#include <sys/random.h>

#include <cerrno>

namespace pelk::sim {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

Prng::Prng(uint64_t seed, std::string_view stream) {
    // FNV-1a of the stream name, mixed into the seed.
    uint64_t h = 1469598103934665603ull;
    for (const char c : stream) {
        h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    uint64_t x = seed ^ h;
    // The successive SplitMix outputs differ from each other, so the state cannot be all zero,
    // from which xoshiro256** would give nothing but zeros.
    for (auto& s : s_) {
        s = SplitMix(x);
    }
}

uint64_t Prng::Next() {
    // xoshiro256**
    const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

uint64_t Prng::Below(uint64_t bound) {
    // A bound of 0 gives 0 and leaves the state where it was.
    return bound == 0 ? 0 : Next() % bound;
}

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
}  // namespace

std::string Prng::Printable(size_t length) {
    std::string s(length, ' ');
    for (auto& c : s) {
        c = kAlphabet[Below(sizeof kAlphabet - 1)];
    }
    return s;
}

std::string SecurePrintable(size_t length) {
    constexpr size_t kLetters = sizeof kAlphabet - 1;
    // Bytes at or above the largest multiple of the alphabet are drawn again, so that every
    // character is equally likely.
    constexpr unsigned kLimit = 256 - 256 % kLetters;
    std::string s;
    unsigned char bytes[64];
    while (s.size() < length) {
        const ssize_t n = getrandom(bytes, sizeof bytes, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // On failure the text is empty, not short, so a caller can tell by its size.
            return {};
        }
        for (ssize_t i = 0; i < n && s.size() < length; ++i) {
            if (bytes[i] < kLimit) {
                s += kAlphabet[bytes[i] % kLetters];
            }
        }
    }
    return s;
}

}  // namespace pelk::sim
