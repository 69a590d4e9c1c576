// Every style of the themed button at rest, hot, pressed, disabled and focused, drawn offscreen
// and written to the build folder as isbutton-gallery.png (one row per style).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>

#include <cstdlib>

#include "testsupport/QtTestEnvironment.h"
#include "widgets/button/isButton.h"

namespace {

using widgets::isButton;

// The disc stands on a transparent ground, so the button face shows around it. The 13 pixel
// ellipse starts at 1.5, and with its one pixel pen it covers 1 to 15, leaving one clear pixel on
// each side of the 16 pixel image.
QImage Dot() {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 128, 0));
    p.setPen(QColor(0, 64, 0));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return icon;
}

TEST(isButtonGallery, StylesZeroToTenInEveryState) {
    constexpr int kW = 96;
    constexpr int kH = 26;
    constexpr int kLabel = 60;
    const char* states[] = {"rest", "hot", "pressed", "disabled", "focused"};
    // One column per state and one row per style, with 8 pixels between cells: 60 + 5 * 104 + 8 =
    // 588 wide and 24 + 11 * 34 = 398 high. The 60 on the left holds the row labels, the 24 on top
    // the state names.
    QImage sheet(kLabel + 5 * (kW + 8) + 8, 24 + 11 * (kH + 8), QImage::Format_RGB32);
    sheet.fill(QColor(236, 233, 216));
    QPainter out(&sheet);
    out.setPen(Qt::black);
    for (int c = 0; c < 5; ++c) {
        out.drawText(QRect(kLabel + c * (kW + 8), 4, kW, 16), Qt::AlignCenter,
                     QString::fromLatin1(states[c]));
    }

    // The shaped faces close up, to check their pixels by eye.
    QImage detail(2 * (kW + 4), 3 * (kH + 4), QImage::Format_RGB32);
    detail.fill(QColor(236, 233, 216));
    QPainter zoom(&detail);

    QWidget host;
    // Twice the size of a button, which leaves bare host around it where the pointer can be
    // parked. The host must be the active window for the focused column, as a widget in an
    // inactive window has no keyboard focus.
    host.resize(kW * 2, kH * 2);
    host.show();
    QApplication::setActiveWindow(&host);
    for (int style = 0; style <= 10; ++style) {
        out.drawText(QRect(4, 24 + style * (kH + 8), kLabel - 8, kH), Qt::AlignVCenter,
                     QStringLiteral("Style %1").arg(style));
        for (int c = 0; c < 5; ++c) {
            // A new button for each cell, so no state carries over from the last one. It lives on
            // the stack and dies before its parent, which therefore never deletes it.
            isButton button(&host, QStringLiteral("isButton%1").arg(c));
            button.setGeometry(10, 10, kW, kH);
            button.setCaption(QStringLiteral("Level 2"));
            button.setIcon(Dot());
            button.setStyle(style);
            button.show();
            QApplication::processEvents();
            switch (c) {
                case 1:
                    QTest::mouseMove(&button, QPoint(kW / 2, kH / 2));
                    break;
                case 2:
                    QTest::mouseMove(&button, QPoint(kW / 2, kH / 2));
                    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(kW / 2, kH / 2));
                    break;
                case 3:
                    button.setEnabled(false);
                    break;
                case 4:
                    button.setFocus();
                    QApplication::processEvents();
                    break;
                default:
                    break;
            }
            // These two states are asserted; the other columns are only drawn, to be judged by
            // eye.
            if (c == 1 || c == 2) {
                EXPECT_EQ(button.ButtonState(),
                          c == 1 ? isButton::StateHot : isButton::StatePressed)
                    << "style " << style;
            }
            const QPoint at(kLabel + c * (kW + 8), 24 + style * (kH + 8));
            // The mask cuts off the corners outside the button's shape, so the sheet's ground
            // shows there. Without the restore, this clip would still be in force for the next
            // row's label.
            out.save();
            out.setClipRegion(button.mask().translated(at));
            out.drawImage(at, button.surface());
            out.restore();
            // Styles 10, 9 and 5 go to rows 0, 1 and 2 of the detail sheet, at rest and hot only;
            // -1 skips the other styles.
            const int detailRow = style == 10 ? 0 : style == 9 ? 1 : style == 5 ? 2 : -1;
            if (detailRow >= 0 && c < 2) {
                const QPoint d(c * (kW + 4), detailRow * (kH + 4));
                zoom.save();
                zoom.setClipRegion(button.mask().translated(d));
                zoom.drawImage(d, button.surface());
                zoom.restore();
            }
            // The press is undone only after the surface has been copied, since a release before
            // that would show the button up again.
            if (c == 2) {
                QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(kW / 2, kH / 2));
            }
            // Parks the pointer at (190, 50), outside the button's area of 10 to 105 by 10 to 35,
            // so the next button is entered by a real move.
            QTest::mouseMove(&host, QPoint(kW * 2 - 2, kH * 2 - 2));
        }
    }
    out.end();
    // With the variable unset the pictures go to the current directory.
    const char* build = std::getenv("PELK_BUILD_DIR");
    const QString path =
        QDir(build != nullptr ? QString::fromLocal8Bit(build) : QDir::currentPath())
            .filePath(QStringLiteral("isbutton-gallery.png"));
    EXPECT_TRUE(sheet.scaled(sheet.size() * 2).save(path));
    zoom.end();
    EXPECT_TRUE(detail.scaled(detail.size() * 6)
                    .save(QFileInfo(path).dir().filePath(QStringLiteral("isbutton-detail.png"))));
}

TEST(isButtonGallery, AboutBoxAndOwnTip) {
    QWidget host;
    host.resize(200, 80);
    isButton button(&host, QStringLiteral("cmdSplit"));
    button.setGeometry(10, 10, 90, 25);
    button.setStyle(5);
    button.setToolTip(QStringLiteral("Split the order into parts"));
    button.setToolTipTitle(QStringLiteral("Split"));
    button.setToolTipIcon(1);
    host.show();
    QApplication::processEvents();
    QTest::mouseMove(&button, QPoint(40, 12));
    // A fatal check, because the lines below use the pointer without testing it again.
    ASSERT_NE(button.toolTipWindow(), nullptr);
    EXPECT_TRUE(uitest::WaitFor([&] { return button.toolTipWindow()->isVisible(); }));
    const char* build = std::getenv("PELK_BUILD_DIR");
    const QDir dir(build != nullptr ? QString::fromLocal8Bit(build) : QDir::currentPath());
    EXPECT_TRUE(button.toolTipWindow()->grab().save(dir.filePath("isbutton-tip.png")));
    button.About();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Matches only the start of the title, so a version after it makes no difference.
        if (w->isVisible() && w->windowTitle().startsWith(QStringLiteral("About isButton"))) {
            EXPECT_TRUE(w->grab().save(dir.filePath("isbutton-about.png")));
        }
    }
}

}  // namespace
