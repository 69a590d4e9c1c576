// The generated files of the log-on road read by the log-on component's own readers: the users
// file and demo password (salted hashes only, owner-only files), the role file against the
// users' role maps, the fund files joined into the catalogue, and the investor and settlor files
// in the shape the main program's readers need.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <set>
#include <sstream>

#include "fund_files.h"
#include "pelk/gen/cfg_files.h"
#include "pelk/gen/logon_files.h"
#include "pelk/gen/session_date.h"
#include "pelk/sim/logon.h"
#include "pelk/testsupport/temp_root.h"
#include "rights.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison. Binary mode keeps line endings as written.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The newline that ends the last line adds no empty entry, so the size is the header plus the
// records.
std::vector<std::string> Lines(const fs::path& file) {
    std::istringstream in(ReadAll(file));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Fields split at every "|", empty ones kept.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t bar = line.find('|', start);
        // For "1||2" the bars are at 1 and 2: the fields are "1", then "" from start 2, then "2"
        // from start 3 to the end. A line that ends in a bar gives an empty last field.
        fields.push_back(line.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) {
            return fields;
        }
        start = bar + 1;
    }
}

mode_t ModeOf(const fs::path& file) {
    struct stat st {};
    ::stat(file.c_str(), &st);
    // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
    return st.st_mode & 0777;
}

class GeneratedFiles : public ::testing::Test {
protected:
    void SetUp() override {
        options_.dataFolder = root_.path() / "generated";
        options_.cfgFolder = root_.path() / "cfg";
        options_.seed = 7;
        // The day's names are worked out from options_, so the folders and the seed must be set
        // first.
        day_ = pelk::gen::LogonNames(pelk::gen::SessionDate(options_));
    }
    fs::path File(const std::string& name) const { return options_.dataFolder / name; }

    const pelk::testing::TempRoot root_;
    pelk::gen::Options options_;
    pelk::gen::LogonFileNames day_;
};

TEST_F(GeneratedFiles, UsersKeepSaltedHashesAndTheDemoPasswordIsTheOwnersAlone) {
    ASSERT_TRUE(pelk::gen::WriteUsers(options_));
    const fs::path users = File(std::string(pelk::gen::kUsersFileName));
    const fs::path passwordFile = File(std::string(pelk::gen::kDemoPasswordFileName));
    EXPECT_EQ(ModeOf(users), 0600u);
    EXPECT_EQ(ModeOf(passwordFile), 0600u);
    // The password's line, then the note that it is the first password only.
    const std::string kept = ReadAll(passwordFile);
    // The 13 is a password of 12 characters and its newline; the last 1 is the newline after the
    // note.
    ASSERT_EQ(kept.size(), 13u + pelk::gen::kDemoPasswordNote.size() + 1) << kept;
    const std::string password = kept.substr(0, 12);
    EXPECT_EQ(kept.substr(12), "\n" + std::string(pelk::gen::kDemoPasswordNote) + "\n");
    EXPECT_EQ(ReadAll(users).find(password), std::string::npos);

    const auto read = pelk::gen::ReadUsersFile(users);
    ASSERT_TRUE(read.has_value());
    const auto defaults = pelk::gen::DefaultUsers();
    ASSERT_EQ(read->size(), defaults.size());
    std::set<std::string> salts;
    // The file must keep the order of DefaultUsers, as records are compared by index.
    for (size_t i = 0; i < read->size(); ++i) {
        const pelk::gen::UserRecord& u = (*read)[i];
        EXPECT_EQ(u.id, defaults[i].id);
        EXPECT_EQ(u.productMap, defaults[i].productMap);
        EXPECT_EQ(u.state, defaults[i].state);
        EXPECT_TRUE(pelk::gen::CheckPassword(password, u.hash)) << u.id;
        // One character more must fail, which shows that the check does not stop at a matching
        // beginning.
        EXPECT_FALSE(pelk::gen::CheckPassword(password + "x", u.hash)) << u.id;
        EXPECT_LE(u.id.size(), 12u);
        // Everything before the last "$" is taken as the salt part: "a$b$c" gives "a$b". Two users
        // with the same salt would leave the set smaller than the list.
        salts.insert(u.hash.substr(0, u.hash.rfind('$')));
    }
    EXPECT_EQ(salts.size(), read->size());  // every hash has its own salt
    // An empty stored hash must refuse even the right password.
    EXPECT_FALSE(pelk::gen::CheckPassword(password, ""));

    // The simulator's preparation writes them once and leaves them after.
    pelk::sim::LogonDataOptions data;
    data.root = root_.path();
    ASSERT_TRUE(pelk::sim::PrepareLogonData(data));
    const std::string first = ReadAll(pelk::sim::UsersFile(root_.path()));
    // The second call must leave the same bytes; new salts or a new password would change them.
    ASSERT_TRUE(pelk::sim::PrepareLogonData(data));
    EXPECT_EQ(ReadAll(pelk::sim::UsersFile(root_.path())), first);
    EXPECT_EQ(ModeOf(pelk::sim::DemoPasswordFile(root_.path())), 0600u);
}

