/*
 * Parses the master lists into tables kept per thread and answers lookups by scanning them. A read
 * cuts the text into lines and fields, then fills a row table, which serves the symbol and
 * unique-symbol lookups, and five exchange groups, which serve the group columns and the lot and
 * tick queries. total_ counts the lines read and bounds the row scans; row_ is the place of the
 * next instrument. An "EQ" read starts again at row 1 and an "FO" read goes on from row_, so the
 * equity list must be read first when both are wanted.
 */
#include "line_reader.h"

#include <QFile>

#include <array>
#include <cmath>

#include "core/vb/VbError.h"
#include "core/vb/VbNumber.h"
#include "core/vb/modStrings.h"
#include "pelk/platform/paths.h"

namespace linereader {
namespace {

// In an equity row symbol and exchangeSymbol both hold field 3 and underlying stays empty. In a
// derivatives row symbol is field 5, while exchangeSymbol and underlying hold field 3.
struct Instrument {
    QString exchange, tradingSymbol, unique, symbol, exchangeSymbol, underlying, series;
    int32_t lot = 0, tick = 0, product = 0, strike = 0;
    QString cif, type;
    std::array<QString, 6> kept;
};

// Parallel columns with one instrument per index. They are sized before a read and count marks the
// next slot to fill, so slots from count on are blank or hold entries of an earlier read.
struct Group {
    std::vector<QString> symbol, unique, trading, lot, tick;
    int count = 0;
    void resize(size_t n) {
        for (auto* c : {&symbol, &unique, &trading, &lot, &tick}) {
            c->resize(n);
        }
    }
    void append(const QString& s, const QString& u, const QString& t, const QString& l) {
        if (count >= static_cast<int>(symbol.size())) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        symbol[count] = s;
        unique[count] = u;
        trading[count] = t;
        lot[count] = l;
        tick[count] = QStringLiteral("1");
        ++count;
    }
};

// The order must match kNames in GroupColumn, and kGroups must stay last because it gives the
// number of groups.
enum GroupId { EqBse, EqNse, FutBse, FutNse, OptNse, kGroups };

// The tables are shared by the objects of one thread.
struct Tables {
    std::vector<Instrument> rows;
    std::array<Group, kGroups> groups;
    std::vector<std::array<QString, 3>> investors;
    std::array<QString, 4> firm;
};

// Built at the first call on each thread, so a list read on one thread is not seen by lookups on
// another.
Tables& T() {
    thread_local Tables tables;
    return tables;
}

constexpr int kMaxLines = 32769;

QByteArray ReadWhole(const QString& fileName) {
    QFile file(QString::fromStdString(platform::MapPath(fileName.toStdString()).string()));
    if (!file.open(QIODevice::ReadOnly)) {
        // Every failure to open is raised as a missing file, whatever its cause.
        err::Raise(err::kFileNotFound);
    }
    return file.readAll();
}

// The lines before the last LF; the piece after it is never read.
QStringList Lines(const QByteArray& text) {
    QStringList lines = QString::fromLatin1(text).split(QLatin1Char('\n'));
    // The pieces are one more than the line feeds: 32,769 line feeds give 32,770 pieces and pass,
    // one more raises the overflow error.
    if (lines.size() > kMaxLines + 1) {
        err::Raise(err::kOverflow);
    }
    return lines;
}

QStringList Fields(const QString& line) {
    QStringList f = modStrings::SplitString(line, QStringLiteral("|"), {}, true);
    for (QString& field : f) {
        field.remove(modStrings::kTerminator);
    }
    // This looks at the raw line. With CRLF endings the line ends in CR, not in a bar, so no field
    // is dropped.
    if (line.endsWith(QLatin1Char('|')) && !f.isEmpty()) {
        f.removeLast();  // a bar at the very end makes no empty last field
    }
    return f;
}

// Makes a short line raise error 9 instead of reading past the list. The result refers into f,
// which must outlive it.
const QString& At(const QStringList& f, int i) {
    if (i >= f.size()) {
        err::Raise(err::kSubscriptOutOfRange);
    }
    return f[i];
}

int32_t Number(const QString& text) {
    return vb::CLng(QStringView(text));
}

// The limit is on the lines counted, not on the rows filled, so inactive lines use it up too.
void CheckLookupRange(int32_t total) {
    if (total > 32767) {
        err::Raise(err::kOverflow);
    }
}

QString Upper(const QString& s) {
    return s.toUpper();
}

}  // namespace

int32_t LineReader::ScripFilesRead(const QString& m_FileName, const QString& param) {
    return ScripTextRead(ReadWhole(m_FileName), param);
}

int32_t LineReader::ScripTextRead(const QByteArray& text, const QString& param) {
    const QStringList lines = Lines(text);
    Tables& t = T();
    // Each read adds its line feeds to the total, and the tables get one entry more than that.
    // Starting from 0, an equity text of a heading and three lines, each ended by LF, gives 4 and
    // five rows; a derivatives text of a heading and two lines then gives 7 and eight rows.
    total_ += static_cast<int32_t>(lines.size()) - 1;
    const size_t size = static_cast<size_t>(std::max(total_, 0)) + 1;
    t.rows.resize(size);
    for (Group& g : t.groups) {
        g.resize(size);
        // Only the fill position goes back; the contents stay. An "FO" read thus keeps the equity
        // entries, and a second "EQ" read overwrites them from slot 0.
        g.count = 0;
    }
    const auto put = [&](int row, Instrument&& r) {
        if (row < 0 || row >= static_cast<int>(t.rows.size())) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        t.rows[static_cast<size_t>(row)] = std::move(r);
    };
    if (param == QLatin1String("EQ")) {
        row_ = 1;
        // Index 0 is the heading and the last piece follows the final LF, so neither is read as an
        // instrument.
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            const QStringList f = Fields(lines[i]);
            // Asking for field 9 first makes a line of fewer than ten fields raise here, so the
            // plain f[] accesses below stay in range.
            QString status = At(f, 9);
            // A longer status loses its last character: "A" stays whole, and "AX" is taken as "A".
            if (status.size() > 1) {
                status.chop(1);
            }
            if (status.trimmed() == QLatin1String("A")) {
                const QString& exchange = At(f, 0);
                if (exchange == QLatin1String("NSE")) {
                    t.groups[EqNse].append(At(f, 3), At(f, 2), At(f, 1), QStringLiteral("1"));
                } else if (exchange == QLatin1String("BSE")) {
                    t.groups[EqBse].append(At(f, 3), At(f, 2), At(f, 1), QStringLiteral("1"));
                }
                if (!At(f, 2).isEmpty()) {
                    Instrument r;
                    r.exchange = f[0];
                    r.tradingSymbol = f[1];
                    r.unique = f[2];
                    r.symbol = f[3];
                    r.exchangeSymbol = f[3];
                    r.series = At(f, 5);
                    r.lot = r.tick = r.strike = 1;
                    r.product = 5;
                    r.cif = QStringLiteral("ES");
                    r.kept = {f[4], f[6], f[7], f[8], {}, {}};
                    put(row_, std::move(r));
                }
            }
            // Tested after the row is stored, so row 32767 is still filled before the error ends
            // the read.
            if (row_ == 32767) {
                err::Raise(err::kOverflow);
            }
            // Inactive lines advance the row as well, so line i of the list is row i and a skipped
            // line leaves its row untouched.
            ++row_;
        }
    } else if (param == QLatin1String("FO")) {
        // row_ is not set back: after the three equity lines of the example above it stands at 4,
        // and two active derivatives take rows 4 and 5.
        for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
            const QStringList f = Fields(lines[i]);
            QString status = At(f, 13);
            if (status.size() > 1) {
                status.chop(1);
            }
            // Lower-case "a" counts as active here, unlike in the equity list.
            if (status.toUpper().trimmed() != QLatin1String("A")) {
                continue;
            }
            const QString& exchange = At(f, 0);
            const QString cls = At(f, 8).trimmed();
            const QString type = At(f, 9).trimmed();
            if (exchange == QLatin1String("BSE") && cls == QLatin1String("FX")) {
                t.groups[FutBse].append(f[3], f[2], f[1], At(f, 6));
            } else if (exchange == QLatin1String("NSE") && cls == QLatin1String("FX")) {
                t.groups[FutNse].append(f[3], f[2], f[1], At(f, 6));
            }
            // One line can join two groups: an NSE "FX" line of type "IDF" goes into both FutNse
            // and OptNse. The last three conditions do not look at the exchange.
            if ((exchange == QLatin1String("NSE") && cls == QLatin1String("OC")) ||
                cls == QLatin1String("OP") || type == QLatin1String("IDF") ||
                type == QLatin1String("IDO")) {
                t.groups[OptNse].append(f[3], f[2], f[1], At(f, 6));
            }
            if (!f[2].isEmpty()) {
                Instrument r;
                r.exchange = f[0];
                r.tradingSymbol = f[1];
                r.unique = f[2];
                r.symbol = At(f, 5);
                r.exchangeSymbol = f[3];
                r.underlying = f[3];
                // Text that is no number raises here, before the row is stored; a group entry
                // already appended for the line stays.
                r.lot = Number(At(f, 6));
                r.tick = 1;
                r.product = Number(At(f, 7));
                r.cif = f[8];
                r.type = f[9];
                r.strike = Number(At(f, 10));
                r.kept = {f[4], At(f, 11), At(f, 12), {}, {}, {}};
                put(row_, std::move(r));
                if (row_ == 32767) {
                    err::Raise(err::kOverflow);
                }
                // Only stored instruments advance the row, so derivatives rows have no gaps
                // between them.
                ++row_;
            }
        }
    }
    return 0;
}

