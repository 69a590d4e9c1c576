// pelksim restarts at each point of a log-on: with a request of it sent and its answer not yet
// in (the log-on itself, the system information before the masters, the first request after
// them, each download, the subscription), under the password expiry greeting, and between two
// users' log-ons. Each time the same dealer and the next user, an investor of another market,
// log on again, in either order: the dealer finds the book he left, the investor his own orders
// and nothing of the dealer's.

#include "DealersDay.h"
#include "shell/modules/MainState.h"
#include "startup/Startup.h"
#include "startup/frmLogOn.h"

namespace dealersday {
namespace {

enum class Point { Held, UnderTheGreeting, BetweenTwoUsers };

struct RestartCase {
    const char* name;
    Point point;
    // The request held back so that the restart comes while it waits; none for the greeting and
    // between the log-ons.
    const char* held;
};

void PrintTo(const RestartCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr const char* kDealer = "DEALER01";
constexpr const char* kNextUser = "INV0011";

class RestartInLogOn : public DealersDay, public ::testing::WithParamInterface<RestartCase> {
protected:
    // The dealer's log-on, typed into the log-on window, with pelksim restarted at the case's
    // point; done once the program offers a log-on again.
    void LogOnCutByARestart(const RestartCase& c) {
        if (c.point == Point::BetweenTwoUsers) {
            ASSERT_EQ(road_.sim().Command("inject restart"), "ok");
            // The link sees the servers go (or has joined them again) in the time a user takes to
            // type; on a loaded machine the next log-on could otherwise go out on the dying link.
            uitest::WaitFor(
                [&] { return road_.sim().ConnectionCount(pelk::sim::Channel::Persistent) > 0; },
                5000);
            return;
        }
        if (c.held != nullptr) {
            ASSERT_EQ(road_.sim().Command(std::string("set delay ") + c.held + " 2000"), "ok");
        }
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
        frmLogOn* logon = road_.LogonWindow();
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return logon != nullptr && logon->Visible() && logon->cmdLogin()->isEnabled(); },
            kAnswerMs));
        startup::State().LogonCompleted = false;
        bool restarted = false;
        if (c.point == Point::UnderTheGreeting) {
            prompt_.holdNextMessage(
                [&] {
                    if (!restarted) {
                        restarted = true;
                        EXPECT_TRUE(prompt_.calls().back().text.startsWith(
                            QLatin1String("Password Expires in ")))
                            << prompt_.calls().back().text.toStdString();
                        EXPECT_EQ(road_.sim().Command("inject restart"), "ok");
                    }
                    return mdlMainGenericCode::State().LoggedOff;
                },
                kAnswerMs);
        }
        const size_t before = c.held != nullptr ? road_.sim().RequestCount(c.held) : 0;
        hands::TypeInto(logon->edtUsername(), QLatin1String(kDealer));
        hands::TypeInto(logon->edtPassword(), QString::fromStdString(road_.password()));
        hands::Click(logon->cmdLogin());
        if (c.held != nullptr) {
            // The event loop runs meanwhile: the program sends the request only then.
            ASSERT_TRUE(uitest::WaitFor([&] { return road_.sim().RequestCount(c.held) > before; },
                                        kAnswerMs))
                << c.held << ": " << AllTold().toStdString();
            ASSERT_EQ(road_.sim().Command("inject restart"), "ok");
            restarted = true;
        }
        ASSERT_TRUE(uitest::WaitFor([&] { return restarted; }, kAnswerMs));
        // The log-on window given back, or the program logged off with the log-on item offered.
        QAction* logOn = road_.Main().Action(QStringLiteral("mniLogOn"));
        ASSERT_TRUE(uitest::WaitFor(
            [&] {
                return (logon->Visible() && logon->cmdLogin()->isEnabled()) ||
                       (!logon->Visible() && mdlMainGenericCode::State().LoggedOff &&
                        logOn->isEnabled());
            },
            20000))
            << prompt_.messageTexts().join('|').toStdString();
        if (c.held != nullptr) {
            ASSERT_EQ(road_.sim().Command(std::string("set delay ") + c.held + " 0"), "ok");
        }
        // What the old session's held answer would have brought has had its time.
        uitest::ProcessEventsFor(2500);
        EXPECT_FALSE(startup::State().LogonCompleted);
        EXPECT_EQ(road_.ended(), 0);
    }

