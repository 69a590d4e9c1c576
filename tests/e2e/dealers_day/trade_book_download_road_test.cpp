// The local trade book a dealer opens at once after the log-on, with the watch in front (its
// row's trades) and then as the whole book: what its caption says is what its rows are, and
// the whole book is every trade pelksim holds for the day.
#include "DealersDay.h"

namespace dealersday {
namespace {

TEST_F(DealersDay, TheTradeBookOpenedFromTheWatchSaysItIsFilteredAndCtrlEShowsEveryTrade) {
    const int trades = static_cast<int>(orders_->TradesOfDay().size());
    ASSERT_GT(trades, 0);
    const QString symbol = WatchRowSymbol(1);
    hands::Key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQTradeBook"); }, kAnswerMs));
    forms::FormBase& book = *Form("frmEQTradeBook");
    auto* grid = Control<grid::DataGrid>("frmEQTradeBook", "grdThis");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(
        uitest::WaitFor([&] { return forms::FormRegistry::ActiveForm() == &book; }, kAnswerMs));
    // The download may still be running: the count settles once every trade has come.
    ASSERT_TRUE(uitest::WaitFor([&] { return grid->table().recordCount() == trades; }, kAnswerMs))
        << grid->table().recordCount() << " of " << trades;
    // Active, it still says whose trades it lists, as its rows are.
    EXPECT_TRUE(book.Caption().contains(symbol)) << book.Caption().toStdString();
    const QStringList shown = Column(Rows("frmEQTradeBook", "grdThis"), "Symbol");
    EXPECT_TRUE(shown.isEmpty() || shown == QStringList{symbol}) << shown.join(' ').toStdString();

    // Ctrl+E with the book in front: the whole book, every row it counts on view.
    hands::Key(Qt::Key_E, Qt::ControlModifier);
    EXPECT_TRUE(uitest::WaitFor([&] { return grid->rowCount() == trades; }, kAnswerMs))
        << grid->rowCount() << " rows shown of " << trades << "; " << book.Caption().toStdString();
    EXPECT_EQ(Rows("frmEQTradeBook", "grdThis").size() - 2, trades);
    EXPECT_FALSE(book.Caption().contains(symbol)) << book.Caption().toStdString();
    auto* clear = Control<QPushButton>("frmEQTradeBook", "cmdClearFilter");
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->text(), QStringLiteral("\u00DD"));
}

}  // namespace
}  // namespace dealersday
