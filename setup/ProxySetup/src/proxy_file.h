#pragma once
// The proxy settings file: one line "mode|address|port|" + CR LF in the configuration folder,
// the file the settings store reads.

#include <QString>
#include <QStringList>

namespace proxysetup {

struct ProxySettings {
    QString mode;              // "IE", "Manual", "NoProxy" (or what the file holds)
    QStringList addressParts;  // the manual address's parts, at most four
    QString port;
    bool read = false;  // the file gave at least two pieces
};

// The configuration folder's file (File_CFG under SOFTWARE\Pelk\Kvo + "ProxySettings.cfg").
QString ProxyFilePath();
// What the window loads from the file's text; fields the text lacks read as empty.
ProxySettings ParseProxyText(const QString& text);
// The line to write, or the message that refuses it (and which box takes the focus:
// 1 the first address box, 2 the port box).
struct Composed {
    QString line;
    QString message;
    int focus = 0;
};
Composed ComposeLine(const QString& mode, const QStringList& addressBoxes, const QString& port);

}  // namespace proxysetup
