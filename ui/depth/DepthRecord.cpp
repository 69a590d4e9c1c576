/*
 * Turns raw depth records into the levels, statistics and cell texts that the depth windows draw.
 * The five-level path copies fixed arrays at once. The all-levels path first keeps the text lists
 * in PendingLevels and parses them into the view only when a draw is due, so a burst of records
 * costs one parse. Level prices arrive in ten-thousandths and are divided on the way in. Further
 * helpers format cells, build and read back captions, and send a depth request through Feed().
 */
#include "depth/DepthRecord.h"

#include <QLocale>
#include <QStringList>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "depth/DepthServices.h"
#include "shell/notification/MainSubscriptions.h"
#include "widgets/grid/DataGridModel.h"

using session::Edition;

namespace depth {
namespace {

namespace rec = pelk::records;

// Only the two VWAPs are scaled here: 1234500 becomes 123.45. The other fields, last price and
// open to close among them, keep the record's own units, unlike the prices in Level.
void TakeStats(const rec::DepthUpdateRec& r, DepthStats& s) {
    s.totBuyQty = r.st_TotBuyQty;
    s.totSellQty = r.st_TotSellQty;
    s.ltp = r.st_LTP;
    s.ltq = r.st_LTQ;
    s.open = r.st_Open;
    s.high = r.st_High;
    s.low = r.st_Low;
    s.prevClose = r.st_PrevClose;
    s.atp = r.st_ATP;
    s.ltt = r.st_LTT;
    s.high52 = r.st_High52;
    s.low52 = r.st_Low52;
    s.circuitLow = r.st_CircuitLow;
    s.circuitHigh = r.st_CircuitHigh;
    s.volume = r.st_Volume;
    s.netChange = r.st_NetChange;
    s.netChangePct = r.st_NetChangePct;
    s.sellVwap = r.st_SellVWAP == 0 ? 0 : r.st_SellVWAP / 10000.0;
    s.buyVwap = r.st_BuyVWAP == 0 ? 0 : r.st_BuyVWAP / 10000.0;
    s.trades = r.st_NoOfTrades;
}

// The deeper side decides: 5 and -1 give 5. Two counts that are zero or negative give 0, never a
// negative level count.
int Levels(const rec::DepthUpdateRec& r) {
    if (r.st_BuyLevels <= 0 && r.st_SellLevels <= 0) {
        return 0;
    }
    return std::max(r.st_BuyLevels, r.st_SellLevels);
}

// Reads a kept side into levels: entry i of each list.
void ParseSide(int count, const std::string (&lists)[3], std::vector<Level>& side) {
    // Relies on KeepSide having checked that each list has at least count entries. Prices
    // "1234500|1234000", quantities "10|20" and orders "1|2" become {123.45, 10, 1} and {123.4,
    // 20, 2}.
    side.assign(static_cast<size_t>(count), Level{});
    const char* p[3] = {lists[0].c_str(), lists[1].c_str(), lists[2].c_str()};
    for (int i = 0; i < count; ++i) {
        double v[3];
        for (int k = 0; k < 3; ++k) {
            char* end = nullptr;
            v[k] = std::strtod(p[k], &end);
            // Where no number is found, strtod gives 0 and leaves end at the start. The scan to
            // the next "|" still moves on, so an empty entry does not shift the ones after it.
            p[k] = end;
            while (*p[k] != '\0' && *p[k] != '|') {
                ++p[k];
            }
            if (*p[k] == '|') {
                ++p[k];
            }
        }
        side[static_cast<size_t>(i)] = {v[0] / 10000.0, v[1], v[2]};
    }
}

// The "|" in n bytes, eight at a time: an all-levels record brings six lists of up to 101
// entries, and each is counted before it is kept.
int CountBars(const char* p, size_t n) {
    constexpr uint64_t kBars = 0x7C7C7C7C7C7C7C7CULL;
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    int count = 0;
    size_t i = 0;
    while (i + 8 <= n) {
        // Each byte of lanes counts its "|" up to 31 words, so that the eight add up below 256.
        uint64_t lanes = 0;
        // 31 words of 8 bytes give at most 248. With 32 words full of bars the sum would be 256,
        // which no longer fits the top byte read below.
        for (int k = 0; k < 31 && i + 8 <= n; ++k, i += 8) {
            uint64_t w = 0;
            std::memcpy(&w, p + i, 8);
            w ^= kBars;  // a "|" byte becomes 0
            // Adding 0x7F to the low seven bits sets the top bit of every byte that has any of
            // them set, without a carry into the next byte. After the OR and the inversion only a
            // zero byte keeps its top bit, and the shift makes that a 1.
            lanes += ~(((w & kLow7) + kLow7) | w | kLow7) >> 7;
        }
        // The multiplication adds all eight lanes into the top byte, and the shift brings that sum
        // down.
        count += static_cast<int>((lanes * kOnes) >> 56);
    }
    for (; i < n; ++i) {
        count += p[i] == '|' ? 1 : 0;
    }
    return count;
}

// The entries of a list of n bytes: every "|" ends one, and a last entry needs none.
int EntryCount(const char* list, size_t n) {
    // Must come first, since the last byte is read below. "5|6" and "5|6|" both give 2 entries.
    if (n == 0) {
        return 0;
    }
    return CountBars(list, n) + (list[n - 1] == '|' ? 0 : 1);
}

// Stores a side's three lists if each has enough entries for count. False leaves the kept side
// exactly as it was, so every check comes before the first write.
bool KeepSide(int count, const char* prices, const char* qtys, const char* orders, KeptSide& kept) {
    const char* lists[3] = {prices, qtys, orders};
    size_t sizes[3] = {0, 0, 0};
    // With entries at -1 nothing has been counted yet, so even empty lists must not pass as a
    // repeat.
    bool same = kept.entries >= 0;
    for (int k = 0; k < 3; ++k) {
        if (lists[k] == nullptr) {
            if (count > 0) {
                return false;
            }
        } else {
            sizes[k] = std::strlen(lists[k]);
        }
        same =
            same && sizes[k] == kept.lists[k].size() &&
            std::memcmp(kept.lists[k].data(), lists[k] != nullptr ? lists[k] : "", sizes[k]) == 0;
    }
    // Repeated lists need only the count checked against the entries already known. The read field
    // stays, which lets ResolveSide skip the parse.
    if (same) {
        if (count > kept.entries) {
            return false;
        }
        kept.count = count;
        return true;
    }
    // The shortest list decides: 5 prices, 5 quantities and 3 orders give 3 entries, so a count of
    // 5 is refused and a count of 3 is taken.
    int entries = std::numeric_limits<int>::max();
    for (int k = 0; k < 3; ++k) {
        entries = std::min(entries, lists[k] != nullptr ? EntryCount(lists[k], sizes[k]) : 0);
    }
    if (count > 0 && entries < count) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        kept.lists[k].assign(lists[k] != nullptr ? lists[k] : "", sizes[k]);
    }
    kept.count = count;
    kept.entries = entries;
    // The view's levels came from the lists just replaced, so they must be parsed again even if
    // the count is equal.
    kept.read = -1;
    return true;
}

// Reads a kept side into the view's levels, unless they were read from the same lists.
void ResolveSide(KeptSide& kept, std::vector<Level>& side) {
    if (kept.count < 0) {
        return;
    }
    // A changed count needs a new parse even from the same lists: going from 5 levels to 3 has to
    // shorten the side. The size test catches a view that does not hold what read says.
    if (kept.read != kept.count || side.size() != static_cast<size_t>(kept.count)) {
        ParseSide(kept.count, kept.lists, side);
        kept.read = kept.count;
    }
    // Marks the side as drawn. The lists, entries and read stay for comparison with the next
    // record.
    kept.count = -1;
}

}  // namespace

