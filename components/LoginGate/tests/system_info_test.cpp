// The system information: master files fetched through ScripFiles from a web server on
// loopback, their names stored, segments switched off for files that are missing or named
// unsafely, the fund catalogue joined; the menu download and the local master files (8000).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gate_fixture.h"
#include "pelk/update/testing/web_server.h"
#include "pelk/update/testing/zip_fixture.h"

namespace {

namespace fs = std::filesystem;
using namespace logingate_testing;
using pelk::common::TSysInfoRsp;
using pelk::common::TSysInfoRspEntries;
using pelk::records::LogonResultRec;
using pelk::records::MasterDownloadEndRec;
using pelk::records::SysInfoEntryRec;
using pelk::update::testing::WebResponse;

constexpr uint16_t kEquityFnoCurrencyIpoMf =
    (1 << 4) | (1 << 7) | (1 << 14) | (1 << 2) | (1 << 1);  // NSE EQ, F&O, CUR, IPO, MF

TSysInfoRspEntries Entry(int32_t product, int32_t exchange, std::string_view file,
                         std::string_view display) {
    TSysInfoRspEntries e;
    e.SetProduct(product);
    e.SetExDestination(exchange);
    e.SetFileNamePath(file);
    e.SetDisplayExhnage(display);
    e.SetMarketPhase(2);
    e.SetMinDisclosedQty(10);
    return e;
}

TSysInfoRsp Info(std::vector<TSysInfoRspEntries> entries,
                 std::string_view investor = "INV0115.zip;SETL0115.zip") {
    TSysInfoRsp info;
    info.SetSystemDate(20240115);
    info.SetFacilityFilePath("/master/");
    info.SetInvestorFileName(investor);
    info.SetMaxorderqty(500000);
    info.SetEightByteValue(-42);
    info.SetNumberOffiles(static_cast<int16_t>(entries.size()));
    for (auto& e : entries) {
        info.AddEntry(e);
    }
    return info;
}

// Built in the test's own folder: test programs run side by side and would share a temp name.
std::string Zip(const fs::path& folder, const std::string& name, const std::string& content) {
    const fs::path file = folder / ("logingate-" + name + ".zip");
    EXPECT_TRUE(pelk::update::testing::WriteZip(file, {{name, content, {}}}));
    std::string bytes = pelk::update::testing::ReadFileBytes(file);
    fs::remove(file);
    return bytes;
}

class SystemInfoTest : public GateTest {
protected:
    void SetUp() override {
        GateTest::SetUp();
        store_.Call<int32_t(const char*)>("SetDownLoadIPAddress", "127.0.0.1");
        store_.Call<int32_t(int32_t)>("SetDownLoadIPPort", web_.port());
        ServeZip("/master/INV0115.zip", "INV0115.dat", "H|O|2|u|u|u|u|u|u|u|u|u\nI1|N|x|Y\n");
        web_.Serve("/master/SETL0115.dat", {200, "S\nI1|NSE|EQUITY|x|S1\n", {}, {}});
        web_.Serve("/master/SECT0115.dat", {200, "SECT|0115|1\n1|Banks\n", {}, {}});
        web_.Serve("/master/ROLE0115.dat",
                   {200, "ROLE|0115|2\n2|DEL|Dealer\n3|RSP|Risk\n", {}, {}});
        ServeZip("/master/sub/INSE0115.zip", "INSE0115.dat", "INSE|1\nx\n");
        ServeZip("/master/INSCU0115.zip", "INSCU0115.dat", "INSCU|1\nx\n");
        ServeZip("/master/IPO0115.zip", "IPO0115.dat", "IPO|1\nx\n");
        ServeZip("/master/MF0115.zip", "MF0115.dat",
                 "MF\nm1|Scheme|t|c|p|x|x|d|S1|e|f|g|h|i|j|k|l|m|n|o|p|q|r|G|s|t|Y|u|v|INF1\n");
        ServeZip("/master/PMF0115.zip", "PMF0115.dat",
                 "PMF\np1|D|S1|a|b|c|d|e|f|g|h|i|15:00|j|k|l|Y|m|n|o|SYM|EQ\n");
        ServeZip("/master/NAV0115.zip", "NAV0115.dat", "NAV\nS1|10|11|9|d|12|8|1\n");
        ServeZip("/master/MFEXH.zip", "MFEXH.dat", "MFEXH\nS1|D|1000|500|Y|Y|Y|Y|Y|Y|Y\n");
    }
    void ServeZip(const std::string& target, const std::string& name, const std::string& text) {
        web_.Serve(target, {200, Zip(root_.path(), name, text), {}, {}});
    }
    fs::path Data() const { return root_.path() / "Corvane" / "Pelk" / "Data"; }

