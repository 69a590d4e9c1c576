// A log-off the server never answers, or answers only after its time: the log-off completes
// once the query timeout has passed, F8 logs on again, and the late answer ends nothing of the
// session that follows.

#include <QElapsedTimer>
#include <QLabel>

#include "DealersDay.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/private_registry.h"

namespace dealersday {
namespace {

class UnansweredLogOff : public DealersDay {
protected:
    // The short timeout stays in this process: the tests beside it share the registry.
    void SetUp() override {
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                    "QueryTimeoutSec", "1");
        DealersDay::SetUp();
    }

    bool Asked(const char* text, qsizetype from) {
        return prompt_.messageTexts().mid(from).contains(QLatin1String(text));
    }
    QString UserPanel() { return road_.Main().stBarRix().panel(QStringLiteral("User"))->text(); }

    // File > Logoff, confirmed; done once F8 is offered again.
    void LogOffWithoutAnswer(const char* scenario) {
        ASSERT_EQ(road_.sim().Command(scenario), "ok");
        const qsizetype askedBefore = prompt_.messageTexts().size();
        prompt_.answerMessage(prompt::vbYes);
        QElapsedTimer waited;
        waited.start();
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); },
            kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_GE(waited.elapsed(), 900) << "completed before its timeout";
        EXPECT_TRUE(Asked("You have been logged off ", askedBefore))
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(UserPanel().isEmpty()) << UserPanel().toStdString();
    }

    // The next user logs on with F8 and keeps a whole session for `ms`.
    void NextUserKeepsHisSession(int ms) {
        hands::Key(Qt::Key_F8);
        ASSERT_NO_FATAL_FAILURE(LogOn(QStringLiteral("RIXDLR01")));
        const qsizetype askedBefore = prompt_.messageTexts().size();
        uitest::ProcessEventsFor(ms);
        EXPECT_EQ(UserPanel(), QStringLiteral("RIXDLR01"));
        EXPECT_TRUE(Showing("frmMW"));
        EXPECT_FALSE(Asked("You have been logged off ", askedBefore))
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_FALSE(road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled());
        ExpectMenusUsable();
        EXPECT_EQ(road_.ended(), 0);
    }

    const pelk::testing::PrivateRegistry privateRegistry_;
};

TEST_F(UnansweredLogOff, ADroppedLogOffCompletesAfterTheTimeoutAndTheNextUserLogsOn) {
    ASSERT_NO_FATAL_FAILURE(LogOffWithoutAnswer("set drop LOGOFFQ"));
    ASSERT_EQ(road_.sim().Command("set drop LOGOFFQ off"), "ok");
    ASSERT_NO_FATAL_FAILURE(NextUserKeepsHisSession(1500));
    // His own log-off is answered and completes as any other.
    LogOff();
    EXPECT_TRUE(UserPanel().isEmpty()) << UserPanel().toStdString();
}

// The answer comes after the timeout has completed the log-off, while the next user logs on
// or works: it ends nothing of his.
TEST_F(UnansweredLogOff, AnAnswerAfterTheTimeoutLeavesTheNextSessionWhole) {
    ASSERT_NO_FATAL_FAILURE(LogOffWithoutAnswer("set delay LOGOFFQ 2500"));
    ASSERT_EQ(road_.sim().Command("set delay LOGOFFQ 0"), "ok");
    ASSERT_NO_FATAL_FAILURE(NextUserKeepsHisSession(3000));
}

}  // namespace
}  // namespace dealersday