void InterpretDepthRecord(const rec::DepthUpdateRec& r, DepthView& view) {
    view.exchange = r.st_Exchange;
    for (size_t i = 0; i < 5; ++i) {
        view.buy5[i] = {r.st_BuyPrice[i] / 10000.0, static_cast<double>(r.st_BuyQty[i]),
                        static_cast<double>(r.st_BuyOrders[i])};
        view.sell5[i] = {r.st_SellPrice[i] / 10000.0, static_cast<double>(r.st_SellQty[i]),
                         static_cast<double>(r.st_SellOrders[i])};
    }
    // Taken from the announced counts, as no list is parsed on this path; ResolveML uses the sizes
    // of the parsed sides instead.
    view.MLLevels = Levels(r);
    TakeStats(r, view.stats);
    view.filled = true;
}

bool TakeMLRecord(const rec::DepthUpdateRec& r, DepthView& view, PendingLevels& pending,
                  QString& error) {
    // Tested before anything is written, so a refused record changes neither the view nor the
    // pending lists.
    if (r.st_SellLevels > kMaxLevels || r.st_BuyLevels > kMaxLevels) {
        error = QStringLiteral("frmStkQt.FormatMLStkqtData :: %1 :: %2")
                    .arg(r.st_SellLevels)
                    .arg(r.st_BuyLevels);
        return false;
    }
    const int buyLevels = std::max(r.st_BuyLevels, 0);
    const int sellLevels = std::max(r.st_SellLevels, 0);
    view.exchange = r.st_Exchange;
    if (buyLevels == 0 && sellLevels == 0) {
        // Both sides will be emptied at the next ResolveML, while the kept lists remain for
        // comparison.
        pending.buy.count = pending.sell.count = 0;
    } else {
        // A side whose list is short keeps the lists before.
        KeepSide(buyLevels, r.st_BuyPriceList, r.st_BuyQtyList, r.st_BuyOrdersList, pending.buy);
        KeepSide(sellLevels, r.st_SellPriceList, r.st_SellQtyList, r.st_SellOrdersList,
                 pending.sell);
    }
    TakeStats(r, view.stats);
    view.filled = true;
    return true;
}

