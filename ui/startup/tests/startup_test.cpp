// The log-on window's checks, key filters and answer table, the trace level, the caption file
// and the completion's trigger, without a server.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/WindowTools.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/CaptionProvider.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/frmAuthentication.h"
#include "startup/Startup.h"
#include "startup/frmLogOn.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

class StartupTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The windows go first, while the state they may still read is in place; the start-up
        // state is cleared after them.
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetQuitting(false);
        startup::State() = {};
        // Logged off is where each test begins. The rest of this state is not reset here.
        mdlMainGenericCode::State().LoggedOff = true;
    }
    // Skips the opening phase in which the buttons are off and the timer steps through its status
    // texts. The test that watches those texts must not use this helper.
    frmLogOn& Ready() {
        auto& logon = forms::FormRegistry::Get<frmLogOn>();
        logon.Show();
        // Stopped before the controls are enabled, so that no later tick changes the status text
        // or the buttons under the test.
        logon.tmrStatus()->stop();
        logon.cmdLogin()->setEnabled(true);
        logon.cmdCancel()->setEnabled(true);
        logon.edtUsername()->setEnabled(true);
        logon.edtPassword()->setEnabled(true);
        return logon;
    }
    uitest::ScriptedPrompt prompt_;
};

TEST_F(StartupTest, EntryChecksNameTheFirstMissingEntry) {
    // The user is judged without its blanks and the password as typed: two blanks as user count as
    // missing, three blanks as password do not. When both are missing one message names both.
    const struct {
        const char* user;
        const char* password;
        const char* message;
    } cases[] = {
        {"", "", "Enter valid User ID and Password."},
        {"   ", "", "Enter valid User ID and Password."},
        {"  ", "secret", "Enter valid User ID"},
        {"DEALER01", "", "Enter valid Password"},
        {"DEALER01", "   ", ""},  // blanks pass and go as an empty text
        {"DEALER01", "secret", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(frmLogOn::ValidationMessage(QString::fromLatin1(c.user),
                                              QString::fromLatin1(c.password)),
                  QString::fromLatin1(c.message))
            << c.user << "/" << c.password;
    }
}

// The edition texts of a store: the firm's name (5) and the grievance address (10).
class EditionTexts : public web::SessionStore {
public:
    EditionTexts() { previous_ = web::InstallStore(this); }
    ~EditionTexts() override { web::InstallStore(previous_); }
    QString WebAddress() override { return {}; }
    int32_t WebPort() override { return 0; }
    QString SessionContext() override { return {}; }
    QString UniqueUserId() override { return {}; }
    int32_t PriceQueryFlag() override { return 0; }
    int32_t QueryType() override { return 1; }
    QString EditionText(int32_t n) override {
        return n == 5 ? QStringLiteral("Arvan Securities") : n == 10 ? grievance : QString();
    }
    bool MFEnabled() override { return false; }
    // The & is there on purpose: unescaped, it would start a new parameter in the mail link.
    QString grievance = QStringLiteral("help&x@firm.example");

private:
    web::SessionStore* previous_ = nullptr;
};

TEST_F(StartupTest, TheLinksAndTheFirmNameFollowTheEdition) {
    const pelk::testing::TempRoot root;
    // Written while the temporary root exists and before the link is clicked.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "WebSiteNSE",
                                "https://nse.example.org");
    EditionTexts texts;
    std::vector<std::string> opened;
    // The view is copied into a string, since the text behind it need not outlive the call.
    // Returning true reports the address as opened, and no browser starts.
    platform::SetOpenUrlHook([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    const QStringList captions = {"NSE",        "BSE",
                                  "SEBI",       "FMC",
                                  "NCDEX",      "MCX",
                                  "AMFI",       "BSE-Investor-Complaints",
                                  "Disclaimer", "Terms and Conditions",
                                  "Rix-SL",     "Grievances"};
    // Editions 1 and 2 show the links and the firm's name; 3 and 4 hide them but still fill in the
    // texts.
    for (const int edition : {1, 2, 3, 4}) {
        // Set before the window is built, and the window is destroyed at the end of each pass, so
        // every edition gets a window of its own.
        session::Session().Edition = edition;
        frmLogOn& logon = Ready();
        QStringList shown;
        for (QLabel* link : logon.links()) {
            EXPECT_EQ(link->isVisible(), edition <= 2) << edition;
            shown << link->text();
        }
        EXPECT_EQ(shown, captions);
        EXPECT_EQ(logon.lblcomp()->isVisible(), edition <= 2) << edition;
        EXPECT_EQ(logon.lblcomp()->text(), QStringLiteral("[Arvan Securities]"));
        if (edition == 1) {
            // The expected place goes through the same conversion as the window's. A twip is
            // 1/1440 inch, so at 96 dots per inch 3360 would be 224 pixels and 180 would be 12.
            EXPECT_EQ(logon.lblcomp()->pos(),
                      QPoint(forms::Twips::toPx(3360), forms::Twips::toPx(180)));
            EXPECT_TRUE(logon.lblcomp()->styleSheet().contains(QLatin1String("#ffffff")));
        } else if (edition == 2) {
            EXPECT_EQ(logon.lblcomp()->pos(),
                      QPoint(forms::Twips::toPx(4320), forms::Twips::toPx(730)));
            EXPECT_TRUE(logon.lblcomp()->styleSheet().contains(QLatin1String("#404040")));
        }
        forms::FormRegistry::DestroyAll();
    }
    // Back to an edition that shows the links, because the next steps click on them.
    session::Session().Edition = 1;
    frmLogOn& logon = Ready();
    // Finds the label by its object name and sends it a mouse click, so the label's own click
    // handling is covered too.
    const auto click = [&](const char* name) {
        QTest::mouseClick(logon.findChild<QLabel*>(QString::fromLatin1(name)), Qt::LeftButton);
    };
    click("lblNSE");
    click("lblGreivances");
    // Stops here if a click opened nothing, since the next lines index into the list.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://nse.example.org");
    // The address is a setting: it cannot add parameters of its own to the mail link.
    EXPECT_EQ(
        opened[1],
        "mailto:help%26x@firm.example?subject=Clarifications&body=Enter%20Your%20Queries%20%20%20");
    // Without an address there is no mail to write: the click opens nothing and the count stays at
    // 2.
    texts.grievance.clear();
    click("lblGreivances");
    EXPECT_EQ(opened.size(), 2u);
    // The hook refers to the local list, so it must be gone before the test returns.
    platform::SetOpenUrlHook({});
}

// Switches every market on and keeps the log. Like the store above, it installs itself and puts
// the previous settings back when it goes out of scope.
class LogLines : public refdata::SettingSource {
public:
    LogLines() { previous_ = refdata::InstallSettings(this); }
    ~LogLines() override { refdata::InstallSettings(previous_); }
    bool Enabled(refdata::Market) override { return true; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t type, int32_t, const QString& text) override {
        // The entry's type is put in front of the text, so a comparison covers both: type 2 gives
        // "2 MCX Display Name--->MCX".
        lines << QString::number(type) + QLatin1Char(' ') + text;
    }
    QStringList lines;

private:
    refdata::SettingSource* previous_ = nullptr;
};

TEST_F(StartupTest, TheNineDisplayNamesAreTrimmedAndLogged) {
    LogLines log;
    refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    // The names are shared by the whole process; this copy goes back at the end.
    const refdata::DisplayNameSet before = n;
    n = {};
    n.NseFo = QStringLiteral(" NSE F&O ");
    n.NseCurrency = QStringLiteral("NSE CDS");
    n.Mcx = QStringLiteral("MCX ");
    startup::LogDisplayNames();
    // An empty equity name is filled from the derivatives name, in its trimmed form.
    EXPECT_EQ(n.NseEquity, QStringLiteral("NSE F&O"));  // from the derivatives name
    EXPECT_EQ(n.Mcx, QStringLiteral("MCX"));
    // The order of the lines is part of the check, and names left empty are logged as well.
    EXPECT_EQ(log.lines,
              QStringList({"2 MCX Display Name--->MCX", "2 NSE EQ Display Name--->NSE F&O",
                           "2 NSE Curr Display Name--->NSE CDS",
                           "2 NSE FNO Display Name--->NSE F&O", "2 BSE EQ Display Name--->",
                           "2 Rix EQ Display Name--->", "2 RixDhaka EQ Display Name--->",
                           "2 NSE Comm Display Name--->", "2 MCX Comm Display Name--->"}));
    // With the derivatives name empty too, the currency name is next in line.
    n.NseEquity.clear();
    n.NseFo.clear();
    startup::LogDisplayNames();
    EXPECT_EQ(n.NseEquity, QStringLiteral("NSE CDS"));
    n = before;
}

TEST_F(StartupTest, KeyFiltersOfTheTwoBoxes) {
    // The characters '[' (91), '_' (95) and '`' (96) lie between 'Z' (90) and 'a' (97) and are let
    // through with the letters.
    for (const char kept : {'a', 'Z', '0', '9', '.', '%', '\'', '_', '[', '`'}) {
        EXPECT_EQ(frmLogOn::validusername(kept), kept) << kept;
    }
    // '@' (64) and '{' (123) are the direct neighbours of the range from 'A' to 'z', so they mark
    // its two ends.
    for (const char refused : {'-', '@', ' ', '!', '{', '~'}) {
        EXPECT_EQ(frmLogOn::validusername(refused), 0) << refused;
    }
    // Backspace and Enter reach the filter as characters 8 and 13. If they were dropped, the user
    // could neither correct the entry nor confirm it.
    EXPECT_EQ(frmLogOn::validusername(8), 8);
    EXPECT_EQ(frmLogOn::validusername(13), 13);
    // The password box drops the blank but takes '-' and '@', which the user box refuses.
    EXPECT_EQ(frmLogOn::keyvalid(' '), 0);
    EXPECT_EQ(frmLogOn::keyvalid('-'), '-');
    EXPECT_EQ(frmLogOn::keyvalid('@'), '@');
}

TEST_F(StartupTest, EveryAnswerRowOfTheLogOnResult) {
    // With code 0 the status picks the text; other codes bring their own, though status 2 keeps
    // its text beside code 99. An expired password is the row that does everything at once: it
    // gives the buttons back, hides the window and starts the session. The last row matches
    // nothing and leaves all as it was.
    const struct {
        int16_t status;
        int32_t code;
        int32_t attempts;
        const char* text;
        bool buttons;
        bool hide;
        bool session;
    } cases[] = {
        {0, 0, 0, "Logged In", false, false, true},
        {1, 0, 0, "Not Logged In", true, false, false},  // else no way to try again
        {2, 0, 0, "User Not Recognised", true, false, false},
        {3, 0, 0, "Password Incorrect", true, false, false},
        {4, 0, 0, "Password Changed", true, false, false},
        {5, 0, 0, "Password expired", true, true, true},
        {0, 99, 0, "USER NAME EMPTY", true, false, false},
        {2, 99, 0, "User Not Recognised", true, false, false},
        {0, 102, 0, "No Role Defined for This User", true, false, false},
        {0, 98, 0, "Investor FileName Empty", true, false, false},
        {0, 100, 0, "MASTER FILE NOT FOUND", true, false, false},
        {0, 200, 0, "FTP FAILURE", true, false, false},
        {0, 103, 0, " NOT ALLOW TO USE THIS SYSTEM", true, false, false},
        {3, 101, 0, "MASTER FILENAME EMPTY", true, false, false},
        {0, 124, 0, "USER NOT REGISTERED TO ANY PRODUCT", true, false, false},
        {0, 1532, 0, "To logon using Executable/GUI Please call helpdesk", true, false, false},
        {7, -5, 0, "previous", false, false, false},
    };
    for (const auto& c : cases) {
        // Decide is static and is given the text now shown, so the whole table can be tried
        // without a window. "previous" must come back unchanged from the answer that is not
        // listed.
        const frmLogOn::Outcome o =
            frmLogOn::Decide(c.status, c.code, c.attempts, QStringLiteral("previous"));
        EXPECT_EQ(o.status, QString::fromLatin1(c.text)) << c.status << "/" << c.code;
        EXPECT_EQ(o.enableButtons, c.buttons) << c.status << "/" << c.code;
        EXPECT_EQ(o.hide, c.hide) << c.status << "/" << c.code;
        EXPECT_EQ(o.startAfterLogon, c.session) << c.status << "/" << c.code;
    }
    const frmLogOn::Outcome two = frmLogOn::Decide(0, 1503, 2, {});
    // The attempts line appears for 2 attempts left and not for 0, although the code is the same.
    EXPECT_TRUE(two.showAttempts);
    EXPECT_EQ(two.attempts, QStringLiteral("Attemps Available : 2"));
    EXPECT_TRUE(two.enableButtons);
    EXPECT_FALSE(frmLogOn::Decide(0, 1503, 0, {}).showAttempts);
    // Here the code itself is part of the text, at the end for 1521 and at the start for 6000, so
    // a user can quote it.
    EXPECT_TRUE(frmLogOn::Decide(0, 1521, 0, {}).status.endsWith(QStringLiteral("1521")));
    EXPECT_TRUE(frmLogOn::Decide(0, 6000, 0, {}).status.startsWith(QStringLiteral("6000 : ")));
}

TEST_F(StartupTest, ARefusedAnswerEmptiesThePasswordAndGivesTheButtonsBack) {
    frmLogOn& logon = Ready();
    logon.edtPassword()->setText(QStringLiteral("typed"));
    // The button is off as it would be while an answer is awaited; otherwise finding it enabled
    // below would prove nothing.
    logon.cmdLogin()->setEnabled(false);
    session::Flags().LogonResponseReceived = true;
    // The status alone would mean a successful log-on; the code beside it turns the answer into a
    // refusal.
    session::Session().Logon.LogonStatus = 0;
    session::Session().Logon.ResponseCode = 124;
    logon.CallResponse();
    EXPECT_EQ(logon.lblStatus()->text(), QStringLiteral("USER NOT REGISTERED TO ANY PRODUCT"));
    EXPECT_TRUE(logon.edtPassword()->text().isEmpty());
    EXPECT_TRUE(logon.cmdLogin()->isEnabled());
    EXPECT_FALSE(logon.ProgressBar()->isVisible());
    EXPECT_TRUE(logon.Visible());
    // Without the result flag raised nothing happens.
    session::Flags().LogonResponseReceived = false;
    // The refusal of code 124 is still in the session, so a call that ignored the flag would write
    // over this text.
    logon.lblStatus()->setText(QStringLiteral("kept"));
    logon.CallResponse();
    EXPECT_EQ(logon.lblStatus()->text(), QStringLiteral("kept"));
}

// A label shows its text whole: every line of it fits its width, and it lies inside the window.
::testing::AssertionResult ShownWhole(const QLabel& label) {
    // The label's geometry is given in its parent's coordinates, so the parent's area is taken
    // from (0, 0).
    const QRect inside(QPoint(0, 0), label.parentWidget()->size());
    if (!inside.contains(label.geometry())) {
        return ::testing::AssertionFailure() << "out of the window";
    }
    // The width the text cannot use: the frame on both sides plus the margin twice. A label 200
    // wide with contents of 196 and a margin of 3 loses 4 + 6 = 10, which leaves 190 for the text.
    const int frame = label.width() - label.contentsRect().width() + 2 * label.margin();
    const bool oneLine =
        QFontMetrics(label.font()).horizontalAdvance(label.text()) + frame <= label.width();
    // A text too long for one line still passes if the label wraps and is high enough for the
    // lines it needs at its present width.
    if (!oneLine && !(label.wordWrap() && label.heightForWidth(label.width()) <= label.height())) {
        return ::testing::AssertionFailure() << "cut: " << label.text().toStdString();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(StartupTest, EveryRefusalTextShowsWholeWithTheAttemptsBelowIt) {
    frmLogOn& logon = Ready();
    // Places an answer in the session and raises the result flag, without which CallResponse would
    // pass it over.
    const auto answer = [](int16_t status, int32_t code, int32_t attempts) {
        session::Flags().LogonResponseReceived = true;
        session::Flags().LogonAttemptsLeft = attempts;
        session::Session().Logon.LogonStatus = status;
        session::Session().Logon.ResponseCode = code;
    };
    answer(3, 0, 0);
    logon.CallResponse();
    // Measured after a one-line answer, as the size to which the label and the window must return
    // at the end.
    const QRect shortLine = logon.lblStatus()->geometry();
    const int height = logon.height();
    const QString locked = QStringLiteral(
        "Password refused; the user is locked when no attempts are left. Ask the "
        "broker's help desk to unlock the user before the next log-on.");
    // The row with the kept text has to stay last, because the checks after the loop read what it
    // leaves on the label.
    const struct {
        int16_t status;
        int32_t code;
        int32_t attempts;
        QString kept;
    } cases[] = {
        {0, 124, 0, {}},
        {0, 1532, 0, {}},
        {0, 1503, 2, {}},
        {7, -5, 0, locked},  // an answer the table does not name keeps the text shown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        if (!c.kept.isEmpty()) {
            // Put on the label by hand, since the answer that follows brings no text of its own
            // but must still leave the label large enough.
            logon.lblStatus()->setText(c.kept);
        }
        answer(c.status, c.code, c.attempts);
        logon.CallResponse();
        EXPECT_TRUE(ShownWhole(*logon.lblStatus()));
        // The attempts line is not shown for every answer, so it is measured when it is there.
        if (logon.lblAttemps()->isVisible()) {
            EXPECT_TRUE(ShownWhole(*logon.lblAttemps()));
            // The bottom of a QRect is its last row: a status line at 100 with a height of 30 ends
            // at 129, so the attempts line may begin at 130.
            EXPECT_GT(logon.lblAttemps()->y(), logon.lblStatus()->geometry().bottom());
        }
    }
    EXPECT_EQ(logon.lblStatus()->text(), locked);
    EXPECT_GT(logon.lblStatus()->height(), shortLine.height()) << "one line only";
    // A short text again: the line and the window are as they were.
    answer(3, 0, 0);
    // Room made for a long text must be given back, or the window would stay tall after the first
    // long refusal.
    logon.CallResponse();
    EXPECT_EQ(logon.lblStatus()->text(), QStringLiteral("Password Incorrect"));
    EXPECT_EQ(logon.lblStatus()->geometry(), shortLine);
    EXPECT_EQ(logon.height(), height);
}

TEST_F(StartupTest, MissingEntriesSendNothingAndNoLogOnServiceGivesTheButtonsBack) {
    frmLogOn& logon = Ready();
    // The last session's pop-up (ended without an ordinary log-off) is no pop-up of this one.
    messagecentre::State().AlertPopupVisible = true;
    // Both boxes are empty here, so the click ends at the entry check with a single box.
    logon.cmdLogin_Click();
    EXPECT_FALSE(messagecentre::State().AlertPopupVisible);
    ASSERT_EQ(prompt_.calls().size(), 1U);
    EXPECT_EQ(prompt_.calls()[0].text, QStringLiteral("Enter valid User ID and Password."));
    EXPECT_EQ(prompt_.calls()[0].title, QStringLiteral("Logon Failed"));
    // The press counts as a try even though nothing was sent; the main window's quit question
    // reads this flag.
    EXPECT_TRUE(startup::State().Check1);
    EXPECT_TRUE(logon.cmdLogin()->isEnabled());

    // Nothing on the bus takes the request: the window says so instead of waiting for good.
    logon.edtUsername()->setText(QStringLiteral("DEALER01"));
    logon.edtPassword()->setText(QStringLiteral("secret"));
    logon.cmdLogin_Click();
    // The failed send is told on the status line and not in a box, and the window is ready for
    // another try.
    EXPECT_EQ(logon.lblStatus()->text(), QStringLiteral("Log-on service not available"));
    EXPECT_TRUE(logon.cmdLogin()->isEnabled());
    EXPECT_TRUE(logon.edtPassword()->text().isEmpty()) << "the password is left in the window";
    // The box is emptied, but the password has already been kept for the session, as has the user
    // name.
    EXPECT_TRUE(session::IsLogonPassword(QStringLiteral("secret")));
    EXPECT_EQ(session::Session().Logon.UserName, QStringLiteral("DEALER01"));
}

TEST_F(StartupTest, TheStatusTextsThenReady) {
    auto& logon = forms::FormRegistry::Get<frmLogOn>();
    // Ready is not used here because its stopped timer would hold back the very texts this test
    // waits for.
    logon.Show();
    EXPECT_FALSE(logon.cmdLogin()->isEnabled());
    // Events have to be processed for the timer to fire; 900 milliseconds are enough for it to
    // reach the last text.
    uitest::ProcessEventsFor(900);
    EXPECT_EQ(logon.lblStatus()->text(), QStringLiteral("Ready..."));
    EXPECT_TRUE(logon.cmdLogin()->isEnabled());
    EXPECT_TRUE(logon.edtUsername()->isEnabled());
}

TEST_F(StartupTest, ShownAgainTheUserIsTypedOverNotAddedTo) {
    frmLogOn& logon = Ready();
    logon.edtUsername()->setText(QStringLiteral("DEALER01"));
    // Hiding and showing stands for a second log-on in the same run, with the user name still in
    // the box.
    logon.Hide();
    logon.Show();
    QApplication::setActiveWindow(&logon);
    // The focus arrives through events after the window is activated, so it is waited for, at most
    // two seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logon.edtUsername()->hasFocus(); }, 2000));
    // The old name has to be selected when the window is shown; otherwise the box would read
    // "DEALER01DEALER02".
    QTest::keyClicks(logon.edtUsername(), QStringLiteral("DEALER02"));
    EXPECT_EQ(logon.edtUsername()->text(), QStringLiteral("DEALER02"));
}

TEST_F(StartupTest, TraceLevelText) {
    // Nothing configured means level 3, while "0" is a real level and must not be taken for
    // nothing.
    EXPECT_EQ(startup::TraceLevel(QString()), 3);
    EXPECT_EQ(startup::TraceLevel(QStringLiteral("0")), 0);
    EXPECT_EQ(startup::TraceLevel(QStringLiteral(" 5 ")), 5);
    // No value at all, so the caller can tell a bad text from a level and report it before using
    // the default.
    EXPECT_EQ(startup::TraceLevel(QStringLiteral("abc")), std::nullopt);
}

TEST_F(StartupTest, TheSupportFolderGoesLastOnTheSearchPathOnce) {
    const pelk::testing::TempRoot root;
    // The mapped form of the Windows folder passed below, without its closing slash and in the
    // byte encoding used for file names.
    const QByteArray support =
        QFile::encodeName(QString::fromStdString((root.path() / "Corvane/Pelk/Support").string()));
    // An empty path gives the folder alone. A leading colon would leave an empty entry, which a
    // search takes as the current folder.
    const struct {
        const char* path;
        QByteArray expected;
    } cases[] = {
        {"/usr/bin:/bin", "/usr/bin:/bin:" + support},
        {"", support},
        {"/usr/bin", "/usr/bin:" + support},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(startup::SearchPathWithSupport(c.path, "C:\\Corvane\\Pelk\\Support\\"),
                  c.expected)
            << c.path;
    }
    // Already there (a second start-up in one process), or nothing configured: unchanged.
    const QByteArray once = "/usr/bin:" + support;
    // Adding the folder a second time must change nothing, or the path would grow with each
    // start-up.
    EXPECT_EQ(startup::SearchPathWithSupport(once, "C:\\Corvane\\Pelk\\Support\\"), once);
    EXPECT_EQ(startup::SearchPathWithSupport("/usr/bin", QString()), QByteArray("/usr/bin"));
}

TEST_F(StartupTest, CaptionTextsComeFromTheCaptionLibrary) {
    const pelk::testing::TempRoot root;
    const QString cfg = QString::fromStdString((root.path() / "cfg").string()) + QLatin1Char('/');
    QDir().mkpath(cfg);
    // The captions are looked up in the folder named here, so the value is written before they are
    // installed.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "File_CFG",
                                cfg.toStdString());
    QFile file(cfg + QStringLiteral("Resource.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A record is 56 bytes with no line end: a six-digit number, two blanks and the text, filled
    // up with blanks.
    QByteArray first("000001  Pelk Workstation");
    first.resize(56, ' ');
    QByteArray second("000002");
    // The second record has a number but zero bytes in place of a text.
    second.resize(56, '\0');
    file.write(first + second);
    // Closed before the captions are installed, so both records are on disk when the file is read.
    file.close();
    startup::InstallResourceCaptions();
    const auto book = mdlMain::CreateCaptionBook();
    EXPECT_EQ(book->SetText(1), QStringLiteral("Pelk Workstation"));
    // A record without a text and a number without a record both read "NEW"; number 0 is no valid
    // number and raises an error.
    EXPECT_EQ(book->SetText(2), QStringLiteral("NEW"));
    EXPECT_EQ(book->SetText(3), QStringLiteral("NEW"));
    EXPECT_THROW(book->SetText(0), err::VbError);
}

TEST_F(StartupTest, OnlyTheFirstSubscribeAnswerAfterALogOnCompletesIt) {
    // With no greeting pending, a subscribe answer is an ordinary message and completes nothing.
    startup::State().Greeting.GreetingPending = 0;
    messagecentre::PelkLog(QStringLiteral("SUBSCRIB"), QStringLiteral("Subscribe Request"), 0, {});
    EXPECT_FALSE(startup::State().LogonCompleted);
    EXPECT_TRUE(prompt_.calls().empty());

    // As the after-log-on sequence leaves it.
    mdlMainGenericCode::State().LoggedOff = false;
    startup::State().Greeting.GreetingPending = 1;
    startup::State().Greeting.PwdExpiryDays = 0;
    // Another message arriving while the greeting is pending must not use it up.
    messagecentre::PelkLog(QStringLiteral("X"), QStringLiteral("IPO Order Entry Response"), 0, {});
    EXPECT_FALSE(startup::State().LogonCompleted);
    // The text is compared without outer blanks and without regard to case.
    messagecentre::PelkLog(QStringLiteral("SUBSCRIB"), QStringLiteral("  subscribe REQUEST "), 0,
                           {});
    EXPECT_TRUE(startup::State().LogonCompleted);
    // Lowered by the completion, so a further subscribe answer finds nothing to complete.
    EXPECT_EQ(startup::State().Greeting.GreetingPending, 0);
    ASSERT_FALSE(prompt_.calls().empty());
    // Zero days left is still a warning and not the absence of one.
    EXPECT_EQ(prompt_.calls()[0].text, QStringLiteral("Password Expires in 0 day(s)"));
    EXPECT_EQ(prompt_.calls()[0].title, QStringLiteral("Pelk"));
}

// The server logs the session off while the greeting's box is up: the log-on is not completed
// after the box, and the session is not made ready.
TEST_F(StartupTest, ALogOffUnderTheGreetingsBoxLeavesTheLogOnUncompleted) {
    mdlMainGenericCode::State().LoggedOff = false;
    startup::State().Greeting.GreetingPending = 1;
    // The handler runs while the box is up, so the log-off falls between the greeting and the rest
    // of the completion.
    prompt_.holdNextMessage([] {
        mdlMainGenericCode::State().LoggedOff = true;
        return true;
    });
    messagecentre::PelkLog(QStringLiteral("SUBSCRIB"), QStringLiteral("Subscribe Request"), 0, {});
    // Proves that the box did come up, so the completion had begun and was broken off after it.
    EXPECT_EQ(prompt_.messageTexts(), QStringList{"Password Expires in 0 day(s)"});
    EXPECT_FALSE(startup::State().LogonCompleted);
    EXPECT_FALSE(startup::State().IsSessionReady);
}

// The market's calls as the log-on completion makes them: how often the index panel got its
// indices back.
struct IndexPanelCalls final : modules::NotLoaded<modules::MarketCalls> {
    // Counts the calls, so that a second restore in one log-on would show as well as a missing
    // one.
    void RestoreIndexPanel() override { ++restored; }
    int restored = 0;
};

class frmTickerStandIn : public forms::VbForm {
    Q_OBJECT
public:
    frmTickerStandIn() : VbForm(QStringLiteral("frmTicker")) {}
};

// Has a single switch, which turns on the first Rix market; every other market stays off.
class RixSettings : public refdata::SettingSource {
public:
    bool rix = false;
    bool Enabled(refdata::Market m) override { return rix && m == refdata::Market::RixFirst; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    void WriteLog(int32_t, int32_t, const QString& text) override { lines << text; }
    QStringList lines;
};

TEST_F(StartupTest, ALogOnAgainAfterALogOffGivesTheIndexPanelItsIndicesBackOutsideRix) {
    IndexPanelCalls market;
    // The calls are in place until this variable goes out of scope. The counter is declared before
    // it and therefore outlives it.
    const modules::ScopedAreaCalls<modules::MarketCalls> installed(market);
    RixSettings settings;
    refdata::SettingSource* previous = refdata::InstallSettings(&settings);
    // The indices come back when the log-on came from the menu and Rix is off. The other two rows
    // change one of these conditions each and expect no call.
    struct Case {
        bool fromMenu, rix;
        int restored;
    } cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fromMenu) + std::to_string(c.rix));
        settings.rix = c.rix;
        // The completion lowers this flag and the pending greeting, so both are set again for each
        // pass.
        startup::State().IsLogonFromMenu = c.fromMenu;
        mdlMainGenericCode::State().LoggedOff = false;
        startup::State().Greeting.GreetingPending = 1;
        messagecentre::PelkLog(QStringLiteral("SUBSCRIB"), QStringLiteral("Subscribe Request"), 0,
                               {});
        EXPECT_TRUE(startup::State().LogonCompleted);
        EXPECT_FALSE(startup::State().IsLogonFromMenu);
        EXPECT_EQ(market.restored, c.restored);
        // Back to zero, so the next row counts its own calls.
        market.restored = 0;
    }
    // The settings object is local, so the previous one has to be back before the test returns.
    refdata::InstallSettings(previous);
}

}  // namespace

namespace {

TEST_F(StartupTest, AnInvestorReentersThePasswordOnceBeforeOrders) {
    session::Session().InvestorLogin = false;
    // A dealer is let through without being asked.
    EXPECT_TRUE(startup::TransactionAllowed(false));
    session::Session().InvestorLogin = true;
    session::KeepLogonPassword(QStringLiteral("Secret1"));
    // The first request of an investor is turned down at once and opens the window. The call does
    // not wait for the password, so the request has to be made again afterwards.
    EXPECT_FALSE(startup::TransactionAllowed(false));
    // Looks for a window that is already open, so a null here means that the request did not open
    // one.
    auto* window = dynamic_cast<frmAuthentication*>(
        forms::FormRegistry::FindByName(QStringLiteral("frmAuthentication")));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->Visible());
    QDir().mkpath(QStringLiteral(PELK_SHOT_DIR));
    window->grab().save(QStringLiteral(PELK_SHOT_DIR "/frmAuthentication.png"));
    // The comparison is exact: case counts, and a leading blank is not trimmed away, unlike at the
    // workstation lock. The right password comes last, because the window must still be there for
    // the wrong ones.
    const struct {
        const char* typed;
        const char* box;
    } cases[] = {{"", "Enter Password"},
                 {"secret1", "Invalid Password"},
                 {" Secret1", "Invalid Password"},
                 {"Secret1", "Password Authenticated"}};
    for (const auto& c : cases) {
        window->edtPassword()->setText(QString::fromLatin1(c.typed));
        const size_t before = prompt_.calls().size();
        window->cmdSubmit_Click();
        // Each press gives exactly one box, whether the entry is right or wrong.
        ASSERT_EQ(prompt_.calls().size(), before + 1);
        EXPECT_EQ(prompt_.calls().back().text, QString::fromLatin1(c.box)) << c.typed;
    }
    EXPECT_TRUE(startup::State().IsTransactionAuthenticated);
    // The password has been given once, so this request passes without another window.
    EXPECT_TRUE(startup::TransactionAllowed(true));
    // The log-on kind and the kept password belong to the session, which TearDown does not reset.
    session::Session().InvestorLogin = false;
    session::ForgetLogonPassword();
}

}  // namespace

