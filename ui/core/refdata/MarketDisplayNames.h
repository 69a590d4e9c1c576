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

// One of the NSE names (equity, derivatives, currency); an empty text is none.
bool IsNseName(const QString& text);

// Whether an exchange box's text stands for the market of `displayName`. The boxes list NSE
// once, by the first enabled of its three names, while the servers name the segments apart
// ("NSE", "NFO", "CDS"): the box's NSE entry stands for all three.
bool NamesMarket(const QString& shown, const QString& displayName);

// The display name that a box's text stands for, whatever its letters' case: the depth window
// shows its exchange in capitals ("RIX") where the name is "Rix". The text as given when it names
// no market.
QString ListedDisplayName(const QString& text);

}  // namespace refdata
