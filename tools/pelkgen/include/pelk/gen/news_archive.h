#pragma once
// The day's news archive the market-data family of pelksim answers from: headlines with their
// texts, priorities and times, in time order. Deterministic for a seed. Some texts carry the
// bytes 0x97 and 0xC2 that the news windows show as "-", and a few reach 1023 bytes, the longest
// text a news item carries.

#include <cstdint>
#include <string>
#include <vector>

namespace pelk::gen {

struct NewsItem {
    int32_t date = 0;      // yyyymmdd
    int32_t time = 0;      // hhmmss
    int64_t stamp = 0;     // hhmmssmmm, increasing
    int32_t priority = 0;  // 0..3
    int32_t exchange = 0;  // exchange index
    std::string headline;  // up to 128 characters
    std::string text;      // up to 1023 bytes
};

inline constexpr size_t kMaxNewsTextBytes = 1023;

std::vector<NewsItem> BuildNewsArchive(uint64_t seed, int32_t sessionDate, size_t count = 40);

}  // namespace pelk::gen
