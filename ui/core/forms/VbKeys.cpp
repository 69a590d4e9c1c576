/*
 * Translates Qt key and mouse events into the toolkit's codes and runs a control's key handlers on
 * them. RunKeyHandlers joins the pieces: key code and shift state go to KeyDown, then the
 * character code goes to KeyPress, and a handler that sets its code to zero ends the run. Zero
 * therefore means either that the key has no code or that a handler swallowed it. No state is kept
 * between calls.
 */
#include "core/forms/VbKeys.h"

#include "core/vb/ErrorHook.h"

namespace forms {

// The keypad test must come first: a keypad digit has the same Qt key as the one in the main row,
// and only the modifier tells them apart. Keypad 5 gives 96 + 5 = 101, the other 5 gives 53.
int16_t VbKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<int16_t>(vbKeyNumpad0 + (key - Qt::Key_0));
    }
    // Qt's values for digits and letters are their ASCII codes, which the toolkit uses too, so A
    // stays 65 with or without Shift.
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<int16_t>(key);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<int16_t>(key);
    }
    // Both numberings run on without gaps: F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return static_cast<int16_t>(vbKeyF1 + (key - Qt::Key_F1));
    }
    switch (key) {
        case Qt::Key_Backspace:
            return vbKeyBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return vbKeyTab;
        case Qt::Key_Clear:
            return vbKeyClear;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return vbKeyReturn;
        case Qt::Key_Shift:
            return vbKeyShift;
        case Qt::Key_Control:
            return vbKeyControl;
        case Qt::Key_Alt:
            return vbKeyMenu;
        case Qt::Key_Pause:
            return vbKeyPause;
        case Qt::Key_CapsLock:
            return vbKeyCapital;
        case Qt::Key_Escape:
            return vbKeyEscape;
        case Qt::Key_Space:
            return vbKeySpace;
        case Qt::Key_PageUp:
            return vbKeyPageUp;
        case Qt::Key_PageDown:
            return vbKeyPageDown;
        case Qt::Key_End:
            return vbKeyEnd;
        case Qt::Key_Home:
            return vbKeyHome;
        case Qt::Key_Left:
            return vbKeyLeft;
        case Qt::Key_Up:
            return vbKeyUp;
        case Qt::Key_Right:
            return vbKeyRight;
        case Qt::Key_Down:
            return vbKeyDown;
        case Qt::Key_Insert:
            return vbKeyInsert;
        case Qt::Key_Delete:
            return vbKeyDelete;
        case Qt::Key_NumLock:
            return vbKeyNumlock;
        case Qt::Key_ScrollLock:
            return vbKeyScrollLock;
        // Qt names the character, the toolkit the key, so two characters of one key share a code:
        // plus and equal both give 187. The keypad operators have codes of their own.
        case Qt::Key_Asterisk:
            return keypad ? vbKeyMultiply : 56;
        case Qt::Key_Plus:
            return keypad ? vbKeyAdd : 187;
        case Qt::Key_Minus:
            return keypad ? vbKeySubtract : 189;
        case Qt::Key_Period:
            return keypad ? vbKeyDecimal : 190;
        case Qt::Key_Slash:
            return keypad ? vbKeyDivide : 191;
        case Qt::Key_Semicolon:
        case Qt::Key_Colon:
            return 186;
        case Qt::Key_Equal:
            return 187;
        case Qt::Key_Comma:
        case Qt::Key_Less:
            return 188;
        case Qt::Key_Underscore:
            return 189;
        case Qt::Key_Greater:
            return 190;
        case Qt::Key_Question:
            return 191;
        case Qt::Key_QuoteLeft:
        case Qt::Key_AsciiTilde:
            return 192;
        case Qt::Key_BracketLeft:
        case Qt::Key_BraceLeft:
            return 219;
        case Qt::Key_Backslash:
        case Qt::Key_Bar:
            return 220;
        case Qt::Key_BracketRight:
        case Qt::Key_BraceRight:
            return 221;
        case Qt::Key_Apostrophe:
        case Qt::Key_QuoteDbl:
            return 222;
        default:
            return 0;
    }
}

// The masks are or'ed: Ctrl with Shift gives 3. Other modifiers, such as the keypad one, are left
// out.
int16_t VbShiftState(Qt::KeyboardModifiers modifiers) {
    int16_t shift = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        shift |= vbShiftMask;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        shift |= vbCtrlMask;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        shift |= vbAltMask;
    }
    return shift;
}

int16_t VbKeyAscii(const QKeyEvent& event) {
    // Ctrl+letter is its control code whatever text the event carries: some input methods
    // (and synthesized keys) send the plain letter, which a box would then take as typed.
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier) &&
        event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        // Ctrl+C gives 67 - 65 + 1 = 3. With Alt held as well, the event's text decides instead.
        return static_cast<int16_t>(event.key() - Qt::Key_A + 1);
    }
    const QString text = event.text();
    if (text.isEmpty()) {
        return 0;
    }
    const char16_t c = text.at(0).unicode();
    // Tab moves the focus instead of reaching KeyPress; other control characters arrive as
    // Enter 13, Esc 27, Backspace 8 and Ctrl+letter codes.
    if (c == u'\t') {
        return 0;
    }
    // The Delete key carries this character as its text; it reaches KeyDown as 46 but gives no
    // KeyPress.
    if (c == 127) {
        return 0;
    }
    return static_cast<int16_t>(c);
}

int QtKeyForAscii(int16_t ascii) {
    switch (ascii) {
        case vbKeyReturn:
            return Qt::Key_Return;
        case vbKeyBack:
            return Qt::Key_Backspace;
        case vbKeyEscape:
            return Qt::Key_Escape;
        default:
            break;
    }
    // Qt has one key per letter, so 'c' (99) and 'C' (67) both give Key_C and the case is lost.
    if (ascii >= 'a' && ascii <= 'z') {
        return Qt::Key_A + (ascii - 'a');
    }
    // Printable ASCII has the same values among Qt's keys. Codes outside it, such as 9 or 200, end
    // as Key_unknown.
    if (ascii > 32 && ascii < 127) {
        return ascii;
    }
    return ascii == 32 ? Qt::Key_Space : Qt::Key_unknown;
}

int VbMouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return 1;
        case Qt::RightButton:
            return 2;
        case Qt::MiddleButton:
            return 4;
        default:
            return 0;
    }
}

// Left and right held together give 1 | 2 = 3; other buttons add nothing.
int VbMouseButtons(Qt::MouseButtons buttons) {
    return (buttons.testFlag(Qt::LeftButton) ? 1 : 0) |
           (buttons.testFlag(Qt::RightButton) ? 2 : 0) |
           (buttons.testFlag(Qt::MiddleButton) ? 4 : 0);
}

bool RunKeyHandlers(const QKeyEvent& event, const QString& owner,
                    const std::function<void(int16_t& key, int16_t shift)>& keyDown,
                    const std::function<void(int16_t& key)>& keyPress) {
    // The handler gets this local by reference, and writing zero to it swallows the key. Another
    // non-zero value does not carry over, since KeyPress works from the event again.
    int16_t code = VbKeyCode(event);
    if (code != 0 && keyDown) {
        const int16_t shift = VbShiftState(event.modifiers());
        err::CatchAndReport(owner + QStringLiteral("_KeyDown"), [&] { keyDown(code, shift); });
        if (code == 0) {
            return true;
        }
    }
    int16_t ascii = VbKeyAscii(event);
    if (ascii != 0 && keyPress) {
        err::CatchAndReport(owner + QStringLiteral("_KeyPress"), [&] { keyPress(ascii); });
        if (ascii == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace forms
