// The seeded instrument universe: equities of four markets, index and stock futures and options
// with spreads, currency futures and options, commodity futures and IPO issues.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "pelk/common/datetime.h"
#include "pelk/common/strings.h"
#include "pelk/gen/indices.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"

namespace pelk::gen {
namespace {

// splitmix64: small, fast and the same on every platform (the standard distributions are not).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    // The state only moves by a fixed odd step, so it takes on all 2^64 values before repeating;
    // the mixing works on a copy. The same seed gives the same sequence, so one added or removed
    // draw changes everything generated after it.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A number in [low, high].
    int64_t Between(int64_t low, int64_t high) {
        // low must not exceed high, and the span must be below 2^64, or the divisor becomes 0.
        // Between(0, 19) takes the remainder by 20.
        return low + static_cast<int64_t>(Next() % static_cast<uint64_t>(high - low + 1));
    }

private:
    uint64_t state_;
};

// PlanOf fills this by position, so a field added or moved here must be added or moved in each of
// its lists.
struct Plan {
    // These count lines, not companies. Vey gets four special board lines beyond its number.
    int nseEquity, bseEquity, rixEquity, veyEquity;
    // Strikes are per expiry, and each one gives a call and a put.
    int stockUnderlyings, stockExpiries, stockStrikes;
    int indexUnderlyings, indexExpiries, indexStrikes;
    int currencyPairs, currencyExpiries, currencyStrikes;
    int mcxPairs, mcxExpiries, mcxStrikes;
    // Applied twice, once for each commodity segment.
    int commodityUnderlyings, commodityExpiries;
    int ipoIssues;
};

// About 2,000 lines; about 130,000; about 150,000 (the F&O file grown to 110,000).
Plan PlanOf(Size size) {
    switch (size) {
        case Size::Small:
            // The lines add up to about 2,049: 684 equities, up to 1,036 F&O, 153 NSE currency, 53
            // MCX currency, 120 commodities and 3 issues. One stock chain is 2 futures, 1 spread
            // and 2 x 20 x 2 options, or 83 lines.
            return {300, 300, 40, 40, 10, 2, 20, 2, 2, 25, 2, 3, 12, 2, 2, 6, 12, 5, 3};
        case Size::Day:
            return {8800, 13200, 2000, 2000, 180, 3,  70,  4,  12, 100,
                    4,    12,    62,   4,    12,  10, 160, 25, 20};
        case Size::Bench150k:
            return {8800, 13200, 2000, 2000, 200, 3,  80,  4,  12, 130,
                    4,    12,    62,   4,    12,  10, 160, 25, 20};
    }
    // Reached only by a value outside the enumeration.
    return PlanOf(Size::Small);
}

using std::chrono::year_month_day;
using namespace std::chrono_literals;

// Splits the digits without checking them: 20240125 gives 2024, 1 and 25. The caller must pass a
// real date.
year_month_day FromInt(int32_t yyyymmdd) {
    return year_month_day{std::chrono::year{yyyymmdd / 10000},
                          std::chrono::month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
                          std::chrono::day{static_cast<unsigned>(yyyymmdd % 100)}};
}

// The inverse of FromInt. In this form a later date is a larger number, so expiries can be
// compared and sorted as integers.
int32_t ToInt(year_month_day d) {
    return static_cast<int32_t>(d.year()) * 10000 +
           static_cast<int32_t>(unsigned(d.month())) * 100 +
           static_cast<int32_t>(unsigned(d.day()));
}

// A day count, on which adding days and weeks carries over month and year ends.
std::chrono::sys_days Days(int32_t yyyymmdd) {
    return std::chrono::sys_days{FromInt(yyyymmdd)};
}
int32_t FromDays(std::chrono::sys_days d) {
    return ToInt(year_month_day{d});
}

// The last given weekday of the month that is `monthsAhead` after the date's month.
int32_t LastWeekdayOfMonth(int32_t yyyymmdd, int monthsAhead, std::chrono::weekday weekday) {
    // From 20240125 with Thursday, 0 months ahead gives 20240125 and 1 gives 20240229.
    const year_month_day date = FromInt(yyyymmdd);
    // The months are added to a year and month without a day, so starting from the 31st cannot
    // give an invalid date; December carries into the next year.
    const auto ym =
        std::chrono::year_month{date.year(), date.month()} + std::chrono::months{monthsAhead};
    const std::chrono::year_month_weekday_last last{ym.year(), ym.month(),
                                                    std::chrono::weekday_last{weekday}};
    return FromDays(std::chrono::sys_days{last});
}

// Monthly expiries on the last given weekday, the first one on or after the session date.
std::vector<int32_t> MonthlyExpiries(int32_t session, int count, std::chrono::weekday weekday) {
    std::vector<int32_t> out;
    // Counts the results, not the months: from 20240126 the January date, the 25th, has passed,
    // and the list starts at 20240229. Only the session's own month can be skipped, so the loop
    // ends.
    for (int ahead = 0; static_cast<int>(out.size()) < count; ++ahead) {
        const int32_t expiry = LastWeekdayOfMonth(session, ahead, weekday);
        if (expiry >= session) {
            out.push_back(expiry);
        }
    }
    return out;
}

// Index expiries: the next eight Thursdays and the monthly ones after them.
std::vector<int32_t> IndexExpiries(int32_t session, int count) {
    // The set sorts the dates and merges a monthly expiry that is also one of the weekly ones.
    std::set<int32_t> dates;
    std::chrono::sys_days day = Days(session);
    // A session on a Thursday is its own first expiry.
    while (std::chrono::weekday{day} != std::chrono::Thursday) {
        day += std::chrono::days{1};
    }
    for (int i = 0; i < 8; ++i) {
        dates.insert(FromDays(day + std::chrono::days{7 * i}));
    }
    for (const int32_t monthly : MonthlyExpiries(session, count, std::chrono::Thursday)) {
        dates.insert(monthly);
    }
    // From 20240125 with a count of 12, the weekly dates run to 14 March and the monthly ones add
    // 28 March, 25 April, 30 May and 27 June. A count of 2 keeps only 25 January and 1 February.
    // The monthly list alone has count dates, so the result is never short.
    std::vector<int32_t> out(dates.begin(), dates.end());
    out.resize(std::min<size_t>(out.size(), static_cast<size_t>(count)));
    return out;
}

// Commodity expiries: the 20th of each month, moved back to the Friday when it is a week-end.
std::vector<int32_t> CommodityExpiries(int32_t session, int count) {
    std::vector<int32_t> out;
    const year_month_day start = FromInt(session);
    for (int ahead = 0; static_cast<int>(out.size()) < count; ++ahead) {
        const auto ym =
            std::chrono::year_month{start.year(), start.month()} + std::chrono::months{ahead};
        // 20 January 2024 is a Saturday, so that month's expiry is the 19th.
        std::chrono::sys_days day{year_month_day{ym.year(), ym.month(), std::chrono::day{20}}};
        while (std::chrono::weekday{day} == std::chrono::Saturday ||
               std::chrono::weekday{day} == std::chrono::Sunday) {
            day -= std::chrono::days{1};
        }
        const int32_t expiry = FromDays(day);
        // Tested after the move: for a session on 20240120 the January expiry is already past and
        // February comes first.
        if (expiry >= session) {
            out.push_back(expiry);
        }
    }
    return out;
}

// A contract's name in the form the whole system shows ("FUTIDX-NIFTY-25Jan2024-XX",
// "OPTSTK-ABC-25Jan2024-1200-CA"): the product and "-" first, which the entry windows rely on.
std::string ContractName(const std::string& type, const std::string& symbol, int32_t expiry,
                         const char* cls, int64_t strike) {
    // Packs the terms into a short text for the name builder: a kind letter, the expiry and, for
    // options, the strike. "OPTSTK" on 20240125 with strike 12000000 becomes "S202401251200".
    const bool option = type.starts_with("OPT");
    // Stock contracts keep this default, as no branch below matches them.
    char kind = 'S';
    if (type.ends_with("IDX")) {
        kind = 'I';
    } else if (type.ends_with("CUR")) {
        kind = 'C';
    } else if (type == "FUTCOM") {
        kind = 'M';
    } else if (type == "FUTIRD") {
        kind = 'R';
    }
    std::string contract = kind + std::to_string(expiry);
    if (option) {
        contract += PriceText(strike);
    }
    return common::BuildDerivContractName(symbol, contract, cls, nullptr);
}

// Index options are European ("OCE"/"OPE"), stock options American ("OC"/"OP").
const char* OptionClass(bool index, bool call) {
    // The class passed here ends up both in the contract's name and in its instrumentClass field.
    if (index) {
        return call ? "OCE" : "OPE";
    }
    return call ? "OC" : "OP";
}

// A calendar spread of a future and the next expiry: "FUTIDX-NIFTY-25Jan2024-22Feb2024-SPD".
std::string SpreadName(const std::string& nearName, int32_t farExpiry) {
    // Cuts the last three characters without looking at them, so the near name must be that of a
    // future, ending in "-XX".
    std::string name = nearName.substr(0, nearName.size() - std::string_view("-XX").size());
    std::string far = std::to_string(farExpiry);
    return name + "-" + common::FormatExpiryDate(far) + "-SPD";
}

// Fictional company symbols from three syllables; shuffled by the seed, all distinct.
std::vector<std::string> CompanySymbols(Random& random, size_t count) {
    static constexpr std::array<std::string_view, 32> kSyllables = {
        "AR",  "BEL", "COR", "DAN", "EX",  "FOR", "GAL", "HEX", "IND", "JAY", "KIR",
        "LUM", "MAR", "NOV", "ORB", "PAR", "QUA", "RAY", "SOL", "TAR", "ULT", "VEL",
        "WIN", "XEN", "YAR", "ZEN", "ALT", "BRI", "CAP", "DEL", "ELM", "FIN"};
    std::vector<std::string> all;
    // 32 syllables in three places give 32,768 symbols.
    all.reserve(kSyllables.size() * kSyllables.size() * kSyllables.size());
    for (const auto a : kSyllables) {
        for (const auto b : kSyllables) {
            for (const auto c : kSyllables) {
                all.push_back(std::string(a) + std::string(b) + std::string(c));
            }
        }
    }
    // A Fisher-Yates shuffle of the whole list, whatever the count, so the number of draws used
    // here is the same for each size.
    for (size_t i = all.size() - 1; i > 0; --i) {
        std::swap(all[i], all[static_cast<size_t>(random.Between(0, static_cast<int64_t>(i)))]);
    }
    // A count above 32,768 gives fewer symbols than asked for. The Day plan needs 17,200.
    all.resize(std::min(count, all.size()));
    return all;
}

// Takes one draw, for the suffix.
std::string CompanyName(const std::string& symbol, Random& random) {
    static constexpr std::array<const char*, 8> kSuffixes = {
        " INDUSTRIES LTD", " LTD",           " FINANCE LTD",  " TECHNOLOGIES LTD",
        " POWER LTD",      " CHEMICALS LTD", " TEXTILES LTD", " MOTORS LTD"};
    return symbol + kSuffixes[static_cast<size_t>(random.Between(0, kSuffixes.size() - 1))];
}

// An equity price between 5 and 5,000 with a tick of 0.05.
int32_t EquityPrice(Random& random) {
    // Prices are integers in units of 1/10000 rupee, so a tick of 0.05 is 500. 120 rupees and 7
    // ticks make 1203500, which is 120.35.
    const int64_t rupees = random.Between(5, 5000);
    return static_cast<int32_t>(rupees * 10000 + random.Between(0, 19) * 500);
}

// The strike step for an underlying price: every step is a multiple of 0.25, which binary
// floating point holds exactly, so that a strike read by rounding and by truncation agrees.
int32_t StrikeStep(int64_t price1e4) {
    // The fraction is dropped before the comparisons: 49.95 counts as 49 and gets the step 0.5,
    // and 50 gets 1.
    const int64_t price = price1e4 / 10000;
    if (price < 50)
        return 5000;  // 0.5
    if (price < 100)
        return 10000;  // 1
    if (price < 250)
        return 25000;  // 2.5
    if (price < 500)
        return 50000;  // 5
    if (price < 1000)
        return 100000;  // 10
    if (price < 2500)
        return 200000;  // 20
    if (price < 10000)
        return 500000;  // 50
    return 1000000;     // 100
}

// Fills one Universe segment by segment. The parts share the random generator, the company list
// and the token counters, so their order is part of the result.
class Builder {
public:
    Builder(uint64_t seed, Size size, int32_t session)
        : random_(seed), plan_(PlanOf(size)), session_(session) {
        universe_.seed = seed;
        universe_.size = size;
        universe_.sessionDate = session;
    }

