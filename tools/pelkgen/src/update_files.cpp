#include "pelk/gen/update_files.h"

#include <zip.h>

#include <string>
#include <system_error>

#include "pelk/platform/files.h"

namespace pelk::gen {

namespace fs = std::filesystem;

namespace {

std::string Line(std::string_view source, std::string_view module, std::string_view path,
                 std::string_view stamp) {
    std::string line = "<";
    line.append(source).append(":").append(module).append(";").append(path).append("=");
    line.append(stamp).append(">\r\n");
    return line;
}

std::string VersionText() {
    return std::string(kModuleListName);
}

std::string DemoListText() {
    std::string text = std::string(kDemoCompanyTag) + "\r\n";
    for (const CfgFile& file : CfgFiles()) {
        text += Line(file.name, file.name, "Pelk\\CFG\\" + std::string(file.name), kDemoStamp);
    }
    return text;
}

constexpr CfgFile kDemoFiles[] = {
    {"VersionModule.txt", &VersionText},
    {"ModuleEntries2.txt", &DemoListText},
};

constexpr std::string_view kRegistryText =
    "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\Kvo]\r\n\"LastUpdate\"=\"2099-01-"
    "01\"\r\n";
constexpr std::string_view kBatchText =
    "@echo off\r\nREGSVR32 /s C:\\Corvane\\Pelk\\Main\\QuoteGridControl.dll\r\n"
    "del C:\\Corvane\\Pelk\\Data\\*.*\r\n";
constexpr std::string_view kResourceText = "1|Pelk WorkStation|updated\r\n";

bool WriteArchive(const fs::path& archive, const std::string& name, std::string_view content) {
    zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2099;
    info.tmz_date.tm_mday = 1;
    bool ok = zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
    ok = ok &&
         zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

std::string NewErrorCodes() {
    for (const CfgFile& file : CfgFiles()) {
        if (file.name == "TuxErrorCode.csv") {
            return file.text() + "9999,Updated table\r\n";
        }
    }
    return {};
}

}  // namespace

std::span<const CfgFile> DemoUpdateFiles() {
    return kDemoFiles;
}

bool WriteKvobin(const Options& options) {
    const fs::path folder = options.dataFolder / std::string(kUpdateFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const CfgFile& file : kDemoFiles) {
        if (!platform::WriteFileAtomic(folder / file.name, file.text())) {
            return false;
        }
    }
    return true;
}

std::string UpdateSetLines() {
    return Line("Make.BAT", "Make.BAT", "Pelk\\Support\\Make.BAT", kUpdateStamp) +
           Line("Resource.zip", "Resource.txt", "Pelk\\CFG\\Resource.zip", kUpdateStamp) +
           Line("TuxErrorCode.csv", "TuxErrorCode.csv", "Pelk\\CFG\\TuxErrorCode.csv",
                kUpdateStamp) +
           Line("pelkupdate.reg", "pelkupdate.reg", "Pelk\\Support\\pelkupdate.reg", kUpdateStamp);
}

bool WriteUpdateSet(const fs::path& webFolder) {
    const fs::path folder = webFolder / std::string(kUpdateFolder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    return platform::WriteFileAtomic(folder / "VersionModule.txt", VersionText()) &&
           platform::WriteFileAtomic(folder / std::string(kModuleListName),
                                     std::string(kDemoCompanyTag) + "\r\n" + UpdateSetLines()) &&
           platform::WriteFileAtomic(folder / "TuxErrorCode.csv", NewErrorCodes()) &&
           platform::WriteFileAtomic(folder / "pelkupdate.reg", kRegistryText) &&
           platform::WriteFileAtomic(folder / "Make.BAT", kBatchText) &&
           WriteArchive(folder / "Resource.zip", "Resource.txt", kResourceText);
}

}  // namespace pelk::gen
