// Wire forms of the position and margin-detail messages: lengths, the bytes at the offsets the
// server reads, and a read of every packed form giving back the same bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pelk/common/margin_lookup_messages.h"
#include "pelk/common/margin_messages.h"

namespace {

namespace pc = pelk::common;
namespace pm = pelk::common::margins;
using Bytes = std::vector<uint8_t>;

// A failed pack is reported here and gives an empty vector, so the test goes on and its size
// checks fail as well.
Bytes Packed(const pc::TBaseMessage& m) {
    Bytes out(4096);
    const int n = m.Pack(out);
    EXPECT_GT(n, 0);
    out.resize(static_cast<size_t>(n > 0 ? n : 0));
    return out;
}

// Reads the bytes back into a fresh message and packs it again.
template <typename Message>
Message ReadBack(const Bytes& wire) {
    // The read must end exactly at the last byte, and packing again must give the same bytes. A
    // code that reads back as a different one would therefore fail here even if the test never
    // looks at that field.
    Message m;
    int offset = 0;
    EXPECT_EQ(m.Unpack(pc::AsBytes(wire.data(), wire.size()), &offset),
              static_cast<int>(wire.size()));
    EXPECT_EQ(Packed(m), wire);
    return m;
}

// Reads width bytes as one unsigned number, highest first: {1, 2} gives 258. at() throws if the
// message is too short, so a wrong offset cannot read outside it.
uint64_t BigEndian(const Bytes& b, size_t at, size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) {
        v = (v << 8) | b.at(at + i);
    }
    return v;
}
// Keeps zero bytes in the result, so expected strings need their length given when they contain
// any.
std::string At(const Bytes& b, size_t at, size_t width) {
    return std::string(b.begin() + static_cast<long>(at),
                       b.begin() + static_cast<long>(at + width));
}

TEST(MarginMessagesGolden, RequestsAreNineBytes) {
    pm::TPositionQueryRequest p;
    p.m_ProductType = 2;
    p.m_LastMarketInstrumentNo = 0x01020304;
    p.m_Segmenttype = 1;
    p.m_BoardID = 6;
    // Product 2 is '5' and a zero, the number takes four bytes, segment 1 is '2', and board 6 is
    // "AL".
    EXPECT_EQ(Packed(p), (Bytes{'5', 0, 1, 2, 3, 4, '2', 'A', 'L'}));
    EXPECT_EQ(ReadBack<pm::TPositionQueryRequest>(Packed(p)).m_BoardID, 6);

    pm::TMarginLookupDetailRequest e;
    e.m_MarginType = 9;
    e.m_LastMarketInstrumentNo = -2;
    e.m_LastMarginType = 2;
    e.m_TradeType = 3;
    e.m_Product = 5;
    // The type codes do not follow their digits: margin type 9 is '0' and last type 2 is '3'. The
    // number -2 is FF FF FF FE, trade type 3 is a blank, and product 5 is "13".
    EXPECT_EQ(Packed(e), (Bytes{'0', 0xFF, 0xFF, 0xFF, 0xFE, '3', ' ', '1', '3'}));
    ReadBack<pm::TMarginLookupDetailRequest>(Packed(e));

    pm::TFOMarginDetailRequest f;
    f.m_MarginType = 8;
    f.m_MKINumber = 1234;
    f.m_LastSecRecv = 9;
    f.m_TradeType = 3;
    f.m_Product = 0;
    // 1234 is 04 D2. Product 0 is the single character '2' padded with a zero.
    EXPECT_EQ(Packed(f), (Bytes{'9', 0, 0, 0x04, 0xD2, '0', ' ', '2', 0}));
    ReadBack<pm::TFOMarginDetailRequest>(Packed(f));
}

