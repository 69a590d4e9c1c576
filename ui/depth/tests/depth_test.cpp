// The depth windows and the quick watch offscreen against a recording depth feed: the texts of
// the levels and statistics, the slots and the limit of five, draining while paused, the tab
// rules, the order-entry hand-over from a level, the two-exchange halves, the spread formats and
// the quick watch's list names and prices.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "DepthFixture.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "depth/DepthRecord.h"
#include "depth/DepthServices.h"
#include "depth/frmMWStkQt.h"
#include "depth/frmNBStkQt.h"
#include "depth/frmQuickWatch.h"
#include "depth/frmStkQt.h"
#include "depth/frmStkQtSpread.h"
#include "instruments/SearchGlobals.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/EntryCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/mdlMainCodes.h"
#include "testsupport/NarrowWorkspace.h"
#include "testsupport/Pictures.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/print/ReportArea.h"

namespace {

// A price of zero with a quantity is a market order, and its word depends on the exchange: ATO on
// NSE, MKT on BSE and on both Rix names. MCX has no word, so `written` stays false and a caller
// can keep what the cell showed. A blank is a real result and counts as written: it comes for a
// zero price without quantity, and for the index future on NSE.
TEST(DepthTexts, PriceCellsByExchangeSymbolAndDecimals) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The display names are shared by the whole process. The second Rix market gets a name no code
    // could have built in, which shows that the comparison goes by the session's name; the old
    // name is put back after the loop.
    const QString second = std::exchange(refdata::MarketDisplayNames().RixSecond, "Vey");
    struct Case {
        double price, qty;
        const char* exchange;
        const char* symbol;
        int decimals;
        const char* text;
        bool written;
    } cases[] = {
        {0, 500, "NSE", "ABC", 2, "ATO", true},
        {0, 500, "BSE", "ABC", 2, "MKT", true},
        {0, 500, "RixSL", "ABC", 2, "MKT", true},
        {0, 500, "MCX", "ABC", 2, "", false},
        // The second Rix market by the name its session gives it.
        {0, 500, "Vey", "ABC", 2, "MKT", true},
        {3681.25, 500, "Vey", "ABC", 2, "3,681.25", true},
        {0, 500, "NSE", "FUTIDX-NIFTY", 2, " ", true},
        {12.5, 0, "NSE", "ABC", 2, "12.50", true},
        {45.1225, 10, "NSE", "FUTCUR-USDINR", 4, "45.1225", true},
        {1234.5, 10, "NSE", "ABC", 2, "1,234.50", true},
        {0, 0, "NSE", "ABC", 2, " ", true},
    };
    for (const Case& c : cases) {
        // Starting from false in each round keeps a true from the case before from passing as this
        // case's answer.
        bool written = false;
        EXPECT_EQ(depth::PriceCell(c.price, c.qty, c.exchange, c.symbol, c.decimals, written),
                  QString::fromLatin1(c.text))
            << c.exchange << " " << c.symbol << " " << c.price;
        EXPECT_EQ(written, c.written);
    }
    refdata::MarketDisplayNames().RixSecond = second;
    // Zero is shown in two ways: a quantity becomes one blank, an order count an empty text. Later
    // tests compare cells with exactly these.
    EXPECT_EQ(depth::QtyCell(0), " ");
    EXPECT_EQ(depth::OrdersCell(0), "");
    EXPECT_EQ(depth::DecimalsOf("FUTIRD"), 4);
    EXPECT_EQ(depth::DecimalsOf("EQUITY"), 2);
    // A price shown before is shown again in the regional format in force now.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // German settings group with a point and use a comma for decimals. The number is formatted
    // anew at the call, so a change of the default locale takes effect without a new record. Under
    // the C locale there is no grouping at all.
    EXPECT_EQ(depth::RegionalNumber(1234.5, 2), "1.234,50");
    EXPECT_EQ(depth::RegionalNumber(1234.5, 4), "1.234,5000");
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(depth::RegionalNumber(1234.5, 2), "1234.50");
}

// Edition 1 puts the product it is given in the brackets, while editions 3 and 4 write EQUITY
// there, here over "FX". The lead words change with the edition as well. Code that needs a
// contract's real product therefore can't take it from the caption in those two editions.
TEST(DepthTexts, CaptionsByEditionAndParsedBack) {
    EXPECT_EQ(depth::DepthCaption(1, "NSE", "FUTIDX", "FUTIDX-NIFTY"),
              "Market Depth - [NSE/FUTIDX] - FUTIDX-NIFTY");
    EXPECT_EQ(depth::DepthCaption(3, "RixSL", "FX", "ABC"),
              "Normal Order Book - [RixSL/EQUITY] - ABC");
    EXPECT_EQ(depth::DepthCaption(4, "RixSL", "FX", "Abc Ltd"),
              "BBO Depth - [RixSL/EQUITY] - Abc Ltd");
    // Parsing must undo the caption: the exchange stands between "[" and "/", and the symbol is
    // what follows the bracket part, with its own "&" and parentheses untouched. A caption without
    // brackets gives an empty exchange and not a wrong one.
    const auto p = depth::ParseCaption("Market Depth - [BSE/EQUITY] - A&B (A)");
    EXPECT_EQ(p.exchange, "BSE");
    EXPECT_EQ(p.symbol, "A&B (A)");
    EXPECT_EQ(depth::ParseCaption("Market Depth - ").exchange, "");
    // Qt takes a single "&" in a tab's text as the mark of a shortcut key, so a symbol's ampersand
    // is doubled for display and halved again when the symbol is read back.
    EXPECT_EQ(depth::EscapeAmpersands("M&M (EQ)"), "M&&M (EQ)");
    EXPECT_EQ(depth::UnescapeAmpersands("M&&M (EQ)"), "M&M (EQ)");
}

// The same view is passed through all the records, because most expectations are about what an
// earlier record left in it. A count above 101 refuses the whole record, whereas a list that is
// too short costs just its own side.
TEST(DepthTexts, AllLevelsTakesUpTo101AndKeepsASideWhoseListIsShort) {
    depth::DepthView view;
    QString error;
    Record full = Lists(101, 101);
    // The record's lists are read through its pointers.
    const auto take = [&](Record& r) {
        // The pointers aim straight into the record's strings, so they are set again on each call:
        // the cases below change those strings first, and the record has to outlive the call.
        char* p[6];
        for (int i = 0; i < 6; ++i) {
            p[i] = r.lists[i].data();
        }
        r.rec.st_BuyPriceList = p[0];
        r.rec.st_BuyQtyList = p[1];
        r.rec.st_BuyOrdersList = p[2];
        r.rec.st_SellPriceList = p[3];
        r.rec.st_SellQtyList = p[4];
        r.rec.st_SellOrdersList = p[5];
        return depth::FormatMLStkqtData(r.rec, view, error);
    };
    ASSERT_TRUE(take(full));
    EXPECT_EQ(view.MLLevels, 101);
    // The last of 101 levels is 100 steps of 0.05 below 100.00, which is 95.00.
    EXPECT_DOUBLE_EQ(view.buyML[100].price, 95.0);
    Record tooMany = Lists(102, 3);
    // 777 marks the refused record: if its statistics reached the view, this number would give it
    // away. The error text names the sell count before the buy count, hence "3 :: 102" for 102 buy
    // and 3 sell levels.
    tooMany.rec.st_LTP = 777;
    EXPECT_FALSE(take(tooMany));
    EXPECT_EQ(error, "frmStkQt.FormatMLStkqtData :: 3 :: 102");
    EXPECT_NE(view.stats.ltp, 777);  // its statistics are not taken
    Record shortList = Lists(2, 3);
    // The count promises four levels but the lists hold two. The buy side then stays as the first
    // record left it, at 101, while the sell side of the same record is taken with its three.
    shortList.rec.st_BuyLevels = 4;  // the buy lists hold two
    ASSERT_TRUE(take(shortList));
    EXPECT_EQ(view.buyML.size(), 101u);  // the buy side of the record before
    EXPECT_EQ(view.sellML.size(), 3u);
    // Fewer levels than the lists hold read the first ones; a last entry needs no "|".
    Record fewer = Lists(101, 101);
    // Five of the 101 entries are to be read. The fifth is four steps below the best: 1000000 - 4
    // * 500 = 998000, shown as 99.80.
    fewer.rec.st_BuyLevels = 5;
    fewer.lists[2].pop_back();
    ASSERT_TRUE(take(fewer));
    ASSERT_EQ(view.buyML.size(), 5u);
    EXPECT_DOUBLE_EQ(view.buyML[4].price, 99.8);
    Record unterminated = Lists(3, 3);
    // All three sell lists lose their closing "|", so the third entry ends at the end of the text
    // and must still count as a level.
    for (const int list : {3, 4, 5}) {
        unterminated.lists[list].pop_back();
    }
    ASSERT_TRUE(take(unterminated));
    EXPECT_EQ(view.sellML.size(), 3u);
    Record emptyList = Lists(3, 2);
    // One empty list of the three is enough to drop the side. The record asks for two sell levels,
    // so the three found afterwards can only be those of the record before.
    emptyList.lists[4].clear();  // the sell quantities are missing
    ASSERT_TRUE(take(emptyList));
    EXPECT_EQ(view.buyML.size(), 3u);
    EXPECT_EQ(view.sellML.size(), 3u);  // the sell side before
}

// Two views take the same records and must agree after each drain. One goes with `kept`, which
// carries over from record to record; the other with `fresh`, whose entry counts are wiped before
// each record, so that it can't lean on earlier lists. Any shortcut for a list that comes again is
// measured against the second.
TEST(DepthTexts, AllLevelsListsThatComeAgainAreTakenAsBefore) {
    // Each drain's records, drawn after it; the reference counts, keeps and reads every list.
    Record full = Lists(101, 101);
    Record five = Lists(5, 5);
    Record asksMore = Lists(5, 5);
    asksMore.rec.st_BuyLevels = 8;  // the buy lists hold five
    Record fewer = Lists(101, 101);
    fewer.rec.st_BuyLevels = 3;
    Record none = Lists(0, 0);
    Record moved = Lists(101, 101);
    // The first quantity turns from 10 into 90. Length and number of entries stay the same, so a
    // comparison by either of them would take the changed list for the old one.
    moved.lists[1][0] = '9';
    // The order matters, since each drain starts from what the one before left: the same list
    // twice in a drain and again in the next, a smaller count over an unchanged list, a count
    // larger than its list, no levels at all, and a changed list followed at once by the unchanged
    // one.
    const std::vector<std::vector<Record*>> drains = {
        {&full, &full},     {&full}, {&fewer, &fewer}, {&full},  {&asksMore},
        {&five, &asksMore}, {&none}, {&full},          {&moved}, {&moved, &full}};
    depth::DepthView view, reference;
    depth::PendingLevels kept, fresh;
    QString error;
    const auto same = [](const std::vector<depth::Level>& a, const std::vector<depth::Level>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
            return x.price == y.price && x.qty == y.qty && x.orders == y.orders;
        });
    };
    for (size_t d = 0; d < drains.size(); ++d) {
        if (d == 1) {
            // Both views are emptied while `kept` still remembers the lists. The next record
            // brings lists identical to those, and they have to fill the empty view all the same.
            view = reference = depth::DepthView{};  // a new symbol's view, the lists kept
        }
        for (Record* r : drains[d]) {
            const char* p[6];
            for (int i = 0; i < 6; ++i) {
                p[i] = r->lists[i].c_str();
            }
            r->rec.st_BuyPriceList = const_cast<char*>(p[0]);
            r->rec.st_BuyQtyList = const_cast<char*>(p[1]);
            r->rec.st_BuyOrdersList = const_cast<char*>(p[2]);
            r->rec.st_SellPriceList = const_cast<char*>(p[3]);
            r->rec.st_SellQtyList = const_cast<char*>(p[4]);
            r->rec.st_SellOrdersList = const_cast<char*>(p[5]);
            // Minus one forgets the entry counts, which sends the reference back to the lists for
            // this record.
            fresh.buy.entries = fresh.sell.entries = -1;
            ASSERT_EQ(depth::TakeMLRecord(r->rec, view, kept, error),
                      depth::TakeMLRecord(r->rec, reference, fresh, error));
        }
        // The levels are settled once per drain, after its last record, and not per record. In the
        // drain of `five` and `asksMore` the second record's buy side is too short, so the outcome
        // depends on both records, and it has to equal the reference.
        depth::ResolveML(view, kept);
        depth::ResolveML(reference, fresh);
        EXPECT_EQ(view.MLLevels, reference.MLLevels) << "drain " << d;
        EXPECT_TRUE(same(view.buyML, reference.buyML)) << "drain " << d;
        EXPECT_TRUE(same(view.sellML, reference.sellML)) << "drain " << d;
    }
    EXPECT_EQ(view.buyML.size(), 101u);
    EXPECT_DOUBLE_EQ(view.buyML[0].qty, 10);  // the last record's lists, not the moved ones
}

