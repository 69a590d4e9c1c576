// Depth windows fed by pelksim's broadcast: the ladder follows the feed, a tab switch and
// Refresh remove before they ask, closing removes the filter, an unknown instrument gets
// nothing, two windows with one closed keep draining, and the quick watch shows its
// instrument's prices. Screenshots of the windows are written to the build folder.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

#include <string>
#include <vector>

#include "FeedRoad.h"
#include "core/forms/FormRegistry.h"
#include "core/notification/ClientWindow.h"
#include "core/notification/NotifyPump.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "depth/DepthRecord.h"
#include "depth/DepthServices.h"
#include "depth/frmNBStkQt.h"
#include "depth/frmQuickWatch.h"
#include "depth/frmStkQt.h"
#include "depth/frmStkQtSpread.h"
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

class DepthRoad : public e2e::FeedRoad {
protected:
    DepthRoad() : FeedRoad(9) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WriteMasters());
        ASSERT_NO_FATAL_FAILURE(ReadScripFiles());
        ASSERT_NO_FATAL_FAILURE(StartSimulator());
        refdata::MarketDisplayNames().BseEquity = "BSE";
        InstallRoad();
        session::Session().ConfigFolder = QString::fromStdString(root_.path().string()) + "/";
        ASSERT_NO_FATAL_FAILURE(StartScripMaster());
        ASSERT_NO_FATAL_FAILURE(StartLink({"RMFILTER", "STPRCQRYREQ"}));
    }
    void TearDown() override {
        frmStkQt::ResetForTests();
        StopRoad();
    }
    // The first equity of NSE with a book on both sides.
    size_t FirstEquity(size_t from = 0) const {
        for (size_t i = from; i < feed_->market().size(); ++i) {
            const auto& s = feed_->market().State(i);
            if (!s.isIndex && !s.isIpo && !s.isDerivative && s.exchange == 0 && !s.bids.empty() &&
                !s.offers.empty()) {
                return i;
            }
        }
        return feed_->market().size();
    }
    QString Unique(size_t i) const {
        const auto& s = feed_->market().State(i);
        return QString::number(s.product) + "-" + QString::fromStdString(s.symbol);
    }
    frmStkQt* Open(size_t i) {
        QString board;
        const size_t asked = bus_.Count("STPRCQRYREQ");
        frmStkQt* w = frmStkQt::GETSYMBOLCODE(QStringLiteral("SYM%1 (EQ)").arg(i), Unique(i), 0,
                                              QStringLiteral("NSE"), QStringLiteral("EQ"),
                                              QStringLiteral("EQUITY"), board);
        EXPECT_TRUE(bus_.WaitFor("STPRCQRYREQ", asked + 1));
        return w;
    }
    // Moves the market until the window's best buy shows the feed's best bid.
    bool Follows(frmStkQt& w, size_t i) {
        return uitest::WaitFor(
            [&] {
                feed_->SendPrices(feed_->market().size());
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                const auto& s = feed_->market().State(i);
                if (s.bids.empty()) {
                    return false;
                }
                const QString shown = w.grdThis().valueAt(0, QStringLiteral("BuyPrice")).toString();
                return shown == QLocale().toString(s.bids[0].price / 10000.0, 'f', 2) &&
                       w.LabelText(frmStkQt::Stat::ltp) ==
                           QLocale().toString(s.lastPrice / 10000.0, 'f', 2);
            },
            8000);
    }
    void Shot(QWidget* window, const char* file) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath(file)));
    }
};

