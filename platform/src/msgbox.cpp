/*
 * Shows a box or asks a question through a hook that the program installs, and picks the answer
 * itself when there is none. MessageBox returns the button, and unattended takes the default one;
 * AskMessageBox passes the answer to a callback, and unattended takes the button that refuses. The
 * hooks are copied under one mutex and called outside it, so a hook may open another box or change
 * the hooks.
 */
#include "pelk/platform/msgbox.h"

#include <cstdio>
#include <mutex>
#include <span>

#include "pelk/platform/log.h"

namespace platform {
namespace {

std::mutex gHookMutex;
MessageBoxHook gHook;
QuestionHook gQuestionHook;

std::span<const int> ButtonsOf(unsigned flags) {
    // The arrays are static because the span returned only points at them.
    static constexpr int kOk[] = {IDOK};
    static constexpr int kOkCancel[] = {IDOK, IDCANCEL};
    static constexpr int kAbortRetryIgnore[] = {IDABORT, IDRETRY, IDIGNORE};
    static constexpr int kYesNoCancel[] = {IDYES, IDNO, IDCANCEL};
    static constexpr int kYesNo[] = {IDYES, IDNO};
    static constexpr int kRetryCancel[] = {IDRETRY, IDCANCEL};
    switch (flags & MB_TYPEMASK) {
        case MB_OKCANCEL:
            return kOkCancel;
        case MB_ABORTRETRYIGNORE:
            return kAbortRetryIgnore;
        case MB_YESNOCANCEL:
            return kYesNoCancel;
        case MB_YESNO:
            return kYesNo;
        case MB_RETRYCANCEL:
            return kRetryCancel;
        default:
            // MB_OK, and button sets this layer does not know: a box that can only be closed.
            return kOk;
    }
}

}  // namespace

// The swap leaves the former hook in the parameter, so the caller can put it back later, and it is
// not destroyed under the lock.
MessageBoxHook ExchangeMessageBoxHook(MessageBoxHook hook) {
    const std::lock_guard lock(gHookMutex);
    std::swap(gHook, hook);
    return hook;
}

void SetMessageBoxHook(MessageBoxHook hook) {
    ExchangeMessageBoxHook(std::move(hook));
}

QuestionHook ExchangeQuestionHook(QuestionHook hook) {
    const std::lock_guard lock(gHookMutex);
    std::swap(gQuestionHook, hook);
    return hook;
}

// No is preferred to Cancel: Yes/No/Cancel gives IDNO and OK/Cancel gives IDCANCEL. A set with
// neither, such as Abort/Retry/Ignore, takes its default button.
int RefusingButton(unsigned flags) {
    const std::span<const int> buttons = ButtonsOf(flags);
    for (const int refusal : {IDNO, IDCANCEL}) {
        for (const int b : buttons) {
            if (b == refusal) {
                return b;
            }
        }
    }
    return DefaultButton(flags);
}

void AskMessageBox(uint32_t owner, std::string_view text, std::string_view caption, unsigned flags,
                   MessageBoxAnswer answer) {
    QuestionHook hook;
    {
        const std::lock_guard lock(gHookMutex);
        hook = gQuestionHook;
    }
    MessageBoxRequest request{owner, std::string(text), std::string(caption), flags,
                              std::this_thread::get_id()};
    if (hook) {
        hook(request, std::move(answer));
        return;
    }
    const int button = RefusingButton(flags);
    LogLine(LogLevel::Info, "question \"" + request.caption + "\": " + request.text +
                                " (nobody to ask; answered " + std::to_string(button) + ")");
    const std::string line = request.caption + ": " + request.text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    // Called on the asking thread before AskMessageBox returns, so the caller must hold no lock
    // that its answer takes. An empty answer is allowed here.
    if (answer) {
        answer(button);
    }
}

int DefaultButton(unsigned flags) {
    const std::span<const int> buttons = ButtonsOf(flags);
    // The default's place is kept in the bits from 8 up and counts from 0: with MB_YESNO, 0x100
    // gives index 1, which is IDNO.
    const size_t index = (flags & MB_DEFMASK) >> 8;
    // A default beyond the set falls back to the first button.
    return index < buttons.size() ? buttons[index] : buttons.front();
}

bool IsOkOnly(unsigned flags) {
    return ButtonsOf(flags).size() == 1;
}

int MessageBox(uint32_t owner, std::string_view text, std::string_view caption, unsigned flags) {
    MessageBoxHook hook;
    {
        const std::lock_guard lock(gHookMutex);
        hook = gHook;
    }
    if (hook) {
        return hook(MessageBoxRequest{owner, std::string(text), std::string(caption), flags,
                                      std::this_thread::get_id()});
    }
    // Headless: nobody can answer, so the box says what it would have shown and takes its
    // default button.
    const int answer = DefaultButton(flags);
    LogLine(LogLevel::Info, "message box \"" + std::string(caption) + "\": " + std::string(text) +
                                " (answered " + std::to_string(answer) + ")");
    const std::string line = std::string(caption) + ": " + std::string(text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    return answer;
}

}  // namespace platform
