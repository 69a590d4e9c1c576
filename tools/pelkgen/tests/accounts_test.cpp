// The investors and their account models: every investor has a name of his own, and every date
// an account carries is a real day of the calendar.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "pelk/gen/accounts.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"

namespace {

using namespace pelk::gen;

bool IsWeekday(int32_t yyyymmdd) {
    using namespace std::chrono;
    const year_month_day d{year{yyyymmdd / 10000},
                           month{static_cast<unsigned>(yyyymmdd / 100 % 100)},
                           day{static_cast<unsigned>(yyyymmdd % 100)}};
    if (!d.ok()) {
        return false;
    }
    const weekday w{sys_days{d}};
    return w != Saturday && w != Sunday;
}

TEST(Calendar, DaysAndTradingDaysCarryOverMonthAndYearEnds) {
    struct Case {
        int32_t from;
        int n;
        int32_t days;
        int32_t tradingDays;
    };
    const Case cases[] = {
        {20261230, 2, 20270101, 20270101},   // Wednesday to Friday over the year end
        {20261231, 2, 20270102, 20270104},   // a weekend between
        {20240228, 1, 20240229, 20240229},   // leap day
        {20240301, -1, 20240229, 20240229},  // back over a month end
        {20240115, -1, 20240114, 20240112},  // Monday back to Friday
        {20240113, 0, 20240113, 20240113},   // no step, even on a Saturday
        {20261130, 35, 20270104, 20270118},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AddDays(c.from, c.n), c.days) << c.from << " " << c.n;
        EXPECT_EQ(DaysBetween(c.from, c.days), c.n) << c.from << " " << c.days;
        EXPECT_EQ(AddTradingDays(c.from, c.n), c.tradingDays) << c.from << " " << c.n;
    }
}

TEST(Accounts, StatementDatesAreTradingDaysAroundAMonthEnd) {
    const Universe universe = BuildUniverse(7, Size::Small, 20261230);
    std::vector<std::string> ids;
    for (int n = 1; n <= 40; ++n) {
        ids.push_back("INV" + std::to_string(1000 + n).substr(1));
    }
    size_t auctions = 0;
    for (const InvestorAccount& a : BuildAccounts(universe, ids, 7)) {
        EXPECT_EQ(a.prevDate, 20261229);
        for (const LedgerLine& l : a.ledger) {
            EXPECT_TRUE(IsWeekday(l.date)) << a.investor << " " << l.date;
            EXPECT_EQ(l.date < a.currDate, l.settled) << a.investor << " " << l.date;
        }
        for (const Auction& x : a.auctions) {
            EXPECT_TRUE(IsWeekday(x.settlementDate)) << x.settlementDate;
            EXPECT_GT(x.date, 20261100) << x.date;
            EXPECT_LT(x.date, a.currDate);
            ++auctions;
        }
        // The NAV is the day's, dated as the NAV file dates it.
        for (const FundUnits& f : a.funds) {
            EXPECT_EQ(f.navDate, a.currDate);
        }
    }
    EXPECT_GT(auctions, 0u);
}

// An investor holds shares only of the markets he trades: one with a log-on of his own only
// those of his segments, the others of every market, the second Rix market's included.
TEST(Accounts, HoldingsFollowTheInvestorsSegments) {
    const Universe universe = BuildUniverse(7, Size::Small, 20261230);
    std::map<int32_t, Segment> segmentOf;
    for (const Instrument& i : universe.instruments) {
        segmentOf.emplace(i.token, i.segment);
    }
    const std::vector<std::string> ids = {"INV0001", "INV0002", "INV0003", "INV0011"};
    std::map<std::string, std::set<Segment>> held;
    for (const InvestorAccount& a : BuildAccounts(universe, ids, 7)) {
        for (const Holding& h : a.holdings) {
            ASSERT_TRUE(segmentOf.contains(h.token)) << h.code;
            const Segment s = segmentOf.at(h.token);
            held[a.investor].insert(s);
            EXPECT_NE(ClientProductMap(a.investor) & ProductBitOf(s), 0)
                << a.investor << " holds " << h.symbol;
        }
        for (const Auction& x : a.auctions) {
            EXPECT_TRUE(std::any_of(a.holdings.begin(), a.holdings.end(),
                                    [&](const Holding& h) { return h.code == x.code; }))
                << a.investor << " auction of " << x.symbol;
        }
    }
    EXPECT_TRUE(held["INV0001"].contains(Segment::NseEquity));
    EXPECT_FALSE(held["INV0001"].contains(Segment::VeyEquity));
    EXPECT_TRUE(held["INV0002"].empty()) << "funds and IPO only";
    EXPECT_TRUE(held["INV0011"].empty()) << "currencies only";
    EXPECT_TRUE(held["INV0003"].contains(Segment::VeyEquity));
}

// Every investor has a name of his own, in the demo's set and in the day's large one.
TEST(Investors, EveryInvestorHasANameOfHisOwn) {
    for (const Size size : {Size::Small, Size::Day}) {
        Options o;
        o.seed = 1;
        o.size = size;
        std::set<std::string> names;
        const std::vector<Investor> investors = BuildInvestors(o);
        for (const Investor& i : investors) {
            EXPECT_TRUE(names.insert(i.name).second) << i.id << " " << i.name;
        }
        EXPECT_EQ(names.size(), investors.size());
    }
}

}  // namespace
