// A log-off the server never answers, or answers only after its time: the log-off completes
// once the query timeout has passed, F8 logs on again, and the late answer ends nothing of the
// session that follows.

#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>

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
        EXPECT_LT(waited.elapsed(), 3500) << "the log-off waited for more than its timeout";
        EXPECT_TRUE(Asked("You have been logged off ", askedBefore))
            << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(UserPanel().isEmpty()) << UserPanel().toStdString();
    }

    // The next user logs on with F8 and keeps a whole session for `ms`.
    void NextUserKeepsHisSession(const QString& user, int ms) {
        hands::Key(Qt::Key_F8);
        ASSERT_NO_FATAL_FAILURE(LogOn(user));
        const qsizetype askedBefore = prompt_.messageTexts().size();
        uitest::ProcessEventsFor(ms);
        EXPECT_EQ(UserPanel(), user);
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
    ASSERT_NO_FATAL_FAILURE(NextUserKeepsHisSession(QStringLiteral("RIXDLR01"), 1500));
    // His own log-off is answered and completes as any other.
    LogOff();
    EXPECT_TRUE(UserPanel().isEmpty()) << UserPanel().toStdString();
}

// The answer comes after the timeout has completed the log-off, while the next user logs on
// or works: it ends nothing of his.
TEST_F(UnansweredLogOff, AnAnswerAfterTheTimeoutLeavesTheNextSessionWhole) {
    ASSERT_NO_FATAL_FAILURE(LogOffWithoutAnswer("set delay LOGOFFQ 7000"));
    ASSERT_EQ(road_.sim().Command("set delay LOGOFFQ 0"), "ok");
    ASSERT_NO_FATAL_FAILURE(NextUserKeepsHisSession(QStringLiteral("RIXDLR01"), 6500));
    // The dealer after him too, and his orders still reach the server and are answered.
    ASSERT_NO_FATAL_FAILURE(LogOffWithoutAnswer("set delay LOGOFFQ 7000"));
    ASSERT_EQ(road_.sim().Command("set delay LOGOFFQ 0"), "ok");
    ASSERT_NO_FATAL_FAILURE(NextUserKeepsHisSession(QStringLiteral("DEALER01"), 6500));
    const DayOrderRecord placed = PlaceRestingBuy(2, 1);
    EXPECT_FALSE(placed.orderNo.empty());
}

// The timeout of an earlier log-off, answered at once, still runs when the next user's log-off
// waits for its answer: it does not complete that one, whose own timeout does.
TEST_F(UnansweredLogOff, AnEarlierLogOffsTimeoutLeavesALaterOneWaiting) {
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                "QueryTimeoutSec", "8");
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    LogOff();
    hands::Key(Qt::Key_F8);
    ASSERT_NO_FATAL_FAILURE(LogOn(QStringLiteral("RIXDLR01")));
    // Halfway through the first timeout (a loaded machine's log-on may take some of it).
    uitest::ProcessEventsFor(std::max<qint64>(0, 4000 - sinceFirst.elapsed()));
    ASSERT_EQ(road_.sim().Command("set drop LOGOFFQ"), "ok");
    prompt_.answerMessage(prompt::vbYes);
    QElapsedTimer waited;
    waited.start();
    ASSERT_LT(sinceFirst.elapsed(), 6000) << "the log-on took most of the first timeout";
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); },
        2 * kAnswerMs));
    // The earlier timeout would complete it at most 4 s in; its own comes at 8 s, which a coarse
    // timer may bring up to a twentieth early.
    EXPECT_GE(waited.elapsed(), 6000) << "the earlier log-off's timeout completed this one";
}

}  // namespace
}  // namespace dealersday
