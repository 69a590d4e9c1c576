#include "depth/DepthRecord.h"

#include <QLocale>
#include <QStringList>

#include <cstdlib>

#include <deque>
#include <memory>
#include <string>

#include "core/refdata/mdlGenericCodes.h"
#include "depth/DepthServices.h"
#include "widgets/grid/DataGridModel.h"

namespace depth {
namespace {

namespace rec = pelk::records;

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

int Levels(const rec::DepthUpdateRec& r) {
    if (r.st_BuyLevels <= 0 && r.st_SellLevels <= 0) {
        return 0;
    }
    return std::max(r.st_BuyLevels, r.st_SellLevels);
}

// The entries of a "|"-joined list (a missing buffer holds none).
int EntryCount(const char* list) {
    if (list == nullptr || *list == '\0') {
        return 0;
    }
    int n = 0;
    const char* p = list;
    for (; *p != '\0'; ++p) {
        n += *p == '|' ? 1 : 0;
    }
    return p[-1] == '|' ? n : n + 1;
}

// Reads a kept side into levels: entry i of each list.
void ParseSide(int count, const std::string (&lists)[3], std::vector<Level>& side) {
    side.assign(static_cast<size_t>(count), Level{});
    const char* p[3] = {lists[0].c_str(), lists[1].c_str(), lists[2].c_str()};
    for (int i = 0; i < count; ++i) {
        double v[3];
        for (int k = 0; k < 3; ++k) {
            char* end = nullptr;
            v[k] = std::strtod(p[k], &end);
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

// Whether the list holds at least count entries. Every "|" ends one, so the scan stops at the
// count-th: a five-level view is not held up by the length of a long list.
bool HasEntries(const char* list, int count) {
    if (count <= 0) {
        return true;
    }
    if (list == nullptr) {
        return false;
    }
    int n = 0;
    for (const char* p = list; *p != '\0'; ++p) {
        if (*p == '|' && ++n >= count) {
            return true;
        }
    }
    return EntryCount(list) >= count;
}

bool KeepSide(int count, const char* prices, const char* qtys, const char* orders,
              std::string (&kept)[3], int& keptCount) {
    if (!HasEntries(prices, count) || !HasEntries(qtys, count) || !HasEntries(orders, count)) {
        return false;
    }
    kept[0] = prices != nullptr ? prices : "";
    kept[1] = qtys != nullptr ? qtys : "";
    kept[2] = orders != nullptr ? orders : "";
    keptCount = count;
    return true;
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
    view.MLLevels = Levels(r);
    TakeStats(r, view.stats);
    view.filled = true;
}

bool TakeMLRecord(const rec::DepthUpdateRec& r, DepthView& view, PendingLevels& pending,
                  QString& error) {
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
        pending.buyCount = pending.sellCount = 0;
    } else {
        // A side whose list is short keeps the lists before.
        KeepSide(buyLevels, r.st_BuyPriceList, r.st_BuyQtyList, r.st_BuyOrdersList, pending.buy,
                 pending.buyCount);
        KeepSide(sellLevels, r.st_SellPriceList, r.st_SellQtyList, r.st_SellOrdersList,
                 pending.sell, pending.sellCount);
    }
    TakeStats(r, view.stats);
    view.filled = true;
    return true;
}

void ResolveML(DepthView& view, PendingLevels& pending) {
    if (pending.buyCount >= 0) {
        ParseSide(pending.buyCount, pending.buy, view.buyML);
    }
    if (pending.sellCount >= 0) {
        ParseSide(pending.sellCount, pending.sell, view.sellML);
    }
    pending = PendingLevels{};
    view.MLLevels = static_cast<int>(std::max(view.buyML.size(), view.sellML.size()));
}

bool FormatMLStkqtData(const rec::DepthUpdateRec& r, DepthView& view, QString& error) {
    PendingLevels pending;
    if (!TakeMLRecord(r, view, pending, error)) {
        return false;
    }
    ResolveML(view, pending);
    return true;
}

QString RegionalNumber(double value, int decimals) {
    return QLocale().toString(value, 'f', decimals);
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
    const QString head = symbol.left(7);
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
        const bool market = !(price > 0);
        if (exchange == QLatin1String("NSE")) {
            return market ? QStringLiteral("ATO") : RegionalNumber(price, decimals);
        }
        if (exchange == QLatin1String("BSE") || exchange.left(3) == QLatin1String("Rix")) {
            return market ? QStringLiteral("MKT") : RegionalNumber(price, decimals);
        }
        written = false;
        return {};
    }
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
    if (slash >= 0 && open >= 0 && slash > open) {
        out.exchange = caption.mid(open + 1, slash - open - 1);
    }
    const qsizetype close = caption.indexOf(QLatin1Char(']'));
    if (close >= 0) {
        out.symbol = caption.mid(close + 3).trimmed();
    }
    return out;
}

QString DepthCaption(int edition, const QString& exchange, const QString& type,
                     const QString& tail) {
    const QString head = edition == 3   ? QStringLiteral("Normal Order Book - ")
                         : edition == 4 ? QStringLiteral("BBO Depth - ")
                                        : QStringLiteral("Market Depth - ");
    const QString kind = edition == 3 || edition == 4 ? QStringLiteral("EQUITY") : type;
    return head + QLatin1Char('[') + exchange + QLatin1Char('/') + kind + QStringLiteral("] - ") +
           tail;
}

QString EscapeAmpersands(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString UnescapeAmpersands(QString text) {
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

void AskDepth(int32_t handle, const char* topic, const QString& uniqueSymbol, int32_t refresh) {
    struct Request {
        std::u16string unique;
        std::u16string filter = u"ALL";
        rec::DepthRequestRec rec{};
    };
    // The snapshot thread reads a request within moments; the last 256 stay alive.
    static std::deque<std::unique_ptr<Request>> kept;
    auto request = std::make_unique<Request>();
    request->unique = uniqueSymbol.toStdU16String();
    request->rec.st_ServiceID = handle;
    request->rec.st_Refresh = refresh;
    request->rec.st_UniqSymbol = request->unique.data();
    request->rec.st_Filter = request->filter.data();
    Feed().Snapshot(handle, topic, &request->rec, sizeof request->rec);
    kept.push_back(std::move(request));
    if (kept.size() > 256) {
        kept.pop_front();
    }
}

}  // namespace depth
