// The server ends the session while a statement shows an investor's holdings. The next request
// is refused with 1002: a query's refusal ends the program as a forced log-off; the dealer's own
// log-off, refused for the session the server no longer holds, still logs him off.
#include "DealersDay.h"
#include "accounts/frmStockStatement.h"
#include "books/InvestorIdBox.h"

namespace dealersday {
namespace {

class ForcedLogOff : public DealersDay {
protected:
    // Holdings (Ctrl+O) of INV0003, refreshed; then pelksim answers the next request with 1002
    // and forgets the session.
    void HoldingsThenSessionEnded() {
        AwayFromTheWatch();
        hands::Key(Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStockStatement"); }, kAnswerMs));
        hands::TypeInto(Statement().cmbInvestorID(), QStringLiteral("INV0003"));
        hands::Click(Refresh());
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return Refresh()->isEnabled() && Statement().grdStock()->table().recordCount() > 0;
            },
            kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        ASSERT_EQ(road_.sim().Command("inject forcelogoff"), "ok");
    }
    static frmStockStatement& Statement() {
        return *dynamic_cast<frmStockStatement*>(Form("frmStockStatement"));
    }
    static QPushButton* Refresh() {
        return Control<QPushButton>("frmStockStatement", "cmdrefresh");
    }
    bool Asked(const char* text, qsizetype from = 0) {
        return prompt_.messageTexts().mid(from).contains(QLatin1String(text));
    }
};

TEST_F(ForcedLogOff, ARefreshRefusedWith1002TellsTheDealerAndEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(HoldingsThenSessionEnded());
    hands::Click(Refresh());
    EXPECT_TRUE(uitest::WaitFor(
        [&] { return Asked("The Same user have logged on from other system"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(uitest::WaitFor([&] { return road_.ended() == 1; }, kAnswerMs));
    EXPECT_TRUE(Told("DEALER01 -> Force Logged Off"));
}

TEST_F(ForcedLogOff, ALogOffRefusedForTheEndedSessionStillLogsOffAndTheNextUserLogsOn) {
    ASSERT_NO_FATAL_FAILURE(HoldingsThenSessionEnded());
    const qsizetype askedBefore = prompt_.messageTexts().size();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(Asked("You have been logged off ", askedBefore))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(road_.ended(), 0) << "the dealer asked to log off, not to end the program";
    EXPECT_FALSE(Showing("frmStockStatement"));
    const QLabel* user = road_.Main().stBarRix().panel(QStringLiteral("UserStatus"));
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->text().isEmpty()) << user->text().toStdString();

    // The program closed now (its frame's close button) asks first, as after any log-off.
    prompt_.answerMessage(prompt::vbNo);
    road_.Main().close();
    EXPECT_TRUE(Asked("Are you sure you want to close Pelk?", askedBefore))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_EQ(road_.ended(), 0);

    // The next user logs on (F8) and meets nothing of the last one's.
    hands::Key(Qt::Key_F8);
    ASSERT_NO_FATAL_FAILURE(LogOn(QStringLiteral("RIXDLR01")));
    EXPECT_FALSE(Showing("frmStockStatement"));
    hands::Key(Qt::Key_O, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStockStatement"); }, kAnswerMs));
    EXPECT_EQ(Statement().grdStock()->table().recordCount(), 0);
    EXPECT_NE(Statement().cmbInvestorID()->text(), QStringLiteral("INV0003"));
}

}  // namespace
}  // namespace dealersday
