// The clean-up at each log-in click: the saved watch files once after an installation, then
// the day-old files of the statistics and log folders. Only plain-named files directly in a
// folder of the installation are ever deleted; hidden ones never, read-only ones are reported.

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "core/err/Guard.h"
#include "core/files/IniFile.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "pelk/platform/paths.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/mdlMain.h"
#include "startup/Startup.h"

namespace startup {

namespace {

void DeleteDayOld(const QString& windowsFolder) {
    const QString folder = SafeInstallFolder(windowsFolder);
    if (folder.isEmpty()) {
        return;
    }
    const QDir dir(folder);
    // Hidden files are not listed: they stay whatever their age.
    for (const QString& name : dir.entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        DeleteOldFiles(dir.filePath(name), 1);
    }
}

}  // namespace

QString SafeInstallFolder(const QString& windowsPath) {
    if (windowsPath.size() < 3 || windowsPath.mid(1, 2) != QLatin1String(":\\")) {
        return {};
    }
    const QString folder =
        QString::fromStdString(platform::MapPath(windowsPath.toStdString()).string());
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isAbsolute() || QDir(folder).isRoot() ||
        QDir(folder) == QDir::home() ||
        QDir(folder) == QDir(QString::fromStdString(platform::Root().string()))) {
        return {};
    }
    return info.absoluteFilePath();
}

bool DeleteOldFiles(const QString& file, int daysOld) {
    bool deleted = false;
    err::Guard(QStringLiteral("frmlogon.DeleteOldFiles"), [&] {
        const QFileInfo info(file);
        if (!info.isFile() || info.isSymLink() || info.isHidden()) {
            return;
        }
        const qint64 days = info.lastModified().date().daysTo(QDate::currentDate());
        if (days < daysOld) {
            return;
        }
        // A read-only file is kept and reported, as is one the folder does not let go.
        if (!info.permission(QFileDevice::WriteOwner) || !QFile::remove(info.absoluteFilePath())) {
            err::Raise(err::kPathFileAccess);
        }
        deleted = true;
    });
    return deleted;
}

void LogonCleanup() {
    files::IniFile& settings = mdlMain::SettingsIni();
    if (settings.read(QStringLiteral("SETTINGS"), QStringLiteral("MAKE")) == QLatin1String("NO")) {
        files::IniFile& watches = mdlMain::WatchListIni();
        for (const QString& section : watches.sections()) {
            // A section name that is not a plain file name never leaves the folder.
            if (!platform::IsPlainFileName(section.toStdString())) {
                continue;
            }
            const QFileInfo info(session::ConfigFilePath(section));
            if (info.isFile() && !info.isSymLink()) {
                QFile::remove(info.absoluteFilePath());
            }
        }
        settings.write(QStringLiteral("SETTINGS"), QStringLiteral("MAKE"), QStringLiteral("001"));
    }
    DeleteDayOld(RegistryPaths().Stats);
    DeleteDayOld(RegistryPaths().Logs);
}

}  // namespace startup