// A slot is a fixed place: the Tag carries its number and the session holds the window's handle
// under the same index. Closing slot 2 sends a removal for its handle and sets the entry to 0; the
// next opening takes the gap, and the window in slot 4 is not moved.
TEST_F(DepthWindows, FiveSlotsTagsAndAFreedSlotTakenAgain) {
    std::vector<frmStkQt*> open;
    for (int i = 0; i < 5; ++i) {
        frmStkQt* w = Open(QStringLiteral("S%1 (EQ)").arg(i), QStringLiteral("1-%1").arg(i));
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Tag(), QString::number(i));
        EXPECT_EQ(session::Session().DepthWindowHandles(i), w->hWnd());
        open.push_back(w);
    }
    // The sixth opening is answered with null, and the five open windows stay counted.
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(frmStkQt::DepthWindowCount(), 5);
    EXPECT_TRUE(session::Flags().StkQtOpen);
    // The handle is read before the unload, as the window may not be asked for it afterwards.
    const int32_t closed = open[2]->hWnd();
    open[2]->unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_EQ(feed_.removed.back(), closed);
    EXPECT_EQ(session::Session().DepthWindowHandles(2), 0);
    frmStkQt* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Tag(), "2");
    EXPECT_EQ(frmStkQt::Window(4), open[4]);  // the other slots keep their windows
    // Opening asks "STKQT" for the instrument with refresh 0.
    EXPECT_EQ(feed_.requests.back().topic, "STKQT");
    EXPECT_EQ(feed_.requests.back().unique, "1-22");
    EXPECT_EQ(feed_.requests.back().refresh, 0);
}

// Two records wait in the queue and one CallResponse takes both, but only the second is drawn:
// 90.00 of the first appears nowhere. The cumulative column adds from the best level down, so row
// 2 shows 100 + 200 + 300 = 600.
TEST_F(DepthWindows, FiveLevelsDrawTheLastRecordWithCumulativeQuantities) {
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Market Depth - [NSE/EQUITY] - ABC (EQ)");
    EXPECT_TRUE(w->DetailShown());
    Record market = FiveLevels(1000000);
    // The quantity of 200 stays, so the zero price reads as a market order; on NSE the cell says
    // ATO.
    market.rec.st_BuyPrice[1] = 0;  // a market order
    feed_.queues[w->hWnd()].push_back(FiveLevels(900000));
    feed_.queues[w->hWnd()].push_back(market);
    frmStkQt::CallResponse(w->hWnd());
    EXPECT_TRUE(feed_.queues[w->hWnd()].empty());
    grid::DataGrid& g = w->grdThis();
    ASSERT_EQ(g.table().recordCount(), 5);
    EXPECT_EQ(Cell(g, 0, "BuyPrice"), "100.00");
    EXPECT_EQ(Cell(g, 1, "BuyPrice"), "ATO");
    EXPECT_EQ(Cell(g, 0, "#Buy"), "1");
    EXPECT_EQ(Cell(g, 2, "SellQty"), "300");
    EXPECT_EQ(Cell(g, 2, "SellCumQty"), "600");
    EXPECT_EQ(Cell(g, 4, "Depth"), "4");
    EXPECT_EQ(w->lstBuy(), QStringList({"100", "200", "300", "400", "500"}));
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::ltp), "100.00");
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::ltt), "09:30:15");
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::tbq), "1500");
    // A change of 500 is 0.05, and being above zero it lights the up arrow and not the down one.
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::Net), "0.05");
    EXPECT_TRUE(w->UpShown());
    EXPECT_FALSE(w->DownShown());
    // The tip of a quantity cell is the running total down to its row; the order-count column has
    // none.
    EXPECT_EQ(w->CellTip(2, g.columnByField("SellQty")), "600");
    EXPECT_EQ(w->CellTip(2, g.columnByField("#Buy")), "");
}

// A market order's level names the market of the caption: a caption that names another market
// between two records is followed by the next one.
TEST_F(DepthWindows, LevelsFollowTheMarketOfACaptionThatChanged) {
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    Record market = FiveLevels(1000000);
    // Level 1 keeps a zero price and a quantity in each feed below, so the caption is the one
    // thing that differs from record to record.
    market.rec.st_BuyPrice[1] = 0;
    Feed(*w, market);
    EXPECT_EQ(Cell(w->grdThis(), 1, "BuyPrice"), "ATO");
    for (const auto& [caption, shown] :
         {std::pair{"Market Depth - [BSE/EQUITY] - ABC (EQ)", "MKT"},
          std::pair{"Market Depth - [MCX/EQUITY] - ABC (EQ)", "MKT"},  // kept: not its market
          std::pair{"Market Depth - [NSE/EQUITY] - ABC (EQ)", "ATO"}}) {
        // The record fed next equals the one before, yet the level's text has to be worked out
        // again, because the market in the caption is part of it. With MCX no text is written, and
        // the cell goes on showing MKT from the BSE round.
        w->setCaption(QString::fromLatin1(caption));
        Feed(*w, market);
        EXPECT_EQ(Cell(w->grdThis(), 1, "BuyPrice"), shown) << caption;
    }
}

// A record like the one before leaves the window as it drew it, also where another hand wrote
// a label or a cell in between (a tab click puts "0" in the totals and the price).
TEST_F(DepthWindows, ARecordLikeTheLastShowsItAgainOverWhatOthersWrote) {
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    Record r = FiveLevels(1000000);
    r.rec.st_BuyPrice[1] = 0;  // a market order
    r.rec.st_TotSellQty = 1800;
    // The second CallResponse meets an empty queue. It must neither clear nor alter what the first
    // one drew.
    const auto feed = [&] {
        feed_.queues[w->hWnd()].push_back(r);
        frmStkQt::CallResponse(w->hWnd());
        frmStkQt::CallResponse(w->hWnd());
    };
    feed();
    grid::DataGrid& g = w->grdThis();
    for (const char* name : {"ltp", "tbq", "tsq"}) {
        w->findChild<QLabel*>(QString::fromLatin1(name))->setText(QStringLiteral("0"));
    }
    // The cells are changed in the table itself, behind the window's back. A window that compared
    // the new record just with its last one would see no difference and leave the 9 and the empty
    // price standing.
    g.table().setValue(2, g.table().fieldIndex(QStringLiteral("SellQty")), QStringLiteral("9"));
    g.table().setValue(1, g.table().fieldIndex(QStringLiteral("BuyPrice")), QString());
    feed();
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::ltp), "100.00");
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::tbq), "1500");
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::tsq), "1800");
    EXPECT_EQ(Cell(g, 2, "SellQty"), "300");
    EXPECT_EQ(Cell(g, 1, "BuyPrice"), "ATO");
    // The running total comes from the record's quantities and not from the cells, so the 9
    // written above leaves no trace in it.
    EXPECT_EQ(Cell(g, 2, "SellCumQty"), "600");
    // Only what moved is new: the price of the best level.
    r.rec.st_BuyPrice[0] = 1000500;
    // Level 0 moves from 100.00 to 100.05. The market order below it and the quantity beside it
    // did not move and must read as before.
    feed();
    EXPECT_EQ(Cell(g, 0, "BuyPrice"), "100.05");
    EXPECT_EQ(Cell(g, 1, "BuyPrice"), "ATO");
    EXPECT_EQ(Cell(g, 0, "BuyQty"), "100");
}

// Depth notices through the road: the window takes its queue at the next beat, within one
// interval, reads only the newest of its five-level records and shows it in the same beat.
TEST_F(DepthWindows, NoticedRecordsAreTakenAndDrawnAtTheNextBeat) {
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    w->Show();
    QCoreApplication::processEvents();
    // The last price is made 0.01 above the best buy price, so the label tells which record was
    // read just as the grid does: 1000000 + 100 shows as 100.01.
    for (const int32_t best : {900000, 950000, 1000000}) {
        feed_.queues[w->hWnd()].push_back(FiveLevels(best, best + 100));
        frmStkQt::PricesQueued(w->hWnd());
    }
    // PricesQueued only gives notice. The pulling is left to the beat, so three notices in a row
    // leave three records in the queue.
    EXPECT_EQ(feed_.queues[w->hWnd()].size(), 3u);  // not yet
    // Taken at a beat, not left for a later notice; how soon is the benchmarks' to measure.
    ASSERT_TRUE(uitest::WaitFor([&] { return feed_.queues[w->hWnd()].empty(); }, 1000));
    EXPECT_EQ(Cell(w->grdThis(), 0, "BuyPrice"), "100.00");
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::ltp), "100.01");
    QCoreApplication::processEvents();
    // An empty difference means that the picture on screen equals a fresh rendering of the window,
    // so the drawing at the beat left no stale area behind.
    EXPECT_EQ(uitest::PictureDifference(uitest::OnScreen(*w->container()),
                                        uitest::Rendered(*w->container())),
              QString());
}

TEST_F(DepthWindows, APrintoutCarriesTheDepthTitleTheUserAndTheTime) {
    session::SessionValues& s = session::Session();
    // The whole session record is copied, since the edition, the login kind and the user name are
    // all changed here, and it is written back at the end.
    const session::SessionValues saved = s;
    s.Edition = 4;
    s.InvestorLogin = false;
    s.Logon.UserName = QStringLiteral("RIXDLR01");
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    const grid::DataGrid& g = w->grdThis();
    ASSERT_TRUE(g.events.OnCreateReportArea);
    print::ReportArea title(print::kReportTitle, true);
    // The handler is called directly with an area of each kind, in place of a real print run.
    // Title and page header go through the same handler, which tells them apart by the area's
    // name.
    g.events.OnCreateReportArea(title, print::kReportTitle);
    ASSERT_EQ(title.texts().size(), 1u);
    EXPECT_EQ(title.texts()[0].text, "BBO DEPTH");
    print::ReportArea header(print::kPageHeader, true);
    g.events.OnCreateReportArea(header, print::kPageHeader);
    ASSERT_GE(header.texts().size(), 2u);
    // The user's line is the one for a login that is not an investor's. Of the time line just the
    // beginning is compared, since the rest changes with the clock.
    EXPECT_EQ(header.texts()[0].text, "Trader ID :RIXDLR01");
    EXPECT_TRUE(header.texts()[1].text.startsWith("Date and Time : "));
    s = saved;
}

