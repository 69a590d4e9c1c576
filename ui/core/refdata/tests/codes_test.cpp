// The code and name tables, the instrument-type, exchange and segment codes, and the board and
// security-status tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "Fixtures.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/vb/VbError.h"
#include "pelk/platform/library.h"
#include "pelk/testsupport/temp_root.h"
#include "testsupport/ErrorOf.h"

namespace {

using namespace refdatatest;

using uitest::ErrorOf;

// FillAll runs the fill functions in one pass, so a test here can search the tables without
// relying on what another test did first. Several tests call it in the same process, so a fill has
// to give the same contents when it runs again.
void FillAll() {
    using namespace mdlEnum;
    // The braced list deduces one function pointer type from its elements, so a fill added here
    // needs the same signature as the others; a different one stops the loop from compiling.
    for (auto fill : {InitMarketMoverCodes,
                      InitMarketMoverNames,
                      InitInstrumentKindCodes,
                      InitInstrumentTypeCodes,
                      InitInstrumentTypeNames,
                      InitProductCodes,
                      InitProductNames,
                      InitBuySellCodes,
                      InitBuySellNames,
                      InitOrderTypeCodes,
                      InitOrderTypeNames,
                      InitExchangeCodes,
                      InitExchangeNames,
                      InitFillTypeCodes,
                      InitFillTypeNames,
                      InitEdition4FillTypeCodes,
                      InitEdition4FillTypeNames,
                      InitOrderStatusCodes,
                      InitOrderStatusNames,
                      InitOrderEventNames,
                      InitExerciseInstructionCodes,
                      InitExerciseInstructionNames,
                      InitExerciseStatusCodes,
                      InitExerciseStatusNames,
                      InitConversionStatusNames,
                      InitAlertTypeCodes,
                      InitAlertTypeNames,
                      InitAlertConditionCodes,
                      InitAlertConditionNames,
                      InitFundTransactionTypeNames,
                      InitFundOrderStatusCodes,
                      InitFundOrderStatusNames,
                      InitFundHistoryStatusNames,
                      InitFundDetailStatusNames,
                      InitIpoDetailStatusNames,
                      InitLocalForeignCodes,
                      InitLocalForeignNames,
                      InitMarketBoardNames,
                      InitSpecialBoardNames}) {
        fill();
    }
}

// Pins what the searches answer for present, absent and nearly right texts. Most searches that
// find nothing give the last index of the table, so a caller can't treat that index as proof of a
// match.
TEST(RefDataCodeTables, SearchesTakeTheFirstMatchAndLandOnTheLastIndexWhenNotFound) {
    // The display names must be set before FillAll, because InitExchangeNames copies them into the
    // exchange table; set later, they would not reach GetExchangeName below.
    SetDisplayNames();
    FillAll();
    using namespace mdlEnum;
    // The lookups run while the list is built, so got already holds the answer when the loop
    // starts; what is the label printed if the comparison fails.
    struct Case {
        const char* what;
        int32_t got;
        int32_t expected;
    };
    // The first element names Case so that the list's type can be deduced; the others convert to
    // it. Case and blanks count in these searches: "BUY" is at 0, but "buy" is not found and gives
    // 5. The alert conditions differ from the rest: an absent name gives 0, not the last index,
    // which is also the answer for whatever stands at 0.
    for (const Case& c : {
             Case{"exchange code 6 (there is none)", GetExchangeIndexByCode("6"), 8},
             {"exchange code empty is ALL", GetExchangeIndexByCode(""), 6},
             {"BUY", GetBuySellIndexByName("BUY"), 0},
             {"buy in lower case", GetBuySellIndexByName("buy"), 5},
             {"Foreign without its blank", GetMarketBoardIndexByName("Foreign"), 6},
             {"Foreign with its blank", GetMarketBoardIndexByName("Foreign "), 5},
             {"instrument type code 1: FUTCUR first", GetInstrumentTypeIndexByCode("1"), 5},
             {"instrument type code 3", GetInstrumentTypeIndexByCode("3"), 10},
             {"instrument type code blank", GetInstrumentTypeIndexByCode(" "), 7},
             {"product ALL", GetProductIndexByName("ALL"), 3},
             {"product not found: the names half's last", GetProductIndexByName("X"), 4},
             {"order status PENDING", GetOrderStatusIndexByName("PENDING"), 0},
             {"alert condition NONE", GetAlertConditionIndexByName("NONE"), 3},
             {"alert condition not found gives 0", GetAlertConditionIndexByName("PRICE"), 0},
             {"alert type not found", GetAlertTypeIndexByName("Equals"), 2},
             {"edition 4 empty name", GetEdition4FillTypeIndexByName(""), 10},
             // The market lists' DAY is edition 4's day order GFD, not its missing name.
             {"order fill type DAY, edition 4", OrderFillTypeIndex("DAY", 4), 0},
             {"order fill type GFD, edition 4", OrderFillTypeIndex("GFD", 4), 0},
             {"order fill type FOK, edition 4", OrderFillTypeIndex("FOK", 4), 3},
             {"order fill type ATC, edition 4", OrderFillTypeIndex("ATC", 4), 5},
             // A name edition 4 lacks keeps the general code its market reads: BSE's GTS.
             {"order fill type GTS, edition 4", OrderFillTypeIndex("GTS", 4), 5},
             {"order fill type GTS, edition 2", OrderFillTypeIndex("GTS", 2), 5},
             {"order fill type blank, edition 4", OrderFillTypeIndex("", 4), 10},
             {"order fill type ATC, edition 1", OrderFillTypeIndex("ATC", 1), 13},
             {"order fill type GFD, edition 3", OrderFillTypeIndex("GFD", 3), 8},
             {"fill type ALL", GetFillTypeIndexByCode("-1"), 7},
             {"market mover", GetMarketMoverIndexByName("LOSERS"), 2},
             {"instrument kind", GetInstrumentKindIndexByCode("9"), 9},
             {"exercise blank", GetExerciseInstructionIndexByCode(" "), 2},
             {"fund order status", GetFundOrderStatusIndexByName("Executed"), 11},
             {"local foreign", GetLocalForeignIndexByName("Foriegn - Foreign"), 2},
         }) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
    // Slot 6 holds the empty code, which is why the search for an empty exchange code above stops
    // at 6 and not at the last index, 8.
    EXPECT_EQ(GetExchangeCode(6), "");
    EXPECT_EQ(GetExchangeName(5), "PELK");
    EXPECT_EQ(GetExchangeName(0), "NSE CM");
    EXPECT_EQ(GetEdition4FillTypeName(12), "");
    // An empty slot does not end a table: slot 7 of these names is empty and slot 16 is still
    // filled.
    EXPECT_EQ(GetFundTransactionTypeName(7), "");
    EXPECT_EQ(GetFundTransactionTypeName(16), "NONE");
    // The stored name ends in a blank. The search for "Foreign" without it therefore passes slot 5
    // and ends on 6.
    EXPECT_EQ(GetMarketBoardName(5), "Foreign ");
    EXPECT_EQ(GetOrderEventName(13), "Modified by Admin");
    EXPECT_EQ(GetFundHistoryStatusName(25), " ");
    EXPECT_EQ(GetIpoDetailStatusName(11), "None");
    EXPECT_EQ(GetConversionStatusName(3), "NONE");
    EXPECT_EQ(GetExerciseStatusName(0), "Exercised");
}

// ErrorOf runs the call and gives the number of the error it raised, or 0 if it raised none, so
// the cases can be compared as plain numbers.
TEST(RefDataCodeTables, AccessByIndexRaisesSubscriptAndOverflowErrors) {
    FillAll();
    using namespace mdlEnum;
    // The product codes stop before index 4, while the product names have an entry there, as the
    // last check of this test shows. An index that is valid for a name is not by itself valid for
    // the code.
    EXPECT_EQ(ErrorOf([] { GetProductCode(4); }), err::kSubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([] { GetOrderTypeName(-1); }), err::kSubscriptOutOfRange);
    EXPECT_EQ(ErrorOf([] { GetMarketMoverCode(6); }), err::kSubscriptOutOfRange);
    // 40000 is above 32767, the top of a 16-bit integer, so the index overflows before it is
    // compared with the bounds. The indexes -1 and 6 fit in 16 bits and fail as subscripts
    // instead.
    EXPECT_EQ(ErrorOf([] { GetOrderTypeName(40000); }), err::kOverflow);
    // The lower end behaves alike: -40000 is below -32768, so the answer is again an overflow and
    // not a subscript error.
    EXPECT_EQ(ErrorOf([] { GetOrderTypeName(-40000); }), err::kOverflow);
    EXPECT_EQ(ErrorOf([] { GetProductName(4); }), 0);
}

// The tables are filled once per process, so what they hold before the first fill is looked at
// in a process of its own, which runs nothing else first.
TEST(RefDataCodeTablesDeathTest, BeforeTheFirstFillEverySlotIsEmpty) {
    // The style is a flag of the whole process, so it is kept here and put back at the end;
    // otherwise later death tests would run under the style set below.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // In the "threadsafe" style the child starts the test program afresh and goes straight to this
    // test. A plain fork would inherit tables that an earlier FillAll in this process had already
    // filled.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit status: 0 if the three conditions hold, 1 if not. Before
    // a fill the search for an empty name stops at slot 0, while "BUY" is not found and lands on
    // the last index, 5. _Exit ends the child at once, without static destructors or exit
    // handlers.
    EXPECT_EXIT(
        {
            using namespace mdlEnum;
            const bool empty = GetBuySellIndexByName("") == 0 &&
                               GetBuySellIndexByName("BUY") == 5 && GetExchangeName(0).isEmpty();
            std::_Exit(empty ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// The exchange table holds its own copies of the display names, so code that changes a display
// name must run InitExchangeNames again before the table shows it. The changes made here stay in
// the shared name set, and a test that reads it has to call SetDisplayNames first.
TEST(RefDataCodeTables, ExchangeNamesAreCopiesOfTheDisplayNamesAtFillTime) {
    SetDisplayNames();
    refdata::MarketDisplayNames().RixFirst.clear();
    mdlEnum::InitExchangeNames();
    // The first empty name is slot 7.
    EXPECT_EQ(mdlEnum::GetExchangeIndexByName(""), 7);
    refdata::MarketDisplayNames().BseEquity = QStringLiteral("BSE NEW");
    // The name was changed after the fill, so slot 1 still gives "BSE CM"; the second fill below
    // brings in "BSE NEW".
    EXPECT_EQ(mdlEnum::GetExchangeName(1), "BSE CM");
    mdlEnum::InitExchangeNames();
    EXPECT_EQ(mdlEnum::GetExchangeName(1), "BSE NEW");
}

// Any control with Clear, AddItem and setListIndex.
struct FakeList {
    std::vector<QString> items;
    // Starts at -1, a value no filler is expected to leave, so an index of 0 after a fill shows
    // that setListIndex was called.
    int index = -1;
    void Clear() { items.clear(); }
    void AddItem(const QString& text) { items.push_back(text); }
    void setListIndex(int i) { index = i; }
};

TEST(RefDataCodeTables, ComboFillersAddTheNamesInIndexOrderAndSelectTheFirst) {
    FillAll();
    FakeList list;
    // A left-over item: if the filler did not clear the list first, "old" would stand before "MKT"
    // in the comparison.
    list.items = {"old"};
    mdlEnum::FillOrderTypeCombo(list);
    EXPECT_EQ(list.items, (std::vector<QString>{"MKT", "LMT", "STPMKT", "STPLMT"}));
    EXPECT_EQ(list.index, 0);
    // The same list is used again without emptying it by hand. With the four order types still in
    // it, the seven board names would give a size of 11.
    mdlEnum::FillMarketBoardCombo(list);
    EXPECT_EQ(list.items.size(), 7u);
    // Seven names put "All" at index 6, the same index that the search for an unknown board name
    // gives.
    EXPECT_EQ(list.items.back(), "All");
    mdlEnum::FillSpecialBoardCombo(list);
    EXPECT_EQ(list.items, (std::vector<QString>{"ODDLOT", "BULK", "AUCTION", "FOREIGN"}));
}

// Pins the digit that stands for a market segment, from an exchange code and type, from a display
// name and type, and from the type alone.
TEST(RefDataGenericCodes, SegmentDigits) {
    SetDisplayNames();
    using namespace mdlGenericCodes;
    struct Case {
        const char* exchange;
        const char* type;
        int16_t segment;
    };
    // The type is read from the start of the text, so a whole contract name such as "FUTIDX
    // PLKFIFTY 25JAN2024" gives 5. The blank in "IPO " counts: "IPOX" is not an issue and gets the
    // equity digit 2. Exchange codes are compared with their case, so "nse" gives 0 like the
    // unknown "XYZ". As NCD commodities have the digit 0 too, a result of 0 does not tell whether
    // the exchange was known.
    for (const Case& c : {Case{"NSE", "FUTIDX PLKFIFTY 25JAN2024", 5},
                          {"MCX", "FUTIRD", 0},
                          {"MCX", "FUTCUR", 8},
                          {"MCX", "OPTCUR USDINR", 8},
                          {"MCX", "EQUITY", 0},
                          {"NSEFO", "EQUITY", 2},
                          {"Vey", "EQUITY", 2},
                          {"Rix", "FUTIRD", 1},
                          {"BSE", "IPO ", 7},
                          {"BSE", "IPOX", 2},
                          {"MCD", "FUTCOM", 9},
                          {"NCD", "FUTCOM", 0},
                          {"XYZ", "FUTIDX", 0},
                          {"nse", "FUTIDX", 0}}) {
        EXPECT_EQ(GetSegmentNo(c.exchange, c.type), c.segment) << c.exchange << " " << c.type;
    }
    // The display name picks the market and the type picks the segment within it: a currency
    // contract gives 8 under "MCX SX" and 1 under "NSE CDS".
    EXPECT_EQ(GetSegmentNoByDisplayName("Vey DAKA", "EQUITY"), 0);
    EXPECT_EQ(GetSegmentNoByDisplayName("Rix DAKA", "EQUITY"), 2);
    EXPECT_EQ(GetSegmentNoByDisplayName("MCX SX", "OPTCUR"), 8);
    EXPECT_EQ(GetSegmentNoByDisplayName("MCD", "FUTCOM"), 9);
    EXPECT_EQ(GetSegmentNoByDisplayName("NSE CDS", "FUTCUR"), 1);
    // A currency investor's session names NSE by its currency segment's name.
    refdata::MarketDisplayNames().NseEquity = QStringLiteral("CDS");
    refdata::MarketDisplayNames().NseCurrency = QStringLiteral("CDS");
    // Two markets now share the text "CDS", and the contract still gets the NSE currency digit.
    // The type is followed by a hyphen here and by a blank elsewhere, so the lookup may not depend
    // on a blank after it.
    EXPECT_EQ(GetSegmentNoByDisplayName("CDS", "FUTCUR-USDINR-27Jan2027-XX"), 1);
    EXPECT_EQ(GetSegmentNoByDisplayName("CDS", "OPTCUR-USDINR-27Jan2027-8300-CE"), 1);
    EXPECT_EQ(GetSegmentNoByDisplayName("CDX", "FUTCUR"), 0);
    // Puts the usual names back, as the set is shared and the two NSE entries were overwritten
    // above.
    SetDisplayNames();
    // GetMarketSegmentNo has no exchange to go by, so a type traded on several markets gets one
    // fixed digit. Leading blanks are dropped: "  FUTIRD" gives 1.
    EXPECT_EQ(GetMarketSegmentNo("IPO "), 7);
    EXPECT_EQ(GetMarketSegmentNo("FUTCOM"), 0);
    EXPECT_EQ(GetMarketSegmentNo("OPTSTK"), 5);
    EXPECT_EQ(GetMarketSegmentNo("  FUTIRD"), 1);
    EXPECT_EQ(GetMarketSegmentNo("EQUITY"), 2);
    // Currency contracts are shown with four decimals and index futures with two; the text after
    // the type plays no part.
    EXPECT_EQ(GetDecimalPlaces("OPTCUR USDINR"), 4);
    EXPECT_EQ(GetDecimalPlaces("FUTIDX"), 2);
}

TEST(RefDataGenericCodes, ExchangeCodesAndDisplayNames) {
    SetDisplayNames();
    using namespace mdlGenericCodes;
    // "Rix DAKA" answers "Rix" here and "Vey" from GetVeyCode. Code that needs to tell the second
    // market from the first must ask GetVeyCode, which gives an empty text for "Rix SL".
    EXPECT_EQ(GetExchangeCodeByDisplayName("Rix DAKA"), "Rix");
    EXPECT_EQ(GetVeyCode("Rix DAKA"), "Vey");
    EXPECT_EQ(GetVeyCode("Rix SL"), "");
    EXPECT_EQ(GetExchangeCodeByDisplayName("NSE F&O"), "NSE");
    // The currency segment's name gives no code, although "NSE F&O" gives "NSE"; the way from a
    // code to a name and back is not symmetrical.
    EXPECT_EQ(GetExchangeCodeByDisplayName("NSE CDS"), "");
    EXPECT_EQ(GetExchangeCodeByDisplayName("NCDEX"), "NCD");
    EXPECT_EQ(GetExchangeDisplayName("Vey"), "Rix DAKA");
    EXPECT_EQ(GetExchangeDisplayName("XYZ"), "");
    // Empties the NSE names one after the other to show the order of fallback: the equity name,
    // then the F&O name, then the currency name.
    refdata::MarketDisplayNames().NseEquity.clear();
    EXPECT_EQ(GetExchangeDisplayName("NSE"), "NSE F&O");
    refdata::MarketDisplayNames().NseFo.clear();
    EXPECT_EQ(GetExchangeDisplayName("NSE"), "NSE CDS");
    // A text equal to two display names takes the first test's code.
    refdata::MarketDisplayNames().BseEquity = QStringLiteral("NSE CDS");
    refdata::MarketDisplayNames().NseEquity = QStringLiteral("NSE CDS");
    // NSE is compared before BSE, so the shared text gives "NSE".
    EXPECT_EQ(GetExchangeCodeByDisplayName("NSE CDS"), "NSE");
}

TEST(RefDataGenericCodes, GroupsTextsPricesAndKeys) {
    using namespace mdlGenericCodes;
    // Futures and options of one kind share a group: "OPTCUR" is in "CURFUT". A type without a
    // group, such as "FUTIRD", gives an empty text. Blanks around the type are ignored.
    EXPECT_EQ(GetInstrumentGroup("OPTSTK"), "FUTOPT");
    EXPECT_EQ(GetInstrumentGroup("FUTIRD"), "");
    EXPECT_EQ(GetInstrumentGroup("OPTCUR"), "CURFUT");
    EXPECT_EQ(GetInstrumentGroup("FUTCOM GOLD"), "COMDERV");
    EXPECT_EQ(GetInstrumentGroup(" EQUITY "), "EQUITY");
    // The texts here are just as long as the part removed or one longer, the lengths at which a
    // wrong count would show first.
    EXPECT_EQ(RemoveLastChar("A"), "");
    EXPECT_EQ(RemoveLastChar("AB"), "A");
    EXPECT_EQ(RemoveLastTwoChars("AB"), "");
    EXPECT_EQ(RemoveLastTwoChars("ABC"), "A");
    // The second argument decides the decimals: 1 gives four, 2 and 5 give two. The value is
    // rounded, not cut, so 12.3456789 becomes 12.3457 or 12.35, and short values are padded, as in
    // 0.50. No thousands separator is added.
    EXPECT_EQ(FormatPrice("12.3456789", 1), "12.3457");
    EXPECT_EQ(FormatPrice("12.3456789", 5), "12.35");
    EXPECT_EQ(FormatPrice("0.5", 2), "0.50");
    EXPECT_EQ(FormatPrice("1234567.5", 2), "1234567.50");
    EXPECT_EQ(FormatPrice("abc", 1), "abc");  // not a number: unchanged
    for (const char c : std::string("*/._!#%")) {
        // FilterSymbolKey changes the key in place through a reference, so the character has to be
        // copied into an int16_t variable first. A key set to 0 is a refused character.
        int16_t key = c;
        FilterSymbolKey(key);
        EXPECT_EQ(key, 0) << c;
    }
    // The backspace and the tab are in the list because a filter that refused them would stop the
    // user from correcting the text or leaving the field.
    for (const char c : std::string("09AZaz&()+- \b\t")) {
        int16_t key = c;
        FilterSymbolKey(key);
        EXPECT_EQ(key, c) << c;
    }
}

TEST(RefDataBoardCodes, NamesCodesPositionsAndStatuses) {
    using namespace mdlGenericCodes;
    struct Case {
        QString got;
        const char* expected;
    };
    // The functions treat their input differently. GetBoardName wants the exact code, so "nr" and
    // " NR" give nothing; GetBoardIndex ignores case; GetBoardCode ignores case and outer blanks;
    // GetSecurityStatusName ignores case but not blanks, and answers "None" for an unknown code.
    // They don't cover the same codes either: "AL" has an index but no name. The indexes "5" and
    // "6" are the slots of "Foreign " and "All" in the board names.
    for (const Case& c : {Case{GetBoardName("NR"), "Normal"},
                          {GetBoardName("nr"), ""},
                          {GetBoardName("AL"), ""},
                          {GetBoardName("BL"), "Big Lot"},
                          {GetBoardName(" NR"), ""},
                          {GetBoardIndex("nr"), "0"},
                          {GetBoardIndex("CR"), ""},
                          {GetBoardIndex("AL"), "6"},
                          {GetBoardIndex("FR"), "5"},
                          {GetBoardIndex("sp"), "1"},
                          {GetBoardCode("  oddlot "), "OD"},
                          {GetBoardCode("CROSS REPORTING"), "CR"},
                          {GetBoardCode("BIG LOT"), "BL"},
                          {GetBoardCode("All"), "AL"},
                          {GetBoardCode("Normal Board"), ""},
                          {GetSecurityStatusName("ts"), "Trading Suspended"},
                          {GetSecurityStatusName(" TS"), "None"},
                          {GetSecurityStatusName("MA"), "Maturity"},
                          {GetSecurityStatusName("XX"), "None"}}) {
        EXPECT_EQ(c.got, QString::fromUtf8(c.expected));
    }
}

}  // namespace

namespace {

// The program's source: the SettingStore library bound by name, asked at every call.
TEST(RefDataSettings, TheLibrariesAnswerWhenNoSourceIsInstalled) {
    pelk::testing::TempRoot root;
    // The setters are taken from the library that the settings read, so a value set through them
    // should come back through refdata::Settings().
    const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    ASSERT_NE(store, 0u);
    auto* setNseEq = platform::BindProc<int32_t(int32_t)>(store, "SetNseEQEnabled");
    auto* setSettlor = platform::BindProc<int32_t(const char*)>(store, "SetSettlorFileName");
    auto* setOffice = platform::BindProc<int32_t(const char*)>(store, "SetOfficeID");
    // Stops the test if a setter was not found, since calling a null function pointer would end
    // the whole run.
    ASSERT_TRUE(setNseEq && setSettlor && setOffice);
    // The reference is taken before anything is set. The later changes are seen through it, so an
    // answer may not be kept from an earlier call.
    refdata::SettingSource& settings = refdata::Settings();
    setNseEq(1);
    EXPECT_TRUE(settings.Enabled(refdata::Market::NseEquity));
    // Turns the same flag off again: a cached 1 would pass the first check and fail this one.
    setNseEq(0);
    EXPECT_FALSE(settings.Enabled(refdata::Market::NseEquity));
    EXPECT_FALSE(settings.Enabled(refdata::Market::Mcd));
    setSettlor("SETL0115.dat");
    EXPECT_EQ(settings.SettlorFileName(), "SETL0115.dat");
    setOffice("OFF7");
    EXPECT_EQ(settings.OfficeID(), "OFF7");
}

}  // namespace
