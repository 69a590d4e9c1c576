#pragma once
// Clean-up of the master-file folder: a recursive deletion that asks before it deletes a
// read-only file.
//
// Deletions act only inside PELK_ROOT (never on "/", $HOME or the root itself), on regular files;
// folders are walked but not removed, and symbolic links are neither followed nor deleted.

#include <filesystem>
#include <string_view>

namespace pelk::update {

// Deletes every file of the configured data folder (LOCALFILEPATH under MASTERDOWNLOAD, else
// "C:\Corvane\Pelk\Data\").
void FileClean();

// Deletes the file the path names, or every file below the folder it names; a path ending in
// "*.*" lists its folder; any other path that does not exist deletes every entry of its folder
// whose name begins with the path's last part ("...\Data\INV" takes every "INV" file).
// The path is a Windows-form path of the settings or a native one; it is mapped first.
void DoDelete(std::string_view path);

// 1 the path names a file, 2 a folder, 0 it does not exist, -1 any other case (a name with
// wildcards, a symbolic link, a device).
int CheckPath(std::string_view path);

// Whether the file may be deleted now. A read-only file is asked about ("Warning", Yes/No/Cancel):
// Yes makes it writable, No refuses, Cancel refuses and marks the clean-up aborted.
bool CanDelete(const std::filesystem::path& file);

// Set once a file was kept because the user refused or its attributes could not be changed;
// never cleared.
bool DeleteAborted();

}  // namespace pelk::update
