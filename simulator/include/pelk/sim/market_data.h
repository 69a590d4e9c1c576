#pragma once
// The market-data query family of pelksim: price queries ("PRICQRYQ") and the index and news
// poll ("IDXNEWSQ") answered from the market the broadcast family moves, so that polled and
// broadcast prices agree, with the day's news archive of pelkgen.
//
// A price query answers the instruments it names that changed since its stamps, as many as fit
// one 6144-byte block; a block that could not hold them all is marked 'N' and the client asks for
// the rest. Streaming additions and removals (types 7 and 8) that come on another connection
// than the stream are answered with an empty block.
// The index and news poll answers every index value and index statistics changed since the
// request's stamp, the news and market news after its stamps (a few a block, 'N' while more
// remain), the market phases, and the market-wise and board-wise figures. The top ten
// ("TOPTENRQ") of each kind comes in two blocks of five; the news download ("MSGDLDRQ") of a
// date range five items a block.
//
// On the stream (price-query flag 'S') a price request of type 7 is answered with the prices of
// the instruments it names, and their changes are pushed as "PRICQRYP" business messages from
// then on, every record with its tick count; type 8 stops them. The top ten of an index group
// (the request's group letter 'N' on NSE, 'S' on BSE) ranks the group's members only: the
// exchange's first fifty (NIFTY) or thirty (SENSEX) equities in market order.
//
// Control commands:
//   set marketdata rc <n>            the response code of the next answers (0 again to stop)
//   set marketdata newspage <n>      news items in one answer
//   set marketdata foreignnews 1     the news download's blocks name another participant (0 off)
//   set marketdata streamperiod <ms> pushes of the streamed changes (default 1000; 0 stops them)
//   inject marketdata streamprices   one push of every streamed instrument now
//   inject marketdata corruptzlib    a business message marked compressed that does not inflate
//   state dump marketdata            the streamed instruments

#include <memory>

#include "pelk/sim/simulator.h"

namespace pelk::sim {

void RegisterMarketDataFamily(Simulator& simulator);

}  // namespace pelk::sim
