// The derivative margin window names each contract's kind of position as pelksim holds it: a
// contract carried from earlier days or bought as carry-forward "CarryForward", any other
// "IntraDay"; a future the dealer bought today among them. An index future the investor holds
// nothing of but has a resting buy on shows too, under its own underlying, with the order's
// quantity and value pending.

#include <map>
#include <set>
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
    // A contract of only open orders of the day is shown by the orders' kind.
    for (const DayOrderRecord& o : orders_->OrdersOfDay()) {
        if (o.client == kInvestor && o.product == 5 && o.instrument != nullptr &&
            (o.status == pelk::gen::kStatusPending ||
             o.status == pelk::gen::kStatusPartiallyExecuted)) {
            contracts.try_emplace(o.instrument->token, 0, o.positionKind == 2);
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

TEST_F(DealersDay, TheDerivativeMarginsShowAContractOfOnlyARestingOrderWithItsPendingColumns) {
    constexpr const char* kClient = "INV0001";
    orders_->SetFill(pelk::sim::FillMode::None);
    // An index future of PLKBANK the investor has never traded.
    const auto queries = pelk::sim::BookQueriesOf(road_.sim());
    ASSERT_NE(queries, nullptr);
    std::set<int32_t> traded;
    for (const pelk::gen::BookTrade& t : queries->PositionTrades()) {
        if (t.client == kClient && t.instrument != nullptr) {
            traded.insert(t.instrument->token);
        }
    }
    for (const DayOrderRecord& o : orders_->OrdersOfDay()) {
        if (o.client == kClient && o.instrument != nullptr) {
            traded.insert(o.instrument->token);  // the day's orders of it count as held
        }
    }
    const pelk::gen::Instrument* future = nullptr;
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        if (future == nullptr && i.segment == pelk::gen::Segment::NseFo &&
            i.contractName.starts_with("FUTIDX-PLKBANK-") && !traded.contains(i.token)) {
            future = &i;
        }
    }
    ASSERT_NE(future, nullptr) << "every PLKBANK future is held";
    constexpr int32_t kPrice = 460000000;  // 46000.00

    // The quick entry: FUTIDX, the contract, a lot at 46000, the investor, Order.
    const size_t before = Received().size();
    PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbProduct"),
               QStringLiteral("FUTIDX"));
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"),
                    QString::fromStdString(future->contractName));
    hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QString::number(future->lotSize));
    hands::TypeInto(Control("frmQOrderEntry", "edtprice"), Price(kPrice));
    hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"), QLatin1String(kClient));
    ASSERT_TRUE(Control("frmQOrderEntry", "cmd_Order")->isEnabled());
    hands::Click(Control("frmQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
    const DayOrderRecord placed = Received()[before];
    ASSERT_NE(placed.instrument, nullptr);
    ASSERT_EQ(placed.instrument->token, future->token);
    ASSERT_EQ(placed.executed, 0) << "the buy rests";

    // Statements > Margin Details > Equity Derivative Margins, the investor, Refresh.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniFNOMargins"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFnoMarginCons"); }, kAnswerMs));
    hands::TypeInto(Control("frmFnoMarginCons", "cmbInvestorID"), QLatin1String(kClient));
    auto* refresh = Control<QPushButton>("frmFnoMarginCons", "cmdrefresh");
    hands::Click(refresh);
    ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
    auto* lines = Control<grid::FlexGrid>("frmFnoMarginCons", "grdCarryFwd");
    QStringList shown;
    for (int r = 4; r < lines->Rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < 13; ++c) {
            cells << lines->TextMatrix(r, c);
        }
        shown << cells.join(u'|');
    }
    // Its row: nothing open, the lot pending to buy at the order's value, under PLKBANK's line.
    QString underlying;
    int found = 0;
    for (int r = 4; r < lines->Rows(); ++r) {
        if (lines->TextMatrix(r, 0).startsWith(QLatin1String("Underlying - "))) {
            underlying = lines->TextMatrix(r, 0);
        } else if (lines->TextMatrix(r, 0).contains(QLatin1String("PLKBANK")) &&
                   lines->TextMatrix(r, 8) == QString::number(future->lotSize)) {
            ++found;
            EXPECT_TRUE(underlying.contains(QLatin1String(" PLKBANK ,")))
                << underlying.toStdString();
            EXPECT_EQ(lines->TextMatrix(r, 2), QLatin1String("0"));
            EXPECT_EQ(lines->TextMatrix(r, 6), QLatin1String("0"));
            EXPECT_EQ(lines->TextMatrix(r, 10), QLatin1String("0"));
            EXPECT_EQ(QString(lines->TextMatrix(r, 9)).remove(u',').toDouble(),
                      46000.0 * future->lotSize)
                << lines->TextMatrix(r, 9).toStdString();
        }
    }
    EXPECT_EQ(found, 1) << shown.join(u'\n').toStdString();
    hands::KeyTo(refresh, Qt::Key_Escape);
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmFnoMarginCons"); }, kAnswerMs));
}

}  // namespace
}  // namespace dealersday
