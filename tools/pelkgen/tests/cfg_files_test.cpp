// The demo's configuration files: the message types name every code a server sends, and the
// non-persistent codes and the instrumentation sections are there to be read.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pelk/common/server_codes.h"
#include "pelk/gen/cfg_files.h"

namespace {

std::string FileText(std::string_view name) {
    for (const pelk::gen::CfgFile& file : pelk::gen::CfgFiles()) {
        if (file.name == name) {
            return file.text();
        }
    }
    return {};
}

TEST(GeneratedCfgFiles, MessageTypesDescribeEveryServerCode) {
    std::set<std::string> described;
    const std::string text = FileText("AppMsgType.csv");
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        const std::string line = text.substr(at, end - at);
        described.insert(line.substr(0, line.find(',')));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    const auto codes = pelk::common::ServerCodeNames();
    EXPECT_GT(codes.size(), 130u);
    for (const std::string_view code : codes) {
        EXPECT_EQ(described.count(std::string(code)), 1u) << code;
    }
}

TEST(GeneratedCfgFiles, NonPersistentCodesAndInstrumentationSections) {
    EXPECT_EQ(FileText("NPMsgs.CFG"), "PRICQRYQ|IDXNEWSQ|\r\n");
    const std::string ini = FileText("Instrumentation.ini");
    for (const char* line : {"[INDICATOR]\r\nINDICATOR1=PRICQRYQ\r\n",
                             "[Q]\r\nQ1=", "[D]\r\nD1=", "[T]\r\nT1=EQORADRQ\r\n", "[A]\r\nA1="}) {
        EXPECT_NE(ini.find(line), std::string::npos) << line;
    }
}

}  // namespace
