// The settings store bound by name, as the components bind it. The store lives as long as the
// library, so each test binds a private copy of the library and starts from a store nobody
// touched (in any order and on every repeat); the first-use test runs in a process of its own.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pelk/platform/library.h"
#include "pelk/platform/msgbox.h"
#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/temp_root.h"

namespace {

namespace fs = std::filesystem;

using TextSetter = int32_t(const char*);
using NumberSetter = int32_t(int32_t);
using TextGetter = const char*();
using CopyGetter = char*();
using NumberGetter = int32_t();
using FreeText = void(char*);

class SettingStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(store_, nullptr) << dlerror();
        ASSERT_EQ(Call<int32_t()>("InitialiseSettingStore"), 0);
        platform::SetMessageBoxHook([this](const platform::MessageBoxRequest& r) {
            boxes.push_back(r);
            return platform::IDOK;
        });
    }
    void TearDown() override { platform::SetMessageBoxHook({}); }

    template <typename Fn>
    Fn* Bind(const char* name) {
        Fn* fn = reinterpret_cast<Fn*>(dlsym(store_, name));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    template <typename Fn, typename... Args>
    auto Call(const char* name, Args... args) -> decltype(std::declval<Fn*>()(args...)) {
        return Bind<Fn>(name)(args...);
    }
    const char* Text(const char* getter) { return Call<TextGetter>(getter); }
    int32_t Number(const char* getter) { return Call<NumberGetter>(getter); }
    // A copy getter's text, released as callers release it.
    std::string Copied(const char* getter) {
        char* copy = Call<CopyGetter>(getter);
        std::string text = copy == nullptr ? "<null>" : copy;
        Call<FreeText>("FreeSettingText", copy);
        return text;
    }

    fs::path CfgFolder() const { return root.path() / "Corvane" / "Pelk" / "CFG"; }
    void WriteCfg(const char* name, const std::string& content) const {
        fs::create_directories(CfgFolder());
        std::ofstream(CfgFolder() / name, std::ios::binary) << content;
    }

    pelk::testing::TempRoot root;
    std::vector<platform::MessageBoxRequest> boxes;

private:
    // A copy of the library under a name of its own is a second instance with a store of its
    // own. The copy goes with the root; its mapping stays.
    void* FreshStore() const {
        static int copies = 0;
        const std::string file =
            platform::ModuleFileName(platform::LoadLibrary("SettingStore.dll"));
        const fs::path copy = root.path() / ("SettingStore-" + std::to_string(++copies) + ".so");
        std::error_code ec;
        if (file.empty() || !fs::copy_file(file, copy, ec)) {
            return nullptr;
        }
        return dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    }

    void* store_ = FreshStore();
};

TEST_F(SettingStoreTest, ValuesBeforeLogOn) {
    EXPECT_EQ(Number("IsInvestor"), 0);  // user type 3
    EXPECT_EQ(Number("GetPriceQryFlag_vb"), 32);
    EXPECT_EQ(Number("GetQuerytype_vb"), 0);
    EXPECT_STREQ(Text("GetInstrType"), "Q");
    EXPECT_STREQ(Text("GetParticipantID"), " ");
    EXPECT_STREQ(Text("GetUniqueUserID"), " ");
    EXPECT_STREQ(Text("GetFiledownloadForScripFiles"), " ");
    EXPECT_EQ(Copied("GetSessionContext"), " ");
    EXPECT_EQ(Copied("GetAppUserName"), " ");
    EXPECT_STREQ(Text("GetCFGPath"), "");
    for (const char* name :
         {"GetMFEnabled", "GetIPOEnabled", "GetCUREnabled", "GetMCXEnabled", "GetNCDEnabled",
          "GetMCDEnabled", "GetBseEnabled", "GetNseEQEnabled", "GetNseFnoEnabled",
          "GetRixSLEnabled", "GetRixDAKAEnabled", "GetDownloadStatus", "GetFNOProductEnable",
          "GetIsInstrumentationEnable"}) {
        EXPECT_EQ(Number(name), 0) << name;
    }
}

