#include "pelk/gen/accounts.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"

namespace pelk::gen {
namespace {

std::string Digits(std::mt19937_64& random, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        out.push_back(static_cast<char>('0' + random() % 10));
    }
    return out;
}

// A 12-character instrument code built from the token, the form the depository uses.
std::string InstrumentCode(const Instrument& i) {
    char text[16];
    std::snprintf(text, sizeof text, "INE%06dA01", i.token % 1000000);
    return std::string(text).substr(0, 11) + std::to_string(i.token % 10);
}

int64_t Rupees(std::mt19937_64& random, int64_t low, int64_t high) {
    return (low + static_cast<int64_t>(random() % static_cast<uint64_t>(high - low + 1))) * 10000;
}

}  // namespace

std::vector<InvestorAccount> BuildAccounts(const Universe& universe,
                                           const std::vector<std::string>& investors,
                                           uint64_t seed) {
    std::mt19937_64 random(seed ^ 0x4143434FULL);
    std::vector<const Instrument*> equities;
    std::vector<const Instrument*> secondRix;  // the normal board's lines of the second Rix market
    for (const Instrument& i : universe.instruments) {
        if (i.segment == Segment::NseEquity) {
            equities.push_back(&i);
        } else if (i.segment == Segment::VeyEquity && i.board == "NR") {
            secondRix.push_back(&i);
        }
    }
    Options schemeOptions;
    schemeOptions.seed = seed;
    schemeOptions.size = universe.size;
    schemeOptions.sessionDate = universe.sessionDate;
    const std::vector<FundScheme> schemes = BuildFundSchemes(schemeOptions);
    std::vector<InvestorAccount> out;
    out.reserve(investors.size());
    const int32_t day = universe.sessionDate;
    for (size_t n = 0; n < investors.size(); ++n) {
        InvestorAccount a;
        a.investor = investors[n];
        a.prevDate = AddTradingDays(day, -1);
        a.currDate = day;
        for (int32_t group = 0; group < kAccountGroups; ++group) {
            GroupCash& g = a.cash[group];
            g.openingCleared = Rupees(random, 50000, 900000);
            g.inward = Rupees(random, 0, 50000);
            g.withdrawn = Rupees(random, 0, 20000);
            g.exceptions = random() % 4 == 0 ? Rupees(random, 1, 2000) : 0;
            g.blocked = 0;
            for (const char* product : {"2", "5"}) {
                ProductLimits l;
                l.product = product;
                l.intradayFlag = random() % 3 == 0 ? 'A' : 'N';
                l.carryFlag = random() % 3 == 0 ? 'S' : 'N';
                l.intradayLimit = Rupees(random, 100000, 2000000);
                l.carryLimit = Rupees(random, 50000, 1000000);
                l.gains = Rupees(random, 0, 30000);
                l.losses = Rupees(random, 0, 30000);
                l.marginHeld = Rupees(random, 0, 20000);
                g.blocked += l.marginHeld;  // the margin held is the cash blocked
                a.limits[group].push_back(l);
            }
        }
        const int lines = 2 + static_cast<int>(random() % 4);
        for (int i = 0; i < lines; ++i) {
            LedgerLine l;
            l.settled = i < lines / 2;
            l.exchange = static_cast<int32_t>(random() % 2);
            l.stlType = static_cast<int32_t>(random() % 7);
            l.settlementNo = 2024000 + static_cast<int32_t>(random() % 250);
            l.date = AddTradingDays(day, l.settled ? -1 - i : 1 + i);
            l.receivable = Rupees(random, 0, 80000);
            l.payable = Rupees(random, 0, 80000);
            a.ledger.push_back(l);
        }
        a.payments.push_back({"NSE", 0, Rupees(random, 1000, 20000), false});
        a.payments.push_back({"BSE", 3, Rupees(random, 10, 900), true});
        const char* dpIds[] = {"IN300126", "IN301549", "IN302902"};
        for (int32_t type = 0; type < 3; ++type) {
            DepositoryAccount d;
            d.dpId = dpIds[type];
            d.account = Digits(random, 16);
            d.beneficiary = Digits(random, 16);
            d.type = type;
            a.depository.push_back(d);
        }
        // What an investor holds follows his segments: an investor with a log-on of his own
        // holds no share of a market he does not trade. Those left out are drawn all the same,
        // so the figures of the others stay as they were for a seed.
        const uint16_t segments = ClientProductMap(a.investor);
        std::set<std::string> notHeld;
        const auto markUnheld = [&](const Instrument& i, const Holding& h) {
            if ((segments & ProductBitOf(i.segment)) == 0) {
                notHeld.insert(h.code);
            }
        };
        // Every investor holds a run of the equities, some of them bought or sold today.
        const size_t count = equities.empty() ? 0 : std::min<size_t>(equities.size(), 8 + n % 30);
        for (size_t k = 0; k < count; ++k) {
            const Instrument& i = *equities[(n * 7 + k) % equities.size()];
            Holding h;
            h.code = InstrumentCode(i);
            h.symbol = i.symbol;
            h.token = i.token;
            h.poaOpening = static_cast<int32_t>(random() % 500) * 10;
            h.poolOpening = static_cast<int32_t>(random() % 200) * 10;
            h.poaBlockedForSale = std::min<int32_t>(h.poaOpening, random() % 3 == 0 ? 50 : 0);
            if (random() % 4 == 0) {
                h.underSettlementBuy = static_cast<int32_t>(1 + random() % 50) * 10;
            }
            if (random() % 5 == 0) {
                h.underSettlementSell = std::min<int32_t>(h.poaOpening, 20);
            }
            markUnheld(i, h);
            a.holdings.push_back(h);
        }
        // Two shares of the second Rix market as well, so that a dealer of that market finds
        // holdings of his own market's instruments in the stock statement. Their own stream,
        // so the other holdings stay as they were.
        std::mt19937_64 rix(seed ^ 0x52495831ULL ^ (n * 0x9E3779B97F4A7C15ULL));
        for (size_t k = 0; k < std::min<size_t>(secondRix.size(), 2); ++k) {
            const Instrument& i = *secondRix[(n * 2 + k) % secondRix.size()];
            Holding h;
            h.code = InstrumentCode(i);
            h.symbol = i.symbol;
            h.token = i.token;
            h.poaOpening = static_cast<int32_t>(1 + rix() % 40) * 25;
            h.poolOpening = static_cast<int32_t>(rix() % 10) * 25;
            markUnheld(i, h);
            a.holdings.push_back(h);
        }
        std::sort(a.holdings.begin(), a.holdings.end(),
                  [](const Holding& x, const Holding& y) { return x.code < y.code; });
        a.holdings.erase(
            std::unique(a.holdings.begin(), a.holdings.end(),
                        [](const Holding& x, const Holding& y) { return x.code == y.code; }),
            a.holdings.end());
        int32_t auctionDay = AddDays(day, -30);
        for (const Holding& h : a.holdings) {
            if (h.underSettlementSell != 0 && random() % 2 == 0) {
                Auction x;
                x.code = h.code;
                x.symbol = h.symbol;
                x.exchange = static_cast<int32_t>(random() % 2);
                x.settlementNo = 2024000 + static_cast<int32_t>(random() % 250);
                x.settlementDate = AddTradingDays(day, -2);
                x.bought = static_cast<int32_t>(random() % 5) * 10;
                x.sold = h.underSettlementSell;
                x.date = auctionDay;
                auctionDay = AddDays(auctionDay, 1);
                a.auctions.push_back(x);
            }
        }
        std::erase_if(a.holdings, [&](const Holding& h) { return notHeld.contains(h.code); });
        std::erase_if(a.auctions, [&](const Auction& x) { return notHeld.contains(x.code); });
        // Fund units last, so that the figures above stay as they were for a seed: demat units
        // of the day's schemes, in scheme order (the resumption key of their pages). In the small
        // set every investor holds some of every scheme, so that a redemption of whichever
        // scheme the demo's user picks has units to draw on; in the larger ones a few each.
        const bool everyScheme = universe.size == Size::Small;
        const int funds = schemes.empty() ? 0
                          : everyScheme   ? static_cast<int>(schemes.size())
                                          : static_cast<int>(n % 6);
        for (int k = 0; k < funds; ++k) {
            const FundScheme& scheme =
                everyScheme ? schemes[static_cast<size_t>(k)]
                            : schemes[(n * 11 + static_cast<size_t>(k) * 7) % schemes.size()];
            FundUnits f;
            f.symbol = scheme.code;
            f.name = scheme.name;
            // At least a hundred units held outright.
            f.beneficiary = static_cast<int64_t>(100 + random() % 5000) * 10000;
            f.poa = static_cast<int64_t>(random() % 2000) * 10000;
            f.nonPoa = static_cast<int64_t>(random() % 500) * 10000;
            random();  // the NAV is the scheme's
            f.nav = static_cast<int32_t>(scheme.nav1e4);
            // The day's NAV, of the date the NAV file and the fund books give it.
            f.navDate = day;
            f.instrumentNo =
                9000 + static_cast<int32_t>((n * 11 + static_cast<size_t>(k) * 7) % schemes.size());
            a.funds.push_back(f);
        }
        std::sort(a.funds.begin(), a.funds.end(),
                  [](const FundUnits& x, const FundUnits& y) { return x.symbol < y.symbol; });
        a.funds.erase(std::unique(a.funds.begin(), a.funds.end(),
                                  [](const FundUnits& x, const FundUnits& y) {
                                      return x.symbol == y.symbol;
                                  }),
                      a.funds.end());
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace pelk::gen
