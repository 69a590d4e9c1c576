#include "testsupport/Pictures.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// An inactive window's title bar, which the style shades with a gradient.
class InactiveTitleBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionTitleBar bar;
        bar.initFrom(this);
        bar.state &= ~QStyle::State_Active;
        bar.rect = rect();
        bar.text = QStringLiteral("Bar");
        bar.titleBarState = Qt::WindowMinimized;
        style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, this);
    }
};

// A gradient's pixels round by where on its window it is painted: the render of a widget deep
// in its window is what the screen shows of it, row by row.
TEST(Pictures, RenderedIsWhatTheScreenShowsOfAWidgetAnywhereInItsWindow) {
    QWidget window;
    window.setFixedSize(240, 700);
    std::vector<InactiveTitleBar*> bars;
    for (int y = 0; y + 24 <= 700; y += 25) {
        auto* bar = new InactiveTitleBar(&window);
        bar->setGeometry(1 + y % 7, y, 196, 24);
        bars.push_back(bar);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    for (InactiveTitleBar* bar : bars) {
        EXPECT_EQ(
            uitest::PictureDifference(uitest::OnScreen(*bar), uitest::Rendered(*bar)).toStdString(),
            "")
            << "at " << bar->x() << "," << bar->y();
    }
}

}  // namespace
