#pragma once
// A window test on a screen narrower than the layouts, with a workspace that frames the MDI
// windows: while the guard lives the screen has the given size and an MDI area takes the MDI
// children shown. Ending it destroys the windows and puts back the design screen, and with it
// the published scaling ratios of 1.

#include <QApplication>
#include <QMdiArea>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <QWidget>

#include <vector>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"

namespace uitest {

class NarrowWorkspace {
public:
    explicit NarrowWorkspace(QSize screen = QSize(800, 600)) {
        forms::SetScreenSizeOverride(screen);
        area_.resize(screen.width(), screen.height() - 40);
        area_.show();
        forms::FormRegistry::SetMdiArea(&area_);
    }
    // The MDI area at `workspace` inside a main window as large as the screen, as the bars and
    // the message centre leave it: the windows scale to the screen and open in that room.
    NarrowWorkspace(QSize screen, QRect workspace) : NarrowWorkspace(screen) {
        main_.resize(screen);
        main_.show();
        area_.setParent(&main_);
        area_.setGeometry(workspace);
        area_.show();
    }
    ~NarrowWorkspace() {
        forms::SetScreenSizeOverride(QSize(1024, 786));
        // Scaling to the design screen moves nothing and sets the ratios back to 1.
        const std::vector<forms::FormBase*> loaded = forms::FormRegistry::LoadedForms();
        if (!loaded.empty()) {
            forms::ScaleFormToScreen(*loaded.front());
        }
        forms::FormRegistry::DestroyAll();
        forms::FormRegistry::SetMdiArea(nullptr);
    }
    NarrowWorkspace(const NarrowWorkspace&) = delete;
    NarrowWorkspace& operator=(const NarrowWorkspace&) = delete;

private:
    QWidget main_;  // before the area, which it may hold: the area goes first
    QMdiArea area_;
};

// Whether the whole of a control shows in its workspace, once the scroll area it lies in (if
// any) has brought it into sight.
inline bool ShowsWholeOrScrolledTo(QWidget& control) {
    for (QWidget* w = control.parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            scroll->ensureWidgetVisible(&control, 0, 0);
            break;
        }
    }
    QApplication::processEvents();
    // Only what the control lies in cuts it: other windows of the workspace may lie over it.
    QRect shown = control.rect();
    for (const QWidget* w = &control; !w->isWindow() && w->parentWidget() != nullptr;
         w = w->parentWidget()) {
        shown = shown.translated(w->pos()) & w->parentWidget()->rect();
    }
    return control.isVisible() && shown.size() == control.size();
}

}  // namespace uitest