// In this edition the grid's rows follow the record instead of standing at five. The count of
// levels is the count of rows with two exceptions: four levels still have five rows, and no level
// leaves one. The quantities handed to order entry have the same length as the grid.
TEST_F(DepthWindows, EditionThreeFiveLevelRowsFollowTheLevelCount) {
    session::Session().Edition = 3;
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grdThis().table().recordCount(), 0);  // edition 3 starts without rows
    QCoreApplication::processEvents();
    // The size is taken after the pending events, so that the opening's own layout isn't mistaken
    // for an effect of the button.
    const QSize before = w->container()->size();
    // The button names the view it leads to: "TOP 5" is shown over all levels, "ALL" over the
    // five.
    w->isLevel_Click();  // to the five-level view
    EXPECT_EQ(w->isLevelCaption(), "ALL");
    // The level button changes the caption and the scroll bars, not the window's size.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->container()->size(), before);
    struct Case {
        int levels, rows;
    } cases[] = {{5, 5}, {4, 5}, {3, 3}, {1, 1}, {0, 1}};
    // One window takes the cases in turn with falling counts, so rows of the record before have to
    // be taken away.
    for (const Case& c : cases) {
        Record r = FiveLevels(1000000);
        r.rec.st_BuyLevels = r.rec.st_SellLevels = c.levels;
        Feed(*w, r);
        EXPECT_EQ(w->grdThis().table().recordCount(), c.rows) << c.levels;
        EXPECT_EQ(w->lstBuy().size(), c.rows);
    }
}

// The level button changes the caption and the scroll bars only: in a window taller than five
// rows the grid keeps filling it in both views, and the strips under it stay where they are.
TEST_F(DepthWindows, TheLevelButtonLeavesTheLayoutOfATallWindow) {
    session::Session().Edition = 4;
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    w->Show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w->isLevelCaption(), "TOP 5");
    // The positions are gathered as texts with their widget's name, so that a failed comparison
    // prints which part moved and by how much. Pending events run first, because Qt lays out later
    // than the click that asked for it.
    const auto regions = [&] {
        QCoreApplication::processEvents();
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        std::vector<std::string> shown;
        for (const char* name : {"grdThis", "fraDetailSection", "fraSymbolSelec", "tabStkQt"}) {
            const auto* c = w->widget()->findChild<QWidget*>(QLatin1String(name));
            shown.push_back(name +
                            (" " + (c != nullptr ? text(c->geometry()) : QString()).toStdString()));
        }
        shown.push_back(text(w->container()->geometry()).toStdString());
        return shown;
    };
    const std::vector<std::string> tall = regions();
    // Two clicks go to the five-level view and back, and the positions must match the first ones
    // in both.
    for (const char* caption : {"ALL", "TOP 5"}) {
        w->isLevel_Click();
        ASSERT_EQ(w->isLevelCaption(), caption);
        EXPECT_EQ(regions(), tall) << caption;
    }
    // Dragged taller in the five-level view, the grid takes the new room.
    w->isLevel_Click();
    QCoreApplication::processEvents();
    const int grid = w->grdThis().height();
    const int tabsBottom = w->tabStkQt().geometry().bottom();
    QWidget* frame = w->container();
    // The 60 pixels given to the frame all go to the grid: it grows by 60, and the tab strip below
    // it moves down by 60 without changing its place at the bottom.
    frame->resize(frame->width(), frame->height() + 60);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->grdThis().height(), grid + 60);
    EXPECT_EQ(w->tabStkQt().geometry().bottom(), tabsBottom + 60);
    // The split button then keeps that grid and folds the statistics alone.
    const int shown = frame->height();
    const int detail =
        w->widget()->findChild<QWidget*>(QStringLiteral("fraDetailSection"))->height();
    // Folding takes the statistics' height off the frame and leaves the grid alone. If the grid
    // were laid out afresh here, it would lose the 60 pixels it was dragged to. The second click
    // must give back the same frame height.
    w->isSplit_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->grdThis().height(), grid + 60);
    EXPECT_EQ(frame->height(), shown - detail);
    w->isSplit_Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->grdThis().height(), grid + 60);
    EXPECT_EQ(frame->height(), shown);
}

// However the instrument search ends, the keyboard is in the depth grid afterwards.
TEST_F(DepthWindows, AfterTheInstrumentSearchTheGridHasTheKeyboard) {
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    w->Show();
    bool searched = false;
    // The hook runs when the search opens as a modal form and closes it at once, which stands for
    // a user who leaves without choosing. The flag proves that the search was really opened.
    prompt_.onModal([&](forms::FormBase& form) {
        searched = true;
        form.Hide();  // closed with nothing picked
    });
    // The "..." button was clicked, so it holds the keyboard when the search opens.
    auto* dots = w->widget()->findChild<QPushButton*>(QStringLiteral("cmdGetSymbol"));
    ASSERT_NE(dots, nullptr);
    dots->setFocus();
    w->cmdGetSymbol_Click();
    EXPECT_TRUE(searched);
    QCoreApplication::processEvents();
    // The window's own keyboard holder, shown or not as active.
    const QWidget* held = w->widget()->focusWidget();
    // The grid is built of child widgets, one of which may hold the focus for it, so a holder
    // inside the grid counts as well.
    EXPECT_TRUE(held != nullptr && (held == &w->grdThis() || w->grdThis().isAncestorOf(held)))
        << (held != nullptr ? held->objectName().toStdString() : std::string("nothing"));
}

// Editions 3 and 4 caption every instrument "EQUITY"; the search still opens on a derivative's
// own product.
TEST_F(DepthWindows, SearchFromADerivativeDepthOpensOnItsProduct) {
    struct Case {
        int edition;
        QString product, expected;
    };
    const Case cases[] = {{4, "FUTIDX", "FUTIDX"},
                          {3, "FUTCUR", "FUTCUR"},
                          {4, "EQUITY", "EQUITY"},
                          {1, "FUTIDX", "FUTIDX"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product.toStdString() + " edition " + std::to_string(c.edition));
        session::Session().Edition = c.edition;
        QString board = QStringLiteral("NR");
        // A derivative's symbol starts with its product and has no series, an equity's ends in its
        // series. The caption can't give the product in editions 3 and 4, so it has to come from
        // what the window was opened with.
        const QString symbol =
            c.product == "EQUITY" ? QStringLiteral("ABC (EQ)") : c.product + QStringLiteral("-XYZ");
        frmStkQt* w = frmStkQt::GETSYMBOLCODE(
            symbol, QStringLiteral("2-7"), 0, QStringLiteral("NSE"),
            c.product == "EQUITY" ? QStringLiteral("EQ") : QString(), c.product, board);
        ASSERT_NE(w, nullptr);
        w->Show();
        QString product;
        prompt_.onModal([&](forms::FormBase& form) {
            // The product is read while the search is open, as this is the value the search itself
            // would find.
            product = instruments::Globals().DepthProduct;
            form.Hide();
        });
        auto* dots = w->widget()->findChild<QPushButton*>(QStringLiteral("cmdGetSymbol"));
        ASSERT_NE(dots, nullptr);
        dots->click();
        EXPECT_EQ(product, c.expected);
        // The window is dropped after each case, so the button found by name in the next round
        // belongs to a window of the new edition.
        frmStkQt::ResetForTests();
    }
}

// The sides differ in depth, 101 levels against 40, so the grid is as long as the longer one and
// the shorter side shows blanks past its end. The quantities are 10, 20, 30 and so on, which makes
// a running total of n levels 10 * n * (n + 1) / 2: 51510 for the buy side, 8200 for the sell
// side.
TEST_F(DepthWindows, AllLevelsViewShowsEveryLevelAndRefusesMoreThan101) {
    session::Session().Edition = 4;
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->isLevelCaption(), "TOP 5");  // the all-levels view
    Feed(*w, Lists(101, 40));
    grid::DataGrid& g = w->grdThis();
    ASSERT_EQ(g.table().recordCount(), 101);
    EXPECT_EQ(Cell(g, 100, "BuyPrice"), "95.00");
    EXPECT_EQ(Cell(g, 100, "BuyCumQty"), QString::number(10 * 101 * 102 / 2));
    EXPECT_EQ(Cell(g, 50, "SellPrice"), " ");  // past the sell side's levels
    EXPECT_EQ(Cell(g, 39, "SellCumQty"), QString::number(10 * 40 * 41 / 2));
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::FaceValue), "0");
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::MarketPE), "0");
    {
        // The vertical bar the levels bring leaves the last shown column whole beside it.
        QCoreApplication::processEvents();
        const QTableView* view = g.view();
        ASSERT_TRUE(view->verticalScrollBar()->isVisible());
        int last = -1;
        // Hidden columns may come after the last shown one, so the walk keeps the index of the
        // last visible column rather than taking the final one.
        for (int i = 0; i < g.columnCount(); ++i) {
            last = g.column(i).visible ? i : last;
        }
        ASSERT_EQ(g.column(last).caption, "Sell Qty");
        // The column's right edge has to lie inside the viewport, which no longer includes the
        // strip the scroll bar takes. The lower bound on its width keeps the test from passing
        // with a column squeezed to nothing.
        EXPECT_LE(view->columnViewportPosition(last) + view->columnWidth(last),
                  view->viewport()->width());
        EXPECT_GE(view->columnWidth(last), 60);
    }
    // A level that moves rewrites its row and the running totals from it down; the rows above
    // keep theirs. A cell written from elsewhere meanwhile is drawn again.
    Record moved = Lists(101, 40);
    moved.lists[1].clear();
    // Level 50 falls from 510 to 7 and the others keep their quantities. The total above it stays
    // 12750, its own becomes 12757, and the last one drops by 503 to 51007.
    for (int i = 0; i < 101; ++i) {
        moved.lists[1] += std::to_string(i == 50 ? 7 : 10 * (i + 1)) + "|";
    }
    Feed(*w, moved);
    const int above = 10 * 50 * 51 / 2;
    EXPECT_EQ(Cell(g, 50, "BuyQty"), "7");
    EXPECT_EQ(Cell(g, 49, "BuyCumQty"), QString::number(above));
    EXPECT_EQ(Cell(g, 50, "BuyCumQty"), QString::number(above + 7));
    EXPECT_EQ(Cell(g, 100, "BuyCumQty"), QString::number(10 * 101 * 102 / 2 - 510 + 7));
    EXPECT_EQ(Cell(g, 51, "BuyQty"), "520");
    // The quantities order entry adds up: the kept levels' texts and the moved one's.
    const QStringList quantities = w->lstBuy();
    ASSERT_EQ(quantities.size(), 101);
    EXPECT_EQ(quantities[49], "500");
    EXPECT_EQ(quantities[50], "7");
    EXPECT_EQ(quantities[100], "1010");
    g.table().setValue(3, g.table().fieldIndex(QStringLiteral("BuyQty")), QStringLiteral("x"));
    // The same record comes again, so nothing in it has moved. The row must still be compared with
    // what the table now holds, or the "x" would stay.
    Feed(*w, moved);
    EXPECT_EQ(Cell(g, 3, "BuyQty"), "40");
    // A record of 102 levels is refused whole, and the grid keeps the 101 rows of the record
    // before it.
    Feed(*w, Lists(102, 5));
    EXPECT_EQ(g.table().recordCount(), 101);  // reported, not drawn
}

