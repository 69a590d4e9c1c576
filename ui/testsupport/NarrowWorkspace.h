#pragma once
// A window test on a screen narrower than the layouts, with a workspace that frames the MDI
// windows: while the guard lives the screen has the given size and an MDI area takes the MDI
// children shown. Ending it destroys the windows and puts back the design screen, and with it
// the published scaling ratios of 1.

#include <QMdiArea>
#include <QSize>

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
    QMdiArea area_;
};

}  // namespace uitest
