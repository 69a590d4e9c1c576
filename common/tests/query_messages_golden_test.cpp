// Golden byte vectors of the query messages: the expected bytes are written at the offsets of
// the wire tables and held against Pack; Unpack reads them back; every truncated reply fails
// without rows.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "pelk/common/conversion_query_messages.h"
#include "pelk/common/exercise_query_messages.h"
#include "pelk/common/order_query_messages.h"
#include "pelk/common/order_trail_messages.h"
#include "pelk/common/position_query_messages.h"
#include "pelk/common/trade_query_messages.h"

namespace pelk::common {
namespace {

// Expected wire bytes, written field by field at their offsets.
struct Wire {
    // The bytes start as zero, so a test writes just the fields that are set; padding, text
    // terminators and unset members are expected to be zero on the wire.
    explicit Wire(size_t size) : b(size, 0) {}
    // Copies the characters without a terminator. Nothing checks the room, so the offset plus the
    // text length must stay within the size given to the constructor. Returning the reference lets
    // the calls be chained.
    Wire& T(size_t at, std::string_view text) {
        std::memcpy(b.data() + at, text.data(), text.size());
        return *this;
    }
    // The wire has the high byte first and the swap assumes a little-endian host: 3 is written as
    // 00 00 00 03. The memcpy allows offsets that are not aligned, such as 5 or 163.
    Wire& L(size_t at, int32_t v) {
        const uint32_t n = __builtin_bswap32(static_cast<uint32_t>(v));
        std::memcpy(b.data() + at, &n, 4);
        return *this;
    }
    Wire& S(size_t at, int16_t v) {
        const uint16_t n = __builtin_bswap16(static_cast<uint16_t>(v));
        std::memcpy(b.data() + at, &n, 2);
        return *this;
    }
    Wire& Q(size_t at, int64_t v) {
        const uint64_t n = __builtin_bswap64(static_cast<uint64_t>(v));
        std::memcpy(b.data() + at, &n, 8);
        return *this;
    }
    // Callers end the chain with .b and copy it into a variable, so the bytes outlive the
    // temporary Wire.
    std::vector<uint8_t> b;
};

// A negative result of Pack is clamped to 0, so a failed pack shows up as an empty vector in the
// comparison and does not become a huge size in resize.
std::vector<uint8_t> Packed(const TBaseMessage& m) {
    std::vector<uint8_t> out(8192);
    const int n = m.Pack(out);
    out.resize(static_cast<size_t>(std::max(n, 0)));
    return out;
}

template <typename M>
M Read(const std::vector<uint8_t>& bytes, int* end = nullptr) {
    M m;
    int offset = 0;
    // The result must equal the whole size, so bytes left unread at the end fail the test too. It
    // is EXPECT because the ASSERT macros return without a value and cannot be used in a function
    // that returns M.
    EXPECT_EQ(m.Unpack(ConstBytes(bytes), &offset), static_cast<int>(bytes.size()));
    if (end != nullptr) {
        *end = offset;
    }
    return m;
}

// Every cut of the bytes fails to unpack and leaves the message without rows.
template <typename M>
void ExpectEveryTruncationFails(const std::vector<uint8_t>& bytes) {
    // Starts at 0, so empty input is covered, and stops one byte short of the full message, which
    // is the one length that must succeed.
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A fresh message for each cut, so rows from an earlier attempt cannot hide or cause a
        // failure.
        M m;
        int offset = 0;
        ASSERT_LT(m.Unpack(ConstBytes(bytes.data(), n), &offset), 0) << n;
        // A failed Unpack leaves the caller's offset where it was, although it may have read
        // several fields before the bytes ran out.
        EXPECT_EQ(offset, 0);
        EXPECT_EQ(m.EntryCount(), 0u);
    }
}

// ---- Trades ----

TEST(QueryGolden, TradeLookupRequestIs44Bytes) {
    // The members hold table indexes and the wire holds codes: product 1 becomes "4", class 4
    // becomes "OCE", exchange 2 becomes "MCX" and cash margin 3 a space.
    TTradeLookupRequest r;
    r.m_Product = 1;
    r.m_CIFCode = 4;
    r.m_StartDate = 20240101;
    r.m_EndDate = 20240131;
    SetText(r.m_Symbol, "ABCD");
    r.m_ExDestination = 2;
    r.m_CashMargin = 3;
    r.m_BoardID = 1;
    r.m_Date = 20240115;
    // Eight different byte values, so a swapped or shifted byte in the 64-bit field shows in the
    // comparison.
    r.m_Time = 0x0102030405060708LL;
    const auto want = Wire(44)
                          .T(0, "4")
                          .T(2, "OCE")
                          .L(5, 20240101)
                          .L(9, 20240131)
                          .T(13, "ABCD")
                          .T(25, "MCX")
                          .T(29, " ")
                          .T(30, "SP")
                          .L(32, 20240115)
                          .Q(36, 0x0102030405060708LL)
                          .b;
    EXPECT_EQ(Packed(r), want);
    const auto back = Read<TTradeLookupRequest>(want);
    EXPECT_EQ(back.m_Time, r.m_Time);
    EXPECT_EQ(back.m_ExDestination, 2);
    std::ostringstream dump;
    back.Dump(dump);
    EXPECT_EQ(dump.str().find(" Dump of TradeLookupRequest--> "), 0u);
    // The dump of this request leaves the time out, although the time is packed and read back.
    EXPECT_EQ(dump.str().find("m_Time"), std::string::npos);
}

// One trade row of 245 bytes. The number n goes into the order and trade texts and the last two
// fields, so rows in a page differ and a reader that mixes them up is caught. Text at 120 fills
// its 12 bytes up to the next field at 132, with no terminator between them.
Wire TradeRecWire(int n) {
    Wire w(245);
    w.T(0, "ORD" + std::to_string(n))
        .T(18, "TRD" + std::to_string(n))
        .T(36, "EXREF")
        .T(66, "EXTRD")
        .T(96, "INV0001")
        .T(108, "DEALER01")
        .T(120, "123456789012")  // the whole width
        .T(132, "I20240125")
        .T(153, "13")
        .T(155, "FX")
        .T(158, "NSE")
        .T(162, "2")
        .L(163, 50)
        .L(167, 1234500)
        .T(171, "1")
        .L(172, 7)
        .L(176, 9)
        .T(180, "SETT")
        .T(192, "CONT")
        .T(204, "0")
        .T(205, "REF")
        .L(225, 20240115)
        .L(229, 101112)
        .L(233, 20240115 + n)
        .Q(237, 0x7FFF000000000000LL + n);
    return w;
}

TEST(QueryGolden, TradePageOfThreeIs740BytesAndReadsBack) {
    Wire page(5);
    // The page head is 5 bytes: a two-character code, the flag at 2 that is read as m_EndOfDld,
    // and the 16-bit row count at 3. Three rows follow: 5 + 3 * 245 = 740.
    page.T(0, "NR").T(2, "N").S(3, 3);
    std::vector<uint8_t> bytes = page.b;
    for (int n = 0; n < 3; ++n) {
        const auto row = TradeRecWire(n).b;
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    ASSERT_EQ(bytes.size(), 740u);
    const auto r = Read<TTradeLookupResponse>(bytes);
    ASSERT_EQ(r.EntryCount(), 3u);
    EXPECT_EQ(r.m_EndOfDld, 'N');
    // The last row is examined because an error in the row length would add up by then. Its date
    // is 20240115 + 2.
    const TTradeRec& t = *r.GetEntry(2);
    // The wire field has no terminator, so the member needs room for 12 characters and the closing
    // zero that Unpack must supply.
    EXPECT_STREQ(t.m_Symbol, "123456789012");
    EXPECT_EQ(t.m_Product, 5);
    EXPECT_EQ(t.m_CIFCode, 1);
    EXPECT_EQ(t.m_OrderVerb, 1);
    EXPECT_EQ(t.m_TradePrice, 1234500);
    EXPECT_EQ(t.m_BrokerType, 3);
    EXPECT_EQ(t.m_LastModifiedDate, 20240117);
    // The value needs the full 64 bits; cut to 32 bits it would read as 2.
    EXPECT_EQ(t.m_LastModifiedTime, 0x7FFF000000000002LL);
    EXPECT_EQ(Packed(r), bytes);
    ExpectEveryTruncationFails<TTradeLookupResponse>(bytes);
}

TEST(QueryGolden, UnknownExchangeCodeReadsAsTheLastIndex) {
    auto w = TradeRecWire(0);
    // Overwrites the three letters of "NSE" and leaves the zero after them, so the reader sees a
    // well-formed code that is not in the table. Unpack still succeeds, and the unknown exchange
    // becomes index 8.
    w.T(158, "XYZ");
    EXPECT_EQ(Read<TTradeRec>(w.b).m_ExDestination, 8);
}

// ---- Orders, spread orders, circuit prices ----

TEST(QueryGolden, OrderLookupRequestIs46BytesWithAnEmptySymbol) {
    // m_Symbol is not set, so the bytes between the "4" at 13 and the "NSE" at 27 must stay zero.
    // An empty symbol still takes its full width and does not move the fields after it.
    TOrderLookupRequest r;
    r.m_Product = 2;
    r.m_CIFCode = kSpreadClass;
    r.m_StartDate = 20240101;
    r.m_EndDate = 20240102;
    r.m_OrderQryStatus = 3;
    r.m_ExDestination = 0;
    r.m_CashMargin = 3;
    r.m_BoardID = 0;
    r.m_Date = 19000101;
    r.m_Time = 5;
    const auto want = Wire(46)
                          .T(0, "5")
                          .T(2, "SP")
                          .L(5, 20240101)
                          .L(9, 20240102)
                          .T(13, "4")
                          .T(27, "NSE")
                          .T(31, " ")
                          .T(32, "NR")
                          .L(34, 19000101)
                          .Q(38, 5)
                          .b;
    EXPECT_EQ(Packed(r), want);
}

TEST(QueryGolden, OrderRecIs263BytesAndRoundTripsEveryMember) {
    TOrderRec r;
    SetText(r.m_OrderID, "1000000001");
    r.m_LegNo = 1;
    r.m_OrderLegNo = 2;
    SetText(r.m_OnbehalfOfUser, "INV0001");
    r.m_Product = 2;
    r.m_CIFCode = 0;
    r.m_ExDestination = 1;
    r.m_CashMargin = 0;
    r.m_OrderType = 1;
    r.m_OrderVerb = 0;
    r.m_Price = 1000;
    r.m_TotalQty = 10;
    r.m_TimeInForce = 0;
    r.m_OrderQryStatus = 2;
    r.m_SubOrderStatus = 5;
    SetText(r.m_SettlorId, "SETTLOR");
    r.m_BrokerType = 1;
    r.m_LastModifiedDate = 20240115;
    r.m_LastModifiedTime = 93000123456LL;
    const auto bytes = Packed(r);
    ASSERT_EQ(bytes.size(), 263u);
    // The product code is two bytes wide: index 2 gives "5" and a zero. The explicit length 2
    // keeps that zero in the expected string.
    EXPECT_EQ(std::string(bytes.begin() + 129, bytes.begin() + 131), std::string("5\0", 2));
    // The digit matches the index here by chance of the table: broker type index 1 below is
    // written as '2', and status index 3 in the lookup request as '4'. Codes must go through the
    // tables, not through arithmetic on the index.
    EXPECT_EQ(bytes[190], '2');  // status index 2
    EXPECT_EQ(bytes[222], '2');  // broker type index 1
    const auto back = Read<TOrderRec>(bytes);
    EXPECT_STREQ(back.m_SettlorId, "SETTLOR");
    EXPECT_EQ(back.m_LastModifiedTime, 93000123456LL);
    EXPECT_EQ(back.m_SubOrderStatus, 5);
    EXPECT_EQ(back.m_LegNo, 1);

    auto unknown = bytes;
    // Replaces the status byte alone. An unknown code does not fail the record; it reads as the
    // table's notFound index, so code that uses the status has to expect that value.
    unknown[190] = 'Z';
    EXPECT_EQ(Read<TOrderRec>(unknown).m_OrderQryStatus, kOrderStatus.notFound);
}

TEST(QueryGolden, SpreadPageOfThreeEnds936BytesOn) {
    TSpreadorderrec row;
    SetText(row.m_OrderID, "2000000001");
    SetText(row.m_InvestorID, "INV0002");
    SetText(row.m_ContractId, "SPREAD-CONTRACT");
    SetText(row.m_BuySymbol, "NEAR");
    SetText(row.m_SellSymbol, "FAR");
    row.m_Product = 5;
    row.m_CIFCode = 1;
    row.m_ExchangeID = 0;
    row.m_OrderSide = 1;
    row.m_Price = 500;
    row.m_PelkLmDate = 20240115;
    row.m_PelkLmTime = 1;
    const auto rowBytes = Packed(row);
    ASSERT_EQ(rowBytes.size(), 311u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rowBytes.data()) + 131, 4), "NEAR");
    EXPECT_EQ(rowBytes[208], '2');
    // The buffer is exactly one record long, so PackInPlace must manage without spare room and
    // give the same bytes as Pack.
    std::vector<uint8_t> inPlace(311);
    EXPECT_EQ(row.PackInPlace(inPlace), 311);
    EXPECT_EQ(inPlace, rowBytes);

