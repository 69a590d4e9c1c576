/*
 * Measures a page by the controls visible on it and asks the scroll area to lay out again when a
 * watched one is shown, hidden, moved or resized.
 */
#include "core/forms/PlacedPage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollArea>

#include <algorithm>

namespace forms {

PlacedPage::PlacedPage(QScrollArea& scroll) : scroll_(scroll) {}

QSize PlacedPage::minimumSizeHint() const {
    const QRect shown = childrenRect();
    if (shown.isEmpty()) {
        return {};
    }
    // The margin left of the controls is kept right of and below them.
    const QPoint margin(std::max(shown.left(), 0), std::max(shown.left(), 0));
    // QRect's bottom right is the last pixel inside, hence the extra 1: controls from x 10 to 209
    // and down to 99 give a page of 220 by 110.
    const QPoint corner = shown.bottomRight() + QPoint(1, 1) + margin;
    return {corner.x(), corner.y()};
}

QSize PlacedPage::sizeHint() const {
    return minimumSizeHint();
}

void PlacedPage::watch(QWidget& control) {
    control.installEventFilter(this);
}

bool PlacedPage::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            // childrenRect() counts direct children only, so a control moved to another parent
            // asks for nothing. The request is posted, so it is handled after the running event.
            if (watched->parent() == this) {
                QCoreApplication::postEvent(&scroll_, new QEvent(QEvent::LayoutRequest));
            }
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace forms
