// The page engine: Qt WebEngine behind widgets::BrowserView. Pages come from the session's web
// server only; everything the pages ask of other servers is blocked, so no other server sees a
// page's address (it carries the session context) as a referrer. Nothing is kept on disk.

#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QQuickWidget>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <unistd.h>

#include <algorithm>

#include "core/forms/Geometry.h"
#include "core/refdata/SettingSource.h"
#include "widgets/BrowserView.h"

namespace webview {
namespace {

void Log(const QString& text) {
    refdata::Settings().WriteLog(2, 1, text);
}

// Why a page did not come, as the user reads it.
QString FailureText(int domain, int code) {
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("BrowserView", text);
    };
    switch (static_cast<QWebEngineLoadingInfo::ErrorDomain>(domain)) {
        case QWebEngineLoadingInfo::HttpStatusCodeDomain:
            if (code == 404 || code == 410) {
                return tr("The page was not found on the web server (HTTP %1).").arg(code);
            }
            if (code == 401 || code == 403) {
                return tr("The web server refused the page (HTTP %1).").arg(code);
            }
            if (code >= 500) {
                return tr("The web server failed to make the page (HTTP %1).").arg(code);
            }
            return tr("The web server answered HTTP %1; the page did not load.").arg(code);
        case QWebEngineLoadingInfo::CertificateErrorDomain:
            return tr("The web server's certificate is not trusted; the page was not loaded.");
        case QWebEngineLoadingInfo::DnsErrorDomain:
            return tr("The web server's name could not be found.");
        default:
            break;
    }
    // Chromium's network error numbers.
    switch (code) {
        case -102:  // connection refused
            return tr(
                "The web server refused the connection: it is down or does not take "
                "pages on that port.");
        case -105:  // name not resolved
        case -137:
            return tr("The web server's name could not be found.");
        case -7:  // timed out
        case -118:
            return tr("The web server did not answer in time.");
        case -106:  // no network
        case -109:  // address unreachable
        case -104:  // connection failed
            return tr("The web server cannot be reached from this computer.");
        case -100:  // connection closed
        case -101:  // connection reset
        case -324:  // empty response
            return tr("The web server closed the connection without sending the page.");
        case -320:  // invalid response
        case -379:  // an error status with nothing to show
            return tr("The web server sent no page to show; it may not have this one.");
        case -20:  // blocked by the view
            return tr("The page is not on the broker's web server; it was not loaded.");
        case -3:  // aborted
            return tr("The page stopped loading.");
        default:
            return tr("The page did not load (network error %1).").arg(code);
    }
}

class SiteOnly final : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!widgets::IsSessionSite(info.requestUrl())) {
            info.block(true);
        }
    }
};

// Chromium's sandbox cannot start for root: there, and only there, it is switched off.
void SandboxForRoot() {
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        Log(QStringLiteral("Web pages show without Chromium's sandbox: the program runs as root"));
    } else if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
               qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
                   .contains(QLatin1String("--no-sandbox"))) {
        Log(QStringLiteral("Web pages show without Chromium's sandbox: the environment asks so"));
    }
}

QWebEngineProfile& Profile() {
    static QPointer<QWebEngineProfile> profile;
    if (profile.isNull()) {
        SandboxForRoot();
        // Off the record: no cache, cookies or history outlive the program.
        profile = new QWebEngineProfile(QCoreApplication::instance());
        profile->setHttpCacheType(QWebEngineProfile::NoCache);
        profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        profile->setSpellCheckEnabled(false);
        profile->setUrlRequestInterceptor(new SiteOnly(profile));
        QWebEngineSettings* s = profile->settings();
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
        s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        s->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
        QObject::connect(profile, &QWebEngineProfile::downloadRequested,
                         [](QWebEngineDownloadRequest* download) {
                             download->cancel();
                             Log(QStringLiteral("BrowserView: a page's download was refused"));
                         });
    }
    return *profile;
}