    pelk::update::testing::TestWebServer web_;
};

TEST_F(SystemInfoTest, MasterFilesAreFetchedStoredAndAnnounced) {
    AcceptToSystemInfo(kEquityFnoCurrencyIpoMf);
    client_.Clear();
    Reply("SYSINFOP", 0,
          Packed(
              Info({Entry(2, 0, "sub/INSE0115.zip", "NSE  "),
                    Entry(5, 0, "INSCU0115.zip", "CUR"),  // "CU": a currency file
                    Entry(7, 0, "IPO0115.zip", "IPO"), Entry(10, 0, "MF0115.zip-PMF0115.zip", "MF"),
                    Entry(5, 0, "../INSF0115.zip", "NFO")})));

    // Stored under their local names, in their .dat forms.
    EXPECT_EQ(Text("GetNSE_EQPathName"), "INSE0115.dat");
    EXPECT_EQ(Text("GetCurrncyPathName"), "INSCU0115.dat");
    EXPECT_EQ(Copy("GetIPO_PathName"), "IPO0115.dat");
    EXPECT_EQ(Copy("GetInvestorFileName"), "INV0115.dat");
    EXPECT_EQ(Text("GetSettlorFileName"), "SETL0115.dat");
    EXPECT_EQ(Copy("GetMF_PathName"), "MF0115.dat");
    EXPECT_EQ(Copy("GetPMF_PathName"), "PMF0115.dat");
    EXPECT_EQ(Copy("GetMFNAV_PathName"), "NAV0115.dat");
    EXPECT_EQ(Text("getMFEXH_PathName"), "MFEXH.dat");
    EXPECT_EQ(Text("GetLocalPath"), "C:\\Corvane\\Pelk\\Data\\");
    EXPECT_EQ(Int("GetSYP_Date"), 20240115);
    EXPECT_STREQ(store_.Call<const char*(int32_t, int32_t)>("GetDisplayExch", 0, 2), "NSE");
    EXPECT_TRUE(fs::exists(Data() / "INSE0115.dat"));
    EXPECT_TRUE(fs::exists(Data() / "SETL0115.dat"));
    // The fund catalogue was joined from the four fund files.
    std::ifstream catalog(Data() / "KvoMFSCRIPFILES.dat");
    std::string line;
    ASSERT_TRUE(std::getline(catalog, line));
    EXPECT_EQ(line.substr(0, 7), "Scheme|");

    // The unsafe name was never asked for; its segment is off, with the user told why.
    for (const auto& request : web_.Requests()) {
        EXPECT_EQ(request.target.find(".."), std::string::npos) << request.target;
    }
    EXPECT_EQ(Int("GetNseFnoEnabled"), 0);
    EXPECT_EQ(Int("GetNseEQEnabled"), 1);
    const auto messages = recorder().Of("UIORDADDRSP");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].texts[0],
              "   F&O Derivative File not Found/Corrupt. Hence Product is Disabled ");

    // Announced: equity, currency (as product 1), the fund entry and the refused F&O entry
    // (whose segment is off); not the IPO file.
    const auto announced = recorder().Of("UISYSINFO");
    ASSERT_EQ(announced.size(), 4u);
    const auto first = announced[0].As<SysInfoEntryRec>();
    EXPECT_EQ(first.Product, 2);
    EXPECT_EQ(first.MarketPhase, 2);
    EXPECT_EQ(first.SystemDate, 20240115);
    EXPECT_EQ(first.MaxOrderQty, 500000);
    EXPECT_EQ(first.MinDisclosedQty, 10);
    EXPECT_EQ(announced[0].texts,
              (std::vector<std::string>{"-42", "/master/sub/INSE0115.zip", "NSE"}));
    EXPECT_EQ(announced[1].As<SysInfoEntryRec>().Product, 1);
    EXPECT_EQ(announced[2].As<SysInfoEntryRec>().Product, 10);
    EXPECT_EQ(announced[3].texts[1], "/master/../INSF0115.zip");

    // The role file grants RSP and DEL; the log-on ends in success.
    EXPECT_EQ(recorder().Count("UIROLEMAP"), 1u);
    EXPECT_EQ(recorder().Count("ALERTDLD"), 1u);
    EXPECT_EQ(store_.Call<uint8_t()>("GetUserRole"), 1);
    const auto results = recorder().Of("UILOGONP");
    ASSERT_EQ(results.size(), 1u);
    const auto result = results[0].As<LogonResultRec>();
    EXPECT_EQ(result.ResultCode, 0);
    EXPECT_EQ(result.PasswordExpiry, 30);
    EXPECT_EQ(result.LastLogonTime, 93000);
    EXPECT_EQ(results[0].texts,
              (std::vector<std::string>{"FF", "FF", "FF", "CTCL001", "Participant One", "PART01"}));
    EXPECT_EQ(store_.Call<uint8_t()>("GetLoginStatus"), 0);
    EXPECT_EQ(client_.Codes().size(), 4u);
}

