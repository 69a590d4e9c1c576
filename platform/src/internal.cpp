/*
 * Compares and finds names without regard to the case of ASCII letters, which native file names
 * would otherwise tell apart; other bytes must be equal.
 */
#include "internal.h"

#include <algorithm>

namespace platform::internal {

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::vector<std::string> EntriesMatchingNoCase(const std::filesystem::path& folder,
                                               std::string_view name) {
    std::vector<std::string> matches;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, name)) {
            matches.push_back(std::move(entry));
        }
    }
    // Directories are read in no set order; sorted, "Foo" comes before "foo" on every run, and a
    // caller that takes the first gets the same one.
    std::sort(matches.begin(), matches.end());
    return matches;
}

std::string LibraryBaseName(std::string_view name) {
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        name.remove_prefix(slash + 1);
    }
    // Cut after the path is gone: "libs/foo.DLL" gives "foo", while a bare ".dll" gives an empty
    // string, which LoadLibrary refuses.
    if (EndsWithNoCase(name, ".dll")) {
        name.remove_suffix(4);
    }
    return std::string(name);
}

}  // namespace platform::internal
