// The spread contracts in the dealer's hands: a spread typed into the quick entry shows its legs
// beside the ticket, Shift+F5 opens the local spread order book (and after a log-off the next
// user's book holds only his spreads), and a depth window's Add Symbol opens the chooser in its
// own layout with the instruments listed.
#include <QLabel>

#include <algorithm>
#include <string>
#include <vector>

#include "DealersDay.h"
#include "market/frmTickerSettings.h"
#include "widgets/grid/FlexGrid.h"

namespace dealersday {
namespace {

TEST_F(DealersDay, ATypedSpreadShowsItsLegsAndShiftF5OpensTheLocalSpreadBook) {
    // With no watch active (the message window in front), Shift+F5.
    AwayFromTheWatch();
    hands::Key(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdSpread"); }, kAnswerMs));
    EXPECT_TRUE(Form("frmEQOrdSpread")
                    ->Caption()
                    .startsWith(QLatin1String("Local Spread Order Book ( DEALER01")))
        << Form("frmEQOrdSpread")->Caption().toStdString();

    QString spread;
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        const QString name = QString::fromStdString(i.contractName);
        if (spread.isEmpty() && name.startsWith(QLatin1String("FUTIDX-")) &&
            name.endsWith(QLatin1String("-SPD"))) {
            spread = name;
        }
    }
    ASSERT_FALSE(spread.isEmpty()) << "the demo has no index future spread";
    PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbProduct"),
               QStringLiteral("FUTIDX"));
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), spread);
    hands::Key(Qt::Key_Tab);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQSpreadEntry"); }, kAnswerMs))
        << spread.toStdString();
    // In sight in the workspace, above the docked quick entry, not under it.
    EXPECT_TRUE(
        uitest::WaitFor([] { return InSight(Form("frmEQSpreadEntry")->widget()); }, kAnswerMs))
        << "the leg panel is at " << Form("frmEQSpreadEntry")->container()->y()
        << " px, the quick entry at " << Form("frmQOrderEntry")->container()->y();
    // A buy buys the near leg (beside BUY) and sells the far one (beside SELL).
    const QString bought = Control<QLabel>("frmEQSpreadEntry", "lblSpread1")->text();
    const QString sold = Control<QLabel>("frmEQSpreadEntry", "lblSpread2")->text();
    EXPECT_TRUE(bought.startsWith(QLatin1String("FUTIDX-")) &&
                bought.contains(spread.section(QLatin1Char('-'), 2, 2)))
        << bought.toStdString() << " for " << spread.toStdString();
    EXPECT_TRUE(sold.startsWith(QLatin1String("FUTIDX-")) &&
                sold.contains(spread.section(QLatin1Char('-'), 3, 3)))
        << sold.toStdString() << " for " << spread.toStdString();
    // Any other text hides the panel again.
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), QStringLiteral("F"));
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmEQSpreadEntry"); }, kAnswerMs));
}

// The spread orders of the day's download and one the dealer types from the quick entry are
// in the local spread order book, each on its spread; Cancel there reaches pelksim as the spread
// cancel and the order leaves the pending view.
TEST_F(DealersDay, SpreadOrdersShowInTheLocalSpreadBookAndItsCancelReachesTheExchange) {
    const auto shown = [] { return Rows("frmEQOrdSpread", "grdThis"); };
    const auto listed = [&](const DayOrderRecord& o, const std::string& contract) {
        const char* number = o.exchangeOrderNo.c_str();
        EXPECT_TRUE(uitest::WaitFor(
            [&] { return Column(shown(), "ExchRefNo.").contains(QLatin1String(number)); },
            kAnswerMs))
            << "spread order " << number << " is not in the spread book:\n"
            << shown().mid(0, 4).join('\n').toStdString();
        EXPECT_EQ(Column(shown(), "Symbol", "ExchRefNo.", number),
                  QStringList{QString::fromStdString(contract)})
            << number;
    };

    // Shift+F5: the downloaded pending spread orders are in the book.
    AwayFromTheWatch();
    hands::Key(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdSpread"); }, kAnswerMs));
    size_t downloaded = 0;
    for (const DayOrderRecord& r : orders_->OrdersOfDay()) {
        if (r.spread && r.status == 0 && r.instrument != nullptr) {
            listed(r, r.instrument->contractName);
            ++downloaded;
        }
    }
    ASSERT_GT(downloaded, 0u) << "the demo's day has no pending spread order";

    // The dealer types a buy of an index spread a few ticks under its price, so that it rests.
    const pelk::gen::Instrument* spread = nullptr;
    for (const pelk::gen::Instrument& i : Universe().instruments) {
        if (spread == nullptr && i.contractName.starts_with("FUTIDX-") &&
            i.contractName.ends_with("-SPD")) {
            spread = &i;
        }
    }
    ASSERT_NE(spread, nullptr) << "the demo has no index future spread";
    const size_t adds = road_.sim().RequestCount("DRSPADRQ");
    const size_t before = Received().size();
    PickInList(Control<forms::VbComboBox>("frmQOrderEntry", "cmbProduct"),
               QStringLiteral("FUTIDX"));
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"),
                    QString::fromStdString(spread->contractName));
    hands::Key(Qt::Key_Tab);
    hands::TypeInto(Control("frmQOrderEntry", "edtQty"), QString::number(spread->lotSize));
    const int32_t tick = std::max(1, spread->tickSize1e4);
    hands::TypeInto(Control("frmQOrderEntry", "edtprice"),
                    Price(spread->basePrice1e4 / tick * tick - 4 * tick));
    hands::TypeInto(Control("frmQOrderEntry", "edtInvestorid"), QStringLiteral("INV0003"));
    hands::Click(Control("frmQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("DRSPADRQ", adds + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(ReceivedCount(before + 1)) << AllTold().right(800).toStdString();
    const DayOrderRecord typed = Received()[before];
    ASSERT_TRUE(typed.spread);
    // The spread's own confirmations give the order button back.
    EXPECT_TRUE(uitest::WaitFor([] { return Control("frmQOrderEntry", "cmd_Order")->isEnabled(); },
                                kAnswerMs))
        << "the order button stayed greyed after the spread's confirmations";

    // The book brought to the front by its menu item: the typed order is in it.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniSpdOrderBook"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdSpread"); }, kAnswerMs));
    listed(typed, spread->contractName);

    // Its row clicked, then Cancel.
    auto* grid = Control<grid::DataGrid>("frmEQOrdSpread", "grdThis");
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r) {
        if (grid->valueAt(grid->tableRow(r), QStringLiteral("ExchRefNo.")).toString().trimmed() ==
            QString::fromStdString(typed.exchangeOrderNo)) {
            row = r;
        }
    }
    ASSERT_GE(row, 0);
    ASSERT_NO_FATAL_FAILURE(ClickCell(*grid, row, "Symbol"));
    auto* cancel = Control<QPushButton>("frmEQOrdSpread", "cmdCancel");
    ASSERT_TRUE(uitest::WaitFor([&] { return cancel->isEnabled(); }, kAnswerMs));
    const size_t cancels = road_.sim().RequestCount("DRSPCARQ");
    hands::Click(cancel);
    ASSERT_TRUE(road_.sim().WaitRequests("DRSPCARQ", cancels + 1, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            for (const DayOrderRecord& r : Received()) {
                if (r.orderNo == typed.orderNo) {
                    return r.status == 3;
                }
            }
            return false;
        },
        kAnswerMs))
        << "pelksim has not cancelled the spread order";
    const char* number = typed.exchangeOrderNo.c_str();
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return !Column(shown(), "ExchRefNo.").contains(QLatin1String(number)); }, kAnswerMs))
        << "the cancelled order still shows as pending";
    ExpectMenusUsable();
}

