/*
 * Checks the launcher's script steps: the batch text parser on its own, then the import and
 * recording steps against files written below a temporary root. The second test depends on its
 * order, since it expects failure before the scripts exist and success afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "launch_steps.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::launcher {
namespace {

namespace fs = std::filesystem;

TEST(LaunchSteps, OnlyRegsvr32LinesCount) {
    // The rem line is skipped because its first word is not the command, and the last line adds
    // nothing because it holds only switches.
    EXPECT_EQ(RegistrationsIn("@echo off\r\nREGSVR32 /s C:\\Corvane\\a.dll\r\n"
                              "regsvr32.exe \"C:\\b.dll\"\r\ndel *.*\r\nrem REGSVR32 c.dll\r\n"
                              "REGSVR32 /u /s\r\n"),
              (std::vector<std::string>{"C:\\Corvane\\a.dll", "C:\\b.dll"}));
}

TEST(LaunchSteps, ScriptsOfTheSupportFolder) {
    const testing::TempRoot root;
    const std::string local = "C:\\Corvane\\";
    EXPECT_FALSE(ImportRegistryFile(local));
    EXPECT_FALSE(RecordRegistrations(local));
    const fs::path support = platform::MapPath("C:\\Corvane\\Pelk\\Support\\");
    std::ofstream(support / "pelkupdate.reg")
        << "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Pelk\\Kvo]\r\n\"LastUpdate\"=\"x\"\r\n";
    std::ofstream(support / "Make.BAT") << "REGSVR32 /s QuoteGridControl.dll\r\n";
    EXPECT_TRUE(ImportRegistryFile(local));
    EXPECT_EQ(platform::ReadRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                         "LastUpdate"),
              "x");
    EXPECT_TRUE(RecordRegistrations(local));
    EXPECT_TRUE(platform::IsServerRegistered("QuoteGridControl.dll"));
    // Both branches of MainProgram end in the same file name, so this holds whichever one is
    // taken.
    EXPECT_EQ(MainProgram().filename(), "Pelk");
}

}  // namespace
}  // namespace pelk::launcher
