// The day's files of the system information besides the instrument masters: investors and
// their settlors, roles, sectors and custodians, and the four fund files that the log-on joins
// into the fund catalogue. Every line ends with a line feed, fields are never empty, and each
// header carries its data line count where the master-file download looks for it.

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "pelk/gen/logon_files.h"

#include "pelk/gen/fund_profiles.h"
#include "pelk/gen/indices.h"
#include "pelk/gen/session_date.h"
#include "pelk/platform/files.h"

namespace pelk::gen {
namespace {

namespace fs = std::filesystem;

// A repeatable pick from the seed and a position: the same data for the same seed.
uint64_t Pick(uint64_t seed, uint64_t n) {
    uint64_t x = seed * 6364136223846793005ULL + n * 1442695040888963407ULL + 1;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ULL;
    return x ^ (x >> 32);
}

std::string Fields(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& f : fields) {
        if (!line.empty()) {
            line += '|';
        }
        line += f;
    }
    return line;
}

std::string Number(int64_t n, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", width, static_cast<long long>(n));
    return text;
}

bool WriteLines(const fs::path& file, const std::string& header,
                const std::vector<std::string>& lines) {
    std::string text = header + "\n";
    for (const std::string& line : lines) {
        text += line;
        text += '\n';
    }
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (!platform::WriteFileAtomic(file, text)) {
        std::fprintf(stderr, "pelkgen: cannot write %s\n", file.c_str());
        return false;
    }
    return true;
}

size_t InvestorCount(Size size) {
    return size == Size::Small ? 50 : 20000;
}
size_t SchemeCount(Size size) {
    return size == Size::Small ? 20 : 5000;
}

constexpr std::array<const char*, 12> kFirstNames = {"Asha",  "Ravi",   "Meena", "Arjun",
                                                     "Kavya", "Vikram", "Leela", "Sunil",
                                                     "Nisha", "Kiran",  "Deepa", "Mohan"};
constexpr std::array<const char*, 10> kLastNames = {"Rao",   "Iyer",  "Shah", "Menon", "Das",
                                                    "Patil", "Gupta", "Nair", "Joshi", "Sen"};
constexpr std::array<const char*, 8> kFundHouses = {"Orbit",  "Lotus", "Harbor",   "Summit",
                                                    "Banyan", "Cedar", "Meridian", "Peak"};
constexpr std::array<const char*, 4> kCategories = {"Equity", "Debt", "Hybrid", "Liquid"};

bool Owns(const InvestorFileOwner& owner, const std::string& investor) {
    return owner.client == "*" || owner.client == investor;
}

}  // namespace

std::string SchemeCode(size_t n) {
    return std::to_string(kFirstSchemeNumber + n);
}

std::vector<FundScheme> BuildFundSchemes(const Options& options) {
    std::vector<FundScheme> schemes;
    const size_t count = SchemeCount(options.size);
    schemes.reserve(count);
    for (size_t n = 1; n <= count; ++n) {
        const uint64_t p = Pick(options.seed ^ 0xF00D, n);
        FundScheme s;
        s.code = SchemeCode(n);
        s.house = kFundHouses[p % kFundHouses.size()];
        s.category = kCategories[(p >> 4) % kCategories.size()];
        s.name = s.house + " " + s.category + " Fund " + Number(static_cast<int64_t>(n), 4);
        s.dividend = (p >> 12) % 2 == 0;
        s.newOffer = (p >> 13) % 9 == 0;
        s.recommended = (p >> 20) % 4 == 0;
        s.nav1e4 = (1000 + static_cast<int64_t>(p % 90000)) * 100;
        s.minPurchase1e4 = 5000LL * 10000;
        s.minAdditional1e4 = 1000LL * 10000;
        schemes.push_back(std::move(s));
    }
    return schemes;
}

LogonFileNames LogonNames(int32_t sessionDate) {
    const std::string md = Number(sessionDate % 10000, 4);
    return {"INV" + md + ".dat",  "SETL" + md + ".dat", "ROLE" + md + ".dat",
            "SECT" + md + ".dat", "CUST" + md + ".dat", "MF" + md + ".dat",
            "PMF" + md + ".dat",  "NAV" + md + ".dat",  "MFEXH.dat"};
}

