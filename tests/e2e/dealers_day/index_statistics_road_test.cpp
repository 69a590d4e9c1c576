// The index rows of a dealer's day reach every index window: the statistics opened from the
// Markets menu list the indices at the values the strip shows, and a broadcast after that moves
// the strip with the statistics window open over the workspace.
#include "DealersDay.h"
#include "market/frmIndex.h"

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

// The Index Watch's rows are drawn in their up and down colours, the one the dealer clicked on
// as much as the others.
TEST_F(DealersDay, TheIndexWatchsCurrentRowKeepsItsColour) {
    ASSERT_TRUE(uitest::hands::Pick(road_.Main().Action(QStringLiteral("mniIndex"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIndex"); }, kAnswerMs));
    auto* watch = dynamic_cast<frmIndex*>(Form("frmIndex"));
    ASSERT_NE(watch, nullptr);
    grid::DataGrid& g = watch->grdThis();
    QTableView* view = g.view();
    // A row that has moved: its colour code is up or down.
    int moved = -1;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (int r = 0; r < g.rowCount() && moved < 0; ++r) {
                const QString code = g.valueAt(g.tableRow(r), QStringLiteral("COLOR")).toString();
                if (code.startsWith(u'1') || code.startsWith(u'2')) {
                    moved = r;
                }
            }
            return moved >= 0;
        },
        kAnswerMs));
    const QModelIndex value = view->model()->index(moved, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(value).center());
    ASSERT_TRUE(uitest::WaitFor([&] { return view->currentIndex().row() == moved; }, kAnswerMs));
    // Drawn as its state says, with the selection on it: the change cell's left end shows the
    // row's own colour (the text is right-aligned; the pointer rests on the value cell).
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            const QString code =
                g.valueAt(g.tableRow(moved), QStringLiteral("COLOR")).toString().left(1);
            const QColor want = watch->StateBackColour(code.isEmpty() ? QChar() : code.at(0));
            view->viewport()->repaint();
            const QRect at = view->visualRect(view->model()->index(moved, 2));
            return view->viewport()->grab().toImage().pixelColor(at.left() + 3, at.center().y()) ==
                   want;
        },
        kAnswerMs));
}

}  // namespace
