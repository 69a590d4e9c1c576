#include <gtest/gtest.h>

#include <QImage>

#include "widgets/button/ButtonDrawing.h"
#include "widgets/button/ButtonFaces.h"

namespace {

using namespace widgets::button;

constexpr int32_t Rgb(int r, int g, int b) {
    return r | (g << 8) | (b << 16);
}

// Pixels of the colour on the picture.
int CountOf(const QImage& image, int32_t colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += FromRgb(image.pixel(x, y)) == colour ? 1 : 0;
        }
    }
    return n;
}

QImage Blank(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

TEST(ButtonColours, ChannelArithmeticClampsAndRoundsHalfToEven) {
    struct Case {
        const char* what;
        int32_t got;
        int32_t want;
    };
    const Case cases[] = {
        {"offset up", OffsetColor(Rgb(240, 16, 255), 32), Rgb(255, 48, 255)},
        {"offset down", OffsetColor(Rgb(240, 16, 255), -32), Rgb(208, 0, 223)},
        {"lighten black", LightenColor(0, 128), Rgb(128, 128, 128)},
        {"lighten white 32", LightenColor(0xFFFFFF, 32), 0xFFFFFF},
        {"lighten white 176", LightenColor(0xFFFFFF, 176), 0xFFFFFF},
        {"lighten truncates", LightenColor(Rgb(100, 1, 254), 32), Rgb(119, 32, 254)},
        {"average 1.5", AverageColor(0, Rgb(3, 3, 3)), Rgb(2, 2, 2)},
        {"average 2.5", AverageColor(0, Rgb(5, 5, 5)), Rgb(2, 2, 2)},
        {"average 3.5", AverageColor(0, Rgb(7, 7, 7)), Rgb(4, 4, 4)},
        {"plain colour", ResolveColor(Rgb(1, 2, 3)), Rgb(1, 2, 3)},
        {"not a colour", ResolveColor(0x01000000), -1},
        {"no such system colour", ResolveColor(0x80000040), -1},
        {"white offset stays", OffsetColor(0xFFFFFF, 8), 0xFFFFFF},
        // Offsets chain: B + 8 clamps first, so F - 96 is 159, not 167.
        {"chained offsets", OffsetColor(OffsetColor(0xFFFFFF, 8), -96), Rgb(159, 159, 159)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
    EXPECT_GE(ResolveColor(0x8000000F), 0);

    EXPECT_EQ(PictureGrey(200, 100, 50), 124);
    EXPECT_EQ(IconGrey(200, 100, 50), 130);
    EXPECT_EQ(IconGrey(0x90, 0x90, 0x90), 0x94);  // 144 x 1.03 = 148.32
    EXPECT_EQ(IconGrey(255, 255, 255), 255);      // the weights add up past 1

    const std::vector<int32_t> g = GradientColours(0, Rgb(8, 4, 255), 4);
    ASSERT_EQ(g.size(), 5U);
    EXPECT_EQ(g.front(), 0);
    EXPECT_EQ(g.back(), Rgb(8, 4, 255));
    EXPECT_EQ(g[2], Rgb(4, 2, 128));  // 127.5 goes to the even 128
    EXPECT_TRUE(GradientColours(0, 0xFFFFFF, 0).empty());
    EXPECT_TRUE(GradientColours(0, 0xFFFFFF, -3).empty());
}

TEST(ButtonDrawing, PixelRulesOfLinesBoxesAndGradients) {
    QImage image = Blank(20, 12);
    {
        Canvas c(image);
        c.OutlineBox(0, 0, 9, 4, 0xFF);
        c.FillBoxSolid(10, 0, 9, 4, 0xFF00);
        c.FillBoxSolid(0, 10, 0, 2, 0xFF00);  // no width, no pixels
    }
    // The outline runs through both ends: 10 x 5 pixels; the filled box excludes them: 9 x 4.
    EXPECT_EQ(CountOf(image, 0xFF), 2 * 10 + 2 * 3);
    EXPECT_EQ(image.pixel(9, 4), ToRgb(0xFF));
    EXPECT_EQ(CountOf(image, 0xFF00), 9 * 4);

    image = Blank(12, 12);
    {
        Canvas c(image);
        c.DrawSegment(0, 0, 5, 0, 1);  // 5 pixels, (5, 0) not drawn
        c.DrawSegment(5, 5, 2, 5, 2);  // leftwards: 5, 4, 3
        c.DrawSegment(0, 2, 3, 5, 3);  // diagonal: (0, 2) (1, 3) (2, 4)
        c.DrawSegment(8, 8, 8, 8, 4);  // a point segment draws nothing
    }
    EXPECT_EQ(CountOf(image, 1), 5);
    EXPECT_NE(FromRgb(image.pixel(5, 0)), 1);
    EXPECT_EQ(CountOf(image, 2), 3);
    EXPECT_EQ(FromRgb(image.pixel(5, 5)), 2);
    EXPECT_NE(FromRgb(image.pixel(2, 5)), 2);
    EXPECT_EQ(CountOf(image, 3), 3);
    EXPECT_EQ(FromRgb(image.pixel(2, 4)), 3);
    EXPECT_EQ(CountOf(image, 4), 0);

    image = Blank(10, 10);
    {
        Canvas c(image);
        c.GradientRows(Rgb(0, 0, 40), Rgb(0, 0, 80), 1, 2, 6, 4);
        c.GradientRows(0xFFFFFF, 0xFFFFFF, 0, 0, 9, 0);  // steps 0: nothing
        // x2 = x1 - 1 paints the single column x1.
        c.GradientRows(Rgb(9, 9, 9), Rgb(9, 9, 9), 8, 2, 7, 3);
        c.GradientColumns(Rgb(1, 0, 0), Rgb(5, 0, 0), 0, 8, 4, 9);
    }
    for (int row = 2; row <= 6; ++row) {
        EXPECT_EQ(FromRgb(image.pixel(1, row)), Rgb(0, 0, 40 + 10 * (row - 2))) << row;
        EXPECT_EQ(FromRgb(image.pixel(6, row)), 0) << row;  // x2 excluded
    }
    EXPECT_EQ(CountOf(image, 0xFFFFFF), 0);
    EXPECT_EQ(CountOf(image, Rgb(9, 9, 9)), 4);
    EXPECT_EQ(FromRgb(image.pixel(8, 5)), Rgb(9, 9, 9));
    for (int col = 0; col <= 4; ++col) {
        EXPECT_EQ(FromRgb(image.pixel(col, 8)), Rgb(1 + col, 0, 0)) << col;
    }
}

TEST(ButtonDrawing, DoubleFrameCornersAndCrossings) {
    QImage image = Blank(12, 8);
    {
        Canvas c(image);
        c.DrawDoubleFrame(0, 0, 11, 7, Rgb(100, 0, 0), Rgb(0, 0, 200), Rgb(0, 50, 0));
    }
    EXPECT_EQ(FromRgb(image.pixel(0, 0)), Rgb(100, 0, 0));
    EXPECT_EQ(FromRgb(image.pixel(11, 7)), Rgb(0, 0, 200));
    EXPECT_EQ(FromRgb(image.pixel(0, 7)), Rgb(0, 50, 0));
    EXPECT_EQ(FromRgb(image.pixel(11, 0)), Rgb(0, 50, 0));
    EXPECT_EQ(FromRgb(image.pixel(1, 6)), Rgb(50, 0, 100));
    EXPECT_EQ(FromRgb(image.pixel(10, 1)), Rgb(50, 0, 100));
}

TEST(ButtonDrawing, PicturesGreysAndMasks) {
    QImage bitmap(3, 1, QImage::Format_RGB32);
    bitmap.setPixel(0, 0, qRgb(0x80, 0x80, 0x80));
    bitmap.setPixel(1, 0, qRgb(0x90, 0x90, 0x90));
    bitmap.setPixel(2, 0, qRgb(200, 100, 50));
    ASSERT_TRUE(GrayBitmap(bitmap));
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(0x80, 0x80, 0x80));
    EXPECT_EQ(bitmap.pixel(1, 0), qRgb(0x94, 0x94, 0x94));
    EXPECT_EQ(bitmap.pixel(2, 0), qRgb(130, 130, 130));
    QImage none;
    EXPECT_FALSE(GrayBitmap(none));

    // An icon: one opaque pixel in a transparent square.
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(1, 1, qRgba(200, 100, 50, 255));
    const int32_t mask = Rgb(0xC0, 0xC0, 0xC0);

    QImage surface = Blank(6, 6);
    {
        Canvas c(surface);
        EXPECT_TRUE(c.DrawPictureEffect(1, 1, 4, 4, icon, -1, -1, false, true, false, mask));
        EXPECT_FALSE(c.DrawPictureEffect(0, 0, 4, 4, QImage(), -1, -1, false, false, false, mask));
    }
    // Without a mask colour every pixel is drawn, the icon's mask-coloured background too.
    EXPECT_EQ(FromRgb(surface.pixel(2, 2)), Rgb(124, 124, 124));
    EXPECT_EQ(CountOf(surface, Rgb(0xC0, 0xC0, 0xC0)), 15);

    surface = Blank(6, 6);
    {
        Canvas c(surface);
        c.DrawPictureEffect(1, 1, 4, 4, icon, mask, 0x808080, false, false, false, mask);
    }
    EXPECT_EQ(FromRgb(surface.pixel(2, 2)), 0x808080);
    EXPECT_EQ(CountOf(surface, 0), 35);  // only the icon's shape changed

    surface = Blank(6, 6);
    {
        Canvas c(surface);
        EXPECT_FALSE(PaintIconGrayscale(c, QImage(), 0, 0, 4, 4));
        EXPECT_TRUE(PaintIconGrayscale(c, icon, 0, 0, 4, 4));
    }
    EXPECT_EQ(FromRgb(surface.pixel(1, 1)), Rgb(130, 130, 130));
    EXPECT_EQ(FromRgb(surface.pixel(0, 0)), 0);
}

TEST(ButtonDrawing, RegionsOfTheShapedStyles) {
    const QRegion small = NotchedRegionSmall(20, 10);
    EXPECT_FALSE(small.contains(QPoint(0, 0)));
    EXPECT_TRUE(small.contains(QPoint(1, 1)));
    EXPECT_TRUE(small.contains(QPoint(10, 5)));
    EXPECT_FALSE(small.contains(QPoint(0, 9)));
    EXPECT_FALSE(small.contains(QPoint(20, 5)));
    const QRegion large = NotchedRegionLarge(20, 10);
    EXPECT_FALSE(large.contains(QPoint(1, 0)));
    EXPECT_FALSE(large.contains(QPoint(1, 8)));  // the bottom-left cut is the deepest
    EXPECT_TRUE(large.contains(QPoint(10, 5)));
    const QRegion round = RoundedRegion(40, 20);
    EXPECT_FALSE(round.contains(QPoint(0, 0)));
    EXPECT_TRUE(round.contains(QPoint(20, 10)));
    EXPECT_TRUE(round.contains(QPoint(40, 10)));  // the round rectangle reaches W + 1
}

// A face painted on a white-cleared surface of the given size.
QImage Painted(void (*painter)(const Face&), int w, int h, int state, int32_t back,
               bool custom = true, bool focus = false, bool showFocus = false) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    Canvas c(image);
    const auto clear = [&c](int32_t colour) { c.Clear(colour); };
    const Face face{c, w, h, state, custom, focus, showFocus, false, back, 0xFF8000, clear};
    painter(face);
    return image;
}

TEST(ButtonFaces, ShapedFacesFollowTheirOffsetsAndRows) {
    // Style 5 custom on white: white at the top, Off(-15) at the foot of the main band, the
    // outline Off(-128).
    QImage face = Painted(PaintStyle5Custom, 40, 20, 1, 0xFFFFFF);
    EXPECT_EQ(FromRgb(face.pixel(10, 1)), Rgb(255, 255, 255));
    EXPECT_EQ(OffsetColor(0xFFFFFF, -15), Rgb(0xF0, 0xF0, 0xF0));
    EXPECT_LT(qRed(face.pixel(20, 15)), 255);  // the band darkens toward its foot
    EXPECT_EQ(FromRgb(face.pixel(10, 0)), Rgb(0x7F, 0x7F, 0x7F));
    EXPECT_EQ(FromRgb(face.pixel(39, 19)), Rgb(0x7F, 0x7F, 0x7F));  // the right edge runs full

    // The hot ring of the fixed set shows with or without the focus; the blue ring of a focused
    // resting button shows in the fixed set, and in the custom set only with ShowFocus.
    for (const bool focus : {false, true}) {
        face = Painted(PaintStyle5System, 40, 20, 2, 0, false, focus);
        EXPECT_EQ(FromRgb(face.pixel(10, 1)), 0xCFF0FF);
    }
    EXPECT_EQ(FromRgb(Painted(PaintStyle5System, 40, 20, 1, 0, false, true).pixel(10, 1)),
              0xFFE7CE);
    EXPECT_NE(FromRgb(Painted(PaintStyle5System, 40, 20, 1, 0, false, false).pixel(10, 1)),
              0xFFE7CE);
    const int32_t ring = OffsetColor(SystemColor(13), 85);
    EXPECT_NE(FromRgb(Painted(PaintStyle5Custom, 40, 20, 1, 0x808080, true, true).pixel(10, 1)),
              ring);
    EXPECT_EQ(
        FromRgb(Painted(PaintStyle5Custom, 40, 20, 1, 0x808080, true, true, true).pixel(10, 1)),
        ring);

    // Style 5 system, 8 pixels high: the middle band has no steps, the rest is drawn.
    face = Painted(PaintStyle5System, 30, 8, 1, 0, false);
    EXPECT_EQ(FromRgb(face.pixel(5, 0)), 0x743C00);
    EXPECT_EQ(FromRgb(face.pixel(5, 1)), 0xFBFCFC);

    // Style 7 on white: the face colour stays white, the frame K is 159, and the two left
    // corner pixels keep what the surface held.
    face = Painted(PaintStyle7, 40, 20, 1, 0xFFFFFF);
    EXPECT_EQ(FromRgb(face.pixel(10, 0)), Rgb(159, 159, 159));
    EXPECT_EQ(FromRgb(face.pixel(39, 0)), Rgb(159, 159, 159));
    EXPECT_EQ(face.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(face.pixel(0, 19), qRgb(255, 255, 255));
    // Highlight lines only with the focus in the normal state.
    const int32_t hl21 = OffsetColor(0xFF8000, 21);
    EXPECT_NE(FromRgb(face.pixel(10, 2)), hl21);
    face = Painted(PaintStyle7, 40, 20, 1, 0xFFFFFF, true, true);
    EXPECT_EQ(FromRgb(face.pixel(10, 2)), hl21);
    // A state outside 1 to 5 paints nothing.
    face = Painted(PaintStyle7, 40, 20, 9, 0);
    EXPECT_EQ(CountOf(face, 0xFFFFFF), 40 * 20);

    // Style 8 pressed: dark at the top of the face, light at the foot; light inner lines at
    // the bottom row H - 3 and right column W - 3.
    face = Painted(PaintStyle8, 40, 20, 3, Rgb(100, 100, 100));
    EXPECT_LT(qRed(face.pixel(10, 2)), qRed(face.pixel(10, 16)));
    EXPECT_EQ(FromRgb(face.pixel(10, 17)), OffsetColor(0xFF8000, 96));

    // Style 9 at H = 24: column 2 shaded on rows 4 to 9 and 10 to 17; at H = 23 row 9 of column
    // 2 keeps the back colour.
    const int32_t B = Rgb(120, 120, 120);
    face = Painted(PaintStyle9, 40, 24, 1, B);
    const int32_t F = OffsetColor(B, -15);
    EXPECT_EQ(FromRgb(face.pixel(2, 4)), F);
    EXPECT_EQ(FromRgb(face.pixel(2, 9)), OffsetColor(F, -37));
    EXPECT_EQ(FromRgb(face.pixel(2, 10)), OffsetColor(F, -37));
    EXPECT_EQ(FromRgb(face.pixel(2, 17)), OffsetColor(F, -32));
    face = Painted(PaintStyle9, 40, 23, 1, B);
    EXPECT_EQ(FromRgb(face.pixel(2, 9)), F);
    EXPECT_EQ(FromRgb(face.pixel(2, 8)), OffsetColor(F, -37));
}

TEST(ButtonFaces, Style10MapsKeepTheirShapeAndEdges) {
    const Style10Counts grey = Style10CellCounts(0);
    EXPECT_EQ(grey.topLeft, 212);
    EXPECT_EQ(grey.bottomLeft, 172);
    EXPECT_EQ(grey.topRight, 197);
    EXPECT_EQ(grey.bottomRight, 155);
    for (const int blue : {1, 2}) {
        const Style10Counts c = Style10CellCounts(blue);
        EXPECT_EQ(c.topLeft + c.bottomLeft + c.topRight + c.bottomRight, 749);
        EXPECT_EQ(c.bottomLeft, 213);
    }

    const int W = 60;
    const int H = 30;
    QImage face = Painted(PaintStyle10, W, H, 1, 0);
    // The body shows on columns 18 to W - 18 and rows 12 to H - 12; the outline on row H - 2,
    // the shadow on H - 1.
    EXPECT_EQ(FromRgb(face.pixel(18, 12)), 0xEAE7E8);
    EXPECT_EQ(FromRgb(face.pixel(W - 18, H - 12)), 0xEAE7E8);
    EXPECT_EQ(FromRgb(face.pixel(30, H - 2)), 0x545454);
    EXPECT_EQ(FromRgb(face.pixel(30, H - 1)), 0xC5C5C5);
    EXPECT_EQ(FromRgb(face.pixel(0, 15)), 0xF7F7F7);
    EXPECT_EQ(FromRgb(face.pixel(W - 1, 15)), 0xF6F6F6);
    // Holes of the grey face show the surface; (17, H - 6) is covered by the white edge line.
    EXPECT_EQ(face.pixel(11, H - 6), qRgb(255, 255, 255));
    EXPECT_EQ(FromRgb(face.pixel(17, H - 6)), 0xFFFFFF);
    EXPECT_EQ(face.pixel(0, 0), qRgb(255, 255, 255));  // outside the rounded shape

    // Focus turns the resting face light blue; pressed, and any unknown state, darker blue.
    face = Painted(PaintStyle10, W, H, 1, 0, true, true);
    EXPECT_EQ(FromRgb(face.pixel(30, 15)), 0xE2A66A);
    face = Painted(PaintStyle10, W, H, 3, 0);
    EXPECT_EQ(FromRgb(face.pixel(30, 15)), 0xCC9B6A);
    face = Painted(PaintStyle10, W, H, 7, 0);
    EXPECT_EQ(FromRgb(face.pixel(30, 15)), 0xCC9B6A);
    face = Painted(PaintStyle10, W, H, 4, 0);
    EXPECT_EQ(FromRgb(face.pixel(30, 15)), 0xEAE7E8);
}

}  // namespace
