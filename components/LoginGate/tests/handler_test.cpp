// LoginGate on the bus: the user requests it frames, the log-on response and its refusals, the
// system parameters, the chain to the system information, margin groups, user names, and the
// log-off and connection notices.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "gate_fixture.h"
#include "pelk/platform/registry.h"
#include "pelk/records/link.h"
#include "pelk/testsupport/log_capture.h"

namespace {

using namespace logingate_testing;
using pelk::common::TLogonRequest;
using pelk::common::TLogonResponse;
using pelk::records::LogonResultRec;

// Unpacks a captured request body back into its fields so that the tests can compare values
// instead of bytes. The expected 483 is the whole layout: 2 + 1 for the two codes, 3 x 12 for the
// names and passwords, 2 x 20 for the addresses, 4 for the raw length and 400 of raw data. A
// failed expectation does not stop the caller, which then goes on with whatever the object holds.
TLogonRequest RequestBody(const Request& r) {
    TLogonRequest body;
    int offset = 0;
    EXPECT_EQ(body.Unpack(r.body, &offset), 483);
    return body;
}

// Walks one user through log-on, password change and log-off, because the later requests are built
// from what the earlier steps left behind: the address from the log-on request and the names from
// its response.
TEST_F(GateTest, UserRequestsCarryThePasswordOnlyWhereTheyMust) {
    LogOn("dealer01", "secret12");
    ASSERT_EQ(Requests().size(), 1u);
    const Request logon = Requests()[0];
    EXPECT_EQ(logon.code, "LOGONQ");
    EXPECT_EQ(logon.client, "");
    // The announced length covers a 20-byte header and the 483-byte body, 503 together. The
    // published block is four bytes longer, 507, so the two numbers must not be used for one
    // another.
    EXPECT_EQ(logon.length, 20u + 483);
    EXPECT_EQ(logon.published, logon.length + 4);
    const TLogonRequest sent = RequestBody(logon);
    EXPECT_EQ(sent.GetUserDeviceType(), 1);
    EXPECT_EQ(sent.GetUserRequestType(), 0);
    EXPECT_EQ(sent.GetUserName(), "dealer01");
    EXPECT_EQ(sent.GetPassword(), "secret12");
    EXPECT_EQ(sent.GetLocIPAddress(), sent.GetLocID());
    // Until a response arrives the store holds the name as typed. An accepted response replaces it
    // with the user number, as the acceptance test below shows.
    EXPECT_EQ(Text("GetUniqueUserID"), "dealer01");
    // The value 1 marks a log-on under way. The connection-lost handling depends on it, and every
    // refusal has to set it back to 0.
    EXPECT_EQ(store_.Call<uint8_t()>("GetLoginStatus"), 1);

    Reply("LOGONP", 0, Packed(Accepted()));
    const platform::Bstr oldPassword("secret12");
    const platform::Bstr newPassword("secret34");
    // The record holds bare pointers into the two Bstr objects, so both have to stay alive until
    // Publish has returned.
    const pelk::records::ChangePasswordRec change{nullptr, oldPassword.get(), newPassword.get()};
    Publish("CHGPWDQ", &change, sizeof change);
    const pelk::records::LogOffRequestRec logoff{nullptr};
    Publish("LOGOFFQ", &logoff, sizeof logoff);

    const auto requests = Requests();
    // SYSPRMRQ is not published by the test. The accepted response triggers it, and so it stands
    // between the log-on and the password change and shifts their indexes to 2 and 3.
    ASSERT_EQ(RequestCodes(),
              (std::vector<std::string>{"LOGONQ", "SYSPRMRQ", "CHGPWDQ", "LOGOFFQ"}));
    const TLogonRequest changed = RequestBody(requests[2]);
    // The password change is addressed with the user number from the response, while the log-off
    // further down is addressed with the user name. The two are easily mixed up.
    EXPECT_EQ(requests[2].client, "U0000001");
    EXPECT_EQ(changed.GetUserRequestType(), 2);
    EXPECT_EQ(changed.GetUserName(), "DEALER01");  // the response's, not the record's
    EXPECT_EQ(changed.GetPassword(), "secret12");
    EXPECT_EQ(changed.GetNewPassword(), "secret34");
    // The log-off carries the user, the log-on's address and no password at all.
    const TLogonRequest off = RequestBody(requests[3]);
    EXPECT_EQ(requests[3].client, "DEALER01");
    EXPECT_EQ(off.GetUserRequestType(), 1);
    EXPECT_EQ(off.GetUserName(), "DEALER01");
    EXPECT_EQ(off.GetLocIPAddress(), sent.GetLocIPAddress());
    // The password starts at offset 15, behind the device code (2), the request type (1) and the
    // user name (12). The 24 bytes from there are the old and the new password fields of 12 bytes
    // each, and both have to be zero in a log-off.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(requests[3].body.data()) + 15, 24),
              std::string(24, '\0'));

