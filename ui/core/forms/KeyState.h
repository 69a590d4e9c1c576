#pragma once
// The keyboard state and input idle time the windows ask for: Shift held (GetKeyState), Tab
// held, and when the user last pressed a key, a mouse button, moved the mouse or turned the
// wheel (GetLastInputInfo). Install() once on the GUI thread; tests may pin the key state.

#include <chrono>
#include <optional>

namespace forms::KeyState {

// Installs the application-wide filter that tracks Tab and input times.
void Install();

bool IsShiftKeyDown();
bool IsTabKeyDown();
void SetShiftOverride(std::optional<bool> down);
void SetTabOverride(std::optional<bool> down);

// The last input time on the platform's steady clock (injectable in tests).
std::chrono::steady_clock::time_point LastInputTime();
std::chrono::milliseconds IdleTime();
// Marks input now (also what the filter does on every input event).
void StampInput();

}  // namespace forms::KeyState
