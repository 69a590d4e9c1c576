// The password change window's rules and its send, the refusal that comes back as a log-on
// result, and the workstation lock's entries, texts and three tries.

#include <gtest/gtest.h>

#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QTest>

#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/StartupValues.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/ProcessEnd.h"
#include "startup/frmChangePassword.h"
#include "startup/frmLock.h"
#include "startup/frmLogOn.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

// Drives the password change window and the workstation lock through a scripted prompt, so no
// dialog waits for a person. The fixture keeps a log-on password, replaces the program's end with
// a counter and fills the change window. The rule, send and refusal tests then read the outcome
// from the recorded boxes, LastBusResult and the pending flag. LockTest adds a queue with one
// handler per showing of the lock, so a whole series of tries runs inside one LockWorkstation
// call. The last tests grab the windows as pictures, to save them or to measure the lock text.
const QString kPassword = QStringLiteral("Abc@123");

// The kept password, the flags and the open windows belong to the process and not to the fixture,
// so what a test changes there reaches the next one unless it is put back.
class SessionSecurityTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old-password field and the lock both compare against this kept text, so it must be
        // in place before either window is used.
        session::KeepLogonPassword(kPassword);
        session::Session().Logon.UserName = QStringLiteral("DEALER01");
        // Without the hook the third wrong try at the lock would end the test program. The lambda
        // holds this fixture, so TearDown has to take it out before the fixture is gone.
        mdlMainGenericCode::SetEndProcessHook([this] { ++ended_; });
        // The function hands out a reference to the flag. TearDown does not reset it, so it is
        // lowered here in case an earlier test left it raised.
        startup::PasswordChangePending() = false;
    }
    void TearDown() override {
        forms::FormRegistry::DestroyAll();
        // A test that ends the program can leave the registry marked as quitting; the mark is
        // lowered so the next test can open its windows.
        forms::FormRegistry::SetQuitting(false);
        mdlMainGenericCode::SetEndProcessHook({});
        mdlMainGenericCode::State() = {};
        session::ForgetLogonPassword();
        notification::MainSubscriptions::ForgetForTests();
    }
    // Shows the window first and types afterwards, so nothing done on showing can replace the
    // texts. The reference is good until the window closes: after an accepted entry or a cancel
    // the registry no longer has it, and the next call must fetch a new one.
    frmChangePassword& Password(const QString& oldText, const QString& newText,
                                const QString& confirm) {
        auto& window = forms::FormRegistry::Get<frmChangePassword>();
        window.Show();
        window.edtoldpassword()->setText(oldText);
        window.edtnewpassword()->setText(newText);
        window.edtconfirmpassword()->setText(confirm);
        return window;
    }
    uitest::ScriptedPrompt prompt_;
    // Counts calls of the end-of-program hook; 0 means that the program would still be running.
    int ended_ = 0;
};

