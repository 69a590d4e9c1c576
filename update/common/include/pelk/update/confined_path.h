#pragma once
// Keeping writes and deletions inside one folder.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pelk::update {

// Whether target lies inside folder (or is the folder itself when allowSame), after resolving
// the symbolic links of what exists of both paths.
bool IsWithinFolder(const std::filesystem::path& folder, const std::filesystem::path& target,
                    bool allowSame = false);

// The relative path an archive entry or server name may take inside a folder: components
// separated by "/" or "\", each a plain file name. Refused (empty result): an empty name, a
// leading separator, a drive ("C:"), "." or ".." components, empty components. A trailing
// separator marks a folder; isFolder tells.
std::optional<std::filesystem::path> RelativeEntryPath(std::string_view name, bool& isFolder);

// folder + relative as text, the way the chain builds its paths; when the folder is a native
// path ("/..."), the relative part's "\" become "/" (MapPath takes a native path as it stands).
std::string JoinInstallPath(std::string_view folder, std::string_view relative);

}  // namespace pelk::update
