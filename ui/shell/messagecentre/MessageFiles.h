#pragma once
// The message centre's text files: the day message file (the log tab), the alert file (the
// alert tab) and the run's archives of boxes that grew too long. Every record is one quoted
// item ("item" and CR LF), the item unchanged; each write opens, appends and closes.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace messagecentre::files {

// "PelkMess" + user + ddmmyyyy + ".txt" in the message-file folder; the user part is made safe
// for a file name.
QString DayMessageFile(const QString& userName, const QDate& date);
// "AlertMess.txt" in the statistics folder.
QString AlertFile();
// The day file of a tab: 3 the alert file, 4 the day message file, none for the others.
QString DayFileForTab(int tab);
// The run's archive of tab 0, 3 or 4 (process tag + "ExchangeLog", "AlertLog" or
// "MessageLog" + ".log" in the log folder); empty for the other tabs.
QString ArchiveFile(int tab);
// Where a session's archive of the tab goes at its log-off: the archive's name with the user
// and the time of the log-off; empty for the tabs without one.
QString ClosedArchiveFile(int tab, const QString& userName, const QDateTime& at);
// Where the alert file goes at a log-off: "AlertMess-" + user + "-" + the time of the log-off
// + ".txt" in the statistics folder, so the next user of the installation starts without it.
QString ClosedAlertFile(const QString& userName, const QDateTime& at);

// Appends one record to the file (a path in the stored form), creating the file and, when
// asked, its folder. False when it could not be written.
bool AppendRecord(const QString& file, const QString& item, bool createFolder = false);

// The file as the local file system knows it.
QString LocalPath(const QString& file);

}  // namespace messagecentre::files