TEST_F(SettingStoreTest, SetterResultsAreThoseTheBindersExpect) {
    struct Case {
        const char* setter;
        int32_t result;
    };
    const Case numberSetters[] = {
        {"SetSeqNo", 0},      {"SetIndicatorCount", 0},   {"SetAPPProcessID", 0},
        {"SetInstrType", 0},  {"SetFNOProductEnable", 0}, {"SetUserStatus", 0},
        {"SetMFEnabled", 0},  {"SetRixDAKAEnabled", 0},   {"SetDownloadStatus", 0},
        {"SetPollTime", 1},   {"SetMaxMWs", 1},           {"SetUserRole", 1},
        {"SetConnStatus", 1}, {"SetLoginSystemTime", 1},  {"SetPrimaryIPPort", 1},
    };
    for (const Case& c : numberSetters) {
        EXPECT_EQ(Call<NumberSetter>(c.setter, 1), c.result) << c.setter;
    }
    const Case textSetters[] = {
        {"SetCompany", 0},    {"SetOfficeID", 0},         {"SetProtocol", 0},
        {"SetOfficeIDVC", 0}, {"SetParticipantID", 1},    {"SetSessionContext", 1},
        {"SetUserName", 1},   {"SetLocalPath", 1},        {"SetWebIPAdress", 1},
        {"SetFaclityMap", 1}, {"SetPrimaryIPAddress", 1},
    };
    const std::string bytes(101, 'b');
    for (const Case& c : textSetters) {
        EXPECT_EQ(Call<TextSetter>(c.setter, bytes.c_str()), c.result) << c.setter;
    }
}

