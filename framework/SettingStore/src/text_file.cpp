#include "text_file.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "pelk/platform/paths.h"

namespace pelk::settings {

std::optional<std::vector<std::string>> ReadTerminatedLines(std::string_view specPath) {
    const std::filesystem::path file = platform::MapPath(specPath);
    if (file.empty()) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        size_t stop = end;
        if (stop > start && text[stop - 1] == '\r') {
            --stop;
        }
        lines.emplace_back(text, start, stop - start);
        start = end + 1;
    }
    return lines;
}

int32_t DecimalPrefix(std::string_view text) {
    const std::string copy(text);
    return static_cast<int32_t>(std::strtol(copy.c_str(), nullptr, 10));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace pelk::settings
