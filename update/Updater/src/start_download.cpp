/*
 * Works through a change list of modules and installs each one below the installation root.
 * RunDownload loads the list into a map shared by the whole process, prepares the backup folders,
 * then passes each entry to FetchEntry, which checks its names, works out its folders and hands
 * the transfer to FetchModule. A failed entry is logged and shown in a message box, and the loop
 * goes on with the next. The result is a bit mask telling the caller which kinds of script the
 * list named.
 */
#include "start_download.h"

#include <strings.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "pelk/common/link_settings.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/paths.h"
#include "pelk/update/confined_path.h"
#include "pelk/update/module_fetch.h"
#include "pelk/update/update_log.h"
#include "pelk/updater/updater.h"

namespace pelk::updater {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAgentName = "ReleaseCheck";
constexpr const char* kCaption = "Pelk WorkStation";
constexpr const char* kBackupFolders[] = {"Pelk\\Cfg\\backup", "Pelk\\Main\\backup",
                                          "Pelk\\Support\\backup"};

// Whether the text holds the piece at a position after its first character.
bool HoldsAfterFirst(const std::string& text, const char* piece) {
    // Starting at index 1 means a match at the very start does not count: "a.reg" matches ".reg",
    // but ".reg" alone does not. The search is case-sensitive and accepts the piece anywhere later
    // in the text.
    const std::size_t at = text.find(piece, 1);
    return at != std::string::npos;
}

// The "Backup" folder inside a module's folder, in whatever case it exists.
fs::path BackupFolderIn(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // symlink_status does not follow links, so a link named backup is passed over even if it
        // points to a directory.
        if (strcasecmp(it->path().filename().c_str(), "backup") == 0 &&
            it->symlink_status(ec).type() == fs::file_type::directory) {
            return it->path();
        }
    }
    return {};
}

// The module's folder: the local path up to the server name in it (the archive's own folder for
// the lines of an archive list), else the folder of the file.
fs::path TargetFolder(const std::string& relativePath, const std::string& sourceName) {
    const std::size_t at = relativePath.find(sourceName);
    // The name must begin a path component. With "Pelk\Main\a.zip\b.dll" and "a.zip" the match is
    // at 10, after a backslash, so the prefix "Pelk\Main\" becomes the folder. A match in the
    // middle of a component falls through to the parent folder of the file.
    if (at != std::string::npos &&
        (at == 0 || relativePath[at - 1] == '\\' || relativePath[at - 1] == '/')) {
        if (at == 0) {
            // With nothing before the name, the empty path makes the caller use the root itself.
            return {};
        }
        bool isFolder = false;
        if (const auto prefix = update::RelativeEntryPath(relativePath.substr(0, at), isFolder)) {
            return *prefix;
        }
    }
    bool isFolder = false;
    const auto path = update::RelativeEntryPath(relativePath, isFolder);
    return path ? path->parent_path() : fs::path();
}

void NotAvailable(const std::string& serverPath, uint32_t status) {
    const std::string text = "File Not available [File Name = " + serverPath + "] Error Code [" +
                             std::to_string(status) + "]";
    platform::MessageBox(0, text, kCaption, platform::MB_OK);
}

// One entry; false when it was refused for want of trust.
bool FetchEntry(const DownloadArguments& args, const fs::path& root, bool secure,
                const std::string& moduleName, const update::FileInfo& info) {
    const std::string serverPath = args.sourcePath + info.SourceName;
    bool isFolder = false;
    const auto relative = update::RelativeEntryPath(info.RelativePath, isFolder);
    // Both names must be plain file names and the path must convert to a relative file path before
    // any of them is used to build a location on disk.
    if (!platform::IsPlainFileName(info.SourceName) || !platform::IsPlainFileName(moduleName) ||
        !relative || isFolder) {
        update::WriteUpdateLog("Refused the module " + moduleName + ": the list names " +
                               info.SourceName + " at " + info.RelativePath);
        NotAvailable(serverPath, 0);
        // True here says only that trust was not the reason for the refusal; the status 0 in the
        // message shows that no request was made.
        return true;
    }
    const fs::path folder = root / TargetFolder(info.RelativePath, info.SourceName);

    update::ModuleFetch fetch;
    fetch.agent = kAgentName;
    fetch.server = args.server;
    // Text that does not begin with a number gives port 0.
    fetch.port = static_cast<uint16_t>(std::strtoul(args.port.c_str(), nullptr, 10));
    fetch.serverPath = serverPath;
    fetch.secure = secure;
    fetch.root = root;
    fetch.localFile = root / *relative;
    fetch.unpackFolder = folder;
    // Copies the current module into an existing backup folder, replacing the copy kept there, so
    // one earlier file is held per module name. Copy errors stay in ec and do not stop the update.
    const auto backup = [&] {
        const fs::path current = folder / moduleName;
        const fs::path backups = BackupFolderIn(folder);
        std::error_code ec;
        if (!backups.empty() && fs::is_regular_file(current, ec)) {
            fs::copy_file(current, backups / moduleName, fs::copy_options::overwrite_existing, ec);
        }
    };
    const update::FetchOutcome outcome = update::FetchModule(fetch, backup);
    if (!outcome.installed) {
        update::WriteUpdateLog("The module " + serverPath +
                               " was not installed: " + outcome.reason);
        NotAvailable(serverPath, outcome.status);
    }
    return !outcome.refusedUntrusted;
}

}  // namespace

update::ModuleMap& Modules() {
    // Built on first use and kept until the process ends, so a later run begins with whatever the
    // map still holds.
    static update::ModuleMap modules;
    return modules;
}

int32_t RunDownload(const DownloadArguments& args) {
    update::BindUpdateLog();
    update::ModuleList list;
    const fs::path listFile = platform::MapPath(args.moduleFile);
    // If the list cannot be read, nothing is added; on a first run the map is then empty, the loop
    // does nothing and the result is 0.
    if (!listFile.empty() && update::ReadModuleListFile(listFile, false, list)) {
        update::AddToMap(list.records, Modules());
    }
    bool registryFile = false;
    bool batchFile = false;

    const fs::path root = platform::MapPath(args.localPath);
    // These folders must exist before the fetches, because BackupFolderIn only looks for a folder
    // and never makes one. create_directory adds just the last level, and a failure is ignored.
    for (const char* backup : kBackupFolders) {
        const fs::path folder = platform::MapPath(update::JoinInstallPath(args.localPath, backup));
        std::error_code ec;
        if (!folder.empty() && !root.empty() && update::IsWithinFolder(root, folder)) {
            fs::create_directory(folder, ec);
        }
    }
    if (root.empty()) {
        update::WriteUpdateLog("No installation folder to update: " + args.localPath);
        return 0;
    }
    const bool secure = common::SslEnabled();
    for (const auto& [name, info] : Modules()) {
        // This joined text serves only the script checks below; FetchEntry builds the real target
        // from the root.
        const std::string localPath = args.localPath + info.RelativePath;
        const bool trusted = FetchEntry(args, root, secure, name, info);
        // An entry that failed for a reason other than trust still sets its flag, so the result
        // speaks of what was listed, not of what was installed.
        if (trusted && HoldsAfterFirst(localPath, ".reg")) {
            registryFile = true;
        }
        if (trusted && (HoldsAfterFirst(localPath, ".bat") || HoldsAfterFirst(localPath, ".BAT"))) {
            batchFile = true;
        }
    }
    // The flags are separate bits: registry file 1, batch file 2, and both give 1 | 2 = 3.
    return (registryFile ? kRegistryFileListed : 0) | (batchFile ? kBatchFileListed : 0);
}

}  // namespace pelk::updater
