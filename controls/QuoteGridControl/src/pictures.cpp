/*
 * Paints the small images of the grid's cells in memory and cuts from each the area that the cell
 * painter copies. The first call of Get runs Draw and keeps the result in a static object, so
 * later calls just return the same const pictures. Within Draw a picture has to be finished before
 * PictureArea takes its copy, because the copy holds pixels and doesn't follow later changes.
 */
#include "pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

#include "widgets/style/Glyphs.h"

namespace qgrid {
namespace {

QImage Blank(int width, int height, const QColor& colour) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be filled before anything is painted over it.
    image.fill(colour);
    return image;
}

QImage Glyph(int width, int height, style::Glyph glyph, const QColor& colour,
             const QColor& background) {
    QImage image = Blank(width, height, background);
    QPainter painter(&image);
    style::PaintGlyph(painter, QRectF(0, 0, width, height), glyph, colour);
    return image;
}

// Ten points, 36 degrees apart, alternate between the outer and the inner radius. y grows
// downwards, so starting at -90 degrees puts the first tip at the top; the next point lies at -54
// degrees on the inner radius.
QPainterPath Star(QPointF centre, double outer) {
    const double inner = outer * 0.4;
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle));
        if (i == 0) {
            path.moveTo(point);
        } else {
            path.lineTo(point);
        }
    }
    path.closeSubpath();
    return path;
}

QImage Rating(int halves) {
    const int width = halves == 7 || halves == 9 ? 81 : 84;
    QImage image = Blank(width, 15, Qt::black);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor yellow(255, 255, 0);
    const QColor unlit(70, 70, 70);
    for (int star = 0; star < 5; ++star) {
        // The centres lie at 8, 24.5, 41, 57.5 and 74, so the last star ends just before 81 and
        // fits both widths.
        const QPointF centre(8.0 + star * 16.5, 7.5);
        const QPainterPath path = Star(centre, 7.0);
        painter.fillPath(path, unlit);
        // Each star takes up to two halves: 7 halves give the five stars 2, 2, 2, 1 and 0.
        const int lit = std::clamp(halves - star * 2, 0, 2);
        if (lit > 0) {
            painter.save();
            // A half star is the full path clipped at its centre line. Without save and restore
            // the clip would also cut the stars after it.
            painter.setClipRect(QRectF(centre.x() - 8, 0, lit == 2 ? 16 : 8, 15));
            painter.fillPath(path, yellow);
            painter.restore();
        }
    }
    return image;
}

Pictures Draw() {
    const QColor grey(128, 128, 128);
    Pictures p;
    p.SortUpArrow = Glyph(8, 7, style::Glyph::TriangleUp, grey, Qt::transparent);
    p.SortDownArrow = Glyph(8, 7, style::Glyph::TriangleDown, grey, Qt::transparent);
    p.TrendUpArrow = Glyph(24, 20, style::Glyph::ArrowUp, QColor(0, 160, 0), Qt::white);
    p.TrendDownArrow = Glyph(24, 20, style::Glyph::ArrowDown, QColor(220, 0, 0), Qt::white);
    p.TrendEqualPicture = Blank(24, 20, Qt::white);
    for (int n = 0; n <= 10; ++n) {
        p.RatingPictures[static_cast<size_t>(n)] = Rating(n);
        // An 84 x 15 rating loses its 4 rightmost columns and gains 5 transparent rows at the
        // bottom.
        p.RatingSources[static_cast<size_t>(n)] =
            PictureArea(p.RatingPictures[static_cast<size_t>(n)], 80, 20);
    }
    p.TrendUpSource = PictureArea(p.TrendUpArrow, 25, 20);
    p.TrendDownSource = PictureArea(p.TrendDownArrow, 25, 20);
    p.TrendEqualSource = PictureArea(p.TrendEqualPicture, 25, 20);
    p.SortUpSource = PictureArea(p.SortUpArrow, 8, 10);
    p.SortDownSource = PictureArea(p.SortDownArrow, 8, 10);
    return p;
}

}  // namespace

const Pictures& Pictures::Get() {
    static const Pictures pictures = Draw();
    return pictures;
}

QImage PictureArea(const QImage& picture, int width, int height) {
    QImage area = Blank(width, height, Qt::transparent);
    QPainter painter(&area);
    painter.drawImage(0, 0, picture);
    return area;
}

}  // namespace qgrid
