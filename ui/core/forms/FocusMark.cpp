#include "core/forms/FocusMark.h"

#include <QEvent>
#include <QPainter>
#include <QRegion>

namespace forms {

FocusMark::FocusMark(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("focusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void FocusMark::Follow(QWidget* control) {
    QWidget* parent = control->parentWidget();
    if (parent == nullptr) {
        return;
    }
    if (control_ != control) {
        if (control_ != nullptr) {
            control_->removeEventFilter(this);
        }
        control_ = control;
        // A control moved or resized while it has the keyboard (a box laid out anew) takes
        // its frame along: a frame left where the box was reads as a second box.
        control->installEventFilter(this);
    }
    if (parentWidget() != parent) {
        setParent(parent);
    }
    Place();
    show();
    raise();
}

void FocusMark::Leave() {
    if (control_ != nullptr) {
        control_->removeEventFilter(this);
        control_ = nullptr;
    }
    hide();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == control_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        Place();
    } else if (watched == control_ && event->type() == QEvent::Hide) {
        hide();
    }
    return false;
}

void FocusMark::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void FocusMark::Place() {
    const QRect around = control_->geometry().adjusted(-kWidth, -kWidth, kWidth, kWidth);
    setGeometry(around);
    const QRect inner = rect().adjusted(kWidth, kWidth, -kWidth, -kWidth);
    setMask(QRegion(rect()).subtracted(QRegion(inner)));
}

}  // namespace forms
