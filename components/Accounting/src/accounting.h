#pragma once
// The state the Accounting callbacks share, kept under the query frame's lock.

#include <cstdint>
#include <string>

#include "pelk/common/account_messages.h"
#include "pelk/common/lookups.h"
#include "pelk/common/query_frame.h"

namespace accounting {

struct State;

// The end line of a family, and its end: the end record, NOTIFY, and the guard released when
// it was this family's query that was open.
void EndFamily(pelk::common::QueryWork& work, State& s, int32_t code, std::string line);

// The cash statement block ('A'): summary, settlement lines and net cash records, then its end.
void ProcessCashStatement(pelk::common::QueryWork& work, State& s, pelk::common::ConstBytes body);

// The margin statement block ('B'): one record per entry, the limits of the last entry's
// products, then its end.
void ProcessMarginStatement(pelk::common::QueryWork& work, State& s, pelk::common::ConstBytes body);

// The pay-in and pay-out block ('I'): its stock records, then the next block's request or the
// statement's end.
void ProcessPayInOut(pelk::common::QueryWork& work, State& s, pelk::common::ConstBytes body);

// The auction detail block ('L'): its records, then the next block's request or the end.
void ProcessAuctions(pelk::common::QueryWork& work, State& s, pelk::common::ConstBytes body);

// The fund and depository holding block ('O'): its records, then the next request or the end.
void ProcessFundHoldings(pelk::common::QueryWork& work, State& s, pelk::common::ConstBytes body);

// The stock statement blocks: 'M' (stocks and auctions) and 'C' (stocks alone).
void ProcessStockAndAuctions(pelk::common::QueryWork& work, State& s,
                             pelk::common::ConstBytes body);
void ProcessStockStatement(pelk::common::QueryWork& work, State& s, pelk::common::ConstBytes body);

// The instrument master's lookups, bound at Initialise.
const pelk::common::ScripLookups& Scrip();

struct State {
    explicit State(const pelk::common::BusinessHandler& handler) : frame(handler, "Accounting") {}
    pelk::common::QueryFrame frame;
    int32_t ctnResp = 0;  // the end code of the open statement query; 0 none
    std::string stockInvestor;
    std::string holdingsInvestor;
    int32_t savedGroup = 0;
    pelk::common::accounts::TInvAccountviewReq request;
    pelk::common::accounts::TCashSettled cash;
    pelk::common::accounts::TMarginStatementResponse margin;
    pelk::common::accounts::TPayInOutStkSummaryResponse payInOut;
    std::string payInOutInvestor;  // of the open pay-in and pay-out query
    int32_t payInOutGroup = 0;
    pelk::common::accounts::TAuctionDetResp auctions;
    std::string auctionInvestor;  // of the open auction query
    int32_t auctionGroup = 0;     // not sent: the auction query asks for group 1
    std::string lastExchange;     // of the last auction or stock record published
    int32_t lastAuctionKey = 0;
    pelk::common::accounts::TMfDpHoldingResp holdings;
    pelk::common::accounts::TStockAndAuctionDetResp stockAuctions;
    pelk::common::accounts::TStockStmtResponse stocks;
};

}  // namespace accounting