    // Equities must come first: it fills companies_ and nseEqToken_, which Derivatives and Ipos
    // read. Another order of the parts would also hand the random draws to other instruments and
    // change the data of a given seed. Call it once per builder, since the universe is moved out
    // at the end.
    Universe Build() {
        Equities();
        Derivatives();
        Currencies(Segment::NseCurrency, "NSE", plan_.currencyPairs, plan_.currencyExpiries,
                   plan_.currencyStrikes, nextNseCurrency_);
        Currencies(Segment::McxCurrency, "MCX", plan_.mcxPairs, plan_.mcxExpiries, plan_.mcxStrikes,
                   nextMcxCurrency_);
        Commodities(Segment::NcdCommodity, "NCD", nextNcd_);
        Commodities(Segment::McdCommodity, "MCD", nextMcd_);
        Ipos();
        return std::move(universe_);
    }

private:
    // One company may be listed on several markets; its lines then share symbol, trading code and
    // price.
    struct Company {
        std::string symbol;
        std::string name;
        std::string tradingCode;
        int32_t price = 0;
    };

    // The returned reference points into the vector and holds only until the next Add, which may
    // move the elements. Callers finish an item, or copy its token, before adding another.
    Instrument& Add(Segment segment, std::string exchange, int32_t& nextToken) {
        Instrument& item = universe_.instruments.emplace_back();
        item.segment = segment;
        item.exchange = std::move(exchange);
        item.token = nextToken++;
        return item;
    }

