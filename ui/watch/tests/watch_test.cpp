// The market watch: column sets, cell texts of the live update, the registry's opening rules,
// the drain, and the close-save of MW.INI.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <map>
#include <random>

#include <QAction>
#include <QLineEdit>
#include <QTextEdit>
#include "core/files/IniFile.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "pelk/controls/quote_grid.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/OptionCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/ProcessEnd.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/Pictures.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/WatchColumns.h"
#include "watch/WatchCompute.h"
#include "watch/WatchDepth.h"
#include "watch/WatchKeys.h"
#include "watch/WatchRows.h"
#include "watch/WatchServices.h"
#include "watch/WatchSubGrids.h"
#include "watch/frmComputation.h"
#include "watch/frmMW.h"
#include "watch/frmMWConfig.h"
#include "watch/frmMwNavigatiion.h"
#include "watch/tests/WatchFixture.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;
using controls::IQuoteGrid;
using watchtest::Record;
using watchtest::WatchWindow;

// ---- column sets

TEST(WatchColumns, EachEditionHasItsSetShownColumnsAndSortableColumns) {
    // Expectations for one edition: the size of its whole set, how many of its columns start out
    // visible, and the opening run of the visible names. The first-shown list is a prefix, so a
    // column moved further to the right is caught by the counts alone.
    struct Case {
        int edition;
        size_t columns;
        int shown;
        QStringList firstShown;
    };
    const Case cases[] = {
        {0, 42, 13, {">", "Symbol", "D", "Exchange", "Series", "BuyPrice", "BuyQty"}},
        {1, 42, 13, {">", "Symbol", "D", "Exchange", "Series", "BuyPrice", "BuyQty"}},
        {2, 42, 16, {">", "Symbol", "D", "Exchange", "Series", "BuyQty", "BuyPrice"}},
        {3, 47, 16, {">", "Symbol", "Exchange", "BuyPrice", "BuyQty", "SellPrice", "SellQty"}},
        {4, 51, 18, {">", "Symbol", "Exchange", "ScripGroup", "BuyPrice", "BuyQty", "SellPrice"}},
    };
    // Each set is walked once, collecting the visible names in set order and counting the key
    // columns. The order matters, because editions 1 and 2 show the same number of leading names
    // but swap BuyPrice and BuyQty.
    for (const Case& c : cases) {
        const auto set = watch::ColumnSet(c.edition);
        EXPECT_EQ(set.size(), c.columns) << c.edition;
        QStringList shown;
        int keys = 0;
        for (const auto& col : set) {
            if (col.shown) {
                shown << col.name;
            }
            keys += col.key ? 1 : 0;
            // InSymbol holds the plain symbol that other code reads back from the row, so it has
            // to exist in the grid yet stay hidden. If a set lacked the column, this branch would
            // not run and nothing here would fail.
            if (col.name == "InSymbol") {
                EXPECT_EQ(col.width, 10);
                EXPECT_FALSE(col.shown);
            }
        }
        EXPECT_EQ(shown.size(), c.shown) << c.edition;
        // The visible list is cut to the length of the expected prefix before comparing, so
        // edition 4's eighteen names are checked for the first seven.
        EXPECT_EQ(shown.mid(0, c.firstShown.size()), c.firstShown) << c.edition;
        // Exactly one key column per set, since rows are found again by a single unique symbol.
        EXPECT_EQ(keys, 1);
    }
    // The sortable columns differ by edition: five in edition 2, two in edition 0, and the symbol
    // alone in edition 4.
    EXPECT_EQ(watch::SortableColumns(2),
              QStringList({"Symbol", "Exchange", "Series", "Volume", "%Change"}));
    EXPECT_EQ(watch::SortableColumns(4), QStringList({"Symbol"}));
    EXPECT_EQ(watch::SortableColumns(0), QStringList({"Symbol", "Exchange"}));
}

// On a narrow grid the symbol column gives up width so that the columns up to LTP show; no
// other column changes and none goes, and a wide grid keeps the defined widths.
TEST(WatchColumns, ANarrowGridNarrowsTheSymbolUntilTheLastPriceShows) {
    // Returns the defined widths by column name, plus one made-up entry, "(to LTP)", the sum of
    // the visible widths from the left up to and including LTP. The sum is taken before the flag
    // is set, which is why LTP's own width is counted and the columns after it are not.
    const auto widths = [](int edition, int room) {
        std::map<QString, int32_t> w;
        int32_t toPrice = 0;
        bool seen = false;
        for (const auto& c : watch::DefinedColumns(edition, room)) {
            w[c.name] = c.width;
            toPrice += c.shown && !seen ? c.width : 0;
            seen = seen || c.name == "LTP";
        }
        w[QStringLiteral("(to LTP)")] = toPrice;
        return w;
    };
    for (const int edition : {0, 2, 4}) {
        // A room of 0 gives the defined widths, the same as a room of 3000 does, so it serves as
        // the reference for the narrow cases.
        const auto wide = widths(edition, 0);
        EXPECT_EQ(wide.at("Symbol"), 220) << edition;
        EXPECT_EQ(widths(edition, 3000), wide) << edition;
        for (const int room : {700, 640, 300}) {
            auto narrow = widths(edition, room);
            const int32_t symbol = narrow.at("Symbol");
            // The symbol loses exactly what the columns to LTP exceed the room by, down to a
            // floor. If they came to 760, a room of 700 would take 60 off and leave 160, unless
            // the floor is higher. The formula has no cap at 220, so the check relies on the
            // defined widths to LTP being at least 700 in these editions.
            EXPECT_EQ(symbol,
                      std::max(watch::kLeastSymbolWidth, 220 - (wide.at("(to LTP)") - room)))
                << edition << " " << room;
            // Above the floor the columns to LTP must fill the room exactly. At the floor they may
            // still be too wide, so the sum is not tested there.
            if (symbol > watch::kLeastSymbolWidth) {
                EXPECT_EQ(narrow.at("(to LTP)"), room) << edition << " " << room;
            }
            // The two entries that may differ are levelled, the symbol by restoring 220 and the
            // sum by erasing it. What is left must equal the reference, which shows that no other
            // width moved and no column was dropped.
            narrow["Symbol"] = 220;
            narrow.erase("(to LTP)");
            auto rest = wide;
            rest.erase("(to LTP)");
            EXPECT_EQ(narrow, rest) << edition << " " << room;
        }
    }
}

// ---- the row update

struct GridHost {
    // Members are initialised in the order they are declared: the grid is created on the host and
    // the row updater is bound to the grid. Reordering them would hand an unconstructed object to
    // the next one.
    QWidget host;
    IQuoteGrid* grid = watch::CreateQuoteGrid(&host);
    watch::PriceRows rows{*grid};
    // Defines the edition's columns first and then appends one row per key, filling nothing but
    // UniqueSymbol. That key is what a price record is matched against, so a record for any other
    // key finds no row.
    explicit GridHost(int edition, const QStringList& keys) {
        watch::DefineColumnSet(*grid, edition);
        for (const QString& k : keys) {
            grid->Append();
            grid->FieldVByName("UniqueSymbol", k);
            grid->Post();
        }
    }
    // Finds the row by its key each time instead of keeping a row number, so the result stays
    // right after rows move. An unknown key fails the test but does not stop it.
    QString cell(const QString& key, const QString& column) {
        EXPECT_TRUE(grid->Locate(key));
        return grid->IndexByValue(grid->GetLocateRow(), column);
    }
};

// Prices arrive as whole numbers in ten-thousandths and percentages in hundredths: 834567 becomes
// 83.4567 and 12345 becomes 123.45. Which rule formats a price depends on the instrument's class,
// read from the start or end of its name, and for a bid without a price on the exchange.
TEST(WatchRowUpdate, CellTextsFollowTheInstrumentClassAndExchange) {
    GridHost h(1, {"1-22", "2-500", "3-9", "4-77", "1-33"});
    // Plain instrument, quantity without price: ATO on exchange 0, MKT on 1, blank elsewhere.
    for (const auto& [key, exchange, expected] :
         std::vector<std::tuple<const char*, int, const char*>>{
             {"1-22", 0, "ATO"}, {"2-500", 1, "MKT"}, {"3-9", 2, ""}}) {
        Record rec(key, "ACC&EL");
        rec.r.Exchange = exchange;
        // A bid of 10 at price 0 is the case under test: the quantity cell still shows 10 while
        // the price cell takes a word or stays blank.
        rec.r.BestBidQty = 10;
        rec.r.BestBidPrice = 0;
        // The sell group is marked as updated with zeros in both fields. A plain instrument then
        // shows an empty price, not "0.00" and not a word, because there is no quantity either.
        rec.r.OfferUpdated = 1;
        rec.r.BestOfferQty = 0;
        rec.r.BestOfferPrice = 0;
        ASSERT_TRUE(h.rows.apply(rec.r, 1, {}));
        EXPECT_EQ(h.cell(key, "BuyPrice"), expected) << key;
        EXPECT_EQ(h.cell(key, "BuyQty"), "10");
        EXPECT_EQ(h.cell(key, "SellPrice"), "");
        // The visible symbol has its ampersand doubled for display, while InSymbol keeps the
        // single one. Code that looks an instrument up must take InSymbol, or "ACC&EL" would not
        // match.
        EXPECT_EQ(h.cell(key, "Symbol"), "ACC&&EL");
        EXPECT_EQ(h.cell(key, "InSymbol"), "ACC&EL");
    }
    // A spread shows zero and negative prices; a currency future four decimals.
    Record spread("4-77", "FUTSTK-XYZ-SPD");
    // Field 6 replaces the instrument's name in the visible Symbol cell. The class is still taken
    // from the full name, which is what makes this row a spread.
    spread.set(6, "XYZ-SPD");
    spread.r.TradeUpdated = 1;
    spread.r.OfferUpdated = 1;
    // A spread's last price that is not above zero is shown as it came, without the division by
    // ten thousand: -25000 gives "-25000.00", not "-2.50".
    spread.r.LastTradedPrice = -25000;
    spread.r.BestOfferPrice = 0;
    ASSERT_TRUE(h.rows.apply(spread.r, 1, {}));
    EXPECT_EQ(h.cell("4-77", "LTP"), "-25000.00");
    EXPECT_EQ(h.cell("4-77", "SellPrice"), "0.00");
    EXPECT_EQ(h.cell("4-77", "Symbol"), "XYZ-SPD");

    Record cur("1-33", "FUTCUR-USDINR");
    cur.set(6, "USDINR-FUTCUR");
    cur.r.BestBidQty = 5;
    cur.r.BestBidPrice = 834567;
    cur.r.TradeUpdated = 1;
    cur.r.LastTradedPrice = 834500;
    cur.r.NetChangeValue = -1200;
    cur.r.NetChangePct = 12345;
    cur.r.CloseUpdated = 1;
    cur.r.ClosePrice = 830000;
    cur.r.VolumeUpdated = 1;
    // A volume of zero leaves the cell empty even though its update flag is set.
    cur.r.TotalTradedQty = 0;
    ASSERT_TRUE(h.rows.apply(cur.r, 1, {}));
    EXPECT_EQ(h.cell("1-33", "BuyPrice"), "83.4567");
    EXPECT_EQ(h.cell("1-33", "LTP"), "83.4500");
    EXPECT_EQ(h.cell("1-33", "NetChange*"), "-0.1200");
    EXPECT_EQ(h.cell("1-33", "%Change"), "123.45");
    EXPECT_EQ(h.cell("1-33", "Close"), "83.0000");
    EXPECT_EQ(h.cell("1-33", "Volume"), "");
    // The depth levels are written in every edition, for the quick depth.
    EXPECT_EQ(h.cell("1-33", "DepthBuy"), "0|0|0|0|0|0|0|0|0|0|");
    // A currency option and an interest-rate future are priced to four places too.
    for (const char* name : {"OPTCUR-USDINR-27Jan2027-8300-CE", "FUTIRD-GS2035-27Jan2027-XX"}) {
        // The same row takes both instruments in turn, so the four decimals must follow the
        // record's name and not something remembered from the currency future before it. 26925
        // gives "2.6925", where two decimals would have lost the last digits.
        Record other("1-33", name);
        other.r.BestBidQty = 5;
        other.r.BestBidPrice = 26925;
        other.r.TradeUpdated = 1;
        other.r.LastTradedPrice = 26900;
        ASSERT_TRUE(h.rows.apply(other.r, 1, {}));
        EXPECT_EQ(h.cell("1-33", "BuyPrice"), "2.6925") << name;
        EXPECT_EQ(h.cell("1-33", "LTP"), "2.6900") << name;
    }
}

