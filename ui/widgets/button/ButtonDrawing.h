#pragma once
// The drawing routines every face of the themed button is written in: lines, boxes, edges,
// gradients, colour arithmetic, pictures and the window outlines of the shaped styles. Colours
// are 0x00BBGGRR numbers; coordinates are pixels of the surface, origin top-left. The pixel rules
// are those the faces were designed with: a segment stops short of its end point, a filled box
// excludes its right and bottom borders, an outlined box includes them, channel arithmetic
// clamps to 0..255 and fractions round half to even.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <vector>

namespace widgets::button {

// Colour arithmetic, channel by channel.
int32_t AverageColor(int32_t colour1, int32_t colour2);
// A plain colour, or a system colour (0x80000000 + n) translated; -1 when neither.
int32_t ResolveColor(int64_t colour);
int32_t LightenColor(int32_t colour, int amount);
int32_t OffsetColor(int32_t colour, int amount);
// The steps + 1 colours of a gradient; none for steps 0 or below.
std::vector<int32_t> GradientColours(int32_t fromColor, int32_t toColor, int steps);
// Grey of a picture pixel (red weighed 0.3, rounded first) and of a greyed icon (0.33, one
// rounding, limited to 255).
int PictureGrey(int red, int green, int blue);
int IconGrey(int red, int green, int blue);

QRgb ToRgb(int32_t colour);
int32_t FromRgb(QRgb rgb);

// Round half to even.
int Round(double value);

// Edge kinds and border flags of the system's 3-D edge.
namespace edge {
constexpr int kRaisedOuter = 1;
constexpr int kSunkenOuter = 2;
constexpr int kRaisedInner = 4;
constexpr int kSunkenInner = 8;
constexpr int kRaised = 5;
constexpr int kSunken = 10;
constexpr int kLeft = 1;
constexpr int kTop = 2;
constexpr int kRight = 4;
constexpr int kBottom = 8;
constexpr int kRect = 0x0F;
}  // namespace edge

// Text flags of the caption: centre 0x1, right 0x2, vertical centre 0x4, bottom 0x8, word
// break 0x10, measure 0x400, right-to-left reading 0x20000.
namespace text {
constexpr int kCenter = 0x1;
constexpr int kRight = 0x2;
constexpr int kVCenter = 0x4;
constexpr int kBottom = 0x8;
constexpr int kWordBreak = 0x10;
constexpr int kSingleLine = 0x20;
constexpr int kCalcRect = 0x400;
constexpr int kRtlReading = 0x20000;
}  // namespace text

// A drawing surface: a picture that keeps its pixels, painted through one QPainter.
class Canvas {
public:
    explicit Canvas(QImage& image);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    QImage& image() { return image_; }
    QPainter& painter() { return painter_; }

    void SetPixelV(int x, int y, int32_t colour);
    // -1 outside the surface.
    int32_t GetPixel(int x, int y) const;
    // The whole surface in one colour.
    void Clear(int32_t colour);

    void DrawSegment(int x1, int y1, int x2, int y2, int32_t colour);
    void FillRectSolid(const QRect& leftTopRightBottom, int32_t colour);
    void FillRectSolid(int left, int top, int right, int bottom, int32_t colour);
    void FillBoxSolid(int x, int y, int width, int height, int32_t colour);
    void OutlineBox(int x, int y, int width, int height, int32_t colour);
    void DrawEdgeBox(float x, float y, float width, float height, int edgeKind, int flags);
    void DrawDoubleFrame(int x, int y, int width, int height, int32_t outerColor,
                         int32_t innerColor, int32_t cornerColor);

    void GradientRows(int32_t fromColor, int32_t toColor, int x1, int y, int x2, int steps);
    void GradientColumns(int32_t fromColor, int32_t toColor, int x1, int y1, int x2, int y2);

    // Draws text with the caption's flags (an & marks the access key).
    void DrawText(const QString& text, const QRect& rect, int flags, const QFont& font,
                  int32_t colour);

    // Draws a picture into (x, y, width, height) pixel by pixel over what the surface holds.
    // maskColor -1 masks nothing; shadowColor 0 or more paints the picture's shape in it.
    // A negative width or height takes the picture's own. False when the picture is empty.
    bool DrawPictureEffect(int x, int y, int width, int height, const QImage& picture,
                           int32_t maskColor, int32_t shadowColor, bool darkOnly, bool grayscale,
                           bool blend, int32_t maskBackground);
    // A picture scaled into the box with its own transparency.
    void DrawPicture(int x, int y, int width, int height, const QImage& picture);

private:
    QImage& image_;
    QPainter painter_;
};

// The rectangle that text broken at words within rect's width needs: rect's left and top, the
// widest line, the height of all lines.
QRect MeasureText(const QString& text, const QRect& rect, int flags, const QFont& font);

// Greys a picture in place (sixteen grey tones stay); false for an empty picture.
bool GrayBitmap(QImage& bitmap);
// Draws a grey copy of an icon, its transparency kept. False for an empty icon.
bool PaintIconGrayscale(Canvas& dest, const QImage& icon, int destX, int destY, int destHeight,
                        int destWidth);

// Window outlines for a surface of width w and height h.
QRegion NotchedRegionSmall(int w, int h);
QRegion NotchedRegionLarge(int w, int h);
QRegion RoundedRegion(int w, int h);

}  // namespace widgets::button
