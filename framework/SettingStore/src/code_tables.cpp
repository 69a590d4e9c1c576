// The message-type and error-code tables, read from the configuration folder. Both only grow:
// a code keeps the text it was first given, so the texts handed out stay where they are.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "pelk/platform/export.h"
#include "pelk/platform/msgbox.h"
#include "record.h"
#include "text_file.h"

using namespace pelk::settings;

namespace {

// Loads two comma-separated files into maps and answers lookups of message types and error codes
// from them. SetCFGPath has to come first: it stores the folder and runs LoadTable once per file,
// which splits the lines and passes each pair to AddErrorCode or AddMessageType. Loading takes the
// table mutex exclusively, lookups share it. GetAppMsgTypeDetail returns text that stays with the
// library, whereas GetErrorCode returns a buffer the caller releases.
constexpr size_t kMsgTypeFieldChars = 51;
constexpr size_t kErrorTextChars = 499;
// One byte more than kErrorTextChars, for the terminator; the two must change together.
constexpr size_t kErrorBufferBytes = 500;
constexpr size_t kMaxFileNameChars = 999;
// Success is 1 and the failures are non-zero too, so callers must compare with 1 instead of
// testing for non-zero.
constexpr int32_t kTablesRead = 1;
constexpr int32_t kNoMsgTypeFile = 1010;
constexpr int32_t kNoErrorCodeFile = 1011;

// The mutex guards both maps. std::less<> lets messageTypes be searched by string_view without
// building a string, and map nodes keep their place when others are inserted.
struct CodeTables {
    std::shared_mutex mutex;
    std::map<std::string, std::string, std::less<>> messageTypes;
    std::map<int32_t, std::string> errorTexts;
};

CodeTables& Tables() {
    // Never deleted, so pointers into the tables remain valid while static objects are destroyed
    // at exit.
    static CodeTables* const tables = new CodeTables();
    return *tables;
}

// The first two comma-separated fields of a line (a comma always ends a field). False when the
// line has only one: such a line adds nothing.
bool SplitCodeLine(std::string_view line, std::string_view& code, std::string_view& text) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
        return false;
    }
    code = line.substr(0, comma);
    const std::string_view rest = line.substr(comma + 1);
    // Without a second comma find gives npos and the whole rest is taken. "12,Rejected,x" gives
    // "12" and "Rejected". Both views point into the line and last no longer than it does.
    text = rest.substr(0, rest.find(','));
    return true;
}

std::string_view CutAndTrimBlanks(std::string_view field) {
    // The cut comes before the trim, so blanks that end up last after cutting to 51 characters go
    // as well. Leading blanks stay.
    field = field.substr(0, kMsgTypeFieldChars);
    while (!field.empty() && field.back() == ' ') {
        field.remove_suffix(1);
    }
    return field;
}

bool LoadTable(const std::string& file, const char* missingText,
               void (*add)(CodeTables&, std::string_view code, std::string_view text)) {
    std::optional<std::vector<std::string>> lines;
    // An overlong path is never opened and takes the same route as an unreadable file.
    if (file.size() <= kMaxFileNameChars) {
        lines = ReadTerminatedLines(file);
    }
    if (!lines) {
        platform::MessageBox(0, missingText, "File Error", platform::MB_OK);
        return false;
    }
    CodeTables& tables = Tables();
    // Taken only after the file has been read, so lookups do not wait for the disk or the message
    // box. The add functions rely on this lock and take none.
    const std::unique_lock lock(tables.mutex);
    for (const std::string& line : *lines) {
        std::string_view code;
        std::string_view text;
        if (SplitCodeLine(line, code, text)) {
            add(tables, code, text);
        }
    }
    return true;
}

void AddErrorCode(CodeTables& tables, std::string_view code, std::string_view text) {
    // try_emplace leaves an existing code alone, so the first line for a code wins, within a file
    // and across reloads.
    tables.errorTexts.try_emplace(DecimalPrefix(code), text.substr(0, kErrorTextChars));
}

void AddMessageType(CodeTables& tables, std::string_view code, std::string_view text) {
    // Keys are stored without trailing blanks, but GetAppMsgTypeDetail searches for the code as
    // given, so callers must pass it trimmed.
    tables.messageTypes.try_emplace(std::string(CutAndTrimBlanks(code)), CutAndTrimBlanks(text));
}

}  // namespace

PELK_EXPORT int32_t SetCFGPath(const char* folder) {
    const char* const given = folder == nullptr ? "" : folder;
    Set(Record().CFGPath, given, 0);
    // The folder text runs straight into the file name, so it must end with a separator.
    const std::string base(given, strnlen(given, decltype(Record().CFGPath)::kCapacity - 1));
    if (!LoadTable(base + "TuxErrorCode.csv", " TuxErrorCode.csv file does not Exist",
                   AddErrorCode)) {
        return kNoErrorCodeFile;
    }
    // Reached only once the error codes are in; they stay loaded even if this file is missing.
    if (!LoadTable(base + "AppMsgType.csv", "AppMsgType.csv File does not Exist", AddMessageType)) {
        return kNoMsgTypeFile;
    }
    return kTablesRead;
}

PELK_EXPORT const char* GetAppMsgTypeDetail(const char* code) {
    if (code == nullptr) {
        return "New AppMsgType";
    }
    CodeTables& tables = Tables();
    const std::shared_lock lock(tables.mutex);
    const auto found = tables.messageTypes.find(std::string_view(code));
    if (found == tables.messageTypes.end()) {
        return "New AppMsgType";
    }
    // The setting is read at each lookup, so switching it takes effect without a reload. The
    // stored text is left unchanged.
    if (Get(Record().RixSLEnabled) != 0 &&
        EqualsNoCase(found->second, "Convert to Delivery / Carryfwd Response")) {
        return "Convert to Delivery Response";
    }
    return found->second.c_str();  // never changed or removed once stored
}

PELK_EXPORT char* GetErrorCode(int32_t code) {
    // Zero-filled, so copying at most 499 bytes leaves a terminator behind the text.
    char* buffer = static_cast<char*>(std::calloc(kErrorBufferBytes, 1));
    if (buffer == nullptr) {
        return nullptr;
    }
    CodeTables& tables = Tables();
    const std::shared_lock lock(tables.mutex);
    const auto found = tables.errorTexts.find(code);
    const std::string_view text =
        found == tables.errorTexts.end() ? std::string_view("Unkown Error") : found->second;
    std::memcpy(buffer, text.data(), std::min(text.size(), kErrorTextChars));
    return buffer;
}