TEST_F(SystemInfoTest, MissingFilesSwitchTheirSegmentsOffAndNoSegmentLeftFails) {
    AcceptToSystemInfo((1 << 4) | (1 << 7));  // NSE equity and F&O
    Reply("SYSINFOP", 0,
          Packed(Info({Entry(2, 0, "INSE9999.zip", "NSE"), Entry(5, 0, "INSF9999.zip", "NFO")},
                      "INV9999.zip")));
    EXPECT_EQ(Int("GetNseEQEnabled"), 0);
    EXPECT_EQ(Int("GetNseFnoEnabled"), 0);
    EXPECT_EQ(Copy("GetInvestorFileName"), "");
    std::vector<std::string> texts;
    for (const auto& m : recorder().Of("UIORDADDRSP")) {
        texts.push_back(m.texts[0]);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         " Investor File not Found/Corrupt ",
                         "   Equity File not Found/Corrupt. Hence Product is Disabled ",
                         "   F&O Derivative File not Found/Corrupt. Hence Product is Disabled "}));
    const auto results = recorder().Of("UILOGONP");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].As<LogonResultRec>().ResultCode, 101);
    EXPECT_EQ(results[0].texts[3], "CTCL001");
}

TEST_F(SystemInfoTest, EmptyInvestorFileOrEntryNameEndsTheLogon) {
    AcceptToSystemInfo();
    Reply("SYSINFOP", 0, Packed(Info({Entry(2, 0, "INSE0115.zip", "NSE")}, "")));
    ASSERT_EQ(recorder().Count("UILOGONP"), 1u);
    EXPECT_EQ(recorder().Of("UILOGONP")[0].As<LogonResultRec>().ResultCode, 98);
    EXPECT_TRUE(web_.Requests().empty());

    AcceptToSystemInfo();
    Reply("SYSINFOP", 0,
          Packed(Info({Entry(2, 0, "sub/INSE0115.zip", "NSE"), Entry(2, 1, "   ", "BSE")})));
    EXPECT_EQ(recorder().Of("UILOGONP").back().As<LogonResultRec>().ResultCode, 101);
    AcceptToSystemInfo();
    Reply("SYSINFOP", 0, Bytes(153, 0));
    EXPECT_EQ(recorder().Of("UILOGONP").back().As<LogonResultRec>().ResultCode, 97);
}

