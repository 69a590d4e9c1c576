// The caption strip: the scroll steps and their wrap, caption writes while it scrolls, the
// timer, the stored settings, the late-bound members and the factory bound by name.

#include <gtest/gtest.h>

#include <QApplication>

#include "core/vb/VbError.h"
#include "ctl_ticker.h"
#include "pelk/platform/library.h"
#include "testsupport/QtTestEnvironment.h"
#include "widgets/PropertyBag.h"

namespace {

using tape::CtlTicker;

// The order of the members matters. The host is built first because the strip takes it as parent,
// and the strip is destroyed first, which takes it off the host's list of children; the other way
// round the host would try to delete a member it did not allocate.
class TapeStripTest : public ::testing::Test {
protected:
    TapeStripTest() : strip(&host) {
        // The tests compare with CaptionWidth and not with fixed numbers, so they hold whichever
        // font Qt finds for this name.
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSizeF(8.25);
        font.setBold(true);
        strip.put_Font(font);
        strip.put_RepeatSpacing(4);
    }
    QWidget host;
    CtlTicker strip;
};

// Follows the strip with a sum of its own: 30 less for each step until the offset is beyond the
// caption's width, where it must become the spacing, 4, and not a value carried over from the last
// step.
TEST_F(TapeStripTest, LeftwardStepsWrapToTheSpacingOnceTheCopyHasLeft) {
    strip.put_XChange(-30);
    strip.put_Caption(QStringLiteral("Welcome DEALER1 | NSE Capital Market member"));
    const float width = strip.CaptionWidth();
    // Ensures a caption long enough for several steps of 30 before the wrap.
    ASSERT_GT(width, 300);
    // The caption write stepped once already; count from there.
    float expected = strip.Offset();
    for (int step = 0; step < 1000; ++step) {
        strip.DrawTicker();
        expected -= 30;
        // Strictly past the width: an offset of exactly minus the width does not wrap yet.
        if (-width > expected) {
            EXPECT_EQ(strip.Offset(), 4.0f) << "step " << step;
            return;
        }
        ASSERT_EQ(strip.Offset(), expected);
    }
    FAIL() << "the strip never wrapped";
}

TEST_F(TapeStripTest, RightwardStepsAndStandingStill) {
    strip.put_XChange(0);
    strip.put_Caption(QStringLiteral("NSE"));
    // The longer default caption had left the offset beyond the width of NSE, so the caption write
    // has wrapped it to the spacing, 4, and a step of 0 keeps it there.
    const float start = strip.Offset();
    strip.DrawTicker();
    EXPECT_EQ(strip.Offset(), start);

    strip.put_XChange(5);
    strip.DrawTicker();  // 0 + 5 is past 0: back by the caption and the spacing
    // One caption and one gap to the left of 0; the next step adds a plain 5 because the sum is
    // still below 0.
    const float wrapped = -strip.CaptionWidth() - 4;
    EXPECT_EQ(strip.Offset(), wrapped);
    strip.DrawTicker();
    EXPECT_EQ(strip.Offset(), wrapped + 5);
    // Writing XChange neither draws nor steps.
    strip.put_XChange(-30);
    EXPECT_EQ(strip.Offset(), wrapped + 5);
    // A repaint only draws.
    strip.resize(300, 20);
    strip.show();
    strip.repaint();
    EXPECT_EQ(strip.Offset(), wrapped + 5);
}

// The host appends one membership text per segment after log-on; the scroll goes on.
TEST_F(TapeStripTest, ACaptionGrownThreeTimesKeepsScrolling) {
    strip.put_Interval(1);
    strip.put_XChange(-30);
    strip.put_Enabled(true);
    strip.put_Caption(QStringLiteral("Welcome DEALER1"));
    // The timer is on by now, but it fires only when events are processed. None are in these
    // loops, so each offset can be compared exactly.
    for (int i = 0; i < 5; ++i) {
        strip.DrawTicker();
    }
    for (const char* member : {" | NSE CM member", " | NSE FO member", " | BSE CM member"}) {
        const float before = strip.Offset();
        const float widthBefore = strip.CaptionWidth();
        strip.put_Caption(strip.Caption() + QLatin1String(member));
        EXPECT_GT(strip.CaptionWidth(), widthBefore);
        // One caption write makes one step. The longer text moves the wrap point further left, so
        // the step is a plain 30 less, with no restart.
        EXPECT_EQ(strip.Offset(), before - 30) << member;
        EXPECT_TRUE(strip.timerRunning());
    }
    EXPECT_EQ(strip.timerPeriod(), CtlTicker::kShortestPeriod);
    EXPECT_EQ(strip.Interval(), 1);
    // The real timer moves it.
    const float before = strip.Offset();
    // Waiting lets events run, so here the ticks arrive; the wait is needed because nothing else
    // calls DrawTicker.
    ASSERT_TRUE(uitest::WaitFor([&] { return strip.Offset() != before; }, 1000));
}

TEST_F(TapeStripTest, TimerRules) {
    strip.put_Interval(0);
    strip.put_Enabled(true);
    // Enabled alone is not enough: a period of 0 keeps the timer stopped, and the Interval write
    // below starts it without Enabled being written again.
    EXPECT_FALSE(strip.timerRunning());
    strip.put_Interval(50);
    EXPECT_TRUE(strip.timerRunning());
    EXPECT_EQ(strip.timerPeriod(), 50);
    // An empty caption stops it; Enabled written again starts it, each tick only clearing.
    strip.put_Caption(QString());
    EXPECT_FALSE(strip.timerRunning());
    strip.put_Enabled(true);
    EXPECT_TRUE(strip.timerRunning());
    strip.put_Enabled(false);
    EXPECT_FALSE(strip.timerRunning());

    // In a designer the strip draws and never moves.
    CtlTicker designed(&host);
    // Set before the writes, because it is they that look at the mode.
    designed.setUserMode(false);
    designed.put_XChange(-30);
    designed.put_Caption(QStringLiteral("NSE"));
    designed.put_Enabled(true);
    // Read after the writes and not taken as 0: the constructor ran before the mode was changed
    // and had already made a step.
    const float still = designed.Offset();
    designed.DrawTicker();
    EXPECT_EQ(designed.Offset(), still);
    EXPECT_FALSE(designed.timerRunning());
}

// Reads a bag holding only some of the settings, then writes it out again. Names are found
// whatever their case, as "interval" and "XCHANGE" show, and RepeatSpacing, which is not in the
// bag, gets its default of 4.
TEST_F(TapeStripTest, StoredSettingsOfTheMainWindowInstance) {
    widgets::PropertyBag bag;
    bag.write(u"interval", 1);
    bag.write(u"XCHANGE", -30);
    bag.write(u"BackColor", static_cast<int32_t>(0x80000018));
    bag.write(u"ForeColor", 0);
    bag.write(u"Enabled", true);
    // An empty caption is a stored value like any other and must not turn back into the default
    // text.
    bag.write(u"Caption", QString());
    strip.ReadProperties(bag);
    EXPECT_EQ(strip.XChange(), -30);
    EXPECT_EQ(strip.Interval(), 1);
    EXPECT_EQ(strip.BackColor(), 0x80000018u);
    EXPECT_EQ(strip.RepeatSpacing(), 4);
    EXPECT_TRUE(strip.Enabled());
    EXPECT_TRUE(strip.Caption().isEmpty());
    EXPECT_TRUE(strip.timerRunning());  // enabled: it ticks, clearing the strip, until a caption

    widgets::PropertyBag written;
    strip.WriteProperties(written);
    // Values equal to their defaults are left out of the bag.
    EXPECT_FALSE(written.contains(u"RepeatSpacing"));
    EXPECT_FALSE(written.contains(u"AutoSize"));
    EXPECT_EQ(written.readInt(u"XChange", 1), -30);
    // The default text is passed as the fallback, so an empty result proves that the empty caption
    // was really written.
    EXPECT_EQ(written.readString(u"Caption", QStringLiteral("Ticker...")), QString());

    CtlTicker fresh(&host);
    EXPECT_EQ(fresh.Caption(), QStringLiteral("Ticker..."));
    EXPECT_EQ(fresh.XChange(), 1);
    EXPECT_EQ(fresh.RepeatSpacing(), 4);
    EXPECT_FALSE(fresh.Enabled());
}

TEST_F(TapeStripTest, MembersByDispatchIdentifierAndName) {
    using controls::CallKind;
    QStringList changed;
    // Collects the names in the order they are raised, for the comparison further down.
    strip.events().PropertyChanged = [&](const QString& name) { changed.push_back(name); };
    strip.Invoke(controls::kDispCaption, CallKind::PropertyPut, {QStringLiteral("BSE")});
    EXPECT_EQ(strip.Invoke(QStringLiteral("caption"), CallKind::PropertyGet, {}).toString(),
              QStringLiteral("BSE"));
    // A number may come as text: "-30" is converted to the property's type.
    strip.Invoke(controls::kDispXChange, CallKind::PropertyPut, {QStringLiteral("-30")});
    EXPECT_EQ(strip.XChange(), -30);
    strip.Invoke(QStringLiteral("Enabled"), CallKind::PropertyPut, {true});
    EXPECT_TRUE(strip.Enabled());
    // The signed form of the colour: -2147483624 + 4294967296 = 2147483672, which is 0x80000018.
    strip.Invoke(controls::kDispBackColor, CallKind::PropertyPut, {-2147483624});
    EXPECT_EQ(strip.BackColor(), 0x80000018u);
    // One entry per write, none for the read in between, and the names are the control's own
    // spelling.
    EXPECT_EQ(changed, (QStringList{"Caption", "XChange", "Enabled", "BackColor"}));
    // Gives 0 when nothing is raised, so a call that wrongly succeeds shows up as a mismatch.
    const auto errorOf = [&](auto call) {
        try {
            call();
        } catch (const err::VbError& e) {
            return e.number();
        }
        return 0;
    };
    // Three separate failures: an identifier that no row has, a write without its value, and a
    // value that is not a number.
    EXPECT_EQ(errorOf([&] { strip.Invoke(0x6803000A, CallKind::PropertyGet, {}); }), 438);
    EXPECT_EQ(errorOf([&] { strip.Invoke(controls::kDispInterval, CallKind::PropertyPut, {}); }),
              450);
    EXPECT_EQ(errorOf([&] {
                  strip.Invoke(controls::kDispInterval, CallKind::PropertyPut,
                               {QStringLiteral("x")});
              }),
              13);
}

TEST(TapeStripLibrary, TheControlIsCreatedThroughTheFactoryBoundByName) {
    const uint32_t library = platform::LoadLibrary("TapeStrip.dll");
    ASSERT_NE(library, 0u);
    // The function is found by its name alone, so its type has to be stated here and must agree
    // with the exported factory.
    auto* create =
        platform::BindProc<controls::CreatectlTickerFn>(library, controls::kTapeStripFactory);
    ASSERT_NE(create, nullptr);
    QWidget host;
    // The host is the parent and deletes the control when it goes out of scope, so the test must
    // not delete it.
    controls::ITapeStrip* control = create(&host);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->widget()->parentWidget(), &host);
    EXPECT_EQ(control->Caption(), QStringLiteral("Ticker..."));
}

}  // namespace