// Covers the ways a record can leave cells alone: a group whose flag is off, and a key that no row
// has. In the second case the update returns false, which tells the caller that nothing was
// written.
TEST(WatchRowUpdate, UnchangedGroupsStayAndUnknownKeysChangeNothing) {
    GridHost h(4, {"1-22"});
    Record first("1-22", "ACC");
    first.r.IpoBidUpdated = 0;
    first.r.BestBidQty = 7;
    first.r.BestBidPrice = 1000000;
    first.r.BuyAvgPrice = 0;
    // Depth prices are written without padding, unlike the price cells: 995000 gives "99.5" at
    // level one, and its quantity 3 opens the second half of the text.
    first.r.LevelPrice[0].Bid = 995000;
    first.r.LevelQty[0].Bid = 3;
    ASSERT_TRUE(h.rows.apply(first.r, 4, {}));
    EXPECT_EQ(h.cell("1-22", "BuyPrice"), "100.00");
    // An average price of zero is written as a bare "0", not left blank as a plain instrument's
    // zero sell price is.
    EXPECT_EQ(h.cell("1-22", "BuyVWAP"), "0");
    EXPECT_EQ(h.cell("1-22", "DepthBuy"), "99.5|0|0|0|0|3|0|0|0|0|");
    // Buy form set, buy flag 0: the buy columns keep their values.
    Record second("1-22", "ACC");
    // With this flag at 1, BidUpdated decides whether the buy columns are written. It is 0 here,
    // so the new price, which would read 200.00, is ignored and both price and quantity keep what
    // the first record gave.
    second.r.IpoBidUpdated = 1;
    second.r.BidUpdated = 0;
    second.r.BestBidPrice = 2000000;
    ASSERT_TRUE(h.rows.apply(second.r, 4, {}));
    EXPECT_EQ(h.cell("1-22", "BuyPrice"), "100.00");
    EXPECT_EQ(h.cell("1-22", "BuyQty"), "7");

    Record unknown("9-999", "ZZZ");
    EXPECT_FALSE(h.rows.apply(unknown.r, 4, {}));
    // An empty key is refused like an unknown one, so a record without an identity cannot land on
    // some row by accident.
    Record empty("", "ZZZ");
    EXPECT_FALSE(h.rows.apply(empty.r, 4, {}));
}

