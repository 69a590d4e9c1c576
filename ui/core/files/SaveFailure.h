#pragma once
// A file the dealer's work is kept in (a workspace, a watch list) that could not be saved: the
// old file stays as it was. The dealer is told once, until a save goes through again; each
// failure is journalled.

#include <QString>

namespace files {

// what: the thing kept ("Workspace 2", "Watch list MAIN"); path: the file.
void TellSaveFailed(const QString& what, const QString& path);
void SaveSucceeded();

}  // namespace files
