// The index rows of a dealer's day reach every index window: the statistics opened from the
// Markets menu list the indices at the values the strip shows, and a broadcast after that moves
// the strip with the statistics window open over the workspace.
#include "DealersDay.h"

namespace {

using namespace dealersday;

// The strip's line of an index: its first label for SENSEX, its second for NIFTY.
QString StripOf(const char* index) {
    const char* label =
        QLatin1String(index) == QLatin1String("SENSEX") ? "lblNifty_0" : "lblNifty_1";
    const auto* shown = Control<QLabel>("frmSensex", label);
    return shown != nullptr ? shown->text() : QString();
}

QString Statistic(const char* index, const char* caption) {
    const QStringList values =
        Column(Rows("frmIndexIndices", "grdIndexBoard"), caption, "Name", index);
    return values.isEmpty() ? QString() : values.front();
}

TEST_F(DealersDay, IndexStatisticsListTheIndicesAtTheStripsValues) {
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmSensex"); }, kAnswerMs));
    ASSERT_TRUE(uitest::hands::Pick(road_.Main().Action(QStringLiteral("mniSectorStatistics"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIndexIndices"); }, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor(
        [] {
            return !Statistic("NIFTY", "Value").isEmpty() &&
                   !Statistic("SENSEX", "Value").isEmpty();
        },
        kAnswerMs))
        << Rows("frmIndexIndices", "grdIndexBoard").join('|').toStdString();
    // The strip and the statistics took the same rows: the same value, as each writes it.
    for (const char* index : {"SENSEX", "NIFTY"}) {
        const QString value = Statistic(index, "Value");
        EXPECT_TRUE(uitest::WaitFor(
            [&] { return StripOf(index).startsWith(QStringLiteral("%1 [ %2 ").arg(index, value)); },
            kAnswerMs))
            << StripOf(index).toStdString() << " / " << value.toStdString();
    }
    // A later broadcast reaches the strip while the statistics window is open.
    const auto feed = pelk::sim::BroadcastFeedOf(road_.sim());
    ASSERT_NE(feed, nullptr);
    ASSERT_TRUE(feed->SendIndex("NIFTY", 2163045));
    EXPECT_TRUE(uitest::WaitFor(
        [] { return StripOf("NIFTY").startsWith(QLatin1String("NIFTY [ 21,630.45  ")); },
        kAnswerMs))
        << StripOf("NIFTY").toStdString();
    EXPECT_TRUE(Showing("frmIndexIndices"));
    ExpectMenusUsable();
}

}  // namespace