// Edition 4 captions a window by its Rix security name, which a currency or commodity contract
// has not: its levels still show their prices, and the statistics its lot and tick.
TEST_F(DepthWindows, EditionFourContractsOfOtherMarketsShowTheirPricesLotAndTick) {
    using pelk::gen::Segment;
    QTemporaryDir dir;
    refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    // The names are kept as a whole set and put back at the end. InitEnum is run after either
    // change, so that what it sets up follows the names in force.
    const refdata::DisplayNameSet kept = n;
    settings_.EnableAll();
    refdatatest::SetDisplayNames();
    mdlMain::InitEnum();
    const refdatatest::Generated generated =
        refdatatest::LoadGenerated(std::filesystem::path(dir.path().toStdString()));
    session::Session().Edition = 4;
    // The exchange texts are taken from `n` after the names were set, so they are the generated
    // data's own. The same raw price of 1000000 must read 100.0000 for the currency contract and
    // 100.00 for the two commodity ones.
    for (const auto& [segment, exchange, price] :
         {std::tuple{Segment::McxCurrency, n.Mcx, "100.0000"},
          std::tuple{Segment::McdCommodity, n.Mcd, "100.00"},
          std::tuple{Segment::NcdCommodity, n.Ncd, "100.00"}}) {
        const pelk::gen::Instrument* contract = nullptr;
        for (const pelk::gen::Instrument& i : generated.universe.instruments) {
            // The first plain contract of the segment is taken: one with a name, without a strike
            // price and without a spread's buy leg. The null check keeps the first match while the
            // loop runs on.
            if (contract == nullptr && i.segment == segment && i.strike1e4 == 0 &&
                i.spreadBuyToken == 0 && !i.contractName.empty()) {
                contract = &i;
            }
        }
        ASSERT_NE(contract, nullptr);
        const QString name = refdatatest::Q(contract->contractName);
        SCOPED_TRACE(name.toStdString());
        QString board;
        // The window is asked for by product index and token, as "index-token", and the product is
        // the first six letters of the contract's name.
        frmStkQt* w = frmStkQt::GETSYMBOLCODE(
            name,
            QStringLiteral("%1-%2").arg(pelk::gen::ProductIndexOf(segment)).arg(contract->token), 0,
            exchange, QString(), name.left(6), board);
        ASSERT_NE(w, nullptr);
        Feed(*w, Lists(5, 5));
        grid::DataGrid& g = w->grdThis();
        EXPECT_EQ(Cell(g, 0, "BuyPrice"), QLatin1String(price));
        EXPECT_FALSE(Cell(g, 0, "SellPrice").trimmed().isEmpty());
        EXPECT_EQ(w->LabelText(frmStkQt::Stat::MarketLot), QString::number(contract->lotSize));
        // The tick is compared as a number, because the number of decimals in the label's text is
        // not the point here. The data holds it in ten-thousandths, hence the division.
        EXPECT_DOUBLE_EQ(w->LabelText(frmStkQt::Stat::TickPrice).toDouble(),
                         contract->tickSize1e4 / 10000.0)
            << w->LabelText(frmStkQt::Stat::TickPrice).toStdString();
        // Each contract gets a window of its own, so that no price, lot or tick of the one before
        // can answer for it.
        frmStkQt::ResetForTests();
    }
    n = kept;
    mdlMain::InitEnum();
}

// A statistics value that no longer fits widens its box; one that still fits leaves the panel
// as it was laid out.
TEST_F(DepthWindows, StatisticsBoxFollowsItsValueOnlyWhenItsSizeChanges) {
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    w->Show();
    auto* ltp = w->findChild<QLabel*>(QStringLiteral("ltp"));
    ASSERT_NE(ltp, nullptr);
    // One pass over the events may post further layout requests, so several are run before a
    // geometry is read.
    const auto settle = [] {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
        }
    };
    settle();
    const QRect start = ltp->geometry();
    // A text shorter than the box must not set off a new layout, for then the panel would twitch
    // with each price.
    ltp->setText(QStringLiteral("1"));
    settle();
    EXPECT_EQ(ltp->geometry(), start);
    const QString wide = QStringLiteral("123456789012345.00");
    ltp->setText(wide);
    QElapsedTimer timer;
    timer.start();
    // The widening comes with a later layout event, so the loop waits for it, five seconds at the
    // most. It may end without success; the expectation after it decides.
    while (ltp->width() <= start.width() && timer.elapsed() < 5000) {
        QCoreApplication::processEvents();
    }
    EXPECT_GT(ltp->width(), start.width());
    EXPECT_EQ(w->LabelText(frmStkQt::Stat::ltp), wide);
}

// Pausing belongs to the window kind and not to one window: closing `b` stops the drawing in `a`.
// A paused window still empties its queue but keeps the newest record instead of drawing it, and
// `pending` says that one is waiting.
TEST_F(DepthWindows, PausedWindowsDrainAndKeepOnlyTheNewestRecord) {
    frmStkQt* a = Open();
    frmStkQt* b = Open(QStringLiteral("XYZ (EQ)"), QStringLiteral("1-33"));
    ASSERT_TRUE(a && b);
    Feed(*a, FiveLevels(500000));
    b->unloadForm(forms::UnloadMode::ControlMenu);  // closing one pauses the kind
    EXPECT_FALSE(frmStkQt::DepthWindowsLive());
    // The last of the thousand is 600000 + 999 * 100 = 699900, or 69.99. The grid stays at 50.00
    // until the window is activated, then jumps straight to that price.
    for (int i = 0; i < 1000; ++i) {
        feed_.queues[a->hWnd()].push_back(FiveLevels(600000 + i * 100));
    }
    frmStkQt::CallResponse(a->hWnd());
    EXPECT_TRUE(feed_.queues[a->hWnd()].empty());  // nothing grows while paused
    EXPECT_EQ(Cell(a->grdThis(), 0, "BuyPrice"), "50.00");
    EXPECT_TRUE(a->pending());
    frmStkQt::CallResponse(0);  // a service id without a window is ignored
    a->raiseStep();             // activated again: the kept record is drawn
    ASSERT_TRUE(uitest::WaitFor([] { return frmStkQt::DepthWindowsLive(); }));
    EXPECT_EQ(Cell(a->grdThis(), 0, "BuyPrice"), "69.99");
    EXPECT_FALSE(a->pending());
}

// The feed holds a request per window handle, and the log shows the order a refresh must keep: the
// old request is removed first and the new one sent after it. The other way round, the removal
// would follow the request it is meant to make room for. A refresh asks with 1, an opening with 0.
TEST_F(DepthWindows, RefreshAndLevelSwitchRemoveBeforeAsking) {
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    // Clearing the log drops the entries of the opening, so the comparison covers the refresh
    // alone.
    feed_.log.clear();
    w->cmdrefresh_Click();
    EXPECT_EQ(feed_.log, (std::vector<std::string>{"RMFILTER", "STKQT"}));
    EXPECT_EQ(feed_.requests.back().refresh, 1);
    EXPECT_EQ(feed_.requests.back().unique, "1-22");
}

// A tab stands for a symbol on a board: the same pair selects the tab that is there, another board
// adds one. The hundred is a limit on new tabs, so at the full count a symbol that has a tab can
// still be chosen and brings no message.
TEST_F(DepthWindows, TabsAddSelectEscapeAndStopAtAHundred) {
    frmStkQt* w = Open(QStringLiteral("M&M (EQ)"), QStringLiteral("1-44"));
    ASSERT_NE(w, nullptr);
    QTabBar& tabs = w->tabStkQt();
    EXPECT_EQ(tabs.tabText(0), "M&&M (EQ)");
    frmStkQt::BulkTabAdd() = true;  // the chooser's bulk add: no switch per tab
    w->GenerateTab(QStringLiteral("M&M (EQ)"), QStringLiteral("NR"));
    EXPECT_EQ(tabs.count(), 1);  // the same symbol and board selects its tab
    w->GenerateTab(QStringLiteral("M&M (EQ)"), QStringLiteral("SP"));
    EXPECT_EQ(tabs.count(), 2);  // another board is another tab
    // The tabs are named after their index from 2 to 99, which is why "T5 (EQ)" is expected at
    // index 5.
    for (int i = tabs.count(); i < frmStkQt::kMaxTabs; ++i) {
        w->GenerateTab(QStringLiteral("T%1 (EQ)").arg(i), QStringLiteral("NR"));
    }
    EXPECT_EQ(tabs.count(), 100);
    w->GenerateTab(QStringLiteral("T5 (EQ)"), QStringLiteral("NR"));  // present: no message
    EXPECT_EQ(tabs.currentIndex(), 5);
    w->GenerateTab(QStringLiteral("NEW (EQ)"), QStringLiteral("NR"));
    EXPECT_EQ(tabs.count(), 100);
    EXPECT_EQ(prompt_.messageTexts().last(), "Maximum of 100 Symbols can be Added.");
    frmStkQt::BulkTabAdd() = false;
    // A tab switch to an instrument the master does not hold keeps the window as it was.
    const size_t asked = feed_.requests.size();
    // A change of tab goes the user's way after a mouse press. SkipTabClick lets one change pass
    // without a lookup and is used up by it, so the move to tab 3 asks nothing and the flag is
    // false afterwards. The move to tab 4 is looked up and fails.
    w->tabStkQt_MouseDown(1);
    frmStkQt::SkipTabClick() = true;
    tabs.setCurrentIndex(3);
    EXPECT_FALSE(frmStkQt::SkipTabClick());
    EXPECT_EQ(feed_.requests.size(), asked);
    tabs.setCurrentIndex(4);
    EXPECT_EQ(prompt_.messageTexts().last(), "Invalid Symbol. Try again.");
    EXPECT_EQ(feed_.requests.size(), asked);
    EXPECT_EQ(w->DepthName(), "1-44");
    // The strip has already moved when the lookup fails, so the window has to move it back;
    // otherwise tab, symbol box and shown instrument would disagree.
    EXPECT_EQ(tabs.currentIndex(), 0);  // back on the tab of the shown instrument
    EXPECT_EQ(w->txtSymbol().text(), "M&M (EQ)");
}