    void Equities() {
        // BSE lists each NSE company first and fills the rest with its own. In the Small plan that
        // is 300 - 100 = 200 further companies, and 380 in all with 40 for each Rix market.
        const int bseOnly = std::max(0, plan_.bseEquity - plan_.nseEquity / 3);
        const size_t companyCount =
            static_cast<size_t>(plan_.nseEquity / 3 + bseOnly + plan_.rixEquity + plan_.veyEquity);
        const auto symbols = CompanySymbols(random_, companyCount);
        for (size_t i = 0; i < symbols.size(); ++i) {
            char code[32];
            // The first company gets INP000001A01.
            std::snprintf(code, sizeof code, "INP%06zuA01", i + 1);
            // The braces evaluate from left to right, so the name's draw comes before the price's
            // for each company. Without that fixed order a seed could give different data on
            // different compilers.
            companies_.push_back(
                {symbols[i], CompanyName(symbols[i], random_), code, EquityPrice(random_)});
        }
        // NSE: a third of the lines are the EQ series of distinct companies, a few of them also
        // trade in BE; the rest are the debt series of the same companies (same symbol).
        const int nseCompanies = plan_.nseEquity / 3;
        static constexpr std::array<const char*, 9> kDebtSeries = {"N1", "N2", "N3", "N4", "N5",
                                                                   "N6", "GS", "SG", "NB"};
        // Runs on through both loops, so together they write exactly nseEquity lines.
        int lines = 0;
        for (int i = 0; i < nseCompanies && lines < plan_.nseEquity; ++i, ++lines) {
            AddEquity(Segment::NseEquity, "NSE", companies_[static_cast<size_t>(i)], "EQ", "NR",
                      nextNse_);
            // The counter has already moved on, so the token just given is one less. Entry i
            // belongs to companies_[i], which Derivatives relies on.
            nseEqToken_.push_back(nextNse_ - 1);
        }
        for (int i = 0; lines < plan_.nseEquity; ++i, ++lines) {
            const Company& company = companies_[static_cast<size_t>(i % nseCompanies)];
            // The pass over the companies. Only in the first pass does every tenth company, from
            // index 9, get a BE line instead of a debt series.
            const int round = i / nseCompanies;
            const char* series =
                round == 0 && i % 10 == 9
                    ? "BE"
                    : kDebtSeries[static_cast<size_t>((i + round) % kDebtSeries.size())];
            AddEquity(Segment::NseEquity, "NSE", company, series, "NR", nextNse_);
        }
        // BSE: every NSE company again (same trading code) and the BSE-only companies.
        static constexpr std::array<const char*, 6> kGroups = {"A", "B", "T", "X", "Z", "M"};
        // The index stays inside the list because it holds the NSE companies and then the BSE-only
        // ones, together at least bseEquity.
        for (int i = 0; i < plan_.bseEquity; ++i) {
            const Company& company = companies_[static_cast<size_t>(i)];
            AddEquity(Segment::BseEquity, "BSE", company,
                      kGroups[static_cast<size_t>(i) % kGroups.size()], "NR", nextBse_);
        }
        // The two Rix markets: mostly the normal board, every fifth line the spot board; the
        // first market also lists an odd-lot board line in every five, which no trade line,
        // Rix list or Rix table shows.
        const size_t rixFirst = static_cast<size_t>(nseCompanies + bseOnly);
        for (int i = 0; i < plan_.rixEquity; ++i) {
            AddEquity(Segment::RixEquity, "Rix", companies_[rixFirst + static_cast<size_t>(i)],
                      "EQ",
                      i % 5 == 4   ? "SP"
                      : i % 5 == 2 ? "OD"
                                   : "NR",
                      nextRix_);
        }
        const size_t veyFirst = rixFirst + static_cast<size_t>(plan_.rixEquity);
        for (int i = 0; i < plan_.veyEquity; ++i) {
            AddEquity(Segment::VeyEquity, "Vey", companies_[veyFirst + static_cast<size_t>(i)],
                      "EQ", i % 5 == 4 ? "SP" : "NR", nextVey_);
        }
        // The first Vey company again on each special board, with the board's own lot and
        // tick, after the normal lines.
        struct SpecialBoard {
            // tick is in 1/10000 rupee: 100 is 0.01 and 500 is 0.05.
            const char* board;
            int32_t lot;
            int32_t tick;
        };
        // Without Vey companies, companies_[veyFirst] would lie past the end of the list.
        if (plan_.veyEquity > 0) {
            for (const SpecialBoard& b :
                 {SpecialBoard{"OD", 1, 100}, SpecialBoard{"AU", 1, 500},
                  SpecialBoard{"BK", 500, 100}, SpecialBoard{"FR", 100, 100}}) {
                AddEquity(Segment::VeyEquity, "Vey", companies_[veyFirst], "EQ", b.board, nextVey_);
                // AddEquity has just set the usual lot of 1 and tick of 500, so the board's own
                // values must be written after it.
                universe_.instruments.back().lotSize = b.lot;
                universe_.instruments.back().tickSize1e4 = b.tick;
            }
        }
    }

