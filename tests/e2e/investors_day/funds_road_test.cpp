// The investor's fund road through his dealer: once he has logged off, the dealer buys a scheme
// for him from Shift+F1, the scheme taken from its list with the mouse; the fund order book
// follows the exchange's notices through a modification and a cancellation.
#include <QLabel>

#include "InvestorsDay.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/sim/fund_orders.h"
#include "pelk/sim/fund_schemes.h"
#include "widgets/LookAheadList.h"

namespace {

using namespace investorsday;
namespace hands = uitest::hands;

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

forms::VbComboBox* Combo(const char* form, const char* name) {
    return Control<forms::VbComboBox>(form, name);
}

// The simulator's own order records tell the test which order id to look for, and the message log
// and the order book must then agree with it. Each stage needs the one before: the order must be
// live before it can be changed, and changed before it is cancelled. The steps therefore use
// ASSERT, which ends the test, while plain checks use EXPECT.
TEST_F(InvestorsDay, HisFundPurchaseFollowsTheExchangesNoticesThroughAChangeAndACancellation) {
    const auto funds = pelk::sim::FundOrdersOf(road_.sim());
    ASSERT_NE(funds, nullptr);
    // Built from the running simulator's seed, so the schemes generated here match the ones it
    // deals in.
    const pelk::gen::Options day = pelk::sim::FundOptions(road_.sim().options().seed);
    const std::vector<pelk::gen::FundScheme> schemes = pelk::gen::BuildFundSchemes(day);
    ASSERT_FALSE(schemes.empty());
    const pelk::gen::FundScheme& scheme = schemes.front();
    // An investor's log-off asks nothing.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    // Log-off finishes some time after the pick. Log On becoming enabled is the sign that it can
    // be picked.
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs));
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();

    AwayFromTheWatch();
    hands::Key(Qt::Key_F1, Qt::ShiftModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmFundOrders"); }, kAnswerMs));
    PickInList(Combo("frmFundOrders", "cmbExch"), QStringLiteral("NSE"));
    PickInList(Combo("frmFundOrders", "cmbFundName"), Q(scheme.house + " Mutual Fund"));
    auto* search = Control<QLabel>("frmFundOrders", "lblSearch");
    hands::Click(search);
    ASSERT_EQ(search->text(), QStringLiteral("Symbol Search"));
    auto* name = Control<QLineEdit>("frmFundOrders", "txtschename");
    // One letter opens the list without spelling out the scheme, so the name can only be completed
    // from the row clicked below.
    hands::TypeInto(name, Q(scheme.name.substr(0, 1)));
    auto* list = Control<widgets::LookAheadList>("frmFundOrders", "schemelist");
    ASSERT_TRUE(uitest::WaitFor([&] { return list->isVisible(); }, kAnswerMs));
    // A click on the scheme's row, then on the investor box: the row is taken, and the series
    // and the scheme's transactions come next.
    int item = 0;
    // Items count from 1, which leaves 0 to mean not found, and the loop stops at the first match.
    // The model counts rows from 0, so a match at item 3 is clicked at model row 2.
    for (int i = 1; i <= list->ListCount() && item == 0; ++i) {
        item = list->ItemText(i).startsWith(Q(scheme.name)) ? i : 0;
    }
    ASSERT_GT(item, 0) << Q(scheme.name).toStdString() << " is not listed";
    const QRect row = list->visualRect(list->model()->index(item - 1, 0));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    EXPECT_TRUE(list->isVisible()) << "the list closed under the click";
    hands::Click(Control("frmFundOrders", "edtClientId"));
    EXPECT_TRUE(name->text().startsWith(Q(scheme.name))) << name->text().toStdString();
    EXPECT_FALSE(list->isVisible());
    auto* type = Combo("frmFundOrders", "cmbTxnType");
    ASSERT_TRUE(uitest::WaitFor([&] { return type->ListCount() > 0; }, kAnswerMs));
    EXPECT_EQ(type->Text(), QStringLiteral("Purchase"));

    // Counted before the order is sent, so orders he already has are not taken for the new one.
    const size_t before = funds->FundOrdersOf(kInvestor).size();
    hands::TypeInto(Control("frmFundOrders", "edtClientId"), QLatin1String(kInvestor));
    hands::Click(Control("frmFundOrders", "cmdget"));
    auto* bank = Combo("frmFundOrders", "cmbBankAcc");
    // More than one entry must be there before List(1) can be picked below.
    ASSERT_TRUE(uitest::WaitFor([&] { return bank->ListCount() > 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    if (bank->isEnabled()) {
        PickInList(bank, bank->List(1));
    }
    // The minimum is held in ten-thousandths: 50000000 is 5000, giving an amount of 5500. The
    // division drops any fraction, and the added 500 keeps the amount above the minimum all the
    // same.
    const int64_t amount = scheme.minPurchase1e4 / 10000 + 500;
    hands::TypeInto(Control("frmFundOrders", "edtAmount"), QString::number(amount));
    hands::Click(Control("frmFundOrders", "ACCEPT"));
    ASSERT_TRUE(
        uitest::WaitFor([&] { return funds->FundOrdersOf(kInvestor).size() > before; }, kAnswerMs))
        << "pelksim received no fund order; told: "
        << prompt_.messageTexts().join('|').toStdString();
    std::string orderId;
    // The last live order with side 0 wins, so this relies on the new order being listed after any
    // older one of that kind.
    for (const pelk::sim::FundOrderRecord& o : funds->FundOrdersOf(kInvestor)) {
        orderId = o.live && o.side == 0 ? o.orderId : orderId;
    }
    ASSERT_FALSE(orderId.empty());
    // The exchange's number is the order id with an X in front: order 12 is told as X12. The
    // book's reference is checked against the same form.
    const std::string accepted = " MF Order Accepted ExchOrderNo - X" + orderId;
    ASSERT_TRUE(uitest::WaitFor([&] { return Told(accepted.c_str()); }, kAnswerMs))
        << AllTold().toStdString();
    // The acknowledgement emptied the window for the next order.
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(Text("frmFundOrders", "edtClientId").isEmpty());
    EXPECT_TRUE(Text("frmFundOrders", "edtAmount").isEmpty());

    // The book shows what the exchange told: accepted, with its reference, to be changed.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMFOrderBook"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMFOrderBook"); }, kAnswerMs));
    hands::TypeInto(Control("frmMFOrderBook", "edtClientID"), QLatin1String(kInvestor));
    auto* book = Control<grid::DataGrid>("frmMFOrderBook", "grdThis");
    // Finds the order afresh at each call, since a refresh may move it. Values are read by table
    // row, but the row returned is the displayed one, which ClickCell is given. An order not shown
    // gives -1 and an empty string.
    const auto shown = [&](const char* field) {
        for (int r = 0; r < book->rowCount(); ++r) {
            const int t = book->tableRow(r);
            if (book->valueAt(t, QStringLiteral("OrderID")).toString().trimmed() == Q(orderId)) {
                return std::pair{r, book->valueAt(t, QString::fromLatin1(field)).toString()};
            }
        }
        return std::pair{-1, QString()};
    };
    // A failed ASSERT in here leaves only the lambda, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    const auto refresh = [&](const char* status) {
        auto* button = Control<QPushButton>("frmMFOrderBook", "cmdrefresh");
        // A disabled button ignores clicks, so an earlier refresh has to finish first.
        ASSERT_TRUE(uitest::WaitFor([&] { return button->isEnabled(); }, kAnswerMs));
        hands::Click(button);
        ASSERT_TRUE(uitest::WaitFor([&] { return shown("Status").second == status; }, kAnswerMs))
            << "not " << status << ":\n"
            << Rows("frmMFOrderBook", "grdThis").mid(0, 4).join('\n').toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(refresh("Exchange Accepted"));
    EXPECT_EQ(shown("ExchRefNo.").second.trimmed(), Q("X" + orderId));
    EXPECT_EQ(shown("Modify").second, QStringLiteral("M"));

    // "M": a new amount, accepted by the exchange; the order can be changed again.
    ASSERT_NO_FATAL_FAILURE(ClickCell(*book, shown("Modify").first, "Modify"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMFOrdModify"); }, kAnswerMs));
    hands::TypeInto(Control("frmMFOrdModify", "edtAmt"), QString::number(amount + 1000));
    hands::Click(Control("frmMFOrdModify", "cmdModify"));
    // The notice is awaited before refreshing because the status reads "Exchange Accepted" both
    // before and after the change, so it cannot show that the change went through.
    ASSERT_TRUE(
        uitest::WaitFor([&] { return Told(" MF Order Modification Accepted "); }, kAnswerMs))
        << AllTold().toStdString();
    ASSERT_NO_FATAL_FAILURE(refresh("Exchange Accepted"));
    // toLongLong gives 0 for text that is not a plain whole number, so the cell must read 6500,
    // not 6500.00, for an amount raised from 5500.
    EXPECT_EQ(shown("Amt").second.toLongLong(), amount + 1000);
    EXPECT_EQ(shown("Modify").second, QStringLiteral("M"));
    EXPECT_EQ(shown("Cancel").second, QStringLiteral("C"));

    // "C": the cancellation is confirmed with its own text, and the book says so.
    prompt_.answerMessage(prompt::vbOK);
    ASSERT_NO_FATAL_FAILURE(ClickCell(*book, shown("Cancel").first, "Cancel"));
    ASSERT_TRUE(uitest::WaitFor([&] { return Told(" MF Order Cancel Accepted "); }, kAnswerMs))
        << AllTold().toStdString();
    ASSERT_NO_FATAL_FAILURE(refresh("Cancelled"));
    // An order missing from the book would read as empty too, but the refresh above has just found
    // it as Cancelled, so here the cell itself is empty.
    EXPECT_TRUE(shown("Cancel").second.isEmpty());
    ExpectMenusUsable();
}

}  // namespace
