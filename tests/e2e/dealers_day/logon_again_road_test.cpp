// The session's log-on road through the dealer's day: a log-on after a link drop of the last
// session, system replies the server sends unasked, and the end of the program after a
// password change.

#include <QFile>

#include <cstdio>
#include <vector>

#include "DealersDay.h"
#include "core/session/SessionState.h"
#include "mainwindow/frmMainRix.h"
#include "pelk/common/logon_messages.h"
#include "pelk/gen/logon_files.h"
#include "pelk/platform/library.h"
#include "pelk/sim/logon.h"
#include "shell/modules/MainState.h"
#include "shell/notification/ProcessEnd.h"
#include "startup/Startup.h"
#include "startup/frmChangePassword.h"
#include "startup/frmLogOn.h"
#include "widgets/StatusPanels.h"
#include "workspace/WorkSpaceFiles.h"

namespace {

using namespace dealersday;

constexpr const char* kRestartText = "Please restart the application!!!";

std::string Hex(const std::vector<uint8_t>& bytes) {
    std::string text;
    char two[3];
    for (const uint8_t b : bytes) {
        std::snprintf(two, sizeof two, "%02X", b);
        text += two;
    }
    return text;
}

template <typename M>
std::vector<uint8_t> Packed(const M& m) {
    std::vector<uint8_t> out(8192);
    out.resize(static_cast<size_t>(m.Pack(out)));
    return out;
}

// What the session holds of the system parameters and the system information.
std::vector<std::string> SessionValues() {
    const uint32_t store = platform::LoadLibrary("SettingStore.dll");
    const auto number = [store](const char* getter) {
        auto* get = platform::BindProc<int32_t()>(store, getter);
        return get != nullptr ? std::to_string(get()) : std::string("?");
    };
    const auto text = [store](const char* getter) {
        auto* get = platform::BindProc<const char*()>(store, getter);
        const char* value = get != nullptr ? get() : nullptr;
        return value != nullptr ? std::string(value) : std::string("?");
    };
    return {
        number("GetPrimaryIPPort"),    number("GetBackUpIPPort"),   number("GetMulticastIPPort"),
        number("GetDownLoadIPPort"),   number("GetPriceQryIPPort"), number("GetReconnAttempts"),
        number("GetMaxMWs"),           number("GetSystemDate"),     text("GetPrimaryIPAddress"),
        text("GetMulticastIPAddress"), text("GetLocalPath")};
}

// A drop of the link in the last session is not this log-on's: the dealer logs off, presses F8
// and logs on without being told to restart.
TEST_F(DealersDay, AfterALinkDropTheNextLogOnAsksForNoRestart) {
    ASSERT_EQ(road_.sim().Command("inject drop persistent").rfind("ok", 0), 0u);
    ASSERT_TRUE(
        uitest::WaitFor([&] { return Told("Interactive Channel Disconnected"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("Reconnected Successfully"); }, kAnswerMs));

    prompt_.answerMessage(prompt::vbYes);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs));
    // Logged off, the status bar shows no market figures, nor gets them from a late broadcast.
    uitest::ProcessEventsFor(300);
    for (const char* panel : {"Trn", "Vol", "TotalTrades", "Gain", "Lose", "Unchange"}) {
        EXPECT_TRUE(road_.Main().stBarRix().panel(QString::fromLatin1(panel))->text().isEmpty())
            << panel;
    }
    hands::Key(Qt::Key_F8);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmLogOn"); }, kAnswerMs));
    LogOn();
    uitest::ProcessEventsFor(500);
    EXPECT_FALSE(prompt_.messageTexts().contains(QLatin1String(kRestartText)))
        << prompt_.messageTexts().join('|').toStdString();
    ExpectMenusUsable();
}

