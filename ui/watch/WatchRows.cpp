#include "watch/WatchRows.h"

#include <QLocale>
#include <QStringList>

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

QString Text(const char* buffer, size_t capacity) {
    if (buffer == nullptr) {
        return {};
    }
    size_t n = 0;
    while (n < capacity && buffer[n] != '\0') {
        ++n;
    }
    return QString::fromLatin1(buffer, static_cast<qsizetype>(n)).trimmed();
}

// The plain shortest decimal form, no grouping.
QString Decimal(double value) {
    return QString::number(value, 'g', 15);
}

QString Fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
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

QString SidePrice(const Kind& k, double price, int32_t qty, int32_t exchange) {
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

QString PriceOrBlank(const Kind& k, double value) {
    return value == 0 ? QString() : Fixed(value, k.decimals());
}

QString Joined(const rec::BidOfferPair (&levels)[5], bool buy, bool prices) {
    QString out;
    for (const rec::BidOfferPair& l : levels) {
        const int32_t v = buy ? l.Bid : l.Offer;
        out += (prices ? Decimal(v / 10000.0) : QString::number(v)) + QLatin1Char('|');
    }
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
    const auto put = [&g](const char* column, const QString& value) {
        g.FieldVByName(QString::fromLatin1(column), value.isEmpty() ? QStringLiteral(" ") : value);
    };
    const Kind k{t.name.startsWith(QLatin1String("FUTCUR-")), t.name.contains(QLatin1String("SPD")),
                 !HasProductPrefix(t.name)};

    put("Unique Symbol", t.unique.mid(2));
    put("InSymbol", t.name);
    bool derivative = false;
    for (const QString& p : kSevenPrefixes) {
        derivative = derivative || t.name.startsWith(p);
    }
    derivative = derivative || t.name.startsWith(QLatin1String("OPTCUR-"));
    put("Symbol", Doubled(derivative ? t.display : t.name));
    put("Exchange", mdlEnum::GetExchangeName(r.Exchange));
    put("D", posted.contains(QLatin1String("-SPD"))   ? QString()
             : t.derivMark.contains(QLatin1Char('D')) ? QStringLiteral("+")
                                                      : QString());

    const double bid = r.BestBidPrice / 10000.0;
    const double offer = r.BestOfferPrice / 10000.0;
    if (r.IpoBidUpdated == 0) {
        put("BuyQty", r.BestBidQty > 0 ? QString::number(r.BestBidQty) : QString());
        put("BuyPrice", SidePrice(k, bid, r.BestBidQty, r.Exchange));
    } else if (r.BidUpdated == 1) {
        put("BuyQty", t.buyQty.toLongLong() > 0 ? t.buyQty : QString());
        put("BuyPrice", bid <= 0 ? QStringLiteral("ATO") : Fixed(bid, k.decimals()));
    }
    if (k.currency) {
        g.SetDecimalHighlighted(QStringLiteral("BuyPrice"), true);
    }
    if (r.OfferUpdated == 1) {
        put("SellQty", r.BestOfferQty > 0 ? QString::number(r.BestOfferQty) : QString());
        put("SellPrice", SidePrice(k, offer, r.BestOfferQty, r.Exchange));
        if (k.currency) {
            g.SetDecimalHighlighted(QStringLiteral("SellPrice"), true);
        }
    }
    if (r.TradeUpdated == 1) {
        const double ltp = r.LastTradedPrice > 0 ? r.LastTradedPrice / 10000.0
                                                 : static_cast<double>(r.LastTradedPrice);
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
        put("LTP", ltpText);
        put("%Change", r.NetChangePct == 0 ? QString() : Grouped(r.NetChangePct / 100.0, 2));
        put("LTQ", r.LastTradeQty < 1 ? QString() : QString::number(r.LastTradeQty));
        put("NetChange*", PriceOrBlank(k, r.NetChangeValue / 10000.0));
        put("LastTradedTime", r.LastTradeTime == 0
                                  ? QString()
                                  : modStrings::DispTime(QString::number(r.LastTradeTime)));
    }
    if (r.EverOpenInterestUpdated == 1) {
        put("ULTP",
            r.EverOpenInterestHigh < 1 ? QString() : QString::number(r.EverOpenInterestHigh));
    }
    if (r.DayTradeUpdated == 1) {
        put("NoOfTrades", r.TotalTrades < 1 ? QString() : QString::number(r.TotalTrades));
        const double value = t.tradedValue.toDouble() / 10000.0;
        put("TotalTradeValue", value > 0 ? Decimal(value) : QString());
    }
    if (r.OpenUpdated == 1) {
        put("Open", PriceOrBlank(k, r.OpenPrice / 10000.0));
    }
    if (r.HighUpdated == 1) {
        put("High", PriceOrBlank(k, r.HighPrice / 10000.0));
    }
    if (r.LowUpdated == 1) {
        const double low = r.LowPrice > 0 ? r.LowPrice / 10000.0 : static_cast<double>(r.LowPrice);
        put("Low", PriceOrBlank(k, low));
    }
    if (r.CloseUpdated == 1) {
        put("Close", PriceOrBlank(k, r.ClosePrice / 10000.0));
        put("PCP", PriceOrBlank(k, r.PrevClosePrice / 10000.0));
    }
    if (r.VolumeUpdated == 1) {
        put("Volume", IntOrBlank(r.TotalTradedQty));
        put("TotalBuyQty", IntOrBlank(r.TotalBuyQty));
        put("TotalSellQty", IntOrBlank(r.TotalSellQty));
    }
    if (r.OpenInterestUpdated == 1) {
        put("OI", IntOrBlank(r.OpenInterest));
        put("LowOI", IntOrBlank(r.LowOpenInterest));
        put("HighOI", IntOrBlank(r.HighOpenInterest));
    }
    if (r.ForeignTradeUpdated == 1) {
        put("ForeignBuy", IntOrBlank(r.ForeignBuy));
        put("ForeignSell", IntOrBlank(r.ForeignSell));
    }
    if (r.AvgPriceUpdated == 1) {
        put("WAP", r.AvgPrice == 0 ? QString() : Decimal(r.AvgPrice / 10000.0));
    }
    put("LastUpdatedTime", r.LastUpdatedTime == 0
                               ? QString()
                               : modStrings::DispTime(QString::number(r.LastUpdatedTime)));

    // The quick depth of every edition reads the levels.
    put("DepthBuy", Joined(r.LevelPrice, true, true) + Joined(r.LevelQty, true, false));
    put("DepthSell", Joined(r.LevelPrice, false, true) + Joined(r.LevelQty, false, false));
    if (edition == 3 || edition == 4) {
        put("Sector ID", mdlGenericCodes::getSectID(t.sector));
        put("Board", mdlGenericCodes::GetBoardName(mdlMain::GetLeadingLetters(t.board)));
        put("Symbol Status",
            mdlGenericCodes::GetSecurityStatusName(mdlMain::GetLeadingLetters(t.status)));
        put("MarketPE", mdlGenericCodes::GetRixMarketPE(t.unique));
        put("BuyVWAP", Vwap(r.BuyAvgPrice, posted));
        put("SellVWAP", Vwap(r.SellAvgPrice, posted));
    }
    g.Post();
    // Computed columns are evaluated once the row holds this record's values.
    if (compute) {
        bool any = false;
        for (const char* c : {"AddComputeColumn1", "AddComputeColumn2", "AddComputeColumn3"}) {
            const QString column = QString::fromLatin1(c);
            if (g.IsColumnVisible(column)) {
                if (!any) {
                    g.Locate(t.unique);
                    any = true;
                }
                put(c, compute(row, column));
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
