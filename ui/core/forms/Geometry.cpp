#include "core/forms/Geometry.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSizeF>
#include <QTableView>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/TwipColumns.h"
#include "core/forms/VbControls.h"

namespace forms {
namespace {

std::optional<QSize> gScreenOverride;
float gRatioX = 1.0F;
float gRatioY = 1.0F;

constexpr int kDesignWidth = 1024;
constexpr int kDesignHeight = 786;

// Fractions become whole numbers a half to the even neighbour (the default rounding mode).
int RoundEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

QRect Scaled(const QRect& r, double h, double v) {
    return QRect(RoundEven(r.x() * h), RoundEven(r.y() * v), RoundEven(r.width() * h),
                 RoundEven(r.height() * v));
}

// A fixed or bounded size would hold a control, or the window, at its design size: the bounds
// scale with it.
void ScaleLimits(QWidget* w, double h, double v) {
    const QSize min = w->minimumSize();
    const QSize max = w->maximumSize();
    const auto scaledMin = [](int px, double r) { return px > 0 ? RoundEven(px * r) : 0; };
    const auto scaledMax = [](int px, double r) {
        return px < QWIDGETSIZE_MAX ? RoundEven(px * r) : QWIDGETSIZE_MAX;
    };
    w->setMinimumSize(scaledMin(min.width(), h), scaledMin(min.height(), v));
    w->setMaximumSize(scaledMax(max.width(), h), scaledMax(max.height(), v));
}

bool ScalesItsOwnColumns(const QWidget* w, const QWidget* form) {
    for (; w != nullptr && w != form; w = w->parentWidget()) {
        if (w->property(kColumnScaleProperty).isValid()) {
            return true;
        }
    }
    return false;
}

// Grid columns and rows follow the window as its other controls do, wider and narrower. A
// grid that keeps its own column list is told the ratios and scales its columns itself.
void ScaleGrids(const QList<QWidget*>& controls, const FormBase& form, double h, double v) {
    for (QWidget* control : controls) {
        if (control->property(kColumnScaleProperty).isValid()) {
            control->setProperty(kColumnScaleProperty, QSizeF(h, v));
            continue;
        }
        if (control->property(kTextScaleProperty).isValid()) {
            control->setProperty(kTextScaleProperty, std::min(h, v));
        }
        auto* table = qobject_cast<QTableView*>(control);
        if (table == nullptr || table->property(kTwipColumnsProperty).isValid() ||
            ScalesItsOwnColumns(table->parentWidget(), form.widget())) {
            continue;
        }
        QHeaderView* columns = table->horizontalHeader();
        for (int c = 0; c < columns->count(); ++c) {
            if (const int size = columns->sectionSize(c); size > 0) {
                columns->resizeSection(c, std::max(1, RoundEven(size * h)));
            }
        }
        QHeaderView* rows = table->verticalHeader();
        rows->setDefaultSectionSize(std::max(1, RoundEven(rows->defaultSectionSize() * v)));
    }
}

// A grid marked with the twip columns property has its first columns follow the width ratio,
// in whole twips; a grid with fewer columns gets what it has.
void ScaleTwipColumns(QTableView* grid, double h) {
    const int marked = grid->property(kTwipColumnsProperty).toInt();
    const int columns = std::min(marked, grid->model() ? grid->model()->columnCount() : 0);
    for (int col = 0; col < columns; ++col) {
        const double twips =
            grid->isColumnHidden(col) ? 0.0 : Twips::fromPx(grid->columnWidth(col));
        const int scaled = RoundEven(std::nearbyint(twips) * h);
        grid->setColumnHidden(col, scaled == 0);
        if (scaled > 0) {
            grid->setColumnWidth(col, Twips::toPx(scaled));
        }
    }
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
void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(toPx(left), toPx(top), toPx(width), toPx(height));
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
    const float h = DesignRatioX(screen.width());
    const float v = DesignRatioY(screen.height());
    if (h == 1.0F) {
        gRatioX = 1.0F;
        gRatioY = 1.0F;
        return;
    }
    ScaleForm(form, h, v);
}

float DesignRatioX(int width) {
    return static_cast<float>(static_cast<double>(width) / kDesignWidth);
}

float DesignRatioY(int height) {
    return static_cast<float>(static_cast<double>(height) / kDesignHeight);
}

void ScaleForm(FormBase& form, float h, float v) {
    gRatioX = h;
    gRatioY = v;
    // Text grows no more than the smaller side of the box that holds it: with the mean of the
    // two ratios a caption on a screen wider than tall outgrows its box and is cut.
    const float f = std::min(h, v);

    // Children inherit their parent's font, so every size is read before any is changed.
    const QList<QWidget*> controls = form.widget()->findChildren<QWidget*>();
    std::vector<std::pair<QWidget*, double>> fonts;
    fonts.reserve(static_cast<size_t>(controls.size()));
    for (QWidget* control : controls) {
        fonts.emplace_back(control, control->font().pointSizeF());
    }
    for (QWidget* control : controls) {
        const QRect r = control->geometry();
        ScaleLimits(control, h, v);
        if (auto* line = qobject_cast<VbLine*>(control)) {
            // A line's end points keep their fractions; it has no font.
            line->setY1(line->Y1() * v);
            line->setX1(line->X1() * h);
            line->setY2(line->Y2() * v);
            line->setX2(line->X2() * h);
        } else {
            control->setGeometry(Scaled(r, h, v));
        }
    }
    for (const auto& [control, size] : fonts) {
        if (size > 0 && qobject_cast<VbLine*>(control) == nullptr) {
            QFont font = control->font();
            font.setPointSizeF(size * f);
            control->setFont(font);
        }
    }
    ScaleGrids(controls, form, h, v);
    QWidget* window = form.container();
    // Read first: a least size that grows with the ratio would grow the window before it is
    // scaled, and the window would be scaled twice over.
    const QRect placed = window->geometry();
    const bool moved = window->testAttribute(Qt::WA_Moved);
    if (form.widget() != window) {
        ScaleLimits(form.widget(), h, v);
    }
    ScaleLimits(window, h, v);
    window->setGeometry(Scaled(placed, h, v));
    // Scaling a window its form never placed does not place it: it still opens where an
    // unplaced window opens (centred over the workspace), not at the corner.
    window->setAttribute(Qt::WA_Moved, moved);
    for (QTableView* grid : form.widget()->findChildren<QTableView*>()) {
        if (grid->property(kTwipColumnsProperty).isValid()) {
            ScaleTwipColumns(grid, h);
        }
    }
}

void NarrowForm(QWidget& form, int width) {
    if (form.width() <= 0 || width >= form.width()) {
        return;
    }
    const double h = static_cast<double>(width) / form.width();
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (control->isWindow()) {
            continue;
        }
        const QRect r = control->geometry();
        ScaleLimits(control, h, 1.0);
        control->setGeometry(Scaled(r, h, 1.0));
    }
    ScaleLimits(&form, h, 1.0);
    form.resize(width, form.height());
}

void KeepOnScreen(FormBase& form) {
    QWidget* window = form.container();
    if (!window->isWindow()) {
        return;
    }
    const QScreen* screen = window->screen();
    // A dialog over the workspace that grows (a panel dropped) stays clear of the strips docked
    // in it.
    QRect room;
    if (form.isDialog()) {
        QSize framed = window->frameGeometry().size();
        form.fitDialogToRoom(framed);
        room = FormRegistry::WorkspaceRoomOnScreen();
    }
    // A laid-out window is never smaller than its layout lets it be.
    const QSize size = window->frameGeometry().size().expandedTo(window->minimumSizeHint());
    if (room.width() < size.width() || room.height() < size.height()) {
        room = screen != nullptr ? screen->availableGeometry() : QRect(QPoint(0, 0), ScreenSize());
    }
    const QPoint at(std::clamp(window->x(), room.left(),
                               std::max(room.left(), room.right() + 1 - size.width())),
                    std::clamp(window->y(), room.top(),
                               std::max(room.top(), room.bottom() + 1 - size.height())));
    if (at != window->pos()) {
        window->move(at);
    }
}

}  // namespace forms