TEST_F(SettingStoreTest, ConversionsOfTheFlagsAndNumbers) {
    using CharSetter = int32_t(char);
    struct FlagCase {
        char flag;
        char stored;
        int32_t vb;
    };
    for (const FlagCase c : {FlagCase{'s', 'S', 2}, FlagCase{'n', 'N', 0}, FlagCase{'Y', 'Y', 1},
                             FlagCase{'x', 'X', 'X'}}) {
        EXPECT_EQ(Call<CharSetter>("SetPriceQryFlag", c.flag), 1);
        EXPECT_EQ(Call<char()>("GetPriceQryFlag"), c.stored);
        EXPECT_EQ(Number("GetPriceQryFlag_vb"), c.vb) << c.flag;
    }
    using VoidCharSetter = void(char);
    for (const auto& [type, vb] :
         {std::pair{'Y', 2}, std::pair{'N', 1}, std::pair<char, int>{'y', 'y'}}) {
        Call<VoidCharSetter>("SetQuerytype", type);
        EXPECT_EQ(Number("GetQuerytype_vb"), vb) << type;
    }
    for (const auto& [type, text] :
         {std::pair{0, "Q"}, std::pair{1, "D"}, std::pair{2, "T"}, std::pair{3, "A"},
          std::pair{4, "S"}, std::pair{7, ""}, std::pair{-1, ""}}) {
        Call<NumberSetter>("SetInstrType", type);
        EXPECT_STREQ(Text("GetInstrType"), text) << type;
    }
    for (const auto& [t, scaled] : {std::pair<int32_t, int64_t>{93015, 93'015'000'000},
                                    std::pair<int32_t, int64_t>{-7, -7'000'000},
                                    std::pair<int32_t, int64_t>{INT32_MAX, 2147483647'000'000}}) {
        Call<NumberSetter>("SetLoginSystemTime", t);
        EXPECT_EQ(Call<int64_t()>("GetLoginSystemTime"), scaled) << t;
    }
    // Switches read any non-zero byte as on; the F&O product flag only 1; widths keep low bits.
    Call<NumberSetter>("SetFNOProductEnable", 2);
    EXPECT_EQ(Number("GetFNOProductEnable"), 0);
    Call<NumberSetter>("SetMFEnabled", 2);
    EXPECT_EQ(Number("GetMFEnabled"), 1);
    Call<NumberSetter>("SetMCXEnabled", 0x100);
    EXPECT_EQ(Number("GetMCXEnabled"), 0);
    Call<NumberSetter>("SetConnStatus", 0x10001);
    EXPECT_EQ(Call<int16_t()>("GetConnStatus"), 1);
    Call<NumberSetter>("SetIndicatorCount", -1);
    EXPECT_EQ(Call<int16_t()>("GetIndicatorCount"), -1);
    Call<NumberSetter>("SetUserType", 0);
    EXPECT_EQ(Number("IsInvestor"), 1);
    Call<CharSetter>("SetIsInstrumentationEnable", 'y');
    EXPECT_EQ(Number("GetIsInstrumentationEnable"), 1);
}

TEST_F(SettingStoreTest, TextSettersCutToTheFieldCapacity) {
    struct Case {
        const char* setter;
        const char* getter;
        size_t capacity;
        bool copy;
    };
    const Case cases[] = {
        {"SetParticipantID", "GetParticipantID", 19, false},
        {"SetUniqueUserID", "GetUniqueUserID", 16, false},
        {"SetSessionContext", "GetSessionContext", 19, true},
        {"SetFiledownloadForScripFiles", "GetFiledownloadForScripFiles", 7, false},
        {"SetPrimaryIPAddress", "GetPrimaryIPAddress", 21, false},
        {"SetOfficeID", "GetOfficeIDVB", 20, true},
        {"SetStramQryIP", "getStramQryIP", 21, false},
        {"SetWebIPAdress", "GetWebIPAdress", 101, true},
    };
    const std::string longText(2000, 'L');
    for (const Case& c : cases) {
        Call<TextSetter>(c.setter, longText.c_str());
        const std::string got = c.copy ? Copied(c.getter) : Text(c.getter);
        EXPECT_EQ(got, std::string(c.capacity - 1, 'L')) << c.setter;
    }
    // A 16-byte buffer: a name of 15 characters whole, a longer one cut to 15.
    Call<TextSetter>("SetUserName", "ABCDEFGHIJKLMNO");
    EXPECT_EQ(Copied("GetAppUserName"), "ABCDEFGHIJKLMNO");
    Call<TextSetter>("SetUserName", "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Copied("GetAppUserName"), "ABCDEFGHIJKLMNO");
}

TEST_F(SettingStoreTest, CopiesAreTheCallersAndInPlaceTextsStayWhole) {
    Call<TextSetter>("SetNSE_EQPathName", "NSE_CM_20240105.dat");
    char* first = Call<CopyGetter>("GetVBNseEQFileName");
    char* second = Call<CopyGetter>("GetVBNseEQFileName");
    const char* inPlace = Text("GetNSE_EQPathName");
    ASSERT_NE(first, second);
    Call<TextSetter>("SetNSE_EQPathName", "NSE_CM_20240108.dat");
    EXPECT_STREQ(first, "NSE_CM_20240105.dat");
    EXPECT_STREQ(second, "NSE_CM_20240105.dat");
    // An address already handed out keeps its whole value; the next call gives the new one,
    // and the same value again gives the same address.
    EXPECT_STREQ(inPlace, "NSE_CM_20240105.dat");
    EXPECT_STREQ(Text("GetNSE_EQPathName"), "NSE_CM_20240108.dat");
    Call<TextSetter>("SetNSE_EQPathName", "NSE_CM_20240105.dat");
    EXPECT_EQ(Text("GetNSE_EQPathName"), inPlace);
    Call<FreeText>("FreeSettingText", first);
    Call<FreeText>("FreeSettingText", second);

    // The maps are copied as bytes, zeros included.
    std::string facility(101, '\0');
    facility[0] = 'Y';
    facility[100] = 'N';
    Call<TextSetter>("SetFaclityMap", facility.data());
    char* map = Call<CopyGetter>("GetFaclityMap");
    EXPECT_EQ(std::string(map, 101), facility);
    Call<FreeText>("FreeSettingText", map);
}

TEST_F(SettingStoreTest, AnotherInitialiseEmptiesOnlyTheFiveMasterNames) {
    for (const char* setter :
         {"SetBSE_EQPathName", "SetNSE_EQPathName", "SetNSE_FNOPathName", "SetCurrncyPathName",
          "SetMFEXH_PathName", "SetCommodityPathName", "SetUniqueUserID"}) {
        Call<TextSetter>(setter, "kept?");
    }
    ASSERT_EQ(Call<int32_t()>("InitialiseSettingStore"), 0);
    for (const char* getter : {"GetBSE_EQPathName", "GetNSE_EQPathName", "GetNSE_FNOPathName",
                               "GetCurrncyPathName", "getMFEXH_PathName"}) {
        EXPECT_STREQ(Text(getter), "") << getter;
    }
    EXPECT_STREQ(Text("GetCommodityPathName"), "kept?");
    EXPECT_STREQ(Text("GetUniqueUserID"), "kept?");
}

TEST_F(SettingStoreTest, DisplayExchangeNames) {
    using Append = int32_t(int32_t, const char*, int32_t);
    using Find = const char*(int32_t, int32_t);
    pelk::testing::LogCapture log;
    EXPECT_EQ(Call<Append>("SetDisplayExch", 4, "NSE", 0), 0);
    EXPECT_STREQ(Call<Find>("GetDisplayExch", 4, 0), " ");
    EXPECT_STREQ(Call<Find>("GetDisplayExch", 4, 9), "NSE");
    Call<Append>("SetDisplayExch", 2, "BSE", 1);
    EXPECT_STREQ(Call<Find>("GetDisplayExch", 2, 8), "BSE");
    // The same pair again: the first name stays and no slot is used.
    Call<Append>("SetDisplayExch", 4, "LATER", 0);
    EXPECT_STREQ(Call<Find>("GetDisplayExch", 4, 9), "NSE");
    Call<Append>("SetDisplayExch", 5, "A NAME LONGER THAN NINETEEN", 1);
    EXPECT_STREQ(Call<Find>("GetDisplayExch", 5, 1), "A NAME LONGER THAN ");
    for (int product = 100; product < 117; ++product) {
        Call<Append>("SetDisplayExch", 7, "FILL", product);  // entries 4 to 20
    }
    EXPECT_EQ(log.count(platform::LogLevel::Warn), 0u);
    Call<Append>("SetDisplayExch", 8, "TWENTY-FIRST", 1);
    EXPECT_STREQ(Call<Find>("GetDisplayExch", 8, 1), " ");
    EXPECT_EQ(log.count(platform::LogLevel::Warn), 1u);
    EXPECT_STREQ(Call<Find>("GetDisplayExch", 7, 116), "FILL");
}

TEST_F(SettingStoreTest, CodeTablesFromTheConfigurationFolder) {
    WriteCfg("TuxErrorCode.csv",
             "97,Invalid response from server\r\n"
             " 42 , spaced code ,third field\r\n"
             "abc,no digits\r\n"
             "97,second text for 97\r\n"
             "noComma\r\n"
             "\r\n"
             "-5," +
                 std::string(600, 'e') +
                 "\r\n"
                 "77,last line without line feed");
    WriteCfg("AppMsgType.csv",
             "EQORADRP,Equity Order Add Response   \n"
             "EQORADRP,Other description\n"
             "CTODACRP,convert TO delivery / CARRYFWD response\n"
             "LONGDESC," +
                 std::string(80, 'd') +
                 "\n"
                 "LASTCODE,no line feed");
    const std::string folder = "C:\\Corvane\\Pelk\\CFG\\";
    EXPECT_EQ(Call<TextSetter>("SetCFGPath", folder.c_str()), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(std::string(Text("GetCFGPath")), folder);

    using MsgType = const char*(const char*);
    struct MsgCase {
        const char* code;
        const char* description;
    };
    for (const MsgCase& c :
         {MsgCase{"EQORADRP", "Equity Order Add Response"}, MsgCase{"eqoradrp", "New AppMsgType"},
          MsgCase{"LASTCODE", "New AppMsgType"},
          MsgCase{"CTODACRP", "convert TO delivery / CARRYFWD response"}}) {
        EXPECT_STREQ(Call<MsgType>("GetAppMsgTypeDetail", c.code), c.description) << c.code;
    }
    EXPECT_EQ(std::string(Call<MsgType>("GetAppMsgTypeDetail", "LONGDESC")), std::string(51, 'd'));
    Call<NumberSetter>("SetRixSLEnabled", 1);
    EXPECT_STREQ(Call<MsgType>("GetAppMsgTypeDetail", "CTODACRP"), "Convert to Delivery Response");

    using ErrorText = char*(int32_t);
    struct ErrorCase {
        int32_t code;
        std::string text;
    };
    for (const ErrorCase& c :
         {ErrorCase{97, "Invalid response from server"}, ErrorCase{42, " spaced code "},
          ErrorCase{0, "no digits"}, ErrorCase{-5, std::string(499, 'e')},
          ErrorCase{77, "Unkown Error"}, ErrorCase{12345, "Unkown Error"}}) {
        char* text = Call<ErrorText>("GetErrorCode", c.code);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text), c.text) << c.code;
        text[499] = 'x';  // the buffer holds 500 bytes
        Call<FreeText>("FreeSettingText", text);
    }
}

TEST_F(SettingStoreTest, MissingCodeFilesAreReported) {
    using MsgType = const char*(const char*);
    // Without a separator the folder runs into the file name.
    WriteCfg("TuxErrorCode.csv", "1,one\n");
    WriteCfg("AppMsgType.csv", "A,first\n");
    EXPECT_EQ(Call<TextSetter>("SetCFGPath", "C:\\Corvane\\Pelk\\CFG"), 1011);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, " TuxErrorCode.csv file does not Exist");
    EXPECT_EQ(boxes[0].caption, "File Error");
    EXPECT_STREQ(Text("GetCFGPath"), "C:\\Corvane\\Pelk\\CFG");
    EXPECT_STREQ(Call<MsgType>("GetAppMsgTypeDetail", "A"), "New AppMsgType");

    fs::remove(CfgFolder() / "AppMsgType.csv");
    EXPECT_EQ(Call<TextSetter>("SetCFGPath", "C:\\Corvane\\Pelk\\CFG\\"), 1010);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "AppMsgType.csv File does not Exist");
    char* text = Call<char*(int32_t)>("GetErrorCode", 1);
    EXPECT_STREQ(text, "one");
    Call<FreeText>("FreeSettingText", text);

    // Empty files read fine and change nothing; known codes keep their first text.
    WriteCfg("AppMsgType.csv", "");
    WriteCfg("TuxErrorCode.csv", "1,other\n");
    EXPECT_EQ(Call<TextSetter>("SetCFGPath", "C:\\Corvane\\Pelk\\CFG\\"), 1);
    text = Call<char*(int32_t)>("GetErrorCode", 1);
    EXPECT_STREQ(text, "one");
    Call<FreeText>("FreeSettingText", text);
}