void LineReader::MasterInvestorFileRead(const QString& m_FileName) {
    MasterInvestorTextRead(ReadWhole(m_FileName));
}

void LineReader::MasterInvestorTextRead(const QByteArray& text) {
    const QStringList lines = Lines(text);
    Tables& t = T();
    // One entry per piece: a heading and two investors, each ended by LF, give four entries, of
    // which 1 and 2 are filled below.
    t.investors.resize(static_cast<size_t>(std::max<qsizetype>(lines.size(), 1)));
    const QStringList head = Fields(lines.value(0));
    for (int i = 0; i < 4; ++i) {
        // Fields 2 to 5 of the heading become the four firm identifiers, so a heading of fewer
        // than six fields raises error 9 before an investor is stored.
        t.firm[static_cast<size_t>(i)] = At(head, i + 2).trimmed();
    }
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QStringList f = Fields(lines[i]);
        t.investors[static_cast<size_t>(i)] = {At(f, 0).trimmed(), At(f, 1).trimmed(),
                                               At(f, 2).trimmed()};
    }
}

// Returns every entry, including index 0, which belongs to the heading and is never filled.
QStringList LineReader::GetInvestorID() {
    QStringList ids;
    for (const auto& r : T().investors) {
        ids << r[0];
    }
    return ids;
}

