/*
 * Draws two 16 by 16 pictures in code and returns each as the bytes of a complete file: a green
 * tick as an icon and a white cross on a red disc as a bitmap. A shape function gives the colour
 * of one pixel from its distance to two line segments, and the builders write headers first, then
 * pixels. Sizes and offsets in the headers are computed before any pixel is written, so they must
 * match what the loops append.
 */
#include "pelk/gen/pictures.h"

#include <cmath>
#include <cstdint>

namespace pelk::gen {
namespace {

constexpr int kSide = 16;

struct Rgba {
    uint8_t r, g, b, a;
};

// Low byte first whatever the host's byte order, as both file formats require.
void Put16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// BITMAPINFOHEADER; an icon's image counts its mask in the height.
void InfoHeader(std::string& out, int height, int bits, uint32_t imageBytes) {
    Put32(out, 40);
    Put32(out, kSide);
    Put32(out, static_cast<uint32_t>(height));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bits));
    Put32(out, 0);  // no compression
    Put32(out, imageBytes);
    Put32(out, 2835);  // 72 dpi
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
}

// Distance of a point from the segment a-b.
double Distance(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    // Projects the point on the line through a and b: t is 0 at a and 1 at b. The two ends must
    // differ, or this divides by zero.
    double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
    // Clamping makes points beyond an end measure to that end, which rounds the strokes.
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

// Pixel (x, y) from the top left.
Rgba Tick(int x, int y) {
    const double px = x + 0.5;
    const double py = y + 0.5;
    // Two strokes share the corner (6.5, 12.5); pixel (6, 12) has its centre there, so its
    // distance is 0 and it is green.
    const double d =
        std::min(Distance(px, py, 2.5, 8.5, 6.5, 12.5), Distance(px, py, 6.5, 12.5, 13.5, 3.5));
    if (d < 1.6) {
        return {0, 170, 0, 255};
    }
    return {0, 0, 0, 0};
}

Rgba Cross(int x, int y) {
    const double px = x + 0.5;
    const double py = y + 0.5;
    // Outside the disc is white: the centre of pixel (0, 0) lies about 10.6 from the middle.
    if (std::hypot(px - 8, py - 8) > 7.5) {
        return {255, 255, 255, 255};
    }
    const double d =
        std::min(Distance(px, py, 4.5, 4.5, 11.5, 11.5), Distance(px, py, 11.5, 4.5, 4.5, 11.5));
    return d < 1.3 ? Rgba{255, 255, 255, 255} : Rgba{210, 20, 20, 255};
}

}  // namespace

std::string OkIcon() {
    const uint32_t pixels = kSide * kSide * 4;
    const uint32_t mask = kSide * 4;  // one bit a pixel, rows padded to 32 bits
    std::string out;
    Put16(out, 0);
    Put16(out, 1);  // an icon
    Put16(out, 1);  // one image
    out.push_back(static_cast<char>(kSide));
    out.push_back(static_cast<char>(kSide));
    out.push_back(0);  // no palette
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    // Bytes of the image after the directory: 40 + 1024 + 64 = 1128.
    Put32(out, 40 + pixels + mask);
    // The image starts at byte 22, after the 6-byte header and one 16-byte entry.
    Put32(out, 6 + 16);
    InfoHeader(out, 2 * kSide, 32, pixels + mask);
    for (int y = kSide - 1; y >= 0; --y) {  // bottom-up
        for (int x = 0; x < kSide; ++x) {
            const Rgba p = Tick(x, y);
            out.push_back(static_cast<char>(p.b));
            out.push_back(static_cast<char>(p.g));
            out.push_back(static_cast<char>(p.r));
            out.push_back(static_cast<char>(p.a));
        }
    }
    out.append(mask, '\0');  // the alpha channel decides
    return out;
}

std::string ErrorBitmap() {
    const uint32_t row = kSide * 3;  // 48: already a multiple of 4
    const uint32_t pixels = row * kSide;
    std::string out = "BM";
    // Whole file size: 14 + 40 + 768 = 822 bytes.
    Put32(out, 14 + 40 + pixels);
    Put32(out, 0);
    Put32(out, 14 + 40);
    InfoHeader(out, kSide, 24, pixels);
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; ++x) {
            const Rgba p = Cross(x, y);
            out.push_back(static_cast<char>(p.b));
            out.push_back(static_cast<char>(p.g));
            out.push_back(static_cast<char>(p.r));
        }
    }
    return out;
}

}  // namespace pelk::gen
