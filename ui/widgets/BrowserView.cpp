/*
 * Shows a page of the session's web server inside the widget, and for other web addresses offers a
 * button that opens the user's browser. Navigate checks the address, then either loads it through
 * the page made by the registered engine or shows a note. The page's signals come back to keep the
 * status line and address current, and an outside link goes on to platform::OpenUrl. The engine,
 * the hook and the site's base are process-wide, so they have to be set before the views that rely
 * on them navigate. The address is kept whole in url_ and masked where it is shown, logged or sent
 * to another server.
 */
#include "widgets/BrowserView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>

#include "core/refdata/SettingSource.h"
#include "pelk/platform/process.h"

namespace widgets {
namespace {

BrowserView::NavigateHook& Hook() {
    static BrowserView::NavigateHook hook;
    return hook;
}

BrowserView::PageEngine& Engine() {
    static BrowserView::PageEngine engine;
    return engine;
}

BrowserView::WindowPreparer& Preparer() {
    static BrowserView::WindowPreparer prepare;
    return prepare;
}

// A function and not a text, so the base is asked for anew at each check and a changed server
// counts at once.
std::function<QString()>& SiteBase() {
    static std::function<QString()> base;
    return base;
}

bool IsWebPage(const QString& url) {
    const bool web = url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                     url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    // Control characters refuse the whole address, so none can reach the journal, the address line
    // or the desktop.
    return web && std::none_of(url.begin(), url.end(),
                               [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// Fills in the scheme's usual port, so that an http address with no port and the same one with :80
// compare as equal.
int PortOf(const QUrl& url) {
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443
                                                                                           : 80);
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(2, 1, text);
}

// The address as a browser reads it: a blank, or another character an address cannot hold as
// it is, goes percent-encoded; the rest stays as written.
QUrl PageUrl(const QString& url) {
    return QUrl(url, QUrl::TolerantMode);
}

}  // namespace

QString MaskSessionContext(const QString& url) {
    // The value ends at the next & or # or at the end of the text: "?sessioncontext=AB C&x=1"
    // becomes "?sessioncontext=***&x=1". The name keeps the upper or lower case it was written in.
    static const QRegularExpression context(QStringLiteral("(sessioncontext=)[^&#]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString masked = url;
    masked.replace(context, QStringLiteral("\\1***"));
    return masked;
}

void SetSessionSite(std::function<QString()> base) {
    SiteBase() = std::move(base);
}

// Decides both what may load inside and who may get the context. Host and port have to match; with
// no ports given, http and https on one host differ, as 80 is not 443. Without a base, or with a
// user name in the address, the answer is no.
bool IsSessionSite(const QUrl& url) {
    if (!SiteBase() || !url.isValid() || !url.userInfo().isEmpty()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        return false;
    }
    const QUrl site(SiteBase()(), QUrl::StrictMode);
    if (!site.isValid() || site.host().isEmpty()) {
        return false;
    }
    return url.host().compare(site.host(), Qt::CaseInsensitive) == 0 && PortOf(url) == PortOf(site);
}

BrowserView::BrowserView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("txtAddress"));
    address_->setReadOnly(true);
    open_ = new QPushButton(tr("&Open in Browser"), this);
    open_->setObjectName(QStringLiteral("cmdOpenExternally"));
    open_->setEnabled(false);
    line->addWidget(address_, 1);
    line->addWidget(open_);
    note_ = new QLabel(tr("This page opens in your web browser."), this);
    note_->setObjectName(QStringLiteral("lblNote"));
    // Until an address comes there is nothing to open.
    note_->hide();
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("lblStatus"));
    status_->setWordWrap(true);
    status_->hide();
    layout->addLayout(line);
    layout->addWidget(note_);
    layout->addWidget(status_);
    layout->addStretch(1);
    connect(open_, &QPushButton::clicked, this, [this] { OpenExternally(); });
}

BrowserView::~BrowserView() = default;

// Makes the page at the first address that needs one and returns null while no engine is
// registered. Being absent from the layout marks a page as new, so its signals are connected once
// only.
PageView* BrowserView::page() {
    if (page_ == nullptr && Engine()) {
        page_ = Engine()(this);
    }
    if (page_ == nullptr) {
        return nullptr;
    }
    if (page_->parentWidget() != this) {
        page_->setParent(this);
    }
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (layout->indexOf(page_) < 0) {
        // The page takes the room the note's stretch held.
        delete layout->takeAt(layout->count() - 1);
        // The items were address line, note, status and stretch. With the stretch gone the page
        // goes in at index 2, between the note and the status line.
        layout->insertWidget(layout->indexOf(status_), page_, 1);
        connect(page_, &PageView::loadStarted, this,
                [this] { setStatus(tr("Loading the page...")); });
        connect(page_, &PageView::loadProgress, this, [this](int percent) {
            // 100 is passed over so that a late report cannot write over the result set by
            // loadFinished.
            if (percent < 100) {
                setStatus(tr("Loading the page... %1%").arg(percent));
            }
        });
        connect(page_, &PageView::loadFinished, this, [this](bool ok, const QString& why) {
            // The status is set before pageLoaded goes out, so a listener can read the reason for
            // a failure at once.
            setStatus(ok ? QString() : why);
            if (!ok) {
                Log(QStringLiteral("BrowserView: ") + MaskSessionContext(why));
            }
            emit pageLoaded(ok);
        });
        connect(page_, &PageView::urlChanged, this, &BrowserView::pageUrlChanged);
        connect(page_, &PageView::linkOutside, this, [this](const QUrl& url) {
            // The session context stays with the session's own server.
            const QString masked = MaskSessionContext(url.toString(QUrl::FullyEncoded));
            Log(QStringLiteral("BrowserView opens a link outside the web server: ") + masked);
            setStatus(
                tr("The link leads outside the broker's web server: it opens in your "
                   "web browser."));
            platform::OpenUrl(masked.toStdString());
        });
        connect(page_, &PageView::refused, this, [this](const QString& why) {
            Log(QStringLiteral("BrowserView: ") + MaskSessionContext(why));
            setStatus(why);
        });
    }
    return page_;
}

void BrowserView::showNote(bool note) {
    note_->setVisible(note);
    // Stays false while there is no page, so Navigate has to call page() before showNote(false)
    // for the page to count as shown.
    inside_ = !note && page_ != nullptr;
    if (page_ != nullptr) {
        page_->setVisible(inside_);
    }
}

void BrowserView::setStatus(const QString& text) {
    status_->setText(text);
    status_->setVisible(!text.isEmpty());
}

void BrowserView::pageUrlChanged(const QUrl& url) {
    // Only the session's server's pages show; an error page keeps the address it failed on.
    if (!IsSessionSite(url) ||
        QUrl(url_).toString(QUrl::FullyEncoded) == url.toString(QUrl::FullyEncoded)) {
        return;
    }
    // Reached when the page moved by itself, such as by a link inside it; from here on the button
    // opens the new address.
    url_ = url.toString(QUrl::FullyEncoded);
    address_->setText(MaskSessionContext(url_));
    address_->setCursorPosition(0);
}

bool BrowserView::ShowsPage() const {
    // After about:blank the page widget may still be visible, so an empty address is checked as
    // well.
    return inside_ && !url_.isEmpty();
}

void BrowserView::PageText(std::function<void(const QString&)> done) const {
    if (!ShowsPage()) {
        done(QString());
        return;
    }
    page_->Text(std::move(done));
}

// False means the address was refused, and the view then keeps its former page and address. True
// means it was taken, even if it could not be read or is left to the user's browser.
bool BrowserView::Navigate(const QString& url) {
    if (url.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0) {
        // Cleared here because pageUrlChanged ignores about:blank, which is no address of the
        // site, and would leave the old one standing.
        url_.clear();
        address_->clear();
        open_->setEnabled(false);
        setStatus(QString());
        if (page_ != nullptr) {
            page_->Clear();
        }
        showNote(false);
        return true;
    }
    if (!IsWebPage(url)) {
        // Only the scheme is logged: the rest of a refused address may carry anything.
        const QString scheme = url.section(QLatin1Char(':'), 0, 0).trimmed().left(16);
        Log(QStringLiteral("BrowserView refused an address of scheme \"%1\"").arg(scheme));
        return false;
    }
    url_ = url;
    address_->setText(MaskSessionContext(url));
    address_->setCursorPosition(0);
    open_->setEnabled(true);
    Log(QStringLiteral("BrowserView Navigate ") + MaskSessionContext(url));
    if (Hook()) {
        // The hook gets the address unmasked and before it is parsed, so it also sees addresses
        // that turn out to be unreadable.
        Hook()(url);
    }
    const QUrl target = PageUrl(url);
    if (!target.isValid()) {
        Log(QStringLiteral("BrowserView: the address cannot be read; nothing was loaded"));
        showNote(false);
        setStatus(tr("The page's address cannot be read; the page was not loaded."));
        return true;
    }
    PageView* view = IsSessionSite(target) ? page() : nullptr;
    if (view == nullptr) {
        setStatus(QString());
        showNote(true);
        return true;
    }
    showNote(false);
    // Set ahead of Load so that whatever the load reports comes after this text and replaces it.
    setStatus(tr("Loading the page..."));
    view->Load(target);
    return true;
}

void BrowserView::setCaption(const QString& caption) {
    // Kept even when the view sits inside another window, whose title is left alone.
    caption_ = caption;
    if (isWindow()) {
        setWindowTitle(caption);
    }
}

bool BrowserView::OpenExternally() {
    if (url_.isEmpty()) {
        return false;
    }
    // Only the session's own server gets the context; for any other address the value is replaced
    // by *** before it leaves.
    const bool own = IsSessionSite(PageUrl(url_));
    return platform::OpenUrl((own ? url_ : MaskSessionContext(url_)).toStdString());
}

void BrowserView::Restore() {
    QWidget* host = window();
    if (host->isMinimized()) {
        host->showNormal();
    }
}

void BrowserView::SetNavigateHook(NavigateHook hook) {
    Hook() = std::move(hook);
}

// Views that already made their page keep it; a new engine serves those that have none yet.
void BrowserView::SetPageEngine(PageEngine engine, WindowPreparer prepare) {
    Engine() = std::move(engine);
    Preparer() = std::move(prepare);
}

void BrowserView::PrepareWindow(QWidget& window) {
    if (Preparer()) {
        Preparer()(window);
    }
}

bool BrowserView::HasPageEngine() {
    return static_cast<bool>(Engine());
}

void BrowserView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // The page's own window closes; inside the workspace the top-level window is the main
        // window, which Esc must never close.
        for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
            // Starts at the parent and stops at the nearest MDI window, so Esc closes just the one
            // that holds this view.
            if (auto* sub = qobject_cast<QMdiSubWindow*>(up)) {
                sub->close();
                return;
            }
        }
        if (qobject_cast<QMainWindow*>(window()) == nullptr) {
            window()->close();
            return;
        }
        // An ignored key event goes on to the parent widget, so the main window can still make its
        // own use of Esc.
        event->ignore();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace widgets
