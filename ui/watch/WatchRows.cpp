#include "watch/WatchRows.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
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
#include "watch/WatchCompute.h"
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
    bool currency = false;
    bool spread = false;
    bool plain = false;
    int decimals() const { return currency ? 4 : 2; }
    bool operator==(const Kind&) const = default;
};

Kind KindOf(QLatin1StringView name) {
    return {CurrencyContract(name), Holds(name, "SPD"), !HasProductPrefix(name)};
}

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

// Which operand of Operands() each column is. An operand with no column here is written by
// nothing this file knows of: it is never kept.
struct OperandMap {
    std::array<int, RowNumbers::kOperands> column{};
    std::array<uint32_t, kColumns> ofColumn{};  // the operands a column is, a bit each
    uint32_t unwritten = 0;
};

const OperandMap& TheOperandMap() {
    static const OperandMap map = [] {
        OperandMap m;
        const std::vector<Operand>& operands = Operands();
        for (size_t i = 0; i < m.column.size(); ++i) {
            m.column[i] = -1;
            for (size_t c = 0; i < operands.size() && c < kColumns; ++c) {
                if (std::strcmp(kColumnNames[c], operands[i].column) == 0) {
                    m.column[i] = static_cast<int>(c);
                }
            }
            if (m.column[i] < 0) {
                m.unwritten |= uint32_t{1} << i;
            } else {
                m.ofColumn[static_cast<size_t>(m.column[i])] |= uint32_t{1} << i;
            }
        }
        return m;
    }();
    return map;
}

// The operands of Operands() the columns are, a bit each, and those no column here writes.
uint32_t OperandsOf(uint64_t columns) {
    const OperandMap& map = TheOperandMap();
    uint32_t operands = map.unwritten;
    for (size_t i = 0; i < map.column.size(); ++i) {
        if (map.column[i] >= 0 && (columns >> map.column[i] & 1) != 0) {
            operands |= uint32_t{1} << i;
        }
    }
    return operands;
}

// Writes the cells of one row by position; texts the cells already hold cost nothing.
class RowWriter {
public:
    // numbers takes the number of each written cell of the wanted operands.
    RowWriter(controls::IQuoteGrid& g, RowNumbers& numbers, uint32_t wanted)
        : g_(g), at_(PositionsOf(g)), numbers_(numbers), wanted_(wanted) {}

    void text(Column c, QLatin1StringView value) {
        g_.FieldVByIndex(at_[c], value);
        written_ |= uint64_t{1} << c;
        if (wanted_ != 0 && (TheOperandMap().ofColumn[c] & wanted_) != 0) {
            // The few characters of a number, widened on the stack.
            std::array<char16_t, 32> wide{};
            if (value.size() <= static_cast<qsizetype>(wide.size())) {
                for (qsizetype i = 0; i < value.size(); ++i) {
                    wide[static_cast<size_t>(i)] = static_cast<uchar>(value[i].toLatin1());
                }
                keep(c, QStringView(wide.data(), value.size()));
            }
        }
    }
    void text(Column c, const QString& value) {
        g_.FieldVByIndex(at_[c], value);
        written_ |= uint64_t{1} << c;
        if (wanted_ != 0 && (TheOperandMap().ofColumn[c] & wanted_) != 0) {
            keep(c, value);
        }
    }
    // The columns written, a bit each.
    uint64_t written() const { return written_; }
    // The operands whose numbers were kept from their written texts, a bit each.
    uint32_t kept() const { return kept_; }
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
    void priceOrBlank(Column c, int64_t ticks, int decimals) {
        if (ticks == 0) {
            blank(c);
        } else {
            fixed(c, ticks, decimals);
        }
    }
    void time(Column c, int64_t value) {
        TickDigits d;
        if (value != 0) {
            d.time(value);
        }
        text(c, d.view());
    }
    void sidePrice(Column c, const Kind& k, int32_t price, bool quantity, int32_t exchange) {
        if (k.currency && k.spread) {
            fixed(c, price, 4);
        } else if (k.currency) {
            price > 0 ? fixed(c, price, 4) : blank(c);
        } else if (k.spread) {
            fixed(c, price, 2);
        } else if (k.plain && quantity && price <= 0) {
            text(c, exchange == Exchange::Nse   ? QLatin1StringView("ATO")
                    : exchange == Exchange::Bse ? QLatin1StringView("MKT")
                                                : QLatin1StringView());
        } else {
            price > 0 ? fixed(c, price, 2) : blank(c);
        }
    }
    // The five prices of one side, then its five quantities, each followed by "|".
    void joined(Column c, const std::array<int32_t, 10>& side) {
        TickDigits d;
        for (size_t i = 0; i < side.size(); ++i) {
            i < 5 ? d.shortest(side[i]) : d.integer(side[i]);
            d.put('|');
        }
        text(c, d.view());
    }

private:
    // The cell holds the text as it is when it has no blank or control character to trim or
    // filter: its number is the one a formula reads back from it. Any other text is read back.
    void keep(Column c, QStringView text) {
        if (at_[c] < 0 || std::any_of(text.begin(), text.end(), [](QChar ch) {
                return ch.unicode() <= u' ' || ch.unicode() > u'~';
            })) {
            return;
        }
        const std::optional<OperandNumber> n = OperandNumberOf(text);
        if (!n) {
            return;
        }
        const uint32_t operands = TheOperandMap().ofColumn[c];
        for (uint32_t left = operands; left != 0; left &= left - 1) {
            numbers_.numbers[static_cast<size_t>(std::countr_zero(left))] = *n;
        }
        kept_ |= operands;
    }

