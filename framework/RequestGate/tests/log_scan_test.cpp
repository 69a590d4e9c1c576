// A log-on, a compressed reply and notifications through the three server-link libraries with
// the log at its fullest; afterwards no log file holds the session context or the password.

#include <zlib.h>

#include "gate_fixture.h"
#include "pelk/common/app_header.h"
#include "pelk/platform/registry.h"
#include "pelk/records/framework.h"
#include "pelk/testsupport/log_files.h"

namespace gatetest {
namespace {

constexpr const char* kContext = "SESSCTX-9876543210";
constexpr const char* kPassword = "S3cretPW!x";

class LogScanTest : public GateFixture {
protected:
    void SetUp() override {
        platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\LOG",
                                    "Log_Trace", "4");
        const uint32_t journal = platform::LoadLibrary("EventJournal.dll");
        platform::BindProc<int32_t(int32_t)>(journal, "SetProcessID")(4711);
        platform::BindProc<int32_t()>(journal, "InitialiseLog")();
        writeLogObject_ =
            platform::BindProc<pelk::records::WriteLogObjectFn>(journal, "WriteLogObject");
        GateFixture::SetUp();
        for (const char* library : {"ReplyRouter", "NoticeRouter"}) {
            const uint32_t id = platform::LoadLibrary(library);
            const std::string init = std::string("Initialise") + library;
            ASSERT_EQ(platform::BindProc<int32_t()>(id, init.c_str())(), 0);
        }
    }

    pelk::records::WriteLogObjectFn* writeLogObject_ = nullptr;
};

TEST_F(LogScanTest, NoLogHoldsTheSessionContextOrThePassword) {
    const std::string logonBody =
        std::string("USER01      ") + kPassword + "  " + std::string(450, ' ');
    Request("LOGONQ", logonBody, " ");
    Request("CHGPWDQ", logonBody, " ");
    ServerMessage logon;
    logon.code = "LOGONP";
    logon.sessionContext = kContext;
    logon.senderLocation = "LOC001";
    Reply(logon, "welcome back, user 01");

    // A compressed reply (inflated and dumped) and a notification through both routers.
    ServerMessage order = logon;
    order.code = "EQORADRP";
    order.compressed = true;
    const std::string orderBody(300, 'o');
    std::vector<uint8_t> packed(compressBound(orderBody.size()));
    uLongf size = packed.size();
    compress(packed.data(), &size, reinterpret_cast<const Bytef*>(orderBody.data()),
             orderBody.size());
    Reply(order, std::string(packed.begin(), packed.begin() + static_cast<long>(size)));
    ServerMessage notification = logon;
    notification.code = "NOTIFREP";
    Reply(notification, pelk::common::testing::NotificationBody("K1", "K2", {{"TRDEXCNO", "t"}}));
    Request("EQORADRQ", "order");
    Reply("EQORADRP", 1503);

    // A component dumping a header it holds.
    pelk::common::TAPPHeader header;
    header.SetAppMsgType("EQORADRP");
    header.SetSessionContext(kContext);
    ASSERT_NE(writeLogObject_, nullptr);
    writeLogObject_(2, 2, &header);

    ASSERT_EQ(Last("TRREQMSG").header.GetSessionContext(), kContext);
    const std::string logs = pelk::testing::ReadLogFiles(root_.path());
    ASSERT_NE(logs.find("ValidateReq in RequestGate.. LOGONQ"), std::string::npos);
    ASSERT_NE(logs.find("Hex Dump Called"), std::string::npos);
    ASSERT_NE(logs.find(" m_SessionContext--->"), std::string::npos);
    for (const std::string& secret : {std::string(kContext), std::string(kPassword)}) {
        EXPECT_EQ(logs.find(secret), std::string::npos) << secret;
        EXPECT_EQ(logs.find(pelk::testing::HexDumpBytes(secret.substr(0, 8))), std::string::npos)
            << secret;
    }
}

// A status that is no error (a download block or a query answered with code 0) goes to the
// program without an "Order Request Error" line; a refused order writes the pair once.
TEST_F(LogScanTest, OnlyARefusalIsJournalledAsAnOrderRequestError) {
    const auto count = [](const std::string& logs, const std::string& what) {
        size_t n = 0;
        for (size_t at = logs.find(what); at != std::string::npos; at = logs.find(what, at + 1)) {
            ++n;
        }
        return n;
    };
    Reply("CTODDWNP", 0);
    Reply("ORBQRYRP", 0);
    EXPECT_EQ(count(pelk::testing::ReadLogFiles(root_.path()), "Order Request Error"), 0u);
    Reply("EQORADRP", 1503);
    const std::string logs = pelk::testing::ReadLogFiles(root_.path());
    EXPECT_EQ(count(logs, "Order Request Error response Before Send To UI"), 1u);
    EXPECT_EQ(count(logs, "Order Request Error response After Send To UI"), 1u);
}

}  // namespace
}  // namespace gatetest
