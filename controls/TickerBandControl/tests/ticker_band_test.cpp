// The ticker band: its message pictures, the strip it keeps, the scroll-in, Refresh and the
// panel's events, on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <memory>

#include "pelk/platform/library.h"
#include "testsupport/QtTestEnvironment.h"
#include "ticker_panel.h"

namespace {

using ticker::TickerPanel;

// Stops at the first pixel that passes. QRect's right() and bottom() are inclusive, hence the <=,
// and the area must lie inside the image.
bool HasColour(const QImage& image, QRect area, const std::function<bool(QColor)>& test) {
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (test(image.pixelColor(x, y))) {
                return true;
            }
        }
    }
    return false;
}

// The limits leave room for smoothed glyph edges but shut out the gradient, whose greys from 255
// down to 192 have red and green far above 90.
bool Bluish(QColor c) {
    return c.blue() > 150 && c.red() < 90 && c.green() < 90;
}
bool Reddish(QColor c) {
    return c.red() > 150 && c.blue() < 90 && c.green() < 90;
}

TEST(TickerBandGradient, LinesStepFromTheFirstColourAndEndAStepShortOfTheSecond) {
    // Three columns wide, so that reading columns 0, 2 and 1 below also shows that each line is
    // filled across.
    QImage image(3, 16, QImage::Format_ARGB32_Premultiplied);
    ticker::PaintGradient(image, 3, 16, 0xFFFFFF, 0xC0C0C0);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(2, 1), QColor(252, 252, 252));   // 255 + ceil(-63 / 16)
    EXPECT_EQ(image.pixelColor(1, 15), QColor(196, 196, 196));  // 255 + ceil(-63 / 16 * 15)
}

TEST(TickerBandItem, TheKindGivesTheTextColourAndTheArrowRoomIsAlwaysKept) {
    const QImage plain = ticker::TickerItem(" ABC", 0);
    const QImage up = ticker::TickerItem(" ABC", 1);
    const QImage down = ticker::TickerItem(" ABC", 2);
    ASSERT_EQ(plain.size(), up.size());
    // 14 is the arrow room, which the plain item has as well; what is left is the text's width.
    const int textWidth = plain.width() - 14;
    const QRect text(0, 0, textWidth, plain.height());
    // The item is as high as the font, which may be less than 14 lines; the min keeps the area
    // inside the picture.
    const QRect arrow(textWidth, 0, 14, std::min(14, plain.height()));
    // Only the black text can be this dark, as the gradient does not go below 192.
    EXPECT_TRUE(HasColour(plain, text, [](QColor c) { return c.lightness() < 60; }));
    EXPECT_FALSE(HasColour(plain, text, Bluish));
    EXPECT_TRUE(HasColour(up, text, Bluish));
    EXPECT_TRUE(HasColour(down, text, Reddish));
    // Kind 0: the room is plain gradient.
    QImage gradient(1, plain.height(), QImage::Format_ARGB32_Premultiplied);
    // One column is enough to compare with, because each gradient line has a single colour.
    ticker::PaintGradient(gradient, 1, plain.height(), 0xFFFFFF, 0xC0C0C0);
    for (int y = 0; y < plain.height(); ++y) {
        EXPECT_EQ(plain.pixelColor(plain.width() - 1, y), gradient.pixelColor(0, y));
    }
    EXPECT_TRUE(HasColour(up, arrow, Bluish));
    EXPECT_TRUE(HasColour(down, arrow, Reddish));
}

