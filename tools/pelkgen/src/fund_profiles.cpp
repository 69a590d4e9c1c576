// The investors' fund and IPO profiles and the day's schemes with their minimums.
#include "pelk/gen/fund_profiles.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "pelk/gen/logon_files.h"

namespace pelk::gen {
namespace {

// Cities and states are read with the same index, so the two lists must stay in step.
constexpr std::array<const char*, 6> kCities = {"Pune",    "Chennai", "Kolkata",
                                                "Lucknow", "Indore",  "Mysore"};
constexpr std::array<const char*, 6> kStates = {"Maharashtra",   "Tamil Nadu",     "West Bengal",
                                                "Uttar Pradesh", "Madhya Pradesh", "Karnataka"};
// A bank's position gives its id through BankId, so reordering this list renumbers the banks.
constexpr std::array<const char*, 4> kBanks = {"Harbor Bank", "Union Trust Bank",
                                               "Lotus Co-operative Bank", "Summit Bank"};
constexpr std::array<const char*, 6> kJointNames = {"Leela Rao", "Sunil Iyer", "Nisha Shah",
                                                    "Kiran Das", "Deepa Nair", "Mohan Sen"};

// The width is a minimum and cuts nothing off: 7 at width 4 gives 0007, while 12345 keeps its five
// digits.
std::string Digits(uint64_t n, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*llu", width, static_cast<unsigned long long>(n));
    return text;
}

// Ids count from 1, so the first is BANK01. Banks and the investors' accounts both take them from
// here, which keeps them matching.
std::string BankId(size_t bank) {
    return "BANK" + Digits(bank + 1, 2);
}

// A tax number of the usual shape: five letters, four digits, a letter.
std::string Pan(std::mt19937_64& random) {
    // Each call takes seven draws from the caller's generator, so calling it once more or less
    // shifts every later value.
    std::string pan;
    for (int i = 0; i < 5; ++i) {
        pan.push_back(static_cast<char>('A' + random() % 26));
    }
    pan += Digits(random() % 10000, 4);
    pan.push_back(static_cast<char>('A' + random() % 26));
    return pan;
}

}  // namespace

std::vector<Bank> Banks() {
    std::vector<Bank> out;
    for (size_t b = 0; b < kBanks.size(); ++b) {
        out.push_back({BankId(b), kBanks[b]});
    }
    return out;
}

// The same options give the same profiles, provided the investors and schemes repeat too; the
// plans and the day's fund orders build them again and count on finding the same folios. One
// generator runs through all investors, so a new draw for one changes those after it.
std::vector<FundProfile> BuildFundProfiles(const Options& options) {
    const std::vector<Investor> investors = BuildInvestors(options);
    const std::vector<FundScheme> schemes = BuildFundSchemes(options);
    std::mt19937_64 random(options.seed ^ 0x46554E44ULL);
    std::vector<FundProfile> profiles;
    profiles.reserve(investors.size());
    // Counts across all investors, so that no two folios share a number.
    uint64_t folio = 1;
    for (size_t i = 0; i < investors.size(); ++i) {
        const Investor& inv = investors[i];
        FundProfile p;
        p.id = inv.id;
        const size_t space = inv.name.find(' ');
        // Without a space the position is npos, and the whole name becomes the first name.
        // Anything after the first space is the last name, further spaces included.
        p.firstName = inv.name.substr(0, space);
        p.lastName = space == std::string::npos ? "" : inv.name.substr(space + 1);
        p.fatherName = "Father of " + p.firstName;
        const size_t place = random() % kCities.size();
        p.city = kCities[place];
        p.state = kStates[place];
        p.pin = Digits(400001 + random() % 90000, 6);
        p.contactNo = "98" + Digits(random() % 100000000, 8);
        p.occupation = "SPBH"[random() % 4];
        // Adds years, months and days onto 1 January 1950, so the result is a valid date from 1950
        // to 1994 with a day of 1 to 28. Draws of 30, 4 and 9 give 19800510.
        p.dateOfBirth = static_cast<int32_t>(19500101 + (random() % 45) * 10000 +
                                             (random() % 12) * 100 + random() % 28);
        p.email = inv.id + "@mail.example";
        p.pan = Pan(random);
        // The first address line of an application holds 20 characters; the city has its own.
        p.address = Digits(1 + random() % 300, 1) + " Station Road";
        p.salutation = random() % 2 ? "MR" : "MS";
        const size_t joints = random() % 3;
        // At most two joint holders are taken from neighbouring places in a list of six, so they
        // have different names.
        for (size_t j = 0; j < joints; ++j) {
            p.jointHolders.push_back(
                {kJointNames[(i + j) % kJointNames.size()], Pan(random), j % 2 ? "MS" : "MR"});
        }
        // Every second account of an investor is held at CDSL, whose DP ids are all digits and
        // begin the account number.
        const size_t dps = 1 + random() % 3;
        for (size_t d = 0; d < dps; ++d) {
            const uint64_t dp = random() % 100000;
            // Drawn for a CDSL account too, which does not use it, so that both kinds take the
            // same number of draws.
            const uint64_t holder = random() % 100000000;
            if (d % 2 == 1) {
                const std::string cdsl = "120" + Digits(dp, 5);
                // The eight digits of the id and eight more make a 16-digit account number. The
                // second part is unique, as d stays below 10: i = 12 and d = 1 give 00000121.
                p.dpAccounts.push_back({cdsl, cdsl + Digits(i * 10 + d, 8), "BEN", "A", p.address});
            } else {
                p.dpAccounts.push_back({"IN3" + Digits(dp, 5),
                                        Digits(holder, 8) + Digits(i * 10 + d, 8), "BEN", "A",
                                        p.address});
            }
        }
        // A few non-resident investors, whom some IPO issues exclude; the first ten stay resident.
        if (i % 10 == 9) {
            p.taxStatus = "NRI";
        }
        const size_t banks = 1 + random() % 3;
        for (size_t b = 0; b < banks; ++b) {
            // Banks are drawn independently, so an investor may have two accounts at the same
            // bank.
            const size_t bank = random() % kBanks.size();
            p.bankAccounts.push_back({Digits(random() % 1000000000000ULL, 12), b % 2 ? "CA" : "SB",
                                      BankId(bank), kBanks[bank], p.city + " Main", p.pin});
        }
        // Every third investor names a nominee, every second of them a minor with a guardian.
        if (i % 3 == 0) {
            p.hasNominee = true;
            p.nominee.name = "Nominee of " + p.firstName;
            p.nominee.relation = "CHILD";
            // Among the multiples of three, the even ones get a minor: index 0 has one, index 3 an
            // adult, index 6 a minor again.
            p.nominee.minor = i % 6 == 0;
            p.nominee.dateOfBirth = p.nominee.minor ? 20150610 : 19900315;
            if (p.nominee.minor) {
                p.nominee.guardianName = p.fatherName;
                p.nominee.guardianDateOfBirth = 19600101;
            }
        }
        const size_t folios = 1 + random() % 3;
        // With no schemes at all the investor gets no folios, which also keeps the modulo below
        // from dividing by zero. BuildFundPlans skips such a profile.
        for (size_t f = 0; f < folios && !schemes.empty(); ++f) {
            p.folios.push_back({"F" + Digits(folio++, 7), schemes[random() % schemes.size()].code,
                                static_cast<int64_t>(10 + random() % 500) * 10000});
        }
        profiles.push_back(std::move(p));
    }
    return profiles;
}

std::vector<DayFundOrder> BuildDayFundOrders(const Options& options) {
    std::mt19937_64 random(options.seed ^ 0x4D46424BULL);
    std::vector<DayFundOrder> orders;
    const std::vector<FundProfile> profiles = BuildFundProfiles(options);
    int serial = 1;
    // Only every third investor from index 6 on has orders, one for each folio.
    for (size_t i = 6; i < profiles.size(); i += 3) {
        const FundProfile& p = profiles[i];
        for (const Folio& f : p.folios) {
            DayFundOrder o;
            o.orderId = "MFD" + Digits(static_cast<uint64_t>(serial++), 7);
            o.client = p.id;
            o.scheme = f.scheme;
            o.folio = f.number;
            // Picks the side 0, 1 or 3 with equal chance; 3 is the one given in units and without
            // a payment mode.
            o.side = static_cast<int32_t>("013"[random() % 3] - '0');
            if (o.side == 3) {
                // An order may not exceed the folio's units. Folios are created with at least 10
                // and at most 10 are drawn, so the cap takes effect only if those ranges change.
                o.units1e4 = std::min<int64_t>(f.units1e4, (1 + random() % 10) * 10000);
            } else {
                o.amount1e4 = static_cast<int64_t>(5 + random() % 46) * 1000 * 10000;
            }
            // Hours 9 to 13 and minutes 15 to 59: at most 44 minutes are added, so the minutes
            // cannot reach 60.
            o.time = static_cast<int32_t>(91500 + (random() % 5) * 10000 + random() % 45 * 100);
            // Both exchanges and every way to pay, in turn, so that the book's filters choose.
            static constexpr int32_t kPayments[] = {0, 2, 3, 4};
            // The serial was already raised for the order id, so the first order sees 2: exchange
            // 0 and payment 2. The next sees 3: exchange 1 and again payment 2. Halving the serial
            // pairs each payment mode with both exchanges.
            o.exchange = serial % 2;
            o.paymentMode = o.side == 3 ? -1 : kPayments[serial / 2 % 4];
            orders.push_back(std::move(o));
        }
    }
    return orders;
}

}  // namespace pelk::gen