TEST_F(SystemInfoTest, TheMenuDownloadFetchesAfreshAndEndsWithoutALogonResult) {
    AcceptToSystemInfo();
    const TSysInfoRsp info = Info({Entry(2, 0, "sub/INSE0115.zip", "NSE")});
    Reply("SYSINFOP", 0, Packed(info));
    ASSERT_EQ(recorder().Count("UILOGONP"), 1u);
    const size_t fetched = web_.CountRequests("/master/sub/INSE0115.zip");

    recorder().Clear();
    PublishInt("MNUSYSINFOQ", 0);
    EXPECT_EQ(RequestCodes(), std::vector<std::string>{"SYSINFOQ"});
    Reply("SYSINFOP", 0, Packed(info));
    EXPECT_GT(web_.CountRequests("/master/sub/INSE0115.zip"), fetched);
    EXPECT_EQ(recorder().Count("UILOGONP"), 0u);
    EXPECT_EQ(recorder().Count("UISYSINFO"), 0u);
    ASSERT_EQ(recorder().Count("UIMNUSYSEND"), 1u);
    EXPECT_EQ(recorder().Of("UIMNUSYSEND")[0].As<MasterDownloadEndRec>().Failed, 0);
    EXPECT_EQ(recorder().Of("UIMNUSYSEND")[0].texts[0], "");

    // Masters that do not come are named at the end, and an empty one leaves the last good
    // copy in place.
    web_.Serve("/master/SETL0115.dat", {200, "", {}, {}});
    web_.Serve("/master/SECT0115.dat", {200, "", {}, {}});
    web_.Serve("/master/ROLE0115.dat", {404, "", {}, {}});
    recorder().Clear();
    PublishInt("MNUSYSINFOQ", 0);
    Reply("SYSINFOP", 0, Packed(info));
    ASSERT_EQ(recorder().Count("UIMNUSYSEND"), 1u);
    EXPECT_EQ(recorder().Of("UIMNUSYSEND")[0].As<MasterDownloadEndRec>().Failed, 3);
    EXPECT_EQ(recorder().Of("UIMNUSYSEND")[0].texts[0], "SETL0115.dat, SECT0115.dat, ROLE0115.dat");
    EXPECT_EQ(pelk::update::testing::ReadFileBytes(Data() / "SETL0115.dat"),
              "S\nI1|NSE|EQUITY|x|S1\n");
    EXPECT_EQ(pelk::update::testing::ReadFileBytes(Data() / "SECT0115.dat"),
              "SECT|0115|1\n1|Banks\n");

    // The menu learns of an empty name by a message, not by a log-on result.
    PublishInt("MNUSYSINFOQ", 0);
    Reply("SYSINFOP", 0, Packed(Info({Entry(2, 0, "", "NSE")})));
    EXPECT_EQ(recorder().Count("UILOGONP"), 0u);
    EXPECT_EQ(recorder().Of("UIORDADDRSP").back().texts[0], " MASTER FILENAME EMPTY  !!! ");
}

TEST_F(SystemInfoTest, LocalMasterFilesStandInWhenTheServerSaysSo) {
    std::ofstream(Data() / "INSF0115.dat") << "INSF|1\nx\n";
    AcceptToSystemInfo((1 << 4) | (1 << 7));
    client_.Clear();
    Reply("SYSINFOP", 8000,
          Packed(Info({Entry(2, 0, "INSE0115.zip", "NSE"), Entry(5, 0, "INSF0115.zip", "NFO"),
                       Entry(0, 4, "INSCO0115.zip", "MCD")})));
    EXPECT_TRUE(web_.Requests().empty());
    EXPECT_EQ(Int("GetNseEQEnabled"), 0);
    EXPECT_EQ(Int("GetNseFnoEnabled"), 1);
    EXPECT_EQ(Text("GetNSE_FNOPathName"), "INSF0115.dat");
    const auto announced = recorder().Of("UISYSINFO");
    ASSERT_EQ(announced.size(), 3u);  // every entry, whatever its segment
    EXPECT_EQ(announced[2].texts[1], "/master/");
    EXPECT_EQ(recorder().Of("UISYSP")[0].bytes, (Bytes{34, 0, 0, 0}));
    const auto results = recorder().Of("UILOGONP");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].As<LogonResultRec>().ResultCode, 0);
    EXPECT_EQ(results[0].As<LogonResultRec>().LastLogonTime, 0);
    EXPECT_EQ(client_.Codes().size(), 5u);  // three entries, UISYSP and the result
}

