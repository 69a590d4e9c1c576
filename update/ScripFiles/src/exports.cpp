// The exports of ScripFiles: the master-file download of the log-on road.

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "master_files.h"
#include "pelk/common/link_settings.h"
#include "pelk/common/strings.h"
#include "pelk/platform/export.h"
#include "pelk/platform/library.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/paths.h"
#include "pelk/scripfiles/scripfiles.h"
#include "pelk/update/confined_path.h"
#include "pelk/update/data_clean.h"
#include "pelk/update/registry_readers.h"
#include "pelk/update/update_log.h"
#include "pelk/update/web_file.h"

namespace pelk::scripfiles {

namespace fs = std::filesystem;
using update::kInternetSettingsKey;
using update::kMasterDownloadKey;

namespace {

constexpr const char* kAgentName = "Pelk";
constexpr std::size_t kMaxBoxText = 253;

// The process-wide values of the download.
struct DownloadSettings {
    // Read again from SettingStore at the start of each download, unlike the folder and the secure
    // flag, which keep their values until the next Initialise.
    std::string serverAddress;
    std::string dataFolder;  // as the registry holds it, ending with a separator
    uint8_t secure = 0;
    // Lets Download initialise on first use when the host has not called InitialiseScripFiles.
    bool initialised = false;
};

std::mutex g_mutex;  // one download (or initialisation) at a time
DownloadSettings g_settings;
// Atomic because SetWndHandle stores it without g_mutex. Zero means no handle was set, and
// Download then refuses to fetch.
std::atomic<int32_t> g_handle{0};

// The SettingStore entry points of one download.
struct SettingStoreBinding {
    const char* (*GetDownLoadIPAddress)() = nullptr;
    int32_t (*GetDownLoadIPPort)() = nullptr;
    int32_t (*SetFiledownloadForScripFiles)(const char*) = nullptr;
    const char* (*GetManualProxyIP)() = nullptr;
    int32_t (*GetManualProxyPort)() = nullptr;
    const char* (*GetProxySettings)() = nullptr;
};

// Fn is deduced from the member's own pointer type, so the signature is written once, in
// SettingStoreBinding. A missing entry point throws, which OnDownloadThread turns into an error
// box.
template <typename Fn>
void Bind(uint32_t library, Fn*& entry, const char* name) {
    entry = platform::BindProc<Fn>(library, name);
    if (entry == nullptr) {
        throw std::runtime_error(std::string("SettingStore.dll has no entry point ") + name);
    }
}

// Binds all entries or throws, so Download can call each of them without a null check.
SettingStoreBinding BindSettingStore() {
    const uint32_t library = platform::LoadLibrary("SettingStore.dll");
    if (library == 0) {
        throw std::runtime_error("SettingStore.dll could not be loaded");
    }
    SettingStoreBinding store;
    Bind(library, store.GetDownLoadIPAddress, "GetDownLoadIPAddress");
    Bind(library, store.GetDownLoadIPPort, "GetDownLoadIPPort");
    Bind(library, store.SetFiledownloadForScripFiles, "SetFiledownloadForScripFiles");
    Bind(library, store.GetManualProxyIP, "GetManualProxyIP");
    Bind(library, store.GetManualProxyPort, "GetManualProxyPort");
    Bind(library, store.GetProxySettings, "GetProxySettings");
    return store;
}

// Takes a copy of the text SettingStore hands out. Null becomes an empty string, because building
// a std::string from a null pointer is undefined.
std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

// Takes no lock itself: both callers already hold g_mutex, which is not recursive. A changed
// registry folder or SSL setting takes effect when this runs again.
void Initialise() {
    g_settings.serverAddress.clear();
    g_settings.dataFolder.clear();
    uint32_t size = 0;
    update::GetUCharKeyData(kMasterDownloadKey, "LOCALFILEPATH", g_settings.dataFolder, size);
    g_settings.secure = common::SslEnabled() ? 1 : 0;
    g_settings.initialised = true;
}

// The browser's proxy as host:port; nothing when it is switched off.
std::optional<std::string> BrowserProxy() {
    std::string enable;
    uint32_t size = 0;
    // The value counts as switched off when it cannot be read, is empty or starts with a zero
    // byte, as a DWORD of 0 does.
    if (update::GetKeyProxySettingsData(kInternetSettingsKey, "ProxyEnable", enable, size) == 0 ||
        enable.empty() || enable.front() == '\0') {
        return std::nullopt;
    }
    std::string server;
    update::GetKeyProxySettingsData(kInternetSettingsKey, "ProxyServer", server, size);
    const std::size_t first = server.find(':');
    if (first == std::string::npos) {
        return server;
    }
    const std::size_t second = server.find(':', first + 1);
    return server.substr(0, first) + ":" + server.substr(first + 1, second - first - 1);
}

// Splits at either kind of slash, since local paths arrive in Windows form. A path without a
// separator is returned whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The path without "." parts and without a trailing separator.
fs::path Normal(const fs::path& path) {
    // A trailing separator leaves an empty last part, which parent_path removes: "/d/Data/"
    // becomes "/d/Data", and "/d/Data/.." becomes "/d". Download needs this to compare folders,
    // because the configured one ends with a separator.
    fs::path normal = path.lexically_normal();
    return normal.has_filename() ? normal : normal.parent_path();
}

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// A private folder beside the master files that receives one download; what it holds moves
// into the data folder only once the fetch succeeded. Removed with whatever it still holds.
class Staging {
public:
    explicit Staging(const fs::path& dataFolder) {
        // Lies inside the data folder so that the later moves are renames within one file system.
        // The leading dot also keeps it clear of the prefix deletion, whose kinds all begin with a
        // letter.
        std::string pattern = (dataFolder / ".download-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in pattern, so the string must be writable
        // and is read again afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("Unable to create a download folder in " +
                                     dataFolder.string() + ": " + std::strerror(errno));
        }
        folder_ = pattern;
        fs::create_directory(archiveFolder());
        fs::create_directory(filesFolder());
    }
    ~Staging() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    // Two subfolders keep the fetched archive apart from what it unpacks to, so EmptyMaster and
    // MoveInto see just the unpacked files when they walk filesFolder.
    fs::path archiveFolder() const { return folder_ / "fetched"; }
    fs::path filesFolder() const { return folder_ / "unpacked"; }

