#pragma once
// The main window module's shared routines every area uses: the log line, windows by name, the
// bus with the program's sender handles. GUI thread only.

#include <QString>

#include <cstdint>
#include <functional>

namespace forms {
class FormBase;
}

namespace mdlMainGenericCode {

// One line to the program's log (its log type, level 1).
void Log(const QString& text);
// The window of that name, loaded; null (and one log line) when no such window is built.
forms::FormBase* Window(const QString& name);
// Show and raise: shown modeless; when it then is the active window, hidden and shown again.
forms::FormBase* ShowAndRaise(const QString& name);
// The same for a window at hand (an instance of a family, a window prepared before its show).
void ShowAndRaise(forms::FormBase& form);
// The bus with the main window's or the Client window's handle as the sender; the result is
// kept as the last bus result. A request record with a text longer than its server field is not
// sent: the user is told which field and the result is kTextTooLong.
constexpr int32_t kTextTooLong = 102;
int32_t Send(int32_t sender, const char* topic, const void* data, int32_t length);
// Why the last Send that gave this result sent nothing, in the dealer's words: the field that
// was too long, or that nobody took the request.
QString SendRefusal(int32_t result);
int32_t MainHandle();
int32_t ClientHandle();

// The site of a registry value of the program's key, with a path of its own; empty when unset.
QString SiteAddress(const char* value, const char* path = "");

}  // namespace mdlMainGenericCode
