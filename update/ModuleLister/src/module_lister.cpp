#include "module_lister.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "pelk/platform/paths.h"
#include "pelk/update/file_finder.h"
#include "pelk/update/module_list.h"
#include "pelk/update/update_agent.h"

namespace pelk::modulelister {

namespace fs = std::filesystem;

namespace {

std::string ArchiveName(std::string text) {
    for (const std::string_view from : {".exe", ".dll"}) {
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + 4)) {
            text.replace(at, 4, ".zip");
        }
    }
    return text;
}

}  // namespace

std::string ListText(bool archiveNaming) {
    const fs::path root = platform::MapPath(kRoot);
    if (root.empty()) {
        return {};
    }
    std::string rootText = root.string();
    update::StripTrailingSeparators(rootText);
    update::TFileFinder finder;
    finder.SetRoot(rootText, true);
    finder.FindFiles("*.*", true, false);
    std::string text;
    for (const update::FileEntry& entry : finder.GetFiles()) {
        const update::TUpdateAgent agent;
        // The path below the root, in the list's form.
        std::string relative = entry.path.starts_with(rootText + "/")
                                   ? entry.path.substr(rootText.size() + 1)
                                   : entry.path;
        for (char& c : relative) {
            if (c == '/') {
                c = '\\';
            }
        }
        update::ModuleRecord record{entry.name, entry.name, relative,
                                    agent.GetFileVersionText(entry.path)};
        if (archiveNaming) {
            record.SourceName = ArchiveName(record.SourceName);
            record.RelativePath = ArchiveName(record.RelativePath);
        }
        text += update::FormatModuleLine(record);
    }
    return text;
}

bool WriteModuleList(bool archiveNaming) {
    const fs::path output = platform::MapPath(kOutput);
    std::error_code ec;
    if (output.empty() || fs::symlink_status(output, ec).type() != fs::file_type::not_found) {
        return false;
    }
    const std::string text = ListText(archiveNaming);
    const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return written;
}

}  // namespace pelk::modulelister
