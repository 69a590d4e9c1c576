// The block decoder with a stand-in for its component: framing, sequence control, the odd-lot
// relay, the bad-data cases and what is logged at each trace level.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "decoder.h"
#include "pelk/broadcast/heartbeat.h"
#include "pelk/platform/bstr.h"
#include "pelk/sim/broadcast_feed.h"

namespace pelk::feedreceiver {
namespace {

using Bytes = std::vector<uint8_t>;

// A published news record with its wide texts narrowed to plain strings, so that tests can compare
// them with literals.
struct News {
    int32_t exchange = 0;
    int32_t time = 0;
    int32_t priority = 0;
    std::string subject;
    std::string text;
    std::string client;
    std::string participant;
};

// Stands in for the component and keeps what the decoder hands it, in order of arrival, so that
// tests can check order as well as number. The members are open for a test to set the trace level
// or the user before decoding.
class FakeServices final : public FeedServices {
public:
    int level = 3;
    std::string participant = "PART01";
    int notifies = 0;
    std::vector<std::pair<std::string, Bytes>> published;
    std::vector<News> news;
    std::vector<std::string> lines;

    void Publish(const char* topic, const void* data, int32_t length) override {
        const auto* p = static_cast<const uint8_t*>(data);
        // The bytes are copied here, so a test can look at them long after the decoder has reused
        // its buffers for another block.
        published.emplace_back(topic, Bytes(p, p + length));
        if (std::string_view(topic) == "UINEWS") {
            records::NewsRec r{};
            // memcpy takes sizeof r bytes whatever length says, so a record under this topic must
            // be a whole NewsRec. It also avoids reading a struct through a pointer that may not
            // be aligned for it.
            std::memcpy(&r, data, sizeof r);
            news.push_back({r.Exchange, r.NewsTime, r.Priority, platform::NarrowLowBytes(r.Subject),
                            platform::NarrowLowBytes(r.Text), platform::NarrowLowBytes(r.ClientId),
                            platform::NarrowLowBytes(r.ParticipantId)});
        }
    }
    // A higher number means more detail. Level 3 is the default here.
    bool Logs(int32_t type) const override { return type <= level; }
    // The line is kept whatever its type. Filtering is left to the caller asking Logs first, so a
    // line written without asking shows up in the tests at every level.
    void Log(int32_t, const char* text) override { lines.emplace_back(text); }
    std::string_view ParticipantId() const override { return participant; }
    void NotifyClient() override { ++notifies; }

    size_t Count(std::string_view topic) const {
        return static_cast<size_t>(std::count_if(published.begin(), published.end(),
                                                 [&](const auto& p) { return p.first == topic; }));
    }
    bool Logged(std::string_view prefix) const {
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix and does not scan the line.
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    }
    // Leaves level, participant and notifies as they are: notifications are counted over a whole
    // test.
    void Clear() {
        published.clear();
        news.clear();
        lines.clear();
    }
};

// A block with the 18-byte header and its fields as given, body not compressed.
Bytes PlainBlock(std::string_view code, int32_t msgLength, int16_t compressed, const Bytes& body) {
    // The two lengths in the header are taken as given and not worked out from body, so a test can
    // announce lengths that do not fit. The body is appended as it is, even when compressed is not
    // 0.
    broadcast::TBCastHeader h;
    h.SetMsgCode(code);
    h.m_MsgLength = msgLength;
    h.m_CompBodyLen = compressed;
    Bytes block(18);
    h.Pack(block);
    block.insert(block.end(), body.begin(), body.end());
    return block;
}

Bytes Deflated(const Bytes& body, int level = Z_DEFAULT_COMPRESSION) {
    // compressBound gives the largest size the result can have. compress2 takes size as the room
    // available and sets it to the bytes written, which the resize then cuts to.
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    Bytes out(size);
    compress2(out.data(), &size, body.data(), static_cast<uLong>(body.size()), level);
    out.resize(size);
    return out;
}

class DecoderTest : public ::testing::Test {
protected:
    int Decode(const Bytes& block) { return decoder_.Decode(block); }