// The investor and settlor files are each user's own, under the same local names for all: when
// a user's does not come, his own last good copy stands in, another user's never does, and
// without his own the session has no investor master and says so, settlor file or not.
TEST_F(SystemInfoTest, AUsersOwnInvestorFileFallsBackOnlyToHisOwnLastCopy) {
    const auto logOnAs = [this](const char* user, int32_t rc = 0) {
        recorder().Clear();
        LogOn(user, "secret12");
        pelk::common::TLogonResponse accepted = Accepted();
        accepted.SetUserName(user);
        Reply("LOGONP", 0, Packed(accepted));
        Reconnected();
        Reply("SYSINFOP", rc, Packed(Info({Entry(2, 0, "sub/INSE0115.zip", "NSE")})));
        ASSERT_EQ(recorder().Count("UILOGONP"), 1u) << user;
    };
    const auto told = [this] {
        for (const auto& m : recorder().Of("UIORDADDRSP")) {
            if (m.texts[0] == " Investor File not Found/Corrupt ") {
                return true;
            }
        }
        return false;
    };
    const std::string dealers = "H|DEALER01|2|u|u|u|u|u|u|u|u|u\nI1|N|x|Y\nI2|N|x|Y\n";
    ServeZip("/master/INV0115.zip", "INV0115.dat", dealers);
    ASSERT_NO_FATAL_FAILURE(logOnAs("DEALER01"));
    EXPECT_EQ(Copy("GetInvestorFileName"), "INV0115.dat");
    EXPECT_FALSE(told());

    // The investor's file breaks: the dealer's copy in the folder is not his.
    web_.Serve("/master/INV0115.zip", {200, "PK\x03\x04broken", {}, {}});
    ASSERT_NO_FATAL_FAILURE(logOnAs("INV0001"));
    EXPECT_EQ(Copy("GetInvestorFileName"), "");
    EXPECT_TRUE(told());

    // His own file comes once; when it breaks again, his own last copy stands in.
    ServeZip("/master/INV0115.zip", "INV0115.dat", "H|INV0001|2|u|u|u|u|u|u|u|u|u\nI1|N|x|Y\n");
    ASSERT_NO_FATAL_FAILURE(logOnAs("INV0001"));
    EXPECT_EQ(Copy("GetInvestorFileName"), "INV0115.dat");
    web_.Serve("/master/INV0115.zip", {404, "", {}, {}});
    ASSERT_NO_FATAL_FAILURE(logOnAs("INV0001"));
    EXPECT_EQ(Copy("GetInvestorFileName"), "INV0115.dat");
    EXPECT_FALSE(told());

    // A settlor file that is not the user's own leaves him without the investor master too.
    ServeZip("/master/INV0115.zip", "INV0115.dat", dealers);
    ASSERT_NO_FATAL_FAILURE(logOnAs("DEALER01"));
    web_.Serve("/master/SETL0115.dat", {404, "", {}, {}});
    ServeZip("/master/INV0115.zip", "INV0115.dat", "H|INV0002|2|u|u|u|u|u|u|u|u|u\nI1|N|x|Y\n");
    ASSERT_NO_FATAL_FAILURE(logOnAs("INV0002"));
    EXPECT_EQ(Copy("GetInvestorFileName"), "");
    EXPECT_TRUE(told());

    // The local master files (8000) take no investor file fetched for another user: the
    // folder's copy is now the investor's.
    store_.Call<int32_t(const char*)>("SetInvestorFileName", "");
    ASSERT_NO_FATAL_FAILURE(logOnAs("DEALER01", 8000));
    EXPECT_EQ(Copy("GetInvestorFileName"), "");
    ASSERT_NO_FATAL_FAILURE(logOnAs("INV0002", 8000));
    EXPECT_EQ(Copy("GetInvestorFileName"), "INV0115.dat");
}

