#pragma once
// Message boxes. The main program installs a hook that shows them on the GUI thread; without a
// hook the text goes to the log and stderr and the default button is returned.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "pelk/platform/export.h"

namespace platform {

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
constexpr unsigned MB_DEFBUTTON1 = 0x000;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest {
    uint32_t owner = 0;
    std::string text;
    std::string caption;
    unsigned flags = MB_OK;
    std::thread::id thread;
};

// The hook runs on the caller's thread and owns the thread rules: on the GUI thread it shows
// the box; from another thread an OK-only box is queued to the GUI and IDOK returned at once,
// a box with a choice is marshalled and awaited.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
PELK_API void SetMessageBoxHook(MessageBoxHook hook);
// Installs the hook and returns the one it replaces, so that a test hook can put it back.
PELK_API MessageBoxHook ExchangeMessageBoxHook(MessageBoxHook hook);

PELK_API int MessageBox(uint32_t owner, std::string_view text, std::string_view caption,
                        unsigned flags = MB_OK);

// Questions asked without waiting. The question hook shows the box and later runs the answer,
// with the button chosen, on the GUI thread; the asking thread returns at once, so a link or
// timer thread may ask. Without a question hook the box goes to the log and stderr and the
// answer runs at once on the caller's thread with the refusing button: nothing that needs a
// yes goes ahead unconfirmed.
using MessageBoxAnswer = std::function<void(int)>;
using QuestionHook = std::function<void(const MessageBoxRequest&, MessageBoxAnswer)>;
// Installs the question hook and returns the one it replaces.
PELK_API QuestionHook ExchangeQuestionHook(QuestionHook hook);
PELK_API void AskMessageBox(uint32_t owner, std::string_view text, std::string_view caption,
                            unsigned flags, MessageBoxAnswer answer);
// No when the box offers it, else Cancel, else its default button.
PELK_API int RefusingButton(unsigned flags);

// The button the box answers when nobody chooses (flags' default button of its button set).
PELK_API int DefaultButton(unsigned flags);
PELK_API bool IsOkOnly(unsigned flags);

}  // namespace platform
