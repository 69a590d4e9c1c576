/*
 * Checks how sub-windows are held to one width and a range of heights while they are resized, and
 * how frame properties reach a window. SizingRect is first tested as plain arithmetic on a
 * proposed rectangle, then the same limits are tried on real QMdiSubWindows after HookWindow. The
 * upper height limit is one value shared by the hooked windows, so the test that lowers it also
 * puts it back. The style test takes one clsStyle from no client to a shown window and back to
 * none.
 */
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "testsupport/QtTestEnvironment.h"
#include "widgets/HookModule.h"
#include "widgets/clsStyle.h"

namespace {

using HookModule::SizingRect;

TEST(DepthSizingTest, WidthHeldAtExactly488AndHeightBounded) {
    struct Case {
        const char* what;
        QRect proposed;
        int edge;
        int minHeight;
        int maxHeight;
        QRect expected;
    };
    // The edge that is not dragged stays in place. In "left edge wider" the right side is at 0 +
    // 600, so the held rectangle starts at 600 - 488 = 112; in "corner" the bottom at 1000 less
    // the capped height 700 gives y = 300. Dragging the top edge alone leaves a width of 500 as it
    // is. The minimum is applied before the maximum: 200 is raised to 300, then cut to 250.
    const Case cases[] = {
        {"right edge wider", {100, 50, 600, 400}, HookModule::Right, 300, 700, {100, 50, 488, 400}},
        {"right edge narrower",
         {100, 50, 300, 400},
         HookModule::Right,
         300,
         700,
         {100, 50, 488, 400}},
        {"left edge wider", {0, 50, 600, 400}, HookModule::Left, 300, 700, {112, 50, 488, 400}},
        {"left edge narrower",
         {300, 50, 300, 400},
         HookModule::Left,
         300,
         700,
         {112, 50, 488, 400}},
        {"bottom below the minimum",
         {100, 50, 488, 200},
         HookModule::Bottom,
         300,
         700,
         {100, 50, 488, 300}},
        {"bottom above the maximum",
         {100, 50, 488, 900},
         HookModule::Bottom,
         300,
         700,
         {100, 50, 488, 700}},
        {"top below the minimum",
         {100, 250, 488, 200},
         HookModule::Top,
         300,
         700,
         {100, 150, 488, 300}},
        {"top edge leaves the width",
         {100, 50, 500, 400},
         HookModule::Top,
         300,
         700,
         {100, 50, 500, 400}},
        {"corner", {0, 0, 700, 1000}, HookModule::TopLeft, 300, 700, {212, 300, 488, 700}},
        {"maximum under the minimum wins",
         {100, 50, 488, 200},
         HookModule::BottomRight,
         300,
         250,
         {100, 50, 488, 250}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SizingRect(c.proposed, c.edge, c.minHeight, c.maxHeight), c.expected) << c.what;
    }
}

TEST(DepthSizingTest, AHookedDepthWindowDraggedWiderStays488) {
    QMdiArea area;
    area.resize(1000, 800);
    area.show();
    auto* first = area.addSubWindow(new QWidget);
    auto* second = area.addSubWindow(new QWidget);
    for (QMdiSubWindow* sub : {first, second}) {
        sub->setGeometry(10, 10, 488, 400);
        sub->show();
        HookModule::HookWindow(sub, 370);
    }
    // Set after both windows are hooked and still obeyed by the resizes below, so the limit is
    // looked up at each resize and not fixed by HookWindow.
    HookModule::DepthMaxHeight() = 600;
    first->resize(640, 450);
    EXPECT_EQ(first->width(), 488);
    EXPECT_EQ(first->height(), 450);
    // Dragged by its left edge: the right edge stays where it was.
    const QRect before = first->geometry();
    first->setGeometry(before.adjusted(-120, 0, 0, 0));
    EXPECT_EQ(first->width(), 488);
    EXPECT_EQ(first->geometry().right(), before.right());
    first->resize(488, 100);
    EXPECT_EQ(first->height(), 370);
    first->resize(488, 900);
    EXPECT_EQ(first->height(), 600);

    // One window let go leaves the other held.
    HookModule::UnhookWindow(first);
    first->resize(700, 450);
    second->resize(700, 450);
    EXPECT_EQ(first->width(), 700);
    EXPECT_EQ(second->width(), 488);
    // A window scaled to a wider screen is held at its own width.
    HookModule::HookWindow(first, 370, 915);
    first->setGeometry(first->geometry().adjusted(-120, 0, 0, 0));
    EXPECT_EQ(first->width(), 915);
    // The limit outlives this test; left at 600 it would cap the windows hooked by later tests in
    // the same process.
    HookModule::DepthMaxHeight() = QWIDGETSIZE_MAX;
}

TEST(WindowStyleTest, FrameFlagsFollowTheProperties) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    clsStyle style;
    EXPECT_EQ(style.hWnd(), 0);
    style.setClient(&window);
    style.setTitlebar(false);
    EXPECT_FALSE(style.Titlebar());
    // Qt hides a shown widget when its window flags change, so the setter has to show the window
    // again.
    EXPECT_TRUE(window.isVisible());
    style.setTitlebar(true);
    EXPECT_TRUE(style.Titlebar());
    style.setMaxButton(true);
    EXPECT_TRUE(style.MaxButton());
    style.setMaxButton(false);
    EXPECT_FALSE(style.MaxButton());
    style.setToolWindow(true);
    EXPECT_TRUE(style.ToolWindow());
    style.setSizable(false);
    EXPECT_FALSE(style.Sizable());
    EXPECT_EQ(window.size(), QSize(200, 100));
    style.setTopMost(true);
    EXPECT_TRUE(style.TopMost());
    style.setClient(nullptr);
    EXPECT_EQ(style.hWnd(), 0);
    EXPECT_FALSE(style.TopMost());
}

}  // namespace