    // This head has 3 bytes, the flag at 0 and the count at 1, with no leading code as in the
    // trade page. With three rows the end is 3 + 3 * 311 = 936.
    std::vector<uint8_t> bytes = Wire(3).T(0, "Y").S(1, 3).b;
    for (int i = 0; i < 3; ++i) {
        bytes.insert(bytes.end(), rowBytes.begin(), rowBytes.end());
    }
    int end = 0;
    const auto page = Read<TSpreadOrderResponse>(bytes, &end);
    // Read has checked the returned length; this checks that the caller's offset moved by the same
    // amount.
    EXPECT_EQ(end, 936);
    EXPECT_EQ(page.EntryCount(), 3u);
    std::ostringstream dump;
    page.Dump(dump);
    // The dump of a page with three rows is the heading line alone; the rows are not printed.
    EXPECT_EQ(dump.str(), " Dump of SpreadOrderResponse--> \n");
    ExpectEveryTruncationFails<TSpreadOrderResponse>(bytes);
}

TEST(QueryGolden, CircuitRequestAndPage) {
    TCftPriceReqClass q;
    q.m_ExchangeID = 1;
    q.m_ProductType = 2;
    q.m_MktInstrNo = 4711;
    // The request is 4 bytes of exchange, 2 of product code and 4 of instrument number. Product
    // index 2 gives "5", as in the order record.
    EXPECT_EQ(Packed(q), Wire(10).T(0, "BSE").T(4, "5").L(6, 4711).b);

    std::vector<uint8_t> bytes = Wire(7).L(0, 4711).T(4, "N").S(5, 2).b;
    for (int i = 0; i < 2; ++i) {
        // The three prices differ, so a reader that swaps them is caught: the 90 at offset 16 has
        // to come back as m_PriceFilterLow.
        const auto row = Wire(24).T(0, "SYM" + std::to_string(i)).L(12, 110).L(16, 90).L(20, 100).b;
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    const auto page = Read<TCftPriceRespClass>(bytes);
    ASSERT_EQ(page.EntryCount(), 2u);
    EXPECT_STREQ(page.GetEntry(1)->m_Symbol, "SYM1");
    EXPECT_EQ(page.GetEntry(1)->m_PriceFilterLow, 90);
    ExpectEveryTruncationFails<TCftPriceRespClass>(bytes);
}

// ---- Order history and trader limits ----

TEST(QueryGolden, OrderTrailRequestIs65Bytes) {
    // The order number takes 18 bytes from 5 and the exchange reference 30 bytes from 23, which
    // puts the date at 53 and the time at 57: 57 + 8 = 65.
    TOrderTrailRequest r;
    r.m_Product = 1;
    r.m_CIFCode = kSpreadClass;
    SetText(r.m_OrderID, "1000000001");
    SetText(r.m_ExchRefNo, "1100000000001");
    r.m_TransactionDate = 20240115;
    r.m_TransactionTime = 93000000000LL;
    EXPECT_EQ(Packed(r), Wire(65)
                             .T(0, "4")
                             .T(2, "SP")
                             .T(5, "1000000001")
                             .T(23, "1100000000001")
                             .L(53, 20240115)
                             .Q(57, 93000000000LL)
                             .b);
}

TEST(QueryGolden, OrderHistoryPageReadsEventsAndTheirStamps) {
    std::vector<uint8_t> bytes = Wire(106)
                                     .T(0, "1000000001")
                                     .T(18, "2")
                                     .T(20, "ES")
                                     .T(23, "SYM")
                                     .T(56, "INV0001")
                                     .T(68, "1100000000001")
                                     .T(98, "BSE")
                                     .T(102, "1")
                                     .T(103, "N")
                                     .S(104, 2)
                                     .b;
    // One event from the table and one outside it. "EN" reads as index 0, "ZZ" as notFound, and
    // the fields after the unknown event must still be read from their own offsets.
    for (const char* event : {"EN", "ZZ"}) {
        const auto row = Wire(145)
                             .T(0, "1000000001")
                             .T(32, "1")
                             .T(33, "1")
                             .T(34, "0")
                             .L(35, 1000)
                             .T(83, event)
                             .T(85, "REF")
                             .T(105, "SETT")
                             .L(133, 20240115)
                             .Q(137, 93000000001LL)
                             .b;
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    const auto page = Read<Tordertrailresponse>(bytes);
    ASSERT_EQ(page.EntryCount(), 2u);
    EXPECT_EQ(page.m_OrderSide, 0);
    EXPECT_EQ(page.GetEntry(0)->m_OrderEvent, 0);
    EXPECT_EQ(page.GetEntry(1)->m_OrderEvent, kOrderEvent.notFound);
    EXPECT_STREQ(page.GetEntry(1)->m_ReferenceId, "REF");
    EXPECT_EQ(page.GetEntry(1)->m_PelkLmTime, 93000000001LL);
    // The comparison stops after the head and the first row, 106 + 145 = 251 bytes. The second row
    // carries the unknown event, whose index no longer tells which two letters came in.
    const auto again = Packed(page);
    EXPECT_EQ(std::vector<uint8_t>(again.begin(), again.begin() + 106 + 145),
              std::vector<uint8_t>(bytes.begin(), bytes.begin() + 106 + 145));
    ExpectEveryTruncationFails<Tordertrailresponse>(bytes);
}

TEST(QueryGolden, SpreadHistoryEventsMapTheirSpreadCodes) {
    // The spread codes are read into the indexes of the ordinary order events, so packing does not
    // restore the input: "SM" comes in at 83 and "MQ" goes out. "RJ" is the same on both sides.
    for (const auto& [wire, event] : std::vector<std::pair<std::string, std::string>>{
             {"SM", "MQ"}, {"SP", "EN"}, {"SC", "CQ"}, {"QA", "DQ"}, {"RJ", "RJ"}}) {
        const auto bytes = Wire(126).T(83, wire).T(125, "2").b;
        const auto row = Read<TSpreadOrderTrailRec>(bytes);
        EXPECT_EQ(OrderEventToCode(row.m_OrderEvent), event) << wire;
        EXPECT_EQ(row.m_OrderSide, 1);
        const auto again = Packed(row);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.data()) + 83, 2), event);
    }
    // A response without rows is its head alone, 128 bytes.
    EXPECT_EQ(Packed(TSpreadOrderTrailRsp()).size(), 128u);
}

