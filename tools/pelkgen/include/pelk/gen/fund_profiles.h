#pragma once
// The investors' fund and IPO profiles, from the same seed as the investor file: personal
// details, none to two joint holders, one to three depository and bank accounts, for some a
// nominee (a minor's with a guardian), and the folios they hold in the day's schemes. pelksim
// answers the investor detail query and checks fund orders from them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/gen/options.h"

namespace pelk::gen {

struct FundHolder {
    std::string name;
    std::string pan;
    std::string salutation;
};

struct DpAccount {
    std::string dpNo;       // 8 characters: "IN3" and digits at NSDL, digits only at CDSL
    std::string accountNo;  // 16 digits; at CDSL the DP's eight and the holder's eight
    std::string type;       // "BEN"
    std::string status;     // "A"
    std::string address;
};

struct BankAccount {
    std::string accountNo;
    std::string type;  // "SB", "CA"
    std::string bankId;
    std::string bankName;
    std::string branch;
    std::string pin;
};

struct Nominee {
    std::string name;
    int32_t dateOfBirth = 0;
    std::string relation;
    bool minor = false;
    std::string guardianName;  // a minor's
    int32_t guardianDateOfBirth = 0;
};

struct Folio {
    std::string number;  // "F" and digits, unique for the day
    std::string scheme;  // the scheme's code
    int64_t units1e4 = 0;
};

struct FundProfile {
    std::string id;  // the investor's client id, "INV0001" ...
    std::string firstName;
    std::string lastName;
    std::string fatherName;
    std::string city;
    std::string state;
    std::string pin;
    std::string contactNo;
    char occupation = 'S';
    int32_t dateOfBirth = 0;
    std::string email;
    std::string pan;
    std::string address;
    std::string salutation;
    std::string taxStatus = "IND";  // the investor category an IPO issue may exclude
    std::vector<FundHolder> jointHolders;
    std::vector<DpAccount> dpAccounts;
    std::vector<BankAccount> bankAccounts;
    bool hasNominee = false;
    Nominee nominee;
    std::vector<Folio> folios;
};

struct FundScheme {
    std::string code;       // the unique symbol the fund windows send
    std::string name;       // "Orbit Equity Fund 0001": the master's scheme name
    std::string house;      // "Orbit": the fund house, "<house> Mutual Fund" in the master
    std::string category;   // "Equity", "Debt", "Hybrid", "Liquid"
    bool dividend = false;  // a dividend plan, else growth
    bool newOffer = false;
    bool recommended = false;  // the broker's pick (the fund file's flag)
    int64_t nav1e4 = 0;        // the day's NAV, as the NAV file gives it
    int64_t minPurchase1e4 = 0;
    int64_t minAdditional1e4 = 0;
};

// A fund order placed earlier in the day, for the books the fund windows open.
struct DayFundOrder {
    std::string orderId;  // "MFD" and digits, apart from the orders of the session
    std::string client;
    std::string scheme;
    std::string folio;
    int32_t side = 0;    // 0 purchase, 1 additional purchase, 3 redemption
    int32_t status = 0;  // 0 requested
    int64_t amount1e4 = 0;
    int64_t units1e4 = 0;
    int32_t time = 0;         // hhmmss
    int32_t exchange = 0;     // the fund exchange table's index: NSE 0, BSE 1
    int32_t paymentMode = 0;  // the payment mode table's index; a redemption's is none (-1)
};

// A scheme's code is its instrument number in decimal: the fund order answers name the scheme
// by that number, and the workstation finds the scheme by its code. The numbers have one
// length, so that the files list the schemes in their order; scheme n (from 1) is
// kFirstSchemeNumber + n.
inline constexpr size_t kFirstSchemeNumber = 10000;
std::string SchemeCode(size_t n);

// The fund exchanges every scheme is sold on, by their codes in the order the workstation's fund
// catalogue lists a scheme's lines (by exchange code): the first is the exchange it names for
// the scheme.
inline constexpr std::array<std::string_view, 2> kFundExchanges = {"BSE", "NSE"};

// The day's schemes as the fund files describe them: names, houses, NAVs and the minimum
// amounts of the MFEXH file. The files and pelksim's books both come from it.
std::vector<FundScheme> BuildFundSchemes(const Options& options);
// One profile per investor of the investor file, in its order.
std::vector<FundProfile> BuildFundProfiles(const Options& options);

// The banks the investors' accounts are held with, as the fund windows' bank search lists them.
struct Bank {
    std::string id;  // "BANK01" ...
    std::string name;
};
std::vector<Bank> Banks();
// The orders of the day's fund book: a few investors after the first six (whom the tests place
// their own orders for) with a purchase, an additional purchase or a redemption of a folio.
std::vector<DayFundOrder> BuildDayFundOrders(const Options& options);

}  // namespace pelk::gen