    controls::IQuoteGrid& g_;
    const Positions& at_;
    RowNumbers& numbers_;
    const uint32_t wanted_;
    uint64_t written_ = 0;
    uint32_t kept_ = 0;
};
static_assert(kColumns <= 64);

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

// ---- rows that keep the values their cells were written from

namespace {

// A text member of a record as a row keeps it: at most the member's capacity.
template <size_t N>
struct Kept {
    uint8_t size = 0;
    std::array<char, N> data{};
    void set(QLatin1StringView text) {
        size = static_cast<uint8_t>(std::min<qsizetype>(text.size(), N));
        if (size > 0) {
            std::memcpy(data.data(), text.data(), size);
        }
    }
    QLatin1StringView view() const { return {data.data(), size}; }
    friend bool operator==(const Kept& a, const Kept& b) {
        return a.size == b.size && std::memcmp(a.data.data(), b.data.data(), a.size) == 0;
    }
};

// What the records a row took give each group of its cells, with what the group's texts
// depend on as it came (the instrument's class, the exchange). A group is there once a record
// has brought it.
struct Identity {
    Kept<13> unique;
    Kept<47> name;
    Kept<50> display;
    Kept<2> mark;
    int32_t exchange = 0;
    bool operator==(const Identity&) const = default;
};
struct Buy {
    bool form = false;  // the quantity is the text
    int32_t qty = 0;
    int32_t price = 0;
    int32_t exchange = 0;
    Kind kind;
    Kept<18> qtyText;
};
struct Sell {
    int32_t qty = 0;
    int32_t price = 0;
    int32_t exchange = 0;
    Kind kind;
};
struct Trade {
    int32_t ltp = 0;
    int32_t pct = 0;
    int32_t ltq = 0;
    int32_t net = 0;
    int32_t time = 0;
    Kind kind;
};
struct Trades {
    int32_t count = 0;
    Kept<18> value;
};
struct Price {
    int32_t value = 0;
    int decimals = 2;
    bool operator==(const Price&) const = default;
};
struct Close {
    Price close, pcp;
};
struct EditionValues {
    Kept<5> sector;
    Kept<3> board;
    Kept<3> status;
    uint64_t sectors = 0;  // the generations of the tables the texts come from
    uint64_t equities = 0;
    int32_t buyAvg = 0;
    int32_t sellAvg = 0;
};

struct Values {
    Identity id;
    Kind kind;
    std::optional<Buy> buy;
    std::optional<Sell> sell;
    std::optional<Trade> trade;
    std::optional<int32_t> ultp;
    std::optional<Trades> trades;
    std::optional<Price> open, high, low;
    std::optional<Close> close;
    std::optional<std::array<int32_t, 3>> volume, oi;
    std::optional<std::array<int32_t, 2>> foreign;
    std::optional<int32_t> avg;
    int32_t updated = 0;
    std::array<int32_t, 10> depthBuy{}, depthSell{};  // five prices, then five quantities
    std::optional<EditionValues> ofEdition;
    // Written from the row's "Symbol" as it stood before: the "D" cell ("+") and the decimals of
    // the VWAPs.
    bool plus = false;
    bool fourVwap = false;

    bool has = false;  // a record was taken

