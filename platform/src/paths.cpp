/*
 * Turns Windows style paths such as C:\Logs\a.txt into native paths below one installation root,
 * and creates, closes and vets folders there. The root is worked out afresh from the environment
 * on each call. MapPath is the centre: it reduces the text to components, refuses what would climb
 * out of the root, then matches the components one by one against the disk without regard to case.
 * It answers a refusal with an empty path, so callers test for that before acting. The folder
 * functions map first and then walk the result from the top down, while the file name helpers
 * judge the text alone.
 */
#include "pelk/platform/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "internal.h"
#include "pelk/platform/eventlog.h"
#include "pelk/platform/files.h"
#include "pelk/platform/log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The spelling given to a folder that does not exist yet. A folder already on disk keeps its own
// spelling, because this list is consulted only after the lookup on disk has failed.
constexpr std::array<std::string_view, 10> kKnownFolders = {
    "Corvane", "Pelk", "CFG", "Data", "Logs", "Stats", "Support", "Main", "Temp", "backup"};

std::string_view CanonicalKnownName(std::string_view component) {
    for (const std::string_view known : kKnownFolders) {
        if (internal::EqualsNoCase(known, component)) {
            return known;
        }
    }
    // An unknown name passes through as given. The view then points into the argument, so it must
    // not outlive it.
    return component;
}

// A variable that is unset and one set to nothing come out alike, so callers need a single test.
std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

fs::path HomeFolder() {
    const std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) {
        return home;
    }
    // Without HOME the user database is asked for the real user's folder; "/" stands in when it
    // has no entry.
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? fs::path(entry->pw_dir) : fs::path("/");
}

// Each folder whose entries differ only in case is reported once.
void WarnAmbiguousOnce(const fs::path& folder, std::string_view component) {
    static std::mutex mutex;
    static std::set<std::string> warned;
    // The component is lowered in the key, so "LOGS" and "logs" in one folder share a single
    // warning.
    const std::string key = (folder / internal::ToLowerAscii(component)).string();
    {
        // The lock covers the set alone and is released before the line is logged, so a slow log
        // does not hold up other threads here.
        const std::lock_guard lock(mutex);
        if (!warned.insert(key).second) {
            return;
        }
    }
    LogLine(LogLevel::Warn, "several entries of " + folder.string() + " match \"" +
                                std::string(component) + "\" without regard to case");
}

// The entry of the folder that the component names: exact first, then without case (first in
// sorted order). Empty when nothing matches.
std::string FindEntry(const fs::path& folder, std::string_view component) {
    std::error_code ec;
    // An exact match wins even when other spellings exist beside it, and it spares the scan of the
    // folder. An error counts as no match and leads on to the scan.
    if (fs::exists(folder / component, ec)) {
        return std::string(component);
    }
    const std::vector<std::string> matches = internal::EntriesMatchingNoCase(folder, component);
    if (matches.empty()) {
        return {};
    }
    if (matches.size() > 1) {
        WarnAmbiguousOnce(folder, component);
    }
    return matches.front();
}

// Appends the components below base, each matched against what exists.
fs::path ResolveBelow(fs::path base, const std::vector<std::string>& components) {
    // Once one component is missing, nothing below it can exist, so the remaining ones are no
    // longer looked up. With no Logs folder on disk, the components "LOGS" and "Day.txt" give
    // "Logs/Day.txt": the first takes its known spelling, the second stays as written.
    bool existing = true;
    for (const std::string& component : components) {
        std::string name;
        if (existing) {
            name = FindEntry(base, component);
            existing = !name.empty();
        }
        if (!existing) {
            name = std::string(CanonicalKnownName(component));
        }
        base /= name;
    }
    return base;
}

void WarnRefused(std::string_view specPath, std::string_view why) {
    LogLine(LogLevel::Warn, "path \"" + std::string(specPath) + "\" refused: " + std::string(why));
}

bool IsSeparator(char c, bool windows) {
    return c == '/' || (windows && c == '\\');
}

// Splits into components, dropping empty and "." ones and applying "..". False when ".." would
// climb above the start.
bool SplitComponents(std::string_view text, bool windows, std::vector<std::string>* out) {
    // With both separators in force, "a\.\b//c" gives a, b, c, and "a\..\b" gives b. Nothing here
    // touches the disk, so ".." is applied to the text and not to what a link points to.
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSeparator(text[i], windows)) {
            ++i;
        }
        const size_t start = i;
        while (i < text.size() && !IsSeparator(text[i], windows)) {
            ++i;
        }
        const std::string_view component = text.substr(start, i - start);
        if (component.empty() || component == ".") {
            continue;
        }
        if (component == "..") {
            // In "a\..\.." the first ".." removes a and the second finds nothing left to remove.
            // The output may be partly filled on failure, so it is of no use to the caller then.
            if (out->empty()) {
                return false;
            }
            out->pop_back();
            continue;
        }
        out->emplace_back(component);
    }
    return true;
}