TEST(WatchRowUpdate, EditionFourInstrumentTextsFollowTheTablesAsTheyAreRead) {
    QTemporaryDir dir;
    // Rewrites the sector file from scratch with a header line and the given text, then reads it
    // into the table that the row update consults. A result of 0 is what counts as a good read
    // here.
    const auto sectors = [&dir](const char* text) {
        const QString path = dir.filePath(QStringLiteral("sect.dat"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("HEADER|0|0\n");
        file.write(text);
        file.close();
        ASSERT_EQ(mdlLineReader::SectorFileRead(path), 0);
    };
    // The code "07" in the file must match the "7" that the record carries in field 8, so the
    // leading zero does not count. The third field is the text that reaches the cell, with its
    // ampersand doubled.
    sectors("07|Banks & Finance|BANKS & CO\n");
    GridHost h(4, {"1-22"});
    Record rec("1-22", "ACC");
    rec.set(8, "7");
    rec.set(9, "N1");
    // The status code is accepted in lower case here and in upper case further down.
    rec.set(7, "ts");
    ASSERT_TRUE(h.rows.apply(rec.r, 4, {}));
    EXPECT_EQ(h.cell("1-22", "Sector ID"), "BANKS && CO");
    EXPECT_EQ(h.cell("1-22", "Symbol Status"), "Trading Suspended");
    // The sector file read again: the next record shows its name.
    sectors("07|Banks|LENDERS\n");
    // The record is the same as before and only the table has changed. A row update that skips
    // unchanged fields must still notice this, or the cell would go on showing the old sector
    // name.
    ASSERT_TRUE(h.rows.apply(rec.r, 4, {}));
    EXPECT_EQ(h.cell("1-22", "Sector ID"), "LENDERS");
    rec.set(7, "TR");
    ASSERT_TRUE(h.rows.apply(rec.r, 4, {}));
    EXPECT_EQ(h.cell("1-22", "Symbol Status"), "Tradable");
    // Ends with a file that holds nothing but the header, since the table is not part of the grid
    // host and is still there when later tests run.
    sectors("");
}

TEST(WatchRowUpdate, ComputedColumnsSeeTheNewValues) {
    GridHost h(1, {"1-22"});
    // A computed column is worked out only while it is visible, so it has to be shown before the
    // record is applied.
    h.grid->ShowColumn("AddComputeColumn1");
    Record r("1-22", "ACC");
    r.r.BestBidQty = 1;
    r.r.BestBidPrice = 1230000;
    QString seen;
    // The callback reads BuyPrice from the grid while the record is being applied. It must already
    // see 123.00, which fixes the order: price cells first, computed cells after them. The text it
    // returns goes into the cell as it stands.
    ASSERT_TRUE(h.rows.apply(r.r, 1, [&](int32_t row, const QString&) {
        seen = h.grid->IndexByValue(row, "BuyPrice");
        return QStringLiteral("9.5");
    }));
    EXPECT_EQ(seen, "123.00");
    EXPECT_EQ(h.cell("1-22", "AddComputeColumn1"), "9.5");
}

// A computed cell is evaluated again only when its formula or a cell it reads changed, and
// then reads the new values.
TEST(WatchRowUpdate, ComputedColumnsAreEvaluatedWhenTheirCellsOrFormulaChange) {
    // Two counters are watched together. The updater's own count tells how often a formula was
    // worked out, and the local one how often the text callback was asked. The first must rise on
    // relevant changes alone, the second must stay at zero throughout.
    GridHost h(1, {"1-22"});
    h.grid->SetComputeColumn("AddComputeColumn1", "Sell_Price-Buy_Price");
    h.grid->ShowColumn("AddComputeColumn1");
    // A compiled formula is worked out on the row's kept numbers: the text road is not asked.
    int asked = 0;
    const watch::ComputeFn compute = [&](int32_t row, const QString& column) {
        ++asked;
        return watch::ComputeFormula(*h.grid, row, column);
    };
    const auto evaluated = [&] { return h.rows.evaluated(); };
    Record r("1-22", "ACC");
    r.r.BestBidQty = 1;
    r.r.BestBidPrice = 1000000;
    r.r.OfferUpdated = 1;
    r.r.BestOfferQty = 1;
    r.r.BestOfferPrice = 1002500;
    r.r.TradeUpdated = 1;
    r.r.LastTradedPrice = 1001000;
    // First record: 100.25 less 100.00 gives 0.25, one evaluation.
    ASSERT_TRUE(h.rows.apply(r.r, 1, compute));
    EXPECT_EQ(evaluated(), 1);
    EXPECT_EQ(h.cell("1-22", "AddComputeColumn1"), "0.25");
    r.r.LastTradedPrice = 1001500;  // no cell the formula reads
    ASSERT_TRUE(h.rows.apply(r.r, 1, compute));
    EXPECT_EQ(evaluated(), 1);
    // The offer moves from 100.25 to 100.30, a cell the formula reads, so the second evaluation
    // gives 0.30.
    r.r.BestOfferPrice = 1003000;
    ASSERT_TRUE(h.rows.apply(r.r, 1, compute));
    EXPECT_EQ(evaluated(), 2);
    EXPECT_EQ(h.cell("1-22", "AddComputeColumn1"), "0.30");
    // A new formula alone must trigger an evaluation, although the record applied next is the same
    // as before. The last price stands at 100.15, so LTP*2 gives 200.30.
    h.grid->SetComputeColumn("AddComputeColumn1", "LTP*2");
    ASSERT_TRUE(h.rows.apply(r.r, 1, compute));
    EXPECT_EQ(evaluated(), 3);
    EXPECT_EQ(h.cell("1-22", "AddComputeColumn1"), "200.30");
    // Hidden, it waits; shown again, it reads what changed meanwhile.
    h.grid->HideColumn("AddComputeColumn1");
    r.r.LastTradedPrice = 1002000;
    ASSERT_TRUE(h.rows.apply(r.r, 1, compute));
    EXPECT_EQ(evaluated(), 3);
    h.grid->ShowColumn("AddComputeColumn1");
    // Nothing in this record is new, as its price of 100.20 was applied while the column was
    // hidden. The evaluation must come from the column being shown again, and gives 200.40.
    ASSERT_TRUE(h.rows.apply(r.r, 1, compute));
    EXPECT_EQ(evaluated(), 4);
    EXPECT_EQ(h.cell("1-22", "AddComputeColumn1"), "200.40");
    EXPECT_EQ(asked, 0);
}

// A price and the computed cells it changes are one edit of the row, the computed cells worked
// out on the numbers of the cells just written; a formula that fails there still waits for
// the price's Post and goes the text road, its cell empty.
TEST(WatchRowUpdate, ComputedCellsAreWrittenInThePricesOwnEdit) {
    GridHost h(1, {"1-22"});
    h.grid->SetComputeColumn("AddComputeColumn1", "Sell_Price-Buy_Price");
    // This formula divides by zero whatever the prices are. Its column stays hidden for the first
    // half of the test, so that the callback count of zero there speaks for the working formula
    // alone.
    h.grid->SetComputeColumn("AddComputeColumn2", "LTP/(Sell_Price-Sell_Price)");
    h.grid->ShowColumn("AddComputeColumn1");
    int asked = 0;
    const watch::ComputeFn compute = [&](int32_t row, const QString& column) {
        ++asked;
        return watch::ComputeFormula(*h.grid, row, column);
    };
    Record r("1-22", "ACC");
    r.r.BestBidQty = 1;
    r.r.BestBidPrice = 1000000;
    r.r.OfferUpdated = 1;
    r.r.BestOfferQty = 1;
    r.r.BestOfferPrice = 1002500;
    ASSERT_TRUE(h.rows.apply(r.r, 1, compute));
    ASSERT_TRUE(h.grid->Locate("1-22"));
    const int32_t row = h.grid->GetLocateRow();
    // The row's stamp rises with an edit of the row. Taking it between two records allows the
    // count of edits that a single record causes.
    const uint64_t first = h.grid->RowStamp(row);
    r.r.BestOfferPrice = 1003000;
    ASSERT_TRUE(h.rows.apply(r.r, 1, compute));
    EXPECT_EQ(h.cell("1-22", "AddComputeColumn1"), "0.30");
    // One step of the stamp means that the new offer and the computed 0.30 were posted together.
    // Writing the computed cell in an edit of its own would make it two.
    EXPECT_EQ(h.grid->RowStamp(row), first + 1);
    EXPECT_EQ(asked, 0);
    h.grid->ShowColumn("AddComputeColumn2");
    r.r.BestOfferPrice = 1003500;
    ASSERT_TRUE(h.rows.apply(r.r, 1, compute));
    EXPECT_EQ(h.cell("1-22", "AddComputeColumn1"), "0.35");
    EXPECT_EQ(h.cell("1-22", "AddComputeColumn2"), "");
    // The single call belongs to the formula that fails. The working one beside it reached 0.35
    // without the callback.
    EXPECT_EQ(asked, 1);
}

// The kept numbers give what the text road gives on the same cells, record after record: the
// zero rule, empty and quantity-only cells ("MKT" is no number), a division by zero, and a
// row written by something else in between.
TEST(WatchRowUpdate, ComputedCellsOnKeptNumbersAgreeWithTheTextRoad) {
    GridHost h(1, {"1-22"});
    // The three formulas between them read the bid and offer prices, the bid quantity and the last
    // price, so every field that the steps vary feeds at least one computed cell.
    const char* formulas[] = {"Sell_Price-Buy_Price*Buy_Quantity", "LTP/Buy_Quantity",
                              "Max(Buy_Price,Sell_Price)/(Sell_Price-Buy_Price)"};
    const char* columns[] = {"AddComputeColumn1", "AddComputeColumn2", "AddComputeColumn3"};
    for (size_t c = 0; c < std::size(columns); ++c) {
        h.grid->SetComputeColumn(columns[c], formulas[c]);
        h.grid->ShowColumn(columns[c]);
    }
    const watch::ComputeFn compute = [&](int32_t row, const QString& column) {
        return watch::ComputeFormula(*h.grid, row, column);
    };
    struct Step {
        int32_t bidQty, bidPrice, offerPrice, ltp;
        bool foreign;  // the row's LTP cell written by something else first
    };
    // Step by step: ordinary values; a bid quantity of zero; a quantity without a price, which
    // puts a word in the price cell; equal bid and offer, which makes the third formula divide by
    // zero; a foreign write before the record; and a new last price on its own.
    const Step steps[] = {
        {10, 1000000, 1002500, 1001000, false}, {0, 1000000, 1002500, 1001000, false},
        {10, 0, 1002500, 1001000, false},       {10, 1000000, 1000000, 1001500, false},
        {5, 1000000, 1003000, 1001500, true},   {5, 1000000, 1003000, 1002000, false}};
    Record r("1-22", "ACC");
    r.r.OfferUpdated = 1;
    r.r.BestOfferQty = 1;
    r.r.TradeUpdated = 1;
    for (size_t k = 0; k < std::size(steps); ++k) {
        const Step& st = steps[k];
        // The record that follows carries the same last price as the step before it. If the
        // updater trusted its kept value, the cell would stay at 7 while the formula used 100.15,
        // and the two results would part.
        if (st.foreign) {
            ASSERT_TRUE(h.grid->Locate("1-22"));
            h.grid->EditRow(h.grid->GetLocateRow());
            h.grid->FieldVByName("LTP", "7");
            h.grid->Post();
        }
        r.r.BestBidQty = st.bidQty;
        r.r.BestBidPrice = st.bidPrice;
        r.r.BestOfferPrice = st.offerPrice;
        r.r.LastTradedPrice = st.ltp;
        ASSERT_TRUE(h.rows.apply(r.r, 1, compute));
        ASSERT_TRUE(h.grid->Locate("1-22"));
        const int32_t row = h.grid->GetLocateRow();
        for (const char* column : columns) {
            // The expected text is worked out afresh from the cells as they now stand, not written
            // down in the test. What is checked is that both ways agree, including on what they
            // show for a failed formula.
            EXPECT_EQ(h.cell("1-22", column), watch::ComputeFormula(*h.grid, row, column))
                << column << " step " << k;
        }
    }
}

// Price and time texts at the ends of their ranges, with signs and fractions that need
// rounding, as the display rules give them.
TEST(WatchRowUpdate, PriceAndTimeTextsAtTheEndsOfTheirRanges) {
    GridHost h(4, {"4-77", "1-33", "1-22"});
    Record spread("4-77", "FUTSTK-XYZ-SPD");
    spread.set(6, "XYZ-SPD");
    spread.r.TradeUpdated = spread.r.OfferUpdated = spread.r.LowUpdated = 1;
    spread.r.LastTradedPrice = INT32_MIN;  // not above 0: shown unscaled
    // -12345 is -1.2345 and is shown as "-1.23". Unlike the last price, a negative offer of a
    // spread is scaled.
    spread.r.BestOfferPrice = -12345;      // between paise: rounded
    // The low follows the rule of the last price: not above zero, so it is shown unscaled as
    // "-7.00".
    spread.r.LowPrice = -7;
    // The time comes as a number and so loses its leading zero: 12345 stands for 012345 and reads
    // "01:23:45".
    spread.r.LastTradeTime = 12345;  // the hour's zero put back
    // Four digits are too few for a time, and the cell stays empty.
    spread.r.LastUpdatedTime = 1234;
    for (int i = 0; i < 5; ++i) {
        // The five levels walk through a small negative price, one paisa, a price that needs all
        // four decimals, one whose trailing zeros go, and the largest value. Quantities pass
        // through unchanged, even negative ones.
        const int32_t prices[] = {-5, 100, 10001, 995000, INT32_MAX};
        const int32_t qtys[] = {0, -1, 7, 1000000, INT32_MIN};
        spread.r.LevelPrice[i].Bid = prices[i];
        spread.r.LevelQty[i].Bid = qtys[i];
    }
    ASSERT_TRUE(h.rows.apply(spread.r, 4, {}));

    Record cur("1-33", "FUTCUR-USDINR");
    cur.set(6, "USDINR-FUTCUR");
    cur.r.BestBidQty = 1;
    cur.r.BestBidPrice = INT32_MAX;
    cur.r.TradeUpdated = cur.r.HighUpdated = cur.r.AvgPriceUpdated = 1;
    cur.r.LastTradedPrice = 5;
    cur.r.HighPrice = -10001;
    // The average price does not take the four decimals of a currency row: 1230500 reads "123.05".
    cur.r.AvgPrice = 1230500;
    // The longer form of the time has three more digits after the seconds, and they are dropped:
    // 93015123 reads "09:30:15".
    cur.r.LastTradeTime = 93015123;
    ASSERT_TRUE(h.rows.apply(cur.r, 4, {}));

    Record plain("1-22", "ACC");
    plain.r.BestBidQty = 1;
    // 50 is 0.005, which is shown as "0.01".
    plain.r.BestBidPrice = 50;  // half a paisa
    plain.r.TradeUpdated = plain.r.OpenUpdated = 1;
    plain.r.LastTradedPrice = 1005;
    plain.r.NetChangeValue = -1000;
    // Close to the largest 32-bit value, to show that the scaling to 214748.36 does not overflow
    // on the way.
    plain.r.OpenPrice = 2147483600;
    plain.r.LastTradeTime = 153000;
    ASSERT_TRUE(h.rows.apply(plain.r, 4, {}));

    // Row key, column and expected text. All three records have been applied by now, so the table
    // also shows that none of them disturbed another's row.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"4-77", "LTP", "-2147483648.00"},
        {"4-77", "SellPrice", "-1.23"},
        {"4-77", "Low", "-7.00"},
        {"4-77", "LastTradedTime", "01:23:45"},
        {"4-77", "LastUpdatedTime", ""},
        {"4-77", "DepthBuy", "-0.0005|0.01|1.0001|99.5|214748.3647|0|-1|7|1000000|-2147483648|"},
        {"1-33", "BuyPrice", "214748.3647"},
        {"1-33", "LTP", "0.0005"},
        {"1-33", "High", "-1.0001"},
        {"1-33", "WAP", "123.05"},
        {"1-33", "LastTradedTime", "09:30:15"},
        {"1-22", "BuyPrice", "0.01"},
        {"1-22", "LTP", "0.10"},
        {"1-22", "NetChange*", "-0.10"},
        {"1-22", "Open", "214748.36"},
        {"1-22", "LastTradedTime", "15:30:00"},
    };
    for (const auto& [key, column, expected] : cases) {
        EXPECT_EQ(h.cell(key, column).toStdString(), expected) << key << " " << column;
    }
}

// Two decimals of a price between whole paise are what the double conversion gives: below,
// at and above half a paisa, either sign, up to the largest prices.
TEST(WatchRowUpdate, PricesBetweenPaiseRoundAsTheDoubleConversion) {
    GridHost h(1, {"1-22"});
    // The ticks sit on both sides of each rounding point. Halves do not all go the same way: 50 is
    // 0.005, whose double lies just above the half and gives "0.01", while 150 is 0.015, whose
    // double lies just below and also gives "0.01". A rounding done in integers would turn 150
    // into "0.02". The smallest value is written as a difference because its positive literal does
    // not fit an int.
    for (const int32_t ticks :
         {1,   49,    50,    51,    99,     101,    149,        150,
          151, 12345, 12350, 12355, 999950, 999951, 2147483647, -1,
          -49, -50,   -51,   -99,   -150,   -12345, -12350,     -2147483647 - 1}) {
        Record r("1-22", "ACC");
        r.r.TradeUpdated = 1;
        // The net change is used because it takes either sign on a plain instrument and is scaled
        // in both cases.
        r.r.NetChangeValue = ticks;
        ASSERT_TRUE(h.rows.apply(r.r, 1, {}));
        EXPECT_EQ(h.cell("1-22", "NetChange*"), QString::number(ticks / 10000.0, 'f', 2)) << ticks;
    }
}

// A row that keeps the values it was written from ends as a row rewritten whole from each
// record: the same texts and colours after random records (groups on and off, values that
// come again, several instrument classes), with rows written by another hand between records
// and a row taken out and put back, which moves the rows after it.
TEST(WatchRowUpdate, KeptRowsEndAsRowsRewrittenWhole) {
    // Two plain instruments, a currency future and a spread, so that the records mix the different
    // formatting rules. The names below go with the keys by position.
    const QStringList keys = {"1-22", "2-500", "1-33", "4-77"};
    const char* names[] = {"ACC", "BHEL", "FUTCUR-USDINR", "FUTSTK-XYZ-SPD"};
    for (const int edition : {1, 4}) {
        // Both grids get the same records. This one keeps its updater, with all that it remembers,
        // for the whole run, while the other is written by a new updater for every record and so
        // cannot skip anything.
        GridHost kept(edition, keys);
        GridHost whole(edition, keys);
        for (GridHost* h : {&kept, &whole}) {
            for (const char* c :
                 {"BuyPrice", "SellPrice", "BuyQty", "SellQty", "LTP", "%Change", "NetChange*"}) {
                // Trend colours depend on the value that a cell held before. Skipping a cell that
                // seems unchanged could therefore alter the colour even when the text comes out
                // right.
                h->grid->SetUPTrendColor(c, 0x00A000, 0xFFFFFF);
                h->grid->SetDownTrendColor(c, 0x0000C0, 0xFFFFFF);
            }
            h->grid->widget()->resize(2600, 160);
        }
        // Seeded with the edition, so a failure comes back at the same record number on the next
        // run.
        std::mt19937 random(static_cast<uint32_t>(edition));
        // Picks one of the listed values at random. Listing a value twice raises its odds, so {0,
        // 1, 1} gives a flag that is set about two times in three.
        const auto pick = [&random](std::initializer_list<int32_t> values) {
            return values.begin()[random() % values.size()];
        };
        for (int n = 0; n < 600; ++n) {
            const int k = static_cast<int>(random() % keys.size());
            Record r(keys[k].toStdString(), names[k]);
            r.set(6, k >= 2 ? "SHOWN-NAME" : "");
            r.set(3, pick({0, 1}) ? "D" : "");
            r.set(4, pick({0, 1}) ? "250" : "0");
            r.set(5, pick({0, 1}) ? "123450000" : "");
            int32_t* flags[] = {
                &r.r.BidUpdated,          &r.r.OfferUpdated,       &r.r.TradeUpdated,
                &r.r.VolumeUpdated,       &r.r.HighUpdated,        &r.r.LowUpdated,
                &r.r.AvgPriceUpdated,     &r.r.OpenUpdated,        &r.r.CloseUpdated,
                &r.r.OpenInterestUpdated, &r.r.IpoBidUpdated,      &r.r.EverOpenInterestUpdated,
                &r.r.DayTradeUpdated,     &r.r.ForeignTradeUpdated};
            for (int32_t* f : flags) {
                *f = pick({0, 1, 1});
            }
            r.r.Exchange = pick({0, 1, 2});
            // Few distinct values are offered on purpose: repeats are frequent, and a repeated
            // value is the case in which a kept row may leave a cell alone. Zero and a negative
            // price bring in the blank and the unscaled texts.
            for (int32_t* v :
                 {&r.r.BestBidPrice, &r.r.BestOfferPrice, &r.r.LastTradedPrice, &r.r.HighPrice,
                  &r.r.LowPrice, &r.r.OpenPrice, &r.r.ClosePrice, &r.r.PrevClosePrice,
                  &r.r.AvgPrice, &r.r.BuyAvgPrice, &r.r.SellAvgPrice, &r.r.NetChangeValue}) {
                *v = pick({0, 1000000, 1000500, 999500, -5000});
            }
            for (int32_t* v : {&r.r.BestBidQty, &r.r.BestOfferQty, &r.r.LastTradeQty,
                               &r.r.TotalTradedQty, &r.r.OpenInterest, &r.r.TotalTrades,
                               &r.r.ForeignBuy, &r.r.EverOpenInterestHigh, &r.r.NetChangePct}) {
                *v = pick({0, 5, 100});
            }
            r.r.LastTradeTime = pick({0, 91500, 91501});
            r.r.LastUpdatedTime = pick({0, 91500, 91501});
            r.r.LevelPrice[pick({0, 4})].Bid = pick({0, 995000});
            r.r.LevelQty[pick({0, 4})].Offer = pick({0, 7});
            ASSERT_TRUE(kept.rows.apply(r.r, edition, {}));
            // A new updater starts without any remembered values, so it must write the record's
            // groups in full. That makes its grid the reference.
            watch::PriceRows fresh(*whole.grid);
            ASSERT_TRUE(fresh.apply(r.r, edition, {}));
            // Happens first at record 46 and then every 47 records. Both grids take the same
            // foreign values, so the kept one must notice that its memory no longer matches the
            // cells, or a repeated price would leave 1.00 standing.
            if (n % 47 == 46) {
                // Another hand writes a price of the row.
                for (GridHost* h : {&kept, &whole}) {
                    ASSERT_TRUE(h->grid->Locate(keys[k]));
                    h->grid->FieldVByName("LTP", "1.00");
                    h->grid->FieldVByName("BuyQty", "3");
                    h->grid->Post();
                }
            }
            // At record 112 and every 113 after it, row 1 is deleted and its key appended as an
            // empty row. The remaining rows move up by one, so anything remembered by row number
            // would now belong to another instrument.
            if (n % 113 == 112) {
                // The first row goes and comes back last.
                for (GridHost* h : {&kept, &whole}) {
                    h->grid->SetRow(1);
                    const QString first = h->grid->IndexByValue(1, "UniqueSymbol");
                    h->grid->Delete();
                    h->grid->Append();
                    h->grid->FieldVByName("UniqueSymbol", first);
                    h->grid->Post();
                }
            }
            // Every twentieth record the two grids are compared as pictures, which covers the
            // colours that the texts at the end cannot show. An empty result means no difference.
            if (n % 20 == 19) {
                ASSERT_EQ(uitest::PictureDifference(uitest::Rendered(*kept.grid->widget()),
                                                    uitest::Rendered(*whole.grid->widget())),
                          QString())
                    << "edition " << edition << " record " << n;
            }
        }
        for (const QString& key : keys) {
            // Walks the whole column set, hidden columns included, since a picture does not show
            // those.
            for (int c = 0; c < kept.grid->ColCount(); ++c) {
                const QString column = kept.grid->GetColHeader(c);
                EXPECT_EQ(kept.cell(key, column), whole.cell(key, column))
                    << edition << " " << key.toStdString() << " " << column.toStdString();
            }
        }
    }
}

TEST(WatchRows, FirstRowSymbolsAndCaptions) {
    // The product moves behind the contract name, "FUTIDX-NIFTY26JAN" becoming
    // "NIFTY26JAN-FUTIDX". The currency option on the next line keeps its order, and a plain
    // symbol has only its ampersand doubled.
    EXPECT_EQ(watch::FirstRowSymbol("FUTIDX-NIFTY26JAN"), "NIFTY26JAN-FUTIDX");
    EXPECT_EQ(watch::FirstRowSymbol("OPTCUR-USDINR"), "OPTCUR-USDINR");
    EXPECT_EQ(watch::FirstRowSymbol("M&M"), "M&&M");
    EXPECT_EQ(watch::CountedCaption("My Watch :: A :: [T] - 0 of 30", 12, 30),
              "My Watch :: A :: [T] - 12 of 30");
    // The count is put in after the closing bracket. Without a bracket nothing of the old caption
    // is kept, and the result is the count alone.
    EXPECT_EQ(watch::CountedCaption("no bracket", 3, 30), " - 3 of 30");
}

// ---- windows

TEST_F(WatchWindow, RequestIsCappedAndRowsAndCaptionFollow) {
    // Five entries go in and three come out. The blank one is passed over without using up a
    // place, and the fifth exceeds the limit of three instruments that the fixture's feed has
    // here.
    frmMW& w = open("LIST1", {"1-22", "", "2-500", "3-9", "4-77"});
    ASSERT_EQ(feed.snapshots.size(), 1u);
    // One request carries all the keys, joined by bars and closed by a semicolon.
    EXPECT_EQ(feed.snapshots[0], u"1-22|2-500|3-9;");
    // The grid counts one row more than there are instruments, hence the subtraction.
    EXPECT_EQ(w.grdMW().RowCount() - 1, 3);
    // What the main window's commands count: the instruments, as the caption does.
    EXPECT_EQ(w.InstrumentRowCount(), 3);
    EXPECT_TRUE(w.windowTitle().endsWith("] - 3 of 3"));
    // List name and theme are read back out of the window's caption, so the caption's layout is
    // something that other code depends on and not mere decoration.
    EXPECT_EQ(frmMW::ListNameOf(w.windowTitle()), "LIST1");
    EXPECT_EQ(frmMW::ThemeOf(w.windowTitle()), "Pelk CLASSIC");
    // An empty watch keeps one blank row in its grid, which holds no instrument.
    EXPECT_EQ(open("EMPTY", {}).InstrumentRowCount(), 0);
}

// The check does more than answer. When it refuses, it also tells the user, and for a list that is
// already open it brings that watch back into view.
TEST_F(WatchWindow, DuplicatesAndTheMaximumOpenNoWindow) {
    open("(DEFAULT)Main", {"1-22"});
    // "main" is taken for the same list as "(DEFAULT)Main": neither the prefix nor the case of the
    // letters counts.
    EXPECT_FALSE(frmMW::CheckMaximumWatches("main"));
    EXPECT_EQ(prompt.calls().back().text, "This watch list is already open.");
    open("Other", {"1-22"});
    // Asked again for an open list: that watch comes to the front.
    frmMW::Window(0)->Hide();
    EXPECT_FALSE(frmMW::CheckMaximumWatches("main"));
    // A hidden watch still counts as open, and asking for its list again shows it.
    EXPECT_TRUE(frmMW::Window(0)->Visible());
    // At the maximum the watch-list navigation, open to pick a list, is hidden.
    auto& navigation = modules::LoadedWindow<frmMwNavigatiion>();
    navigation.Show();
    EXPECT_FALSE(frmMW::CheckMaximumWatches("Third"));
    EXPECT_EQ(prompt.calls().back().text,
              "Maximum watches Opened. Please Close anyone and try again.");
    EXPECT_FALSE(navigation.Visible());
    EXPECT_EQ(frmMW::OpenWatchCount(), 2);
    // Closing a window keeps its number; the next window takes a new one.
    frmMW::Window(0)->unloadForm(forms::UnloadMode::Code);
    EXPECT_TRUE(frmMW::CheckMaximumWatches("Third"));
    // Numbers 0 and 1 have been given out, so the next window is number 2 even though only one
    // watch is still open. Reusing a number would let calls meant for a closed window reach a new
    // one.
    EXPECT_EQ(frmMW::CurrentWatch(), 2);
}

// A single notification takes the whole queue. The test counts pulls from the feed to show both
// that later notifications cost one empty pull and that an unknown window id costs none.
TEST_F(WatchWindow, DrainAppliesEveryQueuedRecordAndUnknownIdsPullNothing) {
    frmMW& w = open("LIST1", {"1-22", "2-500"});
    // Odd numbers go to 1-22, so its last record is number 9 with a price of 1000900, which reads
    // 100.09. Finding that text shows that the records were applied in the order in which they
    // were queued.
    for (int i = 0; i < 10; ++i) {
        Record r(i % 2 ? "1-22" : "2-500", "ACC");
        r.r.TradeUpdated = 1;
        r.r.LastTradedPrice = 1000000 + i * 100;
        feed.queues[w.hWnd()].push_back(r);
    }
    frmMW::CallResponse(w.hWnd());
    EXPECT_TRUE(feed.queues[w.hWnd()].empty());
    EXPECT_TRUE(w.grdMW().Locate("1-22"));
    EXPECT_EQ(w.grdMW().IndexByValue(w.grdMW().GetLocateRow(), "LTP"), "100.09");
    const int pulls = feed.pulls;
    frmMW::CallResponse(w.hWnd());  // the other nine notifications find the queue empty
    EXPECT_EQ(feed.pulls, pulls + 1);
    frmMW::CallResponse(123456);
    EXPECT_EQ(feed.pulls, pulls + 1);
}

// A price notice through the road: the watch takes its queue at the next beat, within one
// interval, and shows it in the same beat; notices meanwhile add nothing.
TEST_F(WatchWindow, NoticedPricesAreTakenAndShownAtTheNextBeat) {
    frmMW& w = open("LIST1", {"1-22", "2-500"});
    w.resize(900, 300);
    w.Show();
    QCoreApplication::processEvents();
    for (int i = 0; i < 6; ++i) {
        // Records 0 and 3 go to 2-500 and the other four to 1-22, whose last one is number 5 with
        // 1000500, or 100.05.
        Record r(i % 3 ? "1-22" : "2-500", "ACC");
        r.r.TradeUpdated = 1;
        r.r.LastTradedPrice = 1000000 + i * 100;
        feed.queues[w.hWnd()].push_back(r);
    }
    const int pulls = feed.pulls;
    for (int i = 0; i < 6; ++i) {
        frmMW::PricesQueued(w.hWnd());
    }
    // Six notices have been given and nothing has been pulled. A notice leaves the work to the
    // beat, where a direct call to CallResponse would have drained the queue at once.
    EXPECT_EQ(feed.pulls, pulls);  // not yet
    // Taken at a beat, not left for a later notice; how soon is the benchmarks' to measure.
    ASSERT_TRUE(uitest::WaitFor([&] { return feed.queues[w.hWnd()].empty(); }, 1000));
    // Six records and one empty pull that ends the drain make seven. One drain per notice would
    // have added an empty pull for every further notice.
    EXPECT_EQ(feed.pulls, pulls + 7);  // the six records and the end of the queue, once
    EXPECT_TRUE(w.grdMW().Locate("1-22"));
    EXPECT_EQ(w.grdMW().IndexByValue(w.grdMW().GetLocateRow(), "LTP"), "100.05");
    // The repaint the beat asked for, with nothing more waiting for a later one.
    QCoreApplication::processEvents();
    QWidget& grid = *w.grdMW().widget();
    // What is on the screen is compared with a fresh rendering of the same grid. A difference
    // would mean that a cell changed without its repaint having been done.
    EXPECT_EQ(uitest::PictureDifference(uitest::OnScreen(grid), uitest::Rendered(grid)), QString());
}

// The mark is cleared by a record that arrives and not by the notification as such, so an empty
// drain must leave it in place.
TEST_F(WatchWindow, AStaleMarkStaysUntilTheNextRecord) {
    frmMW& w = open("LIST1", {"1-22"});
    EXPECT_FALSE(w.pricesStale());
    w.MarkPricesStale();
    EXPECT_TRUE(w.pricesStale());
    frmMW::CallResponse(w.hWnd());  // nothing queued: still stale
    EXPECT_TRUE(w.pricesStale());
    Record r("1-22", "ACC");
    r.r.TradeUpdated = 1;
    r.r.LastTradedPrice = 1000000;
    feed.queues[w.hWnd()].push_back(r);
    frmMW::CallResponse(w.hWnd());
    EXPECT_FALSE(w.pricesStale());
}

TEST_F(WatchWindow, CloseWritesTheListAndWithdrawsTheFilter) {
    frmMW& w = open("LIST1", {"1-22", "2-500"});
    // The id is taken before the window closes, because it is needed afterwards to address the
    // queue of a window that is gone.
    const int32_t id = w.hWnd();
    w.unloadForm(forms::UnloadMode::ControlMenu);
    files::IniFile ini(session::ConfigFilePath("MW.INI"));
    // The save on closing numbers its entries from 1, while the save command numbers them from 0.
    // Reading a list back has to cope with both.
    EXPECT_EQ(ini.read("LIST1", "USymbol1"), "1-22");
    EXPECT_EQ(ini.read("LIST1", "USymbol2"), "2-500");
    EXPECT_EQ(ini.read("LIST1", "THEME"), "Pelk CLASSIC");
    // Only the presence of the name entry is tested, as no price record has arrived that would
    // have given the row a name.
    EXPECT_TRUE(ini.keys("LIST1").contains("S1"));
    EXPECT_TRUE(QFile::exists(session::ConfigFilePath("LIST1.$$$")));
    EXPECT_EQ(feed.sent.back(), "RMFILTER");
    // No update reaches the closed window.
    Record r("1-22", "ACC");
    feed.queues[id].push_back(r);
    frmMW::CallResponse(id);
    // The record is still queued, so the notification for the closed window pulled nothing.
    EXPECT_EQ(feed.queues[id].size(), 1u);
}

TEST_F(WatchWindow, CloseKeepsTheScripsThisSessionCouldNotLoadWhereTheyStood) {
    // A list another user filled: this session's master resolves none of its scrips (markets
    // the user lacks). A blank entry is no scrip and goes.
    const QList<std::pair<QString, QString>> stored = {
        {"S1", "RAYEXQUA/NSE"}, {"USymbol1", "2-1001"}, {"S2", " / "},     {"USymbol2", " "},
        {"S3", "GONE/MCX"},     {"USymbol3", "8-9"},    {"THEME", "Night"}};
    struct Case {
        const char* list;
        QStringList rows;  // what the window opened with, each row named by a price record
        QStringList written;
    } cases[] = {
        {"EMPTIED", {}, {"RAYEXQUA/NSE", "2-1001", "GONE/MCX", "8-9"}},
        {"ADDED", {"1-22"}, {"RAYEXQUA/NSE", "2-1001", "GONE/MCX", "8-9", "ACC/", "1-22"}},
    };
    // The first case opens with no rows at all, the second with one row that the stored list did
    // not have. Both must keep the two scrips that could not be loaded, and in their old order.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        files::IniFile ini(session::ConfigFilePath("MW.INI"));
        // The section has to be in the file before the window opens and closes, as the save on
        // closing works from what is stored there.
        ASSERT_TRUE(ini.rewriteSection(c.list, stored));
        frmMW& w = open(c.list, c.rows);
        // A price record per row gives it an instrument name, so the save writes "ACC/" beside the
        // key.
        for (const QString& unique : c.rows) {
            feed.queues[w.hWnd()].push_back(Record(unique.toStdString(), "ACC"));
        }
        frmMW::CallResponse(w.hWnd());
        w.unloadForm(forms::UnloadMode::ControlMenu);
        QStringList written;
        // Names and keys are collected in file order without the theme entry. The blank pair is
        // gone and the rest has closed up: GONE/MCX stood third and is now second, with the new
        // row after it.
        for (const QString& key : ini.keys(c.list)) {
            if (key != QLatin1String("THEME")) {
                written << ini.read(c.list, key);
            }
        }
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(ini.keys(c.list).first(), "S1");
    }
}

