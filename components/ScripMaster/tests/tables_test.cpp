// The master loaders, the lookup tables and the lookups, on small fixtures and on the generated
// universe.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "collection.h"
#include "loaders.h"
#include "pelk/common/code_tables.h"
#include "pelk/common/strike.h"
#include "pelk/gen/masters.h"
#include "pelk/scripmaster/exports.h"
#include "pelk/testsupport/temp_root.h"
#include "tables.h"
#include "watch_filter.h"

// The lookups, as the library exports them.
extern "C" {
// The lookups take a plain char* and may shorten the text they are given, so a test has to pass a
// writable buffer and not a string literal. What they return when nothing is found differs from
// one to the next: an empty string, a single blank, "NA", "FAIL", "NOCODE" or 0, as the tests
// below pin down.
const char* GetUniqSymForNSESym(char*);
const char* GetUniqSymForBSESym(char*);
const char* GetDerivUniqueSymbol(char*);
const char* GetEquityUniqueSymbol(char*);
const char* GetEquitySeries(char*);
const char* GetDerivSymbol(char*);
int32_t GetExpiryDate(char*);
const char* GetExpiryDatestr(char*);
int32_t GetStrikePrice(char*);
const char* GetBoardType(char*);
const char* GetUniqSymForNSESymSR(char*);
const char* GetUniqSymForBSESymSR(char*);
const char* GetNSEUniqSymforNB(char*);
int32_t GetCIFCodeforSymbol(char*);
const char* GetCIFCodeforSymbol_str(char*);
int32_t GetDisplayProduct(char*);
const char* GetDerivSymbolByProd(char*, int32_t);
const char* GetDerivSymbolByProdExch(char*, int32_t, int32_t);
const char* GetDerivUniqueSymbolByProdExch(char*, int32_t, int32_t);
const char* GetStrCIFCodeforSymbolByProdExch(char*, int32_t, int32_t);
int32_t GetCIFCodeforSymbolByProdExch(char*, int32_t, int32_t);
int32_t GetDisplayProductByProdExch(char*, int32_t, int32_t);
const char* GetNSETradingcodeByProdExch(char*, int32_t, int32_t);
pelk::scripmaster::NumDemValues GetNum_demByProdExch(char*, int32_t, int32_t);
char GetOrderTypeByProdExch(char*, int32_t, int32_t);
const char* GetExpirystrDateByprodExch(char*, int32_t, int32_t);
const char* GetSOSELLUniqeSymbolByProdExchstk(char*, int32_t, int32_t);
}

namespace {

using scripmaster::MarketInfoCollection;

// A caller's buffer: the lookups trim it in place.
struct Arg {
    // The terminator is added by hand because the vector holds only the characters of the text. It
    // also means an empty text still gives a one-byte buffer with a valid pointer.
    explicit Arg(std::string text) : buffer(text.begin(), text.end()) { buffer.push_back('\0'); }
    char* get() { return buffer.data(); }
    // Reads up to the first terminator, so after a lookup has cut trailing blanks this gives the
    // shortened text, although the vector keeps its size.
    std::string str() const { return buffer.data(); }
    std::vector<char> buffer;
};

// The result is copied into a std::string before the local buffer goes away, so it stays valid
// even where a lookup answers with a pointer into its argument. The lookup must not return null,
// since a std::string cannot be built from it.
std::string Call(const char* (*fn)(char*), std::string arg) {
    Arg a(std::move(arg));
    return fn(a.get());
}

// Gives each test a cleared collection, cleared tables and its own folder. The collection and the
// tables outlive a single test, so entries left by an earlier one would otherwise win over those a
// later test loads.
class ScripMasterTables : public ::testing::Test {
protected:
    void SetUp() override {
        // The two clears are separate: ResetTables empties the lookup tables but leaves the
        // collection's records, as FileEndsAndResets relies on.
        MarketInfoCollection::Get().ClearForTests();
        scripmaster::ResetTables();
        // The trailing slash matters, because file names are appended to this string as they are.
        folder_ = root_.path().string() + "/data/";
        std::filesystem::create_directories(folder_);
    }

