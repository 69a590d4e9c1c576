#pragma once
// The positions-and-margins family of pelksim, read from the book-query family's investor books
// (the session day's trades, the equity family's live trades in place of the generated equity
// ones, earlier days as brought-forward quantities):
//   "EQPOSIRQ" (9-byte body)  positions of an investor -> "EQPOSIRP": equity entries for the
//       equity family, derivative sections (plain, carry-forward per underlying) for the others;
//       resumed after the page's last instrument, an empty equity answer has no entries
//   "MRGNDQ" (9-byte body)    margin detail -> "MRGNDP": for the equity family a margin section
//       and a short-sell section, for a derivative family one consolidated object per underlying
//       (an underlying split over pages appears on both); resumed after the last instrument
//   "MRGNDQ" (6-byte body)    margin lookup by margin type -> "MRGNDP" of that type: 0 equity
//       intraday, 3 and 7 sections of equity intraday records, 5 derivative intraday, 8
//       consolidated; the other types answer an empty last page
// Margins are a seeded rate (10% to 25% per instrument) of the net position at the base price.
// Pages hold at most the page size (25 unless set, never more than the 6144-byte block takes).
// Clients are checked as the book-query family checks them (8 not allowed, 9 unknown).
//
// Switches: "set positions.pagesize <rows>", "set positions.rc <code>" (every answer carries
// the code and no body until it is set back to 0); "set drop <code>" leaves a query unanswered.

#include <memory>

#include "pelk/sim/simulator.h"

namespace pelk::sim {

void RegisterPositionMarginFamily(Simulator& simulator);

}  // namespace pelk::sim
