#pragma once
// The seeded instrument universe and the exchange master files written from it: one equity file
// for NSE, BSE, Rix and Vey, the futures-and-options file, the currency file, the commodity file
// and the IPO issue file. pelksim serves and trades the same universe, so it is a C++ API as well
// as a file writer. The lines follow the rules on which both master readers agree: LF on every
// line, a header line carrying the data line count in its last field, no empty field, strikes that
// round and truncate alike.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "pelk/gen/options.h"

namespace pelk::gen {

enum class Segment : uint8_t {
    NseEquity,
    BseEquity,
    RixEquity,
    VeyEquity,
    NseFo,
    NseCurrency,
    McxCurrency,
    NcdCommodity,
    McdCommodity,
    Ipo,
};

struct Instrument {
    Segment segment = Segment::NseEquity;
    std::string exchange;         // "NSE", "BSE", "Rix", "Vey", "MCX", "NCD", "MCD"
    int32_t token = 0;            // the exchange token, unique across the universe
    std::string symbol;           // equity or IPO symbol; the underlying of a derivative
    std::string securityName;     // company or underlying name
    std::string contractName;     // derivatives: "FUTIDX PLKFIFTY 25JAN2024", ...; else empty
    std::string series;           // equity series or group, IPO series; derivatives empty
    std::string tradingCode;      // equities: the code one security has on every exchange
    std::string instrumentClass;  // "ES", "FX", "OC", "OP", "OCE", "OPE", "IPO"
    std::string productCode;      // "IDF", "STF", "IDO", "STO", "CUF", "CUO", "IRD", "CFT"
    std::string board;            // equities: board or scrip group code
    std::string expiry;           // YYYY-MM-DD; empty for equities and IPO issues
    std::string strikeText;       // as written in the master file ("0" for futures)
    int32_t strike1e4 = 0;        // strike price in 1/10000
    int32_t lotSize = 1;
    int32_t tickSize1e4 = 500;    // price step in 1/10000
    int32_t basePrice1e4 = 0;     // the opening reference price in 1/10000
    int32_t underlyingToken = 0;  // stock derivatives: the NSE equity token; else 0
    int32_t spreadBuyToken = 0;   // spread contracts: the near leg
    int32_t spreadSellToken = 0;  // spread contracts: the far leg
    int32_t ipoBidStart = 0;      // IPO issues: first and last bidding day, yyyymmdd
    int32_t ipoBidEnd = 0;
};

struct Universe {
    uint64_t seed = 0;
    Size size = Size::Small;
    int32_t sessionDate = 0;  // yyyymmdd
    std::vector<Instrument> instruments;

    size_t Count(Segment segment) const;
};

// The same seed, size and session date always give the same universe.
Universe BuildUniverse(uint64_t seed, Size size, int32_t sessionDate);
Universe BuildUniverse(const Options& options);

// The product index of the system's code tables for a segment (2 equity, 5 F&O, 1 NSE
// currency, 8 MCX currency, 0 NCD, 9 MCD, 7 IPO): "<index>-<token>" is the entry the market
// windows ask for.
int32_t ProductIndexOf(Segment segment);

// The file names of a session day, "INSE0115.dat" and so on: the names the log-on reply
// carries, recognised by the component that finds the master files in the data folder.
struct MasterFileNames {
    std::string equity;
    std::string fo;
    std::string currency;
    std::string commodity;
    std::string ipo;
};
MasterFileNames MasterNames(int32_t sessionDate);

// A rough option premium from its underlying's price, all in 1/10000: intrinsic value plus a
// time value that falls away from the money, at least 0.05. Calls fall and puts rise with the
// strike.
int32_t OptionPrice(int64_t underlying, int64_t strike, bool call, int daysToExpiry);

// A price in 1/10000 as the master files write it ("1250.5", "21500"); a date as "YYYY-MM-DD".
std::string PriceText(int64_t value1e4);
std::string IsoDate(int32_t yyyymmdd);

// One master line (without its LF) for an instrument of the file's kind.
std::string EquityLine(const Instrument& instrument);
std::string DerivativeLine(const Instrument& instrument);  // F&O and currency files
std::string CommodityLine(const Instrument& instrument);
std::string IpoLine(const Instrument& instrument);
// An IPO issue's price band in whole rupees, as its line in the IPO file gives it.
inline int64_t IpoFloorRupees(const Instrument& issue) {
    return issue.basePrice1e4 / 10000;
}
// IPO issues are numbered from this token up and go by threes (closed, open, future); the
// second of each four groups of three sells at a fixed price, the others by book building.
inline constexpr int32_t kFirstIpoToken = 9000001;
inline int32_t IpoTermsGroup(const Instrument& issue) {
    return (issue.token - kFirstIpoToken) / 3 % 4;
}
inline bool IpoBookBuilding(const Instrument& issue) {
    return IpoTermsGroup(issue) != 1;
}
// A fixed-price issue's band is its one price.
inline int64_t IpoCapRupees(const Instrument& issue) {
    return IpoFloorRupees(issue) + (IpoBookBuilding(issue) ? IpoFloorRupees(issue) / 20 : 0);
}

// Writes the five master files of the universe into the folder. False (with a message on
// stderr) when the folder cannot be created or a file cannot be written.
bool WriteMasterFiles(const Universe& universe, const std::filesystem::path& folder);

// The "masters" family of pelkgen: the universe of the options, written to the data folder.
bool WriteMasters(const Options& options);

}  // namespace pelk::gen
