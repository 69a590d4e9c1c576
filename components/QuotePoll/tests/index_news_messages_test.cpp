// The index and news query classes against byte vectors.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "pelk/quotepoll/index_news_messages.h"

namespace pelk::index_news {
namespace {

using Bytes = std::vector<uint8_t>;

void Text(Bytes& out, std::string_view text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
}
void BE(Bytes& out, int64_t v, size_t width) {
    for (size_t i = width; i-- > 0;) {
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
}
int Read(TBaseMessage& m, const Bytes& b) {
    int offset = 0;
    return m.Unpack(ConstBytes(b.data(), b.size()), &offset);
}

TEST(IndexNewsMessages, RequestPacksTo37Bytes) {
    TIndexNewsQryRequest r;
    r.m_ReqType = 3;
    uint8_t out[64];
    ASSERT_EQ(r.Pack(MutableBytes(out, sizeof out)), 37);
    EXPECT_EQ(out[0], '4');
    EXPECT_TRUE(std::all_of(out + 1, out + 37, [](uint8_t b) { return b == 0; }));
    r.m_Value5 = 0x0102030405060708;
    r.Pack(MutableBytes(out, sizeof out));
    EXPECT_EQ(out[17], 0x01);  // most significant byte first
    EXPECT_EQ(out[24], 0x08);
}

TEST(IndexNewsMessages, BlocksOfEveryKind) {
    Bytes b;
    BE(b, 6, 2);
    b.push_back('N');
    // index values: one entry of 46 bytes
    b.push_back('1');
    BE(b, 1, 2);
    Text(b, "BSE", 4);
    Text(b, "SENSEX", 26);
    for (const int v : {6500000, 1200, 18, 101500}) {
        BE(b, v, 4);
    }
    // no entries: the count is read, nothing else
    b.push_back('4');
    BE(b, 3, 2);
    // market statistics: one data entry with two records
    b.push_back('5');
    BE(b, 1, 2);
    BE(b, 2, 2);
    BE(b, 20260105, 4);
    BE(b, 7, 8);
    for (const char* phase : {"CL", "ZZ"}) {
        b.push_back('B');
        Text(b, "AU", 12);
        Text(b, "VEY", 4);
        Text(b, "5", 2);
        Text(b, "OCE", 3);
        Text(b, phase, 2);
        for (const int v : {91500, 153000, 100000}) {
            BE(b, v, 4);
        }
    }
    // market-wise answer, 22 bytes
    b.push_back('6');
    BE(b, 1, 2);
    BE(b, 10, 4);
    BE(b, 20, 4);
    BE(b, 30, 8);
    BE(b, 1, 2);
    BE(b, 2, 2);
    BE(b, 3, 2);
    // news: 157 bytes and a text of 10
    b.push_back('3');
    BE(b, 1, 2);
    BE(b, 20260105, 4);
    BE(b, 99, 8);
    Text(b, "Headline", 128);
    BE(b, 20260105, 4);
    BE(b, 0, 4);
    BE(b, 10, 4);
    Text(b, "ten\x97 bytes", 10);
    BE(b, 20260110, 4);
    b.push_back('2');
    // an unknown kind reads as market news, publish date included
    b.push_back('X');
    BE(b, 20260105, 4);
    BE(b, 1, 2);
    Text(b, "NSE", 4);
    Text(b, "5", 2);
    b.push_back('1');
    BE(b, 93015123, 8);
    BE(b, 0, 2);
    BE(b, 0, 2);
    TTransactionTypeResponse reply;
    ASSERT_EQ(Read(reply, b), static_cast<int>(b.size()));
    EXPECT_EQ(reply.m_EndOfDwnld, 'N');
    ASSERT_EQ(reply.m_IdxNewsQryRespRec.size(), 6U);
    const auto& index =
        static_cast<const TIndexQryEntries&>(*reply.GetIdxNewsQryResp(0)->GetEntry(0));
    EXPECT_EQ(index.m_ExchangeID, 1);
    EXPECT_EQ(common::GetText(index.m_IndexName), "SENSEX");
    EXPECT_EQ(index.m_IndexTime, 101500);
    EXPECT_EQ(reply.GetIdxNewsQryResp(1)->m_NoOfEntries, 3);
    EXPECT_TRUE(reply.GetIdxNewsQryResp(1)->m_EntriesRec.empty());
    const auto& stats = static_cast<const TMktStatsData&>(*reply.GetIdxNewsQryResp(2)->GetEntry(0));
    ASSERT_EQ(stats.Entries().size(), 2U);
    EXPECT_EQ(stats.Entries()[0].m_StatusType, 1);
    EXPECT_EQ(stats.Entries()[0].m_ExchangeID, 8);
    EXPECT_EQ(stats.Entries()[0].m_CIFCode, 4);
    EXPECT_EQ(stats.Entries()[0].m_MktPhase, 3);
    EXPECT_EQ(stats.Entries()[1].m_MktPhase, 10);
    const auto& wise = static_cast<const TMarketWise&>(*reply.GetIdxNewsQryResp(3)->GetEntry(0));
    EXPECT_EQ(wise.m_TotalTurnover, 30);
    EXPECT_EQ(wise.m_Unchanged, 3);
    const auto& news =
        static_cast<const TNewsQryEntries&>(*reply.GetIdxNewsQryResp(4)->GetEntry(0));
    EXPECT_EQ(news.GetRawData(), "ten\x97 bytes");
    EXPECT_EQ(news.m_ExpiryDate, 20260110);
    EXPECT_EQ(news.m_Priority, 2);
    const TIdxNewsQryResponse& odd = *reply.GetIdxNewsQryResp(5);
    EXPECT_EQ(odd.m_EntryType, kMarketNewsEntry);
    EXPECT_EQ(odd.m_PblishDate, 20260105);
    const auto& market = static_cast<const TMktNewsResponse&>(*odd.GetEntry(0));
    EXPECT_EQ(market.m_PblishTime, 93015123);
    EXPECT_TRUE(market.GetSubject().empty());
    EXPECT_EQ(odd.GetEntry(1), nullptr);
}

TEST(IndexNewsMessages, BadLengthsAndShortBodiesFailWhole) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    auto newsWithLength = [](int32_t length) {
        Bytes b;
        BE(b, 1, 2);
        b.push_back('Y');
        b.push_back('3');
        BE(b, 1, 2);
        BE(b, 0, 4);
        BE(b, 0, 8);
        Text(b, "", 128);
        BE(b, 0, 4);
        BE(b, 0, 4);
        BE(b, length, 4);
        Text(b, "", 1030);
        return b;
    };
    Bytes shortIndex;
    BE(shortIndex, 1, 2);
    shortIndex.push_back('Y');
    shortIndex.push_back('1');
    BE(shortIndex, 2, 2);
    Text(shortIndex, "NSE", 50);  // two entries promised, one and a bit there
    const Case cases[] = {
        {"negative text length", newsWithLength(-1)},
        {"text over 1023", newsWithLength(1024)},
        {"entries past the body", shortIndex},
        {"no end mark", Bytes{0, 0}},
    };
    for (const Case& c : cases) {
        TTransactionTypeResponse reply;
        EXPECT_LT(Read(reply, c.bytes), 0) << c.what;
        EXPECT_TRUE(reply.m_IdxNewsQryRespRec.empty()) << c.what;
    }
    Bytes negative;
    BE(negative, -1, 2);
    negative.push_back('Y');
    TTransactionTypeResponse reply;
    EXPECT_EQ(Read(reply, negative), 3);
    EXPECT_TRUE(reply.m_IdxNewsQryRespRec.empty());
}

TEST(IndexNewsMessages, PackedAnswerReadsBack) {
    TTransactionTypeResponse out;
    out.m_NoOfTransType = 1;
    out.m_EndOfDwnld = 'Y';
    TIdxNewsQryResponse block;
    block.m_EntryType = kIndexStatsEntry;
    block.m_NoOfEntries = 1;
    auto stats = std::make_unique<TIdxStatsQryEntries>();
    common::SetText(stats->m_IndexName, "NIFTY");
    stats->m_ExchangeID = 0;
    stats->m_TotalTurnover = 123456789012;
    stats->m_NetChgIndicator = '+';
    block.AddEntry(std::move(stats));
    out.AddIdxNewsQryResp(std::move(block));
    uint8_t buf[512];
    const int n = out.Pack(MutableBytes(buf, sizeof buf));
    EXPECT_EQ(n, 3 + 3 + 119);
    TTransactionTypeResponse in;
    int offset = 0;
    ASSERT_EQ(in.Unpack(ConstBytes(buf, static_cast<size_t>(n)), &offset), n);
    const auto& e = static_cast<const TIdxStatsQryEntries&>(*in.GetIdxNewsQryResp(0)->GetEntry(0));
    EXPECT_EQ(e.m_TotalTurnover, 123456789012);
    EXPECT_EQ(e.m_NetChgIndicator, '+');
}

}  // namespace
}  // namespace pelk::index_news
