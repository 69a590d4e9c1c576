// The setup program: its checks and splitter, the batch file, the defaults, and the window's
// first run, refusals and saving with and without administrator rights.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include <fstream>

#include "configure_steps.h"
#include "core/forms/FormRegistry.h"
#include "frmConfig.h"
#include "pelk/configure/defaults.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

using platform::Hive;

// Four dotted numbers with one above 255 are refused as an address and as a host name too, while
// "10.0.1" and "1.2.3.4.5", which do not have four parts, are expected to pass as host names.
TEST(ConfigureChecks, AddressesHostNamesAndPorts) {
    const struct {
        const char* text;
        bool ip;
        bool host;
    } cases[] = {
        {"10.0.0.1", true, false},     {"10.0.0.256", false, false}, {"10.0.1", false, true},
        {"pelk-sim.lan", false, true}, {"a_b", false, false},        {"", false, false},
        {"1.2.3.4.5", false, true},    {"1..2.3", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(configure::IsValidIPAddress(c.text), c.ip) << c.text;
        EXPECT_EQ(configure::IsValidHostName(c.text), c.host) << c.text;
    }
    // A port of all zeros is refused, which is also the default that SaveDefaultValues stores, so
    // an untouched default cannot be saved from the window. The number test is loose: "12.5"
    // passes.
    EXPECT_FALSE(configure::IsValidPort("0000"));
    EXPECT_TRUE(configure::IsValidPort("12.5"));
    EXPECT_TRUE(configure::IsValidPort("47100"));
    EXPECT_FALSE(configure::IsValidPort("x1"));
}

// The second argument is a set of separator characters, not one separator text: "a|b" is cut at
// the bar alone. Runs count as one cut, a backslash keeps the bar after it inside the piece, and
// the blanks around pieces go. The line-break case differs from the bar case: "a\r\n" leaves an
// empty last piece, "||a||b|" does not.
TEST(ConfigureChecks, SplitStringDropsRunsAndKeepsEscapedSeparators) {
    const struct {
        const char* text;
        QStringList pieces;
    } cases[] = {
        {"a|b", {"a", "b"}},
        {"||a||b|", {"a", "b"}},
        {"a\\|b|c", {"a|b", "c"}},
        {"a\r\n", {"a", ""}},
        {"", {""}},
        {" a | b ", {"a", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(configure::SplitString(c.text, "|\r\n", "\\", true), c.pieces) << c.text;
    }
}

// A batch without a line break yields nothing, even if its one line is a registration. The
// parameter comes back in upper case and keeps its leading space. Of the two registration lines in
// the longer batch only "REGSVR32/s a.dll" counts; the lower-case one with a space before "/s" is
// passed over.
TEST(ConfigureChecks, OnlyRegsvrLinesOfABatchWithLineBreaksCount) {
    EXPECT_TRUE(configure::RegistrationParameters("REGSVR32/S C:\\X.DLL").isEmpty());
    EXPECT_EQ(configure::RegistrationParameters("REGSVR32/S c:\\x.dll\r\n"),
              QStringList({" C:\\X.DLL"}));
    EXPECT_EQ(configure::RegistrationParameters(
                  "@echo off\r\nregsvr32 /s lower.dll\r\nREGSVR32/s a.dll\r\ndel x\r\n"),
              QStringList({" A.DLL"}));
}

// Gives each test a temporary root, scripted message boxes and a registry without the program's
// key. The members are built before SetUp and destroyed after TearDown, so the root and the prompt
// outlive the windows that use them.
class ConfigureProgram : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetAdministratorForTests(true);
        platform::DeleteRegistryKey(Hive::LocalMachine, "SOFTWARE\\Pelk");
        platform::CreateDirs("C:\\Corvane\\Pelk\\Support\\");
        // The import file for the first run. The stream is a temporary that closes at the end of
        // the statement, so the text is complete on disk before a window is created.
        std::ofstream(platform::MapPath("C:\\Corvane\\Pelk\\Support\\pelk.reg"))
            << "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\LinkCore]\n"
               "\"IPAddress\"=\"127.0.0.1\"\n\"ConvPort\"=\"47123\"\n";
    }
    void TearDown() override {
        // The registry of forms keeps windows between calls, so they are destroyed here; otherwise
        // the next test could get a window filled from this test's values.
        forms::FormRegistry::DestroyAll();
        platform::SetAdministratorForTests(std::nullopt);
    }
    std::string Read(const char* key, const char* name) {
        return platform::ReadRegistryText(Hive::LocalMachine, key, name).value_or("<none>");
    }
    const pelk::testing::TempRoot root_;
    uitest::ScriptedPrompt prompt_;
};

TEST_F(ConfigureProgram, DefaultsAreTheSeventeenValuesAndNoPassword) {
    // A password an earlier setup wrote, which nothing reads, goes.
    ASSERT_TRUE(platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Pelk\\SIMULATOR",
                                            "Password", "qwerty", platform::RegType::Sz));
    EXPECT_TRUE(pelk::configure::SaveDefaultValues());
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\SIMULATOR", "Password"), "<none>");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\SIMULATOR", "UserName"), "rixpelk");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\LinkCore", "ConvPort"), "0000");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\Kvo", "Make"), "No");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\LinkCore", "BindBCastIP"), "<none>");
    // The total runs over all five keys, so an extra value in one of them, such as a password left
    // behind, fails the test as well.
    size_t count = 0;
    for (const char* key : {"LinkCore", "Kvo", "MASTERDOWNLOAD", "LOG", "SIMULATOR"}) {
        count += platform::EnumRegistryValueNames(Hive::LocalMachine,
                                                  std::string("SOFTWARE\\Pelk\\") + key)
                     .size();
    }
    EXPECT_EQ(count, 17u);
}

