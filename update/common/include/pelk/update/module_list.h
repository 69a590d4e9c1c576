#pragma once
// Module lists of the update chain: one line per file, "<Source:Module;RelPath=Stamp>" CR LF,
// read with the chain's limits, compared against the local installation and written back.
//
// The reader is bounded: at most kMaxListRecords records; a record with a field longer than
// kMaxListField characters is dropped whole, as is one without a module name.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelk::update {

inline constexpr std::size_t kMaxListRecords = 255;
inline constexpr std::size_t kMaxListField = 99;

// One line of a list.
struct ModuleRecord {
    std::string SourceName;
    std::string ModuleName;
    std::string RelativePath;
    std::string Stamp;
};

// The value of a module map: for a server entry the fields of its line, for a local entry the
// file's name, full path and stamp.
struct FileInfo {
    std::string SourceName;
    std::string RelativePath;
    std::string Stamp;
    bool IsExecutable = false;
};

// Module name to FileInfo, names compared byte by byte.
using ModuleMap = std::map<std::string, FileInfo>;

struct ModuleList {
    std::string company;  // the tag word, when the list has one
    std::vector<ModuleRecord> records;
};

// Reads list text. With a company tag, the first white-space-delimited word is the tag (cut to
// kMaxListField characters) and the character after it is skipped.
ModuleList ParseModuleList(std::string_view text, bool withCompanyTag);
// The same from a file; false (list untouched) when it does not open.
bool ReadModuleListFile(const std::filesystem::path& file, bool withCompanyTag, ModuleList& list);

// Whether the name holds ".exe" or ".dll" after its first character.
bool IsExecutableName(std::string_view moduleName);
// Enters the records in order; a later record of a name replaces the earlier one.
void AddToMap(const std::vector<ModuleRecord>& records, ModuleMap& map);

// "<Source:Module;RelPath=Stamp>\r\n"
std::string FormatModuleLine(const ModuleRecord& record);

// Whether the first time stamp ("mm/dd/yyyy  hh:mm") is later than the second.
bool CompareLMTS(std::string_view serverStamp, std::string_view localStamp);
// yyyymmdd of "mm/dd/yyyy"; hhmm (and seconds, milliseconds) of "hh:mm[:ss.mmm]".
long Date_to_Num(std::string_view date);
long Time_to_Num(std::string_view time);

}  // namespace pelk::update