TEST_F(SettingStoreTest, EditionFromTheCompanyTag) {
    struct Case {
        const char* tag;
        int32_t edition;
    };
    for (const Case& c :
         {Case{"<TOLMO>", 1}, Case{"<quillon>", 2}, Case{"<MbRtL>", 3}, Case{"<ULVAN>", 4},
          Case{"<QUILLON> ", 0}, Case{"", 0}, Case{"QUILLON", 0}}) {
        Call<TextSetter>("SetCompany", c.tag);
        EXPECT_EQ(Number("GetCompany"), c.edition) << c.tag;
    }
}

TEST_F(SettingStoreTest, EditionTextsByKey) {
    using Strings = char*(int32_t);
    const auto text = [&](int32_t key) {
        char* copy = Call<Strings>("Getstringsdata", key);
        std::string result = copy;
        Call<FreeText>("FreeSettingText", copy);
        return result;
    };
    EXPECT_EQ(text(5), " ");  // no edition chosen yet
    Call<TextSetter>("SetCompany", "<TOLMO>");
    ASSERT_EQ(Number("GetCompany"), 1);
    EXPECT_EQ(text(25), " ");
    EXPECT_EQ(text(4), " ");
    EXPECT_TRUE(text(3).starts_with("Intraday positions square off will start 20 mins**"));
    EXPECT_TRUE(text(9).starts_with("mailto:"));
    EXPECT_NE(text(9).find("subject=Applying For Registration&body=Enter Your Details"),
              std::string::npos);

    Call<TextSetter>("SetCompany", "<quillon>");
    ASSERT_EQ(Number("GetCompany"), 2);
    for (int key = 1; key <= 11; ++key) {
        EXPECT_EQ(text(key + 24), text(key)) << key;
    }
    EXPECT_NE(text(4), " ");
    EXPECT_EQ(text(36), " ");

    Call<TextSetter>("SetCompany", "<MBRTL>");
    ASSERT_EQ(Number("GetCompany"), 3);
    EXPECT_EQ(text(6), "http://");
    EXPECT_EQ(text(18), " ");
    EXPECT_EQ(text(24), " ");  // edition 3 has no key 24
    EXPECT_EQ(text(16), text(5));
    for (int key = 1; key <= 23; ++key) {
        EXPECT_FALSE(text(key).empty()) << key;
    }
}

