#pragma once
// The market-data query family of pelksim: price queries ("PRICQRYQ") and the index and news
// poll ("IDXNEWSQ") answered from the market the broadcast family moves, so that polled and
// broadcast prices agree, with the day's news archive of pelkgen.
//
// A price query answers the instruments it names that changed since its stamps, as many as fit
// one 6144-byte block; a block that could not hold them all is marked 'N' and the client asks for
// the rest. Streaming additions and removals (types 7 and 8) are answered with an empty block.
// The index and news poll answers every index value and index statistics changed since the
// request's stamp, the news and market news after its stamps (a few a block, 'N' while more
// remain), the market phases, and the market-wise and board-wise figures. The top ten
// ("TOPTENRQ") of each kind comes in two blocks of five; the news download ("MSGDLDRQ") of a
// date range five items a block.
//
// Control commands:
//   set marketdata rc <n>        the response code of the next answers (0 again to stop)
//   set marketdata newspage <n>  news items in one answer
//   set marketdata foreignnews 1 the news download's blocks name another participant (0 off)

#include <memory>

#include "pelk/sim/simulator.h"

namespace pelk::sim {

void RegisterMarketDataFamily(Simulator& simulator);

}  // namespace pelk::sim