    // The next log-on from wherever the last one left off: the log-on window when it is up,
    // else the menu item.
    void LogOnFromWhereItStopped(const QString& user) {
        frmLogOn* logon = road_.LogonWindow();
        if (logon == nullptr || !logon->Visible()) {
            ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
        }
        ASSERT_NO_FATAL_FAILURE(LogOn(user));
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return road_.Main().stBarRix().panel(QStringLiteral("User"))->text() == user; },
            kAnswerMs));
        EXPECT_EQ(road_.sim().Sessions().size(), 1u);
    }

    // The same dealer again: his order is in his book, which is the one he left.
    void ExpectTheDealersOwnBook(const DayOrderRecord& order, const QStringList& book) {
        ASSERT_NO_FATAL_FAILURE(LogOnFromWhereItStopped(QLatin1String(kDealer)));
        ASSERT_NO_FATAL_FAILURE(OpenBookAt(order));
        QStringList again = BookRows();
        again.sort();
        EXPECT_EQ(again, book);
    }

    // The investor: his own orders in his book, nothing of the dealer's.
    void ExpectTheNextUsersOwnBook(const DayOrderRecord& order) {
        ASSERT_NO_FATAL_FAILURE(LogOnFromWhereItStopped(QLatin1String(kNextUser)));
        AnswerAuthentication();
        const QStringList rows = BookRows();
        size_t his = 0;
        for (const DayOrderRecord& o : orders_->OrdersOfDay()) {
            his += o.client == kNextUser ? 1 : 0;
        }
        // Past the caption row, a row an order of his and no other.
        qsizetype shown = 0;
        for (qsizetype r = 1; r < rows.size(); ++r) {
            shown += rows[r].trimmed().isEmpty() ? 0 : 1;
        }
        EXPECT_EQ(shown, static_cast<qsizetype>(his)) << rows.join('\n').toStdString();
        for (const QString& row : rows) {
            EXPECT_FALSE(row.contains(QString::fromStdString(order.exchangeOrderNo)))
                << row.toStdString();
            EXPECT_FALSE(row.contains(QString::fromStdString(order.client))) << row.toStdString();
        }
    }

    // The rows of the order book that shows every order of the session.
    QStringList BookRows() {
        AwayFromTheWatch();
        hands::Key(Qt::Key_B, Qt::ControlModifier);
        EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
        uitest::ProcessEventsFor(500);
        return Rows("frmEQOrdBook", "grdThis");
    }
};

TEST_P(RestartInLogOn, TheSameDealerAndTheNextUserLogOnWithTheirOwnBooks) {
    const DayOrderRecord first = PlaceRestingBuy(1, 1);
    ASSERT_FALSE(first.exchangeOrderNo.empty());
    QStringList book = BookRows();
    book.sort();
    // After the cut log-on the dealer logs on first, then the investor; after the next cut the
    // investor first.
    for (const bool dealerFirst : {true, false}) {
        SCOPED_TRACE(dealerFirst ? "the same dealer first" : "the next user first");
        LogOff();
        ASSERT_NO_FATAL_FAILURE(LogOnCutByARestart(GetParam()));
        for (const bool dealer : {dealerFirst, !dealerFirst}) {
            if (dealer != dealerFirst) {
                LogOff();
            }
            if (dealer) {
                ASSERT_NO_FATAL_FAILURE(ExpectTheDealersOwnBook(first, book));
            } else {
                ASSERT_NO_FATAL_FAILURE(ExpectTheNextUsersOwnBook(first));
            }
            ExpectMenusUsable();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, RestartInLogOn,
    ::testing::Values(RestartCase{"AfterTheRequest", Point::Held, "LOGONQ"},
                      RestartCase{"BeforeTheMasters", Point::Held, "SYSINFOQ"},
                      RestartCase{"AfterTheMasters", Point::Held, "MRNGRPQ"},
                      RestartCase{"DuringTheOrderDownload", Point::Held, "ORBDLDRQ"},
                      RestartCase{"DuringTheTradeDownload", Point::Held, "TRDDLDRQ"},
                      RestartCase{"DuringTheAlertDownload", Point::Held, "ALTDLDRQ"},
                      RestartCase{"AtTheSubscription", Point::Held, "SUBSCRIB"},
                      RestartCase{"UnderTheGreeting", Point::UnderTheGreeting, nullptr},
                      RestartCase{"BetweenTwoUsers", Point::BetweenTwoUsers, nullptr}),
    [](const ::testing::TestParamInfo<RestartCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace dealersday