// The scan does not stop at a match, so the last investor with this identifier decides; an unknown
// one gives an empty text.
QString LineReader::GetUniqueName(const QString& lInvId) {
    QString name;
    for (const auto& r : T().investors) {
        if (r[0] == lInvId) {
            name = r[1];
        }
    }
    return name;
}

QString LineReader::GetOfficeID() {
    return T().firm[0];
}
QString LineReader::GetNseEqID() {
    return T().firm[1];
}
QString LineReader::GetNseFOID() {
    return T().firm[2];
}
QString LineReader::GetBseEqID() {
    return T().firm[3];
}

QStringList LineReader::GetAllSymbols() {
    QStringList out;
    for (const Instrument& r : T().rows) {
        out << r.symbol;
    }
    return out;
}

// Returns the whole column, unused slots included, so the list can be longer than the group's
// instruments. A column other than 0 or 1 means the trading symbols, and an unknown group gives an
// empty list.
QStringList LineReader::GroupColumn(const QString& group, int column) {
    static const char* const kNames[kGroups] = {"EQBSE", "EQNSE", "DRBSE", "DRNSE", "OPNSE"};
    for (int g = 0; g < kGroups; ++g) {
        if (group == QLatin1String(kNames[g])) {
            const Group& grp = T().groups[static_cast<size_t>(g)];
            const std::vector<QString>& c = column == 0   ? grp.symbol
                                            : column == 1 ? grp.unique
                                                          : grp.trading;
            return QStringList(c.begin(), c.end());
        }
    }
    return {};
}

