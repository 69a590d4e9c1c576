#pragma once
// The master-file rules of the download: which files are complete, which older files a new one
// replaces, and which kinds raise the change flag.

#include <filesystem>
#include <string_view>

namespace pelk::scripfiles {

// 1 when the data file holds as many data lines as its header announces, -1 when it holds a
// different number, cannot be read or its header lacks the field its kind names.
int VerifyRecordCount(const std::filesystem::path& dataFile);

// The kind text the clean-up deletes by ("INV", "MF", "MFE", ...) for a file name; empty when
// the name is of no kind the clean-up knows. A name of kind "KVOMFSCRIPFILES" also raises the
// change flag.
std::string_view OlderFilesKind(std::string_view fileName);

// Whether fetching this file changes the mutual-fund data ("MF", "PMF", "NAV" or "IPO" files).
bool RaisesChangeFlag(std::string_view fileName);

inline constexpr std::string_view kFundCatalogueKind = "KVOMFSCRIPFILES";
inline constexpr const char* kChangeFlag = "FCHANG";

}  // namespace pelk::scripfiles