    // Binary mode keeps every line end as the single byte the test wrote. The stream is a
    // temporary, so the file is flushed and closed when the statement ends, before any loader
    // opens it. An existing file of that name is replaced.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_ + name, std::ios::binary) << text;
    }

    // Loads the given files (header line first, one line per entry).
    void Load(const std::string& equity, const std::string& fo = {},
              const std::string& currency = {}, const std::string& commodity = {},
              const std::string& ipo = {}) {
        // Turns one block of lines into a file and gives back its name. An empty block writes no
        // file and gives an empty name, which makes the loader skip that master, even if an
        // earlier Load in the same test left a file of that kind in the folder.
        const auto file = [&](const char* name, const std::string& lines) {
            if (lines.empty()) {
                return std::string();
            }
            // The header's last field stays 0 however many lines follow, and the lines still load,
            // so these tests do not depend on the count in the header.
            Write(name, "HEADER|0|0\n" + lines);
            return std::string(name);
        };
        // The loader wants the names in the order equity, F&O, IPO, currency, commodity, while
        // Load takes the IPO lines last because they are seldom given. Swapping two entries here
        // would feed a file to the wrong reader.
        scripmaster::LoadMasters(folder_,
                                 {file("EQ.dat", equity), file("FO.dat", fo), file("IPO.dat", ipo),
                                  file("CU.dat", currency), file("CO.dat", commodity)});
    }

    pelk::testing::TempRoot root_;
    std::string folder_;
};

std::string EquityLine(std::string exchange, std::string token, std::string symbol,
                       std::string series, std::string status = "A", std::string board = "N",
                       std::string code = "INP1") {
    // Builds 19 fields. Counted from 0, the token is field 2, the symbol 3, the code 4, the series
    // 5, the status 9 and the board 15. Tests that write a line by hand must keep these positions.
    return exchange + "|NAME|" + token + "|" + symbol + "|" + code + "|" + series + "|12|1|0|" +
           status + "|N|3|OK|1|0.05|" + board + "|0|10|1\n";
}

std::string FoLine(std::string token, std::string contract, std::string symbol, std::string cls,
                   std::string product, std::string strike, std::string expiry,
                   std::string exchange = "NSE", std::string tail = "R|0|0") {
    // Builds 21 fields with the default tail, which supplies the last three. Counted from 0, the
    // token is field 2, the contract name 3, the underlying symbol 5, the class 8, the product 9,
    // the strike 10 and the expiry 11. The fixed 1, 2, 3, 4 in fields 14 to 17 come back in the
    // GetNum_dem check.
    return exchange + "|NAME|" + token + "|" + contract + "|X|" + symbol + "|50|0.05|" + cls + "|" +
           product + "|" + strike + "|" + expiry + "|0|A|1|2|3|4|" + tail + "\n";
}

// A window's queue gives its records back oldest first while it wraps round and while it grows
// with records still in it.
TEST(ScripMasterQueue, RecordsComeOutInTheOrderTheyWentIn) {
    scripmaster::RecordQueue queue;
    // TickQty carries a running number, so any record lost, repeated or moved shows up as a wrong
    // number at the front.
    const auto ticker = [](int32_t n) {
        scripmaster::QueuedTicker t;
        t.rec.TickQty = n;
        return scripmaster::Queued{t};
    };
    int32_t in = 0;
    int32_t out = 0;
    // Half in, a few out, in rounds: the ring wraps before it has to grow, then grows wrapped.
    for (const auto& [push, pop] : std::vector<std::pair<int, int>>{
             {10, 4}, {10, 12}, {10, 10}, {30, 5}, {40, 60}, {3, 12}}) {
        for (int i = 0; i < push; ++i) {
            queue.push_back(ticker(in++));
        }
        for (int i = 0; i < pop; ++i) {
            // Stops the test before front and pop_front are called on an empty queue.
            ASSERT_FALSE(queue.empty());
            EXPECT_EQ(std::get<scripmaster::QueuedTicker>(queue.front()).rec.TickQty, out++);
            queue.pop_front();
        }
        EXPECT_EQ(queue.size(), static_cast<size_t>(in - out));
    }
    EXPECT_TRUE(queue.empty());
}