TEST_F(SessionSecurityTest, TheSevenRulesInTheirOrderSendNothing) {
    // The focus column is the object name of the field that should get the cursor. An empty title
    // means that the title is not compared.
    struct Case {
        const char* oldText;
        const char* newText;
        const char* confirm;
        const char* message;
        const char* title;
        prompt::Icon icon;
        const char* focus;
    };
    // Each row passes the rules of the rows before it and breaks its own, which is what pins the
    // order. "abc#$%" has no digit, "abc123" no special character, "ab1#c" has 5 characters and
    // "ab1#cdefghijk" has 13. The first row's new and confirm texts also differ, yet the empty
    // field is what gets reported. The last row differs in the case of one letter.
    const Case cases[] = {
        {"Abc@123", "", "x", "Please Enter All Fields", "Password", prompt::Icon::Exclamation,
         "edtoldpassword"},
        {"abc@123", "Zz9#zz", "Zz9#zz", "Old password incorrect. Retry.", "",
         prompt::Icon::Critical, "edtoldpassword"},
        {"Abc@123", "abc#$%", "abc#$%",
         "New Password must contain atleast one Alphanumeric Character", "Password",
         prompt::Icon::Information, "edtnewpassword"},
        {"Abc@123", "abc123", "abc123", "Enter atleast one Special Character", "Change Password ",
         prompt::Icon::None, "edtnewpassword"},
        {"Abc@123", "ab1#c", "ab1#c", "Password must be atleast 6 characters", "Invalid Password",
         prompt::Icon::Information, "edtnewpassword"},
        {"Abc@123", "ab1#cdefghijk", "ab1#cdefghijk", "Password can be atmost 12 characters",
         "Invalid Password", prompt::Icon::Information, "edtnewpassword"},
        {"Abc@123", "Abc@123", "Abc@123", "Please enter a different password", "Password",
         prompt::Icon::Exclamation, "edtnewpassword"},
        {"Abc@123", "New#pass1", "new#pass1", "Passwords mismatch. Retype new password", "Password",
         prompt::Icon::Information, "edtconfirmpassword"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A refused entry leaves the window open, so each pass overwrites all three fields.
        frmChangePassword& window =
            Password(QString::fromUtf8(c.oldText), QString::fromUtf8(c.newText),
                     QString::fromUtf8(c.confirm));
        // A marker value: a request that goes out replaces it with the bus's own result, so -7
        // still standing after the click shows that nothing was sent.
        mdlMainGenericCode::State().LastBusResult = -7;
        const size_t before = prompt_.calls().size();
        window.cmdok_Click();
        // One more box and not two: the checks stop at the first rule broken.
        ASSERT_EQ(prompt_.calls().size(), before + 1);
        const auto& box = prompt_.calls().back();
        EXPECT_EQ(box.text, QString::fromUtf8(c.message));
        if (*c.title != 0) {
            EXPECT_EQ(box.title, QString::fromUtf8(c.title));
        }
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(mdlMainGenericCode::State().LastBusResult, -7) << "something was sent";
        EXPECT_FALSE(startup::PasswordChangePending());
        EXPECT_TRUE(window.Visible());
        QWidget* focus = window.widget()->findChild<QWidget*>(QLatin1String(c.focus));
        // When no widget of the program has the focus, as without an active window, the field's
        // own state says nothing, so that case is let through.
        EXPECT_TRUE(focus->hasFocus() || QApplication::focusWidget() == nullptr);
    }
}

TEST_F(SessionSecurityTest, LettersAndTheOtherClassesAsTheRulesCountThem) {
    // A result of 0 drops the key; the key's own code lets it through.
    EXPECT_EQ(frmChangePassword::keyvalid(32), 0);
    EXPECT_EQ(frmChangePassword::keyvalid('a'), 'a');
    // A letter and a digit are both needed. "é1" has the digit, but é does not count as a letter.
    EXPECT_TRUE(frmChangePassword::checkAlphaNumeric(QStringLiteral("a1")));
    EXPECT_FALSE(frmChangePassword::checkAlphaNumeric(QStringLiteral("é1")));
    // The same é does count as a special character here, which is how "abcdé1" can meet both rules
    // without any punctuation.
    EXPECT_TRUE(frmChangePassword::specialCheck(QStringLiteral("abcdé1")));
    EXPECT_FALSE(frmChangePassword::specialCheck(QString()));
    EXPECT_FALSE(frmChangePassword::specialCheck(QStringLiteral("Abc123")));
    // A typed space goes nowhere.
    frmChangePassword& window = Password({}, {}, {});
    window.edtnewpassword()->setFocus();
    // Real key events are sent because setText would pass by the key filter. Three keys go in and
    // two characters arrive.
    QTest::keyClicks(window.edtnewpassword(), QStringLiteral("a b"));
    EXPECT_EQ(window.edtnewpassword()->text(), QStringLiteral("ab"));
}

TEST_F(SessionSecurityTest, AnAcceptedEntrySendsOnceAndClosesWithoutWaiting) {
    // Six and twelve characters pass; an accented letter counts as the special character; the
    // old password is compared trimmed.
    for (const char* newText : {"abcdé1", "Ab1#Ab1#Ab1#"}) {
        // "abcdé1" is six characters but seven bytes in UTF-8, so it must be decoded before its
        // length means anything. "Ab1#Ab1#Ab1#" is exactly twelve.
        frmChangePassword& window = Password(
            QStringLiteral(" Abc@123 "), QString::fromUtf8(newText), QString::fromUtf8(newText));
        mdlMainGenericCode::State().LastBusResult = -7;
        window.cmdok_Click();
        // The bus's result is not judged, just that there is one; no server is needed for that.
        EXPECT_NE(mdlMainGenericCode::State().LastBusResult, -7) << newText;
        EXPECT_TRUE(startup::PasswordChangePending());
        EXPECT_FALSE(forms::FormRegistry::Exists<frmChangePassword>());
        // No answer comes here to lower the flag. Left raised, it would let the second pass
        // succeed without a send.
        startup::PasswordChangePending() = false;
    }
    EXPECT_TRUE(prompt_.calls().empty());
    {
        // One letter would break the rules if it were confirmed; cancelling closes the window and
        // leaves the marker as it was.
        frmChangePassword& window = Password(kPassword, QStringLiteral("x"), QStringLiteral("x"));
        mdlMainGenericCode::State().LastBusResult = -7;
        window.cmdcancel_Click();
        EXPECT_EQ(mdlMainGenericCode::State().LastBusResult, -7);
        EXPECT_FALSE(forms::FormRegistry::Exists<frmChangePassword>());
    }
}

// The refusal comes as a log-on result, which marks a log-on under way: within a session set up
// it is lowered again; while the log-on itself is under way (an expired password) it stays.
TEST_F(SessionSecurityTest, ARefusedChangeIsToldInABoxTitledPassword) {
    auto& logon = forms::FormRegistry::Get<frmLogOn>();
    // The window is loaded but hidden, as it is during a session, so the last check of each pass
    // can tell whether the refusal brought it back.
    logon.ensureLoaded();
    logon.Hide();
    for (const bool sessionSetUp : {true, false}) {
        SCOPED_TRACE(sessionSetUp);
        const size_t before = prompt_.calls().size();
        // This flag decides what becomes of LogonPending: with true it ends false, with false it
        // stays true.
        startup::State().LogonCompleted = sessionSetUp;
        startup::PasswordChangePending() = true;
        // CallResponse does nothing while this flag is down, and it lowers the flag itself, so it
        // has to be raised again in each pass.
        session::Flags().LogonResponseReceived = true;
        session::Flags().LogonPending = true;
        session::Session().Logon.ResponseCode = 1503;
        logon.CallResponse();
        ASSERT_EQ(prompt_.calls().size(), before + 1);
        EXPECT_EQ(prompt_.calls().back().title, QStringLiteral("Password"));
        EXPECT_FALSE(prompt_.calls().back().text.isEmpty());
        EXPECT_FALSE(startup::PasswordChangePending());
        EXPECT_FALSE(session::Flags().LogonResponseReceived);
        EXPECT_EQ(session::Flags().LogonPending, !sessionSetUp);
        EXPECT_FALSE(logon.Visible());
    }
    // TearDown resets neither of these two, and the second pass leaves LogonPending raised.
    startup::State().LogonCompleted = false;
    session::Flags().LogonPending = false;
}

// ---- The lock ----

struct Entry {
    QString typed;  // what the user types; empty with close = true closes the dialog
    bool close = false;
};

// Inherits the kept password, which is the one text that unlocks in these tests.
class LockTest : public SessionSecurityTest {
protected:
    // Scripts one showing of the lock per entry and records the text each showing had.
    void Script(const std::vector<Entry>& entries) {
        for (const Entry& e : entries) {
            // The entry is copied into the handler, because the list passed to Script is gone by
            // the time the lock is shown.
            prompt_.onModal([this, e](forms::FormBase& form) {
                // A cast to a reference throws when another window is shown, so a wrong dialog
                // cannot pass unnoticed.
                auto& lock = dynamic_cast<frmLock&>(form);
                // Read before anything is typed, so the list holds what the dealer sees when the
                // lock opens.
                texts_ << lock.Label1()->text();
                unlockAtStart_.push_back(lock.cmdOK()->isEnabled());
                if (e.close) {
                    // Closing the dialog uses up a try just as a wrong password does; the tests
                    // below count on that.
                    lock.widget()->close();
                    return;
                }
                lock.txtPassword()->setText(e.typed);
                lock.cmdOK_Click();
            });
        }
    }
    QStringList texts_;
    std::vector<bool> unlockAtStart_;
};

TEST_F(LockTest, TheRightPasswordTrimmedUnlocksAtOnce) {
    Script({{QStringLiteral("  Abc@123 ")}});
    startup::LockWorkstation();
    EXPECT_EQ(texts_, QStringList{startup::kLockedText});
    EXPECT_FALSE(startup::LockActive());
    EXPECT_EQ(ended_, 0);
    // One showing, with the unlock button off because the box starts empty.
    EXPECT_EQ(unlockAtStart_, std::vector<bool>{false});
}

TEST_F(LockTest, TwoWrongEntriesThenTheRightOneAndTheNextLockAllowsThreeAgain) {
    // The first entry is wrong in its case alone and the second is a closed dialog. Two tries are
    // spent, and the third unlocks.
    Script({{QStringLiteral("abc@123")}, {QString(), true}, {kPassword}});
    startup::LockWorkstation();
    EXPECT_EQ(texts_,
              (QStringList{startup::kLockedText, startup::kRetryText, startup::kRetryText}));
    EXPECT_EQ(ended_, 0);
    // Emptied so that the three texts counted below belong to the second lock.
    texts_.clear();
    // If the two failures of the first lock were carried over, "x" would already be the third and
    // would end the program.
    Script({{QStringLiteral("x")}, {QStringLiteral("y")}, {kPassword}});
    startup::LockWorkstation();
    EXPECT_EQ(texts_.size(), 3);
    EXPECT_EQ(ended_, 0);
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
}

TEST_F(LockTest, ThreeWrongEntriesEndTheProgramWithoutAsking) {
    Script({{QStringLiteral("x")}, {QString(), true}, {QStringLiteral("ABC@123")}});
    startup::LockWorkstation();
    // Showings of the lock are recorded together with message boxes: three showings and the
    // closing box make four.
    ASSERT_EQ(prompt_.calls().size(), 4U);
    const auto& box = prompt_.calls().back();
    EXPECT_EQ(box.text, QStringLiteral(
                            "Pelk Suspects your intention and the application will shutdown now."));
    EXPECT_EQ(box.title, QStringLiteral("Unlock Failed"));
    EXPECT_EQ(box.icon, prompt::Icon::Critical);
    // The end of the program leaves two traces, the result 111 and one call of the hook.
    EXPECT_EQ(mdlMainGenericCode::State().StartupResult, 111);
    EXPECT_EQ(ended_, 1);
    EXPECT_FALSE(startup::LockActive());
}

TEST_F(LockTest, ALogOffWhileLockedEndsTheLock) {
    mdlMainGenericCode::State().LoggedOff = false;
    prompt_.onModal([](forms::FormBase& form) {
        // The server ends the session: the windows are emptied and hidden.
        mdlMainGenericCode::State().LoggedOff = true;
        // With the kept password gone, the lock has to end on the log-off itself and not on a
        // matching entry. No closing box may follow, since the hidden dialog is no failed try.
        session::ForgetLogonPassword();
        form.Hide();
    });
    startup::LockWorkstation();
    EXPECT_FALSE(startup::LockActive());
    EXPECT_EQ(ended_, 0);
    EXPECT_TRUE(prompt_.messageTexts().isEmpty());
}

TEST_F(LockTest, UnlockWaitsForTextAndASecondLockIsPassedOver) {
    prompt_.onModal([this](forms::FormBase& form) {
        auto& lock = dynamic_cast<frmLock&>(form);
        EXPECT_FALSE(lock.cmdOK()->isEnabled());
        // Blanks alone count as no text, so the button stays off; " a" still has a letter once
        // trimmed.
        lock.txtPassword()->setText(QStringLiteral("   "));
        EXPECT_FALSE(lock.cmdOK()->isEnabled());
        lock.txtPassword()->setText(QStringLiteral(" a"));
        EXPECT_TRUE(lock.cmdOK()->isEnabled());
        // The idle check or the menu asks again while the dialog is up: nothing happens.
        EXPECT_TRUE(startup::LockActive());
        // A call from inside the dialog's own handler. It must return at once, or a second dialog
        // would open over the first; the single recorded call at the end shows that it did.
        startup::LockWorkstation();
        lock.txtPassword()->setText(kPassword);
        lock.cmdOK_Click();
    });
    startup::LockWorkstation();
    EXPECT_EQ(prompt_.calls().size(), 1U);
    EXPECT_FALSE(startup::LockActive());
}

}  // namespace