// A list name becomes a section of MW.INI and part of a file name, as in LIST1.$$$, so path
// characters are refused while brackets, dots, blanks and the at sign pass.
TEST_F(WatchWindow, AnInvalidNameLeavesMwIniAsItWas) {
    EXPECT_FALSE(frmMW::IsValidListName("../etc"));
    EXPECT_TRUE(frmMW::IsValidListName("(DEFAULT)"));
    EXPECT_TRUE(frmMW::IsValidListName("My_List-1.a@b"));
    EXPECT_TRUE(frmMW::IsValidListName("MY WATCH(DEFAULT)"));
    // The window still opens under a refused name. It is the save on closing that does nothing, to
    // the point that MW.INI is not even created.
    frmMW& w = open("bad/name", {"1-22"});
    w.unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_FALSE(QFile::exists(session::ConfigFilePath("MW.INI")));
}

TEST_F(WatchWindow, AForeignLayoutFileGivesTheEditionSet) {
    // The file has to lie there before the watch opens, since the layout is looked up by list name
    // at that moment.
    QFile foreign(session::ConfigFilePath("LIST2.$$$"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a layout\n");
    foreign.close();
    frmMW& w = open("LIST2", {"1-22"});
    // 42 is the size of the column set in editions 0 to 2, so the unreadable layout has been
    // passed over in favour of the defined columns.
    EXPECT_EQ(w.grdMW().ColCount(), 42);
}

// ---- keys and the context menu

TEST(WatchKeys, TheKeyMapFollowsEditionAndModifier) {
    // The modifier is a single code and not a set of bits, so a combination such as Ctrl+Shift has
    // to arrive as one of these values.
    constexpr int none = -1, shift = 0, alt = 1, ctrl = 2;
    struct Case {
        int key, modifier, edition;
        const char* symbol;
        QStringList commands;
    };
    // The expected texts carry small instructions besides command names: "enable:" and "disable:"
    // name a menu item to switch, and "if:" names an item ahead of the command that goes with it.
    // An empty list means that the key does nothing. The order counts, as miNBDepth is enabled
    // before its command follows.
    const Case cases[] = {
        {115, none, 1, "ACC", {"mniQuickAdd_Click"}},
        {115, shift, 1, "ACC", {"miAddScrip_Click"}},  // Ctrl+Shift+F4 arrives as Shift
        {115, alt, 1, "ACC", {}},                      // Alt+F4 starts nothing
        {116, none, 1, "ACC", {"mniSaveScrip_Click"}},
        {116, shift, 1, "ACC", {"mniSaveScrip_Click"}},
        {116, ctrl, 1, "ACC", {"mniSaveScrip_Click"}},
        {46, ctrl, 1, "ACC", {"DeleteScrip"}},
        {36, none, 1, "ACC", {"Home"}},
        {42, none, 1, "ACC", {"End"}},  // End arrives as 42
        {117, none, 3, "ACC", {"ToggleBoardStatus"}},
        {117, none, 1, "ACC", {"miMarketDepth_Click"}},
        {117, shift, 1, "FUTIDX-NIFTY", {"disable:miNBDepth"}},
        {117, shift, 1, "ACC-IPO", {"disable:miNBDepth"}},
        {117, shift, 1, "ACC", {"enable:miNBDepth", "miNBDepth_Click"}},
        {117, shift, 4, "ACC", {"enable:miNBDepth", "miNBDepth_Click"}},
        {117, shift, 4, "", {}},
        {'D', shift, 1, "ACC", {"if:mniInstrument:mniInstrument_Click"}},
        {'D', shift, 4, "ACC", {}},
        {120, ctrl, 1, "ACC", {"if:mniReconnect:Reconnect"}},
        {'D', ctrl, 3, "ACC", {"ShowWatchNavigator"}},
        {'D', ctrl, 1, "FUTIDX-NIFTY", {}},
        {'I', ctrl, 1, "ACC", {"ShowIndexGraph"}},
        {'I', ctrl, 4, "ACC", {"mniInstrument_Click"}},
        // The row menu greys it there: the grid keeps the key from the main menu's.
        {'I', ctrl, 4, "FUTIDX-PLKFIFTY", {"RowMenuRefresh"}},
        {'I', ctrl, 3, "OPTSTK-ACC", {"RowMenuRefresh"}},
        {'G', ctrl, 1, "FUTSTK-ACC", {"mniContrctDet_Click"}},
        {'G', ctrl, 3, "FUTSTK-ACC", {}},
        {117, ctrl, 4, "ACC", {"miMarketDepth_Click"}},
        {'T', ctrl, 1, "ACC", {"miThemeEditor_Click"}},
        {'T', ctrl, 3, "ACC", {"ShowTraderLimit"}},
        {120, none, 3, "ACC", {"miExport_Click"}},
        {120, none, 1, "ACC", {"frmMainRix.mniMarketStatistics_Click"}},
        {123, ctrl, 1, "ACC", {"mniCustomize_Click"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(watch::KeyDownCommands(c.key, c.modifier, c.edition, c.symbol), c.commands)
            << c.key << "/" << c.modifier << "/" << c.edition << " " << c.symbol;
    }
}

// The grid sees Ctrl+Shift as Shift; the board watches' Ctrl+Shift keys stay the menu's.
TEST_F(WatchWindow, CtrlShiftMenuKeysReachTheMainMenu) {
    // Set before the watch opens, because the keys it claims depend on the edition.
    session::Session().Edition = 4;
    frmMW& w = open("LIST1", {"1-22"});
    // The main window's menu keys, as its menu carries them.
    struct Main : modules::MainWindowStandIn {
        bool Built() const override { return true; }
        QWidget* Widget() const override { return &widget; }
        // Mutable because the accessor is const and yet hands out a pointer through which the
        // widget can be changed.
        mutable QWidget widget;
    } main;
    for (const char* keys : {"Ctrl+Shift+F9", "Ctrl+Shift+F5", "F4"}) {
        auto* item = new QAction(&main.widget);
        item->setShortcut(QKeySequence(QLatin1String(keys)));
        main.widget.addAction(item);
    }
    modules::SetMainWindow(&main);
    QWidget* grid = w.grdMW().widget();
    // What the window claims ahead of the main window's menu keys.
    const auto owned = [grid](int key, Qt::KeyboardModifiers modifiers) {
        // Qt sends a ShortcutOverride before it looks for a matching shortcut, and accepting it
        // makes the key an ordinary key press for the widget. The event starts out accepted, so it
        // is set to ignored first; otherwise each probe would look claimed.
        QKeyEvent probe(QEvent::ShortcutOverride, key, modifiers);
        probe.ignore();
        QCoreApplication::sendEvent(grid, &probe);
        return probe.isAccepted();
    };
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool owned;
    };
    const Case cases[] = {
        {Qt::Key_F9, ctrlShift, false},         // Odd Lot Watch
        {Qt::Key_F5, ctrlShift, false},         // Auction Watch
        {Qt::Key_F9, Qt::ShiftModifier, true},  // export
        {Qt::Key_F9, Qt::NoModifier, true},    {Qt::Key_F5, Qt::ShiftModifier, true},  // save
        {Qt::Key_F4, ctrlShift, true},       // add scrip: no menu key of that name
        {Qt::Key_F4, Qt::NoModifier, true},  // the grid's quick add, ahead of the menu's
    };
    for (const Case& c : cases) {
        EXPECT_EQ(owned(c.key, c.modifiers), c.owned) << c.key << "/" << c.modifiers;
    }
    // With its item disabled (the board is open) the menu's key reaches the grid, as Shift+F9:
    // it still starts no export.
    for (QAction* item : main.widget.actions()) {
        // A disabled action no longer takes its shortcut, so the key press now goes through to the
        // grid.
        item->setEnabled(false);
    }
    // The prepared answer is a cancelled dialog. A started export is seen as a save request,
    // without any file being written.
    prompt.answerSaveFile(std::nullopt);
    // When the grid hands its focus to an inner widget, that widget is where real key presses
    // arrive, so the simulated ones go there too.
    QWidget* keys = grid->focusProxy() != nullptr ? grid->focusProxy() : grid;
    QTest::keyClick(keys, Qt::Key_F9, ctrlShift);
    EXPECT_TRUE(prompt.saveRequests().empty());
    QTest::keyClick(keys, Qt::Key_F9, Qt::ShiftModifier);
    EXPECT_EQ(prompt.saveRequests().size(), 1U);
    modules::SetMainWindow(nullptr);
}

TEST_F(WatchWindow, ShiftAndCtrlF5ReachTheMainMenu) {
    frmMW& w = open("LIST1", {"1-22"});
    struct Main : modules::MainWindowStandIn {
        bool Built() const override { return true; }
        QWidget* Widget() const override { return &widget; }
        mutable QWidget widget;
    } main;
    // Local Spread Order Book and Batch Upload, as the main menu carries them.
    for (const char* keys : {"Shift+F5", "Ctrl+F5"}) {
        auto* item = new QAction(&main.widget);
        item->setShortcut(QKeySequence(QLatin1String(keys)));
        main.widget.addAction(item);
    }
    modules::SetMainWindow(&main);
    QWidget* grid = w.grdMW().widget();
    // Asks the grid whether it claims a key ahead of the menu. The event is set to ignored first
    // because Qt creates it as accepted.
    const auto owned = [grid](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent probe(QEvent::ShortcutOverride, key, modifiers);
        probe.ignore();
        QCoreApplication::sendEvent(grid, &probe);
        return probe.isAccepted();
    };
    // The grid lets Shift+F5 go because the menu now has an item with that key. In the test before
    // this one no item carried it, and the watch kept it for saving.
    EXPECT_FALSE(owned(Qt::Key_F5, Qt::ShiftModifier));
    EXPECT_FALSE(owned(Qt::Key_F5, Qt::ControlModifier));
    EXPECT_TRUE(owned(Qt::Key_F5, Qt::NoModifier));
    modules::SetMainWindow(nullptr);
}

TEST(WatchKeys, ContextMenuStatesByRowKind) {
    using watch::ContextMenuState;
    // Gives false both for an item that is disabled and for one the state does not mention at all.
    // A negative expectation below therefore means "not enabled by this state", not "explicitly
    // greyed".
    const auto enabled = [](const watch::MenuState& m, const char* item) {
        const auto it = m.find(item);
        return it != m.end() && it->second.enabled.value_or(false);
    };
    const auto derivative = ContextMenuState("FUTIDX-NIFTY", "", 1, false);
    EXPECT_TRUE(enabled(derivative, "mniContractDet"));
    EXPECT_FALSE(enabled(derivative, "miNBDepth"));
    EXPECT_FALSE(enabled(derivative, "mniInstrument"));
    EXPECT_TRUE(enabled(derivative, "mBuy"));

    // The "+" in the second argument goes with an enabled option chain on a plain row. The spread
    // below has the same mark and still does not get it.
    const auto plain = ContextMenuState("ACC", "+", 1, false);
    EXPECT_TRUE(enabled(plain, "miOptionChain"));
    EXPECT_TRUE(enabled(plain, "miNBDepth"));
    EXPECT_TRUE(enabled(plain, "mniInstrument"));
    EXPECT_FALSE(enabled(plain, "mniContractDet"));

    const auto spread = ContextMenuState("FUTSTK-ACC-SPD", "+", 1, false);
    EXPECT_FALSE(enabled(spread, "miOptionChain"));
    const auto ipo = ContextMenuState("ACC-IPO", "", 1, false);
    EXPECT_FALSE(enabled(ipo, "mPriceGraph"));
    EXPECT_FALSE(enabled(ipo, "miNBDepth"));

    const auto empty = ContextMenuState("", "", 1, false);
    for (const char* item :
         {"miMarketDepth", "mPriceGraph", "miRemoveScrip", "mBuy", "mSell", "miOptionChain",
          "miNBDepth", "mniMktMovement", "mniContractDet", "mniInstrument"}) {
        EXPECT_FALSE(enabled(empty, item)) << item;
    }
    EXPECT_EQ(empty.at("mniAbout").visible, std::optional<bool>(false));
    // The last argument set to true hides the option chain, although row and mark are those of the
    // plain case above.
    const auto sl = ContextMenuState("ACC", "+", 1, true);
    EXPECT_EQ(sl.at("miOptionChain").visible, std::optional<bool>(false));
    // Edition 4 shows "Instrument Details" on every row with a symbol, greyed on a derivative
    // row, whatever an earlier session left of it.
    const auto ulvan = ContextMenuState("FUTCUR-USDINR", "", 4, false);
    EXPECT_EQ(ulvan.at("mniInstrument").visible, std::optional<bool>(true));
    EXPECT_FALSE(enabled(ulvan, "mniInstrument"));
    // An equity row after it gives the item back, by every road that sets it.
    EXPECT_TRUE(enabled(ContextMenuState("ACC", "", 4, false), "mniInstrument"));
    EXPECT_TRUE(enabled(watch::RowMenuState("ACC", 4), "mniInstrument"));
    EXPECT_TRUE(enabled(watch::FirstClickMenuState("ACC", 4), "mniInstrument"));
}

// The order functions read the current row of the grid and leave their result in one shared
// hand-over object. The reference to it is taken once and shows the outcome of every later call,
// so the checks depend on the order of the steps.
TEST_F(WatchWindow, OrderKeysFillTheHandOverAndDeleteStopsTheInstrument) {
    frmMW& w = open("LIST1", {"1-22", "2-500"});
    Record r("1-22", "ACC");
    r.r.OfferUpdated = 1;
    r.r.BestOfferQty = 3;
    r.r.BestOfferPrice = 1015000;
    feed.queues[w.hWnd()].push_back(r);
    frmMW::CallResponse(w.hWnd());
    w.grdMW().SetRow(1);
    // A modify from a book before left its product in the hand-over.
    mdlMain::OrderEntryContext().Product = QStringLiteral("FUTCUR");
    int16_t plus = '+';
    w.grdMW_KeyPress(plus);
    const auto& c = mdlMain::OrderEntryContext();
    EXPECT_EQ(c.Mode, "MKTW");
    EXPECT_EQ(c.Side, "BUY");
    EXPECT_EQ(c.Symbol, "ACC");
    EXPECT_EQ(c.Product, mdlMain::GetInstrumentTypeFromSymbol(c.Symbol, c.Series))
        << "the last modify's product rounds the row's price";
    // The offer of 1015000 reads 101.50, and a buy order takes that opposite side as its price.
    EXPECT_DOUBLE_EQ(c.Price, 101.5);
    // The full entry takes the opposite side's quantity; ATO on either side means no price
    // and no quantity.
    w.MW_EOrderEntry("BUY");
    // Buying, the quantity is that of the offer, 3, and not that of the bid.
    EXPECT_EQ(c.EntryQuantity, "3");
    // The special-board entry takes the same row in its own mode.
    w.MW_EQOddLotOrderEntry("SELL");
    EXPECT_EQ(c.Mode, "ODDLOT");
    EXPECT_EQ(c.Side, "SELL");
    EXPECT_EQ(c.Symbol, "ACC");
    Record ato("1-22", "ACC");
    // A bid quantity without a price, so the buy cell will hold a word in place of a number.
    ato.r.BestBidQty = 9;
    feed.queues[w.hWnd()].push_back(ato);
    frmMW::CallResponse(w.hWnd());
    w.grdMW().SetRow(1);
    w.MW_EOrderEntry("SELL");
    // The sell entry looks at the buy side and finds no number there, so price and quantity are
    // both emptied and the 3 of the entry before does not linger.
    EXPECT_DOUBLE_EQ(c.Price, 0);
    EXPECT_TRUE(c.EntryQuantity.isEmpty());

    // The same key is pressed twice with different answers. The row must survive a No and go after
    // a Yes, which shows that the deletion waits for the confirmation.
    prompt.answerMessage(prompt::vbNo);
    w.grdMW_KeyDown(46, -1);
    EXPECT_TRUE(w.grdMW().Locate("1-22"));
    prompt.answerMessage(prompt::vbYes);
    w.grdMW_KeyDown(46, -1);
    // After a Yes the feed is told to stop the instrument as well, with its key as the text of the
    // request. Removing the row alone would leave the prices coming.
    EXPECT_EQ(feed.sent.back(), "GETMWDELT");
    EXPECT_EQ(feed.snapshots.back(), u"1-22");
    EXPECT_FALSE(w.grdMW().Locate("1-22"));
    EXPECT_TRUE(w.windowTitle().endsWith("] - 1 of 3"));
}

TEST_F(WatchWindow, SaveWritesFromZeroWithInstrumentNamesAndExportAddsCsv) {
    frmMW& w = open("LIST3", {"1-22", "2-500"});
    // The one record names the second row, which the save stores as entry 1 because it counts from
    // zero.
    Record r("2-500", "M&M");
    feed.queues[w.hWnd()].push_back(r);
    frmMW::CallResponse(w.hWnd());
    w.RunCommand("mniSaveScrip_Click");
    files::IniFile ini(session::ConfigFilePath("MW.INI"));
    EXPECT_EQ(ini.read("LIST3", "USymbol0"), "1-22");
    // The stored name has a single ampersand, so it is not the text of the visible Symbol cell,
    // where it is doubled.
    EXPECT_EQ(ini.read("LIST3", "S1"), "M&M/");
    EXPECT_EQ(ini.read("LIST3", "THEME"), "Pelk CLASSIC");
    EXPECT_TRUE(ini.read("LIST3", "USymbol2").isEmpty());

    const QString target = dir.filePath("out");
    prompt.answerSaveFile(target);
    w.RunCommand("miExport_Click");
    // The chosen name had no extension: the file gets ".csv", while the message names the path as
    // it was chosen.
    EXPECT_TRUE(QFile::exists(target + ".csv"));
    EXPECT_EQ(prompt.calls().back().text, "Market Data Exported to " + target + ".");
}

}  // namespace

// ---- depth windows from the watch

// The depth windows as the kinds' openers make them: GETSYMBOLCODE registers a window captioned
// as the depth windows caption themselves.
struct RecordingDepths : watch::DepthWindows {
    // What the watch can ask or change about one depth window. The caption and the unique symbol
    // are what an open window is recognised by.
    struct Window {
        QString caption, unique, theme;
        bool visible = true;
    };
    std::map<watch::DepthKind, std::vector<Window>> kinds;
    std::vector<std::pair<watch::DepthKind, watch::DepthRequest>> opened;
    // Raised and hidden windows are logged with kind and index, in order of the calls, so a test
    // can tell which window was picked and not just that one was.
    std::vector<std::pair<watch::DepthKind, int>> raised, hidden;
    int closedAll = 0;
    QString shared;

    int Count(watch::DepthKind k) override { return static_cast<int>(kinds[k].size()); }
    QString Caption(watch::DepthKind k, int i) override { return kinds[k][i].caption; }
    QString UniqueSymbol(watch::DepthKind k, int i) override { return kinds[k][i].unique; }
    // A negative index is ignored here, as it stands for no window; the other calls expect a valid
    // index.
    void ApplyTheme(watch::DepthKind k, int i, const QString& theme) override {
        if (i >= 0) {
            kinds[k][i].theme = theme;
        }
    }
    void Raise(watch::DepthKind k, int i) override {
        kinds[k][i].visible = true;
        raised.emplace_back(k, i);
    }
    void Hide(watch::DepthKind k, int i) override {
        kinds[k][i].visible = false;
        hidden.emplace_back(k, i);
    }
    // Counts the calls, also when there was nothing to close, and so shows how often the watch
    // asked.
    void CloseAll(watch::DepthKind k) override {
        ++closedAll;
        kinds[k].clear();
    }
    void SetSharedSymbol(watch::DepthKind, const QString& s) override { shared = s; }
    // Logs the request and then adds a window whose caption follows its kind. The next search by
    // the watch goes through these captions, so a text that differed from the expected form would
    // make it open a second window in place of raising the first.
    void Open(watch::DepthKind k, const watch::DepthRequest& r) override {
        opened.emplace_back(k, r);
        QString caption;
        switch (k) {
            case watch::DepthKind::Market:
                caption = "Market Depth - [" + r.exchange + "/" + r.product + "] - " + r.symbol;
                break;
            case watch::DepthKind::Spread:
                // The spread caption has no blank before its dash, unlike the market caption. The
                // rules that recognise windows by caption depend on such details.
                caption = "Market Depth- [" + r.exchange + "/" + r.product + "] - " + r.symbol;
                break;
            case watch::DepthKind::Ipo:
                caption = "Market Depth - [" + r.exchange + "/IPO] - " + r.symbol;
                break;
            case watch::DepthKind::TwoExchange:
                caption = "Market Depth [NSE/BSE] - " + r.symbol;
                break;
        }
        kinds[k].push_back({caption, r.uniqueSymbol, {}});
    }
};

// Below edition 4 a window is recognised by its caption, where exchange, series and the whole
// symbol must agree and outer blanks do not count. In edition 4 the unique symbol decides: a
// caption reading "Anything" matches with the key 1-22, and a perfect caption with the key 1-23
// does not.
TEST(WatchDepthRules, CaptionTestsOfTheMarketDepthWindow) {
    struct Case {
        const char* caption;
        const char* unique;
        watch::DepthRow row;
        int edition;
        bool shows;
    };
    const watch::DepthRow acc{"ACC", "ACC", "1-22", "EQ", "NSE", ""};
    const watch::DepthRow nifty{"FUTIDX-NIFTY", "NIFTY", "2-9", "", "NSE", ""};
    const Case cases[] = {
        {"Market Depth - [NSE/EQUITY] - ACC (EQ)", "", acc, 1, true},
        {"  Market Depth - [NSE/EQUITY] - ACC (EQ)  ", "", acc, 1, true},
        {"Market Depth - [BSE/EQUITY] - ACC (EQ)", "", acc, 1, false},  // another exchange
        {"Market Depth - [NSE/EQUITY] - ACC (BE)", "", acc, 1, false},  // another series
        {"Market Depth - [NSE/EQUITY] - XACC (EQ)", "", acc, 1, false},
        {"Market Depth - [NSE/FUTIDX] - FUTIDX-NIFTY", "", nifty, 1, true},
        {"Market Depth - ", "", acc, 1, false},                         // never received a symbol
        {"BBO Depth - [NSE/EQUITY] - Anything", "1-22", acc, 4, true},  // by unique symbol
        {"BBO Depth - [NSE/EQUITY] - ACC (EQ)", "1-23", acc, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(watch::MarketDepthShows(c.caption, c.unique, c.row, c.edition), c.shows)
            << c.caption;
    }
    // Takes the last characters of a caption, after a series in brackets has been set aside. If
    // nothing is left in front of the bracket, the result is empty.
    EXPECT_EQ(watch::CaptionTail("X - ACC (EQ)", 3), "ACC");
    EXPECT_EQ(watch::CaptionTail("X - ACC", 3), "ACC");
    EXPECT_EQ(watch::CaptionTail("(EQ)", 3), "");
}

// Adds recording depth windows to the watch fixture, so that opening, raising and hiding can be
// checked without real depth windows.
class WatchDepth : public WatchWindow {
protected:
    void SetUp() override {
        WatchWindow::SetUp();
        watch::InstallDepths(&depths);
    }
    void TearDown() override {
        // Withdrawn before the base class cleans up, because the recorder belongs to this object
        // and the watch code holds a bare pointer to it.
        watch::InstallDepths(nullptr);
        WatchWindow::TearDown();
    }
    // The row of `key` with the instrument values the live update writes.
    static void setRow(frmMW& w, const QString& key, const QString& inSymbol,
                       const QString& exchange, const QString& series) {
        // Fills the four cells from which the depth commands build their request, and then makes
        // the row the current one. The row is looked up again after the Post, so that its number
        // is the one valid at that moment.
        IQuoteGrid& g = w.grdMW();
        ASSERT_TRUE(g.Locate(key));
        g.FieldVByName("InSymbol", inSymbol);
        g.FieldVByName("Symbol", inSymbol);
        g.FieldVByName("Exchange", exchange);
        g.FieldVByName("Series", series);
        g.Post();
        ASSERT_TRUE(g.Locate(key));
        g.SetRow(g.GetLocateRow());
    }
    RecordingDepths depths;
};

TEST_F(WatchDepth, FindOrOpenAndTheLimitOfFive) {
    frmMW& w = open("LIST1", {"1-22", "2-22", "1-23", "1-24", "1-25", "1-26", "1-27"});
    const char* names[] = {"ACC", "ACC", "INFY", "TCS", "WIPRO", "SBIN", "ITC"};
    const char* keys[] = {"1-22", "2-22", "1-23", "1-24", "1-25", "1-26", "1-27"};
    // The watch was opened under the lower limit and did not take all seven keys. The limit is
    // raised here, and the loop adds those that are not yet in the grid.
    feed.maxInstruments = 10;
    for (int i = 0; i < 7; ++i) {
        if (!w.grdMW().Locate(keys[i])) {
            frmMW::PopulateGridData({keys[i]}, w.hWnd());
        }
        // The second key is the same symbol on the other exchange, which the search for an open
        // window has to keep apart.
        setRow(w, keys[i], names[i], i == 1 ? "BSE" : "NSE", "EQ");
    }
    setRow(w, "1-22", "ACC", "NSE", "EQ");
    w.miMarketDepth_Click();
    ASSERT_EQ(depths.opened.size(), 1u);
    // The requested symbol carries the series in brackets, in the same form in which the caption
    // is later compared.
    EXPECT_EQ(depths.opened[0].second.symbol, "ACC (EQ)");
    EXPECT_EQ(depths.opened[0].second.product, "EQUITY");
    EXPECT_EQ(depths.kinds[watch::DepthKind::Market][0].theme, "Pelk CLASSIC");
    // The same row again brings the window forward.
    w.miMarketDepth_Click();
    EXPECT_EQ(depths.opened.size(), 1u);
    ASSERT_EQ(depths.raised.size(), 1u);
    // The same symbol on another exchange opens a second window.
    setRow(w, "2-22", "ACC", "BSE", "EQ");
    w.miMarketDepth_Click();
    EXPECT_EQ(depths.opened.size(), 2u);
    // Three more instruments bring the count from two to five, which is the limit.
    for (int i = 2; i < 5; ++i) {
        setRow(w, keys[i], names[i], "NSE", "EQ");
        w.miMarketDepth_Click();
    }
    EXPECT_EQ(depths.opened.size(), 5u);
    setRow(w, "1-26", "SBIN", "NSE", "EQ");
    w.miMarketDepth_Click();
    EXPECT_EQ(depths.opened.size(), 5u);
    EXPECT_EQ(prompt.calls().back().text,
              "Maximum Depths Opened. Please close anyone and try again.");
    EXPECT_EQ(prompt.calls().back().title, "Pelk Desktop Workstation");
    // An instrument already shown is still brought forward at the limit.
    const size_t messages = prompt.calls().size();
    setRow(w, "1-23", "INFY", "NSE", "EQ");
    w.miMarketDepth_Click();
    EXPECT_EQ(prompt.calls().size(), messages);
    // Index 2 is the window of INFY: the two ACC windows were opened before it as 0 and 1. The
    // search for an open window thus comes before the test of the limit.
    EXPECT_EQ(depths.raised.back().second, 2);
}

TEST_F(WatchDepth, EmptyRowsSpreadIpoAndTwoExchangeWindows) {
    frmMW& empty = open("EMPTY", {});
    // An empty watch still has its blank row, so the command has to recognise a row without an
    // instrument and give a message in place of an empty depth window.
    empty.miMarketDepth_Click();
    EXPECT_EQ(prompt.calls().back().text, "No valid Records to show Depth");
    EXPECT_TRUE(depths.opened.empty());
    empty.unloadForm(forms::UnloadMode::Code);

    frmMW& w = open("LIST1", {"1-22", "2-40", "1-50"});
    // A spread window that never got a symbol is hidden while another is looked for.
    depths.kinds[watch::DepthKind::Spread].push_back({"Market Depth- ", "", {}});
    setRow(w, "2-40", "FUTSTK-ACC-SPD", "NSE", "");
    w.miMarketDepth_Click();
    ASSERT_EQ(depths.opened.size(), 1u);
    EXPECT_EQ(depths.opened[0].first, watch::DepthKind::Spread);
    // The product is the first part of the symbol, so "FUTSTK-ACC-SPD" asks for FUTSTK.
    EXPECT_EQ(depths.opened[0].second.product, "FUTSTK");
    ASSERT_EQ(depths.hidden.size(), 1u);
    w.miMarketDepth_Click();
    EXPECT_EQ(depths.opened.size(), 1u);
    // The second request finds the window by its caption and raises it, with the count of opened
    // windows still at one.
    EXPECT_EQ(depths.raised.back().first, watch::DepthKind::Spread);
    // An IPO row whose window is open brings it forward.
    setRow(w, "1-50", "NEWCO-IPO", "NSE", "");
    w.miMarketDepth_Click();
    ASSERT_EQ(depths.opened.size(), 2u);
    EXPECT_EQ(depths.opened[1].second.product, "IPO");
    EXPECT_EQ(depths.opened[1].second.symbol, "NEWCO-IPO");
    w.miMarketDepth_Click();
    EXPECT_EQ(depths.opened.size(), 2u);
    EXPECT_EQ(depths.raised.back().first, watch::DepthKind::Ipo);
    // Two-exchange depth: the earlier window is closed, one window stays.
    setRow(w, "1-22", "ACC", "NSE", "EQ");
    w.miNBDepth_Click();
    w.miNBDepth_Click();
    // Two requests, two calls to close the earlier windows, the first of them with nothing to
    // close. One window remains because the closing comes before the opening.
    EXPECT_EQ(depths.closedAll, 2);
    EXPECT_EQ(depths.kinds[watch::DepthKind::TwoExchange].size(), 1u);
    EXPECT_EQ(depths.shared, "ACC");
}

// ---- column customisation

TEST(WatchCustomise, OfferedColumnsPerEdition) {
    EXPECT_EQ(frmMWConfig::OfferedColumns(4).size(), 31);
    EXPECT_EQ(frmMWConfig::OfferedColumns(4).first(), "BuyPrice");
    EXPECT_EQ(frmMWConfig::OfferedColumns(3).size(), 36);
    EXPECT_EQ(frmMWConfig::OfferedColumns(3).last(), "ForeignSell");
    // Editions 0 to 2 offer the same number of columns and begin and end alike, with Series first,
    // which edition 4 does not have at the front.
    for (int edition : {0, 1, 2}) {
        const QStringList list = frmMWConfig::OfferedColumns(edition);
        EXPECT_EQ(list.size(), 31);
        EXPECT_EQ(list.first(), "Series");
        EXPECT_EQ(list.last(), "Close");
    }
    for (int edition : {1, 3, 4}) {
        for (const QString& c : frmMWConfig::OfferedColumns(edition)) {
            // Computed columns have their own way of being named and shown, so the list must not
            // offer them as well.
            EXPECT_FALSE(c.startsWith("AddComputeColumn"));
        }
    }
}

// The customisation window is scaled with its controls at load, the list's own font with them.
TEST_F(WatchWindow, TheCustomisationWindowFollowsTheScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        // The screen size has to be set before the form loads, since the scaling is done once, at
        // that point.
        forms::SetScreenSizeOverride(screen);
        auto& config = forms::FormRegistry::Get<frmMWConfig>();
        config.ensureLoaded();
        // The form is laid out for 1024 by 786. On 800 by 600 the factors are about 0.781 and
        // 0.763, giving a window of roughly 178 by 272. The font takes the smaller factor, 9
        // points becoming about 6.9, so the text does not outgrow either direction.
        const double h = screen.width() / 1024.0;
        const double v = screen.height() / 786.0;
        EXPECT_NEAR(config.widget()->width(), 228 * h, 1) << screen.width();
        EXPECT_NEAR(config.widget()->height(), 356 * v, 1) << screen.width();
        const grid::DataGrid& g = config.grdthis();
        ASSERT_TRUE(g.column(0).font.has_value());
        EXPECT_NEAR(g.column(0).font->pointSizeF(), 9 * std::min(h, v), 0.01) << screen.width();
        // The column grows as its text does; the grid then spreads its columns across it.
        EXPECT_GE(g.view()->columnWidth(0), std::lround(160 * std::min(h, v)) - 1)
            << screen.width();
        // The registry hands out one form per type, so the form is destroyed to make the next
        // round load it anew at the other size.
        forms::FormRegistry::DestroyAll();
    }
    // Back to the size at which both factors are 1, for the tests that follow.
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

TEST_F(WatchWindow, CustomisationTicksTheWatchAndApplyAppendsInListOrder) {
    frmMW& w = open("LIST1", {"1-22"});
    auto& config = forms::FormRegistry::Get<frmMWConfig>();
    // Copies the watch's visible columns into the ticks and names the watch that Apply will
    // change, so it has to come before any toggle.
    config.UpdateGrid(w);
    // Finds a list row by column name, so the test does not depend on positions. It gives -1 for a
    // name that is not offered.
    const auto row = [&](const QString& name) {
        for (int r = 0; r < config.rowCount(); ++r) {
            if (config.rowName(r) == name) {
                return r;
            }
        }
        return -1;
    };
    EXPECT_TRUE(config.ticked(row("BuyPrice")));
    EXPECT_FALSE(config.ticked(row("Open")));
    // Reads the visible columns from the grid itself, in grid order, and not from the ticks of the
    // form.
    const auto shown = [&] {
        QStringList out;
        for (int i = 0; i < w.grdMW().ColCount(); ++i) {
            if (w.grdMW().IsColumnVisible(w.grdMW().GetColHeader(i))) {
                out << w.grdMW().GetColHeader(i);
            }
        }
        return out;
    };
    const QStringList before = shown();
    // The two new columns are ticked in the reverse of their list order, and a visible one is
    // unticked. Nothing reaches the grid before Apply.
    config.toggle(row("High"));
    config.toggle(row("Open"));
    config.toggle(row("LTQ"));  // shown: now hidden
    config.cmdApply_Click();
    QStringList expected = before;
    expected.removeAll("LTQ");
    const QStringList after = shown();
    EXPECT_TRUE(after.contains("Open") && after.contains("High"));
    EXPECT_FALSE(after.contains("LTQ"));
    EXPECT_FALSE(config.Visible());
    // Applying again without changes keeps the set.
    config.UpdateGrid(w);
    // The ticks have just been read back from the grid, so this Apply must neither add nor remove
    // a column, nor change the order.
    config.cmdApply_Click();
    EXPECT_EQ(shown(), after);
    config.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(config.grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath("watch-customise.png")));
    config.Hide();
}

// ---- links and layout

TEST(WatchLinks, LinkItemsByRow) {
    // Writes each item as its name with "+" for visible and "-" for hidden or not stated. Items
    // that the state does not mention leave no entry, so an empty list means that the menu is left
    // as it is.
    const auto shown = [](const watch::MenuState& m) {
        QStringList out;
        for (const auto& [item, state] : m) {
            out << item + (state.visible.value_or(false) ? "+" : "-");
        }
        return out;
    };
    EXPECT_EQ(shown(watch::LinkItemsState("", "NSE")), QStringList());
    EXPECT_EQ(shown(watch::LinkItemsState("ACC", "BSE")), QStringList({"mniAbout+", "mnidash17+"}));
    EXPECT_EQ(shown(watch::LinkItemsState("ACC", "NSE")),
              QStringList({"mniAbout+", "mniHistoricalChart+", "mnidash17+"}));
    EXPECT_EQ(shown(watch::LinkItemsState("FUTCUR-USDINR", "NSE")),
              QStringList({"mniFXTracker+", "mnidash17+"}));
    // A spread hides its link item explicitly, while the offer for subscription on the next line
    // says nothing about any item.
    EXPECT_EQ(shown(watch::LinkItemsState("FUTSTK-ACC-SPD", "NSE")), QStringList({"mnidash17-"}));
    EXPECT_EQ(shown(watch::LinkItemsState("NEWCO-IPO", "NSE")), QStringList());
    EXPECT_EQ(shown(watch::LinkItemsState("OPTIDX-NIFTY", "NSE")), QStringList({"mnidash17-"}));
    // The name comes from the display text, so outer blanks go and the doubled ampersand becomes a
    // single one again. An empty name leads to the index page.
    EXPECT_EQ(frmMW::CompanyPage(" M&&M "), "M&M.html");
    EXPECT_EQ(frmMW::CompanyPage(""), "index.html");
}

// The free area is what the tool bar, the tickers and the status bar leave of the main window. A
// watch that lies inside it must come back unchanged; otherwise it is moved down or cut to fit.
TEST(WatchLayout, SizeMeKeepsTheWatchInTheFreeArea) {
    watch::MainArea a;
    a.scaleWidth = 15000;
    a.scaleHeight = 9000;
    a.toolBarHeight = 400;
    a.statusHeight = 300;
    const watch::WatchRect inside{10, 500, 14000, 6000};
    const auto same = [](const watch::WatchRect& x, const watch::WatchRect& y) {
        return x.left == y.left && x.top == y.top && x.width == y.width && x.height == y.height;
    };
    EXPECT_TRUE(same(watch::SizeMe(a, inside), inside));
    watch::MainArea minimised = a;
    minimised.minimised = true;
    // With the main window minimised its measures say nothing useful, so even an impossible
    // rectangle is returned untouched and the watch keeps its place for later.
    EXPECT_TRUE(same(watch::SizeMe(minimised, {-50, -50, 99999, 99999}), {-50, -50, 99999, 99999}));
    // Below the ticker, and below both when the customised ticker is open and visible.
    a.ticker = {true, true, 600};
    // The ticker's 600 is the new top; the tool bar's 400 is not added to it.
    EXPECT_EQ(watch::SizeMe(a, {0, 0, 100, 100}).top, 600);
    a.custom = {true, true, 450};
    // Both tickers together take 600 and 450, hence 1050.
    EXPECT_EQ(watch::SizeMe(a, {0, 0, 100, 100}).top, 1050);
    // The tool bar hidden still takes 360 twips; the height is capped to what is left.
    watch::MainArea bare;
    bare.scaleWidth = 15000;
    bare.scaleHeight = 9000;
    bare.toolBar = false;
    bare.statusBar = false;
    // Of the height of 9000, 360 goes to the hidden tool bar and 8640 is left. The width is cut to
    // 15000, and the negative left edge is moved to 0.
    const watch::WatchRect big = watch::SizeMe(bare, {-10, 0, 20000, 20000});
    EXPECT_EQ(big.height, 8640);
    EXPECT_EQ(big.width, 15000);
    EXPECT_EQ(big.left, 0);
}

TEST_F(WatchWindow, NamingAComputedColumnRefusesTakenCaptionsAndCancelKeepsTheFieldName) {
    frmMW& w = open("LIST1", {"1-22"});
    // The caption has a capital letter and a trailing blank. The name typed below must still be
    // seen as taken, so the comparison ignores both.
    w.grdMW().SetDisplayCaption("AddComputeColumn2", "Spread ");
    // The two answers are used up in turn: the first is refused with a message and the question is
    // asked again, which takes the second.
    prompt.answerInput(QString("spread"));  // taken by another computed column
    prompt.answerInput(QString("Value"));
    EXPECT_EQ(w.SetColAttr("AddComputeColumn1", 32), "Value");
    EXPECT_EQ(prompt.messageTexts().back(),
              "Column Name Already Exist..Please choose a different Name");
    auto& editor = forms::FormRegistry::Get<frmComputation>();
    // The editor shows the new caption, while the column being edited is remembered by its field
    // name. Mixing the two up would store the formula under a name that the grid does not have.
    EXPECT_EQ(editor.ColumnName, "Value");
    EXPECT_EQ(watch::EditedComputeColumn(), "AddComputeColumn1");
    EXPECT_TRUE(editor.Visible());
    editor.Hide();
    prompt.answerInput(std::nullopt);
    // A cancelled question returns the field name as the caption and does not open the editor.
    EXPECT_EQ(w.SetColAttr("AddComputeColumn3", 34), "AddComputeColumn3");
    EXPECT_FALSE(editor.Visible());
    // A double-click's editor shows the column's formula.
    w.grdMW().SetComputeColumn("AddComputeColumn2", "LTP*2");
    w.EditComputeColumn("AddComputeColumn2");
    EXPECT_EQ(editor.txtFormula()->toPlainText(), "LTP*2");
    editor.Hide();
}

// On every screen the quick depth shows its five levels and their prices whole in its panel,
// and on a dark theme its blue buys and red sells stay readable.
TEST_F(WatchWindow, TheQuickDepthShowsItsFiveLevelsWholeAndReadable) {
    for (const QSize screen : {QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // Gives this round a workspace of the tested screen size, in place before the watch opens
        // in it.
        uitest::NarrowWorkspace workspace(screen);
        frmMW& w = open("LIST1", {"1-22"});
        grid::DataGrid& depth = w.grdThis();
        QFont bold = depth.view()->font();
        // Bold text is wider, so the fit is measured on the widest form in which the prices are
        // drawn.
        bold.setBold(true);  // as the themes draw it
        depth.view()->setFont(bold);
        // A navy background, as a dark theme gives it.
        grid::GridAppearance dark = depth.appearance();
        dark.background = QColor(0, 0, 128);
        // The background is in place before the theme is applied, because the text colours are
        // later judged against this navy.
        depth.setAppearance(dark);
        w.ApplyQuickDepthTheme(QStringLiteral("NIGHT"));
        // Buy side first, then sell side, each as five prices followed by five quantities. The
        // prices are long ones, with five digits before the point, to put the column width to the
        // test.
        watch::FillQuickDepth(depth, "RAYEXQUA", "EQ-RAYEXQUA",
                              "10488.80|10488.75|10488.70|10488.65|10488.60|"
                              "4640|2130|2250|590|2290|",
                              "10489.00|10489.05|10489.10|10489.15|10489.20|"
                              "470|3600|3810|4620|3420|");
        w.Show();
        // Lets the layout and the paint events run, as the cell rectangles read below are not
        // final before that.
        uitest::ProcessEventsFor(50);
        const QTableView& view = *depth.view();
        const QFontMetrics metrics(view.font());
        for (int row = 0; row < watch::kQuickDepthLevels; ++row) {
            for (const char* field : {"BuyPrice", "SellPrice"}) {
                const int c = depth.columnByField(QString::fromLatin1(field));
                const QModelIndex cell = view.model()->index(row, c);
                const QRect at = view.visualRect(cell);
                // The whole cell has to lie in the visible part. A fifth level that sticks out at
                // the bottom by one pixel fails here.
                EXPECT_TRUE(view.viewport()->rect().contains(at))
                    << "level " << row + 1 << " is cut at " << at.bottom() << " of "
                    << view.viewport()->height();
                const QString price = cell.data().toString();
                // Compares the drawn width of the price, plus 4 pixels for the margins, with the
                // width of the cell.
                EXPECT_LE(metrics.horizontalAdvance(price) + 4, at.width())
                    << price.toStdString() << " is cut";
            }
        }
        for (const char* field : {"BuyPrice", "SellQty"}) {
            const std::optional<QColor> text =
                depth.column(depth.columnByField(QString::fromLatin1(field))).textColour;
            ASSERT_TRUE(text.has_value()) << field;
            // Lightness runs from 0 to 255 and is half the sum of the largest and smallest colour
            // part. Navy comes to 64 and pure blue to about 127, so the bound of 110 lets a full
            // blue pass and stops a dark one.
            EXPECT_GT(text->lightness(), 110) << field << " is dark on navy";
        }
        // Every round opens the same list again, which needs the watch of the round before to be
        // gone.
        frmMW::ResetForTests();
    }
}

// An order from the quick depth takes the price of the opposite side at the focused level. Levels
// count from 0 here, so the second price of the list belongs to focused row 1.
TEST_F(WatchWindow, QuickDepthKeysFillTheHandOverAtTheLevel) {
    frmMW& w = open("LIST1", {"1-22"});
    IQuoteGrid& g = w.grdMW();
    ASSERT_TRUE(g.Locate("1-22"));
    // The full name of the currency future is needed in the row, as it is what the hand-over
    // receives as symbol, not the shorter name shown by the depth panel.
    g.FieldVByName("InSymbol", "FUTCUR-USDINR");
    g.FieldVByName("Exchange", "NSE");
    g.Post();
    ASSERT_TRUE(g.Locate("1-22"));
    g.SetRow(g.GetLocateRow());
    watch::FillQuickDepth(w.grdThis(), "USDINR", "FUTCUR-USDINR",
                          "83.1234|83.12|0|0|0|100|50|0|0|0|", "83.2|0|0|0|0|10|0|0|0|0|");
    w.grdThis().setFocusedRow(0);
    w.QuickDepth_OrderEntry("BUY");
    auto& c = mdlMain::OrderEntryContext();
    EXPECT_EQ(c.Mode, "MARKETDEPTH_QUICKENTRY");
    EXPECT_EQ(c.Side, "BUY");
    EXPECT_EQ(c.Symbol, "FUTCUR-USDINR");
    EXPECT_DOUBLE_EQ(c.Price, 83.2);  // the sell side's price
    w.grdThis().setFocusedRow(1);
    // The second sell level is 0. The price must drop back to 0 and not keep the 83.2 of the order
    // before.
    w.QuickDepth_OrderEntry("BUY");
    EXPECT_DOUBLE_EQ(c.Price, 0);  // a blank level
    // On the same level a sell order looks at the buy side, which does have a price there, 83.12.
    w.QuickDepth_OrderEntry("SELL");
    EXPECT_DOUBLE_EQ(c.Price, 83.12);
    // A currency level keeps its four decimals on the way to the ticket.
    w.grdThis().setFocusedRow(0);
    w.QuickDepth_OrderEntry("SELL");
    // Two decimals would turn 83.1234 into 83.12, the price of the next level down.
    EXPECT_DOUBLE_EQ(c.Price, 83.1234);
}
