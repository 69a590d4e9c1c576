// pelk-configure: the setup program of the workstation.
//   pelk-configure [UAC]           shows the window (asks for a restart as administrator first)
//   pelk-configure --screenshot F  draws the window into the PNG file F and ends

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <string_view>

#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "frmConfig.h"
#include "pelk/platform/process.h"
#include "pelk/platform/registry.h"

int main(int argc, char** argv) {
    QString shot;
    bool uac = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--screenshot" && i + 1 < argc) {
            shot = QString::fromLocal8Bit(argv[++i]);
        } else if (std::string_view(argv[i]) == "UAC") {
            uac = true;
        }
    }
    if (!shot.isEmpty() && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    prompt::InstallMessageBoxHook();
    if (shot.isEmpty() && !uac && !platform::IsAdministrator()) {
        const int answer = prompt::MsgBox(
            QStringLiteral("Administrator privileges are required to do program updates\r\n"
                           "Restart program as Administrator."),
            prompt::vbYesNo | prompt::vbExclamation,
            QStringLiteral("Administrator privileges required"));
        if (answer == prompt::vbYes) {
            // No elevation here: the program starts itself again with "UAC" and this one ends.
            platform::StartDetached(QCoreApplication::applicationFilePath().toStdString(), {"UAC"});
            return 0;
        }
    }
    frmConfig& window = forms::FormRegistry::Get<frmConfig>();
    if (!window.created() && shot.isEmpty()) {
        return 1;
    }
    window.Show();
    if (!shot.isEmpty()) {
        QTimer::singleShot(300, [&window, shot] {
            QCoreApplication::exit(window.grab().save(shot, "PNG") ? 0 : 1);
        });
    }
    const int rc = QApplication::exec();
    forms::FormRegistry::DestroyAll();
    return rc;
}