    // No log line holds a password.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_.path())) {
        // Both passwords used above begin with "secret", so one search finds either of them. Files
        // ending in .reg are left out of the search.
        if (entry.is_regular_file() && entry.path().extension() != ".reg") {
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text.find("secret"), std::string::npos) << entry.path();
        }
    }
}

// A change request is sent even when no response has been stored. The client and the user name are
// then empty strings, and the request is neither dropped nor filled from elsewhere.
TEST_F(GateTest, PasswordChangeBeforeAnyLogonUsesTheEmptyResponse) {
    const platform::Bstr p("a");
    const pelk::records::ChangePasswordRec change{nullptr, p.get(), p.get()};
    Publish("CHGPWDQ", &change, sizeof change);
    ASSERT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Requests()[0].client, "");
    EXPECT_EQ(RequestBody(Requests()[0]).GetUserName(), "");
}

// Handlers must check pointer and length before they read a record. Four request topics get a null
// record, LOGONQ also gets 4 bytes and the LOGONP reply gets 2. Neither a request nor a log-on
// result may come of it.
TEST_F(GateTest, RequestsWithoutDataOrTooShortAreDropped) {
    for (const char* topic : {"LOGONQ", "LOGOFFQ", "CHGPWDQ", "UINAMERQ"}) {
        Publish(topic, nullptr, 0);
    }
    const int32_t tiny = 1;
    Publish("LOGONQ", &tiny, sizeof tiny);
    Publish("LOGONP", &tiny, 2);
    EXPECT_TRUE(Requests().empty());
    EXPECT_EQ(recorder().Count("UILOGONP"), 0u);
}

// Follows the values of an accepted response into the store and checks the next step of the chain.
// Bits 4 and 7 give 16 + 128 = 144, or 0x0090, so the map has a zero high byte and would look
// empty if it were handled as a C string.
TEST_F(GateTest, AcceptedLogonStoresTheSessionAndAsksForTheSystemParameters) {
    Accept((1 << 4) | (1 << 7));  // NSE equity and F&O
    EXPECT_EQ(Text("GetUniqueUserID"), "U0000001");
    EXPECT_EQ(Text("GetParticipantID"), "PART01");
    EXPECT_EQ(Copy("GetAppUserName"), "DEALER01");
    EXPECT_EQ(Int("GetUserStatus"), 1);
    EXPECT_EQ(Int("GetNseEQEnabled"), 1);
    EXPECT_EQ(Int("GetNseFnoEnabled"), 1);
    EXPECT_EQ(Int("GetBseEnabled"), 0);
    EXPECT_EQ(Int("GetFNOProductEnable"), 1);
    // The map reaches the store byte for byte, its zero byte included.
    char* map = store_.Call<char*()>("GetProductMap");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(static_cast<uint8_t>(map[0]), 0x00);
    // The high byte comes first: 0x0090 is stored as 00 90, in the order of the wire and not in
    // that of the processor.
    EXPECT_EQ(static_cast<uint8_t>(map[1]), 0x90);
    // The store hands out the map as an allocated text, which goes back through its own release
    // function and not through delete or free.
    store_.Call<void(char*)>("FreeSettingText", map);
    ASSERT_EQ(RequestCodes(), (std::vector<std::string>{"LOGONQ", "SYSPRMRQ"}));
    // The system parameters are asked for with a single blank as client, although the user number
    // is already known at this point.
    EXPECT_EQ(Requests()[1].client, " ");
    EXPECT_EQ(Requests()[1].body.size(), 20u);
    // Acceptance alone publishes no result. While the chain goes on, UILOGONP is held back, and a
    // later failure can still end the log-on with it.
    EXPECT_EQ(recorder().Count("UILOGONP"), 0u);
}

