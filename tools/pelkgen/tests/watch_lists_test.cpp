// The generated default watch list: the dealer's NSE equities first, then instruments of every
// other market a demo user trades, each unique symbol one line of the universe; a user's MW.INI
// is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/gen/cfg_files.h"
#include "pelk/gen/watch_lists.h"

namespace {

using pelk::gen::Instrument;
using pelk::gen::Segment;

struct Row {
    std::string key;
    std::string value;
};

std::vector<Row> Lines(const std::string& text) {
    std::vector<Row> rows;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        EXPECT_TRUE(line.ends_with('\r')) << line;  // CR LF, as the watch writes it
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        const size_t eq = line.find('=');
        rows.push_back({line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1)});
    }
    return rows;
}

TEST(GeneratedWatchList, TheDealersEquitiesFirstThenEveryMarketOfTheDemoUsers) {
    const pelk::gen::Universe universe = pelk::gen::BuildUniverse(pelk::gen::Options{});
    std::map<std::string, const Instrument*> byUnique;
    for (const Instrument& i : universe.instruments) {
        byUnique[std::to_string(pelk::gen::ProductIndexOf(i.segment)) + "-" +
                 std::to_string(i.token)] = &i;
    }
    const std::string text = pelk::gen::WatchListText(universe);
    // The installation's file is this list.
    std::string shipped;
    for (const pelk::gen::CfgFile& file : pelk::gen::CfgFiles()) {
        if (file.name == "MW.INI") {
            shipped = file.text();
        }
    }
    EXPECT_EQ(shipped, text);

    const std::vector<Row> lines = Lines(text);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().key, "[MY WATCH(DEFAULT)]");
    EXPECT_EQ(lines.back().key, "THEME");
    EXPECT_EQ(lines.back().value, "Pelk CLASSIC");
    const size_t pairs = (lines.size() - 2) / 2;
    ASSERT_EQ(lines.size(), pairs * 2 + 2);
    EXPECT_LE(pairs, 200u);  // the watch's limit

    std::vector<const Instrument*> rows;
    std::set<const Instrument*> seen;
    for (size_t n = 1; n <= pairs; ++n) {
        const Row& s = lines[2 * n - 1];
        const Row& u = lines[2 * n];
        ASSERT_EQ(s.key, "S" + std::to_string(n));
        ASSERT_EQ(u.key, "USymbol" + std::to_string(n));
        const auto found = byUnique.find(u.value);
        ASSERT_NE(found, byUnique.end()) << u.value;
        const Instrument& i = *found->second;
        EXPECT_TRUE(seen.insert(&i).second) << u.value << " twice";
        // Futures and normal-board equities only; the symbol as the watch shows it.
        EXPECT_EQ(i.strike1e4, 0) << u.value;
        EXPECT_EQ(i.spreadBuyToken, 0) << u.value;
        EXPECT_TRUE(i.board.empty() || i.board == "NR") << u.value;
        const std::string symbol = s.value.substr(0, s.value.find('/'));
        if (i.contractName.empty()) {
            EXPECT_EQ(symbol, i.symbol);
        } else {
            // "FUTIDX-NIFTY-25Jan2024-XX" shows as "NIFTY-25Jan2024-XX-FUTIDX".
            EXPECT_EQ(symbol, i.contractName.substr(7) + "-" + i.contractName.substr(0, 6));
        }
        rows.push_back(&i);
    }

    // The dealer's first eight rows are the universe's first NSE equities, in order.
    std::vector<const Instrument*> nse;
    for (const Instrument& i : universe.instruments) {
        if (i.segment == Segment::NseEquity && nse.size() < 8) {
            nse.push_back(&i);
        }
    }
    ASSERT_GE(rows.size(), 8u);
    EXPECT_EQ(std::vector<const Instrument*>(rows.begin(), rows.begin() + 8), nse);
    // The segments each demo user holds are all there; the same equity is on one exchange only.
    std::map<Segment, int> count;
    std::set<std::string> equities;
    for (const Instrument* i : rows) {
        ++count[i->segment];
        if (i->contractName.empty()) {
            EXPECT_TRUE(equities.insert(i->symbol).second) << i->symbol;
        }
    }
    for (const Segment s : {Segment::BseEquity, Segment::RixEquity, Segment::VeyEquity,
                            Segment::NseFo, Segment::NseCurrency, Segment::McxCurrency,
                            Segment::NcdCommodity, Segment::McdCommodity}) {
        EXPECT_GE(count[s], 2) << static_cast<int>(s);
    }
    EXPECT_EQ(count[Segment::Ipo], 0);
    // MCX currency last (see the generator).
    EXPECT_EQ(rows.back()->segment, Segment::McxCurrency);
}

TEST(GeneratedWatchList, AUsersFileIsKept) {
    pelk::gen::Options o;
    const auto folder = std::filesystem::temp_directory_path() / "pelkgen_watch_lists_test";
    std::filesystem::remove_all(folder);
    o.cfgFolder = folder;
    ASSERT_TRUE(pelk::gen::WriteWatchLists(o));
    std::ofstream(folder / "MW.INI", std::ios::trunc) << "[MINE]\r\n";
    ASSERT_TRUE(pelk::gen::WriteWatchLists(o));
    std::ifstream in(folder / "MW.INI");
    std::stringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), "[MINE]\r\n");
    std::filesystem::remove_all(folder);
}

}  // namespace
