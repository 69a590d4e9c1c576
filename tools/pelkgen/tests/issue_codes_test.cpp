// The generated issue codes: CR LF lines of code and description that name every category the
// generated issues exclude.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "pelk/gen/cfg_files.h"
#include "pelk/gen/masters.h"

namespace {

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, at);) {
        parts.push_back(part);
    }
    return parts;
}

TEST(GeneratedIssueCodes, EveryExcludedCategoryHasALine) {
    std::string text;
    for (const pelk::gen::CfgFile& file : pelk::gen::CfgFiles()) {
        if (file.name == "Issue.csv") {
            text = file.text();
        }
    }
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    std::set<std::string> codes;
    for (const std::string& line : Split(text, '\n')) {
        ASSERT_EQ(line.back(), '\r');
        const std::vector<std::string> fields = Split(line.substr(0, line.size() - 1), ',');
        ASSERT_EQ(fields.size(), 2u) << line;
        EXPECT_LE(fields[0].size(), 10u);
        codes.insert(fields[0]);
    }
    pelk::gen::Options o;
    size_t issues = 0;
    for (const pelk::gen::Instrument& i : pelk::gen::BuildUniverse(o).instruments) {
        if (i.segment != pelk::gen::Segment::Ipo) {
            continue;
        }
        ++issues;
        const std::vector<std::string> fields = Split(pelk::gen::IpoLine(i), '|');
        ASSERT_GT(fields.size(), 3u);
        for (const std::string& code : Split(fields[3], ':')) {
            EXPECT_EQ(codes.count(code), 1u) << code;
        }
    }
    EXPECT_GT(issues, 0u);
}

}  // namespace
