#pragma once
// "INSINFREQ", "INSSPINFREQ": a details window's query, which both the main program and
// DownLoads read (the answers have a record header of their own on each side).

#include <cstdint>

namespace pelk::records {

struct InstrumentInfoRequestRec {
    int32_t Product;     // 2 equities
    int32_t Exchange;    // the exchange table's index
    char16_t* Symbol;    // platform BSTR, the sender's
    int32_t ReportType;  // 0 information, 1 price statistics, 2 both; "INSINFREQ" only
};
using SpreadInfoRequestRec = InstrumentInfoRequestRec;

}  // namespace pelk::records
