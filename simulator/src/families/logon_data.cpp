// The data of the log-on family: the users file and the day's files of the web server, written
// from tools/pelkgen's generators when they are missing.

#include <string.h>
#include <zip.h>

#include <fstream>
#include <system_error>
#include <vector>

#include "pelk/gen/bulk_orders.h"
#include "pelk/gen/cfg_files.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/session_date.h"
#include "pelk/gen/update_files.h"
#include "pelk/platform/files.h"
#include "pelk/platform/paths.h"
#include "pelk/sim/logon.h"

namespace pelk::sim {
namespace {

namespace fs = std::filesystem;

bool Fail(std::string* error, std::string why) {
    if (error != nullptr) {
        *error = std::move(why);
    }
    return false;
}

std::string ZipName(const std::string& datName) {
    return datName.substr(0, datName.size() - 3) + "zip";
}

// An archive holding the one file under its own name; it reaches its place only complete.
bool WriteZip(const fs::path& file, const fs::path& archive) {
    std::ifstream in(file, std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    if (!in && !in.eof()) {
        return false;
    }
    const fs::path temp = archive.string() + ".part";
    zipFile zip = zipOpen(temp.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        return false;
    }
    zip_fileinfo info{};
    info.tmz_date.tm_year = 2024;
    info.tmz_date.tm_mday = 1;
    const std::string name = file.filename().string();
    bool ok = zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                  Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
    ok = ok &&
         zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    std::error_code ec;
    if (ok) {
        fs::rename(temp, archive, ec);
    }
    if (!ok || ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// A demo password file an earlier version wrote holds the password alone: the note that it is
// the first password only goes after it.
bool AddDemoPasswordNote(const fs::path& file) {
    std::string text;
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            return true;  // none to mend
        }
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const bool noted = text.find(gen::kDemoPasswordNote) != std::string::npos;
    if (!noted) {
        if (!text.empty() && text.back() != '\n') {
            text += '\n';
        }
        text += std::string(gen::kDemoPasswordNote) + "\n";
    }
    const bool ok = noted || platform::WriteFileAtomic(
                                 file, text, fs::perms::owner_read | fs::perms::owner_write);
    explicit_bzero(text.data(), text.size());
    return ok;
}

}  // namespace

fs::path UsersFile(const fs::path& root) {
    return root / "sim" / std::string(gen::kUsersFileName);
}

fs::path DemoPasswordFile(const fs::path& root) {
    return root / "sim" / std::string(gen::kDemoPasswordFileName);
}

bool PrepareLogonData(const LogonDataOptions& options, std::string* error) {
    if (options.root.empty()) {
        return Fail(error, "no root folder");
    }
    gen::Options g;
    g.seed = options.seed;
    g.size = gen::Size::Small;
    g.sessionDate = gen::SessionDate(g);
    g.cfgFolder = options.root / "Corvane" / "Pelk" / "CFG";
    std::error_code ec;

    if (!fs::exists(UsersFile(options.root), ec)) {
        gen::Options users = g;
        users.dataFolder = options.root / "sim";
        if (!gen::WriteUsers(users)) {
            return Fail(error, "cannot write the users file in " + users.dataFolder.string());
        }
    } else if (!AddDemoPasswordNote(DemoPasswordFile(options.root))) {
        return Fail(error, "cannot write " + DemoPasswordFile(options.root).string());
    }

    // The day's files, generated beside the web folder and served from it.
    const fs::path web =
        options.webFolder.empty() ? options.root / "sim" / "web" : options.webFolder;
    const fs::path served = web / std::string(kMasterFolder.substr(1, kMasterFolder.size() - 2));
    const gen::MasterFileNames masters = gen::MasterNames(g.sessionDate);
    // The equity archive is written last: when it is there, the day is complete.
    if (!fs::exists(served / ZipName(masters.equity), ec)) {
        g.dataFolder = options.root / "sim" / "files";
        fs::create_directories(served, ec);
        if (!gen::WriteMasters(g) || !gen::WriteRoles(g) || !gen::WriteInvestors(g) ||
            !gen::WriteSettlors(g) || !gen::WriteSectors(g) || !gen::WriteFunds(g)) {
            return Fail(error, "cannot generate the day's files in " + g.dataFolder.string());
        }
        const gen::LogonFileNames day = gen::LogonNames(g.sessionDate);
        for (const std::string& name :
             {masters.fo, masters.currency, masters.commodity, masters.ipo, day.mf, day.pmf,
              day.nav, day.mfexh, masters.equity}) {
            if (!WriteZip(g.dataFolder / name, served / ZipName(name))) {
                return Fail(error, "cannot write " + (served / ZipName(name)).string());
            }
        }
        for (const std::string& name : {day.role, day.sector, day.custodian}) {
            fs::copy_file(g.dataFolder / name, served / name, fs::copy_options::overwrite_existing,
                          ec);
            if (ec) {
                return Fail(error, "cannot copy " + name + ": " + ec.message());
            }
        }
    }

    // The investor and settlor files are each user's own (WriteUserInvestorFiles): those an
    // earlier version served to everybody go.
    const gen::LogonFileNames day = gen::LogonNames(g.sessionDate);
    for (const std::string& name : {ZipName(day.investor), day.settlor}) {
        fs::remove(served / name, ec);
    }

    // The update folder's module list, naming what a demo installation holds.
    std::string missing;
    if (!gen::WriteMissingFiles(web / std::string(gen::kUpdateFolder), gen::DemoUpdateFiles(),
                                &missing)) {
        return Fail(error, "cannot write " + missing + " in " + web.string());
    }

    // Each settings file on its own: an installation made before a file was added gets it, and
    // a file the user has changed stays.
    std::string failed;
    if (options.workstationFiles && !gen::WriteMissingCfgFiles(g, &failed)) {
        return Fail(error, "cannot write " + (g.cfgFolder / failed).string());
    }
    if (options.workstationFiles && !gen::WriteBulkOrders(g)) {
        return Fail(error, "cannot write " + (g.cfgFolder / gen::kBulkOrderFile).string());
    }
    return true;
}

bool WriteUserInvestorFiles(const UserFilesOptions& options, std::string* error) {
    if (!platform::IsPlainFileName(options.user)) {
        return Fail(error, "no folder can be named after user " + options.user);
    }
    const fs::path web =
        options.webFolder.empty() ? options.root / "sim" / "web" : options.webFolder;
    if (web.empty() || options.root.empty()) {
        return Fail(error, "no folder for the users' files");
    }
    gen::Options g;
    g.seed = options.seed;
    g.size = gen::Size::Small;
    g.sessionDate = options.sessionDate;
    // Written beside the day's generated files, then put in the user's folder.
    g.dataFolder = options.root / "sim" / "files" / options.user;
    const fs::path served = web / std::string(kMasterFolder.substr(1)) / options.user;
    std::error_code ec;
    fs::create_directories(served, ec);
    const gen::InvestorFileOwner owner{options.user, options.client};
    if (!gen::WriteInvestors(g, owner) || !gen::WriteSettlors(g, owner)) {
        return Fail(error, "cannot write the investor files of " + options.user);
    }
    const gen::LogonFileNames day = gen::LogonNames(gen::SessionDate(g));
    if (!WriteZip(g.dataFolder / day.investor, served / ZipName(day.investor))) {
        return Fail(error, "cannot write " + (served / ZipName(day.investor)).string());
    }
    const fs::path settlor = served / day.settlor;
    const fs::path part = settlor.string() + ".part";
    fs::copy_file(g.dataFolder / day.settlor, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) {
        fs::rename(part, settlor, ec);
    }
    if (ec) {
        fs::remove(part, ec);
        return Fail(error, "cannot write " + settlor.string());
    }
    return true;
}

}  // namespace pelk::sim
