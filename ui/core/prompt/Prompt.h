#pragma once
// The prompt and dialog service: message boxes, the input box, the file, colour, font and
// folder dialogs, modal forms and the printer test. Windows never open a QMessageBox or a
// QFileDialog themselves. On the GUI thread a call is modal and re-entrant (NOTIFY, timers and
// posted events go on inside it); from another thread an OK-only message is queued and answered
// OK at once, and every other call is carried to the GUI thread and awaited.

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace forms {
class FormBase;
}

namespace prompt {

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

enum VbMsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// The runtime's MsgBox flags (the same bits as the platform's message-box flags).
enum VbMsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

struct FileRequest {
    QString title;
    QString filter;  // "*.csv" or the dialog form "CSV Files(*.CSV)|*.CSV|All|*.*"
    QString initialName;
    QString initialDir;
};

class IPrompt {
public:
    virtual ~IPrompt() = default;
    // defaultButton counts from 1 within the button set.
    virtual VbMsgBoxResult message(const QString& text, const QString& title, Icon icon,
                                   Buttons buttons, int defaultButton) = 0;
    // Nothing when the user cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // The toolkit's own input box: any character, any length, and OK on an empty text answers
    // the empty text. `input` is the program's name box, which filters what is typed.
    virtual std::optional<QString> stockInput(const QString& prompt, const QString& title,
                                              const QString& defaultText) {
        return input(prompt, title, defaultText);
    }
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    virtual std::optional<QColor> pickColour(const QColor& initial) = 0;
    virtual std::optional<QFont> pickFont(const QFont& initial) = 0;
    virtual std::optional<QString> pickFolder(const QString& title, const QString& initialDir) = 0;
    // Shows the form application-modal and returns when it hides or is destroyed.
    virtual void showModal(forms::FormBase& form) = 0;
    virtual bool printerAvailable() = 0;
};

// The installed service, callable from any thread.
IPrompt& Prompt();
// Installs an implementation (tests install a scripted one); null restores the Qt dialogs.
// Returns the one it replaces (null for the built-in one).
IPrompt* InstallPrompt(IPrompt* prompt);
// Makes the platform's MessageBox (what component libraries call) show through Prompt().
void InstallMessageBoxHook();

// The title of boxes that give none.
QString AppTitle();

// The runtime's MsgBox: buttons, icon and default button from the flags.
VbMsgBoxResult MsgBox(const QString& text, int flags = vbOKOnly, const QString& title = {});
Icon IconOf(int flags);
Buttons ButtonsOf(int flags);
int DefaultButtonOf(int flags);

// "desc|*.a|desc|*.b" (or a bare pattern) as a Qt file-dialog filter.
QString QtFileFilter(const QString& filter);

// The modal loop of showModal: shows the form application-modal until it hides.
void RunModal(forms::FormBase& form);

}  // namespace prompt
