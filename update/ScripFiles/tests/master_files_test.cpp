#include "master_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pelk/testsupport/temp_root.h"
#include "pelk/update/testing/zip_fixture.h"

namespace pelk::scripfiles {
namespace {

namespace fs = std::filesystem;

TEST(VerifyRecordCountTest, HeaderFieldOfTheKindAgainstTheDataLines) {
    struct Case {
        std::string name;
        std::string content;
        int expected;
    };
    const std::vector<Case> cases = {
        // second-to-last field for MF, MFE and PMF files (the last one is a date)
        {"PMF0312.dat", "PMF|3|20240312\nA\nB\nC\n", 1},
        {"PMF0312.dat", "PMF|3|20240312\nA\nB\n", -1},
        {"MFEXH.dat", "X||2||20240312\nA\nB\n", 1},
        {"MF0312.dat", "MF|1|2|x\nA\nB\n", 1},
        // the last field for IPO and every other kind
        {"IPO0312.dat", "IPO|9|2\nA\nB\n", 1},
        {"NSE0312.dat", "NSE|20240312|4\n1\n2\n3\n4\n", 1},
        {"NSE0312.dat", "NSE|4\r\n1\r\n2\r\n3\r\n4\r\n", 1},
        // the third field for INV files
        {"INV0312.dat", "INV|OFF|2|x|y\nA\nB\n", 1},
        // a last line without a line feed does not count, but the count is at least 1
        {"SECT0312.dat", "SECT|2\nA\nB", -1},
        {"SECT0312.dat", "SECT|1\nA", 1},
        {"SECT0312.dat", "SECT|1\n", 1},
        {"INV0312.dat", "INV|OFF|0|x\n", -1},  // never complete
        // a header without the field the kind needs, or without digits
        {"INV0312.dat", "INV|2\nA\nB\n", -1},
        {"NSE0312.dat", "\nA\n", -1},
        {"NSE0312.dat", "NSE|none\nA\n", -1},
    };
    const pelk::testing::TempRoot root;
    for (const Case& c : cases) {
        const fs::path file = root.path() / c.name;
        update::testing::WriteFileBytes(file, c.content);
        EXPECT_EQ(VerifyRecordCount(file), c.expected) << c.name << ": " << c.content;
    }
    EXPECT_EQ(VerifyRecordCount(root.path() / "missing.dat"), -1);
}

TEST(OlderFilesKindTest, FirstKindThatBeginsTheName) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"INV0312.zip", "INV"},   {"inv0312.zip", "INV"},
        {"INSEQ.dat", "INSEQ"},   {"INSFO1.dat", "INSFO"},
        {"ROLE0312.dat", "ROL"},  {"IPO0312.zip", "IPO"},
        {"MF0312.zip", "MF"},     {"MFEXH.zip", "MFE"},
        {"PMF0312.zip", "PMF"},   {"NAV0312.zip", "NAV"},
        {"INSCO.dat", "INSCO"},   {"INSCU.dat", "INSCU"},
        {"INST0312.dat", "INST"}, {"SECT0312.dat", "SECT"},
        {"CUST0312.dat", "CUST"}, {"KvoMFSCRIPFILES.dat", "KVOMFSCRIPFILES"},
        {"NSE_EQ0312.zip", ""},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(OlderFilesKind(name), kind) << name;
    }
}

TEST(RaisesChangeFlagTest, FundAndIssueFiles) {
    for (const std::string name :
         {"MF0312.zip", "MFEXH.zip", "PMF0312.zip", "NAV0312.zip", "IPO0312.zip"}) {
        EXPECT_TRUE(RaisesChangeFlag(name)) << name;
    }
    for (const std::string name : {"SECT0312.dat", "ROLE0312.dat", "NSE0312.zip", "mf0312.zip"}) {
        EXPECT_FALSE(RaisesChangeFlag(name)) << name;
    }
}

}  // namespace
}  // namespace pelk::scripfiles