// Whatever goes wrong, and on whichever topic, the waiting log-on gets exactly one UILOGONP and
// the login status returns to 0. A nonzero reply code is passed on as it came. Refusals found in
// an accepted reply have codes of their own: 99 for an empty user, 124 for a map without a usable
// product and 97 for a body that cannot be read.
TEST_F(GateTest, EveryRefusalEndsTheLogonWithOneResult) {
    struct Case {
        std::string name;
        std::string topic;
        int32_t rc;
        std::function<Bytes()> body;
        int32_t code;
        int32_t status;
        bool sessionOpened = false;  // the server accepted: the refusal logs that session off
    };
    // Wraps a change to the accepted response into a function that builds the packed body. The
    // body is made when the case runs, so each case starts from a fresh Accepted() and cannot see
    // the change of another.
    const auto with = [](auto change) {
        return [change] {
            TLogonResponse r = Accepted();
            change(r);
            return Packed(r);
        };
    };
    const std::vector<Case> cases = {
        {"reply error", "LOGONP", 1503, with([](auto& r) { r.SetLogUserStatus(3); }), 1503, 3},
        {"log-off error", "LOGOFFP", 7, with([](auto&) {}), 7, 0},
        {"password error", "CHGPWDP", 6, with([](auto&) {}), 6, 0},
        {"status error", "USRSTANO", 2, [] { return Bytes(16, 'a'); }, 2, -1},
        {"forced error", "FRLOGFNO", 9, [] { return Bytes(); }, 9, -1},
        // A refusing code whose status says logged in is a refusal all the same.
        {"code beside logged in", "LOGONP", 5, with([](auto&) {}), 5, 1},
        {"empty user", "LOGONP", 0, with([](auto& r) { r.SetUserName(""); }), 99, 0, true},
        {"not logged in", "LOGONP", 0, with([](auto& r) { r.SetLogUserStatus(3); }), 0, 3},
        {"no product", "LOGONP", 0, with([](auto& r) { r.SetProductMap(1 << 15); }), 124, 0, true},
        // Not logged in, not "Logged In" beside the code.
        {"short body", "LOGONP", 0, [] { return Bytes(100, 'x'); }, 97, 1},
    };
    // All cases share one gate, so every refusal must leave it ready for the next LogOn. A case
    // that left state behind would show up as a wrong count or request list in the case after it.
    for (const Case& c : cases) {
        // The recorder holds requests as well as results, so clearing it makes both the single
        // result and the request list below belong to this case alone.
        recorder().Clear();
        LogOn("dealer01", "secret12");
        Reply(c.topic, c.rc, c.body());
        const auto results = recorder().Of("UILOGONP");
        ASSERT_EQ(results.size(), 1u) << c.name;
        const auto rec = results[0].As<LogonResultRec>();
        EXPECT_EQ(rec.ResultCode, c.code) << c.name;
        EXPECT_EQ(rec.LogUserStatus, c.status) << c.name;
        // A refusal fills its texts with blanks to a fixed width, 101 for the first and 19 for the
        // sixth. A receiver may not take an empty string for granted.
        EXPECT_EQ(results[0].texts[0], std::string(101, ' ')) << c.name;
        EXPECT_EQ(results[0].texts[5], std::string(19, ' ')) << c.name;
        // A log-off follows where the reply had code 0 and the status of an accepted log-on but
        // the gate turned it down. After an error code, a refused status or an unreadable body
        // there is nothing to log off.
        const std::vector<std::string> sent = c.sessionOpened
                                                  ? std::vector<std::string>{"LOGONQ", "LOGOFFQ"}
                                                  : std::vector<std::string>{"LOGONQ"};
        EXPECT_EQ(RequestCodes(), sent) << c.name;
        EXPECT_EQ(store_.Call<uint8_t()>("GetLoginStatus"), 0) << c.name;
    }
}

// Pins the order of the checks on a response. The user name is tested before the session values
// are stored and the status after that, so the same refusal leaves different traces in the store.
TEST_F(GateTest, RefusedLogonsSetOnlyWhatTheirStepReached) {
    // An empty user name sets nothing; a refused status sets the session values.
    LogOn("dealer01", "x");
    TLogonResponse empty = Accepted();
    empty.SetUserName("");
    Reply("LOGONP", 0, Packed(empty));
    EXPECT_EQ(Text("GetUniqueUserID"), "dealer01");
    TLogonResponse refused = Accepted();
    refused.SetLogUserStatus(3);
    Reply("LOGONP", 0, Packed(refused));
    // The number is stored although status 3 refuses the log-on, because storing comes before the
    // status check. Moving that check forward would leave "dealer01" here.
    EXPECT_EQ(Text("GetUniqueUserID"), "U0000001");
    // Index 1 is the second refusal, as the recorder has not been cleared since the empty user
    // name. The attempts left are handed on with it.
    EXPECT_EQ(recorder().Of("UILOGONP")[1].As<LogonResultRec>().ValidAttemptsLeft, 3);
    // A map of Rix SL alone passes; the F&O switch stays off.
    recorder().Clear();
    // Bit 12 is enough to get past the check that ended bit 15 with 124 above, yet it does not
    // turn on the F&O switch. Bit 8, tried next, does both.
    Accept(1 << 12);
    EXPECT_EQ(Int("GetFNOProductEnable"), 0);
    EXPECT_EQ(RequestCodes(), (std::vector<std::string>{"LOGONQ", "SYSPRMRQ"}));
    Accept(1 << 8);  // MCX only
    EXPECT_EQ(Int("GetFNOProductEnable"), 1);
}

