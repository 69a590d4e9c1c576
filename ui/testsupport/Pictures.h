#pragma once
// Pictures of windows for tests that keep what a window draws as it is: the pixels the screen
// holds for a widget (what its repaints left), a full render of it, and a stored picture to
// compare with, written again only when PELK_WRITE_PICTURES is set.

#include <QImage>
#include <QRegion>
#include <QString>

class QWidget;

namespace uitest {

// What the screen shows of the widget: the part of its window's backing store it covers.
QImage OnScreen(const QWidget& widget);
// The widget painted afresh, whole, at its place in its window (as the screen paints it).
QImage Rendered(QWidget& widget);

// Empty when the pictures are alike outside `ignored`; else where they first differ, in how
// many pixels and the rectangle that holds them all.
QString PictureDifference(const QImage& seen, const QImage& expected,
                          const QRegion& ignored = QRegion());

// How many pixels of `within` differ between the pictures (of one size).
int DifferingPixels(const QImage& seen, const QImage& expected, const QRegion& within);

// Compares the picture with the one stored under the source folder's path; with
// PELK_WRITE_PICTURES set, stores it instead. Empty when alike (or stored), else why not.
QString CompareWithStored(const QImage& seen, const QString& sourcePath);

}  // namespace uitest