// The dealer's session leaves nothing of his in the spread book of the investor who logs on
// after him in the same program: Shift+F5 lists only the investor's own spread orders.
TEST_F(DealersDay, AfterTheDealerLogsOffTheInvestorsSpreadBookListsOnlyHisOwnSpreads) {
    const QString investor = QStringLiteral("INV0001");
    const auto shown = [] { return Rows("frmEQOrdSpread", "grdThis"); };
    const auto listed = [&](const std::string& number) {
        return Column(shown(), "ExchRefNo.").contains(QString::fromStdString(number));
    };
    const auto listedAll = [&](const std::vector<std::string>& numbers) {
        return std::ranges::all_of(numbers, listed);
    };
    std::vector<std::string> his;
    std::vector<std::string> others;
    for (const DayOrderRecord& r : orders_->OrdersOfDay()) {
        if (!r.spread || r.instrument == nullptr) {
            continue;
        }
        if (QString::fromStdString(r.client) != investor) {
            others.push_back(r.exchangeOrderNo);
        } else if (r.status == 0) {
            his.push_back(r.exchangeOrderNo);
        }
    }
    ASSERT_FALSE(his.empty()) << "the demo's day has no pending spread order of INV0001";
    ASSERT_FALSE(others.empty()) << "the demo's day has no spread of another client";

    // The dealer's book holds other clients' spreads.
    AwayFromTheWatch();
    hands::Key(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdSpread"); }, kAnswerMs));
    ASSERT_TRUE(uitest::WaitFor([&] { return std::ranges::any_of(others, listed); }, kAnswerMs))
        << shown().mid(0, 4).join('\n').toStdString();

    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(investor));
    ASSERT_NO_FATAL_FAILURE(AnswerAuthentication());
    AwayFromTheWatch();
    hands::Key(Qt::Key_F5, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdSpread"); }, kAnswerMs));
    EXPECT_TRUE(Form("frmEQOrdSpread")
                    ->Caption()
                    .startsWith(QLatin1String("Local Spread Order Book ( INV0001")))
        << Form("frmEQOrdSpread")->Caption().toStdString();
    ASSERT_TRUE(uitest::WaitFor([&] { return listedAll(his); }, kAnswerMs))
        << shown().mid(0, 4).join('\n').toStdString();
    for (const std::string& number : others) {
        EXPECT_FALSE(listed(number))
            << "another client's spread " << number << " is in INV0001's book";
    }
    ExpectMenusUsable();
}

TEST_F(DealersDay, AddSymbolOfADepthWindowListsTheInstrumentsInItsOwnLayout) {
    ASSERT_NO_FATAL_FAILURE(DepthFromWatchTakesF2("frmStkQt"));
    CloseTicket();
    // The chooser takes its layout when it loads: from its caller, not the ticker settings.
    QString caption;
    int listed = 0;
    prompt_.onModal([&](forms::FormBase& f) {
        caption = f.Caption();
        if (auto* chooser = dynamic_cast<frmTickerSettings*>(&f)) {
            listed = chooser->fxgSymbols().Rows();
        }
        f.Hide();
    });
    road_.Main().Click(QStringLiteral("mnuAddSymbol"));
    EXPECT_EQ(caption, QStringLiteral("Add Symbol"));
    EXPECT_GT(listed, 1);
}

}  // namespace
}  // namespace dealersday