    // Sets the fields common to the equity markets. The price is the company's, so it agrees on
    // each market where the company is listed.
    void AddEquity(Segment segment, const char* exchange, const Company& company,
                   const char* series, const char* board, int32_t& nextToken) {
        Instrument& item = Add(segment, exchange, nextToken);
        item.symbol = company.symbol;
        item.securityName = company.name;
        item.series = series;
        item.tradingCode = company.tradingCode;
        item.instrumentClass = "ES";
        item.productCode = " ";
        item.board = board;
        item.strikeText = "0";
        item.lotSize = 1;
        item.tickSize1e4 = 500;
        item.basePrice1e4 = company.price;
    }

    void Derivatives() {
        const auto& kIndexes = kIndexUnderlyings;
        const auto& kIndexLevels = kIndexUnderlyingLevels;
        // Matched by position to the index names and levels, so each index that a plan uses needs
        // an entry here.
        static constexpr std::array<int32_t, 4> kIndexLots = {50, 15, 40, 75};
        const auto indexExpiries = IndexExpiries(session_, plan_.indexExpiries);
        for (int i = 0; i < plan_.indexUnderlyings && i < static_cast<int>(kIndexes.size()); ++i) {
            const size_t k = static_cast<size_t>(i);
            // The level is in whole points and is scaled to 1/10000 like the other prices.
            const int64_t level = static_cast<int64_t>(kIndexLevels[k]) * 10000;
            // An index has no line of its own among the instruments, so its underlying token is 0.
            Chain(kIndexes[k], std::string(kIndexes[k]) + " INDEX", 0, level, kIndexLots[k], true,
                  indexExpiries, plan_.indexStrikes);
        }
        const auto stockExpiries =
            MonthlyExpiries(session_, plan_.stockExpiries, std::chrono::Thursday);
        // Bounded by the EQ lines written, since each chain needs the token of its stock.
        for (int i = 0; i < plan_.stockUnderlyings && i < static_cast<int>(nseEqToken_.size());
             ++i) {
            const Company& company = companies_[static_cast<size_t>(i)];
            // Aims at a contract worth about 500,000 rupees, rounded down to a multiple of 25. At
            // 120.35 the division gives 4154 and the lot is 4150; at the highest price, 5000.95,
            // it is 75.
            const int32_t lot =
                static_cast<int32_t>(std::max<int64_t>(1, 5000000000LL / company.price / 25 * 25));
            Chain(company.symbol, company.name, nseEqToken_[static_cast<size_t>(i)], company.price,
                  lot, false, stockExpiries, plan_.stockStrikes);
        }
    }