TEST(MarginMessagesGolden, EquityPositionPage) {
    pm::TEQPositionEntries e;
    e.m_ExchangeID = 1;
    pc::SetText(e.m_Symbol, "ABC         ");
    pc::SetText(e.m_Series, "EQ");
    e.m_Segmenttype = 2;
    e.m_BuyTradedQty = 7;
    // The value -1 fills all eight bytes with FF, which shows that the amount is signed and 8
    // bytes wide.
    e.m_BuyTradedValue = -1;
    e.m_MarginHeld = 0x0102030405060708;
    e.m_BhoutFWQty = 9;
    e.m_PositionType = 'I';
    const Bytes entry = Packed(e);
    ASSERT_EQ(entry.size(), 160u);
    EXPECT_EQ(At(entry, 0, 4), std::string("BSE\0", 4));
    EXPECT_EQ(At(entry, 4, 12), "ABC         ");
    EXPECT_EQ(At(entry, 28, 2), "EQ");
    EXPECT_EQ(entry[30], '3');
    EXPECT_EQ(BigEndian(entry, 31, 4), 7u);
    EXPECT_EQ(BigEndian(entry, 35, 8), ~uint64_t{0});
    EXPECT_EQ(BigEndian(entry, 83, 8), 0x0102030405060708u);  // margin held
    EXPECT_EQ(BigEndian(entry, 155, 4), 9u);
    EXPECT_EQ(entry[159], 'I');

    pm::TEQPositionQueryResponse page;
    page.m_LastKeyMKINumber = 42;
    page.m_Product = pm::kFamilyEquity;
    page.m_Segmenttype = 1;
    page.m_BoardID = 0;
    page.m_EndOfBlock = 'N';
    // The count is set by hand beside AddEntry. It goes into the header and tells the reader how
    // many entries to expect, so the two have to agree.
    page.m_NoOfEntries = 1;
    page.AddEntry(e);
    const Bytes wire = Packed(page);
    ASSERT_EQ(wire.size(), 12u + 160u);
    // Twelve header bytes: the number 42, product "5" with a zero, segment '2', board "NR", the
    // end letter and a 2-byte count. The literal is split because "\x2a5" and "\02" would
    // otherwise each be taken as one escape.
    EXPECT_EQ(At(wire, 0, 12), std::string("\0\0\0\x2a"
                                           "5\0"
                                           "2NRN\0\x01",
                                           12));
    const auto back = ReadBack<pm::TEQPositionQueryResponse>(wire);
    ASSERT_EQ(back.Entries().size(), 1u);
    EXPECT_EQ(back.Entries()[0].m_MarginHeld, e.m_MarginHeld);
}

TEST(MarginMessagesGolden, DerivativePositionSections) {
    pm::TFNOPositionRec p;
    p.m_ExchangeID = 0;
    pc::SetText(p.m_ContractID, "CONTRACT");
    p.m_Segmenttype = 1;
    p.m_ExerciseFlag = 'Y';
    p.m_SettMentPrice = 0x11223344;
    const Bytes rec = Packed(p);
    // A position record is 199 bytes, with its settlement price in the last four.
    ASSERT_EQ(rec.size(), 199u);
    EXPECT_EQ(At(rec, 4, 8), "CONTRACT");
    EXPECT_EQ(rec[49], '2');
    EXPECT_EQ(rec[146], 'Y');  // after the amounts and prices
    EXPECT_EQ(BigEndian(rec, 195, 4), 0x11223344u);

    pm::TFNOCarryForwardRec c;
    pc::SetText(c.m_Symbol, "UND");
    c.m_CarryForwardValue1 = 5;
    // Each level has its own count: underlyings in the carry-forward record, records in the
    // section, sections on the page.
    c.m_CountofUnderlying = 1;
    c.AddEntry(p);
    pm::TFNOSection carried;
    carried.m_Segment = pm::kSectionCarryForward;
    carried.m_NoOfRecs = 1;
    carried.AddCarryForwardRec(c);
    pm::TFNOSection plain;
    plain.m_Segment = pm::kSectionPlain;
    plain.m_NoOfRecs = 1;
    plain.AddPositionRec(p);
    pm::TEQPositionQueryResponse page;
    page.m_Product = pm::kFamilyEquityDeriv;
    page.m_Segmenttype = 1;
    page.m_BoardID = 0;
    page.m_EndOfBlock = 'Y';
    page.m_NoOfEntries = 2;
    // Sections go out in the order they are added, so the plain one comes first although it was
    // built second.
    page.AddSection(plain);
    page.AddSection(carried);
    const Bytes wire = Packed(page);
    // The page header, then 3 + 199 bytes for the plain section, then 3 + 30 + 199 for the carried
    // one, which has 30 bytes of its own before its position.
    ASSERT_EQ(wire.size(), 12u + 3u + 199u + 3u + 30u + 199u);
    EXPECT_EQ(At(wire, 4, 2), "13");
    EXPECT_EQ(At(wire, 12, 3), std::string("2\0\x01", 3));
    // The second section starts at 12 + 3 + 199 = 214. Its 3-byte header and the 12-byte symbol
    // come before the first carried value.
    EXPECT_EQ(BigEndian(wire, 214 + 3 + 12, 8), 5u);
    const auto back = ReadBack<pm::TEQPositionQueryResponse>(wire);
    ASSERT_EQ(back.Sections().size(), 2u);
    EXPECT_EQ(back.Sections()[1].CarryForwardRecs()[0].Entries().size(), 1u);
}

