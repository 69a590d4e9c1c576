#include "core/prompt/Prompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QMdiArea>
#include <QMessageBox>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

#include "core/forms/FormBase.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/WindowTools.h"
#include "core/prompt/frmInputBox.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"

namespace prompt {
namespace {

std::vector<QMessageBox::StandardButton> ButtonSet(Buttons buttons) {
    switch (buttons) {
        case Buttons::OK:
            return {QMessageBox::Ok};
        case Buttons::OKCancel:
            return {QMessageBox::Ok, QMessageBox::Cancel};
        case Buttons::AbortRetryIgnore:
            return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
        case Buttons::YesNoCancel:
            return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
        case Buttons::YesNo:
            return {QMessageBox::Yes, QMessageBox::No};
        case Buttons::RetryCancel:
            return {QMessageBox::Retry, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

VbMsgBoxResult ResultOf(QMessageBox::StandardButton button) {
    switch (button) {
        case QMessageBox::Cancel:
            return vbCancel;
        case QMessageBox::Abort:
            return vbAbort;
        case QMessageBox::Retry:
            return vbRetry;
        case QMessageBox::Ignore:
            return vbIgnore;
        case QMessageBox::Yes:
            return vbYes;
        case QMessageBox::No:
            return vbNo;
        default:
            return vbOK;
    }
}

QMessageBox::Icon QtIcon(Icon icon) {
    switch (icon) {
        case Icon::Information:
            return QMessageBox::Information;
        case Icon::Exclamation:
            return QMessageBox::Warning;
        case Icon::Critical:
            return QMessageBox::Critical;
        case Icon::Question:
            return QMessageBox::Question;
        case Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// The window a box belongs to: the active one, unless that is a floating tool (the alert pop-up)
// or there is none; then the main window.
QWidget* Owner() {
    QWidget* active = QApplication::activeWindow();
    if (active != nullptr && active->isVisible() && active->windowType() != Qt::Tool &&
        active->windowType() != Qt::ToolTip && active->windowType() != Qt::Popup) {
        return active;
    }
    if (const QMdiArea* area = forms::FormRegistry::MdiArea(); area != nullptr) {
        if (QWidget* main = area->window(); main != nullptr && main->isVisible()) {
            return main;
        }
    }
    return active;
}

// The keyboard goes back to the window a dialog belonged to once it closes; without a window
// manager nobody else gives it back, and the dealer's next keys would go nowhere.
class KeyboardBack {
public:
    KeyboardBack() : owner_(Owner()) {}
    KeyboardBack(const KeyboardBack&) = delete;
    KeyboardBack& operator=(const KeyboardBack&) = delete;
    ~KeyboardBack() { give(nullptr); }
    QWidget* owner() const { return owner_; }
    // The dialog leaves the screen first, so the window shown again is the one that takes it.
    void give(QWidget* dialog) {
        if (done_ || owner_ == nullptr || !owner_->isVisible()) {
            return;
        }
        done_ = true;
        forms::FormBase::ReturningFromBox(owner_);
        if (dialog != nullptr) {
            dialog->hide();
        }
        owner_->activateWindow();
        // The caller goes on at once as from the window it asked for (a field focused and then
        // emptied): the window system's answer to the activation comes later, and the field's
        // focus with it, after the emptying.
        QApplication::setActiveWindow(owner_);
    }

private:
    QPointer<QWidget> owner_;
    bool done_ = false;
};

// A dialog given no folder starts in the user's own one: the working directory is wherever the
// program happened to be started from.
QString StartFolder(const QString& initialDir) {
    return initialDir.isEmpty() ? QDir::homePath() : initialDir;
}

std::optional<QString> RunFileDialog(const FileRequest& request, QFileDialog::AcceptMode mode) {
    KeyboardBack back;
    QFileDialog dialog(nullptr, request.title, StartFolder(request.initialDir),
                       QtFileFilter(request.filter));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The callers ask about replacing the file they will really write.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                       : QFileDialog::ExistingFile);
    if (!request.initialName.isEmpty()) {
        dialog.selectFile(request.initialName);
    }
    const int answer = dialog.exec();
    back.give(&dialog);
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first();
}

// The window manager writes the title in the frame, beside its buttons: a box sized to a short
// text would cut a long title.
void WideEnoughForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr || box.windowTitle().isEmpty()) {
        return;
    }
    const int width = forms::TitleWidth(box.windowTitle());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The real dialogs, on the GUI thread.
class QtPrompt final : public IPrompt {
public:
    VbMsgBoxResult message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                           int defaultButton) override {
        KeyboardBack back;
        QMessageBox box(QtIcon(icon), title, text, QMessageBox::NoButton, back.owner());
        const std::vector<QMessageBox::StandardButton> set = ButtonSet(buttons);
        for (const QMessageBox::StandardButton b : set) {
            box.addButton(b);
        }
        const size_t def = defaultButton >= 1 && static_cast<size_t>(defaultButton) <= set.size()
                               ? static_cast<size_t>(defaultButton - 1)
                               : 0;
        box.setDefaultButton(set[def]);
        const bool cancellable =
            buttons == Buttons::OK ||
            std::find(set.begin(), set.end(), QMessageBox::Cancel) != set.end();
        if (cancellable) {
            box.setEscapeButton(buttons == Buttons::OK ? QMessageBox::Ok : QMessageBox::Cancel);
        }
        WideEnoughForTitle(box);
        // In front of every window of the program and with the keyboard, even when it is asked
        // while no window is active (as at quit, between two questions).
        box.setWindowModality(Qt::ApplicationModal);
        // After the modality, which gives the box its default frame again: a message box is
        // neither minimised nor maximised (a window manager that draws the buttons anyway gets it
        // back at once), and a question without Cancel has no close button, whose click would
        // stand for an answer the user did not give.
        forms::NoMinMaxButtons(&box);
        if (!cancellable) {
            box.setWindowFlag(Qt::WindowCloseButtonHint, false);
        }
        box.show();
        // Over the window it was asked from, inside the workspace's room, as the dialogs are:
        // centred over a low dialog at the workspace's top it would cover the menus and bars.
        if (const QWidget* over = box.parentWidget() ? box.parentWidget()->window() : nullptr) {
            const QSize border = over->frameGeometry().size() - over->geometry().size();
            box.move(forms::DialogPlace(box.size() + border, over->frameGeometry(), box.screen()));
        }
        box.raise();
        box.activateWindow();
        box.exec();
        back.give(&box);
        QAbstractButton* clicked = box.clickedButton();
        if (clicked == nullptr) {
            return cancellable
                       ? ResultOf(buttons == Buttons::OK ? QMessageBox::Ok : QMessageBox::Cancel)
                       : ResultOf(set[def]);
        }
        return ResultOf(box.standardButton(clicked));
    }

    // The program's own input box, with its name filter.
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        auto& box = forms::FormRegistry::Get<frmInputBox>();
        box.setPrompt(prompt);
        box.setTitle(title);
        box.setDefault(defaultText);
        box.setStock(false);
        box.Display();
        if (box.ButtonClicked() != 1) {
            return std::nullopt;
        }
        return box.txtInput()->text();
    }

    std::optional<QString> stockInput(const QString& prompt, const QString& title,
                                      const QString& defaultText) override {
        auto& box = forms::FormRegistry::Get<frmInputBox>();
        box.setPrompt(prompt);
        box.setTitle(title);
        box.setDefault(defaultText);
        box.setStock(true);
        box.Display();
        box.setStock(false);
        if (box.ButtonClicked() != 1) {
            return std::nullopt;
        }
        return box.txtInput()->text();
    }

    std::optional<QString> saveFile(const FileRequest& request) override {
        return RunFileDialog(request, QFileDialog::AcceptSave);
    }

    std::optional<QString> openFile(const FileRequest& request) override {
        return RunFileDialog(request, QFileDialog::AcceptOpen);
    }

    std::optional<QColor> pickColour(const QColor& initial) override {
        const KeyboardBack back;
        const QColor colour = QColorDialog::getColor(initial, QApplication::activeWindow(), {},
                                                     QColorDialog::DontUseNativeDialog);
        return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
    }

    std::optional<QFont> pickFont(const QFont& initial) override {
        const KeyboardBack back;
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, initial, QApplication::activeWindow(), {},
                                                QFontDialog::DontUseNativeDialog);
        return ok ? std::optional<QFont>(font) : std::nullopt;
    }

    std::optional<QString> pickFolder(const QString& title, const QString& initialDir) override {
        const KeyboardBack back;
        const QString folder = QFileDialog::getExistingDirectory(
            QApplication::activeWindow(), title, StartFolder(initialDir),
            QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
    }

    void showModal(forms::FormBase& form) override { RunModal(form); }

    bool printerAvailable() override {
        if (!QPrinterInfo::defaultPrinterName().isEmpty()) {
            return true;
        }
        // The PDF printer counts when the installation says so.
        const auto pdf = platform::ReadRegistryText(platform::Hive::LocalMachine,
                                                    "SOFTWARE\\Pelk\\Kvo", "PrintToPdf");
        return pdf && *pdf == "1";
    }
};

QtPrompt& BuiltIn() {
    static QtPrompt prompt;
    return prompt;
}

std::atomic<IPrompt*> gInstalled{nullptr};

IPrompt& Target() {
    IPrompt* installed = gInstalled.load();
    return installed ? *installed : BuiltIn();
}

bool OnGuiThread() {
    return QCoreApplication::instance() == nullptr ||
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs fn on the GUI thread and waits for its result.
template <typename Fn>
auto OnGui(Fn fn) -> decltype(fn()) {
    if (OnGuiThread()) {
        return fn();
    }
    decltype(fn()) result{};
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { result = fn(); }, Qt::BlockingQueuedConnection);
    return result;
}

// What Prompt() hands out: the thread rules in front of the installed implementation.
class Marshalled final : public IPrompt {
public:
    VbMsgBoxResult message(const QString& text, const QString& title, Icon icon, Buttons buttons,
                           int defaultButton) override {
        if (!OnGuiThread() && buttons == Buttons::OK) {
            // The only answer is OK: the caller goes on and the box shows when the GUI can.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [=] { Target().message(text, title, icon, buttons, defaultButton); },
                Qt::QueuedConnection);
            return vbOK;
        }
        return OnGui([&] { return Target().message(text, title, icon, buttons, defaultButton); });
    }
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override {
        return OnGui([&] { return Target().input(prompt, title, defaultText); });
    }
    std::optional<QString> stockInput(const QString& prompt, const QString& title,
                                      const QString& defaultText) override {
        return OnGui([&] { return Target().stockInput(prompt, title, defaultText); });
    }
    std::optional<QString> saveFile(const FileRequest& request) override {
        return OnGui([&] { return Target().saveFile(request); });
    }
    std::optional<QString> openFile(const FileRequest& request) override {
        return OnGui([&] { return Target().openFile(request); });
    }
    std::optional<QColor> pickColour(const QColor& initial) override {
        return OnGui([&] { return Target().pickColour(initial); });
    }
    std::optional<QFont> pickFont(const QFont& initial) override {
        return OnGui([&] { return Target().pickFont(initial); });
    }
    std::optional<QString> pickFolder(const QString& title, const QString& initialDir) override {
        return OnGui([&] { return Target().pickFolder(title, initialDir); });
    }
    void showModal(forms::FormBase& form) override {
        OnGui([&] {
            Target().showModal(form);
            return true;
        });
    }
    bool printerAvailable() override {
        return OnGui([] { return Target().printerAvailable(); });
    }
};

}  // namespace

IPrompt& Prompt() {
    static Marshalled marshalled;
    return marshalled;
}

IPrompt* InstallPrompt(IPrompt* prompt) {
    return gInstalled.exchange(prompt);
}

void InstallMessageBoxHook() {
    platform::SetMessageBoxHook([](const platform::MessageBoxRequest& request) {
        const auto flags = static_cast<int>(request.flags);
        return static_cast<int>(Prompt().message(
            QString::fromStdString(request.text), QString::fromStdString(request.caption),
            IconOf(flags), ButtonsOf(flags), DefaultButtonOf(flags)));
    });
    // A question asked without waiting is always shown from the GUI thread's loop, after the
    // asker returned; the answer runs there too.
    platform::ExchangeQuestionHook([](const platform::MessageBoxRequest& request,
                                      platform::MessageBoxAnswer answer) {
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr) {
            if (answer) {
                answer(platform::RefusingButton(request.flags));
            }
            return;
        }
        QMetaObject::invokeMethod(
            app,
            [request, answer = std::move(answer)] {
                const auto flags = static_cast<int>(request.flags);
                const int button = static_cast<int>(Prompt().message(
                    QString::fromStdString(request.text), QString::fromStdString(request.caption),
                    IconOf(flags), ButtonsOf(flags), DefaultButtonOf(flags)));
                if (answer) {
                    answer(button);
                }
            },
            Qt::QueuedConnection);
    });
}

