// What a watch draws while prices come: a fixed script of records of every instrument class
// (rises, falls, unchanged values, zeros, ATO and MKT, four decimals, spreads, "&" names, the
// decimal buy quantity, rows with two records in a round) ends in a picture of the window that
// must stay as stored, and after every round the screen holds what a full repaint draws.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>
#include <vector>

#include "pelk/controls/quote_grid.h"
#include "testsupport/Pictures.h"
#include "testsupport/QtTestEnvironment.h"
#include "watch/tests/WatchFixture.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/DataGridParts.h"

namespace {

namespace rec = pelk::records;
using watchtest::Record;
using watchtest::WatchWindow;

struct Instrument {
    const char* unique;
    const char* name;
    const char* display;
    int32_t exchange;
};

const Instrument kInstruments[] = {
    {"1-22", "ACC", "", 0},
    {"2-500", "BHEL", "", 1},
    {"1-33", "FUTCUR-USDINR", "USDINR-FUTCUR", 0},
    {"4-77", "FUTSTK-XYZ-SPD", "XYZ-SPD", 0},
    {"1-44", "M&M", "", 0},
    {"1-55", "FUTIDX-NIFTY", "NIFTY-FUTIDX", 0},
    {"1-66", "IPOFORM", "", 0},
    {"1-88", "ZEROS", "", 2},
};

// The record of round k for instrument i: prices that rise, fall or stay by round and row.
Record RoundRecord(int k, int i) {
    const Instrument& in = kInstruments[i];
    Record r(in.unique, in.name);
    if (in.display[0] != '\0') {
        r.set(6, in.display);
    }
    if (i == 5) {
        r.set(3, "D");
    }
    rec::PriceUpdateRec& p = r.r;
    const int32_t move[] = {0, 500, -300, 0, 1200};
    const int32_t base = 1000000 + i * 23450 + move[k % 5] * (i % 3 == 1 ? -1 : 1);
    p.Exchange = in.exchange;
    if (i == 6) {
        p.IpoBidUpdated = 1;
        p.BidUpdated = k % 2;
        r.set(4, std::to_string(1000 + k));
    }
    if (i == 7) {
        return r;  // every value 0
    }
    p.BestBidQty = i == 1 && k == 2 ? 15 : 100 + 10 * k;
    p.BestBidPrice = i == 1 && k == 2 ? 0 : base - 500;
    p.OfferUpdated = 1;
    p.BestOfferQty = k == 3 ? 0 : 200 + k;
    p.BestOfferPrice = base + 500 - (k == 4 ? 700 : 0);
    p.TradeUpdated = k == 3 ? 0 : 1;
    p.LastTradedPrice = i == 3 ? -base / 10 : base;
    p.NetChangePct = (k - 2) * 137;
    p.LastTradeQty = k;
    p.NetChangeValue = (k - 2) * 2500;
    p.LastTradeTime = 91500 + k * 7;
    p.LastUpdatedTime = 91501 + k * 7;
    p.VolumeUpdated = 1;
    p.TotalTradedQty = 1000 * (k + 1);
    p.TotalBuyQty = 500 + k;
    p.TotalSellQty = k == 1 ? 0 : 700;
    p.HighUpdated = p.LowUpdated = p.OpenUpdated = p.CloseUpdated = 1;
    p.HighPrice = base + 5000;
    p.LowPrice = base - 5000;
    p.OpenPrice = 1000000;
    p.ClosePrice = 990000;
    p.PrevClosePrice = 985000;
    p.AvgPriceUpdated = 1;
    p.AvgPrice = base + 17;
    p.OpenInterestUpdated = k % 2;
    p.OpenInterest = 5000 + k;
    p.HighOpenInterest = 6000;
    p.LowOpenInterest = 4000;
    p.BuyAvgPrice = base - 123;
    p.SellAvgPrice = k == 2 ? 0 : base + 123;
    for (int l = 0; l < 5; ++l) {
        p.LevelPrice[l].Bid = base - 500 * (l + 1);
        p.LevelPrice[l].Offer = base + 500 * (l + 1);
        p.LevelQty[l].Bid = 10 * (l + 1) + k;
        p.LevelQty[l].Offer = 20 * (l + 1);
    }
    return r;
}

class WatchDrawing : public WatchWindow {
protected:
    frmMW& openColoured(int edition) {
        session::Session().Edition = edition;
        feed.maxInstruments = 20;
        QStringList keys;
        for (const Instrument& in : kInstruments) {
            keys << QString::fromLatin1(in.unique);
        }
        frmMW& w = open(QStringLiteral("DRAW%1").arg(edition), keys);
        controls::IQuoteGrid& g = w.grdMW();
        // The theme's rise and fall colours on its seven columns.
        for (const char* c :
             {"BuyPrice", "SellPrice", "BuyQty", "SellQty", "LTP", "%Change", "NetChange*"}) {
            g.SetUPTrendColor(QString::fromLatin1(c), 0x00A000, 0xFFFFFF);
            g.SetDownTrendColor(QString::fromLatin1(c), 0x0000C0, 0xFFFFFF);
        }
        w.resize(2700, 300);
        w.Show();
        QCoreApplication::processEvents();
        return w;
    }
    // Queues a round for every instrument and lets the window take it and show it. Two rows
    // are hot: another record comes before theirs in the same round.
    void round(frmMW& w, int k) {
        for (int i = 0; i < static_cast<int>(std::size(kInstruments)); ++i) {
            if (i == 0 || i == 4) {
                feed.queues[w.hWnd()].push_back(RoundRecord(k + 3, i));
            }
            feed.queues[w.hWnd()].push_back(RoundRecord(k, i));
        }
        frmMW::CallResponse(w.hWnd());
        settle();
    }
    static void settle() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        uitest::ProcessEventsFor(250);  // the grid's flush, then its repaint
    }
    // After each round the screen shows what a full repaint draws.
    void script(frmMW& w, int rounds) {
        for (int k = 0; k < rounds; ++k) {
            round(w, k);
            QWidget& grid = *w.grdMW().widget();
            EXPECT_EQ(uitest::PictureDifference(uitest::OnScreen(grid), uitest::Rendered(grid)),
                      QString())
                << "round " << k;
        }
    }
};

