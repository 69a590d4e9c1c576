#pragma once
// The program's start-up (from an empty main window to the log-on window), the registry paths
// it reads, the rotation of its own log files, and the work after an accepted log-on. GUI
// thread only. The procedures are also registered by name for the main window.

#include <QByteArray>
#include <QString>

#include <cstdint>

#include "shell/modules/StartupValues.h"

namespace startup {

void RotateLogFiles();
// The search path with the installation's support folder (a stored path) at its end, once.
QByteArray SearchPathWithSupport(const QByteArray& path, const QString& supportFolder);

// Hands the start-up to the main window: its Initialize rotates the log files, its Load runs
// MainLoad (program start; a window drawn alone runs without it).
void InstallStartup();
// The caption library ("CaptionBook.mul_Class") as the caption provider, unless one is
// registered already.
void InstallResourceCaptions();

// The main window's caption as the start-up sets it, before any log-on.
QString StartupCaption();

// The start-up; true when it reached the log-on window.
bool MainLoad();
// True when another copy runs on this installation: said, and marked, before this copy shows any
// window of its own.
bool RefuseSecondInstance();
// The message window at the bottom of the main window.
void PlaceMessageWindow();
// The after-log-on sequence.
void AfterLogon();
// The log-off is about to be sent: it completes here when no answer comes within the query
// timeout.
void AwaitLogOffAnswer();
// The nine market display names trimmed (the NSE equity one taken from the derivatives or the
// currency name when empty) and each written to the log.
void LogDisplayNames();

// The master and investor files of the enabled segments and the menu entries that follow
// them; false when a file check ended the program.
bool ReadSessionFiles();
// The Rix markets' sector and custodian files; false when a check ended the program.
bool ReadReferenceFiles();
// The folder of a registry path when it is one of the installation's own absolute folders;
// empty otherwise (deletions never reach the current, root, home or root-of-install folder).
QString SafeInstallFolder(const QString& windowsPath);

// The session banner: the head for the kind of user, then one line per enabled segment.
QString SessionBanner(bool investor, const QString& user, const QString& firm,
                      const QString& uniqueUserId);
// "ACTIVE" or "SUSPENDED" (user status 6) of the session.
QString& SessionUserStatus();
// The after-log-on steps: banner, caption and panels; the session's windows; the order entry,
// the log-on window closed and the menus by kind of user and by trading.
void WriteSessionBanner(bool investor);
void SessionWindows();
// The office identifier stored, the price mode, the book windows initialised.
void SessionBooks();
void SessionMenusAndEntry(bool investor);

// The log-in click's clean-up; DeleteOldFiles deletes the file when it was last written at
// least daysOld calendar days ago (true when it did).
void LogonCleanup();
bool DeleteOldFiles(const QString& file, int daysOld);

// The components the start-up initialises, in their order: library and export.
struct ComponentInit {
    const char* library;
    const char* entry;
    const char* logLine;
};
extern const ComponentInit kStartupComponents[31];

}  // namespace startup

namespace mdlPelkwProtector {
// False: the program never runs hosted in a development environment.
bool PelkwIsInIDE();
// Ends the process with the safe-exit code 259 once the logs are flushed.
[[noreturn]] void PelkwExitThread();
}  // namespace mdlPelkwProtector