    // Futures of every expiry, one calendar spread per pair of consecutive monthly futures,
    // and calls and puts around the money.
    void Chain(const std::string& symbol, const std::string& name, int32_t underlyingToken,
               int64_t price, int32_t lot, bool index, const std::vector<int32_t>& expiries,
               int strikes) {
        const std::string futType = index ? "FUTIDX" : "FUTSTK";
        const std::string optType = index ? "OPTIDX" : "OPTSTK";
        // Copies of the tokens are kept because references to the futures do not survive later
        // additions.
        std::vector<std::pair<int32_t, int32_t>> futures;  // expiry, token
        for (const int32_t expiry : expiries) {
            Instrument& fut = Derivative(Segment::NseFo, "NSE", nextFo_, symbol, name, futType,
                                         expiry, "FX", index ? "IDF" : "STF", 0);
            fut.underlyingToken = underlyingToken;
            fut.lotSize = lot;
            // Adds half a per cent, rounded down to the tick: for 1203500 that is 6017, cut to
            // 6000, so the future starts at 120.95.
            fut.basePrice1e4 = static_cast<int32_t>(price + price / 200 / 500 * 500);
            futures.emplace_back(expiry, fut.token);
        }
        // Stops after two spreads, however many expiries there are. A single expiry gives none.
        for (size_t i = 0; i + 1 < futures.size() && i < 2; ++i) {
            // Created as another future of the near expiry, so that its name has the "-XX" ending
            // that SpreadName replaces.
            Instrument& spread = Derivative(Segment::NseFo, "NSE", nextFo_, symbol, name, futType,
                                            futures[i].first, "FX", index ? "IDF" : "STF", 0);
            spread.contractName = SpreadName(spread.contractName, futures[i + 1].first);
            spread.underlyingToken = underlyingToken;
            spread.lotSize = lot;
            // The near future is the buy leg and the far one the sell leg. DerivativeLine
            // recognises a spread by this token not being 0.
            spread.spreadBuyToken = futures[i].second;
            spread.spreadSellToken = futures[i + 1].second;
            // 0.2 per cent of the price, rounded down to the tick, plus one tick so that it is
            // never 0. 1203500 gives 2000 + 500, or 0.25.
            spread.basePrice1e4 = static_cast<int32_t>(price / 500 / 500 * 500 + 500);
        }
        const int32_t step = StrikeStep(price);
        // The strike at or just below the price. At 120.35 the step is 2.5 and this is 120; 20
        // strikes then run from 95 to 142.5, ten below and nine above.
        const int64_t atm = price / step * step;
        for (const int32_t expiry : expiries) {
            // 0 for an expiry on the session date; OptionPrice counts that as one day.
            const int days = static_cast<int>((Days(expiry) - Days(session_)).count());
            for (int s = 0; s < strikes; ++s) {
                const int64_t strike = atm + static_cast<int64_t>(s - strikes / 2) * step;
                // Cheap stocks reach zero: at 5.00 with a step of 0.5 the lowest of 20 strikes is
                // 0. Such strikes are left out, so a chain may be shorter than planned.
                if (strike <= 0) {
                    continue;
                }
                for (const bool call : {true, false}) {
                    Instrument& opt =
                        Derivative(Segment::NseFo, "NSE", nextFo_, symbol, name, optType, expiry,
                                   OptionClass(index, call), index ? "IDO" : "STO", strike);
                    opt.underlyingToken = underlyingToken;
                    opt.lotSize = lot;
                    opt.basePrice1e4 = OptionPrice(price, strike, call, days);
                }
            }
        }
    }

