#include "watch/WatchRows.h"

#include <QLocale>
#include <QStringList>

#include <charconv>
#include <iterator>

#include "core/modules/mdlMain.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/vb/modStrings.h"
#include "pelk/controls/quote_grid.h"

namespace watch {
namespace {

namespace rec = pelk::records;

const QStringList kSevenPrefixes = {"FUTIDX-", "OPTIDX-", "OPTSTK-", "FUTSTK-",
                                    "FUTCUR-", "FUTCOM-", "FUTIRD-"};

bool HasProductPrefix(const QString& name) {
    for (const QString& p : kSevenPrefixes) {
        if (name.startsWith(p)) {
            return true;
        }
    }
    return name.startsWith(QLatin1String("OPTCUR-"));
}

QString Doubled(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Trimmed as QString::trimmed trims Latin-1 text, before the one conversion.
QString Text(const char* buffer, size_t capacity) {
    if (buffer == nullptr) {
        return {};
    }
    const auto space = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u == ' ' || (u >= '\t' && u <= '\r') || u == 0x85 || u == 0xA0;
    };
    size_t n = 0;
    while (n < capacity && buffer[n] != '\0') {
        ++n;
    }
    size_t first = 0;
    while (first < n && space(buffer[first])) {
        ++first;
    }
    while (n > first && space(buffer[n - 1])) {
        --n;
    }
    return n == first ? QString()
                      : QString::fromLatin1(buffer + first, static_cast<qsizetype>(n - first));
}

// Price texts are written for every record, so the common forms are built straight from the
// integer price (1/10000 units) instead of through a double conversion. Each gives what
// QString::number gives for ticks / 10000.0.
struct TickDigits {
    // Room for five numbers of a side: each at most a sign, 20 digits, a point, four places
    // and the separator.
    char text[5 * 27];
    int size = 0;
    void put(char c) { text[size++] = c; }
    void number(uint64_t v) {
        size = static_cast<int>(std::to_chars(text + size, std::end(text), v).ptr - text);
    }
    // The whole units and `decimals` places of the fraction (at most four).
    void ticks(int64_t ticks, int decimals) {
        const uint64_t magnitude =
            ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
        if (ticks < 0) {
            put('-');
        }
        number(magnitude / 10000);
        const auto fraction = static_cast<unsigned>(magnitude % 10000);
        if (decimals > 0) {
            const char places[4] = {static_cast<char>('0' + fraction / 1000),
                                    static_cast<char>('0' + fraction / 100 % 10),
                                    static_cast<char>('0' + fraction / 10 % 10),
                                    static_cast<char>('0' + fraction % 10)};
            put('.');
            for (int d = 0; d < decimals; ++d) {
                put(places[d]);
            }
        }
    }
    void shortest(int64_t ticks) {
        const uint64_t magnitude =
            ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
        int decimals = 4;
        for (uint64_t f = magnitude % 10000; decimals > 0 && f % 10 == 0; f /= 10) {
            --decimals;
        }
        this->ticks(ticks, decimals);
    }
    QString string() const { return QString::fromLatin1(text, size); }
};

// The plain shortest decimal form of ticks / 10000, no grouping.
QString Decimal(int64_t ticks) {
    TickDigits d;
    d.shortest(ticks);
    return d.string();
}

QString Decimal(double value) {
    return QString::number(value, 'g', 15);
}

// ticks / 10000 with two or four decimals. Two decimals of a price between whole paise need
// rounding, which the general conversion does.
QString Fixed(int64_t ticks, int decimals) {
    if (decimals == 2 && ticks % 100 != 0) {
        return QString::number(static_cast<double>(ticks) / 10000.0, 'f', 2);
    }
    TickDigits d;
    d.ticks(ticks, decimals);
    return d.string();
}

QString Grouped(double value, int decimals) {
    return QLocale::system().toString(value, 'f', decimals);
}

QString IntOrBlank(int64_t value) {
    return value == 0 ? QString() : QString::number(value);
}

struct Kind {
    bool currency;
    bool spread;
    bool plain;
    int decimals() const { return currency ? 4 : 2; }
};

QString SidePrice(const Kind& k, int32_t price, int32_t qty, int32_t exchange) {
    if (k.currency && k.spread) {
        return Fixed(price, 4);
    }
    if (k.currency) {
        return price > 0 ? Fixed(price, 4) : QString();
    }
    if (k.spread) {
        return Fixed(price, 2);
    }
    if (k.plain && qty > 0 && price <= 0) {
        return exchange == 0   ? QStringLiteral("ATO")
               : exchange == 1 ? QStringLiteral("MKT")
                               : QString();
    }
    return price > 0 ? Fixed(price, 2) : QString();
}

QString PriceOrBlank(const Kind& k, int64_t ticks) {
    return ticks == 0 ? QString() : Fixed(ticks, k.decimals());
}

// The five prices of one side, then its five quantities, each followed by "|".
QString Joined(const rec::BidOfferPair (&prices)[5], const rec::BidOfferPair (&qtys)[5], bool buy) {
    TickDigits d;
    for (const rec::BidOfferPair& l : prices) {
        d.shortest(buy ? l.Bid : l.Offer);
        d.put('|');
    }
    QString out = d.string();
    d.size = 0;
    for (const rec::BidOfferPair& l : qtys) {
        const int32_t v = buy ? l.Bid : l.Offer;
        if (v < 0) {
            d.put('-');
        }
        d.number(v < 0 ? 0 - static_cast<uint64_t>(static_cast<int64_t>(v))
                       : static_cast<uint64_t>(v));
        d.put('|');
    }
    out.append(QLatin1String(d.text, d.size));
    return out;
}

QString Vwap(int32_t value, const QString& postedSymbol) {
    if (value == 0) {
        return QStringLiteral("0");
    }
    const bool four = postedSymbol.contains(QLatin1String("FUTCUR")) ||
                      postedSymbol.contains(QLatin1String("FUTIRD")) ||
                      postedSymbol.contains(QLatin1String("OPTCUR"));
    return Grouped(value / 10000.0, four ? 4 : 2);
}

}  // namespace

QString FirstRowSymbol(const QString& instrumentName) {
    const QString d = Doubled(instrumentName.trimmed());
    for (const QString& p : kSevenPrefixes) {
        if (d.startsWith(p)) {
            return (d.mid(7) + QLatin1Char('-') + d.left(6)).trimmed();
        }
    }
    return d;
}

void AddInstrumentRow(controls::IQuoteGrid& grid, const QString& e, int32_t edition, bool insert) {
    if (insert) {
        grid.Insert();
    } else {
        grid.Append();
    }
    const QString unique = e.trimmed();
    const QString name = mdlLineReader::GetSymbolByUniqueID(unique).trimmed();
    const QString d = Doubled(name);
    const QString series = mdlLineReader::GetSeriesByUniqueID(unique);
    grid.FieldVByName(QStringLiteral("Symbol"), FirstRowSymbol(name));
    // The hand-overs to the order windows read the instrument from here; the first price
    // update writes the same name, but the dealer may press F2 before it arrives.
    grid.FieldVByName(QStringLiteral("InSymbol"), name);
    grid.FieldVByName(QStringLiteral("Expiry Date"),
                      mdlLineReader::GetExpiryDate(unique, d.left(6)));
    grid.FieldVByName(
        QStringLiteral("Exchange"),
        mdlGenericCodes::GetExchangeDisplayName(mdlLineReader::GetExchangeByUniqueID(unique)));
    if (edition == 4) {
        grid.FieldVByName(QStringLiteral("ScripGroup"), series);
    }
    grid.FieldVByName(QStringLiteral("Series"), series);
    grid.FieldVByName(QStringLiteral("UniqueSymbol"), e);
    grid.Post();
}

RecordTexts TextsOf(const rec::PriceUpdateRec& r) {
    const auto& cap = rec::kPriceUpdateTextCapacity;
    return {Text(r.DisplayName, cap[1]),      Text(r.UniqueSymbol, cap[2]),
            Text(r.DerivMark, cap[3]),        Text(r.IpoQty, cap[4]),
            Text(r.TotalTradedValue, cap[5]), Text(r.ContractText, cap[6]),
            Text(r.SymbolStatus, cap[7]),     Text(r.SectorCode, cap[8]),
            Text(r.BoardCode, cap[9])};
}

bool ApplyPriceRecord(controls::IQuoteGrid& g, const rec::PriceUpdateRec& r, int32_t edition,
                      const ComputeFn& compute) {
    const RecordTexts t = TextsOf(r);
    if (t.unique.isEmpty() || !g.Locate(t.unique)) {
        return false;
    }
    const int32_t row = g.GetLocateRow();
    const QString posted = g.IndexByValue(row, QStringLiteral("Symbol"));
    const auto put = [&g](const QString& column, const QString& value) {
        g.FieldVByName(column, value.isEmpty() ? QStringLiteral(" ") : value);
    };
    const Kind k{t.name.startsWith(QLatin1String("FUTCUR-")), t.name.contains(QLatin1String("SPD")),
                 !HasProductPrefix(t.name)};

    put(QStringLiteral("Unique Symbol"), t.unique.mid(2));
    put(QStringLiteral("InSymbol"), t.name);
    bool derivative = false;
    for (const QString& p : kSevenPrefixes) {
        derivative = derivative || t.name.startsWith(p);
    }
    derivative = derivative || t.name.startsWith(QLatin1String("OPTCUR-"));
    put(QStringLiteral("Symbol"), Doubled(derivative ? t.display : t.name));
    put(QStringLiteral("Exchange"), mdlEnum::GetExchangeName(r.Exchange));
    put(QStringLiteral("D"), posted.contains(QLatin1String("-SPD"))   ? QString()
                             : t.derivMark.contains(QLatin1Char('D')) ? QStringLiteral("+")
                                                                      : QString());

    if (r.IpoBidUpdated == 0) {
        put(QStringLiteral("BuyQty"), r.BestBidQty > 0 ? QString::number(r.BestBidQty) : QString());
        put(QStringLiteral("BuyPrice"), SidePrice(k, r.BestBidPrice, r.BestBidQty, r.Exchange));
    } else if (r.BidUpdated == 1) {
        put(QStringLiteral("BuyQty"), t.buyQty.toLongLong() > 0 ? t.buyQty : QString());
        put(QStringLiteral("BuyPrice"),
            r.BestBidPrice <= 0 ? QStringLiteral("ATO") : Fixed(r.BestBidPrice, k.decimals()));
    }
    if (k.currency) {
        g.SetDecimalHighlighted(QStringLiteral("BuyPrice"), true);
    }
    if (r.OfferUpdated == 1) {
        put(QStringLiteral("SellQty"),
            r.BestOfferQty > 0 ? QString::number(r.BestOfferQty) : QString());
        put(QStringLiteral("SellPrice"),
            SidePrice(k, r.BestOfferPrice, r.BestOfferQty, r.Exchange));
        if (k.currency) {
            g.SetDecimalHighlighted(QStringLiteral("SellPrice"), true);
        }
    }
    if (r.TradeUpdated == 1) {
        // Not scaled when it is not above 0.
        const int64_t ltp = r.LastTradedPrice > 0 ? r.LastTradedPrice : r.LastTradedPrice * 10000LL;
        QString ltpText;
        if (k.currency && k.spread) {
            ltpText = Fixed(ltp, 4);
        } else if (k.currency) {
            ltpText = ltp > 0 ? Fixed(ltp, 4) : QString();
        } else if (k.spread) {
            ltpText = Fixed(ltp, 2);
        } else {
            ltpText = ltp > 0 ? Fixed(ltp, 2) : QString();
        }
        put(QStringLiteral("LTP"), ltpText);
        put(QStringLiteral("%Change"),
            r.NetChangePct == 0 ? QString() : Grouped(r.NetChangePct / 100.0, 2));
        put(QStringLiteral("LTQ"),
            r.LastTradeQty < 1 ? QString() : QString::number(r.LastTradeQty));
        put(QStringLiteral("NetChange*"), PriceOrBlank(k, r.NetChangeValue));
        put(QStringLiteral("LastTradedTime"),
            r.LastTradeTime == 0 ? QString() : modStrings::DispTime(int64_t{r.LastTradeTime}));
    }
    if (r.EverOpenInterestUpdated == 1) {
        put(QStringLiteral("ULTP"),
            r.EverOpenInterestHigh < 1 ? QString() : QString::number(r.EverOpenInterestHigh));
    }
    if (r.DayTradeUpdated == 1) {
        put(QStringLiteral("NoOfTrades"),
            r.TotalTrades < 1 ? QString() : QString::number(r.TotalTrades));
        const double value = t.tradedValue.toDouble() / 10000.0;
        put(QStringLiteral("TotalTradeValue"), value > 0 ? Decimal(value) : QString());
    }
    if (r.OpenUpdated == 1) {
        put(QStringLiteral("Open"), PriceOrBlank(k, r.OpenPrice));
    }
    if (r.HighUpdated == 1) {
        put(QStringLiteral("High"), PriceOrBlank(k, r.HighPrice));
    }
    if (r.LowUpdated == 1) {
        const int64_t low = r.LowPrice > 0 ? r.LowPrice : r.LowPrice * 10000LL;
        put(QStringLiteral("Low"), PriceOrBlank(k, low));
    }
    if (r.CloseUpdated == 1) {
        put(QStringLiteral("Close"), PriceOrBlank(k, r.ClosePrice));
        put(QStringLiteral("PCP"), PriceOrBlank(k, r.PrevClosePrice));
    }
    if (r.VolumeUpdated == 1) {
        put(QStringLiteral("Volume"), IntOrBlank(r.TotalTradedQty));
        put(QStringLiteral("TotalBuyQty"), IntOrBlank(r.TotalBuyQty));
        put(QStringLiteral("TotalSellQty"), IntOrBlank(r.TotalSellQty));
    }
    if (r.OpenInterestUpdated == 1) {
        put(QStringLiteral("OI"), IntOrBlank(r.OpenInterest));
        put(QStringLiteral("LowOI"), IntOrBlank(r.LowOpenInterest));
        put(QStringLiteral("HighOI"), IntOrBlank(r.HighOpenInterest));
    }
    if (r.ForeignTradeUpdated == 1) {
        put(QStringLiteral("ForeignBuy"), IntOrBlank(r.ForeignBuy));
        put(QStringLiteral("ForeignSell"), IntOrBlank(r.ForeignSell));
    }
    if (r.AvgPriceUpdated == 1) {
        put(QStringLiteral("WAP"),
            r.AvgPrice == 0 ? QString() : Decimal(static_cast<int64_t>(r.AvgPrice)));
    }
    put(QStringLiteral("LastUpdatedTime"),
        r.LastUpdatedTime == 0 ? QString() : modStrings::DispTime(int64_t{r.LastUpdatedTime}));

    // The quick depth of every edition reads the levels.
    put(QStringLiteral("DepthBuy"), Joined(r.LevelPrice, r.LevelQty, true));
    put(QStringLiteral("DepthSell"), Joined(r.LevelPrice, r.LevelQty, false));
    if (edition == 3 || edition == 4) {
        put(QStringLiteral("Sector ID"), mdlGenericCodes::getSectID(t.sector));
        put(QStringLiteral("Board"),
            mdlGenericCodes::GetBoardName(mdlMain::GetLeadingLetters(t.board)));
        put(QStringLiteral("Symbol Status"),
            mdlGenericCodes::GetSecurityStatusName(mdlMain::GetLeadingLetters(t.status)));
        put(QStringLiteral("MarketPE"), mdlGenericCodes::GetRixMarketPE(t.unique));
        put(QStringLiteral("BuyVWAP"), Vwap(r.BuyAvgPrice, posted));
        put(QStringLiteral("SellVWAP"), Vwap(r.SellAvgPrice, posted));
    }
    g.Post();
    // Computed columns are evaluated once the row holds this record's values.
    if (compute) {
        bool any = false;
        static const QString kComputed[] = {QStringLiteral("AddComputeColumn1"),
                                            QStringLiteral("AddComputeColumn2"),
                                            QStringLiteral("AddComputeColumn3")};
        for (const QString& column : kComputed) {
            if (g.IsColumnVisible(column)) {
                if (!any) {
                    g.Locate(t.unique);
                    any = true;
                }
                put(column, compute(row, column));
            }
        }
        if (any) {
            g.Post();
        }
    }
    return true;
}

QString CountedCaption(const QString& caption, int32_t rows, int32_t maximum) {
    const qsizetype close = caption.indexOf(QLatin1Char(']'));
    const QString head = close < 0 ? QString() : caption.left(close + 1);
    return head + QStringLiteral(" - ") + QString::number(rows) + QStringLiteral(" of ") +
           QString::number(maximum);
}

}  // namespace watch
