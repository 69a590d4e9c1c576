#pragma once
// A maximised workspace window lies exactly over the workspace's room. The area sizes a
// maximised window to its whole viewport and keeps the place it had before, so a window
// placed below a ticker would reach past the foot. So once the area is done the window is
// fitted to the room; a strip along the workspace that shows, hides or changes its size changes
// that room, and the other windows come back inside it.

#include <QObject>

class QMdiSubWindow;

namespace forms {

class MaximisedFit : public QObject {
public:
    MaximisedFit(QMdiSubWindow* frame, bool strip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // After the area has acted on the event (a size given while it changes the state clears
    // that state), and once for a run of them.
    void FitLater();

    const bool strip_;
    bool pending_ = false;
};

}  // namespace forms
