#pragma once
// The window manager's frame comes once a box shows, deeper than guessed where the box has a
// grip to resize it by: the box is placed again with it, once.

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

namespace forms {

// The caption and borders the window manager gave a window; none before it is framed.
QMargins FrameOf(const QWidget& window);

// A box placed with that frame: no taller than the room nor than `over` (a small screen's;
// what it lists scrolls), centred over `over` (or where its form wants it), inside the room.
void PlaceWithFrame(QWidget& window, QMargins frame, QRect over,
                    std::optional<QPoint> wanted = std::nullopt);

class PlaceWhenFramed : public QObject {
public:
    // Watches the box's framing; the watch of an earlier opening that never saw a frame (no
    // window manager) goes.
    static void Watch(QWidget& window, QMargins guess, QRect over,
                      std::optional<QPoint> wanted = std::nullopt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlaceWhenFramed(QWidget& window, QMargins guess, QRect over, std::optional<QPoint> wanted);

    QMargins guess_;
    QRect over_;
    std::optional<QPoint> wanted_;
};

}  // namespace forms