namespace {

// Scaled down to a small screen, the password window keeps room for its whole title beside the
// frame's buttons, and its fields inside it.
TEST_F(StartupTest, ThePasswordWindowKeepsItsWholeTitleOnASmallScreen) {
    // Set before the window is loaded, so that its size is worked out for the small screen.
    forms::SetScreenSizeOverride(QSize(800, 600));
    auto& window = forms::FormRegistry::Get<frmAuthentication>();
    window.ensureLoaded();
    // The width needed follows the caption, so a longer title raises the demand by itself.
    EXPECT_GE(window.widget()->width(), forms::TitleWidth(window.Caption()));
    for (const QWidget* control : window.widget()->findChildren<QWidget*>()) {
        EXPECT_TRUE(window.widget()->rect().contains(control->geometry()))
            << control->objectName().toStdString();
    }
    window.unloadForm();
    // An empty value brings back the real screen for the tests that follow.
    forms::SetScreenSizeOverride(std::nullopt);
}

// A strip docked at the workspace's top (the index bar) may be the active window when the
// password is asked after the log-on: the prompt still comes in the middle of the workspace.
TEST_F(StartupTest, ThePasswordPromptComesOverTheWorkspaceNotOverTheActiveStrip) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    QApplication::setActiveWindow(&main);
    forms::FormRegistry::SetMdiArea(area);
    // The room starts 100 pixels down and ends 100 above the bottom of a window 700 high, so its
    // middle lies at about row 349.
    const QRect room(0, 100, 1000, 500);
    // Worked out at each call, because the window's place on the screen may change.
    forms::FormRegistry::SetWorkspaceRoom(
        [&] { return QRect(main.mapToGlobal(room.topLeft()), room.size()); });
    forms::VbForm strip(QStringLiteral("frmStripProbe"));
    strip.resize(1000, 24);
    strip.setMdiChild(true);
    strip.setMdiFrameless(true);
    strip.raiseStep();
    ASSERT_NE(strip.subWindow(), nullptr);
    strip.subWindow()->move(0, 0);
    // The strip is made the active window on purpose, as the wrong thing to centre on: it is 24
    // high at the very top, so its middle is more than 300 pixels from the room's.
    area->setActiveSubWindow(strip.subWindow());
    // If the strip were not active, the test would pass without showing anything.
    ASSERT_EQ(forms::FormRegistry::ActiveForm(), &strip);

