// The price classes read in the query-reply forms: network order, the end mark, the tick count
// of streaming, 66-byte index statistics, 64-bit IPO quantities and PriceSnapshot's narrow set;
// and the 22-byte market-wise answer.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "pelk/broadcast/market.h"
#include "pelk/broadcast/price.h"

namespace pelk::broadcast {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes a field of fixed width: longer text is cut and shorter text is filled with zero bytes, so
// NSE in width 4 becomes N, S, E, 0.
void Text(Bytes& out, std::string_view text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
}
// Writes the low width bytes of v, highest first: 101 in width 4 gives 0, 0, 0, 101. The cast to
// unsigned makes the shift work on the plain bit pattern of negative values.
void BE(Bytes& out, int64_t v, size_t width) {
    for (size_t i = width; i-- > 0;) {
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
}
// The fixed part of a reply record, with the tick count when given.
void Head(Bytes& out, std::string_view symbol, int16_t fragments, const int32_t* tick = nullptr) {
    // The head is 12 + 4 + 4 + 4 + 4 + 2 + 2 = 32 bytes, or 36 with the tick count. The size sums
    // in the tests rest on this.
    Text(out, symbol, 12);
    if (tick != nullptr) {
        BE(out, *tick, 4);
    }
    BE(out, 101, 4);       // current stamp
    BE(out, 20260105, 4);  // date of the last change
    BE(out, 93015, 4);     // time of the last change
    // The exchange and product travel as text codes and are read back as indexes: NSE as 0 and
    // product 5 as 2.
    Text(out, "NSE", 4);
    Text(out, "5", 2);
    BE(out, fragments, 2);
}
// Returns the bytes consumed, not the result of the unpacking. A failed read leaves the offset
// where it was, so failure shows as 0.
int Read(TPriceInfo& info, const Bytes& b) {
    int offset = 0;
    info.UnpackInPlace(ConstBytes(b.data(), b.size()), &offset);
    return offset;
}

TEST(ReplyForm, RecordFieldsInNetworkOrderAndTheEndMark) {
    Bytes b;
    // A block opens with a two-byte record count and the one-byte end mark, the 3 in the size
    // sums.
    BE(b, 1, 2);
    b.push_back('N');
    Head(b, "INFY", 3);
    // Each fragment starts with one byte for its kind, so five 4-byte values make 1 + 20 = 21
    // bytes.
    b.push_back('2');  // trade, 21 bytes
    for (const int v : {50, 15005000, 93000, 2500, 17}) {
        BE(b, v, 4);
    }
    b.push_back('3');  // index, 17 bytes
    for (const int v : {1, 2, 3, 4}) {
        BE(b, v, 4);
    }
    b.push_back('0');  // bid, 3 + 10 per level
    BE(b, 2, 2);
    for (const int level : {0, 1}) {
        BE(b, 15000000 - level, 4);
        BE(b, 100 + level, 4);
        BE(b, 3 + level, 2);
    }
    TPriceInfo info;
    info.SetForm(kReplyForm);
    // The whole block must be used up: 3 + 32 + 21 + 17 + 23 = 96 bytes.
    ASSERT_EQ(Read(info, b), static_cast<int>(b.size()));
    EXPECT_EQ(info.GetEndOfBlock(), 'N');
    ASSERT_EQ(info.RecordCount(), 1U);
    const TPriceRec& r = *info.GetPriceRec(0);
    EXPECT_EQ(r.GetSymbol(), "INFY");
    EXPECT_EQ(r.TickCount, 0);
    EXPECT_EQ(r.m_CurrentTS, 101);
    EXPECT_EQ(r.GetLastModifiedDate(), 20260105);
    EXPECT_EQ(r.m_LastModifiedTS, 93015);
    EXPECT_EQ(r.m_ExchangeID, 0);
    EXPECT_EQ(r.m_ProductID, 2);
    EXPECT_EQ(r.m_TradeFragment.m_TradePrice, 15005000);
    EXPECT_EQ(r.m_TradeFragment.m_NetChangePercentage, 17);
    EXPECT_EQ(r.m_IndexFragment.m_IndexValue, 1);
    EXPECT_EQ(r.m_IndexFragment.m_IndexTime, 4);
    ASSERT_EQ(r.m_BidFragment.GetLevelCount(), 2);
    // Level 1 was written as 15000000 - 1 with 3 + 1 orders.
    EXPECT_EQ(r.m_BidFragment.GetLevel(1)->m_Price, 14999999);
    EXPECT_EQ(r.m_BidFragment.GetLevel(1)->m_NoOfOrders, 4);
    EXPECT_TRUE(r.IsPresent(FragmentKind::Trade));
    EXPECT_FALSE(r.IsPresent(FragmentKind::Volume));
}

TEST(ReplyForm, StreamingRecordsCarryTheTickCount) {
    const int32_t tick = 77;
    Bytes b;
    BE(b, 1, 2);
    b.push_back('Y');
    Head(b, "SBIN", 0, &tick);
    TPriceInfo streamed;
    streamed.SetForm(kStreamReplyForm);
    // With a fragment count of 0 the record is its head alone.
    ASSERT_EQ(Read(streamed, b), 3 + 36);
    EXPECT_EQ(streamed.GetPriceRec(0)->TickCount, 77);
    EXPECT_EQ(streamed.GetPriceRec(0)->m_CurrentTS, 101);
    // Read without the streaming form the tick count is taken for the current stamp and the
    // record no longer lines up: its fragment count runs past the block, which fails whole.
    TPriceInfo polled;
    polled.SetForm(kReplyForm);
    // Everything after the symbol is read four bytes early. The fragment count then falls on the
    // letter E and the zero byte of NSE, which is 17664, with four bytes left in the block.
    EXPECT_EQ(Read(polled, b), 0);
    EXPECT_EQ(polled.RecordCount(), 0U);
}

TEST(ReplyForm, IndexStatisticsAre66BytesAndIpoQuantities64Bit) {
    Bytes b;
    BE(b, 1, 2);
    b.push_back('Y');
    Head(b, "NIFTY", 3);
    b.push_back('D');
    for (int i = 1; i <= 13; ++i) {
        // The values run from 10 to 130, so a field read from the wrong place has a wrong value;
        // the thirteenth is m_NoOfLows.
        BE(b, i * 10, 4);
    }
    // Eight different bytes, so a swapped order or a halved field cannot go unnoticed.
    BE(b, 0x0102030405060708, 8);
    b.push_back('+');
    BE(b, 9, 4);
    b.push_back('A');  // two IPO bids, 16 bytes each
    // Kind, count and two positions of price 4, quantity 8 and a last value of 4 bytes: 1 + 2 + 2
    // * 16 = 35.
    BE(b, 2, 2);
    for (const int64_t q : {int64_t{5'000'000'000}, int64_t{7}}) {
        BE(b, 1000, 4);
        BE(b, q, 8);
        BE(b, 3, 4);
    }
    b.push_back('H');
    BE(b, 11, 4);
    BE(b, 12, 4);
    TPriceInfo info;
    info.SetForm(kReplyForm);
    ASSERT_EQ(Read(info, b), static_cast<int>(b.size()));
    // The sum is 145: block head, record head, index statistics, IPO bids and foreign trade. The
    // statistics are 1 + 13 * 4 + 8 + 1 + 4 = 66.
    EXPECT_EQ(b.size(), 3U + 32 + 66 + 35 + 9);
    const TPriceRec& r = *info.GetPriceRec(0);
    EXPECT_EQ(r.m_IndexStatsFragment.m_NoOfLows, 130);
    EXPECT_EQ(r.m_IndexStatsFragment.m_EightByteValue, 0x0102030405060708);
    EXPECT_EQ(r.m_IndexStatsFragment.m_NetchangeIndicator, '+');
    EXPECT_EQ(r.m_IndexStatsFragment.m_TotalTrades, 0);
    EXPECT_EQ(r.m_IPOBidFragment.m_NoOfPosition, 2);
    EXPECT_EQ(r.m_IPOBidFragment.m_EightByteValue[0], 5'000'000'000);
    EXPECT_EQ(r.m_ForeignTradeFragment.m_ForeignSell, 12);
}

TEST(ReplyForm, NarrowSetKeepsTenSlotsAndStopsAtTheKindsItLacks) {
    Bytes b;
    BE(b, 2, 2);
    b.push_back('Y');
    Head(b, "TCS", 1);
    b.push_back('1');  // offer of twelve levels: ten kept, two read past
    BE(b, 12, 2);
    // Prices rise by one per level, so the tenth slot must hold 109, while 110 and 111 are skipped
    // but still consumed; otherwise the second record would not line up.
    for (int i = 0; i < 12; ++i) {
        BE(b, 100 + i, 4);
        BE(b, 1, 4);
        BE(b, 1, 2);
    }
    Head(b, "WIPRO", 1);
    b.push_back('H');  // no layout in the narrow set
    BE(b, 1, 4);
    BE(b, 2, 4);
    TPriceInfo info;
    info.SetForm(kSnapshotReplyForm);
    int offset = 0;
    EXPECT_LT(info.UnpackInPlace(ConstBytes(b.data(), b.size()), &offset), 0);
    // UnpackInPlace reports just that the block failed. ReadRecords over the same bytes gives the
    // reason and the offending kind, and keeps the TCS record completed before it.
    WireReader r(ConstBytes(b.data(), b.size()));
    const TPriceInfo::ReadOutcome outcome = info.ReadRecords(r, true);
    EXPECT_EQ(outcome.result, PriceReadResult::UnknownFragment);
    EXPECT_EQ(outcome.faultKind, 'H');
    ASSERT_EQ(info.RecordCount(), 1U);
    const TOfferFragment& offer = info.GetPriceRec(0)->m_OfferFragment;
    // The count stays at the 12 that was sent although ten slots are filled, so it is not a bound
    // for walking the slots.
    EXPECT_EQ(offer.m_NoOfPosition, 12);
    EXPECT_EQ(offer.m_Price[9], 109);
    // In this form the levels go into the slot arrays, and the level list stays empty.
    EXPECT_EQ(offer.GetLevelCount(), 0);
}

TEST(ReplyForm, PackedRecordReadsBack) {
    TPriceInfo out;
    out.SetForm(kStreamReplyForm);
    out.SetNoOfStocks(1);
    out.SetEndOfBlock('Y');
    // rec refers to the record inside out, so the assignments below change what gets packed.
    TPriceRec& rec = out.AddPriceRec();
    rec.SetSymbol("RELIANCE");
    rec.TickCount = 5;
    rec.m_ExchangeID = 1;
    rec.m_ProductID = 2;
    rec.m_IndexStatsFragment.m_YearlyHigh = 321;
    rec.SetPresent(FragmentKind::IndexStats);
    // A negative value checks that the sign survives packing and reading.
    rec.m_VWAPFragment.m_VWAP = -4;
    rec.SetPresent(FragmentKind::Vwap);
    uint8_t buf[512] = {};
    const int n = out.PackInPlace(MutableBytes(buf, sizeof buf));
    // The last term is the kind byte and one 4-byte value; the total is 110.
    EXPECT_EQ(n, 3 + 36 + 66 + 5);
    TPriceInfo in;
    in.SetForm(kStreamReplyForm);
    int offset = 0;
    ASSERT_EQ(in.UnpackInPlace(ConstBytes(buf, static_cast<size_t>(n)), &offset), n);
    EXPECT_EQ(in.GetPriceRec(0)->TickCount, 5);
    EXPECT_EQ(in.GetPriceRec(0)->m_IndexStatsFragment.m_YearlyHigh, 321);
    EXPECT_EQ(in.GetPriceRec(0)->m_VWAPFragment.m_VWAP, -4);
}

TEST(ReplyForm, BadCountsAndShortBlocksFail) {
    Bytes b;
    BE(b, 1, 2);
    b.push_back('Y');
    Head(b, "X", 1);
    b.push_back('0');
    // At 10 bytes a level this count would need 300000 bytes, and none follow.
    BE(b, 30000, 2);  // far more levels than the bytes hold
    TPriceInfo info;
    info.SetForm(kReplyForm);
    int offset = 0;
    EXPECT_LT(info.UnpackInPlace(ConstBytes(b.data(), b.size()), &offset), 0);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(info.RecordCount(), 0U);
    // Two bytes hold the record count but not the end mark.
    const Bytes shortBlock = {0, 1};
    EXPECT_LT(info.UnpackInPlace(ConstBytes(shortBlock.data(), shortBlock.size()), &offset), 0);
}

TEST(ReplyForm, MarketWiseAnswerIs22Bytes) {
    Bytes b;
    BE(b, 10, 4);
    BE(b, 20, 4);
    BE(b, 1'234'567'890'123, 8);
    BE(b, 3, 2);
    BE(b, 4, 2);
    BE(b, 5, 2);
    // The true argument selects the answer form, whose size is 4 + 4 + 8 + 2 + 2 + 2 = 22.
    TMktWiseRec answer(true);
    int offset = 0;
    ASSERT_EQ(answer.Unpack(ConstBytes(b.data(), b.size()), &offset), 22);
    EXPECT_EQ(answer.m_TotalTurnover, 1'234'567'890'123);
    EXPECT_EQ(answer.m_Unchanged, 5);
    TMktWiseRec broadcastForm;
    // Unpack starts at the offset it is given, so it goes back to 0 before the same bytes are read
    // again.
    offset = 0;
    // The default form takes 14 bytes, which is 22 less the eight of the turnover.
    ASSERT_EQ(broadcastForm.Unpack(ConstBytes(b.data(), b.size()), &offset), 14);
    uint8_t out[32];
    EXPECT_EQ(answer.Pack(MutableBytes(out, sizeof out)), 22);
    // Packing must give back exactly the bytes that were read.
    EXPECT_TRUE(std::equal(b.begin(), b.end(), out));
}

}  // namespace
}  // namespace pelk::broadcast