TEST_F(SettingStoreTest, ProxyFileLines) {
    using Run = int32_t();
    EXPECT_EQ(Call<Run>("SetProxyParameter"), 1010);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ProxySettings CFG File does not Exist");
    EXPECT_EQ(boxes[0].caption, "File Error");

    struct Case {
        std::string file;
        const char* mode;
        const char* address;
        int32_t port;
    };
    const Case cases[] = {
        {"Manual|10.0.0.1|8080|\r\n", "Manual", "10.0.0.1", 8080},
        // Empty pieces are skipped: the port's text becomes the address.
        {"Manual||3128\n", "Manual", "3128", 8080},
        {"Manual|10.0.0.2|3128\nIE\n", "IE", "10.0.0.2", 3128},
        {"IE| ||\r\nNoProxy\n", "NoProxy", " ", 3128},
        {"ModeNameLongerThan14|address-longer-than-19|1\n", "ModeNameLonger", "address-longer-than",
         1},
        {"Manual|1.1.1.1|1\nIE|2.2.2.2|2", "Manual", "1.1.1.1", 1},  // the last line is not taken
    };
    for (const Case& c : cases) {
        WriteCfg("ProxySettings.CFG", c.file);
        EXPECT_EQ(Call<Run>("SetProxyParameter"), 0);
        EXPECT_STREQ(Text("GetProxySettings"), c.mode) << c.file;
        EXPECT_STREQ(Text("GetManualProxyIP"), c.address) << c.file;
        EXPECT_EQ(Number("GetManualProxyPort"), c.port) << c.file;
    }
}