    // The record's groups over those taken before; the groups it leaves stay as they were.
    void take(const rec::PriceUpdateRec& r, const RecordTexts& t, int32_t edition) {
        if (!has || id.name.view() != t.name) {
            kind = KindOf(t.name);
        }
        has = true;
        id.unique.set(t.unique);
        id.name.set(t.name);
        id.display.set(t.display);
        id.mark.set(t.derivMark);
        id.exchange = r.Exchange;
        if (r.IpoBidUpdated == 0) {
            buy = Buy{false, r.BestBidQty, r.BestBidPrice, r.Exchange, kind, {}};
        } else if (r.BidUpdated == 1) {
            buy = Buy{true, 0, r.BestBidPrice, 0, kind, {}};
            buy->qtyText.set(t.buyQty);
        }
        if (r.OfferUpdated == 1) {
            sell = Sell{r.BestOfferQty, r.BestOfferPrice, r.Exchange, kind};
        }
        if (r.TradeUpdated == 1) {
            trade = Trade{r.LastTradedPrice, r.NetChangePct,  r.LastTradeQty,
                          r.NetChangeValue,  r.LastTradeTime, kind};
        }
        if (r.EverOpenInterestUpdated == 1) {
            ultp = r.EverOpenInterestHigh;
        }
        if (r.DayTradeUpdated == 1) {
            trades = Trades{r.TotalTrades, {}};
            trades->value.set(t.tradedValue);
        }
        const int d = kind.decimals();
        if (r.OpenUpdated == 1) {
            open = Price{r.OpenPrice, d};
        }
        if (r.HighUpdated == 1) {
            high = Price{r.HighPrice, d};
        }
        if (r.LowUpdated == 1) {
            low = Price{r.LowPrice, d};
        }
        if (r.CloseUpdated == 1) {
            close = Close{{r.ClosePrice, d}, {r.PrevClosePrice, d}};
        }
        if (r.VolumeUpdated == 1) {
            volume = {r.TotalTradedQty, r.TotalBuyQty, r.TotalSellQty};
        }
        if (r.OpenInterestUpdated == 1) {
            oi = {r.OpenInterest, r.LowOpenInterest, r.HighOpenInterest};
        }
        if (r.ForeignTradeUpdated == 1) {
            foreign = {r.ForeignBuy, r.ForeignSell};
        }
        if (r.AvgPriceUpdated == 1) {
            avg = r.AvgPrice;
        }
        updated = r.LastUpdatedTime;
        for (size_t i = 0; i < 5; ++i) {
            depthBuy[i] = r.LevelPrice[i].Bid;
            depthBuy[i + 5] = r.LevelQty[i].Bid;
            depthSell[i] = r.LevelPrice[i].Offer;
            depthSell[i + 5] = r.LevelQty[i].Offer;
        }
        if (edition == Edition::Mbrtl || edition == Edition::Ulvan) {
            const refdata::MasterData& m = refdata::Master();
            EditionValues e;
            e.sector.set(t.sector);
            e.board.set(t.board);
            e.status.set(t.status);
            e.sectors = m.SectorList.Generation();
            e.equities = m.RixVeyEquityMaster.Generation();
            e.buyAvg = r.BuyAvgPrice;
            e.sellAvg = r.SellAvgPrice;
            ofEdition = std::move(e);
        }
    }
};

// The group of `shown` (null: the row shows none of it yet) when `next` has the group.
template <typename T>
const T* Before(const Values* shown, std::optional<T> Values::*group) {
    return shown != nullptr && (shown->*group).has_value() ? &*(shown->*group) : nullptr;
}

// The columns written, a bit each, and the operands whose numbers were taken from them.
struct Written {
    uint64_t columns = 0;
    uint32_t kept = 0;
};

// Writes the cells of `next` that differ from those of `shown` (every cell when it is null)
// into the row being edited, with the row's "Symbol" as it stood before for the cells read
// from it; the cells of groups `next` has not are left as they are. The row's kept numbers
// take those of the written cells of the wanted operands.
Written WriteChanged(controls::IQuoteGrid& g, int32_t row, const Values* shown, Values& next,
                     RowNumbers& numbers, uint32_t wanted) {
    const Positions& at = PositionsOf(g);
    RowWriter w(g, numbers, wanted);
    const Identity& id = next.id;
    const Identity* was = shown != nullptr ? &shown->id : nullptr;
    const bool newName = was == nullptr || !(was->name == id.name);
    if (was == nullptr || !(was->unique == id.unique)) {
        const QLatin1StringView unique = id.unique.view();
        w.text(kUniqueSymbol, unique.size() > 2 ? unique.sliced(2) : QLatin1StringView());
    }
    if (newName) {
        w.text(kInSymbol, id.name.view());
    }
    if (newName || !(was->display == id.display)) {
        const QLatin1StringView symbol = next.kind.plain ? id.name.view() : id.display.view();
        if (Holds(symbol, "&")) {
            w.text(kSymbol, Doubled(QString(symbol)));
        } else {
            w.text(kSymbol, symbol);
        }
    }
    if (was == nullptr || was->exchange != id.exchange) {
        w.text(kExchange, mdlEnum::GetExchangeName(id.exchange));
    }
    // What the row's "Symbol" held before this write.
    if (shown != nullptr) {
        const QLatin1StringView before = shown->kind.plain ? was->name.view() : was->display.view();
        next.plus = !Holds(before, "-SPD") && Holds(id.mark.view(), "D");
        next.fourVwap =
            Holds(before, "FUTCUR") || Holds(before, "FUTIRD") || Holds(before, "OPTCUR");
    } else {
        const QString before = g.IndexByField(row, at[kSymbol]);
        next.plus = !before.contains(QLatin1StringView("-SPD")) && Holds(id.mark.view(), "D");
        next.fourVwap = FourDecimalVwap(before);
    }
    if (shown == nullptr || shown->plus != next.plus) {
        w.text(kD, next.plus ? QLatin1StringView("+") : QLatin1StringView());
    }

    if (next.buy) {
        const Buy& b = *next.buy;
        const Buy* o = Before(shown, &Values::buy);
        const bool sameForm = o != nullptr && o->form == b.form;
        if (!sameForm || (b.form ? !(o->qtyText == b.qtyText) : o->qty != b.qty)) {
            if (!b.form) {
                b.qty > 0 ? w.integer(kBuyQty, b.qty) : w.blank(kBuyQty);
            } else {
                const QString qty(b.qtyText.view());
                w.text(kBuyQty, qty.toLongLong() > 0 ? qty : QString());
            }
        }
        if (!sameForm || o->price != b.price || !(o->kind == b.kind) ||
            (!b.form && ((o->qty > 0) != (b.qty > 0) || o->exchange != b.exchange))) {
            if (!b.form) {
                w.sidePrice(kBuyPrice, b.kind, b.price, b.qty > 0, b.exchange);
            } else if (b.price <= 0) {
                w.text(kBuyPrice, QLatin1StringView("ATO"));
            } else {
                w.fixed(kBuyPrice, b.price, b.kind.decimals());
            }
            if (b.kind.currency) {
                g.SetDecimalHighlighted(QStringLiteral("BuyPrice"), true);
            }
        }
    }
    if (next.sell) {
        const Sell& b = *next.sell;
        const Sell* o = Before(shown, &Values::sell);
        if (o == nullptr || o->qty != b.qty) {
            b.qty > 0 ? w.integer(kSellQty, b.qty) : w.blank(kSellQty);
        }
        if (o == nullptr || o->price != b.price || !(o->kind == b.kind) ||
            (o->qty > 0) != (b.qty > 0) || o->exchange != b.exchange) {
            w.sidePrice(kSellPrice, b.kind, b.price, b.qty > 0, b.exchange);
            if (b.kind.currency) {
                g.SetDecimalHighlighted(QStringLiteral("SellPrice"), true);
            }
        }
    }
    if (next.trade) {
        const Trade& t = *next.trade;
        const Trade* o = Before(shown, &Values::trade);
        if (o == nullptr || o->ltp != t.ltp || o->kind.currency != t.kind.currency ||
            o->kind.spread != t.kind.spread) {
            // Not scaled when it is not above 0.
            const int64_t ltp = t.ltp > 0 ? t.ltp : t.ltp * 10000LL;
            if (t.kind.currency && t.kind.spread) {
                w.fixed(kLtp, ltp, 4);
            } else if (t.kind.currency) {
                ltp > 0 ? w.fixed(kLtp, ltp, 4) : w.blank(kLtp);
            } else if (t.kind.spread) {
                w.fixed(kLtp, ltp, 2);
            } else {
                ltp > 0 ? w.fixed(kLtp, ltp, 2) : w.blank(kLtp);
            }
        }
        if (o == nullptr || o->pct != t.pct) {
            w.text(kChangePct, t.pct == 0 ? QString() : Grouped(t.pct / 100.0, 2));
        }
        if (o == nullptr || o->ltq != t.ltq) {
            t.ltq < 1 ? w.blank(kLtq) : w.integer(kLtq, t.ltq);
        }
        if (o == nullptr || o->net != t.net || o->kind.decimals() != t.kind.decimals()) {
            w.priceOrBlank(kNetChange, t.net, t.kind.decimals());
        }
        if (o == nullptr || o->time != t.time) {
            w.time(kLastTradedTime, t.time);
        }
    }
    if (next.ultp) {
        const int32_t* o = Before(shown, &Values::ultp);
        if (o == nullptr || *o != *next.ultp) {
            *next.ultp < 1 ? w.blank(kUltp) : w.integer(kUltp, *next.ultp);
        }
    }
    if (next.trades) {
        const Trades& t = *next.trades;
        const Trades* o = Before(shown, &Values::trades);
        if (o == nullptr || o->count != t.count) {
            t.count < 1 ? w.blank(kNoOfTrades) : w.integer(kNoOfTrades, t.count);
        }
        if (o == nullptr || !(o->value == t.value)) {
            const double value = QString(t.value.view()).toDouble() / 10000.0;
            w.text(kTotalTradeValue, value > 0 ? Decimal(value) : QString());
        }
    }
    const auto price = [&](std::optional<Price> Values::*group, Column c, bool unscaledBelow) {
        if (!(next.*group)) {
            return;
        }
        const Price& p = *(next.*group);
        const Price* o = Before(shown, group);
        if (o == nullptr || !(*o == p)) {
            w.priceOrBlank(c, unscaledBelow && p.value <= 0 ? p.value * 10000LL : p.value,
                           p.decimals);
        }
    };
    price(&Values::open, kOpen, false);
    price(&Values::high, kHigh, false);
    price(&Values::low, kLow, true);
    if (next.close) {
        const Close& c = *next.close;
        const Close* o = Before(shown, &Values::close);
        if (o == nullptr || !(o->close == c.close)) {
            w.priceOrBlank(kClose, c.close.value, c.close.decimals);
        }
        if (o == nullptr || !(o->pcp == c.pcp)) {
            w.priceOrBlank(kPcp, c.pcp.value, c.pcp.decimals);
        }
    }
    const auto integers = [&](auto group, std::initializer_list<Column> columns) {
        if (!(next.*group)) {
            return;
        }
        const auto& v = *(next.*group);
        const auto* o = Before(shown, group);
        size_t i = 0;
        for (const Column c : columns) {
            if (o == nullptr || (*o)[i] != v[i]) {
                w.intOrBlank(c, v[i]);
            }
            ++i;
        }
    };
    integers(&Values::volume, {kVolume, kTotalBuyQty, kTotalSellQty});
    integers(&Values::oi, {kOi, kLowOi, kHighOi});
    integers(&Values::foreign, {kForeignBuy, kForeignSell});
    if (next.avg) {
        const int32_t* o = Before(shown, &Values::avg);
        if (o == nullptr || *o != *next.avg) {
            if (*next.avg == 0) {
                w.blank(kWap);
            } else {
                TickDigits d;
                d.shortest(*next.avg);
                w.text(kWap, d.view());
            }
        }
    }
    if (shown == nullptr || shown->updated != next.updated) {
        w.time(kLastUpdatedTime, next.updated);
    }
    // The quick depth of every edition reads the levels.
    if (shown == nullptr || shown->depthBuy != next.depthBuy) {
        w.joined(kDepthBuy, next.depthBuy);
    }
    if (shown == nullptr || shown->depthSell != next.depthSell) {
        w.joined(kDepthSell, next.depthSell);
    }
    if (next.ofEdition) {
        const EditionValues& e = *next.ofEdition;
        const EditionValues* o = Before(shown, &Values::ofEdition);
        if (o == nullptr || !(o->sector == e.sector) || !(o->board == e.board) ||
            !(o->status == e.status) || !(was->unique == id.unique) || o->sectors != e.sectors ||
            o->equities != e.equities) {
            // Copied: a lookup's error report may run a nested loop that uses the same buffers.
            const QString unique(id.unique.view());
            const InstrumentTexts& texts = TextsOfInstrument(
                e.sector.view(), e.board.view(), e.status.view(), id.unique.view(), unique);
            w.text(kSectorId, texts.sector);
            w.text(kBoard, texts.board);
            w.text(kSymbolStatus, texts.status);
            w.text(kMarketPe, texts.marketPe);
        }
        const bool fourChanged = shown == nullptr || shown->fourVwap != next.fourVwap;
        if (o == nullptr || fourChanged || o->buyAvg != e.buyAvg) {
            w.text(kBuyVwap, Vwap(e.buyAvg, next.fourVwap));
        }
        if (o == nullptr || fourChanged || o->sellAvg != e.sellAvg) {
            w.text(kSellVwap, Vwap(e.sellAvg, next.fourVwap));
        }
    }
    return {w.written(), w.kept()};
}

// The columns a formula reads, a bit each, for the formulas seen last.
uint64_t OperandColumns(const QString& formula) {
    static std::vector<std::pair<QString, uint64_t>> known;
    for (const auto& [text, columns] : known) {
        if (text == formula) {
            return columns;
        }
    }
    uint64_t columns = 0;
    for (const char* name : FormulaColumns(formula)) {
        for (size_t c = 0; c < kColumns; ++c) {
            if (std::strcmp(kColumnNames[c], name) == 0) {
                columns |= uint64_t{1} << c;
            }
        }
    }
    if (known.size() >= 16) {
        known.clear();
    }
    known.emplace_back(formula, columns);
    return columns;
}

// The place of a unique symbol in a flat table of the states of the rows.
class KeyIndex {
public:
    // The state number kept for the key, -1 for none.
    int32_t find(QLatin1StringView key) const {
        if (slots_.empty()) {
            return -1;
        }
        const size_t mask = slots_.size() - 1;
        for (size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
            const Slot& s = slots_[at];
            if (s.state < 0) {
                return -1;
            }
            if (s.key.view() == key) {
                return s.state;
            }
        }
    }
    void insert(QLatin1StringView key, int32_t state) {
        if ((count_ + 1) * 2 > slots_.size()) {
            grow();
        }
        place(key, state);
        ++count_;
    }
    void clear() {
        slots_.clear();
        count_ = 0;
    }

private:
    struct Slot {
        Kept<13> key;
        int32_t state = -1;
    };
    static size_t Hash(QLatin1StringView key) {
        return std::hash<std::string_view>{}(std::string_view(key.data(), key.size()));
    }
    void place(QLatin1StringView key, int32_t state) {
        const size_t mask = slots_.size() - 1;
        size_t at = Hash(key) & mask;
        while (slots_[at].state >= 0) {
            at = (at + 1) & mask;
        }
        slots_[at].key.set(key);
        slots_[at].state = state;
    }
    void grow() {
        std::vector<Slot> old =
            std::exchange(slots_, std::vector<Slot>(std::max<size_t>(64, slots_.size() * 2)));
        for (const Slot& s : old) {
            if (s.state >= 0) {
                place(s.key.view(), s.state);
            }
        }
    }
    std::vector<Slot> slots_;
    size_t count_ = 0;
};

// The computed columns, by their field names.
constexpr size_t kComputedColumns = 3;

const QString& ComputedName(size_t c) {
    static const QString kNames[kComputedColumns] = {QStringLiteral("AddComputeColumn1"),
                                                     QStringLiteral("AddComputeColumn2"),
                                                     QStringLiteral("AddComputeColumn3")};
    return kNames[c];
}

}  // namespace