    auto& window = forms::FormRegistry::Get<frmAuthentication>();
    window.ensureLoaded();
    // Places the window as a dialog without waiting in it, so its position can be read; endDialog
    // is the matching close.
    window.prepareDialog();
    const QRect shown(window.widget()->pos(), window.widget()->size());
    const QPoint middle = main.mapToGlobal(room.center());
    // A tolerance of 40 pixels leaves room for the frame and for rounding, yet is far too small
    // for a prompt centred on the strip.
    EXPECT_LE(std::abs(shown.center().y() - middle.y()), 40) << shown.y();
    window.endDialog();
    strip.unloadForm();
    // The room's function and the area both refer to local objects, so the registry must forget
    // them before those are destroyed.
    forms::FormRegistry::SetWorkspaceRoom(nullptr);
    forms::FormRegistry::SetMdiArea(nullptr);
}

TEST_F(StartupTest, OnlyDayOldPlainFilesAreDeleted) {
    const pelk::testing::TempRoot root;
    const QString folder = QString::fromStdString(root.path().string());
    const QString old = folder + QStringLiteral("/old.csv");
    const QString fresh = folder + QStringLiteral("/fresh.csv");
    for (const QString& name : {old, fresh}) {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::ReadWrite));
    // Exactly one day back is old enough for a limit of 1, as some time passes before the check.
    // The file has to be open for its time to be set.
    ASSERT_TRUE(oldFile.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                    QFileDevice::FileModificationTime));
    oldFile.close();
    // True means that the file was deleted; a file too young and a folder both give false.
    EXPECT_TRUE(startup::DeleteOldFiles(old, 1));
    EXPECT_FALSE(startup::DeleteOldFiles(fresh, 1));
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(fresh));
    EXPECT_FALSE(startup::DeleteOldFiles(folder, 1));  // never a folder

    // An empty or relative statistics folder deletes nothing in the current folder.
    startup::RegistryPaths().Stats = QString();
    startup::RegistryPaths().Logs = QStringLiteral("Logs\\");
    const QString here = QDir::currentPath();
    // The current folder now holds a file old enough to go. If an empty or relative setting were
    // resolved against it, that file would be lost.
    QDir::setCurrent(folder);
    QFile f(fresh);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Three days back, so its age no longer protects it and its survival rests on the folder
    // check.
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    f.close();
    startup::LogonCleanup();
    // The current folder is shared by the process and this one is temporary, so it is put back
    // before the result is checked.
    QDir::setCurrent(here);
    EXPECT_TRUE(QFile::exists(fresh));
}