TEST(SettingStoreFirstUseTest, AccessorsWorkBeforeInitialise) {
    // The store untouched by earlier tests: a fresh run of this test alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const uint32_t store = platform::LoadLibrary("SettingStore");
            const bool blank =
                std::strcmp(platform::BindProc<TextGetter>(store, "GetParticipantID")(), " ") == 0;
            const bool set = platform::BindProc<TextSetter>(
                                 store, "SetLocalPath")("C:\\Corvane\\Pelk\\Data\\") == 1;
            const bool read = std::strcmp(platform::BindProc<TextGetter>(store, "GetLocalPath")(),
                                          "C:\\Corvane\\Pelk\\Data\\") == 0;
            std::fprintf(stderr, "blank %d set %d read %d\n", blank, set, read);
            std::_Exit(blank && set && read ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "blank 1 set 1 read 1");
}

TEST_F(SettingStoreTest, SettersAndCopyGettersFromSeveralThreads) {
    const auto set = Bind<TextSetter>("SetSessionContext");
    const auto copy = Bind<CopyGetter>("GetSessionContext");
    const auto release = Bind<FreeText>("FreeSettingText");
    std::atomic<bool> torn{false};
    set("BBBB");
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            set(i % 2 == 0 ? "AAAAAAAAAAAAAAAAAA" : "BBBB");
        }
    });
    for (int i = 0; i < 20000; ++i) {
        char* text = copy();
        const std::string seen = text;
        release(text);
        if (seen != "AAAAAAAAAAAAAAAAAA" && seen != "BBBB") {
            torn = true;
        }
    }
    writer.join();
    EXPECT_FALSE(torn);
}

