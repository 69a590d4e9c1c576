#pragma once
// The depth record taken apart for the windows (DepthView), the texts the depth grids and
// labels show, the captions of the depth windows and the depth requests. GUI thread only.

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pelk/records/instruments.h"

namespace depth {

// The all-levels view holds levels 0 to 100 a side.
inline constexpr int kMaxLevels = 101;

struct Level {
    double price = 0;  // currency units
    double qty = 0;
    double orders = 0;
};

struct DepthStats {
    int32_t totBuyQty = 0, totSellQty = 0, ltp = 0, ltq = 0, open = 0, high = 0, low = 0,
            prevClose = 0, atp = 0, ltt = 0, high52 = 0, low52 = 0, circuitLow = 0, circuitHigh = 0;
    double volume = 0, netChange = 0, netChangePct = 0, sellVwap = 0, buyVwap = 0, trades = 0;
};

// The last record of a window as its renderers read it. A side whose level list is shorter
// than its count keeps the levels of the record before.
struct DepthView {
    int32_t exchange = 0;
    std::array<Level, 5> buy5{}, sell5{};
    std::vector<Level> buyML, sellML;
    int MLLevels = 0;
    DepthStats stats;
    bool filled = false;  // a record was taken
};

// The five-level part and the statistics.
void InterpretDepthRecord(const pelk::records::DepthUpdateRec& rec, DepthView& view);
// The all-levels part and the statistics. False (view untouched, the error text set) for a
// record announcing more than 101 levels on a side.
bool FormatMLStkqtData(const pelk::records::DepthUpdateRec& rec, DepthView& view, QString& error);

// The same in two steps for a drain: each record's statistics are taken and its complete level
// lists kept as they came (a side whose list is short keeps the lists before); the kept lists
// are read into the view once, before it is drawn.
struct KeptSide {
    std::string lists[3];  // prices, quantities, orders
    int count = -1;        // -1: nothing kept since the view was drawn
    // Kept from one draw to the next, so that a side whose lists come again as they were is
    // neither counted, copied nor read again: the fewest entries of the lists (-1: not
    // counted), and the levels the view was last given from them (-1: none since they changed).
    int entries = -1;
    int read = -1;
};
struct PendingLevels {
    KeptSide buy, sell;
};
bool TakeMLRecord(const pelk::records::DepthUpdateRec& rec, DepthView& view, PendingLevels& pending,
                  QString& error);
void ResolveML(DepthView& view, PendingLevels& pending);

// A number with exactly `decimals` digits in the regional format (QLocale()).
QString RegionalNumber(double value, int decimals);
// The shortest decimal text, without grouping.
QString PlainNumber(double value);
// 4 for FUTCUR, FUTIRD and OPTCUR, else 2.
int DecimalsOf(const QString& instrumentType);
// The price cell of a level: a market order shows "ATO" on NSE and "MKT" on BSE and the Rix
// markets; a level without price shows one blank. `written` is false for a level with a
// quantity on any other exchange (the cell keeps its text).
QString PriceCell(double price, double qty, const QString& exchange, const QString& symbol,
                  int decimals, bool& written);
// Quantity: the number when above 0, else one blank. Orders: the count, else empty.
QString QtyCell(double qty);
QString OrdersCell(double orders);
bool IsDerivativeSymbol(const QString& symbol);

// "<title>[<exchange>/<type>] - <symbol>" read back: the exchange between the first "[" and the
// first "/" (empty without "/"), the trimmed symbol three characters after the first "]".
struct ParsedCaption {
    QString exchange;
    QString symbol;
};
ParsedCaption ParseCaption(const QString& caption);
// The tabbed window's caption by edition; `tail` is the symbol, in edition 4 the security name.
QString DepthCaption(int edition, const QString& exchange, const QString& type,
                     const QString& tail);
QString EscapeAmpersands(QString text);
QString UnescapeAmpersands(QString text);

// One depth request ("STKQT", "NSEBSESTKQT", "SPSTKQT"): its texts stay alive until well after
// the snapshot thread has read them, however soon the window asks again or closes.
void AskDepth(int32_t handle, const char* topic, const QString& uniqueSymbol, int32_t refresh);

}  // namespace depth
