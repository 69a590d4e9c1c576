// pelkgen [--small|--day|--bench150k] [--seed N] [--date yyyymmdd] --data DIR --cfg DIR
//         [family...]
// Writes the named families of data files (all when none is named).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pelk/gen/bulk_orders.h"
#include "pelk/gen/cfg_files.h"
#include "pelk/gen/day_book.h"
#include "pelk/gen/investor_books.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/masters.h"
#include "pelk/gen/options.h"
#include "pelk/gen/start_of_day.h"
#include "pelk/gen/update_files.h"
#include "pelk/gen/watch_lists.h"

namespace {

// Each family adds its entry here.
const std::vector<std::pair<std::string_view, pelk::gen::Family>>& Families() {
    // The row order is the order in which main runs the families and Usage prints them, whatever
    // order the command line names them in. WriteInvestors has two overloads; the Family type of
    // the pair picks the one that takes only the options.
    static const std::vector<std::pair<std::string_view, pelk::gen::Family>> families = {
        {"masters", &pelk::gen::WriteMasters},       {"cfg", &pelk::gen::WriteCfgFiles},
        {"daybook", &pelk::gen::WriteDayBook},       {"startofday", &pelk::gen::WriteStartOfDay},
        {"books", &pelk::gen::WriteInvestorBooks},   {"users", &pelk::gen::WriteUsers},
        {"roles", &pelk::gen::WriteRoles},           {"investors", &pelk::gen::WriteInvestors},
        {"settlors", &pelk::gen::WriteSettlors},     {"sectors", &pelk::gen::WriteSectors},
        {"funds", &pelk::gen::WriteFunds},           {"kvobin", &pelk::gen::WriteKvobin},
        {"watchlists", &pelk::gen::WriteWatchLists}, {"bulkorders", &pelk::gen::WriteBulkOrders},
    };
    return families;
}

// Returns 2 for main to pass on as the exit code, which keeps a wrong command line apart from a
// family that failed (1).
int Usage() {
    std::fprintf(stderr,
                 "usage: pelkgen [--small|--day|--bench150k] [--seed N] [--date yyyymmdd] "
                 "--data DIR --cfg DIR [family...]\nfamilies:");
    for (const auto& [name, fn] : Families()) {
        // A string_view need not end in a null byte, so the length goes along as the precision,
        // which printf takes as an int.
        std::fprintf(stderr, " %.*s", static_cast<int>(name.size()), name.data());
    }
    std::fprintf(stderr, "\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    pelk::gen::Options options;
    std::vector<std::string_view> wanted;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i on to the value, so the loop does not read it again as an option or family.
        // After the last argument it gives an empty text: "--seed" at the end sets seed 0, and
        // "--data" at the end leads to the usage text.
        auto next = [&]() -> std::string_view { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--small") {
            options.size = pelk::gen::Size::Small;
        } else if (arg == "--day") {
            options.size = pelk::gen::Size::Day;
        } else if (arg == "--bench150k") {
            options.size = pelk::gen::Size::Bench150k;
        } else if (arg == "--seed") {
            options.seed = std::strtoull(std::string(next()).c_str(), nullptr, 10);
        } else if (arg == "--date") {
            options.sessionDate = std::atoi(std::string(next()).c_str());
        } else if (arg == "--data") {
            options.dataFolder = next();
        } else if (arg == "--cfg") {
            options.cfgFolder = next();
        } else if (arg.starts_with("--")) {
            // Must come after the known options, as it catches every other argument that starts
            // with two dashes.
            return Usage();
        } else {
            wanted.push_back(arg);
        }
    }
    // Both folders are required whichever families are named, and this is checked before any
    // family writes.
    if (options.dataFolder.empty() || options.cfgFolder.empty()) {
        return Usage();
    }
    bool ok = true;
    for (const auto& [name, fn] : Families()) {
        bool selected = wanted.empty();
        for (const auto w : wanted) {
            // A family named twice still runs once.
            selected = selected || w == name;
        }
        // A failure is reported and remembered, but the families after it still run.
        if (selected && !fn(options)) {
            std::fprintf(stderr, "pelkgen: writing %.*s failed\n", static_cast<int>(name.size()),
                         name.data());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