TEST(QueryGolden, TraderLimitRowKeepsSixtyFourBitValues) {
    std::vector<uint8_t> bytes = Wire(10).S(0, 1).L(2, 20240115).L(6, 90000).b;
    // The row mixes widths: 32-bit values at 2, 6 and 58 between the 64-bit ones. 5000000000 and 1
    // << 40 do not fit in 32 bits, and -7 shows that the sign survives.
    const auto row = Wire(102)
                         .T(0, "5")
                         .L(2, 1000)
                         .L(6, 50000)
                         .Q(10, 5000000000LL)
                         .Q(50, -7)
                         .L(58, 42)
                         .Q(94, 1LL << 40)
                         .b;
    bytes.insert(bytes.end(), row.begin(), row.end());
    const auto page = Read<TTraderLimitResponse>(bytes);
    ASSERT_EQ(page.EntryCount(), 1u);
    const auto& r = *page.GetEntry(0);
    EXPECT_EQ(r.m_Product, 2);
    EXPECT_EQ(r.m_MaxOrderValuePerOrder, 5000000000LL);
    EXPECT_EQ(r.m_MaxGrossTradeValuePerDay, -7);
    EXPECT_EQ(r.m_CumOrderQty, 42);
    EXPECT_EQ(r.m_CumGrossTradeValue, 1LL << 40);
    ExpectEveryTruncationFails<TTraderLimitResponse>(bytes);
}