TEST(ScripMasterStrike, RoundsToNearestTenThousandth) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // The small values fix the rounding: 0.00005 is half of a ten-thousandth and goes up to 1,
    // while 0.000049 is 0.49 of one and goes to 0. Leading blanks are skipped, text without a
    // number gives 0, and a value too large for 32 bits stops at 2147483647 instead of wrapping
    // round.
    for (const Case& c : std::vector<Case>{{"12.5", 125000},
                                           {"0.57", 5700},
                                           {"1250.25", 12502500},
                                           {"0.00005", 1},
                                           {"0.000049", 0},
                                           {"-3.75", -37500},
                                           {"  7", 70000},
                                           {"abc", 0},
                                           {"", 0},
                                           {"99999999999", 2147483647}}) {
        EXPECT_EQ(pelk::common::ParseStrike1e4(c.text), c.expected) << c.text;
    }
}

TEST_F(ScripMasterTables, EquityLinesFillTheTablesOfTheirExchange) {
    // Tokens 11 and 12 share a symbol but not a series, and tokens 11 to 14 and 21 share the code
    // INP1, so the cases below also show which entry wins when a key comes twice. The last line
    // stops right after its board field and has no line end.
    Load(EquityLine("NSE", "11", "ABC", "EQ") + EquityLine("NSE", "12", "ABC", "BE") +
         EquityLine("NSE", "13", "LOW", "EQ", "active") +
         EquityLine("NSE", "14", "ACT", "EQ", "ACTIVE") +
         EquityLine("BSE", "21", "ABC", "A", "A", "N", "INP1") +
         "NSE||15|XYZ|INP9|EQ|1|1|0|A|N|3|OK|1|0.05|N|0|10|1\n" +
         EquityLine("NSE", "16", "AB-C", "EQ", "A", "N", "INP7") +
         "NSE|NAME|17|END|INP8|EQ|1|1|0|A|N|3|OK|1|0.05|Q");
    struct Case {
        const char* (*fn)(char*);
        const char* arg;
        const char* expected;
    };
    for (const Case& c : std::vector<Case>{
             {GetUniqSymForNSESym, "ABC", "11"},  // the first of two series wins
             {GetUniqSymForNSESym, "ABC  ", "11"},
             {GetUniqSymForNSESym, "LOW", ""},  // a lower-case status is not active
             {GetUniqSymForNSESym, "ACT", "14"},
             {GetUniqSymForBSESym, "ABC", "21"},
             {GetUniqSymForNSESymSR, "ABC (EQ)", "11"},
             {GetUniqSymForNSESymSR, "ABC (BE)", "12"},
             {GetUniqSymForNSESymSR, "ABC-N", "11"},
             {GetUniqSymForNSESymSR, "ABC (BE)-N", "12"},
             {GetUniqSymForNSESymSR, "ABC", ""},
             {GetUniqSymForNSESymSR, "AB-C (EQ)", "16"},
             {GetUniqSymForBSESymSR, "ABC (A)", "21"},
             {GetNSEUniqSymforNB, "INP1", "11"},
             {GetNSEUniqSymforNB, "NONE", "FAIL"},
             {GetEquitySeries, "12", "BE"},
             {GetBoardType, "17", "Q"},  // the last field without its line end
             {GetBoardType, "21", ""},   // BSE lines fill no board table
             {GetEquityUniqueSymbol, "ABC", ""},
         }) {
        EXPECT_EQ(Call(c.fn, c.arg), c.expected) << c.arg;
    }
    // An empty field takes no number: field 1 is the token, and the line shifts.
    EXPECT_EQ(Call(GetUniqSymForNSESym, "INP9"), "");
    Arg padded("ABC  ");
    GetUniqSymForNSESym(padded.get());
    // The caller sees the trimming: the two trailing blanks are gone from its own buffer after the
    // call.
    EXPECT_EQ(padded.str(), "ABC");
}

