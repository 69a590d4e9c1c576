#include "pelk/seed/seed.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "pelk/configure/defaults.h"
#include "pelk/gen/cfg_files.h"
#include "pelk/gen/options.h"
#include "pelk/platform/files.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"

namespace pelk::seed {
namespace {

namespace configure = pelk::configure;

namespace fs = std::filesystem;

// What both kinds write on top of the setup program's defaults. Folders stay in their Windows
// form: every reader maps them below the root.
constexpr std::string_view kCommonValues = R"([HKEY_LOCAL_MACHINE\SOFTWARE\Pelk\Kvo]
"MaxBuffSize"="6144"
"Sender_Location_ID"="LOC001"
)";

// The support folder's installation files: the registry files the setup program and the
// configuration window import on a first run, and the batch file of library registrations.
std::string InstallationReg(uint16_t port) {
    return "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\LinkCore]\r\n"
           "\"IPAddress\"=\"127.0.0.1\"\r\n\"ConvPort\"=\"" +
           std::to_string(port) + "\"\r\n\"URL\"=\"/\"\r\n\"SSLEnableFlag\"=\"N\"\r\n";
}
constexpr std::string_view kMakeBat =
    "@ECHO OFF\r\n"
    "REGSVR32/S C:\\Corvane\\Pelk\\Support\\CaptionBook.DLL\r\n"
    "REGSVR32/S C:\\Corvane\\Pelk\\Support\\LineReader.DLL\r\n"
    "REGSVR32/S C:\\Corvane\\Pelk\\Support\\Environment.dll\r\n";

constexpr std::string_view kTestValues = R"([HKEY_LOCAL_MACHINE\SOFTWARE\Pelk\Kvo]
"Make"="002"
)";

// The first start of the demo runs the one-time step; the PDF printer stands in for a printer.
// The journal traces at level 3, as an installation does, so that a failed request leaves its
// trace; the per-record broadcast lines are at the dump level and stay out of it.
constexpr std::string_view kDemoValues = R"([HKEY_LOCAL_MACHINE\SOFTWARE\Pelk\Kvo]
"Make"="001"
"PrintToPdf"="1"
"WebSiteAMFI"="https://www.amfiindia.com"
"WebSiteBSE"="https://www.bseindia.com"
"WebSiteNSE"="https://www.nseindia.com"
"WebSiteSEBI"="https://www.sebi.gov.in"
"WebSiteSEC"="https://sec.example.org"
"WebSiteSECEdition4"="https://sec4.example.org"
"WebSiteRix"="https://rix.example.org"
"WebSiteRixEdition4"="https://rix4.example.org"
"WebSiteMCXSX"="https://mcxsx.example.org"
"WebSiteMCX"="https://www.mcxindia.com"
"WebSiteNCDEX"="https://www.ncdex.com"
"WebSiteFMC"="https://fmc.example.org"
"WebSiteResearch"="https://research.example.org"
"WebSiteSupport"="https://support.example.org"
"BackOfficeHome"="https://backoffice.example.org"
"MFNewsURL"="https://mfnews.example.org"
"Calculator"="xcalc"

[HKEY_LOCAL_MACHINE\SOFTWARE\Pelk\LOG]
"Log_Trace"="3"
)";

// Below the root, in the case the programs create them in.
constexpr std::string_view kFolders[] = {
    "Corvane",
    "Corvane/Pelk",
    "Corvane/Pelk/CFG",
    "Corvane/Pelk/Data",
    "Corvane/Pelk/Logs",
    "Corvane/Pelk/Stats",
    "Corvane/Pelk/Support",
    "Corvane/Pelk/Main",
    "Temp",
};

// Points the registry at the seeded root while the values are written.
class RegistryFileFor {
public:
    explicit RegistryFileFor(const fs::path& root) {
        platform::SetRegistryFileOverride(root / "registry.reg");
    }
    ~RegistryFileFor() { platform::SetRegistryFileOverride({}); }
    RegistryFileFor(const RegistryFileFor&) = delete;
    RegistryFileFor& operator=(const RegistryFileFor&) = delete;
};

}  // namespace

bool SeedInstallation(const Options& options) {
    if (options.root.empty()) {
        std::fprintf(stderr, "seed: no root folder given\n");
        return false;
    }
    std::error_code ec;
    const fs::path root = fs::absolute(options.root, ec);
    if (!ec) {
        fs::create_directories(root, ec);
    }
    if (ec || !fs::is_directory(root, ec)) {
        std::fprintf(stderr, "seed: cannot create the root folder %s\n", options.root.c_str());
        return false;
    }
    for (const std::string_view folder : kFolders) {
        if (!platform::CreateDirs((root / folder).string())) {
            std::fprintf(stderr, "seed: cannot create %s\n", (root / folder).c_str());
            return false;
        }
    }
    const uint16_t port = options.serverPort != 0 ? options.serverPort : kDefaultServerPort;
    std::string text = "REGEDIT4\n\n";
    text += kCommonValues;
    text += "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\LinkCore]\n\"ConvPort\"=\"" +
            std::to_string(port) + "\"\n\n";
    text += options.kind == Kind::Demo ? kDemoValues : kTestValues;
    const RegistryFileFor registry(root);
    // The setup program's default layout first, then the seed's own values over it.
    std::string failed;
    if (!configure::SaveDefaultValues(&failed)) {
        std::fprintf(stderr, "seed: cannot write the registry value %s\n", failed.c_str());
        return false;
    }
    // A demo installation ships the support folder's files; tests write their own.
    const fs::path support = root / "Corvane/Pelk/Support";
    for (const auto& [name, content] :
         {std::pair<const char*, std::string>{"pelk.reg", InstallationReg(port)},
          {"pelkreg.reg", InstallationReg(port)},
          {"Make.Bat", std::string(kMakeBat)}}) {
        if (options.kind == Kind::Demo && !platform::WriteFileAtomic(support / name, content)) {
            std::fprintf(stderr, "seed: cannot write %s\n", (support / name).c_str());
            return false;
        }
    }
    // A demo installation has the workstation's settings files that a demo server writes
    // (shortcuts, response and issue codes and the rest), from the same writer; a file the user
    // has changed stays.
    if (options.kind == Kind::Demo) {
        gen::Options files;
        files.cfgFolder = root / "Corvane/Pelk/CFG";
        if (!gen::WriteMissingCfgFiles(files, &failed)) {
            std::fprintf(stderr, "seed: cannot write %s\n", (files.cfgFolder / failed).c_str());
            return false;
        }
    }
    if (!platform::ImportRegText(text, "the installation seed")) {
        std::fprintf(stderr, "seed: cannot write the registry file %s\n",
                     (root / "registry.reg").c_str());
        return false;
    }
    return true;
}

}  // namespace pelk::seed
