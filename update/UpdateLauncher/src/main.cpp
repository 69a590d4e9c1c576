// pelk-update-launcher ModuleFileName Server Port SourcePath LocalPath
//   carries out an update: Updater installs the change list, the registry file is imported, the
//   batch file's registrations are recorded, and the main program is started again.
// pelk-update-launcher --screenshot FILE
//   writes a PNG of the window and ends; without a display it draws off screen.
// PELK_UNATTENDED=1 answers every message box with its default button (tests).

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Form1.h"
#include "core/prompt/Prompt.h"
#include "pelk/platform/msgbox.h"

namespace {

int Screenshot(int argc, char** argv, const char* file) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    QApplication app(argc, argv);
    Form1 form({"", "", "", "", ""});
    form.show();
    QTimer::singleShot(0, [&form] { form.progressBar().setValue(60); });
    QTimer::singleShot(300, [&form, file] {
        const bool saved = form.grab().save(QString::fromLocal8Bit(file), "PNG");
        QCoreApplication::exit(saved ? 0 : 1);
    });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--screenshot") {
        return Screenshot(argc, argv, argv[2]);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("UpdateLauncher"));
    const char* unattended = std::getenv("PELK_UNATTENDED");
    if (unattended == nullptr || std::string_view(unattended) != "1") {
        prompt::InstallMessageBoxHook();
    }
    if (argc < 6) {
        platform::MessageBox(0,
                             "Invalid arguments, expecting 5 arguments (ModuleFileName, Server, "
                             "Port, SourcePath and LocalPath)",
                             "UpdateLauncher", platform::MB_OK);
        return 0;
    }
    std::vector<std::string> arguments(argv + 1, argv + 6);  // a sixth one is ignored
    Form1 form(std::move(arguments));
    form.show();
    QApplication::exec();
    return form.exitCode();
}