TEST_F(GeneratedFiles, TheDemoWritesEachMissingSettingsFileAndKeepsTheOthers) {
    pelk::sim::LogonDataOptions data;
    data.root = root_.path();
    data.workstationFiles = true;
    ASSERT_TRUE(pelk::sim::PrepareLogonData(data));
    const fs::path cfg = root_.path() / "Corvane" / "Pelk" / "CFG";
    for (const auto files : {pelk::gen::CfgFiles(), pelk::gen::UserCfgFiles()}) {
        for (const auto& file : files) {
            // The comparison is byte for byte, so a change of line endings fails too.
            EXPECT_EQ(ReadAll(cfg / file.name), file.text()) << file.name;
        }
    }
    // An older installation: one file never written, two changed by their user.
    const std::string kept = "1,Our own text\r\n";
    const std::string defaults = "1|MKT|IOC|\r\n0|\r\n";
    // Each temporary stream closes at the end of its statement, so the text is on disk before the
    // next preparation looks at the files.
    std::ofstream(cfg / "TuxErrorCode.csv", std::ios::binary | std::ios::trunc) << kept;
    std::ofstream(cfg / "OEDflts.cfg", std::ios::binary | std::ios::trunc) << defaults;
    // The removed file must come back with its default text, while the two changed above stay as
    // they are.
    fs::remove(cfg / "ProxySettings.CFG");
    ASSERT_TRUE(pelk::sim::PrepareLogonData(data));
    EXPECT_EQ(ReadAll(cfg / "TuxErrorCode.csv"), kept);
    EXPECT_EQ(ReadAll(cfg / "OEDflts.cfg"), defaults);
    EXPECT_EQ(ReadAll(cfg / "ProxySettings.CFG"), "NoProxy| ||\r\n");
}

TEST_F(GeneratedFiles, TheRoleFileGrantsEachUserItsRoles) {
    ASSERT_TRUE(pelk::gen::WriteRoles(options_));
    struct Case {
        std::string user;
        int32_t result;
        bool userRole;
        bool alert;
    };
    // The ids must be spelt as in DefaultUsers, where the loop below looks up each user's role
    // map.
    const std::vector<Case> cases = {
        {"DEALER01", 0, true, true}, {"INV0001", 0, false, true}, {"RIXDLR01", 0, false, false}};
    for (const Case& c : cases) {
        for (const auto& u : pelk::gen::DefaultUsers()) {
            if (u.id == c.user) {
                // The role file is the same for the three cases; the role map passed in makes the
                // difference between their rights.
                const auto o = pelk::logingate::ReadRoleFile(File(day_.role), u.roleMap);
                EXPECT_EQ(o.result, c.result) << c.user;
                EXPECT_EQ(o.userRole, c.userRole) << c.user;
                EXPECT_EQ(o.alertDownload, c.alert) << c.user;
            }
        }
    }
}

TEST_F(GeneratedFiles, TheFundFilesJoinIntoOneCatalogueLinePerFund) {
    ASSERT_TRUE(pelk::gen::WriteFunds(options_));
    pelk::logingate::FundCatalog catalog;
    ASSERT_TRUE(
        catalog.ReadFundFiles(options_.dataFolder, day_.pmf, day_.mf, day_.nav, day_.mfexh));
    EXPECT_EQ(catalog.SchemeCount(), 20u);
    ASSERT_EQ(catalog.Funds().size(), 40u);  // every scheme on two exchanges
    // The number of funds would not show a row that was joined only in part, so single columns are
    // checked. The highest index, 45, means that a row needs at least 46 columns.
    for (const auto& [key, columns] : catalog.Funds()) {
        EXPECT_FALSE(columns[0].empty()) << key;    // scheme name
        EXPECT_FALSE(columns[5].empty()) << key;    // scheme code
        EXPECT_FALSE(columns[9].empty()) << key;    // from the exchange file
        EXPECT_FALSE(columns[36].empty()) << key;   // NAV
        EXPECT_EQ(columns[45].size(), 12u) << key;  // ISIN
    }
}

TEST_F(GeneratedFiles, InvestorsAndSettlorsHaveTheShapeTheirReadersNeed) {
    ASSERT_TRUE(pelk::gen::WriteInvestors(options_));
    ASSERT_TRUE(pelk::gen::WriteSettlors(options_));
    ASSERT_TRUE(pelk::gen::WriteSectors(options_));
    const auto investors = Lines(File(day_.investor));
    // A header and 50 investors; the header's third field must state the 50 without counting
    // itself.
    ASSERT_EQ(investors.size(), 51u);
    const auto header = Fields(investors[0]);
    ASSERT_GE(header.size(), 12u);
    EXPECT_EQ(header[2], "50");  // the line count the download checks
    EXPECT_EQ(header[3], "LOC001");
    const auto expected = pelk::gen::BuildInvestors(options_);
    for (size_t i = 1; i < investors.size(); ++i) {
        const auto f = Fields(investors[i]);
        ASSERT_GE(f.size(), 13u) << i;
        EXPECT_EQ(f[0], expected[i - 1].id);
        EXPECT_LE(expected[i - 1].name.size(), 20u);
        for (const std::string& field : f) {
            EXPECT_FALSE(field.empty()) << investors[i];
        }
    }
    EXPECT_EQ(expected.front().id, "INV0001");
    EXPECT_EQ(expected.back().id, "INV0050");

    // These files carry their line count in the header's last field, not in the third as the
    // investor file does.
    for (const std::string& file : {day_.settlor, day_.sector, day_.custodian}) {
        const auto lines = Lines(File(file));
        // At least three lines means a header and two records, for which the header must say "2".
        ASSERT_GE(lines.size(), 3u) << file;
        EXPECT_EQ(Fields(lines[0]).back(), std::to_string(lines.size() - 1)) << file;
        for (size_t i = 1; i < lines.size(); ++i) {
            const auto f = Fields(lines[i]);
            EXPECT_GE(f.size(), 3u) << lines[i];
            // A bar at the end of a record would make its last field empty and fail here.
            EXPECT_FALSE(f.back().empty()) << lines[i];
        }
    }
}

}  // namespace