TEST_F(ScripMasterTables, DerivativeLinesAndTheirLookups) {
    // Tokens "0" and "X1" stand for lines whose token is not a positive number; both contracts
    // must stay unknown. Token 104 pairs the class FX with the product IDO, to show which of the
    // two fields decides the display product.
    Load(EquityLine("NSE", "11", "ABC", "EQ"),
         FoLine("101", "FUTSTK ABC 29JAN2024", "ABC", "FX", "STF", "0", "2024-01-29") +
             FoLine("102", "OPTSTK ABC 29JAN2024 CE 12.5", "ABC", "OC", "STO", "12.5",
                    "2024-01-29") +
             FoLine("103", "OPTIDX IDX 29JAN2024 PE 0.57", "IDX", "OP", "IDO", "0.57",
                    "2024-01-29") +
             FoLine("0", "ZERO", "ABC", "FX", "STF", "0", "2024-01-29") +
             FoLine("X1", "NOTNUM", "ABC", "FX", "STF", "0", "2024-01-29") +
             FoLine("104", "FUTIDX IDX 29JAN2024", "IDX", "FX", "IDO", "0", "2024-01-29") +
             FoLine("105", "SPREAD", "IDX", "FX", "IDF", "0", "2024-01-29", "NSE", "S|104|105;"));
    EXPECT_EQ(Call(GetDerivUniqueSymbol, "OPTSTK ABC 29JAN2024 CE 12.5"), "102");
    EXPECT_EQ(Call(GetDerivUniqueSymbol, "ZERO"), "");
    EXPECT_EQ(Call(GetDerivUniqueSymbol, "NOTNUM"), "");
    // An unknown token gives a single blank here, not an empty string, so a caller that tests only
    // for empty text would take it for a hit.
    EXPECT_EQ(Call(GetDerivSymbol, "999"), " ");
    EXPECT_EQ(Call(GetExpiryDatestr, "101"), "2024-01-29");
    // Every call gets a buffer of its own, since a lookup may change the text and so affect the
    // next one.
    Arg a("102"), b("103"), c("11"), d("101");
    EXPECT_EQ(GetStrikePrice(a.get()), 125000);
    EXPECT_EQ(GetStrikePrice(b.get()), 5700);  // rounded, not cut to 5699
    // Token 11 is an equity and has no expiry, which reads as 0. For a derivative the date becomes
    // one number, year first: 2024-01-29 gives 20240129.
    EXPECT_EQ(GetExpiryDate(c.get()), 0);
    EXPECT_EQ(GetExpiryDate(d.get()), 20240129);
    Arg padded("102  ");
    EXPECT_EQ(GetCIFCodeforSymbol(padded.get()), 0);  // not trimmed: not found
    Arg cls("103");
    EXPECT_EQ(GetCIFCodeforSymbol(cls.get()), 3);
    EXPECT_EQ(Call(GetCIFCodeforSymbol_str, "102"), "OC");
    EXPECT_EQ(Call(GetCIFCodeforSymbol_str, "999"), "NA");
    struct Display {
        const char* unique;
        int32_t expected;
    };
    // The product code decides and not the class: 104 has the class FX of a future but the product
    // IDO, and so gets 4 like the option 103. Equities and unknown tokens both give 0.
    for (const Display& x : std::vector<Display>{
             {"101", 1}, {"102", 3}, {"103", 4}, {"104", 4}, {"105", 2}, {"11", 0}, {"999", 0}}) {
        Arg u(x.unique);
        EXPECT_EQ(GetDisplayProduct(u.get()), x.expected) << x.unique;
    }
    Arg spread("105");
    EXPECT_EQ(std::string(GetSOSELLUniqeSymbolByProdExchstk(spread.get(), 5, 0)), "105");
    Arg numdem("101");
    const auto values = GetNum_demByProdExch(numdem.get(), 5, 3);
    // The first two numbers come back as written, the next two scaled by ten thousand: the line's
    // 3 and 4 become 30000 and 40000. The exchange argument 3 has no effect, because product 5
    // means F&O whatever the exchange.
    EXPECT_EQ(values.values[0], 1);
    EXPECT_EQ(values.values[1], 2);
    EXPECT_EQ(values.values[2], 30000);
    EXPECT_EQ(values.values[3], 40000);
    EXPECT_EQ(values.values[4], 1) << "the contract multiplier";
    // The future of a listed equity registers its expiry on the equity's record.
    const auto* equity = MarketInfoCollection::Get().FindInstrumentByKey("5-11");
    // A fatal check, because the lines after it dereference the pointer. The same holds for
    // ExpiryList, which is a pointer too.
    ASSERT_NE(equity, nullptr);
    EXPECT_EQ(equity->DerivMark.view(), "D");
    ASSERT_NE(equity->ExpiryList, nullptr);
    EXPECT_EQ(equity->ExpiryList->begin()->first, "2024-01-29");
    const auto* future = MarketInfoCollection::Get().FindInstrumentByKey("13-101");
    ASSERT_NE(future, nullptr);
    // The record holds the expiry as month and year, here Jan2024 from 2024-01-29, while
    // GetExpiryDatestr gives the full date as the file has it.
    EXPECT_EQ(future->ExpiryMonth.view(), "Jan2024");
}