TEST(MarginMessagesGolden, EquityMarginPage) {
    pm::TEquitiesMarginDetailEntries m;
    m.m_ExchangeID = 0;
    pc::SetText(m.m_Symbol, "XYZ");
    m.m_Segment = 1;
    m.m_ShortSellOrderQty = 3;
    m.m_MarginCredits = 77;
    const Bytes entry = Packed(m);
    ASSERT_EQ(entry.size(), 103u);
    EXPECT_EQ(entry[30], '2');
    EXPECT_EQ(BigEndian(entry, 67, 8), 77u);
    EXPECT_EQ(BigEndian(entry, 99, 4), 3u);

    pm::TShortSellEntries s;
    s.m_ExchangeID = 0;
    s.m_UnderAuctionQty = 4;
    s.m_ShortSellMarginHeld = -3;
    const Bytes ss = Packed(s);
    ASSERT_EQ(ss.size(), 78u);
    EXPECT_EQ(BigEndian(ss, 50, 4), 4u);
    // -3 is compared as an unsigned 64-bit number, which has the same eight bytes.
    EXPECT_EQ(BigEndian(ss, 70, 8), uint64_t(-3));

    pm::TEquitiesMarginDetailRec margin;
    // The section's type decides which list is used: this one takes AddEntry, and the short-sell
    // section below takes AddShortSellEntry.
    margin.m_MarginType = pm::kMarginTypeEquity;
    margin.m_CountofRecords = 1;
    margin.AddEntry(m);
    pm::TEquitiesMarginDetailRec shortSell;
    shortSell.m_MarginType = pm::kMarginTypeShortSell;
    shortSell.m_CountofRecords = 1;
    shortSell.AddShortSellEntry(s);
    pm::TMarginLookupDetailResponse page;
    page.m_LastMarginType = 2;
    page.m_LastMKINumber = 1;
    page.m_TradeType = 3;
    page.m_EndOfBlock = 'N';
    page.m_CountofSectionContainers = 2;
    page.AddSection(margin);
    page.AddSection(shortSell);
    const Bytes wire = Packed(page);
    ASSERT_EQ(wire.size(), 9u + 3u + 103u + 3u + 78u);
    EXPECT_EQ(At(wire, 0, 12), std::string("3\0\0\0\x01 N\0\x02"
                                           "4\0\x01",
                                           12));
    // The first section ends at 9 + 3 + 103 = 115, where the short-sell section's own header
    // begins.
    EXPECT_EQ(At(wire, 115, 3), std::string("3\0\x01", 3));
    const auto back = ReadBack<pm::TMarginLookupDetailResponse>(wire);
    EXPECT_EQ(back.GetSection(1)->ShortSellEntries().size(), 1u);
    // Two sections are held, so index 2 is past the end and gives nullptr.
    EXPECT_EQ(back.GetSection(2), nullptr);
}

