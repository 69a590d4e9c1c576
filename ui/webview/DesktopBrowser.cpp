/*
 * Opens addresses given to platform::OpenUrl with the desktop's own programs and tells the user
 * when nothing could. The hook set by InstallDesktopBrowser brings an address to OpenOnDesktop on
 * the GUI thread, straight away or through the event queue. A failure goes to the journal masked
 * and then into one box. Qt's message handler is replaced too, and the earlier one is kept so that
 * masked messages still reach it.
 */
#include "webview/DesktopBrowser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QThread>
#include <QUrl>

#include <string>
#include <string_view>

#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "pelk/platform/process.h"
#include "widgets/BrowserView.h"

namespace webview {
namespace {

QtMessageHandler& QtMessages() {
    static QtMessageHandler handler = nullptr;
    return handler;
}

// Qt's own warning about an address nothing opened names the address whole: the session
// context is masked there as in the journal.
void MaskedMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    QtMessages()(type, context, widgets::MaskSessionContext(message));
}

bool OpenOnDesktop(const QString& address) {
    const QUrl url(address);
    if (url.isValid() && QDesktopServices::openUrl(url)) {
        return true;
    }
    const QString masked = widgets::MaskSessionContext(address);
    refdata::Settings().WriteLog(2, 1, QStringLiteral("Nothing on this desktop opened ") + masked);
    const bool mail = url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0;
    prompt::MsgBox(
        mail ? QStringLiteral("No mail program could be started to write to %1.").arg(url.path())
             : QStringLiteral("No web browser could be started to open the page.\r\n") + masked,
        prompt::vbInformation, QStringLiteral("Pelk Workstation"));
    return false;
}

}  // namespace

void InstallDesktopBrowser() {
    // Done once only: a second call would get MaskedMessage back as the earlier handler, and it
    // would then call itself without end.
    if (QtMessages() == nullptr) {
        QtMessages() = qInstallMessageHandler(MaskedMessage);
    }
    platform::SetOpenUrlHook([](std::string_view url) {
        const QString address = QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()));
        QCoreApplication* app = QCoreApplication::instance();
        if (app == nullptr) {
            return false;
        }
        if (QThread::currentThread() != app->thread()) {
            // The desktop is asked from the GUI thread; a failure is told there.
            QMetaObject::invokeMethod(
                app, [address] { OpenOnDesktop(address); }, Qt::QueuedConnection);
            // True means only that the request was queued. The lambda holds its own copy of the
            // address, as the caller's characters may be gone when it runs.
            return true;
        }
        return OpenOnDesktop(address);
    });
}

}  // namespace webview
