#pragma once
// A workspace window that grows or is moved by the program while it is open (a grid filled, a
// panel unfolded, a place the window gives itself) is brought back inside the workspace once
// that is done.

#include <QObject>

#include <functional>

class QWidget;

namespace forms {

class GrowWatch : public QObject {
public:
    // Watching a window inside its frame, only its growing counts: it moves with the frame.
    GrowWatch(QWidget* frame, std::function<void()> keepInside, bool moves = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> keepInside_;
    bool moves_ = true;
    bool pending_ = false;
};

}  // namespace forms