// Mid-session the server answers no request of the log-on: a system information or system
// parameters that come anyway change nothing the session holds, fetch no file, tell the dealer
// nothing, and a broadcast lost after them is joined again where it was.
TEST_F(DealersDay, SystemRepliesNobodyAskedForChangeNothing) {
    const auto joined = [&] {
        return road_.sim().Command("state dump connections").find("broadcast") != std::string::npos;
    };
    ASSERT_TRUE(uitest::WaitFor(joined, kAnswerMs));
    const std::vector<std::string> before = SessionValues();
    const size_t fetched = road_.sim().web().Requests().size();
    const QStringList boxes = prompt_.messageTexts();

    std::vector<uint8_t> noise(700);
    uint32_t x = 88;
    for (uint8_t& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    pelk::common::TSysInfoRsp info;
    info.SetSystemDate(20991231);
    info.SetFacilityFilePath("/../private/");
    info.SetInvestorFileName("INV1231.zip");
    pelk::common::TSysInfoRspEntries entry;
    entry.SetProduct(2);
    entry.SetFileNamePath("INSE1231.zip");
    entry.SetDisplayExhnage("NSE");
    info.AddEntry(entry);
    info.SetNumberOffiles(1);
    const std::vector<std::string> replies = {
        "send SYSINFOP body=" + Hex(noise), "send SYSINFOP body=" + Hex(Packed(info)),
        "send SYSINFOP rc=12", "send SYSPRMRP body=" + Hex(std::vector<uint8_t>(288, 0)),
        "send SYSPRMRP rc=5"};
    for (const std::string& reply : replies) {
        ASSERT_EQ(road_.sim().Command(reply), "ok") << reply.substr(0, 20);
    }
    uitest::ProcessEventsFor(1000);

    EXPECT_EQ(SessionValues(), before);
    EXPECT_EQ(road_.sim().web().Requests().size(), fetched);
    EXPECT_FALSE(Told("Investor File not Found/Corrupt"));
    EXPECT_FALSE(Told("File not Found/Corrupt"));
    EXPECT_EQ(prompt_.messageTexts(), boxes);
    EXPECT_FALSE(Showing("frmLogOn"));

    ASSERT_EQ(road_.sim().Command("inject drop broadcast"), "ok 1");
    EXPECT_TRUE(uitest::WaitFor([&] { return Told("Broadcast Channel Disconnected"); }, kAnswerMs));
    EXPECT_TRUE(uitest::WaitFor(joined, kAnswerMs)) << "the broadcast was not joined again";
    const DayOrderRecord placed = PlaceRestingBuy(2, 1);
    EXPECT_FALSE(placed.orderNo.empty());
}

// A log-on the server refuses midway, then one that goes through: the program stays, the
// workspace file keeps its bytes and its windows come back; the refused attempt's session is
// gone at the server, so nobody is forced off.
TEST_F(DealersDay, ARefusedLogOnThenASuccessfulOneKeepTheProgramAndTheWorkspace) {
    LogOff();
    const QString file = workspace::OwnWorkSpaceFilePath(session::WorkSpace().CurrentWorkSpace);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    saved.close();
    ASSERT_TRUE(bytes.contains("frmMW")) << bytes.toStdString();
    for (const char* refusal : {"set sysprm.rc 5", "set sysinfo.rc 3"}) {
        SCOPED_TRACE(refusal);
        ASSERT_EQ(road_.sim().Command(refusal), "ok");
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
        frmLogOn* logon = road_.LogonWindow();
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return logon->Visible() && logon->cmdLogin()->isEnabled(); }, kAnswerMs));
        hands::TypeInto(logon->edtUsername(), QStringLiteral("DEALER01"));
        hands::TypeInto(logon->edtPassword(), QString::fromStdString(road_.password()));
        hands::Click(logon->cmdLogin());
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return logon->lblStatus()->text() == QLatin1String("Not Logged In"); },
            kAnswerMs))
            << logon->lblStatus()->text().toStdString();
        EXPECT_TRUE(uitest::WaitFor([&] { return road_.sim().Sessions().empty(); }, kAnswerMs));
        const std::string name(refusal);
        ASSERT_EQ(road_.sim().Command(name.substr(0, name.rfind(' ')) + " 0"), "ok");
        LogOn();
        EXPECT_EQ(road_.ended(), 0);
        EXPECT_FALSE(prompt_.messageTexts().contains(
            QStringLiteral("The Same user have logged on from other system")));
        QFile now(file);
        ASSERT_TRUE(now.open(QIODevice::ReadOnly));
        EXPECT_EQ(now.readAll(), bytes);
        EXPECT_EQ(road_.sim().Sessions().size(), 1u);
        ExpectMenusUsable();
        LogOff();
    }
}