TEST_F(ScripMasterTables, LookupsByProductAndExchange) {
    Load("", FoLine("101", "FUTSTK ABC 29JAN2024", "ABC", "FX", "STF", "0", "2024-01-29"),
         FoLine("301", "FUTCUR USDINR 31JAN2024", "USDINR", "FX", "CUF", "0", "2024-01-31") +
             FoLine("302", "OPTCUR USDINR 31JAN2024 CE 83.25", "USDINR", "OCE", "CUO", "83.25",
                    "2024-01-31") +
             FoLine("303", "FUTIRD GS 31JAN2024", "GS", "FX", "IRD", "0", "2024-01-31") +
             FoLine("401", "FUTCUR USDINR 26JAN2024", "USDINR", "FX", "CUF", "0", "2024-01-26",
                    "MCX"),
         FoLine("501", "FUTCOM GOLD 19JAN2024", "GOLD", "FX", "CFT", "0", "2024-01-19", "NCD") +
             FoLine("601", "FUTCOM ZINC 19JAN2024", "ZINC", "FX", "CFT", "0", "2024-01-19", "MCD"));
    struct Case {
        const char* unique;
        int32_t product, exchange;
        const char* expected;
    };
    // Product and exchange together choose the table. Products 1 and 8 both reach currency, where
    // exchange 0 finds the NSE contracts and 2 the MCX ones; commodities are found with 0 and 3
    // for NCD and with 9 and 4 for MCD. A token that exists under another pair gives a single
    // blank, and trailing blanks are trimmed first.
    for (const Case& c : std::vector<Case>{
             {"401", 1, 2, "FUTCUR USDINR 26JAN2024"},
             {"401", 1, 0, " "},
             {"301", 8, 0, "FUTCUR USDINR 31JAN2024"},
             {"101", 5, 7, "FUTSTK ABC 29JAN2024"},  // F&O whatever the exchange
             {"301", 1, 1, " "},
             {"301", 3, 0, " "},
             {"501", 0, 3, "FUTCOM GOLD 19JAN2024"},
             {"601", 9, 4, "FUTCOM ZINC 19JAN2024"},
             {"501", 0, 4, " "},
             {"301  ", 1, 0, "FUTCUR USDINR 31JAN2024"},
         }) {
        Arg u(c.unique);
        EXPECT_EQ(std::string(GetDerivSymbolByProdExch(u.get(), c.product, c.exchange)), c.expected)
            << c.unique << " " << c.product << " " << c.exchange;
    }
    // Text of nothing but blanks, and text of no length, check that trimming stops at the start of
    // the buffer.
    Arg blanks("   "), empty("");
    EXPECT_EQ(std::string(GetDerivUniqueSymbolByProdExch(blanks.get(), 1, 0)), "");
    EXPECT_EQ(std::string(GetDerivUniqueSymbolByProdExch(empty.get(), 1, 0)), "");
    Arg name("FUTCUR USDINR 26JAN2024");
    EXPECT_EQ(std::string(GetDerivUniqueSymbolByProdExch(name.get(), 8, 2)), "401");
    Arg p1("302"), p2("999"), p3("302"), p4("999"), p5("303"), p6("301");
    // This lookup gives the class as a number in text form, "4" for OCE, whereas
    // GetCIFCodeforSymbol_str gives the class letters from the file. The numeric variant gives 0
    // where this one gives "NA".
    EXPECT_EQ(std::string(GetStrCIFCodeforSymbolByProdExch(p1.get(), 1, 0)), "4");
    EXPECT_EQ(std::string(GetStrCIFCodeforSymbolByProdExch(p2.get(), 1, 0)), "NA");
    EXPECT_EQ(GetDisplayProductByProdExch(p3.get(), 1, 0), 10);
    EXPECT_EQ(GetCIFCodeforSymbolByProdExch(p4.get(), 1, 0), 0);
    EXPECT_EQ(GetDisplayProductByProdExch(p5.get(), 1, 0), 9);
    EXPECT_EQ(GetDisplayProductByProdExch(p6.get(), 1, 0), 5);
    Arg t("302"), o("999"), e("302"), n("999");
    // Contract 302 is loaded, so NOCODE here does not mean that the contract is unknown.
    EXPECT_EQ(std::string(GetNSETradingcodeByProdExch(t.get(), 1, 0)), "NOCODE");
    EXPECT_EQ(GetOrderTypeByProdExch(o.get(), 1, 0), ' ');
    EXPECT_EQ(std::string(GetExpirystrDateByprodExch(e.get(), 1, 0)), "Jan2024");
    // An unknown token gives a struct of zeros, so a caller cannot tell it from a contract whose
    // numbers are all 0.
    const auto zeros = GetNum_demByProdExch(n.get(), 1, 0);
    for (const int32_t v : zeros.values) {
        EXPECT_EQ(v, 0);
    }
    // By product alone, index 1 asks for a key no load files.
    Arg cur("301");
    EXPECT_EQ(std::string(GetDerivSymbolByProd(cur.get(), 1)), " ");
    // Currency records are keyed by exchange.
    EXPECT_NE(MarketInfoCollection::Get().FindInstrumentByKey("4-301"), nullptr);
    EXPECT_NE(MarketInfoCollection::Get().FindInstrumentByKey("8-401"), nullptr);
    EXPECT_NE(MarketInfoCollection::Get().FindInstrumentByKey("0-501"), nullptr);
    EXPECT_NE(MarketInfoCollection::Get().FindInstrumentByKey("9-601"), nullptr);
}

