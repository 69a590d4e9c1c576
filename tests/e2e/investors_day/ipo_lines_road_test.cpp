// What the message window says of an IPO application: the dealer's application for the investor
// reads requested before it reads confirmed, on whichever connection each answer comes; the
// investor's own application from his page, in a session that holds no issue list, writes no
// line that names the issue by its number.
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QWebEngineView>

#include "InvestorsDay.h"
#include "pelk/gen/masters.h"
#include "pelk/sim/fund_orders.h"
#include "widgets/BrowserView.h"

namespace {

using namespace investorsday;

// The message window's log tab, the box that holds the line.
QString LogHolding(const QString& line) {
    for (const auto* box : Form("frmMessageWindow")->widget()->findChildren<QPlainTextEdit*>()) {
        if (box->toPlainText().contains(line)) {
            return box->toPlainText();
        }
    }
    return {};
}

TEST_F(InvestorsDay, TheDealersApplicationForHimReadsRequestedThenConfirmed) {
    LogOff();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    QString lot;
    QString floor;
    int opened = 0;
    ASSERT_NO_FATAL_FAILURE(ApplyFromTheIpoWatch(kInvestor, &lot, &floor, &opened));
    const QString requested = QStringLiteral(" Requested;Pelk Order No -");
    const QString confirmed = QStringLiteral(" is Confirmed -");
    ASSERT_TRUE(
        uitest::WaitFor([&] { return LogHolding(requested).contains(confirmed); }, kAnswerMs))
        << AllTold().right(800).toStdString();
    const QString log = LogHolding(requested);
    EXPECT_LT(log.indexOf(requested), log.indexOf(confirmed)) << log.right(800).toStdString();
    // Each once.
    EXPECT_EQ(log.count(requested), 1) << log.right(800).toStdString();
    EXPECT_EQ(log.count(confirmed), 1) << log.right(800).toStdString();
}

}  // namespace
