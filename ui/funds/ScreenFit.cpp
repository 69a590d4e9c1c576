#include "funds/ScreenFit.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QScreen>
#include <QWidget>

#include <optional>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"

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

}  // namespace funds
