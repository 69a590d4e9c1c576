#include "widgets/BrowserView.h"

#include <QKeyEvent>
#include <QLabel>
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

bool IsWebPage(const QString& url) {
    const bool web = url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                     url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    return web && std::none_of(url.begin(), url.end(),
                               [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(2, 1, text);
}

}  // namespace

QString MaskSessionContext(const QString& url) {
    static const QRegularExpression context(QStringLiteral("(sessioncontext=)[^&#]*"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString masked = url;
    masked.replace(context, QStringLiteral("\\1***"));
    return masked;
}

BrowserView::BrowserView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(tr("This page opens in your web browser."), this);
    address_ = new QLineEdit(this);
    address_->setObjectName(QStringLiteral("txtAddress"));
    address_->setReadOnly(true);
    open_ = new QPushButton(tr("&Open in Browser"), this);
    open_->setObjectName(QStringLiteral("cmdOpenExternally"));
    open_->setEnabled(false);
    layout->addWidget(note);
    layout->addWidget(address_);
    layout->addWidget(open_, 0, Qt::AlignLeft);
    layout->addStretch(1);
    connect(open_, &QPushButton::clicked, this, [this] { OpenExternally(); });
}

bool BrowserView::Navigate(const QString& url) {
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
        Hook()(url);
    }
    return true;
}

void BrowserView::setCaption(const QString& caption) {
    caption_ = caption;
    if (isWindow()) {
        setWindowTitle(caption);
    }
}

bool BrowserView::OpenExternally() {
    if (url_.isEmpty()) {
        return false;
    }
    return platform::OpenUrl(url_.toStdString());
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

void BrowserView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // The page's own window closes; inside the workspace the top-level window is the main
        // window, which Esc must never close.
        for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
            if (auto* sub = qobject_cast<QMdiSubWindow*>(up)) {
                sub->close();
                return;
            }
        }
        if (qobject_cast<QMainWindow*>(window()) == nullptr) {
            window()->close();
            return;
        }
        event->ignore();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace widgets
