/*
 * Places a window again once the frame the window manager gave it can be measured. Watch() hangs a
 * filter object on the window as its child; the first move or resize that finds the window visible
 * and framed ends the watch. The window is then placed again if the frame differs from the guess
 * or a position was asked for.
 */
#include "core/forms/PlaceWhenFramed.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"

namespace forms {

namespace {
constexpr const char* kPlaceWhenFramed = "pelkPlaceWhenFramed";
}  // namespace

QMargins FrameOf(const QWidget& window) {
    const QRect outer = window.frameGeometry();
    // Both rectangles count right and bottom as the last pixel inside, so the differences are
    // exact: an outer left of 100 and an inner left of 104 give a left margin of 4.
    const QRect inner = window.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

void PlaceWithFrame(QWidget& window, QMargins frame, QRect over, std::optional<QPoint> wanted) {
    const QSize border(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QRect room = FormRegistry::WorkspaceRoomOnScreen();
    const int highest = room.isEmpty() ? over.height() : std::min(room.height(), over.height());
    // The limit covers the frame too: with 700 allowed and borders of 34, a window 680 high
    // shrinks to 666. A limit of 0 leaves the height alone.
    if (highest > 0 && window.height() + border.height() > highest) {
        window.resize(window.width(), highest - border.height());
    }
    // The size is read after the resize above, and the border is added because move() places the
    // frame's corner, not the contents'.
    window.move(DialogPlace(window.size() + border, over, window.screen(), wanted));
}

void PlaceWhenFramed::Watch(QWidget& window, QMargins guess, QRect over,
                            std::optional<QPoint> wanted) {
    // The object name is the only link to an earlier watch. Left in place, it would place the
    // window by its old rectangle as well.
    delete window.findChild<QObject*>(QLatin1String(kPlaceWhenFramed), Qt::FindDirectChildrenOnly);
    new PlaceWhenFramed(window, guess, over, wanted);
}

PlaceWhenFramed::PlaceWhenFramed(QWidget& window, QMargins guess, QRect over,
                                 std::optional<QPoint> wanted)
    : QObject(&window), guess_(guess), over_(over), wanted_(wanted) {
    setObjectName(QLatin1String(kPlaceWhenFramed));
    window.installEventFilter(this);
}

bool PlaceWhenFramed::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Move && event->type() != QEvent::Resize) {
        return false;
    }
    auto& window = static_cast<QWidget&>(*watched);
    const QMargins frame = FrameOf(window);
    if (!window.isVisible() || frame.isNull()) {
        return false;  // not framed yet
    }
    // The filter goes first, since the resize and move below send the same events again. The
    // object is still running its own method, hence deleteLater().
    window.removeEventFilter(this);
    deleteLater();
    // A window its form places is put back where it wanted it, wherever the window manager
    // put it as it framed it.
    if (frame != guess_ || wanted_) {
        PlaceWithFrame(window, frame, over_, wanted_);
    }
    return false;
}

}  // namespace forms
