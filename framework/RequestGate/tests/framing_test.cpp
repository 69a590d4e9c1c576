// The application header and request framing, without the bus.

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <sstream>

#include "framing.h"
#include "pelk/common/app_header.h"
#include "pelk/common/testing/link_messages.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/log_capture.h"
#include "pelk/testsupport/temp_root.h"

namespace {

using namespace pelk::requestgate;
using pelk::common::ConstBytes;
using pelk::common::TAPPHeader;
using pelk::common::testing::TransportBlock;

const FrameIdentity kIdentity{"CTX-0123456789ABCD", "OFF001", "DEALER01"};

struct Framed {
    FrameResult result;
    TAPPHeader header;
    std::vector<uint8_t> frame;
};

Framed Frame(const std::vector<uint8_t>& block, FramePath path) {
    Framed f;
    f.frame.assign(kLargeFrameRoom, 0xEE);
    f.result = FrameRequest(block, path, kIdentity, f.frame);
    int offset = 0;
    f.header.Unpack(f.frame, &offset);
    return f;
}

std::string Bytes(size_t n, char c = 'b') {
    return std::string(n, c);
}

TEST(AppHeaderTest, PacksTheFieldsInWireOrderMostSignificantByteFirst) {
    TAPPHeader h;
    h.SetAppMsgType("EQORADRQ");
    h.SetMsgLength(1024);
    h.SetMaxBuffSize(6144);
    h.SetAPIVersion("1.0");
    h.SetSessionContext("ABCDEFGHIJKLMNOPQR");
    h.SetSenderLocationID("LOC001");
    h.SetSenderSubID("DEALER01");
    h.SetOnBehalfOfSubID("CLIENT000001");
    h.SetFiller('Y');
    h.SetResponseCode(-1);
    h.SetSendingDate(20070125);
    h.SetSendingTime(93005250);
    std::vector<uint8_t> out(82);
    ASSERT_EQ(h.Pack(out), 82);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 8), "EQORADRQ");
    EXPECT_EQ((std::vector<uint8_t>(out.begin() + 8, out.begin() + 12)),
              (std::vector<uint8_t>{0x00, 0x00, 0x04, 0x00}));
    EXPECT_EQ(std::string(out.begin() + 20, out.begin() + 38), "ABCDEFGHIJKLMNOPQR");
    EXPECT_EQ(out[68], 0);
    EXPECT_EQ(out[69], 'Y');
    EXPECT_EQ((std::vector<uint8_t>(out.begin() + 70, out.begin() + 74)),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));

    TAPPHeader back;
    int offset = 0;
    ASSERT_EQ(back.Unpack(out, &offset), 82);
    EXPECT_EQ(back.GetSessionContext(), "ABCDEFGHIJKLMNOPQR");  // full width, terminated
    EXPECT_EQ(back.GetOnBehalfOfSubID(), "CLIENT000001");
    EXPECT_EQ(back.GetSendingTime(), 93005250);
    EXPECT_EQ(back.GetResponseCode(), -1);
    int32_t size = 0;
    back.GetHeaderSize(&size);
    EXPECT_EQ(size, 82);
}

TEST(AppHeaderTest, DumpPutsTheHeadingAfterTheBufferSizeAndMasksTheSessionContext) {
    TAPPHeader h;
    h.SetAppMsgType("LOGONQ");
    h.SetSessionContext("SECRETCONTEXT12345");
    std::ostringstream out;
    h.Dump(out);
    const std::string text = out.str();
    EXPECT_EQ(text.find("SECRETCONTEXT"), std::string::npos);
    EXPECT_NE(text.find(" m_SessionContext--->******************\n"), std::string::npos);
    const size_t maxBuff = text.find(" m_MaxBuffSize-------->");
    const size_t heading = text.find(" Dump of APPHeader-->\n");
    EXPECT_EQ(text.find(" m_AppMsgType------->LOGONQ\n"), 0u);
    ASSERT_NE(heading, std::string::npos);
    EXPECT_LT(maxBuff, heading);
    EXPECT_LT(heading, text.find(" m_APIVersion------->"));
}

struct LengthCase {
    const char* code;
    FramePath path;
    size_t body;
    int32_t msgLength;  // -1: 82 + body
    int32_t maxBuffSize;
};

