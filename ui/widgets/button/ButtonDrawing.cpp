/*
 * Draws button faces pixel by pixel on a QImage and supplies the colour arithmetic, text measuring
 * and window shapes that go with them. Colours travel as 0x00BBGGRR integers, with -1 for none,
 * and become Qt colours only at the moment of painting. Canvas keeps its painter in Source mode,
 * so fills and lines replace what is there; text and scaled pictures switch to SourceOver and must
 * switch back. Lines leave out their end point, and the boxes, frames and gradients are built on
 * that rule.
 */
#include "widgets/button/ButtonDrawing.h"

#include <QPainterPath>
#include <QPolygon>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "widgets/style/Colours.h"

namespace widgets::button {

namespace {

// Red is the lowest byte, the reverse of QRgb: 0x0000FF is pure red here.
int Red(int32_t c) {
    return c & 0xFF;
}
int Green(int32_t c) {
    return (c >> 8) & 0xFF;
}
int Blue(int32_t c) {
    return (c >> 16) & 0xFF;
}
int Clamp(int channel) {
    return std::clamp(channel, 0, 255);
}
// Clamps each channel, so callers may pass sums below 0 or above 255 without one channel spilling
// into the next.
int32_t Bgr(int red, int green, int blue) {
    return Clamp(red) | (Clamp(green) << 8) | (Clamp(blue) << 16);
}

// The sixteen grey tones a greyed icon keeps as they are (0x909090 is not one of them).
constexpr std::array<int, 16> kKeptGreys = {0x00, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70,
                                            0x80, 0xA0, 0xB0, 0xC0, 0xD0, 0xE0, 0xF0, 0xFF};

// The match is exact: 0x80 in all three channels is kept, 0x81 is not.
bool IsKeptGrey(QRgb p) {
    const int r = qRed(p);
    return r == qGreen(p) && r == qBlue(p) &&
           std::find(kKeptGreys.begin(), kKeptGreys.end(), r) != kKeptGreys.end();
}

}  // namespace

// In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int Round(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// The result is opaque. A colour of -1 has all its bits set and would come out white, so test for
// "none" before converting.
QRgb ToRgb(int32_t colour) {
    return qRgb(Red(colour), Green(colour), Blue(colour));
}

// Alpha is dropped, so a transparent pixel compares equal to an opaque one of the same colour.
int32_t FromRgb(QRgb rgb) {
    return Bgr(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// Works channel by channel: 0 and 255 average to 127.5, which rounds to 128.
int32_t AverageColor(int32_t colour1, int32_t colour2) {
    return Bgr(Round((Red(colour1) + Red(colour2)) / 2.0),
               Round((Green(colour1) + Green(colour2)) / 2.0),
               Round((Blue(colour1) + Blue(colour2)) / 2.0));
}

// Accepts a plain colour or a system colour number, which has the top bit set and the index in the
// bits below. Only the low 32 bits count, so the number may arrive signed or unsigned: both
// -2147483633 and 0x8000000F mean index 15. An index above 30, or a plain value above 0xFFFFFF,
// gives -1; so does -1 itself.
int32_t ResolveColor(int64_t colour) {
    const auto bits = static_cast<uint32_t>(colour);
    if ((bits & 0x80000000U) != 0) {
        const uint32_t index = bits & 0x7FFFFFFFU;
        if (index > 30) {
            return -1;
        }
        return style::ToBgr(style::SystemColour(static_cast<int>(index)));
    }
    return bits <= 0xFFFFFFU ? static_cast<int32_t>(bits) : -1;
}

// Squeezes each channel from 0..255 into amount..255, so dark tones rise most and white stays
// white. With amount 100, 0 becomes 100, 128 becomes 177 and 255 stays 255.
int32_t LightenColor(int32_t colour, int amount) {
    const auto lighten = [amount](int c) { return amount + c * (255 - amount) / 255; };
    return Bgr(lighten(Red(colour)), lighten(Green(colour)), lighten(Blue(colour)));
}

// Shifts all channels alike, and a negative amount darkens. Channels stop at the ends of their
// range, so a strong shift can change the hue.
int32_t OffsetColor(int32_t colour, int amount) {
    return Bgr(Red(colour) + amount, Green(colour) + amount, Blue(colour) + amount);
}

// Returns steps + 1 colours, both ends included: red from 0 to 255 in 2 steps gives 0, 128, 255.
// With steps of 0 or less the list is empty, and the gradient painters then draw nothing.
std::vector<int32_t> GradientColours(int32_t fromColor, int32_t toColor, int steps) {
    std::vector<int32_t> colours;
    if (steps <= 0) {
        return colours;
    }
    // The step is formed in single precision, as the faces were tuned with.
    const auto step = [steps](int from, int to) {
        return static_cast<float>(static_cast<double>(static_cast<float>(to - from)) / steps);
    };
    const float sr = step(Red(fromColor), Red(toColor));
    const float sg = step(Green(fromColor), Green(toColor));
    const float sb = step(Blue(fromColor), Blue(toColor));
    colours.reserve(static_cast<size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        const auto f = static_cast<float>(i);
        colours.push_back(Bgr(Round(static_cast<float>(Red(fromColor)) + sr * f),
                              Round(static_cast<float>(Green(fromColor)) + sg * f),
                              Round(static_cast<float>(Blue(fromColor)) + sb * f)));
    }
    return colours;
}

// The red share is rounded on its own before the sum, which can move the result by one: (2, 1, 0)
// gives 1 + 0.59, so 2, where a single rounding of 1.19 would give 1.
int PictureGrey(int red, int green, int blue) {
    return Clamp(Round(green * 0.59 + Round(red * 0.3) + blue * 0.11));
}

// The weights add up to 1.03, so greys come out slightly lighter (0x80 gives 132) and white needs
// the cap: 263 becomes 255.
int IconGrey(int red, int green, int blue) {
    return std::min(255, Round(red * 0.33 + green * 0.59 + blue * 0.11));
}

// Holds a reference to the image and an open painter on it, so the image must outlive the canvas.
// Source mode writes colours as they are, and with antialiasing off edges stay whole pixels.
Canvas::Canvas(QImage& image) : image_(image), painter_(&image) {
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

Canvas::~Canvas() = default;

void Canvas::SetPixelV(int x, int y, int32_t colour) {
    painter_.fillRect(x, y, 1, 1, QColor::fromRgb(ToRgb(colour)));
}

// Reads the image the painter draws on. Outside it the answer is -1, which no real colour can
// equal.
int32_t Canvas::GetPixel(int x, int y) const {
    if (!image_.valid(x, y)) {
        return -1;
    }
    return FromRgb(image_.pixel(x, y));
}

void Canvas::Clear(int32_t colour) {
    painter_.fillRect(image_.rect(), QColor::fromRgb(ToRgb(colour)));
}

void Canvas::DrawSegment(int x1, int y1, int x2, int y2, int32_t colour) {
    const QColor c = QColor::fromRgb(ToRgb(colour));
    if (y1 == y2) {
        if (x1 != x2) {
            // Drawn leftwards, the end point left out is the left one: from 5 to 2 the pixels are
            // 5, 4 and 3, so the fill starts at x2 + 1.
            const int left = x1 < x2 ? x1 : x2 + 1;
            painter_.fillRect(left, y1, std::abs(x2 - x1), 1, c);
        }
        return;
    }
    if (x1 == x2) {
        const int top = y1 < y2 ? y1 : y2 + 1;
        painter_.fillRect(x1, top, 1, std::abs(y2 - y1), c);
        return;
    }
    // Any other slope: the points of the line from the start, the end point left out.
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    // Integer error stepping: err tells how far the point is off the ideal line, and each turn
    // moves along x, y or both. From (0,0) to (4,2) it paints (0,0), (1,1), (2,1) and (3,2).
    int err = dx + dy;
    int x = x1;
    int y = y1;
    while (x != x2 || y != y2) {
        painter_.fillRect(x, y, 1, 1, c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// Adds the width and height instead of using QRect's right() and bottom(), which name the last
// pixel inside, while the overload below takes edges that lie just outside.
void Canvas::FillRectSolid(const QRect& r, int32_t colour) {
    FillRectSolid(r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), colour);
}

// An empty or inverted rectangle paints nothing.
void Canvas::FillRectSolid(int left, int top, int right, int bottom, int32_t colour) {
    if (right > left && bottom > top) {
        painter_.fillRect(left, top, right - left, bottom - top, QColor::fromRgb(ToRgb(colour)));
    }
}

void Canvas::FillBoxSolid(int x, int y, int width, int height, int32_t colour) {
    FillRectSolid(x, y, x + width, y + height, colour);
}

// Each side leaves out the corner where the next one begins, so the four close without a gap. The
// outline covers width + 1 by height + 1 pixels: x 0 with width 10 reaches column 10. Callers
// wanting it inside a given size pass one less.
void Canvas::OutlineBox(int x, int y, int width, int height, int32_t colour) {
    DrawSegment(x, y, x + width, y, colour);
    DrawSegment(x + width, y, x + width, y + height, colour);
    DrawSegment(x + width, y + height, x, y + height, colour);
    DrawSegment(x, y + height, x, y, colour);
}

void Canvas::DrawEdgeBox(float x, float y, float width, float height, int edgeKind, int flags) {
    int left = Round(x);
    int top = Round(y);
    // The sum is rounded, not the width alone, so boxes that share a fractional edge meet on the
    // same pixel. Right and bottom lie just outside the box.
    int right = Round(x + width);
    int bottom = Round(y + height);
    const auto sys = [](int index) { return ResolveColor(0x80000000LL + index); };
    // One ring per edge part, outer first: its top-left and bottom-right colours.
    struct Ring {
        int mask;
        int topLeft;
        int bottomRight;
    };
    // The numbers are system colour indexes, looked up at each drawing, so the edge follows the
    // present system colours.
    const Ring outer[] = {{edge::kRaisedOuter, 22, 21}, {edge::kSunkenOuter, 16, 20}};
    const Ring inner[] = {{edge::kRaisedInner, 20, 16}, {edge::kSunkenInner, 21, 22}};
    for (const auto* rings : {outer, inner}) {
        for (int i = 0; i < 2; ++i) {
            const Ring& ring = rings[i];
            if ((edgeKind & ring.mask) == 0) {
                continue;
            }
            const int32_t light = sys(ring.topLeft);
            const int32_t dark = sys(ring.bottomRight);
            // The light sides stop one pixel short, and the dark ones run their full length and
            // come last, so the top-right and bottom-left corners are dark when all four sides are
            // drawn.
            if (flags & edge::kTop) {
                DrawSegment(left, top, right - 1, top, light);
            }
            if (flags & edge::kLeft) {
                DrawSegment(left, top, left, bottom - 1, light);
            }
            if (flags & edge::kBottom) {
                DrawSegment(left, bottom - 1, right, bottom - 1, dark);
            }
            if (flags & edge::kRight) {
                DrawSegment(right - 1, top, right - 1, bottom, dark);
            }
        }
        // The box shrinks even if no outer ring was drawn, so an inner ring lies one pixel in
        // either way.
        ++left;
        ++top;
        --right;
        --bottom;
    }
}

void Canvas::DrawDoubleFrame(int x, int y, int width, int height, int32_t outerColor,
                             int32_t innerColor, int32_t cornerColor) {
    // The inner box has the same size as the outer one but is moved one pixel right and down: with
    // x 0 and width 10 the outer covers columns 0 to 9 and the inner 1 to 10. The whole frame is
    // therefore width + 1 by height + 1.
    OutlineBox(x, y, width - 1, height - 1, outerColor);
    OutlineBox(x + 1, y + 1, width - 1, height - 1, innerColor);
    // Neither box reaches these two corners, bottom left and top right.
    SetPixelV(x, y + height, cornerColor);
    SetPixelV(x + width, y, cornerColor);
    // The boxes cross at two pixels, which get the mean of both colours. This must follow the
    // outlines, which would paint over them.
    const int32_t crossing = AverageColor(innerColor, outerColor);
    SetPixelV(x + 1, y + height - 1, crossing);
    SetPixelV(x + width - 1, y + 1, crossing);
}

// Paints steps + 1 rows, from y to y + steps, each from x1 up to but not including x2.
void Canvas::GradientRows(int32_t fromColor, int32_t toColor, int x1, int y, int x2, int steps) {
    const std::vector<int32_t> colours = GradientColours(fromColor, toColor, steps);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int row = y + static_cast<int>(i);
        DrawSegment(x1, row, x2, row, colours[i]);
    }
}

// The column x2 is painted too, in toColor, while the row y2 is left out. Nothing is drawn if x2
// is not greater than x1.
void Canvas::GradientColumns(int32_t fromColor, int32_t toColor, int x1, int y1, int x2, int y2) {
    const std::vector<int32_t> colours = GradientColours(fromColor, toColor, x2 - x1);
    for (size_t i = 0; i < colours.size(); ++i) {
        const int col = x1 + static_cast<int>(i);
        DrawSegment(col, y1, col, y2, colours[i]);
    }
}

namespace {

// Where flags conflict, centre wins over right and bottom over vertical centre. An ampersand marks
// the mnemonic and is not drawn as a character.
int QtTextFlags(int flags) {
    // Word-broken text is drawn from the top of its rectangle, whatever the vertical flags say;
    // single-line text honours them.
    int qtFlags = Qt::TextShowMnemonic;
    if (flags & text::kCenter) {
        qtFlags |= Qt::AlignHCenter;
    } else if (flags & text::kRight) {
        qtFlags |= Qt::AlignRight;
    } else {
        qtFlags |= Qt::AlignLeft;
    }
    if (flags & text::kSingleLine) {
        qtFlags |= Qt::TextSingleLine;
        qtFlags |= (flags & text::kBottom)    ? Qt::AlignBottom
                   : (flags & text::kVCenter) ? Qt::AlignVCenter
                                              : Qt::AlignTop;
    } else {
        qtFlags |= Qt::AlignTop;
        if (flags & text::kWordBreak) {
            qtFlags |= Qt::TextWordWrap;
        }
    }
    return qtFlags;
}

}  // namespace

// Gives the size the text needs, placed at the rectangle's top left. The alignment is taken out
// because only the size is wanted; the remaining flags are those DrawText uses, so wrapping at the
// rectangle's width and mnemonics are measured as they are drawn.
QRect MeasureText(const QString& text, const QRect& rect, int flags, const QFont& font) {
    if (text.isEmpty()) {
        return QRect(rect.topLeft(), QSize(0, 0));
    }
    const QFontMetrics metrics(font);
    const int qtFlags = QtTextFlags(flags) & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
    const QRect needed = metrics.boundingRect(rect, qtFlags, text);
    return QRect(rect.topLeft(), needed.size());
}

void Canvas::DrawText(const QString& text, const QRect& rect, int flags, const QFont& font,
                      int32_t colour) {
    painter_.setFont(font);
    painter_.setLayoutDirection((flags & text::kRtlReading) ? Qt::RightToLeft : Qt::LeftToRight);
    // Smoothed glyph edges are partly transparent and have to blend with the face beneath; Source
    // mode would write them over it. The mode is put back for the fills that follow.
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setPen(QColor::fromRgb(ToRgb(colour)));
    painter_.drawText(rect, QtTextFlags(flags), text);
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
}

// Returns false only for a null picture; a zero size succeeds without drawing, and a negative one
// means the picture's own. The picture is never scaled: a smaller size crops it, and in a larger
// one the rest holds maskBackground. If maskBackground equals maskColor, transparent parts leave
// the canvas untouched.
bool Canvas::DrawPictureEffect(int x, int y, int width, int height, const QImage& picture,
                               int32_t maskColor, int32_t shadowColor, bool darkOnly,
                               bool grayscale, bool blend, int32_t maskBackground) {
    if (picture.isNull()) {
        return false;
    }
    if (width == 0 || height == 0) {
        return true;
    }
    if (width < 0) {
        width = picture.width();
    }
    if (height < 0) {
        height = picture.height();
    }
    // The picture in its own size over the mask colour, so that its transparent parts become
    // that colour.
    QImage source(width, height, QImage::Format_RGB32);
    source.fill(ToRgb(maskBackground));
    {
        QPainter p(&source);
        p.drawImage(0, 0, picture);
    }
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const int bx = x + col;
            const int by = y + row;
            if (!image_.valid(bx, by)) {
                continue;
            }
            const QRgb p = source.pixel(col, row);
            // A negative maskColor turns masking off.
            if (maskColor >= 0 && FromRgb(p) == maskColor) {
                continue;
            }
            QRgb b = image_.pixel(bx, by);
            // The first effect that applies wins: shadow, then grey, then blend, then a plain
            // copy. With darkOnly, pixels whose channels add up to more than 384 keep the canvas
            // colour.
            if (shadowColor >= 0) {
                if (!darkOnly || qRed(p) + qGreen(p) + qBlue(p) <= 384) {
                    b = ToRgb(shadowColor);
                }
            } else if (grayscale) {
                const int g = PictureGrey(qRed(p), qGreen(p), qBlue(p));
                b = qRgb(g, g, g);
            } else if (blend) {
                // One part canvas to two parts picture: 0 under 255 gives 170.
                b = qRgb((qRed(b) + 2 * qRed(p)) / 3, (qGreen(b) + 2 * qGreen(p)) / 3,
                         (qBlue(b) + 2 * qBlue(p)) / 3);
            } else {
                b = p;
            }
            SetPixelV(bx, by, FromRgb(b));
        }
    }
    return true;
}

// Scales the picture to the given size, unlike DrawPictureEffect, and lets its transparent parts
// show the canvas. Both painter settings are restored, since the other drawing relies on Source
// mode.
void Canvas::DrawPicture(int x, int y, int width, int height, const QImage& picture) {
    if (picture.isNull() || width <= 0 || height <= 0) {
        return;
    }
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.drawImage(QRect(x, y, width, height), picture);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
}

// Greys the image in place and keeps each pixel's alpha; false means it has no pixels. The
// conversion is needed because setPixel takes a palette index in indexed formats.
bool GrayBitmap(QImage& bitmap) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0) {
        return false;
    }
    if (bitmap.format() != QImage::Format_ARGB32 && bitmap.format() != QImage::Format_RGB32) {
        bitmap = bitmap.convertToFormat(bitmap.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                 : QImage::Format_RGB32);
    }
    for (int x = 0; x < bitmap.width(); ++x) {
        for (int y = 0; y < bitmap.height(); ++y) {
            const QRgb c = bitmap.pixel(x, y);
            // IconGrey would lighten these tones, 0x80 to 132 for one, so they are passed over.
            if (IsKeptGrey(c)) {
                continue;
            }
            const int g = IconGrey(qRed(c), qGreen(c), qBlue(c));
            bitmap.setPixel(x, y, qRgba(g, g, g, qAlpha(c)));
        }
    }
    return true;
}

// Height comes before width here, the other way round from DrawPicture. The greying is done on a
// separate image, so the caller's icon keeps its colours.
bool PaintIconGrayscale(Canvas& dest, const QImage& icon, int destX, int destY, int destHeight,
                        int destWidth) {
    if (icon.isNull()) {
        return false;
    }
    // The icon's transparency is its mask; only its colours are greyed.
    QImage colours = icon.convertToFormat(QImage::Format_ARGB32);
    if (!GrayBitmap(colours)) {
        return false;
    }
    dest.DrawPicture(destX, destY, destWidth, destHeight, colours);
    return true;
}

// Cuts the top corners by one pixel and the bottom ones by two.
QRegion NotchedRegionSmall(int w, int h) {
    const QPolygon shape({QPoint(0, 1), QPoint(1, 0), QPoint(w - 1, 0), QPoint(w, 1),
                          QPoint(w, h - 2), QPoint(w - 2, h), QPoint(2, h), QPoint(0, h - 2)});
    return QRegion(shape, Qt::OddEvenFill);
}

// The cuts differ by corner: two pixels at the top left, three on the right side and four at the
// bottom left.
QRegion NotchedRegionLarge(int w, int h) {
    const QPolygon shape({QPoint(0, 2), QPoint(2, 0), QPoint(w - 3, 0), QPoint(w, 3),
                          QPoint(w, h - 3), QPoint(w - 3, h), QPoint(4, h), QPoint(0, h - 4)});
    return QRegion(shape, Qt::OddEvenFill);
}

// The corner radius is 9, on a rectangle one larger than w by h. Converting to a polygon of whole
// points turns the curves into pixel steps.
QRegion RoundedRegion(int w, int h) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, w + 1, h + 1), 9, 9);
    return QRegion(path.toFillPolygon().toPolygon(), Qt::WindingFill);
}

}  // namespace widgets::button
