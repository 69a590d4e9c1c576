// The theme-name check's other name and the sector register's lookups.

#include <gtest/gtest.h>

#include "core/refdata/clsSectorDetails.h"
#include "shell/modules/MainChecks.h"

namespace {

TEST(SmallServices, TheThemeNameCheckIsTheMainWindowsUnderItsOtherName) {
    // With both flags set, blanks, dots and digits pass, but the hyphen in DARK-1 makes that name
    // invalid.
    EXPECT_FALSE(mdlMainGenericCode::ContainsInvalidChar("MY TH.2", true, true));
    EXPECT_TRUE(mdlMainGenericCode::ContainsInvalidChar("DARK-1", true, true));
    EXPECT_TRUE(mdlMainGenericCode::SpecialCharValidation(""));
    EXPECT_FALSE(mdlMainGenericCode::SpecialCharValidation("file.csv"));
}

TEST(SmallServices, SectorLookupsIgnoreIdCaseAndTakeTheFirstDescriptionAdded) {
    // The register is shared by the whole process, so the test begins with an empty one.
    refdata::Sectors() = std::make_shared<refdata::SectorCollection>();
    mdlMainGenericCode::AddSector({"Z9", "Banks", "B1", ""});
    mdlMainGenericCode::AddSector({"a1", "Banks", "B2", ""});
    // A1 matches the a1 already held, so this add is dropped: the count stays 2 and the name stays
    // B2.
    mdlMainGenericCode::AddSector({"A1", "Other", "B3", ""});
    EXPECT_EQ(refdata::Sectors()->Count(), 2);
    EXPECT_EQ(mdlMainGenericCode::GetSectorByID("A1")->SectorName, "B2");
    EXPECT_EQ(mdlMainGenericCode::GetSectorByDescription("Banks")->SectorID, "Z9");
    // Unlike ids, descriptions are compared with their case.
    EXPECT_EQ(mdlMainGenericCode::GetSectorByDescription("banks"), nullptr);
    EXPECT_EQ(mdlMainGenericCode::GetSectorDescription("z9"), "Banks");
    EXPECT_EQ(mdlMainGenericCode::GetSectorDescription("none"), "");
    // With no register at all the lookups answer null or blank text.
    refdata::Sectors().reset();
    EXPECT_EQ(mdlMainGenericCode::GetSectorByID("A1"), nullptr);
    EXPECT_EQ(mdlMainGenericCode::GetSectorDescription("A1"), "");
    // Leaves later tests an empty register instead of a null one.
    refdata::Sectors() = std::make_shared<refdata::SectorCollection>();
}

}  // namespace
