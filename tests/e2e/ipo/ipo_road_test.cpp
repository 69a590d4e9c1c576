// IPO windows fed by pelksim's broadcast: the watch's row of the issue open for bidding takes
// its best bid and recolours on 9999, a future issue's row stays empty; a depth window fills its
// five levels on 9995 and stops when its filter is removed. Screenshots go to the build folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTest>

#include <string>
#include <vector>

#include "FeedRoad.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/FundIpoRecords.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "ipo/frmIPOStkQt.h"
#include "ipo/frmIPOView.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/common/testing/bus_recorder.h"
#include "pelk/common/testing/setting_store.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/platform/library.h"
#include "pelk/platform/registry.h"
#include "pelk/sim/broadcast_feed.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/mdlMainCodes.h"
#include "shell/notification/DispatchNotify.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/grid/DataGrid.h"

namespace {

using e2e::Call;

// FeedRoad supplies the feed, the bus, the settings and the start and stop steps. This class adds
// the IPO catalogue and the helpers that match an issue in the simulated market to its row in the
// watch.
class IpoRoad : public e2e::FeedRoad {
protected:
    IpoRoad() : FeedRoad(1) {}
    void SetUp() override {
        // A fatal failure inside a helper leaves that helper only; the wrapper makes SetUp stop as
        // well. The masters must be on disk before the IPO file is read below.
        ASSERT_NO_FATAL_FAILURE(WriteMasters());
        settings_.sessionDate = date_;
        // The issue catalogue as the after-log-on sequence reads it.
        ASSERT_NE(mdlLineReader::IPOFileRead(
                      QString::fromStdString(data_ + pelk::gen::MasterNames(date_).ipo)),
                  mdlLineReader::kFileCorrupted);
        // The display list is made after the issue file has been read, and the check that follows
        // stops the test if it came out empty.
        CIPOCollection::GetDisplayIPOList();
        ASSERT_GT(refdata::gIPODisplayList()->Count(), 0);
        ASSERT_NO_FATAL_FAILURE(StartSimulator());
        refdata::MarketDisplayNames().BseEquity = "BSE";
        InstallRoad();
        ASSERT_NO_FATAL_FAILURE(StartScripMaster());
        ASSERT_NO_FATAL_FAILURE(StartLink({"RMFILTER"}));
    }
    void TearDown() override {
        // Depth windows are kept in a list of their own, so they are reset apart from the
        // registry's forms. Both kinds go before the road is stopped.
        frmIPOStkQt::ResetForTests();
        forms::FormRegistry::DestroyAll();
        StopRoad();
        // The catalogue is shared by the process; an empty one replaces it so that this test's
        // issues do not reach the next.
        refdata::gIPODisplayList() = std::make_shared<CIPOCollection>();
    }
    // The market position of the first IPO issue in that phase.
    size_t IssueIn(pelk::sim::IpoPhase phase) const {
        // Takes the first match and reads ipoPhase only for an IPO. With no match the result is
        // the market's size, one past the last position, which is why the test asserts that it is
        // below the size.
        for (size_t i = 0; i < feed_->market().size(); ++i) {
            if (feed_->market().State(i).isIpo && feed_->market().State(i).ipoPhase == phase) {
                return i;
            }
        }
        return feed_->market().size();
    }
    int RowOf(frmIPOView& w, size_t issue) const {
        // The watch's key is "7-" and the symbol, so symbol ABC is looked for as "7-ABC". The
        // result is -1 when no row has that key.
        const QString unique =
            QStringLiteral("7-") + QString::fromStdString(feed_->market().State(issue).symbol);
        for (int r = 0; r < w.grdIPO().table().recordCount(); ++r) {
            if (w.grdIPO().valueAt(r, QStringLiteral("Uniq")).toString() == unique) {
                return r;
            }
        }
        return -1;
    }
    void Move() {
        // One step of the feed, then up to 20 ms of Qt events; processEvents returns sooner when
        // its queue is empty.
        feed_->SendPrices(feed_->market().size());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    void Shot(QWidget* window, const char* file) {
        // Pending repaints are handled first, so that the picture shows the latest values.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath(file)));
    }
};

TEST_F(IpoRoad, TheWatchAndADepthWindowFollowTheBids) {
    const size_t open = IssueIn(pelk::sim::IpoPhase::Open);
    const size_t future = IssueIn(pelk::sim::IpoPhase::Future);
    ASSERT_LT(open, feed_->market().size());
    ASSERT_LT(future, feed_->market().size());
    frmIPOView& w = forms::FormRegistry::Get<frmIPOView>();
    w.Show();
    w.PrepareGetsnapshot();
    // Both row numbers are used to the end of the test, so the table must keep its order
    // meanwhile.
    const int row = RowOf(w, open);
    const int quiet = RowOf(w, future);
    ASSERT_GE(row, 0);
    ASSERT_GE(quiet, 0);

    // The row shows the best bid, quantity and price (cut-off as "ATO"), on a change colour.
    const auto shows = [&] {
        // The bid is read again on each call because the feed moves it. Prices are held in
        // ten-thousandths: 1052500 / 10000.0 is shown as 105.25 in the locale's format, while a
        // price of 0 or less is the cut-off. The quantity has no group separators.
        const auto& best = feed_->market().State(open).bids.front();
        const QString qty = w.grdIPO().valueAt(row, QStringLiteral("BQty")).toString();
        const QString price = w.grdIPO().valueAt(row, QStringLiteral("Bprice")).toString();
        const QString expected = best.price > 0 ? QLocale().toString(best.price / 10000.0, 'f', 2)
                                                : QStringLiteral("ATO");
        return qty == QString::number(best.quantity) && price == expected;
    };
    // Once seen, a change colour counts for good: the row may be back at "000" by the time its
    // values match the book.
    bool recoloured = false;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            Move();
            recoloured =
                recoloured || w.grdIPO().valueAt(row, QStringLiteral("Color")).toString() != "000";
            return shows() && recoloured;
        },
        15000));
    // An issue without bids shows a zero quantity but an empty price.
    EXPECT_EQ(w.grdIPO().valueAt(quiet, QStringLiteral("BQty")).toString(), "0");
    EXPECT_EQ(w.grdIPO().valueAt(quiet, QStringLiteral("Bprice")).toString(), "");
    // The quiet row is the user's, so that the live row shows its change colours.
    w.grdIPO().setFocusedRow(quiet);
    uitest::ProcessEventsFor(50);
    Shot(w.container(), "frmIPOView_live.png");
    // OpenNBDepth takes no argument, so the focus returns to the open issue's row before the call.
    w.grdIPO().setFocusedRow(row);

    // The depth window of the open issue: five levels as the book holds them.
    w.OpenNBDepth();
    // Listed(0) is dereferenced next, so there has to be a window in the list.
    ASSERT_EQ(frmIPOStkQt::gIpoDepthCount(), 1);
    frmIPOStkQt& d = *frmIPOStkQt::Listed(0);
    const auto levels = [&] {
        const auto& s = feed_->market().State(open);
        // Guards the index below, which runs to 4, and waits until the window has exactly five
        // rows.
        if (s.bids.size() < 5 || d.grdThis().table().recordCount() != 5) {
            return false;
        }
        for (int k = 0; k < 5; ++k) {
            const auto& b = s.bids[static_cast<size_t>(k)];
            const QString price =
                b.price > 0 ? QLocale().toString(b.price / 10000.0, 'f', 2) : QStringLiteral("ATO");
            if (d.grdThis().valueAt(k, QStringLiteral("BuyQty")).toString() !=
                    QString::number(b.quantity) ||
                d.grdThis().valueAt(k, QStringLiteral("BuyPrice")).toString() != price ||
                d.grdThis().valueAt(k, QStringLiteral("#Buy")).toString() !=
                    QString::number(b.orders)) {
                return false;
            }
        }
        return d.terms().tbq->text() == QString::number(s.totalBuyQuantity);
    };
    // The result is kept instead of asserted at once, so that the failure text can show both
    // sides: a window level reads 3/105.25/40 where the book's reads 3/1052500/40, its price
    // unscaled.
    const bool filled = uitest::WaitFor(
        [&] {
            Move();
            return levels();
        },
        15000);
    std::string shown;
    for (int k = 0; k < d.grdThis().table().recordCount(); ++k) {
        shown += d.grdThis().valueAt(k, QStringLiteral("#Buy")).toString().toStdString() + "/" +
                 d.grdThis().valueAt(k, QStringLiteral("BuyPrice")).toString().toStdString() + "/" +
                 d.grdThis().valueAt(k, QStringLiteral("BuyQty")).toString().toStdString() + " ";
    }
    for (const auto& b : feed_->market().State(open).bids) {
        shown += "| " + std::to_string(b.orders) + "/" + std::to_string(b.price) + "/" +
                 std::to_string(b.quantity);
    }
    ASSERT_TRUE(filled) << shown << " tbq " << d.terms().tbq->text().toStdString() << " total "
                        << feed_->market().State(open).totalBuyQuantity;
    Shot(d.container(), "frmIPOStkQt_live.png");

    // Escape in the grid removes the filter: the levels stay as they were.
    const size_t removed = bus_.Count("RMFILTER");
    QTest::keyClick(d.grdThis().view(), Qt::Key_Escape);
    EXPECT_TRUE(bus_.WaitFor("RMFILTER", removed + 1));
    // Updates already on their way get 100 ms to land before the text to compare is taken.
    uitest::ProcessEventsFor(100);
    const QString before = d.terms().tbq->text();
    const int32_t bookedBefore = feed_->market().State(open).totalBuyQuantity;
    // The book has to grow after the removal; with a total that stood still, an unchanged text
    // would prove nothing.
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            Move();
            return feed_->market().State(open).totalBuyQuantity > bookedBefore;
        },
        15000));
    // Gives an update that still came through time to change the text before the comparison.
    uitest::ProcessEventsFor(200);
    EXPECT_EQ(d.terms().tbq->text(), before);
}

}  // namespace