// A full reply whose values are chosen to show what is converted on the way: blanks around the
// addresses, lower-case flags, a limit of -1 and a time that is scaled.
pelk::common::TRegistryInfoRsp Parameters() {
    pelk::common::TRegistryInfoRsp p;
    p.SetConnectStatus(1);
    p.SetPrimaryHostAddress("  127.0.0.1  ");
    p.SetPrimaryHostPort(47100);
    p.SetBackupHostAddress("127.0.0.2  ");
    p.SetBackupHostPort(47101);
    p.SetPriceQueryFlag('n');
    p.SetMaxMarketWatch(-1);
    p.SetMaxStockPerMarketWatch(50);
    p.SetSystemCurrentTime(93015);
    p.SetWebURL("127.0.0.1");
    p.SetIndicatorCount(25);
    p.SetStreamQueryAddress("127.0.0.3");
    p.SetStreamQueryPort(47104);
    p.SetInstrumentationFlag('y');
    return p;
}

// Runs the chain from the parameters to the system information: SYSPRMRP fills the store and
// publishes RECONN, RECONNSUC asks for the instrument list, and INSTAPIP asks for SYSINFOQ.
TEST_F(GateTest, SystemParametersGoToTheStoreAndTheLinkReconnects) {
    Accept();
    Reply("SYSPRMRP", 0, Packed(Parameters()));
    // The primary address loses its blanks at both ends, while the backup address on the next line
    // keeps its trailing ones exactly as they were sent.
    EXPECT_EQ(Text("GetPrimaryIPAddress"), "127.0.0.1");
    EXPECT_EQ(Text("GetBackUpIPAddress"), "127.0.0.2  ");
    EXPECT_EQ(Int("GetMaxMWs"), -1);
    EXPECT_EQ(Int("GetSystemCurrentTime"), 93015);
    // The time is also kept scaled by a million: 93015 becomes 93,015,000,000. That is beyond 32
    // bits, which is why the factor is a long long and the getter returns int64_t.
    EXPECT_EQ(store_.Call<int64_t()>("GetLoginSystemTime"), 93015LL * 1'000'000);
    EXPECT_EQ(store_.Call<int16_t()>("GetIndicatorCount"), 25);
    // The flag was sent as 'n' and is stored in upper case.
    EXPECT_EQ(store_.Call<char()>("GetPriceQryFlag"), 'N');
    EXPECT_EQ(Text("getStramQryIP"), "127.0.0.3");
    ASSERT_EQ(recorder().Count("RECONN"), 1u);
    // The reconnect notice carries a single 32-bit zero.
    EXPECT_EQ(recorder().Of("RECONN")[0].bytes, Bytes(4, 0));

    // The instrumentation flag "y" asks for the instrument list first.
    PublishInt("RECONNSUC", 0);
    EXPECT_EQ(Requests().back().code, "INSTAPIQ");
    EXPECT_EQ(Requests().back().client, "U0000001");
    pelk::common::TInstrSeqNoP list;
    list.SetLastSeqNo(41);
    // Type 1 travels as the letter "D", and the store keeps that letter and not the index.
    list.SetInstrType(1);
    Reply("INSTAPIP", 0, Packed(list));
    EXPECT_EQ(Text("GetInstrType"), "D");
    EXPECT_EQ(Int("GetSeqNo"), 41);
    EXPECT_EQ(Requests().back().code, "SYSINFOQ");
    EXPECT_TRUE(Requests().back().body.empty());
}

