#pragma once
// The code lists of the configuration folder: one code and its description a line, separated by
// a comma, lines ended by a line feed (a carriage return before it is dropped).

#include <QString>

#include <optional>
#include <vector>

namespace refdata {

struct CodeLine {
    QString code;
    QString description;
};

// Every line up to the last line feed, in file order, both fields trimmed; the description
// stops at the next comma. Lines with fewer than two fields (an empty line too) are skipped.
// No value when the file is missing or cannot be read.
std::optional<std::vector<CodeLine>> ReadCodeFile(const QString& path);

}  // namespace refdata
