#include "core/forms/Geometry.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <utility>
#include <vector>

#include "core/forms/FormBase.h"

namespace forms {
namespace {

std::optional<QSize> gScreenOverride;
float gRatioX = 1.0F;
float gRatioY = 1.0F;

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 786;

QRect Scaled(const QRect& r, double h, double v) {
    return QRect(static_cast<int>(std::lround(r.x() * h)), static_cast<int>(std::lround(r.y() * v)),
                 static_cast<int>(std::lround(r.width() * h)),
                 static_cast<int>(std::lround(r.height() * v)));
}

}  // namespace

namespace Twips {

double perPixel() {
    double dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInchX();
    }
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int toPx(double twips) {
    return static_cast<int>(std::lround(twips / perPixel()));
}
double fromPx(int px) {
    return px * perPixel();
}

}  // namespace Twips

QSize ScreenSize() {
    if (gScreenOverride) {
        return *gScreenOverride;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        return screen->size();
    }
    return {kDesignWidth, kDesignHeight};
}

void SetScreenSizeOverride(std::optional<QSize> size) {
    gScreenOverride = size;
}

float ScaleRatioX() {
    return gRatioX;
}
float ScaleRatioY() {
    return gRatioY;
}

void ScaleFormToScreen(FormBase& form) {
    const QSize screen = ScreenSize();
    const auto h = static_cast<float>(static_cast<double>(screen.width()) / kDesignWidth);
    const auto v = static_cast<float>(static_cast<double>(screen.height()) / kDesignHeight);
    if (h == 1.0F) {
        gRatioX = 1.0F;
        gRatioY = 1.0F;
        return;
    }
    gRatioX = h;
    gRatioY = v;
    const float f = (h + v) / 2.0F;

    // Children inherit their parent's font, so every size is read before any is changed.
    const QList<QWidget*> controls = form.widget()->findChildren<QWidget*>();
    std::vector<std::pair<QWidget*, double>> fonts;
    fonts.reserve(static_cast<size_t>(controls.size()));
    for (QWidget* control : controls) {
        fonts.emplace_back(control, control->font().pointSizeF());
    }
    for (QWidget* control : controls) {
        const QRect r = control->geometry();
        if (qobject_cast<QComboBox*>(control) != nullptr) {
            const QRect s = Scaled(r, h, v);
            control->setGeometry(s.x(), s.y(), s.width(), r.height());
        } else {
            control->setGeometry(Scaled(r, h, v));
        }
    }
    for (const auto& [control, size] : fonts) {
        if (size > 0) {
            QFont font = control->font();
            font.setPointSizeF(size * f);
            control->setFont(font);
        }
    }
    QWidget* window = form.container();
    window->setGeometry(Scaled(window->geometry(), h, v));
}

}  // namespace forms
