/*
 * Checks four small pieces of the user interface: a splitter bar, a balloon tip, the Windows
 * version answer and the arrow pictures of the ticker. The splitter is tested as plain arithmetic
 * and then by dragging it with the mouse between two real widgets. The arrow tests write a theme
 * file, let Transparent read its colours and look at single pixels of the painted images. Those
 * colours and the label hook belong to Transparent and not to an object of the test, so they last
 * from one call to the next.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTest>

#include "core/session/SessionState.h"
#include "pelk/platform/paths.h"
#include "pelk/testsupport/temp_root.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/CBalloonToolTip.h"
#include "widgets/Transparent.h"
#include "widgets/ctlSplitterEx.h"
#include "widgets/mdlWinVer.h"

namespace {

TEST(SplitterTest, LayoutAndDragPercent) {
    // Mode 1 puts the parts side by side and mode 2 stacks them, with a gap of 100 between them.
    // At 30 percent the first part is 3000 of 10000, the second starts at 3100 and the remaining
    // 6900 is its width; stacked, 900 of 3000 leaves 2000 below the gap.
    const auto side = ctlSplitterEx::Layout(QRect(0, 0, 10000, 3000), 30, 1);
    EXPECT_EQ(side.first, QRect(0, 0, 3000, 3000));
    EXPECT_EQ(side.second, QRect(3100, 0, 6900, 3000));
    const auto stacked = ctlSplitterEx::Layout(QRect(0, 0, 10000, 3000), 30, 2);
    EXPECT_EQ(stacked.first, QRect(0, 0, 10000, 900));
    EXPECT_EQ(stacked.second, QRect(0, 1000, 10000, 2000));
    EXPECT_EQ(ctlSplitterEx::DragPercent(5000, 10000), 50);
    EXPECT_EQ(ctlSplitterEx::DragPercent(9900, 10000), 99);
    EXPECT_EQ(ctlSplitterEx::DragPercent(400, 10000), 4);
}

TEST(SplitterTest, PercentLimitsAndAttachDefaults) {
    ctlSplitterEx splitter;
    splitter.setMinTilePercent(20);
    splitter.setMaxTilePercent(90);
    QWidget host;
    // Declared after its parent, as are a and b, so these are destroyed first and the host does
    // not try to delete objects that live on the stack.
    ctlSplitterEx inHost(&host);
    QWidget a(&host);
    QWidget b(&host);
    inHost.setGeometry(0, 0, 600, 300);
    inHost.AttachObjects(&a, &b, true);
    EXPECT_EQ(inHost.splitPercent(), 30);
    inHost.setTileMode(1);
    // The second control starts 100 twips after where the first really ends.
    EXPECT_NEAR(a.width(), 180, 1);
    // 100 twips are 6.67 pixels at 15 twips a pixel, which rounds to a gap of 7.
    EXPECT_EQ(b.x(), a.x() + a.width() + 7);
    EXPECT_EQ(b.x() + b.width(), 600);

    host.resize(600, 300);
    host.show();
    // Dragging the bar: a press inside the gap, a move to the middle, a release.
    const int bar = a.width() + 3;
    QTest::mousePress(&inHost, Qt::LeftButton, {}, QPoint(bar, 100));
    QTest::mouseMove(&inHost, QPoint(300, 100));
    QTest::mouseRelease(&inHost, Qt::LeftButton, {}, QPoint(300, 100));
    EXPECT_EQ(inHost.splitPercent(), 50);
    // A drag that asks for 99 or 4 percent leaves the bar where it was.
    QTest::mousePress(&inHost, Qt::LeftButton, {}, QPoint(a.width() + 3, 100));
    QTest::mouseMove(&inHost, QPoint(594, 100));
    QTest::mouseMove(&inHost, QPoint(24, 100));
    QTest::mouseRelease(&inHost, Qt::LeftButton, {}, QPoint(24, 100));
    EXPECT_EQ(inHost.splitPercent(), 50);
    // A press exactly at the first control's edge starts no drag.
    QTest::mousePress(&inHost, Qt::LeftButton, {}, QPoint(a.width(), 100));
    QTest::mouseMove(&inHost, QPoint(200, 100));
    QTest::mouseRelease(&inHost, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(inHost.splitPercent(), 50);
}

TEST(BalloonTipTest, DefaultsFlagsAndOneWindow) {
    widgets::CBalloonToolTip tip;
    EXPECT_EQ(tip.DelayTime(), 500);
    EXPECT_EQ(tip.VisibleTime(), 5000);
    EXPECT_FALSE(tip.PopupOnDemand());
    EXPECT_EQ(tip.Style(), 0);
    EXPECT_EQ(tip.ForeColor(), 0u);
    struct Case {
        bool centered;
        bool onDemand;
        uint32_t flags;
    };
    QWidget parent;
    // On demand replaces 0x10 by 0x20, and centred adds 0x2. On demand without centring adds 0x100
    // as well, hence 0x20 + 0x100 + 0x1 = 0x121.
    for (const Case& c : {Case{false, false, 0x11}, Case{true, false, 0x13}, Case{true, true, 0x23},
                          Case{false, true, 0x121}}) {
        tip.setCentered(c.centered);
        tip.setPopupOnDemand(c.onDemand);
        tip.CreateToolTip(&parent);
        EXPECT_EQ(tip.toolFlags(), c.flags);
    }
    // Four calls of CreateToolTip on the same parent leave a single tip window, so each call
    // replaces or reuses the one before.
    EXPECT_EQ(parent.findChildren<QWidget*>(QStringLiteral("tooltips_class32")).size(), 1);
    tip.setTipText(QStringLiteral("Workspace 1 saved"));
    tip.Show(10, 10, &parent);
    EXPECT_TRUE(tip.ToolTipWindow()->isVisible());
    tip.Destroy();
    // A second Destroy must do no harm. The window is gone from the parent at once, without a turn
    // of the event loop.
    tip.Destroy();
    EXPECT_EQ(tip.ToolTipWindow(), nullptr);
    EXPECT_TRUE(parent.findChildren<QWidget*>(QStringLiteral("tooltips_class32")).isEmpty());
}

TEST(BalloonTipTest, ABalloonIsCutToItsOutlineAndStaysOnTheScreen) {
    widgets::CBalloonToolTip tip;
    tip.setStyle(1);
    tip.setPopupOnDemand(true);
    tip.setTitle(QStringLiteral("WORKSPACE"));
    tip.setIcon(widgets::CBalloonToolTip::Information);
    tip.setTipText(QStringLiteral("Workspace 1"));
    QWidget parent;
    tip.CreateToolTip(&parent);
    const QWidget* window = tip.ToolTipWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The first point has room below it, so the balloon hangs under it with its pointer up. The
    // other two lie 5 pixels from the bottom, so it has to stand above them with its pointer down,
    // and at the right corner it must also shift to the left.
    const struct {
        QPoint at;
        bool pointsDown;
    } places[] = {
        {screen.topLeft() + QPoint(40, 40), false},
        {screen.bottomLeft() + QPoint(40, -5), true},
        {screen.bottomRight() + QPoint(-5, -5), true},
    };
    for (const auto& c : places) {
        tip.Show(c.at.x(), c.at.y(), nullptr);
        const QRect shown = window->frameGeometry();
        EXPECT_TRUE(screen.contains(shown)) << c.at.x() << "," << c.at.y();
        // Outside the balloon (the corner beside the pointer) nothing of the window shows.
        const QRegion mask = window->mask();
        ASSERT_FALSE(mask.isEmpty());
        EXPECT_FALSE(mask.contains(QPoint(0, c.pointsDown ? window->height() - 1 : 0)));
        EXPECT_TRUE(mask.contains(QPoint(window->width() / 2, window->height() / 2)));
    }
}

TEST(VersionCheckTest, TheSupportedAnswer) {
    EXPECT_TRUE(mdlWinVer::IsValidWindowsVersion());
}

// A black arrow on white: a triangle around the centre.
QImage Arrow() {
    QImage image(21, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 3; y < 13; ++y) {
        // Each row is two pixels wider than the one above: row 8 runs from x = 5 to 15. So (10, 8)
        // is inside the arrow and (0, 0) stays white, the two points the tests read.
        for (int x = 10 - (y - 3); x <= 10 + (y - 3); ++x) {
            image.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return image;
}

class ArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        session::Session().ConfigFolder = QStringLiteral("C:\\Corvane\\Pelk\\CFG\\");
        folder_ = QString::fromStdString(
            platform::MapPath(session::Session().ConfigFolder.toStdString()).string());
        QDir().mkpath(folder_);
        // A test starts without a theme file, whatever an earlier one wrote.
        QFile::remove(folder_ + QStringLiteral("/themes.ini"));
    }
    // Replaces the whole file, which is closed on return and ready to be read. A failed ASSERT
    // here leaves this helper but not the test that called it.
    void write(const char* text) {
        QFile file(folder_ + QStringLiteral("/themes.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    pelk::testing::TempRoot root_;
    QString folder_;
};

TEST_F(ArrowTest, ColoursFromTheThemeFile) {
    // With no file the built-in colours apply.
    Transparent::ReadIniFile_ArrowColor();
    EXPECT_EQ(Transparent::UpArrowColor(), 0xFF0000u);
    EXPECT_EQ(Transparent::DownArrowColor(), 0x0000FFu);
    write("[TradeTicker]\r\nNPC=32768\r\nNNC=\r\n");
    Transparent::ReadIniFile_ArrowColor();
    // 32768 is 0x008000. The empty NNC entry leaves the down colour at 0x0000FF.
    EXPECT_EQ(Transparent::UpArrowColor(), 0x008000u);
    EXPECT_EQ(Transparent::DownArrowColor(), 0x0000FFu);
    write("[TradeTicker]\r\nNPC=green\r\nNNC=255\r\n");
    uitest::ScriptedPrompt script;
    Transparent::ReadIniFile_ArrowColor();
    // "green" is not a number, so the up colour read before is kept.
    EXPECT_EQ(Transparent::UpArrowColor(), 0x008000u);
    EXPECT_EQ(Transparent::DownArrowColor(), 0x0000FFu);
}

TEST_F(ArrowTest, ArrowsRepaintedAndCopiedWithWhiteTransparent) {
    write("[TradeTicker]\r\nNPC=32768\r\nNNC=255\r\n");
    QImage up = Arrow();
    QImage down = Arrow();
    // The three empty images must be replaced by the two arrows, not added to.
    std::vector<QImage> list{QImage(), QImage(), QImage()};
    Transparent::LoadArrowImages(list, up, down);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].pixel(10, 8), qRgb(0, 128, 0));
    // Red is in the lowest byte of these colours, so 255 is painted as pure red.
    EXPECT_EQ(list[1].pixel(10, 8), qRgb(255, 0, 0));
    EXPECT_EQ(list[0].pixel(0, 0), qRgb(255, 255, 255));

    uint32_t labels = 0;
    Transparent::SetIndexLabelColourHook([&](uint32_t colour) { labels = colour; });
    QImage target(21, 16, QImage::Format_RGB32);
    target.fill(Qt::black);
    QImage source = Arrow();
    Transparent::SetUpArrowPictureColor(target, source);
    EXPECT_EQ(target.pixel(10, 8), qRgb(0, 128, 0));
    // The target was black, so this white pixel shows that its old content is covered outside the
    // arrow too.
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(labels, 0x008000u);
    // The hook refers to the local variable labels, so it must be taken out before the test
    // returns.
    Transparent::SetIndexLabelColourHook({});

    QImage blank(21, 16, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // A picture without an arrow stays white at its centre: the fill recolours arrow pixels and
    // does not draw a shape of its own.
    Transparent::FillUpArrowPicture(blank);
    EXPECT_EQ(blank.pixel(10, 8), qRgb(255, 255, 255));
    // White pixels of the source never change the destination.
    QImage destination(21, 16, QImage::Format_RGB32);
    destination.fill(qRgb(1, 2, 3));
    Transparent::BlitTransparent(destination, Arrow(), 0, 0, 21, 16, 0xFFFFFF);
    EXPECT_EQ(destination.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(destination.pixel(10, 8), qRgb(0, 0, 0));
}

}  // namespace
