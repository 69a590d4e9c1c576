#pragma once
// The small routines of the log-on component: the registry readers, the upper-casing copy, the
// folder listing of the local master files and the rules for file names the server sends.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::logingate {

// The registry key and value of the master-file folder, and the folder used when it is missing.
inline constexpr std::string_view kMasterDownloadKey = "SOFTWARE\\Pelk\\MASTERDOWNLOAD";
inline constexpr std::string_view kLocalFilePathValue = "LOCALFILEPATH";
inline constexpr std::string_view kDefaultDataFolder = "C:\\Corvane\\Pelk\\Data\\";

// A text value of HKEY_LOCAL_MACHINE into out (without its terminator): 1 when read, 0 on any
// failure (out untouched then).
int ReadRegistryValue(std::string_view key, std::string_view name, std::string& out);
// 0 when a usable value was copied into out: present, not empty and not beginning with a negative
// number; 1 otherwise (out untouched).
int ReadRegistryNumber(std::string_view key, std::string_view name, std::string& out);
// LOCALFILEPATH, or the default data folder (and *usedDefault set) when it is not usable.
std::string LocalFilePath(bool* usedDefault);

// The text upper-cased character by character, cut at 51 characters.
std::string ToUpperCopy(std::string_view text);

// Appends the name of every file in the folder whose text after its last "." equals the
// extension (names beginning with "." skipped), descending into subfolders when asked. 0, or
// the system error code when the listing failed.
int ListFilesByExtension(std::vector<std::string>& out, const std::filesystem::path& folder,
                         std::string_view extension, bool subfolders);

// The name with the first "zip" after its first character replaced by "dat".
std::string DatForm(std::string_view name);
// The text without trailing blanks.
std::string_view TrimEnd(std::string_view text);
// The part after the last "/".
std::string_view AfterLastSlash(std::string_view path);
// The name up to and including its first ".dat"; the whole name when it has none.
std::string_view CutAfterDat(std::string_view name);
// Month and day of a yyyymmdd date as four digits (characters 5 to 8 of its decimal text).
std::string MonthDay(int32_t yyyymmdd);

// A file name from the server that may be fetched: relative, with plain components only (no
// "..", no "\", no ":", no control character), so that its last component is a plain file name
// of the data folder.
bool IsSafeServerName(std::string_view name);
// The server's folder of those files, put in front of each name in the address: empty, "/", or
// plain components as above, with a "/" allowed at either end.
bool IsSafeServerFolder(std::string_view folder);

}  // namespace pelk::logingate