// A folder's clean-up: a day-old hidden file stays, a day-old read-only one stays with an error
// report, and the files listed after it are still examined.
TEST_F(StartupTest, HiddenFilesStayAndReadOnlyOnesAreReported) {
    const pelk::testing::TempRoot root;
    const QString windows = QStringLiteral("C:\\Corvane\\Pelk\\Stats\\");
    const QString folder =
        QString::fromStdString(platform::MapPath(windows.toStdString()).string());
    ASSERT_TRUE(QDir().mkpath(folder));
    // The names are chosen for their order: "b_old.csv" sorts after the read-only file, so its
    // removal shows that the error did not end the run.
    const struct {
        const char* name;
        bool readOnly;
        bool stays;
    } cases[] = {
        {".hidden.csv", false, true}, {"a_readonly.csv", true, true}, {"b_old.csv", false, false}};
    for (const auto& c : cases) {
        QFile f(QDir(folder).filePath(QString::fromLatin1(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-2),
                                  QFileDevice::FileModificationTime));
        f.close();
        if (c.readOnly) {
            // Made read-only last, after the time is set. On Linux a delete asks for rights on the
            // folder and not on the file, so the file stays because the routine looks at its
            // permissions.
            ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner));
        }
    }
    startup::RegistryPaths().Stats = windows;
    // With no log folder set, the clean-up has just the statistics folder to go through.
    startup::RegistryPaths().Logs = QString();
    startup::LogonCleanup();
    for (const auto& c : cases) {
        EXPECT_EQ(QFile::exists(QDir(folder).filePath(QString::fromLatin1(c.name))), c.stays)
            << c.name;
    }
    // The report names the routine that met the read-only file, so a skipped file leaves a trace.
    EXPECT_TRUE(err::ReportText().contains(QLatin1String("frmlogon.DeleteOldFiles")))
        << err::ReportText().toStdString();
    // The hidden file is refused when asked for directly too, not just passed over while the
    // folder is listed.
    EXPECT_FALSE(startup::DeleteOldFiles(QDir(folder).filePath(QStringLiteral(".hidden.csv")), 1));
    startup::RegistryPaths().Stats = QString();
}

}  // namespace

