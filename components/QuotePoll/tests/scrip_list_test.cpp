// The scrip lists, the unique symbol and the mode and phase rules.
#include <gtest/gtest.h>

#include "quote_poll_parts.h"
#include "scrip_list.h"

namespace quotepoll {
namespace {

// Checks the scrip list and the rules around it by plain calls, with no bus, host or clock. An
// entry begins in the temp map and moves to the main map through ResetScrip or ResetAll;
// CollectSymbols turns one of the maps into the symbol groups of a price request. The other tests
// cover the choice of mode, the unique symbol, the phase cells, the filling of a stock record and
// the splitting of a long request.
TEST(ScripList, SplitAndProductRules) {
    struct Case {
        const char* unique;
        const char* exchange;
        const char* product;
        const char* symbol;
    };
    const Case cases[] = {
        {"0-5-INFY", "0", "5", "INFY"},
        {"1-5-BAJAJ-AUTO", "1", "5", "BAJAJ-AUTO"},  // the rest keeps its "-"
        {"NOSEP", "", "", "NOSEP"},
        {"2-GOLD", "2", "GOLD", "GOLD"},
    };
    // Only the first two "-" separate. With none, the whole text is the symbol; with one, as in
    // "2-GOLD", what follows it serves as both product and symbol.
    for (const Case& c : cases) {
        const UniqueParts p = SplitUniqueSymbol(c.unique);
        EXPECT_EQ(p.exchange, c.exchange) << c.unique;
        EXPECT_EQ(p.product, c.product) << c.unique;
        EXPECT_EQ(p.symbol, c.symbol) << c.unique;
    }
    EXPECT_EQ(ProductIndexOf("0"), 0);  // "0" counts as "2"
    EXPECT_EQ(ProductIndexOf("2"), 0);
    EXPECT_EQ(ProductIndexOf("13"), 5);
    // 10 is the answer for a product that is not known, the empty one included.
    EXPECT_EQ(ProductIndexOf("99"), 10);
    EXPECT_EQ(ProductIndexOf(""), 10);
    // The first argument is a product index, not a product code: 2 is the index equity has here,
    // and index 0 is product "2". The second is the exchange. A pair without a group gives -1.
    EXPECT_EQ(GroupOf(2, 0), 1);  // NSE equity
    EXPECT_EQ(GroupOf(0, 9), 6);  // product "2" on any exchange
    EXPECT_EQ(GroupOf(2, 3), -1);
}

// The count is the number of watches on an instrument, so a removal must take away one watch and
// not the instrument. Here it runs 2, then 3 with the third watch, then back to 2.
TEST(ScripList, AddTwiceCountsAndRemoveKeepsTheOtherWatch) {
    TScripList list;
    list.AddScrip("0-5-INFY", kAdd, false);
    list.AddScrip("0-5-INFY", kAdd, false);
    ScripEntry e;
    // The second argument of Find picks the map: false for temp, true for main.
    ASSERT_TRUE(list.Find("0-5-INFY", false, &e));
    EXPECT_EQ(e.count, 2);
    EXPECT_EQ(list.GetTempCount(), 1);
    list.ResetScrip("0-5-INFY", false);  // first price: to the main map, sent
    ASSERT_TRUE(list.Find("0-5-INFY", true, &e));
    EXPECT_TRUE(e.sent);
    list.AddScrip("0-5-INFY", kAdd, false);  // a third watch: temp entry, main count rises
    list.RemoveScrip("0-5-INFY", false);
    ASSERT_TRUE(list.Find("0-5-INFY", true, &e));
    EXPECT_EQ(e.count, 2);
    EXPECT_FALSE(list.IsInTempList("0-5-INFY"));
}

// In streaming the server has to be told of a removal, so the entry leaves the main map and a temp
// entry of type kStreamRemove takes its place.
TEST(ScripList, StreamingRemovalLeavesARemovalEntry) {
    TScripList list;
    list.AddScrip("0-5-TCS", kStreamAdd, true);
    list.ResetScrip("0-5-TCS", true);
    EXPECT_EQ(list.GetMainCount(), 1);
    EXPECT_TRUE(list.RemoveScrip("0-5-TCS", true));
    EXPECT_EQ(list.GetMainCount(), 0);
    ScripEntry e;
    ASSERT_TRUE(list.Find("0-5-TCS", false, &e));
    EXPECT_EQ(e.type, kStreamRemove);
}

// Separates being taken, being grouped and being marked sent, which do not always go together.
TEST(ScripList, CollectionAndResetRules) {
    TScripList list;
    list.AddScrip("0-5-INFY", kAdd, false);
    list.AddScrip("0-5-HOLD", kNeverCollected, false);
    list.AddScrip("5-5-ODD", kAdd, false);  // no group: taken, never requested
    list.AddScrip("NOSEP", kAdd, false);
    Collected c = list.CollectSymbols(false, false);
    // INFY, ODD and NOSEP are taken and HOLD is not. Of the three only INFY has a group, so a
    // caller cannot expect as many grouped symbols as uniques.
    EXPECT_EQ(c.uniques.size(), 3U);
    EXPECT_EQ(c.groups[1], std::vector<std::string>{"INFY"});
    EXPECT_TRUE(c.changed);
    ScripEntry e;
    ASSERT_TRUE(list.Find("0-5-HOLD", false, &e));
    EXPECT_TRUE(e.sent);  // type 4 is marked sent though never taken
    // The all pass: product "0" stands under "2" afterwards; nothing stays sent but type 4.
    list.AddScrip("3-0-USDINR", kAdd, false);
    list.ResetAll(false);
    EXPECT_EQ(list.GetTempCount(), 0);
    EXPECT_TRUE(list.Find("3-2-USDINR", true, &e));
    EXPECT_FALSE(e.sent);
    EXPECT_EQ(e.type, kRefresh);
    // The first argument now selects the main map, where ResetAll has moved everything. USDINR
    // lands in group 6 because its product is "2" by now.
    c = list.CollectSymbols(true, false);
    EXPECT_FALSE(c.changed);
    EXPECT_EQ(c.groups[6], std::vector<std::string>{"USDINR"});
}

// Mode 0 is broadcast, 1 polling and 2 streaming; the poll time is 1 only when polling. The flag
// counts in either case, but only a capital 'N' as type turns streaming into polling.
TEST(QuotePollRules, ModeDecision) {
    struct Case {
        char flag, type;
        int mode, pollTime;
    };
    const Case cases[] = {
        {'Y', 'N', 1, 1}, {'y', 'Y', 1, 1}, {'S', 'Y', 2, 0}, {'s', 'Y', 2, 0},
        {'S', 'N', 1, 1}, {'S', 'n', 2, 0}, {'N', 'Y', 0, 0}, {'\0', '\0', 0, 0},
    };
    for (const Case& c : cases) {
        const ModeDecision d = DecideMode(c.flag, c.type);
        EXPECT_EQ(d.mode, c.mode) << c.flag << c.type;
        EXPECT_EQ(d.pollTime, c.pollTime) << c.flag << c.type;
    }
}

// The product number becomes a code in the unique symbol: 2 gives "5", 1 gives "8" and 0 stays
// "0". Trailing blanks of the wire's fixed-width symbol are dropped, or the same instrument would
// get two names.
TEST(QuotePollRules, UniqueSymbolAndPhaseCells) {
    EXPECT_EQ(MakeUniqueSymbol(0, 2, "INFY        "), "0-5-INFY");
    EXPECT_EQ(MakeUniqueSymbol(2, 1, "GOLD"), "2-8-GOLD");
    EXPECT_EQ(MakeUniqueSymbol(3, 0, "USDINR"), "3-0-USDINR");
    EXPECT_EQ(MakeUniqueSymbol(1, 9, "X"), "1-X");  // no prefix
    EXPECT_EQ(PhaseCell(1, 2, ""), 0);
    EXPECT_EQ(PhaseCell(8, 2, "AU"), 8);
    EXPECT_EQ(PhaseCell(8, 2, "ZZ"), -1);
}

TEST(QuotePollRules, StockInfoFromAPriceRecord) {
    pelk::broadcast::TPriceRec r;
    r.SetSymbol("GOLD");
    r.m_ExchangeID = 2;
    r.m_ProductID = 1;
    r.m_IPOBidFragment.m_NoOfPosition = 3;
    r.m_IPOBidFragment.m_EightByteValue[2] = 9'000'000'000;
    r.SetPresent(pelk::broadcast::FragmentKind::IpoBid);
    // The message claims 120 positions but brings 100 levels, so the copy has to stop at the
    // record's last place, Bid[99]. Its LevelCount of 100 is the level's place counted from 1.
    r.m_BidFragment.m_NoOfPosition = 120;  // more than the record holds
    for (int i = 0; i < 100; ++i) {
        r.m_BidFragment.AddLevel({});
    }
    r.SetPresent(pelk::broadcast::FragmentKind::Bid);
    pelk::records::StockInfoRec s;
    FillStockInfo(r, s);
    EXPECT_EQ(s.Product, 8);
    EXPECT_EQ(s.BidLevelCount, 3);  // the IPO positions
    EXPECT_EQ(s.IpoBid[2].Quantity, 9'000'000'000);
    EXPECT_EQ(s.Bid[99].LevelCount, 100);
    // The same record is filled a second time. The quantity of 0 below shows that the earlier
    // 9'000'000'000 was cleared and not left behind when the copy is skipped.
    r.m_IPOBidFragment.m_NoOfPosition = 6;  // more than five: counted, not copied
    FillStockInfo(r, s);
    EXPECT_EQ(s.BidLevelCount, 6);
    EXPECT_EQ(s.IpoBid[2].Quantity, 0);
}

}  // namespace
}  // namespace quotepoll

namespace quotepoll {
namespace {

namespace pq = pelk::common::price_query;

// Splitting must lose and repeat nothing: 600 NSE symbols, one BSE symbol and one currency symbol
// have to add up to 602 over both requests.
TEST(PriceRequestGroups, ARequestPastItsAreaContinuesInTheNext) {
    std::vector<std::string> uniques;
    for (int i = 0; i < 600; ++i) {
        uniques.push_back("0-5-S" + std::to_string(i));
    }
    uniques.push_back("1-5-BSEONE");
    uniques.push_back("3-0-USDINR");
    std::vector<pq::TPriceQryReq> requests;
    pq::TPriceQryReq head;
    // Set on the head only; each request made by the split must carry it, or the second would ask
    // for something else.
    head.m_RequestType = 5;
    pq::AppendSymbolGroups(requests, pq::GroupUniqueSymbols(uniques), head);
    ASSERT_EQ(requests.size(), 2U);
    size_t symbols = 0;
    for (const pq::TPriceQryReq& r : requests) {
        // Each request has to fit the fixed area by itself, and PackedSize must foretell the
        // packed length exactly, because the split is only as good as that size.
        EXPECT_LE(r.PackedSize(), pq::kPackInPlaceRoom);
        EXPECT_EQ(static_cast<size_t>(r.m_NoOfPrd), r.ProductCount());
        EXPECT_EQ(r.m_RequestType, 5);
        uint8_t buf[pq::kPackInPlaceRoom];
        EXPECT_EQ(static_cast<size_t>(r.PackInPlace(pelk::common::MutableBytes(buf, sizeof buf))),
                  r.PackedSize());
        for (int16_t i = 0; i < r.m_NoOfPrd; ++i) {
            symbols += static_cast<size_t>(r.GetProductRec(i)->m_NoOfSymbol);
        }
    }
    EXPECT_EQ(symbols, 602U);
    EXPECT_EQ(requests[0].GetProductRec(0)->m_ExDestination, 1);  // BSE equity first
    // Groups keep their order across the split, so the currency symbol is in the last product
    // record of the last request.
    EXPECT_EQ(requests[1].GetProductRec(requests[1].m_NoOfPrd - 1)->m_ExDestination, 3);
}

}  // namespace
}  // namespace quotepoll