TEST_F(WatchDrawing, EditionOneWithComputedColumnsAndTheSelectedRow) {
    frmMW& w = openColoured(1);
    controls::IQuoteGrid& g = w.grdMW();
    const char* formulas[] = {"Sell_Price-Buy_Price", "LTP*Volume",
                              "Max(Buy_Price,Sell_Price)+LTP*10%"};
    for (int c = 0; c < 3; ++c) {
        const QString column = QStringLiteral("AddComputeColumn%1").arg(c + 1);
        g.SetComputeColumn(column, QString::fromLatin1(formulas[c]));
        g.ShowColumn(column);
    }
    script(w, 2);
    ASSERT_TRUE(g.Locate(QStringLiteral("1-33")));
    g.SetRow(g.GetLocateRow());
    w.grdMW_Click();
    settle();
    script(w, 5);
    EXPECT_EQ(uitest::CompareWithStored(uitest::Rendered(*w.container()),
                                        QStringLiteral("ui/watch/tests/pictures/watch-e1.png")),
              QString());
}

TEST_F(WatchDrawing, EditionFourAfterRisesAndFalls) {
    frmMW& w = openColoured(4);
    script(w, 5);
    EXPECT_EQ(uitest::CompareWithStored(uitest::Rendered(*w.container()),
                                        QStringLiteral("ui/watch/tests/pictures/watch-e4.png")),
              QString());
}

// The selected row's levels change with its prices: the quick depth paints its plain cells in
// one loop, as the grid's delegate would, and hands the delegate none of them.
TEST_F(WatchDrawing, QuickDepthPaintsItsPlainCellsInOneLoop) {
    struct Counting : grid::CellDelegate {
        using grid::CellDelegate::CellDelegate;
        void paint(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override {
            ++cells;
            grid::CellDelegate::paint(painter, option, index);
        }
        mutable int cells = 0;
    };
    frmMW& w = openColoured(1);
    round(w, 0);
    controls::IQuoteGrid& g = w.grdMW();
    ASSERT_TRUE(g.Locate(QStringLiteral("1-55")));
    g.SetRow(g.GetLocateRow());
    w.grdMW_Click();
    round(w, 1);
    QTableView& depth = *w.grdThis().view();
    const QImage before = uitest::Rendered(*depth.viewport());
    auto* counting = new Counting(&depth);
    QAbstractItemDelegate* own = depth.itemDelegate();
    depth.setItemDelegate(counting);
    const QImage looped = uitest::Rendered(*depth.viewport());
    depth.setItemDelegate(own);
    EXPECT_EQ(uitest::PictureDifference(looped, before), QString());
    EXPECT_FALSE(
        w.grdThis().table().fieldByName(QStringLiteral("BuyPrice")).toString().trimmed().isEmpty());
    EXPECT_EQ(counting->cells, 0);
}

// The selected row's levels are written again only when they move: a record that moves its
// other prices leaves the quick depth's table as it was.
TEST_F(WatchDrawing, TheQuickDepthIsRefilledOnlyWhenItsLevelsMove) {
    frmMW& w = openColoured(1);
    round(w, 0);
    controls::IQuoteGrid& g = w.grdMW();
    ASSERT_TRUE(g.Locate(QStringLiteral("1-55")));
    g.SetRow(g.GetLocateRow());
    w.grdMW_Click();
    round(w, 1);
    const grid::MemTable& depth = w.grdThis().table();
    const uint64_t filled = depth.version();
    const auto take = [&](Record r) {
        feed.queues[w.hWnd()].push_back(std::move(r));
        frmMW::CallResponse(w.hWnd());
        settle();
    };
    const QString traded1 = g.GetFieldbyName(QStringLiteral("LTP"));
    Record traded = RoundRecord(1, 5);
    traded.r.LastTradedPrice += 500;
    take(traded);
    EXPECT_NE(g.GetFieldbyName(QStringLiteral("LTP")), traded1);
    EXPECT_EQ(depth.version(), filled);
    Record levels = traded;
    levels.r.LevelQty[0].Bid = 999;
    take(levels);
    EXPECT_NE(depth.version(), filled);
    EXPECT_EQ(depth.value(0, depth.fieldIndex(QStringLiteral("BuyQty"))).toString(),
              QStringLiteral("999"));
}

}  // namespace
