/*
 * Drives widgets::Subclasser against a real QWidget and compares what the subclass owner hears
 * with what the widget handles itself. The fixture sends synthetic palette and style events, the
 * probe counts those that reach its own handler, and the owner records each call it gets. Event
 * log text is captured through a hook, so refusals are checked by their exact wording and order.
 * Each test has to subclass the window before it fills the before or after table with
 * WatchMessage.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <string>
#include <vector>

#include "core/forms/WindowIdentity.h"
#include "core/vb/VbError.h"
#include "pelk/platform/eventlog.h"
#include "testsupport/ErrorOf.h"
#include "widgets/button/Subclasser.h"

namespace {

using widgets::Subclasser;
namespace msg = widgets::msg;

// A widget that counts the events it handles itself.
class Probe : public QWidget {
public:
    int own = 0;

protected:
    // An event consumed before delivery does not arrive here, so own tells whether the widget's
    // own handling ran.
    bool event(QEvent* e) override {
        if (e->type() == QEvent::PaletteChange || e->type() == QEvent::StyleChange) {
            ++own;
        }
        return QWidget::event(e);
    }
};

// One call to the owner: the phase, the message number and the result as it stood on entry.
struct Heard {
    bool before;
    int32_t message;
    int32_t result;
};

class Owner : public widgets::SubclassOwner {
public:
    std::vector<Heard> heard;
    bool stop = false;
    int32_t replace = -1;
    // The call is recorded before anything is changed, so heard keeps the incoming result. handled
    // is written on every call and becomes true only in the before phase with stop set; a negative
    // replace leaves the result alone.
    void OnSubclassedMessage(bool before, bool& handled, int32_t& result, int32_t, int32_t message,
                             uintptr_t, intptr_t, int32_t&) override {
        heard.push_back({before, message, result});
        handled = before && stop;
        if (!before && replace >= 0) {
            result = replace;
        }
    }
};

class SubclassTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook captures this fixture, so TearDown has to clear it before log is destroyed.
        platform::SetEventLogHook([this](std::string_view, platform::EventType,
                                         std::string_view text) { log.emplace_back(text); });
    }
    void TearDown() override { platform::SetEventLogHook({}); }

    // sendEvent delivers synchronously, so an event on the stack is enough and a test can check
    // the outcome on its next line.
    void Send(QEvent::Type type) {
        QEvent e(type);
        QApplication::sendEvent(&window, &e);
    }

    // Declaration order matters: identity takes the address of window, and hWnd reads the id from
    // identity. engine comes last, so it is destroyed first, while the owner and the window still
    // exist.
    std::vector<std::string> log;
    Probe window;
    forms::WindowIdentity identity{&window, QStringLiteral("probe"), QStringLiteral("Probe")};
    int32_t hWnd = identity.id();
    Owner owner;
    Subclasser engine{QStringLiteral("isButton")};
};

TEST_F(SubclassTest, RefusesBadWindowsMissingHandlersAndASecondSubclass) {
    EXPECT_FALSE(engine.sc_Subclass(0, 0, 1, &owner, true));
    EXPECT_FALSE(engine.sc_Subclass(hWnd, 0, 1, nullptr, true));
    // With 2 as the third argument even a valid owner is refused, with the same text as a null
    // one.
    EXPECT_FALSE(engine.sc_Subclass(hWnd, 0, 2, &owner, true));
    // The 7 is the user value that GetWindowUserValue has to return further down.
    EXPECT_TRUE(engine.sc_Subclass(hWnd, 7, 1, &owner, true));
    EXPECT_FALSE(engine.sc_Subclass(hWnd, 0, 1, &owner, true));
    EXPECT_EQ(log, (std::vector<std::string>{"isButton.sc_Subclass: Invalid window handle",
                                             "isButton.sc_Subclass: Callback method not found",
                                             "isButton.sc_Subclass: Callback method not found",
                                             "isButton.sc_Subclass: Window handle is already "
                                             "subclassed"}));
    // The first subclassing still works.
    engine.WatchMessage(hWnd, msg::kSysColorChange, Subclasser::After);
    // The engine reports a palette change as kSysColorChange. Only the after table watches it, so
    // the owner is called once.
    Send(QEvent::PaletteChange);
    ASSERT_EQ(owner.heard.size(), 1U);
    EXPECT_EQ(engine.GetWindowUserValue(hWnd), 7);
    int32_t goneId = 0;
    {
        // The window and its identity both end with this block, but the number is kept: an id that
        // was once valid must be refused like 0.
        Probe gone;
        const forms::WindowIdentity id(&gone, QStringLiteral("x"), QStringLiteral("X"));
        goneId = id.id();
    }
    log.clear();
    EXPECT_FALSE(engine.sc_Subclass(goneId, 0, 1, &owner, true));
    EXPECT_EQ(log, std::vector<std::string>{"isButton.sc_Subclass: Invalid window handle"});
}

TEST_F(SubclassTest, MessageTablesKeepOneSlotPerMessageAndReuseFreedSlots) {
    ASSERT_TRUE(engine.sc_Subclass(hWnd, 0, 1, &owner, false));
    engine.WatchMessage(hWnd, 0x200, Subclasser::Before);
    engine.WatchMessage(hWnd, 0x200, Subclasser::Before);
    // Watching the same message twice takes one slot.
    EXPECT_EQ(engine.table(hWnd, Subclasser::Before)->count, 1);
    for (int32_t m = 1; m <= 30; ++m) {
        engine.WatchMessage(hWnd, 0x1000 + m, Subclasser::Before);
    }
    // 0x200 sits in entry 0 and the 30 new messages in entries 1 to 30, hence 31. 0x1005 is
    // therefore in entry 5, the one that 0x2000 takes over below without raising the count.
    EXPECT_EQ(engine.table(hWnd, Subclasser::Before)->count, 31);
    engine.UnwatchMessage(hWnd, 0x1005, Subclasser::Before);
    engine.WatchMessage(hWnd, 0x2000, Subclasser::Before);  // takes the freed slot
    auto t = *engine.table(hWnd, Subclasser::Before);
    EXPECT_EQ(t.count, 31);
    EXPECT_EQ(t.entries[5], 0x2000);
    engine.WatchMessage(hWnd, 0x2001, Subclasser::Before);
    EXPECT_EQ(engine.table(hWnd, Subclasser::Before)->count, 32);
    // The table has reached 32 entries. Unwatching frees a slot but makes no room here, so the
    // next new message is refused and logged.
    engine.UnwatchMessage(hWnd, 0x2001, Subclasser::Before);
    log.clear();
    engine.WatchMessage(hWnd, 0x2002, Subclasser::Before);  // full, even with a free slot
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0],
              "isButton.zAddMsg: Message table overflow. Either increase the value of Const "
              "MSG_ENTRIES or use ALL_MESSAGES instead of specific message values");
    log.clear();
    // Nothing was ever watched in the after table, so the removal finds no entry; the log gives
    // the message number in hexadecimal.
    engine.UnwatchMessage(hWnd, msg::kMouseLeave, Subclasser::After);
    EXPECT_EQ(log, std::vector<std::string>{"isButton.zDelMsg: Message &H2A3 not found in table"});
    // kAllMessages empties the whole table in one call, whatever single messages it held.
    engine.UnwatchMessage(hWnd, msg::kAllMessages, Subclasser::Before);
    EXPECT_EQ(engine.table(hWnd, Subclasser::Before)->count, 0);
}

TEST_F(SubclassTest, BeforeCanStopAMessageAndAfterCanReplaceTheResult) {
    ASSERT_TRUE(engine.sc_Subclass(hWnd, 0, 1, &owner, false));
    // Both phases are watched, so one call instead of two shows that stopping in the before phase
    // also skips the after phase.
    engine.WatchMessage(hWnd, msg::kSysColorChange, Subclasser::Both);
    owner.stop = true;
    Send(QEvent::PaletteChange);
    EXPECT_EQ(window.own, 0);  // neither the widget nor the after phase ran
    ASSERT_EQ(owner.heard.size(), 1U);
    EXPECT_TRUE(owner.heard[0].before);

    owner.stop = false;
    owner.heard.clear();
    Send(QEvent::PaletteChange);
    EXPECT_EQ(window.own, 1);
    // The before call comes first and the after call second, with the widget's own handling
    // between them.
    ASSERT_EQ(owner.heard.size(), 2U);
    EXPECT_FALSE(owner.heard[1].before);
    EXPECT_EQ(owner.heard[1].result, 1);  // the widget's own result

    // Every message, and none after emptying the table.
    owner.heard.clear();
    engine.WatchMessage(hWnd, msg::kAllMessages, Subclasser::After);
    Send(QEvent::StyleChange);
    // The number of calls is left open; only the last one has to be the theme change.
    ASSERT_FALSE(owner.heard.empty());
    EXPECT_EQ(owner.heard.back().message, msg::kThemeChanged);
    engine.UnwatchMessage(hWnd, msg::kAllMessages, Subclasser::Both);
    owner.heard.clear();
    Send(QEvent::StyleChange);
    EXPECT_TRUE(owner.heard.empty());
}

TEST_F(SubclassTest, UnsubclassedWindowKeepsWorkingAndIsGivenBackAtItsNextMessage) {
    ASSERT_TRUE(engine.sc_Subclass(hWnd, 0, 1, &owner, false));
    engine.WatchMessage(hWnd, msg::kSysColorChange, Subclasser::After);
    engine.sc_UnSubclass(hWnd);
    EXPECT_FALSE(engine.isSubclassed(hWnd));
    // The owner is cut off at once, while the widget still handles the event itself, so own goes
    // to 1.
    Send(QEvent::PaletteChange);
    EXPECT_TRUE(owner.heard.empty());
    EXPECT_EQ(window.own, 1);
    QApplication::processEvents();  // the released filter goes
    Send(QEvent::PaletteChange);
    EXPECT_EQ(window.own, 2);

    // Giving back a window that is not in the list logs and raises.
    log.clear();
    // This engine already has a list from the earlier subclassing, so a handle missing from it
    // raises kInvalidCall as well as logging.
    EXPECT_EQ(uitest::ErrorOf([&] { engine.sc_UnSubclass(hWnd); }), err::kInvalidCall);
    EXPECT_EQ(log, std::vector<std::string>{"isButton.zMap_hWnd: Window handle isn't subclassed"});
    // Without any list yet, it only logs.
    Subclasser fresh(QStringLiteral("isButton"));
    log.clear();
    fresh.sc_UnSubclass(hWnd);
    EXPECT_EQ(log,
              std::vector<std::string>{"isButton.sc_UnSubclass: Window handle isn't subclassed"});
}

}  // namespace
