#include "pelk/update/registry_readers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"

namespace pelk::update {
namespace {

using platform::Hive;

constexpr const char* kKey = "SOFTWARE\\Pelk\\LinkCore";

class RegistryReadersTest : public ::testing::Test {
protected:
    pelk::testing::TempRoot root;
};

TEST_F(RegistryReadersTest, TypedReadersOverStoredTexts) {
    struct Case {
        std::optional<std::string> stored;  // nothing: the value is missing
        bool ok;                            // what every typed reader reports
        unsigned number;                    // stored by the number readers
    };
    const std::vector<Case> cases = {
        {"8080", true, 8080},       {"C:\\Corvane\\", true, 0}, {"letters", true, 0},
        {" 42 and more", true, 42}, {"70000", true, 70000},     {"", false, 0},
        {"-1", false, 0},           {std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        platform::DeleteRegistryValue(Hive::LocalMachine, kKey, "ConvPORT");
        if (c.stored) {
            ASSERT_TRUE(
                platform::WriteRegistryText(Hive::LocalMachine, kKey, "ConvPORT", *c.stored));
        }
        const std::string label = c.stored.value_or("(missing)");
        unsigned number = 7;
        unsigned short shortNumber = 7;
        std::string text = "unchanged";
        uint32_t size = 0;
        EXPECT_EQ(GetUIntKeyData(kKey, "ConvPORT", number, size), c.ok ? 0u : 1u) << label;
        EXPECT_EQ(GetUShortKeyData(kKey, "ConvPORT", shortNumber, size), !c.ok) << label;
        EXPECT_EQ(GetUCharKeyData(kKey, "ConvPORT", text, size), c.ok ? 0u : 1u) << label;
        EXPECT_EQ(number, c.ok ? c.number : 7u) << label;
        EXPECT_EQ(shortNumber, c.ok ? static_cast<unsigned short>(c.number & 0xFFFF) : 7) << label;
        EXPECT_EQ(text, c.ok ? *c.stored : "unchanged") << label;
        if (c.stored) {
            EXPECT_EQ(size, c.stored->size() + 1) << label;  // the terminator counts
        }
    }
}

TEST_F(RegistryReadersTest, RawReadTellsAMissingValue) {
    std::string data;
    uint32_t size = 0;
    EXPECT_EQ(GetKeyData("SOFTWARE\\Pelk\\Nothing", "Here", data, size), 0u);
    ASSERT_TRUE(platform::WriteRegistryText(Hive::LocalMachine, kKey, "SSLEnableFlag", "Y"));
    EXPECT_EQ(GetKeyData(kKey, "SSLEnableFlag", data, size), 1u);
    EXPECT_EQ(size, 2u);
    EXPECT_EQ(data, std::string("Y\0", 2));
}

TEST_F(RegistryReadersTest, ProxySettingsOfTheCurrentUser) {
    std::string buffer = "untouched";
    uint32_t size = 0;
    EXPECT_EQ(GetKeyProxySettingsData(kInternetSettingsKey, "ProxyEnable", buffer, size), 0u);
    EXPECT_EQ(buffer, "untouched");

    ASSERT_TRUE(
        platform::WriteRegistryDword(Hive::CurrentUser, kInternetSettingsKey, "ProxyEnable", 1));
    ASSERT_TRUE(platform::WriteRegistryText(Hive::CurrentUser, kInternetSettingsKey, "ProxyServer",
                                            "10.0.0.5:8080"));
    EXPECT_EQ(GetKeyProxySettingsData(kInternetSettingsKey, "ProxyEnable", buffer, size), 1u);
    EXPECT_EQ(buffer, std::string("\x01\0\0\0", 4));
    EXPECT_EQ(GetKeyProxySettingsData(kInternetSettingsKey, "ProxyServer", buffer, size), 1u);
    EXPECT_EQ(buffer, "10.0.0.5:8080");
}

TEST_F(RegistryReadersTest, HostLookup) {
    int status = -1;
    EXPECT_EQ(GetIpFromRegistry("127.0.0.1", status), "127.0.0.1");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(GetIpFromRegistry("bad..host", status), "bad..host");
    EXPECT_EQ(status, 200);
}

}  // namespace
}  // namespace pelk::update