struct PriceRows::State {
    // Where the row stood and how it read when it was last written: its number, the grid's
    // stamp of it and the column set.
    int32_t row = -1;
    uint64_t stamp = 0;
    int64_t fields = -1;
    // The columns its last write wrote, a bit each: those its next one likely writes.
    uint64_t wrote = 0;
    bool shownValid = false;
    Values shown;
    // The values of every record taken, and of all but the last; the records taken since the
    // last write.
    Values next;
    Values prior;
    int taken = 0;
    // Each computed column: whether it was computed, the formula it was computed with and the
    // columns written since.
    struct Computed {
        bool done = false;
        QString formula;
        uint64_t written = 0;
    };
    std::array<Computed, kComputedColumns> computed;
    // The numbers of the cells the formulas read, kept while their cells stay as written.
    RowNumbers numbers;
};

struct PriceRows::Index {
    KeyIndex keys;
};

// Each computed column's formula as last seen, compiled, and the columns it reads.
struct PriceRows::Formulas {
    struct Formula {
        QString text;
        FormulaProgram program;
        uint64_t columns = 0;
    };
    std::array<Formula, kComputedColumns> of;
};

PriceRows::PriceRows(controls::IQuoteGrid& grid)
    : grid_(grid), index_(std::make_unique<Index>()), formulas_(std::make_unique<Formulas>()) {}