// The components of path below root, when path lies inside it (or is it).
bool ComponentsBelow(const fs::path& root, const fs::path& path, std::vector<std::string>* out) {
    // Whole components are compared, with case, so /srv/pelk2 does not count as lying below
    // /srv/pelk, as it would with a plain prefix test.
    auto r = root.begin();
    auto p = path.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty()) {
            continue;  // a trailing separator of the root
        }
        if (p == path.end() || *r != *p) {
            return false;
        }
    }
    for (; p != path.end(); ++p) {
        // A trailing separator shows up as an empty last component, which must not become a name.
        if (!p->empty()) {
            out->push_back(p->string());
        }
    }
    return true;
}

bool MakeFolder(const fs::path& folder) {
    if (::mkdir(folder.c_str(), static_cast<mode_t>(kOwnerFolderMode)) == 0) {
        return true;
    }
    // The name may have appeared since the caller looked, for instance through another process.
    // That is a success if it is a folder and a failure if it is anything else.
    if (errno == EEXIST) {
        std::error_code ec;
        return fs::is_directory(folder, ec);
    }
    SetLastError(errno);
    return false;
}

}  // namespace

fs::path Root() {
    const std::string root = EnvOrEmpty("PELK_ROOT");
    if (!root.empty()) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(root, ec);
        fs::path normal = (ec ? fs::path(root) : absolute).lexically_normal();
        // "/srv/pelk/" has no file name after normalising and becomes "/srv/pelk", so equal roots
        // also compare equal. A bare "/" has no relative part and is left alone.
        if (!normal.has_filename() && normal.has_relative_path()) {
            normal = normal.parent_path();  // no trailing separator
        }
        return normal;
    }
    const std::string data = EnvOrEmpty("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored, since its meaning would depend on the working
    // directory.
    if (!data.empty() && data.front() == '/') {
        return fs::path(data) / "pelk";
    }
    return HomeFolder() / ".local" / "share" / "pelk";
}

fs::path SaveDialogFolder(std::string_view specFolder) {
    std::string folder = internal::ToLowerAscii(specFolder);
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) {
        folder.pop_back();
    }
    // "C:\Pelk", "c:\pelk\" and the like all land here after lowering and trimming, and open the
    // user's home. Other folders go through the usual mapping with their text untouched.
    if (folder == "c:\\pelk") {
        return HomeFolder();
    }
    return MapPath(specFolder);
}

fs::path MapPath(std::string_view specPath) {
    if (specPath.empty()) {
        return {};
    }
    const fs::path root = Root();
    if (specPath.front() == '/') {
        // A native path: as given, matched without case only below the root.
        const fs::path native = fs::path(specPath).lexically_normal();
        std::vector<std::string> below;
        // A native path outside the root is returned in normal form without any lookup, so its
        // case has to be right already.
        if (!ComponentsBelow(root, native, &below)) {
            return native;
        }
        return ResolveBelow(root, below);
    }
    std::string_view rest = specPath;
    // The drive is cut off whether or not a separator follows, so "C:Logs" and "C:\Logs" name the
    // same folder. Text without a drive is also taken from the root, because there is no notion of
    // a current folder.
    if (rest.size() >= 2 && rest[1] == ':') {
        const char drive = internal::AsciiLower(rest[0]);
        if (drive != 'c') {
            WarnRefused(specPath, "only the drive C: exists here");
            return {};
        }
        rest.remove_prefix(2);
    } else if (rest.size() >= 2 && rest[0] == '\\' && rest[1] == '\\') {
        WarnRefused(specPath, "network paths are not supported");
        return {};
    }
    std::vector<std::string> components;
    if (!SplitComponents(rest, true, &components)) {
        WarnRefused(specPath, "\"..\" leaves the root");
        return {};
    }
    return ResolveBelow(root, components);
}