QString AppTitle() {
    return QStringLiteral("Pelk");
}

QString SaveDialogFolder(const QString& specFolder) {
    if (specFolder.isEmpty()) {
        return {};
    }
    return QString::fromStdString(platform::SaveDialogFolder(specFolder.toStdString()).string());
}

VbMsgBoxResult MsgBox(const QString& text, int flags, const QString& title) {
    return Prompt().message(text, title.isEmpty() ? AppTitle() : title, IconOf(flags),
                            ButtonsOf(flags), DefaultButtonOf(flags));
}

Icon IconOf(int flags) {
    switch (flags & 0xF0) {
        case vbCritical:
            return Icon::Critical;
        case vbQuestion:
            return Icon::Question;
        case vbExclamation:
            return Icon::Exclamation;
        case vbInformation:
            return Icon::Information;
        default:
            return Icon::None;
    }
}

Buttons ButtonsOf(int flags) {
    switch (flags & 0xF) {
        case vbOKCancel:
            return Buttons::OKCancel;
        case vbAbortRetryIgnore:
            return Buttons::AbortRetryIgnore;
        case vbYesNoCancel:
            return Buttons::YesNoCancel;
        case vbYesNo:
            return Buttons::YesNo;
        case vbRetryCancel:
            return Buttons::RetryCancel;
        default:
            return Buttons::OK;
    }
}

