// ReleaseCheck's comparison of the server's module list with the installation's, both lists
// from arbitrary bytes (split at the first NUL): the count of changes stays within the server's
// list, every change is reported as one whole line, and nothing is fetched (no installation).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pelk/fuzz/scratch.h"
#include "pelk/update/module_list.h"
#include "release_check.h"

namespace {

using pelk::fuzz::Require;

size_t Count(std::string_view text, std::string_view part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using pelk::releasecheck::TReleaseCheck;
    namespace update = pelk::update;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find('\0');
    const std::string_view serverText = bytes.substr(0, split);
    const std::string_view localText =
        split == std::string_view::npos ? std::string_view() : bytes.substr(split + 1);
    update::ModuleMap server;
    update::ModuleMap local;
    update::AddToMap(update::ParseModuleList(serverText, true).records, server);
    update::AddToMap(update::ParseModuleList(localText, false).records, local);
    // No installation folder: the updater and the launcher are refused, never fetched.
    TReleaseCheck::FilePath.clear();
    TReleaseCheck::csResults.clear();
    const int changed = TReleaseCheck::CompareEntries(server, local);
    Require(changed >= 0 && static_cast<size_t>(changed) <= server.size());
    Require(Count(TReleaseCheck::csResults, ">\r\n") >= static_cast<size_t>(changed));
    // A list compared with itself has nothing new.
    TReleaseCheck::csResults.clear();
    Require(TReleaseCheck::CompareEntries(server, server) == 0);
    return 0;
}