TEST_F(ScripMasterTables, FileEndsAndResets) {
    // The last line without a line end counts once; a header alone loads nothing.
    Load(EquityLine("NSE", "11", "ABC", "EQ") + "NSE|NAME|12|LAST|C|EQ|1|1|0|A|N|3|OK|1|0.05|N");
    // The last line has 16 of the usual 19 fields and no line end, and is still loaded in full as
    // far as these lookups go.
    EXPECT_EQ(Call(GetUniqSymForNSESym, "LAST"), "12");
    EXPECT_EQ(MarketInfoCollection::Get().InstrumentCount(), 2u);

    scripmaster::ResetTables();
    // Only the tables are emptied here; the two records stay in the collection, which is why its
    // count is still 2 after the next load.
    EXPECT_EQ(Call(GetUniqSymForNSESym, "ABC"), "");
    // A reload adds only records whose key is new; the tables hold the new files.
    Load(EquityLine("NSE", "11", "NEW", "EQ"));
    // The table takes the new symbol for token 11, while the collection already has that token's
    // key and adds nothing.
    EXPECT_EQ(Call(GetUniqSymForNSESym, "NEW"), "11");
    EXPECT_EQ(Call(GetUniqSymForNSESym, "LAST"), "");
    EXPECT_EQ(MarketInfoCollection::Get().InstrumentCount(), 2u);
    // Loaded again without a reset: the keys already present keep their first values.
    Load(EquityLine("NSE", "99", "NEW", "EQ") + EquityLine("NSE", "98", "OTHER", "EQ"));
    // Token 99 comes with a symbol the table already holds, so the first token, 11, stays. OTHER
    // is a new key and is added from the same file.
    EXPECT_EQ(Call(GetUniqSymForNSESym, "NEW"), "11");
    EXPECT_EQ(Call(GetUniqSymForNSESym, "OTHER"), "98");
}

