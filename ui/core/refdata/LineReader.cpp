// The master-file readers: the instrument files (equity, F&O, currency), the commodity file,
// the investor and settlor files, the IPO issue, fund-scheme, sector and custodian files.

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>

#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/LookupSupport.h"
#include "core/refdata/MasterFile.h"
#include "core/refdata/Report.h"
#include "core/refdata/clsSectorDetails.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "pelk/platform/paths.h"

namespace mdlLineReader {

using namespace refdata;

namespace {

// A file refused as corrupted: the journal says which line and why, so the file can be mended.
int32_t Corrupted(const MasterFile& file, int piece, const QString& why) {
    Settings().WriteLog(2, 3,
                        QStringLiteral("Master file %1 refused as corrupted: line %2 %3")
                            .arg(file.path)
                            .arg(piece + 1)
                            .arg(why));
    return kFileCorrupted;
}

QString FieldCount(size_t fields, int needed) {
    return QStringLiteral("has %1 fields, at least %2 needed").arg(fields).arg(needed);
}

// Enough to reach the status in f[9]. What an active line needs beyond that depends on its
// exchange and is tested after the status.
constexpr int kEquityMinFields = 10;
constexpr int kRixMinFields = 16;  // an active line of an exchange other than NSE and BSE
constexpr int kVeyMinFields = 19;
constexpr int kDerivativeFields = 18;  // or 21 and more
constexpr int kDerivativeLegFields = 21;
// Field 25, the value multiplier, is the highest index read.
constexpr int kCommodityMinFields = 26;
// The header is read up to header[11], the last segment user id.
constexpr int kInvestorHeaderFields = 12;
constexpr int kInvestorFullFields = 13;
// Rows of the short layout are read up to f[1]; the flag in f[3] is taken when it is there.
constexpr int kInvestorShortFields = 3;
constexpr int kSmallFileMinFields = 3;  // settlor, sector, custodian
// Field 53 is the last one needed; a 55th field, f[54], is optional.
constexpr int kIpoMinFields = 54;
// An index from 0, unlike the counts around it: the exchange is the seventh field.
constexpr int kFundExchangeField = 6;
constexpr int kFundMinFields = 46;
// A header, two rows and the last piece, which the row loops leave out.
constexpr int kCustodianMinPieces = 4;

using Fields = std::vector<std::string_view>;

// The compiler can't deduce Col from nested braces, so callers name it, as in Put<EquityCol>(row,
// {{...}}).
template <typename Col>
using Columns = std::initializer_list<std::pair<Col, TextRef>>;

// Sets the columns named and leaves the others of the row as they are, so a second Put can add the
// optional fields of a longer line.
template <typename Col>
void Put(typename MasterTable<Col>::Row& row, Columns<Col> columns) {
    for (const auto& [col, ref] : columns) {
        // The enumerator's value is the position in cols, so the order of a column enum is also
        // the layout of its row.
        row.cols[static_cast<size_t>(col)] = ref;
    }
}

// Rebuilds the indexes of the tables a read wrote, however the read ended.
template <typename... Tables>
class ReindexOnExit {
public:
    // Keeps references, so the tables must outlive it. The readers declare it before their Handled
    // call; its destructor then runs after the read has ended, whether by success, a refused line
    // or a raised error.
    explicit ReindexOnExit(Tables&... tables) : tables_(tables...) {}
    ~ReindexOnExit() {
        std::apply([](auto&... t) { (t.get().Reindex(), ...); }, tables_);
    }
    // A copy would rebuild the same indexes a second time when it is destroyed.
    ReindexOnExit(const ReindexOnExit&) = delete;
    ReindexOnExit& operator=(const ReindexOnExit&) = delete;

private:
    std::tuple<std::reference_wrapper<Tables>...> tables_;
};

bool IsNumericField(std::string_view field) {
    return WithQStringView(field, [](QStringView v) { return vb::IsNumeric(v); });
}

// The unique id of a master row: the segment digit of the exchange code and the symbol, "-",
// the token as written.
TextRef AddUniqueId(TextBuffer& buffer, std::string_view exchange, std::string_view symbol,
                    std::string_view token) {
    // The text is reused from row to row, and assign replaces what the last row left in it. With
    // segment number 1 and token "2885" the id is "1-2885"; an empty token gives "1-".
    thread_local std::string text;
    text.assign(std::to_string(SegmentNoOf(exchange, symbol)));
    text += '-';
    text.append(token);
    return buffer.Add(text);
}

// The run of letters A-Z (either case) at the start, in their own case.
std::string_view LeadingLetters(std::string_view text) {
    // Stops at the first character that isn't an ASCII letter: "NR1" gives "NR", "1NR" gives an
    // empty view. The result points into the text passed in and lives no longer than it.
    size_t n = 0;
    while (n < text.size() &&
           ((text[n] >= 'A' && text[n] <= 'Z') || (text[n] >= 'a' && text[n] <= 'z'))) {
        ++n;
    }
    return text.substr(0, n);
}

// The tick of a line: its tick field when that reads as a price above 0, else the placeholder
// "1". The order windows test prices against it in 1/10000, so a whole-unit placeholder for
// every NSE stock or contract would refuse their 0.05 prices.
TextRef TickOf(const TextBuffer& buffer, const Fields& f, size_t field, TextRef placeholder) {
    // The field may lie beyond the end of a shorter line, so its presence is tested first. "0.05"
    // is kept as written in the file, while "0", a text or a missing field gives the placeholder.
    if (field < f.size() && IsNumericField(f[field]) &&
        WithQStringView(f[field], [](QStringView v) { return vb::Val(v) > 0; })) {
        return buffer.RefOf(f[field]);
    }
    return placeholder;
}

// Turns the highest row number into a row count: 500 needs 501 rows, since rows count from 0. The
// sum is made in 64 bits and capped, so a large line total can't wrap to a negative size.
int RowsFor(int64_t highestIndex) {
    return static_cast<int>(std::min<int64_t>(highestIndex + 1, INT32_MAX));
}

// --- Equity, F&O and currency files --------------------------------------------------------

int32_t ReadEquity(MasterData& m, const MasterFile& file) {
    // Sorts the active lines into the NSE, BSE and Rix/Vey tables and enters those with a token in
    // the unique-id table. A short line ends the read at once; the rows filled before it stay and
    // are indexed by the caller's ReindexOnExit.
    TextBuffer& buffer = *file.buffer;
    const auto in = [&](std::string_view v) { return buffer.RefOf(v); };
    // The one buffer is attached to four tables, and each Attach gives the id that Fill needs for
    // rows of that table. The ids must not be swapped between tables.
    const uint32_t nse = m.NseEquityMaster.Attach(file.buffer);
    const uint32_t bse = m.BseEquityMaster.Attach(file.buffer);
    const uint32_t rix = m.RixVeyEquityMaster.Attach(file.buffer);
    const uint32_t uid = m.UniqueIdMaster.Attach(file.buffer);
    // Texts that don't stand in the file are added to its buffer once, so the rows can share one
    // reference.
    const TextRef es = buffer.Add("ES");
    const TextRef one = buffer.Add("1");
    // The three equity tables are filled without gaps, each with its own counter. The unique-id
    // table instead uses the line number as its row.
    int nseRow = 0;
    int bseRow = 0;
    int rixRow = 0;
    Fields f;
    for (m.UniqueNextRow = 1; m.UniqueNextRow <= file.Pieces() - 2; ++m.UniqueNextRow) {
        SplitLine(file.lines[static_cast<size_t>(m.UniqueNextRow)], f);
        const int fields = static_cast<int>(f.size());
        if (fields < kEquityMinFields) {
            return Corrupted(file, m.UniqueNextRow, FieldCount(f.size(), kEquityMinFields));
        }
        // A status longer than one character always loses its last one.
        const std::string_view status = f[9].size() > 1 ? DropLast(f[9]) : f[9];
        // "A" followed by a line end has become "A" by now, and a lone "A" was left alone. The
        // test minds the case, unlike the one in the F&O file. A skipped line leaves its unique-id
        // row unfilled.
        if (status != "A") {
            continue;
        }
        const std::string_view exchange = f[0];
        const bool nseOrBse = exchange == "NSE" || exchange == "BSE";
        // The missing fields of the other exchanges would be read: a short line.
        if ((!nseOrBse && fields < kRixMinFields) ||
            (exchange == "Vey" && fields < kVeyMinFields)) {
            // The count in the message is the one this exchange needs, 19 for Vey and 16 for the
            // others, so the exchange is named with it.
            return Corrupted(
                file, m.UniqueNextRow,
                FieldCount(f.size(), exchange == "Vey" ? kVeyMinFields : kRixMinFields) +
                    QStringLiteral(" for exchange ") + ToQString(exchange));
        }
        // Made for active lines of other exchanges too: they may enter no equity table and still
        // get a unique-id row below.
        const TextRef uniqueId = AddUniqueId(buffer, exchange, f[3], f[2]);
        if (nseOrBse) {
            const bool isNse = exchange == "NSE";
            EquityTable& table = isNse ? m.NseEquityMaster : m.BseEquityMaster;
            // Just one of the two counters moves on, since the conditional evaluates a single
            // branch. The table, the counter and the buffer id must be chosen by the same test.
            auto& row = table.Fill(isNse ? nseRow++ : bseRow++, isNse ? nse : bse);
            // Instrument code and lot size are fixed at "ES" and "1" here; the Rix and Vey rows
            // below take their lot size from f[13] instead.
            Put<EquityCol>(row, {{EquityCol::ExchangeCode, in(f[0])},
                                 {EquityCol::SecurityName, in(f[1])},
                                 {EquityCol::UniqueId, uniqueId},
                                 {EquityCol::Symbol, in(f[3])},
                                 {EquityCol::SymbolCode, in(f[4])},
                                 {EquityCol::Series, in(f[5])},
                                 {EquityCol::InstrumentCode, es},
                                 {EquityCol::LotSize, one},
                                 {EquityCol::TickSize, TickOf(buffer, f, 14, one)}});
            // The length test for these two exchanges asks for 10 fields, so the face value at
            // index 17 may be missing and its column then stays unset.
            if (fields > 17) {
                Put<EquityCol>(row, {{EquityCol::FaceValue, in(f[17])}});
            }
        } else {
            // The scrip group is taken before the exchange code is tested.
            const std::string_view board = LeadingLetters(f[15]);
            // Rix lines are taken for board "NR" alone, so "NR1" passes and "N1" doesn't; Vey
            // lines are taken whatever their board.
            if ((exchange == "Rix" && board == "NR") || exchange == "Vey") {
                auto& row = m.RixVeyEquityMaster.Fill(rixRow++, rix);
                Put<EquityCol>(row, {{EquityCol::ExchangeCode, in(f[0])},
                                     {EquityCol::SecurityName, in(f[1])},
                                     {EquityCol::UniqueId, uniqueId},
                                     {EquityCol::Symbol, in(f[3])},
                                     {EquityCol::SymbolCode, in(f[4])},
                                     {EquityCol::Series, in(f[5])},
                                     {EquityCol::LotSize, in(f[13])},
                                     {EquityCol::TickSize, in(f[14])},
                                     {EquityCol::SectorCode, in(f[6])},
                                     {EquityCol::BoardCode, in(board)}});
                // Index 16 exists because a Vey line has at least 19 fields. A Rix line may end at
                // index 15.
                if (exchange == "Vey") {
                    Put<EquityCol>(row, {{EquityCol::MarketPE, in(f[16])}});
                }
                if (fields > 17) {
                    Put<EquityCol>(row, {{EquityCol::FaceValue, in(f[17])}});
                }
            }
        }
        // Without a token the id would be a bare segment and "-", shared by other such lines, so
        // no row is filled. The row number still moves on with the line.
        if (!f[2].empty()) {
            auto& row = m.UniqueIdMaster.Fill(m.UniqueNextRow, uid);
            Put<UniqueIdCol>(row, {{UniqueIdCol::UniqueId, uniqueId},
                                   {UniqueIdCol::SymbolCode, in(f[4])},
                                   {UniqueIdCol::EquitySymbol, in(f[3])},
                                   {UniqueIdCol::Series, in(f[5])}});
            // A line of NSE or BSE may end before its rating; the rating stays empty.
            if (fields > 11) {
                // Put separately because index 11 lies beyond the 10 fields that an NSE or BSE
                // line must have.
                Put<UniqueIdCol>(row, {{UniqueIdCol::Rating, in(f[11])}});
            }
        }
    }
    // The row from which the F&O read appends: a file of 100 pieces fills rows up to 98 and leaves
    // 99 here. After a full loop the value changes just for a file of one piece, where the loop
    // left 1 and this gives 0.
    m.UniqueNextRow = file.Pieces() - 1;
    return 0;
}

// Shared by the F&O and currency reads, which both append at DerivNextRow. The caller must have
// passed the line through IsShortDerivativeLine first, as the fields up to index 17 are read
// without a test.
void FillDerivRow(MasterData& m, uint32_t id, const TextBuffer& buffer, const Fields& f,
                  TextRef uniqueId, TextRef one, TextRef zero) {
    const auto in = [&](std::string_view v) { return buffer.RefOf(v); };
    // A line of 18 fields has no spread legs and gets "0" for both. With 21 or more they stand at
    // indexes 19 and 20.
    const bool legs = f.size() >= kDerivativeLegFields;
    Put<DerivCol>(m.DerivMaster.Fill(m.DerivNextRow, id),
                  {{DerivCol::ExchangeCode, in(f[0])},
                   {DerivCol::SecurityName, in(f[1])},
                   {DerivCol::UniqueId, uniqueId},
                   {DerivCol::Symbol, in(f[3])},
                   {DerivCol::LotSize, in(f[6])},
                   {DerivCol::InstrumentCode, in(f[8])},
                   {DerivCol::ExpiryDate, in(f[11])},
                   {DerivCol::ValueNum1, in(f[14])},
                   {DerivCol::ValueDen1, in(f[15])},
                   {DerivCol::ValueNum2, in(f[16])},
                   {DerivCol::ValueDen2, in(f[17])},
                   {DerivCol::SpreadLeg1, legs ? in(f[19]) : zero},
                   {DerivCol::SpreadLeg2, legs ? in(f[20]) : zero},
                   {DerivCol::TickSize, TickOf(buffer, f, 7, one)}});
    // Moved on after the row is filled, so it names the next free row. The currency read starts
    // there.
    ++m.DerivNextRow;
}

// A line of the F&O and currency files has 18 fields, or 21 and more; one of 19 or 20 would
// have its missing fields read: a short line.
bool IsShortDerivativeLine(size_t fields) {
    // So 17, 19 and 20 are refused, while 18, 21 and 25 pass.
    return fields < kDerivativeFields || fields == 19 || fields == 20;
}

// Fills the contract and option tables from row 0 and appends to the unique ids left by the equity
// read. A refused line ends the read and keeps the rows before it.
int32_t ReadFo(MasterData& m, const MasterFile& file) {
    TextBuffer& buffer = *file.buffer;
    const auto in = [&](std::string_view v) { return buffer.RefOf(v); };
    const uint32_t deriv = m.DerivMaster.Attach(file.buffer);
    const uint32_t option = m.OptionMaster.Attach(file.buffer);
    const uint32_t uid = m.UniqueIdMaster.Attach(file.buffer);
    const TextRef one = buffer.Add("1");
    const TextRef zero = buffer.Add("0");
    // The contract table starts afresh, but UniqueNextRow is left as it is: it points past the
    // equity rows, which a restart at 0 would overwrite.
    m.DerivNextRow = 0;
    int optionRow = 0;
    Fields f;
    for (int r = 1; r <= file.Pieces() - 2; ++r) {
        SplitLine(file.lines[static_cast<size_t>(r)], f);
        if (IsShortDerivativeLine(f.size())) {
            return Corrupted(file, r,
                             QStringLiteral("has %1 fields, too few for a contract").arg(f.size()));
        }
        // Picks the field that ends the line and may carry a leftover character: index 17 of 18
        // fields, index 20 of 21. For a longer line it is set to the size, which the next test
        // reads as "nothing to trim".
        const size_t last = f.size() == kDerivativeFields      ? 17
                            : f.size() == kDerivativeLegFields ? 20
                                                               : f.size();
        // A single character is taken as the value itself and kept, so "0" stays "0". The trim has
        // to come before FillDerivRow takes references to these fields.
        if (last < f.size() && f[last].size() > 1) {
            f[last] = DropLast(f[last]);
        }
        // Either case counts as active here. Lines that aren't active are skipped after the length
        // test, so a short one still has the file refused.
        if (!EqualIgnoringCase(f[13], "A")) {
            continue;
        }
        const TextRef uniqueId = AddUniqueId(buffer, f[0], f[3], f[2]);
        const bool numericToken = IsNumericField(f[2]);
        // This test and the next are independent: an NSE line with "FX" in f[8] and "IDF" in f[9]
        // enters both tables, under the same unique id.
        if ((f[0] == "NSE" || f[0] == "MCX") && f[8] == "FX" && numericToken) {
            FillDerivRow(m, deriv, buffer, f, uniqueId, one, zero);
        }
        // The exchange matters for "OC" alone, which must be NSE. "OP" in f[8], or "IDF" or "IDO"
        // in f[9], is enough for a line of another exchange. The numeric token is required in each
        // case.
        if (((f[8] == "OC" && f[0] == "NSE") || f[8] == "OP" || f[9] == "IDF" || f[9] == "IDO") &&
            numericToken) {
            Put<OptionCol>(m.OptionMaster.Fill(optionRow++, option),
                           {{OptionCol::ExchangeCode, in(f[0])},
                            {OptionCol::SecurityName, in(f[1])},
                            {OptionCol::UniqueId, uniqueId},
                            {OptionCol::Symbol, in(f[3])},
                            {OptionCol::LotSize, in(f[6])},
                            {OptionCol::ExpiryDate, in(f[11])},
                            {OptionCol::TickSize, TickOf(buffer, f, 7, one)}});
        }
        // Independent of the two tables above: an active line with a token that isn't a number
        // enters neither, yet gets its unique id. The rows follow without gaps here, and the
        // symbol code comes from f[5], not f[4] as in the equity file.
        if (!f[2].empty()) {
            Put<UniqueIdCol>(
                m.UniqueIdMaster.Fill(m.UniqueNextRow++, uid),
                {{UniqueIdCol::UniqueId, uniqueId}, {UniqueIdCol::SymbolCode, in(f[5])}});
        }
    }
    return 0;
}

// Appends its contracts behind those of the F&O file. It touches neither the option table nor the
// unique-id table, and doesn't reset DerivNextRow, since that would overwrite the F&O rows.
int32_t ReadCurrency(MasterData& m, const MasterFile& file) {
    TextBuffer& buffer = *file.buffer;
    const uint32_t deriv = m.DerivMaster.Attach(file.buffer);
    const TextRef one = buffer.Add("1");
    const TextRef zero = buffer.Add("0");
    Fields f;
    for (int r = 1; r <= file.Pieces() - 2; ++r) {
        SplitLine(file.lines[static_cast<size_t>(r)], f);
        if (IsShortDerivativeLine(f.size())) {
            return Corrupted(file, r,
                             QStringLiteral("has %1 fields, too few for a contract").arg(f.size()));
        }
        // With 18 fields the last one is trimmed when longer than one character. With 21 the last
        // one is a spread leg and loses its last character just when that isn't a digit: "12"
        // followed by a line end becomes "12", and a plain "12" is kept. The test for an empty
        // field must come before back().
        if (f.size() == kDerivativeFields && f[17].size() > 1) {
            f[17] = DropLast(f[17]);
        } else if (f.size() == kDerivativeLegFields && !f[20].empty() &&
                   (f[20].back() < '0' || f[20].back() > '9')) {
            f[20] = DropLast(f[20]);
        }
        // The four conditions must hold together: active in either case, NSE or MCX, one of the
        // three instrument codes, and a numeric token.
        const bool kept = EqualIgnoringCase(f[13], "A") && (f[0] == "NSE" || f[0] == "MCX") &&
                          (f[8] == "FX" || f[8] == "OPE" || f[8] == "OCE") && IsNumericField(f[2]);
        if (kept) {
            // The id is built for kept lines alone and stored in the contract row.
            FillDerivRow(m, deriv, buffer, f, AddUniqueId(buffer, f[0], f[3], f[2]), one, zero);
        }
    }
    return 0;
}

// --- Commodity file ---------------------------------------------------------------------

int32_t ReadCommodity(MasterData& m, const MasterFile& file) {
    // Keeps active "FX" lines with a numeric token, of whatever exchange, in rows without gaps
    // from 0. A refused line leaves the rows before it in the table.
    TextBuffer& buffer = *file.buffer;
    const auto in = [&](std::string_view v) { return buffer.RefOf(v); };
    const uint32_t id = m.CommodityMaster.Attach(file.buffer);
    int row = 0;
    Fields f;
    for (int r = 1; r <= file.Pieces() - 2; ++r) {
        SplitLine(file.lines[static_cast<size_t>(r)], f);
        if (f.size() < kCommodityMinFields) {
            return Corrupted(file, r, FieldCount(f.size(), kCommodityMinFields));
        }
        // In a line of 26 fields this is the one that ends it, and it holds the value multiplier,
        // so a leftover character must go before the reference is taken. A one-character
        // multiplier such as "1" is kept.
        if (f[25].size() > 1) {
            f[25] = DropLast(f[25]);
        }
        // Status and instrument code must match in capitals here.
        if (f[13] != "A" || f[8] != "FX" || !IsNumericField(f[2])) {
            continue;
        }
        Put<CommodityCol>(m.CommodityMaster.Fill(row++, id),
                          {{CommodityCol::ExchangeCode, in(f[0])},
                           {CommodityCol::SecurityName, in(f[1])},
                           {CommodityCol::UniqueId, AddUniqueId(buffer, f[0], f[3], f[2])},
                           {CommodityCol::Symbol, in(f[3])},
                           {CommodityCol::LotSize, in(f[6])},
                           {CommodityCol::InstrumentCode, in(f[8])},
                           {CommodityCol::ExpiryDate, in(f[11])},
                           {CommodityCol::ValueNum1, in(f[14])},
                           {CommodityCol::ValueDen1, in(f[15])},
                           {CommodityCol::ValueNum2, in(f[16])},
                           {CommodityCol::ValueDen2, in(f[17])},
                           {CommodityCol::PriceUnit, in(f[18])},
                           {CommodityCol::QuantityUnit, in(f[19])},
                           {CommodityCol::PriceStep, in(f[24])},
                           {CommodityCol::ValueMultiplier, in(f[25])}});
    }
    return 0;
}

// --- Investor and settlor files ------------------------------------------------------------

int32_t ReadInvestors(MasterData& m, const MasterFile& file) {
    // The header is checked before anything is stored: when it is too short or its last field is
    // empty, the raised error leaves the office and user ids as they were. ReadByLine has emptied
    // the table by then.
    Fields header;
    SplitLine(file.lines[0], header);
    if (header.size() < kInvestorHeaderFields || header[11].empty()) {
        err::Raise(err::kInvalidCall);
    }
    // The office stored in the application wins when RixSecond is enabled and the stored text
    // isn't blank; otherwise the header's fourth field is used. The two branches that take the
    // header differ in their journal text, which tells why it was used.
    SettingSource& settings = Settings();
    const bool rixSecond = settings.Enabled(Market::RixSecond);
    const QString stored = settings.OfficeID();
    if (rixSecond && !vb::Trim(stored).isEmpty()) {
        // Trim serves the blank test alone; the stored office is taken over untrimmed.
        m.OfficeId = stored;
        settings.WriteLog(2, 1, QStringLiteral("Office Retained from Application : ") + m.OfficeId);
    } else if (rixSecond) {
        m.OfficeId = ToQString(header[3]);
        settings.WriteLog(2, 1, QStringLiteral("Office Retained from Master File : ") + m.OfficeId);
    } else {
        m.OfficeId = ToQString(header[3]);
        settings.WriteLog(
            2, 1,
            QStringLiteral("Office Retained from Master File [GetRixDAKAEnabled]: ") + m.OfficeId);
    }
    m.OfficeIdCopy = m.OfficeId;
    // An "N" in the header sets the layout for the whole file: rows then need 3 fields and get no
    // UCC codes. Anything else asks 13 fields of each row.
    const bool shortRows = header[4] == "N";
    // The order matters: entry 0 takes header[5], entry 5 takes header[10]. A new entry or a swap
    // shifts the ids.
    QString* const userIds[] = {&m.HeaderUserId5, &m.HeaderUserId6, &m.HeaderUserId7,
                                &m.HeaderUserId8, &m.HeaderUserId9, &m.HeaderUserId10};
    for (size_t i = 0; i < std::size(userIds); ++i) {
        *userIds[i] = ToQString(header[5 + i]);
    }
    // Taken apart from the others because it ends the line and loses its last character. The check
    // at the top makes sure there is one to lose.
    m.HeaderUserId11 = ToQString(DropLast(header[11]));

    TextBuffer& buffer = *file.buffer;
    const auto in = [&](std::string_view v) { return buffer.RefOf(v); };
    const uint32_t id = m.InvestorMaster.Attach(file.buffer);
    // Stands in for the flag of a three-field row.
    const TextRef flagN = buffer.Add("N");
    // Marks the full rows as read from the file; AppendInvestorRow takes its row source from the
    // caller.
    const TextRef fromFile = buffer.Add("F");
    Fields f;
    // Rows sit at their line numbers: with 5 pieces the table has rows 0 to 4, of which 1 to 3 are
    // filled.
    for (int r = 1; r <= file.Pieces() - 2; ++r) {
        SplitLine(file.lines[static_cast<size_t>(r)], f);
        if (f.size() <
            static_cast<size_t>(shortRows ? kInvestorShortFields : kInvestorFullFields)) {
            return Corrupted(
                file, r,
                FieldCount(f.size(), shortRows ? kInvestorShortFields : kInvestorFullFields));
        }
        auto& row = m.InvestorMaster.Fill(r, id);
        // Just the first character counts, so "Yes" is stored as "Y". An empty f[3] gives an empty
        // flag, not "N"; the "N" is for a field that isn't there.
        const TextRef flag = f.size() > 3 ? in(f[3].substr(0, 1)) : flagN;
        Put<InvestorCol>(row, {{InvestorCol::InvestorId, in(f[0])},
                               {InvestorCol::InvestorName, in(f[1])},
                               {InvestorCol::InvestorFlag, flag}});
        if (!shortRows) {
            // Field 4 goes into two columns. Field 12 loses its last character, as the end of a
            // 13-field line.
            Put<InvestorCol>(row, {{InvestorCol::UccCode4, in(f[4])},
                                   {InvestorCol::UccCode5, in(f[5])},
                                   {InvestorCol::UccCode4Alt, in(f[4])},
                                   {InvestorCol::UccCode6, in(f[6])},
                                   {InvestorCol::UccCode7, in(f[7])},
                                   {InvestorCol::UccCode8, in(f[8])},
                                   {InvestorCol::UccCode11, in(f[11])},
                                   {InvestorCol::UccCode12, in(DropLast(f[12]))},
                                   {InvestorCol::RowSource, fromFile}});
        }
    }
    return 0;
}

// The last field of a line without its end-of-text character; an empty one (a blank line, a
// line that ends in "|") is a failure.
void DropTerminator(Fields& f) {
    // Needs at least one field in f. The readers call it before their length test, so an empty
    // last field raises this error even when the line is short as well.
    if (f.back().empty()) {
        err::Raise(err::kInvalidCall);
    }
    // Unlike the status trims above, this one spares no single character: a last field of one
    // character becomes empty.
    f.back() = DropLast(f.back());
}

// Has no corrupted result: a bad line raises an error, which ends the read and keeps the rows
// before it.
void ReadSettlors(MasterData& m, const MasterFile& file) {
    TextBuffer& buffer = *file.buffer;
    const auto in = [&](std::string_view v) { return buffer.RefOf(v); };
    const uint32_t id = m.SettlorMaster.Attach(file.buffer);
    Fields f;
    std::string code;
    for (int r = 1; r <= file.Pieces() - 2; ++r) {
        SplitLine(file.lines[static_cast<size_t>(r)], f);
        DropTerminator(f);
        if (f.size() < kSmallFileMinFields) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        // Joins the fields from index 4 on, with a bar on both sides of each: "10" and "20" give
        // "|10|20|". A line of three or four fields gives a single "|". The fourth field, f[3], is
        // not stored.
        code = "|";
        for (size_t i = 4; i < f.size(); ++i) {
            code.append(f[i]);
            code += '|';
        }
        Put<SettlorCol>(m.SettlorMaster.Fill(r, id), {{SettlorCol::InvestorId, in(f[0])},
                                                      {SettlorCol::ExchangeCode, in(f[1])},
                                                      {SettlorCol::InstrumentGroup, in(f[2])},
                                                      {SettlorCol::SettlorCode, buffer.Add(code)}});
    }
}

// --- IPO issue and fund-scheme files ------------------------------------------------------

QString Text(std::string_view field) {
    return ToQString(field);
}
// Reports nothing about a field that isn't a number; where that must refuse the file, StrictNumber
// is used instead.
double Number(std::string_view field) {
    return WithQStringView(field, [](QStringView v) { return vb::Val(v); });
}
// The text is first read as a double and then converted, so a field with decimals passes through
// the conversion's rounding.
int32_t WholeNumber(std::string_view field) {
    return vb::CLng(Number(field));
}
// "Y" or "y" sets, "N" or "n" clears; anything else leaves the value.
void YesNo(std::string_view field, bool& flag) {
    if (field == "Y" || field == "y") {
        flag = true;
    } else if (field == "N" || field == "n") {
        flag = false;
    }
}

// A strict number that is not one makes the line short (the file is reported as corrupted).
bool StrictNumber(std::string_view field, double& value) {
    // On failure the assignment isn't reached, so value keeps what it held. Errors of other types
    // pass through to the caller.
    try {
        value = WithQStringView(field, [](QStringView v) { return vb::CDbl(v); });
        return true;
    } catch (const err::VbError&) {
        return false;
    }
}

// Fills the shared issue list, not a table, so nothing has to be indexed afterwards.
int32_t ReadIpoIssues(const MasterFile& file) {
    auto list = std::make_shared<CIPOCollection>();
    // The new list is put in place before the first line is read. When a later line is refused,
    // the list holds the issues before it; whoever still holds the old list keeps that one
    // unchanged.
    gIPOMasterList() = list;
    Fields f;
    for (int r = 1; r <= file.Pieces() - 2; ++r) {
        SplitLine(file.lines[static_cast<size_t>(r)], f);
        if (f.size() < kIpoMinFields) {
            return Corrupted(file, r, FieldCount(f.size(), kIpoMinFields));
        }
        // The issue joins the list after its last field is set, so a refused line leaves no
        // half-filled entry.
        auto issue = std::make_shared<CIPO>();
        CIPO& i = *issue;
        i.IssueName = FixedText(Text(f[0]), 50);
        i.IssueSize = Number(f[1]);
        i.FaceValve = Number(f[2]);
        i.IpoType = FixedText(Text(f[3]), 50);
        i.LotSize = Number(f[4]);
        i.Ticksize = WholeNumber(f[5]);
        i.FloorPrice = Number(f[6]);
        i.CapPrice = Number(f[7]);
        i.MinOrderQty = WholeNumber(f[8]);
        i.BidStartDate = FixedText(Text(f[9]), 10);
        i.BidEndDate = FixedText(Text(f[10]), 10);
        // Another value leaves the text as CIPO set it up, in the same way as YesNo does for the
        // flags below.
        if (f[11] == "Y" || f[11] == "y") {
            i.BookBuildingFlag = FixedText(QStringLiteral("Book Building"), 15);
        } else if (f[11] == "N" || f[11] == "n") {
            i.BookBuildingFlag = FixedText(QStringLiteral("Fixed Price"), 15);
        }
        i.URL = FixedText(Text(f[12]), 50);
        i.PANReqAmt = Number(f[13]);
        i.CurrencyCode = FixedText(Text(f[14]), 3);
        i.ExchangeID = FixedText(Text(f[15]), 4);
        i.ExchangeSymbol = FixedText(Text(f[16]), 12);
        i.ExchangeSeries = FixedText(Text(f[17]), 2);
        // These two limits refuse the file when they aren't numbers, where the other amounts go
        // through the lenient Number. Indexes 18 and 19 are fields 19 and 20 of the message, which
        // counts from 1.
        if (!StrictNumber(f[18], i.RetailInvMaxVal) || !StrictNumber(f[19], i.NIInvMinVal)) {
            return Corrupted(file, r,
                             QStringLiteral("has an investment limit (field 19 or 20) "
                                            "that is not a number"));
        }
        i.MaxBids = WholeNumber(f[20]);
        i.AllowRetailCutoff = FixedText(Text(f[21]), 1);
        i.AllowNIcutoff = FixedText(Text(f[22]), 1);
        YesNo(f[23], i.PurFromMargin);
        YesNo(f[24], i.PurFromBankTransfer);
        YesNo(f[25], i.PurFromCashInstrument);
        i.TeskInstrNo = FixedText(Text(f[26]), 9);
        i.TeskNooftimesSubs = FixedText(Text(f[27]), 18);
        i.CutoffTime = FixedText(Text(f[28]), 10);
        YesNo(f[29], i.PromFlag);
        i.PromText = Text(f[30]);
        i.PromLastDate = FixedText(Text(f[31]), 10);
        i.CutoffTime2 = FixedText(Text(f[32]), 10);
        i.AllocationDate = FixedText(Text(f[33]), 10);
        i.ResearchLink = Text(f[34]);
        i.IpoOneLiner = Text(f[35]);
        i.EscrowBankname = FixedText(Text(f[36]), 60);
        i.EscrowBankID = FixedText(Text(f[37]), 30);
        i.EscrowBankAccNo = FixedText(Text(f[38]), 20);
        i.EscrowBranchCode = FixedText(Text(f[39]), 60);
        YesNo(f[40], i.PurchaseEscrowBankTrans);
        i.RegistrarName = FixedText(Text(f[41]), 50);
        i.OnlineBankDetails = Text(f[42]);
        i.StDtCutoffTime = FixedText(Text(f[43]), 10);
        i.RetailDisAvil = FixedText(Text(f[44]), 1);
        i.RetailDisVal = FixedText(Text(f[45]), 18);
        i.RetailPartPayAvil = FixedText(Text(f[46]), 1);
        i.RetailPartPayVal = FixedText(Text(f[47]), 18);
        i.NIDisAvil = FixedText(Text(f[48]), 1);
        i.NIDisVal = FixedText(Text(f[49]), 18);
        i.NIPartPayAvil = FixedText(Text(f[50]), 1);
        i.NIPartPayVal = FixedText(Text(f[51]), 18);
        i.IPO_Ranking = Text(f[52]);
        i.IPO_Catagory_Return = Text(f[53]);
        // Lines of 54 fields are complete without it; the cut-off time then keeps its initial
        // value.
        if (f.size() > 54) {
            i.IPO_CutOffTime = Text(f[54]);
        }
        list->Add(std::move(issue));
    }
    return 0;
}

void ReadFundSchemes(MasterData& m, const MasterFile& file) {
    // Both shared lists are replaced before any scheme is read. If a line then raises an error,
    // the master list holds the schemes before it, the display list is still empty and the
    // exchange list is the earlier one.
    auto master = std::make_shared<CMFCollection>();
    MFMasterList() = master;
    MFDisplayList() = std::make_shared<CMFCollection>();
    // The upper bound just suffices: without a header the last line read, Pieces() - 2, is stored
    // at entry Pieces() - 1.
    vb::Array<QString> exchanges(0, file.Pieces() - 1);
    int32_t running = 1;
    Fields f;
    // The catalogue the log-on writes has no header line: a first line that is a whole record
    // is the first scheme, not a header to skip.
    if (file.Pieces() > 1) {
        // Skipped for a file of one piece: f stays empty, first becomes 1 and the loop doesn't
        // run.
        SplitLine(file.lines.front(), f);
    }
    // A first line of 46 fields or more is read as a scheme; one of 45 is taken as a header.
    const int first = f.size() >= kFundMinFields ? 0 : 1;
    for (int r = first; r <= file.Pieces() - 2; ++r) {
        SplitLine(file.lines[static_cast<size_t>(r)], f);
        // The length is tested in two steps. The exchange must be readable first, because an "RTA"
        // line is skipped whatever its length; the full 46 fields are asked of the other lines.
        if (f.size() <= kFundExchangeField) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        // The line's entry in the exchange array stays empty, and no display index is used up for
        // it.
        if (f[kFundExchangeField] == "RTA") {
            continue;
        }
        if (f.size() < kFundMinFields) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        auto scheme = std::make_shared<CMF>();
        CMF& s = *scheme;
        s.SchemeName = Text(f[0]);
        s.SchemeType = Text(f[1]);
        s.SchemeCategory = Text(f[2]);
        s.SchemePlan = Text(f[3]);
        s.SchemeIncepDate = Text(f[4]);
        s.PelkUniquesymbol = Text(f[5]);
        s.Exchange = Text(f[6]);
        s.EntryLoad = Text(f[7]);
        s.ExitLoad = Text(f[8]);
        s.MinSubscriptionAmount(Number(f[9]));
        s.PANReqAmount(Number(f[10]));
        s.IncrementalAmount = WholeNumber(f[11]);
        s.ProtfolioUrl = Text(f[12]);
        s.AmcName = Text(f[13]);
        s.ReserchURL = Text(f[14]);
        s.PerformanceURL = Text(f[15]);
        s.SubCatogory = Text(f[16]);
        // Accepts "y" as well, while the availability flags below need a capital "Y".
        s.TolmoRecFlag = EqualIgnoringCase(f[17], "Y");
        s.DivReInvest = Text(f[18]);
        // The order must follow the fields from index 19 to 26: IsNFO is f[19], IsRedeemAvailable
        // f[22], IsSWPAvailable f[26].
        bool* const available[] = {&s.IsNFO,
                                   &s.IsPurchaseAvailable,
                                   &s.IsAddPurchaseAvailable,
                                   &s.IsRedeemAvailable,
                                   &s.IsSIPAvailable,
                                   &s.IsSwitchAvailable,
                                   &s.IsSTPAvailable,
                                   &s.IsSWPAvailable};
        for (size_t i = 0; i < std::size(available); ++i) {
            *available[i] = f[19 + i] == "Y";
        }
        s.SIPFreq = Text(f[27]);
        s.SIPDates = Text(f[28]);
        s.SWPFreq = Text(f[29]);
        s.SWPDates = Text(f[30]);
        s.STPFreq = Text(f[31]);
        s.STPDates = Text(f[32]);
        s.SRD_Scheme_CPR_Ranking = Text(f[33]);
        s.SRD_Catagory_Return = Text(f[34]);
        // Set to the same text for each scheme; it doesn't come from the file.
        s.PayoutMechanism = QStringLiteral("C/E");
        s.CutoffTime = Text(f[35]);
        s.NAV = Number(f[36]);
        s.PurchasePrice = Number(f[37]);
        s.RedemtionPrice = Number(f[38]);
        s.NAVDate = Text(f[39]);
        s.m52WeekHigh = Number(f[40]);
        s.m52WeekLow = Number(f[41]);
        s.ChangeinNAV = Number(f[42]);
        s.symbol = Text(f[43]);
        s.series = Text(f[44]);
        s.isinkey = Text(f[45]);
        // Entry 0 stays empty: the lists built from the exchanges start after it.
        exchanges(r + 1 - first) = s.Exchange;
        // Runs 1, 2, 3 over the schemes kept, so skipped lines leave no gap, unlike in the
        // exchange array.
        s.UIIndex = running++;
        master->Add(std::move(scheme));
    }
    // Done after the loop, when the entries of the kept schemes are in; the array still has empty
    // ones at 0 and for skipped lines.
    m.MFExchangeList = mdlGenericCodes::GetUniqueItems(exchanges);
    // Has to follow the loop, so that the master list is complete when the display list is built.
    // The call passes the three filters and no list.
    CMFCollection::GetBinSearchDisplayList(QStringLiteral("All"), QStringLiteral("All"),
                                           QStringLiteral("All"));
}

// --- Sector and custodian files ------------------------------------------------------------

void IndexSectorIds(MasterData& m) {
    // Maps the number at the start of a sector key to its row. Both results are reset first, so an
    // empty table gives an empty map and a first bad row of -1.
    m.SectorRowById.clear();
    m.SectorFirstBadId = -1;
    const SectorListTable& list = m.SectorList;
    // The same range the reader fills: row 0 and the last row belong to the header and the unread
    // last piece.
    for (int r = 1; r <= list.RowCount() - 2; ++r) {
        const std::string_view key = list.View(r, SectorListCol::SectorKey);
        // Rows left empty by lines that went to AddSector are passed over and don't count as bad
        // ids.
        if (key.empty()) {
            continue;
        }
        double id = 0;
        // Takes the text before the first bar: "12|Banks|BNK" gives 12. A key without a bar is
        // tried whole.
        if (!StrictNumber(TrimSpaces(key.substr(0, key.find('|'))), id)) {
            // Just the first bad row is remembered; the rows after it are still indexed.
            if (m.SectorFirstBadId < 0) {
                m.SectorFirstBadId = r;
            }
            continue;
        }
        // With a repeated id the first row stays, since try_emplace leaves an existing entry
        // alone. The key is the number, not the text, so "7" and "7.0" are the same id.
        m.SectorRowById.try_emplace(id, r);
    }
}

// Splits the file over two places by its fourth field: the sector table and, through AddSector,
// the sector records. An invalid line raises an error and keeps what was read before it.
void ReadSectors(MasterData& m, const MasterFile& file) {
    TextBuffer& buffer = *file.buffer;
    const auto in = [&](std::string_view v) { return buffer.RefOf(v); };
    const uint32_t id = m.SectorList.Attach(file.buffer);
    // Replaced before the loop, as AddSector is called from within it.
    Sectors() = std::make_shared<SectorCollection>();
    Fields f;
    std::string key;
    for (int r = 1; r <= file.Pieces() - 2; ++r) {
        SplitLine(file.lines[static_cast<size_t>(r)], f);
        // Must come before the key and the kind are built: the character would otherwise stay on
        // f[2] of a three-field line or on f[3] of a four-field one.
        DropTerminator(f);
        if (f.size() < kSmallFileMinFields) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        key.assign(f[0]).append("|").append(f[1]).append("|").append(f[2]);
        // A missing, blank, "s" or "S" field sends the line to the table; another text sends it to
        // AddSector.
        const QString kind = f.size() >= 4 ? vb::Trim(Text(f[3])).toUpper() : QString();
        if (!kind.isEmpty() && kind != QStringLiteral("S")) {
            clsSectorDetails sector;
            sector.Sector = Text(key);
            sector.SectorDescription = Text(f[1]);
            sector.SectorID = Text(f[0]);
            sector.SectorName = Text(f[2]);
            mdlMainGenericCode::AddSector(sector);
        } else {
            // The row is the line number, so lines that went to AddSector leave empty rows between
            // the filled ones.
            Put<SectorListCol>(m.SectorList.Fill(r, id),
                               {{SectorListCol::SectorName, in(f[2])},
                                {SectorListCol::SectorKey, buffer.Add(key)}});
        }
    }
}

int32_t ReadCustodians(MasterData& m, const MasterFile& file) {
    // Four pieces mean at least two rows. A shorter file is refused before a row is filled, and as
    // ReadByLine has already emptied the table, no earlier custodians remain.
    if (file.Pieces() < kCustodianMinPieces) {
        return Corrupted(file, file.Pieces() - 1,
                         QStringLiteral("ends the file too soon: %1 lines, at least %2 needed")
                             .arg(file.Pieces())
                             .arg(kCustodianMinPieces));
    }
    TextBuffer& buffer = *file.buffer;
    const auto in = [&](std::string_view v) { return buffer.RefOf(v); };
    const uint32_t id = m.CustodianList.Attach(file.buffer);
    Fields f;
    for (int r = 1; r <= file.Pieces() - 2; ++r) {
        SplitLine(file.lines[static_cast<size_t>(r)], f);
        DropTerminator(f);
        // Three fields are required although the first two are stored.
        if (f.size() < kSmallFileMinFields) {
            err::Raise(err::kSubscriptOutOfRange);
        }
        Put<CustodianCol>(m.CustodianList.Fill(r, id), {{CustodianCol::CustodianId, in(f[0])},
                                                        {CustodianCol::CustodianName, in(f[1])}});
    }
    return 0;
}

// Reads a file whose rows sit at their line numbers into the emptied table: the result of
// read, or 0 when the routine fails (reported under label; the rows read before stay).
template <typename Table, typename Read>
int32_t ReadByLine(const QString& label, const QString& path, Table& table, Read read) {
    // Stays 0 when an error is raised, so the result tells a refused file from the rest but not a
    // failed read from a good one.
    int32_t result = 0;
    // Declared outside the Handled call, so the index is rebuilt after the error has been dealt
    // with and covers the rows that stayed.
    ReindexOnExit reindex(table);
    Handled(label, [&] {
        // Read before the table is emptied: if reading the file raises an error, the earlier rows
        // remain.
        const MasterFile file = ReadMasterFile(path);
        table.Clear();
        // One row for each piece, so a line number can serve as a row number without a shift.
        table.Resize(file.Pieces());
        result = read(file);
    });
    return result;
}

}  // namespace

// Gives an empty string when the folder can't be mapped or the join doesn't accept the name, so
// callers can test the result for emptiness.
QString MasterFilePath(const QString& dataFolder, const QString& fileName) {
    const std::filesystem::path folder = platform::MapPath(dataFolder.toStdString());
    if (folder.empty()) {
        return {};
    }
    // The name from the caller is joined as a plain name, and an empty result of that join ends
    // the search here.
    const std::filesystem::path file = platform::JoinPlainName(folder, fileName.toStdString());
    if (file.empty()) {
        return {};
    }
    // The name resolves without regard to case, as the folder did: the log-on writes the fund
    // catalogue as "KvoMFSCRIPFILES.dat" and the start-up asks for "KvoMFScripFiles.dat".
    return QString::fromStdString(platform::MapPath(file.string()).string());
}

// The kinds build on each other and are meant to come as "EQ", "FO", "FC": equity starts the
// unique ids, F&O appends to them and starts the contracts, currency appends to the contracts.
// Another kind fills nothing and returns 0, though the tables are still resized.
int32_t ScripFilesRead(const QString& path, const QString& kind) {
    int32_t result = 0;
    MasterData& m = Master();
    ReindexOnExit reindex(m.NseEquityMaster, m.BseEquityMaster, m.RixVeyEquityMaster, m.DerivMaster,
                          m.OptionMaster, m.UniqueIdMaster);
    Handled(QStringLiteral("ScripFilesRead()"), [&] {
        // Comes before the clearing, so a file that can't be read leaves the tables and the line
        // total as they were.
        const MasterFile file = ReadMasterFile(path);
        // Each read empties what it fills, from where it starts filling.
        if (kind == u"EQ") {
            m.NseEquityMaster.Clear();
            m.BseEquityMaster.Clear();
            m.RixVeyEquityMaster.Clear();
            m.UniqueIdMaster.Clear();
        } else if (kind == u"FO") {
            m.DerivMaster.Clear();
            m.OptionMaster.Clear();
            // Empties from the first row after the equity ids and keeps those; a Clear here would
            // lose them.
            m.UniqueIdMaster.EmptyFrom(m.UniqueNextRow);
        } else if (kind == u"FC") {
            // Keeps the F&O contracts, which lie below DerivNextRow.
            m.DerivMaster.EmptyFrom(m.DerivNextRow);
        }
        // The total runs over the files read since the last reset, since their rows share tables.
        // An equity file of 100 pieces gives 99 and so 100 rows; an F&O file of 50 pieces then
        // gives 148 and 149 rows, room for unique ids that start at row 99.
        m.MasterLineTotal += file.Pieces() - 1;
        const int rows = RowsFor(m.MasterLineTotal);
        // The tables get the same size whichever kind is read, and get it before the read, which
        // fills rows by number and doesn't grow the tables itself.
        for (auto* table : {&m.NseEquityMaster, &m.BseEquityMaster, &m.RixVeyEquityMaster}) {
            table->Resize(rows);
        }
        m.DerivMaster.Resize(rows);
        m.OptionMaster.Resize(rows);
        m.UniqueIdMaster.Resize(rows);
        if (kind == u"EQ") {
            result = ReadEquity(m, file);
        } else if (kind == u"FO") {
            result = ReadFo(m, file);
        } else if (kind == u"FC") {
            result = ReadCurrency(m, file);
        }
    });
    return result;
}

// Has its own line total, so commodity lines don't enlarge the equity and contract tables. The
// rows start again at 0 with each file.
int32_t ScripFilesRead_Commodity(const QString& path, const QString& /*kind*/) {
    int32_t result = 0;
    MasterData& m = Master();
    ReindexOnExit reindex(m.CommodityMaster);
    Handled(QStringLiteral("ScripFilesRead_Commodity()"), [&] {
        const MasterFile file = ReadMasterFile(path);
        m.CommodityMaster.Clear();
        m.CommodityLineTotal += file.Pieces() - 1;
        m.CommodityMaster.Resize(RowsFor(m.CommodityLineTotal));
        result = ReadCommodity(m, file);
    });
    return result;
}

// Returns kFileCorrupted for a refused row. A bad header raises an error instead and ends as 0.
int32_t MasterInvestorFileRead(const QString& path) {
    MasterData& m = Master();
    return ReadByLine(QStringLiteral("MasterInvestorFileRead()"), path, m.InvestorMaster,
                      [&](const MasterFile& file) { return ReadInvestors(m, file); });
}

// ReadSettlors reports a bad line by raising an error, so there is no result to pass on and 0 is
// returned in each case.
int32_t MasterInvSettlerFileRead(const QString& path) {
    MasterData& m = Master();
    ReadByLine(QStringLiteral("MasterInvSettlerFileRead()"), path, m.SettlorMaster,
               [&](const MasterFile& file) {
                   ReadSettlors(m, file);
                   return 0;
               });
    return 0;
}

int32_t IPOFileRead(const QString& path) {
    int32_t result = 0;
    // The file is read before ReadIpoIssues starts, so a failure in reading it leaves the earlier
    // issue list in place.
    Handled(QStringLiteral("IPOFileRead()"), [&] { result = ReadIpoIssues(ReadMasterFile(path)); });
    return result;
}

int32_t FileRead(const QString& path) {
    // As with the IPO file, the fund lists are replaced after the file has been read. The outcome
    // isn't returned: a failed read gives 0 too.
    Handled(QStringLiteral("FileRead()"), [&] { ReadFundSchemes(Master(), ReadMasterFile(path)); });
    return 0;
}

int32_t SectorFileRead(const QString& path) {
    MasterData& m = Master();
    ReadByLine(QStringLiteral("SectorFileRead()"), path, m.SectorList, [&](const MasterFile& file) {
        ReadSectors(m, file);
        return 0;
    });
    // Runs after a failed read as well, so the id map matches whatever rows the table now holds.
    IndexSectorIds(m);
    return 0;
}

int32_t CustodianFileRead(const QString& path) {
    MasterData& m = Master();
    return ReadByLine(QStringLiteral("CustodianFileRead()"), path, m.CustodianList,
                      [&](const MasterFile& file) { return ReadCustodians(m, file); });
}

// Starts a session afresh: the line totals and next-row counters go back to 0 together with the
// tables they describe. Totals left standing would add the old files' lines to the size of the new
// tables.
void ResetMasterCounters() {
    MasterData& m = Master();
    m.MasterLineTotal = 0;
    m.CommodityLineTotal = 0;
    m.DerivNextRow = 0;
    m.UniqueNextRow = 0;
    // Nothing of the previous session stays findable.
    m.NseEquityMaster.Clear();
    m.BseEquityMaster.Clear();
    m.RixVeyEquityMaster.Clear();
    m.DerivMaster.Clear();
    m.OptionMaster.Clear();
    m.UniqueIdMaster.Clear();
    m.CommodityMaster.Clear();
    m.InvestorMaster.Clear();
    m.SettlorMaster.Clear();
    m.SectorList.Clear();
    m.CustodianList.Clear();
    // Must follow the clearing of SectorList: it rebuilds the id map from the empty table, which
    // drops the old row numbers.
    IndexSectorIds(m);
    // The investor file's header: a next user whose own file fails to come gets no office
    // or segment user id of this one's.
    for (QString* value :
         {&m.OfficeId, &m.OfficeIdCopy, &m.HeaderUserId5, &m.HeaderUserId6, &m.HeaderUserId7,
          &m.HeaderUserId8, &m.HeaderUserId9, &m.HeaderUserId10, &m.HeaderUserId11}) {
        value->clear();
    }
}

// Adds one investor behind the rows of the file and returns its row number. After a file of 5
// pieces the table has rows 0 to 4, so the new one is row 5.
int AppendInvestorRow(const QString& investorId, const QString& investorName,
                      const QString& investorFlag, const QString& rowSource,
                      refdata::InvestorCol uccColumn, const QString& uccCode) {
    MasterData& m = Master();
    InvestorTable& table = m.InvestorMaster;
    // The row's texts aren't in the file's buffer, so each call attaches a buffer of its own for
    // them.
    auto buffer = std::make_shared<TextBuffer>();
    const int row = table.RowCount();
    // The resize comes before Fill, and nothing resizes the table afterwards, so the reference r
    // stays usable for both Puts.
    table.Resize(row + 1);
    auto& r = table.Fill(row, table.Attach(buffer));
    const auto add = [&](const QString& text) {
        // The texts are stored as Latin-1; characters outside it don't survive the conversion.
        return buffer->Add(text.toLatin1().toStdString());
    };
    Put<InvestorCol>(r, {{InvestorCol::InvestorId, add(investorId)},
                         {InvestorCol::InvestorName, add(investorName)},
                         {InvestorCol::InvestorFlag, add(investorFlag)},
                         {InvestorCol::RowSource, add(rowSource)}});
    // Count stands for "no UCC code": it is no real column, and using it as an index would go past
    // the last one.
    if (uccColumn != InvestorCol::Count) {
        Put<InvestorCol>(r, {{uccColumn, add(uccCode)}});
    }
    // Rebuilt after the last column is set, so the new row can be found as soon as the call
    // returns.
    table.Reindex();
    return row;
}

// Here and in the getters below the value is the one from the last investor header read;
// ResetMasterCounters empties it.
QString GetOfficeId() {
    return Master().OfficeId;
}
QString GetHeaderUserId5() {
    return Master().HeaderUserId5;
}
QString GetHeaderUserId6() {
    return Master().HeaderUserId6;
}
QString GetHeaderUserId7() {
    return Master().HeaderUserId7;
}

}  // namespace mdlLineReader
