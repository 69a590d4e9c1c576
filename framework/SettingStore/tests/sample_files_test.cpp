// The sample configuration files of pelkgen, read back through the settings store.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "pelk/gen/cfg_files.h"
#include "pelk/platform/library.h"
#include "pelk/platform/msgbox.h"
#include "pelk/testsupport/temp_root.h"

namespace {

TEST(SampleFilesTest, SettingStoreReadsEveryGeneratedEntry) {
    const pelk::testing::TempRoot root;
    int boxes = 0;
    platform::SetMessageBoxHook([&](const platform::MessageBoxRequest&) {
        ++boxes;
        return platform::IDOK;
    });
    pelk::gen::Options options;
    options.cfgFolder = root.path() / "Corvane" / "Pelk" / "CFG";
    options.dataFolder = root.path() / "Corvane" / "Pelk" / "Data";
    ASSERT_TRUE(pelk::gen::WriteCfgFiles(options));

    const uint32_t store = platform::LoadLibrary("SettingStore");
    ASSERT_EQ(
        platform::BindProc<int32_t(const char*)>(store, "SetCFGPath")("C:\\Corvane\\Pelk\\CFG\\"),
        1);
    const auto describe =
        platform::BindProc<const char*(const char*)>(store, "GetAppMsgTypeDetail");
    for (const auto& entry : pelk::gen::SampleMessageTypes()) {
        EXPECT_EQ(describe(std::string(entry.code).c_str()), entry.description) << entry.code;
    }
    EXPECT_STREQ(describe("SUBSCRIB"), "Subscribe Request");
    EXPECT_STREQ(describe("IPOORDP"), "IPO Order Entry Response");

    const auto errorText = platform::BindProc<char*(int32_t)>(store, "GetErrorCode");
    const auto release = platform::BindProc<void(char*)>(store, "FreeSettingText");
    for (const auto& entry : pelk::gen::SampleErrorCodes()) {
        char* text = errorText(entry.code);
        EXPECT_EQ(text, entry.text) << entry.code;
        release(text);
    }
    char* invalid = errorText(97);
    EXPECT_STREQ(invalid, "Invalid response from server");
    release(invalid);
    // Every code the log-on window names has a text of its own.
    for (const auto& [first, last] : {std::pair{1500, 1510}, std::pair{1520, 1528}}) {
        for (int32_t code = first; code <= last; ++code) {
            char* text = errorText(code);
            EXPECT_STRNE(text, "Unkown Error") << code;
            release(text);
        }
    }

    ASSERT_EQ(platform::BindProc<int32_t()>(store, "SetProxyParameter")(), 0);
    EXPECT_STREQ(platform::BindProc<const char*()>(store, "GetProxySettings")(), "NoProxy");
    EXPECT_EQ(boxes, 0);
    platform::SetMessageBoxHook({});
}

}  // namespace
