#include "release_check.h"

#include <dlfcn.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "pelk/common/link_settings.h"
#include "pelk/platform/library.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/process.h"
#include "pelk/update/confined_path.h"
#include "pelk/update/data_clean.h"
#include "pelk/update/file_finder.h"
#include "pelk/update/module_fetch.h"
#include "pelk/update/registry_readers.h"
#include "pelk/update/update_agent.h"
#include "pelk/update/update_log.h"
#include "pelk/update/web_file.h"
#include "process_modules.h"

namespace pelk::releasecheck {

namespace fs = std::filesystem;
using update::kInternetSettingsKey;
using update::kLinkCoreKey;

std::string TReleaseCheck::FilePath;
std::string TReleaseCheck::IPAddress;
std::string TReleaseCheck::Port;
bool TReleaseCheck::m_SSlEnableFlag = false;
std::string TReleaseCheck::FileName;
std::string TReleaseCheck::ModuleFile;
std::string TReleaseCheck::DeltaFile;
std::string TReleaseCheck::UpdaterURL;
std::string TReleaseCheck::URL;
std::string TReleaseCheck::tempDir;
std::string TReleaseCheck::m_ProxyIpAddr;
update::ModuleMap TReleaseCheck::m_ModuleEntriesMap;
update::ModuleMap TReleaseCheck::m_LocalEntriesMap;
std::string TReleaseCheck::csResults;
std::string TReleaseCheck::csLocalResults;
TReleaseCheck::WriteLogFn* TReleaseCheck::WRITELOG = nullptr;
TReleaseCheck::SetCompanyFn* TReleaseCheck::SETCOMP = nullptr;
TReleaseCheck::TextGetterFn* TReleaseCheck::m_GETPROXYSETTINGS = nullptr;
TReleaseCheck::TextGetterFn* TReleaseCheck::m_GETMANUALPROXYIPADD = nullptr;
TReleaseCheck::NumberGetterFn* TReleaseCheck::m_GETMANUALPROXYPORT = nullptr;

namespace {

constexpr const char* kCaption = "Pelk WorkStation";
constexpr const char* kDefaultList = "ModuleEntries2.txt";
constexpr const char* kServerFolder = "kvobin/";
constexpr const char* kAgentName = "ReleaseCheck";
constexpr const char* kKvoKey = "SOFTWARE\\Pelk\\Kvo";

using R = TReleaseCheck;

void Log(const std::string& text) {
    update::WriteUpdateLog(text);
}

void Inform(const char* text) {
    platform::MessageBox(0, text, kCaption, platform::MB_OK | platform::MB_ICONINFORMATION);
}

std::string Text(const char* text) {
    return text != nullptr ? text : "";
}

enum class ProxyMode { Manual, Browser, None };

ProxyMode ModeOf(const std::string& text) {
    if (strcasecmp(text.c_str(), "Manual") == 0) {
        return ProxyMode::Manual;
    }
    if (strcasecmp(text.c_str(), "IE") == 0) {
        return ProxyMode::Browser;
    }
    return ProxyMode::None;
}

std::string ReadValue(std::string_view key, std::string_view value) {
    std::string text;
    uint32_t size = 0;
    update::GetUCharKeyData(key, value, text, size);
    return text;
}

// The first line of the local "VersionModule.txt" as a plain file name; the default otherwise.
std::string ListNameFrom(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return kDefaultList;
    }
    std::string line;
    std::getline(in, line);
    if (line.size() > 199) {
        line.resize(199);
    }
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ' ||
                             line.back() == '\t')) {
        line.pop_back();
    }
    if (!platform::IsPlainFileName(line)) {
        Log("The module list name [" + line + "] of VersionModule.txt is not a plain file name");
        return kDefaultList;
    }
    return line;
}

uint16_t PortNumber() {
    return static_cast<uint16_t>(std::strtoul(R::Port.c_str(), nullptr, 10));
}

bool IsUpdaterOrLauncher(const std::string& name) {
    for (const char* spec : {"Updater.dll", "UpdateLauncher.exe"}) {
        if (name == spec || name == platform::InstalledFileName(spec)) {
            return true;
        }
    }
    return false;
}

// The updater or the launcher, fetched into its place at once; not reported.
void FetchSpecial(const std::string& name, const update::FileInfo& info) {
    const fs::path root = platform::MapPath(R::FilePath);
    bool isFolder = false;
    const auto relative = update::RelativeEntryPath(info.RelativePath, isFolder);
    const std::string serverPath = std::string(kServerFolder) + name;
    Log("Getting the File [" + serverPath + "] From Server [" + R::IPAddress + "][" +
        std::to_string(PortNumber()) + "], to the Local Path [" + R::FilePath + info.RelativePath +
        "]");
    if (root.empty() || !relative || isFolder || !platform::IsPlainFileName(name)) {
        Log("Refused the module " + name + " at " + info.RelativePath);
        return;
    }
    update::ModuleFetch fetch;
    fetch.agent = kAgentName;
    fetch.server = R::IPAddress;
    fetch.port = PortNumber();
    fetch.serverPath = serverPath;
    fetch.proxy = R::m_ProxyIpAddr;
    fetch.secure = R::m_SSlEnableFlag;
    fetch.root = root;
    fetch.localFile = root / *relative;
    fetch.unpackFolder = root;
    const update::FetchOutcome outcome = update::FetchModule(fetch);
    if (!outcome.installed) {
        Log("The module " + serverPath + " was not installed: " + outcome.reason);
    }
}

