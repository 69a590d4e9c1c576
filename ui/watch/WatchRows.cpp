#include "watch/WatchRows.h"

#include <QLocale>
#include <QStringList>

#include <charconv>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/refdata/MasterData.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/vb/modStrings.h"
#include "pelk/common/exchanges.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/mdlMainRoutines.h"
#include "watch/WatchFields.h"

using pelk::common::Exchange;
using session::Edition;

namespace watch {
namespace {

namespace rec = pelk::records;

constexpr QLatin1StringView kSevenPrefixes[] = {
    QLatin1StringView("FUTIDX-"), QLatin1StringView("OPTIDX-"), QLatin1StringView("OPTSTK-"),
    QLatin1StringView("FUTSTK-"), QLatin1StringView("FUTCUR-"), QLatin1StringView("FUTCOM-"),
    QLatin1StringView("FUTIRD-")};

// The search of a short Latin-1 text in a record's text, without the general matcher.
bool Holds(QLatin1StringView text, std::string_view part) {
    return std::string_view(text.data(), static_cast<size_t>(text.size())).find(part) !=
           std::string_view::npos;
}

bool HasProductPrefix(QLatin1StringView name) {
    // Every prefix is six letters and a dash: most names have none and are told at once.
    if (name.size() < 7 || name[6] != QLatin1Char('-')) {
        return false;
    }
    for (const QLatin1StringView p : kSevenPrefixes) {
        if (name.startsWith(p)) {
            return true;
        }
    }
    return name.startsWith(QLatin1StringView("OPTCUR-"));
}

// Currency contracts, their options and the interest-rate futures of the currency market
// are priced to four places.
bool CurrencyContract(QLatin1StringView name) {
    return name.startsWith(QLatin1StringView("FUTCUR-")) ||
           name.startsWith(QLatin1StringView("OPTCUR-")) ||
           name.startsWith(QLatin1StringView("FUTIRD-"));
}

QString Doubled(QString text) {
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Trimmed as QString::trimmed trims Latin-1 text; a view of the record's buffer.
QLatin1StringView Text(const char* buffer, size_t capacity) {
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
    return {buffer + first, static_cast<qsizetype>(n - first)};
}

// Price texts are written for every record, so the common forms are built straight from the
// integer price (1/10000 units) instead of through a double conversion. Each gives what
// QString::number gives for ticks / 10000.0.
struct TickDigits {
    // Room for the five prices of a side and its five quantities: each at most a sign, 20
    // digits, a point, four places and the separator.
    char text[10 * 27];
    int size = 0;
    void put(char c) { text[size++] = c; }
    void number(uint64_t v) {
        size = static_cast<int>(std::to_chars(text + size, std::end(text), v).ptr - text);
    }
    void integer(int64_t v) {
        if (v < 0) {
            put('-');
        }
        number(v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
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
    // What DispTime gives for a time of day as digits: a lost leading zero of the hour put
    // back, then the first six digits as "hh:mm:ss"; blank when there are too few.
    void time(int64_t value) {
        TickDigits digits;
        digits.integer(value);
        const int pad = digits.size == 5 || digits.size == 8 || digits.size == 11 ? 1 : 0;
        if (digits.size + pad < 6) {
            return;
        }
        const auto at = [&](int i) { return i < pad ? '0' : digits.text[i - pad]; };
        for (int i = 0; i < 6; ++i) {
            if (i == 2 || i == 4) {
                put(':');
            }
            put(at(i));
        }
    }
    QLatin1StringView view() const { return {text, size}; }
};

QString Decimal(double value) {
    return QString::number(value, 'g', 15);
}

QString Grouped(double value, int decimals) {
    return QLocale::system().toString(value, 'f', decimals);
}

struct Kind {
    bool currency;
    bool spread;
    bool plain;
    int decimals() const { return currency ? 4 : 2; }
};

// The columns a price record writes, looked up by name once per column set of a grid.
enum Column : uint8_t {
    kUniqueSymbol,
    kInSymbol,
    kSymbol,
    kExchange,
    kD,
    kBuyQty,
    kBuyPrice,
    kSellQty,
    kSellPrice,
    kLtp,
    kChangePct,
    kLtq,
    kNetChange,
    kLastTradedTime,
    kUltp,
    kNoOfTrades,
    kTotalTradeValue,
    kOpen,
    kHigh,
    kLow,
    kClose,
    kPcp,
    kVolume,
    kTotalBuyQty,
    kTotalSellQty,
    kOi,
    kLowOi,
    kHighOi,
    kForeignBuy,
    kForeignSell,
    kWap,
    kLastUpdatedTime,
    kDepthBuy,
    kDepthSell,
    kSectorId,
    kBoard,
    kSymbolStatus,
    kMarketPe,
    kBuyVwap,
    kSellVwap,
    kComputed1,
    kComputed2,
    kComputed3,
    kSelectKey,
    kColumns
};
constexpr const char* kColumnNames[kColumns] = {"Unique Symbol",
                                                "InSymbol",
                                                "Symbol",
                                                "Exchange",
                                                "D",
                                                "BuyQty",
                                                "BuyPrice",
                                                "SellQty",
                                                "SellPrice",
                                                "LTP",
                                                "%Change",
                                                "LTQ",
                                                "NetChange*",
                                                "LastTradedTime",
                                                "ULTP",
                                                "NoOfTrades",
                                                "TotalTradeValue",
                                                "Open",
                                                "High",
                                                "Low",
                                                "Close",
                                                "PCP",
                                                "Volume",
                                                "TotalBuyQty",
                                                "TotalSellQty",
                                                "OI",
                                                "LowOI",
                                                "HighOI",
                                                "ForeignBuy",
                                                "ForeignSell",
                                                "WAP",
                                                "LastUpdatedTime",
                                                "DepthBuy",
                                                "DepthSell",
                                                "Sector ID",
                                                "Board",
                                                "Symbol Status",
                                                "MarketPE",
                                                "BuyVWAP",
                                                "SellVWAP",
                                                "AddComputeColumn1",
                                                "AddComputeColumn2",
                                                "AddComputeColumn3",
                                                "UniqueSymbol"};

using Positions = std::vector<int32_t>;

const Positions& PositionsOf(controls::IQuoteGrid& g) {
    static FieldPositions positions(kColumnNames);
    return positions.of(g);
}

// Writes the cells of one row by position; texts the cells already hold cost nothing.
class RowWriter {
public:
    RowWriter(controls::IQuoteGrid& g, const Kind& k) : g_(g), at_(PositionsOf(g)), k_(k) {}

    void text(Column c, QLatin1StringView value) { g_.FieldVByIndex(at_[c], value); }
    void text(Column c, const QString& value) { g_.FieldVByIndex(at_[c], value); }
    void blank(Column c) { text(c, QLatin1StringView()); }
    // ticks / 10000 with two or four decimals. Two decimals of a price between whole paise
    // are rounded as the double conversion rounds ticks / 10000.0: a remainder other than
    // exactly half a paisa lies too far from the midpoint for the double to fall on its
    // other side. A half, and a negative amount that rounds to nothing ("-0.00"), are left
    // to the general conversion.
    void fixed(Column c, int64_t ticks, int decimals) {
        if (decimals == 2 && ticks % 100 != 0) {
            const uint64_t magnitude =
                ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
            const uint64_t rest = magnitude % 100;
            const uint64_t paise = magnitude / 100 + (rest > 50 ? 1 : 0);
            if (rest == 50 || (ticks < 0 && paise == 0)) {
                text(c, QString::number(static_cast<double>(ticks) / 10000.0, 'f', 2));
                return;
            }
            TickDigits d;
            if (ticks < 0) {
                d.put('-');
            }
            d.ticks(static_cast<int64_t>(paise * 100), 2);
            text(c, d.view());
            return;
        }
        TickDigits d;
        d.ticks(ticks, decimals);
        text(c, d.view());
    }
    void integer(Column c, int64_t value) {
        TickDigits d;
        d.integer(value);
        text(c, d.view());
    }
    void intOrBlank(Column c, int64_t value) {
        if (value == 0) {
            blank(c);
        } else {
            integer(c, value);
        }
    }
    void priceOrBlank(Column c, int64_t ticks) {
        if (ticks == 0) {
            blank(c);
        } else {
            fixed(c, ticks, k_.decimals());
        }
    }
    void time(Column c, int64_t value) {
        TickDigits d;
        if (value != 0) {
            d.time(value);
        }
        text(c, d.view());
    }
    void sidePrice(Column c, int32_t price, int32_t qty, int32_t exchange) {
        if (k_.currency && k_.spread) {
            fixed(c, price, 4);
        } else if (k_.currency) {
            price > 0 ? fixed(c, price, 4) : blank(c);
        } else if (k_.spread) {
            fixed(c, price, 2);
        } else if (k_.plain && qty > 0 && price <= 0) {
            text(c, exchange == Exchange::Nse   ? QLatin1StringView("ATO")
                    : exchange == Exchange::Bse ? QLatin1StringView("MKT")
                                                : QLatin1StringView());
        } else {
            price > 0 ? fixed(c, price, 2) : blank(c);
        }
    }
    // The five prices of one side, then its five quantities, each followed by "|".
    void joined(Column c, const rec::BidOfferPair (&prices)[5], const rec::BidOfferPair (&qtys)[5],
                bool buy) {
        TickDigits d;
        for (const rec::BidOfferPair& l : prices) {
            d.shortest(buy ? l.Bid : l.Offer);
            d.put('|');
        }
        for (const rec::BidOfferPair& l : qtys) {
            d.integer(buy ? l.Bid : l.Offer);
            d.put('|');
        }
        text(c, d.view());
    }

private:
    controls::IQuoteGrid& g_;
    const Positions& at_;
    const Kind& k_;
};

// The sector, board, status and P/E texts of an instrument. A record brings the same codes
// every time, and each lookup builds its texts, so they are looked up once per instrument and
// again only after the tables they come from were written.
struct InstrumentTexts {
    QString sector;
    QString board;
    QString status;
    QString marketPe;
};

// The texts are the kept entry's own, good until the next lookup.
const InstrumentTexts& TextsOfInstrument(QLatin1StringView sector, QLatin1StringView board,
                                         QLatin1StringView status, QLatin1StringView id,
                                         const QString& unique) {
    // The kept texts lie side by side with their codes, found through the master tables' hash
    // index: a lookup reads one slot and one entry.
    struct Entry {
        uint32_t size = 0;
        char key[52] = {};
        InstrumentTexts texts;
    };
    static constexpr size_t kMostKept = 4096;
    struct Kept {
        uint64_t sectors = 0;
        uint64_t equities = 0;
        refdata::HashIndex index;
        std::vector<Entry> entries;
        void clear() {
            index.Reset(0);  // grows with the instruments seen
            entries.clear();
        }
    };
    static Kept kept;
    const refdata::MasterData& m = refdata::Master();
    if (kept.sectors != m.SectorList.Generation() ||
        kept.equities != m.RixVeyEquityMaster.Generation() || kept.entries.size() >= kMostKept) {
        kept.clear();
        kept.sectors = m.SectorList.Generation();
        kept.equities = m.RixVeyEquityMaster.Generation();
    }
    // Each part is kept with its length before it, so that two splits of one text never meet.
    char key[sizeof Entry::key];
    size_t size = 0;
    bool fits = true;
    for (const QLatin1StringView part : {sector, board, status, id}) {
        const auto length = static_cast<size_t>(part.size());
        if (length > 255 || size + 1 + length > sizeof key) {
            fits = false;
            break;
        }
        key[size++] = static_cast<char>(length);
        if (length > 0) {  // an empty part may have no characters at all
            std::memcpy(key + size, part.data(), length);
        }
        size += length;
    }
    const auto hash =
        static_cast<uint32_t>(std::hash<std::string_view>{}(std::string_view(key, size)));
    const Entry* found = nullptr;
    if (fits) {
        kept.index.ForEach(hash, [&](int row) {
            const Entry& e = kept.entries[static_cast<size_t>(row)];
            found = e.size == size && std::memcmp(e.key, key, size) == 0 ? &e : nullptr;
            return found != nullptr;
        });
    }
    if (found != nullptr) {
        return found->texts;
    }
    // Copied, and looked up before the table is touched: a lookup's error report may run a
    // nested loop that drains other records through the same buffers and table.
    const QString sectorCode(sector);
    const QString boardCode(board);
    const QString statusCode(status);
    const QString uniqueId = unique;
    InstrumentTexts t;
    // A contract carries no sector; a blank code is no number to look up.
    if (!sectorCode.trimmed().isEmpty()) {
        t.sector = mdlGenericCodes::getSectID(sectorCode);
    }
    t.board = mdlGenericCodes::GetBoardName(mdlMain::GetLeadingLetters(boardCode));
    t.status = mdlGenericCodes::GetSecurityStatusName(mdlMain::GetLeadingLetters(statusCode));
    t.marketPe = mdlGenericCodes::GetRixMarketPE(uniqueId);
    if (fits && kept.entries.size() < kMostKept) {
        Entry e;
        e.size = static_cast<uint32_t>(size);
        std::memcpy(e.key, key, size);
        e.texts = std::move(t);
        kept.index.Insert(hash, static_cast<uint32_t>(kept.entries.size()));
        kept.entries.push_back(std::move(e));
        return kept.entries.back().texts;
    }
    static InstrumentTexts unkept;  // answered all the same
    unkept = std::move(t);
    return unkept;
}

// Currency and interest-rate contracts show four decimals.
bool FourDecimalVwap(const QString& postedSymbol) {
    return postedSymbol.contains(QLatin1StringView("FUTCUR")) ||
           postedSymbol.contains(QLatin1StringView("FUTIRD")) ||
           postedSymbol.contains(QLatin1StringView("OPTCUR"));
}

QString Vwap(int32_t value, bool four) {
    if (value == 0) {
        return QStringLiteral("0");
    }
    return Grouped(value / 10000.0, four ? 4 : 2);
}

}  // namespace

QString FirstRowSymbol(const QString& instrumentName) {
    const QString d = Doubled(instrumentName.trimmed());
    for (const QLatin1StringView p : kSevenPrefixes) {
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
    if (edition == Edition::Ulvan) {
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
    if (t.unique.isEmpty()) {
        return false;
    }
    // Every record names its row by this text: one string takes each record's key in turn.
    static QString unique;
    unique = t.unique;
    if (!g.Locate(unique)) {
        return false;
    }
    const int32_t row = g.GetLocateRow();
    const Positions& at = PositionsOf(g);
    const QString posted = g.IndexByField(row, at[kSymbol]);
    const Kind k{CurrencyContract(t.name), Holds(t.name, "SPD"), !HasProductPrefix(t.name)};
    RowWriter w(g, k);

    w.text(kUniqueSymbol, t.unique.size() > 2 ? t.unique.sliced(2) : QLatin1StringView());
    w.text(kInSymbol, t.name);
    const QLatin1StringView shown = k.plain ? t.name : t.display;
    if (Holds(shown, "&")) {
        w.text(kSymbol, Doubled(QString(shown)));
    } else {
        w.text(kSymbol, shown);
    }
    w.text(kExchange, mdlEnum::GetExchangeName(r.Exchange));
    w.text(kD, posted.contains(QLatin1StringView("-SPD")) ? QLatin1StringView()
               : Holds(t.derivMark, "D")                  ? QLatin1StringView("+")
                                                          : QLatin1StringView());

    if (r.IpoBidUpdated == 0) {
        r.BestBidQty > 0 ? w.integer(kBuyQty, r.BestBidQty) : w.blank(kBuyQty);
        w.sidePrice(kBuyPrice, r.BestBidPrice, r.BestBidQty, r.Exchange);
    } else if (r.BidUpdated == 1) {
        const QString qty(t.buyQty);
        w.text(kBuyQty, qty.toLongLong() > 0 ? qty : QString());
        if (r.BestBidPrice <= 0) {
            w.text(kBuyPrice, QLatin1StringView("ATO"));
        } else {
            w.fixed(kBuyPrice, r.BestBidPrice, k.decimals());
        }
    }
    if (k.currency) {
        g.SetDecimalHighlighted(QStringLiteral("BuyPrice"), true);
    }
    if (r.OfferUpdated == 1) {
        r.BestOfferQty > 0 ? w.integer(kSellQty, r.BestOfferQty) : w.blank(kSellQty);
        w.sidePrice(kSellPrice, r.BestOfferPrice, r.BestOfferQty, r.Exchange);
        if (k.currency) {
            g.SetDecimalHighlighted(QStringLiteral("SellPrice"), true);
        }
    }
    if (r.TradeUpdated == 1) {
        // Not scaled when it is not above 0.
        const int64_t ltp = r.LastTradedPrice > 0 ? r.LastTradedPrice : r.LastTradedPrice * 10000LL;
        if (k.currency && k.spread) {
            w.fixed(kLtp, ltp, 4);
        } else if (k.currency) {
            ltp > 0 ? w.fixed(kLtp, ltp, 4) : w.blank(kLtp);
        } else if (k.spread) {
            w.fixed(kLtp, ltp, 2);
        } else {
            ltp > 0 ? w.fixed(kLtp, ltp, 2) : w.blank(kLtp);
        }
        w.text(kChangePct, r.NetChangePct == 0 ? QString() : Grouped(r.NetChangePct / 100.0, 2));
        r.LastTradeQty < 1 ? w.blank(kLtq) : w.integer(kLtq, r.LastTradeQty);
        w.priceOrBlank(kNetChange, r.NetChangeValue);
        w.time(kLastTradedTime, r.LastTradeTime);
    }
    if (r.EverOpenInterestUpdated == 1) {
        r.EverOpenInterestHigh < 1 ? w.blank(kUltp) : w.integer(kUltp, r.EverOpenInterestHigh);
    }
    if (r.DayTradeUpdated == 1) {
        r.TotalTrades < 1 ? w.blank(kNoOfTrades) : w.integer(kNoOfTrades, r.TotalTrades);
        const double value = QString(t.tradedValue).toDouble() / 10000.0;
        w.text(kTotalTradeValue, value > 0 ? Decimal(value) : QString());
    }
    if (r.OpenUpdated == 1) {
        w.priceOrBlank(kOpen, r.OpenPrice);
    }
    if (r.HighUpdated == 1) {
        w.priceOrBlank(kHigh, r.HighPrice);
    }
    if (r.LowUpdated == 1) {
        w.priceOrBlank(kLow, r.LowPrice > 0 ? r.LowPrice : r.LowPrice * 10000LL);
    }
    if (r.CloseUpdated == 1) {
        w.priceOrBlank(kClose, r.ClosePrice);
        w.priceOrBlank(kPcp, r.PrevClosePrice);
    }
    if (r.VolumeUpdated == 1) {
        w.intOrBlank(kVolume, r.TotalTradedQty);
        w.intOrBlank(kTotalBuyQty, r.TotalBuyQty);
        w.intOrBlank(kTotalSellQty, r.TotalSellQty);
    }
    if (r.OpenInterestUpdated == 1) {
        w.intOrBlank(kOi, r.OpenInterest);
        w.intOrBlank(kLowOi, r.LowOpenInterest);
        w.intOrBlank(kHighOi, r.HighOpenInterest);
    }
    if (r.ForeignTradeUpdated == 1) {
        w.intOrBlank(kForeignBuy, r.ForeignBuy);
        w.intOrBlank(kForeignSell, r.ForeignSell);
    }
    if (r.AvgPriceUpdated == 1) {
        if (r.AvgPrice == 0) {
            w.blank(kWap);
        } else {
            TickDigits d;
            d.shortest(r.AvgPrice);
            w.text(kWap, d.view());
        }
    }
    w.time(kLastUpdatedTime, r.LastUpdatedTime);

    // The quick depth of every edition reads the levels.
    w.joined(kDepthBuy, r.LevelPrice, r.LevelQty, true);
    w.joined(kDepthSell, r.LevelPrice, r.LevelQty, false);
    if (edition == Edition::Mbrtl || edition == Edition::Ulvan) {
        const InstrumentTexts& texts =
            TextsOfInstrument(t.sector, t.board, t.status, t.unique, unique);
        w.text(kSectorId, texts.sector);
        w.text(kBoard, texts.board);
        w.text(kSymbolStatus, texts.status);
        w.text(kMarketPe, texts.marketPe);
        const bool four = FourDecimalVwap(posted);
        w.text(kBuyVwap, Vwap(r.BuyAvgPrice, four));
        w.text(kSellVwap, Vwap(r.SellAvgPrice, four));
    }
    g.Post();
    // Computed columns are evaluated once the row holds this record's values.
    if (compute) {
        bool any = false;
        static const QString kComputed[] = {QStringLiteral("AddComputeColumn1"),
                                            QStringLiteral("AddComputeColumn2"),
                                            QStringLiteral("AddComputeColumn3")};
        for (size_t c = 0; c < std::size(kComputed); ++c) {
            const int32_t field = at[kComputed1 + c];
            if (g.IsFieldVisible(field)) {
                if (!any) {
                    g.Locate(unique);
                    any = true;
                }
                g.FieldVByIndex(field, compute(row, kComputed[c]));
            }
        }
        if (any) {
            // The price's own Post has just decided the other cells' trend colours.
            g.PostWrittenCells();
        }
    }
    return true;
}

bool ShowsSelected(controls::IQuoteGrid& grid, QLatin1StringView unique) {
    return grid.IndexByField(grid.Row(), PositionsOf(grid)[kSelectKey]) == unique;
}

QString CountedCaption(const QString& caption, int32_t rows, int32_t maximum) {
    const qsizetype close = caption.indexOf(QLatin1Char(']'));
    const QString head = close < 0 ? QString() : caption.left(close + 1);
    return head + QStringLiteral(" - ") + QString::number(rows) + QStringLiteral(" of ") +
           QString::number(maximum);
}

}  // namespace watch
