// The broadcast and recovery message classes against byte vectors.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/broadcast/headers.h"
#include "pelk/broadcast/heartbeat.h"
#include "pelk/broadcast/hex_dump.h"
#include "pelk/broadcast/market.h"
#include "pelk/broadcast/price.h"
#include "pelk/broadcast/recovery.h"

namespace pelk::broadcast {
namespace {

using Bytes = std::vector<uint8_t>;

// Narrows each int to a byte, keeping the low eight bits, so expected wire bytes can be written as
// plain numbers or letters such as 0x90 or 'E'.
Bytes B(std::initializer_list<int> values) {
    Bytes out;
    for (const int v : values) {
        out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}
// Writes exactly width bytes, whatever the text's length: a shorter text is padded with zeros and
// a longer one is cut. "NSE" at width 4 gives N, S, E, 0, so the fields after it keep their
// offsets.
void Append(Bytes& out, std::string_view text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        out.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }
}
// Least significant byte first. The cast to uint64_t comes before the shift, so a negative value
// yields its two's complement bytes; width may be at most 8, since a shift by 64 is undefined.
void AppendLE(Bytes& out, int64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
}
void AppendBE(Bytes& out, int64_t v, size_t width) {
    // The test runs before the decrement, so i goes from width - 1 down to 0 without the unsigned
    // counter wrapping. 1234 at width 4 is 0x04D2 and gives 00 00 04 D2.
    for (size_t i = width; i-- > 0;) {
        out.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
    }
}
// Packs into a zeroed buffer and trims it to the count Pack returns. A result of zero or below
// becomes an empty vector, which is how a test here sees that a message refused to pack.
template <typename M>
Bytes PackOf(const M& m, size_t room = 2048) {
    Bytes out(room);
    const int n = m.Pack(out);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

// A price record header: symbol, three stamps, exchange, product, fragment count.
Bytes PriceHeader(std::string_view symbol, std::string_view exchange, std::string_view product,
                  int16_t fragments) {
    // The record head is 12 + 4 + 4 + 4 + 4 + 2 + 2 = 32 bytes. The fragment count is merely
    // announced here; the caller must append that many fragments behind it, or the reader takes
    // the following bytes for them.
    Bytes b;
    Append(b, symbol, 12);
    AppendLE(b, 93000, 4);
    AppendLE(b, 0, 4);
    AppendLE(b, 93001, 4);
    Append(b, exchange, 4);
    Append(b, product, 2);
    AppendLE(b, fragments, 2);
    return b;
}

// The layout is 4 + 8 + 4 + 2 + 2 + 4 = 24 bytes, numbers least significant byte first. The
// message code fills its eight bytes with no zero after it, so reading it has to stop at the
// field's width.
TEST(BroadcastHeaders, RecoveryHeaderReadsItsSixFieldsAndPacksThemBack) {
    Bytes wire;
    Append(wire, "1.0", 4);
    Append(wire, "NMKTNEWS", 8);
    AppendLE(wire, 100, 4);
    AppendLE(wire, 0, 2);
    AppendLE(wire, 6, 2);
    AppendLE(wire, 4711, 4);
    TBCastRecoveryHeader h;
    int offset = 0;
    ASSERT_EQ(h.Unpack(wire, &offset), 24);
    EXPECT_EQ(h.GetMsgCode(), "NMKTNEWS");
    EXPECT_EQ(h.m_MsgLength, 100);
    EXPECT_EQ(h.m_SubjectID, 6);
    EXPECT_EQ(h.m_MsgSeqNum, 4711);
    EXPECT_EQ(PackOf(h), wire);
    // Shorter than its layout: nothing is read.
    offset = 0;
    // Twenty bytes do hold the message length, which lies at offset 12. It still reads as 0
    // afterwards, so the size is checked before the first field is stored, and offset does not
    // move on failure.
    TBCastRecoveryHeader shortHeader;
    EXPECT_EQ(shortHeader.Unpack(ConstBytes(wire).first(20), &offset), -1);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(shortHeader.m_MsgLength, 0);
}

TEST(BroadcastHeartbeats, StockAndSubjectHeartbeatsReadAsSpecified) {
    Bytes stock = B({1, 0});
    Append(stock, "ABC", 12);
    Append(stock, "NSE", 4);
    AppendLE(stock, 93000, 4);
    // 93000 is 0x00016B48, so its bytes on the wire are 48 6B 01 00. This pins the byte order of
    // the helper itself before the message class is tested with it.
    EXPECT_EQ(Bytes(stock.end() - 4, stock.end()), B({0x48, 0x6B, 0x01, 0x00}));
    THrtBeatStkBased hb;
    int offset = 0;
    // Two bytes of count and one entry of 12 + 4 + 4 bytes make 22.
    ASSERT_EQ(hb.Unpack(stock, &offset), 22);
    ASSERT_EQ(hb.RecordCount(), 1u);
    EXPECT_EQ(TextOf(hb.GetRecord(0)->m_Symbol), "ABC");
    EXPECT_EQ(hb.GetRecord(0)->m_ExDestination, 0);
    EXPECT_EQ(hb.GetRecord(0)->m_TimeStamp, 93000);
    EXPECT_EQ(hb.GetRecord(1), nullptr);
    // Read again without clearing: the list grows, the count shows one heartbeat.
    offset = 0;
    hb.Unpack(stock, &offset);
    EXPECT_EQ(hb.RecordCount(), 2u);
    EXPECT_EQ(hb.m_NoofStocks, 1);

    Bytes unknown = B({1, 0});
    Append(unknown, "ABC", 12);
    Append(unknown, "XYZ", 4);
    AppendLE(unknown, 1, 4);
    THrtBeatStkBased other;
    offset = 0;
    other.Unpack(unknown, &offset);
    // An exchange text outside the table does not fail the reading: the entry is kept with index
    // 8. Users of the index must therefore expect 8 as well as the known exchanges.
    EXPECT_EQ(other.GetRecord(0)->m_ExDestination, 8);

    THrtBeatSubjectBased subjects;
    offset = 0;
    // A heartbeat with no entries is valid and consumes its two count bytes.
    EXPECT_EQ(subjects.Unpack(B({0, 0}), &offset), 2);
    EXPECT_EQ(subjects.RecordCount(), 0u);
    // A count that runs past the data reads nothing.
    offset = 0;
    // The count says 2, but after it come 10 bytes, one entry of 2 + 4 + 4. The complete first
    // entry is not kept either: the reading yields the whole list or nothing.
    EXPECT_EQ(subjects.Unpack(B({2, 0, 1, 0, 5, 0, 0, 0, 1, 0, 0, 0}), &offset), -1);
    EXPECT_EQ(subjects.RecordCount(), 0u);
}

TEST(BroadcastMarketMessages, NewsReadsCodesAndBoundsItsText) {
    // The fixed part is 4 + 1 + 18 + 1 + 12 + 50 + 4 + 4 + 2 = 96 bytes. The last two, at offsets
    // 94 and 95, are the text length that the cases below overwrite.
    Bytes news;
    Append(news, "NSE", 4);
    news.push_back('2');
    Append(news, "PELK", 18);
    news.push_back('9');
    Append(news, "C1", 12);
    Append(news, "Subject", 50);
    AppendLE(news, 0, 4);
    AppendLE(news, 101500, 4);
    AppendLE(news, 0, 2);
    TMarketNews m;
    int offset = 0;
    ASSERT_EQ(m.Unpack(news, &offset), 96);
    // One-letter codes are turned into indexes by table and not by subtracting '0': routing '2'
    // reads as 0 and priority '9' as 3.
    EXPECT_EQ(m.m_RoutingType, 0);
    EXPECT_EQ(m.m_Priority, 3);
    EXPECT_EQ(m.m_OrgTime, 101500);
    EXPECT_EQ(m.GetRawData(), "");
    // A text length beyond the field, or beyond the data, fails the reading.
    Bytes tooLong = news;
    tooLong[94] = 0x00;
    tooLong[95] = 0x04;  // 1024
    // The 1024 bytes are really there, so this reading can fail only on the bound of the text
    // field, not for want of data.
    tooLong.resize(tooLong.size() + 1024, 'x');
    offset = 0;
    EXPECT_EQ(m.Unpack(tooLong, &offset), -1);
    Bytes beyond = news;
    // Here the length of 10 would fit the field, but no byte follows the fixed part, so the other
    // bound is the one that fails.
    beyond[94] = 10;
    offset = 0;
    EXPECT_EQ(m.Unpack(beyond, &offset), -1);
}

TEST(BroadcastMarketMessages, StatusKeepsTheExchangeTextAndRoundTrips) {
    Bytes status;
    // The layout is 1 + 12 + 4 + 2 + 3 + 2 + 3 x 4 = 36 bytes, which puts the session status
    // letters at offsets 22 and 23.
    status.push_back('M');
    Append(status, "ST1", 12);
    Append(status, "BSE", 4);
    Append(status, "5", 2);
    Append(status, "ES", 3);
    Append(status, "XX", 2);
    AppendLE(status, 1, 4);
    AppendLE(status, 2, 4);
    AppendLE(status, 3, 4);
    TMarketStatus s;
    int offset = 0;
    ASSERT_EQ(s.Unpack(status, &offset), 36);
    EXPECT_EQ(TextOf(s.m_ExDestination), "BSE");
    EXPECT_EQ(s.m_Product, 2);
    // Letters that are not in the list read as 10. That index no longer tells which letters they
    // were, so a listed code is put into both the object and the bytes before packing is compared.
    EXPECT_EQ(s.m_TradSesStatus, 10);
    EXPECT_EQ(Bytes(status.end() - 12, status.end()), B({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    s.m_TradSesStatus = 1;  // "OG", a code of the list
    status[22] = 'O';
    status[23] = 'G';
    EXPECT_EQ(PackOf(s), status);
}

TEST(BroadcastMarketMessages, StatisticsRecordsInNetworkOrder) {
    TMktHeaderResponse header;
    int offset = 0;
    Bytes h;
    Append(h, "NSE", 4);
    h.push_back('6');
    ASSERT_EQ(header.Unpack(h, &offset), 5);
    EXPECT_EQ(header.m_ExDestination, 0);
    // The kind letter goes through a table too: '6' reads as 5, while '9' further down reads as 6,
    // so the index is not the digit less one.
    EXPECT_EQ(header.m_IdxReqType, 5);
    h[4] = '9';
    offset = 0;
    header.Unpack(h, &offset);
    EXPECT_EQ(header.m_IdxReqType, 6);
    offset = 0;
    // For this header the in-place call returns 0 where Unpack returns 5, so the two are not
    // interchangeable.
    EXPECT_EQ(header.UnpackInPlace(h, &offset), 0);

    TMktWiseRec wise;
    wise.m_TotalTrades = 1000;
    wise.m_TotalVolume = 250000;
    wise.m_Gainers = 12;
    wise.m_Losers = 7;
    wise.m_Unchanged = 3;
    // The layout is 4 + 4 + 2 + 2 + 2 = 14 bytes, most significant byte first: 1000 is 0x3E8 and
    // 250000 is 0x3D090.
    EXPECT_EQ(PackOf(wise), B({0, 0, 3, 0xE8, 0, 3, 0xD0, 0x90, 0, 12, 0, 7, 0, 3}));
    Bytes inPlace(14);
    EXPECT_EQ(wise.PackInPlace(inPlace), 14);
    EXPECT_EQ(inPlace, PackOf(wise));

    TMktInfoAttr level;
    level.m_Price = 1050000;
    level.m_Quantity = 100;
    level.m_NoOfOrders = 3;
    // A depth level goes the other way round, least significant byte first: 1050000 is 0x100590
    // and gives 90 05 10 00. Byte order belongs to the message and cannot be assumed for the whole
    // protocol.
    EXPECT_EQ(PackOf(level), B({0x90, 0x05, 0x10, 0x00, 0x64, 0, 0, 0, 3, 0}));
}

TEST(BroadcastMarketMessages, PublicNewsBroadcastFormAndRequestForm) {
    // The broadcast form is 1 + 18 + 12 + 30 + 128 + 1 + 4 + 4 + 2 bytes, then the text and 4
    // bytes more. The text count lies at offsets 198 and 199, and five letters of text bring the
    // total to 209.
    Bytes body;
    body.push_back('2');
    Append(body, "P1                ", 18);
    Append(body, "", 12);
    Append(body, "", 30);
    Append(body, "", 128);
    body.push_back('1');
    AppendLE(body, 101500, 4);
    AppendLE(body, 0, 4);
    AppendLE(body, 5, 2);
    Append(body, "HELLO", 5);
    AppendLE(body, 0, 4);
    ASSERT_EQ(body.size(), 209u);
    TPUBNEWSQ news;
    int offset = 0;
    ASSERT_EQ(news.Unpack(body, &offset), 209);
    EXPECT_EQ(news.m_Routingtype, 0);
    EXPECT_EQ(news.m_Priority, 1);
    EXPECT_EQ(news.m_NewsTime, 101500);
    EXPECT_EQ(news.GetRawData(), "HELLO");
    // Blanks that pad the field on the wire are kept; only a zero byte or the field's end would
    // end the text. Code that compares the id has to allow for them.
    EXPECT_EQ(TextOf(news.m_ParticipantID), "P1                ");
    // Pack writes the request form, not what Unpack read: 190 bytes, a 2-byte count and the 5
    // letters make 197. The count now stands at offset 190 with its high byte first, so the result
    // cannot be compared with body.
    const Bytes request = PackOf(news);
    ASSERT_EQ(request.size(), 197u);
    EXPECT_EQ(Bytes(request.begin() + 190, request.begin() + 192), B({0, 5}));
    // A count outside 0..1023 fails the reading.
    body[198] = 0xFF;
    body[199] = 0xFF;
    offset = 0;
    // FF FF is -1 as a signed 16-bit number and 65535 as an unsigned one, outside the range either
    // way. A fresh object is used, so nothing from the good reading above can hide the failure.
    EXPECT_EQ(TPUBNEWSQ().Unpack(body, &offset), -1);
}

// ---- price records ----

struct CodeCase {
    // Both texts pass through PriceHeader, which cuts or pads them to 4 and 2 bytes; a two-letter
    // product therefore fills its field with no zero behind it.
    std::string exchange;
    std::string product;
    int32_t exchangeIndex;
    int32_t productIndex;
};

TEST(BroadcastPriceRecord, HeaderCodesAsTheTablesRead) {
    const std::vector<CodeCase> cases = {
        {"NSE", "2", 0, 0}, {"BSEX", "12", 1, 4},
        {"XYZ", "5", 8, 2}, {"Vey", std::string("2 "), 8, 10},
        {"MCX", "", 2, 10},
    };
    // Three letters decide the exchange, so "BSEX" reads as 1 like "BSE". The product must match
    // in full: "2" padded with a zero is 0, but "2" with a blank behind it is unknown and reads as
    // 10, as an empty one does.
    for (const CodeCase& c : cases) {
        TPriceRec rec;
        int offset = 0;
        ASSERT_EQ(rec.UnpackInPlace(PriceHeader("A", c.exchange, c.product, 0), &offset), 32)
            << c.exchange;
        EXPECT_EQ(rec.m_ExchangeID, c.exchangeIndex) << c.exchange;
        EXPECT_EQ(rec.m_ProductID, c.productIndex) << c.product;
        // The head holds no such field; -1 is what the record shows after a reading.
        EXPECT_EQ(rec.m_CIFCode, -1);
    }
}

TEST(BroadcastPriceRecord, FragmentLengthsKeepTheReaderInPlace) {
    // Trade (21), high (5), close (9), index statistics (82), then volume must be found.
    Bytes b = PriceHeader("SYM", "NSE", "5", 5);
    // Fragments follow one another with no length on the wire, so the reader must know the size of
    // each kind. A size wrong by one byte would make it take a data byte for the next kind. The
    // trade is 1 + 5 x 4 = 21 bytes.
    b.push_back('2');
    for (int i = 1; i <= 5; ++i) {
        AppendLE(b, i, 4);
    }
    b.push_back('7');
    AppendLE(b, 77, 4);
    b.push_back('5');
    AppendLE(b, 55, 4);
    AppendLE(b, 50, 4);
    // Index statistics are the longest here: 1 + 13 x 4 + 8 + 1 + 3 x 4 + 8 = 82 bytes. The single
    // '+' byte in the middle leaves the later numbers unaligned, so their place cannot be that of
    // an ordinarily padded struct.
    b.push_back('D');
    for (int i = 0; i < 13; ++i) {
        AppendLE(b, i, 4);
    }
    AppendLE(b, 8, 8);
    b.push_back('+');
    AppendLE(b, 0, 4);
    AppendLE(b, 1, 4);
    AppendLE(b, 2, 4);
    AppendLE(b, 9, 8);
    // The volume comes last on purpose of the check: its values are right only if the four sizes
    // before it were.
    b.push_back('B');
    AppendLE(b, 10, 4);
    AppendLE(b, 11, 4);
    AppendLE(b, 12, 4);
    TPriceRec rec;
    int offset = 0;
    ASSERT_EQ(rec.UnpackInPlace(b, &offset), static_cast<int>(b.size()));
    EXPECT_EQ(b.size(), 32u + 21 + 5 + 9 + 82 + 13);
    EXPECT_EQ(rec.m_TradeFragment.m_NetChangePercentage, 5);
    // The trade's indicator and the high price's time have no bytes in these layouts, so they stay
    // 0 whatever arrives.
    EXPECT_EQ(rec.m_TradeFragment.m_NetChangeIndicator, 0);
    EXPECT_EQ(rec.m_HighPriceFragment.m_HighPriceTime, 0);
    EXPECT_EQ(rec.m_ClosePriceFragment.m_PreviousClosePrice, 50);
    EXPECT_EQ(rec.m_IndexStatsFragment.m_NetchangeIndicator, '+');
    EXPECT_EQ(rec.m_IndexStatsFragment.m_LastEightByteValue, 9);
    EXPECT_EQ(rec.m_VolumeFragment.m_TotalSellQuantity, 12);
    EXPECT_TRUE(rec.IsPresent(FragmentKind::Volume));
    EXPECT_FALSE(rec.IsPresent(FragmentKind::Bid));
}

TEST(BroadcastPriceRecord, BidLevelsGoToTheListInPlaceAndToTheSlotsOtherwise) {
    // A bid is its kind byte, a 2-byte level count and 10 bytes for each level: price 4, quantity
    // 4, orders 2.
    Bytes b = PriceHeader("SYM", "NSE", "5", 1);
    b.push_back('0');
    AppendLE(b, 3, 2);
    for (int i = 0; i < 3; ++i) {
        AppendLE(b, 100 + i, 4);
        AppendLE(b, 10 + i, 4);
        AppendLE(b, i, 2);
    }
    TPriceRec inPlace;
    int offset = 0;
    ASSERT_GT(inPlace.UnpackInPlace(b, &offset), 0);
    // The two readings fill different members. In place, the levels are reached through GetLevel
    // and the slot arrays stay zero; Unpack fills the arrays and leaves the list empty. Code must
    // read the member that matches the call it made.
    ASSERT_EQ(inPlace.m_BidFragment.GetLevelCount(), 3);
    EXPECT_EQ(inPlace.m_BidFragment.GetLevel(2)->m_Price, 102);
    EXPECT_EQ(inPlace.m_BidFragment.m_Price[0], 0);
    TPriceRec slots;
    offset = 0;
    ASSERT_GT(slots.Unpack(b, &offset), 0);
    EXPECT_EQ(slots.m_BidFragment.GetLevelCount(), 0);
    EXPECT_EQ(slots.m_BidFragment.m_Price[2], 102);
    EXPECT_EQ(slots.m_BidFragment.m_Quantity[1], 11);
}

TEST(BroadcastPriceRecord, DepthBeyondTheListIsReadPastAndTheNextRecordStaysInPlace) {
    // The first record takes 32 + 1 + 2 + 130 x 10 = 1335 bytes, so the second starts at offset
    // 1337. The reader gets there only if it also steps over the 30 levels it does not keep.
    Bytes b = B({2, 0});
    const Bytes h = PriceHeader("DEEP", "NSE", "5", 1);
    b.insert(b.end(), h.begin(), h.end());
    b.push_back('1');
    AppendLE(b, 130, 2);
    for (int i = 0; i < 130; ++i) {
        AppendLE(b, 1000 + i, 4);
        AppendLE(b, 1, 4);
        AppendLE(b, 1, 2);
    }
    const Bytes next = PriceHeader("NEXT", "BSE", "5", 0);
    b.insert(b.end(), next.begin(), next.end());
    TPriceInfo info;
    WireReader r(b);
    ASSERT_EQ(info.ReadRecords(r, true).result, PriceReadResult::Ok);
    ASSERT_EQ(info.RecordCount(), 2u);
    // The position count stays as sent, 130, while the list stops at 100. A loop over the levels
    // has to be bounded by GetLevelCount.
    EXPECT_EQ(info.GetPriceRec(0)->m_OfferFragment.m_NoOfPosition, 130);
    EXPECT_EQ(info.GetPriceRec(0)->m_OfferFragment.GetLevelCount(), 100);
    EXPECT_EQ(info.GetPriceRec(1)->GetSymbol(), "NEXT");
    EXPECT_EQ(info.GetPriceRec(2), nullptr);
}

TEST(BroadcastPriceRecord, FragmentsWithoutALayoutStopTheBlockKeepingEarlierRecords) {
    struct Case {
        char kind;
        PriceReadResult result;
        size_t kept;
    };
    // Without a layout the length of a fragment is unknown, and with it the start of the next
    // record. So the record that holds it and those after it are lost, and the one before it
    // stays: 1 of 3. 'H' has a layout, and 3 are kept.
    for (const Case& c :
         {Case{' ', PriceReadResult::BlankFragment, 1},
          Case{'X', PriceReadResult::UnknownFragment, 1}, Case{'H', PriceReadResult::Ok, 3}}) {
        Bytes b = B({3, 0});
        const Bytes first = PriceHeader("ONE", "NSE", "5", 0);
        b.insert(b.end(), first.begin(), first.end());
        const Bytes second = PriceHeader("TWO", "NSE", "5", 1);
        b.insert(b.end(), second.begin(), second.end());
        b.push_back(static_cast<uint8_t>(c.kind));
        // For 'H' these are its two numbers, which unlike the other price fragments come high byte
        // first. For the other two kinds they are bytes the reader must not try to interpret.
        AppendBE(b, 7, 4);
        AppendBE(b, 9, 4);
        const Bytes third = PriceHeader("THREE", "NSE", "5", 0);
        b.insert(b.end(), third.begin(), third.end());
        TPriceInfo info;
        WireReader r(b);
        const TPriceInfo::ReadOutcome outcome = info.ReadRecords(r, true);
        EXPECT_EQ(outcome.result, c.result) << c.kind;
        EXPECT_EQ(info.RecordCount(), c.kept) << c.kind;
        if (c.kind == 'H') {
            EXPECT_EQ(info.GetPriceRec(1)->m_ForeignTradeFragment.m_ForeignBuy, 7);
            EXPECT_EQ(info.GetPriceRec(1)->m_ForeignTradeFragment.m_ForeignSell, 9);
            EXPECT_EQ(info.GetPriceRec(2)->GetSymbol(), "THREE");
        } else {
            // The failed record is given by its zero-based index, so 1 means the second.
            EXPECT_EQ(outcome.failedRecord, 1);
        }
    }
}

TEST(BroadcastPriceRecord, PriceDownloadResponseCountsAndAppends) {
    TPriceInfo info;
    int offset = 0;
    // A count of zero is a good reading of two bytes and not a failure.
    ASSERT_EQ(info.UnpackInPlace(B({0, 0}), &offset), 2);
    EXPECT_EQ(info.RecordCount(), 0u);
    Bytes two = B({2, 0});
    for (const char* s : {"A", "B"}) {
        const Bytes h = PriceHeader(s, "NSE", "5", 0);
        two.insert(two.end(), h.begin(), h.end());
    }
    offset = 0;
    ASSERT_GT(info.UnpackInPlace(two, &offset), 0);
    const Bytes one = [] {
        Bytes b = B({1, 0});
        const Bytes h = PriceHeader("C", "NSE", "5", 0);
        b.insert(b.end(), h.begin(), h.end());
        return b;
    }();
    offset = 0;
    ASSERT_GT(info.UnpackInPlace(one, &offset), 0);
    // Reading again appends: the list now has 2 + 1 records, while m_NoOfStocks holds the count of
    // the latest message. Loops over the records must use RecordCount.
    EXPECT_EQ(info.RecordCount(), 3u);
    EXPECT_EQ(info.m_NoOfStocks, 1);
    EXPECT_EQ(info.GetPriceRec(3), nullptr);
    const Bytes packed = PackOf(info);
    // The count written comes from m_NoOfStocks, 1, and not from the three records in the list.
    EXPECT_EQ(packed[0], 1);
    EXPECT_EQ(packed[1], 0);
    // A count beyond the data fails and keeps the list as it was.
    Bytes beyond = two;
    // Three records are announced and two are present. Both could be read, yet neither is
    // appended.
    beyond[0] = 3;
    offset = 0;
    EXPECT_EQ(info.UnpackInPlace(beyond, &offset), -1);
    EXPECT_EQ(info.RecordCount(), 3u);
}

// ---- recovery ----

Bytes BoardRecord(int32_t seq, char type, std::string_view exchange, std::string_view product,
                  char side, bool network) {
    // A board record is 4 + 1 + 4 + 2 + 12 + 30 + 1 + 4 + 4 + 1 = 63 bytes. The network flag
    // changes the order of its three numbers; the texts are the same in both forms.
    Bytes b;
    (network ? AppendBE : AppendLE)(b, seq, 4);
    b.push_back(static_cast<uint8_t>(type));
    Append(b, exchange, 4);
    Append(b, product, 2);
    Append(b, "SYM", 12);
    Append(b, "2-0-1", 30);
    b.push_back(static_cast<uint8_t>(side));
    (network ? AppendBE : AppendLE)(b, 50, 4);
    (network ? AppendBE : AppendLE)(b, 1234500, 4);
    b.push_back('A');
    return b;
}
Bytes TickerRecord(int32_t seq, bool network) {
    // A ticker record is 4 + 1 + 4 + 2 + 12 + 4 x 4 = 39 bytes. The type letter '3' behind the
    // sequence number tells it from a board record, and it has to be seen before the length is
    // known.
    Bytes b;
    (network ? AppendBE : AppendLE)(b, seq, 4);
    b.push_back('3');
    Append(b, "BSE", 4);
    Append(b, "12", 2);
    Append(b, "TKR", 12);
    for (const int v : {100, 2500000, -1500, 93015}) {
        (network ? AppendBE : AppendLE)(b, v, 4);
    }
    return b;
}
Bytes ResponseHeader(int16_t subject, char mode, char completed, int32_t last, int16_t count) {
    // The response head is 2 + 1 + 1 + 4 + 2 = 10 bytes, high byte first, even when the records
    // behind it are in host order.
    Bytes b;
    AppendBE(b, subject, 2);
    b.push_back(static_cast<uint8_t>(mode));
    b.push_back(static_cast<uint8_t>(completed));
    AppendBE(b, last, 4);
    AppendBE(b, count, 2);
    return b;
}

TEST(BroadcastRecovery, ResponseHeaderPacksInNetworkOrder) {
    TOddLotRecoveryResponse r;
    r.m_SubjectID = 2;
    r.m_Mode = 'R';
    r.m_Completed = 'Y';
    r.m_LastSeqNo_Out = 1234;
    r.m_NoOfRecs = 1;
    // A record is added and counted, yet the packed result is just the 10-byte head: Pack does not
    // write the records.
    r.AddRecord(TOddLotRecResponse());
    EXPECT_EQ(PackOf(r), B({0x00, 0x02, 0x52, 0x59, 0x00, 0x00, 0x04, 0xD2, 0x00, 0x01}));
}

TEST(BroadcastRecovery, ResponsesSplitIntoBoardAndTickerRecords) {
    Bytes body = ResponseHeader(2, 'S', 'Y', 50, 3);
    for (const Bytes& rec : {BoardRecord(41, '2', "XYZ", "5", '1', true), TickerRecord(42, true),
                             BoardRecord(43, '5', "NSE", "5 ", 'D', true)}) {
        body.insert(body.end(), rec.begin(), rec.end());
    }
    TOddLotRecoveryResponse r;
    int offset = 0;
    ASSERT_EQ(r.UnpackNet(body, &offset), 10 + 63 + 39 + 63);
    // The records are sorted by type into two lists, so their order across the lists is lost; the
    // sequence numbers 41, 42, 43 still tell it.
    ASSERT_EQ(r.m_Records.size(), 2u);
    ASSERT_EQ(r.m_TickerRecords.size(), 1u);
    EXPECT_EQ(r.m_LastSeqNo_Out, 50);
    // Two different numbers: 50 is what the head states, 43 is that of the last record read.
    EXPECT_EQ(r.m_LastSeqNo, 43);
    EXPECT_EQ(r.m_Records[0].m_ExDestination, 8);
    EXPECT_EQ(r.m_Records[0].m_Product, 2);
    EXPECT_EQ(r.m_Records[0].m_Side, 1);
    EXPECT_EQ(r.m_Records[1].m_MDEntryType, kEntryBulk);
    // "5" reads as 2, but "5" with a blank behind it is not in the table and reads as 10.
    EXPECT_EQ(r.m_Records[1].m_Product, 10);
    EXPECT_EQ(r.m_Records[1].m_Side, 3);
    const TTickerRecResponse& t = r.m_TickerRecords[0];
    EXPECT_EQ(t.m_LastSeqNo, 42);
    EXPECT_EQ(t.m_ExDestination, 1);
    EXPECT_EQ(t.m_Product, 4);
    EXPECT_EQ(t.m_NetChange, -1500);
    EXPECT_EQ(TextOf(t.m_Symbol), "TKR");
    EXPECT_EQ(PackOf(t), TickerRecord(42, true));
    // GetRecord counts board records alone, so with two of them index 2 gives null although three
    // records came. A negative index gives null too.
    EXPECT_EQ(r.GetRecord(2), nullptr);
    EXPECT_EQ(r.GetRecord(-1), nullptr);

    // The same bytes read in host order give the sequence number unswapped.
    Bytes host = ResponseHeader(2, 'R', 'Y', 7, 1);
    const Bytes rec = BoardRecord(7, '2', "NSE", "5", '0', false);
    host.insert(host.end(), rec.begin(), rec.end());
    TOddLotRecoveryResponse h;
    offset = 0;
    ASSERT_GT(h.UnpackHostAlso(host, &offset), 0);
    EXPECT_EQ(h.m_Records[0].m_LastSeqNo, 7);
    TOddLotRecoveryResponse n;
    offset = 0;
    ASSERT_GT(n.Unpack(host, &offset), 0);
    // Unpack takes the records as network order: the bytes 07 00 00 00 become 7 x 2^24. The caller
    // must know which order the sender used, as the reading succeeds both ways.
    EXPECT_EQ(n.m_Records[0].m_LastSeqNo, 7 << 24);

    // A response that ends inside a record reads nothing.
    TOddLotRecoveryResponse cut;
    offset = 0;
    EXPECT_EQ(cut.UnpackHost(ConstBytes(host).first(host.size() - 1), &offset), -1);
    EXPECT_TRUE(cut.m_Records.empty());
}

TEST(BroadcastRecovery, StreamAndBookRequestsPackTheirBytes) {
    TStreamRecoveryRequest s;
    s.m_CIFCode = 0;
    s.m_RequestType = kStreamUnsubscribe;
    s.m_RecoverySubId = 4;
    s.m_NoofProd = 1;
    s.m_Product = 2;
    s.m_ExDestination = 8;
    // The request is 3 + 1 + 1 + 2 + 2 + 4 = 13 bytes. Product 2 goes out as "5" and exchange 8 as
    // "Vey", a text that reads back as 8; the product count is binary, high byte first.
    Bytes want = B({'E', 'S', 0, '8', '4', 0, 1, '5', 0});
    Append(want, "Vey", 4);
    EXPECT_EQ(PackOf(s), want);
    TStreamRecoveryRequest back;
    int offset = 0;
    ASSERT_EQ(back.Unpack(want, &offset), 13);
    EXPECT_EQ(back.m_RequestType, kStreamUnsubscribe);
    EXPECT_EQ(back.m_RecoverySubId, 4);

    TBookRecoveryRequest book;
    book.m_BookType = 2;
    book.m_Mode = 'R';
    book.m_FromSeqNo = 11;
    book.m_ToSeqNo = 14;
    book.m_SYPDate = 20240115;
    const Bytes packed = PackOf(book);
    ASSERT_EQ(packed.size(), 15u);
    // The book request is 2 + 1 + 4 + 4 + 4 = 15 bytes with numbers high byte first.
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 7), B({0, 2, 'R', 0, 0, 0, 11}));
    TBookRecoveryRequest read;
    offset = 0;
    ASSERT_EQ(read.Unpack(packed, &offset), 15);
    EXPECT_EQ(read.m_ToSeqNo, 14);
    EXPECT_EQ(read.m_SYPDate, 20240115);
    // This is another type than the TStreamRecoveryRequest above despite the similar name: an
    // empty one packs to 46 bytes, not 13.
    EXPECT_EQ(PackOf(TStreamRecoveryReq()).size(), 46u);
}

TEST(BroadcastRetransmission, RequestsPackAsSpecifiedAndRefuseWhatDoesNotFit) {
    TReTransStockReq stock;
    for (const int32_t last : {17, 18}) {
        TReTransStockReqData e;
        common::SetText(e.m_Symbol, "ABC");
        e.m_LRTimeStamp = last;
        e.m_TimeStamp = 101500;
        stock.AddRecord(e);
    }
    stock.m_NoofStocks = 2;
    const Bytes packed = PackOf(stock);
    ASSERT_EQ(packed.size(), 42u);
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 2), B({2, 0}));
    // An entry is 12 + 4 + 4 = 20 bytes, so two of them and the count make 42. The first entry's
    // m_LRTimeStamp lies at 2 + 12 = 14, and 17 is 0x11.
    EXPECT_EQ(Bytes(packed.begin() + 14, packed.begin() + 18), B({0x11, 0, 0, 0}));
    stock.m_NoofStocks = 0;
    // With the count set to 0 both entries are still written: the size follows the list, not
    // m_NoofStocks.
    EXPECT_EQ(PackOf(stock).size(), 42u);
    stock.ClearRecords();
    EXPECT_EQ(stock.m_NoofStocks, 0);
    EXPECT_EQ(stock.GetRecord(0), nullptr);

    TReTransSubjReq subject;
    TReTransSubjReqData e;
    e.m_SubjectID = 5;
    e.m_FromMsgSeqNum = 100;
    e.m_ToMsgSeqNum = 120;
    e.m_TimeStamp = 93000;
    subject.AddRecord(e);
    subject.m_NoofSubID = 1;
    // The subject request has its numbers high byte first, the reverse of the stock request above.
    Bytes want = B({0, 1, 0, 5});
    AppendBE(want, 100, 4);
    AppendBE(want, 120, 4);
    AppendBE(want, 93000, 4);
    EXPECT_EQ(PackOf(subject), want);
    // This makes 74 entries; 73 would come to exactly 1024 bytes. PackOf offers 2048 bytes, so the
    // refusal comes from the message's own limit and not from lack of room.
    for (int i = 0; i < 73; ++i) {
        subject.AddRecord(e);
    }
    EXPECT_TRUE(PackOf(subject).empty());  // 2 + 74 x 14 > 1024
}

TEST(BroadcastHexDump, RowsOfSixteenWithTheirOffsets) {
    Bytes data;
    for (int i = 0; i < 20; ++i) {
        data.push_back(static_cast<uint8_t>('A' + i));
    }
    std::vector<std::string> lines;
    HexDump(data, [&](const char* line) { lines.emplace_back(line); });
    // One line with the byte count, then a row for each started sixteen bytes: 20 bytes give two
    // rows.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "20");
    EXPECT_EQ(lines[1].substr(0, 6), "[0000]");
    // After the eighth byte of a row the hex part has a wider gap and the text part one blank. Row
    // offsets are hexadecimal, so [0010] is byte 16, where the letter Q stands.
    EXPECT_NE(lines[1].find("41 42 43 44 45 46 47 48   49"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("ABCDEFGH IJKLMNOP"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].substr(0, 6), "[0010]");
    EXPECT_NE(lines[2].find("QRST"), std::string::npos);
}

}  // namespace
}  // namespace pelk::broadcast
