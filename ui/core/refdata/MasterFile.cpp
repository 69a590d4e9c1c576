/*
 * Loads a file in one read and cuts it into lines and fields without copying their text.
 * ReadMasterFile notes where the lines lie, moves the bytes into a shared buffer and only then
 * makes the views; SplitLine cuts one such line at a time. Lines and fields stay good only while
 * that buffer lives.
 */
#include "core/refdata/MasterFile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "core/refdata/RefText.h"
#include "core/vb/VbError.h"

namespace refdata {

MasterFile ReadMasterFile(const QString& path) {
    const std::filesystem::path file(path.toStdString());
    std::error_code error;
    if (path.isEmpty() || !std::filesystem::is_regular_file(file, error)) {
        err::Raise(err::kFileNotFound);
    }
    std::ifstream in(file, std::ios::binary);
    const auto size = std::filesystem::file_size(file, error);
    if (!in || error) {
        err::Raise(err::kPathFileAccess);
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0 && !in.read(bytes.data(), static_cast<std::streamsize>(size))) {
        err::Raise(err::kPathFileAccess);
    }
    // Offsets rather than views, because moving a short string can move its characters to another
    // address.
    std::vector<std::pair<size_t, size_t>> pieces;
    pieces.reserve(bytes.size() / 64 + 1);
    size_t begin = 0;
    for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', begin)) {
        pieces.emplace_back(begin, i - begin);
        bytes[i] = '\0';
        begin = i + 1;
    }
    // "ab\ncd" gives the pieces (0, 2) and (3, 2). A file that ends in a line feed gets an empty
    // last piece, and an empty file has one empty piece.
    pieces.emplace_back(begin, bytes.size() - begin);

    MasterFile master;
    master.path = path;
    master.buffer = std::make_shared<TextBuffer>(std::move(bytes));
    const std::string_view all = master.buffer->file();
    master.lines.reserve(pieces.size());
    for (const auto& [offset, length] : pieces) {
        master.lines.push_back(all.substr(offset, length));
    }
    return master;
}

// The line must come from a MasterFile buffer, since the byte just past its end is read as well: a
// replaced line feed, or the string's own terminator after the last line.
void SplitLine(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    if (line.empty()) {
        fields.emplace_back();
        return;
    }
    // The byte after the line is its end-of-text character.
    const char* end = line.data() + line.size();
    size_t pos = 0;
    for (;;) {
        size_t i = pos;
        while (i < line.size() && line[i] != '|' && line[i] != '\0') {
            ++i;
        }
        if (i == line.size()) {
            fields.push_back(
                LeftSpacesTrimmed(std::string_view(line.data() + pos, line.size() - pos + 1)));
            return;
        }
        fields.push_back(TrimSpaces(line.substr(pos, i - pos)));
        // "A|" gives "A" and an empty field; "A||" gives "A", an empty field and the end-of-text
        // character.
        if (i + 1 == line.size()) {
            // A delimiter right after another (or at the start) leaves a last field of the
            // end-of-text character alone; after text, an empty last field.
            fields.emplace_back(end, i == pos ? 1 : 0);
            return;
        }
        pos = i + 1;
    }
}

}  // namespace refdata