    // Fills what futures and options share. A strike of 0 means a future. The lot, underlying
    // token and base price are not set here, and a tick other than 0.05 must be set by the caller
    // afterwards.
    Instrument& Derivative(Segment segment, const char* exchange, int32_t& nextToken,
                           const std::string& symbol, const std::string& name,
                           const std::string& type, int32_t expiry, const char* cls,
                           const char* product, int64_t strike) {
        Instrument& item = Add(segment, exchange, nextToken);
        item.symbol = symbol;
        item.securityName = name;
        item.contractName = ContractName(type, symbol, expiry, cls, strike);
        item.instrumentClass = cls;
        item.productCode = product;
        // Stored as text with dashes, so later comparisons must go through IsoDate too.
        item.expiry = IsoDate(expiry);
        item.strike1e4 = static_cast<int32_t>(strike);
        item.strikeText = strike == 0 ? "0" : PriceText(strike);
        item.tickSize1e4 = 500;
        return item;
    }

    void Currencies(Segment segment, const char* exchange, int pairs, int expiryCount, int strikes,
                    int32_t& nextToken) {
        static constexpr std::array<const char*, 4> kPairs = {"USDINR", "EURINR", "GBPINR",
                                                              "JPYINR"};
        // By position with kPairs, in 1/10000 rupee: 832500 is 83.25.
        static constexpr std::array<int32_t, 4> kRates = {832500, 905000, 1057500, 565000};
        const auto expiries = MonthlyExpiries(session_, expiryCount, std::chrono::Wednesday);
        // At most the four listed pairs, even if a plan asks for more.
        for (int p = 0; p < pairs && p < static_cast<int>(kPairs.size()); ++p) {
            const size_t k = static_cast<size_t>(p);
            const std::string symbol = kPairs[k];
            const int64_t rate = kRates[k];
            for (const int32_t expiry : expiries) {
                Instrument& fut = Derivative(segment, exchange, nextToken, symbol, symbol, "FUTCUR",
                                             expiry, "FX", "CUF", 0);
                fut.tickSize1e4 = 25;
                fut.basePrice1e4 = static_cast<int32_t>(rate);
            }
            // Strikes are 0.25 apart. USDINR is already on a step at 83.25, so 12 strikes run from
            // 81.75 to 84.50.
            const int64_t atm = rate / 2500 * 2500;
            for (const int32_t expiry : expiries) {
                for (int s = 0; s < strikes; ++s) {
                    const int64_t strike = atm + static_cast<int64_t>(s - strikes / 2) * 2500;
                    for (const bool call : {true, false}) {
                        Instrument& opt =
                            Derivative(segment, exchange, nextToken, symbol, symbol, "OPTCUR",
                                       expiry, call ? "OCE" : "OPE", "CUO", strike);
                        opt.tickSize1e4 = 25;
                        // The days are fixed at 30, so a given strike costs the same at each
                        // expiry of the pair.
                        opt.basePrice1e4 = OptionPrice(rate, strike, call, 30);
                    }
                }
            }
        }
        // Interest-rate futures on the NSE currency segment.
        if (segment == Segment::NseCurrency) {
            for (const int32_t expiry : MonthlyExpiries(session_, 2, std::chrono::Thursday)) {
                Instrument& ird = Derivative(segment, exchange, nextToken, "GS2033", "GS2033",
                                             "FUTIRD", expiry, "FX", "IRD", 0);
                ird.tickSize1e4 = 25;
                // 100.125 in the same scale.
                ird.basePrice1e4 = 1001250;
            }
        }
        // One calendar spread of two nearest futures, after every other line: the first pair's
        // on NSE, the last pair's on MCX, so that no two spreads share a name.
        if (pairs > 0 && expiries.size() >= 2) {
            // The 4 is the length of kPairs. The Small plan has two pairs, so MCX takes index 1,
            // EURINR.
            const size_t pair = segment == Segment::NseCurrency
                                    ? 0
                                    : static_cast<size_t>(std::min<int>(pairs, 4) - 1);
            const std::string symbol = kPairs[pair];
            int32_t legs[2] = {0, 0};
            // Looks the leg tokens up among the lines already added. The segment is compared
            // because both exchanges list the same symbols, and the product code leaves out the
            // options. The spread, which also has "CUF", is added only afterwards and cannot match
            // itself.
            for (const Instrument& i : universe_.instruments) {
                for (size_t leg = 0; leg < 2; ++leg) {
                    if (i.segment == segment && i.symbol == symbol && i.productCode == "CUF" &&
                        i.expiry == IsoDate(expiries[leg])) {
                        legs[leg] = i.token;
                    }
                }
            }
            Instrument& spread = Derivative(segment, exchange, nextToken, symbol, symbol, "FUTCUR",
                                            expiries[0], "FX", "CUF", 0);
            // Must follow Derivative, which sets the near future's name.
            spread.contractName = SpreadName(spread.contractName, expiries[1]);
            spread.spreadBuyToken = legs[0];
            spread.spreadSellToken = legs[1];
            spread.tickSize1e4 = 25;
            spread.basePrice1e4 = 2500;
        }
    }