TEST_F(ScripMasterTables, UnsafeOrMissingFilesLoadNothing) {
    Write("EQ.dat", "H\n" + EquityLine("NSE", "11", "ABC", "EQ"));
    // The first name leads back to the very file just written, since folder_ ends in data/. The
    // empty answer therefore shows that the name was refused, not that the file was absent.
    // Loading the same file by its plain name below confirms that its content is good.
    scripmaster::LoadMasters(folder_, {"../data/EQ.dat", "missing.dat", "", "", ""});
    EXPECT_EQ(Call(GetUniqSymForNSESym, "ABC"), "");
    scripmaster::LoadMasters(folder_, {"EQ.dat", "", "", "", ""});
    EXPECT_EQ(Call(GetUniqSymForNSESym, "ABC"), "11");
}

TEST_F(ScripMasterTables, IndexUnderlyingsCollectTheirExpiries) {
    // Three futures on two dates: the second and third share 2024-02-26, so the underlying must
    // list two expiries and not three.
    Load("", FoLine("101", "FUTIDX IDX 29JAN2024", "IDX", "FX", "IDF", "0", "2024-01-29") +
                 FoLine("102", "FUTIDX IDX 26FEB2024", "IDX", "FX", "IDF", "0", "2024-02-26") +
                 FoLine("103", "FUTIDX IDX 26FEB2024 B", "IDX", "FX", "IDF", "0", "2024-02-26"));
    // The key is the bare symbol without a product prefix. No line describes IDX itself; the
    // record comes from the futures that name it as their underlying.
    const auto* underlying = MarketInfoCollection::Get().FindInstrumentByKey("IDX");
    ASSERT_NE(underlying, nullptr);
    EXPECT_EQ(underlying->ProductCode.view(), "IDF");
    EXPECT_EQ(underlying->InstrumentClass, 4);
    ASSERT_NE(underlying->ExpiryList, nullptr);
    EXPECT_EQ(underlying->ExpiryList->size(), 2u);
    // The earliest expiry is given as month and year, here from 2024-01-29.
    EXPECT_EQ(MarketInfoCollection::Get().FirstExpiryOfUnderlying("IDX"), "Jan2024");
}

// The generated universe loads whole and agrees with the generator's own API.
TEST_F(ScripMasterTables, GeneratedSmallUniverseLoads) {
    const auto universe = pelk::gen::BuildUniverse(7, pelk::gen::Size::Small, 20240115);
    ASSERT_TRUE(pelk::gen::WriteMasterFiles(universe, folder_));
    // The names must be asked for with the date the universe was built with, or they may not match
    // the files just written.
    const auto names = pelk::gen::MasterNames(20240115);
    scripmaster::LoadMasters(folder_,
                             {names.equity, names.fo, names.ipo, names.currency, names.commodity});
    size_t underlyings = 0;
    for (const auto& i : universe.instruments) {
        const std::string token = std::to_string(i.token);
        if (i.segment == pelk::gen::Segment::NseFo) {
            Arg a(token);
            // The strike has gone from the generator's integer to text and back through the
            // loader, so an exact match checks the rounding over many values.
            EXPECT_EQ(GetStrikePrice(a.get()), i.strike1e4) << i.contractName;
            EXPECT_EQ(Call(GetDerivSymbol, token), i.contractName);
        }
        const int32_t product = pelk::gen::ProductIndexOf(i.segment);
        // The collection's key prefix: the product's wire code, "0" for NCD, "8" for MCX.
        const std::string code = product == 0   ? "0"
                                 : product == 1 ? "4"
                                 : product == 8 ? "8"
                                                : std::string(pelk::common::ProductToCode(product));
        const auto* record = MarketInfoCollection::Get().FindInstrumentByCode(code, token);
        EXPECT_NE(record, nullptr) << token;
        underlyings += i.underlyingToken != 0 ? 1 : 0;
    }
    // Makes sure that the universe has instruments with an underlying at all.
    EXPECT_GT(underlyings, 0u);
    EXPECT_GE(universe.instruments.size(), 1800u);
    EXPECT_LE(universe.instruments.size(), 2300u);
}

