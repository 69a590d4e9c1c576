// The generated default watch list: its instruments and that a user's MW.INI is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pelk/gen/watch_lists.h"

namespace {

TEST(GeneratedWatchList, DefaultListOfMixedInstrumentsAndKeepsAUsersFile) {
    pelk::gen::Options o;
    const std::string text = pelk::gen::WatchListText(pelk::gen::BuildUniverse(o));
    EXPECT_EQ(text.rfind("[MYWATCH(DEFAULT)]\r\n", 0), 0u);
    size_t pairs = 0;
    for (size_t at = text.find("\r\nUSymbol"); at != std::string::npos;
         at = text.find("\r\nUSymbol", at + 1)) {
        ++pairs;
    }
    EXPECT_GE(pairs, 18u);
    EXPECT_NE(text.find("/BSE\r\n"), std::string::npos);
    EXPECT_NE(text.find("FUTCUR"), std::string::npos);
    EXPECT_NE(text.find("FUTIDX"), std::string::npos);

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
