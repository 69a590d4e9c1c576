// pelk-proxy-setup: how the workstation reaches the servers through a proxy.
//   pelk-proxy-setup                 shows the window (one copy per user)
//   pelk-proxy-setup --screenshot F  draws the window into the PNG file F and ends

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QTimer>

#include <unistd.h>

#include <cstdlib>
#include <string_view>

#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "frmProxySetting.h"

int main(int argc, char** argv) {
    QString shot;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--screenshot") {
            shot = QString::fromLocal8Bit(argv[i + 1]);
        }
    }
    if (!shot.isEmpty() && std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    // One copy per user: a lock file of the user's own.
    QLockFile lock(QDir::tempPath() + QStringLiteral("/pelk-proxy-setup-%1.lock").arg(getuid()));
    lock.setStaleLockTime(0);
    if (shot.isEmpty() && !lock.tryLock(0)) {
        prompt::MsgBox(QStringLiteral("Proxy Setup.exe already running"), prompt::vbInformation,
                       QStringLiteral("Proxy Configuration"));
        return 0;
    }
    frmProxySetting& window = forms::FormRegistry::Get<frmProxySetting>();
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