std::vector<Investor> BuildInvestors(const Options& options) {
    std::vector<Investor> investors;
    const size_t count = InvestorCount(options.size);
    investors.reserve(count);
    // Every investor a name of his own: a name already given moves on to the next free pair of
    // first and last name, and once every pair is given a middle initial tells them apart.
    constexpr size_t kPairs = kFirstNames.size() * kLastNames.size();
    std::vector<size_t> uses(kPairs, 0);
    size_t unused = kPairs;
    for (size_t i = 1; i <= count; ++i) {
        const uint64_t p = Pick(options.seed, i);
        size_t pair = p % kFirstNames.size() * kLastNames.size() + (p >> 8) % kLastNames.size();
        if (unused > 0) {
            while (uses[pair] != 0) {
                pair = (pair + 1) % kPairs;
            }
            --unused;
        }
        std::string middle;
        for (size_t m = uses[pair]++; m > 0; m = (m - 1) / 26) {
            middle.insert(middle.begin(), static_cast<char>('A' + (m - 1) % 26));
        }
        const std::string number = Number(static_cast<int64_t>(i), 4);
        investors.push_back({"INV" + number,
                             std::string(kFirstNames[pair / kLastNames.size()]) + " " +
                                 (middle.empty() ? "" : middle + ". ") +
                                 kLastNames[pair % kLastNames.size()],
                             "AC" + number});
    }
    return investors;
}

bool WriteRoles(const Options& options) {
    const int32_t date = SessionDate(options);
    const std::vector<std::string> lines = {"1|SU |Super User",
                                            "2|DEL|Dealer",
                                            "3|INV|Investor",
                                            "4|OSP|Operations",
                                            "5|RSP|Risk Supervisor",
                                            "6|KSP|Key Supervisor",
                                            "7|SYA|System Administrator",
                                            "8|BSP|Branch Supervisor",
                                            "9|EXC|Exchange Operator"};
    return WriteLines(options.dataFolder / LogonNames(date).role,
                      Fields({"ROLE", std::to_string(date), std::to_string(lines.size())}), lines);
}

bool WriteInvestors(const Options& options, const InvestorFileOwner& owner) {
    const int32_t date = SessionDate(options);
    const std::vector<Investor> investors = BuildInvestors(options);
    std::vector<std::string> lines;
    lines.reserve(investors.size());
    for (size_t n = 0; n < investors.size(); ++n) {
        const Investor& i = investors[n];
        if (!Owns(owner, i.id)) {
            continue;
        }
        // Full rows: the investor's client code in every segment's column.
        lines.push_back(Fields({i.id, i.name, "x", (Pick(options.seed, n) & 7) ? "Y" : "N", i.id,
                                i.id, i.id, i.id, i.id, "x", "x", i.id, i.id}));
    }
    // The header: the line count third, the office id fourth, the row kind and seven user ids.
    const std::string& user = owner.user;
    return WriteLines(options.dataFolder / LogonNames(date).investor,
                      Fields({"INV", std::to_string(date), std::to_string(lines.size()), "LOC001",
                              "F", user, user, user, user, user, user, user}),
                      lines);
}

bool WriteInvestors(const Options& options) {
    return WriteInvestors(options, InvestorFileOwner{});
}

bool WriteSettlors(const Options& options, const InvestorFileOwner& owner) {
    const int32_t date = SessionDate(options);
    const std::vector<Investor> investors = BuildInvestors(options);
    // One settlor per investor of the small set; the first 2,000 investors of the larger ones.
    const size_t count = std::min<size_t>(investors.size(), 2000);
    static constexpr std::array<std::pair<const char*, const char*>, 3> kGroups = {
        {{"NSE", "EQUITY"}, {"NSE", "FUTOPT"}, {"BSE", "EQUITY"}}};
    std::vector<std::string> lines;
    for (size_t i = 0; i < count; ++i) {
        if (!Owns(owner, investors[i].id)) {
            continue;
        }
        const auto& [exchange, group] = kGroups[i % kGroups.size()];
        lines.push_back(Fields({investors[i].id, exchange, group, "x",
                                "STL" + Number(static_cast<int64_t>(i + 1), 5)}));
    }
    return WriteLines(options.dataFolder / LogonNames(date).settlor,
                      Fields({"SETL", std::to_string(date), std::to_string(lines.size())}), lines);
}

bool WriteSettlors(const Options& options) {
    return WriteSettlors(options, InvestorFileOwner{});
}

