#pragma once
// A sample bulk order file (BulkOrders.csv in the cfg folder) that the bulk order window can
// browse to: a header and lines of every segment the generated masters hold, with the exchange
// names the window's exchange list offers for them. Two lines are already sent ("YES"), one is
// marked refused ("E") and one is malformed, so that a pass shows all three kinds.

#include <string>

#include "pelk/gen/masters.h"
#include "pelk/gen/options.h"

namespace pelk::gen {

inline constexpr const char* kBulkOrderFile = "BulkOrders.csv";

// The file's text, CR LF after every line.
std::string BulkOrderText(const Universe& universe, const Options& options);
// Writes the file unless it exists: a dealer's own edits are kept.
bool WriteBulkOrders(const Options& options);

}  // namespace pelk::gen
