// The master-file readers: the splitting rules, the tables they fill, their counters, their
// error results on corrupt files, and the log-off reset.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Fixtures.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MasterFile.h"
#include "core/refdata/Report.h"
#include "core/refdata/clsSectorDetails.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/vb/VbError.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using namespace refdatatest;
using namespace mdlLineReader;
using refdata::EquityCol;
using refdata::InvestorCol;

// Empty fields keep their place, because the bar is written before a field and not after it:
// Join({"a", "", "b"}) gives "a||b".
std::string Join(std::initializer_list<std::string> fields) {
    std::string line;
    for (const std::string& f : fields) {
        // The address test covers a line that starts with an empty field. For {"", "a"} the text
        // is still empty at the second field, yet a bar is due, so the result is "|a" and not "a".
        if (!line.empty() || &f != fields.begin()) {
            line += '|';
        }
        line += f;
    }
    return line;
}

// A file of a header and the lines, each ending in a line feed.
std::string File(std::initializer_list<std::string> lines) {
    std::string text = "HEADER|20240115|0\n";
    for (const std::string& l : lines) {
        text += l + "\n";
    }
    return text;
}

// An equity line of 19 fields.
std::string Equity(const std::string& exchange, const std::string& token, const std::string& symbol,
                   const std::string& status = "A", const std::string& board = "N") {
    // Counting from 0, the tests rely on these places: sector 6, status 9, rating 11, lot size 13,
    // tick 14, board 15 and market PE 16. Moving a field here changes what several tests check.
    return Join({exchange, symbol + " LTD", token, symbol, "CODE" + token, "EQ", "7", "1", "0",
                 status, "N", "3", "N", "25", "0.05", board, "18.5", "10", "1"});
}

// An F&O or currency line of 21 fields.
std::string Derivative(const std::string& exchange, const std::string& token,
                       const std::string& contract, const std::string& cls,
                       const std::string& kind = "STF", const std::string& status = "A") {
    // From 0, the status is field 13 and the class field 8, with the kind right after it. Fields
    // 16 and 17 feed ValueNum2 and ValueDen2, and the last one, "12", is the second spread leg.
    // The instrument is cut from the contract, so "FUTIDX PLK 25JAN2024" gives "FUTIDX".
    return Join({exchange, "NAME",       token,  contract, contract.substr(0, 6),
                 "UNDER",  "50",         "0.05", cls,      kind,
                 "0",      "2024-01-25", "0",    status,   "1",
                 "1",      "1",          "1",    "R",      "11",
                 "12"});
}

// The readers fill tables shared by the whole process, which the tests reach through free
// functions. Rows, counters and office ids would therefore carry over from one test to the next
// without the reset in SetUp.
class RefDataReaders : public ::testing::Test {
protected:
    // This runs before each test body. A test that needs a market switched off or another session
    // date changes settings afterwards, as the investor and display list tests do.
    void SetUp() override {
        settings.EnableAll();
        SetDisplayNames();
        ResetMasterCounters();
    }
    // Writing the same name again replaces the text a case has used before, so the corrupt-file
    // loop can use "bad.dat" throughout. The returned path is what the readers take.
    QString Write(const std::string& name, const std::string& text) {
        return WriteFile(root.path() / "data", name, text);
    }

    pelk::testing::TempRoot root;
    FakeSettings settings;
};

// The last field keeps the end-of-text character, which the readers must drop themselves. Blanks
// around a field are trimmed, but in " a | b " the last one stays, because the end-of-text
// character follows it and it is no longer at the end.
TEST(RefDataSplit, FieldsFollowTheFieldSplitterRules) {
    const std::string text = "a|b|c\na|b|\na||\n|a\n a | b \na||b\n\nx|y\r\n";
    // Split through a real file, so that each line's end-of-text character is in the buffer.
    pelk::testing::TempRoot root;
    const refdata::MasterFile file = refdata::ReadMasterFile(WriteFile(root.path(), "s.dat", text));
    // Eight line feeds make nine pieces. Only the first eight have an entry in the expected table,
    // and the loop below runs over that table.
    ASSERT_EQ(file.Pieces(), 9);  // the piece after the last line feed is empty
    // The count is needed: a plain "\0" literal converted to a string would stop at its first
    // character and come out empty.
    const std::string t(1, '\0');
    // Note the second and third lines. A single trailing bar, as in "a|b|", gives an empty last
    // field without the end-of-text character, while "a||" gives a last field that consists of it.
    // Readers that strip one character from the last field meet both forms.
    std::vector<std::vector<std::string>> expected = {
        {"a", "b", "c" + t}, {"a", "b", ""},     {"a", "", t}, {"", "a" + t},
        {"a", "b " + t},     {"a", "", "b" + t}, {""},         {"x", "y\r" + t}};
    std::vector<std::string_view> fields;
    for (size_t i = 0; i < expected.size(); ++i) {
        refdata::SplitLine(file.lines[i], fields);
        // The views own no text, so they are copied to strings for the comparison while the file's
        // buffer is still alive. The fields vector is used again for each line.
        std::vector<std::string> got(fields.begin(), fields.end());
        EXPECT_EQ(got, expected[i]) << "line " << i;
    }
}

