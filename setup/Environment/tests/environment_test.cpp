/*
 * Checks the registry and process levels: the type a stored value gets, the refusal of machine
 * writes without rights, and listings that stay as first read. Variables set with setenv outlive
 * their test, so a new test needs names of its own.
 */
#include <gtest/gtest.h>

#include "levels.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"

namespace {

TEST(EnvironmentLevels, UserValuesExpandAndChooseTheirType) {
    const pelk::testing::TempRoot root;
    setenv("PELK_ENV_HOME", "/home/u", 1);
    environment::RegistryLevel user(true);
    user.setEnvironment("TOOLS", "%PELK_ENV_HOME%\\tools");
    // A single percent sign encloses no variable name, so this stays plain text, while the value
    // above is stored as expandable and expanded when read.
    user.setEnvironment("RATE", "50%");
    EXPECT_EQ(user.Environment("TOOLS"), "/home/u\\tools");
    EXPECT_EQ(platform::ReadRegistry(platform::Hive::CurrentUser, "Environment", "TOOLS")->type,
              platform::RegType::ExpandSz);
    EXPECT_EQ(platform::ReadRegistry(platform::Hive::CurrentUser, "Environment", "RATE")->type,
              platform::RegType::Sz);
    EXPECT_EQ(user.Environment("MISSING"), "");
    EXPECT_EQ(user.List().Count(), 2);
    // The listing was built one line earlier, so it stays at two although the value is stored.
    user.setEnvironment("LATER", "x");
    EXPECT_EQ(user.List().Count(), 2);
}

TEST(EnvironmentLevels, MachineWritesNeedRights) {
    const pelk::testing::TempRoot root;
    platform::SetAdministratorForTests(false);
    environment::RegistryLevel machine(false);
    EXPECT_THROW(machine.setEnvironment("X", "1"), setup::RegistryError);
    platform::SetAdministratorForTests(std::nullopt);
}

TEST(EnvironmentLevels, ProcessLevelReadsWritesAndListsValuesWithEquals) {
    const pelk::testing::TempRoot root;
    setenv("PELK_ENV_EQ", "a=b=c", 1);
    environment::ProcessLevel process;
    EXPECT_EQ(process.Environment("PELK_ENV_NONE"), "");
    process.setEnvironment("PELK_ENV_NEW", QString(300, 'x'));
    EXPECT_EQ(process.Environment("PELK_ENV_NEW").size(), 300);
    EXPECT_EQ(environment::RegistryLevel(true).Environment("PELK_ENV_NEW"), "");
    // Only the first equals sign parts name from value; the rest belong to the value.
    EXPECT_EQ(process.List().Item("PELK_ENV_EQ").Value, "a=b=c");
    const int count = process.List().Count();
    process.setEnvironment("PELK_ENV_LATER", "1");
    EXPECT_EQ(process.List().Count(), count);
}

}  // namespace
