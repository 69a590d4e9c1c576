#pragma once
// The nine market display names of the main program: what the exchange combo boxes show and
// what every exchange-dependent routine compares an exchange box's text with, exactly. Written
// from the system-information records and trimmed after log-on (start-up and session).

#include <QString>

namespace refdata {

struct DisplayNameSet {
    QString NseEquity;
    QString NseFo;
    QString NseCurrency;
    QString BseEquity;
    QString Mcx;
    QString Ncd;
    QString Mcd;
    QString RixFirst;
    QString RixSecond;
};

// The program's names (also known as SegmentSysInfo); main thread.
DisplayNameSet& MarketDisplayNames();
inline DisplayNameSet& SegmentSysInfo() {
    return MarketDisplayNames();
}

}  // namespace refdata