// Two ways of numbering rows are checked side by side. The market tables are packed, so a skipped
// line leaves no gap, while the unique-id table uses the line number as its row and shows gaps.
TEST_F(RefDataReaders, EquityLinesFillTheirMarketsTablesAndTheUniqueIdRows) {
    // Here the status is also the last field, so it reaches the reader with the end-of-text
    // character behind it and must still count as active.
    const std::string ten = "NSE|TEN LTD|5|TEN|CODE5|EQ|1|1|0|A";  // ten fields, status last
    // The last line is added outside File so that it has no line feed. It still counts as a piece,
    // which the totals at the end of the test show.
    const QString path = Write("eq.dat", File({
                                             Equity("NSE", "22", "ALPHA"),       // line 1
                                             Equity("BSE", "500", "ALPHA"),      // 2
                                             Equity("NSE", "23", "LOWER", "a"),  // 3: inactive
                                             ten,                                // 4
                                             Equity("NSE", "24", "AX", "AX"),    // 5: active
                                             Equity("Rix", "700", "SPOT", "A", "SP1"),  // 6
                                             Equity("Rix", "701", "NORM", "A", "NR7"),  // 7
                                             Equity("Vey", "800", "VEY"),               // 8
                                             Equity("XYZ", "900", "OTHER"),             // 9
                                         }) + Equity("NSE", "99", "NOLF"));
    EXPECT_EQ(ScripFilesRead(path, "EQ"), 0);
    const auto& nse = NseEquityMaster();
    // The id is a prefix, a dash and the token. The prefix depends on the file as well as the
    // exchange: NSE gives 2 here, 5 in the F&O test and 1 for currency, and an exchange the reader
    // does not know gives 0.
    EXPECT_EQ(nse.Text(0, EquityCol::UniqueId), "2-22");
    // The line itself carries "EQ" in its instrument field, so this code is not a plain copy of
    // it.
    EXPECT_EQ(nse.Text(0, EquityCol::InstrumentCode), "ES");
    // The line's lot size is 25, but the NSE row holds 1. The Rix row further down does take the
    // 25 from its line.
    EXPECT_EQ(nse.Text(0, EquityCol::LotSize), "1");
    EXPECT_EQ(nse.Text(1, EquityCol::Symbol), "TEN");
    // The tick from the line's tick field; a line that ends before it keeps the placeholder.
    EXPECT_EQ(nse.Text(0, EquityCol::TickSize), "0.05");
    EXPECT_EQ(nse.Text(1, EquityCol::TickSize), "1");
    EXPECT_EQ(BseEquityMaster().Text(0, EquityCol::TickSize), "0.05");
    // Row 2 and not row 3, because the inactive LOWER line took no row. The status "AX" passes
    // while "a" does not: the capital letter counts and text after it is ignored.
    EXPECT_EQ(nse.Text(2, EquityCol::Symbol), "AX");
    EXPECT_FALSE(nse.Filled(3));  // the line without a line feed is not read
    EXPECT_EQ(BseEquityMaster().Text(0, EquityCol::UniqueId), "2-500");
    const auto& rix = RixVeyEquityMaster();
    // The SPOT line came first in the file, but its board "SP1" keeps it out of this table, so
    // NORM gets row 0.
    EXPECT_EQ(rix.Text(0, EquityCol::Symbol), "NORM");
    // The board is cut to two characters: "NR7" is stored as "NR".
    EXPECT_EQ(rix.Text(0, EquityCol::BoardCode), "NR");
    EXPECT_EQ(rix.Text(0, EquityCol::LotSize), "25");
    EXPECT_EQ(rix.Text(0, EquityCol::SectorCode), "7");
    // Both lines carry 18.5 in the same field. The Rix row leaves it out and the Vey row just
    // below it keeps it.
    EXPECT_EQ(rix.Text(0, EquityCol::MarketPE), "");
    EXPECT_EQ(rix.Text(1, EquityCol::Symbol), "VEY");
    EXPECT_EQ(rix.Text(1, EquityCol::MarketPE), "18.5");
    EXPECT_FALSE(rix.Filled(2));
    // Unique-id rows sit at their line numbers; inactive lines leave theirs empty.
    const auto& uid = UniqueIdMaster();
    EXPECT_EQ(uid.Text(1, refdata::UniqueIdCol::UniqueId), "2-22");
    EXPECT_EQ(uid.Text(1, refdata::UniqueIdCol::Rating), "3");
    EXPECT_FALSE(uid.Filled(3));
    EXPECT_EQ(uid.Text(4, refdata::UniqueIdCol::Rating), "");
    EXPECT_EQ(uid.Text(6, refdata::UniqueIdCol::UniqueId), "2-700");  // the SP line too
    EXPECT_EQ(uid.Text(9, refdata::UniqueIdCol::UniqueId), "0-900");
    // 11 pieces: the header, nine lines, and the one without a line feed.
    EXPECT_EQ(refdata::Master().UniqueNextRow, 10);
    // Eleven pieces less one: the unfinished line is counted here even though no table holds it.
    EXPECT_EQ(refdata::Master().MasterLineTotal, 10);
    EXPECT_EQ(nse.RowCount(), 11);
    // Reading the equity file also sizes the derivative table, although no derivative line has
    // been read yet.
    EXPECT_EQ(refdata::Master().DerivMaster.RowCount(), 11);
    EXPECT_EQ(nse.Get(10, EquityCol::Symbol), "");
    // Row 10 exists and is empty, so reading it gives an empty text. Row 11 lies past the eleven
    // rows and raises the error instead.
    EXPECT_THROW(nse.Get(11, EquityCol::Symbol), err::VbError);
}