// The log-on window shown again after a log-off reads as at its first opening.
TEST_F(DealersDay, TheLogOnWindowShownAgainReadsAsAtItsFirstOpening) {
    LogOff();
    hands::Key(Qt::Key_F8);
    frmLogOn* logon = road_.LogonWindow();
    ASSERT_TRUE(uitest::WaitFor([&] { return logon->Visible() && logon->cmdLogin()->isEnabled(); },
                                kAnswerMs));
    EXPECT_EQ(logon->lblStatus()->text(), QStringLiteral("Ready..."));
    EXPECT_TRUE(logon->lblStatus()->styleSheet().contains(QLatin1String("blue")))
        << logon->lblStatus()->styleSheet().toStdString();
    EXPECT_TRUE(logon->lblStatus()->isVisible());
    LogOn();
    ExpectMenusUsable();
}

// A restricted log-on asks its question alone: the password expiry greeting waits for the
// answer, and No ends the program with the session logged off at the server.
TEST_F(DealersDay, ARestrictedLogOnAsksAloneAndNoLogsOff) {
    // The log-off asks nothing: the one answer scripted here is the question's.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs));
    ASSERT_EQ(road_.sim().Command("set sysinfo.rc 8000"), "ok");
    const size_t logoffs = road_.sim().RequestCount("LOGOFFQ");
    // The dealer reads the question a while; the session's other answers come meanwhile.
    prompt_.holdNextMessage([] { return false; }, 2000);
    prompt_.answerMessage(prompt::vbNo);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    frmLogOn* logon = road_.LogonWindow();
    ASSERT_TRUE(uitest::WaitFor([&] { return logon->Visible() && logon->cmdLogin()->isEnabled(); },
                                kAnswerMs));
    hands::TypeInto(logon->edtUsername(), QStringLiteral("DEALER01"));
    hands::TypeInto(logon->edtPassword(), QString::fromStdString(road_.password()));
    hands::Click(logon->cmdLogin());
    ASSERT_TRUE(uitest::WaitFor([&] { return road_.ended() == 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(road_.sim().WaitRequests("LOGOFFQ", logoffs + 1, kAnswerMs));
    // What this log-on told, after the log-off of the first session.
    QStringList texts = prompt_.messageTexts();
    texts.remove(0, texts.lastIndexOf(QStringLiteral("You have been logged off ")) + 1);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().contains(QLatin1String("Restricted Login Mode")))
        << texts.join('|').toStdString();
    for (const QString& text : texts) {
        EXPECT_FALSE(text.startsWith(QLatin1String("Password Expires"))) << text.toStdString();
    }
}

// Yes to the restricted question: the password expiry greeting follows it, and the session
// opens as any other.
TEST_F(DealersDay, ARestrictedLogOnAnsweredYesGreetsAfterTheAnswer) {
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogoff"))));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return road_.Main().Action(QStringLiteral("mniLogOn"))->isEnabled(); }, kAnswerMs));
    ASSERT_EQ(road_.sim().Command("set sysinfo.rc 8000"), "ok");
    prompt_.holdNextMessage([] { return false; }, 2000);
    prompt_.answerMessage(prompt::vbYes);
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    frmLogOn* logon = road_.LogonWindow();
    ASSERT_TRUE(uitest::WaitFor([&] { return logon->Visible() && logon->cmdLogin()->isEnabled(); },
                                kAnswerMs));
    hands::TypeInto(logon->edtUsername(), QStringLiteral("DEALER01"));
    hands::TypeInto(logon->edtPassword(), QString::fromStdString(road_.password()));
    hands::Click(logon->cmdLogin());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMW"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    QStringList texts = prompt_.messageTexts();
    texts.remove(0, texts.lastIndexOf(QStringLiteral("You have been logged off ")) + 1);
    ASSERT_EQ(texts.size(), 2) << texts.join('|').toStdString();
    EXPECT_TRUE(texts[0].contains(QLatin1String("Restricted Login Mode")));
    EXPECT_TRUE(texts[1].startsWith(QLatin1String("Password Expires in ")));
    EXPECT_EQ(road_.ended(), 0);
    ExpectMenusUsable();
}

// The server's refusal text shows whole in the log-on window, with the attempts left below it;
// the next log-on goes through.
TEST_F(DealersDay, ARefusalTextShowsWholeInTheLogOnWindow) {
    LogOff();
    ASSERT_EQ(road_.sim().Command("set logon.rc 1503"), "ok");
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    frmLogOn* logon = road_.LogonWindow();
    ASSERT_TRUE(uitest::WaitFor([&] { return logon->Visible() && logon->cmdLogin()->isEnabled(); },
                                kAnswerMs));
    hands::TypeInto(logon->edtUsername(), QStringLiteral("DEALER01"));
    hands::TypeInto(logon->edtPassword(), QStringLiteral("nothis"));
    hands::Click(logon->cmdLogin());
    QLabel* status = logon->lblStatus();
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return status->text().startsWith(QLatin1String("Password refused")); }, kAnswerMs))
        << status->text().toStdString();
    const QRect inside(QPoint(0, 0), logon->size());
    for (QLabel* line : {status, logon->lblAttemps()}) {
        ASSERT_TRUE(line->isVisible()) << line->objectName().toStdString();
        EXPECT_TRUE(inside.contains(line->geometry())) << line->objectName().toStdString();
        const int frame = line->width() - line->contentsRect().width() + 2 * line->margin();
        const bool whole =
            QFontMetrics(line->font()).horizontalAdvance(line->text()) + frame <= line->width() ||
            (line->wordWrap() && line->heightForWidth(line->width()) <= line->height());
        EXPECT_TRUE(whole) << line->text().toStdString();
    }
    EXPECT_GT(logon->lblAttemps()->y(), status->geometry().bottom());
    ASSERT_EQ(road_.sim().Command("set logon.rc 0"), "ok");
    LogOn();
    ExpectMenusUsable();
}