// A failure at any step of the chain has to end the log-on with one result and stop the steps
// after it. The recorder is not cleared between the rounds, so the counts below add up over the
// whole test.
TEST_F(GateTest, FailingSystemParametersOrInstrumentListEndTheLogon) {
    Accept();
    Reply("SYSPRMRP", 8);
    EXPECT_EQ(recorder().Count("RECONN"), 0u);
    ASSERT_EQ(recorder().Count("UILOGONP"), 1u);
    EXPECT_EQ(recorder().Of("UILOGONP")[0].As<LogonResultRec>().ResultCode, 8);
    // Not "Logged In" beside the refusal.
    EXPECT_EQ(recorder().Of("UILOGONP")[0].As<LogonResultRec>().LogUserStatus, 1);
    // The session the server opened is logged off first; that log-off's answer, refused or
    // not, is nobody's log-off, and the next log-off is the user's again.
    EXPECT_EQ(Requests().back().code, "LOGOFFQ");
    // This reply answers the gate's own log-off and is swallowed. Without that distinction the
    // main program would be told of a log-off that the user did not ask for.
    Reply("LOGOFFP", 0, Packed(Accepted()));
    EXPECT_EQ(recorder().Count("UILOGOFP"), 0u);
    Accept();
    Reply("SYSPRMRP", 5);
    // The refused variant is swallowed too. Otherwise it would take the path of a log-off error
    // and publish one more UILOGONP, making three instead of the two counted below.
    Reply("LOGOFFP", 7);
    EXPECT_EQ(recorder().Count("UILOGOFP"), 0u);
    EXPECT_EQ(recorder().Count("UILOGONP"), 2u);
    // The gate's own log-off has been answered by now, so this second LOGOFFP in the round is
    // passed on as the user's.
    Reply("LOGOFFP", 0, Packed(Accepted()));
    EXPECT_EQ(recorder().Count("UILOGOFP"), 1u);

    Accept();
    Reply("SYSPRMRP", 0, Bytes(287, 0));  // one byte short
    EXPECT_EQ(recorder().Of("UILOGONP").back().As<LogonResultRec>().ResultCode, 97);
    EXPECT_EQ(recorder().Count("RECONN"), 0u);

    Accept();
    Reply("SYSPRMRP", 0, Packed(Parameters()));
    PublishInt("RECONNSUC", 0);
    // Five bytes do not even hold the fixed part of the list, which is 4 for the number, 1 for the
    // type and 2 for the count. The result is 97, as for any body that is too short.
    Reply("INSTAPIP", 0, Bytes(5, 0));
    EXPECT_EQ(recorder().Of("UILOGONP").back().As<LogonResultRec>().ResultCode, 97);
    EXPECT_NE(Requests().back().code, "SYSINFOQ");
}

// Once the chain has its system parameters nobody waits for them: a reply that comes anyway (of
// zeros, or refused) changes no address, port or limit and ends no log-on; an instrument list
// nobody asked for asks for nothing.
TEST_F(GateTest, SystemParametersOrAnInstrumentListNobodyAskedForChangeNothing) {
    Accept();
    Reply("SYSPRMRP", 0, Packed(Parameters()));
    PublishInt("RECONNSUC", 0);
    // The parameters carry the flag 'y', so a list is being waited for, and even one without names
    // completes that step. From here on the gate waits for neither of the two replies.
    Reply("INSTAPIP", 0, Packed(pelk::common::TInstrSeqNoP()));
    ASSERT_EQ(recorder().Count("RECONN"), 1u);
    const size_t requests = Requests().size();
    // Gathers the numbers that a reply of zeros would overwrite, so that one comparison covers
    // them all.
    const auto session = [this] {
        return std::vector<int32_t>{
            Int("GetPrimaryIPPort"),  Int("GetBackUpIPPort"),   Int("GetMulticastIPPort"),
            Int("GetDownLoadIPPort"), Int("GetPriceQryIPPort"), Int("GetReconnAttempts"),
            Int("GetMaxMWs"),         Int("GetMaxStks"),        Int("GetSeqNo")};
    };
    const std::vector<int32_t> before = session();
    const std::string primary = Text("GetPrimaryIPAddress");

    // The body has the full 288 bytes and would pass the length check. It is ignored purely
    // because nobody waits for it.
    Reply("SYSPRMRP", 0, Bytes(288, 0));
    Reply("SYSPRMRP", 8);
    pelk::common::TInstrSeqNoP list;
    list.SetLastSeqNo(99);
    Reply("INSTAPIP", 0, Packed(list));
    Reply("INSTAPIP", 5);

    EXPECT_EQ(session(), before);
    EXPECT_EQ(Text("GetPrimaryIPAddress"), primary);
    EXPECT_EQ(recorder().Count("RECONN"), 1u);
    EXPECT_EQ(recorder().Count("UILOGONP"), 0u);
    // An unchanged count means that the late list did not send a second SYSINFOQ.
    EXPECT_EQ(Requests().size(), requests);
}

