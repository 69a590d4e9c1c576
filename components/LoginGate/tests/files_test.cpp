// The log-on component's file routines: segment switches from the product map, roles from the
// role file, the fund catalogue join, the registry readers and the rules for server file names.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "fund_files.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"
#include "rights.h"
#include "text_routines.h"

namespace {

namespace fs = std::filesystem;
using namespace pelk::logingate;

// Binary mode keeps "\n" as a single byte on Windows. The temporary stream closes at the end of
// the statement, so the text is on disk before the caller reads it. An existing file is replaced.
void WriteFile(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Keys the decoded settings by setter name so that a case can look them up without knowing their
// position; the order itself is checked separately in the test.
std::map<std::string, int32_t> Settings(const ProductMapOutcome& o) {
    std::map<std::string, int32_t> out;
    for (const SegmentSetting& s : o.settings) {
        out[std::string(s.setter)] = s.value;
    }
    return out;
}

// Each case lists just the settings expected to be 1, and every other setting must be 0, so a bit
// that switches on one segment too many fails as well. The case remarks count bits from 1: "bit
// 10" is 1 << 9.
TEST(ProductMap, EachBitEnablesItsSegment) {
    struct Case {
        uint16_t map;
        std::map<std::string, int32_t> on;  // the settings given 1; all others 0
        bool commodity;
    };
    const std::vector<Case> cases = {
        {0x0010, {{"SetNseEQEnabled", 1}}, false},
        {1 << 9, {{"SetMCDEnabled", 1}}, true},  // bit 10: MCD only
        {1 << 10, {{"SetNCDEnabled", 1}, {"SetMCDEnabled", 1}}, true},
        {1 << 11, {{"SetMFEnabled", 1}}, false},  // bit 12
        {1 << 6, {{"SetMFEnabled", 1}}, false},   // bit 7
        {1 << 15, {}, false},                     // bit 16 enables nothing
        {(1 << 12) | (1 << 13), {{"SetRixSLEnabled", 1}, {"SetRixDAKAEnabled", 1}}, false},
        {(1 << 14) | (1 << 8) | 1 | (1 << 2) | (1 << 7),
         {{"SetCUREnabled", 1},
          {"SetMCXEnabled", 1},
          {"SetBseEnabled", 1},
          {"SetIPOEnabled", 1},
          {"SetNseFnoEnabled", 1}},
         false},
    };
    for (const Case& c : cases) {
        const ProductMapOutcome o = DecodeProductMap(c.map);
        // The first and last of the settings are pinned by index, because the map built by
        // Settings loses their order.
        EXPECT_EQ(o.settings[0].setter, "SetNseEQEnabled");
        EXPECT_EQ(o.settings[10].setter, "SetRixDAKAEnabled");
        for (const auto& [setter, value] : Settings(o)) {
            const auto it = c.on.find(setter);
            EXPECT_EQ(value, it != c.on.end() ? 1 : 0) << std::hex << c.map << " " << setter;
        }
        EXPECT_EQ(o.switches.commodity, c.commodity) << std::hex << c.map;
    }
    EXPECT_FALSE(DecodeProductMap(1 << 15).switches.Any());
    // A product map can have a segment on without having a derivative one: 1 << 12 satisfies Any
    // but not AnyDerivative, while 1 << 8 satisfies AnyDerivative.
    const SegmentSwitches rixOnly = DecodeProductMap(1 << 12).switches;
    EXPECT_TRUE(rixOnly.Any());
    EXPECT_FALSE(rixOnly.AnyDerivative());
    EXPECT_TRUE(DecodeProductMap(1 << 8).switches.AnyDerivative());  // MCX
}

// Writes a small role file and reads it back with a chosen role map. GoogleTest builds a new
// fixture for each test, so the folder is not shared between them.
class RoleFileTest : public ::testing::Test {
protected:
    // Puts the heading line in front, so callers pass role lines alone. Each call overwrites the
    // same file, which lets one test read several variants in turn.
    RoleFileOutcome Read(const std::string& lines, uint16_t map) {
        WriteFile(root_.path() / "ROLE0115.dat", "ROLE|20240115|9\n" + lines);
        return ReadRoleFile(root_.path() / "ROLE0115.dat", map);
    }
    // Builds a role map from bit numbers counted from 1, as the role file numbers them: Bits({2,
    // 3}) is 0x0002 | 0x0004 = 0x0006.
    static uint16_t Bits(std::initializer_list<int> bits) {
        uint16_t map = 0;
        for (const int b : bits) {
            map = static_cast<uint16_t>(map | (1 << (b - 1)));
        }
        return map;
    }
    const pelk::testing::TempRoot root_;
};

TEST_F(RoleFileTest, EachSetBitGrantsTheFirstCodeOfItsNumber) {
    // The lines are deliberately out of numeric order, so a role can only be found by its number
    // and not by its line position. "SU " carries the blank that belongs to its code.
    const std::string file = "3|RSP|Risk\n2|DEL|Dealer\n1|SU |Super\n9|BSP|Branch\n4|INV|Inv\n";
    struct Case {
        uint16_t map;
        int32_t result;
        bool userRole;
        bool alert;
    };
    // The cases tell the three outcomes apart: DEL alone gives result 0 with both flags off, INV
    // alone adds the alert download, and SU alone sets userRole while the result stays 102.
    const std::vector<Case> cases = {
        {Bits({2, 3}), 0, true, true},     // RSP and DEL
        {Bits({2, 3, 9}), 0, true, true},  // three roles, each from its own bit
        {Bits({2}), 0, false, false},      // DEL only
        {Bits({1}), 102, true, false},     // SU only: neither DEL nor INV
        {Bits({4}), 0, false, true},       // INV
        {Bits({16}), 102, false, false},   // a bit no line names
    };
    for (const Case& c : cases) {
        const RoleFileOutcome o = Read(file, c.map);
        EXPECT_EQ(o.result, c.result) << std::hex << c.map;
        EXPECT_EQ(o.userRole, c.userRole) << std::hex << c.map;
        EXPECT_EQ(o.alertDownload, c.alert) << std::hex << c.map;
    }
}

TEST_F(RoleFileTest, CodesAreMatchedExactlyAndAMissingFileChangesNothing) {
    // "SU" without its blank is no role; a line without a number gives 0, which no bit matches.
    EXPECT_FALSE(Read("1|SU|Super\nx|DEL|Dealer\n", Bits({1, 2})).userRole);
    // Both roles drop out here, SU for its missing blank and DEL for its unreadable number, so
    // neither DEL nor INV is granted and the result is 102.
    EXPECT_EQ(Read("1|SU|Super\nx|DEL|Dealer\n", Bits({1, 2})).result, 102);
    // DEL and RSP on one number: the bit goes to DEL.
    const RoleFileOutcome shared = Read("5|DEL|D\n5|RSP|R\n", Bits({5}));
    EXPECT_EQ(shared.result, 0);
    // RSP would have set userRole, as in the cases of the test above; false shows that DEL alone
    // received the bit.
    EXPECT_FALSE(shared.userRole);
    // A later line for a code replaces the earlier number.
    EXPECT_EQ(Read("6|INV|I\n7|INV|I\n", Bits({7})).result, 0);
    // An over-long line is cut, not read as two.
    EXPECT_EQ(Read("2|DEL|" + std::string(400, 'x') + "\n", Bits({2})).result, 0);

    // With all sixteen bits set, the result 100 must come from the missing file and not from a map
    // that matches no role.
    const RoleFileOutcome missing = ReadRoleFile(root_.path() / "none.dat", 0xFFFF);
    EXPECT_EQ(missing.result, 100);
    EXPECT_FALSE(missing.userRole);
    EXPECT_FALSE(missing.alertDownload);
}

// Fund file lines with the fields that the catalogue takes, others filled with their number.
std::string MfLine(const std::string& scheme, const std::string& name, int fields = 30) {
    std::string line;
    for (int f = 1; f <= fields; ++f) {
        // Filler values name their own field, "m1", "m2" and so on, so a column taken from the
        // wrong field shows up in a failure. The last field gets no separator, and a count of 31
        // makes a line one field too long.
        std::string value = "m" + std::to_string(f);
        if (f == 2)
            value = name;
        if (f == 9)
            value = scheme;
        if (f == 24)
            value = "Growth";
        if (f == 27)
            value = "Y";
        if (f == 30)
            value = "INF" + scheme;
        line += value + (f < fields ? "|" : "");
    }
    return line + "\n";
}
// Builds a 22-field line with the exchange in field 2 and the scheme in field 3; together they
// form the fund's key, such as S1D. "Yes" in field 17 is longer than the one character that the
// catalogue keeps.
std::string PmfLine(const std::string& scheme, const std::string& exchange) {
    std::string line;
    for (int f = 1; f <= 22; ++f) {
        std::string value = "p" + std::to_string(f);
        if (f == 2)
            value = exchange;
        if (f == 3)
            value = scheme;
        if (f == 17)
            value = "Yes";
        if (f == 22)
            value = "EQ";
        line += value + (f < 22 ? "|" : "");
    }
    return line + "\n";
}
// Each character of flags becomes one field. Seven flags after the four leading fields fill fields
// 5 to 11, so "x12" to "x17" really are fields 12 to 17; a shorter flags text would shift them.
std::string MfexhLine(const std::string& scheme, const std::string& exchange,
                      const std::string& flags) {
    std::string line = scheme + "|" + exchange + "|1000|500";
    for (const char f : flags) {
        line += std::string("|") + f;
    }
    for (int f = 12; f <= 17; ++f) {
        line += "|x" + std::to_string(f);
    }
    return line + "\n";
}

// Writes the four fund files, reads them into one catalogue and parses the joined file that it
// writes. The order in a test is Write, Read, then Lines.
class FundCatalogTest : public ::testing::Test {
protected:
    // Gives each file a heading line before its data, so an empty argument still produces a file,
    // one without records.
    void Write(const std::string& mf, const std::string& nav, const std::string& pmf,
               const std::string& mfexh) {
        WriteFile(folder() / "MF.dat", "MF HEADER\n" + mf);
        WriteFile(folder() / "NAV.dat", "NAV HEADER\n" + nav);
        WriteFile(folder() / "PMF.dat", "PMF HEADER\n" + pmf);
        WriteFile(folder() / "MFEXH.dat", "MFEXH HEADER\n" + mfexh);
    }
    bool Read() {
        return catalog_.ReadFundFiles(folder(), "PMF.dat", "MF.dat", "NAV.dat", "MFEXH.dat");
    }
    // Writes the catalogue next to its input files and reads it back by line. EXPECT is used
    // because ASSERT needs a function returning void.
    std::vector<std::string> Lines() {
        const fs::path out = folder() / std::string(kFundCatalogFileName);
        EXPECT_TRUE(catalog_.WriteFundCatalogFile(out));
        std::ifstream in(out);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Splits a catalogue line, keeping empty columns. A value is stored only when its "|" arrives,
    // so "a||" gives "a" and "", and text after the last separator fails the check below.
    static std::vector<std::string> Columns(const std::string& line) {
        std::vector<std::string> columns;
        std::string value;
        for (const char c : line) {
            if (c == '|') {
                columns.push_back(value);
                value.clear();
            } else {
                value += c;
            }
        }
        EXPECT_TRUE(value.empty()) << "a line ends with \"|\"";
        return columns;
    }
    fs::path folder() const { return root_.path(); }

    const pelk::testing::TempRoot root_;
    FundCatalog catalog_;
};

TEST_F(FundCatalogTest, JoinsTheFourFilesIntoOneLinePerFundInKeyOrder) {
    // The inputs overlap only in part. S1 is in all four files, S2 lacks NAV and MFEXH lines, S7
    // lacks MF and NAV lines, and S9 is in NAV alone. The PMF lines are out of key order.
    Write(MfLine("S1", "Scheme One") + MfLine("S1", "Duplicate") + MfLine("S2", "Scheme Two"),
          "S1|10.5|10.6|10.4|2024-01-15|12|9|0.1\nS9|1|1|1|1|1|1|1\n",
          PmfLine("S1", "G") + PmfLine("S1", "D") + PmfLine("S7", "D") + PmfLine("S2", "G"),
          MfexhLine("S1", "D", "YNYYNNY") + "S7|D|1000|500|Y|Y\n");
    ASSERT_TRUE(Read());
    const auto lines = Lines();
    // Four PMF lines give four funds; the NAV line of S9 adds none.
    ASSERT_EQ(lines.size(), 4u);
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines) {
        rows.push_back(Columns(line));
        // Stops the test on a short line, because the checks below index columns up to 45.
        ASSERT_EQ(rows.back().size(), 46u);
    }
    // Keys in byte order: S1D, S1G, S2G, S7D.
    const auto& s1d = rows[0];
    EXPECT_EQ(s1d[0], "Scheme One");  // the first MF line of a scheme stays
    EXPECT_EQ(s1d[5], "S1");
    EXPECT_EQ(s1d[6], "D");
    EXPECT_EQ(s1d[9], "1000");
    EXPECT_EQ(s1d[17], "Y");  // recommended flag: first character of "Yes"
    EXPECT_EQ(s1d[18], "G");  // dividend option: first character
    EXPECT_EQ(s1d[20] + s1d[21] + s1d[22] + s1d[23] + s1d[24] + s1d[25] + s1d[26], "YNYYNNY");
    EXPECT_EQ(s1d[27], "x12");
    EXPECT_EQ(s1d[32], "x17");  // the last field without its line feed
    // Columns 36 and 42 hold the first and last of the seven values that follow the scheme in the
    // NAV line.
    EXPECT_EQ(s1d[36], "10.5");
    EXPECT_EQ(s1d[42], "0.1");
    EXPECT_EQ(s1d[44], "EQ");
    EXPECT_EQ(s1d[45], "INFS1");
    // A fund with a scheme but no MFEXH line: exchange columns empty, flags blank.
    const auto& s1g = rows[1];
    EXPECT_EQ(s1g[6], "G");
    EXPECT_EQ(s1g[9], "");
    EXPECT_EQ(s1g[27], "");
    // A missing flag is written as one blank, unlike a missing text column, which is empty.
    EXPECT_EQ(s1g[20], " ");
    EXPECT_EQ(rows[2][36], "");  // no NAV line for S2
    // A fund whose scheme has no MF line: MF columns empty, 18-20 blank, 6 only from MFEXH.
    const auto& s7d = rows[3];
    EXPECT_EQ(s7d[0], "");
    EXPECT_EQ(s7d[5], "S7");
    // Three blanks, one from each column, show that these stay single characters even without an
    // MF line.
    EXPECT_EQ(s7d[17] + s7d[18] + s7d[19], "   ");
    EXPECT_EQ(s7d[20] + s7d[21] + s7d[22], "YY ");  // flags the line lacks are blanks
}

TEST_F(FundCatalogTest, RunsOfSeparatorsCountAsOneAndEmptyRecordsKeepTheirColumns) {
    // "a||b": field 1 is a and field 2 is b.
    Write("a||Name|t|c|p|x|x|20010101|S5|e|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|x|I\n", "",
          PmfLine("S5", "D") + PmfLine("S6", "E"), "");
    // If the empty field were counted, S5 would be field 10 and not field 9, the scheme would not
    // be found and the name below would be empty.
    ASSERT_TRUE(Read());
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    const auto s5 = Columns(lines[0]);
    EXPECT_EQ(s5[0], "Name");
    EXPECT_EQ(s5[4], "20010101");
    const auto s6 = Columns(lines[1]);
    // S6 has only its PMF line, yet its row keeps all 46 columns, so readers can rely on column
    // positions.
    EXPECT_EQ(s6.size(), 46u);
}

TEST_F(FundCatalogTest, AnMfLineOfTooManyFieldsStopsTheRead) {
    // The second MF line has 31 fields, one more than the full line of 30; the first is valid and
    // shows what remains after the failure.
    Write(MfLine("S1", "One") + MfLine("S2", "Two", 31), "", PmfLine("S1", "D"), "");
    EXPECT_FALSE(Read());
    EXPECT_EQ(catalog_.SchemeCount(), 1u);  // what was read before stays
    EXPECT_TRUE(catalog_.Funds().empty());  // the PMF file was not read
}

TEST(TextRoutines, RegistryNumberAcceptsOnlyUsableValues) {
    const pelk::testing::TempRoot root;
    const std::string key = "SOFTWARE\\Pelk\\Test";
    platform::WriteRegistryText(platform::Hive::LocalMachine, key, "Negative", "-12");
    platform::WriteRegistryText(platform::Hive::LocalMachine, key, "Folder", "C:\\Data\\");
    platform::WriteRegistryText(platform::Hive::LocalMachine, key, "Empty", "");
    platform::WriteRegistryText(platform::Hive::LocalMachine, key, "Number", "42");
    struct Case {
        std::string name;
        int result;
        std::string text;
    };
    // The "untouched" rows check that a refused value leaves the caller's string as it was.
    // "Folder" passes although it holds no number.
    for (const Case& c : std::vector<Case>{{"Missing", 1, "untouched"},
                                           {"Negative", 1, "untouched"},
                                           {"Empty", 1, "untouched"},
                                           {"Folder", 0, "C:\\Data\\"},
                                           {"Number", 0, "42"}}) {
        std::string out = "untouched";
        EXPECT_EQ(ReadRegistryNumber(key, c.name, out), c.result) << c.name;
        EXPECT_EQ(out, c.text) << c.name;
    }
    std::string out = "untouched";
    EXPECT_EQ(ReadRegistryNumber("SOFTWARE\\Pelk\\Nothing", "X", out), 1);
    // Success is 1 here, the reverse of ReadRegistryNumber above.
    EXPECT_EQ(ReadRegistryValue(key, "Folder", out), 1);
    EXPECT_EQ(out, "C:\\Data\\");

    bool usedDefault = false;
    // The stored path and the default folder are the same text, so only usedDefault tells which
    // one was returned. The value must be deleted after this check to reach the fallback.
    EXPECT_EQ(LocalFilePath(&usedDefault), "C:\\Corvane\\Pelk\\Data\\");  // the test seed
    EXPECT_FALSE(usedDefault);
    platform::DeleteRegistryValue(platform::Hive::LocalMachine, std::string(kMasterDownloadKey),
                                  std::string(kLocalFilePathValue));
    EXPECT_EQ(LocalFilePath(&usedDefault), std::string(kDefaultDataFolder));
    EXPECT_TRUE(usedDefault);
}

TEST(TextRoutines, NamesAndTexts) {
    EXPECT_EQ(ToUpperCopy("ab-12c"), "AB-12C");
    EXPECT_EQ(ToUpperCopy(std::string(80, 'a')).size(), 51u);
    EXPECT_EQ(DatForm("INV0115.zip"), "INV0115.dat");
    EXPECT_EQ(DatForm("zipINSE.zip"), "zipINSE.dat");  // the first "zip" after the first character
    EXPECT_EQ(DatForm("ROLE0115.dat"), "ROLE0115.dat");
    // The first ".dat" starts at index 8, so the cut keeps 8 + 4 = 12 characters and drops ".old".
    EXPECT_EQ(CutAfterDat("INSE0115.dat.old"), "INSE0115.dat");
    EXPECT_EQ(MonthDay(20240115), "0115");
    EXPECT_EQ(AfterLastSlash("sub/INSE.zip"), "INSE.zip");
    EXPECT_EQ(TrimEnd("NSE   "), "NSE");

    for (const char* good : {"INSE0115.zip", "sub/INSE0115.zip", "a b.dat"}) {
        EXPECT_TRUE(IsSafeServerName(good)) << good;
    }
    // The escape "\x01" ends at the "." because that is no hexadecimal digit; a letter from a to f
    // right after it would become part of the escape.
    for (const char* bad : {"", "../x.dat", "a/../x.dat", "/etc/x.dat", "a\\b.dat", "c:x.dat",
                            "a\x01.dat", "sub/", "./x.dat"}) {
        EXPECT_FALSE(IsSafeServerName(bad)) << bad;
    }
    for (const char* good : {"", "/", "/master/", "master/", "/master", "/a/b/"}) {
        EXPECT_TRUE(IsSafeServerFolder(good)) << good;
    }
    // After one slash is stripped from each end, "//" leaves nothing, "/a//b/" leaves "a//b" with
    // an empty middle component, and "/./" leaves ".".
    for (const char* bad : {"//", "/../", "/master/../../", "/a//b/", "\\host\\share\\",
                            "c:/master/", "/ma\x01ster/", "/./"}) {
        EXPECT_FALSE(IsSafeServerFolder(bad)) << bad;
    }
}

TEST(TextRoutines, ListsFilesOfAnExtensionAndSkipsHiddenOnes) {
    const pelk::testing::TempRoot root;
    const fs::path folder = root.path() / "list";
    // The folders must exist first, because opening an output file does not create its parent
    // folder.
    fs::create_directories(folder / "sub");
    fs::create_directories(folder / ".hidden");
    for (const char* name :
         {"a.dat", "b.DAT", "c.dat.zip", ".d.dat", "sub/e.dat", ".hidden/f.dat"}) {
        WriteFile(folder / name, "x");
    }
    std::vector<std::string> flat;
    EXPECT_EQ(ListFilesByExtension(flat, folder, "dat", false), 0);
    EXPECT_EQ(flat, std::vector<std::string>{"a.dat"});
    // A new vector is used for each listing because the function appends and does not clear.
    std::vector<std::string> deep;
    EXPECT_EQ(ListFilesByExtension(deep, folder, "dat", true), 0);
    // Directory iteration has no specified order, so the names are sorted before comparing.
    std::sort(deep.begin(), deep.end());
    // Files from subfolders appear by bare name, "e.dat" and not "sub/e.dat".
    EXPECT_EQ(deep, (std::vector<std::string>{"a.dat", "e.dat"}));
    std::vector<std::string> none;
    EXPECT_NE(ListFilesByExtension(none, folder / "missing", "dat", true), 0);
}

}  // namespace
