/*
 * Takes pictures of widgets in two ways, from the screen and by a fresh render, and compares them
 * pixel by pixel. All pictures are brought to Format_RGB32 first, so each pixel is one QRgb and
 * alpha plays no part in the comparison. CompareWithStored builds on PictureDifference and takes
 * its folders and its mode from the environment. The functions share no state.
 */
#include "testsupport/Pictures.h"

#include <QBackingStore>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace uitest {

QImage OnScreen(const QWidget& widget) {
    const QWidget* top = widget.window();
    QWindow* window = top->windowHandle();
    QScreen* screen = window != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    // A window that was never shown may have no native handle yet; the null image tells the caller
    // so.
    if (window == nullptr || screen == nullptr) {
        return {};
    }
    const QPoint at = widget.mapTo(top, QPoint(0, 0));
    return screen->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage Rendered(QWidget& widget) {
    // Painted where its window holds it: a gradient's rows round by their place on the device,
    // and a style's title bar painted at the origin differs by a shade in a row from the screen.
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    const qreal ratio = widget.devicePixelRatioF();
    // The pixmap reaches from the window's origin to the widget's lower right corner, in device
    // pixels: a widget of 100 x 30 at (10, 20) with ratio 2 needs 220 x 100, of which the copy
    // below takes 200 x 60 from (20, 40).
    QPixmap device((QSizeF(QSize(at.x(), at.y()) + widget.size()) * ratio).toSize());
    // Set before rendering, so that the painter takes `at` in logical units as the widget does.
    device.setDevicePixelRatio(ratio);
    device.fill(Qt::transparent);
    widget.render(&device, at);
    return device.toImage()
        .copy(QRectF(QPointF(at) * ratio, QSizeF(widget.size()) * ratio).toRect())
        .convertToFormat(QImage::Format_RGB32);
}

QString PictureDifference(const QImage& seen, const QImage& expected, const QRegion& ignored) {
    // Compared first, as the loops below use one picture's bounds for both.
    if (seen.size() != expected.size()) {
        return QStringLiteral("%1x%2 against %3x%4")
            .arg(seen.width())
            .arg(seen.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    const QImage a = seen.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    QPoint first(-1, -1);
    QRect around;
    for (int y = 0; y < a.height(); ++y) {
        const auto* x1 = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* x2 = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            // The region is asked only for pixels that differ, which keeps the lookup rare.
            if (x1[x] != x2[x] && !ignored.contains(QPoint(x, y))) {
                if (differing++ == 0) {
                    first = QPoint(x, y);
                }
                around |= QRect(x, y, 1, 1);
            }
        }
    }
    if (differing == 0) {
        return {};
    }
    return QStringLiteral("%1 pixels differ, the first at (%2, %3), all within %4,%5 %6x%7")
        .arg(differing)
        .arg(first.x())
        .arg(first.y())
        .arg(around.x())
        .arg(around.y())
        .arg(around.width())
        .arg(around.height());
}

int DifferingPixels(const QImage& seen, const QImage& expected, const QRegion& within) {
    const QImage a = seen.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    int differing = 0;
    // Clipped to both pictures, so no scan line is read beyond its end. The rectangles of a
    // QRegion do not overlap, so no pixel counts twice.
    for (const QRect& r : within.intersected(a.rect().intersected(b.rect()))) {
        // bottom() and right() are the last row and column inside the rectangle, hence <=.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            const auto* x1 = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* x2 = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                differing += x1[x] != x2[x] ? 1 : 0;
            }
        }
    }
    return differing;
}

QString CompareWithStored(const QImage& seen, const QString& sourcePath) {
    const char* root = std::getenv("PELK_SOURCE_DIR");
    if (root == nullptr) {
        return QStringLiteral("PELK_SOURCE_DIR is not set");
    }
    const QString path = QDir(QString::fromLocal8Bit(root)).filePath(sourcePath);
    // Only the variable's presence counts: even PELK_WRITE_PICTURES=0 stores the picture, and
    // nothing is compared.
    if (std::getenv("PELK_WRITE_PICTURES") != nullptr) {
        QDir().mkpath(QFileInfo(path).path());
        return seen.save(path) ? QString() : QStringLiteral("cannot write ") + path;
    }
    const QImage stored(path);
    if (stored.isNull()) {
        return QStringLiteral("no picture at ") + path +
               QStringLiteral(" (PELK_WRITE_PICTURES=1 stores one)");
    }
    const QString difference = PictureDifference(seen, stored);
    if (difference.isEmpty()) {
        return {};
    }
    // The picture seen beside the build, to look at.
    if (const char* build = std::getenv("PELK_BUILD_DIR")) {
        // Only the file name is kept, without the folders of sourcePath. The result of saving does
        // not alter the answer.
        seen.save(QDir(QString::fromLocal8Bit(build)).filePath(QFileInfo(path).fileName()));
    }
    return difference;
}

}  // namespace uitest
