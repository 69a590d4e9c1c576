// RequestGate on the bus: transport topics and frames, the throttle, the timed path, the reply
// watch, the error topics and the price-query timer.

#include <zlib.h>

#include <atomic>
#include <cstring>
#include <limits>
#include <mutex>
#include <random>
#include <thread>

#include "gate_fixture.h"
#include "pelk/common/testing/fake_clock.h"
#include "pelk/dispatcher/client.h"
#include "pelk/platform/bstr.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/timer.h"
#include "pelk/records/link.h"

namespace gatetest {
namespace {

using pelk::common::testing::AsText;

// The body is both what is sent and what must be found in the frame again, after inflating it
// where the frame is compressed.
struct TopicCase {
    const char* code;
    std::string body;
    const char* topic;
    int32_t msgLength;  // 0: compressed (length + 85)
    int32_t maxBuffSize;
};

TEST_F(GateFixture, EachCodeLeavesOnItsTransportTopicWithItsFrame) {
    // Only the codes of the last line count, its line end removed.
    WriteConfig("NPMsgs.CFG", "USERNAMQ\r\nDTLQRYRQ|ODDTCKM|MFORDQ\r\n");
    store_.Call<int32_t(char)>("SetIsInstrumentationEnable", 'Y');
    // Type 0 selects the [Q] section of Instrumentation.ini, whose one entry is SYSPRMRQ; that is
    // why this code is expected on FILLERFLG.
    store_.Call<int32_t(int32_t)>("SetInstrType", 0);  // "Q"
    StartSession(0);

    // 24 characters of name and password fields plus 400 equal letters make 424 bytes, which
    // compress well into the frame.
    const std::string logon = "USER01      PASSWD01    " + std::string(400, 'r');
    // The length field is 1024 for ordinary codes but the true frame length for non-persistent
    // ones: 82 header bytes plus the 8 of "BODY-ODD" give 90. DTLQRYRQ shows that being listed in
    // NPMsgs.CFG changes the length without moving the code off TRREQMSG. USERNAMQ stands on an
    // earlier line of that file and so is treated as unlisted.
    const TopicCase cases[] = {
        {"EQORADRQ", "BODY-EQ", "TRREQMSG", 1024, 6144},
        {"ORBDLDRQ", "BODY-ORB", "REQMSG", 1024, 6144},
        {"IDXNEWSQ", "BODY-IDX", "REQMSG", 1024, 6144},
        {"LOGONQ", logon, "DOLOGIN", 0, 6144},
        {"CHGPWDQ", logon, "TRREQMSG", 0, 6144},
        {"USERNAMQ", "BODY-USR", "REQMSG", 1024, 6144},
        {"ODDTCKM", "BODY-ODD", "NPREQMSG", 90, 6144},
        {"DTLQRYRQ", "BODY-DTL", "TRREQMSG", 90, 6144},
        {"MFORDQ", "BODY-MFO", "NPREQMSG", 90, 6144},
        {"SYSPRMRQ", "BODY-SYS", "FILLERFLG", 1024, 6144},
    };
    for (const TopicCase& c : cases) {
        SCOPED_TRACE(c.code);
        const size_t mark = Mark();
        Request(c.code, c.body);
        // Comparing the whole list also proves that the request published nothing else on a
        // recorded topic.
        ASSERT_EQ(Topics(mark), std::vector<std::string>{c.topic});
        const auto raw = bus_.Received(c.topic).back();
        const FramedBlock framed = ReadFramedBlock(raw);
        // The published block starts with a 4-byte length that does not count itself.
        EXPECT_EQ(raw.size(), static_cast<size_t>(framed.frameLength) + 4);
        EXPECT_EQ(framed.header.GetAppMsgType(), c.code);
        EXPECT_EQ(framed.header.GetOnBehalfOfSubID(), "C1");
        EXPECT_EQ(framed.header.GetMaxBuffSize(), c.maxBuffSize);
        if (c.msgLength == 0) {
            EXPECT_EQ(framed.header.GetFiller(), 'Y');
            // Taking off the 82 header bytes leaves the compressed length, to which 85 is added. A
            // body compressed to 30 bytes would have a frame length of 112 and a length field of
            // 115.
            EXPECT_EQ(framed.header.GetMsgLength(), framed.frameLength - 82 + 85);
            // The buffer has exactly the original size: a longer result makes uncompress fail, and
            // a shorter one leaves zero bytes that break the comparison below.
            std::vector<uint8_t> inflated(c.body.size());
            uLongf size = inflated.size();
            ASSERT_EQ(uncompress(inflated.data(), &size, framed.body.data(), framed.body.size()),
                      Z_OK);
            EXPECT_EQ(AsText(inflated), c.body);
        } else {
            EXPECT_EQ(framed.header.GetMsgLength(), c.msgLength);
            EXPECT_EQ(AsText(framed.body), c.body);
        }
    }
    // SYSINFOQ is announced first with ten zero bytes.
    const size_t mark = Mark();
    Request("SYSINFOQ");
    EXPECT_EQ(Topics(mark), (std::vector<std::string>{"NSYSINFOQ", "REQMSG"}));
    EXPECT_EQ(bus_.Received("NSYSINFOQ").back(), std::vector<uint8_t>(10, 0));
    EXPECT_TRUE(boxes_.boxes().empty());
}

// With the flag at 's', MFORDQ goes out on REQMSG although NPMsgs.CFG lists it, while ODDTCKM uses
// NPREQMSG without being listed. Each request yields one message, so the last three recorded are
// the ones compared.
TEST_F(GateFixture, StreamedPricesMakeOnlyPriceQueriesAndOddLotsNonPersistent) {
    WriteConfig("NPMsgs.CFG", "MFORDQ|USERNAMQ\n");
    store_.Call<int32_t(char)>("SetPriceQryFlag", 's');
    StartSession(0);
    Request("USERNAMQ");
    Request("ODDTCKM");
    Request("MFORDQ");
    EXPECT_EQ(Topics(Mark() - 3), (std::vector<std::string>{"REQMSG", "NPREQMSG", "REQMSG"}));
}

// The steps build on one another, as the pending count and the box count carry over from block to
// block. A counted request passes while the count including it stays within the threshold; an
// uncounted one passes as long as the count already pending does not exceed it.
TEST_F(GateFixture, TheThrottleRefusesBeyondTheThresholdAndCountsOnlyWhatItLetThrough) {
    StartSession(3);
    for (int i = 0; i < 3; ++i) {
        Request("ORBQRYRQ");
    }
    ASSERT_EQ(bus_.Count("TRREQMSG"), 3u);

    // The fourth is refused: box, ENBLREFSH, NOTIFY 0, nothing sent.
    size_t mark = Mark();
    // Three requests are pending at a threshold of 3, so this one would be the fourth.
    Request("EQORADRQ");
    EXPECT_EQ(Topics(mark), std::vector<std::string>{"ENBLREFSH"});
    ASSERT_EQ(boxes_.count(), 1u);
    const auto box = boxes_.boxes()[0];
    EXPECT_EQ(box.text, "Equity Order Entry Not Sent");
    EXPECT_EQ(box.caption, "Kvo");
    EXPECT_EQ(box.flags, platform::MB_OK | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2);
    EXPECT_EQ(client_.Codes(), std::vector<uintptr_t>{0});

    // An exempt code is not counted: it passes at the threshold.
    Request("IDXNEWSQ");
    EXPECT_EQ(bus_.Count("REQMSG"), 2u);  // SYSINFOQ and IDXNEWSQ

    // A lower threshold refuses even uncounted codes, and a refusal changes no count.
    store_.Call<int32_t(int32_t)>("SetIndicatorCount", 2);
    // Three pending against a threshold of 2 is already too many, which stops a code that adds
    // nothing itself.
    Request("SYSINFOQ");
    EXPECT_EQ(boxes_.count(), 2u);
    Reply("ORBQRYRP");  // 3 -> 2 pending
    // Two are pending and this would make three, so it is refused. The next reply lowers the count
    // to 1, which could not let the same code through if the refusal had been counted.
    Request("EQORADRQ");
    EXPECT_EQ(boxes_.count(), 3u);
    Reply("ORBQRYRP");  // 2 -> 1
    Request("EQORADRQ");
    EXPECT_EQ(bus_.Count("TRREQMSG"), 4u);
    EXPECT_EQ(boxes_.count(), 3u);

    // LOGOFFQ clears the count before it is decided (and is counted itself).
    Request("ORBQRYRQ");
    EXPECT_EQ(boxes_.count(), 4u);
    // The count goes from 2 to 0 and then to 1 for LOGOFFQ itself. One more request brings it to 2
    // and passes; the one after that is refused.
    Request("LOGOFFQ");
    Request("ORBQRYRQ");
    EXPECT_EQ(bus_.Count("TRREQMSG"), 5u);
    EXPECT_EQ(boxes_.count(), 4u);
    Request("ORBQRYRQ");
    EXPECT_EQ(boxes_.count(), 5u);

    // A refused fund book question also tells FundBooks, with a 4-byte 0, before the NOTIFY.
    const size_t before = Mark();
    const size_t nudges = client_.Codes().size();
    Request("IPOQRYRQ");
    EXPECT_EQ(Topics(before), (std::vector<std::string>{"ENBLREFSH", "IPORESCON"}));
    EXPECT_EQ(bus_.Messages().back().data, std::vector<uint8_t>(4, 0));
    EXPECT_EQ(client_.Codes().size(), nudges + 1);
}

// Were the dropped query counted, its one answer would leave 1 pending, and the second EQORADRQ
// would be refused at the threshold of 2.
TEST_F(GateFixture, ASecondPriceQueryIsDroppedSilentlyAndNotCounted) {
    StartSession(2);
    Request("PRICQRYQ");
    size_t mark = Mark();
    Request("PRICQRYQ");
    EXPECT_TRUE(Topics(mark).empty());
    Reply("PRICQRYP");
    // Nothing is left pending: two counted requests pass, the third is refused.
    Request("EQORADRQ");
    Request("EQORADRQ");
    EXPECT_EQ(bus_.Count("TRREQMSG"), 2u);
    EXPECT_EQ(boxes_.count(), 0u);
    Request("EQORADRQ");
    EXPECT_EQ(boxes_.count(), 1u);
    // The first price query is answered, so a new one goes out.
    Reply("EQORADRP");
    Request("PRICQRYQ");
    EXPECT_EQ(bus_.Count("REQMSG"), 3u);  // SYSINFOQ and two price queries
}

// The frame limit is 1024 bytes with an 82-byte header, so 942 body bytes just fit and 943 do not.
// With a threshold of 1, the second request passes only because the refused one gave its place
// back.
TEST_F(GateFixture, RequestsThatDoNotFitTheirFrameAreRefusedAndReleaseTheirCount) {
    StartSession(1);
    size_t mark = Mark();
    Request("EQORADRQ", std::string(943, 'x'));
    EXPECT_EQ(Topics(mark), std::vector<std::string>{"ENBLREFSH"});
    EXPECT_EQ(client_.Codes(), std::vector<uintptr_t>{0});
    Request("EQORADRQ", std::string(942, 'x'));
    EXPECT_EQ(bus_.Count("TRREQMSG"), 1u);

    // A log-on whose body cannot be compressed into its frame is reported as an application
    // error, so that the log-on window does not wait for ever.
    std::mt19937 random(3);
    std::string noise(1500, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    mark = Mark();
    Request("LOGONQ", noise);
    ASSERT_EQ(Topics(mark), std::vector<std::string>{"APPLERR"});
    const auto error = bus_.Received("APPLERR").back();
    // The size is asserted first because the reads below go straight to offsets 0 and 104 of the
    // raw bytes.
    ASSERT_EQ(error.size(), sizeof(pelk::records::AppErrorRec));
    int32_t code = 0;
    std::memcpy(&code, error.data(), 4);
    EXPECT_EQ(code, 202);
    EXPECT_STREQ(reinterpret_cast<const char*>(error.data()) + 104, "LOGONQ");
}

// Covers the life of the timed path in order: closed until an ordinary request has passed, then
// open, with NOTIFRCQ held to one outstanding at a time, and closed again by a log-off. The
// NPNOTMSG total runs through the whole test, so each expected number depends on the steps before
// it.
TEST_F(GateFixture, TimedRequestsWaitForAPassedIntakeOneAtATimeAndPauseAfterLogOff) {
    Timed("NOTIFREQ");
    EXPECT_EQ(Topics(Mark() - 1), std::vector<std::string>{"ENBLREFSH"});
    EXPECT_EQ(client_.Codes(), std::vector<uintptr_t>{7001});

    // This ordinary request passes the intake and so opens the timed path. Both NOTIFREQ then go
    // out without any reply between them.
    Request("SYSPRMRQ");
    Timed("NOTIFREQ");
    Timed("NOTIFREQ");
    EXPECT_EQ(bus_.Count("NPNOTMSG"), 2u);

    // The first of the pair is sent and the second dropped, as no reply has arrived since. The
    // ORBQRYRP below frees the next one, although it is not an answer to NOTIFRCQ.
    Timed("NOTIFRCQ", std::string(26, 'K'));
    Timed("NOTIFRCQ", std::string(26, 'K'));
    EXPECT_EQ(bus_.Count("NPNOTMSG"), 3u);
    const FramedBlock framed = Last("NPNOTMSG");
    EXPECT_EQ(framed.header.GetAppMsgType(), "NOTIFRCQ");
    EXPECT_EQ(framed.frameLength, 82 + 26);
    EXPECT_EQ(framed.header.GetMsgLength(), 1024);
    Reply("ORBQRYRP");
    Timed("NOTIFRCQ", std::string(26, 'K'));
    EXPECT_EQ(bus_.Count("NPNOTMSG"), 4u);

    // Between a successful log-off and the next successful subscription nothing goes out.
    Reply("LOGOFFP");
    Timed("NOTIFREQ");
    EXPECT_EQ(bus_.Count("NPNOTMSG"), 4u);
    Reply("SUBSCRIB");
    Timed("NOTIFREQ");
    EXPECT_EQ(bus_.Count("NPNOTMSG"), 5u);
}

// The strings of status records live only during the publication: read them there.
struct StatusSeen {
    std::string topic;
    int32_t responseCode;
    std::string errorText, messageCode, description;
};
// OnStatus is a plain function without a pointer to the test, so its results go into globals. The
// mutex guards the list between the callback and TakeStatus.
std::mutex gStatusMutex;
std::vector<StatusSeen> gStatus;

int32_t OnStatus(const char16_t* topic, const char16_t*, void* data, intptr_t length) {
    // A block shorter than the record is ignored, since the cast below would otherwise read past
    // its end.
    if (static_cast<size_t>(length) < sizeof(pelk::records::RequestStatusRec)) {
        return 0;
    }
    const auto* rec = static_cast<const pelk::records::RequestStatusRec*>(data);
    const std::lock_guard lock(gStatusMutex);
    gStatus.push_back({platform::NarrowLowBytes(topic), rec->ResponseCode,
                       platform::NarrowLowBytes(rec->ErrorText),
                       platform::NarrowLowBytes(rec->MessageCode),
                       platform::NarrowLowBytes(rec->Description)});
    return 0;
}

// Adds a second subscriber that copies the texts out of status records while they are being
// published; the recorder of the base class keeps raw bytes, in which those texts are only
// pointers.
class ReplyWatchTest : public GateFixture {
protected:
    void SetUp() override {
        GateFixture::SetUp();
        for (const char* topic : {"UIREQUEST", "SUBSCRRP", "STOPNOTIFY"}) {
            bus_client_.Subscribe(0x000F0002, topic, topic, OnStatus);
        }
    }
    // Hands over the records gathered so far and leaves the list empty. The list is global and
    // outlives a test object, so a test should drain it before it ends.
    std::vector<StatusSeen> TakeStatus() {
        const std::lock_guard lock(gStatusMutex);
        return std::exchange(gStatus, {});
    }
    pelk::bus::Client bus_client_;
};

TEST_F(ReplyWatchTest, RepliesBecomeStatusRecordsByTheirLists) {
    struct Case {
        const char* code;
        int32_t rc;
        std::vector<std::string> topics;
    };
    // Success and failure are treated differently by code: EQORADRP is reported only when it
    // fails, ORBQRYRP also when it succeeds, and for USERNAMP, LOGONP and PRICQRYP a failure
    // raises no record. SUBSCRIB raises two, in this order.
    const Case cases[] = {
        {"EQORADRP", 0, {}},
        {"EQORADRP", 1503, {"UIREQUEST"}},
        {"ORBQRYRP", 0, {"UIREQUEST"}},
        {"USERNAMP", 1503, {}},
        {"LOGONP", 1503, {}},
        {"PRICQRYP", 1503, {}},
        {"SUBSCRIB", 0, {"UIREQUEST", "SUBSCRRP"}},
        // Codes no server answers with: the reply router drops them, and nothing is said.
        {"", 0, {}},
        {"EQORMORQ", 0, {}},
        {"UILOGOFP", 0, {}},
        {"RECONN", 0, {}},
        {"APPLERR", 1503, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + std::to_string(c.rc));
        Reply(c.code, c.rc);
        std::vector<std::string> topics;
        for (const StatusSeen& s : TakeStatus()) {
            topics.push_back(s.topic);
            EXPECT_EQ(s.responseCode, c.rc);
            EXPECT_EQ(s.messageCode, c.code);
        }
        EXPECT_EQ(topics, c.topics);
    }
    // Checks the looked-up texts: 1503 is found in TuxErrorCode.csv and EQORADRP in
    // AppMsgType.csv, both written by the fixture. No bulk order was sent in this test, so
    // ORDERRES must stay silent.
    Reply("EQORADRP", 1503);
    const auto seen = TakeStatus();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].errorText, "Invalid Password");
    EXPECT_EQ(seen[0].description, "Equity Order Response");
    EXPECT_EQ(bus_.Count("ORDERRES"), 0u);
    EXPECT_TRUE(client_.Codes().empty());
}

TEST_F(ReplyWatchTest, AFailedBulkOrderAlsoRaisesOrderResAndALogOffEndsTheSession) {
    // The body text marks the order as a bulk order. Its failure then adds ORDERRES with four zero
    // bytes and a window code of 0 to the usual status record.
    Request("EQORADRQ", "BulkOrder");
    Reply("EQORADRP", 1503);
    EXPECT_EQ(bus_.Received("ORDERRES").back(), std::vector<uint8_t>(4, 0));
    EXPECT_EQ(client_.Codes(), std::vector<uintptr_t>{0});
    // Drops the window code and the status record of the failed order, so that the checks after
    // the log-off see only what came later.
    client_.Clear();
    TakeStatus();

    ServerMessage logon;
    logon.code = "LOGONP";
    logon.sessionContext = "CTXAAAAAAAAAAAAAAA";
    Reply(logon);
    // Asserted as a precondition: without a stored context, the empty value expected after the
    // log-off would prove nothing.
    ASSERT_EQ(store_.Copy("GetSessionContext"), "CTXAAAAAAAAAAAAAAA");
    const size_t mark = Mark();
    Reply("LOGOFFP");
    EXPECT_EQ(Topics(mark), (std::vector<std::string>{"ENBLREFSH", "STOPLOGOFF"}));
    EXPECT_EQ(bus_.Received("STOPLOGOFF").back(), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(client_.Codes(), std::vector<uintptr_t>{0});
    EXPECT_EQ(store_.Copy("GetSessionContext"), "");
    EXPECT_TRUE(TakeStatus().empty());
}

// The context is taken from the first reply after a log-on and then kept: the second reply brings
// CTXB..., yet the next request still carries CTXA....
TEST_F(GateFixture, TheFirstReplyAfterLogOnSetsTheContextThatLaterRequestsCarry) {
    auto* getSessContext = platform::BindProc<char*()>(gate_, "GetSessContext");
    ASSERT_NE(getSessContext, nullptr);
    char* before = getSessContext();
    EXPECT_STREQ(before, "");
    // The returned string belongs to the caller and is released with free, even when it is empty.
    std::free(before);

    Request("LOGONQ", "body");
    EXPECT_EQ(Last("DOLOGIN").header.GetSessionContext(), "");
    ServerMessage reply;
    reply.code = "LOGONP";
    reply.sessionContext = "CTXAAAAAAAAAAAAAAA";
    Reply(reply);
    reply.code = "ORBQRYRP";
    reply.sessionContext = "CTXBBBBBBBBBBBBBBB";
    Reply(reply);
    Request("EQORADRQ");
    EXPECT_EQ(Last("TRREQMSG").header.GetSessionContext(), "CTXAAAAAAAAAAAAAAA");
    char* held = getSessContext();
    EXPECT_STREQ(held, "CTXAAAAAAAAAAAAAAA");
    std::free(held);

    // A new log-on clears it until its own reply.
    Request("LOGONQ", "body");
    EXPECT_EQ(Last("DOLOGIN").header.GetSessionContext(), "");
}

// The error message itself carries only an integer, yet the resulting APPLERR names EQORADRQ, the
// request sent just before. At a threshold of 1 the second request passes only if the error
// released the first.
TEST_F(GateFixture, ARequestSideMiddlewareErrorBecomesAnApplicationError) {
    StartSession(1);
    Request("EQORADRQ");
    const size_t mark = Mark();
    PublishInt("REQTUXERR", 0);
    EXPECT_EQ(Topics(mark), (std::vector<std::string>{"UIREQUEST", "APPLERR", "ENBLREFSH"}));
    const auto error = bus_.Received("APPLERR").back();
    int32_t code = 0;
    std::memcpy(&code, error.data(), 4);
    EXPECT_EQ(code, 202);
    EXPECT_STREQ(reinterpret_cast<const char*>(error.data()) + 104, "EQORADRQ");
    // The application error took the request off the count.
    Request("EQORADRQ");
    EXPECT_EQ(bus_.Count("TRREQMSG"), 2u);
    EXPECT_EQ(boxes_.count(), 0u);
}

TEST_F(GateFixture, ChannelLossIsReportedByChannelAndPriceMode) {
    struct Case {
        int32_t value;
        char priceFlag;
        char queryType;
        std::vector<std::string> topics;
    };
    // A value of -1000 is reported in both price modes tried, with IDXTMRSTP added for 'S'. A
    // value of -2000 is silent only when flag 'S' meets query type 'Y'; changing the type to 'N'
    // brings the report back.
    const Case cases[] = {
        {-1000, 'S', 'N', {"UIREQUEST", "IDXTMRSTP", "ENBLREFSH"}},
        {-1000, 'Y', 'N', {"UIREQUEST", "ENBLREFSH"}},
        {-2000, 'N', 'N', {"UIREQUEST", "ENBLREFSH"}},
        {-2000, 'S', 'Y', {}},
        {-2000, 'S', 'N', {"UIREQUEST", "ENBLREFSH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " " + c.priceFlag + c.queryType);
        store_.Call<int32_t(char)>("SetPriceQryFlag", c.priceFlag);
        store_.Call<void(char)>("SetQuerytype", c.queryType);
        const size_t mark = Mark();
        PublishInt("MIDWARERR", c.value);
        EXPECT_EQ(Topics(mark), c.topics);
    }
    // Loss of a channel clears the count.
    store_.Call<int32_t(char)>("SetPriceQryFlag", 'N');
    StartSession(1);
    Request("EQORADRQ");
    PublishInt("MIDWARERR", -1000);
    Request("EQORADRQ");
    EXPECT_EQ(bus_.Count("TRREQMSG"), 2u);

    // The other error topics: boxes, or nothing.
    const size_t mark = Mark();
    // Seven topics are published but only three boxes appear, and none of the recorded topics
    // carries a message.
    for (const char* topic : {"SUBAPPERR", "INITTUXERR", "SUBTUXERR", "INITAPPERR", "MFILEUPDATE",
                              "AFFILEDWLD", "REQAPPERR"}) {
        PublishInt(topic, 0);
    }
    EXPECT_TRUE(Topics(mark).empty());
    const auto boxes = boxes_.boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, "Inialise Application Error !");
    EXPECT_EQ(boxes[1].text, "MiddleWare Error !");
    EXPECT_EQ(boxes[2].text, "MiddleWare Error !");
    EXPECT_EQ(boxes[0].caption, "Error");
}

using pelk::common::testing::FakeClock;

class PriceQueryTimerTest : public GateFixture {
protected:
    void SetUp() override {
        // The fake clock is installed before the base SetUp loads the gate, so that no timer can
        // start on real time. The attempt count likewise has to be stored before StartSession,
        // whose SYSINFOP makes the gate read it.
        platform::SetClock(&clock_);
        GateFixture::SetUp();
        store_.Call<int32_t(char)>("SetPriceQryFlag", 'Y');
        store_.Call<int32_t(int32_t)>("SetReconnAttempts", 3);
        StartSession(0);
    }
    void TearDown() override {
        // Timers are stopped before the clock is taken away, because clock_ is a member and is
        // destroyed with the test.
        platform::StopAllTimers();
        platform::SetClock(nullptr);
    }
    FakeClock clock_;
};

// Three attempts at 10000 ms each give a timeout of 30000 ms, so nothing may happen at 29999 and
// the next millisecond must fire.
TEST_F(PriceQueryTimerTest, AnUnansweredPriceQueryAsksForAReconnection) {
    Request("PRICQRYQ");
    clock_.Advance(29999);
    // Lets any callback already due finish; without it the zero count below could simply have been
    // read too early.
    platform::WaitForTimerCallbacks();
    EXPECT_EQ(bus_.Count("RECONN"), 0u);
    clock_.Advance(1);
    ASSERT_TRUE(bus_.WaitFor("RECONN", 1));
    int32_t flag = 0;
    std::memcpy(&flag, bus_.Received("RECONN").back().data(), 4);
    EXPECT_EQ(flag, 2);
    ASSERT_TRUE(client_.WaitFor(1));
    EXPECT_EQ(client_.Codes(), std::vector<uintptr_t>{100});
    EXPECT_TRUE(bus_.WaitFor("ENBLREFSH", 1));
    // The timeout also ends the wait for the lost answer: this query is sent instead of being
    // dropped as a second one. The three REQMSG frames are SYSINFOQ and the two queries.
    Request("PRICQRYQ");
    EXPECT_EQ(bus_.Count("REQMSG"), 3u);
}

TEST_F(PriceQueryTimerTest, ASuccessfulAnswerStopsTheTimer) {
    Request("PRICQRYQ");
    Reply("PRICQRYP", 1503);  // a failure does not stop it
    Reply("PRICQRYP");
    // Twice the timeout of 30000 ms passes, so a timer still running would have fired.
    clock_.Advance(60000);
    platform::WaitForTimerCallbacks();
    EXPECT_EQ(bus_.Count("RECONN"), 0u);
    Request("PRICQRYQ");
    EXPECT_EQ(bus_.Count("REQMSG"), 3u);
}

TEST_F(PriceQueryTimerTest, TheTimeoutOfAServerAttemptCountIsHeldToThirtyTwoBits) {
    struct Case {
        int32_t attempts;
        int64_t dueMs;
        bool fire;  // each timeout pauses the gate for a second: only where it tells
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Each attempt stands for 10000 ms. 214748 attempts give 2147480000, just under the 32-bit
    // maximum of 2147483647; 214749 would give 2147490000 and is held at that maximum. A negative
    // count gives a timeout of 0.
    const std::vector<Case> cases = {
        {214748, 2147480000, true},  // the largest count whose product fits
        {214749, kMax, false},
        {kMax, kMax, false},  // wrapped, this was -10000: a reconnection at once
        {std::numeric_limits<int32_t>::min(), 0, true},
    };
    for (const Case& c : cases) {
        store_.Call<int32_t(int32_t)>("SetReconnAttempts", c.attempts);
        // Another SYSINFOP makes the gate take over the new attempt count before the query starts
        // its timer.
        Reply("SYSINFOP");
        const size_t before = bus_.Count("RECONN");
        Request("PRICQRYQ");
        if (c.dueMs > 0) {
            clock_.Advance(c.dueMs - 1);
            EXPECT_EQ(bus_.Count("RECONN"), before) << c.attempts;
        }
        if (c.fire) {
            clock_.Advance(1);
            EXPECT_TRUE(bus_.WaitFor("RECONN", before + 1)) << c.attempts;
        } else {
            // The answer also clears the outstanding query, without which the query of the next
            // case would be dropped.
            Reply("PRICQRYP");  // answered: the timer stops
        }
    }
}

// Here the frame is written without a length in front, and its length field holds the true 94
// bytes (82 of header and 12 of body) instead of 1024.
TEST_F(GateFixture, CreateBufferforNTFramesWithTheRegistryLocationWithinOneKilobyte) {
    auto* frame =
        platform::BindProc<int32_t(const char*, char*, int32_t*)>(gate_, "CreateBufferforNT");
    ASSERT_NE(frame, nullptr);
    const auto block = TransportBlock("INSTMSGQ", "C1", "instrumented");
    std::vector<char> out(82 + 12, '\x7F');
    int32_t length = 0;
    ASSERT_EQ(frame(reinterpret_cast<const char*>(block.data()), out.data(), &length), 1);
    EXPECT_EQ(length, 94);
    // ReadFramedBlock expects the 4-byte length first, so the test puts it there itself.
    std::vector<uint8_t> framed(4 + out.size());
    std::memcpy(framed.data(), &length, 4);
    std::memcpy(framed.data() + 4, out.data(), out.size());
    const FramedBlock read = ReadFramedBlock(framed);
    EXPECT_EQ(read.header.GetSenderLocationID(), "LOC001");
    EXPECT_EQ(read.header.GetMsgLength(), 94);
    EXPECT_EQ(AsText(read.body), "instrumented");

    const auto tooLong = TransportBlock("INSTMSGQ", "C1", std::string(943, 'x'));
    // Starting from 5 makes it visible that a refused call resets the length to 0. The body is one
    // byte too long: 82 + 943 = 1025.
    length = 5;
    EXPECT_EQ(frame(reinterpret_cast<const char*>(tooLong.data()), out.data(), &length), 0);
    EXPECT_EQ(length, 0);
}

TEST_F(GateFixture, TheInstrumentedListOfLogOnIsASetOfAtMostTen) {
    auto* setInstrList = platform::BindProc<int32_t(const char*)>(gate_, "SetInstrList");
    ASSERT_NE(setInstrList, nullptr);
    // SYSPRMRQ and C01 to C09 fill the ten places, and C10 is left out although the call still
    // returns 0. If the repeated SYSPRMRQ took a place of its own, C09 would be left out too and
    // leave on REQMSG.
    for (const char* code : {"SYSPRMRQ", "SYSPRMRQ", "C01", "C02", "C03", "C04", "C05", "C06",
                             "C07", "C08", "C09", "C10"}) {
        EXPECT_EQ(setInstrList(code), 0);
    }
    store_.Call<int32_t(char)>("SetIsInstrumentationEnable", 'Y');
    store_.Call<int32_t(int32_t)>("SetInstrType", 4);  // "S": the list, not the file
    StartSession(0);
    Request("SYSPRMRQ");
    Request("C09");
    Request("C10");
    EXPECT_EQ(Topics(Mark() - 3), (std::vector<std::string>{"FILLERFLG", "FILLERFLG", "REQMSG"}));
}

// Each thread has its own code, client and filler letter, and each body carries its running
// number, so bytes from another request would show up in the comparison. Replies with changing
// contexts run alongside to disturb the header as well.
TEST_F(GateFixture, FourRequestingThreadsAndARepliesThreadNeverMixTheirFrames) {
    pelk::common::testing::BusRecorder frames;
    frames.Record("TRREQMSG");
    frames.Record("REQMSG");
    constexpr int kPerThread = 200;
    const char* codes[] = {"EQORADRQ", "ORBQRYRQ", "ORBDLDRQ", "DRORADRQ"};
    std::atomic<bool> running{true};
    std::thread replies([&] {
        ServerMessage m;
        m.code = "ORBQRYRP";
        while (running) {
            // Each reply carries a new context, so a later one replacing the first would be
            // noticed below.
            m.sessionContext = "CTX" + std::to_string(m.sendingTime++);
            const auto message = AppMessage(m, "reply");
            bus_.Publish("RESMSG", message.data(), static_cast<int32_t>(message.size()));
        }
    });
    std::vector<std::thread> requesters;
    for (int t = 0; t < 4; ++t) {
        requesters.emplace_back([&, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const std::string body = std::string(codes[t]) + "#" + std::to_string(i) +
                                         std::string(static_cast<size_t>(i % 300), 'a' + t);
                const auto block = TransportBlock(codes[t], "CL" + std::to_string(t), body);
                bus_.Publish("PELKRETQ", block.data(), static_cast<int32_t>(block.size()));
            }
        });
    }
    for (std::thread& t : requesters) {
        t.join();
    }
    // The reply thread is stopped only after the requesters have finished, so that replies keep
    // coming while requests are being framed.
    running = false;
    replies.join();

    const auto messages = frames.Messages();
    ASSERT_EQ(messages.size(), 4u * kPerThread);
    std::string firstContext;
    for (const auto& m : messages) {
        const FramedBlock f = ReadFramedBlock(m.data);
        const std::string code(f.header.GetAppMsgType());
        // An unknown code makes find return the end, which gives 4 and is caught before t is used
        // to build the expected text.
        const int t = static_cast<int>(std::find(std::begin(codes), std::end(codes), code) -
                                       std::begin(codes));
        ASSERT_LT(t, 4) << code;
        EXPECT_EQ(f.header.GetOnBehalfOfSubID(), "CL" + std::to_string(t));
        const std::string body = AsText(f.body);
        ASSERT_EQ(body.rfind(code + "#", 0), 0u) << body;
        const int i = std::stoi(body.substr(code.size() + 1));
        EXPECT_EQ(body, code + "#" + std::to_string(i) +
                            std::string(static_cast<size_t>(i % 300), static_cast<char>('a' + t)));
        EXPECT_EQ(f.frameLength, static_cast<int32_t>(82 + body.size()));
        // One context is held from the first reply on.
        const std::string context(f.header.GetSessionContext());
        // Requests framed before the first reply carry an empty context and are passed over.
        if (!context.empty()) {
            if (firstContext.empty()) {
                firstContext = context;
            }
            EXPECT_EQ(context, firstContext);
        }
    }
}

}  // namespace
}  // namespace gatetest