// The three files are read in the order equity, F&O, currency, since each read goes on from the
// row counters the one before it left. Another order would change the row numbers checked below.
TEST_F(RefDataReaders, FoAndCurrencyLinesFillDerivativesOptionsAndUniqueIds) {
    const QString eq =
        Write("eq.dat", File({Equity("NSE", "22", "ALPHA"), Equity("NSE", "23", "BETA")}));
    ASSERT_EQ(ScripFilesRead(eq, "EQ"), 0);  // 4 pieces: unique-id rows of F&O start at 3
    // The shorter accepted form stops after ValueDen2 and has no spread legs. Its status is a
    // small "a", which this reader takes as active although the equity reader does not.
    std::string eighteen =
        Join({"NSE", "N", "1003", "FUTSTK BETA 25JAN2024", "FUTSTK", "BETA", "75", "0.05", "FX",
              "STF", "0", "2024-01-25", "0", "a", "1", "1", "1", "100"});
    const QString fo = Write(
        "fo.dat", File({Derivative("NSE", "1001", "FUTIDX PLK 25JAN2024", "FX", "IDF"),  // both
                        Derivative("NSE", "X1", "FUTSTK BAD 25JAN2024", "FX"),           // neither
                        eighteen,  // 18 fields
                        Derivative("NSE", "1004", "OPTSTK ALPHA 25JAN2024 CE 10", "OC", "STO"),
                        Derivative("MCX", "1005", "OPTSTK M 25JAN2024 CE 10", "OC", "STO"),
                        Derivative("NSE", "1006", "FUTSTK OFF 25JAN2024", "FX", "STF", "I")}));
    ASSERT_EQ(ScripFilesRead(fo, "FO"), 0);
    const auto& deriv = DerivMaster();
    using refdata::DerivCol;
    EXPECT_EQ(deriv.Text(0, DerivCol::UniqueId), "5-1001");
    // This is field 20, the last of the line, so the end-of-text character has been dropped here
    // as well.
    EXPECT_EQ(deriv.Text(0, DerivCol::SpreadLeg2), "12");
    // The line with token X1 stands between the two futures in the file but takes no row here, so
    // BETA follows directly at row 1.
    EXPECT_EQ(deriv.Text(1, DerivCol::Symbol), "FUTSTK BETA 25JAN2024");
    EXPECT_EQ(deriv.Text(1, DerivCol::ValueDen2), "100");  // its end-of-text character dropped
    EXPECT_EQ(deriv.Text(1, DerivCol::SpreadLeg1), "0");
    EXPECT_EQ(deriv.Text(1, DerivCol::SpreadLeg2), "0");
    // The remaining lines stay out of this table: the OC line on NSE goes to the options, the one
    // on MCX to neither table, and the last is inactive.
    EXPECT_FALSE(deriv.Filled(2));
    EXPECT_EQ(deriv.Text(0, DerivCol::TickSize), "0.05");
    EXPECT_EQ(refdata::Master().DerivNextRow, 2);
    const auto& opt = OptionMaster();
    using refdata::OptionCol;
    EXPECT_EQ(opt.Text(0, OptionCol::UniqueId), "5-1001");  // an index future is listed too
    EXPECT_EQ(opt.Text(1, OptionCol::Symbol), "OPTSTK ALPHA 25JAN2024 CE 10");
    EXPECT_FALSE(opt.Filled(2));  // OC on MCX is not
    const auto& uid = UniqueIdMaster();
    using refdata::UniqueIdCol;
    EXPECT_EQ(uid.Text(3, UniqueIdCol::UniqueId), "5-1001");
    EXPECT_EQ(uid.Text(3, UniqueIdCol::SymbolCode), "UNDER");
    EXPECT_EQ(uid.Text(4, UniqueIdCol::UniqueId), "5-X1");  // non-numeric token, still here
    // MCX in an F&O file gets the prefix 0, while the same exchange in the currency file below
    // gets 8. The line still has its unique-id row although no other table took it.
    EXPECT_EQ(uid.Text(7, UniqueIdCol::UniqueId), "0-1005");
    EXPECT_FALSE(uid.Filled(8));  // the inactive line

    // Fields 16 and 17 hold 1000 and 1, two different values, so that a mix-up of ValueNum2 and
    // ValueDen2 would show.
    std::string cur18 =
        Join({"NSE", "N", "3002", "FUTCUR EURINR 31JAN2024", "FUTCUR", "EURINR", "1", "0.0025",
              "FX", "CUF", "0", "2024-01-31", "0", "A", "1", "1", "1000", "1"});
    const QString fc = Write(
        "fc.dat", File({Derivative("NSE", "3001", "FUTCUR USDINR 31JAN2024", "FX", "CUF"), cur18,
                        Derivative("MCX", "4001", "OPTCUR USDINR 31JAN2024 CE 83", "OCE", "CUO"),
                        Derivative("NSE", "3003", "FUTCUR JPYINR 31JAN2024", "OP", "CUO")}));
    ASSERT_EQ(ScripFilesRead(fc, "FC"), 0);
    // The F&O read left the next row at 2, so the currency rows follow the two futures and do not
    // overwrite them.
    EXPECT_EQ(deriv.Text(2, DerivCol::UniqueId), "1-3001");
    EXPECT_EQ(deriv.Text(3, DerivCol::ValueNum2), "1000");
    EXPECT_EQ(deriv.Text(3, DerivCol::ValueDen2), "1");
    EXPECT_EQ(deriv.Text(3, DerivCol::TickSize), "0.0025");
    // An option of class OCE is stored in this table too, whereas the NSE line of class OP is left
    // out, as the unfilled row 5 shows.
    EXPECT_EQ(deriv.Text(4, DerivCol::UniqueId), "8-4001");
    EXPECT_FALSE(deriv.Filled(5));
    EXPECT_TRUE(opt.Filled(1));  // the currency read keeps the options
}

// With no F&O read before it, the start row comes from the counters that SetUp has reset.
TEST_F(RefDataReaders, CurrencyWithoutAnFoReadStartsAtRowZero) {
    const QString fc =
        Write("fc.dat", File({Derivative("NSE", "3001", "FUTCUR USDINR 31JAN2024", "FX", "CUF")}));
    ASSERT_EQ(ScripFilesRead(fc, "FC"), 0);
    EXPECT_EQ(DerivMaster().Text(0, refdata::DerivCol::UniqueId), "1-3001");
}