// The password the server accepted ends the program as a quit ends it: the workspace with the
// dealer's windows is saved, the session logged off, and the server keeps the new password.
TEST_F(DealersDay, APasswordChangeEndsTheProgramWithItsWorkspaceSaved) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmEQOrdBook"); }, kAnswerMs));
    const int workspace = session::WorkSpace().CurrentWorkSpace;
    ASSERT_GE(workspace, 1);
    const QString file = workspace::OwnWorkSpaceFilePath(workspace);
    QFile::remove(file);

    const QString fresh = QStringLiteral("Nw#pass42");
    prompt_.onModal([&](forms::FormBase& window) {
        if (window.name() != QLatin1String("frmChangePassword")) {
            return;
        }
        hands::TypeInto(Control("frmChangePassword", "edtoldpassword"),
                        QString::fromStdString(road_.password()));
        hands::TypeInto(Control("frmChangePassword", "edtnewpassword"), fresh);
        hands::TypeInto(Control("frmChangePassword", "edtconfirmpassword"), fresh);
        hands::Click(Control("frmChangePassword", "cmdok"));
    });
    // What the program left when it ended: the process ends there, so that a late answer (the
    // log-off's) handled in this test process afterwards has nothing to do with it.
    int ended = 0;
    QByteArray text;
    mdlMainGenericCode::SetEndProcessHook([&] {
        ++ended;
        QFile saved(file);
        text = saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray("<no workspace>");
    });
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniChangePassword"))));
    ASSERT_TRUE(uitest::WaitFor([&] { return ended == 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(prompt_.messageTexts().contains(QStringLiteral(
        "Your password has been changed and activated. Please restart the application.")));
    EXPECT_TRUE(road_.sim().WaitRequests("LOGOFFQ", 1, kAnswerMs));

    EXPECT_TRUE(text.contains("frmEQOrdBook")) << text.toStdString();
    // What the server reads at its next start.
    const auto users = pelk::gen::ReadUsersFile(pelk::sim::UsersFile(road_.root()));
    ASSERT_TRUE(users.has_value());
    for (const pelk::gen::UserRecord& u : *users) {
        if (u.id == "DEALER01") {
            EXPECT_TRUE(pelk::gen::CheckPassword(fresh.toStdString(), u.hash));
        }
    }
}

// Escape leaves the password window as Cancel does: nothing sent, and the keyboard back in the
// window the dealer opened it from.
TEST_F(DealersDay, EscapeClosesThePasswordWindowAndGivesTheKeyboardBack) {
    AwayFromTheWatch();
    hands::Key(Qt::Key_B, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor(
        [] { return Showing("frmEQOrdBook") || Showing("frmEQOrdBook_Split"); }, kAnswerMs));
    forms::FormBase* before = forms::FormRegistry::ActiveForm();
    ASSERT_NE(before, nullptr);
    bool shown = false;
    prompt_.onModal([&](forms::FormBase& window) {
        if (window.name() != QLatin1String("frmChangePassword")) {
            return;
        }
        shown = true;
        hands::TypeInto(Control("frmChangePassword", "edtoldpassword"), QStringLiteral("x"));
        hands::Key(Qt::Key_Escape);
    });
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniChangePassword"))));
    ASSERT_TRUE(shown);
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmChangePassword"); }, kAnswerMs));
    EXPECT_TRUE(
        uitest::WaitFor([&] { return forms::FormRegistry::ActiveForm() == before; }, kAnswerMs));
    uitest::ProcessEventsFor(300);
    EXPECT_FALSE(road_.sim().WaitRequests("CHGPWDQ", 1, 0));
}

// The server refuses a password change: the session goes on, and a link drop later in it is
// told as a drop, never as a log-on that failed half-way.
TEST_F(DealersDay, ARefusedPasswordChangeLeavesTheLinkDropsAsDrops) {
    ASSERT_EQ(road_.sim().Command("set chgpwd.rc 6"), "ok");
    prompt_.onModal([&](forms::FormBase& window) {
        hands::TypeInto(Control("frmChangePassword", "edtoldpassword"),
                        QString::fromStdString(road_.password()));
        hands::TypeInto(Control("frmChangePassword", "edtnewpassword"),
                        QStringLiteral("Nw#pass42"));
        hands::TypeInto(Control("frmChangePassword", "edtconfirmpassword"),
                        QStringLiteral("Nw#pass42"));
        hands::Click(Control("frmChangePassword", "cmdok"));
        EXPECT_EQ(window.name(), QLatin1String("frmChangePassword"));
    });
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniChangePassword"))));
    const auto refused = [&] {
        for (const auto& call : prompt_.calls()) {
            if (call.title == QLatin1String("Password")) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(uitest::WaitFor(refused, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    for (int drop = 0; drop < 2; ++drop) {
        SCOPED_TRACE(drop);
        const qsizetype before = AllTold().count(QLatin1String("Reconnected Successfully"));
        ASSERT_EQ(road_.sim().Command("inject drop persistent").rfind("ok", 0), 0u);
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return AllTold().count(QLatin1String("Reconnected Successfully")) > before; },
            kAnswerMs))
            << prompt_.messageTexts().join('|').toStdString();
    }
    EXPECT_TRUE(Told("Interactive Channel Disconnected"));
    EXPECT_FALSE(prompt_.messageTexts().contains(QLatin1String(kRestartText)))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(road_.ended(), 0);
    ExpectMenusUsable();
}

// The lock's third wrong password ends the program, and the server hears of it first: the
// session there is closed, as a quit closes it.
TEST_F(DealersDay, TheLocksThirdWrongPasswordLogsOffBeforeTheEnd) {
    for (int n = 0; n < 3; ++n) {
        prompt_.onModal([](forms::FormBase& lock) {
            hands::TypeInto(lock.widget()->findChild<QLineEdit*>(QStringLiteral("txtPassword")),
                            QStringLiteral("not-it"));
            hands::Click(lock.widget()->findChild<QPushButton*>(QStringLiteral("cmdOK")));
        });
    }
    int ended = 0;
    mdlMainGenericCode::SetEndProcessHook([&] { ++ended; });
    hands::Key(Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return ended == 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(prompt_.messageTexts().contains(
        QStringLiteral("Pelk Suspects your intention and the application will shutdown now.")));
    EXPECT_TRUE(road_.sim().WaitRequests("LOGOFFQ", 1, kAnswerMs));
}

// The server restarts while the log-on's downloads run: the session the chain was opening has
// gone, so the log-on stops there, not logged on, with the log-on item offered again and no
// window of the session open; the dealer is told once. The next log-on, another dealer's, runs.
TEST_F(DealersDay, AServerRestartDuringTheLogOnsDownloadsLeavesHimNotLoggedOn) {
    LogOff();
    ASSERT_EQ(road_.sim().Command("set delay TRDDLDRQ 1500"), "ok");
    ASSERT_EQ(road_.sim().Command("set delay ORBDLDRQ 1500"), "ok");
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    frmLogOn* logon = road_.LogonWindow();
    ASSERT_TRUE(uitest::WaitFor([&] { return logon->Visible() && logon->cmdLogin()->isEnabled(); },
                                kAnswerMs));
    startup::State().LogonCompleted = false;
    hands::TypeInto(logon->edtUsername(), QStringLiteral("DEALER01"));
    hands::TypeInto(logon->edtPassword(), QString::fromStdString(road_.password()));
    hands::Click(logon->cmdLogin());
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("Order Download Started"); }, kAnswerMs))
        << AllTold().toStdString();
    const qsizetype boxes = prompt_.messageTexts().size();
    road_.RestartServer();
    orders_ = pelk::sim::EquityOrdersOf(road_.sim());

    // The link comes back to the new server, which holds no such session: logged off.
    QAction* logOn = road_.Main().Action(QStringLiteral("mniLogOn"));
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return mdlMainGenericCode::State().LoggedOff && logOn->isEnabled(); }, 20000))
        << prompt_.messageTexts().mid(boxes).join('|').toStdString();
    // What the old server's delayed downloads would have brought has had its time.
    uitest::ProcessEventsFor(3000);
    const QStringList told = prompt_.messageTexts().mid(boxes);
    EXPECT_EQ(told, QStringList{kRestartText}) << told.join('|').toStdString();
    EXPECT_FALSE(startup::State().LogonCompleted);
    EXPECT_TRUE(logOn->isEnabled());
    for (const char* menu : {"mnuMarkets", "mnuTrading", "mnuStatements"}) {
        EXPECT_FALSE(road_.Main().Menu(QString::fromLatin1(menu))->menuAction()->isEnabled())
            << menu;
    }
    EXPECT_FALSE(Showing("frmMW"));
    EXPECT_TRUE(road_.sim().Sessions().empty());
    EXPECT_EQ(road_.ended(), 0);

    // The next log-on, another dealer's, runs whole.
    ASSERT_TRUE(hands::Pick(logOn));
    ASSERT_NO_FATAL_FAILURE(LogOn(QStringLiteral("RIXDLR01")));
    EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmMW"); }, kAnswerMs));
    EXPECT_EQ(road_.sim().Sessions().size(), 1u);
    ExpectMenusUsable();
}

