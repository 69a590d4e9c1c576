#pragma once
// What the start-of-day download finds on the server besides the day's orders and trades: the
// spread orders among the derivative orders, the day's convert-to-delivery requests (accepted and
// refused), the alerts of the users who have them (every alert kind), and the private news
// (texts of 0, a few and 1023 characters). The same seed always gives the same day.

#include <cstdint>
#include <string>
#include <vector>

#include "pelk/gen/day_book.h"
#include "pelk/gen/options.h"

namespace pelk::gen {

// Whether the n-th order of the day book is a spread order (its order leg number -1).
bool IsSpreadOrder(const DayOrder& order, size_t n);

struct DayConversion {
    std::string client;
    const Instrument* instrument = nullptr;
    int32_t product = 2;
    int32_t exchange = 0;
    int32_t side = 0;  // 0 buy, 1 sell
    int32_t quantity = 0;
    int32_t tradeDate = 0;
    int32_t status = 5;    // the conversion status index: 5 accepted, 6 rejected
    int32_t respcode = 0;  // 0 accepted; a refused request carries its code
    int32_t transactDate = 0;
    int64_t stamp = 0;  // ascending: the download resumes after it
};

struct DayAlert {
    std::string user;  // the user it is for
    int32_t type = 0;  // 0 to 7, the alert kinds the servers send
    int32_t date = 0;
    int64_t stamp = 0;
    std::string message;  // the packed body of its kind, at most 1023 bytes; none for kind 0
};

struct DayNews {
    std::string text;  // at most 1023 characters
    int32_t date = 0;
    int64_t stamp = 0;
};

struct StartOfDay {
    std::vector<DayConversion> conversions;
    std::vector<DayAlert> alerts;
    std::vector<DayNews> news;
};

// Conversions from the book's traded positions; alerts for the demo dealer; news for everyone.
StartOfDay BuildStartOfDay(const DayBook& book, int32_t sessionDate, uint64_t seed);

// The "startofday" family: DAYCTOD.csv, DAYALERTS.csv and DAYNEWS.csv in the data folder.
bool WriteStartOfDay(const Options& options);

}  // namespace pelk::gen