TEST_F(DepthRoad, LaddersFollowTheBroadcastAndAClosedWindowPausesTheOther) {
    session::Session().Edition = 1;
    const size_t first = FirstEquity();
    const size_t second = FirstEquity(first + 1);
    ASSERT_LT(second, feed_->market().size());
    frmStkQt* a = Open(first);
    frmStkQt* b = Open(second);
    ASSERT_TRUE(a && b);
    const bool follows = Follows(*a, first);
    ASSERT_TRUE(follows)
        << a->grdThis().valueAt(0, QStringLiteral("BuyPrice")).toString().toStdString() << " ltp "
        << a->LabelText(frmStkQt::Stat::ltp).toStdString() << " bid "
        << feed_->market().State(first).bids[0].price << " last "
        << feed_->market().State(first).lastPrice << " " << Unique(first).toStdString()
        << " pending " << a->pending();
    ASSERT_TRUE(Follows(*b, second));
    Shot(a->container(), "depth-edition1-split.png");

    // Refresh removes, then asks again.
    const size_t removed = bus_.Count("RMFILTER");
    a->cmdrefresh_Click();
    EXPECT_TRUE(bus_.WaitFor("RMFILTER", removed + 1));
    ASSERT_TRUE(Follows(*a, first));

    // Closing b removes its filter and pauses a, whose queue is still drained.
    b->unloadForm(forms::UnloadMode::ControlMenu);
    EXPECT_TRUE(bus_.WaitFor("RMFILTER", removed + 2));
    // A burst of 2,000 records a second for a second.
    ASSERT_EQ(sim_->Command("set burst 2000 1"), "ok");
    uitest::ProcessEventsFor(1200);
    // Paused or made live again by the toolkit's activation, a drained its queue: nothing is
    // left for it at ScripMaster.
    uitest::ProcessEventsFor(300);
    depth::PulledDepth left;
    int32_t status = 0;
    depth::Feed().Pull(a->hWnd(), left, status);
    EXPECT_LT(status, 0);
    a->raiseStep();
    ASSERT_TRUE(uitest::WaitFor([] { return frmStkQt::DepthWindowsLive(); }));
    ASSERT_TRUE(Follows(*a, first));

    // An instrument ScripMaster does not hold registers nothing.
    QString board;
    frmStkQt* w = frmStkQt::GETSYMBOLCODE(QStringLiteral("NOPE (EQ)"), QStringLiteral("1-999999"),
                                          0, QStringLiteral("NSE"), QStringLiteral("EQ"),
                                          QStringLiteral("EQUITY"), board);
    ASSERT_NE(w, nullptr);
    for (int i = 0; i < 20; ++i) {
        feed_->SendPrices(feed_->market().size());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(w->grdThis().valueAt(0, QStringLiteral("BuyPrice")).toString(), "");
    frmStkQt::ResetForTests();

    // Edition 4: the all-levels view lists every level the feed holds.
    session::Session().Edition = 4;
    const size_t i = FirstEquity();
    w = Open(i);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            feed_->SendPrices(feed_->market().size());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return w->grdThis().table().recordCount() >=
                   static_cast<int>(feed_->market().State(i).bids.size());
        },
        8000));
    Shot(w->container(), "depth-edition4-all-levels.png");

    // Deep books: 50 levels a side (what one wire record holds; 101 a side do not fit it).
    ASSERT_EQ(sim_->Command("set depth 50"), "ok");
    const bool full = uitest::WaitFor(
        [&] {
            feed_->SendPrices(feed_->market().size());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return w->grdThis().table().recordCount() == 50;
        },
        8000);
    EXPECT_TRUE(full) << w->grdThis().table().recordCount();
    ASSERT_EQ(sim_->Command("set depth random"), "ok");
    frmStkQt::ResetForTests();

    // The quick watch on the same road: its STKQT request, then the newest prices.
    frmQuickWatch& q = forms::FormRegistry::Get<frmQuickWatch>();
    q.Show();
    uitest::ProcessEventsFor(100);
    session::Flags().QuickWatchOpen = true;
    depth::AskDepth(q.hWnd(), "STKQT", Unique(i), 0);
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            feed_->SendPrices(feed_->market().size());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const auto& s = feed_->market().State(i);
            return q.LtpText() == frmQuickWatch::PriceText(s.lastPrice) &&
                   q.BuyText() == frmQuickWatch::PriceText(s.bids[0].price);
        },
        8000));
}

