/*
 * Corrects a window's geometry just after it changes, through an event filter on the window.
 * HookWindow attaches a SizingHook, which compares the new geometry with the last one it saw,
 * infers the dragged edge, asks SizingRect for the allowed rectangle and sets it if it differs.
 * The height limits are process-wide values shared by the hooks, while each hook keeps its own
 * minimum and width.
 */
#include "widgets/HookModule.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace HookModule {
namespace {

constexpr const char* kHookName = "pelkDepthSizingHook";

// A child object of its window, so it is destroyed with it; its object name is how UnhookWindow
// finds it.
class SizingHook : public QObject {
public:
    SizingHook(QWidget* window, int32_t minHeight, int width)
        : QObject(window),
          window_(window),
          minHeight_(minHeight),
          width_(width),
          last_(window->geometry()) {
        setObjectName(QLatin1String(kHookName));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // setGeometry below can send Resize and Move straight back into this filter; the flag lets
        // them pass uncorrected.
        if (watched != window_ || applying_) {
            return QObject::eventFilter(watched, event);
        }
        // Another hooked window may have left its own minimum here, so it is rewritten before
        // SizingRect gets it.
        DepthMinHeight() = minHeight_;
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
            const QRect now = window_->geometry();
            // The hook holds a border dragged: a window minimised to its bar or maximised is
            // sized by its state.
            const bool sizedByState = window_->isMinimized() || window_->isMaximized();
            if (now.size() != last_.size() && !sizedByState) {
                const QRect wanted =
                    SizingRect(now, EdgeOf(last_, now), DepthMinHeight(), DepthMaxHeight(), width_);
                if (wanted != now) {
                    applying_ = true;
                    window_->setGeometry(wanted);
                    applying_ = false;
                }
            }
            // Read back from the window, whose own size limits may have altered the rectangle
            // asked for. Plain moves are recorded too, or the next resize would be measured from a
            // stale position.
            last_ = window_->geometry();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The edge a change of geometry came from: the side that moved, the right and bottom
    // when both or neither did.
    static int EdgeOf(const QRect& before, const QRect& now) {
        // From left 100, width 488 to left 80, width 508 the right side stays put, so the edge is
        // Left and SizingRect puts left back to 100.
        const bool left = now.left() != before.left() && now.right() == before.right();
        const bool top = now.top() != before.top() && now.bottom() == before.bottom();
        const bool wide = now.width() != before.width();
        const bool high = now.height() != before.height();
        if (wide && high) {
            return left ? (top ? TopLeft : BottomLeft) : (top ? TopRight : BottomRight);
        }
        if (wide) {
            return left ? Left : Right;
        }
        return top ? Top : Bottom;
    }

    QPointer<QWidget> window_;
    int32_t minHeight_;
    int width_;
    QRect last_;
    bool applying_ = false;
};

}  // namespace

int32_t& DepthMinHeight() {
    static int32_t value = 0;
    return value;
}

int32_t& DepthMaxHeight() {
    static int32_t value = QWIDGETSIZE_MAX;
    return value;
}

QRect SizingRect(const QRect& proposed, int edge, int32_t minHeight, int32_t maxHeight, int width) {
    int left = proposed.left();
    int top = proposed.top();
    // One past the last pixel, unlike QRect::right(), so that right - left is the width.
    int right = proposed.left() + proposed.width();
    int bottom = proposed.top() + proposed.height();
    const bool leftSide = edge == Left || edge == TopLeft || edge == BottomLeft;
    const bool rightSide = edge == Right || edge == TopRight || edge == BottomRight;
    const bool topSide = edge == Top || edge == TopLeft || edge == TopRight;
    const bool bottomSide = edge == Bottom || edge == BottomLeft || edge == BottomRight;
    // Moves only the dragged side; for a pure Top or Bottom drag the width stays as proposed.
    const auto holdWidth = [&] {
        if (leftSide) {
            left = right - width;
        } else if (rightSide) {
            right = left + width;
        }
    };
    const auto holdHeight = [&](int32_t height) {
        if (topSide) {
            top = bottom - height;
        } else if (bottomSide) {
            bottom = top + height;
        }
    };
    if (right - left < width) {
        holdWidth();
    }
    if (bottom - top < minHeight) {
        holdHeight(minHeight);
    }
    if (right - left > width) {
        holdWidth();
    }
    // Comes after the minimum so that the maximum has the last word: with minimum 300 and maximum
    // 200, a bottom edge dragged to height 150 gives 300, then 200.
    if (bottom - top > maxHeight) {
        holdHeight(maxHeight);
    }
    return QRect(left, top, right - left, bottom - top);
}

void HookWindow(QWidget* window, int32_t minHeight, int width) {
    if (window == nullptr) {
        return;
    }
    // Keeps one hook per window, so hooking again replaces the old minimum and width.
    UnhookWindow(window);
    window->installEventFilter(new SizingHook(window, minHeight, width));
}

void UnhookWindow(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    // Direct children only, so a hooked window nested inside this one keeps its hook. With no hook
    // found this deletes null, which does nothing.
    delete window->findChild<QObject*>(QLatin1String(kHookName), Qt::FindDirectChildrenOnly);
}

}  // namespace HookModule
