/*
 * Holds one rising and one falling colour for the whole process and paints arrow pictures with
 * them. The colours are read from the ini file into two function-local statics; the fill functions
 * then flood an arrow from its centre, and SetPictureColor goes on to copy it onto a white target
 * and pass the colour to the installed hook. ReadIniFile_ArrowColor has to run before any fill, as
 * LoadArrowImages does, or the arrows are painted with the initial 0, which is black.
 */
#include "widgets/Transparent.h"

#include <cmath>
#include <utility>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/session/SessionState.h"
#include "core/themes/ThemeValues.h"
#include "core/vb/VbNumber.h"
#include "widgets/style/Colours.h"

namespace Transparent {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;

std::function<void(uint32_t)>& LabelHook() {
    static std::function<void(uint32_t)> hook;
    return hook;
}

void FillArrow(QImage& picture, uint32_t colour) {
    if (picture.isNull()) {
        return;
    }
    // In the two 32-bit formats pixel() and setPixel() work on the colour itself; in an indexed
    // picture setPixel() would take a palette index.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) {
        picture = picture.convertToFormat(QImage::Format_RGB32);
    }
    const int w = picture.width();
    const int h = picture.height();
    // Halves round to the even number: a width of 13 starts at column 6, a width of 15 at column
    // 8.
    const QPoint start(static_cast<int>(std::nearbyint(w / 2.0)),
                       static_cast<int>(std::nearbyint(h / 2.0)));
    const QRgb fill = style::BgrColor(colour).rgb();
    const auto inside = [&](QPoint p) {
        return p.x() >= 0 && p.y() >= 0 && p.x() < w && p.y() < h;
    };
    // A white centre means there is no arrow to fill, and the picture stays as it is. Any other
    // colour will do, so an arrow that was filled before can be filled again.
    if (!inside(start) || picture.pixel(start) == kWhite) {
        return;
    }
    // Everything connected to the centre that is not white takes the colour.
    std::vector<QPoint> stack{start};
    // Filled pixels are still not white, so without these marks neighbours would push each other
    // on the stack for ever.
    std::vector<char> seen(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        if (!inside(p) || picture.pixel(p) == kWhite) {
            continue;
        }
        char& mark =
            seen[static_cast<size_t>(p.y()) * static_cast<size_t>(w) + static_cast<size_t>(p.x())];
        if (mark) {
            continue;
        }
        mark = 1;
        picture.setPixel(p, fill);
        stack.push_back({p.x() + 1, p.y()});
        stack.push_back({p.x() - 1, p.y()});
        stack.push_back({p.x(), p.y() + 1});
        stack.push_back({p.x(), p.y() - 1});
    }
}

// One key: a count of 0 or a number out of range gives the default, a value that is no number
// raises.
uint32_t ReadColour(const files::IniFile& ini, const char* key, uint32_t fallback) {
    const QString value =
        ini.read(QStringLiteral("TradeTicker"), QLatin1String(key), QString(), 255);
    if (value.isEmpty() ||
        !workspace::ThemeColourFits(
            value, QStringLiteral("themes.ini TradeTicker ") + QLatin1String(key))) {
        return fallback;
    }
    // CLng comes after the checks for an empty and an unfitting value, so those two give the
    // fallback.
    return static_cast<uint32_t>(vb::CLng(value));
}

void SetPictureColor(QImage& target, QImage& source, uint32_t colour) {
    // The target is whitened first because the blit skips the source's white pixels; what the
    // target held there would otherwise show round the arrow.
    target.fill(Qt::white);
    FillArrow(source, colour);
    BlitTransparent(target, source, 0, 0, vb::CInt(static_cast<double>(target.width())),
                    vb::CInt(static_cast<double>(target.height())), 0xFFFFFF);
    // Calling an empty std::function throws, so the hook is tested first; it may not be installed.
    if (LabelHook()) {
        LabelHook()(colour);
    }
}

}  // namespace

uint32_t& UpArrowColor() {
    static uint32_t colour = 0;
    return colour;
}

uint32_t& DownArrowColor() {
    static uint32_t colour = 0;
    return colour;
}

void ReadIniFile_ArrowColor() {
    err::Guard(QStringLiteral("Transparent.ReadIniFile_ArrowColor"), [] {
        const files::IniFile ini(session::ConfigFilePath(QStringLiteral("themes.ini")));
        // The assignment happens only once ReadColour has returned, which is why a value that
        // raises leaves the old colour in place.
        UpArrowColor() = ReadColour(ini, "NPC", static_cast<uint32_t>(style::RGB(0, 0, 255)));
        DownArrowColor() = ReadColour(ini, "NNC", static_cast<uint32_t>(style::RGB(255, 0, 0)));
    });
}

void FillUpArrowPicture(QImage& picture) {
    FillArrow(picture, UpArrowColor());
}

void FillDownArrowPicture(QImage& picture) {
    FillArrow(picture, DownArrowColor());
}

void BlitTransparent(QImage& destination, const QImage& source, int16_t x, int16_t y, int16_t width,
                     int16_t height, uint32_t transparentColour) {
    const QRgb clear = style::BgrColor(transparentColour).rgb();
    for (int row = 0; row < height && row < source.height(); ++row) {
        for (int col = 0; col < width && col < source.width(); ++col) {
            // Alpha is forced to opaque so that only red, green and blue decide: 0x00FFFFFF counts
            // as white just as 0xFFFFFFFF does.
            const QRgb pixel = source.pixel(col, row) | 0xFF000000;
            const int dx = x + col;
            const int dy = y + row;
            // The destination is checked pixel by pixel, so x and y may be negative or the copy
            // may run over an edge; the part outside is dropped.
            if (pixel != clear && dx >= 0 && dy >= 0 && dx < destination.width() &&
                dy < destination.height()) {
                destination.setPixel(dx, dy, pixel);
            }
        }
    }
}

void SetUpArrowPictureColor(QImage& target, QImage& source) {
    err::Guard(QStringLiteral("Transperent SetUpArrowPictureColor"),
               [&] { SetPictureColor(target, source, UpArrowColor()); });
}

void SetDownArrowPictureColor(QImage& target, QImage& source) {
    // No handler of its own: an error reaches the caller.
    SetPictureColor(target, source, DownArrowColor());
}

void LoadArrowImages(std::vector<QImage>& imageList, QImage& up, QImage& down) {
    ReadIniFile_ArrowColor();
    imageList.clear();
    FillUpArrowPicture(up);
    FillDownArrowPicture(down);
    // The list gets its own QImage values; filling up or down again later does not change the
    // entries.
    imageList.push_back(up);
    imageList.push_back(down);
}

// Replaces the hook set before; an empty function turns the call off.
void SetIndexLabelColourHook(std::function<void(uint32_t colour)> hook) {
    LabelHook() = std::move(hook);
}

}  // namespace Transparent