// The Rix window shows its exchange in capitals; its tabs, the chooser's among them, still find
// their instruments in the Rix master. A tab the master lacks leaves the window on the shown
// instrument, its tab and symbol too.
TEST_F(DepthWindows, RixTabsShowTheirInstrumentsAndAnUnlistedOneGoesBack) {
    // Both markets are allowed, since the fixture alone would leave the Rix window outside the
    // user's segments.
    settings_.Only({refdata::Market::NseEquity, refdata::Market::RixFirst});
    const QString rix = std::exchange(refdata::MarketDisplayNames().RixFirst, "Rix");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rix.dat"));
    {
        // The inner block closes the file at its end, so the text is written out before the reader
        // opens it. It holds two instruments; the third tab added below names one that isn't
        // there.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(
            "header\n"
            "Rix|ELMALTBRI LTD|700001|ELMALTBRI|INP000301A01|EQ|2|1|0|A|N|2|N|1|0.05|NR|0|10|1\n"
            "Rix|VELBRINOV LTD|700004|VELBRINOV|INP000304A01|EQ|5|1|0|A|N|5|N|1|0.05|NR|0|10|1\n");
    }
    ASSERT_EQ(mdlLineReader::ScripFilesRead(path, QStringLiteral("EQ")), 0);
    const auto unique = [](const char* symbol) {
        return mdlLineReader::GetRixUniqueSymbol(QString::fromLatin1(symbol), QStringLiteral("Rix"),
                                                 QStringLiteral("ES"), QStringLiteral("EQ"),
                                                 QStringLiteral("NR"));
    };
    // The identifiers are fetched from the loaded master, so the test compares the window's lookup
    // with the master's own answer and no number is written down twice.
    const QString first = unique("ELMALTBRI"), second = unique("VELBRINOV");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    frmStkQt* w = Open(QStringLiteral("ELMALTBRI (EQ)"), first, QStringLiteral("Rix"));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->DepthName(), first);
    QTabBar& tabs = w->tabStkQt();
    frmStkQt::BulkTabAdd() = true;  // as the chooser adds them
    // Bulk adding leaves the window on the first instrument, so the first lookup of VELBRINOV
    // happens with the click.
    w->GenerateTab(QStringLiteral("VELBRINOV (EQ)"), QStringLiteral("NR"));
    w->GenerateTab(QStringLiteral("ZZZZ (EQ)"), QStringLiteral("NR"));
    frmStkQt::BulkTabAdd() = false;
    // The mouse press has to come before the index change, because the window handles the change
    // at once, inside setCurrentIndex.
    const auto clickTab = [&](int tab) {
        w->tabStkQt_MouseDown(1);
        tabs.setCurrentIndex(tab);
    };
    clickTab(1);
    EXPECT_EQ(w->DepthName(), second);
    EXPECT_EQ(feed_.requests.back().unique, second);
    EXPECT_TRUE(w->Caption().endsWith(QStringLiteral("VELBRINOV (EQ)")))
        << w->Caption().toStdString();
    // The state is noted after a successful switch, so the failed click must return to tab 1, the
    // instrument shown now, and not to the first tab.
    const size_t asked = feed_.requests.size();
    const QString caption = w->Caption();
    clickTab(2);
    EXPECT_EQ(prompt_.messageTexts().last(), "Invalid Symbol. Try again.");
    EXPECT_EQ(feed_.requests.size(), asked);
    EXPECT_EQ(w->DepthName(), second);
    EXPECT_EQ(w->Caption(), caption);
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(w->txtSymbol().text(), QStringLiteral("VELBRINOV (EQ)"));
    // A failed lookup must not leave the window stuck: the next click on a listed tab works and
    // asks again.
    clickTab(0);
    EXPECT_EQ(feed_.requests.back().unique, first);
    EXPECT_EQ(w->DepthName(), first);
    // The name and the master's counters belong to the process and are put back for the tests that
    // follow.
    refdata::MarketDisplayNames().RixFirst = rix;
    mdlLineReader::ResetMasterCounters();
}

// The checks run from the plain to the costly one: blanks count as no symbol, then a series in
// parentheses is required, and the master is searched after that. Any of the three messages ends
// the action, so no request goes out and no tab is added.
TEST_F(DepthWindows, GoMessagesRequestNothing) {
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    const size_t asked = feed_.requests.size();
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"  ", "Enter a valid Symbol"},
        {"ABC", "Enter Symbol with valid Series enclosed within ( )"},
        {"ZZZZ (EQ)", "Invalid Symbol. Try again."},
    };
    for (const Case& c : cases) {
        w->txtSymbol().setText(QString::fromLatin1(c.text));
        w->cmdDepth_Click();
        EXPECT_EQ(prompt_.messageTexts().last(), QString::fromLatin1(c.message)) << c.text;
    }
    EXPECT_EQ(feed_.requests.size(), asked);
    EXPECT_EQ(w->tabStkQt().count(), 1);
}

// A level can be handed over in two ways that count differently. A double-click takes the quantity
// summed from the best level down and opens the full ticket; a key takes the row's own quantity
// and opens the quick one. The side follows the column clicked or the key pressed.
TEST_F(DepthWindows, OrderEntryFromALevelFillsTheContext) {
    TicketRecorder tickets;
    const modules::ScopedAreaCalls<modules::EntryCalls> recorded(tickets);
    session::Session().Edition = 3;
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    // Edition 3 opens on all levels, which would read the lists; the click brings the five-level
    // view that FiveLevels fills.
    w->isLevel_Click();
    Feed(*w, FiveLevels(1000000));
    grid::DataGrid& g = w->grdThis();
    auto& c = mdlMain::OrderEntryContext();
    // A double-click on "Sell Price" of level 2 buys the offers down to it.
    c.Side.clear();
    w->container()->resize(500, 700);
    uitest::ProcessEventsFor(50);
    // The cell's rectangle is in the viewport's coordinates while the grid is asked in its own, so
    // the point is mapped. The two assertions check the mapping first, so a miss is not blamed on
    // the double-click.
    const QRect cell =
        g.view()->visualRect(g.view()->model()->index(2, g.columnByField("SellPrice")));
    const QPoint at = g.view()->viewport()->mapTo(&g, cell.center());
    ASSERT_EQ(g.rowAt(at), 2) << cell.x() << "," << cell.y() << " " << at.x() << "," << at.y();
    ASSERT_EQ(g.columnAt(at), g.columnByField("SellPrice"));
    w->grdThis_DblClickAt(at);
    EXPECT_EQ(c.Side, "BUY");
    // Level 2 counts from 0: 100 + 200 + 300 = 600 on offer, with the price of the deepest level
    // taken, 100.15.
    EXPECT_EQ(c.DepthQuantity, 600);
    EXPECT_DOUBLE_EQ(c.Price, 100.15);
    EXPECT_EQ(c.Mode, "MARKETDEPTH_ORDERENTRY");
    EXPECT_EQ(c.Exchange, "NSE");
    EXPECT_EQ(c.Product, "EQUITY");
    EXPECT_EQ(c.Board, "NR");
    EXPECT_TRUE(c.DepthQuantityPending);
    EXPECT_EQ(AskedTickets().last(), "frmEQOrderEntry");
    // "-" sells the row's own buy quantity through the quick entry.
    g.setFocusedRow(1);
    int16_t key = '-';
    w->grdThis_KeyPress(key);
    EXPECT_EQ(c.Side, "SELL");
    // Row 1 alone has 200; the sum down to it would be 300.
    EXPECT_EQ(c.DepthQuantity, 200);
    EXPECT_DOUBLE_EQ(c.Price, 99.95);
    EXPECT_EQ(c.Mode, "MARKETDEPTH_QUICKENTRY");
    EXPECT_EQ(AskedTickets().last(), "frmQOrderEntry");
    // A market-order level gives price 0; Enter and letters do nothing.
    Record market = FiveLevels(1000000);
    market.rec.st_BuyPrice[0] = 0;
    Feed(*w, market);
    // The focus goes back to the row whose buy price is zero, since the key acts on the focused
    // row. Its cell shows a word and not a number, and the price handed over must be 0.
    g.setFocusedRow(0);
    key = '+';
    w->grdThis_KeyPress(key);
    EXPECT_DOUBLE_EQ(c.Price, 0);
    const int asked = AskedTickets().size();
    // The number of tickets asked for is compared before and after, as the recorder keeps the
    // earlier ones in its list.
    for (int16_t k : {int16_t(13), int16_t('a'), int16_t('5')}) {
        w->grdThis_KeyPress(k);
    }
    EXPECT_EQ(AskedTickets().size(), asked);
}

// Editions 3 and 4 caption every depth "EQUITY": a contract's level hands over the contract's
// own type, so that its ticket offers a derivative settlement and product.
TEST_F(DepthWindows, ADerivativeLevelHandsOverItsOwnTypeUnderAnEquityCaption) {
    TicketRecorder tickets;
    const modules::ScopedAreaCalls<modules::EntryCalls> recorded(tickets);
    session::Session().Edition = 3;
    struct Case {
        const char* symbol;
        const char* type;
    };
    // The type stands at the front of one contract's symbol and at the end of the other's, and
    // both must be found. The equity checks that a symbol without a type falls back to EQUITY.
    for (const Case k : {Case{"FUTCUR-USDINR-27Jan2027-XX", "FUTCUR"},
                         Case{"GOLD-20Jan2027-XX-FUTCOM", "FUTCOM"}, Case{"ABC (EQ)", "EQUITY"}}) {
        SCOPED_TRACE(k.symbol);
        frmStkQt* w = Open(QString::fromLatin1(k.symbol), QStringLiteral("3-41"));
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->Caption().contains(QLatin1String("/EQUITY]")));
        Feed(*w, FiveLevels(832500));
        auto& c = mdlMain::OrderEntryContext();
        // The context is shared and outlives the window, so a marked value shows that the handing
        // over writes the series and doesn't leave the last ticket's in place.
        c.Series = QStringLiteral("stale");
        w->grdThis().setFocusedRow(0);
        int16_t key = '+';
        w->grdThis_KeyPress(key);
        EXPECT_EQ(c.Product, k.type);
        // The type goes into both fields. For the equity this means "EQUITY" in the series as
        // well, and not the "EQ" of its symbol.
        EXPECT_EQ(c.Series, k.type);
    }
}

// The two exchanges' figures stand apart: the BSE half's last column ends well clear of the
// NSE half's first captions, so that no figure reads as the other exchange's.
TEST_F(DepthWindows, TheTwoExchangeHalvesStandApart) {
    frmNBStkQt* w = frmNBStkQt::GETSYMBOLCODE(QStringLiteral("ABC"), {}, 0, {}, {});
    ASSERT_NE(w, nullptr);
    w->Show();
    uitest::ProcessEventsFor(20);
    int leftEnd = 0;
    // The suffix _1 marks the BSE half. The furthest right edge of these values is where the half
    // ends.
    for (const char* name : {"ltq_1", "ltp_1", "atp_1", "ltt_1"}) {
        const auto* value = w->findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(value, nullptr) << name;
        leftEnd = std::max(leftEnd, value->geometry().right());
    }
    // Starting from the window's width makes a fruitless search visible: if no caption lies right
    // of the BSE values, the assertion after the loop fails. Captions of the same wording left of
    // that edge belong to the BSE half and are passed over.
    int rightStart = w->width();
    for (const QLabel* caption : w->findChildren<QLabel*>()) {
        if (caption->text() == QLatin1String("Total Buy Qty") &&
            caption->geometry().left() > leftEnd) {
            rightStart = std::min(rightStart, caption->geometry().left());
        }
    }
    ASSERT_LT(rightStart, w->width()) << "no caption of the NSE half";
    EXPECT_GE(rightStart - leftEnd, 16)
        << "the halves stand " << rightStart - leftEnd << " px apart";
}

