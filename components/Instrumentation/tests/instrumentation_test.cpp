// Instrumentation through its exports: the header built for a request, the answer stripped of
// its header and reported once, the server's "NT" header acknowledged; the header's bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <vector>

#include "inst_messages.h"
#include "pelk/orders/testing/order_host.h"
#include "pelk/platform/log.h"
#include "pelk/testsupport/log_capture.h"

namespace {

using namespace instrumentation;
using namespace pelk::orders::testing;

std::vector<uint8_t> Packed(const TInstheader& h) {
    std::vector<uint8_t> out(kMaxHeaderSize);
    out.resize(static_cast<size_t>(h.Pack(out)));
    return out;
}

TEST(InstHeader, GoldenBytesAndTheTwentyRecordLimit) {
    TInstheader h;
    pc::SetText(h.m_InstrType, "IT");
    h.m_MsgDataLength = 24;
    h.m_CurrentSeqNo = 42;
    h.m_CurrentReqTime = 93015007;
    TInstLastheader r;
    r.m_LastSeqNo = 41;
    r.m_LastRespTime = 93015100;
    h.m_InstLastheader.push_back(r);
    const std::vector<uint8_t> golden{'I',  'T',  0, 0, 0, 24, 0, 0,  0,    42,   0x05, 0x8B,
                                      0x4B, 0xDF, 0, 1, 0, 0,  0, 41, 0x05, 0x8B, 0x4C, 0x3C};
    EXPECT_EQ(Packed(h), golden);

    TInstheader back;
    int offset = 0;
    ASSERT_EQ(back.Unpack(golden, &offset), 24);
    ASSERT_EQ(back.m_InstLastheader.size(), 1u);
    EXPECT_EQ(back.m_InstLastheader[0].m_LastRespTime, 93015100);
    std::ostringstream dump;
    back.Dump(dump);
    EXPECT_EQ(dump.str().substr(0, 40), " Dump of Instheader--> \n m_InstrType IT\n");

    std::vector<uint8_t> claims21 = golden;
    claims21[15] = 21;
    claims21.resize(16 + 21 * 8);
    offset = 0;
    EXPECT_EQ(back.Unpack(claims21, &offset), -1);
    std::vector<uint8_t> shortOne = golden;
    shortOne.pop_back();
    EXPECT_EQ(back.Unpack(shortOne, &offset), -1);
    h.m_InstLastheader.assign(21, r);
    std::vector<uint8_t> room(400);
    EXPECT_EQ(h.Pack(room), 0);
}

class InstrumentationTest : public ::testing::Test {
protected:
    void SetUp() override {
        host_.bus().Record("FILLERFLG");
        ASSERT_TRUE(host_.Start("RequestGate", "InitialiseRequestGate"));
        init_ = host_.Bind<int32_t()>("Instrumentation", "InitialiseInstrumentation");
        add_ = host_.Bind<int32_t(char**, int32_t*)>("Instrumentation", "ProcessAddInstMsg");
        read_ = host_.Bind<int32_t(char*, int32_t*)>("Instrumentation", "ProcessInstMsg");
        getSeq_ = host_.Bind<int32_t()>("SettingStore", "GetSeqNo");
        ASSERT_TRUE(init_ && add_ && read_ && getSeq_);
    }
    // A 100-byte request with the header put in front; the header comes back read.
    TInstheader Add() {
        std::vector<char> buffer(100 + kMaxHeaderSize, 'x');
        char* p = buffer.data();
        int32_t length = 100;
        add_(&p, &length);
        TInstheader h;
        int offset = 0;
        EXPECT_GT(
            h.Unpack({reinterpret_cast<const uint8_t*>(p), static_cast<size_t>(length)}, &offset),
            0);
        EXPECT_EQ(length, 100 + h.m_MsgDataLength);
        EXPECT_EQ(buffer[static_cast<size_t>(h.m_MsgDataLength)], 'x');
        return h;
    }
    OrderHost host_;
    int32_t (*init_)() = nullptr;
    int32_t (*add_)(char**, int32_t*) = nullptr;
    int32_t (*read_)(char*, int32_t*) = nullptr;
    int32_t (*getSeq_)() = nullptr;
};

TEST_F(InstrumentationTest, HeadersAnswersAndTheServersNotice) {
    EXPECT_EQ(init_(), 1);
    host_.SetSetting("SetSeqNo", 41);
    TInstheader h = Add();
    EXPECT_EQ(pc::GetText(h.m_InstrType), "IT");
    EXPECT_EQ(h.m_CurrentSeqNo, 42);
    EXPECT_EQ(h.m_MsgDataLength, 16);
    EXPECT_EQ(getSeq_(), 42);

    // The answer to 42: the header stripped, the body first.
    std::vector<uint8_t> answer = Packed(h);
    answer.insert(answer.end(), {'b', 'o', 'd', 'y'});
    int32_t length = static_cast<int32_t>(answer.size());
    EXPECT_EQ(read_(reinterpret_cast<char*>(answer.data()), &length), 1);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(answer[0], 'b');

    h = Add();
    EXPECT_EQ(h.m_CurrentSeqNo, 43);
    ASSERT_EQ(h.m_InstLastheader.size(), 1u);
    EXPECT_EQ(h.m_InstLastheader[0].m_LastSeqNo, 42);
    EXPECT_EQ(h.m_MsgDataLength, 24);
    EXPECT_TRUE(Add().m_InstLastheader.empty());

    // The server's notice: acknowledged, and the next header answers it.
    TInstheader nt;
    pc::SetText(nt.m_InstrType, "NT");
    nt.m_MsgDataLength = 16;
    nt.m_CurrentSeqNo = 7;
    std::vector<uint8_t> notice = Packed(nt);
    length = 16;
    read_(reinterpret_cast<char*>(notice.data()), &length);
    EXPECT_EQ(length, 16);  // the notice keeps its header
    ASSERT_EQ(host_.bus().Count("FILLERFLG"), 1u);
    const int32_t seq = getSeq_();
    h = Add();
    EXPECT_EQ(pc::GetText(h.m_InstrType), "NT");
    EXPECT_EQ(h.m_CurrentSeqNo, 7);
    EXPECT_TRUE(h.m_InstLastheader.empty());
    EXPECT_EQ(getSeq_(), seq);
    EXPECT_EQ(pc::GetText(Add().m_InstrType), "IT");

    // A header that does not read leaves the message as it came.
    std::vector<uint8_t> bad = Packed(nt);
    length = 10;
    EXPECT_EQ(read_(reinterpret_cast<char*>(bad.data()), &length), 1);
    EXPECT_EQ(length, 10);
    EXPECT_EQ(host_.bus().Count("FILLERFLG"), 1u);
}

}  // namespace

namespace {

// This system's settings store has no instrumentation flag: its absence is expected, and the
// start writes no error for it.
TEST_F(InstrumentationTest, TheSettingsStoresMissingFlagIsNoError) {
    const pelk::testing::LogCapture log;
    EXPECT_EQ(init_(), 1);
    Add();
    EXPECT_EQ(log.count(platform::LogLevel::Err, "SetInstFlag"), 0u);
}

}  // namespace
