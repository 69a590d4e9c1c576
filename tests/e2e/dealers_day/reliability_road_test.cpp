// The dealer's day where the link and the files are concerned: a high-priority news item leaves
// the keyboard where the dealer types and goes with the session; a futures order is filed once
// as requested and once as confirmed, and the exchange's confirmation shows on its own tab.
#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include "DealersDay.h"
#include "shell/messagecentre/MessageFiles.h"
#include "shell/messagecentre/frmMessageWindow.h"

namespace {

using namespace dealersday;
namespace hands = uitest::hands;

TEST_F(DealersDay, ANewsPopUpLeavesTheKeysWithTheTicketAndGoesAtLogOff) {
    QWidget* field = nullptr;
    ASSERT_NO_FATAL_FAILURE(NewsOverTheTicket("Market notice", "Circuit limits revised.", &field));
    ASSERT_TRUE(uitest::WaitFor([&] { return hands::Focused() == field; }, kAnswerMs))
        << (hands::Focused() == nullptr ? std::string("nothing has the keyboard")
                                        : hands::Focused()->objectName().toStdString());
    hands::Key(Qt::Key_End);
    hands::Key(Qt::Key_Home, Qt::ShiftModifier);
    hands::Key(Qt::Key_7);
    EXPECT_EQ(Text("frmEQOrderEntry", "edtQty"), QStringLiteral("7"));
    CloseTicket();

    // Logged off, the pop-up is gone and stays so over the log-on window.
    prompt_.answerMessage(prompt::vbYes);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs));
    EXPECT_FALSE(Showing("frmAlertMsg"));
    // The next session works as the first did.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    ExpectMenusUsable();
}

TEST_F(DealersDay, AFuturesOrderIsRequestedOnceAndConfirmedOnTheLogAndTheExchangeTab) {
    ASSERT_TRUE(Showing("frmQOrderEntry"));
    ASSERT_NO_FATAL_FAILURE(BuyQuickFuture("INV0001"));

    auto& messages = dynamic_cast<frmMessageWindow&>(*Form("frmMessageWindow"));
    const auto lines = [&](int tab, const char* what) {
        QStringList found;
        for (const QString& line : messages.Log_txt(tab)->toPlainText().split(u'\n')) {
            if (line.contains(QLatin1String("Equity Derivative")) &&
                line.contains(QLatin1String(what))) {
                found << line;
            }
        }
        return found;
    };
    ASSERT_TRUE(uitest::WaitFor([&] { return !lines(4, "Order Confirmed").isEmpty(); }, kAnswerMs))
        << messages.Log_txt(4)->toPlainText().toStdString();
    EXPECT_EQ(lines(4, "Order Requested").size(), 1)
        << lines(4, "Order Requested").join('\n').toStdString();
    EXPECT_EQ(lines(4, "Order Confirmed").size(), 1);
    EXPECT_EQ(lines(0, "Order Confirmed").size(), 1)
        << messages.Log_txt(0)->toPlainText().toStdString();
    // The day's message file holds the same two lines for the order.
    const QRegularExpressionMatch number = QRegularExpression(QStringLiteral("PELKOrderNo- (\\d+)"))
                                               .match(lines(4, "Order Confirmed").value(0));
    ASSERT_TRUE(number.hasMatch());
    QFile day(messagecentre::files::LocalPath(
        messagecentre::files::DayMessageFile(QStringLiteral("DEALER01"), QDate::currentDate())));
    ASSERT_TRUE(day.open(QIODevice::ReadOnly)) << day.fileName().toStdString();
    int requested = 0;
    int confirmed = 0;
    for (const QByteArray& record : day.readAll().split('\n')) {
        const QString text = QString::fromUtf8(record);
        if (text.contains(QStringLiteral("PELKOrderNo- ") + number.captured(1))) {
            requested += text.contains(QLatin1String("Order Requested")) ? 1 : 0;
            confirmed += text.contains(QLatin1String("Order Confirmed")) ? 1 : 0;
        }
    }
    EXPECT_EQ(requested, 1);
    EXPECT_EQ(confirmed, 1);
}

}  // namespace
