/*
 * Places two attached controls by percentage and turns mouse drags into new percentages.
 * Attaching, changing the mode, resizing and an accepted drag all end in Refresh, which also
 * passes the layout on to nested splitters. A press on the gap starts a drag, moves change the
 * split while it lasts, and a release ends it. The gap is found from the first control's actual
 * geometry, so the hit test agrees with what is on screen.
 */
#include "widgets/ctlSplitterEx.h"

#include <QMouseEvent>

#include <cmath>

#include "core/forms/Geometry.h"

namespace {

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int Round(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// A widget's place in its container, in twips.
QRect TwipsOf(const QWidget* w) {
    const QRect px = w->geometry();
    return QRect(Round(forms::Twips::fromPx(px.x())), Round(forms::Twips::fromPx(px.y())),
                 Round(forms::Twips::fromPx(px.width())), Round(forms::Twips::fromPx(px.height())));
}

// Both edges are converted and the size is their difference, so rounding does not shift the far
// edge. A negative size becomes 0.
void Place(QWidget* w, const QRect& twips) {
    const int left = forms::Twips::toPx(twips.x());
    const int top = forms::Twips::toPx(twips.y());
    w->setGeometry(left, top, std::max(0, forms::Twips::toPx(twips.x() + twips.width()) - left),
                   std::max(0, forms::Twips::toPx(twips.y() + twips.height()) - top));
}

}  // namespace

ctlSplitterEx::ctlSplitterEx(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ctlSplitterEx"));
    // Without tracking, moves arrive only while a button is held and the cursor could not change
    // over the bar.
    setMouseTracking(true);
}

void ctlSplitterEx::setMaxTilePercent(int32_t percent) {
    if (percent > 5 && percent < 98 && percent > min_) {
        max_ = percent;
    }
}

void ctlSplitterEx::setMinTilePercent(int32_t percent) {
    if (percent > 5 && percent < 98 && percent < max_) {
        min_ = percent;
    }
}

void ctlSplitterEx::setTileMode(int32_t mode) {
    mode_ = mode;
    Refresh();
}

// The limits 5 and 98 are written directly, since the setters accept only 6 to 97. A null control
// may be attached, but Refresh then lays out nothing.
void ctlSplitterEx::AttachObjects(QWidget* oLeft, QWidget* oRight, bool InitZOrder) {
    first_ = oLeft;
    second_ = oRight;
    min_ = 5;
    max_ = 98;
    split_ = 30;
    attached_ = true;
    if (InitZOrder) {
        for (QWidget* w : {oLeft, oRight}) {
            if (w != nullptr) {
                w->raise();
            }
        }
    }
    Refresh();
}

// For a width of 1000 at 30 percent in mode 1, the first is 300 wide and the second starts at 400
// with 600. At 97 percent the second starts at 1070 with width -70, which Place would turn into 0.
ctlSplitterEx::Placement ctlSplitterEx::Layout(const QRect& s, int32_t percent, int32_t mode) {
    Placement p;
    if (mode == 1) {
        p.first = QRect(s.x(), s.y(), Round(percent * s.width() / 100.0), s.height());
        const int start = p.first.x() + p.first.width() + kGap;
        p.second = QRect(start, s.y(), s.x() + s.width() - start, s.height());
    } else {
        p.first = QRect(s.x(), s.y(), s.width(), Round(percent * s.height() / 100.0));
        const int start = p.first.y() + p.first.height() + kGap;
        p.second = QRect(s.x(), start, s.width(), s.y() + s.height() - start);
    }
    return p;
}

void ctlSplitterEx::Refresh() {
    if (!attached_ || !first_ || !second_) {
        return;
    }
    const QRect s = TwipsOf(this);
    Place(first_, Layout(s, split_, mode_).first);
    // The second control follows where the first really ended.
    const QRect a = TwipsOf(first_);
    QRect b;
    if (sideBySide()) {
        const int start = a.x() + a.width() + kGap;
        b = QRect(start, s.y(), s.x() + s.width() - start, s.height());
    } else {
        const int start = a.y() + a.height() + kGap;
        b = QRect(s.x(), start, s.width(), s.y() + s.height() - start);
    }
    Place(second_, b);
    for (QWidget* w : {first_.data(), second_.data()}) {
        // A nested splitter that only moves gets no resizeEvent, yet its controls are placed in
        // container coordinates and have to follow it.
        if (auto* nested = qobject_cast<ctlSplitterEx*>(w)) {
            nested->Refresh();
        }
    }
}

// A drag to 450 in a length of 1500 gives 30. An empty splitter gives 0, which the minimum check
// in mouseMoveEvent refuses.
int32_t ctlSplitterEx::DragPercent(double p, double s) {
    const int length = Round(s);
    return length > 0 ? Round(100.0 / length * Round(p)) : 0;
}

double ctlSplitterEx::along(const QPointF& pos) const {
    return forms::Twips::perPixel() * (sideBySide() ? pos.x() : pos.y());
}

int ctlSplitterEx::firstExtent() const {
    if (!first_) {
        return 0;
    }
    const QRect a = TwipsOf(first_);
    return sideBySide() ? a.width() : a.height();
}

// Both ends are excluded: with a first extent of 300, 301 to 399 is on the bar.
bool ctlSplitterEx::onBar(double p) const {
    const int a = firstExtent();
    const int at = Round(p);
    return a < at && at < a + kGap;
}

void ctlSplitterEx::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Refresh();
}

void ctlSplitterEx::mousePressEvent(QMouseEvent* event) {
    if (attached_) {
        dragging_ = dragging_ || onBar(along(event->position()));
    }
    QWidget::mousePressEvent(event);
}

void ctlSplitterEx::mouseMoveEvent(QMouseEvent* event) {
    if (!attached_) {
        return;
    }
    const double p = along(event->position());
    // During a drag the split cursor stays even when the pointer leaves the bar.
    if (onBar(p) || dragging_) {
        setCursor(sideBySide() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    } else {
        unsetCursor();
    }
    if (dragging_) {
        const QRect s = TwipsOf(this);
        const int32_t n = DragPercent(p, sideBySide() ? s.width() : s.height());
        // A percentage on or beyond a limit is ignored, not clamped, so the split stays at the
        // last accepted value.
        if (n > min_ && n < max_) {
            split_ = n;
            Refresh();
        }
    }
}

void ctlSplitterEx::mouseReleaseEvent(QMouseEvent* event) {
    dragging_ = false;
    unsetCursor();
    QWidget::mouseReleaseEvent(event);
}