TEST(MarginMessagesGolden, DerivativeMarginPage) {
    pm::TConsolidatedRec r;
    pc::SetText(r.m_ContractID, "K");
    r.m_SegmentType = 1;
    r.m_MarginHeld = 9;
    const Bytes row = Packed(r);
    ASSERT_EQ(row.size(), 115u);
    // Segment codes are two characters in this record: type 1 is "ID".
    EXPECT_EQ(At(row, 45, 2), "ID");
    EXPECT_EQ(BigEndian(row, 107, 8), 9u);

    pm::TConsolidatedFNOResp c;
    c.m_ExDestination = 2;
    pc::SetText(c.m_UnderlyingSymbol, "GOLD");
    c.m_UlyingPrice = 100;
    c.m_AdhocMargin = -1;
    c.m_NoOfRecords = 1;
    c.AddEntry(r);
    pm::TFNOMarginDetailResponse page;
    page.m_MarginType = 8;
    page.m_MKINumber = 3;
    page.m_EndOfBlock = 'Y';
    page.m_NoOfRecords = 1;
    page.AddSection(c);
    const Bytes wire = Packed(page);
    // An 8-byte page header, 122 bytes for the underlying and 115 for its one row. The
    // underlying's count is in the last two of its 122 bytes.
    ASSERT_EQ(wire.size(), 8u + 122u + 115u);
    EXPECT_EQ(At(wire, 0, 8), std::string("9\0\0\0\x03Y\0\x01", 8));
    EXPECT_EQ(At(wire, 8, 4), std::string("MCX\0", 4));
    EXPECT_EQ(BigEndian(wire, 8 + 72, 4), 100u);
    EXPECT_EQ(BigEndian(wire, 8 + 112, 8), ~uint64_t{0});
    EXPECT_EQ(BigEndian(wire, 8 + 120, 2), 1u);
    const auto back = ReadBack<pm::TFNOMarginDetailResponse>(wire);
    EXPECT_EQ(back.GetSection(0)->Entries()[0].m_SegmentType, 1);
    // A code outside the table reads as blank.
    Bytes other = row;
    // Turns "ID" into "XD". The read goes through, and 2 is the number that stands for a blank
    // segment.
    other[45] = 'X';
    pm::TConsolidatedRec unknown;
    int offset = 0;
    ASSERT_GT(unknown.Unpack(pc::AsBytes(other.data(), other.size()), &offset), 0);
    EXPECT_EQ(unknown.m_SegmentType, 2);
}

TEST(MarginMessagesGolden, PagesThatCountPastTheirBodyDoNotRead) {
    const Bytes cases[] = {
        {0, 0, 0, 0, '5', 0, '2', 'N', 'R', 'Y', 0, 1},    // an equity entry missing
        {0, 0, 0, 0, '1', '3', '2', 'N', 'R', 'Y', 0, 1},  // a derivative section missing
        {0, 0, 0, 0, '1', '3', '2', 'N', 'R', 'Y', 0, 1, '1', 0, 1},  // a section of unknown kind
    };
    for (const Bytes& wire : cases) {
        // A fresh page for each case. All three headers are complete and count one item; the first
        // two then stop, and the third goes on with section kind '1', which is not known.
        pm::TEQPositionQueryResponse page;
        int offset = 0;
        EXPECT_LT(page.Unpack(pc::AsBytes(wire.data(), wire.size()), &offset), 0);
    }
    // Here the section header is present as well and counts two entries, but none follows.
    const Bytes margin{'4', 0, 0, 0, 0, ' ', 'Y', 0, 1, '4', 0, 2};
    pm::TMarginLookupDetailResponse m;
    int offset = 0;
    EXPECT_LT(m.Unpack(pc::AsBytes(margin.data(), margin.size()), &offset), 0);
    const Bytes deriv{'9', 0, 0, 0, 0, 'Y', 0, 1};
    pm::TFNOMarginDetailResponse d;
    offset = 0;
    EXPECT_LT(d.Unpack(pc::AsBytes(deriv.data(), deriv.size()), &offset), 0);
}

namespace ml = pelk::common::margin_lookup;

// Records with their codes set, so that they read back as they were packed.
ml::TEQIntraDayMarginRes Intraday() {
    ml::TEQIntraDayMarginRes r;
    r.m_ExDestination = 0;
    return r;
}
ml::TConsolidatedRec ConsolidatedRow() {
    ml::TConsolidatedRec r;
    r.m_SegmentType = 0;
    return r;
}