// ---- Exercises ----

TEST(QueryGolden, ExerciseRequestsOfTheExerciseWindow) {
    // Offset 17 onwards stays zero because m_LastTradeDate is 0 and nothing else is set there.
    // Product 5 is a two-digit code, "13", which fills its field.
    TExerciseOrdersReq o;
    o.m_Product = 5;
    o.m_CIFCode = 8;
    o.m_StartDate = 20240101;
    o.m_EndDate = 20240131;
    o.m_ExDestination = 0;
    o.m_LastTradeDate = 0;
    EXPECT_EQ(Packed(o),
              Wire(29).T(0, "13").T(2, "NA").L(5, 20240101).L(9, 20240131).T(13, "NSE").b);

    // Same values, different layout: in the trades request the dates start at 17 and not at 5,
    // since the 12 bytes before them stay empty here. The two requests cannot share one packing
    // routine for these fields.
    TExerciseTradesReq t;
    t.m_Product = 5;
    t.m_CIFCode = 8;
    t.m_StartDate = 20240101;
    t.m_EndDate = 20240131;
    t.m_ExDestination = 0;
    EXPECT_EQ(Packed(t),
              Wire(40).T(0, "13").T(2, "NA").L(17, 20240101).L(21, 20240131).T(25, "NSE").b);
}

