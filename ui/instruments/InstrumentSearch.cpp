/*
 * Finds instruments in the master tables by symbol, by company name or by exchange code, and
 * returns them as rows for a result list. Each search builds a Prefix from the typed text and a
 * Collector for the rows, then takes the first entry of its chain that fits the chosen exchange
 * and product. That entry's Walk tells Run which table to scan and which filters apply;
 * RunEquityTail then covers the equity markets the chain leaves out. The searches differ when the
 * capacity is reached: the symbol search keeps a cut, sorted list, while the other two stop and
 * report the overflow with their rows unsorted. The master tables are only read, and no result is
 * kept between calls.
 */
#include "instruments/InstrumentSearch.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/RefText.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/vb/VbArray.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"

namespace instruments {

namespace {

using refdata::CommodityCol;
using refdata::DerivCol;
using refdata::EquityCol;
using refdata::OptionCol;
using refdata::ToQString;
using refdata::TrimSpaces;

// Works byte by byte on Latin-1 text so that the result can be compared with the tables' raw
// bytes. The cast to unsigned char is required: std::toupper is undefined for negative values,
// which accented letters would give where char is signed.
std::string Latin1Upper(const QString& text) {
    std::string out = text.toLatin1().toStdString();
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

// The key matches when its first `n` characters, blanks at either end removed, equal the
// wanted text without case.
class Prefix {
public:
    // The wanted text is trimmed but n is given separately, so a caller can count blanks. With
    // "TATA " and n = 5, the key "TATA STEEL" gives the head "TATA " and matches, while
    // "TATAMOTORS" gives "TATAM" and does not. With n = 4 both match.
    Prefix(const QString& text, size_t n) : want_(Latin1Upper(vb::Trim(text))), n_(n) {}
    bool Match(std::string_view key) const {
        const std::string_view head = TrimSpaces(key.substr(0, std::min(n_, key.size())));
        // Lengths must agree before the bytes are compared, which keeps the loop inside both
        // texts. An empty head is refused, so blank keys never match, and neither does a blank
        // wanted text.
        if (head.size() != want_.size() || head.empty()) {
            return false;
        }
        for (size_t i = 0; i < head.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(head[i])) !=
                static_cast<unsigned char>(want_[i])) {
                return false;
            }
        }
        return true;
    }
    // The temporary byte array lives until the end of the full expression, so the view into it
    // stays valid throughout the call.
    bool Match(const QString& key) const { return Match(std::string_view(key.toLatin1())); }

private:
    std::string want_;
    size_t n_;
};

// Drops the segment digit and the separator in front of the token: "8-1234" gives "1234". An id of
// two characters or fewer gives an empty view instead of making substr throw.
std::string_view TokenOf(std::string_view unique) {
    return unique.size() > 2 ? unique.substr(2) : std::string_view();
}

// The sector box lists plain names; the lookup gives the name with "&" doubled.
QString SectorNameOf(std::string_view sectorId) {
    QString name = mdlGenericCodes::getSectID(ToQString(sectorId));
    return name.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// Gathers rows up to a capacity and settles what happens beyond it. With cutAtCapacity the surplus
// is dropped and the scan goes on; without it, full() tells the scan to stop. It holds the input
// by reference, so the SearchInput must outlive it.
class Collector {
public:
    Collector(const SearchInput& input, int capacity, bool cutAtCapacity)
        : input_(input), capacity_(capacity), cut_(cutAtCapacity) {}

    bool full() const { return outcome_.overflow && !cut_; }
    // Adds a row with the exchange and product boxes' texts in columns 0 and 1.
    ResultRow* Add() {
        // The overflow flag is raised by the first row that does not fit, not by the last one that
        // does: with a capacity of 100, exactly 100 hits leave it down and the 101st raises it.
        if (static_cast<int>(outcome_.rows.size()) >= capacity_) {
            outcome_.overflow = true;
            return nullptr;
        }
        // The returned pointer refers into the vector, and a later Add may move the rows. Callers
        // must fill the row at once and not keep the pointer.
        ResultRow& row = outcome_.rows.emplace_back();
        row[0] = input_.exchange;
        row[1] = input_.product;
        row[kTickColumn] = kUnticked;
        return &row;
    }
    SearchOutcome Finish() {
        // A list stopped by overflow is left in scan order; a complete or a cut one is sorted.
        if (!outcome_.overflow || cut_) {
            // Descending on column 0, numbers by value; equal exchanges keep the list order.
            std::stable_sort(outcome_.rows.begin(), outcome_.rows.end(),
                             [](const ResultRow& a, const ResultRow& b) {
                                 // As numbers, "10" comes before "9"; compared as text, "9" would
                                 // come first.
                                 if (vb::IsNumeric(a[0]) && vb::IsNumeric(b[0])) {
                                     return vb::Val(a[0]) > vb::Val(b[0]);
                                 }
                                 return a[0] > b[0];
                             });
        }
        // Moves the rows out, so the collector must not be used after this.
        return std::move(outcome_);
    }

private:
    const SearchInput& input_;
    int capacity_;
    bool cut_;
    SearchOutcome outcome_;
};

// The set of market names that the exchange box's text is compared with.
const refdata::DisplayNameSet& Names() {
    return refdata::MarketDisplayNames();
}

// Calls fn for each filled row until it returns false. ForEachFilled is given no way to end early,
// so the flag makes the remaining calls do nothing.
template <typename Table, typename Fn>
void Scan(const Table& table, Fn&& fn) {
    bool stop = false;
    table.ForEachFilled([&](int r) {
        if (!stop) {
            stop = !fn(r);
        }
    });
}

// Tells Run which table and row layout to use. RixEquity and VeyEquity read the same table and are
// told apart by exchange code.
enum class Kind { NseEquity, BseEquity, RixEquity, VeyEquity, Derivative, Commodity, Ipo };

// One list of the searches: which table, which filter, which key.
struct Walk {
    Kind kind;
    // Derivative lists: 'F' the futures table, 'O' the options table.
    char table = 'F';
    // Further conditions on an entry (segment digit, symbol head, commodity exchange).
    // The segment digit: 1 must be 8, -1 must not be 8, 2 must be 1, 0 any.
    int digit = 0;
    // Views made from string literals, so they remain valid for as long as a Walk exists. Empty
    // means no condition.
    std::string_view symbolHead{};  // the first six characters of the symbol
    std::string_view commodityExchange{};
};

// Which column the typed text is compared with. It also changes some filters and the contents of
// some result columns in Run.
enum class Key { Symbol, Company, ExchangeSymbol };

// Scans one table and adds a row for every entry that passes the walk's filters and the prefix.
// The callbacks given to Scan return true to go on, also after a skipped entry, and false only
// when the collector is full.
void Run(const Walk& w, Key key, const Prefix& match, const SearchInput& in, Collector& out) {
    const refdata::MasterData& m = refdata::Master();
    const auto digitOk = [&](std::string_view unique) {
        // The segment digit is the first character of the unique id. An empty id yields '\0',
        // which fails the tests for 8 and 1 but passes "not 8".
        const char first = unique.empty() ? '\0' : unique[0];
        switch (w.digit) {
            case 1:
                return first == '8';
            case -1:
                return first != '8';
            case 2:
                return first == '1';
            default:
                return true;
        }
    };
    const auto headOk = [&](std::string_view symbol) {
        // substr clamps its length, so a symbol shorter than six characters simply fails to equal
        // a six-letter head.
        return w.symbolHead.empty() || symbol.substr(0, 6) == w.symbolHead;
    };
    switch (w.kind) {
        case Kind::NseEquity:
        case Kind::BseEquity:
        case Kind::RixEquity:
        case Kind::VeyEquity: {
            const refdata::EquityTable& t = w.kind == Kind::NseEquity   ? m.NseEquityMaster
                                            : w.kind == Kind::BseEquity ? m.BseEquityMaster
                                                                        : m.RixVeyEquityMaster;
            // "ALL" is the sector choice that turns the sector filter off.
            const bool all = in.sector == QLatin1String("ALL");
            const bool symbolSearch = key == Key::Symbol;
            Scan(t, [&](int r) {
                const std::string_view unique = t.View(r, EquityCol::UniqueId);
                const std::string_view group = t.View(r, EquityCol::Series);
                const std::string_view sectorId = t.View(r, EquityCol::SectorCode);
                // The exchange code has its own column for NseEquity; in the other equity tables
                // it is the token inside the unique id.
                const std::string_view k =
                    key == Key::Symbol          ? t.View(r, EquityCol::Symbol)
                    : key == Key::Company       ? t.View(r, EquityCol::SecurityName)
                    : w.kind == Kind::NseEquity ? t.View(r, EquityCol::SymbolCode)
                                                : TokenOf(unique);
                // The two Rix markets share one table: each lists its own rows only, or an
                // order for one market's instrument would go to the other.
                const std::string_view board = TrimSpaces(t.View(r, EquityCol::BoardCode));
                if ((w.kind == Kind::RixEquity || w.kind == Kind::VeyEquity) &&
                    TrimSpaces(t.View(r, EquityCol::ExchangeCode)) !=
                        (w.kind == Kind::RixEquity ? "Rix" : "Vey")) {
                    return true;
                }
                if (w.kind == Kind::VeyEquity) {
                    // The name and code searches also skip entries whose name or unique id is
                    // blank.
                    if (!symbolSearch && TrimSpaces(key == Key::Company ? k : unique).empty()) {
                        return true;
                    }
                    // The board, not the series, is "NR" or "SP".
                    if (board != "NR" && board != "SP") {
                        return true;
                    }
                }
                if (!match.Match(k)) {
                    return true;
                }
                // Rix (symbol search) and Vey filter by the chosen sector.
                const bool bySector = !all && (w.kind == Kind::VeyEquity ||
                                               (symbolSearch && w.kind == Kind::RixEquity));
                if (bySector && SectorNameOf(sectorId) != in.sector) {
                    return true;
                }
                ResultRow* row = out.Add();
                // No row means the capacity is reached. A cut list returns true here and runs
                // through the rest of the table without adding; otherwise the scan ends.
                if (row == nullptr) {
                    return !out.full();
                }
                (*row)[2] = ToQString(t.View(r, EquityCol::Symbol));
                (*row)[3] = ToQString(t.View(r, EquityCol::SecurityName));
                (*row)[4] = ToQString(w.kind == Kind::NseEquity ? t.View(r, EquityCol::SymbolCode)
                                                                : TokenOf(unique));
                // Column 5 holds the sector's description for a Rix symbol search and for a Vey
                // search limited to one sector; in the other cases it holds the series or group.
                const bool sectorText = (symbolSearch && w.kind == Kind::RixEquity) ||
                                        (w.kind == Kind::VeyEquity && !all);
                (*row)[5] = sectorText ? mdlGenericCodes::GetSectorDescription(ToQString(sectorId))
                                       : ToQString(group);
                (*row)[kUniqueColumn] = ToQString(unique);
                // Column 8 carries the board for Vey rows alone.
                if (w.kind == Kind::VeyEquity) {
                    (*row)[8] = ToQString(board);
                }
                return true;
            });
            break;
        }
        case Kind::Derivative:
        case Kind::Commodity: {
            // A contract: the key by the search, then its row.
            const auto test = [&](std::string_view symbol, std::string_view name,
                                  std::string_view unique) {
                // The cheap tests on digit and product head come before the key comparison, and an
                // entry failing either is passed over without using up capacity.
                if (!digitOk(unique) || !headOk(symbol)) {
                    return true;
                }
                const std::string_view k = key == Key::Symbol    ? symbol
                                           : key == Key::Company ? name
                                                                 : TokenOf(unique);
                if (!match.Match(k)) {
                    return true;
                }
                ResultRow* r = out.Add();
                if (r == nullptr) {
                    return !out.full();
                }
                // The contract's own product: the product box lists a currency's options
                // with its futures.
                (*r)[1] = ToQString(symbol.substr(0, 6));
                (*r)[2] = ToQString(symbol);
                (*r)[3] = ToQString(name);
                (*r)[4] = ToQString(TokenOf(unique));
                (*r)[kUniqueColumn] = ToQString(unique);
                return true;
            };
            if (w.kind == Kind::Commodity) {
                const refdata::CommodityTable& t = m.CommodityMaster;
                Scan(t, [&](int r) {
                    // Both commodity exchanges share one table, so the code in the walk keeps the
                    // other exchange's contracts out.
                    if (TrimSpaces(t.View(r, CommodityCol::ExchangeCode)) != w.commodityExchange) {
                        return true;
                    }
                    return test(t.View(r, CommodityCol::Symbol),
                                t.View(r, CommodityCol::SecurityName),
                                t.View(r, CommodityCol::UniqueId));
                });
            } else if (w.table == 'F') {
                // Futures and options are separate tables with their own column sets. Each scan
                // passes symbol, name and id to the same test, so filtering and row layout stay
                // alike.
                const refdata::DerivTable& t = m.DerivMaster;
                Scan(t, [&](int r) {
                    return test(t.View(r, DerivCol::Symbol), t.View(r, DerivCol::SecurityName),
                                t.View(r, DerivCol::UniqueId));
                });
            } else {
                const refdata::OptionTable& t = m.OptionMaster;
                Scan(t, [&](int r) {
                    return test(t.View(r, OptionCol::Symbol), t.View(r, OptionCol::SecurityName),
                                t.View(r, OptionCol::UniqueId));
                });
            }
            break;
        }
        case Kind::Ipo: {
            const auto list = refdata::gIPODisplayList();
            // Without an issue list the search simply finds nothing.
            if (!list) {
                break;
            }
            // The segment number goes in front of each issue's number to form its unique id, in
            // the same digit, dash and token shape that TokenOf takes apart. It is the same for
            // every issue, so it is fetched once before the loop.
            const QString segment =
                QString::number(mdlGenericCodes::GetMarketSegmentNo(QStringLiteral("IPO")));
            // The list counts from 1 to Count() inclusive, and a missing item is skipped.
            for (int32_t i = 1; i <= list->Count(); ++i) {
                const auto issue = list->Item(i);
                if (!issue) {
                    continue;
                }
                // Only the symbol search is tied to the chosen exchange. The name and code
                // searches span all exchanges, which is why each row's column 0 is overwritten
                // with the issue's own exchange.
                if (key == Key::Symbol && vb::Trim(issue->ExchangeID) != vb::Trim(in.exchange)) {
                    continue;
                }
                const QString k = key == Key::Symbol    ? vb::Trim(issue->ExchangeSymbol)
                                  : key == Key::Company ? issue->IssueName
                                                        : issue->TeskInstrNo;
                if (!match.Match(k)) {
                    continue;
                }
                ResultRow* row = out.Add();
                if (row == nullptr) {
                    if (out.full()) {
                        // Leaves the loop over the issues, as a false return does in the table
                        // scans.
                        break;
                    }
                    continue;
                }
                (*row)[0] = issue->ExchangeID;
                (*row)[2] = key == Key::Symbol ? issue->ExchangeSymbol : issue->IssueName;
                (*row)[3] = issue->IssueName;
                (*row)[4] = issue->TeskInstrNo;
                (*row)[5] = issue->ExchangeSeries;
                (*row)[kUniqueColumn] = segment + QLatin1Char('-') + issue->TeskInstrNo;
            }
            break;
        }
    }
}

bool Is(const QString& text, const QString& name) {
    return refdata::NamesMarket(vb::Trim(text), name);
}

// The three equity markets searched on their own after the chain.
void RunEquityTail(Key key, const Prefix& match, const SearchInput& in, Collector& out) {
    const QString x = vb::Trim(in.exchange);
    const QString p = vb::Trim(in.product);
    // Other products are finished with the chain. NseEquity is not tried here because the chains
    // already handle it, and a second run would list its rows twice.
    if (p != QLatin1String("EQUITY")) {
        return;
    }
    if (Is(x, Names().BseEquity)) {
        Run({Kind::BseEquity}, key, match, in, out);
    }
    // The markets are tested one after another, not as alternatives, so the capacity is looked at
    // again before each further scan.
    if (Is(x, Names().RixFirst) && !out.full()) {
        Run({Kind::RixEquity}, key, match, in, out);
    }
    if (Is(x, Names().RixSecond) && !out.full()) {
        Run({Kind::VeyEquity}, key, match, in, out);
    }
}

}  // namespace

// Compares the trimmed text exactly and with case, so "FUTSTK " is a derivative product while
// "futstk", "EQUITY" and "IPO" are not. The list is built once, on the first call.
bool IsDerivativeProduct(const QString& product) {
    static const QStringList kProducts = {"FUTSTK", "OPTSTK", "FUTIDX", "OPTIDX",
                                          "FUTCUR", "FUTCOM", "FUTIRD", "OPTCUR"};
    return kProducts.contains(vb::Trim(product));
}

// Searches by symbol as the user types. Blank text gives no rows, because Prefix refuses an empty
// match.
SearchOutcome SymbolSearch(const SearchInput& in, int capacity) {
    const QString typed = vb::Trim(in.text);
    Collector out(in, capacity, true);
    // The length is that of the trimmed text, so a blank typed at the end does not narrow the
    // search: "TATA " still finds "TATAMOTORS".
    const Prefix match(in.text.toUpper(), static_cast<size_t>(typed.size()));
    const QString x = vb::Trim(in.exchange);
    const QString p = vb::Trim(in.product);
    // Derivative symbols start with a six-letter product and a dash, seven characters. "FUTSTK-"
    // is therefore not searched yet, as it would match every stock future; "FUTSTK-R", with eight,
    // is.
    const bool longer = typed.size() > 7;
    const auto& n = Names();
    struct Entry {
        const QString* exchange;  // null: any exchange
        const char* product;
        bool needsLonger;
        Walk walk;
    };
    // Holds pointers to the names in the shared set, not copies. Order matters only between
    // entries that fit the same exchange and product, since the first that fits is used.
    const Entry chain[] = {
        {&n.NseEquity, "EQUITY", false, {Kind::NseEquity}},
        {&n.NseFo, "FUTSTK", true, {Kind::Derivative, 'F', -1}},
        {&n.NseFo, "OPTSTK", true, {Kind::Derivative, 'O'}},
        {&n.NseFo, "OPTIDX", true, {Kind::Derivative, 'O'}},
        {&n.NseFo, "FUTIDX", true, {Kind::Derivative, 'O'}},
        {nullptr, "IPO", false, {Kind::Ipo}},
        {&n.NseCurrency, "FUTCUR", true, {Kind::Derivative, 'F', -1}},
        {&n.NseCurrency, "FUTIRD", true, {Kind::Derivative, 'F', -1, "FUTIRD"}},
        {&n.Mcx, "FUTCUR", true, {Kind::Derivative, 'F', 1}},
        {&n.Mcx, "OPTCUR", true, {Kind::Derivative, 'F', 1}},
        {&n.NseCurrency, "OPTCUR", true, {Kind::Derivative, 'F', -1}},
        {&n.Ncd, "FUTCOM", true, {Kind::Commodity, 'F', 0, {}, "NCD"}},
        {&n.Mcd, "FUTCOM", true, {Kind::Commodity, 'F', 0, {}, "MCD"}},
    };
    for (const Entry& e : chain) {
        if ((e.exchange == nullptr || Is(x, *e.exchange)) && p == QLatin1String(e.product)) {
            if (!e.needsLonger || longer) {
                Run(e.walk, Key::Symbol, match, in, out);
            }
            // The chain ends at the first fitting entry even when the text was too short to
            // search, so no later entry is tried in its place.
            break;
        }
    }
    RunEquityTail(Key::Symbol, match, in, out);
    return out.Finish();
}

namespace {

// Shared body of the company and exchange code searches. Unlike the symbol search it does not cut:
// when the capacity is passed it stops, and the outcome's overflow flag tells the caller that the
// list is incomplete.
SearchOutcome NameOrCodeSearch(const SearchInput& in, int capacity, Key key) {
    Collector out(in, capacity, false);
    if (vb::Trim(in.text).isEmpty()) {
        return out.Finish();
    }
    // Here the length counts the blanks as typed, so a trailing blank asks for the end of a word:
    // "TATA " finds "TATA STEEL" but not "TATAMOTORS".
    const Prefix match(in.text, static_cast<size_t>(in.text.size()));
    const QString x = vb::Trim(in.exchange);
    const QString p = vb::Trim(in.product);
    const auto& n = Names();
    struct Entry {
        const QString* exchange;
        QStringList products;
        Walk walk;
    };
    std::vector<Entry> chain;
    // The two chains differ in their filters. For FUTSTK on NseFo, the company search tests the
    // digit alone, while the code search also requires the symbol to begin with "FUTSTK".
    if (key == Key::Company) {
        chain = {
            {&n.NseEquity, {"EQUITY"}, {Kind::NseEquity}},
            {&n.NseFo, {"FUTSTK"}, {Kind::Derivative, 'F', -1}},
            {&n.NseFo, {"FUTIRD", "FUTCUR"}, {Kind::Derivative, 'F', 2}},
            {&n.Mcx, {"FUTCUR"}, {Kind::Derivative, 'F', 1}},
            {&n.NseFo, {"OPTSTK"}, {Kind::Derivative, 'O'}},
            {&n.NseFo, {"FUTIDX"}, {Kind::Derivative, 'O', 0, "FUTIDX"}},
            {&n.NseFo, {"OPTIDX"}, {Kind::Derivative, 'O', 0, "OPTIDX"}},
            {&n.Ncd, {"FUTCOM"}, {Kind::Commodity, 'F', 0, "FUTCOM", "NCD"}},
            {&n.Mcd, {"FUTCOM"}, {Kind::Commodity, 'F', 0, "FUTCOM", "MCD"}},
            {nullptr, {"IPO"}, {Kind::Ipo}},
        };
    } else {
        chain = {
            {&n.NseEquity, {"EQUITY"}, {Kind::NseEquity}},
            {&n.NseFo, {"FUTSTK"}, {Kind::Derivative, 'F', -1, "FUTSTK"}},
            {&n.NseFo, {"FUTCUR"}, {Kind::Derivative, 'F', -1, "FUTCUR"}},
            {&n.NseFo, {"OPTCUR"}, {Kind::Derivative, 'F', -1, "OPTCUR"}},
            {&n.NseFo, {"FUTIRD"}, {Kind::Derivative, 'F', -1, "FUTIRD"}},
            {&n.Mcx, {"FUTCUR"}, {Kind::Derivative, 'F', 1, "FUTCUR"}},
            {&n.Mcx, {"OPTCUR"}, {Kind::Derivative, 'F', 1, "OPTCUR"}},
            {&n.NseFo, {"OPTSTK"}, {Kind::Derivative, 'O'}},
            {&n.NseFo, {"FUTIDX"}, {Kind::Derivative, 'O', 0, "FUTIDX"}},
            {&n.NseFo, {"OPTIDX"}, {Kind::Derivative, 'O', 0, "OPTIDX"}},
            {&n.Ncd, {"FUTCOM"}, {Kind::Commodity, 'F', 0, "FUTCOM", "NCD"}},
            {&n.Mcd, {"FUTCOM"}, {Kind::Commodity, 'F', 0, "FUTCOM", "MCD"}},
            {nullptr, {"IPO"}, {Kind::Ipo}},
        };
    }
    for (const Entry& e : chain) {
        // One entry may serve several products, so the product is looked up in a list; a null
        // exchange fits any market.
        if ((e.exchange == nullptr || Is(x, *e.exchange)) && e.products.contains(p)) {
            Run(e.walk, key, match, in, out);
            break;
        }
    }
    // Once the collector is full, the equity tail is not started at all.
    if (!out.full()) {
        RunEquityTail(key, match, in, out);
    }
    return out.Finish();
}

}  // namespace

SearchOutcome CompanySearch(const SearchInput& input, int capacity) {
    return NameOrCodeSearch(input, capacity, Key::Company);
}

SearchOutcome ExchangeSymbolSearch(const SearchInput& input, int capacity) {
    return NameOrCodeSearch(input, capacity, Key::ExchangeSymbol);
}

// Builds the names for the sector box from the sector table, without blanks or repeats.
QStringList SectorChoices() {
    const refdata::SectorListTable& list = refdata::Master().SectorList;
    vb::Array<QString> names;
    // The bounds are inclusive, so 12 rows need 0 to 11. An empty table still gets one element,
    // since the upper bound is held at 0 instead of falling to -1; that element stays blank.
    names.ReDim(0, std::max(0, list.RowCount() - 1));
    for (int r = 0; r < list.RowCount(); ++r) {
        names(r) = list.Text(r, refdata::SectorListCol::SectorName);
    }
    const vb::Array<QString> unique = mdlGenericCodes::GetUniqueItems(names);
    QStringList out;
    // A count of one or none returns an empty list, which also covers the lone blank element of an
    // empty table.
    if (unique.Count() <= 1) {
        return out;
    }
    // Runs between the array's own bounds, so it does not depend on where GetUniqueItems starts
    // counting.
    for (int i = unique.LBound(); i <= unique.UBound(); ++i) {
        if (!unique(i).isEmpty()) {
            out << unique(i);
        }
    }
    return out;
}

}  // namespace instruments
