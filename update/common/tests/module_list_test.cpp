#include "pelk/update/module_list.h"

#include <gtest/gtest.h>

#include <string>

namespace pelk::update {
namespace {

TEST(ModuleList, LineBytes) {
    const std::string line =
        FormatModuleLine({"Pelk.zip", "Pelk.exe", "Pelk\\Main\\Pelk.zip", "1.0.0.55"});
    const std::string expected = "<Pelk.zip:Pelk.exe;Pelk\\Main\\Pelk.zip=1.0.0.55>\r\n";
    ASSERT_EQ(line.size(), expected.size());
    EXPECT_EQ(std::vector<char>(line.begin(), line.end()),
              std::vector<char>(expected.begin(), expected.end()));
    // What is written reads back the same.
    const ModuleList back = ParseModuleList(line, false);
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0].SourceName, "Pelk.zip");
    EXPECT_EQ(back.records[0].ModuleName, "Pelk.exe");
    EXPECT_EQ(back.records[0].RelativePath, "Pelk\\Main\\Pelk.zip");
    EXPECT_EQ(back.records[0].Stamp, "1.0.0.55");
}

TEST(ModuleList, Reading) {
    struct Case {
        const char* name;
        std::string text;
        bool tag;
        std::string company;
        std::vector<std::string> modules;  // module names in file order
    };
    const std::string twoLines = "<a.txt:a.txt;a.txt=1>\r\n<b:b;C:\\x\\b=2>\r\n";
    const Case cases[] = {
        {"tag then two lines", "<TAG>\r\n" + twoLines, true, "<TAG>", {"a.txt", "b"}},
        {"first line taken as the tag", twoLines, true, "<a.txt:a.txt;a.txt=1>", {"b"}},
        {"no tag", twoLines, false, "", {"a.txt", "b"}},
        {"no stamp part skipped", "T <a:a;a>\r\n<b:b;b=1>", true, "T", {"b"}},
        {"abandoned fields not reused", "T <a:a;a>=1>", true, "T", {}},
        {"cut off at the end", "T <a:a;a=1", true, "T", {}},
        {"over-long field drops the record",
         "T <" + std::string(100, 'x') + ":y;z=1><k:k;k=1>",
         true,
         "T",
         {"k"}},
        {"99 characters fit", "T <" + std::string(99, 'x') + ":y;z=1>", true, "T", {"y"}},
        {"path may hold a colon", "T <s:m;C:\\a=1>", true, "T", {"m"}},
    };
    for (const Case& c : cases) {
        const ModuleList list = ParseModuleList(c.text, c.tag);
        EXPECT_EQ(list.company, c.company) << c.name;
        std::vector<std::string> names;
        for (const auto& r : list.records) {
            names.push_back(r.ModuleName);
        }
        EXPECT_EQ(names, c.modules) << c.name;
    }
}

TEST(ModuleList, AtMost255RecordsAndTheLaterNameWins) {
    std::string text = "TAG\n";
    for (int i = 0; i < 300; ++i) {
        text += "<s:m" + std::to_string(i) + ";p=1>\r\n";
    }
    EXPECT_EQ(ParseModuleList(text, true).records.size(), kMaxListRecords);

    ModuleMap map;
    AddToMap(
        ParseModuleList("<a:x;one=1><b:x;two=2><p:Pelk.exe;q=3><r:r.dll.txt;s=4>", false).records,
        map);
    ASSERT_EQ(map.size(), 3u);
    EXPECT_EQ(map["x"].RelativePath, "two");
    EXPECT_TRUE(map["Pelk.exe"].IsExecutable);
    EXPECT_TRUE(map["r.dll.txt"].IsExecutable);
    EXPECT_FALSE(IsExecutableName(".exe"));
    EXPECT_FALSE(IsExecutableName("libUpdater.so"));
}

TEST(ModuleList, TimeStamps) {
    struct Case {
        const char* server;
        const char* local;
        bool later;
    };
    for (const Case& c : {
             Case{"07/15/2011  10:00", "07/15/2011  09:59", true},
             Case{"07/15/2011  10:00", "07/16/2011  08:00", false},
             Case{"07/15/2011  10:00", "07/15/2011  10:00", false},
             Case{"01/01/2012  00:00", "12/31/2011  23:59", true},
             Case{"12/31/2011  23:59", "01/01/2012  00:00", false},
             Case{"07/15/2011  13:05:30.250", "07/15/2011  13:05:30.249", true},
             Case{"nostamp", "07/15/2011  10:00", false},
             Case{"07/15/2011  10:00", "nostamp", true},
         }) {
        EXPECT_EQ(CompareLMTS(c.server, c.local), c.later) << c.server << " vs " << c.local;
    }
    EXPECT_EQ(Date_to_Num("07/15/2011"), 20110715);
    EXPECT_EQ(Time_to_Num("13:05"), 1305);
    EXPECT_EQ(Time_to_Num("13:05:30.250"), 130530250);
    EXPECT_EQ(Date_to_Num("07/1"), 71);  // positions beyond the end contribute nothing
    EXPECT_EQ(Time_to_Num("x1:00"), 0);
}

}  // namespace
}  // namespace pelk::update
