#include "proxy_file.h"

#include "pelk/setup/Registry.h"

namespace proxysetup {

QString ProxyFilePath() {
    return setup::QueryValueText(setup::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Pelk\\Kvo"),
                                 QStringLiteral("File_CFG")) +
           QStringLiteral("ProxySettings.cfg");
}

ProxySettings ParseProxyText(const QString& text) {
    ProxySettings s;
    const QStringList pieces = text.split(QLatin1Char('|'));
    if (pieces.size() < 2) {
        return s;
    }
    s.read = true;
    s.mode = pieces[0];
    s.port = pieces.value(2);
    const QStringList parts = pieces[1].split(QLatin1Char('.'));
    if (parts.size() >= 2) {
        s.addressParts = parts.mid(0, 4);
    }
    while (s.addressParts.size() < 4) {
        s.addressParts << QString();
    }
    return s;
}

Composed ComposeLine(const QString& mode, const QStringList& boxes, const QString& port) {
    Composed c;
    QString address = QStringLiteral(" ");
    QString portText;
    if (mode == QLatin1String("Manual")) {
        int empty = 0;
        for (const QString& b : boxes) {
            empty += b.isEmpty() ? 1 : 0;
        }
        if (empty == 4) {
            c.message = port.isEmpty() ? QStringLiteral("Manual Proxy IP and Port is required")
                                       : QStringLiteral("Manual Proxy IP is required");
            c.focus = 1;
            return c;
        }
        if (empty > 0) {
            c.message = QStringLiteral("Invalid IP");
            c.focus = 1;
            return c;
        }
        if (port.isEmpty()) {
            c.message = QStringLiteral("Manual Proxy Port is required");
            c.focus = 2;
            return c;
        }
        address = boxes.join(QLatin1Char('.'));
        portText = port;
    }
    c.line =
        mode + QLatin1Char('|') + address + QLatin1Char('|') + portText + QStringLiteral("|\r\n");
    return c;
}

}  // namespace proxysetup
