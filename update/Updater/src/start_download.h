#pragma once
// The installing run of StartDownload, as a library of its own for the tests.

#include <cstdint>
#include <string>

#include "pelk/update/module_list.h"

namespace pelk::updater {

struct DownloadArguments {
    std::string moduleFile;  // the change list
    std::string server;
    std::string port;        // decimal text
    std::string sourcePath;  // server folder; SourceName is appended to it
    std::string localPath;   // the installation root, ending with a separator
};

// The module map of the library: it keeps every list a run read.
update::ModuleMap& Modules();

// Reads the list into the map, creates the backup folders, fetches every entry in map order;
// the result's bits tell whether a registry file (1) or a batch file (2) was listed.
int32_t RunDownload(const DownloadArguments& arguments);

}  // namespace pelk::updater
