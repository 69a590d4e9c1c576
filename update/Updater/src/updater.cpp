// The export of Updater.

#include "pelk/updater/updater.h"
#include "pelk/platform/export.h"
#include "start_download.h"

namespace {

// Turns a null pointer from the caller into an empty string, since building a std::string from
// null is undefined; StartDownload passes its five arguments through it.
std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

}  // namespace

PELK_EXPORT int32_t StartDownload(const char* moduleFile, const char* server, const char* port,
                                  const char* sourcePath, const char* localPath) {
    return pelk::updater::RunDownload(
        {Text(moduleFile), Text(server), Text(port), Text(sourcePath), Text(localPath)});
}