// The record says which half it belongs to: 1 is BSE, 0 is NSE. Both wait in one queue under one
// handle, and one CallResponse has to fill both halves, so the newest record is kept per exchange
// and not per window. The market-order word follows the half: MKT on the left, ATO on the right.
TEST_F(DepthWindows, TwoExchangeHalvesFollowTheRecordsExchange) {
    frmNBStkQt* w = frmNBStkQt::GETSYMBOLCODE(QStringLiteral("ABC"), {}, 0, {}, {});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(feed_.requests.back().topic, "NSEBSESTKQT");
    Record bse = FiveLevels(1000000);
    bse.rec.st_Exchange = 1;
    bse.rec.st_BuyPrice[0] = 0;
    Record nse = FiveLevels(2000000);
    nse.rec.st_Exchange = 0;
    nse.rec.st_SellPrice[0] = 0;
    nse.rec.st_LTT = 0;
    feed_.queues[w->hWnd()] = {bse, nse};
    frmNBStkQt::CallResponse(w->hWnd());
    grid::DataGrid& g = w->grdThis();
    EXPECT_EQ(Cell(g, 0, "BBuyPrice"), "MKT");
    EXPECT_EQ(Cell(g, 0, "NSellPrice"), "ATO");
    EXPECT_EQ(Cell(g, 1, "BBuyPrice"), "99.95");
    // The NSE record starts from 200.00, so its second level is 199.95 and can't be confused with
    // the 99.95 of the other half.
    EXPECT_EQ(Cell(g, 1, "NBuyPrice"), "199.95");
    EXPECT_EQ(w->LabelText(frmNBStkQt::Stat::ltp, 1), "100.00");
    EXPECT_EQ(w->LabelText(frmNBStkQt::Stat::ltt, 1), "09:30:15");
    EXPECT_EQ(w->LabelText(frmNBStkQt::Stat::ltt, 0), "");  // a time of 0 leaves the label
    // Paused, each exchange keeps its newest record.
    frmNBStkQt* second = frmNBStkQt::GETSYMBOLCODE(QStringLiteral("XYZ"), {}, 0, {}, {});
    ASSERT_NE(second, nullptr);
    // Closing a second window pauses this kind too. The record that comes next leaves the queue
    // but not a mark in the grid, and `pending` tells that it waits.
    second->unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_TRUE(frmNBStkQt::Muted());
    Record later = FiveLevels(3000000);
    later.rec.st_Exchange = 1;
    feed_.queues[w->hWnd()] = {later};
    frmNBStkQt::CallResponse(w->hWnd());
    EXPECT_TRUE(feed_.queues[w->hWnd()].empty());
    EXPECT_EQ(Cell(g, 1, "BBuyPrice"), "99.95");
    EXPECT_TRUE(w->pending());
}

// Each figure of the record lands in its own label of its exchange's block.
TEST_F(DepthWindows, TwoExchangeStatisticsEachFillTheirOwnLabel) {
    frmNBStkQt* w = frmNBStkQt::GETSYMBOLCODE(QStringLiteral("ABC"), {}, 0, {}, {});
    ASSERT_NE(w, nullptr);
    // Each figure gets a value of its own, so two labels filled the wrong way round would show.
    // The ones not set here come from FiveLevels: the total of 1500, the opening of 99.95 and the
    // time.
    Record r = FiveLevels(1000000, 1010000);
    r.rec.st_Exchange = 1;
    r.rec.st_TotSellQty = 1600;
    r.rec.st_LTQ = 7;
    r.rec.st_High = 1020000;
    r.rec.st_Low = 990000;
    r.rec.st_PrevClose = 998000;
    r.rec.st_ATP = 1005000;
    r.rec.st_High52 = 1500000;
    r.rec.st_Low52 = 500000;
    r.rec.st_CircuitHigh = 1100000;
    r.rec.st_CircuitLow = 900000;
    feed_.queues[w->hWnd()] = {r};
    frmNBStkQt::CallResponse(w->hWnd());
    using S = frmNBStkQt::Stat;
    const std::pair<S, const char*> figures[] = {
        {S::tbq, "1500"},   {S::tsq, "1600"},   {S::ltq, "7"},     {S::hp, "102.00"},
        {S::lp, "99.00"},   {S::ltp, "101.00"}, {S::op, "99.95"},  {S::cp, "99.80"},
        {S::atp, "100.50"}, {S::H52, "150.00"}, {S::L52, "50.00"}, {S::ltt, "09:30:15"},
        {S::CH, "110.00"},  {S::CL, "90.00"},
    };
    for (const auto& [stat, text] : figures) {
        EXPECT_EQ(w->LabelText(stat, 1), QString::fromLatin1(text)) << static_cast<int>(stat);
        // No NSE record was sent, so the same label in the other block must still be empty.
        EXPECT_EQ(w->LabelText(stat, 0), QString()) << static_cast<int>(stat);
    }
}

