#pragma once
// A master file as the readers take it: read whole, split at line feeds, each line split at "|"
// with trimming by the rules of the program's field splitter (SplitString), without a copy of
// any field (not part of the reference data's interface).

#include <QString>

#include <memory>
#include <string_view>
#include <vector>

#include "core/refdata/MasterTable.h"

namespace refdata {

struct MasterFile {
    // Where it was read from (for the journal).
    QString path;
    // The file's bytes, each line feed turned into the splitter's end-of-text character (code
    // 0): the last field of a line, which keeps that character, is then a view of the buffer.
    std::shared_ptr<TextBuffer> buffer;
    // Every line-feed piece (MasterLines), the piece after the last line feed included.
    std::vector<std::string_view> lines;

    int Pieces() const { return static_cast<int>(lines.size()); }
};

// Raises error 53 when the file does not exist and 75 when it cannot be read.
MasterFile ReadMasterFile(const QString& path);

// The fields of a line. The last field of a line that does not end in "|" (and of one that
// ends in "||") includes the end-of-text character after its text; trimming removes only its
// leading blanks. An empty line gives one empty field.
void SplitLine(std::string_view line, std::vector<std::string_view>& fields);

// The field without its last character (the end-of-text character of a last field).
inline std::string_view DropLast(std::string_view field) {
    return field.substr(0, field.empty() ? 0 : field.size() - 1);
}

}  // namespace refdata
