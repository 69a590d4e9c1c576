#include "funds/ScreenFit.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <optional>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"

namespace funds {

namespace {

// A main window restored well below the screen's size gives its windows less room than the
// screen: they are scaled as if its size were the screen's, instead of squeezed afterwards.
std::optional<QSize> RestoredMainWindow(const forms::FormBase& form, QSize screen) {
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    if (!form.isMdiChild() || area == nullptr || !area->isVisible()) {
        return std::nullopt;
    }
    const QWidget* main = area->window();
    if (main->isMaximized() || main->isFullScreen()) {
        return std::nullopt;
    }
    const QSize room = main->frameGeometry().size();
    // Near the screen's size (maximised by hand, or a window manager's panels) is the screen.
    if (room.width() * 10 >= screen.width() * 9 && room.height() * 10 >= screen.height() * 9) {
        return std::nullopt;
    }
    return screen.boundedTo(room);
}

// The height ratio that fits a workspace window whole in the workspace's room, when the one
// given would make it taller than the room.
std::optional<float> RatioForTheRoom(const forms::FormBase& form, float ratio) {
    const QRect room = forms::FormRegistry::WorkspaceRoom();
    const QWidget* inside = form.widget();
    if (!form.isMdiChild() || forms::FormRegistry::MdiArea() == nullptr || room.isEmpty()) {
        return std::nullopt;
    }
    const QWidget* window = form.container();
    const int around = form.subWindow() != nullptr ? window->height() - inside->height()
                                                   : forms::CaptionAndFrame(*window).height();
    const int design = std::max(inside->height(), inside->childrenRect().bottom() + 1);
    const int free = room.height() - around;
    if (design <= 0 || free <= 0 || static_cast<double>(design) * ratio <= free) {
        return std::nullopt;
    }
    // Below it the text would be too small to read: the window scrolls in the room instead.
    constexpr double kLeastRatio = 0.6;
    const double fit = static_cast<double>(free) / design;
    return fit < kLeastRatio ? std::nullopt : std::optional<float>(static_cast<float>(fit));
}

}  // namespace

void ScaleToScreen(forms::FormBase& form) {
    const QSize screen = forms::ScreenSize();
    if (const std::optional<QSize> room = RestoredMainWindow(form, screen)) {
        const QScreen* primary = QGuiApplication::primaryScreen();
        const bool pinned = primary == nullptr || primary->size() != screen;
        forms::SetScreenSizeOverride(*room);
        forms::ScaleFormToScreen(form);
        forms::SetScreenSizeOverride(pinned ? std::optional<QSize>(screen) : std::nullopt);
    } else {
        forms::ScaleFormToScreen(form);
    }
}

void ScaleDialogToScreen(forms::FormBase& form) {
    const QSize screen = forms::ScreenSize();
    const QSize by = RestoredMainWindow(form, screen).value_or(screen);
    if (const std::optional<float> fit = RatioForTheRoom(form, forms::DesignRatioY(by.height()))) {
        forms::ScaleForm(form, forms::DesignRatioX(by.width()), *fit);
    } else {
        ScaleToScreen(form);
    }
}

}  // namespace funds
