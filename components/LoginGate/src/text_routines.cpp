/*
 * Reads text values from the local-machine registry, lists files by extension, and cuts or checks
 * file names as plain string work. The registry routines build on each other: ReadRegistryNumber
 * filters what ReadRegistryValue delivers, and LocalFilePath takes the default folder when that
 * filter refuses. The two readers report success with opposite values, 1 from the first and 0 from
 * the second. IsSafeServerFolder strips its outer slashes and leaves the component check to
 * IsSafeServerName. AfterLastSlash and CutAfterDat return views into the caller's text, which must
 * outlive them.
 */
#include "text_routines.h"

#include <cctype>
#include <system_error>

#include "pelk/common/strings.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"

namespace pelk::logingate {

namespace fs = std::filesystem;

namespace {

constexpr size_t kUpperCopyLimit = 51;

}  // namespace

int ReadRegistryValue(std::string_view key, std::string_view name, std::string& out) {
    const auto value = platform::ReadRegistry(platform::Hive::LocalMachine, key, name);
    if (!value) {
        return 0;
    }
    std::string buffer(value->data.begin(), value->data.end());
    // Text sizes count the terminator.
    while (!buffer.empty() && buffer.back() == '\0') {
        buffer.pop_back();
    }
    out = std::move(buffer);
    return 1;
}

// LOCALFILEPATH is read through this too, so text without a number must pass: "C:\Data\" is
// accepted, "-12" is refused.
int ReadRegistryNumber(std::string_view key, std::string_view name, std::string& out) {
    std::string value;
    if (ReadRegistryValue(key, name, value) == 0 || value.empty() ||
        common::LeadingNumber(value) < 0) {
        return 1;
    }
    out = std::move(value);
    return 0;
}

std::string LocalFilePath(bool* usedDefault) {
    std::string folder;
    const bool missing = ReadRegistryNumber(kMasterDownloadKey, kLocalFilePathValue, folder) != 0;
    if (usedDefault != nullptr) {
        *usedDefault = missing;
    }
    return missing ? std::string(kDefaultDataFolder) : folder;
}

std::string ToUpperCopy(std::string_view text) {
    std::string upper(text.substr(0, kUpperCopyLimit));
    for (char& c : upper) {
        // std::toupper is undefined for negative values, so bytes above 127 go through unsigned
        // char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

int ListFilesByExtension(std::vector<std::string>& out, const fs::path& folder,
                         std::string_view extension, bool subfolders) {
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        return ec.value();
    }
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            return ec.value();
        }
        const std::string name = it->path().filename().string();
        if (name.starts_with('.')) {
            continue;
        }
        // A hidden folder was already skipped by its name above, so its contents are not listed
        // even with subfolders on.
        if (it->is_directory(ec)) {
            if (subfolders) {
                if (const int result = ListFilesByExtension(out, it->path(), extension, true)) {
                    return result;
                }
            }
            continue;
        }
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos && std::string_view(name).substr(dot + 1) == extension) {
            out.push_back(name);
        }
    }
    // An increment that fails makes the iterator equal to end, which leaves the loop at once; the
    // error is picked up here.
    return ec ? ec.value() : 0;
}

std::string DatForm(std::string_view name) {
    std::string form(name);
    const size_t at = form.find("zip", 1);
    if (at != std::string::npos) {
        form.replace(at, 3, "dat");
    }
    return form;
}

std::string_view TrimEnd(std::string_view text) {
    return common::TrimPad(text, ' ', common::TrimMode::End);
}

std::string_view AfterLastSlash(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view CutAfterDat(std::string_view name) {
    const size_t at = name.find(".dat");
    return at == std::string_view::npos ? name : name.substr(0, at + 4);
}

std::string MonthDay(int32_t yyyymmdd) {
    const std::string text = std::to_string(yyyymmdd);
    // 20240115 gives "0115". A number of fewer than eight digits, such as 0, gives an empty
    // string.
    return text.size() >= 8 ? text.substr(4, 4) : std::string();
}

bool IsSafeServerName(std::string_view name) {
    if (name.empty() || name.front() == '/') {
        return false;
    }
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        const std::string_view part =
            name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
        // Empty components are checked as well: "sub/" ends with an empty part after its slash.
        if (!platform::IsPlainFileName(part)) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

bool IsSafeServerFolder(std::string_view folder) {
    // "/" must be accepted before the stripping below, which would leave an empty name that
    // IsSafeServerName refuses.
    if (folder.empty() || folder == "/") {
        return true;
    }
    if (folder.starts_with('/')) {
        folder.remove_prefix(1);
    }
    // One slash goes at each end, so "/master/" becomes "master", while "//" becomes empty and is
    // refused.
    if (folder.ends_with('/')) {
        folder.remove_suffix(1);
    }
    return IsSafeServerName(folder);
}

}  // namespace pelk::logingate
