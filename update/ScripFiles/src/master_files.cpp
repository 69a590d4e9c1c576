#include "master_files.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace pelk::scripfiles {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// Non-empty pieces between "|".
std::vector<std::string> HeaderFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find('|', start);
        if (end == std::string::npos) {
            end = line.size();
        }
        if (end > start) {
            fields.push_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return fields;
}

// The header field that holds the expected number of data lines; nothing when it is missing.
const std::string* CountField(std::string_view fileName, const std::vector<std::string>& fields) {
    // "MFE" and "MF" files, and "PMF": the second-to-last field; "INV": the third; "IPO" and
    // every other kind: the last.
    if (fileName.starts_with("MF") || fileName.starts_with("PMF")) {
        return fields.size() >= 2 ? &fields[fields.size() - 2] : nullptr;
    }
    if (fileName.starts_with("INV")) {
        return fields.size() >= 3 ? &fields[2] : nullptr;
    }
    return fields.empty() ? nullptr : &fields.back();
}

}  // namespace

int VerifyRecordCount(const std::filesystem::path& dataFile) {
    std::ifstream in(dataFile, std::ios::binary);
    if (!in) {
        return -1;
    }
    std::string header;
    std::getline(in, header);
    const std::vector<std::string> fields = HeaderFields(header);
    const std::string* field = CountField(dataFile.filename().string(), fields);
    if (field == nullptr) {
        return -1;
    }
    const long expected = std::strtol(field->c_str(), nullptr, 10);
    // The data lines that end with a line feed, but at least one.
    long lines = 0;
    std::array<char, 65536> buffer;
    while (in) {
        in.read(buffer.data(), buffer.size());
        lines += std::count(buffer.data(), buffer.data() + in.gcount(), '\n');
    }
    return std::max(lines, 1L) == expected ? 1 : -1;
}

std::string_view OlderFilesKind(std::string_view fileName) {
    // Tested in this order; the first that begins the name is the kind. An "MFE" name is of
    // kind "MFE", though the "MF" deletion would take it too.
    static constexpr std::array<std::string_view, 15> kKinds = {
        "INV",   "INSEQ", "INSFO", "ROL",  "IPO",
        "MF",    "MFE",   "PMF",   "NAV",  "INSCO",
        "INSCU", "INST",  "SECT",  "CUST", kFundCatalogueKind};
    for (const std::string_view kind : kKinds) {
        if (StartsWithNoCase(fileName, kind) &&
            !(kind == "MF" && StartsWithNoCase(fileName, "MFE"))) {
            return kind;
        }
    }
    return {};
}

bool RaisesChangeFlag(std::string_view fileName) {
    return fileName.starts_with("MF") || fileName.starts_with("PMF") ||
           fileName.starts_with("NAV") || fileName.starts_with("IPO");
}

}  // namespace pelk::scripfiles
