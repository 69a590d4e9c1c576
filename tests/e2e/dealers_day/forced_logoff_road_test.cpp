// The server ends the session while a statement shows an investor's holdings: the dealer's own
// log-off, which the server then refuses for a session it no longer holds, still logs him off.
#include "DealersDay.h"
#include "accounts/frmStockStatement.h"
#include "books/InvestorIdBox.h"

namespace dealersday {
namespace {

TEST_F(DealersDay, ALogOffTheServerRefusesForAnEndedSessionStillLogsOffAndTheNextUserLogsOn) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStockStatement"); }, kAnswerMs));
    auto& statement = *dynamic_cast<frmStockStatement*>(Form("frmStockStatement"));
    hands::TypeInto(statement.cmbInvestorID(), QStringLiteral("INV0003"));
    auto* refresh = Control<QPushButton>("frmStockStatement", "cmdrefresh");
    hands::Click(refresh);
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return refresh->isEnabled() && statement.grdStock()->table().recordCount() > 0; },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();

    // The server answers the next request with 1002 and forgets the session: here the log-off.
    ASSERT_EQ(road_.sim().Command("inject forcelogoff"), "ok");
    const qsizetype toldBefore = prompt_.messageTexts().size();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            return prompt_.messageTexts()
                .mid(toldBefore)
                .contains(QStringLiteral("You have been logged off "));
        },
        kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(road_.ended(), 0) << "the dealer asked to log off, not to end the program";
    EXPECT_FALSE(Showing("frmStockStatement"));
    EXPECT_TRUE(road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled());
    const QLabel* user = road_.Main().stBarRix().panel(QStringLiteral("UserStatus"));
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->text().isEmpty()) << user->text().toStdString();

    // The program closed now (its frame's close button) asks first, as after any log-off.
    prompt_.answerMessage(prompt::vbNo);
    road_.Main().close();
    EXPECT_TRUE(prompt_.messageTexts()
                    .mid(toldBefore)
                    .contains(QStringLiteral("Are you sure you want to close Pelk?")))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_EQ(road_.ended(), 0);

    // The next user logs on (F8) and meets nothing of the last one's.
    hands::Key(Qt::Key_F8);
    ASSERT_NO_FATAL_FAILURE(LogOn(QStringLiteral("RIXDLR01")));
    EXPECT_FALSE(Showing("frmStockStatement"));
    hands::Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStockStatement"); }, kAnswerMs));
    auto& again = *dynamic_cast<frmStockStatement*>(Form("frmStockStatement"));
    EXPECT_EQ(again.grdStock()->table().recordCount(), 0);
    EXPECT_NE(again.cmbInvestorID()->text(), QStringLiteral("INV0003"));
}

}  // namespace
}  // namespace dealersday