PriceRows::~PriceRows() = default;

bool PriceRows::locate(State& s, QLatin1StringView key, bool keepTaken) {
    const int64_t fields = grid_.FieldsStamp();
    if (s.fields == fields && s.stamp != 0 && grid_.RowStamp(s.row) == s.stamp) {
        return true;
    }
    // Every record names its row by this text: one string takes each record's key in turn.
    static QString unique;
    unique = key;
    const bool found = grid_.Locate(unique);
    const int32_t row = found ? grid_.GetLocateRow() : -1;
    if (found && s.fields == fields && s.stamp != 0 && grid_.RowStamp(row) == s.stamp) {
        s.row = row;  // moved, as it was
        return true;
    }
    // Written by something else since, or new: the row shows none of the kept values.
    s.row = row;
    s.stamp = 0;
    s.fields = fields;
    s.shownValid = false;
    s.shown = Values{};
    s.computed = {};
    s.numbers.known = 0;
    if (!keepTaken) {
        s.next = Values{};
        s.prior = Values{};
        s.taken = 0;
    }
    return found;
}

bool PriceRows::take(const rec::PriceUpdateRec& record, int32_t edition) {
    const RecordTexts t = TextsOf(record);
    if (t.unique.isEmpty()) {
        return false;
    }
    int32_t at = index_->keys.find(t.unique);
    if (at < 0) {
        at = static_cast<int32_t>(states_.size());
        states_.push_back(std::make_unique<State>());
        index_->keys.insert(t.unique, at);
    }
    State& s = *states_[static_cast<size_t>(at)];
    if (!locate(s, t.unique, false)) {
        return false;
    }
    if (s.taken > 0) {
        s.prior = s.next;
    } else {
        taken_.push_back(at);
    }
    s.next.take(record, t, edition);
    ++s.taken;
    return true;
}