// Call it once after a drain, before drawing. The level count comes from the resolved sides
// because a refused side still shows its older levels.
void ResolveML(DepthView& view, PendingLevels& pending) {
    ResolveSide(pending.buy, view.buyML);
    ResolveSide(pending.sell, view.sellML);
    view.MLLevels = static_cast<int>(std::max(view.buyML.size(), view.sellML.size()));
}

bool FormatMLStkqtData(const rec::DepthUpdateRec& r, DepthView& view, QString& error) {
    // Starts empty on each call, so a side with a short list stays at count -1 and the view keeps
    // its earlier levels.
    PendingLevels pending;
    if (!TakeMLRecord(r, view, pending, error)) {
        return false;
    }
    ResolveML(view, pending);
    return true;
}

QString RegionalNumber(double value, int decimals) {
    // A depth window draws the same prices many times a second: each text is made once for
    // the regional format in force.
    struct Memo {
        QLocale locale;
        std::unordered_map<uint64_t, QString> texts[5];  // by decimals 0 to 4, by value's bits
    };
    static Memo memo;
    // These decimals would index outside the five tables, and a NaN has many bit patterns, so both
    // are formatted without the memo.
    if (decimals < 0 || decimals > 4 || std::isnan(value)) {
        return QLocale().toString(value, 'f', decimals);
    }
    const QLocale now;
    // A change of regional format makes every stored text wrong, so all five tables are dropped
    // together.
    if (!(now == memo.locale)) {
        memo = Memo{now, {}};
    }
    auto& texts = memo.texts[decimals];
    const auto bits = std::bit_cast<uint64_t>(value);
    const auto it = texts.find(bits);
    if (it != texts.end()) {
        return it->second;
    }
    // Bounds each table: the 4097th distinct value empties it, and the texts are made again as
    // they are needed.
    if (texts.size() >= 4096) {
        texts.clear();
    }
    return texts.emplace(bits, now.toString(value, 'f', decimals)).first->second;
}

QString PlainNumber(double value) {
    return grid::NumberText(value);
}

int DecimalsOf(const QString& instrumentType) {
    return mdlGenericCodes::GetDecimalPlaces(instrumentType);
}

bool IsDerivativeSymbol(const QString& symbol) {
    static const char* const kPrefixes[] = {"FUTIDX-", "OPTIDX-", "OPTSTK-", "FUTSTK-",
                                            "FUTCUR-", "FUTCOM-", "FUTIRD-", "OPTCUR-"};
    // The hyphen is the seventh character and part of the match, so a name that merely starts with
    // "FUTIDX" is not enough.
    const QStringView head = QStringView(symbol).left(7);
    for (const char* p : kPrefixes) {
        if (head == QLatin1String(p)) {
            return true;
        }
    }
    return false;
}

