/*
 * Builds a list of made-up exchange announcements for one session date; the same seed, date and
 * count give the same list. One generator feeds the choices in turn: the time gap, priority,
 * exchange, headline and sentences. The order of those draws is part of the result, so adding,
 * dropping or moving one changes what follows it.
 */
#include "pelk/gen/news_archive.h"

#include <algorithm>
#include <array>

namespace pelk::gen {
namespace {

class NewsRandom {
public:
    explicit NewsRandom(uint64_t seed) : state_(seed ^ 0x4E3A5A7C1DULL) {}
    uint64_t Next() {
        // The step is odd, so the state wraps through all 64-bit values before it repeats; the
        // lines below scramble only the copy in z.
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A bound of 0 returns 0 without advancing the state.
    uint64_t Below(uint64_t bound) { return bound == 0 ? 0 : Next() % bound; }

private:
    uint64_t state_;
};

constexpr std::array<const char*, 8> kSubjects = {
    "Board meeting",       "Quarterly results", "Dividend declared", "Trading window closure",
    "Change in directors", "Bonus issue",       "Credit rating",     "Clarification sought"};
constexpr std::array<const char*, 6> kCompanies = {"Aravali Steel",    "Bharat Looms",
                                                   "Coromandel Power", "Deccan Pharma",
                                                   "Everest Cements",  "Gomti Finance"};
constexpr std::array<const char*, 5> kSentences = {
    "The company has informed the exchange of the outcome of its meeting held today. ",
    "Shareholders are requested to note the record date fixed for the purpose. ",
    "Revenue for the quarter rose against the same quarter of the previous year. ",
    "The board has approved the proposal subject to the approval of shareholders. ",
    "Investors are advised to refer to the detailed filing for further information. "};

}  // namespace

std::vector<NewsItem> BuildNewsArchive(uint64_t seed, int32_t sessionDate, size_t count) {
    NewsRandom random(seed);
    std::vector<NewsItem> items;
    int32_t seconds = 9 * 3600 + 15 * 60;
    for (size_t i = 0; i < count; ++i) {
        // Each item comes 20 to 619 seconds after the one before, the first counted from 09:15.
        seconds += static_cast<int32_t>(20 + random.Below(600));
        NewsItem n;
        n.date = sessionDate;
        // Packs the clock as HHMMSS: 33420 seconds gives 9, 17 and 0, so 91700.
        n.time = (seconds / 3600) * 10000 + (seconds / 60 % 60) * 100 + seconds % 60;
        n.stamp = static_cast<int64_t>(n.time) * 1000 + static_cast<int64_t>(i % 1000);
        n.priority = static_cast<int32_t>(random.Below(4));
        n.exchange = static_cast<int32_t>(random.Below(2));
        const std::string company = kCompanies[random.Below(kCompanies.size())];
        n.headline = company + " - " + kSubjects[random.Below(kSubjects.size())];
        // A dash in the text the way the exchanges send it: 0x97, or 0xC2 before it.
        const size_t sentences = 1 + random.Below(4);
        for (size_t k = 0; k < sentences; ++k) {
            n.text += kSentences[random.Below(kSentences.size())];
        }
        if (i % 5 == 1) {
            n.text += "Period \x97 quarter ended.";
        } else if (i % 5 == 3) {
            n.text += "Ref \xC2\x97 filing.";
        }
        if (i % 13 == 7) {  // a long announcement, cut at the longest text
            // Whole sentences are added until the limit is reached or passed; the resize below
            // trims the excess.
            while (n.text.size() < kMaxNewsTextBytes) {
                n.text += kSentences[random.Below(kSentences.size())];
            }
        }
        // The min keeps a shorter text from being padded with zero bytes.
        n.text.resize(std::min(n.text.size(), kMaxNewsTextBytes));
        items.push_back(std::move(n));
    }
    return items;
}

}  // namespace pelk::gen