// A line with too few fields makes a reader return 11 and write a journal line, without reporting
// a run-time error. Most cases are one field short of a form that is accepted; for F&O and
// currency, lines of 18 or 21 fields are read, but 19 or 20 are refused.
TEST_F(RefDataReaders, ACorruptFilePerReaderGivesItsResult) {
    ReportedErrors reported;
    struct Case {
        const char* what;
        std::function<int32_t(const QString&)> read;
        std::string text;
        int32_t result;
    };
    const std::string nine = "NSE|N|1|S|C|EQ|1|1|0";
    // This line ends with the tick and lacks the board in field 15, which a Rix line needs. The
    // ten-field NSE line in the earlier test is accepted, so the least number of fields depends on
    // the exchange.
    const std::string rix15 =
        Join({"Rix", "N", "1", "S", "C", "EQ", "1", "1", "0", "A", "N", "3", "N", "1", "0.05"});
    const std::string vey18 = Join({"Vey", "N", "1", "S", "C", "EQ", "1", "1", "0", "A", "N", "3",
                                    "N", "1", "0.05", "NR", "18", "10"});
    const std::string fo19 = Join({"NSE", "N", "1", "FUTIDX X", "FUTIDX", "X", "50", "0", "FX",
                                   "IDF", "0", "2024-01-25", "0", "A", "1", "1", "1", "1", "R"});
    // The accepted commodity lines in a later test have 26 fields. The one missing here is the
    // last, which gives the value multiplier.
    const std::string commodity25 =
        Join({"NCD", "G",  "1",          "FUTCOM G", "FUTCOM", "G", "5", "0", "FX",
              "CFT", "0",  "2024-01-19", "0",        "A",      "1", "1", "1", "1",
              "KG",  "KG", "0",          "0",        "0",      "0", "1"});
    std::string ipo53;
    for (int i = 0; i < 53; ++i) {
        ipo53 += (i ? "|" : "") + std::string("1");
    }
    std::string ipoEmpty18;
    // There are enough fields this time, so the refusal comes from the content. The index counts
    // from 0, which makes field 18 here the "field 19" of the journal text.
    for (int i = 0; i < 55; ++i) {
        ipoEmpty18 += (i ? "|" : "") + std::string(i == 18 ? "" : "1");
    }
    // The F in field 4 announces full investor rows, which need 13 fields. With N there, as in the
    // case of the two-field line, short rows are read.
    const std::string investorHeader = "H|H|H|OFF|F|U5|U6|U7|U8|U9|U10|U11";
    // These wrappers fix the segment, so that each reader fits the one-argument function type in
    // Case.
    const auto eq = [](const QString& p) { return ScripFilesRead(p, "EQ"); };
    const auto fo = [](const QString& p) { return ScripFilesRead(p, "FO"); };
    const auto fc = [](const QString& p) { return ScripFilesRead(p, "FC"); };
    // The first entry names its type so that the compiler can deduce the element type of the list;
    // the others can then be plain braces.
    for (const Case& c : {
             Case{"equity line of 9 fields", eq, File({Equity("NSE", "1", "A"), nine}), 11},
             {"active Rix line of 15 fields", eq, File({rix15}), 11},
             {"active Vey line of 18 fields", eq, File({vey18}), 11},
             {"F&O line of 17 fields", fo, File({"NSE|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16"}),
              11},
             {"F&O line of 19 fields", fo, File({fo19}), 11},
             {"currency line of 20 fields", fc, File({fo19 + "|0"}), 11},
             {"commodity line of 25 fields",
              [](const QString& p) { return ScripFilesRead_Commodity(p, "NC"); },
              File({commodity25}), 11},
             {"investor line of 12 fields", MasterInvestorFileRead,
              investorHeader + "\n" + "I1|NAME|X|Y|1|2|3|4|5|6|7|8\n", 11},
             {"short investor line of 2 fields", MasterInvestorFileRead,
              "H|H|H|OFF|N|U5|U6|U7|U8|U9|U10|U11\nI1|NAME\n", 11},
             {"IPO line of 53 fields", IPOFileRead, File({ipo53}), 11},
             {"IPO line with an empty field 18", IPOFileRead, File({ipoEmpty18}), 11},
             {"custodian file of three pieces", CustodianFileRead, "H|H|H\nC1|NAME|X\n", 11},
         }) {
        // Without this, a case that logged nothing would pass on the journal line of the case
        // before it.
        settings.log.clear();
        EXPECT_EQ(c.read(Write("bad.dat", c.text)), c.result) << c.what;
        // The journal names the file, the line and the reason.
        ASSERT_FALSE(settings.log.empty()) << c.what;
        EXPECT_TRUE(settings.log.back().contains("bad.dat refused as corrupted: line "))
            << c.what << ": " << settings.log.back().toStdString();
    }
    // The message after << is evaluated only when the check fails, that is when the list has an
    // entry, so front() is not called on an empty list.
    EXPECT_TRUE(reported.labels.empty()) << reported.labels.front().toStdString();
    settings.log.clear();
    ScripFilesRead(Write("bad.dat", File({Equity("NSE", "1", "A"), nine})), "EQ");
    ASSERT_EQ(settings.log.size(), 1u);
    EXPECT_TRUE(settings.log[0].endsWith("line 3 has 9 fields, at least 10 needed"))
        << settings.log[0].toStdString();
    settings.log.clear();
    IPOFileRead(Write("bad.dat", File({ipoEmpty18})));
    ASSERT_EQ(settings.log.size(), 1u);
    EXPECT_TRUE(
        settings.log[0].endsWith("line 2 has an investment limit (field 19 or 20) that is "
                                 "not a number"))
        << settings.log[0].toStdString();
    // Rows read before the short line stay.
    EXPECT_EQ(ScripFilesRead(Write("bad.dat", File({Equity("NSE", "1", "A"), nine})), "EQ"), 11);
    EXPECT_EQ(NseEquityMaster().Text(0, EquityCol::Symbol), "A");
    // The short line is also the first one here, so nothing may be stored, not even the fields it
    // does have.
    EXPECT_EQ(ScripFilesRead_Commodity(Write("bad.dat", File({commodity25})), "NC"), 11);
    EXPECT_FALSE(CommodityMaster().Filled(0));
}

