// The market's day figures as lines of the market's day file, and taken back from them: a
// server started again on the same day goes on with the day's prices, volumes and values
// instead of opening the market afresh.
#include <charconv>
#include <fstream>
#include <sstream>

#include "day_disk.h"
#include "day_file.h"
#include "pelk/sim/broadcast_feed.h"

namespace pelk::sim {
namespace {

constexpr std::string_view kInstrumentLine = "i";
constexpr std::string_view kBenchmarkLine = "b";

// An IPO issue's bid book: "price,quantity,orders" for each level, ";" between them.
std::string BookText(const std::vector<DepthLevel>& book) {
    // The leading "=" keeps the field from being empty, so an empty book is written as "=" and can
    // be told from a missing field. Levels 100,5,1 and 99,7,2 become "=100,5,1;99,7,2".
    std::string out = "=";
    for (size_t k = 0; k < book.size(); ++k) {
        out += (k == 0 ? "" : ";") + std::to_string(book[k].price) + "," +
               std::to_string(book[k].quantity) + "," + std::to_string(book[k].orders);
    }
    return out;
}

// The inverse of BookText. The book is cleared first and filled level by level, so a false return
// can leave it partly filled; ReadFigures is given a copy of the state for this reason.
bool ReadBook(std::string_view field, std::vector<DepthLevel>& book) {
    if (!field.starts_with('=')) {
        return false;
    }
    book.clear();
    field.remove_prefix(1);
    // A lone "=" is a valid empty book, which is what every issue without bids writes.
    if (field.empty()) {
        return true;
    }
    for (const std::string_view one : DaySplit(field, ';')) {
        DepthLevel level;
        DayFields r(one, ',');
        r.Number(level.price).Number(level.quantity).Number(level.orders);
        if (!r.ok() || level.price < 0 || level.quantity < 0 || level.orders < 0) {
            return false;
        }
        book.push_back(level);
    }
    return true;
}

// The order of the fields is the file format: ReadFigures reads the figures back by position,
// after TakeDayLine has used the kind, symbol and exchange. A field added, dropped or moved here
// needs the same change there, and older files of the same header would then be misread.
std::string FiguresLine(std::string_view kind, const InstrumentState& s) {
    return std::string(kind) + '\t' +
           DayLine(DayText(s.symbol), s.exchange, s.lastPrice, s.lastQuantity, s.lastTime,
                   s.openPrice, s.highPrice, s.lowPrice, s.vwap, s.totalQuantity,
                   s.totalBuyQuantity, s.totalSellQuantity, s.totalTrades, s.totalValue,
                   s.openInterest, s.openInterestHigh, s.openInterestLow, s.sellVwap, s.buyVwap,
                   s.foreignBuy, s.foreignSell, s.ups, s.downs, BookText(s.ipoBook)) +
           '\n';
}

// The figures of a line into a copy of the state; false when a field does not read or holds
// what no day of the market reaches (a price below zero, a low above the high, a total below
// zero, a time that is none).
bool ReadFigures(DayFields& r, InstrumentState& s) {
    std::string book;
    // Read in the order FiguresLine writes, from the last price on. A failed field is not checked
    // here but shows in ok() after the whole chain.
    r.Number(s.lastPrice)
        .Number(s.lastQuantity)
        .Number(s.lastTime)
        .Number(s.openPrice)
        .Number(s.highPrice)
        .Number(s.lowPrice)
        .Number(s.vwap)
        .Number(s.totalQuantity)
        .Number(s.totalBuyQuantity)
        .Number(s.totalSellQuantity)
        .Number(s.totalTrades)
        .Number(s.totalValue)
        .Number(s.openInterest)
        .Number(s.openInterestHigh)
        .Number(s.openInterestLow)
        .Number(s.sellVwap)
        .Number(s.buyVwap)
        .Number(s.foreignBuy)
        .Number(s.foreignSell)
        .Number(s.ups)
        .Number(s.downs);
    // Exactly one field must remain, the bid book. A line with more or fewer fields is refused
    // rather than read out of step.
    const std::vector<std::string_view> rest = r.Rest();
    if (!r.ok() || rest.size() != 1 || !ReadBook(rest.front(), s.ipoBook)) {
        return false;
    }
    // The high needs no test against zero of its own, since it must be at least the last price,
    // which is.
    const bool prices = s.lastPrice >= 0 && s.openPrice >= 0 && s.lowPrice >= 0 &&
                        s.lowPrice <= s.lastPrice && s.lastPrice <= s.highPrice;
    const bool totals = s.lastQuantity >= 0 && s.totalQuantity >= 0 && s.totalBuyQuantity >= 0 &&
                        s.totalSellQuantity >= 0 && s.totalTrades >= 0 && s.totalValue >= 0 &&
                        s.foreignBuy >= 0 && s.foreignSell >= 0 && s.ups >= 0 && s.downs >= 0;
    const bool interest = s.openInterest >= 0 && s.openInterestLow <= s.openInterest &&
                          s.openInterest <= s.openInterestHigh;
    // The time is a number of the form HHMMSS, so the upper bound alone is not enough: 126000 is
    // below 235959 but has 60 minutes, and 120060 has 60 seconds. Both are refused.
    const bool time = s.lastTime >= 0 && s.lastTime <= 235959 && s.lastTime % 100 < 60 &&
                      s.lastTime / 100 % 100 < 60;
    return prices && totals && interest && time;
}

}  // namespace

// Takes no lock itself; KeepMarketDay holds the feed's mutex around the call so that the lines
// show one moment of the market.
std::string MarketFeed::DayLines() const {
    std::string out;
    for (const InstrumentState& s : states_) {
        out += FiguresLine(kInstrumentLine, s);
    }
    for (const InstrumentState& s : benchmarks_) {
        out += FiguresLine(kBenchmarkLine, s);
    }
    return out;
}

// Applies one line wholly or not at all. It returns false for a line of another kind, one that
// does not parse, or one whose symbol and exchange the market does not hold; LoadMarketDay counts
// those as passed over.
bool MarketFeed::TakeDayLine(std::string_view line) {
    const std::vector<std::string_view> fields = DaySplit(line, '\t');
    if (fields.size() < 3 || (fields[0] != kInstrumentLine && fields[0] != kBenchmarkLine)) {
        return false;
    }
    const auto symbol = DayUntext(fields[1]);
    int32_t exchange = 0;
    const auto [end, ec] =
        std::from_chars(fields[2].data(), fields[2].data() + fields[2].size(), exchange);
    // Comparing the end pointer refuses trailing characters: "12x" parses as 12 but stops before
    // the x.
    if (!symbol || ec != std::errc() || end != fields[2].data() + fields[2].size()) {
        return false;
    }
    InstrumentState* state = nullptr;
    if (fields[0] == kInstrumentLine) {
        const auto i = IndexOf(*symbol, exchange);
        state = i ? &states_[*i] : nullptr;
    } else {
        for (InstrumentState& b : benchmarks_) {
            state = b.symbol == *symbol && b.exchange == exchange ? &b : state;
        }
    }
    if (state == nullptr) {
        return false;
    }
    // The figures go into a copy, so a line refused halfway leaves the live state as it was. The
    // copy also carries what the line does not hold, such as isIpo, which the checks below depend
    // on.
    InstrumentState taken = *state;
    // The kind, symbol and exchange are already used, so the reader starts at the last price.
    DayFields r(std::vector<std::string_view>(fields.begin() + 3, fields.end()));
    // Only an IPO issue has a bid book, and a price of zero only a cut-off bid.
    if (!ReadFigures(r, taken) || (!taken.isIpo && !taken.ipoBook.empty()) ||
        (!taken.isIpo && taken.lastPrice == 0)) {
        return false;
    }
    *state = std::move(taken);
    InstrumentState& s = *state;
    if (s.isIpo) {
        ShowIpoBids(s);
    } else {
        Settle(s, s.lastTime);
        // The market's own orders stand around the price the day reached.
        Rebuild(s);
    }
    return true;
}

}  // namespace pelk::sim

