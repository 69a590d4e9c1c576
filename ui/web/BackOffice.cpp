#include "web/BackOffice.h"

#include <QUrl>

#include "core/forms/FormRegistry.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "web/SessionStore.h"
#include "web/frmInvestorBrowser.h"
#include "widgets/BrowserView.h"

namespace web {

QString WebBaseURL() {
    return QStringLiteral("https://") + Store().WebAddress() + QLatin1Char(':') +
           QString::number(Store().WebPort());
}

QString EncodeValue(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

PageAddress& PageAddress::text(QStringView fixed) {
    address_ += fixed;
    return *this;
}

PageAddress& PageAddress::value(const QString& v) {
    address_ += EncodeValue(v);
    return *this;
}

PageAddress& PageAddress::key(QStringView k, const QString& v) {
    address_ += QLatin1Char('&');
    address_ += k;
    address_ += QLatin1Char('=');
    return value(v);
}

QString& CurrentPageURL() {
    static QString url;
    return url;
}

QString LoggedAddress(const QString& label, const QString& address) {
    return label + widgets::MaskSessionContext(address);
}

void OpenPage(const QString& caption, const QString& address, const QString& label, bool withLog) {
    frmInvestorBrowser& browser = forms::FormRegistry::Get<frmInvestorBrowser>();
    browser.Show();
    browser.setCaption(caption);
    CurrentPageURL() = address;
    if (withLog) {
        refdata::Settings().WriteLog(session::Session().LogTrace, 1, LoggedAddress(label, address));
    }
    browser.CallInvestorURL(CurrentPageURL());
}

}  // namespace web
