#include "market/WorkspaceFit.h"

#include <QMdiArea>

#include <algorithm>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"

namespace market {

void KeepInsideWorkspace(forms::FormBase& form) {
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    if (area == nullptr) {
        return;
    }
    const auto twips = [](int px) { return static_cast<int>(forms::Twips::fromPx(px)); };
    // The frame's border and title bar, which come on top of the window's own size.
    constexpr int kFrame = 600;
    const int right = twips(area->viewport()->width()) - (form.Width() + kFrame);
    const int bottom = twips(area->viewport()->height()) - (form.Height() + kFrame);
    form.Move(std::max(0, std::min(form.Left(), right)), std::max(0, std::min(form.Top(), bottom)));
}

}  // namespace market