// These failures return 0, the same value as a successful read. A caller cannot tell them apart by
// the result; the report under the reader's label is the only sign checked here. Contrast the
// corrupt lines above, which return 11 and report nothing.
TEST_F(RefDataReaders, RunTimeFailuresAreReportedUnderTheReadersLabels) {
    ReportedErrors reported;
    struct Case {
        std::function<int32_t(const QString&)> read;
        std::string text;
        const char* label;
    };
    // The cases fail in different ways: a missing file, an investor header of 11 fields where 12
    // are read, lines that end too early, and two lines with one trailing bar, whose last field is
    // empty and lacks the end-of-text character.
    for (const Case& c : {
             Case{[](const QString& p) { return ScripFilesRead(p, "EQ"); }, "", "ScripFilesRead()"},
             {MasterInvestorFileRead, "H|H|H|OFF|F|U5|U6|U7|U8|U9|U10\n",
              "MasterInvestorFileRead()"},
             {MasterInvSettlerFileRead, File({"I1|NSE"}), "MasterInvSettlerFileRead()"},
             {MasterInvSettlerFileRead, File({"I1|NSE|EQUITY|x|"}), "MasterInvSettlerFileRead()"},
             {FileRead, File({"A|B|C|D|E|F"}), "FileRead()"},
             {SectorFileRead, File({"1|DESC"}), "SectorFileRead()"},
             {CustodianFileRead, File({"C1|NAME|X", "C2|NAME|"}), "CustodianFileRead()"},
         }) {
        // Only the labels are cleared. The error numbers pile up over the cases, so numbers[0]
        // after the loop still belongs to the missing file.
        reported.labels.clear();
        // A missing file for the first case, the text otherwise.
        const QString path =
            c.text.empty() ? QStringLiteral("/nonexistent/eq.dat") : Write("f.dat", c.text);
        EXPECT_EQ(c.read(path), 0) << c.label;
        ASSERT_EQ(reported.labels.size(), 1u) << c.label;
        EXPECT_EQ(reported.labels[0], QString::fromLatin1(c.label));
    }
    EXPECT_EQ(reported.numbers[0], err::kFileNotFound);
    // The custodian row before the failing line stays; the investor header failure reads no row.
    EXPECT_EQ(CustodianList().Text(1, refdata::CustodianCol::CustodianName), "NAME");
    // The eleven-field header was refused before any investor line was read.
    EXPECT_FALSE(InvestorMaster().Filled(1));
}

// This reader is stricter than the F&O one, which takes a small "a" as active. Of the four lines,
// the first fails on its status, the second on its class and the fourth on its token, so the third
// gets row 0.
TEST_F(RefDataReaders, CommodityLinesNeedExactStatusAndFutures) {
    const auto line = [](const std::string& token, const std::string& status,
                         const std::string& cls) {
        return Join({"MCD",    "GOLD", token,  "FUTCOM GOLD 20FEB2024",
                     "FUTCOM", "GOLD", "100",  "0",
                     cls,      "CFT",  "0",    "2024-02-20",
                     "0",      status, "1",    "1",
                     "1",      "1",    "10GM", "1KG",
                     "0",      "0",    "0",    "0",
                     "1",      "10"});
    };
    const QString path = Write("co.dat", File({line("6001", "a", "FX"), line("6002", "A", "fx"),
                                               line("6003", "A", "FX"), line("X", "A", "FX")}));
    ASSERT_EQ(ScripFilesRead_Commodity(path, "NC"), 0);
    const auto& c = CommodityMaster();
    using refdata::CommodityCol;
    EXPECT_EQ(c.Text(0, CommodityCol::UniqueId), "9-6003");
    EXPECT_EQ(c.Text(0, CommodityCol::ValueMultiplier), "10");
    EXPECT_EQ(c.Text(0, CommodityCol::PriceUnit), "10GM");
    EXPECT_FALSE(c.Filled(1));
    // The header, four lines and the empty piece after the last line feed make six. The table is
    // sized by the pieces in the file, not by the rows it keeps.
    EXPECT_EQ(c.RowCount(), 6);
}

// The header is data for this reader, so the test writes its own instead of using File. Field 3 is
// the office id, field 4 the row form, and fields 5 to 11 are the user ids.
TEST_F(RefDataReaders, InvestorFileHeaderRowsAndOfficeId) {
    const std::string file =
        "H|H|H|OFF1|F|U5|U6|U7|U8|U9|U10|U11\n"
        "I1|ONE|X|Yes|B4|N5|F6|C7|M8|x|x|D11|M12\n"
        "I2|TWO|X|N|B4|N5|F6|C7|M8|x|x|D11|\n";
    const QString path = Write("inv.dat", file);
    // With this market off, the office id comes from the file. The reads further down switch it on
    // and let the application's stored id take part.
    settings.enabled.erase(Market::RixSecond);
    ASSERT_EQ(MasterInvestorFileRead(path), 0);
    EXPECT_EQ(GetOfficeId(), "OFF1");
    EXPECT_EQ(refdata::Master().HeaderUserId11, "U11");
    EXPECT_EQ(GetHeaderUserId5(), "U5");
    EXPECT_EQ(GetHeaderUserId7(), "U7");
    ASSERT_FALSE(settings.log.empty());
    EXPECT_EQ(settings.log.back(),
              "2,1:Office Retained from Master File [GetRixDAKAEnabled]: OFF1");
    const auto& t = InvestorMaster();
    // Investor rows sit at their line numbers, so row 0 stays empty for the header.
    EXPECT_FALSE(t.Filled(0));
    // Only the first character of the field is kept: "Yes" becomes "Y".
    EXPECT_EQ(t.Text(1, InvestorCol::InvestorFlag), "Y");
    EXPECT_EQ(t.Text(1, InvestorCol::UccCode12), "M12");
    EXPECT_EQ(t.Text(1, InvestorCol::UccCode4Alt), "B4");
    EXPECT_EQ(t.Text(1, InvestorCol::RowSource), "F");
    // The second line ends in a bar. Its empty last field is accepted here, although the same
    // ending makes the settlor and custodian readers fail.
    EXPECT_EQ(t.Text(2, InvestorCol::UccCode12), "");
    EXPECT_EQ(t.RowCount(), 4);

    // A second log-on with the second Rix market: the stored office id wins.
    settings.enabled.insert(Market::RixSecond);
    settings.officeId = QStringLiteral("APP9");
    ASSERT_EQ(MasterInvestorFileRead(path), 0);
    EXPECT_EQ(GetOfficeId(), "APP9");
    EXPECT_EQ(settings.log.back(), "2,1:Office Retained from Application : APP9");
    // An id of blanks counts as not set, so the office falls back to the one in the file. Without
    // that rule the office would become two blanks.
    settings.officeId = QStringLiteral("  ");
    ASSERT_EQ(MasterInvestorFileRead(path), 0);
    EXPECT_EQ(GetOfficeId(), "OFF1");
    EXPECT_EQ(settings.log.back(), "2,1:Office Retained from Master File : OFF1");

    // Short rows: three fields give the flag N, a fourth field its first character.
    ASSERT_EQ(
        MasterInvestorFileRead(Write("short.dat", "H|H|H|O|N|1|2|3|4|5|6|7\nS1|A|x\nS2|B|x|Yes\n")),
        0);
    EXPECT_EQ(t.Text(1, InvestorCol::InvestorFlag), "N");
    EXPECT_EQ(t.Text(2, InvestorCol::InvestorFlag), "Y");
    // Short rows leave the source empty; rows of the full form are marked "F".
    EXPECT_EQ(t.Text(2, InvestorCol::RowSource), "");

    // The log-off: the next user whose own file fails to come finds no office or user id of
    // this one's.
    ResetMasterCounters();
    // The office id is held in two places, and both must be emptied. Clearing one alone would let
    // the last user's office show through the other.
    EXPECT_EQ(GetOfficeId(), "");
    EXPECT_EQ(refdata::Master().OfficeIdCopy, "");
    for (const QString& id : {GetHeaderUserId5(), GetHeaderUserId6(), GetHeaderUserId7(),
                              refdata::Master().HeaderUserId8, refdata::Master().HeaderUserId9,
                              refdata::Master().HeaderUserId10, refdata::Master().HeaderUserId11}) {
        EXPECT_EQ(id, "");
    }
}

