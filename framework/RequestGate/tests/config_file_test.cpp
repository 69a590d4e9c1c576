// The configuration-file reader.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "config_file.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using pelk::requestgate::TConfigFile;

class ConfigFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = root_.path() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const pelk::testing::TempRoot root_;
};

TEST_F(ConfigFileTest, ReadsSectionsKeysAndCommentsAsWritten) {
    const std::string file = Write("a.ini",
                                   "; head comment\r\n"
                                   "loose=before any header\r\n"
                                   "[ Spaced Name ] # trailing ] note\n"
                                   "key = value\n"
                                   "   \n"
                                   "x;y=not a key\n"
                                   "url=a=b;c#d[e\n"
                                   "[Unclosed\n"
                                   "stays=here\n"
                                   "odd[Inner]=no key\n"
                                   "[]\n"
                                   "[INDICATOR]\n"
                                   "Indicator1=EQORADRQ\n"
                                   "empty=\n");
    TConfigFile config("");
    ASSERT_TRUE(config.Load(file.c_str()));
    EXPECT_EQ(config.HeaderComment(0), " head comment");
    EXPECT_EQ(config.GetText("", "loose", "-"), "before any header");
    // The name runs to the last "]" of the line.
    EXPECT_EQ(config.SectionName(1), " Spaced Name ] # trailing ");
    const std::string spaced = config.SectionName(1);
    EXPECT_EQ(config.FindKey(1, "key"), -1);
    EXPECT_EQ(config.GetText(spaced, "key ", "-"), " value");
    EXPECT_EQ(config.SectionComment(spaced, 0), "y=not a key");
    EXPECT_EQ(config.GetText(spaced, "url", "-"), "a=b;c#d[e");
    EXPECT_EQ(config.GetText(spaced, "stays", "-"), "here");
    EXPECT_EQ(config.SectionName(2), "Inner");
    EXPECT_EQ(config.KeyCount(2u), 0u);
    EXPECT_EQ(config.SectionName(3), "");
    EXPECT_EQ(config.FindSection("indicator"), 4);
    EXPECT_EQ(config.GetText("Indicator", "INDICATOR1", "-"), "EQORADRQ");
    EXPECT_EQ(config.GetText("INDICATOR", "empty", "-"), "");
    EXPECT_EQ(config.GetInt("INDICATOR", "empty", 5), 0);
    EXPECT_EQ(config.GetInt("INDICATOR", "missing", 5), 5);
    EXPECT_DOUBLE_EQ(config.GetReal("INDICATOR", "missing", 0.1234567), 0.123457);
    EXPECT_EQ(config.FindKey(static_cast<uint32_t>(-1), "key"), -1);
    EXPECT_EQ(config.GetText(99, 0, "dflt"), "dflt");
}

TEST_F(ConfigFileTest, StopsAtALineThatDoesNotBeginPrintable) {
    for (const auto& [text, code] :
         {std::pair<std::string, int>{"[A]\nk=v\n\tx=y\n[B]\n", 9}, {"\xEF\xBB\xBF[A]\n", -17}}) {
        const std::string file = Write("b.ini", text);
        TConfigFile config("");
        testing::internal::CaptureStdout();
        EXPECT_FALSE(config.Load(file.c_str()));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Failing on char " + std::to_string(code) + "\n");
    }
    TConfigFile config("");
    const std::string partial = Write("c.ini", "[A]\nk=v\n\tx=y\n[B]\n");
    testing::internal::CaptureStdout();
    config.Load(partial.c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(config.GetText("a", "K", "-"), "v");  // what came before stays
    EXPECT_EQ(config.FindSection("B"), -1);
    EXPECT_FALSE(config.Load((root_.path() / "missing.ini").c_str()));
    TConfigFile commentsOnly("");
    EXPECT_FALSE(commentsOnly.Load(Write("d.ini", "; only a comment\n").c_str()));
    EXPECT_EQ(commentsOnly.HeaderComment(0), " only a comment");
}

TEST_F(ConfigFileTest, RepeatedHeadersAddSectionsWhoseKeysGoToTheFirst) {
    const std::string file = Write("e.ini", "[Q]\n#one\nQ1=A\n[q]\nQ2=B\n;two\n");
    TConfigFile config((root_.path() / "saved.ini").string());
    ASSERT_TRUE(config.Load(file.c_str()));
    EXPECT_EQ(config.KeyCount("Q"), 2u);
    EXPECT_EQ(config.KeyCount(1u), 0u);
    ASSERT_TRUE(config.Save());
    EXPECT_EQ(Read((root_.path() / "saved.ini").string()),
              "[Q]\r\n;one\r\n;two\r\nQ1=A\r\nQ2=B\r\n\r\n[q]\r\n\r\n");
    EXPECT_TRUE(config.RemoveSection("q"));
    EXPECT_EQ(config.SectionName(0), "q");
    EXPECT_FALSE(config.RemoveSection("none"));
}

TEST_F(ConfigFileTest, SettersCreateOnlyWhenAskedAndFormatNumbers) {
    TConfigFile config("");
    EXPECT_FALSE(config.SetText("S", "k", "v", false));
    EXPECT_EQ(config.FindSection("S"), -1);
    EXPECT_TRUE(config.SetText("S", "k", "v", true));
    EXPECT_FALSE(config.SetText("S", "other", "v", false));
    EXPECT_TRUE(config.SetReal("S", "real", 2.5, true));
    EXPECT_TRUE(config.SetInt("S", "int", -7, true));
    EXPECT_EQ(config.GetText("S", "real", ""), "2.500000");
    EXPECT_EQ(config.GetText("S", "int", ""), "-7");
    EXPECT_TRUE(config.SetText("s", "K", "w", false));  // the stored spelling stays
    EXPECT_EQ(config.KeyName("S", 0), "k");
    EXPECT_EQ(config.GetText("S", "k", ""), "w");

    EXPECT_TRUE(config.SetFormatted("S", "fmt", "%d|%s", 12, "ab"));
    int number = 0;
    char text[8] = {};
    void* const destinations[16] = {&number, text};
    EXPECT_EQ(config.GetFormatted("S", "fmt", "%d|%7s", destinations), 2);
    EXPECT_EQ(number, 12);
    EXPECT_STREQ(text, "ab");
    // A formatted text of 2048 bytes or more is refused, never cut or overrun.
    EXPECT_FALSE(config.SetFormatted("S", "long", "%s", std::string(2048, 'x').c_str()));
    EXPECT_EQ(config.FindKey(0, "long"), -1);

    EXPECT_TRUE(config.RemoveKey("S", "k"));
    EXPECT_EQ(config.KeyName(0u, 0), "real");
    EXPECT_FALSE(config.Save());  // no path
}

}  // namespace