// With a blank flag the chain leaves out INSTAPIQ and goes straight from the reconnect to
// SYSINFOQ. A menu download uses the same request, so the two must not both send it while one is
// open.
TEST_F(GateTest, WithoutTheInstrumentationFlagTheChainAsksForTheSystemInformation) {
    Accept();
    pelk::common::TRegistryInfoRsp p = Parameters();
    p.SetInstrumentationFlag(' ');
    Reply("SYSPRMRP", 0, Packed(p));
    PublishInt("RECONNSUC", 0);
    EXPECT_EQ(Requests().back().code, "SYSINFOQ");
    // A menu download while that answer is on its way joins it.
    const auto asked = [] {
        const auto codes = RequestCodes();
        return std::count(codes.begin(), codes.end(), "SYSINFOQ");
    };
    PublishInt("MNUSYSINFOQ", 0);
    EXPECT_EQ(asked(), 1);
    Reply("SYSINFOP", 3);  // the answer comes (and fails): the chain is over
    // The failed answer has closed the request, so the same menu command now sends a new one and
    // the count goes from 1 to 2.
    PublishInt("MNUSYSINFOQ", 0);
    EXPECT_EQ(asked(), 2);
}

// One pair from the server can become two records for the main program. The order download must
// follow the margin groups whether their reply succeeds or fails.
TEST_F(GateTest, MarginGroupsArePairedAndTheOrderDownloadFollowsInAnyCase) {
    Accept();
    PublishInt("FILEUPADTED", 0);
    EXPECT_EQ(Requests().back().code, "MRNGRPQ");

    pelk::common::TMarginGrpContainer groups;
    pelk::common::TMrgnGrpsRec group;
    group.SetMrgnGrpNo(7);
    group.SetMrgnGroupName("EQUITY");
    group.SetNoPrdRec(3);
    // The three pairs cover the different outcomes. NSE with product 2 gives products 2 and 5, MCX
    // with product 0 gives product 0 twice, and NSE with product 7 gives just itself: 2 + 2 + 1 =
    // 5 records.
    for (const auto& [exchange, product] :
         std::vector<std::pair<std::string, int32_t>>{{"NSE", 2}, {"MCX", 0}, {"NSE", 7}}) {
        pelk::common::TExchngPrdContainer pair;
        pair.SetExchangeID(exchange);
        pair.SetProductID(product);
        group.AddEntry(pair);
    }
    groups.SetNoMrgnGrpRec(1);
    groups.AddEntry(group);
    // Drops the codes posted by the earlier steps, so that the count below is one code for each of
    // the five records.
    client_.Clear();
    Reply("MRNGPRP", 0, Packed(groups));
    std::vector<std::tuple<int32_t, int32_t, int32_t, std::string>> seen;
    for (const Publication& p : recorder().Of("MRGGRP")) {
        const auto rec = p.As<pelk::records::MarginGroupRec>();
        seen.emplace_back(rec.MarginGroupNo, rec.ProductId, rec.Exchange, p.texts[0]);
    }
    using T = std::tuple<int32_t, int32_t, int32_t, std::string>;
    EXPECT_EQ(seen,
              (std::vector<T>{T{7, 2, 0, "EQUITY"}, T{7, 5, 0, "EQUITY"}, T{7, 0, 2, "EQUITY"},
                              T{7, 0, 2, "EQUITY"}, T{7, 7, 0, "EQUITY"}}));
    EXPECT_EQ(client_.Codes().size(), 5u);
    const Request download = Requests().back();
    EXPECT_EQ(download.code, "ORBDLDRQ");
    EXPECT_EQ(download.client, "U0000001");
    // Query type 0 travels as the letter 'O', followed by a 4-byte date and an 8-byte number that
    // are both zero, 13 bytes in all.
    EXPECT_EQ(download.body, (Bytes{'O', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    // A failed reply publishes nothing, but the day's orders are still asked for.
    recorder().Clear();
    Reply("MRNGPRP", 5);
    EXPECT_EQ(recorder().Count("MRGGRP"), 0u);
    EXPECT_EQ(RequestCodes(), std::vector<std::string>{"ORBDLDRQ"});
}

// One name query can be open at a time, and a newer one replaces it. An answer is delivered if its
// user code equals the open query's, compared exactly and after that query's code has been put in
// upper case. Everything else is dropped with a warning, which the test counts step by step.
TEST_F(GateTest, OnlyTheAnswerToTheWaitingUserNameQueryIsDelivered) {
    const pelk::testing::LogCapture log;
    const auto dropped = [&] {
        return log.count(platform::LogLevel::Warn,
                         "USERNAMP arrived while no request waits for it; dropped");
    };
    const auto query = [&](const char* code) {
        const platform::Bstr c(code);
        const platform::Bstr client("cl1");
        const pelk::records::NameQueryRec rec{0, 1, c.get(), client.get()};
        Publish("UINAMERQ", &rec, sizeof rec);
    };
    const auto answer = [&](const char* code) {
        pelk::common::TUsernameDetRes a;
        a.SetUserCode(code);
        a.SetAccountcode("AC");
        a.SetUserName("Name");
        Reply("USERNAMP", 0, Packed(a));
    };
    // An empty code must not match the empty state of a gate that has asked nothing yet, so
    // whether a query is open has to be kept apart from its code.
    answer("");  // before any query
    EXPECT_EQ(recorder().Count("UIUSRRESP"), 0u);
    EXPECT_EQ(dropped(), 1u);
    query("inv001");
    const Request sent = Requests().back();
    EXPECT_EQ(sent.code, "USERNAMQ");
    EXPECT_EQ(sent.client, "CL1");
    EXPECT_EQ(sent.body, Packed([] {
                  pelk::common::TUsernameDet d;
                  d.SetUserCode("INV001");
                  d.SetProduct(0);
                  d.SetExchange(1);
                  return d;
              }()));
    // Replaces the query for inv001, which was still unanswered. Its answer, coming next,
    // therefore counts as stale.
    query("inv002");
    answer("INV001");  // stale
    answer("inv002");  // not the upper-cased code
    EXPECT_EQ(dropped(), 3u);
    answer("INV002");
    answer("INV002");  // a repeat: nothing waits any more
    Reply("USERNAMP", 4);
    // Five drops so far: one before any query, the stale code, the lower-case code, the repeat,
    // and a refusal that came when nothing was waiting.
    EXPECT_EQ(dropped(), 5u);
    const auto delivered = recorder().Of("UIUSRRESP");
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].texts, (std::vector<std::string>{"INV002", "AC", "Name"}));
    query("");  // two blanks travel for an empty code
    // The length is given explicitly because the text contains a zero byte. The third byte shows
    // that the blanks stop after two and the rest of the field is zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Requests().back().body.data()), 3),
              std::string("  \0", 3));
    Reply("USERNAMP", 4);  // a refusal answers the query
    answer("");
    // Just one drop is added. The refusal was accepted as the answer and closed the query, so the
    // answer after it found nothing waiting.
    EXPECT_EQ(dropped(), 6u);
    EXPECT_EQ(recorder().Count("UIUSRRESP"), 1u);
}