TEST(FramingTest, StatesTheLengthAndBufferSizeByPathAndCode) {
    const pelk::testing::TempRoot root;
    platform::WriteRegistryText(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "MaxBuffSize",
                                "4096");
    const LengthCase cases[] = {
        {"ODDTCKM", FramePath::Small, 30, -1, 4096},
        {"EQORADRQ", FramePath::Small, 30, 1024, 6144},
        {"ORBQRYRQ", FramePath::Small, 0, 1024, 6144},
        {"SYSPRMRQ", FramePath::Small, 20, 1024, 4096},
        {"EQORADRQ", FramePath::Large, 30, -1, 6144},
        {"DTLQRYRQ", FramePath::Large, 7086, -1, 6144},
        {"MFORDQ", FramePath::Large, 500, -1, 4096},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.code);
        const Framed f = Frame(TransportBlock(c.code, "C1", Bytes(c.body)), c.path);
        ASSERT_TRUE(f.result.ok());
        EXPECT_EQ(f.result.length, static_cast<int32_t>(82 + c.body));
        EXPECT_EQ(f.header.GetMsgLength(), c.msgLength < 0 ? 82 + c.body : c.msgLength);
        EXPECT_EQ(f.header.GetMaxBuffSize(), c.maxBuffSize);
        EXPECT_EQ(f.header.GetAppMsgType(), c.code);
        EXPECT_EQ(f.header.GetAPIVersion(), "1.0");
        EXPECT_EQ(f.header.GetSessionContext(), kIdentity.sessionContext);
        EXPECT_EQ(f.header.GetSenderLocationID(), "OFF001");
        EXPECT_EQ(f.header.GetSenderSubID(), "DEALER01");
        EXPECT_EQ(f.header.GetFiller(), 0);
        EXPECT_GT(f.header.GetSendingDate(), 20000101);
        EXPECT_EQ(std::string(f.frame.begin() + 82, f.frame.begin() + 82 + c.body), Bytes(c.body));
        // The rest of the path's frame is zero.
        const size_t room = c.path == FramePath::Large ? kLargeFrameRoom : kFrameRoom;
        EXPECT_EQ(std::count(f.frame.begin() + 82 + c.body, f.frame.begin() + room, 0),
                  static_cast<long>(room - 82 - c.body));
    }
}

TEST(FramingTest, TrimsTheClientIdentifierAndFallsBackToTheUser) {
    EXPECT_EQ(
        Frame(TransportBlock("EQORADRQ", "  AB12  "), FramePath::Small).header.GetOnBehalfOfSubID(),
        "AB12");
    EXPECT_EQ(Frame(TransportBlock("EQORADRQ", "            "), FramePath::Small)
                  .header.GetOnBehalfOfSubID(),
              "DEALER01");
}

TEST(FramingTest, CompressesLogOnAndPasswordChangeBodiesThatInflateBackExactly) {
    const std::string body = "USER01      SECRETPW    " + Bytes(459, 'x');
    for (const char* code : {"LOGONQ", "CHGPWDQ"}) {
        SCOPED_TRACE(code);
        const Framed f = Frame(TransportBlock(code, " ", body), FramePath::Small);
        ASSERT_TRUE(f.result.ok());
        const int32_t compressed = f.result.length - 82;
        EXPECT_EQ(f.frame[69], 'Y');
        EXPECT_EQ(f.header.GetMsgLength(), compressed + 85);
        std::vector<uint8_t> inflated(body.size() + 10);
        uLongf size = inflated.size();
        ASSERT_EQ(
            uncompress(inflated.data(), &size, f.frame.data() + 82, static_cast<uLong>(compressed)),
            Z_OK);
        EXPECT_EQ(std::string(inflated.begin(), inflated.begin() + static_cast<long>(size)), body);
    }
    // On the large path nothing is compressed.
    EXPECT_EQ(Frame(TransportBlock("LOGONQ", " ", body), FramePath::Large).header.GetFiller(), 0);
}

