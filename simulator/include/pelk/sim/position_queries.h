#pragma once
// The position query of pelksim ("EQPOSIRQ" with the six-byte position request -> "EQPOSIRP"),
// read from the book-query family's books: equity delivery positions of every day's delivery
// trades, equity intraday positions of the session day's intraday trades and derivative
// intraday positions of the session day's derivative trades, one record per instrument in
// instrument-number order. A single kind answers with its records; the combined kinds answer
// with a delivery section and then an intraday section. A page holds at most the page size of
// "set query.pagesize" and says 'N' when more follow; the next request names the last
// instrument sent (and, combined, the last section). Carry-forward positions are answered with
// an empty page. The client is checked as the book queries check it and "set query.rc" holds
// every answer. The positions-and-margins family takes the code and hands this answer the
// requests of the six-byte form; the nine-byte form is its own.

#include "pelk/sim/simulator.h"

namespace pelk::sim {

// Needs the book-query family registered first.
RequestHandler PositionQueryHandler(Simulator& simulator);

}  // namespace pelk::sim