void PriceRows::write(const ComputeFn& compute,
                      const std::function<void(QLatin1StringView)>& written) {
    std::vector<int32_t> rows;
    rows.swap(taken_);
    size_t next = 0;
    // A failure ends the write: the rows not reached yet are written by the next one.
    struct Rest {
        std::vector<int32_t>& rows;
        size_t& next;
        std::vector<int32_t>& taken;
        ~Rest() {
            taken.insert(taken.end(), rows.begin() + static_cast<std::ptrdiff_t>(next), rows.end());
        }
    } rest{rows, next, taken_};
    const Positions& at = PositionsOf(grid_);
    // The computed columns in sight and their formulas, as they stand for this write, and the
    // operands they read, whose numbers the writes keep.
    std::array<bool, kComputedColumns> shown{};
    uint32_t wanted = 0;
    if (compute) {
        for (size_t c = 0; c < kComputedColumns; ++c) {
            shown[c] = grid_.IsFieldVisible(at[kComputed1 + c]);
            if (!shown[c]) {
                continue;
            }
            Formulas::Formula& f = formulas_->of[c];
            const QString formula = grid_.GetComputeColumn(ComputedName(c));
            if (f.text != formula) {
                f.program = FormulaProgram(formula);
                f.columns = OperandColumns(formula);
                f.text = formula;
            }
            wanted |= f.program.operands();
        }
    }
    // The rows lie far apart and out of the cache: while one is written, the state three rows
    // ahead is asked for, the grid's row two ahead, and the cells the row ahead wrote last.
    const auto ahead = [&](size_t i) {
        if (i + 3 < rows.size()) {
            const auto* bytes =
                reinterpret_cast<const char*>(states_[static_cast<size_t>(rows[i + 3])].get());
            for (size_t b = 0; b < offsetof(State, prior); b += 64) {
                __builtin_prefetch(bytes + b);
            }
        }
        if (i + 2 < rows.size()) {
            grid_.PrefetchCells(states_[static_cast<size_t>(rows[i + 2])]->row, {});
        }
        if (i + 1 < rows.size()) {
            const State& n = *states_[static_cast<size_t>(rows[i + 1])];
            std::array<int32_t, kColumns> fields{};
            size_t count = 0;
            for (uint64_t left = n.wrote; left != 0; left &= left - 1) {
                fields[count++] = at[static_cast<size_t>(std::countr_zero(left))];
            }
            grid_.PrefetchCells(n.row, std::span<const int32_t>(fields.data(), count));
        }
    };
    while (next < rows.size()) {
        ahead(next);
        State& s = *states_[static_cast<size_t>(rows[next++])];
        if (s.taken == 0) {
            continue;
        }
        const Kept<13> key = s.next.id.unique;
        if (!locate(s, key.view(), true)) {
            s.taken = 0;
            continue;
        }
        // A row that took several records is written as the one before its last left it
        // first, so that its cells' trend colours compare its last two.
        const int steps = s.taken >= 2 ? 2 : 1;
        s.taken = 0;
        s.wrote = 0;
        for (int step = 0; step < steps; ++step) {
            Values& target = step + 1 < steps ? s.prior : s.next;
            if (!grid_.EditRow(s.row)) {
                break;
            }
            const Written changed = WriteChanged(grid_, s.row, s.shownValid ? &s.shown : nullptr,
                                                 target, s.numbers, wanted);
            s.wrote |= changed.columns;
            for (State::Computed& c : s.computed) {
                c.written |= changed.columns;
            }
            const uint32_t rewritten = OperandsOf(changed.columns);
            s.numbers.known = (s.numbers.known & ~rewritten) | changed.kept;
            // Operands written now whose numbers are not known: the grid shows them after
            // the Post only.
            const uint32_t unread = rewritten & ~TheOperandMap().unwritten & ~changed.kept;
            // Computed columns are evaluated on this record's values, again only when their
            // formula or a cell it reads changed, into the price's own edit. One that needs
            // its operands' new cells, or fails on them and goes the text road for its
            // report, is evaluated once the Post has written them.
            std::array<size_t, kComputedColumns> late{};
            size_t lateCount = 0;
            const auto evaluate = [&](size_t c, bool posted) {
                const Formulas::Formula& f = formulas_->of[c];
                FormulaProgram::Text text;
                if (f.program.run(grid_, s.row, s.numbers, text)) {
                    grid_.FieldVByIndex(at[kComputed1 + c], text.view);
                } else if (posted) {
                    grid_.FieldVByIndex(at[kComputed1 + c], compute(s.row, ComputedName(c)));
                } else {
                    return false;
                }
                ++evaluated_;
                State::Computed& kept = s.computed[c];
                kept.done = true;
                kept.formula = f.text;
                kept.written = 0;
                return true;
            };
            for (size_t c = 0; c < kComputedColumns; ++c) {
                const Formulas::Formula& f = formulas_->of[c];
                const State::Computed& kept = s.computed[c];
                if (!shown[c] ||
                    (kept.done && kept.formula == f.text && (kept.written & f.columns) == 0)) {
                    continue;
                }
                if (!f.program.runs() || (f.program.operands() & unread) != 0 ||
                    !evaluate(c, false)) {
                    late[lateCount++] = c;
                }
            }
            grid_.Post();
            if (lateCount > 0) {
                grid_.EditRow(s.row);
                for (size_t i = 0; i < lateCount; ++i) {
                    evaluate(late[i], true);
                }
                // The price's own Post has just decided the other cells' trend colours.
                grid_.PostWrittenCells();
            }
            s.shown = target;
            s.shownValid = true;
            s.stamp = grid_.RowStamp(s.row);
        }
        if (written) {
            written(key.view());
        }
    }
    if (taken_.empty() &&
        states_.size() > 4 * static_cast<size_t>(std::max(grid_.RowCount(), 64))) {
        // Instruments long gone from the watch: their states are made again as records come.
        states_.clear();
        index_->keys.clear();
    }
}

bool PriceRows::apply(const rec::PriceUpdateRec& record, int32_t edition,
                      const ComputeFn& compute) {
    if (!take(record, edition)) {
        return false;
    }
    write(compute, {});
    return true;
}

QString SelectedKey(controls::IQuoteGrid& grid) {
    return grid.IndexByField(grid.Row(), PositionsOf(grid)[kSelectKey]);
}

QString CountedCaption(const QString& caption, int32_t rows, int32_t maximum) {
    const qsizetype close = caption.indexOf(QLatin1Char(']'));
    const QString head = close < 0 ? QString() : caption.left(close + 1);
    return head + QStringLiteral(" - ") + QString::number(rows) + QStringLiteral(" of ") +
           QString::number(maximum);
}

}  // namespace watch