// Mid-session nobody waits for a system information: one that comes anyway, well formed or of
// random bytes, refused or not, changes nothing of the session and fetches nothing.
TEST_F(SystemInfoTest, ASystemInformationNobodyAskedForChangesNothing) {
    AcceptToSystemInfo(kEquityFnoCurrencyIpoMf);
    Reply("SYSINFOP", 0, Packed(Info({Entry(2, 0, "sub/INSE0115.zip", "NSE")})));
    ASSERT_EQ(recorder().Count("UILOGONP"), 1u);
    const size_t fetched = web_.Requests().size();
    const size_t messages = recorder().Count("UIORDADDRSP");
    const auto session = [this] {
        return std::vector<std::string>{std::to_string(Int("GetSystemDate")), Text("GetLocalPath"),
                                        Copy("GetInvestorFileName"), Text("GetNSE_EQPathName"),
                                        std::to_string(Int("GetSYP_Date"))};
    };
    const std::vector<std::string> before = session();

    Bytes noise(700);
    uint32_t x = 2463534242u;
    for (uint8_t& b : noise) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    TSysInfoRsp other = Info({Entry(2, 0, "INSE0999.zip", "NSE")}, "INV0999.zip");
    other.SetSystemDate(20991231);
    other.SetFacilityFilePath("/../../private/");
    Reply("SYSINFOP", 0, noise);
    Reply("SYSINFOP", 0, Packed(other));
    Reply("SYSINFOP", 12);
    Reply("SYSINFOP", 8000, Packed(other));

    EXPECT_EQ(session(), before);
    EXPECT_EQ(web_.Requests().size(), fetched);
    EXPECT_EQ(recorder().Count("UIORDADDRSP"), messages);
    EXPECT_EQ(recorder().Count("UILOGONP"), 1u);
    EXPECT_EQ(recorder().Count("UISYSP"), 0u);
    EXPECT_EQ(Int("GetNseEQEnabled"), 1);
}

// The server's folder goes into every address: one that climbs out of it is never fetched from.
TEST_F(SystemInfoTest, AnUnsafeRemoteFolderFetchesNothing) {
    AcceptToSystemInfo((1 << 4) | (1 << 7));  // NSE equity and F&O
    TSysInfoRsp info =
        Info({Entry(2, 0, "INSE0115.zip", "NSE"), Entry(5, 0, "INSF0115.zip", "NFO")});
    info.SetFacilityFilePath("/master/../../");
    Reply("SYSINFOP", 0, Packed(info));
    EXPECT_TRUE(web_.Requests().empty());
    EXPECT_EQ(Int("GetNseEQEnabled"), 0);
    EXPECT_EQ(Int("GetNseFnoEnabled"), 0);
    std::vector<std::string> texts;
    for (const auto& m : recorder().Of("UIORDADDRSP")) {
        texts.push_back(m.texts[0]);
    }
    // The user's own investor file did not come either, and no other user's stands in.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         " Investor File not Found/Corrupt ",
                         "   Equity File not Found/Corrupt. Hence Product is Disabled ",
                         "   F&O Derivative File not Found/Corrupt. Hence Product is Disabled "}));
    ASSERT_EQ(recorder().Count("UILOGONP"), 1u);
    EXPECT_EQ(recorder().Of("UILOGONP")[0].As<LogonResultRec>().ResultCode, 101);
}

}  // namespace
