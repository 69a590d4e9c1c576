#pragma once
// The version check of the start-up: the server's module list against the installation below
// FilePath, the question, and the hand-over to the update launcher.

#include <cstdint>
#include <string>

#include "pelk/update/module_list.h"

namespace pelk::releasecheck {

inline constexpr int kNothingToInstall = 1;
inline constexpr int kLauncherStarted = 200;
inline constexpr int kCheckFailed = 201;

// Which list name the build uses: the first learns it from the server's "VersionModule.txt",
// the second always takes "ModuleEntries2.txt".
enum class Build { LearnsListName = 1, FixedListName = 2 };

class TReleaseCheck {
public:
    static int IntializeVersionChecker(Build build);
    static int CheckVersion();
    static long UNIntializeReleaseCheck() { return 0; }

    static int ReadModuleEntries(const std::string& file, update::ModuleMap& map);
    static int ReadLocalEntries(update::ModuleMap& map);
    static int CompareEntries(const update::ModuleMap& server, const update::ModuleMap& local);
    // Creates or replaces the file (inside FilePath) with the text.
    static int WritetoFile(const std::string& file, const std::string& text);

    static std::string FilePath;
    static std::string IPAddress;
    static std::string Port;
    static bool m_SSlEnableFlag;
    static std::string FileName;
    static std::string ModuleFile;
    static std::string DeltaFile;
    static std::string UpdaterURL;
    static std::string URL;
    static std::string tempDir;
    static std::string m_ProxyIpAddr;
    static update::ModuleMap m_ModuleEntriesMap;
    static update::ModuleMap m_LocalEntriesMap;
    static std::string csResults;
    static std::string csLocalResults;

    using WriteLogFn = int32_t(int32_t, int32_t, const char*);
    using SetCompanyFn = int32_t(const char*);
    using TextGetterFn = const char*();
    using NumberGetterFn = int32_t();
    static WriteLogFn* WRITELOG;
    static SetCompanyFn* SETCOMP;
    static TextGetterFn* m_GETPROXYSETTINGS;
    static TextGetterFn* m_GETMANUALPROXYIPADD;
    static NumberGetterFn* m_GETMANUALPROXYPORT;
};

// The update launcher the check starts: the installed one in FilePath's Pelk\Main folder when it
// is there, else the one beside the running program or beside this library's programs.
std::string LauncherProgram(const std::string& filePath);

}  // namespace pelk::releasecheck