    // The fetched file to its local path, the unpacked files to their places in the data folder.
    void MoveInto(const fs::path& fetched, const fs::path& localPath,
                  const fs::path& dataFolder) const {
        Move(fetched, localPath);
        std::error_code ec;
        for (fs::recursive_directory_iterator it(filesFolder(), ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file()) {
                continue;
            }
            // Keeps the subfolders of an archive: "unpacked/sub/a.dat" goes to "sub/a.dat" below
            // the data folder.
            const fs::path target = dataFolder / it->path().lexically_relative(filesFolder());
            if (!update::IsWithinFolder(dataFolder, target)) {
                throw std::runtime_error("Unable to place " + target.string() +
                                         " inside the data folder");
            }
            fs::create_directories(target.parent_path());
            Move(it->path(), target);
        }
    }

private:
    static void Move(const fs::path& from, const fs::path& to) {
        std::error_code ec;
        // rename replaces an existing target in one step, so a reader finds either the old file or
        // the new one and no half-written mix.
        fs::rename(from, to, ec);
        if (ec) {
            throw std::runtime_error("Unable to replace the file " + to.string() + ": " +
                                     ec.message());
        }
    }

    fs::path folder_;
};

// Why the fetched master cannot take the place of the one the data folder holds: nothing
// (an empty reply), or an archive that unpacked to no file or to an empty one. Nothing when it
// can.
std::optional<std::string> EmptyMaster(const fs::path& fetched, const fs::path& unpacked,
                                       bool archive) {
    std::error_code ec;
    // On failure file_size returns the largest value, not 0, so ec has to be tested as well. An
    // unreadable file is treated as an empty one.
    if (fs::file_size(fetched, ec) == 0 || ec) {
        return std::string("came empty");
    }
    if (!archive) {
        return std::nullopt;
    }
    // Directories are not counted, so an archive made up of folders alone ends with 0 and is
    // reported as holding no file.
    size_t files = 0;
    for (fs::recursive_directory_iterator it(unpacked, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file()) {
            continue;
        }
        ++files;
        if (fs::file_size(it->path(), ec) == 0 || ec) {
            return "holds the empty file " + it->path().filename().string();
        }
    }
    if (ec || files == 0) {
        return std::string("holds no file");
    }
    return std::nullopt;
}

// Deletes the data folder's older files of the new file's kind.
void DeleteOlderFiles(const std::string& fileName, const fs::path& dataFolder,
                      const SettingStoreBinding& store) {
    const std::string_view kind = OlderFilesKind(fileName);
    if (kind.empty()) {
        return;
    }
    // The kind is a name prefix, not a full file name: for "PMF0312.zip" the files that begin with
    // "PMF" go, including an earlier copy of that same file.
    update::DoDelete((dataFolder / std::string(kind)).string());
    if (kind == kFundCatalogueKind) {
        // RaisesChangeFlag does not match this kind, so the flag is raised here, as part of the
        // clean-up.
        store.SetFiledownloadForScripFiles(kChangeFlag);
    }
}

int32_t Download(const char* serverPath, char* localPath, uint8_t forceFlag) {
    // Held until the function returns, message boxes and transfer included, so a second caller
    // waits for the whole download.
    std::lock_guard lock(g_mutex);
    if (!g_settings.initialised) {
        Initialise();
    }
    const SettingStoreBinding store = BindSettingStore();
    g_settings.serverAddress = Text(store.GetDownLoadIPAddress());
    const int32_t port = store.GetDownLoadIPPort();

    std::string proxy;
    const std::string mode = Text(store.GetProxySettings());
    // "Manual" must match exactly, while "IE" matches in any case. Any other text leaves proxy
    // empty, which means a direct connection.
    if (mode == "Manual") {
        proxy = Text(store.GetManualProxyIP()) + ":" + std::to_string(store.GetManualProxyPort());
    } else if (strcasecmp(mode.c_str(), "IE") == 0) {
        const auto browserProxy = BrowserProxy();
        if (!browserProxy) {
            platform::MessageBox(0, "Unable to connect through Proxy", "Pelk WorkStation",
                                 platform::MB_OK | platform::MB_ICONINFORMATION);
            return kProxyOff;
        }
        proxy = *browserProxy;
    }

    // Tested after the proxy, so a switched-off browser proxy is reported even when no handle was
    // set.
    if (g_handle == 0) {
        platform::MessageBox(0,
                             "Could not connect to ftp server!! \nPlease ensure you have correct "
                             "address and access rights!",
                             "FTP Not Connected", platform::MB_OK);
        return kDownloadError;
    }
    if (serverPath == nullptr || localPath == nullptr) {
        update::WriteUpdateLog("Master file download without a server or local path");
        return kDownloadFailed;
    }
    // Trims the caller's own buffer, which is why localPath is not const. The caller sees the
    // shortened path afterwards.
    common::TrimChar(localPath, static_cast<int>(std::strlen(localPath)), ' ', 0);

    const fs::path dataFolder =
        g_settings.dataFolder.empty() ? fs::path() : platform::MapPath(g_settings.dataFolder);
    if (dataFolder.empty()) {
        throw std::runtime_error("The master file folder (LOCALFILEPATH) is not configured");
    }
    const std::string local = localPath;
    const std::string fileName = FileNameOf(local);
    const fs::path archive = platform::MapPath(local);
    // The file must sit directly in the data folder. A subfolder is refused too, since its parent
    // differs from the data folder.
    if (!platform::IsPlainFileName(fileName) || archive.empty() ||
        Normal(archive.parent_path()) != Normal(dataFolder)) {
        update::WriteUpdateLog("Master file refused, not a file of the data folder: " + local);
        return kDownloadFailed;
    }

    // The data file of an archive "X.zip" is "X.dat"; a ".dat" path is its own data file.
    const fs::path dataFile =
        archive.parent_path() /
        (fileName.substr(0, fileName.size() - std::min<std::size_t>(3, fileName.size())) + "dat");
    bool cleanUp = true;
    uint8_t overwrite = 1;
    // A forced fetch skips the completeness test and the clean-up. Otherwise a missing archive is
    // fetched with overwrite 0, and one whose data file is absent or incomplete with overwrite 1.
    if (forceFlag != 0) {
        cleanUp = false;
        overwrite = forceFlag;
    } else if (!IsFile(archive)) {
        overwrite = 0;
    } else if (IsFile(dataFile) && VerifyRecordCount(dataFile) == 1) {
        return kDownloadDone;  // complete already
    }

    // Created after the checks, so a refused or already complete file causes no folder. Its
    // destructor clears it on each later return or exception.
    const Staging staging(dataFolder);
    const fs::path fetched = staging.archiveFolder() / fileName;
    // A port outside 1 to 65535 is passed as 0 instead of being cut to 16 bits, where 65537 would
    // turn into 1.
    const uint16_t webPort = port > 0 && port <= 0xFFFF ? static_cast<uint16_t>(port) : 0;
    const uint32_t status = update::GetWebFile(
        kAgentName, g_settings.serverAddress, webPort, serverPath, fetched.string(),
        staging.filesFolder().string(), proxy, g_settings.secure, overwrite);
    if (status != update::kWebFileOk) {
        return kDownloadFailed;
    }
    // A good master is never replaced by nothing: the last good copy stays, as after a failed
    // fetch.
    if (const auto why =
            EmptyMaster(fetched, staging.filesFolder(), update::IsArchivePath(serverPath))) {
        update::WriteUpdateLog("Master file " + fileName + " " + *why +
                               "; the last good copy is kept");
        return kDownloadFailed;
    }
    // Must run after the fetch has been accepted, or a failure would cost the old files, and
    // before MoveInto, because the new file carries the prefix being deleted.
    if (cleanUp) {
        DeleteOlderFiles(fileName, dataFolder, store);
    }
    staging.MoveInto(fetched, archive, dataFolder);
    // Raised after the move, so whoever sees the flag finds the new data in place.
    if (RaisesChangeFlag(fileName)) {
        store.SetFiledownloadForScripFiles(kChangeFlag);
    }
    return kDownloadDone;
}

void ShowError(const char* reason) {
    std::string text = reason;
    if (text.size() > kMaxBoxText) {
        text.resize(kMaxBoxText);
    }
    platform::MessageBox(0, text, "Master Ftp Error", platform::MB_OK);
}

// Runs the work on a thread of this library and waits for it; an exception ends the work with
// the "Master Ftp Error" box and 200.
template <typename Work>
int32_t OnDownloadThread(Work work) {
    // Stands as the result if the thread cannot be started.
    int32_t result = kDownloadError;
    // Exceptions have to be caught inside the thread, since one that leaves a thread function ends
    // the process. Capturing by reference works because join returns before the locals go.
    const auto guarded = [&] {
        try {
            result = work();
        } catch (const std::exception& error) {
            ShowError(error.what());
            result = kDownloadError;
        }
    };
    try {
        std::thread(guarded).join();
    } catch (const std::system_error& error) {
        ShowError(error.what());
    }
    return result;
}

}  // namespace

}  // namespace pelk::scripfiles

using namespace pelk::scripfiles;

// Waits for a running download, then reads the settings again, even if they were read before.
PELK_EXPORT int32_t InitialiseScripFiles() {
    std::lock_guard lock(g_mutex);
    Initialise();
    return 0;
}

// Leaves the settings and the handle as they are, so a later download still works with them.
PELK_EXPORT int32_t UnInitialiseScripFiles() {
    return 0;
}

PELK_EXPORT int32_t SetWndHandle(int32_t handle) {
    g_handle = handle;
    return 0;
}

PELK_EXPORT int32_t GetFileDownload(const char* serverPath, char* localPath, uint8_t forceFlag) {
    return OnDownloadThread([&] { return Download(serverPath, localPath, forceFlag); });
}

PELK_EXPORT int32_t FtpClose() {
    return 0;
}

// Deletes by name prefix, like the clean-up. It takes no g_mutex and returns 0 whatever happens; a
// failure that throws shows up as an error box.
PELK_EXPORT int32_t Filedelete(const char* path) {
    if (path != nullptr) {
        OnDownloadThread([&] {
            pelk::update::DoDelete(path);
            return 0;
        });
    }
    return 0;
}