QString PriceCell(double price, double qty, const QString& exchange, const QString& symbol,
                  int decimals, bool& written) {
    written = true;
    if (qty > 0 && !IsDerivativeSymbol(symbol)) {
        // Written as a negation so that zero, a negative price and NaN all count as a market
        // order.
        const bool market = !(price > 0);
        if (exchange == QLatin1String("NSE")) {
            return market ? QStringLiteral("ATO") : RegionalNumber(price, decimals);
        }
        // Both markets of the Rix exchange, whatever the session names the second one.
        const QString& second = refdata::MarketDisplayNames().RixSecond;
        // The empty test keeps an unset second name from matching an empty exchange.
        if (exchange == QLatin1String("BSE") || exchange.left(3) == QLatin1String("Rix") ||
            (!second.isEmpty() && exchange == second)) {
            return market ? QStringLiteral("MKT") : RegionalNumber(price, decimals);
        }
        written = false;
        return {};
    }
    // Reached without a quantity or for a derivative. A derivative with quantity 100 and price 0
    // thus shows a blank, not "ATO" or "MKT".
    return price > 0 ? RegionalNumber(price, decimals) : QStringLiteral(" ");
}

QString QtyCell(double qty) {
    return qty > 0 ? PlainNumber(qty) : QStringLiteral(" ");
}

QString OrdersCell(double orders) {
    return orders != 0 ? PlainNumber(orders) : QString();
}

ParsedCaption ParseCaption(const QString& caption) {
    ParsedCaption out;
    const qsizetype open = caption.indexOf(QLatin1Char('['));
    const qsizetype slash = caption.indexOf(QLatin1Char('/'));
    // A "/" before the "[" leaves the exchange empty. In "Market Depth - [NSE/EQUITY] - ABC" the
    // brackets are at 15 and 26 and the slash at 19, which gives "NSE" and "ABC".
    if (slash >= 0 && open >= 0 && slash > open) {
        out.exchange = caption.mid(open + 1, slash - open - 1);
    }
    const qsizetype close = caption.indexOf(QLatin1Char(']'));
    if (close >= 0) {
        out.symbol = caption.mid(close + 3).trimmed();
    }
    return out;
}

// ParseCaption reads this shape back, so the brackets, the slash and the "] - " must change in
// both places. Two editions write EQUITY whatever the type, which then cannot be recovered from
// the caption.
QString DepthCaption(int edition, const QString& exchange, const QString& type,
                     const QString& tail) {
    const QString head = edition == Edition::Mbrtl   ? QStringLiteral("Normal Order Book - ")
                         : edition == Edition::Ulvan ? QStringLiteral("BBO Depth - ")
                                                     : QStringLiteral("Market Depth - ");
    const QString kind =
        edition == Edition::Mbrtl || edition == Edition::Ulvan ? QStringLiteral("EQUITY") : type;
    return head + QLatin1Char('[') + exchange + QLatin1Char('/') + kind + QStringLiteral("] - ") +
           tail;
}

// Qt takes a single "&" in many labels and tab texts as a shortcut mark, so "M&M" becomes "M&&M"
// for display. UnescapeAmpersands gives back the original.
QString EscapeAmpersands(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString UnescapeAmpersands(QString text) {
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

void AskDepth(int32_t handle, const char* topic, const QString& uniqueSymbol, int32_t refresh) {
    rec::DepthRequestRec request{};
    request.st_ServiceID = handle;
    request.st_Refresh = refresh;
    // The converted string is a temporary that ends with this statement, so the request must hold
    // the kept text and not a pointer into the temporary.
    request.st_UniqSymbol =
        notification::MainSubscriptions::KeptRequestText(uniqueSymbol.toStdU16String());
    request.st_Filter = notification::MainSubscriptions::KeptRequestText(u"ALL");
    Feed().Snapshot(handle, topic, &request, sizeof request);
}

}  // namespace depth