// These notices arrive without a log-on under way and are reported on UILOGOFP. A forced log-off
// always carries 1002 here, read or unread, while an ordinary one carries the reply's own code.
TEST_F(GateTest, LogoffAndForcedLogoffReachTheMainProgram) {
    TLogonResponse status = Accepted();
    status.SetLogUserStatus(4);
    Reply("LOGOFFP", 0, Packed(status));
    Reply("FRLOGFNO", 0, Packed(status));
    Reply("FRLOGFNO", 0, Bytes(3, 0));  // the session is over even when the notice is garbled
    const auto results = recorder().Of("UILOGOFP");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].As<LogonResultRec>().ResultCode, 0);
    EXPECT_EQ(results[0].As<LogonResultRec>().LogUserStatus, 4);
    EXPECT_EQ(results[0].As<LogonResultRec>().ValidAttemptsLeft, 0);
    EXPECT_EQ(results[0].texts, std::vector<std::string>(6, " "));
    EXPECT_EQ(results[1].As<LogonResultRec>().ResultCode, 1002);
    EXPECT_EQ(results[2].As<LogonResultRec>().ResultCode, 1002);
    EXPECT_EQ(recorder().Count("UILOGONP"), 0u);
}

// An application error concerns the log-on if its message code is LOGONQ. Then it opens a message
// box and tells the main program, while an error for LOGOFFQ opens no box.
TEST_F(GateTest, ApplicationErrorOfTheLogonIsShownAndReported) {
    LogOn("dealer01", "x");
    pelk::records::AppErrorRec error{};
    error.ErrorCode = 202;
    std::memcpy(error.MessageCode, "LOGOFFQ", 7);
    Publish("APPLERR", &error, sizeof error);
    EXPECT_EQ(boxes_.count(), 0u);
    // The seventh byte is copied on purpose. The field still holds "LOGOFFQ", and copying six
    // bytes would leave its last letter behind and give "LOGONQQ".
    std::memcpy(error.MessageCode, "LOGONQ\0", 7);
    Publish("APPLERR", &error, sizeof error);
    ASSERT_EQ(boxes_.count(), 1u);
    EXPECT_EQ(boxes_.boxes()[0].text, " Application Error 202 ");
    EXPECT_EQ(boxes_.boxes()[0].caption, "Error");
    const auto results = recorder().Of("UILOGOFP");
    ASSERT_EQ(results.size(), 1u);
    // The result code stays 0. The error number 202 appears in the box alone, and the receiver has
    // to recognise the failure by status 2.
    EXPECT_EQ(results[0].As<LogonResultRec>().ResultCode, 0);
    EXPECT_EQ(results[0].As<LogonResultRec>().LogUserStatus, 2);
    EXPECT_EQ(results[0].texts, std::vector<std::string>(6, ""));
}