// Rows of other products give an empty text instead of being left out, so positions agree with
// GetAllSymbols.
QStringList LineReader::byProduct(int32_t product) {
    QStringList out;
    for (const Instrument& r : T().rows) {
        out << (r.product == product ? r.symbol : QString());
    }
    return out;
}

// The last row with the symbol wins, or -1 if there is none. When both lists hold a symbol, the
// derivatives row is normally found, since it lies after the equity rows.
int LineReader::lastRowBySymbol(const QString& symbol) {
    CheckLookupRange(total_);
    int found = -1;
    const auto& rows = T().rows;
    for (int i = 0; i < static_cast<int>(rows.size()) && i <= total_; ++i) {
        if (rows[static_cast<size_t>(i)].symbol == symbol) {
            found = i;
        }
    }
    return found;
}

// The first match wins here, unlike in lastRowBySymbol. The range check is left to the callers:
// GetExchangeID and GetSeries make it, GetExghSymbol does not.
int LineReader::firstRowByUnique(const QString& unique) {
    const auto& rows = T().rows;
    for (int i = 0; i < static_cast<int>(rows.size()) && i <= total_; ++i) {
        if (rows[static_cast<size_t>(i)].unique == unique) {
            return i;
        }
    }
    return -1;
}

QString LineReader::GetUniqueSymbol(const QString& s) {
    const int r = lastRowBySymbol(s);
    return r < 0 ? QString() : T().rows[static_cast<size_t>(r)].unique;
}

// Takes a unique symbol and returns the symbol of the last row that has it; GetExghSymbol takes
// the first such row and returns its exchange symbol.
QString LineReader::GetExchangeSymbol(const QString& unique) {
    CheckLookupRange(total_);
    QString found;
    const auto& rows = T().rows;
    for (int i = 0; i < static_cast<int>(rows.size()) && i <= total_; ++i) {
        if (rows[static_cast<size_t>(i)].unique == unique) {
            found = rows[static_cast<size_t>(i)].symbol;
        }
    }
    return found;
}

// An unknown symbol gives 0, the same as a match in row 0.
int32_t LineReader::GetSymbolPosition(const QString& s) {
    return std::max(lastRowBySymbol(s), 0);
}

QString LineReader::GetExchange(const QString& s) {
    const int r = lastRowBySymbol(s);
    return r < 0 ? QString() : T().rows[static_cast<size_t>(r)].exchange;
}
int32_t LineReader::GetLotSize(const QString& s) {
    const int r = lastRowBySymbol(s);
    return r < 0 ? 0 : T().rows[static_cast<size_t>(r)].lot;
}
int32_t LineReader::GetTickSize(const QString& s) {
    const int r = lastRowBySymbol(s);
    return r < 0 ? 0 : T().rows[static_cast<size_t>(r)].tick;
}
int32_t LineReader::GetStrikePrice(const QString& s) {
    const int r = lastRowBySymbol(s);
    return r < 0 ? 0 : T().rows[static_cast<size_t>(r)].strike;
}
QString LineReader::GetCIFCode(const QString& s) {
    const int r = lastRowBySymbol(s);
    return r < 0 ? QString() : T().rows[static_cast<size_t>(r)].cif;
}
int32_t LineReader::GetProduct(const QString& s) {
    const int r = lastRowBySymbol(s);
    return r < 0 ? 0 : T().rows[static_cast<size_t>(r)].product;
}