TEST(FramingTest, RefusesBlocksThatDoNotFitTheirFrame) {
    EXPECT_TRUE(Frame(TransportBlock("EQORADRQ", "C", Bytes(942)), FramePath::Small).result.ok());
    EXPECT_EQ(Frame(TransportBlock("EQORADRQ", "C", Bytes(943)), FramePath::Small).result.failure,
              FrameFailure::BodyTooLong);
    EXPECT_EQ(Frame(TransportBlock("EQORADRQ", "C", Bytes(943)), FramePath::Export).result.failure,
              FrameFailure::BodyTooLong);
    EXPECT_EQ(Frame(TransportBlock("DTLQRYRQ", "C", Bytes(7087)), FramePath::Large).result.failure,
              FrameFailure::BodyTooLong);

    // A log-on body that does not compress into the 942 bytes behind the header.
    std::mt19937 random(7);
    std::string noise(2000, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    EXPECT_EQ(Frame(TransportBlock("LOGONQ", " ", noise), FramePath::Small).result.failure,
              FrameFailure::Compression);

    // L larger than what was delivered, or smaller than the request header.
    auto block = TransportBlock("EQORADRQ", "C", Bytes(10));
    block.resize(block.size() - 1);
    EXPECT_EQ(Frame(block, FramePath::Small).result.failure, FrameFailure::ShortBlock);
    auto tiny = TransportBlock("EQORADRQ", "C");
    const uint32_t nineteen = 19;
    std::memcpy(tiny.data(), &nineteen, 4);
    EXPECT_EQ(Frame(tiny, FramePath::Small).result.failure, FrameFailure::ShortBlock);
}

TEST(FramingTest, UsesTheRegistrySenderLocationForExportsAndWarnsOnceWithoutABufferSize) {
    const pelk::testing::TempRoot root;
    const Framed exported = Frame(TransportBlock("INSTMSG", "C", "abc"), FramePath::Export);
    EXPECT_EQ(exported.header.GetSenderLocationID(), "LOC001");
    EXPECT_EQ(exported.header.GetMsgLength(), 85);

    platform::DeleteRegistryValue(platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo",
                                  "MaxBuffSize");
    const pelk::testing::LogCapture log;
    EXPECT_EQ(Frame(TransportBlock("SYSPRMRQ", "C"), FramePath::Small).header.GetMaxBuffSize(),
              6144);
    Frame(TransportBlock("SYSPRMRQ", "C"), FramePath::Small);
    EXPECT_EQ(log.count(platform::LogLevel::Warn, "MaxBuffSize"), 1u);
}

struct TopicCase {
    const char* code;
    FramePath path;
    bool listed;        // in NonPersistentCodes
    bool instrumented;  // in InstrumentedCodes
    const char* topic;
};

TEST(FramingTest, ChoosesTheTransportTopicByTheRules) {
    const TopicCase cases[] = {
        {"EQORADRQ", FramePath::Small, false, false, "TRREQMSG"},
        {"ORBDLDRQ", FramePath::Small, false, false, "REQMSG"},
        {"PRICQRYQ", FramePath::Large, false, false, "REQMSG"},
        {"LOGONQ", FramePath::Small, false, false, "DOLOGIN"},
        {"LOGONQ", FramePath::Small, true, false, "NPREQMSG"},
        {"CHGPWDQ", FramePath::Small, false, false, "TRREQMSG"},
        {"SYSINFOQ", FramePath::Small, true, false, "REQMSG"},
        {"DTLQRYRQ", FramePath::Small, true, false, "NPREQMSG"},
        {"DTLQRYRQ", FramePath::Large, true, false, "TRREQMSG"},
        {"MFORDQ", FramePath::Large, true, false, "NPREQMSG"},
        {"SYSPRMRQ", FramePath::Small, false, false, "REQMSG"},
        {"SYSPRMRQ", FramePath::Small, true, true, "FILLERFLG"},
        {"EQORADRQ", FramePath::Large, false, true, "FILLERFLG"},
        {"", FramePath::Small, false, false, "TRREQMSG"},
    };
    for (const TopicCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.path == FramePath::Large ? " large" : " small"));
        EXPECT_EQ(ChooseTopic(c.path, c.code, c.listed, c.instrumented).topic, c.topic);
    }
    EXPECT_TRUE(ChooseTopic(FramePath::Small, "SYSPRMRQ", true, true).nonPersistent);
    EXPECT_FALSE(IsTrRequestCode("DRBULKDL"));
}

}  // namespace
