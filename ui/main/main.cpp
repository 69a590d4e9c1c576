// Pelk, the trading workstation.
//   Pelk                          starts the workstation
//   Pelk --screenshot FILE [NAME] writes a PNG of the main window (or of the window NAME) and
//                                 ends; without a display it draws off screen.

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <sys/prctl.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/forms/FormRegistry.h"
#include "core/forms/InstallAreas.h"
#include "core/forms/KeyState.h"
#include "core/notification/NotifyPump.h"
#include "core/prompt/Prompt.h"
#include "core/prompt/UnattendedPrompt.h"
#include "mainwindow/frmMainRix.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/process.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/notification/DispatchNotify.h"
#include "startup/Startup.h"
#include "webview/DesktopBrowser.h"

namespace {

bool WantsScreenshot(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--screenshot") {
            return true;
        }
    }
    return false;
}

// Draws the window (shown, loaded) and writes it once the event loop runs; the exit code says
// whether it worked. False when there is no such window: the caller ends at once, since an exit
// asked for before the loop runs is lost.
bool TakeScreenshot(const QString& file, const QString& windowName) {
    forms::FormBase* form =
        windowName.isEmpty()
            ? static_cast<forms::FormBase*>(&forms::FormRegistry::Get<frmMainRix>())
            : forms::FormRegistry::ForDrawing(windowName);
    if (form == nullptr) {
        std::fprintf(stderr, "Pelk: no window named %s\n", qPrintable(windowName));
        return false;
    }
    form->Show();
    QTimer::singleShot(300, [form, file] {
        forms::FormRegistry::SizeForDrawing(*form);
        QWidget* window = form->container();
        const bool saved = window->grab().save(file, "PNG");
        if (!saved) {
            std::fprintf(stderr, "Pelk: cannot write %s\n", qPrintable(file));
        }
        QCoreApplication::exit(saved ? 0 : 1);
    });
    return true;
}

// The program's own mark in every window's frame and title bar; without one the toolkit shows its
// logo on every inner window.
QIcon ProgramIcon() {
    QIcon icon;
    for (const int side : {16, 32, 48}) {
        QPixmap picture(side, side);
        picture.fill(QColor(0x1f, 0x3a, 0x5f));
        QPainter painter(&picture);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(side * 3 / 4);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("P"));
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

}  // namespace

int main(int argc, char** argv) {
    // No core file or same-user debugger may read the passwords and client data in memory.
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const bool screenshot = WantsScreenshot(argc, argv);
    if (screenshot && std::getenv("QT_QPA_PLATFORM") == nullptr &&
        std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pelk"));
    QApplication::setWindowIcon(ProgramIcon());
    pelkui::InstallAreas();

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Write a PNG of the main window (or of the "
                                                 "window named after the file) and end."),
                                  QStringLiteral("file"));
    parser.addOption(shot);
    parser.addPositionalArgument(QStringLiteral("window"),
                                 QStringLiteral("With --screenshot: the window to draw."),
                                 QStringLiteral("[window]"));
    parser.process(app);

    prompt::UnattendedPrompt unattended;
    if (screenshot) {
        prompt::InstallPrompt(&unattended);
    }
    prompt::InstallMessageBoxHook();
    // Links, mail addresses and "Open in Browser" go to the desktop's own programs.
    webview::InstallDesktopBrowser();
    notification::NotifyPump::Install();
    notification::InstallRoad();
    messagecentre::InstallMessageCentre();
    forms::KeyState::Install();

    // A window drawn alone needs no session: the start-up stays out of it.
    if (!screenshot) {
        startup::InstallStartup();
    }
    // A second copy on the installation says so before any window of its own is on the screen.
    const bool second = !screenshot && startup::RefuseSecondInstance();
    bool run = !second;
    if (!second) {
        frmMainRix& main = forms::FormRegistry::Get<frmMainRix>();
        if (!screenshot) {
            main.OpenFillingScreen();
        }
        main.Show();
    }
    if (parser.isSet(shot)) {
        const QStringList rest = parser.positionalArguments();
        run = TakeScreenshot(parser.value(shot), rest.isEmpty() ? QString() : rest.first());
    }
    const int rc = run ? QApplication::exec() : second ? 0 : 2;

    forms::FormRegistry::DestroyAll();
    notification::NotifyPump::Uninstall();
    platform::SetMessageBoxHook({});
    platform::SetOpenUrlHook({});
    if (screenshot) {
        prompt::InstallPrompt(nullptr);
    }
    return rc;
}
