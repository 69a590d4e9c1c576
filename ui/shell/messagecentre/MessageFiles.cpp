/*
 * Builds the names of the message centre's text files from the configured folders, the user, the
 * day and the run's tag, and appends records to them. Names stay in the stored Windows form until
 * LocalPath maps them for the file system. AppendRecord first cuts off an incomplete record at the
 * end of the file, then writes the new one whole or takes it back, so its steps must keep their
 * order.
 */
#include "shell/messagecentre/MessageFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/session/SessionState.h"
#include "pelk/platform/paths.h"
#include "shell/messagecentre/CentreState.h"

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
    // The name is worked out on each call from the current user and date, so records after
    // midnight go to a new file.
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
    // The process tag comes first in the name: tag 1234 and tab 3 give "1234AlertLog.log".
    return Folders().Log + QString::number(Folders().ProcessTag) + QLatin1String(part) +
           QStringLiteral(".log");
}

QString ClosedArchiveFile(int tab, const QString& userName, const QDateTime& at) {
    QString archive = ArchiveFile(tab);
    if (archive.isEmpty()) {
        return {};
    }
    const std::string user = platform::SafeFileNamePart(userName.trimmed().toStdString());
    // Relies on ArchiveFile ending its names in these four characters; "1234AlertLog.log" becomes
    // "1234AlertLog" before user and time are added.
    archive.chop(4);  // ".log"
    return archive + QLatin1Char('-') + QString::fromStdString(user) + QLatin1Char('-') +
           at.toString(QStringLiteral("yyyyMMddhhmmss")) + QStringLiteral(".log");
}

QString ClosedAlertFile(const QString& userName, const QDateTime& at) {
    const std::string user = platform::SafeFileNamePart(userName.trimmed().toStdString());
    return Folders().Stats + QStringLiteral("AlertMess-") + QString::fromStdString(user) +
           QLatin1Char('-') + at.toString(QStringLiteral("yyyyMMddhhmmss")) +
           QStringLiteral(".txt");
}

QString LocalPath(const QString& file) {
    return QString::fromStdString(platform::MapPath(file.toStdString()).string());
}

namespace {

// Where the last whole record of the file ends: after its last line break, or 0.
qint64 WholeRecordsEnd(QFile& file, qint64 size) {
    // Reads backwards in blocks, so a long file costs only its tail when the last line break is
    // near the end. In a 30-byte file whose last line break is at offset 19, the result is 20 and
    // the ten bytes after it are the torn part.
    constexpr qint64 kChunk = 64 * 1024;
    qint64 end = size;
    while (end > 0) {
        const qint64 begin = std::max<qint64>(0, end - kChunk);
        if (!file.seek(begin)) {
            // When the file can't be read, its full size is returned, so the caller cuts nothing
            // off.
            return size;
        }
        const QByteArray chunk = file.read(end - begin);
        if (chunk.size() != end - begin) {
            return size;
        }
        const qsizetype lf = chunk.lastIndexOf('\n');
        if (lf >= 0) {
            return begin + lf + 1;
        }
        end = begin;
    }
    // No line break anywhere: the whole content is one unfinished record.
    return 0;
}

}  // namespace

bool AppendRecord(const QString& file, const QString& item, bool createFolder) {
    // Tabs without a file have an empty name, which is refused here.
    if (file.isEmpty()) {
        return false;
    }
    const QString local = LocalPath(file);
    if (local.isEmpty()) {
        return false;
    }
    if (createFolder) {
        // Either separator may end the folder part, so the later of the two is taken. A folder
        // that could not be created shows up as a failed open below.
        const qsizetype cut =
            std::max(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/')));
        if (cut > 0) {
            platform::CreateDirs(file.left(cut + 1).toStdString());
        }
    }
    // Unbuffered, so a short write shows at once and can be taken back.
    QFile out(local);
    // ReadWrite creates a missing file, keeps the content of an existing one and allows the search
    // for its last line break.
    if (!out.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        return false;
    }
    qint64 size = out.size();
    // A record torn by an earlier failed write would glue the next one onto it: it goes.
    if (size > 0) {
        const qint64 whole = WholeRecordsEnd(out, size);
        if (whole < size) {
            if (!out.resize(whole)) {
                return false;
            }
            Trace(QStringLiteral("Message file %1 ended in a torn record of %2 bytes; it was "
                                 "dropped")
                      .arg(local)
                      .arg(size - whole));
            size = whole;
        }
    }
    // The closing line feed is what the next append looks for to know this record is whole. The
    // item AB takes six bytes: two quotes, two letters, CR and LF.
    const QByteArray record = '"' + item.toUtf8() + "\"\r\n";
    // The search above moved the file position, so it is set to the end again before the write.
    if (!out.seek(size)) {
        return false;
    }
    if (out.write(record) != record.size()) {
        // Whole or not at all: what part of it reached the disk is taken back.
        out.resize(size);
        return false;
    }
    return true;
}

}  // namespace messagecentre::files
