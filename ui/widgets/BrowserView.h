#pragma once
// The view every window that shows a web page uses: it keeps the page's caption and address,
// shows the address with the session context masked, and opens the page in the user's browser
// only when the user presses its button. Only http and https pages are taken.

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

namespace widgets {

// The address with the value after every "sessioncontext=" (any case) replaced by "***".
QString MaskSessionContext(const QString& url);

class BrowserView : public QWidget {
    Q_OBJECT
public:
    explicit BrowserView(QWidget* parent = nullptr);

    // Takes an http or https address: it is kept unchanged, shown and logged masked, and handed
    // unchanged to the navigate hook. Any other address ("file:", "javascript:" ...) is refused
    // with a log line and changes nothing. False when refused.
    bool Navigate(const QString& url);
    QString LocationURL() const { return url_; }
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // The address as the view shows it.
    QString ShownURL() const { return address_->text(); }
    // Opens the kept address in the user's browser (platform::OpenUrl). False when nothing
    // opened.
    bool OpenExternally();
    // Brings the view's window back from minimised.
    void Restore();

    QPushButton* openButton() const { return open_; }

    // Every accepted navigation, with the address unchanged (tests record them).
    using NavigateHook = std::function<void(const QString& url)>;
    static void SetNavigateHook(NavigateHook hook);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString url_;
    QString caption_;
    QLineEdit* address_;
    QPushButton* open_;
};

}  // namespace widgets
