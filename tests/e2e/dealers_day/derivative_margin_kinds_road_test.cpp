// The derivative margin window names each contract's kind of position as pelksim holds it: a
// contract carried from earlier days or bought as carry-forward "CarryForward", any other
// "IntraDay"; a future the dealer bought today among them.

#include <map>
#include <utility>

#include "DealersDay.h"
#include "pelk/sim/book_queries.h"
#include "widgets/grid/FlexGrid.h"

namespace dealersday {
namespace {

constexpr const char* kInvestor = "INV0003";

TEST_F(DealersDay, TheDerivativeMarginsShowCarriedContractsAsCarryForward) {
    orders_->SetFill(pelk::sim::FillMode::Full);
    int32_t lot = 0;
    ASSERT_NO_FATAL_FAILURE(BuyQuickFuture(kInvestor, nullptr, &lot));
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            const std::vector<DayOrderRecord> now = Received();
            return !now.empty() && now.back().executed == lot;
        },
        kAnswerMs))
        << "the future did not trade";

    // The kinds pelksim holds: carried from earlier days or taken as carry-forward, else
    // intraday.
    const auto queries = pelk::sim::BookQueriesOf(road_.sim());
    ASSERT_NE(queries, nullptr);
    const pelk::gen::InvestorBooks books = queries->Books();
    const int32_t today = books.days.back();
    std::map<int32_t, std::pair<int32_t, bool>> contracts;  // earlier days' net, taken as CF
    for (const pelk::gen::BookTrade& t : queries->PositionTrades()) {
        if (t.client == kInvestor && t.product == 5 && t.instrument != nullptr) {
            auto& held = contracts[t.instrument->token];
            if (t.date != today) {
                held.first += t.side == 0 ? t.quantity : -t.quantity;
            }
            held.second = t.positionKind == 2;
        }
    }
    int carried = 0;
    int intraday = 0;
    for (const auto& entry : contracts) {
        (entry.second.first != 0 || entry.second.second ? carried : intraday) += 1;
    }
    ASSERT_GT(carried, 0) << "nothing carried to show";

    // Trading > Equity Derivative Margins, the investor, Refresh.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniFNOMargins"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFnoMarginCons"); }, kAnswerMs));
    hands::TypeInto(Control("frmFnoMarginCons", "cmbInvestorID"), QLatin1String(kInvestor));
    auto* refresh = Control<QPushButton>("frmFnoMarginCons", "cmdrefresh");
    hands::Click(refresh);
    ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
    auto* lines = Control<grid::FlexGrid>("frmFnoMarginCons", "grdCarryFwd");
    int shownCarried = 0;
    int shownIntraday = 0;
    for (int r = 0; r < lines->Rows(); ++r) {
        const QString segment = lines->TextMatrix(r, 1);
        shownCarried += segment == QLatin1String("CarryForward") ? 1 : 0;
        shownIntraday += segment == QLatin1String("IntraDay") ? 1 : 0;
    }
    EXPECT_EQ(shownCarried, carried)
        << Rows("frmFnoMarginCons", "grdCarryFwd").join('\n').toStdString();
    EXPECT_EQ(shownIntraday, intraday);
    hands::KeyTo(refresh, Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmFnoMarginCons"); }, kAnswerMs));
}

}  // namespace
}  // namespace dealersday
