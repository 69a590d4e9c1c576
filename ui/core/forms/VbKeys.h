#pragma once
// Key codes and shift masks of the forms toolkit, and their mapping from Qt key events.

#include <QKeyEvent>
#include <QString>

#include <cstdint>
#include <functional>

namespace forms {

enum VbKey : int16_t {
    vbKeyBack = 8,
    vbKeyTab = 9,
    vbKeyClear = 12,
    vbKeyReturn = 13,
    vbKeyShift = 16,
    vbKeyControl = 17,
    vbKeyMenu = 18,
    vbKeyPause = 19,
    vbKeyCapital = 20,
    vbKeyEscape = 27,
    vbKeySpace = 32,
    vbKeyPageUp = 33,
    vbKeyPageDown = 34,
    vbKeyEnd = 35,
    vbKeyHome = 36,
    vbKeyLeft = 37,
    vbKeyUp = 38,
    vbKeyRight = 39,
    vbKeyDown = 40,
    vbKeyInsert = 45,
    vbKeyDelete = 46,
    vbKey0 = 48,
    vbKeyA = 65,
    vbKeyNumpad0 = 96,
    vbKeyMultiply = 106,
    vbKeyAdd = 107,
    vbKeySubtract = 109,
    vbKeyDecimal = 110,
    vbKeyDivide = 111,
    vbKeyF1 = 112,
    vbKeyF2 = 113,
    vbKeyF12 = 123,
    vbKeyNumlock = 144,
    vbKeyScrollLock = 145,
};

enum VbShift : int16_t { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };

// The toolkit's KeyCode for a Qt key event (0 when it has none).
int16_t VbKeyCode(const QKeyEvent& event);
// Shift, Ctrl and Alt as the toolkit's Shift argument.
int16_t VbShiftState(Qt::KeyboardModifiers modifiers);
// The character code KeyPress receives, 0 when the key produces none.
int16_t VbKeyAscii(const QKeyEvent& event);
// The Qt key to re-inject for a character code.
int QtKeyForAscii(int16_t ascii);

// Mouse buttons as the toolkit numbers them: left 1, right 2, middle 4 (or'ed for moves).
int VbMouseButton(Qt::MouseButton button);
int VbMouseButtons(Qt::MouseButtons buttons);

// Runs a control's KeyDown and then KeyPress for a key press, reporting their errors under
// "<owner>_KeyDown" / "<owner>_KeyPress". True when a handler swallowed the key (set it to 0).
bool RunKeyHandlers(const QKeyEvent& event, const QString& owner,
                    const std::function<void(int16_t& key, int16_t shift)>& keyDown,
                    const std::function<void(int16_t& key)>& keyPress);

}  // namespace forms