QString LineReader::GetExghSymbol(const QString& u) {
    const int r = firstRowByUnique(u);
    return r < 0 ? QString() : T().rows[static_cast<size_t>(r)].exchangeSymbol;
}
QString LineReader::GetExchangeID(const QString& u) {
    CheckLookupRange(total_);
    const int r = firstRowByUnique(u);
    return r < 0 ? QString() : T().rows[static_cast<size_t>(r)].exchange;
}
QString LineReader::GetSeries(const QString& u) {
    CheckLookupRange(total_);
    const int r = firstRowByUnique(u);
    return r < 0 ? QString() : T().rows[static_cast<size_t>(r)].series;
}

// Gives 0 for an equity or an unknown identifier, otherwise the place of the type and class pair
// in kinds, counted from 1: "STO" with "OP" is at index 2 and gives 3. A matching row with another
// pair does not end the search.
int32_t LineReader::GETPRODUCT_TYPE(const QString& id) {
    CheckLookupRange(total_);
    const QString want = id.trimmed();
    const auto& rows = T().rows;
    for (int i = 0; i < static_cast<int>(rows.size()) && i <= total_; ++i) {
        const Instrument& r = rows[static_cast<size_t>(i)];
        if (r.unique.trimmed() != want) {
            continue;
        }
        if (r.cif == QLatin1String("ES")) {
            return 0;
        }
        const std::pair<const char*, const char*> kinds[] = {
            {"STF", "FX"}, {"IDX", "FX"}, {"STO", "OP"}, {"IDX", "OP"}};
        for (int k = 0; k < 4; ++k) {
            if (r.type == QLatin1String(kinds[k].first) &&
                r.cif == QLatin1String(kinds[k].second)) {
                return k + 1;
            }
        }
    }
    return 0;
}

// The first match wins. For "ES" the class and symbol must agree; for other products only the
// exchange and the underlying are compared, so the result is the first contract on that
// underlying. The test for "ES" itself is case-sensitive, and only the other branch trims the
// symbol.
QString LineReader::GETUNIQID(const QString& symbol, const QString& exchange,
                              const QString& product) {
    const auto& rows = T().rows;
    for (size_t i = 0; i < rows.size() && static_cast<int64_t>(i) <= total_; ++i) {
        const Instrument& r = rows[i];
        const bool match = product != QLatin1String("ES")
                               ? Upper(r.exchange) == Upper(exchange) &&
                                     Upper(r.underlying) == Upper(symbol.trimmed())
                               : Upper(r.exchange) == Upper(exchange) &&
                                     Upper(r.cif) == Upper(product) &&
                                     Upper(r.symbol) == Upper(symbol);
        if (match) {
            return r.unique;
        }
    }
    return {};
}

int32_t LineReader::groupValue(const QString& symbol, const QString& exchange,
                               const QString& product, bool lot) {
    CheckLookupRange(total_);
    const QString prod = product.trimmed().toUpper();
    // An exchange other than NSE is treated as BSE for equities and futures; options exist for NSE
    // only and otherwise give 0.
    const bool nse = exchange.trimmed().toUpper() == QLatin1String("NSE");
    int g = -1;
    if (prod == QLatin1String("EQUITY")) {
        g = nse ? EqNse : EqBse;
    } else if (prod == QLatin1String("FX")) {
        g = nse ? FutNse : FutBse;
    } else if (prod == QLatin1String("OP") && nse) {
        g = OptNse;
    }
    if (g < 0) {
        return 0;
    }
    const Group& grp = T().groups[static_cast<size_t>(g)];
    int32_t value = 0;
    // Runs to the end of the column, so the last entry with the symbol decides, and 0 means none
    // was found.
    for (size_t i = 0; i < grp.symbol.size(); ++i) {
        if (grp.symbol[i] == symbol) {
            // Lots are kept as text and rounded when asked for; under the default rounding mode
            // halves go to the even number, so 2.5 gives 2.
            value = lot ? static_cast<int32_t>(std::nearbyint(vb::Val(grp.lot[i])))
                        : Number(grp.tick[i]);
        }
    }
    return value;
}

int32_t LineReader::GetExchgLotSize(const QString& s, const QString& e, const QString& p) {
    return groupValue(s, e, p, true);
}

int32_t LineReader::GetExchgTickSize(const QString& s, const QString& e, const QString& p) {
    return groupValue(s, e, p, false);
}

}  // namespace linereader
