#pragma once
// The view every window that shows a web page uses. A page of the session's own web server (its
// host and port, http or https) shows inside the view, through the page engine the program
// installs; any other address shows as a note with its button, which opens it in the user's
// browser. The address line and the journal show the session context masked; only the button,
// and only for the session's own server, hands the address on as it is.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

namespace widgets {

// The address with the value after every "sessioncontext=" (any case) replaced by "***".
QString MaskSessionContext(const QString& url);

// The session's web server: the function gives its base address ("http://host:port"), empty
// while there is none (before the log-on).
void SetSessionSite(std::function<QString()> base);
// An http or https address of the session's web server, without a user part.
bool IsSessionSite(const QUrl& url);

// What shows a page inside a BrowserView. The page engine makes one for a view when its first
// page of the session's server opens.
class PageView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void Load(const QUrl& url) = 0;
    // The empty page.
    virtual void Clear() = 0;
    virtual QUrl Url() const = 0;
    // The text of the page shown, handed over when the engine has it.
    virtual void Text(std::function<void(const QString&)> done) const = 0;

signals:
    void loadStarted();
    void loadProgress(int percent);
    // ok false with a line that says why the page did not come.
    void loadFinished(bool ok, const QString& why);
    void urlChanged(const QUrl& url);
    // The user followed a link to an address outside the session's server.
    void linkOutside(const QUrl& url);
    // The page tried to go where the view does not go; the line says where.
    void refused(const QString& why);
};

class BrowserView : public QWidget {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent = nullptr);
    ~BrowserView() override;

    // Takes an http or https address: it is kept unchanged, shown and logged masked, and handed
    // unchanged to the navigate hook; a page of the session's server loads inside the view.
    // "about:blank" empties the view. Any other address ("file:", "javascript:" ...) is refused
    // with a log line and changes nothing. False when refused.
    bool Navigate(const QString& url);
    // The address of the page shown (the last one navigated to, or the one its links led to).
    QString LocationURL() const { return url_; }
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The address as the view shows it.
    QString ShownURL() const { return address_->text(); }
    // The progress or failure line; empty once a page has come.
    QString StatusText() const { return status_->text(); }
    // True while a page of the session's server shows inside (not the note).
    bool ShowsPage() const;
    // The text of the page shown, once it is there; empty when the view shows none.
    void PageText(std::function<void(const QString&)> done) const;
    // Opens the address in the user's browser (platform::OpenUrl): unchanged for a page of the
    // session's server, with the session context masked for any other. False when nothing
    // opened.
    bool OpenExternally();
    // Brings the view's window back from minimised.
    void Restore();

    QPushButton* openButton() const { return open_; }

    // Every accepted navigation, with the address unchanged (tests record them).
    using NavigateHook = std::function<void(const QString& url)>;
    static void SetNavigateHook(NavigateHook hook);

    // The page engine; without one every page shows as a note with its button. `prepare` gives a
    // window what the engine's pages draw with, before Qt first makes the window's native window:
    // a window that gets it later is made again (a new native window, its state lost).
    using PageEngine = std::function<PageView*(QWidget* parent)>;
    using WindowPreparer = std::function<void(QWidget& window)>;
    static void SetPageEngine(PageEngine engine, WindowPreparer prepare = {});
    static bool HasPageEngine();
    // For a window pages will show in; nothing without an engine.
    static void PrepareWindow(QWidget& window);

signals:
    // A page finished loading, well or not.
    void pageLoaded(bool ok);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PageView* page();
    void showNote(bool note);
    void setStatus(const QString& text);
    void pageUrlChanged(const QUrl& url);

    QString url_;
    QString caption_;
    QLineEdit* address_;
    QPushButton* open_;
    QLabel* note_;
    QLabel* status_;
    PageView* page_ = nullptr;
    bool inside_ = false;
};

}  // namespace widgets
