#pragma once
// The export of Updater, bound by name ("Updater.dll") by the update launcher.
//
// StartDownload(module list file, server, port, source path, installation root): installs every
// module of the change list and tells which update scripts came with it:
// 0 none, 1 the registry file, 2 the batch file, 3 both.

#include <cstdint>

namespace pelk::updater {

using StartDownloadFn = int32_t(const char* moduleFile, const char* server, const char* port,
                                const char* sourcePath, const char* localPath);

inline constexpr int32_t kRegistryFileListed = 1;
inline constexpr int32_t kBatchFileListed = 2;

}  // namespace pelk::updater
