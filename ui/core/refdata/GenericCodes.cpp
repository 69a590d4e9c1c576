// Instrument-type, exchange, segment, board and status codes; settlor, sector and custodian
// lookups; symbol validation; what the exchange, product and symbol lists show.
#include <QSet>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string_view>

#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/LookupSupport.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/Report.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"

namespace refdata {
namespace {

bool In(std::string_view text, std::initializer_list<std::string_view> set) {
    for (const std::string_view s : set) {
        if (text == s) {
            return true;
        }
    }
    return false;
}

// The first six characters of the trimmed type.
std::string_view Type6(std::string_view type) {
    // A shorter type comes back whole, so "IPO" is compared as it stands.
    return TrimSpaces(type).substr(0, 6);
}

// FUTIRD counts as currency here, for segment and decimals, while GetInstrumentGroup gives it no
// group.
bool IsCurrencyType(std::string_view t6) {
    return In(t6, {"FUTCUR", "FUTIRD", "OPTCUR"});
}
bool IsEquityDerivativeType(std::string_view t6) {
    return In(t6, {"FUTIDX", "FUTSTK", "OPTIDX", "OPTSTK"});
}

// The segment digit by the instrument type alone, on NSE, BSE and the Rix markets.
int16_t TypeSegment(std::string_view type) {
    const std::string_view t6 = Type6(type);
    if (IsCurrencyType(t6)) {
        return 1;
    }
    if (IsEquityDerivativeType(t6)) {
        return 5;
    }
    // IPO is compared with the whole trimmed type, not its first six characters. Whatever matched
    // nothing so far, an empty type included, falls to 2.
    return TrimSpaces(type) == "IPO" ? 7 : 2;
}

}  // namespace

// Only the first three characters of the exchange code count, and case matters. MCX gives 8 for
// its two currency types and 0 otherwise; MCD gives 9 whatever the type; NSE, BSE, Rix and Vey go
// on to TypeSegment, so NSE with OPTSTK gives 5.
int16_t SegmentNoOf(std::string_view exchangeCode, std::string_view instrumentType) {
    const std::string_view e3 = exchangeCode.substr(0, 3);
    if (e3 == "MCX") {
        return In(Type6(instrumentType), {"FUTCUR", "OPTCUR"}) ? 8 : 0;
    }
    if (e3 == "MCD") {
        return 9;
    }
    if (e3 == "NCD" || !In(e3, {"NSE", "BSE", "Rix", "Vey"})) {
        return 0;
    }
    return TypeSegment(instrumentType);
}

}  // namespace refdata