// An unknown spread still gives a window and not null, but one outside the slots: its slot is -1,
// it isn't counted, its caption names nothing, and it sends no request. Callers therefore can't
// take a non-null answer as a sign of success.
TEST_F(DepthWindows, SpreadWindowFormatsAndAnUnknownSpread) {
    frmStkQtSpread* none =
        frmStkQtSpread::GETSYMBOLCODE(QStringLiteral("FUTIDX-NIFTY-SPD"), QStringLiteral("2-9"), 0,
                                      QStringLiteral("NSE"), {}, QStringLiteral("FUTIDX"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->slot(), -1);  // no spread of the master: empty, no slot, nothing asked
    EXPECT_EQ(none->Caption(), "Market Depth -");
    EXPECT_TRUE(feed_.requests.empty());
    EXPECT_EQ(frmStkQtSpread::WindowCount(), 0);
}

// In a workspace the spread window opens 4300 twips down and 4780 across, where it fits, and
// inside the workspace where it does not.
TEST_F(DepthWindows, SpreadWindowOpensWhereItsLoadPlacesItInsideTheWorkspace) {
    for (const QSize screen : {QSize(1920, 1080), QSize(800, 600)}) {
        // The workspace is the upper half of the screen, so on the small screen the window's usual
        // place does not fit and it has to be moved in.
        uitest::NarrowWorkspace workspace(screen, QRect(0, 0, screen.width(), screen.height() / 2));
        frmStkQtSpread* w = frmStkQtSpread::OpenSpread(
            QStringLiteral("FUTIDX-NIFTY-SPD"), QStringLiteral("2-70"), QStringLiteral("NSE"), {},
            QStringLiteral("FUTIDX"), QStringLiteral("FUTIDX-NIFTY-JAN|FUTIDX-NIFTY-FEB|"));
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        ASSERT_NE(w->subWindow(), nullptr);
        const QRect at = w->subWindow()->geometry();
        const QRect room = forms::FormRegistry::WorkspaceRoom();
        EXPECT_TRUE(room.contains(at)) << screen.width() << ": " << at.x() << "," << at.y();
        // The expected place is the smaller of the load position and the last one that still fits.
        // QRect::right() is one less than x plus width, hence the 1: a room 800 wide from 0 has a
        // right() of 799.
        EXPECT_EQ(at.x(), std::min(forms::Twips::toPx(4780), room.right() + 1 - at.width()))
            << screen.width();
        EXPECT_EQ(at.y(), std::min(forms::Twips::toPx(4300), room.bottom() + 1 - at.height()))
            << screen.width();
        frmStkQtSpread::ResetForTests();
    }
}

// A spread's price is a difference, so a negative one is ordinary and must keep its sign. Zero is
// a value too: an opening of 0 shows as 0.00, while a level with neither price, quantity nor
// orders is blank. The number of decimals comes from the product, two for FUTIDX and four for
// FUTCUR.
TEST_F(DepthWindows, SpreadLevelsKeepTheirSignAndFourDecimalsForCurrency) {
    frmStkQtSpread* w = frmStkQtSpread::OpenSpread(
        QStringLiteral("FUTIDX-NIFTY-SPD"), QStringLiteral("2-70"), QStringLiteral("NSE"), {},
        QStringLiteral("FUTIDX"), QStringLiteral("FUTIDX-NIFTY-JAN|FUTIDX-NIFTY-FEB|"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Caption(), "Market Depth- [NSE/FUTIDX] - FUTIDX-NIFTY-SPD");
    EXPECT_EQ(w->LegsText(), "FUTIDX-NIFTY-JAN - FUTIDX-NIFTY-FEB");
    EXPECT_EQ(feed_.requests.back().topic, "SPSTKQT");
    EXPECT_TRUE(w->UpShown());  // its design state before a record
    Record r = FiveLevels(125000);
    // Minus 25000 reads -2.50. The buy grid's best level stays at 12.50, which shows that the two
    // grids are filled from their own sides.
    r.rec.st_SellPrice[0] = -25000;
    r.rec.st_BuyPrice[4] = 0;
    r.rec.st_BuyQty[4] = 0;
    r.rec.st_BuyOrders[4] = 0;
    r.rec.st_LTP = -30000;
    r.rec.st_Open = 0;
    r.rec.st_NetChange = -5;
    feed_.queues[w->hWnd()] = {r};
    frmStkQtSpread::CallResponse(w->hWnd());
    EXPECT_EQ(Cell(w->grdThis(), 0, "BuyPrice"), "12.50");
    EXPECT_EQ(Cell(w->grdThis1(), 0, "SellPrice"), "-2.50");
    EXPECT_EQ(Cell(w->grdThis(), 4, "BuyPrice"), " ");
    EXPECT_EQ(Cell(w->grdThis(), 4, "BuyQty"), " ");
    EXPECT_EQ(Cell(w->grdThis(), 4, "Buy"), "");
    EXPECT_EQ(w->LabelText(frmStkQtSpread::Stat::ltp), "-3.00");
    EXPECT_EQ(w->LabelText(frmStkQtSpread::Stat::op), "0.00");
    EXPECT_EQ(w->LabelText(frmStkQtSpread::Stat::ltt), "09:30:15");
    // The net change of -5 turns the arrows round from the state the window opens in.
    EXPECT_FALSE(w->UpShown());
    EXPECT_TRUE(w->DownShown());
    // The click locks the button and asks with refresh 1. The next record for this window unlocks
    // it, which is what the last line checks: the currency window's record must not do so.
    w->cmdRefresh_Click();
    EXPECT_FALSE(w->RefreshEnabled());
    EXPECT_EQ(feed_.requests.back().refresh, 1);
    frmStkQtSpread* currency = frmStkQtSpread::OpenSpread(
        QStringLiteral("FUTCUR-USDINR-SPD"), QStringLiteral("3-71"), QStringLiteral("NSE"), {},
        QStringLiteral("FUTCUR"), QStringLiteral("A|B|"));
    ASSERT_NE(currency, nullptr);
    // A raw price of 25 is 0.0025; with two decimals it would be lost as 0.00.
    Record c = FiveLevels(25);
    feed_.queues[currency->hWnd()] = {c};
    frmStkQtSpread::CallResponse(currency->hWnd());
    EXPECT_EQ(Cell(currency->grdThis(), 0, "BuyPrice"), "0.0025");
    EXPECT_FALSE(w->RefreshEnabled());  // until its own next record
}

// The two grids share one stored layout, and the tabbed window's file must stay untouched by it.
// The test stores a width by closing one window and looks for it in both grids of the next.
TEST_F(DepthWindows, SpreadLayoutIsKeptInItsOwnFile) {
    QTemporaryDir dir;
    const QString before = session::Session().ConfigFolder;
    session::Session().ConfigFolder = dir.path() + "/";
    const QString legs = QStringLiteral("A|B|");
    frmStkQtSpread* w =
        frmStkQtSpread::OpenSpread(QStringLiteral("FUTIDX-X-SPD"), QStringLiteral("2-80"),
                                   QStringLiteral("NSE"), {}, QStringLiteral("FUTIDX"), legs);
    ASSERT_NE(w, nullptr);
    w->grdThis().setColumnWidth(1, 123);
    // The flag makes the closing window ask whether to save. The answer has to be ready before the
    // unload, since the question is put during it.
    w->LayoutChanged = true;
    prompt_.answerMessage(prompt::vbYes);
    w->unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/MktDepthSpread"));
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/MktDepth"));
    frmStkQtSpread* again =
        frmStkQtSpread::OpenSpread(QStringLiteral("FUTIDX-X-SPD"), QStringLiteral("2-80"),
                                   QStringLiteral("NSE"), {}, QStringLiteral("FUTIDX"), legs);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->grdThis().column(1).width, 123);
    EXPECT_EQ(again->grdThis1().column(1).width, 123);
    // A record is fed after the layout was loaded, to show that the grid's columns are still tied
    // to their fields.
    feed_.queues[again->hWnd()] = {FiveLevels(125000)};
    frmStkQtSpread::CallResponse(again->hWnd());
    EXPECT_EQ(Cell(again->grdThis(), 0, "BuyPrice"), "12.50");
    session::Session().ConfigFolder = before;
}

// The buy side's figures end clear of the sell side's captions, and inside their own boxes.
TEST_F(DepthWindows, TheSpreadWindowsBuyValuesKeepClearOfTheSellCaptions) {
    frmStkQtSpread* w =
        frmStkQtSpread::OpenSpread(QStringLiteral("FUTIDX-X-SPD"), QStringLiteral("2-81"),
                                   QStringLiteral("NSE"), {}, QStringLiteral("FUTIDX"), {});
    ASSERT_NE(w, nullptr);
    w->Show();
    QCoreApplication::processEvents();
    // The caption has no name to look for, so it is found by its text among the window's labels.
    QLabel* sellCaption = nullptr;
    for (QLabel* l : w->findChildren<QLabel*>()) {
        if (l->text() == QLatin1String("Total Sell Qty")) {
            sellCaption = l;
        }
    }
    ASSERT_NE(sellCaption, nullptr);
    for (const char* name : {"tbq", "op", "hp", "ltt"}) {
        const auto* value = w->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(value, nullptr) << name;
        // The gap is measured from the right edge of the value's box, not of its text, so a longer
        // figure can't close it. The margin on the right keeps the digits off the box's own edge.
        EXPECT_GE(sellCaption->x() - (value->x() + value->width()), 6) << name;
        EXPECT_GT(value->contentsMargins().right(), 0) << name;
    }
}

// The spread window follows the screen with its two grids, and keeps its size when shown
// rather than growing to what its grids would like.
TEST_F(DepthWindows, TheSpreadWindowFollowsTheScreen) {
    for (const QSize screen : {QSize(800, 600), QSize(1920, 1080)}) {
        // The screen size is set before the window opens, because the window takes its ratios at
        // load.
        forms::SetScreenSizeOverride(screen);
        // The design screen is 1024 by 786 and the design window 447 by 236. At 800 by 600 the
        // ratios are 0.781 and 0.763, which gives a width of about 349, columns of about 61 and
        // rows of about 13. One pixel is allowed for rounding.
        const double h = screen.width() / 1024.0;
        const double v = screen.height() / 786.0;
        frmStkQtSpread* w = frmStkQtSpread::OpenSpread(
            QStringLiteral("FUTIDX-X-SPD"), QStringLiteral("2-82"), QStringLiteral("NSE"), {},
            QStringLiteral("FUTIDX"), QStringLiteral("A|B|"));
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        EXPECT_NEAR(w->width(), 447 * h, 1) << screen.width();
        // As high as its controls need, at least.
        EXPECT_GE(w->height(), std::lround(236 * v)) << screen.width();
        EXPECT_LE(w->height(), 236 * v + 8) << screen.width();
        for (grid::DataGrid* g : {&w->grdThis(), &w->grdThis1()}) {
            EXPECT_NEAR(g->view()->columnWidth(1), 78 * h, 1) << screen.width();
            EXPECT_NEAR(g->view()->rowHeight(0), 17 * v, 1) << screen.width();
        }
        // The window goes before the next screen size is set, so the second round loads a new one
        // with the new ratios.
        w->unloadForm(forms::UnloadMode::Code);
    }
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

// The watch's depth window sets the statistics beside the ladder and its strips: neither column
// leaves a band empty under it, and both end inside the window.
TEST_F(DepthWindows, TheWatchDepthWindowsColumnsStandAsHighAsEachOther) {
    for (const QSize screen : {QSize(1024, 786), QSize(1920, 1080)}) {
        forms::SetScreenSizeOverride(screen);
        QString board = QStringLiteral("NR");
        frmStkQt* w = frmMWStkQt::GETSYMBOLCODE(QStringLiteral("ABC (EQ)"), QStringLiteral("1-22"),
                                                QStringLiteral("NSE"), QStringLiteral("EQ"),
                                                QStringLiteral("EQUITY"), board);
        ASSERT_NE(w, nullptr);
        QCoreApplication::processEvents();
        // The tab strip and the statistics may have different parents, so their lower edges are
        // mapped to the window before they are compared.
        const auto bottom = [w](const char* name) {
            const auto* c = w->findChild<QWidget*>(QLatin1String(name));
            return c->mapTo(w, QPoint(0, c->height())).y();
        };
        const auto* detail = w->findChild<QWidget*>(QStringLiteral("fraDetailSection"));
        // The statistics must start to the right of the grid's last pixel column, that is, beside
        // the ladder and not under it.
        EXPECT_GT(detail->x(), w->grdThis().x() + w->grdThis().width() - 1) << screen.width();
        EXPECT_NEAR(w->width(), 976 * screen.width() / 1024.0, 1) << screen.width();
        // Both columns have to end within the last 8 pixels of the window. The upper bound catches
        // a column that is cut off, the lower one an empty band beneath it.
        for (const char* lowest : {"tabStkQt", "fraDetailSection"}) {
            EXPECT_LE(bottom(lowest), w->height()) << lowest << " " << screen.width();
            EXPECT_GE(bottom(lowest), w->height() - 8) << lowest << " " << screen.width();
        }
        w->unloadForm(forms::UnloadMode::Code);
    }
    forms::SetScreenSizeOverride(QSize(1024, 786));
}

// Pictures of each window with prices a market would show, for looking at.
TEST_F(DepthWindows, Screenshots) {
    const QString dir = QStringLiteral(PELK_TEST_OUTPUT_DIR);
    frmNBStkQt* nb = frmNBStkQt::GETSYMBOLCODE(QStringLiteral("INFRA"), {}, 0, {}, {});
    ASSERT_NE(nb, nullptr);
    frmNBStkQt::CaptionSymbol() = QStringLiteral("INFRA");
    Record bse = FiveLevels(14562500, 14565000);
    bse.rec.st_Exchange = 1;
    Record nse = FiveLevels(14563000, 14564500);
    nse.rec.st_Exchange = 0;
    // Both exchanges get the same day's figures; the ladders and last prices set above are what
    // differ between the halves.
    for (Record* r : {&bse, &nse}) {
        r->rec.st_High = 14720000;
        r->rec.st_Low = 14410000;
        r->rec.st_PrevClose = 14498000;
        r->rec.st_ATP = 14580500;
        r->rec.st_High52 = 17801000;
        r->rec.st_Low52 = 11025000;
        r->rec.st_CircuitHigh = 15948000;
        r->rec.st_CircuitLow = 13048000;
        r->rec.st_TotSellQty = 18250;
        r->rec.st_LTQ = 25;
        r->rec.st_Open = 14490000;
    }
    feed_.queues[nb->hWnd()] = {bse, nse};
    frmNBStkQt::CallResponse(nb->hWnd());
    uitest::ProcessEventsFor(150);
    // The picture is not compared with another; the expectation fails when the file can't be
    // written.
    EXPECT_TRUE(nb->container()->grab().save(dir + "/nb-depth.png"));

    frmStkQtSpread* sp = frmStkQtSpread::OpenSpread(
        QStringLiteral("FUTIDX-NIFTY-SPD"), QStringLiteral("2-70"), QStringLiteral("NSE"), {},
        QStringLiteral("FUTIDX"), QStringLiteral("FUTIDX-NIFTY-25JAN|FUTIDX-NIFTY-22FEB|"));
    ASSERT_NE(sp, nullptr);
    // The spread's prices are below zero, with a high above it, so the picture shows signs of both
    // kinds.
    Record spread = FiveLevels(-12500, -15000);
    spread.rec.st_TotSellQty = 4200;
    spread.rec.st_High = 5000;
    spread.rec.st_Low = -35000;
    spread.rec.st_Open = -10000;
    spread.rec.st_NetChange = -2500;
    feed_.queues[sp->hWnd()] = {spread};
    frmStkQtSpread::CallResponse(sp->hWnd());
    uitest::ProcessEventsFor(150);
    EXPECT_TRUE(sp->container()->grab().save(dir + "/spread-depth.png"));

    frmQuickWatch& q = forms::FormRegistry::Get<frmQuickWatch>();
    q.Show();
    uitest::ProcessEventsFor(150);  // its activation shows the placeholders first
    // The choices are entered after the wait, as the activation would write its placeholders over
    // them.
    q.cmbexcode().addItem(QStringLiteral("NSE"));
    q.cmbProduct().addItem(QStringLiteral("EQUITY"));
    q.edtSymbol().setText(QStringLiteral("INFRA (EQ)"));
    q.setCaption(QStringLiteral("Quick Watch - [NSE/EQUITY] - INFRA (EQ)"));
    feed_.queues[q.hWnd()] = {nse};
    frmQuickWatch::CallResponse(q.hWnd());
    uitest::ProcessEventsFor(150);
    EXPECT_TRUE(q.container()->grab().save(dir + "/quick-watch.png"));
}

// The windows are opened through the calls other areas use and then looked up by their own
// classes, which proves that the calls reach the real windows. The tabbed window can also be found
// by the identifier it was opened with.
TEST_F(DepthWindows, OpenersReachTheWindowsOfEachKind) {
    modules::DepthCalls& depths = modules::Depth();
    ASSERT_TRUE(depths.OpenMarketDepth({QStringLiteral("ABC (EQ)"), QStringLiteral("1-22"),
                                        QStringLiteral("NSE"), QStringLiteral("EQ"),
                                        QStringLiteral("EQUITY"), QString()}));
    ASSERT_NE(frmStkQt::Window(0), nullptr);
    EXPECT_EQ(frmStkQt::FindByDepthName(QStringLiteral("1-22")), frmStkQt::Window(0));
    modules::DepthOpening twoExchange;
    twoExchange.symbol = QStringLiteral("ABC");
    ASSERT_TRUE(depths.OpenTwoExchangeDepth(twoExchange));
    EXPECT_NE(frmNBStkQt::Window(0), nullptr);
    // The opener's walk hides the two-exchange windows it drops: the next opening unloads them.
    frmNBStkQt* first = frmNBStkQt::Window(0);
    // Hiding leaves the window in its slot with its request running. The next opening clears it
    // away: the removal carries its handle, and the count is 1 and not 2.
    first->Hide();
    const int32_t dropped = first->hWnd();
    twoExchange.symbol = QStringLiteral("XYZ");
    depths.OpenTwoExchangeDepth(twoExchange);
    EXPECT_EQ(feed_.removed.back(), dropped);
    EXPECT_EQ(frmNBStkQt::WindowCount(), 1);
}

// The caller passes a window without knowing its kind. The tabbed window answers with its
// instrument's identifier and takes the theme; the two-exchange window answers with an empty text,
// and asking for a theme must do no harm.
TEST_F(DepthWindows, TheWatchReadsAndThemesADepthWindowByItsKind) {
    modules::DepthCalls& depths = modules::Depth();
    ASSERT_TRUE(depths.OpenMarketDepth({QStringLiteral("ABC (EQ)"), QStringLiteral("1-22"),
                                        QStringLiteral("NSE"), QStringLiteral("EQ"),
                                        QStringLiteral("EQUITY"), QString()}));
    frmStkQt& market = *frmStkQt::Window(0);
    EXPECT_EQ(depths.DepthSymbol(market), QStringLiteral("1-22"));
    depths.ApplyDepthTheme(market, QStringLiteral("Classic"));
    EXPECT_EQ(market.CurrThemeName(), QStringLiteral("Classic"));
    // A kind that names no instrument and keeps its own theme.
    modules::DepthOpening twoExchange;
    twoExchange.symbol = QStringLiteral("ABC");
    ASSERT_TRUE(depths.OpenTwoExchangeDepth(twoExchange));
    frmNBStkQt& other = *frmNBStkQt::Window(0);
    EXPECT_TRUE(depths.DepthSymbol(other).isEmpty());
    depths.ApplyDepthTheme(other, QStringLiteral("Classic"));
    // The blanks around the symbol are cut off before it is stored as the caption's symbol.
    depths.SetTwoExchangeSymbol(QStringLiteral(" XYZ "));
    EXPECT_EQ(frmNBStkQt::CaptionSymbol(), QStringLiteral("XYZ"));
}

// The index watch's grid, as the market would answer for it: faces no theme uses.
struct IndexWatchStandIn final : modules::NotLoaded<modules::MarketCalls> {
    std::optional<modules::IndexGridFonts> IndexWatchFonts() override {
        modules::IndexGridFonts fonts;
        // The sizes of 8 and 9.5 differ from the 12 and 8 the tabbed window must show, so the test
        // can tell a face that was taken over from a size that was.
        fonts.firstColumn = QFont(QStringLiteral("DejaVu Serif"), 8);
        fonts.header = QFont(QStringLiteral("DejaVu Sans Mono"));
        fonts.header.setPointSizeF(9.5);
        return fonts;
    }
};

// The depth grids draw in the index watch grid's faces whatever the theme names: the tabbed
// window's cells at 12 points and its header at 8, with its stored layout too; the spread
// grids' header takes the index header's face and size.
TEST_F(DepthWindows, DepthGridsTakeTheIndexWatchGridsFaces) {
    IndexWatchStandIn index;
    const modules::ScopedAreaCalls<modules::MarketCalls> installed(index);
    QTemporaryDir folder;
    session::Session().ConfigFolder = folder.path() + QLatin1Char('/');
    // The first round finds no layout file in the empty folder and writes one at its end; the
    // second opens with it. A stored layout and a change of theme both set fonts, so the faces are
    // checked after each.
    for (const bool stored : {false, true}) {
        frmStkQt* w = Open();
        ASSERT_NE(w, nullptr);
        const grid::DataGrid& g = w->grdThis();
        const auto faces = [&](const char* when) {
            EXPECT_EQ(g.view()->font().family(), QStringLiteral("DejaVu Serif")) << when << stored;
            EXPECT_DOUBLE_EQ(g.view()->font().pointSizeF(), 12) << when << stored;
            ASSERT_TRUE(g.appearance().headerFont.has_value());
            EXPECT_EQ(g.appearance().headerFont->family(), QStringLiteral("DejaVu Sans Mono"))
                << when << stored;
            EXPECT_DOUBLE_EQ(g.appearance().headerFont->pointSizeF(), 8) << when << stored;
        };
        faces("opened ");
        w->setCurrThemeName(QStringLiteral("Pelk CLASSIC"));
        faces("themed ");
        w->grdThis().saveLayout(session::ConfigFilePath(QStringLiteral("MktDepth")));
        frmStkQt::ResetForTests();
    }
    frmStkQtSpread* spread = frmStkQtSpread::OpenSpread(
        QStringLiteral("FUTIDX-NIFTY-SPD"), QStringLiteral("2-70"), QStringLiteral("NSE"), {},
        QStringLiteral("FUTIDX"), QStringLiteral("FUTIDX-NIFTY-JAN|FUTIDX-NIFTY-FEB|"));
    ASSERT_NE(spread, nullptr);
    for (const grid::DataGrid* g : {&spread->grdThis(), &spread->grdThis1()}) {
        ASSERT_TRUE(g->appearance().headerFont.has_value());
        EXPECT_EQ(g->appearance().headerFont->family(), QStringLiteral("DejaVu Sans Mono"));
        // Unlike the tabbed window, the spread takes the size of 9.5 along with the face, and its
        // header is bold though the font handed over isn't set so.
        EXPECT_DOUBLE_EQ(g->appearance().headerFont->pointSizeF(), 9.5);
        EXPECT_TRUE(g->appearance().headerFont->bold());
    }
    // The folder is deleted with this test, so the session must not go on pointing at it.
    session::Session().ConfigFolder.clear();
}

// A list's name is built from market and kind of product: options and futures of NFO go under NSE,
// and MCX has a list for currency futures. A pair without a list gives an empty text, be it a
// commodity future or an unknown exchange.
TEST(QuickWatchTexts, ListNamesAndPrices) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    auto& names = refdata::MarketDisplayNames();
    // The exchange texts are compared with the session's display names, so the names are set
    // before the lookups.
    names.NseEquity = "NSE";
    names.NseFo = "NFO";
    names.BseEquity = "BSE";
    names.Mcx = "MCX";
    struct Case {
        const char* exchange;
        const char* product;
        const char* list;
    } cases[] = {{"BSE", "EQUITY", "BSEEQUITY"},
                 {"NSE", "EQUITY", "NSEEQUITY"},
                 {"NFO", "OPTIDX", "NSEOPTIONS"},
                 {"NFO", "FUTIDX", "NSEFUTURE"},
                 {"MCX", "FUTCUR", "MCXFUTURE"},
                 {"MCX", "FUTCOM", ""},
                 {"XYZ", "EQUITY", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(frmQuickWatch::ListName(c.exchange, c.product), QString::fromLatin1(c.list))
            << c.exchange << "/" << c.product;
    }
    // 9999999 is 999.9999, which rounds up to 1,000.00 and gains its separator that way. Zero and
    // anything below it show as a bare 0, unlike in the spread window, where a negative price is
    // valid.
    EXPECT_EQ(frmQuickWatch::PriceText(9999999), "1,000.00");
    EXPECT_EQ(frmQuickWatch::PriceText(0), "0");
    EXPECT_EQ(frmQuickWatch::PriceText(-5), "0");
    QLocale::setDefault(QLocale::c());
}

// The segments are checked when the order is handed over, not just when the window opens, since
// they can change in between. The refusal holds for both sides and for the key, and no ticket is
// asked for.
TEST_F(DepthWindows, AnExchangeOutsideTheUsersSegmentsOpensNoTicket) {
    TicketRecorder tickets;
    const modules::ScopedAreaCalls<modules::EntryCalls> recorded(tickets);
    // The window stayed open (another user's workspace, or segments changed since it opened).
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    Feed(*w, FiveLevels(1000000));
    settings_.Only({refdata::Market::Bse});
    for (const bool buy : {true, false}) {
        w->HandOverOrder(buy, static_cast<int16_t>(w->slot()));
        EXPECT_EQ(prompt_.messageTexts().last(),
                  "NSE is not among your segments: no order can be placed on it.");
    }
    int16_t key = '+';
    w->grdThis_KeyPress(key);
    EXPECT_TRUE(AskedTickets().isEmpty()) << AskedTickets().join(',').toStdString();
    // With the market back, the same key hands the level over.
    settings_.Only({refdata::Market::NseEquity});
    key = '+';
    w->grdThis_KeyPress(key);
    EXPECT_EQ(AskedTickets().size(), 1);
}

// There is one quick watch, fetched from the form registry, so it must tell its own notices from
// those of other windows by the id. A foreign id leaves its two records in the queue. Its own id
// takes both and shows the second: 110.00 to buy, 110.05 to sell.
TEST_F(DepthWindows, QuickWatchShowsTheNewestRecordOfItsOwnId) {
    frmQuickWatch& q = forms::FormRegistry::Get<frmQuickWatch>();
    q.ensureLoaded();
    Record a = FiveLevels(1000000, 1005000);
    Record b = FiveLevels(1100000, 1105000);
    feed_.queues[q.hWnd()] = {a, b};
    frmQuickWatch::CallResponse(q.hWnd() + 1);  // another window's id
    EXPECT_EQ(feed_.queues[q.hWnd()].size(), 2u);
    frmQuickWatch::CallResponse(q.hWnd());
    EXPECT_TRUE(feed_.queues[q.hWnd()].empty());
    EXPECT_EQ(q.BuyText(), "110.00");
    EXPECT_EQ(q.SellText(), "110.05");
    EXPECT_EQ(q.LtpText(), "110.50");
    // Symbol errors send nothing.
    q.edtSymbol().setText(QString());
    // An empty symbol is caught before anything is sent, and the request list has stayed empty
    // since the window was loaded.
    q.RequestQuote();
    EXPECT_EQ(prompt_.messageTexts().last(), "Enter a valid Symbol");
    EXPECT_TRUE(feed_.requests.empty());
}

// An order takes the price of the other side: a purchase the sell price of 100.05, a sale the buy
// price of 100.00. Before an instrument is confirmed, the window hands over nothing.
TEST_F(DepthWindows, BuyAndSellFromTheQuickWatchTakeItsInstrumentAndTheOtherSidesPrice) {
    TicketRecorder tickets;
    const modules::ScopedAreaCalls<modules::EntryCalls> recorded(tickets);
    frmQuickWatch& q = forms::FormRegistry::Get<frmQuickWatch>();
    q.Show();
    uitest::ProcessEventsFor(50);
    EXPECT_FALSE(q.HandsOverSide(true));  // nothing chosen: a blank ticket
    q.cmbexcode().addItem(QStringLiteral("NSE"));
    q.cmbProduct().addItem(QStringLiteral("OPTIDX"));
    q.cmbProduct().setText(QStringLiteral("OPTIDX"));
    const QString contract = QStringLiteral("OPTIDX-PLKFIFTY-31Dec2026-20300-CE");
    q.edtSymbol().setText(contract);
    q.edtSymbol().setFocus();
    // The Return key confirms the typed symbol; the text alone is not yet a chosen instrument.
    QTest::keyClick(&q.edtSymbol(), Qt::Key_Return);
    feed_.queues[q.hWnd()] = {FiveLevels(1000000, 1005000)};
    frmQuickWatch::CallResponse(q.hWnd());
    ASSERT_TRUE(q.HandsOverSide(true));
    // The two prices have to differ here, or the loop could not tell whether the right one was
    // taken.
    ASSERT_NE(q.SellText(), q.BuyText());
    AskedTickets().clear();
    for (const bool buy : {true, false}) {
        q.HandOverOrder(buy, 0);
        const mdlMain::OrderEntryContextRecord& c = mdlMain::OrderEntryContext();
        EXPECT_EQ(c.Mode, QStringLiteral("MKTW"));
        EXPECT_EQ(c.Symbol, contract);
        EXPECT_TRUE(c.Series.isEmpty()) << "a contract's last letters are no series";
        EXPECT_EQ(c.Exchange, QStringLiteral("NSE"));
        EXPECT_DOUBLE_EQ(c.Price, (buy ? q.SellText() : q.BuyText()).toDouble());
    }
    EXPECT_EQ(AskedTickets(), (QStringList{"frmEQOrderEntry", "frmEQOrderEntry"}));
    // An equity's display symbol brings its series.
    q.edtSymbol().setText(QStringLiteral("INFRA (EQ)"));
    QTest::keyClick(&q.edtSymbol(), Qt::Key_Return);
    q.HandOverOrder(true, 0);
    // The series is read from the parentheses of the display symbol, which the contract above does
    // not have.
    EXPECT_EQ(mdlMain::OrderEntryContext().Series, QStringLiteral("EQ"));
}

}  // namespace
