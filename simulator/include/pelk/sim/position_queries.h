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
// every answer. A request of another form (not six bytes) is left unanswered, with a log line.

namespace pelk::sim {

class Simulator;

// Needs the book-query family registered first.
void RegisterPositionQueryFamily(Simulator& simulator);

}  // namespace pelk::sim
