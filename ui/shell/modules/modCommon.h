#pragma once
// The close-button switch of the windows that must stay open while they wait for a server
// answer.

#include <cstdint>

namespace modCommon {

// Greys (false) or restores (true) the window's close button. 0 when done or when the button is
// already in that state; -1 when the handle is no window of the program.
int16_t EnableCloseButton(int32_t hwnd, bool enable);

}  // namespace modCommon