// The server restarts while the log-on request itself waits for its answer: none will come, so
// the log-on window stops waiting at once (not at its minute's end) with its buttons back, and
// the dealer's next try logs him on.
TEST_F(DealersDay, AServerRestartBeforeTheLogOnsAnswerGivesTheWindowBackAtOnce) {
    LogOff();
    ASSERT_EQ(road_.sim().Command("set delay LOGONQ 2000"), "ok");
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    frmLogOn* logon = road_.LogonWindow();
    ASSERT_TRUE(uitest::WaitFor([&] { return logon->Visible() && logon->cmdLogin()->isEnabled(); },
                                kAnswerMs));
    hands::TypeInto(logon->edtUsername(), QStringLiteral("DEALER01"));
    hands::TypeInto(logon->edtPassword(), QString::fromStdString(road_.password()));
    const qsizetype boxes = prompt_.messageTexts().size();
    hands::Click(logon->cmdLogin());
    ASSERT_TRUE(road_.sim().WaitRequests("LOGONQ", 1, kAnswerMs));
    road_.RestartServer();
    orders_ = pelk::sim::EquityOrdersOf(road_.sim());

    ASSERT_TRUE(uitest::WaitFor([&] { return logon->cmdLogin()->isEnabled(); }, 15000))
        << prompt_.messageTexts().mid(boxes).join('|').toStdString();
    EXPECT_TRUE(logon->Visible());
    EXPECT_TRUE(logon->cmdCancel()->isEnabled());
    EXPECT_TRUE(prompt_.messageTexts().mid(boxes).contains(
        QStringLiteral("Please Restart the application !!!")))
        << prompt_.messageTexts().mid(boxes).join('|').toStdString();
    EXPECT_FALSE(Showing("frmMW"));

    // His next try, on the server that came back, logs him on.
    hands::TypeInto(logon->edtPassword(), QString::fromStdString(road_.password()));
    hands::Click(logon->cmdLogin());
    EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmMW"); }, kAnswerMs))
        << prompt_.messageTexts().mid(boxes).join('|').toStdString();
    EXPECT_EQ(road_.sim().Sessions().size(), 1u);
    ExpectMenusUsable();
}

