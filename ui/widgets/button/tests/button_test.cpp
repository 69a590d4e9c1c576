/*
 * Drives a real button inside a shown host window with simulated mouse, key and leave events, then
 * checks its state, signals, drawn pixels, saved settings and tip windows. Each test gets its own
 * fixture with the button and a second focusable widget, so nothing on the widgets carries over
 * between tests. Within a test the steps do build on one another: signal counts are running
 * totals, and the pointer, focus and toggle value stay as the previous step left them. Colours and
 * positions are read from the button's surface image rather than from the screen.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>

#include "testsupport/QtTestEnvironment.h"
#include "widgets/PropertyBag.h"
#include "widgets/button/ButtonDrawing.h"
#include "widgets/button/isButton.h"

namespace {

using widgets::isButton;
using widgets::PropertyBag;

// The host is a member and owns both children, so they are deleted with it after each test and
// need no TearDown.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(300, 100);
        button = new isButton(&host, QStringLiteral("cmdLevel"));
        button->setGeometry(10, 10, 90, 25);
        other = new QWidget(&host);
        // Gives the arrow and Tab keys somewhere to move the focus. It lies at x 200 to 239, clear
        // of the button, which ends at 99.
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(200, 10, 40, 20);
        host.show();
        // Focus and access key tests depend on an active window, so this comes before any test
        // body runs.
        QApplication::setActiveWindow(&host);
        QApplication::processEvents();
    }

    // From the host into the button, so that each entry is a real move.
    void Enter() {
        // Bare host, outside both children. Leave() does not move the pointer, so without this
        // step a second Enter() would start from inside the button.
        QTest::mouseMove(&host, QPoint(150, 80));
        QTest::mouseMove(button, QPoint(40, 12));
    }
    void Leave() {
        // Delivered at once by sendEvent, which does not take ownership, so the event can live on
        // the stack. The simulated pointer itself stays where it was.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
    }
    // Does not bring the pointer in first; tests that need the hot state call Enter() before it.
    void LeftClick() {
        QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 12));
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 12));
    }

    QWidget host;
    isButton* button = nullptr;
    QWidget* other = nullptr;
};

TEST_F(ButtonTest, StatesFollowThePointerTheMouseAndSpace) {
    QSignalSpy clicks(button, &isButton::Click);
    QSignalSpy enters(button, &isButton::MouseEnter);
    QSignalSpy leaves(button, &isButton::MouseLeave);
    struct Step {
        const char* what;
        std::function<void()> act;
        int state;
        int clicks;
    };
    // The order matters, as each step starts from the state left by the one before, and the last
    // number is the total of clicks so far. Space gives Click 2 on its release. In the double
    // click step the plain click gives 3, the second press only puts the button down, and its
    // release in the last step gives 4.
    const Step steps[] = {
        {"at rest", [] {}, isButton::StateNormal, 0},
        {"pointer enters", [&] { Enter(); }, isButton::StateHot, 0},
        {"left down", [&] { QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 12)); },
         isButton::StatePressed, 0},
        {"left up inside",
         [&] {
             QTest::mouseRelease(button, Qt::LeftButton, {}, {40, 12});
         },
         isButton::StateHot, 1},
        {"right click",
         [&] {
             QTest::mouseClick(button, Qt::RightButton, {}, {40, 12});
         },
         isButton::StateHot, 1},
        {"pointer leaves", [&] { Leave(); }, isButton::StateNormal, 1},
        {"space down", [&] { QTest::keyPress(button, Qt::Key_Space); }, isButton::StatePressed, 1},
        {"space up", [&] { QTest::keyRelease(button, Qt::Key_Space); }, isButton::StateNormal, 2},
        {"double click",
         [&] {
             Enter();
             LeftClick();
             QTest::mouseDClick(button, Qt::LeftButton, {}, QPoint(40, 12));
         },
         isButton::StatePressed, 3},
        {"up after the double click",
         [&] {
             QTest::mouseRelease(button, Qt::LeftButton, {}, {40, 12});
         },
         isButton::StateHot, 4},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(button->ButtonState(), s.state) << s.what;
        EXPECT_EQ(clicks.count(), s.clicks) << s.what;
    }
    // One entry from "pointer enters" and one from the Enter() in the double click step; presses,
    // keys and the right click add none.
    EXPECT_EQ(enters.count(), 2);
}

TEST_F(ButtonTest, ReleasedAfterThePointerLeftRaisesNoClick) {
    QSignalSpy clicks(button, &isButton::Click);
    Enter();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 12));
    // The leave notice is queued when the button comes up outside.
    QCoreApplication::postEvent(button, new QEvent(QEvent::Leave));
    // x = 150 is past the button's width of 90, so the release lands outside although the press
    // was inside. Unlike Leave(), the posted event waits in the queue, which then owns it.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 12));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(button->ButtonState(), isButton::StateNormal);
    // Released outside with the leave still to come: no Click either.
    Enter();
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(40, 12));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 12));
    // The spy was never cleared, so 0 covers both halves of the test.
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ButtonTest, ToggleGoesDownWithoutClickAndUpWithIt) {
    // Type 1 is the toggle, whose Value stays inverted after the mouse button comes up.
    button->setButtonType(1);
    QSignalSpy clicks(button, &isButton::Click);
    // Before any left click Space raises Click but does not invert the value.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(button->Value());

    Enter();
    // The first left click puts the toggle down: Value turns true while the count stays at 1, the
    // one raised by Space above.
    LeftClick();
    EXPECT_TRUE(button->Value());
    EXPECT_EQ(button->ButtonState(), isButton::StatePressed);
    EXPECT_EQ(clicks.count(), 1);
    Leave();
    EXPECT_EQ(button->ButtonState(), isButton::StatePressed);  // a down toggle stays pressed

    Enter();
    // The second left click lets it up again and raises Click, so the count goes from 1 to 2, and
    // the state is hot because the pointer is still inside.
    LeftClick();
    EXPECT_FALSE(button->Value());
    EXPECT_EQ(button->ButtonState(), isButton::StateHot);
    EXPECT_EQ(clicks.count(), 2);

    // After a left click Space does invert the value, and it raises Click in both directions,
    // unlike the mouse: 2 becomes 3 going down and 4 coming up.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_TRUE(button->Value());
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_FALSE(button->Value());
    EXPECT_EQ(clicks.count(), 4);

    // After a right click Space no longer inverts it.
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(40, 12));
    // Click is still raised, which makes 5, but Value stays false.
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_FALSE(button->Value());
    EXPECT_EQ(clicks.count(), 5);
}

TEST_F(ButtonTest, KeysMoveTheFocusAndTheAccessKeyClicks) {
    QSignalSpy clicks(button, &isButton::Click);
    QSignalSpy leaves(button, &isButton::MouseLeave);
    button->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(button->HasFocus());
    // An arrow key and Tab both move the focus away, but only Tab raises MouseLeave, hence 0 here
    // and 1 after Tab. The focus has to be put back in between, as each key is sent to test
    // leaving the button.
    QTest::keyClick(button, Qt::Key_Right);
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(leaves.count(), 0);
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Tab);
    EXPECT_EQ(leaves.count(), 1);
    EXPECT_FALSE(button->hasFocus());
    EXPECT_EQ(clicks.count(), 0);

    button->setButtonType(1);
    button->setCaption(QStringLiteral("&Buy"));
    // Sent to the host, not the button, so the key has to find the button through the & in its
    // caption. Going down this way raises Click, which a left click on a toggle does not, and it
    // inverts the value with no left click before it.
    QTest::keyClick(&host, Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(button->Value());
    EXPECT_EQ(button->ButtonState(), isButton::StateNormal);  // kept hot until the next repaint
}

TEST_F(ButtonTest, DisabledAndDesignTimeLooks) {
    QSignalSpy clicks(button, &isButton::Click);
    QSignalSpy notices(button, &isButton::PropertyChanged);
    button->setEnabled(false);
    EXPECT_EQ(button->ButtonState(), isButton::StateDisabled);
    // Fatal, since the next line reads the first entry. The signal's first argument is the name of
    // the property that changed.
    ASSERT_EQ(notices.count(), 1);
    EXPECT_EQ(notices.at(0).at(0).toString(), QStringLiteral("Enabled"));
    Enter();
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(40, 12));
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(button->ButtonState(), isButton::StateDisabled);
    EXPECT_EQ(clicks.count(), 0);
    button->setEnabled(true);
    // Enabling goes back to normal and not to hot, even though Enter() has moved the pointer over
    // the button meanwhile.
    EXPECT_EQ(button->ButtonState(), isButton::StateNormal);

    // At design time every style but 5 is drawn hot; style 5 keeps the stored state.
    button->setStyle(5);
    button->setUserMode(false);
    EXPECT_EQ(button->ButtonState(), isButton::StateNormal);
    for (int style : {0, 1, 2, 3, 4, 6, 7, 8, 9, 10}) {
        button->setStyle(style);
        EXPECT_EQ(button->ButtonState(), isButton::StateHot) << style;
    }
    // The pointer still moves in, but at design time the button does not report it.
    QSignalSpy enters(button, &isButton::MouseEnter);
    Enter();
    EXPECT_EQ(enters.count(), 0);
}

TEST_F(ButtonTest, FaceColoursOfTheFlatStyles) {
    using widgets::button::FromRgb;
    using widgets::button::LightenColor;
    // An empty caption keeps text off the centre pixel (45, 12) of the 90 by 25 face, which is
    // sampled below.
    button->setCaption(QString());
    button->setUseCustomColors(true);
    button->setBackColor(0x204060);
    button->setHighlightColor(0x00A0FF);
    // Disabled: style 0 fills with the highlight colour, styles 1 to 4 with the back colour.
    button->setEnabled(false);
    // Pairs of style and expected fill. Style 4 differs from 1 to 3 in that the back colour first
    // goes through LightenColor with 32.
    const std::pair<int, int32_t> disabled[] = {{0, 0x00A0FF},
                                                {1, 0x204060},
                                                {2, 0x204060},
                                                {3, 0x204060},
                                                {4, LightenColor(0x204060, 32)}};
    for (const auto& [style, fill] : disabled) {
        button->setStyle(style);
        EXPECT_EQ(FromRgb(button->surface().pixel(45, 12)), fill) << style;
    }
    button->setEnabled(true);

    // Style 0's black frame: the host's default button without the focus, or a focused one
    // with ShowFocus.
    button->setStyle(0);
    // Samples the middle of the top edge, where 0 means black. The surface is read anew on each
    // call, so the same check serves after every change below.
    const auto framed = [&] { return FromRgb(button->surface().pixel(45, 0)) == 0; };
    EXPECT_FALSE(framed());
    button->setDisplayAsDefault(true);
    EXPECT_TRUE(framed());
    // Taking the focus removes the default button's frame, and ShowFocus then brings it back, so
    // the four checks read no, yes, no, yes.
    button->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(framed());
    button->setShowFocus(true);
    EXPECT_TRUE(framed());
}

TEST_F(ButtonTest, StyleSixFallsBackWithoutThemes) {
    // A static switch that acts on the class and not on this one button, so it is turned on again
    // straight after the write for the sake of the tests that follow. The fallback is chosen while
    // Style is being written: 6 is stored as 5, and having themes back does not undo that.
    isButton::SetVisualThemesEnabled(false);
    button->setNonThemeStyle(5);
    button->setStyle(6);
    isButton::SetVisualThemesEnabled(true);
    EXPECT_EQ(button->Style(), 5);
    button->Refresh();
    EXPECT_EQ(button->Style(), 5);  // stays until Style is written again
    button->setStyle(6);
    EXPECT_EQ(button->Style(), 6);
}

TEST_F(ButtonTest, LayoutSizeIconAndCaptionPlaces) {
    // At 15 twips to the pixel, 300 twips are 20 pixels, so both 10 and 12 are raised to 20.
    button->resize(10, 12);
    EXPECT_EQ(button->size(), QSize(20, 20));  // 300 twips at the least

    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(255, 0, 0));
    button->setStyle(1);
    // Odd sizes on purpose: (41 - 16) / 2 = 12.5 and (23 - 16) / 2 = 3.5, so centring the icon has
    // to round both ways.
    button->resize(41, 23);
    button->setIconAlign(0);
    button->setIcon(icon);
    button->setCaption(QString());
    // Searches row by row, and since the icon is a solid red square, the first hit is its top left
    // corner. (-1, -1) means that no red pixel was drawn.
    const auto iconAt = [&] {
        const QImage& s = button->surface();
        for (int y = 0; y < s.height(); ++y) {
            for (int x = 0; x < s.width(); ++x) {
                if (s.pixel(x, y) == qRgb(255, 0, 0)) {
                    return QPoint(x, y);
                }
            }
        }
        return QPoint(-1, -1);
    };
    EXPECT_EQ(iconAt(), QPoint(12, 4));  // 12.5 and 3.5 round to the even 12 and 4
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(iconAt(), QPoint(13, 5));  // sinks with the button
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(20, 10));

    button->setCaption(QStringLiteral("Split"));
    button->setCaptionAlign(3);
    button->setStyle(9);
    EXPECT_EQ(button->CaptionRect().top(), 3);  // half the style's icon margin of 6
    EXPECT_EQ(button->CaptionFormat(), 0x11);
    button->setCaptionAlign(0);
    EXPECT_EQ(button->CaptionFormat(), 0x15);
    button->setRightToLeft(true);
    button->setCaptionAlign(1);
    // Direction and alignment both changed since the last reading, so this checks them together:
    // against 0x15, bit 0x20000 is now set and bit 0x01 is clear.
    EXPECT_EQ(button->CaptionFormat(), 0x20014);
    button->setStyle(42);  // no face, the icon and caption still drawn
    EXPECT_EQ(button->Style(), 42);
    EXPECT_NE(iconAt(), QPoint(-1, -1));
}

TEST_F(ButtonTest, SavedSettingsComeBackWithTheirDefaults) {
    // A new button takes its name as its caption.
    EXPECT_EQ(button->Caption(), QStringLiteral("cmdLevel"));
    PropertyBag bag;
    button->WriteProperties(bag);
    // Values equal to their stored default are left out of the bag, but Icon is written even
    // though none has been set here.
    EXPECT_TRUE(bag.contains(u"Icon"));
    EXPECT_TRUE(bag.contains(u"Style"));  // 0 differs from the stored default 3
    EXPECT_FALSE(bag.contains(u"Enabled"));
    EXPECT_FALSE(bag.contains(u"BackColor"));

    button->setCaption(QString());
    button->setToolTipTitle(QStringLiteral("Depth"));
    button->setToolTipText(QStringLiteral("Best five"));
    button->setStyle(7);
    button->setBackColor(0x123456);
    button->setButtonType(1);
    button->setValue(true);
    button->setRightToLeft(true);
    // Empties the bag so that keys from the first write cannot pass for keys of the second.
    bag.clear();
    button->WriteProperties(bag);
    // An empty caption is not stored, and a missing one must read back as empty rather than as the
    // new button's name; the loaded caption below checks that.
    EXPECT_FALSE(bag.contains(u"Caption"));
    // True is stored as -1, not 1.
    EXPECT_EQ(bag.read(u"bRTLText").toInt(), -1);
    // Goes through the saved form and back, so the format is tested along with the properties. The
    // result has to be checked before it is dereferenced.
    const auto saved = PropertyBag::load(bag.save());
    ASSERT_TRUE(saved);

    isButton loaded(&host, QStringLiteral("cmdOther"));
    loaded.ReadProperties(*saved);
    EXPECT_TRUE(loaded.Caption().isEmpty());
    EXPECT_EQ(loaded.ToolTipTitle(), QStringLiteral("Depth"));  // read through "Tooltiptitle"
    EXPECT_EQ(loaded.ToolTipText(), QStringLiteral("Best five"));
    // With no pointer over the button, its own tip text is also the widget's ordinary tool tip.
    EXPECT_EQ(loaded.toolTip(), QStringLiteral("Best five"));
    EXPECT_EQ(loaded.Style(), 7);
    EXPECT_EQ(loaded.BackColor(), 0x123456U);
    EXPECT_TRUE(loaded.Value());
    EXPECT_TRUE(loaded.RightToLeft());
    EXPECT_EQ(loaded.NonThemeStyle(), 0);  // written, since 0 differs from 5

    // An empty store gives the read defaults, the tip colours crosswise.
    isButton fresh(&host, QStringLiteral("cmdFresh"));
    // Read defaults are not the values of a new button: Style starts at 0 and becomes 3 here. That
    // is why a Style of 0 has to be written to the bag to survive.
    fresh.ReadProperties(PropertyBag());
    EXPECT_EQ(fresh.Style(), 3);
    EXPECT_EQ(fresh.NonThemeStyle(), 5);
    EXPECT_EQ(fresh.MaskColor(), 0xC0C0C0U);
    EXPECT_TRUE(fresh.RoundedBordersByTheme());
    EXPECT_EQ(fresh.ToolTipBackColor(),
              static_cast<uint32_t>(widgets::button::ResolveColor(0x80000017)));
    EXPECT_EQ(fresh.ToolTipForeColor(),
              static_cast<uint32_t>(widgets::button::ResolveColor(0x80000018)));
}

TEST_F(ButtonTest, TheTipStaysOnTheScreenAndOffTheButton) {
    button->setToolTipText(QStringLiteral("WORKSPACE"));
    button->setToolTipType(1);
    const QRect screen = host.screen()->availableGeometry();
    // Near the top the tip hangs below the button; at the bottom edge it stands above it.
    for (const int y : {screen.top() + 40, screen.bottom() + 1 - button->geometry().bottom() - 6}) {
        // The second position leaves too little room below. With a frameless host on a screen
        // whose last row is 1079, y is 1080 - 34 - 6 = 1040, so the button ends at row 1074 and
        // five rows remain.
        host.move(screen.left() + 20, y);
        QApplication::processEvents();
        // Ends the tip of the previous position, so that Enter() opens a new one, placed for where
        // the host is now.
        Leave();
        Enter();
        ASSERT_NE(button->toolTipWindow(), nullptr);
        const QWidget& tip = *button->toolTipWindow();
        // The geometry is read only once the tip is up. It and the button's face are both in
        // screen coordinates, which the comparisons need.
        ASSERT_TRUE(uitest::WaitFor([&] { return tip.isVisible(); }));
        const QRect shown = tip.frameGeometry();
        const QRect face(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(screen.contains(shown)) << y;
        EXPECT_FALSE(shown.intersects(face)) << y;
    }
}

TEST_F(ButtonTest, OwnTipWhileThePointerIsOver) {
    button->setToolTip(QStringLiteral("Host text"));
    button->setToolTipTitle(QStringLiteral("Level"));
    button->setToolTipIcon(1);
    Enter();
    ASSERT_NE(button->toolTipWindow(), nullptr);
    // While the button shows its own tip, the widget's tool tip is emptied, so Qt has no text for
    // a second one. The text is kept in ToolTipText and comes back to the widget on leaving, with
    // any changes made meanwhile.
    EXPECT_TRUE(button->toolTip().isEmpty());
    EXPECT_EQ(button->ToolTipText(), QStringLiteral("Host text"));
    button->setToolTipText(QStringLiteral("New"));
    button->setToolTipText(QStringLiteral("Newer"));
    // Two rewrites while the tip is up must still leave a single tip window among the button's
    // children; one that stayed behind after a rewrite would raise the count.
    const QList<QWidget*> children = button->findChildren<QWidget*>();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](QWidget* w) { return w->windowType() == Qt::ToolTip; }),
              1);
    Leave();
    EXPECT_EQ(button->toolTipWindow(), nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Newer"));

    // Disabled: no tip of its own; the text written stays the host's.
    button->setEnabled(false);
    // Goes straight to the widget's tool tip and opens no window.
    button->setToolTipText(QStringLiteral("Off"));
    EXPECT_EQ(button->toolTipWindow(), nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Off"));
    EXPECT_EQ(isButton::Version(), QStringLiteral("1.0"));
}

TEST_F(ButtonTest, AboutBoxFloatsAndAClickHidesIt) {
    button->About();
    QWidget* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The box is a top level window that About() does not return, so it is found by its exact
        // title.
        if (w->windowTitle() == QStringLiteral("About isButton 1.0") && w->isVisible()) {
            box = w;
        }
    }
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(box->grab().isNull());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(box->isVisible());
    // The same pointer is checked again: the click only hid the box, and a second About() shows
    // that same window.
    button->About();
    EXPECT_TRUE(box->isVisible());
}

}  // namespace