TEST(QueryGolden, ExercisePagesReadTheirRows) {
    // "Vey" is no exchange code. This page reads it as index 7, while the trade row above reads an
    // unknown exchange as 8, so the not-found index depends on the message.
    std::vector<uint8_t> orders = Wire(12).T(0, "13").T(2, "NA").T(5, "Vey").S(9, 1).T(11, "N").b;
    const auto row = Wire(130)
                         .T(0, "EX1")
                         .T(38, "INV0001")
                         .T(62, "UNIQ")
                         .L(95, 50)
                         .T(99, "2")
                         .T(108, "3")
                         .L(118, 20240115)
                         .Q(122, 99)
                         .b;
    orders.insert(orders.end(), row.begin(), row.end());
    const auto page = Read<TExerciseOrdersResp>(orders);
    EXPECT_EQ(page.m_ExDestination, 7);  // eight exchanges only
    EXPECT_EQ(page.m_EndOfBlock, 'N');
    ASSERT_EQ(page.EntryCount(), 1u);
    // The flag "2" at 99 reads as index 1 and the status "3" at 108 as index 2.
    EXPECT_EQ(page.GetEntry(0)->m_ExerciseFlag, 1);
    EXPECT_EQ(page.GetEntry(0)->m_OrderStatus, 2);
    EXPECT_EQ(page.GetEntry(0)->m_LastModTime, 99);
    ExpectEveryTruncationFails<TExerciseOrdersResp>(orders);

    std::vector<uint8_t> trades = Wire(12).T(0, "13").T(2, "NA").T(5, "NSE").S(9, 1).T(11, " ").b;
    // The two dates, 20240110 at 12 and 20240111 at 41, differ by a day so that they can be told
    // apart. The fields add up to 12 + 4 + 12 + 1 + 4 + 8 + 4 + 8 = 53.
    const auto trade = Wire(53)
                           .T(0, "UNIQ")
                           .L(12, 20240110)
                           .T(16, "INV0001")
                           .T(28, "N")
                           .L(29, 75)
                           .Q(33, 123456789012LL)
                           .L(41, 20240111)
                           .Q(45, 77)
                           .b;
    trades.insert(trades.end(), trade.begin(), trade.end());
    const auto tpage = Read<TExerciseTradesResP>(trades);
    ASSERT_EQ(tpage.EntryCount(), 1u);
    EXPECT_EQ(tpage.GetEntry(0)->m_AssignmentFlag, 2);
    // An amount beyond 32 bits, so it must be read as a 64-bit value.
    EXPECT_EQ(tpage.GetEntry(0)->m_Amount, 123456789012LL);
    ExpectEveryTruncationFails<TExerciseTradesResP>(trades);
}