// The servers restart while the log-on's password expiry greeting is up: the log-off that
// comes meanwhile leaves the program logged off once the dealer has closed both boxes, with
// nothing of the half session kept, and F8 logs him on again.
TEST_F(DealersDay, AServerRestartUnderTheLogOnsGreetingLeavesHimLoggedOff) {
    LogOff();
    frmMainRix& main = road_.Main();
    const char* const menus[] = {"mnuMarkets", "mnuTrading", "mnuStatements", "miView"};
    std::vector<bool> loggedOffMenus;
    for (const char* menu : menus) {
        loggedOffMenus.push_back(main.Menu(QString::fromLatin1(menu))->menuAction()->isEnabled());
    }
    hands::Key(Qt::Key_F8);
    frmLogOn* logon = road_.LogonWindow();
    ASSERT_TRUE(uitest::WaitFor(
        [&] { return logon != nullptr && logon->Visible() && logon->cmdLogin()->isEnabled(); },
        kAnswerMs));
    const qsizetype boxes = prompt_.messageTexts().size();
    const auto loggedOffAgain = [&] {
        return prompt_.messageTexts().mid(boxes).contains(
            QStringLiteral("You have been logged off "));
    };
    // The dealer reads the greeting while the servers go down and come back.
    bool restarted = false;
    prompt_.holdNextMessage(
        [&] {
            if (!restarted) {
                restarted = true;
                EXPECT_TRUE(
                    prompt_.calls().back().text.startsWith(QLatin1String("Password Expires in ")))
                    << prompt_.calls().back().text.toStdString();
                EXPECT_EQ(road_.sim().Command("inject restart"), "ok");
            }
            return loggedOffAgain();
        },
        kAnswerMs);
    hands::TypeInto(logon->edtUsername(), QStringLiteral("RIXDLR01"));
    hands::TypeInto(logon->edtPassword(), QString::fromStdString(road_.password()));
    hands::Click(logon->cmdLogin());
    ASSERT_TRUE(uitest::WaitFor([&] { return restarted && loggedOffAgain(); }, kAnswerMs))
        << prompt_.messageTexts().mid(boxes).join('|').toStdString();
    uitest::ProcessEventsFor(1000);

    QAction* logOn = main.Action(QStringLiteral("mniLogOn"));
    EXPECT_TRUE(logOn->isEnabled());
    EXPECT_TRUE(mdlMainGenericCode::State().LoggedOff);
    EXPECT_FALSE(startup::State().LogonCompleted);
    for (size_t n = 0; n < std::size(menus); ++n) {
        EXPECT_EQ(main.Menu(QString::fromLatin1(menus[n]))->menuAction()->isEnabled(),
                  loggedOffMenus[n])
            << menus[n];
    }
    EXPECT_TRUE(main.stBarRix().panel(QStringLiteral("User"))->text().isEmpty());
    EXPECT_FALSE(Showing("frmMW"));
    EXPECT_EQ(road_.ended(), 0);

    hands::Key(Qt::Key_F8);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmLogOn"); }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(LogOn(QStringLiteral("RIXDLR01")));
    EXPECT_EQ(road_.sim().Sessions().size(), 1u);
    // The link the log-on went through is up: the disconnect seen under the greeting is over.
    EXPECT_EQ(main.stBarRix().panel(QStringLiteral("Status"))->text(), QStringLiteral("OPEN"));
    EXPECT_EQ(main.findChild<QWidget*>(QStringLiteral("cmdReconnect"))->toolTip(),
              QStringLiteral("Connected"));
    ExpectMenusUsable();
}

}  // namespace