    void Commodities(Segment segment, const char* exchange, int32_t& nextToken) {
        static constexpr std::array<const char*, 40> kBases = {
            "GOLD",   "SILVER",  "COPPER", "ZINC",   "LEAD",    "NICKEL", "ALUMIN", "CRUDE",
            "NATGAS", "COTTON",  "GUAR",   "JEERA",  "SOYBEAN", "CHANA",  "MAIZE",  "TURMERIC",
            "CASTOR", "MUSTARD", "WHEAT",  "BARLEY", "SUGAR",   "COFFEE", "RUBBER", "PEPPER",
            "CARDAM", "MENTHA",  "KAPAS",  "COCUD",  "DHANIYA", "MOONG",  "URAD",   "PADDY",
            "POTATO", "STEEL",   "TIN",    "PLATIN", "PALLAD",  "COAL",   "JUTE",   "ISABGOL"};
        static constexpr std::array<const char*, 4> kGrades = {"", "M", "A", "B"};
        const auto expiries = CommodityExpiries(session_, plan_.commodityExpiries);
        for (int u = 0; u < plan_.commodityUnderlyings; ++u) {
            // The grade changes after each full pass over the bases: 0 is GOLD, 40 is GOLDM, 80 is
            // GOLDA and 120 is GOLDB. That makes 160 combinations, as many as the largest plans
            // use; beyond them the symbols would repeat.
            const std::string symbol =
                std::string(kBases[static_cast<size_t>(u) % kBases.size()]) +
                kGrades[static_cast<size_t>(u) / kBases.size() % kGrades.size()];
            // Price and lot are drawn once per underlying and shared by its expiries. The two
            // segments list the same symbols but draw their own values.
            const int64_t price = random_.Between(50, 70000) * 10000;
            const int32_t lot = static_cast<int32_t>(random_.Between(1, 100));
            for (const int32_t expiry : expiries) {
                Instrument& fut = Derivative(segment, exchange, nextToken, symbol, symbol, "FUTCOM",
                                             expiry, "FX", "CFT", 0);
                fut.lotSize = lot;
                fut.tickSize1e4 = 10000;
                // The highest price drawn, 70000 x 10000, is 700,000,000, so the cap is not
                // reached; it keeps a wider range within 32 bits.
                fut.basePrice1e4 = static_cast<int32_t>(std::min<int64_t>(price, 2000000000));
            }
        }
    }

    // Closed, open and future issues around the session date.
    void Ipos() {
        for (int i = 0; i < plan_.ipoIssues; ++i) {
            // Taken from the end of the list, where the Vey companies are. A plan must not ask for
            // more issues than there are companies, or the unsigned index wraps.
            const Company& company = companies_[companies_.size() - 1 - static_cast<size_t>(i)];
            Instrument& item = Add(Segment::Ipo, i % 2 == 0 ? "NSE" : "BSE", nextIpo_);
            item.symbol = company.symbol;
            item.securityName = company.name;
            item.series = "EQ";
            item.instrumentClass = "IPO";
            item.productCode = " ";
            item.strikeText = "0";
            // With three days of bidding, the first kind ended 7 days before the session, the
            // second is open until 2 days after it, and the third starts 5 days after it.
            static constexpr std::array<int, 3> kStartOffsets = {-10, -1, 5};
            item.ipoBidStart = AddDays(session_, kStartOffsets[static_cast<size_t>(i) % 3]);
            item.ipoBidEnd = AddDays(item.ipoBidStart, 3);
            // Lots are multiples of 10, from 10 to 200.
            item.lotSize = static_cast<int32_t>(random_.Between(1, 20)) * 10;
            item.tickSize1e4 = 10000;
            item.basePrice1e4 = static_cast<int32_t>(random_.Between(50, 900)) * 10000;
        }
    }

