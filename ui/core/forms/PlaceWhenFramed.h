#pragma once
// The window manager's frame comes once a box shows, deeper than guessed where the box has a
// grip to resize it by: the box is placed again with it, once.

#include <QMargins>
#include <QObject>
#include <QRect>

class QWidget;

namespace forms {

// The caption and borders the window manager gave a window; none before it is framed.
QMargins FrameOf(const QWidget& window);

// A box placed with that frame: no taller than the room nor than `over` (a small screen's;
// what it lists scrolls), centred over `over`, inside the room.
void PlaceWithFrame(QWidget& window, QMargins frame, QRect over);

class PlaceWhenFramed : public QObject {
public:
    // Watches the box's framing; the watch of an earlier opening that never saw a frame (no
    // window manager) goes.
    static void Watch(QWidget& window, QMargins guess, QRect over);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlaceWhenFramed(QWidget& window, QMargins guess, QRect over);

    QMargins guess_;
    QRect over_;
};

}  // namespace forms
