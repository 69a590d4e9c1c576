/*
 * Fits a form to the workspace, counting the caption and frame around it: measured once it has a
 * subwindow, taken from the style's metrics before that. FitCaption only grows a form not yet
 * framed, while ShrinkToRoom only takes height away, framed or not.
 */
#include "core/forms/HeightFit.h"

#include <QMdiArea>
#include <QStyle>
#include <QWidget>

#include <algorithm>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbForm.h"

namespace forms {

QSize CaptionAndFrame(const QWidget& window) {
    const QStyle* style = window.style();
    // Both sides count: a frame 4 wide and a title bar of 24 give 8 by 32.
    const int border = 2 * style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    return {border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border};
}

std::optional<int> LeftAtWorkspaceRight(const FormBase& form, int marginPx) {
    const QMdiArea* area = FormRegistry::MdiArea();
    if (area == nullptr) {
        return std::nullopt;
    }
    const QWidget* window = form.container();
    const int outer =
        window->width() + (form.subWindow() == nullptr ? CaptionAndFrame(*window).width() : 0);
    return std::max(0, area->viewport()->width() - outer - marginPx);
}

void FitCaption(VbForm& form, int bottomMarginTwips, const QWidget* lowest) {
    const int frame = CaptionAndFrame(*form.container()).height();
    // Either way this is the last pixel row covered, hence the + 1 below: a control at 100, 20
    // high, ends at 119 and needs 120.
    const int bottom = lowest == nullptr
                           ? form.childrenRect().bottom()
                           : lowest->mapTo(&form, QPoint(0, lowest->height() - 1)).y();
    const int needed = bottom + 1 + Twips::toPx(bottomMarginTwips) + frame;
    if (FormRegistry::MdiArea() != nullptr && form.subWindow() == nullptr &&
        form.height() < needed) {
        form.resize(form.width(), needed);
    }
}

void ShrinkToRoom(FormBase& form, QWidget& give, int leastPx) {
    const QRect room = FormRegistry::WorkspaceRoom();
    QWidget* inside = form.widget();
    QWidget* window = form.container();
    if (room.isEmpty() || FormRegistry::MdiArea() == nullptr || give.parentWidget() != inside) {
        return;
    }
    const int around = form.subWindow() != nullptr ? window->height() - inside->height()
                                                   : CaptionAndFrame(*window).height();
    // The smaller limit wins: 132 pixels too tall, with a control of 200 that must keep 100, cuts
    // 100 and leaves the window 32 over.
    const int cut = std::min(inside->height() + around - room.height(), give.height() - leastPx);
    if (cut <= 0) {
        return;
    }
    // Read before the control shrinks; what starts beside it, not below its old foot, stays put.
    const int below = give.geometry().bottom();
    for (QWidget* c : inside->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->y() > below) {
            c->move(c->x(), c->y() - cut);
        }
    }
    give.resize(give.width(), give.height() - cut);
    if (window != inside) {
        window->resize(window->width(), window->height() - cut);
    } else {
        inside->resize(inside->width(), inside->height() - cut);
    }
}

}  // namespace forms