namespace mdlGenericCodes {

using namespace refdata;

namespace {

const DisplayNameSet& Names() {
    return MarketDisplayNames();
}

// The text with every "&" doubled (a label shows "&&" as one "&").
QString EscapeAmpersands(QString text) {
    // The parameter is taken by value, so replacing in place leaves the caller's text as it was.
    return text.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

// --- Instrument-type, exchange and segment codes -------------------------------------------

QString FormatPrice(const QString& price, int16_t flag) {
    // Flag 1 asks for four decimals and any other value for two: "12.5" becomes "12.5000" or
    // "12.50".
    double value = 0;
    try {
        value = vb::CDbl(price);
    } catch (const err::VbError&) {
        return price;  // not a number: the text as it is
    }
    return vb::Format(value, flag == 1 ? u"#######0.0000" : u"#######0.00");
}

int16_t GetDecimalPlaces(const QString& instrumentType) {
    // The Arg is a temporary that lives to the end of this statement, long enough for the
    // comparison. Keeping its view in a variable would let the view outlive the Arg it came from;
    // the longer functions below name their Arg for that reason.
    return IsCurrencyType(Type6(Arg(instrumentType).view())) ? 4 : 2;
}

QString MarketPrice(double price, const QString& instrumentType) {
    // Fixed notation with the places of the type: 83.5 reads "83.5000" for OPTCUR and "83.50" for
    // EQUITY.
    return QString::number(price, 'f', GetDecimalPlaces(instrumentType));
}

int16_t GetSegmentNo(const QString& exchangeCode, const QString& instrumentType) {
    return SegmentNoOf(Arg(exchangeCode).view(), Arg(instrumentType).view());
}

// The counterpart of SegmentNoOf for names as shown on screen. MCX, MCD and NCD must match their
// whole display name and are tested first, so a name set for one of them is never taken for
// another market by its first three letters.
int16_t GetSegmentNoByDisplayName(const QString& displayName, const QString& instrumentType) {
    const Arg type(instrumentType);
    if (displayName == Names().Mcx) {
        return In(Type6(type.view()), {"FUTCUR", "OPTCUR"}) ? 8 : 0;
    }
    if (displayName == Names().Mcd) {
        return 9;
    }
    if (displayName == Names().Ncd) {
        return 0;
    }
    // The servers may name an NSE segment otherwise ("CDS" for its currency): the session's
    // NSE names count as NSE.
    const QStringView d3 = QStringView(displayName).left(3);
    if (d3 != u"NSE" && d3 != u"BSE" && d3 != u"Rix" && !IsNseName(displayName)) {
        return 0;
    }
    return TypeSegment(type.view());
}

int16_t GetMarketSegmentNo(const QString& instrumentType) {
    const Arg type(instrumentType);
    const std::string_view t6 = Type6(type.view());
    if (IsCurrencyType(t6)) {
        return 1;
    }
    // Commodity futures have to be caught before TypeSegment, which would give them 2 as a type it
    // does not know.
    if (t6 == "FUTCOM") {
        return 0;
    }
    return TypeSegment(type.view());
}

// Takes the exact code, case included, and answers an empty text for an unknown one. For NSE the
// first name that is not empty wins, in the order equity, futures and options, currency; when the
// first two are empty the currency name is returned even if it is empty as well.
QString GetExchangeDisplayName(const QString& exchangeCode) {
    const DisplayNameSet& n = Names();
    if (exchangeCode == u"NSE") {
        if (!n.NseEquity.isEmpty()) {
            return n.NseEquity;
        }
        return !n.NseFo.isEmpty() ? n.NseFo : n.NseCurrency;
    }
    if (exchangeCode == u"BSE") {
        return n.BseEquity;
    }
    if (exchangeCode == u"Rix") {
        return n.RixFirst;
    }
    if (exchangeCode == u"Vey") {
        return n.RixSecond;
    }
    if (exchangeCode == u"MCX") {
        return n.Mcx;
    }
    if (exchangeCode == u"MCD") {
        return n.Mcd;
    }
    if (exchangeCode == u"NCD") {
        return n.Ncd;
    }
    return {};
}

QString GetExchangeCodeByDisplayName(const QString& displayName) {
    const DisplayNameSet& n = Names();
    if (displayName == n.NseEquity || displayName == n.NseFo) {
        return QStringLiteral("NSE");
    }
    if (displayName == n.BseEquity) {
        return QStringLiteral("BSE");
    }
    // Both Rix markets share one code here, so going from Vey to a display name and back ends at
    // "Rix". GetVeyCode tells the second market apart.
    if (displayName == n.RixFirst || displayName == n.RixSecond) {
        return QStringLiteral("Rix");
    }
    if (displayName == n.Mcx) {
        return QStringLiteral("MCX");
    }
    if (displayName == n.Mcd) {
        return QStringLiteral("MCD");
    }
    if (displayName == n.Ncd) {
        return QStringLiteral("NCD");
    }
    return {};
}

// Answers for the second Rix market alone; an empty text means the name belongs to some other
// market.
QString GetVeyCode(const QString& displayName) {
    return displayName == Names().RixSecond ? QStringLiteral("Vey") : QString();
}

// The group codes GetSettlerID compares with the settlor table: OPTIDX gives FUTOPT, and OPTCUR
// shares CURFUT with FUTCUR. A type outside the four groups gives an empty text, not an error.
QString GetInstrumentGroup(const QString& instrumentType) {
    const Arg type(instrumentType);
    const std::string_view t6 = Type6(type.view());
    if (IsEquityDerivativeType(t6)) {
        return QStringLiteral("FUTOPT");
    }
    if (t6 == "FUTCUR" || t6 == "OPTCUR") {
        return QStringLiteral("CURFUT");
    }
    if (t6 == "FUTCOM") {
        return QStringLiteral("COMDERV");
    }
    if (t6 == "EQUITY") {
        return QStringLiteral("EQUITY");
    }
    return {};
}

QString RemoveLastChar(const QString& text) {
    return text.size() < 2 ? QString() : text.left(text.size() - 1);
}

QString RemoveLastTwoChars(const QString& text) {
    // The size test is needed because QString::left returns the whole text for a negative length:
    // a single character would come back unchanged instead of being removed.
    return text.size() < 3 ? QString() : text.left(text.size() - 2);
}

// Works on the caller's variable: a key that is not accepted is set to 0, an accepted one is left
// alone. Besides letters, digits and the few signs of a symbol, the control codes 8 (backspace)
// and 9 (tab) pass, so editing and moving on still work.
void FilterSymbolKey(int16_t& keyAscii) {
    const int16_t k = keyAscii;
    const bool kept = (k >= '0' && k <= '9') || (k >= 'A' && k <= 'Z') || (k >= 'a' && k <= 'z') ||
                      k == 8 || k == 9 || k == ' ' || k == '&' || k == '(' || k == ')' ||
                      k == '+' || k == '-';
    if (!kept) {
        keyAscii = 0;
    }
}

// --- Board and security-status codes ------------------------------------------------------

namespace {

// One board seen from both directions: GetBoardName goes from code to name, GetBoardCode from
// accepted to code. They differ for AL, which can be entered as "ALL" but has no name to show.
struct Board {
    const char16_t* code;
    const char16_t* name;  // null: no name shown
    const char16_t* accepted;
};

// In the order GetBoardName and GetBoardCode search.
constexpr Board kBoards[] = {
    {u"NR", u"Normal", u"Normal"}, {u"CR", u"Cross Reporting", u"Cross Reporting"},
    {u"OD", u"Oddlot", u"Oddlot"}, {u"FR", u"Foreign", u"Foreign"},
    {u"BK", u"Bulk", u"Bulk"},     {u"AU", u"Auction", u"Auction"},
    {u"SP", u"Spot", u"Spot"},     {u"BL", u"Big Lot", u"Big Lot"},
    {u"AL", nullptr, u"ALL"},
};

struct Status {
    const char16_t* code;
    const char16_t* text;
};

// Codes must stay in capitals here, since GetSecurityStatusName raises its input to capitals
// before comparing.
constexpr Status kStatuses[] = {
    {u"TR", u"Tradable"},           {u"DA", u"Dealings Allowed"},  {u"TS", u"Trading Suspended"},
    {u"TH", u"Trading Halted"},     {u"TL", u"To be Listed"},      {u"DL", u"De-Listed"},
    {u"DS", u"Dealings Suspended"}, {u"CS", u"CDS Suspended"},     {u"TP", u"Tripped"},
    {u"BD", u"Being De-listed"},    {u"EX", u"Debt/share Expire"}, {u"MA", u"Maturity"},
};

}  // namespace

// Case matters, unlike in GetSecurityStatusName: "nr" finds nothing and gives an empty text.
QString GetBoardName(const QString& boardCode) {
    for (const Board& b : kBoards) {
        if (b.name != nullptr && boardCode == QStringView(b.code)) {
            // Over the constant text: every order row asks, and nothing is copied.
            const QStringView name(b.name);
            // fromRawData keeps a pointer to the characters, so the names must remain string
            // literals, which last as long as the program. A name built at run time would leave
            // the returned text pointing at memory already released.
            return QString::fromRawData(name.data(), name.size());
        }
    }
    return {};
}

// Blanks around the name and its case are ignored, so " big lot " gives "BL"; a name not in the
// table gives an empty text.
QString GetBoardCode(const QString& boardName) {
    const QStringView name = vb::TrimView(boardName);
    for (const Board& b : kBoards) {
        if (name.compare(QStringView(b.accepted), Qt::CaseInsensitive) == 0) {
            return QString::fromUtf16(b.code);
        }
    }
    return {};
}

// Returns the position from 0 as text: "sp" gives "1" and "AL" gives "6". CR and BL are boards in
// kBoards but have no place in the combo, so they give an empty text. The array has to follow the
// order of the combo's entries.
QString GetBoardIndex(const QString& boardCode) {
    // The board combo's order: Normal, Spot, Oddlot, Bulk, Auction, Foreign, All.
    static constexpr const char16_t* kComboOrder[] = {u"NR", u"SP", u"OD", u"BK",
                                                      u"AU", u"FR", u"AL"};
    const QString code = boardCode.toUpper();
    for (size_t i = 0; i < std::size(kComboOrder); ++i) {
        if (code == QStringView(kComboOrder[i])) {
            return QString::number(i);
        }
    }
    return {};
}

QString GetSecurityStatusName(const QString& statusCode) {
    const QString code = statusCode.toUpper();
    for (const Status& s : kStatuses) {
        if (code == QStringView(s.code)) {
            return QString::fromUtf16(s.text);
        }
    }
    // An unknown code still yields a word to show, where the board functions return an empty text.
    return QStringLiteral("None");
}

// --- Instrument lookups of this module ----------------------------------------------------

QString GetSecurityName(const QString& symbol, const QString& exchangeCode, const QString& board) {
    // More than two characters are taken for a board name and translated, so "Big Lot" becomes
    // "BL"; two or fewer are used as the code itself. The result matters for the Rix and Vey
    // lookup alone.
    const QString boardCode = board.size() > 2 ? GetBoardCode(board) : board;
    const MasterData& m = Master();
    const Arg sym(symbol);
    const auto bySymbol = [&](const EquityTable& t) {
        return FirstText(
            t, ix::kEqSymbol, sym,
            [&](int r) { return t.View(r, EquityCol::Symbol) == sym.view(); },
            EquityCol::SecurityName);
    };
    // MCX symbols are looked up in the NSE equity table.
    if (exchangeCode == u"NSE" || exchangeCode == u"MCX") {
        return bySymbol(m.NseEquityMaster);
    }
    if (exchangeCode == u"BSE") {
        return bySymbol(m.BseEquityMaster);
    }
    if (exchangeCode == u"Rix" || exchangeCode == u"Vey") {
        const EquityTable& t = m.RixVeyEquityMaster;
        const Arg code(boardCode);
        return FirstText(
            t, ix::kEqSymbol, sym,
            [&](int r) {
                // The Rix and Vey table is searched by symbol and board together, as one symbol
                // can stand there on several boards. A board code whose Arg is not valid matches
                // no row.
                return t.View(r, EquityCol::Symbol) == sym.view() && code.valid() &&
                       t.View(r, EquityCol::BoardCode) == code.view();
            },
            EquityCol::SecurityName);
    }
    return {};
}

QString GetRixBoardByUniqueID(const QString& uniqueId) {
    const EquityTable& t = Master().RixVeyEquityMaster;
    const Arg id(uniqueId);
    // Goes through FirstText, where GetRixMarketPE uses LastText on the same index; the two may
    // answer from different rows if an id occurs twice.
    return FirstText(
        t, ix::kEqUniqueId, id, [&](int r) { return t.View(r, EquityCol::UniqueId) == id.view(); },
        EquityCol::BoardCode);
}

// --- Settlor, sector and custodian lookups ------------------------------------------------

QString GetSettlerID(const QString& investorId, const QString& displayName,
                     const QString& instrumentType) {
    // Declared outside the lambda, because a return in there leaves just the lambda. Until the
    // lookup has finished, the function's answer is the empty text.
    QString result;
    Handled(QStringLiteral("mdlGenericCodes.GetSettlerID"), [&] {
        // A settlor file name of one character or none, after trimming, counts as no file: the id
        // stays empty and the table is not touched.
        if (vb::Trim(Settings().SettlorFileName()).size() <= 1) {
            return;
        }
        const SettlorTable& t = Master().SettlorMaster;
        const Arg investor(investorId);
        const Arg exchange(GetExchangeCodeByDisplayName(displayName));
        const Arg group(GetInstrumentGroup(instrumentType));
        // The row must agree in investor, exchange code and group. For the NSE equity display name
        // and OPTSTK the wanted row holds "NSE" and "FUTOPT", so a change to the codes those two
        // helpers return also changes which settlor is found.
        result = FirstText(
            t, ix::kSetInvestorId, investor,
            [&](int r) {
                return t.View(r, SettlorCol::InvestorId) == investor.view() &&
                       t.View(r, SettlorCol::ExchangeCode) == exchange.view() &&
                       t.View(r, SettlorCol::InstrumentGroup) == group.view();
            },
            SettlorCol::SettlorCode);
    });
    return result;
}

// Drops repeats without regard to case, keeping the first spelling and the order of first
// appearance. "abc", "ABC", "x" from position 1 become "abc", "x" at positions 1 and 2.
vb::Array<QString> GetUniqueItems(const vb::Array<QString>& items) {
    std::vector<QString> kept;
    QSet<QString> seen;
    for (const QString& item : items) {
        const QString key = item.toUpper();
        if (!seen.contains(key)) {
            seen.insert(key);
            kept.push_back(item);
        }
    }
    // The result starts at the same lower bound as the input; with nothing kept, the upper bound
    // is one below it.
    vb::Array<QString> result(items.LBound(), items.LBound() + static_cast<int>(kept.size()) - 1);
    for (size_t i = 0; i < kept.size(); ++i) {
        result(items.LBound() + static_cast<int>(i)) = kept[i];
    }
    return result;
}

namespace {

struct SectorParts {
    QString description;
    QString name;
};

// The SectorList entry of the id (taken as a 16-bit integer, compared numerically with the
// entries' ids); nothing when none matches. An entry met before the match whose id is not a
// number is a type mismatch.
std::optional<SectorParts> FindSector(const QString& sectorId) {
    const MasterData& m = Master();
    const double id = vb::CInt(QStringView(sectorId));
    const auto it = m.SectorRowById.find(id);
    const int row = it != m.SectorRowById.end() ? it->second : -1;
    // SectorFirstBadId is a row number, negative when there is none. The map finds the match at
    // once, so this test restores what a walk from the top would meet: with a bad id in row 4, a
    // match in row 2 is returned, while a match in row 7 or no match at all raises the error.
    if (m.SectorFirstBadId >= 0 && (row < 0 || m.SectorFirstBadId < row)) {
        err::Raise(err::kTypeMismatch);
    }
    if (row < 0) {
        return std::nullopt;
    }
    const std::string_view key = m.SectorList.View(row, SectorListCol::SectorKey);
    const size_t first = key.find('|');
    // Without a first bar, first + 1 wraps round to 0 and this search fails as well, so the test
    // below covers both cases.
    const size_t second = key.find('|', first + 1);
    if (first == std::string_view::npos || second == std::string_view::npos) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    // The key holds three parts: "12|Banks|BNK" gives the description "Banks" and the name "BNK".
    // Further bars stay in the name.
    return SectorParts{ToQString(TrimSpaces(key.substr(first + 1, second - first - 1))),
                       ToQString(TrimSpaces(key.substr(second + 1)))};
}

}  // namespace

// Despite being asked with an id, it returns the third part of the sector key, ready for a label.
// The lookup runs inside Handled, so a missing sector or a failed lookup leaves the result empty.
QString getSectID(const QString& sectorId) {
    QString result;
    Handled(QStringLiteral("mdlGenericCodes.getSectID"), [&] {
        if (const auto sector = FindSector(sectorId)) {
            result = EscapeAmpersands(sector->name);
        }
    });
    return result;
}

// Not wrapped in Handled: a sector id that is not a number, or a broken entry, raises an error to
// the caller, as it does through GetEscapedSectorDescription. A sector that is not found gives an
// empty text.
QString GetSectorDescription(const QString& sectorId) {
    const auto sector = FindSector(sectorId);
    return sector ? sector->description : QString();
}

QString GetEscapedSectorDescription(const QString& sectorId) {
    return EscapeAmpersands(GetSectorDescription(sectorId));
}

// The symbol is compared without regard to case, whereas GetSecurityName wants it exact.
QString GetRixSectorID(const QString& symbol) {
    const EquityTable& t = Master().RixVeyEquityMaster;
    const Arg sym(symbol);
    return LastText(
        t, ix::kEqSymbol, sym,
        [&](int r) { return EqualIgnoringCase(t.View(r, EquityCol::Symbol), sym.view()); },
        EquityCol::SectorCode);
}

QString GetRixMarketPE(const QString& uniqueId) {
    const EquityTable& t = Master().RixVeyEquityMaster;
    const Arg id(uniqueId);
    return LastText(
        t, ix::kEqUniqueId, id, [&](int r) { return t.View(r, EquityCol::UniqueId) == id.view(); },
        EquityCol::MarketPE);
}

// The reverse of GetCustodianName; both ignore case and both use LastText, so repeated entries are
// settled the same way in either direction.
QString GetCustodianID(const QString& custodianName) {
    const CustodianTable& t = Master().CustodianList;
    const Arg name(custodianName);
    return LastText(
        t, ix::kCustName, name,
        [&](int r) {
            return EqualIgnoringCase(t.View(r, CustodianCol::CustodianName), name.view());
        },
        CustodianCol::CustodianId);
}

QString GetCustodianName(const QString& custodianId) {
    const CustodianTable& t = Master().CustodianList;
    const Arg id(custodianId);
    return LastText(
        t, ix::kCustId, id,
        [&](int r) { return EqualIgnoringCase(t.View(r, CustodianCol::CustodianId), id.view()); },
        CustodianCol::CustodianName);
}

// --- Symbol validation --------------------------------------------------------------------

bool CheckSymbolValidation(const QString& symbol, const QString& exchangeText,
                           const QString& productText) {
    // The tests below are separate and can only turn this to true, never back. Display names are
    // compared by their text, so if two markets carry the same name, a symbol found for either one
    // is enough.
    bool result = false;
    Handled(QStringLiteral("mdlGenericCodes.CheckSymbolValidation"), [&] {
        const MasterData& m = Master();
        const DisplayNameSet& n = Names();
        const Arg typed(vb::TrimView(symbol));
        const std::string_view text = typed.view();
        const QString& p = productText;
        const bool equity = p == u"EQUITY";
        // For the markets whose text is checked through FirstByDisplayForm; the last argument
        // accepts every row, and a row number of 0 or more means found.
        const auto displayForm = [&](const EquityTable& t) {
            return typed.valid() &&
                   FirstByDisplayForm(t, text, true, [](int) { return true; }) >= 0;
        };
        // Compares the trimmed column with the trimmed entry, so padding in the table does no
        // harm. The extra condition is tested on the same row, which lets the caller narrow the
        // search, for instance to one exchange.
        const auto contract = [&](const auto& t, size_t index, auto col, auto&& extra) {
            return t.First(index, typed, [&](int r) {
                return TrimSpaces(t.View(r, col)) == text && extra(r);
            }) >= 0;
        };
        const auto any = [](int) { return true; };
        // NCD and MCD share one commodity table. Without this condition a contract of one exchange
        // would be accepted for the other.
        const auto commodityOf = [&](std::string_view exchange) {
            return [&m, exchange](int r) {
                return m.CommodityMaster.View(r, CommodityCol::ExchangeCode) == exchange;
            };
        };
        if (exchangeText == n.BseEquity && equity && displayForm(m.BseEquityMaster)) {
            result = true;
        }
        if (exchangeText == n.RixFirst && equity &&
            contract(m.RixVeyEquityMaster, ix::kEqSymbol, EquityCol::Symbol, any)) {
            result = true;
        }
        if (exchangeText == n.RixSecond && equity && displayForm(m.RixVeyEquityMaster)) {
            result = true;
        }
        if (exchangeText == n.NseEquity && equity && displayForm(m.NseEquityMaster)) {
            result = true;
        }
        const bool currencyProduct = p == u"FUTCUR" || p == u"OPTCUR";
        if (exchangeText == n.Mcx && currencyProduct &&
            contract(m.DerivMaster, ix::kDerivSymbol, DerivCol::Symbol, any)) {
            result = true;
        }
        // OPTCUR belongs here although it is an option: currency options are looked up in
        // DerivMaster with the futures, while OptionMaster serves stock and index options.
        const bool futuresProduct =
            p == u"FUTSTK" || p == u"FUTIDX" || p == u"FUTCUR" || p == u"FUTIRD" || p == u"OPTCUR";
        // The exchange lists offer the three NSE markets as one entry under whichever of their
        // names comes first, with all their products: a contract picked there is NSE's whatever
        // name the entry shows.
        const bool nse =
            exchangeText == n.NseEquity || exchangeText == n.NseFo || exchangeText == n.NseCurrency;
        if (nse && futuresProduct &&
            contract(m.DerivMaster, ix::kDerivSymbol, DerivCol::Symbol, any)) {
            result = true;
        }
        if ((exchangeText == n.NseEquity || exchangeText == n.NseFo) &&
            (p == u"OPTSTK" || p == u"OPTIDX") &&
            contract(m.OptionMaster, ix::kOptSymbol, OptionCol::Symbol, any)) {
            result = true;
        }
        if (exchangeText == n.Ncd && p == u"FUTCOM" &&
            contract(m.CommodityMaster, ix::kComSymbol, CommodityCol::Symbol, commodityOf("NCD"))) {
            result = true;
        }
        if (exchangeText == n.Mcd && p == u"FUTCOM" &&
            contract(m.CommodityMaster, ix::kComSymbol, CommodityCol::Symbol, commodityOf("MCD"))) {
            result = true;
        }
    });
    return result;
}

// --- What the exchange, product and symbol lists show --------------------------------------

namespace {

// The symbol, " (", the series, ")".
QString DisplayForm(const EquityTable& t, int row) {
    // Symbol "ABC" of series "EQ" gives "ABC (EQ)".
    return t.Text(row, EquityCol::Symbol) + QStringLiteral(" (") + t.Text(row, EquityCol::Series) +
           QLatin1Char(')');
}

// An empty part is found in any text.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

// Collects the entries of the symbol drop-down for one market key. An unknown key returns with
// knownKey false and nothing else set; an empty entry asks for the list to be hidden. Equities and
// IPO issues are matched by the first typedLength characters, futures, options and commodities by
// the product text within the contract name.
LookAheadFill SymbolLookAhead(const QString& givenKey, const QString& symbolText,
                              const QString& productText, int16_t typedLength) {
    // The spelling given here is the one the branches below compare with, so a new key needs both
    // an entry and a branch of its own.
    static const QStringList kKeys = {"BSEEQUITY", "BwEQUITY",  "RixEQUITY",  "NSEEQUITY",
                                      "MCXFUTURE", "NSEFUTURE", "NSEOPTIONS", "NSEIPO",
                                      "NCDCOMM",   "MCDCOMM",   "BSEIPO"};
    LookAheadFill fill;
    // The windows write the keys in either case ("BWEQUITY", "BwEQUITY"): one list each.
    const auto known = std::find_if(kKeys.begin(), kKeys.end(), [&](const QString& key) {
        return key.compare(givenKey, Qt::CaseInsensitive) == 0;
    });
    if (known == kKeys.end()) {
        return fill;
    }
    // From here on the list's spelling is used, not the caller's: "BWEQUITY" has become
    // "BwEQUITY", and the exact comparisons below hold.
    const QString& marketKey = *known;
    fill.knownKey = true;
    // Comes before the length check, so an empty entry hides the list even with a negative length.
    if (symbolText.isEmpty()) {
        fill.hide = true;
        return fill;
    }
    if (typedLength < 0) {
        err::Raise(err::kInvalidCall);  // the runtime's Left of a negative length
    }
    const size_t n = static_cast<size_t>(typedLength);
    const MasterData& m = Master();
    const Arg typed(symbolText);
    const Arg product(productText);
    const auto prefix = [&](std::string_view symbol) {
        return typed.valid() && LeftEqualIgnoringCase(symbol, typed.view(), n);
    };
    // The typed text plays no part in this test: with the product "FUTIDX", each contract whose
    // name contains those letters is listed, whatever was typed.
    const auto contained = [&](std::string_view contract) {
        return product.valid() && Contains(contract, product.view());
    };
    auto& items = fill.items;
    const auto equities = [&](const EquityTable& t, bool withSeries) {
        t.ForEachFilled([&](int r) {
            if (prefix(t.View(r, EquityCol::Symbol))) {
                items.emplace_back(withSeries ? DisplayForm(t, r) : t.Text(r, EquityCol::Symbol));
            }
        });
    };
    const auto futures = [&](bool mcx) {
        const DerivTable& t = m.DerivMaster;
        t.ForEachFilled([&](int r) {
            // Both currency markets live in one table, told apart by the segment digit in the
            // unique id; 8 is also what SegmentNoOf gives for MCX currency contracts. Asking for
            // MCX keeps the eights, asking for NSE keeps the rest.
            const bool eight = SegmentDigit(t.View(r, DerivCol::UniqueId)) == 8;
            if (eight == mcx && contained(t.View(r, DerivCol::Symbol))) {
                items.emplace_back(t.Text(r, DerivCol::Symbol));
            }
        });
    };
    const auto ipos = [&](QStringView exchange) {
        // Worked out once before the loop; the issue name is trimmed before it is cut, so leading
        // blanks do not shift the comparison.
        const QString typedUpper = symbolText.left(n).toUpper();
        // Reads the display list, not the master, so what appears here depends on the last run of
        // GetDisplayIPOList.
        for (const auto& issue : *gIPODisplayList()) {
            if (vb::Trim(issue->IssueName).left(n).toUpper() == typedUpper &&
                vb::TrimView(issue->ExchangeID) == exchange) {
                items.emplace_back(issue->IssueName);
            }
        }
    };
    const auto commodities = [&](std::string_view exchange) {
        const CommodityTable& t = m.CommodityMaster;
        t.ForEachFilled([&](int r) {
            if (t.View(r, CommodityCol::ExchangeCode) == exchange &&
                contained(t.View(r, CommodityCol::Symbol))) {
                // The second value carries the table row behind an "a": row 12 gives "a12".
                items.emplace_back(t.Text(r, CommodityCol::Symbol), QStringLiteral("a%1").arg(r));
            }
        });
    };
    // The default for all markets; the BSEEQUITY and BwEQUITY branches switch it off again.
    fill.selectFirst = true;
    if (marketKey == u"BSEEQUITY") {
        equities(m.BseEquityMaster, true);
        fill.selectFirst = false;
    } else if (marketKey == u"BwEQUITY") {
        equities(m.RixVeyEquityMaster, false);
        fill.selectFirst = false;
    } else if (marketKey == u"RixEQUITY") {
        const EquityTable& t = m.RixVeyEquityMaster;
        t.ForEachFilled([&](int r) {
            const std::string_view board = t.View(r, EquityCol::BoardCode);
            // Normal and spot boards only. The board code goes along as a third value, which is
            // why boardColumn is set after the loop.
            if (prefix(t.View(r, EquityCol::Symbol)) && (board == "NR" || board == "SP")) {
                items.emplace_back(DisplayForm(t, r), QString(), ToQString(board));
            }
        });
        fill.boardColumn = true;
    } else if (marketKey == u"NSEEQUITY") {
        equities(m.NseEquityMaster, true);
    } else if (marketKey == u"MCXFUTURE") {
        futures(true);
    } else if (marketKey == u"NSEFUTURE") {
        futures(false);
    } else if (marketKey == u"NSEOPTIONS") {
        const OptionTable& t = m.OptionMaster;
        // At most one entry is added per row, so the row count is an upper bound and the vector
        // need not grow during the walk.
        items.reserve(static_cast<size_t>(t.RowCount()));
        t.ForEachFilled([&](int r) {
            if (contained(t.View(r, OptionCol::Symbol))) {
                items.emplace_back(t.Text(r, OptionCol::Symbol));
            }
        });
    } else if (marketKey == u"NSEIPO") {
        ipos(u"NSE");
    } else if (marketKey == u"BSEIPO") {
        ipos(u"BSE");
    } else if (marketKey == u"NCDCOMM") {
        commodities("NCD");
    } else {
        // Reached by MCDCOMM alone, as kKeys let no other key through. A key added there without a
        // branch would be filled with MCD commodities.
        commodities("MCD");
    }
    return fill;
}

ComboFill ExchangeChoices() {
    const DisplayNameSet& n = Names();
    ComboFill fill;
    // One entry at most stands for NSE, under the name of the first market that is on. With
    // futures and currency on but not equity, the entry shows the futures name, and ProductChoices
    // still offers the products of both.
    if (On(Market::NseEquity)) {
        fill.entries << n.NseEquity;
    } else if (On(Market::NseFo)) {
        fill.entries << n.NseFo;
    } else if (On(Market::NseCurrency)) {
        fill.entries << n.NseCurrency;
    }
    const std::pair<Market, const QString*> others[] = {
        {Market::Bse, &n.BseEquity},     {Market::Mcx, &n.Mcx},
        {Market::Ncd, &n.Ncd},           {Market::Mcd, &n.Mcd},
        {Market::RixFirst, &n.RixFirst}, {Market::RixSecond, &n.RixSecond}};
    for (const auto& [market, name] : others) {
        if (On(market)) {
            fill.entries << *name;
        }
    }
    // The first entry is preselected, so the order above decides the default exchange: NSE, then
    // BSE, MCX, NCD, MCD and the two Rix markets.
    if (!fill.entries.isEmpty()) {
        fill.select = true;
        fill.selected = fill.entries.first();
    }
    return fill;
}

bool ExchangeOffered(const QString& exchange) {
    const QString wanted = exchange.trimmed();
    // Asks the same function that fills the combo, so the check and the list on screen cannot
    // drift apart.
    const QStringList offered = ExchangeChoices().entries;
    return std::any_of(offered.begin(), offered.end(),
                       [&](const QString& entry) { return NamesMarket(entry, wanted); });
}

QString NotInSegmentsText(const QString& exchange) {
    return exchange.trimmed() +
           QStringLiteral(" is not among your segments: no order can be placed on it.");
}

namespace {

// Instrument-type names as the product combos show them (the code and name table).
QString TypeName(int32_t index) {
    return mdlEnum::GetInstrumentTypeName(index);
}
// Positions in the instrument-type table of mdlEnum, hence the gaps; the numbers must keep in step
// with that table, not with the order in the combos.
enum TypeIndex : int32_t {
    kEquity = 0,
    kFutStk = 1,
    kFutIdx = 2,
    kOptStk = 3,
    kOptIdx = 4,
    kFutCur = 5,
    kFutCom = 6,
    kFutIrd = 9,
    kOptCur = 10,
};

// Sets the preselected text without adding it to the entries; the caller lists it separately.
void Select(ComboFill& fill, const QString& text) {
    fill.select = true;
    fill.selected = text;
}

// The statistics and query variants, which differ only in OPTCUR.
ComboFill GroupedProductChoices(const QString& exchangeText, bool withOptCur) {
    const DisplayNameSet& n = Names();
    ComboFill fill;
    const QString curfut = QStringLiteral("CURFUT");
    if (exchangeText == n.BseEquity || exchangeText == n.RixFirst || exchangeText == n.RixSecond) {
        fill.entries << TypeName(kEquity);
        Select(fill, TypeName(kEquity));
    } else if (exchangeText == n.NseEquity) {
        // The equity name can stand for all of NSE, so each market that is on adds its own group
        // under it.
        if (On(Market::NseEquity)) {
            fill.entries << TypeName(kEquity);
        }
        if (On(Market::NseFo)) {
            fill.entries << QStringLiteral("FUTOPT");
        }
        if (On(Market::NseCurrency)) {
            fill.entries << curfut;
            if (withOptCur) {
                fill.entries << QStringLiteral("OPTCUR");
            }
        }
        // The preselection follows the order of the entries: with futures and currency on but no
        // equity, it is FUTOPT.
        Select(fill, On(Market::NseEquity) ? TypeName(kEquity)
                     : On(Market::NseFo)   ? QStringLiteral("FUTOPT")
                                           : curfut);
    } else if (exchangeText == n.NseFo) {
        // A box that lists NSE's segments under their own names (the spread books).
        if (On(Market::NseFo)) {
            // With the futures market off, nothing is listed and nothing selected.
            fill.entries << QStringLiteral("FUTOPT");
            Select(fill, QStringLiteral("FUTOPT"));
        }
    } else if (exchangeText == n.Mcx || exchangeText == n.NseCurrency) {
        fill.entries << curfut;
        if (withOptCur) {
            fill.entries << QStringLiteral("OPTCUR");
        }
        Select(fill, curfut);
    } else if (exchangeText == n.Mcd || exchangeText == n.Ncd) {
        fill.entries << TypeName(kFutCom);
        Select(fill, TypeName(kFutCom));
    }
    return fill;
}

}  // namespace

// Lists single instrument types, where GroupedProductChoices lists groups such as FUTOPT. BSE, NSE
// and the Rix markets offer only what is switched on; MCX, MCD and NCD offer their fixed types
// without that check. An unknown exchange gives an empty fill.
ComboFill ProductChoices(const QString& exchangeText) {
    const DisplayNameSet& n = Names();
    ComboFill fill;
    if (exchangeText == n.BseEquity) {
        if (On(Market::Bse)) {
            fill.entries << TypeName(kEquity);
            Select(fill, TypeName(kEquity));
        }
    } else if (exchangeText == n.NseEquity || exchangeText == n.NseFo ||
               exchangeText == n.NseCurrency) {
        // Any of the three NSE names leads here, and the products depend on the markets that are
        // on, not on which name was passed.
        const bool equity = On(Market::NseEquity);
        const bool fo = On(Market::NseFo);
        const bool currency = On(Market::NseCurrency);
        if (equity) {
            fill.entries << TypeName(kEquity);
        }
        if (fo) {
            fill.entries << TypeName(kFutIdx) << TypeName(kFutStk);
        }
        // Futures and currency types are each added in two steps to keep the order of the list:
        // equity, index and stock futures, interest-rate futures, index and stock options,
        // currency futures, currency options.
        if (currency) {
            fill.entries << TypeName(kFutIrd);
        }
        if (fo) {
            fill.entries << TypeName(kOptIdx) << TypeName(kOptStk);
        }
        if (currency) {
            fill.entries << TypeName(kFutCur) << TypeName(kOptCur);
        }
        if (equity || fo || currency) {
            // With currency alone, currency futures are preselected although FUTIRD stands first
            // in the list.
            Select(fill, equity ? TypeName(kEquity) : fo ? TypeName(kFutIdx) : TypeName(kFutCur));
        }
    } else if (exchangeText == n.Mcx) {
        fill.entries << TypeName(kFutCur) << TypeName(kOptCur);
        Select(fill, TypeName(kFutCur));
    } else if (exchangeText == n.Mcd || exchangeText == n.Ncd) {
        fill.entries << TypeName(kFutCom);
        Select(fill, TypeName(kFutCom));
    } else if (exchangeText == n.RixFirst || exchangeText == n.RixSecond) {
        // The two names share this branch, but each is checked against its own market.
        if (On(exchangeText == n.RixFirst ? Market::RixFirst : Market::RixSecond)) {
            fill.entries << TypeName(kEquity);
            Select(fill, TypeName(kEquity));
        }
    }
    return fill;
}

// The true adds OPTCUR next to CURFUT for NSE currency and MCX; QueryProductChoices leaves it out.
ComboFill MostActiveProductChoices(const QString& exchangeText) {
    return GroupedProductChoices(exchangeText, true);
}

ComboFill QueryProductChoices(const QString& exchangeText) {
    return GroupedProductChoices(exchangeText, false);
}

QStringList QueryProductNames() {
    QStringList names{QStringLiteral("FUTOPT"), QStringLiteral("CURFUT")};
    // The type names once their table is read.
    for (const int32_t type : {kEquity, kFutCom}) {
        // A type name that is still empty is skipped, so the list never holds a blank entry.
        // Callers that need all four names must ask again after the table has been read.
        if (const QString name = TypeName(type); !name.isEmpty()) {
            names << name;
        }
    }
    return names;
}

}  // namespace mdlGenericCodes