// The fields from index 4 on are joined with a bar before and after each: S1 and S2 give
// "|S1|S2|". Field 3, the "x", is not part of it, and a line without further fields gives a single
// bar.
TEST_F(RefDataReaders, SettlorCodesAreBuiltFromTheTrailingFields) {
    const QString path =
        Write("set.dat", File({"I1|NSE|FUTOPT|x|S1|S2", "I2|BSE|EQUITY|x", "I3|NSE|CURFUT"}));
    // The second pass proves that a new read rebuilds the code. If it added to the old text, row 1
    // would hold S1 and S2 twice.
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(MasterInvSettlerFileRead(path), 0);
        const auto& t = SettlorMaster();
        using refdata::SettlorCol;
        EXPECT_EQ(t.Text(1, SettlorCol::SettlorCode), "|S1|S2|");
        EXPECT_EQ(t.Text(2, SettlorCol::SettlorCode), "|");
        EXPECT_EQ(t.Text(3, SettlorCol::InstrumentGroup), "CURFUT");
        EXPECT_EQ(t.Text(3, SettlorCol::SettlorCode), "|");
    }
}

// A fund-scheme line of 46 fields: the exchange in field 6, the flags in 17 and 19 to 26.
std::string Scheme(const std::string& name, const std::string& exchange, const std::string& flag17,
                   const std::string& flag19) {
    // Fields without a special value are named after their index, so a value that lands in the
    // wrong property shows where it came from. "5000.5abc" tests a number with text behind it.
    std::string line;
    for (int i = 0; i < 46; ++i) {
        std::string f = "F" + std::to_string(i);
        if (i == 0)
            f = name;
        if (i == 6)
            f = exchange;
        if (i == 9)
            f = "5000.5abc";
        if (i == 11)
            f = "2.5";
        if (i == 17)
            f = flag17;
        if (i == 19)
            f = flag19;
        if (i == 36)
            f = "12.34";
        line += (i ? "|" : "") + f;
    }
    return line;
}

// The RTA scheme is dropped before numbering, so S3 becomes number 2 and the list has no gap. Its
// exchange does not enter the exchange list either.
TEST_F(RefDataReaders, FundSchemesSkipRtaAndNumberTheKeptOnes) {
    const QString path =
        Write(kFundSchemeFileName.toStdString(),
              File({Scheme("S1", "NSE", "y", "y"), Scheme("S2", "RTA", "N", "Y"),
                    Scheme("S3", "bse", "N", "Y"), Scheme("S4", "BSE", "N", "N")}));
    ASSERT_EQ(FileRead(path), 0);
    const auto& list = *refdata::MFMasterList();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Item(1)->UIIndex, 1);
    EXPECT_TRUE(list.Item(1)->TolmoRecFlag);
    EXPECT_FALSE(list.Item(1)->IsNFO);                       // "y" is not "Y"
    EXPECT_EQ(list.Item(1)->MinSubscriptionAmount(), 5000);  // held whole, a half to even
    EXPECT_EQ(list.Item(1)->IncrementalAmount, 2);           // a half to even
    EXPECT_EQ(list.Item(1)->NAV, 12.34);
    EXPECT_EQ(list.Item(1)->PayoutMechanism, "C/E");
    EXPECT_EQ(list.Item(2)->SchemeName, "S3");
    EXPECT_EQ(list.Item(2)->UIIndex, 2);
    EXPECT_TRUE(list.Item(2)->IsNFO);
    EXPECT_EQ(list.Item(3)->isinkey, QString("F45") + QChar(0));  // the last field as split
    // The exchanges in first-seen order, without case; the header's empty slot first.
    const vb::Array<QString>& exchanges = MFExchangeList();
    // Slot 0 is the empty one, so three entries stand for two exchanges. "BSE" from S4 matches the
    // "bse" already stored from S3 and adds nothing.
    EXPECT_EQ(exchanges.LBound(), 0);
    ASSERT_EQ(exchanges.Count(), 3);
    EXPECT_EQ(exchanges(0), "");
    EXPECT_EQ(exchanges(1), "NSE");
    EXPECT_EQ(exchanges(2), "bse");
}

