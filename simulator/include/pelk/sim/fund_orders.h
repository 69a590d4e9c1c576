#pragma once
// The fund and IPO family of pelksim: fund order checks and orders ("MFCKREQ", "MFORDQ"), IPO
// applications ("IPOORDQ") and the investor detail query ("DTLQRYRQ"), answered from the
// seeded fund profiles, schemes and IPO issues. Every request's client id is checked against
// the session: an investor may act only for himself, a dealer for the investors of the data.
//
// A check is answered "MFCKRSP", or "MFORDERP" with the error code and its parameters joined
// by "," and ":" (unknown scheme, amount under the minimum, units above the folio's holding,
// another investor's folio; 628 past the cut-off). An order is answered "MFORDP" and then
// notified "MFORADNO"; an application "IPOORDP" with its legs and then "IPOORDNO". Orders and
// applications stay in the store, which later queries read.
//
// The book queries ("IPOQRYRQ") answer from the store, the seeded folios and pelkgen's
// systematic plans, with the investment plans registered today (transaction type 11): order books,
// details, holdings, bid histories, the plan books of the three plan kinds (five plans a block; the
// client asks for the next block with the same request), a plan's cancellation (answered with the
// plan in its new state; a plan that is not running, or that the session may not see, is refused as
// not found), a plan's detail and an order's history (four events a block, continued after the last
// event's time; the order's owner must be one the session may see).
//
// Switches: set fund.late on|off, set fund.cutoff <hhmm>|none, set fund.check once|twice,
// set fund.reply <rc> (the response code of the next orders' MFORDP, 0 normal),
// set fund.dtlpage <n> (DP and bank accounts per investor detail page), set ipo.modcheck <rc>
// (the response code of every IPO modification check, 0 normal); inject fundbook silent (the
// next book query goes unanswered); inject fundbook badcount
// (the next plan book or history block counts one record more than it holds).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/gen/fund_plans.h"
#include "pelk/sim/simulator.h"

namespace pelk::sim {

// One fund order of the day.
struct FundOrderRecord {
    std::string orderId;
    std::string client;
    std::string scheme;
    std::string folio;
    int32_t side = 0;  // the transaction type index
    int64_t amount1e4 = 0;
    int64_t units1e4 = 0;
    int32_t status =
        0;  // the book's status word: its trail's last event (0 requested, 3 cancelled)
    int32_t date = 0;
    int32_t time = 0;          // of its last change, hhmmssmmm
    int32_t exchange = 0;      // the fund exchange table's index the order named
    int32_t paymentMode = -1;  // the payment mode table's index; -1 for none
    int32_t deliveryMode = 0;  // 0 physical (a folio), 1 demat
    int32_t clientType = 0;    // 0 registered (every investor of the data), 1 unregistered
    int32_t hhmmss = 0;        // the time of day it was placed, in whole seconds
    // Placed through the server, not one of the day's earlier orders. One kept without its trail
    // (by an older server) unfolds its generated trail with the clock.
    bool live = false;
    std::string sender = {};  // the user who placed it
    // What happened to it in the server's sessions, times rising: an order placed in one of them
    // from its request on, an earlier order from the first change asked for.
    std::vector<gen::FundOrderEvent> trail = {};
};

// One IPO application of the day.
struct IpoApplicationRecord {
    std::string orderId;
    std::string client;
    std::string issue;  // the issue's unique symbol
    std::string appNoPrefix;
    int64_t appNo = 0;
    int32_t status = 0;                             // 0 requested, 6 modified, 3 cancelled
    std::vector<std::pair<int64_t, int32_t>> bids;  // quantity, price in 1/10000
    std::vector<bool> bidCancelled;                 // one per bid
    // What happened to its bids, in the order it happened: the bid's number (1-based), the
    // bid history's code ("EN" its entry, "MQ" a modification, "CA" its cancellation), the bid
    // as it stood after, when, and who asked.
    struct BidEvent {
        int16_t bid = 0;
        std::string code;
        int64_t quantity = 0;
        int32_t price = 0;
        int32_t date = 0;
        int32_t time = 0;  // hhmmssmmm
        std::string user;
    };
    std::vector<BidEvent> history;
    int32_t date = 0;
    int32_t exchange = 0;  // the fund exchange table's index
    // What the application carried, as its detail and book give it back.
    int32_t paymentMode = 0;  // 1 investment account, 2 cheque, 3 demand draft
    std::string chequeBank;
    std::string chequeBranch;
    std::string chequeNo;
    int32_t chequeDate = 0;
    int64_t chequeAmount1e4 = 0;
    char partPayment = 'X';
    std::string applicantName2, applicantPan2;
    std::string applicantName3, applicantPan3;
    std::string address1, address2, address3;
    bool cutOff = false;  // a bid at the cut-off price (sent as price 0)
};

// One folio an investor holds, with its units now.
struct FolioHolding {
    std::string folio;
    std::string scheme;
    int64_t units1e4 = 0;
};

class FundOrders {
public:
    virtual ~FundOrders() = default;

    virtual std::vector<FundOrderRecord> FundOrdersOf(std::string_view client) const = 0;
    virtual std::vector<IpoApplicationRecord> ApplicationsOf(std::string_view client) const = 0;
    // The units a folio holds, -1 when no such folio.
    virtual int64_t FolioUnits(std::string_view folio) const = 0;
    virtual std::vector<FolioHolding> FoliosOf(std::string_view client) const = 0;
    // The client's systematic plans, those registered today among them.
    virtual std::vector<gen::FundPlan> PlansOf(std::string_view client) const = 0;
};

void RegisterFundOrderFamily(Simulator& simulator);
// The family of a simulator, null when it has none.
std::shared_ptr<FundOrders> FundOrdersOf(const Simulator& simulator);

}  // namespace pelk::sim
