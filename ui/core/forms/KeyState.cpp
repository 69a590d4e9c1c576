/*
 * Tracks from the application's event stream whether Tab is held and when input last came. One
 * application-wide filter records both and lets the events go on to their receivers. Shift is not
 * tracked but asked of Qt, and an override, while set, wins over either key's real state without
 * touching the input time.
 */
#include "core/forms/KeyState.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

#include <atomic>

#include "pelk/platform/timer.h"

namespace forms::KeyState {
namespace {

std::optional<bool> gShiftOverride;
std::optional<bool> gTabOverride;
bool gTabDown = false;
// Steady clock ticks since its epoch; 0 before any stamp, so the idle time would then count from
// the epoch.
std::atomic<std::chrono::steady_clock::rep> gLastInput{0};

class InputFilter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                const auto* key = static_cast<QKeyEvent*>(event);
                // Qt reports Tab pressed with Shift as Key_Backtab, so both keys must set and
                // clear the flag.
                if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
                    gTabDown = event->type() == QEvent::KeyPress;
                }
                StampInput();
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
                StampInput();
                break;
            default:
                break;
        }
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

void Install() {
    static InputFilter* filter = nullptr;
    // Before the application exists nothing is installed, and a later call tries again. The stamp
    // below starts the idle time here.
    if (filter == nullptr && qApp != nullptr) {
        filter = new InputFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
        StampInput();
    }
}

bool IsShiftKeyDown() {
    if (gShiftOverride) {
        return *gShiftOverride;
    }
    // Shift as of the input being handled, not as the keyboard stands now: a fast Shift+Tab is
    // often released before its focus change runs.
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool IsTabKeyDown() {
    return gTabOverride ? *gTabOverride : gTabDown;
}

// An empty value hands the answer back to the real key state.
void SetShiftOverride(std::optional<bool> down) {
    gShiftOverride = down;
}
void SetTabOverride(std::optional<bool> down) {
    gTabOverride = down;
}

std::chrono::steady_clock::time_point LastInputTime() {
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(gLastInput.load()));
}

std::chrono::milliseconds IdleTime() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(platform::SteadyNow() -
                                                                 LastInputTime());
}

void StampInput() {
    gLastInput.store(platform::SteadyNow().time_since_epoch().count());
}

}  // namespace forms::KeyState