// The catalogue as the log-on writes it: its own spelling of the name, no header line, every
// line ending in "|".
TEST_F(RefDataReaders, TheLogOnsFundCatalogueIsFoundAndReadFromItsFirstLine) {
    Write("KvoMFSCRIPFILES.dat",
          Scheme("S1", "BSE", "Y", "N") + "|\n" + Scheme("S2", "NSE", "N", "N") + "|\n");
    // The name is resolved through MasterFilePath on purpose: the file on disk is spelled
    // differently from the constant, and the path must come back with the spelling on disk.
    const QString folder = QString::fromStdString((root.path() / "data").string());
    const QString path = MasterFilePath(folder, kFundSchemeFileName);
    ASSERT_TRUE(path.endsWith("/KvoMFSCRIPFILES.dat")) << path.toStdString();
    ASSERT_EQ(FileRead(path), 0);
    const auto& list = *refdata::MFMasterList();
    ASSERT_EQ(list.Count(), 2);
    // S1 stands on the first line. A reader that skipped that line as a header would lose the
    // scheme and leave one item.
    EXPECT_EQ(list.Item(1)->SchemeName, "S1");
    EXPECT_EQ(list.Item(1)->UIIndex, 1);
    // The bar at the end of the line means F45 is no longer the last field, so it comes without
    // the end-of-text character seen in the test above.
    EXPECT_EQ(list.Item(2)->isinkey, "F45");
    const vb::Array<QString>& exchanges = MFExchangeList();
    ASSERT_EQ(exchanges.Count(), 3);
    EXPECT_EQ(exchanges(0), "");
    EXPECT_EQ(exchanges(1), "BSE");
    EXPECT_EQ(exchanges(2), "NSE");
}

// An IPO line of 55 fields (54 when short).
std::string Issue(const std::string& name, const std::string& bookBuilding, const std::string& tick,
                  bool withCutOff = true) {
    // Every field starts as "1" so that the numeric ones can be read; the tests then set only the
    // fields they check. The cut-off time is the last field, and leaving it out gives the accepted
    // form of 54.
    std::string line;
    const int fields = withCutOff ? 55 : 54;
    for (int i = 0; i < fields; ++i) {
        std::string f = "1";
        if (i == 0)
            f = name;
        if (i == 5)
            f = tick;
        if (i == 11)
            f = bookBuilding;
        if (i == 15)
            f = "NSE";
        if (i == 23)
            f = "Y";
        if (i == 24)
            f = "x";
        if (i == 26)
            f = " 9000001 ";
        if (i == 54)
            f = "17:00";
        line += (i ? "|" : "") + f;
    }
    return line;
}

// The two issues take opposite sides: a small "y" is accepted as book building but "X" gives an
// empty text, and the second line has no cut-off time.
TEST_F(RefDataReaders, IpoIssuesTakeTheirPropertiesFieldByField) {
    const QString path =
        Write("ipo.dat", File({Issue("ONE", "y", "2.5"), Issue("TWO", "X", "3.5", false)}));
    ASSERT_EQ(IPOFileRead(path), 0);
    const auto& list = *refdata::gIPOMasterList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1)->BookBuildingFlag, "Book Building  ");  // padded to 15
    // Halves go to the even neighbour: 2.5 becomes 2 here, and 3.5 becomes 4 in the second issue.
    // Rounding halves up would give 3 and 4.
    EXPECT_EQ(list.Item(1)->Ticksize, 2);
    EXPECT_TRUE(list.Item(1)->PurFromMargin);
    EXPECT_FALSE(list.Item(1)->PurFromBankTransfer);
    EXPECT_EQ(list.Item(1)->IPO_CutOffTime, QString("17:00") + QChar(0));
    // The splitter trims the blanks on both sides, then the seven digits are padded on the right
    // to nine characters. The leading blank does not survive.
    EXPECT_EQ(list.Item(1)->TeskInstrNo, "9000001  ");
    EXPECT_EQ(list.Item(2)->BookBuildingFlag, "");
    EXPECT_EQ(list.Item(2)->Ticksize, 4);
    EXPECT_EQ(list.Item(2)->IPO_CutOffTime, "");
}

// An IPO line of 54 fields with the given name and bid dates.
std::string DatedIssue(const std::string& name, const std::string& start, const std::string& end) {
    // The name is field 0 and the loop adds 53 more. Fields 9 and 10 are the first and last bid
    // dates.
    std::string line = name;
    for (int i = 1; i < 54; ++i) {
        line += "|" + (i == 9 ? start : i == 10 ? end : i == 15 ? "NSE" : std::string("1"));
    }
    return line;
}

// Fixed-width texts: the issue name has 50 characters, so "ABC" gets 47 blanks and a name of 60
// letters loses ten. The exchange has four, giving "NSE ".
TEST_F(RefDataReaders, IpoTextsAreCutOrPaddedToTheirWidths) {
    const std::string longName(60, 'L');
    const QString path =
        Write("ipo.dat",
              File({DatedIssue("ABC", "2024-03-01", "2024-03-20"), DatedIssue(longName, "", "")}));
    ASSERT_EQ(IPOFileRead(path), 0);
    const auto& list = *refdata::gIPOMasterList();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Item(1)->IssueName, QString("ABC") + QString(47, ' '));
    EXPECT_EQ(list.Item(1)->ExchangeID, "NSE ");
    EXPECT_EQ(list.Item(1)->BidEndDate, "2024-03-20");
    EXPECT_EQ(list.Item(2)->IssueName, QString(50, 'L'));
    EXPECT_EQ(list.Item(2)->BidStartDate, "");  // never written: empty, not blanks
    // Items count from 1. An index outside the list gives a null pointer, not an error, so callers
    // must test the result before using it.
    EXPECT_EQ(list.Item(0), nullptr);
    EXPECT_EQ(list.Item(3), nullptr);
}

// The end date is inclusive, and the start date plays no part: "NOT BEGUN" opens after the session
// date and is still shown. In the slashed form the day comes first.
TEST_F(RefDataReaders, DisplayListKeepsIssuesWhoseBiddingHasNotEnded) {
    // The session date is 15 March 2024; both written forms of the end date are read.
    const QString path =
        Write("ipo.dat", File({DatedIssue("ENDS TODAY", "2024-03-11", "2024-03-15"),
                               DatedIssue("ENDED", "2024-03-10", "14/03/2024"),
                               DatedIssue("NOT BEGUN", "2024-03-20", "22/03/2024"),
                               DatedIssue("LATER", "2024-03-12", "2024-04-02")}));
    ASSERT_EQ(IPOFileRead(path), 0);
    // The display list is built from the master list, so the file must be read first.
    CIPOCollection::GetDisplayIPOList();
    const auto& shown = *refdata::gIPODisplayList();
    std::vector<QString> names;
    for (const auto& issue : shown) {
        // Names are padded to their full width, so they are trimmed before the comparison.
        names.push_back(issue->IssueName.trimmed());
    }
    EXPECT_EQ(names, (std::vector<QString>{"ENDS TODAY", "NOT BEGUN", "LATER"}));
    // The display list holds the master list's own records.
    EXPECT_EQ(shown.Item(1), refdata::gIPOMasterList()->Item(1));
}

