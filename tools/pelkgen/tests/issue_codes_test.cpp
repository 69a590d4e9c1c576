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

// The issues open on the session date: both kinds, every discount kind, both part payments and
// more than one set of excluded categories; the two halves of each line's terms agree.
// A day's data, whose issues come in every kind.
TEST(GeneratedIpoIssues, OpenIssuesCoverEveryKindOfTerms) {
    pelk::gen::Options o;
    o.size = pelk::gen::Size::Day;
    const pelk::gen::Universe u = pelk::gen::BuildUniverse(o);
    std::set<std::string> kinds, discounts, partPays, excluded;
    for (const pelk::gen::Instrument& i : u.instruments) {
        if (i.segment != pelk::gen::Segment::Ipo) {
            continue;
        }
        const std::vector<std::string> f = Split(pelk::gen::IpoLine(i), '|');
        ASSERT_EQ(f.size(), 55u);
        EXPECT_EQ(f[26], std::to_string(i.token));
        // Retail (44 to 47) and non-institutional (48 to 51) terms alike.
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(f[static_cast<size_t>(44 + k)], f[static_cast<size_t>(48 + k)]);
        }
        const bool fixed = f[11] == "N";
        if (fixed) {
            EXPECT_EQ(f[6], f[7]) << "a fixed price has no band";
            EXPECT_EQ(f[44], "N") << "nor a discount";
            EXPECT_EQ(f[46], "N") << "nor a part payment";
        } else {
            EXPECT_EQ(f[11], "Y");
            EXPECT_LT(std::stod(f[6]), std::stod(f[7]));
        }
        if (f[44] == "N") {
            EXPECT_EQ(f[45], "0");
        } else {
            EXPECT_GT(std::stod(f[45]), 0.0);
        }
        if (i.ipoBidStart <= u.sessionDate && u.sessionDate <= i.ipoBidEnd) {
            kinds.insert(f[11]);
            discounts.insert(f[44]);
            partPays.insert(f[46]);
            excluded.insert(f[3]);
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"N", "Y"}));
    EXPECT_EQ(discounts, (std::set<std::string>{"N", "P", "V"}));
    EXPECT_TRUE(partPays.count("P") && partPays.count("V"));
    EXPECT_GT(excluded.size(), 1u);
}

}  // namespace
