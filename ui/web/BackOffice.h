#pragma once
// What every back-office and research page of the main program shares: the web server's base
// address, the one routine that builds a page address (fixed pieces as written, every session
// or grid value percent-encoded), the program's current page address, and the opening of a page
// in the shared browser window with its log line (the session context masked).

#include <QString>
#include <QStringView>

namespace web {

// "https://" + the web server address + ":" + the web port; no "/" at its end.
QString WebBaseURL();

// A value as it goes into a query: percent-encoded, so that "&", "=", "#", blanks and the like
// cannot change the address.
QString EncodeValue(const QString& value);

class PageAddress {
public:
    explicit PageAddress(QString base) : address_(std::move(base)) {}
    // A fixed piece, kept as written (it may end with its key and "=").
    PageAddress& text(QStringView fixed);
    // A value right after the last fixed piece.
    PageAddress& value(const QString& value);
    // "&" + key + "=" + the value.
    PageAddress& key(QStringView key, const QString& value);
    const QString& str() const { return address_; }

private:
    QString address_;
};

// The program's current page address: every page command stores the address it opens here.
QString& CurrentPageURL();

// The log text of a page: the label, then the address with the session context masked.
QString LoggedAddress(const QString& label, const QString& address);

// Shows the shared browser window with the caption, stores the address as the current page,
// writes label + masked address to the log (no line when withLog is false) and navigates.
void OpenPage(const QString& caption, const QString& address, const QString& label,
              bool withLog = true);

}  // namespace web