// Both readers of the masters agree on the generated lines: no empty field, the field counts
// each reader needs, a line feed on every line, and a header whose last field counts the lines.
TEST(ScripMasterGenerated, LinesFollowTheSharedRules) {
    const auto universe = pelk::gen::BuildUniverse(3, pelk::gen::Size::Small, 20240115);
    for (const auto& i : universe.instruments) {
        std::string line;
        // A maximum of 1000 sets no real limit; only the derivative lines must have an exact
        // count, 21, the same as FoLine builds.
        size_t minimum = 0, maximum = 1000;
        switch (i.segment) {
            case pelk::gen::Segment::NseFo:
            case pelk::gen::Segment::NseCurrency:
            case pelk::gen::Segment::McxCurrency:
                line = pelk::gen::DerivativeLine(i);
                minimum = maximum = 21;
                break;
            case pelk::gen::Segment::NcdCommodity:
            case pelk::gen::Segment::McdCommodity:
                line = pelk::gen::CommodityLine(i);
                minimum = 26;
                break;
            case pelk::gen::Segment::Ipo:
                line = pelk::gen::IpoLine(i);
                minimum = 55;
                break;
            default:
                line = pelk::gen::EquityLine(i);
                minimum = 19;
                break;
        }
        // A line has one field more than it has separators, so counting starts at 1.
        size_t fields = 1;
        for (size_t p = 0; p < line.size(); ++p) {
            fields += line[p] == '|' ? 1 : 0;
            // An empty field would take no number in the reader and shift all that follow, so
            // neither two separators in a row nor one at the end is allowed. The end is tested
            // first, which keeps line[p + 1] inside the line.
            ASSERT_FALSE(line[p] == '|' && (p + 1 == line.size() || line[p + 1] == '|')) << line;
            ASSERT_NE(line[p], '\r');
        }
        EXPECT_GE(fields, minimum) << line;
        EXPECT_LE(fields, maximum) << line;
        EXPECT_LT(line.size(), i.segment == pelk::gen::Segment::Ipo ? 1999u : 199u) << line;
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
    }
    pelk::testing::TempRoot root;
    ASSERT_TRUE(pelk::gen::WriteMasterFiles(universe, root.path() / "d"));
    std::ifstream in(root.path() / "d" / pelk::gen::MasterNames(20240115).fo, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(text.back(), '\n');
    const std::string header = text.substr(0, text.find('\n'));
    // The header's own line feed is taken off: a header and three entries have 4 line feeds and
    // give 3. This count holds only because the last line ends in one too, as checked above.
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) - 1;
    EXPECT_EQ(header.substr(header.rfind('|') + 1), std::to_string(lines));
    // The same seed gives the same universe.
    const auto again = pelk::gen::BuildUniverse(3, pelk::gen::Size::Small, 20240115);
    // The sizes must agree before element 900 is read from both lists.
    ASSERT_EQ(again.instruments.size(), universe.instruments.size());
    EXPECT_EQ(pelk::gen::DerivativeLine(again.instruments[900]),
              pelk::gen::DerivativeLine(universe.instruments[900]));
}

}  // namespace