namespace {

// Before the start-up below takes the lock for this process.
TEST_F(StartupTest, ASecondCopySaysSoBeforeAnyWindowOfItsOwnAndTheFirstCopysEndFreesTheStart) {
    const pelk::testing::TempRoot root;
    // The lock file is looked for in this folder, so a Pelk running on the same machine cannot
    // disturb the test.
    setenv("XDG_RUNTIME_DIR", root.path().c_str(), 1);
    const std::string lock = (root.path() / "pelk.lock").string();
    const int first = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(first, 0);
    // The test plays the first copy. A flock belongs to one opening of the file, so the start-up's
    // own attempt conflicts with this one although both are in the same process.
    ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
    // True means that this copy must not go on.
    EXPECT_TRUE(startup::RefuseSecondInstance());
    EXPECT_TRUE(mdlMainGenericCode::State().SecondInstance);
    ASSERT_EQ(prompt_.calls().size(), 1U);
    EXPECT_EQ(prompt_.calls()[0].text, QStringLiteral("Pelk is Already Running."));
    EXPECT_EQ(prompt_.calls()[0].title, QStringLiteral("Pelk Workstation"));
    // The message comes before any window, so no top-level window may be visible at this point.
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_FALSE(top->isVisible()) << top->objectName().toStdString();
    }
    ::close(first);
    // Lowered by hand, so that the check after the next call shows what that call itself decided.
    mdlMainGenericCode::State().SecondInstance = false;
    // The first copy's lock went with its descriptor, so the start is free and no second box
    // appears.
    EXPECT_FALSE(startup::RefuseSecondInstance());
    EXPECT_FALSE(mdlMainGenericCode::State().SecondInstance);
    EXPECT_EQ(prompt_.calls().size(), 1U);
}