TEST_F(ConfigureProgram, FirstRunImportsRefusesBadInputAndSaves) {
    frmConfig& w = forms::FormRegistry::Get<frmConfig>();
    ASSERT_TRUE(w.created());
    w.Show();
    EXPECT_EQ(w.edtIPadd().text(), "127.0.0.1");
    EXPECT_EQ(w.edtConvPort().text(), "47123");
    EXPECT_FALSE(w.chkLog().isChecked());
    // Minimised or maximised by the window manager anyway, the fixed window comes back as it was.
    for (const Qt::WindowState state : {Qt::WindowMinimized, Qt::WindowMaximized}) {
        // The state change may be undone only after events have been handled, hence the wait
        // instead of a direct comparison.
        w.container()->setWindowState(state);
        EXPECT_TRUE(
            uitest::WaitFor([&] { return w.container()->windowState() == Qt::WindowNoState; }));
    }
    // Each row has one bad entry and is otherwise acceptable, so the message shows which check
    // refused it.
    const struct {
        const char* ip;
        const char* port;
        const char* bind;
        const char* message;
    } refusals[] = {
        {"10.0.0.300", "47123", "", "Invalid Server IP"},
        {"10.0.0.1", "0000", "", "Enter the valid server port"},
        {"10.0.0.1", "47123", "1.2.3.999", "Invalid IP to Bind"},
    };
    for (const auto& r : refusals) {
        w.edtIPadd().setText(r.ip);
        w.edtConvPort().setText(r.port);
        w.txtIPToBind().setText(r.bind);
        w.SaveRegSettings();
        EXPECT_EQ(prompt_.messageTexts().back(), r.message);
    }
    // The refused attempts wrote nothing: the port is still the one imported from pelk.reg.
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\LinkCore", "ConvPort"), "47123");
    w.edtIPadd().setText("127.0.0.1");
    w.edtConvPort().setText("47124");
    w.txtIPToBind().setText("");
    w.chkLog().setChecked(true);
    w.SaveRegSettings();
    EXPECT_EQ(prompt_.messageTexts().back(), "Registered Successfully");
    // The name is spelled in another case than above on purpose of the lookup: value names match
    // without regard to case.
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\LinkCore", "ConvPORT"), "47124");
    // A blank bind address is stored as an empty value, not left out.
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\LinkCore", "BindBCastIP"), "");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\LOG", "Log_Trace"), "3");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\MASTERDOWNLOAD", "SERVERNAME"), "127.0.0.1");
    EXPECT_NE(Read("SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment", "path")
                  .find("C:\\Corvane\\Pelk\\Support"),
              std::string::npos);
}

TEST_F(ConfigureProgram, WithoutRightsTheErrorBoxShowsAndEarlierValuesStay) {
    frmConfig& w = forms::FormRegistry::Get<frmConfig>();
    w.Show();
    // Rights are withdrawn only after the window is shown, so the first-run import has already
    // stored 47123 and the failed save can be compared with it.
    platform::SetAdministratorForTests(false);
    w.edtConvPort().setText("47999");
    w.SaveRegSettings();
    EXPECT_EQ(prompt_.messageTexts().back(),
              "ERROR : Unable to set the Configuration values due to Invalid Privileges'");
    EXPECT_EQ(prompt_.calls().back().title, "frmConfig.SaveRegSettings");
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\LinkCore", "ConvPort"), "47123");
}

TEST_F(ConfigureProgram, MissingLayoutAsksAndNoWritesNothing) {
    frmConfig& w = forms::FormRegistry::Get<frmConfig>();
    w.Show();
    // The key goes after the window has loaded, so its fields still hold the imported address and
    // port when saving finds no layout.
    platform::DeleteRegistryKey(Hive::LocalMachine, "SOFTWARE\\Pelk");
    const std::string pathBefore =
        Read("SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment", "path");
    prompt_.answerMessage(prompt::vbNo);
    w.SaveRegSettings();
    EXPECT_FALSE(platform::RegistryKeyExists(Hive::LocalMachine, "SOFTWARE\\Pelk"));
    prompt_.answerMessage(prompt::vbYes);
    w.SaveRegSettings();
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\Kvo", "File_CFG"), "C:\\Corvane\\Pelk\\CFG\\");
    // The defaults alone would leave "0000" here; 47123 shows that the window's fields are written
    // after them.
    EXPECT_EQ(Read("SOFTWARE\\Pelk\\LinkCore", "ConvPort"), "47123");
    (void)pathBefore;
}

TEST_F(ConfigureProgram, RegisterFilesRecordsTheBatchLines) {
    // Only the first of the two lines has the accepted form, and its library is then looked up by
    // the upper-case path, as the parser returns it.
    std::ofstream(platform::MapPath("C:\\Corvane\\Pelk\\Support\\Make.Bat"))
        << "REGSVR32/S C:\\Corvane\\Pelk\\Support\\CaptionBook.DLL\r\nregsvr32 /s x.dll\r\n";
    frmConfig& w = forms::FormRegistry::Get<frmConfig>();
    w.RegisterFiles();
    EXPECT_EQ(prompt_.messageTexts().back(), "Pelk DLL(s) are registered Successfully");
    EXPECT_TRUE(platform::IsServerRegistered("C:\\CORVANE\\PELK\\SUPPORT\\CAPTIONBOOK.DLL"));
    // With the batch file gone the same command ends in a box titled with the method's name, the
    // form's way of reporting an error.
    std::filesystem::remove(platform::MapPath("C:\\Corvane\\Pelk\\Support\\Make.Bat"));
    w.RegisterFiles();
    EXPECT_EQ(prompt_.calls().back().title, "frmConfig.RegisterFiles");
}

}  // namespace
