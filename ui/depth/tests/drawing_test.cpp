// What the depth window draws while records come: a fixed script of five-level records and of
// level lists (levels that move, appear and go, a market order, totals that grow) ends in a
// picture of the window that must stay as stored, and after every record the screen holds what
// a full repaint of the window draws.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include <string>

#include "depth/tests/DepthFixture.h"
#include "testsupport/Pictures.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

Record Statistics(Record r, int k) {
    r.rec.st_High = 1010000 + 500 * k;
    r.rec.st_Low = 990000;
    r.rec.st_PrevClose = 998000;
    r.rec.st_ATP = 1001500 + k;
    r.rec.st_High52 = 1201000;
    r.rec.st_Low52 = 801000;
    r.rec.st_CircuitHigh = 1100000;
    r.rec.st_CircuitLow = 900000;
    r.rec.st_TotSellQty = 1800 + 10 * k;
    r.rec.st_LTQ = 5 + k;
    r.rec.st_Volume = 12000 + 100 * k;
    r.rec.st_NetChange = k % 2 == 0 ? 2500 : -1500;
    r.rec.st_NetChangePct = k % 2 == 0 ? 25 : -15;
    return r;
}

class DepthDrawing : public DepthWindows {
protected:
    void show(frmStkQt& w) {
        w.resize(560, 420);
        w.Show();
        settle();
    }
    static void settle() {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        uitest::ProcessEventsFor(250);  // the grid's flush, then its repaint
    }
    // The record taken and shown; the screen then holds what a full repaint draws.
    void take(frmStkQt& w, const Record& r, int k) {
        Feed(w, r);
        settle();
        EXPECT_EQ(uitest::PictureDifference(uitest::OnScreen(*w.container()),
                                            uitest::Rendered(*w.container())),
                  QString())
            << "record " << k;
    }

    void fiveLevels(frmStkQt& w) {
        show(w);
        const int32_t best[] = {1000000, 1000500, 1000500, 999000, 1001000, 1001000};
        const int levels[] = {5, 5, 3, 4, 5, 5};
        for (int k = 0; k < 6; ++k) {
            Record r = Statistics(FiveLevels(best[k], best[k] + 250 * (k % 3)), k);
            r.rec.st_BuyLevels = r.rec.st_SellLevels = levels[k];
            if (k == 2) {
                r.rec.st_BuyPrice[1] = 0;  // a market order
            }
            if (k == 4) {
                r.rec.st_SellQty[3] = 0;
            }
            take(w, r, k);
        }
    }
};

TEST_F(DepthDrawing, FiveLevelsAfterMovingPrices) {
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    fiveLevels(*w);
    EXPECT_EQ(uitest::CompareWithStored(uitest::Rendered(*w->container()),
                                        QStringLiteral("ui/depth/tests/pictures/depth-five.png")),
              QString());
}

TEST_F(DepthDrawing, EditionFourFiveLevelsFollowTheLevelCount) {
    session::Session().Edition = 4;
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    w->isLevel_Click();
    fiveLevels(*w);
    EXPECT_EQ(
        uitest::CompareWithStored(uitest::Rendered(*w->container()),
                                  QStringLiteral("ui/depth/tests/pictures/depth-five-e4.png")),
        QString());
}

TEST_F(DepthDrawing, AllLevelsAfterLevelsMoveAppearAndGo) {
    session::Session().Edition = 4;
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    show(*w);
    const int buys[] = {30, 30, 31, 12, 12, 40};
    const int sells[] = {20, 25, 25, 25, 3, 18};
    for (int k = 0; k < 6; ++k) {
        Record r = Statistics(Lists(buys[k], sells[k]), k);
        if (k == 1 || k == 4) {
            // One level's quantity moves; the levels above it keep theirs.
            r.lists[1].clear();
            for (int i = 0; i < buys[k]; ++i) {
                r.lists[1] += std::to_string(i == 7 ? 3 + k : 10 * (i + 1)) + "|";
            }
        }
        r.rec.st_LTP = 1000000 + 500 * k;
        take(*w, r, k);
    }
    EXPECT_EQ(uitest::CompareWithStored(uitest::Rendered(*w->container()),
                                        QStringLiteral("ui/depth/tests/pictures/depth-all.png")),
              QString());
}

// Each statistics value looks as a plain label with the values' style sheet, in its font and
// size, draws the same text: after records whose texts grow, shrink, go bold or empty.
TEST_F(DepthDrawing, StatisticsValuesDrawAsStyledLabels) {
    frmStkQt* w = Open();
    ASSERT_NE(w, nullptr);
    show(*w);
    ASSERT_TRUE(w->DetailShown());
    const int32_t prices[] = {1000000, 99995000, 5, 0};
    for (int k = 0; k < 4; ++k) {
        Record r = Statistics(FiveLevels(1000000, prices[k]), k);
        r.rec.st_LTT = k == 3 ? 0 : 93015 + k;
        r.rec.st_Volume = k == 2 ? 123456789 : 12000;
        take(*w, r, k);
        int compared = 0;
        for (QLabel* value : w->findChildren<QLabel*>()) {
            if (!value->styleSheet().contains(QLatin1String("border")) || !value->isVisible()) {
                continue;
            }
            QLabel plain(value->text());
            plain.setStyleSheet(value->styleSheet());
            plain.setFont(value->font());
            plain.setAlignment(value->alignment());
            plain.setAutoFillBackground(true);
            plain.resize(value->size());
            plain.ensurePolished();
            EXPECT_EQ(uitest::PictureDifference(value->grab().toImage(), plain.grab().toImage()),
                      QString())
                << value->objectName().toStdString() << " \"" << value->text().toStdString()
                << "\" record " << k;
            ++compared;
        }
        EXPECT_EQ(compared, 25);
    }
}

}  // namespace
