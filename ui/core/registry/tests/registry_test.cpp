/*
 * Checks the registry wrapper and the environment class built on it against the platform layer:
 * values are planted or read back with platform calls, and the class under test does the other
 * half. The fixture grants administrator rights before each test, and tests of refused writes
 * withdraw them partway. Expected texts and types here fix rules callers can rely on, such as when
 * a text is stored as expandable.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "pelk/platform/registry.h"
#include "pelk/setup/Registry.h"
#include "pelk/setup/System.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using platform::Hive;
using setup::Registry;
using setup::RegistryError;

constexpr const char* kKey = "SOFTWARE\\Pelk\\Test";
constexpr const char* kEnv = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetAdministratorForTests(true); }
    // Also ends a refusal set inside a test, so that it does not carry over into the next one.
    void TearDown() override { platform::SetAdministratorForTests(std::nullopt); }
    // Sets the root, section and value name only; a test that depends on a type or default sets it
    // itself.
    Registry At(const QString& name) {
        Registry r;
        r.setClassKey(setup::HKEY_LOCAL_MACHINE);
        r.setSectionKey(QString::fromLatin1(kKey));
        r.setValueKey(name);
        return r;
    }
    // Built before SetUp and destroyed after TearDown, once for each test.
    const pelk::testing::TempRoot root_;
};

TEST_F(RegistryTest, ReadsByTypeAndGivesTheDefaultForWhatIsMissing) {
    // The reference in "expand" is resolved from the process environment, so this must be set
    // before that value is read.
    setenv("PELK_REG_TEST", "abc", 1);
    platform::WriteRegistryText(Hive::LocalMachine, kKey, "plain", "x");
    platform::WriteRegistryText(Hive::LocalMachine, kKey, "empty", "");
    platform::WriteRegistryText(Hive::LocalMachine, kKey, "expand", "%PELK_REG_TEST%\\b",
                                platform::RegType::ExpandSz);
    platform::WriteRegistryDword(Hive::LocalMachine, kKey, "number", 42);
    Registry r = At("missing");
    // A marker that no read here would produce: finding nothing must leave the type as it was.
    r.setValueType(77);
    r.setDefault(QStringLiteral("dflt"));
    EXPECT_EQ(r.Value().toString(), "dflt");
    EXPECT_EQ(r.ValueType(), 77);
    // Present but empty is not missing: the default "dflt" is still set, yet the empty text comes
    // back.
    r.setValueKey("empty");
    EXPECT_EQ(r.Value().toString(), "");
    r.setValueKey("expand");
    EXPECT_EQ(r.Value().toString(), "abc\\b");
    EXPECT_EQ(r.ValueType(), setup::REG_EXPAND_SZ);
    r.setValueKey("number");
    EXPECT_EQ(r.Value().toInt(), 42);
}

TEST_F(RegistryTest, TextWritesChooseTheTypeFromThePercentSigns) {
    // REG_SZ is requested each time, but the text decides: a lone percent sign or an empty pair
    // stays Sz, and only a name between two signs, as in %a%, gives ExpandSz.
    const struct {
        const char* text;
        platform::RegType type;
    } cases[] = {
        {"50% off", platform::RegType::Sz},
        {"%a%\\bin", platform::RegType::ExpandSz},
        {"%%", platform::RegType::Sz},
    };
    for (const auto& c : cases) {
        Registry r = At("t");
        r.setValueType(setup::REG_SZ);
        r.setValue(QString::fromLatin1(c.text));
        EXPECT_EQ(platform::ReadRegistry(Hive::LocalMachine, kKey, "t")->type, c.type) << c.text;
    }
    Registry r = At("d");
    // The big-endian type is accepted but stored as a plain Dword.
    r.setValueType(setup::REG_DWORD_BIG_ENDIAN);
    r.setValue(7);
    EXPECT_EQ(platform::ReadRegistry(Hive::LocalMachine, kKey, "d")->type,
              platform::RegType::Dword);
    r.setValueType(setup::REG_BINARY);
    // The length is given because the second byte is zero; without it the array would end after
    // the first byte.
    const QByteArray bytes("\x01\x00\xff", 3);
    r.setValueKey("b");
    r.setValue(bytes);
    EXPECT_EQ(r.Value().toByteArray(), bytes);
    EXPECT_EQ(setup::QueryValueText(setup::HKEY_LOCAL_MACHINE, kKey, "number"), "");
    // The type is still binary. As text, these two bytes read as a signed number, and all bits set
    // gives -1.
    r.setValue(QByteArray("\xff\xff", 2));
    EXPECT_EQ(setup::QueryValueText(setup::HKEY_LOCAL_MACHINE, kKey, "b"), "-1");
}

TEST_F(RegistryTest, MachineWideWritesFailWithoutRightsAndNameTheValue) {
    platform::SetAdministratorForTests(false);
    Registry r = At("IPAddress");
    r.setValueType(setup::REG_SZ);
    // Caught by hand because the number, source and description are all checked; FAIL covers the
    // case where nothing is thrown.
    try {
        r.setValue(QStringLiteral("1.2.3.4"));
        FAIL();
    } catch (const RegistryError& e) {
        EXPECT_EQ(e.number(), setup::kRegistryFailed);
        EXPECT_TRUE(e.source().endsWith(".cRegistry"));
        // The root appears as a signed 32-bit number: 0x80000002 is -2147483646.
        EXPECT_EQ(e.description(),
                  "Failed to set registry value Key: '-2147483646',Section: "
                  "'SOFTWARE\\Pelk\\Test',Key: 'IPAddress' to value: '1.2.3.4'");
    }
    EXPECT_THROW(r.CreateKey(), RegistryError);
    EXPECT_THROW(r.DeleteValue(), RegistryError);
    // The current user's keys need no rights.
    r.setClassKey(setup::HKEY_CURRENT_USER);
    r.setSectionKey("Environment");
    EXPECT_NO_THROW(r.setValue(QStringLiteral("x")));
}

TEST_F(RegistryTest, ReadKeyAndWriteKeyPutTheirSettingsBack) {
    platform::WriteRegistryText(Hive::LocalMachine, "SOFTWARE\\Other", "v", "other");
    Registry r = At("x");
    r.setDefault(QStringLiteral("d"));
    // The section, name and default passed here hold for this one read; the next three checks
    // expect the values set before it.
    EXPECT_EQ(r.ReadKey("v", "SOFTWARE\\Other", setup::HKEY_LOCAL_MACHINE, QStringLiteral("z"))
                  .toString(),
              "other");
    EXPECT_EQ(r.SectionKey(), kKey);
    EXPECT_EQ(r.ValueKey(), "x");
    EXPECT_EQ(r.Default().toString(), "d");
    // Empty names and root 0 fall back to the object's own settings. Value "x" does not exist, so
    // the result is its own default "d", not the "z" of the earlier call.
    EXPECT_EQ(r.ReadKey({}, {}, 0).toString(), "d");
    r.setValueType(setup::REG_SZ);
    r.WriteKey(QStringLiteral("w"), "v", "SOFTWARE\\Other", 0);
    EXPECT_EQ(platform::ReadRegistryText(Hive::LocalMachine, "SOFTWARE\\Other", "v"), "w");
    EXPECT_EQ(r.ValueKey(), "x");
    QStringList names;
    // Starts at -1 so that the later 0 proves the call wrote it. Listing a key that does not exist
    // succeeds with nothing found.
    int32_t count = -1;
    r.setSectionKey("SOFTWARE\\Nowhere");
    EXPECT_TRUE(r.EnumerateValues(names, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(r.EnumerateSections(names, count));
    EXPECT_EQ(count, 0);
    r.setSectionKey("SOFTWARE\\New\\Key");
    EXPECT_TRUE(r.CreateKey());
    EXPECT_TRUE(r.KeyExists());
    EXPECT_TRUE(r.DeleteKey());
    EXPECT_FALSE(r.KeyExists());
}

TEST_F(RegistryTest, AssociationsQuoteThePathOnceAndCheckTheirList) {
    Registry r;
    // The path arrives already quoted, and the stored command must hold it in one pair of quotes,
    // not two.
    r.CreateEXEAssociation("\"/opt/p\"", "Pelk.Doc", "Doc", "pdoc", {}, false, {}, false, {}, false,
                           {}, -1);
    EXPECT_EQ(platform::ReadRegistryText(Hive::ClassesRoot, "Pelk.Doc\\shell\\open\\command", ""),
              "\"/opt/p\" \"%1\"");
    EXPECT_FALSE(platform::RegistryKeyExists(Hive::ClassesRoot, "Pelk.Doc\\DefaultIcon"));
    // The extension was passed without its dot; the key name has it.
    EXPECT_TRUE(platform::RegistryKeyExists(Hive::LocalMachine, "SOFTWARE\\Classes\\.pdoc"));
    try {
        // A list of two entries is refused with its own error number.
        r.CreateAdditionalEXEAssociations("Pelk.Doc", {1, 2});
        FAIL();
    } catch (const RegistryError& e) {
        EXPECT_EQ(e.number(), setup::kInvalidAssociationList);
    }
    r.setClassKey(setup::HKEY_LOCAL_MACHINE);
    EXPECT_THROW(r.CreateAdditionalEXEAssociations("Nope", {"a", "b", "c"}), RegistryError);
}

TEST_F(RegistryTest, SystemReadsExpandedListsOnceAndRaisesWithoutRights) {
    setenv("PELK_TEST_HOME", "/home/x", 1);
    platform::WriteRegistryText(Hive::LocalMachine, kEnv, "path", "%PELK_TEST_HOME%\\bin",
                                platform::RegType::ExpandSz);
    setup::System system;
    EXPECT_EQ(system.Environment("path"), "/home/x\\bin");
    // The same value read both ways: Environment expands the reference, StoredEnvironment keeps
    // it.
    EXPECT_EQ(system.StoredEnvironment("path"), "%PELK_TEST_HOME%\\bin");
    EXPECT_EQ(system.Environment("missing"), "");
    // This first call fills the list while "path" is the only value.
    ASSERT_EQ(system.List().Count(), 1);
    EXPECT_EQ(system.List().Item(1).Variable, "path");
    EXPECT_EQ(system.List().Item("PATH").Value, "/home/x\\bin");
    // A value written back with its reference stays expandable.
    system.setEnvironment("path", system.StoredEnvironment("path") + ";C:\\Corvane\\Pelk\\Support");
    EXPECT_EQ(platform::ReadRegistry(Hive::LocalMachine, kEnv, "path")->type,
              platform::RegType::ExpandSz);
    system.setEnvironment("added", "1");
    // "added" is in the registry by now, but the list was filled earlier: the count stays 1 and
    // position 2 is out of range.
    EXPECT_EQ(system.List().Count(), 1);
    EXPECT_THROW(system.List().Item(2), setup::CollectionError);
    platform::SetAdministratorForTests(false);
    EXPECT_THROW(system.setEnvironment("path", "x"), RegistryError);
}

}  // namespace
