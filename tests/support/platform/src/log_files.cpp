/*
 * Gathers log text from a folder tree and formats bytes as hex, so that a test can search the logs
 * for a value in either form.
 */
#include "pelk/testsupport/log_files.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace pelk::testing {

std::string ReadLogFiles(const std::filesystem::path& root) {
    std::string all;
    // The walk has no set order, so callers should search the result rather than rely on which
    // file comes first.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // The extension is the last suffix only: a.log is read, a.log.1 is not.
        if (entry.is_regular_file() &&
            (entry.path().extension() == ".log" || name == "NoticeRouter.txt")) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            all += text.str();
        }
    }
    return all;
}

std::string HexDumpBytes(std::string_view bytes) {
    std::string hex;
    char pair[4];
    for (const unsigned char c : bytes) {
        // Two digits, a blank and the terminator fill the four chars of pair. The unsigned type of
        // c keeps a byte such as E9 from being widened to FFFFFFE9.
        std::snprintf(pair, sizeof pair, "%02X ", c);
        hex += pair;
    }
    if (!hex.empty()) {
        hex.pop_back();
    }
    return hex;
}

}  // namespace pelk::testing
