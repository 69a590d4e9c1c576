#include "core/forms/HeightFit.h"

#include <QStyle>
#include <QWidget>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbForm.h"

namespace forms {

int CaptionAndFrameHeight(const QWidget& window) {
    const QStyle* style = window.style();
    return style->pixelMetric(QStyle::PM_TitleBarHeight) +
           2 * style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
}

void FitCaption(VbForm& form, int bottomMarginTwips, const QWidget* lowest) {
    const int frame = CaptionAndFrameHeight(*form.container());
    const int bottom = lowest == nullptr
                           ? form.childrenRect().bottom()
                           : lowest->mapTo(&form, QPoint(0, lowest->height() - 1)).y();
    const int needed = bottom + 1 + Twips::toPx(bottomMarginTwips) + frame;
    if (FormRegistry::MdiArea() != nullptr && form.subWindow() == nullptr &&
        form.height() < needed) {
        form.resize(form.width(), needed);
    }
}

}  // namespace forms