// ---- Conversions ----

TEST(QueryGolden, ConversionRequestAndPage) {
    conversion_query::TConvertToDeliveryQueryQ q;
    SetText(q.m_Symbol, "UNIQ");
    q.m_Product = 2;
    q.m_CIFCode = 0;
    q.m_ExDestination = 0;
    q.m_TransactDate = 20240112;
    // The last-modified time comes before the date range on the wire: 8 bytes at 25, then the
    // start date at 33 and the end date at 37.
    q.m_LastModTime = 3;
    q.m_StartDate = 20240101;
    q.m_EndDate = 20240131;
    EXPECT_EQ(Packed(q), Wire(41)
                             .T(0, "UNIQ")
                             .T(12, "5")
                             .T(14, "ES")
                             .T(17, "NSE")
                             .L(21, 20240112)
                             .Q(25, 3)
                             .L(33, 20240101)
                             .L(37, 20240131)
                             .b);

    std::vector<uint8_t> bytes = Wire(3).T(0, "N").S(1, 1).b;
    // Fields without a value here, such as those between 29 and 35, stay zero and must not disturb
    // the ones after them. The product "5" at 59 reads as index 2.
    const auto row = Wire(123)
                         .T(0, "UNIQ")
                         .T(12, "NSE")
                         .T(16, "1")
                         .L(17, 25)
                         .T(25, "AC")
                         .L(35, 20240112)
                         .Q(39, 4)
                         .T(59, "5")
                         .T(61, "remark")
                         .b;
    bytes.insert(bytes.end(), row.begin(), row.end());
    const auto page = Read<conversion_query::Tconverttodeliveryresponse>(bytes);
    ASSERT_EQ(page.EntryCount(), 1u);
    EXPECT_EQ(page.GetEntry(0)->m_Status, 7);  // the table reads two-character codes as not found
    EXPECT_EQ(page.GetEntry(0)->m_Product, 2);
    EXPECT_STREQ(page.GetEntry(0)->m_Remarks, "remark");
    EXPECT_EQ(page.GetEntry(0)->m_LastModTime, 4);
    ExpectEveryTruncationFails<conversion_query::Tconverttodeliveryresponse>(bytes);
}

