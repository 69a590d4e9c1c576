#pragma once
// The investors' accounts, seeded: per investor and margin group the cash balances and the
// ledger of the cash statement (settled lines, lines under settlement), payments and
// deductions; the depository accounts (NRML, POAT, NONE) and the stock holdings of the
// universe's NSE equities, with the quantities of both accounts. pelksim's accounts family
// answers from this model and applies transfers to it.

#include <cstdint>
#include <string>
#include <vector>

#include "pelk/gen/masters.h"

namespace pelk::gen {

inline constexpr int32_t kAccountGroups = 3;  // margin groups 1 to 3

// Amounts in 1/10000 of the currency unit.
struct GroupCash {
    int64_t openingCleared = 0;
    int64_t inward = 0;
    int64_t withdrawn = 0;
    int64_t exceptions = 0;
    int64_t blocked = 0;  // net blocked (margin held by open positions)
    int64_t FreeCash() const { return openingCleared + inward - withdrawn - exceptions - blocked; }
};

// One settlement line of the cash statement.
struct LedgerLine {
    bool settled = true;
    int32_t exchange = 0;  // 0 NSE, 1 BSE
    int32_t stlType = 0;   // 0 to 18
    int32_t settlementNo = 0;
    int32_t date = 0;
    int64_t receivable = 0;
    int64_t payable = 0;
};

struct Payment {
    std::string exchange;
    int32_t txnType = 0;  // "A" .. "X"
    int64_t value = 0;
    bool deduction = false;
};

struct DepositoryAccount {
    std::string dpId;     // 8 characters
    std::string account;  // 16 digits
    std::string beneficiary;
    int32_t type = 0;  // 0 NRML, 1 POAT, 2 NONE
};

struct Holding {
    std::string code;  // the instrument's 12-character code
    std::string symbol;
    int32_t token = 0;       // the exchange token, the instrument master's unique symbol
    int32_t poaOpening = 0;  // demat (power of attorney) account
    int32_t poaInward = 0;
    int32_t poaOutward = 0;
    int32_t poaBlockedForSale = 0;
    int32_t poolOpening = 0;  // collateral account
    int32_t poolInward = 0;
    int32_t poolOutward = 0;
    int32_t poolBlockedForSale = 0;
    int32_t underSettlementBuy = 0;  // from the day's trades
    int32_t underSettlementSell = 0;
    int32_t PoaAvailable() const { return poaOpening + poaInward - poaOutward - poaBlockedForSale; }
    int32_t PoolAvailable() const {
        return poolOpening + poolInward - poolOutward - poolBlockedForSale;
    }
};

// The limits and results of one product in one margin group.
struct ProductLimits {
    std::string product;  // "2" equity, "5" derivatives
    char intradayFlag = 'N';
    char carryFlag = 'N';
    int64_t intradayLimit = 0;
    int64_t carryLimit = 0;
    int64_t gains = 0;
    int64_t losses = 0;
    int64_t marginHeld = 0;
};

// A short delivery that went to the exchange's auction.
struct Auction {
    std::string code;  // the holding's instrument code
    std::string symbol;
    int32_t exchange = 0;  // 0 NSE, 1 BSE
    int32_t settlementNo = 0;
    int32_t settlementDate = 0;
    int32_t bought = 0;  // the "BS" and "SS" quantities
    int32_t sold = 0;
    int32_t date = 0;  // the auction date, distinct within an investor
};

// Units of one fund scheme held in the depository (units and amounts in 1/10000).
struct FundUnits {
    std::string symbol;  // the scheme's unique symbol
    std::string name;
    int64_t beneficiary = 0;
    int64_t poa = 0;
    int64_t nonPoa = 0;
    int32_t nav = 0;
    int32_t navDate = 0;
    int32_t instrumentNo = 0;
    int64_t Total() const { return beneficiary + poa + nonPoa; }
    int64_t Value() const { return Total() / 10000 * nav; }
};

struct InvestorAccount {
    std::string investor;
    GroupCash cash[kAccountGroups];
    std::vector<ProductLimits> limits[kAccountGroups];
    int32_t prevDate = 0;
    int32_t currDate = 0;
    std::vector<LedgerLine> ledger;
    std::vector<Payment> payments;
    std::vector<DepositoryAccount> depository;
    std::vector<Holding> holdings;  // ordered by code
    std::vector<Auction> auctions;  // ordered by date
    std::vector<FundUnits> funds;   // ordered by symbol
};

// One account per investor id, in the order given.
std::vector<InvestorAccount> BuildAccounts(const Universe& universe,
                                           const std::vector<std::string>& investors,
                                           uint64_t seed);

}  // namespace pelk::gen