// A log-on reply sets the office id while the gate reads it for every request: two setters
// and two readers, in place and copied, of the same fields.
TEST_F(SettingStoreTest, TextReadsBesideSettersAreWhole) {
    const auto setOffice = Bind<TextSetter>("SetOfficeIDVC");
    const auto setPath = Bind<TextSetter>("SetNSE_FNOPathName");
    const auto office = Bind<TextGetter>("GetOfficeID");
    const auto officeCopy = Bind<CopyGetter>("GetOfficeIDVB");
    const auto path = Bind<TextGetter>("GetNSE_FNOPathName");
    const auto pathCopy = Bind<CopyGetter>("GetVBNseFNOFileName");
    const auto release = Bind<FreeText>("FreeSettingText");
    const std::string longOffice(19, 'A');
    const std::string longPath(100, 'P');
    constexpr int kRounds = 20000;
    std::atomic<int> torn{0};
    auto expect = [&torn](const std::string& seen, const std::string& a, const std::string& b) {
        if (seen != a && seen != b) {
            ++torn;
        }
    };
    setOffice("B1");
    setPath("INSF0115.dat");
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        for (int i = 0; i < kRounds; ++i) {
            setOffice(i % 2 == 0 ? longOffice.c_str() : "B1");
        }
    });
    threads.emplace_back([&] {
        for (int i = 0; i < kRounds; ++i) {
            setPath(i % 2 == 0 ? longPath.c_str() : "INSF0115.dat");
        }
    });
    threads.emplace_back([&] {
        for (int i = 0; i < kRounds; ++i) {
            expect(office(), longOffice, "B1");
            expect(path(), longPath, "INSF0115.dat");
        }
    });
    threads.emplace_back([&] {
        for (int i = 0; i < kRounds; ++i) {
            char* text = officeCopy();
            expect(text, longOffice, "B1");
            release(text);
            text = pathCopy();
            expect(text, longPath, "INSF0115.dat");
            release(text);
        }
    });
    for (std::thread& t : threads) {
        t.join();
    }
    EXPECT_EQ(torn.load(), 0);
}

TEST_F(SettingStoreTest, ProtocolTag) {
    for (const auto& [tag, protocol] : {std::pair{"<https>", 2}, std::pair{"<HTTP>", 1},
                                        std::pair{"<FTP>", 0}, std::pair{"HTTPS", 0}}) {
        Call<TextSetter>("SetProtocol", tag);
        EXPECT_EQ(Number("GetProtocol"), protocol) << tag;
    }
}

}  // namespace