TEST_F(StartupTest, WithoutTheCaptionFileTheStartUpEndsWith99BeforeAnyComponent) {
    const pelk::testing::TempRoot root;
    // A new folder gives this start-up a lock file of its own, apart from the one in the test
    // above.
    setenv("XDG_RUNTIME_DIR", root.path().c_str(), 1);
    // The folder is named but nothing is written into it, so the caption file is missing.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "File_CFG",
                                "C:\\Corvane\\Pelk\\CFG\\");
    // A second trouble of a milder kind: it is reported, and the start-up goes on to the missing
    // file.
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG", "Log_Trace",
                                "x1");
    EXPECT_FALSE(startup::MainLoad());
    EXPECT_EQ(mdlMainGenericCode::State().StartupResult, 99);
    // A trace level that is no number starts at the default, said with the value, and the
    // start-up goes on.
    EXPECT_EQ(session::Session().LogTrace, 3);
    // The trace level is read first, so its box comes before the one that ends the start-up.
    ASSERT_EQ(prompt_.calls().size(), 2U);
    EXPECT_EQ(prompt_.calls()[0].text,
              QStringLiteral("The trace level \"x1\" in the registry (Log_Trace) is not a number; "
                             "trace level 3 is used."));
    EXPECT_EQ(prompt_.calls()[1].text, QStringLiteral("Resource.txt file does not exist."));
    EXPECT_EQ(prompt_.calls()[1].title, QStringLiteral("Pelk Kvo Charter Failed"));
    // The start-up stopped early enough that the log-on window was not even created.
    EXPECT_EQ(forms::FormRegistry::FindByName(QStringLiteral("frmLogOn")), nullptr);
    session::Session().ConfigFolder = QStringLiteral("C:\\Corvane\\Pelk\\CFG\\");
}

}  // namespace

#include "startup_test.moc"