class SitePage final : public QWebEnginePage {
public:
    SitePage(widgets::PageView& owner) : QWebEnginePage(&Profile(), &owner), owner_(owner) {
        connect(this, &QWebEnginePage::newWindowRequested, this,
                [this](QWebEngineNewWindowRequest& request) {
                    // A link meant for a window of its own goes where a link of the page goes.
                    if (request.isUserInitiated()) {
                        follow(request.requestedUrl());
                    }
                });
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (widgets::IsSessionSite(url) || url == QUrl(QStringLiteral("about:blank"))) {
            return true;
        }
        if (isMainFrame && type == NavigationTypeLinkClicked) {
            emit owner_.linkOutside(url);
        } else if (isMainFrame) {
            emit owner_.refused(
                tr("The page tried to open an address outside the broker's web "
                   "server; it was not opened."));
        }
        return false;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int /*line*/, const QString& /*source*/) override {
        if (level == ErrorMessageLevel) {
            Log(QStringLiteral("BrowserView: the page's script failed: ") +
                widgets::MaskSessionContext(message));
        }
    }

private:
    void follow(const QUrl& url) {
        if (widgets::IsSessionSite(url)) {
            load(url);
        } else {
            emit owner_.linkOutside(url);
        }
    }

    widgets::PageView& owner_;
};

class EnginePageView final : public widgets::PageView {
public:
    explicit EnginePageView(QWidget* parent) : PageView(parent) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        view_ = new QWebEngineView(this);
        view_->setObjectName(QStringLiteral("webPage"));
        page_ = new SitePage(*this);
        view_->setPage(page_);
        layout->addWidget(view_);
        setFocusProxy(view_);
        // The page's own menu offers what works here: a saved page or its source would go
        // nowhere.
        view_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            QMenu menu(view_);
            for (const QWebEnginePage::WebAction a :
                 {QWebEnginePage::Back, QWebEnginePage::Forward, QWebEnginePage::Reload}) {
                menu.addAction(page_->action(a));
            }
            menu.addSeparator();
            menu.addAction(page_->action(QWebEnginePage::Copy));
            menu.exec(view_->mapToGlobal(at));
        });
        connect(page_, &QWebEnginePage::loadStarted, this, &PageView::loadStarted);
        connect(page_, &QWebEnginePage::loadProgress, this, &PageView::loadProgress);
        connect(page_, &QWebEnginePage::urlChanged, this, &PageView::urlChanged);
        connect(page_, &QWebEnginePage::loadingChanged, this,
                [this](const QWebEngineLoadingInfo& info) {
                    switch (info.status()) {
                        case QWebEngineLoadingInfo::LoadSucceededStatus:
                            emit loadFinished(true, QString());
                            break;
                        case QWebEngineLoadingInfo::LoadFailedStatus:
                            emit loadFinished(false,
                                              FailureText(static_cast<int>(info.errorDomain()),
                                                          info.errorCode()));
                            break;
                        case QWebEngineLoadingInfo::LoadStoppedStatus:
                            emit loadFinished(false, tr("The page stopped loading."));
                            break;
                        case QWebEngineLoadingInfo::LoadStartedStatus:
                            break;
                    }
                });
    }
    ~EnginePageView() override {
        // The view lets go of the page before the page goes.
        delete view_;
        delete page_;
    }

    void Load(const QUrl& url) override {
        // The page's text is scaled as the windows' fonts are on this screen.
        const double scale = std::min(forms::ScaleRatioX(), forms::ScaleRatioY());
        page_->setZoomFactor(std::clamp(scale, 0.5, 2.0));
        page_->load(url);
    }
    void Clear() override { page_->load(QUrl(QStringLiteral("about:blank"))); }
    QUrl Url() const override { return page_->url(); }
    void Text(std::function<void(const QString&)> done) const override {
        page_->toPlainText(std::move(done));
    }

private:
    QWebEngineView* view_;
    SitePage* page_;
};

// The view draws its page through a Qt Quick widget, and a window holding one must have the
// surface it renders to (OpenGL on X11). Qt picks the surface when it makes the native window,
// and makes the window again when the first such widget comes later. A hidden one of the same
// kind, there from the start, has the window made with that surface at once; where Qt Quick
// draws without one (software, offscreen) the window stays as it is.
void PrepareWindow(QWidget& window) {
    const QString name = QStringLiteral("pageSurface");
    if (window.findChild<QQuickWidget*>(name, Qt::FindDirectChildrenOnly) == nullptr) {
        auto* surface = new QQuickWidget(&window);
        surface->setObjectName(name);
        surface->hide();
    }
}

}  // namespace

void RegisterPageEngine() {
    widgets::BrowserView::SetPageEngine(
        [](QWidget* parent) -> widgets::PageView* { return new EnginePageView(parent); },
        PrepareWindow);
}

}  // namespace webview