TEST(MarginLookupGolden, RequestAndRecordSizes) {
    ml::TMarginLookupRequest q;
    q.m_MarginType = 8;
    q.m_MKINumber = 258;
    q.m_LastSecRecv = 0;
    // This request is 6 bytes: the type, the number and the last section. 258 is 01 02, and a last
    // section of 0 is sent as '1'.
    EXPECT_EQ(Packed(q), (Bytes{'9', 0, 0, 1, 2, '1'}));
    ReadBack<ml::TMarginLookupRequest>(Packed(q));

    ml::TEQIntraDayMarginRes i;
    i.m_ExDestination = 2;
    EXPECT_EQ(Packed(i).size(), 96u);
    // Exchange 2 is written as a blank here, whereas the derivative margin page above writes it as
    // "MCX".
    EXPECT_EQ(At(Packed(i), 24, 4), std::string(" \0\0\0", 4));  // blank exchange
    EXPECT_EQ(Packed(ml::TEQDeliveryMarginRes{}).size(), 116u);
    EXPECT_EQ(Packed(ml::TEQSSellMarginRes{}).size(), 96u);
    EXPECT_EQ(Packed(ml::TFNOIntraDayMarginRes{}).size(), 141u);

    ml::TFNOCarryFwdMarginRes c;
    c.m_ExDestination = 0;
    for (int n = 0; n < 3; ++n) {
        c.AddEntry(ml::TMarginCarryFwdRec{});
    }
    // Adding entries is not enough: the read back relies on this count to find all three, each 113
    // bytes after the 54 in front.
    c.m_NumOfRecords = 3;
    const Bytes carry = Packed(c);
    EXPECT_EQ(carry.size(), 54u + 3u * 113u);
    EXPECT_EQ(ReadBack<ml::TFNOCarryFwdMarginRes>(carry).Entries().size(), 3u);

    // This type shares its name with one in the other namespace but has 90 bytes before its rows
    // instead of 122, so the two cannot be exchanged.
    ml::TConsolidatedFNOResp k;
    k.m_ExDestination = 1;
    k.AddEntry(ConsolidatedRow());
    k.AddEntry(ConsolidatedRow());
    k.m_NoOfRecords = 2;
    EXPECT_EQ(Packed(k).size(), 90u + 2u * 115u);
    ReadBack<ml::TConsolidatedFNOResp>(Packed(k));
}

TEST(MarginLookupGolden, ExchangesAreKnownByTwoCharacters) {
    struct Case {
        const char* code;
        int32_t index;
    };
    for (const Case& c : {Case{"NSX", 0}, Case{"BSE", 1}, Case{"MCX", 2}, Case{"    ", 2}}) {
        // The exchange code starts at byte 24 and every other byte is zero. "NSX" reads as 0
        // because just "NS" counts, and "MCX" gets the same 2 as a blank.
        Bytes wire(96, 0);
        std::memcpy(wire.data() + 24, c.code, std::strlen(c.code));
        ml::TEQIntraDayMarginRes r;
        int offset = 0;
        ASSERT_EQ(r.Unpack(pc::AsBytes(wire.data(), wire.size()), &offset), 96);
        EXPECT_EQ(r.m_ExDestination, c.index) << c.code;
    }
}

TEST(MarginLookupGolden, PagesReadTheirRecordsByType) {
    ml::TMarginLookupResponse page;
    page.m_MarginType = ml::kEquityIntraday;
    page.m_EndOfBlock = 'N';
    // The margin type says which of the lists is packed, so the records have to be in the one that
    // belongs to it.
    page.records.intraday = {Intraday(), Intraday()};
    page.m_NoOfRecords = 2;
    const Bytes wire = Packed(page);
    ASSERT_EQ(wire.size(), 8u + 2u * 96u);
    EXPECT_EQ(At(wire, 0, 8), std::string("1\0\0\0\0N\0\x02", 8));
    EXPECT_EQ(ReadBack<ml::TMarginLookupResponse>(wire).records.intraday.size(), 2u);

    // A negative count reads no records; a type without records reads none whatever it counts.
    for (const Bytes& b :
         {Bytes{'1', 0, 0, 0, 0, 'Y', 0x80, 0}, Bytes{'5', 0, 0, 0, 0, 'Y', 0, 9}}) {
        // 80 00 is -32768 as a signed 16-bit count. In both cases only the 8 header bytes are
        // used, although the second header counts 9.
        ml::TMarginLookupResponse r;
        int offset = 0;
        EXPECT_EQ(r.Unpack(pc::AsBytes(b.data(), b.size()), &offset), 8);
    }

    ml::TSectionClass deriv;
    deriv.m_SectionID = ml::kDerivIntraday;
    deriv.records.derivIntraday = {ml::TFNOIntraDayMarginRes{}};
    deriv.m_NoOfRecords = 1;
    EXPECT_EQ(Packed(deriv), (Bytes{'6', 0, 1}));  // sections pack equity records only

    ml::TEQMarginResp sections;
    sections.m_MarginType = ml::kEquitySections;
    sections.m_LastSecRecv = 1;
    sections.m_HeaderValue = 5;
    // The header value is big-endian and ends at byte 14, with two zero bytes after it, since no
    // section was added.
    EXPECT_EQ(Packed(sections), (Bytes{'4', 0, 0, 0, 0, '2', 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0}));
}

}  // namespace