namespace {

// The windows as the dealer sees them: the password window beside the box of the rule that
// stopped it, and the lock after a wrong entry.
TEST_F(SessionSecurityTest, TheWindowsDrawForReview) {
    QDir().mkpath(QStringLiteral(PELK_SHOT_DIR));
    frmChangePassword& window =
        Password(kPassword, QStringLiteral("ab1#c"), QStringLiteral("ab1#c"));
    window.cmdok_Click();
    ASSERT_EQ(prompt_.calls().size(), 1U);
    const auto& rule = prompt_.calls()[0];
    // The scripted prompt records a box without drawing it, so a real one is built from the
    // recorded title and text for the picture.
    QMessageBox box(QMessageBox::Information, rule.title, rule.text, QMessageBox::Ok);
    box.adjustSize();
    const QPixmap form = window.widget()->grab();
    const QPixmap message = box.grab();
    // Both pictures side by side with 12 pixels between them, as high as the taller one: widths of
    // 400 and 300 give 712.
    QPixmap both(form.width() + message.width() + 12, std::max(form.height(), message.height()));
    both.fill(Qt::darkGray);
    QPainter painter(&both);
    painter.drawPixmap(0, 0, form);
    painter.drawPixmap(form.width() + 12, 0, message);
    // The painter has to let go of the pixmap before it is saved.
    painter.end();
    EXPECT_TRUE(both.save(QStringLiteral(PELK_SHOT_DIR "/frmChangePassword-rule.png")));

    auto& lock = forms::FormRegistry::Get<frmLock>();
    // Loaded and shown directly and not through LockWorkstation, so there is no modal wait and the
    // texts can be set by hand.
    lock.ensureLoaded();
    lock.Label1()->setText(startup::kRetryText);
    lock.txtPassword()->setText(QStringLiteral("abc"));
    lock.Show();
    EXPECT_TRUE(lock.cmdOK()->isEnabled());
    EXPECT_TRUE(lock.widget()->grab().save(QStringLiteral(PELK_SHOT_DIR "/frmLock-retry.png")));
    lock.Hide();
}

// The ink of each of the two lines of the lock's message, left and right edge.
std::pair<int, int> InkSpan(const QImage& image, int fromRow, int toRow, QRgb background) {
    // The edges start crossed over, so a band without ink returns a right edge of -1, which the
    // caller tests for.
    int left = image.width();
    int right = -1;
    // The end row is not included, so two bands can meet without sharing a row.
    for (int y = fromRow; y < toRow; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST_F(SessionSecurityTest, TheLockedTextsTwoLinesShareOneAxis) {
    auto& lock = forms::FormRegistry::Get<frmLock>();
    for (const QString& text : {startup::kLockedText, startup::kRetryText}) {
        lock.Label1()->setText(text);
        lock.Show();
        const QImage image = lock.Label1()->grab().toImage();
        // The corner pixel stands for the background, which holds as long as no letter reaches the
        // corner.
        const QRgb background = image.pixel(0, 0);
        // Each half should hold one line of the text. With an odd height the lower half gets the
        // extra row: 41 rows split into 0 to 19 and 20 to 40.
        const auto first = InkSpan(image, 0, image.height() / 2, background);
        const auto second = InkSpan(image, image.height() / 2, image.height(), background);
        ASSERT_GE(first.second, 0);
        ASSERT_GE(second.second, 0);
        // Left plus right edge is twice the middle, so a difference of 3 allows the middles to lie
        // 1.5 pixels apart. Ink from 20 to 180 gives 200 and ink from 50 to 152 gives 202, which
        // passes.
        EXPECT_NEAR(first.first + first.second, second.first + second.second, 3)
            << text.toStdString();
        // The label must still hold the very text it was given, without blanks added to centre a
        // line.
        EXPECT_EQ(lock.Label1()->text(), text);
        lock.Hide();
    }
}

}  // namespace
