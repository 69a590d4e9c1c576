#pragma once
// The accounts family of pelksim, over one account model per investor (pelkgen's accounts):
//   "ACCVIEWQ"  account views: 'A' the cash statement and 'B' the margin statement of a group,
//               one block each; 'I' the day's quantities under settlement, 'M' the stock
//               statement (its auctions in the first block), 'L' the auctions and 'O' the
//               fund units, in blocks of the page size, resumed from the key of the block
//               before                                                   -> "ACCVIEWP"
//   "CASHQRYQ"  the cash balances of a group                                     -> "CASHQRYP"
//   "STOCQRYQ"  depository accounts and holdings after an instrument, 'Y' pages  -> "STOCQRYP"
//   "CASHTRQ"   a cash withdrawal, refused (8) past the group's free cash        -> "CASHTRP"
//   "STOCKTRQ"  a stock transfer between the accounts, refused past the free quantity
//   "MRGTFRRQ"  cash moved between two groups, refused past the free cash
// Transfers change the model, so that the next balance or statement shows them. The stock
// statement alone ('C') is answered with response code 97 (not served here). Every request's
// client is checked against the session: 8 for another's client, 9 for an unknown one.
//
// Switches: "set accounts.pagesize <rows>" (holding pages and pay-in blocks, 25 unless set), "set
// accounts.rc <code>" (every answer carries the code and no body until set back to 0).

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "pelk/gen/accounts.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

class Accounts {
public:
    virtual ~Accounts() = default;
    // A copy of an investor's account as it stands; nothing for an unknown investor.
    virtual std::optional<gen::InvestorAccount> Account(std::string_view investor) const = 0;
};

void RegisterAccountsFamily(Simulator& simulator);
std::shared_ptr<Accounts> AccountsOf(const Simulator& simulator);

}  // namespace pelk::sim
