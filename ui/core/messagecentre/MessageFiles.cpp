#include "core/messagecentre/MessageFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/messagecentre/CentreState.h"
#include "core/session/SessionState.h"
#include "pelk/platform/paths.h"

namespace messagecentre::files {

QString DayMessageFile(const QString& userName, const QDate& date) {
    const std::string user = platform::SafeFileNamePart(userName.trimmed().toStdString());
    return Folders().MessageFiles + QStringLiteral("PelkMess") + QString::fromStdString(user) +
           date.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".txt");
}

QString AlertFile() {
    return Folders().Stats + QStringLiteral("AlertMess.txt");
}

QString DayFileForTab(int tab) {
    if (tab == 3) {
        return AlertFile();
    }
    if (tab == 4) {
        return DayMessageFile(session::Session().Logon.UserName, QDate::currentDate());
    }
    return {};
}

QString ArchiveFile(int tab) {
    const char* part = tab == 0   ? "ExchangeLog"
                       : tab == 3 ? "AlertLog"
                       : tab == 4 ? "MessageLog"
                                  : nullptr;
    if (part == nullptr) {
        return {};
    }
    return Folders().Log + QString::number(Folders().ProcessTag) + QLatin1String(part) +
           QStringLiteral(".log");
}

QString LocalPath(const QString& file) {
    return QString::fromStdString(platform::MapPath(file.toStdString()).string());
}

bool AppendRecord(const QString& file, const QString& item, bool createFolder) {
    if (file.isEmpty()) {
        return false;
    }
    const QString local = LocalPath(file);
    if (local.isEmpty()) {
        return false;
    }
    if (createFolder) {
        const qsizetype cut =
            std::max(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/')));
        if (cut > 0) {
            platform::CreateDirs(file.left(cut + 1).toStdString());
        }
    }
    QFile out(local);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Append)) {
        return false;
    }
    const QByteArray record = '"' + item.toUtf8() + "\"\r\n";
    const bool written = out.write(record) == record.size();
    out.close();
    return written && out.error() == QFileDevice::NoError;
}

}  // namespace messagecentre::files