// The list is filled as the master list is walked. The bad date stops the walk, which leaves FIRST
// in the list and AFTER out of it.
TEST_F(RefDataReaders, DisplayListStopsAtAnUnreadableDateOrAnUnsetSession) {
    const QString path =
        Write("ipo.dat", File({DatedIssue("FIRST", "", "2024-03-20"), DatedIssue("BAD", "", "soon"),
                               DatedIssue("AFTER", "", "2024-03-21")}));
    ASSERT_EQ(IPOFileRead(path), 0);
    EXPECT_THROW(CIPOCollection::GetDisplayIPOList(), err::VbError);
    ASSERT_EQ(refdata::gIPODisplayList()->Count(), 1);
    EXPECT_EQ(refdata::gIPODisplayList()->Item(1)->IssueName.trimmed(), "FIRST");
    // A session date of 0 means none is set. The list is empty afterwards, so FIRST from the
    // earlier call was cleared before the error was raised.
    settings.sessionDate = 0;
    EXPECT_THROW(CIPOCollection::GetDisplayIPOList(), err::VbError);
    EXPECT_EQ(refdata::gIPODisplayList()->Count(), 0);
}

TEST_F(RefDataReaders, SectorLinesBecomeObjectsOrListRows) {
    const QString path =
        Write("sect.dat", File({"1|Banks & Finance|BANKS", "2|Index|IDX|I", "2|Other|DUP|i",
                                "3|Metals|METAL|S", "4|Oil|OIL| "}));
    ASSERT_EQ(SectorFileRead(path), 0);
    const auto& list = SectorList();
    using refdata::SectorListCol;
    // The key is the line's first three fields joined by bars. The sector object below has the
    // same form in Sector, without the flag: "2|Index|IDX".
    EXPECT_EQ(list.Text(1, SectorListCol::SectorKey), "1|Banks & Finance|BANKS");
    EXPECT_FALSE(list.Filled(2));
    EXPECT_EQ(list.Text(4, SectorListCol::SectorName), "METAL");
    EXPECT_EQ(list.Text(5, SectorListCol::SectorName), "OIL");
    const auto& sectors = *refdata::Sectors();
    ASSERT_EQ(sectors.Count(), 1);
    EXPECT_EQ(sectors.Item("2")->SectorName, "IDX");  // the first line of an id wins
    EXPECT_EQ(sectors.Item("2")->Sector, "2|Index|IDX");
    EXPECT_EQ(sectors.FindByDescription("Index")->SectorID, "2");
}

// A plain name is joined to the folder. Separators, "..", a colon, a tab or an empty name give an
// empty path, so callers must check for that before opening the file.
TEST_F(RefDataReaders, MasterFileNamesMustBePlain) {
    const QString folder = QString::fromStdString((root.path() / "data").string());
    const QString path = MasterFilePath(folder, "INSE0115.dat");
    EXPECT_TRUE(path.endsWith("/INSE0115.dat")) << path.toStdString();
    EXPECT_TRUE(path.startsWith(QString::fromStdString(root.path().string())));
    for (const char* bad : {"../etc/passwd", "a/b.dat", "..", "C:x.dat", "", "a\\b.dat", "a\tb"}) {
        EXPECT_TRUE(MasterFilePath(folder, QString::fromLatin1(bad)).isEmpty()) << bad;
    }
}

// The files are generated for all segments and read once, then only the equity file is read again.
// Rows of the first session that outlived the reset would show up as symbols or dates for ids the
// second session never loaded.
TEST_F(RefDataReaders, ASecondLogOnWithFewerSegmentsFindsNoneOfTheFirstSessionsRows) {
    const Generated first = LoadGenerated(root.path() / "data");
    ASSERT_EQ(first.results, (std::vector<int32_t>{0, 0, 0, 0, 0}));
    // The ids are copied out before the reset, because the rows they come from are emptied by it.
    const QString futureId = mdlLineReader::DerivMaster().Text(0, refdata::DerivCol::UniqueId);
    const QString optionId = mdlLineReader::OptionMaster().Text(5, refdata::OptionCol::UniqueId);
    // This shows that the future's id can be found in the first session. Without it, the empty
    // answers after the reset could also mean that the lookup does not work at all.
    ASSERT_FALSE(GetSymbolByUniqueID(futureId).isEmpty());

    // Log-off, then a session with the equity markets only: only the equity file is read.
    ResetMasterCounters();
    const auto names = pelk::gen::MasterNames(kSessionDate);
    ASSERT_EQ(ScripFilesRead(QString::fromStdString((root.path() / "data" / names.equity).string()),
                             "EQ"),
              0);
    EXPECT_EQ(GetSymbolByUniqueID(futureId), "");
    EXPECT_EQ(GetSymbolByUniqueID(optionId), "");
    EXPECT_EQ(GetExpiryDate(futureId, "FUTIDX"), "");
    EXPECT_FALSE(DerivMaster().Filled(0));
    EXPECT_FALSE(CommodityMaster().Filled(0));
    // The total covers the equity lines of the four markets plus 1 for the header. Lines of the
    // first session's other files would make it larger.
    EXPECT_EQ(refdata::Master().MasterLineTotal,
              static_cast<int64_t>(first.universe.Count(pelk::gen::Segment::NseEquity) +
                                   first.universe.Count(pelk::gen::Segment::BseEquity) +
                                   first.universe.Count(pelk::gen::Segment::RixEquity) +
                                   first.universe.Count(pelk::gen::Segment::VeyEquity) + 1));
}

}  // namespace