int DefaultButtonOf(int flags) {
    return ((flags & 0xF00) >> 8) + 1;
}

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2) {
        return filter.isEmpty() ? QString() : filter + QStringLiteral(" (") + filter + u')';
    }
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

void RunModal(forms::FormBase& form) {
    QPointer<QWidget> window = form.widget();
    form.ensureLoaded();
    if (!window) {
        return;
    }
    // Ends the loop when the form hides or goes away.
    class HideWatch : public QObject {
    public:
        explicit HideWatch(QEventLoop& loop) : loop_(loop) {}

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Hide) {
                loop_.quit();
            }
            return QObject::eventFilter(watched, event);
        }

    private:
        QEventLoop& loop_;
    };
    // A window the modal chain blocks that the system activates anyway (a click in the main
    // window, with or without a window manager) gives the activation back to the chain's top
    // window, which keeps the keyboard: the blocked window would take no key.
    class ChainKeepsKeyboard : public QObject {
    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() != QEvent::WindowActivate || !watched->isWidgetType()) {
                return false;
            }
            auto* activated = static_cast<QWidget*>(watched);
            QWidget* top = QApplication::activeModalWidget();
            if (!activated->isWindow() || top == nullptr || top == activated ||
                top->isAncestorOf(activated) || pending_) {
                return false;
            }
            pending_ = true;
            QTimer::singleShot(0, this, [this, top = QPointer<QWidget>(top)] {
                pending_ = false;
                if (top && top->isVisible() && top == QApplication::activeModalWidget() &&
                    !top->isActiveWindow()) {
                    top->raise();
                    top->activateWindow();
                }
            });
            return false;
        }

    private:
        bool pending_ = false;
    };
    QEventLoop loop;
    HideWatch watch(loop);
    window->installEventFilter(&watch);
    ChainKeepsKeyboard chain;
    qApp->installEventFilter(&chain);
    // A modal window minimised (a window manager may offer it the button) comes back at once:
    // with nothing else open to the keyboard and no task bar to bring it back, the program
    // would wait for it for ever.
    const forms::ComeBackNormal comeBack(window, Qt::WindowMinimized);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    const Qt::WindowModality before = window->windowModality();
    // A dialog of its own over the window that opened it, whatever the form is shown modeless.
    form.prepareDialog();
    const QPointer<QWidget> owner =
        window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr;
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
    // A window that changes its frame (its close box greyed or back) is hidden and shown again
    // at once: it is still modal, and the loop goes on until it is hidden for good. Taking the
    // modality off a shown window would leave it in Qt's modal list once closed, holding the
    // whole program.
    while (window && window->isVisible()) {
        loop.exec(QEventLoop::DialogExec);
    }
    qApp->removeEventFilter(&chain);
    if (window) {
        window->removeEventFilter(&watch);
        // Only a hidden window changes its modality: Qt keeps a shown modal window in its list
        // until it hides as a modal one.
        if (!window->isVisible()) {
            window->setWindowModality(before);
            form.endDialog();
        }
    }
    // Without a window manager nobody else hands the keyboard back: a window framed anew while
    // it was open (its close box greyed and back) is no longer the one the system returns from.
    const QWidget* active = QApplication::activeWindow();
    if (owner && owner->isVisible() && (active == nullptr || !active->isVisible())) {
        owner->activateWindow();
    }
}

}  // namespace prompt
