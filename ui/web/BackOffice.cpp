#include "web/BackOffice.h"

#include <QUrl>

#include <optional>
#include <string>

#include "core/forms/FormRegistry.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "pelk/platform/registry.h"
#include "shell/modules/SessionStore.h"
#include "web/frmInvestorBrowser.h"
#include "widgets/BrowserView.h"

namespace web {

// The link's own TLS switch says how the web server is reached too: a plain-HTTP server asked
// in https answers nothing. Without the setting the pages keep https.
QString WebBaseURL() {
    const std::optional<std::string> ssl = platform::ReadRegistryText(
        platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LinkCore", "SSLEnableFlag");
    const bool secure = !ssl || *ssl == "Y" || *ssl == "y";
    return (secure ? QStringLiteral("https://") : QStringLiteral("http://")) +
           Store().WebAddress() + QLatin1Char(':') + QString::number(Store().WebPort());
}

// The browser views show the pages of this web server inside.
void RegisterSessionSite() {
    widgets::SetSessionSite(
        [] { return Store().WebAddress().isEmpty() ? QString() : WebBaseURL(); });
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
