// The string table of the four editions: the text with key k of an edition has the number
// base + k (bases 1000 to 4000). The firms, addresses and numbers are fictional.

#include "edition_texts.h"

#include <algorithm>
#include <array>

namespace pelk::settings {
namespace {

// Holds the display texts of the editions in one constant table and finds them by number with a
// binary search. A caller adds the base of its edition to a key and passes the sum to
// EditionString, which returns a pointer to a literal or null. Nothing here is allocated or
// changed at run time, so lookups need no lock and the texts last as long as the program. The
// search depends on the table staying in ascending order. This notice is key 3 of editions 1, 3
// and 4.
constexpr const char* kSquareOffNotice =
    "Intraday positions square off will start 20 mins** before the Market Closing time "
    "(**subject to change)";

// Edition 2 repeats keys 1 to 11 under keys 25 to 35.
constexpr const char* kQuillonMail = "care@quillon.example";
// Each of these constants appears twice in the table, under key k and k + 24, so a change here
// reaches both. This one is key 2 and key 26.
constexpr const char* kQuillonShort = "Quillon";
// Key 3 of edition 2, used instead of the notice the other editions share. The adjacent literals
// are joined without a separator, so each piece but the last must end in a blank.
constexpr const char* kQuillonSquareOff =
    "Intraday positions will be squared off from 25 minutes before the close of the market (the "
    "time may change on volatile days). Positions still open at that time are closed at the "
    "market price, and the charges of the square off are borne by the client.";
// Key 4, which only edition 2 fills with a real text; the other editions hold a single blank
// there.
constexpr const char* kQuillonDelivery =
    "Intraday positions may be converted to delivery until 30 minutes before the close of the "
    "market, provided the account holds the funds or the shares the delivery needs.";
constexpr const char* kQuillonName = "Quillon Capital Markets Ltd";
constexpr const char* kQuillonDisclaimer = "https://trade.quillon.example/legal/disclaimer";
constexpr const char* kQuillonTerms = "https://trade.quillon.example/legal/terms";
constexpr const char* kQuillonPassword = "https://trade.quillon.example/account/password";
// Key 9 is a web page in this edition but a mailto: link in the others, so a caller should open it
// as a link and not treat it as a mail address.
constexpr const char* kQuillonRegister = "https://trade.quillon.example/register";
// Key 10 is a plain mail address without mailto:, in every edition.
constexpr const char* kQuillonGrievance = "grievance.cell@quillon.example";
// Key 11, the last of the repeated ones. Keys 12 to 24 occur once each and are written directly in
// the table.
constexpr const char* kQuillonNseEquity = "Quillon Capital Markets Ltd - NSE Equity";

// Entries must be in ascending order of number with no repeats, since EditionString searches by
// halving. The editions do not have the same keys: edition 2 runs to 35, editions 1 and 4 to 24,
// and edition 3 to 23. A new key therefore goes at the end of its own edition's block, not at the
// end of the table.
constexpr EditionText kTexts[] = {
    // Edition 1: Tolmo Securities.
    {1001, "helpdesk@tolmo.example"},
    {1002, "Tolmo"},
    {1003, kSquareOffNotice},
    {1004, " "},
    {1005, "Tolmo Securities Ltd"},
    {1006, "https://www.tolmo.example/disclaimer.html"},
    {1007, "https://www.tolmo.example/client-agreement.html"},
    {1008, "https://www.tolmo.example/password-generation.html"},
    {1009,
     "mailto:register@tolmo.example?subject=Applying For Registration&body=Enter Your Details"},
    {1010, "grievances@tolmo.example"},
    {1011, "Tolmo Securities Ltd (NSE Cash)"},
    {1012, "Tolmo Securities Ltd (BSE Cash)"},
    {1013, "Tolmo Securities Ltd (NSE Derivatives)"},
    {1014, "Tolmo Securities Ltd (NSE Currency)"},
    {1015, "Tolmo Securities Ltd (MCX Currency)"},
    {1016, "Tolmo Commodities Ltd (NCD)"},
    {1017, "Tolmo Commodities Ltd (MCD)"},
    {1018, "TS-NSE-CM-000101"},
    {1019, "TS-BSE-CM-000102"},
    {1020, "TS-NSE-FO-000103"},
    {1021, "TS-NSE-CD-000104"},
    {1022, "TS-MCX-CD-000105"},
    {1023, "NCD member 10106"},
    {1024, "MCD member 20107"},

    // Edition 2: Quillon Capital.
    {2001, kQuillonMail},
    {2002, kQuillonShort},
    {2003, kQuillonSquareOff},
    {2004, kQuillonDelivery},
    {2005, kQuillonName},
    {2006, kQuillonDisclaimer},
    {2007, kQuillonTerms},
    {2008, kQuillonPassword},
    {2009, kQuillonRegister},
    {2010, kQuillonGrievance},
    {2011, kQuillonNseEquity},
    {2012, "Quillon Capital Markets Ltd - BSE Equity"},
    {2013, "Quillon Capital Markets Ltd - NSE Derivatives"},
    {2014, "Quillon Capital Markets Ltd - NSE Currency"},
    {2015, "Quillon Capital Markets Ltd - MCX Currency"},
    {2016, "Quillon Commodity Brokers Ltd - NCD"},
    {2017, "Quillon Commodity Brokers Ltd - MCD"},
    {2018, "QC-EQ-NSE-220001"},
    {2019, "QC-EQ-BSE-220002"},
    {2020, "QC-FO-NSE-220003"},
    {2021, "QC-CD-NSE-220004"},
    {2022, "QC-CD-MCX-220005"},
    {2023, "NCD member 30201"},
    {2024, "MCD member 40202"},
    {2025, kQuillonMail},
    {2026, kQuillonShort},
    {2027, kQuillonSquareOff},
    {2028, kQuillonDelivery},
    {2029, kQuillonName},
    {2030, kQuillonDisclaimer},
    {2031, kQuillonTerms},
    {2032, kQuillonPassword},
    {2033, kQuillonRegister},
    {2034, kQuillonGrievance},
    {2035, kQuillonNseEquity},

    // Edition 3: Mbertal Broking. No web pages, registration numbers or commodity numbers.
    {3001, "support@mbertal.example"},
    {3002, "Mbertal"},
    {3003, kSquareOffNotice},
    {3004, " "},
    {3005, "Mbertal Broking Ltd"},
    {3006, "http://"},
    {3007, "http://"},
    {3008, "http://"},
    {3009,
     "mailto:accounts@mbertal.example?subject=Applying For Registration&body=Enter Your Details"},
    {3010, "complaints@mbertal.example"},
    {3011, "Mbertal Broking Ltd"},
    {3012, "Mbertal Broking Ltd"},
    {3013, "Mbertal Broking Ltd"},
    {3014, "Mbertal Broking Ltd"},
    {3015, "Mbertal Broking Ltd"},
    {3016, "Mbertal Broking Ltd"},
    {3017, "Mbertal Broking Ltd"},
    {3018, " "},
    {3019, " "},
    {3020, " "},
    {3021, " "},
    {3022, " "},
    {3023, " "},

    // Edition 4: Ulvan Investments.
    {4001, "desk@ulvan.example"},
    {4002, "Ulvan"},
    {4003, kSquareOffNotice},
    {4004, " "},
    {4005, "Ulvan Investments Ltd"},
    {4006, "http://"},
    {4007, "http://"},
    {4008, "http://"},
    {4009, "mailto:desk@ulvan.example"},
    {4010, "redressal@ulvan.example"},
    {4011, "Ulvan Investments Ltd"},
    {4012, "Ulvan Investments Ltd"},
    {4013, "Ulvan Investments Ltd"},
    {4014, "Ulvan Investments Ltd"},
    {4015, "Ulvan Investments Ltd"},
    {4016, "Ulvan Investments Ltd"},
    {4017, "Ulvan Investments Ltd"},
    {4018, " "},
    {4019, " "},
    {4020, " "},
    {4021, " "},
    {4022, " "},
    {4023, " "},
    {4024, " "},
};

}  // namespace

const char* EditionString(int64_t number) {
    // Finds the first entry whose number is not below the wanted one, which is a match only if the
    // numbers are equal.
    const auto found = std::lower_bound(
        std::begin(kTexts), std::end(kTexts), number,
        [](const EditionText& entry, int64_t wanted) { return entry.number < wanted; });
    // The end test must come first, because a number above 4024 leaves nothing to read. A gap is
    // caught by the comparison: 3024 lands on the entry 4001, which differs, so the result is
    // null.
    return found != std::end(kTexts) && found->number == number ? found->text : nullptr;
}

}  // namespace pelk::settings