std::string ProgramFolder() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().string();
}

bool IsProgram(const fs::path& file) {
    std::error_code ec;
    return !file.empty() && fs::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

}  // namespace

std::string LauncherProgram(const std::string& filePath) {
    const std::string name = platform::InstalledFileName("UpdateLauncher.exe");
    const fs::path installed =
        platform::MapPath(update::JoinInstallPath(filePath, "Pelk\\Main\\" + name));
    if (IsProgram(installed)) {
        return installed.string();
    }
    const fs::path beside = fs::path(ProgramFolder()) / name;
    if (IsProgram(beside)) {
        return beside.string();
    }
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LauncherProgram), &info) != 0 &&
        info.dli_fname != nullptr) {
        const fs::path programs = fs::path(info.dli_fname).parent_path().parent_path() / "bin";
        if (IsProgram(programs / name)) {
            return (programs / name).string();
        }
    }
    return installed.string();
}

int TReleaseCheck::IntializeVersionChecker(Build build) {
    if (const uint32_t journal = platform::LoadLibrary("EventJournal.dll"); journal != 0) {
        WRITELOG = platform::BindProc<WriteLogFn>(journal, "WriteLog");
    }
    if (const uint32_t store = platform::LoadLibrary("SettingStore.dll"); store != 0) {
        SETCOMP = platform::BindProc<SetCompanyFn>(store, "SetCompany");
        m_GETMANUALPROXYIPADD = platform::BindProc<TextGetterFn>(store, "GetManualProxyIP");
        m_GETMANUALPROXYPORT = platform::BindProc<NumberGetterFn>(store, "GetManualProxyPort");
        m_GETPROXYSETTINGS = platform::BindProc<TextGetterFn>(store, "GetProxySettings");
    }
    update::BindUpdateLog();
    IPAddress = ReadValue(kLinkCoreKey, "IPADDRESS");
    Port = ReadValue(kLinkCoreKey, "ConvPORT");
    FilePath = ReadValue(kKvoKey, "FilePath");
    m_SSlEnableFlag = common::SslEnabled();

    FileName = kDefaultList;
    if (build == Build::LearnsListName) {
        const std::string local = FilePath + "VersionModule.txt";
        try {
            update::GetWebFile("VersionModule", IPAddress, PortNumber(),
                               std::string(kServerFolder) + "VersionModule.txt", local, FilePath,
                               "", m_SSlEnableFlag ? 1 : 0, 1);
        } catch (const update::WebFileError& e) {
            Log(std::string("VersionModule.txt could not be fetched: ") + e.what());
        }
        const fs::path mapped = platform::MapPath(local);
        if (!mapped.empty()) {
            FileName = ListNameFrom(mapped);
        }
    }
    ModuleFile = FilePath + FileName;
    DeltaFile = FilePath + "DeltaModuleEntries.txt";
    UpdaterURL = kServerFolder;
    URL = std::string(kServerFolder) + FileName;
    tempDir = FilePath;
    return 1;
}

int TReleaseCheck::ReadModuleEntries(const std::string& file, update::ModuleMap& map) {
    update::ModuleList list;
    const fs::path mapped = platform::MapPath(file);
    if (mapped.empty() || !update::ReadModuleListFile(mapped, true, list)) {
        return 0;
    }
    if (SETCOMP != nullptr) {
        SETCOMP(list.company.c_str());
    }
    update::AddToMap(list.records, map);
    return 0;
}

int TReleaseCheck::ReadLocalEntries(update::ModuleMap& map) {
    const fs::path root = platform::MapPath(tempDir);
    if (root.empty()) {
        return 0;
    }
    update::TFileFinder finder;
    finder.SetRoot(root.string(), true);
    finder.FindFiles("*.*", true, false);
    for (const update::FileEntry& entry : finder.GetFiles()) {
        const update::TUpdateAgent agent;
        const std::string stamp = agent.GetFileVersionText(entry.path);
        map[entry.name] =
            update::FileInfo{entry.name, entry.path, stamp, update::IsExecutableName(entry.name)};
        csLocalResults += "<" + entry.name + ";" + entry.path + "=" + stamp + ">\r\n";
    }
    return 0;
}

int TReleaseCheck::CompareEntries(const update::ModuleMap& server, const update::ModuleMap& local) {
    int count = 0;
    for (const auto& [name, info] : server) {
        const auto found = local.find(name);
        const bool changed =
            found == local.end() ||
            (info.IsExecutable ? info.Stamp != found->second.Stamp
                               : update::CompareLMTS(info.Stamp, found->second.Stamp));
        if (!changed) {
            continue;
        }
        const std::string line =
            update::FormatModuleLine({info.SourceName, name, info.RelativePath, info.Stamp});
        Log(line);
        if (IsUpdaterOrLauncher(name)) {
            FetchSpecial(name, info);
            continue;
        }
        csResults += line;
        ++count;
        Log("Incremented the count [" + std::to_string(count) + "] for the Change [" + line + "]");
    }
    Log("Return after CompareEntries [" + std::to_string(count) + "]");
    return count;
}