    // The single source of draws for symbols, names, prices and lots, so the order of use decides
    // the data.
    Random random_;
    Plan plan_;
    int32_t session_;
    Universe universe_;
    // Filled once by Equities; the later parts find companies by their position in it.
    std::vector<Company> companies_;
    std::vector<int32_t> nseEqToken_;
    // Disjoint token ranges per segment keep every token unique across the universe.
    int32_t nextNse_ = 1001;
    // A range ends where the next begins: this one has room for 200,000 tokens, and the largest
    // plans use 13,200. A plan that outgrows its range would give tokens twice.
    int32_t nextBse_ = 500001;
    int32_t nextRix_ = 700001;
    int32_t nextVey_ = 800001;
    // The widest range, two million tokens, for the largest segment.
    int32_t nextFo_ = 1000001;
    int32_t nextNseCurrency_ = 3000001;
    int32_t nextMcxCurrency_ = 4000001;
    int32_t nextNcd_ = 5000001;
    int32_t nextMcd_ = 6000001;
    int32_t nextIpo_ = kFirstIpoToken;
};

}  // namespace

// A simple model: the intrinsic value plus a time value that is 2 per cent of the underlying at
// the money with 30 days left. It grows with the square root of the days and halves when the
// strike is 10 per cent away. For 1203500, strike 1200000 and a call at 30 days: 3500 + 23000 =
// 26500, or 2.65.
int32_t OptionPrice(int64_t underlying, int64_t strike, bool call, int daysToExpiry) {
    // Keeps the division by the underlying below away from 0.
    underlying = std::max<int64_t>(1, underlying);
    const int64_t intrinsic = call ? std::max<int64_t>(0, underlying - strike)
                                   : std::max<int64_t>(0, strike - underlying);
    const double time = static_cast<double>(underlying) * 0.02 *
                        std::sqrt(std::max(1, daysToExpiry) / 30.0) /
                        (1.0 + std::abs(static_cast<double>(underlying - strike)) /
                                   static_cast<double>(underlying) * 10.0);
    // Only the time value is rounded down to 0.05; the intrinsic part is kept exact.
    const int64_t price = intrinsic + static_cast<int64_t>(time) / 500 * 500;
    // An option far from the money still costs one tick of 0.05, never 0.
    return static_cast<int32_t>(std::max<int64_t>(500, price));
}

// 20240125 becomes "2024-01-25".
std::string IsoDate(int32_t yyyymmdd) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", yyyymmdd / 10000, yyyymmdd / 100 % 100,
                  yyyymmdd % 100);
    return text;
}

// Writes a price without trailing zeros: 1203500 gives "120.35" and 12000000 gives "1200". Meant
// for values of 0 or more, since the whole and the decimal part are printed separately.
std::string PriceText(int64_t value1e4) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%04lld", static_cast<long long>(value1e4 / 10000),
                  static_cast<long long>(value1e4 % 10000));
    std::string out = text;
    // Stops at the decimal point at the latest, so the zeros of the whole part in "1200.0000"
    // stay.
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    return out;
}

// Goes through the whole list on each call.
size_t Universe::Count(Segment segment) const {
    return static_cast<size_t>(
        std::count_if(instruments.begin(), instruments.end(),
                      [&](const Instrument& i) { return i.segment == segment; }));
}

Universe BuildUniverse(uint64_t seed, Size size, int32_t sessionDate) {
    // The builder is a temporary, which fits its single use.
    return Builder(seed, size, sessionDate).Build();
}

Universe BuildUniverse(const Options& options) {
    // The session date comes from the options too, so the same seed with another date gives other
    // expiries and bidding dates.
    return BuildUniverse(options.seed, options.size, SessionDate(options));
}

// The four equity markets share one index; the other segments have one each. These numbers are not
// the product map bits of ProductBitOf.
int32_t ProductIndexOf(Segment segment) {
    switch (segment) {
        case Segment::NseEquity:
        case Segment::BseEquity:
        case Segment::RixEquity:
        case Segment::VeyEquity:
            return 2;
        case Segment::NseFo:
            return 5;
        case Segment::NseCurrency:
            return 1;
        case Segment::McxCurrency:
            return 8;
        case Segment::NcdCommodity:
            return 0;
        case Segment::McdCommodity:
            return 9;
        case Segment::Ipo:
            return 7;
    }
    // For a value outside the enumeration; no case above returns 10.
    return 10;
}

}  // namespace pelk::gen