// ---- Positions ----

TEST(QueryGolden, PositionRecordsHaveTheirWireLengths) {
    TFNOCarryFwdPosResp group;
    group.m_ExDestination = 0;
    // The count is set by hand to match the two entries added below. The group packs to 54 bytes
    // of its own and two rows of 174: 54 + 348 = 402.
    group.m_NumOfRecords = 2;
    TFNOCarryFwdRec c;
    c.m_Value1 = 1;
    c.m_OpenPosBuyQty = -1;
    group.AddEntry(c);
    group.AddEntry(c);
    EXPECT_EQ(Packed(TIntraDayPosResponse()).size(), 136u);
    EXPECT_EQ(Packed(TDeliveryPosResponse()).size(), 116u);
    EXPECT_EQ(Packed(TFNOIntraDayPosResp()).size(), 181u);
    const auto row = Packed(c);
    ASSERT_EQ(row.size(), 174u);
    // m_Value1 is 64 bits wide and ends in 1, high byte first; the -1 in the 32-bit quantity at 73
    // gives four FF bytes. The expected vectors stand in parentheses because the macro would split
    // its arguments at the commas within the braces.
    EXPECT_EQ(std::vector<uint8_t>(row.begin() + 45, row.begin() + 53),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(std::vector<uint8_t>(row.begin() + 73, row.begin() + 77),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    const auto bytes = Packed(group);
    ASSERT_EQ(bytes.size(), 402u);
    EXPECT_EQ(Read<TFNOCarryFwdPosResp>(bytes).EntryCount(), 2u);

    TPositionQueryRequest q;
    q.m_PositionType = 4;
    q.m_MKINumber = 0;
    q.m_LastSecRecv = 7;
    // Six bytes: position type 4 as '5', the 32-bit number 0, and m_LastSecRecv 7 as the character
    // '0', not as a digit 7.
    EXPECT_EQ(Packed(q), (std::vector<uint8_t>{'5', 0, 0, 0, 0, '0'}));
}

TEST(QueryGolden, PositionRepliesReadByTheirKind) {
    std::vector<uint8_t> single = Wire(8).T(0, "9").L(1, 12).T(5, "N").S(6, 1).b;
    // A default record is enough: it packs to its full 181 bytes, and the test is about which type
    // the reader picks from the kind byte "9".
    const auto f = Packed(TFNOIntraDayPosResp());
    single.insert(single.end(), f.begin(), f.end());
    const auto page = Read<TPositionQueryResponse>(single);
    EXPECT_EQ(page.m_PositionType, kPositionDerivIntraday);
    ASSERT_EQ(page.m_PositionRec.records().size(), 1u);
    EXPECT_TRUE(std::holds_alternative<TFNOIntraDayPosResp>(page.m_PositionRec.records()[0]));

    // A kind without records announcing some reads as empty; inside a section it cannot be read.
    const auto none = Read<TPositionQueryResponse>(Wire(8).T(0, "3").S(6, 4).b);
    EXPECT_TRUE(none.m_PositionRec.records().empty());
    TEQPosResponse combined;
    int offset = 0;
    // The outer head is 9 bytes with one section announced at 7. The section starts at 9 with kind
    // "3" and a count of 1 at 10. The same kind passes above as a message of its own, with a count
    // of 4.
    const auto bad = Wire(12).T(0, "6").T(5, "0").S(7, 1).T(9, "3").S(10, 1).b;
    EXPECT_LT(combined.Unpack(ConstBytes(bad), &offset), 0);
    // An unknown kind byte is consumed and reported as kPositionUnknown, not as a failed read;
    // Read still checks that the one byte was used.
    EXPECT_EQ(Read<TPositionTypeResponse>(Wire(1).T(0, "X").b).m_PositionType, kPositionUnknown);
}

}  // namespace
}  // namespace pelk::common
