/*
 * Stacks an area's texts and page numbers from the top down and keeps them, undrawn, in report
 * units.
 */
#include "widgets/print/ReportArea.h"

#include <algorithm>

namespace print {

namespace {
constexpr double kPageNumberHeight = 40;
}

void ReportArea::drawText(double x, double y, double width, double height, const QString& text,
                          int alignment) {
    if (closed_) {
        return;
    }
    texts_.push_back({QRectF(x, next_ + y, width, height), text, alignment, false, 0});
    // The offset counts too: from 40, y 5 and height 20 put the text at 45 and the next starts at
    // 65.
    next_ += y + height;
}

void ReportArea::DrawPageNumbers(int style) {
    texts_.push_back({QRectF(0, next_, pageWidth(), kPageNumberHeight), QString(), 2, true, style});
    next_ += kPageNumberHeight;
}

double ReportArea::height() const {
    double bottom = 0;
    for (const Text& t : texts_) {
        bottom = std::max(bottom, t.rect.bottom());
    }
    return bottom;
}

}  // namespace print
