/*
 * Paints the faces of styles 5, 7, 8 and 9 from gradient bands, one-pixel lines and single dots
 * placed relative to the width W and height H. A painter first settles its base colours from the
 * state, then lays the body gradient, the side columns, the outline with its corner dots and, in
 * some states, a coloured ring. These layers overlap: later calls overwrite the ends and corners
 * of earlier ones, so their order is part of the result. setBackColor fills the whole surface and
 * therefore has to come before the drawing it belongs to. Pen is a thin shorthand that passes the
 * drawing on to the Canvas.
 */
#include "widgets/button/ButtonFaces.h"

namespace widgets::button {

// Index 15 asks for 0x8000000F, which does not fit int32_t, hence the 64-bit sum. The -1 of an
// unknown index becomes 0, black, because -1 fed into the channel arithmetic would act as a
// colour.
int32_t SystemColor(int index) {
    const int32_t c = ResolveColor(0x80000000LL + index);
    return c < 0 ? 0 : c;
}

namespace {

// The shorthand of the face tables: bands, lines and pixels on the face's surface.
struct Pen {
    // Borrowed, not owned: a Pen must not outlive the face's canvas. The methods can be const
    // because drawing changes the canvas behind the reference, not the Pen.
    Canvas& c;
    // The last argument is a number of steps, not an end row, unlike across, which takes a second
    // corner. Mixing the two up compiles but moves the gradient.
    void band(int32_t from, int32_t to, int x1, int y, int x2, int steps) const {
        c.GradientRows(from, to, x1, y, x2, steps);
    }
    void across(int32_t from, int32_t to, int x1, int y1, int x2, int y2) const {
        c.GradientColumns(from, to, x1, y1, x2, y2);
    }
    // With W = 100, line(2, 1, W - 2, 1, ...) paints x = 2 to 97; the coordinates in the painters
    // count on the missing end pixel.
    void line(int x1, int y1, int x2, int y2, int32_t colour) const {
        c.DrawSegment(x1, y1, x2, y2, colour);
    }
    void dot(int x, int y, int32_t colour) const { c.SetPixelV(x, y, colour); }
};

int32_t Off(int32_t colour, int amount) {
    return OffsetColor(colour, amount);
}

// The twelve pixels beside the corners that the disabled style-5 faces soften.
void DisabledCorners(const Pen& p, int W, int H, int32_t colour) {
    // Three pixels per corner; the corner pixel itself is not among them. Two of each three lie on
    // the border, so this must run after OutlineBox.
    const int points[12][2] = {{0, 1},     {1, 1},         {1, 0},         {0, H - 2},
                               {1, H - 2}, {1, H - 1},     {W - 1, 1},     {W - 2, 1},
                               {W - 2, 0}, {W - 1, H - 2}, {W - 2, H - 2}, {W - 2, H - 1}};
    for (const auto& pt : points) {
        p.dot(pt[0], pt[1], colour);
    }
}

// The lines start at 1 and stop before W - 1 or H - 1, leaving the four corner pixels untouched.
// The dots that follow recolour the line ends and the pixels just inside them, so they must come
// after the lines.
void SystemOutline(const Pen& p, int W, int H) {
    p.line(1, 0, W - 1, 0, 0x743C00);
    p.line(0, 1, 0, H - 1, 0x743C00);
    p.line(W - 1, 1, W - 1, H - 1, 0x743C00);
    p.line(1, H - 1, W - 1, H - 1, 0x743C00);
    // Only the first entry has to name std::pair: the list's element type is deduced from it and
    // the others convert to it.
    for (const auto& [x, y] : {std::pair{1, 1}, {1, H - 2}, {W - 2, 1}, {W - 2, H - 2}}) {
        p.dot(x, y, 0x906E48);
    }
    for (const auto& [x, y] : {std::pair{0, 1},
                               {1, 0},
                               {1, H - 1},
                               {0, H - 2},
                               {W - 1, H - 2},
                               {W - 2, H - 1},
                               {W - 2, 0},
                               {W - 1, 1}}) {
        p.dot(x, y, 0xA28B6A);
    }
    // A ring drawn later covers four of these, (2, 1), (W - 3, 1), (2, H - 2) and (W - 3, H - 2),
    // with its outer rows.
    for (const auto& [x, y] : {std::pair{1, 2},
                               {2, 1},
                               {2, H - 2},
                               {1, H - 3},
                               {W - 2, H - 3},
                               {W - 3, H - 2},
                               {W - 3, 1},
                               {W - 2, 2}}) {
        p.dot(x, y, 0xCAC7BF);
    }
}

// Four lines and two side bands of a coloured ring inside the outline.
void Ring(const Pen& p, int W, int H, int32_t top1, int32_t top2, int32_t bottom2, int32_t bottom1,
          int32_t bandFrom, int32_t bandTo) {
    // The side bands start on the row of top2, and 2 + (H - 5) is H - 3, the row of bottom2. The
    // sides join the lines without a step when bandFrom equals top2 and bandTo equals bottom2, as
    // the caller arranges.
    p.line(2, 1, W - 2, 1, top1);
    p.line(2, 2, W - 2, 2, top2);
    p.line(2, H - 3, W - 2, H - 3, bottom2);
    p.line(2, H - 2, W - 2, H - 2, bottom1);
    p.band(bandFrom, bandTo, 1, 2, 3, H - 5);
    p.band(bandFrom, bandTo, W - 3, 2, W - 1, H - 5);
}

// Serves both as a row and as a step count. The offset is added before rounding, so two results
// need not differ by the difference of their offsets: for H = 25, Half(H, 0) is 12 (from 12.5) but
// Half(H, -7) is 6 (from 5.5). Small heights can give 0 or a negative count.
int Half(int H, int k) {
    return Round(H / 2.0 + k);
}

}  // namespace

// Uses fixed colours, with the system colour only as the background. Read the literals as blue,
// green, red: 0x1097E5 has red 0xE5 and is orange, while 0xEE8269 has blue 0xEE.
void PaintStyle5System(const Face& f) {
    const Pen p{f.canvas};
    const int W = f.W;
    const int H = f.H;
    f.setBackColor(SystemColor(15));
    if (f.state == 1 || f.state == 2) {
        // Only the middle band stretches with the height: 4 + (H - 8) is H - 4, where the last one
        // starts. With H = 24 the three start at rows 1, 4 and 20.
        p.band(0xFBFCFC, 0xF0F0F0, 1, 1, W - 2, 4);
        p.band(0xF9FAFA, 0xEAF0F0, 1, 4, W - 2, H - 8);
        p.band(0xE6EBEB, 0xC5D0D6, 1, H - 4, W - 2, 3);
        p.band(0xFAFBFB, 0xDAE2E4, W - 3, 3, W - 2, H - 5);
        p.band(0xF2F4F5, 0xCDD7DB, W - 2, 3, W - 1, H - 5);
        // The last body band counts on to row H - 1, the outline's own row, so the outline has to
        // follow the bands.
        SystemOutline(p, W, H);
        // State 2 is tested first, so its orange ring replaces the blue one of a default or
        // focused button.
        if (f.state == 2) {
            p.line(2, 1, W - 2, 1, 0xCFF0FF);
            p.line(2, 2, W - 2, 2, 0x89D8FD);
            p.line(2, H - 3, W - 2, H - 3, 0x30B3F8);
            p.line(2, H - 2, W - 2, H - 2, 0x1097E5);
            p.band(0x89D8FD, 0x30B3F8, 1, 2, 3, H - 5);
            p.band(0x89D8FD, 0x30B3F8, W - 3, 2, W - 1, H - 5);
        } else if (f.displayAsDefault || f.hasFocus) {
            p.line(2, H - 2, W - 2, H - 2, 0xEE8269);
            p.line(2, 1, W - 2, 1, 0xFFE7CE);
            p.line(2, 2, W - 2, 2, 0xF6D4BC);
            p.line(2, H - 3, W - 2, H - 3, 0xE4AD89);
            p.band(0xF6D4BC, 0xE4AD89, 1, 2, 3, H - 5);
            p.band(0xF6D4BC, 0xE4AD89, W - 3, 2, W - 1, H - 5);
        }
    } else if (f.state == 3) {
        // The shading runs from dark at the top to light at the bottom, the reverse of states 1
        // and 2, and the darker side bands move to the left, which makes the face look sunken.
        p.band(0xC1CCD1, 0xDCE3E4, 2, 1, W - 1, 4);
        p.band(0xDCE3E4, 0xDBE2E3, 2, 4, W - 1, H - 8);
        p.band(0xDBE2E3, 0xEEF1F2, 3, H - 4, W - 1, 3);
        p.band(0xCED8DA, 0xDBE2E3, 1, 3, 2, H - 5);
        p.band(0xCED8DA, 0xDBE2E3, 2, 4, 3, H - 7);
        SystemOutline(p, W, H);
    } else if (f.state == 4) {
        f.setBackColor(0xEAF4F5);
        f.canvas.OutlineBox(0, 0, W - 1, H - 1, 0xBAC7C9);
        DisabledCorners(p, W, H, 0xC7D5D8);
    }
}

// Follows the layout of the system variant, but derives the body and outline from the back colour
// by offsets. With B = 0xC0C0C0 the body falls from 0xC0C0C0 to 0xB1B1B1 and the outline is
// 0x404040.
void PaintStyle5Custom(const Face& f) {
    const Pen p{f.canvas};
    const int W = f.W;
    const int H = f.H;
    const int32_t B = f.backColor;
    if (f.state == 1 || f.state == 2 || f.state == 5) {
        f.setBackColor(B);
        p.band(B, Off(B, -15), 1, 1, W - 2, H - 3);
        p.band(Off(B, 21), Off(B, -21), 1, 2, 2, H - 5);
        p.band(Off(B, -5), Off(B, -32), W - 2, 2, W - 3, H - 5);
        p.line(2, 1, W - 2, 1, Off(B, 5));
        p.line(1, 2, W - 1, 2, Off(B, 2));
        p.line(2, H - 4, W - 2, H - 4, Off(B, -16));
        p.line(2, H - 3, W - 2, H - 3, Off(B, -24));
        p.line(2, H - 2, W - 2, H - 2, Off(B, -37));
        // Channels below 128 clamp to 0 here, so a dark back colour gets a black outline.
        const int32_t outline = Off(B, -128);
        p.line(2, 0, W - 2, 0, outline);
        p.line(0, 2, 0, H - 2, outline);
        p.line(2, H - 1, W - 2, H - 1, outline);
        p.line(W - 1, 0, W - 1, H, outline);
        for (const auto& [x, y] : {std::pair{1, 1}, {1, H - 2}, {W - 2, 1}, {W - 2, H - 2}}) {
            p.dot(x, y, outline);
        }
        for (const auto& [x, y] : {std::pair{1, 0},
                                   {W - 2, 0},
                                   {0, 1},
                                   {0, H - 2},
                                   {1, H - 1},
                                   {W - 2, H - 1},
                                   {W - 1, 1},
                                   {W - 1, H - 2}}) {
            p.dot(x, y, Off(B, -21));
        }
        // State 2 takes the highlight colour even with focus; state 5 and a focused state 1 take
        // system colour 13. Focus counts here only together with showFocus.
        if (f.state == 2 || f.state == 5 || (f.hasFocus && f.showFocus)) {
            const int32_t R = f.state == 2 ? f.highlightColor : SystemColor(13);
            Ring(p, W, H, Off(R, 85), Off(R, 69), Off(R, 16), R, Off(R, 69), Off(R, 16));
        }
    } else if (f.state == 3) {
        p.band(Off(B, -37), Off(B, -21), 2, 1, W - 1, 4);
        p.band(Off(B, -21), Off(B, -5), 2, 4, W - 1, H - 8);
        p.band(Off(B, -5), Off(B, 5), 3, H - 4, W - 1, 3);
        p.band(Off(B, -32), Off(B, -22), 1, 3, 2, H - 5);
        p.band(Off(B, -24), Off(B, -15), 2, 4, 3, H - 7);
        // These dots shade the inner corners, darkest at the top left and lighter than B at the
        // bottom right; they overwrite band pixels and so come after the bands.
        p.dot(1, 2, Off(B, -48));
        p.dot(2, 1, Off(B, -48));
        p.dot(2, H - 2, Off(B, -5));
        p.dot(1, H - 3, Off(B, -16));
        p.dot(W - 2, H - 3, Off(B, 18));
        p.dot(W - 3, H - 2, Off(B, 8));
        p.dot(W - 3, 1, Off(B, -48));
        p.dot(W - 2, 2, Off(B, -37));
        const int32_t outline = Off(B, -128);
        p.line(1, 0, W - 1, 0, outline);
        p.line(0, 1, 0, H - 1, outline);
        p.line(W - 1, 1, W - 1, H - 1, outline);
        p.line(1, H - 1, W - 1, H - 1, outline);
        for (const auto& [x, y] : {std::pair{1, 1}, {1, H - 2}, {W - 2, 1}, {W - 2, H - 2}}) {
            p.dot(x, y, Off(B, -96));
        }
    } else if (f.state == 4) {
        f.setBackColor(B);
        f.canvas.OutlineBox(0, 0, W - 1, H - 1, Off(B, -64));
        // The corners sit 11 levels nearer to B than the border: a channel of 200 gives 136 on the
        // border and 147 here.
        DisabledCorners(p, W, H, Off(B, -53));
    }
}

// F is the face colour shifted for the state. Body, side columns and outline follow F, while the
// corner dots and the inner top and bottom lines follow the unshifted B.
void PaintStyle7(const Face& f) {
    const Pen p{f.canvas};
    const int W = f.W;
    const int H = f.H;
    const int s = f.state;
    const int32_t B = f.useCustomColors ? f.backColor : SystemColor(15);
    const int32_t HL = f.useCustomColors ? f.highlightColor : SystemColor(13);
    int32_t F = 0;
    switch (s) {
        case 1:
        case 5:
            F = Off(B, 8);
            break;
        case 2:
            F = Off(B, 24);
            break;
        case 3:
            F = Off(B, -9);
            break;
        case 4:
            F = Off(B, 18);
            break;
        default:
            // An unlisted state returns before setBackColor, leaving the surface as it was.
            return;
    }
    // State 3 does not refill, so pixels its drawing misses, such as (0, 0), keep what the surface
    // held.
    if (s != 3) {
        f.setBackColor(F);
    }
    if (s == 2) {
        p.band(Off(F, 16), Off(F, -16), 1, 1, W - 2, H - 3);
    } else if (s == 3) {
        p.band(Off(F, -15), F, 1, 1, W - 2, H - 2);
    } else {
        p.band(Off(F, 15), Off(F, -15), 1, 1, W - 2, H - 3);
    }
    // State 3 exchanges the two side columns and reverses their gradients, so the light appears to
    // come from the other side.
    if (s == 3) {
        p.band(Off(F, -21), Off(F, 21), W - 2, 2, W - 3, H - 5);
        p.band(Off(F, -32), Off(F, -5), 1, 2, 2, H - 5);
    } else {
        p.band(Off(F, 21), Off(F, -21), 1, 2, 2, H - 5);
        p.band(Off(F, -5), Off(F, -32), W - 2, 2, W - 3, H - 5);
    }
    const int32_t K = Off(F, -96);
    p.line(2, 0, W - 2, 0, K);
    p.line(0, 2, 0, H - 2, K);
    p.line(2, H - 1, W - 2, H - 1, K);
    p.line(W - 1, 0, W - 1, H, K);
    for (const auto& [x, y] : {std::pair{1, 1}, {1, H - 2}, {W - 2, 1}, {W - 2, H - 2}}) {
        p.dot(x, y, K);
    }
    const int32_t C = s == 4 ? Off(B, 5) : Off(B, -21);
    for (const auto& [x, y] : {std::pair{1, 0},
                               {W - 2, 0},
                               {0, 1},
                               {0, H - 2},
                               {1, H - 1},
                               {W - 2, H - 1},
                               {W - 1, 1},
                               {W - 1, H - 2}}) {
        p.dot(x, y, C);
    }
    if (s == 3) {
        p.line(2, H - 2, W - 2, H - 2, Off(B, 8));
        p.line(2, 1, W - 2, 1, Off(B, -21));
    } else {
        p.line(2, 1, W - 2, 1, Off(B, 21));
        p.line(2, H - 2, W - 2, H - 2, Off(B, -37));
    }
    // Must stay last: the first and last of these lines replace the inner lines just drawn on rows
    // 1 and H - 2. This ring has no side bands and ignores showFocus.
    if (s == 2 || s == 5 || (s == 1 && f.hasFocus)) {
        p.line(2, 1, W - 2, 1, Off(HL, 21));
        p.line(1, 2, W - 1, 2, Off(HL, 21));
        p.line(1, H - 3, W - 1, H - 3, Off(HL, -5));
        p.line(2, H - 2, W - 2, H - 2, Off(HL, -21));
    }
}

// The body ends at column W - 2 and row H - 2; the last column and row are left for the drop
// shadow.
void PaintStyle8(const Face& f) {
    const Pen p{f.canvas};
    const int W = f.W;
    const int H = f.H;
    const int s = f.state;
    const int32_t B = f.useCustomColors ? f.backColor : SystemColor(15);
    const int32_t HF = f.useCustomColors ? f.highlightColor : Off(SystemColor(15), 15);
    const int32_t F = s == 1 ? B : HF;
    f.setBackColor(F);
    if (s == 3) {
        p.band(Off(F, -15), Off(F, 15), 2, 2, W - 3, H - 6);
    } else {
        p.band(Off(F, 15), Off(F, -15), 2, 2, W - 3, H - 6);
    }
    // L edges the top and left, D the bottom and right. State 3 swaps the two values, moving the
    // bright edge to the bottom right.
    const int32_t L = s == 3 ? F : Off(F, 96);
    const int32_t D = s == 3 ? Off(F, 96) : F;
    // Taken from B rather than F, so the border keeps its colour when the state changes the face.
    // Focus doubles the darkening, except in state 3.
    const int32_t G = s != 3 && f.hasFocus ? Off(B, -96) : Off(B, -48);
    p.line(2, 1, W - 3, 1, L);
    p.line(1, 2, 1, H - 3, L);
    p.line(2, H - 3, W - 2, H - 3, D);
    p.line(W - 3, 2, W - 3, H - 3, D);
    p.line(2, 0, W - 3, 0, G);
    p.line(0, 2, 0, H - 3, G);
    p.line(2, H - 2, W - 3, H - 2, G);
    p.line(W - 2, 2, W - 2, H - 3, G);
    for (const auto& [x, y] : {std::pair{1, 1}, {1, H - 3}, {W - 3, 1}, {W - 3, H - 3}}) {
        p.dot(x, y, G);
    }
    const int32_t S = Off(G, 21);
    p.line(3, H - 1, W - 4, H - 1, S);
    p.line(W - 1, 3, W - 1, H - 4, S);
    // The end points lie at x = W, outside the surface, but are not painted. With W = 100 and H =
    // 30 this covers (96, 29), (97, 28), (98, 27) and (99, 26), joining the two straight shadow
    // lines around the corner.
    p.line(W - 4, H - 1, W, H - 5, S);
    p.line(W - 3, H - 1, W, H - 4, Off(S, 15));
}

void PaintStyle9(const Face& f) {
    const Pen p{f.canvas};
    const int W = f.W;
    const int H = f.H;
    const int32_t B = f.useCustomColors ? f.backColor : SystemColor(15);
    const int32_t HB = f.useCustomColors ? f.highlightColor : SystemColor(15);
    int32_t F = Off(B, 15);
    switch (f.state) {
        case 1:
            F = Off(B, -15);
            break;
        case 2:
            F = Off(HB, 1);
            break;
        case 3:
            F = Off(HB, 24);
            break;
        default:
            break;
    }
    f.setBackColor(F);
    // Copies F at this point, so it has to follow the switch; a later change of F would not reach
    // it.
    const auto o = [F](int n) { return Off(F, n); };
    p.band(o(32), o(-32), 5, 2, W - 5, H - 6);
    // The ends clamp before the gradient is made: a channel of 192 runs from 255 to 64, so its
    // middle is near 160, not 192.
    p.band(o(128), o(-128), 0, 0, 1, H - 4);
    // Columns 2 to 4 start one row higher each, which rounds the corner. With H = 40 their upper
    // bands count to rows 17, 16 and 15, and the lower bands below begin at 18, 17 and 16.
    p.band(F, o(-37), 2, 4, 3, Half(H, -7));
    p.band(F, o(-53), 3, 3, 4, Half(H, -7));
    p.band(F, o(-37), 4, 2, 5, Half(H, -7));
    p.band(o(37), o(5), 5, 2, 6, Half(H, -4));
    p.band(o(-37), o(-32), 2, Half(H, -2), 3, Half(H, -5));
    p.band(o(-53), o(-32), 3, Half(H, -3), 4, Half(H, -3));
    p.band(o(-37), o(-32), 4, Half(H, -4), 5, Half(H, -1));
    p.band(o(5), o(-5), 5, Half(H, -4), 6, Half(H, -3));
    p.across(o(-53), o(-32), 5, H - 5, 12, H - 6);
    p.across(o(-56), o(-32), 4, H - 6, 7, H - 7);
    p.across(o(-37), o(-32), 3, H - 7, 5, H - 8);
    p.band(o(128), o(-128), W - 2, 0, W - 1, H - 4);
    p.band(o(128), o(-48), W - 1, 0, W, Half(H, 0));
    p.band(o(-64), o(-8), W - 1, Half(H, 0), W, Half(H, -4));
    p.band(F, o(-37), W - 4, 4, W - 3, Half(H, -5));
    p.band(F, o(-48), W - 5, 3, W - 4, Half(H, -4));
    p.band(F, o(-37), W - 6, 2, W - 5, Half(H, -3));
    p.band(o(37), o(5), W - 7, 2, W - 6, Half(H, -4));
    // Unlike on the left, the lower bands share one start row. With H = 40 the upper bands of
    // these first three columns count to row 19 and the lower ones begin at 20.
    p.band(o(-37), o(-21), W - 4, Half(H, 0), W - 3, Half(H, -5));
    p.band(o(-48), o(-37), W - 5, Half(H, 0), W - 4, Half(H, -5));
    p.band(o(-37), o(-53), W - 6, Half(H, 0), W - 5, Half(H, -4));
    p.band(o(-5), o(-37), W - 7, Half(H, 0), W - 6, Half(H, -4));
    p.across(o(-32), o(-53), W - 15, H - 4, W - 7, H - 3);
    p.line(3, 0, W - 3, 0, o(48));
    p.line(1, 1, W - 1, 1, o(48));
    // Repaints the middle of the line above in the face colour, leaving its light shade on four
    // pixels at each end.
    p.line(5, 1, W - 5, 1, F);
    p.across(o(32), F, W - 11, 2, W - 4, 3);
    p.across(o(32), F, W - 10, 3, W - 5, 4);
    p.across(o(32), F, W - 9, 4, W - 6, 5);
    p.line(6, 3, 7, 3, o(128));
    p.line(3, H - 1, W - 3, H - 1, o(-16));
    p.line(2, H - 2, W - 3, H - 2, o(-128));
    p.line(7, H - 3, W - 7, H - 3, F);
    p.dot(1, H - 3, o(-112));
    p.dot(W - 3, H - 3, o(-112));
    p.line(W - 4, H - 1, W - 1, H - 4, o(-21));
}

}  // namespace widgets::button