int TReleaseCheck::WritetoFile(const std::string& file, const std::string& text) {
    const fs::path mapped = platform::MapPath(file);
    const fs::path root = platform::MapPath(FilePath);
    if (mapped.empty() || root.empty() || !update::IsWithinFolder(root, mapped)) {
        Log("The change list " + file + " lies outside the installation");
        return 0;
    }
    std::ofstream out(mapped, std::ios::binary | std::ios::trunc);
    out << text;
    return 0;
}

int TReleaseCheck::CheckVersion() {
    try {
        const uint16_t port = PortNumber();
        m_ProxyIpAddr.clear();
        const std::string modeText =
            m_GETPROXYSETTINGS != nullptr ? Text(m_GETPROXYSETTINGS()) : "";
        const ProxyMode mode = ModeOf(modeText);
        if (mode == ProxyMode::Manual) {
            m_ProxyIpAddr = m_GETMANUALPROXYIPADD != nullptr ? Text(m_GETMANUALPROXYIPADD()) : "";
            int status = 0;
            update::GetIpFromRegistry(m_ProxyIpAddr, status);
            if (status != 0) {
                Inform("Error in the Proxy IPaddress");
                return kCheckFailed;
            }
            m_ProxyIpAddr +=
                ":" + std::to_string(m_GETMANUALPROXYPORT != nullptr ? m_GETMANUALPROXYPORT() : 0);
        } else if (mode == ProxyMode::Browser) {
            std::string enable;
            uint32_t size = 0;
            // A missing switch counts as off: there is no proxy to go through.
            if (update::GetKeyProxySettingsData(kInternetSettingsKey, "ProxyEnable", enable,
                                                size) == 0 ||
                enable.empty() || enable.front() == '\0') {
                Inform("Unable to connect through Proxy");
                return kCheckFailed;
            }
        }
        int status = 0;
        const std::string resolved = update::GetIpFromRegistry(IPAddress, status);
        if (status != 0) {
            Inform("Error in the IPaddress");
            return kCheckFailed;
        }
        IPAddress = resolved;

        const std::string where = "[" + URL + "] From Server [" + IPAddress + "][" +
                                  std::to_string(port) + "], to the Local Path [" + ModuleFile +
                                  "]";
        const std::string through =
            mode == ProxyMode::Manual    ? " ,through the proxy server  [ " + m_ProxyIpAddr + " ]"
            : mode == ProxyMode::Browser ? std::string(" ,through the IE proxy server  ")
                                         : std::string();
        Log("Getting the Module File " + where + through);
        uint32_t result = 0;
        std::string failure;
        try {
            result = update::GetWebFile(kAgentName, IPAddress, port, URL, ModuleFile, FilePath,
                                        m_ProxyIpAddr, m_SSlEnableFlag ? 1 : 0, 1);
        } catch (const update::WebFileError& e) {
            failure = e.what();
        }
        if (result != update::kWebFileOk) {
            const std::string tail =
                mode == ProxyMode::Browser ? std::string(" ,through the IE proxy server") : through;
            Log("Error in the Getting the Module File " + where + tail + ": Error Code [" +
                std::to_string(result) + "]" + (failure.empty() ? "" : " " + failure));
            Inform("Unable to get module entries file.please check the network settings");
            return kCheckFailed;
        }

        ReadModuleEntries(ModuleFile, m_ModuleEntriesMap);
        ReadLocalEntries(m_LocalEntriesMap);
        const int count = CompareEntries(m_ModuleEntriesMap, m_LocalEntriesMap);
        Log("lDeltaCount after CompareEntries [" + std::to_string(count) + "]");
        if (count < 1) {
            return kNothingToInstall;
        }
        const int running = ListModules(-1, "Pelk.exe");
        if (platform::MessageBox(0, "An update  is  available. Proceed with the update?", kCaption,
                                 platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES) {
            return kNothingToInstall;
        }
        if (running >= 2) {
            platform::MessageBox(
                0,
                "Morethan One Pelk is Running please close all the process and get the update !!! ",
                kCaption, platform::MB_OK | platform::MB_ICONERROR);
            return kCheckFailed;
        }
        update::FileClean();
        WritetoFile(DeltaFile, csResults);
        const std::string launcher = LauncherProgram(FilePath);
        platform::StartDetached(launcher, {DeltaFile, IPAddress, Port, UpdaterURL, FilePath});
        Log("After ShellExecute ---- >");
        return kLauncherStarted;
    } catch (const std::exception& e) {
        Log(std::string("The version check failed: ") + e.what());
        return kCheckFailed;
    }
}

}  // namespace pelk::releasecheck