bool WriteSectors(const Options& options) {
    const int32_t date = SessionDate(options);
    const LogonFileNames names = LogonNames(date);
    std::vector<std::string> sectors;
    for (size_t i = 0; i < kSectorNames.size(); ++i) {
        // Numbers, as the equity master's sector codes are: the lookups read the ids as such.
        const std::string id = std::to_string(i + 1);
        // Every third line is a sector object of its own ("I"); the others list rows ("S").
        sectors.push_back(Fields({id, std::string(kSectorNames[i]) + " sector", kSectorNames[i],
                                  i % 3 == 0 ? "I" : "S"}));
    }
    // One row per broadcast index: the index windows show an index by the description of the
    // row whose id is its broadcast name, and drop one that has none.
    std::vector<std::string> indexNames(kIndexUnderlyings.begin(), kIndexUnderlyings.end());
    for (const BroadcastIndex& index : BroadcastIndices()) {
        indexNames.push_back(index.name);
    }
    for (const std::string& name : indexNames) {
        sectors.push_back(Fields({name, name, name, "I"}));
    }
    std::vector<std::string> custodians;
    for (int i = 1; i <= 5; ++i) {
        custodians.push_back(Fields({"CU" + Number(i, 3), "Custodian " + Number(i, 2), "x"}));
    }
    return WriteLines(options.dataFolder / names.sector,
                      Fields({"SECT", std::to_string(date), std::to_string(sectors.size())}),
                      sectors) &&
           WriteLines(options.dataFolder / names.custodian,
                      Fields({"CUST", std::to_string(date), std::to_string(custodians.size())}),
                      custodians);
}

bool WriteFunds(const Options& options) {
    const int32_t date = SessionDate(options);
    const LogonFileNames names = LogonNames(date);
    const std::string day = std::to_string(date);
    std::vector<std::string> mf, nav, pmf, mfexh;
    for (const FundScheme& s : BuildFundSchemes(options)) {
        const std::string& code = s.code;
        const std::string& house = s.house;
        const std::string& category = s.category;
        const std::string& name = s.name;
        const bool dividend = s.dividend;
        const size_t n = std::stoul(code) - kFirstSchemeNumber;
        // The ranking texts of the files, from the same pick as the scheme's terms.
        const uint64_t p = Pick(options.seed ^ 0xF00D, n);
        const std::string minPurchase = std::to_string(s.minPurchase1e4 / 10000);
        const std::string minAdditional = std::to_string(s.minAdditional1e4 / 10000);
        const std::string web = "https://funds.example/" + code;
        mf.push_back(Fields(
            {"MF" + code, name, "Open Ended", category, dividend ? "Dividend" : "Growth",
             house + " Asset Management", "RTA" + Number(static_cast<int64_t>(n), 3), "2010-04-01",
             code, "Nil", "1% before 1 year", "x", "50000", "INR", "2010-04-01", "2099-12-31",
             web + "/portfolio", "AMC" + Number(p % 100, 2), house + " Mutual Fund",
             web + "/research", web + "/performance", "500", category + " Large",
             // The dividend option code the fund window offers its series by:
             // payout and reinvestment, or growth.
             dividend ? "Y" : "Z", "x", "x", s.newOffer ? "Y" : "N", Number(p % 5 + 1, 1) + " star",
             Number(p % 20, 1) + ".5", "INF" + Number(static_cast<int64_t>(n), 9)}));
        const int64_t navPaise = s.nav1e4 / 100;
        const auto price = [](int64_t paise) {
            return std::to_string(paise / 100) + "." + Number(paise % 100, 2);
        };
        nav.push_back(Fields({code, price(navPaise), price(navPaise + 5), price(navPaise - 5), day,
                              price(navPaise + 300), price(navPaise - 300), "0.25"}));
        for (const std::string_view market : kFundExchanges) {
            const std::string exchange(market);
            pmf.push_back(Fields({"PMF" + code,
                                  exchange,
                                  code,
                                  "x",
                                  "x",
                                  "x",
                                  "x",
                                  "x",
                                  "x",
                                  "x",
                                  "x",
                                  "x",
                                  "15:00",
                                  "x",
                                  "x",
                                  "x",
                                  s.recommended ? "Y" : "N",
                                  "x",
                                  "x",
                                  "x",
                                  code + exchange.substr(0, 1),
                                  "MF"}));
            mfexh.push_back(Fields({code, exchange, minPurchase, minAdditional, "Y", "Y", "Y",
                                    dividend ? "N" : "Y", "Y", "N", "N", "MONTHLY,QUARTERLY",
                                    "1,5,10,15,20,25", "MONTHLY", "1,15", "MONTHLY", "5,20"}));
        }
    }
    // The fund files' counts are second to last in their headers, as the download reads them.
    const auto header = [&](const char* kind, size_t lines) {
        return Fields({kind, day, std::to_string(lines), "END"});
    };
    return WriteLines(options.dataFolder / names.mf, header("MF", mf.size()), mf) &&
           WriteLines(options.dataFolder / names.nav,
                      Fields({"NAV", day, std::to_string(nav.size())}), nav) &&
           WriteLines(options.dataFolder / names.pmf, header("PMF", pmf.size()), pmf) &&
           WriteLines(options.dataFolder / names.mfexh, header("MFEXH", mfexh.size()), mfexh);
}

}  // namespace pelk::gen