// The two-exchange window: one equity asked by its trading code shows the NSE and the BSE
// instrument of that code, each with its own last price.
TEST_F(DepthRoad, TwoExchangeDepthShowsBothMarketsOfOneCode) {
    session::Session().Edition = 1;
    const pelk::gen::Instrument* nse = nullptr;
    const pelk::gen::Instrument* bse = nullptr;
    for (const auto& a : universe_.instruments) {
        if (a.segment != pelk::gen::Segment::NseEquity || a.series != "EQ" ||
            a.tradingCode.empty()) {
            continue;
        }
        for (const auto& b : universe_.instruments) {
            if (b.segment == pelk::gen::Segment::BseEquity && b.tradingCode == a.tradingCode) {
                nse = &a;
                bse = &b;
                break;
            }
        }
        if (nse != nullptr) {
            break;
        }
    }
    ASSERT_TRUE(nse != nullptr && bse != nullptr);
    const auto ltp = [&](const pelk::gen::Instrument& i, int32_t exchange) {
        const pelk::sim::InstrumentState* s =
            feed_->market().Find(std::to_string(i.token), exchange);
        return s != nullptr ? QLocale().toString(s->lastPrice / 10000.0, 'f', 2) : QString();
    };
    frmNBStkQt* w =
        frmNBStkQt::GETSYMBOLCODE(QString::fromStdString(nse->symbol) + " (EQ)",
                                  "2-" + QString::number(nse->token), 0, "NSE", "EQUITY");
    ASSERT_NE(w, nullptr);
    const bool both = uitest::WaitFor(
        [&] {
            feed_->SendPrices(feed_->market().size());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            return !w->LabelText(frmNBStkQt::Stat::ltp, 0).isEmpty() &&
                   w->LabelText(frmNBStkQt::Stat::ltp, 0) == ltp(*nse, 0) &&
                   !w->LabelText(frmNBStkQt::Stat::ltp, 1).isEmpty() &&
                   w->LabelText(frmNBStkQt::Stat::ltp, 1) == ltp(*bse, 1);
        },
        10000);
    EXPECT_TRUE(both) << w->LabelText(frmNBStkQt::Stat::ltp, 0).toStdString() << " / "
                      << ltp(*nse, 0).toStdString() << "; "
                      << w->LabelText(frmNBStkQt::Stat::ltp, 1).toStdString() << " / "
                      << ltp(*bse, 1).toStdString();
    Shot(w->container(), "depth-two-exchange.png");
    frmNBStkQt::ResetForTests();
}

}  // namespace

// The spread window: a generated calendar spread, found in the window's own masters by its
// contract name, asks by its unique symbol and draws the feed's book of the spread contract.
// (Without the masters the window finds no legs and opens empty, asking nothing.)
TEST_F(DepthRoad, SpreadDepthShowsTheSpreadContractsBook) {
    const pelk::gen::Instrument* spread = nullptr;
    for (const auto& i : universe_.instruments) {
        if (i.spreadBuyToken != 0 && i.segment == pelk::gen::Segment::NseFo) {
            spread = &i;
            break;
        }
    }
    ASSERT_NE(spread, nullptr);
    size_t at = feed_->market().size();
    for (size_t i = 0; i < feed_->market().size(); ++i) {
        if (feed_->market().State(i).symbol == std::to_string(spread->token)) {
            at = i;
            break;
        }
    }
    ASSERT_LT(at, feed_->market().size()) << "the feed does not broadcast the spread";
    const QString name = QString::fromStdString(spread->contractName);
    const size_t asked = bus_.Count("STPRCQRYREQ");
    frmStkQtSpread* w = frmStkQtSpread::GETSYMBOLCODE(name, Unique(at), 0, QStringLiteral("NSE"),
                                                      QString(), name.left(6));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(bus_.WaitFor("STPRCQRYREQ", asked + 1));
    // The window draws the spread contract's own book as the feed moves it.
    const bool shown = uitest::WaitFor(
        [&] {
            feed_->SendPrices(feed_->market().size());
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const auto& st = feed_->market().State(at);
            if (st.bids.empty() || st.offers.empty()) {
                return false;
            }
            const auto text = [](double price) {
                return QLocale().toString(price / 10000.0, 'f', 2);
            };
            return w->grdThis().valueAt(0, QStringLiteral("BuyPrice")).toString() ==
                       text(st.bids[0].price) &&
                   w->grdThis1().valueAt(0, QStringLiteral("SellPrice")).toString() ==
                       text(st.offers[0].price);
        },
        8000);
    EXPECT_TRUE(shown)
        << Unique(at).toStdString() << " "
        << w->grdThis().valueAt(0, QStringLiteral("BuyPrice")).toString().toStdString();
    Shot(w, "depth-spread.png");
    frmStkQtSpread::ResetForTests();
}