// Gives each test a fresh, visible panel of 300 x 20. It has to be shown: Qt holds back the resize
// events of a hidden widget, and the tests expect them during resize().
class TickerBandTest : public ::testing::Test {
protected:
    void SetUp() override {
        panel = std::make_unique<TickerPanel>();
        panel->resize(300, 20);
        panel->show();
        // A failed assertion here keeps the test body from running on a panel that is not on
        // screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    }
    // Also true for an empty strip, where both sides are 0, so it says something only after a
    // message was set.
    bool scrolledIn() const { return panel->shownColumns() == panel->strip().width(); }
    std::unique_ptr<TickerPanel> panel;
};

TEST_F(TickerBandTest, TheStartTextShowsUntilInitialise) {
    EXPECT_EQ(panel->labelText(), "InitializeControl");
    panel->Initialise();
    EXPECT_EQ(panel->labelText(), "");
    // The limit is the width at the time of Initialise, here the 300 given in SetUp.
    EXPECT_EQ(panel->stripLimit(), 300);
    EXPECT_TRUE(panel->strip().isNull());
}

TEST_F(TickerBandTest, TheBandScrollsInFromTheRightWithoutBlockingTheCaller) {
    panel->Initialise();
    panel->SetTickerMsg(1, "ABC");
    // The leading space is the one SetTickerMsg puts before the message; without it the widths
    // would differ.
    const QImage item = ticker::TickerItem(" ABC", 1);
    EXPECT_EQ(panel->strip().size(), item.size());
    EXPECT_EQ(panel->height(), item.height());  // the panel takes the text's height
    // The timer can tick only when events are processed, and none have been since the call.
    EXPECT_LT(panel->shownColumns(), panel->strip().width());
    ASSERT_TRUE(uitest::WaitFor([&] { return scrolledIn(); }));

    // The whole strip stands right-aligned in the label area (inside the 1-pixel bevel).
    const QImage shot = panel->grab().toImage();
    // The same sum as in paintEvent once all columns show: label left 1, plus the panel's width,
    // minus the strip's.
    const int left = 1 + panel->width() - panel->strip().width();
    const int x = panel->strip().width() / 2;
    EXPECT_EQ(shot.pixelColor(left + x, 1 + 2), panel->strip().pixelColor(x, 2));

    // A message during a scroll joins the band and the scroll starts again.
    panel->SetTickerMsg(2, "DEF");
    panel->SetTickerMsg(0, "GHI");
    // The plain sum holds because these short items keep the strip within the limit of 300, so
    // nothing drops off at the left.
    EXPECT_EQ(panel->strip().width(), item.width() + ticker::TickerItem(" DEF", 2).width() +
                                          ticker::TickerItem(" GHI", 0).width());
    EXPECT_TRUE(uitest::WaitFor([&] { return scrolledIn(); }));
}

TEST_F(TickerBandTest, OnceWiderThanTheControlTheStripDropsAsMuchAtTheLeftAsItAdds) {
    panel->Initialise();
    // Nothing is dropped while the strip is at or below the limit, so each pass makes it wider and
    // the loop ends at the first width over 300.
    while (panel->strip().isNull() || panel->strip().width() <= panel->stripLimit()) {
        panel->SetTickerMsg(1, "RELMONT 2450.50");
    }
    const QImage before = panel->strip();
    const QImage item = ticker::TickerItem(" TECSO 3300", 2);
    panel->SetTickerMsg(2, "TECSO 3300");
    // The item's width is cut off and then added again. This needs an item narrower than the
    // strip, or the item alone would be left.
    ASSERT_EQ(panel->strip().width(), before.width());
    // The old columns moved left by the item's width; the item fills the right end.
    const int y = before.height() / 2;
    EXPECT_EQ(panel->strip().pixelColor(0, y), before.pixelColor(item.width(), y));
    EXPECT_EQ(panel->strip().pixelColor(panel->strip().width() - 1, y),
              item.pixelColor(item.width() - 1, y));
}

TEST_F(TickerBandTest, RefreshRedrawsOnceAfterTheIntervalAndASecondCallCancels) {
    panel->Refresh(20);
    EXPECT_TRUE(panel->repaintPending());
    // RepaintStrip stops the timer when it fires, so the end of the pending state means the redraw
    // was asked for.
    EXPECT_TRUE(uitest::WaitFor([&] { return !panel->repaintPending(); }));
    // The first call starts the timer and the second finds it active and stops it, with no events
    // handled in between.
    panel->Refresh(20);
    panel->Refresh(20);
    EXPECT_FALSE(panel->repaintPending());
}

TEST_F(TickerBandTest, SetWidthAndSetGradientColorChangeNothingDrawn) {
    panel->Initialise();
    panel->SetTickerMsg(0, "ABC");
    ASSERT_TRUE(uitest::WaitFor([&] { return scrolledIn(); }));
    const QImage before = panel->grab().toImage();
    panel->SetWidth(10);
    panel->SetGradientColor(0x0000FF, 0x00FF00);
    // The colours must be set before this message, because an item's gradient is painted once,
    // when the message is added.
    panel->SetTickerMsg(0, "ABC");
    ASSERT_TRUE(uitest::WaitFor([&] { return scrolledIn(); }));
    const QImage after = panel->grab().toImage();
    // The newest item looks the same: still white to silver.
    const int right = panel->width() - 2;
    EXPECT_EQ(after.pixelColor(right - 20, 3), before.pixelColor(right - 20, 3));
    EXPECT_EQ(panel->width(), 300);
}

TEST_F(TickerBandTest, ResizeEventsTakeTheHostsValues) {
    int resized = 0;
    panel->events().OnResize = [&] { ++resized; };
    // The handler changes only the width it was given by reference: 400 comes back as 250, and the
    // panel resizes itself to that within the call below.
    panel->events().OnCanResize = [](int32_t& w, int32_t&, bool&) { w = std::min(w, 250); };
    panel->resize(400, 20);
    EXPECT_EQ(panel->width(), 250);
    // A refusal sends the panel back to its old size, so the request for 200 leaves it at 250.
    panel->events().OnCanResize = [](int32_t&, int32_t&, bool& allowed) { allowed = false; };
    panel->resize(200, 20);
    EXPECT_EQ(panel->width(), 250);
    panel->events().OnCanResize = {};
    // The other three values go back as they came; a maximum width of 0 means no limit and must
    // not shrink the panel.
    panel->events().OnConstrainedResize = [](int32_t&, int32_t&, int32_t&, int32_t& maxH) {
        maxH = 30;
    };
    panel->resize(250, 25);
    EXPECT_EQ(panel->maximumHeight(), 30);
    // One for each of the three resize() calls, as the panel's own corrections raise none. The
    // check leaves room for further resizes by the platform.
    EXPECT_GE(resized, 3);
}

TEST_F(TickerBandTest, ClicksRaiseOnClickAndADoubleClickOnDblClick) {
    int clicks = 0;
    int doubles = 0;
    panel->events().OnClick = [&] { ++clicks; };
    panel->events().OnDblClick = [&] { ++doubles; };
    const QPoint at(10, 5);
    // Sends the event straight to the panel, without window system timing. On a release the
    // pressed button is no longer in the set of buttons held down, hence NoButton.
    const auto send = [&](QEvent::Type type) {
        QMouseEvent event(type, at, panel->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(panel.get(), &event);
    };
    send(QEvent::MouseButtonPress);
    send(QEvent::MouseButtonRelease);
    // Takes the place of the second press, as in Qt's own order of events.
    send(QEvent::MouseButtonDblClick);
    send(QEvent::MouseButtonRelease);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
}

TEST(TickerBandLibrary, TheControlIsCreatedThroughTheFactoryBoundByName) {
    const uint32_t library = platform::LoadLibrary("TickerBandControl.dll");
    ASSERT_NE(library, 0u);
    auto* create =
        platform::BindProc<controls::CreateTickerPanelXFn>(library, controls::kTickerBandFactory);
    ASSERT_NE(create, nullptr);
    // The host owns the control and deletes it at the end of the test; the interface's protected
    // destructor rules out a delete through the pointer.
    QWidget host;
    controls::ITickerPanel* control = create(&host);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->widget()->parentWidget(), &host);
    control->Initialise();
    control->SetTickerMsg(1, "ABC");
    // The default colour, system colour index 15, read through the interface.
    EXPECT_EQ(control->Color(), 0x8000000Fu);
}

}  // namespace