    FakeServices s_;
    // Built from s_, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    BlockDecoder decoder_{s_};
};

struct FramingCase {
    const char* name;
    Bytes block;
    int result;
    const char* line;  // a line the block must log, or null
    size_t stockRecords;
};

TEST_F(DecoderTest, FramingChecksTheLengthsOfEveryBlock) {
    s_.level = kLogRecord;      // the lines of each block as well
    const Bytes zeros(100, 0);  // a price body of no records
    Bytes bigEndian = PlainBlock("NSTKINF", 0, 0, zeros);
    // Lengths are read low byte first, so the bytes 00 64 00 00 mean 0x6400 = 25600, and the block
    // is refused as one of the wrong length.
    bigEndian[12] = 0x00;  // 100 as a 16-bit number, most significant byte first
    bigEndian[13] = 0x64;
    const Bytes deflated = Deflated(zeros);
    Bytes corrupt = Deflated(zeros);
    // A zlib stream opens with a two-byte header. Offsets 3 and 4 lie behind it, so the stream
    // still looks like zlib and breaks while inflating.
    corrupt[3] ^= 0xFF;
    corrupt[4] ^= 0xFF;
    // A result of 1 means framed and 0 refused. With a 100-byte body, 101 is refused but 65636
    // passes, because 65636 = 65536 + 100 and only the low 16 bits are compared. A compressed
    // block passes with a message length of 5, which is not compared at all.
    const std::vector<FramingCase> cases = {
        {"plain", PlainBlock("NSTKINF", 100, 0, zeros), 1,
         "Message Length before copy temp buffer to struct len[100] bufferlen [100]", 0},
        {"one byte short", PlainBlock("NSTKINF", 101, 0, zeros), 0,
         "Message Length is different lRecvLen [101] len [118] lCompLength [0] lMsgLen [101]", 0},
        {"low 16 bits count", PlainBlock("NSTKINF", 65636, 0, zeros), 1, nullptr, 0},
        {"big-endian header", bigEndian, 0, "Message Length is different lRecvLen [25600]", 0},
        {"compressed, message length not compared",
         PlainBlock("NSTKINF", 5, static_cast<int16_t>(deflated.size()), deflated), 1,
         "Compressed len ----->", 0},
        {"negative compressed length", PlainBlock("MKTSTATS", 0, -1, {}), 0,
         "uncompression Length is worng on BSTKINF or NSTKINF", 0},
        {"corrupt zlib", PlainBlock("NSTKINF", 100, static_cast<int16_t>(corrupt.size()), corrupt),
         0, "internal error - uncompression failed in Refresh Message: ", 0},
        {"shorter than the header", Bytes(10, 0), 0, "B'Cast block of 10 bytes is shorter", 0},
        {"body above 6144", PlainBlock("NSTKINF", 7000, 0, Bytes(7000, 0)), 0,
         "B'Cast body of 7000 bytes is longer than 6144", 0},
        {"inflating above 6144",
         PlainBlock("NSTKINF", 7000, static_cast<int16_t>(Deflated(Bytes(7000, 0)).size()),
                    Deflated(Bytes(7000, 0))),
         0, "B'Cast body of 7000 bytes is longer than 6144", 0},
    };
    for (const FramingCase& c : cases) {
        // Without this a line left by an earlier case could satisfy the check of a later one.
        s_.Clear();
        EXPECT_EQ(Decode(c.block), c.result) << c.name;
        if (c.line != nullptr) {
            EXPECT_TRUE(s_.Logged(c.line)) << c.name;
        }
        // The zero body announces no records, so even the blocks that pass the framing publish
        // nothing.
        EXPECT_EQ(s_.Count("STKINF"), c.stockRecords) << c.name;
    }
}

// A block whose header announces the compressed stream as given; the recovery header when
// subject is not 0.
Bytes CompressedBlock(std::string_view code, int16_t subject, int32_t msgLength,
                      const Bytes& stream) {
    broadcast::TBCastHeader plain;
    broadcast::TBCastRecoveryHeader recovery;
    recovery.m_SubjectID = subject;
    recovery.m_MsgSeqNum = 900;
    // Both arms are objects of the same class family, so h refers to one of them directly and
    // nothing is copied or sliced. The common fields are set once, through the base, whichever
    // header is used.
    broadcast::TBCastHeader& h = subject == 0 ? plain : recovery;
    h.SetMsgCode(code);
    h.m_MsgLength = msgLength;
    // The field has 16 bits with a sign, so a stream above 32767 bytes would be announced with a
    // wrong length. The 50000 zeros used below deflate to far less.
    h.m_CompBodyLen = static_cast<int16_t>(stream.size());
    Bytes block(subject == 0 ? broadcast::TBCastHeader::kSize
                             : broadcast::TBCastRecoveryHeader::kSize);
    h.Pack(block);
    block.insert(block.end(), stream.begin(), stream.end());
    return block;
}

struct InflateCase {
    const char* name;
    Bytes block;
    // The trace level decides whether dumps appear among the lines: the cases at 4 expect the
    // inflated part, those at 3 just the error.
    int level;
    std::vector<std::string> lines;  // the lines after the dump of the block as received
};

// The detail level's dump of bytes, as the decoder writes it.
std::vector<std::string> DumpLines(broadcast::ConstBytes bytes) {
    // Uses the same HexDump as the decoder, so these tests check which bytes are dumped, not how a
    // row looks.
    std::vector<std::string> lines;
    broadcast::HexDump(bytes, [&](const char* line) { lines.emplace_back(line); });
    return lines;
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A stream that does not inflate logs zlib's code and, at the detail level, what was inflated
// before the stream broke off.
TEST_F(DecoderTest, AStreamThatDoesNotInflateLogsZlibsCodeAndWhatItGave) {
    const std::string text = "PELK inflate fixture 0123456789 abcdefghij";
    const Bytes plain(text.begin(), text.end());
    // Level 0 stores the text uncompressed: 2 bytes of zlib header and 5 of block header come
    // before it. The first 30 bytes of the stream therefore hold 30 - 7 = 23 letters, which is
    // what the truncated case expects in the dump.
    const Bytes stored = Deflated(plain, 0);
    Bytes badSum = Deflated(plain, 9);
    // The last byte belongs to the checksum behind the data. The whole text inflates before the
    // mismatch is found, so the dump shows all 42 letters and the code is still an error.
    badSum.back() ^= 0x01;
    const Bytes withDictionary = {0x78, 0xBB, 0, 0, 0, 1, 0x03, 0x00};
    const Bytes notZlib = {'n', 'o', 't', ' ', 'z', 'l', 'i', 'b'};
    // The number at the end of the line is zlib's: -3 is Z_DATA_ERROR, given also for a cut stream
    // and a missing dictionary, and -5 is Z_BUF_ERROR, output that does not fit. 50000 bytes
    // exceed the inflation room; 6145 inflate well and fail on the body limit instead.
    const std::string refresh = "internal error - uncompression failed in Refresh Message: ";
    // The lines of each block (its length, "B'Cast Received") come from trace level 5 only.
    const std::vector<InflateCase> cases = {
        {"truncated stored stream",
         CompressedBlock("NSTKINF", 0, 42, Bytes(stored.begin(), stored.begin() + 30)), 4,
         Joined({DumpLines(broadcast::ConstBytes(plain).first(23)), {refresh + "-3"}})},
        {"wrong checksum", CompressedBlock("NSTKINF", 0, 42, badSum), 4,
         Joined({DumpLines(plain), {refresh + "-3"}})},
        {"preset dictionary",
         CompressedBlock("NMKTNEWS", 3, 1, withDictionary),
         3,
         {"internal error - uncompression failed in Recovery Message: -3"}},
        {"not zlib", CompressedBlock("MKTSTATS", 0, 8, notZlib), 3, {refresh + "-3"}},
        {"one byte", CompressedBlock("NSTKINF", 0, 1, {0x78}), 3, {refresh + "-3"}},
        {"beyond the inflation room",
         CompressedBlock("NSTKINF", 0, 1, Deflated(Bytes(50000, 0), 9)),
         3,
         {refresh + "-5"}},
        {"one byte above the body",
         CompressedBlock("NSTKINF", 0, 1, Deflated(Bytes(6145, 0), 9)),
         3,
         {"B'Cast body of 6145 bytes is longer than 6144"}},
    };
    for (const InflateCase& c : cases) {
        s_.Clear();
        s_.level = c.level;
        EXPECT_EQ(Decode(c.block), 0) << c.name;
        // At level 4 the dump of the received block comes first and ends with this line. At level
        // 3 there is no such line, and the comparison starts with the first line logged.
        const auto dumped =
            std::find(s_.lines.begin(), s_.lines.end(), "B'Cast Received Ends------>");
        const std::vector<std::string> after(
            dumped == s_.lines.end() ? s_.lines.begin() : dumped + 1, s_.lines.end());
        // The whole remainder is compared, so an extra line fails the case as much as a missing
        // one.
        EXPECT_EQ(after, c.lines) << c.name;
    }
}

// Bytes after the end of the stream are not read, as zlib does not read them; a body that
// fills the room exactly is taken.
TEST_F(DecoderTest, AStreamIsTakenUpToItsEnd) {
    s_.level = kLogRecord;  // the lines of each block as well
    Bytes trailing = Deflated(Bytes(100, 0), 6);
    // CompressedBlock announces the length of the whole vector, so the three extra bytes count as
    // part of the stream and zlib is handed them.
    trailing.insert(trailing.end(), {'x', 'y', 'z'});
    EXPECT_EQ(Decode(CompressedBlock("NSTKINF", 0, 100, trailing)), 1);
    EXPECT_TRUE(
        s_.Logged("Message Length before copy temp buffer to struct len[100] bufferlen [100]"));
    s_.Clear();
    // 6144 is the largest body that passes; the case with 6145 in the test above is the first that
    // does not.
    EXPECT_EQ(Decode(CompressedBlock("NSTKINF", 0, 6144, Deflated(Bytes(6144, 0), 1))), 1);
    EXPECT_TRUE(
        s_.Logged("Message Length before copy temp buffer to struct len[6144] bufferlen [6144]"));
}

TEST_F(DecoderTest, CompressedLengthBeyondTheBlockIsRejectedForTheRelayToo) {
    // The relay skips the length check, so only this keeps zlib inside the block.
    sim::BoardChange change;
    change.seq = 5;
    Bytes block =
        sim::RecoveryBroadcastBlock("ODDTCKM", 2, 5, sim::EncodeBoardChange(change, false), false);
    // Offsets 16 and 17 hold the compressed length, low byte first: 0x03E8 = 1000, far more than
    // the block has.
    block[16] = 0xE8;  // 1000 compressed bytes announced
    block[17] = 0x03;
    EXPECT_EQ(Decode(block), 0);
    EXPECT_TRUE(s_.Logged("Compressed length [1000] runs past"));
    EXPECT_EQ(s_.Count("MCRECREP"), 0u);
}

TEST_F(DecoderTest, RecoveryMessagesAreSuppressedBySequenceNumberAcrossSubjects) {
    s_.level = kLogRecord;  // the lines of each block as well
    broadcast::TMarketNews news;
    news.m_ExDestination = 0;
    news.m_RoutingType = 0;
    news.m_Priority = 1;
    common::SetText(news.m_ParticipantID, "pelk");
    const Bytes body = sim::Packed(news);
    EXPECT_EQ(Decode(sim::RecoveryBroadcastBlock("NMKTNEWS", 1, 500, body, false)), 1);
    // A repeated number is not an error: the block returns 1 like the first one, and what shows
    // the suppression is the publication count that stays at 1.
    EXPECT_EQ(Decode(sim::RecoveryBroadcastBlock("NMKTNEWS", 1, 500, body, false)), 1);
    EXPECT_EQ(s_.Count("UINEWS"), 1u);
    EXPECT_TRUE(s_.Logged("BroadCast MsgSeqNumber Already Received"));

    broadcast::TMarketStatus status;
    const Bytes statusBody = sim::Packed(status);
    // Another subject and another message code, but the same number 500. The lookup goes by number
    // alone, so the status is dropped although it was not seen before.
    EXPECT_EQ(Decode(sim::RecoveryBroadcastBlock("BMKTSTS", 7, 500, statusBody, false)), 1);
    EXPECT_EQ(s_.Count("UISTATS"), 0u);

    // A code no handler knows is framed, recorded and dropped.
    EXPECT_EQ(Decode(sim::RecoveryBroadcastBlock("NOSUCH", 1, 501, Bytes(8, 1), false)), 1);
    EXPECT_TRUE(s_.published.size() == 1);
    // 501 was recorded for the message with the unknown code, and that is enough to drop this
    // status. Whether a handler took the message plays no part.
    EXPECT_EQ(Decode(sim::RecoveryBroadcastBlock("NMKTSTS", 7, 501, statusBody, false)), 1);
    EXPECT_EQ(s_.Count("UISTATS"), 0u);

    // A new session forgets what was seen: a restarted server's numbers pass again.
    decoder_.RequestClear();
    EXPECT_EQ(Decode(sim::RecoveryBroadcastBlock("NMKTSTS", 7, 501, statusBody, false)), 1);
    EXPECT_EQ(s_.Count("UISTATS"), 1u);
    // The size of 1 shows that the clear was carried out before this block was recorded: 500 and
    // 501 are gone and 501 is in again.
    EXPECT_EQ(decoder_.SequenceRecordSize(), 1u);
}

TEST(SequenceRecordTest, KeepsTheLastNumbersOfEachSubject) {
    SequenceRecord record;
    // Add takes the number first and the subject second: this is number 1 of subject 9.
    record.Add(1, 9);
    // Gives subject 2 one number more than it may keep, 100 up to 100 + kPerSubject, so the
    // oldest, 100, has to go.
    for (int32_t seq = 100; seq < 100 + static_cast<int32_t>(SequenceRecord::kPerSubject) + 1;
         ++seq) {
        record.Add(seq, 2);
    }
    EXPECT_FALSE(record.Contains(100));
    EXPECT_TRUE(record.Contains(101));
    // Room is counted for each subject separately. Number 1 is the oldest of all, but a busy
    // subject 2 does not push out what subject 9 holds. The total is thus kPerSubject + 1.
    EXPECT_TRUE(record.Contains(1));
    EXPECT_EQ(record.size(), SequenceRecord::kPerSubject + 1);
}

TEST_F(DecoderTest, StatusWithAnEmptyBodyReachesItsHandlerAndIsDropped) {
    // The result is 1 because the framing is in order; it is the handler that finds no message in
    // the body and logs the drop.
    EXPECT_EQ(Decode(sim::RecoveryBroadcastBlock("NMKTSTS", 7, 9, {}, false)), 1);
    EXPECT_TRUE(s_.Logged("Market status dropped"));
    EXPECT_EQ(s_.Count("UISTATS"), 0u);
}

TEST_F(DecoderTest, SubjectHeartbeatIsCheckedOnlyWhenItsNumberWasSeen) {
    broadcast::THrtBeatSubjectBased hb;
    hb.m_NoofSubID = 2;  // one entry only: a malformed heartbeat
    hb.AddRecord(broadcast::THrtBeatSubjectBasedData());
    const Bytes body = sim::Packed(hb);
    // The first time, the malformed body passes without a word, since it is not looked at. Sent
    // again under the same number 70, it is read and the fault is logged.
    EXPECT_EQ(Decode(sim::RecoveryBroadcastBlock("BSBIDHB", 9, 70, body, false)), 1);
    EXPECT_FALSE(s_.Logged("Subject heartbeat dropped"));
    EXPECT_EQ(Decode(sim::RecoveryBroadcastBlock("BSBIDHB", 9, 70, body, false)), 1);
    EXPECT_TRUE(s_.Logged("Subject heartbeat dropped"));
}

TEST_F(DecoderTest, OddLotTicksAreRelayedBehindARecoveryHeader) {
    s_.level = kLogRecord;  // the lines of each block as well
    // The value of the bytes does not matter: a tick is passed on as it is, without being decoded.
    const Bytes body(30, 0x41);
    ASSERT_EQ(Decode(sim::RecoveryBroadcastBlock("ODDTCKM", 3, 77, body, false)), 1);
    ASSERT_EQ(s_.Count("MCRECREP"), 1u);
    const Bytes& relay = s_.published.back().second;
    // The relay has a fixed size, 4 bytes of length and 1024 behind them, however short the tick.
    ASSERT_EQ(relay.size(), 1028u);
    int32_t length = 0;
    std::memcpy(&length, relay.data(), 4);
    // 40 is the 10-byte recovery header plus the 30-byte body. The body itself runs from offset 18
    // to 48, so the length cannot be used as its end offset.
    EXPECT_EQ(length, 40);
    // The recovery header has its numbers high byte first: subject 3, 'R', 'Y', last number 77,
    // one record. The same 77 follows at offset 14 with its low byte first, so the two copies must
    // not be read alike.
    EXPECT_EQ(Bytes(relay.begin() + 4, relay.begin() + 14),
              Bytes({0, 3, 'R', 'Y', 0, 0, 0, 77, 0, 1}));
    EXPECT_EQ(Bytes(relay.begin() + 14, relay.begin() + 18), Bytes({77, 0, 0, 0}));
    EXPECT_EQ(Bytes(relay.begin() + 18, relay.begin() + 48), body);
    // The byte behind the body is zero, not a remnant of something relayed earlier.
    EXPECT_EQ(relay[48], 0);
    EXPECT_TRUE(s_.Logged("BroadCast MsgSeqNumber Already Received for ODDTCKM"));

    // A compressed tick is relayed inflated; one too long for the relay is refused.
    s_.Clear();
    ASSERT_EQ(Decode(sim::RecoveryBroadcastBlock("ODDTCKM", 2, 78, body, true)), 1);
    ASSERT_EQ(s_.Count("MCRECREP"), 1u);
    EXPECT_EQ(
        Bytes(s_.published.back().second.begin() + 18, s_.published.back().second.begin() + 48),
        body);
    s_.Clear();
    // A body begins at offset 18 of 1028 bytes, which leaves 1010; 1011 is the first length that
    // does not fit. It is refused whole and not cut, and the block still counts as decoded.
    ASSERT_EQ(Decode(sim::RecoveryBroadcastBlock("ODDTCKM", 2, 79, Bytes(1011, 1), false)), 1);
    EXPECT_EQ(s_.Count("MCRECREP"), 0u);
    EXPECT_TRUE(s_.Logged("ODDTCKM body of 1011 bytes does not fit the relay"));
    // The length of a tick is not checked against its header.
    s_.Clear();
    Bytes odd = sim::RecoveryBroadcastBlock("ODDTCKM", 2, 80, body, false);
    // Offset 12 is the low byte of the message length, so the header now says 5 for a body of 30.
    odd[12] = 5;
    EXPECT_EQ(Decode(odd), 1);
    EXPECT_EQ(s_.Count("MCRECREP"), 1u);
}

TEST_F(DecoderTest, NewsIsFilteredByParticipantAndCarriesItsTexts) {
    // The numbers passed as seq must differ, otherwise the sequence check would drop a message
    // before the participant filter sees it.
    const auto send = [this](std::string_view participant, std::string_view exchange, int32_t seq) {
        broadcast::TMarketNews news;
        news.m_ExDestination = common::ExDestinationFromCode3(exchange);
        news.m_RoutingType = 0;
        news.m_Priority = 2;
        news.m_OrgTime = 101500;
        common::SetText(news.m_ParticipantID, participant);
        common::SetText(news.m_ClientID, "C1");
        common::SetText(news.m_Subject, "Headline");
        // The text has no terminator; this length is what bounds it, so it must match the bytes
        // copied below.
        news.m_RawDataLength = 4;
        std::memcpy(news.m_RawData, "Body", 4);
        Decode(sim::RecoveryBroadcastBlock("NMKTNEWS", 1, seq, sim::Packed(news), false));
    };
    send("pElK", "NCD", 1);
    send("PART01", "BSE", 2);
    send("OTHER", "NSE", 3);
    send("part01", "NSE", 4);
    // The first and second message pass. The first matches its sender in any letter case, while
    // the user's own id must match exactly: "part01" is dropped where "PART01" passes.
    ASSERT_EQ(s_.news.size(), 2u);
    // The exchange is published as an index: "NCD" is 5 and "BSE" is 1.
    EXPECT_EQ(s_.news[0].exchange, 5);
    EXPECT_EQ(s_.news[0].subject, "Headline");
    EXPECT_EQ(s_.news[0].text, "Body");
    EXPECT_EQ(s_.news[0].client, "C1");
    EXPECT_EQ(s_.news[0].participant, "pElK");
    EXPECT_EQ(s_.news[0].time, 101500);
    EXPECT_EQ(s_.news[1].exchange, 1);
    // Market news is published without notifying the client; public news, in the next test, does
    // notify.
    EXPECT_EQ(s_.notifies, 0);
}

TEST_F(DecoderTest, PublicNewsIsForTheUserAloneAndLosesItsDashBytes) {
    gen::Universe universe;
    sim::Simulator sim(sim::Options{});
    // The variable sim does not get in the way of the namespace: before :: the language looks only
    // for namespaces, types and templates.
    sim::BroadcastFeed feed(sim, universe, 1, {});
    Decode(feed.SendPublicNews("PELK", 1, "A"));
    // A sender whose market news everyone receives is not enough here; public news has to carry
    // the user's own id.
    EXPECT_TRUE(s_.news.empty());
    // The bytes C2 97 are each replaced by a dash, so one character on the wire becomes two in the
    // text. The escape ends before the u, which is no hexadecimal digit.
    Decode(feed.SendPublicNews("PART01", 1, "Rates\xC2\x97up"));
    ASSERT_EQ(s_.news.size(), 1u);
    EXPECT_EQ(s_.news[0].text, "Rates--up");
    // Public news has no subject or client to show, so those fields come filled with blanks, 51
    // and 13 of them, and not empty. A test for an empty string would miss this.
    EXPECT_EQ(s_.news[0].subject, std::string(51, ' '));
    EXPECT_EQ(s_.news[0].client, std::string(13, ' '));
    EXPECT_EQ(s_.news[0].exchange, 5);
    // One notification for two messages: the one filtered out did not notify.
    EXPECT_EQ(s_.notifies, 1);
}

TEST_F(DecoderTest, StatisticsGoToTheirTopicByKind) {
    gen::Universe universe;
    sim::Simulator sim(sim::Options{});
    sim::BroadcastFeed feed(sim, universe, 1, {});
    Decode(feed.SendBoardWise("OD", 10, 20, 5000000000LL));
    Decode(feed.SendMarketWise(1000, 250000, 12, 7, 3, 9876543210LL));
    ASSERT_EQ(s_.Count("UIBOARDWISE"), 1u);
    ASSERT_EQ(s_.Count("UIMKTWISE"), 1u);
    records::MarketStatsRec wise{};
    // Publications are kept in order, so index 0 is the board-wise record and index 1 the
    // market-wise one.
    std::memcpy(&wise, s_.published[1].second.data(), sizeof wise);
    EXPECT_EQ(wise.Gainers, 12);
    EXPECT_EQ(wise.Unchanged, 3);
    // The short record, without the turnover, reads as it did and brings none.
    broadcast::TMktHeaderResponse market;
    market.m_ExDestination = 0;
    // Index 5 is the letter '6' on the wire, the kind that selects the market-wise record.
    market.m_IdxReqType = 5;
    broadcast::TMktWiseRec shortForm;
    shortForm.m_TotalTrades = 7;
    shortForm.m_Gainers = 4;
    Bytes shortBody = sim::Packed(market);
    const Bytes shortTail = sim::Packed(shortForm);
    ASSERT_EQ(shortTail.size(), broadcast::TMktWiseRec::kSize);
    shortBody.insert(shortBody.end(), shortTail.begin(), shortTail.end());
    Decode(sim::BroadcastBlock("MKTSTATS", shortBody, false));
    ASSERT_EQ(s_.Count("UIMKTWISE"), 2u);
    std::memcpy(&wise, s_.published[2].second.data(), sizeof wise);
    EXPECT_EQ(wise.TotalTrades, 7);
    EXPECT_EQ(wise.Gainers, 4);
    // wise still held the turnover of the earlier record until memcpy replaced it, so null here
    // comes from the new publication.
    EXPECT_EQ(wise.TotalTurnover, nullptr);
    // Kind "5" (index 4) publishes nothing; an unknown kind reads as board-wise.
    broadcast::TMktHeaderResponse header;
    header.m_ExDestination = 0;
    header.m_IdxReqType = 4;
    Bytes body = sim::Packed(header);
    const Bytes tail = sim::Packed(broadcast::TBoardWiseRec());
    body.insert(body.end(), tail.begin(), tail.end());
    Decode(sim::BroadcastBlock("MKTSTATS", body, false));
    // Still the three from above. Plain blocks carry no sequence number, so this block is silent
    // because of its kind and not because of a repeat.
    EXPECT_EQ(s_.published.size(), 3u);
    // Offset 4 is the kind letter, right behind the four bytes of exchange. The rest of the body
    // stays as it was, so the letter alone makes the difference.
    body[4] = 'Z';
    Decode(sim::BroadcastBlock("MKTSTATS", body, false));
    EXPECT_EQ(s_.Count("UIBOARDWISE"), 2u);
}

struct BadCase {
    sim::BadBlock kind;
    // 0 where the framing refuses the block, 1 where the block is framed and a handler or the
    // sequence check then drops all or part of it.
    int result;
    const char* line;
    // Price records still expected from the bad block. Where an unreadable fragment stops the
    // reading, the records before it are published; a truncated block publishes none.
    size_t prices;
};

TEST_F(DecoderTest, BadBlocksAreDroppedWithOneLineAndLaterBlocksAreUnaffected) {
    s_.level = kLogRecord;  // the lines of each block as well
    // A fixed seed, so the same instruments and blocks come out on each run.
    gen::Universe universe = gen::BuildUniverse(3, gen::Size::Small, 20240115);
    sim::Simulator sim(sim::Options{});
    sim::BroadcastFeed feed(sim, universe, 3, {});
    const std::vector<BadCase> cases = {
        {sim::BadBlock::WrongLength, 0, "Message Length is different", 0},
        {sim::BadBlock::NegativeCompressed, 0, "uncompression Length is worng on BSTKINF", 0},
        {sim::BadBlock::CorruptZlib, 0, "internal error - uncompression failed", 0},
        {sim::BadBlock::RepeatedSequence, 1, "BroadCast MsgSeqNumber Already Received", 0},
        {sim::BadBlock::UnknownCode, 1, nullptr, 0},
        {sim::BadBlock::OversizeBody, 0, "B'Cast body of 7000 bytes", 0},
        {sim::BadBlock::DeepDepth, 1, nullptr, 1},
        {sim::BadBlock::TruncatedRecord, 1, "Price block dropped", 0},
        {sim::BadBlock::CountBeyondData, 1, "Price block dropped", 0},
        {sim::BadBlock::UnknownFragment, 1, "Price block read up to record 1 of 3", 1},
        {sim::BadBlock::BlankFragment, 1, "Price block read up to record 1 of 3", 1},
        {sim::BadBlock::ForeignFragment, 1, nullptr, 3},
    };
    feed.SendMarketNews("PELK", 1, "first", "x");  // so that a repeated number exists
    // This is the block the decoder really sees. The one made before it is not decoded, so its
    // number is not recorded.
    Decode(feed.SendMarketNews("PELK", 1, "first", "x"));
    for (const BadCase& c : cases) {
        s_.Clear();
        EXPECT_EQ(Decode(feed.SendBadBlock(c.kind)), c.result) << static_cast<int>(c.kind);
        if (c.line != nullptr) {
            EXPECT_TRUE(s_.Logged(c.line)) << static_cast<int>(c.kind);
        }
        EXPECT_EQ(s_.Count("STKINF"), c.prices) << static_cast<int>(c.kind);
        if (c.kind == sim::BadBlock::DeepDepth && !s_.published.empty()) {
            records::StockInfoRec rec{};
            std::memcpy(&rec, s_.published.back().second.data(), sizeof rec);
            // The depth sent is deeper than the record, which holds 100 levels. Index 99 is the
            // last slot, so its value shows that the record was filled to the end and that the
            // count was cut to match.
            EXPECT_EQ(rec.BidLevelCount, 100);
            EXPECT_EQ(rec.Bid[99].Quantity, 199);
        }
        // A good block right after is read in full.
        s_.Clear();
        // Sequence record, buffers and record lists live on between blocks. Three records out of
        // three show that the bad block left nothing behind in them.
        EXPECT_EQ(Decode(feed.SendPrices(3)), 1);
        EXPECT_EQ(s_.Count("STKINF"), 3u) << static_cast<int>(c.kind);
    }
}

// What the price road must publish for a body, worked out from the message classes' own reading
// of it: the records TPriceInfo reads in place (none when one runs past the body), each turned
// into the topics' records field by field.
std::vector<std::pair<std::string, Bytes>> ExpectedPublications(const Bytes& body) {
    using broadcast::FragmentKind;
    broadcast::TPriceInfo info;
    broadcast::WireReader r(body);
    const auto outcome = info.ReadRecords(r, true);
    std::vector<std::pair<std::string, Bytes>> out;
    // A record running past the body voids the whole block, including records already read. The
    // other failures fall through and publish what came before them.
    if (outcome.result == broadcast::PriceReadResult::Truncated) {
        return out;
    }
    // Whole records are compared as bytes, so a field that is not set below must be zero in the
    // published record as well. This is why each record starts from empty braces.
    const auto put = [&](const char* topic, const auto& rec) {
        const auto* p = reinterpret_cast<const uint8_t*>(&rec);
        out.emplace_back(topic, Bytes(p, p + sizeof rec));
    };
    for (int16_t i = 0; static_cast<size_t>(i) < info.RecordCount(); ++i) {
        const broadcast::TPriceRec& rec = *info.GetPriceRec(i);
        const auto has = [&](FragmentKind k) { return rec.IsPresent(k) ? uint8_t{1} : uint8_t{0}; };
        records::StockInfoRec s{};
        // Copies the letters without a terminator; the zeroed record supplies the zeros behind
        // them. A symbol may use all 12 bytes of the wire field.
        std::memcpy(s.Symbol, rec.GetSymbol().data(), rec.GetSymbol().size());
        s.Exchange = rec.m_ExchangeID;
        // One pair is translated: product 1 on exchange 2 is published as 8. Any other pair keeps
        // the product index as read.
        s.Product = rec.m_ExchangeID == 2 && rec.m_ProductID == 1 ? 8 : rec.m_ProductID;
        s.LastUpdatedTime = rec.m_CurrentTS;
        const auto depth = [](const auto& f, int32_t& count, records::DepthLevelSlot* slots) {
            // The count is limited to the slots: 110 becomes 100 and -2 becomes 0.
            count = std::clamp<int32_t>(f.m_NoOfPosition, 0, 100);
            for (int32_t j = 0; j < std::min<int32_t>(count, f.GetLevelCount()); ++j) {
                // Each filled slot repeats the level count as its first member; slots beyond the
                // count stay zero.
                slots[j] = {static_cast<int16_t>(count), {},
                            f.Levels()[j].m_Price,       f.Levels()[j].m_Quantity,
                            f.Levels()[j].m_NoOfOrders,  {}};
            }
        };
        // The assignment inside the condition is meant: it stores the flag and tests it in one
        // step.
        if ((s.HasBid = has(FragmentKind::Bid))) {
            depth(rec.m_BidFragment, s.BidLevelCount, s.Bid);
        }
        if ((s.HasIpoBid = has(FragmentKind::IpoBid))) {
            const auto& f = rec.m_IPOBidFragment;
            // Shares BidLevelCount with the ordinary bid. When a record has both fragments, this
            // count wins, while the slots filled from the bid stay, so the order of the two blocks
            // matters.
            s.BidLevelCount = std::clamp<int32_t>(f.m_NoOfPosition, 0, 100);
            // Levels are copied only for a count of up to 5. A count of 7 is published as 7 with
            // the slots left at zero.
            for (int32_t j = 0; s.BidLevelCount <= 5 && j < s.BidLevelCount; ++j) {
                s.IpoBid[j] = {static_cast<int16_t>(s.BidLevelCount),
                               {},
                               f.m_Price[j],
                               f.m_EightByteValue[j],
                               f.m_FourByteValue[j],
                               {}};
            }
        }
        if ((s.HasOffer = has(FragmentKind::Offer))) {
            depth(rec.m_OfferFragment, s.OfferLevelCount, s.Offer);
        }
        if ((s.HasTrade = has(FragmentKind::Trade))) {
            const auto& f = rec.m_TradeFragment;
            s.TradeQty = f.m_TradeQuantity;
            s.TradePrice = f.m_TradePrice;
            s.TradeTime = f.m_TradeTime;
            s.NetChangeValue = f.m_NetChangeValue;
            s.NetChangePct = f.m_NetChangePercentage;
        }
        if ((s.HasClosePrice = has(FragmentKind::ClosePrice))) {
            s.ClosePrice = rec.m_ClosePriceFragment.m_ClosePrice;
            s.PrevClosePrice = rec.m_ClosePriceFragment.m_PreviousClosePrice;
        }
        // From here most values are copied without asking for the flag. That relies on an absent
        // fragment reading as zero, which is also what the zeroed record holds.
        s.HasOpenPrice = has(FragmentKind::OpenPrice);
        s.OpenPrice = rec.m_OpenPriceFragment.m_OpenPrice;
        s.HasHighPrice = has(FragmentKind::HighPrice);
        s.HighPrice = rec.m_HighPriceFragment.m_HighPrice;
        s.HasLowPrice = has(FragmentKind::LowPrice);
        s.LowPrice = rec.m_LowPriceFragment.m_LowPrice;
        s.HasVolume = has(FragmentKind::Volume);
        s.TotalTradedQty = rec.m_VolumeFragment.m_TotalTradeQuantity;
        s.TotalBuyQty = rec.m_VolumeFragment.m_TotalBuyQuantity;
        s.TotalSellQty = rec.m_VolumeFragment.m_TotalSellQuantity;
        s.HasVwap = has(FragmentKind::Vwap);
        s.Vwap = rec.m_VWAPFragment.m_VWAP;
        s.HasOpenInterest = has(FragmentKind::OpenInterest);
        s.OpenInterest = rec.m_OpenInterestFragment.m_OpenInterest;
        s.HighOpenInterest = rec.m_OpenInterestFragment.m_OpenInterestSecond;
        s.LowOpenInterest = rec.m_OpenInterestFragment.m_OpenInterestThird;
        s.Has52WeekRange = has(FragmentKind::WeeksHighLow52);
        s.High52Week = rec.m_52WeeksHighLowFragment.m_52WeeksHigh;
        s.Low52Week = rec.m_52WeeksHighLowFragment.m_52WeeksLow;
        s.HasCircuitFilter = has(FragmentKind::CircuitFilter);
        s.LowerCircuit = rec.m_CircuitFilterFragment.m_LowerCktLimit;
        s.UpperCircuit = rec.m_CircuitFilterFragment.m_UpperCktLimit;
        s.HasEverOpenInterest = has(FragmentKind::EverOpenInterest);
        s.EverOpenInterestHigh = rec.m_EverOpenInterestFragment.m_EverOpenHighInterest;
        s.EverOpenInterestLow = rec.m_EverOpenInterestFragment.m_EverOpenLowInterest;
        s.HasDayTrade = has(FragmentKind::DayTradeDetails);
        s.TotalTrades = rec.m_DayTradeDetailsFragment.m_TotalTrades;
        s.TotalTradedValue = rec.m_DayTradeDetailsFragment.m_EightByteValue;
        s.HasSellVwap = has(FragmentKind::VwapSell);
        s.SellVwap = rec.m_VWAPSellFragment.m_Sell;
        s.HasBuyVwap = has(FragmentKind::VwapBuy);
        s.BuyVwap = rec.m_VWAPBuyFragment.m_Buy;
        if ((s.HasIndex = has(FragmentKind::Index))) {
            const auto& f = rec.m_IndexFragment;
            records::IndexValueRec index{};
            std::memcpy(index.Symbol, rec.GetSymbol().data(), rec.GetSymbol().size());
            index.Exchange = rec.m_ExchangeID;
            index.IndexValue = f.m_IndexValue;
            index.NetChangeValue = f.m_NetChangeValue;
            index.NetChangePct = f.m_NetChangePercentage;
            index.IndexTime = f.m_IndexTime;
            // The index records go out before the price record they came with, first the value,
            // then the statistics. The test compares publications by position, so this order is
            // part of what is checked.
            put("MKTINDX", index);
        }
        if ((s.HasIndexStats = has(FragmentKind::IndexStats))) {
            const auto& f = rec.m_IndexStatsFragment;
            records::IndexStatsRec stats{};
            std::memcpy(stats.Symbol, rec.GetSymbol().data(), rec.GetSymbol().size());
            stats.Exchange = rec.m_ExchangeID;
            stats.IndexValue = f.m_IndexValue;
            stats.NetChangeValue = f.m_NetChangeValue;
            stats.NetChangePct = f.m_NetChangePercentage;
            stats.HighIndexValue = f.m_HighIndexValue;
            stats.LowIndexValue = f.m_LowIndexValue;
            stats.OpenIndex = f.m_OpenIndex;
            stats.CloseIndex = f.m_CloseIndex;
            stats.PrevCloseIndex = f.m_PrevCloseIndex;
            stats.PercentageChange = f.m_PercentageChange;
            stats.YearlyHigh = f.m_YearlyHigh;
            stats.YearlyLow = f.m_YearlyLow;
            stats.NoOfUps = f.m_NoOfUps;
            stats.NoOfLows = f.m_NoOfLows;
            stats.EightByteValue = f.m_EightByteValue;
            // Goes through signed char because plain char may be unsigned on some platforms. A
            // byte of 0xF0 thus widens to -16 everywhere; '+' stays 43.
            stats.NetChangeIndicator = static_cast<signed char>(f.m_NetchangeIndicator);
            // The statistics fragment has no time of its own. It borrows that of an index fragment
            // in the same record, wherever that stood, and is 0 without one.
            stats.IndexTime = s.HasIndex ? rec.m_IndexFragment.m_IndexTime : 0;
            stats.TotalTrades = f.m_TotalTrades;
            stats.TotalVolume = f.m_TotalVolume;
            stats.LastEightByteValue = f.m_LastEightByteValue;
            put("INDXSTAT", stats);
        }
        put("STKINF", s);
    }
    return out;
}

// Random price bodies straight as bytes: any fragments in any order, kinds repeated, counts
// below zero and beyond the slots, unknown and blank kinds, and bodies cut short. The road fills
// the records from the wire itself; each must come out as the message classes read it, and a
// record after a deep one must not keep its levels.
TEST_F(DecoderTest, PricesFilledFromTheWireMatchTheMessageClassesReading) {
    // The standard fixes what mt19937 gives for a seed, and below uses a plain remainder, so a
    // failing round number names the same body on any machine.
    std::mt19937 random(20240115);
    const auto below = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
    const std::string kinds = "012345789CBDEFA6GHts";
    // Writes the number in the byte order of the host, which is the wire order on a little-endian
    // machine.
    const auto append = [](Bytes& b, auto v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        b.insert(b.end(), p, p + sizeof v);
    };
    size_t records = 0;
    for (int round = 0; round < 1500; ++round) {
        Bytes body;
        const auto stocks = static_cast<int16_t>(below(6));
        append(body, stocks);
        for (int16_t i = 0; i < stocks; ++i) {
            // The third symbol fills its 12 bytes with no zero behind it and the last is empty,
            // the two ends of what the field can hold. A longer text would overrun head.
            const char* symbols[] = {"22", "INFY", "123456789012", ""};
            Bytes head(12, 0);
            const char* symbol = symbols[below(4)];
            std::memcpy(head.data(), symbol, std::strlen(symbol));
            body.insert(body.end(), head.begin(), head.end());
            for (int t = 0; t < 3; ++t) {
                append(body, static_cast<int32_t>(random()));
            }
            const char* exchanges[] = {"NSE ", "BSE ", "MCX ", "XYZ "};
            const char* products[] = {"EQ", "FO", "CD", "??"};
            const char* exchange = exchanges[below(4)];
            const char* product = products[below(4)];
            body.insert(body.end(), exchange, exchange + 4);
            body.insert(body.end(), product, product + 2);
            const auto fragments = static_cast<int16_t>(below(9));
            append(body, fragments);
            for (int16_t f = 0; f < fragments; ++f) {
                const uint32_t pick = below(100);
                // Two rounds in a hundred give a kind that should not be readable, a blank or 'Z'.
                // The rest are drawn evenly from the list, so kinds repeat within a record.
                const char kind = pick == 0 ? ' ' : pick == 1 ? 'Z' : kinds[below(kinds.size())];
                body.push_back(static_cast<uint8_t>(kind));
                const bool counted = kind == '0' || kind == '1' || kind == 'A';
                if (counted) {
                    // One count in ten is negative, from -1 to -3. Of the others one in eight lies
                    // between 95 and 114, on both sides of the 100 slots, and the rest between 0
                    // and 11. The unsigned subtraction wraps, and the cast to 16 bits brings back
                    // the small negative number.
                    const int16_t count = below(10) == 0  ? static_cast<int16_t>(-1 - below(3))
                                          : below(8) == 0 ? static_cast<int16_t>(95 + below(20))
                                                          : static_cast<int16_t>(below(12));
                    append(body, count);
                    // A negative count writes no level bytes, so the next fragment follows its
                    // count at once. Levels of kind 'A' take 16 bytes, those of the other two 10.
                    for (int32_t j = 0; j < count * (kind == 'A' ? 16 : 10); ++j) {
                        body.push_back(static_cast<uint8_t>(random()));
                    }
                } else {
                    // The size is looked up in the library's tables and not spelled out, so this
                    // test cannot by itself show that an entry there is right.
                    const size_t size = broadcast::kFixedFragmentBodySize[static_cast<size_t>(
                        broadcast::kFragmentKindOf[static_cast<uint8_t>(kind)])];
                    for (size_t j = 0; j < size; ++j) {
                        body.push_back(static_cast<uint8_t>(random()));
                    }
                }
            }
        }
        // Cuts one body in ten at a random place, possibly inside the count or down to nothing.
        // The test for an empty body keeps below from dividing by zero.
        if (below(10) == 0 && !body.empty()) {
            body.resize(below(static_cast<uint32_t>(body.size())));
        }
        // Stays under the 6144-byte body limit, so a difference found below comes from reading the
        // prices and not from the framing.
        if (body.size() > 6000) {
            continue;
        }
        const std::vector<std::pair<std::string, Bytes>> expected = ExpectedPublications(body);
        s_.Clear();
        // The result is 1 for cut bodies too, because the header announces the length after the
        // cut: the frame is sound and only the content is short.
        ASSERT_EQ(Decode(PlainBlock("NSTKINF", static_cast<int32_t>(body.size()), 0, body)), 1);
        ASSERT_EQ(s_.published.size(), expected.size()) << "round " << round;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(s_.published[i].first, expected[i].first) << "round " << round;
            const Bytes& got = s_.published[i].second;
            const Bytes& want = expected[i].second;
            // The form with four iterators stops at the shorter vector, so records of unequal size
            // are handled. The offset it gives can be matched to a field of the record.
            const auto differs =
                std::mismatch(got.begin(), got.end(), want.begin(), want.end()).first - got.begin();
            ASSERT_TRUE(got == want) << "round " << round << " publication " << i << " "
                                     << expected[i].first << " differs at byte " << differs;
        }
        records += static_cast<size_t>(s_.Count("STKINF"));
    }
    // Guards against a generator that makes mostly unreadable bodies, for which both sides would
    // agree on publishing nothing.
    EXPECT_GT(records, 1000u);
}

TEST_F(DecoderTest, NothingIsLoggedPerPriceRecordAtTheDefaultLevel) {
    gen::Universe universe = gen::BuildUniverse(3, gen::Size::Small, 20240115);
    sim::Simulator sim(sim::Options{});
    sim::BroadcastFeed feed(sim, universe, 3, {});
    const auto linesFor = [&](size_t records) {
        // Clears first, so the two calls in the comparison below do not affect each other, in
        // whichever order the compiler evaluates them.
        s_.Clear();
        Decode(feed.SendPrices(records));
        EXPECT_EQ(s_.Count("STKINF"), records);
        return s_.lines.size();
    };
    // A line logged for each record would make the second call give eleven lines more than the
    // first.
    EXPECT_EQ(linesFor(1), linesFor(12));
    // Level 4 adds the dumps.
    s_.level = 4;
    s_.Clear();
    Decode(feed.SendPrices(2));
    EXPECT_TRUE(s_.Logged("B'Cast Received Initially------>"));
}

}  // namespace
}  // namespace pelk::feedreceiver