// An installation folder made before its files were kept for the owner alone is closed to the
// others (only one of the user's own, below the root).
void CloseToOthers(const fs::path& root, const fs::path& folder) {
    // lstat does not follow a link, so a linked folder fails the S_ISDIR test and its target keeps
    // its mode. The mask can only take bits away: 0755 becomes 0700, and 0550 becomes 0500. The
    // root itself has no components below it and is left as it is.
    std::vector<std::string> below;
    struct stat st {};
    if (!ComponentsBelow(root, folder, &below) || below.empty() ||
        ::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & 077) == 0) {
        return;
    }
    ::chmod(folder.c_str(), st.st_mode & 0700);
}

bool CreateDirs(std::string_view specFolder) {
    const fs::path folder = MapPath(specFolder);
    if (folder.empty()) {
        return false;
    }
    const fs::path root = Root();
    fs::path current;
    // Walks from the top, since mkdir makes one level at a time. Folders that already exist on the
    // way are tightened if they lie below the root, and folders made before a failure stay.
    for (const fs::path& part : folder) {
        if (part.empty()) {
            continue;
        }
        current /= part;
        std::error_code ec;
        if (current == current.root_path()) {
            continue;
        }
        if (fs::is_directory(current, ec)) {
            CloseToOthers(root, current);
            continue;
        }
        if (!MakeFolder(current)) {
            LogLine(LogLevel::Warn, "cannot create folder " + current.string() + ": " +
                                        FormatMessage(GetLastError()));
            return false;
        }
    }
    return true;
}

void CloseFolderToOthers(std::string_view specFolder) {
    const fs::path folder = MapPath(specFolder);
    if (folder.empty()) {
        return;
    }
    const fs::path root = Root();
    fs::path current;
    for (const fs::path& part : folder) {
        current /= part;
        std::error_code ec;
        if (part.empty() || current == current.root_path()) {
            continue;
        }
        // Stops at the first level that is missing or not a folder; unlike CreateDirs, this
        // creates nothing.
        if (!fs::is_directory(current, ec)) {
            return;
        }
        CloseToOthers(root, current);
    }
}

bool IsPlainFileName(std::string_view name) {
    // The limit counts bytes, not characters, and 255 is the usual longest name on Linux file
    // systems.
    if (name.empty() || name.size() > 255 || name == "." || name == "..") {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Without the cast, bytes of 0x80 and above would be negative where char is signed and
        // would pass for control characters. As it is, UTF-8 names are accepted.
        const auto u = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7F;
    });
}

std::string SafeFileNamePart(std::string_view text) {
    std::string out(text);
    // Works byte by byte and keeps the length, so a two byte UTF-8 letter becomes "__". A leading
    // dot is replaced so that the result is not a hidden file or "..": "..x" gives "_.x".
    // Different texts can give the same result, as "a/b" and "a:b" do.
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '_' || c == '@' || c == '-' ||
                             (c == '.' && i > 0);
        if (!allowed) {
            out[i] = '_';
        }
    }
    return out;
}

std::string IndexFileNamePart(std::string_view text) {
    std::string out(text);
    // Differs from SafeFileNamePart in keeping spaces and replacing every dot and "@": "a b.c"
    // gives "a b_c".
    for (char& c : out) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_';
        if (!allowed) {
            c = '_';
        }
    }
    return out;
}

fs::path JoinPlainName(const fs::path& folder, std::string_view name) {
    // The check comes before the join because a name starting with "/" would replace the folder
    // altogether. The refused name is logged in its reduced form, so control characters do not
    // reach the log.
    if (!IsPlainFileName(name)) {
        LogLine(LogLevel::Warn,
                "file name \"" + SafeFileNamePart(name) + "\" refused: not a plain file name");
        return {};
    }
    return folder / name;
}

bool IsDeletableFolder(const fs::path& folder) {
    if (folder.empty() || !folder.is_absolute()) {
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return false;
    }
    // Links are resolved before anything is compared, so a link below the root that leads
    // elsewhere is judged by its target.
    const fs::path real = fs::weakly_canonical(folder, ec);
    if (ec) {
        return false;
    }
    const fs::path root = fs::weakly_canonical(Root(), ec);
    if (ec) {
        return false;
    }
    const fs::path home = fs::weakly_canonical(HomeFolder(), ec);
    // The home check is dropped when the home folder cannot be resolved; the root and "/" are
    // refused regardless.
    if (real == real.root_path() || (!ec && real == home) || real == root) {
        return false;
    }
    // Only mapped folders qualify: a native path outside the root is never acted on.
    std::vector<std::string> below;
    return ComponentsBelow(root, real, &below) && !below.empty();
}

}  // namespace platform
