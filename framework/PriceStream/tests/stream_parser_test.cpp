/*
 * Feeds hand-built server answers straight into StreamParser, without sockets, and checks the
 * messages, the final status and the trace lines. Parse uses a fresh parser for each call, so no
 * connection state passes between cases, and each piece it is given stands for one receive.
 */
#include <gtest/gtest.h>

#include "stream_parser.h"
#include "stream_test_util.h"

namespace pelk::pricestream {
namespace {

using namespace testing;

// The status is that of the last Feed. deliveredAfterFeed holds running totals, so {0, 0, 0, 1}
// means that only the fourth piece completed a message.
struct Run {
    std::vector<Bytes> messages;
    StreamParser::Status status = StreamParser::Status::Ok;
    std::vector<size_t> deliveredAfterFeed;
    std::vector<std::string> failures;  // the trace lines of bodies that did not inflate
};

// Feeds the pieces one by one and records what came out after each.
Run Parse(const std::vector<Bytes>& pieces) {
    Run run;
    StreamParser p;
    p.onMessage = [&run](std::span<const uint8_t> m) {
        // The span does not own its bytes, so they are copied before the callback returns.
        run.messages.emplace_back(m.begin(), m.end());
    };
    p.onLog = [&run](const std::string& line) {
        if (line.starts_with("UnCompress failed")) {
            run.failures.push_back(line);
        }
    };
    for (const auto& piece : pieces) {
        run.status = p.Feed(piece);
        run.deliveredAfterFeed.push_back(run.messages.size());
        // A failed parser gets no more input, as its connection would be closed;
        // deliveredAfterFeed can then be shorter than the pieces.
        if (run.status == StreamParser::Status::Failed) {
            break;
        }
    }
    return run;
}

TEST(StreamParser, HeadThenChunksInOneReceive) {
    const Bytes a = AppMessage("PRICQRYP", 100);
    const Bytes b = AppMessage("ODDTCKP", 90);
    const auto run = Parse({Head() + Chunk(Business(a, false)) + Chunk(Business(b, false))});
    ASSERT_EQ(run.status, StreamParser::Status::Ok);
    ASSERT_EQ(run.messages.size(), 2u);
    EXPECT_EQ(run.messages[0], a);
    EXPECT_EQ(run.messages[1], b);
}

TEST(StreamParser, SplitHeadChunkAndBusinessMessageAreDeliveredOnceWhenComplete) {
    const Bytes a = AppMessage("PRICQRYP", 300);
    const Bytes chunk = Chunk(Business(a, false));
    const Bytes head = Head();
    // The head in two pieces, then the chunk in two receives.
    const auto splitChunk =
        Parse({Bytes(head.begin(), head.begin() + 3), Bytes(head.begin() + 3, head.end()),
               Bytes(chunk.begin(), chunk.begin() + 40), Bytes(chunk.begin() + 40, chunk.end())});
    EXPECT_EQ(splitChunk.deliveredAfterFeed, (std::vector<size_t>{0, 0, 0, 1}));
    ASSERT_EQ(splitChunk.messages.size(), 1u);
    EXPECT_EQ(splitChunk.messages[0], a);

    // One business message over two chunks.
    const Bytes business = Business(a, false);
    // The first 5 bytes end before the length field at offset 6. With 200 bytes the header is
    // complete, but only 188 of the 300 body bytes are there, so nothing may be delivered yet.
    const auto splitBusiness = Parse({head, Chunk(Bytes(business.begin(), business.begin() + 5)),
                                      Chunk(Bytes(business.begin() + 5, business.begin() + 200)),
                                      Chunk(Bytes(business.begin() + 200, business.end()))});
    EXPECT_EQ(splitBusiness.deliveredAfterFeed, (std::vector<size_t>{0, 0, 0, 1}));
    ASSERT_EQ(splitBusiness.messages.size(), 1u);
    EXPECT_EQ(splitBusiness.messages[0], a);
}

TEST(StreamParser, CompressedBodyWithThreeMessagesGivesThreeInOrder) {
    const Bytes a = AppMessage("PRICQRYP", 120);
    const Bytes b = AppMessage("PRICQRYX", 200);
    const Bytes c = AppMessage("ODDTCKP", 90);
    // The business header states one length for the whole compressed body, so the boundaries
    // between the three have to come from each message's own length field.
    const auto run = Parse({Head() + Chunk(Business(Compress(a + b + c), true))});
    ASSERT_EQ(run.messages.size(), 3u);
    EXPECT_EQ(run.messages[0], a);
    EXPECT_EQ(run.messages[1], b);
    EXPECT_EQ(run.messages[2], c);
}

TEST(StreamParser, BadInflationDropsTheMessageAndGoesOn) {
    const Bytes ok = AppMessage("PRICQRYP", 100);
    const Bytes corrupt = Business(Text("not zlib at all"), true);
    // The 40000 bytes are mostly one repeated character, so they compress well below the business
    // limit and only the inflated size is too large.
    const Bytes huge = Business(Compress(AppMessage("BIG", 40000)), true);  // inflates past 32768
    const auto run = Parse({Head() + Chunk(corrupt) + Chunk(huge) + Chunk(Business(ok, false))});
    EXPECT_EQ(run.status, StreamParser::Status::Ok);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0], ok);
    // -3 is zlib's data error and -5 its buffer error. Framing and business lengths are valid in
    // both bodies, so the parser still finds the next chunk and delivers the good message.
    EXPECT_EQ(run.failures, (std::vector<std::string>{
                                "UnCompress failed [-3] CompressLen [15]: message dropped",
                                "UnCompress failed [-5] CompressLen [" +
                                    std::to_string(huge.size() - 12) + "]: message dropped"}));
}

TEST(StreamParser, BadInputFailsTheConnection) {
    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Bytes msg = AppMessage("PRICQRYP", 100);
    // Several values sit just past a limit: 11 is one below the 12-byte header, and hex 20001 is
    // 131073, one above the largest chunk. A size line that never ends must fail instead of
    // waiting for more input. In the last case "XY" stands where the closing CR LF belongs.
    const Case cases[] = {
        {"status 500", Head(500) + Chunk(Business(msg, false))},
        {"no status line", Chunk(Business(msg, false))},
        {"business length 0", Head() + Chunk(Business(msg, false, 0))},
        {"business length 11", Head() + Chunk(Business(msg, false, 11))},
        {"business length 40000", Head() + Chunk(Business(msg, false, 40000))},
        {"end chunk", Head() + Text("0\r\n\r\n")},
        {"chunk size not hex", Head() + Text("zz\r\n")},
        {"chunk size above 131072", Head() + Text("20001\r\n")},
        {"size line without end", Head() + Text("00000000000000000000001")},
        {"chunk not closed", Head() + Text("2\r\nabXY")},
    };
    for (const auto& c : cases) {
        const auto run = Parse({c.bytes});
        EXPECT_EQ(run.status, StreamParser::Status::Failed) << c.name;
        EXPECT_TRUE(run.messages.empty()) << c.name;
    }
}

TEST(StreamParser, ContinueHeadsPrecedeTheRealOne) {
    const Bytes a = AppMessage("PRICQRYP", 100);
    // The interim head ends at its blank line and is skipped, although its status is not 200.
    const auto run =
        Parse({Text("HTTP/1.1 100 Continue\r\n\r\n") + Head() + Chunk(Business(a, false))});
    ASSERT_EQ(run.messages.size(), 1u);
}

}  // namespace
}  // namespace pelk::pricestream