// The login status decides whether a lost connection matters. It is 0 before the log-on, so the
// first notice is ignored; LogOn sets it to 1, the next notice reports and resets it, and the
// third finds 0 again.
TEST_F(GateTest, ConnectionLostDuringTheLogonIsReportedOnce) {
    PublishInt("APPRECS", 0);  // no log-on under way
    EXPECT_EQ(recorder().Count("UIDISCON"), 0u);
    LogOn("dealer01", "x");
    client_.Clear();
    PublishInt("APPRECS", 0);
    PublishInt("APPRECS", 0);
    EXPECT_EQ(store_.Call<uint8_t()>("GetLoginStatus"), 0);
    const auto messages = recorder().Of("UIORDADDRSP");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].As<pelk::records::UserMessageRec>().Kind, 4);
    EXPECT_EQ(messages[0].texts[0], " Please Restart the application !!!");
    EXPECT_EQ(recorder().Count("UIDISCON"), 1u);
    // The braces make a list with one element of value 0: exactly one code was posted to the
    // client, and it was zero.
    EXPECT_EQ(client_.Codes(), std::vector<uintptr_t>{0});
}

// Both replies are passed on without changing the session. The password reply carries another user
// number so that a write to the store would be noticed.
TEST_F(GateTest, UserStatusAndPasswordChangeReplies) {
    Accept();
    pelk::common::TUserStatNotification notice;
    notice.SetUserCode("U1");
    notice.SetCurrUserStat(2);
    notice.SetOldUserStat(1);
    client_.Clear();
    Reply("USRSTANO", 0, Packed(notice));
    const auto status = recorder().Of("USRSTANP");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].As<pelk::records::UserStatusRec>().CurrUserStat, 2);
    EXPECT_EQ(status[0].As<pelk::records::UserStatusRec>().OldUserStat, 1);
    EXPECT_EQ(status[0].texts[0], "U1");
    EXPECT_EQ(client_.Codes().size(), 1u);

    TLogonResponse changed = Accepted();
    changed.SetLogUserStatus(4);
    changed.SetUserNo("OTHER");
    Reply("CHGPWDP", 0, Packed(changed));
    const auto results = recorder().Of("UICHPWDP");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].As<LogonResultRec>().LogUserStatus, 4);
    // The six texts are recorded as "<null>" here, as blanks after a log-off and as empty strings
    // after an application error. A receiver has to cope with all three.
    EXPECT_EQ(results[0].texts, std::vector<std::string>(6, "<null>"));
    EXPECT_EQ(Text("GetUniqueUserID"), "U0000001");  // the store is not touched
}

// Shutting down gives up LOGONQ and LOGONP, so neither produces a request. The other topics tried
// here stay connected: a log-off is still sent, and a failed system information reply still
// publishes a result.
TEST_F(GateTest, AfterUnInitialiseOnlyTheLogonTopicsAreLeft) {
    ASSERT_EQ(Call("LoginGate.dll", "UnInitialiseLoginGate"), 0);
    LogOn("dealer01", "x");
    Reply("LOGONP", 0, Packed(Accepted()));
    EXPECT_TRUE(Requests().empty());
    const pelk::records::LogOffRequestRec logoff{nullptr};
    Publish("LOGOFFQ", &logoff, sizeof logoff);
    EXPECT_EQ(RequestCodes(), std::vector<std::string>{"LOGOFFQ"});
    Reconnected();
    Reply("SYSINFOP", 5);
    EXPECT_EQ(recorder().Count("UILOGONP"), 1u);
}

}  // namespace
