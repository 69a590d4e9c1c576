#pragma once
// The index records of a price record read from a query reply, as the price query components
// publish them: "MKTINDX" from its index fragment, "INDXSTAT" from its index statistics.

#include "pelk/broadcast/price.h"
#include "pelk/records/broadcast.h"

namespace pelk::broadcast {

// Zeroed, then the name (the symbol without trailing blanks), the exchange and the fragment's
// values.
void FillIndexValue(const TPriceRec& r, records::IndexValueRec& v);
// The same from the index statistics; the index time is the index fragment's, 0 without one.
void FillIndexStats(const TPriceRec& r, records::IndexStatsRec& v);

}  // namespace pelk::broadcast
