/*
 * Drives the program's one input box with simulated keys and clicks, and checks what it keeps,
 * answers and measures. The fixture tests register a handler with the scripted prompt, which acts
 * while Display blocks. The service tests remove the scripted prompt and queue a zero timer
 * instead. The box is hidden rather than destroyed on closing, so its answer and text can still be
 * read afterwards. The same persistence means that the mask, default, stock mode and digit flag
 * carry over, and a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>

#include <functional>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/keyfilters/KeyFilters.h"
#include "core/prompt/Prompt.h"
#include "core/prompt/frmInputBox.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

// Fetches the box from the registry at each use. A reference kept across DestroyAll would dangle,
// because the next Get makes a new box.
frmInputBox& Box() {
    return forms::FormRegistry::Get<frmInputBox>();
}

// Shows the box with the given prompt and lets `user` act in it.
void Ask(uitest::ScriptedPrompt& script, const QString& promptText,
         std::function<void(frmInputBox&)> user) {
    // The handler must be in place before Display, which returns only when the box hides. So each
    // user function has to end by closing the box.
    script.onModal([user](forms::FormBase& form) { user(static_cast<frmInputBox&>(form)); });
    Box().setPrompt(promptText);
    Box().setTitle(QStringLiteral("Kvo"));
    Box().Display();
}

// Rounds to the nearest whole twip by adding a half before the cast cuts off the fraction; this
// holds for sizes and positions of zero or more.
int ClientTwips(int px) {
    return static_cast<int>(forms::Twips::fromPx(px) + 0.5);
}

class InputBoxTest : public ::testing::Test {
protected:
    // The digit flag is global to the process, so it is cleared even when a test stops early.
    void TearDown() override { funds::AllowDigitsInName() = false; }
    uitest::ScriptedPrompt script;
};

TEST_F(InputBoxTest, TypingGoesThroughTheNameFilter) {
    // Covers a digit with the flag off and on, a second full stop (a.b.c keeps only the first), an
    // eleventh letter (cut at ten) and a hyphen.
    struct Case {
        bool digits;
        const char* typed;
        const char* kept;
    };
    for (const Case& c :
         {Case{false, "abc1", "abc"}, Case{true, "abc1", "abc1"}, Case{false, "a.b.c", "a.bc"},
          Case{true, "abcdefghijk", "abcdefghij"}, Case{false, "ab-c", "abc"}}) {
        // Set again in each round, because leaving the name box clears the flag.
        funds::AllowDigitsInName() = c.digits;
        QString seen;
        Ask(script, QStringLiteral("Enter Watch Name"), [&](frmInputBox& box) {
            // Typed key by key, since setting the text directly would send no key events for the
            // filter to act on.
            QTest::keyClicks(box.txtInput(), QString::fromLatin1(c.typed));
            seen = box.txtInput()->text();
            box.cmdButton(1)->click();
        });
        EXPECT_EQ(seen, QString::fromLatin1(c.kept)) << c.typed;
    }
}

// The first Return meets only a space and is refused with a message, so the box stays open. The
// second Return meets Watch1 and closes it with answer 1.
TEST_F(InputBoxTest, OkWithANameClearsTheFlagAndAnEmptyNameIsRefused) {
    funds::AllowDigitsInName() = true;
    bool stayedOpen = false;
    Ask(script, QStringLiteral("Enter Watch Name"), [&](frmInputBox& box) {
        QTest::keyClick(box.txtInput(), Qt::Key_Space);
        QTest::keyClick(box.txtInput(), Qt::Key_Return);
        stayedOpen = box.isVisible();
        box.txtInput()->clear();
        // The 1 gets through only if the refused OK left the digit flag on; the flag may be
        // cleared only by the OK that succeeds.
        QTest::keyClicks(box.txtInput(), QStringLiteral("Watch1"));
        QTest::keyClick(box.txtInput(), Qt::Key_Return);
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(script.messageTexts(), QStringList{QStringLiteral("Enter a Valid Name")});
    EXPECT_EQ(Box().ButtonClicked(), 1);
    EXPECT_EQ(Box().txtInput()->text(), QStringLiteral("Watch1"));
    EXPECT_FALSE(funds::AllowDigitsInName());
}

// Every way out but OK answers 2 and leaves digits refused in every name box.
TEST_F(InputBoxTest, CancelEscapeAndCloseClearTheFlagAndAnswerTwo) {
    const std::pair<const char*, std::function<void(frmInputBox&)>> exits[] = {
        {"Cancel", [](frmInputBox& box) { box.cmdButton(1)->click(); }},
        {"Escape", [](frmInputBox& box) { QTest::keyClick(box.txtInput(), Qt::Key_Escape); }},
        {"close box", [](frmInputBox& box) { box.close(); }},
    };
    for (const auto& [name, leave] : exits) {
        funds::AllowDigitsInName() = true;
        // The copy leave = leave is needed because C++17 does not let a lambda capture a
        // structured binding by reference.
        Ask(script, QStringLiteral("Enter Watch Name"), [&, leave = leave](frmInputBox& box) {
            QTest::keyClicks(box.txtInput(), QStringLiteral("ab1"));
            leave(box);
        });
        EXPECT_EQ(Box().ButtonClicked(), 2) << name;
        EXPECT_FALSE(funds::AllowDigitsInName()) << name;
        EXPECT_FALSE(Box().isVisible()) << name;
    }
}

// On the design screen the box grows by the prompt's height above 1215 twips; on another screen
// the design's heights are scaled first, and the growth is what the text needs beyond them.
TEST_F(InputBoxTest, ALongPromptGrowsTheBoxAndTheNextShortOneShrinksIt) {
    const QString longPrompt =
        QStringLiteral(
            "Enter the name under which the market watch is saved; names hold letters, "
            "spaces and one full stop, and digits when the watch commands allow them. "
            "The name is shown in the window list and in the title of the watch "
            "window, and it is kept with the saved layout of the workspace so that "
            "the same watch opens again at the next log-on. Each name is checked as it is typed, "
            "and a name already in use asks before it is saved over.")
            .repeated(2);
    for (const QSize screen : {QSize(1024, 786), QSize(800, 600), QSize(1920, 1080)}) {
        SCOPED_TRACE(screen.width());
        // The one box of the run, made again to load on this screen.
        forms::FormRegistry::DestroyAll();
        // The override covers only the loading, which is when the design sizes are scaled. It is
        // lifted before the box is shown.
        forms::SetScreenSizeOverride(screen);
        Box().ensureLoaded();
        forms::SetScreenSizeOverride(std::nullopt);
        // Width and height scale separately: 800 by 600 gives about 0.78 and 0.76, so the
        // unextended box is about 4184 by 1374 twips.
        const double h = screen.width() / 1024.0;
        const double v = screen.height() / 786.0;
        int grownHeight = 0;
        int grownWidth = 0;
        int inputTop = 0;
        int promptHeight = 0;
        Ask(script, longPrompt, [&](frmInputBox& box) {
            grownHeight = ClientTwips(box.height());
            grownWidth = ClientTwips(box.width());
            inputTop = ClientTwips(box.txtInput()->y());
            promptHeight = ClientTwips(box.lblPrompt()->height());
            box.cmdButton(1)->click();
        });
        // The sums below hold only when the prompt outgrows its design height, so a shorter one
        // stops the test here.
        ASSERT_GT(promptHeight, 1215 * v);
        // On the design screen a prompt 2000 twips high gives 785 extra: the box becomes 2585 high
        // and the input moves down to 2145. The tolerance of 30 absorbs rounding to pixels.
        const double extra = promptHeight - 1215 * v;
        EXPECT_NEAR(grownHeight, 1800 * v + extra, 30);
        EXPECT_NEAR(grownWidth, 5355 * h, 30);
        EXPECT_NEAR(inputTop, 1360 * v + extra, 30);

        // Asked on the same loaded box, so growth left over from the long prompt would show here.
        int shortHeight = 0;
        Ask(script, QStringLiteral("Name"), [&](frmInputBox& box) {
            shortHeight = ClientTwips(box.height());
            box.cmdButton(1)->click();
        });
        EXPECT_NEAR(shortHeight, 1800 * v, 30);
    }
    // Drops the box scaled for the last screen, so that later tests load a fresh one.
    forms::FormRegistry::DestroyAll();
}

TEST_F(InputBoxTest, MaskTitleAndDefault) {
    Box().setPasswordProtect(true);
    Box().setDefault(QStringLiteral("old"));
    QString shown;
    QString held;
    QString caption;
    QString selected;
    // Registered directly because Ask would set the title to Kvo, and this case needs an empty
    // one.
    script.onModal([&](forms::FormBase& form) {
        auto& box = static_cast<frmInputBox&>(form);
        caption = box.Caption();
        // The default arrives selected, so typing abc replaces old instead of being added to it.
        selected = box.txtInput()->selectedText();
        QTest::keyClicks(box.txtInput(), QStringLiteral("abc"));
        shown = box.txtInput()->displayText();
        held = box.txtInput()->text();
        box.cmdButton(1)->click();
    });
    Box().setPrompt(QStringLiteral("Password"));
    Box().setTitle(QString());
    Box().Display();
    // TearDown resets only the digit flag, so the mask and default are undone here.
    Box().setPasswordProtect(false);
    Box().setDefault(QString());
    EXPECT_EQ(caption, QString());
    EXPECT_EQ(selected, QStringLiteral("old"));
    EXPECT_EQ(held, QStringLiteral("abc"));
    EXPECT_EQ(shown, QStringLiteral("***"));
}

// Without a scripted prompt the prompt service shows this box.
TEST(InputBoxService, ThePromptServiceAsksThroughTheInputBox) {
    prompt::IPrompt* before = prompt::InstallPrompt(nullptr);
    // Queued before the call, because input blocks; the timer fires inside the box's own event
    // loop.
    QTimer::singleShot(0, [] {
        QTest::keyClicks(Box().txtInput(), QStringLiteral("Theme"));
        Box().cmdButton(0)->click();
    });
    const std::optional<QString> named =
        prompt::Prompt().input(QStringLiteral("Theme name"), QStringLiteral("Kvo"), QString());
    QTimer::singleShot(0, [] { Box().cmdButton(1)->click(); });
    const std::optional<QString> cancelled =
        prompt::Prompt().input(QStringLiteral("Theme name"), QStringLiteral("Kvo"), QString());
    prompt::InstallPrompt(before);
    EXPECT_EQ(named, std::optional<QString>(QStringLiteral("Theme")));
    // Cancel yields no value at all, which a caller can tell apart from an empty text.
    EXPECT_EQ(cancelled, std::nullopt);
}

// The stock box takes what the name box would drop, at any length, and leaves the name box's
// digit flag as it was.
TEST(InputBoxService, TheStockBoxTakesEveryCharacter) {
    prompt::IPrompt* before = prompt::InstallPrompt(nullptr);
    // Types into whichever kind of box is asked for and confirms with Return, so both kinds go
    // through the same keys.
    const auto ask = [](bool stock, const QString& typed) {
        QTimer::singleShot(0, [typed] {
            QTest::keyClicks(Box().txtInput(), typed);
            QTest::keyClick(Box().txtInput(), Qt::Key_Return);
        });
        const QString title = QStringLiteral("New Theme Name");
        return stock ? prompt::Prompt().stockInput(QStringLiteral("Enter theme name."), title, {})
                     : prompt::Prompt().input(QStringLiteral("Enter theme name."), title, {});
    };
    funds::AllowDigitsInName() = true;
    EXPECT_EQ(ask(true, QStringLiteral("dark-1_x@y.z")), QStringLiteral("dark-1_x@y.z"));
    EXPECT_TRUE(funds::AllowDigitsInName());
    funds::AllowDigitsInName() = false;
    // The same box now filters again: the hyphen and the 1 are dropped. The stock call after it
    // takes twelve letters, two more than the name box keeps.
    EXPECT_EQ(ask(false, QStringLiteral("dark-1")), QStringLiteral("dark"));
    EXPECT_EQ(ask(true, QStringLiteral("abcdefghijkl")), QStringLiteral("abcdefghijkl"));
    EXPECT_FALSE(Box().isVisible());
    prompt::InstallPrompt(before);
}

// Return on an empty input closes the stock box with answer 1 and no message, where the name box
// would refuse and stay open.
TEST_F(InputBoxTest, TheStockBoxAnswersAnEmptyOk) {
    Box().setStock(true);
    Ask(script, QStringLiteral("Enter theme name."),
        [](frmInputBox& box) { QTest::keyClick(box.txtInput(), Qt::Key_Return); });
    Box().setStock(false);
    EXPECT_EQ(script.messageTexts(), QStringList{});
    EXPECT_EQ(Box().ButtonClicked(), 1);
    EXPECT_FALSE(Box().isVisible());
}

}  // namespace
