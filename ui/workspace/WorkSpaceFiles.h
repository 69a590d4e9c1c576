#pragma once
// The five saved workspaces: the files TworkSpace<n>.txt (one line per visible window of the
// save list) and WS.txt (the last workspace number) in the configuration folder, how every
// reader splits their lines, the writer, and the queries over them. Files are Latin-1 text with
// CR LF line ends, written to a temporary file and renamed; a comma inside a value is written
// as "\," so that it stays in its field when read back. GUI thread only.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "workspace/WorkSpaceLines.h"

namespace forms {
class FormBase;
}

namespace workspace {

// The path of workspace file n as the file system knows it, as its readers take it: the
// user's own, or for a dealer without his own the installation's.
QString WorkSpaceFilePath(int n);
QString LastWorkSpaceFilePath();
// The same files as the writers name them: always the logged-on user's own.
QString OwnWorkSpaceFilePath(int n);
QString OwnLastWorkSpaceFilePath();

// The lines of a workspace file; nothing when it does not exist. A file larger than the bound
// is read up to the bound only (with one log line).
std::optional<QStringList> ReadWorkSpaceLines(int n);

// Whether the form name is one of the windows a workspace keeps (without regard to case).
bool InSaveList(const QString& formName);
// The line of one window (without its line end); empty when the window is not kept.
QString WorkSpaceLine(int n, const forms::FormBase& form);
// Writes the visible windows of the save list, in load order, as workspace n, and after them
// the lines its load passed over (windows of markets the user lacks), as they stood.
bool fnSaveWorkSpace(int n);
// The lines of workspace n its load passed over, for its saves; each load replaces them.
void KeepPassedOverLines(int n, const QStringList& lines);
// CurrentWorkSpace from WS.txt: 1 without the file, the last line's number otherwise.
void fngetLastWorkSpace();
// Saves the current workspace and records its number in WS.txt.
void fnSetLastWorkSpace();
// The market-watch lines of workspace n that are not of the default list.
int16_t CheckWSMWCount(int n);
// Counts the saved watches of all five workspaces against the maximum and disables the board
// watch menu items that any workspace lists.
void CheckWorkSpaceWatchState();
// Whether workspace n has a line holding the text (letter case significant).
bool CheckWorkSpaceOrdBookStatus(int n, const QString& text);

// One log line of the workspace code (the program's log).
void Log(const QString& text);

}  // namespace workspace