namespace pelk::sim {
namespace {

// The start of the file's first line; LoadMarketDay appends the date and the seed, each after a
// tab.
constexpr std::string_view kMarketHeader = "pelksim-market 1";
constexpr std::string_view kRoundLine = "round\t";
// A round count no day of the ticker reaches: a day of rounds of one millisecond.
constexpr uint64_t kMaxRounds = 24ULL * 60 * 60 * 1000;

}  // namespace

void BroadcastFeed::Log(const std::string& line) const {
    if (simulator_.options().log) {
        simulator_.options().log(line);
    }
}

// Must run before the first KeepMarketDay when there is a market file, because it sets the disk
// and the header which that method writes with. Both are set before the early return, so a day
// without a file can still be saved.
void BroadcastFeed::LoadMarketDay(uint64_t seed, int32_t date) {
    disk_ = DayDiskOf(simulator_);
    marketHeader_ =
        std::string(kMarketHeader) + '\t' + std::to_string(date) + '\t' + std::to_string(seed);
    const std::string name = marketFile_.string();
    std::ifstream in(marketFile_, std::ios::binary);
    if (!in) {
        return;  // a new day
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    bool cut = false;
    // The lines are views into the text, which therefore has to live as long as they are used. A
    // cut file counts as one line passed over.
    const std::vector<std::string_view> lines = DayFileLines(text, &cut);
    size_t passed = cut ? 1 : 0;
    size_t taken = 0;
    // The header is compared as one string, so a difference in any part refuses the whole file and
    // no figures of another day mix into this one. An empty file also ends here, with no lines to
    // count.
    if (lines.empty() || lines.front() != marketHeader_) {
        passed += lines.size();
        Log("market day file " + name + " is of another day, seed or version; not read");
    } else {
        for (size_t n = 1; n < lines.size(); ++n) {
            uint64_t round = 0;
            if (lines[n].starts_with(kRoundLine)) {
                DayFields r(lines[n].substr(kRoundLine.size()), '\t');
                r.Number(round);
                // A count above 86,400,000 or one that does not parse leaves the round as it was.
                if (r.ok() && round <= kMaxRounds) {
                    round_ = round;
                } else {
                    ++passed;
                }
            } else if (market_.TakeDayLine(lines[n])) {
                ++taken;
            } else {
                ++passed;
            }
        }
        Log("market day file: the figures of " + std::to_string(taken) +
            " instruments and indices kept" +
            (passed > 0 ? ", " + std::to_string(passed) + " lines passed over" : std::string()));
    }
    // A single line passed over is enough to have the file kept aside, since the next save
    // replaces it and would lose that line.
    if (passed > 0) {
        asideDue_ = true;
        const std::lock_guard keep(keepMutex_);
        KeepAsideIfDue();
    }
}

// Returns true when the market file may be written over. The caller must hold keepMutex_. On
// failure asideDue_ stays set, so each later save tries again, while keepFailing_ limits the log
// to one message until a write succeeds.
bool BroadcastFeed::KeepAsideIfDue() {
    if (!asideDue_) {
        return true;
    }
    std::string why;
    const auto aside = disk_->KeepAside(marketFile_, &why);
    if (!aside) {
        if (!keepFailing_) {
            Log("market day file " + marketFile_.string() +
                ": what was not read cannot be kept "
                "aside (" +
                why + "); it is not written over until it can");
            keepFailing_ = true;
        }
        return false;
    }
    Log("market day file " + marketFile_.string() + ": what was not read is kept in " +
        aside->string());
    asideDue_ = false;
    return true;
}

// Holds roundMutex_ for the whole save, so the round cannot be changed under that lock while the
// file is written.
void BroadcastFeed::KeepMarketDay() {
    const std::lock_guard lock(roundMutex_);
    KeepMarketDay(round_);
}

void BroadcastFeed::KeepMarketDay(uint64_t round) {
    if (marketFile_.empty()) {
        return;
    }
    // The round line comes right after the header and before the figures; loading recognises it by
    // its prefix.
    std::string text =
        marketHeader_ + '\n' + std::string(kRoundLine) + std::to_string(round) + '\n';
    {
        // The feed's mutex covers only the gathering of the lines and is released before the disk
        // work, so a slow disk does not hold it.
        const std::lock_guard lock(mutex_);
        text += market_.DayLines();
    }
    const std::lock_guard keep(keepMutex_);
    // Nothing is written while the old file still holds unread lines that could not be kept aside.
    if (!KeepAsideIfDue()) {
        return;
    }
    std::string why;
    if (!disk_->Replace(marketFile_, text, &why)) {
        if (!keepFailing_) {
            Log("market day file " + marketFile_.string() + " cannot be written (" + why +
                "); the market's day is written once a write succeeds");
            keepFailing_ = true;
        }
        return;
    }
    // The flag is shared with KeepAsideIfDue, so a successful write ends either kind of failure
    // and lets the next one be logged.
    if (keepFailing_) {
        Log("market day file " + marketFile_.string() + " written again");
        keepFailing_ = false;
    }
}

}  // namespace pelk::sim
