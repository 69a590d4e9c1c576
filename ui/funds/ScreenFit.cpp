#include "funds/ScreenFit.h"

#include <QComboBox>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "core/forms/FormBase.h"
#include "core/forms/Geometry.h"

namespace funds {

void ScaleToScreen(forms::FormBase& form) {
    forms::ScaleFormToScreen(form);
    const float v = forms::ScaleRatioY();
    if (v == 1.0F) {
        return;
    }
    // The shared scaling leaves combo boxes at their design height.
    for (QComboBox* combo : form.widget()->findChildren<QComboBox*>()) {
        const int height = static_cast<int>(std::lround(combo->height() * v));
        combo->setMinimumHeight(std::min(combo->minimumHeight(), height));
        combo->resize(combo->width(), height);
    }
}

}  // namespace funds
